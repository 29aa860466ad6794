/*
 * Checks the label-sheet thumbnail and its button variant by rendering them into images and
 * probing single pixels or counting colours. gridThumb builds a thumbnail whose page and cell
 * geometry is known to the pixel, so tests can assert exact frame positions, cell shapes, the
 * background picture and the draw flag. Other tests use the constructed A4 page and the default
 * text flags, and find the count and code texts by their colours. The last two tests send enter,
 * press, release, double-click and leave events, and record the callbacks in the order they fire
 * together with the cursor changes.
 */
#include "sheet/ControlTestUtil.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_LabelBtn.h"
#include "sheet/QV_LabelCode.h"

#include <gtest/gtest.h>

using namespace ctltest;

namespace {

// Colour the page frame and cell outlines read in these renders; kYellow is the sheet colour
// gridThumb sets, so page and cell interiors read yellow.
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kYellow = qRgb(255, 255, 0);

// A 110 x 110 thumbnail without bevels, bevel width 1 and margin 3: the inset
// is 10, the scale 1 for a page of 100 x 100, which lies at (5, 5).
// Two columns and two rows of 30 x 20 cells at margins 10, gaps 10.
std::unique_ptr<TQV_LabelCode> gridThumb(uint8_t shape, double radius = 0)
{
    auto t = std::make_unique<TQV_LabelCode>();
    t->resize(110, 110);
    t->SetBevelOuter(TQV_LabelCode::bvNone);
    t->SetBevelWidth(1);
    t->SetLabelMargin(3);
    t->SetColor(plat::clWhite);
    // Both text flags are off so no count or code text lands on the probed pixels.
    t->SetOutLabelCntFlag(false);
    t->SetOutLabelCodeFlag(false);
    // Cell origins follow from these values: page origin 5 plus margin 10 gives 15; the second
    // column starts at 15 + 30 + 10 = 55 and the second row at 15 + 20 + 10 = 45.
    TLabelSize &ls = t->LabelSize;
    ls.PageWidth = 100;
    ls.PageHeight = 100;
    ls.LeftMargin = 10;
    ls.TopMargin = 10;
    ls.Width = 30;
    ls.Height = 20;
    ls.HorizSpace = 10;
    ls.VertSpace = 10;
    ls.Columns = 2;
    ls.Rows = 2;
    ls.Shape = shape;
    ls.RectangleRadius = radius;
    ls.Color = plat::clYellow;
    return t;
}

TEST(QV_LabelCode, ConstructedValues)
{
    TQV_LabelCode t;
    EXPECT_EQ(ControlClassName(&t), QStringLiteral("TQV_LabelCode"));
    EXPECT_EQ(t.Font().Name(), QStringLiteral("Arial"));
    EXPECT_TRUE(t.DrawFlag());
    EXPECT_EQ(t.LabelMargin(), 1);
    EXPECT_EQ(t.FontLabelCntRatio(), 40);
    EXPECT_EQ(t.FontLabelCodeRatio(), 10);
    EXPECT_TRUE(t.OutLabelCntFlag());
    EXPECT_TRUE(t.OutLabelCodeFlag());
    EXPECT_EQ(t.LabelCodeColor(), 0);
    EXPECT_EQ(t.BrushLabelCnt().Color(), plat::clWhite);
    EXPECT_EQ(t.BrushLabelCnt().Style(), plat::bsSolid);
    EXPECT_EQ(t.BrushLabelCode().Color(), plat::clWhite);
    EXPECT_TRUE(t.BackImage().Picture.Empty());
    EXPECT_EQ(t.LabelSize.LabelCode, QStringLiteral("V2719"));
    EXPECT_EQ(t.LabelSize.Columns * t.LabelSize.Rows, 4);
}

TEST(QV_LabelCode, PageAndCellsLieWhereTheGeometrySays)
{
    auto t = gridThumb(stRectangle);
    const QImage img = shot(t.get());
    // Page frame from (5, 5) to (104, 104), filled with the stock colour.
    EXPECT_EQ(img.pixel(5, 50), kBlack);
    EXPECT_EQ(img.pixel(104, 50), kBlack);
    EXPECT_EQ(img.pixel(50, 104), kBlack);
    // One pixel beyond either frame edge is the widget's white colour, so the page is exactly 100
    // pixels wide.
    EXPECT_EQ(img.pixel(4, 50), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(105, 50), qRgb(255, 255, 255));
    // Cells: (15,15)-(44,34), (55,15)-(84,34), (15,45)-(44,64), (55,45)-(84,64).
    for (QPoint origin : {QPoint(15, 15), QPoint(55, 15), QPoint(15, 45), QPoint(55, 45)}) {
        const int x = origin.x(), y = origin.y();
        // Each cell outline spans exactly 30 x 20 pixels: x+29 is still frame and x+30 is fill, so
        // an off-by-one in the cell width fails here.
        EXPECT_EQ(img.pixel(x, y), kBlack) << x << "," << y;           // top-left corner
        EXPECT_EQ(img.pixel(x + 29, y + 10), kBlack) << x << "," << y; // right edge
        EXPECT_EQ(img.pixel(x + 15, y + 19), kBlack) << x << "," << y; // bottom edge
        // The cell interior and the gap beside it are both yellow, so cells are outlined without a
        // fill colour of their own.
        EXPECT_EQ(img.pixel(x + 15, y + 10), kYellow) << x << "," << y;
        EXPECT_EQ(img.pixel(x - 1, y + 10), kYellow) << x << "," << y;
        EXPECT_EQ(img.pixel(x + 30, y + 10), kYellow) << x << "," << y;
    }
    // Nothing below the second row.
    EXPECT_EQ(img.pixel(30, 75), kYellow);
}

TEST(QV_LabelCode, ShapesOfTheCells)
{
    // corner means the cell's top-left pixel (15, 15) is drawn; edge means the midpoints of its
    // left side (15, 25) and top side (30, 15) are drawn.
    struct Case { uint8_t shape; double radius; bool corner; bool edge; };
    const Case cases[] = {
        {stRectangle, 0, true, true},
        {stRoundRect, 10, false, true},
        // A radius below a half (inches) is no pixel: square corners.
        {stRoundRect, 0.2, true, true},
        {stEllipse, 0, false, true},
        {stCircle, 0, false, true},
        {stSquare, 0, false, false},
        {stRoundSquare, 0, false, false},
    };
    // Each case builds a fresh thumbnail, so shape and radius never carry over between cases.
    for (const Case &c : cases) {
        auto t = gridThumb(c.shape, c.radius);
        const QImage img = shot(t.get());
        EXPECT_EQ(img.pixel(15, 15) == kBlack, c.corner) << int(c.shape) << " r " << c.radius;
        EXPECT_EQ(img.pixel(15, 25) == kBlack, c.edge) << int(c.shape) << " r " << c.radius;
        EXPECT_EQ(img.pixel(30, 15) == kBlack, c.edge) << int(c.shape) << " r " << c.radius;
    }
}

TEST(QV_LabelCode, A4InAGalleryThumbnail)
{
    // 80 x 100, bevel width 2, margin 1, A4: inset 10, scale 90/297, a page of
    // 64 x 90 at (8, 5).
    TQV_LabelCode t;
    // No LabelSize page is set here, so the page comes from the constructed defaults.
    t.resize(80, 100);
    t.SetBevelOuter(TQV_LabelCode::bvNone);
    t.SetBevelWidth(2);
    t.SetColor(plat::clWhite);
    t.SetOutLabelCntFlag(false);
    t.SetOutLabelCodeFlag(false);
    t.LabelSize.Color = plat::clYellow;
    const QImage img = shot(&t);
    // Horizontally 210 * 90 / 297 is about 63.6, drawn as the 64 pixels 8..71; vertically the page
    // covers the 90 pixels 5..94. Each edge is checked with the white pixel just outside it.
    EXPECT_EQ(img.pixel(8, 50), kBlack);
    EXPECT_EQ(img.pixel(7, 50), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(71, 50), kBlack);
    EXPECT_EQ(img.pixel(72, 50), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(40, 5), kBlack);
    EXPECT_EQ(img.pixel(40, 4), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(40, 94), kBlack);
    EXPECT_EQ(img.pixel(40, 95), qRgb(255, 255, 255));
}

// Counts pixels of exactly colour c inside area; both borders are inclusive because QRect's
// right() and bottom() are the last pixel inside it.
int countColour(const QImage &img, QRgb c, QRect area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += img.pixel(x, y) == c;
    return n;
}

TEST(QV_LabelCode, CountAndCodeTexts)
{
    TQV_LabelCode t;
    t.resize(80, 100);
    t.SetBevelOuter(TQV_LabelCode::bvNone);
    t.SetBevelWidth(2);
    // The count text takes the font colour and the code text takes LabelCodeColor, so each can be
    // located by colour alone.
    t.Font().SetColor(plat::clBlue);
    t.SetLabelCodeColor(plat::clRed);
    const QRgb blue = qRgb(0, 0, 255), red = qRgb(255, 0, 0);

    // The count ("4") in the middle, the code near the bottom of the page.
    QImage img = shot(&t);
    const QRect middle(10, 15, 60, 70), upper(0, 0, 80, 60), bottom(8, 65, 64, 30);
    EXPECT_GT(countColour(img, blue, middle), 20);
    // Equal totals prove that no blue pixel lies outside the middle area, not only that some lie
    // inside it.
    EXPECT_EQ(countColour(img, blue, QRect(0, 0, 80, 100)), countColour(img, blue, middle));
    // upper is the top 60 rows, which the code text must avoid; bottom, the lower band of the
    // page, must hold some of it.
    EXPECT_EQ(countColour(img, red, upper), 0);
    EXPECT_GT(countColour(img, red, bottom), 5);

    t.SetOutLabelCntFlag(false);
    t.SetOutLabelCodeFlag(false);
    img = shot(&t);
    // With both flags off, neither colour appears anywhere in the widget.
    EXPECT_EQ(countColour(img, blue, QRect(0, 0, 80, 100)), 0);
    EXPECT_EQ(countColour(img, red, QRect(0, 0, 80, 100)), 0);
}

TEST(QV_LabelCode, BackImageCoversThePageAndDrawFlagHidesAll)
{
    auto t = gridThumb(stRectangle);
    SheetPicture pic;
    // A 10 x 10 picture covers the whole 100 x 100 page: its corners (5, 5) and (104, 104) and the
    // point (30, 25) inside a cell all show it, while (105, 105) just outside stays white.
    pic.SetBitmap(filled(10, 10, QColor(255, 0, 255)));
    t->SetBackImage(pic);
    QImage img = shot(t.get());
    EXPECT_EQ(img.pixel(5, 5), qRgb(255, 0, 255));
    EXPECT_EQ(img.pixel(30, 25), qRgb(255, 0, 255));
    EXPECT_EQ(img.pixel(104, 104), qRgb(255, 0, 255));
    EXPECT_EQ(img.pixel(105, 105), qRgb(255, 255, 255));

    t->SetDrawFlag(false);
    img = shot(t.get());
    // With DrawFlag off all 110 * 110 pixels are white, so neither page, cells nor picture is
    // drawn.
    EXPECT_EQ(countColour(img, qRgb(255, 255, 255), QRect(0, 0, 110, 110)), 110 * 110);
}

TEST(QV_LabelCode, HoverAndClicks)
{
    TQV_LabelCode t;
    QStringList events;
    // The enter callback records whether it received the widget itself as sender.
    t.OnMouseEnter = [&](QObject *s) { events << (s == &t ? "enter" : "?"); };
    t.OnMouseLeave = [&](QObject *) { events << "leave"; };
    t.OnMouseDown = [&](QObject *) { events << "down"; };
    t.OnMouseUp = [&](QObject *) { events << "up"; };
    t.OnClick = [&](QObject *) { events << "click"; };
    t.OnDblClick = [&](QObject *) { events << "dbl"; };
    sendEnter(&t);
    EXPECT_EQ(t.cursor().shape(), Qt::PointingHandCursor);
    sendMouse(&t, QEvent::MouseButtonPress, QPoint(5, 5));
    sendMouse(&t, QEvent::MouseButtonRelease, QPoint(5, 5));
    sendMouse(&t, QEvent::MouseButtonDblClick, QPoint(5, 5));
    sendLeave(&t);
    EXPECT_EQ(t.cursor().shape(), Qt::ArrowCursor);
    // click is recorded between down and up, and the double-click adds only dbl, with no second
    // down or click.
    EXPECT_EQ(events, QStringList({"enter", "down", "click", "up", "dbl", "leave"}));
}

TEST(QV_LabelBtn, ClaimsItsNameAndGivesHoverFeedback)
{
    // The button variant reports its own class name and defaults to round-rectangle cells and no
    // auto-default.
    TQV_LabelBtn b;
    EXPECT_EQ(ControlClassName(&b), QStringLiteral("TQV_LabelBtn"));
    EXPECT_EQ(b.font().family(), QStringLiteral("Arial"));
    EXPECT_FALSE(b.autoDefault());
    EXPECT_EQ(b.LabelSize.LabelCode, QStringLiteral("V2719"));
    EXPECT_EQ(b.LabelSize.Shape, stRoundRect);

    QStringList events;
    b.OnMouseEnter = [&](QObject *s) {
        events << (s == &b ? "enter" : "?");
    };
    b.OnMouseLeave = [&](QObject *) { events << "leave"; };
    b.OnMouseDown = [&](QObject *) { events << "down"; };
    b.OnMouseUp = [&](QObject *) { events << "up"; };
    b.OnClick = [&](QObject *) { events << "click"; };
    sendEnter(&b);
    EXPECT_EQ(b.cursor().shape(), Qt::PointingHandCursor);
    sendMouse(&b, QEvent::MouseButtonPress, QPoint(5, 5));
    sendMouse(&b, QEvent::MouseButtonRelease, QPoint(5, 5));
    sendLeave(&b);
    EXPECT_EQ(b.cursor().shape(), Qt::ArrowCursor);
    // Same order as the thumbnail: click is recorded between down and up.
    EXPECT_EQ(events, QStringList({"enter", "down", "click", "up", "leave"}));
}

} // namespace
