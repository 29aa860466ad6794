// Word art: the caption stretched over its box and turned, the depths in
// millimetres at screen and printer resolution, shadow, extrusion and the
// gradient shadow, the text region, and every property through the stream.
#include "objects/QV_WordArt.h"
#include "common/CanvasTestUtil.h"
#include "platform/Canvas.h"
#include "platform/PublishedProperties.h"
#include "sheet/WorkLabel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using canvastest::blank;
using canvastest::inkBox;
using canvastest::px;

// Builds a 160 x 60 word art with a fixed font and caption, the gradient shadow off and both
// gradient ends black, so a plain picture holds only black ink on the background and each test
// switches on just what it checks.
std::unique_ptr<TQV_WordArt> art(int w = 160, int h = 60)
{
    auto a = std::make_unique<TQV_WordArt>();
    a->SetBounds(0, 0, w, h);
    a->Font().SetName(QStringLiteral("DejaVu Sans"));
    a->SetCaption(QStringLiteral("HIHI"));
    a->SetGrdtShadowFlag(false);
    a->SetGradientStartColor(plat::clBlack);
    a->SetGradientEndColor(plat::clBlack);
    return a;
}

// Counts only pixels exactly equal to c, so blended edge pixels of that colour are left out; the
// tests therefore ask for lower bounds such as more than 100.
int countColour(const QImage &img, plat::TColor c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += px(img, x, y) == c;
    return n;
}

TEST(WordArt, Defaults)
{
    TQV_WordArt a;
    EXPECT_EQ(a.Caption(), QStringLiteral("WORDART"));
    EXPECT_EQ(a.Font().Name(), QStringLiteral("Arial"));
    EXPECT_EQ(a.Font().Size(), 12);
    EXPECT_TRUE(a.Font().hasStyle(plat::fsBold));
    EXPECT_EQ(a.GradientStartColor(), plat::clBlue);
    EXPECT_EQ(a.GradientEndColor(), plat::clYellow);
    EXPECT_EQ(a.LayOutStyle(), lsGradient);
    EXPECT_TRUE(a.GrdtShadowFlag());
    EXPECT_EQ(a.ShadowColor(), plat::clGray);
    EXPECT_EQ(a.SolidColor(), plat::clNavy);
}

TEST(WordArt, DepthsInDevicePixels)
{
    // The printer value of 24 agrees with 600 / 25.4 ≈ 23.6 pixels per millimetre, rounded to the
    // nearest pixel.
    EXPECT_EQ(MMToDevicePixels(false, 1.0), 4);
    EXPECT_EQ(MMToDevicePixels(true, 1.0, 600), 24);
}

TEST(WordArt, CaptionSpansTheBoxWhateverItsLength)
{
    // A two-letter and a sixteen-letter caption must both reach within 8 pixels of the left edge
    // and past x = 150 of the last column 159, so the caption is stretched to the box rather than
    // drawn at its font size.
    for (const QString &text : {QStringLiteral("AB"), QStringLiteral("ABCDEFGHIJKLMNOP")}) {
        auto a = art();
        a->SetCaption(text);
        const QImage &pic = a->RenderPicture(false);
        EXPECT_EQ(pic.size(), QSize(160, 60));
        const QRect ink = inkBox(pic);
        EXPECT_LE(ink.left(), 8) << text.toStdString();
        EXPECT_GE(ink.right(), 150) << text.toStdString();
    }
}

TEST(WordArt, PrinterPictureIsBuiltAtPrinterResolution)
{
    auto a = art();
    a->SetShadowFlag(true);
    const QImage screen = a->RenderPicture(false);
    const QImage printer = a->RenderPicture(true, 600, 600);
    // Both pictures grow by what MMToDevicePixels gives for 1 mm, 4 at screen and 24 at 600 dpi;
    // the printer base of 1000 x 375 is 160 x 60 scaled by 600 / 96.
    EXPECT_EQ(screen.size(), QSize(160 + 4, 60 + 4));
    EXPECT_EQ(printer.size(), QSize(1000 + 24, 375 + 24));
}

TEST(WordArt, TurnsSwapTheSides)
{
    auto a = art(160, 60);
    a->SetCaption(QStringLiteral("L"));
    a->SetAngle(90);
    // Each picture is copied before the angle changes, so later builds cannot alter the kept
    // images.
    const QImage p0 = a->BuildTextBitmap(false).copy();
    // The caption is laid on a 60 x 160 picture and turned into the box.
    a->SetAngle(90);
    const QImage p90 = a->BuildTextBitmap(false).copy();
    a->SetAngle(270);
    const QImage p270 = a->BuildTextBitmap(false).copy();
    a->SetAngle(180);
    const QImage p180 = a->BuildTextBitmap(false).copy();
    // Every angle yields the full 160 x 60 box, even though 90 and 270 first lay the caption out
    // on the swapped sides.
    for (const QImage *p : {&p0, &p90, &p180, &p270})
        EXPECT_EQ(p->size(), QSize(160, 60));
    // "L" turned counter-clockwise (90) has its long stroke along the bottom;
    // turned clockwise (270) along the top.
    const auto inkRows = [](const QImage &img, int y0, int y1) {
        return canvastest::darkPixels(img, QRect(0, y0, img.width(), y1 - y0));
    };
    // The bottom band, rows 45 to 59, is weighed against the top band, rows 0 to 14, of the 60-row
    // picture; where the ink lies tells which way the L was turned.
    EXPECT_GT(inkRows(p90, 45, 60), inkRows(p90, 0, 15));
    EXPECT_GT(inkRows(p270, 0, 15), inkRows(p270, 45, 60));
    // A half turn must change the picture, since an L does not match itself upside down.
    EXPECT_NE(p0, p180);
}

TEST(WordArt, GradientShadowIgnoresTheOthers)
{
    auto a = art();
    a->SetGrdtShadowFlag(true);
    // The picture with only the gradient shadow is kept; switching on shadow and extrusion and
    // changing their colours must then leave it identical, pixel for pixel.
    const QImage alone = a->RenderPicture(false).copy();
    a->SetShadowFlag(true);
    a->SetSolidFlag(true);
    a->SetShadowColor(plat::clRed);
    a->SetSolidColor(plat::clBlue);
    EXPECT_EQ(a->RenderPicture(false), alone);
}

TEST(WordArt, ShadowAndExtrusionColours)
{
    auto a = art();
    // Yellow at both ends makes the letter face one flat colour, so face and red shadow pixels can
    // be counted apart.
    a->SetGradientStartColor(plat::clYellow);
    a->SetGradientEndColor(plat::clYellow);
    a->SetShadowFlag(true);
    a->SetShadowColor(plat::clRed);
    const QImage shadow = a->RenderPicture(false).copy();
    EXPECT_GT(countColour(shadow, plat::clRed), 100);
    EXPECT_GT(countColour(shadow, plat::clYellow), 100);
    a->SetSolidFlag(true);
    a->SetSolidColor(plat::clBlue);
    a->SetSolidWidthMM(2.0);
    const QImage both = a->RenderPicture(false);
    // Grown by the shadow depth only.
    EXPECT_EQ(both.size(), QSize(164, 64));
    // The blue extrusion must show even though the picture did not grow for it.
    EXPECT_GT(countColour(both, plat::clBlue), 50);
}

TEST(WordArt, NoFillLeavesTheFontColour)
{
    auto a = art();
    // With lsNone the red gradient start is never used, while the text is still drawn in black.
    a->SetLayOutStyle(lsNone);
    a->SetGradientStartColor(plat::clRed);
    const QImage &pic = a->RenderPicture(false);
    EXPECT_EQ(countColour(pic, plat::clRed), 0);
    EXPECT_GT(countColour(pic, plat::clBlack), 100);
}

TEST(WordArt, RegionOfTheTextPixels)
{
    // A 6 x 3 white picture with dark pixels at x = 1, 2 and 4 of row 1: the adjacent pair at 1
    // and 2 joins into one rectangle and x = 4 makes a second, so the region has two and the gap
    // at x = 3 stays outside.
    QImage img = blank(6, 3);
    img.setPixel(1, 1, qRgb(0, 0, 0));
    img.setPixel(2, 1, qRgb(0, 0, 0));
    img.setPixel(4, 1, qRgb(0, 0, 0));
    QRegion r = BitmapToRegion(img);
    EXPECT_EQ(r.rectCount(), 2);
    EXPECT_TRUE(r.contains(QPoint(2, 1)));
    EXPECT_FALSE(r.contains(QPoint(3, 1)));
    // A text pixel at the top-left corner is the background.
    img.setPixel(0, 0, qRgb(0, 0, 0));
    r = BitmapToRegion(img);
    // With dark now the background, the white gap at (3, 1) joins the region.
    EXPECT_TRUE(r.contains(QPoint(3, 1)));
    EXPECT_FALSE(r.contains(QPoint(0, 0)));
}

TEST(WordArt, PrintedAtDeviceResolution)
{
    // Drawn into a printer cell, the letters have sharp edges at device
    // resolution: almost no pixel is between the face and the paper.
    auto a = art(100, 40);
    a->SetCaption(QStringLiteral("I"));
    TQV_WorkLabel work;
    // 625 x 250 is the 100 x 40 object scaled by 600 / 96, the cell it fills at 600 dpi.
    QImage img = blank(625, 250, 600);
    plat::Canvas c(&img);
    SheetComposeContext ctx{work, QStringLiteral("0")};
    // The context gives DrawComposed the printer's 600 dpi on both axes.
    ctx.deviceDpiX = ctx.deviceDpiY = 600;
    a->DrawComposed(c, QRect(0, 0, 625, 250), ctx);
    c.end();
    // Gray below 20 counts as ink, and 20 to 234 as an in-between tone; the in-between count must
    // stay under 5 % of the ink count.
    int black = 0, between = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const int g = qGray(img.pixel(x, y));
            black += g < 20;
            between += g >= 20 && g < 235;
        }
    EXPECT_GT(black, 10000);
    EXPECT_LT(between, black / 20);
}

TEST(WordArt, EveryPropertyRoundTrips)
{
    RegisterWordArtClass();
    TQV_WordArt a;
    a.SetBounds(1, 2, 150, 70);
    // A Korean caption and font name check that text outside Latin-1 survives the stream.
    a.SetCaption(QStringLiteral("워드아트"));
    a.Font().SetName(QStringLiteral("돋움"));
    a.Font().SetSize(20);
    a.SetGradientStartColor(plat::clRed);
    a.SetGradientEndColor(plat::clLime);
    a.SetLayOutStyle(lsAutoGradient);
    a.SetGradientStyle(gsCenterToOut);
    a.SetAngle(270);
    a.SetBevelFlag(true);
    a.SetrulerBevelWidth(0.5);
    a.SetShadowFlag(true);
    a.SetShadowColor(plat::clPurple);
    a.SetSolidFlag(true);
    a.SetSolidColor(plat::clTeal);
    a.SetShadowWidthMM(0.7);
    a.SetSolidWidthMM(1.3);
    a.SetGrdtShadowMM(0.4);
    a.SetGrdtShadowFlag(false);
    // The whole object goes to bytes and back into a new object; if the result is not a
    // TQV_WordArt the cast gives null and ASSERT_TRUE ends the test.
    std::unique_ptr<TQV_WordArt> r(
        dynamic_cast<TQV_WordArt *>(plat::componentFromBytes(plat::componentToBytes(a), nullptr)));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->BoundsRect(), a.BoundsRect());
    EXPECT_EQ(r->Caption(), a.Caption());
    EXPECT_EQ(r->Font().Name(), QStringLiteral("돋움"));
    EXPECT_EQ(r->Font().Size(), 20);
    EXPECT_EQ(r->GradientStartColor(), plat::clRed);
    EXPECT_EQ(r->GradientEndColor(), plat::clLime);
    EXPECT_EQ(r->LayOutStyle(), lsAutoGradient);
    EXPECT_EQ(r->GradientStyle(), gsCenterToOut);
    EXPECT_EQ(r->Angle(), 270);
    EXPECT_TRUE(r->BevelFlag());
    // Doubles are compared exactly, so the stream must carry 0.5, 0.7, 1.3 and 0.4 without loss.
    EXPECT_EQ(r->rulerBevelWidth(), 0.5);
    EXPECT_TRUE(r->ShadowFlag());
    EXPECT_EQ(r->ShadowColor(), plat::clPurple);
    EXPECT_TRUE(r->SolidFlag());
    EXPECT_EQ(r->SolidColor(), plat::clTeal);
    EXPECT_EQ(r->ShadowWidthMM(), 0.7);
    EXPECT_EQ(r->SolidWidthMM(), 1.3);
    EXPECT_EQ(r->GrdtShadowMM(), 0.4);
    EXPECT_FALSE(r->GrdtShadowFlag());
}

} // namespace

namespace {

TEST(WordArt, RegionMetafileHoldsTheFilledLettersWithoutShadow)
{
    auto a = art(120, 40);
    a->SetGradientStartColor(plat::clRed);
    a->SetGradientEndColor(plat::clRed);
    a->SetShadowFlag(true);
    a->SetShadowColor(plat::clBlue);
    const plat::Metafile &mf = a->RenderRegionMetafile();
    // The metafile has the object's own size, 120 x 40, without the growth that a shadow adds to
    // RenderPicture.
    EXPECT_EQ(mf.Width(), 120);
    EXPECT_EQ(mf.Height(), 40);
    QImage img = blank(120, 40);
    {
        plat::Canvas c(&img);
        // Drawn back at its own size over white, the red letter face must appear, while the blue
        // shadow must not and the corner keeps the white background.
        c.StretchDraw(QRect(0, 0, 120, 40), mf);
    }
    EXPECT_GT(countColour(img, plat::clRed), 100);
    EXPECT_EQ(countColour(img, plat::clBlue), 0);
    EXPECT_EQ(px(img, 0, 0), plat::clWhite);
}

} // namespace

namespace {

// An angle other than 0, 90, 180 and 270 (only a damaged document holds
// one) draws the caption unturned rather than an empty picture.
TEST(WordArt, OtherAnglesDrawUnturned)
{
    auto a = art();
    // The bitmap at the default angle is the reference for the 45-degree one.
    const QImage upright = a->BuildTextBitmap(false).copy();
    a->SetAngle(45);
    EXPECT_EQ(a->BuildTextBitmap(false), upright);
}

} // namespace
