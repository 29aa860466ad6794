#pragma once
// Qt's own texts (standard buttons, file and printer dialogs) in Korean.
#include <QString>

class QCoreApplication;
class QFileDialog;

namespace plat {

// Installs Qt's Korean translation ("qtbase_ko" from Qt's
// translation folder, or from folder when given) on the application, with
// the few texts that catalogue lacks (the file list's "Folder"), and makes
// Korean the default locale (dates, file kinds). Returns 1 when installed,
// 0 when not found or already installed; a missing one is not an error (Qt
// then shows its English texts).
int installQtTranslations(QCoreApplication &app, const QString &folder = QString());

// The file dialog's list shows its dates as the default locale writes them
// (Qt's file model writes them as the system's locale does).
void localizeFileDialog(QFileDialog &dialog);

} // namespace plat
