#pragma once
// Edits of a list file's records kept beside the file until it is written in
// one pass: rows changed (by record index), rows appended (indexes from the
// file's count on) and records deleted. Rows are kept packed rather than as
// QVariants, and past a few megabytes in a private temporary file, so that a
// change of every record of a long list holds little more than its index.
#include "platform/db/DataSet.h"

#include <QByteArray>
#include <QTemporaryFile>

#include <memory>

#include <vector>

namespace plat::db {

class RowEdits {
public:
    explicit RowEdits(qint64 fileCount = 0);
    ~RowEdits();
    RowEdits(const RowEdits &) = delete;
    RowEdits &operator=(const RowEdits &) = delete;

    qint64 fileCount() const { return fileCount_; }
    // Index past the last record, appended ones (deleted or not) included.
    qint64 end() const { return fileCount_ + appended_; }
    bool isEmpty() const { return placed_ == 0; }
    // Records the file holds once the edits are written.
    qint64 liveCount() const { return end() - deleted_; }

    // Keeps row for index: a record of the file, an appended one, or end()
    // to append a new one. fields marks the values that differ from the
    // record as the file holds it (bit i for field i; fields from 64 on are
    // taken as changed); they add to those marked by earlier puts.
    void put(qint64 index, const Row &row, quint64 fields = ~quint64(0));
    // Deletes a record of the file or an appended one.
    void remove(qint64 index);
    bool isDeleted(qint64 index) const;
    // The changed or appended row of index; nullptr when the file's record
    // stands or the record is deleted. Valid until four further rows have
    // been asked for.
    const Row *row(qint64 index) const;
    // The fields marked changed in the row of index (all for an appended one).
    quint64 changedFields(qint64 index) const;
    // Indexes of the changed and appended rows (not deleted), in order.
    std::vector<qint64> changedIndexes() const;
    // Indexes of the deleted records, in order.
    std::vector<qint64> deletedIndexes() const;
    void clear(qint64 fileCount);

private:
    static constexpr qint64 kDeleted = -1;
    qint64 store(const Row &row, quint64 fields);
    // The packed row at where; valid until the next call.
    const char *packed(qint64 where) const;
    // Moves the full chunks held to the temporary file.
    void spill();

    qint64 fileCount_ = 0;
    qint64 appended_ = 0;
    qint64 deleted_ = 0;
    // index -> packed row (chunk << 32 | offset), or kDeleted, in pages of
    // 256 indexes made as they are first used. A page whose rows were put in
    // order, one after another in the chunks (as a change of every record
    // puts them), holds only where its first one is: the others are found
    // by walking from it. Any other page holds 8 bytes an index.
    struct Page {
        std::unique_ptr<qint64[]> wide; // null while a run
        qint64 first = -1;              // the run: where its first row is
        qint64 next = -1;               // and where the row after its last would go
        int lo = 0, hi = -1;            // its indexes in the page
    };
    static constexpr int kShift = 8;
    static constexpr qint64 kMask = (qint64(1) << kShift) - 1;
    static constexpr qint64 kNone = -2;
    // Where the row of index is, kDeleted, or kNone.
    qint64 find(qint64 index) const;
    void place(qint64 index, qint64 where, qint64 next);
    // Where the packed row after the one at where is.
    qint64 after(qint64 where) const;
    // Calls f(index, where) for every index held, in order.
    template<class F>
    void forEach(F f) const
    {
        for (size_t p = 0; p < pages_.size(); ++p) {
            const Page &page = pages_[p];
            if (page.wide) {
                for (qint64 k = 0; k <= kMask; ++k)
                    if (page.wide[k] != kNone)
                        f(qint64(p) << kShift | k, page.wide[k]);
            } else {
                qint64 at = page.first;
                for (int k = page.lo; k <= page.hi; ++k, at = k <= page.hi ? after(at) : at)
                    f(qint64(p) << kShift | k, at);
            }
        }
    }
    std::vector<Page> pages_;
    qsizetype placed_ = 0;
    // The index found last and where its row is: the next one is a step on.
    mutable qint64 cursorIndex_ = -1, cursorWhere_ = -1;
    // Packed rows, appended: a chunk is held (bytes) or in the file (at).
    struct Chunk {
        QByteArray bytes;
        qint64 at = -1;
        qsizetype size = 0;
    };
    std::vector<Chunk> chunks_;
    std::unique_ptr<QTemporaryFile> spillFile_;
    mutable qint64 readChunk_ = -1; // the chunk read back last
    mutable QByteArray readBytes_;
    QByteArray scratch_;
    static constexpr int kCache = 4;
    mutable Row cache_[kCache];
    mutable qint64 cacheIndex_[kCache] = {-1, -1, -1, -1};
    mutable int cacheNext_ = 0;
};

// Whether a field's value is the one the record holds: both empty, or equal.
bool sameValue(const QVariant &a, const QVariant &b);

// Whether field i is marked in fields (bit i; those from 64 on when all are
// marked), as RowEdits marks the changed ones.
inline bool isMarked(quint64 fields, int i) { return i < 64 ? (fields >> i & 1) != 0 : fields == ~quint64(0); }
// The mark of field i (a field past the 64th marks them all).
inline quint64 markField(int i) { return i < 64 ? quint64(1) << i : ~quint64(0); }

} // namespace plat::db
