#include "platform/db/BiffWriter.h"
#include "platform/db/CompoundFile.h"
#include "platform/db/ListDataSet.h"
#include "platform/db/ListFile.h"

#include "common/TestEnv.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QtEndian>

#include <freexl.h>
#include <minizip/zip.h>
#include <zip.h>
#include <zlib.h>

#include <cmath>
#include <functional>
#include <map>

#include <gtest/gtest.h>

using namespace plat::db;

namespace {

QString dir() { return testenv::makeTempDir(QStringLiteral("biff")); }

using testenv::fileBytes;

// Every sheet and cell as freexl reads them: names, and per sheet its rows of
// QString / double / invalid (trailing empty cells dropped).
QVector<biff::Sheet> readBack(const QString &path)
{
    QVector<biff::Sheet> out;
    const void *h = nullptr;
    EXPECT_EQ(freexl_open(QFile::encodeName(path).constData(), &h), FREEXL_OK);
    if (!h)
        return out;
    unsigned count = 0;
    freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count);
    for (unsigned i = 0; i < count; ++i) {
        biff::Sheet sh;
        const char *name = nullptr;
        freexl_get_worksheet_name(h, (unsigned short)i, &name);
        sh.name = QString::fromUtf8(name);
        freexl_select_active_worksheet(h, (unsigned short)i);
        unsigned rows = 0;
        unsigned short cols = 0;
        freexl_worksheet_dimensions(h, &rows, &cols);
        for (unsigned r = 0; r < rows; ++r) {
            QVector<QVariant> row;
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                QVariant cell;
                if (freexl_get_cell_value(h, r, c, &v) == FREEXL_OK) {
                    if (v.type == FREEXL_CELL_INT)
                        cell = double(v.value.int_value);
                    else if (v.type == FREEXL_CELL_DOUBLE)
                        cell = v.value.double_value;
                    else if (v.type == FREEXL_CELL_SST_TEXT || v.type == FREEXL_CELL_TEXT)
                        cell = QString::fromUtf8(v.value.text_value);
                    else
                        EXPECT_EQ(v.type, FREEXL_CELL_NULL) << "cell " << r << "," << c;
                }
                row.append(cell);
            }
            while (!row.isEmpty() && !row.last().isValid())
                row.removeLast();
            sh.rows.append(row);
        }
        while (!sh.rows.isEmpty() && sh.rows.last().isEmpty())
            sh.rows.removeLast();
        out.append(sh);
    }
    freexl_close(h);
    return out;
}

// What the writer was given, in the form readBack gives (numbers as double).
QVector<biff::Sheet> normalised(QVector<biff::Sheet> sheets)
{
    for (biff::Sheet &sh : sheets) {
        for (auto &row : sh.rows) {
            for (QVariant &v : row) {
                if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                    v = v.toDouble();
                else if (v.typeId() == QMetaType::QString && v.toString().isEmpty())
                    v = QVariant();
            }
            while (!row.isEmpty() && !row.last().isValid())
                row.removeLast();
        }
        while (!sh.rows.isEmpty() && sh.rows.last().isEmpty())
            sh.rows.removeLast();
    }
    return sheets;
}

void expectSame(const QVector<biff::Sheet> &got, const QVector<biff::Sheet> &want)
{
    ASSERT_EQ(got.size(), want.size());
    for (int s = 0; s < want.size(); ++s) {
        EXPECT_EQ(got[s].name, want[s].name);
        ASSERT_EQ(got[s].rows.size(), want[s].rows.size()) << want[s].name.toStdString();
        for (int r = 0; r < want[s].rows.size(); ++r)
            EXPECT_EQ(got[s].rows[r], want[s].rows[r]) << want[s].name.toStdString() << " row " << r;
    }
}

} // namespace

TEST(BiffWriter, EveryValueReadsBackThroughFreexl)
{
    QVector<biff::Sheet> sheets;
    biff::Sheet a{QStringLiteral("주소록"),
                  {{QStringLiteral("이름"), QStringLiteral("우편번호"), QStringLiteral("나이"), QStringLiteral("점수")},
                   {QStringLiteral("홍길동"), QStringLiteral("110-061"), 31, 12.5},
                   {QStringLiteral("Kim \"Q\" O'Neil"), QVariant(), -7, 1e-300},
                   {QString(), QStringLiteral("서울, 종로"), 2147483648.0, 123456789.125},
                   {QStringLiteral("홍길동"), QStringLiteral("줄\n바꿈"), 0, QVariant()}}};
    biff::Sheet b{QStringLiteral("Sheet2"), {}};
    // Texts long and many enough to continue the shared strings over several records.
    b.rows.append({QStringLiteral("가").repeated(4000), QStringLiteral("x").repeated(4000)});
    for (int i = 0; i < 3000; ++i)
        b.rows.append({QStringLiteral("항목 %1").arg(i), double(i) / 4});
    b.rows.append({QVariant(), QVariant(), QVariant(), QStringLiteral("D")});
    biff::Sheet empty{QStringLiteral("빈 시트"), {}};
    sheets << a << b << empty;

    const QString path = dir() + QStringLiteral("/book.xls");
    biff::writeWorkbook(path, sheets);
    expectSame(readBack(path), normalised(sheets));
    // And through our reader: sheets and the first row as names.
    EXPECT_EQ(listTables(path), (QStringList{QStringLiteral("주소록$"), QStringLiteral("Sheet2$"), QStringLiteral("빈 시트$")}));
    const ListData d = readList(path, QStringLiteral("주소록$"));
    ASSERT_EQ(d.fields.size(), 4);
    EXPECT_EQ(d.fields[2].type, FieldType::Number);
    EXPECT_EQ(d.rows[0][0].toString(), QStringLiteral("홍길동"));
}

namespace {

// Every sheet of an .xlsx workbook as our reader reads it, in the form
// readBack gives: the first row the field names, each value at its sheet row
// and column.
QVector<biff::Sheet> xlsxReadBack(const QString &path)
{
    QVector<biff::Sheet> out;
    for (const QString &table : listTables(path)) {
        biff::Sheet sh{table.chopped(1), {}};
        const ListData d = readList(path, table);
        auto put = [&sh](qint64 r, int c, const QVariant &v) {
            if (!v.isValid())
                return;
            if (sh.rows.size() <= r)
                sh.rows.resize(r + 1);
            if (sh.rows[r].size() <= c)
                sh.rows[r].resize(c + 1);
            sh.rows[r][c] = v;
        };
        for (int f = 0; f < d.fields.size(); ++f)
            put(0, d.columns.value(f, f), d.fields[f].name);
        for (int i = 0; i < d.rows.size(); ++i)
            for (int f = 0; f < d.fields.size(); ++f)
                put(d.places.value(i), d.columns.value(f, f), d.rows[i].value(f));
        out.append(sh);
    }
    return out;
}

// Every part of a zip, its local and central headers agreeing and its CRC
// checked on reading (to its end); a failure is reported and ends the list.
std::map<std::string, QByteArray> checkedZipParts(const QString &path)
{
    std::map<std::string, QByteArray> parts;
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    EXPECT_TRUE(z) << "zip error " << err;
    if (!z)
        return parts;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_file_t *f = zip_stat_index(z, zip_uint64_t(i), 0, &st) == 0 ? zip_fopen_index(z, zip_uint64_t(i), 0) : nullptr;
        EXPECT_TRUE(f) << i << ": " << zip_strerror(z);
        if (!f)
            break;
        // Read until libzip says the end: the CRC is checked there.
        QByteArray bytes;
        char piece[4096];
        zip_int64_t got = 0;
        while ((got = zip_fread(f, piece, sizeof piece)) > 0)
            bytes.append(piece, qsizetype(got));
        EXPECT_EQ(got, 0) << st.name << ": " << zip_file_strerror(f);
        EXPECT_EQ(bytes.size(), qsizetype(st.size)) << st.name;
        zip_fclose(f);
        parts[st.name] = bytes;
    }
    zip_discard(z);
    return parts;
}

// The problems of a zip's records, read by hand: each central directory
// entry against its local header and, where the sizes come after the data,
// its data descriptor; each part inflated to the size and CRC they state.
QStringList zipRecordProblems(const QByteArray &zip)
{
    QStringList out;
    auto u16 = [&zip](qsizetype at) { return at + 2 <= zip.size() ? qFromLittleEndian<quint16>(zip.constData() + at) : 0u; };
    auto u32 = [&zip](qsizetype at) { return at + 4 <= zip.size() ? qFromLittleEndian<quint32>(zip.constData() + at) : 0u; };
    auto u64 = [&zip](qsizetype at) { return at + 8 <= zip.size() ? qFromLittleEndian<quint64>(zip.constData() + at) : 0u; };
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0)
        return {QStringLiteral("no end of central directory")};
    qsizetype at = u32(end + 16);
    for (int k = 0, n = int(u16(end + 10)); k < n; ++k) {
        if (u32(at) != 0x02014b50)
            return out << QStringLiteral("entry %1: no central header").arg(k);
        const QString name = QString::fromUtf8(zip.mid(at + 46, u16(at + 28)));
        const quint32 crc = u32(at + 16);
        quint64 packed = u32(at + 20), size = u32(at + 24), local = u32(at + 42);
        const qsizetype extra = at + 46 + u16(at + 28);
        for (qsizetype e = extra; e + 4 <= extra + qsizetype(u16(at + 30)); e += 4 + u16(e + 2))
            if (u16(e) == 1) { // ZIP64 fields, of those that say so
                qsizetype f = e + 4;
                for (quint64 *v : {&size, &packed, &local})
                    if (*v == 0xFFFFFFFFu)
                        *v = u64(f), f += 8;
            }
        at = extra + u16(at + 30) + u16(at + 32);
        const qsizetype lh = qsizetype(local);
        if (u32(lh) != 0x04034b50) {
            out << name + QStringLiteral(": no local header");
            continue;
        }
        const quint16 flags = u16(lh + 6);
        const qsizetype data = lh + 30 + u16(lh + 26) + u16(lh + 28);
        const QByteArray stored = zip.mid(data, qsizetype(packed));
        if (flags & 0x0008) {
            // CRC, sizes: 32-bit, or 64-bit for a ZIP64 part; signature optional.
            qsizetype d = data + qsizetype(packed);
            if (u32(d) == 0x08074b50)
                d += 4;
            const bool wide = size >= 0xFFFFFFFFu || packed >= 0xFFFFFFFFu;
            const quint64 dPacked = wide ? u64(d + 4) : u32(d + 4), dSize = wide ? u64(d + 12) : u32(d + 8);
            if (u32(d) != crc || dPacked != packed || dSize != size)
                out << name + QStringLiteral(": data descriptor differs from the central directory");
        } else if (u32(lh + 14) != crc
                   || (u32(lh + 18) != 0xFFFFFFFFu && (u32(lh + 18) != packed || u32(lh + 22) != size))) {
            out << name + QStringLiteral(": local header differs from the central directory");
        }
        // The part itself: raw deflate (method 8) or stored.
        QByteArray plain;
        if (u16(lh + 8) == 8) {
            z_stream z{};
            inflateInit2(&z, -MAX_WBITS);
            z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(stored.constData()));
            z.avail_in = uInt(stored.size());
            char piece[1 << 16];
            int rc = Z_OK;
            while (rc == Z_OK) {
                z.next_out = reinterpret_cast<Bytef *>(piece);
                z.avail_out = sizeof piece;
                rc = inflate(&z, Z_NO_FLUSH);
                plain.append(piece, qsizetype(sizeof piece - z.avail_out));
            }
            if (rc != Z_STREAM_END || z.avail_in != 0)
                out << name + QStringLiteral(": deflated data does not end where its packed size says");
            inflateEnd(&z);
        } else {
            plain = stored;
        }
        if (quint64(plain.size()) != size)
            out << name + QStringLiteral(": size %1, stated %2").arg(plain.size()).arg(size);
        if (crc32_z(0, reinterpret_cast<const Bytef *>(plain.constData()), size_t(plain.size())) != crc)
            out << name + QStringLiteral(": CRC differs");
    }
    return out;
}

bool parsesAsXml(const QByteArray &xml)
{
    QXmlStreamReader x(xml);
    while (!x.atEnd())
        x.readNext();
    return !x.hasError();
}

} // namespace

// A new .xlsx workbook reads back through our reader cell by cell: texts as
// written (characters XML cannot hold, "_xHHHH_" texts and carriage returns
// through their escapes), numbers exactly, true/false, dates, times
// and dates with times (before 1900 as their text), over several sheets with
// empty cells and rows; every part of it is well-formed XML in a sound zip.
TEST(XlsxWriter, EveryValueReadsBackThroughOurReader)
{
    const QDate day(2024, 2, 29);
    const struct {
        const char *what;
        QVariant written, read; // read: invalid for no cell
    } cases[] = {
        {"Korean text", QStringLiteral("홍길동 서울특별시"), QStringLiteral("홍길동 서울특별시")},
        {"XML's own characters", QStringLiteral("a&b<c>d\"e'f]]>"), QStringLiteral("a&b<c>d\"e'f]]>")},
        {"escape-like text", QStringLiteral("_x0041_ and _x000d_"), QStringLiteral("_x0041_ and _x000d_")},
        {"carriage return", QStringLiteral("줄\r\n바꿈\r"), QStringLiteral("줄\r\n바꿈\r")},
        {"control characters", QStringLiteral("a\x01" "b\x1f" "c\td"), QStringLiteral("a\x01" "b\x1f" "c\td")},
        {"control character alone", QStringLiteral("\x02"), QStringLiteral("\x02")},
        {"non-characters", QStringLiteral("a") + QChar(0xFFFE) + QStringLiteral("b") + QChar(0xFFFF),
         QStringLiteral("a") + QChar(0xFFFE) + QStringLiteral("b") + QChar(0xFFFF)},
        {"spaces around", QStringLiteral("  앞뒤 공백\n"), QStringLiteral("  앞뒤 공백\n")},
        {"surrogate pair", QStringLiteral("웃음 😀"), QStringLiteral("웃음 😀")},
        {"edges of the UTF-8 lengths", QStringLiteral("\u007F\u0080\u07FF\u0800\uD7FF\uE000\uFFFD"),
         QStringLiteral("\u007F\u0080\u07FF\u0800\uD7FF\uE000\uFFFD")},
        {"longest Korean text", QString(32767, QChar(u'가')), QString(32767, QChar(u'가'))},
        {"empty text", QString(), QVariant()},
        {"longest text of entities", QString(32767, QLatin1Char('&')), QString(32767, QLatin1Char('&'))},
        {"longest text of escapes", QString(32767, QLatin1Char('\r')), QString(32767, QLatin1Char('\r'))},
        {"int", 31, 31.0},
        {"negative", -7, -7.0},
        {"fraction needing 17 digits", 0.1 + 0.2, 0.1 + 0.2},
        {"third", 1.0 / 3, 1.0 / 3},
        {"big integer", qlonglong(1) << 53, double(qlonglong(1) << 53)},
        {"big value", 1.5e300, 1.5e300},
        {"small value", -2.5e-300, -2.5e-300},
        {"true", true, true},
        {"false", false, false},
        {"date", day, day},
        {"first day", QDate(1900, 1, 1), QDate(1900, 1, 1)},
        {"day after the false leap day", QDate(1900, 3, 1), QDate(1900, 3, 1)},
        {"time", QTime(9, 30, 15, 250), QTime(9, 30, 15, 250)},
        {"midnight", QTime(0, 0), QTime(0, 0)},
        {"date with time", QDateTime(day, QTime(13, 45, 59)), QDateTime(day, QTime(13, 45, 59))},
        {"date with time at midnight", QDateTime(day, QTime(0, 0)), day},
        {"date before 1900", QDate(1899, 12, 31), QStringLiteral("1899-12-31")},
        {"date with time before 1900", QDateTime(QDate(1800, 5, 6), QTime(7, 8, 9)), QStringLiteral("1800-05-06 07:08:09")},
    };
    // Each case a column of its own: a name, then its value.
    biff::Sheet values{QStringLiteral("값"), {{}, {}}};
    for (int i = 0; i < int(std::size(cases)); ++i) {
        values.rows[0].append(QStringLiteral("C%1").arg(i));
        values.rows[1].append(cases[i].written);
    }
    biff::Sheet gaps{QStringLiteral("A&B <\"시트\">"),
                     {{QStringLiteral("이름"), QStringLiteral("나이"), QStringLiteral("메모")},
                      {QStringLiteral("가"), QVariant(), QStringLiteral("x")},
                      {},
                      {QVariant(), QVariant(), QVariant()},
                      {QString(), 3, QVariant()},
                      {QVariant(), QVariant(), QStringLiteral("끝")}}};
    // Rows enough for the sheet to pass through the zip in many pieces.
    biff::Sheet many{QStringLiteral("Sheet3"), {{QStringLiteral("N"), QStringLiteral("TEXT"), QStringLiteral("X")}}};
    for (int r = 1; r <= 30000; ++r)
        many.rows.append({r, QStringLiteral("항목 %1 & <%2>").arg(r).arg(r * 7), r % 3 ? QVariant(r / 8.0) : QVariant()});
    const QVector<biff::Sheet> sheets{values, gaps, many, {QStringLiteral("빈 시트"), {}}};

    const QString path = dir() + QStringLiteral("/book.xlsx");
    biff::writeXlsxWorkbook(path, sheets);

    QVector<biff::Sheet> want = normalised(sheets);
    for (int i = 0; i < int(std::size(cases)); ++i)
        want[0].rows[1][i] = cases[i].read;
    while (!want[0].rows[1].isEmpty() && !want[0].rows[1].last().isValid())
        want[0].rows[1].removeLast();
    want[3].rows = {{QStringLiteral("F1")}}; // how our reader names the field of an empty sheet
    const QVector<biff::Sheet> got = xlsxReadBack(path);
    ASSERT_EQ(got.size(), want.size());
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QVariant g = got[0].rows.value(1).value(i), w = cases[i].read;
        EXPECT_EQ(g.typeId(), w.typeId()) << cases[i].what;
        if (w.typeId() == QMetaType::Double)
            EXPECT_EQ(g.toDouble(), w.toDouble()) << cases[i].what; // exactly
        else
            EXPECT_EQ(g, w) << cases[i].what;
    }
    expectSame(got, want);

    const std::map<std::string, QByteArray> parts = checkedZipParts(path);
    std::vector<std::string> names;
    for (const auto &[name, bytes] : parts) {
        names.push_back(name);
        EXPECT_TRUE(parsesAsXml(bytes)) << name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"[Content_Types].xml", "_rels/.rels", "xl/_rels/workbook.xml.rels",
                                                "xl/styles.xml", "xl/workbook.xml", "xl/worksheets/sheet1.xml",
                                                "xl/worksheets/sheet2.xml", "xl/worksheets/sheet3.xml",
                                                "xl/worksheets/sheet4.xml"}));
    EXPECT_EQ(zipRecordProblems(fileBytes(path)), QStringList());
}

// The check of a zip's records finds a wrong CRC or swapped sizes in the
// central directory or in a local header.
TEST(XlsxWriter, ZipRecordCheckFindsWrongCrcsAndSizes)
{
    const QString path = dir() + QStringLiteral("/small.xlsx");
    biff::writeXlsxWorkbook(path, {{QStringLiteral("Sheet1"), {{QStringLiteral("NAME"), 1.5}, {QStringLiteral("홍길동"), 2}}}});
    const QByteArray good = fileBytes(path);
    ASSERT_EQ(zipRecordProblems(good), QStringList());
    const qsizetype central = good.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GT(central, 0);
    const struct {
        const char *what;
        std::function<void(QByteArray &)> spoil;
    } cases[] = {
        {"central CRC", [&](QByteArray &b) { b[central + 16] = char(b[central + 16] ^ 1); }},
        {"central sizes swapped",
         [&](QByteArray &b) {
             const QByteArray packed = b.mid(central + 20, 4);
             b.replace(central + 20, 4, b.mid(central + 24, 4));
             b.replace(central + 24, 4, packed);
         }},
        {"local CRC", [](QByteArray &b) { b[14] = char(b[14] ^ 1); }},
        {"local sizes swapped",
         [](QByteArray &b) {
             const QByteArray packed = b.mid(18, 4);
             b.replace(18, 4, b.mid(22, 4));
             b.replace(22, 4, packed);
         }},
    };
    for (const auto &c : cases) {
        QByteArray spoilt = good;
        c.spoil(spoilt);
        EXPECT_NE(zipRecordProblems(spoilt), QStringList()) << c.what;
    }
}

// A part gets ZIP64 fields from the size a 32-bit field cannot hold on:
// 0xFFFFFFFF there says "see the ZIP64 field".
TEST(XlsxWriter, Zip64FieldsFromFourGibibytesLessOne)
{
    constexpr quint64 kFour = quint64(1) << 32;
    EXPECT_FALSE(biff::detail::zip64Part(kFour - 2, kFour - 2));
    EXPECT_TRUE(biff::detail::zip64Part(kFour - 1, 100));
    EXPECT_TRUE(biff::detail::zip64Part(kFour, 100));
    EXPECT_TRUE(biff::detail::zip64Part(100, kFour - 1));
    EXPECT_TRUE(biff::detail::zip64Part(kFour + 1, kFour + 1));
}

// A deflated part's headers get ZIP64 fields by its size as well as by its
// packed size: a sheet past 4 GiB packs into far less (the sizes are
// claimed here, not written).
TEST(XlsxWriter, DeflatedPartsGetZip64FieldsByTheirSize)
{
    constexpr quint64 kFour = quint64(1) << 32;
    QByteArray packed(64, '\0');
    uLongf packedSize = uLongf(packed.size());
    ASSERT_EQ(compress2(reinterpret_cast<Bytef *>(packed.data()), &packedSize, reinterpret_cast<const Bytef *>("<c/>"), 4, 3), Z_OK);
    packed.resize(qsizetype(packedSize));
    const struct {
        quint64 size;
        bool zip64;
    } cases[] = {{4, false}, {kFour - 2, false}, {kFour - 1, true}, {kFour * 3 + 5, true}};
    for (const auto &c : cases) {
        const QString path = dir() + QStringLiteral("/part.zip");
        QFile::remove(path);
        zipFile z = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
        ASSERT_TRUE(z);
        QBuffer bytes(&packed);
        ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
        EXPECT_TRUE(biff::detail::addDeflatedPart(z, "sheet.xml", 0, bytes, {c.size, quint64(packed.size()), 0x1234}));
        ASSERT_EQ(zipClose(z, nullptr), ZIP_OK);
        const QByteArray b = fileBytes(path);
        const char *d = b.constData();
        // The local header: a ZIP64 field (id 1) holding the size.
        const quint16 nameLength = qFromLittleEndian<quint16>(d + 26), extraLength = qFromLittleEndian<quint16>(d + 28);
        const bool local64 = extraLength >= 12 && qFromLittleEndian<quint16>(d + 30 + nameLength) == 1;
        EXPECT_EQ(local64, c.zip64) << c.size;
        if (local64) {
            EXPECT_EQ(qFromLittleEndian<quint64>(d + 34 + nameLength), c.size);
        }
        // The central directory: 0xFFFFFFFF and the size in its ZIP64 field,
        // else the size itself.
        const qsizetype central = b.indexOf("PK\x01\x02");
        ASSERT_GT(central, 0);
        const quint32 size32 = qFromLittleEndian<quint32>(d + central + 24);
        if (c.zip64) {
            EXPECT_EQ(size32, 0xFFFFFFFFu) << c.size;
            const quint16 centralName = qFromLittleEndian<quint16>(d + central + 28);
            EXPECT_EQ(qFromLittleEndian<quint16>(d + central + 46 + centralName), 1);
            EXPECT_EQ(qFromLittleEndian<quint64>(d + central + 50 + centralName), c.size);
        } else {
            EXPECT_EQ(size32, c.size);
        }
    }
}

// Sheets are deflated harder than zlib's fastest level: the references of
// a list of names and addresses pack well below what level 1 makes of them.
TEST(XlsxWriter, SheetsPackSmallerThanTheFastestLevel)
{
    biff::Sheet sheet{QStringLiteral("명단"), {{QStringLiteral("NAME"), QStringLiteral("ADDR"), QStringLiteral("CITY"), QStringLiteral("ZIP")}}};
    for (int i = 0; i < 20000; ++i)
        sheet.rows.append({QStringLiteral("홍길동%1").arg(i), QStringLiteral("서울특별시 종로구 세종대로 %1번길").arg(i % 997),
                           QStringLiteral("서울"), QStringLiteral("%1-%2").arg(100 + i % 900).arg(i % 1000, 3, 10, QLatin1Char('0'))});
    const QString path = dir() + QStringLiteral("/names.xlsx");
    biff::writeXlsxWorkbook(path, {sheet});
    const QByteArray xml = checkedZipParts(path)["xl/worksheets/sheet1.xml"];
    ASSERT_GT(xml.size(), 5000000);
    QByteArray fastest(qsizetype(compressBound(uLong(xml.size()))), '\0');
    uLongf fastestSize = uLongf(fastest.size());
    ASSERT_EQ(compress2(reinterpret_cast<Bytef *>(fastest.data()), &fastestSize, reinterpret_cast<const Bytef *>(xml.constData()),
                        uLong(xml.size()), 1),
              Z_OK);
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    ASSERT_TRUE(z);
    zip_stat_t st;
    ASSERT_EQ(zip_stat(z, "xl/worksheets/sheet1.xml", 0, &st), 0);
    zip_discard(z);
    // Level 1 packs this to about 1.17 times what level 3 does, level 2 1.07.
    EXPECT_LT(double(st.comp_size), 0.89 * double(fastestSize)) << st.comp_size << " against " << fastestSize;
}

// Sheet names XML cannot hold (a control character, U+FFFE, U+FFFF, a lone
// surrogate) are refused before anything is written.
TEST(XlsxWriter, SheetNamesXmlCannotHoldAreRefused)
{
    const QString path = dir() + QStringLiteral("/old.xlsx");
    testenv::writeFile(path, "old");
    for (const QString &name : {QStringLiteral("a") + QChar(0xFFFE), QStringLiteral("b") + QChar(0xFFFF),
                                QStringLiteral("c\x01"), QStringLiteral("d") + QChar(0xDC00)}) {
        try {
            biff::writeXlsxWorkbook(path, {{name, {{QStringLiteral("NAME")}}}});
            ADD_FAILURE() << name.toStdString();
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::BadFormat);
            EXPECT_TRUE(e.message().contains(QStringLiteral("시트 이름에 쓸 수 없는 글자"))) << e.message().toStdString();
        }
        EXPECT_EQ(fileBytes(path), QByteArray("old"));
    }
}

// A stream past 109 FAT sectors (about 7 MB) needs the extra FAT list.
TEST(BiffWriter, LargeWorkbooksReadBack)
{
    biff::Sheet s{QStringLiteral("Big"), {}};
    for (int r = 0; r < 60000; ++r)
        s.rows.append({double(r), double(r) + 0.5, -double(r), double(r) * 3, 1.0, 2.0, 3.0, 4.0});
    const QString path = dir() + QStringLiteral("/big.xls");
    biff::writeWorkbook(path, {s});
    EXPECT_GT(QFileInfo(path).size(), 7 * 1024 * 1024);
    const QVector<biff::Sheet> got = readBack(path);
    ASSERT_EQ(got.size(), 1);
    ASSERT_EQ(got[0].rows.size(), 60000);
    EXPECT_EQ(got[0].rows[59999], s.rows[59999]);
    EXPECT_EQ(got[0].rows[12345], s.rows[12345]);
}

TEST(BiffWriter, BadWorkbooksAreRefusedAndTheOldFileKept)
{
    const QString path = dir() + QStringLiteral("/old.xls");
    testenv::writeFile(path, "old");
    const QVector<QVector<biff::Sheet>> bad = {
        {},
        {{QStringLiteral("a/b"), {}}},
        {{QString(), {}}},
        {{QStringLiteral("x").repeated(32), {}}},
        {{QStringLiteral("Sheet"), {}}, {QStringLiteral("SHEET"), {}}},
        {{QStringLiteral("Wide"), {QVector<QVariant>(257, 1.0)}}},
        {{QStringLiteral("Long"), {{QStringLiteral("x").repeated(4001)}}}},
        // freexl gives texts as C strings in UTF-8: a NUL cuts one, a lone
        // surrogate has no such form.
        {{QStringLiteral("Nul"), {{QStringLiteral("a") + QChar(0) + QStringLiteral("b")}}}},
        {{QStringLiteral("High"), {{QStringLiteral("a") + QChar(0xD83D)}}}},
        {{QStringLiteral("Low"), {{QChar(0xDE00) + QStringLiteral("a")}}}},
        {{QStringLiteral("a") + QChar(0xD83D), {}}},
    };
    for (const auto &sheets : bad) {
        try {
            biff::writeWorkbook(path, sheets);
            ADD_FAILURE() << sheets.size();
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::BadFormat);
        }
        EXPECT_EQ(fileBytes(path), QByteArray("old"));
    }
}

// A NUL or a lone surrogate is found wherever it stands in a text, and
// characters near them (a zero low byte, the edges of the surrogates) pass;
// alike in both writers, when the rows are read twice and when they are read
// once (the sheet tells its timed columns), the older file then kept.
TEST(BiffWriter, TextsThatCannotReadBackAreFoundAtEveryPlace)
{
    const struct {
        const char *what;
        QString put;
        bool refused;
        bool xlsx = true; // the case holds for .xlsx too
    } cases[] = {
        {"NUL", QString(QChar(0)), true},
        {"lone high surrogate", QString(QChar(0xD83D)), true},
        {"lone low surrogate", QString(QChar(0xDE00)), true},
        {"too long for .xls", QStringLiteral("x").repeated(4000), true, false},
        {"too long for .xlsx", QStringLiteral("x").repeated(32767 - 8), true},
        {"longest .xlsx text", QStringLiteral("x").repeated(32767 - 9), false},
        {"pair", QStringLiteral("😀"), false},
        {"zero low bytes", QStringLiteral("가\u0100\u8000"), false},
        {"edges of the surrogates", QStringLiteral("\uD7FF\uE000\uF800"), false},
        {"C0 control escaped", QStringLiteral("\u0001\r"), false},
    };
    for (const bool xlsx : {false, true}) {
        const QString path = dir() + (xlsx ? QStringLiteral("/texts.xlsx") : QStringLiteral("/texts.xls"));
        for (const auto &c : cases) {
            if (xlsx && !c.xlsx)
                continue;
            const bool refused = c.refused || (!xlsx && c.put.size() > 4000 - 9);
            for (int at = 0; at <= 9; ++at) {
                const QString text = QStringLiteral("abcdefghi").insert(at, c.put);
                for (const bool once : {false, true}) {
                    SCOPED_TRACE(testing::Message() << (xlsx ? ".xlsx " : ".xls ") << c.what << " at " << at << (once ? ", once" : ""));
                    testenv::writeFile(path, "old");
                    QVector<QVariant> row;
                    biff::SheetRows sheet{QStringLiteral("S"), 3, [&](qint64 r) -> const QVector<QVariant> & {
                                              return row = {r == 1 ? text : QStringLiteral("a"), 1.5};
                                          }};
                    if (once)
                        sheet.timed = QVector<bool>{false, false};
                    bool wasRefused = false;
                    try {
                        if (xlsx)
                            biff::writeXlsxWorkbook(path, {sheet});
                        else
                            biff::writeWorkbook(path, {sheet});
                    } catch (const DbError &e) {
                        wasRefused = e.kind() == DbError::Kind::BadFormat;
                    }
                    EXPECT_EQ(wasRefused, refused);
                    if (refused)
                        EXPECT_EQ(fileBytes(path), QByteArray("old"));
                    else if (xlsx)
                        EXPECT_EQ(readList(path, QStringLiteral("S$")).rows.value(0).value(0).toString(), text);
                    else
                        EXPECT_EQ(readBack(path).value(0).rows.value(1).value(0).toString(), text);
                }
            }
        }
    }
}

// ---- writing back into a workbook

namespace {

QString twoSheetBook()
{
    const QString path = dir() + QStringLiteral("/list.xls");
    biff::writeWorkbook(path, {{QStringLiteral("명단"),
                                {{QStringLiteral("NAME"), QStringLiteral("ZIP"), QStringLiteral("AGE")},
                                 {QStringLiteral("홍길동"), 110061, 31},
                                 {QStringLiteral("이순신"), QStringLiteral("330-100"), 45}}},
                               {QStringLiteral("기타"), {{QStringLiteral("메모"), 1.5}, {QVariant(), QStringLiteral("끝")}}}});
    return path;
}

// The workbook stream with a record put before the last sheet's end.
QByteArray withRecord(const QString &path, unsigned type, const QByteArray &body)
{
    QByteArray stream = cfb::readStream(fileBytes(path), QStringLiteral("Workbook"));
    qsizetype end = 0; // past the last record (the stream is padded with zeros)
    while (end + 4 <= stream.size() && (stream[end] || stream[end + 1] || stream[end + 2] || stream[end + 3]))
        end += 4 + (uchar(stream[end + 2]) | uchar(stream[end + 3]) << 8);
    stream.truncate(end);
    QByteArray rec;
    rec.append(char(type & 0xFF)).append(char(type >> 8)).append(char(body.size() & 0xFF)).append(char(body.size() >> 8));
    rec.append(body);
    stream.insert(stream.size() - 4, rec); // before EOF (0A 00 00 00): no offset moves
    return cfb::writeSingleStream(QStringLiteral("Workbook"), stream);
}

// A workbook the fuzzer found (tests/fuzz/corpus/XlsList/<name>): listing its
// sheets is refused as damaged, with a message holding `says`. Its path.
QString expectDamagedCorpusWorkbook(const char *name, const QString &says = {})
{
    const QString found = testenv::sourcePath(QStringLiteral("tests/fuzz/corpus/XlsList/") + QLatin1String(name));
    EXPECT_TRUE(QFileInfo::exists(found)) << name;
    try {
        listTables(found);
        ADD_FAILURE() << name << " was read";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::BadFormat);
        EXPECT_TRUE(e.message().contains(says)) << e.message().toStdString();
    }
    return found;
}

} // namespace

TEST(XlsWriteBack, EditsAndAppendsKeepEveryOtherCell)
{
    const QString path = twoSheetBook();
    ListData d = readList(path, QStringLiteral("명단$"));
    ASSERT_EQ(d.rows.size(), 2);
    ASSERT_EQ(d.fields[1].type, FieldType::Alpha); // a number and a text
    d.rows[1][2] = 46.0;
    d.rows.append(Row{QStringLiteral("강감찬"), QVariant(), 70.0});
    writeListRows(d, {1, 2});
    EXPECT_EQ(d.places, (QVector<qint64>{1, 2, 3}));

    QVector<biff::Sheet> got = readBack(path);
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].name, QStringLiteral("명단"));
    EXPECT_EQ(got[0].rows[1], (QVector<QVariant>{QStringLiteral("홍길동"), 110061.0, 31.0}));
    EXPECT_EQ(got[0].rows[2], (QVector<QVariant>{QStringLiteral("이순신"), QStringLiteral("330-100"), 46.0}));
    EXPECT_EQ(got[0].rows[3], (QVector<QVariant>{QStringLiteral("강감찬"), QVariant(), 70.0}));
    expectSame({got[1]}, {{QStringLiteral("기타"), {{QStringLiteral("메모"), 1.5}, {QVariant(), QStringLiteral("끝")}}}});

    // An edited row keeps a number cell of a text column while its text is unchanged.
    d = readList(path, QStringLiteral("명단$"));
    d.rows[0][0] = QStringLiteral("홍길순");
    writeListRows(d, {0});
    got = readBack(path);
    EXPECT_EQ(got[0].rows[1], (QVector<QVariant>{QStringLiteral("홍길순"), 110061.0, 31.0}));
}

TEST(XlsWriteBack, WorkbooksARewriteWouldSpoilAreRefusedUnchanged)
{
    struct Case {
        const char *name;
        unsigned type;
        QByteArray body;
        QString reason;
    } cases[] = {
        {"formula", 0x0006, QByteArray(26, '\0'), QStringLiteral("수식")},
        {"merged cells", 0x00E5, QByteArray("\x01\x00\x00\x00\x01\x00\x00\x00\x01\x00", 10), QStringLiteral("병합된 셀")},
        {"column widths", 0x007D, QByteArray(12, '\0'), QStringLiteral("열 너비")},
        // Cells within the last sheet's size (two rows, two columns).
        {"formatted cell", 0x0203, QByteArray("\x01\x00\x00\x00\x40\x00", 6) + QByteArray(8, '\0'), QStringLiteral("셀 서식")},
        // True/false is rewritten as it was (XlsWriteBack.TrueFalseAndOwnDatesAreKept); an error value is not.
        {"error value cell", 0x0205, QByteArray("\x01\x00\x00\x00\x0F\x00\x2A\x01", 8), QStringLiteral("오류 값")},
    };
    for (const Case &c : cases) {
        const QString path = twoSheetBook();
        ListData d = readList(path, QStringLiteral("명단$"));
        d.rows[0][0] = QStringLiteral("x");
        testenv::writeFile(path, withRecord(path, c.type, c.body));
        const QByteArray before = fileBytes(path);
        try {
            writeListRows(d, {0});
            ADD_FAILURE() << c.name;
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::NotSupported) << c.name;
            EXPECT_TRUE(e.message().contains(c.reason)) << c.name << ": " << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("파일은 바뀌지 않았습니다"))) << c.name;
        }
        EXPECT_EQ(fileBytes(path), before) << c.name;
    }
}

// freexl copies a text cell's characters by the count the cell claims; a
// count beyond the record is refused before freexl sees the file.
TEST(XlsReader, TextCellsClaimingMoreThanTheirRecordAreRefused)
{
    const QString path = twoSheetBook();
    QByteArray label("\x03\x00\x00\x00\x0F\x00\xFF\xFF\x01", 9); // 65535 characters in 9 bytes
    testenv::writeFile(path, withRecord(path, 0x0204, label));
    try {
        readList(path, QStringLiteral("기타$"));
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::BadFormat);
    }
    // The input the fuzzer found.
    const QString found = testenv::sourcePath(QStringLiteral("tests/fuzz/corpus/XlsList/freexl-label-length-overflow.xls"));
    ASSERT_TRUE(QFileInfo::exists(found));
    EXPECT_THROW(listTables(found), DbError);
    EXPECT_THROW(readList(found, QStringLiteral("Sheet1$")), DbError);
}

// freexl converts every directory entry's name by the length the entry claims
// (the root's and unused entries' too, into a 64-byte buffer): a length past
// the name field is refused before freexl sees the file.
TEST(XlsReader, DirectoryNamesLongerThanTheirFieldAreRefused)
{
    const QString path = twoSheetBook();
    const QByteArray good = fileBytes(path);
    ASSERT_GE(good.size(), 1024);
    const auto *h = reinterpret_cast<const uchar *>(good.constData());
    const qint64 sector = qint64(1) << (h[30] | h[31] << 8);
    const qint64 dirAt = sector + qint64(h[48] | h[49] << 8 | h[50] << 16 | quint32(h[51]) << 24) * sector;
    ASSERT_LE(dirAt + 4 * 128, good.size());
    EXPECT_EQ(listTables(path).size(), 2); // our own workbook reads
    struct Case {
        const char *name;
        int entry;
        QByteArray length;
    } cases[] = {
        {"root entry", 0, QByteArray("\xFF\xFF", 2)},
        {"root entry just past its field", 0, QByteArray("\x42\x00", 2)},
        {"unused entry", 3, QByteArray("\x00\x01", 2)},
        {"odd byte count", 1, QByteArray("\x11\x00", 2)},
    };
    for (const Case &c : cases) {
        QByteArray bad = good;
        bad.replace(dirAt + c.entry * 128 + 64, 2, c.length);
        testenv::writeFile(path, bad);
        try {
            listTables(path);
            ADD_FAILURE() << c.name;
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::BadFormat) << c.name;
            EXPECT_TRUE(e.message().contains(QStringLiteral("디렉터리 항목"))) << c.name << ": " << e.message().toStdString();
        }
    }
    // The input the fuzzer found (the root entry claims a 65535-byte name).
    expectDamagedCorpusWorkbook("freexl-root-entry-name-length-overflow.xls", QStringLiteral("디렉터리 항목"));
}

// A shared string continued over one record edge or more, as Excel writes
// long texts, reads whole.
TEST(XlsReader, SharedStringsOverSeveralRecordsReadWhole)
{
    auto book = [](int chars) {
        const QString path = dir() + QStringLiteral("/long.xls");
        biff::writeWorkbook(path, {{QStringLiteral("S"), {{QStringLiteral("A")}, {QStringLiteral("B")}}}});
        const QByteArray stream = cfb::readStream(fileBytes(path), QStringLiteral("Workbook"));
        // The records, the shared strings replaced by one 8-bit string of `chars` characters.
        struct Rec {
            unsigned type;
            QByteArray body;
        };
        QVector<Rec> recs;
        for (qsizetype at = 0; at + 4 <= stream.size();) {
            const unsigned type = uchar(stream[at]) | uchar(stream[at + 1]) << 8;
            const int size = uchar(stream[at + 2]) | uchar(stream[at + 3]) << 8;
            if (type == 0 && size == 0)
                break;
            recs.append({type, stream.mid(at + 4, size)});
            at += 4 + size;
        }
        QVector<Rec> out;
        for (const Rec &r : recs) {
            if (r.type == 0x00FF)
                continue; // EXTSST
            if (r.type != 0x00FC) {
                out.append(r);
                continue;
            }
            QByteArray first("\x02\x00\x00\x00\x02\x00\x00\x00", 8);
            first.append(char(chars & 0xFF)).append(char(chars >> 8)).append(char(0));
            int left = chars;
            const int n = std::min(left, 8224 - int(first.size()));
            first.append(QByteArray(n, 'a'));
            left -= n;
            out.append({0x00FC, first});
            while (left > 0) {
                const int m = std::min(left, 8223);
                out.append({0x003C, QByteArray(1, '\0') + QByteArray(m, 'b')});
                left -= m;
            }
            out.last().body.append(QByteArray("\x01\x00\x00" "B", 4)); // the second string
        }
        // Sheets move by the change in size: their positions follow.
        QByteArray result;
        QVector<int> sheetPos;
        for (const Rec &r : out) {
            if (r.type == 0x0085)
                sheetPos.append(int(result.size()) + 4);
            if (r.type == 0x0809 && r.body.size() >= 4 && uchar(r.body[2]) == 0x10) {
                const quint32 pos = quint32(result.size());
                for (int p : sheetPos)
                    for (int i = 0; i < 4; ++i)
                        result[p + i] = char((pos >> (8 * i)) & 0xFF);
            }
            result.append(char(r.type & 0xFF)).append(char(r.type >> 8));
            result.append(char(r.body.size() & 0xFF)).append(char(r.body.size() >> 8)).append(r.body);
        }
        testenv::writeFile(path, cfb::writeSingleStream(QStringLiteral("Workbook"), result));
        return path;
    };
    const QString one = book(12000); // one edge
    EXPECT_EQ(readList(one, QStringLiteral("S$")).fields[0].name, QStringLiteral("a").repeated(8213) + QStringLiteral("b").repeated(12000 - 8213));
    const QString two = book(20000); // two edges
    EXPECT_EQ(readList(two, QStringLiteral("S$")).fields[0].name, QStringLiteral("a").repeated(8213) + QStringLiteral("b").repeated(20000 - 8213));
}

// A record posted through the list's data set lands in the workbook.
TEST(XlsWriteBack, PostedRecordsReachTheWorkbook)
{
    const QString path = twoSheetBook();
    AdoConnection c;
    c.connectionString = path;
    AdoQuery q;
    q.connection = &c;
    q.sql() << QStringLiteral("SELECT * FROM [명단$]");
    q.open();
    q.last();
    q.edit();
    q.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("정약용"));
    q.post();
    q.append();
    q.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("유관순"));
    q.fieldByName(QStringLiteral("AGE")).setAsString(QStringLiteral("17"));
    q.post();
    const QVector<biff::Sheet> got = readBack(path);
    ASSERT_EQ(got[0].rows.size(), 4);
    EXPECT_EQ(got[0].rows[2][0].toString(), QStringLiteral("정약용"));
    EXPECT_EQ(got[0].rows[3], (QVector<QVariant>{QStringLiteral("유관순"), QVariant(), 17.0}));
    EXPECT_EQ(got[1].name, QStringLiteral("기타"));
}

// Texts that read back whole through freexl and our reader, exactly as written.
TEST(BiffWriter, UnusualTextsReadBackWhole)
{
    const QString bom(QChar(0xFEFF));
    const struct {
        const char *name;
        QString text;
    } cases[] = {
        {"leading U+FEFF", bom + QStringLiteral("홍길동")},
        {"U+FEFF alone", bom},
        {"U+FEFF inside", QStringLiteral("a") + bom + QStringLiteral("b")},
        {"surrogate pair", QStringLiteral("웃음 😀")},
    };
    biff::Sheet sh{QStringLiteral("S"), {{QStringLiteral("NAME")}}};
    for (const auto &c : cases)
        sh.rows.append({c.text});
    const QString path = dir() + QStringLiteral("/texts.xls");
    biff::writeWorkbook(path, {sh});
    const ListData d = readList(path, QStringLiteral("S$"));
    ASSERT_EQ(d.rows.size(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(d.rows[i][0].toString(), cases[i].text) << cases[i].name;
}

// Workbooks of other programs holding such texts: a lone surrogate (freexl
// opens no workbook) is refused with a message; a NUL (freexl cuts the
// text) is read, but a rewrite that would lose the rest is refused.
TEST(XlsReader, TextsFreexlCannotGiveWholeAreRefused)
{
    const struct {
        const char *name;
        QByteArray patch; // in place of the UTF-16 of "一丁"
        bool reads;
    } cases[] = {
        {"lone surrogate", QByteArray::fromHex("00D8014E"), false},
        {"NUL", QByteArray::fromHex("0000014E"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir() + QStringLiteral("/foreign.xls");
        biff::writeWorkbook(path, {{QStringLiteral("S"), {{QStringLiteral("NAME"), QStringLiteral("N")}, {QStringLiteral("一丁"), 1}}}});
        QByteArray bytes = fileBytes(path);
        const qsizetype at = bytes.indexOf(QByteArray::fromHex("004E014E"));
        ASSERT_GE(at, 0);
        bytes.replace(at, 4, c.patch);
        testenv::writeFile(path, bytes);
        if (!c.reads) {
            EXPECT_THROW(listTables(path), DbError);
            EXPECT_THROW(readList(path, QStringLiteral("S$")), DbError);
            continue;
        }
        ListData d = readList(path, QStringLiteral("S$"));
        ASSERT_EQ(d.rows.size(), 1);
        d.rows[0][1] = 2;
        try {
            writeListRows(d, {0});
            ADD_FAILURE() << "rewritten";
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::NotSupported);
        }
        EXPECT_EQ(fileBytes(path), bytes);
    }
}

// Workbooks whose FAT fills its last sector exactly (the sector count a
// multiple of 128 entries), and those one sector short of that and one row
// past it (a FAT sector more), read back through freexl.
TEST(BiffWriter, WorkbooksWhoseFatEndsOnASectorEdgeReadBack)
{
    auto sheetOf = [](int rows) {
        biff::Sheet sh{QStringLiteral("S"), {{QStringLiteral("N"), QStringLiteral("T")}}};
        for (int r = 0; r < rows; ++r)
            sh.rows.append({double(r), QStringLiteral("행 %1").arg(r)});
        return sh;
    };
    auto sizeOf = [&](int rows) { return biff::workbookBytes({sheetOf(rows)}).size(); };
    // The fewest rows whose workbook is at least `size` bytes.
    auto rowsFor = [&](qsizetype size) {
        int rows = 0;
        while (sizeOf(rows + 64) < size)
            rows += 64;
        while (sizeOf(rows) < size)
            ++rows;
        return rows;
    };
    for (const int fatEntries : {128, 256, 384}) {
        // The header's sector and one sector per FAT entry.
        const qsizetype want = qsizetype(512) * (1 + fatEntries);
        const int edge = rowsFor(want);
        ASSERT_EQ(sizeOf(edge), want) << fatEntries;
        const int below = rowsFor(want - 512);
        ASSERT_EQ(sizeOf(below), want - 512) << fatEntries;
        const int above = rowsFor(want + 1);
        ASSERT_GT(sizeOf(above), want) << fatEntries;
        for (const int rows : {below, edge, above}) {
            SCOPED_TRACE(testing::Message() << fatEntries << " FAT entries, " << rows << " rows");
            const biff::Sheet sh = sheetOf(rows);
            const QString path = dir() + QStringLiteral("/fat.xls");
            biff::writeWorkbook(path, {sh});
            // The FAT covers every sector of the file.
            const QByteArray bytes = fileBytes(path);
            const quint32 fatSectors = quint32(quint8(bytes[44])) | quint32(quint8(bytes[45])) << 8;
            EXPECT_EQ(fatSectors, quint32((bytes.size() / 512 - 1 + 127) / 128));
            expectSame(readBack(path), normalised({sh}));
            const ListData d = readList(path, QStringLiteral("S$"));
            ASSERT_EQ(d.rows.size(), rows);
            EXPECT_EQ(d.rows.last()[1].toString(), QStringLiteral("행 %1").arg(rows - 1));
        }
    }
}

// freexl reads on through the zero padding after the last sheet and takes a
// record there at its word: one that runs past the stream is refused first.
TEST(XlsReader, RecordsAfterThePaddingMustFitTheStream)
{
    const QString found = expectDamagedCorpusWorkbook("freexl-record-past-padding.xls");
    EXPECT_THROW(readList(found, QStringLiteral("Sheet1$")), DbError);
}

// freexl sizes a sheet's cells by its DIMENSION record: a second one leaves
// the cells it frees at close out of step with those it made, and a size
// past the sheet's limits makes it allocate (and keep) megabytes. Such
// sheets are refused, the fuzzer's workbooks and written ones alike.
TEST(XlsReader, SheetSizesFreexlCannotTakeAreRefused)
{
    expectDamagedCorpusWorkbook("freexl-two-dimension-records.xls", QStringLiteral("시트 크기"));
    expectDamagedCorpusWorkbook("freexl-two-dimension-records-2.xls", QStringLiteral("시트 크기"));
    expectDamagedCorpusWorkbook("freexl-dimension-rows-reversed.xls", QStringLiteral("시트 크기"));
    // A cell past the size, or before the sheet has one: freexl fails the
    // file and keeps the cell's text.
    expectDamagedCorpusWorkbook("freexl-cell-outside-sheet-size.xls", QStringLiteral("셀 위치"));
    expectDamagedCorpusWorkbook("freexl-cells-before-sheet-size.xls", QStringLiteral("셀 위치"));
    const auto dimension = [](quint32 firstRow, quint32 endRow, quint16 firstCol, quint16 endCol) {
        QByteArray b(14, '\0');
        qToLittleEndian(firstRow, b.data());
        qToLittleEndian(endRow, b.data() + 4);
        qToLittleEndian(firstCol, b.data() + 8);
        qToLittleEndian(endCol, b.data() + 10);
        return b;
    };
    struct Case {
        const char *what;
        QByteArray body;
    };
    const Case cases[] = {
        {"a second size", dimension(0, 10, 0, 5)},
        {"first row past the end", dimension(0x61000000, 3, 0, 2)},
        {"more than 65536 rows", dimension(0, 65537, 0, 2)},
        {"more than 256 columns", dimension(0, 3, 0, 257)},
        {"first column past the end", dimension(0, 3, 9, 2)},
    };
    for (const Case &c : cases) {
        const QString path = twoSheetBook();
        ASSERT_NO_THROW(readList(path, QStringLiteral("기타$"))) << c.what;
        testenv::writeFile(path, withRecord(path, 0x0200, c.body));
        try {
            readList(path, QStringLiteral("기타$"));
            ADD_FAILURE() << c.what << ": read";
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::BadFormat) << c.what;
            EXPECT_TRUE(e.message().contains(QStringLiteral("시트 크기"))) << e.message().toStdString();
        }
    }
}

// Our writer pads a short stream with zeros; freexl reads on through them and
// keeps what a record it finds there made it allocate.
TEST(XlsReader, RecordsAmongThePaddingAreRefused)
{
    expectDamagedCorpusWorkbook("freexl-record-among-padding.xls", QStringLiteral("스트림 끝의 레코드"));
    const QString path = twoSheetBook();
    QByteArray stream = cfb::readStream(fileBytes(path), QStringLiteral("Workbook"));
    qsizetype end = 0;
    while (end + 4 <= stream.size() && (stream[end] || stream[end + 1] || stream[end + 2] || stream[end + 3]))
        end += 4 + (uchar(stream[end + 2]) | uchar(stream[end + 3]) << 8);
    ASSERT_GE(stream.size() - end, 32) << "no padding";
    stream.replace(end + 8, 6, QByteArray::fromHex("0f00 0200 0000"));
    testenv::writeFile(path, cfb::writeSingleStream(QStringLiteral("Workbook"), stream));
    try {
        listTables(path);
        ADD_FAILURE() << "read";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::BadFormat);
        EXPECT_TRUE(e.message().contains(QStringLiteral("스트림 끝의 레코드"))) << e.message().toStdString();
    }
}

// Each sheet ends with its EOF record and is named by the sheet list, and a
// record of the oldest format has no place in the stream: freexl keeps what
// such a sheet made it allocate.
TEST(XlsReader, SheetsMustEndAndHoldOnlyThisFormatsRecords)
{
    expectDamagedCorpusWorkbook("freexl-unclosed-sheet.xls");
    // A sheet the sheet list does not name.
    expectDamagedCorpusWorkbook("freexl-sheet-not-listed.xls", QStringLiteral("시트 위치"));
    const QString path = twoSheetBook();
    QByteArray stream = cfb::readStream(fileBytes(path), QStringLiteral("Workbook"));
    qsizetype end = 0;
    while (end + 4 <= stream.size() && (stream[end] || stream[end + 1] || stream[end + 2] || stream[end + 3]))
        end += 4 + (uchar(stream[end + 2]) | uchar(stream[end + 3]) << 8);
    ASSERT_EQ(stream.mid(end - 4, 4), QByteArray::fromHex("0a000000")) << "the last record is the EOF";
    QByteArray unclosed = stream;
    unclosed.replace(end - 4, 4, QByteArray(4, '\0'));
    testenv::writeFile(path, cfb::writeSingleStream(QStringLiteral("Workbook"), unclosed));
    try {
        listTables(path);
        ADD_FAILURE() << "read";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::BadFormat);
        EXPECT_TRUE(e.message().contains(QStringLiteral("시트 끝"))) << e.message().toStdString();
    }
}

// A save stopped at its very last progress call, or failing in the pass that
// writes the cells, leaves no file and no temporary file beside it, and an
// older file as it was.
TEST(WorkbookWriter, AStoppedOrFailedSaveLeavesNothingBehind)
{
    const int n = 5000;
    QVector<QVariant> row;
    int pass = 0; // passes over the rows so far (a writer passes twice)
    auto sheet = [&](const std::function<void(qint64)> &during) {
        pass = 0;
        return biff::SheetRows{QStringLiteral("S"), n, [&, during](qint64 r) -> const QVector<QVariant> & {
                                   if (r == 0)
                                       ++pass;
                                   row = {QStringLiteral("이름%1").arg(r), double(r)};
                                   if (during)
                                       during(r);
                                   return row;
                               }};
    };
    const struct Case {
        const char *name;
        bool xlsxOnly;
        std::function<void(qint64)> during;
        bool stopAtLast;
    } cases[] = {
        {"stopped at the last progress call", false, {}, true},
        {"a record that cannot be read in the writing pass", false,
         [&](qint64 r) {
             if (pass == 2 && r == n - 1)
                 throw DbError(DbError::Kind::Io, QStringLiteral("읽을 수 없습니다."));
         },
         false},
        {"a cell the writer refuses in the writing pass", true,
         [&](qint64 r) {
             if (pass == 2 && r == n / 2)
                 row[0] = QStringLiteral("x").repeated(40000);
         },
         false},
    };
    for (const Case &c : cases) {
        for (const char *name : {"new.xlsx", "old.xlsx", "new.xls", "old.xls"}) {
            const QString file = QLatin1String(name);
            if (c.xlsxOnly && !file.endsWith(QLatin1String(".xlsx")))
                continue;
            SCOPED_TRACE(std::string(c.name) + " / " + name);
            const QString folder = dir();
            const QString path = folder + QLatin1Char('/') + file;
            if (file.startsWith(QLatin1String("old")))
                testenv::writeFile(path, "old");
            qint64 calls = 0, lastTotal = 0;
            const Progress progress = [&](qint64 done, qint64 total) {
                ++calls;
                lastTotal = total;
                return !(c.stopAtLast && done == total);
            };
            try {
                if (file.endsWith(QLatin1String(".xlsx")))
                    biff::writeXlsxWorkbook(path, {sheet(c.during)}, progress);
                else
                    biff::writeWorkbook(path, {sheet(c.during)}, progress);
                ADD_FAILURE() << "written";
            } catch (const DbError &e) {
                EXPECT_EQ(e.kind() == DbError::Kind::Stopped, c.stopAtLast) << e.message().toStdString();
            }
            if (c.stopAtLast) {
                EXPECT_EQ(lastTotal, 2 * n);
            }
            EXPECT_GT(calls, 0);
            const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
            if (file.startsWith(QLatin1String("old"))) {
                EXPECT_EQ(left, QStringList{file});
                EXPECT_EQ(fileBytes(path), QByteArray("old"));
            } else {
                EXPECT_EQ(left, QStringList());
            }
        }
    }
}

// Rows whose timed columns the sheet tells are read once for an .xlsx
// workbook, checked as they are written: the workbook reads back as the one
// of two passes, and a text it cannot hold found on the way leaves no file
// and an older file as it was.
TEST(WorkbookWriter, XlsxSheetsThatTellTheirTimedColumnsAreReadOnce)
{
    const int n = 3000;
    const QDateTime midnight(QDate(2024, 3, 1), QTime(0, 0));
    const struct Case {
        const char *name;
        bool told;      // the sheet tells its timed columns
        qint64 refuseAt; // a row with a text too long; -1: none
    } cases[] = {
        {"two passes", false, -1},
        {"one pass", true, -1},
        {"one pass, a text too long on the way", true, n / 2},
    };
    QVector<QVariant> row;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qint64 asked = 0, lastTotal = 0;
        biff::SheetRows sheet{QStringLiteral("S"), n, [&](qint64 r) -> const QVector<QVariant> & {
                                  ++asked;
                                  if (r == 0)
                                      row = {QStringLiteral("NAME"), QStringLiteral("N"), QStringLiteral("D")};
                                  else
                                      row = {QStringLiteral("이름%1").arg(r), double(r), midnight.addDays(r)};
                                  if (r == c.refuseAt)
                                      row[0] = QStringLiteral("x").repeated(40000);
                                  return row;
                              }};
        if (c.told)
            sheet.timed = QVector<bool>{false, false, false};
        const QString path = dir() + QStringLiteral("/book.xlsx");
        testenv::writeFile(path, "old");
        const Progress progress = [&](qint64, qint64 total) {
            lastTotal = total;
            return true;
        };
        if (c.refuseAt >= 0) {
            EXPECT_THROW(biff::writeXlsxWorkbook(path, {sheet}, progress), DbError);
            EXPECT_EQ(fileBytes(path), QByteArray("old"));
            EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 1);
            continue;
        }
        ASSERT_NO_THROW(biff::writeXlsxWorkbook(path, {sheet}, progress));
        EXPECT_EQ(asked, c.told ? n : 2 * n);
        EXPECT_EQ(lastTotal, asked);
        const ListData d = readList(path, QStringLiteral("S$"));
        ASSERT_EQ(d.rows.size(), n - 1); // the first row names the fields
        EXPECT_EQ(d.rows[n - 2][0], QStringLiteral("이름%1").arg(n - 1));
        EXPECT_EQ(d.rows[n - 2][1].toDouble(), double(n - 1));
        // Dates at midnight are written as dates.
        EXPECT_EQ(d.rows[n - 2][2], QVariant(midnight.addDays(n - 1).date()));
    }
}

// Rows read once (every sheet tells its timed columns) or twice give the
// same workbook: the shared strings' count and the sheet's columns put in
// after the rows, and an EXTSST index of at most 128 buckets, each at the
// string it names.
TEST(BiffWriter, SheetsReadOnceOrTwiceGiveTheSameCountsAndIndex)
{
    for (const int texts : {0, 1, 9, 300, 2500, 40000}) {
        biff::Sheet sheet{QStringLiteral("S"), {{1.0, 2.0, 3.0}}};
        for (int i = 0; i < texts; ++i)
            sheet.rows.append({QStringLiteral("이름%1").arg(i), double(i), 1.0});
        const QString twice = dir() + QStringLiteral("/twice.xls"), once = dir() + QStringLiteral("/once.xls");
        biff::writeWorkbook(twice, {sheet});
        biff::writeWorkbook(once, {{sheet.name, sheet.rows.size(), [&](qint64 r) -> const QVector<QVariant> & { return sheet.rows[r]; },
                                    QVector<bool>()}});
        for (const QString &path : {twice, once}) {
            const std::string what = QStringLiteral("%1 texts, %2").arg(texts).arg(path == once ? "once" : "twice").toStdString();
            expectSame(readBack(path), {sheet});
            const QByteArray stream = cfb::readStream(fileBytes(path), QStringLiteral("Workbook"));
            auto at16 = [&](qsizetype i) { return unsigned(uchar(stream[i]) | uchar(stream[i + 1]) << 8); };
            auto at32 = [&](qsizetype i) { return quint32(at16(i) | at16(i + 2) << 16); };
            // The records: SST and its CONTINUE records, EXTSST, DIMENSION.
            QVector<qsizetype> parts; // where each SST part's record starts
            qsizetype ext = -1, dim = -1;
            for (qsizetype at = 0; at + 4 <= stream.size();) {
                const unsigned type = at16(at), size = at16(at + 2);
                if (type == 0 && size == 0)
                    break;
                if (type == 0x00FC || (type == 0x003C && !parts.isEmpty() && ext < 0))
                    parts.append(at);
                if (type == 0x00FF)
                    ext = at;
                if (type == 0x0200)
                    dim = at;
                at += 4 + size;
            }
            ASSERT_FALSE(parts.isEmpty()) << what;
            ASSERT_GT(ext, 0) << what;
            ASSERT_GT(dim, 0) << what;
            EXPECT_EQ(at16(dim + 4 + 10), 3u) << what;
            const quint32 count = at32(parts[0] + 4);
            EXPECT_EQ(count, quint32(texts)) << what;
            EXPECT_EQ(at32(parts[0] + 8), count) << what;
            // Where each string starts, its characters crossing record edges.
            QVector<qsizetype> starts;
            int part = 0;
            qsizetype at = parts[0] + 4 + 8;
            auto end = [&] { return parts[part] + 4 + at16(parts[part] + 2); };
            for (quint32 k = 0; k < count; ++k) {
                if (at >= end())
                    at = parts[++part] + 4;
                starts.append(at);
                qsizetype left = at16(at);
                bool wide = stream[at + 2] & 1;
                at += 3;
                while (left > 0) {
                    if (at >= end()) {
                        at = parts[++part] + 4;
                        wide = stream[at] & 1;
                        ++at;
                    }
                    const qsizetype n = std::min(left, (end() - at) / (wide ? 2 : 1));
                    at += n * (wide ? 2 : 1);
                    left -= n;
                }
            }
            const unsigned dsst = at16(ext + 4);
            const qsizetype buckets = (at16(ext + 2) - 2) / 8;
            EXPECT_GE(dsst, 8u) << what;
            EXPECT_LE(buckets, 128) << what;
            EXPECT_EQ(buckets, (qsizetype(count) + dsst - 1) / dsst) << what;
            if (path == twice) {
                EXPECT_EQ(dsst, std::max(8u, (count + 127) / 128)) << what;
            }
            for (qsizetype b = 0; b < buckets; ++b) {
                const qsizetype string = starts.value(b * dsst, -1);
                EXPECT_EQ(qsizetype(at32(ext + 6 + 8 * b)), string) << what << " bucket " << b;
                // Its offset within its record, from the record's start.
                const auto record = std::upper_bound(parts.begin(), parts.end(), string) - 1;
                EXPECT_EQ(qsizetype(at16(ext + 6 + 8 * b + 4)), string - *record) << what << " bucket " << b;
            }
        }
    }
}
