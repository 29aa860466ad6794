// Guides and marks of the label kinds: the guide shapes placed on the
// surfaces per shipped kind and zoom, the guide set chosen by GuideSide, and
// the outlines drawn into preview and printer canvases.
#include "cdlabel/MainForm.h"
#include "cdlabel/SorvaneShippedFixture.h"

#include "platform/Canvas.h"
#include "platform/FloatText.h"
#include "platform/Numbers.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>

using namespace sorvane;

namespace {

// Millimetres to screen pixels at a zoom.
int px(double mm, int zoom = 100)
{
    // Converts at 96 pixels per inch and scales by the zoom before the single rounding. For
    // example, 20 mm gives 75.59, so 76 pixels at zoom 100; at zoom 50 it gives 37.8, so 38.
    double p = mm / 25.4 * 96;
    if (zoom != 100)
        p = p * zoom / 100.0;
    return plat::Round(p);
}

// A geometry from a list, the positions it does not reach 0.
LabelGeometry geometry(const QString &list)
{
    // Value-initialised, so every position the list does not reach reads 0. The tests rely on this
    // to switch off optional parts, such as a second panel whose index 12 is 0.
    LabelGeometry g{};
    const QStringList items = list.split(QLatin1Char(','));
    for (int i = 0; i < items.size() && i < kGeometrySize; ++i)
        g[i] = items.at(i).toDouble();
    return g;
}

// The canvas built on this image reports its resolution from these dots-per-metre values. The
// printer test asserts 600 by 300 from them.
QImage whiteImage(int width, int height, int dpiX = 96, int dpiY = 96)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Dots per metre are dpi / 0.0254. For example, 96 dpi gives 3779.5, which rounds to 3780, and
    // 600 dpi gives 23622.
    image.setDotsPerMeterX(plat::Round(dpiX / 0.0254));
    image.setDotsPerMeterY(plat::Round(dpiY / 0.0254));
    image.fill(Qt::white);
    return image;
}

// The painter ends when it leaves this scope, so callers read the image only after drawInto
// returns.
void drawInto(QImage &image, const std::function<void(plat::Canvas &)> &draw)
{
    QPainter painter(&image);
    plat::Canvas canvas(painter);
    draw(canvas);
}

// A point outside the image counts as not dark, so probes near an edge simply fail to match
// instead of reading out of range. Grey below 160 counts as ink.
bool dark(const QImage &image, int x, int y)
{
    return image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 160;
}

// Some dark pixel within r of (x, y).
bool darkNear(const QImage &image, int x, int y, int r = 1)
{
    // Scans a square of (2r+1)² pixels. With r = 0 only the pixel itself is tested; r = 1
    // tolerates a one-pixel rounding difference between the test's px and the drawing code.
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (dark(image, x + dx, y + dy))
                return true;
    return false;
}

// Rows of dark pixels in a rectangle (0 when none).
int darkRows(const QImage &image, const QRect &area)
{
    // Only the span from the first to the last row holding any dark pixel is counted, so gaps
    // inside it still count. For example, ink at rows 10 and 25 gives 16.
    int first = -1, last = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (dark(image, x, y)) {
                if (first < 0)
                    first = y;
                last = y;
                // One dark pixel is enough for a row, so the scan moves on to the next row.
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

struct MMPoint {
    const char *name;
    double x, y;
};

// Points on the strokes of the fixed jacket layout (front part 44.5..165.5
// by 20..141, back part 29.5..180.5 by 160..277).
const MMPoint kFixedMarks[] = {
    {"front top-left across", 42, 20},       {"front top-left down", 44.5, 17.5},
    {"front top-right across", 168, 20},     {"front top-right down", 165.5, 17.5},
    {"front bottom-left across", 42, 141},   {"front bottom-left up", 44.5, 143.5},
    {"front bottom-right across", 168, 141}, {"front bottom-right up", 165.5, 143.5},
    {"back top-left across", 27, 160},       {"back top-left down", 29.5, 157.5},
    {"back top-right across", 183, 160},     {"back top-right down", 180.5, 157.5},
    {"back bottom-left across", 27, 277},    {"back bottom-left up", 29.5, 279.5},
    {"back bottom-right across", 183, 277},  {"back bottom-right up", 180.5, 279.5},
};

// An outline drawn from a kind's numbers: points on it and points left blank.
struct OutlineRow {
    // Used only in failure messages.
    const char *name;
    // The number list passed to geometry() for this row.
    QString list;
    // Each marked point must have ink within 1 pixel.
    std::vector<MMPoint> marked;
    // Each blank point must be clear within the caller's radius, which proves a stroke stops
    // short, such as a corner mark that does not run along the whole edge.
    std::vector<MMPoint> blank;
};

// Blank points are checked within blankRadius pixels.
void expectOutline(const QImage &image, const OutlineRow &row, int blankRadius)
{
    // Marked points always use radius 1. Only the blank check takes blankRadius, so a mini cell
    // can insist on exact clearance with 0.
    for (const MMPoint &p : row.marked)
        EXPECT_TRUE(darkNear(image, px(p.x), px(p.y))) << row.name << ": " << p.name;
    for (const MMPoint &p : row.blank)
        EXPECT_FALSE(darkNear(image, px(p.x), px(p.y), blankRadius)) << row.name << ": " << p.name;
}

// A guide's place in millimetres from the kind's numbers; the paper box's
// left and top are added where the flags say.
struct GuideRow {
    const char *name;
    // A pointer to member, so one row list can be applied to whichever TMainForm the test builds.
    TGuideShapes *TMainForm::*guide;
    // Gives the guide's rectangle in millimetres from the geometry; expectedBounds converts it to
    // pixels.
    std::function<QRectF(const LabelGeometry &)> mm;
    // When set, the paper box's left in pixels is added after conversion. Disc guides follow the
    // paper horizontally but not vertically.
    bool addLeft;
    // When set, the paper box's top is added as well. Only the band rectangles of the disc sides
    // use it.
    bool addTop;
};

// Centres the hole box inside the big circle's box. With g12=1.5, g13=2.5, g14=117 and g15=41, the
// inset is 38, giving a 41 mm box at (39.5, 40.5).
QRectF holeBox(const LabelGeometry &g)
{
    const double inset = (g[14] - g[15]) / 2;
    return QRectF(g[12] + inset, g[13] + inset, g[15], g[15]);
}

std::vector<GuideRow> sideRows(bool sideA)
{
    // Picks the A or B member for each shape, so both disc sides share one list of formulas.
    const auto pick = [sideA](TGuideShapes *TMainForm::*a, TGuideShapes *TMainForm::*b) { return sideA ? a : b; };
    return {
        {"BigCircle", pick(&TMainForm::ASideBigCircle, &TMainForm::BSideBigCircle),
         [](const LabelGeometry &g) { return QRectF(g[12], g[13], g[14], g[14]); }, true, false},
        {"SmallCircle", pick(&TMainForm::ASideSmallCircle, &TMainForm::BSideSmallCircle), holeBox, true, false},
        {"TopRect1", pick(&TMainForm::ASideTopRect1, &TMainForm::BSideTopRect1),
         [](const LabelGeometry &g) { return QRectF(g[21], g[22], g[19], g[20]); }, true, true},
        {"TopRect2", pick(&TMainForm::ASideTopRect2, &TMainForm::BSideTopRect2),
         [](const LabelGeometry &g) { return QRectF(g[23], g[24], g[19], g[20]); }, true, true},
        {"LeftRect", pick(&TMainForm::ASideLeftRect, &TMainForm::BSideLeftRect),
         [](const LabelGeometry &g) { return QRectF(g[25], g[26], g[27], g[28]); }, true, true},
        {"RightRect", pick(&TMainForm::ASideRightRect, &TMainForm::BSideRightRect),
         [](const LabelGeometry &g) { return QRectF(g[29], g[30], g[31], g[32]); }, true, true},
    };
}

std::vector<GuideRow> jacketRows()
{
    // Guides stick out e = 5 mm past each end of a panel edge and are t = 2 mm thick. Guides 1 to
    // 4 frame the panel at g4..g7; guides 5 to 8 frame the one at g12..g15. Guides 9 and 10 lie
    // g16 in from that panel's left and right edges.
    constexpr double e = 5, t = 2;
    return {
        {"GuideShape1", &TMainForm::GuideShape1,
         [](const LabelGeometry &g) { return QRectF(g[4] - e, g[5], g[6] + 2 * e, t); }, true, false},
        {"GuideShape2", &TMainForm::GuideShape2,
         [](const LabelGeometry &g) { return QRectF(g[4] - e, g[5] + g[7], g[6] + 2 * e, t); }, true, false},
        {"GuideShape3", &TMainForm::GuideShape3,
         [](const LabelGeometry &g) { return QRectF(g[4], g[5] - e, t, g[7] + 2 * e); }, true, false},
        {"GuideShape4", &TMainForm::GuideShape4,
         [](const LabelGeometry &g) { return QRectF(g[4] + g[6], g[5] - e, t, g[7] + 2 * e); }, true, false},
        {"GuideShape5", &TMainForm::GuideShape5,
         [](const LabelGeometry &g) { return QRectF(g[12] - e, g[13], g[14] + 2 * e, t); }, true, false},
        {"GuideShape6", &TMainForm::GuideShape6,
         [](const LabelGeometry &g) { return QRectF(g[12] - e, g[13] + g[15], g[14] + 2 * e, t); }, true, false},
        {"GuideShape7", &TMainForm::GuideShape7,
         [](const LabelGeometry &g) { return QRectF(g[12], g[13] - e, t, g[15] + 2 * e); }, true, false},
        {"GuideShape8", &TMainForm::GuideShape8,
         [](const LabelGeometry &g) { return QRectF(g[12] + g[14], g[13] - e, t, g[15] + 2 * e); }, true, false},
        {"GuideShape9", &TMainForm::GuideShape9,
         [](const LabelGeometry &g) { return QRectF(g[12] + g[16], g[13] - e, t, g[15] + 2 * e); }, true, false},
        {"GuideShape10", &TMainForm::GuideShape10,
         [](const LabelGeometry &g) { return QRectF(g[12] + g[14] - g[16], g[13] - e, t, g[15] + 2 * e); }, true,
         false},
    };
}

std::vector<GuideRow> miniRows()
{
    // Both mini circles are centred on (g6/2, g7/2) and ignore the paper box in both directions.
    return {
        {"MiniCDBIgCircle", &TMainForm::MiniCDBIgCircle,
         [](const LabelGeometry &g) { return QRectF(g[6] / 2 - g[14] / 2, g[7] / 2 - g[14] / 2, g[14], g[14]); },
         false, false},
        {"MiniCDSmallCircle", &TMainForm::MiniCDSmallCircle,
         [](const LabelGeometry &g) { return QRectF(g[6] / 2 - g[15] / 2, g[7] / 2 - g[15] / 2, g[15], g[15]); },
         false, false},
    };
}

// Each edge and size is rounded on its own, so the pixel width is px(width), not a difference of
// two rounded edges.
QRect expectedBounds(const GuideRow &row, const LabelGeometry &g, int zoom, QPoint paper)
{
    const QRectF mm = row.mm(g);
    return QRect(px(mm.left(), zoom) + (row.addLeft ? paper.x() : 0), px(mm.top(), zoom) + (row.addTop ? paper.y() : 0),
                 px(mm.width(), zoom), px(mm.height(), zoom));
}

// Checks each guide's parent and its exact pixel bounds. The paper corner is read once, before any
// guide is checked.
void expectGuides(TMainForm &form, TQV_CDRForm *surface, const std::vector<GuideRow> &rows, const QString &kind,
                  int zoom)
{
    // Read after the caller has moved the paper box, so the expected bounds use its new corner.
    const QPoint paper = surface->PaperBox()->BoundsRect().topLeft();
    for (const GuideRow &row : rows) {
        TGuideShapes *guide = form.*row.guide;
        ASSERT_NE(guide, nullptr) << row.name;
        EXPECT_EQ(guide->Parent(), surface) << row.name;
        EXPECT_EQ(guide->BoundsRect(), expectedBounds(row, surface->Geometry, zoom, paper))
            << kind.toStdString() << " " << surface->name().toStdString() << " " << row.name << " at " << zoom;
    }
}

class SideDrawing : public SorvaneShipped {
protected:
    // Kind names are the LabelCode keys for which StrToFloat yields a false value.
    QStringList shippedKinds() const
    {
        const plat::IniFile ini = plat::IniFile::forProgramFile(QStringLiteral("Sorvane.Dat"));
        QStringList kinds;
        // Every key with a number value is skipped; kindOfNumber reads such keys instead.
        for (const QString &key : ini.sectionKeys(QStringLiteral("LabelCode")))
            if (!plat::StrToFloat(key))
                kinds << key;
        return kinds;
    }
    QString kindOfNumber(int number) const
    {
        // Returns the kind name stored under a numeric LabelCode key; ChooseKind takes that name.
        return ReadIniString(IniFileName, QStringLiteral("LabelCode"), QString::number(number));
    }
};

} // namespace

TEST_F(SideDrawing, GuidesOfEveryShippedKindAtEachZoom)
{
    TMainForm form;
    const QStringList kinds = shippedKinds();
    // At least six kinds must be shipped for this loop to be meaningful.
    ASSERT_GE(kinds.size(), 6);
    for (const QString &kind : kinds) {
        ASSERT_TRUE(form.ChooseKind(kind)) << kind.toStdString();
        const LabelGeometry &g = form.KindGeometry;
        // Selects the expected guide set: group 1 has the two disc sides with GuideSide 1, group 2
        // has the jacket with GuideSide 3, and group 3 has the mini surface.
        const int group = GeometryGroup(g);
        std::vector<std::pair<TQV_CDRForm *, std::vector<GuideRow>>> surfaces;
        if (group == 1) {
            EXPECT_EQ(form.GuideSide, 1);
            EXPECT_EQ(form.DiscOrigin, QPointF(g[12], g[13]));
            surfaces = {{form.ASide, sideRows(true)}, {form.BSide, sideRows(false)}};
        } else if (group == 2) {
            EXPECT_EQ(form.GuideSide, 3);
            surfaces = {{form.Jacket, jacketRows()}};
        } else {
            ASSERT_EQ(group, 3);
            surfaces = {{form.MiniCDR, miniRows()}};
        }
        // Zoom 100 comes last, so the centre-line check below, which assumes zoom 100, sees the
        // layout at 100.
        for (int zoom : {80, 50, 100}) {
            for (auto &[surface, rows] : surfaces) {
                // A paper box off the corner: lefts (and band tops) follow it.
                surface->PaperBox()->SetBounds(12, 9, surface->PaperBox()->Width(), surface->PaperBox()->Height());
                // Set after moving the paper box, so the guides are placed against the moved box
                // at this zoom.
                surface->SetZoomPercent(zoom);
                expectGuides(form, surface, rows, kind, zoom);
            }
        }
        if (group == 2) {
            // The jacket's centre line is expected only when g17 is positive.
            const bool middle = g[17] > 0;
            EXPECT_EQ(form.GuideShapeCenter->Visible(), middle) << kind.toStdString();
            if (middle) {
                // The line sits at half the first panel's height below its top. It is offset by
                // the paper's left but not its top, like the other jacket guides.
                EXPECT_EQ(form.GuideShapeCenter->BoundsRect(),
                          QRect(px(g[4] - 5, 100) + form.Jacket->PaperBox()->Left(), px(g[5] + g[7] / 2, 100),
                                px(g[6] + 10, 100), px(2, 100)));
            }
            // Guide 5 is solid when g16 is positive and dotted otherwise. Guide 9 is dotted either
            // way.
            EXPECT_EQ(form.GuideShape5->Pen().Style(), g[16] > 0 ? plat::psSolid : plat::psDot);
            EXPECT_EQ(form.GuideShape9->Pen().Style(), plat::psDot);
        }
        if (group == 3) {
            EXPECT_TRUE(form.MiniCDBIgCircle->Visible());
            EXPECT_EQ(form.MiniCDBIgCircle->Shape(), gsCircle);
            // The mini disc origin is the big circle's top-left corner, the same formula used in
            // miniRows.
            EXPECT_EQ(form.DiscOrigin, QPointF(g[6] / 2 - g[14] / 2, g[7] / 2 - g[14] / 2));
        }
    }
}

// Checks a freshly built form before any kind is chosen.
TEST_F(SideDrawing, GuidesStartAboveThePaperBoxInTheMaskMode)
{
    TMainForm form;
    for (TQV_CDRForm *surface : {form.ASide, form.BSide, form.Jacket, form.MiniCDR}) {
        const QList<TGuideShapes *> guides = form.SurfaceGuides(surface);
        ASSERT_FALSE(guides.isEmpty());
        for (TGuideShapes *guide : guides) {
            EXPECT_EQ(guide->Parent(), surface) << guide->name().toStdString();
            // Each guide must be stacked above the paper box, so it is painted over it.
            EXPECT_GT(guide->ZOrderIndex(), surface->PaperBox()->ZOrderIndex()) << guide->name().toStdString();
            EXPECT_EQ(guide->Pen().Color(), plat::clBlue);
            EXPECT_EQ(guide->Brush().Style(), plat::bsClear);
        }
    }
    // The disc guides and fold guide 9 draw in mask mode, while guide 1 copies.
    EXPECT_EQ(form.ASideBigCircle->Pen().Mode(), plat::pmMask);
    EXPECT_EQ(form.BSideRightRect->Pen().Mode(), plat::pmMask);
    EXPECT_EQ(form.GuideShape9->Pen().Mode(), plat::pmMask);
    EXPECT_EQ(form.GuideShape1->Pen().Mode(), plat::pmCopy);
    EXPECT_FALSE(form.MiniCDBIgCircle->Visible());
    EXPECT_EQ(form.GuideSide, 1);
}

TEST_F(SideDrawing, GuideSideChoosesTheGuideSetAndTheDiscOriginIsAlwaysStored)
{
    TMainForm form;
    // Positions 12 to 15 put the disc at (1.5, 2.5) with a 117 mm outer and 41 mm inner diameter.
    // Positions 25 to 28 give the left band (2, 130, 55, 8).
    form.KindGeometry = geometry(QStringLiteral(
        "1,6,210,297,45,5,120,140,0,0,0,0,1.5,2.5,117,41,0,0,6,55,6,2,121,63,121,2,130,55,8,63,130,55,8"));
    // A 1-by-1 box at the origin marks a guide that this draw did not place.
    const QRect unplaced(0, 0, 1, 1);
    struct Row {
        const char *name;
        int guideSide;
        bool sideA, sideB;
    };
    const Row rows[] = {
        {"SideA", 1, true, false},
        {"SideB", 2, false, true},
        {"JacketPlacesNone", 3, false, false},
    };
    for (const Row &row : rows) {
        // Both sides' guides are reset each round, so a placement left by an earlier row cannot
        // pass the check.
        for (TQV_CDRForm *s : {form.ASide, form.BSide})
            for (TGuideShapes *guide : form.SurfaceGuides(s))
                guide->SetBounds(0, 0, 1, 1);
        // The origin is cleared so the check below proves that this draw stored it.
        form.DiscOrigin = QPointF();
        form.GuideSide = row.guideSide;
        plat::MeasureCanvas canvas;
        // Drawn at zoom 80 for the screen. GuideSide 3 places neither disc side's guides, yet the
        // origin is still stored.
        form.ASideDraw(nullptr, canvas, 80, dtScreenDraw);
        EXPECT_EQ(form.ASideBigCircle->BoundsRect() != unplaced, row.sideA) << row.name;
        EXPECT_EQ(form.ASideLeftRect->BoundsRect() != unplaced, row.sideA) << row.name;
        EXPECT_EQ(form.BSideBigCircle->BoundsRect() != unplaced, row.sideB) << row.name;
        EXPECT_EQ(form.BSideLeftRect->BoundsRect() != unplaced, row.sideB) << row.name;
        // The origin is (g12, g13) whatever the GuideSide.
        EXPECT_EQ(form.DiscOrigin, QPointF(1.5, 2.5)) << row.name;
    }

    // Drawn passes: only the A preview draws, every target stores the origin.
    struct TargetRow {
        const char *name;
        TDrawTarget target;
        bool draws;
    };
    const TargetRow targets[] = {
        {"APreview", dtASidePreview, true},
        {"BPreview", dtBSidePreview, false},
        {"APrint", dtASidePrint, false},
        {"BPrint", dtBSidePrint, false},
    };
    for (const TargetRow &row : targets) {
        form.DiscOrigin = QPointF();
        // Drawn on the B surface with each target. Only the A preview target is expected to leave
        // ink.
        QImage image = whiteImage(500, 600);
        drawInto(image, [&](plat::Canvas &c) {
            c.Brush().SetStyle(plat::bsClear);
            form.DrawSurfaceOutlines(form.BSide, c, row.target);
        });
        EXPECT_EQ(form.DiscOrigin, QPointF(1.5, 2.5)) << row.name;
        // The disc's leftmost point and the left band's left edge.
        EXPECT_EQ(darkNear(image, px(1.5), px(2.5 + 58.5)), row.draws) << row.name;
        // Falls on the left band's left edge, x = g25 = 2, midway down its 130..138 mm span.
        EXPECT_EQ(darkNear(image, px(2), px(134)), row.draws) << row.name;
    }
}

TEST_F(SideDrawing, FixedJacketLayoutOfLabelNineWhateverItsNumbers)
{
    TMainForm form;
    // Panels far from the fixed layout: its marks must not follow them.
    form.Jacket->Geometry = geometry(QStringLiteral("2,9,210,297,60,60,50,50,0,0,0,0,70,130,40,40,5,1"));
    QImage image = whiteImage(800, 1130);
    drawInto(image, [&](plat::Canvas &c) {
        c.Brush().SetStyle(plat::bsClear);
        form.DrawSurfaceOutlines(form.Jacket, c, dtASidePreview);
    });
    for (const MMPoint &p : kFixedMarks)
        EXPECT_TRUE(darkNear(image, px(p.x), px(p.y))) << p.name;
    const MMPoint blank[] = {{"between front marks", 100, 20}, {"geometry corner", 57.5, 60},
                             {"middle line of the geometry", 85, 85}, {"inside the front", 100, 100}};
    for (const MMPoint &p : blank)
        EXPECT_FALSE(darkNear(image, px(p.x), px(p.y))) << p.name;
    // Dotted fold lines of the back part, 6.5 mm inside its sides.
    for (double x : {36.0, 174.0}) {
        int on = 0, all = 0;
        // Samples the column from 165 to 270 mm, inside the back part's 160 to 277 mm span.
        for (int y = px(165); y < px(270); ++y, ++all)
            on += dark(image, px(x), y) ? 1 : 0;
        // A dotted line must ink more than a fifth and less than four fifths of the samples; both
        // a solid line and no line fail.
        EXPECT_GT(on, all / 5) << x;
        EXPECT_LT(on, all * 4 / 5) << x;
    }
    // The texts at their top-left points, 12 points high (16 pixels).
    for (const MMPoint &p : {MMPoint{"cutting front", 30.5, 10}, MMPoint{"cutting back", 20, 150},
                             MMPoint{"fold", 170, 150}}) {
        // A 36-by-18 pixel window at the text's top-left. At 96 dpi, 12 points is 16 pixels, and 8
        // to 18 inked rows allow for glyph shapes.
        const int rows = darkRows(image, QRect(px(p.x), px(p.y), 36, 18));
        EXPECT_GE(rows, 8) << p.name;
        EXPECT_LE(rows, 18) << p.name;
    }
}

TEST_F(SideDrawing, JacketMarksFromTheNumbers)
{
    TMainForm form;
    const OutlineRow rows[] = {
        {"label 10, two panels",
         QStringLiteral("2,10,297,210,20,20,100,60,0,0,0,0,30,100,120,50,10,1"),
         {{"first top-left", 17.5, 20},      {"first top-left up", 20, 17.5},    {"first top-right", 122.5, 20},
          {"first bottom-right", 120, 82.5}, {"second top-left", 27.5, 100},     {"second top-right", 150, 97.5},
          {"second bottom-left", 27.5, 150}, {"second bottom-right", 152.5, 150}},
         {{"first top edge", 70, 20}, {"fixed front mark", 42, 20}}},
        {"no second panel",
         QStringLiteral("2,12,210,297,20,20,100,60,0,0,0,0,0,100,120,50,10,1"),
         {{"first top-left", 17.5, 20}, {"first bottom-right", 122.5, 80}},
         {{"second top-right", 122.5, 100}, {"second bottom-right", 120, 152.5}, {"fold 1", 10, 125},
          {"fold 2", 110, 125}}},
    };
    for (const OutlineRow &row : rows) {
        const LabelGeometry g = geometry(row.list);
        form.Jacket->Geometry = g;
        QImage image = whiteImage(1130, 1130);
        drawInto(image, [&](plat::Canvas &c) {
            c.Brush().SetStyle(plat::bsClear);
            form.DrawSurfaceOutlines(form.Jacket, c, dtBSidePreview);
        });
        // With the first panel at (20, 20, 100, 60), corner marks sit 2.5 mm outside each corner.
        // A point midway along an edge stays blank, as does the fixed layout's front mark.
        expectOutline(image, row, 1);
        // Dotted lines: the middle line always (index 17), the folds with a second panel.
        const auto dotted = [&](double x1, double y1, double x2, double y2) {
            int on = 0;
            for (int i = 0; i <= 40; ++i)
                on += darkNear(image, px(x1 + (x2 - x1) * i / 40), px(y1 + (y2 - y1) * i / 40), 0) ? 1 : 0;
            return on;
        };
        // The middle line runs at y = g5 + g7/2 = 50 across the first panel.
        EXPECT_GT(dotted(20, 50, 120, 50), 5) << row.name;
        // Looks for the fold at g12 + g16, over 102 to 148 mm inside the second panel's 100 to 150
        // mm span. With g12 = 0 no fold may appear.
        EXPECT_EQ(dotted(g[12] + 10, 102, g[12] + 10, 148) > 5, g[12] > 0) << row.name;

        // The screen guides of the second panel are placed all the same.
        form.PlaceSurfaceGuides(form.Jacket);
        // The expected bounds use the surface's current zoom and paper corner, since this test
        // does not set them.
        expectGuides(form, form.Jacket, jacketRows(), QString::fromLatin1(row.name), form.Jacket->ZoomPercent());
    }
}

TEST_F(SideDrawing, MiniCellOutlines)
{
    TMainForm form;
    // Cells are drawn 2 mm in from the corner.
    const OutlineRow rows[] = {
        {"card (outer diameter 0)", QStringLiteral("3,31,210,297,14,20,86,60,2,4,10,10,0,0,0,21"),
         {{"left edge", 2, 32}, {"top edge", 45, 2}, {"bottom edge", 45, 62}, {"hole left", 34.5, 32}},
         {{"centre", 45, 32}}},
        {"disc", QStringLiteral("3,30,210,297,20,20,80,80,2,3,10,10,0,0,78,21"),
         {{"disc left", 3, 42}, {"disc top", 42, 3}, {"hole left", 31.5, 42}},
         {{"cell edge", 2, 42}, {"centre", 42, 42}}},
    };
    for (const OutlineRow &row : rows) {
        form.MiniCDR->Geometry = geometry(row.list);
        QImage image = whiteImage(400, 400);
        drawInto(image, [&](plat::Canvas &c) {
            form.DrawSurfaceOutlines(form.MiniCDR, c, dtASidePreview);
            // The outline drawing must leave the canvas brush solid, even though these lambdas
            // never set it.
            EXPECT_EQ(c.Brush().Style(), plat::bsSolid) << row.name;
        });
        // Radius 0 on blanks: the cell is at (2, 2) with size g6 by g7. For the card, the edges
        // sit at x = 2, y = 2 and y = 62, and the 21 mm hole's left edge at 45 − 10.5 = 34.5. For
        // the disc, a 78 mm disc centred at (42, 42) leaves x = 2 clear.
        expectOutline(image, row, 0);
    }
    // The card's corner is rounded (2 mm), not square.
    form.MiniCDR->Geometry = geometry(rows[0].list);
    QImage card = whiteImage(400, 400);
    drawInto(card, [&](plat::Canvas &c) { form.DrawSurfaceOutlines(form.MiniCDR, c, dtASidePreview); });
    // The cell corner pixel at (2, 2) mm stays white, while the left edge 2 mm lower is inked.
    EXPECT_FALSE(dark(card, px(2), px(2)));
    EXPECT_TRUE(darkNear(card, px(2), px(4)));
    // A sheet that is not a mini sheet: nothing.
    form.MiniCDR->Geometry = geometry(QStringLiteral("2,31,210,297,14,20,86,60,2,4,10,10,0,0,0,21"));
    QImage none = whiteImage(400, 400);
    drawInto(none, [&](plat::Canvas &c) { form.DrawSurfaceOutlines(form.MiniCDR, c, dtASidePreview); });
    EXPECT_EQ(darkRows(none, none.rect()), 0);
}

TEST_F(SideDrawing, PrintedJacketMarksSitWhereTheObjectsDo)
{
    TMainForm form;
    form.Jacket->Geometry = geometry(QStringLiteral("2,9,210,297,44.5,20,121,121,0,0,0,0,29.5,160,151,117,6.5"));
    // 600 x 300 dpi, printer offsets 3 and -2 mm, physical offsets 50 and 25 pixels.
    form.Jacket->PrintX0 = 3;
    form.Jacket->PrintY0 = -2;
    form.Jacket->PrintPhysicalOffset = QPoint(50, 25);
    // Adds the 3 mm printer offset, scales to 600 dpi and removes the 50-pixel physical offset.
    // For example, 42 mm gives 45/25.4 × 600 = 1062.99, and 1062.99 − 50 rounds to 1013.
    const auto pageX = [](double mm) { return plat::Round((3 + mm) / 25.4 * 600 - 50); };
    // The same mapping down the page. For example, 20 mm gives 18/25.4 × 300 − 25 = 187.6, which
    // rounds to 188.
    const auto pageY = [](double mm) { return plat::Round((-2 + mm) / 25.4 * 300 - 25); };
    // About 4509 by 3377 pixels, enough for the marks out to 183 by 280 mm.
    QImage page = whiteImage(pageX(190), pageY(290), 600, 300);
    drawInto(page, [&](plat::Canvas &c) {
        ASSERT_EQ(c.dpiX(), 600);
        ASSERT_EQ(c.dpiY(), 300);
        c.Brush().SetStyle(plat::bsClear);
        form.DrawSurfaceOutlines(form.Jacket, c, dtASidePrint);
    });
    for (const MMPoint &p : kFixedMarks) {
        EXPECT_TRUE(darkNear(page, pageX(p.x), pageY(p.y))) << p.name;
        // Not in printer pixels of the millimetres alone.
        EXPECT_FALSE(darkNear(page, plat::Round(p.x / 25.4 * 600), plat::Round(p.y / 25.4 * 300))) << p.name;
    }
    // 12 points at 300 dpi down the page: 50 pixels.
    const int rows = darkRows(page, QRect(pageX(30.5), pageY(10), 250, 90));
    EXPECT_GE(rows, 30);
    EXPECT_LE(rows, 60);
    // The geometry layout is not printed.
    form.Jacket->Geometry[1] = 10;
    QImage geometryPage = whiteImage(1200, 1200, 600, 300);
    drawInto(geometryPage, [&](plat::Canvas &c) { form.DrawSurfaceOutlines(form.Jacket, c, dtBSidePrint); });
    EXPECT_EQ(darkRows(geometryPage, geometryPage.rect()), 0);
}

TEST_F(SideDrawing, ShippedJacketPreviewsItsMarksInsideItsClipAndReadsItsTexts)
{
    TMainForm form;
    ASSERT_TRUE(form.ChooseKind(kindOfNumber(5)));
    // The guides lie where the printed marks do.
    EXPECT_EQ(form.GuideShape1->Top(), px(20, form.Jacket->ZoomPercent()));
    EXPECT_EQ(form.GuideShape6->Top(), px(277, form.Jacket->ZoomPercent()));
    QStringList missing;
    QStringList read;
    // Records each read of sorvane.dat, matched by file name without regard to case, as "section
    // key". Any read whose key is not found goes into missing.
    plat::setIniReadObserver([&](const QString &path, const QString &section, const QString &key, bool found) {
        if (QFileInfo(path).fileName().toLower() != QLatin1String("sorvane.dat"))
            return;
        read << section + QLatin1Char(' ') + key;
        if (!found)
            missing << section + QLatin1Char(' ') + key;
    });
    QImage image = whiteImage(800, 1130);
    drawInto(image, [&](plat::Canvas &c) { form.Jacket->ClipJacket(c); });
    // Cleared before the lists it captures by reference go out of scope, and so that later reads
    // are not recorded.
    plat::setIniReadObserver(nullptr);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(read.contains(QStringLiteral("jacket cutting")));
    EXPECT_TRUE(read.contains(QStringLiteral("jacket fold")));
    EXPECT_TRUE(read.contains(QStringLiteral("FontName FontName")));
    for (const MMPoint &p : kFixedMarks)
        EXPECT_TRUE(darkNear(image, px(p.x), px(p.y))) << p.name;
}

TEST_F(SideDrawing, ZoomingInGrowsTheWorkAreaWithThePaper)
{
    TMainForm form;
    form.resize(900, 700);
    form.show();
    // Lets the shown form lay out its widgets before the sizes are measured.
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.ChooseKind(kindOfNumber(5)));
    for (int zoom : {100, 200}) {
        form.Jacket->SetZoomPercent(zoom);
        const TQV_CDWorkLabel *shadow = form.Jacket->ShadowBox();
        // The work area must reach at least the paper's left plus the shadow box's width at each
        // zoom.
        EXPECT_GE(form.Jacket->Width(), form.Jacket->PaperBox()->Left() + shadow->Width()) << zoom;
        EXPECT_GE(form.Jacket->Height(), form.Jacket->PaperBox()->Top() + shadow->Height()) << zoom;
    }
}

// The DVD case cover: back, spine and front. Both edges of the spine have a
// fold guide on the screen (fold guides 9 and 10) and a dotted fold line in
// the preview.
TEST_F(SideDrawing, DvdCaseFoldsAtBothEdgesOfTheSpine)
{
    TMainForm form;
    ASSERT_TRUE(form.ChooseKind(kindOfNumber(10)));
    ASSERT_EQ(form.CurrentSurface, form.Jacket);
    const LabelGeometry &g = form.Jacket->Geometry;
    // 273 mm: a back and a front of 130 mm and a 13 mm spine between them.
    const double back = g[gpLeft] + 130, front = g[gpLeft] + g[gpWidth] - 130;
    ASSERT_DOUBLE_EQ(front - back, 13);
    const int zoom = form.Jacket->ZoomPercent();
    const int paperLeft = form.Jacket->PaperBox()->Left();
    QList<int> folds;
    for (TGuideShapes *fold : {form.GuideShape9, form.GuideShape10}) {
        EXPECT_TRUE(fold->Visible());
        EXPECT_EQ(fold->Pen().Style(), plat::psDot);
        // Fold positions are taken relative to the paper's left, so they compare with plain px
        // values.
        folds << fold->Left() - paperLeft;
    }
    // Guide 9 must be at the back fold and guide 10 at the front fold, in that order.
    EXPECT_EQ(folds, (QList<int>{px(back, zoom), px(front, zoom)}));

    QImage image = whiteImage(1130, 1130);
    drawInto(image, [&](plat::Canvas &c) {
        c.Brush().SetStyle(plat::bsClear);
        form.DrawSurfaceOutlines(form.Jacket, c, dtBSidePreview);
    });
    for (double x : {back, front}) {
        int on = 0;
        for (int i = 0; i <= 40; ++i)
            on += darkNear(image, px(x), px(g[gpTop] + 20 + 140.0 * i / 40), 0) ? 1 : 0;
        EXPECT_GT(on, 5) << x;
        // Below 41 of 41, so the line is not solid.
        EXPECT_LT(on, 41) << x; // dotted
    }
}
