// The screen sheet at pixel level: sizes, shadow, body shapes, grid, index
// frames, background picture and master objects; painting changes nothing.
#include "../common/TestEnv.h"
#include "platform/Canvas.h"
#include "platform/ControlContainer.h"
#include "platform/Numbers.h"
#include "platform/PublishedProperties.h"
#include "sheet/WorkLabel.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// Any pixel still this magenta was left untouched by Paint.
const QColor kUnpainted(255, 0, 255);

QImage render(TQV_WorkLabel &w)
{
    QImage img(w.Width(), w.Height(), QImage::Format_RGB32);
    img.fill(kUnpainted);
    // 96 dpi as dots per metre: 96 / 0.0254 = 3779.5, which rounds to 3780, so one inch of sheet
    // maps to 96 image pixels.
    const int dpm = int(96 / 0.0254 + 0.5);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    plat::Canvas canvas(&img);
    canvas.Font().SetName(QStringLiteral("DejaVu Sans"));
    w.Paint(canvas);
    return img;
}

QColor rgb(plat::TColor c) { return plat::toQColor(plat::ColorToRGB(c)); }

// Curved outlines are antialiased, so a grey level under 100 counts as the outline rather than
// demanding exact black.
bool dark(const QImage &img, int x, int y) { return qGray(img.pixel(x, y)) < 100; }

// shape is the body code, widthIn and heightIn are the sheet size in inches, and zoom is a
// percentage.
struct ShapeCase {
    uint8_t shape;
    double widthIn, heightIn;
    int zoom;
};

class SheetShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(SheetShapes, SizeShadowAndBody)
{
    const ShapeCase c = GetParam();
    TQV_WorkLabel w;
    w.LabelSize()->SetWidth(c.widthIn);
    w.LabelSize()->SetHeight(c.heightIn);
    w.LabelSize()->SetShape(c.shape);
    w.LabelSize()->SetRectangleRadius(0.2);
    w.SetZoomPercent(uint16_t(c.zoom));

    // Sheet pixels are inches * 96 * zoom / 100, e.g. 2.5 in at 100 % gives 240; the shadow is 1.5
    // % of that, 3.6, which rounds to 4, so the control is 244 wide.
    const int sheetW = plat::Round(c.widthIn * 96 * c.zoom / 100);
    const int sheetH = plat::Round(c.heightIn * 96 * c.zoom / 100);
    const int sw = std::max(2, plat::Round(sheetW * 1.5 / 100));
    EXPECT_EQ(w.GetSheetPixelWidth(), sheetW);
    EXPECT_EQ(w.GetSheetPixelHeight(), sheetH);
    EXPECT_EQ(w.ShadowWidth, sw);
    ASSERT_EQ(w.Width(), sheetW + sw);
    ASSERT_EQ(w.Height(), sheetH + sw);

    const QImage img = render(w);
    const int W = w.Width(), H = w.Height();
    const QColor shadow = rgb(plat::clBtnShadow);
    // Interior in the label colour.
    EXPECT_EQ(img.pixelColor(sheetW / 2, sheetH / 2), QColor(Qt::white));
    // Above the shadow at the top-right corner nothing is painted.
    EXPECT_EQ(img.pixelColor(W - 1, 0), kUnpainted);
    // For a rectangle the shadow is a band sw pixels wide, beginning sw pixels down on the right,
    // and the outline is black at each edge.
    if (c.shape == stRectangle) {
        // Without a pen the GDI fills one pixel short on the right and bottom.
        EXPECT_EQ(img.pixelColor(W - 2, H - 2), shadow);
        EXPECT_EQ(img.pixelColor(W - 2, sw), shadow);
        EXPECT_EQ(img.pixelColor(W - 1, H - 1), kUnpainted);
        EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::black));
        EXPECT_EQ(img.pixelColor(sheetW - 1, sheetH / 2), QColor(Qt::black));
        EXPECT_EQ(img.pixelColor(sheetW / 2, sheetH - 1), QColor(Qt::black));
    } else {
        // Rounded corners and ellipses leave the corners unpainted.
        EXPECT_EQ(img.pixelColor(0, 0), kUnpainted);
        EXPECT_EQ(img.pixelColor(W - 1, H - 1), kUnpainted);
        // The middle of the right shadow column is shadow-coloured for round shapes as well; only
        // the corners are left bare.
        EXPECT_EQ(img.pixelColor(W - 2, (sw + H) / 2), shadow);
        EXPECT_TRUE(dark(img, 0, sheetH / 2));
        EXPECT_TRUE(dark(img, sheetW / 2, 0));
    }
}

// Each of the three shapes is checked at 50, 100 and 200 %, with wide, tall and (for the circle)
// square sheets.
INSTANTIATE_TEST_SUITE_P(Stocks, SheetShapes,
                         ::testing::Values(ShapeCase{stRectangle, 2.5, 1.0, 100}, ShapeCase{stRectangle, 1.0, 2.5, 50},
                                           ShapeCase{stRectangle, 1.1, 0.7, 200},
                                           ShapeCase{stRoundRect, 2.5, 1.0, 100}, ShapeCase{stRoundRect, 1.0, 2.5, 200},
                                           ShapeCase{stRoundRect, 3.0, 2.0, 50}, ShapeCase{stCircle, 2.0, 2.0, 100},
                                           ShapeCase{stCircle, 1.5, 3.0, 50}, ShapeCase{stCircle, 3.0, 1.5, 200}));

// Shadows at 1.5 % are 1.5, 4.5, 7.5 and 10.5 pixels for widths of 100, 300, 500 and 700; halves
// round to the even neighbour, giving 2, 4, 8 and 10, and 0.75 for width 50 is raised to the
// minimum of 2.
TEST(WorkLabelDraw, ShadowWidthRoundsHalvesToEven)
{
    const struct {
        int pixels, shadow;
    } cases[] = {{100, 2}, {300, 4}, {500, 8}, {50, 2}, {700, 10}};
    for (const auto &c : cases) {
        TQV_WorkLabel w;
        // Dividing by 96 makes the sheet exactly c.pixels wide at the default zoom.
        w.LabelSize()->SetWidth(c.pixels / 96.0);
        w.LabelSize()->SetHeight(1.0);
        EXPECT_EQ(w.ShadowWidth, c.shadow) << c.pixels;
        EXPECT_EQ(w.Width(), c.pixels + c.shadow) << c.pixels;
    }
}

TEST(WorkLabelDraw, WithoutShadowTheBodyFillsTheControl)
{
    TQV_WorkLabel w;
    w.LabelSize()->SetWidth(1.0);
    w.LabelSize()->SetHeight(0.5);
    w.SetShadowFlag(false);
    EXPECT_EQ(w.ShadowWidth, 0);
    ASSERT_EQ(w.Width(), 96);
    ASSERT_EQ(w.Height(), 48);
    const QImage img = render(w);
    // Without the shadow the outline reaches the last pixel (95, 47), unlike the shadowed
    // rectangle, which stops one short.
    EXPECT_EQ(img.pixelColor(95, 47), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(95, 0), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(50, 20), QColor(Qt::white));
    w.SetShadowFlag(true);
    // Turning the shadow back on adds the minimum 2 pixels: 96 becomes 98.
    EXPECT_EQ(w.Width(), 98);
}

// stSquare draws no body, so the corners stay magenta, yet the grid is still drawn; a 3 mm step at
// 96 dpi is 3 / 25.4 * 96 = 11.3, which rounds to 11, so column 11 is blue.
TEST(WorkLabelDraw, UnknownShapeDrawsNoBodyButTheGrid)
{
    TQV_WorkLabel w;
    w.LabelSize()->SetWidth(1.0);
    w.LabelSize()->SetHeight(1.0);
    w.LabelSize()->SetShape(stSquare);
    w.SetGridflag(true);
    w.SetGridColor(plat::clBlue);
    const QImage img = render(w);
    EXPECT_EQ(img.pixelColor(0, 0), kUnpainted);
    EXPECT_EQ(img.pixelColor(97, 97), kUnpainted);
    EXPECT_EQ(img.pixelColor(11, 5), QColor(Qt::blue));
}

TEST(WorkLabelDraw, GridAtStepMultiples)
{
    for (const int zoom : {50, 100, 200}) {
        TQV_WorkLabel w;
        w.LabelSize()->SetWidth(2.0);
        w.LabelSize()->SetHeight(1.0);
        w.SetZoomPercent(uint16_t(zoom));
        w.SetGridflag(true);
        w.SetGridColor(plat::clBlue);
        // The step is 3 mm at the zoom: 6 pixels at 50 %, 11 at 100 % and 23 at 200 %; r and b are
        // the sheet's right and bottom edges.
        const int step = plat::Round(3.0 / 25.4 * zoom / 100 * 96);
        const int r = plat::Round(zoom / 100.0 * 2.0 * 96);
        const int b = plat::Round(zoom / 100.0 * 1.0 * 96);
        const QImage img = render(w);
        // Halfway between two horizontal lines only the vertical lines are blue.
        const int y = step / 2; // between two horizontal lines
        int columns = 0;
        // Columns 0 and r - 1 are the outline and are skipped.
        for (int x = 1; x < r - 1; ++x) {
            const bool line = x % step == 0;
            EXPECT_EQ(img.pixelColor(x, y) == QColor(Qt::blue), line) << zoom << " x " << x;
            columns += line;
        }
        // At 100 %, x runs from 1 to 190, which holds 190 / 11 = 17 multiples of the step.
        EXPECT_EQ(columns, (r - 2) / step) << zoom;
        // Lines start at y 1 and stop before b - 1; the outline stays black.
        EXPECT_EQ(img.pixelColor(step, 0), QColor(Qt::black));
        EXPECT_EQ(img.pixelColor(step, 1), QColor(Qt::blue));
        EXPECT_EQ(img.pixelColor(step, b - 2), QColor(Qt::blue));
        EXPECT_EQ(img.pixelColor(step + 1, step), QColor(Qt::blue));
        // One pixel past the crossing, off both lines, the body stays white.
        EXPECT_EQ(img.pixelColor(step + 1, step + 1), QColor(Qt::white));
    }
}

TEST(WorkLabelDraw, ZeroGridStepDrawsNoGrid)
{
    TQV_WorkLabel w;
    w.LabelSize()->SetWidth(1.0);
    w.LabelSize()->SetHeight(1.0);
    w.SetGridflag(true);
    // A grid width of 0.1 gives a pixel step that rounds to 0, and the drawing then puts no grid
    // line anywhere.
    w.SetGridWidth(0.1);
    w.SetGridColor(plat::clBlue);
    const QImage img = render(w);
    for (int x = 1; x < 95; ++x)
        ASSERT_NE(img.pixelColor(x, 40), QColor(Qt::blue)) << x;
}

struct FrameCase {
    // offset is the gap that places a second frame, and pageW and pageH are the page size in
    // inches.
    double offset;
    double pageW, pageH;
};

TEST(WorkLabelDraw, IndexFrames)
{
    // The cases are no second frame, a second frame on a portrait page, and a second frame on a
    // landscape page.
    const FrameCase cases[] = {{0, 8.5, 11}, {2.0, 8.5, 11}, {2.0, 11, 8.5}};
    for (const auto &c : cases) {
        TQV_WorkLabel w;
        w.LabelSize()->SetWidth(2.0);
        w.LabelSize()->SetHeight(3.0);
        w.LabelSize()->SetPageWidth(c.pageW);
        w.LabelSize()->SetPageHeight(c.pageH);
        w.IndexFrameFlag = true;
        w.IndexFrameLeft = 5;
        w.IndexFrameTop = 5;
        w.IndexFrameWidth = 10;
        w.IndexFrameHeight = 10;
        w.IndexFrameOffset = c.offset;
        w.IndexFramePenWidth = 0.3;
        const QImage img = render(w);
        // 5 mm -> 19 px, 15 mm -> 57 px, 2 mm -> 8 px.
        const QColor frame = c.offset > 0 ? QColor(Qt::red) : QColor(Qt::black);
        // Left, top and right edges of the first frame: 19 is its left, 57 - 1 its right, and 38
        // lies inside.
        EXPECT_EQ(img.pixelColor(19, 38), frame);
        EXPECT_EQ(img.pixelColor(38, 19), frame);
        EXPECT_EQ(img.pixelColor(56, 38), frame);
        EXPECT_EQ(img.pixelColor(38, 38), QColor(Qt::white));
        // Red pixels are counted over the whole image to prove that no other frame was drawn.
        int red = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                red += img.pixelColor(x, y) == QColor(Qt::red);
        if (c.offset <= 0) {
            EXPECT_EQ(red, 0);
        } else if (c.pageH > c.pageW) {
            // Second frame 8 + 288 div 2 = 152 from the top.
            EXPECT_EQ(img.pixelColor(19, 170), QColor(Qt::red));
            EXPECT_EQ(img.pixelColor(38, 152), QColor(Qt::red));
            EXPECT_EQ(img.pixelColor(38, 189), QColor(Qt::red));
            EXPECT_EQ(img.pixelColor(38, 170), QColor(Qt::white));
            // Each frame is a one-pixel outline 38 pixels square, which is 4 * 38 - 4 = 4 * 37
            // pixels, and there are two frames.
            EXPECT_EQ(red, 2 * 4 * 37);
        } else {
            // Second frame 8 + 192 div 2 = 104 from the left.
            EXPECT_EQ(img.pixelColor(104, 38), QColor(Qt::red));
            EXPECT_EQ(img.pixelColor(141, 38), QColor(Qt::red));
            EXPECT_EQ(img.pixelColor(120, 19), QColor(Qt::red));
            EXPECT_EQ(red, 2 * 4 * 37);
        }
    }
}

// A 4 x 3 picture is drawn at (0, 0) without scaling: (3, 2) is green, while (4, 2) and (3, 3)
// beyond it are the white label.
TEST(WorkLabelDraw, BackgroundPictureUnscaledAtTheOrigin)
{
    TQV_WorkLabel w;
    w.LabelSize()->SetWidth(1.0);
    w.LabelSize()->SetHeight(1.0);
    QImage pic(4, 3, QImage::Format_RGB32);
    pic.fill(Qt::green);
    SheetPicture p;
    p.SetBitmap(pic);
    w.SetBackImage(p);
    const QImage img = render(w);
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(img.pixelColor(3, 2), QColor(Qt::green));
    EXPECT_EQ(img.pixelColor(4, 2), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(3, 3), QColor(Qt::white));
}

// A design object that fills its target and records what it was given.
class FakeObject : public plat::GraphicControl, public ISheetObject {
public:
    using plat::GraphicControl::GraphicControl;
    // Keeps every target and the last dbNull it was given, so the tests can check both where the
    // object went and what null text it received.
    void DrawOnSheet(plat::Canvas &canvas, const QRect &target, const SheetDrawContext &context) override
    {
        targets.push_back(target);
        dbNull = context.dbNull;
        canvas.Brush().SetColor(plat::clLime);
        canvas.FillRect(target);
    }
    // The font zoom and the relayout calls are recorded so the zoom tests can count them.
    void ApplyZoomFont(int zoom) override { fontZooms.push_back(zoom); }
    void ZoomRelaidOut() override { ++relaid; }
    std::vector<QRect> targets;
    std::vector<int> fontZooms;
    int relaid = 0;
    QString dbNull;
};

class FakePages : public ISheetPageControl {
public:
    plat::ControlContainer panel;
    int PageCount() const override { return 1; }
    int PanelCount(int) const override { return 1; }
    // The interface method is const, while the panel is a plain member, so const is cast away to
    // hand it out.
    plat::ControlContainer *Panel(int, int) const override { return const_cast<plat::ControlContainer *>(&panel); }
};

TEST(WorkLabelDraw, MasterObjectsAtTheZoom)
{
    const QString dir = testenv::makeTempDir();
    TQV_WorkLabel w;
    w.LabelDatPath = dir + QStringLiteral("/label.dat");
    w.LabelSize()->SetWidth(2.0);
    w.LabelSize()->SetHeight(2.0);
    w.SetZoomPercent(150);
    FakePages pages;
    auto *o = new FakeObject(&pages.panel);
    o->SetParent(&pages.panel);
    o->SetBounds(10, 20, 30, 40);
    // A plain GraphicControl is not an ISheetObject, so it is passed over.
    auto *plain = new plat::GraphicControl(&pages.panel); // not a design object: skipped
    plain->SetParent(&pages.panel);

    render(w);
    // With no ScreenMasterPageControl set, no master object is drawn.
    EXPECT_TRUE(o->targets.empty());
    w.ScreenMasterPageControl = &pages;
    QImage img = render(w);
    ASSERT_EQ(o->targets.size(), 1u);
    EXPECT_EQ(o->targets[0], QRect(15, 30, 45, 60));
    // With no label.dat present, the null text is "0".
    EXPECT_EQ(o->dbNull, QStringLiteral("0"));
    EXPECT_EQ(img.pixelColor(15, 30), QColor(Qt::green));
    EXPECT_EQ(img.pixelColor(59, 89), QColor(Qt::green));
    EXPECT_EQ(img.pixelColor(60, 90), QColor(Qt::white));

    QFile f(w.LabelDatPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Option]\ndbnull=NULL\n");
    f.close();
    // label.dat is read again on every paint, so the dbnull just written shows up on the next
    // render.
    render(w);
    EXPECT_EQ(o->dbNull, QStringLiteral("NULL"));
}

TEST(WorkLabelDraw, PaintingHasNoSideEffects)
{
    TQV_WorkLabel w;
    w.LabelSize()->SetWidth(2.0);
    w.LabelSize()->SetHeight(1.0);
    w.LabelSize()->SetShape(stRoundRect);
    w.LabelSize()->SetRectangleRadius(0.1);
    w.SetGridflag(true);
    w.IndexFrameFlag = true;
    w.IndexFrameWidth = 5;
    w.IndexFrameHeight = 5;
    // The serialised bytes, bounds and shadow are taken before painting, to show that Paint
    // changes none of them.
    const QByteArray before = plat::componentToBytes(w);
    const QRect bounds = w.BoundsRect();
    const int shadow = w.ShadowWidth;
    const QImage first = render(w);
    const QImage second = render(w);
    EXPECT_EQ(first, second);
    EXPECT_EQ(plat::componentToBytes(w), before);
    EXPECT_EQ(w.BoundsRect(), bounds);
    EXPECT_EQ(w.ShadowWidth, shadow);

    // A canvas of another size does not resize the control either.
    QImage small(10, 10, QImage::Format_RGB32);
    plat::Canvas canvas(&small);
    // Painting onto a 10 x 10 canvas must not fit the control to that canvas.
    w.Paint(canvas);
    EXPECT_EQ(w.BoundsRect(), bounds);
}

TEST(WorkLabelDraw, DrawSheetOnCanvasDrawsBodyOnly)
{
    TQV_WorkLabel w;
    w.LabelSize()->SetWidth(1.0);
    w.LabelSize()->SetHeight(1.0);
    QImage pic(4, 4, QImage::Format_RGB32);
    pic.fill(Qt::green);
    SheetPicture p;
    p.SetBitmap(pic);
    w.SetBackImage(p);
    QImage img(w.Width(), w.Height(), QImage::Format_RGB32);
    img.fill(kUnpainted);
    {
        plat::Canvas canvas(&img);
        // Only the body is drawn here: the outline and shadow appear, but the background picture
        // does not, so (2, 2) stays white.
        DrawSheetOnCanvas(w, canvas);
    }
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(96, 96), rgb(plat::clBtnShadow));
    // The control is 98 wide, and the rectangle falls one short of the last shadow pixel, so (97,
    // 97) stays magenta.
    EXPECT_EQ(img.pixelColor(97, 97), kUnpainted);
    EXPECT_EQ(img.pixelColor(2, 2), QColor(Qt::white));
}

// ----------------------------------------------------------------- zoom

class Panel : public plat::GraphicControl {
public:
    using plat::GraphicControl::GraphicControl;
    // Zooming leaves controls with this class name in place, as
    // SkipsPanelsHandlesAndHonoursTheSwitch checks.
    QString className() const override { return QStringLiteral("TPanel"); }
};

struct WorkSpace {
    plat::ControlContainer space;
    TQV_WorkLabel *label;
    // The label and every control added later are siblings in one container, which is what zooming
    // rescales.
    WorkSpace()
    {
        label = new TQV_WorkLabel(&space);
        label->SetParent(&space);
        label->LabelSize()->SetWidth(3.0);
        label->LabelSize()->SetHeight(2.0);
    }
    template <class C>
    C *add(QRect r)
    {
        auto *c = new C(&space);
        c->SetParent(&space);
        c->SetBounds(r.left(), r.top(), r.width(), r.height());
        return c;
    }
};

TEST(WorkLabelZoom, RoundTripWithoutDrift)
{
    WorkSpace ws;
    const std::vector<QRect> start = {QRect(13, 27, 55, 41), QRect(1, 1, 3, 3), QRect(333, 71, 17, 9),
                                      QRect(7, 150, 101, 1)};
    std::vector<plat::GraphicControl *> objects;
    for (const QRect &r : start)
        objects.push_back(ws.add<plat::GraphicControl>(r));
    // Each zoom scales from the bounds held at 100 %, not from the previous zoom's rounded bounds,
    // so returning to 100 restores them exactly.
    for (const int zoom : {37, 200, 63, 150, 100}) {
        ws.label->SetZoomPercent(uint16_t(zoom));
        for (size_t i = 0; i < start.size(); ++i) {
            const QRect &r = start[i];
            const double z = zoom / 100.0;
            EXPECT_EQ(objects[i]->BoundsRect(), QRect(plat::Round(r.left() * z), plat::Round(r.top() * z),
                                                      plat::Round(r.width() * z), plat::Round(r.height() * z)))
                << zoom << " object " << i;
        }
    }
    for (size_t i = 0; i < start.size(); ++i)
        EXPECT_EQ(objects[i]->BoundsRect(), start[i]);
    // 3 in = 288 pixels with a shadow of 4.32, rounded to 4; 2 in = 192 with the same shadow of 4.
    EXPECT_EQ(ws.label->BoundsRect(), QRect(0, 0, 288 + 4, 192 + 4));
}

TEST(WorkLabelZoom, MovedObjectsTakeTheirNewPlace)
{
    WorkSpace ws;
    auto *o = ws.add<plat::GraphicControl>(QRect(10, 10, 20, 20));
    ws.label->SetZoomPercent(200);
    EXPECT_EQ(o->BoundsRect(), QRect(20, 20, 40, 40));
    o->SetBounds(50, 30, 60, 40); // dragged at 200 %
    ws.label->SetZoomPercent(37);
    ws.label->SetZoomPercent(100);
    // A move made at 200 % becomes the new base, found by dividing by that zoom: (50, 30, 60, 40)
    // becomes (25, 15, 30, 20).
    EXPECT_EQ(o->BoundsRect(), QRect(25, 15, 30, 20));
}

TEST(WorkLabelZoom, SkipsPanelsHandlesAndHonoursTheSwitch)
{
    WorkSpace ws;
    auto *panel = ws.add<Panel>(QRect(10, 10, 20, 20));
    auto *obj = ws.add<FakeObject>(QRect(10, 10, 20, 20));
    ws.label->SetZoomPercent(200);
    EXPECT_EQ(panel->BoundsRect(), QRect(10, 10, 20, 20));
    EXPECT_EQ(obj->BoundsRect(), QRect(20, 20, 40, 40));
    EXPECT_EQ(obj->fontZooms, std::vector<int>{200});
    EXPECT_EQ(obj->relaid, 1);
    // 6 in at 200 % is 576 pixels, and 576 * 1.5 % = 8.64, which rounds to 9.
    EXPECT_EQ(ws.label->BoundsRect(), QRect(0, 0, 576 + 9, 384 + 9));

    ws.label->ApplyZoomToFonts();
    // ApplyZoomToFonts only applies the font zoom again; it does not lay the objects out a second
    // time.
    EXPECT_EQ(obj->fontZooms, (std::vector<int>{200, 200}));
    EXPECT_EQ(obj->relaid, 1);

    // The main window lays the objects out itself around its own changes.
    ws.label->RelayoutOnZoom = false;
    // With RelayoutOnZoom off, the objects stay put while the label itself still resizes.
    ws.label->SetZoomPercent(100);
    EXPECT_EQ(obj->BoundsRect(), QRect(20, 20, 40, 40));
    EXPECT_EQ(ws.label->Width(), 288 + 4);
    ws.label->RelayoutOnZoom = true;
    ws.label->SetZoomPercent(50);
    // Once relayout is back on, 50 % is taken from the 100 % base (10, 10, 20, 20), not from where
    // the object sits.
    EXPECT_EQ(obj->BoundsRect(), QRect(10, 10, 20, 20));
}

TEST(WorkLabelZoom, ZeroZoomLeavesTheObjects)
{
    WorkSpace ws;
    auto *o = ws.add<plat::GraphicControl>(QRect(10, 10, 20, 20));
    // Zoom 0 leaves the objects alone, and their base still scales later: 300 % gives (30, 30, 60,
    // 60).
    ws.label->SetZoomPercent(0);
    EXPECT_EQ(o->BoundsRect(), QRect(10, 10, 20, 20));
    ws.label->SetZoomPercent(100);
    EXPECT_EQ(o->BoundsRect(), QRect(10, 10, 20, 20));
    ws.label->SetZoomPercent(300);
    EXPECT_EQ(o->BoundsRect(), QRect(30, 30, 60, 60));
}

TEST(WorkLabelZoom, StockChangesResizeTheLabel)
{
    TQV_WorkLabel w;
    w.LabelSize()->SetWidth(1.0);
    w.LabelSize()->SetHeight(1.0);
    EXPECT_EQ(w.Width(), 98);
    auto other = std::make_unique<TQV_LabelSize>();
    other->SetWidth(2.0);
    other->SetHeight(0.5);
    w.SetLabelSize(std::move(other));
    // 2 in = 192 pixels with a shadow of 192 * 1.5 % = 2.88, rounded to 3; half an inch is 48,
    // plus the same 3.
    EXPECT_EQ(w.Width(), 192 + 3);
    EXPECT_EQ(w.Height(), 48 + 3);
    auto taken = w.TakeLabelSize();
    taken->SetWidth(4.0); // no longer ours
    // After TakeLabelSize the label owns no size: its width falls to 2, and changes to the taken
    // object no longer reach it.
    EXPECT_EQ(w.Width(), 2);
}

} // namespace
