#include "desktop/HelpCommands.h"

#include "desktop/HelpForm.h"
#include "desktop/WebBrowser.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "sheet/QV_Commlib.h"

#include <QApplication>
#include <QDir>

THelpForm *OpenHelpAddress(QWidget *owner, const QString &url)
{
    if (TWebBrowser::IsWebAddress(url)) {
        plat::shellOpen(url.trimmed());
        return nullptr;
    }
    auto *help = new THelpForm(owner);
    help->WebBrowser1->Navigate(url);
    return help;
}

void OpenHomePage()
{
    const QString url = ReadIniString(IniFileName, QStringLiteral("About"), QStringLiteral("URL"));
    if (!url.isEmpty() && url != QLatin1String("0"))
        plat::shellOpen(url);
}

void OpenAboutAddress(const QString &key)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    plat::shellOpen(ReadIniString(IniFileName, QStringLiteral("About"), key));
    QApplication::restoreOverrideCursor();
}

bool StartProgramBeside(const QString &relative)
{
    const QString path = plat::findNoCase(plat::programFolder(), relative);
    if (path.isEmpty()) {
        plat::ShowMessage(QDir::cleanPath(QDir(plat::programFolder()).filePath(relative))
                          + QStringLiteral(" 파일을 찾을 수 없습니다."));
        return false;
    }
    QString error;
    if (!plat::startProgram(path, {}, {}, &error)) {
        plat::ShowMessage(QStringLiteral("%1 프로그램을 시작할 수 없습니다.\n%2").arg(path, error));
        return false;
    }
    return true;
}
