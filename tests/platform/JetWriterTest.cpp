// Access files written by our Jet writer, read back by mdbtools (libmdb, an
// independent reader) and by the writer itself.
#include "common/PlacedText.h"
#include "platform/db/JetWriter.h"
#include "platform/db/ListDataSet.h"
#include "platform/db/Paradox.h"
#include "platform/db/ListFile.h"
#include "platform/TextCodec.h"

#include "common/TestEnv.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>

#include <mdbtools.h>

#include <gtest/gtest.h>

using namespace plat::db;
namespace jet = plat::db::jet;

namespace {

// Page size the tests use to slice file bytes by page; a database file's length must be a whole
// multiple of it.
constexpr int kPage = 4096;

using testenv::fileBytes;

// Reads a little-endian 32-bit word starting at byte at. Each byte is cast to quint8 first, so
// sign extension cannot spill into the higher bytes.
quint32 u32(const QByteArray &b, qint64 at)
{
    return quint8(b[at]) | (quint8(b[at + 1]) << 8) | (quint8(b[at + 2]) << 16) | (quint32(quint8(b[at + 3])) << 24);
}

// Makes a new temporary folder, creates an empty database in it and returns the database's path.
QString newDb(const QString &name = QStringLiteral("t.mdb"))
{
    const QString path = testenv::makeTempDir(QStringLiteral("jet")) + QLatin1Char('/') + name;
    jet::createDatabase(path);
    return path;
}

// Every value of a table as libmdb gives it (text as bound), and the type
// codes of its columns.
struct MdbTable {
    QStringList names;
    QVector<int> types;
    QVector<QStringList> rows;
    // Page of the table's definition, as mdbtools found it through the catalogue.
    int tablePage = 0;
};

// Opens the file with mdbtools, binds every column to a buffer of MDB_BIND_SIZE bytes and collects
// each fetched row as text. A failure is recorded with ADD_FAILURE and an empty or partial table
// is returned, so the callers' size checks fail as well.
MdbTable mdbRead(const QString &path, const QString &table)
{
    MdbTable out;
    MdbHandle *m = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!m) {
        ADD_FAILURE() << "mdb_open";
        return out;
    }
    // Fixes the text form of dates, so the tests can compare against strings such as 1990-03-01
    // 13:45:30.
    mdb_set_date_fmt(m, "%Y-%m-%d %H:%M:%S");
    // The catalogue must be read before a table can be looked up by name.
    mdb_read_catalog(m, MDB_TABLE);
    QByteArray n = table.toUtf8();
    MdbTableDef *t = mdb_read_table_by_name(m, n.data(), MDB_TABLE);
    if (!t) {
        ADD_FAILURE() << "no table " << table.toStdString();
        mdb_close(m);
        return out;
    }
    out.tablePage = int(t->entry->table_pg);
    mdb_read_columns(t);
    mdb_rewind_table(t);
    const int nc = int(t->num_cols);
    // One buffer and one length per column, which mdbtools fills on each fetch. Both vectors hold
    // the bound pointers and are not resized after binding.
    QVector<QByteArray> bound(nc, QByteArray(MDB_BIND_SIZE, '\0'));
    QVector<int> lens(nc);
    for (int i = 0; i < nc; ++i) {
        auto *c = static_cast<MdbColumn *>(g_ptr_array_index(t->columns, i));
        out.names << QString::fromUtf8(c->name);
        out.types << c->col_type;
        // Columns are numbered from 1 when binding.
        mdb_bind_column(t, i + 1, bound[i].data(), &lens[i]);
    }
    while (mdb_fetch_row(t)) {
        QStringList r;
        for (int i = 0; i < nc; ++i)
            r << plat::fromUtf8Exact(QByteArray(bound[i].constData(), lens[i]));
        out.rows << r;
    }
    mdb_free_tabledef(t);
    mdb_close(m);
    return out;
}

QStringList mdbTables(const QString &path)
{
    return listTables(path); // mdbtools' catalogue without system tables
}

// Ten columns, one per type, with a text column of size 20 and a Korean column name, so names,
// types and sizes are checked together.
QVector<jet::Column> everyType()
{
    using CT = jet::ColumnType;
    return {{QStringLiteral("이름"), CT::Text, 20},   {QStringLiteral("MEMO"), CT::Memo, 0},
            {QStringLiteral("AGE"), CT::Long, 0},     {QStringLiteral("PRICE"), CT::Double, 0},
            {QStringLiteral("BORN"), CT::DateTime, 0}, {QStringLiteral("OK"), CT::YesNo, 0},
            {QStringLiteral("PAY"), CT::Currency, 0}, {QStringLiteral("SMALL"), CT::Short, 0},
            {QStringLiteral("TINY"), CT::Byte, 0},    {QStringLiteral("RATE"), CT::Single, 0}};
}

// Reused by the typed checks, which compare whole date-times against it.
const QDateTime kBorn(QDate(1990, 3, 1), QTime(13, 45, 30));

// Four rows in everyType order. The first is typical. The second holds extremes: INT_MIN, -1e300,
// day 1899-12-30 and 32767. The third is all nulls. The fourth holds the other extremes and a memo
// with a character beyond U+FFFF.
QVector<QVector<QVariant>> everyTypeRows()
{
    return {
        {QStringLiteral("홍길동"), QStringLiteral("서울시 종로구 세종로 1, \"본관\""), 31, 12.5, kBorn, true, 1234.5678, -7, 255, 0.5},
        {QStringLiteral("plain ascii"), QStringLiteral("x"), -2147483647 - 1, -1e300, QDateTime(QDate(1899, 12, 30), QTime(0, 0)),
         false, -0.0001, 32767, 0, -2.25},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {QStringLiteral("Ünïcode ©"), QStringLiteral("혼합 text 😀"), 2147483647, 3.141592653589793,
         QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), true, 0.0, -32768, 1, 1e10},
    };
}

} // namespace

TEST(JetWriter, EveryColumnTypeRoundTripsThroughMdbtoolsAndOurReader)
{
    const QString path = newDb();
    jet::createTable(path, QStringLiteral("명단"), everyType());
    jet::appendRows(path, QStringLiteral("명단"), everyTypeRows());

    // The table name is Korean, and it is the only name listed.
    EXPECT_EQ(mdbTables(path), QStringList{QStringLiteral("명단")});
    const MdbTable m = mdbRead(path, QStringLiteral("명단"));
    EXPECT_EQ(m.names, (QStringList{QStringLiteral("이름"), QStringLiteral("MEMO"), QStringLiteral("AGE"), QStringLiteral("PRICE"),
                                    QStringLiteral("BORN"), QStringLiteral("OK"), QStringLiteral("PAY"), QStringLiteral("SMALL"),
                                    QStringLiteral("TINY"), QStringLiteral("RATE")}));
    // The mdbtools type code of each column, in everyType order.
    EXPECT_EQ(m.types, (QVector<int>{MDB_TEXT, MDB_MEMO, MDB_LONGINT, MDB_DOUBLE, MDB_DATETIME, MDB_BOOL, MDB_MONEY, MDB_INT,
                                     MDB_BYTE, MDB_FLOAT}));
    ASSERT_EQ(m.rows.size(), 4);
    EXPECT_EQ(m.rows[0].mid(0, 3), (QStringList{QStringLiteral("홍길동"), QStringLiteral("서울시 종로구 세종로 1, \"본관\""), QStringLiteral("31")}));
    EXPECT_EQ(m.rows[0][4], QStringLiteral("1990-03-01 13:45:30"));
    EXPECT_EQ(m.rows[0][5], QStringLiteral("1"));
    EXPECT_EQ(m.rows[0][8], QStringLiteral("255"));
    EXPECT_EQ(m.rows[1][0], QStringLiteral("plain ascii"));
    EXPECT_EQ(m.rows[1][2], QStringLiteral("-2147483648"));
    EXPECT_EQ(m.rows[1][4], QStringLiteral("1899-12-30 00:00:00"));
    EXPECT_EQ(m.rows[1][5], QStringLiteral("0"));
    EXPECT_EQ(m.rows[1][7], QStringLiteral("32767"));
    EXPECT_EQ(m.rows[2][0], QString());
    EXPECT_EQ(m.rows[2][2], QString());
    EXPECT_EQ(m.rows[2][5], QStringLiteral("0")); // a null yes/no is no
    EXPECT_EQ(m.rows[3][0], QStringLiteral("Ünïcode ©"));
    EXPECT_EQ(m.rows[3][2], QStringLiteral("2147483647"));
    EXPECT_EQ(m.rows[3][4], QStringLiteral("2026-12-31 23:59:59"));

    // The data-list reader (mdbtools) gives typed values.
    const ListData d = readList(path, QStringLiteral("명단"));
    ASSERT_EQ(d.rows.size(), 4);
    // The list reader reports the text field's declared size of 20.
    EXPECT_EQ(d.fields[0].size, 20);
    EXPECT_EQ(d.rows[0][0].toString(), QStringLiteral("홍길동"));
    EXPECT_EQ(d.rows[0][2].toInt(), 31);
    EXPECT_DOUBLE_EQ(d.rows[0][3].toDouble(), 12.5);
    EXPECT_EQ(d.rows[0][4].toDateTime(), kBorn);
    EXPECT_TRUE(d.rows[0][5].toBool());
    EXPECT_NEAR(d.rows[0][6].toDouble(), 1234.5678, 1e-9);
    EXPECT_EQ(d.rows[0][7].toInt(), -7);
    EXPECT_DOUBLE_EQ(d.rows[0][9].toDouble(), 0.5);
    EXPECT_FALSE(d.rows[2][0].isValid());

    // Our own reader gives every value exactly.
    const auto back = jet::readRows(path, QStringLiteral("명단"));
    ASSERT_EQ(back.size(), 4);
    const auto want = everyTypeRows();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 10; ++c) {
            // Column 5 is yes/no. A null there reads back false, so it is compared as a bool
            // before the null check can skip it.
            if (c == 5) {
                EXPECT_EQ(back[r][c].toBool(), want[r][c].toBool()) << r << "," << c;
                continue;
            }
            if (!want[r][c].isValid()) {
                EXPECT_FALSE(back[r][c].isValid()) << r << "," << c;
                continue;
            }
            // Columns 3, 6 and 9 are compared within a relative 1e-7 plus 1e-9; for 1234.5678 the
            // allowance is about 1.2e-4.
            if (c == 4)
                EXPECT_EQ(back[r][c].toDateTime(), want[r][c].toDateTime()) << r;
            else if (c == 3 || c == 6 || c == 9)
                EXPECT_NEAR(back[r][c].toDouble(), want[r][c].toDouble(), std::fabs(want[r][c].toDouble()) * 1e-7 + 1e-9) << r << "," << c;
            else
                EXPECT_EQ(back[r][c], want[r][c]) << r << "," << c;
        }
    const auto cols = jet::columns(path, QStringLiteral("명단"));
    ASSERT_EQ(cols.size(), 10);
    EXPECT_EQ(cols[0].size, 20);
    EXPECT_EQ(cols[4].type, jet::ColumnType::DateTime);
}

TEST(JetWriter, EmptyDatabaseAndEmptyTable)
{
    const QString path = newDb();
    // A new database is a whole number of pages long and lists no tables.
    EXPECT_EQ(fileBytes(path).size() % kPage, 0);
    EXPECT_TRUE(mdbTables(path).isEmpty());
    EXPECT_TRUE(jet::tableNames(path).isEmpty());
    jet::createTable(path, QStringLiteral("EMPTY"), {{QStringLiteral("A"), jet::ColumnType::Text, 10}});
    EXPECT_EQ(mdbTables(path), QStringList{QStringLiteral("EMPTY")});
    // The table is found under its name in another case.
    const ListData d = readList(path, QStringLiteral("empty"));
    EXPECT_EQ(d.fields.size(), 1);
    EXPECT_TRUE(d.rows.isEmpty());
    EXPECT_THROW(jet::createDatabase(path), DbError); // never over an existing file
}

TEST(JetWriter, ManyRowsSpanManyPagesAndWideUsageMaps)
{
    const QString path = newDb();
    jet::createTable(path, QStringLiteral("BIG"),
                     {{QStringLiteral("N"), jet::ColumnType::Long, 0}, {QStringLiteral("TEXT"), jet::ColumnType::Text, 200}});
    QVector<QVector<QVariant>> rows;
    // Each text is its numbered phrase repeated six times, so few rows fit on a page and 30,000
    // rows take hundreds of pages.
    for (int i = 0; i < 30000; ++i)
        rows.append({i, QStringLiteral("행 %1 ").arg(i).repeated(6)});
    jet::appendRows(path, QStringLiteral("BIG"), rows);
    EXPECT_GT(fileBytes(path).size() / kPage, 600); // past what one small map covers
    const MdbTable m = mdbRead(path, QStringLiteral("BIG"));
    ASSERT_EQ(m.rows.size(), 30000);
    // Spot checks from the first row to the last, each matched against the text it was written
    // with.
    for (int i : {0, 1, 511, 12345, 29999}) {
        EXPECT_EQ(m.rows[i][0], QString::number(i));
        EXPECT_EQ(m.rows[i][1], QStringLiteral("행 %1 ").arg(i).repeated(6));
    }
    // More rows after: the table grows on new pages.
    jet::appendRows(path, QStringLiteral("BIG"), {{-1, QStringLiteral("끝")}});
    // Read again from the file, so the count includes the row on the new page.
    const MdbTable again = mdbRead(path, QStringLiteral("BIG"));
    ASSERT_EQ(again.rows.size(), 30001);
    EXPECT_EQ(again.rows.last(), (QStringList{QStringLiteral("-1"), QStringLiteral("끝")}));
}

TEST(JetWriter, EditingOneTableLeavesEveryOtherPageAsItWas)
{
    const QString path = newDb();
    const QVector<jet::Column> cols{{QStringLiteral("NAME"), jet::ColumnType::Text, 30}, {QStringLiteral("N"), jet::ColumnType::Long, 0}};
    jet::createTable(path, QStringLiteral("A"), cols);
    QVector<QVector<QVariant>> rowsA;
    for (int i = 0; i < 400; ++i)
        rowsA.append({QStringLiteral("가나다 %1").arg(i), i});
    jet::appendRows(path, QStringLiteral("A"), rowsA);
    jet::createTable(path, QStringLiteral("B"), cols); // a new table in a database we made
    jet::appendRows(path, QStringLiteral("B"), {{QStringLiteral("비"), 1}, {QStringLiteral("bee"), 2}});
    // Snapshot of every page before the change; the pages the test counts as A's are collected
    // next.
    const QByteArray before = fileBytes(path);
    const int pageA = mdbRead(path, QStringLiteral("A")).tablePage;
    QSet<int> ownA{pageA, pageA + 1}; // definition and maps
    // A page counts as A's when its first byte is 0x01 and its 32-bit word at offset 4 equals A's
    // definition page.
    for (int p = 0; p < before.size() / kPage; ++p)
        if (quint8(before[p * kPage]) == 0x01 && u32(before, qint64(p) * kPage + 4) == quint32(pageA))
            ownA.insert(p);

    jet::RowChanges c;
    // expectedRows must match the table's current row count; the "read changed" case further on
    // shows that a mismatch is refused.
    c.expectedRows = 400;
    // Row numbers refer to the table before the change. Row 5 is updated, rows 0 and 399 are
    // deleted and one row is appended, leaving 400 - 2 + 1 = 399 rows.
    c.updated.insert(5, {QStringLiteral("고친 이름, 더 길게 고친 이름"), 5005});
    c.deleted = {0, 399};
    c.appended = {{QStringLiteral("새 행"), 9999}};
    jet::changeRows(path, QStringLiteral("A"), c);

    const QByteArray after = fileBytes(path);
    ASSERT_GE(after.size(), before.size());
    // Every page outside A's set must be the same byte for byte, including B's pages and the
    // catalogue.
    for (int p = 0; p < before.size() / kPage; ++p) {
        if (!ownA.contains(p)) {
            EXPECT_EQ(after.mid(p * kPage, kPage), before.mid(p * kPage, kPage)) << "page " << p;
        }
    }
    // Each page added by the change is either not of the 0x01 kind or names A's definition page.
    for (int p = int(before.size() / kPage); p < after.size() / kPage; ++p)
        EXPECT_TRUE(quint8(after[p * kPage]) != 0x01 || u32(after, qint64(p) * kPage + 4) == quint32(pageA)) << p;

    const MdbTable a = mdbRead(path, QStringLiteral("A"));
    ASSERT_EQ(a.rows.size(), 399);
    // Row 0 was deleted, so the old row 1 comes first and the updated old row 5 sits at index 4.
    // The old row 398 is now at 397, and the appended row is last.
    EXPECT_EQ(a.rows[0], (QStringList{QStringLiteral("가나다 1"), QStringLiteral("1")}));
    EXPECT_EQ(a.rows[4], (QStringList{QStringLiteral("고친 이름, 더 길게 고친 이름"), QStringLiteral("5005")}));
    EXPECT_EQ(a.rows[397], (QStringList{QStringLiteral("가나다 398"), QStringLiteral("398")}));
    EXPECT_EQ(a.rows[398], (QStringList{QStringLiteral("새 행"), QStringLiteral("9999")}));
    const MdbTable b = mdbRead(path, QStringLiteral("B"));
    EXPECT_EQ(b.rows, (QVector<QStringList>{{QStringLiteral("비"), QStringLiteral("1")}, {QStringLiteral("bee"), QStringLiteral("2")}}));
    EXPECT_EQ(mdbTables(path), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));

    // A plain delete of three rows leaves 399 - 3 = 396.
    jet::deleteRows(path, QStringLiteral("A"), {0, 1, 2});
    EXPECT_EQ(jet::readRows(path, QStringLiteral("A")).size(), 396);
}

TEST(JetWriter, BadRequestsAndFilesWeCannotEditChangeNothing)
{
    const QString path = newDb();
    jet::createTable(path, QStringLiteral("T"), {{QStringLiteral("S"), jet::ColumnType::Text, 3}, {QStringLiteral("N"), jet::ColumnType::Long, 0}});
    // good holds the file after its one valid row; every failing call below must leave exactly
    // these bytes.
    jet::appendRows(path, QStringLiteral("T"), {{QStringLiteral("abc"), 1}});
    const QByteArray good = fileBytes(path);
    const int tdef = mdbRead(path, QStringLiteral("T")).tablePage;

    struct Case {
        const char *what;
        std::function<void()> call;
        DbError::Kind kind;
    };
    // Each call is wrong in one way. 'abcd' exceeds the 3-character field. 'x' and 1e12 cannot
    // become a Long. U does not exist. t clashes with T regardless of case. a.b is refused as a
    // name. A and a repeat one field. 256 is too large a text size. An expected count of 5 differs
    // from the table's 1 row. Row 1 does not exist when only row 0 does.
    const QVector<Case> cases{
        {"too long", [&] { jet::appendRows(path, QStringLiteral("T"), {{QStringLiteral("abcd"), 1}}); }, DbError::Kind::FieldTooLong},
        {"not a number", [&] { jet::appendRows(path, QStringLiteral("T"), {{QStringLiteral("a"), QStringLiteral("x")}}); }, DbError::Kind::Conversion},
        {"out of range", [&] { jet::appendRows(path, QStringLiteral("T"), {{QStringLiteral("a"), 1e12}}); }, DbError::Kind::Conversion},
        {"no table", [&] { jet::appendRows(path, QStringLiteral("U"), {{1}}); }, DbError::Kind::MissingTable},
        {"same name", [&] { jet::createTable(path, QStringLiteral("t"), {{QStringLiteral("A")}}); }, DbError::Kind::DuplicateKey},
        {"bad name", [&] { jet::createTable(path, QStringLiteral("a.b"), {{QStringLiteral("A")}}); }, DbError::Kind::BadFormat},
        {"twice a field", [&] { jet::createTable(path, QStringLiteral("V"), {{QStringLiteral("A")}, {QStringLiteral("a")}}); }, DbError::Kind::BadFormat},
        {"text size", [&] { jet::createTable(path, QStringLiteral("V"), {{QStringLiteral("A"), jet::ColumnType::Text, 256}}); }, DbError::Kind::BadFormat},
        {"read changed", [&] { jet::changeRows(path, QStringLiteral("T"), {5, {}, {}, {}, {}}); }, DbError::Kind::NotSupported},
        {"no such row", [&] { jet::deleteRows(path, QStringLiteral("T"), {1}); }, DbError::Kind::NotEditing},
    };
    for (const Case &c : cases) {
        try {
            c.call();
            // Reaching this line means the call threw no DbError.
            ADD_FAILURE() << c.what;
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), c.kind) << c.what << ": " << e.message().toStdString();
            EXPECT_FALSE(e.message().isEmpty());
        }
        // Checked after both outcomes, so a call that wrote to the file fails here too.
        EXPECT_EQ(fileBytes(path), good) << c.what;
    }

    // Files with what we do not rewrite: an index, encryption, foreign bytes.
    struct Patch {
        const char *what;
        qint64 at;
        QByteArray bytes;
        DbError::Kind kind;
    };
    // Each patch changes one byte range of the good file, in the table's definition page or the
    // file header. The case names say what the test takes each to be.
    const QVector<Patch> patches{
        {"index", qint64(tdef) * kPage + 51, QByteArray("\x01", 1), DbError::Kind::NotSupported},
        {"deleted column", qint64(tdef) * kPage + 41, QByteArray("\x03", 1), DbError::Kind::NotSupported},
        {"Jet 3", 0x14, QByteArray("\x00", 1), DbError::Kind::NotSupported},
        {"key", 0x3E, QByteArray("\x55", 1), DbError::Kind::NotSupported},
        {"signature", 4, QByteArray("Standard Jot DB"), DbError::Kind::BadFormat},
    };
    for (const Patch &p : patches) {
        QByteArray bad = good;
        bad.replace(p.at, p.bytes.size(), p.bytes);
        // The patched bytes replace the database on disk before each append attempt.
        testenv::writeFile(path, bad);
        try {
            jet::appendRows(path, QStringLiteral("T"), {{QStringLiteral("a"), 2}});
            ADD_FAILURE() << p.what;
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), p.kind) << p.what << ": " << e.message().toStdString();
            // The message must include the fixed Korean phrase that says the file was left
            // unchanged.
            EXPECT_TRUE(e.message().contains(QStringLiteral("바뀌지 않았습니다"))) << p.what;
        }
        // The file must still hold the patched bytes: it is neither restored nor rewritten.
        EXPECT_EQ(fileBytes(path), bad) << p.what;
    }
}

// ---- the data-list layer writes Access lists back through the writer

TEST(JetWriter, AccessListsEditAndAppendThroughTheDataSet)
{
    const QString path = newDb(QStringLiteral("list.mdb"));
    jet::createTable(path, QStringLiteral("주소록"), everyType());
    jet::appendRows(path, QStringLiteral("주소록"), everyTypeRows());
    // A second table checks that writes through the data set touch only the list's own table.
    jet::createTable(path, QStringLiteral("OTHER"), {{QStringLiteral("X"), jet::ColumnType::Long, 0}});
    jet::appendRows(path, QStringLiteral("OTHER"), {{7}});

    ListDataSet ds;
    ds.openList(path, QStringLiteral("주소록"));
    ASSERT_EQ(ds.recordCount(), 4);
    ds.first();
    ds.edit();
    ds.fieldByName(QStringLiteral("이름")).setAsString(QStringLiteral("김철수"));
    // post writes the edited row to the file, and jet::readRows below reads it without reopening
    // the data set.
    ds.post();
    // append starts a new record, and its post adds it after the four existing rows, so it reads
    // back as row 4.
    ds.append();
    ds.fieldByName(QStringLiteral("이름")).setAsString(QStringLiteral("새 사람"));
    ds.fieldByName(QStringLiteral("AGE")).setAsString(QStringLiteral("40"));
    ds.post();

    const auto back = jet::readRows(path, QStringLiteral("주소록"));
    ASSERT_EQ(back.size(), 5);
    EXPECT_EQ(back[0][0].toString(), QStringLiteral("김철수"));
    // The other values of the edited row keep their exact stored values.
    const auto want = everyTypeRows();
    // The memo of the edited row equals the value first written.
    EXPECT_EQ(back[0][1], want[0][1]);
    EXPECT_EQ(back[0][3].toDouble(), 12.5);
    EXPECT_EQ(back[0][4].toDateTime(), kBorn);
    EXPECT_EQ(back[3][3].toDouble(), 3.141592653589793);
    EXPECT_EQ(back[4][0].toString(), QStringLiteral("새 사람"));
    EXPECT_EQ(back[4][2].toInt(), 40);
    // OTHER still holds its single row.
    EXPECT_EQ(jet::readRows(path, QStringLiteral("OTHER")), (QVector<QVector<QVariant>>{{7}}));

    // A value too long for its field is refused; the file stays as it was.
    const QByteArray kept = fileBytes(path);
    ds.first();
    ds.edit();
    ds.fieldByName(QStringLiteral("이름")).setAsString(QString(21, QLatin1Char('x')));
    // 21 characters exceed the 20-character NAME field, so post throws and cancel then drops the
    // edit.
    EXPECT_THROW(ds.post(), DbError);
    ds.cancel();
    EXPECT_EQ(fileBytes(path), kept);

    // Deleting rows of the list.
    ListData d = readList(path, QStringLiteral("주소록"));
    // deleteAccessRows removes rows 1 and 2 from both the ListData and the file, so the old row 3
    // becomes row 1.
    deleteAccessRows(d, {1, 2});
    EXPECT_EQ(d.rows.size(), 3);
    EXPECT_EQ(readList(path, QStringLiteral("주소록")).rows.size(), 3);
    EXPECT_EQ(readList(path, QStringLiteral("주소록")).rows[1][0].toString(), QStringLiteral("Ünïcode ©"));
}

// ---- the build-time converter of comma text into a database

#ifdef VL_MAKEMDB
TEST(JetWriter, MakemdbConvertsTypedCommaText)
{
    const QString dir = testenv::makeTempDir(QStringLiteral("makemdb"));
    const QString csv = dir + QStringLiteral("/zip.csv");
    // The header names each column and may add a type after a colon, plus a size for text. ADDR
    // has neither and becomes text of 255. The body has a quoted comma, doubled quotes and empty
    // fields that read back null. The header line ends in CR LF and the rows in LF, and the text
    // starts with a UTF-8 byte order mark.
    testenv::writeFile(csv, "\xEF\xBB\xBFZIPCODE:TEXT(7),ADDR,SEQ:LONG,X:DOUBLE,D:DATE,OK:YESNO\r\n"
                            "110-061,\"서울 종로구 세종로, 1\",1,1.5,2024-01-02,1\n"
                            "612-020,\"부산 \"\"해운대\"\"\",2,,,0\n");
    const QString out = dir + QStringLiteral("/zipcode.mdb");
    QProcess p;
    p.start(QStringLiteral(VL_MAKEMDB), {csv, out, QStringLiteral("zipcode")});
    // The wait gives up after 60 seconds.
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const MdbTable m = mdbRead(out, QStringLiteral("zipcode"));
    EXPECT_EQ(m.names, (QStringList{QStringLiteral("ZIPCODE"), QStringLiteral("ADDR"), QStringLiteral("SEQ"), QStringLiteral("X"),
                                    QStringLiteral("D"), QStringLiteral("OK")}));
    EXPECT_EQ(m.types, (QVector<int>{MDB_TEXT, MDB_TEXT, MDB_LONGINT, MDB_DOUBLE, MDB_DATETIME, MDB_BOOL}));
    ASSERT_EQ(m.rows.size(), 2);
    EXPECT_EQ(m.rows[0][1], QStringLiteral("서울 종로구 세종로, 1"));
    EXPECT_EQ(m.rows[0][4], QStringLiteral("2024-01-02 00:00:00"));
    EXPECT_EQ(m.rows[1][1], QStringLiteral("부산 \"해운대\""));
    EXPECT_EQ(m.rows[1][3], QString());
    EXPECT_EQ(jet::columns(out, QStringLiteral("zipcode"))[1].size, 255);

    // A bad line names itself and leaves no file.
    testenv::writeFile(csv, "N:LONG\nabc\n");
    const QString bad = dir + QStringLiteral("/bad.mdb");
    p.start(QStringLiteral(VL_MAKEMDB), {csv, bad, QStringLiteral("t")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(bad));
}
#endif

// mdbtools walks row tables and usage maps without checking them: such files
// are refused before it reads them.
TEST(JetWriter, DamagedRowTablesAndMapsAreRefusedBeforeMdbtoolsWalksThem)
{
    const QString path = newDb();
    jet::createTable(path, QStringLiteral("T"), {{QStringLiteral("S"), jet::ColumnType::Text, 5}});
    jet::appendRows(path, QStringLiteral("T"), {{QStringLiteral("a")}, {QStringLiteral("b")}});
    const QByteArray good = fileBytes(path);
    // checkLayout accepts the unpatched bytes, so each refusal below comes from its one patch.
    EXPECT_NO_THROW(jet::checkLayout(good));
    ASSERT_EQ(mdbRead(path, QStringLiteral("T")).tablePage, 5); // its maps on page 6
    struct Patch {
        const char *what;
        qint64 at;
        QByteArray bytes;
    };
    const QVector<Patch> patches{
        {"catalogue map row", 2 * kPage + 55, QByteArray("\x09", 1)},           // row 9 of page 1
        {"catalogue map page", 2 * kPage + 56, QByteArray("\x70\x00\x00", 3)},  // page 112
        {"row order", 4 * kPage + 14, QByteArray("\x00\x00", 2)},              // first row before the table
        {"row count", 4 * kPage + 12, QByteArray("\xFF\x0F", 2)},
        {"indirect map page", 6 * kPage + 4096 - 69, QByteArray("\x01\x05\x00\x00\x00", 5)}, // T's map names its definition
    };
    // listTables must throw BadFormat for every patched file instead of handing it to mdbtools.
    for (const Patch &p : patches) {
        QByteArray bad = good;
        bad.replace(p.at, p.bytes.size(), p.bytes);
        testenv::writeFile(path, bad);
        try {
            listTables(path);
            ADD_FAILURE() << p.what;
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::BadFormat) << p.what;
        }
    }
}

// mdbtools reads every header with a nonzero byte at 0x14 in 4096-byte pages
// and always reads page 2 as the catalogue's definition.
TEST(JetWriter, MapsAreCheckedForEveryHeaderMdbtoolsReadsInFullPages)
{
    const QString path = newDb();
    jet::createTable(path, QStringLiteral("T"), {{QStringLiteral("S"), jet::ColumnType::Text, 5}});
    const QByteArray good = fileBytes(path);
    const QByteArray badMap("\x09", 1); // catalogue's map: row 9 of page 1
    struct Case {
        const char *what;
        qint64 at;
        QByteArray bytes;
    };
    const QVector<Case> cases{
        {"version word", 0x15, QByteArray("\x0B", 1)},
        {"later version", 0x14, QByteArray("\x02", 1)},
        {"other signature", 4, QByteArray("Standard ACE DB")},
        {"definition continued on the catalogue's", 5 * kPage + 4, QByteArray("\x02", 1)},
    };
    // Each header variant alone still passes checkLayout. With the bad catalogue map added it must
    // be refused, which shows that the map check still runs under that header.
    for (const Case &c : cases) {
        QByteArray bytes = good;
        bytes.replace(c.at, c.bytes.size(), c.bytes);
        EXPECT_NO_THROW(jet::checkLayout(bytes)) << c.what;
        bytes.replace(2 * kPage + 55, 1, badMap);
        testenv::writeFile(path, bytes);
        try {
            listTables(path);
            ADD_FAILURE() << c.what;
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::BadFormat) << c.what;
        }
    }
    // With only the version word changed and the maps intact, the file still lists T, so the
    // refusals above come from the map.
    QByteArray word = good;
    word[0x15] = 0x0B;
    testenv::writeFile(path, word);
    EXPECT_EQ(listTables(path), QStringList{QStringLiteral("T")});
}

// Deletes that empty data pages leave no row behind for mdbtools, and the
// table stays editable by positions read from it.
TEST(JetWriter, EmptiedDataPagesLeaveNoRows)
{
    struct Case {
        const char *name;
        int rows;
        QVector<int> deleted;
    };
    // all deletes every row. tail keeps the first 100 rows, which the case name takes as emptying
    // only the later pages.
    QVector<int> all, tail;
    for (int i = 0; i < 400; ++i)
        all << i;
    for (int i = 100; i < 400; ++i)
        tail << i;
    const Case cases[] = {
        {"every row", 400, all},
        {"the later pages", 400, tail},
        {"the only row", 1, {0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = newDb();
        jet::createTable(path, QStringLiteral("T"),
                         {{QStringLiteral("N"), jet::ColumnType::Long, 0}, {QStringLiteral("TEXT"), jet::ColumnType::Text, 100}});
        QVector<QVector<QVariant>> rows;
        for (int i = 0; i < c.rows; ++i)
            rows.append({i, QStringLiteral("행 %1 ").arg(i).repeated(4)});
        jet::appendRows(path, QStringLiteral("T"), rows);
        // The positions given to deleteAccessRows come from the list read back from the file.
        ListData d = readList(path, QStringLiteral("T"));
        ASSERT_EQ(d.rows.size(), c.rows);
        deleteAccessRows(d, c.deleted);
        // The three cases leave 0, 100 and 0 rows.
        const int left = c.rows - int(c.deleted.size());
        EXPECT_EQ(mdbRead(path, QStringLiteral("T")).rows.size(), left);
        d = readList(path, QStringLiteral("T"));
        EXPECT_EQ(d.rows.size(), left);
        // A new row at the end, written by its index, must be stored even when every data page was
        // emptied.
        d.rows.append({QVariant(7), QStringLiteral("새 행")});
        ASSERT_NO_THROW(writeAccessRows(d, {int(d.rows.size()) - 1}));
        EXPECT_EQ(mdbRead(path, QStringLiteral("T")).rows.size(), left + 1);
    }
}

// mdbtools shows dates outside its range as empty and characters beyond
// U+FFFF as "?": editing another field of such a row keeps them as stored.
TEST(JetWriter, EditsKeepValuesTheReaderCannotShow)
{
    const QString path = newDb(QStringLiteral("list.mdb"));
    using CT = jet::ColumnType;
    jet::createTable(path, QStringLiteral("T"),
                     {{QStringLiteral("NAME"), CT::Text, 20}, {QStringLiteral("MEMO"), CT::Memo, 0},
                      {QStringLiteral("BORN"), CT::DateTime, 0}, {QStringLiteral("AGE"), CT::Long, 0}});
    const QDateTime early(QDate(1850, 5, 1), QTime(0, 0)), late(QDate(5000, 1, 2), QTime(3, 4, 5));
    const QVector<QVector<QVariant>> rows = {
        {QStringLiteral("웃음 😀"), QStringLiteral("메모 🎉"), early, 1},
        {QStringLiteral("보통"), QStringLiteral("x"), late, 2},
    };
    jet::appendRows(path, QStringLiteral("T"), rows);

    ListDataSet ds;
    ds.openList(path, QStringLiteral("T"));
    ASSERT_EQ(ds.recordCount(), 2);
    // The list shows them as stored (the grid and the merge read through it),
    // read on demand and read whole.
    const ListData whole = readList(path, QStringLiteral("T"));
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        ASSERT_EQ(whole.rows.size(), 2);
        // The same checks apply to the row the data set reads on demand and to the row readList
        // gives.
        for (const Row &shown : {ds.rowAt(r), whole.rows[r]}) {
            EXPECT_EQ(shown.value(0).toString(), rows[r][0].toString());
            EXPECT_EQ(shown.value(1).toString(), rows[r][1].toString());
            EXPECT_EQ(shown.value(2).toDateTime(), rows[r][2].toDateTime());
            // Midnight of 1850-05-01 shows as a date alone, while the late value keeps its time.
            EXPECT_EQ(valueToText(shown.value(2), FieldType::Timestamp),
                      r == 0 ? QStringLiteral("1850-05-01") : QStringLiteral("5000-01-02 03:04:05")); // a date without a time shows as a date
        }
    }
    // Only AGE is set. Record numbers start at 1, so row r is record r + 1.
    for (int r = 0; r < 2; ++r) {
        ds.setRecNo(r + 1);
        ds.edit();
        ds.fieldByName(QStringLiteral("AGE")).setAsString(QString::number(40 + r));
        ds.post();
    }
    const auto back = jet::readRows(path, QStringLiteral("T"));
    ASSERT_EQ(back.size(), 2);
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(back[r][0], rows[r][0]);
        EXPECT_EQ(back[r][1], rows[r][1]);
        EXPECT_EQ(back[r][2].toDateTime(), rows[r][2].toDateTime());
        EXPECT_EQ(back[r][3].toInt(), 40 + r);
    }

    // A field the user changes is written, also in such a row.
    ds.setRecNo(1);
    ds.edit();
    ds.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("새 이름"));
    ds.post();
    const auto again = jet::readRows(path, QStringLiteral("T"));
    EXPECT_EQ(again[0][0].toString(), QStringLiteral("새 이름"));
    // The memo and the early date come through the NAME edit unchanged.
    EXPECT_EQ(again[0][1], rows[0][1]);
    EXPECT_EQ(again[0][2].toDateTime(), early);
}

// A text starting with U+FEFF reads back whole through mdbtools and our
// reader; one the file cannot hold so is refused, the file unchanged.
TEST(JetWriter, TextsStartingWithAByteOrderMarkReadBackWhole)
{
    const QString bom(QChar(0xFEFF));
    const struct {
        const char *name;
        QString text;
    } kept[] = {
        {"ascii", bom + QStringLiteral("abc")},
        {"korean", bom + QStringLiteral("홍길동")},
        {"mark alone", bom},
        {"mark twice", bom + bom + QStringLiteral("x")},
    };
    const QString path = newDb(QStringLiteral("list.mdb"));
    jet::createTable(path, QStringLiteral("T"), {{QStringLiteral("NAME"), jet::ColumnType::Text, 20}, {QStringLiteral("MEMO"), jet::ColumnType::Memo, 0}});
    // Each text goes into both the text and the memo column, one append per row.
    for (const auto &k : kept)
        jet::appendRows(path, QStringLiteral("T"), {{k.text, k.text}});
    const ListData d = readList(path, QStringLiteral("T"));
    const MdbTable m = mdbRead(path, QStringLiteral("T"));
    const auto ours = jet::readRows(path, QStringLiteral("T"));
    ASSERT_EQ(d.rows.size(), int(std::size(kept)));
    ASSERT_EQ(m.rows.size(), int(std::size(kept)));
    for (int i = 0; i < int(std::size(kept)); ++i) {
        SCOPED_TRACE(kept[i].name);
        for (int c = 0; c < 2; ++c) {
            EXPECT_EQ(d.rows[i][c].toString(), kept[i].text);
            EXPECT_EQ(m.rows[i][c], kept[i].text);
            EXPECT_EQ(ours[i][c].toString(), kept[i].text);
        }
    }

    const QByteArray before = fileBytes(path);
    // Texts that start with the mark and go on with a Hangul syllable or a non-ASCII Latin letter
    // are refused in both columns. After all four attempts the file must hold the same bytes as
    // before.
    for (const QString &text : {bom + QStringLiteral("가"), bom + QStringLiteral("Āb")}) {
        EXPECT_THROW(jet::appendRows(path, QStringLiteral("T"), {{text, QVariant()}}), DbError);
        EXPECT_THROW(jet::appendRows(path, QStringLiteral("T"), {{QVariant(), text}}), DbError);
    }
    EXPECT_EQ(fileBytes(path), before);
}

// A time of day saved alone is stored on day 0 and shows as a time when read
// (from text mdbtools gives and from the stored bytes alike); a time typed
// into the field and the grid's own text of it keep it a time through the
// writer; a Paradox date and time field keeps it so too.
TEST(JetWriter, ATimeOfDayReadsBackAsATime)
{
    struct Case {
        const char *name;
        QVariant saved;
        QString shown;
    };
    // Day 0 is 1899-12-30. A value on that day shows as a time alone, and midnight of another day
    // shows as a date alone. Any other value shows date and time, including one on a day before
    // day 0.
    const Case cases[] = {
        {"time", QTime(9, 31), QStringLiteral("09:31:00")},
        {"date and time on day 0", QDateTime(QDate(1899, 12, 30), QTime(23, 59, 59)), QStringLiteral("23:59:59")},
        {"midnight", QTime(0, 0), QStringLiteral("00:00:00")},
        {"date and time", QDateTime(QDate(2024, 3, 1), QTime(13, 45)), QStringLiteral("2024-03-01 13:45:00")},
        {"date", QDateTime(QDate(1899, 12, 31), QTime(0, 0)), QStringLiteral("1899-12-31")},
        {"before day 0", QDateTime(QDate(1899, 12, 29), QTime(6, 0)), QStringLiteral("1899-12-29 06:00:00")},
    };
    const QString path = newDb(QStringLiteral("times.mdb"));
    jet::createTable(path, QStringLiteral("T"), {{QStringLiteral("ID"), jet::ColumnType::Long, 0},
                                                 {QStringLiteral("AT"), jet::ColumnType::DateTime, 0}});
    QVector<QVector<QVariant>> rows;
    for (int i = 0; i < int(std::size(cases)); ++i)
        rows.append({i, cases[i].saved});
    jet::appendRows(path, QStringLiteral("T"), rows);

    // Opens file as a list and compares each record's AT text with its case. Only the record at
    // index typed expects typedText, and -1 matches no record.
    auto expectShown = [&](const QString &file, const QString &table, int typed, const QString &typedText) {
        ListDataSet ds;
        ds.openList(file, table);
        ASSERT_EQ(ds.recordCount(), int(std::size(cases)));
        for (int i = 0; i < ds.recordCount(); ++i) {
            ds.setRecNo(i + 1);
            SCOPED_TRACE(cases[i].name);
            EXPECT_EQ(ds.fieldByName(QStringLiteral("AT")).asString(), i == typed ? typedText : cases[i].shown);
        }
    };
    expectShown(path, QStringLiteral("T"), -1, {});
    {
        // The grid's text of a time, and a new time typed.
        ListDataSet ds;
        ds.openList(path, QStringLiteral("T"));
        ds.setRecNo(1);
        ds.edit();
        // Record 1 is given back its own shown text, 09:31:00, which must stay a time. Record 3,
        // midnight, gets a newly typed time.
        ds.fieldByName(QStringLiteral("AT")).setAsString(ds.fieldByName(QStringLiteral("AT")).asString());
        ds.post();
        ds.setRecNo(3);
        ds.edit();
        ds.fieldByName(QStringLiteral("AT")).setAsString(QStringLiteral("10:15:30"));
        ds.post();
    }
    expectShown(path, QStringLiteral("T"), 2, QStringLiteral("10:15:30"));
    const auto stored = jet::readRows(path, QStringLiteral("T"));
    // Both times are stored on day 0.
    EXPECT_EQ(stored[0][1].toDateTime(), QDateTime(QDate(1899, 12, 30), QTime(9, 31)));
    EXPECT_EQ(stored[2][1].toDateTime(), QDateTime(QDate(1899, 12, 30), QTime(10, 15, 30)));

    // The same values in a Paradox date and time field.
    const QString db = testenv::makeTempDir(QStringLiteral("times")) + QStringLiteral("/times.db");
    TableData t;
    t.fields = {{QStringLiteral("ID"), FieldType::Long, 0}, {QStringLiteral("AT"), FieldType::Timestamp, 0}};
    // The stored values are copied as they are into a Paradox table with a Timestamp field.
    for (const auto &r : stored)
        t.rows.append({r[0], r[1]});
    writeParadox(db, t);
    // A Paradox file is opened without a table name.
    expectShown(db, {}, 2, QStringLiteral("10:15:30"));
}

// ---- memos of every length: in the row, on a long-value page, on a chain of them

namespace {

using testenv::hangulMemo;
using testenv::latinMemo;

struct MemoCase {
    const char *name;
    QString text;
    bool mdbtoolsShows = true; // characters beyond U+FFFF it shows as "?"
};

// 1024 stored bytes stay in the row: 1022 one-byte characters after the
// mark, or 512 of two bytes; a long-value row holds 4076 bytes (2038
// characters of two bytes), its chain pieces 4072 each.
QVector<MemoCase> memoCases()
{
    return {
        {"empty", QString()},
        {"short", QStringLiteral("짧은 메모, short memo")},
        {"Latin in the row", latinMemo(1022)},
        {"Latin one past the row", latinMemo(1023)},
        {"Latin past the compressed form", latinMemo(1025)},
        {"Hangul in the row", hangulMemo(512)},
        {"Hangul one past the row", hangulMemo(513)},
        {"Hangul filling a long-value row", hangulMemo(2038)},
        {"Hangul one past a long-value row", hangulMemo(2039)},
        {"Latin filling a long-value row", latinMemo(2038)},
        {"Latin one past a long-value row", latinMemo(2039)},
        {"Hangul of two whole pieces", hangulMemo(4072)},
        {"Hangul 65,535", hangulMemo(65535)},
        {"Latin 65,535", latinMemo(65535)},
        {"beyond U+FFFF", (hangulMemo(3000) + QString::fromUcs4(U"\U0001F600", 1)).repeated(3), false},
    };
}

// The values of the NOTE column as mdb-export gives them, in order.
QStringList exportedNotes(const QString &path, const QString &table)
{
    // Without the tool, a one-element marker list comes back, so the size check in expectMemos
    // fails rather than passing without a check.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("mdb-export"));
    if (tool.isEmpty())
        return {QStringLiteral("no mdb-export")};
    QProcess p;
    // -H drops the header row and -Q turns quoting off. -d and -R set '|' and a newline as the
    // field and row separators.
    p.start(tool, {QStringLiteral("-H"), QStringLiteral("-Q"), QStringLiteral("-d"), QStringLiteral("|"), QStringLiteral("-R"),
                   QStringLiteral("\n"), path, table});
    p.waitForFinished(20000);
    QStringList out;
    // section(..., 2) takes everything from the third field to the end, so a '|' inside the memo
    // stays part of it.
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        out << line.section(QLatin1Char('|'), 2);
    return out;
}

// Every memo reads back whole: by our writer's reader, by the list reader
// (mdbtools with our reading of what it cuts) and by mdb-export.
void expectMemos(const QString &path, const QString &table, const QVector<MemoCase> &cases)
{
    const auto own = jet::readRows(path, table);
    const ListData list = readList(path, table);
    const QStringList exported = exportedNotes(path, table);
    ASSERT_EQ(own.size(), cases.size());
    ASSERT_EQ(list.rows.size(), cases.size());
    // mdb-export must give exactly one line per row.
    ASSERT_EQ(exported.size(), cases.size());
    for (int i = 0; i < cases.size(); ++i) {
        const MemoCase &c = cases[i];
        EXPECT_EQ(own[i][0].toInt(), i) << c.name;
        EXPECT_EQ(own[i][2].toString(), c.text) << c.name << ": our reader";
        EXPECT_EQ(list.rows[i][2].toString(), c.text) << c.name << ": the list";
        // The NAME column shows that the memo did not shift into or overwrite its neighbour.
        EXPECT_EQ(list.rows[i][1].toString(), QStringLiteral("행%1").arg(i)) << c.name;
        if (c.mdbtoolsShows) {
            EXPECT_TRUE(exported[i] == c.text) << c.name << ": mdb-export gives " << exported[i].size() << " characters";
        }
    }
}

// ID, a short text and the memo, with the memo in column 2 where expectMemos reads it.
const QVector<jet::Column> kMemoTable{{QStringLiteral("ID"), jet::ColumnType::Long, 0},
                                      {QStringLiteral("NAME"), jet::ColumnType::Text, 20},
                                      {QStringLiteral("NOTE"), jet::ColumnType::Memo, 0}};

} // namespace

TEST(JetWriter, MemosOfEveryLengthWriteAndReadBackWhole)
{
    const QVector<MemoCase> cases = memoCases();
    QVector<QVector<QVariant>> rows;
    for (int i = 0; i < cases.size(); ++i)
        rows.append({i, QStringLiteral("행%1").arg(i), cases[i].text});

    // A table written with its rows, rows appended, and rows changed in place.
    const QString made = newDb(QStringLiteral("made.mdb"));
    // createTable pulls each of rows.size() rows through the callback by index. The callback
    // copies the row into row and returns a reference to that copy.
    QVector<QVariant> row;
    jet::createTable(made, QStringLiteral("메모"), kMemoTable, rows.size(), [&](qint64 r) -> const QVector<QVariant> & {
        return row = rows[int(r)];
    });
    expectMemos(made, QStringLiteral("메모"), cases);

    const QString appended = newDb(QStringLiteral("appended.mdb"));
    jet::createTable(appended, QStringLiteral("메모"), kMemoTable);
    // Two batches split at row 7, so the later memos are appended to a table that already holds
    // long values.
    jet::appendRows(appended, QStringLiteral("메모"), rows.mid(0, 7));
    jet::appendRows(appended, QStringLiteral("메모"), rows.mid(7));
    expectMemos(appended, QStringLiteral("메모"), cases);

    // Every memo changed to the one of the row after it, then back.
    jet::RowChanges there, back;
    for (int i = 0; i < rows.size(); ++i) {
        // Row i takes the memo of row i + 1, wrapping so the last row takes the first memo; each
        // memo thus replaces one of another length.
        there.updated.insert(i, {i, rows[i][1], rows[(i + 1) % rows.size()][2]});
        back.updated.insert(i, rows[i]);
    }
    jet::changeRows(appended, QStringLiteral("메모"), there);
    const auto moved = jet::readRows(appended, QStringLiteral("메모"));
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(moved[i][2].toString(), cases[(i + 1) % rows.size()].text) << cases[i].name;
    // Restoring every row must give back exactly what expectMemos checked before.
    jet::changeRows(appended, QStringLiteral("메모"), back);
    expectMemos(appended, QStringLiteral("메모"), cases);

    // A row whose memos together are longer than a page: the longest go to
    // long-value pages.
    const QString two = newDb(QStringLiteral("two.mdb"));
    jet::createTable(two, QStringLiteral("T"), {{QStringLiteral("A"), jet::ColumnType::Memo, 0}, {QStringLiteral("B"), jet::ColumnType::Memo, 0},
                                               {QStringLiteral("C"), jet::ColumnType::Memo, 0}, {QStringLiteral("D"), jet::ColumnType::Memo, 0},
                                               {QStringLiteral("E"), jet::ColumnType::Memo, 0}});
    // Each memo alone would stay in the row by the limits above, but together they take about
    // 4,940 bytes, more than one 4096-byte page.
    const QVector<QVariant> full{latinMemo(1000), hangulMemo(500), latinMemo(900), hangulMemo(510), latinMemo(1022)};
    jet::appendRows(two, QStringLiteral("T"), {full, full});
    EXPECT_EQ(jet::readRows(two, QStringLiteral("T")), (QVector<QVector<QVariant>>{full, full}));
    // The list reader returns the same values as the writer's own reader.
    EXPECT_EQ(readList(two, QStringLiteral("T")).rows, (QVector<Row>{full, full}));
}

// Typed into an Access list as the grid does: edited and appended.
TEST(JetWriter, MemosOfEveryLengthEditAndAppendThroughTheDataSet)
{
    const QVector<MemoCase> cases = memoCases();
    const QString path = newDb(QStringLiteral("list.mdb"));
    jet::createTable(path, QStringLiteral("메모"), kMemoTable);
    // Half the rows start with a short memo that an edit then replaces; the rest are appended
    // through the data set.
    const int half = int(cases.size()) / 2;
    QVector<QVector<QVariant>> first;
    for (int i = 0; i < half; ++i)
        first.append({i, QStringLiteral("행%1").arg(i), QStringLiteral("짧은 값")});
    jet::appendRows(path, QStringLiteral("메모"), first);

    ListDataSet ds;
    ds.openList(path, QStringLiteral("메모"));
    ASSERT_EQ(ds.recordCount(), half);
    for (int i = 0; i < half; ++i) {
        ds.setRecNo(i + 1);
        ds.edit();
        ds.fieldByName(QStringLiteral("NOTE")).setAsString(cases[i].text);
        ds.post();
    }
    for (int i = half; i < cases.size(); ++i) {
        ds.append();
        ds.fieldByName(QStringLiteral("ID")).setAsString(QString::number(i));
        ds.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("행%1").arg(i));
        ds.fieldByName(QStringLiteral("NOTE")).setAsString(cases[i].text);
        ds.post();
    }
    expectMemos(path, QStringLiteral("메모"), cases);

    // The list opened again shows them whole, and an edit of another field
    // keeps them as they are.
    ListDataSet again;
    again.openList(path, QStringLiteral("메모"));
    ASSERT_EQ(again.recordCount(), cases.size());
    for (int i = 0; i < cases.size(); ++i) {
        again.setRecNo(i + 1);
        EXPECT_EQ(again.fieldByName(QStringLiteral("NOTE")).asString(), cases[i].text) << cases[i].name;
        again.edit();
        // NAME is set to the text it already holds, so the memo is the only value the post could
        // disturb.
        again.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("행%1").arg(i));
        again.post();
    }
    expectMemos(path, QStringLiteral("메모"), cases);
}

// Every message of the Access writer and reader that names a file shows the
// name so that it neither breaks nor turns the sentence, and says the rest
// in Korean.
TEST(JetWriter, MessagesNameTheFileSoAndSpeakKorean)
{
    const QString folder = testenv::makeTempDir(QStringLiteral("jetnames"));
    // A name holding a line break and U+202E. shown is the form the messages must contain, with
    // both written as escapes.
    const QString name = QStringLiteral("목록\n\u202Evsc.mdb");
    const QString shown = QStringLiteral("목록\\n\\u202Evsc.mdb");
    // path joins the name to a folder where no database was made, so it names a missing file.
    const QString path = folder + QLatin1Char('/') + name;
    const QString list = newDb(name);
    jet::createTable(list, QStringLiteral("T"), {{QStringLiteral("A"), jet::ColumnType::Text, 10}});
    // A folder whose name ends in .mdb, passed where a database file is expected.
    const QString directory = folder + QStringLiteral("/폴더\n\u202E.mdb");
    QDir().mkpath(directory);
    const struct {
        const char *what;
        std::function<void()> call;
        QString named;
    } cases[] = {
        {"no file", [&] { jet::appendRows(path, QStringLiteral("T"), {{QStringLiteral("a")}}); }, shown},
        {"a folder", [&] { jet::appendRows(directory, QStringLiteral("T"), {{QStringLiteral("a")}}); }, QStringLiteral("폴더\\n\\u202E.mdb")},
        {"made over a file", [&] { jet::createDatabase(list); }, shown},
        {"saved into no folder", [&] { jet::createDatabase(folder + QStringLiteral("/없음\n/") + name); }, shown},
        {"no table", [&] { readList(list, QStringLiteral("없는표")); }, shown},
        {"read from no file", [&] { readList(path, QStringLiteral("T")); }, shown},
    };
    for (const auto &c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what;
        } catch (const DbError &e) {
            const QString m = e.message();
            EXPECT_TRUE(m.contains(c.named)) << c.what << ": " << m.toStdString();
            // Neither the raw line break nor U+202E may appear anywhere in the message.
            EXPECT_FALSE(m.contains(QLatin1Char('\n')) || m.contains(QChar(0x202E))) << c.what << ": " << m.toStdString();
            // Beside the path and the kind of file, no word of English.
            QStringList words = m.split(QLatin1Char(' '));
            // Words with a slash (the path) or Access are dropped; any run of three ASCII letters
            // left counts as English.
            words.removeIf([](const QString &w) { return w.contains(QLatin1Char('/')) || w.contains(QLatin1String("Access")); });
            EXPECT_FALSE(words.join(QLatin1Char(' ')).contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,}"))))
                << c.what << ": " << m.toStdString();
        }
    }
}
