/*
 * Saves a file by writing a new file in the folder of the real target and then putting it in
 * place. The new file is unnamed (O_TMPFILE) where the file system allows it, or otherwise gets a
 * hidden, locked name. make() follows links, refuses unwritable files and creates the new file,
 * and open() or openWithOldBytes() attach QFile to its descriptor. prepare() flushes and syncs the
 * file. It then either reserves room in a multiply linked target or gives the new file a hidden
 * name. commit() copies into the target or renames over it, and cancelWriting() releases
 * everything. Each failure goes through failed(), which records a refusal kind and a message that
 * fail() turns into a DbError.
 */
#include "platform/db/ReplaceFile.h"

#include "platform/PathInMessage.h"
#include "platform/db/DataSet.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <climits>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace plat::db {

namespace {

// path with every symbolic link along its last part followed (a link to a
// file not there names the file to make); ELOOP past 40 links.
QByteArray followLinks(const QByteArray &path, int &err)
{
    QByteArray at = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        // An lstat failure, such as a name that does not exist, ends the walk there, so a dangling
        // link yields the path to be created.
        if (::lstat(at.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return at;
        // Some links report size 0, so PATH_MAX is used for them. The extra byte lets a result
        // that fills the whole buffer be caught as truncated.
        std::vector<char> buf(size_t(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = ::readlink(at.constData(), buf.data(), buf.size());
        if (n <= 0 || size_t(n) >= buf.size()) {
            err = n < 0 ? errno : ENAMETOOLONG;
            return {};
        }
        const QByteArray to(buf.data(), n);
        // A relative target is resolved against the link's own folder: at /d/a pointing to b gives
        // /d/b, while an absolute target replaces the path.
        at = to.startsWith('/') ? to : at.left(at.lastIndexOf('/') + 1) + to;
    }
    err = ELOOP;
    return {};
}

// The max with 1 keeps the root: /d/f gives /d, and /f gives /.
QByteArray folderOf(const QByteArray &path) { return path.left(std::max<qsizetype>(path.lastIndexOf('/'), 1)); }

// A short hidden name in folder not taken now.
constexpr char kHiddenStart[] = ".vl-", kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kHiddenLetters = 8;
// Eight characters from 36 letters; whether the name is free is not checked here, because callers
// create it with O_EXCL or linkat and retry on EEXIST.
QByteArray hiddenName(const QByteArray &folder)
{
    QByteArray name = folder + '/' + kHiddenStart;
    for (int k = 0; k < kHiddenLetters; ++k)
        name += kLetters[QRandomGenerator::system()->bounded(int(sizeof kLetters - 1))];
    return name;
}

// The hidden files of saves that ended before they were done (the program
// killed) in folder: a file of such a name that no save holds locked (a save
// locks its own while it lives) and that is older than a few seconds (one
// just made may not be locked yet) is removed.
void dropLeftovers(const QByteArray &folder)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const time_t now = ::time(nullptr);
    while (const dirent *e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        // Only names of exactly 4 + 8 characters with the prefix qualify, and the rest must all
        // come from kLetters. The && c test rejects '\0', which strchr would find as the
        // terminator.
        if (name.size() != int(sizeof kHiddenStart - 1) + kHiddenLetters || !name.startsWith(kHiddenStart)
            || !std::all_of(name.begin() + int(sizeof kHiddenStart - 1), name.end(),
                            [](char c) { return std::strchr(kLetters, c) && c; }))
            continue;
        const QByteArray path = folder + '/' + name;
        // O_NOFOLLOW keeps a link that has such a name from being followed. O_NONBLOCK keeps a
        // FIFO of that name from blocking the open.
        const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat st;
        // A file is removed only when it is regular, more than 5 seconds old and lockable without
        // waiting. A living save holds its flock, so its own file always fails the lock test.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime > 5 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
    ::closedir(dir);
}

bool writeAll(int fd, const char *p, size_t n)
{
    while (n > 0) {
        const ssize_t put = ::write(fd, p, n);
        if (put < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as failure so the loop cannot spin forever.
        if (put <= 0)
            return false;
        p += put;
        n -= size_t(put);
    }
    return true;
}

// Copies all of from (from its start) to the start of to; false with errno.
bool copyAll(int from, int to)
{
    // pread reads from explicit offsets and leaves from's position alone. Writes go at to's
    // current position, so callers pass a descriptor positioned at 0.
    std::vector<char> piece(size_t(1) << 20);
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(from, piece.data(), piece.size(), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!writeAll(to, piece.data(), size_t(got)))
            return false;
        at += got;
    }
}

// Whether err is the file system or the user refusing the folder.
bool folderRefusal(int err) { return err == EACCES || err == EPERM || err == EROFS; }

} // namespace

QString linkTarget(const QString &path)
{
    int err = 0;
    const QByteArray target = followLinks(QFile::encodeName(QFileInfo(path).absoluteFilePath()), err);
    // When the links cannot be followed, the plain absolute path is returned.
    return target.isEmpty() ? QFileInfo(path).absoluteFilePath() : QFile::decodeName(target);
}

QString systemReason(int err)
{
    switch (err) {
    case ENOSPC: return QStringLiteral("디스크에 빈 공간이 없습니다");
    case EDQUOT: return QStringLiteral("디스크 할당량을 넘었습니다");
    case EACCES:
    case EPERM: return QStringLiteral("권한이 없습니다");
    case EROFS: return QStringLiteral("읽기 전용 파일 시스템입니다");
    case ENAMETOOLONG: return QStringLiteral("이름이 너무 깁니다");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("폴더가 없습니다");
    case ELOOP: return QStringLiteral("링크가 너무 많이 이어집니다");
    case EISDIR: return QStringLiteral("폴더입니다");
    case EFBIG: return QStringLiteral("파일이 너무 큽니다");
    case EIO: return QStringLiteral("장치에서 읽거나 쓰지 못했습니다");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("다른 프로그램이 쓰고 있습니다");
    case EMFILE:
    case ENFILE: return QStringLiteral("열린 파일이 너무 많습니다");
    case ENOMEM: return QStringLiteral("메모리가 모자랍니다");
    default: return QStringLiteral("시스템 오류 %1").arg(err);
    }
}

ReplaceFile::ReplaceFile(const QString &path) : path_(path) {}

ReplaceFile::~ReplaceFile() { cancelWriting(); }

// Records the refusal kind and message and returns false, so callers can write return failed(...).
bool ReplaceFile::failed(int err, Refused why)
{
    refused_ = why;
    setErrorString(why == Refused::ReadOnlyFile ? QStringLiteral("읽기 전용 파일입니다") : systemReason(err));
    return false;
}

void ReplaceFile::fail(const QString &shown) const
{
    switch (refused_) {
    case Refused::ReadOnlyFile:
        throw DbError(DbError::Kind::ReadOnly, QStringLiteral("읽기 전용 파일입니다: %1").arg(plat::pathInMessage(shown)));
    case Refused::Folder:
        throw DbError(DbError::Kind::ReadOnly,
                      QStringLiteral("폴더에 쓸 수 없습니다: %1 (%2)")
                          .arg(plat::pathInMessage(QFileInfo(target_.isEmpty() ? shown : target_).absolutePath()), errorString()));
    case Refused::No: break;
    }
    throw DbError(DbError::Kind::Io, QStringLiteral("파일을 저장할 수 없습니다: %1 (%2)").arg(plat::pathInMessage(shown), errorString()));
}

bool ReplaceFile::make()
{
    // A second make while a new file is open is refused with the EBUSY message.
    if (fd_ >= 0)
        return failed(EBUSY);
    refused_ = Refused::No;
    int err = 0;
    const QByteArray target = followLinks(QFile::encodeName(QFileInfo(path_).absoluteFilePath()), err);
    if (target.isEmpty())
        return failed(err);
    target_ = QFile::decodeName(target);
    struct stat st;
    // Writability is checked only for an existing target; a new file needs only a writable folder.
    if (::stat(target.constData(), &st) == 0 && !writableFile(target_))
        return failed(EACCES, Refused::ReadOnlyFile);
    const QByteArray folder = folderOf(target);
    fd_ = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // These errno values are the ones taken to mean that unnamed files are unsupported, as opposed
    // to a real failure such as EACCES.
    if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system without unnamed files: the new file is named, and
        // locked while it lives.
        dropLeftovers(folder);
        // Up to 100 random names are tried; any error other than EEXIST stops the loop at once.
        for (int tries = 0; fd_ < 0 && tries < 100; ++tries) {
            named_ = hiddenName(folder);
            fd_ = ::open(named_.constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
            if (fd_ < 0 && errno != EEXIST)
                break;
        }
        if (fd_ < 0)
            named_.clear();
        else
            ::flock(fd_, LOCK_EX | LOCK_NB);
    }
    if (fd_ < 0)
        return failed(errno, folderRefusal(errno) ? Refused::Folder : Refused::No);
    if (!setReplacementMode(fd_, target_)) {
        // errno is saved before cancelWriting, which may change it.
        const int e = errno;
        cancelWriting();
        return failed(e);
    }
    return true;
}

bool ReplaceFile::open(OpenMode)
{
    if (!make())
        return false;
    // DontCloseHandle leaves fd_ owned by this class, so QFile::close only detaches and
    // cancelWriting closes the descriptor.
    if (!QFile::open(fd_, QIODevice::ReadWrite, QFileDevice::DontCloseHandle)) {
        cancelWriting();
        return failed(EBADF);
    }
    return true;
}

bool ReplaceFile::openWithOldBytes()
{
    if (!make())
        return false;
    const int old = ::open(QFile::encodeName(target_).constData(), O_RDONLY | O_CLOEXEC);
    // A missing target makes the open fail, so this call fails with that errno. The seek back to 0
    // lets QFile start at the copied bytes.
    const bool copied = old >= 0 && copyAll(old, fd_) && ::lseek(fd_, 0, SEEK_SET) == 0;
    const int e = errno;
    if (old >= 0)
        ::close(old);
    if (!copied || !QFile::open(fd_, QIODevice::ReadWrite, QFileDevice::DontCloseHandle)) {
        cancelWriting();
        return failed(copied ? EBADF : e);
    }
    return true;
}

FILE *ReplaceFile::stdioFile(const char *mode) const
{
    if (fd_ < 0)
        return nullptr;
    // A duplicate lets fclose of the stream leave fd_ open. Duplicates share one file offset, so
    // this seek also moves fd_'s position.
    const int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    ::lseek(fd, 0, SEEK_SET);
    FILE *fp = ::fdopen(fd, mode);
    if (!fp)
        ::close(fd);
    return fp;
}

qint64 ReplaceFile::writeData(const char *data, qint64 len)
{
    const qint64 put = QFile::writeData(data, len);
    if (put < len)
        failed(errno);
    return put;
}

bool ReplaceFile::seek(qint64 pos)
{
    // errno is cleared first so that a failure which sets no errno is reported as EIO.
    errno = 0;
    if (QFile::seek(pos))
        return true;
    return failed(errno ? errno : EIO);
}

bool ReplaceFile::prepare()
{
    if (fd_ < 0)
        return failed(EBADF);
    // Once prepared, further calls do nothing, so commit() can call this again safely.
    if (prepared_)
        return true;
    auto drop = [this](int e, Refused why = Refused::No) {
        cancelWriting();
        return failed(e, why);
    };
    // QFile's buffered bytes must reach the descriptor before fsync; close then only detaches,
    // because of DontCloseHandle.
    if (isOpen() && !QFile::flush())
        return drop(errno);
    QFile::close();
    if (::fsync(fd_) != 0)
        return drop(errno);
    const off_t size = ::lseek(fd_, 0, SEEK_END);
    if (size < 0)
        return drop(errno);
    const QByteArray target = QFile::encodeName(target_);
    struct stat st;
    // With several names and replaceNameOnly() not set, the bytes are copied into the target
    // itself, since renaming would leave its other names on the old bytes.
    if (::stat(target.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1 && !nameOnly_) {
        // Every name of the file sees the new bytes: they go into it, once
        // the room for them is had (the old bytes stay until then).
        inPlace_ = ::open(target.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (inPlace_ < 0)
            return drop(errno);
        // The old size is kept so closeTarget can undo the reservation when commit does not
        // happen.
        oldSize_ = st.st_size;
        // posix_fallocate returns its error instead of setting errno, so r is passed directly; an
        // empty new file needs no room.
        if (const int r = size > 0 ? ::posix_fallocate(inPlace_, 0, size) : 0; r != 0)
            return drop(r);
        prepared_ = true;
        return true;
    }
    if (named_.isEmpty()) {
        // The unnamed file gets a short hidden name for as long as the rename takes.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
        for (int tries = 0; named_.isEmpty() && tries < 100; ++tries) {
            const QByteArray name = hiddenName(folderOf(target));
            // The unnamed file is linked through its /proc entry first, and failing that directly
            // from the descriptor with AT_EMPTY_PATH.
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0
                || ::linkat(fd_, "", AT_FDCWD, name.constData(), AT_EMPTY_PATH) == 0)
                named_ = name;
            else if (errno != EEXIST)
                return drop(errno, folderRefusal(errno) ? Refused::Folder : Refused::No);
        }
        if (named_.isEmpty())
            return drop(EEXIST);
    }
    prepared_ = true;
    return true;
}

bool ReplaceFile::commit()
{
    if (!prepare())
        return false;
    if (inPlace_ >= 0) {
        const off_t size = ::lseek(fd_, 0, SEEK_END);
        // The truncate drops the old tail when the new bytes are shorter, e.g. old 300 and new 200
        // leaves 200.
        const bool ok = size >= 0 && copyAll(fd_, inPlace_) && ::ftruncate(inPlace_, size) == 0 && ::fsync(inPlace_) == 0;
        const int e = errno;
        ::close(inPlace_);
        // inPlace_ is closed and reset before cancelWriting, so closeTarget cannot truncate the
        // freshly written file back to the old size.
        inPlace_ = -1;
        cancelWriting();
        return ok || failed(e);
    }
    // The hidden name lies in the target's own folder, so rename replaces the target in one atomic
    // step.
    if (::rename(named_.constData(), QFile::encodeName(target_).constData()) != 0) {
        const int e = errno;
        cancelWriting();
        return failed(e, folderRefusal(e) ? Refused::Folder : Refused::No);
    }
    // The name now belongs to the target, so clearing it keeps cancelWriting from unlinking the
    // saved file.
    named_.clear();
    cancelWriting();
    return true;
}

void ReplaceFile::closeTarget()
{
    if (inPlace_ < 0)
        return;
    // The room reserved beyond the old bytes goes again.
    struct stat st;
    // e.g. old 100 bytes with 250 reserved gives size 250, which is truncated back to 100; a file
    // not grown is left alone.
    if (::fstat(inPlace_, &st) == 0 && st.st_size > oldSize_)
        (void)::ftruncate(inPlace_, oldSize_);
    ::close(inPlace_);
    inPlace_ = -1;
}

void ReplaceFile::cancelWriting()
{
    // Each step checks its own state, so repeated calls and the destructor's call are harmless;
    // unlinking comes last, after the descriptor is closed.
    closeTarget();
    prepared_ = false;
    if (isOpen())
        QFile::close();
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!named_.isEmpty())
        ::unlink(named_.constData());
    named_.clear();
}

} // namespace plat::db
