// Workbooks shaped as other programs write them (element prefixes, inline or
// shared strings, cells without places, the 1904 day count, times of day,
// true/false), made part by part here: read, changed through the manager's
// routes (replace-all, an edit in the grid, an appended record) and read
// back both by our reader and by a plain namespace-aware reading of the parts.
#include "datalist/DataListAccess.h"
#include "datalist/QV_SaveTableDialog.h"
#include "platform/Dialogs.h"
#include "platform/db/BiffWriter.h"
#include "platform/db/JetWriter.h"
#include "platform/db/Paradox.h"
#include "sheet/QV_DBGrid.h"
#include "platform/db/ListDataSet.h"
#include "platform/db/ListFile.h"

#include "common/TestEnv.h"
#include "common/XlsxParts.h"
#include "common/XlsFixture.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QXmlStreamReader>

#include <QDir>
#include <QFileInfo>

#include <freexl.h>
#include <zip.h>

#include <cstdlib>
#include <functional>
#include <cstring>

#include <gtest/gtest.h>

using namespace plat::db;

namespace {

using testenv::BookParts;
using testenv::kSpreadsheetMain;
using testenv::makeBook;
using testenv::namesBook;

// Builds .xlsx workbooks part by part in the shapes other programs write, and .xls and .xlsx files
// through the save dialog from lists of several kinds. Each file is read through readList and
// ListDataSet, changed by a replace over a field, a grid edit or an appended record, and read
// back. The result is checked both by the program's own reader and by independentRead, a separate
// XML reading of the sheet parts. dir() gives each test a scratch folder under the test
// environment.
QString dir() { return testenv::makeTempDir(QStringLiteral("foreignbook")); }

// The cells' texts by row and column as a plain namespace-aware reading of
// the parts gives them: every element of the sheet and the shared strings
// must be in the main namespace, whatever its prefix; a shared string is
// looked up, a number given as written.
QVector<QStringList> independentRead(const QString &path)
{
    // Records a failure without stopping for each start element outside the main spreadsheet
    // namespace, naming the part and the element's qualified name, so a change that writes a
    // prefix or an unprefixed name wrongly is caught at the exact element.
    auto check = [](QXmlStreamReader &x, const char *part) {
        if (x.tokenType() == QXmlStreamReader::StartElement) {
            EXPECT_EQ(x.namespaceUri().toString(), kSpreadsheetMain) << part << ": " << x.qualifiedName().toString().toStdString();
        }
    };
    // One entry per si element, with the texts of all its t elements joined, so a rich string made
    // of several runs is one entry; a cell's shared index is its position here.
    QStringList shared;
    {
        QXmlStreamReader x(testenv::zipPart(path, "xl/sharedStrings.xml"));
        // Stops at the first Invalid token as well as at the end, so a reader error ends the loop
        // instead of leaving it stuck.
        while (!x.atEnd() && x.readNext() != QXmlStreamReader::Invalid) {
            check(x, "sharedStrings");
            if (x.isStartElement() && x.name() == QLatin1String("si"))
                shared << QString();
            else if (x.isStartElement() && x.name() == QLatin1String("t"))
                shared.last() += x.readElementText();
        }
    }
    QVector<QStringList> rows;
    QXmlStreamReader x(testenv::zipPart(path, "xl/worksheets/sheet1.xml"));
    // Both are zero-based and start at -1, so a first row or cell with no r attribute lands at 0.
    int row = -1, col = -1;
    QString type, value;
    while (!x.atEnd()) {
        x.readNext();
        check(x, "sheet");
        if (x.isStartElement() && x.name() == QLatin1String("row")) {
            const QStringView r = x.attributes().value(QLatin1String("r"));
            // With r="3" the row is 2; without r it is the row after the previous one, as readers
            // place rows that carry no place.
            row = r.isEmpty() ? row + 1 : r.toInt() - 1;
            col = -1;
        } else if (x.isStartElement() && x.name() == QLatin1String("c")) {
            const QString r = x.attributes().value(QLatin1String("r")).toString();
            // Only the first letter of the reference is used, so r="C4" gives column 2; this
            // covers columns A to Z. A new row resets col to -1, so unplaced cells count from 0
            // again.
            col = r.isEmpty() ? col + 1 : r.at(0).unicode() - 'A';
            // t="s" marks a shared-string index, t="b" keeps its raw 1 or 0, and inline strings
            // carry their text in is/t.
            type = x.attributes().value(QLatin1String("t")).toString();
            value.clear();
        } else if (x.isStartElement() && (x.name() == QLatin1String("v") || x.name() == QLatin1String("t"))) {
            // Both v and t add to the value: a number or shared index comes from v, an inline
            // string from its t elements, joined when there are several runs.
            value += x.readElementText();
        } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
            // Rows and columns grow only when a cell closes, so a row is as long as its last
            // present cell and skipped cells stay empty strings.
            while (rows.size() <= row)
                rows.append(QStringList());
            while (rows[row].size() <= col)
                rows[row].append(QString());
            // An out-of-range shared index gives an empty string through value() rather than
            // failing.
            rows[row][col] = type == QLatin1String("s") ? shared.value(value.toInt()) : value;
        }
    }
    // Only the sheet's reading is checked for errors here; the shared strings part ends quietly on
    // error.
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    return rows;
}

// Our reader's texts of the list, the names first.
QVector<QStringList> ourRead(const QString &path)
{
    // The first row holds the field names, and each later row the texts valueToText gives for that
    // field's type, so results compare as plain strings with the expected tables.
    const ListData d = readList(path, QStringLiteral("Sheet1$"));
    QVector<QStringList> out{{}};
    for (const FieldDef &f : d.fields)
        out[0] << f.name;
    for (const Row &r : d.rows) {
        QStringList line;
        for (int i = 0; i < d.fields.size(); ++i)
            line << valueToText(r.value(i), d.fields[i].type);
        out << line;
    }
    return out;
}

} // namespace

// Every element a change writes is named as the sheet names its own, so the
// workbook stays whole for any reader; each route changes what it should.
TEST(ForeignWorkbook, ChangesKeepTheSheetsOwnElementNames)
{
    // Each shape sets whether elements carry a prefix, whether strings are inline or shared, and
    // whether cells carry their r places; six of the eight combinations are built.
    const struct Shape {
        const char *name;
        bool prefix, inlineStrings, places;
    } shapes[] = {
        {"prefixed, shared strings, places", true, false, true},
        {"prefixed, inline strings, places", true, true, true},
        {"prefixed, shared strings, no places", true, false, false},
        {"prefixed, inline strings, no places", true, true, false},
        {"default namespace, shared strings, places", false, false, true},
        {"default namespace, inline strings, no places", false, true, false},
    };
    // run acts on an open set, and expected is the whole list afterwards, names first. For
    // replace-all, "0" to "9" in ZIP turns 110-061 into 119-961 and 330-100 into 339-199, while
    // the empty ZIP stays empty; the test expects an empty list back from ReplaceFieldText.
    const struct Route {
        const char *name;
        std::function<void(ListDataSet &)> run;
        QVector<QStringList> expected;
    } routes[] = {
        {"replace-all",
         [](ListDataSet &set) { EXPECT_TRUE(ReplaceFieldText(set, QStringLiteral("ZIP"), QStringLiteral("0"), QStringLiteral("9")).isEmpty()); },
         {{"NAME", "ZIP", "AGE"}, {"홍길동", "119-961", "31"}, {"이순신", "339-199", "45"}, {"강감찬", "", "70"}}},
        {"an edit in the grid",
         [](ListDataSet &set) {
             // Record 3 is the one whose ZIP is empty. The text "<&>" holds XML's special
             // characters, so the writer must escape them and the plain reading must return them
             // unescaped.
             set.setRecNo(3);
             set.edit();
             set.fieldByName(QStringLiteral("ZIP")).setAsString(QStringLiteral("<&>"));
             set.post();
         },
         {{"NAME", "ZIP", "AGE"}, {"홍길동", "110-061", "31"}, {"이순신", "330-100", "45"}, {"강감찬", "<&>", "70"}}},
        {"an appended record",
         [](ListDataSet &set) {
             // Only NAME and AGE are set, so the new record's ZIP is expected empty in both
             // readings.
             set.append();
             set.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("추가"));
             set.fieldByName(QStringLiteral("AGE")).setAsString(QStringLiteral("5"));
             set.post();
         },
         {{"NAME", "ZIP", "AGE"}, {"홍길동", "110-061", "31"}, {"이순신", "330-100", "45"}, {"강감찬", "", "70"}, {"추가", "", "5"}}},
    };
    // The same book path is rebuilt for every shape and route, so each route starts from an
    // unchanged book.
    const QString folder = dir();
    for (const Shape &s : shapes) {
        for (const Route &r : routes) {
            SCOPED_TRACE(std::string(s.name) + " / " + r.name);
            const QString path = makeBook(folder + QStringLiteral("/book.xlsx"), namesBook(s.prefix, s.inlineStrings, s.places));
            // Checks that the book reads as built before any change; a failure here means the
            // shape itself is misread, not the change.
            ASSERT_EQ(ourRead(path), (QVector<QStringList>{{"NAME", "ZIP", "AGE"}, {"홍길동", "110-061", "31"}, {"이순신", "330-100", "45"}, {"강감찬", "", "70"}}));
            {
                // The set lives only in this block, so both readings below run after it is closed.
                ListDataSet set;
                set.openList(path, QStringLiteral("Sheet1$"));
                r.run(set);
            }
            EXPECT_EQ(ourRead(path), r.expected);
            // independentRead makes each row only as long as its last present cell, so rows are
            // padded to the three columns expected.
            QVector<QStringList> plain = independentRead(path);
            for (QStringList &line : plain)
                while (line.size() < 3)
                    line << QString();
            EXPECT_EQ(plain, r.expected);
        }
    }
}

// Values as the program that wrote them shows them.
TEST(ForeignWorkbook, DatesTimesAndTrueFalseReadAsTheirProgramShowsThem)
{
    // Worked: the 1904 count gives 43890 for 2024-03-01, and the 1900 count, from 1899-12-30,
    // gives 45352; the two differ by 1462 days.
    const int days1904 = int(QDate(1904, 1, 1).daysTo(QDate(2024, 3, 1)));
    const int days1900 = int(QDate(1899, 12, 30).daysTo(QDate(2024, 3, 1)));
    // Builds sheetData with V as an inline-string name in A1 and each entry in column A of row
    // i+2. An entry supplies the rest of the opening tag and its content, and the closing tag is
    // added here.
    auto column = [](const QVector<QByteArray> &cells) {
        QByteArray out = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>V</t></is></c></row>";
        for (int i = 0; i < cells.size(); ++i)
            out += "<row r=\"" + QByteArray::number(i + 2) + "\"><c r=\"A" + QByteArray::number(i + 2) + "\"" + cells[i] + "</c></row>";
        return out;
    };
    // Four custom formats, 164 to 167: a date, a time, a date with time, and a time with AM/PM and
    // a language code.
    const QByteArray dateFmt = "<numFmt numFmtId=\"164\" formatCode=\"yyyy\\-mm\\-dd\"/>"
                               "<numFmt numFmtId=\"165\" formatCode=\"hh:mm\"/>"
                               "<numFmt numFmtId=\"166\" formatCode=\"yyyy\\-mm\\-dd\\ hh:mm\"/>"
                               "<numFmt numFmtId=\"167\" formatCode=\"[$-409]h:mm\\ AM/PM;@\"/>";
    // The cases refer to these styles as s=1 to s=5, one past their place in this list: s=1 is the
    // date, s=2 the time, s=3 the date with time, s=4 built-in format 14 and s=5 the AM/PM time.
    const QByteArray xfs = "<xf numFmtId=\"164\"/><xf numFmtId=\"165\"/><xf numFmtId=\"166\"/><xf numFmtId=\"14\"/><xf numFmtId=\"167\"/>";
    // Worked: in the 1904 count 0 is 1904-01-01. In the 1900 count, 61 days after 1899-12-30 is
    // 1900-03-01. 0.5208333333333334 of a day is 12.5 hours, 12:30. A column mixing a date, a
    // text, a date with time and a time is expected to fall back to Alpha.
    const struct Case {
        const char *name;
        QByteArray sheetData;
        bool date1904;
        FieldType type;
        QStringList texts;
    } cases[] = {
        {"1904 day count (LibreOffice, older Mac workbooks)",
         column({" s=\"1\"><v>" + QByteArray::number(days1904) + "</v>", " s=\"4\"><v>0</v>"}), true, FieldType::Date,
         {"2024-03-01", "1904-01-01"}},
        {"1900 day count", column({" s=\"1\"><v>" + QByteArray::number(days1900) + "</v>", " s=\"4\"><v>61</v>"}), false,
         FieldType::Date, {"2024-03-01", "1900-03-01"}},
        {"times of day (hh:mm)", column({" s=\"2\"><v>0.5208333333333334</v>", " s=\"2\"><v>0</v>", " s=\"5\"><v>0.75</v>"}), false,
         FieldType::Time, {"12:30:00", "00:00:00", "18:00:00"}},
        {"dates with times", column({" s=\"3\"><v>" + QByteArray::number(days1900) + ".5</v>", " s=\"1\"><v>" + QByteArray::number(days1900) + "</v>"}),
         false, FieldType::Timestamp, {"2024-03-01 12:00:00", "2024-03-01"}},
        {"a date column with a text cell",
         column({" s=\"1\"><v>" + QByteArray::number(days1900) + "</v>", " t=\"inlineStr\"><is><t>미상</t></is>",
                 " s=\"3\"><v>" + QByteArray::number(days1900) + ".25</v>", " s=\"2\"><v>0.25</v>"}),
         false, FieldType::Alpha, {"2024-03-01", "미상", "2024-03-01 06:00:00", "06:00:00"}},
        {"true/false", column({" t=\"b\"><v>1</v>", " t=\"b\"><v>0</v>"}), false, FieldType::Logical, {"True", "False"}},
    };
    const QString folder = dir();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the parts set here differ from makeBook's defaults; the same path is rebuilt for
        // each case.
        BookParts b;
        b.sheetData = c.sheetData;
        b.numFmts = dateFmt;
        b.cellXfs = xfs;
        b.date1904 = c.date1904;
        const QString path = makeBook(folder + QStringLiteral("/values.xlsx"), b);
        // Each case is read twice: once whole through readList and once walked record by record
        // through an open ListDataSet. Both must give the same type and texts.
        for (const bool streamed : {false, true}) {
            ListDataSet set;
            if (streamed)
                set.openList(path, QStringLiteral("Sheet1$"));
            // readList runs in both passes, so in the streamed pass the field type is also checked
            // while the set holds the file open.
            const ListData d = readList(path, QStringLiteral("Sheet1$"));
            ASSERT_EQ(d.fields.size(), 1);
            EXPECT_EQ(d.fields[0].type, c.type);
            QStringList texts;
            if (streamed) {
                EXPECT_EQ(set.fieldDefs()[0].type, c.type);
                // Walks from the first record until eof, reading V as the set's text for the
                // field.
                for (set.first(); !set.eof(); set.next())
                    texts << set.fieldByName(QStringLiteral("V")).asString();
            } else {
                for (const Row &r : d.rows)
                    texts << valueToText(r.value(0), d.fields[0].type);
            }
            EXPECT_EQ(texts, c.texts) << (streamed ? "streamed" : "whole");
        }
    }
}

// A date edited in a 1904 workbook is written in its own day count.
TEST(ForeignWorkbook, DatesAreWrittenInTheWorkbooksDayCount)
{
    for (const bool date1904 : {false, true}) {
        SCOPED_TRACE(date1904 ? "1904" : "1900");
        // Day 0 of each count, so base.daysTo gives the serial number the sheet stores.
        const QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
        BookParts b;
        b.numFmts = "<numFmt numFmtId=\"164\" formatCode=\"yyyy-mm-dd\"/>";
        b.cellXfs = "<xf numFmtId=\"164\"/>";
        b.date1904 = date1904;
        // The stored value is 45352 in the 1900 count and 43890 in the 1904 count, both meaning
        // 2024-03-01.
        b.sheetData = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>D</t></is></c></row>"
                      "<row r=\"2\"><c r=\"A2\" s=\"1\"><v>"
                      + QByteArray::number(base.daysTo(QDate(2024, 3, 1))) + "</v></c></row>";
        // dir() is called each pass, and the file is rebuilt at the same name.
        const QString path = makeBook(dir() + QStringLiteral("/dates.xlsx"), b);
        {
            ListDataSet set;
            set.openList(path, QStringLiteral("Sheet1$"));
            EXPECT_EQ(set.fieldByName(QStringLiteral("D")).asString(), QStringLiteral("2024-03-01"));
            // Edits the record the set is on after opening, whose D was just read as 2024-03-01.
            set.edit();
            set.fieldByName(QStringLiteral("D")).setAsString(QStringLiteral("2025-12-24"));
            set.post();
        }
        EXPECT_EQ(readList(path, QStringLiteral("Sheet1$")).rows[0][0].toDate(), QDate(2025, 12, 24));
        // The raw cell must be the whole number in the book's own count: 46015 for 2025-12-24 in
        // the 1900 count, 44553 in the 1904 count. Text like "46015.0" would fail.
        EXPECT_EQ(independentRead(path).value(1).value(0), QString::number(base.daysTo(QDate(2025, 12, 24))));
    }
}

// True/false cells of an .xls read as the .xlsx route reads them.
TEST(ForeignWorkbook, TrueFalseCellsOfAnXlsRead)
{
    const QString path = dir() + QStringLiteral("/bool.xls");
    // Sheet S has names OK and MIX, then three rows: OK holds only true/false, while MIX mixes a
    // boolean, a text and a number.
    testenv::writeFile(path, testenv::xlsWorkbook({{QStringLiteral("S"),
                                                    {{QStringLiteral("OK"), QStringLiteral("MIX")},
                                                     {true, false},
                                                     {false, QStringLiteral("텍스트")},
                                                     {true, 3.0}}}}));
    const ListData d = readList(path, QStringLiteral("S$"));
    ASSERT_EQ(d.fields.size(), 2);
    // An all-boolean column reads as Logical, and the mixed column falls back to Alpha.
    EXPECT_EQ(d.fields[0].type, FieldType::Logical);
    EXPECT_EQ(d.fields[1].type, FieldType::Alpha);
    ASSERT_EQ(d.rows.size(), 3);
    EXPECT_EQ(d.rows[0][0], QVariant(true));
    EXPECT_EQ(d.rows[1][0], QVariant(false));
    // In the Alpha column, false is read as the text "FALSE" and 3.0 as "3", with no decimal part.
    EXPECT_EQ(d.rows[0][1].toString(), QStringLiteral("FALSE"));
    EXPECT_EQ(d.rows[1][1].toString(), QStringLiteral("텍스트"));
    EXPECT_EQ(d.rows[2][1].toString(), QStringLiteral("3"));
}

// ---- 엑셀로 저장

namespace {

// A Paradox list of dates, times, dates with times and true/false.
QString typedList(const QString &folder, int n = 2)
{
    const QString path = folder + QStringLiteral("/typed.db");
    // The Alpha field has size 10, and the other kinds take 0 as their size.
    const QVector<FieldDef> fields = {{QStringLiteral("NAME"), FieldType::Alpha, 10}, {QStringLiteral("BORN"), FieldType::Date, 0},
                                      {QStringLiteral("AT"), FieldType::Time, 0}, {QStringLiteral("SENT"), FieldType::Timestamp, 0},
                                      {QStringLiteral("OK"), FieldType::Logical, 0}};
    Row row;
    // The callback must return a reference, so each record is built into row, which outlives the
    // call. Even i gives the first record and odd i the second, so n records alternate between
    // them.
    writeParadox(path, fields, 0, n, [&row](qint64 i) -> const Row & {
        return row = i % 2 == 0 ? Row{QStringLiteral("홍길동"), QDate(2024, 3, 1), QTime(12, 30), QDateTime(QDate(2024, 3, 1), QTime(6, 15, 30)), true}
                                : Row{QStringLiteral("이순신"), QDate(1999, 12, 31), QTime(0, 0), QDateTime(QDate(2000, 1, 1), QTime(0, 0)), false};
    });
    return path;
}

// Saves the list as the manager's 엑셀로 저장 does.
void saveAs(const QString &list, const QString &target)
{
    // An empty table name opens the Paradox file's single table.
    ListDataSet set;
    set.openList(list, {});
    TQV_DBGrid grid;
    grid.SetDataSet(&set);
    TQV_SaveTableDialog s;
    s.DBGrid = &grid;
    s.FileName = target;
    // SaveList is expected to return true; a refused save throws instead, and the too-long test
    // relies on that.
    EXPECT_TRUE(s.SaveList());
}

} // namespace

// Dates, times and true/false go into both workbook kinds as dates, times
// and true/false (not as their text): read back as such by our reader, and
// as numbers shown as dates by the other readers (freexl, the parts).
TEST(WorkbookSave, DatesAndTrueFalseAreWrittenAsSuch)
{
    const QString folder = dir();
    const QString list = typedList(folder);
    const ListData source = readList(list);
    for (const char *name : {"saved.xlsx", "saved.xls"}) {
        SCOPED_TRACE(name);
        const QString target = folder + QLatin1Char('/') + QLatin1String(name);
        saveAs(list, target);
        const ListData back = readList(target, QStringLiteral("Sheet1$"));
        ASSERT_EQ(back.fields.size(), source.fields.size());
        for (int i = 0; i < source.fields.size(); ++i)
            EXPECT_EQ(back.fields[i].type, source.fields[i].type) << source.fields[i].name.toStdString();
        // Whole rows must match the source, including the seconds of the date with time and the
        // boolean values.
        EXPECT_EQ(back.rows, source.rows);
    }
    // freexl: dates, times and dates with times by their formats; true/false as numbers.
    const void *h = nullptr;
    // freexl reads the .xls independently; worksheet 0 is the one saved.
    ASSERT_EQ(freexl_open(QFile::encodeName(folder + QStringLiteral("/saved.xls")).constData(), &h), FREEXL_OK);
    freexl_select_active_worksheet(h, 0);
    // Returns the cell's freexl type with its text. Dates, times and texts arrive as text; an
    // integer gives its value; any other number or an empty cell gives 0, so only integer cells
    // are compared by value.
    auto cell = [&](unsigned r, unsigned short c) {
        FreeXL_CellValue v;
        EXPECT_EQ(freexl_get_cell_value(h, r, c, &v), FREEXL_OK);
        const bool text = v.type != FREEXL_CELL_INT && v.type != FREEXL_CELL_DOUBLE && v.type != FREEXL_CELL_NULL;
        return std::make_pair(int(v.type), text ? QString::fromUtf8(v.value.text_value) : QString::number(v.type == FREEXL_CELL_INT ? v.value.int_value : 0));
    };
    // Row 1 is the first record after the name row; columns 1 to 4 are BORN, AT, SENT and OK. A
    // format-driven date type proves a number was written with a date format, not a text.
    EXPECT_EQ(cell(1, 1), std::make_pair(int(FREEXL_CELL_DATE), QStringLiteral("2024-03-01")));
    EXPECT_EQ(cell(1, 2), std::make_pair(int(FREEXL_CELL_TIME), QStringLiteral("12:30:00")));
    EXPECT_EQ(cell(1, 3), std::make_pair(int(FREEXL_CELL_DATETIME), QStringLiteral("2024-03-01 06:15:30")));
    EXPECT_EQ(cell(1, 4), std::make_pair(int(FREEXL_CELL_INT), QStringLiteral("1")));
    freexl_close(h);
    // The .xlsx parts: day numbers and a boolean cell.
    const QString xlsx = folder + QStringLiteral("/saved.xlsx");
    const QVector<QStringList> plain = independentRead(xlsx);
    // The first record's BORN must be stored as 45352, AT as 0.5208333333333334 (12:30), and OK as
    // a raw "1".
    EXPECT_EQ(plain.value(1).value(1), QString::number(QDate(1899, 12, 30).daysTo(QDate(2024, 3, 1))));
    EXPECT_EQ(plain.value(1).value(2).toDouble(), 0.5208333333333334);
    EXPECT_EQ(plain.value(1).value(4), QStringLiteral("1"));
    EXPECT_TRUE(testenv::zipPart(xlsx, "xl/worksheets/sheet1.xml").contains("t=\"b\""));
    EXPECT_TRUE(testenv::zipPart(xlsx, "xl/styles.xml").contains("formatCode=\"yyyy-mm-dd\""));
}

// A list of every kind saved as .xlsx, with empty cells among others, gives
// every cell its reference (as Excel writes them; some readers place only
// cells that have one); so does a replace over all its records after.
TEST(WorkbookSave, EveryCellOfASavedWorkbookCarriesItsReference)
{
    const QString folder = dir();
    const QVector<FieldDef> fields = {{QStringLiteral("NAME"), FieldType::Alpha, 10},
                                      {QStringLiteral("ADDR"), FieldType::Alpha, 10},
                                      {QStringLiteral("TEL"), FieldType::Alpha, 10},
                                      {QStringLiteral("AGE"), FieldType::Long, 0}};
    // Each column has at least one empty cell, and the third record has only AGE, so writers that
    // skip empty cells would leave gaps.
    const QVector<Row> rows = {{QStringLiteral("김민준"), QVariant(), QStringLiteral("010"), 31},
                               {QStringLiteral("박"), QStringLiteral("부산"), QVariant(), QVariant()},
                               {QVariant(), QVariant(), QVariant(), 7}};
    // The header row followed by the records, the cell grid the workbook writers take.
    QVector<QVector<QVariant>> cells{{QStringLiteral("NAME"), QStringLiteral("ADDR"), QStringLiteral("TEL"), QStringLiteral("AGE")}};
    for (const Row &r : rows)
        cells.append(r);
    // Adapts rows to the callback the list writers take, indexed by record number.
    auto rowAt = [&rows](qint64 r) -> const Row & { return rows[int(r)]; };
    // Five source kinds. The table name is empty for the single-table files and names the sheet or
    // table otherwise.
    const struct {
        const char *file, *table;
        std::function<void(const QString &)> make;
    } kinds[] = {
        {"list.db", "", [&](const QString &p) { writeParadox(p, fields, 0, rows.size(), rowAt); }},
        {"list.dbf", "", [&](const QString &p) { writeDBase(p, fields, rows.size(), rowAt); }},
        {"list.xls", "Sheet1$", [&](const QString &p) { biff::writeWorkbook(p, {{QStringLiteral("Sheet1"), cells}}); }},
        {"list.xlsx", "Sheet1$", [&](const QString &p) { biff::writeXlsxWorkbook(p, {{QStringLiteral("Sheet1"), cells}}); }},
        {"list.mdb", "명단",
         [&](const QString &p) {
             jet::createDatabase(p);
             jet::createTable(p, QStringLiteral("명단"),
                              {{QStringLiteral("NAME")}, {QStringLiteral("ADDR")}, {QStringLiteral("TEL")}, {QStringLiteral("AGE"), jet::ColumnType::Long}},
                              rows.size(), rowAt);
         }},
    };
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.file);
        const QString list = folder + QLatin1Char('/') + QLatin1String(k.file);
        k.make(list);
        ListDataSet set;
        set.openList(list, QString::fromUtf8(k.table));
        TQV_DBGrid grid;
        grid.SetDataSet(&set);
        TQV_SaveTableDialog save;
        save.DBGrid = &grid;
        // Replaces the dot to give each kind its own output, for example list.dbf becomes
        // list-dbf.xlsx.
        save.FileName = folder + QLatin1Char('/') + QString::fromLatin1(k.file).replace(QLatin1Char('.'), QLatin1Char('-')) + QStringLiteral(".xlsx");
        ASSERT_TRUE(save.SaveList());
        // misplacedCells is expected to find nothing in the saved sheet part.
        EXPECT_EQ(testenv::misplacedCells(testenv::zipPart(save.FileName, "xl/worksheets/sheet1.xml")), QStringList());

        ListDataSet saved;
        saved.openList(save.FileName, QStringLiteral("Sheet1$"));
        // Only the second record's NAME holds that text; the replace rewrites the sheet in place,
        // and cell references must still be complete afterwards.
        EXPECT_EQ(ReplaceFieldText(saved, QStringLiteral("NAME"), QStringLiteral("박"), QStringLiteral("박서준")), QStringList());
        EXPECT_EQ(testenv::misplacedCells(testenv::zipPart(save.FileName, "xl/worksheets/sheet1.xml")), QStringList());
        EXPECT_EQ(readList(save.FileName, QStringLiteral("Sheet1$")).rows.value(1).value(0), QVariant(QStringLiteral("박서준")));
    }
}

// A list too long for an .xls is refused before anything is written, and
// the message names the kind that takes it.
TEST(WorkbookSave, AListTooLongForAnXlsIsSentToXlsx)
{
    const QString folder = dir();
    const QString list = folder + QStringLiteral("/long.db");
    Row row;
    // 65536 records: with the name row that makes one row more than an .xls sheet holds.
    writeParadox(list, {{QStringLiteral("N"), FieldType::Long, 0}}, 0, 65536, [&row](qint64 i) -> const Row & { return row = {int(i)}; });
    const QString target = folder + QStringLiteral("/long.xls");
    // saveAs is expected to throw DbError; reaching ADD_FAILURE means the save went through.
    try {
        saveAs(list, target);
        ADD_FAILURE() << "saved";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("65,535"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral(".xlsx"))) << e.message().toStdString();
    }
    // The refusal must come before the target file is created.
    EXPECT_FALSE(QFileInfo::exists(target));
    // One fewer fits.
    QFile::remove(list);
    // The list is removed and rewritten with 65535 records, which with the name row fill all 65536
    // rows.
    writeParadox(list, {{QStringLiteral("N"), FieldType::Long, 0}}, 0, 65535, [&row](qint64 i) -> const Row & { return row = {int(i)}; });
    saveAs(list, target);
    EXPECT_EQ(readList(target, QStringLiteral("Sheet1$")).rows.size(), 65535);
}

// A workbook 엑셀로 저장 wrote takes edits in place, its dates, times and
// true/false kept as such (an .xls is rewritten whole).
TEST(WorkbookSave, ASavedWorkbookTakesEditsAndKeepsItsDates)
{
    const QString folder = dir();
    const QString list = typedList(folder);
    // Record numbers count from one, so record 2 is rows[1]. It is the odd record, whose OK was
    // false.
    ListData expected = readList(list);
    expected.rows[1][0] = QStringLiteral("강감찬");
    expected.rows[1][4] = true;
    for (const char *name : {"saved.xlsx", "saved.xls"}) {
        SCOPED_TRACE(name);
        const QString target = folder + QLatin1Char('/') + QLatin1String(name);
        saveAs(list, target);
        {
            ListDataSet set;
            set.openList(target, QStringLiteral("Sheet1$"));
            set.setRecNo(2);
            set.edit();
            set.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("강감찬"));
            // OK is set by value rather than by text, so the boolean route of the writer is used.
            set.fieldByName(QStringLiteral("OK")).setValue(true);
            set.post();
        }
        const ListData back = readList(target, QStringLiteral("Sheet1$"));
        ASSERT_EQ(back.fields.size(), expected.fields.size());
        for (int i = 0; i < expected.fields.size(); ++i)
            EXPECT_EQ(back.fields[i].type, expected.fields[i].type) << expected.fields[i].name.toStdString();
        EXPECT_EQ(back.rows, expected.rows);
    }
}

// Through the manager's routes, over workbooks written by other programs: a
// date typed into an empty cell or an appended record keeps its column a date
// column, a typed-over shared formula stays with the cells after it, texts
// XML cannot hold leave the sheet whole and are kept (as escapes).
TEST(ForeignWorkbook, ManagerChangesKeepDatesFormulasAndTheSheetWhole)
{
    const QString folder = dir();
    // Removes an earlier copy, copies the corpus file, and gives the owner read and write so the
    // set can write into it.
    auto copy = [&](const char *name) {
        const QString to = folder + QLatin1Char('/') + QLatin1String(name);
        QFile::remove(to);
        EXPECT_TRUE(QFile::copy(testenv::sourcePath(QStringLiteral("tests/fuzz/corpus/XlsxList/") + QLatin1String(name)), to));
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
        return to;
    };
    // A grid edit of one field of record recNo.
    auto typeInto = [](ListDataSet &set, int recNo, const QString &field, const QString &text) {
        // The record must be chosen before edit, so the edit and post apply to it.
        set.setRecNo(recNo);
        set.edit();
        set.fieldByName(field).setAsString(text);
        set.post();
    };
    for (const char *name : {"openpyxl-dates.xlsx", "xlsxwriter-dates.xlsx"}) {
        SCOPED_TRACE(name);
        const QString path = copy(name);
        {
            ListDataSet set;
            set.openList(path, QStringLiteral("Sheet1$"));
            // Per the test's own comment, this types a date into an empty cell, and BORN must stay
            // a date column.
            typeInto(set, 2, QStringLiteral("BORN"), QStringLiteral("2025-01-02"));
            set.append();
            set.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("추가"));
            set.fieldByName(QStringLiteral("BORN")).setAsString(QStringLiteral("2025-01-03"));
            set.fieldByName(QStringLiteral("AT")).setAsString(QStringLiteral("07:05:00"));
            set.fieldByName(QStringLiteral("SENT")).setAsString(QStringLiteral("2025-01-03 23:59:59"));
            set.post();
            // U+FFFF cannot appear in XML 1.0 text, so the writer must store it in a form the
            // sheet can hold. Reading it back must return the same character.
            EXPECT_TRUE(ReplaceFieldText(set, QStringLiteral("NAME"), QStringLiteral("홍"), QStringLiteral("홍") + QChar(0xFFFF)).isEmpty());
        }
        const ListData d = readList(path, QStringLiteral("Sheet1$"));
        ASSERT_EQ(d.fields.size(), 4);
        EXPECT_EQ(d.fields[1].type, FieldType::Date);
        EXPECT_EQ(d.fields[2].type, FieldType::Time);
        EXPECT_EQ(d.fields[3].type, FieldType::Timestamp);
        // The corpus books hold two records before the append, so three are expected.
        ASSERT_EQ(d.rows.size(), 3);
        EXPECT_EQ(d.rows[0][0].toString(), QStringLiteral("홍") + QChar(0xFFFF) + QStringLiteral("길동"));
        EXPECT_EQ(d.rows[1][1].toDate(), QDate(2025, 1, 2));
        EXPECT_EQ(d.rows[2], (Row{QStringLiteral("추가"), QDate(2025, 1, 3), QTime(7, 5), QDateTime(QDate(2025, 1, 3), QTime(23, 59, 59))}));
    }
    // makeBook writes a book containing a shared formula group.
    const QString shared = makeBook(folder + QStringLiteral("/shared.xlsx"), testenv::sharedFormulaBook(true));
    {
        ListDataSet set;
        set.openList(shared, QStringLiteral("Sheet1$"));
        // Types over CALC of record 1, a cell that belongs to the shared formula group.
        typeInto(set, 1, QStringLiteral("CALC"), QStringLiteral("99"));
    }
    const QByteArray sheet = testenv::zipPart(shared, "xl/worksheets/sheet1.xml");
    // After the change, C3 must hold the group's formula text with range C3:C4 and index 0, with
    // the & and the quotes escaped, so C4's reference to group 0 still finds it.
    EXPECT_TRUE(sheet.contains("<x:c r=\"C3\"><x:f t=\"shared\" ref=\"C3:C4\" si=\"0\">B3*2+LOG10(B3)+$B$2&amp;&quot;B2&quot;</x:f>"));
    EXPECT_TRUE(sheet.contains("<x:c r=\"C4\"><x:f t=\"shared\" si=\"0\"/>"));
}
