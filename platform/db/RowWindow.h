#pragma once
// What a RowSource keeps of a long list: the last records it decoded (record
// index % size picks the slot, so a pass holds only the last thousand or
// so) and the last blocks of the file it read.
#include "platform/db/DataSet.h"

#include <QByteArray>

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
        const size_t s = slot(index);
        index_[s] = index;
        return rows_[s];
    }

private:
    size_t slot(qint64 index) const { return size_t(index % qint64(index_.size())); }
    std::vector<qint64> index_;
    std::vector<Row> rows_;
};

// The bytes of the last two blocks of a file read, by block number.
class LastBlocks {
public:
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
