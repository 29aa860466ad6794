// Printing on CUPS queues of a private server: the dialog's status texts, a
// queue that is paused, refuses jobs or disappears, a server that is down,
// the settings of the 속성 button and the order of copies, read back from
// the PDF files cups-pdf writes.
#include "MainFormTestUtil.h"

#include "common/CanvasTestUtil.h"
#include "common/CupsServer.h"
#include "common/PdfReadBack.h"
#include "common/TestEnv.h"
#include "designer/PrintFrm.h"
#include "objects/QV_SerialNumber.h"
#include "objects/QV_TextEdit.h"
#include "platform/PrintSink.h"
#include "platform/PrinterList.h"
#include "sheet/QV_LabelPreview.h"
#include "sheet/QV_SelectPrintPage.h"
#include "common/DialogTexts.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>

#include <cups/cups.h>

using namespace mainformtest;
using canvastest::darkPixels;

namespace {

const QString kFailed = QStringLiteral("인쇄하지 못했습니다.\n");

class CupsPrintTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        cups = cupstest::CupsServer::instance();
        if (!cups)
            GTEST_SKIP() << "no private CUPS server: " << cupstest::CupsServer::skipReason().toStdString();
        ASSERT_TRUE(cups->prepareForPrinting()) << cups->lastOutput().toStdString();
        form->PrintSinkFactory = nullptr;
        form->FileDialogHandler = [this](TMainForm *, const FileDialogRequest &) {
            ++fileDialogs;
            return pdfAnswer;
        };
        // 3 x 2 labels of 2 x 1 inches on A4, 0.5 inch margins.
        newSheet();
        TQV_LabelSize &l = *form->WorkLabel()->LabelSize();
        l.SetPageWidth(8.27);
        l.SetPageHeight(11.69);
        l.SetLeftMargin(0.5);
        l.SetTopMargin(0.5);
        form->FirstStart = false;
        form->show();
    }
    void TearDown() override
    {
        if (cups)
            cups->endPrinting();
        MainFormTest::TearDown();
    }

    void addSerial(int first, int last)
    {
        auto *s = new TQV_SerialNumber(form.get());
        s->SetParent(content());
        s->SetBounds(10, 10, 120, 30);
        s->Font().SetName(QStringLiteral("DejaVu Sans"));
        s->Font().SetSize(14);
        s->SetImsiFontSize(14); // its size at 100 %, as the serial number tool gives it
        s->SetBuffCaption(QStringLiteral("{SerialNo}"));
        s->SetStartNum(first);
        s->SetImsiSerialNum(first);
        s->SetEndNum(last);
        s->SetIncNum(1);
        s->SetCipher(1);
        form->WireObject(s);
    }
    // Answers the print dialog on the named printer; then is run, then "인쇄".
    void answerPrint(const QString &printer, std::function<void(TPrintFrm &)> then = {}, int sheets = 1)
    {
        script.pushModal([=](QDialog &d) {
            auto *p = dynamic_cast<TPrintFrm *>(&d);
            ASSERT_NE(p, nullptr);
            const int i = p->PrinterComboBox->findText(printer);
            ASSERT_GE(i, 0) << printer.toStdString();
            p->PrinterComboBox->setCurrentIndex(i);
            p->PrinterComboBoxChange();
            p->Spe_PaperSheet->setValue(sheets);
            if (then)
                then(*p);
            p->Button1Click();
        });
    }
    QStringList messages() const { return testenv::messages(script); }

    cupstest::CupsServer *cups = nullptr;
    int fileDialogs = 0;
    QString pdfAnswer;
};

// Rows of the page (at 96 dpi) that hold ink, as [first, last].
QPair<int, int> inkRows(const QImage &page)
{
    int first = -1, last = -1;
    for (int y = 0; y < page.height(); ++y)
        if (darkPixels(page, QRect(0, y, page.width(), 1)) > 0) {
            if (first < 0)
                first = y;
            last = y;
        }
    return {first, last};
}

} // namespace

TEST_F(CupsPrintTest, TheDialogShowsEachQueueWithItsStatusInWords)
{
    script.pushModal([](QDialog &d) {
        auto &p = dynamic_cast<TPrintFrm &>(d);
        QStringList names;
        for (int i = 0; i < p.PrinterComboBox->count(); ++i)
            names << p.PrinterComboBox->itemText(i);
        EXPECT_TRUE(names.contains(QStringLiteral("VlPdf")));
        EXPECT_TRUE(names.contains(QStringLiteral("VlPaused")));
        EXPECT_TRUE(names.contains(QStringLiteral("VlReject")));
        EXPECT_EQ(names.last(), plat::pdfFilePrinterName());
        EXPECT_EQ(p.PrinterName(), QStringLiteral("VlPdf")); // the default
        const struct {
            const char *printer;
            QString status;
        } rows[] = {
            {"VlPdf", QStringLiteral("대기상태")},
            {"VlPaused", QStringLiteral("일시 중지됨")},
            {"VlReject", QStringLiteral("인쇄 작업을 받지 않음")},
        };
        for (const auto &r : rows) {
            p.PrinterComboBox->setCurrentIndex(p.PrinterComboBox->findText(QString::fromLatin1(r.printer)));
            p.PrinterComboBoxChange();
            EXPECT_EQ(p.lbl_state->text(), r.status) << r.printer;
            EXPECT_TRUE(p.lbl_port->text().startsWith(QStringLiteral("cups-pdf:"))) << r.printer;
            EXPECT_TRUE(p.lbl_desc->text().isEmpty());
        }
        p.done(plat::mrCancel);
    });
    form->PrintBtnClick();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(CupsPrintTest, ThePreviewsPrintDialogNamesAHeldQueue)
{
    TQV_SelectPrintPageFrm f;
    const QString caption = f.lbl_state->text();
    for (const QString &name : {QStringLiteral("VlPaused"), QStringLiteral("VlReject"), QStringLiteral("VlPdf")}) {
        f.PrinterComboBox->setCurrentIndex(f.PrinterComboBox->findText(name));
        f.PrinterComboBoxChange();
        EXPECT_EQ(f.lbl_state->text(), name == QStringLiteral("VlPaused")   ? QStringLiteral("일시 중지됨")
                                       : name == QStringLiteral("VlReject") ? QStringLiteral("인쇄 작업을 받지 않음")
                                                                            : caption);
    }
}

TEST_F(CupsPrintTest, AQueueThatRefusesJobsIsAFailedPrint)
{
    addSerial(1, 6);
    answerPrint(QStringLiteral("VlReject"));
    form->PrintBtnClick();
    EXPECT_EQ(messages(), QStringList{kFailed + QStringLiteral("'VlReject' 프린터가 인쇄 작업을 받지 않고 있습니다.")});
    EXPECT_EQ(cups->activeJobs(QStringLiteral("VlReject")), 0);
    EXPECT_TRUE(cups->pdfs().isEmpty());

    // Refused between the check and the end of the job: CUPS's answer is told.
    plat::PrinterPrintSink sink;
    ASSERT_TRUE(sink.setPrinterName(QStringLiteral("VlPdf")));
    ASSERT_TRUE(sink.beginDoc(QStringLiteral("t")));
    sink.painter()->drawRect(10, 10, 100, 100);
    ASSERT_TRUE(cups->admin(QStringLiteral("cupsreject"), {QStringLiteral("VlPdf")}));
    EXPECT_FALSE(sink.endDoc());
    EXPECT_EQ(sink.errorText(), QStringLiteral("'VlPdf' 프린터로 작업을 보내지 못했습니다. 프린터가 인쇄 작업을 받지 "
                                               "않고 있습니다."));
}

TEST_F(CupsPrintTest, APausedQueueIsNamedAndAskedAboutBeforeTheJobIsSent)
{
    addSerial(1, 6);
    // No: nothing is sent.
    script.push(plat::IDNO);
    answerPrint(QStringLiteral("VlPaused"), [](TPrintFrm &p) {
        EXPECT_EQ(p.lbl_state->text(), QStringLiteral("일시 중지됨"));
    });
    form->PrintBtnClick();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("'VlPaused' 프린터는 지금 일시 중지됨 상태입니다.")))
        << messages()[0].toStdString();
    EXPECT_EQ(cups->activeJobs(QStringLiteral("VlPaused")), 0);

    // Yes: the job waits in that queue, and nowhere else.
    script.push(plat::IDYES);
    answerPrint(QStringLiteral("VlPaused"));
    form->PrintBtnClick();
    EXPECT_EQ(messages().size(), 2);
    EXPECT_EQ(cups->activeJobs(QStringLiteral("VlPaused")), 1);
    EXPECT_EQ(cups->activeJobs(QStringLiteral("VlPdf")), 0);
    EXPECT_TRUE(cups->pdfs().isEmpty());
    cupsCancelJob(nullptr, CUPS_JOBID_ALL);
}

TEST_F(CupsPrintTest, APrinterThatDisappearsGetsNoJobAndNoOtherPrinterDoes)
{
    addSerial(1, 6);
    ASSERT_TRUE(cups->admin(QStringLiteral("lpadmin"),
                            {QStringLiteral("-p"), QStringLiteral("VlGone"), QStringLiteral("-E"), QStringLiteral("-v"),
                             QStringLiteral("cups-pdf:/"), QStringLiteral("-P"),
                             QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd")}));
    answerPrint(QStringLiteral("VlGone"), [this](TPrintFrm &) {
        ASSERT_TRUE(cups->admin(QStringLiteral("lpadmin"), {QStringLiteral("-x"), QStringLiteral("VlGone")}));
    });
    form->PrintBtnClick();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(kFailed + QStringLiteral("'VlGone' 프린터를 찾을 수 없습니다.")))
        << messages()[0].toStdString();
    EXPECT_EQ(fileDialogs, 0);
    EXPECT_EQ(cups->activeJobs(QStringLiteral("VlPdf")), 0);
    EXPECT_TRUE(cups->pdfs().isEmpty());
}

TEST_F(CupsPrintTest, WithTheServerDownTheListSaysSoAndTheChosenPrinterGetsNothing)
{
    addSerial(1, 6);
    const QByteArray nowhere = (cups->outDir() + QStringLiteral("/no-such-socket")).toLocal8Bit();
    // Down while the dialog is open: the job goes nowhere, the message names the printer.
    answerPrint(QStringLiteral("VlPdf"), [&](TPrintFrm &) { cupsSetServer(nowhere.constData()); });
    form->PrintBtnClick();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(kFailed + QStringLiteral("'VlPdf' 프린터를 찾을 수 없습니다.")))
        << messages()[0].toStdString();
    EXPECT_FALSE(messages()[0].contains(plat::pdfFilePrinterName()));
    EXPECT_EQ(fileDialogs, 0);

    // Down from the start: only the PDF entry is offered, described as what
    // it is, and pointing at it says why no printer is listed; nothing says
    // there is no printer.
    script.pushModal([](QDialog &d) {
        auto &p = dynamic_cast<TPrintFrm &>(d);
        ASSERT_EQ(p.PrinterComboBox->count(), 1);
        EXPECT_EQ(p.lbl_desc->text(), QStringLiteral("인쇄 내용을 PDF 파일로 저장합니다."));
        EXPECT_TRUE(p.lbl_desc->toolTip().endsWith(QStringLiteral("인쇄 서버(CUPS)에 연결할 수 없습니다.")))
            << p.lbl_desc->toolTip().toStdString();
        p.done(plat::mrCancel);
    });
    form->PrintBtnClick();
    EXPECT_EQ(messages().size(), 1);
    cupsSetServer(cups->socketPath().toLocal8Bit().constData());
    EXPECT_TRUE(cups->pdfs().isEmpty());
}

TEST_F(CupsPrintTest, CopiesComePageByPageAndLandWhereThePdfEntryPutsThem)
{
    addSerial(1, 12); // two sheets
    answerPrint(QStringLiteral("VlPdf"), {}, 2);
    form->PrintBtnClick();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QStringLiteral(" | ")).toStdString();
    const QStringList out = cups->waitForPdfs(1);
    ASSERT_EQ(out.size(), 1);
    ASSERT_EQ(pdftest::pageCount(out[0]), 4);
    // The pages are repeated here: the printer is asked for one copy, or a
    // real one (cups-pdf ignores the count) would print each page four times.
    EXPECT_EQ(cups->lastJobCopies(QStringLiteral("VlPdf")), 1);

    pdfAnswer = testenv::makeTempDir() + QStringLiteral("/entry.pdf");
    answerPrint(plat::pdfFilePrinterName(), {}, 2);
    form->PrintBtnClick();
    ASSERT_TRUE(QFile::exists(pdfAnswer));
    ASSERT_EQ(pdftest::pageCount(pdfAnswer), 4);

    QImage cupsPages[4], entryPages[4];
    for (int i = 0; i < 4; ++i) {
        cupsPages[i] = pdftest::renderPage(out[0], i + 1, 96);
        entryPages[i] = pdftest::renderPage(pdfAnswer, i + 1, 96);
        ASSERT_FALSE(cupsPages[i].isNull());
        ASSERT_EQ(cupsPages[i].size(), entryPages[i].size()) << i; // A4 both
    }
    // 1, 1, 2, 2: the first sheet twice (numbers 1-6), then the second (7-12).
    const QRect firstCell(48 + 10, 48 + 10, 120, 30);
    for (const QImage *pages : {cupsPages, entryPages}) {
        EXPECT_EQ(darkPixels(pages[0], firstCell), darkPixels(pages[1], firstCell));
        EXPECT_EQ(darkPixels(pages[2], firstCell), darkPixels(pages[3], firstCell));
        EXPECT_NE(darkPixels(pages[0], firstCell), darkPixels(pages[2], firstCell));
    }
    // Same spots on the paper, within a pixel at 96 dpi.
    for (int i = 0; i < 4; ++i) {
        const auto c = inkRows(cupsPages[i]), e = inkRows(entryPages[i]);
        EXPECT_NEAR(c.first, e.first, 1) << i;
        EXPECT_NEAR(c.second, e.second, 1) << i;
    }
}

TEST_F(CupsPrintTest, WhatThePropertiesButtonSetsGoesWithTheJob)
{
    // One copy count for the job: the printer's dialog starts from the
    // dialog's sheets, and what it sets becomes them.
    struct Case {
        const char *name;
        int sheets;      // in the print dialog
        int setupCopies; // set in the printer's dialog; 0 leaves its count
        int pages;       // printed for one sheet
    } cases[] = {
        {"two in the printer's dialog", 1, 2, 2},
        {"two in both dialogs print two, not four", 2, 2, 2},
        {"the printer's dialog left as it opened", 3, 0, 3},
    };
    addSerial(1, 6);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        cups->clearOutput();
        int shownCopies = 0, sheetsAfter = 0;
        answerPrint(
            QStringLiteral("VlPdf"),
            [&](TPrintFrm &p) {
                script.pushModal([&](QDialog &d) {
                    auto *pd = dynamic_cast<QPrintDialog *>(&d);
                    ASSERT_NE(pd, nullptr);
                    auto *copies = pd->findChild<QSpinBox *>(QStringLiteral("copies"));
                    ASSERT_NE(copies, nullptr);
                    shownCopies = copies->value();
                    if (c.setupCopies > 0)
                        copies->setValue(c.setupCopies);
                    pd->accept();
                });
                p.Button4Click();
                ASSERT_NE(p.SetupPrinter, nullptr);
                EXPECT_EQ(p.SetupPrinter->printerName(), QStringLiteral("VlPdf"));
                sheetsAfter = p.Spe_PaperSheet->value();
            },
            c.sheets);
        form->PrintBtnClick();
        EXPECT_EQ(shownCopies, c.sheets);
        EXPECT_EQ(sheetsAfter, c.setupCopies > 0 ? c.setupCopies : c.sheets);
        EXPECT_TRUE(messages().isEmpty()) << messages().join(QStringLiteral(" | ")).toStdString();
        const QStringList out = cups->waitForPdfs(1);
        ASSERT_EQ(out.size(), 1);
        EXPECT_EQ(pdftest::pageCount(out[0]), c.pages);
        EXPECT_EQ(cups->lastJobCopies(QStringLiteral("VlPdf")), 1);
    }
}

// Labels printed on queues whose drivers declare unprintable borders (CUPS's
// sample PostScript and PCL drivers) and on the cups-pdf queue: every mark
// lands where it does on paper within 0.3 mm, and a label beginning inside
// the border keeps all that the printer can print, for page jobs and merges.
TEST_F(CupsPrintTest, LabelsNearThePrintersBorderKeepWhatThePrinterCanPrint)
{
    ASSERT_TRUE(cups->addSampleDriverQueue(QStringLiteral("VlLaser"), QStringLiteral("laserjet.ppd")))
        << cups->lastOutput().toStdString();
    ASSERT_TRUE(cups->addSampleDriverQueue(QStringLiteral("VlPs"), QStringLiteral("generic.ppd")))
        << cups->lastOutput().toStdString();
    const struct {
        const char *queue;
        double left, top; // unprintable border, mm
    } queues[] = {{"VlPdf", 0, 0}, {"VlPs", 12 * 25.4 / 72, 12 * 25.4 / 72}, {"VlLaser", 18 * 25.4 / 72, 36 * 25.4 / 72}};
    // 3 x 2 labels of 2 x 1 inches, the first 2.0 mm from the left and
    // 1.6 mm from the top: inside every border.
    const double cellLeft = 2.0, cellTop = 1.6, cellW = 50.8, cellH = 25.4, gap = 3.175;
    // A black box in the label, 5.3 mm short of its right and bottom edges.
    const QRect box(0, 0, 172, 76);
    const double boxW = 172 * 25.4 / 96, boxH = 76 * 25.4 / 96;
    for (const bool merge : {false, true})
        for (const auto &q : queues) {
            SCOPED_TRACE(std::string(q.queue) + (merge ? ", merge" : ", page job"));
            form->Modified = false;
            newSheet();
            TQV_LabelSize &l = *form->WorkLabel()->LabelSize();
            l.SetPageWidth(8.27);
            l.SetPageHeight(11.69);
            l.SetLeftMargin(float(cellLeft / 25.4));
            l.SetTopMargin(float(cellTop / 25.4));
            const auto addBox = [&](plat::ControlContainer *parent) {
                auto *b = new TQV_TextEdit(form.get());
                b->SetParent(parent ? parent : content());
                b->SetBounds(box.left(), box.top(), box.width(), box.height());
                b->Brush().SetColor(plat::clBlack);
                b->SetTransparent(false);
                if (!parent)
                    form->WireObject(b);
            };
            addBox(nullptr);
            if (merge)
                addSerial(1, 6);
            else
                addBox(form->LabelPageControl->Panel(0, 4));
            cups->clearOutput();
            script.clear();
            if (merge)
                script.push(plat::IDYES);
            answerPrint(QString::fromLatin1(q.queue));
            form->PrintBtnClick();
            const QStringList out = cups->waitForPdfs(1);
            ASSERT_EQ(out.size(), 1);
            ASSERT_NEAR(pdftest::pageSizeMM(out[0], 1).width(), 210, 0.3);
            // Label 1 (cut by the border where it begins inside it) and
            // label 5 (row 2, column 2, away from every border).
            // The user's offsets of the dialog move the print (in mm).
            const double dx = form->WorkLabel()->LeftMargin(), dy = form->WorkLabel()->TopMargin();
            const auto cornerOf = [&](int cell) {
                return QPointF(cellLeft + dx + (cellW + gap) * (cell % 3), cellTop + dy + cellH * (cell / 3));
            };
            const auto windowOf = [&](int cell) {
                const QPointF c = cornerOf(cell);
                return QRect(int((c.x() - 1) * 10), int((c.y() - 1) * 10), int(cellW * 10), int(cellH * 10));
            };
            // Only the part of the page holding both, a pixel 0.1 mm.
            const QRect area = (windowOf(0) | windowOf(4)) & QRect(0, 0, 2100, 2970);
            const QImage part = pdftest::renderPageArea(out[0], 1, 254, area);
            ASSERT_EQ(part.size(), area.size());
            for (const int cell : {0, 4}) {
                SCOPED_TRACE(cell);
                const double x = cornerOf(cell).x(), y = cornerOf(cell).y();
                const QRect ink = canvastest::inkBox(part, windowOf(cell).translated(-area.topLeft()) & part.rect())
                                      .translated(area.topLeft());
                ASSERT_FALSE(ink.isEmpty());
                // Its far edges where the design puts them.
                EXPECT_NEAR((ink.right() + 1) / 10.0, x + boxW, 0.3);
                EXPECT_NEAR((ink.bottom() + 1) / 10.0, y + boxH, 0.3);
                // Its near edges at the label's corner, or at the printable
                // edge where the border covers the corner: nothing the
                // printer could print is lost.
                EXPECT_LE(ink.left() / 10.0, std::max(x, q.left) + 0.3);
                EXPECT_GE(ink.left() / 10.0, x - 0.3);
                EXPECT_LE(ink.top() / 10.0, std::max(y, q.top) + 0.3);
                EXPECT_GE(ink.top() / 10.0, y - 0.3);
            }
        }
}

// ------------------------------------------------------------ the paper

namespace {

// A stock of the catalogue, in mm.
struct PaperStock {
    const char *name;
    double pageW, pageH;
    int columns, rows;
    double left, top, width, height, hs, vs;
    bool letterQueueHasIt; // a medium of the sample PostScript driver (Letter its default, no sizes of its own)
};

const PaperStock kPaperStocks[] = {
    {"A4", 210, 297, 3, 7, 7.25, 15.15, 63.5, 38.1, 2.5, 0, true},
    {"Letter", 215.9, 279.4, 3, 10, 4.7, 12.7, 66.7, 25.4, 3.2, 0, true},
    {"A5", 148, 210, 2, 5, 9.25, 9.75, 63.5, 38.1, 2.5, 0, true},
    {"B5", 182, 257, 3, 6, 6, 9.5, 55, 38, 2.5, 2, true},
    {"W100xH150", 100, 150, 1, 1, 5, 5, 90, 140, 0, 0, false},
    {"W120xH180", 120, 180, 2, 3, 7.5, 10, 50, 50, 5, 5, false},
    {"W300xH400", 300, 400, 4, 8, 5.5, 9.5, 70, 45, 3, 3, false},
    // A square page of a stock of its own: upright, as the print dialog lays it.
    {"W250xH250", 250, 250, 4, 7, 10, 12, 55, 30, 5, 3, false},
};

void PrintTo(const PaperStock &s, std::ostream *os)
{
    *os << s.name;
}

// Each label holds a black box (from the master page), 2.1 mm in from its
// corner, 6.35 x 4.2 mm; a merge's serial number lies below it.
constexpr double kBoxIn = kMasterBoxIn, kBoxW = kMasterBoxW, kBoxH = kMasterBoxH;

class SheetPaperCupsTest : public CupsPrintTest, public ::testing::WithParamInterface<PaperStock> {
protected:
    void useStock(const PaperStock &s)
    {
        form->Modified = false;
        newBoxedSheetMM(s.pageW, s.pageH, s.columns, s.rows, s.left, s.top, s.width, s.height, s.hs, s.vs,
                        QString::fromLatin1(s.name));
    }
    void addMergeSerial(int last)
    {
        auto *s = new TQV_SerialNumber(form.get());
        s->SetParent(content());
        s->SetBounds(8, 40, 60, 20);
        s->Font().SetName(QStringLiteral("DejaVu Sans"));
        s->Font().SetSize(8);
        s->SetImsiFontSize(8);
        s->SetBuffCaption(QStringLiteral("{SerialNo}"));
        s->SetStartNum(1);
        s->SetImsiSerialNum(1);
        s->SetEndNum(last);
        s->SetIncNum(1);
        s->SetCipher(1);
        form->WireObject(s);
    }
    // The file's one page is paper (mm, upright; drivers round B5 by a
    // millimetre) and holds the box of every label that lies on it, each
    // where the stock puts it from the paper's corner. Read back at 100 dpi
    // (only the band of the page that holds the boxes) to a pixel, and the
    // first and the last box at 1200 dpi to 0.1 mm.
    void expectPage(const QString &pdf, const PaperStock &s, QSizeF paper)
    {
        ASSERT_EQ(pdftest::pageCount(pdf), 1);
        const QSizeF page = pdftest::pageSizeMM(pdf, 1);
        EXPECT_NEAR(page.width(), paper.width(), 1.0);
        EXPECT_NEAR(page.height(), paper.height(), 1.0);
        const double slack = 0.4; // a pixel at 100 dpi and a smoothed edge
        const double dx = form->WorkLabel()->LeftMargin(), dy = form->WorkLabel()->TopMargin();
        const double px = 25.4 / 100;
        // Rows step by a label a thousandth of an inch short, as the sheet is composed.
        const auto boxTop = [&](int r) { return s.top + dy + r * (s.height - 0.0254 + s.vs) + kBoxIn; };
        int rows = 0;
        while (rows < s.rows && boxTop(rows) + kBoxH <= page.height())
            ++rows;
        ASSERT_GT(rows, 0);
        const int bandTop = int((boxTop(0) - 1) / px);
        const QRect band(0, bandTop, int(page.width() / px), int((boxTop(rows - 1) + kBoxH + 1) / px) - bandTop);
        const QImage img = pdftest::renderPageArea(pdf, 1, 100, band);
        ASSERT_EQ(img.size(), band.size());
        for (int r = 0; r < rows; ++r) {
            const double top = boxTop(r);
            // Runs of ink along the middle of the row's boxes.
            const int y = int((top + kBoxH / 2) / px) - bandTop;
            QList<QPair<int, int>> runs;
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128) {
                    if (runs.isEmpty() || runs.last().second != x - 1)
                        runs.append({x, x});
                    else
                        runs.last().second = x;
                }
            int c = 0;
            for (; c < s.columns; ++c) {
                const double left = s.left + dx + c * (s.width + s.hs) + kBoxIn;
                if (left + kBoxW > page.width())
                    break;
                SCOPED_TRACE(QStringLiteral("row %1, column %2").arg(r + 1).arg(c + 1).toStdString());
                ASSERT_LT(c, runs.size());
                EXPECT_NEAR(runs[c].first * px, left, slack);
                EXPECT_NEAR((runs[c].second + 1) * px, left + kBoxW, slack);
                // Its top edge.
                const int mid = (runs[c].first + runs[c].second) / 2;
                int first = int((top - 1) / px) - bandTop;
                while (first < img.height() && qGray(img.pixel(mid, first)) >= 128)
                    ++first;
                EXPECT_NEAR((bandTop + first) * px, top, slack);
            }
            EXPECT_EQ(runs.size(), c) << "row " << r;
            if (r == 0)
                expectBoxAt(pdf, s.left + dx + kBoxIn, top);
            if (r == rows - 1 && c > 0)
                expectBoxAt(pdf, s.left + dx + (c - 1) * (s.width + s.hs) + kBoxIn, top);
        }
    }
    // The box whose corner the stock puts at (left, top) mm has its corner
    // there within 0.1 mm, read at 1200 dpi.
    static void expectBoxAt(const QString &pdf, double left, double top)
    {
        SCOPED_TRACE(QStringLiteral("box at %1, %2 mm").arg(left).arg(top).toStdString());
        const double px = 25.4 / 1200;
        const QRect window(int((left - 1) / px), int((top - 1) / px), int((kBoxW + 2) / px), int((kBoxH + 2) / px));
        const QImage img = pdftest::renderPageArea(pdf, 1, 1200, window);
        ASSERT_EQ(img.size(), window.size());
        const QRect ink = canvastest::inkBox(img).translated(window.topLeft());
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_NEAR(ink.left() * px, left, 0.1);
        EXPECT_NEAR(ink.top() * px, top, 0.1);
        // Its size as drawn: each edge on the composition's 0.1 mm grid.
        EXPECT_NEAR(ink.width() * px, kBoxW, 0.2);
        EXPECT_NEAR(ink.height() * px, kBoxH, 0.2);
    }
    void printByEveryRoute(const QString &printer);
    // Page 1 alone, as the print dialog's page range, on the printer.
    void printPageOne(const QString &printer)
    {
        answerPrint(printer, [](TPrintFrm &p) {
            p.Rdo_Page->setChecked(true);
            p.Rdo_PageClick();
            p.Spe_pFrom->setValue(1);
            p.Spe_pTo->setValue(1);
        });
        form->PrintBtnClick();
    }
    // The preview's print on the printer chosen in its range dialog.
    void printFromPreview(const QString &printer)
    {
        script.pushModal([this, printer](QDialog &d) {
            auto *p = dynamic_cast<TQV_LabelPreviewForm *>(&d);
            ASSERT_NE(p, nullptr);
            script.pushModal([printer](QDialog &r) {
                auto &range = dynamic_cast<TQV_SelectPrintPageFrm &>(r);
                range.PrinterComboBox->setCurrentIndex(range.PrinterComboBox->findText(printer));
                range.PrinterComboBoxChange();
                range.OKBtnClick();
            });
            p->PrintBtnClick();
        });
        form->PreviewBtnClick();
    }
    QString entryPdf(const char *route)
    {
        pdfAnswer = testenv::makeTempDir() + QStringLiteral("/%1.pdf").arg(QLatin1String(route));
        return pdfAnswer;
    }
};

const QSizeF kLetter(215.9, 279.4);

} // namespace

// A sheet goes out on its own paper on the cups-pdf queue (its medium or a
// size of its own); a queue that takes no such paper prints on its own
// (Letter), and labels that do not fit it are told before the job.
TEST_P(SheetPaperCupsTest, EachSheetPrintsOnItsOwnPaperOnTheQueues)
{
    const PaperStock &s = GetParam();
    const QSizeF own(s.pageW, s.pageH);
    useStock(s);
    ASSERT_TRUE(cups->addSampleDriverQueue(QStringLiteral("VlPs"), QStringLiteral("generic.ppd")))
        << cups->lastOutput().toStdString();
    {
        SCOPED_TRACE("the cups-pdf queue");
        cups->clearOutput();
        answerPrint(QStringLiteral("VlPdf"));
        form->PrintBtnClick();
        const QStringList out = cups->waitForPdfs(1);
        ASSERT_EQ(out.size(), 1);
        expectPage(out[0], s, own);
    }
    {
        SCOPED_TRACE("a queue with Letter as its paper");
        cups->clearOutput();
        script.clear();
        const bool fits = s.letterQueueHasIt || (s.pageW <= kLetter.width() && s.pageH <= kLetter.height());
        if (!fits)
            script.push(plat::IDYES);
        answerPrint(QStringLiteral("VlPs"));
        form->PrintBtnClick();
        if (fits) {
            EXPECT_TRUE(messages().isEmpty()) << messages().join(QStringLiteral(" | ")).toStdString();
        } else {
            // The labels that reach over Letter's edges (a millimetre allowed).
            int off = 0;
            for (int r = 0; r < s.rows; ++r)
                for (int c = 0; c < s.columns; ++c)
                    off += s.left + c * (s.width + s.hs) + s.width > kLetter.width() + 1
                           || s.top + r * (s.height + s.vs) + s.height > kLetter.height() + 1;
            ASSERT_EQ(messages().size(), 1);
            EXPECT_TRUE(messages()[0].startsWith(
                QStringLiteral("'VlPs' 프린터의 용지(215.9 x 279.4 mm)에 라벨 %1개가 다 들어가지 않습니다.").arg(off)))
                << messages()[0].toStdString();
        }
        const QStringList out = cups->waitForPdfs(1);
        ASSERT_EQ(out.size(), 1);
        expectPage(out[0], s, s.letterQueueHasIt ? own : kLetter);
    }
}

// Every other route a sheet is printed by puts it on its own paper too: the
// PDF file entry, a page range of the print dialog, the preview's print and
// a merge. Each route prints to the printer given: nothing is asked, and the
// file holds the sheet on its paper.
void SheetPaperCupsTest::printByEveryRoute(const QString &printer)
{
    const PaperStock &s = GetParam();
    const QSizeF own(s.pageW, s.pageH);
    useStock(s);
    const QString pdfEntry = plat::pdfFilePrinterName();
    const auto route = [&](const char *name, const std::function<void()> &print) {
        SCOPED_TRACE(name);
        script.clear();
        cups->clearOutput();
        QString path = entryPdf(name);
        print();
        EXPECT_TRUE(messages().isEmpty()) << messages().join(QStringLiteral(" | ")).toStdString();
        if (printer != pdfEntry) {
            const QStringList out = cups->waitForPdfs(1);
            ASSERT_EQ(out.size(), 1);
            path = out[0];
        }
        expectPage(path, s, own);
    };
    // The print dialog's page job to the queue is the test above.
    if (printer == pdfEntry)
        route("entry", [&] {
            answerPrint(pdfEntry);
            form->PrintBtnClick();
        });
    route("range", [&] { printPageOne(printer); });
    route("preview", [&] { printFromPreview(printer); });
    route("merge", [&] {
        addMergeSerial(s.columns * s.rows);
        answerPrint(printer);
        form->PrintBtnClick();
    });
}

TEST_P(SheetPaperCupsTest, EachSheetPrintsOnItsOwnPaperByEveryRoute)
{
    printByEveryRoute(plat::pdfFilePrinterName());
}

// On the cups-pdf queue every route lays the sheet from the paper's corner.
TEST_P(SheetPaperCupsTest, EachSheetPrintsOnItsOwnPaperByEveryRouteOnTheQueue)
{
    printByEveryRoute(QStringLiteral("VlPdf"));
}

// On a queue that takes no such paper (Letter, the sample PostScript
// driver's) a square page goes out as the print dialog lays it by every
// route: upright, the same question asked, the same labels cut, and every
// box within 0.08 mm of where the dialog's page job puts it.
class SquareSheetCupsTest : public SheetPaperCupsTest {};

TEST_P(SquareSheetCupsTest, EveryRouteLaysASquarePageAlikeOnALetterQueue)
{
    const PaperStock &s = GetParam();
    useStock(s);
    ASSERT_TRUE(cups->addSampleDriverQueue(QStringLiteral("VlPs"), QStringLiteral("generic.ppd")))
        << cups->lastOutput().toStdString();
    const QString queue = QStringLiteral("VlPs");
    // The box of the first label and of the last one whole on Letter.
    int lastColumn = s.columns - 1, lastRow = s.rows - 1;
    while (s.left + lastColumn * (s.width + s.hs) + s.width > kLetter.width())
        --lastColumn;
    while (s.top + lastRow * (s.height + s.vs) + s.height > kLetter.height())
        --lastRow;
    ASSERT_GT(lastColumn, 0);
    struct Printed {
        QStringList asked;
        QSizeF page;
        QPointF first, last;
    };
    const auto corner = [&](const QString &pdf, int r, int c) {
        const double dx = form->WorkLabel()->LeftMargin(), dy = form->WorkLabel()->TopMargin();
        const double x = s.left + dx + c * (s.width + s.hs) + kBoxIn;
        const double y = s.top + dy + r * (s.height - 0.0254 + s.vs) + kBoxIn;
        const double px = 25.4 / 1200;
        const QRect window(int((x - 1) / px), int((y - 1) / px), int((kBoxW + 2) / px), int((kBoxH + 2) / px));
        const QImage img = pdftest::renderPageArea(pdf, 1, 1200, window);
        const QRect ink = img.size() == window.size() ? canvastest::inkBox(img) : QRect();
        return ink.isEmpty() ? QPointF(-1, -1)
                             : QPointF((ink.left() + window.left()) * px, (ink.top() + window.top()) * px);
    };
    const auto route = [&](const std::function<void()> &print) {
        script.clear();
        cups->clearOutput();
        script.push(plat::IDYES);
        print();
        Printed p;
        p.asked = messages();
        const QStringList out = cups->waitForPdfs(1);
        EXPECT_EQ(out.size(), 1);
        if (out.size() != 1)
            return p;
        EXPECT_EQ(pdftest::pageCount(out[0]), 1);
        p.page = pdftest::pageSizeMM(out[0], 1);
        p.first = corner(out[0], 0, 0);
        p.last = corner(out[0], lastRow, lastColumn);
        return p;
    };
    const Printed dialog = route([&] {
        answerPrint(queue);
        form->PrintBtnClick();
    });
    ASSERT_EQ(dialog.asked.size(), 1);
    EXPECT_NEAR(dialog.page.width(), kLetter.width(), 0.4);
    EXPECT_NEAR(dialog.page.height(), kLetter.height(), 0.4);
    EXPECT_GE(dialog.first.x(), 0);
    EXPECT_GE(dialog.last.x(), 0);
    const std::pair<const char *, std::function<void()>> others[] = {
        {"range", [&] { printPageOne(queue); }},
        {"preview", [&] { printFromPreview(queue); }},
        {"merge",
         [&] {
             addMergeSerial(s.columns * s.rows);
             answerPrint(queue);
             form->PrintBtnClick();
         }},
    };
    for (const auto &[name, print] : others) {
        SCOPED_TRACE(name);
        const Printed p = route(print);
        EXPECT_EQ(p.asked.join(QStringLiteral(" | ")).toStdString(),
                  dialog.asked.join(QStringLiteral(" | ")).toStdString());
        EXPECT_NEAR(p.page.width(), dialog.page.width(), 0.1);
        EXPECT_NEAR(p.page.height(), dialog.page.height(), 0.1);
        EXPECT_NEAR(p.first.x(), dialog.first.x(), 0.08);
        EXPECT_NEAR(p.first.y(), dialog.first.y(), 0.08);
        EXPECT_NEAR(p.last.x(), dialog.last.x(), 0.08);
        EXPECT_NEAR(p.last.y(), dialog.last.y(), 0.08);
    }
}

INSTANTIATE_TEST_SUITE_P(Square, SquareSheetCupsTest, ::testing::Values(kPaperStocks[std::size(kPaperStocks) - 1]),
                         [](const ::testing::TestParamInfo<PaperStock> &info) {
                             return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(CatalogueSizes, SheetPaperCupsTest, ::testing::ValuesIn(kPaperStocks),
                         [](const ::testing::TestParamInfo<PaperStock> &info) {
                             return std::string(info.param.name);
                         });
