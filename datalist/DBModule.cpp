#include "datalist/DBModule.h"

#include <QDir>
#include <QFileInfo>

using plat::db::DbError;

namespace {

// The file of that name in folder, its name matched without regard to case;
// "" when there is none.
QString findNoCase(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || name.isEmpty())
        return {};
    const QDir dir(folder);
    if (QFileInfo(dir.filePath(name)).isFile())
        return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return {};
}

} // namespace

TDBModule::TDBModule(const QString &programFolder, const QString &specTableName, const QString &userFolder)
    : programFolder_(programFolder), specTableName_(specTableName), userFolder_(userFolder)
{
    try {
        openSpecTable();
    } catch (const DbError &e) {
        lastError_ = e.message();
    }
}

QString TDBModule::specFile() const
{
    const QString user = findNoCase(userFolder_, specTableName_);
    if (!user.isEmpty())
        return user;
    const QString prog = findNoCase(programFolder_, specTableName_);
    return prog.isEmpty() ? QDir(programFolder_).filePath(specTableName_) : prog;
}

void TDBModule::openSpecTable()
{
    SpecTable.close();
    const QString file = specFile();
    SpecTable.setFileName(file);
    SpecTable.setWriteFileName(userFolder_.isEmpty() ? file : QDir(userFolder_).filePath(QFileInfo(file).fileName()));
    try {
        SpecTable.open();
        lastError_.clear();
    } catch (const DbError &e) {
        lastError_ = e.message();
        throw;
    }
}

bool TDBModule::locateSpec(const QString &code)
{
    if (!SpecTable.isOpen())
        openSpecTable();
    return SpecTable.locate(QStringLiteral("Code"), code, true);
}

void TDBModule::openSpecQuery(const plat::db::Select &select)
{
    SpecQuery.close();
    SpecQuery.setFileName(specFile());
    SpecQuery.open(select);
}
