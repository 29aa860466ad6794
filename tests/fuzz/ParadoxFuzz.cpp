// Paradox tables: any bytes read as a table file (through our header checks
// and pxlib); a table that reads is written, read, written and read again:
// the second reading must equal the first. Edits kept beside the table and
// written in one pass (records that stand copied as stored) must read back
// as the records read and the edited rows as written whole. An input "MEMO" +
// the table's length (4 bytes, little-endian) + the table + the memo file
// puts the memo file beside the table.
#include "FuzzCommon.h"

#include "platform/db/Paradox.h"
#include "platform/db/RowEdits.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double) {
        const double x = a.toDouble(), y = b.toDouble();
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    return a == b;
}

bool sameTable(const plat::db::TableData &a, const plat::db::TableData &b)
{
    if (a.fields.size() != b.fields.size() || a.keyFields != b.keyFields || a.rows.size() != b.rows.size())
        return false;
    for (qsizetype r = 0; r < a.rows.size(); ++r) {
        if (a.rows[r].size() != b.rows[r].size())
            return false;
        for (qsizetype i = 0; i < a.rows[r].size(); ++i)
            if (!sameValue(a.rows[r][i], b.rows[r][i]))
                return false;
    }
    for (qsizetype i = 0; i < a.fields.size(); ++i)
        if (a.fields[i].name != b.fields[i].name || a.fields[i].type != b.fields[i].type
            || a.fields[i].size != b.fields[i].size)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    auto &env = vlfuzz::env();
    const QString path = env.dir() + QStringLiteral("/fuzz.db");
    size_t tableSize = size;
    if (size >= 8 && std::memcmp(data, "MEMO", 4) == 0) {
        tableSize = size_t(data[4]) | size_t(data[5]) << 8 | size_t(data[6]) << 16 | size_t(data[7]) << 24;
        tableSize = std::min(tableSize, size - 8);
        data += 8;
        size -= 8;
    }
    writeFile(path, vlfuzz::bytes(data, tableSize));
    QFile::remove(plat::db::memoFileOf(path));
    if (tableSize < size)
        writeFile(env.dir() + QStringLiteral("/fuzz.mb"), vlfuzz::bytes(data + tableSize, size - tableSize));
    plat::db::TableData table;
    try {
        table = plat::db::readParadox(path);
    } catch (const plat::db::DbError &) {
        return 0;
    }
    const QString once = env.dir() + QStringLiteral("/once.db");
    const QString twice = env.dir() + QStringLiteral("/twice.db");
    plat::db::TableData first, second;
    try {
        plat::db::writeParadox(once, table);
    } catch (const plat::db::DbError &) {
        return 0; // read, but not writable as it stands (a duplicate key)
    }
    try {
        first = plat::db::readParadox(once);
        plat::db::writeParadox(twice, first);
        second = plat::db::readParadox(twice);
    } catch (const plat::db::DbError &e) {
        vlfuzz::fail("written table does not read or write", e.message());
    }
    vlfuzz::check(sameTable(first, second), "table changes on a second round trip");

    // The first record edited (its own values), the last one deleted, the
    // first appended again where no key forbids it.
    const QString edited = env.dir() + QStringLiteral("/edited.db");
    QFile::remove(edited);
    QFile::remove(plat::db::memoFileOf(edited));
    QFile::copy(path, edited);
    QFile::copy(plat::db::memoFileOf(path), plat::db::memoFileOf(edited));
    const qint64 n = table.rows.size();
    // Field names are written as a whole table writes them.
    plat::db::TableData expected = table;
    expected.fields = first.fields;
    try {
        plat::db::ParadoxRows rows(edited);
        plat::db::RowEdits edits(rows.count());
        if (n > 0) {
            edits.put(0, table.rows[0]);
            expected.rows[0] = first.rows[0];
            edits.remove(n - 1);
            expected.rows.removeLast();
            if (table.keyFields == 0) {
                edits.put(n, table.rows[0]);
                expected.rows.append(first.rows[0]);
            }
        }
        rows.writeEdits(edits);
    } catch (const plat::db::DbError &e) {
        vlfuzz::fail("edits of a writable table are not written", e.message());
    }
    plat::db::TableData got;
    try {
        got = plat::db::readParadox(edited);
    } catch (const plat::db::DbError &e) {
        vlfuzz::fail("edited table does not read", e.message());
    }
    // A record that stands reads as it was read, or (when the table lays
    // out its fields otherwise) as it reads once written whole.
    plat::db::TableData whole = expected;
    for (qsizetype r = 1; r < n - 1; ++r)
        whole.rows[r] = first.rows[r];
    vlfuzz::check(sameTable(got, expected) || sameTable(got, whole), "edited table differs from the edits written whole");
    return 0;
}
