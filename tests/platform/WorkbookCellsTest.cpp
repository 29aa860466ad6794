// Cells of workbooks as other programs write them: formula results, elapsed
// times, escaped characters, and what our writers put back. The files under
// tests/fuzz/corpus named after a program were written by that program
// (xlwt 1.3, openpyxl 3.0, XlsxWriter 3.0).
#include "platform/db/BiffWriter.h"
#include "platform/db/CompoundFile.h"
#include "platform/db/ListDataSet.h"
#include "platform/db/ListFile.h"
#include "platform/db/RowEdits.h"

#include "common/TestEnv.h"
#include "common/XlsFixture.h"
#include "common/XlsxParts.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

using namespace plat::db;

namespace {

QString dir() { return testenv::makeTempDir(QStringLiteral("cells")); }

QString corpus(const char *name) { return testenv::sourcePath(QStringLiteral("tests/fuzz/corpus/") + QLatin1String(name)); }

// A copy of a corpus file in a new folder.
QString copyOf(const char *name)
{
    const QString to = dir() + QLatin1Char('/') + QString::fromLatin1(name).section(QLatin1Char('/'), -1);
    EXPECT_TRUE(QFile::copy(corpus(name), to));
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    return to;
}

QVariantList column(const ListData &d, int f)
{
    QVariantList out;
    for (const Row &r : d.rows)
        out << r.value(f);
    return out;
}

// Whether a part of a workbook is well-formed XML (or absent).
bool wellFormed(const QByteArray &xml)
{
    if (xml.isEmpty())
        return true;
    QXmlStreamReader x(xml);
    while (!x.atEnd())
        x.readNext();
    return !x.hasError();
}

// The three ways a list reaches an .xlsx file: rows written into the whole
// list, edits streamed over the sheet, a new workbook saved.
enum class Route { Whole, Streamed, SaveAs };
const Route kRoutes[] = {Route::Whole, Route::Streamed, Route::SaveAs};
const char *routeName(Route r) { return r == Route::Whole ? "whole" : r == Route::Streamed ? "streamed" : "save as"; }

// Writes values into the first fields of the first record and appends a
// record holding them, by route; the list's sheet is "Sheet1$". Saved as a
// new workbook, the fields are NAME, ZIP and AGE.
void writeValues(const QString &path, Route route, const Row &values)
{
    const QString sheet = QStringLiteral("Sheet1$");
    auto put = [&values](Row &r) {
        for (int f = 0; f < values.size() && f < r.size(); ++f)
            r[f] = values[f];
    };
    if (route == Route::SaveAs) {
        biff::writeXlsxWorkbook(path, {{QStringLiteral("Sheet1"),
                                        {{QStringLiteral("NAME"), QStringLiteral("ZIP"), QStringLiteral("AGE")}, values, values}}});
        return;
    }
    if (route == Route::Whole) {
        ListData d = readList(path, sheet);
        put(d.rows[0]);
        Row added(d.fields.size());
        put(added);
        d.rows.append(added);
        writeListRows(d, {0, int(d.rows.size() - 1)});
        return;
    }
    XlsxRows rows(path, sheet);
    RowEdits edits(rows.count());
    Row first = rows.row(0);
    put(first);
    edits.put(0, first, 1);
    Row added(rows.list().fields.size());
    put(added);
    edits.put(edits.end(), added);
    rows.writeEdits(edits, {});
}

void writeText(const QString &path, Route route, const QString &text) { writeValues(path, route, {text}); }

} // namespace

// Formula cells read as the result the workbook stores beside the formula.
TEST(XlsCells, FormulasReadAsTheirStoredResults)
{
    const QString built = dir() + QStringLiteral("/formulas.xls");
    testenv::writeFile(built, testenv::xlsWorkbook({testenv::formulaSheet()}));
    const ListData d = readList(built, QStringLiteral("Sheet1$"));
    ASSERT_EQ(d.fields.size(), 6);
    EXPECT_EQ(d.fields[1].type, FieldType::Number);
    EXPECT_EQ(column(d, 1), (QVariantList{62.0, 0.5}));
    EXPECT_EQ(column(d, 2), (QVariantList{QStringLiteral("홍길동 님"), QStringLiteral("이순신 님")}));
    EXPECT_EQ(d.fields[3].type, FieldType::Logical);
    EXPECT_EQ(column(d, 3), (QVariantList{true, false}));
    EXPECT_EQ(d.fields[4].type, FieldType::Date);
    EXPECT_EQ(column(d, 4), (QVariantList{QDate(2024, 3, 1), QDate(2024, 12, 31)}));
    EXPECT_EQ(column(d, 5), (QVariantList{QStringLiteral("#DIV/0!"), QStringLiteral("2.5")}));

    // xlwt stores no results: its formulas read empty, the other cells whole.
    const ListData x = readList(corpus("XlsList/xlwt-formulas.xls"), QStringLiteral("Sheet1$"));
    ASSERT_EQ(x.fields.size(), 4);
    EXPECT_EQ(column(x, 1), (QVariantList{31.0, 45.0}));
    EXPECT_EQ(column(x, 2), (QVariantList{QVariant(), QVariant()}));
}

// A text result longer than one STRING record goes on in CONTINUE records,
// each piece one byte or two a character (the width may change at an edge).
TEST(XlsCells, LongTextResultsReadWholeOverTheirContinueRecords)
{
    const QString wide = QStringLiteral("가나").repeated(2500);
    const struct {
        const char *name;
        QString text;
    } cases[] = {
        {"one byte a character", QString(9000, QLatin1Char('a'))},
        {"two bytes a character", wide},
        {"two bytes, then one", QString(4110, QChar(0xAC00)) + QString(5000, QLatin1Char('b'))},
        {"one byte, then two", QString(8222, QLatin1Char('c')) + QStringLiteral("끝")},
        {"three records", QString(17000, QLatin1Char('d'))},
    };
    for (const auto &c : cases) {
        testenv::XlsSheet s{QStringLiteral("Sheet1"), {{QStringLiteral("NAME"), QStringLiteral("NOTE")}, {QStringLiteral("홍길동"), c.text}}};
        s.formulas.insert(1u << 16 | 1u);
        const QString path = dir() + QStringLiteral("/long.xls");
        testenv::writeFile(path, testenv::xlsWorkbook({s}));
        try {
            const ListData d = readList(path, QStringLiteral("Sheet1$"));
            ASSERT_EQ(d.rows.size(), 1) << c.name;
            EXPECT_EQ(d.rows[0].value(1).toString(), c.text) << c.name;
        } catch (const DbError &e) {
            ADD_FAILURE() << c.name << ": " << e.message().toStdString();
        }
    }
    // Without its CONTINUE record the text is cut short: the file is damaged.
    testenv::XlsSheet s{QStringLiteral("Sheet1"), {{QStringLiteral("NOTE")}, {wide}}};
    s.formulas.insert(1u << 16);
    QByteArray bytes = testenv::xlsWorkbook({s});
    const qsizetype string = bytes.indexOf(QByteArray::fromHex("07021F20")); // 4110 characters
    ASSERT_GT(string, 0);
    ASSERT_EQ(bytes.mid(string + 4 + 0x201F, 2), QByteArray::fromHex("3C00"));
    bytes[string + 4 + 0x201F] = char(0xEF); // some other record
    const QString cut = dir() + QStringLiteral("/cut.xls");
    testenv::writeFile(cut, bytes);
    try {
        readList(cut, QStringLiteral("Sheet1$"));
        ADD_FAILURE() << "read";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::BadFormat);
        EXPECT_TRUE(e.message().contains(QStringLiteral("(수식 결과)"))) << e.message().toStdString();
    }
}

// A number reads alike as a plain cell and as a formula's stored result, in
// an .xls and in an .xlsx: under a date alone the date (a time it holds left
// out), under a time of day the time, under a date with a time both (a time
// alone before the first day of 1900).
TEST(WorkbookCells, DateSerialsReadAlikeInPlainCellsStoredResultsAndXlsx)
{
    const struct {
        double serial;
        bool date1904;
        QVariant date, time, dateTime; // under formats 14, 21 and 22
    } cases[] = {
        {0.25, false, 0.25, QTime(6, 0), QTime(6, 0)},
        {1.5, false, QDate(1900, 1, 1), QTime(12, 0), QDateTime(QDate(1900, 1, 1), QTime(12, 0))},
        {366, false, QDate(1900, 12, 31), QTime(0, 0), QDate(1900, 12, 31)},
        {366.5, false, QDate(1900, 12, 31), QTime(12, 0), QDateTime(QDate(1900, 12, 31), QTime(12, 0))},
        {59, false, QDate(1900, 2, 28), QTime(0, 0), QDate(1900, 2, 28)},
        {60, false, QDate(1900, 3, 1), QTime(0, 0), QDate(1900, 3, 1)}, // the 29 February 1900 had no day
        {61, false, QDate(1900, 3, 1), QTime(0, 0), QDate(1900, 3, 1)},
        {0.25, true, QDate(1904, 1, 1), QTime(6, 0), QDateTime(QDate(1904, 1, 1), QTime(6, 0))},
        {1.5, true, QDate(1904, 1, 2), QTime(12, 0), QDateTime(QDate(1904, 1, 2), QTime(12, 0))},
        {366, true, QDate(1905, 1, 1), QTime(0, 0), QDate(1905, 1, 1)},
        {60, true, QDate(1904, 3, 1), QTime(0, 0), QDate(1904, 3, 1)},
        {61, true, QDate(1904, 3, 2), QTime(0, 0), QDate(1904, 3, 2)},
    };
    const QString folder = dir();
    for (const auto &c : cases) {
        for (const int format : {14, 21, 22}) {
            const QVariant want = format == 14 ? c.date : format == 21 ? c.time : c.dateTime;
            const std::string what = QStringLiteral("%1 %2 format %3").arg(c.serial).arg(c.date1904 ? 1904 : 1900).arg(format).toStdString();
            testenv::XlsSheet plain{QStringLiteral("Plain"), {{QStringLiteral("V")}, {c.serial}}};
            plain.numberFormats.insert(1u << 16, format);
            testenv::XlsSheet formula = plain;
            formula.name = QStringLiteral("Formula");
            formula.formulas.insert(1u << 16);
            const QString xls = folder + QStringLiteral("/dates.xls");
            testenv::writeFile(xls, testenv::xlsWorkbook({plain, formula}, {c.date1904}));

            testenv::BookParts b;
            b.date1904 = c.date1904;
            b.cellXfs = "<xf numFmtId=\"" + QByteArray::number(format) + "\"/>";
            b.sheetData = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>V</t></is></c></row>"
                          "<row r=\"2\"><c r=\"A2\" s=\"1\"><v>" + QByteArray::number(c.serial) + "</v></c></row>";
            const QString xlsx = testenv::makeBook(folder + QStringLiteral("/dates.xlsx"), b);

            for (const auto &[path, sheet] : {std::pair{xls, QStringLiteral("Plain$")}, std::pair{xls, QStringLiteral("Formula$")},
                                              std::pair{xlsx, QStringLiteral("Sheet1$")}}) {
                const ListData d = readList(path, sheet);
                ASSERT_EQ(d.rows.size(), 1) << what;
                EXPECT_EQ(d.rows[0].value(0), want) << what << " " << sheet.toStdString() << " " << d.rows[0].value(0).toString().toStdString();
                EXPECT_EQ(d.fields[0].type, want.typeId() == QMetaType::Double ? FieldType::Number
                                            : want.typeId() == QMetaType::QDate ? FieldType::Date
                                            : want.typeId() == QMetaType::QTime ? FieldType::Time
                                                                                : FieldType::Timestamp)
                    << what << " " << sheet.toStdString();
            }
        }
    }
}

// Formulas without a stored result (xlwt writes none) read empty, and the
// list says once why.
TEST(XlsCells, FormulasWithoutResultsAreToldOnce)
{
    const QString built = dir() + QStringLiteral("/formulas.xls");
    testenv::writeFile(built, testenv::xlsWorkbook({testenv::formulaSheet()}));
    const struct {
        QString path;
        int unresulted;
    } cases[] = {{corpus("XlsList/xlwt-formulas.xls"), 2}, {built, 0}};
    for (const auto &c : cases) {
        ListDataSet set;
        set.openList(c.path, QStringLiteral("Sheet1$"));
        const QStringList notices = set.takeNotices();
        if (c.unresulted == 0) {
            EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('\n')).toStdString();
            continue;
        }
        ASSERT_EQ(notices.size(), 1);
        EXPECT_EQ(notices[0], QStringLiteral("엑셀 파일의 수식 2개는 계산된 결과가 파일에 없어(또는 결과가 빈 글이어서) 빈 값으로 보입니다. "
                                             "수식의 결과를 저장하지 않는 프로그램으로 만든 파일이면 엑셀에서 열어 다시 저장하십시오: ")
                                  + c.path);
        EXPECT_TRUE(set.takeNotices().isEmpty());
        // Read again (a condition, a reload): told already.
        set.openList(c.path, QStringLiteral("Sheet1$"));
        EXPECT_TRUE(set.takeNotices().isEmpty());
    }
}

// "[h]:mm" and the like show elapsed hours past a day, in .xls and .xlsx.
TEST(WorkbookCells, ElapsedTimesShowTheirHours)
{
    const struct {
        const char *file;
        int field;
    } cases[] = {{"XlsList/xlwt-formulas.xls", 3}, {"XlsxList/openpyxl-escapes.xlsx", 2}, {"XlsxList/xlsxwriter-escapes.xlsx", 2}};
    for (const auto &c : cases) {
        const ListData d = readList(corpus(c.file), QStringLiteral("Sheet1$"));
        ASSERT_GT(d.fields.size(), c.field) << c.file;
        EXPECT_EQ(column(d, c.field), (QVariantList{QStringLiteral("36:00:00"), QStringLiteral("6:00:00")})) << c.file;
    }
    // Built-in format 46 is [h]:mm:ss; 21 (h:mm:ss) stays a time of day.
    testenv::BookParts b;
    b.cellXfs = "<xf numFmtId=\"46\"/><xf numFmtId=\"21\"/><xf numFmtId=\"164\"/>";
    b.numFmts = "<numFmt numFmtId=\"164\" formatCode=\"[mm]:ss\"/>";
    b.sheetData = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>A</t></is></c><c r=\"B1\" t=\"inlineStr\"><is><t>B</t></is></c>"
                  "<c r=\"C1\" t=\"inlineStr\"><is><t>C</t></is></c></row>"
                  "<row r=\"2\"><c r=\"A2\" s=\"1\"><v>1.25</v></c><c r=\"B2\" s=\"2\"><v>0.5</v></c><c r=\"C2\" s=\"3\"><v>0.0125</v></c></row>";
    const QString path = testenv::makeBook(dir() + QStringLiteral("/builtin.xlsx"), b);
    const ListData d = readList(path, QStringLiteral("Sheet1$"));
    EXPECT_EQ(d.rows.value(0), (Row{QStringLiteral("30:00:00"), QTime(12, 0), QStringLiteral("0:18:00")}));
}

// "_x000D_" escapes read as their characters; a literal escape in a text is
// written escaped, a CR as an escape, on every route that writes .xlsx.
TEST(XlsxCells, EscapedCharactersReadAndWriteAsTheFormatSays)
{
    const QString crlf = QStringLiteral("line1\r\nline2");
    const ListData w = readList(corpus("XlsxList/xlsxwriter-escapes.xlsx"), QStringLiteral("Sheet1$"));
    EXPECT_EQ(column(w, 1), (QVariantList{crlf, QStringLiteral("keep _x000D_ as typed")}));
    // openpyxl writes a CR as a character reference and a literal escape as it
    // stands, which Excel too reads as a CR.
    const ListData o = readList(corpus("XlsxList/openpyxl-escapes.xlsx"), QStringLiteral("Sheet1$"));
    EXPECT_EQ(column(o, 1), (QVariantList{crlf, QStringLiteral("keep \r as typed")}));

    const QString text = QStringLiteral("a\r\nb _x000D_ _x005f_ _xZZ_ _x0000_ c");
    for (const Route route : kRoutes) {
        const QString path = copyOf("XlsxList/xlsxwriter-escapes.xlsx");
        writeText(path, route, text);
        const QByteArray sheet = testenv::zipPart(path, "xl/worksheets/sheet1.xml") + testenv::zipPart(path, "xl/sharedStrings.xml");
        EXPECT_TRUE(sheet.contains("_x005F_x000D_")) << routeName(route);
        EXPECT_TRUE(sheet.contains("_x005F_x0000_")) << routeName(route);
        const ListData back = readList(path, QStringLiteral("Sheet1$"));
        EXPECT_EQ(back.rows.value(0).value(0), text) << routeName(route);
        EXPECT_EQ(back.rows.last().value(0), text) << routeName(route);
    }
}

// Characters XML cannot hold (control characters, U+FFFE, U+FFFF) are kept
// as escapes "_xHHHH_", as Excel keeps them: the sheet stays well-formed,
// also with element prefixes, and reads back whole.
TEST(XlsxCells, CharactersXmlCannotHoldAreKeptAsEscapes)
{
    const QString text = QStringLiteral("a\x01" "b\x1f" "c\td") + QChar(0xFFFE) + QStringLiteral("e") + QChar(0xFFFF)
                         + QStringLiteral("\U0001F600");
    for (const Route route : kRoutes)
        for (const bool prefix : {false, true}) {
            const QString path = testenv::makeBook(dir() + QStringLiteral("/book.xlsx"), testenv::namesBook(prefix, false, true));
            writeText(path, route, text);
            const QByteArray sheet = testenv::zipPart(path, "xl/worksheets/sheet1.xml");
            EXPECT_TRUE(wellFormed(sheet)) << routeName(route) << prefix;
            EXPECT_TRUE(wellFormed(testenv::zipPart(path, "xl/sharedStrings.xml"))) << routeName(route) << prefix;
            EXPECT_TRUE(sheet.contains("a_x0001_b_x001F_c\td_xFFFE_e_xFFFF_")) << routeName(route) << prefix;
            const ListData back = readList(path, QStringLiteral("Sheet1$"));
            EXPECT_EQ(back.rows.value(0).value(0), text) << routeName(route) << prefix;
            EXPECT_EQ(back.rows.last().value(0), text) << routeName(route) << prefix;
        }
}

// A number is written as the shortest text that reads back as itself, on
// every route.
TEST(XlsxCells, NumbersAreWrittenAsTheShortestExactText)
{
    const struct {
        double number;
        const char *text;
    } cases[] = {
        {9007199254740992.0, "9007199254740992"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3, "0.3333333333333333"},
        {123456789012345678.0, "123456789012345680"},
        {0.1, "0.1"},
        {-45, "-45"},
        {1.5e300, "1.5e+300"},
        {5e-324, "5e-324"},
    };
    for (const Route route : kRoutes)
        for (const auto &c : cases) {
            const QString path = testenv::makeBook(dir() + QStringLiteral("/numbers.xlsx"), testenv::namesBook(false, false, true));
            writeValues(path, route, {QStringLiteral("수"), QVariant(), c.number});
            const QByteArray sheet = testenv::zipPart(path, "xl/worksheets/sheet1.xml");
            EXPECT_TRUE(sheet.contains("<v>" + QByteArray(c.text) + "</v>")) << routeName(route) << ' ' << c.text;
            const ListData back = readList(path, QStringLiteral("Sheet1$"));
            EXPECT_EQ(back.rows.value(0).value(2), QVariant(c.number)) << routeName(route) << ' ' << c.text;
            EXPECT_EQ(back.rows.last().value(2), QVariant(c.number)) << routeName(route) << ' ' << c.text;
        }
}

// Every row and cell a route writes carries its reference, as Excel writes
// them: some readers place only cells that do. Empty cells between others.
TEST(XlsxCells, EveryCellCarriesItsReference)
{
    const QDate day(2024, 3, 1);
    const Row values[] = {
        {QStringLiteral("김민준"), QVariant(), QStringLiteral("010")},
        {QStringLiteral("박"), QStringLiteral("부산"), 2.5},
        {QVariant(), QVariant(), day},
        {true, QVariant(), QDateTime(day, QTime(9, 30))},
    };
    for (const Route route : kRoutes)
        for (const Row &v : values) {
            const QString path = testenv::makeBook(dir() + QStringLiteral("/refs.xlsx"), testenv::namesBook(false, false, true));
            writeValues(path, route, v);
            EXPECT_EQ(testenv::misplacedCells(testenv::zipPart(path, "xl/worksheets/sheet1.xml")), QStringList()) << routeName(route);
        }
    // A sheet of many kinds of values with gaps, saved as a new workbook.
    const QString path = dir() + QStringLiteral("/gaps.xlsx");
    biff::writeXlsxWorkbook(path, {{QStringLiteral("Sheet1"),
                                    {{QStringLiteral("이름"), QStringLiteral("주소"), QStringLiteral("전화")},
                                     {QStringLiteral("김민준"), QVariant(), QStringLiteral("010")},
                                     {},
                                     {QVariant(), 3, QVariant(), QVariant(), true},
                                     {QStringLiteral("박"), QStringLiteral("부산"), QStringLiteral("02"), day}}}});
    EXPECT_EQ(testenv::misplacedCells(testenv::zipPart(path, "xl/worksheets/sheet1.xml")), QStringList());
}

namespace {

// NAME and WHEN: dates, one holding a time the format does not show, all in
// the built-in date format, and a record without one.
testenv::BookParts whenBook(bool prefix, bool otherNames)
{
    testenv::BookParts b;
    b.p = prefix ? QStringLiteral("x:") : QString();
    b.otherNames = otherNames;
    const QByteArray p = b.p.toUtf8();
    b.cellXfs = "<" + p + "xf numFmtId=\"14\"/>";
    auto text = [&](const char *ref, const char *t) {
        return "<" + p + "c r=\"" + ref + "\" t=\"inlineStr\"><" + p + "is><" + p + "t>" + t + "</" + p + "t></" + p + "is></" + p + "c>";
    };
    auto date = [&](const char *ref, const char *v) { return "<" + p + "c r=\"" + ref + "\" s=\"1\"><" + p + "v>" + v + "</" + p + "v></" + p + "c>"; };
    auto row = [&](int r, const QByteArray &cells) { return "<" + p + "row r=\"" + QByteArray::number(r) + "\">" + cells + "</" + p + "row>"; };
    b.sheetData = row(1, text("A1", "NAME") + text("B1", "WHEN")) + row(2, text("A2", "a") + date("B2", "45352"))
                  + row(3, text("A3", "b") + date("B3", "45352.5")) + row(4, text("A4", "c"));
    return b;
}

// Puts values into the empty cell of field f of record `empty` and appends a
// record holding them, by route (whole list or streamed edits).
void writeDates(const QString &path, Route route, int empty, const Row &values)
{
    const QString sheet = QStringLiteral("Sheet1$");
    auto filled = [&](Row r) {
        for (int f = 1; f < values.size(); ++f)
            if (values[f].isValid() && !r[f].isValid())
                r[f] = values[f];
        return r;
    };
    if (route == Route::Whole) {
        ListData d = readList(path, sheet);
        d.rows[empty] = filled(d.rows[empty]);
        d.rows.append(values);
        writeListRows(d, {empty, int(d.rows.size() - 1)});
        return;
    }
    XlsxRows rows(path, sheet);
    RowEdits edits(rows.count());
    edits.put(empty, filled(rows.row(empty)));
    edits.put(edits.end(), values);
    rows.writeEdits(edits, {});
}

} // namespace

// A date, time or date with time typed into an empty cell or an appended
// record of an .xlsx list is written in a style showing it: it reads back
// as such and the column keeps its type.
TEST(XlsxCells, DatesTypedIntoNewCellsKeepTheirColumnsType)
{
    const QString ownPath = dir() + QStringLiteral("/own.xlsx");
    biff::writeXlsxWorkbook(ownPath, {{QStringLiteral("Sheet1"),
                                        {{QStringLiteral("NAME"), QStringLiteral("BORN"), QStringLiteral("AT"), QStringLiteral("SENT")},
                                         {QStringLiteral("홍길동"), QDate(2024, 3, 1), QTime(9, 30), QDateTime(QDate(2024, 3, 1), QTime(13, 45))},
                                         {QStringLiteral("이순신"), QVariant(), QTime(18, 0), QDateTime(QDate(2024, 3, 2), QTime(8, 0))}}}});
    const Row typed{QStringLiteral("새"), QDate(2025, 1, 2), QTime(7, 5), QDateTime(QDate(2025, 1, 2), QTime(23, 59, 59))};
    for (const char *file : {"XlsxList/openpyxl-dates.xlsx", "XlsxList/xlsxwriter-dates.xlsx", "own"})
        for (const Route route : {Route::Whole, Route::Streamed}) {
            const QString path = QLatin1String(file) == QLatin1String("own") ? dir() + QStringLiteral("/own.xlsx") : copyOf(file);
            if (QLatin1String(file) == QLatin1String("own"))
                QFile::copy(ownPath, path);
            writeDates(path, route, 1, typed);
            const ListData back = readList(path, QStringLiteral("Sheet1$"));
            const QByteArray what = QByteArray(file) + " " + routeName(route);
            ASSERT_EQ(back.fields.size(), 4) << what.constData();
            EXPECT_EQ(back.fields[1].type, FieldType::Date) << what.constData();
            EXPECT_EQ(back.fields[2].type, FieldType::Time) << what.constData();
            EXPECT_EQ(back.fields[3].type, FieldType::Timestamp) << what.constData();
            EXPECT_EQ(back.rows.value(1).value(1), QVariant(QDate(2025, 1, 2))) << what.constData();
            EXPECT_EQ(back.rows.value(2), typed) << what.constData();
        }
    // A style the workbook lacks is added to its style part, wherever the
    // relationships put it.
    for (const bool prefix : {false, true})
        for (const bool otherNames : {false, true})
            for (const Route route : {Route::Whole, Route::Streamed}) {
                const QString path = testenv::makeBook(dir() + QStringLiteral("/when.xlsx"), whenBook(prefix, otherNames));
                const QDateTime at(QDate(2025, 1, 2), QTime(10, 30));
                writeDates(path, route, 2, Row{QStringLiteral("d"), at});
                const QByteArray what = QByteArray(routeName(route)) + (prefix ? " prefixed" : "") + (otherNames ? " other names" : "");
                const QByteArray styles = testenv::zipPart(path, otherNames ? "look.xml" : "xl/styles.xml");
                EXPECT_TRUE(wellFormed(styles)) << what.constData();
                EXPECT_TRUE(styles.contains("cellXfs count=\"3\"") || !styles.contains("count=")) << what.constData();
                EXPECT_TRUE(testenv::zipPart(path, "xl/styles.xml").isEmpty() || !otherNames) << what.constData();
                const ListData back = readList(path, QStringLiteral("Sheet1$"));
                EXPECT_EQ(back.fields.value(1).type, FieldType::Timestamp) << what.constData();
                // 45352.5 under a date alone shows its date.
                EXPECT_EQ(column(back, 1), (QVariantList{QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QDateTime(QDate(2024, 3, 1), QTime(0, 0)), at, at}))
                    << what.constData();
            }
}

// The parts of a workbook are found by its relationships, for reading and
// for every write.
TEST(XlsxCells, PartsAreFoundByTheRelationships)
{
    for (const Route route : kRoutes) {
        if (route == Route::SaveAs)
            continue;
        const QString path = testenv::makeBook(dir() + QStringLiteral("/other.xlsx"), [] {
            testenv::BookParts b = testenv::namesBook(false, false, true);
            b.otherNames = true;
            return b;
        }());
        const ListData d = readList(path, QStringLiteral("Sheet1$"));
        ASSERT_EQ(d.fields.size(), 3);
        EXPECT_EQ(column(d, 0), (QVariantList{QStringLiteral("홍길동"), QStringLiteral("이순신"), QStringLiteral("강감찬")}));
        writeText(path, route, QStringLiteral("고친 이름"));
        const ListData back = readList(path, QStringLiteral("Sheet1$"));
        EXPECT_EQ(column(back, 0), (QVariantList{QStringLiteral("고친 이름"), QStringLiteral("이순신"), QStringLiteral("강감찬"),
                                                  QStringLiteral("고친 이름")}))
            << routeName(route);
        EXPECT_EQ(column(back, 2).value(1), QVariant(45.0)) << routeName(route);
        EXPECT_TRUE(testenv::zipPart(path, "xl/worksheets/sheet1.xml").isEmpty()) << routeName(route);
    }
}

namespace {

// The number format code of a cell of a saved .xlsx sheet ("B2").
QString xlsxFormatOf(const QString &path, const QByteArray &ref)
{
    // The cell's style: cells and rows without a reference follow the one before.
    int col = 0, row = 0;
    for (const char c : ref)
        if (c >= 'A' && c <= 'Z')
            col = col * 26 + c - 'A' + 1;
        else
            row = row * 10 + c - '0';
    int style = -1, r = 0, c = 0;
    QXmlStreamReader cells(testenv::zipPart(path, "xl/worksheets/sheet1.xml"));
    while (style < 0 && !cells.atEnd()) {
        if (cells.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = cells.attributes();
        if (cells.name() == QLatin1String("row")) {
            r = a.hasAttribute(QLatin1String("r")) ? a.value(QLatin1String("r")).toInt() : r + 1;
            c = 0;
        } else if (cells.name() == QLatin1String("c")) {
            const QString at = a.value(QLatin1String("r")).toString();
            c = at.isEmpty() ? c + 1 : at.front().unicode() - 'A' + 1; // columns A to Z here
            if (r == row && c == col)
                style = a.value(QLatin1String("s")).toInt();
        }
    }
    if (style < 0)
        return {};
    QXmlStreamReader x(testenv::zipPart(path, "xl/styles.xml"));
    QHash<int, QString> codes;
    int xf = -1;
    bool inCellXfs = false;
    while (!x.atEnd()) {
        if (x.readNext() == QXmlStreamReader::StartElement) {
            if (x.name() == QLatin1String("numFmt"))
                codes.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(), x.attributes().value(QLatin1String("formatCode")).toString());
            else if (x.name() == QLatin1String("cellXfs"))
                inCellXfs = true;
            else if (inCellXfs && x.name() == QLatin1String("xf") && ++xf == style)
                return codes.value(x.attributes().value(QLatin1String("numFmtId")).toInt());
        }
    }
    return {};
}

// The number format code of a cell of a saved .xls sheet.
QString xlsFormatOf(const QString &path, int row, int col)
{
    const QByteArray stream = plat::db::cfb::readStream(testenv::fileBytes(path), QStringLiteral("Workbook"));
    auto le16 = [&](qsizetype at) { return int(uchar(stream[at])) | int(uchar(stream[at + 1])) << 8; };
    QHash<int, QString> codes;
    QVector<int> xfFormats;
    int xf = -1;
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const int type = le16(at), size = le16(at + 2);
        const qsizetype body = at + 4;
        if (type == 0x041E) {
            QString code;
            for (int k = 0; k < le16(body + 2); ++k)
                code += QChar(char16_t(le16(body + 5 + 2 * k)));
            codes.insert(le16(body), code);
        } else if (type == 0x00E0) {
            xfFormats.append(le16(body + 2));
        } else if (type == 0x0203 && le16(body) == row && le16(body + 2) == col) {
            xf = le16(body + 4);
        }
        at = body + size;
    }
    return xf < 0 ? QString() : codes.value(xfFormats.value(xf));
}

} // namespace

// Saved as a workbook, a column of dates with times all at midnight (as
// Access keeps dates) shows dates; one with times shows dates with times,
// times show times.
TEST(WorkbookSave, DateColumnsWithoutTimesShowDates)
{
    const QDate day(2024, 3, 1);
    const QVector<biff::Sheet> sheets{{QStringLiteral("Sheet1"),
                                       {{QStringLiteral("BORN"), QStringLiteral("SENT"), QStringLiteral("AT")},
                                        {QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(0, 0)), QTime(9, 30)},
                                        {QDateTime(day.addDays(1), QTime(0, 0)), QDateTime(day, QTime(13, 45)), QTime(0, 0)}}}};
    const QString folder = dir();
    biff::writeXlsxWorkbook(folder + QStringLiteral("/a.xlsx"), sheets);
    biff::writeWorkbook(folder + QStringLiteral("/a.xls"), sheets);
    const struct {
        QByteArray ref;
        int row, col;
        const char *code;
    } cells[] = {{"A2", 1, 0, "yyyy-mm-dd"}, {"A3", 2, 0, "yyyy-mm-dd"}, {"B2", 1, 1, "yyyy-mm-dd hh:mm:ss"}, {"C3", 2, 2, "hh:mm:ss"}};
    for (const auto &c : cells) {
        EXPECT_EQ(xlsxFormatOf(folder + QStringLiteral("/a.xlsx"), c.ref), QLatin1String(c.code)) << c.ref.constData();
        EXPECT_EQ(xlsFormatOf(folder + QStringLiteral("/a.xls"), c.row, c.col), QLatin1String(c.code)) << c.ref.constData();
    }
    EXPECT_EQ(readList(folder + QStringLiteral("/a.xls"), QStringLiteral("Sheet1$")).fields[0].type, FieldType::Date);
}

namespace {

// The formula element of a cell of the sheet part ("C3"), as it stands.
std::string formulaOf(const QByteArray &sheet, const QByteArray &p, const QByteArray &ref)
{
    const qsizetype at = sheet.indexOf("<" + p + "c r=\"" + ref + "\"");
    const qsizetype end = sheet.indexOf("</" + p + "c>", at);
    const qsizetype f = sheet.indexOf("<" + p + "f", at);
    if (at < 0 || f < 0 || f > end)
        return "";
    const qsizetype close = sheet.indexOf(">", f);
    if (sheet[close - 1] == '/')
        return sheet.mid(f, close + 1 - f).toStdString();
    return sheet.mid(f, sheet.indexOf("</" + p + "f>", f) + 4 + p.size() - f).toStdString();
}

} // namespace

// An edit of the cell holding a filled-down formula's text moves the formula
// to the next cell sharing it, its references moved, so that the cells
// below keep it; an edit of a cell sharing it leaves the others alone.
TEST(XlsxCells, EditingTheFirstCellOfASharedFormulaKeepsItForTheOthers)
{
    for (const bool prefix : {false, true})
        for (const Route route : {Route::Whole, Route::Streamed}) {
            const QString path = testenv::makeBook(dir() + QStringLiteral("/shared.xlsx"), testenv::sharedFormulaBook(prefix));
            const QByteArray p = prefix ? "x:" : "";
            const QByteArray what = QByteArray(routeName(route)) + (prefix ? " prefixed" : "");
            // CALC of the first record typed over; NAME of the second.
            if (route == Route::Whole) {
                ListData d = readList(path, QStringLiteral("Sheet1$"));
                d.rows[0][2] = 99.0;
                d.rows[1][0] = QStringLiteral("y");
                writeListRows(d, {1, 0});
            } else {
                XlsxRows rows(path, QStringLiteral("Sheet1$"));
                RowEdits edits(rows.count());
                Row first = rows.row(0), second = rows.row(1);
                first[2] = 99.0;
                second[0] = QStringLiteral("y");
                edits.put(0, first, 1 << 2);
                edits.put(1, second, 1);
                rows.writeEdits(edits, {});
            }
            const QByteArray sheet = testenv::zipPart(path, "xl/worksheets/sheet1.xml");
            EXPECT_TRUE(wellFormed(sheet)) << what.constData();
            EXPECT_EQ(formulaOf(sheet, p, "C2"), "") << what.constData();
            EXPECT_EQ(formulaOf(sheet, p, "C3"),
                      ("<" + p + "f t=\"shared\" ref=\"C3:C4\" si=\"0\">B3*2+LOG10(B3)+$B$2&amp;&quot;B2&quot;</" + p + "f>").toStdString())
                << what.constData();
            EXPECT_EQ(formulaOf(sheet, p, "C4"), ("<" + p + "f t=\"shared\" si=\"0\"/>").toStdString()) << what.constData();
            EXPECT_EQ(formulaOf(sheet, p, "D2"), ("<" + p + "f>B2/B2</" + p + "f>").toStdString()) << what.constData();
            const ListData back = readList(path, QStringLiteral("Sheet1$"));
            EXPECT_EQ(column(back, 2), (QVariantList{99.0, 0.0, 0.0})) << what.constData();
            EXPECT_EQ(column(back, 0), (QVariantList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("x")})) << what.constData();

            // Typed over a cell that shares it: the first keeps the text.
            ListData d = readList(path, QStringLiteral("Sheet1$"));
            d.rows[2][2] = 1.0;
            writeListRows(d, {2});
            EXPECT_EQ(formulaOf(testenv::zipPart(path, "xl/worksheets/sheet1.xml"), p, "C3"),
                      ("<" + p + "f t=\"shared\" ref=\"C3:C4\" si=\"0\">B3*2+LOG10(B3)+$B$2&amp;&quot;B2&quot;</" + p + "f>").toStdString())
                << what.constData();
        }
}

// A shared-string table of more than a million characters (kept in a
// temporary file, read back a block at a time) gives every text whole, as a
// short one does: read in order, out of order and whole.
TEST(XlsxCells, LongSharedStringTablesReadWhole)
{
    constexpr int kTexts = 20000;
    auto textOf = [](int i) { return QStringLiteral("이름%1-").arg(i) + QString(20 + i % 97, QChar(u'a' + i % 26)); };
    testenv::BookParts b;
    b.sharedStrings = "<si><t>NAME</t></si>";
    b.sheetData = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>";
    qint64 chars = 0;
    for (int i = 0; i < kTexts; ++i) {
        const QString t = textOf(i);
        chars += t.size();
        b.sharedStrings += "<si><t>" + t.toUtf8() + "</t></si>";
        b.sheetData += QStringLiteral("<row r=\"%1\"><c r=\"A%1\" t=\"s\"><v>%2</v></c></row>").arg(i + 2).arg(i + 1).toUtf8();
    }
    ASSERT_GT(chars, 1 << 20);
    const QString path = testenv::makeBook(dir() + QStringLiteral("/longstrings.xlsx"), b);
    XlsxRows rows(path, QStringLiteral("Sheet1$"));
    ASSERT_EQ(rows.count(), kTexts);
    for (const int i : {0, 1, kTexts - 1, kTexts / 2, 7, kTexts - 2})
        EXPECT_EQ(rows.row(i).value(0), QVariant(textOf(i))) << i;
    for (int i = 0; i < kTexts; ++i)
        ASSERT_EQ(rows.row(i).value(0), QVariant(textOf(i))) << i;
    const ListData d = readList(path, QStringLiteral("Sheet1$"));
    ASSERT_EQ(d.rows.size(), kTexts);
    for (int i = 0; i < kTexts; i += 997)
        EXPECT_EQ(d.rows[i].value(0), QVariant(textOf(i))) << i;
}

namespace {

// NAME, IN and OUT as libxlsxwriter writes them (it asks every workbook to
// be recalculated on opening, storing 0 as each formula's result): OUT holds
// IN + 1 as a formula, or as a number.
QString calcBook(const QString &path, bool formulas)
{
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Sheet1");
    int col = 0;
    for (const char *name : {"NAME", "IN", "OUT"})
        worksheet_write_string(ws, 0, lxw_col_t(col++), name, nullptr);
    for (int r = 1; r <= 2; ++r) {
        worksheet_write_string(ws, lxw_row_t(r), 0, QStringLiteral("홍길동%1").arg(r).toUtf8().constData(), nullptr);
        worksheet_write_number(ws, lxw_row_t(r), 1, r * 10, nullptr);
        if (formulas)
            worksheet_write_formula(ws, lxw_row_t(r), 2, QStringLiteral("=B%1+1").arg(r + 1).toUtf8().constData(), nullptr);
        else
            worksheet_write_number(ws, lxw_row_t(r), 2, r * 10 + 1, nullptr);
    }
    EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);
    return path;
}

// The same by hand, OUT a formula with its result, and the workbook's
// calculation properties as given.
QString handFormulaBook(const QString &path, const QByteArray &calcPr)
{
    testenv::BookParts b;
    b.sheetData = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>NAME</t></is></c><c r=\"B1\" t=\"inlineStr\"><is><t>IN</t></is></c>"
                  "<c r=\"C1\" t=\"inlineStr\"><is><t>OUT</t></is></c></row>"
                  "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>x</t></is></c><c r=\"B2\"><v>10</v></c><c r=\"C2\"><f>B2+1</f><v>11</v></c></row>";
    b.workbookTail = calcPr;
    return testenv::makeBook(path, b);
}

} // namespace

// A workbook asking to be recalculated when opened may store results that
// are not its formulas' (libxlsxwriter stores 0, our own edits leave the
// old ones): a list showing them says so on opening, through either reader,
// read whole or on demand.
TEST(XlsxCells, StoredResultsOfAWorkbookAskingToBeRecalculatedAreToldOnOpening)
{
    const QString folder = dir();
    const struct {
        const char *what;
        QString path;
        bool told;
    } cases[] = {
        {"libxlsxwriter, formulas", calcBook(folder + QStringLiteral("/lxw-formulas.xlsx"), true), true},
        {"libxlsxwriter, numbers", calcBook(folder + QStringLiteral("/lxw-numbers.xlsx"), false), false},
        {"by hand, results kept", handFormulaBook(folder + QStringLiteral("/kept.xlsx"), "<calcPr calcId=\"191029\"/>"), false},
        {"by hand, asked", handFormulaBook(folder + QStringLiteral("/asked.xlsx"), "<calcPr calcId=\"1\" fullCalcOnLoad=\"true\"/>"), true},
        {"by hand, not asked", handFormulaBook(folder + QStringLiteral("/not.xlsx"), "<calcPr fullCalcOnLoad=\"0\"/>"), false},
    };
    EXPECT_TRUE(testenv::zipPart(cases[0].path, "xl/workbook.xml").contains("fullCalcOnLoad=\"1\""));
    const QString notice = staleResultsOnOpenNotice();
    // What to do in both kinds of program.
    EXPECT_TRUE(notice.contains(QStringLiteral("Excel에서는 파일을 열어 다시 저장")));
    EXPECT_TRUE(notice.contains(QStringLiteral("Ctrl+Shift+F9")));
    const QString sheet = QStringLiteral("Sheet1$");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList want = c.told ? QStringList{notice} : QStringList{};
        EXPECT_EQ(readXlsx(c.path, sheet).notices, want);
        EXPECT_EQ(readXlsxFull(c.path, sheet).notices, want);
        EXPECT_EQ(XlsxRows(c.path, sheet).list().notices, want);
        ListDataSet set;
        set.openList(c.path, sheet);
        EXPECT_EQ(set.takeNotices(), want);
        EXPECT_EQ(set.recordCount(), c.path.contains(QLatin1String("lxw")) ? 2 : 1);
    }
    // Our own change asks for it: the book opened again tells it.
    const QString kept = cases[2].path;
    {
        ListDataSet set;
        set.openList(kept, sheet);
        set.first();
        set.edit();
        set.fieldByName(QStringLiteral("IN")).setAsString(QStringLiteral("20"));
        set.post();
        EXPECT_EQ(set.takeNotices(), QStringList{staleResultsAfterChangeNotice()});
    }
    ListDataSet again;
    again.openList(kept, sheet);
    EXPECT_EQ(again.takeNotices(), QStringList{notice});
    EXPECT_EQ(again.fieldByName(QStringLiteral("OUT")).asString(), QStringLiteral("11"));
}

// A text starting with U+FEFF keeps it: it is data, not a byte order mark,
// whether stored raw or as a character reference, inline or shared, read
// by the quick reader or the full one, whole or on demand.
TEST(XlsxCells, ATextStartingWithUFEFFKeepsIt)
{
    const QString folder = dir();
    const QByteArray bom = "\xEF\xBB\xBF";
    const QByteArray head = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>NAME</t></is></c></row>";
    const struct {
        const char *what;
        QByteArray cell, shared; // A2; the shared strings after NAME's
    } cases[] = {
        {"inline", "<c r=\"A2\" t=\"inlineStr\"><is><t>" + bom + "abc</t></is></c>", {}},
        {"inline reference", "<c r=\"A2\" t=\"inlineStr\"><is><t>&#xFEFF;abc</t></is></c>", {}},
        {"inline runs", "<c r=\"A2\" t=\"inlineStr\"><is><r><t>" + bom + "a</t></r><r><t>bc</t></r></is></c>", {}},
        {"formula text", "<c r=\"A2\" t=\"str\"><f>\"x\"</f><v>" + bom + "abc</v></c>", {}},
        {"shared", "<c r=\"A2\" t=\"s\"><v>1</v></c>", "<si><t>" + bom + "abc</t></si>"},
    };
    const QString want = QChar(0xFEFF) + QStringLiteral("abc");
    const QString sheet = QStringLiteral("Sheet1$");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        testenv::BookParts b;
        b.sheetData = head + "<row r=\"2\">" + c.cell + "</row>";
        if (!c.shared.isEmpty()) {
            b.sheetData.replace("t=\"inlineStr\"><is><t>NAME</t></is>", "t=\"s\"><v>0</v>");
            b.sharedStrings = "<si><t>NAME</t></si>" + c.shared;
        }
        const QString path = testenv::makeBook(folder + QStringLiteral("/bom.xlsx"), b);
        const ListData quick = readXlsx(path, sheet), full = readXlsxFull(path, sheet);
        ASSERT_EQ(quick.rows.size(), 1);
        ASSERT_EQ(full.rows.size(), 1);
        EXPECT_EQ(quick.rows[0].value(0).toString(), want);
        EXPECT_EQ(full.rows[0].value(0).toString(), want);
        XlsxRows rows(path, sheet);
        EXPECT_FALSE(rows.whole());
        EXPECT_EQ(rows.row(0).value(0).toString(), want);
    }
}

// Shared strings read as the XML reader reads them, whether the table is a
// plain one (read quickly) or one only the XML reader reads (prefixed names).
TEST(XlsxCells, SharedStringsReadAsTheXmlReaderReadsThem)
{
    const QString folder = dir();
    const struct {
        const char *what;
        QByteArray item; // "P" for the prefix of the names
        QString want;    // empty: as the prefixed table reads
    } cases[] = {
        {"plain", "<Psi><Pt>가나다</Pt></Psi>", QStringLiteral("가나다")},
        {"kept space", "<Psi><Pt xml:space=\"preserve\"> 가 </Pt></Psi>", QStringLiteral(" 가 ")},
        {"runs", "<Psi><Pr><PrPr><Pb/></PrPr><Pt>굵게</Pt></Pr><Pr><Pt> 보통</Pt></Pr></Psi>", QStringLiteral("굵게 보통")},
        {"phonetic", "<Psi><Pt>漢</Pt><PrPh sb=\"0\" eb=\"1\"><Pt>한</Pt></PrPh><PphoneticPr fontId=\"1\"/></Psi>", QStringLiteral("漢")},
        {"references", "<Psi><Pt>a&amp;b&lt;&#xD55C;&#54620;</Pt></Psi>", QStringLiteral("a&b<한한")},
        {"escape", "<Psi><Pt>a_x0009_b</Pt></Psi>", QStringLiteral("a\tb")},
        {"empty", "<Psi/>", {}},
        {"line ends", "<Psi><Pt>a\r\nb\rc</Pt></Psi>", QStringLiteral("a\nb\nc")},
        {"character data", "<Psi><Pt><![CDATA[<x>]]></Pt></Psi>", QStringLiteral("<x>")},
        {"comment", "<!-- x --><Psi><Pt>가</Pt></Psi>", QStringLiteral("가")},
        {"character reference of a CR", "<Psi><Pt>a&#13;b</Pt></Psi>", QStringLiteral("a\rb")},
    };
    const QString sheet = QStringLiteral("Sheet1$");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QVector<QString> got;
        for (const char *prefix : {"", "x:"}) {
            testenv::BookParts b;
            b.p = QString::fromLatin1(prefix);
            const QByteArray p = prefix;
            b.sheetData = "<Prow r=\"1\"><Pc r=\"A1\" t=\"s\"><Pv>0</Pv></Pc></Prow><Prow r=\"2\"><Pc r=\"A2\" t=\"s\"><Pv>1</Pv></Pc>"
                          "<Pc r=\"B2\"><Pv>1</Pv></Pc></Prow>";
            b.sheetData.replace("<P", "<" + p).replace("</P", "</" + p);
            b.sharedStrings = QByteArray("<Psi><Pt>NAME</Pt></Psi>" + c.item).replace("<P", "<" + p).replace("</P", "</" + p);
            const QString path = testenv::makeBook(folder + QStringLiteral("/shared.xlsx"), b);
            const ListData list = readXlsx(path, sheet);
            ASSERT_EQ(list.rows.size(), 1);
            got.append(list.rows[0].value(0).toString());
            XlsxRows rows(path, sheet);
            EXPECT_EQ(rows.row(0).value(0).toString(), got.last());
        }
        EXPECT_EQ(got[0], got[1]);
        if (!c.want.isEmpty() || QByteArray(c.what) == "empty") {
            EXPECT_EQ(got[0], c.want);
        }
    }
}
