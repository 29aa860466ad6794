#pragma once
// The merge tables the send windows write (label.tmp, barcode.tmp): where they
// live, how a list's field and value become a field and text of theirs, and
// the whole-table write that leaves the previous table whole on failure.
#include "platform/db/Paradox.h"

#include <QVector>

class TQV_DBGrid;

// The send table of that name in this instance's own temporary folder.
QString SendTablePath(const QString &name);

// The field a send table gets for a field of the list: a text field of the
// source's size (a memo past 255 bytes), a memo field for a memo of any list
// kind, 20 for numbers, Booleans and dates (255 when a text field has no size
// of its own).
plat::db::FieldDef SendFieldDef(const plat::db::FieldDef &source, const QString &name);
// Whether the list's field size bounds the bytes its texts take in a send
// table (Paradox, dBase and text lists count bytes; Access counts characters,
// workbooks give no size; 20 holds every whole number, Boolean and date, not
// every other number): a field that is not bounded is fitted to the values
// sent.
bool SendFieldBounded(const plat::db::DataSet &list, int field);

// The text a value of the list puts into a send table: "" for an empty value;
// with wideBlank an empty text of a workbook or Access list (wide text)
// gives " ".
QString SendFieldText(const plat::db::DataSet &list, int field, int row, bool wideBlank = true);

// The grid's selected rows (indexes into its data set's rows), in order.
QVector<int> SelectedGridRows(const TQV_DBGrid *grid);

// Writes the table whole (temporary file renamed over path). Throws
// plat::db::DbError; a failed write leaves the previous file as it was.
// Two fields of one name are refused. A field marked in fit is first widened
// to the longest of its values (a pass over the rows), a memo field once a
// value is longer than a text field holds.
void WriteSendTable(const QString &path, const plat::db::TableData &table, const QVector<bool> &fit = {});
// The same for count rows given in order by rowAt (a long send is not held).
void WriteSendTable(const QString &path, QVector<plat::db::FieldDef> fields, qint64 count,
                    const std::function<const plat::db::Row &(qint64)> &rowAt, const QVector<bool> &fit = {});
