// Changes to .xlsx lists through the manager's routes (an edit in the grid,
// an appended record, replace-all): dates the workbook has no day
// for, formulas whose stored results a change makes stale, dates shown
// without their time, parts named in another case.
#include "datalist/DataListAccess.h"
#include "platform/db/ListDataSet.h"
#include "platform/db/ListFile.h"

#include "common/TestEnv.h"
#include "common/XlsxParts.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <zip.h>

#include <functional>

#include <gtest/gtest.h>

using namespace plat::db;

namespace {

QString changesDir() { return testenv::makeTempDir(QStringLiteral("xlsxchanges")); }

const QString kSheet = QStringLiteral("Sheet1$");

bool wellFormedPart(const QByteArray &xml)
{
    QXmlStreamReader x(xml);
    while (!x.atEnd())
        x.readNext();
    return !x.hasError();
}

// The names of a zip's entries.
QStringList entryNames(const QString &path)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    QStringList out;
    if (!z)
        return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        out << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
    zip_discard(z);
    out.sort();
    return out;
}

// The c element of a cell in a sheet part ("" when absent).
QString cellElement(const QByteArray &sheet, const QString &ref)
{
    const QString text = QString::fromUtf8(sheet);
    const QRegularExpression re(QStringLiteral("<(\\w+:)?c r=\"%1\"[^>]*(/>|>.*?</(\\w+:)?c>)").arg(ref));
    return re.match(text).captured(0);
}

QByteArray inlineText(const char *ref, const QByteArray &t)
{
    return "<c r=\"" + QByteArray(ref) + "\" t=\"inlineStr\"><is><t>" + t + "</t></is></c>";
}

// A route of the manager that changes field `field` of record `record` (0-based)
// to `text`; the append route adds a record holding it instead.
struct ChangeRoute {
    const char *name;
    bool appends;
    std::function<void(ListDataSet &, const QString &field, int record, const QString &text)> run;
};

const ChangeRoute kGridEdit{"an edit in the grid", false, [](ListDataSet &set, const QString &field, int record, const QString &text) {
                                set.setRecNo(record + 1);
                                set.edit();
                                set.fieldByName(field).setAsString(text);
                                set.post();
                            }};
const ChangeRoute kAppend{"an appended record", true, [](ListDataSet &set, const QString &field, int, const QString &text) {
                              set.append();
                              set.fieldByName(field).setAsString(text);
                              set.post();
                          }};
// Replace-all of every "1" in the field by the text.
const ChangeRoute kReplaceOnes{"replace-all in every record", false, [](ListDataSet &set, const QString &field, int, const QString &text) {
                                   EXPECT_TRUE(ReplaceFieldText(set, field, QStringLiteral("1"), text).isEmpty());
                               }};
// Replace-all of the field's whole text in that record.
const ChangeRoute kReplaceAll{"replace-all", false, [](ListDataSet &set, const QString &field, int record, const QString &text) {
                                  set.setRecNo(record + 1);
                                  const QString was = set.fieldByName(field).asString();
                                  EXPECT_TRUE(ReplaceFieldText(set, field, was, text).isEmpty());
                              }};

} // namespace

// A date before the workbook's first day (1 January 1900, or 1904 in a 1904
// workbook) has no day number there: typed into a date column or appended it
// is written as its text, as save-as writes it, and reads back as that text.
// Dates from the first day on stay dates.
TEST(XlsxChanges, DatesBeforeTheFirstDayAreWrittenAsText)
{
    const struct Case {
        bool date1904;
        QDate typed;
        bool asText;
    } cases[] = {
        {false, QDate(1850, 6, 1), true}, {false, QDate(1899, 12, 31), true}, {false, QDate(1900, 1, 1), false},
        {true, QDate(1850, 6, 1), true},  {true, QDate(1903, 12, 31), true},  {true, QDate(1904, 1, 1), false},
    };
    const QString folder = changesDir();
    for (const Case &c : cases)
        for (const ChangeRoute &route : {kGridEdit, kAppend, kReplaceAll}) {
            const QString typed = c.typed.toString(QStringLiteral("yyyy-MM-dd"));
            SCOPED_TRACE(std::string(route.name) + (c.date1904 ? " 1904 " : " 1900 ") + typed.toStdString());
            testenv::BookParts b;
            b.date1904 = c.date1904;
            b.numFmts = "<numFmt numFmtId=\"164\" formatCode=\"yyyy\\-mm\\-dd\"/>";
            b.cellXfs = "<xf numFmtId=\"164\"/>";
            const QDate base = c.date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
            b.sheetData = "<row r=\"1\">" + inlineText("A1", "NAME") + inlineText("B1", "D") + "</row><row r=\"2\">" + inlineText("A2", "a")
                          + "<c r=\"B2\" s=\"1\"><v>" + QByteArray::number(base.daysTo(QDate(2024, 3, 1))) + "</v></c></row>";
            const QString path = testenv::makeBook(folder + QStringLiteral("/dates.xlsx"), b);
            {
                ListDataSet set;
                set.openList(path, kSheet);
                route.run(set, QStringLiteral("D"), 0, typed);
            }
            const QString ref = route.appends ? QStringLiteral("B3") : QStringLiteral("B2");
            const QString cell = cellElement(testenv::zipPart(path, "xl/worksheets/sheet1.xml"), ref);
            EXPECT_EQ(cell.contains(QLatin1String("inlineStr")), c.asText) << cell.toStdString();
            EXPECT_EQ(cell.contains(QLatin1String("<v>")), !c.asText) << cell.toStdString();
            // What the grid and a merge show.
            ListDataSet back;
            back.openList(path, kSheet);
            EXPECT_EQ(back.fieldDefs()[1].type, c.asText ? FieldType::Alpha : FieldType::Date);
            back.setRecNo(route.appends ? 2 : 1);
            EXPECT_EQ(back.fieldByName(QStringLiteral("D")).asString(), typed);
        }
}

namespace {

// The XML text with its elements named with prefix p.
QByteArray withPrefix(QByteArray xml, const QByteArray &p)
{
    return xml.replace("</", "\x01").replace("<", "<" + p).replace("\x01", "</" + p);
}

// NAME, IN and OUT = IN + 1 as Excel writes it: results stored beside the
// formulas, a calculation chain naming the formula cells.
testenv::BookParts formulaBook(bool prefix, const QByteArray &workbookTail)
{
    testenv::BookParts b;
    b.p = prefix ? QStringLiteral("x:") : QString();
    const QByteArray p = b.p.toUtf8();
    auto text = [&](const QByteArray &ref, const QByteArray &t) {
        return "<" + p + "c r=\"" + ref + "\" t=\"inlineStr\"><" + p + "is><" + p + "t>" + t + "</" + p + "t></" + p + "is></" + p + "c>";
    };
    auto number = [&](const QByteArray &ref, int v, const QByteArray &f = {}) {
        return "<" + p + "c r=\"" + ref + "\">" + (f.isEmpty() ? QByteArray() : "<" + p + "f>" + f + "</" + p + "f>") + "<" + p + "v>"
               + QByteArray::number(v) + "</" + p + "v></" + p + "c>";
    };
    b.sheetData = "<" + p + "row r=\"1\">" + text("A1", "NAME") + text("B1", "IN") + text("C1", "OUT") + "</" + p + "row>";
    for (int r = 2; r <= 3; ++r) {
        const QByteArray n = QByteArray::number(r);
        b.sheetData += "<" + p + "row r=\"" + n + "\">" + text("A" + n, r == 2 ? "a" : "b") + number("B" + n, 10 * (r - 1))
                       + number("C" + n, 10 * (r - 1) + 1, "B" + n + "+1") + "</" + p + "row>";
    }
    b.calcChain = withPrefix("<c r=\"C2\" i=\"1\"/><c r=\"C3\"/>", p);
    b.workbookTail = withPrefix(workbookTail, p);
    return b;
}

} // namespace

// A change to a workbook with formulas marks it to be recalculated when
// another program opens it; typing over a formula cell drops the calculation
// chain (part, relationship, content type), which would name a cell without
// one. The parts stay well-formed also when their tags stand on lines of
// their own. Our grid does not compute formulas: where it shows results a change
// may have made stale, the list says so once.
TEST(XlsxChanges, FormulasAreRecalculatedWhenTheWorkbookIsNextOpened)
{
    const struct Change {
        const ChangeRoute *route;
        const char *field;
        int record;
        const char *text;
        bool formulaOverwritten, resultsShownAfter;
        QStringList out; // OUT as the grid shows it after
    } changes[] = {
        {&kGridEdit, "IN", 1, "99", false, true, {"11", "21"}},
        {&kGridEdit, "OUT", 0, "5", true, true, {"5", "21"}},
        {&kAppend, "IN", -1, "7", false, true, {"11", "21", ""}},
        {&kReplaceAll, "OUT", 0, "12", true, true, {"12", "21"}},
        {&kReplaceOnes, "OUT", 0, "7", true, false, {"77", "27"}},
    };
    const struct Tail {
        QByteArray given, calcPr; // the calcPr after
    } tails[] = {
        {"", "<calcPr fullCalcOnLoad=\"1\"/>"},
        {"<calcPr calcId=\"191029\"/>", "<calcPr calcId=\"191029\" fullCalcOnLoad=\"1\"/>"},
        {"<calcPr fullCalcOnLoad=\"0\" calcId=\"1\"/><extLst><ext uri=\"u\"/></extLst>", "<calcPr calcId=\"1\" fullCalcOnLoad=\"1\"/><extLst>"},
        {"<definedNames/><extLst/>", "<definedNames/><calcPr fullCalcOnLoad=\"1\"/><extLst/>"},
    };
    const QString folder = changesDir();
    for (const bool lineBreaks : {false, true})
    for (const bool prefix : {false, true})
        for (const Change &c : changes)
            for (const Tail &t : tails) {
                SCOPED_TRACE(std::string(c.route->name) + " " + c.field + (prefix ? " prefixed " : " ") + t.given.toStdString()
                             + (lineBreaks ? ", parts in lines" : ""));
                testenv::BookParts book = formulaBook(prefix, t.given);
                book.lineBreaks = lineBreaks;
                const QString path = testenv::makeBook(folder + QStringLiteral("/formulas.xlsx"), book);
                QStringList notices;
                {
                    ListDataSet set;
                    set.openList(path, kSheet);
                    c.route->run(set, QString::fromLatin1(c.field), c.record, QString::fromLatin1(c.text));
                    // Further edits tell nothing new.
                    kGridEdit.run(set, QStringLiteral("NAME"), 0, QStringLiteral("다시"));
                    notices = set.takeNotices();
                    QStringList out;
                    for (set.first(); !set.eof(); set.next())
                        out << set.fieldByName(QStringLiteral("OUT")).asString();
                    EXPECT_EQ(out, c.out);
                }
                EXPECT_EQ(notices.size(), c.resultsShownAfter ? 1 : 0);
                const QByteArray workbook = testenv::zipPart(path, "xl/workbook.xml"), rels = testenv::zipPart(path, "xl/_rels/workbook.xml.rels"),
                                 types = testenv::zipPart(path, "[Content_Types].xml");
                for (const QByteArray &part : {workbook, rels, types})
                    EXPECT_TRUE(wellFormedPart(part)) << part.constData();
                const QByteArray calcPr = withPrefix(t.calcPr, prefix ? "x:" : "");
                EXPECT_TRUE(QByteArray(workbook).replace(">\n  <", "><").contains(calcPr)) << workbook.constData();
                EXPECT_EQ(workbook.count("calcPr"), 1);
                EXPECT_EQ(testenv::zipPart(path, "xl/calcChain.xml").isEmpty(), c.formulaOverwritten);
                EXPECT_EQ(rels.contains("calcChain"), !c.formulaOverwritten);
                EXPECT_EQ(types.contains("calcChain"), !c.formulaOverwritten);
                EXPECT_EQ(readList(path, kSheet).rows.size(), c.out.size());
            }
}

// A workbook without formulas: a change leaves its workbook part, its
// relationships and content types as they were, and tells nothing.
TEST(XlsxChanges, AWorkbookWithoutFormulasIsNotMarked)
{
    const QString folder = changesDir();
    for (const ChangeRoute &route : {kGridEdit, kAppend, kReplaceAll}) {
        SCOPED_TRACE(route.name);
        const QString path = testenv::makeBook(folder + QStringLiteral("/plain.xlsx"), testenv::namesBook(false, false, true));
        const QByteArray workbook = testenv::zipPart(path, "xl/workbook.xml"), rels = testenv::zipPart(path, "xl/_rels/workbook.xml.rels");
        ListDataSet set;
        set.openList(path, kSheet);
        route.run(set, QStringLiteral("NAME"), 0, QStringLiteral("고침"));
        EXPECT_TRUE(set.takeNotices().isEmpty());
        EXPECT_EQ(testenv::zipPart(path, "xl/workbook.xml"), workbook);
        EXPECT_EQ(testenv::zipPart(path, "xl/_rels/workbook.xml.rels"), rels);
    }
}

// A cell whose format shows a date alone shows its date, also when it holds
// a time of day: the column is a date column, and a change to another cell
// of the record keeps the cell as it was.
TEST(XlsxChanges, DateFormatsWithoutTimeShowTheDateAlone)
{
    const struct Case {
        const char *name;
        QByteArray xf, numFmt;
        FieldType type;
        QString shown;
    } cases[] = {
        {"built-in date", "<xf numFmtId=\"14\"/>", "", FieldType::Date, "2024-03-01"},
        {"yyyy-mm-dd", "<xf numFmtId=\"164\"/>", "<numFmt numFmtId=\"164\" formatCode=\"yyyy\\-mm\\-dd\"/>", FieldType::Date, "2024-03-01"},
        {"d mmm yyyy", "<xf numFmtId=\"164\"/>", "<numFmt numFmtId=\"164\" formatCode=\"d mmm yyyy\"/>", FieldType::Date, "2024-03-01"},
        {"date with time", "<xf numFmtId=\"22\"/>", "", FieldType::Timestamp, "2024-03-01 13:30:00"},
        {"time of day", "<xf numFmtId=\"20\"/>", "", FieldType::Time, "13:30:00"},
    };
    const QString folder = changesDir();
    for (const Case &c : cases)
        for (const bool prefix : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (prefix ? " prefixed" : ""));
            testenv::BookParts b;
            b.p = prefix ? QStringLiteral("x:") : QString();
            const QByteArray p = b.p.toUtf8();
            b.numFmts = withPrefix(c.numFmt, p);
            b.cellXfs = withPrefix(c.xf, p);
            auto text = [&](const QByteArray &ref, const QByteArray &t) {
                return "<" + p + "c r=\"" + ref + "\" t=\"inlineStr\"><" + p + "is><" + p + "t>" + t + "</" + p + "t></" + p + "is></" + p + "c>";
            };
            b.sheetData = "<" + p + "row r=\"1\">" + text("A1", "NAME") + text("B1", "WHEN") + "</" + p + "row><" + p + "row r=\"2\">"
                          + text("A2", "a") + "<" + p + "c r=\"B2\" s=\"1\"><" + p + "v>45352.5625</" + p + "v></" + p + "c></" + p + "row>";
            const QString path = testenv::makeBook(folder + QStringLiteral("/when.xlsx"), b);
            const ListData whole = readList(path, kSheet), full = readXlsxFull(path, kSheet);
            EXPECT_EQ(whole.fields.value(1).type, c.type);
            EXPECT_EQ(full.rows, whole.rows);
            EXPECT_EQ(valueToText(whole.rows.value(0).value(1), c.type), c.shown);
            {
                ListDataSet set;
                set.openList(path, kSheet);
                EXPECT_EQ(set.fieldDefs()[1].type, c.type);
                EXPECT_EQ(set.fieldByName(QStringLiteral("WHEN")).asString(), c.shown);
                kGridEdit.run(set, QStringLiteral("NAME"), 0, QStringLiteral("b"));
            }
            EXPECT_TRUE(cellElement(testenv::zipPart(path, "xl/worksheets/sheet1.xml"), QStringLiteral("B2")).contains(QLatin1String("45352.5625")));
        }
}

// Part names compare without case: relationships naming the parts in
// another case than the zip stores them are followed, and a change keeps
// each part under the name it has.
TEST(XlsxChanges, PartNamesCompareWithoutCase)
{
    const QString folder = changesDir();
    for (const ChangeRoute &route : {kGridEdit, kAppend, kReplaceAll}) {
        SCOPED_TRACE(route.name);
        testenv::BookParts b = testenv::namesBook(false, false, true);
        b.otherCase = true;
        const QString path = testenv::makeBook(folder + QStringLiteral("/case.xlsx"), b);
        const QStringList entries = entryNames(path);
        ASSERT_TRUE(entries.contains(QStringLiteral("xl/worksheets/sheet1.xml")));
        ASSERT_TRUE(testenv::zipPart(path, "_rels/.rels").contains("xl/WORKBOOK.XML"));
        const ListData d = readList(path, kSheet);
        ASSERT_EQ(d.fields.size(), 3);
        EXPECT_EQ(d.rows.value(1).value(1).toString(), QStringLiteral("330-100"));
        {
            ListDataSet set;
            set.openList(path, kSheet);
            route.run(set, QStringLiteral("NAME"), 0, QStringLiteral("고친 이름"));
        }
        EXPECT_EQ(entryNames(path), entries);
        const ListData back = readList(path, kSheet);
        EXPECT_EQ(back.rows.value(route.appends ? 3 : 0).value(0).toString(), QStringLiteral("고친 이름"));
        EXPECT_EQ(back.rows.value(1).value(1).toString(), QStringLiteral("330-100"));
    }
}
