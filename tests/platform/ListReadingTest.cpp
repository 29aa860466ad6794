// What the list readers share: the damaged-file error of each kind, the
// extension, the little-endian numbers and the comparison of row values.
#include "platform/db/ListFile.h"
#include "platform/db/LittleEndian.h"
#include "platform/db/RowEdits.h"

#include "common/TestEnv.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace plat::db;

namespace {

// Calls damaged and returns the message of the DbError it throws, after checking that the kind is
// BadFormat. If nothing is thrown it returns an empty string, which then fails the comparison with
// the expected text.
QString damagedMessage(ListKind kind, const QString &path, const QString &why)
{
    try {
        damaged(kind, path, why);
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::BadFormat);
        return e.message();
    }
    return {};
}

TEST(ListReadingTest, DamagedNamesTheKindWhatAndFile)
{
    // Every case passes the same path and reason. The expected texts differ only in their leading
    // word, and Xls and Xlsx share the same one.
    const struct {
        ListKind kind;
        const char *message;
    } cases[] = {
        {ListKind::Xls, "엑셀 파일이 손상되었습니다 (레코드 길이): /d/a.xls"},
        {ListKind::Xlsx, "엑셀 파일이 손상되었습니다 (레코드 길이): /d/a.xls"},
        {ListKind::DBase, "dBase 파일이 손상되었습니다 (레코드 길이): /d/a.xls"},
        {ListKind::Access, "Access 파일이 손상되었습니다 (레코드 길이): /d/a.xls"},
    };
    // Each message is the kind's word, the reason in parentheses, a colon and the path, in that
    // order.
    for (const auto &c : cases)
        EXPECT_EQ(damagedMessage(c.kind, QStringLiteral("/d/a.xls"), QStringLiteral("레코드 길이")),
                  QString::fromUtf8(c.message));
    // A % in what or in the path is taken as it is.
    EXPECT_EQ(damagedMessage(ListKind::DBase, QStringLiteral("/d/%1.dbf"), QStringLiteral("%2")),
              QStringLiteral("dBase 파일이 손상되었습니다 (%2): /d/%1.dbf"));
}

TEST(ListReadingTest, ShortDbaseFileIsReportedDamaged)
{
    // The file sits in a fresh temporary directory. Its 10 bytes, all 0x03, are too few for a
    // dBase header, so readList has to throw.
    const QString path = testenv::makeTempDir(QStringLiteral("damaged")) + QStringLiteral("/short.dbf");
    testenv::writeFile(path, QByteArray(10, '\x03'));
    try {
        readList(path);
        // This is reached only if readList returns normally.
        FAIL() << "read";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::BadFormat);
        // The message carries the reason for the short header and ends with the full path exactly
        // as it was given.
        EXPECT_EQ(e.message(), QStringLiteral("dBase 파일이 손상되었습니다 (머리가 짧음): ") + path);
    }
}

TEST(ListReadingTest, ExtensionOfIsLowerCasedWithItsDot)
{
    EXPECT_EQ(extensionOf(QStringLiteral("/a/B.XLSX")), QStringLiteral(".xlsx"));
    // Only the part after the last dot of the file name counts, so ".tar" and the dot in the
    // directory "/a.b" are ignored.
    EXPECT_EQ(extensionOf(QStringLiteral("/a.b/list.tar.Dbf")), QStringLiteral(".dbf"));
    // A file name with no dot gives "." alone, not the text after the dot in the directory name.
    EXPECT_EQ(extensionOf(QStringLiteral("/a.b/list")), QStringLiteral("."));
}

TEST(ListReadingTest, LittleEndianNumbers)
{
    // le16 reads the low byte first, so 0x34 0x12 gives 0x1234. le32 takes four bytes, and its
    // high half comes from 0xFF 0x80.
    const uchar bytes[] = {0x34, 0x12, 0xFF, 0x80};
    EXPECT_EQ(le16(bytes), 0x1234u);
    EXPECT_EQ(le16(bytes + 2), 0x80FFu);
    EXPECT_EQ(le32(bytes), 0x80FF1234u);
}

TEST(ListReadingTest, SameValueTakesEveryEmptyValueAsOne)
{
    // A null QVariant equals a null QString-typed one, but not an integer 0. Text comparison is
    // case-sensitive.
    EXPECT_TRUE(sameValue(QVariant(), QVariant(QMetaType(QMetaType::QString))));
    EXPECT_TRUE(sameValue(QVariant(QStringLiteral("a")), QVariant(QStringLiteral("a"))));
    EXPECT_FALSE(sameValue(QVariant(), QVariant(0)));
    EXPECT_FALSE(sameValue(QVariant(QStringLiteral("a")), QVariant(QStringLiteral("A"))));
}

} // namespace

// Edits put in order (past several chunks and into the temporary file), then
// put again, deleted and put out of order read back as put: found in order,
// backwards and as lists.
TEST(RowEdits, RowsReadBackAsPutInAnyOrder)
{
    constexpr qint64 kCount = 40000;
    RowEdits edits(kCount);
    std::map<qint64, QString> want;
    std::set<qint64> deleted;
    // Each text starts with the round and the index, then holds i % 200 copies of a character
    // offset by i % 50, so rows run from 0 to 199 extra characters.
    auto textOf = [](qint64 i, int round) { return QStringLiteral("%1:%2:").arg(round).arg(i) + QString(int(i % 200), QChar(u'가' + int(i % 50))); };
    auto put = [&](qint64 i, int round) {
        edits.put(i, Row{textOf(i, round), i}, 1);
        want[i] = textOf(i, round);
    };
    for (qint64 i = 0; i < kCount; ++i)
        put(i, 0);
    // The second round overwrites rows at the start, the middle and the last index, and round 1
    // must win.
    for (const qint64 i : {qint64(5), qint64(300), qint64(kCount - 1), qint64(4096)})
        put(i, 1);
    for (const qint64 i : {qint64(7), qint64(513), qint64(20000)}) {
        edits.remove(i);
        want.erase(i);
        deleted.insert(i);
    }
    // Index kCount is one past the first loop's last row, which makes end() kCount + 1.
    put(kCount, 2); // appended
    // The loop steps down by 3 from kCount + 1. The guard skips indexes at or past end() and
    // deleted rows, whose row() is not read here.
    for (qint64 i = kCount + 1; i > 0; i -= 3)
        if (i <= edits.end() - 1 && !deleted.count(i)) {
            ASSERT_EQ(edits.row(i)->value(0).toString(), want.at(i)) << i;
        }
    for (qint64 i = 0; i < edits.end(); ++i) {
        const Row *r = edits.row(i);
        // row() returns a row exactly where want still holds the index, so deleted rows give
        // nullptr.
        ASSERT_EQ(r != nullptr, want.count(i) == 1) << i;
        ASSERT_EQ(edits.isDeleted(i), deleted.count(i) == 1) << i;
        if (r) {
            ASSERT_EQ(r->value(0).toString(), want.at(i)) << i;
        }
    }
    std::vector<qint64> changed;
    for (const auto &[i, t] : want)
        changed.push_back(i);
    // The expected list is ascending, because std::map keys are ordered, and it leaves out the
    // deleted rows.
    EXPECT_EQ(edits.changedIndexes(), changed);
    EXPECT_EQ(edits.deletedIndexes(), std::vector<qint64>(deleted.begin(), deleted.end()));
    // Every put passed 1 as the field mask, but the appended row reports all 64 bits.
    EXPECT_EQ(edits.changedFields(300), quint64(1));
    EXPECT_EQ(edits.changedFields(kCount), ~quint64(0));
}
