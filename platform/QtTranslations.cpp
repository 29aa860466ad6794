#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace plat {

namespace {
constexpr const char *kCatalogue = "qtbase_ko"; // widgets, dialogs, print support
}

int installQtTranslations(QCoreApplication &app, const QString &folder)
{
    const QString objectName = QStringLiteral("plat-qt-translation");
    if (app.findChild<QTranslator *>(objectName, Qt::FindDirectChildrenOnly))
        return 0;
    const QString dir = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto *translator = new QTranslator(&app);
    translator->setObjectName(objectName);
    if (!translator->load(QLatin1String(kCatalogue), dir) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return 0;
    }
    return 1;
}

} // namespace plat
