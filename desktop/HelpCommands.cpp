/*
 * Opens help and web addresses and starts the sibling program. The user gets a message whenever a
 * step fails. On failure, tellPageNotOpened picks a reason from the address and, for a web
 * address, from the connection state. An About value that is empty or "0" counts as unset.
 */
#include "desktop/HelpCommands.h"
#include "platform/PathInMessage.h"

#include "desktop/HelpForm.h"
#include "desktop/WebBrowser.h"
#include "platform/Dialogs.h"
#include "platform/Net.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "sheet/QV_Commlib.h"

#include <QApplication>
#include <QDir>

namespace {

// Tells why url could not be opened.
void tellPageNotOpened(const QString &url)
{
    QString reason;
    // Empty and "0" both mean no address is set. OpenHomePage uses the same rule to skip opening.
    if (url.isEmpty() || url == QLatin1String("0")) {
        reason = QStringLiteral("페이지 주소가 설정되어 있지 않습니다.");
    } else if (TWebBrowser::IsWebAddress(url)) {
        reason = QStringLiteral("웹 브라우저를 찾을 수 없거나 시작할 수 없습니다.");
        // The connection is checked only after the browser failed. Its note is appended to the
        // browser reason rather than replacing it.
        if (!plat::isInternetConnected())
            reason += QStringLiteral("\n인터넷에 연결 되어 있지 않습니다.");
    } else {
        reason = QStringLiteral("주소가 올바르지 않습니다.");
    }
    plat::ShowMessage(QStringLiteral("페이지를 열 수 없습니다: %1\n%2").arg(url, reason));
}

} // namespace

bool OpenWebPage(const QString &url)
{
    if (plat::shellOpen(url))
        return true;
    tellPageNotOpened(url);
    return false;
}

THelpForm *OpenHelpAddress(QWidget *owner, const QString &url)
{
    // A web address is trimmed and opened with no window made. Anything else opens in a new help
    // window, which the caller must show.
    if (TWebBrowser::IsWebAddress(url)) {
        OpenWebPage(url.trimmed());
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
        OpenWebPage(url);
}

void OpenAboutAddress(const QString &key)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString url = ReadIniString(IniFileName, QStringLiteral("About"), key);
    const bool opened = plat::shellOpen(url);
    QApplication::restoreOverrideCursor();
    if (!opened)
        tellPageNotOpened(url);
}

bool StartProgramBeside(const QString &relative)
{
    // findNoCase gives an empty path when nothing matches. The message then shows the cleaned path
    // that was looked for.
    const QString path = plat::findNoCase(plat::programFolder(), relative);
    if (path.isEmpty()) {
        plat::ShowMessage(QDir::cleanPath(QDir(plat::programFolder()).filePath(relative))
                          + QStringLiteral(" 파일을 찾을 수 없습니다."));
        return false;
    }
    QString error;
    if (!plat::startProgram(path, {}, {}, &error)) {
        plat::ShowMessage(QStringLiteral("%1 프로그램을 시작할 수 없습니다.\n%2").arg(plat::pathInMessage(path), error));
        return false;
    }
    return true;
}
