/*
 * Shows pages for the desktop windows in a text browser that handles its own link clicks: web and
 * mail links go to the system, links to existing local files stay in the view. Navigate turns an
 * address into one of four results: a cleared view, a link page for web addresses, a not-found
 * page, or the local file itself. It records the address and whether a file was shown.
 */
#include "desktop/WebBrowser.h"

#include "platform/Paths.h"
#include "platform/Shell.h"
#include "sheet/QV_Commlib.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

TWebBrowser::TWebBrowser(QWidget *parent) : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("WebBrowser1"));
    // Turned off so every click reaches the anchorClicked handler below instead of the browser
    // following it by itself.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")
            || url.scheme() == QLatin1String("mailto")) {
            plat::shellOpen(url.toString());
            return;
        }
        // Links between shipped pages stay in the window.
        const QUrl target = source().resolved(url);
        // Relative links resolve against the current page; a link that is not an existing local
        // file is ignored and the view stays put.
        if (target.isLocalFile() && QFileInfo::exists(target.toLocalFile()))
            setSource(target);
    });
}

bool TWebBrowser::IsWebAddress(const QString &address)
{
    const QString a = address.trimmed().toLower();
    return a.startsWith(QLatin1String("http://")) || a.startsWith(QLatin1String("https://"));
}

void TWebBrowser::Navigate(const QString &address)
{
    // Recorded before any check, so LocationURL returns the address even when nothing was found;
    // PageShown turns true only after a file is set.
    m_location = address;
    m_pageShown = false;
    const QString a = address.trimmed();
    if (a.isEmpty() || a == QLatin1String("0")) {
        clear();
        return;
    }
    if (IsWebAddress(a)) {
        const QString shown = a.toHtmlEscaped();
        setHtml(QStringLiteral("<p style='margin:16px'>이 페이지는 인터넷 브라우저에서 열립니다.</p>"
                               "<p style='margin:16px'><a href=\"%1\">%2</a></p>")
                    .arg(QString::fromLatin1(QUrl(a).toEncoded()).toHtmlEscaped(), shown));
        return;
    }
    QString path = a;
    if (path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        path = QUrl(path).toLocalFile();
    path = plat::toLocalPath(path);
    QString file;
    // An absolute path must exist as given; a relative one is searched under the program folder
    // without regard to case.
    if (QDir::isAbsolutePath(path))
        file = QFileInfo::exists(path) ? path : QString();
    else
        file = plat::findNoCase(plat::programFolder(), path);
    // Directories are rejected too, not only missing paths.
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        setHtml(QStringLiteral("<p style='margin:16px'>페이지를 찾을 수 없습니다: %1</p>").arg(a.toHtmlEscaped()));
        return;
    }
    setSource(QUrl::fromLocalFile(file));
    m_pageShown = true;
}
