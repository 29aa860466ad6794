// The scan helper's answer: written by our writer, read back by the bounded
// reader in pieces of any size; every broken rule ends the reading.
#include "platform/ScanTransfer.h"

#include <QtEndian>
#include <gtest/gtest.h>

using namespace plat;

namespace {

// The message every case below expects for an answer that breaks a framing or content rule;
// error() is compared to it exactly.
const QString kBroken = QStringLiteral("스캐너 도우미 프로그램의 응답이 올바르지 않습니다.");
// A separate message, expected only from a size record whose width is zero, over 30000, or whose
// area is too large. This lets the caller tell an oversized picture apart from a malformed answer.
const QString kTooLarge = QStringLiteral("스캔한 그림이 너무 큽니다.");

// Each answer must open with this 'V' record; the "another greeting" case shows that any other
// payload is refused.
QByteArray greeting()
{
    return scanRecord('V', kScanGreeting);
}

// The 'H' payload is eight bytes: width, then height, each little-endian. For example, (5, 3)
// gives 05 00 00 00 03 00 00 00.
QByteArray sizeRecord(quint32 w, quint32 h)
{
    char b[8];
    qToLittleEndian<quint32>(w, b);
    qToLittleEndian<quint32>(h, b + 4);
    return scanRecord('H', QByteArray(b, 8));
}

// A one-byte payload; the "progress over 100" case shows that 101 is refused even though it still
// fits in a positive char.
QByteArray progress(int percent)
{
    return scanRecord('P', QByteArray(1, char(percent)));
}

// Each pixel depends on its position, so a misplaced row or column breaks the image equality. For
// example, x=4, y=2 gives qRgb(200, 200, 95).
QImage colours()
{
    QImage img(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            img.setPixel(x, y, qRgb(50 * x, 100 * y, 255 - 40 * x));
    return img;
}

// A named answer; for the counts, a record allowed `allowed` times.
struct ReplyCase {
    const char *name;
    ScanReply::Step step;
    QByteArray bytes;
    QString error;
    // Read only by the counts test; the broken-rule cases leave it at zero.
    int allowed = 0;
};

// Fed whole, and one byte at a time.
void feedBothWays(ScanReply::Step step, const QByteArray &bytes, const std::function<void(const ScanReply &)> &check)
{
    // Both feeds must reach the same state, so the reader has to keep its place across any split,
    // even inside a record's five head bytes.
    ScanReply whole(step);
    whole.feed(bytes);
    check(whole);
    ScanReply bytewise(step);
    for (char c : bytes)
        bytewise.feed(&c, 1);
    check(bytewise);
}

} // namespace

TEST(ScanTransferTest, AnswersOfEachStepComeBackWhole)
{
    // The percent kept is the last progress value seen, 50. The picture is rebuilt from the
    // records written for colours(), and 'E' completes it.
    feedBothWays(ScanReply::Step::Scan,
                 greeting() + progress(0) + progress(50) + scanPictureRecords(colours()) + scanRecord('E'),
                 [](const ScanReply &r) {
                     ASSERT_TRUE(r.complete()) << r.error().toStdString();
                     EXPECT_EQ(r.percent, 50);
                     EXPECT_EQ(r.image, colours());
                 });
    // Each 'S' payload is the device, a NUL, then the product name. The second source checks that
    // the product name is decoded as UTF-8.
    feedBothWays(ScanReply::Step::List,
                 greeting() + scanRecord('S', QByteArray("test:0") + '\0' + "Noname frontend-tester (test:0)") +
                     scanRecord('S', QByteArray("net:host:dev") + '\0' + QStringLiteral("스캐너").toUtf8()) + scanRecord('E'),
                 [](const ScanReply &r) {
                     ASSERT_TRUE(r.complete()) << r.error().toStdString();
                     ASSERT_EQ(r.sources.size(), 2);
                     EXPECT_EQ(r.sources[0].device, QStringLiteral("test:0"));
                     EXPECT_EQ(r.sources[0].productName, QStringLiteral("Noname frontend-tester (test:0)"));
                     EXPECT_EQ(r.sources[1].productName, QStringLiteral("스캐너"));
                 });
    // Modes and resolutions are kept in the order they arrive.
    feedBothWays(ScanReply::Step::Open,
                 greeting() + scanRecord('M', "Gray") + scanRecord('M', "Color") + scanIntRecord('R', 75) +
                     scanIntRecord('R', 300) + scanRecord('E'),
                 [](const ScanReply &r) {
                     ASSERT_TRUE(r.complete()) << r.error().toStdString();
                     EXPECT_EQ(r.modes, QStringList({QStringLiteral("Gray"), QStringLiteral("Color")}));
                     EXPECT_EQ(r.resolutions, QList<int>({75, 300}));
                 });
    // Part of an answer is neither whole nor broken.
    ScanReply part(ScanReply::Step::Scan);
    // feed() returns true while no rule is broken. left(9) keeps the five head bytes and 4 of the
    // 15 row bytes (5 pixels at 3 bytes each), so the record is cut mid-payload.
    EXPECT_TRUE(part.feed(greeting() + sizeRecord(5, 3) + scanRecord('L', QByteArray(15, 'x')).left(9)));
    // With neither an end record nor a fault, the reply keeps waiting for more bytes.
    EXPECT_FALSE(part.finished());
}

TEST(ScanTransferTest, EveryBrokenRuleEndsTheReading)
{
    // A valid row for a width of 5: 15 bytes, 3 per pixel. The cases below send it when it is not
    // allowed.
    const QByteArray row5 = scanRecord('L', QByteArray(15, '\x7f'));
    const ReplyCase cases[] = {
        {"no greeting", ScanReply::Step::List, scanRecord('E'), kBroken},
        {"another greeting", ScanReply::Step::List, scanRecord('V', "ScanHelper 2") + scanRecord('E'), kBroken},
        {"unknown record", ScanReply::Step::List, greeting() + scanRecord('Z') + scanRecord('E'), kBroken},
        {"source in a scan", ScanReply::Step::Scan, greeting() + scanRecord('S', QByteArray("a\0b", 3)), kBroken},
        {"mode in a list", ScanReply::Step::List, greeting() + scanRecord('M', "Gray"), kBroken},
        {"picture in an open", ScanReply::Step::Open, greeting() + sizeRecord(1, 1), kBroken},
        {"source without product", ScanReply::Step::List, greeting() + scanRecord('S', QByteArray("a\0", 2)), kBroken},
        {"source without device", ScanReply::Step::List, greeting() + scanRecord('S', QByteArray("\0b", 2)), kBroken},
        {"source of three parts", ScanReply::Step::List, greeting() + scanRecord('S', QByteArray("a\0b\0c", 5)), kBroken},
        {"empty mode", ScanReply::Step::Open, greeting() + scanRecord('M'), kBroken},
        {"resolution 0", ScanReply::Step::Open, greeting() + scanIntRecord('R', 0), kBroken},
        {"resolution of two bytes", ScanReply::Step::Open, greeting() + scanRecord('R', "\x01\x01"), kBroken},
        {"progress over 100", ScanReply::Step::Scan, greeting() + progress(101), kBroken},
        {"row before size", ScanReply::Step::Scan, greeting() + row5, kBroken},
        {"second size", ScanReply::Step::Scan, greeting() + sizeRecord(5, 1) + sizeRecord(5, 1), kBroken},
        {"no width", ScanReply::Step::Scan, greeting() + sizeRecord(0, 1), kTooLarge},
        {"too wide", ScanReply::Step::Scan, greeting() + sizeRecord(30001, 1), kTooLarge},
        {"too many pixels", ScanReply::Step::Scan, greeting() + sizeRecord(30000, 30000), kTooLarge},
        {"short row", ScanReply::Step::Scan, greeting() + sizeRecord(5, 1) + scanRecord('L', QByteArray(14, 'x')),
         kBroken},
        {"long row", ScanReply::Step::Scan, greeting() + sizeRecord(5, 1) + scanRecord('L', QByteArray(16, 'x')),
         kBroken},
        {"more rows than the size", ScanReply::Step::Scan, greeting() + sizeRecord(5, 1) + row5 + row5, kBroken},
        {"end before the last row", ScanReply::Step::Scan, greeting() + sizeRecord(5, 2) + row5 + scanRecord('E'),
         kBroken},
        {"end without a picture", ScanReply::Step::Scan, greeting() + progress(100) + scanRecord('E'), kBroken},
        {"end with a payload", ScanReply::Step::List, greeting() + scanRecord('E', "x"), kBroken},
        {"bytes after the end", ScanReply::Step::List, greeting() + scanRecord('E') + "x", kBroken},
        {"bytes after a failure", ScanReply::Step::List, greeting() + scanRecord('X', "no") + "x", kBroken},
        {"the helper's own failure", ScanReply::Step::Scan, greeting() + progress(10) + scanRecord('X', "용지 걸림"),
         QStringLiteral("용지 걸림")},
        {"a failure without reason", ScanReply::Step::Scan, greeting() + scanRecord('X'), kBroken},
    };
    // Whichever way the bytes are fed, each case must fail with exactly its message and keep no
    // image, not even one that was partly built.
    for (const ReplyCase &c : cases) {
        SCOPED_TRACE(c.name);
        feedBothWays(c.step, c.bytes, [&](const ScanReply &r) {
            EXPECT_TRUE(r.failed());
            EXPECT_FALSE(r.complete());
            EXPECT_EQ(r.error(), c.error);
            EXPECT_TRUE(r.image.isNull());
        });
    }
}

TEST(ScanTransferTest, CountsAndLengthsAreBoundedBeforeAnythingIsKept)
{
    // A length beyond the record's limit is refused from its five head bytes.
    for (char tag : {'V', 'S', 'M', 'R', 'P', 'H', 'L', 'E', 'X'}) {
        SCOPED_TRACE(tag);
        ScanReply r(ScanReply::Step::Scan);
        r.feed(greeting());
        char head[5] = {tag, '\xff', '\xff', '\xff', '\x7f'};
        EXPECT_FALSE(r.feed(head, 5));
        EXPECT_TRUE(r.failed());
    }
    // A list accepts 256 sources, an open 64 modes or 256 resolutions; one more record of that
    // kind fails.
    const ReplyCase cases[] = {
        {"sources", ScanReply::Step::List, scanRecord('S', QByteArray("d\0p", 3)), kBroken, 256},
        {"modes", ScanReply::Step::Open, scanRecord('M', "Gray"), kBroken, 64},
        {"resolutions", ScanReply::Step::Open, scanIntRecord('R', 100), kBroken, 256},
    };
    for (const ReplyCase &c : cases) {
        SCOPED_TRACE(c.name);
        ScanReply r(c.step);
        // After exactly `allowed` records, nothing has failed and the reply still waits; the next
        // record is what breaks the rule.
        r.feed(greeting() + c.bytes.repeated(c.allowed));
        EXPECT_FALSE(r.finished());
        r.feed(c.bytes);
        EXPECT_TRUE(r.failed());
        EXPECT_EQ(r.error(), c.error);
    }
}

// A source's names are cut to their limit on a character boundary, so that a
// long one leaves the list readable.
TEST(ScanTransferTest, LongSourceNamesAreCutOnACharacter)
{
    const QByteArray hangul = QStringLiteral("가").toUtf8();      // 3 bytes
    const QByteArray emoji = QString::fromUcs4(U"\U0001F5A8").toUtf8(); // 4 bytes
    struct Case {
        const char *name;
        QByteArray device, product;
        // The UTF-8 sizes expected after the cut, against a limit of 2000 bytes per name.
        qsizetype deviceBytes, productBytes; // after the cut
    };
    // Worked cuts: 900 Hangul characters take 2700 bytes, and 667 of them would need 2001, so 666
    // remain, which is 1998 bytes. For the emoji, 500 of them fill 2000 bytes exactly, while the
    // leading "x" leaves room for only 499, giving 1 + 1996 = 1997. At exactly 2000 bytes, 666 × 3
    // + 2, the names are kept whole.
    const Case cases[] = {
        {"short", "test:0", "Noname frontend-tester (test:0)", 6, 31},
        {"long ASCII device", QByteArray(2500, 'd'), "p", 2000, 1},
        {"long Hangul device and product", hangul.repeated(900), hangul.repeated(700), 1998, 1998},
        {"four-byte characters", emoji.repeated(600), "x" + emoji.repeated(600), 2000, 1997},
        {"exactly the limit", QByteArray(2000, 'd'), hangul.repeated(666) + "ab", 2000, 2000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScanReply reply(ScanReply::Step::List);
        reply.feed(greeting() + scanSourceRecord(c.device, c.product) + scanRecord('E'));
        ASSERT_TRUE(reply.complete()) << reply.error().toStdString();
        ASSERT_EQ(reply.sources.size(), 1);
        // Re-encoding the kept names and checking them as prefixes shows that the cut keeps the
        // start and ends on a whole character.
        const QByteArray device = reply.sources[0].device.toUtf8(), product = reply.sources[0].productName.toUtf8();
        EXPECT_EQ(device.size(), c.deviceBytes);
        EXPECT_EQ(product.size(), c.productBytes);
        EXPECT_TRUE(c.device.startsWith(device));
        EXPECT_TRUE(c.product.startsWith(product));
    }
}
