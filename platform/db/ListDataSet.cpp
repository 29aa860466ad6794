#include "platform/db/ListDataSet.h"

#include "platform/TextCodec.h"
#include "platform/db/DBaseRows.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace plat::db {

namespace {

// The rows a condition shows, read from the list's records; place gives
// where a record lives in the file.
class ShownRows : public RowSource {
public:
    ShownRows(std::unique_ptr<RowSource> list, std::function<qint64(qint64)> place, QVector<int> shown, bool all)
        : list_(std::move(list)), place_(std::move(place)), shown_(std::move(shown)), all_(all)
    {
    }
    RowSource &list() { return *list_; }
    qint64 place(qint64 index) const { return place_(index); }
    qint64 count() const override { return all_ ? list_->count() : shown_.size(); }
    const Row &row(qint64 index) override { return list_->row(all_ ? index : shown_[qsizetype(index)]); }

private:
    std::unique_ptr<RowSource> list_;
    std::function<qint64(qint64)> place_;
    QVector<int> shown_;
    bool all_;
};

// A list read on demand: its fields (rows and places empty), its records and
// where each lives in the file. No records for a list that is read whole.
struct ListSource {
    ListData list;
    std::unique_ptr<RowSource> rows;
    std::function<qint64(qint64)> place = [](qint64 i) { return i; };
};

ListSource openListSource(ListKind kind, const QString &path, const QString &table)
{
    ListSource out;
    if (!QFileInfo(path).isFile())
        return out;
    out.list.kind = kind;
    out.list.file = path;
    switch (kind) {
    case ListKind::Paradox: {
        auto px = std::make_unique<ParadoxRows>(path);
        out.list.fields = px->fields();
        out.list.keyFields = px->keyFields();
        out.rows = std::move(px);
        break;
    }
    case ListKind::DBase: {
        auto dbf = std::make_unique<DBaseRows>(path);
        out.list.fields = dbf->fields();
        out.place = [d = dbf.get()](qint64 i) { return d->place(i); };
        out.rows = std::move(dbf);
        break;
    }
    case ListKind::Access: {
        auto mdb = std::make_unique<AccessRows>(path, table);
        out.list = mdb->list();
        out.rows = std::move(mdb);
        break;
    }
    case ListKind::Xlsx: {
        auto xlsx = std::make_unique<XlsxRows>(path, table);
        out.list = xlsx->list();
        out.list.rows.clear();
        out.list.places.clear();
        out.place = [x = xlsx.get()](qint64 i) { return x->place(i); };
        out.rows = std::move(xlsx);
        break;
    }
    default: break;
    }
    return out;
}

} // namespace

void ListDataSet::openList(const QString &path, const QString &table, const ListCondition &condition)
{
    close();
    if (ListSource source = openListSource(listKindOf(path), path, table); source.rows) {
        ListData data = std::move(source.list);
        std::unique_ptr<RowSource> list = std::move(source.rows);
        std::function<qint64(qint64)> place = std::move(source.place);
        ListCondition c = condition;
        resolveFields(c, data.fields);
        const bool all = c.isEmpty();
        QVector<int> shown;
        if (!all) {
            RowSource &l = *list;
            shown = selectRows(data.fields, l.count(), [&l](qint64 i) -> const Row & { return l.row(i); }, c);
        }
        QVector<FieldDef> fields = data.fields;
        setContents(std::move(fields), std::make_unique<ShownRows>(std::move(list), std::move(place), shown, all));
        data_ = std::move(data);
        shown_ = std::move(shown);
        allShown_ = all;
        return;
    }
    ListData data = readList(path, table);
    ListCondition c = condition;
    resolveFields(c, data.fields);
    const QVector<int> shown = selectRows(data.table_(), c);
    QVector<Row> rows;
    rows.reserve(shown.size());
    for (int i : shown)
        rows.append(data.rows[i]);
    QVector<FieldDef> fields = data.fields;
    setContents(std::move(fields), std::move(rows));
    data_ = std::move(data);
    shown_ = shown;
}

void ListDataSet::materialize()
{
    if (!streamed())
        return;
    // The records as this set reads them (the file it opened), all held now.
    auto &source = static_cast<ShownRows &>(*rowSource());
    RowSource &list = source.list();
    const qint64 n = list.count();
    data_.rows.reserve(n);
    data_.places.reserve(n);
    for (qint64 i = 0; i < n; ++i) {
        data_.rows.append(list.row(i));
        data_.places.append(source.place(i));
    }
    if (allShown_) {
        shown_.reserve(n);
        for (int i = 0; i < n; ++i)
            shown_.append(i);
        allShown_ = false;
    }
    QVector<Row> rows;
    rows.reserve(shown_.size());
    for (int i : shown_)
        rows.append(data_.rows[i]);
    holdRows(std::move(rows));
}

void ListDataSet::dropDeferred()
{
    deferred_ = false;
    before_ = ListData();
    shownBefore_.clear();
    rowsBefore_.clear();
    changed_.clear();
    changedSet_.clear();
}

void ListDataSet::close()
{
    data_ = ListData();
    shown_.clear();
    allShown_ = false;
    dropDeferred();
    DataSet::close();
}

void ListDataSet::checkFits(const Row &row) const
{
    if (data_.kind != ListKind::Paradox && data_.kind != ListKind::DBase)
        return;
    for (int i = 0; i < data_.fields.size() && i < row.size(); ++i) {
        const FieldDef &f = data_.fields[i];
        if (f.type != FieldType::Alpha || f.size <= 0 || !row[i].isValid() || row[i].isNull())
            continue;
        const QString text = row[i].toString();
        // The writer checks again in the file's own code page.
        const qsizetype bytes = plat::encodeAnsi(text).size();
        if (bytes > f.size)
            throw DbError(DbError::Kind::FieldTooLong,
                          QStringLiteral("'%1' 필드에는 %2바이트까지 넣을 수 있습니다: %3").arg(f.name).arg(f.size).arg(text));
    }
}

void ListDataSet::doPost(int rowIndex, const Row &row)
{
    if (deferred_) {
        // Kept in memory; endWrites writes the file.
        if (!writableFile(data_.file))
            throw DbError(DbError::Kind::ReadOnly, QStringLiteral("읽기 전용 파일이어서 바꿀 수 없습니다: %1").arg(data_.file));
        checkFits(row);
        int source;
        if (rowIndex >= 0) {
            source = shown_.value(rowIndex, -1);
            if (source < 0)
                throw DbError(DbError::Kind::NotEditing, QStringLiteral("고칠 레코드가 없습니다."));
        } else {
            source = int(data_.rows.size());
        }
        if (findKeyClash(data_.table_(), row, rowIndex >= 0 ? source : -1) >= 0)
            throw DbError(DbError::Kind::DuplicateKey, QStringLiteral("같은 키를 가진 레코드가 이미 있습니다."));
        if (rowIndex >= 0) {
            data_.rows[source] = row;
        } else {
            data_.rows.append(row);
            shown_.append(source);
        }
        if (!changedSet_.contains(source)) {
            changedSet_.insert(source);
            changed_.append(source);
        }
        return;
    }
    ListData copy = data_;
    int source;
    if (rowIndex >= 0) {
        source = shown_.value(rowIndex, -1);
        if (source < 0)
            throw DbError(DbError::Kind::NotEditing, QStringLiteral("고칠 레코드가 없습니다."));
        if (findKeyClash(copy.table_(), row, source) >= 0)
            throw DbError(DbError::Kind::DuplicateKey, QStringLiteral("같은 키를 가진 레코드가 이미 있습니다."));
        copy.rows[source] = row;
    } else {
        if (findKeyClash(copy.table_(), row, -1) >= 0)
            throw DbError(DbError::Kind::DuplicateKey, QStringLiteral("같은 키를 가진 레코드가 이미 있습니다."));
        source = int(copy.rows.size());
        copy.rows.append(row);
    }
    writeListRows(copy, {source}); // throws: nothing changed
    data_ = std::move(copy);
    if (rowIndex < 0)
        shown_.append(source);
}

void ListDataSet::beginWrites()
{
    if (deferred_ || !isOpen())
        return;
    materialize();
    deferred_ = true;
    before_ = data_;
    shownBefore_ = shown_;
    rowsBefore_ = rows();
    changed_.clear();
    changedSet_.clear();
}

void ListDataSet::abandonWrites()
{
    if (!deferred_)
        return;
    deferred_ = false;
    data_ = std::move(before_);
    shown_ = std::move(shownBefore_);
    restoreRows(std::move(rowsBefore_));
    dropDeferred();
}

void ListDataSet::endWrites(const Progress &progress)
{
    if (!deferred_)
        return;
    if (changed_.isEmpty()) {
        abandonWrites();
        return;
    }
    try {
        std::sort(changed_.begin(), changed_.end());
        writeListRows(data_, changed_, progress); // throws: the file is unchanged
    } catch (...) {
        abandonWrites();
        throw;
    }
    dropDeferred();
}

void ListDataSet::doDelete(int rowIndex)
{
    if (deferred_)
        throw DbError(DbError::Kind::NotSupported, QStringLiteral("고친 레코드를 저장한 뒤에 지울 수 있습니다."));
    const int source = shown_.value(rowIndex, -1);
    if (source < 0)
        throw DbError(DbError::Kind::NotEditing, QStringLiteral("지울 레코드가 없습니다."));
    ListData copy = data_;
    deleteListRows(copy, {source}); // throws: nothing changed
    data_ = std::move(copy);
    shown_.removeAt(rowIndex);
    for (int &s : shown_)
        if (s > source)
            --s;
}

// ---- engine table and query

QString EngineTable::filePath() const
{
    return databaseName_.isEmpty() ? tableName_ : QDir(databaseName_).filePath(tableName_);
}

void EngineTable::open()
{
    const QString path = filePath();
    const ListKind kind = listKindOf(path);
    // The table type says how the file is read; the extension is only a default.
    if (tableType_ == TableType::DBase && kind != ListKind::DBase)
        throw DbError(DbError::Kind::NotSupported, QStringLiteral("dBase 파일이 아닙니다: %1").arg(path));
    if (tableType_ == TableType::Paradox && kind != ListKind::Paradox)
        throw DbError(DbError::Kind::NotSupported, QStringLiteral("Paradox 파일이 아닙니다: %1").arg(path));
    if (kind != ListKind::Paradox && kind != ListKind::DBase)
        throw DbError(DbError::Kind::NotSupported, QStringLiteral("엔진 테이블로 열 수 없는 파일입니다: %1").arg(path));
    openList(path, {});
}

void EngineQuery::open()
{
    const ListStatement st = parseListStatement(sql_.join(QLatin1Char(' ')));
    if (st.table.contains(QLatin1Char('/')) || st.table.contains(QLatin1Char('\\')) || st.table == QLatin1String("..")
        || st.table == QLatin1String("."))
        throw DbError(DbError::Kind::BadCondition, QStringLiteral("테이블 이름에 폴더를 쓸 수 없습니다: %1").arg(st.table));
    const QString path = databaseName_.isEmpty() ? st.table : QDir(databaseName_).filePath(st.table);
    const ListKind kind = listKindOf(path);
    if (kind != ListKind::Paradox && kind != ListKind::DBase)
        throw DbError(DbError::Kind::NotSupported, QStringLiteral("엔진 테이블로 열 수 없는 파일입니다: %1").arg(path));
    openList(path, {}, st.condition);
}

// ---- ADO stand-ins

namespace {

// "key=value;key="quoted;value";..." -> the value of key (last one wins).
QString connectionValue(const QString &text, const QString &key)
{
    QString found;
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        const int eq = int(text.indexOf(QLatin1Char('='), i));
        if (eq < 0)
            break;
        const QString k = text.mid(i, eq - i).trimmed();
        int j = eq + 1;
        QString v;
        if (j < n && text[j] == QLatin1Char('"')) {
            const int close = int(text.indexOf(QLatin1Char('"'), j + 1));
            v = close < 0 ? text.mid(j + 1) : text.mid(j + 1, close - j - 1);
            j = close < 0 ? n : close + 1;
            const int semi = int(text.indexOf(QLatin1Char(';'), j));
            j = semi < 0 ? n : semi + 1;
        } else {
            const int semi = int(text.indexOf(QLatin1Char(';'), j));
            v = semi < 0 ? text.mid(j) : text.mid(j, semi - j);
            j = semi < 0 ? n : semi + 1;
        }
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            found = v.trimmed();
        i = j;
    }
    return found;
}

} // namespace

QString AdoConnection::fileName() const
{
    const QString ds = connectionValue(connectionString, QStringLiteral("Data Source"));
    if (!ds.isEmpty())
        return ds;
    return connectionString.contains(QLatin1Char('=')) && !QFileInfo::exists(connectionString) ? QString() : connectionString;
}

void AdoConnection::open()
{
    const QString file = fileName();
    if (file.isEmpty() || !QFileInfo(file).isFile())
        throw DbError(DbError::Kind::MissingTable, QStringLiteral("파일을 찾을 수 없습니다: %1").arg(file));
    connected_ = true;
}

QStringList AdoConnection::tableNames()
{
    if (!connected_)
        open();
    return listTables(fileName());
}

void AdoQuery::open()
{
    if (!connection)
        throw DbError(DbError::Kind::MissingTable, QStringLiteral("연결이 없습니다."));
    const ListStatement st = parseListStatement(sql_.join(QLatin1Char(' ')));
    if (!connection->connected())
        connection->open();
    openList(connection->fileName(), st.table, st.condition);
}

} // namespace plat::db
