// The open-table chooser, the save-table dialog and its table-name window,
// the new-list designer and the manager's file commands, driven through
// their controls.
#include "datalist/DBAdminFrm.h"
#include "datalist/DBModule.h"
#include "datalist/ListFileDialog.h"
#include "datalist/MakeDBFrm.h"
#include "datalist/QVChgPdoxInit.h"
#include "datalist/QV_OpenTableDialog.h"
#include "datalist/QV_OpenTableName.h"
#include "datalist/QV_SaveTableDialog.h"
#include "datalist/QV_SaveTableName.h"
#include "platform/Dialogs.h"
#include "platform/TextCodec.h"
#include "platform/db/BiffWriter.h"
#include "platform/db/JetWriter.h"
#include "platform/db/ListDataSet.h"
#include "platform/db/ListFile.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_DBGrid.h"

#include "common/PeakMemory.h"
#include "common/TestEnv.h"
#include "common/XlsxParts.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QProgressDialog>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <malloc.h>
#include <shapefil.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <gtest/gtest.h>

using namespace plat::db;

namespace {

// Builds the program folder the dialogs read their settings from, with a Label.Dat in it; file()
// turns a bare name into a path inside that folder, so every input and output of a test stays
// there.
struct Env {
    testenv::ProgramEnv env;
    Env() { SetProgramFiles(QStringLiteral("Label.Dat")); }
    QString file(const QString &name) const { return QDir(env.program).filePath(name); }
};

using testenv::fileBytes;

// A workbook of two sheets: 명단 (NAME, AGE) and 기타.
QString sampleBook(const QString &path)
{
    // Row 0 of each sheet is its header. This makes 명단 a two-field list of two records, and 기타 a
    // one-field list of one record, so a test can tell the two sheets apart by field count and
    // content.
    biff::writeWorkbook(path, {{QStringLiteral("명단"),
                                {{QStringLiteral("NAME"), QStringLiteral("AGE")},
                                 {QStringLiteral("홍길동"), 31},
                                 {QStringLiteral("이순신"), 45}}},
                               {QStringLiteral("기타"), {{QStringLiteral("메모")}, {QStringLiteral("끝")}}}});
    return path;
}

// Answers the next file dialog with path (and the 1-based filter when given).
void chooseFile(plat::DialogScript &script, const QString &path, int filter = 0)
{
    // The handler runs when the next modal window opens, so this must be queued before the call
    // that shows the file dialog. Handlers are used in the order they were pushed.
    script.pushModal([path, filter](QDialog &d) {
        auto &fd = static_cast<QFileDialog &>(d);
        // Filters are counted from 1 here, so 0 means "leave the dialog's own choice". For
        // example, filter 2 selects nameFilters()[1].
        if (filter > 0)
            fd.selectNameFilter(fd.nameFilters().value(filter - 1));
        fd.selectFile(path);
        static_cast<QDialog &>(fd).accept();
    });
}

// The program's data module, set as the one the manager uses while this lives.
struct ProgramModule {
    TDBModule dm;
    TDBModule *old = DBModule;
    // Members are set up in the order they are declared, so `old` copies the global DBModule
    // before the body replaces it. The destructor puts it back, so the swap lasts exactly as long
    // as this object.
    explicit ProgramModule(const Env &e) : dm(e.env.program, QStringLiteral("spec.db")) { DBModule = &dm; }
    ~ProgramModule() { DBModule = old; }
};

// The message boxes among what was shown (modal windows left out).
std::vector<plat::ShownDialog> boxes(const plat::DialogScript &script)
{
    // shown() also records modal windows such as file dialogs; only the other kinds are copied, so
    // a count of message boxes is not thrown off by the dialogs a test answers.
    std::vector<plat::ShownDialog> out;
    for (const plat::ShownDialog &d : script.shown())
        if (d.kind != plat::ShownDialog::Modal)
            out.push_back(d);
    return out;
}

// Gives one field's values as text, one string per record, formatted by the field's own type.
// Lists read from different kinds of file can then be compared with the same strings, e.g. "31"
// for a number field.
QStringList column(const ListData &d, int field)
{
    QStringList out;
    for (const Row &r : d.rows)
        out << valueToText(r.value(field), d.fields[field].type);
    return out;
}

// The sheet 명단 of a workbook, open in a grid.
struct SheetGrid {
    // The connection, query and grid are members so they live as long as the grid that reads them.
    // The query points at the connection and the grid at the query.
    AdoConnection c;
    AdoQuery q;
    TQV_DBGrid grid;
    explicit SheetGrid(const QString &book)
    {
        c.connectionString = book;
        q.connection = &c;
        // A sheet is named as a table by its sheet name followed by '$', the same names the table
        // chooser lists.
        q.sql() << QStringLiteral("SELECT * FROM [명단$]");
        q.open();
        grid.SetDataSet(&q);
    }
};

} // namespace

// ---- table chooser

TEST(OpenTableName, ListsTheSheetsAndOpensTheOneChosen)
{
    Env e;
    const QString path = sampleBook(e.file(QStringLiteral("list.xls")));
    AdoConnection c;
    AdoQuery q;
    q.connection = &c;
    TQV_OpenTableDialog d;
    d.ADOConnection = &c;
    d.ADOQuery = &q;
    d.FileName = path;
    plat::DialogScript script;
    // This handler stands in for the user of the chooser. It checks that both sheets are listed
    // with the first one selected, then opens the second.
    script.pushModal([](QDialog &w) {
        auto &frm = static_cast<TQV_OpenTableNameFrm &>(w);
        EXPECT_EQ(frm.windowTitle(), QStringLiteral("테이블 목록 "));
        ASSERT_EQ(frm.Lsb_TableList->count(), 2);
        EXPECT_EQ(frm.Lsb_TableList->item(0)->text(), QStringLiteral("명단$"));
        EXPECT_EQ(frm.Lsb_TableList->currentRow(), 0);
        frm.Lsb_TableList->setCurrentRow(1);
        frm.btnOpen->click();
    });
    d.OpenExcel();
    EXPECT_EQ(d.TableName, QStringLiteral("기타$"));
    // Picking a sheet rewrites the query's SQL to select from that sheet and reopens the query on
    // it.
    EXPECT_EQ(q.sql(), QStringList{QStringLiteral("SELECT * FROM [기타$]")});
    ASSERT_TRUE(q.isOpen());
    EXPECT_EQ(q.text(QStringLiteral("메모")), QStringLiteral("끝"));

    // Closed without a choice: no table, the query as it was.
    script.pushModal([](QDialog &w) { w.reject(); });
    // Rejecting the chooser clears TableName but leaves the query's SQL as it was before, so the
    // grid keeps its last table.
    d.OpenExcel();
    EXPECT_TRUE(d.TableName.isEmpty());
    EXPECT_EQ(q.sql(), QStringList{QStringLiteral("SELECT * FROM [기타$]")});
}

TEST(OpenTableName, AnEmptyListClosesWithCancel)
{
    Env e;
    TQV_OpenTableNameFrm frm;
    // FormShow fills the list before the double-click. With no tables behind it the list stays
    // empty, and the double-click handler closes the window with Cancel instead of opening a row.
    frm.FormShow();
    frm.Lsb_TableListDblClick();
    EXPECT_EQ(frm.result(), plat::mrCancel);
}

TEST(OpenTableName, CaptionsFromFormlangWhenACharacterSetIsConfigured)
{
    Env e;
    // Once formlang.dat names a character set, the gbList caption of its CreateTableFrm section
    // becomes the chooser's title and the name window's group title. The other captions checked
    // here keep their English text.
    testenv::writeFile(e.file(QStringLiteral("formlang.dat")),
                       "[FontName]\nCharSet=HANGEUL_CHARSET\nFontName=돋움\n[CreateTableFrm]\ngbList=표 목록\n");
    TQV_OpenTableNameFrm frm;
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("표 목록"));
    EXPECT_EQ(frm.btnOpen->text(), QStringLiteral("Open"));
    TQV_SaveTableNameFrm name;
    EXPECT_EQ(name.windowTitle(), QStringLiteral("Create table"));
    EXPECT_EQ(name.gbList->title(), QStringLiteral("표 목록"));
}

// ---- table-name window

TEST(SaveTableName, ProposesTheFirstFreeName)
{
    Env e;
    // Each case gives the names already in the list and the TABLEn that should be proposed.
    const struct {
        QStringList tables;
        QString proposal;
    } cases[] = {
        {{}, QStringLiteral("TABLE1")},
        {{QStringLiteral("TABLE1"), QStringLiteral("TABLE3")}, QStringLiteral("TABLE2")},
        {{QStringLiteral("table1"), QStringLiteral("Table2")}, QStringLiteral("TABLE3")},
        {{QStringLiteral("주소록")}, QStringLiteral("TABLE1")},
    };
    // Expected proposals: no tables gives TABLE1; TABLE1 and TABLE3 give TABLE2, the first gap;
    // table1 and Table2 give TABLE3, so names are compared without regard to case; a non-TABLEn
    // name leaves TABLE1 free.
    for (const auto &c : cases) {
        // A new window for each case, so names added in one case do not carry into the next.
        TQV_SaveTableNameFrm frm;
        frm.Lsb_TableList->addItems(c.tables);
        frm.ProposeTableName();
        EXPECT_EQ(frm.AddTableName->text(), c.proposal);
    }
}

TEST(SaveTableName, EmptyAndTakenNamesKeepTheWindowOpen)
{
    Env e;
    plat::DialogScript script;
    TQV_SaveTableNameFrm frm;
    frm.Lsb_TableList->addItems({QStringLiteral("TABLE1")});
    // -1 is a result no button sets. If it is still -1 after a click, that click left the window
    // open.
    frm.setResult(-1);
    frm.AddTableName->setText(QString());
    frm.OKBtn->click();
    // "table1" clashes with "TABLE1" in the list: taken names are also compared without regard to
    // case.
    frm.AddTableName->setText(QStringLiteral("table1"));
    frm.OKBtn->click();
    EXPECT_EQ(frm.result(), -1);
    // One message box per rejected click. The empty name and the taken name each produce their own
    // text, in that order.
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("생성할 테이블 이름을 입력하십시오."));
    EXPECT_EQ(script.shown()[1].text, QStringLiteral("생성할 테이블 이름이 있습니다. 다시 입력하십시오."));
    frm.AddTableName->setText(QStringLiteral("주소"));
    frm.OKBtn->click();
    EXPECT_EQ(frm.result(), plat::mrOk);
}

// ---- save-table dialog

TEST(SaveTableDialog, ANameWithoutExtensionGetsTheSelectedFilters)
{
    Env e;
    plat::DialogScript script;
    TQV_SaveTableDialog s;
    // The filter is pairs of label and pattern separated by '|'. Indexes start at 1, so index 2 is
    // the Excel pair.
    s.Filter = QStringLiteral("Access Database(*.mdb)|*.mdb|Excel(*.xls)|*.xls");
    s.FilterIndex = 2;
    chooseFile(script, e.file(QStringLiteral("목록")));
    // The name was typed without an extension, so the selected filter's extension is appended: 목록
    // becomes 목록.xls.
    ASSERT_TRUE(s.Execute());
    EXPECT_EQ(s.FileName, e.file(QStringLiteral("목록.xls")));
    // Choosing the first filter in the dialog itself overrides FilterIndex, so "db" is completed
    // as db.mdb.
    chooseFile(script, e.file(QStringLiteral("db")), 1);
    ASSERT_TRUE(s.Execute());
    EXPECT_EQ(s.FileName, e.file(QStringLiteral("db.mdb")));
    // Cancelling the file dialog makes Execute return false.
    script.pushModal([](QDialog &d) { d.reject(); });
    EXPECT_FALSE(s.Execute());
}

TEST(SaveTableDialog, SavesTheListInEveryFileKind)
{
    Env e;
    const QString source = sampleBook(e.file(QStringLiteral("source.xls")));
    SheetGrid g(source);
    TQV_SaveTableDialog s;
    s.DBGrid = &g.grid;
    plat::DialogScript script;
    // The output kind is taken from the extension alone. The same two-record list is written as
    // each kind and read back.
    for (const char *name : {"out.xls", "out.xlsx", "out.db", "out.dbf", "out.txt"}) {
        s.FileName = e.file(QString::fromLatin1(name));
        ASSERT_TRUE(s.SaveList()) << name;
        // Workbooks are written with one sheet read back as Sheet1$. The other kinds hold a single
        // table and are read with an empty table name.
        const QString table = QString::fromLatin1(name).endsWith(QLatin1String("xls")) || QString::fromLatin1(name).endsWith(QLatin1String("xlsx"))
                                  ? QStringLiteral("Sheet1$")
                                  : QString();
        const ListData d = readList(s.FileName, table);
        ASSERT_EQ(d.fields.size(), 2) << name;
        EXPECT_EQ(d.fields[0].name, QStringLiteral("NAME")) << name;
        EXPECT_EQ(column(d, 0), (QStringList{QStringLiteral("홍길동"), QStringLiteral("이순신")})) << name;
        EXPECT_EQ(column(d, 1), (QStringList{QStringLiteral("31"), QStringLiteral("45")})) << name;
    }
    // None of these files existed before, so no overwrite question or other message box appears.
    EXPECT_TRUE(script.shown().empty());

    // An existing file: asked first; Cancel writes nothing.
    s.FileName = e.file(QStringLiteral("out.xls"));
    testenv::writeFile(s.FileName, "keep");
    // This answers the overwrite question that SaveList asks because out.xls now exists.
    script.push(plat::IDCANCEL);
    // Cancel makes SaveList return false, and the file keeps its four bytes "keep".
    EXPECT_FALSE(s.SaveList());
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("같은 파일이 존재합니다. 덮어 쓰겠습니까?"));
    EXPECT_EQ(script.shown()[0].caption, QStringLiteral("파일저장"));
    EXPECT_EQ(fileBytes(s.FileName), QByteArray("keep"));
    // With OK the existing file is replaced by a real workbook of both records.
    script.push(plat::IDOK);
    EXPECT_TRUE(s.SaveList());
    EXPECT_EQ(readList(s.FileName, QStringLiteral("Sheet1$")).rows.size(), 2);
}

// A list whose field names share their first 25 bytes (a text list read as
// a list) saved as Paradox keeps its fields apart, each value in its own,
// and says which names it shortened.
TEST(SaveTableDialog, ParadoxSavesKeepLongFieldNamesApart)
{
    Env e;
    // Two field names of 26 characters that share their first 25, more than a Paradox name keeps.
    // Cut to 25 both would be XXXX…X, so the second needs another name.
    const QString x25 = QString(25, QLatin1Char('X'));
    const QString csv = e.file(QStringLiteral("long names.csv"));
    // The third name and its value check that the renaming only touches the clashing names.
    testenv::writeFile(csv, (x25 + QStringLiteral("A,") + x25 + QStringLiteral("B,이름\n1,2,홍길동\n")).toUtf8());
    ListDataSet set;
    set.openList(csv, {});
    TQV_DBGrid grid;
    grid.SetDataSet(&set);
    TQV_SaveTableDialog s;
    s.DBGrid = &grid;
    s.FileName = e.file(QStringLiteral("out.db"));
    plat::DialogScript script;
    ASSERT_TRUE(s.SaveList());
    const ListData d = readList(s.FileName);
    ASSERT_EQ(d.fields.size(), 3);
    EXPECT_EQ(d.fields[0].name, x25);
    // The second name is shortened to 23 X's plus "_2", which is 25 characters again and no longer
    // clashes with the first.
    EXPECT_EQ(d.fields[1].name, x25.left(23) + QStringLiteral("_2"));
    EXPECT_EQ(d.fields[2].name, QStringLiteral("이름"));
    EXPECT_EQ(column(d, 0), QStringList{QStringLiteral("1")});
    EXPECT_EQ(column(d, 1), QStringList{QStringLiteral("2")});
    const std::vector<plat::ShownDialog> told = boxes(script);
    ASSERT_EQ(told.size(), 1u);
    // The one message box lists each rename as 'old' → 'new'. Only the second name is expected in
    // the form checked here.
    EXPECT_TRUE(told[0].text.contains(QStringLiteral("'%1B' → '%2_2'").arg(x25, x25.left(23)))) << told[0].text.toStdString();
}

// A text list saved as a table has its text fields as wide as the longest
// value of the records shown, in stored bytes; a field of the list holding
// a value past a text field's room stays a memo field.
TEST(SaveTableDialog, TextListSavesFitFieldsToTheRecordsShown)
{
    Env e;
    const QString csv = e.file(QStringLiteral("fit.csv"));
    // 300 characters is longer than any text field's room, so this value sends NOTE to a memo
    // field.
    const QString longText = QString(300, QLatin1Char('x'));
    testenv::writeFile(csv, (QStringLiteral("NAME,NOTE\n홍길동,짧음\n김,") + longText + QStringLiteral("\n")).toUtf8());
    struct Case {
        const char *target, *condition;
        int nameSize;
        QStringList notes;
    };
    // target is the file written, condition filters the records shown, nameSize is the width of
    // NAME in bytes, and notes are the NOTE values expected back.
    const Case cases[] = {
        {"all.dbf", "", 6, {QStringLiteral("짧음"), longText}},
        {"all.db", "", 6, {QStringLiteral("짧음"), longText}},
        {"kim.dbf", "WHERE NAME = '김'", 2, {longText}},
        {"kim.db", "WHERE NAME = '김'", 2, {longText}},
        {"hong.dbf", "WHERE NAME = '홍길동'", 6, {QStringLiteral("짧음")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target);
        ListDataSet set;
        // The condition limits the set to the matching records. The NAME width follows only these
        // records, so '김' alone gives 2 bytes, while 홍길동 gives 6, two bytes per Hangul syllable.
        set.openList(csv, {}, parseListCondition(QString::fromUtf8(c.condition)));
        TQV_DBGrid grid;
        grid.SetDataSet(&set);
        TQV_SaveTableDialog s;
        s.DBGrid = &grid;
        s.FileName = e.file(QString::fromLatin1(c.target));
        ASSERT_TRUE(s.SaveList());
        const ListData d = readList(s.FileName);
        ASSERT_EQ(d.fields.size(), 2);
        EXPECT_EQ(d.fields[0].size, c.nameSize);
        // NOTE is a memo field in every case, even the 홍길동 one where only "짧음" is shown: the
        // list's field holds the 300-character value in another record.
        EXPECT_TRUE(isMemoField(d.fields[1]));
        EXPECT_EQ(column(d, 1), c.notes);
    }
}

// A .csv is saved as comma text that reads back value for value.
TEST(SaveTableDialog, CsvKeepsValuesWithCommasAndMarks)
{
    Env e;
    const QString source = e.file(QStringLiteral("source.xls"));
    // The values contain a comma, double quotes, and a name that is wholly quoted. They only read
    // back unchanged if the writer quotes and escapes each of them.
    biff::writeWorkbook(source, {{QStringLiteral("명단"),
                                  {{QStringLiteral("NAME"), QStringLiteral("ADDR")},
                                   {QStringLiteral("홍길동"), QStringLiteral("대구, 중구 \"본점\"")},
                                   {QStringLiteral("\"이순신\""), QStringLiteral("서울")}}}});
    SheetGrid g(source);
    TQV_SaveTableDialog s;
    s.DBGrid = &g.grid;
    s.FileName = e.file(QStringLiteral("out.csv"));
    ASSERT_TRUE(s.SaveList());
    const ListData d = readList(s.FileName);
    ASSERT_EQ(d.fields.size(), 2);
    EXPECT_EQ(column(d, 0), (QStringList{QStringLiteral("홍길동"), QStringLiteral("\"이순신\"")}));
    EXPECT_EQ(column(d, 1), (QStringList{QStringLiteral("대구, 중구 \"본점\""), QStringLiteral("서울")}));
}

namespace {

// A list of every kind, shaped as its own program writes it: NAME a text
// (an Access Text column of 5 characters that Korean fills), N a number
// where the kind has numbers.
QString listOfKind(const QString &path, const QVector<Row> &rows)
{
    // The extension alone chooses how the file is written. Any extension not listed falls through
    // to comma text.
    const QString ext = QFileInfo(path).suffix();
    if (ext == QLatin1String("mdb")) {
        jet::createDatabase(path);
        jet::createTable(path, QStringLiteral("명단"),
                         {{QStringLiteral("NAME"), jet::ColumnType::Text, 5}, {QStringLiteral("N"), jet::ColumnType::Double, 0}});
        jet::appendRows(path, QStringLiteral("명단"), rows);
    } else if (ext == QLatin1String("db")) {
        writeParadox(path, {{{QStringLiteral("NAME"), FieldType::Alpha, 255}, {QStringLiteral("N"), FieldType::Number}}, 0, rows});
    } else if (ext == QLatin1String("dbf")) {
        // dBase text is written as CP949 bytes, the way its own program stores it. The numeric
        // field has 12 digits with 3 decimals.
        DBFHandle h = DBFCreate(QFile::encodeName(path).constData());
        DBFAddField(h, "NAME", FTString, 40, 0);
        DBFAddField(h, "N", FTDouble, 12, 3);
        for (int r = 0; r < rows.size(); ++r) {
            DBFWriteStringAttribute(h, r, 0, plat::toCp949(rows[r][0].toString()).constData());
            DBFWriteDoubleAttribute(h, r, 1, rows[r][1].toDouble());
        }
        DBFClose(h);
    } else if (ext == QLatin1String("xlsx")) {
        lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet *ws = workbook_add_worksheet(wb, "명단");
        worksheet_write_string(ws, 0, 0, "NAME", nullptr);
        worksheet_write_string(ws, 0, 1, "N", nullptr);
        for (int r = 0; r < rows.size(); ++r) {
            worksheet_write_string(ws, lxw_row_t(r + 1), 0, rows[r][0].toString().toUtf8().constData(), nullptr);
            worksheet_write_number(ws, lxw_row_t(r + 1), 1, rows[r][1].toDouble(), nullptr);
        }
        workbook_close(wb);
    } else if (ext == QLatin1String("xls")) {
        biff::Sheet sheet{QStringLiteral("명단"), {{QStringLiteral("NAME"), QStringLiteral("N")}}};
        sheet.rows += rows;
        biff::writeWorkbook(path, {sheet});
    } else { // comma text
        // The comma text has a header line and CRLF line ends. Numbers are formatted as a Number
        // field would show them, e.g. 2.5 as "2.5".
        QByteArray text = "NAME,N\r\n";
        for (const Row &r : rows)
            text += r[0].toString().toUtf8() + ',' + valueToText(r[1], FieldType::Number).toUtf8() + "\r\n";
        testenv::writeFile(path, text);
    }
    return path;
}

QString tableOfKind(const QString &path)
{
    const QString ext = QFileInfo(path).suffix();
    // Access lists use the table 명단, workbooks the sheet 명단$, and Paradox, dBase and comma text
    // have a single table, so the name is empty.
    return ext == QLatin1String("mdb") ? QStringLiteral("명단") : ext.startsWith(QLatin1String("xls")) ? QStringLiteral("명단$") : QString();
}

// A list open in a grid, with a save dialog on it.
struct SaveGrid {
    ListDataSet set;
    TQV_DBGrid grid;
    TQV_SaveTableDialog s;
    explicit SaveGrid(const QString &source)
    {
        // The source is opened with the table tableOfKind gives for its extension, so the same
        // code opens every kind in kListKinds.
        set.openList(source, tableOfKind(source));
        grid.SetDataSet(&set);
        s.DBGrid = &grid;
    }
};

// One list file of each kind, named by extension. Tests loop over them to cover each reader.
const char *const kListKinds[] = {"src.mdb", "src.db", "src.dbf", "src.xlsx", "src.xls", "src.csv"};

// Points the save dialog at target in the program folder, no file there.
void aimAt(const Env &e, TQV_SaveTableDialog &s, const char *target)
{
    s.FileName = e.file(QString::fromLatin1(target));
    // Deleting any file left from an earlier loop keeps SaveList from asking whether to overwrite,
    // which the scripts here do not answer.
    QFile::remove(s.FileName);
}

} // namespace

// A Paradox or dBase table saved from any kind of list gets text fields as
// wide as their longest value in the bytes the table stores (Korean takes
// two a character), and numbers with the decimals they have.
TEST(SaveTableDialog, NewTablesFitTheirFieldsToTheValuesInBytes)
{
    Env e;
    plat::DialogScript script;
    // "가나다라마" is five Hangul syllables, 10 bytes in CP949, and the longest value. 1.0 has no
    // decimals and 2.5 has one.
    const QVector<Row> rows{{QStringLiteral("가나다라마"), 1.0}, {QStringLiteral("kim"), 2.5}};
    for (const char *src : kListKinds) {
        SaveGrid g(listOfKind(e.file(QString::fromLatin1(src)), rows));
        TQV_SaveTableDialog &s = g.s;
        for (const char *target : {"out.db", "out.dbf"}) {
            SCOPED_TRACE(std::string(src) + " -> " + target);
            aimAt(e, s, target);
            // ASSERT_TRUE inside ASSERT_NO_THROW fails both for a false return and for an
            // exception thrown by the save.
            ASSERT_NO_THROW(ASSERT_TRUE(s.SaveList()));
            const ListData d = readList(s.FileName);
            ASSERT_EQ(d.fields.size(), 2);
            EXPECT_EQ(d.fields[0].type, FieldType::Alpha);
            // The width is the byte count of the longest value: 5 syllables × 2 = 10, not its 5
            // characters.
            EXPECT_EQ(d.fields[0].size, 10);
            EXPECT_EQ(column(d, 0), (QStringList{QStringLiteral("가나다라마"), QStringLiteral("kim")}));
            EXPECT_EQ(column(d, 1), (QStringList{QStringLiteral("1"), QStringLiteral("2.5")}));
            if (QString::fromLatin1(target).endsWith(QLatin1String("dbf"))) {
                const QByteArray bytes = fileBytes(s.FileName);
                // dBase stores numbers as text. These checks make sure 1 is not padded to "1.0"
                // and 2.5 not to "2.50" by a fixed count of decimals.
                EXPECT_FALSE(bytes.contains("1.0")) << bytes.toStdString();
                EXPECT_FALSE(bytes.contains("2.50")) << bytes.toStdString();
            }
        }
    }
    // Every save fit its values, so no message box was shown for any kind.
    EXPECT_TRUE(boxes(script).empty());
}

namespace {

// A list of every kind whose text fields have these names, one record of
// "v0", "v1", ... (a dBase list's names are those its writer keeps: 10
// bytes at most).
QString namedListOfKind(const QString &path, const QStringList &names)
{
    const QString ext = QFileInfo(path).suffix();
    Row values;
    // The values "v0", "v1", … follow the field order, so a value read back shows which field it
    // came from, even after a rename.
    for (qsizetype i = 0; i < names.size(); ++i)
        values << QStringLiteral("v%1").arg(i);
    if (ext == QLatin1String("mdb")) {
        QVector<jet::Column> columns;
        for (const QString &n : names)
            columns.append({n, jet::ColumnType::Text, 10});
        jet::createDatabase(path);
        jet::createTable(path, QStringLiteral("명단"), columns);
        jet::appendRows(path, QStringLiteral("명단"), {values});
    } else if (ext == QLatin1String("db")) {
        TableData t;
        for (const QString &n : names)
            t.fields.append({n, FieldType::Alpha, 10});
        t.rows = {values};
        writeParadox(path, t);
    } else if (ext == QLatin1String("dbf")) {
        DBFHandle h = DBFCreate(QFile::encodeName(path).constData());
        for (const QString &n : names)
            DBFAddField(h, plat::toCp949(n).constData(), FTString, 10, 0);
        for (int i = 0; i < values.size(); ++i)
            DBFWriteStringAttribute(h, 0, i, values[i].toString().toLatin1().constData());
        DBFClose(h);
    } else if (ext == QLatin1String("xlsx")) {
        lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet *ws = workbook_add_worksheet(wb, "명단");
        for (int i = 0; i < names.size(); ++i) {
            worksheet_write_string(ws, 0, lxw_col_t(i), names[i].toUtf8().constData(), nullptr);
            worksheet_write_string(ws, 1, lxw_col_t(i), values[i].toString().toUtf8().constData(), nullptr);
        }
        workbook_close(wb);
    } else if (ext == QLatin1String("xls")) {
        Row header;
        for (const QString &n : names)
            header << n;
        biff::writeWorkbook(path, {biff::Sheet{QStringLiteral("명단"), {header, values}}});
    } else {
        QStringList line;
        for (const QVariant &v : values)
            line << v.toString();
        testenv::writeFile(path, (names.join(QLatin1Char(',')) + QStringLiteral("\r\n") + line.join(QLatin1Char(',')) + QStringLiteral("\r\n")).toUtf8());
    }
    return path;
}

} // namespace

// A list saved as dBase, whose names hold 10 bytes: a longer name is cut
// between whole characters (Hangul two bytes each) keeping a number it ends
// with, names cut onto one another stay apart, and one notice names each
// name shortened, as a Paradox save tells its own.
TEST(SaveTableDialog, DBaseSavesShortenLongFieldNamesAndSayWhich)
{
    Env e;
    // Six names: two that differ only by a final digit, one mixing a Latin letter with Hangul, two
    // 11-letter names that agree in their first 10, and one that already fits.
    const QStringList longNames = {QStringLiteral("주소상세입력1"), QStringLiteral("주소상세입력2"), QStringLiteral("X가나다라마"),
                                   QStringLiteral("ABCDEFGHIJK"), QStringLiteral("ABCDEFGHIJL"), QStringLiteral("이름")};
    // Expected stored names, in the same order. 주소상세입력1 is 13 bytes; keeping its final '1' leaves
    // room for 4 syllables (8 bytes), giving 주소상세1 (9 bytes), since a fifth would make 11. X가나다라마
    // (11 bytes) becomes X가나다라 (9). ABCDEFGHIJK becomes ABCDEFGHIJ; ABCDEFGHIJL would cut to the
    // same name and becomes ABCDEFGH_2. 이름 (4 bytes) stays.
    const QStringList cut = {QStringLiteral("주소상세1"), QStringLiteral("주소상세2"), QStringLiteral("X가나다라"),
                             QStringLiteral("ABCDEFGHIJ"), QStringLiteral("ABCDEFGH_2"), QStringLiteral("이름")};
    for (const char *src : kListKinds) {
        SCOPED_TRACE(src);
        const bool dbase = QString::fromLatin1(src).endsWith(QLatin1String("dbf"));
        // A dBase list's own names fit: saved as they are, nothing told.
        const QStringList names = dbase ? cut : longNames;
        plat::DialogScript script;
        SaveGrid g(namedListOfKind(e.file(QString::fromLatin1(src)), names));
        aimAt(e, g.s, "out.dbf");
        ASSERT_NO_THROW(ASSERT_TRUE(g.s.SaveList()));
        const ListData d = readList(g.s.FileName);
        QStringList stored;
        for (const FieldDef &f : d.fields)
            stored << f.name;
        // Every source kind must end up with exactly the shortened names, including ABCDEFGH_2 for
        // the clash.
        EXPECT_EQ(stored, cut);
        ASSERT_EQ(d.rows.size(), 1);
        for (int i = 0; i < d.fields.size(); ++i)
            EXPECT_EQ(d.rows[0].value(i).toString(), QStringLiteral("v%1").arg(i));
        const std::vector<plat::ShownDialog> told = boxes(script);
        if (dbase) {
            EXPECT_TRUE(told.empty());
            continue;
        }
        ASSERT_EQ(told.size(), 1u);
        EXPECT_TRUE(told[0].text.startsWith(QStringLiteral("필드 이름은 10바이트까지 저장되므로 다음 이름을 줄였습니다.\n")))
            << told[0].text.toStdString();
        for (int i = 0; i < names.size(); ++i)
            EXPECT_EQ(told[0].text.contains(QStringLiteral("'%1' → '%2'").arg(names[i], cut[i])), names[i] != cut[i])
                << told[0].text.toStdString();
    }
}

// A dBase table holds dates only: saved to one, dates (and date-times that
// are all dates, as Access keeps its dates) become date fields, times and
// date-times with a time of day the text the grid shows, as wide as it is.
TEST(SaveTableDialog, DBaseSavesHoldTimesAsTheTextShown)
{
    Env e;
    // 2024-03-01. The second record uses the following days so the date fields differ between
    // records.
    const QDate day(2024, 3, 1);
    const QVector<FieldDef> fields{{QStringLiteral("D"), FieldType::Date},
                                   {QStringLiteral("T"), FieldType::Time},
                                   {QStringLiteral("DAYS"), FieldType::Timestamp},
                                   {QStringLiteral("AT"), FieldType::Timestamp}};
    // DAYS holds only midnights, so all its date-times are plain dates. AT has 13:45 in one record
    // and midnight in the other.
    const QVector<Row> rows{{day, QTime(9, 31), QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(13, 45))},
                            {day.addDays(1), QTime(23, 5, 7), QDateTime(day.addDays(2), QTime(0, 0)), QDateTime(day, QTime(0, 0))}};
    const QString source = e.file(QStringLiteral("times.db"));
    writeParadox(source, {fields, 0, rows});
    // Access keeps every date as a date-time.
    const QString access = e.file(QStringLiteral("times.mdb"));
    // The Access copy holds only the two date-time fields. Its DAYS values are midnight too, so
    // they must become a Date field like the Paradox ones.
    jet::createDatabase(access);
    jet::createTable(access, QStringLiteral("명단"),
                     {{QStringLiteral("DAYS"), jet::ColumnType::DateTime, 0}, {QStringLiteral("AT"), jet::ColumnType::DateTime, 0}});
    jet::appendRows(access, QStringLiteral("명단"), {{rows[0][2], rows[0][3]}, {rows[1][2], rows[1][3]}});
    const struct {
        QString source;
        // The index in `want` of the source's first field: 0 for the four Paradox fields, 2 for
        // the two Access ones.
        int first; // of the fields above
    } cases[] = {{source, 0}, {access, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        SaveGrid g(c.source);
        aimAt(e, g.s, "out.dbf");
        ASSERT_TRUE(g.s.SaveList());
        const ListData d = readList(g.s.FileName);
        const struct {
            FieldType type;
            int size;
            QStringList shown;
        } want[] = {
            {FieldType::Date, 0, {QStringLiteral("2024-03-01"), QStringLiteral("2024-03-02")}},
            {FieldType::Alpha, 8, {QStringLiteral("09:31:00"), QStringLiteral("23:05:07")}},
            {FieldType::Date, 0, {QStringLiteral("2024-03-01"), QStringLiteral("2024-03-03")}},
            {FieldType::Alpha, 19, {QStringLiteral("2024-03-01 13:45:00"), QStringLiteral("2024-03-01")}},
        };
        ASSERT_EQ(d.fields.size(), 4 - c.first);
        for (int i = 0; i < d.fields.size(); ++i) {
            SCOPED_TRACE(d.fields[i].name.toStdString());
            EXPECT_EQ(d.fields[i].type, want[c.first + i].type);
            // Date fields have their size set by the format, so width is checked only for the text
            // fields.
            if (want[c.first + i].type == FieldType::Alpha) {
                EXPECT_EQ(d.fields[i].size, want[c.first + i].size);
            }
            EXPECT_EQ(column(d, i), want[c.first + i].shown);
        }
    }
}

// A value the new table cannot hold is told, naming its record and field,
// before anything is written: no file is left. (A dBase number field shows
// 20 characters; Paradox and comma text take the number.)
TEST(SaveTableDialog, ValuesTheNewFileCannotHoldAreToldBeforeWriting)
{
    Env e;
    // 1e30 written out in digits needs 31 characters, more than the 20 a dBase number field shows,
    // so its value cannot be held.
    const QVector<Row> rows{{QStringLiteral("kim"), 1.0}, {QStringLiteral("lee"), 1e30}};
    // Only the workbook sources are tried here, where N is a plain number column.
    for (const char *src : {"src.xlsx", "src.xls"}) {
        SaveGrid g(listOfKind(e.file(QString::fromLatin1(src)), rows));
        TQV_SaveTableDialog &s = g.s;
        SCOPED_TRACE(src);
        aimAt(e, s, "out.dbf");
        try {
            // If SaveList returns at all, the value was written somehow, which this test counts as
            // a failure. The expected path is the DbError below.
            s.SaveList();
            ADD_FAILURE() << "saved";
        } catch (const DbError &err) {
            EXPECT_EQ(err.kind(), DbError::Kind::FieldTooLong);
            // The message names the record by its 1-based number in the list and the field by
            // name. 1e30 is in the second record.
            EXPECT_TRUE(err.message().contains(QStringLiteral("2번째 레코드의 'N'"))) << err.message().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(s.FileName));
        // Hidden names are included, so a temporary file left from a save stopped before writing
        // would also be found.
        EXPECT_EQ(QDir(e.env.program).entryList({QStringLiteral("out*"), QStringLiteral(".out*")}, QDir::Files | QDir::Hidden),
                  QStringList());
        // Paradox and comma text can hold the number, so the same list saves to them. 1e30 reads
        // back in exponent form.
        for (const char *target : {"out.db", "out.csv"}) {
            aimAt(e, s, target);
            ASSERT_TRUE(s.SaveList()) << target;
            EXPECT_EQ(column(readList(s.FileName), 1), (QStringList{QStringLiteral("1"), QStringLiteral("1e+30")})) << target;
            QFile::remove(s.FileName);
        }
    }
}

namespace {

// Longer than a text field of any table holds: over 400 bytes in CP949.
QString longMemoText()
{
    QString s;
    // Numbered lines, each ending in a comma and a newline, are added until there are at least 300
    // characters. Cutting at 300 and adding 끝 gives 301 characters, with commas and line breaks
    // inside the value.
    for (int i = 0; s.size() < 300; ++i)
        s += QStringLiteral("메모 %1번째 줄,\n").arg(i);
    return s.left(300) + QStringLiteral("끝");
}

// A list of NAME (text), MEMO (the long memo, then a short one) and NOTE
// (short texts), MEMO and NOTE memo fields where the kind has them, shaped
// as its own program writes it: dBase III with its .dbt, Paradox with its
// .mb, an Access Memo column.
QString memoListOfKind(const QString &path, const QVector<Row> &rows)
{
    const QString ext = QFileInfo(path).suffix();
    const QStringList names{QStringLiteral("NAME"), QStringLiteral("MEMO"), QStringLiteral("NOTE")};
    // In every kind, MEMO holds the long memo in record 1 and a short text in record 2. NOTE holds
    // short texts only.
    if (ext == QLatin1String("mdb")) {
        jet::createDatabase(path);
        jet::createTable(path, QStringLiteral("명단"),
                         {{names[0], jet::ColumnType::Text, 10}, {names[1], jet::ColumnType::Memo, 0}, {names[2], jet::ColumnType::Memo, 0}});
        jet::appendRows(path, QStringLiteral("명단"), rows);
    } else if (ext == QLatin1String("db")) {
        // kMemoFieldSize is the size given to MEMO and NOTE in place of a real width. It is how
        // this Paradox list's fields are marked as its memo fields.
        writeParadox(path, {{{names[0], FieldType::Alpha, 10}, {names[1], FieldType::Alpha, kMemoFieldSize},
                             {names[2], FieldType::Alpha, kMemoFieldSize}},
                            0, rows});
    } else if (ext == QLatin1String("dbf")) {
        // Memos in blocks of 512 bytes, each ended by 1A 1A; block 0 the header.
        QByteArray dbt(512, '\0');
        DBFHandle h = DBFCreate(QFile::encodeName(path).constData());
        DBFAddField(h, "NAME", FTString, 10, 0);
        DBFAddNativeFieldType(h, "MEMO", 'M', 10, 0);
        DBFAddNativeFieldType(h, "NOTE", 'M', 10, 0);
        for (int r = 0; r < rows.size(); ++r) {
            DBFWriteStringAttribute(h, r, 0, plat::toCp949(rows[r][0].toString()).constData());
            // Fields 1 and 2, MEMO and NOTE, are the two memo fields of each record.
            for (int i = 1; i < 3; ++i) {
                // The field stores the memo's block number as 10 right-justified characters. For
                // example, with the header alone the file is 512 bytes, so the first memo is at
                // block 1, written "         1".
                QByteArray block = QByteArray::number(dbt.size() / 512).rightJustified(10, ' ');
                DBFWriteAttributeDirectly(h, r, i, block.data());
                dbt += plat::toCp949(rows[r][i].toString()) + "\x1A\x1A";
                // Pads with zeros to the next 512-byte boundary; a file already on one gets
                // nothing. For example, a 302-byte memo plus its two end bytes from block 1
                // reaches 816 bytes, so 208 zeros bring the file to 1024, and the next memo starts
                // at block 2.
                dbt += QByteArray((512 - dbt.size() % 512) % 512, '\0');
            }
        }
        DBFClose(h);
        QByteArray table = fileBytes(path);
        // The first byte of a dBase file is its version. 0x83 marks a dBase III table with a memo
        // file, which the shapelib writer above does not set on its own.
        table[0] = char(0x83);
        testenv::writeFile(path, table);
        // The header's first four bytes hold the next free block as a little-endian number, which
        // is the block count after the last padding.
        const quint32 next = quint32(dbt.size() / 512);
        for (int k = 0; k < 4; ++k)
            dbt[k] = char(next >> (8 * k));
        // The memo file has the table's base name with the .dbt extension, beside the table.
        testenv::writeFile(QFileInfo(path).path() + QStringLiteral("/") + QFileInfo(path).completeBaseName() + QStringLiteral(".dbt"), dbt);
    } else if (ext == QLatin1String("xlsx")) {
        lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet *ws = workbook_add_worksheet(wb, "명단");
        for (int i = 0; i < 3; ++i)
            worksheet_write_string(ws, 0, lxw_col_t(i), names[i].toUtf8().constData(), nullptr);
        for (int r = 0; r < rows.size(); ++r)
            for (int i = 0; i < 3; ++i)
                worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(i), rows[r][i].toString().toUtf8().constData(), nullptr);
        workbook_close(wb);
    } else if (ext == QLatin1String("xls")) {
        biff::Sheet sheet{QStringLiteral("명단"), {{names[0], names[1], names[2]}}};
        sheet.rows += rows;
        biff::writeWorkbook(path, {sheet});
    } else { // comma text
        // commaTextLine is used for both the header and the records, so a memo holding commas and
        // line breaks stays one value.
        QByteArray text = commaTextLine(names).toUtf8() + "\r\n";
        for (const Row &r : rows)
            text += commaTextLine({r[0].toString(), r[1].toString(), r[2].toString()}).toUtf8() + "\r\n";
        testenv::writeFile(path, text);
    }
    return path;
}

} // namespace

// Every kind of list that holds long texts saves as dBase, Paradox and
// Access without loss: a text too long for a text field goes into a memo
// field (the memo file beside a dBase or Paradox table holds its CP949
// bytes), a memo field of the list stays a memo field however short its
// texts, and a text that fits stays a text field.
TEST(SaveTableDialog, LongTextsAndMemosSaveAsMemos)
{
    Env e;
    plat::DialogScript script;
    const QString memo = longMemoText();
    // The memo must pass 400 bytes, more than any text field takes (see longMemoText), or the test
    // would not force a memo field.
    ASSERT_GT(plat::toCp949(memo).size(), 400);
    const QVector<Row> rows{{QStringLiteral("홍길동"), memo, QStringLiteral("짧은 글")},
                            {QStringLiteral("kim"), QStringLiteral("둘째 메모"), QStringLiteral("note")}};
    const struct {
        const char *source;
        // Only the dBase, Paradox and Access sources make NOTE a memo field. In the others it is
        // text and must stay a text field.
        bool noteIsMemo; // the source's NOTE is a memo field
    } cases[] = {{"src.csv", false}, {"src.xlsx", false}, {"src.xls", false},
                 {"src.dbf", true},  {"src.db", true},    {"src.mdb", true}};
    for (const auto &c : cases) {
        const QString source = memoListOfKind(e.file(QString::fromLatin1(c.source)), rows);
        SaveGrid g(source);
        for (const char *target : {"out.dbf", "out.db", "out.mdb"}) {
            SCOPED_TRACE(std::string(c.source) + " -> " + target);
            aimAt(e, g.s, target);
            const bool access = QString::fromLatin1(target).endsWith(QLatin1String("mdb"));
            // Access saves open the table-name window; clicking OK accepts the proposed name,
            // which is then read from g.s.TableName.
            if (access)
                script.pushModal([](QDialog &d) { static_cast<TQV_SaveTableNameFrm &>(d).OKBtn->click(); });
            ASSERT_NO_THROW(ASSERT_TRUE(g.s.SaveList()));
            const ListData d = access ? readAccess(g.s.FileName, g.s.TableName) : readList(g.s.FileName);
            ASSERT_EQ(d.fields.size(), 3);
            EXPECT_EQ(d.fields[0].type, FieldType::Alpha);
            if (!access) { // an Access text column is as wide as its source field
                // 홍길동 is three syllables, 6 bytes in CP949, the longest NAME value.
                EXPECT_EQ(d.fields[0].size, 6);
            }
            EXPECT_TRUE(isMemoField(d.fields[1]));
            EXPECT_EQ(isMemoField(d.fields[2]), c.noteIsMemo);
            EXPECT_EQ(column(d, 0), (QStringList{QStringLiteral("홍길동"), QStringLiteral("kim")}));
            EXPECT_EQ(column(d, 1), (QStringList{memo, QStringLiteral("둘째 메모")}));
            EXPECT_EQ(column(d, 2), (QStringList{QStringLiteral("짧은 글"), QStringLiteral("note")}));
            const bool dbase = QString::fromLatin1(target).endsWith(QLatin1String("dbf"));
            const QString memoFile = e.file(dbase ? QStringLiteral("out.dbt") : QStringLiteral("out.mb"));
            if (!access) {
                // The memo is stored in the memo file in CP949, next to the table, not inside the
                // table itself.
                EXPECT_TRUE(fileBytes(memoFile).contains(plat::toCp949(memo)));
            }
            // Streamed as the grid reads it.
            ListDataSet back;
            // Reading back through ListDataSet runs the path the grid uses. It must return the
            // whole memo with no notices about the data.
            back.openList(g.s.FileName, access ? g.s.TableName : QString());
            back.first();
            EXPECT_EQ(back.text(QStringLiteral("MEMO")), memo);
            EXPECT_EQ(back.takeNotices(), QStringList());
            // Removing the memo file means the next source's check cannot pass on bytes left by an
            // earlier save.
            QFile::remove(memoFile);
        }
    }
    EXPECT_TRUE(boxes(script).empty());
}

// Until the Access writer is there its error reaches the caller and no file is left.
TEST(SaveTableDialog, AccessSavesReportTheWritersErrorAndLeaveNoFile)
{
    Env e;
    const QString source = sampleBook(e.file(QStringLiteral("source.xls")));
    SheetGrid g(source);
    TQV_SaveTableDialog s;
    s.DBGrid = &g.grid;
    s.FileName = e.file(QStringLiteral("new.mdb"));
    plat::DialogScript script;
    // The table-name window is answered with its proposed name.
    script.pushModal([](QDialog &d) { static_cast<TQV_SaveTableNameFrm &>(d).OKBtn->click(); });
    try {
        s.SaveList();
        // Both outcomes are accepted as long as they agree: a normal return must have made the
        // file, and a thrown DbError must have left none.
        if (!QFileInfo::exists(s.FileName))
            ADD_FAILURE() << "reported as saved without a file";
    } catch (const DbError &) {
        EXPECT_FALSE(QFileInfo::exists(s.FileName));
    }
    // Whatever happened, the source workbook is untouched and still has both records.
    EXPECT_EQ(readList(source, QStringLiteral("명단$")).rows.size(), 2);
}

TEST(SaveTableDialog, EmptyEngineTablesOfTextFields)
{
    Env e;
    TQV_SaveTableDialog s;
    for (const char *name : {"new.db", "new.dbf"}) {
        s.FileName = e.file(QString::fromLatin1(name));
        // Each field is given as name;type;size. The same two fields build an empty Paradox table
        // and an empty dBase table.
        ASSERT_TRUE(s.CreateEmptyTable({QStringLiteral("이름;문자열;20"), QStringLiteral("ZIP;문자열;7")}));
        const ListData d = readList(s.FileName);
        ASSERT_EQ(d.fields.size(), 2) << name;
        EXPECT_EQ(d.fields[0].name, QStringLiteral("이름")) << name;
        EXPECT_EQ(d.fields[0].type, FieldType::Alpha);
        EXPECT_EQ(d.fields[1].size, 7) << name;
        EXPECT_TRUE(d.rows.isEmpty());
    }
    // A field whose size is empty, or no fields at all, throws DbError instead of making a table.
    EXPECT_THROW(s.CreateEmptyTable({QStringLiteral("X;문자열;")}), DbError);
    EXPECT_THROW(s.CreateEmptyTable({}), DbError);
}

// ---- new-list designer

namespace {

void writeTemplates(const Env &e)
{
    // [TableName] lists the templates in order, each template's section gives its fields as
    // name;type;size, and [DefaultAddr] is the address group. 주소록's 메모 has no type or size, and
    // 우편번호 appears in two templates.
    testenv::writeFile(e.file(QStringLiteral("TableField.dat")),
                       "[TableName]\nItemCount=3\nItem1=주소록\nItem2=고객\nItem3=상품\n"
                       "[주소록]\nItemCount=3\nItem1=이름;문자열;20\nItem2=우편번호;문자열;7\nItem3=메모\n"
                       "[고객]\nItemCount=1\nItem1=고객명;문자열;30\n"
                       "[상품]\nItemCount=2\nItem1=상품명;문자열;40\nItem2=우편번호;문자열;7\n"
                       "[DefaultAddr]\nItemCount=3\nItem1=우편번호;문자열;7\nItem2=주소;문자열;60\nItem3=상세주소;문자열;60\n");
}

QStringList names(const QTableWidget *g)
{
    QStringList out;
    // A row may have no item in column 0, which is given as an empty name, so the row count stays
    // visible in the result.
    for (int r = 0; r < g->rowCount(); ++r)
        out << (g->item(r, 0) ? g->item(r, 0)->text() : QString());
    return out;
}

} // namespace

TEST(MakeDB, TemplatesAndTheAddressGroup)
{
    Env e;
    writeTemplates(e);
    TMakeDBFrm frm;
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("새테이블 만들기"));
    ASSERT_EQ(frm.Lsb_TableList->count(), 3);
    // Nothing has been added yet, so there are no new fields.
    EXPECT_EQ(frm.NewFieldItems(), QStringList());

    frm.Lsb_TableList->setCurrentRow(0);
    // Selecting a template fills the field list with that template's fields, in file order.
    EXPECT_EQ(names(frm.strG_FieldList), (QStringList{QStringLiteral("이름"), QStringLiteral("우편번호"), QStringLiteral("메모")}));
    frm.strG_FieldList->setCurrentCell(1, 0);
    // In 주소록, adding 우편번호 brings in the whole DefaultAddr group: 우편번호, 주소 and 상세주소, in that order.
    frm.Btn_FieldAdd->click(); // an address field: the whole group
    EXPECT_EQ(names(frm.strG_nFieldName),
              (QStringList{QStringLiteral("우편번호"), QStringLiteral("주소"), QStringLiteral("상세주소")}));
    frm.Btn_FieldAdd->click(); // already there
    EXPECT_EQ(frm.strG_nFieldName->rowCount(), 3);
    frm.strG_FieldList->setCurrentCell(2, 0);
    // 메모 has no type or size in the template. It goes to the modify boxes as a 문자열 field of size
    // 20.
    frm.Btn_FieldAdd->click(); // no size: 20 in the modify boxes
    EXPECT_EQ(frm.Edt_mFieldName->text(), QStringLiteral("메모"));
    EXPECT_EQ(frm.Edt_mFieldType->text(), QStringLiteral("문자열"));
    EXPECT_EQ(frm.Spe_mFieldSIze->value(), 20);

    frm.Tz_BitBtn4->click(); // X
    EXPECT_EQ(frm.NewFieldItems(), QStringList());
    // 상품 is the third template. Its 우편번호 adds only itself, not the address group.
    frm.Lsb_TableList->setCurrentRow(2); // third template: only that field
    frm.strG_FieldList->setCurrentCell(1, 0);
    frm.Btn_FieldAdd->click();
    EXPECT_EQ(frm.NewFieldItems(), QStringList{QStringLiteral("우편번호;문자열;7")});
    // All adds the template's remaining fields after those already added; 우편번호 is not added twice.
    frm.Tz_BitBtn3->click(); // All
    EXPECT_EQ(names(frm.strG_nFieldName), (QStringList{QStringLiteral("우편번호"), QStringLiteral("상품명")}));
    frm.strG_nFieldName->setCurrentCell(0, 0);
    frm.Tz_BitBtn2->click(); // <-
    EXPECT_EQ(names(frm.strG_nFieldName), QStringList{QStringLiteral("상품명")});
    // Removing the last field leaves one empty row in the grid, yet NewFieldItems counts no
    // fields, so empty rows are not listed.
    frm.Tz_BitBtn2->click();
    EXPECT_EQ(frm.NewFieldItems(), QStringList());
    EXPECT_EQ(frm.strG_nFieldName->rowCount(), 1);
}

TEST(MakeDB, UserFieldsAndChanges)
{
    Env e;
    writeTemplates(e);
    plat::DialogScript script;
    TMakeDBFrm frm;
    // Tz_BitBtn6 adds the user field from Edt_FieldName and Spe_FieldSize. With no name it shows
    // the message and adds nothing.
    frm.Tz_BitBtn6->click();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("필드이름을 입력 하십시오."));
    frm.Edt_FieldName->setText(QStringLiteral("NAME"));
    frm.Spe_FieldSize->setValue(30);
    frm.Tz_BitBtn6->click();
    frm.Tz_BitBtn6->click(); // present: nothing
    EXPECT_EQ(frm.NewFieldItems(), QStringList{QStringLiteral("NAME;문자열;30")});
    // An added user field is also placed in the modify boxes, so its size 30 appears there.
    EXPECT_EQ(frm.Spe_mFieldSIze->value(), 30);
    frm.Edt_mFieldName->setText(QStringLiteral("성명"));
    frm.Spe_mFieldSIze->setValue(12);
    frm.Tz_BitBtn9->click(); // 수정
    // The change replaces the field's name and size in place, so the list keeps a single entry.
    EXPECT_EQ(frm.NewFieldItems(), QStringList{QStringLiteral("성명;문자열;12")});
    frm.Tz_BitBtn5->click(); // back into the user boxes
    EXPECT_EQ(frm.Edt_FieldName->text(), QStringLiteral("성명"));
    EXPECT_EQ(frm.Spe_FieldSize->value(), 12);
}

TEST(MakeDB, TemplatesMissingGiveAnEmptyList)
{
    Env e;
    TMakeDBFrm frm;
    // Without TableField.dat the template list is empty, and no error is shown.
    EXPECT_EQ(frm.Lsb_TableList->count(), 0);
}

TEST(MakeDB, MakeCreatesTheTableAndNamesIt)
{
    Env e;
    writeTemplates(e);
    plat::DialogScript script;
    TMakeDBFrm frm;
    // Row 1 is 고객, one field: 고객명;문자열;30.
    frm.Lsb_TableList->setCurrentRow(1);
    frm.Tz_BitBtn3->click();
    // Filter 2 is the Paradox one, so 고객 is completed as 고객.db. A Paradox file is its own table,
    // so TableName stays empty.
    chooseFile(script, e.file(QStringLiteral("고객")), 2); // Paradox
    frm.makeBtn->click();
    EXPECT_EQ(frm.result(), plat::mrOk);
    EXPECT_EQ(frm.SendDBName.FileName, e.file(QStringLiteral("고객.db")));
    EXPECT_TRUE(frm.SendDBName.TableName.isEmpty());
    const ListData d = readList(frm.SendDBName.FileName);
    ASSERT_EQ(d.fields.size(), 1);
    EXPECT_EQ(d.fields[0].name, QStringLiteral("고객명"));
    EXPECT_EQ(d.fields[0].size, 30);

    // Save dialog cancelled: closes with OK and no list.
    TMakeDBFrm again;
    again.Lsb_TableList->setCurrentRow(1);
    again.Tz_BitBtn3->click();
    // Cancelling the file dialog still closes the window with OK, but with no file name, so the
    // caller sees no list.
    script.pushModal([](QDialog &d) { d.reject(); });
    again.makeBtn->click();
    EXPECT_EQ(again.result(), plat::mrOk);
    EXPECT_TRUE(again.SendDBName.FileName.isEmpty());
}

TEST(MakeDB, AFailedCreationKeepsTheWindowAndItsFields)
{
    Env e;
    writeTemplates(e);
    plat::DialogScript script;
    TMakeDBFrm frm;
    frm.Lsb_TableList->setCurrentRow(1);
    frm.Tz_BitBtn3->click();
    // -1 is a result no button sets: if it is still -1 afterwards, the window was not closed.
    frm.setResult(-1);
    chooseFile(script, e.file(QStringLiteral("고객.mdb")), 1);
    script.pushModal([](QDialog &d) { static_cast<TQV_SaveTableNameFrm &>(d).OKBtn->click(); });
    frm.makeBtn->click();
    // If the Access file was made, the window closes with OK and the rest of the test does not
    // apply.
    if (QFileInfo::exists(e.file(QStringLiteral("고객.mdb")))) {
        EXPECT_EQ(frm.result(), plat::mrOk); // the Access writer is there
        return;
    }
    EXPECT_EQ(frm.result(), -1);
    // Otherwise the window stays open with its field still there, a message was shown, and no file
    // name is given to the caller.
    EXPECT_EQ(frm.NewFieldItems(), QStringList{QStringLiteral("고객명;문자열;30")});
    ASSERT_FALSE(script.shown().empty());
    EXPECT_TRUE(frm.SendDBName.FileName.isEmpty());
}

TEST(MakeDB, TheShippedTemplatesLoad)
{
    Env e;
    // The TableField.dat shipped in the source tree must hold at least three templates. Its first
    // template's first field has a name, and its address group has more than one row.
    QFile::copy(testenv::sourcePath(QStringLiteral("data/TableField.dat")), e.file(QStringLiteral("TableField.dat")));
    TMakeDBFrm frm;
    ASSERT_GE(frm.Lsb_TableList->count(), 3);
    frm.Lsb_TableList->setCurrentRow(0);
    EXPECT_FALSE(names(frm.strG_FieldList).first().isEmpty());
    EXPECT_GT(frm.strG_DefaultAddr->rowCount(), 1);
}

// A list of 200,000 records read on demand is saved a record at a time: held
// as rows it would take well over 64 MiB.
TEST(SaveTableDialog, ALongListIsSavedWithoutHoldingIt)
{
    Env e;
    const int n = 200000;
    const QString path = e.file(QStringLiteral("long.db"));
    const QVector<FieldDef> fields = {{QStringLiteral("NAME"), FieldType::Alpha, 20},
                                      {QStringLiteral("NO"), FieldType::Long, 0},
                                      {QStringLiteral("CITY"), FieldType::Alpha, 40}};
    Row row;
    // The generator overload writes n records without holding them all. Each call refills the one
    // `row` outside and returns a reference to it, e.g. record 100 is 홍길동100, 3 (100 % 97), 서울시
    // 강남구 26동 (100 % 37).
    writeParadox(path, fields, 0, n, [&row](qint64 i) -> const Row & {
        return row = {QStringLiteral("홍길동%1").arg(i), int(i % 97), QStringLiteral("서울시 강남구 %1동").arg(i % 37)};
    });
    EngineTable t;
    t.setTableName(path);
    t.open();
    // streamed() confirms the table reads its records on demand, so the memory bound below
    // measures the save and not a list already held in memory.
    ASSERT_TRUE(t.streamed());
    TQV_DBGrid grid;
    grid.SetDataSet(&t);
    TQV_SaveTableDialog s;
    s.DBGrid = &grid;
    plat::DialogScript script;
    for (const char *name : {"out.dbf", "out.csv", "out.db", "out.xlsx", "out.mdb"}) {
        SCOPED_TRACE(name);
        s.FileName = e.file(QString::fromLatin1(name));
        if (s.FileName.endsWith(QLatin1String(".mdb")))
            script.pushModal([](QDialog &d) { static_cast<TQV_SaveTableNameFrm &>(d).OKBtn->click(); });
        // Giving freed heap back first means memory freed by the previous save does not show up in
        // this save's peak.
        malloc_trim(0);
        // The growth is the peak after the save minus the value the reset returns. It must stay
        // under 16 MiB even though the rows, held together, would take far more.
        const qint64 before = testenv::resetPeakKiB();
        ASSERT_TRUE(s.SaveList());
        const qint64 grown = testenv::peakKiB() - before;
        RecordProperty(std::string("peak_growth_KiB_") + name, int(grown));
        EXPECT_LT(grown, 16 * 1024) << "peak grew by " << grown << " KiB";
        ListDataSet back;
        // xlsx saves are read as Sheet1$. For the other kinds TableName is empty, except Access,
        // where it is the name the table-name window accepted.
        back.openList(s.FileName, s.FileName.endsWith(QLatin1String(".xlsx")) ? QStringLiteral("Sheet1$") : s.TableName);
        ASSERT_EQ(back.recordCount(), n);
        // The first, second, a middle and the last record cover both ends and the middle of the
        // file. setRecNo counts from 1.
        for (int i : {0, 1, 99999, n - 1}) {
            back.setRecNo(i + 1);
            EXPECT_EQ(back.text(QStringLiteral("NAME")), QStringLiteral("홍길동%1").arg(i));
            EXPECT_EQ(back.text(QStringLiteral("CITY")), QStringLiteral("서울시 강남구 %1동").arg(i % 37));
            EXPECT_EQ(back.fieldByName(QStringLiteral("NO")).value().toInt(), i % 97);
        }
    }
    EXPECT_TRUE(boxes(script).empty());
}

// ---- the manager's file commands

// "엑셀로 저장" shows its progress with 중지; a save stopped there leaves no
// file (nor a piece of one) and an existing file as it was, and says nothing.
TEST(DBAdminFile, ASaveStoppedInItsProgressWindowLeavesNoHalfFile)
{
    Env e;
    // The open dialog offers only Paradox, so the file chosen below opens without the table
    // chooser.
    testenv::writeFile(e.file(QStringLiteral("Label.Dat")), "[DBAdmin]\nOpenDBFilter=Paradox(*.db)|*.db\n");
    const QString path = e.file(QStringLiteral("list.db"));
    Row row;
    // 3000 records are enough for the save to still be running when the timer below can cancel it.
    writeParadox(path, {{QStringLiteral("NAME"), FieldType::Alpha, 20}, {QStringLiteral("AGE"), FieldType::Long, 0}}, 0, 3000,
                 [&row](qint64 i) -> const Row & { return row = {QStringLiteral("이름%1").arg(i), int(i % 90)}; });
    const QString out = e.file(QStringLiteral("saved"));
    QDir().mkpath(out);
    const ProgramModule module(e);
    {
        plat::DialogScript script;
        TDBAdminFrm frm;
        frm.LabelDatPath = e.file(QStringLiteral("Label.Dat"));
        chooseFile(script, path);
        frm.qvOpenBtnClick();
        ASSERT_TRUE(frm.ListOpen());
        // 중지 is pressed as soon as the progress window is there.
        auto stopSave = [&](const QString &target, const std::function<void()> &answer) {
            QString text, button;
            QTimer poll;
            // The timer fires from the event loop that the progress window runs while saving. The
            // first time a QProgressDialog child exists, it records the label and button text and
            // then cancels.
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if (auto *progress = frm.findChild<QProgressDialog *>()) {
                    text = progress->labelText();
                    if (auto *b = progress->findChild<QPushButton *>())
                        button = b->text();
                    progress->cancel();
                    // Stopping after the first cancel keeps the timer from acting on anything
                    // shown later in the same call.
                    poll.stop();
                }
            });
            // An interval of 0 fires each time the event loop is free, so the cancel comes as soon
            // as the progress window appears.
            poll.start(0);
            chooseFile(script, target);
            if (answer)
                answer();
            // qvSaveBtnClick runs the whole save, with the progress window, and returns only after
            // it has been stopped.
            frm.qvSaveBtnClick();
            EXPECT_EQ(text, QStringLiteral("목록을 저장하고 있습니다."));
            EXPECT_EQ(button, QStringLiteral("중지"));
        };
        for (const char *name : {"out.xls", "out.xlsx", "out.db", "out.dbf", "out.csv", "out.mdb"}) {
            SCOPED_TRACE(name);
            const QString target = QDir(out).filePath(QString::fromLatin1(name));
            stopSave(target, [&] {
                if (target.endsWith(QLatin1String(".mdb")))
                    script.pushModal([](QDialog &d) { static_cast<TQV_SaveTableNameFrm &>(d).OKBtn->click(); });
            });
            EXPECT_FALSE(QFileInfo::exists(target));
            // The output folder must be empty afterwards, including hidden files, so no temporary
            // file from the stopped save is left behind.
            EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList());
            EXPECT_TRUE(boxes(script).empty());
        }
        // Over an existing file: asked first, then stopped; the file stays.
        for (const char *name : {"old.csv", "old.xls"}) {
            SCOPED_TRACE(name);
            const QString target = QDir(out).filePath(QString::fromLatin1(name));
            testenv::writeFile(target, "keep");
            // The target exists, so the overwrite question comes first and is answered OK. The
            // stop after that must still leave "keep" in place.
            stopSave(target, [&] { script.push(plat::IDOK); });
            EXPECT_EQ(fileBytes(target), QByteArray("keep"));
            EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromLatin1(name)});
            ASSERT_EQ(boxes(script).size(), 1u);
            EXPECT_EQ(boxes(script)[0].caption, QStringLiteral("파일저장"));
            QFile::remove(target);
            // Clearing the script means the next file starts its count of message boxes from zero.
            script.clear();
        }
        // Not stopped: the whole list.
        chooseFile(script, QDir(out).filePath(QStringLiteral("whole.csv")));
        frm.qvSaveBtnClick();
        // With no timer running, the save finishes and all 3000 records are written.
        EXPECT_EQ(readList(QDir(out).filePath(QStringLiteral("whole.csv"))).rows.size(), 3000);
    }
}

TEST(DBAdminFile, OpenSaveAndTableGroup)
{
    Env e;
    testenv::writeFile(e.file(QStringLiteral("Label.Dat")), "[DBAdmin]\nOpenDBFilter=Excel(*.xls)|*.xls\n");
    const QString path = sampleBook(e.file(QStringLiteral("list.xls")));
    // The module is swapped in by hand here. It is put back only after the block, once the window
    // that uses it has been destroyed.
    TDBModule dm(e.env.program, QStringLiteral("spec.db"));
    TDBModule *old = DBModule;
    DBModule = &dm;
    {
        plat::DialogScript script;
        TDBAdminFrm frm;
        frm.LabelDatPath = e.file(QStringLiteral("Label.Dat"));
        // The sort clause is carried over as the Condition of the list that is opened.
        frm.SortClause = QStringLiteral(" ORDER BY NAME ASC ");
        ASSERT_NE(frm.QV_SaveTableDialog1, nullptr);
        EXPECT_EQ(frm.QV_SaveTableDialog1->DBGrid, frm.QV_DBGrid1);
        EXPECT_EQ(frm.QV_SaveTableDialog1->parent(), &frm);

        chooseFile(script, path);
        // OK in the chooser opens its preselected first sheet, 명단$.
        script.pushModal([](QDialog &d) { static_cast<TQV_OpenTableNameFrm &>(d).btnOpen->click(); });
        frm.qvOpenBtnClick();
        ASSERT_TRUE(frm.ListOpen());
        EXPECT_EQ(frm.QV_DBGrid1->DataSet(), &dm.ADOQuery2);
        EXPECT_EQ(frm.SendDBName.FileName, path);
        EXPECT_EQ(frm.SendDBName.TableName, QStringLiteral("명단$"));
        EXPECT_EQ(frm.SendDBName.Condition, QStringLiteral(" ORDER BY NAME ASC "));
        // The opened file and table are also copied to the global CurrentSendDBName.
        EXPECT_EQ(CurrentSendDBName.TableName, QStringLiteral("명단$"));
        EXPECT_EQ(dm.ADOQuery2.recordCount(), 2);

        // Another sheet of the same workbook.
        script.pushModal([](QDialog &d) {
            auto &c = static_cast<TQV_OpenTableNameFrm &>(d);
            c.Lsb_TableList->setCurrentRow(1);
            c.btnOpen->click();
        });
        // The table-group command reopens the chooser on the same workbook and switches the grid
        // to the sheet chosen, 기타$.
        frm.mnTableGroupClick();
        EXPECT_EQ(frm.SendDBName.TableName, QStringLiteral("기타$"));
        EXPECT_EQ(dm.ADOQuery2.text(QStringLiteral("메모")), QStringLiteral("끝"));

        // "엑셀로 저장": Excel preselected, the name completed.
        chooseFile(script, e.file(QStringLiteral("copy")));
        // The save dialog's filter starts on Excel, so "copy" becomes copy.xls. It holds the sheet
        // shown now, 기타, as Sheet1$.
        frm.qvSaveBtnClick();
        const ListData copy = readList(e.file(QStringLiteral("copy.xls")), QStringLiteral("Sheet1$"));
        EXPECT_EQ(copy.fields[0].name, QStringLiteral("메모"));
        EXPECT_EQ(column(copy, 0), QStringList{QStringLiteral("끝")});

        // A damaged file: the error is shown, the list shown stays.
        testenv::writeFile(e.file(QStringLiteral("bad.xls")), QByteArray(4096, 'x'));
        chooseFile(script, e.file(QStringLiteral("bad.xls")));
        frm.qvOpenBtnClick();
        ASSERT_FALSE(script.shown().empty());
        EXPECT_EQ(script.shown().back().caption, QStringLiteral("에러"));
        EXPECT_EQ(frm.SendDBName.FileName, path);
    }
    DBModule = old;
}

// The list shown damaged under the window (its workbook relationships cut
// short), then opened again: the error is told, and the window goes on
// without the list rather than failing as it draws or is clicked.
TEST(DBAdminFile, TheListShownOpenedAgainDamagedIsToldNotFailedOn)
{
    Env e;
    testenv::writeFile(e.file(QStringLiteral("Label.Dat")), "[DBAdmin]\nOpenDBFilter=Excel 2007(*.xlsx)|*.xlsx\n");
    testenv::BookParts book;
    book.sheetData = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>NAME</t></is></c><c r=\"B1\" t=\"inlineStr\"><is><t>IN</t></is></c>"
                     "<c r=\"C1\" t=\"inlineStr\"><is><t>OUT</t></is></c></row><row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>a</t></is></c>"
                     "<c r=\"B2\"><v>1</v></c><c r=\"C2\"><f>B2+1</f><v>2</v></c></row>";
    // The book holds a formula cell and a calculation chain entry for it, made with line breaks
    // between its parts.
    book.calcChain = "<c r=\"C2\" i=\"1\"/>";
    book.lineBreaks = true;
    const QString path = testenv::makeBook(e.file(QStringLiteral("list.xlsx")), book);
    const ProgramModule module(e);
    plat::DialogScript script;
    TDBAdminFrm frm;
    frm.LabelDatPath = e.file(QStringLiteral("Label.Dat"));
    // The window is shown so its grid really draws and takes clicks.
    frm.show();
    chooseFile(script, path);
    script.pushModal([](QDialog &d) { static_cast<TQV_OpenTableNameFrm &>(d).btnOpen->click(); });
    frm.qvOpenBtnClick();
    ASSERT_TRUE(frm.ListOpen());
    // Lets the window lay out and paint the grid before its data set is edited.
    QApplication::processEvents();
    // A change written: the list is read anew when next asked for.
    DataSet &ds = *frm.QV_DBGrid1->DataSet();
    ds.setRecNo(1);
    ds.edit();
    ds.fieldByName(QStringLiteral("OUT")).setAsString(QStringLiteral("5"));
    // The posted change is written to the workbook, so the list is read from the file again the
    // next time a record is needed.
    ds.post();

    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), 0, &err);
    ASSERT_TRUE(z);
    // Replaces the workbook's relationships part with XML that is cut short, so reading the book
    // again fails.
    testenv::addPart(z, "xl/_rels/workbook.xml.rels", "<?xml version=\"1.0\"?>\n<Relationships>\n<</Relationships>");
    ASSERT_EQ(zip_close(z), 0);

    chooseFile(script, path);
    // Draws the grid, clicks a cell, reopens the same file through the menu, then draws, clicks
    // and moves down again. None of these may throw while the file can no longer be read.
    EXPECT_NO_THROW({
        frm.QV_DBGrid1->viewport()->grab();
        QTest::mouseClick(frm.QV_DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(20, 30));
        frm.mnOpen->trigger();
        frm.QV_DBGrid1->viewport()->grab();
        QApplication::processEvents();
        QTest::mouseClick(frm.QV_DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(20, 30));
        QTest::keyClick(frm.QV_DBGrid1, Qt::Key_Down);
    });
    // The failure is told in an error box captioned 에러.
    ASSERT_FALSE(boxes(script).empty());
    EXPECT_EQ(boxes(script).back().caption, QStringLiteral("에러"));
}

// A .csv of Korean addresses as a spreadsheet writes it: a quoted value holding
// a comma, a 38-character address (61 bytes) and a short line.
TEST(DBAdminFile, OpensACsvOfKoreanAddresses)
{
    Env e;
    // The shipped Label.Dat must offer .csv in its first open filter.
    QFile::copy(testenv::sourcePath(QStringLiteral("data/Label.dat")), e.file(QStringLiteral("Label.Dat")));
    const QString longAddress = QStringLiteral("서울특별시 강남구 테헤란로 152 강남파이낸스센터 21층 2101호실");
    const QString csv = e.file(QStringLiteral("주소록.csv"));
    // The file is CP949 with CRLF line ends. The last line has two values for three fields.
    testenv::writeFile(csv, plat::toCp949(QStringLiteral("이름,주소,우편번호\r\n"
                                                         "홍길동,\"대구, 중구 동성로 1\",700-010\r\n"
                                                         "김철수,%1,135-984\r\n"
                                                         "이영희,부산광역시 해운대구\r\n")
                                              .arg(longAddress)));
    TDBModule dm(e.env.program, QStringLiteral("spec.db"));
    TDBModule *old = DBModule;
    DBModule = &dm;
    {
        plat::DialogScript script;
        TDBAdminFrm frm;
        frm.LabelDatPath = e.file(QStringLiteral("Label.Dat"));
        QStringList filters;
        script.pushModal([&](QDialog &d) {
            auto &fd = static_cast<QFileDialog &>(d);
            filters = fd.nameFilters();
            fd.selectFile(csv);
            static_cast<QDialog &>(fd).accept();
        });
        frm.qvOpenBtnClick();
        ASSERT_FALSE(filters.isEmpty());
        EXPECT_TRUE(filters.first().contains(QStringLiteral("*.csv"))) << filters.first().toStdString();

        ASSERT_TRUE(frm.ListOpen());
        // A .csv is opened through DB_Table, as a table named after the file with .db added, not
        // through the query used for workbooks.
        EXPECT_EQ(frm.QV_DBGrid1->DataSet(), &dm.DB_Table);
        EXPECT_EQ(frm.SendDBName.FileName, csv + QStringLiteral(".db"));
        DataSet &ds = dm.DB_Table;
        ASSERT_EQ(ds.recordCount(), 3);
        ds.first();
        EXPECT_EQ(ds.text(QStringLiteral("주소")), QStringLiteral("대구, 중구 동성로 1"));
        EXPECT_EQ(ds.text(QStringLiteral("우편번호")), QStringLiteral("700-010"));
        ds.next();
        EXPECT_EQ(ds.text(QStringLiteral("주소")), longAddress);
        ds.next();
        // The short line's missing last value reads back as empty, not as an error.
        EXPECT_EQ(ds.text(QStringLiteral("우편번호")), QString());
        // After the file dialog one message: the short line is named, no other.
        ASSERT_EQ(script.shown().size(), 2u);
        const QString note = script.shown().back().text;
        EXPECT_TRUE(note.contains(QStringLiteral("4번째 줄"))) << note.toStdString();
        EXPECT_FALSE(note.contains(QStringLiteral("2번째 줄")));
        EXPECT_FALSE(note.contains(QStringLiteral("3번째 줄")));
    }
    DBModule = old;
}

TEST(DBAdminFile, WithoutAListSaveDoesNothing)
{
    Env e;
    plat::DialogScript script;
    TDBAdminFrm frm;
    // With no list open, the save and table-group commands show nothing, not even a file dialog.
    frm.qvSaveBtnClick();
    frm.mnTableGroupClick();
    EXPECT_TRUE(script.shown().empty());
}

TEST(ParadoxNetDir, DoesNothingHere)
{
    QStringList calls;
    // While the hook is set, each call passes its directory to it. After the hook is cleared, the
    // second call reaches nothing, so `calls` holds just the one entry.
    SetParadoxNetDirHook([&](const QString &d) { calls << d; });
    SetParadoxNetDir(QStringLiteral("c:\\"));
    SetParadoxNetDirHook({});
    SetParadoxNetDir(QStringLiteral("c:\\")); // no engine configuration to change
    EXPECT_EQ(calls, QStringList{QStringLiteral("c:\\")});
}
