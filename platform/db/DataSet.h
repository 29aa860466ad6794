#pragma once
// Data sets: a field list and rows with a cursor over them. The rows are held
// in memory or read on demand from a RowSource (a long list keeps only a
// window of its records). Tables and queries fill them; merge printing and
// data lists read them.
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace plat::db {

enum class FieldType { Alpha, Number, Short, Long, Currency, Logical, Date, Time, Timestamp, AutoInc, Other };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Alpha;
    int size = 0; // bytes of an Alpha field; 0 for the others
    int decimals = -1; // digits after the point of a new dBase number field; -1 the writer's default
};

// One row: one value a field; an invalid QVariant is an empty (null) value.
// Alpha -> QString, Number/Currency -> double, Short/Long/AutoInc -> int,
// Logical -> bool, Date -> QDate, Time -> QTime, Timestamp -> QDateTime.
using Row = QVector<QVariant>;

// Told how far long work has come (done of total); returning false stops it,
// and the work throws DbError(Stopped) leaving its file as it was.
using Progress = std::function<bool(qint64 done, qint64 total)>;

class DbError : public std::runtime_error {
public:
    enum class Kind { MissingTable, ReadOnly, DuplicateKey, BadFormat, UnknownField, Conversion, FieldTooLong, NotEditing, Io, Sql, BadCondition, NotSupported, Stopped, OutOfMemory,
                      Changed }; // Changed: the file was written anew by another program while read
    DbError(Kind kind, const QString &message);
    static DbError stopped(); // work stopped by the user
    static DbError outOfMemory(); // work given up for want of memory
    Kind kind() const { return kind_; }
    QString message() const { return message_; }

private:
    Kind kind_;
    QString message_;
};

// Runs work; a memory failure in it (std::bad_alloc, or std::length_error
// where a size read from a file is out of reach) goes on as
// DbError::outOfMemory(), what work undoes on throwing undone.
void memoryChecked(const std::function<void()> &work);
// What a failed piece of work tells the user: a DbError's own message, the
// memory message for std::bad_alloc and std::length_error, else what().
QString failureText(const std::exception &e);

// Text form of a value as the field shows it ("" for an empty value).
QString valueToText(const QVariant &value, FieldType type);
// A date and time field's value: a time of day alone is stored on day 0
// (1899-12-30, as Access counts days) and held as a QTime.
QVariant dateTimeValue(const QDateTime &stored);
QDateTime storedDateTime(const QVariant &value);
// Value of a text assigned to a field; "" gives an empty value. Throws
// DbError(Conversion) when the text does not convert.
QVariant textToValue(const QString &text, FieldType type, const QString &fieldName = {});

int findFieldIndex(const QVector<FieldDef> &fields, const QString &name); // case-insensitive, -1 when absent

// Gives a file being written in place of path (open as fd) the mode, owner
// and group of the file there, or for a new file rw-rw-rw- less the user's
// umask. What the file system will not take (a mode FAT cannot show, owners
// a share does not keep) stays as it gives; the owner is kept where the
// process may. False (errno set) only when the old file's group, one the
// user is a member of, cannot be kept.
bool setReplacementMode(int fd, const QString &path);
// The calls setReplacementMode makes (tests put failing ones in their place).
struct OwnerCalls {
    int (*fchmod)(int fd, unsigned mode);
    int (*fchown)(int fd, unsigned owner, unsigned group);
};
OwnerCalls &ownerCalls();
// Whether an existing file may be changed: by the effective user's access,
// and for a user who could override it (root) by its mode: a file without a
// write bit for anyone is read-only.
bool writableFile(const QString &path);
// Copies size bytes (all up to the end when size is -1) from where from
// stands into to, a piece at a time so that a long file is never held.
// Returns the device that failed (a read short of size counts), or nullptr.
QIODevice *copyBytes(QIODevice &from, QIODevice &to, qint64 size = -1);

class DataSet;

// Records read on demand where they are stored, keeping only a window of them.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual qint64 count() const = 0;
    // Record index (0-based, below count()). The reference stays valid until
    // two further records have been read. Throws DbError when the file fails.
    virtual const Row &row(qint64 index) = 0;
    // The same for a pass that needs only the fields marked in `fields`
    // (bit i for field i, as RowEdits marks them; ~0 for all): the others
    // may read empty. By default the whole record.
    virtual const Row &rowFields(qint64 index, quint64 fields)
    {
        (void)fields;
        return row(index);
    }
    // The records to be asked for next, in this order (a list shown in an
    // order of its own): a source may read them now, together and in the
    // order the file holds them, and keep them until they are asked for. By
    // default nothing is read ahead.
    virtual void readAhead(const std::vector<qint64> &indexes) { (void)indexes; }
    // The same records as records that take edits, or nullptr.
    virtual class EditableRows *editable() { return nullptr; }
    // The longest value of each field, in the bytes a text field stores
    // (plat::encodeAnsiSize of its text as row() gives it), when known
    // without reading the records; empty when not.
    virtual std::vector<qsizetype> longestValues() const { return {}; }
};

class RowEdits;

// A list file's records that take edits: the edits are written into the
// file, each record that stands read from here as the file is written anew.
// True when records show stored results of formulas the change may have
// made stale. Throws DbError, the file unchanged then; this goes on reading
// the old records.
class EditableRows : public RowSource {
public:
    virtual bool writeEdits(const RowEdits &edits, const Progress &progress = {}) = 0;
    EditableRows *editable() final { return this; }
};

class Field {
public:
    const QString &name() const;
    FieldType type() const;
    int size() const;
    int index() const { return index_; }
    QVariant value() const;
    bool isNull() const;
    QString asString() const;
    void setValue(const QVariant &value);     // only while editing or appending
    void setAsString(const QString &text);    // converts by the field type
    void clear();

private:
    friend class DataSet;
    Field(DataSet *owner, int index) : owner_(owner), index_(index) {}
    DataSet *owner_;
    int index_;
};

class DataSet {
public:
    enum class State { Inactive, Browse, Edit, Insert };

    DataSet();
    virtual ~DataSet();
    DataSet(const DataSet &) = delete;
    DataSet &operator=(const DataSet &) = delete;
    DataSet(DataSet &&other) noexcept;
    DataSet &operator=(DataSet &&other) noexcept;

    bool isOpen() const { return state_ != State::Inactive; }
    State state() const { return state_; }
    virtual void close();

    const QVector<FieldDef> &fieldDefs() const { return defs_; }
    int fieldCount() const { return int(defs_.size()); }
    Field *findField(const QString &name);             // nullptr when absent
    const Field *findField(const QString &name) const;
    Field &fieldByName(const QString &name);           // throws DbError(UnknownField)
    Field &field(int index);
    // Text of the named field of the current record; "" when absent or empty.
    QString text(const QString &name) const;

    int recordCount() const;
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    void first();
    void last();
    void next();
    void prior();
    // Moves by n records (negative: back); returns how far it moved.
    int moveBy(int n);
    int recNo() const;           // 1-based; 0 when there is no record
    void setRecNo(int recNo);    // clamped to the records present
    const Row &currentRow() const;
    // Record index (0-based, below recordCount()); valid as RowSource::row.
    const Row &rowAt(int index) const;
    // Every record (a copy: a long streamed list reads them all).
    QVector<Row> rows() const;
    // Whether the records are read on demand rather than held.
    bool streamed() const { return bool(source_); }
    // RowSource::longestValues of the records read on demand, as shown.
    std::vector<qsizetype> longestValues() const { return source_ ? source_->longestValues() : std::vector<qsizetype>(); }

    void edit();     // current record into edit mode
    void append();   // a new empty record in insert mode
    void post();     // stores the record (doPost) and returns to browsing
    void cancel();
    // Deletes the current record (doDelete) and stays on the record that
    // follows it, or on the new last one.
    void remove();

    // Long edits: between beginWrites and endWrites, posts are kept in memory
    // and endWrites stores them all at once (a list file is written once).
    // A failed or stopped endWrites, and abandonWrites, bring back the records
    // and the file as they were at beginWrites. The base class stores each
    // post at once, so these do nothing there.
    virtual void beginWrites() {}
    virtual void endWrites(const Progress &progress = {}) { (void)progress; }
    virtual void abandonWrites() {}
    virtual bool writesDeferred() const { return false; }

    // What the user is to be told once about the values of this list (values
    // the file leaves empty, stored results a change made stale): each text
    // is kept once, and takeNotices hands over those not taken yet.
    QStringList takeNotices();
    // How often the set read its source again because another program had
    // written its file anew (see sourceChanged): records read before and
    // after such a read belong to different files.
    int readsAgain() const { return readsAgain_; }

protected:
    // A text told each time it happens (not only once) is still kept once
    // until taken.
    void addNotice(const QString &text, bool onceOnly = true);
    void setContents(QVector<FieldDef> defs, QVector<Row> rows);
    // Records read through source (held by the set until it closes).
    void setContents(QVector<FieldDef> defs, std::unique_ptr<RowSource> source);
    // Puts back the records held in memory (after abandoned writes); the
    // cursor stays where it was as far as the records reach and the record
    // in hand is dropped.
    void restoreRows(QVector<Row> rows);
    // The source's records changed (edits taken back): the cursor stays
    // where it was as far as the records reach and the record in hand is
    // dropped.
    void recordsChanged();
    RowSource *rowSource() const { return source_.get(); }
    // The source found its file written anew by another program
    // (DbError::Kind::Changed) while a record was read; the error goes on
    // to the caller after this. The base class does nothing.
    virtual void sourceChanged() {}
    // Stores an edited (rowIndex >= 0) or appended (rowIndex == -1) record;
    // a set reading its records from a source shows the record through it
    // afterwards. The base class is read-only.
    virtual void doPost(int rowIndex, const Row &row);
    // Deletes the record rowIndex where it is stored (and from the source's
    // records). The base class is read-only.
    virtual void doDelete(int rowIndex);

private:
    friend class Field;
    QVariant valueAt(int field) const;
    void setValueAt(int field, const QVariant &v);

    QVector<FieldDef> defs_;
    QVector<Row> rows_;
    std::unique_ptr<RowSource> source_; // when set, rows_ is empty
    std::vector<std::unique_ptr<Field>> fields_;
    State state_ = State::Inactive;
    int pos_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    Row buffer_;
    QStringList notices_;     // told and not yet taken
    QStringList noticesSeen_; // every text added, so each is told once
    int readsAgain_ = 0;
};

} // namespace plat::db
