#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QStandardPaths>

#include <fcntl.h>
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

// Start time of this process (clock ticks after boot, field 22 of its stat
// line, counted after the command name's ')'); empty when unknown.
QString ownStartTime()
{
    QFile f(QStringLiteral("/proc/self/stat"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = f.readAll();
    const int close = stat.lastIndexOf(')');
    return close < 0 ? QString() : QString::fromLatin1(stat.mid(close + 2).split(' ').value(19));
}

QString instanceName()
{
    return QStringLiteral("%1-%2").arg(::getpid()).arg(ownStartTime());
}

// Locks the whole file for writing: an open file description's lock, held
// until its last descriptor closes (the process ends however it ends), and
// seen by every machine sharing the folder and every pid namespace.
bool lockWhole(int fd)
{
    struct flock lock{};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Opens and locks the instance's lock file in folder: made under another
// name and renamed once locked, so that no sweep ever finds it unlocked.
// -1 when that fails (the folder then stays till its instance removes it).
int lockInstanceFolder(const QString &folder)
{
    const QByteArray made = QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(kInstanceLockName) + ".new");
    const int fd = ::open(made.constData(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (!lockWhole(fd) ||
        ::rename(made.constData(), QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(kInstanceLockName))) != 0) {
        ::unlink(made.constData());
        ::close(fd);
        return -1;
    }
    return fd;
}

// A real folder, not a link to one.
bool isPlainDir(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Removes the folders "<pid>-<start>" (or "<pid>") of instances that are
// gone, only directly inside tempRoot, never through a symbolic link. Gone
// is proven by taking the lock its instance holds for its life; a folder
// whose lock file is missing, is no plain file or cannot be locked stays.
void removeStaleTempFolders(const QString &tempRoot, const QString &own)
{
    if (!isPlainDir(tempRoot))
        return;
    static const QRegularExpression re(QStringLiteral("^(\\d{1,9})(?:-(\\d*))?$"));
    const QStringList entries = QDir(tempRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden);
    for (const QString &e : entries) {
        if (e == own || !re.match(e).hasMatch())
            continue;
        const QString path = tempRoot + QLatin1Char('/') + e;
        if (!isPlainDir(path))
            continue;
        const int fd = ::open(QFile::encodeName(path + QLatin1Char('/') + QLatin1String(kInstanceLockName)).constData(),
                              O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        // Links inside are removed as links (QDir does not follow them).
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && lockWhole(fd))
            QDir(path).removeRecursively();
        ::close(fd);
    }
}

struct InstanceTemp {
    QString path;
    int lock = -1; // the lock held on the folder's lock file
    // The Temp folder already swept of stale instance folders, so that the
    // start-up sweep and the first temporary folder do not both walk it.
    QString swept;
    ~InstanceTemp() { remove(); }
    void remove()
    {
        if (!path.isEmpty())
            QDir(path).removeRecursively();
        path.clear();
        unlock();
    }
    void unlock()
    {
        if (lock >= 0)
            ::close(lock);
        lock = -1;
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
        t.unlock();
        QDir().mkpath(t.path);
        t.lock = lockInstanceFolder(t.path);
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
    t.remove();
    t.swept.clear();
}

} // namespace plat
