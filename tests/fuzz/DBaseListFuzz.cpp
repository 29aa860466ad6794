// Reads (and writes back, and gives a new field) a list.dbf list from the
// input: any failure must be a DbError.
// An input "MEMO" + a form ('3' .dbt of dBase III, '4' of dBase IV, 'F' .fpt
// of FoxPro) + the table's length (4 bytes, little-endian) + the table + the
// memo file puts the memo file beside the table.
#include "platform/db/ListFile.h"

#include "ListFuzzFile.h"

#include <QFileInfo>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    size_t tableSize = size;
    const char *memoName = nullptr;
    if (size >= 9 && std::memcmp(data, "MEMO", 4) == 0) {
        memoName = data[4] == 'F' ? "list.fpt" : "list.dbt";
        tableSize = size_t(data[5]) | size_t(data[6]) << 8 | size_t(data[7]) << 16 | size_t(data[8]) << 24;
        tableSize = std::min(tableSize, size - 9);
        data += 9;
        size -= 9;
    }
    const QString path = listFuzzFile("list.dbf", data, tableSize);
    for (const char *name : {"list.dbt", "list.fpt"})
        QFile::remove(QFileInfo(path).dir().filePath(QLatin1String(name)));
    if (memoName)
        listFuzzFile(memoName, data + tableSize, size - tableSize);
    try {
        for (const QString &table : plat::db::listTables(path).mid(0, 4))
            plat::db::readList(path, table);
        // Writing the first record back unchanged must give the same records.
        const QStringList tables = plat::db::listTables(path);
        plat::db::ListData d = plat::db::readList(path, tables.value(0));
        if (!d.rows.isEmpty()) {
            plat::db::writeListRows(d, {0});
            if (plat::db::readList(path, tables.value(0)).rows != d.rows)
                __builtin_trap();
        }
        // A field added (필드추가) leaves every record as it was, the new
        // field empty.
        QVector<plat::db::FieldDef> fields = d.fields;
        QVector<int> sourceOf;
        for (int i = 0; i < fields.size(); ++i)
            sourceOf.append(i);
        fields.append({QStringLiteral("ADDED_F"), plat::db::FieldType::Alpha, 3});
        sourceOf.append(-1);
        plat::db::restructureList(path, fields, sourceOf);
        const plat::db::ListData after = plat::db::readList(path);
        if (after.rows.size() != d.rows.size())
            __builtin_trap();
        for (qsizetype r = 0; r < d.rows.size(); ++r)
            if (after.rows[r].mid(0, d.fields.size()) != d.rows[r] || after.rows[r].value(d.fields.size()).isValid())
                __builtin_trap();
    } catch (const plat::db::DbError &) {
    }
    return 0;
}
