// Parses comma text and imports it; any failure must be a DbError.
#include "platform/db/ListFile.h"

#include "ListFuzzFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        const plat::db::CommaText t = plat::db::parseCommaText(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
        if (t.names.size() > 255)
            return 0;
        const QString path = listFuzzFile("list.txt", data, size);
        plat::db::importCommaText(path);
    } catch (const plat::db::DbError &) {
    }
    return 0;
}
