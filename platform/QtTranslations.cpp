#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace plat {

bool EnsureKoreanQtTranslations()
{
    static const bool installed = [] {
        if (!QCoreApplication::instance())
            return false;
        auto *t = new QTranslator(QCoreApplication::instance());
        if (!t->load(QStringLiteral("qtbase_ko"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            delete t;
            return false;
        }
        QCoreApplication::installTranslator(t);
        return true;
    }();
    return installed;
}

} // namespace plat
