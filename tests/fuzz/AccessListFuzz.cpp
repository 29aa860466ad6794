// Reads a list.mdb list from the input (mdbtools), then has the Jet writer
// read, change and read again every table it will edit: any failure must be a
// DbError.
#include "platform/db/JetWriter.h"
#include "platform/db/ListFile.h"

#include "ListFuzzFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    namespace jet = plat::db::jet;
    const QString path = listFuzzFile("list.mdb", data, size);
    try {
        for (const QString &table : plat::db::listTables(path).mid(0, 4)) {
            const plat::db::ListData whole = plat::db::readList(path, table);
            // The table read on demand gives the same records, forwards and
            // backwards; a table read whole must read on demand too.
            try {
                plat::db::AccessRows rows(path, table);
                if (rows.count() != whole.rows.size() || rows.list().fields.size() != whole.fields.size())
                    __builtin_trap();
                for (qint64 i = 0; i < rows.count(); ++i)
                    if (rows.row(i) != whole.rows[i])
                        __builtin_trap();
                for (qint64 i = rows.count() - 1; i >= 0; --i)
                    if (rows.row(i) != whole.rows[i])
                        __builtin_trap();
            } catch (const plat::db::DbError &) {
                __builtin_trap();
            }
        }
        plat::db::readList(path, QStringLiteral("Sheet1$"));
    } catch (const plat::db::DbError &) {
    }
    try {
        for (const QString &table : jet::tableNames(path).mid(0, 3)) {
            try {
                const auto rows = jet::readRows(path, table);
                jet::RowChanges c;
                c.expectedRows = int(rows.size());
                if (!rows.isEmpty())
                    c.updated.insert(0, rows.first());
                c.appended.append(QVector<QVariant>());
                jet::changeRows(path, table, c);
                if (jet::readRows(path, table).size() != rows.size() + 1)
                    __builtin_trap();
            } catch (const plat::db::DbError &) {
            }
        }
        jet::createTable(path, QStringLiteral("FUZZ"), {{QStringLiteral("A")}});
    } catch (const plat::db::DbError &) {
    }
    try {
        // A table written as its rows come, over what the file holds.
        const QVector<QVariant> row{QStringLiteral("값"), 7};
        jet::createTable(path, QStringLiteral("FUZZ2"), {{QStringLiteral("A")}, {QStringLiteral("B"), jet::ColumnType::Long}}, 300,
                         [&row](qint64) -> const QVector<QVariant> & { return row; });
        if (jet::readRows(path, QStringLiteral("FUZZ2")).size() != 300)
            __builtin_trap();
    } catch (const plat::db::DbError &) {
    }
    return 0;
}
