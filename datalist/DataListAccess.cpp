/*
 * Carries out the data-list manager's operations on the data sets of TDBModule. ConditionStatement
 * builds the select for a list. ApplyCondition closes the grid's data set, picks a query by file
 * extension and runs the statement, keeping the condition only once the query is open.
 * ReopenDataList points the module's DataSource and the open-table dialog at the data set for the
 * list's extension, and for Access and Excel reapplies the kept condition. SizeGridColumns and
 * ReplaceFieldText work on any DataSet they are given.
 */
#include "datalist/DataListAccess.h"

#include "datalist/DBModule.h"
#include "datalist/QV_OpenTableDialog.h"
#include "platform/TextCodec.h"
#include "platform/db/ListCondition.h"
#include "platform/db/ListFile.h"

#include <QFileInfo>

#include <cstdlib>

using namespace plat::db;

namespace {
// Extensions are compared as returned by extensionOf, leading dot included.
bool isAdo(const QString &ext)
{
    return ext == QLatin1String(".mdb") || ext == QLatin1String(".xls") || ext == QLatin1String(".xlsx");
}
} // namespace

QString ConditionStatement(const TSendDBName &list)
{
    // Access and Excel lists are selected by table name, other lists by the file name alone:
    // "C:/d/list.db" gives "list.db".
    if (isAdo(extensionOf(list.FileName)))
        return QStringLiteral("SELECT * FROM ") + conditionBracketedName(list.TableName) + QLatin1Char(' ')
            + list.Condition;
    return QStringLiteral("SELECT * FROM ") + conditionText(QFileInfo(list.FileName).fileName()) + QLatin1Char(' ')
        + list.Condition;
}

void ApplyCondition(TDBModule &m, TSendDBName &sendDBName, const QString &condition)
{
    // Closing first means a throw further down leaves the grid's data set closed.
    if (m.DB_DataSource.dataSet)
        m.DB_DataSource.dataSet->close();
    // Works on a copy, so the caller's sendDBName changes only after the query has opened.
    TSendDBName next = sendDBName;
    next.Condition = condition;
    const QString ext = extensionOf(next.FileName);
    if (isAdo(ext)) {
        AdoQuery *q = &m.MDB_ADOQuery;
        // For .xls and .xlsx, ADOQuery2 is run and becomes the data source; for .mdb, MDB_ADOQuery
        // is run and DB_DataSource keeps the data set it already had.
        if (ext != QLatin1String(".mdb")) {
            m.DB_DataSource.dataSet = &m.ADOQuery2;
            q = &m.ADOQuery2;
        }
        q->close();
        q->sql() = QStringList{ConditionStatement(next)};
        q->open(); // throws: the grid stays closed
    } else {
        m.DB_DataSource.dataSet = &m.DB_Query;
        // Engine lists are queried in the same database as DB_Table; the statement goes through
        // execSql, then the query is opened.
        m.DB_Query.setDatabaseName(m.DB_Table.databaseName());
        m.DB_Query.close();
        m.DB_Query.sql() = QStringList{ConditionStatement(next)};
        m.DB_Query.execSql();
        m.DB_Query.open();
    }
    // Reached only when no step above threw, so both kept conditions always describe an open
    // query.
    sendDBName.Condition = condition;
    CurrentSendDBName.Condition = condition;
}

void ReopenDataList(TDBModule &m, TQV_OpenTableDialog &dialog, TSendDBName &sendDBName)
{
    dialog.FileName = sendDBName.FileName;
    // DB_Table is the default here; the Access and Excel branches below replace it.
    m.DB_DataSource.dataSet = &m.DB_Table;
    const QString ext = extensionOf(sendDBName.FileName);
    if (ext == QLatin1String(".mdb")) {
        m.DB_DataSource.dataSet = &m.MDB_ADOQuery;
        dialog.ADOQuery = &m.MDB_ADOQuery;
        dialog.ReopenAccess(sendDBName.TableName);
        ApplyCondition(m, sendDBName, sendDBName.Condition);
    } else if (ext == QLatin1String(".xls") || ext == QLatin1String(".xlsx")) {
        m.DB_DataSource.dataSet = &m.ADOQuery2;
        dialog.ADOQuery = &m.ADOQuery2;
        dialog.ReopenExcel(sendDBName.TableName);
        ApplyCondition(m, sendDBName, sendDBName.Condition);
    } else if (ext == QLatin1String(".db") || ext == QLatin1String(".tmp") || ext == QLatin1String(".dbl")
               || ext == QLatin1String(".bbl")) {
        // Engine lists are opened whole; their kept condition is neither applied nor cleared.
        dialog.OpenParadox();
    } else if (ext == QLatin1String(".dbf")) {
        dialog.OpenDBase();
    }
}

QVector<int> SizeGridColumns(const DataSet &dataSet, int fontHeight)
{
    QVector<int> widths;
    // A closed data set gives no widths at all, not defaults.
    if (!dataSet.isOpen())
        return widths;
    for (const FieldDef &f : dataSet.fieldDefs()) {
        const QString text = dataSet.text(f.name);
        bool ok = false;
        // Width follows the text's length in CP949 bytes, falling back to UTF-8 bytes when the
        // text cannot be encoded. "ABC" at font height -12 gives 3 × 12 + 20 = 56; two Korean
        // syllables take 4 bytes, giving 68.
        QByteArray bytes = plat::toCp949(text, &ok);
        if (!ok)
            bytes = text.toUtf8();
        widths.append(text.isEmpty() ? 100 : int(bytes.size()) * std::abs(fontHeight) + 20);
    }
    return widths;
}

QStringList ReplaceFieldText(DataSet &dataSet, const QString &field, const QString &before, const QString &after,
                             const plat::db::Progress &progress)
{
    QStringList refused;
    Field *f = dataSet.findField(field);
    if (!f)
        return refused;
    // The record count is read once, and the loop steps exactly that many times with next from the
    // first record.
    const int n = dataSet.recordCount();
    dataSet.beginWrites();
    try {
        constexpr int kTellEvery = 256;
        dataSet.first();
        for (int i = 0; i < n; ++i) {
            // Progress is consulted at records 0, 256, 512 and so on; a false reply stops the run
            // with DbError::stopped.
            if (progress && i % kTellEvery == 0 && !progress(i, n))
                throw DbError::stopped();
            const QString text = f->asString();
            if (text.contains(before)) {
                QString changed = text;
                changed.replace(before, after);
                // A per-record refusal cancels only that edit and is listed with its record
                // number; the loop goes on with the next record.
                try {
                    dataSet.edit();
                    f->setAsString(changed);
                    dataSet.post();
                } catch (const DbError &e) {
                    dataSet.cancel();
                    refused << QStringLiteral("%1: %2").arg(dataSet.recNo()).arg(e.message());
                }
            }
            dataSet.next();
        }
        // Changes are buffered between beginWrites and endWrites; the single write to the list
        // happens here, with progress.
        dataSet.endWrites(progress);
    } catch (...) {
        dataSet.cancel();
        dataSet.abandonWrites();
        throw;
    }
    return refused;
}
