// Long lists read on demand: a Paradox or dBase list keeps a window of its
// records, conditions keep the indexes of the rows shown, edits still write
// the whole list, and the text import reads its file in pieces yet gives what
// the whole-text reader gives.
#include "platform/TextCodec.h"
#include "platform/db/ListDataSet.h"
#include "platform/db/ListFile.h"

#include "common/PeakMemory.h"
#include "common/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <shapefil.h>

#include <gtest/gtest.h>

using namespace plat::db;

namespace {

QString dir() { return testenv::makeTempDir(QStringLiteral("stream")); }

Row nameRow(int i)
{
    return {QStringLiteral("홍길동%1").arg(i), i % 97, QStringLiteral("서울시 강남구 %1동").arg(i % 37)};
}

// A Paradox list of n records: NAME, NO (number), CITY.
QString makeList(const QString &path, int n)
{
    const QVector<FieldDef> fields = {{QStringLiteral("NAME"), FieldType::Alpha, 20},
                                      {QStringLiteral("NO"), FieldType::Long, 0},
                                      {QStringLiteral("CITY"), FieldType::Alpha, 40}};
    Row row;
    writeParadox(path, fields, 0, n, [&row](qint64 i) -> const Row & { return row = nameRow(int(i)); });
    return path;
}

} // namespace

TEST(StreamedList, AParadoxListIsReadOnDemandInOrderAndAtRandom)
{
    const QString path = makeList(dir() + QStringLiteral("/names.db"), 5000);
    ParadoxRows rows(path);
    ASSERT_EQ(rows.count(), 5000);
    EXPECT_EQ(rows.fields()[1].name, QStringLiteral("NO"));
    for (qint64 i = 0; i < rows.count(); ++i)
        ASSERT_EQ(rows.row(i), nameRow(int(i))) << i;
    for (int i : {4999, 0, 2500, 1024, 0, 3000, 4998})
        EXPECT_EQ(rows.row(i), nameRow(i)) << i;
    EXPECT_EQ(readParadox(path).rows.size(), 5000);
}

TEST(StreamedList, ConditionsAndSortShowTheRowsTheWholeListShows)
{
    const QString path = makeList(dir() + QStringLiteral("/names.db"), 3000);
    const TableData whole = readParadox(path);
    for (const char *tail : {"", " WHERE NO < 10 ORDER BY CITY DESC", " ORDER BY NO", " WHERE CITY LIKE \"%3동\""}) {
        EngineQuery q;
        q.setDatabaseName(QFileInfo(path).absolutePath());
        q.sql() = {QStringLiteral("SELECT * FROM \"names.db\"") + QLatin1String(tail)};
        q.open();
        EXPECT_TRUE(q.streamed()) << tail;
        const QVector<int> expected = selectRows(whole, parseListCondition(QLatin1String(tail)));
        ASSERT_EQ(q.recordCount(), expected.size()) << tail;
        int k = 0;
        for (q.first(); !q.eof(); q.next(), ++k)
            ASSERT_EQ(q.currentRow(), whole.rows[expected[k]]) << tail << k;
        EXPECT_EQ(k, expected.size());
    }
}

TEST(StreamedList, EditsOfAStreamedListWriteTheWholeListOnce)
{
    const QString path = makeList(dir() + QStringLiteral("/names.db"), 2000);
    EngineQuery q;
    q.setDatabaseName(QFileInfo(path).absolutePath());
    q.sql() = {QStringLiteral("SELECT * FROM \"names.db\" WHERE NO = 5")};
    q.open();
    ASSERT_TRUE(q.streamed());
    const int shown = q.recordCount();
    q.setRecNo(2);
    const Row second = q.currentRow();
    q.edit();
    q.fieldByName(QStringLiteral("CITY")).setAsString(QStringLiteral("부산"));
    q.post();
    EXPECT_TRUE(q.streamed()); // the edit was written, the list still read on demand
    EXPECT_EQ(q.recordCount(), shown);
    EXPECT_EQ(q.recNo(), 2);
    EXPECT_EQ(q.text(QStringLiteral("CITY")), QStringLiteral("부산"));
    const TableData after = readParadox(path);
    ASSERT_EQ(after.rows.size(), 2000);
    int changed = 0;
    for (int i = 0; i < 2000; ++i) {
        if (after.rows[i] == nameRow(i))
            continue;
        ++changed;
        EXPECT_EQ(after.rows[i].value(0), second.value(0));
        EXPECT_EQ(after.rows[i].value(2).toString(), QStringLiteral("부산"));
    }
    EXPECT_EQ(changed, 1);

    // Deferred writes and deletes start from the whole list too.
    EngineTable t;
    t.setTableName(path);
    t.open();
    ASSERT_TRUE(t.streamed());
    t.setRecNo(1000);
    t.remove();
    EXPECT_EQ(readParadox(path).rows.size(), 1999);
    EXPECT_EQ(t.recordCount(), 1999);
    EXPECT_EQ(t.recNo(), 1000);
    EXPECT_EQ(t.text(QStringLiteral("NAME")), QStringLiteral("홍길동1000"));
}

TEST(StreamedList, ReadingALongListHoldsAWindowOfIt)
{
    // 200,000 records of about 0.2 KiB each as rows would take well over 64 MiB.
    const QString path = makeList(dir() + QStringLiteral("/long.db"), 200000);
    const qint64 before = testenv::resetPeakKiB();
    EngineQuery q;
    q.setDatabaseName(QFileInfo(path).absolutePath());
    q.sql() = {QStringLiteral("SELECT * FROM \"long.db\"")};
    q.open();
    ASSERT_EQ(q.recordCount(), 200000);
    int k = 0;
    for (q.first(); !q.eof(); q.next(), ++k) {
        if (k % 997 == 0) {
            ASSERT_EQ(q.currentRow(), nameRow(k));
        }
    }
    EXPECT_EQ(k, 200000);
    // Sorted: the indexes and SQLite's own bounded cache.
    EngineQuery sorted;
    sorted.setDatabaseName(QFileInfo(path).absolutePath());
    sorted.sql() = {QStringLiteral("SELECT * FROM \"long.db\" ORDER BY CITY, NO DESC")};
    sorted.open();
    EXPECT_EQ(sorted.recordCount(), 200000);
    const qint64 grown = testenv::peakKiB() - before;
    RecordProperty("peak_growth_KiB", int(grown));
    EXPECT_LT(grown, 16 * 1024) << "peak grew by " << grown << " KiB";
}

namespace {

// A comma text of n records with what pieces must not cut: quoted values
// with commas and line breaks, doubled marks, Korean text, short and long
// records, a mark never closed at the end.
QByteArray trickyText(int n)
{
    QByteArray out = "NAME,NOTE,CITY\r\n";
    for (int i = 0; i < n; ++i) {
        const QString name = QStringLiteral("이름%1").arg(i);
        switch (i % 7) {
        case 0: out += (name + QStringLiteral(",\"여러,\r\n줄 \"\"값\"\"\r\n%1\",서울\r\n").arg(i)).toUtf8(); break;
        case 1: out += (name + QStringLiteral(",짧은 줄\r\n")).toUtf8(); break;
        case 2: out += (name + QStringLiteral(",남는,값,이 있음\n")).toUtf8(); break;
        case 3: out += "\r\n"; break;
        default: out += (name + QStringLiteral(",%1,\"부산\"\n").arg(QString(i % 50, QLatin1Char('x')))).toUtf8();
        }
    }
    out += "끝,\"닫히지 않은, 값\n";
    return out;
}

} // namespace

TEST(StreamedList, TheImportReadsPiecesAsTheWholeTextReaderReadsTheText)
{
    const QString folder = dir();
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"utf8, several pieces", trickyText(40000)},
        {"marked utf8", "\xEF\xBB\xBF" + trickyText(300)},
        {"cp949", plat::toCp949(QString::fromUtf8(trickyText(30000)))},
        {"names only", "A,B,\r\n"},
        {"mark never closed in the names", "A,\"B\nC,D\n1,2\n"},
    };
    for (const auto &c : cases) {
        const QString path = folder + QStringLiteral("/") + QLatin1String(c.name) + QStringLiteral(".txt");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        const CommaText whole = parseCommaText(c.bytes);
        const TableData expected = commaTextTable(whole);
        QString notice;
        const TableData got = readParadox(importCommaText(path, &notice));
        EXPECT_EQ(notice, commaTextNotice(whole)) << c.name;
        ASSERT_EQ(got.fields.size(), expected.fields.size()) << c.name;
        for (int i = 0; i < got.fields.size(); ++i) {
            EXPECT_EQ(got.fields[i].name, expected.fields[i].name) << c.name;
            EXPECT_EQ(got.fields[i].size, expected.fields[i].size) << c.name;
        }
        ASSERT_EQ(got.rows.size(), expected.rows.size()) << c.name;
        for (int r = 0; r < got.rows.size(); ++r)
            ASSERT_EQ(got.rows[r], expected.rows[r]) << c.name << " record " << r;
    }
}

TEST(StreamedList, ADBaseListPassesOverDeletedRecordsAndEditsTheRightOne)
{
    // 1,000 records, every seventh deleted: the list reads 857 of them.
    const QString path = dir() + QStringLiteral("/names.dbf");
    {
        DBFHandle h = DBFCreate(QFile::encodeName(path).constData());
        ASSERT_TRUE(h);
        DBFAddField(h, "NAME", FTString, 20, 0);
        DBFAddField(h, "NO", FTInteger, 6, 0);
        for (int r = 0; r < 1000; ++r) {
            DBFWriteStringAttribute(h, r, 0, plat::toCp949(QStringLiteral("홍길동%1").arg(r)).constData());
            DBFWriteIntegerAttribute(h, r, 1, r);
            if (r % 7 == 3)
                DBFMarkRecordDeleted(h, r, 1);
        }
        DBFClose(h);
    }
    QVector<int> live;
    for (int r = 0; r < 1000; ++r)
        if (r % 7 != 3)
            live.append(r);

    EngineTable t;
    t.setTableName(path);
    t.open();
    ASSERT_TRUE(t.streamed());
    ASSERT_EQ(t.recordCount(), live.size());
    int k = 0;
    for (t.first(); !t.eof(); t.next(), ++k) {
        ASSERT_EQ(t.text(QStringLiteral("NAME")), QStringLiteral("홍길동%1").arg(live[k]));
        ASSERT_EQ(t.fieldByName(QStringLiteral("NO")).value().toInt(), live[k]);
    }
    for (int i : {800, 3, 500, 255, 256, 0})
        EXPECT_EQ(t.rowAt(i).value(1).toInt(), live[i]) << i;

    // The 600th record shown is record live[599] of the file.
    t.setRecNo(600);
    t.edit();
    t.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("부산"));
    t.post();
    EXPECT_TRUE(t.streamed());
    const ListData after = readDBase(path);
    ASSERT_EQ(after.rows.size(), live.size());
    for (int i = 0; i < live.size(); ++i)
        ASSERT_EQ(after.rows[i].value(0).toString(), i == 599 ? QStringLiteral("부산") : QStringLiteral("홍길동%1").arg(live[i])) << i;
    EXPECT_EQ(after.places[599], live[599]);

    // A condition keeps the indexes of its rows.
    EngineQuery q;
    q.setDatabaseName(QFileInfo(path).absolutePath());
    q.sql() = {QStringLiteral("SELECT * FROM \"names.dbf\" WHERE NO >= 990 ORDER BY NO DESC")};
    q.open();
    EXPECT_TRUE(q.streamed());
    QStringList names;
    for (q.first(); !q.eof(); q.next())
        names << q.text(QStringLiteral("NO"));
    EXPECT_EQ(names, QStringList({"999", "998", "996", "995", "994", "993", "992", "991"}));
}
