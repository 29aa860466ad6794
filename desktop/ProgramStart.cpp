/*
 * Runs the last stage of program start-up: the resource bundle check, then the splash, the forms
 * built from a name-to-factory registry, and the Qt message loop. RunSplashAndForms owns every
 * created form until the loop ends and then destroys them in reverse creation order.
 */
#include "desktop/ProgramStart.h"

#include "desktop/SplashForm.h"
#include "platform/ApplicationTitle.h"
#include "platform/Beep.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/ResourceBundle.h"

#include <QApplication>
#include <QTimer>

std::vector<std::pair<QString, std::unique_ptr<QObject>>>
StartupFormRegistry::createInOrder(const QStringList &order) const
{
    std::vector<std::pair<QString, std::unique_ptr<QObject>>> created;
    for (const QString &name : order) {
        const auto it = m_factories.find(name);
        // Names without a factory are skipped silently, so order may list forms that only one
        // program has.
        if (it == m_factories.end())
            continue;
        created.emplace_back(name, std::unique_ptr<QObject>(it->second()));
    }
    return created;
}

bool CheckResourceFile()
{
    if (!plat::ResourceBundle::findBundleFile().isEmpty())
        return true;
    plat::MessageBox(QStringLiteral("resource.dll 파일을 찾을 수 없습니다."), QStringLiteral("파일에러"), plat::MB_OK);
    plat::Beep();
    return false;
}

int RunSplashAndForms(const StartupFormRegistry &registry, const QStringList &order, const QString &displayName,
                      QPointer<QWidget> &mainWindow, int splashMs)
{
    auto splash = std::make_unique<TSplashForm>();
    splash->show();
    splash->repaint();
    // The title names the program's boxes; Qt's display name would follow
    // every window title instead.
    plat::SetApplicationTitle(displayName);
    // Undo and clip files of runs that were killed.
    plat::removeStaleInstanceFolders();

    auto forms = registry.createInOrder(order);
    for (auto &[name, object] : forms) {
        if (name == QLatin1String("TMainForm"))
            mainWindow = qobject_cast<QWidget *>(object.get());
    }

    // Capturing by reference works because the lambda can only run inside exec() below, while this
    // frame is alive. mainWindow is a QPointer, so it is null if TMainForm was not created or is
    // not a widget.
    QTimer::singleShot(splashMs, qApp, [&splash, &mainWindow] {
        splash.reset();
        if (mainWindow)
            mainWindow->show();
    });
    const int code = QApplication::exec();

    // The splash is freed here as well in case the loop ended before the timer fired. Forms are
    // popped from the back, so they are destroyed in reverse creation order.
    splash.reset();
    while (!forms.empty())
        forms.pop_back();
    return code;
}
