#pragma once
// Lists of every kind holding memos of every length, for tests of what reads,
// saves and sends them.
#include "common/PlacedText.h"
#include "platform/db/BiffWriter.h"
#include "platform/db/JetWriter.h"
#include "platform/db/ListFile.h"

#include <QVector>

namespace testenv {

struct MemoLength {
    const char *name;
    QString text;
};

// Memo lengths by where an Access list keeps them: in the row (up to 1024
// stored bytes), one long-value row (4076 bytes), a chain of them; and by
// where a text field of a merge table would end (20 bytes, 255).
inline const QVector<MemoLength> &memoLengths()
{
    static const QVector<MemoLength> lengths{
        {"empty", QString()},
        {"short", QStringLiteral("짧은 메모")},
        {"Latin in the row", placedText(1022, u'a', 26)},
        {"Latin past the row", placedText(1023, u'a', 26)},
        {"Hangul in the row", placedText(512, 0xAC00, 11172)},
        {"Hangul past the row", placedText(513, 0xAC00, 11172)},
        {"Hangul filling a long-value row", placedText(2038, 0xAC00, 11172)},
        {"Hangul one past it", placedText(2039, 0xAC00, 11172)},
        {"Latin a chain", placedText(3999, u'a', 26)},
        {"Hangul 30,000", placedText(30000, 0xAC00, 11172)},
        {"Hangul 65,535", placedText(65535, 0xAC00, 11172)},
        {"Latin 65,535", placedText(65535, u'a', 26)},
        {"past 20 bytes", QStringLiteral("서울시 강남구 테헤란로 123, 5층")},
        {"past 240 bytes", placedText(245, u'a', 26)},
    };
    return lengths;
}

// A list of ID, NAME and NOTE (the memo lengths, those the kind holds) of
// the kind its extension names; the lengths it holds (indexes into
// memoLengths()), one record each in that order.
inline QVector<int> writeMemoList(const QString &path)
{
    using namespace plat::db;
    const QVector<MemoLength> &lengths = memoLengths();
    const qsizetype most = path.endsWith(QLatin1String(".xls")) ? 4000 : path.endsWith(QLatin1String(".xlsx")) ? 32767 : 65535;
    QVector<int> kept;
    for (int i = 0; i < lengths.size(); ++i)
        if (lengths[i].text.size() <= most)
            kept.append(i);
    QVector<Row> rows;
    for (int i : kept)
        rows.append({i, QStringLiteral("행%1").arg(i), lengths[i].text});
    const QVector<FieldDef> fields = {{QStringLiteral("ID"), FieldType::Long, 0},
                                      {QStringLiteral("NAME"), FieldType::Alpha, 20},
                                      {QStringLiteral("NOTE"), FieldType::Alpha, kMemoFieldSize}};
    const auto rowAt = [&rows](qint64 r) -> const Row & { return rows[int(r)]; };
    if (path.endsWith(QLatin1String(".db"))) {
        writeParadox(path, fields, 0, rows.size(), rowAt);
    } else if (path.endsWith(QLatin1String(".dbf"))) {
        writeDBase(path, fields, rows.size(), rowAt);
    } else if (path.endsWith(QLatin1String(".csv"))) {
        writeCommaText(path, fields, rows.size(), rowAt);
    } else if (path.endsWith(QLatin1String(".mdb"))) {
        jet::createDatabase(path);
        jet::createTable(path, QStringLiteral("명단"), {{QStringLiteral("ID"), jet::ColumnType::Long, 0},
                                                      {QStringLiteral("NAME"), jet::ColumnType::Text, 20},
                                                      {QStringLiteral("NOTE"), jet::ColumnType::Memo, 0}});
        jet::appendRows(path, QStringLiteral("명단"), rows);
    } else {
        biff::Sheet sheet{QStringLiteral("명단"), {{QStringLiteral("ID"), QStringLiteral("NAME"), QStringLiteral("NOTE")}}};
        sheet.rows += rows;
        if (path.endsWith(QLatin1String(".xlsx")))
            biff::writeXlsxWorkbook(path, {sheet});
        else
            biff::writeWorkbook(path, {sheet});
    }
    return kept;
}

// The table or sheet of a memo list ("" for the kinds without).
inline QString memoListTable(const QString &path)
{
    return path.endsWith(QLatin1String(".mdb")) || path.contains(QLatin1String(".xls")) ? plat::db::listTables(path).value(0)
                                                                                        : QString();
}

} // namespace testenv
