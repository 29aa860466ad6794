/*
 * Checks how address lists of several file kinds are opened, filtered, edited, searched and
 * replaced in, and saved under another kind. Helpers write small Paradox, dBase, xls, xlsx and
 * Access lists, and a fixture wires TQV_OpenTableDialog to one TDBModule's tables, queries and
 * connection and clears the global CurrentSendDBName. Conditions go through ConditionStatement and
 * ApplyCondition into the module's data sources. ReplaceFieldText, ListDataSet and
 * TQV_SaveTableDialog::SaveList are checked across kinds for whole Korean text, long memos,
 * refused values, stop requests and time values. The last part damages the usage maps of an Access
 * file and requires every reader and mdb-export to agree, with edits either written or refused and
 * the file left unchanged.
 */
#include "common/MemoLists.h"
#include "datalist/DBModule.h"
#include "datalist/DataListAccess.h"
#include "datalist/QV_OpenTableDialog.h"
#include "datalist/QV_SaveTableDialog.h"
#include "datalist/QV_SaveTableName.h"
#include "datalist/SendTable.h"
#include "platform/Dialogs.h"
#include "platform/TextCodec.h"
#include "platform/db/BiffWriter.h"
#include "platform/db/JetWriter.h"
#include "platform/db/ListCondition.h"
#include "platform/db/ListDataSet.h"
#include "platform/db/ListFile.h"
#include "sheet/MergeCursor.h"
#include "sheet/QV_DBGrid.h"

#include "common/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include <shapefil.h>
#include <xlsxwriter.h>

#include "platform/db/ListCondition.h"

#include <gtest/gtest.h>

using namespace plat::db;

namespace {

// Three names in a Paradox table; park's ZIP is null, so sorting and searching meet an empty
// value.
QString writeParadoxList(const QString &folder)
{
    TableData t;
    t.fields = {{QStringLiteral("NAME"), FieldType::Alpha, 20}, {QStringLiteral("ZIP"), FieldType::Alpha, 7}};
    t.rows = {{QStringLiteral("kim"), QStringLiteral("110-061")},
              {QStringLiteral("park"), QVariant()},
              {QStringLiteral("lee"), QStringLiteral("600-010")}};
    const QString path = folder + QStringLiteral("/list.db");
    writeParadox(path, t);
    return path;
}

QString writeDbfList(const QString &folder)
{
    const QString path = folder + QStringLiteral("/list.dbf");
    // shapelib stores the ASCII names exactly as given, in file order kim, park, lee.
    DBFHandle h = DBFCreate(QFile::encodeName(path).constData());
    DBFAddField(h, "NAME", FTString, 20, 0);
    const char *names[] = {"kim", "park", "lee"};
    for (int i = 0; i < 3; ++i)
        DBFWriteStringAttribute(h, i, 0, names[i]);
    DBFClose(h);
    return path;
}

// A NAME header over three names on a Korean-named sheet, plus an empty Sheet2 so the chooser has
// two sheets to offer.
QString writeWorkbook(const QString &folder)
{
    const QString path = folder + QStringLiteral("/list.xlsx");
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "주소록");
    worksheet_write_string(ws, 0, 0, "NAME", nullptr);
    worksheet_write_string(ws, 1, 0, "kim", nullptr);
    worksheet_write_string(ws, 2, 0, "park", nullptr);
    worksheet_write_string(ws, 3, 0, "lee", nullptr);
    workbook_add_worksheet(wb, "Sheet2");
    workbook_close(wb);
    return path;
}

// An Access list made by our Jet writer: 주소록 (NAME, AGE, ZIP) and OTHER.
QString writeAccessList(const QString &folder)
{
    namespace jet = plat::db::jet;
    // OTHER is created before the Korean table, so table listings name it first.
    const QString path = folder + QStringLiteral("/list.mdb");
    jet::createDatabase(path);
    jet::createTable(path, QStringLiteral("OTHER"), {{QStringLiteral("X"), jet::ColumnType::Long, 0}});
    jet::createTable(path, QStringLiteral("주소록"),
                     {{QStringLiteral("NAME"), jet::ColumnType::Text, 20},
                      {QStringLiteral("AGE"), jet::ColumnType::Long, 0},
                      {QStringLiteral("ZIP"), jet::ColumnType::Text, 7}});
    jet::appendRows(path, QStringLiteral("주소록"),
                    {{QStringLiteral("kim"), 31, QStringLiteral("110-061")},
                     {QStringLiteral("park"), QVariant(), QVariant()},
                     {QStringLiteral("lee"), 7, QStringLiteral("600-010")}});
    return path;
}

// First column of every row as text, in the data set's current order.
QStringList names(DataSet *set)
{
    QStringList out;
    for (const Row &r : set->rows())
        out << r.value(0).toString();
    return out;
}

// Members are initialised in declaration order: the folder, then the module built on it, then the
// dialog.
class DataLists : public ::testing::Test {
protected:
    QString folder = testenv::makeTempDir(QStringLiteral("lists"));
    TDBModule dm{folder, QStringLiteral("none.db")};
    TQV_OpenTableDialog dialog;
    void SetUp() override
    {
        // The dialog opens lists into the module's own table, query and connection, so checks can
        // read the results through dm.
        dialog.Table = &dm.DB_Table;
        dialog.ADOQuery = &dm.ADOQuery2;
        dialog.ADOConnection = &dm.MDB_ADOConnection;
        // CurrentSendDBName is global; resetting it keeps one test's kept condition from reaching
        // the next.
        CurrentSendDBName = TSendDBName();
    }
};

} // namespace

TEST_F(DataLists, ModuleSetsUpItsSourcesAndTheZipCodeConnection)
{
    EXPECT_EQ(dm.DB_DataSource.dataSet, &dm.MDB_ADOQuery);
    EXPECT_EQ(dm.File_DataSource.dataSet, &dm.File_Table);
    EXPECT_EQ(dm.bc_DataSource.dataSet, &dm.bc_ADOQuery);
    EXPECT_EQ(dm.AddrListSource.dataSet, &dm.AddrListQuery);
    // ADOQuery2 runs on the same connection the dialog opens Access and Excel files with.
    EXPECT_EQ(dm.ADOQuery2.connection, &dm.MDB_ADOConnection);
    EXPECT_EQ(dm.ADOAddrListConnect.connectionString,
              QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Password=\"\";Data Source=") + folder
                  + QStringLiteral("/zipcode.mdb;Persist Security Info=True"));
    // The zip-code connection string is built but never opened; its file name is read back from
    // the Data Source part.
    EXPECT_FALSE(dm.ADOAddrListConnect.connected());
    EXPECT_EQ(dm.ADOAddrListConnect.fileName(), folder + QStringLiteral("/zipcode.mdb"));
}

TEST_F(DataLists, StatementsOfTheConditionStep)
{
    TSendDBName access{QStringLiteral("C:/a/list.mdb"), QStringLiteral("T"), QString()};
    // Access and workbook tables are named in square brackets; a Paradox list is named by its
    // quoted file name and followed by its kept condition, hence the two spaces.
    EXPECT_EQ(ConditionStatement(access), QStringLiteral("SELECT * FROM [T] "));
    TSendDBName paradox{QStringLiteral("/a/list.db"), QStringLiteral("kept"), QStringLiteral(" ORDER BY NAME ASC ")};
    EXPECT_EQ(ConditionStatement(paradox), QStringLiteral("SELECT * FROM \"list.db\"  ORDER BY NAME ASC "));
    // Names that look like statements stay names: the whole list is read.
    struct Case {
        const char *what;
        TSendDBName list;
        QString table;
    } cases[] = {
        {"file", {QStringLiteral("/a/t.db\" WHERE NAME LIKE \"F%.db"), QString(), QString()},
         QStringLiteral("t.db\" WHERE NAME LIKE \"F%.db")},
        {"table", {QStringLiteral("/a/list.mdb"), QStringLiteral("T] WHERE [NAME] LIKE \"k%\" OR [T"), QString()},
         QStringLiteral("T] WHERE [NAME] LIKE \"k%\" OR [T")},
    };
    // Parsing each statement back must return the whole odd name as the table and no condition, so
    // quotes and brackets inside a name never become a WHERE clause.
    for (const Case &c : cases) {
        const ListStatement st = parseListStatement(ConditionStatement(c.list));
        EXPECT_EQ(st.table, c.table) << c.what;
        EXPECT_TRUE(st.condition.isEmpty()) << c.what;
    }
}

TEST_F(DataLists, ConditionStepOnAParadoxListRunsOnItsFolder)
{
    dialog.FileName = writeParadoxList(folder);
    dialog.OpenParadox();
    TSendDBName list{dialog.FileName, QString(), QString()};
    // With true, sortCondition gives a descending ORDER BY; ApplyCondition switches the source to
    // DB_Query on the list's folder, reads through it, and stores the condition in the list and in
    // CurrentSendDBName.
    ApplyCondition(dm, list, sortCondition(QStringLiteral("NAME"), true));
    EXPECT_EQ(dm.DB_DataSource.dataSet, &dm.DB_Query);
    EXPECT_EQ(dm.DB_Query.databaseName(), folder);
    EXPECT_EQ(dm.DB_Query.sql(), QStringList{QStringLiteral("SELECT * FROM \"list.db\"  ORDER BY NAME DESC ")});
    // Descending by name: park, lee, kim.
    EXPECT_EQ(names(&dm.DB_Query), (QStringList{QStringLiteral("park"), QStringLiteral("lee"), QStringLiteral("kim")}));
    EXPECT_EQ(list.Condition, QStringLiteral(" ORDER BY NAME DESC "));
    EXPECT_EQ(CurrentSendDBName.Condition, list.Condition);

    // A search finds by the typed text; the quote in it stays plain text.
    ApplyCondition(dm, list, likeTermsCondition(QStringLiteral("ZIP"), QStringLiteral("110;\"")));
    // The terms are split at the semicolon; only kim's ZIP holds 110, and the quote is matched as
    // a character that no ZIP contains.
    EXPECT_EQ(names(&dm.DB_Query), QStringList{QStringLiteral("kim")});
}

TEST_F(DataLists, RefusedConditionsLeaveTheGridClosedAndTheKeptConditionAlone)
{
    dialog.FileName = writeParadoxList(folder);
    dialog.OpenParadox();
    TSendDBName list{dialog.FileName, QString(), QStringLiteral(" ORDER BY NAME ASC ")};
    CurrentSendDBName = list;
    // A field the list lacks, an always-true OR followed by a comment, and a second statement.
    for (const QString &bad : {QStringLiteral(" WHERE PHONE = 1"), QStringLiteral(" WHERE NAME = 'a' OR 1=1 --"),
                               QStringLiteral("; DROP TABLE list")}) {
        // Each refused condition throws DbError, leaves the grid's data set closed, and keeps both
        // the list's condition and the global one unchanged.
        EXPECT_THROW(ApplyCondition(dm, list, bad), DbError) << bad.toStdString();
        EXPECT_FALSE(dm.DB_DataSource.dataSet->isOpen());
        EXPECT_EQ(list.Condition, QStringLiteral(" ORDER BY NAME ASC "));
        EXPECT_EQ(CurrentSendDBName.Condition, QStringLiteral(" ORDER BY NAME ASC "));
    }
}

TEST_F(DataLists, ExcelListsOpenThroughTheChooserAndShowTheSecondQuery)
{
    dialog.FileName = writeWorkbook(folder);
    QStringList shown;
    // The chooser receives the sheet names, each ending in $, and returns the chosen index; 0
    // takes the first sheet.
    dialog.ChooseTableName = [&](const QStringList &tables) {
        shown = tables;
        return 0;
    };
    dialog.OpenExcel2007();
    EXPECT_EQ(dm.MDB_ADOConnection.connectionString,
              QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Password=\"\";User ID=Admin;Data Source=") + dialog.FileName
                  + QStringLiteral(";Mode=Share Deny None;Extended Properties=\"Excel 12.0;HDR=YES\";"));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("주소록$"), QStringLiteral("Sheet2$")}));
    EXPECT_EQ(dialog.TableName, QStringLiteral("주소록$"));
    EXPECT_EQ(dm.ADOQuery2.sql(), QStringList{QStringLiteral("SELECT * FROM [주소록$]")});
    EXPECT_EQ(dm.ADOQuery2.recordCount(), 3);

    TSendDBName list{dialog.FileName, dialog.TableName, QString()};
    // The LIKE term is wrapped in % on both sides, so park, which contains k, matches along with
    // kim.
    ApplyCondition(dm, list, likeTermsCondition(QStringLiteral("NAME"), QStringLiteral("k")));
    EXPECT_EQ(dm.DB_DataSource.dataSet, &dm.ADOQuery2);
    EXPECT_EQ(dm.ADOQuery2.sql(), QStringList{QStringLiteral("SELECT * FROM [주소록$]  WHERE  (NAME LIKE \"%k%\")")});
    EXPECT_EQ(names(&dm.ADOQuery2), (QStringList{QStringLiteral("kim"), QStringLiteral("park")}));

    // A chooser closed without a choice leaves the table empty and the query as it was.
    dialog.ChooseTableName = [](const QStringList &) { return -1; };
    // A chooser returning -1 empties TableName and does not rerun ADOQuery2, which keeps its two
    // filtered records.
    dialog.OpenExcel2007();
    EXPECT_TRUE(dialog.TableName.isEmpty());
    EXPECT_EQ(dm.ADOQuery2.recordCount(), 2);
}

TEST_F(DataLists, AccessListsOpenThroughTheChooserAndKeepTheirEdits)
{
    dialog.FileName = writeAccessList(folder);
    QStringList shown;
    dialog.ChooseTableName = [&](const QStringList &tables) {
        shown = tables;
        // Picks the Korean table by its position in the list, 1 here because OTHER is listed
        // first.
        return int(tables.indexOf(QStringLiteral("주소록")));
    };
    dialog.OpenAccess();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("OTHER"), QStringLiteral("주소록")}));
    EXPECT_EQ(dm.ADOQuery2.sql(), QStringList{QStringLiteral("SELECT * FROM [주소록]")});
    // The chooser saw both tables, and the query reads the Korean one in file order.
    EXPECT_EQ(names(&dm.ADOQuery2), (QStringList{QStringLiteral("kim"), QStringLiteral("park"), QStringLiteral("lee")}));

    TSendDBName list{dialog.FileName, dialog.TableName, QString()};
    // With false, sortCondition sorts ascending: kim, lee, park.
    ApplyCondition(dm, list, sortCondition(QStringLiteral("NAME"), false));
    DataSet *set = dm.DB_DataSource.dataSet;
    EXPECT_EQ(names(set), (QStringList{QStringLiteral("kim"), QStringLiteral("lee"), QStringLiteral("park")}));

    // An edit and a new record are written into the file and read again.
    set->first();
    set->edit();
    set->fieldByName(QStringLiteral("ZIP")).setAsString(QStringLiteral("135-080"));
    set->post();
    set->append();
    set->fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("홍길동"));
    set->fieldByName(QStringLiteral("AGE")).setAsString(QStringLiteral("40"));
    set->post();
    // ReopenDataList reads the file again under the list's kept ascending condition; the new
    // Hangul name sorts after the Latin ones.
    ReopenDataList(dm, dialog, list);
    set = dm.DB_DataSource.dataSet;
    EXPECT_EQ(names(set), (QStringList{QStringLiteral("kim"), QStringLiteral("lee"), QStringLiteral("park"), QStringLiteral("홍길동")}));
    set->first();
    EXPECT_EQ(set->text(QStringLiteral("ZIP")), QStringLiteral("135-080"));
    // The changes touched only the chosen table; OTHER still has no rows.
    EXPECT_EQ(plat::db::jet::readRows(dialog.FileName, QStringLiteral("OTHER")).size(), 0);
}

TEST_F(DataLists, ExcelConnectionTexts)
{
    // No file exists at this path; the connection string is set before the open fails, so it can
    // still be checked after the throw.
    dialog.FileName = QStringLiteral("/x/a.xls");
    dialog.ChooseTableName = nullptr;
    EXPECT_THROW(dialog.OpenExcel(), DbError); // no such file
    EXPECT_EQ(dm.MDB_ADOConnection.connectionString,
              QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Password=\"\";Data Source=/x/a.xls;Extended Properties=\"Excel 8.0\";"
                             "Extended Properties=\"Excel 8.0;HDR=YES;DBQ=\";Persist Security Info=True"));
    // ReopenExcel builds a shorter string without the HDR part, and fileName still reads the Data
    // Source.
    EXPECT_THROW(dialog.ReopenExcel(QStringLiteral("Sheet1$")), DbError);
    EXPECT_EQ(dm.MDB_ADOConnection.connectionString,
              QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Password=\"\";Data Source=/x/a.xls;Extended Properties=\"Excel 8.0\";"
                             "Persist Security Info=True"));
    EXPECT_EQ(dm.MDB_ADOConnection.fileName(), QStringLiteral("/x/a.xls"));
    dialog.FileName = QStringLiteral("/x/a.mdb");
    // ReopenAccess stores the bare path as the connection string and keeps the Jet provider in its
    // own field.
    EXPECT_THROW(dialog.ReopenAccess(QStringLiteral("T")), DbError);
    EXPECT_EQ(dm.MDB_ADOConnection.connectionString, QStringLiteral("/x/a.mdb"));
    EXPECT_EQ(dm.MDB_ADOConnection.provider, QStringLiteral("Microsoft.Jet.OLEDB.4.0"));
}

TEST_F(DataLists, ReopeningADBaseListShowsAllRecordsAndKeepsItsCondition)
{
    // The table name and condition given are not applied to a dBase list: reopening reads every
    // record in file order through DB_Table, while list.Condition keeps its value.
    TSendDBName list{writeDbfList(folder), QStringLiteral("x"), QStringLiteral(" ORDER BY NAME ASC ")};
    ReopenDataList(dm, dialog, list);
    EXPECT_EQ(dm.DB_DataSource.dataSet, &dm.DB_Table);
    EXPECT_EQ(names(&dm.DB_Table), (QStringList{QStringLiteral("kim"), QStringLiteral("park"), QStringLiteral("lee")}));
    EXPECT_EQ(list.Condition, QStringLiteral(" ORDER BY NAME ASC "));
    EXPECT_EQ(dm.DB_Table.tableType(), TableType::DBase);
}

TEST_F(DataLists, ImportTextOpensTheImportedTable)
{
    dialog.FileName = folder + QStringLiteral("/주소.txt");
    // Comma text in CP949 with a Korean header; ImportText writes it into a Paradox table named
    // after the whole file name plus .db, in the same folder, and opens that table.
    testenv::writeFile(dialog.FileName, plat::toCp949(QStringLiteral("이름,주소\n홍길동,서울\n")));
    dialog.ImportText();
    EXPECT_EQ(dm.DB_Table.tableName(), QStringLiteral("주소.txt.db"));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/주소.txt.db")));
    EXPECT_EQ(dm.DB_Table.text(QStringLiteral("이름")), QStringLiteral("홍길동"));
}

TEST_F(DataLists, GridColumnsFromTheFirstRecord)
{
    TableData t;
    t.fields = {{QStringLiteral("A"), FieldType::Alpha, 10},
                {QStringLiteral("B"), FieldType::Alpha, 10},
                {QStringLiteral("C"), FieldType::Alpha, 10}};
    // Only the first record is measured: a short text, a null and a Korean name.
    t.rows = {{QStringLiteral("abc"), QVariant(), QStringLiteral("홍길동")}};
    writeParadox(folder + QStringLiteral("/w.db"), t);
    dialog.FileName = folder + QStringLiteral("/w.db");
    dialog.OpenParadox();
    EXPECT_EQ(SizeGridColumns(dm.DB_Table, 12), (QVector<int>{56, 100, 92}));
    // A negative font size gives the same widths as the positive one.
    EXPECT_EQ(SizeGridColumns(dm.DB_Table, -12), (QVector<int>{56, 100, 92}));
}

// Merge printing positions a dBase list by first-then-move and others by
// record number; both land on the same record of these lists.
TEST_F(DataLists, MergeCursorPositionsEveryKind)
{
    // A dBase table and an xlsx query over the same three names, so the cursor's two positioning
    // routes can be compared.
    EngineTable dbf;
    dbf.setDatabaseName(folder);
    dbf.setTableName(QFileInfo(writeDbfList(folder)).fileName());
    dbf.setTableType(TableType::DBase);
    dbf.open();
    AdoConnection c;
    // Here the connection string is the workbook path itself.
    c.connectionString = writeWorkbook(folder);
    AdoQuery xlsx;
    xlsx.connection = &c;
    xlsx.sql() << QStringLiteral("SELECT * FROM [주소록$]");
    xlsx.open();
    for (DataSet *set : {static_cast<DataSet *>(&dbf), static_cast<DataSet *>(&xlsx)}) {
        DataSetCursor cursor(set);
        ASSERT_EQ(cursor.RecordCount(), 3);
        // First followed by MoveBy(2), and SetRecNo(3), both land on the third record, because
        // record numbers start at 1.
        cursor.First();
        cursor.MoveBy(2);
        QString a, b;
        ASSERT_TRUE(cursor.FieldValue(QStringLiteral("NAME"), a));
        cursor.SetRecNo(3);
        // Field names match regardless of case.
        ASSERT_TRUE(cursor.FieldValue(QStringLiteral("name"), b));
        EXPECT_EQ(a, QStringLiteral("lee"));
        EXPECT_EQ(a, b);
        cursor.Next();
        EXPECT_TRUE(cursor.Eof());
        QString none;
        // A field the list lacks yields false instead of a value.
        EXPECT_FALSE(cursor.FieldValue(QStringLiteral("PHONE"), none));
    }
}

namespace {

// Whole file contents; a file that cannot be opened reads as empty.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// NAME C(30), CITY C(20) of `records` people, Korean throughout.
QString writeKoreanList(const QString &path, int records)
{
    // Picks the writer by extension; any extension not tested for falls through to the dBase
    // writer.
    TableData t;
    t.fields = {{QStringLiteral("NAME"), FieldType::Alpha, 30}, {QStringLiteral("CITY"), FieldType::Alpha, 20}};
    for (int i = 0; i < records; ++i)
        t.rows.append({QStringLiteral("홍길동%1").arg(i), QStringLiteral("서울")});
    if (path.endsWith(QStringLiteral(".db"))) {
        writeParadox(path, t);
        return path;
    }
    if (path.endsWith(QStringLiteral(".mdb"))) {
        jet::createDatabase(path);
        jet::createTable(path, QStringLiteral("명단"),
                         {{QStringLiteral("NAME"), jet::ColumnType::Text, 30}, {QStringLiteral("CITY"), jet::ColumnType::Text, 20}});
        jet::appendRows(path, QStringLiteral("명단"), t.rows);
        return path;
    }
    if (path.endsWith(QStringLiteral(".xls"))) {
        // The xls sheet's first row holds the field names, so the records follow it.
        biff::Sheet sheet{QStringLiteral("명단"), {{QStringLiteral("NAME"), QStringLiteral("CITY")}}};
        sheet.rows += t.rows;
        biff::writeWorkbook(path, {sheet});
        return path;
    }
    if (path.endsWith(QStringLiteral(".xlsx"))) {
        lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet *ws = workbook_add_worksheet(wb, "명단");
        worksheet_write_string(ws, 0, 0, "NAME", nullptr);
        worksheet_write_string(ws, 0, 1, "CITY", nullptr);
        // Row 0 holds the header, so record i goes to row i + 1; libxlsxwriter takes UTF-8 text.
        for (int i = 0; i < records; ++i)
            for (int c = 0; c < 2; ++c)
                worksheet_write_string(ws, lxw_row_t(i + 1), lxw_col_t(c), t.rows[i][c].toString().toUtf8().constData(), nullptr);
        workbook_close(wb);
        return path;
    }
    // dBase fields receive CP949 bytes, two per Hangul character, so 홍길동2999 takes 10 of NAME's 30
    // bytes.
    DBFHandle h = DBFCreate(QFile::encodeName(path).constData());
    DBFAddField(h, "NAME", FTString, 30, 0);
    DBFAddField(h, "CITY", FTString, 20, 0);
    for (int i = 0; i < records; ++i) {
        DBFWriteStringAttribute(h, i, 0, plat::toCp949(t.rows[i][0].toString()).constData());
        DBFWriteStringAttribute(h, i, 1, plat::toCp949(t.rows[i][1].toString()).constData());
    }
    DBFClose(h);
    return path;
}

} // namespace

// Replacing keeps every other value, Korean included, and writes the list
// once: a stop while walking the records or while writing leaves the file
// byte for byte and the records as they were.
TEST_F(DataLists, ReplaceWritesOnceAndAStopKeepsTheFile)
{
    constexpr int kRecords = 3000;
    struct Case {
        const char *name;
        const char *file;
        int stopAtCall; // the progress call that says stop; 0 never
        const char *table = "";
    };
    // stopAtCall above 0 stops at that numbered progress call; -1 stops at the first call judged
    // to be writing.
    const Case cases[] = {
        {"paradox, whole run", "list.db", 0},
        {"paradox, stopped while walking", "list.db", 3},
        {"paradox, stopped while writing", "list.db", -1},
        {"dbase, whole run", "list.dbf", 0},
        {"dbase, stopped while writing", "list.dbf", -1},
        {"access, whole run", "list.mdb", 0, "명단"},
        {"access, stopped while writing", "list.mdb", -1, "명단"},
        {"xlsx, whole run", "list.xlsx", 0, "명단$"},
        {"xlsx, stopped while writing", "list.xlsx", -1, "명단$"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeKoreanList(folder + QLatin1Char('/') + QLatin1String(c.file), kRecords);
        const QByteArray before = bytesOf(path);
        ListDataSet set;
        set.openList(path, QString::fromUtf8(c.table));
        set.setRecNo(7);
        int calls = 0;
        bool writing = false;
        qint64 last = -1;
        // Returning false asks the replace to stop. With stopAtCall 3 the third call returns false
        // while records are still being walked; with -1 every call returns true until writing is
        // flagged.
        const Progress progress = [&](qint64 done, qint64 total) {
            ++calls;
            EXPECT_LE(done, total);
            // The walk tells records before the last; the writing starts over.
            if (done == total || done < last)
                writing = true;
            last = done;
            if (c.stopAtCall > 0)
                return calls < c.stopAtCall;
            return !(c.stopAtCall < 0 && writing);
        };
        // A stop arrives as DbError of kind Stopped; a whole run returns the refused records, none
        // here because 길순 takes as many bytes as 길동.
        try {
            const QStringList refused = ReplaceFieldText(set, QStringLiteral("NAME"), QStringLiteral("길동"), QStringLiteral("길순"), progress);
            EXPECT_EQ(c.stopAtCall, 0);
            EXPECT_TRUE(refused.isEmpty());
        } catch (const DbError &e) {
            EXPECT_NE(c.stopAtCall, 0) << e.message().toStdString();
            EXPECT_EQ(e.kind(), DbError::Kind::Stopped);
        }
        const ListData back = readList(path, QString::fromUtf8(c.table));
        ASSERT_EQ(back.rows.size(), kRecords);
        // After a stop the file is unchanged, the set's last record keeps its old name, and no
        // writes stay deferred on the set.
        if (c.stopAtCall != 0) {
            EXPECT_EQ(bytesOf(path), before);
            EXPECT_EQ(set.rows()[kRecords - 1][0].toString(), QStringLiteral("홍길동%1").arg(kRecords - 1));
            EXPECT_FALSE(set.writesDeferred());
        } else {
            for (int i = 0; i < kRecords; ++i) {
                ASSERT_EQ(back.rows[i][0].toString(), QStringLiteral("홍길순%1").arg(i));
                ASSERT_EQ(back.rows[i][1].toString(), QStringLiteral("서울"));
            }
            EXPECT_EQ(set.rows()[kRecords - 1][0].toString(), QStringLiteral("홍길순%1").arg(kRecords - 1));
        }
        // Only the list file remains in the folder, hidden files included, so no temporary file is
        // left behind.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QLatin1String(c.file)});
        set.close();
        // Each case removes its file so the next one starts with an empty folder.
        QFile::remove(path);
    }
}

// A text the field cannot hold leaves that record as it was and is listed;
// the others are written. Every kind of list: Paradox and dBase fields count
// bytes, Access text columns characters, workbook cells characters.
TEST_F(DataLists, ReplaceListsTheRecordsTheFieldRefuses)
{
    struct Case {
        const char *name;
        const char *file;
        const char *table;
        int room;   // what NAME holds
        bool bytes; // counted in CP949 bytes (else characters)
    };
    const Case cases[] = {
        {"paradox", "list.db", "", 30, true},
        {"dbase", "list.dbf", "", 30, true},
        {"access", "list.mdb", "명단", 30, false},
        {"xls", "list.xls", "명단$", 4000, false},
        {"xlsx", "list.xlsx", "명단$", 32767, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeKoreanList(folder + QLatin1Char('/') + QLatin1String(c.file), 12);
        ListDataSet set;
        set.openList(path, QString::fromUtf8(c.table));
        // 홍길동1 -> 홍길 + x...x fills NAME; 홍길동10 and 홍길동11 grow one past it.
        const QString x(c.room - (c.bytes ? 4 : 2), QLatin1Char('x'));
        const QStringList refused = ReplaceFieldText(set, QStringLiteral("NAME"), QStringLiteral("동1"), x);
        ASSERT_EQ(refused.size(), 2) << refused.join(QLatin1Char('\n')).left(300).toStdString();
        // Refused entries begin with the 1-based record number, so indices 10 and 11 appear as 11
        // and 12.
        EXPECT_TRUE(refused.first().startsWith(QStringLiteral("11: "))) << refused.first().left(200).toStdString();
        EXPECT_TRUE(refused.last().startsWith(QStringLiteral("12: "))) << refused.last().left(200).toStdString();
        const ListData back = readList(path, QString::fromUtf8(c.table));
        ASSERT_EQ(back.rows.size(), 12);
        // Index 1 took the replacement that fits exactly, while index 10 and the untouched index 0
        // keep their text, both in the file and in the set.
        EXPECT_EQ(back.rows[1][0].toString(), QStringLiteral("홍길") + x);
        EXPECT_EQ(back.rows[10][0].toString(), QStringLiteral("홍길동10"));
        EXPECT_EQ(back.rows[0][0].toString(), QStringLiteral("홍길동0"));
        EXPECT_EQ(set.rows()[1][0].toString(), QStringLiteral("홍길") + x);
        EXPECT_EQ(set.rows()[11][0].toString(), QStringLiteral("홍길동11"));
        set.close();
        QFile::remove(path);
    }
}

namespace {

// Korean text of so many bytes in CP949 (two a character), with a comma,
// a quotation mark and a line break inside.
QString koreanOfBytes(int bytes)
{
    // Starts at 8 CP949 bytes: two Hangul characters, a comma, two quotes and a newline. Each
    // syllable added from the block at U+AC00 adds 2 bytes, so an even target is reached exactly,
    // e.g. 300 = 8 + 2 × 146.
    QString t = QStringLiteral("가,\"나\"\n");
    while (plat::encodeAnsiSize(t) < bytes)
        t += QChar(char16_t(0xAC00 + t.size() % 100));
    while (plat::encodeAnsiSize(t) > bytes)
        t.chop(1);
    return t;
}

// What the table and its memo file leave in the folder besides the text.
QStringList filesIn(const QString &folder)
{
    // Files only, hidden ones included, in the listing's default name order.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

// A comma text with values past a text field's room (a 300- and a 5,000-byte
// Korean value), as we write it and as another program does (CP949, no
// mark), opens with them whole in a memo field, and they stay whole through
// replace-all, send to a label table and save-as to .xlsx and .csv (each
// opened again); every rewrite keeps the memo file beside its table and
// leaves no temporary file.
TEST_F(DataLists, CommaTextWithLongValuesStaysWholeThroughEveryRoute)
{
    // The third record has an empty CITY, which the program's own save writes as a null.
    const QVector<QStringList> values{{QStringLiteral("홍길동"), koreanOfBytes(300), QStringLiteral("서울")},
                                      {QStringLiteral("이순신"), koreanOfBytes(5000), QStringLiteral("부산")},
                                      {QStringLiteral("kim"), QStringLiteral("짧음"), QString()}};
    // Guards the helper: the two long values must have exactly these byte counts.
    ASSERT_EQ(plat::encodeAnsiSize(values[0][1]), 300);
    ASSERT_EQ(plat::encodeAnsiSize(values[1][1]), 5000);
    const QStringList names{QStringLiteral("NAME"), QStringLiteral("MEMO"), QStringLiteral("CITY")};
    struct Case {
        const char *name;
        const char *file;
        bool ours; // written by the program's own save (UTF-8 behind its mark, CR LF)
    };
    const Case cases[] = {{"ours", "ours.csv", true}, {"another program's", "other.txt", false}};
    auto expectWhole = [&](const QVector<Row> &rows, const QVector<QStringList> &want, const char *route) {
        SCOPED_TRACE(route);
        ASSERT_EQ(rows.size(), want.size());
        for (int r = 0; r < want.size(); ++r)
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(rows[r].value(i).toString(), want[r][i]) << "record " << r << " field " << i;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString sub = folder + QLatin1Char('/') + QLatin1String(c.name);
        QDir().mkpath(sub);
        const QString csv = sub + QLatin1Char('/') + QLatin1String(c.file);
        if (c.ours) {
            // The declared size of 10 is smaller than the long values; the reads below confirm
            // they come back whole.
            const QVector<FieldDef> fields{{names[0], FieldType::Alpha, 10}, {names[1], FieldType::Alpha, 10},
                                           {names[2], FieldType::Alpha, 10}};
            QVector<Row> rows;
            for (const QStringList &v : values)
                rows.append({v[0], v[1], v[2].isEmpty() ? QVariant() : QVariant(v[2])});
            writeCommaText(csv, fields, rows.size(), [&](qint64 r) -> const Row & { return rows[r]; });
        } else {
            // Another program's file: a header line and one line per record, joined with LF only
            // and encoded as CP949 with no mark.
            QStringList lines{commaTextLine(names)};
            for (const QStringList &v : values)
                lines << commaTextLine(v);
            testenv::writeFile(csv, plat::toCp949(lines.join(QLatin1Char('\n')) + QLatin1Char('\n')));
        }

        // Read straight and through the manager's import.
        expectWhole(readList(csv).rows, values, "read");
        dialog.FileName = csv;
        // ImportText writes the table and its memo file beside the text, named after it, and opens
        // the table in DB_Table.
        dialog.ImportText();
        const QString db = csv + QStringLiteral(".db");
        const QString mb = csv + QStringLiteral(".mb");
        ASSERT_EQ(dm.DB_Table.filePath(), db);
        // MEMO, which holds the long values, becomes a memo field; NAME becomes a text field of
        // size 50.
        EXPECT_EQ(dm.DB_Table.fieldDefs()[1].size, kMemoFieldSize);
        EXPECT_EQ(dm.DB_Table.fieldDefs()[0].size, 50);
        expectWhole(dm.DB_Table.rows(), values, "import");

        // Send to a label table: the memo field stays a memo.
        {
            QVector<FieldDef> sendFields;
            for (int i = 0; i < 3; ++i)
                sendFields.append(SendFieldDef(dm.DB_Table.fieldDefs()[i], names[i]));
            const QString label = SendTablePath(QStringLiteral("label.tmp"));
            WriteSendTable(label, sendFields, dm.DB_Table.recordCount(),
                           [&](qint64 r) -> const Row & { return dm.DB_Table.rowAt(int(r)); });
            expectWhole(readParadox(label).rows, values, "send");
        }

        // Replace-all in the memo field, written into the table and its memo file.
        QVector<QStringList> replaced = values;
        for (QStringList &v : replaced)
            v[1].replace(QStringLiteral("가"), QStringLiteral("갸"));
        // Replace-all on DB_Table writes both the table and its memo file, checked as shown and as
        // read from the file again.
        EXPECT_TRUE(ReplaceFieldText(dm.DB_Table, QStringLiteral("MEMO"), QStringLiteral("가"), QStringLiteral("갸")).isEmpty());
        expectWhole(dm.DB_Table.rows(), replaced, "replace, shown");
        expectWhole(readParadox(db).rows, replaced, "replace, read again");
        // The folder then holds exactly the text, the table and its memo file.
        EXPECT_EQ(filesIn(sub), (QStringList{QLatin1String(c.file), QFileInfo(db).fileName(), QFileInfo(mb).fileName()}));

        // Save-as to .xlsx and .csv, each opened again.
        TQV_DBGrid grid;
        grid.SetDataSet(&dm.DB_Table);
        TQV_SaveTableDialog save;
        save.DBGrid = &grid;
        save.FileName = sub + QStringLiteral("/saved.xlsx");
        ASSERT_TRUE(save.SaveList());
        // The xlsx save names its sheet Sheet1.
        expectWhole(readList(save.FileName, QStringLiteral("Sheet1$")).rows, replaced, "save-as .xlsx");
        save.FileName = sub + QStringLiteral("/saved.csv");
        ASSERT_TRUE(save.SaveList());
        expectWhole(readList(save.FileName).rows, replaced, "save-as .csv");
        // The saved csv is imported as well, which adds saved.csv.db and its memo file to the
        // folder.
        expectWhole(readParadox(importCommaText(save.FileName)).rows, replaced, "save-as .csv, imported");
        // The grid is detached and the table closed before the folder is listed.
        grid.SetDataSet(nullptr);
        dm.DB_Table.close();
        EXPECT_EQ(filesIn(sub), (QStringList{QLatin1String(c.file), QFileInfo(db).fileName(), QFileInfo(mb).fileName(),
                                             QStringLiteral("saved.csv"), QStringLiteral("saved.csv.db"),
                                             QStringLiteral("saved.csv.mb"), QStringLiteral("saved.xlsx")}));
    }
}

namespace {

// A left click on the middle of button, sent to the widget there as the
// window system would.
void clickMiddleOf(QWidget *button)
{
    // Hit-tests the window at the button's centre so the click reaches whichever child lies there,
    // falling back to the button; the press carries the left button in its state and the release
    // carries none.
    QWidget *window = button->window();
    const QPoint inWindow = button->mapTo(window, button->rect().center());
    QWidget *target = window->childAt(inWindow);
    if (!target)
        target = button;
    const QPoint at = target->mapFrom(window, inWindow);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, target->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &e);
    }
}

} // namespace

// A list saved as a new Access database is written with its table: with
// the table name cancelled nothing is left under the name chosen; with it
// given, the database holds that table alone.
TEST_F(DataLists, ANewAccessListIsWrittenWithItsTableOrNotAtAll)
{
    const QString source = writeAccessList(folder);
    ListDataSet set;
    set.openList(source, QStringLiteral("주소록"));
    TQV_DBGrid grid;
    grid.SetDataSet(&set);
    plat::DialogScript script;
    TQV_SaveTableDialog save;
    save.DBGrid = &grid;
    save.FileName = folder + QStringLiteral("/new.mdb");
    QStringList offered;
    // pushModal queues a handler for the next modal dialog SaveList shows; this one records the
    // offered tables, none for a new database, and clicks Cancel.
    script.pushModal([&offered](QDialog &d) {
        auto &frm = static_cast<TQV_SaveTableNameFrm &>(d);
        for (int i = 0; i < frm.Lsb_TableList->count(); ++i)
            offered << frm.Lsb_TableList->item(i)->text();
        clickMiddleOf(frm.CancelBtn);
    });
    // Cancelling the table name makes SaveList return false and leaves no file under the chosen
    // name.
    EXPECT_FALSE(save.SaveList());
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(save.FileName));
    script.pushModal([](QDialog &d) { clickMiddleOf(static_cast<TQV_SaveTableNameFrm &>(d).OKBtn); });
    ASSERT_TRUE(save.SaveList());
    // After OK the new database holds a single table, opened by the name listTables reports, with
    // the rows in source order.
    EXPECT_EQ(listTables(save.FileName).size(), 1);
    ListDataSet back;
    back.openList(save.FileName, listTables(save.FileName).value(0));
    EXPECT_EQ(names(&back), (QStringList{QStringLiteral("kim"), QStringLiteral("park"), QStringLiteral("lee")}));
}

// A time of day saved to an Access list shows as a time in the grid and in
// merge printing, and stays a time in every list it is saved as.
TEST_F(DataLists, AnAccessTimeOfDayStaysATime)
{
    const QString mdb = folder + QStringLiteral("/times.mdb");
    jet::createDatabase(mdb);
    jet::createTable(mdb, QStringLiteral("T"), {{QStringLiteral("NAME"), jet::ColumnType::Text, 10},
                                                {QStringLiteral("AT"), jet::ColumnType::DateTime, 0}});
    jet::appendRows(mdb, QStringLiteral("T"), {{QStringLiteral("kim"), QTime(9, 31)},
                                               {QStringLiteral("lee"), QDateTime(QDate(2024, 3, 1), QTime(13, 45))}});
    // A time-only value shows without a date, and a full timestamp shows its date and time.
    const QStringList shown{QStringLiteral("09:31:00"), QStringLiteral("2024-03-01 13:45:00")};
    ListDataSet set;
    set.openList(mdb, QStringLiteral("T"));
    TQV_DBGrid grid;
    grid.SetDataSet(&set);
    DataSetCursor cursor(&set);
    cursor.First();
    // For each row, grid column 1 and the merge cursor's text must agree with the expected
    // display.
    for (int r = 0; r < 2; ++r, cursor.Next()) {
        EXPECT_EQ(grid.model()->index(r, 1).data().toString(), shown[r]);
        QString merged;
        ASSERT_TRUE(cursor.FieldValue(QStringLiteral("AT"), merged));
        EXPECT_EQ(merged, shown[r]);
    }

    plat::DialogScript script;
    TQV_SaveTableDialog save;
    save.DBGrid = &grid;
    for (const char *extension : {".mdb", ".db", ".xlsx", ".xls", ".csv", ".dbf"}) {
        SCOPED_TRACE(extension);
        save.FileName = folder + QStringLiteral("/saved") + QLatin1String(extension);
        // Only the .mdb save asks for a table name, so only it gets a scripted OK.
        if (QLatin1String(extension) == QLatin1String(".mdb"))
            script.pushModal([](QDialog &d) { static_cast<TQV_SaveTableNameFrm &>(d).OKBtn->click(); });
        ASSERT_TRUE(save.SaveList());
        // Access and workbook saves are reopened through their first listed table, the others
        // through the file alone.
        const QString table = QLatin1String(extension) == QLatin1String(".mdb") ? listTables(save.FileName).value(0)
                              : QLatin1String(extension).startsWith(QLatin1String(".xls")) ? listTables(save.FileName).value(0)
                                                                                          : QString();
        ListDataSet back;
        back.openList(save.FileName, table);
        ASSERT_EQ(back.recordCount(), 2);
        for (int r = 0; r < 2; ++r) {
            // Record numbers start at 1.
            back.setRecNo(r + 1);
            EXPECT_EQ(back.fieldByName(QStringLiteral("AT")).asString(), shown[r]) << r;
        }
    }
}

// ---- long memos into Access lists: saved as from every kind, replaced

namespace {

using testenv::writeMemoList;
// Shared memo texts of several lengths; writeMemoList returns the indices of those it wrote for a
// given kind.
const QVector<testenv::MemoLength> &kMemoLengths = testenv::memoLengths();

// Table to open for a memo list, as the shared helpers name it for that file kind.
QString tableOf(const QString &path) { return testenv::memoListTable(path); }

// The NOTE values of an Access list: as the list reader gives them and as
// mdb-export does.
void expectNotes(const QString &path, const QVector<QString> &want)
{
    const QString table = listTables(path).value(0);
    const ListData d = readList(path, table);
    // Index of NOTE among the fields; it equals the field count when NOTE is absent, which the
    // assertion catches.
    const int note = int(std::find_if(d.fields.begin(), d.fields.end(), [](const FieldDef &f) { return f.name == QLatin1String("NOTE"); })
                         - d.fields.begin());
    ASSERT_LT(note, d.fields.size());
    ASSERT_EQ(d.rows.size(), want.size());
    for (int r = 0; r < want.size(); ++r)
        EXPECT_TRUE(d.rows[r][note].toString() == want[r]) << r << ": " << d.rows[r][note].toString().size() << " characters";
    QProcess p;
    // With -H mdb-export omits the header, -Q leaves values unquoted and -d makes | the separator,
    // so the section at NOTE's index of each line is that record's value.
    p.start(QStringLiteral("mdb-export"), {QStringLiteral("-H"), QStringLiteral("-Q"), QStringLiteral("-d"), QStringLiteral("|"), path, table});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), want.size());
    for (int r = 0; r < want.size(); ++r)
        EXPECT_TRUE(lines[r].section(QLatin1Char('|'), note, note) == want[r]) << r << ": mdb-export";
}

} // namespace

// Every list kind saves as .mdb with its long texts whole: memo fields, and
// text fields (of workbooks and comma text) that meet a longer value.
TEST_F(DataLists, LongMemosSaveAsAccessFromEveryKind)
{
    for (const char *from : {"list.db", "list.dbf", "list.csv", "list.xls", "list.xlsx", "list.mdb"}) {
        SCOPED_TRACE(from);
        const QString source = folder + QStringLiteral("/memo-") + QLatin1String(from);
        // The returned indices select the memo texts this kind can hold, and those become the
        // expected NOTE values.
        const QVector<int> kept = writeMemoList(source);
        ListDataSet set;
        set.openList(source, tableOf(source));
        ASSERT_EQ(set.recordCount(), kept.size());
        TQV_DBGrid grid;
        grid.SetDataSet(&set);
        TQV_SaveTableDialog save;
        save.DBGrid = &grid;
        plat::DialogScript script;
        save.FileName = folder + QStringLiteral("/saved-") + QLatin1String(from) + QStringLiteral(".mdb");
        // Saving as .mdb asks for a table name, and the script accepts the one offered.
        script.pushModal([](QDialog &d) { static_cast<TQV_SaveTableNameFrm &>(d).OKBtn->click(); });
        ASSERT_TRUE(save.SaveList());
        QVector<QString> want;
        for (int i : kept)
            want.append(kMemoLengths[i].text);
        expectNotes(save.FileName, want);
        // NOTE a memo column, NAME a text column.
        const QVector<jet::Column> columns = jet::columns(save.FileName, listTables(save.FileName).value(0));
        ASSERT_EQ(columns.size(), 3);
        EXPECT_EQ(columns[1].type, jet::ColumnType::Text);
        EXPECT_GE(columns[1].size, 5);
        EXPECT_EQ(columns[2].type, jet::ColumnType::Memo);
    }
}

// Replacing across an Access list's memos (Latin ones grow to two bytes a
// character) and across another field (the memos keep their bytes).
TEST_F(DataLists, ReplaceAcrossLongAccessMemos)
{
    const QString path = folder + QStringLiteral("/memo.mdb");
    writeMemoList(path);
    ListDataSet set;
    set.openList(path, QStringLiteral("명단"));
    // Replacing a with a Hangul syllable across every memo refuses no record, and both the reader
    // and mdb-export show the new memos.
    EXPECT_TRUE(ReplaceFieldText(set, QStringLiteral("NOTE"), QStringLiteral("a"), QStringLiteral("가")).isEmpty());
    QVector<QString> want;
    for (const auto &m : kMemoLengths)
        want.append(QString(m.text).replace(QLatin1Char('a'), QStringLiteral("가")));
    expectNotes(path, want);
    // Bytes taken after the memo change, to show that the NAME replace rewrites the file while
    // NOTE stays as it was.
    const QByteArray before = bytesOf(path);
    EXPECT_TRUE(ReplaceFieldText(set, QStringLiteral("NAME"), QStringLiteral("행"), QStringLiteral("줄")).isEmpty());
    expectNotes(path, want);
    // Row index 3 now reads 줄3 in its second field, the NAME column.
    EXPECT_EQ(readList(path, QStringLiteral("명단")).rows.value(3).value(1).toString(), QStringLiteral("줄3"));
    EXPECT_NE(bytesOf(path), before);
}

// ---- an Access list whose usage maps are damaged

namespace {

quint32 le32(const QByteArray &b, qint64 at)
{
    // Little-endian 32-bit read: bytes 01 02 00 00 give 0x201 = 513.
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16
           | quint32(quint8(b[at + 3])) << 24;
}

// The file's pages of table definitions, by their number of columns.
QMap<int, int> definitionPages(const QByteArray &b)
{
    QMap<int, int> out;
    // Pages are 4096 bytes, scanned from page 3; a page whose first byte is 0x02 is a definition
    // page, and its 16-bit little-endian value at offset 45 is the column count. A later page with
    // the same count replaces an earlier one.
    for (int pg = 3; pg < b.size() / 4096; ++pg)
        if (quint8(b[qint64(pg) * 4096]) == 0x02)
            out.insert(quint16(quint8(b[qint64(pg) * 4096 + 45]) | quint8(b[qint64(pg) * 4096 + 46]) << 8), pg);
    return out;
}

// Where the map row that a table definition names (at 55 its data pages, at
// 59 those with room) starts in the file.
qint64 mapRowAt(const QByteArray &b, int definition, int at)
{
    // The reference holds a page number in its top 24 bits and a row number in its low 8:
    // 0x00000A03 is row 3 of page 10. The row's start comes from the offset table at byte 14 of
    // that page, two bytes per row, keeping the low 13 bits.
    const quint32 ref = le32(b, qint64(definition) * 4096 + at);
    const qint64 page = qint64(ref >> 8) * 4096;
    const int row = int(ref & 0xFF);
    return page + ((quint8(b[page + 14 + 2 * row]) | quint8(b[page + 15 + 2 * row]) << 8) & 0x1FFF);
}

// A map row listing its pages by a bitmap after its first page: one more
// listed.
void listPage(QByteArray &b, qint64 row, int page)
{
    // Gathers the pages the bitmap lists relative to the start page at bytes 1–4, adds the new
    // page, rebases on the lowest, and rewrites the start and the bitmap. For example, start 10
    // with pages 10 and 11, plus page 4, becomes start 4 with bits 0, 6 and 7.
    QVector<int> pages{page};
    const quint32 start = le32(b, row + 1);
    for (int i = 0; i < 64 * 8; ++i)
        if (quint8(b[row + 5 + i / 8]) & (1 << (i % 8)))
            pages << int(start + quint32(i));
    const int first = *std::min_element(pages.begin(), pages.end());
    // Clears the 4-byte start and the 64-byte bitmap together: 68 bytes.
    b.replace(row + 1, 68, QByteArray(68, '\0'));
    for (int i = 0; i < 4; ++i)
        b[row + 1 + i] = char(quint32(first) >> (8 * i));
    for (int p : pages)
        b[row + 5 + (p - first) / 8] = char(quint8(b[row + 5 + (p - first) / 8]) | (1 << ((p - first) % 8)));
}

// First field of each exported line, the NAME column, waiting at most 20 seconds for mdb-export.
QStringList exportedNames(const QString &path, const QString &table)
{
    QProcess p;
    p.start(QStringLiteral("mdb-export"), {QStringLiteral("-H"), QStringLiteral("-Q"), QStringLiteral("-d"), QStringLiteral("|"), path, table});
    p.waitForFinished(20000);
    QStringList out;
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        out << line.section(QLatin1Char('|'), 0, 0);
    return out;
}

} // namespace

// Every route reads the records mdbtools finds through the table's maps, or
// every one refuses the file; an edit is written only where its rows are the
// ones read, the maps written anew, else refused in Korean with the file
// unchanged.
TEST_F(DataLists, AnAccessListWithDamagedMapsReadsAndEditsAlikeEverywhere)
{
    const QString good = writeAccessList(folder);
    // A row in OTHER gives it a data page, whose number the Korean table's map can then be made to
    // list.
    jet::appendRows(good, QStringLiteral("OTHER"), {{5}});
    const QByteArray bytes = bytesOf(good);
    const QMap<int, int> definitions = definitionPages(bytes);
    // The Korean table has 3 columns and OTHER has 1, so the column count tells their definitions
    // apart.
    const int table = definitions.value(3), other = definitions.value(1);
    ASSERT_GT(table, 0);
    int otherData = 0;
    // OTHER's data page is the one whose first byte is 1 and whose 32-bit value at offset 4 equals
    // OTHER's definition page.
    for (int pg = 3; pg < bytes.size() / 4096; ++pg)
        if (quint8(bytes[qint64(pg) * 4096]) == 0x01 && le32(bytes, qint64(pg) * 4096 + 4) == quint32(other))
            otherData = pg;
    ASSERT_GT(otherData, 0);
    const int pages = int(bytes.size() / 4096);
    // owned is the map row listing the table's data pages, roomy the one listing pages with free
    // space.
    const qint64 owned = mapRowAt(bytes, table, 55), roomy = mapRowAt(bytes, table, 59);
    ASSERT_EQ(quint8(bytes[owned]), 0); // a bitmap map
    struct Case {
        const char *name;
        std::function<void(QByteArray &)> damage;
        bool readable;
        bool editable;
    };
    // Listing pages past the file's end keeps the file readable and editable; listing another
    // table's page or an unknown map kind keeps it readable but refuses edits; naming a row the
    // map page lacks makes it unreadable.
    const Case cases[] = {
        {"a page past the end listed", [&](QByteArray &b) { listPage(b, owned, pages + 3); }, true, true},
        {"a page past the end listed with room", [&](QByteArray &b) { listPage(b, roomy, pages + 3); }, true, true},
        {"another table's page listed", [&](QByteArray &b) { listPage(b, owned, otherData); }, true, false},
        {"a map of an unknown kind", [&](QByteArray &b) { b[owned] = 2; }, true, false},
        {"a map row its page lacks", [&](QByteArray &b) { b[qint64(table) * 4096 + 55] = 9; }, false, false},
    };
    const QStringList names{QStringLiteral("kim"), QStringLiteral("park"), QStringLiteral("lee")};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, so the damaged copy and the saved files never collide.
        const QString path = testenv::makeTempDir(QStringLiteral("maps")) + QStringLiteral("/list.mdb");
        QByteArray damaged = bytes;
        c.damage(damaged);
        testenv::writeFile(path, damaged);
        const QString t = QStringLiteral("주소록");

        // Reading: the list reader, the grid, a query, save-as and mdb-export.
        auto readEverywhere = [&](const QStringList &want) {
            EXPECT_EQ(exportedNames(path, t), want);
            QStringList read;
            for (const Row &r : readList(path, t).rows)
                read << r.value(0).toString();
            EXPECT_EQ(read, want);
            ListDataSet grid;
            grid.openList(path, t);
            // ::names is the file-scope helper, since the local names list hides it here.
            EXPECT_EQ(::names(&grid), want);
            ListDataSet query;
            query.openList(path, t, parseListCondition(QStringLiteral(" ORDER BY NAME DESC")));
            QStringList sorted = want;
            // std::greater gives the descending order the query's ORDER BY asks for.
            std::sort(sorted.begin(), sorted.end(), std::greater<QString>());
            EXPECT_EQ(::names(&query), sorted);
            TQV_DBGrid shown;
            shown.SetDataSet(&grid);
            TQV_SaveTableDialog save;
            save.DBGrid = &shown;
            save.FileName = QFileInfo(path).absolutePath() + QStringLiteral("/saved%1.db").arg(want.size());
            ASSERT_TRUE(save.SaveList());
            QStringList saved;
            for (const Row &r : readParadox(save.FileName).rows)
                saved << r.value(0).toString();
            EXPECT_EQ(saved, want);
        };
        // An unreadable file must be refused by every reader route with BadFormat and a message
        // holding the checked Korean text.
        if (!c.readable) {
            for (const auto &route : std::vector<std::function<void()>>{
                     [&] { readList(path, t); },
                     [&] { ListDataSet grid; grid.openList(path, t); },
                     [&] { ListDataSet query; query.openList(path, t, parseListCondition(QStringLiteral(" ORDER BY NAME"))); }}) {
                try {
                    route();
                    ADD_FAILURE() << "read";
                } catch (const DbError &e) {
                    EXPECT_EQ(e.kind(), DbError::Kind::BadFormat);
                    EXPECT_TRUE(e.message().contains(QStringLiteral("손상"))) << e.message().toStdString();
                }
            }
            continue;
        }
        readEverywhere(names);

        // Editing in the grid and appending a record.
        ListDataSet grid;
        grid.openList(path, t);
        auto edit = [&] {
            grid.first();
            grid.edit();
            grid.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("choi"));
            grid.post();
        };
        auto append = [&] {
            grid.append();
            grid.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("홍길동"));
            grid.post();
        };
        // Where editing is allowed, the edit and the append are written with new maps, every
        // reader sees them, and OTHER's single row is untouched.
        if (c.editable) {
            edit();
            append();
            readEverywhere({QStringLiteral("choi"), QStringLiteral("park"), QStringLiteral("lee"), QStringLiteral("홍길동")});
            EXPECT_EQ(jet::readRows(path, QStringLiteral("OTHER")), (QVector<QVector<QVariant>>{{5}}));
            continue;
        }
        // Otherwise each change throws with the checked Korean text and is cancelled, and the file
        // keeps its damaged bytes exactly.
        for (const auto &change : {std::function<void()>(edit), std::function<void()>(append)}) {
            try {
                change();
                ADD_FAILURE() << "changed";
            } catch (const DbError &e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("파일은 바뀌지 않았습니다"))) << e.message().toStdString();
                // cancel drops the pending edit or append so the next change starts from browse
                // state.
                grid.cancel();
            }
            EXPECT_EQ(bytesOf(path), damaged);
        }
    }
}
