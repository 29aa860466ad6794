#pragma once
// Installed printers: their names, the default one, and driver, port and status
// of one printer. The list comes from a provider that can be swapped: the real
// one asks CUPS, tests install a fixed list.
#include <QString>
#include <QStringList>
#include <QList>
#include <cstdint>
#include <memory>

namespace plat {

// Status flags of a printer, as the Windows spooler numbers them.
namespace PrinterStatus {
constexpr uint32_t Paused = 1;
constexpr uint32_t Error = 2;
constexpr uint32_t PendingDeletion = 4;
constexpr uint32_t PaperJam = 8;
constexpr uint32_t PaperOut = 16;
constexpr uint32_t ManualFeed = 32;
constexpr uint32_t PaperProblem = 64;
constexpr uint32_t Offline = 128;
constexpr uint32_t IoActive = 256;
constexpr uint32_t Busy = 512;
constexpr uint32_t Printing = 1024;
constexpr uint32_t OutputBinFull = 2048;
constexpr uint32_t NotAvailable = 4096;
constexpr uint32_t Waiting = 8192;
constexpr uint32_t Processing = 16384;
constexpr uint32_t Initializing = 32768;
constexpr uint32_t WarmingUp = 65536;
constexpr uint32_t TonerLow = 131072;
constexpr uint32_t NoToner = 262144;
constexpr uint32_t PagePunt = 524288;
constexpr uint32_t UserIntervention = 1048576;
constexpr uint32_t OutOfMemory = 2097152;
constexpr uint32_t DoorOpen = 4194304;
constexpr uint32_t ServerUnknown = 8388608;
constexpr uint32_t PowerSave = 16777216;
} // namespace PrinterStatus

// CUPS "printer-state" (3 idle, 4 processing, 5 stopped) and the keywords of
// "printer-state-reasons" (with or without their -report/-warning/-error
// suffix) as one status code; several conditions give several bits.
uint32_t statusFromCups(int printerState, const QStringList &stateReasons);
// The same for a queue that may refuse new jobs ("printer-is-accepting-jobs"
// false): that queue is also NotAvailable.
uint32_t statusFromCups(int printerState, const QStringList &stateReasons, bool acceptingJobs);

// What the system tells about one printer.
struct PrinterStatusInfo {
    QString driver;          // make and model
    QString port;            // device URI
    uint32_t statusCode = 0; // PrinterStatus flags
    bool ok = false;         // false: the printer could not be queried
    QString error;           // why, when not ok
};

// One printer as a provider describes it.
struct PrinterDescription {
    QString name;
    QString driver;
    QString port;
    int cupsState = 3;        // printer-state
    QStringList stateReasons; // printer-state-reasons
    bool acceptingJobs = true; // printer-is-accepting-jobs
};

class PrinterProvider {
public:
    virtual ~PrinterProvider() = default;
    // Names of the installed printers, in the system's order.
    virtual QStringList printerNames() const = 0;
    // Name of the default printer; empty when there is none.
    virtual QString defaultPrinter() const = 0;
    // Driver, port and status of the named printer; ok false with an error
    // text when there is no such printer or the system cannot be asked.
    virtual PrinterStatusInfo printerInfo(const QString &name) const = 0;
    // Why the print system could not be asked at all (in Korean); empty when
    // it answered, even with no printers.
    virtual QString unavailableReason() const { return QString(); }
};

// Asks CUPS (cupsGetDests) on every call. Without a CUPS server the list is empty.
class CupsPrinterProvider : public PrinterProvider {
public:
    QStringList printerNames() const override;
    QString defaultPrinter() const override;
    PrinterStatusInfo printerInfo(const QString &name) const override;
    QString unavailableReason() const override;
};

// A fixed list, for tests and for machines without printers.
class FixedPrinterProvider : public PrinterProvider {
public:
    FixedPrinterProvider() = default;
    FixedPrinterProvider(QList<PrinterDescription> printers, QString defaultName);
    QStringList printerNames() const override;
    QString defaultPrinter() const override;
    PrinterStatusInfo printerInfo(const QString &name) const override;

private:
    QList<PrinterDescription> m_printers;
    QString m_default;
};

// Another provider's printers followed by one entry that prints to PDF
// files (driver "PDF", port "FILE:"), so that a machine without printers can
// still print. The entry is never the default printer.
class WithPdfFilePrinter : public PrinterProvider {
public:
    explicit WithPdfFilePrinter(std::shared_ptr<PrinterProvider> inner);
    QStringList printerNames() const override;
    QString defaultPrinter() const override;
    PrinterStatusInfo printerInfo(const QString &name) const override;
    QString unavailableReason() const override;

private:
    std::shared_ptr<PrinterProvider> m_inner;
};

// Name of the PDF file entry.
QString pdfFilePrinterName();
bool isPdfFilePrinter(const QString &name);

// Status conditions that keep a job from printing now: the queue is paused or
// stopped, refuses jobs, is offline or in error.
bool printerHeld(uint32_t statusCode);
// A Korean sentence for a failed CUPS request (cupsLastError()).
QString cupsErrorText(int ippStatus);

// The provider the program uses (CUPS unless one was installed).
std::shared_ptr<PrinterProvider> printerProvider();
// Installs a provider; nullptr goes back to CUPS.
void setPrinterProvider(std::shared_ptr<PrinterProvider> provider);

} // namespace plat
