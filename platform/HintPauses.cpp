/*
 * Applies application-wide hint timing: setHintPauses stores both pauses in file-level globals,
 * installs one application event filter that shows hints for the hide pause, and wraps the current
 * style in one whose tooltip wake-up delay is the show pause.
 */
#include "platform/HintPauses.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QToolTip>
#include <QWidget>

namespace plat {

namespace {

// -1 means not set, and then both the style and the filter leave Qt's own timing in place.
int g_hidePause = -1;
int g_pause = -1;

// The application's style with the wake-up delay of the hints.
class HintPauseStyle : public QProxyStyle {
public:
    explicit HintPauseStyle(const QString &base) : QProxyStyle(base) {}
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returned) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay && g_pause >= 0)
            return g_pause;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// Shows the hints of controls without a duration of their own for the
// hide pause.
class HintDuration : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() != QEvent::ToolTip || g_hidePause < 0)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        // Widgets with no hint, or with a duration of their own, get Qt's normal handling.
        if (!widget || widget->toolTip().isEmpty() || widget->toolTipDuration() > 0)
            return false;
        const auto *help = static_cast<QHelpEvent *>(e);
        QToolTip::showText(help->globalPos(), widget->toolTip(), widget, QRect(), g_hidePause);
        // Consuming the event keeps Qt from showing the same tooltip again with its default
        // duration.
        return true;
    }
};

} // namespace

void setHintPauses(int hidePauseMs, int pauseMs)
{
    g_hidePause = hidePauseMs;
    g_pause = pauseMs;
    static QPointer<HintDuration> filter;
    if (!filter) {
        filter = new HintDuration(qApp);
        qApp->installEventFilter(filter);
    }
    // Wrapped only once, so repeated calls do not stack proxies.
    if (!dynamic_cast<HintPauseStyle *>(QApplication::style()))
        QApplication::setStyle(new HintPauseStyle(QApplication::style()->name()));
}

int hintHidePause()
{
    return g_hidePause;
}

} // namespace plat
