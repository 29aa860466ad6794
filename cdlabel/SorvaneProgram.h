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
// The forms that start-up makes, in the order above. The objects' and the
// designer's dialogs of that order (gradient, picture, word art, options,
// image effects, barcodes, contact, shape, text box, special characters,
// tips, help, about) are made by the commands that show them, with the main
// window as owner, as the label designer does.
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
