#include "platform/TextCodec.h"
#include "platform/db/ListCondition.h"
#include "platform/db/ListDataSet.h"
#include "platform/db/ListFile.h"
#include "platform/db/Paradox.h"
#include "platform/db/Query.h"
#include "platform/db/RowEdits.h"

#include "common/PeakMemory.h"
#include "common/TestEnv.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <paradox.h>
}

using namespace plat::db;

namespace {

TableData sampleTable()
{
    TableData t;
    t.fields = {{QStringLiteral("Code"), FieldType::Alpha, 10},
                {QStringLiteral("Product"), FieldType::Alpha, 40},
                {QStringLiteral("Width"), FieldType::Number, 0},
                {QStringLiteral("Cols"), FieldType::Short, 0},
                {QStringLiteral("Total"), FieldType::Long, 0},
                {QStringLiteral("Glossy"), FieldType::Logical, 0},
                {QStringLiteral("Made"), FieldType::Date, 0}};
    t.keyFields = 1;
    t.rows = {
        {QStringLiteral("V100"), QStringLiteral("우편발송 라벨"), 63.5, 3, 21, true, QDate(2007, 3, 14)},
        {QStringLiteral("V200"), QStringLiteral("주소 라벨"), 0.0, 2, 14, false, QDate(1999, 12, 31)},
        {QStringLiteral("V300"), QStringLiteral("50% off"), -12.25, 1, 14, QVariant(), QVariant()},
        {QStringLiteral("V400"), QStringLiteral("x\" OR 1=1 --"), QVariant(), QVariant(), 40, false, QDate(2024, 2, 29)},
    };
    return t;
}

QString writeSample(const QString &name = QStringLiteral("t.db"))
{
    const QString path = testenv::makeTempDir(QStringLiteral("px")) + QLatin1Char('/') + name;
    writeParadox(path, sampleTable());
    return path;
}

using testenv::fileBytes;

QStringList column(const DataSet &ds, const QString &name)
{
    QStringList out;
    for (const Row &r : ds.rows())
        out << valueToText(r.value(findFieldIndex(ds.fieldDefs(), name)), FieldType::Alpha);
    return out;
}

} // namespace

TEST(Paradox, WriteAndReadBackEveryType)
{
    const QString path = writeSample();
    const TableData t = readParadox(path);
    const TableData want = sampleTable();
    ASSERT_EQ(t.fields.size(), want.fields.size());
    for (int i = 0; i < t.fields.size(); ++i) {
        EXPECT_EQ(t.fields[i].name, want.fields[i].name);
        EXPECT_EQ(t.fields[i].type, want.fields[i].type);
        EXPECT_EQ(t.fields[i].size, want.fields[i].size);
    }
    EXPECT_EQ(t.keyFields, 1);
    ASSERT_EQ(t.rows.size(), want.rows.size());
    for (int r = 0; r < t.rows.size(); ++r)
        for (int i = 0; i < t.fields.size(); ++i)
            EXPECT_EQ(valueToText(t.rows[r][i], t.fields[i].type), valueToText(want.rows[r][i], t.fields[i].type))
                << "row " << r << " field " << i;
    // Zero is a value, an unset number is empty.
    EXPECT_TRUE(t.rows[1][2].isValid());
    EXPECT_FALSE(t.rows[3][2].isValid());
    EXPECT_FALSE(t.rows[2][5].isValid());
}

TEST(Paradox, TextIsStoredAsCp949AndNonCp949TextSurvives)
{
    const QString path = writeSample();
    EXPECT_TRUE(fileBytes(path).contains(plat::toCp949(QStringLiteral("우편발송 라벨"))));

    TableData t = sampleTable();
    t.rows[0][1] = QStringLiteral("라벨 \U0001F600"); // no CP949 form: kept as UTF-8
    writeParadox(path, t);
    EXPECT_EQ(readParadox(path).rows[0][1].toString(), QStringLiteral("라벨 \U0001F600"));
}

TEST(Paradox, WriteErrorsLeaveTheOldFileWhole)
{
    const QString path = writeSample();
    const QByteArray before = fileBytes(path);

    TableData tooLong = sampleTable();
    tooLong.rows[0][0] = QStringLiteral("가나다라마바"); // 12 bytes in a 10-byte field
    try {
        writeParadox(path, tooLong);
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::FieldTooLong);
    }

    TableData dup = sampleTable();
    dup.rows[3][0] = QStringLiteral("v100"); // keys compare without regard to case
    try {
        writeParadox(path, dup);
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::DuplicateKey);
    }
    EXPECT_EQ(fileBytes(path), before);
}

TEST(Paradox, ReadErrors)
{
    const QString dir = testenv::makeTempDir(QStringLiteral("px"));
    try {
        readParadox(dir + QStringLiteral("/none.db"));
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::MissingTable);
    }
    QFile junk(dir + QStringLiteral("/junk.db"));
    junk.open(QIODevice::WriteOnly);
    junk.write("this is not a table");
    junk.close();
    try {
        readParadox(junk.fileName());
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::BadFormat);
    }
}

TEST(Paradox, DamagedHeadersAreRefusedBeforePxlibReadsThem)
{
    // Sizes and counts of the header are checked against the file: pxlib
    // would read past the end or walk its blocks for ever.
    const QString path = writeSample();
    const QByteArray good = fileBytes(path);
    ASSERT_EQ(readParadox(path).rows.size(), 4);
    const int headerSize = uchar(good[2]) | (uchar(good[3]) << 8);
    auto put16 = [](QByteArray &b, int at, int v) {
        b[at] = char(v & 0xFF);
        b[at + 1] = char((v >> 8) & 0xFF);
    };
    struct Case {
        const char *what;
        std::function<void(QByteArray &)> damage;
        const char *why = nullptr; // the reason the refusal gives
    };
    const Case cases[] = {
        {"cut to 224 bytes", [](QByteArray &b) { b.truncate(224); }},
        {"more blocks than the file holds", [&](QByteArray &b) { put16(b, 12, 200); }},
        {"header larger than the file", [&](QByteArray &b) { put16(b, 2, 0xF800); }},
        {"more records than the blocks hold", [&](QByteArray &b) { put16(b, 6, 0xFFFF); put16(b, 8, 0x7FFF); }},
        {"more fields than the header holds", [&](QByteArray &b) { put16(b, 33, 4000); }},
        {"block chain in a circle", [&](QByteArray &b) { put16(b, headerSize, 1); }},
        {"first block past the last", [&](QByteArray &b) { put16(b, 14, 9); }},
        {"no record size", [&](QByteArray &b) { put16(b, 0, 0); }},
        {"encrypted", [&](QByteArray &b) { put16(b, 0x5C, 1); }},
        // Versions pxlib knows no data header for: it would read the blocks
        // with an encryption key it never read.
        {"version 13", [](QByteArray &b) { b[57] = 13; }, "알 수 없는 버전"},
        {"version 15", [](QByteArray &b) { b[57] = 15; }, "알 수 없는 버전"},
        // Before the versions pxlib reads: no data header of theirs either.
        {"version 2", [](QByteArray &b) { b[57] = 2; }, "알 수 없는 버전"},
        // A field of a kind of fixed size that claims another length (the
        // text before it giving up the bytes, so that the record adds up):
        // pxlib would read it into a variable of the kind's size.
        {"a number field of 12 bytes", [](QByteArray &b) { b[0x78 + 2 * 1 + 1] = 36; b[0x78 + 2 * 2 + 1] = 12; }, "테이블이 손상되었습니다"},
        {"a logical field of 2 bytes", [](QByteArray &b) { b[0x78 + 2 * 1 + 1] = 39; b[0x78 + 2 * 5 + 1] = 2; }, "테이블이 손상되었습니다"},
    };
    for (const Case &c : cases) {
        QByteArray bad = good;
        c.damage(bad);
        testenv::writeFile(path, bad);
        try {
            readParadox(path);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::BadFormat) << c.what;
            if (c.why) {
                EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.why))) << c.what << ": " << e.message().toStdString();
            }
        }
    }
}

TEST(Paradox, VersionsWithoutADataHeaderPxlibKnowsAreRefused)
{
    // A table found by fuzzing: version 15, "encrypted" in the common header
    // and no key in the data header. pxlib reads no data header for 13 to 15
    // and decrypts its blocks with whatever its stack held: the records it
    // counts, and the blocks it walks, change from build to build.
    QFile in(QStringLiteral(VL_SOURCE_DIR "/tests/fuzz/corpus/ListChange/paradox-broken-block-chain"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray table = in.readAll().mid(1); // the harness's first byte picks the kind
    ASSERT_EQ(int(table[57]), 15);
    const QString path = testenv::makeTempDir(QStringLiteral("px")) + QStringLiteral("/v.db");
    for (int version : {13, 14, 15}) {
        QByteArray bytes = table;
        bytes[57] = char(version);
        testenv::writeFile(path, bytes);
        try {
            const TableData read = readParadox(path);
            ADD_FAILURE() << "version " << version << ": read " << read.rows.size() << " records";
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::BadFormat) << version;
            EXPECT_TRUE(e.message().contains(QStringLiteral("알 수 없는 버전"))) << e.message().toStdString();
        }
    }
    // The same table as version 12 reads (one record in one block).
    QByteArray known = table;
    known[57] = 12;
    testenv::writeFile(path, known);
    EXPECT_EQ(readParadox(path).rows.size(), 1);
}

TEST(Paradox, DatesAndTimesOutOfRangeReadAsEmpty)
{
    // A damaged date or time stamp (NaN, far beyond year 9999) is an empty
    // value, not a conversion past the range of an integer.
    const QString path = testenv::makeTempDir(QStringLiteral("px")) + QStringLiteral("/d.db");
    TableData t;
    t.fields = {{QStringLiteral("Day"), FieldType::Date, 0}, {QStringLiteral("When"), FieldType::Timestamp, 0}};
    t.rows = {{QDate(2024, 2, 29), QDateTime(QDate(2020, 5, 6), QTime(7, 8))}};
    writeParadox(path, t);
    const QByteArray good = fileBytes(path);
    const int record = (uchar(good[2]) | (uchar(good[3]) << 8)) + 6;
    const QByteArray stamps[] = {QByteArray("\xFF\xF8\0\0\0\0\0\0", 8), QByteArray("\xFF\xEF\xFF\xFF\xFF\xFF\xFF\xFF", 8),
                                 QByteArray("\x00\x10\0\0\0\0\0\0", 8)};
    for (const QByteArray &stamp : stamps) {
        QByteArray bad = good;
        bad.replace(record, 4, QByteArray("\xFF\xFF\xFF\xFF", 4));
        bad.replace(record + 4, 8, stamp);
        testenv::writeFile(path, bad);
        const TableData back = readParadox(path);
        ASSERT_EQ(back.rows.size(), 1);
        EXPECT_FALSE(back.rows[0][0].isValid());
        EXPECT_FALSE(back.rows[0][1].isValid()) << stamp.toHex().toStdString();
    }
}

// An empty whole number is empty, wherever its field stands in the record and
// whatever follows it; zero and negative numbers stay numbers.
TEST(Paradox, EmptyWholeNumbersReadAsEmpty)
{
    const QString path = testenv::makeTempDir(QStringLiteral("px")) + QStringLiteral("/n.db");
    TableData t;
    t.fields = {{QStringLiteral("N"), FieldType::Long, 0},       {QStringLiteral("NAME"), FieldType::Alpha, 10},
                {QStringLiteral("S"), FieldType::Short, 0},      {QStringLiteral("TAG"), FieldType::Alpha, 4},
                {QStringLiteral("T"), FieldType::Time, 0},       {QStringLiteral("D"), FieldType::Date, 0},
                {QStringLiteral("LAST"), FieldType::Long, 0}};
    t.rows = {{QVariant(), QStringLiteral("홍길동"), QVariant(), QStringLiteral("zz"), QVariant(), QVariant(), QVariant()},
              {0, QStringLiteral("x"), 0, QStringLiteral("y"), QTime(0, 0), QDate(2024, 1, 2), -5},
              {-2147483647, QVariant(), -32767, QVariant(), QVariant(), QVariant(), 2147483647}};
    writeParadox(path, t);
    const TableData back = readParadox(path);
    ASSERT_EQ(back.rows.size(), 3);
    for (int i : {0, 2, 4, 5, 6})
        EXPECT_FALSE(back.rows[0][i].isValid()) << "field " << i << ": " << back.rows[0][i].toString().toStdString();
    EXPECT_EQ(back.rows[1][0], QVariant(0));
    EXPECT_EQ(back.rows[1][2], QVariant(0));
    EXPECT_EQ(back.rows[1][6], QVariant(-5));
    EXPECT_EQ(back.rows[2][0], QVariant(-2147483647));
    EXPECT_EQ(back.rows[2][2], QVariant(-32767));
    EXPECT_EQ(back.rows[2][6], QVariant(2147483647));
    // Conditions see an empty value, not the smallest number.
    EXPECT_EQ(selectRows(back, parseListCondition(QStringLiteral(" WHERE N IS NULL"))), QVector<int>{0});
    EXPECT_EQ(selectRows(back, parseListCondition(QStringLiteral(" WHERE LAST < 0"))), QVector<int>{1});

    // The grid shows nothing for it.
    Table table;
    table.setFileName(path);
    table.open();
    EXPECT_EQ(table.text(QStringLiteral("N")), QString());
    EXPECT_EQ(table.text(QStringLiteral("NAME")), QStringLiteral("홍길동"));
}

// The smallest number of a whole-number field is the pattern of an empty
// value: writing it is refused rather than turned into an empty value.
TEST(Paradox, WholeNumbersWithoutAStoredFormAreRefused)
{
    const QString path = testenv::makeTempDir(QStringLiteral("px")) + QStringLiteral("/n.db");
    TableData t;
    t.fields = {{QStringLiteral("N"), FieldType::Long, 0}, {QStringLiteral("S"), FieldType::Short, 0}};
    t.rows = {{1, 1}};
    writeParadox(path, t);
    const QByteArray before = fileBytes(path);
    const struct {
        const char *name;
        Row row;
    } cases[] = {
        {"long", {-2147483647 - 1, 1}},
        {"long text", {QStringLiteral("-2147483648"), 1}},
        {"short", {1, -32768}},
        {"short beyond its range", {1, 40000}},
    };
    for (const auto &c : cases) {
        TableData bad = t;
        bad.rows = {c.row};
        try {
            writeParadox(path, bad);
            ADD_FAILURE() << c.name;
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Conversion) << c.name;
        }
        EXPECT_EQ(fileBytes(path), before) << c.name;
    }
}

TEST(Paradox, LongFieldNamesAreCutBetweenCharacters)
{
    // A field name holds 25 bytes: a name of two-byte characters loses whole
    // characters, never half of one.
    const QString dir = testenv::makeTempDir(QStringLiteral("px"));
    TableData t;
    t.fields = {{QStringLiteral("가나다라마바사아자차카타파하"), FieldType::Alpha, 4}};
    t.rows = {{QStringLiteral("a")}};
    writeParadox(dir + QStringLiteral("/n.db"), t);
    EXPECT_EQ(readParadox(dir + QStringLiteral("/n.db")).fields[0].name, QStringLiteral("가나다라마바사아자차카타"));
}

namespace {

// A table of a 50-byte and a 7-byte text field written record by record
// through pxlib, as the program once wrote every table.
QByteArray pxlibTable(const QString &path, int records, bool keyed)
{
    PX_boot();
    pxdoc_t *doc = PX_new();
    auto *pf = static_cast<pxfield_t *>(doc->malloc(doc, sizeof(pxfield_t) * 2, "test"));
    pf[0] = {PX_strdup(doc, "NAME"), pxfAlpha, 50, 0};
    pf[1] = {PX_strdup(doc, "ZIP"), pxfAlpha, 7, 0};
    PX_create_file(doc, pf, 2, QFile::encodeName(path).constData(), keyed ? pxfFileTypIndexDB : pxfFileTypNonIndexDB);
    PX_set_value(doc, "codepage", 949);
    if (keyed)
        PX_set_value(doc, "numprimkeys", 1);
    PX_set_tablename(doc, "list");
    char rec[57];
    for (int i = 0; i < records; ++i) {
        std::memset(rec, 0, sizeof rec);
        const QByteArray name = plat::toCp949(QStringLiteral("홍길동%1").arg(i));
        std::memcpy(rec, name.constData(), size_t(name.size()));
        std::snprintf(rec + 50, 7, "%d", i % 1000000);
        PX_put_record(doc, rec);
    }
    PX_close(doc);
    PX_delete(doc);
    return fileBytes(path);
}

TableData listTable(int records, bool keyed)
{
    TableData t;
    t.fields = {{QStringLiteral("NAME"), FieldType::Alpha, 50}, {QStringLiteral("ZIP"), FieldType::Alpha, 7}};
    t.keyFields = keyed ? 1 : 0;
    for (int i = 0; i < records; ++i)
        t.rows.append(Row{QStringLiteral("홍길동%1").arg(i), QString::number(i)});
    return t;
}

} // namespace

TEST(Paradox, TablesAreLaidOutAsPxlibLaysThemOut)
{
    // 35 records fill a block of 2 KiB. The header's counts, sizes and block
    // numbers and every data block must be pxlib's; the rest of the header
    // (pointers of pxlib's memory, a time) is pxlib's own in both files.
    struct Span {
        int from, to; // bytes [from, to)
    };
    const Span header[] = {{0x00, 0x12}, {0x21, 0x25}, {0x38, 0x3C}};
    const QString dir = testenv::makeTempDir(QStringLiteral("layout"));
    for (const bool keyed : {false, true}) {
        for (const int records : {0, 1, 34, 35, 36, 71, 250}) {
            SCOPED_TRACE(testing::Message() << records << " records, keyed " << keyed);
            const QByteArray px = pxlibTable(dir + QStringLiteral("/px.db"), records, keyed);
            writeParadox(dir + QStringLiteral("/list.db"), listTable(records, keyed));
            const QByteArray ours = fileBytes(dir + QStringLiteral("/list.db"));
            ASSERT_EQ(ours.size(), px.size());
            for (const Span &s : header)
                EXPECT_EQ(ours.mid(s.from, s.to - s.from).toHex(' '), px.mid(s.from, s.to - s.from).toHex(' '));
            const int headerSize = int(uint8_t(px[2]) | (uint8_t(px[3]) << 8));
            EXPECT_TRUE(ours.mid(headerSize) == px.mid(headerSize)) << "data blocks differ";
            const TableData back = readParadox(dir + QStringLiteral("/list.db"));
            ASSERT_EQ(back.rows.size(), records);
            if (records > 0) {
                EXPECT_EQ(back.rows.last()[0].toString(), QStringLiteral("홍길동%1").arg(records - 1));
            }
        }
    }
}

// A table is the same bytes each time it is written (but for the time of the
// write): the header's room for pointers holds zeros, not addresses of the
// writer's memory, nor stray bytes. pxlib reads the table as before.
TEST(Paradox, TheHeaderHoldsNoAddressesOfTheWritersMemory)
{
    TableData t = sampleTable();
    t.fields.append({QStringLiteral("Memo"), FieldType::Alpha, 600});
    for (Row &r : t.rows)
        r.append(QStringLiteral("메모 ").repeated(100));
    QVector<QByteArray> tables;
    std::vector<std::unique_ptr<char[]>> held; // moves the writer's memory between the writes
    for (int k = 0; k < 3; ++k) {
        for (int i = 0; i < 1000 * k; ++i)
            held.push_back(std::make_unique<char[]>(size_t(24 + i % 40)));
        const QString path = testenv::makeTempDir(QStringLiteral("header")) + QStringLiteral("/t.db");
        writeParadox(path, t);
        tables.append(fileBytes(path));
        EXPECT_EQ(readParadox(path).rows.size(), t.rows.size());

        // pxlib opens it and reads its records.
        pxdoc_t *doc = PX_new();
        ASSERT_EQ(PX_open_file(doc, QFile::encodeName(path).constData()), 0);
        EXPECT_EQ(PX_get_num_records(doc), int(t.rows.size()));
        EXPECT_EQ(PX_get_num_fields(doc), int(t.fields.size()));
        EXPECT_TRUE(PX_get_fields(doc)[1].px_fname == std::string("Product"));
        PX_close(doc);
        PX_delete(doc);
    }
    const QByteArray &first = tables[0];
    const int fields = int(t.fields.size());
    struct Span {
        int from, size;
    };
    // Work areas, table and field information, encryption information, the
    // referential integrity flag; the table name and each field name.
    const Span pointers[] = {{0x16, 8}, {0x30, 8}, {0x40, 8}, {0x55, 1}, {0x78 + 2 * fields, 4 * (fields + 1)}};
    for (const Span &s : pointers)
        EXPECT_EQ(first.mid(s.from, s.size), QByteArray(s.size, '\0')) << "at " << s.from;
    constexpr int kUpdateTime = 0x60;
    for (int k = 1; k < tables.size(); ++k) {
        ASSERT_EQ(tables[k].size(), first.size());
        for (qsizetype i = 0; i < first.size(); ++i) {
            if (i < kUpdateTime || i >= kUpdateTime + 4) {
                EXPECT_EQ(tables[k][i], first[i]) << "write " << k << " differs at " << i;
            }
        }
    }
}

TEST(Paradox, AStoppedWriteLeavesTheOldFileAndNoCopy)
{
    const QString dir = testenv::makeTempDir(QStringLiteral("stop"));
    const QString path = dir + QStringLiteral("/list.db");
    writeParadox(path, listTable(10, false));
    const QByteArray before = fileBytes(path);
    int calls = 0;
    try {
        writeParadox(path, listTable(100000, false), [&calls](qint64 done, qint64 total) {
            EXPECT_LE(done, total);
            return ++calls < 2;
        });
        FAIL() << "not stopped";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Stopped);
    }
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("list.db")});
}

TEST(ParadoxTable, EditAppendAndPost)
{
    const QString path = writeSample();
    Table t;
    t.setFileName(path);
    t.open();
    EXPECT_EQ(t.recordCount(), 4);
    EXPECT_EQ(t.keyFieldCount(), 1);

    ASSERT_TRUE(t.locate(QStringLiteral("code"), QStringLiteral("v200")));
    EXPECT_EQ(t.recNo(), 2);
    t.edit();
    t.fieldByName(QStringLiteral("Width")).setAsString(QStringLiteral("99.1"));
    t.fieldByName(QStringLiteral("Product")).setAsString(QStringLiteral("파일 라벨"));
    t.post();

    t.append();
    t.fieldByName(QStringLiteral("Code")).setAsString(QStringLiteral("User"));
    t.fieldByName(QStringLiteral("Cols")).setAsString(QStringLiteral("4"));
    t.post();
    EXPECT_EQ(t.recNo(), 5);

    const TableData back = readParadox(path);
    ASSERT_EQ(back.rows.size(), 5);
    EXPECT_EQ(back.rows[1][2].toDouble(), 99.1);
    EXPECT_EQ(back.rows[1][1].toString(), QStringLiteral("파일 라벨"));
    EXPECT_EQ(back.rows[4][0].toString(), QStringLiteral("User"));
    EXPECT_EQ(back.rows[4][3].toInt(), 4);
    EXPECT_FALSE(t.locate(QStringLiteral("Code"), QStringLiteral("V999")));
    EXPECT_EQ(t.recNo(), 5);
}

TEST(ParadoxTable, FailedPostsKeepTheFileAndTheEdit)
{
    const QString path = writeSample();
    const QByteArray before = fileBytes(path);
    Table t;
    t.setFileName(path);
    t.open();

    t.append();
    t.fieldByName(QStringLiteral("Code")).setAsString(QStringLiteral("V300"));
    EXPECT_THROW(
        try { t.post(); } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::DuplicateKey);
            throw;
        },
        DbError);
    EXPECT_EQ(t.state(), DataSet::State::Insert);
    t.cancel();
    EXPECT_EQ(t.recordCount(), 4);

    EXPECT_THROW(t.fieldByName(QStringLiteral("Width")).setAsString(QStringLiteral("1")), DbError); // not editing
    t.edit();
    EXPECT_THROW(t.fieldByName(QStringLiteral("Width")).setAsString(QStringLiteral("wide")), DbError);
    t.cancel();

    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    t.edit();
    t.fieldByName(QStringLiteral("Width")).setAsString(QStringLiteral("1"));
    try {
        t.post();
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::ReadOnly);
    }
    EXPECT_EQ(fileBytes(path), before);

    // Posts may go to a writable copy instead.
    const QString copy = testenv::makeTempDir(QStringLiteral("user")) + QStringLiteral("/t.db");
    t.setWriteFileName(copy);
    t.post();
    EXPECT_EQ(t.fileName(), copy);
    EXPECT_EQ(readParadox(copy).rows[0][2].toDouble(), 1.0);
    EXPECT_EQ(fileBytes(path), before);
}

TEST(DataSetCursor, WalksAndFindsFields)
{
    Query q;
    q.open(sampleTable(), Select());
    EXPECT_TRUE(q.isOpen());
    EXPECT_EQ(q.recordCount(), 4);
    EXPECT_EQ(q.recNo(), 1);
    EXPECT_FALSE(q.eof());
    EXPECT_EQ(q.findField(QStringLiteral("nothing")), nullptr);
    ASSERT_NE(q.findField(QStringLiteral("PRODUCT")), nullptr);

    QStringList codes;
    for (q.first(); !q.eof(); q.next())
        codes << q.fieldByName(QStringLiteral("Code")).asString();
    EXPECT_EQ(codes, (QStringList{"V100", "V200", "V300", "V400"}));
    EXPECT_EQ(q.recNo(), 4);

    q.first();
    EXPECT_EQ(q.moveBy(2), 2);
    EXPECT_EQ(q.text(QStringLiteral("Code")), QStringLiteral("V300"));
    EXPECT_EQ(q.moveBy(5), 1);
    EXPECT_TRUE(q.eof());
    q.setRecNo(2);
    EXPECT_EQ(q.text(QStringLiteral("code")), QStringLiteral("V200"));
    EXPECT_EQ(q.text(QStringLiteral("Width")), QStringLiteral("0"));
    EXPECT_EQ(q.text(QStringLiteral("Made")), QStringLiteral("1999-12-31"));
    EXPECT_EQ(q.text(QStringLiteral("absent")), QString());
    q.edit(); // a query result is read-only: posting fails
    EXPECT_THROW(q.post(), DbError);
    q.cancel();

    Query empty;
    empty.open(sampleTable(), Select().whereEqual(QStringLiteral("Code"), QStringLiteral("none")));
    EXPECT_EQ(empty.recordCount(), 0);
    EXPECT_TRUE(empty.eof());
    EXPECT_EQ(empty.recNo(), 0);
    EXPECT_EQ(empty.text(QStringLiteral("Code")), QString());
}

TEST(Query, SelectsFiltersAndSorts)
{
    const TableData t = sampleTable();
    Query q;
    q.open(t, Select().column(QStringLiteral("code")).whereEqual(QStringLiteral("TOTAL"), 14));
    EXPECT_EQ(q.fieldCount(), 1);
    EXPECT_EQ(q.fieldDefs()[0].name, QStringLiteral("Code"));
    EXPECT_EQ(column(q, QStringLiteral("Code")), (QStringList{"V200", "V300"}));

    // Descending with ties in table order.
    q.open(t, Select().order(QStringLiteral("Total"), true));
    EXPECT_EQ(column(q, QStringLiteral("Code")), (QStringList{"V400", "V100", "V200", "V300"}));

    Select d;
    d.distinct = true;
    d.column(QStringLiteral("Total"));
    q.open(t, d);
    EXPECT_EQ(column(q, QStringLiteral("Total")), (QStringList{"21", "14", "40"}));
    q.open(t, d.order(QStringLiteral("Total")));
    EXPECT_EQ(column(q, QStringLiteral("Total")), (QStringList{"14", "21", "40"}));

    q.open(t, Select().whereLike(QStringLiteral("Product"), likeContains(QStringLiteral("0%"))));
    EXPECT_EQ(column(q, QStringLiteral("Code")), (QStringList{"V300"}));
    q.open(t, Select().whereLike(QStringLiteral("Code"), likeEndsWith(QStringLiteral("00"))));
    EXPECT_EQ(q.recordCount(), 4);
    q.open(t, Select().whereLike(QStringLiteral("Code"), likeStartsWith(QStringLiteral("v2"))));
    EXPECT_EQ(column(q, QStringLiteral("Code")), (QStringList{"V200"}));
    // Numbers compare as numbers.
    q.open(t, Select().whereEqual(QStringLiteral("Width"), QStringLiteral("63.50")));
    EXPECT_EQ(column(q, QStringLiteral("Code")), (QStringList{"V100"}));

    EXPECT_THROW(q.open(t, Select().column(QStringLiteral("Code; DROP TABLE t"))), DbError);
    EXPECT_THROW(q.open(t, Select().order(QStringLiteral("\"Code\""))), DbError);
    EXPECT_THROW(q.open(t, Select().whereEqual(QStringLiteral("1=1 OR Code"), 1)), DbError);
}

TEST(Query, ValuesNeverBecomeSql)
{
    const QString path = writeSample();
    const QByteArray before = fileBytes(path);
    const QStringList hostile = {
        QStringLiteral("x\" OR 1=1 --"), QStringLiteral("' OR '1'='1"), QStringLiteral("%"), QStringLiteral("_"),
        QStringLiteral("V1%"), QStringLiteral("\"); DROP TABLE t; --"), QStringLiteral("\\"),
    };
    Query q;
    q.setFileName(path);
    for (const QString &v : hostile) {
        for (const Select &s : {Select().whereEqual(QStringLiteral("Code"), v),
                                Select().whereLike(QStringLiteral("Code"), likeContains(v)),
                                Select().whereLike(QStringLiteral("Code"), likeEndsWith(v))}) {
            q.open(s);
            EXPECT_EQ(q.recordCount(), 0) << qPrintable(v);
        }
    }
    // The quote text is an ordinary value where a row holds it.
    q.open(Select().whereEqual(QStringLiteral("Product"), QStringLiteral("x\" OR 1=1 --")));
    EXPECT_EQ(column(q, QStringLiteral("Code")), (QStringList{"V400"}));
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(readParadox(path).rows.size(), 4);
}

namespace {

// A text of exactly so many CP949 bytes: Korean, with the record number in it.
QString memoText(int bytes, int record)
{
    QString t = QStringLiteral("%1:").arg(record);
    while (plat::encodeAnsiSize(t) + 2 <= bytes)
        t += QChar(char16_t(0xAC00 + (record * 7 + t.size()) % 2000));
    while (plat::encodeAnsiSize(t) < bytes)
        t += QLatin1Char('x');
    return t;
}

// Records whose MEMO values go around every size the memo file stores
// differently: in the record, sharing a block (to its edges and past 64 in
// one), and in blocks of their own.
TableData memoTable()
{
    const int sizes[] = {0, 1, 10, 11, 255, 256, 300, 2047, 2048, 2049, 4087, 4088, 5000, 70000};
    TableData t;
    t.fields = {{QStringLiteral("NAME"), FieldType::Alpha, 20}, {QStringLiteral("MEMO"), FieldType::Alpha, 300},
                {QStringLiteral("N"), FieldType::Long}};
    int r = 0;
    for (int size : sizes)
        t.rows.append({QStringLiteral("이름%1").arg(r), size ? QVariant(memoText(size, r)) : QVariant(), r}), ++r;
    for (int i = 0; i < 150; ++i, ++r) // 12..40 bytes: more than 64 a block
        t.rows.append({QStringLiteral("이름%1").arg(r), memoText(12 + i % 29, r), r});
    return t;
}

void expectRows(const QVector<Row> &got, const QVector<Row> &want)
{
    ASSERT_EQ(got.size(), want.size());
    for (int r = 0; r < want.size(); ++r)
        for (int i = 0; i < want[r].size(); ++i)
            ASSERT_EQ(got[r].value(i), want[r][i]) << "record " << r << " field " << i;
}

QStringList filesOf(const QString &dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden); }

} // namespace

// A text field wider than 255 bytes is a memo field: its values read back
// whole through every rewrite (a whole write, edits of the records,
// appends and deletes, a new field list), the memo file written anew beside
// the table each time and nothing else left; a stopped rewrite leaves both
// files byte for byte.
TEST(ParadoxMemo, ValuesStayWholeThroughEveryRewrite)
{
    const TableData table = memoTable();
    struct Case {
        const char *name;
        std::function<QVector<Row>(const QString &)> rewrite; // the rows the table holds after it
    };
    const Case cases[] = {
        {"whole write", [&](const QString &) { return table.rows; }},
        {"edits, appends and deletes",
         [&](const QString &path) {
             ParadoxRows rows(path);
             RowEdits edits(rows.count());
             QVector<Row> want = table.rows;
             want[6][1] = memoText(3000, 999);
             edits.put(6, want[6], 2);
             want[2][0] = QStringLiteral("바뀜");
             edits.put(2, want[2], 1);
             const Row added{QStringLiteral("끝"), memoText(600, 1000), 7};
             edits.put(edits.end(), added);
             want.append(added);
             edits.remove(8);
             want.removeAt(8);
             rows.writeEdits(edits);
             return want;
         }},
        {"new field list",
         [&](const QString &path) {
             const QVector<FieldDef> read = readParadox(path).fields;
             const QVector<FieldDef> fields{read[1], {QStringLiteral("NEW"), FieldType::Alpha, 5}, read[0]};
             restructureList(path, fields, {1, -1, 0});
             QVector<Row> want;
             for (const Row &r : table.rows)
                 want.append({r[1], QVariant(), r[0]});
             return want;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = testenv::makeTempDir(QStringLiteral("memo"));
        const QString path = dir + QStringLiteral("/list.db");
        writeParadox(path, table);
        EXPECT_EQ(filesOf(dir), (QStringList{QStringLiteral("list.db"), QStringLiteral("list.mb")}));
        const QVector<Row> want = c.rewrite(path);
        const TableData back = readParadox(path);
        EXPECT_EQ(back.fields[back.fields[0].name == QStringLiteral("MEMO") ? 0 : 1].size, kMemoFieldSize);
        expectRows(back.rows, want);
        EXPECT_EQ(filesOf(dir), (QStringList{QStringLiteral("list.db"), QStringLiteral("list.mb")}));

        // A stopped rewrite leaves both files as they were.
        const QByteArray db = fileBytes(path), mb = fileBytes(dir + QStringLiteral("/list.mb"));
        EXPECT_THROW(writeParadox(path, back, [](qint64, qint64) { return false; }), DbError);
        EXPECT_EQ(fileBytes(path), db);
        EXPECT_EQ(fileBytes(dir + QStringLiteral("/list.mb")), mb);
        EXPECT_EQ(filesOf(dir), (QStringList{QStringLiteral("list.db"), QStringLiteral("list.mb")}));
    }
}

// Without memo fields a table needs no memo file: one left from before goes.
// The memo file of a table is found whatever the case of its extension.
TEST(ParadoxMemo, TheMemoFileGoesWithTheLastMemoFieldAndIsFoundInAnyCase)
{
    const QString dir = testenv::makeTempDir(QStringLiteral("memo"));
    const QString path = dir + QStringLiteral("/LIST.DB");
    const TableData table = memoTable();
    writeParadox(path, table);
    EXPECT_EQ(filesOf(dir), (QStringList{QStringLiteral("LIST.DB"), QStringLiteral("LIST.MB")}));
    ASSERT_TRUE(QFile::rename(dir + QStringLiteral("/LIST.MB"), dir + QStringLiteral("/LIST.mb")));
    expectRows(readParadox(path).rows, table.rows);
    restructureList(path, {table.fields[0]}, {0});
    EXPECT_EQ(filesOf(dir), QStringList{QStringLiteral("LIST.DB")});
    EXPECT_EQ(readParadox(path).rows[3][0], table.rows[3][0]);
}

// A memo file that is missing, cut short or points elsewhere is told when a
// record is read; the short values kept in the record still read.
TEST(ParadoxMemo, AMissingOrDamagedMemoFileIsTold)
{
    const QString dir = testenv::makeTempDir(QStringLiteral("memo"));
    const QString path = dir + QStringLiteral("/d.db");
    const TableData table = memoTable();
    writeParadox(path, table);
    const QString mb = dir + QStringLiteral("/d.mb");
    const QByteArray whole = fileBytes(mb);
    struct Case {
        const char *name;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"missing", [&] { QFile::remove(mb); }},
        {"cut short", [&] { testenv::writeFile(mb, whole.left(4096 + 100)); }},
        {"blocks of another kind", [&] {
             QByteArray b = whole;
             for (qsizetype at = 4096; at < b.size(); at += 4096)
                 b[at] = 4;
             testenv::writeFile(mb, b);
         }},
        {"lengths changed", [&] {
             QByteArray b = whole;
             for (qsizetype at = 4096; at < b.size(); at += 4096) {
                 b[at + 3] = char(0x7F); // the length of a value in its own blocks
                 for (int slot = 0; slot < 64; ++slot)
                     b[at + 12 + slot * 5 + 1] = char(0xFF); // the pieces of a shared one
             }
             testenv::writeFile(mb, b);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.damage();
        ParadoxRows rows(path);
        EXPECT_EQ(rows.row(2)[1].toString(), table.rows[2][1].toString()); // 10 bytes: in the record
        try {
            (void)rows.row(6);
            FAIL() << "read";
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::BadFormat);
            EXPECT_TRUE(e.message().contains(QStringLiteral("'MEMO'"))) << e.message().toStdString();
        }
    }
}

// Edits of a keyed table with a memo field (its records encoded anew) still
// find a key taken by a record that stands; the files stay as they were.
TEST(ParadoxMemo, EditsOfAKeyedTableFindTakenKeys)
{
    const QString dir = testenv::makeTempDir(QStringLiteral("memo"));
    const QString path = dir + QStringLiteral("/k.db");
    TableData t;
    t.fields = {{QStringLiteral("CODE"), FieldType::Alpha, 10}, {QStringLiteral("MEMO"), FieldType::Alpha, 400}};
    t.keyFields = 1;
    for (int r = 0; r < 5; ++r)
        t.rows.append({QStringLiteral("C%1").arg(r), memoText(300 + r, r)});
    writeParadox(path, t);
    const QByteArray db = fileBytes(path), mb = fileBytes(dir + QStringLiteral("/k.mb"));
    {
        ParadoxRows rows(path);
        RowEdits edits(rows.count());
        edits.put(1, {QStringLiteral("c3"), memoText(900, 9)});
        EXPECT_THROW(rows.writeEdits(edits), DbError);
    }
    EXPECT_EQ(fileBytes(path), db);
    EXPECT_EQ(fileBytes(dir + QStringLiteral("/k.mb")), mb);
    {
        ParadoxRows rows(path);
        RowEdits edits(rows.count());
        edits.put(1, {QStringLiteral("C9"), memoText(900, 9)});
        rows.writeEdits(edits);
    }
    t.rows[1] = {QStringLiteral("C9"), memoText(900, 9)};
    expectRows(readParadox(path).rows, t.rows);
    EXPECT_EQ(filesOf(dir), (QStringList{QStringLiteral("k.db"), QStringLiteral("k.mb")}));
}

// A short text field stores a value up to its first zero character, encoded
// as what is kept needs (a CP949 text fits a field of its size); a memo field
// stores it whole. A value reads back as what was kept, the same through
// every further write; a stored text that decodes to nothing (the UTF-8 mark
// alone) reads as empty, as an empty one does.
TEST(ParadoxMemo, TextsCutAtAZeroReadBackTheSameEveryTime)
{
    const QString unstorable = QString::fromUtf8("\xF0\x9F\x98\x80"); // outside CP949
    const QVector<FieldDef> fields{{QStringLiteral("SHORT"), FieldType::Alpha, 4},
                                   {QStringLiteral("MEMO"), FieldType::Alpha, 1000}};
    struct Case {
        const char *name;
        QString value;
        QVariant reads;
    };
    const Case cases[] = {
        {"zero first, then a text CP949 lacks", QString(QChar(0)) + unstorable, QVariant()},
        {"zero first, then CP949 text", QString(QChar(0)) + QStringLiteral("가"), QVariant()},
        {"text, zero, then a text CP949 lacks", QStringLiteral("가나") + QChar(0) + unstorable, QStringLiteral("가나")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = testenv::makeTempDir(QStringLiteral("zero"));
        TableData t;
        t.fields = fields;
        t.rows = {{c.value, c.value}};
        writeParadox(dir + QStringLiteral("/once.db"), t);
        const TableData once = readParadox(dir + QStringLiteral("/once.db"));
        writeParadox(dir + QStringLiteral("/twice.db"), once);
        const TableData twice = readParadox(dir + QStringLiteral("/twice.db"));
        for (const TableData *read : {&once, &twice}) {
            ASSERT_EQ(read->rows.size(), 1);
            EXPECT_EQ(read->rows[0], (Row{c.reads, c.value}));
        }
    }

    // The mark alone, as a text-only table stores its bytes.
    const QString path = testenv::makeTempDir(QStringLiteral("zero")) + QStringLiteral("/mark.db");
    const QByteArray mark("\xEF\xBB\xBF");
    writeParadoxText(path, fields, 1, [&](qint64, QByteArrayView *values) { values[0] = values[1] = mark; });
    EXPECT_EQ(readParadox(path).rows, (QVector<Row>{{QVariant(), QVariant()}}));
}

namespace {

// A table whose memos hold zero bytes, as other programs write them: in
// values kept in the record, sharing a block and in blocks of their own; and
// a byte that is no character (0xFF). Made by our writer with '~' where the
// zeros go and '^' for the other, put in the files after. The stored bytes
// of each memo value are kept in memos.
TableData zeroMemoTable(const QString &path, QVector<QByteArray> &memos)
{
    TableData t;
    t.fields = {{QStringLiteral("NAME"), FieldType::Alpha, 20}, {QStringLiteral("MEMO"), FieldType::Alpha, 300},
                {QStringLiteral("N"), FieldType::Long}};
    const QString values[] = {QStringLiteral("a~b"), QStringLiteral("앞~") + memoText(40, 1), memoText(30, 2) + QStringLiteral("^"),
                              memoText(5000, 3) + QStringLiteral("~뒤"), QStringLiteral("~") + memoText(800, 4)};
    for (const QString &v : values)
        memos.append(plat::encodeAnsi(v).replace('~', '\0').replace('^', '\xFF'));
    for (int r = 0; r < 5; ++r)
        t.rows.append({QStringLiteral("이름%1").arg(r), values[r], r});
    writeParadox(path, t);
    for (const QString &file : {path, memoFileOf(path)}) {
        QByteArray b = fileBytes(file);
        EXPECT_FALSE(b.isEmpty());
        b.replace('~', '\0').replace('^', '\xFF');
        testenv::writeFile(file, b);
    }
    // As it reads: the zeros whole, the other byte as U+FFFD.
    for (Row &r : t.rows)
        r[1] = r[1].toString().replace(QLatin1Char('~'), QChar(0)).replace(QLatin1Char('^'), QChar(0xFFFD));
    return t;
}

} // namespace

// A memo holding a zero byte reads whole, and stays whole through every
// rewrite of the table: edits of other records and of other fields of its
// own, an append, a change over every record of another field, a delete,
// a field added, the live table's post and a rewrite of the whole list.
// Changes of records copy the memos they leave as they are stored.
TEST(ParadoxMemo, ZeroBytesInAMemoStayThroughEveryRewrite)
{
    struct Case {
        const char *name;
        std::function<void(const QString &, QVector<Row> &)> rewrite; // does it, and what it changes in the rows
        bool bytesKept = true;
    };
    const auto editName = [](ListDataSet &ds, int record, const QString &name) {
        ds.setRecNo(record + 1);
        ds.edit();
        ds.findField(QStringLiteral("NAME"))->setValue(name);
        ds.post();
    };
    const auto editNameOf = [&editName](int record) {
        return [&editName, record](const QString &path, QVector<Row> &want) {
            ListDataSet ds;
            ds.openList(path, {});
            editName(ds, record, QStringLiteral("바뀜"));
            want[record][0] = QStringLiteral("바뀜");
        };
    };
    const Case cases[] = {
        {"read only", [](const QString &, QVector<Row> &) {}},
        {"edit of another record", editNameOf(2)}, // record 3 holds a zero
        {"edit of another field", editNameOf(3)},
        {"append",
         [](const QString &path, QVector<Row> &want) {
             ListDataSet ds;
             ds.openList(path, {});
             ds.append();
             ds.findField(QStringLiteral("NAME"))->setValue(QStringLiteral("끝"));
             ds.post();
             want.append({QStringLiteral("끝"), QVariant(), QVariant()});
         }},
        {"change over every record",
         [&](const QString &path, QVector<Row> &want) {
             ListDataSet ds;
             ds.openList(path, {});
             ds.beginWrites();
             for (int r = 0; r < want.size(); ++r) {
                 editName(ds, r, QStringLiteral("성%1").arg(r));
                 want[r][0] = QStringLiteral("성%1").arg(r);
             }
             ds.endWrites();
         }},
        {"delete",
         [](const QString &path, QVector<Row> &want) {
             ListDataSet ds;
             ds.openList(path, {});
             ds.setRecNo(1);
             ds.remove();
             want.removeFirst();
         }},
        {"field added",
         [](const QString &path, QVector<Row> &want) {
             QVector<FieldDef> fields = readParadox(path).fields;
             fields.append({QStringLiteral("NEW"), FieldType::Alpha, 5});
             restructureList(path, fields, {0, 1, 2, -1});
             for (Row &r : want)
                 r.append(QVariant());
         },
         false},
        {"live table post",
         [](const QString &path, QVector<Row> &want) {
             Table t;
             t.setFileName(path);
             t.open();
             t.setRecNo(5);
             t.edit();
             t.findField(QStringLiteral("N"))->setValue(40);
             t.post();
             want[4][2] = 40;
         },
         false},
        {"whole list written",
         [](const QString &path, QVector<Row> &) {
             ListData d = readList(path);
             writeListRows(d, {0});
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = testenv::makeTempDir(QStringLiteral("zeromemo")) + QStringLiteral("/z.db");
        QVector<QByteArray> memos;
        const TableData t = zeroMemoTable(path, memos);
        expectRows(readParadox(path).rows, t.rows);
        QVector<Row> want = t.rows;
        c.rewrite(path, want);
        expectRows(readParadox(path).rows, want);
        if (c.bytesKept) {
            const QByteArray mb = fileBytes(memoFileOf(path));
            for (int r = 1; r < memos.size(); ++r)
                EXPECT_TRUE(mb.contains(memos[r])) << "memo " << r;
        }
    }
}

// Records that name the same memo in a block of its own (as a damaged or
// hostile table may) read it once: their values share one text, so reading
// them costs what the files hold, not the records times the memo.
TEST(ParadoxMemo, RecordsNamingOneMemoShareItsText)
{
    const QString path = testenv::makeTempDir(QStringLiteral("shared")) + QStringLiteral("/s.db");
    TableData t;
    t.fields = {{QStringLiteral("MEMO"), FieldType::Alpha, 300}};
    constexpr int kRecords = 400, kPlaces = 3;
    const QString text = memoText(5000, 0);
    for (int r = 0; r < kRecords; ++r)
        t.rows.append({text + QString::number(r)});
    writeParadox(path, t);
    // Every record takes the memo field (the whole record) of one of the first three.
    QByteArray db = fileBytes(path);
    const int recSize = uint8_t(db[0]) | (uint8_t(db[1]) << 8);
    const int headerSize = uint8_t(db[2]) | (uint8_t(db[3]) << 8);
    const int blockSize = uint8_t(db[5]) * 1024;
    const int perBlock = (blockSize - 6) / recSize;
    auto recordAt = [&](int r) { return headerSize + (r / perBlock) * blockSize + 6 + (r % perBlock) * recSize; };
    for (int r = kPlaces; r < kRecords; ++r)
        db.replace(recordAt(r), recSize, db.mid(recordAt(r % kPlaces), recSize));
    testenv::writeFile(path, db);

    const TableData back = readParadox(path);
    ASSERT_EQ(back.rows.size(), kRecords);
    for (int r = 0; r < kRecords; ++r) {
        ASSERT_EQ(back.rows[r][0].toString(), t.rows[r % kPlaces][0].toString()) << r;
        ASSERT_EQ(back.rows[r][0].toString().constData(), back.rows[r % kPlaces][0].toString().constData()) << r;
    }
    // A change of the records writes each memo once (two blocks each, beside
    // the header).
    {
        ParadoxRows rows(path);
        RowEdits edits(rows.count());
        edits.put(edits.end(), {QStringLiteral("끝")});
        rows.writeEdits(edits);
    }
    EXPECT_LE(QFileInfo(memoFileOf(path)).size(), 4096 * (1 + 2 * kPlaces));
    const TableData changed = readParadox(path);
    ASSERT_EQ(changed.rows.size(), kRecords + 1);
    for (int r = 0; r < kRecords; ++r)
        ASSERT_EQ(changed.rows[r][0].toString(), t.rows[r % kPlaces][0].toString()) << r;

    // Record by record, as a list is read: the same.
    ParadoxRows rows(path);
    QStringList firstThree;
    for (int r = 0; r < kPlaces; ++r)
        firstThree << rows.row(r)[0].toString();
    for (int r = kPlaces; r < kRecords; ++r)
        ASSERT_EQ(rows.row(r)[0].toString().constData(), firstThree[r % kPlaces].constData()) << r;
}

// Memos each named by one record: a walk through the table holds those of
// the records it keeps, never every memo it has read.
TEST(ParadoxMemo, MemosNamedOnceEachAreNotKeptPastTheirRecords)
{
    constexpr int kMemos = 10000;
    constexpr int kSize = 6000; // in blocks of its own
    const QString folder = testenv::makeTempDir(QStringLiteral("once"));
    const QString path = folder + QStringLiteral("/once.db");
    Row row(1);
    writeParadox(path, {{QStringLiteral("MEMO"), FieldType::Alpha, kMemoFieldSize}}, 0, kMemos, [&row](qint64 r) -> const Row & {
        row[0] = QString(kSize, QLatin1Char(char('a' + r % 26)));
        return row;
    });
    row[0].clear();
    const qint64 before = testenv::resetPeakKiB();
    {
        ParadoxRows rows(path);
        ASSERT_EQ(rows.count(), kMemos);
        for (qint64 r = 0; r < rows.count(); ++r)
            ASSERT_EQ(rows.row(r).value(0).toString(), QString(kSize, QLatin1Char(char('a' + r % 26)))) << r;
    }
    const qint64 grown = testenv::peakKiB() - before;
    const qint64 all = qint64(kMemos) * kSize * 2 / 1024; // every memo's text, in KiB
    EXPECT_LT(grown, all / 2) << "peak grew by " << grown << " KiB; the memos' texts take " << all << " KiB";
    EXPECT_TRUE(QDir(folder).removeRecursively());
}
