// Comma text line ends (CR, LF, CR LF, mixed) and UTF-16 without a mark, in
// every encoding a text list comes in, read whole, read on demand and
// imported alike.
#include "platform/TextCodec.h"
#include "platform/db/ListFile.h"
#include "platform/db/Paradox.h"

#include "common/ByteOrder.h"
#include "common/TestEnv.h"
#include "../fuzz/CommaImportCheck.h"

#include <QFile>

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace plat::db;

namespace {

struct LineEndEncoding {
    const char *name;
    QByteArray (*encode)(const QString &);
};

const LineEndEncoding kLineEndEncodings[] = {
    {"cp949", [](const QString &t) { return plat::toCp949(t); }},
    {"utf-8", [](const QString &t) { return t.toUtf8(); }},
    {"utf-8 behind its mark", [](const QString &t) { return "\xEF\xBB\xBF" + t.toUtf8(); }},
    {"utf-16 le behind its mark", [](const QString &t) { return testenv::utf16(t, true, true); }},
    {"utf-16 be behind its mark", [](const QString &t) { return testenv::utf16(t, false, true); }},
    {"utf-16 le without a mark", [](const QString &t) { return testenv::utf16(t, true, false); }},
    {"utf-16 be without a mark", [](const QString &t) { return testenv::utf16(t, false, false); }},
};

// The records of a table as texts (an empty value as an empty text).
QVector<QStringList> lineEndTableRecords(const TableData &t)
{
    QVector<QStringList> out;
    for (const Row &row : t.rows) {
        QStringList values;
        for (const QVariant &v : row)
            values << v.toString();
        out << values;
    }
    return out;
}

// The records the file imports as (checked against the whole text's import),
// or a refusal's message.
struct ImportedRecords {
    QStringList names;
    QVector<QStringList> records;
    QString refusal;
};

ImportedRecords importBoth(const QString &path, const QByteArray &bytes)
{
    testenv::writeFile(path, bytes);
    const CommaImport streamed = commaImportStreamed(path), whole = commaImportWhole(path);
    EXPECT_TRUE(sameCommaImport(streamed, whole)) << streamed.notice.toStdString() << " / " << whole.notice.toStdString();
    std::string why;
    EXPECT_TRUE(sameTextRows(path, &why)) << why;
    ImportedRecords out;
    if (!streamed.ok) {
        out.refusal = streamed.notice;
        return out;
    }
    const TableData t = readParadox(importCommaText(path));
    for (const FieldDef &f : t.fields)
        out.names << f.name;
    out.records = lineEndTableRecords(t);
    return out;
}

QStringList lineValues(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *t : texts)
        out << QString::fromUtf8(t);
    return out;
}

} // namespace

// A record ends at CR, LF or CR LF outside quotation marks, however the
// file mixes them; a line break inside quotation marks stays in the value.
TEST(CommaLineEnds, EveryLineEndEndsARecordInEveryEncoding)
{
    QString manyCr = QStringLiteral("이름,주소\r");
    QVector<QStringList> manyRecords;
    for (int i = 0; i < 6000; ++i) {
        manyCr += QStringLiteral("김철수%1,서울특별시 마포구 %1\r").arg(i);
        manyRecords << QStringList{QStringLiteral("김철수%1").arg(i), QStringLiteral("서울특별시 마포구 %1").arg(i)};
    }
    for (int i = 0; i < 3; ++i) {
        manyCr += QStringLiteral("박%1,부산\r\n").arg(i);
        manyRecords << QStringList{QStringLiteral("박%1").arg(i), QStringLiteral("부산")};
    }
    const QVector<QStringList> kimPark{lineValues({"김", "서울"}), lineValues({"박", "부산"})};
    const struct {
        const char *name;
        QString text;
        QStringList names;
        QVector<QStringList> records;
    } cases[] = {
        {"an LF inside quotes, CR lines", QStringLiteral("이름,메모\r김,\"첫 줄\n둘째 줄\"\r박,부산\r"), lineValues({"이름", "메모"}),
         {lineValues({"김", "첫 줄\n둘째 줄"}), lineValues({"박", "부산"})}},
        {"CR LF after the names only", QStringLiteral("이름,주소\r\n김,서울\r박,부산\r"), lineValues({"이름", "주소"}), kimPark},
        {"CR LF at the very end", QStringLiteral("이름,주소\r김,서울\r박,부산\r\n"), lineValues({"이름", "주소"}), kimPark},
        {"LF lines, a CR line between", QStringLiteral("이름,주소\n김,서울\r박,부산\n"), lineValues({"이름", "주소"}), kimPark},
        {"a CR inside quotes, CR LF lines", QStringLiteral("이름,주소\r\n김,\"서울\r종로\"\r\n박,부산\r\n"),
         lineValues({"이름", "주소"}), {lineValues({"김", "서울\r종로"}), lineValues({"박", "부산"})}},
        {"CR lines, no last line end", QStringLiteral("이름,주소\r김,서울\r박,부산"), lineValues({"이름", "주소"}), kimPark},
        {"6000 CR records then 3 CR LF ones", manyCr, lineValues({"이름", "주소"}), manyRecords},
    };
    const QString folder = testenv::makeTempDir(QStringLiteral("line-ends"));
    for (const auto &c : cases)
        for (const auto &e : kLineEndEncodings) {
            SCOPED_TRACE(std::string(c.name) + ", " + e.name);
            const QByteArray bytes = e.encode(c.text);
            const CommaText whole = parseCommaText(bytes);
            EXPECT_EQ(whole.names, c.names);
            EXPECT_EQ(whole.lines, c.records);
            EXPECT_EQ(commaTextNotice(whole), QString());
            const ImportedRecords imported = importBoth(folder + QStringLiteral("/list.txt"), bytes);
            EXPECT_EQ(imported.refusal, QString());
            EXPECT_EQ(imported.names, c.names);
            EXPECT_EQ(imported.records, c.records);
        }
}

// The import reads the file in pieces of 256 KiB: a CR LF whose CR is the
// last byte of a piece read is still one line end, whatever comes before.
TEST(CommaLineEnds, CrLfAcrossAPieceReadIsOneLineEnd)
{
    constexpr qsizetype kRead = 1 << 18;
    const QString folder = testenv::makeTempDir(QStringLiteral("line-ends"));
    for (const QByteArray &start : {QByteArray(), QByteArray("\xEF\xBB\xBF")})
        for (const char *before : {"\r", "\n", "\r\n"}) {
            SCOPED_TRACE(std::string(start.isEmpty() ? "" : "marked, ") + (before[0] == '\r' && !before[1] ? "CR" : before[0] == '\n' ? "LF" : "CR LF") + " lines before");
            QByteArray bytes = start + "NAME,VALUE" + before;
            qint64 records = 0;
            // Records up to the boundary, the last of them ending in CR LF
            // with its CR at byte kRead - 1.
            while (bytes.size() < kRead - 40) {
                bytes += "kim" + QByteArray::number(records++) + ",seoul" + before;
            }
            QByteArray last = "lee," + QByteArray(kRead - 1 - bytes.size() - 4, 'x');
            bytes += last + "\r\n";
            ++records;
            ASSERT_EQ(bytes.at(kRead - 1), '\r');
            ASSERT_EQ(bytes.at(kRead), '\n');
            bytes += "park,busan\r\n";
            ++records;
            const ImportedRecords imported = importBoth(folder + QStringLiteral("/piece.txt"), bytes);
            EXPECT_EQ(imported.refusal, QString());
            ASSERT_EQ(imported.records.size(), records);
            EXPECT_EQ(imported.records[records - 2], (QStringList{QStringLiteral("lee"), QString::fromLatin1(last.mid(4))}));
            EXPECT_EQ(imported.records.back(), (QStringList{QStringLiteral("park"), QStringLiteral("busan")}));
        }
}

// UTF-16 without a mark that holds no line end, and Hangul alone: read in
// its byte order, or refused as UTF-16 whose byte order is unknown; bytes
// with many zeros that are no text are refused as UTF-16 rather than read
// as garbage. Whole and imported alike.
TEST(CommaLineEnds, Utf16WithoutMarkOrLineEndReadsOrIsRefusedAsUtf16)
{
    const auto counting = [](int n, int zerosEvery) {
        QByteArray b;
        for (int i = 0; i < n; ++i)
            b += i % zerosEvery == 0 ? QByteArray(2, '\0') : QByteArray(1, char(0x80 + (i * 37) % 120)) + char(0x90 + i % 50);
        return b;
    };
    QByteArray utf32;
    for (QChar c : QStringLiteral("NAME,ADDR\r\nkim,seoul\r\n"))
        utf32 += QByteArray(1, char(c.unicode())) + QByteArray(3, '\0');
    const struct {
        const char *name;
        QByteArray bytes;
        QString read; // the one field name; empty: refused as UTF-16
    } cases[] = {
        {"seoul, little endian", testenv::utf16(QStringLiteral("서울특별시마포구"), true, false), QStringLiteral("서울특별시마포구")},
        {"seoul, big endian", testenv::utf16(QStringLiteral("서울특별시마포구"), false, false), QStringLiteral("서울특별시마포구")},
        {"separator-like low bytes, little endian", testenv::utf16(QStringLiteral("갊갬갉갊갬"), true, false), QStringLiteral("갊갬갉갊갬")},
        {"separator-like low bytes, big endian", testenv::utf16(QStringLiteral("갊갬갉갊갬"), false, false), QStringLiteral("갊갬갉갊갬")},
        {"four bytes, little endian", testenv::utf16(QStringLiteral("이름"), true, false), QStringLiteral("이름")},
        {"four bytes, big endian", testenv::utf16(QStringLiteral("이름"), false, false), QStringLiteral("이름")},
        {"a zero byte, little endian", testenv::utf16(QStringLiteral("가나다라"), true, false), QStringLiteral("가나다라")},
        {"Hangul in both byte orders", QByteArray("\xC9\xC9\xC9\xC9\xC9\xC9"), QString()},
        {"zero pairs among bytes of no text", counting(400, 4), QString()},
        {"zero pairs every other unit", counting(400, 2), QString()},
        {"a zip header", QByteArray("PK\x03\x04\x14\0\0\0\x08\0\0\0!\0\xE3\x91\x3C\x12\0\0\0\0\0\0\0\0\0\0\0\0", 34), QString()},
        {"UTF-32", utf32, QString()},
    };
    const QString folder = testenv::makeTempDir(QStringLiteral("no-mark"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString whole;
        try {
            const CommaText t = parseCommaText(c.bytes);
            whole = t.names.join(QLatin1Char('|'));
            EXPECT_TRUE(t.lines.isEmpty());
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::BadFormat);
            EXPECT_TRUE(e.message().contains(QStringLiteral("UTF-16"))) << e.message().toStdString();
        }
        EXPECT_EQ(whole, c.read);
        const ImportedRecords imported = importBoth(folder + QStringLiteral("/unicode.txt"), c.bytes);
        if (c.read.isEmpty()) {
            EXPECT_TRUE(imported.refusal.contains(QStringLiteral("UTF-16"))) << imported.refusal.toStdString();
        } else {
            EXPECT_EQ(imported.names, QStringList{c.read});
            EXPECT_TRUE(imported.records.isEmpty());
        }
    }
}

// Without a mark, bytes are taken for UTF-16 only when their units read as
// text: units that are all control characters in one byte order, or control
// characters among too few others, are no text; bytes that are neither UTF-8
// nor CP949 with one zero in four to one in eight (in either place of a
// unit) are no text either. Those are refused as UTF-16 of unknown byte
// order, never read; text with a rare control character still reads. Whole,
// read on demand and imported alike.
TEST(CommaLineEnds, Utf16GuessRefusesControlCharactersAndZerosOfNoText)
{
    // n units of control characters (no tab, LF or CR), in one byte order.
    const auto controls = [](int n, bool little) {
        QString t;
        for (int i = 0; i < n; ++i) {
            const char16_t c = i % 3 == 2 ? char16_t(0x7F + i % 0x21) : char16_t(1 + i % 8);
            t += QChar(c);
        }
        return testenv::utf16(t, little, false);
    };
    // ASCII letters with a control character (C0, or C1 from 0x80) every
    // `every` units.
    const auto someControls = [](int n, int every, char16_t first, bool little) {
        QString t;
        for (int i = 0; i < n; ++i)
            t += i % every == every - 1 ? QChar(char16_t(first + i % 7)) : QChar(char16_t('A' + i % 26));
        return testenv::utf16(t, little, false);
    };
    // Bytes of no text (continuation and unassigned lead bytes), the last of
    // every `every` bytes a zero.
    const auto zeros = [](int n, int every) {
        QByteArray b;
        for (int i = 0; i < n; ++i)
            b += i % every == every - 1 ? '\0' : char(0x80 + (i * 7) % 0x20);
        return b;
    };
    // A text with one control character among 60 others.
    QString rare = QStringLiteral("NAME,NOTE\r\n");
    for (int i = 0; i < 8; ++i)
        rare += QStringLiteral("kim%1,seoul jongno-gu sejong-daero\x01 road %1\r\n").arg(i);
    struct Case {
        std::string name;
        QByteArray bytes;
        bool read; // else refused as UTF-16
    };
    std::vector<Case> cases = {
        {"control characters, little endian", controls(200, true), false},
        {"control characters, big endian", controls(200, false), false},
        {"control characters, 16 of them", controls(16, true), false},
        {"ASCII and control characters in turn, little endian", someControls(200, 2, 0x01, true), false},
        {"ASCII and control characters in turn, big endian", someControls(200, 2, 0x01, false), false},
        {"ASCII and C1 control characters in turn", someControls(200, 2, 0x85, true), false},
        {"a control character in ten units", someControls(400, 10, 0x01, true), false},
        {"a C1 control character in ten units", someControls(400, 10, 0x80, false), false},
        {"a rare control character, little endian", testenv::utf16(rare, true, false), true},
        {"a rare control character, big endian", testenv::utf16(rare, false, false), true},
    };
    for (int every = 4; every <= 8; ++every)
        for (const int n : {every * 60, every * 600}) {
            const QByteArray b = zeros(n, every);
            for (const QByteArray &bytes : {b, b.mid(1) + b.left(1)})
                ASSERT_FALSE(plat::isValidUtf8(bytes) || plat::isValidCp949(bytes)) << every;
            cases.push_back({"one zero in " + std::to_string(every) + ", " + std::to_string(n) + " bytes", b, false});
            cases.push_back({"one zero in " + std::to_string(every) + ", " + std::to_string(n) + " bytes, turned", b.mid(1) + b.left(1), false});
        }
    const QString folder = testenv::makeTempDir(QStringLiteral("utf16-guess"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString refusal;
        try {
            const CommaText t = parseCommaText(c.bytes);
            EXPECT_TRUE(c.read) << "read as " << t.names.join(QLatin1Char('|')).toStdString();
            if (c.read) {
                EXPECT_EQ(t.names, (QStringList{QStringLiteral("NAME"), QStringLiteral("NOTE")}));
                ASSERT_EQ(t.lines.size(), 8);
                EXPECT_TRUE(t.lines[7][1].contains(QChar(1)));
            }
        } catch (const DbError &e) {
            refusal = e.message();
            EXPECT_EQ(e.kind(), DbError::Kind::BadFormat);
        }
        EXPECT_EQ(refusal.contains(QStringLiteral("UTF-16")), !c.read) << refusal.toStdString();
        const ImportedRecords imported = importBoth(folder + QStringLiteral("/guess.txt"), c.bytes);
        EXPECT_EQ(imported.refusal.contains(QStringLiteral("UTF-16")), !c.read) << imported.refusal.toStdString();
    }
}
