#pragma once
// Start-up of Sorvane: one instance per user, RESOURCE.DLL, the update
// check, the splash and the forms in their order.
#include <QStringList>

class SingleInstance;
class StartupFormRegistry;

namespace sorvane {

// Class names of the forms in their order of creation; the first
// ("TMainForm") is the main window.
const QStringList &SorvaneCreationOrder();
// The forms of Sorvane that exist so far.
void RegisterSorvaneForms(StartupFormRegistry &registry);

enum class SorvaneGate {
    Continue,
    HandedOver,     // end: a running instance was asked to come forward
    NoResourceFile, // end: RESOURCE.DLL is missing
    UpdaterStarted, // end: an updater has been started
};
// Before any window: hand-over to a running instance (else this one listens),
// the RESOURCE.DLL check and, when online, the update check.
SorvaneGate RunSorvaneStartupChecks(SingleInstance &instance);

// The program block; returns the exit code. splashMs: how long the splash
// stays before the main window shows.
int SorvaneProgramMain(int argc, char **argv, int splashMs = 2000);

} // namespace sorvane
