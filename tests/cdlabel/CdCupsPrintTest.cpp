// CD labels printed on the test run's own CUPS server: every shipped product
// to the cups-pdf queue and read back, the printed sheet against the preview's
// page, a paused and a refusing queue, the offsets kept between prints,
// the printer chosen with 프린터 설정, and the question before a job whose
// labels a queue's paper would cut.
#include "CdPrintTestUtil.h"
#include "SorvaneShippedFixture.h"

#include "cdlabel/CDRPreview_Frm.h"
#include "cdlabel/CDRPrint_Frm.h"
#include "cdlabel/SorvaneKindForm.h"
#include "common/CanvasTestUtil.h"
#include "common/CupsServer.h"
#include "common/PdfReadBack.h"
#include "objects/QV_Gradient.h"
#include "platform/PrinterList.h"
#include "sheet/Spin4.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QTransform>

#include <cups/cups.h>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

using namespace sorvane;

namespace {

class CdCupsPrint : public SorvaneShipped {
protected:
    void SetUp() override
    {
        SorvaneShipped::SetUp();
        cups = cupstest::CupsServer::instance();
        if (!cups)
            GTEST_SKIP() << "no private CUPS server: " << cupstest::CupsServer::skipReason().toStdString();
        ASSERT_TRUE(cups->prepareForPrinting()) << cups->lastOutput().toStdString();
        form = std::make_unique<TMainForm>();
    }
    void TearDown() override
    {
        form.reset();
        if (cups)
            cups->endPrinting();
        SorvaneShipped::TearDown();
    }

    void fillBlack(TQV_CDRForm *surface) { cdprinttest::fillPaper(form.get(), surface, plat::clBlack); }
    // Answers the setup dialog on a queue with offsets; then() may add more.
    void answerSetup(const QString &printer, const QString &left = {}, const QString &top = {},
                     std::function<void(TCDRPrintSetupForm &)> then = {})
    {
        cdprinttest::answerSetup(dialogs, [=](TCDRPrintSetupForm &p) {
            const int i = p.PrinterComboBox->findText(printer);
            ASSERT_GE(i, 0) << printer.toStdString();
            p.PrinterComboBox->setCurrentIndex(i);
            p.PrinterComboBoxChange();
            if (!left.isEmpty())
                p.LeftMargin->setText(left);
            if (!top.isEmpty())
                p.TopMargin->setText(top);
            p.Chk_Spare->setChecked(false);
            if (then)
                then(p);
        });
    }
    QStringList messages() const { return testenv::messages(dialogs); }
    // The first inked column of a row of a page read back at 300 dpi, in mm.
    static double firstInkMM(const QImage &page, double ymm)
    {
        const int y = int(ymm / 25.4 * 300);
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128)
                return x * 25.4 / 300;
        return -1;
    }

    cupstest::CupsServer *cups = nullptr;
    std::unique_ptr<TMainForm> form;
};

} // namespace

// One case per shipped product, so each runs (and is timed) on its own.
class CdCupsPrintProduct : public CdCupsPrint, public ::testing::WithParamInterface<const char *> {};

TEST_P(CdCupsPrintProduct, PrintsWhereItsGeometryPutsIt)
{
    const double x0 = 2, y0 = 3; // margins 1 and 2.5
    {
        const char *code = GetParam();
        const QString name = ReadIniString(IniFileName, QStringLiteral("LabelCode"), QLatin1String(code));
        ASSERT_TRUE(form->ChooseKind(name));
        form->ClearAllSurfaces();
        TQV_CDRForm *surface = form->CurrentSurface;
        const LabelGeometry g = surface->Geometry;
        fillBlack(surface);
        if (surface == form->ASide)
            fillBlack(form->BSide);
        cups->clearOutput();
        answerSetup(QStringLiteral("VlPdf"), QStringLiteral("1"), QStringLiteral("2.5"));
        form->PrintBtnClick();
        const QStringList pdfs = cups->waitForPdfs(1);
        ASSERT_EQ(pdfs.size(), 1) << messages().join(QLatin1Char('\n')).toStdString();
        QImage page = pdftest::renderPage(pdfs[0], 1, 300);
        ASSERT_FALSE(page.isNull());
        const bool landscape = g[gpSheetWidth] > g[gpSheetHeight] && surface == form->Jacket;
        // The queue lays a landscape job on portrait paper, turned.
        if (landscape && page.width() < page.height())
            page = page.transformed(QTransform().rotate(90));
        const QSize a4(2480, 3508);
        EXPECT_NEAR(page.width(), landscape ? a4.height() : a4.width(), 3);
        EXPECT_NEAR(page.height(), landscape ? a4.width() : a4.height(), 3);
        double left = 0, row = 0;
        if (surface == form->ASide) {
            left = g[gpDiscLeft];
            row = g[gpTop] + g[gpDiscTop] + g[gpOuterDiameter] / 2;
            // Side B in the second half at the same place.
            const double rowB = g[gpSheetHeight] / 2 + g[gpDiscTop] + g[gpOuterDiameter] / 2;
            EXPECT_NEAR(firstInkMM(page, y0 + rowB), x0 + left, 0.3);
        } else if (surface == form->Jacket) {
            const double margin = GeometryLabelNumber(g) < 10 ? 10 : 0;
            left = g[gpLeft] - margin;
            row = g[gpTop] + g[gpHeight] / 2 + 3;
        } else {
            const double outer = g[gpOuterDiameter];
            left = g[gpLeft] + (outer > 0 ? (g[gpWidth] - outer) / 2 : 0);
            row = g[gpTop] + g[gpHeight] / 2;
        }
        EXPECT_NEAR(firstInkMM(page, y0 + row), x0 + left, 0.3);
        if (surface != form->Jacket) {
            // The hole of the first disc stays white.
            const double cx = x0 + (surface == form->ASide ? g[gpDiscLeft] + g[gpOuterDiameter] / 2
                                                           : g[gpLeft] + g[gpWidth] / 2);
            const QPoint hole(int(cx / 25.4 * 300), int((y0 + row) / 25.4 * 300));
            EXPECT_GT(qGray(page.pixel(hole)), 200);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedProducts, CdCupsPrintProduct,
                         ::testing::Values("7", "8", "6", "5", "10", "23", "30", "31"),
                         [](const auto &info) { return std::string("Kind") + info.param; });

// A colour drawn on the sheet: 0 white paper, 1 the light fill, 2 dark.
static int toneOf(QRgb pixel)
{
    const int gray = qGray(pixel);
    return gray < 128 ? 2 : gray < 230 ? 1 : 0;
}

// The tone most of the 5 x 5 pixels about a point have: a hairline guide
// of the preview does not count.
static int toneAround(const QImage &page, QPoint at)
{
    int count[3] = {};
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (page.rect().contains(at + QPoint(dx, dy)))
                ++count[toneOf(page.pixel(at + QPoint(dx, dy)))];
    return int(std::max_element(count, count + 3) - count);
}

// Whether a pixel within reach of a point has the tone.
static bool toneNear(const QImage &page, QPoint at, int tone, int reach)
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint q = at + QPoint(dx, dy);
            if (page.rect().contains(q) && toneOf(page.pixel(q)) == tone)
                return true;
        }
    return false;
}

struct PreviewPrintRow {
    const char *name;
    const char *code;
    double bleed; // mm the preview shows beyond what prints without the spare margin
};
static void PrintTo(const PreviewPrintRow &row, std::ostream *os)
{
    *os << row.name;
}

class CdCupsPrintLikePreview : public CdCupsPrint, public ::testing::WithParamInterface<PreviewPrintRow> {
protected:
    // A light fill over the paper and a dark box across its upper middle.
    void paint(TQV_CDRForm *surface)
    {
        cdprinttest::fillPaper(form.get(), surface, 0xFFC878); // gray about 180
        const QRect paper = surface->PaperBox()->BoundsRect();
        auto *box = new TQV_Gradient(form.get());
        box->SetParent(surface);
        box->SetGradientStartColor(plat::clBlack);
        box->SetGradientEndColor(plat::clBlack);
        box->SetLayOutStyle(lsGradient);
        box->SetBounds(paper.left() + paper.width() * 3 / 10, paper.top() + paper.height() / 8, paper.width() * 4 / 10,
                       paper.height() / 5);
    }
};

TEST_P(CdCupsPrintLikePreview, PrintedSheetIsThePreviewAtItsScale)
{
    const QString name = ReadIniString(IniFileName, QStringLiteral("LabelCode"), QLatin1String(GetParam().code));
    ASSERT_TRUE(form->ChooseKind(name));
    form->ClearAllSurfaces();
    TQV_CDRForm *surface = form->CurrentSurface;
    paint(surface);
    if (surface == form->ASide)
        paint(form->BSide);

    QImage shown;
    dialogs.pushModal([&shown](QDialog &d) {
        auto &p = dynamic_cast<TCDRPreviewForm &>(d);
        p.SetZoom(100);
        shown = p.PageBitmap();
    });
    form->PreviewBtnClick();
    ASSERT_FALSE(shown.isNull());

    cups->clearOutput();
    // The program adds 1 mm and 0.5 mm to the margins: these put the sheet at the paper's corner.
    answerSetup(QStringLiteral("VlPdf"), QStringLiteral("-1"), QStringLiteral("-0.5"));
    form->PrintBtnClick();
    const QStringList pdfs = cups->waitForPdfs(1);
    ASSERT_EQ(pdfs.size(), 1) << messages().join(QLatin1Char('\n')).toStdString();
    const QImage printed = pdftest::renderPage(pdfs[0], 1, 96);
    ASSERT_FALSE(printed.isNull());
    EXPECT_NEAR(printed.width(), shown.width(), 2);
    EXPECT_NEAR(printed.height(), shown.height(), 2);

    // Every 10 mm, away from the preview's page frame; edges may fall 2 px
    // either way, and the preview's bleed may show picture the print leaves white.
    const int bleed = int(std::ceil(GetParam().bleed * 96 / 25.4)) + 2;
    QStringList differ;
    const QSize both = shown.size().boundedTo(printed.size());
    for (double ymm = 5; int(ymm * 96 / 25.4) < both.height() - 3; ymm += 10)
        for (double xmm = 5; int(xmm * 96 / 25.4) < both.width() - 3; xmm += 10) {
            const QPoint at(int(xmm * 96 / 25.4), int(ymm * 96 / 25.4));
            const int seen = toneAround(shown, at), inked = toneAround(printed, at);
            const bool same = toneNear(printed, at, seen, 2) && toneNear(shown, at, inked, 2);
            if (!same && !(inked == 0 && toneNear(printed, at, seen, bleed)))
                differ << QStringLiteral("(%1,%2) mm: preview %3, print %4").arg(xmm).arg(ymm).arg(seen).arg(inked);
        }
    EXPECT_TRUE(differ.isEmpty()) << differ.size() << " points differ:\n"
                                  << differ.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(ShippedProducts, CdCupsPrintLikePreview,
                         // The preview shows 3 mm around a disc, the jacket's 10 mm (as it prints)
                         // and 2 mm around a mini-sheet cell.
                         ::testing::Values(PreviewPrintRow{"DiscSheet", "7", 3}, PreviewPrintRow{"Jacket", "5", 0},
                                           PreviewPrintRow{"MiniSheet", "30", 2}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CdCupsPrint, PausedQueueIsWarnedAndRefusingQueueTold)
{
    ASSERT_TRUE(form->ChooseKind(ReadIniString(IniFileName, QStringLiteral("LabelCode"), QStringLiteral("7"))));
    fillBlack(form->ASide);
    dialogs.push(plat::IDNO);
    answerSetup(QStringLiteral("VlPaused"));
    form->PrintBtnClick();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("'VlPaused' 프린터는 지금 "))) << messages()[0].toStdString();
    EXPECT_EQ(cups->activeJobs(QStringLiteral("VlPaused")), 0);

    answerSetup(QStringLiteral("VlReject"));
    form->PrintBtnClick();
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages()[1], QStringLiteral("인쇄하지 못했습니다.\n'VlReject' 프린터가 인쇄 작업을 받지 않고 있습니다."));
    EXPECT_EQ(cups->activeJobs(QStringLiteral("VlReject")), 0);
}

TEST_F(CdCupsPrint, OffsetsAreKeptBetweenPrints)
{
    ASSERT_TRUE(form->ChooseKind(ReadIniString(IniFileName, QStringLiteral("LabelCode"), QStringLiteral("8"))));
    fillBlack(form->ASide);
    const LabelGeometry g = form->ASide->Geometry;
    const double row = g[gpDiscTop] + g[gpOuterDiameter] / 2;
    answerSetup(QStringLiteral("VlPdf"), QStringLiteral("4"), QStringLiteral("0"),
                [](TCDRPrintSetupForm &d) { d.SetSideMode(0); });
    form->PrintBtnClick();
    ASSERT_EQ(cups->waitForPdfs(1).size(), 1);
    cups->clearOutput();
    // The second print leaves the margins as the dialog shows them.
    answerSetup(QStringLiteral("VlPdf"), {}, {}, [](TCDRPrintSetupForm &d) {
        EXPECT_EQ(d.LeftMargin->text(), QStringLiteral("4"));
        d.SetSideMode(0);
    });
    form->PrintBtnClick();
    const QStringList pdfs = cups->waitForPdfs(1);
    ASSERT_EQ(pdfs.size(), 1);
    const QImage page = pdftest::renderPage(pdfs[0], 1, 300);
    EXPECT_NEAR(firstInkMM(page, 0.5 + row), 5 + g[gpDiscLeft], 0.3);
}

TEST_F(CdCupsPrint, PrinterSetupChoosesThePrinterOfTheNextPrint)
{
    ASSERT_TRUE(form->ChooseKind(ReadIniString(IniFileName, QStringLiteral("LabelCode"), QStringLiteral("7"))));
    dialogs.pushModal([](QDialog &d) {
        auto &p = dynamic_cast<QPrintDialog &>(d);
        auto *printers = p.findChild<QComboBox *>(QStringLiteral("printers"));
        ASSERT_NE(printers, nullptr);
        printers->setCurrentIndex(printers->findText(QStringLiteral("VlPaused")));
        p.accept();
    });
    form->mnSetPrinterClick();
    EXPECT_EQ(form->CurrentPrinterName, QStringLiteral("VlPaused"));
    QString shown;
    dialogs.pushModal([&shown](QDialog &d) { shown = dynamic_cast<TCDRPrintSetupForm &>(d).PrinterName(); });
    form->PrintBtnClick();
    EXPECT_EQ(shown, QStringLiteral("VlPaused"));
}

// On a queue whose driver declares an unprintable border (CUPS's sample PCL
// driver: 6.35 mm at the sides, 12.7 mm at top and bottom) a design filled to
// its paper's edges is cut at the printable edge, no deeper, and lands where
// the cups-pdf queue puts it.
TEST_F(CdCupsPrint, ABorderedPrinterCutsAtItsPrintableEdge)
{
    ASSERT_TRUE(cups->addSampleDriverQueue(QStringLiteral("VlLaser"), QStringLiteral("laserjet.ppd")))
        << cups->lastOutput().toStdString();
    const double borderLeft = 18 * 25.4 / 72, borderTop = 36 * 25.4 / 72;
    for (const char *code : {"6", "5"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(form->ChooseKind(ReadIniString(IniFileName, QStringLiteral("LabelCode"), QLatin1String(code))));
        form->ClearAllSurfaces();
        TQV_CDRForm *surface = form->CurrentSurface;
        fillBlack(surface);
        if (surface == form->ASide)
            fillBlack(form->BSide);
        QRectF ink[2]; // mm, on VlPdf and on VlLaser
        int i = 0;
        for (const char *queue : {"VlPdf", "VlLaser"}) {
            SCOPED_TRACE(queue);
            cups->clearOutput();
            answerSetup(QLatin1String(queue), QStringLiteral("0"), QStringLiteral("0"));
            form->PrintBtnClick();
            const QStringList pdfs = cups->waitForPdfs(1);
            ASSERT_EQ(pdfs.size(), 1) << messages().join(QLatin1Char('\n')).toStdString();
            const QImage page = pdftest::renderPage(pdfs[0], 1, 254); // a pixel is 0.1 mm
            ASSERT_FALSE(page.isNull());
            QRect box;
            for (int y = 0; y < page.height(); y += 2)
                for (int x = 0; x < page.width(); x += 2)
                    if (qGray(page.pixel(x, y)) < 128)
                        box |= QRect(x, y, 2, 2);
            ASSERT_FALSE(box.isEmpty());
            ink[i++] = QRectF(box.left() / 10.0, box.top() / 10.0, box.width() / 10.0, box.height() / 10.0);
        }
        // The queue's PDF shows the border too (paper would lose it there):
        // the ink lies where the cups-pdf queue puts it, and reaches at least
        // to the printable edges.
        EXPECT_GE(ink[1].left(), ink[0].left() - 0.3);
        EXPECT_LE(ink[1].left(), std::max(ink[0].left(), borderLeft) + 0.3);
        EXPECT_GE(ink[1].top(), ink[0].top() - 0.3);
        EXPECT_LE(ink[1].top(), std::max(ink[0].top(), borderTop) + 0.3);
        EXPECT_LE(ink[1].right(), ink[0].right() + 0.3);
        EXPECT_GE(ink[1].right(), std::min(ink[0].right(), 210 - borderLeft) - 0.3);
        EXPECT_LE(ink[1].bottom(), ink[0].bottom() + 0.3);
        EXPECT_GE(ink[1].bottom(), std::min(ink[0].bottom(), 297 - borderTop) - 0.3);
    }
}

// On a queue whose own paper is US Letter (CUPS's sample PostScript driver,
// which has A4 too) a sheet prints on its A4, also through the printer object
// of 프린터 설정: that object starts on the queue's Letter and keeps it after
// the job.
TEST_F(CdCupsPrint, ASheetKeepsItsPaperOnAQueueWhosePaperIsLetter)
{
    ASSERT_TRUE(cups->addSampleDriverQueue(QStringLiteral("VlPs"), QStringLiteral("generic.ppd")))
        << cups->lastOutput().toStdString();
    // A disc sheet without 속성, a landscape jacket with it.
    for (const auto &[code, setup] : {std::pair{"7", false}, std::pair{"5", true}}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(form->ChooseKind(ReadIniString(IniFileName, QStringLiteral("LabelCode"), QLatin1String(code))));
        form->ClearAllSurfaces();
        fillBlack(form->CurrentSurface);
        {
            cups->clearOutput();
            QString paperShown;
            answerSetup(QStringLiteral("VlPs"), QStringLiteral("0"), QStringLiteral("0"), [&](TCDRPrintSetupForm &p) {
                if (!setup)
                    return;
                dialogs.pushModal([&](QDialog &d) {
                    paperShown = dynamic_cast<QPrintDialog &>(d).printer()->pageLayout().pageSize().key();
                    dynamic_cast<QPrintDialog &>(d).accept();
                });
                p.Button4Click();
            });
            form->PrintBtnClick();
            const QStringList pdfs = cups->waitForPdfs(1);
            ASSERT_EQ(pdfs.size(), 1) << messages().join(QLatin1Char('\n')).toStdString();
            QSizeF page = pdftest::pageSizeMM(pdfs[0], 1);
            if (page.width() > page.height())
                page.transpose();
            EXPECT_NEAR(page.width(), 210, 0.5);
            EXPECT_NEAR(page.height(), 297, 0.5);
            if (setup) {
                EXPECT_EQ(paperShown, QStringLiteral("Letter"));
                ASSERT_NE(form->SetupPrinter, nullptr);
                EXPECT_EQ(form->SetupPrinter->pageLayout().pageSize().key(), QStringLiteral("Letter"));
            }
        }
    }
}

// ------------------------------------------------- a queue with Letter alone

namespace {

// A kind of the chooser and how many of its labels US Letter cuts (0: all
// lie on it) with the default offsets (1 mm, 0.5 mm) and both disc sides.
struct LetterRow {
    const char *code;
    int cut;
};
void PrintTo(const LetterRow &row, std::ostream *os)
{
    *os << "Kind" << row.code;
}

const LetterRow kLetterRows[] = {
    {"7", 1},  // side B's disc
    {"8", 1},  // side B's disc
    {"6", 4},  // side B's case strips
    {"5", 1},  // the back panel's marks
    {"10", 1}, // the landscape cover
    {"23", 0},
    {"30", 0},
    {"31", 2}, // the last row of cards
};

} // namespace

// Every kind of the chooser has a row.
TEST_F(SorvaneShipped, TheLetterTableHasEveryKindOfTheChooser)
{
    QStringList kinds;
    for (const LetterRow &row : kLetterRows)
        kinds << ReadIniString(IniFileName, QStringLiteral("LabelCode"), QLatin1String(row.code));
    EXPECT_EQ(kinds, ReadKindItems(IniFileName));
}

class CdCupsPrintOnLetter : public CdCupsPrint, public ::testing::WithParamInterface<LetterRow> {};

// On a queue whose paper is US Letter alone, labels the paper would cut are
// asked about before the job as Vellora asks: no sends nothing, yes prints
// on Letter. A kind whose labels all lie on Letter prints without a word,
// and on A4 nothing is asked.
TEST_P(CdCupsPrintOnLetter, LabelsTheQueuesPaperCutsAreAskedAbout)
{
    const LetterRow &row = GetParam();
    ASSERT_TRUE(cups->addLetterOnlyQueue(QStringLiteral("VlLetter"))) << cups->lastOutput().toStdString();
    ASSERT_TRUE(form->ChooseKind(ReadIniString(IniFileName, QStringLiteral("LabelCode"), QLatin1String(row.code))));
    form->ClearAllSurfaces();
    fillBlack(form->CurrentSurface);
    if (form->CurrentSurface == form->ASide)
        fillBlack(form->BSide);
    const auto print = [&](const char *queue) {
        answerSetup(QLatin1String(queue), QStringLiteral("0"), QStringLiteral("0"), [](TCDRPrintSetupForm &p) {
            p.SetSideMode(4); // side A above, side B below
            p.SetMiniOption(0);
        });
        form->PrintBtnClick();
    };
    {
        SCOPED_TRACE("A4");
        print("VlPdf");
        EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(cups->waitForPdfs(1).size(), 1);
        cups->clearOutput();
    }
    const bool landscape = form->CurrentSurface->Geometry[gpSheetWidth] > form->CurrentSurface->Geometry[gpSheetHeight];
    const QString asked = QStringLiteral("'VlLetter' 프린터의 용지(%1 mm)에 라벨 %2개가 다 들어가지 않습니다.")
                              .arg(landscape ? QStringLiteral("279.4 x 215.9") : QStringLiteral("215.9 x 279.4"))
                              .arg(row.cut);
    if (row.cut > 0) {
        SCOPED_TRACE("Letter, no");
        dialogs.push(plat::IDNO);
        print("VlLetter");
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages()[0].startsWith(asked)) << messages()[0].toStdString();
        EXPECT_EQ(cups->activeJobs(QStringLiteral("VlLetter")), 0);
        EXPECT_TRUE(cups->pdfs().isEmpty());
        dialogs.push(plat::IDYES);
    }
    SCOPED_TRACE("Letter");
    print("VlLetter");
    EXPECT_EQ(messages().size(), row.cut > 0 ? 2 : 0) << messages().join(QLatin1Char('\n')).toStdString();
    const QStringList pdfs = cups->waitForPdfs(1);
    ASSERT_EQ(pdfs.size(), 1); // the job of the answer yes alone
    QSizeF page = pdftest::pageSizeMM(pdfs[0], 1);
    if (page.width() > page.height())
        page.transpose();
    EXPECT_NEAR(page.width(), 215.9, 0.5);
    EXPECT_NEAR(page.height(), 279.4, 0.5);
}

INSTANTIATE_TEST_SUITE_P(ChooserKinds, CdCupsPrintOnLetter, ::testing::ValuesIn(kLetterRows),
                         [](const auto &info) { return std::string("Kind") + info.param.code; });
