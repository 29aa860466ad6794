/*
 * Tests pin down how plat::Canvas draws on a QImage, a QPainter or a PDF writer. Each test paints
 * on a small image through Canvas calls and then compares single pixels, or the box of ink,
 * against colour constants. Most tests put the Canvas in its own brace block, or call end(),
 * before reading the image back. MeasureCanvas stands in wherever only text metrics are asked.
 * Together the tests cover pen width and style, brushes and hatching, figures, raster modes, text
 * placement and metrics, mapping modes, regions and clipping, and pixel and image copies.
 */
#include "common/CanvasTestUtil.h"
#include "platform/Canvas.h"

#include "common/TestEnv.h"

#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

using namespace plat;
using namespace canvastest;

namespace {
// Frame of Rectangle(10, 10, 20, 20) along row 15, black pen on a red brush:
// which columns are pen, which are brush, which untouched.
struct FrameCase {
    // Label streamed with each failing expectation, so the failing case can be told apart.
    const char *what;
    // Pen width passed to SetWidth; widths 0 and 1 are expected to give the same one-pixel frame.
    int width;
    TPenStyle style;
    // Column lists on row 15 that must be black (pen), red (brush) or white (untouched).
    QList<int> pen, brush, untouched;
};
} // namespace

TEST(Canvas, RectangleFrameByPenWidthAndStyle)
{
    // The rectangle spans 10..19, since its right edge at 20 is exclusive. A centred 3-pixel pen
    // straddles each edge by one pixel, giving 9..11 and 18..20. An inside-frame pen stays within
    // 10..19, giving 10..12 and 17..19. With a clear pen the brush fills 10..18, one column short,
    // and leaves 19 white.
    const FrameCase cases[] = {
        {"width 0", 0, psSolid, {10, 19}, {11, 18}, {9, 20}},
        {"width 1", 1, psSolid, {10, 19}, {11, 18}, {9, 20}},
        {"width 3 centred", 3, psSolid, {9, 10, 11, 18, 19, 20}, {12, 17}, {8, 21}},
        {"width 3 inside frame", 3, psInsideFrame, {10, 11, 12, 17, 18, 19}, {13, 16}, {9, 20}},
        {"clear pen fills one less", 1, psClear, {}, {10, 18}, {9, 19}},
    };
    for (const FrameCase &c : cases) {
        QImage img = blank(40, 40);
        {
            // A fresh Canvas per case, so no pen or brush setting leaks from one case into the
            // next.
            Canvas cv(&img);
            cv.Pen().SetWidth(c.width);
            cv.Pen().SetStyle(c.style);
            cv.Brush().SetColor(clRed);
            // Without a SetColor call the pen is expected to draw black.
            cv.Rectangle(10, 10, 20, 20);
        }
        for (int x : c.pen)
            EXPECT_EQ(px(img, x, 15), clBlack) << c.what << " x=" << x;
        for (int x : c.brush)
            EXPECT_EQ(px(img, x, 15), clRed) << c.what << " x=" << x;
        for (int x : c.untouched)
            EXPECT_EQ(px(img, x, 15), clWhite) << c.what << " x=" << x;
    }
}

TEST(Canvas, RectangleRightAndBottomExclusiveAndClearBrush)
{
    // The Canvas is left with its default pen, so the frame is expected in black.
    QImage img = blank(40, 40);
    {
        Canvas cv(&img);
        // With bsClear only the pen outline is drawn; the later SetColor on the same brush is
        // expected to bring filling back for FillRect.
        cv.Brush().SetStyle(bsClear);
        cv.Rectangle(10, 10, 20, 20);
        cv.Brush().SetColor(clBlue);
        cv.FillRect(QRect(25, 25, 5, 5)); // 25..29
    }
    // The last pen pixel sits at 19,19, one short of the given right and bottom of 20.
    EXPECT_EQ(px(img, 19, 19), clBlack);
    EXPECT_EQ(px(img, 20, 15), clWhite);
    EXPECT_EQ(px(img, 15, 20), clWhite);
    EXPECT_EQ(px(img, 15, 15), clWhite); // clear brush leaves the inside alone
    // FillRect takes a QRect of width 5 starting at 25, so it covers 25..29 and leaves 24 and 30
    // white.
    EXPECT_EQ(px(img, 29, 29), clBlue);
    EXPECT_EQ(px(img, 30, 27), clWhite);
    EXPECT_EQ(px(img, 24, 27), clWhite);
}

TEST(Canvas, LineToLeavesOutItsEndPoint)
{
    QImage img = blank(40, 40);
    {
        Canvas cv(&img);
        cv.MoveTo(10, 5);
        cv.LineTo(20, 5);
        cv.LineTo(20, 15);
        // PenPos follows the last LineTo target, even though that end point itself is not inked.
        EXPECT_EQ(cv.PenPos(), QPoint(20, 15));
    }
    // Row 5 is inked from 10 through 19. Pixel 20,5 is then inked by the vertical segment, which
    // starts there.
    for (int x = 10; x < 20; ++x)
        EXPECT_EQ(px(img, x, 5), clBlack) << x;
    EXPECT_EQ(px(img, 9, 5), clWhite);
    for (int y = 5; y < 15; ++y)
        EXPECT_EQ(px(img, 20, y), clBlack) << y;
    EXPECT_EQ(px(img, 20, 15), clWhite);
}

TEST(Canvas, DashesOnlyForThinPensUnlessGeometric)
{
    // Draws one horizontal line from 10 to 110 and counts the white pixels in columns 12..99. That
    // span holds 88 pixels, so a pen that draws nothing yields exactly 88.
    auto gapsOnRow = [](int width, TPenStyle style, bool geometric) {
        QImage img = blank(120, 20);
        Canvas cv(&img);
        cv.Brush().SetStyle(bsClear);
        cv.Pen().SetWidth(width);
        cv.Pen().SetStyle(style);
        if (geometric)
            cv.SelectGeometricPen();
        cv.MoveTo(10, 10);
        cv.LineTo(110, 10);
        // end() is called here because the lambda returns before the Canvas goes out of scope, and
        // the pixels are read first.
        cv.end();
        int gaps = 0;
        for (int x = 12; x < 100; ++x)
            gaps += px(img, x, 10) == clWhite;
        return gaps;
    };
    EXPECT_GT(gapsOnRow(1, psDash, false), 10);
    EXPECT_GT(gapsOnRow(1, psDot, false), 30);
    // A cosmetic-style pen 3 wide is expected to ignore its dash style and draw solid, while
    // SelectGeometricPen keeps the dashes.
    EXPECT_EQ(gapsOnRow(3, psDash, false), 0); // wide cosmetic-style pens draw solid
    EXPECT_GT(gapsOnRow(3, psDash, true), 5);  // geometric pens keep their dashes
    // ... and their dots, which a wide pen draws as squares.
    for (TPenStyle dotted : {psDot, psDashDot, psDashDotDot}) {
        EXPECT_GT(gapsOnRow(3, dotted, true), 5) << int(dotted);
        // The upper bound of 60 out of 88 shows the dots of a wide geometric pen stay visible as
        // squares rather than shrinking to specks.
        EXPECT_LT(gapsOnRow(3, dotted, true), 60) << int(dotted);
    }
    EXPECT_EQ(gapsOnRow(3, psSolid, true), 0);
    EXPECT_EQ(gapsOnRow(3, psClear, true), 88); // the null pen
}

TEST(Canvas, GeometricPenHasSquareCapsAndLastsUntilThePenChanges)
{
    QImage img = blank(60, 40);
    Canvas cv(&img);
    cv.Pen().SetWidth(6);
    // SelectGeometricPen is called after SetWidth; the assertions below check that the width of 6
    // takes effect.
    cv.SelectGeometricPen();
    EXPECT_TRUE(cv.geometricPen());
    cv.MoveTo(20, 20);
    cv.LineTo(40, 20);
    // Square caps reach half the width beyond both ends.
    EXPECT_EQ(px(img, 18, 20), clBlack);
    EXPECT_EQ(px(img, 42, 20), clBlack);
    EXPECT_EQ(px(img, 14, 20), clWhite);
    // Changing any pen attribute is expected to drop the geometric selection, so it must be
    // selected again after each pen change.
    cv.Pen().SetColor(clRed);
    EXPECT_FALSE(cv.geometricPen());
}

TEST(Canvas, OpaqueGapsOfStyledPenTakeTheBrushColour)
{
    QImage img = blank(80, 20);
    {
        Canvas cv(&img);
        // The brush colour is set but its style is not, so the gaps between dots are expected to
        // be painted opaquely in yellow rather than left white.
        cv.Pen().SetStyle(psDot);
        cv.Brush().SetColor(clYellow);
        cv.MoveTo(5, 10);
        cv.LineTo(75, 10);
    }
    int yellow = 0, black = 0;
    for (int x = 5; x < 75; ++x) {
        yellow += px(img, x, 10) == clYellow;
        black += px(img, x, 10) == clBlack;
    }
    EXPECT_GT(yellow, 20);
    EXPECT_GT(black, 20);
}

TEST(Canvas, HatchBrushDrawsAPatternOverTheBackground)
{
    // Every hatch style leaves the background visible, so over half the 32x32 area stays white
    // while more than one twentieth takes the brush colour.
    const TBrushStyle styles[] = {bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross};
    for (TBrushStyle s : styles) {
        QImage img = blank(40, 40);
        {
            Canvas cv(&img);
            cv.Brush().SetColor(clBlue);
            cv.Brush().SetStyle(s);
            cv.FillRect(QRect(0, 0, 32, 32));
        }
        int blue = 0, white = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                (px(img, x, y) == clBlue ? blue : white) += 1;
        EXPECT_GT(blue, 32 * 32 / 20) << enumToName(s).toStdString();
        EXPECT_GT(white, 32 * 32 / 2) << enumToName(s).toStdString(); // background stays
    }
    // Horizontal hatching: whole rows of brush colour, columns alike.
    QImage img = blank(40, 40);
    {
        Canvas cv(&img);
        cv.Brush().SetColor(clBlue);
        cv.Brush().SetStyle(bsHorizontal);
        cv.FillRect(QRect(0, 0, 32, 32));
    }
    int fullRows = 0;
    // Each row must be entirely blue or entirely white. At least three full blue rows prove the
    // horizontal hatch repeats within 32 pixels.
    for (int y = 0; y < 32; ++y) {
        int n = 0;
        for (int x = 0; x < 32; ++x)
            n += px(img, x, y) == clBlue;
        fullRows += n == 32;
        EXPECT_TRUE(n == 0 || n == 32) << y;
    }
    EXPECT_GE(fullRows, 3);

    // Forward diagonal runs down to the right ("\\"), backward up to the right ("/").
    struct Diag { TBrushStyle style; int dx; };
    for (const Diag d : {Diag{bsFDiagonal, 1}, Diag{bsBDiagonal, -1}}) {
        QImage h = blank(40, 40);
        {
            Canvas cv(&h);
            cv.Brush().SetColor(clBlue);
            cv.Brush().SetStyle(d.style);
            cv.FillRect(QRect(0, 0, 40, 40));
        }
        // Hatch lines are checked through pixel equality with the neighbour one row down. For the
        // forward diagonal that neighbour is at x+1, so lines run down to the right; for the
        // backward diagonal it is at x-1. The test starts at 4 so both neighbours stay inside the
        // 40x40 image.
        for (int y = 4; y < 30; ++y)
            for (int x = 4; x < 30; ++x)
                ASSERT_EQ(px(h, x, y), px(h, x + d.dx, y + 1)) << enumToName(d.style).toStdString();
    }
}

TEST(Canvas, FiguresFillWhatTheyShould)
{
    QImage img = blank(220, 120);
    {
        Canvas cv(&img);
        cv.Brush().SetColor(clRed);
        // The ellipse fills its inside, as checked at the centre 50,50, while the bounding-box
        // corner at 3,3 stays white.
        cv.Ellipse(0, 0, 100, 100);
        // Upper right quarter: from the point at 0 degrees counter-clockwise to 90.
        cv.Pie(110, 0, 210, 100, 210, 50, 160, 0);
    }
    EXPECT_EQ(px(img, 50, 50), clRed);
    EXPECT_EQ(px(img, 3, 3), clWhite);
    EXPECT_EQ(px(img, 185, 25), clRed);
    EXPECT_EQ(px(img, 135, 75), clWhite);
    EXPECT_EQ(px(img, 135, 25), clWhite);
    EXPECT_EQ(px(img, 185, 75), clWhite);

    QImage chord = blank(120, 120);
    {
        Canvas cv(&chord);
        cv.Brush().SetColor(clRed);
        // The same 0 to 90 degree endpoints as the pie. A chord fills only the segment cut off by
        // the straight line between them, so 60,40 on the centre's side stays white.
        cv.Chord(0, 0, 100, 100, 100, 50, 50, 0);
    }
    EXPECT_EQ(px(chord, 80, 20), clRed);   // between the arc and its chord
    EXPECT_EQ(px(chord, 60, 40), clWhite); // on the centre's side of the chord

    QImage arc = blank(120, 120);
    {
        Canvas cv(&arc);
        cv.Brush().SetColor(clRed);
        // Arc strokes only the counter-clockwise quarter between its radial points and fills
        // nothing. The polygon drawn after it shows the red brush is still in force.
        cv.Arc(0, 0, 100, 100, 100, 50, 50, 0);
        cv.Polygon(QPolygon({QPoint(10, 110), QPoint(30, 110), QPoint(20, 100)}));
    }
    EXPECT_EQ(px(arc, 75, 25), clWhite); // an arc fills nothing
    EXPECT_FALSE(inkBox(arc, QRect(96, 40, 4, 8)).isNull()); // the arc at 0 degrees
    EXPECT_FALSE(inkBox(arc, QRect(45, 0, 10, 4)).isNull()); // ... and at 90
    EXPECT_TRUE(inkBox(arc, QRect(0, 45, 10, 10)).isNull()); // the other quarters are not drawn
    EXPECT_TRUE(inkBox(arc, QRect(45, 90, 10, 10)).isNull());
    EXPECT_EQ(px(arc, 20, 107), clRed);
}

TEST(Canvas, PenModes)
{
    QImage img = blank(40, 20);
    {
        Canvas cv(&img);
        // pmNot inverts what is already there, so a line drawn once over white turns black and a
        // second pass over the same pixels restores white.
        cv.Pen().SetMode(pmNot);
        cv.MoveTo(0, 5);
        cv.LineTo(30, 5);
        cv.MoveTo(0, 10);
        cv.LineTo(30, 10);
        cv.MoveTo(0, 10);
        cv.LineTo(30, 10); // twice: back to white
        // In pmXor a white pen over a white background gives black, as checked on row 15.
        cv.Pen().SetMode(pmXor);
        cv.Pen().SetColor(clWhite);
        cv.MoveTo(0, 15);
        cv.LineTo(30, 15);
    }
    EXPECT_EQ(px(img, 10, 5), clBlack);
    EXPECT_EQ(px(img, 10, 10), clWhite);
    EXPECT_EQ(px(img, 10, 15), clBlack);
}

TEST(Canvas, TextOutTopLeftWithOpaqueOrClearBackground)
{
    QImage img = blank(200, 80);
    {
        Canvas cv(&img);
        cv.Font().SetName(kFont);
        // A negative height asks for the em size in pixels; the positive form asks for the whole
        // cell height.
        cv.Font().SetHeight(-20);
        cv.Brush().SetColor(clYellow);
        cv.TextOut(10, 10, "HHH");
        // TextOut is expected to move PenPos to the end of the drawn text.
        EXPECT_EQ(cv.PenPos(), QPoint(10 + cv.TextWidth("HHH"), 10));
        cv.Brush().SetStyle(bsClear);
        cv.TextOut(100, 10, "HHH");
    }
    const QRect ink = inkBox(img, QRect(0, 0, 95, 80));
    ASSERT_FALSE(ink.isNull());
    EXPECT_GE(ink.top(), 10);
    EXPECT_LE(ink.top(), 16);
    EXPECT_GE(ink.left(), 10);
    EXPECT_NEAR(ink.height(), 15, 3); // cap height of a 20-pixel em
    // With a solid brush the text cell is filled in the brush colour, so 10,11 is yellow even
    // where no glyph ink lies. After bsClear the cell at 100,11 stays white.
    EXPECT_EQ(px(img, 10, 11), clYellow); // opaque cell
    const QRect ink2 = inkBox(img, QRect(95, 0, 105, 80));
    // Both strings share the same top y and font, so their ink must start on the same row.
    EXPECT_EQ(ink2.top(), ink.top());
    EXPECT_EQ(px(img, 100, 11), clWhite); // transparent
}

TEST(Canvas, TextMetricsAndAlignment)
{
    MeasureCanvas cv;
    cv.Font().SetName(kFont);
    cv.Font().SetHeight(-20);
    const QSize e = cv.TextExtent("Hello");
    EXPECT_GT(e.width(), 40);
    // TextExtent reports the line height, ascent plus descent, for the string. TextHeight must
    // give that same height for any text.
    EXPECT_NEAR(e.height(), 23, 2); // ascent + descent of a 20-pixel em
    EXPECT_EQ(cv.TextWidth("Hello"), e.width());
    EXPECT_EQ(cv.TextHeight("x"), e.height());
    // Passing the measured cell height as a positive height is expected to reproduce it within one
    // pixel.
    cv.Font().SetHeight(e.height()); // the same cell height asked directly
    EXPECT_NEAR(cv.TextHeight("x"), e.height(), 1);

    QImage img = blank(200, 60);
    {
        Canvas c(&img);
        c.Font().SetName(kFont);
        c.Font().SetHeight(-20);
        c.Brush().SetStyle(bsClear);
        // Right and bottom alignment make 150,50 the lower-right corner of the text cell, so the
        // ink must end at or before it.
        c.SetTextAlign(TA_RIGHT | TA_BOTTOM);
        c.TextOut(150, 50, "HH");
    }
    const QRect ink = inkBox(img);
    EXPECT_LE(ink.right(), 150);
    EXPECT_GE(ink.right(), 145);
    EXPECT_LE(ink.bottom(), 50);
    EXPECT_GE(ink.bottom(), 40);
}

TEST(Canvas, EscapementTurnsTextCounterClockwise)
{
    QImage img = blank(200, 200);
    {
        Canvas cv(&img);
        cv.Font().SetName(kFont);
        cv.Font().SetHeight(-20);
        // An escapement of 900 turns the text a quarter turn counter-clockwise, so the ink forms a
        // tall, narrow strip that rises from the reference point.
        cv.Font().SetEscapement(900);
        cv.Brush().SetStyle(bsClear);
        cv.TextOut(50, 150, "HHHHHHHH");
    }
    const QRect ink = inkBox(img);
    ASSERT_FALSE(ink.isNull());
    EXPECT_GT(ink.height(), 3 * ink.width()); // a vertical strip
    EXPECT_LE(ink.bottom(), 150);             // running upwards from the reference point
    EXPECT_GE(ink.left(), 50);                // the top of the letters faces left
    EXPECT_LE(ink.right(), 50 + 24);
}

TEST(Canvas, TextRectClipsAndFills)
{
    QImage img = blank(200, 60);
    {
        Canvas cv(&img);
        cv.Font().SetName(kFont);
        cv.Font().SetHeight(-20);
        cv.Brush().SetColor(clAqua);
        // The text starts at 10,10 and is far longer than the 30-pixel rectangle. Everything
        // outside 10..39 is clipped, while the whole rectangle is filled in the brush colour.
        cv.TextRect(QRect(10, 10, 30, 30), 10, 10, "HHHHHHHHHH");
    }
    EXPECT_EQ(px(img, 38, 38), clAqua); // the whole rectangle is filled
    const QRect ink = inkBox(img);
    EXPECT_LE(ink.right(), 39);
    EXPECT_EQ(px(img, 45, 20), clWhite);
}

TEST(Canvas, DrawTextBreaksWords)
{
    MeasureCanvas cv;
    cv.Font().SetName(kFont);
    cv.Font().SetHeight(-12);
    const int w = cv.TextWidth("word word");
    // A rectangle 2 pixels wider than "word word" holds two words per line, so four words break
    // into two lines.
    QRect r(0, 0, w + 2, 0);
    // With DT_CALCRECT DrawText returns the height and resizes r to the text actually laid out,
    // whose width is that of "word word".
    const int h = cv.DrawText(r, "word word word word", DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(h, 2 * cv.TextHeight("Wg"));
    EXPECT_EQ(r.height(), h);
    EXPECT_EQ(r.width(), w);
    QRect one(0, 0, 10, 0);
    // The ampersand is expected to be left out of the measured width, so "&Save" measures as
    // "Save".
    cv.DrawText(one, "&Save", DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(one.width(), cv.TextWidth("Save"));
}

TEST(Canvas, LoMetricMapsTenthsOfMillimetreWithYUp)
{
    QImage img = blank(300, 300);
    {
        Canvas cv(&img);
        // MM_LOMETRIC units are tenths of a millimetre with y growing upwards. 254 units make one
        // inch, 96 device pixels on this image, so 254,-254 maps to 96,96, and 192,48 maps back to
        // 508,-127.
        cv.SetMapMode(MM_LOMETRIC);
        EXPECT_EQ(cv.LPtoDP(QPoint(254, -254)), QPoint(96, 96));
        EXPECT_EQ(cv.DPtoLP(QPoint(192, 48)), QPoint(508, -127));
        cv.Brush().SetColor(clRed);
        // One inch square that maps to device 96..191 on both axes; the right edge at 192 is
        // exclusive.
        cv.Rectangle(254, -254, 508, -508); // one inch square, one inch in
        // The viewport origin puts logical 0,0 at device 200,200. The fill then runs one inch
        // right and down from there, covering device 200 through 295.
        cv.SetViewportOrg(200, 200);
        cv.Brush().SetColor(clBlue);
        cv.FillRect(QRect(QPoint(0, 0), QPoint(253, -255))); // one inch right and down
    }
    EXPECT_EQ(px(img, 96, 150), clBlack);
    EXPECT_EQ(px(img, 191, 150), clBlack);
    EXPECT_EQ(px(img, 192, 150), clWhite);
    EXPECT_EQ(px(img, 150, 150), clRed);
    EXPECT_EQ(px(img, 95, 150), clWhite);
    EXPECT_EQ(px(img, 200, 200), clBlue);
    EXPECT_EQ(px(img, 295, 295), clBlue);
    EXPECT_EQ(px(img, 199, 250), clWhite);
}

TEST(Canvas, LoMetricTextStaysUpright)
{
    QImage img = blank(300, 200);
    {
        Canvas cv(&img);
        cv.SetMapMode(MM_LOMETRIC);
        cv.Font().SetName(kFont);
        // -200 tenths of a millimetre is 20 mm, about 76 pixels at 96 dpi. TextHeight answers in
        // logical units, about 230 tenths of a millimetre for the whole cell.
        cv.Font().SetHeight(-200); // 20 mm: about 76 pixels
        cv.Brush().SetStyle(bsClear);
        EXPECT_NEAR(cv.TextHeight("T"), 230, 10);
        // Logical y -100 lies about 38 device pixels down the page, which is why the ink must
        // start at row 38 or below.
        cv.TextOut(254, -100, "T");
    }
    const QRect ink = inkBox(img);
    ASSERT_FALSE(ink.isNull());
    EXPECT_GE(ink.top(), 38);             // below the reference point on the page
    EXPECT_NEAR(ink.height(), 55, 8);     // cap height of a 76-pixel em
    // A "T" has its bar on top: the top rows are wide, the bottom rows narrow.
    const int topRow = inkInRow(img, ink.top() + 2, ink.left(), ink.right());
    const int bottomRow = inkInRow(img, ink.bottom() - 2, ink.left(), ink.right());
    // Comparing the ink in a row near the top with a row near the bottom checks the glyph is
    // upright rather than mirrored by the flipped y axis.
    EXPECT_GT(topRow, 3 * bottomRow);
}

TEST(Canvas, WindowOriginShiftsLogicalCoordinates)
{
    QImage img = blank(50, 50);
    {
        Canvas cv(&img);
        // With the window origin at 100,100, logical 110,110 lands on device 10,10, and the 5x5
        // fill covers 10..14.
        cv.SetWindowOrg(100, 100);
        cv.Brush().SetColor(clRed);
        cv.FillRect(QRect(110, 110, 5, 5));
    }
    EXPECT_EQ(px(img, 10, 10), clRed);
    EXPECT_EQ(px(img, 15, 15), clWhite);
}

TEST(Canvas, RegionsCombine)
{
    // The regions overlap in columns 10..19. Probe points at x 5, 15 and 25 sample the part only
    // in a, the overlap, and the part only in b.
    const TRegion a = TRegion::CreateRectRgn(0, 0, 20, 20);
    const TRegion b = TRegion::CreateRectRgn(10, 0, 30, 20);
    struct Case { RegionCombine mode; bool left, middle, right; };
    const Case cases[] = {
        {RGN_AND, false, true, false},
        {RGN_OR, true, true, true},
        {RGN_DIFF, true, false, false},
        {RGN_XOR, true, false, true},
        {RGN_COPY, true, true, false},
    };
    for (const Case &c : cases) {
        const TRegion r = a.combined(b, c.mode);
        EXPECT_EQ(r.contains(QPoint(5, 5)), c.left) << c.mode;
        EXPECT_EQ(r.contains(QPoint(15, 5)), c.middle) << c.mode;
        EXPECT_EQ(r.contains(QPoint(25, 5)), c.right) << c.mode;
    }
    EXPECT_TRUE(a.contains(QPoint(19, 19)));
    EXPECT_FALSE(a.contains(QPoint(20, 19))); // right edge excluded
    EXPECT_EQ(a.boundingRect(), QRect(0, 0, 20, 20));
    // Disjoint rectangles intersect to an empty region.
    EXPECT_TRUE(TRegion::CreateRectRgn(0, 0, 10, 10).combined(TRegion::CreateRectRgn(20, 20, 30, 30), RGN_AND).isEmpty());
    // offset shifts a copy, so the bounding box moves by 100 while a keeps its own.
    TRegion moved = a;
    moved.offset(100, 0);
    EXPECT_EQ(moved.boundingRect(), QRect(100, 0, 20, 20));
    const TRegion e = TRegion::CreateEllipticRgn(0, 0, 100, 100);
    EXPECT_TRUE(e.contains(QPoint(50, 50)));
    EXPECT_FALSE(e.contains(QPoint(5, 5)));
    const TRegion tri = TRegion::CreatePolygonRgn(QPolygon({QPoint(0, 0), QPoint(100, 0), QPoint(0, 100)}));
    EXPECT_TRUE(tri.contains(QPoint(10, 10)));
    EXPECT_FALSE(tri.contains(QPoint(90, 90)));
}

TEST(Canvas, ClipRegionLimitsDrawing)
{
    QImage img = blank(100, 100);
    {
        Canvas cv(&img);
        // A disc less its centre hole.
        const TRegion disc = TRegion::CreateEllipticRgn(0, 0, 100, 100)
                                 .combined(TRegion::CreateEllipticRgn(40, 40, 60, 60), RGN_DIFF);
        // The region combined with RGN_DIFF is selected, so the fill reaches the ring but not the
        // centre hole at 50,50. ClipRect reports the region's bounding box.
        cv.SelectClipRgn(&disc);
        cv.Brush().SetColor(clRed);
        cv.FillRect(QRect(0, 0, 100, 100));
        EXPECT_EQ(cv.ClipRect(), QRect(0, 0, 100, 100));
        // Passing nullptr removes the selected region. The clip rectangles after it start from the
        // whole device: 0..9 less 0..4 leaves columns 5..9.
        cv.SelectClipRgn(nullptr);
        cv.IntersectClipRect(0, 0, 10, 10);
        cv.ExcludeClipRect(0, 0, 5, 10);
        cv.Brush().SetColor(clBlue);
        cv.FillRect(QRect(0, 0, 100, 100));
        EXPECT_EQ(cv.ClipRect(), QRect(5, 0, 5, 10));
    }
    EXPECT_EQ(px(img, 20, 50), clRed);
    EXPECT_EQ(px(img, 50, 50), clWhite);
    EXPECT_EQ(px(img, 97, 3), clWhite);
    EXPECT_EQ(px(img, 7, 5), clBlue);
    EXPECT_EQ(px(img, 2, 5), clWhite);
    EXPECT_EQ(px(img, 12, 5), clWhite);
}

TEST(Canvas, ClipOfThePainterStaysWhenRegionsAreRemoved)
{
    QImage img = blank(50, 50);
    {
        QPainter p(&img);
        // The painter's own clip is intersected with the selected region, so red lands only in
        // 10..19.
        p.setClipRect(0, 0, 20, 20);
        Canvas cv(p);
        const TRegion r = TRegion::CreateRectRgn(10, 10, 40, 40);
        cv.SelectClipRgn(&r);
        cv.Brush().SetColor(clRed);
        cv.FillRect(QRect(0, 0, 50, 50));
        // Removing the region is expected to bring back the painter's clip rather than none, so
        // the blue strip stops at row 19.
        cv.SelectClipRgn(nullptr);
        cv.Brush().SetColor(clBlue);
        cv.FillRect(QRect(0, 0, 5, 50));
    }
    EXPECT_EQ(px(img, 15, 15), clRed);
    EXPECT_EQ(px(img, 25, 25), clWhite);
    EXPECT_EQ(px(img, 2, 2), clBlue);
    EXPECT_EQ(px(img, 2, 30), clWhite);
}

TEST(Canvas, RegionsOnAnUnclippedPainterComeOffWithTheCanvas)
{
    QImage img = blank(50, 50);
    QPainter p(&img);
    {
        Canvas cv(p);
        const TRegion r = TRegion::CreateRectRgn(10, 10, 20, 20);
        cv.SelectClipRgn(&r);
        // Selecting the same region twice must not stack clips. After removal the painter is to
        // have no clipping at all.
        cv.SelectClipRgn(&r); // the same region again
        cv.Brush().SetColor(clRed);
        cv.FillRect(QRect(0, 0, 50, 50));
        cv.SelectClipRgn(nullptr);
        EXPECT_FALSE(p.hasClipping());
        cv.Brush().SetColor(clBlue);
        cv.FillRect(QRect(0, 40, 5, 5));
        const TRegion last = TRegion::CreateRectRgn(30, 30, 35, 35);
        // This region is still selected when the Canvas goes away. The painter must come back
        // unclipped, as the later fill at 45,0 proves.
        cv.SelectClipRgn(&last);
        EXPECT_EQ(cv.ClipRect(), QRect(30, 30, 5, 5));
    }
    EXPECT_FALSE(p.hasClipping());
    // Qt::green is full-intensity green and reads back as clLime.
    p.fillRect(QRect(45, 0, 5, 5), Qt::green);
    p.end();
    EXPECT_EQ(px(img, 15, 15), clRed);
    EXPECT_EQ(px(img, 25, 25), clWhite);
    EXPECT_EQ(px(img, 2, 42), clBlue);
    EXPECT_EQ(px(img, 47, 2), clLime);
}

TEST(Canvas, LineToStartsWhereTheLastTextEnded)
{
    QImage img = blank(200, 60);
    int end = 0;
    {
        Canvas cv(&img);
        cv.Font().SetName(kFont);
        cv.Font().SetHeight(-20);
        cv.Brush().SetStyle(bsClear);
        cv.SetTextAlign(TA_LEFT | TA_TOP);
        cv.TextOut(10, 5, "HHH");
        end = 10 + cv.TextWidth("HHH");
        cv.Pen().SetColor(clRed);
        cv.LineTo(end, 50);
    }
    EXPECT_EQ(px(img, end, 30), clRed);
    EXPECT_EQ(px(img, end - 3, 30), clWhite);
}

TEST(Canvas, PixelsImagesAndCopies)
{
    QImage img = blank(60, 60);
    QImage src(2, 2, QImage::Format_RGB32);
    src.setPixelColor(0, 0, Qt::red);
    src.setPixelColor(1, 0, Qt::green);
    src.setPixelColor(0, 1, Qt::blue);
    src.setPixelColor(1, 1, Qt::black);
    {
        Canvas cv(&img);
        cv.SetPixel(1, 1, clRed);
        EXPECT_EQ(cv.Pixel(1, 1), clRed);
        // Reading outside the image returns -1.
        EXPECT_EQ(cv.Pixel(100, 1), -1);
        // The 2x2 source is stretched onto 20x20, so each source pixel becomes a 10x10 block: red
        // at 10..19, green from 20 across, blue from row 20 down, black at 20..29.
        cv.StretchDraw(QRect(10, 10, 20, 20), src);
        cv.Draw(40, 40, src);
        // The canvas copies from itself: the red block 10..19 lands at 40..49 on rows 0..9, so
        // 49,9 is red.
        cv.CopyRect(QRect(40, 0, 10, 10), cv, QRect(10, 10, 10, 10));
    }
    EXPECT_EQ(px(img, 19, 19), clRed);
    EXPECT_EQ(px(img, 20, 10), clLime);
    EXPECT_EQ(px(img, 10, 20), clBlue);
    EXPECT_EQ(px(img, 29, 29), clBlack);
    EXPECT_EQ(px(img, 30, 30), clWhite);
    EXPECT_EQ(px(img, 41, 40), clLime);
    EXPECT_EQ(px(img, 49, 9), clRed);

    // A translated painter: pixel reads follow the canvas coordinates.
    {
        QPainter p(&img);
        // The painter is shifted right by 30, so Pixel(-29,1) reads device pixel 1,1, which
        // SetPixel made red above.
        p.translate(30, 0);
        Canvas cv(p);
        EXPECT_EQ(cv.Pixel(-29, 1), clRed);
    }
}

TEST(Canvas, ResolutionComesFromTheDevice)
{
    QPdfWriter pdf(testenv::makeTempDir(QStringLiteral("pdf")) + QStringLiteral("/page.pdf"));
    // At 600 dpi, 254 tenths of a millimetre is one inch, so it maps to 600 device units, and -127
    // maps to 300.
    pdf.setResolution(600);
    Canvas cv(&pdf);
    ASSERT_TRUE(cv.isActive());
    EXPECT_EQ(cv.dpiX(), 600);
    cv.SetMapMode(MM_LOMETRIC);
    EXPECT_EQ(cv.LPtoDP(QPoint(254, -127)), QPoint(600, 300));
    cv.Font().SetName(kFont);
    cv.Font().SetHeight(-254); // one inch
    // A height of -254 is a one-inch em, so the device font's pixel size must equal the 600 dpi
    // resolution.
    EXPECT_EQ(cv.deviceFont().pixelSize(), 600);
    cv.Rectangle(0, 0, 254, -254);
    cv.TextOut(0, -300, "PDF");
}

// GDI draws a thin line from its start point up to, not including, its end
// point, whichever way it runs.
TEST(Canvas, ThinLinesIncludeStartAndExcludeEndInEveryDirection)
{
    struct Case { const char *what; QPoint from, to; QList<QPoint> ink, blank; };
    const Case cases[] = {
        {"down", {10, 12}, {10, 15}, {{10, 12}, {10, 14}}, {{10, 15}, {10, 11}}},
        {"up", {10, 15}, {10, 12}, {{10, 15}, {10, 13}}, {{10, 12}, {10, 16}}},
        {"right", {5, 10}, {10, 10}, {{5, 10}, {9, 10}}, {{10, 10}, {4, 10}}},
        {"left", {10, 10}, {5, 10}, {{10, 10}, {6, 10}}, {{5, 10}, {11, 10}}},
        {"up-left diagonal", {15, 15}, {10, 10}, {{15, 15}, {11, 11}}, {{10, 10}, {16, 16}}},
    };
    for (const Case &c : cases) {
        // Widths 0 and 1 are both thin pens and must give the same start-inclusive, end-exclusive
        // rule.
        for (int width : {0, 1}) {
            QImage img = blank(30, 30);
            {
                Canvas cv(&img);
                cv.Pen().SetWidth(width);
                cv.MoveTo(c.from.x(), c.from.y());
                cv.LineTo(c.to.x(), c.to.y());
            }
            for (const QPoint &p : c.ink)
                EXPECT_EQ(px(img, p.x(), p.y()), clBlack) << c.what << " width " << width << " at " << p.x() << "," << p.y();
            for (const QPoint &p : c.blank)
                EXPECT_EQ(px(img, p.x(), p.y()), clWhite) << c.what << " width " << width << " at " << p.x() << "," << p.y();
        }
    }
}

// Whether a text fits is what its shaped width says, whichever way it is
// settled: texts in Hangul, Latin (with ligature pairs), mixed, with a tab
// and a combining mark, at widths around their own.
TEST(Canvas, TextFitsAgreesWithTheShapedWidth)
{
    const char *fonts[] = {kFont, "NanumGothic"};
    const QString texts[] = {QStringLiteral("홍길동12"),      QStringLiteral("테헤란로 42길"),
                             QStringLiteral("office affluent"), QStringLiteral("서울시 강남구 KR01000042"),
                             QStringLiteral("a\tb"),            QStringLiteral("e\u0301te"),
                             QStringLiteral("ＡＢＣ 漢字"),      QString()};
    MeasureCanvas cv;
    for (const char *font : fonts) {
        for (int height : {-9, -12, -16, -31}) {
            cv.Font().SetName(QString::fromLatin1(font));
            cv.Font().SetHeight(height);
            for (const QString &t : texts) {
                const int exact = cv.TextWidth(t);
                // Checks three widths below and three above the exact shaped width. TextFits must
                // be true exactly when the shaped width is at most the given width.
                for (int w = exact - 3; w <= exact + 3; ++w)
                    EXPECT_EQ(cv.TextFits(t, w), exact <= w)
                        << font << " " << height << " '" << t.toStdString() << "' in " << w;
            }
        }
    }
}

// A text drawn on a box just filled in the brush looks as drawn plainly: its
// cell is filled where it reaches out of the box, left, centred or right.
TEST(Canvas, TextOnAFilledBoxLooksAsDrawnPlainly)
{
    struct Row {
        const char *what;
        unsigned align;
        int x;
        const char *text;
    };
    const Row rows[] = {
        {"inside", TA_LEFT, 30, "HH"},
        {"out to the right", TA_LEFT, 30, "HHHHHHHHHH"},
        {"out to the left", TA_RIGHT, 60, "HHHH"},
        {"centred inside", TA_CENTER, 70, "HH"},
        {"centred out", TA_CENTER, 70, "HHHHHHHHHHHH"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        const QRect box(20, 0, 100, 40);
        // Paints the same yellow box, then the text either with the box passed to TextOut or
        // without it. The two images must be identical pixel for pixel.
        const auto draw = [&](bool onBox) {
            QImage img = blank(240, 60);
            Canvas cv(&img);
            cv.Font().SetName(kFont);
            cv.Font().SetHeight(-20);
            cv.Brush().SetColor(clYellow);
            cv.FillRect(box);
            cv.SetTextAlign(r.align);
            if (onBox)
                cv.TextOut(r.x, 10, QString::fromLatin1(r.text), box);
            else
                cv.TextOut(r.x, 10, QString::fromLatin1(r.text));
            cv.end();
            return img;
        };
        const QImage plain = draw(false);
        // Equality of whole images covers the cell parts inside the box and the parts reaching
        // beyond it in either direction.
        EXPECT_EQ(draw(true), plain);
        if (std::string(r.what) == "out to the right") {
            // Ten letters from x 30 run past the box's right edge at 119, so the cell at 150
            // outside the box is yellow.
            EXPECT_EQ(px(plain, 150, 11), clYellow);
        }
        if (std::string(r.what) == "out to the left") {
            // Four letters right-aligned at 60 reach left of the box's edge at 20, so the cell at
            // 10 outside it is yellow.
            EXPECT_EQ(px(plain, 10, 11), clYellow);
        }
    }
}
