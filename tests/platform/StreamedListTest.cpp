// Long lists read on demand: a Paradox or dBase list keeps a window of its
// records, conditions keep the indexes of the rows shown, edits are kept
// beside the file and write it in one pass as the whole-list writers would,
// and the text import reads its file in pieces yet gives what the whole-text
// reader gives.
#include "platform/PathInMessage.h"
#include "platform/TextCodec.h"
#include "platform/db/BiffWriter.h"
#include "platform/db/JetWriter.h"
#include "platform/db/ListDataSet.h"
#include "platform/db/ListFile.h"

#include "common/ByteOrder.h"
#include "common/ListRewrite.h"
#include "common/PeakMemory.h"
#include "common/TestEnv.h"
#include "common/XlsxParts.h"
#include "../fuzz/CommaImportCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>

#include <shapefil.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <numeric>
#include <tuple>

#include <gtest/gtest.h>

using namespace plat::db;

namespace {

// Every caller gets its folder from testenv::makeTempDir with the "stream" prefix; one test takes
// two of them to keep a whole-list copy apart from the streamed file.
QString dir() { return testenv::makeTempDir(QStringLiteral("stream")); }

// Record i is fully determined by i, so tests rebuild the expected row without reading the file:
// for i = 100, NO is 3 (100 % 97) and CITY ends in "26동" (100 % 37).
Row nameRow(int i)
{
    return {QStringLiteral("홍길동%1").arg(i), i % 97, QStringLiteral("서울시 강남구 %1동").arg(i % 37)};
}

// Built once and shared. NAME is Alpha of size 20, NO is Long and CITY is Alpha of size 40;
// makeList and the text and Access writers all use these.
const QVector<FieldDef> &nameFields()
{
    static const QVector<FieldDef> fields = {{QStringLiteral("NAME"), FieldType::Alpha, 20},
                                             {QStringLiteral("NO"), FieldType::Long, 0},
                                             {QStringLiteral("CITY"), FieldType::Alpha, 40}};
    return fields;
}

// A Paradox list of n records: NAME, NO (number), CITY; NAME the key when keyed.
QString makeList(const QString &path, int n, bool keyed = false)
{
    // The callback assigns the new row into this local and returns a reference to it, so the
    // reference outlives the lambda; each call overwrites the row the previous call returned.
    Row row;
    // The key count passed is 1 when keyed, which makes NAME, the first field, the key; the row
    // count n bounds the indexes the callback is asked for.
    writeParadox(path, nameFields(), keyed ? 1 : 0, n, [&row](qint64 i) -> const Row & { return row = nameRow(int(i)); });
    return path;
}

// A dBase list of n records (NAME, NO), every seventh one deleted; returns
// the record numbers of the others.
QVector<int> makeDBase(const QString &path, int n)
{
    // Uses shapelib directly, so the file is written independently of the program's own dBase
    // writer; a failed create yields no live records.
    DBFHandle h = DBFCreate(QFile::encodeName(path).constData());
    if (!h)
        return {};
    DBFAddField(h, "NAME", FTString, 20, 0);
    DBFAddField(h, "NO", FTInteger, 6, 0);
    QVector<int> live;
    for (int r = 0; r < n; ++r) {
        // NAME is stored as CP949 bytes, so readers must decode Korean from that code page.
        DBFWriteStringAttribute(h, r, 0, plat::toCp949(QStringLiteral("홍길동%1").arg(r)).constData());
        DBFWriteIntegerAttribute(h, r, 1, r);
        // Records with r % 7 == 3 are marked deleted: for n = 1000 these are 3, 10, …, 997, which
        // is 143 records, leaving 857 live.
        if (r % 7 == 3)
            DBFMarkRecordDeleted(h, r, 1);
        else
            live.append(r);
    }
    DBFClose(h);
    return live;
}

using testenv::fileBytes;

// Where two files' bytes first differ; -1 when they are the same.
qsizetype firstDifference(const QByteArray &a, const QByteArray &b)
{
    // Compares only over the shorter length. If that prefix matches, the result is -1 only when
    // the sizes agree; otherwise it is the shorter length, e.g. "abc" against "abcd" gives 3.
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i])
            return i;
    return a.size() == b.size() ? -1 : n;
}

// A file's bytes that hold its records: all of a dBase file; the data
// blocks of a Paradox table (pxlib's header holds addresses of its memory).
QByteArray storedRecords(const QString &path)
{
    // Files not ending in .db, and files too short to hold the header size, are compared whole.
    const QByteArray bytes = fileBytes(path);
    if (!path.endsWith(QLatin1String(".db")) || bytes.size() < 4)
        return bytes;
    // The header size is the little-endian 16-bit value at bytes 2 and 3; bytes 0x00, 0x08 there
    // give 2048.
    const int headerSize = uint8_t(bytes[2]) | (uint8_t(bytes[3]) << 8);
    // The first 16 bytes and everything after the header are kept, so two tables with the same
    // records compare equal even when the rest of their headers differ.
    return bytes.left(16) + bytes.mid(headerSize);
}

// A copy of the file under the same name in another folder.
QString copyOf(const QString &path, const QString &folder)
{
    const QString to = folder + QLatin1Char('/') + QFileInfo(path).fileName();
    // The target is removed first because QFile::copy will not overwrite an existing file, and the
    // copy would otherwise keep a stale list.
    QFile::remove(to);
    QFile::copy(path, to);
    return to;
}

} // namespace

// Reads every record in order, then jumps back and forth, including a return to record 0 and a
// step across 1024, which checks that a window already moved on can be read again.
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
    // The whole reader must count the same records as the streamed one.
    EXPECT_EQ(readParadox(path).rows.size(), 5000);
}

// Each tail is run through EngineQuery and compared, row by row in order, with selectRows over the
// whole table; the empty tail must show every row in file order.
TEST(StreamedList, ConditionsAndSortShowTheRowsTheWholeListShows)
{
    const QString path = makeList(dir() + QStringLiteral("/names.db"), 3000);
    const TableData whole = readParadox(path);
    for (const char *tail : {"", " WHERE NO < 10 ORDER BY CITY DESC", " ORDER BY NO", " WHERE CITY LIKE \"%3동\""}) {
        EngineQuery q;
        q.setDatabaseName(QFileInfo(path).absolutePath());
        q.sql() = {QStringLiteral("SELECT * FROM \"names.db\"") + QLatin1String(tail)};
        q.open();
        // Even with a WHERE or an ORDER BY the query must stay streamed rather than loading the
        // table.
        EXPECT_TRUE(q.streamed()) << tail;
        const QVector<int> expected = selectRows(whole, parseListCondition(QLatin1String(tail)));
        ASSERT_EQ(q.recordCount(), expected.size()) << tail;
        int k = 0;
        for (q.first(); !q.eof(); q.next(), ++k)
            ASSERT_EQ(q.currentRow(), whole.rows[expected[k]]) << tail << k;
        EXPECT_EQ(k, expected.size());
    }
}

// A Paradox and a dBase list (deleted records among its records) shown in
// an order of their own read the records they show, whole, walked forth and
// back and at random; a record edited in a run of edits shows as edited
// wherever the walk reads ahead, and shows as the file holds it again when
// the edits are given up.
TEST(StreamedList, ListsShownInAnOrderOfTheirOwnShowTheirRecordsWhole)
{
    const QString folder = dir();
    makeList(folder + QStringLiteral("/order.db"), 3000);
    makeDBase(folder + QStringLiteral("/order.dbf"), 3000);
    // The dBase list has deleted records, which whole.rows leaves out, so positions in the shown
    // order differ from file record numbers.
    for (const char *file : {"order.db", "order.dbf"}) {
        const ListData whole = readList(folder + QLatin1Char('/') + QLatin1String(file));
        for (const char *tail : {" ORDER BY NO DESC", " WHERE NO < 900 ORDER BY NAME DESC"}) {
            SCOPED_TRACE(std::string(file) + tail);
            EngineQuery q;
            q.setDatabaseName(folder);
            q.sql() = {QStringLiteral("SELECT * FROM \"%1\"").arg(QLatin1String(file)) + QLatin1String(tail)};
            q.open();
            ASSERT_TRUE(q.streamed());
            // The expected order comes from the whole table, so the streamed set must match row
            // for row whatever index it keeps.
            const QVector<int> expected = selectRows(whole.table_(), parseListCondition(QLatin1String(tail)));
            ASSERT_EQ(q.recordCount(), expected.size());
            int k = 0;
            for (q.first(); !q.eof(); q.next(), ++k)
                ASSERT_EQ(q.currentRow(), whole.rows[expected[k]]) << k;
            // A backward walk from last() to bof() must give the same rows in reverse order.
            for (q.last(), k = int(expected.size()) - 1; !q.bof(); q.prior(), --k)
                ASSERT_EQ(q.currentRow(), whole.rows[expected[k]]) << k;
            // The jumps skip positions beyond the shown count: the dBase WHERE NO < 900 keeps
            // fewer than 3000 rows.
            for (const int at : {700, 3, 400, 0, 401, 699, 2}) {
                if (at < expected.size()) {
                    EXPECT_EQ(q.rowAt(at), whole.rows[expected[at]]) << at;
                }
            }

            // Between beginWrites and abandonWrites the edit is only held beside the file.
            // setRecNo is 1-based, so record 300 is k == 299 in the walk that follows.
            q.beginWrites();
            q.setRecNo(300);
            q.edit();
            q.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("부산"));
            q.post();
            k = 0;
            for (q.first(); !q.eof(); q.next(), ++k) {
                Row row = whole.rows[expected[k]];
                if (k == 299)
                    row[0] = QStringLiteral("부산");
                ASSERT_EQ(q.currentRow(), row) << k;
            }
            // After the run is given up, every row must read as the file holds it, including the
            // one edited.
            q.abandonWrites();
            k = 0;
            for (q.first(); !q.eof(); q.next(), ++k)
                ASSERT_EQ(q.currentRow(), whole.rows[expected[k]]) << k;
        }
    }
}

TEST(StreamedList, APostOrDeleteOfAStreamedListWritesItAtOnce)
{
    const QString path = makeList(dir() + QStringLiteral("/names.db"), 2000);
    EngineQuery q;
    q.setDatabaseName(QFileInfo(path).absolutePath());
    // NO is i % 97, so NO = 5 holds records 5, 102, 199, …, 1945: 21 of the 2000 records, and
    // shown record 2 is file record 102.
    q.sql() = {QStringLiteral("SELECT * FROM \"names.db\" WHERE NO = 5")};
    q.open();
    ASSERT_TRUE(q.streamed());
    // The edited row still matches NO = 5, so after the post the shown count and the current
    // position must stay the same.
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
    // Exactly one row of the file may differ from nameRow, and it must be the edited row with its
    // CITY changed.
    int changed = 0;
    for (int i = 0; i < 2000; ++i) {
        if (after.rows[i] == nameRow(i))
            continue;
        ++changed;
        EXPECT_EQ(after.rows[i].value(0), second.value(0));
        EXPECT_EQ(after.rows[i].value(2).toString(), QStringLiteral("부산"));
    }
    EXPECT_EQ(changed, 1);

    // A delete writes the list at once too.
    EngineTable t;
    t.setTableName(path);
    t.open();
    ASSERT_TRUE(t.streamed());
    // Record 1000 is file index 999. After the delete the list has 1999 rows and position 1000
    // shows the record that followed, whose name ends in 1000.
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
    // The peak is reset after the 200,000-record file is written, so only the walk and the sorted
    // open count toward the bound.
    const qint64 before = testenv::resetPeakKiB();
    EngineQuery q;
    q.setDatabaseName(QFileInfo(path).absolutePath());
    q.sql() = {QStringLiteral("SELECT * FROM \"long.db\"")};
    q.open();
    ASSERT_EQ(q.recordCount(), 200000);
    int k = 0;
    for (q.first(); !q.eof(); q.next(), ++k) {
        // Only every 997th row is compared, so the check itself holds no copy of the list.
        if (k % 997 == 0) {
            ASSERT_EQ(q.currentRow(), nameRow(k));
        }
    }
    EXPECT_EQ(k, 200000);
    // Sorted: the indexes and SQLite's own bounded cache.
    EngineQuery sorted;
    // A sort over all rows must also stay within the same 16 MiB as the plain walk.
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
    // The names row ends in CR LF. Record kinds rotate on i % 7, and each quoted value in the
    // first kind holds a comma, a CR LF and doubled quote marks.
    QByteArray out = "NAME,NOTE,CITY\r\n";
    for (int i = 0; i < n; ++i) {
        const QString name = QStringLiteral("이름%1").arg(i);
        switch (i % 7) {
        // Kind 0: the NOTE value spans two line breaks and holds doubled quote marks, and the
        // record ends with a CR LF after CITY.
        case 0: out += (name + QStringLiteral(",\"여러,\r\n줄 \"\"값\"\"\r\n%1\",서울\r\n").arg(i)).toUtf8(); break;
        case 1: out += (name + QStringLiteral(",짧은 줄\r\n")).toUtf8(); break;
        case 2: out += (name + QStringLiteral(",남는,값,이 있음\n")).toUtf8(); break;
        // Kind 3 is an empty line, not a record of empty values; the whole-text reader decides how
        // it counts.
        case 3: out += "\r\n"; break;
        // Other kinds use a bare LF and a NOTE of i % 50 x's, so record lengths vary from short to
        // long.
        default: out += (name + QStringLiteral(",%1,\"부산\"\n").arg(QString(i % 50, QLatin1Char('x')))).toUtf8();
        }
    }
    // The last record opens a quote mark and never closes it, so the reader must reach the end of
    // the text inside a quoted value.
    out += "끝,\"닫히지 않은, 값\n";
    return out;
}

} // namespace

// importCommaText writes a Paradox table, read back with readParadox, and it must match what
// commaTextTable makes of the whole text: the notice, field names and sizes, and every row.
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
        // The whole-text reader is the reference for every case, including the BOM-prefixed UTF-8
        // and the CP949 text.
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

// A text list opened as a list is read on demand as readList reads it whole
// (every encoding and line end, records across the pieces read), in order,
// backwards and by jumps; a condition and a sort show the rows the whole
// list shows; an edit is refused, the file unchanged.
TEST(StreamedList, ATextListIsReadOnDemandAsTheWholeReaderReadsIt)
{
    // A text whose lines end in CR alone, with a CR inside each quoted NOTE, so that CR cannot be
    // taken as a record end inside quotes.
    const QString folder = dir();
    QString crLines = QStringLiteral("NAME,NOTE,CITY\r");
    for (int i = 0; i < 20000; ++i)
        crLines += QStringLiteral("이름%1,\"메모\r%1\",%2\r").arg(i).arg(i % 2 ? QStringLiteral("서울") : QStringLiteral("부산"));
    // Every comma is replaced, including those inside quoted values, which gives a tab-separated
    // list with the same quoting.
    const QString tabbed = QString::fromUtf8(trickyText(20000)).replace(QLatin1Char(','), QLatin1Char('\t'));
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"utf8, CR LF and LF lines", trickyText(40000)},
        {"marked utf8", "\xEF\xBB\xBF" + trickyText(3000)},
        {"cp949", plat::toCp949(QString::fromUtf8(trickyText(30000)))},
        {"cp949, CR lines", plat::toCp949(crLines)},
        {"utf-16 behind its mark, tabs", testenv::utf16(tabbed, true, true)},
        {"utf-16 big endian without a mark", testenv::utf16(QString::fromUtf8(trickyText(20000)), false, false)},
        {"names only", "A,B,\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder + QStringLiteral("/list.csv");
        testenv::writeFile(path, c.bytes);
        std::string why;
        // sameTextRows compares the piecewise reading with the whole reading of the file and fills
        // why on a mismatch.
        EXPECT_TRUE(sameTextRows(path, &why)) << why;
        const ListData whole = readList(path);
        ListDataSet set;
        set.openList(path, {});
        EXPECT_TRUE(set.streamed());
        ASSERT_EQ(set.recordCount(), whole.rows.size());
        // Reads from the last record backwards in steps of 97, so each read lands in a different
        // piece of the file.
        for (int r = set.recordCount() - 1; r >= 0; r -= 97)
            ASSERT_EQ(set.rowAt(r), whole.rows[r]) << r;
        // Lists with fewer than three fields skip the condition and edit checks that follow.
        if (whole.fields.size() < 3)
            continue;
        // The set receives the unresolved condition, while the expected rows are computed from a
        // copy resolved against the whole list's fields.
        const ListCondition condition =
            parseListCondition(QStringLiteral("WHERE NAME LIKE '이름1%' OR CITY = '부산' ORDER BY CITY DESC, NOTE"));
        ListCondition resolved = condition;
        resolveFields(resolved, whole.fields);
        const QVector<int> shown = selectRows(whole.table_(), resolved);
        ListDataSet selected;
        selected.openList(path, {}, condition);
        ASSERT_EQ(selected.recordCount(), shown.size());
        for (int r = 0; r < shown.size(); ++r)
            ASSERT_EQ(selected.rowAt(r), whole.rows[shown[r]]) << r;
        // A post on a text list must throw DbError and leave the file bytes exactly as they were.
        if (set.recordCount() > 0) {
            const QByteArray before = fileBytes(path);
            set.first();
            set.edit();
            set.field(0).setAsString(QStringLiteral("바뀐 이름"));
            EXPECT_THROW(set.post(), DbError);
            EXPECT_EQ(fileBytes(path), before);
        }
    }
}

using testenv::nameText;
using testenv::writeInPlace;

// A text list another program writes anew while it is open is never read
// as a mix of the two files: the route reading it stops with an error, the
// set opens the new file and says so.
TEST(StreamedList, ATextListWrittenAnewWhileOpenIsReadAgainNeverMixed)
{
    const QString folder = dir();
    const QString path = folder + QStringLiteral("/list.csv");
    const QByteArray old = nameText(3000, QStringLiteral("홍길동"));
    const struct {
        const char *name;
        QByteArray bytes;
        bool keepTime;
    } rewrites[] = {
        {"longer", nameText(3500, QStringLiteral("이몽룡")), false},
        {"shorter", nameText(2500, QStringLiteral("이몽룡")), false},
        {"same size", nameText(3000, QStringLiteral("김철수")), false},
        {"same size and time", nameText(3000, QStringLiteral("김철수")), true},
    };
    // Four ways of reading on after the file has changed: a full walk, jumps, a sorted view and a
    // save to another file.
    enum class Route { Walk, Jump, Sort, SaveAs };
    const struct {
        const char *name;
        Route route;
    } routes[] = {{"walk", Route::Walk}, {"jump", Route::Jump}, {"sort", Route::Sort}, {"save as", Route::SaveAs}};
    const QString sortText = QStringLiteral("WHERE CITY = '서울' ORDER BY ZIP DESC");
    for (const auto &w : rewrites) {
        // Only the cases named "same…" may keep the old byte size, so those two really rewrite the
        // file without changing its length; the last also keeps the file time.
        ASSERT_EQ(w.bytes.size() == old.size(), QByteArray(w.name).startsWith("same"));
        for (const auto &r : routes) {
            SCOPED_TRACE(std::string(w.name) + ", " + r.name);
            testenv::writeFile(path, old);
            const ListData before = readList(path);
            ListDataSet set;
            // The sort route opens with a condition; the others open the list plain.
            set.openList(path, {}, r.route == Route::Sort ? parseListCondition(sortText) : ListCondition());
            // Notices from opening are cleared, so exactly one notice about the rewrite is
            // expected later.
            set.takeNotices();
            ASSERT_GT(set.recordCount(), 1000);
            // The records as the file showed them when opened, by place.
            ListCondition c = r.route == Route::Sort ? parseListCondition(sortText) : ListCondition();
            resolveFields(c, before.fields);
            const QVector<int> shownBefore = selectRows(before.table_(), c);
            // Row 0 is read before the rewrite, so the set has already read from the old file when
            // it changes.
            ASSERT_EQ(set.rowAt(0), before.rows[shownBefore[0]]);
            writeInPlace(path, w.bytes, w.keepTime);
            const ListData after = readList(path);
            const QString target = folder + QStringLiteral("/saved.csv");
            QFile::remove(target);
            // Every route must throw a DbError mentioning another program. Until then each row it
            // returns must match the old file, so no row of the new file may appear in the old
            // order.
            bool refused = false;
            try {
                switch (r.route) {
                case Route::Walk:
                case Route::Sort: {
                    const int count = set.recordCount();
                    for (int k = 1; k < count; ++k)
                        ASSERT_EQ(set.rowAt(k), before.rows[shownBefore[k]]) << k;
                    break;
                }
                case Route::Jump:
                    for (int k : {1500, 700, 2200})
                        ASSERT_EQ(set.rowAt(k), before.rows[shownBefore[k]]) << k;
                    break;
                // The save reads every row through rowAt, so it too must stop, and the target file
                // must not be created.
                case Route::SaveAs:
                    writeCommaText(target, set.fieldDefs(), set.recordCount(),
                                   [&set](qint64 i) -> const Row & { return set.rowAt(int(i)); });
                    break;
                }
            } catch (const DbError &e) {
                refused = true;
                EXPECT_TRUE(e.message().contains(QStringLiteral("다른 프로그램"))) << e.message().toStdString();
            }
            EXPECT_TRUE(refused) << "read on as if the file were the one opened";
            EXPECT_FALSE(QFile::exists(target));
            // Exactly one notice, naming the file in the form pathInMessage gives.
            const QStringList told = set.takeNotices();
            ASSERT_EQ(told.size(), 1) << told.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(told[0].contains(plat::pathInMessage(path))) << told[0].toStdString();
            // The set shows the new file, as it was opened.
            resolveFields(c, after.fields);
            // After the error the set shows the new file, with the condition resolved against the
            // new fields; every seventh row is checked.
            const QVector<int> shownAfter = selectRows(after.table_(), c);
            ASSERT_EQ(set.recordCount(), shownAfter.size());
            for (int k = 0; k < set.recordCount(); k += 7)
                ASSERT_EQ(set.rowAt(k), after.rows[shownAfter[k]]) << k;
        }
    }
}

// A long text list opened and walked, then sorted, holds a window of its
// records: as rows it would take far more than the bound.
TEST(StreamedList, ReadingALongTextListHoldsAWindowOfIt)
{
    const QString path = dir() + QStringLiteral("/long.csv");
    Row row;
    writeCommaText(path, nameFields(), 200000, [&row](qint64 i) -> const Row & { return row = nameRow(int(i)); });
    // malloc_trim returns the writer's freed memory to the system before the baseline is taken.
    malloc_trim(0);
    const qint64 before = testenv::resetPeakKiB();
    ListDataSet set;
    set.openList(path, {});
    ASSERT_EQ(set.recordCount(), 200000);
    int k = 0;
    for (set.first(); !set.eof(); set.next(), ++k) {
        if (k % 997 == 0) {
            // NAME and NO are compared separately; NO goes through toString, so a text "3" and the
            // number 3 compare equal.
            ASSERT_EQ(set.currentRow()[0], nameRow(k)[0]);
            ASSERT_EQ(set.currentRow()[1].toString(), nameRow(k)[1].toString());
        }
    }
    EXPECT_EQ(k, 200000);
    ListDataSet sorted;
    sorted.openList(path, {}, parseListCondition(QStringLiteral("ORDER BY CITY, NO DESC")));
    EXPECT_EQ(sorted.recordCount(), 200000);
    // A sample of sorted rows must each hold the three fields.
    for (int r = 0; r < 200000; r += 1999)
        ASSERT_EQ(sorted.rowAt(r).size(), 3);
    const qint64 grown = testenv::peakKiB() - before;
    RecordProperty("peak_growth_KiB", int(grown));
    EXPECT_LT(grown, 16 * 1024) << "peak grew by " << grown << " KiB";
}

TEST(StreamedList, ADBaseListPassesOverDeletedRecordsAndEditsTheRightOne)
{
    // 1,000 records, every seventh deleted: the list reads 857 of them.
    const QString path = dir() + QStringLiteral("/names.dbf");
    // The live records are the 857 left when the 143 records with r % 7 == 3 are deleted.
    const QVector<int> live = makeDBase(path, 1000);
    ASSERT_EQ(live.size(), 857);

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
    // Positions 255 and 256 are read one after the other, across a probable window boundary, in an
    // order that jumps back.
    for (int i : {800, 3, 500, 255, 256, 0})
        EXPECT_EQ(t.rowAt(i).value(1).toInt(), live[i]) << i;

    // The 600th record shown is record live[599] of the file.
    t.setRecNo(600);
    t.edit();
    t.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("부산"));
    t.post();
    EXPECT_TRUE(t.streamed());
    // readDBase skips the deleted records too, so after.rows lines up with live and only index 599
    // has the new NAME.
    const ListData after = readDBase(path);
    ASSERT_EQ(after.rows.size(), live.size());
    for (int i = 0; i < live.size(); ++i)
        ASSERT_EQ(after.rows[i].value(0).toString(), i == 599 ? QStringLiteral("부산") : QStringLiteral("홍길동%1").arg(live[i])) << i;
    // places holds each row's file record number, so the edited row must still be record live[599]
    // of the file.
    EXPECT_EQ(after.places[599], live[599]);

    // A condition keeps the indexes of its rows.
    EngineQuery q;
    q.setDatabaseName(QFileInfo(path).absolutePath());
    // The rows with NO >= 990 are 990 to 999 less the deleted 990 and 997 (both % 7 == 3); in
    // descending order that leaves the eight numbers listed below.
    q.sql() = {QStringLiteral("SELECT * FROM \"names.dbf\" WHERE NO >= 990 ORDER BY NO DESC")};
    q.open();
    EXPECT_TRUE(q.streamed());
    QStringList names;
    for (q.first(); !q.eof(); q.next())
        names << q.text(QStringLiteral("NO"));
    EXPECT_EQ(names, QStringList({"999", "998", "996", "995", "994", "993", "992", "991"}));
}

// ---- Access tables and xlsx sheets

namespace {

// A workbook of n records below the names NAME, NO, WHEN, NOTE, OK: Korean
// names, numbers, dates (some with a time), a sparse column, true/false, and
// rows left empty now and then. Inline strings instead of shared ones when
// asked.
QString makeXlsx(const QString &path, int n, bool inlineStrings = false)
{
    lxw_workbook_options options = {};
    // In libxlsxwriter's constant_memory mode strings are written inline in the sheet rather than
    // into the shared string table.
    options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
    lxw_workbook *wb = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    lxw_worksheet *ws = workbook_add_worksheet(wb, "명단");
    lxw_format *date = workbook_add_format(wb);
    format_set_num_format(date, "yyyy-mm-dd hh:mm"); // some hold a time
    int col = 0;
    for (const char *name : {"NAME", "NO", "WHEN", "NOTE", "OK"})
        worksheet_write_string(ws, 0, lxw_col_t(col++), name, nullptr);
    for (int i = 0; i < n; ++i) {
        const lxw_row_t r = lxw_row_t(i + 1);
        // Rows with i % 101 == 50 (i = 50, 151, …) are not written, so the sheet has gaps that
        // read as all-empty records.
        if (i % 101 == 50)
            continue; // an empty row
        worksheet_write_string(ws, r, 0, QStringLiteral("홍길동%1").arg(i).toUtf8().constData(), nullptr);
        // NO gains 0.5 when i % 3 == 0: i = 3 gives 3.5, which the checks below rely on.
        worksheet_write_number(ws, r, 1, i % 97 + (i % 3 == 0 ? 0.5 : 0), nullptr);
        // i = 5 gives 2005-06-06 at 13:00, since the hour is 13 only when i % 5 == 0.
        lxw_datetime when = {2000 + i % 20, 1 + i % 12, 1 + i % 28, i % 5 == 0 ? 13 : 0, 0, 0};
        worksheet_write_datetime(ws, r, 2, &when, date);
        // NOTE is written on every fourth row only, and holds &, < and >, which must be escaped in
        // the sheet's XML.
        if (i % 4 == 0)
            worksheet_write_string(ws, r, 3, QStringLiteral("서울시 %1동 & <옆>").arg(i % 37).toUtf8().constData(), nullptr);
        worksheet_write_boolean(ws, r, 4, i % 2, nullptr);
    }
    EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);
    return path;
}

// The workbook with its first sheet part replaced by what edit makes of it.
void editSheetPart(const QString &path, const std::function<QByteArray(QByteArray)> &edit)
{
    // Reads sheet1.xml whole from the archive and puts back what edit returns in its place.
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), 0, &err);
    ASSERT_TRUE(z);
    const char *name = "xl/worksheets/sheet1.xml";
    zip_stat_t st;
    ASSERT_EQ(zip_stat(z, name, 0, &st), 0);
    QByteArray xml(qsizetype(st.size), '\0');
    zip_file_t *f = zip_fopen(z, name, 0);
    zip_fread(f, xml.data(), st.size);
    zip_fclose(f);
    const QByteArray changed = edit(xml);
    // The edit must change the part, so a pattern that no longer matches fails here instead of
    // silently testing the unedited sheet.
    ASSERT_NE(changed, xml);
    // The bytes go into a malloc'd buffer because zip_source_buffer is given freep = 1, so libzip
    // frees it with free() when done.
    void *copy = std::malloc(size_t(changed.size()));
    std::memcpy(copy, changed.constData(), size_t(changed.size()));
    zip_source_t *src = zip_source_buffer(z, copy, zip_uint64_t(changed.size()), 1);
    ASSERT_EQ(zip_file_replace(z, zip_uint64_t(zip_name_locate(z, name, 0)), src, 0), 0);
    // zip_close writes the replaced part into the archive; the sheet stays unchanged until then.
    ASSERT_EQ(zip_close(z), 0);
}

// An Access table 명단 of n records: NAME (Korean), NO, PRICE, BORN, OK, MEMO
// (mostly empty), every fifth value of NO empty.
QString makeMdb(const QString &path, int n)
{
    namespace jet = plat::db::jet;
    // createTable declares the column types the rows must fit; appendRows then adds all n rows in
    // one call.
    jet::createDatabase(path);
    jet::createTable(path, QStringLiteral("명단"),
                     {{QStringLiteral("NAME"), jet::ColumnType::Text, 20}, {QStringLiteral("NO"), jet::ColumnType::Long, 0},
                      {QStringLiteral("PRICE"), jet::ColumnType::Double, 0}, {QStringLiteral("BORN"), jet::ColumnType::DateTime, 0},
                      {QStringLiteral("OK"), jet::ColumnType::YesNo, 0}, {QStringLiteral("MEMO"), jet::ColumnType::Memo, 0}});
    QVector<QVector<QVariant>> rows;
    // NO is empty when i % 5 == 0, MEMO is set only when i % 9 == 0, OK is true for even i and
    // BORN carries a time of i % 24 hours and 30 minutes.
    for (int i = 0; i < n; ++i)
        rows.append({QStringLiteral("홍길동%1").arg(i), i % 5 == 0 ? QVariant() : QVariant(i % 97), i * 0.25,
                     QDateTime(QDate(1990 + i % 30, 1 + i % 12, 1 + i % 28), QTime(i % 24, 30)), i % 2 == 0,
                     i % 9 == 0 ? QVariant(QStringLiteral("메모 %1").arg(i)) : QVariant()});
    jet::appendRows(path, QStringLiteral("명단"), rows);
    return path;
}

// The source gives the rows the whole list has, in order, backwards and at random.
void expectSameRows(RowSource &source, const ListData &whole, const char *what)
{
    // Walks forward, then backward, then at scattered places, because a windowed source may hold
    // only part of the list at a time.
    ASSERT_EQ(source.count(), whole.rows.size()) << what;
    for (qint64 i = 0; i < source.count(); ++i)
        ASSERT_EQ(source.row(i), whole.rows[i]) << what << " record " << i;
    for (qint64 i = source.count() - 1; i >= 0; --i)
        ASSERT_EQ(source.row(i), whole.rows[i]) << what << " record " << i << " backwards";
    const qint64 n = source.count();
    // Indexes outside 0..n-1 are skipped, so small lists still work: for n = 1 only index 0 is
    // read, and n - 2 = -1 is passed over.
    for (qint64 i : {n - 1, qint64(0), n / 2, qint64(1023), qint64(1024), qint64(257), qint64(0), n - 2})
        if (i >= 0 && i < n) {
            EXPECT_EQ(source.row(i), whole.rows[i]) << what << " record " << i << " at random";
        }
}

// Compares the head a streamed source reports (kind, table, field names, types, sizes and columns)
// with that of the whole reader, without rows.
void expectSameHead(const ListData &head, const ListData &whole, const char *what)
{
    EXPECT_EQ(head.kind, whole.kind) << what;
    EXPECT_EQ(head.table, whole.table) << what;
    ASSERT_EQ(head.fields.size(), whole.fields.size()) << what;
    for (int i = 0; i < head.fields.size(); ++i) {
        EXPECT_EQ(head.fields[i].name, whole.fields[i].name) << what;
        EXPECT_EQ(head.fields[i].type, whole.fields[i].type) << what;
        EXPECT_EQ(head.fields[i].size, whole.fields[i].size) << what;
    }
    EXPECT_EQ(head.columns, whole.columns) << what;
}

} // namespace

namespace {

// One edit of a list, on the record recNo of the set as it stands then.
struct Step {
    enum Kind { Edit, Append, Delete } kind;
    // 1-based, as setRecNo takes it; unused for appends.
    int recNo = 0;
    Row values;            // Edit: the values set (an invalid one keeps its field)
    // When set, apply expects post to throw DuplicateKey, and writeAsWholeList leaves the step
    // out.
    bool refused = false;  // a key another record has
};

Step edit(int recNo, Row values, bool refused = false) { return {Step::Edit, recNo, std::move(values), refused}; }
Step append(Row values, bool refused = false) { return {Step::Append, 0, std::move(values), refused}; }
// A delete carries no values.
Step del(int recNo) { return {Step::Delete, recNo, {}, false}; }

// 데이터 변환 of NAME over the first n records: "길동" -> "길순".
QVector<Step> replaceSteps(int n)
{
    QVector<Step> steps;
    // Record i + 1 gets the NAME made from i, so every record's name changes and the list stays in
    // file order.
    for (int i = 0; i < n; ++i)
        steps.append(edit(i + 1, {QStringLiteral("홍길순%1").arg(i)}));
    return steps;
}

// Performs one Step on the set: delete, edit or append, setting only the valid values so that an
// invalid QVariant keeps its field.
void apply(ListDataSet &set, const Step &s)
{
    if (s.kind == Step::Delete) {
        set.setRecNo(s.recNo);
        set.remove();
        return;
    }
    if (s.kind == Step::Edit) {
        set.setRecNo(s.recNo);
        set.edit();
    } else {
        set.append();
    }
    for (int i = 0; i < s.values.size(); ++i)
        if (s.values[i].isValid())
            set.field(i).setValue(s.values[i]);
    // Normal steps post and return; only refused steps go on to the try block.
    if (!s.refused) {
        set.post();
        return;
    }
    try {
        set.post();
        ADD_FAILURE() << "a duplicate key was taken";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::DuplicateKey);
    }
    // After a refused post, cancel leaves the edit or append state, so the next step starts from a
    // browsing set.
    set.cancel();
}

// The same edits written by the whole-list writers: every row of a Paradox
// table, the changed rows and deletes of a dBase file.
void writeAsWholeList(const QString &path, const QVector<Step> &steps)
{
    // Replays the steps on the whole list read into memory. changed stays index-aligned with
    // d.rows and marks the rows the writer must write.
    ListData d = readList(path);
    QVector<bool> changed(d.rows.size(), false);
    // File record numbers of deleted rows, used only for the dBase delete pass below.
    QVector<qint64> deleted;
    for (const Step &s : steps) {
        // Refused steps changed nothing in the set, so the reference leaves them out too.
        if (s.refused)
            continue;
        if (s.kind == Step::Delete) {
            const int i = s.recNo - 1;
            // places is consulted only when it reaches index i; otherwise the row alone is
            // removed.
            if (i < d.places.size()) {
                deleted.append(d.places[i]);
                d.places.removeAt(i);
            }
            // Rows and changed flags are removed together to keep them aligned for later steps.
            d.rows.removeAt(i);
            changed.removeAt(i);
            continue;
        }
        // An append adds an empty row of the field count and then falls through to the
        // value-setting code, aimed at the last index.
        if (s.kind == Step::Append) {
            d.rows.append(Row(d.fields.size()));
            changed.append(true);
        }
        const int i = s.kind == Step::Edit ? s.recNo - 1 : int(d.rows.size()) - 1;
        for (int f = 0; f < s.values.size(); ++f)
            if (s.values[f].isValid())
                d.rows[i][f] = s.values[f];
        changed[i] = true;
    }
    QVector<int> which;
    for (int i = 0; i < changed.size(); ++i)
        if (changed[i])
            which.append(i);
    // writeListRows gets the whole edited list plus the indexes of the rows changed or added.
    writeListRows(d, which);
    // dBase deletes are written separately: a copy whose places are the deleted record numbers and
    // whose rows are placeholders, with every index 0..k-1 passed to deleteListRows.
    if (d.kind == ListKind::DBase && !deleted.isEmpty()) {
        ListData gone = d;
        gone.places = deleted;
        gone.rows = QVector<Row>(deleted.size());
        QVector<int> all(deleted.size());
        std::iota(all.begin(), all.end(), 0);
        deleteListRows(gone, all);
    }
}

} // namespace

// Each case builds a workbook, optionally edits its sheet part, then compares XlsxRows with
// readXlsx on the head, every row and every place.
TEST(StreamedList, AnXlsxSheetIsReadOnDemandAsTheWholeReaderReadsIt)
{
    const QString folder = dir();
    const struct {
        const char *name;
        int records;
        bool inlineStrings;
        std::function<QByteArray(QByteArray)> edit; // of the sheet part
        bool whole;                                 // beyond the quick reader
    } cases[] = {
        {"shared strings", 3000, false, {}, false},
        {"inline strings", 700, true, {}, false},
        {"names only", 0, false, {}, false},
        {"rows without numbers, blanks between tags",
         40,
         false,
         [](QByteArray x) { return x.replace(QByteArray("<row r=\"2\""), QByteArray("\n <row")).replace("<c r=", "\n<c r="); },
         false},
        {"a comment among the rows", 300, false, [](QByteArray x) { return x.replace("</row>", "</row><!-- x -->"); }, true},
        {"empty sheet data",
         5,
         false,
         [](QByteArray x) {
             // Finds the start of <sheetData> and the end of </sheetData> (12 characters), and
             // replaces the span with an empty element, so the sheet keeps no rows, not even the
             // names.
             const qsizetype a = x.indexOf("<sheetData>"), b = x.indexOf("</sheetData>") + 12;
             return x.replace(a, b - a, "<sheetData/>");
         },
         false},
    };
    for (const auto &c : cases) {
        const QString path = makeXlsx(folder + QStringLiteral("/%1.xlsx").arg(QLatin1String(c.name)), c.records, c.inlineStrings);
        if (c.edit)
            editSheetPart(path, c.edit);
        const ListData whole = readXlsx(path, QStringLiteral("명단$"));
        XlsxRows rows(path, QStringLiteral("명단$"));
        // whole() tells whether the sheet needed the full reading; only the case with an XML
        // comment between rows expects true.
        EXPECT_EQ(rows.whole(), c.whole) << c.name;
        expectSameHead(rows.list(), whole, c.name);
        expectSameRows(rows, whole, c.name);
        // Each row's place must also agree, so gaps from the empty rows are reported as the whole
        // reader reports them.
        for (int i = 0; i < whole.places.size(); ++i)
            ASSERT_EQ(rows.place(i), whole.places[i]) << c.name;
    }
    // What the rows hold, as the whole reader reads it.
    const ListData whole = readXlsx(folder + QStringLiteral("/shared strings.xlsx"), QStringLiteral("명단$"));
    // Half-numbers make NO a Number, times make WHEN a Timestamp, and true/false cells make OK
    // Logical.
    EXPECT_EQ(whole.fields[1].type, FieldType::Number);
    EXPECT_EQ(whole.fields[2].type, FieldType::Timestamp); // some with a time
    EXPECT_EQ(whole.fields[4].type, FieldType::Logical);
    EXPECT_EQ(whole.rows[3][0].toString(), QStringLiteral("홍길동3"));
    // Row 3 is i = 3: NO is 3 % 97 plus 0.5.
    EXPECT_EQ(whole.rows[3][1].toDouble(), 3.5);
    // Row 5 is i = 5: 2005-06-06 at 13:00, as traced in makeXlsx.
    EXPECT_EQ(whole.rows[5][2].toDateTime(), QDateTime(QDate(2005, 6, 6), QTime(13, 0)));
    // Row 1 has no NOTE, since 1 % 4 != 0.
    EXPECT_FALSE(whole.rows[1][3].isValid());
    // Row 50 was never written, so it reads as five empty values.
    EXPECT_EQ(whole.rows[50], Row(5));
}

TEST(StreamedList, AnAccessTableIsReadOnDemandAsMdbtoolsReadsIt)
{
    const QString folder = dir();
    // The sizes cover an empty table, a single record and a table spanning many pages.
    for (const int n : {0, 1, 2500}) {
        const QString path = makeMdb(folder + QStringLiteral("/list%1.mdb").arg(n), n);
        const ListData whole = readAccess(path, QStringLiteral("명단"));
        ASSERT_EQ(whole.rows.size(), n);
        AccessRows rows(path, QStringLiteral("명단"));
        const QByteArray what = QByteArray::number(n) + " records";
        expectSameHead(rows.list(), whole, what.constData());
        expectSameRows(rows, whole, what.constData());
    }
    // An unknown table name must throw DbError instead of giving an empty source.
    EXPECT_THROW(AccessRows(folder + QStringLiteral("/list1.mdb"), QStringLiteral("없음")), DbError);
}

// Queries through AdoConnection and AdoQuery must stay streamed for both workbooks and Access
// tables, with the same rows and order as selectRows over the whole list.
TEST(StreamedList, ConditionsOnAccessAndXlsxListsShowWhatTheWholeListShows)
{
    const QString folder = dir();
    const QString xlsx = makeXlsx(folder + QStringLiteral("/list.xlsx"), 2000);
    const QString mdb = makeMdb(folder + QStringLiteral("/list.mdb"), 2000);
    const struct {
        QString path, table;
        const char *tail;
    } cases[] = {
        {xlsx, QStringLiteral("명단$"), ""},
        {xlsx, QStringLiteral("명단$"), " WHERE NO < 10 ORDER BY NOTE DESC"},
        {xlsx, QStringLiteral("명단$"), " WHERE NAME LIKE \"%7\" ORDER BY WHEN"},
        {mdb, QStringLiteral("명단"), ""},
        {mdb, QStringLiteral("명단"), " WHERE NO >= 90 ORDER BY BORN DESC, NAME"},
        {mdb, QStringLiteral("명단"), " WHERE MEMO LIKE \"메모%\""},
    };
    for (const auto &c : cases) {
        const ListData whole = readList(c.path, c.table);
        AdoConnection con;
        // A provider-style connection string is used here, while the edit test passes the bare
        // path; both must reach the same file.
        con.connectionString = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1").arg(c.path);
        AdoQuery q;
        q.connection = &con;
        q.sql() = {QStringLiteral("SELECT * FROM [%1]").arg(c.table) + QLatin1String(c.tail)};
        q.open();
        EXPECT_TRUE(q.streamed()) << c.tail;
        const QVector<int> expected = selectRows(whole.table_(), parseListCondition(QLatin1String(c.tail)));
        ASSERT_EQ(q.recordCount(), expected.size()) << c.tail;
        int k = 0;
        for (q.first(); !q.eof(); q.next(), ++k)
            ASSERT_EQ(q.currentRow(), whole.rows[expected[k]]) << c.tail << k;
        EXPECT_EQ(k, expected.size());
    }
}

TEST(StreamedList, EditsOfStreamedAccessAndXlsxListsWriteTheirFiles)
{
    const QString folder = dir();
    const struct {
        QString path, table, field;
    } cases[] = {
        {makeXlsx(folder + QStringLiteral("/list.xlsx"), 1500), QStringLiteral("명단$"), QStringLiteral("NOTE")},
        {makeMdb(folder + QStringLiteral("/list.mdb"), 1500), QStringLiteral("명단"), QStringLiteral("NAME")},
    };
    for (const auto &c : cases) {
        const ListData before = readList(c.path, c.table);
        // The edited field is looked up by name, since NOTE and NAME sit at different indexes in
        // the two lists.
        const int field = findFieldIndex(before.fields, c.field);
        AdoConnection con;
        con.connectionString = c.path;
        AdoQuery q;
        q.connection = &con;
        q.sql() = {QStringLiteral("SELECT * FROM [%1] WHERE NO = 5").arg(c.table)};
        q.open();
        ASSERT_TRUE(q.streamed()) << c.path.toStdString();
        const int shown = q.recordCount();
        ASSERT_GT(shown, 2);
        // Record 2 of the condition is edited and posted at once, outside any run of writes; the
        // set must stay streamed and keep its count.
        q.setRecNo(2);
        q.edit();
        q.fieldByName(c.field).setAsString(QStringLiteral("부산 해운대"));
        q.post();
        EXPECT_TRUE(q.streamed()); // the edits are kept beside the file
        EXPECT_EQ(q.recordCount(), shown);
        EXPECT_EQ(q.text(c.field), QStringLiteral("부산 해운대"));
        // Deferred writes of the records of a condition, then one new record.
        q.beginWrites();
        // A delete waits until the edits are written: these writers take
        // the changed rows and the deleted ones apart.
        q.first();
        // While writes are deferred a delete must throw and leave the count unchanged.
        EXPECT_THROW(q.remove(), DbError);
        EXPECT_EQ(q.recordCount(), shown);
        // Each shown record gets "!" appended to its text, so record 2 ends as "부산 해운대!".
        for (q.first(); !q.eof(); q.next()) {
            q.edit();
            q.fieldByName(c.field).setAsString(q.text(c.field) + QStringLiteral("!"));
            q.post();
        }
        // endWrites writes the whole run; the append that follows is posted at once.
        q.endWrites();
        q.append();
        q.fieldByName(c.field).setAsString(QStringLiteral("새 레코드"));
        q.post();

        // The expected file is rebuilt from the list before the edits: the rows the condition
        // shows have "!" appended to their text, and row k == 1 carries the earlier immediate
        // edit.
        const QVector<int> selected = selectRows(before.table_(), parseListCondition(QStringLiteral("WHERE NO = 5")));
        const ListData after = readList(c.path, c.table);
        ASSERT_EQ(after.rows.size(), before.rows.size() + 1) << c.path.toStdString();
        for (int i = 0; i < before.rows.size(); ++i) {
            Row expected = before.rows[i];
            // k is the row's position among the rows the condition showed, or -1 for rows it did
            // not show.
            const int k = int(selected.indexOf(i));
            if (k == 1)
                expected[field] = QStringLiteral("부산 해운대!");
            else if (k >= 0)
                expected[field] = valueToText(expected[field], before.fields[field].type) + QStringLiteral("!");
            ASSERT_EQ(after.rows[i], expected) << c.path.toStdString() << " record " << i;
        }
        // The appended record is the last row of the file.
        EXPECT_EQ(after.rows.last().value(field).toString(), QStringLiteral("새 레코드"));
    }
}

TEST(StreamedList, ReadingALongSheetHoldsLittleOfIt)
{
    // 200,000 records of five cells read whole take about 160 MiB; on
    // demand, the shared strings and the index of the rows stay.
    const int n = 200000;
    const QString path = makeXlsx(dir() + QStringLiteral("/long.xlsx"), n);
    malloc_trim(0); // what the writer freed is not counted as held
    const qint64 before = testenv::resetPeakKiB();
    AdoConnection con;
    con.connectionString = path;
    AdoQuery q;
    q.connection = &con;
    q.sql() = {QStringLiteral("SELECT * FROM [명단$]")};
    q.open();
    ASSERT_TRUE(q.streamed());
    ASSERT_EQ(q.recordCount(), n);
    int k = 0;
    for (q.first(); !q.eof(); q.next(), ++k)
        if (k % 997 == 0 && k % 101 != 50) {
            ASSERT_EQ(q.text(QStringLiteral("NAME")), QStringLiteral("홍길동%1").arg(k));
        }
    EXPECT_EQ(k, n);
    const qint64 grown = testenv::peakKiB() - before;
    RecordProperty("peak_growth_KiB", int(grown));
    // The bound is larger than for Paradox because the shared strings and the row index stay held.
    EXPECT_LT(grown, 24 * 1024) << "peak grew by " << grown << " KiB";
}

TEST(StreamedList, EditsKeptBesideTheFileWriteWhatTheWholeListWritersWrite)
{
    const QString folder = dir(), wholeFolder = dir();
    // With NAME as the key, refusals come both from records in the file and from edits not yet
    // written. del(8) removes record index 7, whose key a later append reuses, while appends with
    // names 10 and 2 collide with a file record and with record 5's edit.
    const QVector<Step> keySteps = {
        edit(2, {QStringLiteral("홍길동5")}, true),   // an unchanged record's key
        edit(3, {QStringLiteral("새 이름")}),
        edit(4, {QStringLiteral("새 이름")}, true),   // an edited record's key
        edit(5, {QStringLiteral("홍길동2")}),         // freed by the edit of record 3
        append({QStringLiteral("홍길동10"), 1}, true),
        append({QStringLiteral("홍길동2"), 2}, true),
        del(8),                                      // 홍길동7
        append({QStringLiteral("홍길동7"), 3, QStringLiteral("부산")}),
        edit(3, {QStringLiteral("홍길동3")}, true),   // an unchanged record's key, from an edited one
        edit(4, {QVariant(), 44}),                   // its own key kept
        edit(9, {QStringLiteral("새 이름 둘")}),
    };
    const struct {
        const char *name;
        bool dbase;
        bool keyed;
        bool deferred;
        QVector<Step> steps;
    } cases[] = {
        {"replace over a Paradox list", false, false, true, replaceSteps(3000)},
        {"Paradox appends and deletes", false, false, true,
         {edit(5, {QStringLiteral("부산 해운대"), 5000}), append({QStringLiteral("추가 하나"), 1, QStringLiteral("대구")}),
          del(7), edit(3000, {QVariant(), QVariant(), QStringLiteral("마지막 줄에")}), del(1), append({QStringLiteral("추가 둘")}),
          edit(2999, {QStringLiteral("고친 추가")}), del(3000), edit(100, {QVariant(), QVariant(), QVariant()}), del(99)}},
        {"Paradox posts one at a time", false, false, false,
         {edit(5, {QStringLiteral("부산 해운대")}), del(2), append({QStringLiteral("추가")}), edit(2999, {QStringLiteral("고친 추가")})}},
        {"keyed Paradox", false, true, true, keySteps},
        {"keyed Paradox, one at a time", false, true, false, keySteps},
        {"dBase with deleted records", true, false, true,
         {edit(1, {QStringLiteral("부산 해운대"), 77}), edit(600, {QStringLiteral("한글 이름")}), append({QStringLiteral("추가"), 9}),
          del(3), edit(10, {QStringLiteral("지울 것")}), del(10), append({QStringLiteral("추가 둘")}), del(500)}},
        {"replace over a dBase list", true, false, true, replaceSteps(857)},
        {"dBase one at a time", true, false, false, {edit(2, {QStringLiteral("한글")}), del(4), append({QStringLiteral("끝")})}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The list is recreated for each case, so earlier cases leave no changes behind.
        const QString path = folder + QStringLiteral("/list") + QLatin1String(c.dbase ? ".dbf" : ".db");
        QFile::remove(path);
        if (c.dbase)
            makeDBase(path, 1000);
        else
            makeList(path, 3000, c.keyed);
        // The whole-list writers are applied to a copy in another folder; expected is read from
        // that copy.
        const QString whole = copyOf(path, wholeFolder);
        writeAsWholeList(whole, c.steps);
        const ListData expected = readList(whole);

        EngineTable t;
        t.setTableName(path);
        t.open();
        ASSERT_TRUE(t.streamed());
        // Only the deferred cases open a run of writes; the others post each step at once.
        if (c.deferred)
            t.beginWrites();
        for (const Step &s : c.steps)
            apply(t, s);
        // The set shows the edits before they are written.
        ASSERT_EQ(t.recordCount(), expected.rows.size());
        // Before endWrites the set must already show every row as the whole-list result has it.
        for (int i = 0; i < expected.rows.size(); ++i)
            ASSERT_EQ(t.rowAt(i), expected.rows[i]) << i;
        // Called in every case, so the one-at-a-time runs must also end with the file matching.
        t.endWrites();
        EXPECT_TRUE(t.streamed());
        // The stored records must be byte for byte what the whole-list writers produced, ignoring
        // only the Paradox header area.
        EXPECT_EQ(firstDifference(storedRecords(path), storedRecords(whole)), -1);
        ASSERT_EQ(t.recordCount(), expected.rows.size());
        int k = 0;
        for (t.first(); !t.eof(); t.next(), ++k)
            ASSERT_EQ(t.currentRow(), expected.rows[k]) << k;
    }
}

// A run of replaces over every record, plus an append and a delete, is either stopped through
// endWrites' progress or abandoned; either way the file and the shown rows must be as before.
TEST(StreamedList, AStoppedOrAbandonedRunOfEditsLeavesTheFileAsItWas)
{
    const QString folder = dir();
    for (bool dbase : {false, true}) {
        for (bool stop : {true, false}) {
            SCOPED_TRACE(std::string(dbase ? "dBase" : "Paradox") + (stop ? ", stopped" : ", abandoned"));
            const QString path = folder + QStringLiteral("/list") + QLatin1String(dbase ? ".dbf" : ".db");
            QFile::remove(path);
            if (dbase)
                makeDBase(path, 1000);
            else
                makeList(path, 3000);
            const QByteArray before = fileBytes(path);
            const ListData was = readList(path);
            EngineTable t;
            t.setTableName(path);
            t.open();
            t.beginWrites();
            for (const Step &s : replaceSteps(t.recordCount()))
                apply(t, s);
            apply(t, append({QStringLiteral("추가")}));
            apply(t, del(3));
            // The position set before ending the run must still be 10 afterwards.
            t.setRecNo(10);
            int asked = 0;
            if (stop) {
                try {
                    // The first progress call makes asked 1 and returns 1 < 1, which is false, so
                    // the write stops after one question.
                    t.endWrites([&asked](qint64, qint64) { return ++asked < 1; });
                    ADD_FAILURE() << "not stopped";
                } catch (const DbError &e) {
                    EXPECT_EQ(e.kind(), DbError::Kind::Stopped);
                }
                EXPECT_EQ(asked, 1);
            } else {
                t.abandonWrites();
            }
            // No byte of the file may change, so a stopped write must not have touched the
            // original.
            EXPECT_EQ(firstDifference(fileBytes(path), before), -1);
            EXPECT_FALSE(t.writesDeferred());
            EXPECT_EQ(t.recNo(), 10);
            ASSERT_EQ(t.recordCount(), was.rows.size());
            for (int i = 0; i < was.rows.size(); ++i)
                ASSERT_EQ(t.rowAt(i), was.rows[i]) << i;
            // No hidden file with ".list" in its name may stay in the folder after the stop or the
            // abandon.
            EXPECT_EQ(QDir(folder).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".list")), QStringList());
        }
    }
}

TEST(StreamedList, AReplaceOverALongListHoldsLittleOfIt)
{
    // 500,000 records held as rows would take well over 200 MiB, and their
    // edits kept packed in memory over 40 MiB.
    const int n = 500000;
    const QString path = makeList(dir() + QStringLiteral("/long.db"), n);
    malloc_trim(0);
    const qint64 before = testenv::resetPeakKiB();
    {
        // The set lives in its own scope, so its memory is released before the peak growth is
        // read.
        EngineTable t;
        t.setTableName(path);
        t.open();
        t.beginWrites();
        for (t.first(); !t.eof(); t.next()) {
            t.edit();
            Field &name = t.fieldByName(QStringLiteral("NAME"));
            name.setAsString(name.asString().replace(QStringLiteral("길동"), QStringLiteral("길순")));
            t.post();
        }
        t.endWrites();
        // setRecNo is 1-based, so record 123457 is index 123456.
        t.setRecNo(123457);
        EXPECT_EQ(t.text(QStringLiteral("NAME")), QStringLiteral("홍길순123456"));
    }
    // Bounded at 32 MiB, against the well over 200 MiB the rows would take.
    const qint64 grown = testenv::peakKiB() - before;
    RecordProperty("peak_growth_KiB", int(grown));
    EXPECT_LT(grown, 32 * 1024) << "peak grew by " << grown << " KiB";
    ParadoxRows rows(path);
    ASSERT_EQ(rows.count(), n);
    for (int i : {0, 1, 99999, n - 1})
        EXPECT_EQ(rows.row(i), Row({QStringLiteral("홍길순%1").arg(i), i % 97, QStringLiteral("서울시 강남구 %1동").arg(i % 37)}));
}

// As for Paradox: a replace over every record writes the list from its
// records read one at a time with the edits applied, holding little of it
// (500,000 Access records held as rows take well over 200 MiB). One test a
// kind, so that neither waits for the other.
class LongListReplace : public ::testing::TestWithParam<const char *> {};

TEST_P(LongListReplace, HoldsLittleOfIt)
{
    namespace jet = plat::db::jet;
    const QString folder = dir();
    const struct {
        const char *kind;
        QString path, table;
        int records;
        std::function<void(const QString &, int)> make;
        int boundMiB;
    } cases[] = {
        {"Access", folder + QStringLiteral("/long.mdb"), QStringLiteral("명단"), 500000,
         [](const QString &p, int n) {
             // Rows are produced by a callback into one reused vector, so the 500,000 records are
             // never held together.
             jet::createDatabase(p);
             QVector<QVariant> row;
             jet::createTable(p, QStringLiteral("명단"),
                              {{QStringLiteral("NAME"), jet::ColumnType::Text, 20}, {QStringLiteral("NO"), jet::ColumnType::Long, 0},
                               {QStringLiteral("CITY"), jet::ColumnType::Text, 40}},
                              n, [&row](qint64 i) -> const QVector<QVariant> & { return row = nameRow(int(i)); });
         },
         32},
        // Fewer records: a whole-sheet write takes minutes over more.
        {"xlsx", folder + QStringLiteral("/long.xlsx"), QStringLiteral("명단$"), 50000,
         [](const QString &p, int n) { makeXlsx(p, n); }, 16},
    };
    for (const auto &c : cases) {
        // Each instance runs only the case named by its parameter.
        if (QLatin1String(c.kind) != QLatin1String(GetParam()))
            continue;
        SCOPED_TRACE(c.kind);
        c.make(c.path, c.records);
        const QString name = QStringLiteral("NAME");
        malloc_trim(0);
        const qint64 before = testenv::resetPeakKiB();
        {
            ListDataSet t;
            t.openList(c.path, c.table);
            ASSERT_TRUE(t.streamed());
            ASSERT_EQ(t.recordCount(), c.records);
            t.beginWrites();
            for (t.first(); !t.eof(); t.next()) {
                Field &f = t.fieldByName(name);
                // Workbook rows skipped when written have no NAME and are left unedited.
                if (!f.asString().contains(QStringLiteral("길동")))
                    continue; // an empty row of the sheet
                t.edit();
                f.setAsString(f.asString().replace(QStringLiteral("길동"), QStringLiteral("길순")));
                t.post();
            }
            int asked = 0;
            // The progress always continues; it only counts calls, and more than one is expected.
            t.endWrites([&asked](qint64, qint64) { return ++asked > 0; });
            EXPECT_GT(asked, 1); // told its progress
            // Position records - 1 is index records - 2, so its NAME must end in that number with
            // the replaced text.
            t.setRecNo(c.records - 1);
            EXPECT_EQ(t.text(name), QStringLiteral("홍길순%1").arg(c.records - 2));
        }
        const qint64 grown = testenv::peakKiB() - before;
        RecordProperty(std::string("peak_growth_KiB_") + c.kind, int(grown));
        EXPECT_LT(grown, c.boundMiB * 1024) << "peak grew by " << grown << " KiB";
        // What the file holds, read anew: the names replaced, the other fields as they were.
        ListDataSet after;
        after.openList(c.path, c.table);
        ASSERT_EQ(after.recordCount(), c.records);
        // Sampled indexes are read through setRecNo(i + 1), since positions are 1-based.
        for (int i : {0, 1, c.records / 2 + 1, c.records - 2, c.records - 1}) {
            after.setRecNo(i + 1);
            // For the workbook, the other fields are rebuilt from the rules in makeXlsx; for
            // Access the whole row is compared with nameRow after the replace.
            if (QLatin1String(c.kind) == QLatin1String("xlsx")) {
                if (i % 101 == 50) {
                    EXPECT_EQ(after.text(name), QString()) << i;
                    continue;
                }
                EXPECT_EQ(after.text(name), QStringLiteral("홍길순%1").arg(i)) << i;
                EXPECT_EQ(after.currentRow().value(1).toDouble(), i % 97 + (i % 3 == 0 ? 0.5 : 0)) << i;
                EXPECT_EQ(after.currentRow().value(4).toBool(), i % 2 == 1) << i;
                EXPECT_EQ(after.currentRow().value(3).isValid(), i % 4 == 0) << i;
            } else {
                EXPECT_EQ(after.currentRow(),
                          Row({QStringLiteral("홍길순%1").arg(i), i % 97, QStringLiteral("서울시 강남구 %1동").arg(i % 37)}))
                    << i;
            }
        }
    }
}

// The parameter string becomes each test's name suffix.
INSTANTIATE_TEST_SUITE_P(StreamedList, LongListReplace, ::testing::Values("Access", "xlsx"),
                         [](const ::testing::TestParamInfo<const char *> &i) { return std::string(i.param); });

namespace {

// A text of 200 characters for record i.
QString longAddress(int i) { return (QStringLiteral("서울특별시 종로구 세종대로 %1번길 ").arg(i % 997)).repeated(10).left(200); }

// A sheet "명단" of n records (NAME, NO, ADDR of 200 characters, OK,
// SINCE a date) below its names, and a sheet "기타", as our writer writes
// them; every ninth NO and OK left empty.
QVector<plat::db::biff::Sheet> xlsSheets(int n)
{
    // The names are the first entry of rows, so record i sits at rows[i + 1] in any Sheet vector
    // built from this.
    plat::db::biff::Sheet list{QStringLiteral("명단"),
                               {{QStringLiteral("NAME"), QStringLiteral("NO"), QStringLiteral("ADDR"), QStringLiteral("OK"),
                                 QStringLiteral("SINCE")}}};
    // NO and OK are empty when i % 9 == 4, and SINCE repeats after 5000 days.
    for (int i = 0; i < n; ++i)
        list.rows.append({QStringLiteral("홍길동%1").arg(i), i % 9 == 4 ? QVariant() : QVariant(double(i % 97)), longAddress(i),
                          i % 9 == 4 ? QVariant() : QVariant(i % 2 == 1), QDate(2000, 1, 1).addDays(i % 5000)});
    // A second sheet that no edit touches; a save of the list alone drops it.
    plat::db::biff::Sheet other{QStringLiteral("기타"), {{QStringLiteral("메모")}, {QStringLiteral("그대로")}, {42.5}}};
    return {list, other};
}

// An .xls list of xlsSheets(n) at path.
QString makeXls(const QString &path, int n)
{
    plat::db::biff::writeWorkbook(path, xlsSheets(n));
    return path;
}

// Every sheet of a workbook as the whole reader reads it.
QVector<ListData> xlsLists(const QString &path)
{
    // Reads every sheet listTables gives, so a change to any sheet shows in the comparison.
    QVector<ListData> out;
    for (const QString &sheet : listTables(path))
        out.append(readList(path, sheet));
    return out;
}

// The sheets' fields and values alike, cell by cell.
void expectSameCells(const QVector<ListData> &got, const QVector<ListData> &want)
{
    ASSERT_EQ(got.size(), want.size());
    for (int k = 0; k < got.size(); ++k) {
        SCOPED_TRACE(want[k].table.toStdString());
        EXPECT_EQ(got[k].table, want[k].table);
        ASSERT_EQ(got[k].fields.size(), want[k].fields.size());
        for (int f = 0; f < got[k].fields.size(); ++f) {
            EXPECT_EQ(got[k].fields[f].name, want[k].fields[f].name);
            EXPECT_EQ(got[k].fields[f].type, want[k].fields[f].type) << f;
        }
        ASSERT_EQ(got[k].rows.size(), want[k].rows.size());
        // Cells are taken with value(c), so a shorter row in got reads as invalid values instead
        // of going out of range.
        for (int r = 0; r < got[k].rows.size(); ++r)
            for (int c = 0; c < want[k].rows[r].size(); ++c)
                ASSERT_EQ(got[k].rows[r].value(c), want[k].rows[r][c]) << "row " << r << ", column " << c;
    }
}

} // namespace

// Each of the three kinds is stopped at the first and at the third progress call; the file must be
// untouched and no copy may be left beside it.
TEST(StreamedList, AStoppedAccessXlsOrXlsxReplaceLeavesTheFileAsItWas)
{
    const QString folder = dir();
    const struct {
        const char *kind;
        QString path, table, field;
    } cases[] = {
        {"Access", makeMdb(folder + QStringLiteral("/stop.mdb"), 5000), QStringLiteral("명단"), QStringLiteral("NAME")},
        {"xlsx", makeXlsx(folder + QStringLiteral("/stop.xlsx"), 5000), QStringLiteral("명단$"), QStringLiteral("NAME")},
        {"xls", makeXls(folder + QStringLiteral("/stop.xls"), 5000), QStringLiteral("명단$"), QStringLiteral("NAME")},
    };
    for (const auto &c : cases) {
        for (int stopAt : {1, 3}) {
            SCOPED_TRACE(std::string(c.kind) + ", stopped at progress " + std::to_string(stopAt));
            const QByteArray before = fileBytes(c.path);
            ListDataSet t;
            t.openList(c.path, c.table);
            const qint64 count = t.recordCount();
            t.beginWrites();
            for (t.first(); !t.eof(); t.next()) {
                Field &f = t.fieldByName(c.field);
                if (!f.asString().contains(QStringLiteral("길동")))
                    continue;
                t.edit();
                f.setAsString(f.asString().replace(QStringLiteral("길동"), QStringLiteral("길순")));
                t.post();
            }
            int asked = 0;
            try {
                // The progress returns ++asked < stopAt: for stopAt 3 it answers true, true, false
                // and stops at the third call.
                t.endWrites([&](qint64, qint64) { return ++asked < stopAt; });
                ADD_FAILURE() << "not stopped";
            } catch (const DbError &e) {
                EXPECT_EQ(e.kind(), DbError::Kind::Stopped);
            }
            EXPECT_EQ(asked, stopAt);
            EXPECT_EQ(firstDifference(fileBytes(c.path), before), -1);
            // The folder holds exactly the three list files, hidden ones included.
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), qsizetype(std::size(cases))); // no copy left beside it
            ListDataSet after;
            after.openList(c.path, c.table);
            ASSERT_EQ(after.recordCount(), count);
            after.setRecNo(1);
            // Reopened, the first record still has its original name.
            EXPECT_EQ(after.text(c.field), QStringLiteral("홍길동0"));
        }
    }
}

namespace {

// NAME and NO of two records, "first" on sheet row 2 and "second" on row
// `last`, with blanks given between the cells of the first and after it.
QString blankBook(const QString &path, const QByteArray &inRow, const QByteArray &afterRow, int last)
{
    testenv::BookParts b;
    b.sheetData = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>NAME</t></is></c><c r=\"B1\" t=\"inlineStr\"><is><t>NO</t></is></c></row>"
                  "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>first</t></is></c>"
                  "IN-ROW<c r=\"B2\"><v>1</v></c></row>AFTER-ROW<row r=\"" + QByteArray::number(last)
                  + "\"><c t=\"inlineStr\"><is><t>second</t></is></c><c><v>2</v></c></row>";
    testenv::makeBook(path, b);
    // The blanks packed quickly, and a part that does not pack: a part may
    // unpack to 200 times the file.
    const QByteArray sheet = testenv::zipPart(path, "xl/worksheets/sheet1.xml").replace("IN-ROW", inRow).replace("AFTER-ROW", afterRow);
    // 256 KiB of bytes from a linear congruential sequence, taking the top byte of each value,
    // which do not compress.
    QByteArray noise(256 << 10, Qt::Uninitialized);
    quint32 x = 1;
    for (char &ch : noise)
        ch = char((x = x * 1664525u + 1013904223u) >> 24);
    // The noise part is stored uncompressed, so the file stays larger than its packed sheet alone.
    testenv::replaceParts(path, {{"xl/worksheets/sheet1.xml", &sheet}, {"xl/media/noise.bin", &noise, ZIP_CM_STORE}}, 1);
    return path;
}

} // namespace

// A sheet whose part unpacks to far more blanks (space, rows of empty
// cells) than values: opening it, reading and editing its first record hold
// what the list holds, not the blanks (32 MiB here; they were held whole
// to open it, and twice over to edit it).
TEST(StreamedList, BlanksOfASheetAreNotHeldToOpenAndEditIt)
{
    // 32 MiB of blanks in each case.
    const qsizetype blank = qsizetype(32) << 20;
    // Rows 3 .. 206 of 16,384 empty cells with a style (160 KiB) each.
    QByteArray emptyRows;
    // 16,384 styled empty cells of 10 bytes each: 163,840 bytes per row.
    const QByteArray cells = QByteArray("<c s=\"1\"/>").repeated(16384);
    // 33,554,432 / 163,840 = 204.8, so 204 rows, numbered 3 to 206, and the second record goes on
    // row 207.
    const int emptyRowCount = int(blank / cells.size());
    for (int r = 3; r < 3 + emptyRowCount; ++r)
        emptyRows += "<row r=\"" + QByteArray::number(r) + "\">" + cells + "</row>";
    const struct {
        const char *what;
        QByteArray inRow, afterRow;
        int last;
    } cases[] = {
        {"space between the cells of a row", QByteArray(blank, ' '), {}, 3},
        {"space between rows", {}, QByteArray(blank, '\n'), 4},
        {"rows of empty cells", {}, emptyRows, 3 + emptyRowCount},
    };
    // The case array keeps its own copy of the empty rows.
    emptyRows.clear();
    const QString folder = dir();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = blankBook(folder + QStringLiteral("/blanks.xlsx"), c.inRow, c.afterRow, c.last);
        // The file stays under 1 MiB even though its sheet part unpacks to 32 MiB.
        EXPECT_LT(QFileInfo(path).size(), 1 << 20);
        malloc_trim(0);
        const qint64 before = testenv::resetPeakKiB();
        {
            ListDataSet set;
            set.openList(path, QStringLiteral("Sheet1$"));
            ASSERT_TRUE(set.streamed());
            // Row 1 holds the names, so a last row of 207 gives 206 records.
            ASSERT_EQ(set.recordCount(), c.last - 1);
            set.first();
            EXPECT_EQ(set.text(QStringLiteral("NAME")), QStringLiteral("first"));
            set.edit();
            set.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("고침"));
            set.post();
        }
        const qint64 grown = testenv::peakKiB() - before;
        RecordProperty(std::string("peak_growth_KiB ") + c.what, int(grown));
        // The bound is half the size of the blanks, so holding them whole to open or to edit would
        // fail here.
        EXPECT_LT(grown, 16 * 1024) << "peak grew by " << grown << " KiB";
        const ListData after = readXlsx(path, QStringLiteral("Sheet1$"));
        ASSERT_EQ(after.rows.size(), c.last - 1);
        // The first record has the edit; the last keeps its number as a double.
        EXPECT_EQ(after.rows.first(), Row({QStringLiteral("고침"), 1.0}));
        EXPECT_EQ(after.rows.last(), Row({QStringLiteral("second"), 2.0}));
    }
}

// Opening a workbook tells how far reading its shared strings and its sheet
// has come, and a stop asked there ends it.
TEST(StreamedList, OpeningAWorkbookTellsItsProgressAndStops)
{
    // 40,000 records make the shared strings large enough to be reported in several pieces.
    const QString path = makeXlsx(dir() + QStringLiteral("/told.xlsx"), 40000);
    const QString sheet = QStringLiteral("명단$");
    QVector<QPair<qint64, qint64>> told;
    {
        XlsxRows rows(path, sheet, [&told](qint64 done, qint64 total) {
            told.append({done, total});
            return true;
        });
        EXPECT_EQ(rows.count(), 40000);
    }
    ASSERT_GE(told.size(), 3); // the shared strings in pieces, then the sheet
    // The total never changes, and each done value is at most the total and never below the one
    // before.
    for (int i = 0; i < told.size(); ++i) {
        EXPECT_EQ(told[i].second, told[0].second);
        EXPECT_LE(told[i].first, told[i].second);
        if (i > 0) {
            EXPECT_GE(told[i].first, told[i - 1].first);
        }
    }
    // Stopped while reading the shared strings: on opening a data set too.
    int asked = 0;
    ListDataSet set;
    // The progress answers true once and false the second time, so opening stops partway through.
    set.setOpenProgress([&asked](qint64, qint64) { return ++asked < 2; });
    try {
        set.openList(path, sheet);
        ADD_FAILURE() << "not stopped";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Stopped);
    }
    EXPECT_EQ(asked, 2);
    // A stopped open leaves the set closed.
    EXPECT_FALSE(set.isOpen());
    // With the progress cleared, the same set opens the workbook fully.
    set.setOpenProgress({});
    set.openList(path, sheet);
    EXPECT_EQ(set.recordCount(), 40000);
}

namespace {

// A workbook of three records as our writer makes it, its sheet part padded
// after the first record with `blanks` line ends and packed tightly: a part
// far larger than its file, as a sheet of a long list is.
QString paddedBook(const QString &path, qsizetype blanks)
{
    namespace biff = plat::db::biff;
    biff::Sheet list{QStringLiteral("명단"), {{QStringLiteral("NAME"), QStringLiteral("NO")}}};
    for (int i = 0; i < 3; ++i)
        list.rows.append({QStringLiteral("홍길동%1").arg(i), i});
    biff::writeXlsxWorkbook(path, {list});
    const char *name = "xl/worksheets/sheet1.xml";
    QByteArray sheet = testenv::zipPart(path, name);
    // The insertion point is just past the "</row>" of row 2, the first record. If either pattern
    // were missing, indexOf would give -1 and at would be 5, which the check below catches.
    const qsizetype at = sheet.indexOf("</row>", sheet.indexOf("<row r=\"2\"")) + 6;
    EXPECT_GT(at, 6);
    sheet.insert(at, QByteArray(blanks, '\n'));
    testenv::replaceParts(path, {{name, &sheet}}, 9);
    return path;
}

} // namespace

// A sheet part far larger than its file (past what a part may unpack to
// when it is held whole) is read a cell at a time by every route that reads
// a list: opening with progress and a stop, the grid's edits and appends, a
// query; a route that holds a sheet whole refuses it saying so.
TEST(StreamedList, ASheetPartOfAnySizeIsReadAsItIsUnpacked)
{
    // 40 MiB of line ends, far past what the packed file holds.
    const qsizetype blanks = qsizetype(40) << 20;
    const QString path = paddedBook(dir() + QStringLiteral("/padded.xlsx"), blanks);
    const QString sheet = QStringLiteral("명단$");
    // The blanks must exceed 200 times the file size plus 16 MiB, so a route holding the part
    // whole would pass its limit.
    ASSERT_GT(blanks, QFileInfo(path).size() * 200 + (16 << 20));
    const Row first{QStringLiteral("홍길동0"), 0.0}, last{QStringLiteral("홍길동2"), 2.0};
    // Held whole: refused as too large, not as damaged.
    try {
        // readList holds sheets whole, so it must refuse with NotSupported and call the sheet too
        // large, not damaged.
        readList(path, sheet);
        ADD_FAILURE() << "read whole";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::NotSupported);
        EXPECT_TRUE(e.message().contains(QStringLiteral("너무 큰"))) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral("손상"))) << e.message().toStdString();
    }
    {
        SCOPED_TRACE("opened with progress");
        qint64 done = 0, total = 0;
        ListDataSet set;
        set.setOpenProgress([&](qint64 d, qint64 t) {
            done = d;
            total = t;
            return true;
        });
        set.openList(path, sheet);
        ASSERT_TRUE(set.streamed());
        ASSERT_EQ(set.recordCount(), 3);
        // The total counts the unpacked part, blanks included, and reading must have passed at
        // least half of them.
        EXPECT_GT(total, blanks);
        EXPECT_GT(done, blanks / 2);
        set.first();
        EXPECT_EQ(set.currentRow(), first);
        set.last();
        EXPECT_EQ(set.currentRow(), last);
    }
    {
        SCOPED_TRACE("stopped in the sheet");
        qint64 stoppedAt = -1;
        ListDataSet set;
        set.setOpenProgress([&](qint64 d, qint64) {
            // Stops once done reaches a quarter of the blanks, still inside the padded sheet.
            if (d < blanks / 4)
                return true;
            stoppedAt = d;
            return false;
        });
        try {
            set.openList(path, sheet);
            ADD_FAILURE() << "not stopped";
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Stopped);
        }
        EXPECT_LT(stoppedAt, blanks);
        EXPECT_FALSE(set.isOpen());
    }
    {
        SCOPED_TRACE("edited and appended in the grid");
        ListDataSet set;
        set.openList(path, sheet);
        // Record 2 is the second record; the edit and the append are each posted at once.
        set.setRecNo(2);
        set.edit();
        set.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("고침"));
        set.post();
        set.append();
        set.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("새 사람"));
        set.post();
    }
    {
        SCOPED_TRACE("queried");
        AdoConnection con;
        con.connectionString = path;
        AdoQuery q;
        q.connection = &con;
        q.sql() = {QStringLiteral("SELECT * FROM [명단$]")};
        q.open();
        // The query must see both changes: four records, record 2 edited, and a last one whose NO
        // is empty.
        ASSERT_EQ(q.recordCount(), 4);
        q.setRecNo(2);
        EXPECT_EQ(q.currentRow(), Row({QStringLiteral("고침"), 1.0}));
        q.last();
        EXPECT_EQ(q.currentRow(), Row({QStringLiteral("새 사람"), QVariant()}));
    }
}

// Edits, appends, a replace over every record and a save as a new workbook
// of a streamed .xls list give, cell by cell, the workbook our writer makes
// of the sheets changed alike.
TEST(StreamedList, XlsListChangesReadBackCellByCell)
{
    namespace biff = plat::db::biff;
    // 300 records plus the names row make the list sheet.
    const int n = 300;
    const struct {
        const char *name;
        std::function<void(ListDataSet &)> change;
        std::function<void(QVector<biff::Sheet> &)> expect;
        bool saveAs;
    } cases[] = {
        {"edit",
         [](ListDataSet &s) {
             // setRecNo(151) is record index 150, which is rows[151] of the sheet because rows[0]
             // holds the names.
             s.setRecNo(151);
             s.edit();
             s.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("정약용"));
             s.fieldByName(QStringLiteral("NO")).setAsString(QStringLiteral("5"));
             // Clearing OK must store an empty cell, shown as an invalid value in the expected
             // sheet.
             s.fieldByName(QStringLiteral("OK")).clear();
             s.post();
         },
         [](QVector<biff::Sheet> &b) {
             b[0].rows[151][0] = QStringLiteral("정약용");
             b[0].rows[151][1] = 5.0;
             b[0].rows[151][3] = QVariant();
         },
         false},
        {"append",
         [](ListDataSet &s) {
             s.append();
             s.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("유관순"));
             s.fieldByName(QStringLiteral("ADDR")).setAsString(longAddress(7));
             s.fieldByName(QStringLiteral("SINCE")).setValue(QDate(1902, 12, 16));
             s.post();
         },
         [](QVector<biff::Sheet> &b) {
             // NO and OK were not set in the append, so they read back empty.
             b[0].rows.append({QStringLiteral("유관순"), QVariant(), longAddress(7), QVariant(), QDate(1902, 12, 16)});
         },
         false},
        {"replace all",
         [](ListDataSet &s) {
             s.beginWrites();
             for (s.first(); !s.eof(); s.next()) {
                 s.edit();
                 Field &f = s.fieldByName(QStringLiteral("NAME"));
                 f.setAsString(f.asString().replace(QStringLiteral("길동"), QStringLiteral("길순")));
                 s.post();
             }
             s.endWrites();
         },
         [](QVector<biff::Sheet> &b) {
             // Starts from 1 to leave the names row unchanged.
             for (int r = 1; r < b[0].rows.size(); ++r)
                 b[0].rows[r][0] = b[0].rows[r][0].toString().replace(QStringLiteral("길동"), QStringLiteral("길순"));
         },
         false},
        {"save as", [](ListDataSet &) {}, [](QVector<biff::Sheet> &b) { b.removeLast(); }, true},
    };
    const QString folder = dir();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder + QStringLiteral("/list.xls"), saved = folder + QStringLiteral("/saved.xls"),
                      expected = folder + QStringLiteral("/expected.xls");
        QVector<biff::Sheet> sheets = xlsSheets(n);
        biff::writeWorkbook(path, sheets);
        {
            ListDataSet set;
            set.openList(path, QStringLiteral("명단$"));
            EXPECT_TRUE(set.streamed());
            ASSERT_EQ(set.recordCount(), n);
            c.change(set);
            if (c.saveAs) {
                // As "엑셀로 저장" writes the list: its names, then its records.
                QVector<QVariant> row;
                // One more row than the records: row 0 gives the field names and row r gives
                // record r - 1, both through the same reused vector.
                biff::writeWorkbook(saved, {{QStringLiteral("명단"), set.recordCount() + 1, [&](qint64 r) -> const QVector<QVariant> & {
                                                 if (r == 0) {
                                                     row.clear();
                                                     for (const FieldDef &f : set.fieldDefs())
                                                         row.append(f.name);
                                                     return row;
                                                 }
                                                 return row = set.rowAt(int(r - 1));
                                             }}});
            }
        }
        // The expected workbook applies the same change to the sheets in memory; for a save it
        // drops the second sheet, which the saved file never had.
        c.expect(sheets);
        biff::writeWorkbook(expected, sheets);
        // A save is judged by the saved file; every other case by the list file it changed.
        expectSameCells(xlsLists(c.saveAs ? saved : path), xlsLists(expected));
    }
}

// Reading, replacing across and saving a long .xls list holds a window of
// it: 20,000 records with 200-character texts held whole took over 60 MiB
// to read and more to replace and save.
TEST(StreamedList, ALongXlsListIsReadReplacedAndSavedHoldingLittleOfIt)
{
    namespace biff = plat::db::biff;
    const int n = 20000;
    const QString folder = dir();
    const QString path = folder + QStringLiteral("/long.xls"), saved = folder + QStringLiteral("/saved.xls");
    makeXls(path, n);
    // Each phase (reading, replacing, saving) is measured on its own, with a fresh baseline,
    // against 16 MiB.
    constexpr qint64 kBoundKiB = 16 * 1024;
    malloc_trim(0);
    qint64 before = testenv::resetPeakKiB();
    {
        ListDataSet set;
        set.openList(path, QStringLiteral("명단$"));
        EXPECT_TRUE(set.streamed());
        ASSERT_EQ(set.recordCount(), n);
        for (set.first(); !set.eof(); set.next())
            ASSERT_EQ(set.currentRow().value(2).toString(), longAddress(set.recNo() - 1));
    }
    const qint64 read = testenv::peakKiB() - before;
    malloc_trim(0);
    before = testenv::resetPeakKiB();
    {
        ListDataSet set;
        set.openList(path, QStringLiteral("명단$"));
        set.beginWrites();
        for (set.first(); !set.eof(); set.next()) {
            set.edit();
            Field &f = set.fieldByName(QStringLiteral("NAME"));
            f.setAsString(f.asString().replace(QStringLiteral("길동"), QStringLiteral("길순")));
            set.post();
        }
        set.endWrites();
    }
    const qint64 replaced = testenv::peakKiB() - before;
    malloc_trim(0);
    before = testenv::resetPeakKiB();
    {
        ListDataSet set;
        set.openList(path, QStringLiteral("명단$"));
        // The rows are written without a names row, so readList takes the first record as the
        // names, which is why the save reads back n - 1 records.
        biff::writeWorkbook(saved, {{QStringLiteral("명단"), set.recordCount(),
                                     [&set](qint64 r) -> const QVector<QVariant> & { return set.rowAt(int(r)); }}});
    }
    const qint64 savedGrowth = testenv::peakKiB() - before;
    RecordProperty("read_peak_growth_KiB", int(read));
    RecordProperty("replace_peak_growth_KiB", int(replaced));
    RecordProperty("save_peak_growth_KiB", int(savedGrowth));
    EXPECT_LT(read, kBoundKiB) << "reading grew the peak by " << read << " KiB";
    EXPECT_LT(replaced, kBoundKiB) << "replacing grew the peak by " << replaced << " KiB";
    EXPECT_LT(savedGrowth, kBoundKiB) << "saving grew the peak by " << savedGrowth << " KiB";
    ListDataSet after;
    after.openList(path, QStringLiteral("명단$"));
    ASSERT_EQ(after.recordCount(), n);
    for (int i : {0, 4, n / 2, n - 1}) {
        after.setRecNo(i + 1);
        EXPECT_EQ(after.currentRow().value(0).toString(), QStringLiteral("홍길순%1").arg(i));
        EXPECT_EQ(after.currentRow().value(2).toString(), longAddress(i));
        // NO is empty exactly when i % 9 == 4: i = 4 is the sampled case.
        EXPECT_EQ(after.currentRow().value(1).isValid(), i % 9 != 4);
    }
    EXPECT_EQ(readList(saved, QStringLiteral("명단$")).rows.size(), n - 1); // the first record names the fields
}

namespace {

// Fields of every kind of value a list holds: a Korean name, a number with
// empty values, a price, a date with empty values and a memo mostly empty.
const QVector<FieldDef> &valueFields()
{
    // A set of fields shared by the dBase, Paradox and comma-text writers, holding empty values
    // and a long memo.
    static const QVector<FieldDef> fields = {{QStringLiteral("NAME"), FieldType::Alpha, 20},
                                             {QStringLiteral("NO"), FieldType::Long, 0},
                                             {QStringLiteral("PRICE"), FieldType::Number, 0},
                                             {QStringLiteral("BORN"), FieldType::Date, 0},
                                             {QStringLiteral("NOTE"), FieldType::Alpha, 1000}};
    return fields;
}

Row valueRow(int i)
{
    // NO is empty every fifth record, BORN every seventh, and NOTE is set only every ninth, as a
    // phrase repeated 40 times.
    return {QStringLiteral("홍길동%1").arg(i), i % 5 == 0 ? QVariant() : QVariant(i % 97), i * 0.25,
            i % 7 == 0 ? QVariant() : QVariant(QDate(1990 + i % 30, 1 + i % 12, 1 + i % 28)),
            i % 9 == 0 ? QVariant(QStringLiteral("메모 %1 ").arg(i).repeated(40)) : QVariant()};
}

} // namespace

// A list in an order of its own shows each record of the list as the list
// reads it, in that order, and an edit of a record shown there reaches the file.
TEST(StreamedList, ASortedListShowsTheListsRecordsInItsOrderAndTakesEdits)
{
    const QString folder = dir();
    const int n = 3000;
    Row row;
    // The same rows go to the dBase, Paradox and comma-text writers, so all three lists start
    // alike.
    const auto rowAt = [&row](qint64 i) -> const Row & { return row = valueRow(int(i)); };
    const QString dbf = folder + QStringLiteral("/list.dbf");
    writeDBase(dbf, valueFields(), n, rowAt);
    const QString db = folder + QStringLiteral("/list.db");
    writeParadox(db, valueFields(), 0, n, rowAt);
    const QString csv = folder + QStringLiteral("/list.csv");
    writeCommaText(csv, valueFields(), n, rowAt);
    const struct {
        QString path, table;
        const char *order;
        bool edits;
    } cases[] = {
        {dbf, {}, "ORDER BY NO DESC, BORN", true},
        {db, {}, "ORDER BY BORN DESC", true},
        {csv, {}, "ORDER BY NOTE DESC, NAME", false},
        {makeXlsx(folder + QStringLiteral("/list.xlsx"), n), QStringLiteral("명단$"), "ORDER BY NO DESC", true},
        {makeMdb(folder + QStringLiteral("/list.mdb"), n), QStringLiteral("명단"), "ORDER BY NO, BORN DESC", true},
        {makeXls(folder + QStringLiteral("/list.xls"), n), QStringLiteral("명단$"), "ORDER BY OK DESC, SINCE", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const ListData whole = readList(c.path, c.table);
        // Resolved against the whole list's fields only for the expected order; the set is given
        // the parsed condition unresolved.
        ListCondition order = parseListCondition(QLatin1String(c.order));
        resolveFields(order, whole.fields);
        const QVector<int> expected = selectRows(whole.table_(), order);
        // An ORDER BY alone keeps every row, so only the order is being checked.
        ASSERT_EQ(expected.size(), whole.rows.size());
        ListDataSet set;
        set.openList(c.path, c.table, parseListCondition(QLatin1String(c.order)));
        ASSERT_TRUE(set.streamed());
        ASSERT_EQ(set.recordCount(), expected.size());
        int k = 0;
        for (set.first(); !set.eof(); set.next(), ++k)
            ASSERT_EQ(set.currentRow(), whole.rows[expected[k]]) << k;
        EXPECT_EQ(k, expected.size());
        // Random reads include the last position and 2999, the last record.
        for (const qsizetype r : {expected.size() - 1, qsizetype(0), qsizetype(1234), qsizetype(7), qsizetype(2999)}) {
            ASSERT_EQ(set.rowAt(int(r)), whole.rows[expected[r]]) << r << " at random";
        }
        // The comma-text list refuses posts, so it takes no edit.
        if (!c.edits)
            continue;
        const int name = findFieldIndex(whole.fields, QStringLiteral("NAME"));
        // Position 4 in the sorted view is expected[3]. None of the orders uses NAME, so the
        // edited record keeps its place.
        set.setRecNo(4);
        set.edit();
        set.field(name).setAsString(QStringLiteral("부산 해운대"));
        set.post();
        EXPECT_EQ(set.rowAt(3).value(name), QStringLiteral("부산 해운대"));
        // The next position must be unaffected by the edit.
        EXPECT_EQ(set.rowAt(4), whole.rows[expected[4]]);
        const ListData after = readList(c.path, c.table);
        ASSERT_EQ(after.rows.size(), whole.rows.size());
        for (int r = 0; r < after.rows.size(); ++r) {
            Row want = whole.rows[r];
            // Only the file row behind sorted position 4 may differ, and only in NAME.
            if (r == expected[3])
                want[name] = QStringLiteral("부산 해운대");
            ASSERT_EQ(after.rows[r], want) << r;
        }
    }
}
