/*
 * Loads a .cur file from the program's Cur folder, decodes it with plat::ReadCursorFile and
 * installs it both in the caller's slot and as a platform custom cursor under the given id.
 * LoadToolCursor only fixes the id to crToolSlot.
 */
#include "desktop/ToolCursor.h"

#include "platform/CursorFile.h"
#include "sheet/QV_Commlib.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>

bool LoadToolCursor(const QString &name, std::unique_ptr<QCursor> &slot)
{
    return LoadProgramCursor(name, crToolSlot, slot);
}

bool LoadProgramCursor(const QString &name, plat::TCursor id, std::unique_ptr<QCursor> &slot)
{
    const QString dir = ProgramFolder + QStringLiteral("Cur");
    // Names beside the program are matched without regard to case.
    QString path = dir + QLatin1Char('/') + name + QStringLiteral(".cur");
    if (!QFile::exists(path)) {
        // QDir name filters ignore case unless told otherwise, so this finds the file when only
        // the case of its name differs.
        const QStringList hits = QDir(dir).entryList({name + QStringLiteral(".cur")}, QDir::Files);
        if (!hits.isEmpty())
            path = dir + QLatin1Char('/') + hits.first();
    }
    QFile file(path);
    QImage image;
    QPoint hot;
    // At most 1 MiB is read, and a failed open or decode empties the slot.
    if (!file.open(QIODevice::ReadOnly) || !plat::ReadCursorFile(file.read(1 << 20), image, hot)) {
        // A missing cursor leaves the platform's default.
        slot.reset();
        plat::setCustomCursor(id, QCursor(Qt::ArrowCursor));
        return false;
    }
    const QCursor cursor(QPixmap::fromImage(image), hot.x(), hot.y());
    slot = std::make_unique<QCursor>(cursor);
    plat::setCustomCursor(id, cursor);
    return true;
}
