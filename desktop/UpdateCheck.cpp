/*
 * Decides whether an update is offered and starts the updater. RunUpdateCheck picks a path from
 * which updater programs exist and finds the settings file. It downloads the version file named by
 * the settings' [Update] entries and replaces an old installed version with the registry value. It
 * then compares the versions by bytes, asks the user and starts the matching updater, recording
 * each step in UpdateCheckResult. RunMenuUpdateCheck reuses these pieces, but it picks the
 * settings file by presence, compares the registry value for equality and starts the updater only
 * after the window has closed.
 */
#include "desktop/UpdateCheck.h"
#include "platform/PathInMessage.h"

#include "desktop/SingleInstance.h"
#include "platform/Dialogs.h"
#include "platform/Net.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/TextCodec.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_Common.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kUpdateKey = QStringLiteral("Software\\VARNEX\\Update");
const QString kUpdate = QStringLiteral("Update");

QString programFile(const QString &name)
{
    return QDir(plat::programFolder()).filePath(name);
}

bool fileExists(const QString &name)
{
    // Present means that plat::readPath returns a non-empty path for the name.
    return !plat::readPath(name).isEmpty();
}

// [updatetype] "update" of UpdateType.dat, lower-cased.
bool readsLabelProgram()
{
    // The value is lower-cased first, so the mark matches in any case.
    return ReadIniString(programFile(QStringLiteral("UpdateType.dat")), QStringLiteral("updatetype"),
                         QStringLiteral("update"))
               .toLower()
        == QLatin1String("velloralabel");
}

} // namespace

QString FindUpdaterProgram(const QString &name)
{
    const QString folder = plat::programFolder();
    // The bare name is tried before the .exe name, so a file without an extension wins when both
    // exist.
    for (const QString &candidate : {name, name + QStringLiteral(".exe")}) {
        const QString path = plat::findNoCase(folder, candidate);
        if (!path.isEmpty() && QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QString UpdateVersionFileUrl(const QString &settingsFile)
{
    QString url = ReadIniString(settingsFile, kUpdate, QStringLiteral("URL"));
    // Ensures that exactly one slash joins the base address and the file name; an empty URL gives
    // just "/" followed by the file name.
    if (!url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    return url + ReadIniString(settingsFile, kUpdate, QStringLiteral("VersionFile"));
}

bool DownloadVersionFile(const QString &url, int totalTimeoutMs)
{
    plat::DownloadOptions options;
    options.maxSize = kVersionFileMaxBytes;
    options.totalTimeoutMs = totalTimeoutMs;
    // The idle wait is clamped to the total, so a short total timeout is not outlasted by the wait
    // for a single read.
    options.idleTimeoutMs = std::min(options.idleTimeoutMs, totalTimeoutMs);
    return DownloadFile(url, plat::writePath(QStringLiteral("version.dat")), options);
}

QString OfferedVersion()
{
    return ReadIniString(programFile(QStringLiteral("version.dat")), kUpdate, QStringLiteral("Version"));
}

bool VersionSortsBefore(const QString &a, const QString &b)
{
    // The order is by bytes, not by number: "9" sorts after "10", so only values of equal length,
    // such as eight-digit ones, compare as numbers would.
    return plat::encodeAnsi(a) < plat::encodeAnsi(b);
}

bool AskForUpdate()
{
    return plat::MessageBox(QStringLiteral("프로그램이 업데이트 되었습니다. 업데이트 하시겠습니까?"),
                            QStringLiteral("프로그램 업데이트"), plat::MB_OKCANCEL)
        == plat::IDOK;
}

UpdateCheckResult RunUpdateCheck(qint64 applicationHandle)
{
    UpdateCheckResult r;
    const QString prgUpdate = FindUpdaterProgram(QStringLiteral("PrgUpdate"));
    const QString prgUpdateEx = FindUpdaterProgram(QStringLiteral("PrgUpdateEx"));
    // Path A applies when neither newer updater is present; either one of them is enough for path
    // B.
    r.path = (prgUpdate.isEmpty() && prgUpdateEx.isEmpty()) ? UpdatePath::A : UpdatePath::B;

    // The label-program mark is read on both paths, so that a label program
    // with the newer updaters falls back to its own registry value.
    r.labelProgram = readsLabelProgram();
    if (r.path == UpdatePath::A) {
        if (r.labelProgram)
            r.settingsFile = programFile(QStringLiteral("Label.dat"));
        else if (fileExists(QStringLiteral("Sorvane.dat")))
            r.settingsFile = programFile(QStringLiteral("Sorvane.dat"));
        else
            return r; // no settings: every key would read "0", no address to ask
    } else {
        r.settingsFile = programFile(QStringLiteral("UpdateType.dat"));
    }

    r.versionFileUrl = UpdateVersionFileUrl(r.settingsFile);
    if (!DownloadVersionFile(r.versionFileUrl)) {
        r.outcome = UpdateCheckResult::DownloadFailed;
        return r;
    }

    r.installedVersion = ReadIniString(r.settingsFile, kUpdate, QStringLiteral("Version"));
    // An installed value that sorts before the path's threshold, an empty one included, is
    // replaced by the registry value for the program kind and written back to the settings file.
    const QString threshold = r.path == UpdatePath::A ? QStringLiteral("20080423") : QStringLiteral("20100723");
    if (VersionSortsBefore(r.installedVersion, threshold)) {
        r.installedVersion = ReadRegString(
            kUpdateKey, r.labelProgram ? QStringLiteral("LabelVersion") : QStringLiteral("CDVersion"),
            HKEY_LOCAL_MACHINE);
        WriteIniString(r.settingsFile, kUpdate, QStringLiteral("Version"), r.installedVersion);
    }

    r.offeredVersion = OfferedVersion();
    // Equal versions, or an installed version that sorts after the offered one, end the check here
    // as up to date.
    if (!VersionSortsBefore(r.installedVersion, r.offeredVersion)) {
        r.outcome = UpdateCheckResult::UpToDate;
        return r;
    }
    if (!AskForUpdate()) {
        r.outcome = UpdateCheckResult::Declined;
        return r;
    }

    QString shownName;
    if (r.path == UpdatePath::A) {
        shownName = QStringLiteral("RezadEdeziz");
        r.updater = FindUpdaterProgram(QStringLiteral("RezadEdeziz"));
    } else {
        // Path B records the handle in Label.Dat before either updater starts, and only
        // PrgUpdateEx also receives it, as its one argument.
        WriteOpenHandle(applicationHandle);
        if (!prgUpdateEx.isEmpty()) {
            r.updater = prgUpdateEx;
            r.updaterArgs = QStringList{QString::number(applicationHandle)};
        } else {
            r.updater = prgUpdate;
        }
    }
    r.outcome = UpdateCheckResult::UpdaterStarted;
    // A missing updater (or one that cannot be run) gets the same message as
    // any missing program file; the program still ends, as the user chose to
    // update.
    if (r.updater.isEmpty() || !plat::startProgram(r.updater, r.updaterArgs, plat::programFolder())) {
        // With no updater found on path A, the message shows the folder plus the bare name;
        // otherwise it shows the path that failed to start. The fields are cleared so the result
        // records no updater.
        const QString shown = r.updater.isEmpty() ? plat::programFolder() + QLatin1Char('/') + shownName : r.updater;
        r.updater.clear();
        r.updaterArgs.clear();
        plat::ShowMessage(plat::pathInMessage(shown) + QStringLiteral(" 파일을 찾을 수 없습니다."));
    }
    return r;
}

void RunMenuUpdateCheck(const std::function<bool()> &closeWindow)
{
    // When offline, the check ends before any file is looked at.
    if (!plat::isInternetConnected()) {
        plat::ShowMessage(QStringLiteral("인터넷에 연결 되어 있지 않습니다."));
        return;
    }
    const QString folder = plat::programFolder();
    QString settings = plat::findNoCase(folder, QStringLiteral("Label.dat"));
    QString valueName = QStringLiteral("LabelVersion");
    // Label.dat wins; only without it do Sorvane.dat and the CDVersion registry value apply.
    if (settings.isEmpty()) {
        settings = plat::findNoCase(folder, QStringLiteral("Sorvane.dat"));
        valueName = QStringLiteral("CDVersion");
    }
    // Without a settings file there is no address to ask.
    if (settings.isEmpty()) {
        plat::ShowMessage(QStringLiteral("업데이트를 확인할 수 없습니다.\n업데이트 설정 파일(Label.dat 또는 Sorvane.dat)이 "
                                         "프로그램 폴더에 없습니다."));
        return;
    }
    if (!DownloadVersionFile(UpdateVersionFileUrl(settings))) {
        plat::ShowMessage(QStringLiteral("업데이트를 확인할 수 없습니다. 업데이트 정보를 받지 못했습니다.\n")
                          + plat::downloadFailureText(plat::lastDownloadFailure()));
        return;
    }
    // Here the installed version comes only from the registry, and it must equal the offered
    // version exactly to count as current.
    const QString installed = ReadRegString(kUpdateKey, valueName, HKEY_LOCAL_MACHINE);
    if (installed == OfferedVersion()) {
        plat::ShowMessage(QStringLiteral("현재 프로그램은 최신 버전입니다."));
        return;
    }
    if (!AskForUpdate())
        return;
    // The updater replaces the program's files: it starts only once the
    // window (and its design) has closed.
    if (!closeWindow())
        return;
    const QString updater = FindUpdaterProgram(QStringLiteral("RezadEdeziz"));
    // Without the updater, OpenProgramFile is given the .exe name; the window has already closed
    // by then.
    if (updater.isEmpty())
        OpenProgramFile(QStringLiteral("RezadEdeziz.exe"));
    else
        plat::startProgram(updater);
}
