// Excel 97-2003 workbooks read through freexl. The compound-file header is
// checked against the file before freexl reads it.
#include "platform/db/ListFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <freexl.h>

#include <cmath>

namespace plat::db {

namespace {

[[noreturn]] void damaged(const QString &path, const QString &why)
{
    throw DbError(DbError::Kind::BadFormat, QStringLiteral("엑셀 파일이 손상되었습니다 (%1): %2").arg(why, path));
}

quint32 le32(const uchar *p) { return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24; }

// The compound file's header, sector tables and directory against the file,
// before freexl reads them (it trusts their names and numbers).
void checkHeader(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(DbError::Kind::MissingTable, QStringLiteral("파일을 열 수 없습니다: %1").arg(path));
    const QByteArray all = f.readAll();
    if (all.size() < 512 || !all.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
        damaged(path, QStringLiteral("엑셀 97-2003 파일이 아님"));
    const auto *b = reinterpret_cast<const uchar *>(all.constData());
    const unsigned shift = unsigned(b[30]) | unsigned(b[31]) << 8;
    if (shift != 9 && shift != 12)
        damaged(path, QStringLiteral("섹터 크기"));
    const qint64 sector = qint64(1) << shift;
    const qint64 start = shift == 9 ? 512 : 4096; // sector 0 starts after the header's sector
    const qint64 sectors = (all.size() - start + sector - 1) / sector;
    if (sectors < 1)
        damaged(path, QStringLiteral("크기"));
    auto sectorAt = [&](quint32 i) -> const uchar * {
        const qint64 off = start + qint64(i) * sector;
        return qint64(i) < sectors && off + sector <= all.size() ? b + off : nullptr;
    };
    const quint32 fatSectors = le32(b + 44);
    if (fatSectors == 0 || qint64(fatSectors) > sectors)
        damaged(path, QStringLiteral("FAT 섹터 수"));
    // The FAT from the sectors the header lists (larger files list more elsewhere).
    QVector<quint32> fat;
    for (quint32 k = 0; k < std::min<quint32>(fatSectors, 109); ++k) {
        const uchar *sec = sectorAt(le32(b + 76 + 4 * k));
        if (!sec)
            damaged(path, QStringLiteral("FAT 위치"));
        for (qint64 j = 0; j < sector / 4; ++j)
            fat.append(le32(sec + 4 * j));
    }
    // The directory chain and its entries.
    quint32 dirSector = le32(b + 48);
    for (qint64 steps = 0; dirSector != 0xFFFFFFFE; ++steps) {
        const uchar *sec = sectorAt(dirSector);
        if (!sec || steps > sectors)
            damaged(path, QStringLiteral("디렉터리"));
        for (qint64 off = 0; off + 128 <= sector; off += 128) {
            const uchar *e = sec + off;
            const unsigned nameLen = unsigned(e[64]) | unsigned(e[65]) << 8;
            const unsigned type = e[66];
            if (type > 5 || nameLen > 64 || nameLen % 2)
                damaged(path, QStringLiteral("디렉터리 항목"));
            if (type == 2 && quint64(le32(e + 120)) > quint64(all.size()) * 8 + 4096)
                damaged(path, QStringLiteral("스트림 크기"));
        }
        dirSector = qint64(dirSector) < fat.size() ? fat[dirSector] : 0xFFFFFFFE;
    }
}

class Xls {
public:
    explicit Xls(const QString &path)
    {
        checkHeader(path);
        if (freexl_open(QFile::encodeName(path).constData(), &h) != FREEXL_OK) {
            if (h)
                freexl_close(h);
            h = nullptr;
            damaged(path, QStringLiteral("읽을 수 없음"));
        }
    }
    ~Xls()
    {
        if (h)
            freexl_close(h);
    }
    Xls(const Xls &) = delete;
    Xls &operator=(const Xls &) = delete;
    QStringList names() const
    {
        unsigned count = 0;
        QStringList out;
        if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
            return out;
        for (unsigned i = 0; i < count && i < 65535; ++i) {
            const char *name = nullptr;
            if (freexl_get_worksheet_name(h, (unsigned short)i, &name) == FREEXL_OK && name)
                out << QString::fromUtf8(name);
        }
        return out;
    }
    const void *h = nullptr;
};

QString numberText(double d)
{
    if (d == std::floor(d) && std::fabs(d) < 1e15)
        return QString::number(qint64(d));
    return QString::number(d, 'g', 15);
}

} // namespace

QStringList xlsSheetNames(const QString &path)
{
    Xls x(path);
    QStringList out;
    for (const QString &n : x.names())
        out << n + QLatin1Char('$');
    return out;
}

ListData readXls(const QString &path, const QString &sheet)
{
    Xls x(path);
    QString want = sheet;
    if (want.endsWith(QLatin1Char('$')))
        want.chop(1);
    const QStringList names = x.names();
    int index = -1;
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(want, Qt::CaseInsensitive) == 0)
            index = i;
    if (index < 0)
        throw DbError(DbError::Kind::MissingTable, QStringLiteral("'%1' 시트가 없습니다: %2").arg(sheet, path));
    if (freexl_select_active_worksheet(x.h, (unsigned short)index) != FREEXL_OK)
        damaged(path, QStringLiteral("시트"));
    unsigned rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(x.h, &rows, &cols) != FREEXL_OK)
        damaged(path, QStringLiteral("시트 크기"));

    ListData d;
    d.kind = ListKind::Xls;
    d.file = path;
    d.table = sheet;
    // Cells as text or numbers; row 0 names the fields.
    struct C {
        int kind = 0; // 0 empty, 1 text, 2 number
        QString text;
        double number = 0;
    };
    auto cell = [&](unsigned r, unsigned short c) {
        FreeXL_CellValue v;
        C out;
        if (freexl_get_cell_value(x.h, r, c, &v) != FREEXL_OK)
            return out;
        switch (v.type) {
        case FREEXL_CELL_INT: out.kind = 2; out.number = v.value.int_value; break;
        case FREEXL_CELL_DOUBLE: out.kind = 2; out.number = v.value.double_value; break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
            out.text = QString::fromUtf8(v.value.text_value ? v.value.text_value : "");
            out.kind = out.text.isEmpty() ? 0 : 1;
            break;
        default: break;
        }
        return out;
    };
    if (rows == 0 && cols == 0) {
        d.fields.append({QStringLiteral("F1"), FieldType::Alpha, 255});
        return d;
    }
    // freexl gives the sheet's row and column counts.
    if (rows == 0 || cols == 0) {
        d.fields.append({QStringLiteral("F1"), FieldType::Alpha, 255});
        return d;
    }
    const unsigned short ncols = cols - 1; // the last column
    // A sheet may not claim far more cells than its file could hold.
    if (quint64(rows) * (quint64(ncols) + 1) > std::max<quint64>(1u << 20, quint64(QFileInfo(path).size()) * 16))
        damaged(path, QStringLiteral("시트 크기"));
    // First pass: the last row with a value and what each column holds.
    unsigned lastRow = 0;
    QVector<int> kinds(ncols + 1, 0);
    QVector<C> header(ncols + 1);
    for (unsigned r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c <= ncols; ++c) {
            C v = cell(r, c);
            if (v.kind == 0)
                continue;
            lastRow = r;
            if (r == 0)
                header[c] = v;
            else
                kinds[c] |= v.kind;
        }
    }
    QSet<QString> seen;
    for (int c = 0; c <= ncols; ++c) {
        const C &h = header[c];
        QString name = h.kind == 1 ? h.text.trimmed() : h.kind == 2 ? numberText(h.number) : QString();
        if (name.isEmpty())
            name = QStringLiteral("F%1").arg(c + 1);
        QString unique = name;
        for (int k = 1; seen.contains(unique.toUpper()); ++k)
            unique = name + QString::number(k);
        seen.insert(unique.toUpper());
        d.fields.append(kinds[c] == 2 ? FieldDef{unique, FieldType::Number, 0} : FieldDef{unique, FieldType::Alpha, 255});
        d.columns.append(c);
    }
    for (unsigned r = 1; r <= lastRow; ++r) {
        Row row(d.fields.size());
        for (unsigned short c = 0; c <= ncols; ++c) {
            const C v = cell(r, c);
            if (v.kind == 0)
                continue;
            if (d.fields[c].type == FieldType::Number)
                row[c] = v.number;
            else
                row[c] = v.kind == 1 ? v.text : numberText(v.number);
        }
        d.rows.append(row);
        d.places.append(r);
    }
    return d;
}

} // namespace plat::db
