// Drawing of the text box checked on the pixels: text where the origin and
// alignment put it, zoom, background and frame, turned text, vertical
// writing, the bound field, sizing by the text, and the metafile.
#include "objects/QV_TextEdit.h"
#include "common/CanvasTestUtil.h"
#include "platform/Canvas.h"
#include "platform/Metafile.h"
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <climits>
#include <string>

namespace {

using canvastest::blank;
using canvastest::px;

// Smallest rectangle holding every pixel darker than mid grey in rows
// fromY up to (not including) toY.
QRect inkBox(const QImage &img, int fromY = 0, int toY = INT_MAX)
{
    const int bottom = std::min(toY, img.height());
    if (fromY >= bottom)
        return QRect();
    return canvastest::inkBox(img, QRect(0, fromY, img.width(), bottom - fromY));
}

// A box with pinned font and lines, painted alone at (0, 0) of an image.
struct Box {
    TQV_TextEdit t;
    explicit Box(QStringList lines, int w = 120, int h = 80, const char *font = "DejaVu Sans")
    {
        t.SetBounds(0, 0, w, h);
        t.Font().SetName(QString::fromUtf8(font));
        t.Font().SetSize(12);
        t.Font().SetColor(plat::clBlack);
        t.SetWWFMemo(lines);
    }
    QImage paint()
    {
        QImage img = blank(t.Width(), t.Height());
        QPainter p(&img);
        t.PaintTo(p, 0, 0);
        return img;
    }
};

TEST(TextEditDraw, LinesStartAtTheOriginAndFollowTheAlignment)
{
    Box b({QStringLiteral("HHHH"), QStringLiteral("HHHH")});
    const QRect left = inkBox(b.paint());
    ASSERT_FALSE(left.isNull());
    EXPECT_LE(left.left(), 3);
    EXPECT_LE(left.top(), 8);
    plat::MeasureCanvas mc;
    mc.Font() = b.t.Font();
    const int Hq = mc.TextHeight(QStringLiteral("Qqy"));
    // Two lines one text height apart.
    EXPECT_GT(left.height(), Hq);
    EXPECT_LT(left.height(), 2 * Hq);

    b.t.SetAlignMent(taRightJustify);
    const QRect right = inkBox(b.paint());
    EXPECT_GE(right.right(), 115);
    EXPECT_EQ(right.width(), left.width());

    b.t.SetAlignMent(taCenter);
    const QRect centre = inkBox(b.paint());
    EXPECT_NEAR(centre.center().x(), 60, 2);
}

TEST(TextEditDraw, ZoomedFontDoublesTheText)
{
    Box b({QStringLiteral("HHHH")}, 200, 100);
    b.t.ApplyZoomFont(100);
    const QRect at100 = inkBox(b.paint());
    b.t.ApplyZoomFont(200);
    const QRect at200 = inkBox(b.paint());
    ASSERT_FALSE(at100.isNull());
    EXPECT_NEAR(at200.width(), 2 * at100.width(), 3);
    EXPECT_NEAR(at200.height(), 2 * at100.height(), 3);
}

TEST(TextEditDraw, BackgroundAndFrame)
{
    struct Case {
        bool transparent, bevel;
        plat::TColor inside, corner;
    };
    for (const Case c : {Case{true, false, plat::clWhite, plat::clWhite}, Case{true, true, plat::clWhite, plat::clWhite},
                         Case{false, false, plat::clYellow, plat::clYellow},
                         Case{false, true, plat::clYellow, plat::clBlue}}) {
        Box b({QStringLiteral("H")}, 60, 40);
        b.t.Brush().SetColor(plat::clYellow);
        b.t.SetBevelColor(plat::clBlue);
        b.t.SetTransparent(c.transparent);
        b.t.SetBevelFlag(c.bevel);
        const QImage img = b.paint();
        EXPECT_EQ(px(img, 40, 30), c.inside) << c.transparent << c.bevel;
        for (const QPoint p : {QPoint(0, 0), QPoint(59, 20), QPoint(30, 39), QPoint(0, 20)})
            EXPECT_EQ(px(img, p.x(), p.y()), c.corner) << c.transparent << c.bevel << p.x() << "," << p.y();
    }
}

TEST(TextEditDraw, WideFrameKeepsItsInset)
{
    Box b({}, 60, 40);
    b.t.SetTransparent(false);
    b.t.SetBevelFlag(true);
    b.t.SetBevelWidth(3);
    b.t.SetBevelColor(plat::clBlue);
    const QImage img = b.paint();
    // An empty box draws background and frame only.
    EXPECT_EQ(px(img, 30, 1), plat::clBlue);
    EXPECT_EQ(px(img, 30, 20), plat::clWhite);
}

TEST(TextEditDraw, TurnedTextOccupiesAStrip)
{
    struct Case {
        int angle;
        bool nearLeft, nearTop;
    };
    for (const Case c : {Case{90, true, false}, Case{270, false, true}}) {
        Box b({QStringLiteral("HHHHHH")}, 100, 100);
        b.t.SetAngle(c.angle);
        const QRect ink = inkBox(b.paint());
        ASSERT_FALSE(ink.isNull()) << c.angle;
        EXPECT_GT(ink.height(), 2 * ink.width()) << c.angle;
        if (c.nearLeft)
            EXPECT_LT(ink.right(), 25);
        else
            EXPECT_GT(ink.left(), 75);
        if (c.nearTop)
            EXPECT_LT(ink.top(), 5);
        else
            EXPECT_GT(ink.bottom(), 94);
    }
    Box b({QStringLiteral("HHHHHH")}, 100, 100);
    b.t.SetAngle(180);
    const QRect upside = inkBox(b.paint());
    EXPECT_GT(upside.width(), 2 * upside.height());
    EXPECT_GT(upside.bottom(), 90);
    EXPECT_GT(upside.right(), 94);
}

TEST(TextEditDraw, VerticalWritingStacksCharactersInColumnsFromTheRight)
{
    Box b({QStringLiteral("가나다"), QStringLiteral("라")}, 100, 100, "굴림");
    b.t.SetVertFlag(true);
    const QImage img = b.paint();
    const QRect ink = inkBox(img);
    plat::MeasureCanvas mc;
    mc.Font() = b.t.Font();
    const int Hk = mc.TextHeight(QStringLiteral("가"));
    const int Wk = mc.TextWidth(QStringLiteral("가"));
    ASSERT_FALSE(ink.isNull());
    // The first column at the right edge, three characters high; the second
    // column (one character) to its left.
    EXPECT_GT(ink.right(), 100 - Wk / 2 - 3);
    EXPECT_GT(ink.height(), 2 * Hk);
    EXPECT_LE(ink.height(), 3 * Hk);
    EXPECT_GT(ink.width(), Wk + 2);
    EXPECT_LT(ink.width(), 2 * Wk + 6);
}

TEST(TextEditDraw, NaturalSizeCountsCp949Characters)
{
    Box b({QStringLiteral("가나다"), QStringLiteral("A가")}, 10, 10, "굴림");
    plat::MeasureCanvas mc;
    mc.Font() = b.t.Font();
    const int Hk = mc.TextHeight(QStringLiteral("가"));
    const int Wk = mc.TextWidth(QStringLiteral("가"));
    b.t.SetAutoSize(true);
    b.t.SetVertFlag(true);
    b.paint();
    EXPECT_EQ(b.t.Width(), (Wk + 1) * 2);
    EXPECT_EQ(b.t.Height(), Hk * 3);
    EXPECT_EQ(SplitTextCharacters(QStringLiteral("A가나")).size(), 3);

    // Across: widest line by its width, rows by the text height, plus the
    // line gap and frame.
    b.t.SetVertFlag(false);
    b.t.SetRowGap(true);
    b.t.SetLineGap(25.4 / 96 * 4); // 4 pixels
    b.t.SetBevelFlag(true);
    b.paint();
    const int Hq = mc.TextHeight(QStringLiteral("Qqy"));
    EXPECT_EQ(b.t.Height(), Hq * 2 + 4 + 2);
    EXPECT_EQ(b.t.Width(), mc.TextWidth(QStringLiteral("가나다")) + 4 + 2);
}

// A line gap given from the style bar (SetTextLineGap) to a box without one
// fits the box to its lines and gaps, as the property dialog's order (the
// gap turned on, then its size) does: no line is left outside the box.
TEST(TextEditDraw, ALineGapFromTheStyleBarFitsTheBoxAsTheDialogDoes)
{
    for (const double gap : {2.0, 7.0}) {
        SCOPED_TRACE(gap);
        Box bar({QStringLiteral("Line1"), QStringLiteral("Line2")}, 200, 200);
        Box dialog({QStringLiteral("Line1"), QStringLiteral("Line2")}, 200, 200);
        bar.paint();
        dialog.paint();
        bar.t.SetTextLineGap(gap);
        dialog.t.SetRowGap(true);
        dialog.t.SetLineGap(gap);
        EXPECT_EQ(bar.t.BoundsRect(), dialog.t.BoundsRect());
        plat::MeasureCanvas mc;
        mc.Font() = bar.t.Font();
        EXPECT_GE(bar.t.Height(), mc.TextHeight(QStringLiteral("Qqy")) * 2 + plat::Round(96 * gap / 25.4));
    }
}

TEST(TextEditDraw, AutoSizeOffResizesOnlyForLineGapAndDirection)
{
    Box b({QStringLiteral("가나다")}, 200, 200, "굴림");
    b.paint(); // counts the rows
    EXPECT_EQ(b.t.Width(), 200);
    b.t.SetVertFlag(true);
    EXPECT_NE(b.t.Height(), 200);
    const QRect fitted = b.t.BoundsRect();
    b.t.SetBounds(0, 0, 200, 200);
    b.paint();
    EXPECT_EQ(b.t.BoundsRect(), QRect(0, 0, 200, 200));
    b.t.FitToText();
    EXPECT_EQ(b.t.BoundsRect(), fitted);
    EXPECT_FALSE(b.t.AutoSize());
}

TEST(TextEditDraw, RowGapSpacesTheLines)
{
    struct Case {
        int angle, split, extra;
    };
    for (const Case c : {Case{0, 24, 0}, Case{180, 75, 2}}) {
        Box b({QStringLiteral("H"), QStringLiteral("H")}, 100, 100);
        b.t.SetRowGap(true);
        b.t.SetLineGap(25.4 * 10 / 96); // 10 pixels
        b.t.SetAngle(c.angle);
        const QImage img = b.paint();
        plat::MeasureCanvas mc;
        mc.Font() = b.t.Font();
        const int Hq = mc.TextHeight(QStringLiteral("Qqy"));
        const QRect first = inkBox(img, 0, c.split), second = inkBox(img, c.split);
        ASSERT_FALSE(first.isNull() || second.isNull()) << c.angle;
        EXPECT_EQ(second.top() - first.top(), Hq + 10 + c.extra) << c.angle;
    }
}

TEST(TextEditDraw, VerticalColumnsFollowTheAlignment)
{
    struct Case {
        TAlignment align;
        int low, high; // expected range of the ink's centre row
    };
    for (const Case c : {Case{taLeftJustify, 0, 30}, Case{taCenter, 45, 55}, Case{taRightJustify, 70, 100}}) {
        Box b({QStringLiteral("가나")}, 60, 100, "굴림");
        b.t.SetVertFlag(true);
        b.t.SetBounds(0, 0, 60, 100);
        b.t.SetAlignMent(c.align);
        const QRect ink = inkBox(b.paint());
        ASSERT_FALSE(ink.isNull());
        EXPECT_GE(ink.center().y(), c.low) << c.align;
        EXPECT_LE(ink.center().y(), c.high) << c.align;
    }
}

TEST(TextEditDraw, BoundFieldDrawsTheValueOnce)
{
    Box b({QStringLiteral("HHHH"), QStringLiteral("HHHH"), QStringLiteral("HHHH")});
    b.t.SetFieldName(QStringLiteral("NAME"));
    b.t.SetFieldFlag(true);
    EXPECT_TRUE(inkBox(b.paint()).isNull()) << "an empty value draws nothing";
    b.t.SetFieldValue(QStringLiteral("II"));
    EXPECT_EQ(b.t.FieldValue(), QStringLiteral("II"));
    const QRect ink = inkBox(b.paint());
    plat::MeasureCanvas mc;
    mc.Font() = b.t.Font();
    ASSERT_FALSE(ink.isNull());
    EXPECT_LT(ink.height(), mc.TextHeight(QStringLiteral("Qqy")));
    EXPECT_LT(ink.width(), mc.TextWidth(QStringLiteral("HHHH")));
}

TEST(TextEditDraw, ActiveListFollowsWordWrapTF)
{
    Box b({QStringLiteral("HHHHHHHH")});
    b.t.SetWWTMemo({QStringLiteral("HHHH"), QStringLiteral("HHHH")});
    const QRect hard = inkBox(b.paint());
    b.t.SetWordWrapTF(true);
    const QRect wrapped = inkBox(b.paint());
    EXPECT_LT(wrapped.width(), hard.width());
    EXPECT_GT(wrapped.height(), hard.height());
    EXPECT_EQ(b.t.RowCount(), 2);
}

TEST(TextEditDraw, MetafileAtOwnSizeReplaysStretched)
{
    Box b({QStringLiteral("HHHH")}, 100, 40);
    b.t.SetTransparent(false);
    b.t.Brush().SetColor(plat::clYellow);
    const plat::Metafile &m = b.t.RenderToMetafile();
    EXPECT_EQ(m.Width(), 100);
    EXPECT_EQ(m.Height(), 40);
    EXPECT_TRUE(m.Enhanced());

    QImage one = blank(100, 40), two = blank(200, 80);
    {
        QPainter p(&one);
        m.Play(p, QRectF(0, 0, 100, 40));
    }
    {
        QPainter p(&two);
        m.Play(p, QRectF(0, 0, 200, 80));
    }
    EXPECT_EQ(px(two, 199, 79), plat::clYellow);
    const QRect a = inkBox(one), c = inkBox(two);
    ASSERT_FALSE(a.isNull());
    EXPECT_NEAR(c.width(), 2 * a.width(), 3);
    EXPECT_NEAR(c.height(), 2 * a.height(), 3);
    EXPECT_EQ(inkBox(b.paint()), a);
}

TEST(TextEditDraw, DrawToCanvasLeavesTheCanvasFontAsItWas)
{
    Box b({QStringLiteral("HH")});
    b.t.SetAngle(90);
    QImage img = blank(120, 80);
    plat::Canvas c(&img);
    c.Font().SetName(QStringLiteral("DejaVu Sans"));
    b.t.DrawToCanvas(c);
    EXPECT_EQ(c.Font().Escapement(), 0);
    EXPECT_EQ(c.Font().Name(), QStringLiteral("DejaVu Sans"));
}

// Bold, on the Korean face the programs map "굴림" to, inks visibly more.
TEST(TextEditDraw, BoldTextIsHeavier)
{
    const auto ink = [](const QImage &img) {
        long n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += 255 - qGray(img.pixel(x, y));
        return n;
    };
    for (const char *face : {"굴림", "DejaVu Sans", "Arial"}) {
        SCOPED_TRACE(face);
        Box b({QStringLiteral("가나다 라벨")}, 300, 60, face);
        b.t.Font().SetSize(16);
        const long regular = ink(b.paint());
        b.t.Font().SetStyle(plat::fontStyleBit(plat::fsBold));
        const long bold = ink(b.paint());
        EXPECT_GT(bold, regular * 5 / 4);
    }
}

} // namespace

namespace {

// The box painted unclipped on a wider image: ink past its right edge is
// what the screen cuts off.
QImage paintUnclipped(TQV_TextEdit &t)
{
    QImage img = blank(t.Width() * 2 + 40, t.Height() + 20);
    QPainter p(&img);
    plat::Canvas c(p);
    t.Paint(c);
    return img;
}

} // namespace

// A box fitted to its text at 100 % and shown at another zoom (its bounds and
// font as the work surfaces set them) keeps the text inside, as the print
// does: the font's size rounded at the zoom would write it wider.
TEST(TextEditDraw, TextFittedAt100StaysInsideAtEveryZoom)
{
    const char *const texts[] = {"Spring Songs 2026", "가나다라 마바사 2026", "WWW mmm 0000"};
    for (const char *text : texts) {
        TQV_TextEdit t;
        t.Font().SetName(QStringLiteral("DejaVu Sans"));
        t.Font().SetColor(plat::clBlack);
        t.Font().SetSize(10);
        t.SetImsiFontSize(10);
        t.SetImsiZoom(100);
        t.SetWWFMemo({QString::fromUtf8(text)});
        t.SetBounds(0, 0, 10, 10);
        t.FitToText();
        const QSize at100 = t.BoundsRect().size();
        // Any trace of ink: letters shown small are light.
        const QRect ink100 = canvastest::inkBox(paintUnclipped(t), QRect(), 230);
        ASSERT_FALSE(ink100.isNull()) << text;
        ASSERT_LT(ink100.right(), at100.width()) << text;
        for (int zoom : {50, 75, 150, 200, 300, 100}) {
            SCOPED_TRACE(std::string(text) + " at " + std::to_string(zoom));
            t.ApplyZoomFont(zoom);
            t.SetBounds(0, 0, plat::Round(at100.width() * zoom / 100.0), plat::Round(at100.height() * zoom / 100.0));
            const QRect ink = canvastest::inkBox(paintUnclipped(t), QRect(), 230);
            ASSERT_FALSE(ink.isNull());
            EXPECT_LT(ink.right(), t.Width()) << "ink to " << ink.right() << " in a box " << t.Width() << " wide";
            EXPECT_LT(ink.bottom(), t.Height());
            // All of it, at the zoom.
            EXPECT_NEAR(ink.width(), ink100.width() * zoom / 100.0, 2 + ink100.width() * zoom / 100.0 * 0.03);
        }
        EXPECT_EQ(t.BoundsRect().size(), at100);
        EXPECT_EQ(t.Font().Size(), 10);
    }
}
