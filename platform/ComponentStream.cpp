/*
 * Reads and writes the binary property stream that starts with "TPF0": each value is one type byte
 * followed by a little-endian payload, lists and collections end with a zero byte, and names are
 * length-prefixed short strings. ValueWriter encodes values, optionally gathering them in a buffer
 * flushed at 64 KiB and on destruction. ValueReader decodes them, reading straight from a
 * read-only QBuffer's bytes when allowed and seeking the device to the position it reached when
 * done. Floating values travel as 80-bit extended numbers, converted here to and from double and
 * the scaled 64-bit currency integer with rounding half to even.
 */
#include "platform/ComponentStream.h"

#include "platform/TextCodec.h"

#include <QBuffer>

#include <cstring>
#include <limits>

namespace plat {

// ---------------------------------------------------------------- extended

Extended80 doubleToExtended(double value)
{
    // The double's bits: sign, an 11-bit exponent biased by 1023 and 52 fraction bits under a
    // hidden leading one.
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    const bool neg = bits >> 63;
    const int exp = static_cast<int>((bits >> 52) & 0x7FF);
    const uint64_t frac = bits & ((uint64_t(1) << 52) - 1);

    // The extended form has a 15-bit exponent biased by 16383 and a 64-bit mantissa whose top bit
    // is the integer bit, stored explicitly; a zero double leaves both zero and keeps only the
    // sign.
    uint16_t e80 = 0;
    uint64_t m80 = 0;
    // Infinity and NaN keep the all-ones exponent, and the fraction moves up under the integer
    // bit.
    if (exp == 0x7FF) {
        e80 = 0x7FFF;
        m80 = (uint64_t(1) << 63) | (frac << 11);
        if (frac != 0)
            m80 |= uint64_t(1) << 62; // quiet NaN
    } else if (exp == 0) {
        if (frac != 0) {
            // Subnormal double: normalise (always representable in extended).
            int p = 51;
            // p is the index of the highest set fraction bit; the value is frac × 2^-1074, so
            // moving bit p to bit 63 gives the exponent p − 1074. For frac 1: p is 0 and e80 is
            // 15309, which stands for 2^-1074.
            while (!(frac >> p))
                --p;
            m80 = frac << (63 - p);
            e80 = static_cast<uint16_t>(p - 1074 + 16383);
        }
    } else {
        // Normal case: 1.0 has exponent 1023, giving e80 0x3FFF and mantissa 0x8000000000000000.
        e80 = static_cast<uint16_t>(exp - 1023 + 16383);
        m80 = (uint64_t(1) << 63) | (frac << 11);
    }
    if (neg)
        e80 |= 0x8000;
    // Layout: mantissa in bytes 0 to 7, least significant first, then the exponent with the sign
    // in bit 15 in bytes 8 and 9.
    Extended80 out{};
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<uint8_t>(m80 >> (8 * i));
    out[8] = static_cast<uint8_t>(e80);
    out[9] = static_cast<uint8_t>(e80 >> 8);
    return out;
}

double extendedToDouble(const Extended80 &b)
{
    uint64_t m = 0;
    for (int i = 0; i < 8; ++i)
        m |= uint64_t(b[i]) << (8 * i);
    const uint16_t se = static_cast<uint16_t>(b[8] | (b[9] << 8));
    const uint64_t sign = uint64_t(se >> 15) << 63;
    const int e = se & 0x7FFF;

    auto make = [&](uint64_t rest) {
        const uint64_t bits = sign | rest;
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    };
    if (e == 0x7FFF) {
        if ((m & ~(uint64_t(1) << 63)) == 0)
            return make(uint64_t(0x7FF) << 52); // infinity
        // NaN: keep the upper payload bits, quiet.
        return make((uint64_t(0x7FF) << 52) | (uint64_t(1) << 51) | ((m >> 11) & ((uint64_t(1) << 52) - 1)));
    }
    // A zero mantissa is zero whatever the exponent, and the sign is kept.
    if (m == 0)
        return make(0);
    // Unbiased exponent of bit 63 (denormals and unnormals have e 0 read as 1).
    int E = (e == 0 ? 1 : e) - 16383;
    // Shifts an unnormal mantissa until its integer bit is set, lowering the exponent to match; m
    // is not zero here, so the loop ends.
    while (!(m >> 63)) {
        m <<= 1;
        --E;
    }
    if (E > 1023)
        return make(uint64_t(0x7FF) << 52);
    // Normal double: the top 53 bits form the significand and the low 11 are rounded half to even,
    // 0x400 being exactly half. An all-ones mantissa rounds up to 2^53, which the next step halves
    // while raising E; above 1023 that is infinity.
    if (E >= -1022) {
        uint64_t q = m >> 11;
        const uint64_t rem = m & 0x7FF;
        if (rem > 0x400 || (rem == 0x400 && (q & 1)))
            ++q;
        if (q >> 53) {
            q >>= 1;
            ++E;
            if (E > 1023)
                return make(uint64_t(0x7FF) << 52);
        }
        return make((uint64_t(E + 1023) << 52) | (q & ((uint64_t(1) << 52) - 1)));
    }
    // Subnormal result: units of 2^-1074.
    const int shift = -1011 - E; // >= 12
    // Beyond this shift the value is under half of 2^-1074 and becomes a zero that keeps the sign.
    if (shift > 65)
        return make(0);
    using u128 = unsigned __int128;
    // The value m × 2^(E−63) is m >> shift units of 2^-1074, where shift = −1011 − E; 128-bit
    // arithmetic lets the shift pass 63.
    const u128 mm = m;
    const u128 q = mm >> shift;
    const u128 rem = mm - (q << shift);
    const u128 half = u128(1) << (shift - 1);
    uint64_t r = static_cast<uint64_t>(q);
    if (rem > half || (rem == half && (r & 1)))
        ++r; // may carry into the smallest normal, which the bit layout handles
    return make(r);
}

using u128 = unsigned __int128;

// Number of bits up to the highest set one; 0 for 0.
static int bitLength(u128 v)
{
    int n = 0;
    while (v) {
        v >>= 1;
        ++n;
    }
    return n;
}

// The currency value is scaled / 10000; the result is the nearest extended number with a full
// 64-bit mantissa.
Extended80 currencyToExtended(int64_t scaled)
{
    Extended80 out{};
    // A zero amount gives all ten bytes zero.
    if (scaled == 0)
        return out;
    const bool neg = scaled < 0;
    // The 128-bit negation of the unsigned value leaves the magnitude in the low 64 bits, which
    // a64 keeps; this also covers the most negative int64, whose magnitude 2^63 fits.
    const u128 a = neg ? u128(0) - u128(static_cast<uint64_t>(scaled)) : u128(static_cast<uint64_t>(scaled));
    const u128 a64 = a & ((u128(1) << 64) - 1);
    // q = a * 2^s / 10000 with exactly 64 significant bits.
    int s = 78 - bitLength(a64);
    u128 q, r;
    // 10000 is below 2^14, so the first s puts q near 64 bits; the loop moves s by one until q has
    // bit 63 set and nothing above it. For 10000 (currency 1.0): s starts at 64, q is 2^64, then s
    // becomes 63 and q 2^63.
    for (;;) {
        const u128 num = a64 << s;
        q = num / 10000;
        r = num % 10000;
        if (q >> 64)
            --s;
        else if (!(q >> 63))
            ++s;
        else
            break;
    }
    // Rounds half to even on the remainder out of 10000; a carry to 2^64 is halved with s lowered,
    // so q × 2^-s keeps its value.
    if (2 * r > 10000 || (2 * r == 10000 && (q & 1)))
        ++q;
    if (q >> 64) {
        q >>= 1;
        --s;
    }
    const uint64_t m = static_cast<uint64_t>(q);
    // q × 2^-s equals (q / 2^63) × 2^(63−s), so the unbiased exponent is 63 − s, which is 0
    // (biased 16383) for the example of 1.0.
    const uint16_t e = static_cast<uint16_t>((63 - s + 16383) | (neg ? 0x8000 : 0));
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<uint8_t>(m >> (8 * i));
    out[8] = static_cast<uint8_t>(e);
    out[9] = static_cast<uint8_t>(e >> 8);
    return out;
}

// Returns the value times 10000 rounded half to even, or nothing for infinity, NaN or a result
// outside the int64 range.
std::optional<int64_t> extendedToCurrency(const Extended80 &b)
{
    uint64_t m = 0;
    for (int i = 0; i < 8; ++i)
        m |= uint64_t(b[i]) << (8 * i);
    const uint16_t se = static_cast<uint16_t>(b[8] | (b[9] << 8));
    const bool neg = se >> 15;
    const int e = se & 0x7FFF;
    if (e == 0x7FFF)
        return std::nullopt;
    if (m == 0)
        return 0;
    // value x 10000 = m * 10000 * 2^(E - 63)
    const int E = (e == 0 ? 1 : e) - 16383;
    const u128 p = u128(m) * 10000; // < 2^78
    u128 q;
    // With shift = 63 − E the result is p shifted right by shift, or left when shift is not
    // positive. For 1.0: E is 0, m is 2^63, p is 2^63 × 10000, shift is 63 and q is 10000.
    const int shift = 63 - E;
    if (shift <= 0) {
        // A left shift that would take p past 100 bits is far beyond int64 and is refused before
        // it could overflow 128 bits.
        if (bitLength(p) - shift > 100)
            return std::nullopt;
        q = p << -shift;
    } else if (shift >= 100) {
        q = 0;
    } else {
        q = p >> shift;
        const u128 rem = p - (q << shift);
        const u128 half = u128(1) << (shift - 1);
        if (rem > half || (rem == half && (q & 1)))
            ++q;
    }
    // The magnitude may reach 2^63 only for a negative result, the most negative int64.
    if (q > (u128(1) << 63) || (q == (u128(1) << 63) && !neg))
        return std::nullopt;
    // The 128-bit negation truncated to 64 bits gives the two's-complement value.
    return neg ? static_cast<int64_t>(u128(0) - q) : static_cast<int64_t>(q);
}

// ------------------------------------------------------------------ writer

QByteArray encodeShortString(const QString &text)
{
    // The same rule as for length-prefixed strings: plain UTF-8 could read
    // back as CP949, or lose a leading U+FEFF to the mark.
    return encodeAnsi(text);
}

// Writes whatever is still buffered; only flush reports a short write, by throwing.
ValueWriter::~ValueWriter()
{
    if (!m_pending.empty())
        m_dev.write(m_pending.data(), static_cast<qint64>(m_pending.size()));
}

void ValueWriter::flush()
{
    if (m_pending.empty())
        return;
    const qint64 size = static_cast<qint64>(m_pending.size());
    const qint64 written = m_dev.write(m_pending.data(), size);
    // The buffer is emptied before the check, so after a failed flush the destructor does not
    // write the same bytes again.
    m_pending.clear();
    if (written != size)
        throw StreamWriteError::incomplete();
}

void ValueWriter::writeRaw(const void *data, qint64 size)
{
    if (size <= 0)
        return;
    // Buffered mode: bytes gather in m_pending, reserved at 64 KiB, and go to the device once it
    // holds 64 KiB or more; a single large write can take it past that first.
    if (m_buffered) {
        constexpr size_t kFlushAt = 1 << 16;
        if (m_pending.capacity() < kFlushAt)
            m_pending.reserve(kFlushAt);
        const size_t old = m_pending.size();
        m_pending.resize(old + static_cast<size_t>(size));
        std::memcpy(m_pending.data() + old, data, static_cast<size_t>(size));
        if (m_pending.size() >= kFlushAt)
            flush();
        return;
    }
    // Unbuffered mode: each write goes straight to the device, and a short write throws.
    if (m_dev.write(static_cast<const char *>(data), size) != size)
        throw StreamWriteError::incomplete();
}

void ValueWriter::writeValueType(ValueType t)
{
    const uint8_t b = static_cast<uint8_t>(t);
    writeRaw(&b, 1);
}

void ValueWriter::writeSignature()
{
    writeRaw("TPF0", 4);
}

// Nothing is written for flags 0. Otherwise one byte F0 | flags follows, and when the bit of value
// 2 is set the child position follows it as an integer value: flags 2 with position 5 gives F2,
// the Int8 type byte, then 05.
void ValueWriter::writePrefix(uint8_t flags, int32_t childPos)
{
    if (flags == 0)
        return;
    const uint8_t b = static_cast<uint8_t>(0xF0 | (flags & 0x0F));
    writeRaw(&b, 1);
    if (flags & 2)
        writeInteger(childPos);
}

void ValueWriter::writeClassName(const QString &text)
{
    // A first byte of F0..FF is the filer-flags prefix, 0 ends a list.
    const qsizetype n = encodeShortString(text).size();
    // The encoded length is checked because its length byte is the first byte the reader sees for
    // the class name.
    if (n == 0 || n >= 0xF0)
        throw StreamWriteError(QStringLiteral("Invalid class name: %1").arg(text.left(40)));
    writeShortString(text);
}

void ValueWriter::writePropertyName(const QString &text)
{
    // An empty name would be the end of the property list.
    if (text.isEmpty())
        throw StreamWriteError(QStringLiteral("Empty property name"));
    writeShortString(text);
}

void ValueWriter::writeShortString(const QString &text)
{
    // Fast path for at most 255 characters all below 0x80: each character is one byte, so "Tag"
    // becomes 03 54 61 67. The copy stops at the first non-ASCII character, and the general path
    // then encodes the whole text.
    if (text.size() <= 255) {
        // Plain ASCII is its own encoding.
        char bytes[256];
        bool ascii = true;
        for (qsizetype i = 0; i < text.size() && ascii; ++i) {
            const char16_t u = text[i].unicode();
            ascii = u < 0x80;
            bytes[i + 1] = static_cast<char>(u);
        }
        if (ascii) {
            bytes[0] = static_cast<char>(text.size());
            writeRaw(bytes, text.size() + 1);
            return;
        }
    }
    const QByteArray b = encodeShortString(text);
    // The limit is on encoded bytes, since the single length byte counts bytes, not characters.
    if (b.size() > 255)
        throw StreamWriteError(QStringLiteral("Name too long: %1").arg(text.left(40)));
    const uint8_t len = static_cast<uint8_t>(b.size());
    writeRaw(&len, 1);
    writeRaw(b.constData(), b.size());
}

template <typename T>
static void putLE(ValueWriter &w, T v)
{
    uint8_t buf[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
        buf[i] = static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i));
    w.writeRaw(buf, sizeof(T));
}

// Picks the smallest of 8, 16, 32 and 64 bits that holds the value, after its type byte: 100 is
// Int8 64, 200 is Int16 C8 00, and −129 is Int16 7F FF.
void ValueWriter::writeInteger(int64_t v)
{
    if (v >= -128 && v <= 127) {
        writeValueType(ValueType::Int8);
        putLE<uint8_t>(*this, static_cast<uint8_t>(v));
    } else if (v >= -32768 && v <= 32767) {
        writeValueType(ValueType::Int16);
        putLE<uint16_t>(*this, static_cast<uint16_t>(v));
    } else if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
        writeValueType(ValueType::Int32);
        putLE<uint32_t>(*this, static_cast<uint32_t>(v));
    } else {
        writeValueType(ValueType::Int64);
        putLE<uint64_t>(*this, static_cast<uint64_t>(v));
    }
}

void ValueWriter::writeBoolean(bool v)
{
    writeValueType(v ? ValueType::True : ValueType::False);
}

// Floats are written as 80-bit extended, ten bytes after the type byte.
void ValueWriter::writeFloat(double v)
{
    writeExtended(doubleToExtended(v));
}

void ValueWriter::writeExtended(const Extended80 &raw)
{
    writeValueType(ValueType::Extended);
    writeRaw(raw.data(), 10);
}

void ValueWriter::writeSingle(float v)
{
    writeValueType(ValueType::Single);
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    putLE<uint32_t>(*this, bits);
}

void ValueWriter::writeDouble(double v)
{
    writeValueType(ValueType::Double);
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    putLE<uint64_t>(*this, bits);
}

// The currency is the value times 10000 as a raw little-endian int64, which readFloat divides
// back.
void ValueWriter::writeCurrency(int64_t scaled)
{
    writeValueType(ValueType::Currency);
    putLE<uint64_t>(*this, static_cast<uint64_t>(scaled));
}

// A date has the bits of a double under its own type byte; readFloat reads both alike.
void ValueWriter::writeDate(double v)
{
    writeValueType(ValueType::Date);
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    putLE<uint64_t>(*this, bits);
}

// Picks the narrowest form: CP949 bytes with a one-byte length up to 255 bytes, a four-byte length
// above that, and UTF-16 when the text has no CP949 form. Both lengths count bytes.
void ValueWriter::writeString(const QString &text)
{
    bool ok = false;
    const QByteArray b = toCp949(text, &ok);
    // CP949 bytes that begin like the UTF-8 mark would read back as UTF-8.
    if (!ok || b.startsWith("\xEF\xBB\xBF")) {
        writeWideString(text);
        return;
    }
    if (b.size() <= 255) {
        writeValueType(ValueType::String);
        putLE<uint8_t>(*this, static_cast<uint8_t>(b.size()));
    } else {
        writeValueType(ValueType::LString);
        putLE<uint32_t>(*this, static_cast<uint32_t>(b.size()));
    }
    writeRaw(b.constData(), b.size());
}

// The length counts UTF-16 code units, each written as two little-endian bytes, so a character
// outside the BMP takes two units.
void ValueWriter::writeWideString(const QString &text)
{
    writeValueType(ValueType::WString);
    putLE<uint32_t>(*this, static_cast<uint32_t>(text.size()));
    for (QChar c : text)
        putLE<uint16_t>(*this, c.unicode());
}

void ValueWriter::writeUTF8String(const QString &text)
{
    const QByteArray b = text.toUtf8();
    writeValueType(ValueType::UTF8String);
    putLE<uint32_t>(*this, static_cast<uint32_t>(b.size()));
    writeRaw(b.constData(), b.size());
}

// The four reserved names, in any case, become bare type bytes with no text; reading them back
// gives the canonical spelling, so "false" returns as "False".
void ValueWriter::writeIdent(const QString &ident)
{
    if (ident.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        writeValueType(ValueType::False);
    else if (ident.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        writeValueType(ValueType::True);
    else if (ident.compare(QLatin1String("nil"), Qt::CaseInsensitive) == 0)
        writeValueType(ValueType::Nil);
    else if (ident.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0)
        writeValueType(ValueType::Null);
    else {
        writeValueType(ValueType::Ident);
        writeShortString(ident);
    }
}

// Empty elements are skipped because a zero length byte is what ends the set.
void ValueWriter::writeSet(const QStringList &elements)
{
    writeValueType(ValueType::Set);
    for (const QString &e : elements)
        if (!e.isEmpty())
            writeShortString(e);
    putLE<uint8_t>(*this, 0);
}

void ValueWriter::writeNil()
{
    writeValueType(ValueType::Nil);
}

void ValueWriter::writeBinary(const QByteArray &data)
{
    writeValueType(ValueType::Binary);
    putLE<uint32_t>(*this, static_cast<uint32_t>(data.size()));
    writeRaw(data.constData(), data.size());
}

void ValueWriter::writeValue(const StreamValue &v)
{
    // Integers are sized again by their value and strings chosen again by their encoding, so the
    // type written is not always the stored one.
    switch (v.type) {
    case ValueType::Null: writeValueType(ValueType::Null); break;
    case ValueType::List:
        writeListBegin();
        for (const StreamValue &x : v.list)
            writeValue(x);
        writeListEnd();
        break;
    case ValueType::Int8:
    case ValueType::Int16:
    case ValueType::Int32:
    case ValueType::Int64: writeInteger(v.integer); break;
    case ValueType::Extended:
        // An extended value read from a stream keeps its ten raw bytes and is written back
        // unchanged, without passing through double.
        if (v.extended)
            writeExtended(*v.extended);
        else
            writeFloat(v.real);
        break;
    case ValueType::String:
    case ValueType::LString: writeString(v.text); break;
    // Unlike writeIdent, this keeps an Ident whose text is True, nil or the like as an Ident.
    case ValueType::Ident:
        writeValueType(ValueType::Ident);
        writeShortString(v.text);
        break;
    case ValueType::False: writeBoolean(false); break;
    case ValueType::True: writeBoolean(true); break;
    case ValueType::Binary: writeBinary(v.binary); break;
    case ValueType::Set: writeSet(v.set); break;
    case ValueType::Nil: writeNil(); break;
    case ValueType::Collection:
        writeCollectionBegin();
        for (const StreamCollectionItem &it : v.items) {
            // Each item is an optional integer index, then a list of name and value pairs closed
            // by a list end; a final list end closes the collection.
            if (it.index)
                writeInteger(*it.index);
            writeListBegin();
            for (const StreamProperty &p : it.properties) {
                writePropertyName(p.name);
                writeValue(p.value);
            }
            writeListEnd();
        }
        writeListEnd();
        break;
    case ValueType::Single: writeSingle(static_cast<float>(v.real)); break;
    case ValueType::Currency: writeCurrency(v.integer); break;
    case ValueType::Date: writeDate(v.real); break;
    case ValueType::WString: writeWideString(v.text); break;
    case ValueType::UTF8String: writeUTF8String(v.text); break;
    case ValueType::Double: writeDouble(v.real); break;
    }
}

// ------------------------------------------------------------------ reader

ValueReader::DepthGuard::DepthGuard(ValueReader &r) : m_r(r)
{
    // Each nested list or collection raises the depth; past kMaxDepth the count is restored and
    // the input is refused as an invalid image.
    if (++m_r.m_depth > kMaxDepth) {
        --m_r.m_depth;
        throw StreamReadError(streamerr::invalidImage());
    }
}

ValueReader::ValueReader(QIODevice &device, Access access) : m_dev(device)
{
    // Reading straight from memory applies only to an open, read-only QBuffer with no transaction;
    // any other device is read through QIODevice calls.
    if (access != Access::Direct)
        return;
    auto *buffer = qobject_cast<QBuffer *>(&device);
    if (!buffer || !buffer->isOpen() || !buffer->isReadable() || buffer->isWritable()
        || buffer->isTransactionStarted())
        return;
    const QByteArray &bytes = buffer->data();
    const qint64 pos = buffer->pos();
    if (pos < 0 || pos > bytes.size())
        return;
    // From here the reader walks the buffer's bytes itself with m_memPos and leaves the device
    // position untouched until sync; the buffer's data must not change while the reader uses it.
    m_mem = bytes.constData();
    m_memPos = pos;
    m_memEnd = bytes.size();
}

ValueReader::~ValueReader()
{
    sync();
}

void ValueReader::sync()
{
    // Moves the device to the position reached in memory, so later reads of the device continue
    // after what was consumed.
    if (m_mem && m_dev.pos() != m_memPos)
        m_dev.seek(m_memPos);
}

void ValueReader::readRaw(void *data, qint64 size)
{
    if (size <= 0)
        return;
    if (m_mem) {
        if (size > m_memEnd - m_memPos) {
            m_memPos = m_memEnd; // what was there is used up, as a device read does
            throw StreamReadError(streamerr::readError());
        }
        std::memcpy(data, m_mem + m_memPos, static_cast<size_t>(size));
        m_memPos += size;
        return;
    }
    if (m_dev.read(static_cast<char *>(data), size) != size)
        throw StreamReadError(streamerr::readError());
}

QByteArray ValueReader::readBytes(qint64 n)
{
    // A negative count is a read error; zero reads nothing.
    if (n < 0)
        throw StreamReadError(streamerr::readError());
    if (n == 0)
        return {};
    if (m_mem) {
        if (n > m_memEnd - m_memPos)
            throw StreamReadError(streamerr::readError());
        QByteArray out(m_mem + m_memPos, static_cast<qsizetype>(n));
        m_memPos += n;
        return out;
    }
    // A random-access device is checked against what is left before anything is allocated.
    if (!m_dev.isSequential() && n > m_dev.size() - m_dev.pos())
        throw StreamReadError(streamerr::readError());
    // Sequential devices cannot tell what is left: grow in chunks, so a huge
    // declared length never allocates more than what actually arrives.
    QByteArray out;
    constexpr qint64 chunk = 1 << 20;
    while (out.size() < n) {
        const qint64 want = std::min<qint64>(chunk, n - out.size());
        const qsizetype old = out.size();
        out.resize(old + want);
        if (m_dev.read(out.data() + old, want) != want)
            throw StreamReadError(streamerr::readError());
    }
    return out;
}

uint8_t ValueReader::readByte()
{
    if (m_mem) {
        if (m_memPos >= m_memEnd)
            throw StreamReadError(streamerr::readError());
        return static_cast<uint8_t>(m_mem[m_memPos++]);
    }
    char c;
    if (!m_dev.getChar(&c))
        throw StreamReadError(streamerr::readError());
    return static_cast<uint8_t>(c);
}

// Works as readByte without consuming the byte; nextValue and endOfList decide through it.
uint8_t ValueReader::peekByte()
{
    if (m_mem) {
        if (m_memPos >= m_memEnd)
            throw StreamReadError(streamerr::readError());
        return static_cast<uint8_t>(m_mem[m_memPos]);
    }
    char c;
    if (m_dev.peek(&c, 1) != 1)
        throw StreamReadError(streamerr::readError());
    return static_cast<uint8_t>(c);
}

template <typename T>
static T getLE(ValueReader &r)
{
    uint8_t buf[sizeof(T)];
    r.readRaw(buf, sizeof(T));
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        v |= uint64_t(buf[i]) << (8 * i);
    return static_cast<T>(v);
}

ValueType ValueReader::readValueType()
{
    const uint8_t b = readByte();
    // A byte above kLastValueType names no value type and is a read error.
    if (b > kLastValueType)
        throw StreamReadError(streamerr::invalidValue());
    return static_cast<ValueType>(b);
}

ValueType ValueReader::nextValue()
{
    const uint8_t b = peekByte();
    if (b > kLastValueType)
        throw StreamReadError(streamerr::invalidValue());
    return static_cast<ValueType>(b);
}

bool ValueReader::endOfList()
{
    // A zero byte ends a list: it is the Null type that readListEnd consumes.
    return peekByte() == 0;
}

void ValueReader::readSignature()
{
    char sig[4];
    // From memory, up to four bytes are consumed even when fewer are left, then compared with
    // "TPF0".
    if (m_mem) {
        const qint64 n = std::min<qint64>(4, m_memEnd - m_memPos);
        std::memcpy(sig, m_mem + m_memPos, static_cast<size_t>(n));
        m_memPos += n;
        if (n != 4 || std::memcmp(sig, "TPF0", 4) != 0)
            throw StreamReadError(streamerr::invalidImage());
        return;
    }
    if (m_dev.read(sig, 4) != 4 || std::memcmp(sig, "TPF0", 4) != 0)
        throw StreamReadError(streamerr::invalidImage());
}

uint8_t ValueReader::readPrefix(int32_t *childPos)
{
    if (childPos)
        *childPos = 0;
    // Only a byte whose top four bits are all set is a prefix; anything else is left unread and
    // the flags are 0.
    const uint8_t b = peekByte();
    if ((b & 0xF0) != 0xF0)
        return 0;
    readByte();
    const uint8_t flags = b & 0x0F;
    if (flags & 2) {
        const int64_t pos = readInteger();
        if (pos < std::numeric_limits<int32_t>::min() || pos > std::numeric_limits<int32_t>::max())
            throw StreamReadError(streamerr::invalidValue());
        if (childPos)
            *childPos = static_cast<int32_t>(pos);
    }
    return flags;
}

// A short string is refused when read if it could not be written back as
// one (bytes that read as UTF-8 but not as CP949 gain the mark; bytes of
// neither are read with replacement characters): whatever reads, writes.
static bool asciiBytes(const char *p, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return false;
    return true;
}

// ASCII of at most 255 bytes is taken as it is; other bytes are decoded as ANSI text and refused
// if their encoding again would not fit one length byte.
static QString decodeShortString(const QByteArray &bytes)
{
    // Plain ASCII is written back as the same bytes.
    if (asciiBytes(bytes.constData(), bytes.size()) && bytes.size() <= 255)
        return QString::fromLatin1(bytes);
    QString text = decodeAnsi(bytes);
    if (encodeShortString(text).size() > 255)
        throw StreamReadError(QStringLiteral("Name too long: %1").arg(text.left(40)));
    return text;
}

QString ValueReader::readShortString()
{
    const uint8_t len = readByte();
    // Fast path: ASCII bytes are converted straight from memory without being copied first; the
    // rest go through decodeShortString.
    if (m_mem && len <= m_memEnd - m_memPos && asciiBytes(m_mem + m_memPos, len)) {
        QString text = QString::fromLatin1(m_mem + m_memPos, len);
        m_memPos += len;
        return text;
    }
    return decodeShortString(readBytes(len));
}

int64_t ValueReader::readInteger()
{
    // The payload is sign-extended from its width: an Int8 byte FF is −1, and Int16 bytes 00 80
    // are −32768.
    switch (readValueType()) {
    case ValueType::Int8: return static_cast<int8_t>(getLE<uint8_t>(*this));
    case ValueType::Int16: return static_cast<int16_t>(getLE<uint16_t>(*this));
    case ValueType::Int32: return static_cast<int32_t>(getLE<uint32_t>(*this));
    case ValueType::Int64: return static_cast<int64_t>(getLE<uint64_t>(*this));
    default: throw StreamReadError(streamerr::invalidValue());
    }
}

bool ValueReader::readBoolean()
{
    const ValueType t = readValueType();
    if (t == ValueType::True)
        return true;
    if (t == ValueType::False)
        return false;
    throw StreamReadError(streamerr::invalidValue());
}

static double bitsToDouble(uint64_t bits)
{
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

double ValueReader::readFloat()
{
    // Integer values are accepted as floats; the type is only peeked, so readInteger can consume
    // it itself.
    switch (nextValue()) {
    case ValueType::Int8:
    case ValueType::Int16:
    case ValueType::Int32:
    case ValueType::Int64: return static_cast<double>(readInteger());
    default: break;
    }
    switch (readValueType()) {
    case ValueType::Extended: {
        Extended80 raw;
        readRaw(raw.data(), 10);
        return extendedToDouble(raw);
    }
    case ValueType::Single: {
        const uint32_t bits = getLE<uint32_t>(*this);
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    case ValueType::Double:
    // Double and Date share the same eight-byte layout.
    case ValueType::Date: return bitsToDouble(getLE<uint64_t>(*this));
    // Currency is the raw int64 divided by 10000: 12345 reads as 1.2345.
    case ValueType::Currency: return static_cast<double>(static_cast<int64_t>(getLE<uint64_t>(*this))) / 10000.0;
    default: throw StreamReadError(streamerr::invalidValue());
    }
}

float ValueReader::readSingle()
{
    return static_cast<float>(readFloat());
}

int64_t ValueReader::readCurrency()
{
    // Currency comes back exactly as written, and extended exactly from its 80 bits; nextValue
    // only peeks, so both tests see the same type byte.
    if (nextValue() == ValueType::Currency) {
        readValueType();
        return static_cast<int64_t>(getLE<uint64_t>(*this));
    }
    if (nextValue() == ValueType::Extended) {
        readValueType();
        Extended80 raw;
        readRaw(raw.data(), 10);
        if (const auto c = extendedToCurrency(raw))
            return *c;
        throw StreamReadError(streamerr::invalidValue());
    }
    // Other values go through double. The negated test also rejects NaN, and the product rounds
    // half away from zero, so 1.23456 gives 12346.
    const double d = readFloat() * 10000.0;
    if (!(d > -9.2233720368547758e18 && d < 9.2233720368547758e18))
        throw StreamReadError(streamerr::invalidValue());
    return static_cast<int64_t>(d >= 0 ? d + 0.5 : d - 0.5);
}

double ValueReader::readDate()
{
    return readFloat();
}

QString ValueReader::readString()
{
    switch (readValueType()) {
    // String has a one-byte byte count, LString and UTF8String have four-byte byte counts, and
    // WString has a four-byte count of UTF-16 units read as two bytes each.
    case ValueType::String: return decodeAnsi(readBytes(readByte()));
    case ValueType::LString: {
        const uint32_t n = getLE<uint32_t>(*this);
        return decodeAnsi(readBytes(static_cast<qint64>(n)));
    }
    case ValueType::UTF8String: {
        const uint32_t n = getLE<uint32_t>(*this);
        return fromUtf8Exact(readBytes(static_cast<qint64>(n)));
    }
    case ValueType::WString: {
        const uint32_t n = getLE<uint32_t>(*this);
        const QByteArray b = readBytes(static_cast<qint64>(n) * 2);
        QString s(static_cast<qsizetype>(n), Qt::Uninitialized);
        for (uint32_t i = 0; i < n; ++i)
            s[i] = QChar(static_cast<char16_t>(uint8_t(b[2 * i]) | (uint8_t(b[2 * i + 1]) << 8)));
        return s;
    }
    default: throw StreamReadError(streamerr::invalidValue());
    }
}

QString ValueReader::readIdent()
{
    switch (readValueType()) {
    case ValueType::Ident: return readShortString();
    case ValueType::False: return QStringLiteral("False");
    case ValueType::True: return QStringLiteral("True");
    case ValueType::Nil: return QStringLiteral("nil");
    case ValueType::Null: return QStringLiteral("Null");
    default: throw StreamReadError(streamerr::invalidValue());
    }
}

QStringList ValueReader::readSet()
{
    if (readValueType() != ValueType::Set)
        throw StreamReadError(streamerr::invalidValue());
    QStringList out;
    for (;;) {
        // Each element is a short string; a zero length ends the set.
        const uint8_t len = readByte();
        if (len == 0)
            break;
        const QString e = decodeShortString(readBytes(len));
        // Each element takes at least two bytes, so the loop ends with the data.
        out << e;
    }
    return out;
}

QByteArray ValueReader::readBinary()
{
    if (readValueType() != ValueType::Binary)
        throw StreamReadError(streamerr::invalidValue());
    const uint32_t n = getLE<uint32_t>(*this);
    return readBytes(static_cast<qint64>(n));
}

void ValueReader::readListBegin()
{
    if (readValueType() != ValueType::List)
        throw StreamReadError(streamerr::invalidValue());
}

void ValueReader::readListEnd()
{
    if (readValueType() != ValueType::Null)
        throw StreamReadError(streamerr::invalidValue());
}

void ValueReader::readCollectionBegin()
{
    if (readValueType() != ValueType::Collection)
        throw StreamReadError(streamerr::invalidValue());
}

void ValueReader::readListItems(StreamValue &v)
{
    DepthGuard guard(*this);
    // Values are read until the zero byte, which readListEnd then consumes.
    while (!endOfList())
        v.list.push_back(readValue());
    readListEnd();
}

void ValueReader::readCollectionItems(StreamValue &v)
{
    DepthGuard guard(*this);
    while (!endOfList()) {
        StreamCollectionItem item;
        // An index is taken only from an 8, 16 or 32-bit integer; any other value must start the
        // item's list.
        switch (nextValue()) {
        case ValueType::Int8:
        case ValueType::Int16:
        case ValueType::Int32: item.index = readInteger(); break;
        default: break;
        }
        readListBegin();
        while (!endOfList()) {
            StreamProperty p;
            // Property names carry no type byte, matching writePropertyName.
            p.name = readShortString();
            p.value = readValue();
            item.properties.push_back(std::move(p));
        }
        readListEnd();
        v.items.push_back(std::move(item));
    }
    readListEnd();
}

StreamValue ValueReader::readValue()
{
    StreamValue v;
    // The type is only peeked: typed readers such as readInteger consume it themselves, while the
    // branches below that call readValueType consume it here.
    v.type = nextValue();
    switch (v.type) {
    case ValueType::Null:
    case ValueType::Nil:
        readValueType();
        break;
    case ValueType::False:
    case ValueType::True:
        // Booleans keep their type and store 1 or 0 in integer.
        v.integer = readBoolean() ? 1 : 0;
        break;
    case ValueType::List:
        readValueType();
        readListItems(v);
        break;
    case ValueType::Int8:
    case ValueType::Int16:
    case ValueType::Int32:
    case ValueType::Int64: v.integer = readInteger(); break;
    case ValueType::Extended: {
        readValueType();
        Extended80 raw;
        readRaw(raw.data(), 10);
        // Both the raw bytes and the double are kept, so writeValue can write the same ten bytes
        // back.
        v.extended = raw;
        v.real = extendedToDouble(raw);
        break;
    }
    case ValueType::Single:
    case ValueType::Date:
    case ValueType::Double: v.real = readFloat(); break;
    // Currency is kept as the scaled integer, the value times 10000.
    case ValueType::Currency: v.integer = readCurrency(); break;
    case ValueType::String:
    case ValueType::LString:
    case ValueType::WString:
    case ValueType::UTF8String: v.text = readString(); break;
    case ValueType::Ident: v.text = readIdent(); break;
    case ValueType::Binary: v.binary = readBinary(); break;
    case ValueType::Set: v.set = readSet(); break;
    case ValueType::Collection:
        readValueType();
        readCollectionItems(v);
        break;
    }
    return v;
}

} // namespace plat
