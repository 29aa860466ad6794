// The data-list manager's file commands: open, save as a new file, and the
// choice of another table of the same Access file or workbook.
#include "datalist/DBAdminFrm.h"

#include "datalist/DBModule.h"
#include "datalist/DataListAccess.h"
#include "datalist/QV_OpenTableDialog.h"
#include "datalist/QV_SaveTableDialog.h"
#include "datalist/WorkProgress.h"
#include "platform/Dialogs.h"
#include "platform/db/DataSet.h"
#include "platform/db/ListFile.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_DBGrid.h"

#include <QFileInfo>

using namespace plat::db;

namespace {

// The dialog on the data module's members, as the window binds it when shown.
void bindDialog(TQV_OpenTableDialog &d, TDBModule &m)
{
    // Each dialog pointer is filled only when it is unset, so pointers the dialog already holds
    // are kept. Both ADO queries are then pointed at the dialog's connection, so they run on
    // whichever connection the dialog ends up with.
    if (!d.ADOConnection)
        d.ADOConnection = &m.MDB_ADOConnection;
    if (!d.ADOQuery)
        d.ADOQuery = &m.MDB_ADOQuery;
    if (!d.Table)
        d.Table = &m.DB_Table;
    m.MDB_ADOQuery.connection = d.ADOConnection;
    m.ADOQuery2.connection = d.ADOConnection;
}

} // namespace

void TDBAdminFrm::CreateFileDialogs()
{
    // QV_OpenTableDialog1 must already exist when this runs, because only the save dialog is made
    // here.
    QV_SaveTableDialog1 = new TQV_SaveTableDialog(this);
    QV_SaveTableDialog1->DBGrid = QV_DBGrid1;
    QV_SaveTableDialog1->OwnerWindow = this;
    QV_OpenTableDialog1->OwnerWindow = this;
}

void TDBAdminFrm::qvOpenBtnClick()
{
    if (!DBModule)
        return;
    TDBModule &m = *DBModule;
    TQV_OpenTableDialog &d = *QV_OpenTableDialog1;
    // The filter is read from the DBAdmin section's OpenDBFilter key of the file at LabelDatPath.
    // An empty value or "0" falls back to the filter a newly made dialog has.
    QString filter = ReadIniString(LabelDatPath, QStringLiteral("DBAdmin"), QStringLiteral("OpenDBFilter"));
    if (filter.isEmpty() || filter == QLatin1String("0"))
        filter = TQV_OpenTableDialog().Filter;
    d.Filter = filter;
    d.FilterIndex = 0;
    if (!d.Execute())
        return;
    bindDialog(d, m);
    // The current data set is kept so that a failed open can put the grid back on the list it
    // showed.
    DataSet *before = m.DB_DataSource.dataSet;
    const QString ext = extensionOf(d.FileName);
    QString listFile = d.FileName;
    try {
        // Access files and workbooks open through an ADO query: MDB_ADOQuery for .mdb, and
        // ADOQuery2 for both Excel kinds. The dialog is pointed at that query before it opens the
        // file.
        if (ext == QLatin1String(".mdb") || ext == QLatin1String(".xls") || ext == QLatin1String(".xlsx")) {
            AdoQuery *q = ext == QLatin1String(".mdb") ? &m.MDB_ADOQuery : &m.ADOQuery2;
            d.ADOQuery = q;
            if (ext == QLatin1String(".mdb"))
                d.OpenAccess();
            else if (ext == QLatin1String(".xls"))
                d.OpenExcel();
            else
                // A long sheet (millions of shared texts) shows how far
                // reading has come, and can be stopped.
                OpenWithProgress(this, *q, [&d] { d.OpenExcel2007(); });
            // This return also leaves SendDBName and CurrentSendDBName naming the previous list.
            if (d.TableName.isEmpty())
                return; // no table chosen: the list shown stays
            m.DB_DataSource.dataSet = q;
        } else if (ext == QLatin1String(".db")) {
            d.OpenParadox();
            m.DB_DataSource.dataSet = &m.DB_Table;
        } else if (ext == QLatin1String(".dbf")) {
            d.OpenDBase();
            m.DB_DataSource.dataSet = &m.DB_Table;
        } else if (listKindOf(d.FileName) == ListKind::Text) { // .txt and .csv
            d.ImportText();
            m.DB_DataSource.dataSet = &m.DB_Table;
            // The list is the imported table: conditions, reopening and the
            // label's connection work on it.
            listFile = m.DB_Table.filePath();
            // With no table name, SendDBName names only the imported table's file.
            d.TableName.clear();
        } else {
            return;
        }
    } catch (const DbError &e) {
        // The data source and the grid both go back to the data set saved before the open, and
        // then the error is shown.
        m.DB_DataSource.dataSet = before;
        QV_DBGrid1->SetDataSet(before);
        ShowListError(e);
        return;
    }
    QV_DBGrid1->SetDataSet(m.DB_DataSource.dataSet);
    if (ext == QLatin1String(".xls") || ext == QLatin1String(".xlsx")) {
        const QVector<int> widths = SizeGridColumns(*m.DB_DataSource.dataSet, 12);
        for (int i = 0; i < widths.size(); ++i)
            QV_DBGrid1->setColumnWidth(i, widths[i]);
    }
    // The window's list name and the program-wide CurrentSendDBName both name the opened file,
    // table and current sort. ListSearched is reset because the new list has not been searched.
    SendDBName = {listFile, d.TableName, SortClause};
    CurrentSendDBName = SendDBName;
    ListSearched = false;
}

void TDBAdminFrm::qvSaveBtnClick()
{
    if (!ListOpen())
        return;
    TQV_SaveTableDialog &s = *QV_SaveTableDialog1;
    s.Filter = QStringLiteral("Access Database(*.mdb)|*.mdb|Excel(*.xls)|*.xls");
    s.FilterIndex = 2;
    s.DBGrid = QV_DBGrid1;
    if (!s.Execute())
        return;
    try {
        s.SaveList();
    } catch (const DbError &e) {
        ShowListError(e);
    }
}

void TDBAdminFrm::mnTableGroupClick()
{
    // Only a list opened from an Access file or a workbook offers other tables. With no list, or
    // any other kind of list, the command does nothing.
    if (SendDBName.FileName.isEmpty() || !DBModule)
        return;
    TDBModule &m = *DBModule;
    TQV_OpenTableDialog &d = *QV_OpenTableDialog1;
    const QString ext = extensionOf(SendDBName.FileName);
    if (ext != QLatin1String(".mdb") && ext != QLatin1String(".xls") && ext != QLatin1String(".xlsx"))
        return;
    bindDialog(d, m);
    // The dialog reopens the file of the shown list, so the tables offered are the ones inside
    // that file.
    d.FileName = SendDBName.FileName;
    AdoQuery *q = ext == QLatin1String(".mdb") ? &m.MDB_ADOQuery : &m.ADOQuery2;
    d.ADOQuery = q;
    try {
        if (ext == QLatin1String(".mdb"))
            d.OpenAccess();
        else if (ext == QLatin1String(".xls"))
            d.OpenExcel();
        else
            d.OpenExcel2007();
    } catch (const DbError &e) {
        ShowListError(e);
        return;
    }
    // If no table is chosen, the grid and both list names keep the previous table.
    if (d.TableName.isEmpty())
        return;
    m.DB_DataSource.dataSet = q;
    QV_DBGrid1->SetDataSet(q);
    // The list named is the table shown.
    SendDBName = {SendDBName.FileName, d.TableName, SortClause};
    CurrentSendDBName = SendDBName;
}
