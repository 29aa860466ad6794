#include "platform/PrintSink.h"
#include "common/CanvasTestUtil.h"
#include "common/CupsServer.h"
#include "common/PdfReadBack.h"
#include "common/TestEnv.h"

#include <QFile>
#include <QFont>
#include <QImage>
#include <QPrinter>
#include <QRegularExpression>

#include <cmath>

#include <gtest/gtest.h>

using namespace plat;

namespace {

std::shared_ptr<FixedPrinterProvider> twoPrinters()
{
    return std::make_shared<FixedPrinterProvider>(
        QList<PrinterDescription>{
            {QStringLiteral("Office Laser"), QStringLiteral("HP LaserJet 4"), QStringLiteral("socket://10.0.0.5"), 3, {}},
            {QStringLiteral("Label Printer"), QStringLiteral("Zebra"), QStringLiteral("usb://Zebra/ZD"), 5,
             {QStringLiteral("media-empty-error")}},
        },
        QStringLiteral("Label Printer"));
}

bool isBlack(QRgb c) { return qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60; }
bool isWhite(QRgb c) { return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200; }

// A black square of one inch, one inch from the origin, and a page number
// written as that many small marks along the top.
void drawTestPage(QPainter *p, int dpi, int marks)
{
    p->fillRect(QRect(dpi, dpi, dpi, dpi), Qt::black);
    for (int i = 0; i < marks; ++i)
        p->fillRect(QRect(dpi / 4 + i * dpi / 4, dpi / 4, dpi / 8, dpi / 8), Qt::black);
}

} // namespace

TEST(PrinterStatus, CupsStatesAndReasonsMapToSpoolerFlags)
{
    struct Case {
        int state;
        QStringList reasons;
        uint32_t code;
    };
    const Case cases[] = {
        {3, {}, 0},
        {3, {QStringLiteral("none")}, 0},
        {4, {}, PrinterStatus::Printing},
        {5, {}, PrinterStatus::Paused},
        {3, {QStringLiteral("media-empty")}, PrinterStatus::PaperOut},
        {3, {QStringLiteral("media-empty-error")}, PrinterStatus::PaperOut},
        {3, {QStringLiteral("media-needed-warning")}, PrinterStatus::PaperOut},
        {3, {QStringLiteral("media-jam-error")}, PrinterStatus::PaperJam},
        {3, {QStringLiteral("offline-report")}, PrinterStatus::Offline},
        {3, {QStringLiteral("toner-low-warning")}, PrinterStatus::TonerLow},
        {3, {QStringLiteral("toner-empty-error")}, PrinterStatus::NoToner},
        {3, {QStringLiteral("door-open-error")}, PrinterStatus::DoorOpen},
        {3, {QStringLiteral("cover-open")}, PrinterStatus::DoorOpen},
        {3, {QStringLiteral("output-area-full")}, PrinterStatus::OutputBinFull},
        {3, {QStringLiteral("unknown-thing-report")}, 0},
        {4, {QStringLiteral("toner-low-report"), QStringLiteral("door-open-error")},
         PrinterStatus::Printing | PrinterStatus::TonerLow | PrinterStatus::DoorOpen},
        {5, {QStringLiteral("media-jam"), QStringLiteral("paused")}, PrinterStatus::Paused | PrinterStatus::PaperJam},
    };
    for (const Case &c : cases)
        EXPECT_EQ(statusFromCups(c.state, c.reasons), c.code) << c.state << " " << c.reasons.join(',').toStdString();
    EXPECT_EQ(PrinterStatus::Printing, 1024u);
    EXPECT_EQ(PrinterStatus::TonerLow, 131072u);
    EXPECT_EQ(PrinterStatus::NoToner, 262144u);
    EXPECT_EQ(PrinterStatus::DoorOpen, 4194304u);
}

TEST(PrinterList, InjectedProviderGivesNamesDefaultAndInfo)
{
    setPrinterProvider(twoPrinters());
    RecordingPrintSink sink(printerProvider());
    EXPECT_EQ(sink.printerNames(), (QStringList{QStringLiteral("Office Laser"), QStringLiteral("Label Printer")}));
    EXPECT_EQ(sink.defaultPrinterName(), QStringLiteral("Label Printer"));
    EXPECT_EQ(sink.printerName(), QStringLiteral("Label Printer"));

    const PrinterStatusInfo info = sink.printerInfo(QStringLiteral("office laser"));
    EXPECT_TRUE(info.ok);
    EXPECT_EQ(info.driver, QStringLiteral("HP LaserJet 4"));
    EXPECT_EQ(info.port, QStringLiteral("socket://10.0.0.5"));
    EXPECT_EQ(info.statusCode, 0u);
    EXPECT_EQ(sink.printerInfo(QStringLiteral("Label Printer")).statusCode,
              PrinterStatus::Paused | PrinterStatus::PaperOut);

    const PrinterStatusInfo missing = sink.printerInfo(QStringLiteral("Nowhere"));
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.isEmpty());
    setPrinterProvider(nullptr);
}

TEST(PrinterList, PdfFileEntryFollowsTheInstalledPrinters)
{
    const WithPdfFilePrinter withPdf(twoPrinters());
    EXPECT_EQ(withPdf.printerNames(), (QStringList{QStringLiteral("Office Laser"), QStringLiteral("Label Printer"),
                                                   pdfFilePrinterName()}));
    EXPECT_EQ(withPdf.defaultPrinter(), QStringLiteral("Label Printer"));
    EXPECT_EQ(withPdf.printerInfo(QStringLiteral("Office Laser")).driver, QStringLiteral("HP LaserJet 4"));
    const PrinterStatusInfo pdf = withPdf.printerInfo(pdfFilePrinterName());
    EXPECT_TRUE(pdf.ok);
    EXPECT_EQ(pdf.driver, QStringLiteral("PDF"));
    EXPECT_EQ(pdf.statusCode, 0u);
    EXPECT_FALSE(withPdf.printerInfo(QStringLiteral("Nowhere")).ok);

    // Without printers the entry stands alone and is no default; it is listed once.
    const WithPdfFilePrinter alone(std::make_shared<FixedPrinterProvider>(
        QList<PrinterDescription>{{pdfFilePrinterName(), QString(), QString(), 3, {}}}, QString()));
    EXPECT_EQ(alone.printerNames(), QStringList{pdfFilePrinterName()});
    EXPECT_TRUE(alone.defaultPrinter().isEmpty());
    EXPECT_TRUE(isPdfFilePrinter(QStringLiteral(" ") + pdfFilePrinterName()));
    EXPECT_FALSE(isPdfFilePrinter(QStringLiteral("PDF")));
}

TEST(PrinterList, ChoosingPrinters)
{
    RecordingPrintSink sink(twoPrinters());
    EXPECT_TRUE(sink.setPrinterName(QStringLiteral("OFFICE LASER")));
    EXPECT_EQ(sink.printerName(), QStringLiteral("Office Laser"));
    EXPECT_FALSE(sink.setPrinterName(QStringLiteral("Nowhere")));
    EXPECT_EQ(sink.lastError(), PrintError::NoSuchPrinter);
    EXPECT_EQ(sink.printerName(), QStringLiteral("Office Laser"));

    // A default that is not in the list: the first printer is chosen.
    RecordingPrintSink stale(std::make_shared<FixedPrinterProvider>(
        QList<PrinterDescription>{{QStringLiteral("A"), {}, {}, 3, {}}, {QStringLiteral("B"), {}, {}, 3, {}}}, QStringLiteral("Gone")));
    EXPECT_EQ(stale.printerName(), QStringLiteral("A"));

    // No printer at all: nothing can be printed.
    RecordingPrintSink none(std::make_shared<FixedPrinterProvider>());
    EXPECT_TRUE(none.printerName().isEmpty());
    EXPECT_FALSE(none.beginDoc(QStringLiteral("x")));
    EXPECT_EQ(none.lastError(), PrintError::NoPrinter);
    EXPECT_FALSE(none.printing());
}

TEST(PrinterList, CupsWithoutServerAnswersCleanly)
{
    CupsPrinterProvider cups;
    const QStringList names = cups.printerNames();
    const PrinterStatusInfo info = cups.printerInfo(QStringLiteral("no-such-printer-here"));
    EXPECT_FALSE(info.ok);
    EXPECT_FALSE(names.contains(QStringLiteral("no-such-printer-here")));
}

TEST(RecordingPrintSink, KeepsJobsPagesAndSettings)
{
    RecordingPrintSink sink(twoPrinters());
    sink.setResolution(100, 100);
    sink.setPaperSize(QPageSize(QPageSize::A4));
    sink.setMargins(20, 30, 10, 10);
    sink.setCopies(2);
    sink.setOrientation(PrintOrientation::Landscape);
    ASSERT_TRUE(sink.setPrinterName(QStringLiteral("Office Laser")));

    EXPECT_EQ(sink.paperSizePixels(), QSize(1169, 827)); // A4 landscape at 100 dpi
    EXPECT_EQ(sink.physicalOffset(), QPoint(20, 30));
    EXPECT_EQ(sink.printableRectPixels(), QRect(20, 30, 1169 - 30, 827 - 40));

    EXPECT_EQ(sink.painter(), nullptr);
    ASSERT_TRUE(sink.beginDoc(QStringLiteral("Sheet 1")));
    EXPECT_TRUE(sink.printing());
    ASSERT_NE(sink.painter(), nullptr);
    EXPECT_EQ(sink.painter()->device()->logicalDpiX(), 100);
    drawTestPage(sink.painter(), 100, 1);
    ASSERT_TRUE(sink.newPage());
    EXPECT_EQ(sink.pageNumber(), 2);
    drawTestPage(sink.painter(), 100, 2);
    EXPECT_FALSE(sink.beginDoc(QStringLiteral("again")));
    EXPECT_EQ(sink.lastError(), PrintError::AlreadyPrinting);
    ASSERT_TRUE(sink.endDoc());
    EXPECT_FALSE(sink.printing());

    sink.setCopies(0); // at least one copy
    sink.setOrientation(PrintOrientation::Portrait);
    ASSERT_TRUE(sink.beginDoc(QStringLiteral("Sheet 2")));
    drawTestPage(sink.painter(), 100, 3);
    ASSERT_TRUE(sink.endDoc());

    ASSERT_EQ(sink.jobs().size(), 2);
    const auto &j1 = sink.jobs()[0];
    EXPECT_EQ(j1.title, QStringLiteral("Sheet 1"));
    EXPECT_EQ(j1.printerName, QStringLiteral("Office Laser"));
    EXPECT_EQ(j1.copies, 2);
    EXPECT_EQ(j1.orientation, PrintOrientation::Landscape);
    EXPECT_EQ(j1.pages.size(), 2);
    EXPECT_TRUE(j1.ended);
    const auto &j2 = sink.jobs()[1];
    EXPECT_EQ(j2.copies, 1);
    EXPECT_EQ(j2.orientation, PrintOrientation::Portrait);
    EXPECT_EQ(j2.paperPixels, QSize(827, 1169));
    EXPECT_EQ(sink.pageCount(), 3);

    // The drawing lands at the printable corner plus its own coordinates.
    const QImage page = sink.renderPage(0, 1, 100);
    ASSERT_EQ(page.size(), QSize(1169, 827));
    EXPECT_TRUE(isBlack(page.pixel(20 + 150, 30 + 150)));
    EXPECT_TRUE(isWhite(page.pixel(20 + 90, 30 + 150)));
    EXPECT_TRUE(isWhite(page.pixel(20 + 150, 30 + 210)));
    // Page 2 carries two marks, page 1 one.
    EXPECT_TRUE(isBlack(page.pixel(20 + 55, 30 + 30)));
    EXPECT_TRUE(isWhite(sink.renderPage(0, 0, 100).pixel(20 + 55, 30 + 30)));
    // Rendering at another resolution scales the page.
    const QImage half = sink.renderPage(0, 1, 50);
    EXPECT_EQ(half.size(), QSize(585, 414));
    EXPECT_TRUE(isBlack(half.pixel(10 + 75, 15 + 75)));
    EXPECT_TRUE(sink.renderPage(0, 2, 100).isNull());
    EXPECT_TRUE(sink.renderPage(5, 0, 100).isNull());
}

// A part of a page is drawn as that part of the whole page, pixel for pixel
// (smoothed edges and letters at a resolution other than the device's too).
TEST(RecordingPrintSink, APartOfAPageIsThatPartOfTheWholePage)
{
    RecordingPrintSink sink;
    sink.setResolution(300, 300);
    sink.setMargins(13, 17, 13, 17);
    ASSERT_TRUE(sink.beginDoc(QStringLiteral("Part")));
    QPainter *p = sink.painter();
    p->setRenderHint(QPainter::Antialiasing);
    p->setBrush(Qt::darkBlue);
    p->drawEllipse(QRectF(101.3, 77.7, 240.5, 130.2));
    p->setFont(QFont(QStringLiteral("DejaVu Sans"), 20));
    p->drawText(QPointF(120.4, 260.6), QStringLiteral("Vellora 2026"));
    ASSERT_TRUE(sink.endDoc());

    const QImage whole = sink.renderPage(0, 0, 254);
    for (const QRect area : {QRect(97, 71, 241, 173), QRect(0, 0, 50, 40), QRect(whole.rect())}) {
        SCOPED_TRACE(area.x());
        const QImage part = sink.renderPageArea(0, 0, 254, area);
        ASSERT_EQ(part.size(), area.size());
        EXPECT_EQ(part, whole.copy(area));
    }
    EXPECT_LT(qGray(whole.pixel(97 + 120, 71 + 60)), 128); // the ellipse is in the first part
    EXPECT_TRUE(sink.renderPageArea(0, 0, 254, QRect()).isNull());
    EXPECT_TRUE(sink.renderPageArea(0, 1, 254, QRect(0, 0, 10, 10)).isNull());
    EXPECT_EQ(RecordingPrintSink::pixelsOf(QRectF(12.7, 25.4, 25.4, 12.7), 254), QRect(127, 254, 254, 127));
}

TEST(RecordingPrintSink, ErrorsAndAbort)
{
    RecordingPrintSink sink;
    EXPECT_EQ(sink.printerName(), QStringLiteral("Recorder"));
    EXPECT_FALSE(sink.newPage());
    EXPECT_EQ(sink.lastError(), PrintError::NotPrinting);
    EXPECT_FALSE(sink.endDoc());
    EXPECT_EQ(sink.lastError(), PrintError::NotPrinting);

    sink.setRefuseJobs(true);
    EXPECT_FALSE(sink.beginDoc(QStringLiteral("refused")));
    EXPECT_EQ(sink.lastError(), PrintError::CannotStartJob);
    EXPECT_FALSE(sink.printing());
    EXPECT_TRUE(sink.jobs().isEmpty());

    sink.setRefuseJobs(false);
    ASSERT_TRUE(sink.beginDoc(QStringLiteral("stopped")));
    EXPECT_EQ(sink.lastError(), PrintError::None);
    sink.painter()->drawLine(0, 0, 10, 10);
    sink.abort();
    EXPECT_FALSE(sink.printing());
    EXPECT_TRUE(sink.aborted());
    EXPECT_EQ(sink.painter(), nullptr);
    ASSERT_EQ(sink.jobs().size(), 1);
    EXPECT_TRUE(sink.jobs()[0].aborted);
    EXPECT_FALSE(sink.jobs()[0].ended);
    EXPECT_EQ(sink.pageCount(), 0);
    sink.abort(); // nothing running: no effect

    ASSERT_TRUE(sink.beginDoc(QStringLiteral("next")));
    EXPECT_FALSE(sink.aborted());
    EXPECT_TRUE(sink.endDoc());
}

TEST(PdfPrintSink, JobsWriteSeparateFilesWithEveryPage)
{
    const QString dir = testenv::makeTempDir(QStringLiteral("pdf"));
    const QString path = dir + QStringLiteral("/labels.pdf");
    PdfPrintSink sink(path);
    sink.setResolution(72);
    sink.setPaperSize(QPageSize(QPageSize::Letter));
    EXPECT_EQ(sink.printerName(), QStringLiteral("PDF"));
    EXPECT_EQ(sink.paperSizePixels(), QSize(612, 792));
    EXPECT_EQ(sink.physicalOffset(), QPoint(0, 0));
    EXPECT_EQ(sink.nextPath(), path);

    ASSERT_TRUE(sink.beginDoc(QStringLiteral("first")));
    EXPECT_FALSE(QFile::exists(path)); // appears only when the job ends
    for (int i = 1; i <= 3; ++i) {
        if (i > 1) {
            ASSERT_TRUE(sink.newPage());
        }
        drawTestPage(sink.painter(), 72, i);
    }
    ASSERT_TRUE(sink.endDoc()) << sink.errorText().toStdString();
    ASSERT_EQ(pdftest::pageCount(path), 3);

    const QImage p2 = pdftest::renderPage(path, 2, 72);
    ASSERT_EQ(p2.size(), QSize(612, 792));
    EXPECT_TRUE(isBlack(p2.pixel(108, 108)));
    EXPECT_TRUE(isWhite(p2.pixel(60, 108)));
    EXPECT_TRUE(isWhite(p2.pixel(108, 160)));
    EXPECT_TRUE(isBlack(p2.pixel(40, 22))); // second mark: page order kept
    EXPECT_TRUE(isWhite(pdftest::renderPage(path, 1, 72).pixel(40, 22)));

    // A second job of the same sink does not overwrite the first.
    sink.setOrientation(PrintOrientation::Landscape);
    ASSERT_TRUE(sink.beginDoc(QStringLiteral("second")));
    drawTestPage(sink.painter(), 72, 1);
    ASSERT_TRUE(sink.endDoc());
    const QString second = dir + QStringLiteral("/labels-2.pdf");
    EXPECT_EQ(sink.outputFiles(), (QStringList{path, second}));
    EXPECT_EQ(pdftest::pageCount(path), 3);
    EXPECT_EQ(pdftest::pageCount(second), 1);
    EXPECT_EQ(pdftest::renderPage(second, 1, 72).size(), QSize(792, 612));
}

TEST(PdfPrintSink, CopiesRepeatEachPageAndAbortLeavesNoFile)
{
    const QString dir = testenv::makeTempDir(QStringLiteral("pdf"));
    PdfPrintSink sink(dir + QStringLiteral("/copies.pdf"));
    sink.setResolution(72);
    sink.setPaperSize(QPageSize(QPageSize::Letter));
    sink.setCopies(2);
    ASSERT_TRUE(sink.beginDoc(QStringLiteral("two copies")));
    drawTestPage(sink.painter(), 72, 1);
    ASSERT_TRUE(sink.newPage());
    drawTestPage(sink.painter(), 72, 2);
    ASSERT_TRUE(sink.endDoc());
    const QString out = sink.outputFiles().value(0);
    ASSERT_EQ(pdftest::pageCount(out), 4);
    const int expectMarks[] = {1, 1, 2, 2};
    for (int i = 0; i < 4; ++i) {
        const QImage img = pdftest::renderPage(out, i + 1, 72);
        EXPECT_TRUE(isBlack(img.pixel(108, 108))) << i;
        EXPECT_EQ(isBlack(img.pixel(40, 22)), expectMarks[i] == 2) << i;
    }

    ASSERT_TRUE(sink.beginDoc(QStringLiteral("aborted")));
    drawTestPage(sink.painter(), 72, 1);
    sink.abort();
    EXPECT_TRUE(sink.aborted());
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/copies-2.pdf")));
    EXPECT_EQ(sink.outputFiles().size(), 1);

    PdfPrintSink bad(dir + QStringLiteral("/missing/folder/x.pdf"));
    EXPECT_FALSE(bad.beginDoc(QStringLiteral("x")));
    EXPECT_EQ(bad.lastError(), PrintError::CannotStartJob);
    EXPECT_FALSE(bad.printing());
}

TEST(PrinterPrintSink, UnknownPrinterFailsCleanly)
{
    PrinterPrintSink sink(std::make_shared<FixedPrinterProvider>(
        QList<PrinterDescription>{{QStringLiteral("Ghost Printer 7f3a"), {}, {}, 3, {}}}, QString()));
    EXPECT_EQ(sink.printerName(), QStringLiteral("Ghost Printer 7f3a"));
    EXPECT_FALSE(sink.setPrinterName(QStringLiteral("No Such Printer")));
    EXPECT_EQ(sink.lastError(), PrintError::NoSuchPrinter);

    // Listed by the provider but unknown to the print system.
    EXPECT_GT(sink.dpiX(), 0);
    EXPECT_FALSE(sink.paperSizePixels().isEmpty());
    EXPECT_FALSE(sink.beginDoc(QStringLiteral("job")));
    EXPECT_EQ(sink.lastError(), PrintError::CannotStartJob);
    EXPECT_FALSE(sink.printing());
    EXPECT_EQ(sink.painter(), nullptr);
    EXPECT_FALSE(sink.newPage());

    PrinterPrintSink none(std::make_shared<FixedPrinterProvider>());
    EXPECT_FALSE(none.beginDoc(QStringLiteral("job")));
    EXPECT_EQ(none.lastError(), PrintError::NoPrinter);
}

// The paper a sheet goes out on, for a printer like cups-pdf's queue (its
// media and sizes of its own), one with US Letter as its default paper and
// no sizes of its own, and one whose settings dialog chose Legal.
TEST(PrinterPaper, TheSheetsSizeItsMediumOrASizeOfItsOwnElseThePrintersPaper)
{
    const auto medium = [](const char *name, int w, int h) {
        return QPageSize(QSize(w, h), QString::fromLatin1(name), QPageSize::ExactMatch);
    };
    PrinterPapers cupsPdf;
    cupsPdf.media = {medium("A4", 595, 842), medium("A5", 421, 595), medium("AnsiA", 612, 792),
                     medium("JISB5", 518, 727)};
    cupsPdf.customSizes = true;
    cupsPdf.customMin = QSizeF(36, 36);
    cupsPdf.customMax = QSizeF(100000, 100000);
    cupsPdf.own = cupsPdf.media[0];
    PrinterPapers letterQueue;
    letterQueue.media = {medium("Letter", 612, 792), medium("A4", 595, 842), medium("A5", 420, 595),
                         medium("B5", 516, 729)};
    letterQueue.own = letterQueue.media[0];
    PrinterPapers legalChosen = letterQueue;
    legalChosen.own = medium("Legal", 612, 1008);
    PrinterPapers smallCustom = cupsPdf; // sizes of its own up to 300 x 300 mm
    smallCustom.customMax = QSizeF(850.4, 850.4);

    struct Case {
        const char *sheet;
        QSizeF mm; // as drawn: a landscape sheet is wider than high
        const PrinterPapers *printer;
        const char *paper; // the medium's name, or "own size"
    } cases[] = {
        {"A4", {210, 297}, &cupsPdf, "A4"},
        {"A4 landscape", {297, 210}, &cupsPdf, "A4"},
        {"Letter", {215.9, 279.4}, &cupsPdf, "AnsiA"},
        {"A5", {148, 210}, &cupsPdf, "A5"},
        {"B5 (JIS, rounded otherwise by the driver)", {182, 257}, &cupsPdf, "JISB5"},
        {"100 x 150", {100, 150}, &cupsPdf, "own size"},
        {"120 x 180", {120, 180}, &cupsPdf, "own size"},
        {"300 x 400", {300, 400}, &cupsPdf, "own size"},
        {"A4", {210, 297}, &letterQueue, "A4"},
        {"Letter", {215.9, 279.4}, &letterQueue, "Letter"},
        {"A5", {148, 210}, &letterQueue, "A5"},
        {"B5", {182, 257}, &letterQueue, "B5"},
        {"100 x 150", {100, 150}, &letterQueue, "Letter"},
        {"120 x 180", {120, 180}, &letterQueue, "Letter"},
        {"300 x 400", {300, 400}, &letterQueue, "Letter"},
        {"300 x 400", {300, 400}, &legalChosen, "Legal"},
        {"A4", {210, 297}, &legalChosen, "A4"},
        {"300 x 400", {300, 400}, &smallCustom, "A4"},
        {"120 x 180", {120, 180}, &smallCustom, "own size"},
        // Whole points of a standard paper the printer does not list (PRC
        // envelope 7, 454 x 652), a size taken as that paper, one beside it.
        {"160 x 230", {160, 230}, &cupsPdf, "own size"},
        {"159.9 x 229.8", {159.9, 229.8}, &cupsPdf, "own size"},
        {"165 x 235", {165, 235}, &cupsPdf, "own size"},
        {"160 x 230", {160, 230}, &letterQueue, "Letter"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.sheet) + " on " + (c.printer == &cupsPdf       ? "cups-pdf"
                                                      : c.printer == &letterQueue ? "the Letter queue"
                                                      : c.printer == &legalChosen ? "Legal chosen"
                                                                                  : "small own sizes"));
        RecordingPrintSink sink;
        sink.setSheetPaper(c.mm, c.mm.width() > c.mm.height() ? PrintOrientation::Landscape
                                                               : PrintOrientation::Portrait);
        // The sheet's paper itself, upright, laid as the sheet is drawn.
        const QSizeF laid = sink.paperMillimeters();
        EXPECT_NEAR(laid.width(), c.mm.width(), 0.3);
        EXPECT_NEAR(laid.height(), c.mm.height(), 0.3);

        const PaperChoice choice = ChoosePaper(sink.paperSize(), *c.printer);
        const QPageSize paper = choice.paper;
        EXPECT_EQ(PaperOnPrinter(sink.paperSize(), *c.printer), paper);
        if (QByteArray(c.paper) == "own size") {
            EXPECT_EQ(paper.size(QPageSize::Millimeter).toSize(),
                      QSizeF(qMin(c.mm.width(), c.mm.height()), qMax(c.mm.width(), c.mm.height())).toSize());
            // The driver is told the size as the whole points the sheet's
            // paper is laid on, whatever paper Qt calls those points.
            const QSize sheetPoints = sink.paperSize().sizePoints();
            EXPECT_EQ(paper.sizePoints(), sheetPoints);
            EXPECT_EQ(CupsPageSizeOption(choice),
                      QStringLiteral("Custom.%1x%2").arg(sheetPoints.width()).arg(sheetPoints.height()));
            if (paper.id() != QPageSize::Custom)
                continue;
            // CUPS takes the size the job names ("Custom.WxHmm") down to
            // whole points: those are the points the page is laid on.
            const auto named = QRegularExpression(QStringLiteral("^Custom\\.([\\d.]+)x([\\d.]+)mm$")).match(paper.key());
            ASSERT_TRUE(named.hasMatch()) << paper.key().toStdString();
            const auto cupsPoints = [](const QString &mm) { return int(std::floor(mm.toDouble() * 72 / 25.4)); };
            EXPECT_EQ(cupsPoints(named.captured(1)), paper.sizePoints().width());
            EXPECT_EQ(cupsPoints(named.captured(2)), paper.sizePoints().height());
        } else {
            EXPECT_EQ(paper.name(), QString::fromLatin1(c.paper));
            EXPECT_EQ(CupsPageSizeOption(choice), QString());
        }
    }
    // No paper asked for: the printer's own.
    EXPECT_EQ(PaperOnPrinter(QPageSize(), legalChosen).name(), QStringLiteral("Legal"));
}

// What the sink gives the printer object for a sheet's paper reaches the
// queue (cups-pdf's) as whole points: the medium the driver has for that size
// at the driver's points (its A5 is a point wider than the standard's), else
// a size of its own rounded to the nearest point, not cut down to it (also
// where those points are a standard paper the queue does not list); the page
// is laid on those points, so a box an inch from the printable corner is
// there on the paper, neither scaled nor moved.
TEST(PrinterPaperCups, TheSheetsPaperGoesToTheQueueInWholePoints)
{
    cupstest::CupsServer *cups = cupstest::CupsServer::instance();
    if (!cups)
        GTEST_SKIP() << "no private CUPS server: " << cupstest::CupsServer::skipReason().toStdString();
    ASSERT_TRUE(cups->prepareForPrinting()) << cups->lastOutput().toStdString();
    const std::unique_ptr<cupstest::CupsServer, void (*)(cupstest::CupsServer *)> ended(
        cups, [](cupstest::CupsServer *c) { c->endPrinting(); });
    const struct {
        const char *sheet;
        QSizeF mm;
        QSize points;      // upright
        const char *media; // the paper the job names; a size of its own in mm when null
    } cases[] = {
        {"A4, the driver's medium", {210, 297}, {595, 842}, "A4"},
        {"A5, the driver's medium", {148, 210}, {421, 595}, "Custom.421x595"},
        {"100 x 150 (283.46 x 425.20 points)", {100, 150}, {283, 425}, nullptr},
        {"120.7 x 180.9 (342.14 x 512.79 points)", {120.7, 180.9}, {342, 513}, nullptr},
        {"250 x 250 (708.66 points)", {250, 250}, {709, 709}, nullptr},
        // Whole points that are a standard paper the queue does not list
        // (PRC envelope 7).
        {"160 x 230 (453.54 x 651.97 points)", {160, 230}, {454, 652}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sheet);
        cups->clearOutput();
        {
            PrinterPrintSink sink;
            ASSERT_TRUE(sink.setPrinterName(QStringLiteral("VlPdf")));
            sink.setSheetPaper(c.mm, PrintOrientation::Portrait);
            ASSERT_TRUE(sink.beginDoc(QStringLiteral("paper"))) << sink.errorText().toStdString();
            const QSize laid = sink.qprinter()->pageLayout().pageSize().sizePoints();
            EXPECT_EQ(laid.width(), c.points.width());
            EXPECT_EQ(laid.height(), c.points.height());
            const int dpi = sink.dpiX();
            sink.painter()->fillRect(QRect(dpi, dpi, dpi, dpi), Qt::black);
            ASSERT_TRUE(sink.endDoc()) << sink.errorText().toStdString();
            const QStringList out = cups->waitForPdfs(1);
            ASSERT_EQ(out.size(), 1);
            // The job names the paper in whole points, or in mm a little
            // over them: read back either way (CUPS cuts down) they are the
            // points of the page.
            const QString media = cups->lastJobMedia(QStringLiteral("VlPdf"));
            const QString pageSize = cups->lastJobText(QStringLiteral("VlPdf"), "PageSize");
            if (c.media) {
                EXPECT_EQ(media.toStdString(), c.media);
                EXPECT_EQ(pageSize, QString());
            } else {
                // A size of its own is named to the driver as its points,
                // whatever standard paper Qt names by those points.
                EXPECT_EQ(pageSize, QStringLiteral("Custom.%1x%2").arg(c.points.width()).arg(c.points.height()))
                    << media.toStdString();
                const auto named =
                    QRegularExpression(QStringLiteral("^Custom\\.([\\d.]+)x([\\d.]+)mm$")).match(media);
                if (named.hasMatch()) {
                    const double w = named.captured(1).toDouble() * 72 / 25.4,
                                 h = named.captured(2).toDouble() * 72 / 25.4;
                    EXPECT_EQ(int(std::floor(w)), c.points.width()) << media.toStdString();
                    EXPECT_EQ(int(std::floor(h)), c.points.height()) << media.toStdString();
                    EXPECT_LT(w - c.points.width(), 0.5) << media.toStdString();
                    EXPECT_LT(h - c.points.height(), 0.5) << media.toStdString();
                }
            }
            const QSizeF page = pdftest::pageSizeMM(out[0], 1) * (72 / 25.4);
            EXPECT_NEAR(page.width(), c.points.width(), 0.01);
            EXPECT_NEAR(page.height(), c.points.height(), 0.01);
            const QPointF corner = QPointF(sink.physicalOffset()) / dpi * 25.4 + QPointF(25.4, 25.4);
            const double px = 25.4 / 600;
            const QRect window(int((corner.x() - 2) / px), int((corner.y() - 2) / px), int(29.4 / px), int(29.4 / px));
            const QImage img = pdftest::renderPageArea(out[0], 1, 600, window);
            ASSERT_EQ(img.size(), window.size());
            const QRect ink = canvastest::inkBox(img).translated(window.topLeft());
            ASSERT_FALSE(ink.isEmpty());
            EXPECT_NEAR(ink.left() * px, corner.x(), 0.1);
            EXPECT_NEAR(ink.top() * px, corner.y(), 0.1);
            EXPECT_NEAR(ink.width() * px, 25.4, 0.1);
            EXPECT_NEAR(ink.height() * px, 25.4, 0.1);
        }
    }
}

// A sheet without a size leaves the paper as it was; the orientation is set.
TEST(PrinterPaper, ASheetWithoutASizeKeepsThePaper)
{
    RecordingPrintSink sink;
    sink.setPaperSize(QPageSize(QPageSize::Letter));
    sink.setSheetPaper(QSizeF(0, 0), PrintOrientation::Landscape);
    EXPECT_EQ(sink.paperSize().id(), QPageSize::Letter);
    EXPECT_EQ(sink.orientation(), PrintOrientation::Landscape);
}
