#include "datalist/QV_SaveTableDialog.h"

#include "datalist/ListFileDialog.h"
#include "datalist/QV_SaveTableName.h"
#include "platform/Dialogs.h"
#include "platform/db/BiffWriter.h"
#include "platform/db/JetWriter.h"
#include "platform/db/ListFile.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_DBGrid.h"

#include <QFileInfo>
#include <QListWidget>
#include <QLineEdit>
#include <QSaveFile>

using namespace plat::db;

namespace {

QString extensionOf(const QString &path) { return QLatin1Char('.') + QFileInfo(path).suffix().toLower(); }

DataSet &listOf(TQV_DBGrid *grid)
{
    DataSet *ds = grid ? grid->DataSet() : nullptr;
    if (!ds || !ds->isOpen())
        throw DbError(DbError::Kind::NotEditing, QStringLiteral("저장할 목록이 열려 있지 않습니다."));
    return *ds;
}

bool isNumeric(FieldType t)
{
    return t == FieldType::Number || t == FieldType::Short || t == FieldType::Long || t == FieldType::Currency
           || t == FieldType::AutoInc;
}

// The text fields of the items "name;type;size" (the type is not used).
QVector<FieldDef> itemFields(const QStringList &items)
{
    QVector<FieldDef> out;
    for (QString rest : items) {
        const QString name = SplitToken(rest, QStringLiteral(";"));
        SplitToken(rest, QStringLiteral(";"));
        bool ok = false;
        const int size = rest.trimmed().toInt(&ok);
        if (name.trimmed().isEmpty())
            throw DbError(DbError::Kind::Conversion, QStringLiteral("필드 이름이 비어 있습니다."));
        if (!ok || size < 1 || size > 255)
            throw DbError(DbError::Kind::Conversion, QStringLiteral("'%1' 필드의 크기가 올바르지 않습니다: %2").arg(name, rest));
        out.append({name, FieldType::Alpha, size});
    }
    if (out.isEmpty())
        throw DbError(DbError::Kind::Conversion, QStringLiteral("만들 필드가 없습니다."));
    return out;
}

// The list's records, display and position kept.
struct Snapshot {
    QVector<FieldDef> fields;
    QVector<Row> rows;
};
Snapshot snapshot(DataSet &ds)
{
    return {ds.fieldDefs(), ds.rows()};
}

void writeEngineFile(const QString &path, const QVector<FieldDef> &fields, const QVector<Row> &rows)
{
    const QString ext = extensionOf(path);
    if (ext == QLatin1String(".dbf")) {
        createDBase(path, fields);
        ListData d = readDBase(path);
        d.rows = rows;
        QVector<int> all;
        for (int i = 0; i < rows.size(); ++i)
            all.append(i);
        if (!all.isEmpty())
            writeDBaseRows(d, all);
        return;
    }
    if (listKindOf(path) == ListKind::Text) { // .txt and .csv
        QByteArray out("\xEF\xBB\xBF");
        QStringList names;
        for (const FieldDef &f : fields)
            names << f.name;
        out += commaTextLine(names).toUtf8() + "\r\n";
        for (const Row &r : rows) {
            QStringList values;
            for (int i = 0; i < fields.size(); ++i)
                values << valueToText(r.value(i), fields[i].type);
            out += commaTextLine(values).toUtf8() + "\r\n";
        }
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit())
            throw DbError(DbError::Kind::Io, QStringLiteral("파일을 저장할 수 없습니다: %1").arg(path));
        return;
    }
    // Paradox, the engine's default for any other extension.
    TableData t;
    for (FieldDef f : fields) {
        if (f.type == FieldType::Alpha)
            f.size = std::clamp(f.size > 0 ? f.size : 50, 1, 255);
        else if (f.type == FieldType::Other)
            f = {f.name, FieldType::Alpha, 255};
        t.fields.append(f);
    }
    t.rows = rows;
    for (Row &r : t.rows)
        for (int i = 0; i < fields.size() && i < r.size(); ++i)
            if (fields[i].type == FieldType::Other && r[i].isValid())
                r[i] = r[i].toString();
    writeParadox(path, t);
}

} // namespace

TQV_SaveTableDialog::TQV_SaveTableDialog(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("QV_SaveTableDialog1"));
}

bool TQV_SaveTableDialog::Execute()
{
    const ListFileChoice c = RunListFileDialog(OwnerWindow, true, Filter, FilterIndex, FileName);
    if (c.fileName.isEmpty())
        return false;
    FileName = c.fileName;
    FilterIndex = c.filterIndex;
    return true;
}

bool TQV_SaveTableDialog::ConfirmOverwrite()
{
    if (!QFileInfo::exists(FileName))
        return true;
    return plat::MessageBox(QStringLiteral("같은 파일이 존재합니다. 덮어 쓰겠습니까?"), QStringLiteral("파일저장"),
                            plat::MB_OKCANCEL, OwnerWindow)
           == plat::IDOK;
}

bool TQV_SaveTableDialog::SaveList()
{
    const QString ext = extensionOf(FileName);
    if (ext == QLatin1String(".mdb"))
        return SaveAccess();
    if (ext == QLatin1String(".xls") || ext == QLatin1String(".xlsx"))
        return SaveExcel();
    return SaveEngineTable();
}

bool TQV_SaveTableDialog::SaveExcel()
{
    DataSet &ds = listOf(DBGrid);
    if (!ConfirmOverwrite())
        return false;
    const Snapshot s = snapshot(ds);
    biff::Sheet sheet{QStringLiteral("Sheet1"), {}};
    QVector<QVariant> header;
    for (const FieldDef &f : s.fields)
        header << f.name;
    sheet.rows.append(header);
    for (const Row &r : s.rows) {
        QVector<QVariant> cells;
        for (int i = 0; i < s.fields.size(); ++i) {
            const QVariant v = r.value(i);
            if (!v.isValid())
                cells << QVariant();
            else if (isNumeric(s.fields[i].type))
                cells << v.toDouble();
            else
                cells << valueToText(v, s.fields[i].type);
        }
        sheet.rows.append(cells);
    }
    if (extensionOf(FileName) == QLatin1String(".xlsx"))
        biff::writeXlsxWorkbook(FileName, {sheet});
    else
        biff::writeWorkbook(FileName, {sheet});
    return true;
}

bool TQV_SaveTableDialog::SaveEngineTable()
{
    DataSet &ds = listOf(DBGrid);
    if (!ConfirmOverwrite())
        return false;
    const Snapshot s = snapshot(ds);
    writeEngineFile(FileName, s.fields, s.rows);
    return true;
}

bool TQV_SaveTableDialog::EnsureAccessDatabase()
{
    if (QFileInfo::exists(FileName))
        return true;
    jet::createDatabase(FileName); // throws: the save ends with the reason shown
    return QFileInfo::exists(FileName);
}

bool TQV_SaveTableDialog::AskAccessTableName()
{
    TQV_SaveTableNameFrm frm(OwnerWindow);
    frm.Lsb_TableList->addItems(accessTableNames(FileName));
    frm.ProposeTableName();
    if (plat::runModal(frm) != plat::mrOk)
        return false;
    TableName = frm.AddTableName->text();
    return true;
}

bool TQV_SaveTableDialog::SaveAccess()
{
    DataSet &ds = listOf(DBGrid);
    const Snapshot s = snapshot(ds);
    if (!EnsureAccessDatabase() || !AskAccessTableName())
        return false;
    // Columns by the list's field types; values go in by position, bound, never as statement text.
    QVector<jet::Column> columns;
    QVector<int> used;
    FieldList.clear();
    for (int i = 0; i < s.fields.size(); ++i) {
        const FieldDef &f = s.fields[i];
        jet::Column c;
        c.name = f.name;
        if (c.name.compare(QLatin1String("rows"), Qt::CaseInsensitive) == 0
            || c.name.compare(QLatin1String("columns"), Qt::CaseInsensitive) == 0)
            c.name = QStringLiteral("L_") + c.name;
        switch (f.type) {
        case FieldType::Alpha: c.type = jet::ColumnType::Text; c.size = std::clamp(f.size + 1, 1, 255); break;
        case FieldType::Short:
        case FieldType::Long:
        case FieldType::AutoInc: c.type = jet::ColumnType::Long; break;
        case FieldType::Number:
        case FieldType::Currency: c.type = jet::ColumnType::Double; break;
        case FieldType::Logical: c.type = jet::ColumnType::YesNo; break;
        case FieldType::Date:
        case FieldType::Time:
        case FieldType::Timestamp: c.type = jet::ColumnType::DateTime; break;
        case FieldType::Other: c.type = jet::ColumnType::Memo; break;
        }
        columns.append(c);
        used.append(i);
        FieldList << c.name;
    }
    jet::createTable(FileName, TableName, columns);
    QVector<QVector<QVariant>> rows;
    for (const Row &r : s.rows) {
        QVector<QVariant> values;
        for (int i : used) {
            QVariant v = r.value(i);
            if (s.fields[i].type == FieldType::Other && v.isValid())
                v = v.toString();
            values << v;
        }
        rows.append(values);
    }
    if (!rows.isEmpty())
        jet::appendRows(FileName, TableName, rows);
    return true;
}

bool TQV_SaveTableDialog::CreateEmptyTable(const QStringList &items)
{
    FieldList = items;
    const QVector<FieldDef> fields = itemFields(items);
    if (extensionOf(FileName) == QLatin1String(".mdb")) {
        if (!EnsureAccessDatabase() || !AskAccessTableName())
            return false;
        QVector<jet::Column> columns;
        for (const FieldDef &f : fields)
            columns.append({f.name, jet::ColumnType::Text, f.size});
        jet::createTable(FileName, TableName, columns);
        return true;
    }
    if (!ConfirmOverwrite())
        return false;
    writeEngineFile(FileName, fields, {});
    return true;
}
