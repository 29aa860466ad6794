// Jet 4 files are pages of 4096 bytes: page 0 the database header, page 1
// the global usage map, page 2 the catalogue table (MSysObjects). Every table
// is a definition page, a page of usage maps (the pages it owns, those with
// room) and data pages of rows packed from the end of the page. The whole
// file is changed in memory and written through a temporary copy renamed when
// whole; pages of other objects are never touched.
#include "platform/db/JetWriter.h"
#include "platform/db/ReplaceFile.h"
#include "platform/db/RowEdits.h"
#include "platform/PathInMessage.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTimeZone>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace plat::db::jet {

namespace {

constexpr int kPage = 4096;
constexpr int kDataHeader = 14;      // type, 1, free space, table page, 0, row count
constexpr int kMapRow = 69;          // usage map row: type byte and 68 bytes
constexpr int kMapPageBits = (kPage - 4) * 8;
constexpr int kMaxRowsPerPage = 255; // the row number of a row pointer is one byte
constexpr quint32 kTableMagic = 0x0659;
constexpr int kCatalogPage = 2;
constexpr qint64 kMaxPages = 0x7FFFFF;
// Memo fields: a 12-byte head (length, its kind in the top byte: 0x80 kept
// in the row, 0x40 one row of a long-value page, 0 a chain of such rows;
// then the first row's place, page << 8 | row) and, kept in the row, the
// text. A text of more than kMaxInlineMemo bytes, or one the row cannot
// hold, goes to long-value (LVAL) pages: one row when it fits
// kMaxLongValueRow, else a chain of rows each led by the next one's place.
constexpr int kMemoHead = 12;
constexpr int kMaxInlineMemo = 1024;
constexpr int kMaxLongValueRow = 4076;
constexpr quint32 kMaxMemoBytes = 0xFFFFFF; // the length's three bytes
constexpr quint32 kMemoInline = 0x80000000u, kMemoOnePage = 0x40000000u;

enum : quint8 {
    TBool = 1, TByte = 2, TInt = 3, TLong = 4, TMoney = 5, TFloat = 6, TDouble = 7, TDate = 8,
    TBinary = 9, TText = 10, TOle = 11, TMemo = 12, TGuid = 15
};

// Catalogue ids of the containers; a table's id is its definition page.
constexpr quint32 kDatabasesId = 0x0F000000;
constexpr quint32 kTablesId = 0x0F000001;
constexpr quint32 kRelationshipsId = 0x0F000002;
constexpr quint32 kSystemFlags = 0x80000002;

[[noreturn]] void refuse(const QString &why)
{
    throw DbError(DbError::Kind::NotSupported,
                  QStringLiteral("이 Access 파일은 고칠 수 없습니다 (%1). 파일은 바뀌지 않았습니다.").arg(why));
}

[[noreturn]] void damaged(const QString &why)
{
    throw DbError(DbError::Kind::BadFormat, QStringLiteral("Access 파일이 손상되었습니다 (%1). 파일은 바뀌지 않았습니다.").arg(why));
}

quint8 u8(const QByteArray &b, qint64 at)
{
    if (at < 0 || at >= b.size())
        damaged(QStringLiteral("범위"));
    return quint8(b[at]);
}
quint16 u16(const QByteArray &b, qint64 at) { return quint16(u8(b, at) | (u8(b, at + 1) << 8)); }
quint32 u32(const QByteArray &b, qint64 at) { return quint32(u16(b, at)) | (quint32(u16(b, at + 2)) << 16); }
void put8(QByteArray &b, qint64 at, quint32 v) { b[at] = char(v & 0xFF); }
void put16(QByteArray &b, qint64 at, quint32 v)
{
    put8(b, at, v);
    put8(b, at + 1, v >> 8);
}
void put32(QByteArray &b, qint64 at, quint32 v)
{
    put16(b, at, v);
    put16(b, at + 2, v >> 16);
}
QByteArray le16(quint32 v)
{
    QByteArray b(2, 0);
    put16(b, 0, v);
    return b;
}
QByteArray le32(quint32 v)
{
    QByteArray b(4, 0);
    put32(b, 0, v);
    return b;
}

QByteArray ucs2(const QString &s)
{
    QByteArray b(s.size() * 2, Qt::Uninitialized);
    char *out = b.data();
    for (QChar c : s) {
        *out++ = char(c.unicode() & 0xFF);
        *out++ = char(c.unicode() >> 8);
    }
    return b;
}

// Text as Jet stores it: compressed (FF FE, one byte a character) when every
// character fits a byte, else UCS-2. UCS-2 starting with U+FEFF would read as
// the compressed mark: it goes behind the mark, switched to two bytes a
// character at once (a zero byte switches), so no character of it may have a
// zero low byte. Empty when the text has no stored form.
QByteArray encodeText(const QString &s, bool compress)
{
    if (compress && !s.isEmpty() && s.size() <= 1024
        && std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() > 0 && c.unicode() < 0x100; })) {
        QByteArray b(2 + s.size(), Qt::Uninitialized);
        b[0] = char(0xFF);
        b[1] = char(0xFE);
        char *out = b.data() + 2;
        for (QChar c : s)
            *out++ = char(c.unicode());
        return b;
    }
    if (s.startsWith(QChar(0xFEFF))) {
        if (std::any_of(s.begin(), s.end(), [](QChar c) { return (c.unicode() & 0xFF) == 0; }))
            return {};
        return QByteArray("\xFF\xFE\x00", 3) + ucs2(s);
    }
    return ucs2(s);
}

QString decodeText(const QByteArray &b)
{
    QString out;
    if (b.size() >= 2 && quint8(b[0]) == 0xFF && quint8(b[1]) == 0xFE) {
        bool compressed = true;
        for (qsizetype i = 2; i < b.size();) {
            if (b[i] == 0) {
                compressed = !compressed;
                ++i;
            } else if (compressed) {
                out.append(QChar(quint8(b[i])));
                ++i;
            } else {
                if (i + 1 >= b.size())
                    break;
                out.append(QChar(quint16(quint8(b[i]) | (quint8(b[i + 1]) << 8))));
                i += 2;
            }
        }
        return out;
    }
    for (qsizetype i = 0; i + 1 < b.size(); i += 2)
        out.append(QChar(quint16(quint8(b[i]) | (quint8(b[i + 1]) << 8))));
    return out;
}

// The header's key area is scrambled with a fixed RC4 key.
void rc4(QByteArray &b, qint64 at, int len)
{
    const quint8 key[4] = {0xC7, 0xDA, 0x39, 0x6B};
    quint8 s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = quint8(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % 4]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    for (int n = 0, i = 0, j = 0; n < len; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        b[at + n] = char(quint8(b[at + n]) ^ s[(s[i] + s[j]) & 0xFF]);
    }
}

// ---- dates: days since 1899-12-30, the fraction the time of day
const QDate kEpoch(1899, 12, 30);

double dateToDouble(const QDateTime &dt)
{
    const qint64 days = kEpoch.daysTo(dt.date());
    const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    return days >= 0 ? double(days) + frac : double(days) - frac;
}

QDateTime doubleToDate(double v)
{
    if (!std::isfinite(v) || std::fabs(v) > 3e6)
        return {};
    const double whole = std::trunc(v);
    const double frac = std::fabs(v - whole);
    qint64 ms = qint64(std::llround(frac * 86400000.0));
    qint64 days = qint64(whole);
    if (ms >= 86400000) {
        ms -= 86400000;
        days += v >= 0 ? 1 : -1;
    }
    return QDateTime(kEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

// ---- columns and rows

struct Col {
    QString name;
    quint8 type = TText;
    int num = 0;
    int varIndex = 0;
    int fixedOffset = 0;
    int size = 0;     // bytes
    quint8 flags = 0; // 0x01 fixed
    bool compressed = false;
    QByteArray entry; // the 25 bytes of its definition, as read
    bool fixed() const { return flags & 0x01; }
};

struct Cell {
    bool null = true; // YesNo: null is false
    bool opaque = false; // a long value kept elsewhere, kept as it is
    bool pendingLong = false; // a memo's stored text, to go to long-value pages
    QByteArray raw;
};
using RawRow = QVector<Cell>;

struct MapRef {
    int page = 0;
    int row = 0;
};

struct Table {
    QString name;
    int page = 0;
    bool system = false;
    QVector<Col> cols;
    int varCols = 0;
    int fixedSize = 0;
    MapRef owned, free;
    int namesEnd = 0; // where the definition page goes on after the names
    QVector<int> dataPages;
    QVector<RawRow> rows;
};

int fixedSizeOf(quint8 type)
{
    switch (type) {
    case TBool: return 0;
    case TByte: return 1;
    case TInt: return 2;
    case TLong:
    case TFloat: return 4;
    case TMoney:
    case TDouble:
    case TDate: return 8;
    case TGuid: return 16;
    default: return -1;
    }
}

bool editableType(quint8 t)
{
    switch (t) {
    case TBool: case TByte: case TInt: case TLong: case TMoney: case TFloat: case TDouble: case TDate: case TText: case TMemo:
        return true;
    default: return false;
    }
}

QVariant cellValue(const Col &c, const Cell &cell)
{
    if (c.type == TBool)
        return !cell.null;
    if (cell.null || cell.opaque)
        return {};
    const QByteArray &r = cell.raw;
    auto need = [&](int n) {
        if (r.size() < n)
            damaged(QStringLiteral("값의 길이"));
    };
    switch (c.type) {
    case TByte: need(1); return int(quint8(r[0]));
    case TInt: need(2); return int(qint16(u16(r, 0)));
    case TLong: need(4); return int(qint32(u32(r, 0)));
    case TMoney: {
        need(8);
        qint64 v;
        std::memcpy(&v, r.constData(), 8);
        return double(v) / 10000.0;
    }
    case TFloat: {
        need(4);
        float f;
        std::memcpy(&f, r.constData(), 4);
        return double(f);
    }
    case TDouble: {
        need(8);
        double d;
        std::memcpy(&d, r.constData(), 8);
        return d;
    }
    case TDate: {
        need(8);
        double d;
        std::memcpy(&d, r.constData(), 8);
        const QDateTime dt = doubleToDate(d);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case TText: return decodeText(r);
    case TMemo: return decodeText(r.mid(12));
    default: return {};
    }
}

[[noreturn]] void badValue(const Col &c, const QVariant &v)
{
    throw DbError(DbError::Kind::Conversion,
                  QStringLiteral("'%1' 필드에 넣을 수 없는 값입니다: %2").arg(c.name, v.toString()));
}

[[noreturn]] void noStoredForm(const Col &c, const QString &s)
{
    throw DbError(DbError::Kind::Conversion,
                  QStringLiteral("'%1' 필드에 이 글을 그대로 쓸 수 없습니다 (보이지 않는 글자 U+FEFF로 시작함): %2")
                      .arg(c.name, s));
}

bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

QDateTime toDateTime(const Col &c, const QVariant &v)
{
    QDateTime dt;
    switch (v.typeId()) {
    case QMetaType::QDateTime: dt = v.toDateTime(); break;
    case QMetaType::QDate: dt = QDateTime(v.toDate(), QTime(0, 0)); break;
    case QMetaType::QTime: dt = QDateTime(kEpoch, v.toTime()); break;
    default: {
        const QString s = v.toString().trimmed();
        for (const char *f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd", "yyyy/MM/dd HH:mm:ss", "yyyy/MM/dd",
                              "yyyy.MM.dd", "yyyyMMdd"}) {
            dt = QDateTime::fromString(s, QLatin1String(f));
            if (dt.isValid())
                break;
        }
        if (!dt.isValid())
            dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    }
    }
    if (!dt.isValid() || dt.date().year() < 100 || dt.date().year() > 9999)
        badValue(c, v);
    return dt;
}

// A memo field keeping its stored text in the row.
QByteArray inlineMemo(const QByteArray &text)
{
    return le32(quint32(text.size()) | kMemoInline) + QByteArray(8, 0) + text;
}

Cell encodeCell(const Col &c, const QVariant &v)
{
    Cell cell;
    if (c.type == TBool) {
        bool b = false;
        if (!isNull(v)) {
            if (v.typeId() == QMetaType::QString) {
                const QString s = v.toString().trimmed().toLower();
                b = !(s == QLatin1String("0") || s == QLatin1String("false") || s == QLatin1String("no") || s == QLatin1String("f")
                      || s == QLatin1String("n") || s == QStringLiteral("아니오"));
            } else {
                b = v.toBool();
            }
        }
        cell.null = !b;
        return cell;
    }
    if (isNull(v))
        return cell;
    cell.null = false;
    auto number = [&]() {
        bool ok = false;
        const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            badValue(c, v);
        return d;
    };
    auto integer = [&](double lo, double hi) {
        const double d = number();
        if (d != std::trunc(d) || d < lo || d > hi)
            badValue(c, v);
        return qint64(d);
    };
    switch (c.type) {
    case TByte: cell.raw = QByteArray(1, char(integer(0, 255))); break;
    case TInt: cell.raw = le16(quint32(integer(-32768, 32767))); break;
    case TLong: cell.raw = le32(quint32(integer(-2147483648.0, 2147483647.0))); break;
    case TMoney: {
        const double d = number();
        if (std::fabs(d) > 9.2e14)
            badValue(c, v);
        const qint64 scaled = std::llround(d * 10000.0);
        cell.raw = QByteArray(8, 0);
        std::memcpy(cell.raw.data(), &scaled, 8);
        break;
    }
    case TFloat: {
        const double d = number();
        if (std::fabs(d) > std::numeric_limits<float>::max())
            badValue(c, v);
        const float f = float(d);
        cell.raw = QByteArray(4, 0);
        std::memcpy(cell.raw.data(), &f, 4);
        break;
    }
    case TDouble: {
        const double d = number();
        cell.raw = QByteArray(8, 0);
        std::memcpy(cell.raw.data(), &d, 8);
        break;
    }
    case TDate: {
        const double d = dateToDouble(toDateTime(c, v));
        cell.raw = QByteArray(8, 0);
        std::memcpy(cell.raw.data(), &d, 8);
        break;
    }
    case TText: {
        const QString s = v.toString();
        if (s.size() > c.size / 2)
            throw DbError(DbError::Kind::FieldTooLong, QStringLiteral("'%1' 필드는 %2자까지입니다: %3").arg(c.name).arg(c.size / 2).arg(s));
        cell.raw = encodeText(s, c.compressed);
        if (cell.raw.isEmpty() && !s.isEmpty())
            noStoredForm(c, s);
        if (cell.raw.size() > c.size) // the mark before a text starting with U+FEFF
            throw DbError(DbError::Kind::FieldTooLong, QStringLiteral("'%1' 필드는 %2자까지입니다: %3").arg(c.name).arg(c.size / 2 - 2).arg(s));
        break;
    }
    case TMemo: {
        const QByteArray text = encodeText(v.toString(), c.compressed);
        if (text.isEmpty() && !v.toString().isEmpty())
            noStoredForm(c, v.toString());
        if (quint32(text.size()) > kMaxMemoBytes)
            throw DbError(DbError::Kind::FieldTooLong, QStringLiteral("'%1' 필드의 값이 너무 깁니다 (%2자). 메모 필드에는 %3바이트까지 넣을 수 있습니다.")
                                                          .arg(c.name)
                                                          .arg(v.toString().size())
                                                          .arg(kMaxMemoBytes));
        if (text.size() <= kMaxInlineMemo) {
            cell.raw = inlineMemo(text);
        } else {
            cell.raw = text;
            cell.pendingLong = true;
        }
        break;
    }
    default:
        refuse(QStringLiteral("'%1' 필드의 종류").arg(c.name));
    }
    return cell;
}

// Whether a value given for a cell is the value the cell holds (then its
// bytes are kept as they are).
bool sameValue(const Col &c, const Cell &cell, const QVariant &v)
{
    const QVariant old = cellValue(c, cell);
    if (c.type == TBool)
        return encodeCell(c, v).null == cell.null;
    if (cell.null)
        return isNull(v);
    if (isNull(v))
        return false;
    switch (c.type) {
    case TDate: {
        QDateTime given;
        try {
            given = toDateTime(c, v);
        } catch (const DbError &) {
            return false;
        }
        const QDateTime o = old.toDateTime();
        return o.isValid() && std::llabs(o.msecsTo(given)) < 1000 && given.time().msec() == 0;
    }
    case TFloat:
    case TDouble:
    case TMoney: {
        bool ok = false;
        const double d = v.typeId() == QMetaType::QString ? v.toString().toDouble(&ok) : v.toDouble(&ok);
        const double o = old.toDouble();
        return ok && (d == o || std::fabs(d - o) <= 1e-9 * std::max(std::fabs(d), std::fabs(o)));
    }
    case TText:
    case TMemo: return v.toString() == old.toString();
    default: {
        bool ok = false;
        const double d = v.toString().toDouble(&ok);
        return ok && d == old.toDouble();
    }
    }
}

// Whether a value given is the one a reader showed.
bool shownAs(const QVariant &v, const QVariant &shown)
{
    if (isNull(v) || isNull(shown))
        return isNull(v) && isNull(shown);
    return v == shown || v.toString() == shown.toString();
}

// ---- the file

// Encoded rows gathered into data pages in order: a page is handed to
// closed when the next row does not fit it or it holds the most rows a page
// may, and by close() at the end.
class RowPacker {
public:
    RowPacker(const Table &t, std::function<void(const QVector<QByteArray> &rows)> closed)
        : t_(t), closed_(std::move(closed))
    {
    }
    void add(const QByteArray &b)
    {
        if (b.size() + 2 > kPage - kDataHeader)
            throw DbError(DbError::Kind::FieldTooLong, QStringLiteral("'%1' 테이블의 레코드가 한 쪽(4096바이트)보다 깁니다.").arg(t_.name));
        if (used_ + b.size() + 2 > kPage || rows_.size() >= kMaxRowsPerPage)
            close();
        rows_.append(b);
        used_ += int(b.size()) + 2;
    }
    void close()
    {
        if (rows_.isEmpty())
            return;
        closed_(rows_);
        rows_.clear();
        used_ = kDataHeader;
    }

private:
    const Table &t_;
    std::function<void(const QVector<QByteArray> &rows)> closed_;
    QVector<QByteArray> rows_;
    int used_ = kDataHeader;
};

class Db {
public:
    // Pages are read from the file as they are asked for; pages changed or
    // made here are held; pages written straight to the new file (a table's
    // data pages, as they fill) are neither. A long table is never held.
    void load(const QString &path)
    {
        source_ = std::make_unique<QFile>(path);
        QFile &f = *source_;
        if (!f.exists())
            throw DbError(DbError::Kind::MissingTable, QStringLiteral("파일이 없습니다: %1").arg(plat::pathInMessage(path)));
        if (!f.open(QIODevice::ReadOnly))
            throw DbError(DbError::Kind::ReadOnly, QStringLiteral("파일을 열 수 없습니다: %1").arg(plat::pathInMessage(path)));
        if (f.size() > kMaxPages * kPage)
            refuse(QStringLiteral("파일이 너무 큼"));
        const QByteArray first = f.read(kPage);
        if (f.size() < 4 * kPage || first.mid(4, 15) != QByteArray("Standard Jet DB"))
            damaged(QStringLiteral("Access 파일이 아님"));
        if (quint8(first[0]) != 0 || u32(first, 0x14) != 1)
            refuse(QStringLiteral("Jet 4 형식이 아님"));
        if (f.size() % kPage != 0)
            damaged(QStringLiteral("파일 크기"));
        QByteArray head = first.left(0x98);
        rc4(head, 0x18, 128);
        if (u32(head, 0x3E) != 0)
            refuse(QStringLiteral("암호화된 파일"));
        count_ = int(f.size() / kPage);
    }
    // A new file of `pages` empty pages.
    void create(int pages)
    {
        for (int n = 0; n < pages; ++n)
            held_.insert(n, QByteArray(kPage, 0));
        count_ = pages;
    }

    // Opens the new file that replaces path when whole (save): pages
    // written apart go to it at once.
    void begin(const QString &path)
    {
        out_ = std::make_unique<ReplaceFile>(path);
        if (!out_->open(QIODevice::WriteOnly))
            cannotSave();
    }
    // Writes every page not written apart and puts the new file in place.
    void save(const QString &path)
    {
        if (!out_)
            begin(path);
        for (int n = 0; n < count_; ++n) {
            if (n < int(apart_.size()) && apart_[size_t(n)])
                continue;
            const auto held = held_.constFind(n);
            put(n, held != held_.cend() ? *held : sourcePage(n));
        }
        if (!out_->commit())
            cannotSave();
        out_.reset();
    }
    // Page n written to the new file now and no longer held.
    void writeApart(int n, const QByteArray &p)
    {
        Q_ASSERT(out_ && p.size() == kPage);
        put(n, p);
        held_.remove(n);
        if (size_t(n) >= apart_.size())
            apart_.resize(size_t(n) + 1, false);
        apart_[size_t(n)] = true;
    }
    bool writingApart() const { return bool(out_); }

    int pageCount() const { return count_; }
    // Page n as held, else as the file holds it (a page written apart reads
    // as it was before).
    QByteArray page(int n) const
    {
        if (n <= 0 || n >= pageCount())
            damaged(QStringLiteral("%1쪽").arg(n));
        const auto held = held_.constFind(n);
        return held != held_.cend() ? *held : sourcePage(n);
    }
    void setPage(int n, const QByteArray &p)
    {
        Q_ASSERT(p.size() == kPage && n >= 0 && n < count_);
        held_.insert(n, p);
    }
    int allocPage()
    {
        if (pageCount() >= kMaxPages)
            refuse(QStringLiteral("파일이 너무 큼"));
        held_.insert(count_, QByteArray(kPage, 0));
        return count_++;
    }

    // The bytes of row `row` of a data page: [start, end) within the page.
    static std::pair<int, int> rowSpan(const QByteArray &p, int row)
    {
        const int n = u16(p, 12);
        if (row < 0 || row >= n || kDataHeader + 2 * n > kPage)
            damaged(QStringLiteral("행 번호"));
        const int start = u16(p, kDataHeader + 2 * row) & 0x1FFF;
        const int end = row == 0 ? kPage : (u16(p, kDataHeader + 2 * (row - 1)) & 0x1FFF);
        if (start < kDataHeader + 2 * n || start > end || end > kPage)
            damaged(QStringLiteral("행 위치"));
        return {start, end};
    }

    QByteArray mapRow(const MapRef &m) const
    {
        const QByteArray p = page(m.page);
        if (quint8(p[0]) != 0x01)
            damaged(QStringLiteral("사용 지도"));
        const auto [s, e] = rowSpan(p, m.row);
        return p.mid(s, e - s);
    }

    // The pages a map lists. With pastEnd, pages past the end of the file
    // are left out: mdbtools reads the pages a table's map lists in order and
    // stops at the first it cannot read, which comes after all it reads (map
    // pages ascend), so the rows are the ones it reads, and the map is
    // written anew without them.
    QVector<int> readMap(const MapRef &m, bool pastEnd = false) const
    {
        const QByteArray r = mapRow(m);
        QVector<int> out;
        if (r.isEmpty())
            damaged(QStringLiteral("사용 지도"));
        if (quint8(r[0]) == 0) {
            if (r.size() < 5)
                damaged(QStringLiteral("사용 지도"));
            const quint32 start = u32(r, 1);
            for (int i = 0; i < (r.size() - 5) * 8; ++i)
                if (quint8(r[5 + i / 8]) & (1 << (i % 8)))
                    out.append(int(start + quint32(i)));
        } else if (quint8(r[0]) == 1) {
            for (int k = 0; 1 + 4 * k + 4 <= r.size(); ++k) {
                const quint32 mp = u32(r, 1 + 4 * k);
                if (!mp)
                    continue;
                const QByteArray bits = page(int(std::min<quint32>(mp, 0x7FFFFFFF)));
                if (quint8(bits[0]) != 0x05)
                    damaged(QStringLiteral("사용 지도 쪽"));
                for (int i = 0; i < kMapPageBits; ++i)
                    if (quint8(bits[4 + i / 8]) & (1 << (i % 8)))
                        out.append(k * kMapPageBits + i);
            }
        } else {
            refuse(QStringLiteral("모르는 사용 지도"));
        }
        if (pastEnd)
            out.erase(std::remove_if(out.begin(), out.end(), [this](int pg) { return pg >= pageCount(); }), out.end());
        for (int pg : out)
            if (pg <= 0 || pg >= pageCount())
                damaged(QStringLiteral("사용 지도의 쪽 번호"));
        return out;
    }

    // Rewrites a map row in place, at its own length, to list `pages`.
    void writeMap(const MapRef &m, QVector<int> pages)
    {
        std::sort(pages.begin(), pages.end());
        pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
        QByteArray p = page(m.page);
        const auto [s, e] = rowSpan(p, m.row);
        const int len = e - s;
        QByteArray r = p.mid(s, len);
        if (len < 5)
            refuse(QStringLiteral("사용 지도"));
        const bool wasIndirect = quint8(r[0]) == 1;
        const int first = pages.isEmpty() ? 0 : pages.first();
        if (!wasIndirect && (pages.isEmpty() || pages.last() - first < (len - 5) * 8)) {
            r.fill(0);
            put32(r, 1, quint32(pages.isEmpty() ? u32(p.mid(s, len), 1) : quint32(first)));
            for (int pg : pages)
                r[5 + (pg - first) / 8] = char(quint8(r[5 + (pg - first) / 8]) | (1 << ((pg - first) % 8)));
        } else {
            const int slotCount = (len - 1) / 4;
            QVector<quint32> old(slotCount, 0);
            if (wasIndirect)
                for (int k = 0; k < slotCount; ++k)
                    old[k] = u32(r, 1 + 4 * k);
            QVector<QByteArray> bitPages(slotCount);
            for (int pg : pages) {
                const int k = pg / kMapPageBits;
                if (k >= slotCount)
                    refuse(QStringLiteral("파일이 너무 큼"));
                if (bitPages[k].isEmpty()) {
                    bitPages[k] = QByteArray(kPage, 0);
                    bitPages[k][0] = char(0x05);
                    bitPages[k][1] = char(0x01);
                }
                const int i = pg % kMapPageBits;
                bitPages[k][4 + i / 8] = char(quint8(bitPages[k][4 + i / 8]) | (1 << (i % 8)));
            }
            r.fill(0);
            r[0] = 1;
            for (int k = 0; k < slotCount; ++k) {
                quint32 mp = old[k];
                if (mp >= quint32(pageCount()))
                    damaged(QStringLiteral("사용 지도 쪽"));
                if (bitPages[k].isEmpty()) {
                    if (mp) { // kept, emptied
                        QByteArray empty(kPage, 0);
                        empty[0] = char(0x05);
                        empty[1] = char(0x01);
                        setPage(int(mp), empty);
                    }
                } else {
                    if (!mp)
                        mp = quint32(allocPage());
                    setPage(int(mp), bitPages[k]);
                }
                put32(r, 1 + 4 * k, mp);
            }
            p = page(m.page); // allocation may have moved the bytes
        }
        p.replace(s, len, r);
        setPage(m.page, p);
    }

    static QByteArray dataPage(int tablePage, const QVector<QByteArray> &rows)
    {
        QByteArray p(kPage, 0);
        p[0] = 0x01;
        p[1] = 0x01;
        put32(p, 4, quint32(tablePage));
        put16(p, 12, quint32(rows.size()));
        int pos = kPage;
        for (int i = 0; i < rows.size(); ++i) {
            pos -= int(rows[i].size());
            std::memcpy(p.data() + pos, rows[i].constData(), rows[i].size());
            put16(p, kDataHeader + 2 * i, quint32(pos));
        }
        put16(p, 2, quint32(pos - kDataHeader - 2 * rows.size()));
        return p;
    }

    // ---- long values

    static bool isLongValuePage(const QByteArray &p) { return quint8(p[0]) == 0x01 && p.mid(4, 4) == QByteArray("LVAL"); }

    enum class PageKind : quint8 { Unknown, Data, LongValue };
    void noteKind(int n, PageKind k) const
    {
        if (size_t(n) >= kinds_.size())
            kinds_.resize(size_t(n) + 1, PageKind::Unknown);
        kinds_[size_t(n)] = k;
    }
    // Whether a page a table's map lists holds long values (then it is no
    // data page to write rows over).
    bool holdsLongValues(int n) const
    {
        if (size_t(n) < kinds_.size() && kinds_[size_t(n)] != PageKind::Unknown)
            return kinds_[size_t(n)] == PageKind::LongValue;
        const bool lv = isLongValuePage(page(n));
        noteKind(n, lv ? PageKind::LongValue : PageKind::Data);
        return lv;
    }

    // The stored bytes of a memo field's value, wherever they are kept.
    QByteArray longValue(const QByteArray &field) const
    {
        if (field.size() < kMemoHead)
            damaged(QStringLiteral("메모 값"));
        const quint32 head = u32(field, 0);
        const qint64 length = head & 0x3FFFFFFF;
        if (head & kMemoInline)
            return field.mid(kMemoHead);
        auto rowAt = [&](quint32 place) {
            const QByteArray p = page(int(place >> 8));
            if (!isLongValuePage(p))
                damaged(QStringLiteral("긴 값 쪽 %1").arg(place >> 8));
            const auto [s, e] = rowSpan(p, int(place & 0xFF));
            return p.mid(s, e - s);
        };
        if (head & kMemoOnePage) {
            const QByteArray r = rowAt(u32(field, 4));
            if (r.size() < length)
                damaged(QStringLiteral("긴 값의 길이"));
            return r.left(length);
        }
        if (head & 0xFF000000u)
            refuse(QStringLiteral("모르는 긴 값"));
        if (length > qint64(pageCount()) * kPage)
            damaged(QStringLiteral("긴 값의 길이"));
        // A chain: each row the next one's place, then a piece.
        QByteArray out;
        out.reserve(qsizetype(std::min<qint64>(length, 1 << 24)));
        for (quint32 place = u32(field, 4); place;) {
            const QByteArray r = rowAt(place);
            if (r.size() <= 4 || out.size() + r.size() - 4 > length)
                damaged(QStringLiteral("긴 값의 길이"));
            out.append(r.constData() + 4, r.size() - 4);
            place = u32(r, 0);
        }
        if (out.size() != length)
            damaged(QStringLiteral("긴 값의 길이"));
        return out;
    }
    QVariant value(const Col &c, const Cell &cell) const
    {
        if (cell.opaque && c.type == TMemo && !cell.null)
            return decodeText(longValue(cell.raw));
        return cellValue(c, cell);
    }

    // Memo texts written to long-value pages as rows come: each column fills
    // a page of its own with texts of up to a row, handed to store when full
    // (or at close); a longer text is a chain of rows of a page each. close()
    // then lists the new pages in the column's map, when the table has one.
    class LongValues {
    public:
        LongValues(Db &db, const Table &t, std::function<void(int, const QByteArray &)> store)
            : db_(db), t_(t), store_(std::move(store)), open_(t.cols.size())
        {
        }
        // The memo field for the stored text of column col.
        QByteArray place(int col, const QByteArray &text)
        {
            const quint32 length = quint32(text.size());
            if (text.size() <= kMaxLongValueRow)
                return le32(length | kMemoOnePage) + le32(addRow(col, text)) + le32(0);
            constexpr int piece = kMaxLongValueRow - 4;
            const qsizetype pieces = (text.size() + piece - 1) / piece;
            // The last piece shares the open page; the others fill one each.
            quint32 next = addRow(col, le32(0) + text.mid((pieces - 1) * piece));
            for (qsizetype k = pieces - 2; k >= 0; --k) {
                const int number = db_.allocPage();
                QByteArray p = emptyPage();
                putRow(p, le32(next) + text.mid(k * piece, piece));
                store_(number, p);
                made_[col].append(number);
                next = quint32(number) << 8;
            }
            return le32(length) + le32(next) + le32(0);
        }
        void close()
        {
            for (int col = 0; col < open_.size(); ++col)
                flush(col);
            if (made_.isEmpty())
                return;
            // The maps listed after the column names: number, owned map, free map.
            if (t_.namesEnd <= 0)
                return;
            const QByteArray def = db_.page(t_.page);
            for (int pos = t_.namesEnd; pos + 2 <= kPage;) {
                const int num = u16(def, pos);
                if (num == 0xFFFF || pos + 10 > kPage)
                    break;
                const quint32 owned = u32(def, pos + 2);
                pos += 10;
                for (int col = 0; col < t_.cols.size(); ++col)
                    if (t_.cols[col].num == num && made_.contains(col)) {
                        const MapRef m{int(owned >> 8), int(owned & 0xFF)};
                        db_.writeMap(m, db_.readMap(m) + made_.value(col));
                    }
            }
        }

    private:
        struct Open {
            int number = -1;
            QByteArray page;
        };
        static QByteArray emptyPage()
        {
            QByteArray p(kPage, 0);
            p[0] = 0x01;
            p[1] = 0x01;
            p.replace(4, 4, "LVAL");
            put16(p, 2, kPage - kDataHeader);
            return p;
        }
        // Whether a row of n bytes fits page p.
        static bool fits(const QByteArray &p, qsizetype n) { return u16(p, 12) < kMaxRowsPerPage && n + 2 <= u16(p, 2); }
        // Puts a row on page p; returns its number.
        static int putRow(QByteArray &p, const QByteArray &row)
        {
            const int rows = u16(p, 12);
            const int end = rows == 0 ? kPage : (u16(p, kDataHeader + 2 * (rows - 1)) & 0x1FFF);
            const int at = end - int(row.size());
            std::memcpy(p.data() + at, row.constData(), size_t(row.size()));
            put16(p, kDataHeader + 2 * rows, quint32(at));
            put16(p, 12, quint32(rows + 1));
            put16(p, 2, quint32(at - kDataHeader - 2 * (rows + 1)));
            return rows;
        }
        quint32 addRow(int col, const QByteArray &row)
        {
            Open &o = open_[col];
            if (o.number >= 0 && !fits(o.page, row.size()))
                flush(col);
            if (o.number < 0) {
                o.number = db_.allocPage();
                o.page = emptyPage();
                made_[col].append(o.number);
            }
            return (quint32(o.number) << 8) | quint32(putRow(o.page, row));
        }
        void flush(int col)
        {
            Open &o = open_[col];
            if (o.number >= 0)
                store_(o.number, o.page);
            o = Open();
        }

        Db &db_;
        const Table &t_;
        std::function<void(int, const QByteArray &)> store_;
        QVector<Open> open_;
        QMap<int, QVector<int>> made_; // column -> its new pages
    };

    // A row's bytes with its memo texts placed: those waiting go to
    // long-value pages, and while the row is longer than a page holds, its
    // longest memo kept in the row goes there too.
    static QByteArray encodeRow(const Table &t, RawRow &row, LongValues &longValues)
    {
        for (int i = 0; i < row.size(); ++i)
            if (row[i].pendingLong) {
                row[i].raw = longValues.place(i, row[i].raw);
                row[i].pendingLong = false;
                row[i].opaque = true;
            }
        QByteArray b = encodeRow(t, row);
        while (b.size() + 2 > kPage - kDataHeader) {
            int longest = -1;
            for (int i = 0; i < row.size(); ++i)
                if (t.cols[i].type == TMemo && !row[i].null && !row[i].opaque && row[i].raw.size() > kMemoHead
                    && (longest < 0 || row[i].raw.size() > row[longest].raw.size()))
                    longest = i;
            if (longest < 0)
                break; // refused by the packer
            row[longest].raw = longValues.place(longest, row[longest].raw.mid(kMemoHead));
            row[longest].opaque = true;
            b = encodeRow(t, row);
        }
        return b;
    }

    // ---- table definitions

    // The table's definition and data pages; its rows too when withRows.
    Table readTable(int tdefPage, const QString &name, bool withRows = true) const
    {
        const QByteArray p = page(tdefPage);
        if (quint8(p[0]) != 0x02)
            damaged(QStringLiteral("'%1' 테이블 정의").arg(name));
        Table t;
        t.name = name;
        t.page = tdefPage;
        if (u32(p, 4) != 0)
            refuse(QStringLiteral("'%1' 테이블 정의가 여러 쪽임").arg(name));
        t.system = quint8(p[40]) == 0x53;
        const int maxCols = u16(p, 41);
        t.varCols = u16(p, 43);
        const int ncols = u16(p, 45);
        if (u32(p, 47) != 0 || u32(p, 51) != 0)
            refuse(QStringLiteral("'%1' 테이블에 색인이 있음").arg(name));
        if (maxCols != ncols)
            refuse(QStringLiteral("'%1' 테이블에 지운 필드가 있음").arg(name));
        const quint32 um = u32(p, 55), fm = u32(p, 59);
        t.owned = {int(um >> 8), int(um & 0xFF)};
        t.free = {int(fm >> 8), int(fm & 0xFF)};
        int pos = 63;
        QSet<int> nums, vars;
        for (int i = 0; i < ncols; ++i, pos += 25) {
            Col c;
            c.type = u8(p, pos);
            c.num = u16(p, pos + 5);
            c.varIndex = u16(p, pos + 7);
            c.flags = u8(p, pos + 15);
            c.compressed = u8(p, pos + 16) & 0x01;
            c.fixedOffset = u16(p, pos + 21);
            c.size = u16(p, pos + 23);
            c.entry = p.mid(pos, 25);
            if (c.fixed()) {
                const int fs = fixedSizeOf(c.type);
                if (fs < 0 || (c.type != TBool && c.size != fs))
                    refuse(QStringLiteral("'%1' 테이블의 필드 종류").arg(name));
                c.size = fs;
                t.fixedSize = std::max(t.fixedSize, c.fixedOffset + c.size);
            } else {
                if (c.type != TText && c.type != TMemo && c.type != TBinary && c.type != TOle)
                    refuse(QStringLiteral("'%1' 테이블의 필드 종류").arg(name));
                if (vars.contains(c.varIndex) || c.varIndex >= t.varCols)
                    damaged(QStringLiteral("'%1' 테이블 정의").arg(name));
                vars.insert(c.varIndex);
            }
            if (nums.contains(c.num) || c.num >= ncols)
                refuse(QStringLiteral("'%1' 테이블의 필드 번호").arg(name));
            nums.insert(c.num);
            t.cols.append(c);
        }
        if (vars.size() != t.varCols)
            damaged(QStringLiteral("'%1' 테이블 정의").arg(name));
        for (Col &c : t.cols) {
            const int n = u16(p, pos);
            if (n % 2 || pos + 2 + n > kPage)
                damaged(QStringLiteral("'%1' 테이블의 필드 이름").arg(name));
            c.name = decodeText(p.mid(pos + 2, n));
            pos += 2 + n;
        }
        t.namesEnd = pos;
        std::sort(t.cols.begin(), t.cols.end(), [](const Col &a, const Col &b) { return a.num < b.num; });
        t.dataPages = readMap(t.owned, true);
        readMap(t.free, true);
        if (withRows) {
            Rows rows(*this, t);
            for (RawRow r; rows.next(r);)
                t.rows.append(r);
        }
        return t;
    }

    // The rows of a table in reading order, read a data page at a time.
    class Rows {
    public:
        Rows(const Db &db, const Table &t) : db_(db), t_(t) {}
        // The next row; false after the last.
        bool next(RawRow &out)
        {
            for (;;) {
                while (row_ < rowCount_) {
                    const int r = row_++;
                    const quint16 ptr = u16(page_, kDataHeader + 2 * r);
                    if (ptr & 0x4000)
                        refuse(QStringLiteral("'%1' 테이블에 넘친 행이 있음").arg(t_.name));
                    if (ptr & 0x8000)
                        continue; // deleted
                    const auto [s, e] = rowSpan(page_, r);
                    out = decodeRow(t_, page_, s, e);
                    return true;
                }
                if (next_ >= t_.dataPages.size())
                    return false;
                const int pg = t_.dataPages[next_++];
                page_ = db_.page(pg);
                if (isLongValuePage(page_)) { // listed by the table's map too
                    db_.noteKind(pg, PageKind::LongValue);
                    rowCount_ = row_ = 0;
                    continue;
                }
                if (quint8(page_[0]) != 0x01 || u32(page_, 4) != quint32(t_.page))
                    refuse(QStringLiteral("'%1' 테이블의 쪽 %2").arg(t_.name).arg(pg));
                db_.noteKind(pg, PageKind::Data);
                rowCount_ = u16(page_, 12);
                row_ = 0;
            }
        }

    private:
        const Db &db_;
        const Table &t_;
        qsizetype next_ = 0;
        QByteArray page_;
        int rowCount_ = 0, row_ = 0;
    };

    static RawRow decodeRow(const Table &t, const QByteArray &p, int start, int end)
    {
        const int len = end - start;
        if (len < 3)
            damaged(QStringLiteral("행"));
        const int rowCols = u16(p, start);
        const int mask = (rowCols + 7) / 8;
        if (2 + mask > len)
            damaged(QStringLiteral("행"));
        const int maskAt = end - mask;
        int rowVar = 0;
        QVector<int> offs;
        if (t.varCols > 0) {
            if (2 + mask + 4 > len)
                damaged(QStringLiteral("행"));
            rowVar = u16(p, maskAt - 2);
            if (rowVar > rowCols || 2 + mask + 2 + 2 * (rowVar + 1) > len)
                damaged(QStringLiteral("행"));
            for (int i = 0; i <= rowVar; ++i)
                offs.append(u16(p, maskAt - 4 - 2 * i));
        }
        const int rowFixed = rowCols - rowVar;
        RawRow row(t.cols.size());
        int fixedFound = 0;
        for (int i = 0; i < t.cols.size(); ++i) {
            const Col &c = t.cols[i];
            Cell &cell = row[i];
            const bool present = c.num < rowCols && (quint8(p[maskAt + c.num / 8]) & (1 << (c.num % 8)));
            if (c.type == TBool) {
                cell.null = !present;
                if (c.fixed())
                    ++fixedFound;
                continue;
            }
            int s = 0, e = 0;
            if (c.fixed()) {
                if (fixedFound++ >= rowFixed)
                    continue;
                s = 2 + c.fixedOffset;
                e = s + c.size;
            } else {
                if (c.varIndex >= rowVar)
                    continue;
                s = offs[c.varIndex];
                e = offs[c.varIndex + 1];
            }
            if (s > e || e > len)
                damaged(QStringLiteral("행의 값 위치"));
            if (!present)
                continue;
            cell.null = false;
            cell.raw = p.mid(start + s, e - s);
            if (c.type == TMemo || c.type == TOle) {
                if (cell.raw.size() < 12)
                    damaged(QStringLiteral("메모 값"));
                const quint32 head = u32(cell.raw, 0);
                if (!(head & 0x80000000u) || c.type == TOle)
                    cell.opaque = true;
            } else if (c.type == TBinary) {
                cell.opaque = true;
            }
        }
        return row;
    }

    static QByteArray encodeRow(const Table &t, const RawRow &row)
    {
        // Fixed values, variable ones, their offsets from the last back to
        // the first and their count, the null mask: sized first, written once.
        const int n = int(t.cols.size());
        const int maskBytes = (n + 7) / 8;
        QVarLengthArray<int, 64> byVar(t.varCols, -1);
        qsizetype size = 2 + t.fixedSize + maskBytes + (t.varCols > 0 ? 2 * (t.varCols + 1) + 2 : 0);
        for (int i = 0; i < n; ++i) {
            const Col &c = t.cols[i];
            if (c.type != TBool && !c.fixed()) {
                byVar[c.varIndex] = i;
                if (!row[i].null)
                    size += row[i].raw.size();
            }
        }
        QByteArray b(size, '\0');
        char *data = b.data();
        put16(b, 0, quint32(n));
        char *mask = data + size - maskBytes;
        for (int i = 0; i < n; ++i) {
            const Col &c = t.cols[i];
            const Cell &cell = row[i];
            if (!cell.null)
                mask[c.num / 8] = char(quint8(mask[c.num / 8]) | (1 << (c.num % 8)));
            if (c.type != TBool && c.fixed() && !cell.null)
                std::memcpy(data + 2 + c.fixedOffset, cell.raw.constData(), size_t(std::min<qsizetype>(c.size, cell.raw.size())));
        }
        if (t.varCols > 0) {
            qsizetype at = 2 + t.fixedSize;
            // The offsets end just before the mask: count, then offsets of
            // the values from the first (nearest the count) on.
            qsizetype table = size - maskBytes - 2;
            put16(b, table, quint32(t.varCols));
            for (int v = 0; v < t.varCols; ++v) {
                table -= 2;
                put16(b, table, quint32(at));
                const int i = byVar[v];
                if (i >= 0 && !row[i].null) {
                    std::memcpy(data + at, row[i].raw.constData(), size_t(row[i].raw.size()));
                    at += row[i].raw.size();
                }
            }
            put16(b, table - 2, quint32(at)); // end of the data
        }
        return b;
    }

    // Packs the rows into the table's pages (its own first, new ones after),
    // then rewrites its maps and row count.
    void storeRows(Table &t)
    {
        qsizetype i = 0;
        storeRows(t, [&](RawRow &r) {
            if (i >= t.rows.size())
                return false;
            r = t.rows[i++];
            return true;
        });
    }
    // The same with the rows next gives in turn (false after the last): with
    // a new file begun, each data page goes to it as it fills.
    void storeRows(Table &t, const std::function<bool(RawRow &)> &next)
    {
        QVector<int> numbers = t.dataPages;
        std::sort(numbers.begin(), numbers.end());
        // used: data pages written; kept: long-value pages the table's map
        // lists, which stay listed and untouched.
        QVector<int> used, roomy, kept;
        qsizetype taken = 0;
        auto reuse = [&]() {
            while (taken < numbers.size()) {
                const int n = numbers[taken++];
                if (!holdsLongValues(n))
                    return n;
                kept.append(n);
            }
            return -1;
        };
        auto store = [&](int number, const QByteArray &img) {
            if (writingApart())
                writeApart(number, img);
            else if (number >= pageCount() || page(number) != img)
                setPage(number, img);
        };
        auto closePage = [&](const QVector<QByteArray> &rows) {
            int number = reuse();
            if (number < 0)
                number = allocPage();
            const QByteArray img = dataPage(t.page, rows);
            store(number, img);
            used.append(number);
            if (hasRoom(img))
                roomy.append(number);
        };
        RowPacker packer{t, closePage};
        LongValues longValues(*this, t, store);
        qint64 count = 0;
        for (RawRow r; next(r); ++count)
            packer.add(encodeRow(t, r, longValues));
        packer.close();
        if (used.isEmpty())
            closePage({}); // a table without rows keeps one empty page
        // Pages left without rows leave the table: readers walking its map
        // take row 0 of every page they reach. They become blank pages.
        for (int n; (n = reuse()) >= 0;)
            store(n, QByteArray(kPage, 0));
        t.dataPages = used;
        setDataPages(t, used + kept, roomy, count);
        longValues.close();
    }

    // Whether a data page is listed in its table's map of pages with room.
    static bool hasRoom(const QByteArray &dataPage) { return u16(dataPage, 2) >= 64; }

    // Points the table's maps at its data pages and those of them with room,
    // and sets its row count.
    void setDataPages(const Table &t, const QVector<int> &pages, const QVector<int> &roomy, qint64 rowCount)
    {
        writeMap(t.owned, pages);
        writeMap(t.free, roomy);
        QByteArray def = page(t.page);
        put32(def, 16, quint32(rowCount));
        setPage(t.page, def);
    }

    // ---- catalogue

    Table catalog() const { return readTable(kCatalogPage, QStringLiteral("MSysObjects")); }

    static int colIndex(const Table &t, const char *name)
    {
        for (int i = 0; i < t.cols.size(); ++i)
            if (t.cols[i].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return i;
        damaged(QStringLiteral("목록의 %1 필드").arg(QLatin1String(name)));
    }

    struct Entry {
        QString name;
        int page;
        bool system;
    };
    static QVector<Entry> tables(const Table &cat)
    {
        const int id = colIndex(cat, "Id"), nm = colIndex(cat, "Name"), ty = colIndex(cat, "Type"), fl = colIndex(cat, "Flags");
        QVector<Entry> out;
        for (const RawRow &r : cat.rows) {
            if ((cellValue(cat.cols[ty], r[ty]).toInt() & 0x7F) != 1)
                continue;
            const quint32 flags = quint32(cellValue(cat.cols[fl], r[fl]).toInt());
            out.append({cellValue(cat.cols[nm], r[nm]).toString(), int(quint32(cellValue(cat.cols[id], r[id]).toInt()) & 0xFFFFFF),
                        (flags & kSystemFlags) != 0});
        }
        return out;
    }

    Table userTable(const QString &name, bool withRows = true) const
    {
        Table cat = catalog();
        for (const Entry &e : tables(cat))
            if (!e.system && e.name.compare(name, Qt::CaseInsensitive) == 0) {
                Table t = readTable(e.page, e.name, withRows);
                for (const Col &c : t.cols)
                    if (!editableType(c.type))
                        refuse(QStringLiteral("'%1' 필드의 종류").arg(c.name));
                return t;
            }
        throw DbError(DbError::Kind::MissingTable, QStringLiteral("'%1' 테이블이 없습니다.").arg(name));
    }

private:
    QByteArray sourcePage(int n) const
    {
        QByteArray p(kPage, Qt::Uninitialized);
        if (!source_ || !source_->seek(qint64(n) * kPage) || source_->read(p.data(), kPage) != kPage)
            damaged(QStringLiteral("%1쪽을 읽을 수 없음").arg(n));
        return p;
    }
    void put(int n, const QByteArray &p)
    {
        if (!out_->seek(qint64(n) * kPage) || out_->write(p) != p.size())
            cannotSave();
    }
    // Only after begin(), which makes out_.
    [[noreturn]] void cannotSave() const { out_->fail(out_->fileName()); }

    std::unique_ptr<QFile> source_;
    mutable std::vector<PageKind> kinds_;
    int count_ = 0;
    QHash<int, QByteArray> held_;
    std::vector<bool> apart_;
    std::unique_ptr<ReplaceFile> out_;
};

// ---- building new tables

struct NewColumn {
    QString name;
    quint8 type;
    int size; // bytes of a Text column
};

NewColumn newColumnOf(const Column &c)
{
    switch (c.type) {
    case ColumnType::Text:
        if (c.size < 1 || c.size > 255)
            throw DbError(DbError::Kind::BadFormat, QStringLiteral("'%1' 필드의 크기는 1에서 255자까지입니다.").arg(c.name));
        return {c.name, TText, c.size * 2};
    case ColumnType::Memo: return {c.name, TMemo, 0};
    case ColumnType::Long: return {c.name, TLong, 4};
    case ColumnType::Double: return {c.name, TDouble, 8};
    case ColumnType::DateTime: return {c.name, TDate, 8};
    case ColumnType::YesNo: return {c.name, TBool, 0};
    case ColumnType::Currency: return {c.name, TMoney, 8};
    case ColumnType::Short: return {c.name, TInt, 2};
    case ColumnType::Byte: return {c.name, TByte, 1};
    case ColumnType::Single: return {c.name, TFloat, 4};
    }
    return {c.name, TText, 100};
}

ColumnType publicType(const Col &c)
{
    switch (c.type) {
    case TMemo: return ColumnType::Memo;
    case TLong: return ColumnType::Long;
    case TDouble: return ColumnType::Double;
    case TDate: return ColumnType::DateTime;
    case TBool: return ColumnType::YesNo;
    case TMoney: return ColumnType::Currency;
    case TInt: return ColumnType::Short;
    case TByte: return ColumnType::Byte;
    case TFloat: return ColumnType::Single;
    default: return ColumnType::Text;
    }
}

// Object names: 1 to 64 characters, none of . ! ` [ ] nor control
// characters, not starting with a blank.
void checkName(const QString &name, const QString &what)
{
    bool ok = !name.isEmpty() && name.size() <= 64 && !name.startsWith(QLatin1Char(' '));
    for (QChar c : name)
        if (c.unicode() < 0x20 || QStringLiteral(".!`[]").contains(c))
            ok = false;
    if (!ok)
        throw DbError(DbError::Kind::BadFormat,
                      QStringLiteral("%1 이름으로 쓸 수 없습니다: '%2' (1~64자, . ! ` [ ] 없이)").arg(what, name));
}

// The place of a column in its definition entry: number, variable index,
// fixed offset and length.
void placeEntry(QByteArray &e, const Col &c)
{
    put16(e, 5, quint32(c.num));
    put16(e, 7, quint32(c.varIndex));
    put16(e, 9, quint32(c.num));
    put16(e, 21, quint32(c.fixedOffset));
    put16(e, 23, quint32(c.type == TBool ? 0 : c.size));
}

// The 25 bytes that define a new column.
QByteArray columnEntry(const Col &c)
{
    QByteArray e(25, 0);
    e[0] = char(c.type);
    put32(e, 1, kTableMagic);
    if (c.type == TText || c.type == TMemo)
        put16(e, 11, 0x0409); // general sort order
    e[15] = char(c.flags);
    e[16] = char(c.compressed ? 0x01 : 0x00);
    placeEntry(e, c);
    return e;
}

// The columns of a table: 1 to 255, named as checkName wants, no name twice.
void checkColumns(const QString &table, const QVector<Column> &columns)
{
    if (columns.isEmpty())
        throw DbError(DbError::Kind::BadFormat, QStringLiteral("'%1' 테이블에 필드가 없습니다.").arg(table));
    if (columns.size() > 255)
        throw DbError(DbError::Kind::BadFormat, QStringLiteral("필드는 255개까지입니다."));
    QSet<QString> seen;
    for (const Column &c : columns) {
        checkName(c.name, QStringLiteral("필드"));
        if (seen.contains(c.name.toUpper()))
            throw DbError(DbError::Kind::BadFormat, QStringLiteral("'%1' 필드가 두 번 있습니다.").arg(c.name));
        seen.insert(c.name.toUpper());
    }
}

// A definition page; its maps live on mapPage (rows 0 and 1, then two a
// memo column).
QByteArray tableDef(const QVector<NewColumn> &defs, int mapPage, int firstMapRow, bool system, bool longMaps, Table *layout)
{
    QByteArray p(kPage, 0);
    p[0] = 0x02;
    p[1] = 0x01;
    put32(p, 12, kTableMagic);
    p[24] = 0x01;
    p[40] = char(system ? 0x53 : 0x4E);
    int fixedAt = 0, varAt = 0;
    QVector<Col> cols;
    for (int i = 0; i < defs.size(); ++i) {
        Col c;
        c.name = defs[i].name;
        c.type = defs[i].type;
        c.num = i;
        const int fs = fixedSizeOf(c.type);
        if (fs >= 0) {
            c.flags = 0x03;
            c.fixedOffset = fixedAt;
            c.size = fs;
            fixedAt += fs;
        } else {
            c.flags = 0x02;
            c.varIndex = varAt++;
            c.size = defs[i].size;
        }
        c.compressed = c.type == TText || c.type == TMemo;
        cols.append(c);
    }
    put16(p, 41, quint32(cols.size()));
    put16(p, 43, quint32(varAt));
    put16(p, 45, quint32(cols.size()));
    put32(p, 55, (quint32(mapPage) << 8) | quint32(firstMapRow));
    put32(p, 59, (quint32(mapPage) << 8) | quint32(firstMapRow + 1));
    QByteArray body;
    for (const Col &c : cols)
        body.append(columnEntry(c));
    for (const Col &c : cols) {
        const QByteArray n = ucs2(c.name);
        body.append(le16(quint32(n.size())) + n);
    }
    int mapRow = firstMapRow + 2;
    for (const Col &c : cols)
        if (longMaps && (c.type == TMemo || c.type == TOle)) {
            body.append(le16(quint32(c.num)));
            body.append(le32((quint32(mapPage) << 8) | quint32(mapRow)));
            body.append(le32((quint32(mapPage) << 8) | quint32(mapRow + 1)));
            mapRow += 2;
        }
    body.append(le16(0xFFFF));
    const int total = 63 + int(body.size());
    if (total > kPage || mapRow > kMaxRowsPerPage)
        throw DbError(DbError::Kind::BadFormat, QStringLiteral("필드가 너무 많거나 이름이 너무 깁니다 (테이블 정의가 4096바이트를 넘음)."));
    p.replace(63, body.size(), body);
    put16(p, 2, quint32(kPage - total));
    put32(p, 8, quint32(total - 8));
    if (layout) {
        layout->cols = cols;
        layout->varCols = varAt;
        layout->fixedSize = fixedAt;
        layout->system = system;
        layout->owned = {mapPage, firstMapRow};
        layout->free = {mapPage, firstMapRow + 1};
    }
    return p;
}

QByteArray emptyMap(int start)
{
    QByteArray r(kMapRow, 0);
    put32(r, 1, quint32(start));
    return r;
}

// The page of a new table's usage maps: owned and free pages, and a pair for
// each long-value column.
QByteArray mapPage(int tablePage, int longColumns)
{
    QVector<QByteArray> rows;
    for (int i = 0; i < 2 + 2 * longColumns; ++i)
        rows.append(emptyMap(tablePage));
    QByteArray p = Db::dataPage(0, rows);
    return p;
}

QVector<NewColumn> catalogColumns()
{
    return {{QStringLiteral("Id"), TLong, 4},           {QStringLiteral("ParentId"), TLong, 4},
            {QStringLiteral("Name"), TText, 256},       {QStringLiteral("Type"), TInt, 2},
            {QStringLiteral("DateCreate"), TDate, 8},   {QStringLiteral("DateUpdate"), TDate, 8},
            {QStringLiteral("Owner"), TBinary, 255},    {QStringLiteral("Flags"), TLong, 4},
            {QStringLiteral("Database"), TMemo, 0},     {QStringLiteral("Connect"), TMemo, 0},
            {QStringLiteral("ForeignName"), TText, 256}, {QStringLiteral("RmtInfoShort"), TBinary, 255},
            {QStringLiteral("RmtInfoLong"), TOle, 0},   {QStringLiteral("Lv"), TOle, 0},
            {QStringLiteral("LvProp"), TOle, 0},        {QStringLiteral("LvModule"), TOle, 0},
            {QStringLiteral("LvExtra"), TOle, 0}};
}

RawRow catalogRow(const Table &cat, quint32 id, quint32 parent, const QString &name, int type, quint32 flags)
{
    const QDateTime now = QDateTime::currentDateTime();
    RawRow r(cat.cols.size());
    auto set = [&](const char *col, const QVariant &v) {
        const int i = Db::colIndex(cat, col);
        r[i] = encodeCell(cat.cols[i], v);
    };
    set("Id", int(id));
    set("ParentId", int(parent));
    set("Name", name);
    set("Type", type);
    set("DateCreate", now);
    set("DateUpdate", now);
    set("Flags", int(flags));
    return r;
}

// A stored row given new values in column order: a column not marked in
// changedFields, or whose value is given as the caller's reader showed it
// (shown, when given) or as the row holds it, keeps its bytes.
void updateRow(const Db &db, const Table &t, RawRow &row, const QVector<QVariant> &values, const QVector<QVariant> *shown,
               quint64 changedFields = ~quint64(0))
{
    if (values.size() > t.cols.size())
        throw DbError(DbError::Kind::BadFormat, QStringLiteral("'%1' 테이블의 필드 수보다 값이 많습니다.").arg(t.name));
    for (int i = 0; i < t.cols.size(); ++i) {
        if (!isMarked(changedFields, i))
            continue;
        const QVariant v = values.value(i);
        if (shown && i < shown->size() && shownAs(v, shown->at(i)))
            continue;
        if (row[i].opaque) {
            // A memo kept on long-value pages: compared by its text.
            if (t.cols[i].type != TMemo)
                throw DbError(DbError::Kind::NotSupported,
                              QStringLiteral("'%1' 필드의 긴 값이 다른 쪽에 있어 이 레코드는 고칠 수 없습니다. 파일은 바뀌지 않았습니다.").arg(t.cols[i].name));
            if (isNull(v) || v.toString() != db.value(t.cols[i], row[i]).toString())
                row[i] = encodeCell(t.cols[i], v);
            continue;
        }
        if (!sameValue(t.cols[i], row[i], v))
            row[i] = encodeCell(t.cols[i], v);
    }
}

// A new row of values in column order (invalid: null).
RawRow encodeValues(const Table &t, const QVector<QVariant> &v)
{
    if (v.size() > t.cols.size())
        throw DbError(DbError::Kind::BadFormat, QStringLiteral("'%1' 테이블의 필드 수보다 값이 많습니다.").arg(t.name));
    RawRow r(t.cols.size());
    for (int i = 0; i < t.cols.size(); ++i)
        r[i] = encodeCell(t.cols[i], v.value(i));
    return r;
}

} // namespace

namespace {

// An empty database held in db, none of it written.
void newDatabase(Db &db)
{
    db.create(5);
    // Header: signature, version 4, then the scrambled key area: no
    // encryption key, general sort order, and an empty password, which is
    // all zeros under the mask made from the creation date (left 0).
    QByteArray head(kPage, 0);
    head.replace(0, 20, QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20));
    put32(head, 0x14, 1);
    put16(head, 0x3C, 0x04E4);
    put16(head, 0x6E, 0x0409);
    rc4(head, 0x18, 128);
    db.setPage(0, head);
    // Page 1: the global map of free pages (none; it points at page 3) and
    // the maps of the catalogue.
    QByteArray global(kMapRow, 0);
    global[0] = 1;
    put32(global, 1, 3);
    db.setPage(1, Db::dataPage(0, {global, emptyMap(kCatalogPage), emptyMap(kCatalogPage)}));
    QByteArray bits(kPage, 0);
    bits[0] = char(0x05);
    bits[1] = char(0x01);
    db.setPage(3, bits);
    Table cat; // its long values stay in its rows: no maps of them
    db.setPage(kCatalogPage, tableDef(catalogColumns(), 1, 1, true, false, &cat));
    cat.name = QStringLiteral("MSysObjects");
    cat.page = kCatalogPage;
    cat.dataPages = {4};
    cat.rows = {catalogRow(cat, kTablesId, kDatabasesId, QStringLiteral("Tables"), 3, 0x80000000u),
                catalogRow(cat, kDatabasesId, kDatabasesId, QStringLiteral("Databases"), 3, 0),
                catalogRow(cat, kRelationshipsId, kDatabasesId, QStringLiteral("Relationships"), 3, 0),
                catalogRow(cat, kCatalogPage, kTablesId, QStringLiteral("MSysObjects"), 1, kSystemFlags)};
    db.setPage(4, Db::dataPage(kCatalogPage, {}));
    db.storeRows(cat);
}

// The database at path, or a new one held when there is no file there: it
// is written whole with what is added to it.
void loadOrNew(Db &db, const QString &path)
{
    if (QFileInfo::exists(path))
        db.load(path);
    else
        newDatabase(db);
}

} // namespace

void createDatabase(const QString &path)
{
    if (QFileInfo::exists(path))
        throw DbError(DbError::Kind::Io, QStringLiteral("같은 이름의 파일이 이미 있습니다: %1").arg(plat::pathInMessage(path)));
    Db db;
    newDatabase(db);
    db.save(path);
}

namespace {

// A new empty table in the database: its definition and maps and its row of
// the catalogue. Returns its definition page.
int addTable(Db &db, const QString &table, const QVector<Column> &columns)
{
    checkName(table, QStringLiteral("테이블"));
    checkColumns(table, columns);
    QVector<NewColumn> defs;
    for (const Column &c : columns)
        defs.append(newColumnOf(c));
    Table cat = db.catalog();
    for (const Db::Entry &e : Db::tables(cat))
        if (e.name.compare(table, Qt::CaseInsensitive) == 0)
            throw DbError(DbError::Kind::DuplicateKey, QStringLiteral("'%1' 테이블이 이미 있습니다.").arg(table));
    const int longCols = int(std::count_if(defs.begin(), defs.end(), [](const NewColumn &s) { return s.type == TMemo; }));
    const int tdef = db.allocPage();
    const int maps = db.allocPage();
    Table t;
    const QByteArray def = tableDef(defs, maps, 0, false, true, &t);
    db.setPage(tdef, def);
    db.setPage(maps, mapPage(tdef, longCols));
    cat.rows.append(catalogRow(cat, quint32(tdef), kTablesId, table, 1, 0));
    db.storeRows(cat);
    return tdef;
}

} // namespace

void createTable(const QString &path, const QString &table, const QVector<Column> &columns)
{
    Db db;
    loadOrNew(db, path);
    addTable(db, table, columns);
    db.save(path);
}

namespace {

// A fitted Text column met a value longer than a Text column holds.
struct TooLongForText {
    int column;
    qint64 row;
};

// The characters of a value written as text.
qsizetype textLength(const QVariant &v)
{
    return v.typeId() == QMetaType::QString ? v.toString().size() : isNull(v) ? 0 : v.toString().size();
}

} // namespace

void createTable(const QString &path, const QString &table, const QVector<Column> &columns, qint64 count,
                 const std::function<const QVector<QVariant> &(qint64)> &rowAt, const Progress &progress)
{
    if (count <= 0) {
        QVector<Column> plain = columns;
        for (Column &c : plain)
            c.fit = false;
        createTable(path, table, plain);
        return;
    }
    constexpr int kMaxText = 255;
    QVector<Column> given = columns;
    for (;;) {
        // Fitted columns are defined at the most a Text column holds while
        // the rows are written, then at their longest value.
        QVector<Column> defined = given;
        QVector<int> fitted;
        for (int i = 0; i < defined.size(); ++i)
            if (defined[i].fit && defined[i].type == ColumnType::Text) {
                fitted.append(i);
                defined[i].size = kMaxText;
            }
        QVector<qsizetype> longest(defined.size(), 0);
        Db db;
        loadOrNew(db, path);
        const int tdef = addTable(db, table, defined);
        Table t = db.readTable(tdef, table);
        // The data pages go to the new file as they fill.
        db.begin(path);
        constexpr int kTellEvery = 1024;
        qint64 r = 0;
        try {
            db.storeRows(t, [&](RawRow &raw) {
                if (r >= count)
                    return false;
                if (progress && r % kTellEvery == 0 && !progress(r, count))
                    throw DbError::stopped();
                const QVector<QVariant> &values = rowAt(r);
                for (int i : fitted) {
                    const qsizetype n = textLength(values.value(i));
                    if (n > kMaxText)
                        throw TooLongForText{i, r};
                    longest[i] = std::max(longest[i], n);
                }
                raw = encodeValues(t, values);
                ++r;
                return true;
            });
        } catch (const TooLongForText &tooLong) {
            // That column and every other fitted one with a longer value in
            // the rows after it become memo columns, and the table is
            // written again (the new file is dropped unused).
            given[tooLong.column].type = ColumnType::Memo;
            for (qint64 k = tooLong.row; k < count; ++k) {
                if (progress && k % kTellEvery == 0 && !progress(k, count))
                    throw DbError::stopped();
                const QVector<QVariant> &values = rowAt(k);
                for (int i : fitted)
                    if (given[i].type == ColumnType::Text && textLength(values.value(i)) > kMaxText)
                        given[i].type = ColumnType::Memo;
            }
            continue;
        }
        if (progress && !progress(count, count))
            throw DbError::stopped();
        if (!fitted.isEmpty()) {
            QByteArray def = db.page(tdef);
            for (int i : fitted) {
                const int chars = int(std::max<qsizetype>(std::clamp(given[i].size, 1, kMaxText), std::min<qsizetype>(longest[i] + 1, kMaxText)));
                put16(def, 63 + 25 * i + 23, quint32(2 * chars));
            }
            db.setPage(tdef, def);
        }
        db.save(path);
        return;
    }
}

void appendRows(const QString &path, const QString &table, const QVector<QVector<QVariant>> &rows)
{
    RowChanges c;
    c.appended = rows;
    changeRows(path, table, c);
}

void changeRows(const QString &path, const QString &table, const RowChanges &changes)
{
    RowStream stream;
    stream.expectedRows = changes.expectedRows;
    QSet<int> deleted(changes.deleted.cbegin(), changes.deleted.cend());
    stream.at = [&](int position) {
        RowChange c;
        if (deleted.contains(position)) {
            c.kind = RowChange::Kind::Delete;
        } else if (const auto it = changes.updated.constFind(position); it != changes.updated.cend()) {
            c.kind = RowChange::Kind::Update;
            c.values = &*it;
            const auto seen = changes.shown.constFind(position);
            c.shown = seen != changes.shown.cend() ? &*seen : nullptr;
        }
        return c;
    };
    stream.end = [&](int count) {
        for (auto it = changes.updated.cbegin(); it != changes.updated.cend(); ++it)
            if (it.key() < 0 || it.key() >= count)
                throw DbError(DbError::Kind::NotEditing, QStringLiteral("고칠 레코드가 없습니다 (%1번째).").arg(it.key() + 1));
        for (int at : changes.deleted)
            if (at < 0 || at >= count)
                throw DbError(DbError::Kind::NotEditing, QStringLiteral("지울 레코드가 없습니다 (%1번째).").arg(at + 1));
    };
    stream.appended = changes.appended.size();
    stream.appendedAt = [&](qint64 k) -> const QVector<QVariant> & { return changes.appended[qsizetype(k)]; };
    rewriteRows(path, table, stream);
}

void rewriteRows(const QString &path, const QString &table, const RowStream &changes, const Progress &progress)
{
    Db db;
    db.load(path);
    Table t = db.userTable(table, false);
    // The old rows are read a page at a time as the new pages are written.
    const Table old = t;
    Db::Rows rows(db, old);
    db.begin(path);
    const qint64 stored = u32(db.page(t.page), 16);
    qint64 done = 0;
    int position = 0;
    bool ended = false;
    qint64 appended = 0;
    constexpr int kTellEvery = 1024;
    db.storeRows(t, [&](RawRow &row) {
        for (;; ++done) {
            if (progress && done % kTellEvery == 0) {
                const qint64 total = std::max(done, (changes.expectedRows >= 0 ? changes.expectedRows : stored) + changes.appended);
                if (!progress(done, total))
                    throw DbError::stopped();
            }
            if (!ended && rows.next(row)) {
                const int at = position++;
                const RowChange c = changes.at ? changes.at(at) : RowChange();
                if (c.kind == RowChange::Kind::Delete)
                    continue;
                if (c.kind == RowChange::Kind::Update)
                    updateRow(db, t, row, *c.values, c.shown, c.changedFields);
                ++done;
                return true;
            }
            if (!ended) {
                ended = true;
                if (changes.expectedRows >= 0 && changes.expectedRows != position)
                    throw DbError(DbError::Kind::NotSupported,
                                  QStringLiteral("'%1' 테이블이 읽은 뒤에 바뀌었습니다 (%2행 → %3행). 다시 연 뒤 고치십시오. 파일은 바뀌지 않았습니다.")
                                      .arg(t.name)
                                      .arg(changes.expectedRows)
                                      .arg(position));
                if (changes.end)
                    changes.end(position);
            }
            if (appended < changes.appended) {
                row = encodeValues(t, changes.appendedAt(appended++));
                ++done;
                return true;
            }
            return false;
        }
    });
    if (progress && !progress(done, done))
        throw DbError::stopped();
    db.save(path);
}

void deleteRows(const QString &path, const QString &table, const QVector<int> &positions)
{
    RowChanges c;
    c.deleted = positions;
    changeRows(path, table, c);
}

namespace {

// What a kept column's values become as text.
FieldType fieldTypeOf(const Col &c)
{
    switch (c.type) {
    case TBool: return FieldType::Logical;
    case TByte: case TInt: case TLong: return FieldType::Long;
    case TMoney: return FieldType::Currency;
    case TFloat: case TDouble: return FieldType::Number;
    case TDate: return FieldType::Timestamp;
    default: return FieldType::Alpha;
    }
}

// The long-value maps listed after the column names: for each memo column
// its number and the references of its owned and free map rows, the list
// ended by FFFF. Returns them by column number and where the list ends.
std::pair<QMap<int, QByteArray>, int> longValueMaps(const Db &db, const Table &t, const QByteArray &def)
{
    QMap<int, QByteArray> maps;
    int pos = t.namesEnd;
    for (;;) {
        if (pos + 2 > kPage)
            refuse(QStringLiteral("'%1' 테이블 정의의 끝").arg(t.name));
        const int num = u16(def, pos);
        pos += 2;
        if (num == 0xFFFF)
            break;
        const auto col = std::find_if(t.cols.begin(), t.cols.end(), [&](const Col &c) { return c.num == num; });
        if (pos + 8 > kPage || col == t.cols.end() || (col->type != TMemo && col->type != TOle) || maps.contains(num))
            refuse(QStringLiteral("'%1' 테이블 정의의 긴 값 지도").arg(t.name));
        for (int k = 0; k < 2; ++k) {
            const quint32 ref = u32(def, pos + 4 * k);
            const int mp = int(ref >> 8);
            if (mp <= 0 || mp >= db.pageCount() || quint8(db.page(mp)[0]) != 0x01 || int(ref & 0xFF) >= u16(db.page(mp), 12))
                refuse(QStringLiteral("'%1' 테이블 정의의 긴 값 지도").arg(t.name));
        }
        maps.insert(num, def.mid(pos, 8));
        pos += 8;
    }
    return {maps, pos};
}

} // namespace

void restructureTable(const QString &path, const QString &table, const QVector<Column> &columns, const QVector<int> &sourceOf,
                      const Progress &progress)
{
    checkColumns(table, columns);
    Db db;
    db.load(path);
    Table t = db.userTable(table, false);
    const QByteArray oldDef = db.page(t.page);
    const auto [longMaps, listEnd] = longValueMaps(db, t, oldDef);
    // The length the page gives, counted with or without its first 8 bytes.
    const int lengthBias = int(u32(oldDef, 8)) - listEnd;
    if (lengthBias != 0 && lengthBias != -8)
        refuse(QStringLiteral("'%1' 테이블 정의의 길이").arg(t.name));
    // Sort order of a new text column: that of the table's text columns.
    QByteArray sortOrder;
    for (const Col &c : t.cols)
        if (c.type == TText && sortOrder.isEmpty())
            sortOrder = c.entry.mid(11, 4);

    enum class Change { None, Resize, ToText, New };
    QVector<Col> cols;
    QVector<Change> change;
    int fixedAt = 0, varAt = 0;
    for (int i = 0; i < columns.size(); ++i) {
        const Column &want = columns[i];
        const int from = sourceOf.value(i, -1);
        if (from >= t.cols.size())
            throw DbError(DbError::Kind::UnknownField, QStringLiteral("옮길 필드가 없습니다 (%1번째).").arg(from + 1));
        Col c;
        Change how = Change::New;
        if (from >= 0 && publicType(t.cols[from]) == want.type && (want.type != ColumnType::Text || t.cols[from].size == 2 * want.size)) {
            c = t.cols[from];
            how = Change::None;
        } else {
            if (want.type != ColumnType::Text)
                refuse(QStringLiteral("'%1' 필드는 문자열로만 바꿀 수 있음").arg(want.name));
            const NewColumn def = newColumnOf(want);
            if (from >= 0 && t.cols[from].type == TText) {
                c = t.cols[from];
                c.size = def.size;
                how = Change::Resize;
            } else {
                c.type = TText;
                c.size = def.size;
                c.flags = 0x02;
                c.compressed = true;
                c.entry = columnEntry(c);
                if (!sortOrder.isEmpty())
                    c.entry.replace(11, 4, sortOrder);
                how = from >= 0 ? Change::ToText : Change::New;
            }
        }
        c.name = want.name;
        c.num = i;
        if (c.fixed()) {
            c.fixedOffset = fixedAt;
            fixedAt += c.size;
        } else {
            c.varIndex = varAt++;
        }
        placeEntry(c.entry, c);
        cols.append(c);
        change.append(how);
    }

    // The new definition: the old header, the columns, their names, the
    // long-value maps of the memo columns kept.
    QByteArray body;
    for (const Col &c : cols)
        body.append(c.entry);
    for (const Col &c : cols) {
        const QByteArray n = ucs2(c.name);
        body.append(le16(quint32(n.size())) + n);
    }
    const int namesEnd = 63 + int(body.size());
    for (int i = 0; i < cols.size(); ++i) {
        const int from = sourceOf.value(i, -1);
        if (change[i] == Change::None && from >= 0 && longMaps.contains(t.cols[from].num))
            body.append(le16(quint32(i)) + longMaps.value(t.cols[from].num));
    }
    body.append(le16(0xFFFF));
    const int total = 63 + int(body.size());
    if (total > kPage)
        throw DbError(DbError::Kind::BadFormat, QStringLiteral("필드가 너무 많거나 이름이 너무 깁니다 (테이블 정의가 4096바이트를 넘음)."));
    QByteArray def = oldDef.left(63) + body + QByteArray(kPage - total, 0);
    put16(def, 2, quint32(kPage - total));
    put32(def, 8, quint32(total + lengthBias));
    put16(def, 41, quint32(cols.size()));
    put16(def, 43, quint32(varAt));
    put16(def, 45, quint32(cols.size()));

    // Every row in its new form, as the old ones are read.
    const Table old = t;
    Db::Rows rows(db, old);
    db.setPage(t.page, def);
    t.cols = cols;
    t.namesEnd = namesEnd;
    t.varCols = varAt;
    t.fixedSize = fixedAt;
    db.begin(path);
    const qint64 stored = u32(oldDef, 16);
    qint64 done = 0;
    constexpr int kTellEvery = 1024;
    db.storeRows(t, [&](RawRow &r) {
        if (progress && done % kTellEvery == 0 && !progress(done, std::max(done, stored)))
            throw DbError::stopped();
        RawRow was;
        if (!rows.next(was))
            return false;
        ++done;
        r = RawRow(cols.size());
        for (int i = 0; i < cols.size(); ++i) {
            const int from = sourceOf.value(i, -1);
            if (from < 0)
                continue;
            const Cell &cell = was[from];
            switch (change[i]) {
            case Change::None: r[i] = cell; break;
            case Change::Resize:
            case Change::ToText: {
                if (cell.opaque && old.cols[from].type != TMemo)
                    refuse(QStringLiteral("'%1' 필드의 긴 값이 다른 쪽에 있음").arg(old.cols[from].name));
                const QString text = valueToText(db.value(old.cols[from], cell), fieldTypeOf(old.cols[from]));
                if (text.size() > cols[i].size / 2)
                    throw DbError(DbError::Kind::FieldTooLong,
                                  QStringLiteral("'%1' 필드를 %2자로 줄이면 값이 잘립니다: %3").arg(cols[i].name).arg(cols[i].size / 2).arg(text));
                r[i] = encodeCell(cols[i], text);
                break;
            }
            case Change::New: break;
            }
        }
        return true;
    });
    if (progress && !progress(done, done))
        throw DbError::stopped();
    db.save(path);
}

void checkLayout(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    checkLayout(buffer);
}

void checkLayout(QIODevice &file)
{
    // mdbtools takes the version from the byte at 0x14 alone and reads every
    // version but 0 (Jet 3, 2048-byte pages) in 4096-byte pages.
    const qint64 size = file.size();
    if (size < 3 * kPage || size % kPage != 0 || !file.seek(0))
        return; // not 4096-byte pages: the reader's own checks apply
    const QByteArray head = file.read(0x20);
    const QByteArray kind = head.mid(4, 15);
    if (head.size() < 0x20 || (kind != QByteArray("Standard Jet DB") && kind != QByteArray("Standard ACE DB")) || head[0x14] == 0)
        return;
    const int pages = int(std::min<qint64>(size / kPage, std::numeric_limits<int>::max()));
    // Pages are read one at a time: the file is never held whole.
    auto at = [&](int pg) {
        QByteArray p(kPage, '\0');
        if (!file.seek(qint64(pg) * kPage) || file.read(p.data(), kPage) != kPage)
            damaged(QStringLiteral("%1쪽을 읽을 수 없음").arg(pg));
        return p;
    };
    // Row tables of data pages: rows lie between the table and the page end,
    // each before the one before it. Table definitions continued on other
    // pages are noted on the way.
    QSet<int> continued;
    QVector<int> definitions;
    for (int pg = 1; pg < pages; ++pg) {
        const QByteArray p = at(pg);
        if (quint8(p[0]) == 0x02) {
            definitions.append(pg);
            if (u32(p, 4))
                continued.insert(int(std::min<quint32>(u32(p, 4), 0x7FFFFFFF)));
        }
        if (quint8(p[0]) != 0x01)
            continue;
        const int n = u16(p, 12);
        if (kDataHeader + 2 * n > kPage)
            damaged(QStringLiteral("%1쪽의 행 수").arg(pg));
        int end = kPage;
        for (int r = 0; r < n; ++r) {
            const int start = u16(p, kDataHeader + 2 * r) & 0x1FFF;
            if (start < kDataHeader + 2 * n || start > end)
                damaged(QStringLiteral("%1쪽의 행 위치").arg(pg));
            end = start;
        }
    }
    // Usage maps of every table definition: rows of data pages, map pages of
    // their own kind inside the file.
    continued.remove(kCatalogPage); // read as the catalogue whatever points at it
    for (int pg : definitions) {
        if (continued.contains(pg))
            continue;
        const QByteArray p = at(pg);
        for (int off : {55, 59}) {
            const quint32 ref = u32(p, off);
            const int mp = int(ref >> 8), row = int(ref & 0xFF);
            if (mp <= 0 || mp >= pages)
                damaged(QStringLiteral("%1쪽 테이블의 사용 지도").arg(pg));
            const QByteArray m = at(mp);
            if (quint8(m[0]) != 0x01 || row >= u16(m, 12))
                damaged(QStringLiteral("%1쪽 테이블의 사용 지도").arg(pg));
            const auto [start, end] = Db::rowSpan(m, row);
            if (end - start < 1)
                damaged(QStringLiteral("%1쪽 테이블의 사용 지도").arg(pg));
            if (quint8(m[start]) == 1)
                for (int k = start + 1; k + 4 <= end; k += 4) {
                    const quint32 bp = u32(m, k);
                    if (bp && (bp >= quint32(pages) || quint8(at(int(bp))[0]) != 0x05))
                        damaged(QStringLiteral("%1쪽 테이블의 사용 지도").arg(pg));
                }
        }
    }
}

QStringList tableNames(const QString &path)
{
    Db db;
    db.load(path);
    QStringList out;
    for (const Db::Entry &e : Db::tables(db.catalog()))
        if (!e.system)
            out << e.name;
    return out;
}

QVector<Column> columns(const QString &path, const QString &table)
{
    Db db;
    db.load(path);
    const Table t = db.userTable(table);
    QVector<Column> out;
    for (const Col &c : t.cols)
        out.append({c.name, publicType(c), c.type == TText ? c.size / 2 : 0});
    return out;
}

QString storedText(const QByteArray &bytes) { return decodeText(bytes); }

QDateTime storedDate(double days) { return doubleToDate(days); }

struct MemoReader::Impl {
    Db db;
};

MemoReader::MemoReader(const QString &path) : d(std::make_unique<Impl>()) { d->db.load(path); }

MemoReader::~MemoReader() = default;

QString MemoReader::text(const QByteArray &field) const { return decodeText(d->db.longValue(field)); }

QVector<QVector<QVariant>> readRows(const QString &path, const QString &table)
{
    Db db;
    db.load(path);
    const Table t = db.userTable(table);
    QVector<QVector<QVariant>> out;
    for (const RawRow &r : t.rows) {
        QVector<QVariant> v(t.cols.size());
        for (int i = 0; i < t.cols.size(); ++i)
            v[i] = db.value(t.cols[i], r[i]);
        out.append(v);
    }
    return out;
}

} // namespace plat::db::jet
