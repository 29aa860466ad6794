// .xls records as other programs write them, read through every route that
// reads a sheet (the whole list, the data set the grid and the merge use):
// short and continued formula texts, long shared strings, shared strings
// with phonetic blocks, RK and MULRK numbers; and what opening one sheet of
// a workbook of many holds.
#include "platform/db/ListDataSet.h"
#include "platform/db/ListFile.h"

#include "common/PeakMemory.h"
#include "common/TestEnv.h"
#include "common/XlsFixture.h"

#include <QFile>

#include <cstring>

#include <gtest/gtest.h>

using namespace plat::db;

namespace xlsrec {

QString folder() { return testenv::makeTempDir(QStringLiteral("xlsrec")); }

void put16(QByteArray &b, unsigned v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }
void put32(QByteArray &b, quint32 v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// Characters one byte each or two.
QByteArray chars(const QString &t, bool wide)
{
    QByteArray b;
    for (const QChar c : t)
        wide ? put16(b, c.unicode()) : void(b.append(char(c.unicode())));
    return b;
}

using Records = QVector<QPair<unsigned, QByteArray>>;

// A formula at (row, col) whose stored result is a text, and its STRING
// record: the characters up to `split` in it, the rest in a CONTINUE record
// (split < 0: none), each part one byte a character or two.
Records textFormula(unsigned row, unsigned col, const QString &text, bool wide, int split = -1, bool wideAfter = false)
{
    QByteArray f;
    put16(f, row);
    put16(f, col);
    put16(f, 15);
    f.append(QByteArray("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8)); // a text result
    put16(f, 0);
    put32(f, 0);
    put16(f, 3);
    f.append(QByteArray("\x1E\x00\x00", 3));
    QByteArray s;
    put16(s, unsigned(text.size()));
    s.append(char(wide ? 1 : 0));
    Records out{{0x0006, f}};
    if (split < 0) {
        out.append({0x0207, s + chars(text, wide)});
        return out;
    }
    out.append({0x0207, s + chars(text.left(split), wide)});
    out.append({0x003C, QByteArray(1, char(wideAfter ? 1 : 0)) + chars(text.mid(split), wideAfter)});
    return out;
}

// A list as every route reads it: the whole list and the data set.
struct Read {
    QVector<FieldDef> fields;
    QVector<Row> rows;
};

Read viaReadList(const QString &path, const QString &sheet)
{
    const ListData d = readList(path, sheet);
    return {d.fields, d.rows};
}

Read viaDataSet(const QString &path, const QString &sheet)
{
    ListDataSet set;
    set.openList(path, sheet);
    Read out{set.fieldDefs(), {}};
    for (int i = 0; i < set.recordCount(); ++i)
        out.rows.append(set.rowAt(i));
    return out;
}

const struct {
    const char *name;
    Read (*read)(const QString &, const QString &);
} kXlsReadRoutes[] = {{"whole list", viaReadList}, {"data set", viaDataSet}};

void expectSameRead(const Read &got, const Read &want, const std::string &what)
{
    ASSERT_EQ(got.fields.size(), want.fields.size()) << what;
    for (int f = 0; f < got.fields.size(); ++f) {
        EXPECT_EQ(got.fields[f].name, want.fields[f].name) << what;
        EXPECT_EQ(got.fields[f].type, want.fields[f].type) << what << " field " << f;
    }
    ASSERT_EQ(got.rows.size(), want.rows.size()) << what;
    for (int r = 0; r < got.rows.size(); ++r)
        EXPECT_EQ(got.rows[r], want.rows[r]) << what << " row " << r;
}

} // namespace xlsrec

using namespace xlsrec;

// A formula's text result reads as a plain cell of the same text reads, at
// every length from none, one byte a character or two, in its STRING record
// alone or continued; a row holding only such a result is a record.
TEST(XlsRecords, FormulaTextsOfEveryLengthReadAsPlainCells)
{
    const QString latin = QStringLiteral("Ya,Oz!bcd");
    const QString hangul = QStringLiteral("남녀노소가나다라마");
    struct Case {
        QString text;
        bool wide;
        int split; // -1: alone
        bool wideAfter;
    };
    QVector<Case> cases;
    for (int n = 0; n <= 6; ++n) {
        for (const bool wide : {false, true}) {
            cases.append({latin.left(n), wide, -1, wide});
            for (int split = 0; split < n; ++split) {
                cases.append({latin.left(n), wide, split, wide});
                cases.append({latin.left(n), wide, split, !wide}); // the width changes at the edge
            }
        }
        cases.append({hangul.left(n), true, -1, true});
        for (int split = 0; split < n; ++split)
            cases.append({hangul.left(n), true, split, true});
    }
    cases.append({latin.left(1) + hangul.left(1), false, 1, true});
    const QString dir = folder();
    for (const Case &c : cases) {
        const std::string what = QStringLiteral("'%1' %2 split %3%4")
                                     .arg(c.text, c.wide ? QStringLiteral("wide") : QStringLiteral("8-bit"))
                                     .arg(c.split)
                                     .arg(c.wideAfter ? QStringLiteral(" wide after") : QString())
                                     .toStdString();
        // Row 1: a plain cell and a result; row 2: a result alone, last.
        testenv::XlsSheet formula{QStringLiteral("Sheet1"), {{QStringLiteral("PLAIN"), QStringLiteral("RESULT")}, {c.text}, {}}};
        formula.records = textFormula(1, 1, c.text, c.wide, c.split, c.wideAfter) + textFormula(2, 1, c.text, c.wide, c.split, c.wideAfter);
        testenv::XlsSheet plain{QStringLiteral("Sheet1"),
                                {{QStringLiteral("PLAIN"), QStringLiteral("RESULT")}, {c.text, c.text}, {QVariant(), c.text}}};
        const QString withFormulas = dir + QStringLiteral("/formula.xls"), withTexts = dir + QStringLiteral("/plain.xls");
        testenv::writeFile(withFormulas, testenv::xlsWorkbook({formula}));
        testenv::writeFile(withTexts, testenv::xlsWorkbook({plain}));
        for (const auto &route : kXlsReadRoutes) {
            try {
                const Read want = route.read(withTexts, QStringLiteral("Sheet1$"));
                ASSERT_EQ(want.rows.size(), c.text.isEmpty() ? 0 : 2) << what;
                expectSameRead(route.read(withFormulas, QStringLiteral("Sheet1$")), want, what + " " + route.name);
            } catch (const DbError &e) {
                ADD_FAILURE() << what << " " << route.name << ": " << e.message().toStdString();
            }
        }
    }
}

// Shared strings of up to 32,767 characters cross as many record edges as
// they need, one byte a character or two (the width may change at each);
// the strings after them read in their places. A rewrite keeps the writer's
// own bound on a text, the file unchanged.
TEST(XlsRecords, SharedStringsOverManyRecordEdgesReadWhole)
{
    const struct {
        const char *name;
        QString text;
    } cases[] = {
        {"10,000 Hangul (two edges)", QStringLiteral("가나다라").repeated(2500)},
        {"16,000 Latin", QString(16000, QLatin1Char('x'))},
        {"32,767 Latin (three edges)", QString(32767, QLatin1Char('y'))},
        {"32,767 Hangul (seven edges)", QString(32767, QChar(0xB0A8))},
        {"widths changing", (QString(5000, QLatin1Char('a')) + QString(5000, QChar(0xAC00))).repeated(3)},
    };
    const QString dir = folder();
    for (const auto &c : cases) {
        // SST: the long string, then a short one; each record part as wide as
        // its characters need.
        Records records;
        QByteArray body;
        put32(body, 2);
        put32(body, 2);
        put16(body, unsigned(c.text.size()));
        unsigned type = 0x00FC;
        for (qsizetype at = 0; at < c.text.size();) {
            const qsizetype room = 8224 - body.size() - 1;
            bool wide = false;
            for (qsizetype k = at; k < std::min(c.text.size(), at + room); ++k)
                wide = wide || c.text[k].unicode() > 0xFF;
            const QString piece = c.text.mid(at, wide ? room / 2 : room);
            body.append(char(wide ? 1 : 0)).append(chars(piece, wide));
            at += piece.size();
            if (at < c.text.size()) {
                records.append({type, body});
                type = 0x003C;
                body.clear();
            }
        }
        if (body.size() + 5 > 8224) { // the next string starts a record
            records.append({type, body});
            type = 0x003C;
            body.clear();
        }
        put16(body, 2);
        body.append(char(0)).append("ok");
        records.append({type, body});
        ASSERT_GE(records.size(), 2) << c.name;

        testenv::XlsSheet sheet{QStringLiteral("Sheet1"), {{QStringLiteral("NAME"), QStringLiteral("NOTE")}, {QStringLiteral("a")}, {QStringLiteral("b")}}};
        for (unsigned row = 1; row <= 2; ++row) {
            QByteArray cell;
            put16(cell, row);
            put16(cell, 1);
            put16(cell, 15);
            put32(cell, row - 1);
            sheet.records.append({0x00FD, cell}); // LABELSST
        }
        const QString path = dir + QStringLiteral("/long.xls");
        testenv::writeFile(path, testenv::xlsWorkbook({sheet}, {false, records}));
        for (const auto &route : kXlsReadRoutes) {
            try {
                const Read got = route.read(path, QStringLiteral("Sheet1$"));
                ASSERT_EQ(got.rows.size(), 2) << c.name << " " << route.name;
                EXPECT_TRUE(got.rows[0].value(1).toString() == c.text) << c.name << " " << route.name;
                EXPECT_EQ(got.rows[1].value(1), QVariant(QStringLiteral("ok"))) << c.name << " " << route.name;
            } catch (const DbError &e) {
                ADD_FAILURE() << c.name << " " << route.name << ": " << e.message().toStdString();
            }
        }
        // Our writer writes up to 4,000 characters a cell: a rewrite is
        // refused, the file as it was.
        const QByteArray before = testenv::fileBytes(path);
        try {
            ListData d = readList(path, QStringLiteral("Sheet1$"));
            d.rows[1][0] = QStringLiteral("c");
            writeListRows(d, {1});
            ADD_FAILURE() << c.name << ": written";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("4000자"))) << c.name << ": " << e.message().toStdString();
        }
        EXPECT_EQ(testenv::fileBytes(path), before) << c.name;
    }
}

// Numbers in every RK form (whole or IEEE, divided by 100 or not, below
// zero or not), each cell of a MULRK record to its last, and shared strings
// after one with a phonetic block (East Asian Excel) or formatting runs.
TEST(XlsRecords, RkNumbersAndExtendedSharedStringsReadInPlace)
{
    auto ieee = [](double d) {
        quint64 bits;
        std::memcpy(&bits, &d, 8);
        return quint32(bits >> 32);
    };
    const struct {
        const char *name;
        quint32 rk;
        double want;
    } rks[] = {
        {"whole", (1234u << 2) | 2, 1234},
        {"whole below zero", quint32(-7 * 4) | 2, -7},
        {"whole, the most", quint32(536870911) << 2 | 2, 536870911},
        {"whole, the least", quint32(-536870912 * 4) | 2, -536870912},
        {"whole / 100", (12345u << 2) | 3, 123.45},
        {"whole below zero / 100", quint32(-250 * 4) | 3, -2.5},
        {"IEEE", ieee(1234.5), 1234.5},
        {"IEEE below zero", ieee(-2.5), -2.5},
        {"IEEE / 100", ieee(1.5) | 1, 0.015},
        {"IEEE below zero / 100", ieee(-1.5) | 1, -0.015},
    };
    const int n = int(std::size(rks));
    // Column 0: one RK record a row; columns 1 to 3: one MULRK a row,
    // its first cell the row's case, then the two after it.
    testenv::XlsSheet sheet{QStringLiteral("Sheet1"), {{QStringLiteral("RK"), QStringLiteral("M1"), QStringLiteral("M2"), QStringLiteral("M3"),
                                                        QStringLiteral("TEXT")}}};
    sheet.claimedRows = quint32(n + 1);
    for (int i = 0; i < n; ++i) {
        QByteArray rk;
        put16(rk, unsigned(i + 1));
        put16(rk, 0);
        put16(rk, 15);
        put32(rk, rks[i].rk);
        sheet.records.append({0x027E, rk});
        QByteArray mul;
        put16(mul, unsigned(i + 1));
        put16(mul, 1);
        for (int k = 0; k < 3; ++k) {
            put16(mul, 15);
            put32(mul, rks[(i + k) % n].rk);
        }
        put16(mul, 3);
        sheet.records.append({0x00BD, mul});
    }
    // SST: a string with a phonetic block, one with runs and a phonetic
    // block, then plain ones; texts in column 4 of the first rows.
    const QStringList texts = {QStringLiteral("東京"), QStringLiteral("대한"), QStringLiteral("abc"), QStringLiteral("끝")};
    QByteArray sst;
    put32(sst, 4);
    put32(sst, 4);
    put16(sst, 2);
    sst.append(char(0x05)); // wide, a phonetic block
    put32(sst, 12);
    sst.append(chars(texts[0], true));
    sst.append(QByteArray("\x01\x00\x08\x00\x00\x00\x00\x00\x01\x00\x00\x00", 12));
    put16(sst, 2);
    sst.append(char(0x0D)); // wide, runs, a phonetic block
    put16(sst, 1);
    put32(sst, 6);
    sst.append(chars(texts[1], true));
    sst.append(QByteArray("\x01\x00\x00\x00", 4));
    sst.append(QByteArray(6, '\x02'));
    put16(sst, 3);
    sst.append(char(0)).append(chars(texts[2], false));
    put16(sst, 1);
    sst.append(char(1)).append(chars(texts[3], true));
    for (int i = 0; i < texts.size(); ++i) {
        QByteArray cell;
        put16(cell, unsigned(i + 1));
        put16(cell, 4);
        put16(cell, 15);
        put32(cell, quint32(i));
        sheet.records.append({0x00FD, cell});
    }
    const QString path = folder() + QStringLiteral("/rk.xls");
    testenv::writeFile(path, testenv::xlsWorkbook({sheet}, {false, {{0x00FC, sst}}}));
    for (const auto &route : kXlsReadRoutes) {
        const Read got = route.read(path, QStringLiteral("Sheet1$"));
        ASSERT_EQ(got.rows.size(), n) << route.name;
        for (int f = 0; f < 4; ++f)
            EXPECT_EQ(got.fields[f].type, FieldType::Number) << route.name;
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < 4; ++k) {
                const double want = rks[(i + std::max(0, k - 1)) % n].want;
                EXPECT_DOUBLE_EQ(got.rows[i].value(k).toDouble(), want) << rks[i].name << " column " << k << " " << route.name;
            }
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(got.rows[i].value(4), i < texts.size() ? QVariant(texts[i]) : QVariant()) << "text " << i << " " << route.name;
    }
}

// Opening one sheet of a workbook of a thousand sheets, each claiming every
// row a sheet may have, holds the index of that sheet only.
TEST(XlsRecords, OneSheetOfAThousandIsReadHoldingItsOwnIndex)
{
    QVector<testenv::XlsSheet> book;
    book.append({QStringLiteral("명단"), {{QStringLiteral("NAME")}, {QStringLiteral("홍길동")}}});
    for (int k = 1; k < 1000; ++k) {
        testenv::XlsSheet empty{QStringLiteral("S%1").arg(k), {{QStringLiteral("A")}}};
        empty.claimedRows = 65536;
        book.append(empty);
    }
    const QString path = folder() + QStringLiteral("/many.xls");
    testenv::writeFile(path, testenv::xlsWorkbook(book));
    ASSERT_LT(QFile(path).size(), 200 * 1024);
    for (const auto &route : kXlsReadRoutes) {
        const qint64 before = testenv::resetPeakKiB();
        const Read got = route.read(path, QStringLiteral("S999$"));
        const qint64 grown = testenv::peakKiB() - before;
        EXPECT_EQ(got.rows.size(), 0) << route.name;
        EXPECT_LT(grown, 16 * 1024) << route.name << ": grew " << grown << " KiB";
        EXPECT_EQ(route.read(path, QStringLiteral("명단$")).rows.value(0).value(0), QVariant(QStringLiteral("홍길동"))) << route.name;
    }
}
