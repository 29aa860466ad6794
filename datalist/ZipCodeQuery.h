#pragma once
// The zip-code table as the zip tools query it: the data module's AddrListQuery
// on the connection ADOAddrListConnect (zipcode.mdb beside the program, table
// zipcode: ZIPCODE "123-456", ADDRESS, house-number range). The statements
// are built as the tools show them, with every search text quoted so that it
// reads back as one value; they run only through the list grammar with bound
// values.
#include <QString>
#include <QStringList>

namespace plat::db {
class AdoQuery;
}

// "Select * from zipcode where ADDRESS Like "%text%"" (zip-code window,
// record input window).
QString ZipWindowStatement(const QString &text);
// "SELECT * FROM zipcode WHERE [ADDRESS] LIKE '%text%'" (zip-code box).
QString ZipBoxStatement(const QString &text);
// "SELECT * FROM zipcode  WHERE (ADDRESS LIKE "%w1%") AND (ADDRESS LIKE
// "%w2%")..." (bulk filling).
QString ZipWordsStatement(const QStringList &words);

// The query of the zip tools (the data module's AddrListQuery).
plat::db::AdoQuery &ZipQuery();
// Replaces the query's statement and opens it; true when it has rows.
// Throws plat::db::DbError (no database, a statement refused).
bool RunZipQuery(const QString &statement);
// Closes the query.
void CloseZipQuery();

class TMouseDBGrid;
class TQV_DBGrid;
// Shows the titles "우편번호", "주소" and "번지" over a grid's first three
// columns (the grid keeps its data set).
void SetZipGridTitles(TMouseDBGrid *grid);
void SetZipGridTitles(TQV_DBGrid *grid);
// Moves the grid's data set to the grid's current row; false when the set is
// not open or empty.
bool SyncZipGridRow(TMouseDBGrid *grid);
bool SyncZipGridRow(TQV_DBGrid *grid);
