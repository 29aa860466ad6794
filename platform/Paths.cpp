#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

QMutex &pathMutex()
{
    static QMutex m;
    return m;
}

QString &programFolderOverride()
{
    static QString folder;
    return folder;
}

QString executablePath()
{
    // Valid before a QCoreApplication exists (font set-up runs that early).
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (!exe.isEmpty())
        return exe;
    return QCoreApplication::applicationFilePath();
}

bool isInside(const QString &path, const QString &folder)
{
    return path.startsWith(folder + QLatin1Char('/'));
}

// Fields 3 onwards of /proc/<pid>/stat (fields[0] is field 3, the state);
// empty when the process does not exist. The command name (field 2) may
// hold blanks: the fields are counted after its ')'.
QList<QByteArray> processStatFields(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = f.readAll();
    const int close = stat.lastIndexOf(')');
    if (close < 0)
        return {};
    return stat.mid(close + 2).split(' ');
}

// Start time of a process (clock ticks after boot, field 22); empty when the
// process does not exist.
QString processStartTime(qint64 pid)
{
    const QList<QByteArray> fields = processStatFields(pid);
    return fields.size() < 20 ? QString() : QString::fromLatin1(fields.at(19));
}

// True for a process that has ended but is not yet reaped by its parent
// (state "Z" or "X").
bool processEnded(qint64 pid)
{
    const QByteArray state = processStatFields(pid).value(0);
    return state == "Z" || state == "X";
}

QString instanceName()
{
    const qint64 pid = ::getpid();
    return QStringLiteral("%1-%2").arg(pid).arg(processStartTime(pid));
}

// True only when the process named by a folder is known to be gone: no
// process with its id, or one that started at another time (the id was
// given again). A process that cannot be asked counts as running.
bool instanceGone(qint64 pid, const QString &recordedStart)
{
    if (pid <= 0 || pid == ::getpid())
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return true;
    if (processEnded(pid))
        return true;
    const QString start = processStartTime(pid);
    return !recordedStart.isEmpty() && !start.isEmpty() && start != recordedStart;
}

// A real folder, not a link to one.
bool isPlainDir(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Removes the folders "<pid>-<start>" (or "<pid>") of instances that are
// gone, only directly inside tempRoot, never through a symbolic link.
void removeStaleTempFolders(const QString &tempRoot, const QString &own)
{
    if (!isPlainDir(tempRoot))
        return;
    static const QRegularExpression re(QStringLiteral("^(\\d{1,9})(?:-(\\d*))?$"));
    const QStringList entries = QDir(tempRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden);
    for (const QString &e : entries) {
        if (e == own)
            continue;
        const auto m = re.match(e);
        if (!m.hasMatch())
            continue;
        const QString path = tempRoot + QLatin1Char('/') + e;
        // Links inside are removed as links (QDir does not follow them).
        if (isPlainDir(path) && instanceGone(m.captured(1).toLongLong(), m.captured(2)))
            QDir(path).removeRecursively();
    }
}

struct InstanceTemp {
    QString path;
    // The Temp folder already swept of stale instance folders, so that the
    // start-up sweep and the first temporary folder do not both walk it.
    QString swept;
    ~InstanceTemp()
    {
        if (!path.isEmpty())
            QDir(path).removeRecursively();
    }
};

InstanceTemp &instanceTemp()
{
    static InstanceTemp t;
    return t;
}

} // namespace

QString programFolder()
{
    {
        QMutexLocker lock(&pathMutex());
        if (!programFolderOverride().isEmpty())
            return programFolderOverride();
    }
    static const QString folder = QFileInfo(executablePath()).absolutePath();
    return folder;
}

void setProgramFolder(const QString &folder)
{
    QMutexLocker lock(&pathMutex());
    programFolderOverride() = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
}

QString applicationKey()
{
    QString name = QCoreApplication::applicationName();
    if (name.isEmpty())
        name = QFileInfo(executablePath()).fileName();
    return name.startsWith(QLatin1String("sorvane"), Qt::CaseInsensitive) ? QStringLiteral("Sorvane")
                                                                           : QStringLiteral("Vellora");
}

namespace {
QString userFolderPath()
{
    QString folder = qEnvironmentVariable("VELLORA_USER_DIR");
    if (folder.isEmpty()) {
        QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (base.isEmpty())
            base = QDir::homePath() + QStringLiteral("/.local/share");
        folder = base + QLatin1Char('/') + applicationKey();
    }
    return QDir::cleanPath(QDir(folder).absolutePath());
}
} // namespace

QString userFolder()
{
    const QString folder = userFolderPath();
    QDir().mkpath(folder);
    return folder;
}

QString toLocalPath(const QString &originalPath)
{
    QString p = originalPath;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Collapse doubled separators ("Temp\\x" written by string joins), keeping
    // a leading one of an absolute path.
    while (p.contains(QLatin1String("//")))
        p.replace(QLatin1String("//"), QLatin1String("/"));
    return p;
}

QString findNoCase(const QString &folder, const QString &relative)
{
    QString current = folder;
    const QStringList segments = toLocalPath(relative).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &seg : segments) {
        if (seg == QLatin1String(".") || seg == QLatin1String("..")) {
            current += QLatin1Char('/') + seg;
            continue;
        }
        const QString exact = current + QLatin1Char('/') + seg;
        if (QFileInfo::exists(exact)) {
            current = exact;
            continue;
        }
        const QStringList entries =
            QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                    QDir::Name);
        QString found;
        for (const QString &e : entries) {
            if (e.compare(seg, Qt::CaseInsensitive) == 0) {
                found = e;
                break;
            }
        }
        if (found.isEmpty())
            return {};
        current += QLatin1Char('/') + found;
    }
    return QFileInfo::exists(current) ? QDir::cleanPath(current) : QString();
}

FileLocation resolveFile(const QString &name)
{
    FileLocation loc;
    const QString local = toLocalPath(name);
    if (local.isEmpty())
        return loc;
    const QString program = programFolder();
    const QString full = QDir::cleanPath(QDir::isAbsolutePath(local) ? local : program + QLatin1Char('/') + local);

    if (isInside(full, program)) {
        const QString rel = full.mid(program.size() + 1);
        const QString user = userFolderPath(); // a read creates nothing
        loc.besideProgram = true;
        const QString userCopy = findNoCase(user, rel);
        loc.shippedPath = findNoCase(program, rel);
        loc.readPath = userCopy.isEmpty() ? loc.shippedPath : userCopy;
        loc.writePath = userCopy.isEmpty() ? user + QLatin1Char('/') + rel : userCopy;
        return loc;
    }

    const QFileInfo fi(full);
    const QString existing = findNoCase(fi.absolutePath(), fi.fileName());
    loc.readPath = existing;
    loc.writePath = existing.isEmpty() ? full : existing;
    return loc;
}

QString readPath(const QString &name)
{
    return resolveFile(name).readPath;
}

QString writePath(const QString &name)
{
    const QString path = resolveFile(name).writePath;
    if (!path.isEmpty())
        QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

QString instanceTempFolder()
{
    QMutexLocker lock(&pathMutex());
    InstanceTemp &t = instanceTemp();
    if (t.path.isEmpty() || !QFileInfo::exists(t.path)) {
        const QString root = userFolder() + QStringLiteral("/Temp");
        const QString own = instanceName();
        QDir().mkpath(root);
        if (t.swept != root)
            removeStaleTempFolders(root, own);
        t.swept = root;
        t.path = root + QLatin1Char('/') + own;
        QDir().mkpath(t.path);
    }
    return t.path;
}

void removeStaleInstanceFolders()
{
    QMutexLocker lock(&pathMutex());
    const QString root = userFolder() + QStringLiteral("/Temp");
    removeStaleTempFolders(root, instanceName());
    instanceTemp().swept = root;
}

QString instanceTempPath(const QString &name)
{
    return instanceTempFolder() + QLatin1Char('/') + toLocalPath(name);
}

void removeInstanceTempFolder()
{
    QMutexLocker lock(&pathMutex());
    InstanceTemp &t = instanceTemp();
    if (!t.path.isEmpty())
        QDir(t.path).removeRecursively();
    t.path.clear();
    t.swept.clear();
}

} // namespace plat
