#pragma once
// Start-up of Vellora: the program block and the order in which the data
// module and the forms are created.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class SingleInstance;

// Class names of the data module and the forms in their order of creation;
// the first form ("TMainForm") is the main window.
const QStringList &VelloraCreationOrder();

// Factories of the forms that exist. A form unit adds its factory in
// RegisterVelloraForms (VelloraProgram.cpp).
class StartupFormRegistry {
public:
    using Factory = std::function<QObject *()>;

    void add(const QString &className, Factory factory) { m_factories[className] = std::move(factory); }
    bool contains(const QString &className) const { return m_factories.count(className) != 0; }

    // Creates, in the order given, every class that has a factory. The
    // objects are returned with their class names, in creation order.
    std::vector<std::pair<QString, std::unique_ptr<QObject>>> createInOrder(const QStringList &order) const;

private:
    std::map<QString, Factory> m_factories;
};

// The forms of Vellora that exist so far (the main window among them).
void RegisterVelloraForms(StartupFormRegistry &registry);

// "RESOURCE.DLL" beside the program (matched without regard to case). When it
// is missing: the box "resource.dll 파일을 찾을 수 없습니다." / "파일에러" with OK,
// a beep, and false.
bool CheckResourceFile();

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

// The end of both programs' start: shows the splash, sets the program's
// title (the caption of its boxes, plat::SetApplicationTitle),
// creates the forms of order from registry, after splashMs frees the splash
// and shows the main window ("TMainForm", also put into mainWindow), and runs
// the message loop; returns its exit code.
int RunSplashAndForms(const StartupFormRegistry &registry, const QStringList &order, const QString &displayName,
                      QPointer<QWidget> &mainWindow, int splashMs = 2000);

// The program block of Vellora; returns the exit code.
int VelloraProgramMain(int argc, char **argv);
