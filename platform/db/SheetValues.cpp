#include "platform/db/SheetValues.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>

namespace plat::db::sheetvalue {

int kindOf(const QVariant &cell)
{
    switch (cell.typeId()) {
    case QMetaType::Double: return Number;
    case QMetaType::Bool: return Bool;
    case QMetaType::QDate: return Date;
    case QMetaType::QTime: return Time;
    case QMetaType::QDateTime: return DateTime;
    case QMetaType::QString: return cell.toString().isEmpty() ? 0 : Text;
    default: return cell.isValid() ? Text : 0;
    }
}

FieldType columnType(int kinds)
{
    switch (kinds) {
    case Number: return FieldType::Number;
    case Bool: return FieldType::Logical;
    case Date: return FieldType::Date;
    case Time: return FieldType::Time;
    default: break;
    }
    if (kinds && (kinds & ~(Date | DateTime)) == 0)
        return FieldType::Timestamp;
    return FieldType::Alpha;
}

QString numberText(double d)
{
    if (d == std::floor(d) && std::fabs(d) < 1e15)
        return QString::number(qint64(d));
    return QString::number(d, 'g', 15);
}

QVariant fieldValue(const QVariant &cell, FieldType type)
{
    if (!cell.isValid())
        return {};
    switch (type) {
    case FieldType::Number:
    case FieldType::Currency:
        return cell.toDouble();
    case FieldType::Logical:
        return cell.toBool();
    case FieldType::Date:
        return cell.typeId() == QMetaType::QDateTime ? QVariant(cell.toDateTime().date()) : QVariant(cell.toDate());
    case FieldType::Time:
        return cell.toTime();
    case FieldType::Timestamp: // a time of day alone stays one
        return cell.typeId() == QMetaType::QDate   ? QVariant(QDateTime(cell.toDate(), QTime(0, 0)))
               : cell.typeId() == QMetaType::QTime ? cell
                                                   : QVariant(cell.toDateTime());
    default: break;
    }
    switch (cell.typeId()) {
    case QMetaType::Double: return numberText(cell.toDouble());
    case QMetaType::Bool: return cell.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case QMetaType::QDate: return valueToText(cell, FieldType::Date);
    case QMetaType::QTime: return valueToText(cell, FieldType::Time);
    case QMetaType::QDateTime: return valueToText(cell, FieldType::Timestamp);
    default: return cell.toString();
    }
}

namespace {

constexpr qint64 kDayMs = 86400000;

QDate dayZero(bool date1904) { return date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30); }

} // namespace

QVariant dateOfSerial(double serial, int kind, bool date1904)
{
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466)
        return {};
    const qint64 ms = std::llround(serial * double(kDayMs));
    const QTime time = QTime(0, 0).addMSecs(int(ms % kDayMs));
    if (kind == Time)
        return time;
    qint64 days = ms / kDayMs;
    // 1900: day 1 is 1 January 1900, and day 60 the 29 February it lacked.
    if (!date1904) {
        if (days < 1)
            return {};
        if (days < 61)
            ++days;
    }
    const QDate d = dayZero(date1904).addDays(days);
    if (ms % kDayMs == 0)
        return d;
    return QDateTime(d, time);
}

double serialOfDate(const QVariant &v, bool date1904)
{
    if (v.typeId() == QMetaType::QTime)
        return v.toTime().msecsSinceStartOfDay() / double(kDayMs);
    const QDateTime dt = v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
    double serial = double(dayZero(date1904).daysTo(dt.date()));
    if (!date1904 && serial < 61)
        serial -= 1;
    return serial + dt.time().msecsSinceStartOfDay() / double(kDayMs);
}

} // namespace plat::db::sheetvalue
