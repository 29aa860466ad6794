// The old barcode object paints its bars: the strip at the object's angle,
// stretched onto the object, read back by zxing-cpp.
#include "common/BarcodeScan.h"

#include "legacy/BarCode.h"
#include "legacy/BarCodeSymbols.h"

#include <gtest/gtest.h>

namespace {

// One symbol to paint: its type, the text given to the object, the angle, and what the reader must
// return. The reader's text can differ from the given text: upper case for Code 39, an added check
// digit for EAN and UPC.
struct Case {
    TBarCodeType type;
    const char *text;
    TRotate angle;
    QString expected;
};

TEST(OldBarCodePaint, SymbolsAtEveryAngleReadBack)
{
    const Case rows[] = {
        {Code39, "abc12", r0, QStringLiteral("ABC12")},
        {Code39, "AB", r90, QStringLiteral("AB")},
        {Interleaved2Of5, "12345678", r180, QStringLiteral("12345678")}, // zxing reads ITF of 6 digits and more
        {Code128, "A1234B", r270, QStringLiteral("A1234B")},
        {CodaBar, "1234", r0, QStringLiteral("1234")},
        {EAN13, "123456789012", r0, QStringLiteral("1234567890128")},
        {EAN8, "1234567", r180, QStringLiteral("12345670")},
        {UPCA, "01234567890", r0, QStringLiteral("012345678905")},
        {UPCE, "123456", r90, QStringLiteral("01234565")},
    };
    // Each case paints a fresh 900 by 150 object at scale 1.0 and scans the image. The text and
    // angle go into the failure messages.
    for (const Case &c : rows) {
        TBarCode b;
        b.SetBounds(0, 0, 900, 150);
        b.SetAngle(c.angle);
        b.BarCodeType = c.type;
        b.Text = QString::fromLatin1(c.text);
        const QImage img = b.RenderSymbol(1.0);
        const scantest::Scan s = scantest::scan(img);
        EXPECT_TRUE(s.ok) << c.text << " at " << int(c.angle);
        EXPECT_EQ(s.text, c.expected) << c.text << " at " << int(c.angle);
    }
}

TEST(OldBarCodePaint, PaintChangesTextXDimensionAndPostnetSize)
{
    // With an odd digit count, RenderSymbol puts a leading zero into the Interleaved 2 of 5 Text
    // itself.
    TBarCode i25;
    i25.SetBounds(0, 0, 300, 80);
    i25.BarCodeType = Interleaved2Of5;
    i25.Text = QStringLiteral("12345");
    i25.RenderSymbol(1.0);
    EXPECT_EQ(i25.Text, QStringLiteral("012345"));

    TBarCode c39;
    c39.SetBounds(0, 0, 300, 80);
    c39.Text = QStringLiteral("AB");
    // Painting a Code 39 symbol stores the fitted module back into XDimension: 5 pixels, given in
    // mils.
    c39.RenderSymbol(1.0);
    EXPECT_NEAR(c39.XDimension, oldbar::PixelsToMils(5), 1e-9);

    TBarCode post;
    post.SetBounds(10, 10, 100, 100);
    post.BarCodeType = PostnetZip;
    post.Text = QStringLiteral("12345");
    post.RenderSymbol(1.0);
    // Postnet ignores the 100 by 100 size it was given: it keeps left and top and resizes itself
    // to 152 by 20. Turned by r90, its width becomes that 20.
    EXPECT_EQ(post.BoundsRect(), QRect(10, 10, 152, 20));
    post.SetAngle(r90);
    post.RenderSymbol(1.0);
    EXPECT_EQ(post.Width(), 20);
}

TEST(OldBarCodePaint, EmptyTextDrawsNothing)
{
    TBarCode b;
    b.SetBounds(0, 0, 200, 60);
    const QImage img = b.RenderSymbol(1.0);
    // With the text left empty, every pixel of the painted image stays white.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_EQ(img.pixel(x, y), qRgb(255, 255, 255));
}

} // namespace

namespace {

// Counts the pixels darker than mid grey in r. QRect's right and bottom are inclusive, so the <=
// loops cover exactly its width times height.
int darkIn(const QImage &img, const QRect &r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(img.pixel(x, y)) < 128;
    return n;
}

TEST(OldBarCodePaint, HumanReadableTextSitsInAClearedBand)
{
    TBarCode b;
    b.SetBounds(0, 0, 600, 120);
    b.Text = QStringLiteral("AB12");
    b.Font().SetName(QStringLiteral("DejaVu Sans"));
    b.Font().SetSize(12);
    const QImage none = b.RenderSymbol(1.0);
    // No band: the bars reach the bottom row.
    EXPECT_GT(darkIn(none, QRect(0, 119, 600, 1)), 0);

    b.HumanReadable = poCenter;
    const QImage centred = b.RenderSymbol(1.0);
    const scantest::Scan s = scantest::scan(centred);
    EXPECT_TRUE(s.ok);
    EXPECT_EQ(s.text, QStringLiteral("AB12"));
    // The band's ends are cleared, the text stands in its middle.
    EXPECT_EQ(darkIn(centred, QRect(40, 112, 150, 8)), 0);
    EXPECT_EQ(darkIn(centred, QRect(410, 112, 150, 8)), 0);
    EXPECT_GT(darkIn(centred, QRect(250, 100, 100, 20)), 0);

    // At r180 the band is at the top.
    TBarCode t;
    t.SetBounds(0, 0, 600, 120);
    t.SetAngle(r180);
    // Bounds are set again after SetAngle, so the image is 600 by 120 whatever the angle did to
    // them.
    t.SetBounds(0, 0, 600, 120);
    t.Text = QStringLiteral("AB12");
    t.HumanReadable = poLeft;
    const QImage turned = t.RenderSymbol(1.0);
    // At r180 the top rows 0 to 4, right of centre, hold nothing, and the bars reach the bottom
    // row.
    EXPECT_EQ(darkIn(turned, QRect(300, 0, 200, 5)), 0);
    EXPECT_GT(darkIn(turned, QRect(0, 119, 600, 1)), 0);
    EXPECT_TRUE(scantest::scan(turned).ok);
}

} // namespace

namespace {

TEST(OldBarCodePaint, EanDigitsStandInTheBandTheBarsLeaveFree)
{
    const struct {
        TBarCodeType type;
        const char *text;
        QString read;
    } rows[] = {
        {EAN13, "123456789012", QStringLiteral("1234567890128")},
        {UPCA, "01234567890", QStringLiteral("012345678905")},
        {UPCE, "123456", QStringLiteral("01234565")},
        {EAN8, "1234567", QStringLiteral("12345670")},
    };
    for (const auto &r : rows) {
        TBarCode b;
        b.SetBounds(0, 0, 600, 150);
        b.BarCodeType = r.type;
        b.Text = QString::fromLatin1(r.text);
        b.Font().SetName(QStringLiteral("DejaVu Sans"));
        b.Font().SetSize(12);
        const QImage none = b.RenderSymbol(1.0);
        // Text is set again because RenderSymbol can rewrite it, as the Interleaved 2 of 5 test
        // shows.
        b.Text = QString::fromLatin1(r.text);
        b.HumanReadable = poCenter;
        const QImage centred = b.RenderSymbol(1.0);
        // Between the start and the centre guard, at the bottom: empty
        // without text, digits with it.
        const QRect band(200, 142, 60, 6);
        // The band is x 200 to 259, rows 142 to 147. The wider rectangle in the next check, rows
        // 135 to 149, must hold some digit pixels.
        EXPECT_EQ(darkIn(none, band), 0) << r.text;
        EXPECT_GT(darkIn(centred, QRect(120, 135, 360, 15)), 0) << r.text;
        const scantest::Scan s = scantest::scan(centred);
        EXPECT_TRUE(s.ok) << r.text;
        EXPECT_EQ(s.text, r.read) << r.text;
        b.HumanReadable = poUpCenter;
        // poUpCenter must give the same image as poCenter, pixel for pixel, for all four types.
        EXPECT_EQ(b.RenderSymbol(1.0), centred) << r.text; // the same points
    }
}

} // namespace
