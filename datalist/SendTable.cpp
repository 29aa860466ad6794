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
    FieldDef f{name, FieldType::Alpha, source.size};
    if (source.type != FieldType::Alpha)
        f.size = 20;
    else if (f.size <= 0 || f.size > 255)
        f.size = 255;
    return f;
}

QString SendFieldText(const DataSet &list, int field, int row, bool wideBlank)
{
    const FieldDef &def = list.fieldDefs()[field];
    const QVariant &v = list.rows()[row][field];
    const QString text = v.isValid() ? valueToText(v, def.type) : QString();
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
    if (!grid || !grid->selectionModel())
        return rows;
    for (const QModelIndex &i : grid->selectionModel()->selectedRows())
        rows.append(i.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void WriteSendTable(const QString &path, const TableData &table)
{
    for (int i = 0; i < table.fields.size(); ++i)
        for (int j = 0; j < i; ++j)
            if (table.fields[i].name.compare(table.fields[j].name, Qt::CaseInsensitive) == 0)
                throw DbError(DbError::Kind::BadFormat,
                              QStringLiteral("'%1' 필드명이 중복되어 보낼 테이블을 만들 수 없습니다.")
                                  .arg(table.fields[i].name));
    writeParadox(path, table);
}
