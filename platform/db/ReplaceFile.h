#pragma once
// A file written whole before it takes the place of another: what every list
// writer saves through.
#include <QFile>
#include <QString>

#include <cstdio>

namespace plat::db {

// The new bytes of the file at path, written into a file of no name in the
// folder of the file they replace and put in its place by commit():
// - a symbolic link is followed to the file it names, which is replaced; the
//   link stays;
// - a file of more than one name (hard links) takes the new bytes into itself
//   at commit, so that every name sees them;
// - until commit nothing stands beside the file (a killed save leaves
//   nothing), and no name leads to the new file: libraries are given its
//   descriptor (handle(), stdioFile()), never a name to open again.
// The new file gets the old one's mode, owner and group as far as the file
// system and the process allow (setReplacementMode), or 0666 less the umask.
// A file the user may not write (writableFile) is refused and left as it is.
// On a file system without unnamed files a short hidden name is used instead,
// removed unless committed. Failures set errorString() in Korean.
class ReplaceFile : public QFile {
public:
    explicit ReplaceFile(const QString &path);
    ~ReplaceFile() override;
    ReplaceFile(const ReplaceFile &) = delete;
    ReplaceFile &operator=(const ReplaceFile &) = delete;

    // Makes the new file, empty, open for reading and writing (mode is
    // taken as ReadWrite).
    bool open(OpenMode mode) override;
    // Makes the new file holding the bytes of the file it replaces (to be
    // edited where they are).
    bool openWithOldBytes();
    // Puts the new file under the name given alone: a file of several names
    // keeps its old bytes under the others (set before prepare()).
    void replaceNameOnly() { nameOnly_ = true; }
    // Makes commit() all but sure to succeed: the new bytes on the disk,
    // the room for them reserved in a file written in place, the new file
    // named beside the old. False (nothing changed) when it cannot be.
    bool prepare();
    // Puts the new file in place; false (the old file unchanged) when it
    // cannot be. The file is closed either way.
    bool commit();
    // Drops the new file; the old one stays as it was.
    void cancelWriting();

    // As QFile's, a failure (the buffered bytes not written) told by its
    // reason as a write's is.
    bool seek(qint64 pos) override;

    // The path given (as QSaveFile names it).
    QString fileName() const override { return path_; }
    // The file that is replaced: path with its links followed.
    const QString &target() const { return target_; }
    // Throws the DbError that tells why the file could not be written: a
    // read-only file, a folder that cannot be written, or the reason.
    // shown names the file as the user knows it.
    [[noreturn]] void fail(const QString &shown) const;
    // Whether the last failure was a read-only file or folder.
    bool refused() const { return refused_ != Refused::No; }

    // A stdio stream of its own over the new file (for libraries that take
    // a FILE*), at its start; the caller closes it. Null when it cannot be.
    FILE *stdioFile(const char *mode) const;

protected:
    qint64 writeData(const char *data, qint64 len) override;

private:
    enum class Refused { No, ReadOnlyFile, Folder };
    bool make();
    bool failed(int err, Refused why = Refused::No);
    void closeTarget();
    QString path_;
    QString target_;
    int fd_ = -1;
    QByteArray named_; // the hidden name, where unnamed files are not had
    bool prepared_ = false;
    bool nameOnly_ = false;
    int inPlace_ = -1; // the old file open for writing, when written in place
    qint64 oldSize_ = 0;
    Refused refused_ = Refused::No;
};

// path with the symbolic links of its last part followed: the file a save
// of path replaces.
QString linkTarget(const QString &path);

// Why a file operation failed, in Korean, from its errno.
QString systemReason(int err);

} // namespace plat::db
