/*
 * Records edited, appended and deleted rows by row index over a file of fileCount_ rows, without
 * holding every packed row in memory. put packs each row into append-only 1 MiB chunks, and older
 * chunks spill to a temporary file. A position is chunk index << 32 | offset. Pages map indexes to
 * positions, either as a compact run of consecutively stored records or as a full array. find
 * walks a run with after() and keeps a cursor, and row() decodes into a small ring cache that put
 * and remove invalidate.
 */
#include "platform/db/RowEdits.h"

#include "platform/db/RowBytes.h"

#include <algorithm>
#include <cstring>

namespace plat::db {

namespace {

constexpr qsizetype kChunk = 1 << 20;
// Chunks held in memory; more go to the temporary file.
constexpr int kHeldChunks = 2;

// A packed row: the fields changed, its length in bytes, its values.
void pack(QByteArray &out, const Row &row, quint64 fields)
{
    // The header is an 8-byte field mask and a 4-byte length. The length starts as 0 and is
    // patched afterwards with the whole record size, header included.
    rowbytes::put(out, fields);
    rowbytes::put(out, quint32(0));
    rowbytes::append(row, out);
    const quint32 size = quint32(out.size());
    std::memcpy(out.data() + sizeof fields, &size, sizeof size);
}

// Skips the 12-byte header to reach the row bytes.
void unpack(const char *at, Row &row) { rowbytes::read(at + sizeof(quint64) + sizeof(quint32), row); }

} // namespace

RowEdits::RowEdits(qint64 fileCount) : fileCount_(fileCount) {}

RowEdits::~RowEdits() = default;

qint64 RowEdits::store(const Row &row, quint64 fields)
{
    // scratch_ keeps the packed record after return, so put can use scratch_.size() to compute the
    // next position.
    QByteArray &packed = scratch_;
    packed.resize(0);
    pack(packed, row, fields);
    // A new chunk is started when there is none, when the last one has been spilled, or when the
    // record would exceed its capacity. Reserving at least the record's size lets an oversized row
    // fill a chunk of its own.
    if (chunks_.empty() || chunks_.back().at >= 0 || chunks_.back().size + packed.size() > chunks_.back().bytes.capacity()) {
        spill();
        chunks_.emplace_back();
        chunks_.back().bytes.reserve(std::max(kChunk, packed.size()));
    }
    Chunk &chunk = chunks_.back();
    // e.g. chunk index 2 at offset 4096 gives (2 << 32) | 4096.
    const qint64 where = (qint64(chunks_.size() - 1) << 32) | qint64(chunk.size);
    chunk.bytes.append(packed);
    chunk.size = chunk.bytes.size();
    return where;
}

void RowEdits::spill()
{
    // Once the total count of chunks reaches kHeldChunks, every chunk still in memory is appended
    // to the temporary file before a new chunk is started.
    if (chunks_.size() < size_t(kHeldChunks))
        return;
    if (!spillFile_) {
        spillFile_ = std::make_unique<QTemporaryFile>();
        if (!spillFile_->open()) {
            spillFile_.reset();
            // A later spill tries to open the file again.
            return; // held in memory then
        }
    }
    for (Chunk &c : chunks_) {
        if (c.at >= 0)
            continue;
        const qint64 at = spillFile_->size();
        if (!spillFile_->seek(at) || spillFile_->write(c.bytes) != c.bytes.size())
            throw DbError(DbError::Kind::Io, QStringLiteral("고친 레코드를 임시 파일에 둘 수 없습니다 (%1).").arg(spillFile_->errorString()));
        c.at = at;
        // at marks the chunk as spilled; size is kept so reads know how many bytes to fetch.
        c.bytes = QByteArray();
    }
}

const char *RowEdits::packed(qint64 where) const
{
    const qint64 index = where >> 32;
    const Chunk &c = chunks_[size_t(index)];
    // An in-memory chunk is addressed directly. A spilled one is read whole into readBytes_, which
    // caches one chunk, so the pointer stays valid only until another spilled chunk is read.
    if (c.at < 0)
        return c.bytes.constData() + (where & 0xFFFFFFFF);
    if (readChunk_ != index) {
        // Reset first so that a failed read leaves no stale chunk marker.
        readChunk_ = -1;
        readBytes_.resize(c.size);
        if (!spillFile_->seek(c.at) || spillFile_->read(readBytes_.data(), c.size) != c.size)
            throw DbError(DbError::Kind::Io, QStringLiteral("고친 레코드를 임시 파일에서 읽을 수 없습니다 (%1).").arg(spillFile_->errorString()));
        readChunk_ = index;
    }
    return readBytes_.constData() + (where & 0xFFFFFFFF);
}

qint64 RowEdits::after(qint64 where) const
{
    quint32 size;
    std::memcpy(&size, packed(where) + sizeof(quint64), sizeof size);
    // The stored length finds the next record; e.g. offset 100 with length 40 in a 140-byte chunk
    // 0 moves to 1 << 32.
    const qint64 chunk = where >> 32, offset = (where & 0xFFFFFFFF) + size;
    // A run goes on in the next chunk once this one is full.
    return offset >= chunks_[size_t(chunk)].size ? (chunk + 1) << 32 : chunk << 32 | offset;
}

qint64 RowEdits::find(qint64 index) const
{
    // The high bits of the index choose the page and the low bits the slot within it.
    const size_t p = size_t(index >> kShift);
    if (index < 0 || p >= pages_.size())
        return kNone;
    const Page &page = pages_[p];
    const int k = int(index & kMask);
    if (page.wide)
        return page.wide[k];
    if (k < page.lo || k > page.hi)
        return kNone;
    qint64 at = page.first;
    qint64 from = index - (k - page.lo);
    // Reusing the cursor makes reading a run forward cost one step per row instead of a walk from
    // the run's start.
    if (cursorIndex_ >= from && cursorIndex_ <= index) {
        from = cursorIndex_;
        at = cursorWhere_;
    }
    for (; from < index; ++from)
        at = after(at);
    cursorIndex_ = index;
    cursorWhere_ = at;
    return at;
}

void RowEdits::place(qint64 index, qint64 where, qint64 next)
{
    const size_t p = size_t(index >> kShift);
    if (p >= pages_.size())
        pages_.resize(p + 1);
    Page &page = pages_[p];
    const int k = int(index & kMask);
    // The cursor's position for this index is about to change.
    if (index == cursorIndex_)
        cursorIndex_ = -1;
    if (!page.wide && where >= 0) {
        if (page.hi < page.lo) {
            page.first = where;
            page.next = next;
            page.lo = page.hi = k;
            ++placed_;
            return;
        }
        const qint64 chunk = page.next >> 32;
        // A record stored at the start of the next chunk still continues the run when the previous
        // record ended exactly at its chunk's end.
        const bool follows = where == page.next
                             || (where == (chunk + 1) << 32 && (page.next & 0xFFFFFFFF) == chunks_[size_t(chunk)].size);
        if (k == page.hi + 1 && follows) {
            page.hi = k;
            page.next = next;
            ++placed_;
            return;
        }
    }
    if (!page.wide) {
        auto wide = std::make_unique<qint64[]>(size_t(kMask + 1));
        std::fill_n(wide.get(), kMask + 1, kNone);
        qint64 at = page.first;
        // Converting to a full array walks the run once with after() to fill each slot; deleted
        // marks and out-of-order stores always land here.
        for (int j = page.lo; j <= page.hi; ++j, at = j <= page.hi ? after(at) : at)
            wide[j] = at;
        page.wide = std::move(wide);
    }
    qint64 &v = page.wide[k];
    // placed_ counts distinct indexes, not stores.
    if (v == kNone)
        ++placed_;
    v = where;
}

void RowEdits::put(qint64 index, const Row &row, quint64 fields)
{
    if (index < 0 || index > end())
        throw DbError(DbError::Kind::NotEditing, QStringLiteral("고칠 레코드가 없습니다."));
    if (index == end()) {
        ++appended_;
        // An appended row counts every field as changed; for other rows the masks of earlier puts
        // are merged in.
        fields = ~quint64(0);
    } else if (isDeleted(index)) {
        throw DbError(DbError::Kind::NotEditing, QStringLiteral("고칠 레코드가 없습니다."));
    }
    fields |= changedFields(index);
    const qint64 where = store(row, fields);
    // where plus the packed size is the position just past this record, which lets the next index
    // extend the run.
    place(index, where, where + scratch_.size());
    for (int k = 0; k < kCache; ++k)
        if (cacheIndex_[k] == index)
            cacheIndex_[k] = -1;
}

void RowEdits::remove(qint64 index)
{
    if (index < 0 || index >= end() || isDeleted(index))
        throw DbError(DbError::Kind::NotEditing, QStringLiteral("지울 레코드가 없습니다."));
    // The row's packed bytes stay in their chunk; only the page entry is marked.
    place(index, kDeleted, -1);
    ++deleted_;
    for (int k = 0; k < kCache; ++k)
        if (cacheIndex_[k] == index)
            cacheIndex_[k] = -1;
}

bool RowEdits::isDeleted(qint64 index) const
{
    return find(index) == kDeleted;
}

const Row *RowEdits::row(qint64 index) const
{
    const qint64 at = find(index);
    if (at < 0)
        return nullptr;
    for (int k = 0; k < kCache; ++k)
        if (cacheIndex_[k] == index)
            return &cache_[k];
    const int k = cacheNext_;
    cacheNext_ = (cacheNext_ + 1) % kCache;
    unpack(packed(at), cache_[k]);
    cacheIndex_[k] = index;
    return &cache_[k];
}

quint64 RowEdits::changedFields(qint64 index) const
{
    const qint64 at = find(index);
    if (at < 0)
        return 0;
    quint64 fields;
    // The mask is the first 8 bytes of the packed record; 0 when the row was never put.
    std::memcpy(&fields, packed(at), sizeof fields);
    return fields;
}

std::vector<qint64> RowEdits::changedIndexes() const
{
    std::vector<qint64> out;
    // placed_ - deleted_ is the number of indexes that hold a stored row.
    out.reserve(size_t(placed_ - deleted_));
    forEach([&out](qint64 index, qint64 at) {
        if (at != kDeleted)
            out.push_back(index);
    });
    return out;
}

std::vector<qint64> RowEdits::deletedIndexes() const
{
    std::vector<qint64> out;
    out.reserve(size_t(deleted_));
    forEach([&out](qint64 index, qint64 at) {
        if (at == kDeleted)
            out.push_back(index);
    });
    return out;
}

void RowEdits::clear(qint64 fileCount)
{
    fileCount_ = fileCount;
    appended_ = deleted_ = 0;
    pages_.clear();
    placed_ = 0;
    cursorIndex_ = cursorWhere_ = -1;
    chunks_.clear();
    // Dropping the temporary file discards every spilled chunk along with the rest of the state.
    spillFile_.reset();
    readChunk_ = -1;
    readBytes_ = QByteArray();
    for (qint64 &i : cacheIndex_)
        i = -1;
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    // Invalid and null values count as equal to one another, e.g. QVariant() and a null QString
    // compare equal; a null never equals a value.
    const bool na = !a.isValid() || a.isNull(), nb = !b.isValid() || b.isNull();
    if (na || nb)
        return na == nb;
    return a == b;
}

} // namespace plat::db
