// CD labels printed on the test run's own CUPS server: every shipped product
// to the cups-pdf queue and read back, a paused and a refusing queue, the
// offsets kept between prints, and the printer chosen with 프린터 설정.
#include "CdPrintTestUtil.h"
#include "SorvaneShippedFixture.h"

#include "cdlabel/CDRPrint_Frm.h"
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
    QStringList messages() const { return cdprinttest::messages(dialogs); }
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
