/*
 * Checks that a picture recorded through MetafileCanvas, or built from SVG, replays through
 * Canvas::StretchDraw scaled from its nominal size into any target rectangle, map mode and
 * resolution, and that it keeps the target's clip. twoHalves builds a fixed two-colour picture,
 * and replay paints a picture onto a blank image whose untouched pixels read back as white.
 * Further tests cover copies, clearing, byte and stream round trips, and damaged bytes, which are
 * refused with the object left as it was.
 */
#include "common/CanvasTestUtil.h"
#include "platform/Metafile.h"

#include <QBuffer>
#include <QPainter>
#include <gtest/gtest.h>

using namespace plat;
using namespace canvastest;

namespace {
// 100 x 50: red left half, blue right half, black frame.
Metafile twoHalves()
{
    Metafile mf;
    mf.SetWidth(100);
    mf.SetHeight(50);
    MetafileCanvas c(mf);
    c.Brush().SetColor(clRed);
    // Left half x 0..49 red, right half x 50..99 blue, both the full 50 pixel height.
    c.FillRect(QRect(0, 0, 50, 50));
    c.Brush().SetColor(clBlue);
    c.FillRect(QRect(50, 0, 50, 50));
    return mf;
}

// Pixels outside target stay white, which the tests use to check that nothing spills past the
// rectangle.
QImage replay(const Metafile &mf, const QRect &target, QSize size = QSize(300, 200), int dpi = 96)
{
    QImage img = blank(size.width(), size.height(), dpi);
    Canvas c(&img);
    c.StretchDraw(target, mf);
    c.end();
    return img;
}
} // namespace

TEST(Metafile, RecordedPictureStretchesFromItsNominalSize)
{
    const Metafile mf = twoHalves();
    ASSERT_FALSE(mf.Empty());
    EXPECT_EQ(mf.Width(), 100);
    EXPECT_EQ(mf.Height(), 50);
    EXPECT_EQ(mf.MMWidth(), 2646); // 100 px at 96 per inch in 0.01 mm

    struct Case { QRect target; QPoint red, blue, outside; };
    // Traced: 200 by 100 doubles the picture, so the split at x 50 lands at 100; 50 by 25 at (10,
    // 20) halves it, so the split lands at 10 + 25 = 35 and the picture ends at x 60; 300 by 50
    // triples only x, so the split is at 150 and y 51 is below the picture.
    const Case cases[] = {
        {QRect(0, 0, 200, 100), {99, 50}, {100, 50}, {201, 50}},
        {QRect(10, 20, 50, 25), {34, 32}, {35, 32}, {61, 32}},
        {QRect(0, 0, 300, 50), {149, 10}, {150, 10}, {150, 51}},
    };
    for (const Case &c : cases) {
        const QImage img = replay(mf, c.target);
        EXPECT_EQ(px(img, c.red.x(), c.red.y()), clRed) << c.target.width();
        EXPECT_EQ(px(img, c.blue.x(), c.blue.y()), clBlue) << c.target.width();
        EXPECT_EQ(px(img, c.outside.x(), c.outside.y()), clWhite) << c.target.width();
    }
}

TEST(Metafile, ReplayIntoLoMetricPrinterCanvas)
{
    // One inch by half an inch at 600 pixels per inch, y up as when printing.
    const Metafile mf = twoHalves();
    QImage img = blank(700, 400, 600);
    {
        Canvas c(&img);
        // In this mode a unit is 0.1 mm and y grows upwards, so 253 units is about one inch, about
        // 598 pixels at 600 dpi, and -128 reaches about 302 pixels down the image.
        c.SetMapMode(MM_LOMETRIC);
        c.StretchDraw(QRect(QPoint(0, 0), QPoint(253, -128)), mf);
    }
    // The split at half the width falls near x 299, so x 299 and 301 straddle it; x 610 lies right
    // of the picture and y 310 below it.
    EXPECT_EQ(px(img, 10, 10), clRed);
    EXPECT_EQ(px(img, 299, 290), clRed);
    EXPECT_EQ(px(img, 301, 10), clBlue);
    EXPECT_EQ(px(img, 590, 290), clBlue);
    EXPECT_EQ(px(img, 610, 10), clWhite);
    EXPECT_EQ(px(img, 10, 310), clWhite);
}

TEST(Metafile, TextScalesWithTheTargetAtAnyResolution)
{
    Metafile recorded;
    recorded.SetWidth(100);
    recorded.SetHeight(40);
    {
        MetafileCanvas c(recorded);
        c.Font().SetName(kFont);
        c.Font().SetHeight(-20);
        c.Brush().SetStyle(bsClear);
        c.TextOut(5, 5, "HHHH");
    }
    // 15 pt at 96 dpi is 15 * 96 / 72 = 20 pixels.
    const Metafile svg = Metafile::fromSvg(
        "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='40'>"
        "<text x='5' y='25' font-family='DejaVu Sans' font-size='15pt'>HHHH</text></svg>");
    for (const Metafile *m : {static_cast<const Metafile *>(&recorded), &svg}) {
        const Metafile &mf = *m;
        // One replay is at scale 1 and 96 dpi, the other at scale 4 and 600 dpi, so the text has
        // to follow the target rectangle and not the device resolution.
        const QRect one = inkBox(replay(mf, QRect(0, 0, 100, 40), QSize(120, 60)));
        const QRect four = inkBox(replay(mf, QRect(0, 0, 400, 160), QSize(420, 200), 600));
        ASSERT_FALSE(one.isNull());
        ASSERT_FALSE(four.isNull());
        // Glyph sizes do not scale exactly, so 15 percent is allowed; the left edge, 5 units times
        // 4 = 20 pixels, may be off by 6.
        EXPECT_NEAR(four.height(), 4 * one.height(), 0.15 * 4 * one.height());
        EXPECT_NEAR(four.width(), 4 * one.width(), 0.15 * 4 * one.width());
        EXPECT_NEAR(four.left(), 4 * one.left(), 6);
    }
}

TEST(Metafile, ClipInsideThePictureNeverLiftsTheTargetsClip)
{
    Metafile mf;
    mf.SetWidth(100);
    mf.SetHeight(100);
    {
        MetafileCanvas c(mf);
        // The picture's own clip limits the red fill to x 0..49.
        const TRegion r = TRegion::CreateRectRgn(0, 0, 50, 100);
        c.SelectClipRgn(&r);
        c.Brush().SetColor(clRed);
        c.FillRect(QRect(0, 0, 100, 100));
        c.SelectClipRgn(nullptr);
        c.Brush().SetColor(clBlue);
        c.FillRect(QRect(0, 90, 100, 10));
    }
    QImage img = blank(100, 100);
    {
        QPainter p(&img);
        // The target's clip stops at y 95, so rows 95..99 of the blue strip must stay white.
        p.setClipRect(0, 0, 100, 95);
        Canvas c(p);
        c.StretchDraw(QRect(0, 0, 100, 100), mf);
        c.Brush().SetColor(clLime);
        c.FillRect(QRect(0, 0, 100, 1)); // the canvas goes on with the painter's clip
    }
    EXPECT_EQ(px(img, 10, 50), clRed);
    EXPECT_EQ(px(img, 60, 50), clWhite);
    EXPECT_EQ(px(img, 60, 92), clBlue);
    EXPECT_EQ(px(img, 60, 97), clWhite); // the target's clip holds
    EXPECT_EQ(px(img, 60, 0), clLime);
}

TEST(Metafile, EmptyCopyAndClear)
{
    Metafile empty;
    EXPECT_TRUE(empty.Empty());
    EXPECT_EQ(px(replay(empty, QRect(0, 0, 100, 100)), 50, 50), clWhite);

    Metafile mf = twoHalves();
    const Metafile copy = mf;
    {
        // The re-recorded picture is lime over its whole 10 pixel width, so red in a replay can
        // only come from the old picture.
        mf.SetWidth(10);
        MetafileCanvas c(mf); // re-record the original: the copy keeps its picture
        c.Brush().SetColor(clLime);
        c.FillRect(QRect(0, 0, 10, 50));
    }
    EXPECT_EQ(px(replay(copy, QRect(0, 0, 100, 50)), 10, 10), clRed);
    EXPECT_EQ(px(replay(mf, QRect(0, 0, 100, 50)), 10, 10), clLime);
    mf.Clear();
    EXPECT_TRUE(mf.Empty());
}

TEST(Metafile, NominalSizeFromTheDrawingWhenNoneWasSet)
{
    // No size was set, so once the canvas is gone the size comes from the drawing, here the 40 by
    // 30 rectangle.
    Metafile mf;
    {
        MetafileCanvas c(mf);
        c.Brush().SetColor(clRed);
        c.FillRect(QRect(0, 0, 40, 30));
    }
    EXPECT_EQ(mf.Width(), 40);
    EXPECT_EQ(mf.Height(), 30);
}

TEST(Metafile, BytesRoundTrip)
{
    const Metafile mf = twoHalves();
    const QByteArray bytes = mf.SaveToBytes();
    Metafile back;
    ASSERT_TRUE(back.LoadFromBytes(bytes));
    EXPECT_EQ(back.Width(), 100);
    EXPECT_EQ(back.Height(), 50);
    EXPECT_TRUE(back.Enhanced());
    EXPECT_EQ(replay(back, QRect(0, 0, 200, 100)), replay(mf, QRect(0, 0, 200, 100)));

    // Through a device, and the empty state.
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    // Loading an empty picture into a filled one must leave it empty, not keep the old picture.
    ASSERT_TRUE(Metafile().SaveToStream(buf));
    buf.seek(0);
    Metafile e = twoHalves();
    ASSERT_TRUE(e.LoadFromStream(buf, buf.size()));
    EXPECT_TRUE(e.Empty());
}

TEST(Metafile, DamagedBytesAreRefused)
{
    const QByteArray good = twoHalves().SaveToBytes();
    QByteArray badPicture = good;
    // XOR with 0x5A changes bits of the third byte from the end while the length of the data stays
    // the same.
    badPicture[badPicture.size() - 3] = char(badPicture[badPicture.size() - 3] ^ 0x5A);
    QByteArray hugeLength = good;
    hugeLength[20] = char(0xFF);
    hugeLength[23] = char(0x7F);
    // In order: no bytes, four bytes only, one byte short, the changed byte, the changed bytes at
    // 20 and 23, and other first four bytes.
    const QByteArray cases[] = {
        QByteArray(), QByteArray("VLMF"), good.left(good.size() - 1), badPicture, hugeLength,
        QByteArray("XLMF") + good.mid(4),
    };
    int i = 0;
    for (const QByteArray &bytes : cases) {
        Metafile mf = twoHalves();
        EXPECT_FALSE(mf.LoadFromBytes(bytes)) << "case " << i++;
        // Each failed load must leave the filled 100 by 50 picture untouched.
        EXPECT_EQ(mf.Width(), 100); // left as it was
        EXPECT_FALSE(mf.Empty());
    }
}

TEST(Metafile, BuiltFromSvg)
{
    const QByteArray svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
        "<rect x='0' y='0' width='20' height='20' fill='#ff0000'/>"
        "<rect x='20' y='0' width='20' height='20' fill='#0000ff'/></svg>";
    const Metafile mf = Metafile::fromSvg(svg);
    ASSERT_FALSE(mf.Empty());
    EXPECT_EQ(mf.Width(), 40);
    EXPECT_EQ(mf.Height(), 20);
    // Stretching 40 by 20 to 80 by 40 doubles it: red x 0..39, blue x 40..79, white beyond.
    const QImage img = replay(mf, QRect(0, 0, 80, 40));
    EXPECT_EQ(px(img, 10, 10), clRed);
    EXPECT_EQ(px(img, 70, 30), clBlue);
    EXPECT_EQ(px(img, 85, 10), clWhite);

    Metafile keep = twoHalves();
    EXPECT_FALSE(keep.LoadFromSvg("not svg"));
    EXPECT_EQ(keep.Width(), 100);
    EXPECT_TRUE(Metafile::fromSvg("<svg").Empty());
}
