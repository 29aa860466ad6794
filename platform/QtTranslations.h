#pragma once
// Qt's own texts (standard buttons, file and printer dialogs) in Korean.
#include <QString>

class QCoreApplication;

namespace plat {

// Installs Qt's Korean translation ("qtbase_ko" from Qt's
// translation folder, or from folder when given) on the application. Returns
// 1 when installed, 0 when not found or already installed; a missing one is
// not an error (Qt then shows its English texts).
int installQtTranslations(QCoreApplication &app, const QString &folder = QString());

} // namespace plat
