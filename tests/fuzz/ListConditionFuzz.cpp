// A list condition as a document stores it: parsed and run over a small
// table; anything outside the grammar must be a DbError, never SQL.
#include "platform/db/ListCondition.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace plat::db;
    static const TableData table = [] {
        TableData t;
        t.fields = {{QStringLiteral("NAME"), FieldType::Alpha, 20}, {QStringLiteral("AGE"), FieldType::Long, 0}};
        t.rows = {{QStringLiteral("kim"), 31}, {QStringLiteral("이순신"), QVariant()}};
        return t;
    }();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const ListCondition c = parseListCondition(text);
        const QVector<int> rows = selectRows(table, c);
        for (int r : rows)
            if (r < 0 || r >= table.rows.size())
                __builtin_trap();
    } catch (const DbError &) {
    }
    try {
        parseListStatement(text);
    } catch (const DbError &) {
    }
    return 0;
}
