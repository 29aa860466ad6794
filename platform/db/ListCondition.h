#pragma once
// The condition of a data list (" WHERE ..." / " ORDER BY ...") and the
// statements that open a list ("SELECT * FROM [T] ..."), read into a small
// structured form. Only that form is run: field names are checked against the
// list's fields and quoted, values are bound as parameters; text outside the
// grammar is refused with a DbError(BadCondition) that says why (in Korean).
//
//   statement := SELECT * FROM table [tail]        table := [name] | "name" | name
//   tail      := [WHERE or] [ORDER BY key {, key}]
//   or        := and {OR and}          and := not {AND not}
//   not       := NOT not | ( or ) | field test
//   test      := (= | <> | < | <= | > | >=) value | [NOT] LIKE value | IS [NOT] NULL
//   field     := name | [name]         key := field [ASC | DESC]
//   value     := "text" | 'text' (a doubled quote stands for one) | number
// In [name] a doubled "]]" stands for one "]". In a LIKE value "%" and "_"
// are wildcards and one character in square brackets stands for itself.
#include "platform/db/Paradox.h"
#include "platform/db/SqliteBind.h"

#include <functional>
#include <memory>

#include <QString>
#include <QVariant>
#include <QVector>

#include <vector>

namespace plat::db {

struct ConditionNode {
    enum class Kind { And, Or, Not, Compare, Like, NotLike, IsNull, IsNotNull };
    enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };
    Kind kind = Kind::Compare;
    Op op = Op::Equal;
    QString field;                       // Compare, Like, NotLike, IsNull, IsNotNull
    QVariant value;                      // Compare, Like, NotLike: QString, qlonglong or double
    std::vector<ConditionNode> children; // And, Or (two or more), Not (one)
};

struct SortKey {
    QString field;
    bool descending = false;
};

struct ListCondition {
    bool hasWhere = false;
    ConditionNode where;
    QVector<SortKey> order;
    bool isEmpty() const { return !hasWhere && order.isEmpty(); }
};

struct ListStatement {
    QString table; // as written, without its brackets or quotation marks
    ListCondition condition;
};

// Reads a condition tail (empty or blank text is no condition).
ListCondition parseListCondition(const QString &text);
// Reads "SELECT * FROM table tail".
ListStatement parseListStatement(const QString &sql);

// Replaces every field name by the list's own spelling; a name the list lacks
// throws DbError(UnknownField) with a Korean message.
void resolveFields(ListCondition &condition, const QVector<FieldDef> &fields);

// The fields (indexes, in order) the condition and its order name.
std::vector<int> conditionFields(const QVector<FieldDef> &fields, const ListCondition &condition);

// Indexes of the rows that satisfy the condition, in its order (ties and an
// unordered condition keep the rows' order). Runs in SQLite with bound values.
QVector<int> selectRows(const TableData &table, const ListCondition &condition);
// The same over count records read by rowAt in order (a long list is read
// once and not held).
QVector<int> selectRows(const QVector<FieldDef> &fields, qint64 count, const std::function<const Row &(qint64)> &rowAt,
                        const ListCondition &condition);
// The same over a list read on demand, each record read with only the
// fields the condition and its order name (RowSource::rowFields).
QVector<int> selectRows(const QVector<FieldDef> &fields, RowSource &rows, const ListCondition &condition);
// The same with whole records read once and kept in the order shown:
// *kept answers row(k) with the record shown k-th as it was read, from a
// temporary file, so that an order of its own is walked without going back
// to the list.
QVector<int> selectRows(const QVector<FieldDef> &fields, RowSource &rows, const ListCondition &condition,
                        std::unique_ptr<RowSource> *kept);

// What SQLite answers for a condition over one record, told here from the
// values the record stores (storedValue, in the order of `fields` given)
// wherever that is plain: text by text in the field's collation, LIKE on
// text, numbers by numbers, IS [NOT] NULL. Anything else is Unknown: SQLite
// is asked then.
class ConditionSieve {
public:
    enum class Truth { False, True, Null, Unknown };
    // A resolved condition (resolveFields); fields are the list's field
    // indexes whose values truth() is given.
    ConditionSieve(const ConditionNode &where, const QVector<FieldDef> &list, const std::vector<int> &fields);
    ConditionSieve(ConditionSieve &&) noexcept;
    ~ConditionSieve();
    Truth truth(const std::vector<SqlValue> &values) const;

    struct Test; // the condition as tried here

private:
    std::unique_ptr<Test> root_;
};

// The condition texts of the list tools, built so that they always read back:
// a quotation mark in a search text is doubled, a field name that is not a
// plain name is put in square brackets (its "]" doubled).
QString conditionFieldName(const QString &field);
QString conditionBracketedName(const QString &name); // [name], "]" doubled
QString conditionText(const QString &text); // "text" with inner quotes doubled
// A text matched by LIKE as typed: "%", "_" and "[" as "[%]", "[_]", "[[]".
QString conditionLikeText(const QString &text);
// " WHERE  (F LIKE "%a%") OR (F LIKE "%b%")" for the search text "a;b"; each
// term is found as typed.
QString likeTermsCondition(const QString &field, const QString &searchText);
// " ORDER BY F ASC " or " ORDER BY F DESC ".
QString sortCondition(const QString &field, bool descending);

} // namespace plat::db
