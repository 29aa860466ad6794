/*
 * Helpers the send windows share to turn a list into a Paradox merge table. SendFieldDef and
 * SendFieldBounded decide each field's definition and whether its size can be relied on,
 * SendFieldText gives each value as text, and SelectedGridRows picks the rows. WriteSendTable
 * refuses repeated field names, widens the fields marked for fitting and writes the table. Every
 * field it gets from SendFieldDef is a text or memo field.
 */
#include "datalist/SendTable.h"

#include "platform/Paths.h"
#include "platform/db/ListDataSet.h"
#include "sheet/QV_DBGrid.h"

#include <QItemSelectionModel>

#include <algorithm>

using namespace plat::db;

QString SendTablePath(const QString &name)
{
    return plat::instanceTempPath(name);
}

FieldDef SendFieldDef(const FieldDef &source, const QString &name)
{
    // Example: a Number field of size 8 becomes a text field of 20, a text field of size 0 becomes
    // 255, and a memo takes kMemoFieldSize whatever its own size.
    FieldDef f{name, FieldType::Alpha, source.size};
    if (isMemoField(source))
        f.size = kMemoFieldSize;
    else if (source.type != FieldType::Alpha)
        f.size = 20;
    else if (f.size <= 0)
        f.size = 255;
    return f;
}

bool SendFieldBounded(const DataSet &list, int field)
{
    const FieldDef &def = list.fieldDefs()[field];
    if (isMemoField(def))
        return true;
    const auto *l = dynamic_cast<const ListDataSet *>(&list);
    // A data set that is not a ListDataSet, or a field of Other type, is always fitted to the
    // values sent.
    if (!l || def.type == FieldType::Other)
        return false;
    if (def.type == FieldType::Number || def.type == FieldType::Currency)
        return false; // 15 digits with a sign, a point and an exponent pass 20
    if (def.type != FieldType::Alpha)
        return true; // 20 holds a whole number, a Boolean or a date as text
    const ListKind k = l->kind();
    return k == ListKind::Paradox || k == ListKind::DBase || k == ListKind::Text;
}

QString SendFieldText(const DataSet &list, int field, int row, bool wideBlank)
{
    const FieldDef &def = list.fieldDefs()[field];
    const QVariant v = list.rowAt(row).value(field);
    const QString text = v.isValid() ? valueToText(v, def.type) : QString();
    // Only text fields get the blank; an empty number or date stays "" for every kind of list.
    if (wideBlank && def.type == FieldType::Alpha && text.isEmpty()) {
        if (auto *l = dynamic_cast<const ListDataSet *>(&list)) {
            const ListKind k = l->kind();
            if (k == ListKind::Access || k == ListKind::Xls || k == ListKind::Xlsx)
                return QStringLiteral(" ");
        }
    }
    return text;
}

QVector<int> SelectedGridRows(const TQV_DBGrid *grid)
{
    QVector<int> rows;
    if (!grid || !grid->selectionModel() || !grid->model())
        return rows;
    // Whole rows straight from the selection's ranges (a long list selected
    // whole is one range); a range of some columns only: row by row.
    const int columns = grid->model()->columnCount();
    const QItemSelection selection = grid->selectionModel()->selection();
    bool wholeRows = true;
    for (const QItemSelectionRange &r : selection)
        wholeRows = wholeRows && r.left() == 0 && r.right() == columns - 1 && !r.parent().isValid();
    if (wholeRows) {
        for (const QItemSelectionRange &r : selection)
            for (int row = r.top(); row <= r.bottom(); ++row)
                rows.append(row);
    } else {
        for (const QModelIndex &i : grid->selectionModel()->selectedRows())
            rows.append(i.row());
    }
    // Sorting and dropping repeats gives each row once, in grid order, whatever order the ranges
    // came in.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void WriteSendTable(const QString &path, const TableData &table, const QVector<bool> &fit)
{
    WriteSendTable(path, table.fields, table.rows.size(),
                   [&table](qint64 i) -> const Row & { return table.rows[qsizetype(i)]; }, fit);
}

void WriteSendTable(const QString &path, QVector<FieldDef> fields, qint64 count,
                    const std::function<const Row &(qint64)> &rowAt, const QVector<bool> &fit)
{
    // Names are compared without regard to case, so "Name" and "NAME" throw before anything is
    // written.
    for (int i = 0; i < fields.size(); ++i)
        for (int j = 0; j < i; ++j)
            if (fields[i].name.compare(fields[j].name, Qt::CaseInsensitive) == 0)
                throw DbError(DbError::Kind::BadFormat,
                              QStringLiteral("'%1' 필드명이 중복되어 보낼 테이블을 만들 수 없습니다.")
                                  .arg(fields[i].name));
    if (fit.contains(true)) {
        // Text fields sized by the longest values: past a text field's room
        // a memo field.
        const QVector<FieldDef> fitted = fitNewFields(ListKind::Paradox, fields, count, rowAt);
        // A marked field only grows: size 20 with a fitted size of 35 becomes 35, while a fitted
        // size of 10 leaves it at 20.
        for (int i = 0; i < fields.size() && i < fit.size(); ++i)
            if (fit[i])
                fields[i].size = isMemoField(fitted[i]) ? kMemoFieldSize : std::max(fields[i].size, fitted[i].size);
    }
    writeParadox(path, fields, 0, count, rowAt);
}
