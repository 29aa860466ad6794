#pragma once
// Writer of Access (Jet 4) databases: creates a database, adds tables and
// rows, and changes the rows of an existing table in place, leaving every
// other object of the file as it is. Each call throws DbError on failure and
// leaves the file as it was.
#include "platform/db/DataSet.h"

#include <QString>
#include <QVariant>
#include <QVector>

namespace plat::db::jet {

enum class ColumnType { Text, Memo, Long, Double, DateTime, YesNo };

struct Column {
    QString name;
    ColumnType type = ColumnType::Text;
    int size = 50; // characters, for Text
};

// A new empty database at path (an existing file is an error).
void createDatabase(const QString &path);
// A new table in an existing database; a name already present is an error.
void createTable(const QString &path, const QString &table, const QVector<Column> &columns);
// Rows appended to a table, values in column order (invalid: null).
void appendRows(const QString &path, const QString &table, const QVector<QVector<QVariant>> &rows);

} // namespace plat::db::jet
