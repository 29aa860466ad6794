// Reads (and writes back) a list.xlsx list from the input: any failure must be a DbError.
#include "platform/db/ListFile.h"
#include "platform/db/RowEdits.h"

#include "ListFuzzFile.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = listFuzzFile("list.xlsx", data, size);
    try {
        for (const QString &table : plat::db::listTables(path).mid(0, 4))
            plat::db::readList(path, table);
        // Writing the first record back unchanged must give the same records.
        const QStringList tables = plat::db::listTables(path);
        plat::db::ListData d = plat::db::readList(path, tables.value(0));
        // The quick sheet reader agrees with the full one.
        const plat::db::ListData full = plat::db::readXlsxFull(path, tables.value(0));
        if (full.rows != d.rows || full.places != d.places || full.columns != d.columns || full.notices != d.notices)
            __builtin_trap();
        // So does the sheet read on demand, forwards and backwards.
        try {
            plat::db::XlsxRows rows(path, tables.value(0));
            if (rows.count() != d.rows.size() || rows.list().columns != d.columns || rows.list().fields.size() != d.fields.size()
                || rows.list().notices != d.notices)
                __builtin_trap();
            for (qint64 i = 0; i < rows.count(); ++i)
                if (rows.row(i) != d.rows[i] || rows.place(i) != d.places[i])
                    __builtin_trap();
            for (qint64 i = rows.count() - 1; i >= 0; --i)
                if (rows.row(i) != d.rows[i])
                    __builtin_trap();
        } catch (const plat::db::DbError &) {
            __builtin_trap(); // read whole, it must read on demand too
        }
        if (!d.rows.isEmpty()) {
            plat::db::writeListRows(d, {0});
            if (plat::db::readList(path, tables.value(0)).rows != d.rows)
                __builtin_trap();
            // Values typed into every field of the first record (dates get a
            // style showing them, a shared formula there moves on) read back.
            using plat::db::FieldType;
            for (int f = 0; f < d.fields.size(); ++f) {
                QVariant &v = d.rows[0][f];
                switch (d.fields[f].type) {
                case FieldType::Date: v = QDate(2024, 1, 2); break;
                case FieldType::Time: v = QTime(1, 2, 3); break;
                case FieldType::Timestamp: v = QDateTime(QDate(2024, 1, 2), QTime(4, 5)); break;
                case FieldType::Number: v = 7.0; break;
                case FieldType::Logical: v = true; break;
                default: v = QStringLiteral("a\r\n_x000D_ b"); break;
                }
            }
            plat::db::writeListRows(d, {0});
            if (plat::db::readList(path, tables.value(0)).rows.value(0) != d.rows[0])
                __builtin_trap();
            // Numbers changed again through the streamed writer (which also
            // marks a workbook with formulas for recalculation) read back.
            for (int f = 0; f < d.fields.size(); ++f)
                if (d.fields[f].type == FieldType::Number)
                    d.rows[0][f] = 8.0;
            {
                plat::db::XlsxRows rows(path, tables.value(0));
                plat::db::RowEdits edits(rows.count());
                edits.put(0, d.rows[0]);
                rows.writeEdits(edits, {});
            }
            if (plat::db::readList(path, tables.value(0)).rows.value(0) != d.rows[0])
                __builtin_trap();
        }
    } catch (const plat::db::DbError &) {
    }
    return 0;
}
