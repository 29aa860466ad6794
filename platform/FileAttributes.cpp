#include "platform/FileAttributes.h"

#include <QDir>

namespace plat {

uint32_t FileAttributes(const QFileInfo &file)
{
    uint32_t attributes = 0;
    if (file.fileName().startsWith(u'.'))
        attributes |= faHidden;
    if (file.isDir()) {
        attributes |= faDirectory;
    } else if (file.isFile()) {
        attributes |= faArchive;
    } else {
        attributes |= faSysFile;
    }
    // A folder's write permission is about adding names to it, not about the
    // folder itself: only files are read-only. A file whose mode denies its
    // owner writing counts as read-only even for a user who may write anyway.
    if (!file.isDir() && file.exists() && (!file.isWritable() || !file.permission(QFileDevice::WriteOwner)))
        attributes |= faReadOnly;
    return attributes;
}

QList<QFileInfo> FindFiles(const QString &folder, const QString &pattern, uint32_t mask)
{
    QDir dir(folder);
    QStringList names;
    if (!pattern.isEmpty() && pattern != QLatin1String("*.*"))
        names << pattern;
    dir.setNameFilters(names);
    dir.setFilter(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    QList<QFileInfo> found;
    for (const QFileInfo &entry : dir.entryInfoList())
        if ((FileAttributes(entry) & ~mask) == 0)
            found << entry;
    return found;
}

} // namespace plat
