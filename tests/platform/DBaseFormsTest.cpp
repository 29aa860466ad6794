// dBase tables in the shapes their writers give them (dBase III, dBase IV,
// FoxPro, Visual FoxPro, LibreOffice, shapelib), built from the formats'
// descriptions: memos followed directly by other bytes, as in real memo files.
#include "platform/TextCodec.h"
#include "platform/db/DBaseRows.h"
#include "platform/db/ListDataSet.h"
#include "platform/db/ListFile.h"

#include "common/ByteOrder.h"
#include "common/PeakMemory.h"
#include "common/TestEnv.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>

#include <shapefil.h>

#include <gtest/gtest.h>

using namespace plat::db;

namespace {

using testenv::fileBytes;

using testenv::be32;
using testenv::le16;
using testenv::le32;

struct DbfField {
    QByteArray name;
    char type;
    int width;
    quint8 flags = 0;
};

// A table: the header with its version and table flags, the field
// descriptions (Visual FoxPro's with where each field lies), the end mark,
// `trailer` zero bytes (Visual FoxPro's backlink), the records and 1A.
QByteArray dbfTable(quint8 version, const QVector<DbfField> &fields, const QVector<QByteArray> &records, int trailer = 0,
                    quint8 tableFlags = 0)
{
    int recordLength = 1;
    for (const DbfField &f : fields)
        recordLength += f.width;
    QByteArray out(32, '\0');
    out[0] = char(version);
    out[1] = 124;
    out[2] = 1;
    out[3] = 2;
    out.replace(4, 4, le32(quint32(records.size())));
    out.replace(8, 2, le16(quint16(32 + 32 * fields.size() + 1 + trailer)));
    out.replace(10, 2, le16(quint16(recordLength)));
    out[28] = char(tableFlags);
    out[29] = char(0x79);
    int at = 1;
    for (const DbfField &f : fields) {
        QByteArray d(32, '\0');
        d.replace(0, f.name.size(), f.name);
        d[11] = f.type;
        if (version == 0x30)
            d.replace(12, 4, le32(quint32(at)));
        d[16] = char(f.width);
        d[18] = char(f.flags);
        out += d;
        at += f.width;
    }
    out += '\x0D';
    out += QByteArray(trailer, '\0');
    for (const QByteArray &r : records) {
        EXPECT_EQ(r.size() + 1, recordLength);
        out += ' ' + r;
    }
    return out + '\x1A';
}

// Bytes a writer leaves in a block after a memo: neither zeros nor marks.
QByteArray leftovers(qsizetype n)
{
    QByteArray out;
    while (out.size() < n)
        out += "old bytes;";
    return out.left(n);
}

QByteArray fillBlock(const QByteArray &bytes, int block) { return bytes + leftovers((block - bytes.size() % block) % block); }

// A memo file's shape: its name, and the memos it holds (at blocks it gives).
struct MemoShape {
    const char *name;
    quint8 version;
    quint8 tableFlags;
    int trailer;
    const char *memoName;
    bool binaryPointer; // Visual FoxPro's 4-byte block numbers
    // Writes the memos, returning the block of each.
    std::function<QVector<quint32>(const QVector<QByteArray> &, QByteArray &)> write;
};

QVector<quint32> dbase3Memos(const QVector<QByteArray> &memos, QByteArray &file, bool padLast)
{
    QVector<quint32> blocks;
    file = fillBlock(le32(0), 512);
    for (int i = 0; i < memos.size(); ++i) {
        blocks.append(quint32(file.size() / 512));
        const QByteArray memo = memos[i] + "\x1A\x1A";
        file += padLast || i + 1 < memos.size() ? fillBlock(memo, 512) : memo;
    }
    file.replace(0, 4, le32(quint32((file.size() + 511) / 512)));
    return blocks;
}

QVector<quint32> dbase4Memos(const QVector<QByteArray> &memos, QByteArray &file)
{
    QVector<quint32> blocks;
    QByteArray head(64, '\0');
    head.replace(20, 2, le16(64));
    file = head;
    for (const QByteArray &m : memos) {
        blocks.append(quint32(file.size() / 64));
        file = fillBlock(file + QByteArray("\xFF\xFF\x08\x00", 4) + le32(quint32(m.size() + 8)) + m, 64);
    }
    return blocks;
}

QVector<quint32> foxMemos(const QVector<QByteArray> &memos, QByteArray &file)
{
    QVector<quint32> blocks;
    QByteArray head(512, '\0');
    head.replace(6, 2, QByteArray("\x00\x40", 2));
    file = head;
    for (const QByteArray &m : memos) {
        blocks.append(quint32(file.size() / 64));
        file = fillBlock(file + be32(1) + be32(quint32(m.size())) + m, 64);
    }
    return blocks;
}

const QVector<MemoShape> &memoShapes()
{
    static const QVector<MemoShape> shapes{
        {"dBase III", 0x83, 0, 0, "list.dbt", false,
         [](const QVector<QByteArray> &m, QByteArray &f) { return dbase3Memos(m, f, true); }},
        {"LibreOffice dBase III, last block not padded", 0x83, 0, 0, "LIST.DBT", false,
         [](const QVector<QByteArray> &m, QByteArray &f) { return dbase3Memos(m, f, false); }},
        {"dBase IV", 0x8B, 0, 0, "list.dbt", false, dbase4Memos},
        {"FoxPro", 0xF5, 0, 0, "list.fpt", false, foxMemos},
        {"Visual FoxPro", 0x30, 0x02, 263, "list.FPT", true, foxMemos},
    };
    return shapes;
}

QString shortMemo() { return QStringLiteral("첫째 줄\r\n둘째 줄"); }
// Past several blocks, Korean to its end (a cut shows as a broken character).
QString longMemo()
{
    QString s;
    for (int i = 0; s.size() < 5000; ++i)
        s += QStringLiteral("메모 %1번째 글, ").arg(i);
    return s.left(4999) + QStringLiteral("끝");
}

// A table NAME C(10), NOTE M (10 digits, or 4 bytes in Visual FoxPro), AGE
// N(3) of four records: the short memo, the long one, none, and the short
// one again (its block named twice); the long memo last in the memo file.
QString memoTable(const QString &folder, const MemoShape &shape)
{
    QByteArray memo;
    const QVector<quint32> blocks = shape.write({plat::toCp949(shortMemo()), plat::toCp949(longMemo())}, memo);
    const auto pointer = [&](quint32 block) {
        if (shape.binaryPointer)
            return le32(block);
        return block == 0 ? QByteArray(10, ' ') : QByteArray::number(block).rightJustified(10, ' ');
    };
    const QVector<QByteArray> records{
        QByteArray("r0        ") + pointer(blocks[0]) + " 10",
        QByteArray("r1        ") + pointer(blocks[1]) + " 11",
        QByteArray("r2        ") + pointer(0) + " 12",
        QByteArray("r3        ") + pointer(blocks[0]) + " 13",
    };
    const QString path = folder + QStringLiteral("/list.dbf");
    testenv::writeFile(path, dbfTable(shape.version,
                                      {{"NAME", 'C', 10}, {"NOTE", 'M', shape.binaryPointer ? 4 : 10}, {"AGE", 'N', 3}},
                                      records, shape.trailer, shape.tableFlags));
    testenv::writeFile(folder + QLatin1Char('/') + QLatin1String(shape.memoName), memo);
    return path;
}

QStringList column(const ListData &d, int field)
{
    QStringList out;
    for (const Row &r : d.rows)
        out << r.value(field).toString();
    return out;
}

QStringList expectedMemos() { return {shortMemo(), longMemo(), QString(), shortMemo()}; }

} // namespace

// Each writer's memo file reads whole: a memo followed directly by other
// bytes ends at its stated length or end mark, the last memo of a file whose
// last block is not padded reads to its end.
TEST(DBaseForms, MemosReadWholeInEveryWritersShape)
{
    for (const MemoShape &shape : memoShapes()) {
        SCOPED_TRACE(shape.name);
        const QString path = memoTable(testenv::makeTempDir(QStringLiteral("dbf")), shape);
        const ListData d = readList(path);
        ASSERT_EQ(d.rows.size(), 4);
        EXPECT_EQ(column(d, 1), expectedMemos());
        EXPECT_EQ(column(d, 0), (QStringList{"r0", "r1", "r2", "r3"}));
    }
}

// A dBase III memo without its end mark runs to the end of the file.
TEST(DBaseForms, AMemoWithoutItsEndMarkRunsToTheEndOfTheFile)
{
    const QString folder = testenv::makeTempDir(QStringLiteral("dbf"));
    const QString text = longMemo();
    testenv::writeFile(folder + QStringLiteral("/list.dbt"), fillBlock(le32(2), 512) + plat::toCp949(text));
    testenv::writeFile(folder + QStringLiteral("/list.dbf"),
                       dbfTable(0x83, {{"NOTE", 'M', 10}}, {QByteArray("         1")}));
    EXPECT_EQ(readList(folder + QStringLiteral("/list.dbf")).rows.value(0).value(0).toString(), text);
}

// Memos are read within the memo file's size: a block every record names is
// decoded once and shared, and memos that run into each other (a damaged
// file) end where the next one named begins.
TEST(DBaseForms, MemosAreReadWithinTheFilesSize)
{
    const QString folder = testenv::makeTempDir(QStringLiteral("dbf"));
    const int blocks = 400;
    testenv::writeFile(folder + QStringLiteral("/list.dbt"), QByteArray(512, '\0') + QByteArray(blocks * 512, 'a'));
    QVector<QByteArray> shared, running;
    for (int r = 0; r < blocks; ++r) {
        shared.append(QByteArray("         1"));
        running.append(QByteArray::number(r + 1).rightJustified(10, ' '));
    }
    const QString path = folder + QStringLiteral("/list.dbf");

    testenv::writeFile(path, dbfTable(0x83, {{"NOTE", 'M', 10}}, shared));
    ListData d = readList(path);
    ASSERT_EQ(d.rows.size(), blocks);
    const QString first = d.rows[0][0].toString();
    EXPECT_EQ(first.size(), blocks * 512);
    for (const Row &r : d.rows)
        ASSERT_EQ(r[0].toString().constData(), first.constData()) << "decoded again";

    testenv::writeFile(path, dbfTable(0x83, {{"NOTE", 'M', 10}}, running));
    d = readList(path);
    qint64 total = 0;
    for (const Row &r : d.rows)
        total += r[0].toString().size();
    EXPECT_EQ(total, blocks * 512);
    EXPECT_EQ(d.rows[0][0].toString(), QString(512, QLatin1Char('a')));
}

namespace {

// A dBase III table NOTE M(10) whose records name blocks[r], beside a memo
// file holding memos of the given sizes ('a' + its number, then the end
// mark); returns the table's path and puts the memo file's size in memoBytes.
QString namingTable(const QString &folder, const QVector<qint64> &sizes, const QVector<int> &named, qint64 &memoBytes)
{
    QByteArray memo = fillBlock(le32(0), 512);
    QVector<quint32> blocks;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        blocks.append(quint32(memo.size() / 512));
        memo += QByteArray(sizes[i], char('a' + i % 26)) + "\x1A\x1A";
        memo += leftovers((512 - memo.size() % 512) % 512);
    }
    testenv::writeFile(folder + QStringLiteral("/list.dbt"), memo);
    memoBytes = memo.size();
    QVector<QByteArray> records;
    for (int m : named)
        records.append(QByteArray::number(blocks[m]).rightJustified(10, ' '));
    const QString path = folder + QStringLiteral("/list.dbf");
    testenv::writeFile(path, dbfTable(0x83, {{"NOTE", 'M', 10}}, records));
    return path;
}

} // namespace

// Whatever order the records name their memos in, a walk through the list
// and a whole read hold at most a few times the memo file: a memo several
// records name is decoded once (every record shares its text), one a single
// record names is held only with its record.
TEST(DBaseForms, MemosTakeMemoryBoundedByTheMemoFileInEveryPattern)
{
    struct Pattern {
        const char *name;
        QVector<qint64> sizes; // of each memo
        QVector<int> named;    // the memo each record names
    };
    const auto inTurn = [](int records, int memos, int huge = -1) {
        QVector<int> out;
        for (int r = 0; r < records; ++r)
            out.append(r == huge ? memos : r % memos);
        return out;
    };
    QVector<qint64> small(3000, 100);
    QVector<qint64> withHuge(600, 100);
    withHuge.append(24 << 20);
    const QVector<Pattern> patterns{
        {"all distinct", small, inTurn(3000, 3000)},
        {"all the same", {2 << 20}, inTurn(2000, 1)},
        {"three large ones in turn", {3 << 20, 3 << 20, 3 << 20}, inTurn(60, 3)},
        {"one huge among small ones", withHuge, inTurn(600, 600, 300)},
    };
    for (const Pattern &p : patterns) {
        SCOPED_TRACE(p.name);
        qint64 memoBytes = 0;
        const QString path = namingTable(testenv::makeTempDir(QStringLiteral("dbf")), p.sizes, p.named, memoBytes);
        const qint64 before = testenv::resetPeakKiB();
        {
            ListDataSet set;
            set.openList(path, {});
            ASSERT_TRUE(set.streamed());
            QHash<int, QString> seen; // the text of each memo first read
            int r = 0;
            for (set.first(); !set.eof(); set.next(), ++r) {
                const int m = p.named[r];
                const QString text = set.currentRow().value(0).toString();
                ASSERT_EQ(text.size(), p.sizes[m]);
                ASSERT_EQ(text.front(), QLatin1Char(char('a' + m % 26)));
                if (const auto it = seen.constFind(m); it != seen.cend())
                    ASSERT_EQ(text.constData(), it->constData()) << "record " << r << " decoded its memo again";
                else if (p.named.count(m) > 1)
                    seen.insert(m, text);
            }
            ASSERT_EQ(r, p.named.size());
        }
        {
            const ListData d = readList(path);
            ASSERT_EQ(d.rows.size(), p.named.size());
            QHash<int, const QChar *> at;
            for (qsizetype r = 0; r < d.rows.size(); ++r) {
                const QChar *data = d.rows[r][0].toString().constData();
                ASSERT_EQ(at.value(p.named[r], data), data) << "record " << r << " holds a copy of its memo";
                at.insert(p.named[r], data);
            }
        }
        const qint64 grown = testenv::peakKiB() - before;
        const qint64 bound = 4 * memoBytes / 1024 + 24 * 1024;
        EXPECT_LT(grown, bound) << "peak grew by " << grown << " KiB for a memo file of " << memoBytes / 1024 << " KiB";
    }
}

// A memo whose block states more than a memo field holds (or, in dBase III,
// runs on without its end mark) in a sparse memo file ends at the file's
// first NUL: the hole is not read into memory.
TEST(DBaseForms, AMemoStatingMoreThanAFieldHoldsReadsWithoutHoldingTheHole)
{
    const QByteArray text = plat::toCp949(QStringLiteral("앞부분만 있는 메모"));
    constexpr quint32 kStated = 200u << 20;
    for (const MemoShape &shape : memoShapes()) {
        SCOPED_TRACE(shape.name);
        const QString folder = testenv::makeTempDir(QStringLiteral("dbf"));
        QByteArray memo;
        const quint32 block = shape.write({text}, memo).value(0);
        const bool fox = QByteArray(shape.memoName).toLower().endsWith(".fpt");
        qint64 end = 0;
        if (fox) {
            memo.replace(qsizetype(block) * 64 + 4, 4, be32(kStated));
            end = qint64(block) * 64 + 8 + text.size();
        } else if (shape.version == 0x8B) {
            memo.replace(qsizetype(block) * 64 + 4, 4, le32(kStated + 8));
            end = qint64(block) * 64 + 8 + text.size();
        } else {
            end = qint64(block) * 512 + text.size(); // no end mark
        }
        memo.truncate(end);
        const QString memoPath = folder + QLatin1Char('/') + QLatin1String(shape.memoName);
        testenv::writeFile(memoPath, memo);
        QFile sparse(memoPath);
        ASSERT_TRUE(sparse.resize(end + kStated + (1 << 20)));
        const QByteArray pointer = shape.binaryPointer ? le32(block) : QByteArray::number(block).rightJustified(10, ' ');
        const QString path = folder + QStringLiteral("/list.dbf");
        testenv::writeFile(path, dbfTable(shape.version, {{"NOTE", 'M', shape.binaryPointer ? 4 : 10}}, {pointer}, shape.trailer,
                                          shape.tableFlags));
        const qint64 before = testenv::resetPeakKiB();
        const ListData d = readList(path);
        const qint64 grown = testenv::peakKiB() - before;
        ASSERT_EQ(d.rows.size(), 1);
        EXPECT_EQ(d.rows[0][0].toString(), plat::fromCp949(text));
        EXPECT_LT(grown, 16 * 1024) << "peak grew by " << grown << " KiB";
    }
}

// A new table keeps memo fields in a memo file: dBase IV, each memo's CP949
// bytes in blocks of their own behind their length. A table written again
// without memos takes its memo file with it; a write refused on the way
// leaves table and memo file as they were, and nothing beside them.
TEST(DBaseForms, NewTablesKeepMemosInADBaseIVMemoFile)
{
    const QString folder = testenv::makeTempDir(QStringLiteral("dbf"));
    const QString path = folder + QStringLiteral("/list.dbf");
    const QVector<FieldDef> fields{{QStringLiteral("NAME"), FieldType::Alpha, 10},
                                   {QStringLiteral("NOTE"), FieldType::Alpha, kMemoFieldSize}};
    const QVector<Row> rows{{QStringLiteral("kim"), longMemo()}, {QStringLiteral("lee"), QVariant()}, {QStringLiteral("park"), shortMemo()}};
    const auto rowAt = [&rows](qint64 r) -> const Row & { return rows[r]; };
    writeDBase(path, fields, rows.size(), rowAt);
    const QByteArray table = fileBytes(path);
    ASSERT_FALSE(table.isEmpty());
    EXPECT_EQ(quint8(table[0]), 0x8B);
    const QByteArray memo = fileBytes(folder + QStringLiteral("/list.dbt"));
    const QByteArray first = plat::toCp949(longMemo());
    EXPECT_EQ(memo.mid(512, 8 + first.size()), QByteArray("\xFF\xFF\x08\x00", 4) + le32(quint32(first.size() + 8)) + first);
    EXPECT_EQ(memo.size() % 512, 0);
    EXPECT_EQ(memo.left(4), le32(quint32(memo.size() / 512)));
    const ListData d = readList(path);
    ASSERT_EQ(d.fields.size(), 2);
    EXPECT_TRUE(isMemoField(d.fields[1]));
    EXPECT_EQ(column(d, 1), (QStringList{longMemo(), QString(), shortMemo()}));

    // Refused on the way (a letter CP949 lacks): both files as they were.
    const QVector<Row> refused{{QStringLiteral("kim"), QStringLiteral("한자 없는 글자 \U0001F600")}};
    EXPECT_THROW(writeDBase(path, fields, 1, [&refused](qint64) -> const Row & { return refused[0]; }), DbError);
    EXPECT_EQ(fileBytes(path), table);
    EXPECT_EQ(fileBytes(folder + QStringLiteral("/list.dbt")), memo);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), (QStringList{QStringLiteral("list.dbf"), QStringLiteral("list.dbt")}));

    // Without memo fields the memo file goes.
    writeDBase(path, {fields[0]}, 1, rowAt);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), (QStringList{QStringLiteral("list.dbf")}));
    EXPECT_EQ(column(readList(path), 0), (QStringList{QStringLiteral("kim")}));
}

// Memos of a new table whose text, with the 8 bytes before it, ends just past
// a block edge (505 to 512 bytes past it, and the lengths around), one after
// another so that one written into the next one's block spoils it; and texts
// that end in 1A, which a dBase IV memo's stated length keeps.
TEST(DBaseForms, NewMemosOfEveryLengthAroundABlockEdgeReadBackWhole)
{
    const QString folder = testenv::makeTempDir(QStringLiteral("dbf"));
    const QString path = folder + QStringLiteral("/edge.dbf");
    const QVector<FieldDef> fields{{QStringLiteral("N"), FieldType::Long, 0}, {QStringLiteral("NOTE"), FieldType::Alpha, kMemoFieldSize}};
    QVector<Row> rows;
    for (const int block : {0, 512, 1024})
        for (int n = block + 496; n <= block + 520; ++n) {
            QString text;
            for (int i = 0; i < n; ++i)
                text += QChar(u'a' + (i + n) % 26);
            rows.append({n, text});
            text.back() = QChar(0x1A);
            rows.append({n, text});
        }
    rows.append({1, QString(QChar(0x1A))});
    rows.append({2, QStringLiteral("가\x1A\x1A")});
    writeDBase(path, fields, rows.size(), [&rows](qint64 r) -> const Row & { return rows[r]; });
    const ListData d = readList(path);
    ASSERT_EQ(d.rows.size(), rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r)
        EXPECT_EQ(d.rows[r].value(1).toString(), rows[r].value(1).toString())
            << "record " << r << ", " << rows[r].value(1).toString().size() << " characters";
}

// A memo longer than a memo field holds, of bytes that are all there (no
// hole, no NUL, no end mark before), reads as its first kMemoFieldSize
// bytes: a dBase IV memo within the longer length its block states, the
// block's head not counted.
TEST(DBaseForms, AMemoLongerThanAFieldHoldsReadsAsItsFirstBytes)
{
    const qint64 length = qint64(kMemoFieldSize) + (1 << 16);
    // Letters a to z over and over, a MiB at a time.
    QByteArray piece(1 << 20, Qt::Uninitialized);
    for (qsizetype k = 0; k < piece.size(); ++k)
        piece[k] = char('a' + k % 26);
    const auto letterAt = [](qint64 at) { return QLatin1Char(char('a' + at % (1 << 20) % 26)); };
    const QString folder = testenv::makeTempDir(QStringLiteral("dbf"));
    {
        QFile memo(folder + QStringLiteral("/list.dbt"));
        ASSERT_TRUE(memo.open(QIODevice::WriteOnly));
        QByteArray head = le32(quint32(2 + length / 512)) + QByteArray(508, '\0');
        head.replace(20, 2, le16(512));
        head += QByteArray("\xFF\xFF\x08\x00", 4) + le32(quint32(length + 8));
        ASSERT_EQ(memo.write(head), head.size());
        for (qint64 done = 0; done < length; done += piece.size())
            ASSERT_EQ(memo.write(piece.first(std::min<qint64>(piece.size(), length - done))),
                      std::min<qint64>(piece.size(), length - done));
    }
    const QString path = folder + QStringLiteral("/list.dbf");
    testenv::writeFile(path, dbfTable(0x8B, {{"NOTE", 'M', 10}}, {QByteArray("         1")}));
    {
        DBaseRows rows(path);
        ASSERT_EQ(rows.count(), 1);
        const QString text = rows.row(0).value(0).toString();
        ASSERT_EQ(text.size(), kMemoFieldSize);
        EXPECT_EQ(text.left(26), QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
        EXPECT_EQ(text.back(), letterAt(kMemoFieldSize - 1));
        EXPECT_EQ(text.at(kMemoFieldSize / 2 + 7), letterAt(kMemoFieldSize / 2 + 7));
    }
    EXPECT_TRUE(QDir(folder).removeRecursively());
}

// Memos each named by one record: a walk through the list holds those of
// the records it keeps, never every memo it has read.
TEST(DBaseForms, MemosNamedOnceEachAreNotKeptPastTheirRecords)
{
    constexpr int kMemos = 6000;
    const QVector<qint64> sizes(kMemos, 6000);
    QVector<int> named;
    for (int m = 0; m < kMemos; ++m)
        named.append(m);
    qint64 memoBytes = 0;
    const QString folder = testenv::makeTempDir(QStringLiteral("dbf"));
    const QString path = namingTable(folder, sizes, named, memoBytes);
    const qint64 before = testenv::resetPeakKiB();
    {
        ListDataSet set;
        set.openList(path, {});
        ASSERT_TRUE(set.streamed());
        int r = 0;
        for (set.first(); !set.eof(); set.next(), ++r)
            ASSERT_EQ(set.currentRow().value(0).toString().size(), 6000) << r;
        ASSERT_EQ(r, kMemos);
    }
    const qint64 grown = testenv::peakKiB() - before;
    const qint64 all = 2 * memoBytes / 1024; // every memo's text, in KiB
    EXPECT_LT(grown, all / 4) << "peak grew by " << grown << " KiB; the memos' texts take " << all << " KiB";
    EXPECT_TRUE(QDir(folder).removeRecursively());
}

// A table whose memo file is missing opens with its memos empty, and the
// list tells once why; one with its memo file tells nothing.
TEST(DBaseForms, AMissingMemoFileIsToldOnce)
{
    for (const MemoShape &shape : memoShapes()) {
        SCOPED_TRACE(shape.name);
        const QString folder = testenv::makeTempDir(QStringLiteral("dbf"));
        const QString path = memoTable(folder, shape);
        ListDataSet set;
        set.openList(path, {});
        EXPECT_EQ(set.takeNotices(), QStringList());

        ASSERT_TRUE(QFile::remove(folder + QLatin1Char('/') + QLatin1String(shape.memoName)));
        set.openList(path, {});
        ASSERT_EQ(set.recordCount(), 4);
        for (set.first(); !set.eof(); set.next())
            EXPECT_EQ(set.text(QStringLiteral("NOTE")), QString());
        const QStringList told = set.takeNotices();
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].contains(QStringLiteral("메모 파일"))) << told[0].toStdString();
        EXPECT_TRUE(told[0].contains(QStringLiteral("NOTE"))) << told[0].toStdString();
        EXPECT_TRUE(told[0].contains(QStringLiteral("/list."))) << told[0].toStdString();
        set.openList(path, {});
        EXPECT_EQ(set.takeNotices(), QStringList()) << "told again";
    }
}

// Every change keeps the table's version, flags, code page and memo file:
// 필드추가 (a new field), a grid edit, an appended record, and a replace over
// all records written at once.
TEST(DBaseForms, ChangesKeepTheTablesVersionAndMemos)
{
    enum class Route { AddField, GridEdit, Append, ReplaceAll };
    const struct {
        const char *name;
        Route route;
    } routes[] = {{"필드추가", Route::AddField}, {"grid edit", Route::GridEdit}, {"append", Route::Append}, {"replace all", Route::ReplaceAll}};
    for (const MemoShape &shape : memoShapes()) {
        for (const auto &route : routes) {
            SCOPED_TRACE(std::string(shape.name) + ", " + route.name);
            const QString folder = testenv::makeTempDir(QStringLiteral("dbf"));
            const QString path = memoTable(folder, shape);
            const QByteArray before = fileBytes(path);
            const QByteArray memoBefore = fileBytes(folder + QLatin1Char('/') + QLatin1String(shape.memoName));
            QStringList names{"r0", "r1", "r2", "r3"};
            QStringList memos = expectedMemos();
            int headerGrowth = 0;
            switch (route.route) {
            case Route::AddField: {
                QVector<FieldDef> fields = readList(path).fields;
                fields.append({QStringLiteral("ADDED"), FieldType::Alpha, 8});
                restructureList(path, fields, {0, 1, 2, -1});
                headerGrowth = 32;
                break;
            }
            case Route::GridEdit:
            case Route::ReplaceAll: {
                ListDataSet set;
                set.openList(path, {});
                if (route.route == Route::ReplaceAll)
                    set.beginWrites();
                for (set.first(); !set.eof(); set.next()) {
                    if (route.route == Route::GridEdit && set.recNo() != 2)
                        continue;
                    set.edit();
                    set.fieldByName(QStringLiteral("NAME")).setAsString(set.text(QStringLiteral("NAME")) + QStringLiteral("x"));
                    set.post();
                }
                if (route.route == Route::ReplaceAll) {
                    set.endWrites();
                    names = QStringList{"r0x", "r1x", "r2x", "r3x"};
                } else {
                    names[1] = QStringLiteral("r1x");
                }
                set.close();
                break;
            }
            case Route::Append: {
                ListData d = readList(path);
                d.rows.append(Row{QStringLiteral("새"), QVariant(), 7});
                writeListRows(d, {4});
                names << QStringLiteral("새");
                memos << QString();
                break;
            }
            }
            const QByteArray after = fileBytes(path);
            EXPECT_EQ(quint8(after[0]), shape.version);
            EXPECT_EQ(after[28], before[28]) << "table flags";
            EXPECT_EQ(after[29], before[29]) << "code page";
            EXPECT_EQ(le16(quint16(quint8(after[8]) | quint8(after[9]) << 8)), le16(quint16(32 * 4 + 1 + shape.trailer + headerGrowth)));
            EXPECT_EQ(fileBytes(folder + QLatin1Char('/') + QLatin1String(shape.memoName)), memoBefore);
            const ListData d = readList(path);
            EXPECT_EQ(column(d, 0), names);
            EXPECT_EQ(column(d, 1), memos);
            EXPECT_EQ(d.rows.value(2).value(2).toInt(), 12);
            if (route.route == Route::AddField) {
                ASSERT_EQ(d.fields.size(), 4);
                EXPECT_EQ(d.fields[3].name, QStringLiteral("ADDED"));
                EXPECT_EQ(column(d, 3), QStringList(4, QString()));
                // The new field takes values.
                ListData e = d;
                e.rows[0][3] = QStringLiteral("값");
                writeListRows(e, {0});
                EXPECT_EQ(readList(path).rows[0][3].toString(), QStringLiteral("값"));
                EXPECT_EQ(column(readList(path), 1), memos);
            }
        }
    }
}

// A field whose kind is kept as it is (an OLE field, binary numbers, a kind
// unknown here) is not changed: an edit or a typed value in a new record is
// refused, as a memo edit is, and the file stays as it was.
TEST(DBaseForms, EditsOfFieldsKeptAsTheyAreAreRefused)
{
    const struct {
        const char *name;
        quint8 version;
        DbfField field;
        QByteArray value;
    } cases[] = {
        {"dBase III OLE field", 0x03, {"PIC", 'G', 10}, QByteArray("         5")},
        {"dBase IV binary field", 0x8B, {"BIN", 'B', 10}, QByteArray("         7")},
        {"Visual FoxPro integer", 0x30, {"NUM", 'I', 4}, le32(42)},
        {"a kind unknown here", 0x03, {"ODD", 'X', 6}, QByteArray("abcdef")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = testenv::makeTempDir(QStringLiteral("dbf")) + QStringLiteral("/kept.dbf");
        testenv::writeFile(path, dbfTable(c.version, {{"NAME", 'C', 6}, c.field}, {QByteArray("kim   ") + c.value},
                                          c.version == 0x30 ? 263 : 0));
        const QByteArray before = fileBytes(path);
        const QString field = QString::fromLatin1(c.field.name);
        ListDataSet set;
        set.openList(path, {});
        set.edit();
        set.fieldByName(field).setAsString(QStringLiteral("99"));
        try {
            set.post();
            ADD_FAILURE() << "taken";
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::NotSupported);
            EXPECT_TRUE(e.message().contains(field)) << e.message().toStdString();
        }
        set.cancel();
        EXPECT_EQ(fileBytes(path), before);
        set.append();
        set.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("lee"));
        set.fieldByName(field).setAsString(QStringLiteral("1"));
        EXPECT_THROW(set.post(), DbError);
        set.cancel();
        EXPECT_EQ(fileBytes(path), before);
        // A new record without a value there is taken; Visual FoxPro's
        // binary fields are zero in it.
        set.append();
        set.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("lee"));
        set.post();
        set.close();
        const QByteArray after = fileBytes(path);
        const int recordLength = 1 + 6 + c.field.width;
        const QByteArray added = after.mid(after.size() - 1 - recordLength, recordLength);
        EXPECT_EQ(added.left(7), QByteArray(" lee   "));
        EXPECT_EQ(added.mid(7), QByteArray(c.field.width, c.version == 0x30 ? '\0' : ' '));
        EXPECT_EQ(quint8(after[0]), c.version);
    }
}

TEST(DBaseForms, DBase7TablesAreNamedAsNotRead)
{
    for (const quint8 version : {quint8(0x04), quint8(0x8C)}) {
        const QString path = testenv::makeTempDir(QStringLiteral("dbf")) + QStringLiteral("/seven.dbf");
        // A dBase 7 header: 68 bytes, then 48-byte field descriptions.
        QByteArray bytes(68, '\0');
        bytes[0] = char(version);
        bytes.replace(4, 4, le32(1));
        bytes.replace(8, 2, le16(68 + 48 + 1));
        bytes.replace(10, 2, le16(11));
        QByteArray field(48, '\0');
        field.replace(0, 4, "NAME");
        field[32] = 'C';
        field[33] = 10;
        bytes += field + '\x0D' + " abcdefghij" + '\x1A';
        testenv::writeFile(path, bytes);
        try {
            readList(path);
            ADD_FAILURE() << "read";
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::NotSupported);
            EXPECT_TRUE(e.message().contains(QStringLiteral("dBase 7"))) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QStringLiteral("손상"))) << e.message().toStdString();
        }
    }
}

// A table shapelib writes (numbers, a logical, a date, no memo) keeps every
// byte of its records through 필드추가, the new field's blanks after them.
TEST(DBaseForms, AFieldAddedKeepsTheRecordsBytes)
{
    const QString path = testenv::makeTempDir(QStringLiteral("dbf")) + QStringLiteral("/shapelib.dbf");
    DBFHandle h = DBFCreateEx(QFile::encodeName(path).constData(), "LDID/121");
    DBFAddField(h, "NAME", FTString, 8, 0);
    DBFAddField(h, "AGE", FTInteger, 4, 0);
    DBFAddField(h, "PRICE", FTDouble, 9, 3);
    DBFAddField(h, "OK", FTLogical, 1, 0);
    DBFAddNativeFieldType(h, "BORN", 'D', 8, 0);
    DBFWriteStringAttribute(h, 0, 0, plat::toCp949(QStringLiteral("홍길동")).constData());
    DBFWriteIntegerAttribute(h, 0, 1, 31);
    DBFWriteDoubleAttribute(h, 0, 2, 1.5);
    DBFWriteLogicalAttribute(h, 0, 3, 'T');
    DBFWriteAttributeDirectly(h, 0, 4, const_cast<char *>("19900101"));
    DBFWriteStringAttribute(h, 1, 0, "kim");
    DBFWriteNULLAttribute(h, 1, 1);
    DBFWriteNULLAttribute(h, 1, 2);
    DBFWriteNULLAttribute(h, 1, 3);
    DBFWriteNULLAttribute(h, 1, 4);
    DBFClose(h);
    const QByteArray before = fileBytes(path);
    const ListData was = readList(path);
    QVector<FieldDef> fields = was.fields;
    fields.append({QStringLiteral("추가"), FieldType::Alpha, 5});
    restructureList(path, fields, {0, 1, 2, 3, 4, -1});
    const QByteArray after = fileBytes(path);
    EXPECT_EQ(after[0], before[0]);
    const int header = 32 + 5 * 32 + 1, record = 1 + 8 + 4 + 9 + 1 + 8;
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ(after.mid(header + 32 + r * (record + 5), record + 5), before.mid(header + r * record, record) + "     ") << r;
    const ListData d = readList(path);
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ(d.rows[r].mid(0, 5), was.rows[r]) << r;
}

// A memo field made a text field (its size changed, or renamed, in the
// field window) takes the memos' texts; one that would not fit is refused
// with the file as it was.
TEST(DBaseForms, AMemoFieldMadeTextTakesTheMemosText)
{
    for (const MemoShape &shape : memoShapes()) {
        SCOPED_TRACE(shape.name);
        const QString path = memoTable(testenv::makeTempDir(QStringLiteral("dbf")), shape);
        QVector<FieldDef> fields = readList(path).fields;
        fields[1] = {QStringLiteral("NOTE"), FieldType::Alpha, 254};
        const QByteArray before = fileBytes(path);
        try {
            restructureList(path, fields, {0, 1, 2});
            ADD_FAILURE() << "a memo of 5,000 characters was cut";
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::FieldTooLong);
            EXPECT_TRUE(e.message().contains(QStringLiteral("NOTE"))) << e.message().toStdString();
        }
        EXPECT_EQ(fileBytes(path), before);

        // The second record names the first memo too: every memo fits.
        QByteArray bytes = before;
        const int header = 32 * 4 + 1 + shape.trailer, width = shape.binaryPointer ? 4 : 10, record = 1 + 10 + width + 3;
        bytes.replace(header + record + 11, width, bytes.mid(header + 11, width));
        testenv::writeFile(path, bytes);
        restructureList(path, fields, {0, 1, 2});
        const ListData d = readList(path);
        EXPECT_EQ(d.fields[1].type, FieldType::Alpha);
        EXPECT_EQ(column(d, 1), (QStringList{shortMemo(), shortMemo(), QString(), shortMemo()}));
    }
}
