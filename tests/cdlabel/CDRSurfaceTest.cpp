// The label-kind numbers, the CD design surface (zoom, rendering clipped to
// the disc) and its paper box and guide outlines.
#include "cdlabel/LabelGeometry.h"
#include "cdlabel/QV_CDRForm.h"
#include "cdlabel/QV_CDRPaper.h"

#include "common/ObjectKinds.h"
#include "objects/QV_Gradient.h"
#include "objects/QV_TextEdit.h"
#include "platform/Canvas.h"
#include "platform/PublishedProperties.h"
#include "sheet/SheetObject.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace sorvane;

namespace {

QString numbers(int count, double first = 1, double step = 1)
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << QString::number(first + i * step);
    return parts.join(QLatin1Char(','));
}

class Geometry : public ::testing::Test {
protected:
    void SetUp() override { ResetLabelGeometryArea(); }
};

} // namespace

TEST_F(Geometry, ParseKeepsItsAreaBetweenLists)
{
    struct Row {
        const char *name;
        QString text;
        bool ok;
        std::vector<std::pair<int, double>> expect;
    };
    const Row rows[] = {
        {"ThirtyThree", numbers(33), true, {{0, 1}, {32, 33}}},
        {"TwentyKeepsTheRest", numbers(20, 100), true, {{0, 100}, {19, 119}, {20, 21}, {32, 33}}},
        {"FourNumbersGroupOne", QStringLiteral("1,7,210,297"), true, {{0, 1}, {1, 7}, {3, 297}, {4, 104}, {32, 33}}},
        {"BadItemChangesNothing", QStringLiteral("2,9,x,4"), false, {{0, 1}, {1, 7}, {2, 210}}},
        {"EmptyItemIsBad", QStringLiteral("2,,3"), false, {{0, 1}}},
        {"FortyNumbersPastThirtyThreeIgnored", numbers(40, 500), true, {{0, 500}, {32, 532}}},
    };
    LabelGeometry g{};
    for (const Row &row : rows) {
        LabelGeometry before = g;
        QString bad;
        EXPECT_EQ(ParseLabelGeometry(g, row.text, &bad), row.ok) << row.name;
        if (!row.ok) {
            EXPECT_EQ(g, before) << row.name;
        }
        for (const auto &[pos, value] : row.expect)
            EXPECT_DOUBLE_EQ(g[pos], value) << row.name << " pos " << pos;
    }
}

TEST_F(Geometry, GroupsAndLabelNumberKeys)
{
    LabelGeometry g{};
    for (int group : {0, 1, 2, 3}) {
        ASSERT_TRUE(ParseLabelGeometry(g, QString::number(group) + QStringLiteral(",10")));
        EXPECT_EQ(GeometryGroup(g), group);
    }
    EXPECT_EQ(LabelNumberKey(23), QStringLiteral("23"));
    EXPECT_EQ(LabelNumberKey(7.5), QStringLiteral("7.5"));
}

// ---- surface ---------------------------------------------------------------

TEST(CDRSurface, ZoomZeroIsSixty)
{
    TQV_CDRForm s;
    EXPECT_EQ(s.ZoomPercent(), 60);
    s.SetZoomPercent(100);
    s.SetZoomPercent(0);
    EXPECT_EQ(s.ZoomPercent(), 60);
}

TEST(CDRSurface, ZoomRescalesChildrenAndTextFonts)
{
    TQV_CDRForm s;
    s.PaperBox()->SetBounds(10, 10, s.PaperBox()->Width(), s.PaperBox()->Height());
    auto *box = new TQV_Gradient(&s);
    box->SetParent(&s);
    box->SetBounds(30, 40, 50, 21);
    auto *text = new TQV_TextEdit(&s);
    text->SetParent(&s);
    text->SetImsiFontSize(10);
    text->SetBounds(70, 90, 60, 30);

    s.SetZoomPercent(120);
    EXPECT_EQ(box->Left(), 60);
    EXPECT_EQ(box->Top(), 80);
    EXPECT_EQ(box->Width(), 100);
    EXPECT_EQ(box->Height(), 42);
    EXPECT_EQ(text->Left(), 140);
    EXPECT_EQ(text->Top(), 180);
    EXPECT_EQ(text->Font().Size(), 12);
    EXPECT_EQ(s.PaperBox()->Left(), 20);

    // 60 -> 137 -> 60: the rounding of each step leaves this much drift.
    s.SetZoomPercent(60);
    s.SetZoomPercent(137);
    s.SetZoomPercent(60);
    EXPECT_EQ(box->Left(), 30);
    EXPECT_EQ(box->Top(), 40);
    EXPECT_EQ(box->Width(), 50);
    EXPECT_EQ(box->Height(), 21);
}

// The rectangle at 100 % a surface keeps for each object goes with the
// object, whether a zoom or a read placed it.
TEST(CDRSurface, AKeptPlaceGoesWithItsObject)
{
    TQV_CDRForm s;
    auto *zoomed = new TQV_Gradient(&s);
    zoomed->SetParent(&s);
    zoomed->SetBounds(30, 40, 50, 21);
    auto *read = new TQV_TextEdit(&s);
    s.PlaceReadObject(read, QRect(70, 90, 60, 30), 100);
    read->SetParent(&s);
    s.SetZoomPercent(120);
    ASSERT_EQ(s.KeptPlaceCount(), 2);
    delete zoomed;
    EXPECT_EQ(s.KeptPlaceCount(), 1);
    delete read;
    EXPECT_EQ(s.KeptPlaceCount(), 0);
    // One made after them is placed as new.
    auto *next = new TQV_Gradient(&s);
    next->SetParent(&s);
    next->SetBounds(36, 48, 60, 24);
    s.SetZoomPercent(60);
    EXPECT_EQ(s.KeptPlaceCount(), 1);
    EXPECT_EQ(next->BoundsRect(), QRect(18, 24, 30, 12));
}

// A print draws each object at 100 % with its fonts at 100 %: afterwards
// every kind is as it was on the zoomed surface, stored values included (a
// text box also sizing itself to its text).
TEST(CDRSurface, APrintLeavesEveryKindAsItWas)
{
    std::vector<objectkinds::Kind> kinds = objectkinds::allKinds();
    kinds.push_back({"TQV_TextEdit sizing itself", [](plat::Component *owner) -> plat::GraphicControl * {
                         auto *t = new TQV_TextEdit(owner);
                         t->SetWWFMemo({QStringLiteral("Sorvane"), QStringLiteral("가나다")});
                         t->SetAutoSize(true);
                         return t;
                     }});
    const auto print = [](TQV_CDRForm &surface) {
        surface.DrawEvents = false;
        surface.PrinterDpi = 300;
        QImage page(2000, 2000, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        plat::Canvas canvas(painter);
        surface.RenderObjects(canvas);
    };
    for (const objectkinds::Kind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        TQV_CDRForm surface;
        surface.SetZoomPercent(100);
        plat::GraphicControl *o = kind.make(&surface);
        o->SetParent(&surface);
        o->SetBounds(40, 50, 120, 60);
        o->Font().SetSize(12);
        // Laid out once as a print lays it out (curved text keeps the radii
        // of its arcs).
        print(surface);
        surface.SetZoomPercent(150);
        const QByteArray stored = plat::componentToBytes(*o);
        const QRect bounds = o->BoundsRect();
        const int fontSize = o->Font().Size();
        print(surface);
        EXPECT_EQ(plat::componentToBytes(*o), stored);
        EXPECT_EQ(o->BoundsRect(), bounds);
        EXPECT_EQ(o->Font().Size(), fontSize);
    }
}

namespace {

// A surface at 100 % with one black box over the whole paper, rendered into
// a white image at 96 dpi.
class Rendering : public ::testing::Test {
protected:
    void SetUp() override
    {
        surface.SetZoomPercent(100);
        surface.PaperBox()->SetBounds(0, 0, surface.PaperBox()->Width(), surface.PaperBox()->Height());
        auto *box = new TQV_Gradient(&surface);
        box->SetParent(&surface);
        box->SetGradientStartColor(plat::clBlack);
        box->SetGradientEndColor(plat::clBlack);
        box->SetLayOutStyle(lsGradient);
        box->SetBounds(-50, -50, 1100, 1100);
    }
    QImage render(void (TQV_CDRForm::*clip)(plat::Canvas &))
    {
        QImage image(1000, 1000, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            plat::Canvas canvas(painter);
            (surface.*clip)(canvas);
        }
        return image;
    }
    static bool inked(const QImage &image, double xmm, double ymm)
    {
        return qGray(image.pixel(TQV_CDRForm::MMToScreenPixels(xmm), TQV_CDRForm::MMToScreenPixels(ymm))) < 128;
    }
    void geometry(const QString &list)
    {
        ResetLabelGeometryArea();
        ASSERT_TRUE(ParseLabelGeometry(surface.Geometry, list));
    }
    TQV_CDRForm surface;
};

} // namespace

TEST_F(Rendering, DiscSideGrowsTheDiscAndShrinksTheHoleBy3mm)
{
    // Disc of 117 mm at (1.5, 1.5) on a 120-mm label, hole 41 mm; bands: top
    // 1 at (2, 121) 55 x 6, left at (2, 130) 55 x 8.
    geometry(QStringLiteral("1,6,210,297,45,5,120,140,0,0,0,0,1.5,1.5,117,41,0,0,6,55,6,2,121,63,121,2,130,55,8,63,"
                            "130,55,8"));
    int targets = 0;
    surface.OnDraw = [&](TQV_CDRForm *, plat::Canvas &, uint16_t, TDrawTarget t) {
        EXPECT_EQ(t, dtASidePreview);
        ++targets;
    };
    const QImage img = render(&TQV_CDRForm::ClipLabelSide);
    EXPECT_EQ(targets, 1);
    const double cx = 1.5 + 58.5;
    EXPECT_TRUE(inked(img, cx, 118.5 + 2.5));   // inside the disc grown by 3 mm
    EXPECT_FALSE(inked(img, cx, 118.5 + 3.6));  // outside it
    EXPECT_FALSE(inked(img, cx, cx - 20.5 + 3.5)); // inside the hole shrunk by 3 mm
    EXPECT_TRUE(inked(img, cx, cx - 20.5 + 2.5));  // hole edge kept within 3 mm
    EXPECT_TRUE(inked(img, 2 - 0.3, 124));      // top band grown by 0.5
    EXPECT_FALSE(inked(img, 2 - 0.8, 124));
    EXPECT_TRUE(inked(img, 2 - 1.7, 134));      // left band grown by 2
    EXPECT_TRUE(inked(img, 118 + 1.7, 134));    // right band grown by 2
    EXPECT_FALSE(inked(img, 118 + 2.6, 134));
}

TEST_F(Rendering, ASideWithoutBandsInksNothingBesideTheDisc)
{
    // Half-sheet sides with no bands: nothing in the paper's corner, where
    // bands of no size grown by 2 mm would clip in a square.
    geometry(QStringLiteral("1,7,210,297,0,0,210,148.5,0,0,0,0,46.5,15.75,117,41,0,0,0"));
    const QImage img = render(&TQV_CDRForm::ClipLabelSide);
    EXPECT_FALSE(inked(img, 0.5, 0.5));
    EXPECT_FALSE(inked(img, 1.5, 1.5));
    EXPECT_TRUE(inked(img, 105, 15.75 + 1)); // the disc itself
}

namespace {

// An object that notes the resolution it is asked to draw at.
class DpiProbe : public plat::GraphicControl, public ISheetObject {
public:
    using plat::GraphicControl::GraphicControl;
    void DrawOnSheet(plat::Canvas &, const QRect &, const SheetDrawContext &) override {}
    void DrawComposed(plat::Canvas &, const QRect &target, const SheetComposeContext &context) override
    {
        dpi = QPoint(context.deviceDpiX, context.deviceDpiY);
        rect = target;
    }
    QPoint dpi;
    QRect rect;
};

} // namespace

// While printing (draw events off) the owner draws no guides and pictures
// are made at the printer's resolution; a preview asks for the screen's.
TEST_F(Rendering, DrawEventsOffSkipsTheOwnerAndDrawsAtPrinterResolution)
{
    geometry(QStringLiteral("3,30,210,297,20,20,80,80,2,3,10,10,0,0,78,21"));
    auto *probe = new DpiProbe(&surface);
    probe->SetParent(&surface);
    probe->SetBounds(10, 20, 30, 40);
    int owner = 0;
    surface.OnDraw = [&](TQV_CDRForm *, plat::Canvas &, uint16_t, TDrawTarget) { ++owner; };
    surface.PrinterDpi = 600;
    struct Row {
        const char *name;
        bool drawEvents;
        QPoint dpi;
        int ownerCalls;
    };
    for (const Row &row : {Row{"preview", true, QPoint(96, 96), 1}, Row{"print", false, QPoint(600, 600), 0}}) {
        owner = 0;
        surface.DrawEvents = row.drawEvents;
        render(&TQV_CDRForm::ClipDiscSide);
        EXPECT_EQ(probe->dpi, row.dpi) << row.name;
        EXPECT_EQ(owner, row.ownerCalls) << row.name;
        // Surface coordinates at 100 %, moved by the bleed of the mini cell.
        const int bleed = TQV_CDRForm::MMToScreenPixels(2);
        EXPECT_EQ(probe->rect.topLeft(), QPoint(10 + bleed, 20 + bleed)) << row.name;
    }
}

TEST_F(Rendering, JacketMarginsAndTargetFollowTheLabelNumber)
{
    struct Row {
        int number;
        double margin;
        TDrawTarget target;
    };
    for (const Row row : {Row{9, 10, dtASidePreview}, Row{10, 3, dtBSidePreview}}) {
        geometry(QStringLiteral("2,%1,210,297,40,20,100,100,0,0,0,0,40,150,100,100").arg(row.number));
        TDrawTarget seen = dtScreenDraw;
        surface.OnDraw = [&](TQV_CDRForm *, plat::Canvas &, uint16_t, TDrawTarget t) { seen = t; };
        const QImage img = render(&TQV_CDRForm::ClipJacket);
        EXPECT_EQ(seen, row.target) << row.number;
        EXPECT_TRUE(inked(img, 40 - row.margin + 0.5, 60)) << row.number;
        EXPECT_FALSE(inked(img, 40 - row.margin - 0.5, 60)) << row.number;
    }
}

TEST_F(Rendering, MiniCellRoundOrCardShaped)
{
    // 80 x 80 cell, bleed 2: a disc of 78 + 4 about (42, 42), hole 21 - 4.
    geometry(QStringLiteral("3,30,210,297,20,20,80,80,2,3,10,10,0,0,78,21"));
    QImage img = render(&TQV_CDRForm::ClipDiscSide);
    EXPECT_TRUE(inked(img, 42, 42 - 40.5));
    EXPECT_FALSE(inked(img, 1, 1)); // corner outside the disc
    EXPECT_FALSE(inked(img, 42, 42 - 8));
    EXPECT_TRUE(inked(img, 42, 42 - 9));

    // Outer diameter 0: the whole cell plus the bleed, less the hole.
    geometry(QStringLiteral("3,31,210,297,14,20,86,60,2,4,10,10,0,0,0,21"));
    img = render(&TQV_CDRForm::ClipDiscSide);
    EXPECT_TRUE(inked(img, 0.5, 0.5));
    EXPECT_TRUE(inked(img, 89.5, 63.5));
    EXPECT_FALSE(inked(img, 91, 30));
    EXPECT_FALSE(inked(img, 45, 32));

    // A hole below twice the bleed removes nothing.
    geometry(QStringLiteral("3,32,210,297,14,20,86,60,2,4,10,10,0,0,0,3"));
    img = render(&TQV_CDRForm::ClipDiscSide);
    EXPECT_TRUE(inked(img, 45, 32));
}

// ---- paper box and guides --------------------------------------------------

TEST(CDRPaper, SizeChangesAndFallbacks)
{
    TQV_CDRPaperSize paper;
    int changes = 0;
    paper.OnChange = [&] { ++changes; };
    paper.SetWidth(10);
    paper.SetWidth(10);
    EXPECT_EQ(changes, 1);

    // A paper height of 0 becomes 210 mm and stays (the width, asked first,
    // falls back to 148.5 mm as well).
    TQV_CDWorkLabel box;
    box.PaperSize().SetWidth(100);
    EXPECT_EQ(box.Height(), TQV_CDRForm::MMToScreenPixels(210));
    EXPECT_DOUBLE_EQ(box.PaperSize().Height(), 210);
    EXPECT_DOUBLE_EQ(box.PaperSize().Width(), 148.5);
    box.PaperSize().SetWidth(100);
    box.SetZoomPercent(50);
    EXPECT_EQ(box.Width(), 189); // 100 mm = 377.95 px, half of it rounded
}

TEST(CDRPaper, GuideShapesDrawAsTheTableSays)
{
    struct Row {
        const char *name;
        GuideShapesType shape;
        int w, h, radios;
        QPoint inked, blank;
    };
    const Row rows[] = {
        {"CircleOfTheSmallerSide", gsCircle, 100, 40, 0, QPoint(1, 20), QPoint(60, 20)},
        {"EllipseAlsoACircle", gsEllipse, 100, 40, 0, QPoint(39, 20), QPoint(70, 20)},
        {"LeftEndCircle", gsCLArc, 100, 40, 20, QPoint(0, 20), QPoint(10, 5)},
        {"RightEndCircle", gsCRArc, 100, 40, 20, QPoint(80, 20), QPoint(90, 5)},
        {"HorizontalLine", gsHLine, 100, 40, 0, QPoint(50, 0), QPoint(50, 5)},
        {"Rectangle", gsRectangle, 100, 40, 0, QPoint(0, 20), QPoint(50, 20)},
    };
    for (const Row &row : rows) {
        TGuideShapes g;
        g.SetBounds(0, 0, row.w, row.h);
        g.SetShape(row.shape);
        g.SetRadios(row.radios);
        g.Pen().SetColor(plat::clBlack);
        g.Brush().SetStyle(plat::bsClear);
        QImage img(row.w, row.h, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            plat::Canvas c(p);
            g.Paint(c);
        }
        EXPECT_LT(qGray(img.pixel(row.inked)), 128) << row.name;
        EXPECT_GT(qGray(img.pixel(row.blank)), 128) << row.name;
    }
}

// Arcs run counter-clockwise from their first point to their second: each
// draws one side of the ellipse of the control and leaves the opposite one.
TEST(CDRPaper, ArcsAndTheVerticalLineDrawTheirSide)
{
    struct Row {
        const char *name;
        GuideShapesType shape;
        QPoint inked, blank;
    };
    const Row rows[] = {
        {"VerticalLine", gsVLine, QPoint(0, 20), QPoint(5, 20)},
        {"LeftArc", gsLArc, QPoint(0, 20), QPoint(99, 20)},
        {"RightArc", gsRArc, QPoint(99, 20), QPoint(0, 20)},
        {"TopArc", gsTArc, QPoint(50, 0), QPoint(50, 39)},
        {"BottomArc", gsBArc, QPoint(50, 39), QPoint(50, 0)},
    };
    // Ink within a pixel of p (the outline may fall on either side).
    const auto inkNear = [](const QImage &img, QPoint p) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (img.rect().contains(p + QPoint(dx, dy)) && qGray(img.pixel(p + QPoint(dx, dy))) < 128)
                    return true;
        return false;
    };
    for (const Row &row : rows) {
        TGuideShapes g;
        g.SetBounds(0, 0, 100, 40);
        g.SetShape(row.shape);
        g.Pen().SetColor(plat::clBlack);
        g.Brush().SetStyle(plat::bsClear);
        QImage img(100, 40, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            plat::Canvas c(p);
            g.Paint(c);
        }
        EXPECT_TRUE(inkNear(img, row.inked)) << row.name;
        EXPECT_FALSE(inkNear(img, row.blank)) << row.name;
    }
}
