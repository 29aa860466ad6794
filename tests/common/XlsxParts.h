#pragma once
// A one-sheet .xlsx workbook made part by part (as other programs shape
// them: element prefixes, inline or shared strings, cells without places,
// the 1904 day count), for tests and fuzz seeds.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVariant>
#include <QStringList>
#include <QVector>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include <gtest/gtest.h>

namespace testenv {

// Problems of a sheet part's places: a row or cell without its reference,
// a cell whose reference is not in its row or not right of the one before.
inline QStringList misplacedCells(const QByteArray &sheet)
{
    QStringList out;
    QXmlStreamReader x(sheet);
    QString row;
    int lastColumn = 0;
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString r = x.attributes().value(QLatin1String("r")).toString();
        if (x.name() == QLatin1String("row")) {
            if (r.isEmpty())
                out << QStringLiteral("row without r at %1").arg(x.lineNumber());
            row = r;
            lastColumn = 0;
        } else if (x.name() == QLatin1String("c")) {
            const qsizetype digits = std::find_if(r.begin(), r.end(), [](QChar ch) { return ch.isDigit(); }) - r.begin();
            int column = 0;
            for (const QChar ch : r.left(digits))
                column = column * 26 + ch.unicode() - 'A' + 1;
            if (r.isEmpty() || r.mid(digits) != row || column <= lastColumn)
                out << QStringLiteral("cell \"%1\" in row %2").arg(r, row);
            lastColumn = column;
        }
    }
    if (x.hasError())
        out << x.errorString();
    return out;
}

inline const QString kSpreadsheetMain = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");

// The bytes of a part of a zip; empty when it is absent.
inline QByteArray zipPart(const QString &path, const char *name)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z)
        return {};
    QByteArray out;
    zip_stat_t st;
    if (zip_stat(z, name, 0, &st) == 0) {
        out.resize(qsizetype(st.size));
        zip_file_t *f = zip_fopen(z, name, 0);
        zip_fread(f, out.data(), st.size);
        zip_fclose(f);
    }
    zip_discard(z);
    return out;
}

// Puts parts into the zip at path in place of those of their names, each
// packed with its method (ZIP_CM_DEFLATE at level, or ZIP_CM_STORE).
struct NewPart {
    const char *name;
    const QByteArray *bytes;
    zip_int32_t method = ZIP_CM_DEFLATE;
};
inline void replaceParts(const QString &path, std::initializer_list<NewPart> parts, zip_uint32_t level)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), 0, &err);
    ASSERT_TRUE(z) << err;
    for (const NewPart &part : parts) {
        zip_source_t *src = zip_source_buffer(z, part.bytes->constData(), zip_uint64_t(part.bytes->size()), 0);
        const zip_int64_t at = zip_file_add(z, part.name, src, ZIP_FL_OVERWRITE);
        EXPECT_GE(at, 0) << part.name;
        zip_set_file_compression(z, zip_uint64_t(at), part.method, level);
    }
    EXPECT_EQ(zip_close(z), 0);
}

// The parts of a one-sheet workbook; the sheet's and shared strings' texts
// are given whole, each element named with prefix p ("x:" or empty).
struct BookParts {
    QString p;
    QByteArray sheetData;     // what goes inside sheetData
    QByteArray sharedStrings; // the si elements; none when empty
    QByteArray numFmts;       // styles: numFmt elements
    QByteArray cellXfs;       // styles: xf elements
    bool date1904 = false;
    // Parts under other names than the usual ones, found only by the
    // relationships (targets absolute, relative and through "..").
    bool otherNames = false;
    // The relationships name the parts in another case than the zip stores
    // them ("Worksheets/Sheet1.xml" for xl/worksheets/sheet1.xml).
    bool otherCase = false;
    QByteArray workbookTail; // workbook elements after sheets ("<calcPr .../>")
    // The c elements of a calculation chain (xl/calcChain.xml, with its
    // relationship and content type); none when empty.
    QByteArray calcChain;
    // The content types, the workbook and its relationships with a line
    // break and an indent between tags, as some programs write them.
    bool lineBreaks = false;
};

inline void addPart(zip_t *z, const char *name, const QByteArray &bytes)
{
    void *copy = std::malloc(size_t(bytes.size()));
    std::memcpy(copy, bytes.constData(), size_t(bytes.size()));
    zip_source_t *src = zip_source_buffer(z, copy, zip_uint64_t(bytes.size()), 1);
    const zip_int64_t at = zip_file_add(z, name, src, ZIP_FL_OVERWRITE);
    ASSERT_GE(at, 0) << name;
    // One fixed time: the same parts make the same bytes.
    zip_file_set_mtime(z, zip_uint64_t(at), 1704164645, 0);
}

inline QString makeBook(const QString &path, const BookParts &b)
{
    const QByteArray p = b.p.toUtf8();
    const QByteArray ns = b.p.isEmpty() ? "xmlns=\"" + kSpreadsheetMain.toUtf8() + "\"" : "xmlns:" + p.left(p.size() - 1) + "=\"" + kSpreadsheetMain.toUtf8() + "\"";
    const QByteArray decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_TRUE(z);
    const bool o = b.otherNames;
    auto spaced = [&](QByteArray xml) { return b.lineBreaks ? xml.replace("><", ">\n  <") : xml; };
    auto named = [&](const char *target) { return b.otherCase ? QByteArray(target).toUpper().replace("XL/", "xl/") : QByteArray(target); };
    const QByteArray chainType = "<Override PartName=\"/xl/calcChain.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/>";
    const QByteArray chainRel = "<Relationship Id=\"rId4\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain\" Target=\"calcChain.xml\"/>";
    const char *workbook = o ? "book/main.xml" : "xl/workbook.xml", *sheet = o ? "book/cells/data.xml" : "xl/worksheets/sheet1.xml",
               *strings = o ? "book/texts.xml" : "xl/sharedStrings.xml", *styles = o ? "look.xml" : "xl/styles.xml";
    addPart(z, "[Content_Types].xml",
            spaced(decl + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                   "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                   "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                   "<Override PartName=\"/" + QByteArray(workbook) + "\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                   "<Override PartName=\"/" + QByteArray(sheet) + "\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                + (b.calcChain.isEmpty() ? QByteArray() : chainType) + "</Types>"));
    addPart(z, "_rels/.rels",
            decl + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                   "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\""
                + (o ? "/book/main.xml" : named("xl/workbook.xml")) + "\"/></Relationships>");
    addPart(z, o ? "book/_rels/main.xml.rels" : "xl/_rels/workbook.xml.rels",
            spaced(decl + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                   "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\""
                + (o ? "cells/./data.xml" : named("worksheets/sheet1.xml")) + "\"/>"
                   "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" Target=\""
                + (o ? "/book/texts.xml" : named("sharedStrings.xml")) + "\"/>"
                   "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\""
                + (o ? "../look.xml" : named("styles.xml")) + "\"/>"
                + (b.calcChain.isEmpty() ? QByteArray() : chainRel) + "</Relationships>"));
    addPart(z, workbook,
            spaced(decl + "<" + p + "workbook " + ns + " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                   + (b.date1904 ? "<" + p + "workbookPr date1904=\"1\"/>" : QByteArray()) + "<" + p + "sheets><" + p
                   + "sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></" + p + "sheets>" + b.workbookTail + "</" + p + "workbook>"));
    addPart(z, sheet,
            decl + "<" + p + "worksheet " + ns + "><" + p + "sheetData>" + b.sheetData + "</" + p + "sheetData></" + p + "worksheet>");
    if (!b.calcChain.isEmpty())
        addPart(z, "xl/calcChain.xml", decl + "<" + p + "calcChain " + ns + ">" + b.calcChain + "</" + p + "calcChain>");
    if (!b.sharedStrings.isEmpty())
        addPart(z, strings, decl + "<" + p + "sst " + ns + ">" + b.sharedStrings + "</" + p + "sst>");
    addPart(z, styles,
            decl + "<" + p + "styleSheet " + ns + "><" + p + "numFmts>" + b.numFmts + "</" + p + "numFmts><" + p + "cellXfs><" + p
                + "xf numFmtId=\"0\"/>" + b.cellXfs + "</" + p + "cellXfs></" + p + "styleSheet>");
    EXPECT_EQ(zip_close(z), 0);
    return path;
}

// The rows of NAME, ZIP and AGE (the third without a ZIP) as a program
// writes them: prefixed or not, texts shared or inline, places named or not.
inline BookParts namesBook(bool prefix, bool inlineStrings, bool places)
{
    BookParts b;
    b.p = prefix ? QStringLiteral("x:") : QString();
    const QByteArray p = b.p.toUtf8();
    const QVector<QVector<QVariant>> cells = {{QStringLiteral("NAME"), QStringLiteral("ZIP"), QStringLiteral("AGE")},
                                              {QStringLiteral("홍길동"), QStringLiteral("110-061"), 31},
                                              {QStringLiteral("이순신"), QStringLiteral("330-100"), 45},
                                              {QStringLiteral("강감찬"), QVariant(), 70}};
    int shared = 0;
    for (int r = 0; r < cells.size(); ++r) {
        b.sheetData += "<" + p + "row" + (places ? " r=\"" + QByteArray::number(r + 1) + "\"" : QByteArray()) + ">";
        for (int c = 0; c < cells[r].size(); ++c) {
            const QVariant &v = cells[r][c];
            if (!v.isValid())
                continue;
            // Without places a missing cell would move the next: the third row has its last.
            const QByteArray ref = places || c != 2 || cells[r][1].isValid()
                                       ? (places ? " r=\"" + QByteArray(1, char('A' + c)) + QByteArray::number(r + 1) + "\"" : QByteArray())
                                       : " r=\"C" + QByteArray::number(r + 1) + "\"";
            if (v.typeId() == QMetaType::Int) {
                b.sheetData += "<" + p + "c" + ref + "><" + p + "v>" + QByteArray::number(v.toInt()) + "</" + p + "v></" + p + "c>";
            } else if (inlineStrings) {
                b.sheetData += "<" + p + "c" + ref + " t=\"inlineStr\"><" + p + "is><" + p + "t>" + v.toString().toUtf8() + "</" + p
                               + "t></" + p + "is></" + p + "c>";
            } else {
                b.sheetData += "<" + p + "c" + ref + " t=\"s\"><" + p + "v>" + QByteArray::number(shared++) + "</" + p + "v></" + p + "c>";
                b.sharedStrings += "<" + p + "si><" + p + "t>" + v.toString().toUtf8() + "</" + p + "t></" + p + "si>";
            }
        }
        b.sheetData += "</" + p + "row>";
    }
    return b;
}

// NAME, AGE and a formula filled down from C2 as Excel writes it: C2 holds
// the shared formula's text, C3 and C4 share it; D2 holds a formula of its own.
inline BookParts sharedFormulaBook(bool prefix)
{
    BookParts b;
    b.p = prefix ? QStringLiteral("x:") : QString();
    const QByteArray p = b.p.toUtf8();
    auto text = [&](const QByteArray &ref, const char *t) {
        return "<" + p + "c r=\"" + ref + "\" t=\"inlineStr\"><" + p + "is><" + p + "t>" + t + "</" + p + "t></" + p + "is></" + p + "c>";
    };
    auto number = [&](const QByteArray &ref, int v, const QByteArray &f = {}) {
        return "<" + p + "c r=\"" + ref + "\">" + f + "<" + p + "v>" + QByteArray::number(v) + "</" + p + "v></" + p + "c>";
    };
    b.sheetData = "<" + p + "row r=\"1\">" + text("A1", "NAME") + text("B1", "AGE") + text("C1", "CALC") + text("D1", "OWN") + "</" + p + "row>";
    const int ages[] = {31, 45, 70};
    for (int r = 2; r <= 4; ++r) {
        const QByteArray n = QByteArray::number(r);
        const QByteArray f = r == 2 ? "<" + p + "f t=\"shared\" ref=\"C2:C4\" si=\"0\">B2*2+LOG10(B2)+$B$2&amp;\"B2\"</" + p + "f>"
                                    : "<" + p + "f t=\"shared\" si=\"0\"/>";
        b.sheetData += "<" + p + "row r=\"" + n + "\">" + text("A" + n, "x") + number("B" + n, ages[r - 2]) + number("C" + n, 0, f)
                       + (r == 2 ? number("D2", 1, "<" + p + "f>B2/B2</" + p + "f>") : QByteArray()) + "</" + p + "row>";
    }
    return b;
}

} // namespace testenv
