// Painting of the one-line label checked on the pixels: origin and
// alignment, guide fill and frame, pen inset, index guide, turned text,
// zoom, auto size, the metafile and the screen sheet's "dbnull" rule; and
// the label's settings (escapement range, zoom fonts, style setters).
#include "objects/QV_GuideLabel.h"
#include "common/CanvasTestUtil.h"
#include "platform/Canvas.h"
#include "platform/Metafile.h"
#include "platform/db/DataSet.h"
#include "sheet/ObjectStyle.h"
#include "sheet/QV_DBGrid.h"
#include "sheet/WorkLabel.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <climits>

namespace {

using canvastest::blank;
using canvastest::inkBox;
using canvastest::px;

// A label with a pinned font, painted alone at (0, 0) of an image.
struct Label {
    TQV_GuideLabel g;
    // The font is pinned by name, size and colour, so the ink checks and the MeasureCanvas sizes
    // below use the same metrics.
    explicit Label(const QString &text, int w = 100, int h = 30)
    {
        g.SetBounds(0, 0, w, h);
        g.Font().SetName(QStringLiteral("DejaVu Sans"));
        g.Font().SetSize(12);
        g.Font().SetColor(plat::clBlack);
        g.SetCaption(text);
    }
    QImage paint()
    {
        QImage img = blank(g.Width(), g.Height());
        QPainter p(&img);
        // Paints at the image origin with a plain QPainter, so the ink position is the label's own
        // text origin.
        g.PaintTo(p, 0, 0);
        return img;
    }
    // The height of "Q" in the label's font is the unit that the auto size and index guide
    // expectations are built from.
    int textHeight() const
    {
        plat::MeasureCanvas mc;
        mc.Font() = g.Font();
        return mc.TextHeight(QStringLiteral("Q"));
    }
    int textWidth(const QString &s) const
    {
        plat::MeasureCanvas mc;
        mc.Font() = g.Font();
        return mc.TextWidth(s);
    }
};

TEST(GuideLabelDraw, AlignmentPlacesTheTextAcrossTheBox)
{
    Label l(QStringLiteral("HH"));
    const int tw = l.textWidth(QStringLiteral("HH"));
    const QRect left = inkBox(l.paint());
    ASSERT_FALSE(left.isNull());
    // With the default pen of width 1 the text starts at 1 div 2 + 1 = 1 pixel, glyph bearing
    // aside.
    EXPECT_NEAR(left.left(), 1 + 1, 2) << "origin at pen width div 2 + 1";
    EXPECT_LE(left.top(), 8);

    l.g.SetAlignment(taRightJustify);
    const QRect right = inkBox(l.paint());
    // The text ends at 1 + (100 - 1 - 3) = 97 instead of starting at 1.
    EXPECT_EQ(right.left() - left.left(), 97 - tw - 1);

    l.g.SetAlignment(taCenter);
    const QRect centre = inkBox(l.paint());
    // Centred on 1 + (100 - 1) div 2 = 50.
    EXPECT_NEAR(centre.left() - left.left(), 50 - tw / 2 - 1, 1);
}

TEST(GuideLabelDraw, GuideFillsWithTheColourAndFramesWithThePen)
{
    Label l(QStringLiteral("H"), 80, 40);
    l.g.SetColor(plat::clYellow);
    l.g.Pen().SetColor(plat::clRed);
    // Without the guide no background and no frame, whatever the colour.
    QImage img = l.paint();
    EXPECT_EQ(px(img, 60, 30), plat::clWhite);
    EXPECT_EQ(px(img, 40, 1), plat::clWhite);

    l.g.SetGuideLine(true);
    img = l.paint();
    EXPECT_EQ(px(img, 60, 30), plat::clYellow);
    EXPECT_EQ(px(img, 0, 0), plat::clYellow) << "the whole client area is filled";
    EXPECT_EQ(px(img, 40, 1), plat::clRed);
    EXPECT_EQ(px(img, 79, 20), plat::clRed);
    EXPECT_EQ(px(img, 40, 39), plat::clRed);
    EXPECT_EQ(px(img, 1, 20), plat::clRed);
    EXPECT_EQ(px(img, 40, 0), plat::clYellow) << "frame from (1, 1)";
}

TEST(GuideLabelDraw, WidePenInsetsTheTextWithoutTheGuide)
{
    Label l(QStringLiteral("H"));
    const int plain = inkBox(l.paint()).left();
    l.g.Pen().SetWidth(9);
    const QRect wide = inkBox(l.paint());
    EXPECT_EQ(wide.left() - plain, 4) << "origin 9 div 2 + 1 = 5 against 1";
    // Even with the 9-pixel pen, no frame is drawn while the guide is off, so the corner stays
    // white.
    EXPECT_EQ(px(l.paint(), 0, 0), plat::clWhite);
}

TEST(GuideLabelDraw, IndexGuideCentresTheTextVertically)
{
    Label l(QStringLiteral("HH"), 100, 60);
    const QRect top = inkBox(l.paint());
    l.g.SetIndexGuide(true);
    const QRect mid = inkBox(l.paint());
    EXPECT_EQ(mid.left(), top.left());
    // Centring moves the text down by (60 - text height) / 2, one pixel less than the top-aligned
    // origin.
    EXPECT_EQ(mid.top() - top.top(), (60 - l.textHeight()) / 2 - 1);
}

TEST(GuideLabelDraw, TurnedTextRunsUpFromTheBottomLeft)
{
    Label l(QStringLiteral("HHHH"), 30, 100);
    l.g.SetEscapement(90);
    const QRect ink = inkBox(l.paint());
    ASSERT_FALSE(ink.isNull());
    EXPECT_GT(ink.height(), 2 * ink.width());
    EXPECT_NEAR(ink.bottom(), 100 - 2, 3);
    EXPECT_LE(ink.left(), 8);

    // Right aligned at 90: 6 pixels of room at the far end.
    l.g.SetAlignment(taRightJustify);
    const QRect right = inkBox(l.paint());
    // The expected top works out to 100 - 1 - 93 = 7: six pixels of room plus the one-pixel
    // origin.
    EXPECT_NEAR(right.top(), 100 - 1 - (100 - 1 - 6), 2);
}

TEST(GuideLabelDraw, EachQuarterTurnStartsInItsOwnCorner)
{
    // Escapement, box size, the corner the text starts from (its ink lies
    // against the two edges named).
    struct Case { int angle, w, h; bool right, bottom; };
    for (const Case c : {Case{0, 100, 30, false, false}, Case{90, 30, 100, false, true},
                         Case{180, 100, 30, true, true}, Case{270, 30, 100, true, false}}) {
        Label l(QStringLiteral("HHHH"), c.w, c.h);
        l.g.SetEscapement(c.angle);
        const QRect ink = inkBox(l.paint());
        ASSERT_FALSE(ink.isNull()) << c.angle;
        // Only 0 and 180 leave the text upright, so only they give ink wider than it is tall.
        const bool upright = c.angle % 180 == 0;
        EXPECT_EQ(ink.width() > ink.height(), upright) << c.angle;
        // The text starts 2 pixels in (pen width 1 div 2 + 1), glyph bearings aside.
        if (c.right)
            EXPECT_NEAR(ink.right(), c.w - 2, 3) << c.angle;
        else
            EXPECT_NEAR(ink.left(), 1, 3) << c.angle;
        if (c.bottom)
            EXPECT_NEAR(ink.bottom(), c.h - 2, 3) << c.angle;
        else
            EXPECT_NEAR(ink.top(), 1, 4) << c.angle;
    }
}

TEST(GuideLabelDraw, ZoomedFontAndStretchedMetafileDoubleTheText)
{
    Label l(QStringLiteral("HH"), 100, 30);
    l.g.SetImsiFontSize(12);
    // The size at 100 % is 12, so ApplyZoomFont(200) gives a 24-point font while that base stays
    // 12.
    l.g.ApplyZoomFont(100);
    const QRect at100 = inkBox(l.paint());
    l.g.SetBounds(0, 0, 200, 60);
    l.g.ApplyZoomFont(200);
    EXPECT_EQ(l.g.Font().Size(), 24);
    const QRect at200 = inkBox(l.paint());
    EXPECT_NEAR(at200.height(), 2 * at100.height(), 3);
    EXPECT_NEAR(at200.width(), 2 * at100.width(), 4);

    // The metafile at the label's own size stretched twice as large.
    l.g.SetBounds(0, 0, 100, 30);
    l.g.ApplyZoomFont(100);
    l.g.SetGuideLine(true);
    l.g.SetColor(plat::clYellow);
    // The metafile is recorded at the label's own 100 x 30 size; playing it into 200 x 60 must
    // match the text drawn with the 24-point font.
    const plat::Metafile &m = l.g.RenderToMetafile();
    EXPECT_EQ(m.Width(), 100);
    EXPECT_EQ(m.Height(), 30);
    EXPECT_TRUE(m.Enhanced());
    QImage two = blank(200, 60);
    {
        QPainter p(&two);
        m.Play(p, QRectF(0, 0, 200, 60));
    }
    EXPECT_EQ(px(two, 190, 50), plat::clYellow);
    // Checking only 6 pixels in leaves out the guide frame, so the box measures the text alone.
    const QRect inner = inkBox(two, QRect(6, 6, 188, 48));
    EXPECT_NEAR(inner.height(), at200.height(), 3);
}

TEST(GuideLabelDraw, DrawOnSheetEmptiesTheDbNullTextAndStretches)
{
    TQV_WorkLabel work;
    Label l(QStringLiteral("0"), 50, 20);
    QImage img = blank(100, 40);
    {
        QPainter p(&img);
        plat::Canvas c(p);
        l.g.SetAutoSize(true);
        // On the screen sheet a caption of "0" is emptied, and auto size is switched off so the 50
        // x 20 label can be stretched into the 100 x 40 target.
        l.g.DrawOnSheet(c, QRect(0, 0, 100, 40), SheetDrawContext{work, QStringLiteral("0")});
    }
    EXPECT_FALSE(l.g.AutoSize());
    EXPECT_EQ(l.g.Caption(), QString());
    EXPECT_TRUE(inkBox(img).isNull());

    l.g.SetCaption(QStringLiteral("HH"));
    {
        QPainter p(&img);
        plat::Canvas c(p);
        l.g.DrawOnSheet(c, QRect(0, 0, 100, 40), SheetDrawContext{work, QStringLiteral("0")});
    }
    EXPECT_EQ(l.g.Caption(), QStringLiteral("HH"));
    // The first draw left no ink, so all the ink here is "HH", drawn at twice the height of the
    // unstretched paint.
    EXPECT_NEAR(inkBox(img).height(), 2 * inkBox(l.paint()).height(), 3);
}

// A data list of one record held in memory.
class OneRecord : public plat::db::DataSet {
public:
    OneRecord(const QString &field, const QString &value)
    {
        // One field and one row, so the grid's current record is the only record.
        setContents({plat::db::FieldDef{field}}, {plat::db::Row{QVariant(value)}});
    }
};

TEST(GuideLabelDraw, BoundLabelTakesTheFieldOfTheCurrentRecord)
{
    TQV_WorkLabel work;
    TQV_DBGrid grid;
    work.DataGrid = &grid;
    const auto draw = [&work](TQV_GuideLabel &g) {
        QImage img = blank(50, 20);
        QPainter p(&img);
        plat::Canvas c(p);
        g.DrawOnSheet(c, QRect(0, 0, 50, 20), SheetDrawContext{work, QStringLiteral("0")});
    };
    struct Case { const char *field, *value, *shown; };
    // The cases show that "name" finds the field NAME and its value "0" becomes empty, while an
    // unknown field or an empty field name keeps the caption "text".
    for (const Case k : {Case{"NAME", "Kim", "Kim"}, Case{"name", "0", ""}, Case{"OTHER", "Kim", "text"},
                         Case{"", "Kim", "text"}}) {
        OneRecord list(QStringLiteral("NAME"), QString::fromLatin1(k.value));
        grid.SetDataSet(&list);
        Label l(QStringLiteral("text"), 50, 20);
        l.g.SetFieldName(QString::fromLatin1(k.field));
        draw(l.g);
        EXPECT_EQ(l.g.Caption(), QString::fromLatin1(k.shown)) << k.field << " " << k.value;
        // The grid is unhooked before list goes out of scope at the end of this pass.
        grid.SetDataSet(nullptr);
    }
}

TEST(GuideLabelSize, AutoSizeFitsTheTextAndTheGuidePen)
{
    Label l{QString()};
    const int hq = l.textHeight();
    l.g.SetAutoSize(true);
    // With no text, auto size leaves 3 pixels of width and the height of "Q" plus 3.
    EXPECT_EQ(l.g.Width(), 3);
    EXPECT_EQ(l.g.Height(), hq + 3);

    l.g.SetCaption(QStringLiteral("AB"));
    // With text, the width adds one "Q" width to the text width as room, plus the same 3 pixels.
    const int w = l.textWidth(QStringLiteral("AB")) + l.textWidth(QStringLiteral("Q")) + 3;
    EXPECT_EQ(l.g.Width(), w);

    l.g.Pen().SetWidth(2);
    l.g.SetGuideLine(true);
    l.g.SetCaption(QStringLiteral("ABC"));
    // A 2-pixel pen with the guide adds 4 to the height: hq + 3 becomes hq + 7.
    EXPECT_EQ(l.g.Height(), hq + 7);

    // Turned a quarter, the sizes swap; switching off keeps the size.
    l.g.SetAutoSize(false);
    l.g.SetEscapement(270);
    l.g.SetAutoSize(true);
    // At 270 the width takes what the height was upright, hq + 7; once auto size is off, a longer
    // caption leaves that width alone.
    EXPECT_EQ(l.g.Width(), hq + 7);
    l.g.SetAutoSize(false);
    l.g.SetCaption(QStringLiteral("ABCDEFG"));
    EXPECT_EQ(l.g.Width(), hq + 7);
}

TEST(GuideLabelSettings, EscapementIsKeptInRangeAndEqualValuesDoNothing)
{
    struct Case { int in, stored; };
    // Angles are wrapped into 0 to 359: -30 gives 330, 725 gives 5, and -720 gives 0.
    for (const Case c : {Case{-30, 330}, Case{725, 5}, Case{360, 0}, Case{-720, 0}, Case{90, 90}}) {
        TQV_GuideLabel g;
        g.SetEscapement(c.in);
        EXPECT_EQ(g.Escapement(), c.stored) << c.in;
    }
    TQV_GuideLabel g;
    g.SetBounds(0, 0, 65, 17);
    g.SetEscapement(90);
    EXPECT_EQ(g.BoundsRect(), QRect(0, 0, 65, 17)) << "the rotate commands swap the size";
}

TEST(GuideLabelSettings, ZoomFontsComeFromTheSizeAt100WithoutDrift)
{
    TQV_GuideLabel g;
    g.SetImsiFontSize(10.5);
    g.SetAutoSize(true);
    struct Step { int zoom, size; };
    // Each size comes from the 10.5 base and not from the previous font, and is cut down to a
    // whole number: 15.75 gives 15, 21 stays 21, 7.875 gives 7. So returning to 100 always gives
    // 10, and each call switches auto size off.
    for (const Step s : {Step{150, 15}, Step{200, 21}, Step{75, 7}, Step{100, 10}, Step{200, 21}, Step{100, 10}}) {
        g.ApplyZoomFont(s.zoom);
        EXPECT_EQ(g.Font().Size(), s.size) << s.zoom;
        EXPECT_DOUBLE_EQ(g.ImsiFontSize(), 10.5);
        EXPECT_FALSE(g.AutoSize());
    }
    // Without a size at 100 % the font's size is taken.
    TQV_GuideLabel h;
    // A base of 0 makes the font's current size, 9, the new base, so 200 % gives 18.
    h.SetImsiFontSize(0);
    h.Font().SetSize(9);
    h.ApplyZoomFont(200);
    EXPECT_DOUBLE_EQ(h.ImsiFontSize(), 9.0);
    EXPECT_EQ(h.Font().Size(), 18);
}

TEST(GuideLabelSettings, StyleSettersOfTheOneLineLabel)
{
    TQV_GuideLabel g;
    // A fill colour other than white turns the guide on, and white turns it off, so the fill shows
    // only when it differs from white.
    SetObjectFillColor(&g, plat::clRed);
    EXPECT_TRUE(g.GuideLine());
    EXPECT_EQ(g.Color(), plat::clRed);
    SetObjectFillColor(&g, plat::clWhite);
    EXPECT_FALSE(g.GuideLine());
    EXPECT_EQ(g.Color(), plat::clWhite);

    SetObjectLineColor(&g, plat::clBlue);
    EXPECT_EQ(g.Pen().Color(), plat::clBlue);
    SetObjectLineStyle(&g, plat::psDash);
    EXPECT_EQ(g.Pen().Style(), plat::psDash);
    // Width 0 clears the pen style, and a positive width makes it solid again, whatever style it
    // had before.
    SetObjectLineWidth(&g, 0);
    EXPECT_EQ(g.Pen().Style(), plat::psClear);
    EXPECT_EQ(g.Pen().Width(), 0);
    SetObjectLineWidth(&g, 3);
    EXPECT_EQ(g.Pen().Style(), plat::psSolid);
    EXPECT_EQ(g.Pen().Width(), 3);
}

} // namespace
