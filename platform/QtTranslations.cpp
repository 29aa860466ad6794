/*
 * Installs Qt's Korean catalogue on the application once, with a small translator for texts the
 * catalogue lacks, and makes Korean the default locale. A proxy model then makes a file dialog's
 * date column follow that default locale. A fixed object name on the catalogue translator is how a
 * repeated call detects the earlier install.
 */
#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace plat {

namespace {
constexpr const char *kCatalogue = "qtbase_ko"; // widgets, dialogs, print support

// Texts Qt shows that its Korean catalogue does not hold.
class MissingTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    // Reports itself as not empty even though it loads no file; every text it gives comes from the
    // table in translate.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char * = nullptr, int = -1) const override
    {
        // Only file icon provider texts are covered; an empty string means this translator has
        // none, so Qt asks the next translator or keeps the English source.
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return QString();
        static const struct {
            const char *source;
            const char *korean;
        } texts[] = {{"Folder", "폴더"},      {"File Folder", "폴더"},   {"Drive", "드라이브"},
                     {"Shortcut", "바로 가기"}, {"Alias", "바로 가기"}, {"Unknown", "알 수 없음"}};
        for (const auto &t : texts)
            if (qstrcmp(source, t.source) == 0)
                return QString::fromUtf8(t.korean);
        return QString();
    }
};

// The date column (3) of the file model in the default locale.
class LocaleDates : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only the display text of the date column is replaced, using the default locale's short
        // format; other columns and roles pass through unchanged.
        if (index.column() == 3 && role == Qt::DisplayRole)
            if (const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel()))
                return QLocale().toString(files->lastModified(mapToSource(index)), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }
};
} // namespace

int installQtTranslations(QCoreApplication &app, const QString &folder)
{
    const QString objectName = QStringLiteral("plat-qt-translation");
    // An installed catalogue is a direct child with this name; a failed load deletes its
    // translator, so a later call can try again.
    if (app.findChild<QTranslator *>(objectName, Qt::FindDirectChildrenOnly))
        return 0;
    const QString dir = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto *translator = new QTranslator(&app);
    translator->setObjectName(objectName);
    if (!translator->load(QLatin1String(kCatalogue), dir) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return 0;
    }
    // Goes with the catalogue (a translator leaves the application when freed).
    QCoreApplication::installTranslator(new MissingTexts(translator));
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    return 1;
}

void localizeFileDialog(QFileDialog &dialog)
{
    dialog.setProxyModel(new LocaleDates(&dialog));
}

} // namespace plat
