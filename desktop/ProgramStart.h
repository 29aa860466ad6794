#pragma once
// Start-up steps both programs run: the factories of their forms, the
// RESOURCE.DLL check, and the end of the start (splash, forms, message loop).
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// Factories of the forms that exist; each program adds those of its own.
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

// "RESOURCE.DLL" beside the program (matched without regard to case). When it
// is missing: the box "resource.dll 파일을 찾을 수 없습니다." / "파일에러" with OK,
// a beep, and false.
bool CheckResourceFile();

// The end of both programs' start: shows the splash, sets the program's
// title (the caption of its boxes, plat::SetApplicationTitle),
// removes the temporary folders of instances no longer running, creates the
// forms of order from registry, after splashMs frees the splash
// and shows the main window ("TMainForm", also put into mainWindow), and runs
// the message loop; returns its exit code.
int RunSplashAndForms(const StartupFormRegistry &registry, const QStringList &order, const QString &displayName,
                      QPointer<QWidget> &mainWindow, int splashMs = 2000);
