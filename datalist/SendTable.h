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
// source's size (a memo past 255 bytes), 20 for numbers, Booleans and dates
// (255 when a text field has no size of its own).
plat::db::FieldDef SendFieldDef(const plat::db::FieldDef &source, const QString &name);

// The text a value of the list puts into a send table: "" for an empty value;
// with wideBlank an empty text of a workbook or Access list (wide text)
// gives " ".
QString SendFieldText(const plat::db::DataSet &list, int field, int row, bool wideBlank = true);

// The grid's selected rows (indexes into its data set's rows), in order.
QVector<int> SelectedGridRows(const TQV_DBGrid *grid);

// Writes the table whole (temporary file renamed over path). Throws
// plat::db::DbError; a failed write leaves the previous file as it was.
// Two fields of one name are refused.
void WriteSendTable(const QString &path, const plat::db::TableData &table);
// The same for count rows given in order by rowAt (a long send is not held).
void WriteSendTable(const QString &path, const QVector<plat::db::FieldDef> &fields, qint64 count,
                    const std::function<const plat::db::Row &(qint64)> &rowAt);
