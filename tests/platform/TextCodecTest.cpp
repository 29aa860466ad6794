#include "platform/TextCodec.h"

#include <gtest/gtest.h>

#include <iconv.h>

using namespace plat;

TEST(TextCodec, Cp949RoundTripOfKorean)
{
    const QString text = QStringLiteral("우편발송 라벨 ABC 123");
    bool ok = false;
    const QByteArray b = toCp949(text, &ok);
    ASSERT_TRUE(ok);
    // "우" is BF EC in CP949; ASCII stays one byte.
    EXPECT_EQ(static_cast<unsigned char>(b[0]), 0xBF);
    EXPECT_EQ(static_cast<unsigned char>(b[1]), 0xEC);
    EXPECT_EQ(b.size(), 6 * 2 + 9);
    EXPECT_EQ(fromCp949(b), text);
    EXPECT_EQ(cp949CharCount(b), text.size());
}

TEST(TextCodec, Cp949ExtendedHangulSyllables)
{
    // "똠" is outside EUC-KR but inside CP949 (extended range, lead 0x8C..).
    const QString text = QStringLiteral("똠방각하");
    bool ok = false;
    const QByteArray b = toCp949(text, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(fromCp949(b), text);
}

TEST(TextCodec, UnrepresentableTextIsNotLost)
{
    const QString text = QStringLiteral("emoji 😀 and ∮ and 中文 and ü");
    bool ok = true;
    EXPECT_TRUE(toCp949(QStringLiteral("😀"), &ok).isEmpty());
    EXPECT_FALSE(ok);
    const QByteArray bytes = encodeAnsi(text);
    EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBF") + text.toUtf8());
    EXPECT_EQ(decodeAnsi(bytes), text);
    EXPECT_FALSE(decodeAnsi(bytes).contains(QLatin1Char('?')));
}

TEST(TextCodec, DecodeAnsiPicksUtf8OrCp949)
{
    const QString korean = QStringLiteral("라벨");
    EXPECT_EQ(decodeAnsi(toCp949(korean)), korean);
    EXPECT_EQ(decodeAnsi(QByteArray("\xEF\xBB\xBF") + korean.toUtf8()), korean);
    // UTF-8 from elsewhere that is no valid CP949 ("가" is EA B0 80).
    EXPECT_EQ(decodeAnsi(QStringLiteral("가").toUtf8()), QStringLiteral("가"));
    EXPECT_EQ(decodeAnsi(QByteArray("plain")), QStringLiteral("plain"));
    EXPECT_EQ(decodeAnsi(QByteArray()), QString());
    // A broken CP949 pair does not stop the rest from decoding.
    QByteArray broken = toCp949(korean);
    broken.append('\xB0');
    EXPECT_TRUE(fromCp949(broken).startsWith(korean));
}

TEST(TextCodec, Utf8Validation)
{
    struct Case { QByteArray bytes; bool valid; };
    const Case cases[] = {
        {QByteArray("abc"), true},
        {QByteArray("\xEA\xB0\x80"), true},       // 가
        {QByteArray("\xC0\x80"), false},          // overlong
        {QByteArray("\xED\xA0\x80"), false},      // surrogate
        {QByteArray("\xEA\xB0"), false},          // cut short
        {QByteArray("\xB0\xA1"), false},          // CP949 가
        {QByteArray("\xF4\x90\x80\x80"), false},  // past U+10FFFF
    };
    for (const auto &c : cases)
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.bytes.toHex().constData();
}

// CP949 texts whose bytes happen to be valid UTF-8 must come back as written.
TEST(TextCodec, Cp949ThatLooksLikeUtf8StaysKorean)
{
    for (const QString &text : {QStringLiteral("호"), QStringLiteral("호랑이"), QStringLiteral("전화 호출"),
                                QStringLiteral("ABC 호 123")}) {
        const QByteArray bytes = encodeAnsi(text);
        EXPECT_EQ(bytes, toCp949(text));
        EXPECT_EQ(decodeAnsi(bytes), text);
    }
    EXPECT_TRUE(isValidUtf8(toCp949(QStringLiteral("호"))));
}

TEST(TextCodec, TextWithoutAFaithfulCp949FormIsNotCp949)
{
    // A lone surrogate has no CP949 form (it would come back as another
    // character); the ANSI form of well-formed text always reads back.
    for (const QString &text : {QString(QChar(0xD800)), QStringLiteral("가") + QChar(0xDC00),
                                QString(QChar(0xDBFF)) + QStringLiteral("A")}) {
        bool ok = true;
        EXPECT_TRUE(toCp949(text, &ok).isEmpty());
        EXPECT_FALSE(ok);
    }
    // CP949 bytes that begin like the UTF-8 mark are written as marked UTF-8.
    const QString lookalike = fromCp949(QByteArray("\xEF\xBB\xBF\x41"));
    ASSERT_EQ(lookalike.size(), 2);
    EXPECT_TRUE(encodeAnsi(lookalike).startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(decodeAnsi(encodeAnsi(lookalike)), lookalike);
}

TEST(TextCodec, OneDecoderForManyTexts)
{
    Cp949Decoder decoder;
    for (const QString &text : {QStringLiteral("라벨"), QStringLiteral("ABC"), QStringLiteral("호랑이")})
        EXPECT_EQ(decoder.decode(toCp949(text)), text);
    // A broken sequence does not spoil what follows.
    EXPECT_EQ(decoder.decode(QByteArray("\xB0")), QString(QChar(0xFFFD)));
    EXPECT_EQ(decoder.decode(toCp949(QStringLiteral("가"))), QStringLiteral("가"));
}

TEST(TextCodec, SequencesTheConverterSwallowsEndTheText)
{
    // glibc takes both bytes of A2 E8 and reports them as invalid: one
    // replacement character, nothing read past the end and nothing after
    // it lost.
    EXPECT_EQ(fromCp949(QByteArray("\xA2\xE8")), QString(QChar(0xFFFD)));
    EXPECT_EQ(fromCp949(QByteArray("A\xA2\xE8" "B\xB0\xA1")), QStringLiteral("A") + QChar(0xFFFD) + QStringLiteral("B가"));
    EXPECT_EQ(fromCp949(QByteArray("\xA2\xE8,\n")), QChar(0xFFFD) + QStringLiteral(",\n"));
    EXPECT_EQ(decodeAnsi(QByteArray("\xA2\xE8")), QString(QChar(0xFFFD)));
    Cp949Decoder decoder;
    EXPECT_EQ(decoder.decode(QByteArray("\xA2\xE8")), QString(QChar(0xFFFD)));
}

TEST(TextCodec, TheSizeOfAnEncodedTextIsCountedAsEncodeAnsiGivesIt)
{
    // Every Hangul syllable, and texts that need the converter or UTF-8.
    QString syllables;
    for (char16_t c = 0xAC00; c <= 0xD7A3; ++c)
        syllables.append(QChar(c));
    for (const QString &text : {QString(), QStringLiteral("plain"), QStringLiteral("홍길동 12"), syllables,
                                QStringLiteral("漢字 섞임"), QStringLiteral("ㄱㄴ 자모"), QStringLiteral("é 글"),
                                QStringLiteral("😀 그림"), QString(QChar(0xD800))})
        EXPECT_EQ(plat::encodeAnsiSize(text), plat::encodeAnsi(text).size()) << text.left(20).toStdString();
}

// CP949 bytes come from a table of the pairs that read back as their
// character; what is not in it goes through the converter and is checked by
// reading it back. Where a character can be lost (a lone surrogate has no
// form to convert, a character CP949 lacks) the text has no CP949 form; every
// other text reads back as it was, with the same bytes the converter gives.
TEST(TextCodec, Cp949EncodingLosesNoCharacter)
{
    struct Case {
        const char *name;
        QString text;
        bool hasForm;
    };
    const QChar high(char16_t(0xD83D)), low(char16_t(0xDE00));
    const Case cases[] = {
        {"Korean, Hanja, symbols", QStringLiteral("가똠漢字 ㈜①※ ～ ·"), true},
        {"zero inside", QStringLiteral("가") + QChar(0) + QStringLiteral("나"), true},
        {"lone high surrogate", QStringLiteral("가") + high, false},
        {"lone low surrogate", low + QStringLiteral("가"), false},
        {"surrogates reversed", QStringLiteral("가") + low + high, false},
        {"beyond the first plane", QStringLiteral("가😀"), false},
        {"C1 control", QStringLiteral("가") + QChar(char16_t(0x85)), false},
        {"no CP949 form", QStringLiteral("가ü"), false},
        {"replacement character", QStringLiteral("가") + QChar(char16_t(0xFFFD)), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = !c.hasForm;
        const QByteArray b = toCp949(c.text, &ok);
        EXPECT_EQ(ok, c.hasForm);
        EXPECT_EQ(c.hasForm ? fromCp949(b) : QString(), c.hasForm ? c.text : QString());
        EXPECT_EQ(b.isEmpty(), !c.hasForm);
    }
    // Every character of the first plane beside a Korean one: the table and
    // the checked converter agree.
    for (int u = 0x80; u < 0x10000; ++u) {
        const QString text = QStringLiteral("가") + QChar(char16_t(u));
        bool ok = false, checked = false;
        const QByteArray b = toCp949(text, &ok);
        const QByteArray converted = toCodePage(text, "CP949", &checked);
        ASSERT_EQ(ok, checked) << std::hex << u;
        ASSERT_EQ(b, converted) << std::hex << u;
        if (ok) {
            ASSERT_EQ(fromCp949(b), text) << std::hex << u;
        }
    }
}

namespace {

// All of the bytes through the system's converter; false when some of them
// do not convert.
bool iconvAll(const char *to, const char *from, const QByteArray &in, QByteArray &out)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    out = QByteArray(in.size() * 4 + 16, '\0');
    char *src = const_cast<char *>(in.constData());
    size_t srcLeft = size_t(in.size());
    char *dst = out.data();
    size_t dstLeft = size_t(out.size());
    const bool ok = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1);
    out.truncate(out.size() - qsizetype(dstLeft));
    iconv_close(cd);
    return ok;
}

} // namespace

// The tables made at build time store every CP949 pair and every character
// of the first plane as the system's converter does: a pair that reads as one
// character and back is kept as it is, a character with such a pair becomes
// it, one CP949 lacks goes as marked UTF-8; nothing else is decided by them.
TEST(TextCodec, Cp949TablesAgreeWithTheConverterForEveryCodePoint)
{
    QByteArray text, back, out;
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x01; trail <= 0xFF; ++trail) {
            QByteArray pair(2, '\0');
            pair[0] = char(lead);
            pair[1] = char(trail);
            const bool decoded = iconvAll("UTF-8", "CP949", pair, text);
            const QString c = QString::fromUtf8(text);
            const bool same = decoded && c.size() == 1 && !c[0].isSurrogate() && c[0].unicode() >= 0x80
                              && iconvAll("CP949", "UTF-8", text, back) && back == pair;
            ASSERT_EQ(ansiFormOf(pair.constData(), 2, false, out), same ? AnsiForm::Same : AnsiForm::Unknown)
                << std::hex << lead << ' ' << trail;
            if (same) {
                ASSERT_EQ(encodeAnsi(c), pair) << std::hex << lead << ' ' << trail;
            }
        }
    const QByteArray mark("\xEF\xBB\xBF");
    for (int u = 0x80; u < 0x10000; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF)
            continue;
        const QByteArray utf8 = QString(QChar(char16_t(u))).toUtf8();
        QByteArray cp949;
        const bool encoded = iconvAll("CP949", "UTF-8", utf8, cp949);
        const bool pair = encoded && cp949.size() == 2 && iconvAll("UTF-8", "CP949", cp949, back) && back == utf8;
        const AnsiForm form = ansiFormOf(utf8.constData(), utf8.size(), true, out);
        if (pair) {
            ASSERT_EQ(form, AnsiForm::Converted) << std::hex << u;
            ASSERT_EQ(out, cp949) << std::hex << u;
        } else if (!encoded) {
            ASSERT_EQ(form, AnsiForm::Converted) << std::hex << u;
            ASSERT_EQ(out, mark + utf8) << std::hex << u;
        } else {
            ASSERT_EQ(form, AnsiForm::Unknown) << std::hex << u;
        }
    }
}
