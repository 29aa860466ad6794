#pragma once
// The update check run at start-up: compares the installed version with the
// one published on the update server and, when the user agrees, starts the
// updater program beside the program (the program then ends).
//
// Updater programs are ordinary programs in the program folder: "PrgUpdate",
// "PrgUpdateEx" and "RezadEdeziz", each with or without ".exe", names matched
// without regard to case.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

// Which settings and updaters the check uses.
enum class UpdatePath {
    A, // "RezadEdeziz", settings in Label.dat or Sorvane.dat
    B, // "PrgUpdateEx" / "PrgUpdate", settings in UpdateType.dat
};

struct UpdateCheckResult {
    enum Outcome {
        NoSettings,      // path A without a settings file
        DownloadFailed,  // the version file did not arrive whole (an HTTP error too)
        UpToDate,        // the installed version does not sort before the offered one
        Declined,        // the user did not answer OK
        UpdaterStarted,  // the user agreed: the program ends
    };
    Outcome outcome = NoSettings;
    UpdatePath path = UpdatePath::A;
    bool labelProgram = false;  // the label-program mark ([updatetype] update = "velloralabel")
    QString settingsFile;       // the update settings file (empty: none)
    QString versionFileUrl;
    QString installedVersion;
    QString offeredVersion;
    QString updater;            // full path of the updater started (empty when none could be)
    QStringList updaterArgs;

    // The program ends: the user agreed to update, whether or not the
    // updater could be found.
    bool updaterStarted() const { return outcome == UpdateCheckResult::UpdaterStarted; }
};

// Runs the whole check. applicationHandle is the number handed to
// "PrgUpdateEx" and written to Label.Dat [OPENHANDLE] "HANDLE" on path B.
UpdateCheckResult RunUpdateCheck(qint64 applicationHandle);

// Pieces of the check, shared with the Help menu's check.

// Path of the updater program "name" ("PrgUpdate") in the program folder,
// with or without ".exe", matched without regard to case; empty when absent.
QString FindUpdaterProgram(const QString &name);
// [Update] "URL" with "/" appended unless it ends in one, + [Update] "VersionFile".
QString UpdateVersionFileUrl(const QString &settingsFile);
// Downloads the version file into "version.dat" (the per-user copy, which a
// read of "version.dat" then finds first). False on any failure, on an answer
// of more than kVersionFileMaxBytes and when it takes longer than
// totalTimeoutMs (the check at start-up and from the menu waits no longer).
constexpr qint64 kVersionFileMaxBytes = 64 * 1024;
constexpr int kVersionFileTimeoutMs = 20000;
bool DownloadVersionFile(const QString &url, int totalTimeoutMs = kVersionFileTimeoutMs);
// "version.dat" [Update] "Version" (default "0").
QString OfferedVersion();
// Ordinal comparison of the bytes: a shorter text sorts first on a common prefix.
bool VersionSortsBefore(const QString &a, const QString &b);
// Asks "프로그램이 업데이트 되었습니다. 업데이트 하시겠습니까?"; true on OK.
bool AskForUpdate();

// The check of the Help menus: offline, equal and declined end it with their
// messages, a missing settings file or a failed download with one that says
// why; on OK the window is asked to close (closeWindow answers whether
// it did) and only a closed window starts "RezadEdeziz" beside the program.
// The settings file (Label.dat, else Sorvane.dat, beside the program) is
// chosen afresh each time; the program's own settings file stays as it is.
void RunMenuUpdateCheck(const std::function<bool()> &closeWindow);
