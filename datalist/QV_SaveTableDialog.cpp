#include "datalist/QV_SaveTableDialog.h"

#include "datalist/ListFileDialog.h"
#include "datalist/QV_SaveTableName.h"
#include "datalist/WorkProgress.h"
#include "platform/Dialogs.h"
#include "platform/TextCodec.h"
#include "platform/db/BiffWriter.h"
#include "platform/db/JetWriter.h"
#include "platform/db/ListFile.h"
#include "platform/db/SheetValues.h"
#include "platform/db/WorkbookLimits.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_DBGrid.h"

#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QLineEdit>

#include <algorithm>

using namespace plat::db;

namespace {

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

// The records of a list read one at a time, as often as a writer asks: a
// long list read on demand is never held whole. The cursor, and with it the
// grid, stays where it is.
using RowAt = std::function<const Row &(qint64)>;

RowAt rowsOf(DataSet &ds)
{
    return [&ds](qint64 i) -> const Row & { return ds.rowAt(int(i)); };
}

// The values of fields the new file holds as text (Other ones, the engine's
// own kinds; dBase times) as the text they show.
void valuesAsText(const QVector<FieldDef> &fields, const QVector<FieldDef> &stored, Row &row)
{
    for (int i = 0; i < fields.size() && i < row.size(); ++i)
        if (row[i].isValid() && fields[i].type != FieldType::Alpha
            && (fields[i].type == FieldType::Other || stored.value(i).type == FieldType::Alpha))
            row[i] = valueToText(row[i], fields[i].type);
}

// Writes the list as a new engine table or comma text, by the extension:
// .dbf dBase, .txt and .csv comma text, anything else Paradox. A first pass
// fits the new fields of a table to the values (text fields as wide as their
// longest value in the bytes the file stores, memo fields for the list's
// memos and for texts longer than that) and refuses what the file could
// not hold before anything is written; comma text refuses as it writes (into
// a temporary file, gone then). Field names are given as paradoxFieldNames
// and dbaseFieldNames give them, their notice in shortened.
// longest (RowSource::longestValues), when given, fits text fields without
// that pass.
void writeEngineFile(const QString &path, const QVector<FieldDef> &fields, qint64 count, const RowAt &rowAt,
                     const Progress &progress, QString *shortened = nullptr, const std::vector<qsizetype> &longest = {})
{
    const ListKind named = listKindOf(path);
    const ListKind kind = named == ListKind::DBase || named == ListKind::Text ? named : ListKind::Paradox;
    // The first pass tells the first half of the progress, the writing the second.
    const auto half = [&](qint64 from) -> Progress {
        if (!progress)
            return {};
        return [&progress, from, count](qint64 done, qint64) { return progress((from + done) / 2, count); };
    };
    if (kind == ListKind::Text) {
        // Checked as it is written: a refused text leaves no file.
        QVector<FieldDef> fitted = startNewFields(kind, fields);
        writeCommaText(path, fields, count, [&](qint64 r) -> const Row & {
            const Row &row = rowAt(r);
            fitNewRecord(kind, fields, fitted, row, r);
            return row;
        }, progress);
        return;
    }
    const std::optional<QVector<FieldDef>> known = count > 0 ? fitNewTextFields(kind, fields, longest) : std::nullopt;
    const QVector<FieldDef> fitted = known ? *known : count > 0 ? fitNewFields(kind, fields, count, rowAt, half(0)) : fields;
    // Without a first pass the writing tells the whole progress.
    const Progress writing = known ? progress : half(count);
    Row converted;
    const RowAt asStored = [&](qint64 r) -> const Row & {
        converted = rowAt(r);
        valuesAsText(fields, fitted, converted);
        return converted;
    };
    if (kind == ListKind::DBase) {
        QVector<FieldDef> named = fitted;
        const QVector<QByteArray> names = dbaseFieldNames(named, shortened);
        for (qsizetype i = 0; i < named.size(); ++i)
            named[i].name = plat::fromCp949(names[i]);
        writeDBase(path, named, count, asStored, writing);
        return;
    }
    // Paradox, the engine's default for any other extension; an empty list's
    // text fields keep their sizes, its memo fields stay memos.
    QVector<FieldDef> t;
    for (FieldDef f : count > 0 ? fitted : fields) {
        if (isMemoField(f))
            f = {f.name, FieldType::Alpha, kMemoFieldSize};
        else if (f.type == FieldType::Alpha)
            f.size = std::clamp(f.size > 0 ? f.size : 50, 1, 255);
        else if (f.type == FieldType::Other)
            f = {f.name, FieldType::Alpha, 255};
        t.append(f);
    }
    // Names that a Paradox table would cut to one name stay apart.
    QStringList names;
    for (const FieldDef &f : t)
        names << f.name;
    names = paradoxFieldNames(names, shortened);
    for (qsizetype i = 0; i < t.size(); ++i)
        t[i].name = names[i];
    writeParadox(path, t, 0, count, asStored, writing);
}

// Runs a save under the progress window with 중지; false when stopped (the
// writers leave no file then).
bool saveWithProgress(QWidget *owner, qint64 total, const std::function<void(const Progress &)> &work)
{
    try {
        RunWithProgress(owner, QStringLiteral("파일저장"), QStringLiteral("목록을 저장하고 있습니다."), total, work);
    } catch (const DbError &e) {
        if (e.kind() == DbError::Kind::Stopped)
            return false;
        throw;
    }
    return true;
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
    const bool xlsx = extensionOf(FileName) == QLatin1String(".xlsx");
    if (!xlsx && ds.recordCount() > kXlsLimits.rows - 1) // the names take the first row
        throw DbError(DbError::Kind::BadFormat,
                      QStringLiteral("엑셀 97-2003 파일(.xls)에는 레코드를 65,535개까지 저장할 수 있습니다 (이 목록은 %L1개). "
                                     "엑셀 파일(.xlsx)로 저장하면 1,048,575개까지 저장할 수 있습니다.")
                          .arg(ds.recordCount()));
    if (!ConfirmOverwrite())
        return false;
    const QVector<FieldDef> fields = ds.fieldDefs();
    const RowAt rowAt = rowsOf(ds);
    QVector<QVariant> header, cells;
    QVector<bool> text; // by field: its texts are written as they are
    for (const FieldDef &f : fields) {
        header << f.name;
        text << (f.type == FieldType::Alpha || f.type == FieldType::Other);
    }
    // Row 1 the field names, then the records.
    biff::SheetRows sheet{QStringLiteral("Sheet1"), qint64(ds.recordCount()) + 1, [&](qint64 r) -> const QVector<QVariant> & {
        if (r == 0)
            return header;
        const Row &row = rowAt(r - 1);
        // A row of texts of text fields (the most common) goes as it is.
        bool asItIs = row.size() <= fields.size();
        for (qsizetype i = 0; asItIs && i < row.size(); ++i)
            asItIs = !row[i].isValid() || (row[i].typeId() == QMetaType::QString && text[i]);
        if (asItIs)
            return row;
        cells.resize(fields.size());
        for (int i = 0; i < fields.size(); ++i) {
            if (i >= row.size() || !row[i].isValid()) {
                cells[i] = QVariant();
                continue;
            }
            const QVariant &v = row[i];
            if (v.typeId() == QMetaType::QString && text[i])
                cells[i] = v; // the text it shows
            else if (isNumeric(fields[i].type))
                cells[i] = v.toDouble();
            else if (sheetvalue::typedCell(fields[i].type)) // written as dates and true/false
                cells[i] = sheetvalue::fieldValue(v, fields[i].type);
            else
                cells[i] = valueToText(v, fields[i].type);
        }
        return cells;
    }};
    // Only a timestamp field's values carry a time of day: without one the
    // .xlsx writer needs no first pass over the records to find them.
    if (std::none_of(fields.begin(), fields.end(), [](const FieldDef &f) { return f.type == FieldType::Timestamp; }))
        sheet.timed = QVector<bool>(fields.size(), false);
    return saveWithProgress(OwnerWindow, sheet.count, [&](const Progress &progress) {
        if (xlsx)
            biff::writeXlsxWorkbook(FileName, {sheet}, progress);
        else
            biff::writeWorkbook(FileName, {sheet}, progress);
    });
}

bool TQV_SaveTableDialog::SaveEngineTable()
{
    DataSet &ds = listOf(DBGrid);
    if (!ConfirmOverwrite())
        return false;
    const QVector<FieldDef> fields = ds.fieldDefs();
    const qint64 count = ds.recordCount();
    QString shortened;
    const bool saved = saveWithProgress(OwnerWindow, count, [&](const Progress &progress) {
        writeEngineFile(FileName, fields, count, rowsOf(ds), progress, &shortened, ds.longestValues());
    });
    if (saved && !shortened.isEmpty())
        plat::MessageBox(shortened, QStringLiteral("파일저장"), plat::MB_OK | plat::MB_ICONINFORMATION, OwnerWindow);
    return saved;
}

bool TQV_SaveTableDialog::AskAccessTableName()
{
    TQV_SaveTableNameFrm frm(OwnerWindow);
    // A new database is written with its table, once the name is given.
    if (QFileInfo::exists(FileName))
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
    const QVector<FieldDef> fields = ds.fieldDefs();
    if (!AskAccessTableName())
        return false;
    // Columns by the list's field types; values go in by position, bound, never as statement text.
    QVector<jet::Column> columns;
    FieldList.clear();
    for (const FieldDef &f : fields) {
        jet::Column c;
        c.name = f.name;
        if (c.name.compare(QLatin1String("rows"), Qt::CaseInsensitive) == 0
            || c.name.compare(QLatin1String("columns"), Qt::CaseInsensitive) == 0)
            c.name = QStringLiteral("L_") + c.name;
        switch (f.type) {
        case FieldType::Alpha:
            // Texts longer than a text column holds go into a memo column:
            // the writer fits text columns to their values as it writes.
            if (isMemoField(f)) {
                c.type = jet::ColumnType::Memo;
            } else {
                c.type = jet::ColumnType::Text;
                c.size = std::clamp(f.size + 1, 1, 255);
                c.fit = true;
            }
            break;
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
        FieldList << c.name;
    }
    const RowAt rowAt = rowsOf(ds);
    const qint64 count = ds.recordCount();
    QVector<QVariant> values;
    return saveWithProgress(OwnerWindow, count, [&](const Progress &progress) {
        jet::createTable(FileName, TableName, columns, count, [&](qint64 r) -> const QVector<QVariant> & {
            values = rowAt(r);
            values.resize(fields.size());
            valuesAsText(fields, fields, values);
            return values;
        }, progress);
    });
}

bool TQV_SaveTableDialog::CreateEmptyTable(const QStringList &items)
{
    FieldList = items;
    const QVector<FieldDef> fields = itemFields(items);
    if (extensionOf(FileName) == QLatin1String(".mdb")) {
        if (!AskAccessTableName())
            return false;
        QVector<jet::Column> columns;
        for (const FieldDef &f : fields)
            columns.append({f.name, jet::ColumnType::Text, f.size});
        jet::createTable(FileName, TableName, columns);
        return true;
    }
    if (!ConfirmOverwrite())
        return false;
    writeEngineFile(FileName, fields, 0, {}, {});
    return true;
}
