// Deleting records and changing the fields of data-list files.
#include "platform/TextCodec.h"
#include "platform/db/ListDataSet.h"
#include "platform/db/ListFile.h"

#include "common/TestEnv.h"
#include "common/XlsFixture.h"

#include <QDate>
#include <QFile>

#include <shapefil.h>
#include <xlsxwriter.h>

#include <gtest/gtest.h>

using namespace plat::db;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// NAME C(20) (CP949 text), AGE N(5), OK L, BORN D.
QString makeDbf(const QString &folder)
{
    const QString path = folder + QStringLiteral("/people.dbf");
    DBFHandle h = DBFCreate(QFile::encodeName(path).constData());
    DBFAddField(h, "NAME", FTString, 20, 0);
    DBFAddField(h, "AGE", FTInteger, 5, 0);
    DBFAddField(h, "OK", FTLogical, 1, 0);
    DBFAddNativeFieldType(h, "BORN", 'D', 8, 0);
    const QString names[] = {QStringLiteral("홍길동"), QStringLiteral("kim"), QStringLiteral("이순신"), QStringLiteral("lee")};
    for (int r = 0; r < 4; ++r) {
        DBFWriteStringAttribute(h, r, 0, plat::toCp949(names[r]).constData());
        DBFWriteIntegerAttribute(h, r, 1, 30 + r);
        DBFWriteLogicalAttribute(h, r, 2, r % 2 ? 'F' : 'T');
        DBFWriteAttributeDirectly(h, r, 3, const_cast<char *>("19990101"));
    }
    DBFClose(h);
    return path;
}

QString makeParadox(const QString &folder)
{
    TableData t;
    t.fields = {{QStringLiteral("NAME"), FieldType::Alpha, 20}, {QStringLiteral("AGE"), FieldType::Long, 0}};
    t.rows = {{QStringLiteral("홍길동"), 30}, {QStringLiteral("kim"), 31}, {QStringLiteral("이순신"), 32}, {QStringLiteral("lee"), 33}};
    const QString path = folder + QStringLiteral("/people.db");
    writeParadox(path, t);
    return path;
}

QString makeXlsx(const QString &folder)
{
    const QString path = folder + QStringLiteral("/people.xlsx");
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Sheet1");
    worksheet_write_string(ws, 0, 0, "NAME", nullptr);
    worksheet_write_string(ws, 1, 0, "kim", nullptr);
    worksheet_write_string(ws, 2, 0, "lee", nullptr);
    workbook_close(wb);
    return path;
}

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

using Maker = QString (*)(const QString &);

class EngineLists : public ::testing::TestWithParam<Maker> {
protected:
    QString folder = testenv::makeTempDir(QStringLiteral("change"));
    QString path = GetParam()(folder);
};

} // namespace

TEST_P(EngineLists, DeletedRecordsLeaveTheFileAndTheShownRows)
{
    ListDataSet set;
    set.openList(path, {}, parseListCondition(QStringLiteral(" ORDER BY AGE DESC ")));
    // Shown: lee 33, 이순신 32, kim 31, 홍길동 30; delete 이순신, then the last.
    set.setRecNo(2);
    set.remove();
    EXPECT_EQ(set.recNo(), 2);
    EXPECT_EQ(set.text(QStringLiteral("NAME")), QStringLiteral("kim"));
    set.last();
    set.remove();
    EXPECT_EQ(set.recordCount(), 2);
    EXPECT_EQ(set.recNo(), 2);
    EXPECT_EQ(column(path, 0), (QStringList{QStringLiteral("kim"), QStringLiteral("lee")}));
    // Edits after a delete still reach the right record.
    set.first();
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
    source.append(-1);
    restructureList(path, fields, source);
    ListData d = readList(path);
    ASSERT_EQ(d.fields.size(), before.size() + 1);
    EXPECT_EQ(d.fields.last().name, QStringLiteral("MEMO"));
    EXPECT_EQ(d.fields.last().size, 30);
    EXPECT_EQ(column(path, 0), (QStringList{QStringLiteral("홍길동"), QStringLiteral("kim"), QStringLiteral("이순신"), QStringLiteral("lee")}));
    EXPECT_EQ(column(path, 1), (QStringList{"30", "31", "32", "33"}));

    // Rename NAME to FULLNAME (moves last, values kept), drop MEMO.
    fields = d.fields;
    source.clear();
    for (int i = 0; i < fields.size(); ++i)
        source << i;
    const FieldDef name = fields.takeFirst();
    source.removeFirst();
    fields.removeLast();
    source.removeLast();
    fields.append({QStringLiteral("FULLNAME"), FieldType::Alpha, 10});
    source.append(0);
    restructureList(path, fields, source);
    const QStringList names = fieldNames(path);
    EXPECT_EQ(names.last(), QStringLiteral("FULLNAME"));
    EXPECT_FALSE(names.contains(QStringLiteral("MEMO")));
    EXPECT_FALSE(names.contains(QStringLiteral("NAME")));
    EXPECT_EQ(column(path, int(names.size()) - 1),
              (QStringList{QStringLiteral("홍길동"), QStringLiteral("kim"), QStringLiteral("이순신"), QStringLiteral("lee")}));
    EXPECT_EQ(column(path, 0), (QStringList{"30", "31", "32", "33"}));
    Q_UNUSED(name);
}

TEST_P(EngineLists, ASizeTooSmallForAValueChangesNothing)
{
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
        EXPECT_TRUE(e.message().contains(QStringLiteral("홍길동")));
    }
    EXPECT_EQ(fileBytes(path), bytes);
    // Duplicate and empty names are refused the same way.
    fields = readList(path).fields;
    fields.append({fields[0].name.toLower(), FieldType::Alpha, 5});
    source.append(-1);
    EXPECT_THROW(restructureList(path, fields, source), DbError);
    EXPECT_EQ(fileBytes(path), bytes);
}

INSTANTIATE_TEST_SUITE_P(ParadoxAndDBase, EngineLists, ::testing::Values(&makeParadox, &makeDbf));

TEST(ListChange, DBaseKeepsItsOtherFieldTypesAndCodePage)
{
    const QString folder = testenv::makeTempDir(QStringLiteral("change"));
    const QString path = makeDbf(folder);
    QVector<FieldDef> fields = readList(path).fields;
    QVector<int> source{0, 1, 2, 3};
    fields.append({QStringLiteral("ZIP"), FieldType::Alpha, 7});
    source.append(-1);
    restructureList(path, fields, source);
    const ListData d = readList(path);
    ASSERT_EQ(d.fields.size(), 5);
    EXPECT_EQ(d.fields[1].type, FieldType::Long);
    EXPECT_EQ(d.fields[2].type, FieldType::Logical);
    EXPECT_EQ(d.fields[3].type, FieldType::Date);
    EXPECT_EQ(d.rows[1][2].toBool(), false);
    EXPECT_EQ(d.rows[0][3].toDate(), QDate(1999, 1, 1));
    EXPECT_FALSE(d.rows[0][4].isValid());
    EXPECT_FALSE(d.utf8Text);
}

TEST(ListChange, ExcelListsRefuseDeletesAndFieldChangesAndStayWhole)
{
    const QString folder = testenv::makeTempDir(QStringLiteral("change"));
    const QString path = makeXlsx(folder);
    const QByteArray bytes = fileBytes(path);
    ListDataSet set;
    set.openList(path, QStringLiteral("Sheet1$"));
    set.first();
    try {
        set.remove();
        FAIL() << "an Excel record was deleted";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::NotSupported);
        EXPECT_TRUE(e.message().contains(QStringLiteral("엑셀")));
    }
    EXPECT_EQ(set.recordCount(), 2);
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
        EXPECT_TRUE(e.message().contains(QStringLiteral("(xls)")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("파일은 바뀌지 않았습니다")));
    }
    EXPECT_EQ(set.recordCount(), 2);
    EXPECT_EQ(fileBytes(xls), bytes);

    // Access: refused before the file is touched.
    ListData access;
    access.kind = ListKind::Access;
    access.file = folder + QStringLiteral("/list.mdb");
    access.rows = {{QStringLiteral("kim")}};
    access.places = {0};
    EXPECT_THROW(deleteListRows(access, {0}), DbError);
    EXPECT_EQ(access.rows.size(), 1);
    EXPECT_THROW(restructureList(access.file, {{QStringLiteral("A"), FieldType::Alpha, 5}}, {0}), DbError);
}
