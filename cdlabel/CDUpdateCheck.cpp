/*
 * Decides at start-up whether to offer an update, and acts on that decision. DecideCDUpdate is a
 * pure function of the gathered facts. RunSorvaneUpdateCheck calls it twice. The first call uses
 * only which files lie beside the program, to learn the settings file and so the version-file
 * address. After the download succeeds, the versions are read from the settings file, the registry
 * and the downloaded file, and the second call makes the real decision. The order is: write back
 * the version, ask the user, then start the updater.
 */
#include "cdlabel/CDUpdateCheck.h"
#include "platform/PathInMessage.h"

#include "desktop/UpdateCheck.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "sheet/QV_Commlib.h"

#include <QDir>

namespace sorvane {

namespace {
const QString kUpdateKey = QStringLiteral("Software\\VARNEX\\Update");
const QString kUpdate = QStringLiteral("Update");
const QString kVersion = QStringLiteral("Version");

// Joins a bare file name to the program folder. All settings files and the updater's fallback path
// are resolved beside the program this way.
QString programFile(const QString &name)
{
    return QDir(plat::programFolder()).filePath(name);
}
} // namespace

CDUpdateDecision DecideCDUpdate(const CDUpdateFacts &f)
{
    CDUpdateDecision d;
    d.updaterPath = f.hasPrgUpdate || f.hasPrgUpdateEx;
    if (d.updaterPath) {
        d.settingsFile = QStringLiteral("CDRUpdateType.dat");
        d.installedVersion = f.cdrVersion;
        // A file version sorting before this fixed text is replaced by the registry's CDVersion.
        // The flag then has RunSorvaneUpdateCheck copy that registry value into CDRUpdateType.dat.
        if (VersionSortsBefore(d.installedVersion, QStringLiteral("20100723"))) {
            d.installedVersion = f.cdVersionReg;
            d.writeBackVersion = true;
        }
        d.updater = f.hasPrgUpdateEx ? QStringLiteral("PrgUpdateEx") : QStringLiteral("PrgUpdate");
    } else {
        // The comparison ignores case through toLower. Without the label type and without
        // Sorvane.dat, settingsFile stays empty, which forces offer to false below.
        d.labelProgram = f.updateType.toLower() == QLatin1String("velloralabel");
        if (d.labelProgram)
            d.settingsFile = QStringLiteral("Label.dat");
        else if (f.hasSorvaneDat)
            d.settingsFile = QStringLiteral("Sorvane.dat");
        d.installedVersion = d.labelProgram ? f.labelVersionReg : f.cdVersionReg;
        d.updater = QStringLiteral("RezadEdeziz");
    }
    // An offer needs both a settings file and an installed version that VersionSortsBefore places
    // ahead of the offered one.
    d.offer = !d.settingsFile.isEmpty() && VersionSortsBefore(d.installedVersion, f.offeredVersion);
    return d;
}

CDUpdateResult RunSorvaneUpdateCheck()
{
    CDUpdateFacts f;
    f.hasPrgUpdate = !FindUpdaterProgram(QStringLiteral("PrgUpdate")).isEmpty();
    f.hasPrgUpdateEx = !FindUpdaterProgram(QStringLiteral("PrgUpdateEx")).isEmpty();
    f.hasSorvaneDat = !plat::readPath(QStringLiteral("Sorvane.dat")).isEmpty();
    // updateType is only read when neither updater exists, since only that branch of
    // DecideCDUpdate looks at it.
    if (!f.hasPrgUpdate && !f.hasPrgUpdateEx)
        f.updateType = ReadIniString(programFile(QStringLiteral("UpdateType.dat")), QStringLiteral("updatetype"),
                                     QStringLiteral("update"));

    CDUpdateResult r;
    // No versions are known yet, so this first decision only fixes settingsFile and updater; its
    // offer is not used. An empty settingsFile returns with outcome NoSettings.
    r.decision = DecideCDUpdate(f);
    if (r.decision.settingsFile.isEmpty())
        return r; // no settings: no address to ask
    // The update settings file is read by its path; the program's own
    // settings file (IniFileName) stays as it is.
    const QString settings = programFile(r.decision.settingsFile);
    r.versionFileUrl = UpdateVersionFileUrl(settings);
    if (!DownloadVersionFile(r.versionFileUrl)) {
        r.outcome = CDUpdateResult::DownloadFailed;
        return r;
    }
    // cdrVersion is only meaningful on the updater branch, where the settings file is
    // CDRUpdateType.dat.
    if (r.decision.updaterPath)
        f.cdrVersion = ReadIniString(settings, kUpdate, kVersion);
    f.cdVersionReg = ReadRegString(kUpdateKey, QStringLiteral("CDVersion"), HKEY_LOCAL_MACHINE);
    f.labelVersionReg = ReadRegString(kUpdateKey, QStringLiteral("LabelVersion"), HKEY_LOCAL_MACHINE);
    f.offeredVersion = OfferedVersion();
    // The presence facts are unchanged, so settingsFile and updater match the first decision; only
    // the version fields and offer change.
    r.decision = DecideCDUpdate(f);
    if (r.decision.writeBackVersion)
        WriteIniString(settings, kUpdate, kVersion, r.decision.installedVersion);
    if (!r.decision.offer) {
        r.outcome = CDUpdateResult::UpToDate;
        return r;
    }
    if (!AskForUpdate()) {
        r.outcome = CDUpdateResult::Declined;
        return r;
    }
    // The outcome stays UpdaterStarted even if the start fails below. Callers see the failure as
    // an empty updaterPath.
    r.outcome = CDUpdateResult::UpdaterStarted;
    r.updaterPath = FindUpdaterProgram(r.decision.updater);
    if (r.updaterPath.isEmpty() || !plat::startProgram(r.updaterPath, {}, plat::programFolder())) {
        // The message names the found path. If no updater was found, it names the expected
        // "<updater>.exe" in the program folder.
        const QString shown = r.updaterPath.isEmpty()
            ? QDir(plat::programFolder()).filePath(r.decision.updater + QStringLiteral(".exe"))
            : r.updaterPath;
        r.updaterPath.clear();
        plat::ShowMessage(plat::pathInMessage(shown) + QStringLiteral(" 파일을 찾을 수 없습니다."));
    }
    return r;
}

} // namespace sorvane
