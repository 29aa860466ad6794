// Access databases read through mdbtools. The file's signature and page size
// are checked before mdbtools reads it.
#include "platform/db/JetWriter.h"
#include "platform/db/ListFile.h"
#include "platform/db/RowEdits.h"
#include "platform/db/RowWindow.h"

#include "platform/TextCodec.h"
#include "platform/PathInMessage.h"

#include <QDate>
#include <QDateTime>
#include <QFile>

#include <cstring>

#include <mdbtools.h>

#include <memory>

namespace plat::db {

namespace {

// mdbtools gives a memo's text cut to fewer bytes than this.
constexpr int kMdbTextCut = MDB_BIND_SIZE - 4;

// Peeks at the first 0x20 bytes without consuming them and requires "Standard Jet DB" or "Standard
// ACE DB" at offset 4. Byte 0x14 picks the page size: zero gives 2048, anything else 4096. The
// file must hold at least three whole pages, so with 4096-byte pages 12288 bytes passes while
// 12289 or 8192 is refused. Only 4096-byte files get the deeper jet::checkLayout walk.
void checkAccessHeader(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(DbError::Kind::MissingTable, QStringLiteral("파일을 열 수 없습니다: %1").arg(plat::pathInMessage(path)));
    const QByteArray h = f.peek(0x20);
    if (h.size() < 0x20 || (h.mid(4, 15) != QByteArray("Standard Jet DB") && h.mid(4, 15) != QByteArray("Standard ACE DB")))
        damaged(ListKind::Access, path, QStringLiteral("Access 파일이 아님"));
    const qint64 page = h[0x14] == 0 ? 2048 : 4096;
    if (f.size() < 3 * page || f.size() % page != 0)
        damaged(ListKind::Access, path, QStringLiteral("파일 크기"));
    // mdbtools trusts the row tables and usage maps it walks.
    if (page == 4096)
        jet::checkLayout(f);
}

// Owns one mdbtools handle, closed by the destructor. Copying is deleted because two copies would
// close the same handle twice.
class Mdb {
public:
    explicit Mdb(const QString &path)
    {
        checkAccessHeader(path);
        m = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
        if (!m)
            damaged(ListKind::Access, path, QStringLiteral("열 수 없음"));
        // Bound date columns arrive as text in this year-month-day form, which current() hands to
        // textToValue.
        mdb_set_date_fmt(m, "%Y-%m-%d %H:%M:%S");
        if (!mdb_read_catalog(m, MDB_TABLE)) {
            mdb_close(m); // the destructor does not run for a throwing constructor
            m = nullptr;
            damaged(ListKind::Access, path, QStringLiteral("목록"));
        }
    }
    ~Mdb()
    {
        if (m)
            mdb_close(m);
    }
    Mdb(const Mdb &) = delete;
    Mdb &operator=(const Mdb &) = delete;
    // Lists the catalog's table entries that are not system tables, in catalog order, decoding
    // their names as UTF-8.
    QStringList tables() const
    {
        QStringList out;
        for (unsigned i = 0; i < m->num_catalog; ++i) {
            auto *e = static_cast<MdbCatalogEntry *>(g_ptr_array_index(m->catalog, i));
            if (e->object_type == MDB_TABLE && !mdb_is_system_table(e))
                out << QString::fromUtf8(e->object_name);
        }
        return out;
    }
    MdbHandle *m = nullptr;
};

// A table of an open database, its columns bound to text buffers that each
// row read fills.
class AccessTable {
public:
    // The table is matched case-insensitively; if several names differ only in case, the last one
    // in the catalog wins. Each column is bound to its own buffer, and its type is mapped to a
    // FieldType that rows are later converted by.
    AccessTable(const Mdb &mdb, const QString &path, const QString &table)
    {
        QString name;
        for (const QString &t : mdb.tables())
            if (t.compare(table, Qt::CaseInsensitive) == 0)
                name = t;
        if (name.isEmpty())
            throw DbError(DbError::Kind::MissingTable, QStringLiteral("'%1' 테이블이 없습니다: %2").arg(table, plat::pathInMessage(path)));
        QByteArray n = name.toUtf8();
        t.reset(mdb_read_table_by_name(mdb.m, n.data(), MDB_TABLE));
        if (!t)
            damaged(ListKind::Access, path, name);
        if (!mdb_read_columns(t.get()))
            damaged(ListKind::Access, path, name);
        mdb_rewind_table(t.get());
        list.kind = ListKind::Access;
        list.file = path;
        list.table = name;
        const int ncols = int(t->num_cols);
        // Sized once, before any binding: mdbtools keeps pointers to bound[i]'s bytes and to
        // lens[i], so a later resize would leave it writing into freed memory.
        bound.resize(ncols);
        lens.resize(ncols);
        list.charLimits.fill(0, ncols);
        for (int i = 0; i < ncols; ++i) {
            auto *c = static_cast<MdbColumn *>(g_ptr_array_index(t->columns, i));
            FieldDef f;
            f.name = QString::fromUtf8(c->name);
            switch (c->col_type) {
            case MDB_BOOL: f.type = FieldType::Logical; break;
            case MDB_BYTE:
            case MDB_INT:
            case MDB_LONGINT: f.type = FieldType::Long; break;
            case MDB_MONEY: f.type = FieldType::Currency; break;
            case MDB_FLOAT:
            case MDB_DOUBLE:
            case MDB_NUMERIC: f.type = FieldType::Number; break;
            case MDB_DATETIME: f.type = FieldType::Timestamp; break;
            case MDB_TEXT:
                f.type = FieldType::Alpha;
                // Halves col_size into characters, as in 100 giving 50; the clamp turns 0 into 1
                // and caps large sizes at 255.
                f.size = std::clamp(c->col_size / 2, 1, 255);
                list.charLimits[i] = f.size;
                break;
            case MDB_MEMO: f.type = FieldType::Alpha; f.size = kMemoFieldSize; break;
            default: f.type = FieldType::Alpha; f.size = 255; break;
            }
            list.fields.append(f);
            bound[i] = QByteArray(MDB_BIND_SIZE, '\0');
            // mdbtools numbers columns from 1, so column i is bound as i + 1.
            mdb_bind_column(t.get(), i + 1, bound[i].data(), &lens[i]);
        }
    }
    AccessTable(const AccessTable &) = delete;
    AccessTable &operator=(const AccessTable &) = delete;

    // The values of row `row` of the page read last, once mdbtools has read
    // it into the bound buffers.
    Row current(int row) const
    {
        const int ncols = int(list.fields.size());
        Row out(ncols);
        bool ownReading = false;
        for (int i = 0; i < ncols; ++i) {
            // Guards against a negative length or one that reaches past the buffer, keeping at
            // most MDB_BIND_SIZE - 1 bytes.
            const int len = std::clamp(lens[i], 0, int(MDB_BIND_SIZE) - 1);
            const QString s = plat::fromUtf8Exact(QByteArray(bound[i].constData(), len)); // keeps a leading U+FEFF
            if (len > 0) {
                try {
                    // A logical field is false only for the text "0". A value that textToValue
                    // rejects becomes a null QVariant rather than failing the whole row.
                    out[i] = list.fields[i].type == FieldType::Logical ? QVariant(s != QLatin1String("0"))
                                                                       : textToValue(s, list.fields[i].type, list.fields[i].name);
                } catch (const DbError &) {
                    out[i] = QVariant();
                }
            }
            // Only a date left empty, a text with "?" or a memo as long as
            // mdbtools gives (it cuts longer ones) may read otherwise.
            if ((list.fields[i].type == FieldType::Timestamp && !out[i].isValid()) || s.contains(QLatin1Char('?'))
                || len >= kMdbTextCut)
                ownReading = true;
        }
        // readStored needs the page that mdb_read_row or mdb_fetch_row left in the handle's
        // buffer, so current() must run before another page is read.
        if (ownReading)
            readStored(row, out);
        return out;
    }

    // mdbtools shows dates outside its range as empty and characters beyond
    // U+FFFF as "?": such values are taken from the row's stored bytes.
    void readStored(int row, Row &out) const
    {
        MdbHandle *mdb = t->entry->mdb;
        int start = 0;
        size_t len = 0;
        const int ncols = int(list.fields.size());
        // fields holds 256 entries, so a wider table keeps mdbtools' values. A row that cannot be
        // found is left the same way.
        if (ncols > 256 || mdb_find_row(mdb, row, &start, &len) != 0)
            return;
        // Only the low 13 bits of the row's start are passed on to mdb_crack_row.
        start &= 0x1FFF;
        MdbField fields[256];
        if (mdb_crack_row(t.get(), start, len, fields) < 0)
            return;
        const unsigned char *page = mdb->pg_buf;
        for (int i = 0; i < ncols; ++i) {
            const MdbField &f = fields[i];
            if (f.is_null || !f.value || f.siz <= 0)
                continue;
            const auto *at = static_cast<const unsigned char *>(f.value);
            // Bytes that do not lie wholly inside the page buffer are skipped, and the value keeps
            // what mdbtools gave.
            if (at < page || at + f.siz > page + MDB_PGSIZE)
                continue;
            const QByteArray raw(reinterpret_cast<const char *>(at), f.siz);
            auto *c = static_cast<MdbColumn *>(g_ptr_array_index(t->columns, i));
            // The stored 8 bytes are read as a double count of days and converted by
            // jet::storedDate. An invalid result keeps the empty value.
            if (c->col_type == MDB_DATETIME && !out[i].isValid() && f.siz == 8) {
                double days = 0;
                std::memcpy(&days, raw.constData(), 8);
                const QDateTime dt = jet::storedDate(days);
                if (dt.isValid())
                    out[i] = dateTimeValue(dt);
            } else if (c->col_type == MDB_TEXT && out[i].toString().contains(QLatin1Char('?'))) {
                out[i] = jet::storedText(raw);
            } else if (c->col_type == MDB_MEMO && f.siz >= 12
                       && (out[i].toString().contains(QLatin1Char('?')) || lens[i] >= kMdbTextCut)) {
                // With bit 0x80 of byte 3 set, the text follows the 12-byte header inside the row.
                // Otherwise it is read from long-value pages by a MemoReader opened on the file
                // once. If that read fails, the cut text stays.
                if (quint8(raw[3]) & 0x80) {
                    out[i] = jet::storedText(raw.mid(12)); // kept in the row
                } else {
                    try { // kept on long-value pages
                        if (!memos)
                            memos = std::make_unique<jet::MemoReader>(list.file);
                        out[i] = memos->text(raw);
                    } catch (const DbError &) {
                        // as mdbtools gave it
                    }
                }
            }
        }
    }

    struct Free {
        void operator()(MdbTableDef *t) const { mdb_free_tabledef(t); }
    };
    std::unique_ptr<MdbTableDef, Free> t;
    // Mutable because readStored is const yet creates the reader on first need.
    mutable std::unique_ptr<jet::MemoReader> memos; // made for the first long memo
    ListData list; // no rows
    QVector<QByteArray> bound;
    QVector<int> lens;
};

} // namespace

QStringList accessTableNames(const QString &path)
{
    Mdb mdb(path);
    return mdb.tables();
}

// After each fetch, cur_row is one past the row just read, hence the minus one. places simply
// counts 0, 1, 2 and so on in fetch order.
ListData readAccess(const QString &path, const QString &table)
{
    Mdb mdb(path);
    AccessTable t(mdb, path, table);
    ListData d = t.list;
    qint64 place = 0;
    while (mdb_fetch_row(t.t.get())) {
        d.rows.append(t.current(int(t.t->cur_row) - 1));
        d.places.append(place++);
    }
    return d;
}

// Column definitions only; no rows are fetched.
ListData accessHead(const QString &path, const QString &table)
{
    Mdb mdb(path);
    AccessTable t(mdb, path, table);
    return t.list;
}

// mdb is declared before table, so it is built first and destroyed last; table's tabledef borrows
// mdb's handle.
struct AccessRows::Impl {
    Impl(const QString &path, const QString &table) : mdb(path), table(mdb, path, table) {}
    Mdb mdb;
    AccessTable table;
    // Where each record lives: data page << 16 | row of the page.
    std::vector<quint64> places;
    qint64 page = -1; // the page mdbtools holds
    RowWindow window;
};

// One full walk records where every record lives, so row() can later jump to it. For example, page
// 37 row 5 is stored as 37 << 16 | 5 = 2424837, which assumes a page row index fits 16 bits.
AccessRows::AccessRows(const QString &path, const QString &table) : d(std::make_unique<Impl>(path, table))
{
    MdbTableDef *t = d->table.t.get();
    // The page the row was read from: the table's page counter has passed
    // it when mdbtools walks the pages itself (a map it does not know).
    while (mdb_fetch_row(t))
        d->places.push_back(quint64(t->entry->mdb->cur_pg) << 16 | quint64(t->cur_row - 1));
}

AccessRows::~AccessRows() = default;

const ListData &AccessRows::list() const { return d->table.list; }
qint64 AccessRows::count() const { return qint64(d->places.size()); }

// Rows already held in the window are returned without touching mdbtools. A miss reads the
// record's page only when it differs from the one held, then the row, then converts it.
const Row &AccessRows::row(qint64 index)
{
    if (index < 0 || index >= count())
        throw DbError(DbError::Kind::NotEditing, QStringLiteral("레코드가 없습니다."));
    if (const Row *held = d->window.find(index))
        return *held;
    Row &out = d->window.take(index);
    const quint64 place = d->places[size_t(index)];
    const qint64 page = qint64(place >> 16);
    MdbTableDef *t = d->table.t.get();
    if (page != d->page) {
        // The page is marked unknown before reading, so a failed read that throws does not leave a
        // stale page number recorded as held.
        d->page = -1;
        if (mdb_read_pg(d->mdb.m, (unsigned long)page) <= 0)
            damaged(ListKind::Access, d->table.list.file, d->table.list.table);
        d->page = page;
    }
    if (!mdb_read_row(t, unsigned(place & 0xFFFF)))
        damaged(ListKind::Access, d->table.list.file, d->table.list.table);
    out = d->table.current(int(place & 0xFFFF));
    return d->window.keep(index);
}

// Hands jet::rewriteRows a stream. at() describes each file position as deleted, updated with only
// its changed fields, or left in its default kind. It always returns false.
bool AccessRows::writeEdits(const RowEdits &edits, const Progress &progress)
{
    jet::RowStream stream;
    stream.expectedRows = int(count());
    stream.at = [&](int position) {
        jet::RowChange c;
        if (edits.isDeleted(position)) {
            c.kind = jet::RowChange::Kind::Delete;
        } else if (const Row *edited = edits.row(position)) {
            // Only the fields marked changed are written: the others keep
            // their bytes without the record being read again.
            c.kind = jet::RowChange::Kind::Update;
            c.values = edited;
            c.changedFields = edits.changedFields(position);
        }
        return c;
    };
    // Counts the appended rows that are not deleted. For example, with fileCount 10, end 13 and
    // row 11 deleted, appended is 2.
    for (qint64 i = edits.fileCount(); i < edits.end(); ++i)
        if (!edits.isDeleted(i))
            ++stream.appended;
    qint64 next = edits.fileCount();
    // Ignores its argument and walks next forward past deleted rows, so in the example above it
    // yields rows 10 and then 12. It must be called once per appended row, in order.
    stream.appendedAt = [&](qint64) -> const Row & {
        while (edits.isDeleted(next))
            ++next;
        return *edits.row(next++);
    };
    jet::rewriteRows(list().file, list().table, stream, progress);
    return false;
}

} // namespace plat::db
