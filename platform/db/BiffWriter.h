#pragma once
// Writer of Excel 97-2003 workbooks (BIFF8 in a compound file): sheets of
// text, numbers, true/false, dates and times, nothing else (no formulas, no
// formats beyond General and one for dates, times and dates with times);
// .xlsx workbooks of the same sheets.
#include "platform/db/DataSet.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

namespace plat::db::biff {

struct Sheet {
    QString name;
    // Cells by row and column: numbers (int, double, ...), true/false
    // (bool), dates (QDate, QDateTime, QTime: from 1900 on, else as text),
    // text (anything else, as its text), or invalid / empty text for no cell.
    QVector<QVector<QVariant>> rows;
};

// A sheet given a row at a time: count rows, each asked for in order from
// the first (the writers pass over them twice, once when every sheet's
// timed is known), so that a long list need not be held. The reference
// rowAt gives is used before it is asked again.
struct SheetRows {
    QString name;
    qint64 count = 0;
    std::function<const QVector<QVariant> &(qint64)> rowAt;
    // By column, whether its dates with times hold a time of day, when the
    // maker of the rows knows it (a column without them: false).
    std::optional<QVector<bool>> timed = std::nullopt;
};

// The workbook's bytes. Throws DbError(BadFormat) for a bad or repeated
// sheet name, no sheet, more than 65536 rows or 256 columns, or a text
// longer than 4000 characters.
QByteArray workbookBytes(const QVector<Sheet> &sheets);

// Writes the workbook through a temporary file renamed when whole; a failure
// (DbError) leaves any file at path as it was.
void writeWorkbook(const QString &path, const QVector<Sheet> &sheets);

// The same sheets as a new .xlsx workbook (inline strings, deflated as they
// are made), also through a temporary file renamed when whole.
void writeXlsxWorkbook(const QString &path, const QVector<Sheet> &sheets);

// The same from sheets given a row at a time. progress is told of the rows
// passed (of all passes); a stop throws DbError(Stopped) and, as any other
// failure, leaves any file at path as it was. An .xlsx sheet holds up to
// 1,048,576 rows, 16,384 columns and texts of 32,767 characters.
void writeWorkbook(const QString &path, const QVector<SheetRows> &sheets, const Progress &progress = {});
void writeXlsxWorkbook(const QString &path, const QVector<SheetRows> &sheets, const Progress &progress = {});

namespace detail {
// What the .xls and .xlsx writers share.
QVector<SheetRows> rowsOf(const QVector<Sheet> &sheets);
qint64 rowCount(const QVector<SheetRows> &sheets);
// Rows passed over, told to progress now and then; a stop throws
// DbError(Stopped).
class Passes {
public:
    Passes(const Progress &progress, qint64 total);
    void step();
    void end();

private:
    Progress progress_;
    qint64 total_;
    qint64 done_ = 0;
};
// Whether a cell's value is written as a number; else the text it is
// written as (empty: no cell, or a cell of another kind).
bool isNumber(const QVariant &v);
QString textOf(const QVariant &v);
// What a date cell shows (sheetvalue::Date, Time or DateTime), 0 for a value
// that is not written as a date (a date without a day number in the 1900
// system, sheetvalue::hasSerial, is written as its text).
int dateKind(const QVariant &v);
// The number formats of dates, times and dates with times, by dateKind.
const char *dateFormat(int kind);
// Calls cell(row, column, value) for every cell that holds a value, row by
// row, telling passes of each row; eachRow (when set) first sees each row.
void forEachCell(const SheetRows &sheet, Passes &passes, const std::function<void(qint64, int, const QVariant &)> &cell,
                 const std::function<void(const QVector<QVariant> &)> &eachRow = {});
// By sheet and column: whether a date with a time holds a time of day.
using TimedColumns = QVector<QVector<bool>>;
// What a date cell of that column shows: a column whose dates with times
// are all at midnight shows dates.
int columnDateKind(const QVariant &v, const TimedColumns &timed, int sheet, int column);
// Throws DbError(BadFormat) for what an .xlsx workbook cannot hold.
TimedColumns checkXlsxSheets(const QVector<SheetRows> &sheets, Passes &passes);
// Without that first pass, when every sheet's timed columns are known: the
// names and row counts first, then each row's width and each text as it is
// written (checkXlsxText throws for a text an .xlsx cannot hold; the writer
// calls it for texts too long or not plain).
bool timedKnown(const QVector<SheetRows> &sheets);
TimedColumns checkXlsxSheetHeads(const QVector<SheetRows> &sheets);
void checkXlsxWidth(const SheetRows &sheet, const QVector<QVariant> &row);
void checkXlsxText(const SheetRows &sheet, const QString &text);
// Whether a zip part of that size and packed size needs ZIP64 fields: a
// 32-bit field holds up to 0xFFFFFFFE (0xFFFFFFFF says "see ZIP64").
bool zip64Part(quint64 size, quint64 packed);
// A zip part deflated beforehand: its size, packed size and CRC.
struct DeflatedPart {
    quint64 size = 0, packed = 0;
    quint32 crc = 0;
};
// Adds such a part, its packed bytes read from bytes, to a minizip zip
// (a zipFile), with ZIP64 fields as zip64Part tells; false on a failure.
bool addDeflatedPart(void *zip, const char *name, unsigned long dosDate, QIODevice &bytes, const DeflatedPart &part);
} // namespace detail

} // namespace plat::db::biff
