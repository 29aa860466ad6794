#pragma once
// Paradox (.db) tables on pxlib. Text fields are 8-bit: a text (up to its first
// zero character but in a memo field) is written as CP949 where it can be
// represented (else UTF-8), read as UTF-8 when valid, else CP949.
// A text field wider than kMaxAlphaSize bytes is kept as a memo field: the
// start of each value in the record, the whole of a longer one in the memo
// file beside the table (its name with .MB). A memo field reads back as a text
// field of kMemoFieldSize bytes.
#include "platform/db/DataSet.h"

#include <QByteArrayView>

#include <functional>

namespace plat::db {

constexpr int kMaxAlphaSize = 255;
constexpr int kMemoFieldSize = 1 << 27; // within what a memo file's own blocks hold

// The memo file of the table at path: one there whose extension differs
// only in case, else the name with ".mb" (".MB" beside a table whose
// extension is not all lower case).
QString memoFileOf(const QString &tablePath);
// The file beside a table (beside the file it names, when a symbolic link)
// named as it is with the extension given (without its dot): one there whose extension differs only in case, else in lower
// case (upper case beside a table whose extension is not all lower case).
QString fileBeside(const QString &tablePath, const QString &extension);

struct TableData {
    QVector<FieldDef> fields;
    int keyFields = 0; // the first keyFields fields form the primary key
    QVector<Row> rows;
};

// Reads the whole table. Throws DbError(MissingTable) or DbError(BadFormat).
TableData readParadox(const QString &path);

// The records of a table read block by block as they are asked for, in the
// order of its block chain; the last records read are kept (about a
// thousand), so a pass through a long table holds little of it. The file
// stays open while this lives: a table renamed over it later is not seen.
class RowEdits;

class ParadoxRows : public EditableRows {
public:
    // Throws as readParadox.
    explicit ParadoxRows(const QString &path);
    ~ParadoxRows() override;
    const QVector<FieldDef> &fields() const;
    int keyFields() const;
    qint64 count() const override;
    const Row &row(qint64 index) override;
    const Row &rowFields(qint64 index, quint64 fields) override;
    void readAhead(const std::vector<qint64> &indexes) override;
    // Writes the table anew from its records in order with the edits in
    // place of theirs: records that stand are copied as stored, only edited
    // ones are encoded. Keys are checked as writeParadox checks them, holding
    // only the edited rows' keys. Throws as writeParadox; the file is
    // unchanged then. This goes on reading the old records (the file it
    // opened); open the table again to read the new ones.
    bool writeEdits(const RowEdits &edits, const Progress &progress = {}) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Writes the whole table into a ReplaceFile that takes path's place when
// whole, so a failed write leaves the old file whole; so with the memo file,
// which is written anew beside it (and goes when no field is a memo). Throws DbError(ReadOnly)
// when the file or its folder cannot be written, DbError(FieldTooLong) when a
// text does not fit its field, DbError(DuplicateKey) when two rows share a key,
// DbError(Stopped) when progress says stop.
void writeParadox(const QString &path, const TableData &data, const Progress &progress = {});
// The same for count rows given by rowAt, asked for in order (and once more
// from the first when the table has a key), so that a long table need not be
// held: the reference rowAt gives is used before it is asked again.
void writeParadox(const QString &path, const QVector<FieldDef> &fields, int keyFields, qint64 count,
                  const std::function<const Row &(qint64)> &rowAt, const Progress &progress = {});
// A text up to its first zero character: all that a short text field or a
// field name stores (cut before it is encoded, so that the encoding suits
// what is kept).
QString storedText(QString text);

// The same for a table of text fields only, without a key, whose values come
// in the bytes a text field stores (plat::encodeAnsi of storedText; a memo
// field stores its view whole): valuesAt(r, values) sets one view a field
// for record r (an empty view for an empty value).
void writeParadoxText(const QString &path, const QVector<FieldDef> &fields, qint64 count,
                      const std::function<void(qint64, QByteArrayView *)> &valuesAt, const Progress &progress = {});

// Index of a row other than `except` whose key equals that of `row`
// (text compared without regard to case); -1 when none.
int findKeyClash(const TableData &data, const Row &row, int except = -1);
// The key of a row as text: equal for rows whose keys findKeyClash calls equal.
QString keyText(const QVector<FieldDef> &fields, int keyFields, const Row &row);

// A live table: the rows of one Paradox file with a cursor, editing and posting.
// Every post rewrites the file (pxlib has no safe in-place update of keyed tables).
class Table : public DataSet {
public:
    void setFileName(const QString &path) { fileName_ = path; }
    const QString &fileName() const { return fileName_; }
    // Posts go to this file instead (a per-user copy of a read-only table);
    // after the first post the table continues from it.
    void setWriteFileName(const QString &path) { writeFileName_ = path; }
    const QString &writeFileName() const { return writeFileName_; }

    void open(); // throws DbError(MissingTable / BadFormat)
    void close() override;
    int keyFieldCount() const { return keyFields_; }

    // Moves to the first record whose field equals value; false (and no move)
    // when none matches.
    bool locate(const QString &fieldName, const QString &value, bool caseInsensitive = true);

protected:
    void doPost(int rowIndex, const Row &row) override;

private:
    QString fileName_;
    QString writeFileName_;
    int keyFields_ = 0;
};

} // namespace plat::db
