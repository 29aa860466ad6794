#pragma once
// A small Excel 97-2003 workbook built byte by byte (compound file with one
// Workbook stream of BIFF8 records): one sheet per entry, its first row the
// names; cells are text (UTF-16), numbers or true/false, or formulas holding
// such a value (or a date) as their stored result. For testing the .xls
// reader, which has no writer of its own.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QDate>
#include <QHash>
#include <QSet>
#include <QVector>

#include <cstring>

namespace testenv {

struct XlsSheet {
    QString name;
    QVector<QVector<QVariant>> rows; // QString, double, bool or invalid (empty)
    // Cells (row << 16 | column) written as formulas whose stored result is
    // the value (also a QDate, or a QString "#DIV/0!" for an error), as Excel
    // and LibreOffice write them.
    QSet<quint32> formulas = {};
    // Number cells (row << 16 | column) shown by a built-in number format:
    // 14 (a date), 21 (a time of day) or 22 (a date with a time).
    QHash<quint32, int> numberFormats = {};
    // Records (type, body) written as they are after the cells, as other
    // programs write them: RK, MULRK, a formula's STRING in pieces.
    QVector<QPair<unsigned, QByteArray>> records = {};
    // Rows its size claims (DIMENSION), when more than the rows given.
    quint32 claimedRows = 0;
};

// The workbook counts its days from 1904 (else from 1900); records (type,
// body) of its own before its sheet list, such as a shared-string table.
struct XlsBook {
    bool date1904 = false;
    QVector<QPair<unsigned, QByteArray>> records = {};
};

inline QByteArray xlsWorkbook(const QVector<XlsSheet> &sheets, XlsBook book = {})
{
    auto u16 = [](QByteArray &b, unsigned v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    auto u32 = [&](QByteArray &b, quint32 v) { u16(b, v & 0xFFFF); u16(b, v >> 16); };
    auto record = [&](QByteArray &b, unsigned type, const QByteArray &body) {
        u16(b, type);
        u16(b, unsigned(body.size()));
        b.append(body);
    };
    auto bof = [&](unsigned kind) {
        QByteArray body;
        u16(body, 0x0600);
        u16(body, kind);
        u16(body, 0x0DBB);
        u16(body, 0x07CC);
        u32(body, 0);
        u32(body, 0x0206);
        return body;
    };
    auto utf16 = [&](const QString &s) {
        QByteArray b;
        for (const QChar c : s)
            u16(b, c.unicode());
        return b;
    };

    // Globals: BOF, padding (keeps the stream out of the mini stream), sheets, EOF.
    QByteArray globals;
    record(globals, 0x0809, bof(0x0005));
    record(globals, 0x0042, QByteArray("\xB0\x04", 2)); // code page 1200
    record(globals, 0x00E1, QByteArray(2, '\0'));         // INTERFACEHDR
    if (book.date1904)
        record(globals, 0x0022, QByteArray("\x01\x00", 2)); // DATEMODE
    for (const auto &r : book.records)
        record(globals, r.first, r.second);
    QVector<int> sheetPosFixups;
    for (const XlsSheet &s : sheets) {
        QByteArray body;
        u32(body, 0); // fixed below
        u16(body, 0);
        body.append(char(s.name.size())).append(char(1)).append(utf16(s.name));
        sheetPosFixups.append(int(globals.size()) + 4);
        record(globals, 0x0085, body);
    }
    // Fifteen cell formats and one default style, as every workbook has, and
    // one each of the built-in formats 14, 21 and 22.
    const int formatIds[] = {14, 21, 22};
    for (int i = 0; i < 19; ++i) {
        QByteArray xf(20, '\0');
        xf[2] = i >= 16 ? char(formatIds[i - 16]) : char(0);
        xf[4] = i < 15 ? char(0xF5) : char(0x01);
        xf[5] = i < 15 ? char(0xFF) : char(0x00);
        record(globals, 0x00E0, xf);
    }
    record(globals, 0x000A, {});
    QByteArray stream = globals;
    for (int k = 0; k < sheets.size(); ++k) {
        const quint32 pos = quint32(stream.size());
        for (int i = 0; i < 4; ++i)
            stream[sheetPosFixups[k] + i] = char((pos >> (8 * i)) & 0xFF);
        const XlsSheet &s = sheets[k];
        record(stream, 0x0809, bof(0x0010));
        int cols = 0;
        for (const auto &r : s.rows)
            cols = std::max(cols, int(r.size()));
        QByteArray dim;
        u32(dim, 0);
        u32(dim, std::max(s.claimedRows, quint32(s.rows.size())));
        u16(dim, 0);
        u16(dim, unsigned(cols));
        u16(dim, 0);
        record(stream, 0x0200, dim);
        for (int r = 0; r < s.rows.size(); ++r) {
            for (int c = 0; c < s.rows[r].size(); ++c) {
                const QVariant &v = s.rows[r][c];
                if (!v.isValid())
                    continue;
                QByteArray body;
                u16(body, unsigned(r));
                u16(body, unsigned(c));
                const int format = s.numberFormats.value(quint32(r) << 16 | quint32(c), v.typeId() == QMetaType::QDate ? 14 : 0);
                u16(body, format == 14 ? 16 : format == 21 ? 17 : format == 22 ? 18 : 15);
                if (s.formulas.contains(quint32(r) << 16 | quint32(c))) {
                    static const QVector<QPair<QString, int>> errors = {{QStringLiteral("#DIV/0!"), 0x07}, {QStringLiteral("#N/A"), 0x2A}};
                    int error = -1;
                    for (const auto &e : errors)
                        if (v.typeId() == QMetaType::QString && v.toString() == e.first)
                            error = e.second;
                    QByteArray result(8, '\0');
                    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::QDate) {
                        const double d = v.typeId() == QMetaType::QDate ? double(QDate(1899, 12, 30).daysTo(v.toDate())) : v.toDouble();
                        std::memcpy(result.data(), &d, 8);
                    } else {
                        result[0] = char(v.typeId() == QMetaType::Bool ? 1 : error >= 0 ? 2 : 0);
                        result[2] = char(v.typeId() == QMetaType::Bool ? int(v.toBool()) : std::max(error, 0));
                        result[6] = result[7] = char(0xFF);
                    }
                    body.append(result);
                    u16(body, 0x0002); // calculate on load
                    u32(body, 0);
                    u16(body, 3);
                    body.append(char(0x1E)).append(char(0)).append(char(0)); // ptgInt 0
                    record(stream, 0x0006, body);
                    if (v.typeId() == QMetaType::QString && error < 0) {
                        // STRING: the text result; past one record in
                        // CONTINUE records, each piece one byte or two a
                        // character as its characters need.
                        const QString t = v.toString();
                        QByteArray str;
                        u16(str, unsigned(t.size()));
                        unsigned type = 0x0207;
                        for (qsizetype at = 0; at < t.size() || type == 0x0207;) {
                            const qsizetype room = 8224 - str.size() - 1;
                            bool wide = false;
                            for (qsizetype k = at; k < std::min(t.size(), at + room); ++k)
                                wide = wide || t[k].unicode() > 0xFF;
                            const QString piece = t.mid(at, wide ? room / 2 : room);
                            str.append(char(wide ? 1 : 0));
                            for (const QChar ch : piece)
                                wide ? u16(str, ch.unicode()) : void(str.append(char(ch.unicode())));
                            record(stream, type, str);
                            at += piece.size();
                            str.clear();
                            type = 0x003C;
                        }
                    }
                } else if (v.typeId() == QMetaType::Bool) {
                    body.append(char(v.toBool() ? 1 : 0)).append(char(0));
                    record(stream, 0x0205, body); // BOOLERR
                } else if (v.typeId() == QMetaType::Double) {
                    const double d = v.toDouble();
                    char bytes[8];
                    std::memcpy(bytes, &d, 8);
                    body.append(bytes, 8);
                    record(stream, 0x0203, body);
                } else {
                    const QString t = v.toString();
                    u16(body, unsigned(t.size()));
                    body.append(char(1)).append(utf16(t));
                    record(stream, 0x0204, body);
                }
            }
        }
        for (const auto &r : s.records)
            record(stream, r.first, r.second);
        record(stream, 0x000A, {});
    }
    while (stream.size() < 4096) // a stream this short would live in the mini stream
        stream.append('\0');
    while (stream.size() % 512)
        stream.append('\0');

    // Compound file: header, FAT in sectors 0 to fatSectors - 1 (up to 109),
    // directory in the next one, then the stream.
    const quint32 streamSectors = quint32(stream.size() / 512);
    quint32 fatSectors = 1;
    while (fatSectors * 128 < fatSectors + 1 + streamSectors)
        ++fatSectors;
    QByteArray header;
    header.append(QByteArray::fromHex("D0CF11E0A1B11AE1"));
    header.append(QByteArray(16, '\0'));
    u16(header, 0x003E);
    u16(header, 0x0003);
    u16(header, 0xFFFE);
    u16(header, 9);
    u16(header, 6);
    header.append(QByteArray(6, '\0'));
    u32(header, 0);          // directory sectors (version 3: 0)
    u32(header, fatSectors); // FAT sectors
    u32(header, fatSectors); // first directory sector
    u32(header, 0);          // transaction
    u32(header, 4096);       // mini stream cutoff
    u32(header, 0xFFFFFFFE); // first mini FAT sector
    u32(header, 0);
    u32(header, 0xFFFFFFFE); // first DIFAT sector
    u32(header, 0);
    for (quint32 i = 0; i < 109; ++i) // DIFAT: where the FAT is
        u32(header, i < fatSectors ? i : 0xFFFFFFFF);

    QByteArray fat;
    for (quint32 i = 0; i < fatSectors; ++i)
        u32(fat, 0xFFFFFFFD); // the FAT itself
    u32(fat, 0xFFFFFFFE);     // the directory
    const quint32 first = fatSectors + 1;
    for (quint32 i = 0; i < streamSectors; ++i)
        u32(fat, i + 1 < streamSectors ? first + i + 1 : 0xFFFFFFFE);
    while (fat.size() < 512 * qsizetype(fatSectors))
        u32(fat, 0xFFFFFFFF);

    auto entry = [&](const QString &name, int type, quint32 child, quint32 start, quint32 size) {
        QByteArray e;
        QByteArray n = utf16(name);
        n.append(QByteArray(2, '\0'));
        e.append(n.left(64));
        e.append(QByteArray(64 - std::min<qsizetype>(64, n.size()), '\0'));
        u16(e, name.isEmpty() ? 0 : unsigned(n.size()));
        e.append(char(type)).append(char(1));
        u32(e, 0xFFFFFFFF);
        u32(e, 0xFFFFFFFF);
        u32(e, child);
        e.append(QByteArray(16 + 4 + 8 + 8, '\0'));
        u32(e, start);
        u32(e, size);
        u32(e, 0);
        return e;
    };
    QByteArray dir;
    dir.append(entry(QStringLiteral("Root Entry"), 5, 1, 0xFFFFFFFE, 0));
    dir.append(entry(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, first, quint32(stream.size())));
    dir.append(entry(QString(), 0, 0xFFFFFFFF, 0, 0));
    dir.append(entry(QString(), 0, 0xFFFFFFFF, 0, 0));
    return header + fat + dir + stream;
}

// A sheet whose cells below the names are formulas with stored results, as
// Excel writes them (numbers, texts, true/false, dates, errors) and as
// LibreOffice writes true/false (TRUE() and FALSE()).
inline XlsSheet formulaSheet()
{
    XlsSheet s{QStringLiteral("Sheet1"),
               {{QStringLiteral("NAME"), QStringLiteral("DOUBLE"), QStringLiteral("LABEL"), QStringLiteral("OK"), QStringLiteral("DUE"),
                 QStringLiteral("RATIO")},
                {QStringLiteral("홍길동"), 62.0, QStringLiteral("홍길동 님"), true, QDate(2024, 3, 1), QStringLiteral("#DIV/0!")},
                {QStringLiteral("이순신"), 0.5, QStringLiteral("이순신 님"), false, QDate(2024, 12, 31), 2.5}}};
    for (quint32 r = 1; r < 3; ++r)
        for (quint32 c = 1; c < 6; ++c)
            s.formulas.insert(r << 16 | c);
    return s;
}

} // namespace testenv
