#include "platform/db/BiffWriter.h"

#include "platform/PathInMessage.h"
#include "platform/db/CompoundFile.h"
#include "platform/db/DataSet.h"
#include "platform/db/ReplaceFile.h"
#include "platform/db/SheetValues.h"
#include "platform/db/WorkbookLimits.h"

#include <QBuffer>
#include <QDateTime>
#include <QHash>
#include <QTemporaryFile>
#include <QtEndian>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <limits>

namespace plat::db::biff {

namespace {

constexpr int kMaxRecord = 8224;
constexpr int kMaxText = kXlsLimits.text;

[[noreturn]] void refuse(const QString &why)
{
    throw DbError(DbError::Kind::BadFormat, QStringLiteral("엑셀 파일로 쓸 수 없습니다: %1").arg(why));
}

void u8(QByteArray &b, unsigned v) { b.append(char(v & 0xFF)); }
void u16(QByteArray &b, unsigned v)
{
    const char c[2] = {char(v & 0xFF), char(v >> 8 & 0xFF)};
    b.append(c, 2);
}
void u32(QByteArray &b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}
// n characters as UTF-16, low byte first.
void appendUtf16(QByteArray &b, const QChar *chars, int n)
{
    const qsizetype at = b.size();
    b.resize(at + 2 * qsizetype(n));
    qToLittleEndian<quint16>(chars, qsizetype(n), b.data() + at);
}

QByteArray bof(unsigned kind)
{
    QByteArray b;
    u16(b, 0x0600);
    u16(b, kind);
    u16(b, 0x0DBB);
    u16(b, 0x07CC);
    u32(b, 0x00000041);
    u32(b, 0x00000006);
    return b;
}

// A short string (8-bit length), always stored as UTF-16.
QByteArray shortString(const QString &s)
{
    QByteArray b;
    u8(b, unsigned(s.size()));
    u8(b, 1);
    for (const QChar c : s)
        u16(b, c.unicode());
    return b;
}

// Whether a text may hold a NUL or a surrogate (either half): four
// characters at a time, each lane tested for zero.
bool mayNotReadBack(const ushort *chars, qsizetype n)
{
    constexpr quint64 ones = 0x0001000100010001u, highs = 0x8000800080008000u;
    constexpr quint64 fiveBits = 0xF800F800F800F800u, surrogate = 0xD800D800D800D800u;
    quint64 found = 0;
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        quint64 x;
        std::memcpy(&x, chars + i, 8);
        const quint64 y = (x & fiveBits) ^ surrogate;
        found |= ((x - ones) & ~x & highs) | ((y - ones) & ~y & highs);
    }
    for (; i < n; ++i)
        found |= chars[i] == 0 || (chars[i] & 0xF800) == 0xD800;
    return found != 0;
}

// Readers hand texts on as C strings in UTF-8: a NUL would cut a text and a
// lone surrogate has no UTF-8 form (freexl then opens no workbook at all).
bool readsBackWhole(const QString &t)
{
    if (!mayNotReadBack(t.utf16(), t.size()))
        return true;
    if (t.contains(QChar(0)))
        return false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate())
            ++i;
        else if (t[i].isSurrogate())
            return false;
    }
    return true;
}

void checkSheetName(const QString &name, QSet<QString> &seen)
{
    if (name.isEmpty() || name.size() > 31)
        refuse(QStringLiteral("시트 이름은 1자에서 31자까지입니다 ('%1').").arg(plat::pathInMessage(name)));
    for (const QChar c : name)
        if (QStringLiteral(":\\/?*[]").contains(c) || c.unicode() < 32 || c.unicode() >= 0xFFFE || !readsBackWhole(name))
            refuse(QStringLiteral("시트 이름에 쓸 수 없는 글자가 있습니다 ('%1').").arg(plat::pathInMessage(name)));
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        refuse(QStringLiteral("시트 이름은 작은따옴표로 시작하거나 끝날 수 없습니다 ('%1').").arg(plat::pathInMessage(name)));
    const QString key = name.toUpper();
    if (seen.contains(key))
        refuse(QStringLiteral("같은 이름의 시트가 둘 있습니다 ('%1').").arg(plat::pathInMessage(name)));
    seen.insert(key);
}


using detail::Passes;
using detail::forEachCell;
using detail::dateFormat;
using detail::dateKind;
using detail::isNumber;
using detail::textOf;

// Checks the names, sizes and texts of the sheets before anything is
// written; returns how many texts they hold and each sheet's widest row.
struct Census {
    quint32 texts = 0;
    QVector<int> columns;
    detail::TimedColumns timed;
};
// The sheets' names and row counts.
void checkSheetHeads(const QVector<SheetRows> &sheets, const WorkbookLimits &limits)
{
    if (sheets.isEmpty())
        refuse(QStringLiteral("시트가 없습니다."));
    QSet<QString> names;
    for (const SheetRows &sh : sheets) {
        checkSheetName(sh.name, names);
        if (sh.count > limits.rows)
            refuse(QStringLiteral("'%1' 시트의 행이 %2개를 넘습니다.").arg(plat::pathInMessage(sh.name)).arg(limits.rows));
    }
}

// A row's width.
void checkWidth(const SheetRows &sh, const QVector<QVariant> &row, const WorkbookLimits &limits)
{
    if (row.size() > limits.columns)
        refuse(QStringLiteral("'%1' 시트의 열이 %2개를 넘습니다.").arg(plat::pathInMessage(sh.name)).arg(limits.columns));
}

// A text of a sheet (not empty), counted in texts.
void checkText(const SheetRows &sh, const QString &t, const WorkbookLimits &limits, quint32 &texts)
{
    if (!readsBackWhole(t))
        refuse(QStringLiteral("'%1' 시트의 글에 엑셀 파일로 쓸 수 없는 글자(NUL 또는 짝이 없는 서로게이트)가 있습니다: %2")
                   .arg(plat::pathInMessage(sh.name), QString(t).replace(QChar(0), QChar(0xFFFD))));
    if (t.size() > limits.text) {
        if (limits.text == kMaxText)
            refuse(QStringLiteral("'%1' 시트에 %2자가 넘는 글이 있습니다 (엑셀 97-2003 파일에는 셀 하나에 %2자까지 씁니다. "
                                  "긴 글은 .xlsx로 저장하십시오).")
                       .arg(plat::pathInMessage(sh.name))
                       .arg(kMaxText));
        refuse(QStringLiteral("'%1' 시트에 %2자가 넘는 글이 있습니다.").arg(plat::pathInMessage(sh.name)).arg(limits.text));
    }
    if (texts == std::numeric_limits<quint32>::max())
        refuse(QStringLiteral("글이 너무 많습니다."));
    ++texts;
}

// One row of a sheet: its width and texts; counts its texts and marks the
// columns whose dates hold a time of day (in timed, when given).
void checkRow(const SheetRows &sh, const QVector<QVariant> &row, const WorkbookLimits &limits, quint32 &texts,
              QVector<bool> *timed)
{
    checkWidth(sh, row, limits);
    if (timed && timed->size() < row.size())
        timed->resize(row.size());
    for (qsizetype col = 0; col < row.size(); ++col) {
        const QVariant &v = row[col];
        if (timed && v.typeId() == QMetaType::QDateTime && v.toDateTime().time() != QTime(0, 0))
            (*timed)[col] = true;
        if (const QString t = textOf(v); !t.isEmpty())
            checkText(sh, t, limits, texts);
    }
}

Census checkSheets(const QVector<SheetRows> &sheets, const WorkbookLimits &limits, Passes &passes)
{
    checkSheetHeads(sheets, limits);
    Census c;
    for (const SheetRows &sh : sheets) {
        int cols = 0;
        QVector<bool> &timed = c.timed.emplace_back();
        for (qint64 r = 0; r < sh.count; ++r) {
            passes.step();
            const QVector<QVariant> &row = sh.rowAt(r);
            checkRow(sh, row, limits, c.texts, &timed);
            cols = std::max(cols, int(row.size()));
        }
        c.columns.append(cols);
    }
    return c;
}

// Records written to a device as they are made.
class RecordOut {
public:
    explicit RecordOut(QIODevice &out) : out_(out) {}
    ~RecordOut() = default;
    void add(unsigned type, const QByteArray &body) { add(type, body.constData(), int(body.size())); }
    void add(unsigned type, const char *body, int size)
    {
        const qsizetype at = buffer_.size();
        buffer_.resize(at + 4 + size);
        char *p = buffer_.data() + at;
        qToLittleEndian(quint16(type), p);
        qToLittleEndian(quint16(size), p + 2);
        if (size > 0)
            std::memcpy(p + 4, body, size_t(size));
        if (buffer_.size() >= (1 << 16))
            flush();
    }
    // Where the next record starts.
    qint64 pos() const { return out_.pos() + buffer_.size(); }
    void flush()
    {
        if (!buffer_.isEmpty() && out_.write(buffer_) != buffer_.size())
            throw DbError(DbError::Kind::Io, QStringLiteral("파일을 쓸 수 없습니다 (%1).").arg(out_.errorString()));
        buffer_.resize(0);
    }
    // Appends all that from holds, read from its start.
    void append(QIODevice &from)
    {
        flush();
        if (!from.seek(0))
            throw DbError(DbError::Kind::Io, QStringLiteral("임시 파일을 읽을 수 없습니다."));
        if (QIODevice *failed = copyBytes(from, out_))
            throw DbError(DbError::Kind::Io, QStringLiteral("파일을 쓸 수 없습니다 (%1).").arg(failed->errorString()));
    }
    // Puts a 32-bit value at an earlier place of the device.
    void patch32(qint64 at, quint32 v)
    {
        flush();
        const qint64 end = out_.pos();
        QByteArray b;
        u32(b, v);
        if (!out_.seek(at) || out_.write(b) != 4 || !out_.seek(end))
            throw DbError(DbError::Kind::Io, QStringLiteral("파일을 쓸 수 없습니다 (%1).").arg(out_.errorString()));
    }

private:
    QIODevice &out_;
    QByteArray buffer_;
};

// The shared strings, every text in cell order (a text met twice is held
// twice): one SST record with CONTINUE records as needed, and the EXTSST
// index into it. Their count, when not known before (0), is put in at the
// end; the index then takes every step'th string, the step doubled as they
// grow, so that it holds at most 128 buckets.
class SharedStrings {
public:
    SharedStrings(RecordOut &out, quint32 count)
        : out_(out), known_(count > 0), step_(std::max(8, int((count + 127) / 128))), head_(out.pos())
    {
        u32(record_, count);
        u32(record_, count);
        start_ = head_;
    }
    void add(const QString &t)
    {
        if (room() < 3 + (t.isEmpty() ? 0 : 2))
            next();
        if (added_++ % step_ == 0) {
            const qsizetype inRecord = 4 + record_.size();
            buckets_.push_back({quint32(start_ + inRecord), unsigned(inRecord)});
            if (!known_ && buckets_.size() > 256) {
                for (size_t k = 0; 2 * k < buckets_.size(); ++k)
                    buckets_[k] = buckets_[2 * k];
                buckets_.resize((buckets_.size() + 1) / 2);
                step_ *= 2;
            }
        }
        const char head[3] = {char(t.size() & 0xFF), char(t.size() >> 8 & 0xFF), 1};
        record_.append(head, 3);
        int k = 0;
        while (k < t.size()) {
            if (room() < 2) {
                next();
                u8(record_, 1); // the characters go on, still UTF-16
            }
            const int n = std::min<int>(int(t.size()) - k, room() / 2);
            appendUtf16(record_, t.constData() + k, n);
            k += n;
        }
    }
    void finish()
    {
        if (!known_ && type_ == 0x00FC) { // still in its first record
            QByteArray count;
            u32(count, quint32(added_));
            record_.replace(0, 4, count);
            record_.replace(4, 4, count);
        }
        out_.add(type_, record_);
        if (!known_ && type_ != 0x00FC) {
            out_.patch32(head_ + 4, quint32(added_));
            out_.patch32(head_ + 8, quint32(added_));
        }
        // EXTSST: a bucket at every perBucket'th string, at most 128.
        qint64 perBucket = step_;
        while ((added_ + perBucket - 1) / perBucket > 128)
            perBucket *= 2;
        QByteArray ext;
        u16(ext, unsigned(perBucket));
        for (size_t k = 0; k < buckets_.size(); k += size_t(perBucket / step_)) {
            u32(ext, buckets_[k].at);
            u16(ext, buckets_[k].inRecord);
            u16(ext, 0);
        }
        out_.add(0x00FF, ext);
    }

private:
    int room() const { return kMaxRecord - int(record_.size()); }
    void next()
    {
        out_.add(type_, record_);
        start_ = out_.pos();
        type_ = 0x003C;
        record_.resize(0);
    }
    RecordOut &out_;
    bool known_;
    int step_;
    qint64 head_; // where the SST record starts
    struct Bucket {
        quint32 at;        // in the stream
        unsigned inRecord; // in its record
    };
    std::vector<Bucket> buckets_;
    QByteArray record_;
    unsigned type_ = 0x00FC;
    qint64 start_ = 0;
    qint64 added_ = 0;
};

// The BIFF8 stream of the workbook, written into device from its start.
// The sheets' records are made in the pass that makes the shared strings
// before them, into spool (empty), and copied behind them. Sheets that tell
// their timed columns are read once: each row checked as it is written, the
// counts of texts and columns put in when known.
void writeStream(QIODevice &device, QIODevice &spool, const QVector<SheetRows> &sheets, Passes &passes)
{
    const bool once = detail::timedKnown(sheets);
    Census census;
    if (once) {
        checkSheetHeads(sheets, kXlsLimits);
        for (const SheetRows &sh : sheets)
            census.timed.append(*sh.timed);
    } else {
        census = checkSheets(sheets, kXlsLimits, passes);
    }
    RecordOut out(device);
    out.add(0x0809, bof(0x0005));
    out.add(0x00E1, QByteArray("\xB0\x04", 2)); // INTERFACEHDR: UTF-16
    out.add(0x00C1, QByteArray(2, '\0'));       // MMS
    out.add(0x00E2, {});                        // INTERFACEEND
    out.add(0x0042, QByteArray("\xB0\x04", 2)); // CODEPAGE 1200
    {
        QByteArray w; // WINDOW1
        u16(w, 0); u16(w, 0); u16(w, 0x4000); u16(w, 0x2000);
        u16(w, 0x0038); u16(w, 0); u16(w, 0); u16(w, 1); u16(w, 0x0258);
        out.add(0x003D, w);
    }
    out.add(0x0040, QByteArray(2, '\0'));       // BACKUP
    out.add(0x008D, QByteArray(2, '\0'));       // HIDEOBJ
    out.add(0x0022, QByteArray(2, '\0'));       // DATE1904
    out.add(0x000E, QByteArray("\x01\x00", 2)); // PRECISION
    out.add(0x00DA, QByteArray(2, '\0'));       // BOOKBOOL
    for (int i = 0; i < 4; ++i) {
        QByteArray f; // FONT: Arial 10 pt
        u16(f, 200); u16(f, 0); u16(f, 0x7FFF); u16(f, 400); u16(f, 0);
        u8(f, 0); u8(f, 0); u8(f, 0); u8(f, 0);
        f.append(shortString(QStringLiteral("Arial")));
        out.add(0x0031, f);
    }
    // FORMAT: the number formats of dates, times and dates with times (164 on).
    const int dateKinds[] = {sheetvalue::Date, sheetvalue::Time, sheetvalue::DateTime};
    for (int k = 0; k < 3; ++k) {
        const QString code = QString::fromLatin1(dateFormat(dateKinds[k]));
        QByteArray f;
        u16(f, unsigned(164 + k));
        u16(f, unsigned(code.size()));
        u8(f, 1);
        for (const QChar c : code)
            u16(f, c.unicode());
        out.add(0x041E, f);
    }
    for (int i = 0; i < 19; ++i) {
        // XF: fifteen style formats and one cell format, all General; then
        // cell formats of dates, times and dates with times.
        QByteArray x(20, '\0');
        const unsigned flags = i < 15 ? 0xFFF5 : 0x0001;
        x[4] = char(flags & 0xFF);
        x[5] = char(flags >> 8);
        x[6] = char(0x20);
        x[18] = char(0xC0);
        x[19] = char(0x20);
        if (i > 15) {
            x[2] = char(164 + i - 16);
            x[9] = char(0x04); // its own number format
        }
        out.add(0x00E0, x);
    }
    out.add(0x0293, QByteArray("\x00\x80\x00\xFF", 4)); // STYLE: Normal
    QVector<qint64> sheetPos;
    for (const SheetRows &sh : sheets) {
        QByteArray b;
        u32(b, 0); // set below
        u8(b, 0);  // visible
        u8(b, 0);  // worksheet
        b.append(shortString(sh.name));
        sheetPos.append(out.pos() + 4);
        out.add(0x0085, b);
    }
    SharedStrings strings(out, census.texts);
    RecordOut cells(spool);
    QVector<qint64> sheetStart; // in spool
    quint32 next = 0;           // the shared string of the next text
    for (int k = 0; k < sheets.size(); ++k) {
        const SheetRows &sh = sheets[k];
        sheetStart.append(cells.pos());
        cells.add(0x0809, bof(0x0010));
        QByteArray dim;
        u32(dim, 0);
        u32(dim, quint32(sh.count));
        u16(dim, 0);
        u16(dim, once ? 0 : unsigned(census.columns[k]));
        u16(dim, 0);
        const qint64 dimAt = cells.pos();
        cells.add(0x0200, dim);
        int columns = 0;
        std::function<void(const QVector<QVariant> &)> eachRow;
        if (once)
            eachRow = [&](const QVector<QVariant> &row) {
                checkWidth(sh, row, kXlsLimits); // its texts as they are written
                columns = std::max(columns, int(row.size()));
            };
        forEachCell(sh, passes, [&](qint64 r, int c, const QVariant &v) {
            const bool truth = v.typeId() == QMetaType::Bool;
            const int date = truth ? 0 : detail::columnDateKind(v, census.timed, k, c);
            const bool number = !truth && (date || isNumber(v));
            const QString t = number || truth ? QString() : textOf(v);
            if (!number && !truth && t.isEmpty())
                return;
            if (once && !number && !truth)
                checkText(sh, t, kXlsLimits, census.texts);
            char b[14]; // row, column, format, value
            qToLittleEndian(quint16(r), b);
            qToLittleEndian(quint16(c), b + 2);
            qToLittleEndian(quint16(date == sheetvalue::Date ? 16 : date == sheetvalue::Time ? 17 : date ? 18 : 15), b + 4);
            if (truth) {
                b[6] = v.toBool() ? 1 : 0;
                b[7] = 0;
                cells.add(0x0205, b, 8); // BOOLERR
            } else if (number) {
                const double d = date ? sheetvalue::serialOfDate(v, false) : v.toDouble();
                std::memcpy(b + 6, &d, 8);
                cells.add(0x0203, b, 14); // NUMBER
            } else {
                strings.add(t);
                qToLittleEndian(quint32(next++), b + 6);
                cells.add(0x00FD, b, 10); // LABELSST
            }
        }, eachRow);
        if (once && columns > 0)
            cells.patch32(dimAt + 4 + 8, quint32(columns) << 16); // DIMENSION: first and past the last column
        QByteArray w2; // WINDOW2
        u16(w2, k == 0 ? 0x06B6 : 0x00B6);
        u16(w2, 0); u16(w2, 0); u16(w2, 64); u16(w2, 0); u16(w2, 0); u16(w2, 0); u32(w2, 0);
        cells.add(0x023E, w2);
        cells.add(0x000A, {});
    }
    strings.finish();
    out.add(0x000A, {});

    cells.flush();
    const qint64 sheetsAt = out.pos();
    for (int k = 0; k < sheets.size(); ++k)
        out.patch32(sheetPos[k], quint32(sheetsAt + sheetStart[k]));
    out.append(spool);
    out.flush();
    passes.end();
}

} // namespace

using namespace detail;

QByteArray workbookBytes(const QVector<Sheet> &sheets)
{
    QByteArray stream, cells;
    QBuffer device(&stream), spool(&cells);
    device.open(QIODevice::ReadWrite);
    spool.open(QIODevice::ReadWrite);
    Passes passes({}, 0);
    writeStream(device, spool, rowsOf(sheets), passes);
    return cfb::writeSingleStream(QStringLiteral("Workbook"), stream);
}

void writeWorkbook(const QString &path, const QVector<Sheet> &sheets)
{
    writeWorkbook(path, rowsOf(sheets));
}

void writeWorkbook(const QString &path, const QVector<SheetRows> &sheets, const Progress &progress)
{
    // The stream goes to a temporary file first: the container's header
    // names its size.
    Passes passes(progress, (timedKnown(sheets) ? 1 : 2) * rowCount(sheets));
    ReplaceFile f(path); // made first: a file that cannot be saved is told before the work
    if (!f.open(QIODevice::WriteOnly))
        f.fail(path);
    QTemporaryFile stream, spool;
    if (!stream.open() || !spool.open())
        throw DbError(DbError::Kind::Io, QStringLiteral("임시 파일을 만들 수 없습니다."));
    writeStream(stream, spool, sheets, passes);
    const qint64 size = stream.size();
    if (!stream.seek(0))
        throw DbError(DbError::Kind::Io, QStringLiteral("임시 파일을 읽을 수 없습니다."));
    cfb::writeSingleStream(f, QStringLiteral("Workbook"), stream, size);
    if (!f.commit())
        f.fail(path);
}

void writeXlsxWorkbook(const QString &path, const QVector<Sheet> &sheets)
{
    writeXlsxWorkbook(path, rowsOf(sheets));
}

namespace detail {

QVector<SheetRows> rowsOf(const QVector<Sheet> &sheets)
{
    QVector<SheetRows> out;
    for (const Sheet &sh : sheets)
        out.append({sh.name, sh.rows.size(), [&sh](qint64 r) -> const QVector<QVariant> & { return sh.rows[qsizetype(r)]; }});
    return out;
}

Passes::Passes(const Progress &progress, qint64 total) : progress_(progress), total_(std::max<qint64>(total, 1)) {}

void Passes::step()
{
    constexpr int kTellEvery = 1024;
    if (progress_ && ++done_ % kTellEvery == 1 && !progress_(done_, total_))
        throw DbError::stopped();
}

void Passes::end()
{
    if (progress_ && !progress_(total_, total_))
        throw DbError::stopped();
}

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

int dateKind(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QTime: return v.toTime().isValid() ? sheetvalue::Time : 0;
    case QMetaType::QDate: return sheetvalue::hasSerial(v, false) ? sheetvalue::Date : 0;
    case QMetaType::QDateTime: return v.toDateTime().isValid() && sheetvalue::hasSerial(v, false) ? sheetvalue::DateTime : 0;
    default: return 0;
    }
}

const char *dateFormat(int kind)
{
    return kind == sheetvalue::Time ? "hh:mm:ss" : kind == sheetvalue::DateTime ? "yyyy-mm-dd hh:mm:ss" : "yyyy-mm-dd";
}

QString textOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString)
        return *static_cast<const QString *>(v.constData());
    if (!v.isValid() || isNumber(v) || v.typeId() == QMetaType::Bool || dateKind(v))
        return {};
    return sheetvalue::fieldValue(v, FieldType::Alpha).toString();
}

TimedColumns checkXlsxSheets(const QVector<SheetRows> &sheets, Passes &passes) { return checkSheets(sheets, kXlsxLimits, passes).timed; }

bool timedKnown(const QVector<SheetRows> &sheets)
{
    return std::all_of(sheets.begin(), sheets.end(), [](const SheetRows &sh) { return sh.timed.has_value(); });
}

TimedColumns checkXlsxSheetHeads(const QVector<SheetRows> &sheets)
{
    checkSheetHeads(sheets, kXlsxLimits);
    TimedColumns timed;
    for (const SheetRows &sh : sheets)
        timed.append(sh.timed.value_or(QVector<bool>()));
    return timed;
}

void checkXlsxWidth(const SheetRows &sheet, const QVector<QVariant> &row) { checkWidth(sheet, row, kXlsxLimits); }

void checkXlsxText(const SheetRows &sheet, const QString &text)
{
    quint32 texts = 0;
    checkText(sheet, text, kXlsxLimits, texts);
}

int columnDateKind(const QVariant &v, const TimedColumns &timed, int sheet, int column)
{
    const int kind = dateKind(v);
    return kind == sheetvalue::DateTime && !timed.value(sheet).value(column) ? sheetvalue::Date : kind;
}

void forEachCell(const SheetRows &sheet, Passes &passes, const std::function<void(qint64, int, const QVariant &)> &cell,
                 const std::function<void(const QVector<QVariant> &)> &eachRow)
{
    for (qint64 r = 0; r < sheet.count; ++r) {
        passes.step();
        const QVector<QVariant> &row = sheet.rowAt(r);
        if (eachRow)
            eachRow(row);
        for (int c = 0; c < row.size(); ++c)
            if (row[c].isValid())
                cell(r, c, row[c]);
    }
}

qint64 rowCount(const QVector<SheetRows> &sheets)
{
    qint64 n = 0;
    for (const SheetRows &sh : sheets)
        n += sh.count;
    return n;
}

} // namespace detail

} // namespace plat::db::biff
