#include "platform/TextCodec.h"

#include "platform/Cp949Table.h"

#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>
#include <iconv.h>

namespace plat {
namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// Whether the bytes at src start a sequence the converter refuses without
// taking any of it.
bool brokenAt(iconv_t cd, char *src, size_t left)
{
    char buf[16];
    char *dst = buf;
    size_t dstLeft = sizeof buf;
    char *from = src;
    size_t fromLeft = std::min<size_t>(left, 2);
    const size_t rc = iconv(cd, &from, &fromLeft, &dst, &dstLeft);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return rc == static_cast<size_t>(-1) && from == src;
}

// Converts with an open converter; returns false when some input cannot be
// converted. The converter is left in its initial state.
bool convertWith(iconv_t cd, const QByteArray &in, QByteArray &out, bool replaceInvalid)
{
    out.clear();
    if (in.isEmpty())
        return true;
    if (cd == kNoConverter)
        return false;
    QByteArray buf(in.size() * 4 + 16, '\0');
    char *src = const_cast<char *>(in.constData());
    size_t srcLeft = static_cast<size_t>(in.size());
    bool ok = true;
    while (srcLeft > 0) {
        char *dst = buf.data();
        size_t dstLeft = static_cast<size_t>(buf.size());
        const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf.constData(), dst - buf.constData());
        if (rc != static_cast<size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL: a byte sequence or character that has no form.
        ok = false;
        if (!replaceInvalid)
            break;
        out.append("\xEF\xBF\xBD"); // U+FFFD in UTF-8
        // Skip one byte (a lead byte of a broken pair, or a stray byte),
        // unless iconv took the whole sequence already (glibc does for
        // some pairs of CP949, e.g. A2 E8): then what follows converts.
        if (srcLeft > 0 && brokenAt(cd, src, srcLeft)) {
            ++src;
            --srcLeft;
        }
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return ok;
}

// An open converter of one thread, kept for the thread's life (opening one
// costs more than converting a short text).
class KeptConverter {
public:
    KeptConverter(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~KeptConverter()
    {
        if (m_cd != kNoConverter)
            iconv_close(m_cd);
    }
    KeptConverter(const KeptConverter &) = delete;
    KeptConverter &operator=(const KeptConverter &) = delete;
    iconv_t get() const { return m_cd; }

private:
    iconv_t m_cd;
};

bool convert(const char *to, const char *from, const QByteArray &in, QByteArray &out, bool replaceInvalid)
{
    out.clear();
    if (in.isEmpty())
        return true;
    if (std::strcmp(to, "CP949") == 0 && std::strcmp(from, "UTF-8") == 0) {
        thread_local const KeptConverter toCp949("CP949", "UTF-8");
        return convertWith(toCp949.get(), in, out, replaceInvalid);
    }
    if (std::strcmp(to, "UTF-8") == 0 && std::strcmp(from, "CP949") == 0) {
        thread_local const KeptConverter fromCp949("UTF-8", "CP949");
        return convertWith(fromCp949.get(), in, out, replaceInvalid);
    }
    iconv_t cd = iconv_open(to, from);
    const bool ok = convertWith(cd, in, out, replaceInvalid);
    if (cd != kNoConverter)
        iconv_close(cd);
    return ok;
}

bool isAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

bool isAscii(const QByteArray &bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// CP949 bytes of the text where every character is ASCII or has a pair that
// reads back as it (then nothing is lost and no check is needed); false
// when some character has none.
bool cp949OfPairs(const QString &text, QByteArray &out)
{
    out.resize(text.size() * 2);
    char *o = out.data();
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < 0x80) {
            *o++ = char(c);
            continue;
        }
        const uint16_t pair = cp949::pairOf(c);
        if (pair == 0)
            return false;
        *o++ = char(pair >> 8);
        *o++ = char(pair & 0xFF);
    }
    out.truncate(o - out.constData());
    return true;
}

} // namespace

QByteArray toCp949(const QString &text, bool *ok)
{
    // Plain ASCII is the same in CP949 (names nearly always are).
    if (isAscii(text)) {
        if (ok)
            *ok = true;
        return text.toLatin1();
    }
    // Characters outside the pairs (none in CP949, lone surrogates) go
    // through the converter, whose result is checked by reading it back.
    QByteArray out;
    if (cp949OfPairs(text, out)) {
        if (ok)
            *ok = true;
        return out;
    }
    return toCodePage(text, "CP949", ok);
}

QString fromCp949(const QByteArray &bytes)
{
    return fromCodePage(bytes, "CP949");
}

QString fromCodePage(const QByteArray &bytes, const char *codePage)
{
    QByteArray out;
    convert("UTF-8", codePage, bytes, out, true);
    return fromUtf8Exact(out);
}

QByteArray toCodePage(const QString &text, const char *codePage, bool *ok)
{
    // Text that is not well-formed UTF-16 (a lone surrogate) has no form in
    // a code page; neither has text whose bytes would read back differently.
    QByteArray out;
    bool good = convert(codePage, "UTF-8", text.toUtf8(), out, false) && fromCodePage(out, codePage) == text;
    if (ok)
        *ok = good;
    if (!good)
        out.clear();
    return out;
}

QString fromUtf8Exact(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

Cp949Decoder::Cp949Decoder() : m_cd(iconv_open("UTF-8", "CP949")) {}

Cp949Decoder::~Cp949Decoder()
{
    if (static_cast<iconv_t>(m_cd) != kNoConverter)
        iconv_close(static_cast<iconv_t>(m_cd));
}

QString Cp949Decoder::decode(const QByteArray &bytes)
{
    QByteArray out;
    convertWith(static_cast<iconv_t>(m_cd), bytes, out, true);
    return fromUtf8Exact(out);
}

bool isValidUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        int len;
        uint32_t cp;
        if (c < 0x80) { ++i; continue; }
        if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; }
        else return false;
        if (i + len > n)
            return false;
        for (int k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)
            || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        i += len;
    }
    return true;
}

bool isValidCp949(const QByteArray &bytes)
{
    QByteArray unused;
    return isAscii(bytes) || convert("UTF-8", "CP949", bytes, unused, false);
}

namespace {
const QByteArray kUtf8Mark("\xEF\xBB\xBF");
} // namespace

QByteArray encodeAnsi(const QString &text)
{
    bool ok = false;
    QByteArray b = toCp949(text, &ok);
    // CP949 bytes that begin like the mark would be read as marked UTF-8.
    return ok && !b.startsWith(kUtf8Mark) ? b : kUtf8Mark + text.toUtf8();
}

qsizetype encodeAnsiSize(const QString &text)
{
    qsizetype size = 0;
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            ++size;
        else if (c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3)
            size += 2;
        else
            return encodeAnsi(text).size();
    }
    return size;
}

QString decodeAnsi(const QByteArray &bytes)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    if (bytes.startsWith(kUtf8Mark) && isValidUtf8(bytes.mid(kUtf8Mark.size())))
        return fromUtf8Exact(bytes.mid(kUtf8Mark.size()));
    // Many CP949 texts are valid UTF-8 by chance ("호" is C8 A3), so CP949
    // comes first; plain UTF-8 from elsewhere is taken when CP949 fails.
    QByteArray utf8;
    if (convert("UTF-8", "CP949", bytes, utf8, false))
        return fromUtf8Exact(utf8);
    if (isValidUtf8(bytes))
        return fromUtf8Exact(bytes);
    return fromCp949(bytes);
}

namespace {

bool startsWithMark(const char *bytes, qsizetype size)
{
    return size >= 3 && std::memcmp(bytes, kUtf8Mark.constData(), 3) == 0;
}

} // namespace

AnsiForm ansiFormOf(const char *bytes, qsizetype size, bool utf8, QByteArray &out)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    qsizetype i = 0;
    while (i < size && p[i] < 0x80)
        ++i;
    if (i == size)
        return AnsiForm::Same; // ASCII is the same everywhere
    if (!utf8) {
        for (; i < size; ++i) {
            if (p[i] < 0x80)
                continue;
            if (i + 1 >= size || !cp949::isSamePair(unsigned(p[i] << 8 | p[i + 1])))
                return AnsiForm::Unknown;
            ++i;
        }
        return startsWithMark(bytes, size) ? AnsiForm::Unknown : AnsiForm::Same;
    }
    out.resize(size);
    char *o = out.data();
    std::memcpy(o, bytes, size_t(i));
    o += i;
    while (i < size) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            *o++ = char(c);
            ++i;
            continue;
        }
        uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF && i + 1 < size && (p[i + 1] & 0xC0) == 0x80) {
            cp = uint32_t(c & 0x1F) << 6 | (p[i + 1] & 0x3F);
            i += 2;
        } else if ((c & 0xF0) == 0xE0 && i + 2 < size && (p[i + 1] & 0xC0) == 0x80 && (p[i + 2] & 0xC0) == 0x80) {
            cp = uint32_t(c & 0x0F) << 12 | uint32_t(p[i + 1] & 0x3F) << 6 | (p[i + 2] & 0x3F);
            i += 3;
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))
                return AnsiForm::Unknown;
        } else {
            return AnsiForm::Unknown; // beyond the plane of CP949, or broken
        }
        const uint16_t pair = cp949::pairOf(char16_t(cp));
        if (pair == 0 && !cp949::hasNoForm(char16_t(cp)))
            return AnsiForm::Unknown;
        if (pair == 0) {
            // A character without a CP949 form: the whole text is stored as
            // marked UTF-8, which are these bytes when they are UTF-8.
            if (!isValidUtf8(QByteArray::fromRawData(bytes, size)))
                return AnsiForm::Unknown;
            out = kUtf8Mark + QByteArray(bytes, size);
            return AnsiForm::Converted;
        }
        *o++ = char(pair >> 8);
        *o++ = char(pair & 0xFF);
    }
    out.truncate(o - out.constData());
    return startsWithMark(out.constData(), out.size()) ? AnsiForm::Unknown : AnsiForm::Converted;
}

int cp949CharCount(const QByteArray &bytes)
{
    int count = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i, ++count) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            ++i;
    }
    return count;
}

} // namespace plat
