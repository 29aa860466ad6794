// Reads a list.xls list from the input, and writes an edit of its first
// sheet's first record back, every other row read from the file as it is
// written: any failure must be a DbError.
#include "platform/db/ListDataSet.h"
#include "platform/db/ListFile.h"

#include "ListFuzzFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = listFuzzFile("list.xls", data, size);
    try {
        const QStringList tables = plat::db::listTables(path);
        for (const QString &table : tables.mid(0, 4))
            plat::db::readList(path, table);
        plat::db::readList(path, QStringLiteral("Sheet1$"));
        plat::db::ListDataSet set;
        set.openList(path, tables.value(0));
        if (set.recordCount() > 0 && set.fieldCount() > 0) {
            set.edit();
            set.field(0).setValue(QStringLiteral("x"));
            set.post();
        }
    } catch (const plat::db::DbError &) {
    }
    return 0;
}
