#pragma once
// Imports a comma text file twice, through importCommaText and through the
// whole text read at once (parseCommaText, commaTextTable, paradoxFieldNames,
// writeParadox),
// so that the two can be compared: the same table bytes, notice and refusal.
#include "platform/db/ListFile.h"
#include "platform/db/Paradox.h"

#include <QFile>
#include <QString>

#include <optional>
#include <string>
#include <vector>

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
        // Field names as the import gives them, its notice first.
        QStringList names;
        for (const plat::db::FieldDef &f : table.fields)
            names << f.name;
        QString shortened;
        names = plat::db::paradoxFieldNames(names, &shortened);
        for (qsizetype i = 0; i < names.size(); ++i)
            table.fields[i].name = names[i];
        plat::db::writeParadox(db, table);
        QStringList told;
        for (const QString &t : {shortened, plat::db::commaTextNotice(text)})
            if (!t.isEmpty())
                told << t;
        out.notice = told.join(QStringLiteral("\n\n"));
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

// Whether TextRows reads the list at path as readList reads it whole: the
// same fields and records (in order, backwards and by jumps), or the same
// refusal (a text over the size bound aside). why, when given, says where
// the two part.
inline bool sameTextRows(const QString &path, std::string *why = nullptr)
{
    const auto differ = [why](const QString &what) {
        if (why)
            *why = what.toStdString();
        return false;
    };
    plat::db::ListData whole;
    QString refused; // the whole reader's refusal
    int refusedKind = -1;
    try {
        whole = plat::db::readList(path);
    } catch (const plat::db::DbError &e) {
        refused = e.message();
        refusedKind = int(e.kind());
    }
    try {
        plat::db::TextRows rows(path);
        if (!refused.isNull())
            return differ(QStringLiteral("read on demand, refused whole: ") + refused);
        const plat::db::ListData &list = rows.list();
        if (list.fields.size() != whole.fields.size())
            return differ(QStringLiteral("%1 fields, whole %2").arg(list.fields.size()).arg(whole.fields.size()));
        for (qsizetype i = 0; i < list.fields.size(); ++i)
            if (list.fields[i].name != whole.fields[i].name || list.fields[i].size != whole.fields[i].size
                || list.fields[i].type != whole.fields[i].type)
                return differ(QStringLiteral("field %1: %2 %3, whole %4 %5")
                                  .arg(i)
                                  .arg(list.fields[i].name)
                                  .arg(list.fields[i].size)
                                  .arg(whole.fields[i].name)
                                  .arg(whole.fields[i].size));
        const qint64 count = rows.count();
        if (count != whole.rows.size())
            return differ(QStringLiteral("%1 records, whole %2").arg(count).arg(whole.rows.size()));
        // The new fields a save fits from the first pass are those it fits
        // from the records.
        for (const plat::db::ListKind kind : {plat::db::ListKind::DBase, plat::db::ListKind::Paradox}) {
            const auto known = plat::db::fitNewTextFields(kind, list.fields, rows.longestValues());
            std::optional<QVector<plat::db::FieldDef>> fitted;
            try {
                fitted = plat::db::fitNewFields(kind, whole.fields, count,
                                                [&](qint64 r) -> const plat::db::Row & { return whole.rows[qsizetype(r)]; });
            } catch (const plat::db::DbError &) {
            }
            if (known && (!fitted || known->size() != fitted->size()))
                return differ(QStringLiteral("fields fitted from the first pass, refused from the records"));
            for (qsizetype i = 0; known && i < known->size(); ++i)
                if ((*known)[i].size != (*fitted)[i].size || (*known)[i].type != (*fitted)[i].type)
                    return differ(QStringLiteral("field %1 fitted %2 from the first pass, %3 from the records")
                                      .arg(i)
                                      .arg((*known)[i].size)
                                      .arg((*fitted)[i].size));
        }
        const auto same = [&](qint64 r) { return rows.row(r) == whole.rows[qsizetype(r)]; };
        for (qint64 r = 0; r < count; ++r)
            if (!same(r))
                return differ(QStringLiteral("record %1").arg(r));
        for (qint64 r = count - 1; r >= 0; r -= 1 + r / 64)
            if (!same(r))
                return differ(QStringLiteral("record %1 read backwards").arg(r));
        for (qint64 k = 0, r = 0; count > 0 && k < 500; ++k, r = (r * 7919 + 13) % count)
            if (!same(r))
                return differ(QStringLiteral("record %1 read by a jump").arg(r));
        // Read ahead as a shown order asks: every third record backwards,
        // then a few apart, each batch walked in its own order.
        for (const qint64 step : {qint64(3), qint64(1) + count / 5}) {
            std::vector<qint64> shown;
            for (qint64 r = count - 1; r >= 0; r -= step)
                shown.push_back(r);
            rows.readAhead(shown);
            for (const qint64 r : shown)
                if (!same(r))
                    return differ(QStringLiteral("record %1 read ahead").arg(r));
        }
    } catch (const plat::db::DbError &e) {
        const QString tooBig = QStringLiteral("텍스트 파일이 너무 큽니다.");
        if (refused == tooBig || e.message() == tooBig)
            return true;
        if (refused.isNull())
            return differ(QStringLiteral("refused on demand, read whole: ") + e.message());
        if (refused != e.message() || refusedKind != int(e.kind()))
            return differ(QStringLiteral("refused on demand: %1, whole: %2").arg(e.message(), refused));
    }
    return true;
}
