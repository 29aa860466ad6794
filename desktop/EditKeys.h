#pragma once
// Keys of the Edit menu both main windows share.
#include <QString>

class QAction;

// Redo answers Ctrl+Shift+Z and Ctrl+Y in both programs; the menu names
// shown, the key of the program's own.
void SetRedoKeys(QAction *redo, const QString &shown);
