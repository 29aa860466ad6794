/*
 * Gives the tests a private cupsd and the tools to drive it. instance() keeps one server per
 * process: it first attaches to a shared server named by the file in VL_CUPS_SERVER, otherwise it
 * starts its own and registers shutdown() to run at exit. start() checks for root and the needed
 * programs, builds a folder under /tmp with cupsd and cups-pdf settings, and runs cupsd in its own
 * mount namespace where that folder is bound over /etc/cups. It then waits for the socket, points
 * libcups and child programs at it, and resets the queues. The queue and job helpers run CUPS
 * admin commands against the socket, or query libcups directly, and read the PDFs that cups-pdf
 * writes into outDir().
 */
#include "common/CupsServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include "platform/PrinterList.h"

#include <cups/cups.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace cupstest {

namespace {

// The cups-pdf PPD and backend that start() requires; kPpd is also the driver of the three
// standard queues.
const char *const kPpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
const char *const kBackend = "/usr/lib/cups/backend/cups-pdf";

// State shared by the static functions: the one server, the reason it could not start, and whether
// instance() has already tried, so a failed start is not repeated for every test.
std::unique_ptr<CupsServer> server;
QString whyNot;
bool tried = false;

// Replaces any earlier content with the text as UTF-8; false only when the file cannot be opened,
// since the result of the write is not checked.
bool writeFile(const QString &path, const QString &text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write(text.toUtf8());
    return true;
}

// The state letter comes two characters after the last ')' because the program name inside the
// parentheses may itself contain ')'. For "1234 (cupsd) S ...", close is 11 and index 13 holds
// 'S', so the process is alive. A zombie, or a missing /proc entry, counts as not alive.
bool processAlive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray s = stat.readAll();
    const int close = s.lastIndexOf(')');
    return close > 0 && close + 2 < s.size() && s.at(close + 2) != 'Z';
}

} // namespace

CupsServer *CupsServer::instance()
{
    if (!tried) {
        // Set before trying, so a failure is kept in whyNot and skipReason() reports it on every
        // later call.
        tried = true;
        std::unique_ptr<CupsServer> s(new CupsServer);
        const QString shared = qEnvironmentVariable("VL_CUPS_SERVER");
        if (!shared.isEmpty() && s->attach(shared)) {
            // Stopped by the fixture, not at this program's exit.
            server = std::move(s);
        } else if (s->start(whyNot)) {
            // Only a server started here is owned, so the exit hook stops it, while an attached
            // shared server keeps running.
            s->m_owned = true;
            server = std::move(s);
            std::atexit(&CupsServer::shutdown);
        }
    }
    return server.get();
}

QString CupsServer::skipReason()
{
    return whyNot;
}

void CupsServer::shutdown()
{
    // An attached server is only forgotten, not stopped; tried stays true, so instance() returns
    // nullptr afterwards.
    if (server && server->m_owned)
        server->stop();
    server.reset();
}

void CupsServer::startShared(const QString &file)
{
    // Removing the old file first means a failed start leaves no file behind, so attach() fails
    // and each test program starts its own server.
    QFile::remove(file);
    CupsServer s;
    QString why;
    if (!s.start(why)) {
        qWarning("no shared CUPS server: %s", qPrintable(why));
        return;
    }
    // Two lines, folder then pid: the format attach() reads back.
    if (!writeFile(file, QStringLiteral("%1\n%2\n").arg(s.m_dir).arg(s.m_pid))) {
        qWarning("cannot write %s", qPrintable(file));
        s.stop();
        return;
    }
    // With both cleared, a later stop() on s would do nothing, so cupsd and its folder outlive
    // this process until stopShared().
    s.m_pid = 0; // keeps running for the tests
    s.m_dir.clear();
}

void CupsServer::stopShared(const QString &file)
{
    CupsServer s;
    if (s.attach(file))
        s.stop();
    // Removed even when the server was already gone, so a later run does not attach to stale data.
    QFile::remove(file);
}

bool CupsServer::attach(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The trailing newline makes a third, empty element; only the first two are used.
    const QStringList lines = QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'));
    if (lines.size() < 2)
        return false;
    m_dir = lines[0];
    m_pid = lines[1].toLongLong();
    // A dead process or a missing socket rejects the file, and the state is cleared so this object
    // has nothing to stop.
    if (m_dir.isEmpty() || m_pid <= 0 || !processAlive(m_pid) || !QFileInfo(socketPath()).exists()) {
        m_dir.clear();
        m_pid = 0;
        return false;
    }
    pointHere();
    return true;
}

void CupsServer::pointHere() const
{
    // The environment variable reaches programs started later; cupsSetServer redirects libcups in
    // this process even if it has already read its settings.
    qputenv("CUPS_SERVER", socketPath().toLocal8Bit());
    cupsSetServer(socketPath().toLocal8Bit().constData());
}

bool CupsServer::start(QString &why)
{
    // Checks run in this order, root, then programs, then cups-pdf files, and each returns before
    // anything has been created.
    if (geteuid() != 0) {
        why = QStringLiteral("cupsd and the cups-pdf backend need root");
        return false;
    }
    const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"),
                                                         {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (cupsd.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {QStringLiteral("/usr/sbin")}).isEmpty()) {
        why = QStringLiteral("cupsd, lpadmin or unshare is not installed (run tools/setup.sh)");
        return false;
    }
    if (!QFile::exists(QString::fromLatin1(kPpd)) || !QFile::exists(QString::fromLatin1(kBackend))
        || !QFileInfo(QStringLiteral("/etc/cups")).isDir()) {
        why = QStringLiteral("printer-driver-cups-pdf is not installed (run tools/setup.sh)");
        return false;
    }

    // Short and reachable by cupsd's "lp" user: below /tmp, not the test root.
    char tmpl[] = "/tmp/vlcups-XXXXXX";
    // mkdtemp rewrites the XXXXXX in tmpl in place, so m_dir takes the real name.
    if (!mkdtemp(tmpl)) {
        why = QStringLiteral("cannot make a folder in /tmp");
        return false;
    }
    m_dir = QString::fromLatin1(tmpl);
    QDir d(m_dir);
    for (const char *sub : {"etc", "etc/ppd", "spool", "cache", "state", "log", "tmp", "out"})
        d.mkpath(QString::fromLatin1(sub));
    const auto perms755 = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                          | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                          | QFileDevice::ExeOther;
    const auto perms777 = perms755 | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // The folder and etc are readable and traversable by others so cupsd's "lp" user can reach
    // them; out is writable by everyone for cups-pdf's files, and tmp is world-writable and sticky
    // like /tmp.
    QFile::setPermissions(m_dir, perms755);
    QFile::setPermissions(m_dir + QStringLiteral("/etc"), perms755);
    QFile::setPermissions(m_dir + QStringLiteral("/out"), perms777);
    ::chmod(QFile::encodeName(m_dir + QStringLiteral("/tmp")).constData(), 01777);

    const QString etc = m_dir + QStringLiteral("/etc");
    // cupsd listens only on the socket, and every request is allowed without authentication, so
    // admin() needs no password.
    writeFile(etc + QStringLiteral("/cupsd.conf"),
              QStringLiteral("Listen %1\nBrowsing Off\nLogLevel debug\nDefaultAuthType None\nWebInterface No\n"
                             "MaxJobTime 60\nPreserveJobHistory Yes\nPreserveJobFiles No\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n"
                             "</Policy>\n")
                  .arg(socketPath()));
    // Every root, spool, cache, state, temp and log path lies under m_dir, so removing that folder
    // removes everything the server wrote.
    writeFile(etc + QStringLiteral("/cups-files.conf"),
              QStringLiteral("ServerRoot %1/etc\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                             "TempDir %1/tmp\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                             "PageLog %1/log/page_log\n")
                  .arg(m_dir));
    // Seen by cups-pdf as /etc/cups/cups-pdf.conf inside the namespace.
    writeFile(etc + QStringLiteral("/cups-pdf.conf"),
              QStringLiteral("Out %1\nAnonDirName %1\nUserUMask 0000\nLabel 1\n").arg(outDir()));
    // Copied from the real /etc/cups because the bind mount hides it from cupsd.
    for (const char *f : {"raw.convs", "raw.types"})
        QFile::copy(QStringLiteral("/etc/cups/") + QString::fromLatin1(f), etc + QLatin1Char('/') + QString::fromLatin1(f));

    // $1 is the etc folder, $2 cupsd and $3 the stdout log. unshare -m gives the shell a new mount
    // namespace, so the bind mount affects only cupsd and its children. exec lets cupsd replace
    // the shell, and -f keeps it in the foreground.
    const QString script = QStringLiteral("mount --bind \"$1\" /etc/cups && exec \"$2\" -f -c \"$1/cupsd.conf\" -s "
                                          "\"$1/cups-files.conf\" >\"$3\" 2>&1");
    if (!QProcess::startDetached(QStringLiteral("unshare"),
                                 {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                                  QStringLiteral("sh"), etc, cupsd, m_dir + QStringLiteral("/log/stdout")},
                                 QString(), &m_pid)) {
        why = QStringLiteral("cannot run unshare");
        stop();
        return false;
    }
    QElapsedTimer t;
    t.start();
    // Waits up to 10 s for the socket in 20 ms steps, stopping early if cupsd dies; its captured
    // output then becomes the reason.
    while (!QFileInfo(socketPath()).exists() && processAlive(m_pid) && t.elapsed() < 10000)
        QThread::msleep(20);
    if (!QFileInfo(socketPath()).exists()) {
        QFile log(m_dir + QStringLiteral("/log/stdout"));
        log.open(QIODevice::ReadOnly);
        why = QStringLiteral("cupsd did not start: ") + QString::fromLocal8Bit(log.readAll()).trimmed();
        stop();
        return false;
    }
    // This process and the programs it runs talk to this server only.
    pointHere();
    // Must follow pointHere(), because resetQueues() queries CUPS_HTTP_DEFAULT.
    if (!resetQueues()) {
        why = QStringLiteral("cannot add the queues: ") + m_lastOutput;
        stop();
        return false;
    }
    return true;
}

void CupsServer::stop()
{
    // SIGTERM first, up to 5 s to exit, then SIGKILL. The folder is removed only after that, and
    // the cleared fields make a second call do nothing.
    if (m_pid > 0) {
        ::kill(pid_t(m_pid), SIGTERM);
        QElapsedTimer t;
        t.start();
        while (processAlive(m_pid) && t.elapsed() < 5000)
            QThread::msleep(20);
        if (processAlive(m_pid))
            ::kill(pid_t(m_pid), SIGKILL);
        m_pid = 0;
    }
    if (!m_dir.isEmpty())
        QDir(m_dir).removeRecursively();
    m_dir.clear();
}

bool CupsServer::admin(const QString &program, const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), socketPath());
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Looks in the sbin and bin folders first, otherwise leaves the lookup to PATH.
    const QString exe = QStandardPaths::findExecutable(program, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
    p.start(exe.isEmpty() ? program : exe, args);
    // Success means a normal exit with code 0 within 20 s; the merged output is kept either way.
    const bool ok = p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    m_lastOutput = QString::fromLocal8Bit(p.readAll()).trimmed();
    return ok;
}

bool CupsServer::resetQueues()
{
    const QString ppd = QString::fromLatin1(kPpd);
    // No jobs left and no queue but the three, whatever an earlier test
    // (maybe in another process on a shared server) left behind.
    cups_dest_t *dests = nullptr;
    // Instances are skipped because they belong to a base destination, and removing that
    // destination removes them too.
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QStringList extra;
    for (int i = 0; i < n; ++i) {
        const QString name = QString::fromUtf8(dests[i].name);
        if (!dests[i].instance && name != QLatin1String("VlPdf") && name != QLatin1String("VlPaused")
            && name != QLatin1String("VlReject"))
            extra << name;
    }
    cupsFreeDests(n, dests);
    for (const QString &name : extra)
        admin(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name});
    // Jobs are cancelled only when some destination existed, because with none there can be no
    // jobs.
    if (n > 0)
        admin(QStringLiteral("cancel"), {QStringLiteral("-a")});
    // -E leaves each queue enabled and accepting; lpadmin -p also updates a queue that already
    // exists.
    for (const char *q : {"VlPdf", "VlPaused", "VlReject"})
        if (!admin(QStringLiteral("lpadmin"), {QStringLiteral("-p"), QString::fromLatin1(q), QStringLiteral("-E"),
                                               QStringLiteral("-v"), QStringLiteral("cups-pdf:/"),
                                               QStringLiteral("-P"), ppd}))
            return false;
    // The chain stops at the first failing command, leaving its output in m_lastOutput. Result:
    // VlPdf enabled, accepting and the default; VlPaused accepting but disabled; VlReject enabled
    // but rejecting.
    return admin(QStringLiteral("cupsenable"), {QStringLiteral("VlPdf")})
           && admin(QStringLiteral("cupsaccept"), {QStringLiteral("VlPdf"), QStringLiteral("VlPaused")})
           && admin(QStringLiteral("cupsdisable"), {QStringLiteral("VlPaused")})
           && admin(QStringLiteral("cupsenable"), {QStringLiteral("VlReject")})
           && admin(QStringLiteral("cupsreject"), {QStringLiteral("VlReject")})
           && admin(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("VlPdf")});
}

bool CupsServer::addSampleDriverQueue(const QString &name, const QString &ppdFile)
{
    const QString drivers = m_dir + QStringLiteral("/etc/ppd/sample");
    // ppdc compiles the sample drivers only when the wanted PPD is not already in the folder, so
    // later queues reuse them.
    if (!QFileInfo::exists(drivers + QLatin1Char('/') + ppdFile)
        && !admin(QStringLiteral("ppdc"), {QStringLiteral("-d"), drivers, QStringLiteral("/usr/share/cups/drv/sample.drv")}))
        return false;
    QFile in(drivers + QLatin1Char('/') + ppdFile);
    if (!in.open(QIODevice::ReadOnly)) {
        m_lastOutput = QStringLiteral("no %1 from ppdc").arg(ppdFile);
        return false;
    }
    QByteArray ppd;
    // Dropping every *cupsFilter line leaves the PPD without a filter.
    for (const QByteArray &line : in.readAll().split('\n'))
        if (!line.startsWith("*cupsFilter"))
            ppd += line + '\n';
    return addQueue(name, ppd);
}

bool CupsServer::addLetterOnlyQueue(const QString &name)
{
    // A PostScript printer without borders that takes US Letter and no
    // other paper, no sizes of its own.
    static const char ppd[] = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "LETTER.PPD"
*Manufacturer: "Test"
*Product: "(Letter Only)"
*ModelName: "Letter Only"
*ShortNickName: "Letter Only"
*NickName: "Letter Only"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*TTRasterizer: Type42
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: Letter
*PageSize Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: Letter
*PageRegion Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: Letter
*ImageableArea Letter/US Letter: "0 0 612 792"
*DefaultPaperDimension: Letter
*PaperDimension Letter/US Letter: "612 792"
)ppd";
    return addQueue(name, QByteArray(ppd));
}

bool CupsServer::addQueue(const QString &name, const QByteArray &ppd)
{
    const QString path = m_dir + QStringLiteral("/etc/ppd/") + name + QStringLiteral(".ppd");
    QFile out(path);
    // A short write counts as a failure, so lpadmin never receives a truncated PPD.
    if (!out.open(QIODevice::WriteOnly) || out.write(ppd) != ppd.size()) {
        m_lastOutput = QStringLiteral("cannot write ") + path;
        return false;
    }
    out.close();
    return admin(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                                             QStringLiteral("cups-pdf:/"), QStringLiteral("-P"), path});
}

QStringList CupsServer::pdfs() const
{
    QStringList files;
    const QDir d(outDir());
    // QDir::Time sorts newest first and Reversed flips it, so files are listed oldest first.
    for (const QString &f : d.entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed))
        files << d.filePath(f);
    return files;
}

void CupsServer::clearOutput() const
{
    for (const QString &f : pdfs())
        QFile::remove(f);
}

int CupsServer::activeJobs(const QString &queue) const
{
    cups_job_t *jobs = nullptr;
    const QByteArray dest = queue.toUtf8();
    // An empty queue name passes nullptr, which counts jobs on every destination; a negative
    // count, meaning an error, becomes 0.
    const int n = cupsGetJobs(&jobs, queue.isEmpty() ? nullptr : dest.constData(), 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(n, jobs);
    return n < 0 ? 0 : n;
}

// The newest job of a queue asked for its attribute `name`; nullptr without
// a job or an answer. The caller deletes the answer.
static ipp_t *newestJobAttribute(const QString &queue, const char *name)
{
    cups_job_t *jobs = nullptr;
    // CUPS_WHICHJOBS_ALL includes finished jobs, and the highest id is taken as the newest.
    const int n = cupsGetJobs(&jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    int id = 0;
    for (int i = 0; i < n; ++i)
        id = std::max(id, jobs[i].id);
    cupsFreeJobs(n, jobs);
    if (id == 0)
        return nullptr;
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    const char *const wanted[] = {name};
    // Asks only for the one attribute the caller names.
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr, wanted);
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    // Status codes above IPP_STATUS_OK_EVENTS_COMPLETE are errors, so the response is deleted and
    // nullptr returned, as when there is no response.
    if (response && ippGetStatusCode(response) > IPP_STATUS_OK_EVENTS_COMPLETE) {
        ippDelete(response);
        return nullptr;
    }
    return response;
}

int CupsServer::lastJobCopies(const QString &queue) const
{
    ipp_t *response = newestJobAttribute(queue, "copies");
    if (!response)
        return -1;
    ipp_attribute_t *a = ippFindAttribute(response, "copies", IPP_TAG_INTEGER);
    // A job without a copies attribute counts as 1 copy.
    const int copies = a ? ippGetInteger(a, 0) : 1;
    ippDelete(response);
    return copies;
}

QString CupsServer::lastJobMedia(const QString &queue) const
{
    return lastJobText(queue, "media");
}

QString CupsServer::lastJobText(const QString &queue, const char *attribute) const
{
    ipp_t *response = newestJobAttribute(queue, attribute);
    if (!response)
        return QString();
    // IPP_TAG_ZERO matches the attribute whatever its value tag.
    ipp_attribute_t *a = ippFindAttribute(response, attribute, IPP_TAG_ZERO);
    const QString text = a ? QString::fromUtf8(ippGetString(a, 0, nullptr)) : QString();
    ippDelete(response);
    return text;
}

QStringList CupsServer::waitForPdfs(int count, int timeoutMs) const
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        const QStringList files = pdfs();
        // Both conditions are needed. With count 2, one PDF present and a job still active, the
        // loop polls again after 50 ms.
        if (files.size() >= count && activeJobs(QString()) == 0)
            return files;
        QThread::msleep(50);
    }
    return QStringList();
}

bool CupsServer::prepareForPrinting()
{
    // Queues are reset, which cancels leftover jobs, before the output folder is emptied.
    if (!resetQueues())
        return false;
    clearOutput();
    plat::setPrinterProvider(std::make_shared<plat::WithPdfFilePrinter>(std::make_shared<plat::CupsPrinterProvider>()));
    return true;
}

void CupsServer::endPrinting()
{
    // Points libcups back at this server's socket in case a test pointed it elsewhere.
    cupsSetServer(socketPath().toLocal8Bit().constData());
    plat::setPrinterProvider(nullptr);
}

} // namespace cupstest
