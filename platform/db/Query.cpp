/*
 * Runs a structured select over a table's rows by copying them into a private in-memory SQLite
 * database and querying it there. runSelect checks every named column first. It then creates one
 * table "t" with a column per field and inserts all rows inside a single transaction. Next it
 * builds one SELECT with quoted identifiers and numbered parameters, and reads each result column
 * back as a QVariant of the field's type. Query::open hands the resulting fields and rows to the
 * data set.
 */
#include "platform/db/Query.h"

#include "platform/db/SqliteBind.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <sqlite3.h>

namespace plat::db {

namespace {

// Owns an in-memory database and one statement at a time.
struct Sqlite {
    sqlite3 *db = nullptr;
    Sqlite()
    {
        // The private cache keeps each Sqlite object's in-memory database apart from any other
        // connection in the process.
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_PRIVATECACHE, nullptr) != SQLITE_OK)
            fail("open");
    }
    // sqlite3_close fails while statements are still unfinalized, so every Statement must be
    // destroyed before this; runSelect declares them after its Sqlite for that reason.
    ~Sqlite() { sqlite3_close(db); }
    [[noreturn]] void fail(const char *what) const
    {
        // db is null only when even the handle could not be allocated, in which case no error
        // message can be read from it.
        throw DbError(DbError::Kind::Sql, QStringLiteral("SQLite %1: %2").arg(QLatin1String(what), QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory")));
    }
    void exec(const QByteArray &sql)
    {
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            fail("exec");
    }
};

struct Statement {
    sqlite3_stmt *st = nullptr;
    Statement(Sqlite &s, const QString &sql)
    {
        const QByteArray utf8 = sql.toUtf8();
        // The byte length is passed so no terminator is needed; only the first SQL statement in
        // the text is compiled.
        if (sqlite3_prepare_v2(s.db, utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK)
            s.fail("prepare");
    }
    ~Statement() { sqlite3_finalize(st); }
};

// Identifiers come from the table's own field list; quoting keeps any
// character of a name harmless.
QString quoteIdent(const QString &name)
{
    QString q = name;
    // Doubling inner quotes lets any name pass as one identifier, e.g. a"b becomes "a""b".
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QVariant columnValue(sqlite3_stmt *st, int col, FieldType t)
{
    // A SQL NULL becomes an invalid QVariant whatever the field type is, so callers see no value
    // rather than a zero or an empty string.
    const int kind = sqlite3_column_type(st, col);
    if (kind == SQLITE_NULL)
        return {};
    switch (t) {
    case FieldType::Number:
    case FieldType::Currency: return sqlite3_column_double(st, col);
    case FieldType::Short:
    case FieldType::Long:
    // 64-bit integers are narrowed to int for every integer field type.
    case FieldType::AutoInc: return int(sqlite3_column_int64(st, col));
    case FieldType::Logical: return sqlite3_column_int(st, col) != 0;
    default: break;
    }
    // The text is fetched before its byte count, so the count is that of the UTF-8 form.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st, col));
    const QString s = QString::fromUtf8(text, sqlite3_column_bytes(st, col));
    if (t == FieldType::Alpha || t == FieldType::Other)
        return s;
    try {
        // Dates, times and other textual types are parsed by textToValue; text that fails to parse
        // yields an empty value instead of aborting the whole select.
        return textToValue(s, t);
    } catch (const DbError &) {
        return {};
    }
}

int checkedField(const TableData &table, const QString &name)
{
    const int i = findFieldIndex(table.fields, name);
    if (i < 0)
        throw DbError(DbError::Kind::UnknownField, QStringLiteral("'%1' 필드가 없습니다.").arg(name));
    return i;
}

} // namespace

QString likeEscape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// e.g. 5% gives %5\%%, which matches any text that contains "5%" literally.
QString likeContains(const QString &text) { return QLatin1Char('%') + likeEscape(text) + QLatin1Char('%'); }
QString likeStartsWith(const QString &text) { return likeEscape(text) + QLatin1Char('%'); }
QString likeEndsWith(const QString &text) { return QLatin1Char('%') + likeEscape(text); }

ResultSet runSelect(const TableData &table, const Select &select)
{
    // Everything named is checked before any SQL is made.
    QVector<int> cols;
    // An empty list or a lone "*" selects every field in table order. A "*" mixed with other names
    // is looked up as a field name and throws UnknownField unless a field is named that way.
    if (select.columns.isEmpty() || (select.columns.size() == 1 && select.columns.first() == QLatin1String("*"))) {
        for (int i = 0; i < table.fields.size(); ++i)
            cols.append(i);
    } else {
        for (const QString &c : select.columns)
            cols.append(checkedField(table, c));
    }
    QVector<int> whereCols, orderCols;
    for (const Condition &c : select.where)
        whereCols.append(checkedField(table, c.column));
    for (const OrderBy &o : select.orderBy)
        orderCols.append(checkedField(table, o.column));

    Sqlite s;
    QString create = QStringLiteral("CREATE TABLE t (");
    QString insert = QStringLiteral("INSERT INTO t VALUES (");
    for (int i = 0; i < table.fields.size(); ++i) {
        if (i) {
            create += QLatin1Char(',');
            insert += QLatin1Char(',');
        }
        create += quoteIdent(table.fields[i].name) + QLatin1Char(' ') + QLatin1String(columnType(table.fields[i].type));
        insert += QLatin1Char('?');
    }
    s.exec((create + QLatin1Char(')')).toUtf8());
    // A single transaction around all the inserts avoids a separate commit for each row.
    s.exec("BEGIN");
    {
        Statement ins(s, insert + QLatin1Char(')'));
        for (const Row &row : table.rows) {
            // The one prepared insert is reset and rebound for each row; a row shorter than the
            // field list gets an empty QVariant for its missing fields.
            sqlite3_reset(ins.st);
            for (int i = 0; i < table.fields.size(); ++i)
                if (bindField(ins.st, i + 1, row.value(i), table.fields[i].type) != SQLITE_OK)
                    s.fail("bind");
            if (sqlite3_step(ins.st) != SQLITE_DONE)
                s.fail("insert");
        }
    }
    s.exec("COMMIT");

    QStringList selected;
    for (int c : cols)
        selected << quoteIdent(table.fields[c].name);
    QString sql = QStringLiteral("SELECT ") + selected.join(QLatin1Char(',')) + QStringLiteral(" FROM t");
    for (int i = 0; i < whereCols.size(); ++i) {
        // Placeholders are numbered in where order to match the binding loop, e.g. two conditions
        // give WHERE "a" = ?1 AND "b" LIKE ?2 ESCAPE '\'.
        sql += i ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ");
        sql += quoteIdent(table.fields[whereCols[i]].name);
        sql += select.where[i].op == Condition::Op::Equal ? QStringLiteral(" = ?%1").arg(i + 1)
                                                          : QStringLiteral(" LIKE ?%1 ESCAPE '\\'").arg(i + 1);
    }
    QStringList order;
    for (int i = 0; i < orderCols.size(); ++i)
        order << quoteIdent(table.fields[orderCols[i]].name) + (select.orderBy[i].descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    // For distinct, grouping by all selected columns keeps one row per combination. MIN(rowid)
    // then sorts the groups by their first appearance after any requested orders.
    if (select.distinct) {
        // Distinct rows in order of their first appearance unless ordered.
        sql += QStringLiteral(" GROUP BY ") + selected.join(QLatin1Char(','));
        order << QStringLiteral("MIN(rowid)");
    } else {
        // A final rowid term makes ties, or the lack of any order, keep the table's row order;
        // ORDER BY is therefore always present.
        order << QStringLiteral("rowid");
    }
    sql += QStringLiteral(" ORDER BY ") + order.join(QLatin1Char(','));

    Statement q(s, sql);
    for (int i = 0; i < select.where.size(); ++i)
        if (bindParameter(q.st, i + 1, select.where[i].value) != SQLITE_OK)
            s.fail("bind");

    ResultSet out;
    for (int c : cols)
        out.fields.append(table.fields[c]);
    for (;;) {
        const int rc = sqlite3_step(q.st);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            s.fail("step");
        Row row(cols.size());
        // Result column i corresponds to cols[i], so out.fields[i] gives the type to read it as.
        for (int i = 0; i < cols.size(); ++i)
            row[i] = columnValue(q.st, i, out.fields[i].type);
        out.rows.append(row);
    }
    return out;
}

void Query::open(const Select &select)
{
    // Each call reads the table file afresh, so edits made to the file since the last open are
    // seen.
    open(readParadox(fileName_), select);
}

void Query::open(const TableData &table, const Select &select)
{
    ResultSet r = runSelect(table, select);
    setContents(std::move(r.fields), std::move(r.rows));
}

} // namespace plat::db
