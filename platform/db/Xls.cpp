// Excel 97-2003 workbooks read where they lie: the workbook stream of the
// compound file is read a block at a time, one pass checks its records and
// notes where each shared string starts, another over the sheet read notes
// where each of its rows' cell records stand, and rows are then decoded
// from their records when asked for. Written back through our BIFF writer a
// row at a time.
#include "platform/PathInMessage.h"
#include "platform/db/ListFile.h"

#include "platform/TextCodec.h"

#include "platform/db/BiffWriter.h"
#include "platform/db/CompoundFile.h"
#include "platform/db/LittleEndian.h"
#include "platform/db/RowEdits.h"
#include "platform/db/RowWindow.h"
#include "platform/db/SheetValues.h"
#include "platform/db/WorkbookLimits.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QVarLengthArray>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace plat::db {

namespace {

// The workbook stream read a block at a time, the last few blocks kept.
class Bytes {
public:
    explicit Bytes(const cfb::StreamReader &stream) : stream_(stream), size_(stream.size()) {}
    qint64 size() const { return size_; }
    // n bytes from at (within the stream), valid until the next call.
    const uchar *view(qint64 at, qint64 n)
    {
        const qint64 b = at >> kShift;
        if (n <= 0 || ((at + n - 1) >> kShift) == b) {
            const QByteArray &block = blockOf(b);
            return reinterpret_cast<const uchar *>(block.constData()) + (at - (b << kShift));
        }
        scratch_.resize(qsizetype(n));
        stream_.read(at, scratch_.data(), n);
        return reinterpret_cast<const uchar *>(scratch_.constData());
    }

private:
    static constexpr int kShift = 16;
    const QByteArray &blockOf(qint64 b)
    {
        if (held_[last_].block == b)
            return held_[last_].bytes;
        for (int k = 0; k < kHeld; ++k)
            if (held_[k].block == b) {
                last_ = k;
                return held_[k].bytes;
            }
        last_ = next_;
        Held &h = held_[next_];
        next_ = (next_ + 1) % kHeld;
        h.block = -1;
        const qint64 at = b << kShift;
        h.bytes.resize(qsizetype(std::min<qint64>(qint64(1) << kShift, size_ - at)));
        stream_.read(at, h.bytes.data(), h.bytes.size());
        h.block = b;
        return h.bytes;
    }
    struct Held {
        qint64 block = -1;
        QByteArray bytes;
    };
    static constexpr int kHeld = 4;
    const cfb::StreamReader &stream_;
    qint64 size_;
    Held held_[kHeld];
    int next_ = 0;
    int last_ = 0; // the block used last
    QByteArray scratch_;
};

struct Record {
    unsigned type;
    const uchar *body; // valid until the stream is read again
    int size;
    qint64 at; // of its header in the stream
};

// The record at (its framing checked by checkRecords).
Record recordAt(Bytes &bytes, qint64 at)
{
    const uchar *h = bytes.view(at, 4);
    const unsigned type = le16(h), size = le16(h + 2);
    return {type, bytes.view(at + 4, size), int(size), at};
}

// Every record's length checked against the stream.
void checkRecords(const QString &path, Bytes &bytes)
{
    const qint64 n = bytes.size();
    bool padding = false; // after the last sheet
    for (qint64 at = 0; at + 4 <= n;) {
        const uchar *h = bytes.view(at, 4);
        const unsigned type = le16(h), size = le16(h + 2);
        if (type == 0 && size == 0) {
            padding = true;
            at += 4;
            continue;
        }
        if (size > 8224 || at + 4 + size > n)
            damaged(ListKind::Xls, path, QStringLiteral("레코드 길이"));
        // Our writer pads its short streams with zeros; a record after them
        // is damage.
        if (padding)
            damaged(ListKind::Xls, path, QStringLiteral("스트림 끝의 레코드"));
        at += 4 + size;
    }
}

// Whether a string of cch characters with the given flag byte at body[at]
// (BIFF8) fits the record.
bool fits8(const Record &r, int at, unsigned cch)
{
    if (at + 1 > r.size)
        return false;
    const unsigned flags = r.body[at];
    return qint64(at) + 1 + qint64(cch) * ((flags & 1) ? 2 : 1) <= r.size;
}

// Whether characters (one or two bytes each) hold a NUL.
bool hasNul(const uchar *p, qint64 bytes, bool wide)
{
    if (!wide)
        return std::memchr(p, 0, size_t(bytes)) != nullptr;
    bool found = false; // (a loop the compiler runs several characters at a time)
    for (qint64 k = 0; k + 1 < bytes; k += 2)
        found |= (p[k] | p[k + 1]) == 0;
    return found;
}

// Whether count UTF-16 characters hold a surrogate (either half).
bool hasSurrogate(const uchar *p, qint64 count)
{
    bool found = false;
    for (qint64 k = 0; k < count; ++k)
        found |= (p[2 * k + 1] & 0xF8) == 0xD8;
    return found;
}

// Whether count UTF-16 characters hold a surrogate without its other half
// (such a text has no UTF-8 form, and other readers refuse the workbook).
bool loneSurrogate(const uchar *p, qint64 count)
{
    for (qint64 k = 0; k < count; ++k) {
        const char16_t c = char16_t(le16(p + 2 * k));
        if (QChar::isHighSurrogate(c) && k + 1 < count && QChar::isLowSurrogate(char16_t(le16(p + 2 * k + 2))))
            ++k;
        else if (QChar::isSurrogate(c))
            return true;
    }
    return false;
}

[[noreturn]] void unreadable(const QString &path) { damaged(ListKind::Xls, path, QStringLiteral("읽을 수 없음")); }

// Texts of an Excel 5.0 workbook, in its code page.
QString codePageText(const uchar *p, int n, unsigned codePage)
{
    const QByteArray bytes(reinterpret_cast<const char *>(p), n);
    QString text = codePage == 367 || (codePage >= 1200 && codePage < 1250)
                       ? QString::fromLatin1(bytes)
                       : plat::fromCodePage(bytes, QByteArray("CP" + QByteArray::number(codePage)).constData());
    return text.isEmpty() ? QString::fromLatin1(bytes) : text;
}

// Characters as stored (BIFF8): UTF-16 or one byte each.
void appendChars(QString &text, const uchar *p, qint64 n, bool wide)
{
    if (!wide) {
        text.append(QLatin1String(reinterpret_cast<const char *>(p), qsizetype(n)));
        return;
    }
    const qsizetype at = text.size();
    text.resize(at + qsizetype(n));
    qFromLittleEndian<quint16>(p, qsizetype(n), text.data() + at);
}

// A record and the CONTINUE records after it read as one run of bytes
// (BIFF8): the fields of a string stand whole in one record, its characters
// go on past a record edge behind a byte giving their width from there on.
// What is not there is damage (damaged(why)). The records are found as the
// reading reaches them.
class Continued {
public:
    // From the record at first, at byte `at` of its body.
    Continued(const QString &path, Bytes &bytes, qint64 first, const QString &why, int at = 0)
        : path_(path), why_(why), bytes_(bytes), at_(at)
    {
        const uchar *h = bytes.view(first, 4);
        parts_.push_back({first + 4, int(le16(h + 2))});
    }
    qint64 size()
    {
        while (discover()) {
        }
        qint64 n = 0;
        for (const Part &p : parts_)
            n += p.size;
        return n;
    }
    // Where the next field stands: the record's header and the byte of its body.
    qint64 where()
    {
        if (at_ >= parts_[size_t(part_)].size && has(part_ + 1)) {
            ++part_;
            at_ = 0;
        }
        return (parts_[size_t(part_)].body - 4) << 14 | at_;
    }
    // n bytes of fields, within one record (the next one when this one is read).
    const uchar *fields(int n)
    {
        if (at_ >= parts_[size_t(part_)].size) {
            if (!has(part_ + 1))
                fail();
            ++part_;
            at_ = 0;
        }
        const Part &p = parts_[size_t(part_)];
        if (at_ + n > p.size)
            fail();
        const uchar *out = bytes_.view(p.body + at_, n);
        at_ += n;
        return out;
    }
    unsigned u16() { return le16(fields(2)); }
    quint32 u32() { return le32(fields(4)); }
    // count characters, one or two bytes each (wide) up to a record edge;
    // appended to text when given, a NUL among them noted in nul, a
    // surrogate without its other half in lone.
    void chars(qint64 count, bool wide, QString *text = nullptr, bool *nul = nullptr, bool *lone = nullptr)
    {
        char16_t before = 0; // a high surrogate waiting for its other half
        while (count > 0) {
            if (at_ >= parts_[size_t(part_)].size) {
                if (!has(part_ + 1) || parts_[size_t(part_ + 1)].size < 1)
                    fail();
                ++part_;
                wide = *bytes_.view(parts_[size_t(part_)].body, 1) & 1;
                at_ = 1;
                continue;
            }
            const Part &part = parts_[size_t(part_)];
            const int width = wide ? 2 : 1;
            const qint64 n = std::min<qint64>(count, (part.size - at_) / width);
            if (n == 0)
                fail(); // half a character before the edge
            const uchar *p = bytes_.view(part.body + at_, n * width);
            if (nul && hasNul(p, n * width, wide))
                *nul = true;
            if (lone && (before || (wide && hasSurrogate(p, n))))
                for (qint64 k = 0; k < n; ++k) {
                    const char16_t c = char16_t(wide ? le16(p + 2 * k) : p[k]);
                    if (QChar::isHighSurrogate(before)) {
                        before = 0;
                        if (QChar::isLowSurrogate(c))
                            continue;
                        *lone = true;
                    }
                    if (QChar::isHighSurrogate(c))
                        before = c;
                    else if (QChar::isLowSurrogate(c))
                        *lone = true;
                }
            if (text)
                appendChars(*text, p, n, wide);
            at_ += int(n * width);
            count -= n;
        }
        if (lone && QChar::isHighSurrogate(before))
            *lone = true;
    }
    // bytes that are no characters (formatting runs), over record edges.
    void skip(qint64 bytes)
    {
        while (bytes > 0) {
            if (at_ >= parts_[size_t(part_)].size) {
                if (!has(part_ + 1))
                    fail();
                ++part_;
                at_ = 0;
                continue;
            }
            const qint64 n = std::min<qint64>(bytes, parts_[size_t(part_)].size - at_);
            at_ += int(n);
            bytes -= n;
        }
    }

private:
    struct Part {
        qint64 body; // in the stream
        int size;
    };
    // Finds the next CONTINUE record; false when there is none.
    bool discover()
    {
        if (done_)
            return false;
        const Part &last = parts_.back();
        const qint64 next = last.body + last.size;
        if (next + 4 > bytes_.size()) {
            done_ = true;
            return false;
        }
        const uchar *h = bytes_.view(next, 4);
        if (le16(h) != 0x003C) {
            done_ = true;
            return false;
        }
        parts_.push_back({next + 4, int(le16(h + 2))});
        return true;
    }
    bool has(int part)
    {
        while (int(parts_.size()) <= part)
            if (!discover())
                return false;
        return true;
    }
    [[noreturn]] void fail() const { damaged(ListKind::Xls, path_, why_); }
    QString path_, why_;
    Bytes &bytes_;
    QVarLengthArray<Part, 4> parts_;
    int part_ = 0, at_ = 0;
    bool done_ = false;
};

// The strings of the shared-string table (SST and its CONTINUE records) walk
// to their ends within the records; notes whether any has formatting runs,
// and where each starts (Continued::where) in starts.
void checkSharedStrings(const QString &path, Bytes &bytes, qint64 sst, bool *rich, bool *nul, std::vector<qint64> *starts)
{
    Continued c(path, bytes, sst, QStringLiteral("공유 문자열"));
    c.u32();
    const quint32 unique = c.u32();
    if (qint64(unique) * 3 > c.size())
        damaged(ListKind::Xls, path, QStringLiteral("공유 문자열 수"));
    starts->clear();
    starts->reserve(unique);
    bool lone = false;
    for (quint32 k = 0; k < unique; ++k) {
        starts->push_back(c.where());
        const uchar *head = c.fields(3);
        const unsigned cch = le16(head), flags = head[2];
        const qint64 runs = (flags & 0x08) ? c.u16() : 0;
        const qint64 ext = (flags & 0x04) ? c.u32() : 0;
        if (runs)
            *rich = true;
        c.chars(cch, flags & 1, nullptr, nul, &lone);
        if (lone)
            unreadable(path);
        c.skip(runs * 4 + ext);
    }
}

// The shared string starting where checkSharedStrings found it.
QString sharedString(const QString &path, Bytes &bytes, qint64 where)
{
    Continued c(path, bytes, where >> 14, QStringLiteral("공유 문자열"), int(where & 0x3FFF));
    const uchar *head = c.fields(3);
    const unsigned cch = le16(head), flags = head[2];
    if (flags & 0x08)
        c.u16();
    if (flags & 0x04)
        c.u32();
    QString text;
    text.reserve(cch);
    c.chars(cch, flags & 1, &text);
    return text;
}

// The text result of a formula: the STRING record at `at` (BIFF8: with its
// CONTINUE records, as the shared strings go on).
QString stringResult(const QString &path, Bytes &bytes, qint64 at, bool biff8, unsigned codePage)
{
    if (!biff8) {
        const Record r = recordAt(bytes, at);
        if (r.size < 2 || 2 + int(le16(r.body)) > r.size)
            damaged(ListKind::Xls, path, QStringLiteral("수식 결과"));
        return codePageText(r.body + 2, int(le16(r.body)), codePage);
    }
    Continued c(path, bytes, at, QStringLiteral("수식 결과"));
    const uchar *head = c.fields(3);
    const unsigned cch = le16(head);
    const bool wide = head[2] & 1;
    QString text;
    c.chars(cch, wide, &text);
    return text;
}

// Where a sheet's cells stand: by row, the stream offsets of its first cell
// record and past its last (a formula's text result after it included), for
// the sheet being read (indexSheet).
struct SheetIndex {
    QString name;
    qint64 bof = -1;
    quint32 rows = 0;  // the size its DIMENSION record gives: past the last row
    unsigned cols = 0; // and column
    std::vector<quint32> first, end;
    int unresulted = 0; // formulas below the names without a stored result
};

struct Scan {
    QFile file;
    std::unique_ptr<cfb::StreamReader> stream;
    std::unique_ptr<Bytes> bytes;
    QString path;
    qint64 fileSize = 0;
    QDateTime modified;
    QStringList lost; // what a rewrite would lose
    bool biff8 = true;
    bool date1904 = false;
    unsigned codePage = 1252; // of the texts of an Excel 5.0 workbook
    QVector<int> xfKinds; // what each cell format shows (sheetvalue::formatKind)
    QVector<bool> xfCoded; // whether its number format has a code of its own
    bool timesShown = false; // whether a number cell's format shows a date with a time
    bool nul = false;        // whether a text cell or shared string holds a NUL
    std::vector<qint64> strings; // where each shared string starts (Continued::where)
    QVector<SheetIndex> sheets;  // in the order the workbook lists them
    int indexed = -1;            // the one sheet whose rows are indexed
};

// Indexes the rows of sheet k (the records its scan checked), dropping the
// index of the sheet indexed before: one sheet's index is held at a time.
void indexSheet(Scan &scan, int k)
{
    if (scan.indexed == k)
        return;
    if (scan.indexed >= 0) {
        SheetIndex &was = scan.sheets[scan.indexed];
        std::vector<quint32>().swap(was.first);
        std::vector<quint32>().swap(was.end);
    }
    scan.indexed = -1;
    SheetIndex &sh = scan.sheets[k];
    sh.first.assign(sh.rows, ~quint32(0));
    sh.end.assign(sh.rows, 0);
    // The cell records of row reach to r.
    auto reach = [&](quint32 row, const Record &r) {
        if (row >= sh.first.size())
            return;
        if (sh.first[row] == ~quint32(0))
            sh.first[row] = quint32(r.at);
        sh.end[row] = quint32(r.at + 4 + r.size);
    };
    Bytes &bytes = *scan.bytes;
    int depth = 0;          // open BOF ... EOF blocks (a chart within the sheet)
    qint64 pendingRow = -1; // the row of a formula whose text result comes next
    for (qint64 at = sh.bof; sh.bof >= 0 && at + 4 <= bytes.size();) {
        const Record r = recordAt(bytes, at);
        at += 4 + r.size;
        if (r.type == 0x0809)
            ++depth;
        else if (r.type == 0x000A && --depth == 0)
            break;
        if (depth != 1 || r.type == 0x0809)
            continue;
        // Shared and array formulas may stand between a formula and its text.
        if (pendingRow >= 0 && r.type != 0x0207 && r.type != 0x04BC && r.type != 0x0221 && r.type != 0x0236)
            pendingRow = -1;
        switch (r.type) {
        case 0x0207: // STRING: the text result of the formula before
            if (pendingRow >= 0)
                reach(quint32(pendingRow), r);
            pendingRow = -1;
            break;
        case 0x0204: case 0x00FD: case 0x0203: case 0x027E: case 0x0201: case 0x0205: case 0x0006:
        case 0x00D6: case 0x00BD: case 0x00BE:
            if (r.size < 4)
                break;
            reach(le16(r.body), r);
            if (r.type == 0x0006 && r.size >= 14 && le16(r.body + 12) == 0xFFFF && r.body[6] == 0)
                pendingRow = le16(r.body); // a text, in the STRING record
            break;
        default: break;
        }
    }
    scan.indexed = k;
}

QString sheetName(const QByteArray &raw, bool biff8, unsigned codePage)
{
    const auto *p = reinterpret_cast<const uchar *>(raw.constData());
    const int cch = p[0];
    if (!biff8)
        return codePageText(p + 1, cch, codePage);
    QString name;
    appendChars(name, p + 2, cch, p[1] & 1);
    return name;
}

// Reads the workbook's records once: checks them, notes what a rewrite would
// lose and where each sheet's rows and each shared string stand.
std::unique_ptr<Scan> scanWorkbook(const QString &path)
{
    auto out = std::make_unique<Scan>();
    Scan &scan = *out;
    scan.path = path;
    scan.file.setFileName(path);
    if (!scan.file.open(QIODevice::ReadOnly))
        throw DbError(DbError::Kind::MissingTable, QStringLiteral("파일을 열 수 없습니다: %1").arg(plat::pathInMessage(path)));
    scan.fileSize = scan.file.size();
    scan.modified = QFileInfo(path).lastModified();
    if (scan.fileSize < 512 || !scan.file.peek(8).startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
        damaged(ListKind::Xls, path, QStringLiteral("엑셀 97-2003 파일이 아님"));
    try {
        try {
            scan.stream = std::make_unique<cfb::StreamReader>(scan.file, QStringLiteral("Workbook"));
        } catch (const DbError &e) {
            if (e.kind() != DbError::Kind::MissingTable)
                throw;
            scan.stream = std::make_unique<cfb::StreamReader>(scan.file, QStringLiteral("Book"));
        }
    } catch (const DbError &e) {
        if (e.kind() == DbError::Kind::Io)
            throw;
        damaged(ListKind::Xls, path, e.message());
    }
    scan.bytes = std::make_unique<Bytes>(*scan.stream);
    Bytes &bytes = *scan.bytes;
    checkRecords(path, bytes);
    if (bytes.size() < 4)
        damaged(ListKind::Xls, path, QStringLiteral("시작 레코드"));
    {
        const Record r = recordAt(bytes, 0);
        if (r.type != 0x0809 || r.size < 4)
            damaged(ListKind::Xls, path, QStringLiteral("시작 레코드"));
        scan.biff8 = le16(r.body) == 0x0600;
    }
    const bool biff8 = scan.biff8;
    QHash<unsigned, QString> codes; // number formats by their index
    QVector<QByteArray> xfs;
    QSet<unsigned> ownFormats; // the date, time and date-with-time formats our writer writes
    bool rich = false, nul = false;
    QSet<QString> lost;
    QVector<QByteArray> sheetNames; // as the sheet list holds them
    auto plainXf = [&](unsigned i) {
        if (i >= unsigned(xfs.size()))
            return false;
        const auto *x = reinterpret_cast<const uchar *>(xfs[int(i)].constData());
        return le16(x) == 0 && (le16(x + 2) == 0 || ownFormats.contains(le16(x + 2))) && (le16(x + 4) & 0x0004) == 0 && (x[6] == 0x20 || x[6] == 0) && x[7] == 0 && x[8] == 0
               && (le16(x + 10) & 0xFFFF) == 0 && (le32(x + 14) >> 26) == 0;
    };
    auto cellXf = [&](const Record &r, int at) {
        if (r.size >= at + 2 && !plainXf(le16(r.body + at)))
            lost.insert(QStringLiteral("셀 서식"));
    };
    std::vector<bool> numberXfs(0x10000); // the formats of number cells
    auto numberXf = [&](const Record &r, int at) {
        if (r.size >= at + 2)
            numberXfs[le16(r.body + at)] = true;
    };
    // The size records of each open BOF ... EOF block (a chart inside a
    // sheet has its own); a sheet's cells are sized by the first.
    struct Block {
        int dimensions = 0;
        quint32 endRow = 0, endCol = 0; // past the size
    };
    QVector<Block> blocks;
    QVector<quint32> sheetStarts; // where the sheet list says each sheet begins
    QSet<qsizetype> starts;       // where a BOF record stands
    int depth = 0; // open BOF ... EOF blocks
    QVector<qsizetype> topStarts; // the sheets' BOF records after the workbook's own
    QVector<SheetIndex> found;    // the sheets in the stream's order
    SheetIndex *sheet = nullptr;  // the one being read, at its own level
    qint64 pendingRow = -1;       // the row of a formula whose text result comes next
    auto unresulted = [&](qint64 row) {
        if (row > 0)
            ++sheet->unresulted;
    };
    for (qint64 at = 0; at + 4 <= bytes.size();) {
        const Record r = recordAt(bytes, at);
        at += 4 + r.size;
        if (r.type == 0 && r.size == 0)
            continue; // padding
        switch (r.type) {
        case 0x0809: // BOF: a new sheet (or a chart within one)
            blocks.append(Block{});
            starts.insert(r.at);
            if (depth == 0 && r.at > 0) {
                topStarts.append(r.at);
                found.append(SheetIndex{});
                found.last().bof = r.at;
            }
            ++depth;
            break;
        case 0x000A: // EOF
            if (--depth < 0)
                damaged(ListKind::Xls, path, QStringLiteral("시트 끝"));
            blocks.removeLast();
            break;
        case 0x0000: // the padding is left out above: an old format's record here
            damaged(ListKind::Xls, path, QStringLiteral("레코드 종류"));
        default: break;
        }
        // The records of a sheet at its own level (not of a chart within it).
        sheet = depth == 1 && !found.isEmpty() && r.type != 0x0809 ? &found.last() : nullptr;
        // A cell outside its sheet's size, or one before the sheet has a size.
        if (!blocks.isEmpty() && r.size >= 4) {
            const Block &b = blocks.last();
            switch (r.type) {
            case 0x0204: case 0x00FD: case 0x0203: case 0x027E: case 0x0201: case 0x0205: case 0x0006:
            case 0x00D6: case 0x00BD: case 0x00BE: {
                const unsigned row = le16(r.body);
                unsigned col = le16(r.body + 2);
                if ((r.type == 0x00BD || r.type == 0x00BE) && r.size >= 6)
                    col = std::max(col, le16(r.body + r.size - 2));
                if (b.dimensions == 0 || row >= b.endRow || col >= b.endCol)
                    damaged(ListKind::Xls, path, QStringLiteral("셀 위치"));
                break;
            }
            default: break;
            }
        }
        if (sheet) {
            // Shared and array formulas may stand between a formula and its text.
            if (pendingRow >= 0 && r.type != 0x0207 && r.type != 0x04BC && r.type != 0x0221 && r.type != 0x0236) {
                unresulted(pendingRow);
                pendingRow = -1;
            }
            if (r.type == 0x0006 && r.size >= 14) { // FORMULA: its result beside it
                const unsigned row = le16(r.body);
                if (le16(r.body + 12) != 0xFFFF) {
                    double d;
                    std::memcpy(&d, r.body + 6, 8);
                    if (!std::isfinite(d))
                        unresulted(row);
                } else if (r.body[6] == 0) {
                    pendingRow = row; // text, in the STRING record
                } else if (r.body[6] > 2) {
                    unresulted(row); // an empty text: what is written without a result
                }
            }
        } else if (pendingRow >= 0 && r.type != 0x0207) {
            pendingRow = -1;
        }
        switch (r.type) {
        case 0x0200: { // DIMENSION: the sheet's rows are indexed by it
            // A second one is damage (other readers resize the cells by it).
            if (blocks.isEmpty() || ++blocks.last().dimensions > 1 || r.size < (biff8 ? 14 : 10))
                damaged(ListKind::Xls, path, QStringLiteral("시트 크기"));
            const quint32 firstRow = biff8 ? le32(r.body) : le16(r.body);
            const quint32 endRow = biff8 ? le32(r.body + 4) : le16(r.body + 2);
            const unsigned firstCol = le16(r.body + (biff8 ? 8 : 4)), endCol = le16(r.body + (biff8 ? 10 : 6));
            if (firstRow > endRow || endRow > kXlsLimits.rows || firstCol > endCol || int(endCol) > kXlsLimits.columns)
                damaged(ListKind::Xls, path, QStringLiteral("시트 크기"));
            blocks.last().endRow = endRow;
            blocks.last().endCol = endCol;
            if (sheet) {
                sheet->rows = endRow;
                sheet->cols = endCol;
            }
            break;
        }
        case 0x0204: // LABEL
            if (r.size < 8 || (biff8 ? !fits8(r, 8, le16(r.body + 6)) : 8 + int(le16(r.body + 6)) > r.size))
                damaged(ListKind::Xls, path, QStringLiteral("글자 셀"));
            if (biff8 ? hasNul(r.body + 9, qint64(le16(r.body + 6)) * ((r.body[8] & 1) ? 2 : 1), r.body[8] & 1)
                      : hasNul(r.body + 8, le16(r.body + 6), false))
                nul = true;
            if (biff8 && (r.body[8] & 1) && loneSurrogate(r.body + 9, le16(r.body + 6)))
                unreadable(path);
            cellXf(r, 4);
            break;
        case 0x00D6: // RSTRING
            if (r.size < 8 || (biff8 ? !fits8(r, 8, le16(r.body + 6)) : 8 + int(le16(r.body + 6)) > r.size))
                damaged(ListKind::Xls, path, QStringLiteral("글자 셀"));
            if (biff8 ? hasNul(r.body + 9, qint64(le16(r.body + 6)) * ((r.body[8] & 1) ? 2 : 1), r.body[8] & 1)
                      : hasNul(r.body + 8, le16(r.body + 6), false))
                nul = true;
            lost.insert(QStringLiteral("글자 서식"));
            break;
        case 0x0085: // BOUNDSHEET
            if (r.size < 7 || (biff8 ? !fits8(r, 7, r.body[6]) : 7 + int(r.body[6]) > r.size))
                damaged(ListKind::Xls, path, QStringLiteral("시트 이름"));
            sheetStarts.append(le32(r.body));
            sheetNames.append(QByteArray(reinterpret_cast<const char *>(r.body + 6), r.size - 6));
            if (r.body[4] != 0 || r.body[5] != 0)
                lost.insert(QStringLiteral("숨긴 시트나 차트 시트"));
            break;
        case 0x041E: // FORMAT
            if (biff8 ? r.size < 4 || !fits8(r, 4, le16(r.body + 2)) : r.size < 3 || 3 + int(r.body[2]) > r.size)
                damaged(ListKind::Xls, path, QStringLiteral("표시 형식"));
            {
                QString code;
                if (!biff8)
                    code = QString::fromLatin1(reinterpret_cast<const char *>(r.body + 3), r.body[2]);
                else if (r.body[4] & 1)
                    for (unsigned k = 0; k < le16(r.body + 2); ++k)
                        code += QChar(char16_t(le16(r.body + 5 + 2 * k)));
                else
                    code = QString::fromLatin1(reinterpret_cast<const char *>(r.body + 5), le16(r.body + 2));
                codes.insert(le16(r.body), code);
                for (const int kind : {sheetvalue::Date, sheetvalue::Time, sheetvalue::DateTime})
                    if (biff8 && (r.body[4] & 1) && code == QLatin1String(biff::detail::dateFormat(kind)))
                        ownFormats.insert(le16(r.body));
            }
            break;
        case 0x0022: // DATEMODE
            scan.date1904 = r.size >= 2 && le16(r.body) == 1;
            break;
        case 0x0042: // CODEPAGE
            if (r.size >= 2)
                scan.codePage = le16(r.body);
            break;
        case 0x0207: // STRING (a formula's text)
            stringResult(path, bytes, r.at, biff8, scan.codePage); // its characters fit its records
            pendingRow = -1;
            break;
        case 0x00FC: // SST
            checkSharedStrings(path, bytes, r.at, &rich, &nul, &scan.strings);
            break;
        case 0x00E0: // XF
            xfs.append(QByteArray(reinterpret_cast<const char *>(r.body), r.size).leftJustified(20, '\0'));
            break;
        case 0x0203: case 0x027E: case 0x00FD: case 0x0201: // NUMBER RK LABELSST BLANK
            cellXf(r, 4);
            if (r.type == 0x0203 || r.type == 0x027E)
                numberXf(r, 4);
            break;
        case 0x00BD: case 0x00BE: // MULRK MULBLANK: xf of each cell
            for (int at = 4; at + 2 <= r.size - 2; at += r.type == 0x00BD ? 6 : 2) {
                cellXf(r, at);
                if (r.type == 0x00BD)
                    numberXf(r, at);
            }
            break;
        case 0x0006: case 0x0406: case 0x0221: case 0x04BC: case 0x0236:
            lost.insert(QStringLiteral("수식"));
            if (r.type == 0x0006)
                numberXf(r, 4);
            break;
        case 0x0018: case 0x0023: case 0x01AE: case 0x0017:
            lost.insert(QStringLiteral("이름이나 외부 참조"));
            break;
        case 0x001C: case 0x005D: case 0x00EC: case 0x00EB: case 0x01B6: case 0x007F: case 0x00E9:
            lost.insert(QStringLiteral("메모나 그림"));
            break;
        case 0x00E5: lost.insert(QStringLiteral("병합된 셀")); break;
        case 0x01B8: lost.insert(QStringLiteral("하이퍼링크")); break;
        case 0x01B0: case 0x01B1: case 0x0879: lost.insert(QStringLiteral("조건부 서식")); break;
        case 0x01B2: case 0x01BE: lost.insert(QStringLiteral("데이터 유효성")); break;
        case 0x009D: case 0x009E: lost.insert(QStringLiteral("자동 필터")); break;
        case 0x002F: lost.insert(QStringLiteral("암호")); break;
        case 0x0205: // BOOLERR: true/false is kept, an error value is not
            if (r.size < 8 || r.body[7] != 0)
                lost.insert(QStringLiteral("오류 값"));
            break;
        case 0x007D: lost.insert(QStringLiteral("열 너비")); break;
        case 0x0041: lost.insert(QStringLiteral("틀 고정")); break;
        case 0x0208: // ROW: hidden, own height or format
            if (r.size >= 14 && (le16(r.body + 12) & 0xE0))
                lost.insert(QStringLiteral("행 높이나 서식"));
            break;
        case 0x0012: case 0x0013: // PROTECT PASSWORD
            if (r.size >= 2 && le16(r.body) != 0)
                lost.insert(QStringLiteral("보호"));
            break;
        case 0x0014: case 0x0015: // HEADER FOOTER
            if (r.size > 0)
                lost.insert(QStringLiteral("머리글이나 바닥글"));
            break;
        default: break;
        }
    }
    if (depth != 0)
        damaged(ListKind::Xls, path, QStringLiteral("시트 끝"));
    // The sheet list and the sheets must agree: each sheet it names begins
    // with a BOF record, and each sheet is named.
    for (const quint32 at : sheetStarts)
        if (!starts.contains(qsizetype(at)))
            damaged(ListKind::Xls, path, QStringLiteral("시트 위치"));
    for (const qsizetype at : topStarts)
        if (!sheetStarts.contains(quint32(at)))
            damaged(ListKind::Xls, path, QStringLiteral("시트 위치"));
    for (const QByteArray &x : xfs) {
        const unsigned format = le16(reinterpret_cast<const uchar *>(x.constData()) + 2);
        scan.xfKinds.append(sheetvalue::formatKind(int(format), codes.value(format)));
        scan.xfCoded.append(codes.contains(format));
        if (numberXfs[size_t(scan.xfKinds.size() - 1)] && scan.xfKinds.last() == sheetvalue::DateTime)
            scan.timesShown = true;
    }
    for (int i = 0; i < sheetStarts.size(); ++i) {
        const QString name = sheetName(sheetNames[i], biff8, scan.codePage);
        if (biff8 && (sheetNames[i][1] & 1) && loneSurrogate(reinterpret_cast<const uchar *>(sheetNames[i].constData()) + 2, name.size()))
            unreadable(path);
        SheetIndex s;
        for (SheetIndex &f : found)
            if (f.bof == qint64(sheetStarts[i]))
                s = std::move(f);
        s.name = name;
        scan.sheets.append(std::move(s));
    }
    if (rich)
        lost.insert(QStringLiteral("글자 서식"));
    if (nul)
        lost.insert(QStringLiteral("NUL 글자가 든 글"));
    scan.nul = nul;
    if (!biff8)
        lost.insert(QStringLiteral("엑셀 5.0 형식"));
    scan.lost = QStringList(lost.begin(), lost.end());
    scan.lost.sort();
    return out;
}

// The cells of a sheet row, decoded from its records: texts, numbers,
// true/false, error values as their text ("#N/A"), the stored results of
// formulas (a text result in the STRING record after), and numbers whose
// format shows more than a number as sheetvalue::numberValue reads them.
class CellReader {
public:
    explicit CellReader(Scan &scan) : scan_(scan) {}
    // The cells of row `row` of sheet k, as wide as the sheet.
    void read(int k, quint32 row, QVector<QVariant> &cells)
    {
        static const QHash<int, QString> errors = {
            {0x00, QStringLiteral("#NULL!")}, {0x07, QStringLiteral("#DIV/0!")}, {0x0F, QStringLiteral("#VALUE!")},
            {0x17, QStringLiteral("#REF!")},  {0x1D, QStringLiteral("#NAME?")},  {0x24, QStringLiteral("#NUM!")},
            {0x2A, QStringLiteral("#N/A")}};
        indexSheet(scan_, k);
        const SheetIndex &sh = scan_.sheets[k];
        cells.fill(QVariant(), int(sh.cols));
        if (row >= sh.first.size() || sh.first[row] == ~quint32(0))
            return;
        Bytes &bytes = *scan_.bytes;
        auto put = [&](unsigned r, unsigned c, const QVariant &v) {
            if (r == row && c < unsigned(cells.size()) && v.isValid())
                cells[int(c)] = v;
        };
        auto text = [](const QString &t) { return t.isEmpty() ? QVariant() : QVariant(t); };
        qint64 textOf = -1; // the column whose text result comes next
        int depth = 0;      // of a block within the sheet (a chart)
        for (qint64 at = sh.first[row]; at < qint64(sh.end[row]);) {
            const Record r = recordAt(bytes, at);
            at += 4 + r.size;
            if (r.type == 0x0809)
                ++depth;
            else if (r.type == 0x000A)
                --depth;
            if (depth != 0)
                continue;
            if (textOf >= 0 && r.type != 0x0207 && r.type != 0x04BC && r.type != 0x0221 && r.type != 0x0236)
                textOf = -1;
            if (r.type == 0x0207) { // STRING: the text result of the formula before (its record may be short)
                if (textOf >= 0)
                    put(row, unsigned(textOf), text(cutAtNul(stringResult(scan_.path, bytes, r.at, scan_.biff8, scan_.codePage))));
                textOf = -1;
                continue;
            }
            if (r.size < 6)
                continue;
            const unsigned rr = le16(r.body), col = le16(r.body + 2);
            switch (r.type) {
            case 0x0204: // LABEL
            case 0x00D6: // RSTRING
                if (r.size >= 8) {
                    const unsigned cch = le16(r.body + 6);
                    QString t;
                    if (scan_.biff8)
                        appendChars(t, r.body + 9, cch, r.body[8] & 1);
                    else
                        t = codePageText(r.body + 8, int(cch), scan_.codePage);
                    put(rr, col, text(scan_.nul ? cutAtNul(t) : t));
                }
                break;
            case 0x00FD: // LABELSST
                if (r.size >= 10) {
                    const quint32 i = le32(r.body + 6);
                    if (i < scan_.strings.size())
                        put(rr, col, text(scan_.nul ? cutAtNul(sharedString(scan_.path, bytes, scan_.strings[i]))
                                                    : sharedString(scan_.path, bytes, scan_.strings[i])));
                }
                break;
            case 0x0205: // BOOLERR
                if (r.size >= 8)
                    put(rr, col, r.body[7] == 0 ? QVariant(r.body[6] != 0) : QVariant(errors.value(r.body[6])));
                break;
            case 0x0006: // FORMULA: its result beside it
                if (r.size < 14)
                    break;
                if (le16(r.body + 12) != 0xFFFF) {
                    double d;
                    std::memcpy(&d, r.body + 6, 8);
                    if (std::isfinite(d))
                        put(rr, col, number(d, le16(r.body + 4), true));
                    break;
                }
                switch (r.body[6]) {
                case 0: textOf = rr == row ? qint64(col) : -1; break; // text, in the STRING record
                case 1: put(rr, col, r.body[8] != 0); break;
                case 2: put(rr, col, errors.value(r.body[8])); break;
                default: break;
                }
                break;
            case 0x0203: // NUMBER
                if (r.size >= 14) {
                    double d;
                    std::memcpy(&d, r.body + 6, 8);
                    put(rr, col, number(d, le16(r.body + 4), false));
                }
                break;
            case 0x027E: // RK
                if (r.size >= 10)
                    put(rr, col, number(rk(le32(r.body + 6)), le16(r.body + 4), false));
                break;
            case 0x00BD: // MULRK
                for (int a = 4, c = int(col); a + 6 <= r.size - 2; a += 6, ++c)
                    put(rr, unsigned(c), number(rk(le32(r.body + a + 2)), le16(r.body + a), false));
                break;
            default: break;
            }
        }
    }

private:
    static QString cutAtNul(QString t)
    {
        // As other readers give it: a NUL ends the text.
        if (const qsizetype nul = t.indexOf(QChar(0)); nul >= 0)
            t.truncate(nul);
        return t;
    }
    static double rk(quint32 v)
    {
        double d;
        if (v & 2) {
            d = double(qint32(v) >> 2);
        } else {
            const quint64 bits = quint64(v & 0xFFFFFFFC) << 32;
            std::memcpy(&d, &bits, 8);
        }
        return (v & 1) ? d / 100 : d;
    }
    // A number of a cell of format xf: a plain number in a format without a
    // code of its own, else as its format shows it.
    QVariant number(double d, unsigned xf, bool always) const
    {
        const int kind = scan_.xfKinds.value(int(xf));
        if (!always && !kind && !scan_.xfCoded.value(int(xf)))
            return d;
        return sheetvalue::numberValue(d, kind, scan_.date1904);
    }
    Scan &scan_;
};

int sheetIndex(const Scan &scan, const QString &sheet)
{
    QString want = sheet;
    if (want.endsWith(QLatin1Char('$')))
        want.chop(1);
    int index = -1;
    for (int i = 0; i < scan.sheets.size(); ++i)
        if (scan.sheets[i].name.compare(want, Qt::CaseInsensitive) == 0)
            index = i;
    if (index < 0)
        throw DbError(DbError::Kind::MissingTable, QStringLiteral("'%1' 시트가 없습니다: %2").arg(plat::pathInMessage(sheet), plat::pathInMessage(scan.path)));
    return index;
}

// A sheet may not claim far more cells than its file could hold.
void checkSheetSize(const Scan &scan, const SheetIndex &sh)
{
    if (quint64(sh.rows) * quint64(sh.cols) > std::max<quint64>(1u << 20, quint64(scan.fileSize) * 16))
        damaged(ListKind::Xls, scan.path, QStringLiteral("시트 크기"));
}

// The cells of a changed row: each marked field's value in its column (the
// others' cells as they stand), a number shown as text in a text column
// kept a number while unchanged.
void putRow(QVector<QVariant> &cells, const Row &row, const QVector<FieldDef> &fields, const QVector<int> &columns, quint64 marked)
{
    for (int f = 0; f < fields.size() && f < row.size(); ++f) {
        if (!isMarked(marked, f))
            continue;
        const int col = f < columns.size() ? columns[f] : f;
        if (cells.size() <= col)
            cells.resize(col + 1);
        const QVariant old = cells[col];
        const QVariant &v = row[f];
        QVariant cell;
        if (v.isValid() && !(v.typeId() == QMetaType::QString && v.toString().isEmpty())) {
            const FieldType type = fields[f].type;
            if (type == FieldType::Number)
                cell = v.toDouble();
            else if (sheetvalue::typedCell(type))
                cell = sheetvalue::fieldValue(v, type); // as dates and true/false
            else
                cell = valueToText(v, type);
        }
        if (old.typeId() == QMetaType::Double && cell.typeId() == QMetaType::QString && cell.toString() == sheetvalue::numberText(old.toDouble()))
            cell = old;
        cells[col] = cell;
    }
}

// Writes the workbook anew, each sheet's rows read from the file as the
// writer asks for them: the rows of sheet k up to `end` (past the last
// edited one) changed as edited(sheet row, its changed fields) gives them
// (nullptr: as the file holds it; the fields left as they are: all). Refused (the file unchanged) when the workbook holds what the
// rewrite would lose, or the sheet would pass the format's rows.
void writeSheetEdits(Scan &scan, int k, qint64 end, const QVector<FieldDef> &fields, const QVector<int> &columns,
                     const std::function<const Row *(quint32, quint64 *)> &edited, const Progress &progress)
{
    if (!scan.lost.isEmpty())
        throw DbError(DbError::Kind::NotSupported,
                      QStringLiteral("이 엑셀 파일에는 다시 쓰면 잃게 되는 내용(%1)이 있어 변경 내용을 저장하지 않았습니다. "
                                     "파일은 바뀌지 않았습니다. '엑셀로 저장'으로 새 파일에 저장하십시오.")
                          .arg(scan.lost.join(QStringLiteral(", "))));
    if (end > kXlsLimits.rows)
        throw DbError(DbError::Kind::ReadOnly, QStringLiteral("엑셀 97-2003 시트에는 65536행까지만 쓸 수 있습니다."));
    for (const SheetIndex &sh : scan.sheets)
        checkSheetSize(scan, sh);
    CellReader reader(scan);
    QVector<QVariant> cells;
    QVector<biff::SheetRows> sheets;
    // Without dates with times among the cells or the fields, no column
    // holds a time of day: the writer reads the rows once.
    const bool times = scan.timesShown || std::any_of(fields.begin(), fields.end(), [](const FieldDef &f) { return f.type == FieldType::Timestamp; });
    for (int i = 0; i < scan.sheets.size(); ++i) {
        const SheetIndex &sh = scan.sheets[i];
        biff::SheetRows rows;
        rows.name = sh.name;
        rows.count = i == k ? std::max(qint64(sh.rows), end) : qint64(sh.rows);
        if (!times)
            rows.timed = QVector<bool>();
        rows.rowAt = [&, i](qint64 r) -> const QVector<QVariant> & {
            reader.read(i, quint32(r), cells);
            quint64 marked = ~quint64(0);
            if (i == k)
                if (const Row *row = edited(quint32(r), &marked))
                    putRow(cells, *row, fields, columns, marked);
            return cells;
        };
        sheets.append(rows);
    }
    biff::writeWorkbook(scan.path, sheets, progress);
}

} // namespace

// ---- the records of a sheet read as they are asked for

struct XlsRows::Impl {
    std::unique_ptr<Scan> scan;
    int sheet = -1;
    ListData list;
    qint64 count = 0;
    RowWindow window;
    QVector<QVariant> cells;
};

XlsRows::XlsRows(const QString &path, const QString &sheet) : d(std::make_unique<Impl>())
{
    d->scan = scanWorkbook(path);
    Scan &scan = *d->scan;
    d->sheet = sheetIndex(scan, sheet);
    const SheetIndex &sh = scan.sheets[d->sheet];
    ListData &l = d->list;
    l.kind = ListKind::Xls;
    l.file = path;
    l.table = sheet;
    if (sh.unresulted > 0)
        l.notices << QStringLiteral("엑셀 파일의 수식 %1개는 계산된 결과가 파일에 없어(또는 결과가 빈 글이어서) 빈 값으로 보입니다. "
                                    "수식의 결과를 저장하지 않는 프로그램으로 만든 파일이면 엑셀에서 열어 다시 저장하십시오: %2")
                         .arg(sh.unresulted)
                         .arg(plat::pathInMessage(path));
    if (sh.rows == 0 || sh.cols == 0) {
        l.fields.append({QStringLiteral("F1"), FieldType::Alpha, 255});
        return;
    }
    checkSheetSize(scan, sh);
    indexSheet(scan, d->sheet);
    // The last row with a value and what each column holds; row 0 names
    // the fields.
    CellReader reader(scan);
    const int ncols = int(sh.cols);
    quint32 lastRow = 0;
    QVector<int> kinds(ncols, 0);
    QVector<QVariant> header(ncols);
    for (quint32 r = 0; r < sh.rows; ++r) {
        if (sh.first[r] == ~quint32(0))
            continue;
        reader.read(d->sheet, r, d->cells);
        for (int c = 0; c < ncols; ++c) {
            const QVariant &v = d->cells[c];
            const int kind = sheetvalue::kindOf(v);
            if (!kind)
                continue;
            lastRow = r;
            if (r == 0)
                header[c] = v;
            else
                kinds[c] |= kind;
        }
    }
    QSet<QString> seen;
    for (int c = 0; c < ncols; ++c) {
        QString name = sheetvalue::fieldValue(header[c], FieldType::Alpha).toString().trimmed();
        if (name.isEmpty())
            name = QStringLiteral("F%1").arg(c + 1);
        QString unique = name;
        for (int n = 1; seen.contains(unique.toUpper()); ++n)
            unique = name + QString::number(n);
        seen.insert(unique.toUpper());
        const FieldType type = sheetvalue::columnType(kinds[c]);
        l.fields.append({unique, type, type == FieldType::Alpha ? 255 : 0});
        l.columns.append(c);
    }
    d->count = lastRow;
}

XlsRows::~XlsRows() = default;

const ListData &XlsRows::list() const { return d->list; }

qint64 XlsRows::count() const { return d->count; }

const Row &XlsRows::row(qint64 index)
{
    if (const Row *held = d->window.find(index))
        return *held;
    Row &row = d->window.take(index);
    // Record index i is sheet row i + 1, below the names.
    CellReader(*d->scan).read(d->sheet, quint32(index + 1), d->cells);
    row.resize(d->list.fields.size());
    for (int c = 0; c < row.size(); ++c)
        row[c] = sheetvalue::fieldValue(d->cells.value(c), d->list.fields[c].type);
    return d->window.keep(index);
}

bool XlsRows::writeEdits(const RowEdits &edits, const Progress &progress)
{
    if (!edits.deletedIndexes().empty())
        refuseChange(d->list, QStringLiteral("레코드를 지울"));
    // A file changed since it was read is read again: the rows stand by
    // their sheet rows.
    const QFileInfo now(d->scan->path);
    if (now.size() != d->scan->fileSize || now.lastModified() != d->scan->modified) {
        d->scan = scanWorkbook(d->scan->path);
        d->sheet = sheetIndex(*d->scan, d->list.table);
    }
    d->window = RowWindow();
    writeSheetEdits(*d->scan, d->sheet, edits.end() + 1, d->list.fields, d->list.columns,
                    [&](quint32 r, quint64 *marked) -> const Row * {
                        const Row *row = r == 0 ? nullptr : edits.row(qint64(r) - 1);
                        if (row)
                            *marked = edits.changedFields(qint64(r) - 1);
                        return row;
                    },
                    progress);
    return false;
}

QStringList xlsSheetNames(const QString &path)
{
    const std::unique_ptr<Scan> scan = scanWorkbook(path);
    QStringList out;
    for (const SheetIndex &sh : scan->sheets)
        out << sh.name + QLatin1Char('$');
    return out;
}

ListData readXls(const QString &path, const QString &sheet)
{
    XlsRows rows(path, sheet);
    ListData d = rows.list();
    for (qint64 i = 0; i < rows.count(); ++i) {
        d.rows.append(rows.row(i));
        d.places.append(i + 1);
    }
    return d;
}

void writeXlsRows(ListData &data, const QVector<int> &changed)
{
    const std::unique_ptr<Scan> scan = scanWorkbook(data.file);
    const int k = sheetIndex(*scan, data.table);
    QHash<quint32, int> rowOf; // sheet row -> index into data.rows
    QVector<qint64> places = data.places;
    qint64 next = places.isEmpty() ? 1 : places.last() + 1;
    qint64 end = 0;
    for (int idx : changed) {
        if (idx < 0 || idx >= data.rows.size())
            continue;
        const bool isNew = idx >= places.size();
        const qint64 sheetRow = isNew ? next++ : places[idx];
        if (sheetRow >= kXlsLimits.rows)
            throw DbError(DbError::Kind::ReadOnly, QStringLiteral("엑셀 97-2003 시트에는 65536행까지만 쓸 수 있습니다."));
        rowOf.insert(quint32(sheetRow), idx);
        end = std::max(end, sheetRow + 1);
        if (isNew)
            places.append(sheetRow);
    }
    writeSheetEdits(*scan, k, end, data.fields, data.columns,
                    [&](quint32 r, quint64 *) -> const Row * {
                        const auto it = rowOf.constFind(r);
                        return it == rowOf.cend() ? nullptr : &data.rows[*it];
                    },
                    {});
    data.places = places;
}

} // namespace plat::db
