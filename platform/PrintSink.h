#pragma once
// Where printed pages go: a printer, PDF files, or a recorder for tests.
//
// A sink stands for the printer object and the spooler: the printer list with
// its default, the chosen printer, orientation, copies and paper, the device's
// resolution and unprintable margins, and the job calls BeginDoc, NewPage,
// EndDoc and Abort. While a job runs, painter() draws on the current page in
// device pixels with (0, 0) at the top-left corner of the printable area, as on
// a printer device context; physicalOffset() is that corner's distance from the
// paper's edge. Errors come back as values (lastError), never as exceptions.
#include "platform/PrinterList.h"

#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPicture>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QPagedPaintDevice;
class QPrinter;
class QPdfWriter;
class QSaveFile;

namespace plat {

enum class PrintOrientation { Portrait, Landscape };

// What a printer offers for paper: its media (at the sizes its driver has
// for them), whether it takes a size of its own between two sizes, and its
// own paper (the one chosen in its settings dialog, else its default).
struct PrinterPapers {
    QList<QPageSize> media;
    bool customSizes = false;
    QSizeF customMin; // points, upright
    QSizeF customMax;
    QPageSize own;
};

// The paper a job asking for `wanted` goes out on: the printer's medium of
// that size (within a millimetre), else that size on whole points where the
// printer takes sizes of its own, else the printer's own paper (its medium
// of that size where it has one). An invalid `wanted` asks for the printer's
// own paper. The page of the job is then the paper the driver has, so that
// nothing fits it onto the paper (centred, scaled): the sheet lies from the
// paper's corner.
QPageSize PaperOnPrinter(const QPageSize &wanted, const PrinterPapers &printer);
// That paper, and whether it is a size of the printer's own.
struct PaperChoice {
    QPageSize paper;
    bool ownSize = false;
};
PaperChoice ChoosePaper(const QPageSize &wanted, const PrinterPapers &printer);
// The page size a job on that paper names to a CUPS driver: a size of the
// printer's own as its whole points, upright ("Custom.454x652"), since Qt
// names a size whose points are those of a standard paper by that paper,
// which a queue without it takes at the standard's size (cut down to whole
// points); empty for a medium of the printer, named by its own name.
QString CupsPageSizeOption(const PaperChoice &choice);
// What the named printer of the print system offers (no media, no own
// paper for a printer it does not know).
PrinterPapers PrinterPapersOf(const QString &printerName);
// A printer object for the named printer, on its default paper (a new
// QPrinter starts on A4 whatever the queue's paper is).
std::shared_ptr<QPrinter> NewPrinterObject(const QString &printerName);

// Keeps memory the heap gets back between pages for the next page (the page
// streams and compressors of the PDF and printer engines), instead of
// returning it to the system and asking for it again every page. Once per
// process; print jobs call it when they start.
void KeepPageBuffers();

enum class PrintError {
    None,
    NoPrinter,       // no printer installed or chosen
    NoSuchPrinter,   // a name that is not in the printer list
    CannotStartJob,  // the device refused the job
    NotPrinting,     // NewPage/EndDoc without BeginDoc
    AlreadyPrinting, // BeginDoc while a job runs
    WriteFailed,     // the output could not be written
};

class PrintSink {
public:
    explicit PrintSink(std::shared_ptr<PrinterProvider> provider = nullptr);
    virtual ~PrintSink();

    PrintSink(const PrintSink &) = delete;
    PrintSink &operator=(const PrintSink &) = delete;

    // Printer list of the provider (the installed one when none was given).
    QStringList printerNames() const;
    QString defaultPrinterName() const;
    PrinterStatusInfo printerInfo(const QString &name) const;
    const std::shared_ptr<PrinterProvider> &provider() const { return m_provider; }

    // Chooses a printer of the list (letter case ignored); false with
    // NoSuchPrinter otherwise, keeping the previous choice. At construction
    // the default printer is chosen, else the first of the list.
    bool setPrinterName(const QString &name);
    QString printerName() const { return m_printerName; }

    // Settings for the next job (a running job keeps its own).
    void setOrientation(PrintOrientation o) { m_orientation = o; }
    PrintOrientation orientation() const { return m_orientation; }
    void setCopies(int n) { m_copies = n < 1 ? 1 : n; }
    int copies() const { return m_copies; }
    void setPaperSize(const QPageSize &size);
    // The paper of a sheet as it is drawn, widthMM x heightMM: that size
    // upright (a standard one where it is within a point or so of it) and
    // the orientation that lays it as drawn. A sheet without a size leaves
    // the paper as it is.
    void setSheetPaper(const QSizeF &sheetMM, PrintOrientation orientation);
    // The paper jobs go out on: the chosen one; for a printer, the one it
    // takes for that choice (see PaperOnPrinter), without a choice its own.
    virtual QPageSize paperSize() const { return m_paper; }
    // That paper in mm as it lies in the orientation (width x height).
    QSizeF paperMillimeters() const;

    // Device geometry for the current printer, paper and orientation.
    virtual int dpiX() const = 0;
    virtual int dpiY() const = 0;
    // Whole paper in device pixels.
    virtual QSize paperSizePixels() const = 0;
    // Printable area in device pixels, relative to the paper's corner.
    virtual QRect printableRectPixels() const = 0;
    // Unprintable margin at the left and top, in device pixels.
    QPoint physicalOffset() const { return printableRectPixels().topLeft(); }

    bool beginDoc(const QString &title);
    bool newPage();
    bool endDoc();
    void abort();

    // The painter of the current page while printing, else nullptr.
    QPainter *painter() { return m_printing ? currentPainter() : nullptr; }
    bool printing() const { return m_printing; }
    bool aborted() const { return m_aborted; }
    // Pages begun in the running (or last) job, counting from 1.
    int pageNumber() const { return m_pageNumber; }

    PrintError lastError() const { return m_error; }
    QString errorText() const { return m_errorText; }

protected:
    virtual bool doBegin(const QString &title) = 0;
    virtual bool doNewPage() = 0;
    virtual bool doEnd() = 0;
    virtual void doAbort() = 0;
    virtual QPainter *currentPainter() = 0;

    bool fail(PrintError error, const QString &text);
    bool paperChosen() const { return m_paperChosen; }
    QPageSize chosenPaper() const { return m_paper; }

private:
    std::shared_ptr<PrinterProvider> m_provider;
    QString m_printerName;
    PrintOrientation m_orientation = PrintOrientation::Portrait;
    int m_copies = 1;
    QPageSize m_paper{QPageSize::A4};
    bool m_paperChosen = false;
    bool m_printing = false;
    bool m_aborted = false;
    int m_pageNumber = 0;
    PrintError m_error = PrintError::None;
    QString m_errorText;
};

// Repeats every page of a job for its copies: with more than one copy a page
// is drawn into a picture that is played onto the device once per copy;
// with one copy pages are drawn onto the device itself. Printer and PDF
// sinks share it.
class PageCopies {
public:
    PageCopies();
    ~PageCopies();
    // Starts a job of `copies` copies; newPicture makes the picture of each
    // page when there is more than one.
    void begin(int copies, std::function<std::unique_ptr<QPicture>()> newPicture);
    // The painter a page is drawn with: the page picture's or `device`'s.
    QPainter *painter(QPainter &device) { return m_copies > 1 ? &m_pagePainter : &device; }
    // Ends the page and starts the next one on `out`, the painter of
    // `device`; false when the device would not start a page.
    bool newPage(QPagedPaintDevice &device, QPainter &out);
    // Ends the last page; false when the device would not start a page.
    bool end(QPagedPaintDevice &device, QPainter &out);
    // Drops the page being drawn.
    void abort();

private:
    bool flush(QPagedPaintDevice &device, QPainter &out);
    void startPicture();

    int m_copies = 1;
    int m_pagesOut = 0;
    std::function<std::unique_ptr<QPicture>()> m_newPicture;
    std::unique_ptr<QPicture> m_page;
    QPainter m_pagePainter;
};

// A printer through QPrinter (CUPS). The page's margins are the printer's
// smallest ones, so the printable area and the offsets are the hardware's.
// Copies are printed as the PDF sink does (each page repeated before the
// next), whatever the printer would do with a copy count. A queue that is
// not there, refuses jobs, or a job CUPS does not take fails the job with a
// Korean reason in errorText().
class PrinterPrintSink : public PrintSink {
public:
    explicit PrinterPrintSink(std::shared_ptr<PrinterProvider> provider = nullptr);
    ~PrinterPrintSink() override;

    // Prints through this printer object, keeping what the printer's own
    // settings dialog set on it (options, quality, and its paper as the
    // printer's own); the copies are the sink's alone, whatever count the
    // object holds. The object gets its paper back when the sink goes.
    // nullptr is ignored.
    void adoptPrinter(std::shared_ptr<QPrinter> printer);
    // The printer object jobs go through.
    const std::shared_ptr<QPrinter> &qprinter() const { return m_printer; }

    QPageSize paperSize() const override;
    int dpiX() const override;
    int dpiY() const override;
    QSize paperSizePixels() const override;
    QRect printableRectPixels() const override;

protected:
    bool doBegin(const QString &title) override;
    bool doNewPage() override;
    bool doEnd() override;
    void doAbort() override;
    QPainter *currentPainter() override { return m_copies.painter(m_painter); }

private:
    // Brings the QPrinter in line with the chosen printer and settings;
    // false when the printer is not known to the print system.
    bool configure() const;
    // The paper the printer takes for the chosen one, asked once for each
    // printer and choice.
    PaperChoice paperOnThisPrinter() const;
    void giveBackAdoptedPaper();

    std::shared_ptr<QPrinter> m_printer;
    // The adopted object's paper as its settings dialog left it.
    std::optional<QPageLayout> m_adoptedLayout;
    struct PaperAnswer {
        QString printer;
        QPageSize wanted;
        PaperChoice choice;
    };
    mutable std::optional<PaperAnswer> m_paperAnswer;
    PageCopies m_copies;
    QPainter m_painter;
};

// "Print to file": every job becomes one PDF with its pages in order (each
// page repeated for the copies). The first job writes the given path, later
// jobs of the same sink "<name>-2.pdf", "<name>-3.pdf", ..., so no job
// overwrites another. A file appears only when its job ends; an aborted job
// leaves none.
class PdfPrintSink : public PrintSink {
public:
    // The printer list defaults to one entry "PDF".
    explicit PdfPrintSink(const QString &path, std::shared_ptr<PrinterProvider> provider = nullptr);
    ~PdfPrintSink() override;

    void setResolution(int dpi) { m_dpi = dpi > 0 ? dpi : 600; }
    // Files written by finished jobs, in order.
    QStringList outputFiles() const { return m_files; }
    // Path the next job will write.
    QString nextPath() const;

    int dpiX() const override { return m_dpi; }
    int dpiY() const override { return m_dpi; }
    QSize paperSizePixels() const override;
    QRect printableRectPixels() const override;

protected:
    bool doBegin(const QString &title) override;
    bool doNewPage() override;
    bool doEnd() override;
    void doAbort() override;
    QPainter *currentPainter() override;

private:
    void closeJob();

    QString m_path;
    int m_dpi = 600;
    int m_jobCount = 0;
    QStringList m_files;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_out;
    PageCopies m_copies;
};

// Keeps every job for tests: its settings and each page's drawing.
class RecordingPrintSink : public PrintSink {
public:
    struct Job {
        QString title;
        QString printerName;
        int copies = 1;
        PrintOrientation orientation = PrintOrientation::Portrait;
        QPageSize paper;
        QSize paperPixels;
        QRect printable;
        int dpiX = 0;
        int dpiY = 0;
        QList<QPicture> pages;
        bool ended = false;   // EndDoc reached
        bool aborted = false; // Abort called
    };

    // The printer list defaults to one entry "Recorder".
    explicit RecordingPrintSink(std::shared_ptr<PrinterProvider> provider = nullptr);
    ~RecordingPrintSink() override;

    void setResolution(int dpiX, int dpiY);
    // Unprintable margins in device pixels.
    void setMargins(int left, int top, int right, int bottom);
    // Makes BeginDoc fail with CannotStartJob (a device that refuses jobs).
    void setRefuseJobs(bool refuse) { m_refuse = refuse; }

    const QList<Job> &jobs() const { return m_jobs; }
    // Total pages of all ended jobs.
    int pageCount() const;
    void clear() { m_jobs.clear(); }
    // The whole paper of a recorded page drawn on white at the given
    // resolution; a null image for a page that does not exist.
    QImage renderPage(int job, int page, double dpi) const;
    // Only the part `area` of that image (its pixels, from the paper's
    // corner), drawn the same: pixel (x, y) of the result is pixel
    // area.topLeft() + (x, y) of renderPage's image (white off the paper).
    QImage renderPageArea(int job, int page, double dpi, const QRect &area) const;
    // The pixels at dpi that cover `mm` (millimetres from the paper's corner).
    static QRect pixelsOf(const QRectF &mm, double dpi);

    int dpiX() const override { return m_dpiX; }
    int dpiY() const override { return m_dpiY; }
    QSize paperSizePixels() const override;
    QRect printableRectPixels() const override;

protected:
    bool doBegin(const QString &title) override;
    bool doNewPage() override;
    bool doEnd() override;
    void doAbort() override;
    QPainter *currentPainter() override { return &m_painter; }

private:
    void startPage();
    void finishPage();
    // The whole paper of a job's page in pixels at dpi.
    static QSize paperPixelsAt(const Job &j, double dpi);

    int m_dpiX = 300;
    int m_dpiY = 300;
    QMargins m_margins;
    bool m_refuse = false;
    QList<Job> m_jobs;
    std::unique_ptr<QPicture> m_page;
    QPainter m_painter;
};

} // namespace plat
