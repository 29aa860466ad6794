/*
 * Checks the panel's painting and hover behaviour by rendering it into images and reading pixels.
 * Lighten is tested on its own first, because the auto-gradient and bevel tests compute their
 * expected colours through it. The gradient tests turn both bevels off through plain so that every
 * pixel belongs to the fill, while the bevel and tile tests keep bevels to check what is drawn
 * over them and inside them. The last test checks that the mouse flag alone decides whether
 * entering shows a hand cursor.
 */
#include "sheet/ControlTestUtil.h"
#include "sheet/QV_Panel.h"

#include <gtest/gtest.h>

using namespace ctltest;

namespace {

// Converts a platform colour into a QColor so that expected colours from Lighten can be compared
// with pixelColor.
QColor rgb(plat::TColor c) { return plat::toQColor(c); }

// A gradient panel without bevels, so every pixel is the gradient's own.
void plain(TQV_Panel &p, int w, int h)
{
    p.resize(w, h);
    p.SetBevelOuter(TQV_Panel::bvNone);
    p.SetBevelInner(TQV_Panel::bvNone);
}

TEST(QV_Panel, Defaults)
{
    TQV_Panel p;
    // The class name is also published as the vlClassName property, checked below.
    EXPECT_EQ(p.size(), QSize(105, 105));
    EXPECT_EQ(p.LayOutStyle(), TQV_Panel::lsNone);
    EXPECT_EQ(p.GradientStyle(), TQV_Panel::gsTopToBottom);
    EXPECT_EQ(p.GradientStartColor(), plat::clBlack);
    EXPECT_EQ(p.GradientEndColor(), plat::clBlack);
    EXPECT_FALSE(p.MouseFlag());
    EXPECT_EQ(p.property("vlClassName").toString(), QStringLiteral("TQV_Panel"));
}

TEST(QV_Panel, Lighten)
{
    struct Case { plat::TColor in; int percent; plat::TColor out; };
    const Case cases[] = {
        {plat::RGB(0, 100, 200), 0, plat::RGB(0, 100, 200)},
        {plat::RGB(0, 100, 200), 50, plat::RGB(128, 178, 228)}, // 127.5 -> 128, 77.5 -> 78, 27.5 -> 28
        {plat::RGB(0, 0, 0), 5, plat::RGB(13, 13, 13)},        // 12.75
        {plat::RGB(0, 0, 0), 10, plat::RGB(26, 26, 26)},       // 25.5 -> 26
        {plat::RGB(1, 1, 1), 10, plat::RGB(26, 26, 26)},       // 25.4
        {plat::RGB(5, 5, 5), 10, plat::RGB(30, 30, 30)},       // 25.0
        {plat::RGB(0, 100, 200), 100, plat::clWhite},
        {plat::RGB(0, 100, 200), 250, plat::clWhite},
    };
    // Each channel moves towards 255 by percent of its remaining distance, rounded half up: 0 at
    // 50 gives 127.5 -> 128, and 1 at 10 gives 1 + 25.4 = 26.4 -> 26. 100 and above give white, so
    // 250 is capped instead of overshooting.
    for (const Case &c : cases)
        EXPECT_EQ(TQV_Panel::Lighten(c.in, c.percent), c.out) << c.percent;
}

TEST(QV_Panel, GradientTopToBottom)
{
    TQV_Panel p;
    plain(p, 10, 100);
    p.SetLayOutStyle(TQV_Panel::lsGradient);
    p.SetGradientStartColor(plat::clBlack);
    p.SetGradientEndColor(plat::clWhite);
    const QImage img = shot(&p);
    // Row y gets start plus MulDiv(y, end - start, height) per channel; with height 100 the last
    // row 99 gets 252.45 -> 252, never the end colour itself. The column does not matter, hence x
    // 5, 0 and 9.
    EXPECT_EQ(img.pixelColor(5, 0), QColor(0, 0, 0));
    EXPECT_EQ(img.pixelColor(5, 50), QColor(128, 128, 128)); // MulDiv(50, 255, 100) = 127.5 -> 128
    EXPECT_EQ(img.pixelColor(0, 99), QColor(252, 252, 252));
    EXPECT_EQ(img.pixelColor(9, 1), QColor(3, 3, 3));        // 2.55
}

TEST(QV_Panel, GradientLeftToRightPerChannel)
{
    TQV_Panel p;
    plain(p, 200, 8);
    p.SetLayOutStyle(TQV_Panel::lsGradient);
    p.SetGradientStyle(TQV_Panel::gsLeftToRight);
    p.SetGradientStartColor(plat::RGB(200, 0, 10));
    p.SetGradientEndColor(plat::RGB(0, 100, 10));
    const QImage img = shot(&p);
    // Blue starts and ends at 10, so its difference is 0 and it stays 10 across the whole width.
    EXPECT_EQ(img.pixelColor(0, 3), QColor(200, 0, 10));
    // 200 + MulDiv(50, -200, 200) = 150; MulDiv(50, 100, 200) = 25
    EXPECT_EQ(img.pixelColor(50, 3), QColor(150, 25, 10));
    // MulDiv(3, -200, 200) = -3; MulDiv(3, 100, 200) = 1.5 -> 2 (away from zero)
    EXPECT_EQ(img.pixelColor(3, 7), QColor(197, 2, 10));
}

TEST(QV_Panel, AutoGradientLightensToWhite)
{
    for (auto style : {TQV_Panel::gsTopToBottom, TQV_Panel::gsLeftToRight}) {
        TQV_Panel p;
        plain(p, 120, 120);
        p.SetLayOutStyle(TQV_Panel::lsAutoGradient);
        p.SetGradientStyle(style);
        p.SetGradientStartColor(plat::RGB(0, 100, 200));
        const QImage img = shot(&p);
        // Reads along the gradient's direction, through the middle of the other axis.
        auto at = [&](int c) { return style == TQV_Panel::gsTopToBottom ? img.pixelColor(60, c) : img.pixelColor(c, 60); };
        // No end colour is set: the pixel index acts as the Lighten percentage, so position 50
        // equals Lighten(start, 50) regardless of panel size, and from 100 on everything is white.
        // The panel is 120 long so that positions 100..119 test this cap.
        EXPECT_EQ(at(0), QColor(0, 100, 200));
        EXPECT_EQ(at(50), QColor(128, 178, 228));
        EXPECT_EQ(at(99), rgb(TQV_Panel::Lighten(plat::RGB(0, 100, 200), 99)));
        EXPECT_EQ(at(100), QColor(255, 255, 255));
        EXPECT_EQ(at(119), QColor(255, 255, 255));
    }
}

TEST(QV_Panel, BevelLinesOverTheGradient)
{
    TQV_Panel p;
    p.resize(30, 40);
    p.SetLayOutStyle(TQV_Panel::lsGradient);
    // Start and end are the same blue, so any pixel other than (0, 0, 200) was painted by a bevel
    // line.
    p.SetGradientStartColor(plat::RGB(0, 0, 200));
    p.SetGradientEndColor(plat::RGB(0, 0, 200));
    p.SetBevelWidth(2);
    p.SetBevelInner(TQV_Panel::bvLowered);
    p.SetBevelOuter(TQV_Panel::bvRaised);
    p.SetGradBevelUpColor(plat::RGB(0, 0, 0));
    p.SetGradBevelDownColor(plat::RGB(100, 0, 0));
    const QImage img = shot(&p);
    // Inner, lowered: line i at y = i, lightened by 5 * (BevelWidth - i).
    EXPECT_EQ(img.pixelColor(15, 0), rgb(TQV_Panel::Lighten(plat::RGB(0, 0, 0), 10)));
    EXPECT_EQ(img.pixelColor(15, 1), rgb(TQV_Panel::Lighten(plat::RGB(0, 0, 0), 5)));
    // The third inner line, i = 2, is lightened by 0 and shows the plain up colour; row 3 already
    // belongs to the gradient body.
    EXPECT_EQ(img.pixelColor(15, 2), QColor(0, 0, 0));
    EXPECT_EQ(img.pixelColor(15, 3), QColor(0, 0, 200));
    // Outer, raised: line i at y = Height - i, lightened by 5 * i.
    EXPECT_EQ(img.pixelColor(0, 39), rgb(TQV_Panel::Lighten(plat::RGB(100, 0, 0), 5)));
    EXPECT_EQ(img.pixelColor(29, 38), rgb(TQV_Panel::Lighten(plat::RGB(100, 0, 0), 10)));
    EXPECT_EQ(img.pixelColor(15, 37), QColor(0, 0, 200));
}

TEST(QV_Panel, TileFillsInsideTheBevels)
{
    QImage tile(2, 2, QImage::Format_RGB32);
    tile.setPixelColor(0, 0, Qt::red);
    tile.setPixelColor(1, 0, Qt::green);
    tile.setPixelColor(0, 1, Qt::blue);
    tile.setPixelColor(1, 1, Qt::yellow);
    TQV_Panel p;
    p.resize(20, 10);
    p.SetBevelOuter(TQV_Panel::bvRaised);
    p.SetBevelInner(TQV_Panel::bvLowered);
    p.SetBevelWidth(1);
    p.SetColor(plat::clWhite);
    p.SetLayOutStyle(TQV_Panel::lsTile);
    p.SetTileBitmap(tile);
    const QImage img = shot(&p);
    // b = 2: the tile covers (2, 2) .. (17, 7), aligned to the panel's origin.
    EXPECT_EQ(img.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(3, 2), QColor(Qt::green));
    EXPECT_EQ(img.pixelColor(17, 7), QColor(Qt::yellow));
    // (1, 1) and (18, 8) lie in the inner bevel ring, which the tile must not reach.
    EXPECT_NE(img.pixelColor(1, 1), QColor(Qt::yellow)); // inner bevel
    EXPECT_NE(img.pixelColor(18, 8), QColor(Qt::red));
}

TEST(QV_Panel, PlainPanelShowsItsColour)
{
    TQV_Panel p;
    p.resize(20, 20);
    p.SetColor(plat::RGB(10, 20, 30));
    const QImage img = shot(&p);
    EXPECT_EQ(img.pixelColor(10, 10), QColor(10, 20, 30));
    // The default raised outer bevel paints column 0, so the panel colour shows only inside it.
    EXPECT_NE(img.pixelColor(0, 10), QColor(10, 20, 30)); // raised outer bevel
}

TEST(QV_Panel, EnterAndLeave)
{
    // Runs once with the hand-cursor flag off and once with it on; leave always restores the
    // arrow, and both callbacks receive the panel as sender.
    for (bool handCursor : {false, true}) {
        TQV_Panel p;
        p.SetMouseFlag(handCursor);
        QStringList events;
        QObject *sender = nullptr;
        p.OnMouseEnter = [&](QObject *s) { events << "enter"; sender = s; };
        p.OnMouseLeave = [&](QObject *s) { events << "leave"; sender = s; };
        sendEnter(&p);
        EXPECT_EQ(sender, &p);
        EXPECT_EQ(p.cursor().shape(), handCursor ? Qt::PointingHandCursor : Qt::ArrowCursor);
        sender = nullptr;
        sendLeave(&p);
        EXPECT_EQ(sender, &p);
        EXPECT_EQ(p.cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(events, QStringList({"enter", "leave"}));
    }
}

} // namespace
