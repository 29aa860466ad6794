/*
 * Opens the file chosen in the file dialog as a data list on one of three members. Access and
 * Excel files close ADOConnection, give it new settings, let the user pick a table and run
 * RunTableQuery on ADOQuery. Paradox and dBase files point Table at the file's folder and name,
 * and comma text is first imported into a Paradox working table. Execute sets FileName, which
 * every Open and Reopen call reads, and each entry throws DbError when the member it needs is
 * unset.
 */
#include "datalist/QV_OpenTableDialog.h"

#include "datalist/ListFileDialog.h"
#include "datalist/QV_OpenTableName.h"
#include "platform/Dialogs.h"
#include "platform/db/ListCondition.h"
#include "platform/PathInMessage.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>

using namespace plat::db;

namespace {
const QString kJet = QStringLiteral("Microsoft.Jet.OLEDB.4.0");

// The error each entry throws when a needed member was never set, with that member's name in the
// message.
DbError missing(const char *what)
{
    return DbError(DbError::Kind::MissingTable, QStringLiteral("%1이(가) 연결되지 않았습니다.").arg(QLatin1String(what)));
}
} // namespace

void TQV_OpenTableDialog::OpenAccess()
{
    if (!ADOConnection)
        throw missing("ADOConnection");
    // The connection is closed before its settings change, and ChooseTable then reads the tables
    // of the new file through it.
    ADOConnection->close();
    ADOConnection->connectionString = FileName;
    ADOConnection->provider = kJet;
    ChooseTable();
}

void TQV_OpenTableDialog::OpenExcel()
{
    if (!ADOConnection)
        throw missing("ADOConnection");
    ADOConnection->close();
    QString &c = ADOConnection->connectionString;
    c = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Password=\"\";");
    c += QStringLiteral("Data Source=") + FileName + QLatin1Char(';');
    c += QStringLiteral("Extended Properties=\"Excel 8.0\";");
    c += QStringLiteral("Extended Properties=\"Excel 8.0;HDR=YES;DBQ=\";");
    c += QStringLiteral("Persist Security Info=True");
    ChooseTable();
}

void TQV_OpenTableDialog::OpenExcel2007()
{
    if (!ADOConnection)
        throw missing("ADOConnection");
    ADOConnection->close();
    QString &c = ADOConnection->connectionString;
    c = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Password=\"\";");
    c = QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Password=\"\";User ID=Admin;");
    c += QStringLiteral("Data Source=") + FileName + QStringLiteral(";Mode=Share Deny None;");
    c += QStringLiteral("Extended Properties=\"Excel 12.0;HDR=YES\";");
    ChooseTable();
}

void TQV_OpenTableDialog::ReopenAccess(const QString &table)
{
    if (!ADOConnection)
        throw missing("ADOConnection");
    ADOConnection->close();
    ADOConnection->connectionString = FileName;
    ADOConnection->provider = kJet;
    TableName = table;
    RunTableQuery();
}

void TQV_OpenTableDialog::ReopenExcel(const QString &table)
{
    if (!ADOConnection)
        throw missing("ADOConnection");
    ADOConnection->close();
    QString &c = ADOConnection->connectionString;
    // The suffix is compared in lower case, so .XLSX also gets the 12.0 string that OpenExcel2007
    // builds; any other extension gets an Excel 8.0 string.
    if (QFileInfo(FileName).suffix().toLower() == QLatin1String("xlsx")) {
        c = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Password=\"\";");
        c = QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Password=\"\";User ID=Admin;");
        c += QStringLiteral("Data Source=") + FileName + QStringLiteral(";Mode=Share Deny None;");
        c += QStringLiteral("Extended Properties=\"Excel 12.0;HDR=YES\";");
    } else {
        c = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Password=\"\";");
        c += QStringLiteral("Data Source=") + FileName + QLatin1Char(';');
        c += QStringLiteral("Extended Properties=\"Excel 8.0\";");
        c += QStringLiteral("Persist Security Info=True");
    }
    TableName = table;
    RunTableQuery();
}

void TQV_OpenTableDialog::RunTableQuery()
{
    if (!ADOQuery)
        throw missing("ADOQuery");
    ADOQuery->close();
    ADOQuery->sql() = QStringList{QStringLiteral("SELECT * FROM ") + plat::db::conditionBracketedName(TableName)};
    ADOQuery->open();
}

bool TQV_OpenTableDialog::Execute()
{
    // The false asks for a file to open. An empty name means the dialog was cancelled, and
    // FileName and FilterIndex then keep their earlier values.
    const ListFileChoice c = RunListFileDialog(OwnerWindow, false, Filter, FilterIndex, FileName);
    if (c.fileName.isEmpty())
        return false;
    FileName = c.fileName;
    FilterIndex = c.filterIndex;
    return true;
}

void TQV_OpenTableDialog::ChooseTable()
{
    // Without a callback the table-name window lists the connection's tables. Cancel, or OK with
    // no row current, clears TableName and leaves the query unchanged.
    if (!ChooseTableName) {
        TQV_OpenTableNameFrm frm(OwnerWindow);
        frm.Connection = ADOConnection;
        frm.FormShow();
        if (plat::runModal(frm) != plat::mrOk || frm.Lsb_TableList->currentRow() < 0) {
            TableName.clear();
            return;
        }
        TableName = frm.Lsb_TableList->currentItem()->text();
        RunTableQuery();
        return;
    }
    const QStringList names = ADOConnection->tableNames();
    // An empty table list never reaches the callback. An answer outside 0..size-1, such as -1 or 3
    // for three tables, counts as no choice.
    const int chosen = ChooseTableName && !names.isEmpty() ? ChooseTableName(names) : -1;
    if (chosen < 0 || chosen >= names.size()) {
        TableName.clear();
        return;
    }
    TableName = names[chosen];
    RunTableQuery();
}

void TQV_OpenTableDialog::openEngineTable(TableType type, const QString &path)
{
    if (!Table)
        throw missing("Table");
    Table->close();
    // The engine table is addressed by folder and file name, so C:/data/cust.db gives database
    // C:/data and table cust.db.
    const QFileInfo fi(path);
    Table->setDatabaseName(fi.absolutePath());
    Table->setTableName(fi.fileName());
    Table->setTableType(type);
    Table->open();
}

void TQV_OpenTableDialog::OpenParadox() { openEngineTable(TableType::Paradox, FileName); }

void TQV_OpenTableDialog::OpenDBase() { openEngineTable(TableType::DBase, FileName); }

void TQV_OpenTableDialog::ImportText()
{
    if (!Table)
        throw missing("Table");
    // A working table that holds changes the text file lacks is made again
    // only when the user says so; else it is opened as it is.
    const WorkingTableState state = workingTableState(FileName);
    if (state.exists && state.tableChanged) {
        const QString question =
            QStringLiteral("'%1'의 작업 표에 텍스트 파일에 없는 변경 내용이 있습니다.\n작업 표: %2\n")
                .arg(plat::pathInMessage(QFileInfo(FileName).fileName()),
                     plat::pathInMessage(QDir::toNativeSeparators(workingTableOf(FileName))))
            + (state.textChanged ? QStringLiteral("텍스트 파일도 작업 표를 만든 뒤에 바뀌었습니다.\n") : QString())
            + QStringLiteral("\n예: 변경한 작업 표를 엽니다.\n"
                             "아니요: 텍스트 파일을 다시 읽어 작업 표를 새로 만듭니다 (작업 표의 변경 내용은 없어집니다).");
        // Yes opens the changed working table and skips the import; No falls through and rebuilds
        // the working table from the text.
        if (plat::MessageBox(question, QStringLiteral("텍스트 목록"), plat::MB_YESNO | plat::MB_ICONQUESTION, OwnerWindow)
            == plat::IDYES) {
            openEngineTable(TableType::Paradox, workingTableOf(FileName));
            return;
        }
    }
    Table->close();
    QString notice;
    // recordWorkingTable runs only after the new working table opened, so a throwing import or
    // open leaves it unrecorded.
    openEngineTable(TableType::Paradox, importCommaText(FileName, &notice));
    recordWorkingTable(FileName);
    // Lines with more or fewer values than fields are imported as far as they
    // go; the user is told which.
    if (!notice.isEmpty())
        plat::MessageBox(notice, QStringLiteral("텍스트 목록"), plat::MB_OK | plat::MB_ICONWARNING, OwnerWindow);
}
