#pragma once
// The records of a dBase list read as they are asked for (ListDataSet and
// readDBase read through it).
#include "platform/db/DataSet.h"

#include <memory>

namespace plat::db {

class RowEdits;

// Deleted records are passed over; texts are decoded in the table's code
// page a few hundred records at a time as records are asked for in order,
// one at a time when asked for elsewhere; only the last of them are kept.
// The file stays open while this lives.
class DBaseRows : public EditableRows {
public:
    // Throws as readDBase.
    explicit DBaseRows(const QString &path);
    ~DBaseRows() override;
    const QVector<FieldDef> &fields() const;
    qint64 count() const override;
    const Row &row(qint64 index) override;
    const Row &rowFields(qint64 index, quint64 fields) override;
    void readAhead(const std::vector<qint64> &indexes) override;
    // Why values read empty (memo fields without their memo file); empty
    // when none do.
    const QString &notice() const;
    // The record number in the file of record index.
    qint64 place(qint64 index) const;
    // Writes the edits into a copy of the file renamed over it when whole:
    // edited records get the fields that changed, appended ones go at the
    // end, deleted ones are marked so. Throws DbError (the file is unchanged
    // then). This goes on reading the old records.
    bool writeEdits(const RowEdits &edits, const Progress &progress = {}) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace plat::db
