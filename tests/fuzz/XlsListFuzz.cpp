// Reads a list.xls list from the input: any failure must be a DbError.
#include "platform/db/ListFile.h"

#include "ListFuzzFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = listFuzzFile("list.xls", data, size);
    try {
        for (const QString &table : plat::db::listTables(path).mid(0, 4))
            plat::db::readList(path, table);
        plat::db::readList(path, QStringLiteral("Sheet1$"));
    } catch (const plat::db::DbError &) {
    }
    return 0;
}
