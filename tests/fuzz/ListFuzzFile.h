#pragma once
// Writes a fuzz input to a file of the harness's own (readers of list files
// take paths) and returns its path. The folder is the harness's user folder
// too: the readers' temporary files go there, not into the shared one that
// every other program sweeps.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

inline QString listFuzzFile(const char *name, const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const bool ownUserFolder = qputenv("VELLORA_USER_DIR", dir.filePath(QStringLiteral("user")).toUtf8());
    (void)ownUserFolder;
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    return path;
}
