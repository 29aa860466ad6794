#include "platform/PathInMessage.h"
#include "platform/db/Paradox.h"
#include "platform/db/ListFile.h"

#include "platform/TextCodec.h"
#include "platform/db/NewMemoFile.h"
#include "platform/db/ReplaceFile.h"
#include "platform/db/RowEdits.h"
#include "platform/db/RowWindow.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTime>

extern "C" {
#include <paradox.h>
}

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

namespace plat::db {

QString storedText(QString text)
{
    if (const qsizetype zero = text.indexOf(QChar(0)); zero >= 0)
        text.truncate(zero);
    return text;
}

namespace {

// The extension with letter k in upper case where bit k of mask is set.
QString caseForm(QString extension, int mask)
{
    for (qsizetype k = 0; k < extension.size(); ++k)
        extension[k] = mask & (1 << k) ? extension[k].toUpper() : extension[k].toLower();
    return extension;
}

// Paradox dates count days from 1 January of year 1; pxlib works in serial day numbers.
constexpr long kSdnOffset = 1721425;
constexpr long long kMsPerDay = 86400000LL;
// Days from 1 January of year 1 to 31 December 9999: dates beyond are damage.
constexpr long kMaxDays = 3652059;

void bootOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { PX_boot(); });
}

struct PxErrors {
    QString last; // in Korean
};

// What went wrong, from pxlib's English message.
QString pxReason(const QByteArray &msg)
{
    const QByteArray m = msg.toLower();
    if (m.contains("memory"))
        return QStringLiteral("메모리가 모자람");
    if (m.contains("open") || m.contains("create") || m.contains("stream"))
        return QStringLiteral("파일을 열 수 없음");
    if (m.contains("header") || m.contains("head "))
        return QStringLiteral("머리글을 읽을 수 없음");
    if (m.contains("block"))
        return QStringLiteral("데이터 블록이 잘못됨");
    if (m.contains("record"))
        return QStringLiteral("레코드가 잘못됨");
    if (m.contains("blob"))
        return QStringLiteral("메모가 잘못됨");
    return QStringLiteral("형식이 잘못됨");
}

void errorHandler(pxdoc_t *, int, const char *msg, void *data)
{
    if (data && msg)
        static_cast<PxErrors *>(data)->last = pxReason(QByteArray(msg));
}

// Owns one pxlib document.
class PxDoc {
public:
    PxDoc()
    {
        bootOnce();
        doc = PX_new3(errorHandler, nullptr, nullptr, nullptr, &errors);
    }
    ~PxDoc()
    {
        if (doc) {
            if (opened)
                PX_close(doc);
            PX_delete(doc);
        }
        if (fp)
            std::fclose(fp); // PX_close leaves a stream it was given open
    }
    PxDoc(const PxDoc &) = delete;
    PxDoc &operator=(const PxDoc &) = delete;

    pxdoc_t *doc = nullptr;
    bool opened = false;
    FILE *fp = nullptr;
    PxErrors errors;
};

void putU16(char *at, qint64 v)
{
    at[0] = char(v & 0xFF);
    at[1] = char((v >> 8) & 0xFF);
}

void putU32(char *at, qint64 v)
{
    putU16(at, v & 0xFFFF);
    putU16(at + 2, (v >> 16) & 0xFFFF);
}

quint32 getU32(const char *at)
{
    const auto *u = reinterpret_cast<const uchar *>(at);
    return quint32(u[0]) | (quint32(u[1]) << 8) | (quint32(u[2]) << 16) | (quint32(u[3]) << 24);
}

// Memo files are made of 4 KiB blocks, the first one a header. A value up
// to 2 KiB shares a block (type 3) with others: up to 64 of them, each in
// whole 16-byte pieces after a table of slots (piece, pieces, number, bytes
// in the last piece). A longer one has blocks of its own (type 2) behind a
// head of 9 bytes (type, blocks, length, number). The last 10 bytes of a
// memo field name where the value is (the block's offset, its slot or FF),
// its length and its number; the bytes before them hold its start.
constexpr int kMemoBlock = 4096;
constexpr int kMemoTail = 10;
constexpr int kMemoLeader = 10; // the start of a value kept in the record
constexpr int kSharedMax = 2048;
constexpr int kSharedSlots = 64;
constexpr int kSharedFirstPiece = 21; // after the head (12 bytes) and the slots (64 x 5)
constexpr int kOwnHead = 9;

bool isMemo(const FieldDef &f) { return f.type == FieldType::Alpha && f.size > kMaxAlphaSize; }

// A stored text as it reads: one that decodes to nothing (the UTF-8 mark
// alone) is empty as well.
QVariant textValue(const QByteArray &bytes)
{
    const QString text = plat::decodeAnsi(bytes);
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Reads the values of memo fields from the memo file, every place checked
// against the file. The file is read a piece at a time (values of the same
// block lie together); a value records name again is decoded once while any
// of them holds it, so that memory and time follow the files' sizes however
// many records name one place.
class MemoIn {
public:
    MemoIn(const QString &tablePath) : file_(memoFileOf(tablePath))
    {
        if (file_.open(QIODevice::ReadOnly))
            fileSize_ = file_.size();
    }
    // The value of the memo field at data (len bytes with its tail); null
    // when empty. Throws DbError(BadFormat) when the memo file is missing or
    // does not hold it.
    QVariant text(const char *data, int len, const QString &field)
    {
        const int leader = len - kMemoTail;
        if (leader < 0)
            return {};
        const quint32 size = getU32(data + leader + 4);
        if (size == 0)
            return {};
        if (size <= quint32(leader))
            return textValue(QByteArray(data, qsizetype(size)));
        const quint32 place = getU32(data + leader);
        if (place == lastPlace_ && size == lastSize_)
            return last_;
        const bool own = size > kSharedMax;
        if (own) {
            if (const auto it = held_.constFind(place); it != held_.cend() && it->size == size)
                return keep(place, size, it->text.isEmpty() ? QVariant() : QVariant(it->text));
        }
        const QVariant v = textValue(bytes(place, size, field));
        if (own) {
            if (held_.size() >= heldRoom_) {
                // Values no record holds any more go.
                for (auto it = held_.begin(); it != held_.end();)
                    it = it->text.isDetached() ? held_.erase(it) : std::next(it);
                heldRoom_ = std::max<qsizetype>(kHeldRoom, 2 * held_.size());
            }
            held_.insert(place, {size, v.toString()});
        }
        return keep(place, size, v);
    }

    // The stored bytes of the memo field at data and the place in the memo
    // file they come from (0 for a value kept in the record). Throws as text.
    QByteArray stored(const char *data, int len, const QString &field, quint32 &place)
    {
        place = 0;
        const int leader = len - kMemoTail;
        const quint32 size = leader < 0 ? 0 : getU32(data + leader + 4);
        if (size == 0)
            return {};
        if (size <= quint32(leader))
            return QByteArray(data, qsizetype(size));
        place = getU32(data + leader);
        return bytes(place, size, field);
    }

private:
    struct Held {
        quint32 size;
        QString text; // shares its characters with the values read
    };
    static constexpr qsizetype kHeldRoom = 64;
    static constexpr qint64 kPiece = 64 * 1024;

    QVariant keep(quint32 place, quint32 size, const QVariant &v)
    {
        lastPlace_ = place;
        lastSize_ = size;
        last_ = v;
        return v;
    }
    [[noreturn]] void damaged(const QString &field) const
    {
        throw DbError(DbError::Kind::BadFormat, QStringLiteral("메모 파일이 없거나 손상되어 '%1' 필드의 값을 읽을 수 없습니다: %2")
                                                     .arg(field, plat::pathInMessage(file_.fileName())));
    }
    // n bytes of the memo file at at, all within one of its blocks; null
    // when the file does not hold them.
    const char *within(qint64 at, qint64 n)
    {
        if (at < 0 || n > kMemoBlock || at + n > fileSize_)
            return nullptr;
        if (at < pieceAt_ || at + n > pieceAt_ + piece_.size()) {
            const qint64 from = at & ~qint64(kMemoBlock - 1);
            piece_.resize(qsizetype(std::min(kPiece, fileSize_ - from)));
            if (!file_.seek(from) || file_.read(piece_.data(), piece_.size()) != piece_.size()) {
                piece_.clear();
                pieceAt_ = 0;
                return nullptr;
            }
            pieceAt_ = from;
        }
        return piece_.constData() + (at - pieceAt_);
    }
    // The bytes of the value at place.
    QByteArray bytes(quint32 place, quint32 size, const QString &field)
    {
        const int slot = int(place & 0xFF);
        const qint64 at = place & 0xFFFFFF00u;
        const char *head = at == 0 ? nullptr : within(at, 12);
        if (!head)
            damaged(field);
        if (head[0] == 2 && slot == 0xFF) {
            const qint64 room = qint64(uint8_t(head[1]) | (uint8_t(head[2]) << 8)) * kMemoBlock - kOwnHead;
            if (getU32(head + 3) != size || qint64(size) > room || at + kOwnHead + qint64(size) > fileSize_)
                damaged(field);
            QByteArray out(qsizetype(size), Qt::Uninitialized);
            if (!file_.seek(at + kOwnHead) || file_.read(out.data(), size) != qint64(size))
                damaged(field);
            return out;
        }
        if (head[0] != 3 || slot >= kSharedSlots)
            damaged(field);
        const char *entry = head + 12 + slot * 5;
        const int piece = uint8_t(entry[0]), pieces = uint8_t(entry[1]), last = uint8_t(entry[4]);
        if (pieces < 1 || last < 1 || last > 16 || quint32((pieces - 1) * 16 + last) != size
            || piece * 16 + qint64(size) > kMemoBlock)
            damaged(field);
        const char *from = within(at + piece * 16, size);
        if (!from)
            damaged(field);
        return QByteArray(from, qsizetype(size));
    }

    QFile file_;
    qint64 fileSize_ = 0;
    QByteArray piece_; // of the file, from pieceAt_
    qint64 pieceAt_ = 0;
    quint32 lastPlace_ = 0, lastSize_ = 0;
    QVariant last_;
    QHash<quint32, Held> held_; // values in blocks of their own, by place
    qsizetype heldRoom_ = kHeldRoom;
};

// Writes the memo file of a table into a temporary file beside it.
class MemoOut : public NewMemoFile {
public:
    explicit MemoOut(const QString &memoPath) : NewMemoFile(memoPath)
    {
        if (!file_.resize(kMemoBlock))
            fail();
    }
    // Puts a value into a memo field of len bytes, zeroed before. A memo
    // stores its length: zero bytes are kept as any other.
    void put(char *data, int len, QByteArrayView value)
    {
        const int leader = len - kMemoTail;
        const qsizetype n = value.size();
        if (n == 0)
            return;
        if (n > kMemoFieldSize)
            throw DbError(DbError::Kind::FieldTooLong, QStringLiteral("메모 필드에 넣기에는 값이 너무 깁니다 (%1바이트).").arg(n));
        std::memcpy(data, value.data(), size_t(std::min<qsizetype>(n, leader)));
        putU32(data + leader + 4, n);
        if (n <= leader)
            return;
        mod_ = quint16(mod_ + 1);
        if (n <= kSharedMax) {
            const int pieces = int((n + 15) / 16);
            if (sharedBlock_ == 0 || slots_ == kSharedSlots || nextPiece_ + pieces > kMemoBlock / 16) {
                flushShared();
                sharedBlock_ = allocate(1);
                shared_.fill('\0', kMemoBlock);
                shared_[0] = 3;
                putU16(shared_.data() + 1, 1);
                slots_ = 0;
                nextPiece_ = kSharedFirstPiece;
            }
            char *entry = shared_.data() + 12 + slots_ * 5;
            entry[0] = char(nextPiece_);
            entry[1] = char(pieces);
            putU16(entry + 2, mod_);
            entry[4] = char(n % 16 == 0 ? 16 : n % 16);
            std::memcpy(shared_.data() + nextPiece_ * 16, value.data(), size_t(n));
            nextPiece_ += pieces;
            putU32(data + leader, sharedBlock_ * kMemoBlock + slots_++);
        } else {
            const qint64 blocks = (kOwnHead + n + kMemoBlock - 1) / kMemoBlock;
            const qint64 block = allocate(blocks);
            char head[kOwnHead] = {2};
            putU16(head + 1, blocks);
            putU32(head + 3, n);
            putU16(head + 7, mod_);
            if (!file_.seek(block * kMemoBlock) || file_.write(head, kOwnHead) != kOwnHead
                || file_.write(value.data(), n) != n)
                fail();
            putU32(data + leader, block * kMemoBlock + 0xFF);
        }
        putU16(data + leader + 8, mod_);
    }
    // Puts a value read from another memo file at place from (0 for one
    // kept in its record): a value named there by several records is written
    // once and named alike here.
    void putStored(char *data, int len, QByteArrayView value, quint32 from)
    {
        const int leader = len - kMemoTail;
        const auto it = from == 0 || value.size() <= leader ? placed_.cend() : placed_.constFind(from);
        if (it == placed_.cend() || it->size != value.size()) {
            put(data, len, value);
            if (from != 0 && value.size() > leader) {
                // Values of blocks of their own are remembered, one in a
                // shared block until the next.
                if (value.size() <= kSharedMax) {
                    placed_.remove(lastShared_);
                    lastShared_ = from;
                }
                const auto *mod = reinterpret_cast<const uchar *>(data + leader + 8);
                placed_.insert(from, {getU32(data + leader), quint32(value.size()), quint16(mod[0] | (mod[1] << 8))});
            }
            return;
        }
        std::memcpy(data, value.data(), size_t(leader));
        putU32(data + leader, it->place);
        putU32(data + leader + 4, it->size);
        putU16(data + leader + 8, it->mod);
    }
    // Writes what is held and the header; the file is whole then.
    void finish()
    {
        flushShared();
        QByteArray head(kMemoBlock, '\0');
        putU16(head.data() + 1, 1);
        putU16(head.data() + 3, mod_);
        putU16(head.data() + 0x0B, kMemoBlock);
        putU16(head.data() + 0x0D, kMemoBlock);
        head[0x10] = 16;
        putU16(head.data() + 0x11, kSharedSlots);
        putU16(head.data() + 0x13, kSharedMax);
        if (!file_.resize(blocks_ * kMemoBlock) || !file_.seek(0) || file_.write(head) != head.size() || !file_.flush())
            fail();
        file_.close();
    }

private:
    qint64 allocate(qint64 blocks)
    {
        // Places are 32-bit offsets.
        if ((blocks_ + blocks) * kMemoBlock > qint64(0xFFFFFF00u))
            throw DbError(DbError::Kind::BadFormat, QStringLiteral("메모 파일에 넣기에는 값이 너무 많습니다: %1").arg(plat::pathInMessage(path_)));
        const qint64 b = blocks_;
        blocks_ += blocks;
        return b;
    }
    void flushShared()
    {
        if (sharedBlock_ == 0)
            return;
        if (!file_.seek(sharedBlock_ * kMemoBlock) || file_.write(shared_) != shared_.size())
            fail();
        sharedBlock_ = 0;
    }

    struct Placed {
        quint32 place, size;
        quint16 mod;
    };
    QHash<quint32, Placed> placed_; // by the place a value came from
    quint32 lastShared_ = 0;
    qint64 blocks_ = 1; // the header
    quint16 mod_ = 0;
    QByteArray shared_;
    qint64 sharedBlock_ = 0;
    int slots_ = 0;
    int nextPiece_ = 0;
};

FieldType fromPxType(int t)
{
    switch (t) {
    case pxfAlpha:
    case pxfMemoBLOb: return FieldType::Alpha;
    case pxfDate: return FieldType::Date;
    case pxfShort: return FieldType::Short;
    case pxfLong: return FieldType::Long;
    case pxfCurrency: return FieldType::Currency;
    case pxfNumber: return FieldType::Number;
    case pxfLogical: return FieldType::Logical;
    case pxfTime: return FieldType::Time;
    case pxfTimestamp: return FieldType::Timestamp;
    case pxfAutoInc: return FieldType::AutoInc;
    default: return FieldType::Other;
    }
}

int toPxType(FieldType t)
{
    switch (t) {
    case FieldType::Alpha: return pxfAlpha;
    case FieldType::Date: return pxfDate;
    case FieldType::Short: return pxfShort;
    case FieldType::Long: return pxfLong;
    case FieldType::Currency: return pxfCurrency;
    case FieldType::Number: return pxfNumber;
    case FieldType::Logical: return pxfLogical;
    case FieldType::Time: return pxfTime;
    case FieldType::Timestamp: return pxfTimestamp;
    case FieldType::AutoInc: return pxfAutoInc;
    case FieldType::Other: break;
    }
    return 0;
}

int pxLength(const FieldDef &f)
{
    switch (f.type) {
    case FieldType::Alpha: return isMemo(f) ? kMemoLeader + kMemoTail : f.size;
    case FieldType::Short: return 2;
    case FieldType::Logical: return 1;
    case FieldType::Date:
    case FieldType::Long:
    case FieldType::Time:
    case FieldType::AutoInc: return 4;
    default: return 8;
    }
}

QDate dateOfSdn(long sdn)
{
    int y = 0, m = 0, d = 0;
    PX_SdnToGregorian(sdn, &y, &m, &d);
    return QDate(y, m, d);
}

// Reads a value; memo, when given, reads those of memo fields.
QVariant readValue(pxdoc_t *doc, char *data, const pxfield_t &f, MemoIn *memo = nullptr, const QString &name = {})
{
    // An empty value of any fixed-size type is all zero bytes. pxlib's own
    // test of a long reads beyond its four bytes (into the next field) and
    // then reports the empty value as -2147483648.
    if (f.px_ftype != pxfAlpha && std::all_of(data, data + f.px_flen, [](char c) { return c == 0; }))
        return {};
    switch (f.px_ftype) {
    case pxfMemoBLOb: {
        if (!memo)
            return {};
        return memo->text(data, f.px_flen, name);
    }
    case pxfAlpha: {
        char *s = nullptr;
        if (PX_get_data_alpha(doc, data, f.px_flen, &s) > 0 && s) {
            const QByteArray bytes(s);
            doc->free(doc, s);
            return textValue(bytes);
        }
        return {};
    }
    case pxfNumber:
    case pxfCurrency: {
        double v = 0;
        return PX_get_data_double(doc, data, f.px_flen, &v) > 0 ? QVariant(v) : QVariant();
    }
    case pxfShort: {
        short v = 0;
        return PX_get_data_short(doc, data, f.px_flen, &v) > 0 ? QVariant(int(v)) : QVariant();
    }
    case pxfLong:
    case pxfAutoInc: {
        long v = 0;
        return PX_get_data_long(doc, data, f.px_flen, &v) > 0 ? QVariant(int(v)) : QVariant();
    }
    case pxfLogical: {
        char v = 0;
        return PX_get_data_byte(doc, data, f.px_flen, &v) > 0 ? QVariant(v != 0) : QVariant();
    }
    case pxfDate: {
        long v = 0;
        if (PX_get_data_long(doc, data, f.px_flen, &v) > 0 && v >= 1 && v <= kMaxDays)
            return dateOfSdn(v + kSdnOffset);
        return {};
    }
    case pxfTime: {
        long v = 0;
        if (PX_get_data_long(doc, data, f.px_flen, &v) > 0 && v >= 0)
            return QTime::fromMSecsSinceStartOfDay(int(v % kMsPerDay));
        return {};
    }
    case pxfTimestamp: {
        double v = 0;
        // Milliseconds from the start of year 1; other values are damage.
        if (PX_get_data_double(doc, data, f.px_flen, &v) > 0 && v >= double(kMsPerDay)
            && v < double(kMaxDays + 1) * double(kMsPerDay)) {
            const long long ms = (long long)v;
            const QDate d = dateOfSdn(long(ms / kMsPerDay) + kSdnOffset);
            return dateTimeValue(QDateTime(d, QTime::fromMSecsSinceStartOfDay(int(ms % kMsPerDay))));
        }
        return {};
    }
    default:
        return {};
    }
}

// A whole number as the field stores it: the smallest number of its type
// (-32768, -2147483648) is the empty value's pattern, so the range is
// symmetric. A value that is no number stays 0.
qint64 wholeNumber(const FieldDef &f, const QVariant &v, qint64 max)
{
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (!ok)
        return 0;
    if (n < -max || n > max)
        throw DbError(DbError::Kind::Conversion, QStringLiteral("'%1' 필드에는 -%2부터 %2까지의 정수만 넣을 수 있습니다: %3")
                                                     .arg(f.name, QString::number(max), v.toString()));
    return n;
}

[[noreturn]] void refuseLongText(const FieldDef &f, int len, const QString &text)
{
    throw DbError(DbError::Kind::FieldTooLong, QStringLiteral("'%1' 필드에는 %2바이트까지 넣을 수 있습니다: %3").arg(f.name).arg(len).arg(text));
}

void writeValue(pxdoc_t *doc, char *data, const FieldDef &f, const QVariant &v, MemoOut *memo)
{
    if (!v.isValid() || v.isNull())
        return; // all-zero bytes are an empty value
    const int len = pxLength(f);
    switch (f.type) {
    case FieldType::Alpha: {
        // A memo keeps a zero character; a text field stores up to it.
        QByteArray bytes = plat::encodeAnsi(isMemo(f) ? v.toString() : storedText(v.toString()));
        if (memo && isMemo(f)) {
            memo->put(data, len, bytes);
            break;
        }
        if (bytes.size() > len)
            refuseLongText(f, len, v.toString());
        bytes.append(char(0));
        PX_put_data_alpha(doc, data, len, bytes.data());
        break;
    }
    case FieldType::Number:
    case FieldType::Currency: PX_put_data_double(doc, data, len, v.toDouble()); break;
    case FieldType::Short: PX_put_data_short(doc, data, len, short(wholeNumber(f, v, 32767))); break;
    case FieldType::Long:
    case FieldType::AutoInc: PX_put_data_long(doc, data, len, int(wholeNumber(f, v, 2147483647))); break;
    case FieldType::Logical: PX_put_data_byte(doc, data, len, v.toBool() ? 1 : 0); break;
    case FieldType::Date: {
        const QDate d = v.toDate();
        PX_put_data_long(doc, data, len, int(PX_GregorianToSdn(d.year(), d.month(), d.day()) - kSdnOffset));
        break;
    }
    case FieldType::Time: PX_put_data_long(doc, data, len, v.toTime().msecsSinceStartOfDay()); break;
    case FieldType::Timestamp: {
        const QDateTime dt = storedDateTime(v);
        const QDate d = dt.date();
        const long long days = PX_GregorianToSdn(d.year(), d.month(), d.day()) - kSdnOffset;
        PX_put_data_double(doc, data, len, double(days * kMsPerDay + dt.time().msecsSinceStartOfDay()));
        break;
    }
    case FieldType::Other: break;
    }
}

bool sameKeyValue(const QVariant &a, const QVariant &b, FieldType t)
{
    const bool na = !a.isValid() || a.isNull(), nb = !b.isValid() || b.isNull();
    if (na || nb)
        return na == nb;
    if (t == FieldType::Alpha)
        return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
    return valueToText(a, t) == valueToText(b, t);
}

// The length a field of a kind of fixed size has; 0 for the others.
int pxFixedLength(int type)
{
    switch (type) {
    case pxfLogical: return 1;
    case pxfShort: return 2;
    case pxfLong:
    case pxfAutoInc:
    case pxfDate:
    case pxfTime: return 4;
    case pxfNumber:
    case pxfCurrency:
    case pxfTimestamp: return 8;
    default: return 0;
    }
}

// Checks the header of a table file against the file itself before pxlib
// sees it: pxlib trusts the header's sizes and counts (a damaged header makes
// it read far past the file or walk its blocks for ever). Returns an empty
// text when the table looks whole, else what is wrong.
QString checkTableFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("읽을 수 없음");
    const qint64 fileSize = f.size();
    constexpr int kCommonHeader = 0x58;
    if (fileSize < kCommonHeader)
        return QStringLiteral("머리글보다 짧음");
    const QByteArray h = f.read(kCommonHeader);
    auto u8 = [&h](int at) { return int(uint8_t(h[at])); };
    auto u16 = [&h](int at) { return int(uint8_t(h[at]) | (uint8_t(h[at + 1]) << 8)); };
    auto u32 = [&h](int at) {
        return uint32_t(uint8_t(h[at])) | (uint32_t(uint8_t(h[at + 1])) << 8)
               | (uint32_t(uint8_t(h[at + 2])) << 16) | (uint32_t(uint8_t(h[at + 3])) << 24);
    };
    const int recordSize = u16(0);
    const int headerSize = u16(2);
    const int fileType = u8(4);
    const int maxTableSize = u8(5);
    const uint32_t numRecords = u32(6);
    const int fileBlocks = u16(12);
    const int firstBlock = u16(14);
    const int lastBlock = u16(16);
    const int numFields = u16(33);
    const int versionId = u8(57);
    if (fileType != pxfFileTypIndexDB && fileType != pxfFileTypNonIndexDB)
        return QStringLiteral("데이터 테이블이 아님");
    // 3 and 4 (Paradox 3.x) to 12 (7 and later). pxlib takes 13 to 15 too,
    // but reads no data header for them and then decrypts with a key it
    // never read.
    if (versionId < 3 || versionId > 12)
        return QStringLiteral("알 수 없는 버전");
    if (maxTableSize < 1 || maxTableSize > 32)
        return QStringLiteral("알 수 없는 블록 크기");
    const qint64 blockSize = qint64(maxTableSize) * 0x400;
    constexpr int kBlockHeader = 6;
    if (recordSize <= 0 || recordSize > blockSize - kBlockHeader)
        return QStringLiteral("레코드 크기가 잘못됨");
    // Field types and sizes (2 bytes each) follow the header (and the data
    // header of version 4 and later); the names come after them.
    const int fieldInfoAt = versionId >= 5 ? 0x78 : kCommonHeader;
    if (numFields <= 0 || numFields > 255 || headerSize < fieldInfoAt + numFields * 2
        || headerSize > fileSize)
        return QStringLiteral("머리글 크기가 잘못됨");
    if (qint64(headerSize) + qint64(fileBlocks) * blockSize > fileSize)
        return QStringLiteral("파일에 든 것보다 블록이 많음");
    if (firstBlock > fileBlocks || lastBlock > fileBlocks || (fileBlocks > 0 && firstBlock == 0))
        return QStringLiteral("블록 번호가 잘못됨");
    const qint64 perBlock = (blockSize - kBlockHeader) / recordSize;
    if (qint64(numRecords) > qint64(fileBlocks) * perBlock)
        return QStringLiteral("블록에 들어갈 것보다 레코드가 많음");
    // Encrypted tables are not read (pxlib loops on some of them); the key
    // is in the data header when the common header says so.
    uint32_t encryption = u32(37);
    if (encryption == 0xFF00FF00u && versionId >= 5) {
        if (!f.seek(0x5C))
            return QStringLiteral("읽을 수 없음");
        const QByteArray e = f.read(4);
        if (e.size() != 4)
            return QStringLiteral("중간에 끊김");
        encryption = uint32_t(uint8_t(e[0])) | (uint32_t(uint8_t(e[1])) << 8)
                     | (uint32_t(uint8_t(e[2])) << 16) | (uint32_t(uint8_t(e[3])) << 24);
    }
    if (encryption != 0)
        return QStringLiteral("암호가 걸림");
    if (!f.seek(fieldInfoAt))
        return QStringLiteral("읽을 수 없음");
    const QByteArray info = f.read(numFields * 2);
    if (info.size() != numFields * 2)
        return QStringLiteral("중간에 끊김");
    int sum = 0;
    for (int i = 0; i < numFields; ++i)
        sum += uint8_t(info[2 * i + 1]);
    if (sum > recordSize)
        return QStringLiteral("필드가 레코드보다 큼");
    // The chain of data blocks: each one inside the file, none twice.
    std::vector<bool> seen(size_t(fileBlocks) + 1, false);
    qint64 records = 0;
    for (int block = firstBlock, steps = 0; block != 0; ++steps) {
        if (block > fileBlocks || seen[size_t(block)] || steps >= fileBlocks)
            return QStringLiteral("블록 연결이 끊김");
        seen[size_t(block)] = true;
        if (!f.seek(headerSize + qint64(block - 1) * blockSize))
            return QStringLiteral("읽을 수 없음");
        const QByteArray b = f.read(kBlockHeader);
        if (b.size() != kBlockHeader)
            return QStringLiteral("중간에 끊김");
        const int next = int(uint8_t(b[0]) | (uint8_t(b[1]) << 8));
        const int addDataSize = int(int16_t(uint8_t(b[4]) | (uint8_t(b[5]) << 8)));
        if (addDataSize >= 0) {
            if (addDataSize / recordSize + 1 > perBlock)
                return QStringLiteral("블록에 들어갈 것보다 레코드가 많음");
            records += addDataSize / recordSize + 1;
        }
        block = next;
    }
    if (qint64(numRecords) > records)
        return QStringLiteral("블록에 든 것보다 레코드가 많음");
    return {};
}

} // namespace

struct ParadoxRows::Impl {
    QString path;
    PxDoc px;
    QFile file;
    QVector<FieldDef> fields;
    std::vector<int> offsets;
    pxfield_t *pf = nullptr;
    int keyFields = 0;
    int recSize = 0;
    qint64 count = 0;
    // The data blocks in chain order: where each starts in the file, its
    // first record and how many it holds.
    struct Block {
        qint64 at;
        qint64 first;
        int records;
    };
    std::vector<Block> blocks;
    qint64 blockSize = 0;
    LastBlocks raw;
    RowWindow window;
    std::unique_ptr<MemoIn> memo; // when the table has memo fields

    [[noreturn]] void damaged(const QString &why) const
    {
        throw DbError(DbError::Kind::BadFormat, QStringLiteral("Paradox 테이블이 아니거나 손상되었습니다: %1 (%2)").arg(plat::pathInMessage(path), why));
    }
    const QByteArray &block(qint64 b)
    {
        return raw.get(b, [&](QByteArray &bytes) {
            bytes.resize(qsizetype(blockSize));
            if (!file.seek(blocks[size_t(b)].at) || file.read(bytes.data(), blockSize) != blockSize)
                throw DbError(DbError::Kind::BadFormat, QStringLiteral("%2의 %1번째 레코드를 읽을 수 없습니다")
                                                             .arg(blocks[size_t(b)].first + 1)
                                                             .arg(plat::pathInMessage(path)));
        });
    }
    // The block holding record index.
    qint64 blockOf(qint64 index) const
    {
        const auto it = std::upper_bound(blocks.begin(), blocks.end(), index,
                                         [](qint64 i, const Block &b) { return i < b.first; });
        const qint64 b = qint64(it - blocks.begin()) - 1;
        if (index < 0 || index >= count || b < 0)
            throw DbError(DbError::Kind::NotEditing, QStringLiteral("레코드가 없습니다."));
        return b;
    }
    // The stored bytes of record index; valid until two further blocks or
    // a record alone are read. A record asked right after the two before it
    // is read with its block, one asked elsewhere (a list shown in another
    // order) alone.
    const char *record(qint64 index)
    {
        const qint64 b = blockOf(index);
        const bool inOrder = index == asked + 1 && asked == askedBefore + 1;
        askedBefore = asked;
        asked = index;
        return record(index, b, inOrder);
    }
    const char *record(qint64 index, qint64 b, bool withBlock)
    {
        const qint64 within = (index - blocks[size_t(b)].first) * recSize;
        if (const QByteArray *held = raw.find(b))
            return held->constData() + within;
        if (withBlock)
            return block(b).constData() + within;
        alone.resize(recSize);
        qint64 got;
        do
            got = ::pread(file.handle(), alone.data(), size_t(recSize), blocks[size_t(b)].at + within);
        while (got < 0 && errno == EINTR);
        if (got != recSize)
            throw DbError(DbError::Kind::BadFormat,
                          QStringLiteral("%2의 %1번째 레코드를 읽을 수 없습니다").arg(index + 1).arg(plat::pathInMessage(path)));
        return alone.constData();
    }
    qint64 asked = -1, askedBefore = -2;
    QByteArray alone; // the last record read alone
    // Records decoded with only some of their fields (rowFields), the last
    // two, apart from the window of whole ones.
    Row part[2];
    int nextPart = 0;
    AheadRows ahead;
    const Row &decode(qint64 index, Row &out, quint64 only) { return decode(record(index), out, only); }
    const Row &decode(const char *rec, Row &out, quint64 only)
    {
        const int n = int(fields.size());
        out.resize(n);
        for (int i = 0; i < n; ++i)
            out[i] = isMarked(only, i) ? readValue(px.doc, const_cast<char *>(rec) + offsets[size_t(i)], pf[i], memo.get(), fields[i].name)
                                       : QVariant();
        return out;
    }
};

ParadoxRows::ParadoxRows(const QString &path) : d(std::make_unique<Impl>())
{
    d->path = path;
    const QFileInfo fi(path);
    if (!fi.isFile())
        throw DbError(DbError::Kind::MissingTable, QStringLiteral("테이블 파일이 없습니다: %1").arg(plat::pathInMessage(path)));
    if (const QString damage = checkTableFile(path); !damage.isEmpty())
        d->damaged(damage);
    PxDoc &px = d->px;
    if (!px.doc)
        throw DbError(DbError::Kind::Io, QStringLiteral("테이블을 읽을 수 없습니다: %1").arg(plat::pathInMessage(path)));
    // pxlib reads the header and field list; the records are read here, a
    // block at a time.
    d->file.setFileName(path);
    if (!d->file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw DbError(DbError::Kind::MissingTable, QStringLiteral("테이블 파일이 없습니다: %1").arg(plat::pathInMessage(path)));
    FILE *fp = std::fopen(QFile::encodeName(path).constData(), "rb");
    pxdoc_t *doc = px.doc;
    if (!fp || PX_open_fp(doc, fp) < 0) {
        // A data block chain that breaks off makes pxlib free its block index
        // but keep the pointer, which PX_delete would free again.
        doc->px_indexdata = nullptr;
        doc->px_indexdatalen = 0;
        if (fp)
            std::fclose(fp);
        d->damaged(px.errors.last);
    }
    px.opened = true;
    px.fp = fp;
    if (!doc->px_head)
        d->damaged(px.errors.last);
    const int n = PX_get_num_fields(doc);
    pxfield_t *pf = PX_get_fields(doc);
    if (n <= 0 || !pf)
        throw DbError(DbError::Kind::BadFormat, QStringLiteral("필드가 없는 테이블입니다: %1").arg(plat::pathInMessage(path)));
    d->pf = pf;
    int offset = 0;
    for (int i = 0; i < n; ++i) {
        FieldDef f;
        f.name = plat::decodeAnsi(QByteArray(pf[i].px_fname ? pf[i].px_fname : ""));
        f.type = fromPxType(pf[i].px_ftype);
        f.size = pf[i].px_ftype == pxfMemoBLOb ? kMemoFieldSize : f.type == FieldType::Alpha ? pf[i].px_flen : 0;
        if (pf[i].px_ftype == pxfMemoBLOb && (pf[i].px_flen <= kMemoTail || pf[i].px_flen > 240 + kMemoTail))
            d->damaged(QStringLiteral("메모 필드가 잘못됨"));
        // pxlib reads a value of these kinds into a variable of its size.
        if (const int fixed = pxFixedLength(pf[i].px_ftype); fixed && pf[i].px_flen != fixed)
            throw DbError(DbError::Kind::BadFormat, QStringLiteral("테이블이 손상되었습니다: %1").arg(plat::pathInMessage(path)));
        if (pf[i].px_ftype == pxfMemoBLOb && !d->memo)
            d->memo = std::make_unique<MemoIn>(path);
        d->fields.append(f);
        d->offsets.push_back(offset);
        offset += pf[i].px_flen;
    }
    d->keyFields = std::clamp(doc->px_head->px_primarykeyfields, 0, n);
    d->recSize = PX_get_recordsize(doc);
    if (d->recSize < offset || d->recSize <= 0)
        throw DbError(DbError::Kind::BadFormat, QStringLiteral("테이블이 손상되었습니다: %1").arg(plat::pathInMessage(path)));

    // The block chain, as checkTableFile found it whole.
    const pxhead_t &h = *doc->px_head;
    d->blockSize = qint64(h.px_maxtablesize) * 0x400;
    const qint64 headerSize = h.px_headersize;
    const qint64 numRecords = h.px_numrecords;
    constexpr int kBlockHeader = 6;
    qint64 records = 0;
    for (int block = h.px_firstblock, steps = 0; block != 0 && records < numRecords && static_cast<unsigned>(steps) <= h.px_fileblocks; ++steps) {
        const qint64 at = headerSize + qint64(block - 1) * d->blockSize;
        uchar head[kBlockHeader];
        if (!d->file.seek(at) || d->file.read(reinterpret_cast<char *>(head), kBlockHeader) != kBlockHeader)
            d->damaged(QStringLiteral("중간에 끊김"));
        const int next = head[0] | (head[1] << 8);
        const int addDataSize = int(int16_t(head[4] | (head[5] << 8)));
        if (addDataSize >= 0) {
            const int inBlock = int(std::min<qint64>(addDataSize / d->recSize + 1, numRecords - records));
            d->blocks.push_back({at + kBlockHeader, records, inBlock});
            records += inBlock;
        }
        block = next;
    }
    d->count = records;
    // Blocks are read whole from where their records start.
    d->blockSize -= kBlockHeader;
}

ParadoxRows::~ParadoxRows() = default;

const QVector<FieldDef> &ParadoxRows::fields() const { return d->fields; }
int ParadoxRows::keyFields() const { return d->keyFields; }
qint64 ParadoxRows::count() const { return d->count; }

const Row &ParadoxRows::row(qint64 index)
{
    if (index >= 0) {
        if (const Row *held = d->window.find(index))
            return *held;
        if (const Row *held = d->ahead.find(index))
            return *held;
    }
    d->decode(index, d->window.take(index), ~quint64(0));
    return d->window.keep(index);
}

const Row &ParadoxRows::rowFields(qint64 index, quint64 fields)
{
    if (fields == ~quint64(0) || d->fields.size() > 64)
        return row(index);
    if (index >= 0) {
        if (const Row *held = d->window.find(index))
            return *held;
    }
    if (const Row *held = d->ahead.find(index))
        return *held;
    Row &out = d->part[d->nextPart];
    d->nextPart = 1 - d->nextPart;
    return d->decode(index, out, fields);
}

void ParadoxRows::readAhead(const std::vector<qint64> &indexes)
{
    d->ahead.read(indexes, d->count, [this](const std::vector<qint64> &sorted, QVector<Row> &rows) {
        rows.resize(qsizetype(sorted.size()));
        qint64 last = -1;
        for (size_t k = 0; k < sorted.size(); ++k) {
            // A block that holds the next one too is read whole.
            const qint64 b = d->blockOf(sorted[k]);
            const bool shared = b == last || (k + 1 < sorted.size() && d->blockOf(sorted[k + 1]) == b);
            d->decode(d->record(sorted[k], b, shared), rows[qsizetype(k)], ~quint64(0));
            last = b;
        }
    });
}

QString memoFileOf(const QString &tablePath) { return fileBeside(tablePath, QStringLiteral("mb")); }

QString fileBeside(const QString &tablePath, const QString &extension)
{
    const QFileInfo fi(linkTarget(tablePath));
    const QString base = fi.absolutePath() + QLatin1Char('/') + fi.completeBaseName() + QLatin1Char('.');
    // Upper case, lower case, then the mixed forms (bit k of the mask: letter k upper).
    const int all = (1 << std::min<qsizetype>(extension.size(), 8)) - 1;
    std::vector<int> masks{all, 0};
    for (int mask = 1; mask < all; ++mask)
        masks.push_back(mask);
    for (const int mask : masks)
        if (const QString name = base + caseForm(extension, mask); QFileInfo::exists(name))
            return name;
    const QString suffix = fi.suffix();
    return base + (suffix == suffix.toLower() ? extension.toLower() : extension.toUpper());
}

TableData readParadox(const QString &path)
{
    ParadoxRows source(path);
    TableData out;
    out.fields = source.fields();
    out.keyFields = source.keyFields();
    out.rows.reserve(source.count());
    for (qint64 r = 0; r < source.count(); ++r)
        out.rows.append(source.row(r));
    return out;
}

int findKeyClash(const TableData &data, const Row &row, int except)
{
    if (data.keyFields <= 0)
        return -1;
    for (int r = 0; r < data.rows.size(); ++r) {
        if (r == except)
            continue;
        bool same = true;
        for (int k = 0; k < data.keyFields && same; ++k)
            same = sameKeyValue(data.rows[r].value(k), row.value(k), data.fields[k].type);
        if (same)
            return r;
    }
    return -1;
}

QString keyText(const QVector<FieldDef> &fields, int keyFields, const Row &row)
{
    QString key;
    for (int k = 0; k < keyFields; ++k) {
        const QVariant v = row.value(k);
        if (!v.isValid() || v.isNull()) {
            key += QLatin1Char('\x01');
        } else {
            const FieldType t = fields[k].type;
            key += QLatin1Char('\x02') + (t == FieldType::Alpha ? v.toString().toCaseFolded() : valueToText(v, t));
        }
        key += QLatin1Char('\0');
    }
    return key;
}

namespace {

[[noreturn]] void cannotWrite(const QString &path, const QString &why = {})
{
    throw DbError(DbError::Kind::Io, why.isEmpty() ? QStringLiteral("테이블을 쓸 수 없습니다: %1").arg(plat::pathInMessage(path))
                                                  : QStringLiteral("테이블을 쓸 수 없습니다: %1 (%2)").arg(plat::pathInMessage(path), why));
}

} // namespace

void writeParadox(const QString &path, const TableData &data, const Progress &progress)
{
    writeParadox(path, data.fields, data.keyFields, data.rows.size(),
                 [&data](qint64 i) -> const Row & { return data.rows[qsizetype(i)]; }, progress);
}

namespace {

void checkFields(const QVector<FieldDef> &fields)
{
    if (fields.isEmpty())
        throw DbError(DbError::Kind::BadFormat, QStringLiteral("필드가 하나는 있어야 합니다."));
    for (const FieldDef &f : fields) {
        if (f.type == FieldType::Other || (f.type == FieldType::Alpha && (f.size < 1 || f.size > kMemoFieldSize)))
            throw DbError(DbError::Kind::BadFormat, QStringLiteral("'%1' 필드의 종류나 크기는 테이블에 넣을 수 없습니다.").arg(f.name));
    }
}

} // namespace

namespace {

// pxlib puts addresses of its own memory where the header has room for a
// reader's pointers (to its work areas, the table name and each field name),
// and a stray byte where the referential integrity flag goes: zeroed, so
// that a table is written as the same bytes every time.
void zeroPointers(QByteArray &header, int fields)
{
    for (const int at : {0x16, 0x1A, 0x30, 0x34, 0x40, 0x44})
        putU32(header.data() + at, 0);
    header[0x55] = 0;
    // Version 4 and later: the name pointers follow the field types and sizes.
    constexpr int kFieldInfo = 0x78;
    if (uint8_t(header[0x39]) >= 5) {
        const qsizetype from = kFieldInfo + 2 * qsizetype(fields);
        const qsizetype end = std::min(header.size(), from + 4 * (qsizetype(fields) + 1));
        if (from < end)
            std::memset(header.data() + from, 0, size_t(end - from));
    }
}

// Writes a table of count records into a ReplaceFile that takes path's
// place; fill puts record r (asked for in order) into its
// zeroed bytes, the values of memo fields into memo. Keys are the caller's
// to check.
void writeTable(const QString &path, const QVector<FieldDef> &fields, int keyFields, qint64 count,
                const std::function<void(qint64, char *, MemoOut *)> &fill, const Progress &progress)
{
    checkFields(fields);
    const QFileInfo fi(path);
    QDir().mkpath(fi.absolutePath());
    // The new file keeps the old one's mode; a new table gets the usual one.
    ReplaceFile out(path);
    if (!out.open(QIODevice::ReadWrite))
        out.fail(path);

    // pxlib writes the header of the empty table; the data blocks are ours,
    // written in one pass (pxlib looks for each record's block from the first
    // one, which grows with the square of the records).
    const int n = int(fields.size());
    {
        PxDoc px;
        pxdoc_t *doc = px.doc;
        if (!doc)
            cannotWrite(path);
        auto *pf = static_cast<pxfield_t *>(doc->malloc(doc, sizeof(pxfield_t) * size_t(n), "writeParadox"));
        QStringList names;
        for (const FieldDef &f : fields)
            names << f.name;
        names = paradoxFieldNames(names);
        for (int i = 0; i < n; ++i) {
            const FieldDef &f = fields[i];
            const QByteArray name = plat::encodeAnsi(names[i]);
            pf[i].px_fname = PX_strdup(doc, name.constData());
            pf[i].px_ftype = char(isMemo(f) ? pxfMemoBLOb : toPxType(f.type));
            pf[i].px_flen = pxLength(f);
            pf[i].px_fdc = 0;
        }
        // pxlib writes into the new file through a stream of its own.
        px.fp = out.stdioFile("w+b");
        if (!px.fp)
            cannotWrite(path, systemReason(errno));
        if (PX_create_fp(doc, pf, n, px.fp, keyFields > 0 ? pxfFileTypIndexDB : pxfFileTypNonIndexDB) < 0)
            cannotWrite(path, px.errors.last);
        px.opened = true;
        PX_set_value(doc, "codepage", 949);
        if (keyFields > 0)
            PX_set_value(doc, "numprimkeys", float(keyFields));
        PX_set_tablename(doc, QFile::encodeName(fi.completeBaseName()).constData());
    } // closes pxlib's stream: the header is written

    if (!out.seek(0))
        cannotWrite(path, out.errorString());
    QByteArray header = out.readAll();
    const int recSize = header.size() >= 0x58 ? int(uint8_t(header[0]) | (uint8_t(header[1]) << 8)) : 0;
    const int headerSize = header.size() >= 0x58 ? int(uint8_t(header[2]) | (uint8_t(header[3]) << 8)) : 0;
    if (recSize <= 0 || headerSize != header.size())
        cannotWrite(path);
    // Block numbers are 16 bits: a long table gets larger blocks.
    const qint64 rows = count;
    int blockKiB = uint8_t(header[5]);
    auto perBlockOf = [recSize](int kib) { return (qint64(kib) * 0x400 - 6) / recSize; };
    auto blocksOf = [rows](qint64 perBlock) { return (rows + perBlock - 1) / perBlock; };
    while (blockKiB < 32 && (perBlockOf(blockKiB) < 1 || blocksOf(perBlockOf(blockKiB)) > 0xFFFF))
        blockKiB *= 2;
    const qint64 perBlock = perBlockOf(blockKiB);
    if (perBlock < 1 || blocksOf(perBlock) > 0xFFFF || rows > 0x7FFFFFFF)
        throw DbError(DbError::Kind::BadFormat, QStringLiteral("테이블 하나에 넣기에는 레코드가 너무 많습니다: %1").arg(plat::pathInMessage(path)));
    const qint64 blocks = blocksOf(perBlock);
    const int blockSize = blockKiB * 0x400;
    header[5] = char(blockKiB);
    putU32(header.data() + 0x06, rows);
    putU16(header.data() + 0x0A, blocks);  // blocks in use
    putU16(header.data() + 0x0C, blocks);  // blocks in the file
    putU16(header.data() + 0x0E, blocks > 0 ? 1 : 0);
    putU16(header.data() + 0x10, blocks);  // last block
    putU16(header.data() + 0x3A, blocks);
    zeroPointers(header, n);

    std::optional<MemoOut> memo;
    try {
        if (std::any_of(fields.begin(), fields.end(), isMemo))
            memo.emplace(memoFileOf(path));
        if (!out.seek(0))
            cannotWrite(path);
        constexpr qint64 kFlushAt = 1 << 20;
        QByteArray buffer = header;
        buffer.reserve(kFlushAt + blockSize);
        qint64 r = 0;
        for (qint64 b = 1; b <= blocks; ++b) {
            const qint64 inBlock = std::min(perBlock, rows - r);
            const qsizetype at = buffer.size();
            buffer.append(blockSize, '\0');
            char *block = buffer.data() + at;
            putU16(block, b < blocks ? b + 1 : 0);
            putU16(block + 2, b - 1);
            putU16(block + 4, (inBlock - 1) * recSize);
            char *rec = block + 6;
            for (qint64 k = 0; k < inBlock; ++k, ++r, rec += recSize)
                fill(r, rec, memo ? &*memo : nullptr);
            if (buffer.size() >= kFlushAt || b == blocks) {
                if (out.write(buffer) != buffer.size())
                    cannotWrite(path, out.errorString());
                buffer.resize(0); // keeps its room
                if (progress && !progress(r, rows))
                    throw DbError::stopped();
            }
        }
        if (!buffer.isEmpty() && out.write(buffer) != buffer.size())
            cannotWrite(path, out.errorString());
        if (!out.flush())
            cannotWrite(path, out.errorString());
        if (memo)
            memo->finish();
    } catch (...) {
        out.cancelWriting();
        throw;
    }
    replaceTable(out, path, memoFileOf(path), memo ? &*memo : nullptr);
}

// Encodes rows into records as the table stores them.
class RecordEncoder {
public:
    explicit RecordEncoder(const QVector<FieldDef> &fields) : fields_(fields)
    {
        int off = 0;
        for (const FieldDef &f : fields) {
            offsets_.push_back(off);
            off += pxLength(f);
        }
        size_ = off;
    }
    int size() const { return size_; }
    // Only the fields marked (bit i for field i, all from 64 on) are
    // written over the record's bytes.
    void encode(const Row &row, char *rec, MemoOut *memo, quint64 marked = ~quint64(0)) const
    {
        // Values go through pxlib's own conversions; this document has no file.
        if (!values_.doc)
            throw DbError(DbError::Kind::Io, QStringLiteral("테이블을 쓸 수 없습니다."));
        for (int i = 0; i < fields_.size(); ++i) {
            if (i < 64 && !(marked & (quint64(1) << i)))
                continue;
            char *at = rec + offsets_[size_t(i)];
            std::memset(at, 0, size_t(pxLength(fields_[i])));
            writeValue(values_.doc, at, fields_[i], row.value(i), memo);
        }
    }

private:
    const QVector<FieldDef> &fields_;
    std::vector<int> offsets_;
    int size_ = 0;
    PxDoc values_;
};

} // namespace

void writeParadox(const QString &path, const QVector<FieldDef> &fields, int keyFields, qint64 count,
                  const std::function<const Row &(qint64)> &rowAt, const Progress &progress)
{
    checkFields(fields);
    if (keyFields > 0) {
        QSet<QString> keys;
        keys.reserve(count);
        for (qint64 r = 0; r < count; ++r) {
            const QString key = keyText(fields, keyFields, rowAt(r));
            if (keys.contains(key))
                throw DbError(DbError::Kind::DuplicateKey, QStringLiteral("같은 키를 가진 레코드가 이미 있습니다."));
            keys.insert(key);
        }
    }
    const RecordEncoder encoder(fields);
    writeTable(path, fields, keyFields, count, [&](qint64 r, char *rec, MemoOut *memo) { encoder.encode(rowAt(r), rec, memo); },
               progress);
}

bool ParadoxRows::writeEdits(const RowEdits &edits, const Progress &progress)
{
    const QVector<FieldDef> &fields = d->fields;
    const int keyFields = d->keyFields;
    const RecordEncoder encoder(fields);
    // Records are copied as stored when the table lays out its fields as a
    // new one would, the bytes of their memos with them.
    bool sameLayout = encoder.size() <= d->recSize;
    for (int i = 0; i < fields.size() && sameLayout; ++i)
        sameLayout = d->pf[i].px_flen == pxLength(fields[i]);

    // Keys: those of the edited rows against each other here, against the
    // records that stand while they are copied.
    QHash<QString, qint64> editedKeys;
    const std::vector<qint64> changed = edits.changedIndexes();
    if (keyFields > 0) {
        for (qint64 i : changed) {
            const QString key = keyText(fields, keyFields, *edits.row(i));
            if (editedKeys.contains(key))
                throw DbError(DbError::Kind::DuplicateKey, QStringLiteral("같은 키를 가진 레코드가 이미 있습니다."));
            editedKeys.insert(key, i);
        }
    }
    // The memos of a record copied as stored go into the new memo file as
    // their bytes stand, but for the fields marked changed (bit i for field
    // i, all from 64 on).
    const auto copyMemos = [this](char *rec, MemoOut &memo, quint64 changed) {
        for (int i = 0; i < d->fields.size(); ++i) {
            if (d->pf[i].px_ftype != pxfMemoBLOb || (i >= 64 ? changed != 0 : (changed & (quint64(1) << i)) != 0))
                continue;
            char *at = rec + d->offsets[size_t(i)];
            const int len = d->pf[i].px_flen;
            quint32 from = 0;
            const QByteArray bytes = d->memo->stored(at, len, d->fields[i].name, from);
            std::memset(at, 0, size_t(len));
            memo.putStored(at, len, bytes, from);
        }
    };
    qint64 next = 0; // index of the record that fills the next place
    const qint64 end = edits.end();
    Row key(keyFields);
    writeTable(d->path, fields, keyFields, edits.liveCount(), [&](qint64, char *rec, MemoOut *memo) {
        while (next < end && edits.isDeleted(next))
            ++next;
        const qint64 i = next++;
        const Row *edited = edits.row(i);
        if (edited && (i >= d->count || !sameLayout)) {
            encoder.encode(*edited, rec, memo);
            return;
        }
        const Row *stood = nullptr; // the record as read, when encoded anew
        if (!sameLayout) {
            stood = &this->row(i);
            encoder.encode(*stood, rec, memo);
        } else {
            // The stored bytes, with the changed fields of an edited row.
            std::memcpy(rec, d->record(i), size_t(encoder.size()));
            if (d->memo)
                copyMemos(rec, *memo, edited ? edits.changedFields(i) : 0);
            if (edited) {
                encoder.encode(*edited, rec, memo, edits.changedFields(i));
                return;
            }
        }
        if (keyFields > 0 && !editedKeys.isEmpty()) {
            for (int k = 0; k < keyFields; ++k)
                key[k] = stood ? stood->value(k) : readValue(d->px.doc, rec + d->offsets[size_t(k)], d->pf[k]);
            if (editedKeys.contains(keyText(fields, keyFields, key)))
                throw DbError(DbError::Kind::DuplicateKey, QStringLiteral("같은 키를 가진 레코드가 이미 있습니다."));
        }
    }, progress);
    return false;
}

void writeParadoxText(const QString &path, const QVector<FieldDef> &fields, qint64 count,
                      const std::function<void(qint64, QByteArrayView *)> &valuesAt, const Progress &progress)
{
    for (const FieldDef &f : fields)
        if (f.type != FieldType::Alpha)
            throw DbError(DbError::Kind::BadFormat, QStringLiteral("'%1' 필드의 종류나 크기는 테이블에 넣을 수 없습니다.").arg(f.name));
    std::vector<QByteArrayView> values(size_t(fields.size()));
    writeTable(path, fields, 0, count, [&](qint64 r, char *rec, MemoOut *memo) {
        std::fill(values.begin(), values.end(), QByteArrayView());
        valuesAt(r, values.data());
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const QByteArrayView v = values[size_t(i)];
            if (isMemo(fields[i])) {
                const int len = pxLength(fields[i]);
                memo->put(rec, len, v);
                rec += len;
                continue;
            }
            const int len = fields[i].size;
            if (v.size() > len)
                refuseLongText(fields[i], len, plat::decodeAnsi(v.toByteArray()));
            // As pxlib puts a text: up to its first zero byte.
            if (!v.isEmpty()) {
                const void *zero = std::memchr(v.data(), 0, size_t(v.size()));
                std::memcpy(rec, v.data(), zero ? size_t(static_cast<const char *>(zero) - v.data()) : size_t(v.size()));
            }
            rec += len;
        }
    }, progress);
}

// ---- Table

void Table::open()
{
    TableData data = readParadox(fileName_);
    setContents(std::move(data.fields), std::move(data.rows));
    keyFields_ = data.keyFields;
}

void Table::close()
{
    keyFields_ = 0;
    DataSet::close();
}

bool Table::locate(const QString &fieldName, const QString &value, bool caseInsensitive)
{
    const Field *f = findField(fieldName);
    if (!f || state() == State::Inactive)
        return false;
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int r = 0; r < recordCount(); ++r) {
        if (valueToText(rowAt(r).value(f->index()), f->type()).compare(value, cs) == 0) {
            setRecNo(r + 1);
            return true;
        }
    }
    return false;
}

void Table::doPost(int rowIndex, const Row &row)
{
    TableData data;
    data.fields = fieldDefs();
    data.keyFields = keyFields_;
    data.rows = rows();
    if (findKeyClash(data, row, rowIndex) >= 0)
        throw DbError(DbError::Kind::DuplicateKey, QStringLiteral("같은 키를 가진 레코드가 이미 있습니다."));
    if (rowIndex >= 0)
        data.rows[rowIndex] = row;
    else
        data.rows.append(row);
    const QString target = writeFileName_.isEmpty() ? fileName_ : writeFileName_;
    writeParadox(target, data);
    fileName_ = target;
}

} // namespace plat::db
