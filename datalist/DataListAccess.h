#pragma once
// What the data-list manager does with the open list: the condition step, the
// reopening of a named list and the grid's column widths. The statements are
// built as the manager shows them; they run only through the list grammar.
#include "datalist/SendDBName.h"

#include "platform/db/DataSet.h"

#include <QStringList>
#include <QVector>

class TDBModule;
class TQV_OpenTableDialog;

// The statement the condition step runs for a list ("SELECT * FROM [T] " +
// condition for Access and Excel, "SELECT * FROM "file" " + condition else).
// The name is quoted by the grammar's rules ("]" or '"' doubled), so no table
// or file name reads as part of the statement.
QString ConditionStatement(const TSendDBName &list);

// Reruns the manager's list with the condition. On success the condition is
// kept in sendDBName and CurrentSendDBName. A condition that is refused (text
// outside the grammar, a field the list lacks) throws plat::db::DbError: the
// grid's data set stays closed and the kept conditions are not changed.
void ApplyCondition(TDBModule &module, TSendDBName &sendDBName, const QString &condition);

// Reopens the named list in the manager through the dialog (Access and Excel
// with their kept table and condition, Paradox and dBase whole; the kept
// condition of an engine list stays as it is).
void ReopenDataList(TDBModule &module, TQV_OpenTableDialog &dialog, TSendDBName &sendDBName);

// Column widths from the current record: 100 for an empty text, else its
// length in bytes (the Korean code page) x |font height| + 20.
QVector<int> SizeGridColumns(const plat::db::DataSet &dataSet, int fontHeight);

// Replaces every occurrence of before by after in the field's text of every
// record, from the first, and writes the list once at the end. A record whose
// new text the field refuses stays as it was and is listed ("record: why").
// progress is told while walking the records and while writing; a stop (and
// any write error) throws DbError and leaves the records and the file as they
// were.
QStringList ReplaceFieldText(plat::db::DataSet &dataSet, const QString &field, const QString &before, const QString &after,
                             const plat::db::Progress &progress = {});
