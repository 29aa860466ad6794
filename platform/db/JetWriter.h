#pragma once
// Writer of Access (Jet 4) databases: creates a database, adds tables and
// rows, and changes the rows of an existing table in place, leaving every
// other object of the file as it is. Each call throws DbError on failure and
// leaves the file as it was.
//
// Tables it edits: Jet 4 files of 4096-byte pages, not encrypted, whose table
// definition fits one page, with no indexes, no deleted columns and columns
// of the types below. Anything else is refused (NotSupported) unchanged.
// Pages are read as they are needed and the table's data pages written as
// they fill: a long table is never held.
#include "platform/db/DataSet.h"

#include <QDateTime>
#include <QIODevice>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

namespace plat::db::jet {

enum class ColumnType { Text, Memo, Long, Double, DateTime, YesNo, Currency, Short, Byte, Single };

struct Column {
    QString name;
    ColumnType type = ColumnType::Text;
    int size = 50; // characters, for Text
    // Text columns of a table made with its rows: widened to one character
    // more than the longest value (at most 255), and a memo column when a
    // value is longer than that.
    bool fit = false;
};

// A new empty database at path (an existing file is an error).
void createDatabase(const QString &path);
// A new table in the database at path, or in a new database holding it
// alone when there is no file there (written whole, or not at all); a name
// already present is an error.
void createTable(const QString &path, const QString &table, const QVector<Column> &columns);
// A new table with count rows given by rowAt, values in column order, each
// asked for once in order (from the first again, once, when a fitted column
// must become a memo column): the rows are written to the file as they come
// and never held, and the file gets the table whole or not at all. progress
// is told of the rows written; a stop throws DbError(Stopped).
void createTable(const QString &path, const QString &table, const QVector<Column> &columns, qint64 count,
                 const std::function<const QVector<QVariant> &(qint64)> &rowAt, const Progress &progress = {});
// Rows appended to a table, values in column order (invalid: null).
void appendRows(const QString &path, const QString &table, const QVector<QVector<QVariant>> &rows);

// Throws DbError(BadFormat) when the row tables of the data pages or the
// usage maps of the table definitions of a Jet 4 file point outside their
// pages or the file (checked before another reader walks them); other files
// pass unchecked.
void checkLayout(const QByteArray &bytes);
// The same read from a file a page at a time.
void checkLayout(QIODevice &file);

// The user tables of a database, as its catalogue lists them.
QStringList tableNames(const QString &path);
QVector<Column> columns(const QString &path, const QString &table);
// The rows of a table in reading order (the order other readers give):
// Text/Memo QString, Long/Short/Byte int, Double/Single/Currency double,
// DateTime QDateTime, YesNo bool; null invalid.
QVector<QVector<QVariant>> readRows(const QString &path, const QString &table);

// Values decoded from their stored bytes, for readers that show some of them
// otherwise: the text of a Text column or of a memo kept in its row (the
// bytes after its 12-byte head); a DateTime's stored double (invalid when it
// names no date).
QString storedText(const QByteArray &bytes);
QDateTime storedDate(double days);

// Memo texts read from a database by a row's memo field (its 12-byte head
// and, when kept in the row, the text), wherever the text is kept: for
// readers that give long ones cut. Throws DbError for a file the writer
// cannot read or a field that points nowhere.
class MemoReader {
public:
    explicit MemoReader(const QString &path);
    ~MemoReader();
    QString text(const QByteArray &field) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Changes of one table, by position in reading order, made in one step.
struct RowChanges {
    int expectedRows = -1;                // rows the caller read; -1: unchecked
    QMap<int, QVector<QVariant>> updated; // position -> new values
    QVector<int> deleted;                 // positions
    QVector<QVector<QVariant>> appended;
    // position -> the values the caller's reader showed for the row: a value
    // given as shown was not touched and keeps its stored bytes (readers may
    // show a stored value as empty or changed).
    QMap<int, QVector<QVariant>> shown;
};
void changeRows(const QString &path, const QString &table, const RowChanges &changes);

// What becomes of one row in a change asked for a row at a time.
struct RowChange {
    enum class Kind { Keep, Update, Delete } kind = Kind::Keep;
    const QVector<QVariant> *values = nullptr; // Update: the new values
    const QVector<QVariant> *shown = nullptr;  // Update: the row as the caller's reader showed it, if known
    // Update: the columns changed (bit i for column i, those from 64 on when
    // all are marked, as RowEdits marks them); the others keep their bytes.
    quint64 changedFields = ~quint64(0);
};
// Changes of one table asked for a row at a time: at(position) for each row
// in reading order, then end(rows read), then the appended rows in order.
// Nothing is held but the row at hand.
struct RowStream {
    int expectedRows = -1;
    std::function<RowChange(int position)> at;
    std::function<void(int rows)> end; // may throw: nothing changes
    qint64 appended = 0;
    std::function<const QVector<QVariant> &(qint64)> appendedAt;
};
// The table's pages are rewritten as the rows come, into a new file put in
// place when whole; progress is told of the rows passed, and a stop throws
// DbError(Stopped), the file unchanged.
void rewriteRows(const QString &path, const QString &table, const RowStream &changes, const Progress &progress = {});
void deleteRows(const QString &path, const QString &table, const QVector<int> &positions);

// Gives a table a new column list: column i takes the values of the old
// column sourceOf[i], or stays empty for -1 (a new column must be Text). A
// column given with its old type (and size, for Text) keeps its definition
// and values as they are; one given as Text of another size, or as Text in
// place of another type, takes its values as text, and a value that does not
// fit throws FieldTooLong. Rows keep their order and number. Tables the
// writer cannot edit are refused as above.
// The rows are rewritten as they are read; progress and a stop as rewriteRows.
void restructureTable(const QString &path, const QString &table, const QVector<Column> &columns, const QVector<int> &sourceOf,
                      const Progress &progress = {});

} // namespace plat::db::jet
