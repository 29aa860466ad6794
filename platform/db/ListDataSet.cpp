#include "platform/db/ListDataSet.h"

#include "platform/TextCodec.h"
#include "platform/db/DBaseRows.h"
#include "platform/db/RowEdits.h"
#include "platform/db/WorkbookLimits.h"
#include "platform/PathInMessage.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <numeric>
#include <utility>

namespace plat::db {

namespace {

// A list read on demand: its fields (rows and places empty) and its records.
// No records for a list that is read whole.
struct ListSource {
    ListData list;
    std::unique_ptr<RowSource> rows;
    QString notice; // why values read empty
};

ListSource openListSource(ListKind kind, const QString &path, const QString &table, const Progress &progress = {})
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
        out.notice = dbf->notice();
        out.rows = std::move(dbf);
        break;
    }
    case ListKind::Access: {
        auto mdb = std::make_unique<AccessRows>(path, table);
        out.list = mdb->list();
        out.rows = std::move(mdb);
        break;
    }
    case ListKind::Xls: {
        auto xls = std::make_unique<XlsRows>(path, table);
        out.list = xls->list();
        out.rows = std::move(xls);
        break;
    }
    case ListKind::Xlsx: {
        auto xlsx = std::make_unique<XlsxRows>(path, table, progress);
        out.list = xlsx->list();
        out.list.rows.clear();
        out.list.places.clear();
        out.rows = std::move(xlsx);
        break;
    }
    case ListKind::Text: {
        auto text = std::make_unique<TextRows>(path, progress);
        out.list = text->list();
        out.rows = std::move(text);
        break;
    }
    default: break;
    }
    return out;
}

// Whether a delete may join a run of edits (Access and xlsx lists take one
// once the edits are written).
bool copiesPastEdits(ListKind kind) { return kind == ListKind::Paradox || kind == ListKind::DBase; }

// The rows a condition shows, read from the list's records with the edits
// kept beside them; shown holds list indexes (appended rows from the file's
// count on) unless every row is shown.
class ShownRows : public RowSource {
public:
    explicit ShownRows(ListSource source) : table_(source.list.table)
    {
        take(std::move(source));
        edits_.clear(list_->count());
        keep();
    }
    // Only these rows of the list (in this order) are shown; kept, when
    // given, holds their records as read, in the same order.
    void setShown(QVector<int> shown, std::unique_ptr<RowSource> kept = {})
    {
        shown_ = std::move(shown);
        all_ = false;
        kept_ = std::move(kept);
        keep();
        dropAhead();
    }
    // The list without its records (kind, file, table, fields, ...).
    const ListData &info() const { return info_; }
    RowSource &list()
    {
        if (!list_)
            take(openListSource(info_.kind, info_.file, table_));
        if (!list_)
            throw DbError(DbError::Kind::MissingTable, QStringLiteral("파일을 찾을 수 없습니다: %1").arg(plat::pathInMessage(info_.file)));
        return *list_;
    }
    RowEdits &edits() { return edits_; }
    qint64 count() const override { return all_ ? edits_.end() : shown_.size(); }
    const Row &row(qint64 index) override
    {
        const qint64 i = listIndex(index);
        if (kept_ && index < kept_->count() && !edits_.row(i)) {
            // A text list is still read now and then, which tells whether
            // another program has written it anew.
            if (info_.kind == ListKind::Text && keptReads_++ % kCheckEvery == 0)
                list().row(i);
            return kept_->row(index);
        }
        if (!all_)
            readAheadFrom(index);
        return listRow(i);
    }
    // The list's own while every record shows as the file holds it.
    std::vector<qsizetype> longestValues() const override
    {
        if (!all_ || !list_ || !edits_.isEmpty() || edits_.end() != list_->count())
            return {};
        return list_->longestValues();
    }
    qint64 listIndex(qint64 index) const { return all_ ? index : shown_[qsizetype(index)]; }
    // A record of the list as edited.
    const Row &listRow(qint64 index)
    {
        const Row *edited = edits_.row(index);
        return edited ? *edited : list().row(index);
    }
    // The record as the file holds it (below its count).
    const Row &storedRow(qint64 index) { return list().row(index); }

    // Rows shown from here on: a new one at the end, one fewer.
    void shownAppended()
    {
        if (!all_)
            shown_.append(int(edits_.end() - 1));
        dropAhead();
    }
    void shownRemoved(qint64 index)
    {
        if (all_) {
            shown_.resize(qsizetype(edits_.end()));
            std::iota(shown_.begin(), shown_.end(), 0);
            all_ = false;
        }
        shown_.removeAt(qsizetype(index));
        kept_.reset();
        dropAhead();
    }
    // What is shown at the start of edits, and back to it.
    void keep()
    {
        shownBefore_ = shown_;
        allBefore_ = all_;
    }
    void restore()
    {
        shown_ = shownBefore_;
        all_ = allBefore_;
        edits_.clear(edits_.fileCount());
        dropAhead();
    }

    // Writes the edits into the file and reads it anew; throws with the file
    // and the edits as they were. True when the records show stored results
    // of formulas the change may have made stale.
    bool write(const Progress &progress)
    {
        // Each writer reads the records from the list as it writes them.
        EditableRows *editable = list().editable();
        if (!editable)
            refuseChange(info_, QStringLiteral("고칠"));
        const bool stale = editable->writeEdits(edits_, progress);
        // The records that stay move up past the deleted ones.
        const std::vector<qint64> deleted = edits_.deletedIndexes();
        if (!deleted.empty() && !all_) {
            for (int &s : shown_)
                s -= int(std::upper_bound(deleted.begin(), deleted.end(), qint64(s)) - deleted.begin());
        }
        // The new file is read when a record is next asked for.
        list_.reset();
        kept_.reset();
        dropAhead();
        edits_.clear(edits_.liveCount());
        keep();
        return stale;
    }

private:
    void take(ListSource source)
    {
        info_ = std::move(source.list);
        list_ = std::move(source.rows);
        dropAhead();
    }
    // The records shown in an order of their own are read ahead, a batch at
    // a time: one that goes on from the last batch twice as large (up to
    // kMostAhead), one elsewhere (a screen of the grid) small.
    static constexpr qint64 kFewestAhead = 32;
    static constexpr qint64 kMostAhead = 8192;
    void readAheadFrom(qint64 index)
    {
        if (index >= aheadFrom_ && index < aheadTo_)
            return;
        ahead_ = index == aheadTo_ ? std::min(ahead_ * 2, kMostAhead) : kFewestAhead;
        aheadFrom_ = index;
        aheadTo_ = std::min<qint64>(index + ahead_, shown_.size());
        RowSource &l = list();
        std::vector<qint64> indexes;
        indexes.reserve(size_t(aheadTo_ - aheadFrom_));
        for (qint64 k = aheadFrom_; k < aheadTo_; ++k)
            if (const qint64 i = shown_[qsizetype(k)]; i < l.count() && !edits_.row(i))
                indexes.push_back(i);
        l.readAhead(indexes);
    }
    QString table_;
    ListData info_;
    std::unique_ptr<RowSource> list_;
    // The records shown, as read when they were sorted, while the shown rows
    // and the file stay as they were.
    std::unique_ptr<RowSource> kept_;
    static constexpr qint64 kCheckEvery = 256;
    qint64 keptReads_ = 0;
    RowEdits edits_;
    QVector<int> shown_;
    bool all_ = true;
    void dropAhead() { aheadFrom_ = aheadTo_ = 0; }
    // What was read ahead: the shown records [aheadFrom_, aheadTo_), ahead_ of them.
    qint64 aheadFrom_ = 0, aheadTo_ = 0, ahead_ = kFewestAhead;
    QVector<int> shownBefore_;
    bool allBefore_ = false;
};

ShownRows *shownRows(RowSource *source) { return static_cast<ShownRows *>(source); }

const QString &duplicateKey()
{
    static const QString text = QStringLiteral("같은 키를 가진 레코드가 이미 있습니다.");
    return text;
}

} // namespace

void ListDataSet::openList(const QString &path, const QString &table, const ListCondition &condition)
{
    // A file written anew while it is read is read again from its start.
    constexpr int kTries = 3;
    for (int tries = 1;; ++tries) {
        try {
            openOnce(path, table, condition);
            break;
        } catch (const DbError &e) {
            if (e.kind() != DbError::Kind::Changed || tries == kTries)
                throw;
            addNotice(e.message());
        }
    }
    opened_ = Opened{path, table, condition};
}

void ListDataSet::sourceChanged()
{
    if (!opened_)
        return;
    const Opened again = *opened_;
    const int at = recNo();
    try {
        openList(again.path, again.table, again.condition);
        if (at > 0)
            setRecNo(at);
    } catch (const DbError &) {
        close();
    }
    addNotice(textChangedMessage(again.path), false); // told at each change
}

void ListDataSet::openOnce(const QString &path, const QString &table, const ListCondition &condition)
{
    close();
    if (ListSource list = openListSource(listKindOf(path), path, table, openProgress_); list.rows) {
        const QString notice = list.notice;
        auto source = std::make_unique<ShownRows>(std::move(list));
        ListData data = source->info();
        ListCondition c = condition;
        resolveFields(c, data.fields);
        if (!c.isEmpty()) {
            RowSource &l = source->list();
            if (!c.order.isEmpty() && !c.hasWhere) {
                // Every record in an order of its own: the records are kept
                // as they are read, not read again one by one.
                std::unique_ptr<RowSource> kept;
                QVector<int> shown = selectRows(data.fields, l, c, &kept);
                source->setShown(std::move(shown), std::move(kept));
            } else {
                source->setShown(selectRows(data.fields, l, c));
            }
        }
        if (!notice.isEmpty())
            data.notices.append(notice);
        QVector<FieldDef> fields = data.fields;
        setContents(std::move(fields), std::move(source));
        data_ = std::move(data);
        passNotices();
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
    passNotices();
}

void ListDataSet::passNotices()
{
    for (const QString &text : std::exchange(data_.notices, {}))
        addNotice(text);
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

void ListDataSet::dropEdits()
{
    editedKeys_.clear();
    if (streamed())
        shownRows(rowSource())->restore();
}

void ListDataSet::close()
{
    opened_.reset();
    data_ = ListData();
    shown_.clear();
    dropDeferred();
    editedKeys_.clear();
    fileKeys_.clear();
    fileKeysRead_ = false;
    DataSet::close();
}

void ListDataSet::checkFits(const Row &row, const Row *was) const
{
    // Paradox and dBase fields count bytes (the file's code page), Access
    // text columns characters, workbook cells characters (.xls as our
    // writer writes them, .xlsx as the format allows).
    const bool bytes = data_.kind == ListKind::Paradox || data_.kind == ListKind::DBase;
    for (int i = 0; i < data_.fields.size() && i < row.size(); ++i) {
        const FieldDef &f = data_.fields[i];
        if (f.type != FieldType::Alpha || !row[i].isValid() || row[i].isNull())
            continue;
        if (was && i < was->size() && (*was)[i] == row[i])
            continue; // as the record held it
        int room = 0;
        switch (data_.kind) {
        case ListKind::Paradox:
        case ListKind::DBase: room = f.size; break;
        case ListKind::Access: room = data_.charLimits.value(i); break;
        case ListKind::Xls: room = kXlsLimits.text; break;
        case ListKind::Xlsx: room = kXlsxLimits.text; break;
        default: break;
        }
        if (room <= 0)
            continue;
        const QString text = row[i].toString();
        if (bytes) {
            // The writer checks again in the file's own code page.
            if (plat::encodeAnsiSize(text) > room)
                throw DbError(DbError::Kind::FieldTooLong,
                              QStringLiteral("'%1' 필드에는 %2바이트까지 넣을 수 있습니다: %3").arg(f.name).arg(room).arg(text));
        } else if (text.size() > room) {
            throw DbError(DbError::Kind::FieldTooLong, QStringLiteral("'%1' 필드는 %2자까지입니다: %3").arg(f.name).arg(room).arg(text));
        }
    }
}

void ListDataSet::checkStreamedKey(const Row &row, qint64 index)
{
    if (data_.keyFields <= 0)
        return;
    ShownRows &source = *shownRows(rowSource());
    const RowEdits &edits = source.edits();
    const QString key = keyText(data_.fields, data_.keyFields, row);
    const auto edited = editedKeys_.constFind(key);
    if (edited != editedKeys_.cend() && *edited != index)
        throw DbError(DbError::Kind::DuplicateKey, duplicateKey());
    // The records of the file that stand: their keys' hashes are held, and a
    // record whose hash matches is read to compare.
    if (!fileKeysRead_) {
        RowSource &list = source.list();
        fileKeys_.reserve(size_t(list.count()));
        for (qint64 i = 0; i < list.count(); ++i)
            fileKeys_.emplace_back(qHash(keyText(data_.fields, data_.keyFields, list.row(i))), i);
        std::sort(fileKeys_.begin(), fileKeys_.end());
        fileKeysRead_ = true;
    }
    const size_t h = qHash(key);
    for (auto it = std::lower_bound(fileKeys_.begin(), fileKeys_.end(), std::make_pair(h, qint64(-1)));
         it != fileKeys_.end() && it->first == h; ++it) {
        const qint64 i = it->second;
        if (i == index || edits.isDeleted(i))
            continue;
        // An edited record whose key moved is found among the edited keys.
        const Row *edited = edits.row(i);
        if (keyText(data_.fields, data_.keyFields, edited ? *edited : source.storedRow(i)) == key)
            throw DbError(DbError::Kind::DuplicateKey, duplicateKey());
    }
}

bool ListDataSet::keyMoved(qint64 index, const Row &row)
{
    ShownRows &source = *shownRows(rowSource());
    if (index >= source.edits().fileCount())
        return true; // appended
    return keyText(data_.fields, data_.keyFields, row) != keyText(data_.fields, data_.keyFields, source.storedRow(index));
}

void ListDataSet::writeEdits(const Progress &progress)
{
    if (shownRows(rowSource())->write(progress))
        addNotice(staleResultsAfterChangeNotice());
    editedKeys_.clear();
    fileKeys_.clear();
    fileKeysRead_ = false;
}

void ListDataSet::writeUnlessDeferred()
{
    if (deferred_)
        return;
    try {
        writeEdits({});
    } catch (...) {
        dropEdits();
        throw;
    }
}

void ListDataSet::doPost(int rowIndex, const Row &row)
{
    if (streamed()) {
        // Kept beside the file; written now, or by endWrites.
        ShownRows &source = *shownRows(rowSource());
        RowEdits &edits = source.edits();
        if (deferred_ && edits.isEmpty() && !writableFile(data_.file))
            throw DbError(DbError::Kind::ReadOnly, QStringLiteral("읽기 전용 파일입니다: %1").arg(plat::pathInMessage(data_.file)));
        if (rowIndex >= source.count())
            throw DbError(DbError::Kind::NotEditing, QStringLiteral("고칠 레코드가 없습니다."));
        const qint64 index = rowIndex >= 0 ? source.listIndex(rowIndex) : edits.end();
        const Row *was = rowIndex >= 0 ? &source.listRow(index) : nullptr;
        checkFits(row, was);
        quint64 changedFields = 0;
        for (int i = 0; i < row.size(); ++i)
            if (i >= 64 || !was || i >= was->size() || (*was)[i] != row[i])
                changedFields |= markField(i);
        checkStreamedKey(row, index);
        QString oldKey;
        if (data_.keyFields > 0 && edits.row(index))
            oldKey = keyText(data_.fields, data_.keyFields, *edits.row(index));
        edits.put(index, row, changedFields);
        if (rowIndex < 0)
            source.shownAppended();
        if (data_.keyFields > 0) {
            if (!oldKey.isNull() && editedKeys_.value(oldKey, -1) == index)
                editedKeys_.remove(oldKey);
            // A record keeping the key the file holds is found by the file's keys.
            if (keyMoved(index, row))
                editedKeys_.insert(keyText(data_.fields, data_.keyFields, row), index);
        }
        writeUnlessDeferred();
        return;
    }
    if (deferred_) {
        // Kept in memory; endWrites writes the file.
        if (!writableFile(data_.file))
            throw DbError(DbError::Kind::ReadOnly, QStringLiteral("읽기 전용 파일입니다: %1").arg(plat::pathInMessage(data_.file)));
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
            throw DbError(DbError::Kind::DuplicateKey, duplicateKey());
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
            throw DbError(DbError::Kind::DuplicateKey, duplicateKey());
        copy.rows[source] = row;
    } else {
        if (findKeyClash(copy.table_(), row, -1) >= 0)
            throw DbError(DbError::Kind::DuplicateKey, duplicateKey());
        source = int(copy.rows.size());
        copy.rows.append(row);
    }
    writeListRows(copy, {source}); // throws: nothing changed
    data_ = std::move(copy);
    passNotices();
    if (rowIndex < 0)
        shown_.append(source);
}

void ListDataSet::beginWrites()
{
    if (deferred_ || !isOpen())
        return;
    deferred_ = true;
    if (streamed()) {
        shownRows(rowSource())->keep();
        return;
    }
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
    if (streamed()) {
        dropEdits();
        recordsChanged();
        return;
    }
    data_ = std::move(before_);
    shown_ = std::move(shownBefore_);
    restoreRows(std::move(rowsBefore_));
    dropDeferred();
}

void ListDataSet::endWrites(const Progress &progress)
{
    if (!deferred_)
        return;
    if (streamed() ? shownRows(rowSource())->edits().isEmpty() : changed_.isEmpty()) {
        abandonWrites();
        return;
    }
    try {
        if (streamed()) {
            writeEdits(progress); // throws: the file is unchanged
        } else {
            std::sort(changed_.begin(), changed_.end());
            writeListRows(data_, changed_, progress); // throws: the file is unchanged
        }
    } catch (...) {
        abandonWrites();
        throw;
    }
    dropDeferred();
    passNotices();
}

void ListDataSet::doDelete(int rowIndex)
{
    if (streamed()) {
        ShownRows &source = *shownRows(rowSource());
        RowEdits &edits = source.edits();
        if (deferred_ && !copiesPastEdits(data_.kind))
            throw DbError(DbError::Kind::NotSupported, QStringLiteral("고친 레코드를 저장한 뒤에 지울 수 있습니다."));
        if (rowIndex < 0 || rowIndex >= source.count())
            throw DbError(DbError::Kind::NotEditing, QStringLiteral("지울 레코드가 없습니다."));
        const qint64 index = source.listIndex(rowIndex);
        if (data_.keyFields > 0 && edits.row(index)) {
            const QString key = keyText(data_.fields, data_.keyFields, *edits.row(index));
            if (editedKeys_.value(key, -1) == index)
                editedKeys_.remove(key);
        }
        edits.remove(index);
        source.shownRemoved(rowIndex);
        writeUnlessDeferred();
        return;
    }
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
        throw DbError(DbError::Kind::NotSupported, QStringLiteral("dBase 파일이 아닙니다: %1").arg(plat::pathInMessage(path)));
    if (tableType_ == TableType::Paradox && kind != ListKind::Paradox)
        throw DbError(DbError::Kind::NotSupported, QStringLiteral("Paradox 파일이 아닙니다: %1").arg(plat::pathInMessage(path)));
    if (kind != ListKind::Paradox && kind != ListKind::DBase)
        throw DbError(DbError::Kind::NotSupported, QStringLiteral("엔진 테이블로 열 수 없는 파일입니다: %1").arg(plat::pathInMessage(path)));
    openList(path, {});
}

void EngineQuery::open()
{
    const ListStatement st = parseListStatement(sql_.join(QLatin1Char(' ')));
    if (st.table.contains(QLatin1Char('/')) || st.table.contains(QLatin1Char('\\')) || st.table == QLatin1String("..")
        || st.table == QLatin1String("."))
        throw DbError(DbError::Kind::BadCondition, QStringLiteral("테이블 이름에 폴더를 쓸 수 없습니다: %1").arg(plat::pathInMessage(st.table)));
    const QString path = databaseName_.isEmpty() ? st.table : QDir(databaseName_).filePath(st.table);
    const ListKind kind = listKindOf(path);
    if (kind != ListKind::Paradox && kind != ListKind::DBase)
        throw DbError(DbError::Kind::NotSupported, QStringLiteral("엔진 테이블로 열 수 없는 파일입니다: %1").arg(plat::pathInMessage(path)));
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
        throw DbError(DbError::Kind::MissingTable, QStringLiteral("파일을 찾을 수 없습니다: %1").arg(plat::pathInMessage(file)));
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
