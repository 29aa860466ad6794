// The auto-save target: the design's own file, or for an untitled design a
// temporary file named by the time of its first auto-save.
#include "cdlabel/MainForm.h"

#include "platform/Paths.h"

#include <QDir>
#include <QTime>

namespace sorvane {

QString TMainForm::AutoSaveTarget()
{
    if (!CurrentFileName.isEmpty()) {
        AutoSaveFileName.clear();
        return CurrentFileName;
    }
    if (AutoSaveFileName.isEmpty()) {
        QString folder = Options.AutoSaveFolder.isEmpty() ? plat::userFolder() : plat::toLocalPath(Options.AutoSaveFolder);
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        const QTime now = AutoSaveClock ? AutoSaveClock() : QTime::currentTime();
        AutoSaveFileName = folder + QStringLiteral("Tmp") + now.toString(QStringLiteral("HHmmss")) +
                           QStringLiteral(".tmp");
    }
    return AutoSaveFileName;
}

} // namespace sorvane
