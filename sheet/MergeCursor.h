#pragma once
// The record cursor merge printing reads a data list through: go to the
// first record, move by n, the current record number, a field's value by
// name, the end. Data sets of the data layer are wrapped by DataSetCursor;
// MemoryMergeList holds a small list in memory. Record numbers and counts
// are 64-bit.
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <memory>

namespace plat::db {
class DataSet;
}
class TQV_DBGrid;

class IMergeCursor {
public:
    virtual ~IMergeCursor() = default;
    virtual bool IsOpen() const = 0;
    virtual int64_t RecordCount() const = 0;
    virtual void First() = 0;
    // Moves n records (clamped to the list); eof when it ran past the last.
    virtual void MoveBy(int64_t n) = 0;
    virtual void Next() { MoveBy(1); }
    virtual bool Eof() const = 0;
    // 1-based; 0 without records.
    virtual int64_t RecNo() const = 0;
    // Clamped to the records present.
    virtual void SetRecNo(int64_t recNo) = 0;
    // False when the list has no such field (value untouched).
    virtual bool FieldValue(const QString &name, QString &value) const = 0;
    // How often the list was read again from a file another program wrote
    // anew: a merge that saw this change read records of two files.
    virtual int64_t ReadsAgain() const { return 0; }
    // What the list has to tell the user (taken: told once).
    virtual QStringList TakeNotices() { return {}; }
};

// A data set of the data layer as a cursor; a null data set is a closed list.
class DataSetCursor : public IMergeCursor {
public:
    explicit DataSetCursor(plat::db::DataSet *dataSet) : m_dataSet(dataSet) {}
    plat::db::DataSet *dataSet() const { return m_dataSet; }
    bool IsOpen() const override;
    int64_t RecordCount() const override;
    void First() override;
    void MoveBy(int64_t n) override;
    void Next() override;
    bool Eof() const override;
    int64_t RecNo() const override;
    void SetRecNo(int64_t recNo) override;
    bool FieldValue(const QString &name, QString &value) const override;
    int64_t ReadsAgain() const override;
    QStringList TakeNotices() override;

private:
    plat::db::DataSet *m_dataSet;
};

// Rows of text in memory (tests, and lists built by the program).
class MemoryMergeList : public IMergeCursor {
public:
    MemoryMergeList() = default;
    MemoryMergeList(QStringList fields, QVector<QStringList> rows);
    void SetOpen(bool open) { m_open = open; }
    bool IsOpen() const override { return m_open; }
    int64_t RecordCount() const override { return m_rows.size(); }
    void First() override;
    void MoveBy(int64_t n) override;
    bool Eof() const override { return m_eof; }
    int64_t RecNo() const override { return m_rows.isEmpty() ? 0 : m_pos + 1; }
    void SetRecNo(int64_t recNo) override;
    bool FieldValue(const QString &name, QString &value) const override;

private:
    QStringList m_fields;
    QVector<QStringList> m_rows;
    bool m_open = true;
    int64_t m_pos = 0;
    bool m_eof = true;
};

// A list of generated rows: field "No" holds the record number, any other
// field "<name><number>". Holds nothing per record (benchmarks, large runs).
class CountingMergeList : public IMergeCursor {
public:
    explicit CountingMergeList(int64_t count) : m_count(count < 0 ? 0 : count) { m_eof = m_count == 0; }
    bool IsOpen() const override { return true; }
    int64_t RecordCount() const override { return m_count; }
    void First() override;
    void MoveBy(int64_t n) override;
    bool Eof() const override { return m_eof; }
    int64_t RecNo() const override { return m_count == 0 ? 0 : m_pos + 1; }
    void SetRecNo(int64_t recNo) override;
    bool FieldValue(const QString &name, QString &value) const override;

private:
    int64_t m_count;
    int64_t m_pos = 0;
    bool m_eof = true;
};

// The list given, else a cursor (kept in holder) over the data set the grid
// shows; null when there is neither.
IMergeCursor *GridListCursor(IMergeCursor *given, const TQV_DBGrid *grid, std::unique_ptr<IMergeCursor> &holder);
