#pragma once
// Which actions of a window answer a key (a key two actions share does
// nothing at all).
#include <QAction>
#include <QKeySequence>
#include <QObject>
#include <QStringList>

namespace testenv {

// The texts of window's actions that have key among their shortcuts.
inline QStringList ActionsAnswering(const QObject &window, const char *key)
{
    QStringList owners;
    for (const QAction *a : window.findChildren<QAction *>())
        if (a->shortcuts().contains(QKeySequence(QLatin1String(key))))
            owners << a->text();
    return owners;
}

} // namespace testenv
