#pragma once
// Cell values of workbooks, read alike from .xls and .xlsx: what a column
// holds below its name decides the field's type, and each cell gives the
// value of that type (a text column shows every cell as its text).
#include "platform/db/DataSet.h"

#include <QVariant>

namespace plat::db::sheetvalue {

// Kinds of cells, or-ed for a column.
enum Kind : int { Number = 1, Bool = 2, Text = 4, Date = 8, Time = 16, DateTime = 32 };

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

// A workbook's day numbers: the 1900 system (with its 29 February 1900) or
// the 1904 one. The value of a number shown as a time of day (kind Time):
// QTime; shown as a date (kind Date or DateTime): QDate, or QDateTime when it
// holds a time of day. Invalid for a number no date has.
QVariant dateOfSerial(double serial, int kind, bool date1904);
// The day number of a QDate, QDateTime or QTime (a time of day on day 0).
double serialOfDate(const QVariant &v, bool date1904);

} // namespace plat::db::sheetvalue
