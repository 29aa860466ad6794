// The gradient box: each pattern probed on the pixels against the colour
// steps, the turns, one colour, the outline and its width in millimetres,
// drawing at the target's resolution, and every property through the stream.
#include "objects/QV_Gradient.h"
#include "common/CanvasTestUtil.h"
#include "platform/Canvas.h"
#include "platform/Numbers.h"
#include "platform/PublishedProperties.h"
#include "sheet/WorkLabel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using canvastest::blank;
using canvastest::px;

constexpr plat::TColor kBlack = plat::clBlack, kWhite = plat::clWhite;

// Grey of step n of N from black to white.
plat::TColor grey(int n, int N)
{
    const int v = plat::MulDiv(n, 255, N);
    return plat::RGB(v, v, v);
}

QImage paint(TQV_Gradient &g)
{
    QImage img = blank(g.Width(), g.Height());
    plat::Canvas c(&img);
    g.DrawToCanvas(c);
    c.end();
    return img;
}

std::unique_ptr<TQV_Gradient> box(TGradientStyle style, int angle = 0, int w = 100, int h = 60)
{
    auto g = std::make_unique<TQV_Gradient>();
    g->SetBounds(0, 0, w, h);
    g->SetGradientStartColor(kBlack);
    g->SetGradientEndColor(kWhite);
    g->SetLayOutStyle(lsGradient);
    g->SetGradientStyle(style);
    g->SetAngle(angle);
    return g;
}

struct Probe {
    TGradientStyle style;
    int angle;
    QPoint at;
    plat::TColor expected;
};

class GradientPatterns : public ::testing::TestWithParam<Probe> {};

TEST_P(GradientPatterns, StepColourAtPoint)
{
    const Probe &p = GetParam();
    auto g = box(p.style, p.angle);
    const QImage img = paint(*g);
    EXPECT_EQ(px(img, p.at.x(), p.at.y()), p.expected)
        << int(p.style) << " angle " << p.angle << " at " << p.at.x() << "," << p.at.y();
}

// 100 x 60 box from black to white.
INSTANTIATE_TEST_SUITE_P(
    Every, GradientPatterns,
    ::testing::Values(
        Probe{gsTopToBottom, 0, {10, 0}, grey(0, 60)}, Probe{gsTopToBottom, 0, {10, 30}, grey(30, 60)},
        Probe{gsTopToBottom, 180, {10, 0}, grey(60, 60)}, Probe{gsTopToBottom, 90, {25, 5}, grey(25, 100)},
        Probe{gsTopToBottom, 270, {25, 5}, grey(75, 100)}, Probe{gsLeftToRight, 0, {40, 3}, grey(40, 100)},
        Probe{gsLeftToRight, 180, {40, 3}, grey(60, 100)}, Probe{gsLeftToRight, 90, {40, 20}, grey(40, 60)},
        Probe{gsLeftToRight, 270, {40, 20}, grey(20, 60)},
        // Step n draws the anti-diagonal x + y = n (N = 160).
        Probe{gsDiagonalLT, 0, {20, 30}, grey(50, 160)}, Probe{gsDiagonalLT, 180, {20, 30}, grey(110, 160)},
        // Step n draws the diagonal from (100 - n, 0): x - y = 100 - n.
        Probe{gsDiagonalRT, 0, {80, 10}, grey(30, 160)},
        // N = 30: row 30 - n and 30 + n.
        Probe{gsCenterToTB, 0, {50, 20}, grey(10, 30)}, Probe{gsCenterToTB, 0, {50, 45}, grey(15, 30)},
        Probe{gsCenterToLR, 0, {20, 10}, grey(30, 50)}, Probe{gsCenterToLR, 180, {20, 10}, grey(20, 50)},
        // Step n: (0, n) to (100 - n, 60): y - 60 = (x - 100 + n) * 60 / (100 - n)... at the
        // left edge pixel (0, n) the colour of step n.
        Probe{gsCenterToLTRB, 0, {0, 10}, grey(10, 80)}, Probe{gsCenterToLBRT, 0, {0, 50}, grey(10, 80)},
        // Columns first then rows of the centre rectangle rings: the centre.
        Probe{gsCenterToOut, 0, {50, 30}, grey(0, 30)},
        // Upper right triangle: column x in step x of W; lower left: row y in step y of H.
        Probe{gsDiagonalLTToRB, 0, {80, 5}, grey(80, 100)}, Probe{gsDiagonalLTToRB, 0, {5, 50}, grey(50, 60)},
        Probe{gsDiagonalRTToLB, 0, {20, 5}, grey(80, 100)}, Probe{gsDiagonalRTToLB, 0, {95, 50}, grey(50, 60)}),
    [](const auto &info) { return std::to_string(info.index); });

TEST(Gradient, OneColourIsSolidInEveryPatternButRadial)
{
    for (int st = 0; st <= gsDiagonalRTToLB; ++st) {
        if (st == gsRadialC)
            continue;
        auto g = box(TGradientStyle(st));
        g->SetGradientStartColor(plat::clRed);
        g->SetLayOutStyle(lsAutoGradient);
        const QImage img = paint(*g);
        int other = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                other += px(img, x, y) != plat::clRed && px(img, x, y) != kWhite;
        EXPECT_EQ(other, 0) << st;
        EXPECT_EQ(px(img, 50, 30), plat::clRed) << st;
    }
}

TEST(Gradient, RadialRunsFromStartInsideToEndOutside)
{
    auto g = box(gsRadialC);
    const QImage img = paint(*g);
    EXPECT_LT(qGray(img.pixel(50, 30)), 20);
    EXPECT_GT(qGray(img.pixel(50, 1)), 150);
}

TEST(Gradient, NoFillAndNoOutlineDrawsNothing)
{
    auto g = box(gsTopToBottom);
    g->SetLayOutStyle(lsNone);
    EXPECT_EQ(canvastest::darkPixels(paint(*g), QRect(), 255), 0);
}

TEST(Gradient, WidthOneCentreToSidesPaintsNothing)
{
    auto g = box(gsCenterToLR, 0, 1, 20);
    EXPECT_EQ(canvastest::darkPixels(paint(*g), QRect(), 255), 0);
}

TEST(Gradient, AngleIsKeptInRange)
{
    TQV_Gradient g;
    g.SetAngle(450);
    EXPECT_EQ(g.Angle(), 90);
    g.SetAngle(-90);
    EXPECT_EQ(g.Angle(), 270);
    g.SetAngle(-450);
    EXPECT_EQ(g.Angle(), 90);
}

TEST(Gradient, RulerWidthGivesPixels)
{
    TQV_Gradient g;
    EXPECT_EQ(g.BevelWidth(), 1);
    g.SetrulerBevelWidth(1.0);
    EXPECT_EQ(g.BevelWidth(), 4);
    g.SetrulerBevelWidth(0.2);
    EXPECT_EQ(g.BevelWidth(), 1);
}

TEST(Gradient, OutlineColours)
{
    auto g = box(gsTopToBottom, 0, 40, 30);
    g->SetLayOutStyle(lsNone);
    g->SetBevelFlag(true);
    g->SetBevelWidth(2);
    g->SetGradBevelUpColor(plat::clRed);
    g->SetGradBevelDownColor(plat::clBlue);
    QImage img = paint(*g);
    EXPECT_EQ(px(img, 20, 0), plat::clRed);
    EXPECT_EQ(px(img, 20, 1), plat::clRed);
    EXPECT_EQ(px(img, 0, 15), plat::clRed);
    EXPECT_EQ(px(img, 20, 29), plat::clBlue);
    EXPECT_EQ(px(img, 39, 15), plat::clBlue);
    EXPECT_EQ(px(img, 38, 15), plat::clBlue);
    EXPECT_EQ(px(img, 20, 15), kWhite);
    g->SetBevelToUpColor(true);
    img = paint(*g);
    EXPECT_EQ(px(img, 20, 29), plat::clRed);
    EXPECT_EQ(px(img, 39, 15), plat::clRed);
}

TEST(Gradient, ComposedAtPrinterResolutionHasNoGaps)
{
    // A 100 x 60 box printed in a 6x larger target keeps every device pixel
    // filled and the outline as thick as its millimetres.
    auto g = box(gsDiagonalLT);
    g->SetBevelFlag(true);
    g->SetrulerBevelWidth(1.0);
    g->SetGradBevelUpColor(plat::clRed);
    QImage img = blank(600, 360, 576);
    TQV_WorkLabel work;
    plat::Canvas c(&img);
    g->DrawOnSheet(c, QRect(0, 0, 600, 360), SheetDrawContext{work, QStringLiteral("0")});
    c.end();
    int white = 0;
    for (int y = 30; y < 330; ++y)
        for (int x = 30; x < 570; ++x)
            white += px(img, x, y) == kWhite;
    EXPECT_EQ(white, 0);
    EXPECT_EQ(px(img, 300, 20), plat::clRed);
    EXPECT_NE(px(img, 300, 30), plat::clRed);
}

TEST(Gradient, EveryPropertyRoundTrips)
{
    RegisterGradientClass();
    TQV_Gradient g;
    g.SetBounds(3, 4, 120, 50);
    g.SetGradientStartColor(plat::clRed);
    g.SetGradientEndColor(plat::clGreen);
    g.SetLayOutStyle(lsAutoGradient);
    g.SetGradientStyle(gsDiagonalRTToLB);
    g.SetGradBevelUpColor(plat::clNavy);
    g.SetGradBevelDownColor(plat::clYellow);
    g.SetAngle(180);
    g.SetBevelFlag(true);
    g.SetrulerBevelWidth(1.5);
    g.SetBevelToUpColor(true);
    std::unique_ptr<TQV_Gradient> r(
        dynamic_cast<TQV_Gradient *>(plat::componentFromBytes(plat::componentToBytes(g), nullptr)));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->BoundsRect(), g.BoundsRect());
    EXPECT_EQ(r->GradientStartColor(), plat::clRed);
    EXPECT_EQ(r->GradientEndColor(), plat::clGreen);
    EXPECT_EQ(r->LayOutStyle(), lsAutoGradient);
    EXPECT_EQ(r->GradientStyle(), gsDiagonalRTToLB);
    EXPECT_EQ(r->GradBevelUpColor(), plat::clNavy);
    EXPECT_EQ(r->GradBevelDownColor(), plat::clYellow);
    EXPECT_EQ(r->Angle(), 180);
    EXPECT_TRUE(r->BevelFlag());
    EXPECT_EQ(r->rulerBevelWidth(), 1.5);
    EXPECT_EQ(r->BevelWidth(), g.BevelWidth());
    EXPECT_TRUE(r->BevelToUpColor());
}

} // namespace

namespace {

TEST(Gradient, QuarterTurnsChangeOnlyTheLinearPatterns)
{
    for (int st = gsDiagonalLT; st <= gsDiagonalRTToLB; ++st) {
        auto a = box(TGradientStyle(st), 0), b = box(TGradientStyle(st), 90), c = box(TGradientStyle(st), 270);
        const QImage p = paint(*a);
        EXPECT_EQ(paint(*b), p) << st;
        EXPECT_EQ(paint(*c), p) << st;
    }
    EXPECT_NE(paint(*box(gsTopToBottom, 0)), paint(*box(gsTopToBottom, 90)));
}

} // namespace

namespace {

// Printing maps 0.1 mm with y up: the box keeps its top at the top.
TEST(Gradient, PrintedUprightInLometric)
{
    auto g = box(gsTopToBottom, 0, 96, 64);
    g->SetGradientStartColor(plat::clBlue);
    g->SetGradientEndColor(plat::clWhite);
    TQV_WorkLabel work;
    QImage img = blank(254, 170, 254);
    plat::Canvas c(&img);
    c.SetMapMode(plat::MM_LOMETRIC);
    SheetComposeContext ctx{work, QStringLiteral("0")};
    ctx.deviceDpiX = ctx.deviceDpiY = 254;
    g->DrawComposed(c, QRect(0, 0, 254, -170), ctx);
    c.end();
    EXPECT_LT(qRed(img.pixel(120, 2)), 40);
    EXPECT_GT(qRed(img.pixel(120, 167)), 200);
}

} // namespace
