// Changes the fields of, and deletes a record from, a list read from the
// input (first byte: 0 dBase, 2 Access (its first table), else Paradox; the
// rest the file): any failure must be a DbError, and what the file held
// before must be kept.
#include "platform/db/ListFile.h"

#include "ListFuzzFile.h"

#include <cstddef>
#include <cstdint>

using namespace plat::db;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const char *name = data[0] == 0 ? "change.dbf" : data[0] == 2 ? "change.mdb" : "change.db";
    const QString path = listFuzzFile(name, data + 1, size - 1);
    try {
        const QString table = data[0] == 2 ? listTables(path).value(0) : QString();
        const ListData before = readList(path, table);
        QVector<FieldDef> fields = before.fields;
        QVector<int> source;
        for (int i = 0; i < fields.size(); ++i)
            source << i;
        fields.append({QStringLiteral("ZZNEW"), FieldType::Alpha, 9});
        source.append(-1);
        try {
            restructureList(path, fields, source, table);
            const ListData after = readList(path, table);
            if (after.rows.size() != before.rows.size() || after.fields.size() != before.fields.size() + 1)
                __builtin_trap();
        } catch (const DbError &) {
        }
        ListData d = readList(path, table);
        if (!d.rows.isEmpty()) {
            const qsizetype count = d.rows.size();
            deleteListRows(d, {0});
            if (readList(path, table).rows.size() != count - 1)
                __builtin_trap();
        }
    } catch (const DbError &) {
    }
    return 0;
}
