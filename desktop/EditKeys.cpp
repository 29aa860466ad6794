/*
 * Gives Redo the shown key first, then whichever of Ctrl+Shift+Z and Ctrl+Y differs from it, so no
 * key repeats.
 */
#include "desktop/EditKeys.h"

#include <QAction>
#include <QKeySequence>

void SetRedoKeys(QAction *redo, const QString &shown)
{
    const QKeySequence first(shown);
    QList<QKeySequence> keys{first};
    for (const char *other : {"Ctrl+Shift+Z", "Ctrl+Y"})
        if (QKeySequence(QLatin1String(other)) != first)
            keys << QKeySequence(QLatin1String(other));
    redo->setShortcuts(keys);
}
