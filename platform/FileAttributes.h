#pragma once
// File attributes as the class library's file search gives them, from what
// Linux knows of a file: a folder is a directory; a name starting with a dot
// is hidden; a file the user or its owner may not write is read-only (a
// folder never is); any other regular file carries the archive bit; sockets,
// pipes and devices are system files.
#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <cstdint>

namespace plat {

constexpr uint32_t faReadOnly = 0x01;
constexpr uint32_t faHidden = 0x02;
constexpr uint32_t faSysFile = 0x04;
constexpr uint32_t faVolumeID = 0x08;
constexpr uint32_t faDirectory = 0x10;
constexpr uint32_t faArchive = 0x20;

uint32_t FileAttributes(const QFileInfo &file);

// One entry of a folder as FindFiles finds it.
struct FoundFile {
    // The name to show: the name's bytes read as UTF-8, else as CP949 (names
    // copied from Windows), else with each byte that is neither shown as "?".
    QString name;
    // The name's bytes as the file system keeps them.
    QByteArray nativeName;
    // False when the name's bytes are not UTF-8 (name is then not the path).
    bool utf8 = true;
    qint64 size = 0;
    uint32_t attributes = 0;
};

// The entries of folder whose names match pattern ("*.*" or "*" all, else
// wildcards matched without regard to case) and whose attributes all lie in
// mask, by name; "." and ".." are never among them. Names that are not
// UTF-8 are found too.
QList<FoundFile> FindFiles(const QString &folder, const QString &pattern, uint32_t mask);
// The same for a folder given by its path's bytes (a path that is not UTF-8).
QList<FoundFile> FindFiles(const QByteArray &folder, const QString &pattern, uint32_t mask);

} // namespace plat
