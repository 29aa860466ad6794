/*
 * Builds the SELECT statements that search the zipcode table's ADDRESS column and runs them on the
 * data module's shared AddrListQuery. RunZipQuery replaces and opens that one query, so every grid
 * bound to it shows the latest search, and CloseZipQuery empties it. The grid helpers put column
 * titles over a grid's model and move the data set's record to the grid's current row.
 * SyncZipGridRow only finds a record after a search has opened the query with rows.
 */
#include "datalist/ZipCodeQuery.h"

#include "datalist/DBModule.h"
#include "platform/db/ListCondition.h"
#include "datalist/MouseDBGrid.h"
#include "sheet/QV_DBGrid.h"

#include <QIdentityProxyModel>

using plat::db::DbError;

namespace {

// Doubles each single quote and wraps the text in single quotes, so O'Neil becomes 'O''Neil' and
// stays one SQL literal.
QString singleQuoted(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

} // namespace

QString ZipWindowStatement(const QString &text)
{
    // The % on both sides make LIKE match the text anywhere in the address.
    return QStringLiteral("Select * from zipcode where ADDRESS Like ")
           + plat::db::conditionText(QLatin1Char('%') + text + QLatin1Char('%'));
}

QString ZipBoxStatement(const QString &text)
{
    return QStringLiteral("SELECT * FROM zipcode WHERE [ADDRESS] LIKE ")
           + singleQuoted(QLatin1Char('%') + text + QLatin1Char('%'));
}

QString ZipWordsStatement(const QStringList &words)
{
    QString sql = QStringLiteral("SELECT * FROM zipcode ");
    // The first word opens the WHERE and each later word adds an AND term, so every word must
    // appear; an empty list leaves no WHERE and selects the whole table.
    for (int i = 0; i < words.size(); ++i)
        sql += (i == 0 ? QStringLiteral(" WHERE (ADDRESS LIKE ") : QStringLiteral(" AND (ADDRESS LIKE "))
               + plat::db::conditionText(QLatin1Char('%') + words[i] + QLatin1Char('%')) + QLatin1Char(')');
    return sql;
}

plat::db::AdoQuery &ZipQuery()
{
    // Without the data module there is no query to return, so callers get a DbError instead of a
    // null reference.
    if (!DBModule)
        throw DbError(DbError::Kind::MissingTable, QStringLiteral("우편번호 데이터베이스를 열 수 없습니다."));
    return DBModule->AddrListQuery;
}

bool RunZipQuery(const QString &statement)
{
    plat::db::AdoQuery &q = ZipQuery();
    // The query is closed before its statement is replaced, so the new text is what opens.
    q.close();
    q.sql().clear();
    q.sql() << statement;
    q.open();
    // An opened query with zero rows gives false; the caller decides whether to close it.
    return q.recordCount() > 0;
}

void CloseZipQuery()
{
    // Unlike ZipQuery, this does nothing instead of throwing when the module is absent.
    if (DBModule)
        DBModule->AddrListQuery.close();
}

namespace {

// Replaces only the horizontal display titles of columns 0 to 2; every other section, orientation
// and role passes through to the grid's own model.
class TitledModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char *const titles[] = {"우편번호", "주소", "번지"};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 3)
            return QString::fromUtf8(titles[section]);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

template <class Grid>
void setZipGridTitles(Grid *grid)
{
    if (!grid)
        return;
    // Refreshed first so the proxy sees the columns of the query just run.
    grid->dataModel()->refresh();
    // The type check keeps repeated calls from stacking one proxy on another; the proxy is a child
    // of the grid and goes with it.
    if (!dynamic_cast<TitledModel *>(grid->model())) {
        auto *titled = new TitledModel(grid);
        titled->setSourceModel(grid->dataModel());
        grid->setModel(titled);
    }
}

template <class Grid>
bool syncZipGridRow(Grid *grid)
{
    plat::db::DataSet *ds = grid ? grid->DataSet() : nullptr;
    if (!ds || !ds->isOpen() || ds->recordCount() == 0)
        return false;
    // Grid rows count from 0 and records from 1: row 3 selects record 4, and a grid with no
    // current index selects record 1.
    const int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
    ds->setRecNo(row + 1);
    return true;
}

} // namespace

void SetZipGridTitles(TMouseDBGrid *grid) { setZipGridTitles(grid); }
void SetZipGridTitles(TQV_DBGrid *grid) { setZipGridTitles(grid); }
bool SyncZipGridRow(TMouseDBGrid *grid) { return syncZipGridRow(grid); }
bool SyncZipGridRow(TQV_DBGrid *grid) { return syncZipGridRow(grid); }
