// Values of the binary component format: byte fixtures for every value type,
// the 80-bit extended conversion, text rules and damaged input.
#include "platform/ComponentStream.h"
#include "platform/PublishedProperties.h"

#include "common/RefusingDevice.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QRegularExpression>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

using namespace plat;

namespace {

using Bytes = std::vector<uint8_t>;

// Copies a byte vector into a QByteArray so that hand-written fixtures can be compared with, or
// fed to, the Qt-based writer and reader.
QByteArray qb(const Bytes &b)
{
    return QByteArray(reinterpret_cast<const char *>(b.data()), static_cast<qsizetype>(b.size()));
}

// Runs fn against a writer that was given only the device, over a new in-memory buffer, and
// returns the bytes the buffer collected.
QByteArray written(const std::function<void(ValueWriter &)> &fn)
{
    QByteArray out;
    QBuffer buf(&out);
    // The buffer was built over out, so whatever the writer puts on the device ends up in out.
    buf.open(QIODevice::WriteOnly);
    ValueWriter w(buf);
    fn(w);
    return out;
}

// Runs fn on a reader over bytes; returns the bytes left unread.
qint64 readAll(const QByteArray &bytes, const std::function<void(ValueReader &)> &fn)
{
    // setData before open, so the reader starts at position 0 of exactly these bytes.
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    ValueReader r(buf);
    fn(r);
    // Tests expect 0 here to prove that a read consumed its value exactly, with no trailing bytes
    // left and none read past.
    return buf.size() - buf.pos();
}

// Starts from a zeroed Extended80 and copies the fixture bytes over it; the fixtures here give all
// ten bytes.
Extended80 ext(const Bytes &b)
{
    Extended80 e{};
    std::copy(b.begin(), b.end(), e.begin());
    return e;
}

// Space-separated hex, so a failed EXPECT_EQ prints readable byte lists instead of raw binary.
QString hex(const QByteArray &b)
{
    return QString::fromLatin1(b.toHex(' '));
}

} // namespace

// ------------------------------------------------------------- extended

TEST(ComponentStreamExtended, HandWrittenFixturesBothWays)
{
    // Each case pairs a double with its ten extended bytes: eight significand bytes, then the
    // exponent and sign in bytes 8 and 9, low byte first (see e[8] and e[9] below). For 1.0 the
    // significand has only its explicit top bit set (0x80 in byte 7) and the exponent is the bias
    // 16383 = 0x3FFF; for -2.5 = -1.25 * 2^1 the top byte is 0xA0 and the exponent 0x4000 with the
    // sign bit gives 0xC0 0x00.
    struct Case {
        double value;
        Bytes bytes;
    };
    const Case cases[] = {
        {1.0, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
        {-2.5, {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0}},
        {0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {-0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}},
        {0.1, {0x00, 0xD0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}}, // double 0.1, widened
        {1.5, {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F}},
        {2.25, {0, 0, 0, 0, 0, 0, 0, 0x90, 0x00, 0x40}},
        {std::numeric_limits<double>::infinity(), {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}},
        {-std::numeric_limits<double>::infinity(), {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF}},
        {DBL_MAX, {0x00, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x43}},
        {DBL_MIN, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x3C}},
        {4.9406564584124654e-324, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xCD, 0x3B}}, // smallest subnormal
    };
    // Each case is checked in both directions: double to bytes, then the fixture bytes back to the
    // same double.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        const Extended80 e = doubleToExtended(c.value);
        EXPECT_EQ(Bytes(e.begin(), e.end()), c.bytes);
        const double back = extendedToDouble(ext(c.bytes));
        // Compared with memcmp rather than ==, because 0.0 == -0.0 and the sign of zero has to
        // survive the round trip.
        EXPECT_EQ(std::memcmp(&back, &c.value, 8), 0) << back;
    }
}

TEST(ComponentStreamExtended, ReadingRoundsToNearestEven)
{
    // Extended constants as another writer made them (not from doubles).
    EXPECT_EQ(extendedToDouble(ext({0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F})), 0.1);
    // An extended value closer to 1e300 than a double can be, so the narrowing has to round at a
    // large exponent.
    EXPECT_EQ(extendedToDouble(ext({0x2D, 0xDD, 0xAC, 0x03, 0x40, 0xE4, 0x21, 0xBF, 0xE3, 0x43})), 1e300);
    // 1 + 2^-53 exactly between 1 and the next double: ties to even (1).
    EXPECT_EQ(extendedToDouble(ext({0, 0x04, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F})), 1.0);
    // 1 + 3 * 2^-53: ties to even upwards (1 + 2^-51).
    EXPECT_EQ(extendedToDouble(ext({0, 0x0C, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F})), 1.0 + std::ldexp(1.0, -51));
    // Too large for a double: infinity; too small: zero with its sign.
    EXPECT_TRUE(std::isinf(extendedToDouble(ext({0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x7F}))));
    // Byte 9 of 0x80 | 0x30 sets the sign and an exponent of 0x3000, so the value is -2^(12288 -
    // 16383) = -2^-4095, far below the smallest double subnormal of 2^-1074.
    const double tiny = extendedToDouble(ext({0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x80 | 0x30}));
    // EXPECT_EQ alone would also pass for +0.0, since -0.0 == 0.0; the signbit check that follows
    // pins the sign.
    EXPECT_EQ(tiny, 0.0);
    EXPECT_TRUE(std::signbit(tiny));
    // NaN stays NaN.
    EXPECT_TRUE(std::isnan(extendedToDouble(ext({0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F}))));
    // A NaN made from a double must also stay NaN after going to extended and back.
    EXPECT_TRUE(std::isnan(extendedToDouble(doubleToExtended(std::nan("")))));
}

// Fixed seed, so a failing pattern can be reproduced; 200000 random bit patterns cover normals and
// subnormals of both signs.
TEST(ComponentStreamExtended, RandomDoublesRoundTrip)
{
    std::mt19937_64 rng(7);
    for (int i = 0; i < 200000; ++i) {
        uint64_t bits = rng();
        // Skips patterns whose exponent field is all ones, which are the NaNs and infinities.
        if ((bits & 0x7FF0000000000000ULL) == 0x7FF0000000000000ULL)
            continue; // NaN and infinity are checked above
        double d;
        std::memcpy(&d, &bits, 8);
        const double back = extendedToDouble(doubleToExtended(d));
        // ASSERT stops at the first mismatch instead of reporting thousands of them; the compare
        // is bitwise, as in the fixture test.
        ASSERT_EQ(std::memcmp(&back, &d, 8), 0) << d;
    }
}

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
// The x87 unit converts both ways too: compare with it on random patterns.
TEST(ComponentStreamExtended, AgreesWithTheFloatingPointUnit)
{
    // Only built where long double is the x87 format with a 64-bit significand, so its first ten
    // bytes can be compared with Extended80 directly.
    std::mt19937_64 rng(11);
    for (int i = 0; i < 200000; ++i) {
        uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, 8);
        if (std::isnan(d))
            continue;
        // Widening a double to long double is exact, so the hardware result is the one correct
        // answer for doubleToExtended.
        const long double ld = d;
        // long double takes more than ten bytes of storage; zeroing raw and comparing only ten
        // bytes keeps the padding out of the compare.
        uint8_t raw[sizeof(long double)] = {};
        std::memcpy(raw, &ld, sizeof ld);
        const Extended80 e = doubleToExtended(d);
        ASSERT_EQ(std::memcmp(raw, e.data(), 10), 0) << d;
    }
    // Second direction: random extended values narrowed by the hardware, which rounds to nearest
    // even in its default mode, against extendedToDouble.
    for (int i = 0; i < 200000; ++i) {
        Extended80 e{};
        // Setting bit 63, the explicit integer bit, keeps every generated value normal for the
        // extended format.
        const uint64_t m = rng() | (uint64_t(1) << 63); // normal numbers only
        std::memcpy(e.data(), &m, 8);
        // Exponents around the double range, its subnormals included.
        const int exp = 16383 - 1100 + static_cast<int>(rng() % 2200);
        // One random bit supplies the sign in bit 15 of the sign-and-exponent word.
        const uint16_t se = static_cast<uint16_t>(exp | ((rng() & 1) << 15));
        e[8] = static_cast<uint8_t>(se);
        e[9] = static_cast<uint8_t>(se >> 8);
        long double ld = 0;
        std::memcpy(&ld, e.data(), 10);
        const double expect = static_cast<double>(ld);
        const double got = extendedToDouble(e);
        ASSERT_EQ(std::memcmp(&got, &expect, 8), 0) << static_cast<double>(ld);
    }
}
#endif

// Currency is an int64 counting ten-thousandths: 12345 stands for 1.2345, as the division by 10000
// below confirms.
TEST(ComponentStreamExtended, CurrencyConvertsExactly)
{
    // 1.2345 as the floating-point unit widens it (reference writer bytes).
    const Extended80 e = currencyToExtended(12345);
    EXPECT_EQ(Bytes(e.begin(), e.end()), (Bytes{0x7F, 0x6A, 0xBC, 0x74, 0x93, 0x18, 0x04, 0x9E, 0xFF, 0x3F}));
    EXPECT_EQ(extendedToCurrency(e), 12345);
    // 1.2345 is inexact as a double, yet rounding its scaled value to the nearest integer still
    // gives 12345.
    EXPECT_EQ(extendedToCurrency(doubleToExtended(1.2345)), 12345);
    EXPECT_EQ(extendedToCurrency(doubleToExtended(0.03125)), 312);  // 312.5: ties to even
    EXPECT_EQ(extendedToCurrency(doubleToExtended(-0.09375)), -938); // -937.5
    EXPECT_EQ(extendedToCurrency(doubleToExtended(0.00015)), 1);    // 1.4999999...
    // 1e20 * 10000 = 1e24 is beyond the int64 maximum of about 9.22e18, so no currency value
    // exists and the optional is empty.
    EXPECT_FALSE(extendedToCurrency(doubleToExtended(1e20)).has_value());
    EXPECT_FALSE(extendedToCurrency(doubleToExtended(std::numeric_limits<double>::infinity())).has_value());
    std::mt19937_64 rng(3);
    for (int i = 0; i < 100000; ++i) {
        // Shifting a random signed value right by 0 to 62 bits gives magnitudes from full 64-bit
        // down to 0 or -1, in both signs.
        const int64_t c = static_cast<int64_t>(rng()) >> (rng() % 63);
        const Extended80 x = currencyToExtended(c);
        ASSERT_EQ(extendedToCurrency(x), c);
#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
        // The expected bytes are the hardware's rounding of c / 10000 in long double, which
        // currencyToExtended has to match bit for bit.
        const long double ld = static_cast<long double>(c) / 10000.0L;
        uint8_t raw[sizeof(long double)] = {};
        std::memcpy(raw, &ld, sizeof ld);
        ASSERT_EQ(std::memcmp(raw, x.data(), 10), 0) << c;
#endif
    }
    // The most negative currency must survive the round trip, even though its magnitude has no
    // positive int64 counterpart.
    EXPECT_EQ(extendedToCurrency(currencyToExtended(std::numeric_limits<int64_t>::min())),
              std::numeric_limits<int64_t>::min());
}

// --------------------------------------------------------- value fixtures

// A device that takes no byte: the writer tells why in Korean, at once or
// when its gathered bytes go.
TEST(ComponentStreamValues, AWriteTheDeviceRefusesIsToldInKorean)
{
    // Both writer modes are tried: in Direct mode the refusal can surface at writeInteger, in
    // Buffered mode at flush.
    for (const ValueWriter::Mode mode : {ValueWriter::Mode::Direct, ValueWriter::Mode::Buffered}) {
        refusing::RefusingDevice device;
        QString message;
        try {
            ValueWriter w(device, mode);
            w.writeInteger(7);
            w.flush();
        } catch (const StreamWriteError &e) {
            // Stays empty unless a StreamWriteError was caught, so the non-empty check below also
            // proves that something was thrown.
            message = e.message();
        }
        EXPECT_FALSE(message.isEmpty()) << int(mode);
        // No Latin letter may appear, so the message is entirely localized text rather than an
        // English fallback.
        EXPECT_FALSE(message.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << message.toStdString();
    }
}

TEST(ComponentStreamValues, WriterProducesTheFormatBytes)
{
    struct Case {
        const char *what;
        std::function<void(ValueWriter &)> write;
        Bytes bytes;
    };
    const Case cases[] = {
        {"ints",
         [](ValueWriter &w) {
             // Values sit on both sides of the signed 8-, 16- and 32-bit limits; the fixture shows
             // the narrowest width being picked, as 127 takes two bytes in all and 128 takes
             // three.
             for (int64_t v : {int64_t(0), int64_t(127), int64_t(128), int64_t(-128), int64_t(-129), int64_t(32767),
                               int64_t(32768), int64_t(-32769), int64_t(5000000000), int64_t(-2147483648)})
                 w.writeInteger(v);
         },
         // Made by the reference writer's WriteInteger.
         {0x02, 0x00, 0x02, 0x7F, 0x03, 0x80, 0x00, 0x02, 0x80, 0x03, 0x7F, 0xFF, 0x03, 0xFF, 0x7F, 0x04,
          0x00, 0x80, 0x00, 0x00, 0x04, 0xFF, 0x7F, 0xFF, 0xFF, 0x13, 0x00, 0xF2, 0x05, 0x2A, 0x01, 0x00,
          0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x80}},
        {"floats",
         [](ValueWriter &w) {
             w.writeFloat(1.0);
             w.writeFloat(-2.5);
             w.writeFloat(0);
         },
         {0x05, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F, 0x05, 0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0, 0x05, 0, 0,
          0, 0, 0, 0, 0, 0, 0, 0}},
        {"single", [](ValueWriter &w) { w.writeSingle(0.5f); }, {0x0F, 0x00, 0x00, 0x00, 0x3F}},
        {"double", [](ValueWriter &w) { w.writeDouble(1.0); }, {0x15, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"currency", [](ValueWriter &w) { w.writeCurrency(12345); }, {0x10, 0x39, 0x30, 0, 0, 0, 0, 0, 0}},
        {"negative currency", [](ValueWriter &w) { w.writeCurrency(-1); },
         {0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"date", [](ValueWriter &w) { w.writeDate(2.0); }, {0x11, 0, 0, 0, 0, 0, 0, 0, 0x40}},
        {"strings, idents, booleans, list",
         [](ValueWriter &w) {
             // The ident spellings True and nil come out as one-byte markers with no name, while
             // clRed keeps its length-prefixed name.
             w.writeString(QStringLiteral("abc"));
             w.writeString(QString());
             w.writeIdent(QStringLiteral("clRed"));
             w.writeIdent(QStringLiteral("True"));
             w.writeIdent(QStringLiteral("nil"));
             w.writeBoolean(false);
             w.writeListBegin();
             w.writeString(QStringLiteral("x"));
             w.writeListEnd();
         },
         {0x06, 0x03, 0x61, 0x62, 0x63, 0x06, 0x00, 0x07, 0x05, 0x63, 0x6C, 0x52, 0x65, 0x64, 0x09, 0x0D, 0x08,
          0x01, 0x06, 0x01, 0x78, 0x00}},
        {"Korean as code page 949", [](ValueWriter &w) { w.writeString(QStringLiteral("가한글")); },
         {0x06, 0x06, 0xB0, 0xA1, 0xC7, 0xD1, 0xB1, 0xDB}},
        {"unrepresentable as wide string", [](ValueWriter &w) { w.writeString(QStringLiteral("한\U0001F600")); },
         {0x12, 0x03, 0, 0, 0, 0x5C, 0xD5, 0x3D, 0xD8, 0x00, 0xDE}},
        {"wide string", [](ValueWriter &w) { w.writeWideString(QStringLiteral("Ab")); },
         {0x12, 0x02, 0, 0, 0, 0x41, 0x00, 0x62, 0x00}},
        {"UTF-8 string", [](ValueWriter &w) { w.writeUTF8String(QStringLiteral("é")); },
         {0x14, 0x02, 0, 0, 0, 0xC3, 0xA9}},
        {"set", [](ValueWriter &w) { w.writeSet({QStringLiteral("fsBold"), QStringLiteral("fsItalic")}); },
         {0x0B, 0x06, 'f', 's', 'B', 'o', 'l', 'd', 0x08, 'f', 's', 'I', 't', 'a', 'l', 'i', 'c', 0x00}},
        {"empty set", [](ValueWriter &w) { w.writeSet({}); }, {0x0B, 0x00}},
        {"binary", [](ValueWriter &w) { w.writeBinary(QByteArray("PNG")); }, {0x0A, 0x03, 0, 0, 0, 'P', 'N', 'G'}},
        {"nil and Null", [](ValueWriter &w) {
             w.writeNil();
             w.writeIdent(QStringLiteral("Null"));
         },
         {0x0D, 0x00}},
        {"prefix with child position", [](ValueWriter &w) { w.writePrefix(3, 300); }, {0xF3, 0x03, 0x2C, 0x01}},
        {"inline prefix", [](ValueWriter &w) { w.writePrefix(4, 0); }, {0xF4}},
        {"no prefix", [](ValueWriter &w) { w.writePrefix(0, 0); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Compared as hex strings so that a mismatch shows both byte sequences.
        EXPECT_EQ(hex(written(c.write)), hex(qb(c.bytes)));
    }
}

TEST(ComponentStreamValues, LongStringsUseFourByteLengths)
{
    // 256 characters do not fit a one-byte length, so the writer has to switch to the four-byte
    // length form; 255 still fits the short form.
    const QString s(256, QLatin1Char('a'));
    const QByteArray b = written([&](ValueWriter &w) { w.writeString(s); });
    ASSERT_EQ(b.size(), 1 + 4 + 256);
    EXPECT_EQ(hex(b.left(5)), QStringLiteral("0c 00 01 00 00"));
    const QString s255(255, QLatin1Char('b'));
    EXPECT_EQ(written([&](ValueWriter &w) { w.writeString(s255); }).left(2), QByteArray("\x06\xFF"));
    // The long form reads back to the same text and consumes every byte.
    EXPECT_EQ(readAll(b, [&](ValueReader &r) { EXPECT_EQ(r.readString(), s); }), 0);
}

TEST(ComponentStreamValues, ReaderReadsEveryType)
{
    // A stream with one value of each type, read by the typed readers.
    const QByteArray b = written([](ValueWriter &w) {
        w.writeInteger(-129);
        w.writeInteger(5000000000);
        w.writeFloat(0.1);
        w.writeSingle(0.25f);
        w.writeDouble(-3.5);
        w.writeCurrency(12345);
        w.writeDate(45000.5);
        w.writeString(QStringLiteral("한글"));
        w.writeString(QStringLiteral("\U0001F600x"));
        w.writeUTF8String(QStringLiteral("ü"));
        w.writeIdent(QStringLiteral("clBtnFace"));
        w.writeBoolean(true);
        w.writeSet({QStringLiteral("a"), QStringLiteral("b")});
        w.writeBinary(QByteArray("\x00\x01\x02", 3));
        w.writeListBegin();
        w.writeInteger(1);
        w.writeListEnd();
    });
    const qint64 left = readAll(b, [](ValueReader &r) {
        EXPECT_EQ(r.readInteger(), -129);
        EXPECT_EQ(r.readInteger(), 5000000000);
        // writeFloat(0.1) widens exactly and readFloat narrows back, so plain == against 0.1 is
        // expected to hold.
        EXPECT_EQ(r.readFloat(), 0.1);
        EXPECT_EQ(r.readSingle(), 0.25f);
        // A value written by writeDouble is read here with readFloat, which accepts it.
        EXPECT_EQ(r.readFloat(), -3.5);
        EXPECT_EQ(r.readCurrency(), 12345);
        EXPECT_EQ(r.readDate(), 45000.5);
        EXPECT_EQ(r.readString(), QStringLiteral("한글"));
        // The emoji cannot be held in code page 949, so it was written as a wide string;
        // readString still returns it.
        EXPECT_EQ(r.readString(), QStringLiteral("\U0001F600x"));
        EXPECT_EQ(r.readString(), QStringLiteral("ü"));
        EXPECT_EQ(r.readIdent(), QStringLiteral("clBtnFace"));
        EXPECT_TRUE(r.readBoolean());
        EXPECT_EQ(r.readSet(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        EXPECT_EQ(r.readBinary(), QByteArray("\x00\x01\x02", 3));
        r.readListBegin();
        // endOfList only looks ahead: false before the item, true after it, with readListEnd
        // consuming the terminator.
        EXPECT_FALSE(r.endOfList());
        EXPECT_EQ(r.readInteger(), 1);
        EXPECT_TRUE(r.endOfList());
        r.readListEnd();
    });
    EXPECT_EQ(left, 0);
}

TEST(ComponentStreamValues, AnsiBytesAreUtf8WhenValidElseCp949)
{
    // vaString with UTF-8 bytes, then the same text in CP949 bytes.
    const Bytes b = {0x06, 0x06, 0xED, 0x95, 0x9C, 0xEA, 0xB8, 0x80, 0x0C, 0x04, 0, 0, 0, 0xC7, 0xD1, 0xB1, 0xDB};
    readAll(qb(b), [](ValueReader &r) {
        EXPECT_EQ(r.readString(), QStringLiteral("한글"));
        EXPECT_EQ(r.readString(), QStringLiteral("한글"));
    });
}

TEST(ComponentStreamValues, ReadValueKeepsAnyValueAndWritesItBack)
{
    // A collection with an indexed item holding a nested list.
    const Bytes b = {0x0E,                                                        // collection
                     0x02, 0x05, 0x01, 0x01, 'A', 0x01, 0x02, 0x01, 0x06, 0x01, 'z', 0x00, 0x00, // [5] A=(1 'z')
                     0x01, 0x01, 'B', 0x08, 0x00,                                 // B=False
                     0x00};
    // The buffer is built here rather than through readAll, so that its position can be checked
    // after readValue.
    QBuffer buf;
    buf.setData(qb(b));
    buf.open(QIODevice::ReadOnly);
    ValueReader r(buf);
    const StreamValue v = r.readValue();
    ASSERT_EQ(v.type, ValueType::Collection);
    ASSERT_EQ(v.items.size(), 2u);
    // The first item was written with an index of 5; the second had none, so its index is an empty
    // optional.
    EXPECT_EQ(v.items[0].index, 5);
    ASSERT_EQ(v.items[0].properties.size(), 1u);
    EXPECT_EQ(v.items[0].properties[0].name, QStringLiteral("A"));
    ASSERT_EQ(v.items[0].properties[0].value.list.size(), 2u);
    EXPECT_EQ(v.items[0].properties[0].value.list[1].text, QStringLiteral("z"));
    EXPECT_FALSE(v.items[1].index.has_value());
    EXPECT_EQ(v.items[1].properties[0].value.type, ValueType::False);
    EXPECT_EQ(buf.pos(), buf.size());
    // Writing the parsed value back must reproduce the input bytes, so optional indexes and nested
    // lists survive the round trip.
    EXPECT_EQ(hex(written([&](ValueWriter &w) { w.writeValue(v); })), hex(qb(b)));
}

TEST(ComponentStreamValues, NumberReadersAcceptOtherNumberTypes)
{
    readAll(written([](ValueWriter &w) {
        w.writeInteger(3);
        w.writeFloat(1.5);
        w.writeCurrency(25000);
    }),
            [](ValueReader &r) {
                EXPECT_EQ(r.readFloat(), 3.0);
                // The float 1.5 read as currency gives 1.5 * 10000 = 15000; the currency 25000
                // read as a float gives 25000 / 10000 = 2.5.
                EXPECT_EQ(r.readCurrency(), 15000);
                EXPECT_EQ(r.readFloat(), 2.5);
            });
}

// ----------------------------------------------------------- bad input

TEST(ComponentStreamValues, WrongTypeIsInvalidPropertyValue)
{
    // A string where an integer is expected must fail with this exact message text.
    const QByteArray b = written([](ValueWriter &w) { w.writeString(QStringLiteral("x")); });
    try {
        readAll(b, [](ValueReader &r) { r.readInteger(); });
        FAIL();
    } catch (const StreamReadError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Invalid property value"));
    }
    EXPECT_THROW(readAll(qb({0x16}), [](ValueReader &r) { r.readValue(); }), StreamReadError); // type 22
    EXPECT_THROW(readAll(qb({0xFF}), [](ValueReader &r) { r.readValue(); }), StreamReadError);
}

TEST(ComponentStreamValues, EveryCutShortValueIsAReadError)
{
    const QByteArray b = written([](ValueWriter &w) {
        w.writeListBegin();
        w.writeInteger(70000);
        w.writeInteger(5000000000);
        w.writeFloat(2.0);
        w.writeSingle(1.0f);
        w.writeDouble(1.0);
        w.writeCurrency(1);
        w.writeDate(1);
        w.writeString(QStringLiteral("abc"));
        w.writeString(QString(300, QLatin1Char('q')));
        w.writeWideString(QStringLiteral("wide"));
        w.writeUTF8String(QStringLiteral("utf"));
        w.writeIdent(QStringLiteral("ident"));
        w.writeSet({QStringLiteral("s1")});
        w.writeBinary(QByteArray(10, 'b'));
        w.writeListEnd();
    });
    // The whole reads.
    EXPECT_EQ(readAll(b, [](ValueReader &r) { r.readValue(); }), 0);
    // Each proper prefix, from the empty one up to one byte short, must throw; the cuts fall
    // inside type bytes, length fields, payloads and the missing list end.
    for (int n = 0; n < b.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_THROW(readAll(b.left(n), [](ValueReader &r) { r.readValue(); }), StreamReadError);
    }
}

TEST(ComponentStreamValues, HugeDeclaredLengthsFailBeforeAllocating)
{
    // Each declared length is larger than the bytes that follow it, so the read has to fail
    // however large the claimed size is.
    const Bytes cases[] = {
        {0x0C, 0xFF, 0xFF, 0xFF, 0x7F, 'a'},       // LString of 2 GB
        {0x0C, 0xFF, 0xFF, 0xFF, 0xFF, 'a'},       // LString of 4 GB
        {0x12, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 0},    // WString of 4 G units
        {0x14, 0x00, 0x00, 0x00, 0x80},            // UTF8String
        {0x0A, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3},   // Binary
        {0x06, 0xFF, 'a'},                         // String of 255
    };
    for (const Bytes &b : cases)
        EXPECT_THROW(readAll(qb(b), [](ValueReader &r) { r.readValue(); }), StreamReadError);
}

// A device that cannot tell its size: lengths cannot be checked up front.
class TrickleDevice : public QIODevice {
public:
    // Opens itself read-only, so it can be handed straight to a reader.
    explicit TrickleDevice(QByteArray data) : m_data(std::move(data)) { open(QIODevice::ReadOnly); }
    // Marked sequential, so a reader cannot learn the remaining byte count from size and position.
    bool isSequential() const override { return true; }

protected:
    // Hands out up to max of the remaining bytes and returns 0 once they are gone.
    qint64 readData(char *out, qint64 max) override
    {
        const qint64 n = std::min<qint64>(max, m_data.size() - m_pos);
        std::memcpy(out, m_data.constData() + m_pos, static_cast<size_t>(n));
        m_pos += n;
        return n;
    }
    // Writes are refused with -1; the device only serves reads.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_pos = 0;
};

TEST(ComponentStreamValues, SequentialDeviceWithHugeLengthFailsCleanly)
{
    TrickleDevice dev(qb({0x0A, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3}));
    ValueReader r(dev);
    // The claimed length of 4 GB with three bytes behind it must end in a StreamReadError on this
    // device as well.
    EXPECT_THROW(r.readValue(), StreamReadError);
    // A real 3,000,000-byte binary still reads through the same device, so the guard against huge
    // lengths is not a fixed size cap.
    TrickleDevice ok(written([](ValueWriter &w) { w.writeBinary(QByteArray(3000000, 'x')); }));
    ValueReader r2(ok);
    EXPECT_EQ(r2.readBinary().size(), 3000000);
}

TEST(ComponentStreamValues, DeepNestingIsARecoverableError)
{
    // 100000 nested list openings must give a StreamReadError instead of recursing without bound.
    QByteArray deep(100000, '\x01'); // lists within lists
    EXPECT_THROW(readAll(deep, [](ValueReader &r) { r.readValue(); }), StreamReadError);
    // Within the limit it reads.
    QByteArray fine(ValueReader::kMaxDepth, '\x01');
    fine.append(QByteArray(ValueReader::kMaxDepth, '\x00'));
    EXPECT_EQ(readAll(fine, [](ValueReader &r) { r.readValue(); }), 0);
    // Nested collections too.
    QByteArray coll;
    for (int i = 0; i < 1000; ++i)
        coll.append("\x0E\x01\x01X", 4);
    EXPECT_THROW(readAll(coll, [](ValueReader &r) { r.readValue(); }), StreamReadError);
}

TEST(ComponentStreamValues, WriterReportsOverlongNamesAndFullDevices)
{
    // An identifier of 256 characters cannot fit a one-byte length and is refused rather than cut
    // short.
    EXPECT_THROW(written([](ValueWriter &w) { w.writeIdent(QString(256, QLatin1Char('n'))); }), StreamWriteError);
    QByteArray closedTarget;
    // A QBuffer that was never opened, so every write to it fails.
    QBuffer closed(&closedTarget); // not open: every write fails
    ValueWriter w(closed);
    EXPECT_THROW(w.writeInteger(1), StreamWriteError);
}

namespace {

// Writes one StreamComponentData through writeComponentData and returns the bytes; a write error
// propagates to the caller.
QByteArray dataBytes(const StreamComponentData &d)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    writeComponentData(out, d);
    return out.data();
}

// Reads one StreamComponentData back from the given bytes, starting at position 0.
StreamComponentData dataFrom(const QByteArray &bytes)
{
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    return readComponentData(in);
}

} // namespace

TEST(ComponentStreamValues, NamesTheFormatCannotHoldAreWriteErrors)
{
    // A class name's length byte of F0..FF reads as a filer-flags prefix, and
    // an empty property name as the end of the list: refused when writing.
    StreamComponentData d;
    // 239 is the longest class name that still round-trips, since its length byte 0xEF stays below
    // F0.
    d.className = QString(239, QLatin1Char('C'));
    EXPECT_EQ(dataFrom(dataBytes(d)).className, d.className);
    // Lengths 240 to 255 would put a length byte of F0 to FF in front of the class name, so each
    // is refused.
    for (int n : {240, 250, 255}) {
        d.className = QString(n, QLatin1Char('C'));
        EXPECT_THROW(dataBytes(d), StreamWriteError) << n;
    }
    d.className = QString();
    EXPECT_THROW(dataBytes(d), StreamWriteError);
    d.className = QStringLiteral("TThing");
    StreamValue v;
    v.type = ValueType::Int8;
    // A property with an empty name would read back as the end of the property list, so the writer
    // refuses it.
    d.properties.push_back({QString(), v});
    EXPECT_THROW(dataBytes(d), StreamWriteError);
}

TEST(ComponentStreamValues, NamesStartingWithTheByteOrderMarkReadBack)
{
    // U+FEFF alone, or first, is written behind the UTF-8 mark, so that
    // reading strips only the mark.
    const QString bom(QChar(0xFEFF));
    StreamComponentData d;
    d.className = QStringLiteral("TThing");
    d.name = bom;
    StreamValue v;
    v.type = ValueType::Set;
    // Set elements with a leading mark are included as well as property and component names, mixed
    // with plain ones.
    v.set = {bom, bom + QStringLiteral("x"), QStringLiteral("y")};
    d.properties.push_back({bom, v});
    d.properties.push_back({bom + QStringLiteral("Name"), v});
    const StreamComponentData back = dataFrom(dataBytes(d));
    EXPECT_EQ(back.name, bom);
    ASSERT_EQ(back.properties.size(), 2u);
    EXPECT_EQ(back.properties[0].name, bom);
    EXPECT_EQ(back.properties[1].name, bom + QStringLiteral("Name"));
    EXPECT_EQ(back.properties[0].value.set, v.set);
    // Writing the read-back data again must give identical bytes, so the mark handling is stable
    // across repeated round trips.
    EXPECT_EQ(dataBytes(back), dataBytes(d));
}

namespace {

// Every value kind, names beyond ASCII and CP949 text included.
QByteArray everyValue(ValueWriter::Mode mode)
{
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    {
        ValueWriter w(buf, mode);
        // Starts with the signature because readOutcome reads it before the value.
        w.writeSignature();
        w.writeListBegin();
        w.writeInteger(-5);
        w.writeInteger(70000);
        w.writeInteger(5000000000);
        w.writeFloat(2.5);
        w.writeSingle(1.5f);
        w.writeDouble(-1.0);
        w.writeCurrency(12345);
        w.writeDate(3);
        w.writeString(QStringLiteral("abc"));
        w.writeString(QStringLiteral("상자 1-1 text"));
        w.writeString(QString(300, QLatin1Char('q')));
        w.writeWideString(QStringLiteral("wide 한"));
        w.writeUTF8String(QStringLiteral("utf 글"));
        w.writeIdent(QStringLiteral("clRed"));
        w.writeIdent(QStringLiteral("이름"));
        w.writeBoolean(true);
        w.writeNil();
        w.writeSet({QStringLiteral("fsBold"), QStringLiteral("요소")});
        w.writeBinary(QByteArray(10, 'b'));
        // Inside the collection, the integer 1 is the item index, the inner list holds the item's
        // properties, and the three list ends close the item, the collection and the outer list.
        w.writeCollectionBegin();
        w.writeInteger(1);
        w.writeListBegin();
        w.writePropertyName(QStringLiteral("Item.Name"));
        w.writeString(QStringLiteral("값"));
        w.writeListEnd();
        w.writeListEnd();
        w.writeListEnd();
        w.flush();
    }
    return out;
}

// Everything one read attempt leaves behind, so that the two access modes can be compared field by
// field.
struct ReadOutcome {
    bool failed = false;
    QString error;
    QByteArray value; // the value written back
    qint64 pos = 0;   // where the buffer stands afterwards
};

ReadOutcome readOutcome(const QByteArray &bytes, ValueReader::Access access)
{
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    ReadOutcome o;
    {
        ValueReader r(buf, access);
        try {
            r.readSignature();
            const StreamValue v = r.readValue();
            // The value is written back to bytes so that the outcomes are compared by their bytes.
            o.value = written([&](ValueWriter &w) { w.writeValue(v); });
        } catch (const StreamReadError &e) {
            o.failed = true;
            o.error = e.message();
        }
    }
    o.pos = buf.pos();
    return o;
}

} // namespace

TEST(ComponentStreamValues, BufferedWriterWritesTheSameBytes)
{
    const QByteArray direct = everyValue(ValueWriter::Mode::Direct);
    EXPECT_EQ(hex(everyValue(ValueWriter::Mode::Buffered)), hex(direct));

    // Gathered bytes reach the device when the writer ends, also without flush().
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    {
        ValueWriter w(buf, ValueWriter::Mode::Buffered);
        w.writeInteger(1);
        // In Buffered mode nothing has reached the device while the writer lives and has not
        // flushed.
        EXPECT_TRUE(out.isEmpty());
    }
    // After the writer's scope ends, the gathered bytes are on the device, although flush was
    // never called.
    EXPECT_EQ(hex(out), hex(qb({0x02, 0x01})));

    // More than one large write.
    const QString big(200000, QLatin1Char('x'));
    const QByteArray bigDirect = written([&](ValueWriter &w) { w.writeString(big); });
    QByteArray bigOut;
    QBuffer bigBuf(&bigOut);
    bigBuf.open(QIODevice::WriteOnly);
    ValueWriter bw(bigBuf, ValueWriter::Mode::Buffered);
    bw.writeString(big);
    bw.flush();
    EXPECT_EQ(bigOut, bigDirect);

    QByteArray closedTarget;
    QBuffer closed(&closedTarget);
    ValueWriter cw(closed, ValueWriter::Mode::Buffered);
    // In Buffered mode the write to an unopened device is not reported here; the failure shows up
    // at flush.
    cw.writeInteger(1);
    EXPECT_THROW(cw.flush(), StreamWriteError);
}

// A buffer read directly gives what the device gives, value, error and
// position, for the whole stream and every part of it.
TEST(ComponentStreamValues, BufferReadDirectlyReadsAsTheDevice)
{
    const QByteArray whole = everyValue(ValueWriter::Mode::Direct);
    std::vector<QByteArray> inputs;
    // Every prefix of the stream, from empty to whole, so that failures at each possible cut are
    // compared.
    for (int n = 0; n <= whole.size(); ++n)
        inputs.push_back(whole.left(n));
    QByteArray damaged = whole;
    // Byte 10 is replaced with 0x7F, which the comment marks as no value type, so both modes must
    // fail the same way.
    damaged[10] = char(0x7F); // not a value type
    inputs.push_back(damaged);
    // The signature, then a one-byte length of 255 with only two bytes behind it.
    inputs.push_back(QByteArray("TPF0\x07\xFF" "ab", 8)); // a name longer than what is left
    inputs.push_back(QByteArray("TP", 2));
    for (const QByteArray &in : inputs) {
        SCOPED_TRACE(in.size());
        const ReadOutcome device = readOutcome(in, ValueReader::Access::Device);
        const ReadOutcome direct = readOutcome(in, ValueReader::Access::Direct);
        EXPECT_EQ(direct.failed, device.failed);
        EXPECT_EQ(direct.error, device.error);
        EXPECT_EQ(hex(direct.value), hex(device.value));
        // The positions must match too, so both modes leave a failed read at the same place in the
        // buffer.
        EXPECT_EQ(direct.pos, device.pos);
    }
    // Makes sure the undamaged stream really reads, so the comparisons above are not only between
    // two failures.
    EXPECT_FALSE(readOutcome(whole, ValueReader::Access::Direct).failed);

    // A reader started part way into a buffer leaves it where it stopped,
    // also at sync() while it lives.
    QByteArray two = written([](ValueWriter &w) {
        w.writeInteger(1);
        w.writeString(QStringLiteral("둘"));
    });
    QBuffer buf;
    buf.setData(two);
    buf.open(QIODevice::ReadOnly);
    // Skips the two bytes of the integer 1, so the reader starts at the string.
    buf.seek(2);
    ValueReader r(buf, ValueReader::Access::Direct);
    EXPECT_EQ(r.readString(), QStringLiteral("둘"));
    // sync, while the reader still lives, brings the buffer's position to where the reader
    // stopped, here at the end of the string.
    r.sync();
    EXPECT_EQ(buf.pos(), two.size());
}
