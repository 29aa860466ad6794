/*
 * Turns what Linux reports about folder entries into attribute bits, and lists folders with them.
 * FindFiles reads raw entries with opendir and readdir, so names that are not UTF-8 keep their
 * bytes in nativeName. shownName turns each entry into a display name, the entry is filtered by
 * wildcard and then by mask through attributesOf, and the result is sorted by display name.
 * FileAttributes applies the same attributesOf to a single QFileInfo.
 */
#include "platform/FileAttributes.h"

#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

// The attributes of an entry from its status (stat follows links; a link
// to nothing is a system file, as QFileInfo tells it).
uint32_t attributesOf(const QByteArray &name, const QByteArray &path, struct stat *st)
{
    // Hidden comes from the leading dot alone, so it is kept even when stat fails below.
    uint32_t attributes = name.startsWith('.') ? faHidden : 0;
    // When stat fails (a dangling link, no permission), st is zeroed so the caller reads size 0,
    // and the entry counts as a system file.
    if (::stat(path.constData(), st) != 0) {
        std::memset(st, 0, sizeof *st);
        return attributes | faSysFile;
    }
    if (S_ISDIR(st->st_mode))
        return attributes | faDirectory;
    // Anything that is neither a folder nor a regular file (socket, pipe, device) is a system file
    // rather than an archive.
    attributes |= S_ISREG(st->st_mode) ? faArchive : faSysFile;
    // Either test marks read-only: a file with mode 0444 is read-only even for a process that
    // access() would let write.
    if (::access(path.constData(), W_OK) != 0 || !(st->st_mode & S_IWUSR))
        attributes |= faReadOnly;
    return attributes;
}

// Tries UTF-8 first, then CP949 unless that yields a replacement character, else keeps ASCII bytes
// and shows each other byte as '?'. *utf8 reports only the first test.
QString shownName(const QByteArray &name, bool *utf8)
{
    *utf8 = isValidUtf8(name);
    if (*utf8)
        return QString::fromUtf8(name);
    const QString cp949 = fromCp949(name);
    if (!cp949.contains(QChar::ReplacementCharacter))
        return cp949;
    QString shown;
    for (char c : name)
        shown += uchar(c) < 0x80 ? QChar::fromLatin1(c) : QChar(u'?');
    return shown;
}

} // namespace

uint32_t FileAttributes(const QFileInfo &file)
{
    struct stat st;
    return attributesOf(QFile::encodeName(file.fileName()), QFile::encodeName(file.absoluteFilePath()), &st);
}

QList<FoundFile> FindFiles(const QString &folder, const QString &pattern, uint32_t mask)
{
    return FindFiles(QFile::encodeName(folder), pattern, mask);
}

QList<FoundFile> FindFiles(const QByteArray &dirPath, const QString &pattern, uint32_t mask)
{
    QList<FoundFile> found;
    DIR *dir = ::opendir(dirPath.constData());
    if (!dir)
        return found;
    // These patterns skip the regex: "*.*" as a wildcard would demand a dot, but here it also
    // lists names without one.
    const bool all = pattern.isEmpty() || pattern == QLatin1String("*.*") || pattern == QLatin1String("*");
    const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(pattern),
                                   QRegularExpression::CaseInsensitiveOption);
    // The slash is added only when missing, so "dir/" and "dir" both give "dir/name".
    const QByteArray prefix = dirPath.endsWith('/') ? dirPath : dirPath + '/';
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        FoundFile f;
        f.name = shownName(name, &f.utf8);
        f.nativeName = name;
        // The pattern is matched against the shown name, not the raw bytes.
        if (!all && !match.match(f.name).hasMatch())
            continue;
        struct stat st;
        f.attributes = attributesOf(name, prefix + name, &st);
        // An entry is dropped if it has any bit outside mask: with mask faDirectory|faArchive, a
        // hidden file (faHidden|faArchive) or a read-only one is left out.
        if ((f.attributes & ~mask) != 0)
            continue;
        f.size = f.attributes & faDirectory ? 0 : qint64(st.st_size);
        found << f;
    }
    ::closedir(dir);
    // stable_sort keeps readdir order among names that differ only in letter case.
    std::stable_sort(found.begin(), found.end(), [](const FoundFile &a, const FoundFile &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return found;
}

} // namespace plat
