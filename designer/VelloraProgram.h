#pragma once
// Start-up of Vellora: the program block and the order in which the data
// module and the forms are created.
#include "desktop/ProgramStart.h"

#include <QStringList>

class SingleInstance;

// Class names of the data module and the forms in their order of creation;
// the first form ("TMainForm") is the main window.
const QStringList &VelloraCreationOrder();

// The forms of Vellora that exist so far (the main window among them).
void RegisterVelloraForms(StartupFormRegistry &registry);

// Steps of the program block before any window is created.
enum class StartupGate {
    Continue,
    NoResourceFile,  // end: RESOURCE.DLL is missing
    UpdaterStarted,  // end: an updater has been started
};
// Hand-over to a running instance (when instance is given: it reaches a
// running one, else listens itself), the RESOURCE.DLL check, the update check
// when online, and Label.Dat [OPENHANDLE] "HANDLE" := applicationHandle.
StartupGate RunStartupChecks(SingleInstance *instance, qint64 applicationHandle);

// The program block of Vellora; returns the exit code.
int VelloraProgramMain(int argc, char **argv);
