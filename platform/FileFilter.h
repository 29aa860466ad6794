#pragma once
// File dialogs, and their filters written as the programs keep them:
// "Text|*.a;*.b|...".
#include <QStringList>

class QFileDialog;

namespace plat {

// "Text|pattern;pattern|Text|pattern" as Qt name filters ("Text (pattern
// pattern)"). A text that already ends in its own patterns in parentheses
// ("라벨 문서 (*.lbl)|*.lbl") keeps them once.
QStringList QtNameFilters(const QString &filter);

// Sets dialog up as the programs' file dialog: Qt's own (not the desktop's),
// in Korean, with name filters that ignore letter case as the programs' file
// names do ("x.LBL" is a label document); to open an existing file or to
// save one, with filter in the form above (empty: none).
void setUpFileDialog(QFileDialog &dialog, bool save, const QString &filter = QString());

// Shows dialog; the file chosen, or empty when cancelled.
QString chosenFile(QFileDialog &dialog);

} // namespace plat
