/*
 * Holds the program's data connections and the sheet catalogue table. The constructor wires each
 * query to its connection and each data source to its data set. It then opens the catalogue,
 * keeping any error as text instead of throwing. The catalogue is looked for in the user folder
 * first, then in the program folder, and writes go to the user folder. CreateProgramDataModule
 * makes one module and publishes it through the global DBModule pointer. When the catalogue
 * opened, it also registers a catalogue view as the default, and its owner undoes both on
 * destruction.
 */
#include "datalist/DBModule.h"

#include "datalist/NewJobCatalogue.h"
#include "platform/Paths.h"
#include "sheet/QV_Commlib.h"

#include <QObject>

#include <QDir>
#include <QFileInfo>

using plat::db::DbError;

namespace {

// The file of that name in folder, its name matched without regard to case;
// "" when there is none.
QString findFile(const QString &folder, const QString &name)
{
    // An empty folder or name never matches, and a match must be a regular file, not a folder.
    if (folder.isEmpty() || name.isEmpty())
        return {};
    const QString path = plat::findNoCase(folder, name);
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace

TDBModule::TDBModule(const QString &programFolder, const QString &tableName, const QString &userFolder)
    : programFolder_(programFolder), tableName_(tableName), userFolder_(userFolder)
{
    setUpDataLists();
    try {
        openSpecTable();
    } catch (const DbError &e) {
        lastError_ = e.message();
    }
}

void TDBModule::setUpDataLists()
{
    MDB_ADOQuery.connection = &MDB_ADOConnection;
    ADOQuery2.connection = &MDB_ADOConnection;
    DB_DataSource.dataSet = &MDB_ADOQuery;
    File_ADOQuery.connection = &File_ADOConnection;
    File_DataSource.dataSet = &File_Table;
    bc_ADOQuery.connection = &bc_ADOConnection;
    bc_DataSource.dataSet = &bc_ADOQuery;
    AddrListQuery.connection = &ADOAddrListConnect;
    AddrListQuery.sql() << QString();
    AddrListSource.dataSet = &AddrListQuery;
    // The zip-code database beside the program; connected when first used.
    QString folder = programFolder_;
    // A '/' is appended so that the file name joins the folder. An empty folder leaves a bare file
    // name.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    ADOAddrListConnect.close();
    ADOAddrListConnect.connectionString = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Password=\"\";");
    ADOAddrListConnect.connectionString += QStringLiteral("Data Source=") + folder + QStringLiteral("zipcode.mdb") + QLatin1Char(';');
    ADOAddrListConnect.connectionString += QStringLiteral("Persist Security Info=True");
}

QString TDBModule::catalogueFile() const
{
    // A copy in the user folder wins over one in the program folder. If neither folder has the
    // file, the program-folder path is returned anyway.
    const QString user = findFile(userFolder_, tableName_);
    if (!user.isEmpty())
        return user;
    const QString prog = findFile(programFolder_, tableName_);
    return prog.isEmpty() ? QDir(programFolder_).filePath(tableName_) : prog;
}

void TDBModule::openSpecTable()
{
    SpecTable.close();
    const QString file = catalogueFile();
    SpecTable.setFileName(file);
    // Reads come from the file that was found, while writes go to a file of the same name in the
    // user folder, when a user folder is set.
    SpecTable.setWriteFileName(userFolder_.isEmpty() ? file : QDir(userFolder_).filePath(QFileInfo(file).fileName()));
    try {
        SpecTable.open();
        // lastError_ is cleared on success and set before a failure is passed on, so lastError()
        // tells whether the last open worked.
        lastError_.clear();
    } catch (const DbError &e) {
        lastError_ = e.message();
        throw;
    }
}

bool TDBModule::locateSheet(const QString &code)
{
    // The catalogue is reopened on demand here, so this call can throw.
    if (!SpecTable.isOpen())
        openSpecTable();
    return SpecTable.locate(QStringLiteral("Code"), code, true);
}

void TDBModule::openCatalogueQuery(const plat::db::Select &select)
{
    SpecQuery.close();
    SpecQuery.setFileName(catalogueFile());
    SpecQuery.open(select);
}

TDBModule *DBModule = nullptr;
TSendDBName CurrentSendDBName;

namespace {
// Owns the program's data module and its catalogue view for the program's life.
class ProgramDataModule : public QObject {
public:
    ProgramDataModule()
    {
        const QString table = ReadIniString(IniFileName, QStringLiteral("Spectype"), QStringLiteral("SpecName"))
            + QLatin1Char('.') + ReadIniString(IniFileName, QStringLiteral("Spectype"), QStringLiteral("type"));
        m_module = std::make_unique<TDBModule>(plat::programFolder(), table, plat::userFolder());
        // The global pointer is set even when the catalogue failed to open. Only the catalogue
        // view needs a clean open.
        DBModule = m_module.get();
        // The new-job dialog lists the catalogue when it could be opened.
        if (m_module->lastError().isEmpty()) {
            m_catalogue = std::make_unique<TDBModuleCatalogue>(*m_module);
            SetDefaultSheetCatalogue(m_catalogue.get());
        }
        setObjectName(QStringLiteral("DBModule"));
    }
    ~ProgramDataModule() override
    {
        // Each global is cleared only while it still points at this object's module or view, so a
        // replacement set elsewhere is left alone.
        if (m_catalogue && DefaultSheetCatalogue() == m_catalogue.get())
            SetDefaultSheetCatalogue(nullptr);
        if (DBModule == m_module.get())
            DBModule = nullptr;
    }

private:
    std::unique_ptr<TDBModule> m_module;
    std::unique_ptr<TDBModuleCatalogue> m_catalogue;
};
} // namespace

QObject *CreateProgramDataModule()
{
    return new ProgramDataModule;
}
