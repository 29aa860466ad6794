#pragma once
// Data sets over data-list files, standing in for the engine tables and
// queries and the ADO connections and queries of the data lists. Statements
// are kept as text where the program shows or stores them, but only their
// parsed form is run (ListCondition.h). Posted records are written back into
// the list's file at once. Paradox, dBase, Access and text lists and .xls and
// .xlsx sheets are read on demand: only the indexes of the rows a condition
// shows are held, and edits are kept beside the file (RowEdits) until it
// is written anew: a Paradox or dBase file in one pass past the edits, the
// others by their writers from the list read again as they write.
#include "platform/db/ListCondition.h"
#include "platform/db/ListFile.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <optional>

#include <vector>

namespace plat::db {

class ListDataSet : public DataSet {
public:
    // Reads the list and shows the rows the condition selects, in its order.
    // Throws DbError; the set is closed then.
    void openList(const QString &path, const QString &table, const ListCondition &condition = {});
    // Told while a workbook's sheet is read on opening (XlsxRows); a stop
    // throws DbError::stopped(), the set closed. None: {}.
    void setOpenProgress(Progress progress) { openProgress_ = std::move(progress); }
    void close() override;
    // The list; its rows and places are empty while the records are read on
    // demand (streamed()).
    const ListData &listData() const { return data_; }
    ListKind kind() const { return data_.kind; }

    void beginWrites() override;
    void endWrites(const Progress &progress = {}) override;
    void abandonWrites() override;
    bool writesDeferred() const override { return deferred_; }

protected:
    // A text list written anew by another program is opened again as it
    // was opened, with a notice.
    void sourceChanged() override;
    void doPost(int rowIndex, const Row &row) override;
    void doDelete(int rowIndex) override;

private:
    // Refuses a row the file could not store (a text longer than its field)
    // before anything is written; values the record had (was) pass.
    void checkFits(const Row &row, const Row *was = nullptr) const;
    void dropDeferred(); // forgets the writes put off and what they would undo
    // The list's notices (ListData::notices, from reading or writing it)
    // become the set's own.
    void passNotices();
    // Streamed lists: a key another record has refused (record `index` of
    // the list keeps its own); the edits written into the file (throws with
    // the file unchanged); the edits forgotten.
    void checkStreamedKey(const Row &row, qint64 index);
    // Whether row (for record index) has another key than the file's record.
    bool keyMoved(qint64 index, const Row &row);
    void writeEdits(const Progress &progress);
    // Writes the edits at once outside a run of edits; a failure drops them.
    void writeUnlessDeferred();
    void dropEdits();

    void openOnce(const QString &path, const QString &table, const ListCondition &condition);

    ListData data_;
    Progress openProgress_;
    // How the list was opened, to open it again.
    struct Opened {
        QString path, table;
        ListCondition condition;
    };
    std::optional<Opened> opened_;
    QVector<int> shown_;       // indexes into data_.rows (not while streamed)
    bool deferred_ = false;
    // Streamed lists: the keys of the edited rows (key -> index) and the
    // hashes of the file's keys with their records, sorted, made at the
    // first post that needs them.
    QHash<QString, qint64> editedKeys_;
    std::vector<std::pair<size_t, qint64>> fileKeys_;
    bool fileKeysRead_ = false;
    ListData before_;          // the list at beginWrites
    QVector<int> shownBefore_;
    QVector<Row> rowsBefore_;
    QVector<int> changed_;     // indexes into data_.rows posted since beginWrites
    QSet<int> changedSet_;
};

enum class TableType { Default, Paradox, DBase };

// An engine table: a Paradox or dBase file named by folder and file name.
class EngineTable : public ListDataSet {
public:
    const QString &databaseName() const { return databaseName_; }
    void setDatabaseName(const QString &folder) { databaseName_ = folder; }
    const QString &tableName() const { return tableName_; }
    void setTableName(const QString &name) { tableName_ = name; }
    TableType tableType() const { return tableType_; }
    void setTableType(TableType type) { tableType_ = type; }
    QString filePath() const;
    void open(); // throws DbError
    bool active() const { return isOpen(); }

private:
    QString databaseName_;
    QString tableName_;
    TableType tableType_ = TableType::Default;
};

// An engine query: "SELECT * FROM "file" tail" on a file of its folder.
class EngineQuery : public ListDataSet {
public:
    const QString &databaseName() const { return databaseName_; }
    void setDatabaseName(const QString &folder) { databaseName_ = folder; }
    QStringList &sql() { return sql_; }
    const QStringList &sql() const { return sql_; }
    void open(); // throws DbError (BadCondition for a statement outside the grammar)
    void execSql() {} // a select changes nothing; open() runs it

private:
    QString databaseName_;
    QStringList sql_;
};

// A connection names one list file through its connection text.
class AdoConnection {
public:
    QString connectionString;
    QString provider = QStringLiteral("Microsoft.Jet.OLEDB.4.0");
    bool connected() const { return connected_; }
    // Checks that the named file exists; throws DbError(MissingTable).
    void open();
    void close() { connected_ = false; }
    // The file the connection text names: its "Data Source" value, or the
    // whole text when it is a bare path.
    QString fileName() const;
    // Tables of an Access file, sheets ("Sheet1$") of a workbook.
    QStringList tableNames();

private:
    bool connected_ = false;
};

class AdoQuery : public ListDataSet {
public:
    AdoConnection *connection = nullptr;
    QStringList &sql() { return sql_; }
    const QStringList &sql() const { return sql_; }
    void open(); // "SELECT * FROM [table] tail" on the connection's file

private:
    QStringList sql_;
};

struct DataSource {
    DataSet *dataSet = nullptr;
};

} // namespace plat::db
