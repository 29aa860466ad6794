// Access databases read through mdbtools. The file's signature and page size
// are checked before mdbtools reads it.
#include "platform/db/JetWriter.h"
#include "platform/db/ListFile.h"

#include "platform/TextCodec.h"

#include <QDate>
#include <QDateTime>
#include <QFile>

#include <mdbtools.h>

#include <mutex>

namespace plat::db {

namespace {

[[noreturn]] void damaged(const QString &path, const QString &why)
{
    throw DbError(DbError::Kind::BadFormat, QStringLiteral("Access 파일이 손상되었습니다 (%1): %2").arg(why, path));
}

void checkHeader(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(DbError::Kind::MissingTable, QStringLiteral("파일을 열 수 없습니다: %1").arg(path));
    const QByteArray h = f.peek(0x20);
    if (h.size() < 0x20 || (h.mid(4, 15) != QByteArray("Standard Jet DB") && h.mid(4, 15) != QByteArray("Standard ACE DB")))
        damaged(path, QStringLiteral("Access 파일이 아님"));
    const qint64 page = h[0x14] == 0 ? 2048 : 4096;
    if (f.size() < 3 * page || f.size() % page != 0)
        damaged(path, QStringLiteral("파일 크기"));
    // mdbtools trusts the row tables and usage maps it walks.
    if (page == 4096)
        jet::checkLayout(f.readAll());
}

class Mdb {
public:
    explicit Mdb(const QString &path)
    {
        checkHeader(path);
        m = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
        if (!m)
            damaged(path, QStringLiteral("열 수 없음"));
        mdb_set_date_fmt(m, "%Y-%m-%d %H:%M:%S");
        if (!mdb_read_catalog(m, MDB_TABLE)) {
            mdb_close(m); // the destructor does not run for a throwing constructor
            m = nullptr;
            damaged(path, QStringLiteral("목록"));
        }
    }
    ~Mdb()
    {
        if (m)
            mdb_close(m);
    }
    Mdb(const Mdb &) = delete;
    Mdb &operator=(const Mdb &) = delete;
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

} // namespace

QStringList accessTableNames(const QString &path)
{
    Mdb mdb(path);
    return mdb.tables();
}

ListData readAccess(const QString &path, const QString &table)
{
    Mdb mdb(path);
    QString name;
    for (const QString &t : mdb.tables())
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            name = t;
    if (name.isEmpty())
        throw DbError(DbError::Kind::MissingTable, QStringLiteral("'%1' 테이블이 없습니다: %2").arg(table, path));
    QByteArray n = name.toUtf8();
    MdbTableDef *t = mdb_read_table_by_name(mdb.m, n.data(), MDB_TABLE);
    if (!t)
        damaged(path, name);
    struct Free {
        MdbTableDef *t;
        ~Free() { mdb_free_tabledef(t); }
    } freeT{t};
    if (!mdb_read_columns(t))
        damaged(path, name);
    mdb_rewind_table(t);

    ListData d;
    d.kind = ListKind::Access;
    d.file = path;
    d.table = name;
    const int ncols = int(t->num_cols);
    QVector<QByteArray> bound(ncols);
    QVector<int> lens(ncols);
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
        case MDB_TEXT: f.type = FieldType::Alpha; f.size = std::clamp(c->col_size / 2, 1, 255); break;
        default: f.type = FieldType::Alpha; f.size = 255; break;
        }
        d.fields.append(f);
        bound[i] = QByteArray(MDB_BIND_SIZE, '\0');
        mdb_bind_column(t, i + 1, bound[i].data(), &lens[i]);
    }
    qint64 place = 0;
    while (mdb_fetch_row(t)) {
        Row row(ncols);
        for (int i = 0; i < ncols; ++i) {
            const int len = std::clamp(lens[i], 0, int(MDB_BIND_SIZE) - 1);
            const QString s = plat::fromUtf8Exact(QByteArray(bound[i].constData(), len)); // keeps a leading U+FEFF
            if (len == 0)
                continue;
            try {
                row[i] = d.fields[i].type == FieldType::Logical ? QVariant(s != QLatin1String("0"))
                                                                : textToValue(s, d.fields[i].type, d.fields[i].name);
            } catch (const DbError &) {
                row[i] = QVariant();
            }
        }
        d.rows.append(row);
        d.places.append(place++);
    }
    return d;
}

} // namespace plat::db
