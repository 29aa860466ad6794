/*
 * Sends a job's pages to one of three destinations: a CUPS printer through QPrinter, a PDF file
 * through QPdfWriter, or an in-memory recorder. All three share one base class that holds the
 * printer choice, paper, orientation, copies and job state. The base's beginDoc, newPage, endDoc
 * and abort check and update that state, then call the destination's doBegin, doNewPage, doEnd and
 * doAbort; failures are stored through fail() and come back as false. Printer and PDF sinks draw
 * through PageCopies, which records each page into a DevicePicture and replays it once per copy
 * when more than one copy is asked for. The printer sink matches the requested paper against what
 * the CUPS queue offers (ChoosePaper over PrinterPapersOf) and reapplies its settings to the
 * QPrinter on every geometry query, except while a job is active.
 */
#include "platform/PrintSink.h"

#include "platform/Paths.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrintEngine>
#include <QPrinterInfo>
#include <QSaveFile>

#include <cmath>

#include <cups/cups.h>

// Qt's internal default logical resolution, declared here because it has no public header;
// playPicture divides by the device's resolution against it.
Q_GUI_EXPORT int qt_defaultDpiX();
Q_GUI_EXPORT int qt_defaultDpiY();

namespace plat {

namespace {

// Plays a page picture in the painter's own coordinates. QPicture scales what
// it plays by the target's resolution over Qt's default one; that is undone
// here, since pages are recorded in device pixels.
void playPicture(QPainter &p, const QPicture &picture)
{
    const QPaintDevice *d = p.device();
    p.save();
    // drawPicture multiplies by the device's logical dpi over Qt's default; this scale is its
    // inverse. On a 600 dpi device the factor is default/600, so one recorded pixel lands on one
    // device pixel.
    p.scale(double(qt_defaultDpiX()) / d->logicalDpiX(), double(qt_defaultDpiY()) / d->logicalDpiY());
    p.drawPicture(0, 0, picture);
    p.restore();
}

// A page picture that reports the device's resolution and printable size, so
// that whoever draws on it sees the metrics of the device it stands for.
class DevicePicture : public QPicture {
public:
    DevicePicture(int dpiX, int dpiY, QSize size) : m_dpiX(dpiX), m_dpiY(dpiY), m_size(size) {}

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        // Millimetres come from pixels and dpi and are truncated to int: 4800 px at 600 dpi gives
        // 203.2 mm, reported as 203.
        case PdmWidthMM: return int(m_size.width() * 25.4 / m_dpiX);
        case PdmHeightMM: return int(m_size.height() * 25.4 / m_dpiY);
        case PdmDpiX:
        case PdmPhysicalDpiX: return m_dpiX;
        case PdmDpiY:
        case PdmPhysicalDpiY: return m_dpiY;
        // Other metrics, such as colour depth, stay QPicture's own.
        default: return QPicture::metric(m);
        }
    }

private:
    int m_dpiX;
    int m_dpiY;
    QSize m_size;
};

QPageLayout::Orientation toLayout(PrintOrientation o)
{
    return o == PrintOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

QPageLayout fullPageLayout(const QPageSize &paper, PrintOrientation o)
{
    return QPageLayout(paper, toLayout(o), QMarginsF(0, 0, 0, 0));
}

std::shared_ptr<PrinterProvider> singlePrinter(const QString &name, const QString &port)
{
    // A one-entry list whose only printer is also the default, so a sink built on it always starts
    // with that name chosen.
    return std::make_shared<FixedPrinterProvider>(
        QList<PrinterDescription>{PrinterDescription{name, name, port, 3, {}}}, name);
}

} // namespace

// --------------------------------------------------------------- PageCopies

PageCopies::PageCopies() = default;
PageCopies::~PageCopies() = default;

void PageCopies::begin(int copies, std::function<std::unique_ptr<QPicture>()> newPicture)
{
    // Every begin resets the page counter, so one PageCopies serves each job of a sink in turn.
    m_copies = copies;
    m_newPicture = std::move(newPicture);
    m_pagesOut = 0;
    // With one copy, drawing goes straight to the device, whose first page is already open, so
    // that page already counts as out. With more copies, the first page goes into a picture and
    // nothing reaches the device until flush.
    if (m_copies > 1)
        startPicture();
    else
        m_pagesOut = 1;
}

void PageCopies::startPicture()
{
    m_page = m_newPicture();
    // The picture comes from the factory given to begin, so each page picture gets the device's
    // metrics as they are when the page starts.
    m_pagePainter.begin(m_page.get());
}

// Plays the finished page picture once for every copy.
bool PageCopies::flush(QPagedPaintDevice &device, QPainter &out)
{
    // The picture must be ended before it is played, or its recording is incomplete.
    if (m_pagePainter.isActive())
        m_pagePainter.end();
    for (int c = 0; c < m_copies; ++c) {
        // Only the very first copy of the job skips newPage, because the device opened that page
        // itself. With 3 copies and 2 pages, page 1 calls newPage twice, page 2 three times, and 6
        // pages come out.
        if (m_pagesOut > 0 && !device.newPage())
            return false;
        playPicture(out, *m_page);
        ++m_pagesOut;
    }
    return true;
}

bool PageCopies::newPage(QPagedPaintDevice &device, QPainter &out)
{
    if (m_copies > 1) {
        // With copies, a new page means flushing the finished picture out in all its copies, then
        // starting a fresh picture.
        if (!flush(device, out))
            return false;
        startPicture();
        return true;
    }
    if (!device.newPage())
        return false;
    ++m_pagesOut;
    return true;
}

bool PageCopies::end(QPagedPaintDevice &device, QPainter &out)
{
    // With one copy the device already holds the last page, so there is nothing to flush here.
    const bool ok = m_copies > 1 ? flush(device, out) : true;
    m_page.reset();
    return ok;
}

void PageCopies::abort()
{
    // Ends the recording without playing it, so the device gets nothing more from the dropped
    // page.
    if (m_pagePainter.isActive())
        m_pagePainter.end();
    m_page.reset();
}

// ---------------------------------------------------------------- PrintSink

PrintSink::PrintSink(std::shared_ptr<PrinterProvider> provider)
    : m_provider(provider ? std::move(provider) : printerProvider())
{
    // The provider's default is kept only if it is in the list; otherwise the first name is used,
    // or an empty name when the list is empty, which beginDoc later rejects with NoPrinter.
    m_printerName = m_provider->defaultPrinter();
    const QStringList names = m_provider->printerNames();
    if (!names.contains(m_printerName))
        m_printerName = names.value(0);
}

PrintSink::~PrintSink() = default;

QStringList PrintSink::printerNames() const
{
    return m_provider->printerNames();
}

QString PrintSink::defaultPrinterName() const
{
    return m_provider->defaultPrinter();
}

PrinterStatusInfo PrintSink::printerInfo(const QString &name) const
{
    return m_provider->printerInfo(name);
}

bool PrintSink::setPrinterName(const QString &name)
{
    for (const QString &n : m_provider->printerNames()) {
        // The stored name takes the list's own spelling, not the caller's, so later lookups by
        // name match the provider exactly.
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            m_printerName = n;
            return true;
        }
    }
    return fail(PrintError::NoSuchPrinter, QStringLiteral("'%1' 프린터를 찾을 수 없습니다.").arg(name));
}

void PrintSink::setPaperSize(const QPageSize &size)
{
    // An invalid size is ignored and the previous paper and its chosen flag stay as they were.
    if (!size.isValid())
        return;
    m_paper = size;
    m_paperChosen = true;
}

void PrintSink::setSheetPaper(const QSizeF &sheetMM, PrintOrientation orientation)
{
    const double w = sheetMM.width(), h = sheetMM.height();
    if (w > 0 && h > 0)
        setPaperSize(QPageSize(QSizeF(qMin(w, h), qMax(w, h)), QPageSize::Millimeter, QString(),
                               QPageSize::FuzzyMatch));
    // The orientation is set even when a zero or negative sheet size left the paper untouched.
    setOrientation(orientation);
}

QSizeF PrintSink::paperMillimeters() const
{
    return fullPageLayout(paperSize(), orientation()).fullRect(QPageLayout::Millimeter).size();
}

// ------------------------------------------------------------ paper choice

namespace {

QSizeF uprightPoints(const QPageSize &size)
{
    // A size with no definition is not asked for points. Either way, width and height are swapped
    // so that width is the shorter side.
    const QSizeF s = size.definitionSize().isEmpty() ? QSizeF() : size.size(QPageSize::Point);
    return QSizeF(qMin(s.width(), s.height()), qMax(s.width(), s.height()));
}

// The printer's medium of a size (upright points), the closest within a
// millimetre either way: media sizes are whole points, and drivers round the
// same paper differently (JIS B5: 516 x 729 or 518 x 727). Null for none.
const QPageSize *mediumOfSize(const QSizeF &want, const QList<QPageSize> &media)
{
    // One millimetre in points, about 2.83. A medium must be within it on both sides.
    constexpr double tolerance = 72 / 25.4;
    const QPageSize *best = nullptr;
    double bestOff = tolerance * 2;
    for (const QPageSize &m : media) {
        const QSizeF s = uprightPoints(m);
        const double dw = std::abs(s.width() - want.width()), dh = std::abs(s.height() - want.height());
        // Among media within tolerance, the smallest summed offset wins, and the strict < keeps
        // the first of equal ones. Wanting 516 x 729 against 518 x 727 gives offsets 2 and 2, sum
        // 4, below the starting 5.67, so it matches.
        if (dw <= tolerance && dh <= tolerance && dw + dh < bestOff) {
            best = &m;
            bestOff = dw + dh;
        }
    }
    return best;
}

// A size of the printer's own for a sheet: the whole points the page is laid
// on, named in mm a fifth of a point over them. The print system takes a
// size in mm down to whole points and Qt lays the page on the nearest whole
// points: both are then the same page, and it is not moved onto the other.
QPageSize sizeOfItsOwn(const QPageSize &wanted)
{
    const QSizeF pt = wanted.size(QPageSize::Point);
    // Rounds each side to whole points and adds 0.2 so that truncation and rounding both come back
    // to that whole number. For example, 453.5 pt becomes 454, then 454.2 pt, which is about
    // 160.23 mm.
    const auto mm = [](double points) { return (std::round(points) + 0.2) * 25.4 / 72; };
    return QPageSize(QSizeF(mm(pt.width()), mm(pt.height())), QPageSize::Millimeter, QString(),
                     QPageSize::ExactMatch);
}

// The media of a CUPS queue at their own sizes in whole points (Qt's list
// gives a medium of a standard name the standard's size instead, and a job
// on it would be fitted onto the medium the driver has).
QList<QPageSize> cupsMedia(const QString &printerName)
{
    QList<QPageSize> media;
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printerName.toUtf8().constData(), nullptr);
    // An unknown queue gives an empty list. PrinterPapersOf then falls back to Qt's sizes alone.
    if (!dest)
        return media;
    if (cups_dinfo_t *info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        const int n = cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_FLAGS_DEFAULT);
        // CUPS sizes are hundredths of a millimetre. A4's 21000 x 29700 gives 595.28 and 841.89
        // points, rounded to 595 x 842.
        const auto points = [](int hundredthsMM) { return qRound(hundredthsMM * 72.0 / 2540); };
        for (int i = 0; i < n; ++i) {
            cups_size_t size{};
            // Entries that cannot be read, or that have no width or length, are skipped rather
            // than added as empty sizes.
            if (cupsGetDestMediaByIndex(CUPS_HTTP_DEFAULT, dest, info, i, CUPS_MEDIA_FLAGS_DEFAULT, &size)
                && size.width > 0 && size.length > 0)
                media << QPageSize(QSize(points(size.width), points(size.length)), QString::fromUtf8(size.media),
                                   QPageSize::ExactMatch);
        }
        cupsFreeDestInfo(info);
    }
    // cupsGetNamedDest returns a single destination, so one is freed.
    cupsFreeDests(1, dest);
    return media;
}

// The CUPS options Qt's print engine sends with a job (name, value, name,
// ...), kept under this key of the engine (its CUPS support's own).
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Names the job's page size for the driver (none: the paper's own name
// does), in place of one named before; the other options stay.
void setCupsPageSize(QPrinter &p, const QString &pageSize)
{
    QPrintEngine *engine = p.printEngine();
    if (!engine)
        return;
    const QStringList before = engine->property(kCupsOptions).toStringList();
    QStringList options;
    // The list is read in name/value pairs; an unpaired last element is dropped, and any earlier
    // PageSize pair is removed so that at most one remains.
    for (qsizetype i = 0; i + 1 < before.size(); i += 2)
        if (before[i] != QLatin1String("PageSize"))
            options << before[i] << before[i + 1];
    if (!pageSize.isEmpty())
        options << QStringLiteral("PageSize") << pageSize;
    // The property is written only when the options change, so repeated configure calls leave the
    // engine alone.
    if (options != before)
        engine->setProperty(kCupsOptions, options);
}

} // namespace

PaperChoice ChoosePaper(const QPageSize &wanted, const PrinterPapers &printer)
{
    // The printer's own paper as the medium it is.
    QPageSize own = printer.own;
    // The printer's own paper is replaced by its matching medium, so it carries the driver's size
    // and name rather than Qt's standard one.
    if (own.isValid())
        if (const QPageSize *m = mediumOfSize(uprightPoints(own), printer.media))
            own = *m;
    if (!wanted.isValid())
        return {own.isValid() ? own : wanted};
    const QSizeF want = uprightPoints(wanted);
    if (const QPageSize *m = mediumOfSize(want, printer.media))
        return {*m};
    // The custom range allows half a point of slack on each bound, and an empty maximum means
    // there is no upper limit.
    if (printer.customSizes && want.width() >= printer.customMin.width() - 0.5
        && want.height() >= printer.customMin.height() - 0.5
        && (printer.customMax.isEmpty()
            || (want.width() <= printer.customMax.width() + 0.5 && want.height() <= printer.customMax.height() + 0.5)))
        return {sizeOfItsOwn(wanted), true};
    return {own.isValid() ? own : wanted};
}

QPageSize PaperOnPrinter(const QPageSize &wanted, const PrinterPapers &printer)
{
    return ChoosePaper(wanted, printer).paper;
}

QString CupsPageSizeOption(const PaperChoice &choice)
{
    if (!choice.ownSize)
        return QString();
    const QSize pt = choice.paper.sizePoints();
    // Written upright, shorter side first, whatever orientation the paper size was given in.
    return QStringLiteral("Custom.%1x%2").arg(qMin(pt.width(), pt.height())).arg(qMax(pt.width(), pt.height()));
}

PrinterPapers PrinterPapersOf(const QString &printerName)
{
    PrinterPapers papers;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        return papers;
    // The media CUPS lists at the driver's sizes come first, so mediumOfSize prefers them when two
    // are equally close.
    papers.media = cupsMedia(printerName);
    // Those the print system does not list at their own size, as Qt has them.
    const QList<QPageSize> driverMedia = papers.media;
    for (const QPageSize &m : info.supportedPageSizes())
        if (!mediumOfSize(uprightPoints(m), driverMedia))
            papers.media << m;
    papers.customSizes = info.supportsCustomPageSizes();
    papers.customMin = uprightPoints(info.minimumPhysicalPageSize());
    papers.customMax = uprightPoints(info.maximumPhysicalPageSize());
    papers.own = info.defaultPageSize();
    return papers;
}

std::shared_ptr<QPrinter> NewPrinterObject(const QString &printerName)
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    if (printerName.isEmpty())
        return printer;
    printer->setPrinterName(printerName);
    const QPageSize paper = QPrinterInfo::printerInfo(printerName).defaultPageSize();
    // The page size is applied only if the name took effect on the QPrinter; otherwise the object
    // stays on its initial paper.
    if (printer->printerName() == printerName && paper.isValid())
        printer->setPageSize(paper);
    return printer;
}

bool PrintSink::fail(PrintError error, const QString &text)
{
    m_error = error;
    m_errorText = text;
    // Always returns false, so callers can write return fail(...).
    return false;
}

void KeepPageBuffers()
{
#if defined(__GLIBC__)
    // The static initialiser runs the lambda once per process, even when several jobs start
    // together, because C++ synchronises static local initialisation.
    static const bool kept = [] {
        // The PDF engine takes 16 MiB blocks for every page it compresses:
        // blocks up to 32 MiB (the most allowed) come from the heap, and up
        // to 64 MiB free at its top stay there. Untouched parts of a block
        // take no memory, so the resident size stays that of the largest page.
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    (void)kept;
#endif
}

bool PrintSink::beginDoc(const QString &title)
{
    KeepPageBuffers();
    // Checked before the error is cleared, so a second beginDoc leaves the running job untouched
    // and reports AlreadyPrinting.
    if (m_printing)
        return fail(PrintError::AlreadyPrinting, QStringLiteral("인쇄 작업이 이미 진행 중입니다."));
    m_error = PrintError::None;
    m_errorText.clear();
    m_aborted = false;
    m_pageNumber = 0;
    if (m_printerName.isEmpty())
        return fail(PrintError::NoPrinter, QStringLiteral("선택된 프린터가 없습니다."));
    if (!doBegin(title))
        return false;
    m_printing = true;
    // The page number stays 0 when starting fails, and is 1 once the job's first page is open.
    m_pageNumber = 1;
    return true;
}

bool PrintSink::newPage()
{
    if (!m_printing)
        return fail(PrintError::NotPrinting, QStringLiteral("진행 중인 인쇄 작업이 없습니다."));
    if (!doNewPage())
        return false;
    ++m_pageNumber;
    return true;
}

bool PrintSink::endDoc()
{
    if (!m_printing)
        return fail(PrintError::NotPrinting, QStringLiteral("진행 중인 인쇄 작업이 없습니다."));
    // The job counts as over before doEnd runs, so a failing end still leaves the sink ready for a
    // new beginDoc.
    m_printing = false;
    return doEnd();
}

void PrintSink::abort()
{
    // Outside a job nothing happens, and aborted() keeps its last value.
    if (!m_printing)
        return;
    m_printing = false;
    m_aborted = true;
    doAbort();
}

// --------------------------------------------------------- PrinterPrintSink

PrinterPrintSink::PrinterPrintSink(std::shared_ptr<PrinterProvider> provider)
    : PrintSink(std::move(provider)), m_printer(std::make_shared<QPrinter>(QPrinter::HighResolution))
{
}

PrinterPrintSink::~PrinterPrintSink()
{
    // Order matters: the page picture is dropped first, and the printer is aborted before the
    // painter ends, so an unfinished job is cancelled rather than sent.
    m_copies.abort();
    if (m_painter.isActive()) {
        m_printer->abort();
        m_painter.end();
    }
    // Runs after the abort, when the printer is no longer Active, so the adopted object gets its
    // dialog paper back.
    giveBackAdoptedPaper();
}

void PrinterPrintSink::adoptPrinter(std::shared_ptr<QPrinter> printer)
{
    if (!printer || printing())
        return;
    // A previously adopted object gets its paper back before it is released.
    giveBackAdoptedPaper();
    m_printer = std::move(printer);
    m_adoptedLayout = m_printer->pageLayout();
    // The cached paper answer depends on the adopted layout, which the cache key does not include,
    // so it must be dropped here.
    m_paperAnswer.reset();
}

void PrinterPrintSink::giveBackAdoptedPaper()
{
    // The settings dialog's object outlives the sink: it keeps the paper
    // chosen there, not the sheet's.
    if (m_adoptedLayout && m_printer->printerState() != QPrinter::Active)
        m_printer->setPageLayout(*m_adoptedLayout);
}

PaperChoice PrinterPrintSink::paperOnThisPrinter() const
{
    const QString name = printerName();
    const QPageSize wanted = paperChosen() ? chosenPaper() : QPageSize();
    // The cache is keyed on printer name and wanted paper, which avoids asking CUPS again on every
    // geometry query.
    if (m_paperAnswer && m_paperAnswer->printer == name && m_paperAnswer->wanted == wanted)
        return m_paperAnswer->choice;
    PrinterPapers papers = PrinterPapersOf(name);
    // The paper chosen in the printer's settings dialog is its own.
    if (m_adoptedLayout && m_printer->printerName() == name)
        papers.own = m_adoptedLayout->pageSize();
    const PaperChoice choice = ChoosePaper(wanted, papers);
    m_paperAnswer = PaperAnswer{name, wanted, choice};
    return choice;
}

bool PrinterPrintSink::configure() const
{
    QPrinter &p = *m_printer;
    // During a job the QPrinter is left exactly as the job began, so geometry queries return the
    // job's values.
    if (p.printerState() == QPrinter::Active)
        return true;
    const QString name = printerName();
    // Being const, this still changes the shared QPrinter, since only the pointer is const.
    if (name.isEmpty() || QPrinterInfo::printerInfo(name).isNull())
        return false;
    if (p.printerName() != name)
        p.setPrinterName(name);
    // If the name did not take, or the object does not print natively, the sink's geometry falls
    // back to the base class paper.
    if (p.outputFormat() != QPrinter::NativeFormat || p.printerName() != name)
        return false;
    p.setFullPage(false);
    const PaperChoice paper = paperOnThisPrinter();
    if (paper.paper.isValid())
        p.setPageSize(paper.paper);
    // Always called, so an own-size PageSize option left from an earlier paper is removed when the
    // paper is a listed medium.
    setCupsPageSize(p, CupsPageSizeOption(paper));
    p.setPageOrientation(toLayout(orientation()));
    QPageLayout layout = p.pageLayout();
    layout.setMode(QPageLayout::StandardMode);
    // Minimum margins make the printable rectangle, and so physicalOffset, the hardware's
    // unprintable area.
    layout.setMargins(layout.minimumMargins());
    p.setPageLayout(layout);
    // Copies are made here, page by page.
    p.setCopyCount(1);
    p.setCollateCopies(false);
    return true;
}

QPageSize PrinterPrintSink::paperSize() const
{
    if (configure())
        return m_printer->pageLayout().pageSize();
    // Used when the printer is unknown: the chosen paper, or A4 when none was chosen.
    return PrintSink::paperSize();
}

int PrinterPrintSink::dpiX() const
{
    // Configured first so that resolution reflects the current printer; the result is used even
    // when configure fails.
    configure();
    return m_printer->resolution();
}

int PrinterPrintSink::dpiY() const
{
    // QPrinter reports a single resolution, so both axes use it.
    return dpiX();
}

QSize PrinterPrintSink::paperSizePixels() const
{
    if (!configure())
        return fullPageLayout(paperSize(), orientation()).fullRectPixels(dpiX()).size();
    return m_printer->pageLayout().fullRectPixels(m_printer->resolution()).size();
}

QRect PrinterPrintSink::printableRectPixels() const
{
    if (!configure())
        return QRect(QPoint(0, 0), paperSizePixels());
    return m_printer->pageLayout().paintRectPixels(m_printer->resolution());
}

bool PrinterPrintSink::doBegin(const QString &title)
{
    const QString name = printerName();
    if (!configure())
        return fail(PrintError::CannotStartJob,
                    QStringLiteral("'%1' 프린터를 찾을 수 없습니다. 프린터가 삭제되었거나 인쇄 서버(CUPS)에 연결할 수 "
                                   "없습니다.")
                        .arg(name));
    const PrinterStatusInfo st = printerInfo(name);
    // The availability flag is trusted only when the status query itself succeeded; otherwise the
    // job is attempted.
    if (st.ok && (st.statusCode & PrinterStatus::NotAvailable))
        return fail(PrintError::CannotStartJob,
                    QStringLiteral("'%1' 프린터가 인쇄 작업을 받지 않고 있습니다.").arg(name));
    m_printer->setDocName(title);
    if (!m_printer->isValid() || !m_painter.begin(m_printer.get()))
        return fail(PrintError::CannotStartJob, QStringLiteral("'%1' 프린터로 인쇄를 시작할 수 없습니다.").arg(name));
    m_copies.begin(copies(), [this] {
        const int dpi = m_printer->resolution();
        // The picture is sized to the printable area, so its (0, 0) is the printable corner, just
        // like the printer painter.
        return std::make_unique<DevicePicture>(dpi, dpi, printableRectPixels().size());
    });
    return true;
}

bool PrinterPrintSink::doNewPage()
{
    if (!m_copies.newPage(*m_printer, m_painter))
        return fail(PrintError::WriteFailed, QStringLiteral("프린터가 새 페이지를 받지 않았습니다."));
    return true;
}

bool PrinterPrintSink::doEnd()
{
    bool ok = m_copies.end(*m_printer, m_painter);
    // A request that succeeds clears the last CUPS error, so that what is
    // left afterwards is the answer to the job itself (sent by QPrinter in
    // this thread).
    if (cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printerName().toUtf8().constData(), nullptr))
        cupsFreeDests(1, dest);
    // Ending the painter sends the job, and it runs even when the copy flush failed, so the job is
    // never left open.
    ok = m_painter.end() && ok;
    const ipp_status_t sent = cupsLastError();
    // Anything above the last of CUPS's successful IPP status codes counts as a failure, and
    // CUPS's own text is appended to the message.
    if (sent > IPP_STATUS_OK_EVENTS_COMPLETE)
        return fail(PrintError::WriteFailed, QStringLiteral("'%1' 프린터로 작업을 보내지 못했습니다. %2")
                                                 .arg(printerName(), cupsErrorText(sent)));
    if (!ok || m_printer->printerState() == QPrinter::Error)
        return fail(PrintError::WriteFailed,
                    QStringLiteral("'%1' 프린터로 작업을 보내지 못했습니다.").arg(printerName()));
    return true;
}

void PrinterPrintSink::doAbort()
{
    m_copies.abort();
    // Aborting before the painter ends cancels the job instead of submitting its pages.
    m_printer->abort();
    if (m_painter.isActive())
        m_painter.end();
}

// -------------------------------------------------------------- PdfPrintSink

PdfPrintSink::PdfPrintSink(const QString &path, std::shared_ptr<PrinterProvider> provider)
    : PrintSink(provider ? std::move(provider) : singlePrinter(QStringLiteral("PDF"), QStringLiteral("FILE:"))),
      m_path(path)
{
}

PdfPrintSink::~PdfPrintSink()
{
    if (printing())
        abort();
}

QString PdfPrintSink::nextPath() const
{
    // The first job uses the path as given. For "report.pdf", job count 1 gives "report-2.pdf" in
    // the same directory, and a name with no suffix gets "-2" with nothing after it.
    if (m_jobCount == 0)
        return m_path;
    const QFileInfo fi(m_path);
    QString name = fi.completeBaseName() + QStringLiteral("-%1").arg(m_jobCount + 1);
    if (!fi.suffix().isEmpty())
        name += QLatin1Char('.') + fi.suffix();
    return fi.dir().filePath(name);
}

QSize PdfPrintSink::paperSizePixels() const
{
    // The PDF page has no margins, so the printable area is the whole paper at m_dpi.
    return fullPageLayout(paperSize(), orientation()).fullRectPixels(m_dpi).size();
}

QRect PdfPrintSink::printableRectPixels() const
{
    return QRect(QPoint(0, 0), paperSizePixels());
}

QPainter *PdfPrintSink::currentPainter()
{
    return m_copies.painter(m_out);
}

bool PdfPrintSink::doBegin(const QString &title)
{
    const QString path = nextPath();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // aborted job leaves no file.
    m_file = std::make_unique<QSaveFile>(path);
    if (!m_file->open(QIODevice::WriteOnly)) {
        // The error text is taken before the file object is destroyed.
        const QString why = m_file->errorString();
        m_file.reset();
        return fail(PrintError::CannotStartJob, QStringLiteral("%1 파일을 쓸 수 없습니다. (%2)").arg(path, why));
    }
    m_writer = std::make_unique<QPdfWriter>(m_file.get());
    m_writer->setResolution(m_dpi);
    m_writer->setPageLayout(fullPageLayout(paperSize(), orientation()));
    m_writer->setTitle(title);
    m_writer->setCreator(applicationKey());
    if (!m_out.begin(m_writer.get())) {
        closeJob();
        return fail(PrintError::CannotStartJob, QStringLiteral("%1 PDF 파일을 만들 수 없습니다.").arg(path));
    }
    // Pictures span the full paper, matching the PDF painter, which has no margins.
    m_copies.begin(copies(), [this] { return std::make_unique<DevicePicture>(m_dpi, m_dpi, paperSizePixels()); });
    return true;
}

bool PdfPrintSink::doNewPage()
{
    if (!m_copies.newPage(*m_writer, m_out))
        return fail(PrintError::WriteFailed, QStringLiteral("PDF 파일에 페이지를 더할 수 없습니다."));
    return true;
}

bool PdfPrintSink::doEnd()
{
    bool ok = m_copies.end(*m_writer, m_out);
    // The painter must end before the writer is destroyed, so that the PDF is complete before the
    // file is committed.
    ok = m_out.end() && ok;
    m_writer.reset();
    const QString path = m_file->fileName();
    ok = ok && m_file->commit();
    m_file.reset();
    if (!ok)
        return fail(PrintError::WriteFailed, QStringLiteral("%1 파일을 쓸 수 없습니다.").arg(path));
    // Only a committed job advances the count, so after a failure the next job reuses the same
    // path.
    ++m_jobCount;
    m_files << path;
    return true;
}

void PdfPrintSink::closeJob()
{
    m_copies.abort();
    if (m_out.isActive())
        m_out.end();
    m_writer.reset();
    if (m_file)
        m_file->cancelWriting();
    m_file.reset();
}

void PdfPrintSink::doAbort()
{
    closeJob();
}

// -------------------------------------------------------- RecordingPrintSink

RecordingPrintSink::RecordingPrintSink(std::shared_ptr<PrinterProvider> provider)
    : PrintSink(provider ? std::move(provider) : singlePrinter(QStringLiteral("Recorder"), QStringLiteral("NUL:")))
{
}

RecordingPrintSink::~RecordingPrintSink()
{
    if (m_painter.isActive())
        m_painter.end();
}

void RecordingPrintSink::setResolution(int dpiX, int dpiY)
{
    // Zero or negative resolutions fall back to 300.
    m_dpiX = dpiX > 0 ? dpiX : 300;
    m_dpiY = dpiY > 0 ? dpiY : 300;
}

void RecordingPrintSink::setMargins(int left, int top, int right, int bottom)
{
    // Negative margins are clamped to 0.
    m_margins = QMargins(qMax(0, left), qMax(0, top), qMax(0, right), qMax(0, bottom));
}

QSize RecordingPrintSink::paperSizePixels() const
{
    const QSizeF mm = fullPageLayout(paperSize(), orientation()).fullRect(QPageLayout::Millimeter).size();
    // Rounds to the nearest pixel: A4 at 300 dpi gives 210/25.4*300 = 2480.3, so 2480, and 297 mm
    // gives 3507.9, so 3508.
    return QSize(int(mm.width() / 25.4 * m_dpiX + 0.5), int(mm.height() / 25.4 * m_dpiY + 0.5));
}

QRect RecordingPrintSink::printableRectPixels() const
{
    return QRect(QPoint(0, 0), paperSizePixels()).marginsRemoved(m_margins);
}

int RecordingPrintSink::pageCount() const
{
    int n = 0;
    for (const Job &j : m_jobs)
        if (j.ended)
            n += j.pages.size();
    return n;
}

void RecordingPrintSink::startPage()
{
    m_page = std::make_unique<DevicePicture>(m_dpiX, m_dpiY, printableRectPixels().size());
    m_painter.begin(m_page.get());
}

void RecordingPrintSink::finishPage()
{
    if (!m_page)
        return;
    if (m_painter.isActive())
        m_painter.end();
    // The finished picture is copied into the last job, which is always the one doBegin appended.
    m_jobs.last().pages.append(*m_page);
    m_page.reset();
}

bool RecordingPrintSink::doBegin(const QString &title)
{
    if (m_refuse)
        return fail(PrintError::CannotStartJob, QStringLiteral("프린터가 인쇄 작업을 받지 않고 있습니다."));
    Job job;
    job.title = title;
    job.printerName = printerName();
    job.copies = copies();
    job.orientation = orientation();
    // The settings are captured now, so later changes to the sink do not alter what this job
    // recorded.
    job.paper = paperSize();
    job.paperPixels = paperSizePixels();
    job.printable = printableRectPixels();
    job.dpiX = m_dpiX;
    job.dpiY = m_dpiY;
    m_jobs.append(job);
    startPage();
    return true;
}

bool RecordingPrintSink::doNewPage()
{
    finishPage();
    startPage();
    return true;
}

bool RecordingPrintSink::doEnd()
{
    finishPage();
    m_jobs.last().ended = true;
    return true;
}

void RecordingPrintSink::doAbort()
{
    finishPage();
    // The partly drawn page is kept, and the job stays not ended.
    m_jobs.last().aborted = true;
}

QImage RecordingPrintSink::renderPage(int job, int page, double dpi) const
{
    if (job < 0 || job >= m_jobs.size() || dpi <= 0)
        return QImage();
    return renderPageArea(job, page, dpi, QRect(QPoint(0, 0), paperPixelsAt(m_jobs[job], dpi)));
}

QSize RecordingPrintSink::paperPixelsAt(const Job &j, double dpi)
{
    // Scales device pixels to the target resolution, with at least 1 pixel per side: 2480 px
    // recorded at 300 dpi gives 1240 at 150.
    return QSize(qMax(1, int(j.paperPixels.width() * dpi / j.dpiX + 0.5)),
                 qMax(1, int(j.paperPixels.height() * dpi / j.dpiY + 0.5)));
}

QImage RecordingPrintSink::renderPageArea(int job, int page, double dpi, const QRect &area) const
{
    if (job < 0 || job >= m_jobs.size() || page < 0 || page >= m_jobs[job].pages.size() || dpi <= 0 ||
        area.isEmpty())
        return QImage();
    const Job &j = m_jobs[job];
    // Drawn with a few pixels more on each side within the paper, so that
    // smoothed edges cut by the image's border are cut where the whole
    // page's image cuts them; whole pixels only: the same pixel grid.
    const QRect drawn = area.adjusted(-2, -2, 2, 2) & QRect(QPoint(0, 0), paperPixelsAt(j, dpi));
    if (drawn.isEmpty())
        return QImage();
    QImage img(drawn.size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.translate(-drawn.topLeft());
    // The printable offset is translated after scaling because it is in recorded device pixels,
    // like the picture itself.
    p.scale(dpi / j.dpiX, dpi / j.dpiY);
    p.translate(j.printable.topLeft());
    playPicture(p, j.pages[page]);
    p.end();
    if (drawn == area)
        return img;
    QImage part(area.size(), QImage::Format_RGB32);
    part.fill(Qt::white);
    QPainter copy(&part);
    // The drawn image sits at drawn minus area in the result: (-2, -2) in the example above.
    // Anything beyond the paper stays white.
    copy.drawImage(drawn.topLeft() - area.topLeft(), img);
    copy.end();
    return part;
}

QRect RecordingPrintSink::pixelsOf(const QRectF &mm, double dpi)
{
    const double px = 25.4 / dpi;
    // px is millimetres per pixel. Each coordinate, and each size separately, is truncated toward
    // zero: 25.4 mm at 300 dpi gives 300.
    return QRect(int(mm.left() / px), int(mm.top() / px), int(mm.width() / px), int(mm.height() / px));
}

} // namespace plat
