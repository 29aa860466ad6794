// The curved label: its stream (defaults that do not survive), splitting
// into characters, the arc layouts (radius, which half each line takes,
// upright or upside down), the picture styles' bend checked column by
// column, the guide on screen only, and every style drawn in the preview
// and in a PDF through the work label.
#include "objects/QV_OstrelLabel.h"

#include "common/OnePanel.h"
#include "../common/TestEnv.h"
#include "common/CanvasTestUtil.h"
#include "common/PdfReadBack.h"
#include "platform/Canvas.h"
#include "platform/Numbers.h"
#include "platform/ControlContainer.h"
#include "platform/PrintSink.h"
#include "platform/PublishedProperties.h"
#include "sheet/WorkLabel.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>

#include <cmath>

namespace {

const QRgb kGrey = qRgb(200, 200, 200);

void pinFonts(TQV_OstrelLabel &o, int size)
{
    for (plat::TFont *f : {&o.Font(), &o.Line1Font(), &o.Line2Font()}) {
        f->SetName(QStringLiteral("DejaVu Sans"));
        f->SetSize(size);
        f->SetColor(plat::clBlack);
    }
}

QImage paintOn(TQV_OstrelLabel &o, QRgb background = qRgb(255, 255, 255))
{
    QImage img(o.Width(), o.Height(), QImage::Format_RGB32);
    img.fill(background);
    QPainter p(&img);
    o.PaintTo(p, 0, 0);
    return img;
}

int darkInRows(const QImage &img, int y0, int y1)
{
    return canvastest::darkPixels(img, QRect(0, y0, img.width(), y1 - y0 + 1));
}

// The row with the most ink within a strip, relative to the ink box's middle:
// negative above the middle, positive below.
int heaviestRowFromMiddle(const QImage &img, const QRect &strip)
{
    const QRect box = canvastest::inkBox(img, strip);
    int best = -1, bestY = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const int n = canvastest::inkInRow(img, y, strip.left(), strip.right());
        if (n > best) {
            best = n;
            bestY = y;
        }
    }
    return 2 * bestY - (box.top() + box.bottom());
}

TEST(OstrelLabel, ConstructedValuesSurviveTheStream)
{
    TQV_OstrelLabel o;
    EXPECT_EQ(o.Width(), 250);
    EXPECT_EQ(o.Height(), 250);
    EXPECT_EQ(o.Style(), alAllRight);
    EXPECT_EQ(o.HalfR(), 120);
    EXPECT_EQ(o.Gap(), 10);
    EXPECT_TRUE(o.GuideLine());
    EXPECT_EQ(o.Scale(), 1.0);
    EXPECT_EQ(o.Font().Size(), 20);
    EXPECT_EQ(o.Line1Font().Size(), 20);

    o.SetLine1(QStringLiteral("둥근 글자"));
    o.SetLine2(QStringLiteral("아래"));
    o.SetStyle(alWaveUp);
    o.SetHalfR(170); // the declared default: written, as 120 is made
    o.SetGap(7);
    o.SetGuideLine(false);
    o.SetScale(2.5);
    o.Line1Font().SetName(QStringLiteral("NanumGothic"));
    o.Line2Font().SetStyle(plat::fontStyleBit(plat::fsBold));
    o.SetLine1FontImsiSize(QStringLiteral("14"));
    o.SetBitmapData(QByteArray("\x01\x02\x03", 3));
    o.SetBounds(5, 6, 200, 150);
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    plat::writeComponent(b, o);
    b.close();
    b.open(QIODevice::ReadOnly);
    TQV_OstrelLabel back;
    plat::readComponent(b, &back);
    EXPECT_EQ(back.Line1(), QStringLiteral("둥근 글자"));
    EXPECT_EQ(back.Line2(), QStringLiteral("아래"));
    EXPECT_EQ(back.Style(), alWaveUp);
    EXPECT_EQ(back.HalfR(), 170);
    EXPECT_EQ(back.HalfX(), 170);
    EXPECT_EQ(back.Gap(), 7);
    EXPECT_FALSE(back.GuideLine());
    EXPECT_EQ(back.ScaleX(), 2.5);
    EXPECT_EQ(back.ScaleY(), 2.5);
    EXPECT_EQ(back.Line1Font().Name(), QStringLiteral("NanumGothic"));
    EXPECT_TRUE(back.Line2Font().hasStyle(plat::fsBold));
    EXPECT_EQ(back.Line1FontImsiSize(), QStringLiteral("14"));
    EXPECT_EQ(back.BitmapData(), QByteArray("\x01\x02\x03", 3));
    EXPECT_EQ(back.BoundsRect(), QRect(5, 6, 200, 150));
}

TEST(OstrelLabel, SplitKeepsTwoByteCharactersWhole)
{
    EXPECT_EQ(TQV_OstrelLabel::SplitCharacters(QStringLiteral("가A나 ")),
              QStringList({QStringLiteral("가"), QStringLiteral("A"), QStringLiteral("나"), QStringLiteral(" ")}));
    EXPECT_TRUE(TQV_OstrelLabel::SplitCharacters(QString()).isEmpty());
}

TEST(OstrelLabel, ArcStylesPutLineOneOverTheTopAndLineTwoUnderTheBottom)
{
    // style, line 1 upright at the top, line 2 upright at the bottom
    struct Case { TStyle style; bool upright1; bool upright2; };
    for (const Case c : {Case{alUpRight, true, false}, Case{alDownRight, false, true}, Case{alAllRight, true, true}}) {
        for (int line = 0; line < 2; ++line) {
            TQV_OstrelLabel o;
            pinFonts(o, 16);
            o.SetGuideLine(false);
            o.SetStyle(c.style);
            o.SetHalfR(5);
            (line == 0 ? o.SetLine1(QStringLiteral("LLLLL")) : o.SetLine2(QStringLiteral("LLLLL")));
            const QImage img = paintOn(o);
            // The radius follows the label and the larger font; the stored
            // radii stay as they were set.
            EXPECT_EQ(o.LaidRadius(), 125 - std::abs(o.Line1Font().Height()) / 2) << c.style;
            EXPECT_EQ(o.HalfR(), 5);
            EXPECT_EQ(o.HalfX(), 5);
            EXPECT_EQ(o.HalfY(), 5);
            const int upper = darkInRows(img, 0, 110), lower = darkInRows(img, 140, 249);
            if (line == 0) {
                EXPECT_GT(upper, 100) << c.style;
                EXPECT_EQ(lower, 0) << c.style;
            } else {
                EXPECT_EQ(upper, 0) << c.style;
                EXPECT_GT(lower, 100) << c.style;
            }
            // The middle "L" of the line: its foot (the heaviest row) lies
            // towards the bottom of the glyph when it stands upright.
            const QRect strip = line == 0 ? QRect(110, 0, 30, 60) : QRect(110, 190, 30, 60);
            const int foot = heaviestRowFromMiddle(img, strip);
            const bool upright = line == 0 ? c.upright1 : c.upright2;
            if (upright)
                EXPECT_GT(foot, 0) << c.style << " line " << line + 1;
            else
                EXPECT_LT(foot, 0) << c.style << " line " << line + 1;
            // The line reads from its first character on: upright, that
            // stands on the left; upside down (read with the disc turned), on
            // the right. "WWWWWWWW........" has its ink at its start, so a line
            // drawn backwards puts it on the wrong side.
            const QString heavyStart = QStringLiteral("WWWWWWWW........");
            (line == 0 ? o.SetLine1(heavyStart) : o.SetLine2(heavyStart));
            const QImage text = paintOn(o);
            double sum = 0;
            int n = 0;
            for (int y = line == 0 ? 0 : 140; y <= (line == 0 ? 110 : 249); ++y)
                for (int x = 0; x < text.width(); ++x)
                    if (qGray(text.pixel(x, y)) < 128) {
                        sum += x;
                        ++n;
                    }
            ASSERT_GT(n, 100) << c.style << " line " << line + 1;
            if (upright)
                EXPECT_LT(sum / n, text.width() / 2.0 - 3) << c.style << " line " << line + 1;
            else
                EXPECT_GT(sum / n, text.width() / 2.0 + 3) << c.style << " line " << line + 1;
        }
    }
}

TEST(OstrelLabel, BlankLinesAreSkippedAndTheGuideShowsOnScreenOnly)
{
    TQV_OstrelLabel o;
    pinFonts(o, 16);
    o.SetLine1(QStringLiteral("   "));
    o.SetGuideLine(false);
    EXPECT_EQ(canvastest::darkPixels(paintOn(o)), 0);
    o.SetGuideLine(true);
    const QImage screen = paintOn(o);
    int red = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            red += screen.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_GT(red, 50);
    // The metafile (preview, print) carries no guide.
    QImage mf(250, 250, QImage::Format_RGB32);
    mf.fill(Qt::white);
    {
        QPainter p(&mf);
        plat::Canvas c(p);
        c.StretchDraw(QRect(0, 0, 250, 250), o.RenderToMetafile());
    }
    for (int y = 0; y < mf.height(); ++y)
        for (int x = 0; x < mf.width(); ++x)
            ASSERT_EQ(mf.pixel(x, y), qRgb(255, 255, 255));
}

// d of a picture style at column x of a picture T wide with bend G.
int expectedDrop(TStyle style, int x, int T, int G)
{
    const auto round = [](double v) { return int(std::nearbyint(v)); };
    switch (style) {
    case alUpDown: return round(double(x) * G / T);
    case alDownUp: return round(double(G) * (T - x) / T);
    case alMidUp: return x < T / 2 ? round(double(G) * (T - x) / T) : round(double(x) * G / T);
    case alMidDown: return x > T / 2 ? round(double(G) * (T - x) / T) : round(double(x) * G / T);
    case alWaveDown: return round(std::sin(x * 360.0 / T * M_PI / 180) * G);
    case alWaveUp: return round(std::sin((x * 360.0 / T + 180) * M_PI / 180) * G);
    default: return 0;
    }
}

TEST(OstrelLabel, PictureStylesBendTheWhiteTextPictureColumnByColumn)
{
    const QString l1 = QStringLiteral("ABCDE"), l2 = QStringLiteral("FG");
    plat::MeasureCanvas mc;
    TQV_OstrelLabel probe;
    pinFonts(probe, 20);
    mc.Font() = probe.Font();
    const int T = std::max(mc.TextWidth(l1), mc.TextWidth(l2));
    const int V = mc.TextHeight(l1) + mc.TextHeight(l2);
    const int W = 300, H = 200;
    const int ox = W / 2 - T / 2, oy = H / 2 - V / 2;
    for (TStyle style : {alNone, alUpDown, alDownUp, alMidUp, alMidDown, alWaveDown, alWaveUp}) {
        TQV_OstrelLabel o;
        pinFonts(o, 20);
        o.SetBounds(0, 0, W, H);
        o.SetStyle(style);
        o.SetLine1(l1);
        o.SetLine2(l2);
        const QImage img = paintOn(o, kGrey);
        // The bend's room is a third of the letters' height; the stored Gap
        // stays as it was.
        EXPECT_EQ(o.Gap(), 10) << style;
        const int G = V / 3;
        // Nothing left of or right of the picture.
        for (int y = 0; y < H; ++y) {
            ASSERT_EQ(img.pixel(ox - 1, y), kGrey) << style;
            ASSERT_EQ(img.pixel(ox + T, y), kGrey) << style;
        }
        for (int x : {0, T / 4, T / 2 - 1, T / 2, T / 2 + 1, 3 * T / 4, T - 1}) {
            int top = -1, bottom = -1;
            for (int y = 0; y < H; ++y)
                if (img.pixel(ox + x, y) != kGrey) {
                    top = top < 0 ? y : top;
                    bottom = y;
                }
            const int d = expectedDrop(style, x, T, G);
            EXPECT_EQ(top, oy + d) << style << " x " << x;
            const bool squeezed = style == alUpDown || style == alDownUp;
            const int last = squeezed ? int(std::nearbyint(double(V - 1) * (V - d) / V)) : V - 1;
            EXPECT_EQ(bottom, oy + d + last) << style << " x " << x;
        }
        // The white background of the text picture shows.
        int white = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                white += img.pixel(x, y) == qRgb(255, 255, 255);
        EXPECT_GT(white, T * V / 3) << style;
    }
}

TEST(OstrelLabel, ArcStylesLeaveOnlyTheLetters)
{
    TQV_OstrelLabel o;
    pinFonts(o, 16);
    o.SetGuideLine(false);
    o.SetLine1(QStringLiteral("ABCDEFG"));
    const QImage img = paintOn(o, kGrey);
    int white = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            white += img.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_EQ(white, 0);
}

TEST(OstrelLabel, SizesAtTheZoom)
{
    TQV_OstrelLabel o;
    o.Line1Font().SetSize(12);
    o.Line2Font().SetSize(30);
    o.ApplyZoomFont(50);
    EXPECT_EQ(o.FontImsiSize(), QStringLiteral("20"));
    EXPECT_EQ(o.Line1FontImsiSize(), QStringLiteral("12"));
    EXPECT_EQ(o.Font().Size(), 10);
    EXPECT_EQ(o.Line1Font().Size(), 6);
    EXPECT_EQ(o.Line2Font().Size(), 15);
    o.ApplyZoomFont(100);
    EXPECT_EQ(o.Line2Font().Size(), 30);
}

// ---- preview and PDF through the work label -------------------------------------------------

struct Sheet {
    OnePanel labels;
    TQV_WorkLabel w;
    QString dir = testenv::makeTempDir();
    TQV_OstrelLabel *curved;
    explicit Sheet(TStyle style)
    {
        curved = new TQV_OstrelLabel(&labels.panel);
        curved->SetParent(&labels.panel);
        curved->SetBounds(20, 20, 240, 240);
        pinFonts(*curved, 16);
        curved->SetStyle(style);
        curved->SetLine1(QStringLiteral("TOP LINE"));
        curved->SetLine2(QStringLiteral("BOTTOM"));
        TQV_LabelSize &s = *w.LabelSize();
        s.SetMeasureUnit(muInches);
        s.SetRows(1);
        s.SetColumns(1);
        s.SetPageWidth(8.27);
        s.SetPageHeight(11.69);
        s.SetWidth(3.0);
        s.SetHeight(3.0);
        s.SetLeftMargin(0.5);
        s.SetTopMargin(0.5);
        w.LabelDatPath = dir + QStringLiteral("/label.dat");
        w.LabelPageControl = &labels;
        w.CurrentPage = 2;
        w.StartCellRow = w.StartCellColumn = 1;
        w.FirstPage = 1;
    }
};

TEST(OstrelLabelCompose, EveryStyleDrawsInThePreviewAndInAPdf)
{
    for (int st = alNone; st <= alWaveUp; ++st) {
        const TStyle style = TStyle(st);
        Sheet sheet(style);
        // Preview at 60 %: 57.6 pixels an inch.
        QImage preview;
        sheet.w.ShowPreviewWindow = [&](TQV_WorkLabel &w) { preview = *w.PreviewImage; };
        sheet.w.Preview();
        ASSERT_FALSE(preview.isNull()) << st;
        const double pf = 57.6 / 96;
        const QRect inPreview(plat::Round(0.5 * 57.6 + 20 * pf), plat::Round(0.5 * 57.6 + 20 * pf),
                              plat::Round(240 * pf), plat::Round(240 * pf));
        const QRect previewInk = canvastest::inkBox(preview, inPreview);
        EXPECT_GT(canvastest::darkPixels(preview, inPreview), 40) << st;

        const QString path = sheet.dir + QStringLiteral("/curved.pdf");
        plat::PdfPrintSink pdf(path);
        pdf.setResolution(300);
        const PrintResult r = sheet.w.PrintLabels(pdf);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        const QImage page = pdftest::renderPage(path, 1, 96);
        ASSERT_FALSE(page.isNull());
        const QRect inPage(48 + 20, 48 + 20, 240, 240);
        const QRect pageInk = canvastest::inkBox(page, inPage);
        EXPECT_GT(canvastest::darkPixels(page, inPage), 150) << st;
        EXPECT_EQ(canvastest::darkPixels(page, QRect(0, 0, 48 + 20, page.height())), 0) << st;
        if (style >= alUpRight && style <= alAllRight) {
            // Line one over the top half, line two under the bottom half, on
            // the same circle in the preview and on paper.
            const QRect top(inPage.left(), inPage.top(), 240, 100), bottom(inPage.left(), inPage.top() + 140, 240, 100);
            EXPECT_GT(canvastest::darkPixels(page, top), 100) << st;
            EXPECT_GT(canvastest::darkPixels(page, bottom), 100) << st;
            EXPECT_NEAR(pageInk.center().x(), inPage.center().x(), 6) << st;
            EXPECT_NEAR(previewInk.width() / pf, pageInk.width(), 12) << st;
            EXPECT_NEAR(previewInk.height() / pf, pageInk.height(), 12) << st;
        } else {
            // The straight or bent picture sits in the middle.
            EXPECT_NEAR(pageInk.center().x(), inPage.center().x(), 6) << st;
            EXPECT_NEAR(previewInk.center().x() / pf, (inPreview.center().x()) / pf, 8) << st;
        }
    }
}

} // namespace
