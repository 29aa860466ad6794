#pragma once
// Imports a comma text file twice, through importCommaText and through the
// whole text read at once (parseCommaText, commaTextTable, writeParadox),
// so that the two can be compared: the same table bytes, notice and refusal.
#include "platform/db/ListFile.h"
#include "platform/db/Paradox.h"

#include <QFile>
#include <QString>

struct CommaImport {
    bool ok = false;
    bool tableLeft = false; // a table beside the text after a refusal
    QByteArray table;
    QByteArray memo; // the memo file beside it
    QStringList fields; // name, type and size of each field as the table reads
    QString notice; // or the refusal's message
    int kind = -1;
};

inline void readCommaImportTable(const QString &db, CommaImport &out)
{
    QFile f(db);
    if (f.open(QIODevice::ReadOnly))
        out.table = f.readAll();
    QFile m(plat::db::memoFileOf(db));
    if (m.open(QIODevice::ReadOnly))
        out.memo = m.readAll();
    try {
        const plat::db::ParadoxRows rows(db);
        for (const plat::db::FieldDef &d : rows.fields())
            out.fields << QStringLiteral("%1 %2 %3").arg(d.name).arg(int(d.type)).arg(d.size);
    } catch (const plat::db::DbError &e) {
        out.fields << e.message();
    }
}

// How importCommaText imports the file at path.
inline CommaImport commaImportStreamed(const QString &path)
{
    const QString db = path + QStringLiteral(".db");
    QFile::remove(db);
    QFile::remove(plat::db::memoFileOf(db));
    CommaImport out;
    try {
        plat::db::importCommaText(path, &out.notice);
        out.ok = true;
        readCommaImportTable(db, out);
    } catch (const plat::db::DbError &e) {
        out.notice = e.message();
        out.kind = int(e.kind());
        out.tableLeft = QFile::exists(db);
    }
    return out;
}

// How the whole text read at once imports into the same table.
inline CommaImport commaImportWhole(const QString &path)
{
    const QString db = path + QStringLiteral(".db");
    QFile::remove(db);
    QFile::remove(plat::db::memoFileOf(db));
    CommaImport out;
    try {
        const plat::db::CommaText text = plat::db::readCommaText(path);
        // The import keeps a value up to its first zero, in a memo field too.
        plat::db::TableData table = plat::db::commaTextTable(text);
        for (plat::db::Row &row : table.rows)
            for (QVariant &v : row)
                if (v.isValid())
                    if (const QString kept = plat::db::storedText(v.toString()); kept.size() < v.toString().size())
                        v = kept.isEmpty() ? QVariant() : QVariant(kept);
        plat::db::writeParadox(db, table);
        out.notice = plat::db::commaTextNotice(text);
        out.ok = true;
        readCommaImportTable(db, out);
    } catch (const plat::db::DbError &e) {
        out.notice = e.message();
        out.kind = int(e.kind());
    }
    QFile::remove(db);
    QFile::remove(plat::db::memoFileOf(db));
    return out;
}

// Whether two tables hold the same: the header's counts, sizes and block
// numbers (the rest of it is pxlib's and holds stray memory), the fields,
// every data block and the memo file.
inline bool sameCommaImportTable(const CommaImport &a, const CommaImport &b)
{
    const QByteArray &x = a.table, &y = b.table;
    if (x.size() != y.size() || x.size() < 0x58 || a.fields != b.fields || a.memo != b.memo)
        return false;
    const int headerSize = int(uint8_t(x[2]) | (uint8_t(x[3]) << 8));
    const struct {
        int from, to;
    } spans[] = {{0x00, 0x12}, {0x21, 0x25}, {0x38, 0x3C}, {headerSize, int(x.size())}};
    for (const auto &s : spans)
        if (x.mid(s.from, s.to - s.from) != y.mid(s.from, s.to - s.from))
            return false;
    return true;
}

// Whether the two agree. A text over the size bound may be refused for a
// long value first by one and as too big by the other.
inline bool sameCommaImport(const CommaImport &streamed, const CommaImport &whole)
{
    if (streamed.ok != whole.ok || streamed.tableLeft)
        return false;
    if (streamed.ok)
        return sameCommaImportTable(streamed, whole) && streamed.notice == whole.notice;
    const QString tooBig = QStringLiteral("텍스트 파일이 너무 큽니다.");
    if (streamed.notice == tooBig || whole.notice == tooBig)
        return true;
    return streamed.kind == whole.kind && streamed.notice == whole.notice;
}
