#pragma once
// Sorvane's update check at start-up. The decision is a pure function of
// what lies beside the program and what the files and the registry hold;
// RunSorvaneUpdateCheck gathers those, downloads the version file and acts.
#include <QString>

namespace sorvane {

struct CDUpdateFacts {
    bool hasPrgUpdate = false;    // "PrgUpdate" beside the program
    bool hasPrgUpdateEx = false;  // "PrgUpdateEx" beside the program
    bool hasSorvaneDat = false;   // "Sorvane.dat" beside the program
    QString updateType;           // UpdateType.dat [updatetype] update
    QString cdrVersion;           // CDRUpdateType.dat [Update] Version
    QString labelVersionReg;      // HKLM Software\VARNEX\Update LabelVersion
    QString cdVersionReg;         // HKLM Software\VARNEX\Update CDVersion
    QString offeredVersion;       // version.dat [Update] Version (after the download)
};

struct CDUpdateDecision {
    bool updaterPath = false;      // PrgUpdate or PrgUpdateEx lies beside the program
    bool labelProgram = false;     // UpdateType.dat names the label program
    QString settingsFile;          // file name beside the program; empty: none
    QString installedVersion;
    bool writeBackVersion = false; // CDRUpdateType.dat [Update] Version := installedVersion
    bool offer = false;            // the installed version sorts before the offered one
    QString updater;               // "PrgUpdateEx", "PrgUpdate" or "RezadEdeziz"
};

// Byte-wise "smaller" of the two texts (as the version texts are compared).
CDUpdateDecision DecideCDUpdate(const CDUpdateFacts &facts);

struct CDUpdateResult {
    enum Outcome { NoSettings, DownloadFailed, UpToDate, Declined, UpdaterStarted };
    Outcome outcome = NoSettings;
    CDUpdateDecision decision;
    QString versionFileUrl;
    QString updaterPath; // full path of the updater started (empty when none could be)
    bool updaterStarted() const { return outcome == UpdaterStarted; }
};

// The whole check; the updater gets no arguments.
CDUpdateResult RunSorvaneUpdateCheck();

} // namespace sorvane
