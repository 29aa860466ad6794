#pragma once
// What a RowSource keeps of a long list: the last records it decoded (record
// index % size picks the slot, so a pass holds only the last thousand or
// so, fewer when records have many fields) and the last blocks of the file
// it read.
#include "platform/db/DataSet.h"

#include <QByteArray>

#include <algorithm>
#include <vector>

namespace plat::db {

class RowWindow {
public:
    explicit RowWindow(qsizetype size = 1024) : index_(size_t(size), -1), rows_(size_t(size)) {}
    // The record when it is held, else nullptr.
    const Row *find(qint64 index) const
    {
        const size_t s = slot(index);
        return index_[s] == index ? &rows_[s] : nullptr;
    }
    // The slot to decode record index into; keep(index) once it is whole.
    Row &take(qint64 index)
    {
        const size_t s = slot(index);
        index_[s] = -1;
        return rows_[s];
    }
    const Row &keep(qint64 index)
    {
        if (!sized_)
            fitTo(index);
        const size_t s = slot(index);
        index_[s] = index;
        return rows_[s];
    }

    // Cells held at the most: a list of many fields keeps fewer records.
    static constexpr qsizetype kCells = 64 * 1024;
    static constexpr qsizetype kFewest = 16;

private:
    // The first record kept tells the width of every record: the window
    // shrinks to hold kCells, never below kFewest records. Nothing is held
    // yet but that record, which moves to its slot.
    void fitTo(qint64 index)
    {
        sized_ = true;
        const size_t s = slot(index);
        const qsizetype width = std::max<qsizetype>(rows_[s].size(), 1);
        const size_t fit = size_t(std::max(kFewest, kCells / width));
        if (fit >= rows_.size())
            return;
        std::vector<Row> rows(fit);
        rows[size_t(index % qint64(fit))] = std::move(rows_[s]);
        rows_.swap(rows);
        index_.assign(fit, -1);
    }

    size_t slot(qint64 index) const { return size_t(index % qint64(index_.size())); }
    std::vector<qint64> index_;
    std::vector<Row> rows_;
    bool sized_ = false;
};

// Records read ahead (RowSource::readAhead): the last two batches.
class AheadRows {
public:
    // The record when it is held, else nullptr.
    const Row *find(qint64 index) const
    {
        for (const Batch &b : batches_) {
            const auto it = std::lower_bound(b.indexes.begin(), b.indexes.end(), index);
            if (it != b.indexes.end() && *it == index)
                return &b.rows[qsizetype(it - b.indexes.begin())];
        }
        return nullptr;
    }
    // A new batch of the records asked for below count, in file order (each
    // once): fill(indexes, rows) decodes them, rows[k] for indexes[k].
    template <class Fill>
    void read(const std::vector<qint64> &asked, qint64 count, Fill fill)
    {
        Batch &b = batches_[next_];
        next_ = 1 - next_;
        b.indexes.clear();
        b.rows.clear();
        std::vector<qint64> indexes;
        indexes.reserve(asked.size());
        for (const qint64 i : asked)
            if (i >= 0 && i < count)
                indexes.push_back(i);
        std::sort(indexes.begin(), indexes.end());
        indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
        if (indexes.empty())
            return;
        fill(indexes, b.rows);
        b.indexes = std::move(indexes);
    }

private:
    struct Batch {
        std::vector<qint64> indexes; // ascending
        QVector<Row> rows;
    };
    Batch batches_[2];
    int next_ = 0;
};

// The bytes of the last two blocks of a file read, by block number.
class LastBlocks {
public:
    // The bytes of block b when held, else nullptr.
    const QByteArray *find(qint64 b) const
    {
        for (const Held &h : held_)
            if (h.block == b)
                return &h.bytes;
        return nullptr;
    }
    // The bytes of block b; read(bytes) fills them when neither is b.
    template <class Read>
    const QByteArray &get(qint64 b, Read read)
    {
        for (const Held &h : held_)
            if (h.block == b)
                return h.bytes;
        Held &h = held_[next_];
        next_ = 1 - next_;
        h.block = -1;
        read(h.bytes);
        h.block = b;
        return h.bytes;
    }

private:
    struct Held {
        qint64 block = -1;
        QByteArray bytes;
    };
    Held held_[2];
    int next_ = 0;
};

} // namespace plat::db
