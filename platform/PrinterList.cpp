/*
 * Lists printers and reports each one's driver, port and status through providers that share one
 * interface and can be swapped. CupsPrinterProvider fetches the CUPS destination list again in
 * each call through withDests. It turns the printer-state, state-reason and accepting-jobs options
 * into PrinterStatus bits with statusFromCups. FixedPrinterProvider answers from a list given at
 * construction, and WithPdfFilePrinter wraps another provider to add one PDF file entry.
 * printerProvider and setPrinterProvider share one installed provider under a mutex, and a CUPS
 * provider is created when none is installed.
 */
#include "platform/PrinterList.h"

#include <cups/cups.h>

#include <mutex>

namespace plat {

namespace {

// Keyword of a state reason without its severity suffix.
QString reasonKeyword(QString reason)
{
    // Trimming and lowering first lets " Media-Jam-Error" match. At most one suffix is removed,
    // e.g. "toner-low-warning" gives "toner-low".
    reason = reason.trimmed().toLower();
    for (const char *suffix : {"-report", "-warning", "-error"}) {
        const QLatin1String s(suffix);
        if (reason.endsWith(s))
            return reason.left(reason.size() - s.size());
    }
    return reason;
}

// Maps a bare reason keyword to its PrinterStatus flag by linear search. Unlisted keywords give 0
// and add no bit, and several keywords share a flag, e.g. media-empty and media-needed both give
// PaperOut.
uint32_t reasonFlag(const QString &keyword)
{
    struct Entry {
        const char *keyword;
        uint32_t flag;
    };
    static const Entry table[] = {
        {"paused", PrinterStatus::Paused},
        {"media-empty", PrinterStatus::PaperOut},
        {"media-needed", PrinterStatus::PaperOut},
        {"media-jam", PrinterStatus::PaperJam},
        {"offline", PrinterStatus::Offline},
        {"toner-low", PrinterStatus::TonerLow},
        {"toner-empty", PrinterStatus::NoToner},
        {"door-open", PrinterStatus::DoorOpen},
        {"cover-open", PrinterStatus::DoorOpen},
        {"output-area-full", PrinterStatus::OutputBinFull},
    };
    for (const Entry &e : table)
        if (keyword == QLatin1String(e.keyword))
            return e.flag;
    return 0;
}

// Reads one of the attributes stored as options on a destination; a missing one gives an empty
// string, which later splits to nothing and fails toInt.
QString option(const cups_dest_t &dest, const char *name)
{
    const char *v = cupsGetOption(name, dest.num_options, dest.options);
    return v ? QString::fromUtf8(v) : QString();
}

// Instances are named "queue/instance", so two instances of one queue stay distinct both in the
// list and in printerInfo lookups.
QString destName(const cups_dest_t &dest)
{
    QString n = QString::fromUtf8(dest.name);
    if (dest.instance)
        n += QLatin1Char('/') + QString::fromUtf8(dest.instance);
    return n;
}

// Runs f over the CUPS destinations; they are freed afterwards.
template <typename F>
void withDests(F f)
{
    cups_dest_t *dests = nullptr;
    const int n = cupsGetDests(&dests);
    // A negative count from cupsGetDests reaches f as 0, so the callbacks never loop over it.
    f(dests, n < 0 ? 0 : n);
    cupsFreeDests(n, dests);
}

// Guards installedProvider, which stays empty until printerProvider first runs or
// setPrinterProvider installs a provider.
std::mutex providerMutex;
std::shared_ptr<PrinterProvider> installedProvider;

} // namespace

// Starts from the two-argument form and adds NotAvailable when the queue refuses jobs, e.g. state
// 3 with no reasons and not accepting gives 4096.
uint32_t statusFromCups(int printerState, const QStringList &stateReasons, bool acceptingJobs)
{
    uint32_t code = statusFromCups(printerState, stateReasons);
    if (!acceptingJobs)
        code |= PrinterStatus::NotAvailable;
    return code;
}

// Any one of these five bits holds the job, while jam, paper or toner bits alone do not, e.g.
// PaperOut|TonerLow gives false.
bool printerHeld(uint32_t statusCode)
{
    return statusCode
           & (PrinterStatus::Paused | PrinterStatus::NotAvailable | PrinterStatus::Offline | PrinterStatus::Error
              | PrinterStatus::PendingDeletion);
}

QString cupsErrorText(int ippStatus)
{
    switch (ipp_status_t(ippStatus)) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return QStringLiteral("프린터가 인쇄 작업을 받지 않고 있습니다.");
    case IPP_STATUS_ERROR_NOT_FOUND:
        return QStringLiteral("프린터를 찾을 수 없습니다.");
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_TIMEOUT:
        return QStringLiteral("인쇄 서버(CUPS)에 연결할 수 없습니다.");
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
        return QStringLiteral("이 프린터로 인쇄할 권한이 없습니다.");
    case IPP_STATUS_ERROR_NOT_POSSIBLE:
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
        return QStringLiteral("프린터가 이 작업을 처리할 수 없습니다.");
    default:
        // An unlisted status shows its number as at least four hex digits, e.g. 1286 becomes
        // "0506".
        return QStringLiteral("인쇄 서버가 작업을 거부했습니다. (오류 %1)").arg(ippStatus, 4, 16, QLatin1Char('0'));
    }
}

uint32_t statusFromCups(int printerState, const QStringList &stateReasons)
{
    uint32_t code = 0;
    // Only processing (4) and stopped (5) set a bit; idle and unknown states add nothing, so any
    // other flags come from the reasons.
    switch (printerState) {
    case 4: code |= PrinterStatus::Printing; break;
    case 5: code |= PrinterStatus::Paused; break;
    default: break;
    }
    // Each reason adds its own bit, so "paused,media-jam-error" yields Paused|PaperJam.
    for (const QString &r : stateReasons)
        code |= reasonFlag(reasonKeyword(r));
    return code;
}

QStringList CupsPrinterProvider::printerNames() const
{
    QStringList names;
    withDests([&](cups_dest_t *dests, int n) {
        for (int i = 0; i < n; ++i)
            names << destName(dests[i]);
    });
    return names;
}

QString CupsPrinterProvider::defaultPrinter() const
{
    QString name;
    withDests([&](cups_dest_t *dests, int n) {
        for (int i = 0; i < n; ++i)
            if (dests[i].is_default) {
                name = destName(dests[i]);
                break;
            }
    });
    return name;
}

PrinterStatusInfo CupsPrinterProvider::printerInfo(const QString &name) const
{
    PrinterStatusInfo info;
    withDests([&](cups_dest_t *dests, int n) {
        const cups_dest_t *found = nullptr;
        // The exact-name pass covers every destination before the case-insensitive pass starts, so
        // "Lab" is preferred over "lab" when both exist.
        for (int i = 0; i < n && !found; ++i)
            if (destName(dests[i]) == name)
                found = &dests[i];
        for (int i = 0; i < n && !found; ++i)
            if (destName(dests[i]).compare(name, Qt::CaseInsensitive) == 0)
                found = &dests[i];
        if (!found) {
            info.error = QStringLiteral("no such printer: %1").arg(name);
            return;
        }
        info.driver = option(*found, "printer-make-and-model");
        info.port = option(*found, "device-uri");
        const QStringList reasons =
            option(*found, "printer-state-reasons").split(QLatin1Char(','), Qt::SkipEmptyParts);
        bool stateOk = false;
        const int state = option(*found, "printer-state").toInt(&stateOk);
        const QString accepting = option(*found, "printer-is-accepting-jobs").toLower();
        // An absent or unparsable printer-state counts as idle (3). Only an explicit "false" marks
        // the queue as refusing jobs, so a missing attribute leaves it accepting.
        info.statusCode = statusFromCups(stateOk ? state : 3, reasons, accepting != QLatin1String("false"));
        info.ok = true;
    });
    return info;
}

QString CupsPrinterProvider::unavailableReason() const
{
    cups_dest_t *dests = nullptr;
    const int n = cupsGetDests(&dests);
    const ipp_status_t status = cupsLastError();
    cupsFreeDests(n, dests);
    // The reason is empty when some destination came back, when the last status is a success code,
    // or on NOT_FOUND, which is treated as a server with no printers; only other failures produce
    // a sentence.
    if (n > 0 || status <= IPP_STATUS_OK_EVENTS_COMPLETE || status == IPP_STATUS_ERROR_NOT_FOUND)
        return QString();
    return cupsErrorText(status);
}

FixedPrinterProvider::FixedPrinterProvider(QList<PrinterDescription> printers, QString defaultName)
    : m_printers(std::move(printers)), m_default(std::move(defaultName))
{
}

QStringList FixedPrinterProvider::printerNames() const
{
    QStringList names;
    for (const PrinterDescription &p : m_printers)
        names << p.name;
    return names;
}

QString FixedPrinterProvider::defaultPrinter() const
{
    return m_default;
}

PrinterStatusInfo FixedPrinterProvider::printerInfo(const QString &name) const
{
    PrinterStatusInfo info;
    for (const PrinterDescription &p : m_printers) {
        // The name is matched without regard to case, and when names repeat the first description
        // wins.
        if (p.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        info.driver = p.driver;
        info.port = p.port;
        info.statusCode = statusFromCups(p.cupsState, p.stateReasons, p.acceptingJobs);
        info.ok = true;
        return info;
    }
    info.error = QStringLiteral("no such printer: %1").arg(name);
    return info;
}

QString pdfFilePrinterName()
{
    return QStringLiteral("PDF 파일로 인쇄");
}

bool isPdfFilePrinter(const QString &name)
{
    // Leading and trailing spaces and letter case are ignored when recognising the PDF entry.
    return name.trimmed().compare(pdfFilePrinterName(), Qt::CaseInsensitive) == 0;
}

WithPdfFilePrinter::WithPdfFilePrinter(std::shared_ptr<PrinterProvider> inner) : m_inner(std::move(inner)) {}

QStringList WithPdfFilePrinter::printerNames() const
{
    QStringList names = m_inner ? m_inner->printerNames() : QStringList();
    // Drops any inner printer that already has the PDF entry's name, so the entry appears exactly
    // once and always last.
    names.removeIf([](const QString &n) { return isPdfFilePrinter(n); });
    names << pdfFilePrinterName();
    return names;
}

QString WithPdfFilePrinter::defaultPrinter() const
{
    return m_inner ? m_inner->defaultPrinter() : QString();
}

PrinterStatusInfo WithPdfFilePrinter::printerInfo(const QString &name) const
{
    // The PDF entry is answered here, with no status bits, before the inner provider is asked.
    if (isPdfFilePrinter(name)) {
        PrinterStatusInfo info;
        info.driver = QStringLiteral("PDF");
        // Where it prints: a file chosen when printing.
        info.port = QStringLiteral("PDF 파일 (인쇄할 때 저장할 곳을 묻습니다)");
        info.ok = true;
        return info;
    }
    if (m_inner)
        return m_inner->printerInfo(name);
    PrinterStatusInfo none;
    none.error = QStringLiteral("no such printer");
    return none;
}

QString WithPdfFilePrinter::unavailableReason() const
{
    return m_inner ? m_inner->unavailableReason() : QString();
}

std::shared_ptr<PrinterProvider> printerProvider()
{
    std::lock_guard lock(providerMutex);
    // A CUPS provider is created on first use, and again after setPrinterProvider(nullptr). The
    // caller gets a shared copy that keeps working even if another provider is installed later.
    if (!installedProvider)
        installedProvider = std::make_shared<CupsPrinterProvider>();
    return installedProvider;
}

void setPrinterProvider(std::shared_ptr<PrinterProvider> provider)
{
    std::lock_guard lock(providerMutex);
    installedProvider = std::move(provider);
}

} // namespace plat
