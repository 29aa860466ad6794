#include "platform/db/ListFile.h"

#include "platform/TextCodec.h"
#include "platform/db/JetWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace plat::db {

ListKind listKindOf(const QString &path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("db") || ext == QLatin1String("tmp") || ext == QLatin1String("dbl") || ext == QLatin1String("bbl"))
        return ListKind::Paradox;
    if (ext == QLatin1String("dbf"))
        return ListKind::DBase;
    if (ext == QLatin1String("mdb"))
        return ListKind::Access;
    if (ext == QLatin1String("xls"))
        return ListKind::Xls;
    if (ext == QLatin1String("xlsx"))
        return ListKind::Xlsx;
    if (ext == QLatin1String("txt"))
        return ListKind::Text;
    return ListKind::None;
}

ListData readList(const QString &path, const QString &table)
{
    if (!QFileInfo(path).isFile())
        throw DbError(DbError::Kind::MissingTable, QStringLiteral("파일이 없습니다: %1").arg(path));
    switch (listKindOf(path)) {
    case ListKind::Paradox: {
        TableData t = readParadox(path);
        ListData d;
        d.kind = ListKind::Paradox;
        d.file = path;
        d.fields = std::move(t.fields);
        d.keyFields = t.keyFields;
        d.rows = std::move(t.rows);
        for (int i = 0; i < d.rows.size(); ++i)
            d.places.append(i);
        return d;
    }
    case ListKind::DBase: return readDBase(path);
    case ListKind::Xlsx: return readXlsx(path, table);
    case ListKind::Xls: return readXls(path, table);
    case ListKind::Access: return readAccess(path, table);
    case ListKind::Text: {
        // A text list is read as the table it imports into.
        const CommaText text = readCommaText(path);
        ListData d;
        d.kind = ListKind::Text;
        d.file = path;
        for (const QString &n : text.names)
            d.fields.append({n, FieldType::Alpha, 50});
        for (const QStringList &line : text.lines) {
            Row r(d.fields.size());
            for (int i = 0; i < r.size() && i < line.size(); ++i)
                if (!line[i].isEmpty())
                    r[i] = line[i];
            d.places.append(d.rows.size());
            d.rows.append(r);
        }
        return d;
    }
    case ListKind::None: break;
    }
    throw DbError(DbError::Kind::NotSupported, QStringLiteral("열 수 없는 종류의 파일입니다: %1").arg(path));
}

QStringList listTables(const QString &path)
{
    switch (listKindOf(path)) {
    case ListKind::Xlsx: return xlsxSheetNames(path);
    case ListKind::Xls: return xlsSheetNames(path);
    case ListKind::Access: return accessTableNames(path);
    default: return {};
    }
}

void writeListRows(ListData &data, const QVector<int> &changed)
{
    switch (data.kind) {
    case ListKind::Paradox: {
        TableData t = data.table_();
        writeParadox(data.file, t);
        data.places.clear();
        for (int i = 0; i < data.rows.size(); ++i)
            data.places.append(i);
        return;
    }
    case ListKind::DBase: writeDBaseRows(data, changed); return;
    case ListKind::Xlsx: writeXlsxRows(data, changed); return;
    case ListKind::Xls: writeXlsRows(data, changed); return;
    case ListKind::Access: writeAccessRows(data, changed); return;
    case ListKind::Text:
        throw DbError(DbError::Kind::NotSupported,
                      QStringLiteral("텍스트 목록은 가져온 테이블에서 고칩니다. 파일은 바뀌지 않았습니다."));
    case ListKind::None: break;
    }
    throw DbError(DbError::Kind::NotSupported, QStringLiteral("저장할 수 없는 목록입니다."));
}

namespace {

[[noreturn]] void refuseChange(const ListData &data, const QString &what)
{
    switch (data.kind) {
    case ListKind::Access:
    case ListKind::Xls:
        throw DbError(DbError::Kind::NotSupported,
                      QStringLiteral("이 종류의 파일(%1)에서는 아직 %2 수 없습니다. 파일은 바뀌지 않았습니다.")
                          .arg(QFileInfo(data.file).suffix(), what));
    case ListKind::Xlsx:
        throw DbError(DbError::Kind::NotSupported,
                      QStringLiteral("엑셀 목록에서는 %1 수 없습니다. 파일은 바뀌지 않았습니다.").arg(what));
    case ListKind::Text:
        throw DbError(DbError::Kind::NotSupported,
                      QStringLiteral("텍스트 목록은 가져온 테이블에서 고칩니다. 파일은 바뀌지 않았습니다."));
    default: break;
    }
    throw DbError(DbError::Kind::NotSupported, QStringLiteral("%1 수 없는 목록입니다.").arg(what));
}

} // namespace

void deleteListRows(ListData &data, const QVector<int> &rows)
{
    switch (data.kind) {
    case ListKind::Paradox: {
        QVector<int> sorted = rows;
        std::sort(sorted.begin(), sorted.end(), std::greater<int>());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        TableData t = data.table_();
        for (int idx : sorted)
            if (idx >= 0 && idx < t.rows.size())
                t.rows.removeAt(idx);
        writeParadox(data.file, t); // throws: nothing changed
        data.rows = std::move(t.rows);
        data.places.clear();
        for (int i = 0; i < data.rows.size(); ++i)
            data.places.append(i);
        return;
    }
    case ListKind::DBase: deleteDBaseRows(data, rows); return;
    case ListKind::Access: deleteAccessRows(data, rows); return;
    default: refuseChange(data, QStringLiteral("레코드를 지울"));
    }
}

void restructureList(const QString &path, const QVector<FieldDef> &fields, const QVector<int> &sourceOf, const QString &table)
{
    QSet<QString> seen;
    for (const FieldDef &f : fields) {
        const QString key = f.name.trimmed().toUpper();
        if (key.isEmpty())
            throw DbError(DbError::Kind::BadFormat, QStringLiteral("필드 이름이 비어 있습니다."));
        if (seen.contains(key))
            throw DbError(DbError::Kind::BadFormat, QStringLiteral("'%1' 필드가 이미 있습니다.").arg(f.name));
        seen.insert(key);
    }
    if (fields.isEmpty())
        throw DbError(DbError::Kind::BadFormat, QStringLiteral("필드가 하나는 있어야 합니다."));
    switch (listKindOf(path)) {
    case ListKind::Paradox: {
        const TableData before = readParadox(path);
        TableData t;
        t.fields = fields;
        for (int i = 0; i < before.keyFields && i < fields.size() && sourceOf.value(i, -1) == i; ++i)
            t.keyFields = i + 1;
        for (const Row &old : before.rows) {
            Row r(fields.size());
            for (int i = 0; i < fields.size(); ++i) {
                const int from = sourceOf.value(i, -1);
                if (from < 0 || from >= old.size())
                    continue;
                r[i] = old[from];
                if (fields[i].type == FieldType::Alpha && r[i].isValid()) {
                    if (before.fields[from].type != FieldType::Alpha)
                        r[i] = valueToText(r[i], before.fields[from].type);
                    if (plat::encodeAnsi(r[i].toString()).size() > fields[i].size)
                        throw DbError(DbError::Kind::FieldTooLong,
                                      QStringLiteral("'%1' 필드를 %2바이트로 줄이면 값이 잘립니다: %3")
                                          .arg(fields[i].name)
                                          .arg(fields[i].size)
                                          .arg(r[i].toString()));
                }
            }
            t.rows.append(r);
        }
        writeParadox(path, t);
        return;
    }
    case ListKind::DBase: restructureDBase(path, fields, sourceOf); return;
    case ListKind::Access: restructureAccess(path, table, fields, sourceOf); return;
    default: {
        ListData d;
        d.kind = listKindOf(path);
        d.file = path;
        refuseChange(d, QStringLiteral("필드를 바꿀"));
    }
    }
}

// ---- Access, through our Jet writer (rows are placed by reading order)

void writeAccessRows(ListData &data, const QVector<int> &changed)
{
    jet::RowChanges c;
    c.expectedRows = int(data.places.size());
    QVector<int> added;
    for (int i : changed) {
        if (i < 0 || i >= data.rows.size())
            continue;
        if (i < data.places.size())
            c.updated.insert(int(data.places[i]), data.rows[i]);
        else
            added.append(i);
    }
    std::sort(added.begin(), added.end());
    for (int i : added)
        c.appended.append(data.rows[i]);
    jet::changeRows(data.file, data.table, c); // throws: nothing changed
    for (int k = 0; k < added.size(); ++k)
        data.places.append(c.expectedRows + k);
}

void restructureAccess(const QString &path, const QString &table, const QVector<FieldDef> &fields, const QVector<int> &sourceOf)
{
    // A field given as the reader shows it keeps its column; any other
    // becomes a text column of its size.
    const ListData before = readAccess(path, table);
    const QVector<jet::Column> old = jet::columns(path, before.table);
    QVector<jet::Column> columns;
    for (int i = 0; i < fields.size(); ++i) {
        const int from = sourceOf.value(i, -1);
        const FieldDef &f = fields[i];
        if (from >= 0 && from < old.size() && from < before.fields.size() && f.type == before.fields[from].type
            && f.size == before.fields[from].size) {
            jet::Column c = old[from];
            c.name = f.name;
            columns.append(c);
            continue;
        }
        if (f.type != FieldType::Alpha)
            throw DbError(DbError::Kind::NotSupported,
                          QStringLiteral("Access 목록의 '%1' 필드는 문자열로만 바꿀 수 있습니다. 파일은 바뀌지 않았습니다.").arg(f.name));
        columns.append({f.name, jet::ColumnType::Text, f.size});
    }
    jet::restructureTable(path, before.table, columns, sourceOf);
}

void deleteAccessRows(ListData &data, const QVector<int> &rows)
{
    jet::RowChanges c;
    c.expectedRows = int(data.places.size());
    QVector<int> gone;
    for (int i : rows)
        if (i >= 0 && i < data.places.size())
            gone.append(i);
    std::sort(gone.begin(), gone.end());
    gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
    for (int i : gone)
        c.deleted.append(int(data.places[i]));
    jet::changeRows(data.file, data.table, c);
    for (int k = int(gone.size()) - 1; k >= 0; --k) {
        data.rows.remove(gone[k]);
        data.places.remove(gone[k]);
    }
    for (int i = 0; i < data.places.size(); ++i)
        data.places[i] = i;
}

// ---- comma text

namespace {

// The whole text as UTF-8 when it is (marked or valid), else CP949.
QString decodeText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (plat::isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return plat::fromCp949(bytes);
}

QStringList cutNames(const QString &line)
{
    QStringList out;
    QString rest = line;
    while (!rest.isEmpty()) {
        const int p = int(rest.indexOf(QLatin1Char(',')));
        if (p < 0) {
            out << rest;
            break;
        }
        out << rest.left(p);
        rest = rest.mid(p + 1);
    }
    return out;
}

} // namespace

CommaText parseCommaText(const QByteArray &bytes)
{
    const QString text = decodeText(bytes);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the end of the last line
    CommaText out;
    if (lines.isEmpty())
        throw DbError(DbError::Kind::BadFormat, QStringLiteral("텍스트 파일에 필드 이름 줄이 없습니다."));
    out.names = cutNames(lines.first());
    if (out.names.isEmpty())
        throw DbError(DbError::Kind::BadFormat, QStringLiteral("텍스트 파일의 첫 줄에 필드 이름이 없습니다."));
    QSet<QString> seen;
    for (const QString &n : out.names) {
        const QString key = n.trimmed().toUpper();
        if (key.isEmpty())
            throw DbError(DbError::Kind::BadFormat, QStringLiteral("텍스트 파일의 첫 줄에 빈 필드 이름이 있습니다."));
        if (seen.contains(key))
            throw DbError(DbError::Kind::BadFormat, QStringLiteral("텍스트 파일의 첫 줄에 '%1' 필드가 두 번 있습니다.").arg(n));
        seen.insert(key);
    }
    // A table holds at most 255 fields, and empty lines still make records.
    if (out.names.size() > 255)
        throw DbError(DbError::Kind::BadFormat, QStringLiteral("텍스트 파일의 필드가 너무 많습니다 (255개까지)."));
    if (qint64(out.names.size()) * lines.size() > std::max<qint64>(qint64(1) << 22, 8 * qint64(bytes.size())))
        throw DbError(DbError::Kind::BadFormat, QStringLiteral("텍스트 파일이 너무 큽니다."));
    for (int i = 1; i < lines.size(); ++i)
        out.lines.append(lines[i].split(QLatin1Char(',')));
    return out;
}

CommaText readCommaText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(DbError::Kind::MissingTable, QStringLiteral("파일을 열 수 없습니다: %1").arg(path));
    return parseCommaText(f.readAll());
}

QString importCommaText(const QString &path)
{
    const CommaText text = readCommaText(path);
    TableData t;
    for (const QString &n : text.names)
        t.fields.append({n, FieldType::Alpha, 50});
    for (const QStringList &line : text.lines) {
        Row r(t.fields.size());
        for (int i = 0; i < r.size() && i < line.size(); ++i)
            if (!line[i].isEmpty())
                r[i] = line[i];
        t.rows.append(r);
    }
    // Each value must fit its 50-byte field (as the table stores it).
    for (int r = 0; r < t.rows.size(); ++r)
        for (int i = 0; i < t.fields.size(); ++i)
            if (t.rows[r][i].isValid() && plat::encodeAnsi(t.rows[r][i].toString()).size() > 50)
                throw DbError(DbError::Kind::FieldTooLong,
                              QStringLiteral("%1번째 줄의 '%2' 값이 50바이트를 넘어 가져올 수 없습니다: %3")
                                  .arg(r + 2)
                                  .arg(t.fields[i].name, t.rows[r][i].toString()));
    const QString target = path + QStringLiteral(".db");
    writeParadox(target, t);
    return target;
}

} // namespace plat::db
