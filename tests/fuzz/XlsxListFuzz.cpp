// Reads (and writes back) a list.xlsx list from the input: any failure must be a DbError.
#include "platform/db/ListFile.h"

#include "ListFuzzFile.h"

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
        if (full.rows != d.rows || full.places != d.places || full.columns != d.columns)
            __builtin_trap();
        // So does the sheet read on demand, forwards and backwards.
        try {
            plat::db::XlsxRows rows(path, tables.value(0));
            if (rows.count() != d.rows.size() || rows.list().columns != d.columns || rows.list().fields.size() != d.fields.size())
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
        }
    } catch (const plat::db::DbError &) {
    }
    return 0;
}
