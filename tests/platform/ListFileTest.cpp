#include "platform/TextCodec.h"
#include "platform/db/JetWriter.h"
#include "platform/db/ListDataSet.h"
#include "platform/db/ListFile.h"

#include "common/ByteOrder.h"
#include "common/TestEnv.h"
#include "common/XlsFixture.h"
#include "common/XlsxParts.h"
#include "../fuzz/CommaImportCheck.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <shapefil.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <gtest/gtest.h>

using namespace plat::db;

namespace {

using testenv::fileBytes;

QString dir() { return testenv::makeTempDir(QStringLiteral("list")); }

// A dBase table written by shapelib: NAME C(20), AGE N(5), PRICE N(10,2),
// OK L, BORN D; texts given as bytes (CP949 or UTF-8).
QString makeDbf(const QString &path, const QVector<QList<QByteArray>> &rows)
{
    DBFHandle h = DBFCreate(QFile::encodeName(path).constData());
    EXPECT_TRUE(h);
    DBFAddField(h, "NAME", FTString, 20, 0);
    DBFAddField(h, "AGE", FTInteger, 5, 0);
    DBFAddField(h, "PRICE", FTDouble, 10, 2);
    DBFAddField(h, "OK", FTLogical, 1, 0);
    DBFAddNativeFieldType(h, "BORN", 'D', 8, 0);
    for (int r = 0; r < rows.size(); ++r) {
        const QList<QByteArray> &v = rows[r];
        DBFWriteStringAttribute(h, r, 0, v[0].constData());
        v[1].isEmpty() ? DBFWriteNULLAttribute(h, r, 1) : DBFWriteIntegerAttribute(h, r, 1, v[1].toInt());
        DBFWriteDoubleAttribute(h, r, 2, v[2].toDouble());
        DBFWriteLogicalAttribute(h, r, 3, v[3][0]);
        DBFWriteAttributeDirectly(h, r, 4, const_cast<char *>(v[4].constData()));
    }
    DBFClose(h);
    return path;
}

QString sampleDbf(const QString &folder)
{
    return makeDbf(folder + QStringLiteral("/list.dbf"),
                   {{plat::toCp949(QStringLiteral("홍길동")), "31", "1200.5", "T", "19900101"},
                    {"Kim \"Q\" O'Neil", "45", "0", "F", "20001231"},
                    {plat::toCp949(QStringLiteral("이순신")), "", "7", "T", "19991010"}});
}

// A workbook written by libxlsxwriter: sheet "명단" with NAME, ZIP, AGE and a
// second sheet "Other".
QString sampleXlsx(const QString &folder, bool rows = true)
{
    const QString path = folder + QStringLiteral("/list.xlsx");
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "명단");
    worksheet_write_string(ws, 0, 0, "NAME", nullptr);
    worksheet_write_string(ws, 0, 1, "ZIP", nullptr);
    worksheet_write_string(ws, 0, 2, "AGE", nullptr);
    if (rows) {
        worksheet_write_string(ws, 1, 0, "홍길동", nullptr);
        worksheet_write_string(ws, 1, 1, "110-061", nullptr);
        worksheet_write_number(ws, 1, 2, 31, nullptr);
        worksheet_write_string(ws, 2, 0, "Kim \"Q\" <O'Neil> & co", nullptr);
        worksheet_write_number(ws, 2, 2, 45, nullptr);
        worksheet_write_string(ws, 3, 0, "이순신", nullptr);
        worksheet_write_string(ws, 3, 1, "600-010", nullptr);
        worksheet_write_number(ws, 3, 2, 27, nullptr);
        worksheet_write_string(ws, 3, 5, "beside the list", nullptr);
    }
    lxw_worksheet *other = workbook_add_worksheet(wb, "Other");
    worksheet_write_string(other, 0, 0, "untouched", nullptr);
    EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);
    return path;
}

QStringList texts(const ListData &d, int field)
{
    QStringList out;
    for (const Row &r : d.rows)
        out << valueToText(r.value(field), d.fields[field].type);
    return out;
}

} // namespace

TEST(ListFile, KindByExtension)
{
    EXPECT_EQ(listKindOf(QStringLiteral("/a/LIST.DB")), ListKind::Paradox);
    EXPECT_EQ(listKindOf(QStringLiteral("/a/label.tmp")), ListKind::Paradox);
    EXPECT_EQ(listKindOf(QStringLiteral("/a/d.dbl")), ListKind::Paradox);
    EXPECT_EQ(listKindOf(QStringLiteral("/a/d.Bbl")), ListKind::Paradox);
    EXPECT_EQ(listKindOf(QStringLiteral("/a/d.dbf")), ListKind::DBase);
    EXPECT_EQ(listKindOf(QStringLiteral("/a/d.mdb")), ListKind::Access);
    EXPECT_EQ(listKindOf(QStringLiteral("/a/d.xls")), ListKind::Xls);
    EXPECT_EQ(listKindOf(QStringLiteral("/a/d.XLSX")), ListKind::Xlsx);
    EXPECT_EQ(listKindOf(QStringLiteral("/a/d.txt")), ListKind::Text);
    EXPECT_EQ(listKindOf(QStringLiteral("/a/d.csv")), ListKind::Text);
    EXPECT_EQ(listKindOf(QStringLiteral("/a/d.CSV")), ListKind::Text);
    EXPECT_EQ(listKindOf(QStringLiteral("/a/d.text")), ListKind::None);
}

// ---- comma text

// A value in quotation marks is one value; the values of each case's second line.
TEST(CommaText, QuotedValuesAreOneValue)
{
    const struct {
        const char *name;
        const char *line;
        QStringList values;
    } cases[] = {
        {"comma inside", "kim,\"대구, 중구\",110", {"kim", "대구, 중구", "110"}},
        {"doubled mark", "\"a \"\"b\"\" c\",2,3", {"a \"b\" c", "2", "3"}},
        {"empty quoted", "\"\",,\"\"", {"", "", ""}},
        {"line break inside", "\"1층\r\n2층\",x,y", {"1층\n2층", "x", "y"}},
        // CRs before a line feed belong to the line end: a written value
        // never holds one there, and reads back as it was.
        {"line break with two CRs inside", "\"1층\r\r\n2층\",x,y", {"1층\n2층", "x", "y"}},
        {"lone CR inside", "\"1층\r2층\",x,y", {"1층\r2층", "x", "y"}},
        {"mark inside a plain value", "12\" pipe,a\"b,c", {"12\" pipe", "a\"b", "c"}},
        {"text after the closing mark", "\"ab\"cd,x,y", {"abcd", "x", "y"}},
        {"never closed", "\"abc,def,g", {"\"abc", "def", "g"}},
    };
    for (const auto &c : cases) {
        const CommaText t = parseCommaText(QByteArray("A,B,C\r\n") + c.line + "\r\nlast,1,2\r\n");
        ASSERT_EQ(t.lines.size(), 2) << c.name;
        EXPECT_EQ(t.lines[0], c.values) << c.name;
        EXPECT_EQ(t.lines[1], (QStringList{"last", "1", "2"})) << c.name;
        const CommaText back = parseCommaText("A,B,C\n" + commaTextLine(t.lines[0]).toUtf8());
        ASSERT_EQ(back.lines.size(), 1) << c.name;
        EXPECT_EQ(back.lines[0], t.lines[0]) << c.name;
    }
    // Names may be quoted too; a trailing "," adds no name.
    const CommaText t = parseCommaText("\"이름\",\"주소, 상세\",ZIP,\n");
    EXPECT_EQ(t.names, (QStringList{QStringLiteral("이름"), QStringLiteral("주소, 상세"), QStringLiteral("ZIP")}));
}

// Lines with fewer or more values than names are named by their line in the
// file; blank lines and surplus empty values go unmentioned.
TEST(CommaText, NoticeNamesLinesWithMoreOrFewerValues)
{
    const CommaText t = parseCommaText("NAME,ADDR,ZIP\n"
                                       "kim\n"                          // line 2: fewer
                                       "\"lee\",\"two\nlines\",100\n"   // lines 3-4: fits
                                       "park,busan,600,\"대구, 중구\",x\n" // line 5: more
                                       "choi,seoul,700,,\n"             // line 6: surplus empty
                                       "\n"                             // line 7: blank
                                       "jung,a,b\n");
    EXPECT_EQ(t.lineNumbers, (QVector<int>{2, 3, 5, 6, 7, 8}));
    const QString notice = commaTextNotice(t);
    EXPECT_TRUE(notice.contains(QStringLiteral("2번째 줄: 값 1개"))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("5번째 줄: 값 5개"))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("대구, 중구,x"))) << notice.toStdString();
    for (const char *quiet : {"3번째", "4번째", "6번째", "7번째", "8번째"})
        EXPECT_FALSE(notice.contains(QString::fromUtf8(quiet))) << quiet;
    EXPECT_EQ(commaTextNotice(parseCommaText("A,B\n1,2\n\n3,4,\n")), QString());

    // The table keeps what fits: missing values empty, surplus ones dropped.
    const TableData table = commaTextTable(t);
    ASSERT_EQ(table.rows.size(), 6);
    EXPECT_FALSE(table.rows[0][1].isValid());
    EXPECT_EQ(table.rows[1][1].toString(), QStringLiteral("two\nlines"));
    EXPECT_EQ(table.rows[2].size(), 3);

    // Values written back as comma text read as they were.
    const QStringList values{QStringLiteral("대구, 중구"), QStringLiteral("a \"b\""), QStringLiteral("1\n2"), QString(),
                             QStringLiteral("plain")};
    EXPECT_EQ(commaTextLine(values), QStringLiteral("\"대구, 중구\",\"a \"\"b\"\"\",\"1\n2\",,plain"));
    EXPECT_EQ(parseCommaText("X\n" + commaTextLine(values).toUtf8()).lines, QVector<QStringList>{values});
}

TEST(CommaText, ReadsCp949AndUtf8)
{
    const QString korean = QStringLiteral("이름,주소\n홍길동,서울\n");
    for (const QByteArray &bytes : {plat::toCp949(korean), korean.toUtf8(), QByteArray("\xEF\xBB\xBF") + korean.toUtf8()}) {
        const CommaText t = parseCommaText(bytes);
        EXPECT_EQ(t.names, (QStringList{QStringLiteral("이름"), QStringLiteral("주소")}));
        ASSERT_EQ(t.lines.size(), 1);
        EXPECT_EQ(t.lines[0][0], QStringLiteral("홍길동"));
    }
}

namespace {

using testenv::utf16;

// The table text of these bytes imports into, written at path; the import
// read line by line and the one of the whole text must agree.
TableData importedAlike(const QString &path, const QByteArray &bytes)
{
    testenv::writeFile(path, bytes);
    const CommaImport streamed = commaImportStreamed(path);
    EXPECT_TRUE(streamed.ok) << streamed.notice.toStdString();
    EXPECT_TRUE(sameCommaImport(streamed, commaImportWhole(path)));
    std::string why;
    EXPECT_TRUE(sameTextRows(path, &why)) << why;
    return streamed.ok ? readParadox(importCommaText(path)) : TableData();
}

} // namespace

// CP949 and UTF-8 text whose lines end with CR alone (as an old Macintosh
// writes it) reads line by line, whole and imported alike; a line break
// inside quotation marks stays in the value as it is.
TEST(CommaText, EightBitTextWithCrLinesReadsItsLines)
{
    const QString text = QStringLiteral("이름,주소\r홍길동,\"서울\r종로\"\rkim,부산\r");
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"cp949", plat::toCp949(text)},
        {"utf-8", text.toUtf8()},
        {"utf-8 behind its mark", "\xEF\xBB\xBF" + text.toUtf8()},
        {"cp949 without a last line end", plat::toCp949(text.chopped(1))},
    };
    const QString folder = dir();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const CommaText t = parseCommaText(c.bytes);
        EXPECT_EQ(t.names, (QStringList{QStringLiteral("이름"), QStringLiteral("주소")}));
        EXPECT_EQ(t.lines, (QVector<QStringList>{{QStringLiteral("홍길동"), QStringLiteral("서울\r종로")},
                                                 {QStringLiteral("kim"), QStringLiteral("부산")}}));
        const TableData table = importedAlike(folder + QStringLiteral("/mac.txt"), c.bytes);
        ASSERT_EQ(table.rows.size(), 2);
        EXPECT_EQ(table.rows[0][1].toString(), QStringLiteral("서울\r종로"));
        EXPECT_EQ(table.rows[1][0].toString(), QStringLiteral("kim"));
    }
}

// A spreadsheet's Unicode text (UTF-16 behind its mark, values parted by
// tabs) and UTF-8 behind its mark read as the program that wrote them shows
// them, whole and imported alike.
TEST(CommaText, ReadsTextByItsMark)
{
    const QString tabbed = QStringLiteral("이름\t주소\r\n홍길동\t\"서울, 종로\"\r\nkim\t부산\r\n");
    const QString comma = QStringLiteral("이름,주소\r\n홍길동,\"서울, 종로\"\r\nkim,부산\r\n");
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"utf-16 le, tabs", utf16(tabbed, true)},
        {"utf-16 be, tabs", utf16(tabbed, false)},
        {"utf-16 le, commas", utf16(comma, true)},
        {"utf-8 mark, commas", QByteArray("\xEF\xBB\xBF") + comma.toUtf8()},
    };
    const QString folder = dir();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const CommaText t = parseCommaText(c.bytes);
        EXPECT_EQ(t.names, (QStringList{QStringLiteral("이름"), QStringLiteral("주소")}));
        EXPECT_EQ(t.lines, (QVector<QStringList>{{QStringLiteral("홍길동"), QStringLiteral("서울, 종로")},
                                                 {QStringLiteral("kim"), QStringLiteral("부산")}}));
        const TableData table = importedAlike(folder + QStringLiteral("/unicode.txt"), c.bytes);
        ASSERT_EQ(table.rows.size(), 2);
        EXPECT_EQ(table.fields[0].name, QStringLiteral("이름"));
        EXPECT_EQ(table.rows[0][1].toString(), QStringLiteral("서울, 종로"));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("unicode.txt"), QStringLiteral("unicode.txt.db")}));
    }
}

// UTF-16 text is parted by tabs unless its names are parted by commas
// (outside quotation marks); text without a mark is known by the zero beside
// each line end and separator. Whole and imported alike.
TEST(CommaText, Utf16TextFindsItsSeparatorAndItsByteOrder)
{
    const QString oneColumn = QStringLiteral("도시\r\n서울, 한국\r\n부산\r\n");
    const QString tabInName = QStringLiteral("\"이\t름\",주소,우편,전화\r\n홍,서울,100,02\r\n");
    const QString tabbed = QStringLiteral("이름\t주소\r\n홍길동\t서울, 종로\r\n");
    const QString comma = QStringLiteral("이름,주소\r\n홍길동,\"서울, 종로\"\r\n");
    const QStringList hong{QStringLiteral("홍길동"), QStringLiteral("서울, 종로")};
    const struct {
        const char *name;
        QByteArray bytes;
        QStringList names;
        QStringList first;
    } cases[] = {
        {"one column", utf16(oneColumn, true, true), {QStringLiteral("도시")}, {QStringLiteral("서울, 한국")}},
        {"one column, big endian", utf16(oneColumn, false, true), {QStringLiteral("도시")}, {QStringLiteral("서울, 한국")}},
        {"a tab inside a quoted name", utf16(tabInName, true, true),
         {QStringLiteral("이\t름"), QStringLiteral("주소"), QStringLiteral("우편"), QStringLiteral("전화")},
         {QStringLiteral("홍"), QStringLiteral("서울"), QStringLiteral("100"), QStringLiteral("02")}},
        {"no mark, little endian, tabs", utf16(tabbed, true, false), {QStringLiteral("이름"), QStringLiteral("주소")}, hong},
        {"no mark, big endian, tabs", utf16(tabbed, false, false), {QStringLiteral("이름"), QStringLiteral("주소")}, hong},
        {"no mark, little endian, commas", utf16(comma, true, false), {QStringLiteral("이름"), QStringLiteral("주소")}, hong},
        {"no mark, one column", utf16(oneColumn, true, false), {QStringLiteral("도시")}, {QStringLiteral("서울, 한국")}},
    };
    const QString folder = dir();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const CommaText t = parseCommaText(c.bytes);
        EXPECT_EQ(t.names, c.names);
        ASSERT_FALSE(t.lines.isEmpty());
        EXPECT_EQ(t.lines[0], c.first);
        const TableData table = importedAlike(folder + QStringLiteral("/unicode.txt"), c.bytes);
        ASSERT_FALSE(table.rows.isEmpty());
        EXPECT_EQ(table.rows[0][0].toString(), c.first[0]);
    }
    // Text of one byte a character with a zero in a value stays such text;
    // so does any behind the UTF-8 mark (as comma text is written).
    const CommaText cp949 = parseCommaText(QByteArray("A,B\r\nx\0,y\r\n", 12));
    EXPECT_EQ(cp949.names, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    const CommaText marked = parseCommaText(QByteArray("\xEF\xBB\xBF" "A\n\0,\0,\0,\0\n", 14));
    EXPECT_EQ(marked.names, QStringList{QStringLiteral("A")});
    EXPECT_EQ(marked.lines.value(0).size(), 4);
}

// UTF-16 without a mark is known by its characters, whatever its line ends
// and however many of its bytes look like separators; 8-bit text stays 8-bit
// text. Whole and imported alike.
TEST(CommaText, Utf16WithoutMarkIsKnownByItsCharacters)
{
    const auto chars = [](std::initializer_list<char32_t> cs) {
        QString s;
        for (char32_t c : cs)
            s += QString::fromUcs4(&c, 1);
        return s;
    };
    // Hangul whose low byte is a tab, LF, CR, comma or quotation mark, and
    // emoji whose second halves end in a tab or LF.
    const QString sepLike1 = chars({0xAC0A, 0xAC0D, 0x1F609}), sepLike2 = chars({0xAC2C, 0xAC09});
    const QString sepLike3 = chars({0xAC22, 0x1F60A, 0xAC0A}), sepLike4 = chars({0x1F609, 0x1F609});
    const struct {
        const char *name;
        QStringList names, record;
    } contents[] = {
        {"ascii", {"NAME", "ADDR", "ZIP"}, {"kim", "Seoul 1-2", "03000"}},
        {"korean", {QStringLiteral("이름"), QStringLiteral("주소")}, {QStringLiteral("홍길동"), QStringLiteral("서울 종로")}},
        {"emoji", {QStringLiteral("😉"), QStringLiteral("🎉🎉")}, {QStringLiteral("🙂"), QStringLiteral("😉😉😉")}},
        {"separator-like low bytes", {sepLike1, sepLike2}, {sepLike3, sepLike4}},
    };
    const struct {
        const char *name;
        const char *end; // nullptr: the name line alone, without a line end
    } ends[] = {{"LF", "\n"}, {"CRLF", "\r\n"}, {"CR", "\r"}, {"no line end", nullptr}};
    const QString folder = dir();
    for (const bool little : {true, false})
        for (const auto &c : contents)
            for (const auto &e : ends) {
                SCOPED_TRACE(std::string(little ? "LE, " : "BE, ") + c.name + ", " + e.name);
                const QString end = QString::fromLatin1(e.end ? e.end : "");
                const QString text = e.end ? c.names.join(QLatin1Char(',')) + end + c.record.join(QLatin1Char(',')) + end
                                             + c.record.join(QLatin1Char(',')) + end
                                           : c.names.join(QLatin1Char(','));
                const QByteArray bytes = utf16(text, little, false);
                const CommaText t = parseCommaText(bytes);
                EXPECT_EQ(t.names, c.names);
                const QVector<QStringList> records = e.end ? QVector<QStringList>{c.record, c.record} : QVector<QStringList>();
                EXPECT_EQ(t.lines, records);
                const TableData table = importedAlike(folder + QStringLiteral("/unicode.txt"), bytes);
                ASSERT_EQ(table.fields.size(), c.names.size());
                EXPECT_EQ(table.fields[0].name, c.names[0]);
                ASSERT_EQ(table.rows.size(), e.end ? 2 : 0);
                if (e.end) {
                    EXPECT_EQ(table.rows[1][1].toString(), c.record[1]);
                }
            }

    // 8-bit text is never taken for UTF-16: CP949 Hangul pairs read as
    // big-endian units are Hangul too, and a zero in a value is a character.
    const QString korean = QStringLiteral("이름,주소\r\n홍길동,서울 종로\r\n");
    const struct {
        const char *name;
        QByteArray bytes;
        QStringList names;
    } eightBit[] = {
        {"cp949", plat::toCp949(korean), {QStringLiteral("이름"), QStringLiteral("주소")}},
        {"utf-8", korean.toUtf8(), {QStringLiteral("이름"), QStringLiteral("주소")}},
        {"cp949 of Hangul alone", plat::toCp949(QStringLiteral("가나다라")), {QStringLiteral("가나다라")}},
        {"cp949 with a zero in a value", plat::toCp949(korean) + QByteArray("x\0,y\r\n", 6), {QStringLiteral("이름"), QStringLiteral("주소")}},
        {"utf-8 with a zero in a value", QByteArray("A,B\nx\0,y\n", 9), {"A", "B"}},
    };
    for (const auto &c : eightBit) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseCommaText(c.bytes).names, c.names);
        const TableData table = importedAlike(folder + QStringLiteral("/eight.txt"), c.bytes);
        ASSERT_FALSE(table.fields.isEmpty());
        EXPECT_EQ(table.fields[0].name, c.names[0]);
    }

    // UTF-16 whose byte order turns half way (a byte lost) is refused with
    // a word, whole and imported alike, rather than read as garbage.
    QByteArray turned = utf16(QStringLiteral("NAME,ADDR\r\nkim,Seoul\r\nlee,Busan\r\n"), true, false);
    turned.remove(turned.size() / 2, 1);
    try {
        parseCommaText(turned);
        ADD_FAILURE() << "read";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::BadFormat);
        EXPECT_TRUE(e.message().contains(QStringLiteral("UTF-16"))) << e.message().toStdString();
    }
    const QString path = folder + QStringLiteral("/turned.txt");
    testenv::writeFile(path, turned);
    const CommaImport streamed = commaImportStreamed(path);
    EXPECT_FALSE(streamed.ok);
    EXPECT_TRUE(sameCommaImport(streamed, commaImportWhole(path)));
}

// Broken UTF-16 (a surrogate without its partner) reads as U+FFFD, whole and
// imported alike, and a value written back reads back the same; a pair stays
// one character.
TEST(CommaText, BrokenUnicodeTextReadsAsReplacementCharacters)
{
    const QChar high(0xD83D), low(0xDE00);
    const QString pair = QString(high) + low;
    const struct {
        const char *name;
        QString value;
        QString read;
    } cases[] = {
        {"a first half alone", QStringLiteral("a") + high + QStringLiteral("b"), QStringLiteral("a\uFFFDb")},
        {"a second half alone", QString(low) + QStringLiteral("b"), QStringLiteral("\uFFFDb")},
        {"a first half at the end", QStringLiteral("a") + high, QStringLiteral("a\uFFFD")},
        {"a whole pair", pair, pair},
    };
    const QString folder = dir();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QStringLiteral("NAME\tX\r\n") + c.value + QStringLiteral("\t1\r\n");
        QByteArray bytes("\xFF\xFE");
        for (QChar ch : text)
            bytes.append(char(ch.unicode() & 0xFF)).append(char(ch.unicode() >> 8));
        const CommaText t = parseCommaText(bytes);
        ASSERT_EQ(t.lines.size(), 1);
        EXPECT_EQ(t.lines[0][0], c.read);
        const CommaText back = parseCommaText("X\n" + commaTextLine(t.lines[0]).toUtf8());
        ASSERT_EQ(back.lines.size(), 1);
        EXPECT_EQ(back.lines[0], t.lines[0]);
        const QString path = folder + QStringLiteral("/broken.txt");
        testenv::writeFile(path, bytes);
        const CommaImport streamed = commaImportStreamed(path);
        ASSERT_TRUE(streamed.ok) << streamed.notice.toStdString();
        EXPECT_TRUE(sameCommaImport(streamed, commaImportWhole(path)));
        QFile::remove(path);
        QFile::remove(path + QStringLiteral(".db"));
    }
}

TEST(CommaText, BadNameLinesAreRefused)
{
    for (const QByteArray &bytes : {QByteArray(), QByteArray("\n"), QByteArray("A,,B\n"), QByteArray("A,b,a\n")}) {
        try {
            parseCommaText(bytes);
            ADD_FAILURE() << bytes.constData();
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::BadFormat);
        }
    }
}

TEST(CommaText, ImportMakesAParadoxTableBesideIt)
{
    const QString path = dir() + QStringLiteral("/list.txt");
    testenv::writeFile(path, plat::toCp949(QStringLiteral("NAME,ADDR,ZIP\n홍길동,서울\nkim,\"busan\",600,1\n")));
    const QString db = importCommaText(path);
    EXPECT_EQ(db, path + QStringLiteral(".db"));
    const TableData t = readParadox(db);
    ASSERT_EQ(t.fields.size(), 3);
    for (const FieldDef &f : t.fields) {
        EXPECT_EQ(f.type, FieldType::Alpha);
        EXPECT_EQ(f.size, 50);
    }
    ASSERT_EQ(t.rows.size(), 2);
    EXPECT_EQ(t.rows[0][0].toString(), QStringLiteral("홍길동"));
    EXPECT_FALSE(t.rows[0][2].isValid());
    EXPECT_EQ(t.rows[1][1].toString(), QStringLiteral("busan"));
    EXPECT_EQ(t.rows[1][2].toString(), QStringLiteral("600"));
    // An import with only the name line gives an empty table.
    const QString empty = dir() + QStringLiteral("/empty.txt");
    testenv::writeFile(empty, "A,B\n");
    EXPECT_EQ(readParadox(importCommaText(empty)).rows.size(), 0);
}

// A field name stores at most 25 bytes: a longer one is cut between
// characters (a number it ends with kept), names stay apart after the cut
// (a name that fits keeps its own, a cut one meeting it ends in "_2", "_3"),
// and the notice names every name shortened. Each value lands in its field.
TEST(CommaText, ImportKeepsLongFieldNamesApartAndTellsWhichItShortened)
{
    const auto x = [](int n) { return QString(n, QLatin1Char('X')); };
    const QString hangul13 = QStringLiteral("가나다라마바사아자차카타파"); // 26 bytes in CP949
    const struct {
        const char *name;
        QStringList names;
        QStringList stored;
    } cases[] = {
        {"24, 25 and 26 bytes", {x(24), QStringLiteral("Y").repeated(25), QStringLiteral("Z").repeated(26)},
         {x(24), QStringLiteral("Y").repeated(25), QStringLiteral("Z").repeated(25)}},
        {"Hangul across the edge", {x(24) + QStringLiteral("가"), x(23) + QStringLiteral("가"), hangul13},
         {x(24), x(23) + QStringLiteral("가"), hangul13.left(12)}},
        {"UTF-8 name (not CP949), behind its mark: whole characters", {QStringLiteral("😀가나다라마바사아자차")}, {QStringLiteral("😀가나다라마바")}},
        {"two sharing their first 25 bytes", {x(25) + QStringLiteral("A"), x(25) + QStringLiteral("B")},
         {x(25), x(23) + QStringLiteral("_2")}},
        {"three sharing their first 25 bytes", {x(26) + QStringLiteral("A"), x(26) + QStringLiteral("B"), x(26) + QStringLiteral("C")},
         {x(25), x(23) + QStringLiteral("_2"), x(23) + QStringLiteral("_3")}},
        {"numbered names keep their numbers", {hangul13 + QStringLiteral("1"), hangul13 + QStringLiteral("2")},
         {hangul13.left(12) + QStringLiteral("1"), hangul13.left(12) + QStringLiteral("2")}},
        {"cut onto a short name after it", {x(25) + QStringLiteral("A"), x(25)}, {x(23) + QStringLiteral("_2"), x(25)}},
        {"cut onto a short name and its next number", {x(25), x(23) + QStringLiteral("_2"), x(27), x(26)},
         {x(25), x(23) + QStringLiteral("_2"), x(23) + QStringLiteral("_3"), x(23) + QStringLiteral("_4")}},
        {"case apart", {x(25).toLower() + QStringLiteral("a"), x(25)}, {x(23).toLower() + QStringLiteral("_2"), x(25)}},
    };
    const QString path = dir() + QStringLiteral("/names.txt");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList values;
        for (int i = 0; i < c.names.size(); ++i)
            values << QStringLiteral("v%1").arg(i);
        testenv::writeFile(path, (commaTextLine(c.names) + QLatin1Char('\n') + values.join(QLatin1Char(',')) + QLatin1Char('\n')).toUtf8());
        QString notice;
        const TableData t = readParadox(importCommaText(path, &notice));
        QStringList stored;
        for (const FieldDef &f : t.fields)
            stored << f.name;
        EXPECT_EQ(stored, c.stored);
        for (const QString &name : stored)
            EXPECT_LE(plat::encodeAnsi(name).size(), 25) << name.toStdString();
        ASSERT_EQ(t.rows.size(), 1);
        for (int i = 0; i < t.fields.size() && i < values.size(); ++i)
            EXPECT_EQ(t.rows[0][i].toString(), values[i]);
        for (int i = 0; i < c.names.size(); ++i) {
            const QString told = QStringLiteral("'%1' → '%2'").arg(c.names[i], c.stored[i]);
            EXPECT_EQ(notice.contains(told), c.names[i] != c.stored[i]) << notice.toStdString();
        }
        EXPECT_EQ(notice.contains(QStringLiteral("25바이트")), c.names != c.stored) << notice.toStdString();
        // Read whole, the list keeps its names as they are.
        EXPECT_EQ(readList(path).fields.size(), c.names.size());
    }
}

// A long list with Korean, quoted commas and values that are not CP949 keeps
// every value; an import refused part way leaves neither a table nor a
// temporary copy in the folder.
TEST(CommaText, ImportKeepsEveryValueAndLeavesNothingWhenRefused)
{
    const QString folder = dir();
    const QString path = folder + QStringLiteral("/people.txt");
    constexpr int kRecords = 3000; // past the first blocks of the table
    QStringList lines{QStringLiteral("이름,주소,도시,우편번호")};
    QVector<QStringList> want;
    for (int i = 0; i < kRecords; ++i) {
        const QStringList v{QStringLiteral("홍길동%1").arg(i), QStringLiteral("서울시 종로구, %1번지").arg(i),
                            i % 7 == 0 ? QStringLiteral("부산 😀") : QStringLiteral("대구"),
                            QStringLiteral("%1").arg(10000 + i)};
        want.append(v);
        lines << commaTextLine(v);
    }
    testenv::writeFile(path, lines.join(QLatin1Char('\n')).toUtf8());
    const TableData t = readParadox(importCommaText(path));
    ASSERT_EQ(t.rows.size(), kRecords);
    for (int r = 0; r < kRecords; ++r)
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(t.rows[r][i].toString(), want[r][i]) << "record " << r << " field " << i;

    // A value past a text field's room at the end makes its field a memo:
    // the table and its memo file, no temporary file beside them.
    const QString memo = folder + QStringLiteral("/memo.txt");
    testenv::writeFile(memo, (lines.join(QLatin1Char('\n')) + QStringLiteral("\nx,") + QString(300, QLatin1Char('y'))).toUtf8());
    const TableData m = readParadox(importCommaText(memo));
    ASSERT_EQ(m.rows.size(), kRecords + 1);
    EXPECT_EQ(m.fields[1].size, kMemoFieldSize);
    EXPECT_EQ(m.rows[kRecords][1].toString(), QString(300, QLatin1Char('y')));
    EXPECT_EQ(m.rows[kRecords - 1][1].toString(), want[kRecords - 1][1]);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("memo.txt"), QStringLiteral("memo.txt.db"), QStringLiteral("memo.txt.mb"),
                           QStringLiteral("people.txt"), QStringLiteral("people.txt.db")}));
}

// Each field is as wide as its longest value (at least 50 bytes): a 38-character
// address of 61 bytes imports whole; what no text field holds, as a memo.
TEST(CommaText, ImportSizesFieldsToTheirLongestValue)
{
    const QString address = QStringLiteral("서울특별시 강남구 테헤란로 152 강남파이낸스센터 21층 2101호실");
    ASSERT_EQ(address.size(), 38);
    ASSERT_EQ(plat::toCp949(address).size(), 61);
    const QByteArray widest(255, 'w');
    const QString path = dir() + QStringLiteral("/주소.csv");
    testenv::writeFile(path, plat::toCp949(QStringLiteral("이름,주소,메모\n홍길동,\"%1\",짧음\n이순신,\"대구, 중구\",%2\n")
                                               .arg(address, QString::fromLatin1(widest))));
    const TableData t = readParadox(importCommaText(path));
    ASSERT_EQ(t.fields.size(), 3);
    EXPECT_EQ(t.fields[0].size, 50);
    EXPECT_EQ(t.fields[1].size, 61);
    EXPECT_EQ(t.fields[2].size, 255);
    ASSERT_EQ(t.rows.size(), 2);
    EXPECT_EQ(t.rows[0][1].toString(), address);
    EXPECT_EQ(t.rows[1][1].toString(), QStringLiteral("대구, 중구"));
    EXPECT_EQ(t.rows[1][2].toString(), QString::fromLatin1(widest));
    // The list read straight from the file has the same fields.
    const ListData d = readList(path);
    EXPECT_EQ(d.fields[1].size, 61);
    EXPECT_EQ(d.rows[0][1].toString(), address);

    // 256 bytes: a memo field, every value whole; the other field stays text.
    const QString tooLong = dir() + QStringLiteral("/long.txt");
    testenv::writeFile(tooLong, "A,B\nshort,x\n\"two\nlines\",y\nshort," + QByteArray(256, 'x') + "\n");
    const TableData l = readParadox(importCommaText(tooLong));
    ASSERT_EQ(l.rows.size(), 3);
    EXPECT_EQ(l.fields[0].size, 50);
    EXPECT_EQ(l.fields[1].size, kMemoFieldSize);
    EXPECT_EQ(l.rows[0][1].toString(), QStringLiteral("x"));
    EXPECT_EQ(l.rows[2][1].toString(), QString(256, QLatin1Char('x')));
    EXPECT_TRUE(QFileInfo::exists(tooLong + QStringLiteral(".mb")));
}

// The import reads values as bytes and stores them without decoding where
// it can; every table, notice and refusal is the one the whole text read at
// once gives.
TEST(CommaText, ImportMatchesTheWholeTextRead)
{
    const auto cp949 = [](const char *text) { return plat::toCp949(QString::fromUtf8(text)); };
    // Over a MiB of quoted values holding line breaks, so that a piece ends
    // near one of them.
    QByteArray longList = cp949("이름,메모\n");
    for (int i = 0; longList.size() < (3 << 19); ++i)
        longList += cp949("홍길동") + QByteArray::number(i) + ",\"" + QByteArray(i % 97, 'a') + "\n" + cp949("둘째 줄, ") + "\"\"q\"\"\"\n";
    // Valid UTF-8 through the first piece, a long value in it, and a byte
    // that is not UTF-8 after it.
    QByteArray lateCp949 = "A,B\n" + QByteArray(120, 'x') + "," + QString(100, QChar(0x00E9)).toUtf8() + "\n";
    while (lateCp949.size() < (3 << 19))
        lateCp949 += "abc,def\n";
    lateCp949 += "\xB1\xE6,1\n";
    // A quoted name right after the mark opens a value as any other.
    QByteArray markedList = "\xEF\xBB\xBF\"A\n\"\"B\",C\n";
    while (markedList.size() < (3 << 19))
        markedList += "x,\"y\nz\"\n";
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"quoted commas and line breaks", "A,B,C\n\"x, y\",\"one\ntwo\",z\n\"a\"tail,2,3\n"},
        {"doubled marks", "A,B\n\"say \"\"hi\"\"\",\"\"\"\"\n\"\"\"\",x\"y\"\n"},
        {"CR LF", "A,B\r\n1,2\r\n\"a\r\nb\",3\r\r\n4\r,5\r\n\r6,7"},
        {"byte-order mark", "\xEF\xBB\xBF" "A,B\n\xEA\xB0\x80,\xEF\xBB\xBF\xEB\x82\x98\n"},
        {"two marks", "\xEF\xBB\xBF\xEF\xBB\xBF" "A,B\n1,2\n"},
        {"UTF-8 Hangul", "\xEC\x9D\xB4\xEB\xA6\x84,B\n\xED\x99\x8D\xEA\xB8\xB8\xEB\x8F\x99,x\n"},
        {"UTF-8 without a CP949 form", "A,B,C\nTh\xE0\xB8\x81,\xF0\x9F\x98\x80,\xC3\xA9t\xC3\xA9\n"},
        {"marked UTF-8 with broken bytes", "\xEF\xBB\xBF" "A,B\n\xC3,\xE0\"x\n\"\xC3\"\xA9,2\n"},
        {"CP949", cp949("이름,주소\n홍길동,\"서울, 종로구\"\n")},
        {"CP949 with broken pairs", cp949("이름,주소\n") + "\x81\"x\",\xFF\n\"ab\x81\"def,\x81\"\"g\n\xA2\xE8,\x80\n\xEF\xBB\xBF\xC0,2\n"},
        {"missing and surplus values", "A,B,C\n1\n1,2,3,4\n1,2,3,,\n1,2,3,\"\",x\n"},
        {"blank lines", "A,B\n\n1,2\n\n\n"},
        {"header only", "A,B\n"},
        {"no header", ""},
        {"mark only", "\xEF\xBB\xBF"},
        {"bad header", "A,a\n1,2\n"},
        {"quotation never closed", "A,B\n1,\"open\n2,3\n"},
        {"zero byte", QByteArray("A,B\nx\0y,2\n", 11)},
        {"255 bytes", "A,B\n" + QByteArray(255, 'w') + ",1\n"},
        {"256 bytes", "A,B\n1,2\n\"two\nlines\"," + QByteArray(256, 'w') + "\n"},
        {"256 bytes of Hangul", "A\n" + cp949("가").repeated(128) + "\n"},
        {"long list in pieces", longList},
        {"CP949 after the first piece", lateCp949},
        {"quoted name after the mark, in pieces", markedList},
    };
    const QString folder = dir();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder + QStringLiteral("/list.txt");
        testenv::writeFile(path, c.bytes);
        const CommaImport streamed = commaImportStreamed(path);
        const CommaImport whole = commaImportWhole(path);
        EXPECT_EQ(streamed.ok, whole.ok);
        EXPECT_EQ(streamed.notice, whole.notice);
        EXPECT_TRUE(sameCommaImport(streamed, whole));
        EXPECT_EQ(streamed.fields, whole.fields);
    }
}

// ---- dBase

TEST(DBase, ReadsTypesAndKoreanText)
{
    const ListData d = readList(sampleDbf(dir()));
    EXPECT_EQ(d.kind, ListKind::DBase);
    ASSERT_EQ(d.fields.size(), 5);
    EXPECT_EQ(d.fields[0].type, FieldType::Alpha);
    EXPECT_EQ(d.fields[0].size, 20);
    EXPECT_EQ(d.fields[1].type, FieldType::Long);
    EXPECT_EQ(d.fields[2].type, FieldType::Number);
    EXPECT_EQ(d.fields[3].type, FieldType::Logical);
    EXPECT_EQ(d.fields[4].type, FieldType::Date);
    EXPECT_EQ(texts(d, 0), (QStringList{QStringLiteral("홍길동"), QStringLiteral("Kim \"Q\" O'Neil"), QStringLiteral("이순신")}));
    EXPECT_EQ(texts(d, 1), (QStringList{QStringLiteral("31"), QStringLiteral("45"), QString()}));
    EXPECT_EQ(d.rows[0][2].toDouble(), 1200.5);
    EXPECT_EQ(d.rows[1][3].toBool(), false);
    EXPECT_EQ(d.rows[2][4].toDate(), QDate(1999, 10, 10));
}

TEST(DBase, EditsAndAppendsInPlaceKeepingOtherRecords)
{
    const QString path = sampleDbf(dir());
    const QByteArray before = fileBytes(path);
    ListData d = readList(path);
    d.rows[1][0] = QStringLiteral("박문수");
    d.rows[1][1] = 46;
    d.rows.append(Row{QStringLiteral("새 사람"), 7, 3.25, true, QDate(2024, 2, 29)});
    writeListRows(d, {1, 3});
    EXPECT_EQ(d.places.size(), 4);

    const ListData back = readList(path);
    ASSERT_EQ(back.rows.size(), 4);
    EXPECT_EQ(texts(back, 0), (QStringList{QStringLiteral("홍길동"), QStringLiteral("박문수"), QStringLiteral("이순신"),
                                           QStringLiteral("새 사람")}));
    EXPECT_EQ(back.rows[1][1].toInt(), 46);
    EXPECT_EQ(back.rows[3][4].toDate(), QDate(2024, 2, 29));
    // Korean text goes back as CP949 like the rest of the file.
    EXPECT_TRUE(fileBytes(path).contains(plat::toCp949(QStringLiteral("박문수"))));
    // Records not edited keep their bytes (header 32 + 5 x 32 + 1, records of 1 + 20 + 5 + 10 + 1 + 8).
    const int header = 32 + 5 * 32 + 1, rec = 45;
    const QByteArray after = fileBytes(path);
    EXPECT_EQ(after.mid(header, rec), before.mid(header, rec));
    EXPECT_EQ(after.mid(header + 2 * rec, rec), before.mid(header + 2 * rec, rec));
}

// The header's language driver byte states the code page of every text; no
// guess from the bytes. Edits write that code page, and a text it cannot
// hold is refused with the file unchanged.
TEST(DBase, TextsFollowTheCodePageTheHeaderStates)
{
    const QString hong = QStringLiteral("홍"); // CP949 C8 AB, valid UTF-8 for U+022B
    const struct {
        const char *name;
        quint8 driver;
        QByteArray stored;
        QString shown;
        QString typed;       // written back and read again
        QString refused;     // a text the code page cannot hold
    } cases[] = {
        {"shapelib's ANSI", 0x57, plat::toCp949(hong), hong, QStringLiteral("강감찬"), QStringLiteral("café")},
        {"none stated", 0x00, plat::toCp949(hong), hong, QStringLiteral("강감찬"), QStringLiteral("웃음 😀")},
        {"Korean", 0x79, plat::toCp949(hong), hong, QStringLiteral("강감찬"), QStringLiteral("café")},
        {"Korean, text kept as marked UTF-8", 0x79, QByteArray("\xEF\xBB\xBF") + QStringLiteral("café").toUtf8(),
         QStringLiteral("café"), QStringLiteral("이순신"), QStringLiteral("é")},
        {"Cyrillic", 0xC9, QByteArray("\xCF\xF0\xE8"), QStringLiteral("При"), QStringLiteral("Мир"), hong},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = makeDbf(dir() + QStringLiteral("/cp.dbf"), {{c.stored, "1", "0", "T", "20000101"}});
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(29));
            f.write(QByteArray(1, char(c.driver)));
        }
        ListData d = readList(path);
        EXPECT_EQ(d.rows[0][0].toString(), c.shown);

        d.rows[0][0] = c.refused;
        const QByteArray before = fileBytes(path);
        try {
            writeListRows(d, {0});
            ADD_FAILURE() << "written";
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Conversion);
        }
        EXPECT_EQ(fileBytes(path), before);

        d.rows[0][0] = c.typed;
        writeListRows(d, {0});
        EXPECT_EQ(readList(path).rows[0][0].toString(), c.typed);
        EXPECT_EQ(fileBytes(path)[29], char(c.driver));
    }
}

// New tables state the Korean code page; what is written there reads back.
TEST(DBase, NewTablesStateTheKoreanCodePage)
{
    const QString path = dir() + QStringLiteral("/new.dbf");
    createDBase(path, {{QStringLiteral("NAME"), FieldType::Alpha, 20}});
    EXPECT_EQ(quint8(fileBytes(path)[29]), 0x79);
    ListData d = readList(path);
    d.rows.append(Row{QStringLiteral("홍")});
    writeListRows(d, {0});
    EXPECT_TRUE(fileBytes(path).contains(plat::toCp949(QStringLiteral("홍"))));
    EXPECT_EQ(readList(path).rows[0][0].toString(), QStringLiteral("홍"));
}

// Whole-number fields (no decimals; the list writer makes N 11,0) read as
// whole numbers: a typed fraction is refused before and after a read, and
// the writer refuses one given as a number.
TEST(DBase, WholeNumberFieldsTakeWholeNumbersOnly)
{
    const QString path = dir() + QStringLiteral("/n.dbf");
    createDBase(path, {{QStringLiteral("N"), FieldType::Long, 0}, {QStringLiteral("X"), FieldType::Number, 0}});
    ListDataSet ds;
    ds.openList(path, {});
    EXPECT_EQ(ds.listData().fields[0].type, FieldType::Long);
    ds.append();
    EXPECT_THROW(ds.fieldByName(QStringLiteral("N")).setAsString(QStringLiteral("12.75")), DbError);
    ds.fieldByName(QStringLiteral("N")).setAsString(QStringLiteral("-2147483647"));
    ds.fieldByName(QStringLiteral("X")).setAsString(QStringLiteral("12.75"));
    ds.post();
    const ListData back = readList(path);
    EXPECT_EQ(back.fields[0].type, FieldType::Long);
    EXPECT_EQ(back.rows[0][0], QVariant(-2147483647));
    EXPECT_DOUBLE_EQ(back.rows[0][1].toDouble(), 12.75);

    ListData d = back;
    d.rows[0][0] = 12.75;
    const QByteArray before = fileBytes(path);
    EXPECT_THROW(writeListRows(d, {0}), DbError);
    EXPECT_EQ(fileBytes(path), before);
    d.rows[0][0] = 13.0;
    writeListRows(d, {0});
    EXPECT_EQ(readList(path).rows[0][0], QVariant(13));
}

// Empty values stay empty when their field becomes text (an empty date is
// stored as "00000000", an empty number as stars or blanks).
TEST(DBase, EmptyValuesStayEmptyWhenTheirFieldBecomesText)
{
    const QString path = makeDbf(dir() + QStringLiteral("/e.dbf"), {{"a", "", "0", "T", "00000000"}, {"b", "7", "0", "T", "20240229"}});
    QVector<FieldDef> fields = readList(path).fields;
    ASSERT_FALSE(readList(path).rows[0][4].isValid());
    fields[1] = {QStringLiteral("AGE"), FieldType::Alpha, 5};
    fields[4] = {QStringLiteral("BORN"), FieldType::Alpha, 8};
    restructureList(path, fields, {0, 1, 2, 3, 4});
    const ListData d = readList(path);
    EXPECT_FALSE(d.rows[0][1].isValid()) << d.rows[0][1].toString().toStdString();
    EXPECT_FALSE(d.rows[0][4].isValid()) << d.rows[0][4].toString().toStdString();
    EXPECT_EQ(d.rows[1][1].toString().trimmed(), QStringLiteral("7"));
    EXPECT_EQ(d.rows[1][4].toString(), QStringLiteral("20240229"));
}

TEST(DBase, FailedWritesLeaveTheFileWhole)
{
    const QString path = sampleDbf(dir());
    const QByteArray before = fileBytes(path);
    ListData d = readList(path);
    d.rows[0][0] = QStringLiteral("이 이름은 스무 바이트보다 깁니다");
    try {
        writeListRows(d, {0});
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::FieldTooLong);
    }
    EXPECT_EQ(fileBytes(path), before);

    QFile::setPermissions(path, QFile::ReadOwner);
    d.rows[0][0] = QStringLiteral("짧음");
    EXPECT_THROW(writeListRows(d, {0}), DbError);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(fileBytes(path), before);
}

TEST(DBase, DamagedHeadersAreRefusedBeforeReading)
{
    const QString path = sampleDbf(dir());
    const QByteArray good = fileBytes(path);
    struct Case {
        const char *name;
        int offset;
        QByteArray bytes;
    } cases[] = {
        {"record count past the end", 4, QByteArray("\xFF\xFF\x00\x00", 4)},
        {"header longer than file", 8, QByteArray("\xFF\x7F", 2)},
        {"record length zero", 10, QByteArray("\x00\x00", 2)},
        {"field wider than record", 32 + 16, QByteArray("\xF0", 1)},
    };
    for (const Case &c : cases) {
        QByteArray bad = good;
        bad.replace(c.offset, c.bytes.size(), c.bytes);
        testenv::writeFile(path, bad);
        try {
            readList(path);
            ADD_FAILURE() << c.name;
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::BadFormat) << c.name;
        }
    }
    testenv::writeFile(path, good.left(20));
    EXPECT_THROW(readList(path), DbError);
}

TEST(DBase, LeadingBlanksOfTextsAreKept)
{
    const QString path = makeDbf(dir() + QStringLiteral("/b.dbf"),
                                 {{"  " + plat::toCp949(QStringLiteral("홍길동")), "1", "0", "T", "20000101"},
                                  {" 12-3 ", "2", "0", "F", "20000101"}});
    ListData d = readList(path);
    EXPECT_EQ(texts(d, 0), (QStringList{QStringLiteral("  홍길동"), QStringLiteral(" 12-3")}));
    // An edit of another field leaves them; a value written with them keeps them.
    d.rows[0][1] = 5;
    d.rows[1][0] = QStringLiteral("   박");
    writeListRows(d, {0, 1});
    EXPECT_EQ(texts(readList(path), 0), (QStringList{QStringLiteral("  홍길동"), QStringLiteral("   박")}));
}

TEST(DBase, NewTablesFitLongNamesBetweenCharactersAndKeepEveryField)
{
    struct Case {
        const char *what;
        QStringList names;
        QStringList want;
    };
    const Case cases[] = {
        {"Korean cut between characters", {QStringLiteral("E메일주소입력"), QStringLiteral("이름")},
         {QStringLiteral("E메일주소"), QStringLiteral("이름")}},
        {"a number the names end in is kept", {QStringLiteral("상세주소입력1"), QStringLiteral("상세주소입력2")},
         {QStringLiteral("상세주소1"), QStringLiteral("상세주소2")}},
        {"names alike once cut", {QStringLiteral("ADDRESSLINEA"), QStringLiteral("ADDRESSLINEB"), QStringLiteral("ADDRESSLINEC")},
         {QStringLiteral("ADDRESSLIN"), QStringLiteral("ADDRESSL_2"), QStringLiteral("ADDRESSL_3")}},
        {"a name that fits keeps its form", {QStringLiteral("ABCDEFGHIJK"), QStringLiteral("abcdefghij")},
         {QStringLiteral("ABCDEFGH_2"), QStringLiteral("abcdefghij")}},
        {"the same name twice", {QStringLiteral("NAME"), QStringLiteral("name")}, {QStringLiteral("NAME"), QStringLiteral("name_2")}},
    };
    for (const Case &c : cases) {
        const QString path = dir() + QStringLiteral("/new.dbf");
        QVector<FieldDef> fields;
        for (const QString &n : c.names)
            fields.append({n, FieldType::Alpha, 12});
        createDBase(path, fields);
        ListData d = readList(path);
        QStringList names;
        for (const FieldDef &f : d.fields)
            names << f.name;
        EXPECT_EQ(names, c.want) << c.what;
        // Every field holds its own value.
        Row row;
        for (int i = 0; i < d.fields.size(); ++i)
            row << QStringLiteral("값%1").arg(i);
        d.rows = {row};
        writeListRows(d, {0});
        EXPECT_EQ(readList(path).rows.value(0), row) << c.what;
    }
    // A name without a CP949 form is refused with its name.
    try {
        createDBase(dir() + QStringLiteral("/bad.dbf"), {{QStringLiteral("이름😀"), FieldType::Alpha, 5}});
        FAIL() << "a name without a CP949 form was taken";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("이름😀")));
    }
}

TEST(DBase, NewTablesGetTheUsualPermissions)
{
    const QString path = dir() + QStringLiteral("/p.dbf");
    createDBase(path, {{QStringLiteral("NAME"), FieldType::Alpha, 10}});
    const auto others = QFile::ReadGroup | QFile::ReadOther;
    EXPECT_EQ(QFile::permissions(path) & (others | QFile::ReadOwner | QFile::WriteOwner),
              others | QFile::ReadOwner | QFile::WriteOwner);
    // A table made again in its place keeps what the file had.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    createDBase(path, {{QStringLiteral("NAME"), FieldType::Alpha, 10}});
    EXPECT_FALSE(QFile::permissions(path) & QFile::ReadOther);
}

namespace {

// A table with a memo field as dBase III, dBase IV and FoxPro write it (the
// version byte and the memo file beside it), the memo pointers given as the
// field's text.
QString memoTable(const QString &folder, quint8 version, const QString &memoName, const QByteArray &memo,
                  const QList<QByteArray> &pointers)
{
    const QString path = folder + QStringLiteral("/memo.dbf");
    DBFHandle h = DBFCreateEx(QFile::encodeName(path).constData(), "LDID/121");
    DBFAddField(h, "NAME", FTString, 10, 0);
    DBFAddNativeFieldType(h, "NOTE", 'M', 10, 0);
    for (int r = 0; r < pointers.size(); ++r) {
        DBFWriteStringAttribute(h, r, 0, QByteArray("r" + QByteArray::number(r)).constData());
        DBFWriteAttributeDirectly(h, r, 1, const_cast<char *>(pointers[r].rightJustified(10, ' ').constData()));
    }
    DBFClose(h);
    QFile f(path);
    f.open(QIODevice::ReadWrite);
    f.putChar(char(version));
    f.close();
    testenv::writeFile(folder + QLatin1Char('/') + memoName, memo);
    return path;
}

using testenv::be32;
using testenv::le32;

} // namespace

// The memo field reads the memo file beside the table, in each of its forms,
// its name matched without regard to case. A pointer past the file or a
// length past its end reads as an empty memo; an edit of another field keeps
// the memo, and an edit of the memo itself is refused with the file whole.
TEST(DBase, MemoFieldsReadTheMemoFileBeside)
{
    const QString shortText = QStringLiteral("첫째 줄\r\n둘째 줄");
    const QString longText = QString(300, QLatin1Char('a')) + QStringLiteral("끝");
    const QByteArray a = plat::toCp949(shortText), b = plat::toCp949(longText);
    // Blocks end in bytes left there before, as in real memo files.
    const auto padTo = [](QByteArray bytes, int size) { return bytes + QByteArray(size - bytes.size() % size, 'z'); };
    // dBase III: 512-byte blocks, each memo ended by 1A 1A.
    QByteArray dbase3 = padTo(le32(4), 512) + padTo(a + "\x1A\x1A", 512) + padTo(b + "\x1A\x1A", 512);
    // dBase IV: the block size at 20, each memo behind FF FF 08 00 and its length.
    const QByteArray mark4("\xFF\xFF\x08\x00", 4);
    QByteArray dbase4 = QByteArray(64, '\0');
    dbase4.replace(20, 2, QByteArray("\x40\x00", 2));
    dbase4 = padTo(dbase4 + mark4 + le32(quint32(a.size() + 8)) + a, 64);
    const int block4b = int(dbase4.size() / 64);
    dbase4 = padTo(dbase4 + mark4 + le32(quint32(b.size() + 8)) + b, 64);
    const int block4bad = int(dbase4.size() / 64);
    dbase4 += mark4 + le32(100000) + QByteArray(56, 'x');
    // FoxPro: big-endian block size at 6, each memo behind its type and length.
    QByteArray fox = QByteArray(64, '\0');
    fox.replace(6, 2, QByteArray("\x00\x40", 2));
    fox = padTo(fox + be32(1) + be32(quint32(a.size())) + a, 64);
    const int blockFoxB = int(fox.size() / 64);
    fox = padTo(fox + be32(1) + be32(quint32(b.size())) + b, 64);
    const int blockFoxBad = int(fox.size() / 64);
    fox += be32(1) + be32(0x7FFFFFFF) + QByteArray(56, 'x');
    const struct {
        const char *name;
        quint8 version;
        const char *memoName;
        QByteArray memo;
        QList<QByteArray> pointers; // a, b, none, past the file, a length past the end
    } cases[] = {
        {"dbase iii", 0x83, "memo.dbt", dbase3, {"1", "2", "", "9999", "3"}},
        {"dbase iv, name in capitals", 0x8B, "MEMO.DBT", dbase4,
         {"1", QByteArray::number(block4b), "", "9999", QByteArray::number(block4bad)}},
        {"foxpro", 0xF5, "Memo.fpt", fox, {"1", QByteArray::number(blockFoxB), "", "9999", QByteArray::number(blockFoxBad)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = dir();
        const QString path = memoTable(folder, c.version, QString::fromLatin1(c.memoName), c.memo, c.pointers);
        const QStringList expected{shortText, longText, QString(), QString(), QString()};
        ListData d = readList(path);
        ASSERT_EQ(d.rows.size(), 5);
        EXPECT_EQ(texts(d, 1), expected);

        ListDataSet set;
        set.openList(path, {});
        set.setRecNo(2);
        EXPECT_EQ(set.text(QStringLiteral("NOTE")), longText);
        set.edit();
        set.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("고침"));
        set.post();
        d = readList(path);
        EXPECT_EQ(d.rows[1][0].toString(), QStringLiteral("고침"));
        EXPECT_EQ(texts(d, 1), expected);
        const QByteArray before = fileBytes(path);
        set.edit();
        set.fieldByName(QStringLiteral("NOTE")).setAsString(QStringLiteral("새 메모"));
        EXPECT_THROW(set.post(), DbError);
        set.cancel();
        EXPECT_EQ(fileBytes(path), before);
        set.close();
    }
}

TEST(DBase, EmptyTable)
{
    const ListData d = readList(makeDbf(dir() + QStringLiteral("/e.dbf"), {}));
    EXPECT_EQ(d.fields.size(), 5);
    EXPECT_EQ(d.rows.size(), 0);
}

// ---- xlsx

TEST(Xlsx, ListsSheetsAndReadsTheFirstRowAsNames)
{
    const QString path = sampleXlsx(dir());
    EXPECT_EQ(listTables(path), (QStringList{QStringLiteral("명단$"), QStringLiteral("Other$")}));
    const ListData d = readList(path, QStringLiteral("명단$"));
    ASSERT_EQ(d.fields.size(), 6);
    EXPECT_EQ(d.fields[0].name, QStringLiteral("NAME"));
    EXPECT_EQ(d.fields[2].type, FieldType::Number);
    EXPECT_EQ(d.fields[3].name, QStringLiteral("F4"));
    EXPECT_EQ(texts(d, 0), (QStringList{QStringLiteral("홍길동"), QStringLiteral("Kim \"Q\" <O'Neil> & co"),
                                        QStringLiteral("이순신")}));
    EXPECT_EQ(texts(d, 1), (QStringList{QStringLiteral("110-061"), QString(), QStringLiteral("600-010")}));
    EXPECT_EQ(d.rows[2][2].toDouble(), 27.0);
    EXPECT_THROW(readList(path, QStringLiteral("없는시트$")), DbError);
}

TEST(Xlsx, WritesOnlyTheCellsOfItsSheet)
{
    const QString path = sampleXlsx(dir());
    const QByteArray otherSheet = testenv::zipPart(path, "xl/worksheets/sheet2.xml");
    const QByteArray shared = testenv::zipPart(path, "xl/sharedStrings.xml");
    const QByteArray styles = testenv::zipPart(path, "xl/styles.xml");
    ListData d = readList(path, QStringLiteral("명단$"));
    d.rows[1][1] = QStringLiteral("135-<&>\"");
    d.rows[1][2] = 46.5;
    d.rows[0][0] = QVariant();
    d.rows.append(Row{QStringLiteral("새 사람"), QStringLiteral("000-000"), 1.0, QVariant(), QVariant(), QVariant()});
    writeListRows(d, {0, 1, 3});

    const ListData back = readList(path, QStringLiteral("명단$"));
    ASSERT_EQ(back.rows.size(), 4);
    EXPECT_EQ(texts(back, 0), (QStringList{QString(), QStringLiteral("Kim \"Q\" <O'Neil> & co"), QStringLiteral("이순신"),
                                           QStringLiteral("새 사람")}));
    EXPECT_EQ(back.rows[1][1].toString(), QStringLiteral("135-<&>\""));
    EXPECT_EQ(back.rows[1][2].toDouble(), 46.5);
    EXPECT_EQ(back.rows[2][5].toString(), QStringLiteral("beside the list"));
    EXPECT_EQ(testenv::zipPart(path, "xl/worksheets/sheet2.xml"), otherSheet);
    EXPECT_EQ(testenv::zipPart(path, "xl/sharedStrings.xml"), shared);
    EXPECT_EQ(testenv::zipPart(path, "xl/styles.xml"), styles);
    EXPECT_EQ(readList(path, QStringLiteral("Other$")).fields[0].name, QStringLiteral("untouched"));

    // Edits after rows holding Korean text written by us land in their place.
    ListData again = readList(path, QStringLiteral("명단$"));
    again.rows[3][0] = QStringLiteral("고친 사람");
    again.rows[2][1] = QStringLiteral("우편");
    writeListRows(again, {2, 3});
    const ListData last = readList(path, QStringLiteral("명단$"));
    EXPECT_EQ(texts(last, 0), (QStringList{QString(), QStringLiteral("Kim \"Q\" <O'Neil> & co"), QStringLiteral("이순신"),
                                           QStringLiteral("고친 사람")}));
    EXPECT_EQ(last.rows[2][1].toString(), QStringLiteral("우편"));
    EXPECT_EQ(last.rows[1][1].toString(), QStringLiteral("135-<&>\""));
}

TEST(Xlsx, EmptyListGetsItsFirstRecordBelowTheNames)
{
    const QString path = sampleXlsx(dir(), false);
    ListData d = readList(path, QStringLiteral("명단$"));
    EXPECT_EQ(d.fields.size(), 3);
    EXPECT_EQ(d.rows.size(), 0);
    d.rows.append(Row{QStringLiteral("a"), QStringLiteral("b"), 3.0});
    d.rows.append(Row{QStringLiteral("c"), QVariant(), 4.0});
    writeListRows(d, {0, 1});
    const ListData back = readList(path, QStringLiteral("명단$"));
    EXPECT_EQ(texts(back, 0), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
}

// The quick reader of plain sheets gives what the full XML reader gives, on
// sheets written by libxlsxwriter and on sheets our writer has changed.
TEST(Xlsx, QuickAndFullReadersAgree)
{
    const QString path = sampleXlsx(dir());
    auto same = [&] {
        const ListData a = readList(path, QStringLiteral("명단$")), b = readXlsxFull(path, QStringLiteral("명단$"));
        EXPECT_EQ(a.rows, b.rows);
        EXPECT_EQ(a.places, b.places);
        EXPECT_EQ(a.columns, b.columns);
        ASSERT_EQ(a.fields.size(), b.fields.size());
        for (int i = 0; i < a.fields.size(); ++i)
            EXPECT_EQ(a.fields[i].name, b.fields[i].name);
    };
    same();
    ListData d = readList(path, QStringLiteral("명단$"));
    d.rows[0][0] = QStringLiteral("<&'\"> 한글 \t탭");
    d.rows.append(Row{QStringLiteral("새"), QVariant(), 2.5, QVariant(), QVariant(), QVariant()});
    writeListRows(d, {0, 3});
    same();
    EXPECT_EQ(readList(path, QStringLiteral("명단$")).rows[0][0].toString(), QStringLiteral("<&'\"> 한글 \t탭"));
}

TEST(Xlsx, DateCellsAreDates)
{
    const QString path = dir() + QStringLiteral("/dates.xlsx");
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Sheet1");
    lxw_format *date = workbook_add_format(wb);
    format_set_num_format(date, "yyyy\"년\" mm\"월\" dd\"일\"");
    lxw_format *builtin = workbook_add_format(wb);
    format_set_num_format_index(builtin, 14);
    lxw_format *plain = workbook_add_format(wb);
    format_set_num_format(plain, "0.00\"d\"");
    worksheet_write_string(ws, 0, 0, "BORN", nullptr);
    worksheet_write_string(ws, 0, 1, "SENT", nullptr);
    worksheet_write_string(ws, 0, 2, "COUNT", nullptr);
    lxw_datetime born = {1990, 1, 1, 0, 0, 0};
    worksheet_write_datetime(ws, 1, 0, &born, date);
    worksheet_write_number(ws, 1, 1, 45000, builtin);
    worksheet_write_number(ws, 1, 2, 3, plain);
    workbook_close(wb);

    ListData d = readList(path, QStringLiteral("Sheet1$"));
    EXPECT_EQ(d.fields[0].type, FieldType::Date);
    EXPECT_EQ(d.fields[1].type, FieldType::Date);
    EXPECT_EQ(d.fields[2].type, FieldType::Number);
    EXPECT_EQ(d.rows[0][0].toDate(), QDate(1990, 1, 1));
    EXPECT_EQ(d.rows[0][1].toDate(), QDate(2023, 3, 15));
    d.rows[0][0] = QDate(2024, 2, 29);
    writeListRows(d, {0});
    EXPECT_EQ(readList(path, QStringLiteral("Sheet1$")).rows[0][0].toDate(), QDate(2024, 2, 29));
}

TEST(Xlsx, DamagedWorkbooksAreRefused)
{
    const QString path = dir() + QStringLiteral("/bad.xlsx");
    testenv::writeFile(path, "PK\x03\x04 not a zip at all");
    EXPECT_THROW(readList(path, QStringLiteral("Sheet1$")), DbError);
    const QByteArray good = fileBytes(sampleXlsx(dir()));
    testenv::writeFile(path, good.left(good.size() / 2));
    EXPECT_THROW(readList(path, QStringLiteral("명단$")), DbError);
}

// ---- Access: read only for now; foreign .xls bytes

TEST(ReadOnlyKinds, ForeignBytesAreRefusedAndWritesChangeNothing)
{
    const QString folder = dir();
    for (const char *name : {"a.mdb", "a.xls"}) {
        const bool xls = QLatin1String(name) == QLatin1String("a.xls");
        const QString path = folder + QLatin1Char('/') + QLatin1String(name);
        testenv::writeFile(path, QByteArray(8192, 'x'));
        try {
            readList(path, QStringLiteral("T"));
            ADD_FAILURE() << name;
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::BadFormat) << name;
        }
        EXPECT_THROW(listTables(path), DbError);
        ListData d;
        d.kind = listKindOf(path);
        d.file = path;
        d.fields = {{QStringLiteral("A"), FieldType::Alpha, 10}};
        d.rows = {Row{QStringLiteral("x")}};
        try {
            writeListRows(d, {0});
            ADD_FAILURE() << name;
        } catch (const DbError &e) {
            if (d.kind == ListKind::Access || xls) { // the writers refuse foreign bytes
                EXPECT_EQ(e.kind(), DbError::Kind::BadFormat);
            } else {
                EXPECT_EQ(e.kind(), DbError::Kind::NotSupported);
                EXPECT_TRUE(e.message().contains(QStringLiteral("아직")));
            }
        }
        EXPECT_EQ(fileBytes(path), QByteArray(8192, 'x'));
    }
}

namespace {

// Opens table T of an Access file in q through c, as the manager opens it.
void openTableT(AdoConnection &c, AdoQuery &q, const QString &path)
{
    c.connectionString = path;
    q.connection = &c;
    q.sql() = QStringList{QStringLiteral("SELECT * FROM [T]")};
    q.open();
}

} // namespace

// -2147483648 is an ordinary number in an Access table: read as itself and
// kept when another field of its record is edited.
TEST(AccessList, TheSmallestLongIsANumber)
{
    const QString path = dir() + QStringLiteral("/long.mdb");
    jet::createDatabase(path);
    jet::createTable(path, QStringLiteral("T"),
                     {{QStringLiteral("NAME"), jet::ColumnType::Text, 20}, {QStringLiteral("N"), jet::ColumnType::Long, 0}});
    jet::appendRows(path, QStringLiteral("T"), {{QStringLiteral("a"), -2147483647 - 1}, {QStringLiteral("b"), QVariant()}});

    AdoConnection c;
    AdoQuery q;
    openTableT(c, q, path);
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.text(QStringLiteral("N")), QStringLiteral("-2147483648"));
    q.edit();
    q.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("edited"));
    q.post();
    // Typed into the empty one.
    q.next();
    q.edit();
    q.fieldByName(QStringLiteral("N")).setAsString(QStringLiteral("-2147483648"));
    q.post();
    const auto back = jet::readRows(path, QStringLiteral("T"));
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0][0], QVariant(QStringLiteral("edited")));
    EXPECT_EQ(back[0][1], QVariant(-2147483647 - 1));
    EXPECT_EQ(back[1][1], QVariant(-2147483647 - 1));
}

// An Access date without a time of day shows as a date, as the other kinds
// show theirs; one with a time keeps it. A date typed into the grid is taken.
TEST(AccessList, DatesWithoutATimeShowAsDates)
{
    const QString path = dir() + QStringLiteral("/dates.mdb");
    jet::createDatabase(path);
    jet::createTable(path, QStringLiteral("T"),
                     {{QStringLiteral("NAME"), jet::ColumnType::Text, 20}, {QStringLiteral("BORN"), jet::ColumnType::DateTime, 0}});
    jet::appendRows(path, QStringLiteral("T"),
                    {{QStringLiteral("a"), QDateTime(QDate(1961, 2, 2), QTime(0, 0))},
                     {QStringLiteral("b"), QDateTime(QDate(2001, 1, 2), QTime(10, 20, 30))}});
    AdoConnection c;
    AdoQuery q;
    openTableT(c, q, path);
    QStringList shown;
    for (int r = 0; r < q.recordCount(); ++r)
        shown << valueToText(q.rowAt(r).value(1), q.fieldDefs()[1].type);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("1961-02-02"), QStringLiteral("2001-01-02 10:20:30")}));
    q.last();
    q.edit();
    q.fieldByName(QStringLiteral("BORN")).setAsString(QStringLiteral("2001-01-03"));
    q.post();
    EXPECT_EQ(q.text(QStringLiteral("BORN")), QStringLiteral("2001-01-03"));
    EXPECT_EQ(jet::readRows(path, QStringLiteral("T"))[1][1].toDateTime(), QDateTime(QDate(2001, 1, 3), QTime(0, 0)));
}

// ---- data sets over the files

TEST(ListDataSet, EditingASearchedListWritesTheRightRecord)
{
    const QString path = sampleDbf(dir());
    EngineQuery q;
    q.setDatabaseName(QFileInfo(path).absolutePath());
    q.sql() << QStringLiteral("SELECT * FROM \"list.dbf\"  ORDER BY NAME DESC ");
    q.open();
    ASSERT_EQ(q.recordCount(), 3);
    EXPECT_EQ(q.text(QStringLiteral("NAME")), QStringLiteral("홍길동"));
    q.next();
    EXPECT_EQ(q.text(QStringLiteral("NAME")), QStringLiteral("이순신"));
    q.edit();
    q.fieldByName(QStringLiteral("AGE")).setAsString(QStringLiteral("99"));
    q.post();
    const ListData back = readList(path);
    EXPECT_EQ(back.rows[2][1].toInt(), 99);
    EXPECT_EQ(back.rows[0][1].toInt(), 31);
}

TEST(ListDataSet, AdoQueryOpensASheetAndAppends)
{
    const QString path = sampleXlsx(dir());
    AdoConnection c;
    c.connectionString = QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Password=\"\";User ID=Admin;Data Source=") + path
        + QStringLiteral(";Mode=Share Deny None;Extended Properties=\"Excel 12.0;HDR=YES\";");
    EXPECT_EQ(c.fileName(), path);
    EXPECT_EQ(c.tableNames().size(), 2);
    AdoQuery q;
    q.connection = &c;
    q.sql() << QStringLiteral("SELECT * FROM [명단$]  WHERE  (NAME LIKE \"%신%\")");
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    q.append();
    q.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("추가"));
    q.post();
    EXPECT_EQ(readList(path, QStringLiteral("명단$")).rows.size(), 4);
}

TEST(ListDataSet, ConditionsOutsideTheGrammarLeaveTheSetClosed)
{
    const QString path = sampleDbf(dir());
    EngineQuery q;
    q.setDatabaseName(QFileInfo(path).absolutePath());
    for (const QString &sql : {QStringLiteral("SELECT * FROM \"list.dbf\" WHERE NAME = 'a' OR 1=1"),
                               QStringLiteral("SELECT * FROM \"../list.dbf\""),
                               QStringLiteral("SELECT * FROM \"list.dbf\" WHERE NAME = 'a'; DROP TABLE x")}) {
        q.sql() = QStringList{sql};
        EXPECT_THROW(q.open(), DbError) << sql.toStdString();
        EXPECT_FALSE(q.isOpen());
    }
}


// ---- .xls built byte by byte (our writer's own tests are in BiffWriterTest)

TEST(Xls, ReadsSheetsOfAHandBuiltWorkbook)
{
    const QString path = dir() + QStringLiteral("/list.xls");
    testenv::writeFile(path, testenv::xlsWorkbook(
                                 {{QStringLiteral("명단"),
                                   {{QStringLiteral("NAME"), QStringLiteral("ZIP"), QStringLiteral("AGE")},
                                    {QStringLiteral("홍길동"), QStringLiteral("110-061"), 31.0},
                                    {QStringLiteral("Kim \"Q\""), QVariant(), 45.5}}},
                                  {QStringLiteral("빈시트"), {{QStringLiteral("A")}}}}));
    EXPECT_EQ(listTables(path), (QStringList{QStringLiteral("명단$"), QStringLiteral("빈시트$")}));
    const ListData d = readList(path, QStringLiteral("명단$"));
    ASSERT_EQ(d.fields.size(), 3);
    EXPECT_EQ(d.fields[0].name, QStringLiteral("NAME"));
    EXPECT_EQ(d.fields[2].type, FieldType::Number);
    EXPECT_EQ(texts(d, 0), (QStringList{QStringLiteral("홍길동"), QStringLiteral("Kim \"Q\"")}));
    EXPECT_EQ(texts(d, 1), (QStringList{QStringLiteral("110-061"), QString()}));
    EXPECT_EQ(d.rows[1][2].toDouble(), 45.5);
    const ListData empty = readList(path, QStringLiteral("빈시트$"));
    EXPECT_EQ(empty.fields.size(), 1);
    EXPECT_EQ(empty.rows.size(), 0);

    // Plain values: an edit rewrites the workbook, the other sheet kept.
    ListData edit = d;
    edit.rows[0][0] = QStringLiteral("x");
    writeListRows(edit, {0});
    EXPECT_EQ(texts(readList(path, QStringLiteral("명단$")), 0), (QStringList{QStringLiteral("x"), QStringLiteral("Kim \"Q\"")}));
    EXPECT_EQ(listTables(path), (QStringList{QStringLiteral("명단$"), QStringLiteral("빈시트$")}));
}

// True/false cells belong to their own sheet, read alone and after an edit
// of another sheet has rewritten the workbook.
TEST(Xls, TrueFalseCellsStayOnTheirOwnSheet)
{
    const QString path = dir() + QStringLiteral("/flags.xls");
    struct Sheet {
        const char *name;
        QVector<QVariant> flags; // rows 1.. of column B
    };
    const Sheet sheets[] = {
        {"first", {true, false, true}},
        {"numbers only", {}},
        {"third", {false, false}},
        {"fourth", {QVariant(), true}},
    };
    QVector<testenv::XlsSheet> book;
    for (const Sheet &s : sheets) {
        testenv::XlsSheet sh{QString::fromLatin1(s.name), {{QStringLiteral("N"), QStringLiteral("F")}}};
        for (int r = 0; r < std::max<qsizetype>(s.flags.size(), 2); ++r)
            sh.rows.append({double(r), s.flags.value(r)});
        book.append(sh);
    }
    testenv::writeFile(path, testenv::xlsWorkbook(book));
    auto check = [&] {
        for (const Sheet &s : sheets) {
            SCOPED_TRACE(s.name);
            const ListData d = readList(path, QString::fromLatin1(s.name) + QLatin1Char('$'));
            ASSERT_EQ(d.fields.size(), 2);
            for (int r = 0; r < d.rows.size(); ++r)
                EXPECT_EQ(d.rows[r][1], s.flags.value(r)) << r;
        }
    };
    check();
    // The edit reads every sheet's cells and writes them back.
    ListData edit = readList(path, QStringLiteral("numbers only$"));
    edit.rows[0][0] = 7.0;
    writeListRows(edit, {0});
    EXPECT_EQ(readList(path, QStringLiteral("numbers only$")).rows[0][0].toDouble(), 7.0);
    check();
}

// freexl trusts the lengths of directory names (a long one overran its buffer):
// such files are refused before it reads them.
TEST(Xls, DamagedCompoundFilesAreRefusedBeforeReading)
{
    const QByteArray good = testenv::xlsWorkbook({{QStringLiteral("S"), {{QStringLiteral("A")}, {1.0}}}});
    const QString path = dir() + QStringLiteral("/bad.xls");
    struct Case {
        const char *name;
        int offset;
        QByteArray bytes;
    } cases[] = {
        {"directory name length", 1024 + 64, QByteArray("\xFF\xFF", 2)},
        {"directory entry type", 1024 + 66, QByteArray("\x09", 1)},
        {"directory sector outside", 48, QByteArray("\x00\x01\x00\x00", 4)},
        {"FAT sector outside", 76, QByteArray("\x00\x10\x00\x00", 4)},
        {"sector size", 30, QByteArray("\x0A\x00", 2)},
        {"stream size", 1024 + 128 + 120, QByteArray("\xFF\xFF\xFF\x7F", 4)},
    };
    for (const Case &c : cases) {
        QByteArray bad = good;
        bad.replace(c.offset, c.bytes.size(), c.bytes);
        testenv::writeFile(path, bad);
        try {
            readList(path, QStringLiteral("S$"));
            ADD_FAILURE() << c.name;
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::BadFormat) << c.name;
        }
    }
}

// Files whose few bytes claim huge tables are refused instead of filling memory.
TEST(ListFile, FewBytesCannotClaimHugeLists)
{
    const QString folder = dir();
    // A workbook with cells at A1 and at the far corner of the sheet.
    const QString xlsx = folder + QStringLiteral("/corner.xlsx");
    lxw_workbook *wb = workbook_new(QFile::encodeName(xlsx).constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Sheet1");
    worksheet_write_string(ws, 0, 0, "A", nullptr);
    worksheet_write_string(ws, 1048575, 16383, "Z", nullptr);
    workbook_close(wb);
    EXPECT_THROW(readList(xlsx, QStringLiteral("Sheet1$")), DbError);

    // Comma text: too many names, or a name line followed by a sea of empty lines.
    QByteArray names;
    for (int i = 0; i < 300; ++i)
        names += "F" + QByteArray::number(i) + ",";
    EXPECT_THROW(parseCommaText(names + "\n"), DbError);
    EXPECT_THROW(parseCommaText(names.left(names.indexOf("F250")) + "\n" + QByteArray(100000, '\n')), DbError);
    EXPECT_NO_THROW(parseCommaText("A,B\n" + QByteArray(1000, '\n')));
}
