#pragma once
// The page view of the help, event and other windows: pages shipped beside
// the program are shown here; an address on the web is offered as a link
// that opens in the user's browser.
#include <QTextBrowser>

class TWebBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit TWebBrowser(QWidget *parent = nullptr);

    // A path relative to the program folder ("Help\index.htm"), an absolute
    // path or a file: address shows that page; an http(s) address shows a
    // link to it. Empty or "0" shows nothing.
    void Navigate(const QString &address);
    // What the last Navigate was given.
    QString LocationURL() const { return m_location; }
    // True when a page beside the program was found and shown.
    bool PageShown() const { return m_pageShown; }

    // True for http and https addresses.
    static bool IsWebAddress(const QString &address);

private:
    QString m_location;
    bool m_pageShown = false;
};
