// The text box on the work space: the work label zooms its bounds and font,
// and draws it as a master object stretched into its rectangle.
#include "objects/QV_TextEdit.h"
#include "platform/Canvas.h"
#include "platform/ControlContainer.h"
#include "sheet/WorkLabel.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

// The box joins the same container as the work label, which rescales it from its full-scale size.
// At 200 % its bounds and font double (10,20,100,40 becomes 20,40,200,80; 9 becomes 18), while
// ImsiFontSize keeps 9 and ImsiZoom records 200. Returning to 100 therefore restores both exactly.
TEST(TextEditSheet, WorkLabelZoomsBoundsAndFontFromTheSizeAtFullScale)
{
    plat::ControlContainer space;
    auto *sheet = new TQV_WorkLabel;
    sheet->SetParent(&space);
    auto *box = new TQV_TextEdit;
    box->SetBounds(10, 20, 100, 40);
    box->Font().SetSize(9);
    box->SetParent(&space);

    sheet->SetZoomPercent(200);
    EXPECT_EQ(box->BoundsRect(), QRect(20, 40, 200, 80));
    EXPECT_EQ(box->Font().Size(), 18);
    EXPECT_DOUBLE_EQ(box->ImsiFontSize(), 9.0);
    EXPECT_EQ(box->ImsiZoom(), 200);
    sheet->SetZoomPercent(50); // 4.5 rounds to the even 4
    EXPECT_EQ(box->Font().Size(), 4);
    sheet->SetZoomPercent(100);
    EXPECT_EQ(box->Font().Size(), 9);
    EXPECT_EQ(box->BoundsRect(), QRect(10, 20, 100, 40));
}

// The 60 x 30 box is drawn into a 120 x 60 rectangle at (10,10). Its yellow fill must reach
// (127,67) near the rectangle's far corner and stop before (133,72). The point (5,5), above and
// left of the rectangle, stays white.
TEST(TextEditSheet, DrawOnSheetStretchesTheBoxIntoItsRectangle)
{
    TQV_WorkLabel sheet;
    TQV_TextEdit box;
    box.SetBounds(0, 0, 60, 30);
    box.SetTransparent(false);
    box.Brush().SetColor(plat::clYellow);
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        plat::Canvas canvas(&img);
        box.DrawOnSheet(canvas, QRect(10, 10, 120, 60), SheetDrawContext{sheet, QStringLiteral("0")});
    }
    EXPECT_EQ(plat::fromQColor(img.pixelColor(12, 12)), plat::clYellow);
    EXPECT_EQ(plat::fromQColor(img.pixelColor(127, 67)), plat::clYellow);
    EXPECT_EQ(plat::fromQColor(img.pixelColor(133, 72)), plat::clWhite);
    EXPECT_EQ(plat::fromQColor(img.pixelColor(5, 5)), plat::clWhite);
}

} // namespace
