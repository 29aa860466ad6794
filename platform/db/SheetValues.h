#pragma once
// Cell values of workbooks, read alike from .xls and .xlsx: what a column
// holds below its name decides the field's type, and each cell gives the
// value of that type (a text column shows every cell as its text).
#include "platform/db/DataSet.h"

#include <QVariant>

namespace plat::db::sheetvalue {

// Kinds of cells, or-ed for a column.
enum Kind : int { Number = 1, Bool = 2, Text = 4, Date = 8, Time = 16, DateTime = 32 };
// A number format showing elapsed time ("[h]:mm"): its cells read as texts.
inline constexpr int kDuration = 64;

// What a number format shows: Date, Time, DateTime, kDuration or 0 (a
// number): by the date and time letters of its code outside quotes and
// brackets, or for a built-in format without a code, by its number.
int formatKind(int id, const QString &code);
// A number of days as elapsed hours, minutes and seconds: 1.5 -> "36:00:00".
QString durationText(double days);

// The kind of a cell given as double, bool, QString, QDate, QTime or
// QDateTime; 0 for no value.
int kindOf(const QVariant &cell);
// The type of a field whose cells are of the kinds given: numbers, true/false,
// dates, times of day, dates with times (dates may join these); else text.
FieldType columnType(int kinds);
// The value of a cell in a field of that type.
QVariant fieldValue(const QVariant &cell, FieldType type);
// Whether a field of that type goes to a workbook as its own value (a date,
// time or true/false), not as a number or text.
inline bool typedCell(FieldType t)
{
    return t == FieldType::Date || t == FieldType::Time || t == FieldType::Timestamp || t == FieldType::Logical;
}

// 12 -> "12", 0.5 -> "0.5" (15 digits).
QString numberText(double d);
// A column's letters from 0: 0 -> "A", 26 -> "AA".
QString columnName(int col);

// Texts of .xlsx cells: "_x000D_" escapes read back as their characters;
// written with what XML cannot hold (C0 controls other than tab and line
// feed, CR, U+FFFE, U+FFFF, unpaired surrogates) as such escapes and the
// underscore of a literal escape as "_x005F_".
QString xlsxUnescaped(const QString &text);
QString xlsxEscaped(const QString &text);
// A number as a workbook's XML stores it: the shortest text that reads back
// as the same double (9007199254740992, 0.30000000000000004, 1e+300). At
// most kNumberChars characters; a finite number.
inline constexpr int kNumberChars = 24;
char *xlsxNumber(char *p, double d);
QString xlsxNumber(double d);

// A workbook's day numbers: the 1900 system (with its 29 February 1900) or
// the 1904 one. The value of a number shown as a time of day (kind Time):
// QTime; shown as a date alone (kind Date): QDate, the time of day it holds
// left out as the format leaves it out; shown as a date with a time (kind
// DateTime): QDate at midnight, else QDateTime, and QTime for a time of day
// before the first day of the 1900 system (below 1). Invalid for a number no
// date has.
QVariant dateOfSerial(double serial, int kind, bool date1904);
// The value of a number cell (a stored formula result alike) whose format
// shows what formatKind tells: elapsed time as its text (durationText), a
// date or time as dateOfSerial gives it, else the number. Both workbook
// readers read numbers through this.
QVariant numberValue(double number, int kind, bool date1904);
// The day number of a QDate, QDateTime or QTime (a time of day on day 0).
double serialOfDate(const QVariant &v, bool date1904);
// Whether a QDate, QDateTime or QTime has a day number in such a workbook
// that reads back as itself: not before its first day (1 January 1900 or
// 1904) nor after 9999. A date without one goes to the workbook as a text.
bool hasSerial(const QVariant &v, bool date1904);

} // namespace plat::db::sheetvalue
