#pragma once
// Writer of Excel 97-2003 workbooks (BIFF8 in a compound file): sheets of
// text and numbers, nothing else (no formulas, no formats beyond General);
// .xlsx workbooks of the same sheets.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>

namespace plat::db::biff {

struct Sheet {
    QString name;
    // Cells by row and column: numbers (int, double, ...), text (anything
    // else, as its text), or invalid / empty text for no cell.
    QVector<QVector<QVariant>> rows;
};

// The workbook's bytes. Throws DbError(BadFormat) for a bad or repeated
// sheet name, no sheet, more than 65536 rows or 256 columns, or a text
// longer than 4000 characters.
QByteArray workbookBytes(const QVector<Sheet> &sheets);

// Writes the workbook through a temporary file renamed when whole; a failure
// (DbError) leaves any file at path as it was.
void writeWorkbook(const QString &path, const QVector<Sheet> &sheets);

// The same sheets as a new .xlsx workbook (libxlsxwriter), also through a
// temporary file renamed when whole.
void writeXlsxWorkbook(const QString &path, const QVector<Sheet> &sheets);

} // namespace plat::db::biff
