#pragma once
// Queries over the rows of a table, run in an in-memory SQLite database.
// A query is a structured form, never text: column names are checked against
// the table's fields and every value is bound as a parameter.
#include "platform/db/DataSet.h"
#include "platform/db/Paradox.h"

#include <QStringList>

namespace plat::db {

struct Condition {
    enum class Op { Equal, Like };
    QString column;
    Op op = Op::Equal;
    QVariant value; // Like: a pattern with % and _; '\' escapes them
};

struct OrderBy {
    QString column;
    bool descending = false;
};

struct Select {
    QStringList columns;        // empty: every field
    bool distinct = false;
    QVector<Condition> where;   // all must hold
    QVector<OrderBy> orderBy;   // ties keep the table's row order

    Select &column(const QString &c) { columns << c; return *this; }
    Select &whereEqual(const QString &c, const QVariant &v) { where.append({c, Condition::Op::Equal, v}); return *this; }
    Select &whereLike(const QString &c, const QString &pattern) { where.append({c, Condition::Op::Like, pattern}); return *this; }
    Select &order(const QString &c, bool desc = false) { orderBy.append({c, desc}); return *this; }
};

// LIKE patterns that match the text literally (its % _ and \ escaped).
QString likeEscape(const QString &text);
QString likeContains(const QString &text);
QString likeStartsWith(const QString &text);
QString likeEndsWith(const QString &text);

struct ResultSet {
    QVector<FieldDef> fields;
    QVector<Row> rows;
};

// Runs the select over the table's rows. Throws DbError(UnknownField) for a
// column the table does not have, DbError(Sql) when SQLite fails.
ResultSet runSelect(const TableData &table, const Select &select);

// A read-only data set holding the result of one select on a table file.
class Query : public DataSet {
public:
    void setFileName(const QString &path) { fileName_ = path; }
    const QString &fileName() const { return fileName_; }
    // Reads the table file afresh and runs the select.
    void open(const Select &select);
    // Runs the select over rows already in memory.
    void open(const TableData &table, const Select &select);

private:
    QString fileName_;
};

} // namespace plat::db
