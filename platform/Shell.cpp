/*
 * Opens documents, addresses and programs through the desktop or, while a ShellRecorder exists,
 * records each such call and answers with the recorder's verdict instead. shellOpen sorts its text
 * into a local path or an address by its scheme; paths go through openPath, which starts
 * executable files with startProgram and hands other files to the desktop, while addresses pass
 * only for http or https with a host, and mailto. Each failure returns false and, when error is
 * given, a message. The one recorder sits in g_recorder, set by ShellRecorder's constructor and
 * cleared by its destructor.
 */
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace plat {

namespace {

// The active recorder, or null; the constructor asserts there is no other.
ShellRecorder *g_recorder = nullptr;

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// "scheme:" at the start of the text (two characters at least, so that a
// drive letter or a plain name is not taken for one).
QString schemeOf(const QString &text)
{
    const qsizetype colon = text.indexOf(u':');
    // A colon at index 0 or 1, or none at all (-1), gives no scheme: "C:\doc.txt" has its colon at
    // 1 and stays a path.
    if (colon < 2)
        return {};
    for (qsizetype i = 0; i < colon; ++i) {
        const QChar c = text[i];
        // The first character must be a letter; later ones may also be digits, '+', '-' or '.', so
        // "svn+ssh:" passes and "1ab:" does not.
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')
                        || (i > 0 && ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-'
                                      || c == u'.'));
        if (!ok)
            return {};
    }
    return text.left(colon).toLower();
}

// Records the call while a ShellRecorder is active and gives its answer.
bool recorded(ShellCall call, QString *error)
{
    // Callers check g_recorder first; it must not be null here.
    g_recorder->record(std::move(call));
    if (!g_recorder->succeed())
        setError(error, QStringLiteral("recorded failure"));
    return g_recorder->succeed();
}

// Hands a document or an address to the desktop; target is how it was named.
bool openUrl(ShellCall::Kind kind, const QUrl &url, const QString &target, QString *error)
{
    if (g_recorder)
        return recorded({kind, target, {}, {}}, error);
    if (!QDesktopServices::openUrl(url)) {
        setError(error, QCoreApplication::translate("plat", "Cannot open %1").arg(target));
        return false;
    }
    return true;
}

bool openPath(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        setError(error, QCoreApplication::translate("plat", "File not found: %1").arg(path));
        return false;
    }
    const QString abs = QDir::cleanPath(info.absoluteFilePath());
    // An executable file is started rather than opened, with an empty working folder, so it runs
    // in its own folder.
    if (info.isFile() && info.isExecutable())
        return startProgram(abs, {}, {}, error);
    return openUrl(ShellCall::OpenDocument, QUrl::fromLocalFile(abs), abs, error);
}

} // namespace

bool shellOpen(const QString &pathOrUrl, QString *error)
{
    if (pathOrUrl.isEmpty()) {
        setError(error, QCoreApplication::translate("plat", "Nothing to open"));
        return false;
    }
    const QString scheme = schemeOf(pathOrUrl);
    // A name that looks like it has a scheme but exists on disk, such as "ab:c", is still opened
    // as a path.
    if (scheme.isEmpty() || QFileInfo::exists(pathOrUrl))
        return openPath(pathOrUrl, error);

    const QUrl url(pathOrUrl);
    // "http:foo" parses as a URL but has no host, so it is refused here.
    if (!url.isValid()
        || ((scheme == QLatin1String("http") || scheme == QLatin1String("https"))
            && url.host().isEmpty())) {
        setError(error, QCoreApplication::translate("plat", "Invalid address: %1").arg(pathOrUrl));
        return false;
    }
    // A file: address goes through openPath too, so it must exist, and an executable one is
    // started.
    if (scheme == QLatin1String("file"))
        return openPath(url.toLocalFile(), error);
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")
        && scheme != QLatin1String("mailto")) {
        setError(error, QCoreApplication::translate("plat", "Refused to open an address of "
                                                           "the kind \"%1\"").arg(scheme));
        return false;
    }
    return openUrl(ShellCall::OpenUrl, url, pathOrUrl, error);
}

bool startProgram(const QString &program, const QStringList &args, const QString &workingDir,
                  QString *error)
{
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable()) {
        setError(error, QCoreApplication::translate("plat", "Program not found: %1").arg(program));
        return false;
    }
    const QString abs = QDir::cleanPath(info.absoluteFilePath());
    // An empty workingDir means the program's own folder.
    const QString dir = workingDir.isEmpty() ? info.absolutePath() : workingDir;
    if (g_recorder)
        return recorded({ShellCall::StartProgram, abs, args, dir}, error);
    if (!QProcess::startDetached(abs, args, dir)) {
        setError(error, QCoreApplication::translate("plat", "Cannot start %1").arg(abs));
        return false;
    }
    return true;
}

ShellRecorder::ShellRecorder()
{
    Q_ASSERT(!g_recorder);
    g_recorder = this;
}

ShellRecorder::~ShellRecorder()
{
    // A recorder that is no longer the registered one leaves g_recorder alone.
    if (g_recorder == this)
        g_recorder = nullptr;
}

ShellRecorder *ShellRecorder::active()
{
    return g_recorder;
}

} // namespace plat
