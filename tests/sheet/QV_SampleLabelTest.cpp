// The sample cell: the inner rectangle in its colour, the picture fitted by
// the margin, bevels and draw ratio, and repaints only on a change.
#include "sheet/QV_SampleLabel.h"

#include "common/CanvasTestUtil.h"
#include "platform/Canvas.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

using canvastest::px;

// Renders onto a magenta-filled image, so any pixel the cell leaves unpainted can be told apart
// from white and from the tested colours.
QImage grab(TQV_SampleLabel &cell)
{
    QImage img(cell.size(), QImage::Format_RGB32);
    img.fill(Qt::magenta);
    cell.render(&img);
    return img;
}

// The smallest rectangle of pixels of one colour.
QRect boxOf(const QImage &img, QRgb colour)
{
    QRect r;
    // The box starts as a null QRect and grows to the bounding box as 1 x 1 rectangles are united
    // into it; it stays null when no pixel matches. Only the RGB bits are compared, so alpha never
    // causes a mismatch.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                r |= QRect(x, y, 1, 1);
    return r;
}

TEST(SampleLabel, ConstructedDefaults)
{
    TQV_SampleLabel cell;
    EXPECT_EQ(cell.BGColorLabel(), plat::clWhite);
    EXPECT_EQ(cell.LabelMargin(), 1);
    EXPECT_EQ(cell.SampleDrawRatio(), 98);
    EXPECT_TRUE(cell.SampleImage().isNull());
    EXPECT_TRUE(cell.SampleFileName().isEmpty());
    EXPECT_EQ(cell.font().family(), QStringLiteral("Arial"));
}

TEST(SampleLabel, InnerRectangleInsetByMarginAndBevels)
{
    struct Case { int margin; PanelBevel outer, inner; int bevelWidth; int inset; };
    // Margin 0 with no bevels leaves no inset; margin 1 gives 2, a raised outer bevel adds 2 more,
    // and margin 2 with both bevels at width 2 gives 12. The red box must sit that far in on all
    // four sides.
    for (const Case c : {Case{0, PanelBevel::None, PanelBevel::None, 1, 0},   // whole client area
                         Case{1, PanelBevel::None, PanelBevel::None, 1, 2},
                         Case{1, PanelBevel::Raised, PanelBevel::None, 1, 4},
                         Case{2, PanelBevel::Raised, PanelBevel::Lowered, 2, 12}}) {
        TQV_SampleLabel cell;
        cell.resize(40, 30);
        cell.SetLabelMargin(uint16_t(c.margin));
        cell.SetBevelOuter(c.outer);
        cell.SetBevelInner(c.inner);
        cell.SetBevelWidth(c.bevelWidth);
        cell.SetBGColorLabel(plat::clRed);
        const QImage img = grab(cell);
        EXPECT_EQ(boxOf(img, qRgb(255, 0, 0)), QRect(c.inset, c.inset, 40 - 2 * c.inset, 30 - 2 * c.inset))
            << c.margin << " " << c.bevelWidth;
    }
}

TEST(SampleLabel, PictureFittedAndShrunkByTheRatio)
{
    QImage pic(20, 10, QImage::Format_RGB32);
    pic.fill(Qt::blue);
    for (int ratio : {100, 98, 80}) {
        TQV_SampleLabel cell;
        cell.resize(100, 100);
        cell.SetBevelOuter(PanelBevel::None);
        cell.SetBevelWidth(0);
        cell.SetLabelMargin(0);
        cell.SetSampleDrawRatio(uint16_t(ratio));
        cell.SetSampleImage(pic);
        const QImage img = grab(cell);
        // Wider than high: t = (Wc - c) / Wp = 5; x0 = 0, y0 = 25.
        const int dx = qRound(100 * (100 - ratio) / 100.0), dy = qRound(50 * (100 - ratio) / 100.0);
        EXPECT_EQ(boxOf(img, qRgb(0, 0, 255)), QRect(QPoint(dx, 25 + dy), QPoint(99 - dx, 74 - dy))) << ratio;
    }
}

TEST(SampleLabel, ZeroSizedPictureDrawsOnlyTheRectangle)
{
    TQV_SampleLabel cell;
    cell.resize(25, 25);
    // A picture of width 0 is not drawn at all; only the background rectangle appears, lime at the
    // centre.
    cell.SetSampleImage(QImage(0, 5, QImage::Format_RGB32));
    cell.SetBGColorLabel(plat::clLime);
    const QImage img = grab(cell);
    EXPECT_EQ(px(img, 12, 12), plat::clLime);
}

TEST(SampleLabel, SameValueCausesNoRepaint)
{
    TQV_SampleLabel cell;
    // Each setter called with its current value leaves repaintRequests unchanged; only a real
    // change adds one.
    const int before = cell.repaintRequests();
    cell.SetBGColorLabel(plat::clWhite);
    cell.SetLabelMargin(1);
    cell.SetSampleDrawRatio(98);
    EXPECT_EQ(cell.repaintRequests(), before);
    cell.SetBGColorLabel(plat::clBlack);
    EXPECT_EQ(cell.repaintRequests(), before + 1);
    cell.SetSampleImage(QImage(4, 4, QImage::Format_RGB32)); // no repaint for the picture
    EXPECT_EQ(cell.repaintRequests(), before + 1);
}

} // namespace
