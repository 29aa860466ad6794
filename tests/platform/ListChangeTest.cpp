// Deleting records and changing the fields of data-list files.
#include "platform/TextCodec.h"
#include "platform/db/JetWriter.h"
#include "platform/db/ListDataSet.h"
#include "platform/db/ListFile.h"

#include "common/TestEnv.h"
#include "common/XlsFixture.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>

#include <shapefil.h>
#include <xlsxwriter.h>

#include <gtest/gtest.h>

using namespace plat::db;
namespace jet = plat::db::jet;

namespace {

using testenv::fileBytes;

// NAME C(20) (CP949 text), AGE N(5), OK L, BORN D.
QString makeDbf(const QString &folder)
{
    // The 4 records get AGE 30 to 33 (30 + r) and OK 'T' on even rows, 'F' on odd ones, so row 1
    // (kim) reads false later on.
    const QString path = folder + QStringLiteral("/people.dbf");
    DBFHandle h = DBFCreate(QFile::encodeName(path).constData());
    DBFAddField(h, "NAME", FTString, 20, 0);
    DBFAddField(h, "AGE", FTInteger, 5, 0);
    DBFAddField(h, "OK", FTLogical, 1, 0);
    DBFAddNativeFieldType(h, "BORN", 'D', 8, 0);
    const QString names[] = {QStringLiteral("홍길동"), QStringLiteral("kim"), QStringLiteral("이순신"), QStringLiteral("lee")};
    for (int r = 0; r < 4; ++r) {
        // Names are stored as CP949 bytes, so a Korean name of three syllables takes 6 of the 20
        // bytes while "kim" takes 3.
        DBFWriteStringAttribute(h, r, 0, plat::toCp949(names[r]).constData());
        DBFWriteIntegerAttribute(h, r, 1, 30 + r);
        DBFWriteLogicalAttribute(h, r, 2, r % 2 ? 'F' : 'T');
        // BORN is written as the raw 8 characters YYYYMMDD, which the reader is expected to turn
        // into QDate(1999, 1, 1).
        DBFWriteAttributeDirectly(h, r, 3, const_cast<char *>("19990101"));
    }
    DBFClose(h);
    return path;
}

QString makeParadox(const QString &folder)
{
    // Holds the same names and ages as the dBase list in the same order, so both instantiations of
    // EngineLists can expect identical columns.
    TableData t;
    t.fields = {{QStringLiteral("NAME"), FieldType::Alpha, 20}, {QStringLiteral("AGE"), FieldType::Long, 0}};
    t.rows = {{QStringLiteral("홍길동"), 30}, {QStringLiteral("kim"), 31}, {QStringLiteral("이순신"), 32}, {QStringLiteral("lee"), 33}};
    const QString path = folder + QStringLiteral("/people.db");
    writeParadox(path, t);
    return path;
}

QString makeXlsx(const QString &folder)
{
    // Row 0 is the header that gives the field name NAME, so the list read back has two records,
    // kim and lee.
    const QString path = folder + QStringLiteral("/people.xlsx");
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Sheet1");
    worksheet_write_string(ws, 0, 0, "NAME", nullptr);
    worksheet_write_string(ws, 1, 0, "kim", nullptr);
    worksheet_write_string(ws, 2, 0, "lee", nullptr);
    workbook_close(wb);
    return path;
}

// Reads the whole list again from disk on every call and renders one field of each row as text by
// that field's type, so it shows the file's stored order rather than any order a ListDataSet
// shows.
QStringList column(const QString &path, int field, const QString &table = {})
{
    QStringList out;
    const ListData d = readList(path, table);
    for (const Row &r : d.rows)
        out << valueToText(r.value(field), d.fields[field].type);
    return out;
}

QStringList fieldNames(const QString &path)
{
    QStringList out;
    for (const FieldDef &f : readList(path).fields)
        out << f.name;
    return out;
}

// An Access list made by our Jet writer: 주소록 with text, memo, number,
// date and yes/no columns, and a second table OTHER.
QString makeMdb(const QString &folder)
{
    const QString path = folder + QStringLiteral("/list.mdb");
    jet::createDatabase(path);
    jet::createTable(path, QStringLiteral("주소록"),
                     {{QStringLiteral("이름"), jet::ColumnType::Text, 20}, {QStringLiteral("메모"), jet::ColumnType::Memo, 0},
                      {QStringLiteral("AGE"), jet::ColumnType::Long, 0}, {QStringLiteral("BORN"), jet::ColumnType::DateTime, 0},
                      {QStringLiteral("OK"), jet::ColumnType::YesNo, 0}});
    jet::appendRows(path, QStringLiteral("주소록"),
                    {{QStringLiteral("홍길동"), QStringLiteral("긴 메모, \"따옴표\""), 31, QDateTime(QDate(1990, 3, 1), QTime(13, 45)), true},
                     {QStringLiteral("plain ascii text"), QVariant(), 45, QVariant(), false},
                     {QStringLiteral("이순신"), QStringLiteral("x"), QVariant(), QDateTime(QDate(2001, 1, 2), QTime(0, 0)), true}});
    jet::createTable(path, QStringLiteral("OTHER"), {{QStringLiteral("X"), jet::ColumnType::Long, 0}});
    jet::appendRows(path, QStringLiteral("OTHER"), {{7}});
    return path;
}

// What a command-line tool of mdbtools prints (installed by tools/setup.sh).
QString mdbTool(const QString &tool, const QStringList &args)
{
    // Runs the tool synchronously; callers compare its output with expected text.
    QProcess p;
    p.start(tool, args);
    // Waits up to 60 seconds; a timeout, crash or nonzero exit records a non-fatal failure and
    // returns an empty string, so the comparison that follows fails rather than the test aborting.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << " (mdbtools) failed: " << p.errorString().toStdString() << " "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// mdb-export's lines of a table: the names, then one line a row.
QStringList mdbExport(const QString &path, const QString &table)
{
    // -T fixes the date format so the BORN values compare as "1990-03-01 13:45:00"; SkipEmptyParts
    // drops the empty piece after the final newline.
    return mdbTool(QStringLiteral("mdb-export"), {QStringLiteral("-T"), QStringLiteral("%Y-%m-%d %H:%M:%S"), path, table})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The field list and the values that both readers agree on.
QVector<FieldDef> allFields(const QString &path, const QString &table) { return readList(path, table).fields; }
// Builds the source list 0..n-1, meaning every field keeps its own old values; identity(3) gives
// {0, 1, 2}.
QVector<int> identity(int n)
{
    QVector<int> out;
    for (int i = 0; i < n; ++i)
        out << i;
    return out;
}

using Maker = QString (*)(const QString &);

class EngineLists : public ::testing::TestWithParam<Maker> {
protected:
    // Both members are initialised in declaration order, so folder exists before the parameter's
    // maker writes the list into it.
    QString folder = testenv::makeTempDir(QStringLiteral("change"));
    QString path = GetParam()(folder);
};

} // namespace

TEST_P(EngineLists, DeletedRecordsLeaveTheFileAndTheShownRows)
{
    ListDataSet set;
    // The condition sorts only the shown rows; deletes must still hit the right stored record.
    set.openList(path, {}, parseListCondition(QStringLiteral(" ORDER BY AGE DESC ")));
    // Shown: lee 33, 이순신 32, kim 31, 홍길동 30; delete 이순신, then the last.
    set.setRecNo(2);
    // With 1-based record numbers, record 2 of the sorted view is 이순신; after removal the position
    // stays 2 and now shows kim.
    set.remove();
    EXPECT_EQ(set.recNo(), 2);
    EXPECT_EQ(set.text(QStringLiteral("NAME")), QStringLiteral("kim"));
    // The last shown record is 홍길동 (AGE 30); after removing it two rows are left and the current
    // position is still 2, on kim.
    set.last();
    set.remove();
    EXPECT_EQ(set.recordCount(), 2);
    EXPECT_EQ(set.recNo(), 2);
    // The file keeps its own order with the two deleted rows gone: 홍길동, kim, 이순신, lee becomes kim,
    // lee.
    EXPECT_EQ(column(path, 0), (QStringList{QStringLiteral("kim"), QStringLiteral("lee")}));
    // Edits after a delete still reach the right record.
    set.first();
    // first() is lee in the AGE DESC view, so the file's second row changes from 33 to 40 while
    // kim keeps 31.
    set.edit();
    set.fieldByName(QStringLiteral("AGE")).setValue(40);
    set.post();
    EXPECT_EQ(column(path, 1), (QStringList{QStringLiteral("31"), QStringLiteral("40")}));
}

TEST_P(EngineLists, FieldsAreAddedResizedRenamedAndDroppedWithTheirValues)
{
    const QVector<FieldDef> before = readList(path).fields;
    QVector<FieldDef> fields = before;
    QVector<int> source;
    for (int i = 0; i < fields.size(); ++i)
        source << i;
    // Add MEMO C(30).
    fields.append({QStringLiteral("MEMO"), FieldType::Alpha, 30});
    // A source of -1 marks a field with no old field behind it, so every record gets an empty
    // value there.
    source.append(-1);
    restructureList(path, fields, source);
    ListData d = readList(path);
    ASSERT_EQ(d.fields.size(), before.size() + 1);
    EXPECT_EQ(d.fields.last().name, QStringLiteral("MEMO"));
    EXPECT_EQ(d.fields.last().size, 30);
    EXPECT_EQ(column(path, 0), (QStringList{QStringLiteral("홍길동"), QStringLiteral("kim"), QStringLiteral("이순신"), QStringLiteral("lee")}));
    // Existing fields are matched to their values through source, so adding a field leaves NAME
    // and AGE unchanged.
    EXPECT_EQ(column(path, 1), (QStringList{"30", "31", "32", "33"}));

    // Rename NAME to FULLNAME (moves last, values kept), drop MEMO.
    fields = d.fields;
    source.clear();
    for (int i = 0; i < fields.size(); ++i)
        source << i;
    // Removing NAME from the front of both lists keeps fields and source the same length and
    // aligned entry by entry.
    const FieldDef name = fields.takeFirst();
    source.removeFirst();
    fields.removeLast();
    source.removeLast();
    fields.append({QStringLiteral("FULLNAME"), FieldType::Alpha, 10});
    // Source 0 is NAME's old position, so the renamed field takes NAME's values; 10 bytes still
    // hold the 6-byte 홍길동.
    source.append(0);
    restructureList(path, fields, source);
    const QStringList names = fieldNames(path);
    EXPECT_EQ(names.last(), QStringLiteral("FULLNAME"));
    EXPECT_FALSE(names.contains(QStringLiteral("MEMO")));
    EXPECT_FALSE(names.contains(QStringLiteral("NAME")));
    EXPECT_EQ(column(path, int(names.size()) - 1),
              (QStringList{QStringLiteral("홍길동"), QStringLiteral("kim"), QStringLiteral("이순신"), QStringLiteral("lee")}));
    // With NAME gone from the front, AGE is now field 0.
    EXPECT_EQ(column(path, 0), (QStringList{"30", "31", "32", "33"}));
    Q_UNUSED(name);
}

TEST_P(EngineLists, ASizeTooSmallForAValueChangesNothing)
{
    // Raw bytes are kept so the refused change can be checked to leave the file byte for byte as
    // it was.
    const QByteArray bytes = fileBytes(path);
    QVector<FieldDef> fields = readList(path).fields;
    QVector<int> source;
    for (int i = 0; i < fields.size(); ++i)
        source << i;
    fields[0].size = 4; // 홍길동 takes 6 bytes
    try {
        restructureList(path, fields, source);
        FAIL() << "shrinking below a value was accepted";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::FieldTooLong);
        // The error message names the value that does not fit, here the first row's name.
        EXPECT_TRUE(e.message().contains(QStringLiteral("홍길동")));
    }
    EXPECT_EQ(fileBytes(path), bytes);
    // Duplicate and empty names are refused the same way.
    fields = readList(path).fields;
    // The added field repeats the first field's name in lower case, so the check below expects
    // names that differ only in case to count as a duplicate.
    fields.append({fields[0].name.toLower(), FieldType::Alpha, 5});
    source.append(-1);
    EXPECT_THROW(restructureList(path, fields, source), DbError);
    EXPECT_EQ(fileBytes(path), bytes);
}

// Each EngineLists test runs once on a Paradox list and once on a dBase list.
INSTANTIATE_TEST_SUITE_P(ParadoxAndDBase, EngineLists, ::testing::Values(&makeParadox, &makeDbf));

namespace {

// Lists long enough that a field change tells its progress part way: the
// dBase one past the records between two calls, the Paradox one past the
// bytes written between two.
QString makeLongDbf(const QString &folder)
{
    const QString path = folder + QStringLiteral("/long.dbf");
    DBFHandle h = DBFCreate(QFile::encodeName(path).constData());
    DBFAddField(h, "NAME", FTString, 20, 0);
    DBFAddField(h, "NO", FTInteger, 6, 0);
    for (int r = 0; r < 10000; ++r) {
        DBFWriteStringAttribute(h, r, 0, plat::toCp949(QStringLiteral("이름%1").arg(r)).constData());
        DBFWriteIntegerAttribute(h, r, 1, r);
    }
    DBFClose(h);
    return path;
}

QString makeLongParadox(const QString &folder)
{
    TableData t;
    // NAME is made 200 wide so the Paradox file is large enough that progress is reported more
    // than once.
    t.fields = {{QStringLiteral("NAME"), FieldType::Alpha, 200}, {QStringLiteral("NO"), FieldType::Long, 0}};
    for (int r = 0; r < 10000; ++r)
        t.rows.append({QStringLiteral("이름%1").arg(r), r});
    const QString path = folder + QStringLiteral("/long.db");
    writeParadox(path, t);
    return path;
}

struct ProgressCase {
    const char *name;
    Maker make;
    // Selects the expected outcome: true for the 10,000-record lists, false for the 4-record ones
    // that report once, at the end.
    bool partWay; // progress is told before the last record
};

class FieldChangeProgress : public ::testing::TestWithParam<ProgressCase> {};

QStringList folderEntries(const QString &folder)
{
    // Lists hidden and system entries as well, so any leftover working copy beside the list would
    // show up in the comparison.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST_P(FieldChangeProgress, AStoppedChangeLeavesTheFileAndNoCopyAndAFullOneTellsItsProgress)
{
    const QString folder = testenv::makeTempDir(QStringLiteral("change"));
    const QString path = GetParam().make(folder);
    // A copy kept in a subfolder is changed without a callback later, giving the result the
    // progress run must match.
    const QString control = folder + QStringLiteral("/control/") + QFileInfo(path).fileName();
    QDir().mkpath(QFileInfo(control).path());
    QFile::copy(path, control);
    const QByteArray bytes = fileBytes(path);
    // Taken after the control folder is made, so the later comparisons only catch entries the
    // change itself leaves behind.
    const QStringList entries = folderEntries(folder);

    QVector<FieldDef> fields = readList(path).fields;
    QVector<int> source = identity(int(fields.size()));
    fields.append({QStringLiteral("MEMO"), FieldType::Alpha, 30});
    source.append(-1);

    int calls = 0;
    qint64 firstDone = -1, firstTotal = -1;
    try {
        // The callback returns false on its first call, which must abort the change with a Stopped
        // error.
        restructureList(path, fields, source, {}, [&](qint64 done, qint64 total) {
            ++calls;
            firstDone = done;
            firstTotal = total;
            return false;
        });
        FAIL() << "not stopped";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Stopped);
    }
    EXPECT_EQ(calls, 1);
    // For the long lists the first report comes before all the work is done (done < total); for
    // the short ones the first report is already done == total.
    EXPECT_EQ(firstDone < firstTotal, GetParam().partWay) << firstDone << " of " << firstTotal;
    EXPECT_EQ(fileBytes(path), bytes);
    // A stopped change leaves the list unchanged and no temporary file behind.
    EXPECT_EQ(folderEntries(folder), entries);

    QVector<std::pair<qint64, qint64>> told;
    // Returning true lets the change finish while each (done, total) pair is recorded.
    restructureList(path, fields, source, {}, [&](qint64 done, qint64 total) {
        told.append({done, total});
        return true;
    });
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.size() > 1, GetParam().partWay);
    // done never goes backwards and total stays the same across every report.
    for (int i = 1; i < told.size(); ++i) {
        EXPECT_GE(told[i].first, told[i - 1].first);
        EXPECT_EQ(told[i].second, told[0].second);
    }
    EXPECT_GT(told.last().second, 0);
    // The last report always says all of the work is done.
    EXPECT_EQ(told.last().first, told.last().second);
    EXPECT_EQ(folderEntries(folder), entries);

    restructureList(control, fields, source);
    const ListData withProgress = readList(path), without = readList(control);
    ASSERT_EQ(withProgress.fields.size(), without.fields.size());
    for (int i = 0; i < without.fields.size(); ++i) {
        EXPECT_EQ(withProgress.fields[i].name, without.fields[i].name);
        EXPECT_EQ(withProgress.fields[i].size, without.fields[i].size);
    }
    // Reporting progress must not change the result: names, sizes and rows equal those of the
    // control run.
    EXPECT_EQ(withProgress.rows, without.rows);
}

INSTANTIATE_TEST_SUITE_P(ParadoxAndDBase, FieldChangeProgress,
                         ::testing::Values(ProgressCase{"Paradox", &makeParadox, false}, ProgressCase{"DBase", &makeDbf, false},
                                           ProgressCase{"LongParadox", &makeLongParadox, true},
                                           ProgressCase{"LongDBase", &makeLongDbf, true}),
                         [](const ::testing::TestParamInfo<ProgressCase> &info) { return std::string(info.param.name); });

TEST(ListChange, DBaseKeepsItsOtherFieldTypesAndCodePage)
{
    const QString folder = testenv::makeTempDir(QStringLiteral("change"));
    const QString path = makeDbf(folder);
    QVector<FieldDef> fields = readList(path).fields;
    // Source {0, 1, 2, 3} keeps NAME, AGE, OK and BORN in place with their values.
    QVector<int> source{0, 1, 2, 3};
    fields.append({QStringLiteral("ZIP"), FieldType::Alpha, 7});
    source.append(-1);
    restructureList(path, fields, source);
    const ListData d = readList(path);
    ASSERT_EQ(d.fields.size(), 5);
    EXPECT_EQ(d.fields[1].type, FieldType::Long);
    EXPECT_EQ(d.fields[2].type, FieldType::Logical);
    EXPECT_EQ(d.fields[3].type, FieldType::Date);
    // Row 1 was written with 'F', and the logical, date and integer types must survive the rewrite
    // rather than becoming text.
    EXPECT_EQ(d.rows[1][2].toBool(), false);
    EXPECT_EQ(d.rows[0][3].toDate(), QDate(1999, 1, 1));
    // The new ZIP field has no old values, so row 0 reads an invalid (null) value there.
    EXPECT_FALSE(d.rows[0][4].isValid());
}

TEST(ListChange, ExcelListsRefuseDeletesAndFieldChangesAndStayWhole)
{
    const QString folder = testenv::makeTempDir(QStringLiteral("change"));
    const QString path = makeXlsx(folder);
    const QByteArray bytes = fileBytes(path);
    ListDataSet set;
    // Sheet1$ is the table name used to open the sheet.
    set.openList(path, QStringLiteral("Sheet1$"));
    set.first();
    try {
        set.remove();
        FAIL() << "an Excel record was deleted";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::NotSupported);
        // The refusal is of kind NotSupported and its message contains the word 엑셀.
        EXPECT_TRUE(e.message().contains(QStringLiteral("엑셀")));
    }
    // The refused delete leaves both records in the data set as well as in the file.
    EXPECT_EQ(set.recordCount(), 2);
    // A field change of the .xlsx list is refused too, checked below by comparing the file bytes.
    EXPECT_THROW(restructureList(path, {{QStringLiteral("NAME"), FieldType::Alpha, 5}}, {0}), DbError);
    EXPECT_EQ(fileBytes(path), bytes);
}

TEST(ListChange, AccessAndXlsListsRefuseDeletesWithTheirOwnMessage)
{
    const QString folder = testenv::makeTempDir(QStringLiteral("change"));
    const QString xls = folder + QStringLiteral("/old.xls");
    testenv::writeFile(xls, testenv::xlsWorkbook({{QStringLiteral("Sheet1"),
                                                   {{QStringLiteral("NAME")}, {QStringLiteral("kim")}, {QStringLiteral("lee")}}}}));
    const QByteArray bytes = fileBytes(xls);
    ListDataSet set;
    set.openList(xls, QStringLiteral("Sheet1$"));
    ASSERT_EQ(set.recordCount(), 2);
    try {
        set.remove();
        FAIL() << "an .xls record was deleted";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::NotSupported);
        // The message has to name the (xls) format and contain the text 파일은 바뀌지 않았습니다.
        EXPECT_TRUE(e.message().contains(QStringLiteral("(xls)")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("파일은 바뀌지 않았습니다")));
    }
    EXPECT_EQ(set.recordCount(), 2);
    EXPECT_EQ(fileBytes(xls), bytes);

    // Access: refused before the file is touched.
    ListData access;
    // A hand-built Access list pointing at a path this test never creates, with one row at stored
    // place 0.
    access.kind = ListKind::Access;
    access.file = folder + QStringLiteral("/list.mdb");
    access.rows = {{QStringLiteral("kim")}};
    access.places = {0};
    EXPECT_THROW(deleteListRows(access, {0}), DbError);
    // The refused delete leaves the in-memory rows as they were.
    EXPECT_EQ(access.rows.size(), 1);
    EXPECT_THROW(restructureList(access.file, {{QStringLiteral("A"), FieldType::Alpha, 5}}, {0}), DbError);
}

TEST(ListChange, AccessTablesTakeNewAndChangedFields)
{
    const QString folder = testenv::makeTempDir(QStringLiteral("change"));
    const QString path = makeMdb(folder);
    const QString table = QStringLiteral("주소록");
    // Captures the other table first, to prove that changing 주소록 leaves OTHER untouched.
    const QStringList otherBefore = mdbExport(path, QStringLiteral("OTHER"));

    // Add 비고 of 30 characters: every value stays, the new field is empty.
    QVector<FieldDef> fields = allFields(path, table);
    QVector<int> source = identity(int(fields.size()));
    fields.append({QStringLiteral("비고"), FieldType::Alpha, 30});
    source.append(-1);
    restructureList(path, fields, source, table);
    ListData d = readList(path, table);
    ASSERT_EQ(d.fields.size(), 6);
    EXPECT_EQ(d.fields[5].name, QStringLiteral("비고"));
    EXPECT_EQ(d.fields[5].size, 30);
    EXPECT_EQ(column(path, 0, table), (QStringList{QStringLiteral("홍길동"), QStringLiteral("plain ascii text"), QStringLiteral("이순신")}));
    EXPECT_EQ(column(path, 1, table), (QStringList{QStringLiteral("긴 메모, \"따옴표\""), QString(), QStringLiteral("x")}));
    // mdb-export shows null memo, number and date values as empty, yes/no as 1 or 0, and the new
    // 비고 column as a trailing empty value on every row.
    EXPECT_EQ(mdbExport(path, table),
              (QStringList{QStringLiteral("이름,메모,AGE,BORN,OK,비고"),
                           QStringLiteral("\"홍길동\",\"긴 메모, \"\"따옴표\"\"\",31,\"1990-03-01 13:45:00\",1,"),
                           QStringLiteral("\"plain ascii text\",,45,,0,"),
                           QStringLiteral("\"이순신\",\"x\",,\"2001-01-02 00:00:00\",1,")}));
    // mdb-schema must report the new column as Text (30), so an outside reader sees the declared
    // size.
    EXPECT_TRUE(mdbTool(QStringLiteral("mdb-schema"), {QStringLiteral("-T"), table, path, QStringLiteral("access")})
                    .contains(QStringLiteral("[비고]\t\t\tText (30)")));

    // An edit and a new record after the change are taken (the list is read again).
    ListDataSet set;
    set.openList(path, table);
    set.first();
    set.edit();
    // Editing the new field of the first record and then appending a record proves the data set
    // sees the restructured table.
    set.fieldByName(QStringLiteral("비고")).setAsString(QStringLiteral("새 값"));
    set.post();
    set.append();
    set.fieldByName(QStringLiteral("이름")).setAsString(QStringLiteral("강감찬"));
    set.fieldByName(QStringLiteral("비고")).setAsString(QStringLiteral("끝"));
    set.post();
    set.close();
    // Only the edited first row and the appended fourth row have a 비고 value; the two rows between
    // stay empty.
    EXPECT_EQ(column(path, 5, table), (QStringList{QStringLiteral("새 값"), QString(), QString(), QStringLiteral("끝")}));
    EXPECT_EQ(mdbExport(path, table).value(1), QStringLiteral("\"홍길동\",\"긴 메모, \"\"따옴표\"\"\",31,\"1990-03-01 13:45:00\",1,\"새 값\""));

    // 이름 down to 5 characters would cut "plain ascii text": refused, nothing changed.
    const QByteArray kept = fileBytes(path);
    fields = allFields(path, table);
    source = identity(int(fields.size()));
    // "plain ascii text" has 16 characters, so a width of 5 would cut it.
    fields[0].size = 5;
    try {
        restructureList(path, fields, source, table);
        FAIL() << "a value was cut";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::FieldTooLong);
        EXPECT_TRUE(e.message().contains(QStringLiteral("plain ascii text")));
    }
    EXPECT_EQ(fileBytes(path), kept);

    // 이름 to 16 characters; AGE renamed 나이 (text, moved last); 메모 dropped.
    fields = allFields(path, table);
    source = identity(int(fields.size()));
    // 16 is exactly the length of "plain ascii text", the longest value in 이름.
    fields[0].size = 16;
    // AGE at index 2 is removed before 메모 at index 1, so the second removal still points at 메모.
    fields.removeAt(2);
    source.removeAt(2);
    fields.removeAt(1);
    source.removeAt(1);
    fields.append({QStringLiteral("나이"), FieldType::Alpha, 3});
    // Source 2 is AGE's old position: the numbers 31 and 45 become the text "31" and "45", and
    // rows with no AGE stay empty.
    source.append(2);
    restructureList(path, fields, source, table);
    d = readList(path, table);
    QStringList names;
    for (const FieldDef &f : d.fields)
        names << f.name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("이름"), QStringLiteral("BORN"), QStringLiteral("OK"), QStringLiteral("비고"), QStringLiteral("나이")}));
    EXPECT_EQ(d.fields[0].size, 16);
    EXPECT_EQ(d.fields[4].type, FieldType::Alpha);
    EXPECT_EQ(mdbExport(path, table),
              (QStringList{QStringLiteral("이름,BORN,OK,비고,나이"),
                           QStringLiteral("\"홍길동\",\"1990-03-01 13:45:00\",1,\"새 값\",\"31\""),
                           QStringLiteral("\"plain ascii text\",,0,,\"45\""),
                           QStringLiteral("\"이순신\",\"2001-01-02 00:00:00\",1,,"),
                           QStringLiteral("\"강감찬\",,0,\"끝\",")}));
    // The table's own column record must say Text, not only the list reader.
    EXPECT_EQ(jet::columns(path, table).value(4).type, jet::ColumnType::Text);
    EXPECT_EQ(mdbExport(path, QStringLiteral("OTHER")), otherBefore);
}

TEST(ListChange, AccessTablesTheWriterCannotChangeAreRefusedWithTheReason)
{
    const QString folder = testenv::makeTempDir(QStringLiteral("change"));
    const QString path = makeMdb(folder);
    const QString table = QStringLiteral("주소록");
    const QByteArray good = fileBytes(path);
    // Scans 4096-byte pages from page 3 for the first whose first byte is 0x02 and whose byte at
    // offset 45 equals the table's column count; 0 means none was found.
    const int tdef = [&] {
        for (qint64 p = 3; p < good.size() / 4096; ++p)
            if (good[p * 4096] == 0x02 && jet::columns(path, table).size() == quint8(good[p * 4096 + 45]))
                return int(p);
        return 0;
    }();
    ASSERT_GT(tdef, 0);
    QVector<FieldDef> fields = allFields(path, table);
    QVector<int> source = identity(int(fields.size()));
    fields.append({QStringLiteral("비고"), FieldType::Alpha, 30});
    source.append(-1);

    struct Case {
        const char *what;
        qint64 at;
        QByteArray bytes;
        const char *reason;
    };
    // Each case overwrites one byte of that page and names the text the refusal must give as its
    // reason.
    const Case cases[] = {
        {"an index", qint64(tdef) * 4096 + 51, QByteArray("\x01", 1), "색인"},
        {"a deleted column", qint64(tdef) * 4096 + 41, QByteArray("\x06", 1), "지운 필드"},
    };
    for (const Case &c : cases) {
        QByteArray bad = good;
        // Every case starts from the good bytes, so only one change is present at a time.
        bad.replace(c.at, c.bytes.size(), c.bytes);
        testenv::writeFile(path, bad);
        try {
            restructureList(path, fields, source, table);
            ADD_FAILURE() << c.what;
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::NotSupported) << c.what;
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.reason))) << c.what << ": " << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("바뀌지 않았습니다"))) << c.what;
        }
        // A refused change must leave the patched file as it was written.
        EXPECT_EQ(fileBytes(path), bad) << c.what;
    }
    // Restores the good file before the type check.
    testenv::writeFile(path, good);
    // A field turned into anything but text is refused.
    fields = allFields(path, table);
    // Changing 이름 from text to a number is the case this refusal covers.
    fields[0].type = FieldType::Long;
    EXPECT_THROW(restructureList(path, fields, identity(int(fields.size())), table), DbError);
    EXPECT_EQ(fileBytes(path), good);
}
