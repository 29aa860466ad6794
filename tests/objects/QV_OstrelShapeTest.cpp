// The free shape: every kind drawn and probed on the pixels, the box and
// pen rules, the polygon buffer, the clamps of the write accessors, the
// style setters, and every property through the component stream.
#include "objects/QV_OstrelShape.h"
#include "common/CanvasTestUtil.h"
#include "platform/Canvas.h"
#include "platform/ComponentStream.h"
#include "platform/Metafile.h"
#include "platform/PublishedProperties.h"
#include "sheet/ObjectStyle.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <functional>
#include <memory>

namespace {

using canvastest::blank;
using canvastest::darkPixels;
using canvastest::inkBox;
using canvastest::px;

// Lime brush colour set by shape(). The probes compare a pixel against it to tell the figure's
// inside apart from the white background and the black outline.
constexpr plat::TColor kFill = plat::clLime;

// Draws the shape onto a blank image exactly the object's size, so pixel coordinates equal object
// coordinates. The canvas is ended before the image is returned, so callers read finished pixels.
QImage paint(TQV_OstrelShape &s)
{
    QImage img = blank(s.Width(), s.Height());
    plat::Canvas c(&img);
    s.DrawToCanvas(c);
    c.end();
    return img;
}

// Builds a shape at the origin with the given kind, start side and a lime brush. The pen stays as
// constructed (black, per ConstructionDefaults). The 100 x 80 default is the size the worked
// numbers in the instantiation below assume.
std::unique_ptr<TQV_OstrelShape> shape(TQVMultiShapeType kind, int w = 100, int h = 80, TStartType st = spTop)
{
    auto s = std::make_unique<TQV_OstrelShape>();
    s->SetBounds(0, 0, w, h);
    s->SetShape(kind);
    s->SetStartType(st);
    s->Brush().SetColor(kFill);
    return s;
}

// Probes per kind: a point inside the figure (fill colour), a point outside
// it (white), and the bounding box of the ink (black outline) expected.
struct KindCase {
    TQVMultiShapeType kind;
    TStartType start;
    QPoint inside;  // fill colour, or (-1,-1) for lines
    QPoint outside; // white
    QRect ink;      // inkBox of the outline
};

// True when each of the four edges is within one pixel of the other box's edge. Edges are
// compared, not sizes, so (0,0)-(99,79) matches (1,1)-(98,78) although it is two pixels wider and
// taller.
bool nearRect(const QRect &a, const QRect &b)
{
    return std::abs(a.left() - b.left()) <= 1 && std::abs(a.top() - b.top()) <= 1 &&
           std::abs(a.right() - b.right()) <= 1 && std::abs(a.bottom() - b.bottom()) <= 1;
}

// Runs DrawsItsFigure once for each KindCase in the instantiation below; the test name suffix is
// the case index.
class ShapeKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(ShapeKinds, DrawsItsFigure)
{
    const KindCase &k = GetParam();
    auto s = shape(k.kind, 100, 80, k.start);
    // Start 28 sets the lean of the leaning kinds and the inset of the cross. The instantiation's
    // worked numbers (dx = 27, arms inset 28) depend on it.
    s->SetStart(28);
    const QImage img = paint(*s);
    // A negative x skips that probe: lines have no fill, and the rectangle fills its whole object,
    // so it has no outside point.
    if (k.inside.x() >= 0) {
        EXPECT_EQ(px(img, k.inside.x(), k.inside.y()), kFill) << int(k.kind);
    }
    if (k.outside.x() >= 0) {
        EXPECT_EQ(px(img, k.outside.x(), k.outside.y()), plat::clWhite) << int(k.kind);
    }
    // Antialiased edges and bevelled acute corners may move an edge of the
    // ink by one pixel.
    if (!k.ink.isNull()) {
        // A null expected box (the kinds listed in FiguresWithoutFixedBoxHaveInk) skips this
        // check. The message prints the actual ink box so a mismatch can be read against the
        // expected one.
        EXPECT_TRUE(nearRect(inkBox(img), k.ink)) << int(k.kind) << " ink " << inkBox(img).left() << ","
                                                 << inkBox(img).top() << " " << inkBox(img).right() << ","
                                                 << inkBox(img).bottom();
    }
}

// Pen width 1 in 100 x 80: m = 1, W4 = 96, H4 = 76; k = 1, W' = 97, H' = 77,
// R = 98, B = 78.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, ShapeKinds,
    ::testing::Values(
        // Diagonal from (1,1) to (95,75) (end point excluded).
        KindCase{mstLine, spTop, {-1, -1}, {90, 5}, QRect(QPoint(1, 1), QPoint(94, 74))},
        KindCase{mstLine, spRight, {-1, -1}, {5, 5}, QRect(QPoint(2, 1), QPoint(95, 74))},
        // Horizontal through y = Round(79 / 2) = 40; vertical at x = 50.
        KindCase{mstDLine, spTop, {-1, -1}, {50, 10}, QRect(QPoint(0, 40), QPoint(99, 40))},
        KindCase{mstDLine, spLeft, {-1, -1}, {10, 40}, QRect(QPoint(50, 0), QPoint(50, 79))},
        KindCase{mstVLine, spTop, {-1, -1}, {10, 40}, QRect(QPoint(50, 0), QPoint(50, 79))},
        KindCase{mstVLine, spRight, {-1, -1}, {50, 10}, QRect(QPoint(0, 40), QPoint(99, 40))},
        KindCase{mstRectangle, spTop, {50, 40}, {-1, -1}, QRect(0, 0, 100, 80)},
        // Centred 80 x 80 square: x from 10.
        KindCase{mstSquare, spTop, {50, 40}, {5, 40}, QRect(10, 0, 80, 80)},
        KindCase{mstRoundRect, spTop, {50, 40}, {0, 0}, QRect(0, 0, 100, 80)},
        KindCase{mstRoundSquare, spTop, {50, 40}, {10, 0}, QRect(10, 0, 80, 80)},
        KindCase{mstEllipse, spTop, {50, 40}, {3, 3}, QRect(0, 0, 100, 80)},
        KindCase{mstCircle, spTop, {50, 40}, {12, 5}, QRect(10, 0, 80, 80)},
        // Apex (48, 1), base y = 75 from x 1 to 95.
        KindCase{mstTriAngle, spTop, {48, 60}, {5, 10}, QRect(QPoint(1, 1), QPoint(95, 75))},
        KindCase{mstTriAngle, spBottom, {48, 20}, {5, 70}, QRect(QPoint(1, 1), QPoint(95, 75))},
        KindCase{mstTriAngleLean, spTop, {10, 60}, {80, 10}, QRect(QPoint(1, 1), QPoint(96, 77))},
        // dx = (99 * 28) div 100 = 27.
        KindCase{mstRectLean, spTop, {50, 40}, {5, 3}, QRect(QPoint(1, 1), QPoint(98, 78))},
        KindCase{mstRectLeanMid, spTop, {50, 40}, {5, 3}, QRect(QPoint(1, 1), QPoint(98, 78))},
        KindCase{mstRectLeanCenter, spTop, {50, 40}, {5, 5}, QRect(QPoint(1, 1), QPoint(98, 78))},
        KindCase{mstFive, spTop, {40, 35}, {95, 75}, QRect()},
        KindCase{mstSix, spTop, {40, 35}, {95, 75}, QRect()},
        KindCase{mstOctopus, spTop, {40, 35}, {95, 75}, QRect()},
        // Arms inset 28 pixels.
        KindCase{mstCross, spTop, {50, 40}, {10, 10}, QRect(QPoint(1, 1), QPoint(98, 78))},
        KindCase{mstLove, spTop, {50, 40}, {50, 3}, QRect()},
        KindCase{mstPolygon, spTop, {50, 40}, {2, 2}, QRect()},
        KindCase{mstStar, spTop, {49, 40}, {2, 2}, QRect()},
        KindCase{mstArrow, spTop, {50, 40}, {10, 60}, QRect()},
        KindCase{mstArrow, spRight, {50, 40}, {10, 10}, QRect()}),
    [](const auto &info) { return std::to_string(info.index); });

// The figures above without an ink box have their extent checked here or
// by their own tests.
TEST(OstrelShape, FiguresWithoutFixedBoxHaveInk)
{
    // These are the kinds given a null ink box above. More than 50 dark pixels at the default 100
    // x 80 shows that each still draws an outline.
    for (TQVMultiShapeType k : {mstFive, mstSix, mstOctopus, mstLove, mstPolygon, mstStar, mstArrow}) {
        auto s = shape(k);
        EXPECT_GT(darkPixels(paint(*s)), 50) << int(k);
    }
}

TEST(OstrelShape, PenWidthZeroBoxIsTheWholeObject)
{
    auto s = shape(mstRectangle, 60, 40);
    // With pen width 0 and a black brush, the fill itself is the ink, so the ink box shows the
    // figure covering all of the 60 x 40 object.
    s->Pen().SetWidth(0);
    s->Brush().SetColor(plat::clBlack);
    const QImage img = paint(*s);
    EXPECT_EQ(inkBox(img), QRect(0, 0, 60, 40));
}

TEST(OstrelShape, PenWidthTwoStartsTheBoxAtOne)
{
    auto s = shape(mstRectangle, 60, 40);
    s->Pen().SetWidth(2);
    const QImage img = paint(*s);
    // Box (1,1)-(60,40) with a 2-pixel pen on it; with width 0 it is at 0.
    const QRect ink = inkBox(img);
    // The expected box ends at 60 and 40, one past the object's last pixel column and row.
    // nearRect's one-pixel slack accepts ink that ends at 59 and 39.
    EXPECT_TRUE(nearRect(ink, QRect(QPoint(1, 1), QPoint(60, 40)))) << ink.left() << "," << ink.top();
    // Two pixels in from the outline's left edge, past the 2-pixel pen, the fill colour shows at
    // mid-height.
    EXPECT_EQ(px(img, ink.left() + 2, 20), kFill);
    // Back to width 0 with a black brush, the ink starts at the object's corner again rather than
    // at (1,1).
    s->Pen().SetWidth(0);
    s->Brush().SetColor(plat::clBlack);
    EXPECT_EQ(inkBox(paint(*s)).topLeft(), QPoint(0, 0));
}

TEST(OstrelShape, SquareKindsAreCentredSquares)
{
    for (TQVMultiShapeType k : {mstSquare, mstRoundSquare, mstCircle}) {
        auto s = shape(k, 100, 40);
        // In a 100 x 40 object the square kinds take the shorter side: a 40 x 40 box centred
        // across, with its left edge at (100 - 40) / 2 = 30.
        EXPECT_TRUE(nearRect(inkBox(paint(*s)), QRect(30, 0, 40, 40))) << int(k);
    }
}

TEST(OstrelShape, WriteAccessorsClamp)
{
    TQV_OstrelShape s;
    // PolygonNo 3 is raised to 5 and 12 is lowered to 10. The arrow head width goes from 1 to 3,
    // the body width from 2 to 3, and a body width of 40 is kept as set.
    s.SetPolygonNo(3);
    EXPECT_EQ(s.PolygonNo(), 5);
    s.SetPolygonNo(12);
    EXPECT_EQ(s.PolygonNo(), 10);
    s.SetArrowHeadWidth(1);
    EXPECT_EQ(s.ArrowHeadWidth(), 3);
    s.SetArrowBodyWidth(2);
    EXPECT_EQ(s.ArrowBodyWidth(), 3);
    s.SetArrowBodyWidth(40);
    EXPECT_EQ(s.ArrowBodyWidth(), 40);
}

TEST(OstrelShape, ConstructionDefaults)
{
    TQV_OstrelShape s;
    EXPECT_EQ(s.Width(), 65);
    EXPECT_EQ(s.Height(), 65);
    // Start is 16 when constructed. The outline tests pin 16 as well, so their expected points
    // rest on this value.
    EXPECT_EQ(s.Start(), 16);
    EXPECT_EQ(s.Shape(), mstLine);
    EXPECT_FALSE(s.LinePosTop());
    EXPECT_EQ(s.Brush().Color(), plat::clWhite);
    EXPECT_EQ(s.Pen().Color(), plat::clBlack);
}

TEST(OstrelShape, StarBufferUse)
{
    auto s = shape(mstStar, 100, 100);
    s->SetPolygonNo(10);
    // The buffer is read after drawing, so paint runs before each PointBuffer call. With 10, entry
    // 20 repeats entry 0 while entry 19 differs from it.
    paint(*s);
    const QPolygon ten = s->PointBuffer();
    EXPECT_EQ(ten[20], ten[0]);
    EXPECT_NE(ten[19], ten[0]);
    s->SetPolygonNo(5);
    paint(*s);
    // With 5, entry 9 still differs from entry 0, but entries 10 to 20 all equal entry 0. The tail
    // left by the ten-point star does not stay in the buffer.
    const QPolygon five = s->PointBuffer();
    EXPECT_NE(five[9], five[0]);
    for (int i = 10; i < 21; ++i)
        EXPECT_EQ(five[i], five[0]) << i;
}

TEST(OstrelShape, PolygonCornerPointsToStartSide)
{
    // A pentagon with one corner up: the top row of ink is near the centre.
    auto s = shape(mstPolygon, 100, 100);
    const QImage img = paint(*s);
    const QRect box = inkBox(img);
    // The first dark pixel in the ink box's top row is the pentagon's upper corner, expected
    // within 3 pixels of the centre column 50.
    int firstInk = -1;
    for (int x = 0; x < 100 && firstInk < 0; ++x)
        if (qGray(img.pixel(x, box.top())) < 128)
            firstInk = x;
    EXPECT_NEAR(firstInk, 50, 3);
    // With spLeft the corner turns to the left side. The scan runs down the ink box's left column,
    // expecting the first dark pixel near mid-height.
    s->SetStartType(spLeft);
    const QImage left = paint(*s);
    const QRect lbox = inkBox(left);
    int firstY = -1;
    for (int y = 0; y < 100 && firstY < 0; ++y)
        if (qGray(left.pixel(lbox.left(), y)) < 128)
            firstY = y;
    EXPECT_NEAR(firstY, 50, 3);
}

TEST(OstrelShape, UnknownKindDrawsNothing)
{
    auto s = shape(mstLine);
    // The value 40 is cast to the kind type. The test expects such a value to leave the canvas
    // without any dark pixels.
    s->SetShape(static_cast<TQVMultiShapeType>(40));
    EXPECT_EQ(darkPixels(paint(*s)), 0);
}

TEST(OstrelShape, DashedPenKeepsItsStyle)
{
    auto s = shape(mstDLine, 100, 20);
    s->Pen().SetStyle(plat::psDot);
    const QImage img = paint(*s);
    // Row 10 is the middle of the 20-pixel-high object, where the level line of mstDLine is drawn.
    const int y = 10;
    int ink = canvastest::inkInRow(img, y, 0, 99);
    // Between 10 and 90 inked pixels in a 100-pixel row: a dotted pen leaves gaps, while a solid
    // line would ink almost the whole row.
    EXPECT_GT(ink, 10);
    EXPECT_LT(ink, 90);
}

TEST(OstrelShape, MetafileDrawsTheSame)
{
    // Each kind from 0 to mstArrow is drawn directly, then recorded to a metafile and stretched
    // back at the same size. Up to 4 differing pixels are tolerated.
    for (int k = 0; k <= mstArrow; ++k) {
        auto s = shape(TQVMultiShapeType(k));
        const QImage direct = paint(*s);
        QImage played = blank(s->Width(), s->Height());
        {
            plat::Canvas c(&played);
            c.StretchDraw(QRect(0, 0, s->Width(), s->Height()), s->RenderToMetafile());
        }
        int differ = 0;
        for (int y = 0; y < direct.height(); ++y)
            for (int x = 0; x < direct.width(); ++x)
                differ += direct.pixel(x, y) != played.pixel(x, y);
        EXPECT_LE(differ, 4) << k;
    }
}

TEST(OstrelShape, StyleSetters)
{
    TQV_OstrelShape s;
    // The brush starts clear so that the fill setter's switch to a solid brush can be seen.
    s.Brush().SetStyle(plat::bsClear);
    SetObjectFillColor(&s, plat::clRed);
    EXPECT_EQ(s.Brush().Style(), plat::bsSolid);
    EXPECT_EQ(s.Brush().Color(), plat::clRed);
    SetObjectLineColor(&s, plat::clBlue);
    EXPECT_EQ(s.Pen().Color(), plat::clBlue);
    SetObjectLineStyle(&s, plat::psDash);
    EXPECT_EQ(s.Pen().Style(), plat::psDash);
    // Width 0 also turns the pen style to clear. A later nonzero width sets it back to solid,
    // dropping the dash set just above.
    SetObjectLineWidth(&s, 0);
    EXPECT_EQ(s.Pen().Style(), plat::psClear);
    EXPECT_EQ(s.Pen().Width(), 0);
    SetObjectLineWidth(&s, 2);
    EXPECT_EQ(s.Pen().Style(), plat::psSolid);
    EXPECT_EQ(s.Pen().Width(), 2);
}

std::unique_ptr<TQV_OstrelShape> roundTrip(const TQV_OstrelShape &s)
{
    // Registration happens before reading so the stream's class can be created. The caller owns
    // the result; a failed cast gives an empty pointer, which EveryPropertyRoundTrips checks with
    // ASSERT_TRUE.
    RegisterOstrelShapeClass();
    const QByteArray bytes = plat::componentToBytes(s);
    return std::unique_ptr<TQV_OstrelShape>(
        dynamic_cast<TQV_OstrelShape *>(plat::componentFromBytes(bytes, nullptr)));
}

TEST(OstrelShape, EveryPropertyRoundTrips)
{
    TQV_OstrelShape s;
    s.SetBounds(7, 8, 90, 70);
    s.SetStartType(spLeft);
    s.SetAngle(45);
    s.SetStart(33);
    s.Brush().SetColor(plat::clYellow);
    s.Brush().SetStyle(plat::bsClear);
    s.Pen().SetColor(plat::clRed);
    s.Pen().SetWidth(3);
    s.Pen().SetStyle(plat::psDashDot);
    s.SetShape(mstStar);
    s.SetLockFlag(true);
    s.SetmpLeft(1.5);
    s.SetmpTop(2.25);
    s.SetmpHeight(3.5);
    s.SetmpWidth(4.75);
    s.SetPolygonNo(7);
    s.SetArrowHeadWidth(11);
    s.SetArrowBodyWidth(13);
    // Each value set above is checked after the round trip. Brush and Pen are compared whole, so
    // their colour, style and width must all survive.
    auto r = roundTrip(s);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->BoundsRect(), QRect(7, 8, 90, 70));
    EXPECT_EQ(r->StartType(), spLeft);
    EXPECT_EQ(r->Angle(), 45);
    EXPECT_EQ(r->Start(), 33);
    EXPECT_EQ(r->Brush(), s.Brush());
    EXPECT_EQ(r->Pen(), s.Pen());
    EXPECT_EQ(r->Shape(), mstStar);
    EXPECT_TRUE(r->LockFlag());
    EXPECT_EQ(r->mpLeft(), 1.5);
    EXPECT_EQ(r->mpTop(), 2.25);
    EXPECT_EQ(r->mpHeight(), 3.5);
    EXPECT_EQ(r->mpWidth(), 4.75);
    EXPECT_EQ(r->PolygonNo(), 7);
    EXPECT_EQ(r->ArrowHeadWidth(), 11);
    EXPECT_EQ(r->ArrowBodyWidth(), 13);
    // LinePosTop was never set and reads back false, as constructed.
    EXPECT_FALSE(r->LinePosTop());
}

// Made False under a declared True: both values are written.
TEST(OstrelShape, LinePosTopOfEitherValueReadsBack)
{
    TQV_OstrelShape s;
    s.SetLinePosTop(true);
    EXPECT_TRUE(roundTrip(s)->LinePosTop());
    s.SetLinePosTop(false);
    EXPECT_FALSE(roundTrip(s)->LinePosTop());
}

} // namespace

namespace {

// Every coordinate of an outline within what the figure's sums can hold:
// none has wrapped around.
bool noWrap(const OstrelOutline &o)
{
    // The limit is 2^29 = 536870912. A coordinate beyond it is taken to come from a sum that has
    // gone past the int range.
    constexpr int kMost = 1 << 29;
    for (const QPoint &p : o.points)
        if (std::abs(p.x()) > kMost || std::abs(p.y()) > kMost)
            return false;
    return true;
}

// A damaged document may hold any number: the shape still draws.
TEST(OstrelShape, ExtremeValuesDrawWithoutOverflow)
{
    // 2147483000 lies just under the int maximum of 2147483647, so adding or doubling such values
    // would leave the int range.
    constexpr int kHuge = 2147483000;
    struct Extreme {
        const char *name;
        std::function<void(TQV_OstrelShape &)> spoil;
    };
    // Each spoil pushes one or two properties to plus or minus kHuge on a fresh 100 x 80 shape of
    // each kind.
    const Extreme extremes[] = {
        {"deep start", [](TQV_OstrelShape &s) { s.SetStart(kHuge); }},
        {"negative start", [](TQV_OstrelShape &s) { s.SetStart(-kHuge); }},
        {"wide arrow", [](TQV_OstrelShape &s) {
             s.SetArrowHeadWidth(kHuge);
             s.SetArrowBodyWidth(kHuge);
         }},
        {"huge size", [](TQV_OstrelShape &s) { s.SetBounds(0, 0, kHuge, kHuge); }},
        {"wide pen", [](TQV_OstrelShape &s) { s.Pen().SetWidth(kHuge); }},
        {"wide pen, deep start", [](TQV_OstrelShape &s) {
             s.Pen().SetWidth(kHuge);
             s.SetStart(kHuge);
         }},
        {"huge size, deep start", [](TQV_OstrelShape &s) {
             s.SetBounds(0, 0, kHuge, kHuge);
             s.SetStart(-kHuge);
         }},
    };
    for (const Extreme &e : extremes)
        for (int k = mstLine; k <= mstArrow; ++k) {
            auto s = shape(TQVMultiShapeType(k));
            e.spoil(*s);
            // The outline is checked for every case. paint needs an image as large as the object,
            // so it runs only while the width stays below 1000, which excludes the two huge-size
            // spoils.
            EXPECT_TRUE(noWrap(ostrelOutline(s->OutlineSpec()))) << e.name << ", kind " << k;
            if (s->Width() < 1000)
                paint(*s);
        }
}

} // namespace

namespace {

// The outline of each kind at a given size, pen and start side, as the
// canvas is given it.
struct OutlineCase {
    const char *name;
    TQVMultiShapeType kind;
    TStartType start;
    QSize size;
    int pen;
    OstrelOutline::Kind outline;
    QList<QPoint> points;
    // Corner rounding of the round kinds, 20 in the cases below; the other kinds leave it 0.
    int corner = 0;
};

TEST(OstrelShape, OutlineOfEachKind)
{
    using K = OstrelOutline;
    // Worked example for the leaning rectangle at start 16: dx = (99 * 16) div 100 = 15, so the
    // top runs from 1 + 15 = 16 to 98 and the bottom from 1 to 98 - 15 = 83. The cross insets its
    // arms 16 from the box 1..98 by 1..78, giving 17 and 82 across and 17 and 62 down.
    const OutlineCase cases[] = {
        {"rectangle, pen 1", mstRectangle, spTop, {100, 80}, 1, K::Rectangle, {{0, 0}, {100, 80}}},
        {"rectangle, pen 0: the same box", mstRectangle, spTop, {100, 80}, 0, K::Rectangle, {{0, 0}, {100, 80}}},
        {"rectangle of one pixel", mstRectangle, spTop, {1, 1}, 1, K::Rectangle, {{0, 0}, {1, 1}}},
        {"square: centred across", mstSquare, spTop, {100, 80}, 1, K::Rectangle, {{10, 0}, {90, 80}}},
        {"round square", mstRoundSquare, spTop, {100, 80}, 1, K::RoundRect, {{10, 0}, {90, 80}}, 20},
        {"round rectangle", mstRoundRect, spTop, {100, 80}, 1, K::RoundRect, {{0, 0}, {100, 80}}, 20},
        {"circle, pen 4", mstCircle, spTop, {100, 80}, 4, K::Ellipse, {{12, 2}, {89, 79}}},
        {"ellipse, tall", mstEllipse, spTop, {40, 120}, 1, K::Ellipse, {{0, 0}, {40, 120}}},
        {"line from the top", mstLine, spTop, {100, 80}, 1, K::Line, {{1, 1}, {95, 75}}},
        {"line from the left", mstLine, spLeft, {100, 80}, 1, K::Line, {{95, 1}, {1, 75}}},
        {"double line in the middle, pen 2", mstDLine, spTop, {100, 80}, 2, K::Line, {{0, 39}, {100, 39}}},
        {"upright line", mstVLine, spTop, {100, 80}, 1, K::Line, {{50, 0}, {50, 80}}},
        {"level line", mstVLine, spRight, {100, 80}, 1, K::Line, {{0, 40}, {100, 40}}},
        {"triangle from the top", mstTriAngle, spTop, {100, 80}, 1, K::Polygon, {{48, 1}, {1, 75}, {95, 75}}},
        {"triangle from the right", mstTriAngle, spRight, {100, 80}, 1, K::Polygon, {{95, 38}, {1, 1}, {1, 75}}},
        {"leaning triangle", mstTriAngleLean, spTop, {100, 80}, 1, K::Polygon, {{1, 1}, {1, 77}, {96, 76}}},
        {"leaning rectangle", mstRectLean, spTop, {100, 80}, 1, K::Polygon, {{16, 1}, {1, 78}, {83, 78}, {98, 1}}},
        {"diamond", mstRectLeanCenter, spTop, {100, 80}, 1, K::Polygon, {{50, 1}, {1, 40}, {50, 78}, {98, 40}}},
        {"cross", mstCross, spTop, {100, 80}, 1, K::Polygon,
         {{17, 1}, {17, 17}, {1, 17}, {1, 62}, {17, 62}, {17, 78}, {82, 78}, {82, 62}, {98, 62}, {98, 17}, {82, 17}, {82, 1}}},
        {"arrow up", mstArrow, spTop, {100, 80}, 1, K::Polygon,
         {{50, 2}, {2, 5}, {48, 5}, {48, 78}, {52, 78}, {52, 5}, {98, 5}}},
    };
    for (const OutlineCase &c : cases) {
        auto s = shape(c.kind, c.size.width(), c.size.height(), c.start);
        // Start 16 and LinePosTop false are pinned here, so the expected points do not depend on
        // construction.
        s->SetStart(16);
        s->SetLinePosTop(false);
        s->Pen().SetWidth(c.pen);
        const OstrelOutline o = ostrelOutline(s->OutlineSpec());
        EXPECT_EQ(o.kind, c.outline) << c.name;
        EXPECT_EQ(QList<QPoint>(o.points.begin(), o.points.end()), c.points) << c.name;
        EXPECT_EQ(o.corner, c.corner) << c.name;
        // Only the double line is expected to be filled in the pen colour.
        EXPECT_EQ(o.penColourFill, c.kind == mstDLine) << c.name;
    }
}

// Every kind at every start side and a few sizes and pens: the outline lies
// within the object, and a polygon drawn through the point buffer fits it.
TEST(OstrelShape, OutlinesStayInsideTheObject)
{
    // Every kind and every start side from spTop to spLeft, at four sizes, pens 0, 1 and 3, and
    // PolygonNo 5 and 10: that is 24 outlines for each kind and side.
    for (int k = mstLine; k <= mstArrow; ++k)
        for (int st = spTop; st <= spLeft; ++st)
            for (QSize size : {QSize(100, 80), QSize(65, 65), QSize(333, 47), QSize(40, 120)})
                for (int pen : {0, 1, 3})
                    for (int polygonNo : {5, 10}) {
                        auto s = shape(TQVMultiShapeType(k), size.width(), size.height(), TStartType(st));
                        s->Pen().SetWidth(pen);
                        s->SetStart(16);
                        s->SetAngle(37);
                        s->SetPolygonNo(polygonNo);
                        const OstrelOutline o = ostrelOutline(s->OutlineSpec());
                        const std::string what = std::to_string(k) + "/" + std::to_string(st) + " " +
                                                 std::to_string(size.width()) + "x" + std::to_string(size.height()) +
                                                 " pen " + std::to_string(pen) + " n " + std::to_string(polygonNo);
                        ASSERT_FALSE(o.points.isEmpty()) << what;
                        for (const QPoint &p : o.points)
                            EXPECT_TRUE(QRect(0, 0, size.width() + 1, size.height() + 1).contains(p)) << what;
                        // For outlines taken from the point buffer, the number of points cannot
                        // exceed the buffer's size.
                        if (o.buffered) {
                            EXPECT_LE(o.points.size(), s->PointBuffer().size()) << what;
                        }
                    }
}

} // namespace

namespace {

QStringList writtenNames(const plat::Component &c)
{
    // Writes the component, then reads it back as raw property records without building an object,
    // and returns each property name in stream order.
    QByteArray bytes = plat::componentToBytes(c);
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    QStringList names;
    for (const plat::StreamProperty &p : plat::readComponentData(in).properties)
        names << p.name;
    return names;
}

// The stream carries a property only when it differs from its declared
// default; properties without one are always written.
TEST(OstrelShape, StreamLeavesDefaultsOut)
{
    TQV_OstrelShape s;
    const QStringList fresh = writtenNames(s);
    // Start and LinePosTop are written even on a fresh shape. LinePosTop is written because its
    // constructed false differs from its declared true.
    for (const char *name : {"Start", "LinePosTop"})
        EXPECT_TRUE(fresh.contains(QLatin1String(name))) << name;
    for (const char *name : {"StartType", "Angle", "Shape", "PolygonNo", "ArrowHeadWidth", "ArrowBodyWidth",
                             "LockFlag", "mpLeft", "Visible", "Enabled", "DragCursor"})
        EXPECT_FALSE(fresh.contains(QLatin1String(name))) << name;
    // Once Shape differs from its default it is written. LinePosTop set to true is also written,
    // so this checks both values.
    s.SetShape(mstStar);
    s.SetLinePosTop(true);
    const QStringList changed = writtenNames(s);
    EXPECT_TRUE(changed.contains(QStringLiteral("Shape")));
    EXPECT_TRUE(changed.contains(QStringLiteral("LinePosTop")));
}

} // namespace
