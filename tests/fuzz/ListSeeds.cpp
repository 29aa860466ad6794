// Seeds of the list-reader harnesses: tables, workbooks, databases, comma
// texts and list conditions written by our own writers and the libraries'.
#include "Seeds.h"

#include "platform/TextCodec.h"
#include "platform/db/BiffWriter.h"
#include "platform/db/JetWriter.h"
#include "platform/db/ListCondition.h"
#include "platform/db/ListFile.h"
#include "platform/db/Paradox.h"

#include "common/XlsFixture.h"
#include "common/XlsxParts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <shapefil.h>
#include <xlsxwriter.h>

namespace {

// The books' creation time is part of their bytes: one fixed time, so that
// the seeds are the same on every run.
void fixCreationTime(lxw_workbook *wb)
{
    lxw_doc_properties properties = {};
    properties.created = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC).toSecsSinceEpoch();
    workbook_set_properties(wb, &properties);
}

} // namespace

void listSeeds()
{
    const QDir dir(seedRoot());
    for (const char *d : {"DBaseList", "XlsxList", "XlsList", "AccessList", "CommaText", "ListCondition", "ListChange", "Paradox"})
        dir.mkpath(QLatin1String(d));
    // Their writers put the time of writing (Access) or bytes of the process's
    // memory (the Paradox library's header) in these.
    for (const char *s : {"AccessList/empty.mdb", "AccessList/list.mdb", "AccessList/unusual.mdb", "AccessList/long-memos.mdb", "ListChange/access",
                          "ListChange/access-unusual", "Paradox/memo"})
        markStamped(QLatin1String(s));

    {
        DBFHandle h = DBFCreate(QFile::encodeName(dir.filePath(QStringLiteral("DBaseList/list.dbf"))).constData());
        DBFAddField(h, "NAME", FTString, 12, 0);
        DBFAddField(h, "AGE", FTInteger, 3, 0);
        DBFAddField(h, "PRICE", FTDouble, 8, 2);
        DBFAddField(h, "OK", FTLogical, 1, 0);
        DBFAddNativeFieldType(h, "BORN", 'D', 8, 0);
        DBFWriteStringAttribute(h, 0, 0, plat::toCp949(QStringLiteral("홍길동")).constData());
        DBFWriteIntegerAttribute(h, 0, 1, 31);
        DBFWriteDoubleAttribute(h, 0, 2, 12.5);
        DBFWriteLogicalAttribute(h, 0, 3, 'T');
        DBFWriteAttributeDirectly(h, 0, 4, const_cast<char *>("19900101"));
        DBFWriteStringAttribute(h, 1, 0, "a\"b,c");
        DBFWriteNULLAttribute(h, 1, 1);
        DBFClose(h);
    }
    {
        lxw_workbook *wb = workbook_new(QFile::encodeName(dir.filePath(QStringLiteral("XlsxList/list.xlsx"))).constData());
        fixCreationTime(wb);
        lxw_worksheet *ws = workbook_add_worksheet(wb, "Sheet1");
        worksheet_write_string(ws, 0, 0, "NAME", nullptr);
        worksheet_write_string(ws, 0, 1, "AGE", nullptr);
        worksheet_write_string(ws, 1, 0, "홍길동", nullptr);
        worksheet_write_number(ws, 1, 1, 31, nullptr);
        worksheet_write_boolean(ws, 2, 2, 1, nullptr);
        workbook_close(wb);
    }
    {
        // More rows than one block of the sheet read on demand, inline
        // strings, dates, empty rows and cells.
        lxw_workbook_options options = {};
        options.constant_memory = LXW_TRUE;
        lxw_workbook *wb = workbook_new_opt(QFile::encodeName(dir.filePath(QStringLiteral("XlsxList/streamed.xlsx"))).constData(), &options);
        fixCreationTime(wb);
        lxw_worksheet *ws = workbook_add_worksheet(wb, "명단");
        lxw_format *date = workbook_add_format(wb);
        format_set_num_format(date, "yyyy-mm-dd");
        worksheet_write_string(ws, 0, 0, "NAME", nullptr);
        worksheet_write_string(ws, 0, 1, "BORN", nullptr);
        worksheet_write_string(ws, 0, 2, "NOTE", nullptr);
        for (int i = 0; i < 300; ++i) {
            if (i % 50 == 7)
                continue;
            worksheet_write_string(ws, lxw_row_t(i + 1), 0, QStringLiteral("이름%1").arg(i).toUtf8().constData(), nullptr);
            lxw_datetime born = {1990 + i % 30, 1 + i % 12, 1 + i % 28, 0, 0, 0};
            worksheet_write_datetime(ws, lxw_row_t(i + 1), 1, &born, date);
            if (i % 3 == 0)
                worksheet_write_number(ws, lxw_row_t(i + 1), 2, i, nullptr);
        }
        workbook_close(wb);
    }
    {
        // Formulas in a workbook asking to be recalculated on opening (as
        // libxlsxwriter writes every one, storing 0 as each result).
        lxw_workbook *wb = workbook_new(QFile::encodeName(dir.filePath(QStringLiteral("XlsxList/calc-on-load.xlsx"))).constData());
        fixCreationTime(wb);
        lxw_worksheet *ws = workbook_add_worksheet(wb, "Sheet1");
        worksheet_write_string(ws, 0, 0, "IN", nullptr);
        worksheet_write_string(ws, 0, 1, "OUT", nullptr);
        worksheet_write_number(ws, 1, 0, 10, nullptr);
        worksheet_write_formula(ws, 1, 1, "=A2+1", nullptr);
        worksheet_write_formula(ws, 2, 1, "=\"x\"&A2", nullptr);
        workbook_close(wb);
    }
    {
        // Texts starting with U+FEFF: shared, inline (raw, referenced, in runs), a formula's text.
        testenv::BookParts b;
        b.sharedStrings = "<si><t>NAME</t></si><si><t>\xEF\xBB\xBFshared</t></si>";
        b.sheetData = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
                      "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c></row>"
                      "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>\xEF\xBB\xBFinline</t></is></c></row>"
                      "<row r=\"4\"><c r=\"A4\" t=\"inlineStr\"><is><t>&#xFEFF;referenced</t></is></c></row>"
                      "<row r=\"5\"><c r=\"A5\" t=\"inlineStr\"><is><r><t>\xEF\xBB\xBFr</t></r><r><t>uns</t></r></is></c></row>"
                      "<row r=\"6\"><c r=\"A6\" t=\"str\"><f>\"x\"</f><v>\xEF\xBB\xBF" "formula</v></c></row>";
        testenv::makeBook(dir.filePath(QStringLiteral("XlsxList/bom-text.xlsx")), b);
    }
    // Sheets as other programs shape them: element prefixes, inline strings,
    // cells without places; the 1904 day count with dates, times and true/false.
    testenv::makeBook(dir.filePath(QStringLiteral("XlsxList/prefixed.xlsx")), testenv::namesBook(true, false, false));
    testenv::makeBook(dir.filePath(QStringLiteral("XlsxList/prefixed-inline.xlsx")), testenv::namesBook(true, true, true));
    // A filled-down (shared) formula; parts under other names than the usual.
    testenv::makeBook(dir.filePath(QStringLiteral("XlsxList/shared-formula.xlsx")), testenv::sharedFormulaBook(false));
    {
        testenv::BookParts b = testenv::namesBook(false, false, true);
        b.otherNames = true;
        testenv::makeBook(dir.filePath(QStringLiteral("XlsxList/other-part-names.xlsx")), b);
    }
    {
        // Formulas with a calculation chain: writing over them drops it.
        testenv::BookParts b = testenv::sharedFormulaBook(false);
        b.calcChain = "<c r=\"C2\" i=\"1\"/><c r=\"C3\"/><c r=\"C4\"/><c r=\"D2\"/>";
        b.workbookTail = "<calcPr calcId=\"191029\"/>";
        testenv::makeBook(dir.filePath(QStringLiteral("XlsxList/calc-chain.xlsx")), b);
    }
    {
        // Relationships naming the parts in another case than the zip.
        testenv::BookParts b = testenv::namesBook(false, false, true);
        b.otherCase = true;
        testenv::makeBook(dir.filePath(QStringLiteral("XlsxList/other-case.xlsx")), b);
    }
    {
        // Times of day in cells whose format shows the date alone.
        testenv::BookParts b;
        b.numFmts = "<numFmt numFmtId=\"164\" formatCode=\"d mmm yyyy\"/>";
        b.cellXfs = "<xf numFmtId=\"14\"/><xf numFmtId=\"164\"/>";
        b.sheetData = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>D</t></is></c><c r=\"B1\" t=\"inlineStr\"><is><t>E</t></is></c></row>"
                      "<row r=\"2\"><c r=\"A2\" s=\"1\"><v>45352.5625</v></c><c r=\"B2\" s=\"2\"><v>0.75</v></c></row>"
                      "<row r=\"3\"><c r=\"A3\" s=\"1\"><v>45353</v></c><c r=\"B3\" s=\"2\"><v>2958465.99999</v></c></row>";
        testenv::makeBook(dir.filePath(QStringLiteral("XlsxList/date-only-times.xlsx")), b);
    }
    {
        testenv::BookParts b;
        b.date1904 = true;
        b.numFmts = "<numFmt numFmtId=\"164\" formatCode=\"yyyy\\-mm\\-dd\"/><numFmt numFmtId=\"165\" formatCode=\"[$-409]h:mm\\ AM/PM;@\"/>";
        b.cellXfs = "<xf numFmtId=\"164\"/><xf numFmtId=\"165\"/><xf numFmtId=\"22\"/>";
        b.sheetData = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>D</t></is></c><c r=\"B1\" t=\"inlineStr\"><is><t>T</t></is></c>"
                      "<c r=\"C1\" t=\"inlineStr\"><is><t>B</t></is></c></row>"
                      "<row r=\"2\"><c r=\"A2\" s=\"1\"><v>43889</v></c><c r=\"B2\" s=\"2\"><v>0.52</v></c><c r=\"C2\" t=\"b\"><v>1</v></c></row>"
                      "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>미상</t></is></c><c r=\"B3\" s=\"3\"><v>43889.25</v></c><c r=\"C3\" t=\"b\"><v>0</v></c></row>";
        testenv::makeBook(dir.filePath(QStringLiteral("XlsxList/dates-1904.xlsx")), b);
    }
    writeSeedFile(dir.filePath(QStringLiteral("XlsList/true-false.xls")),
                  testenv::xlsWorkbook({{QStringLiteral("Sheet1"),
                                         {{QStringLiteral("OK"), QStringLiteral("MIX")}, {true, false}, {false, QStringLiteral("텍스트")}}}}));
    writeSeedFile(dir.filePath(QStringLiteral("XlsList/formulas.xls")), testenv::xlsWorkbook({testenv::formulaSheet()}));
    {
        // A formula's text result past one STRING record, going on in a
        // CONTINUE record (two bytes a character, then one); dates from 1904.
        testenv::XlsSheet s{QStringLiteral("Sheet1"),
                            {{QStringLiteral("NOTE"), QStringLiteral("AT")},
                             {QString(4110, QChar(0xAC00)) + QString(300, QLatin1Char('b')), 0.25}}};
        s.formulas.insert(1u << 16);
        s.numberFormats.insert(1u << 16 | 1u, 22);
        writeSeedFile(dir.filePath(QStringLiteral("XlsList/long-text-result.xls")), testenv::xlsWorkbook({s}, {true}));
    }
    writeSeedFile(dir.filePath(QStringLiteral("XlsList/dates.xls")),
                  plat::db::biff::workbookBytes({{QStringLiteral("명단"),
                                                  {{QStringLiteral("BORN"), QStringLiteral("AT"), QStringLiteral("SENT"), QStringLiteral("OK")},
                                                   {QDate(2024, 3, 1), QTime(12, 30), QDateTime(QDate(2024, 3, 1), QTime(6, 15)), true},
                                                   {QStringLiteral("미상"), QVariant(), QDate(1899, 1, 1), false}}}}));
    writeSeedFile(dir.filePath(QStringLiteral("XlsList/list.xls")),
                  testenv::xlsWorkbook({{QStringLiteral("Sheet1"),
                                         {{QStringLiteral("NAME"), QStringLiteral("AGE")},
                                          {QStringLiteral("홍길동"), 31.0},
                                          {QVariant(), 2.5}}}}));
    writeSeedFile(dir.filePath(QStringLiteral("XlsList/biff.xls")),
                  plat::db::biff::workbookBytes({{QStringLiteral("명단"),
                                                  {{QStringLiteral("NAME"), QStringLiteral("AGE")},
                                                   {QStringLiteral("홍길동"), 31},
                                                   {QStringLiteral("x").repeated(300), 2.5}}},
                                                 {QStringLiteral("Sheet2"), {{1.0}}}}));
    {
        namespace jet = plat::db::jet;
        const QString empty = dir.filePath(QStringLiteral("AccessList/empty.mdb"));
        const QString list = dir.filePath(QStringLiteral("AccessList/list.mdb"));
        QFile::remove(empty);
        QFile::remove(list);
        jet::createDatabase(empty);
        jet::createDatabase(list);
        jet::createTable(list, QStringLiteral("명단"),
                         {{QStringLiteral("NAME"), jet::ColumnType::Text, 12}, {QStringLiteral("MEMO"), jet::ColumnType::Memo, 0},
                          {QStringLiteral("AGE"), jet::ColumnType::Long, 0}, {QStringLiteral("PRICE"), jet::ColumnType::Double, 0},
                          {QStringLiteral("BORN"), jet::ColumnType::DateTime, 0}, {QStringLiteral("OK"), jet::ColumnType::YesNo, 0},
                          {QStringLiteral("PAY"), jet::ColumnType::Currency, 0}, {QStringLiteral("S"), jet::ColumnType::Short, 0}});
        jet::appendRows(list, QStringLiteral("명단"),
                        {{QStringLiteral("홍길동"), QStringLiteral("메모 memo"), 31, 12.5, QDateTime(QDate(1990, 1, 1), QTime(9, 30)), true, 1.25, -3},
                         {QStringLiteral("a\"b,c"), QVariant(), QVariant(), QVariant(), QVariant(), false, QVariant(), QVariant()}});
        jet::createTable(list, QStringLiteral("T2"), {{QStringLiteral("N"), jet::ColumnType::Long, 0}});
        jet::appendRows(list, QStringLiteral("T2"), {{1}, {2}});
        // The field change harness on the same file: 2 picks Access.
        QFile f(list);
        f.open(QIODevice::ReadOnly);
        writeSeedFile(dir.filePath(QStringLiteral("ListChange/access")), QByteArray(1, '\x02') + f.readAll());
    }
    {
        // Korean names fitted to 10 bytes, texts that start with blanks.
        const QString path = dir.filePath(QStringLiteral("DBaseList/korean.dbf"));
        QFile::remove(path);
        plat::db::createDBase(path, {{QStringLiteral("상세주소입력1"), plat::db::FieldType::Alpha, 12},
                                     {QStringLiteral("상세주소입력2"), plat::db::FieldType::Alpha, 12}});
        plat::db::ListData d = plat::db::readDBase(path);
        d.rows = {{QStringLiteral("  홍길동"), QStringLiteral(" 1")}};
        plat::db::writeDBaseRows(d, {0});
        // The day of the save a fixed one: the seed stays the same.
        QFile f(path);
        if (f.open(QIODevice::ReadWrite) && f.seek(1))
            f.write("\x5F\x07\x1A", 3);
    }
    {
        // The code page stated by the header: Korean texts that are valid
        // UTF-8 by chance, Cyrillic, a text kept as marked UTF-8.
        const struct {
            const char *file;
            char driver;
            QByteArray text;
        } pages[] = {
            {"DBaseList/cp949-like-utf8.dbf", '\x79', plat::toCp949(QStringLiteral("홍"))},
            {"DBaseList/cp1251.dbf", '\xC9', QByteArray("\xCF\xF0\xE8")},
            {"DBaseList/marked-utf8.dbf", '\x00', QByteArray("\xEF\xBB\xBF") + QStringLiteral("café").toUtf8()},
        };
        for (const auto &p : pages) {
            const QString path = dir.filePath(QLatin1String(p.file));
            DBFHandle h = DBFCreate(QFile::encodeName(path).constData());
            DBFAddField(h, "NAME", FTString, 12, 0);
            DBFAddField(h, "N", FTInteger, 11, 0);
            DBFAddNativeFieldType(h, "BORN", 'D', 8, 0);
            DBFWriteStringAttribute(h, 0, 0, p.text.constData());
            DBFWriteIntegerAttribute(h, 0, 1, -2147483647);
            DBFWriteNULLAttribute(h, 0, 2);
            DBFClose(h);
            QFile f(path);
            if (f.open(QIODevice::ReadWrite) && f.seek(29))
                f.write(&p.driver, 1);
        }
    }
    {
        const QString bom(QChar(0xFEFF));
        writeSeedFile(dir.filePath(QStringLiteral("XlsList/unusual-texts.xls")),
                      plat::db::biff::workbookBytes({{QStringLiteral("S"),
                                                      {{QStringLiteral("NAME")}, {bom + QStringLiteral("홍")}, {bom},
                                                       {QStringLiteral("웃음 😀")}}}}));
        // A lone surrogate in place of the UTF-16 of "一".
        QByteArray lone = plat::db::biff::workbookBytes({{QStringLiteral("S"), {{QStringLiteral("NAME")}, {QStringLiteral("一丁")}}}});
        lone.replace(QByteArray::fromHex("004E014E"), QByteArray::fromHex("00D8014E"));
        writeSeedFile(dir.filePath(QStringLiteral("XlsList/lone-surrogate.xls")), lone);
        // A FAT that fills its one sector exactly: 128 sectors in all.
        plat::db::biff::Sheet sh{QStringLiteral("S"), {{QStringLiteral("N")}}};
        QByteArray edge;
        for (int r = 0; (edge = plat::db::biff::workbookBytes({sh})).size() < 512 * 129; ++r)
            sh.rows.append(QVector<QVariant>{double(r)});
        if (edge.size() == 512 * 129)
            writeSeedFile(dir.filePath(QStringLiteral("XlsList/fat-sector-edge.xls")), edge);
    }
    {
        namespace jet = plat::db::jet;
        // Memos in the row, on a long-value page and on a chain of them.
        const QString path = dir.filePath(QStringLiteral("AccessList/long-memos.mdb"));
        QFile::remove(path);
        jet::createDatabase(path);
        jet::createTable(path, QStringLiteral("T"), {{QStringLiteral("N"), jet::ColumnType::Long, 0}, {QStringLiteral("NOTE"), jet::ColumnType::Memo, 0}});
        jet::appendRows(path, QStringLiteral("T"),
                        {{1, QStringLiteral("짧은 메모")}, {2, QStringLiteral("메모").repeated(700)}, {3, QStringLiteral("긴 메모 ").repeated(1500)}});
    }
    {
        namespace jet = plat::db::jet;
        // Values mdbtools cannot show, a text starting with U+FEFF, and a
        // table whose later pages were emptied by deletes.
        const QString path = dir.filePath(QStringLiteral("AccessList/unusual.mdb"));
        QFile::remove(path);
        jet::createDatabase(path);
        jet::createTable(path, QStringLiteral("EMPTIED"), {{QStringLiteral("TEXT"), jet::ColumnType::Text, 100}});
        QVector<QVector<QVariant>> rows;
        QVector<int> gone;
        for (int i = 0; i < 200; ++i) {
            rows.append({QStringLiteral("행 %1 ").arg(i).repeated(4)});
            if (i >= 10)
                gone.append(i);
        }
        jet::appendRows(path, QStringLiteral("EMPTIED"), rows);
        jet::deleteRows(path, QStringLiteral("EMPTIED"), gone);
        jet::createTable(path, QStringLiteral("T"),
                         {{QStringLiteral("NAME"), jet::ColumnType::Text, 12}, {QStringLiteral("BORN"), jet::ColumnType::DateTime, 0}});
        jet::appendRows(path, QStringLiteral("T"),
                        {{QStringLiteral("웃음 😀"), QDateTime(QDate(1850, 5, 1), QTime(0, 0))},
                         {QString(QChar(0xFEFF)) + QStringLiteral("abc"), QDateTime(QDate(5000, 1, 2), QTime(3, 4, 5))}});
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        writeSeedFile(dir.filePath(QStringLiteral("ListChange/access-unusual")), QByteArray(1, '\x02') + f.readAll());
    }
    writeSeedFile(dir.filePath(QStringLiteral("CommaText/cp949.txt")),
                  plat::toCp949(QStringLiteral("이름,주소,우편번호\n홍길동,\"서울, 종로\",110-061\nkim\n")));
    writeSeedFile(dir.filePath(QStringLiteral("CommaText/utf8.txt")), "\xEF\xBB\xBFNAME,ZIP,\r\na,1,x\r\n");
    writeSeedFile(dir.filePath(QStringLiteral("CommaText/quoted.csv")),
                  plat::toCp949(QStringLiteral("이름,\"주소, 상세\",우편번호\r\n홍길동,\"대구, 중구 \"\"본점\"\"\",700-010\r\n"
                                               "\"김\r\n철수\",서울특별시 강남구 테헤란로 152 강남파이낸스센터 21층 2101호실,135-984\r\n"
                                               "\"닫히지 않음,x,y\r\n")));
    writeSeedFile(dir.filePath(QStringLiteral("CommaText/ragged.txt")),
                  "NAME,ADDR,ZIP\nkim\nlee,seoul,100,surplus,more\npark,busan,600,,\n\n\"choi\",,\"\n");
    {
        // Values past a text field's room (300 and 5,000 bytes of Korean, one
        // quoted over lines), as we write them and in CP949; and the table
        // they import into with its memo file, in the Paradox harness's
        // form: "MEMO", the table's length, the table, the memo file.
        QString longer;
        for (int i = 0; plat::encodeAnsiSize(longer) < 5000; ++i)
            longer += QChar(char16_t(0xAC00 + i * 7 % 2000));
        const QString text = QStringLiteral("이름,메모,도시\r\n홍길동,%1,서울\r\n이순신,\"%2,\r\n\"\"끝\"\"\",부산\r\nkim,짧음\r\n")
                                 .arg(QString(150, QChar(u'가')), longer);
        writeSeedFile(dir.filePath(QStringLiteral("CommaText/long-values.csv")), "\xEF\xBB\xBF" + text.toUtf8());
        writeSeedFile(dir.filePath(QStringLiteral("CommaText/long-values-cp949.txt")), plat::toCp949(text));
        const QString csv = scratchDir() + QStringLiteral("/long.txt");
        writeSeedFile(csv, plat::toCp949(text));
        const QString db = plat::db::importCommaText(csv);
        QFile t(db), m(plat::db::memoFileOf(db));
        t.open(QIODevice::ReadOnly);
        m.open(QIODevice::ReadOnly);
        const QByteArray table = t.readAll();
        const quint32 n = quint32(table.size());
        const char le[4] = {char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
        writeSeedFile(dir.filePath(QStringLiteral("Paradox/memo")), "MEMO" + QByteArray(le, 4) + table + m.readAll());
    }
    {
        // A spreadsheet's Unicode text: UTF-16 behind its mark, values parted by tabs.
        const QString text = QStringLiteral("이름\t주소\r\n홍길동\t\"서울, 종로\"\r\nkim\t\r\n");
        QByteArray le("\xFF\xFE"), be("\xFE\xFF");
        for (QChar c : text) {
            le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
            be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
        }
        writeSeedFile(dir.filePath(QStringLiteral("CommaText/utf16le-tabs.txt")), le);
        writeSeedFile(dir.filePath(QStringLiteral("CommaText/utf16be-tabs.txt")), be);
        writeSeedFile(dir.filePath(QStringLiteral("CommaText/utf16le-odd.txt")), le.left(le.size() - 1));
        // One column, a tab inside a quoted name of comma text, and text
        // without its mark.
        const auto utf16 = [](const QString &t, bool little) {
            QByteArray b;
            for (QChar c : t) {
                const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
                b.append(little ? lo : hi).append(little ? hi : lo);
            }
            return b;
        };
        writeSeedFile(dir.filePath(QStringLiteral("CommaText/utf16le-one-column.txt")),
                      "\xFF\xFE" + utf16(QStringLiteral("도시\r\n서울, 한국\r\n"), true));
        writeSeedFile(dir.filePath(QStringLiteral("CommaText/utf16le-tab-in-quoted-name.txt")),
                      "\xFF\xFE" + utf16(QStringLiteral("\"이\t름\",주소\r\n홍,\"서울\t종로\"\r\n"), true));
        writeSeedFile(dir.filePath(QStringLiteral("CommaText/utf16le-no-mark.txt")), utf16(text, true));
        writeSeedFile(dir.filePath(QStringLiteral("CommaText/utf16be-no-mark-commas.txt")),
                      utf16(QStringLiteral("이름,주소\r\n홍길동,\"서울, 종로\"\r\n"), false));
        // Without a mark: CR line ends, no line end at all, and characters
        // whose low bytes look like separators (U+AC0A, U+AC2C, U+1F609).
        writeSeedFile(dir.filePath(QStringLiteral("CommaText/utf16le-no-mark-cr.txt")),
                      utf16(QStringLiteral("이름,주소\r홍길동,서울\r"), true));
        writeSeedFile(dir.filePath(QStringLiteral("CommaText/utf16be-no-mark-no-line-end.txt")),
                      utf16(QStringLiteral("이름,주소"), false));
        writeSeedFile(dir.filePath(QStringLiteral("CommaText/utf16le-no-mark-separator-like.txt")),
                      utf16(QStringLiteral("\uAC0A\uAC2C,😉\n\uAC2C😉,\uAC0A\n"), true));
        // Hangul alone, without a mark or a line end.
        writeSeedFile(dir.filePath(QStringLiteral("CommaText/utf16le-no-mark-hangul-alone.txt")),
                      utf16(QStringLiteral("서울특별시마포구"), true));
        // Line ends mixed: CR, LF and CR LF outside quotation marks and
        // inside them, CRs before an LF, a CR at the end.
        const QString mixed = QStringLiteral("이름,메모\r\n김,\"첫 줄\n둘째 줄\"\r박,\"부산\r\n해운대\r\"\n이,\"\r\r\n\"\r\r\n최,끝\r");
        writeSeedFile(dir.filePath(QStringLiteral("CommaText/mixed-line-ends-cp949.txt")), plat::toCp949(mixed));
        writeSeedFile(dir.filePath(QStringLiteral("CommaText/mixed-line-ends-utf8.txt")), "\xEF\xBB\xBF" + mixed.toUtf8());
        writeSeedFile(dir.filePath(QStringLiteral("CommaText/mixed-line-ends-utf16le.txt")), "\xFF\xFE" + utf16(mixed, true));
        writeSeedFile(dir.filePath(QStringLiteral("CommaText/cr-lines-crlf-at-end.txt")),
                      plat::toCp949(QStringLiteral("이름,주소\r김,서울\r박,부산\r\n")));
        // Starting with a CR, the harness reads it again across the
        // import's first piece too.
        writeSeedFile(dir.filePath(QStringLiteral("CommaText/cr-first-mixed-line-ends.txt")),
                      "\r\nkim,\"a\r\nb\"\rpark,\"c\r\"\r\r\nlee,d\n\"e\rf\",g\r");
    }
    {
        // Tables with a memo file beside them, in the harness's form: "MEMO",
        // the memo form, the table's length, the table, the memo file.
        const QString table = scratchDir() + QStringLiteral("/memo.dbf");
        const auto le32 = [](quint32 v) {
            const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
            return QByteArray(b, 4);
        };
        const auto be32 = [](quint32 v) {
            const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
            return QByteArray(b, 4);
        };
        const QByteArray text = plat::toCp949(QStringLiteral("메모 첫 줄\r\n둘째 줄"));
        // The second record names a block past the file, or (memos followed
        // directly by other bytes, as real memo files are, and a last block
        // not padded as LibreOffice writes it) the first one again.
        const struct {
            const char *name;
            char form;
            quint8 version;
            QByteArray memo;
            const char *second = "       999";
        } memos[] = {
            {"memo-dbase3", '3', 0x83, le32(2) + QByteArray(508, '\0') + text + "\x1A\x1A"},
            {"memo-dbase4", '4', 0x8B,
             QByteArray(20, '\0') + QByteArray("\x40\x00", 2) + QByteArray(42, '\0') + QByteArray("\xFF\xFF\x08\x00", 4)
                 + le32(quint32(text.size() + 8)) + text},
            {"memo-foxpro", 'F', 0xF5, QByteArray(6, '\0') + QByteArray("\x00\x40", 2) + QByteArray(56, '\0') + be32(1)
                                           + be32(quint32(text.size())) + text},
            {"memo-dbase3-unpadded", '3', 0x83, le32(3) + QByteArray(508, 'z') + text + "\x1A\x1A" + QByteArray(400, 'z') + text,
             "         1"},
            {"memo-dbase4-leftovers", '4', 0x8B,
             QByteArray(20, '\0') + QByteArray("\x40\x00", 2) + QByteArray(42, '\0') + QByteArray("\xFF\xFF\x08\x00", 4)
                 + le32(quint32(text.size() + 8)) + text + QByteArray(64, 'z'),
             "         1"},
        };
        {
            // Visual FoxPro: the backlink after the fields, block numbers of 4 bytes.
            QByteArray bytes(32, '\0');
            bytes[0] = '\x30';
            bytes[4] = 1;
            bytes[8] = char(32 + 64 + 1 + 263);
            bytes[9] = char((32 + 64 + 1 + 263) >> 8);
            bytes[10] = 1 + 6 + 4;
            bytes[28] = 2;
            bytes[29] = '\x79';
            QByteArray name(32, '\0'), note(32, '\0');
            name.replace(0, 4, "NAME");
            name[11] = 'C';
            name[12] = 1;
            name[16] = 6;
            note.replace(0, 4, "NOTE");
            note[11] = 'M';
            note[12] = 7;
            note[16] = 4;
            bytes += name + note + '\x0D' + QByteArray(263, '\0') + " kim   " + le32(8) + '\x1A';
            const QByteArray memo = QByteArray(6, '\0') + QByteArray("\x00\x40", 2) + QByteArray(504, '\0') + be32(1)
                                    + be32(quint32(text.size())) + text + QByteArray(20, 'z');
            writeSeedFile(dir.filePath(QStringLiteral("DBaseList/memo-visual-foxpro")),
                          "MEMOF" + le32(quint32(bytes.size())) + bytes + memo);
        }
        for (const auto &m : memos) {
            DBFHandle h = DBFCreateEx(QFile::encodeName(table).constData(), "LDID/121");
            DBFAddField(h, "NAME", FTString, 10, 0);
            DBFAddNativeFieldType(h, "NOTE", 'M', 10, 0);
            DBFWriteStringAttribute(h, 0, 0, "kim");
            DBFWriteAttributeDirectly(h, 0, 1, const_cast<char *>("         1"));
            DBFWriteStringAttribute(h, 1, 0, "lee");
            DBFWriteAttributeDirectly(h, 1, 1, const_cast<char *>(m.second));
            DBFClose(h);
            QFile f(table);
            f.open(QIODevice::ReadOnly);
            QByteArray bytes = f.readAll();
            f.close();
            QFile::remove(table);
            bytes[0] = char(m.version);
            writeSeedFile(dir.filePath(QStringLiteral("DBaseList/%1").arg(QLatin1String(m.name))),
                          "MEMO" + QByteArray(1, m.form) + le32(quint32(bytes.size())) + bytes + m.memo);
        }
        {
            // Our own writer's: a text longer than a text field holds, as a memo.
            const QVector<plat::db::Row> rows{{QStringLiteral("kim"), QStringLiteral("긴 메모 ").repeated(40)},
                                              {QStringLiteral("lee"), QVariant()}};
            plat::db::writeDBase(table, {{QStringLiteral("NAME"), plat::db::FieldType::Alpha, 10},
                                         {QStringLiteral("NOTE"), plat::db::FieldType::Alpha, plat::db::kMemoFieldSize}},
                                 rows.size(), [&rows](qint64 r) -> const plat::db::Row & { return rows[r]; });
            const QString memoFile = plat::db::fileBeside(table, QStringLiteral("dbt"));
            QFile t(table), m(memoFile);
            t.open(QIODevice::ReadOnly);
            m.open(QIODevice::ReadOnly);
            QByteArray bytes = t.readAll();
            bytes.replace(1, 3, "\x5F\x07\x1A"); // the day of the save a fixed one
            writeSeedFile(dir.filePath(QStringLiteral("DBaseList/memo-written")),
                          "MEMO4" + le32(quint32(bytes.size())) + bytes + m.readAll());
            t.close();
            m.close();
            QFile::remove(table);
            QFile::remove(memoFile);
        }
    }
    writeSeedFile(dir.filePath(QStringLiteral("ListCondition/search.txt")),
                  plat::db::likeTermsCondition(QStringLiteral("NAME"), QStringLiteral("kim;이\"")).toUtf8());
    writeSeedFile(dir.filePath(QStringLiteral("ListCondition/sort.txt")),
                  plat::db::sortCondition(QStringLiteral("AGE"), true).toUtf8());
    writeSeedFile(dir.filePath(QStringLiteral("ListCondition/mixed.txt")),
                  " WHERE (NAME LIKE 'k%' OR NOT AGE >= 3) AND [AGE] IS NOT NULL ORDER BY NAME ASC, AGE DESC");
}
