#pragma once
// A CUPS server of the test run's own: cupsd with a private configuration,
// spool and log folder, listening on a local socket only (never the system's
// server or port 631), with three cups-pdf queues:
//   VlPdf     the default, writes PDF files into outDir()
//   VlPaused  stopped (cupsdisable): jobs wait in its queue
//   VlReject  refuses new jobs (cupsreject)
// cups-pdf reads its settings from /etc/cups, so cupsd runs in a mount
// namespace of its own where a private folder is bound over /etc/cups.
// Needs root (as CI runs); otherwise start() fails with the reason, and tests
// skip with it. libcups and Qt in this process are pointed at the socket.
//
// CTest starts one server for all the print tests of a program (a fixture:
// the program run with --cups-server-start FILE, and --cups-server-stop FILE
// after them) and names FILE in VL_CUPS_SERVER; a program run by hand, or
// when that server is gone, starts its own.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace cupstest {

class CupsServer {
public:
    // The server of this process, started on first use; nullptr with
    // skipReason() when it cannot run here.
    static CupsServer *instance();
    static QString skipReason();
    // Stops the server this process started and removes its folder (also
    // done at exit).
    static void shutdown();
    // The fixture: starts a server that outlives this process and writes
    // where it is into file (nothing when it cannot run: the tests then
    // try their own and skip with the reason); stops it and removes file.
    static void startShared(const QString &file);
    static void stopShared(const QString &file);

    QString socketPath() const { return m_dir + QStringLiteral("/sock"); }
    QString outDir() const { return m_dir + QStringLiteral("/out"); }

    // Runs one of CUPS's admin commands (lpadmin, cupsenable, ...) against
    // this server; false with its output in lastOutput().
    bool admin(const QString &program, const QStringList &args);
    QString lastOutput() const { return m_lastOutput; }
    // Adds a queue on the cups-pdf backend with a PPD of CUPS's sample
    // drivers (ppdc's sample.drv: "generic.ppd" PostScript with 4.23 mm
    // borders, "laserjet.ppd" PCL with 6.35 mm at the sides and 12.7 mm at
    // top and bottom), so the program sees that printer's unprintable
    // border. The driver's raster filter is left out: the job reaches
    // cups-pdf as PostScript and the PDF shows the page as printed.
    // resetQueues() removes it. False (with lastOutput()) when it cannot be made.
    bool addSampleDriverQueue(const QString &name, const QString &ppdFile);
    // Adds a queue on the cups-pdf backend whose PPD (written here) offers
    // US Letter and no other paper, without borders. resetQueues() removes it.
    bool addLetterOnlyQueue(const QString &name);
    // Puts the three queues back as described above.
    bool resetQueues();
    // For a print test: the queues reset, no PDF files, and the program's
    // printer list on this server with the PDF file entry. False (with
    // lastOutput()) when the queues could not be reset.
    bool prepareForPrinting();
    // After a print test: libcups back on this server (a test may have
    // pointed it elsewhere) and the printer list back to its default.
    void endPrinting();
    // PDF files cups-pdf has written, once no job is active on any queue; empty
    // after timeoutMs when fewer than count appeared.
    QStringList waitForPdfs(int count, int timeoutMs = 30000) const;
    QStringList pdfs() const;
    void clearOutput() const;
    // Jobs not yet finished on a queue.
    int activeJobs(const QString &queue) const;
    // The copy count the newest job of a queue asked the printer for (its
    // "copies" attribute, 1 when the job did not name one); -1 without a job.
    int lastJobCopies(const QString &queue) const;
    // The paper the newest job of a queue named (its "media" attribute, as
    // the job sent it: a medium's name or "Custom.WxHmm"); empty without a job.
    QString lastJobMedia(const QString &queue) const;
    // The first value of an attribute of the newest job of a queue as the
    // job sent it (an option such as "PageSize"); empty without one.
    QString lastJobText(const QString &queue, const char *attribute) const;

private:
    CupsServer() = default;
    bool start(QString &why);
    void stop();
    bool attach(const QString &file);
    void pointHere() const;
    // Adds a queue on the cups-pdf backend with that PPD.
    bool addQueue(const QString &name, const QByteArray &ppd);

    QString m_dir;
    qint64 m_pid = 0;
    bool m_owned = false; // started by this process, stopped at its exit
    QString m_lastOutput;
};

} // namespace cupstest

