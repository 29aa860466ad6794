/*
 * Turns workbook cells into field values and back. kindOf gives each cell a kind bit, the bits of
 * a column are or-ed, and columnType picks the field type that fieldValue then casts every cell
 * to. formatKind reads a number format as date, time, date with time or elapsed time, and
 * numberValue uses that kind to turn a stored number into a date, time, duration text or plain
 * number, with day numbers counted in the 1900 or 1904 system. serialOfDate and hasSerial go the
 * other way, and the xlsx helpers write numbers and escape or unescape "_xHHHH_" text.
 */
#include "platform/db/SheetValues.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <charconv>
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
    // An empty string counts as no value (0), so a blank text cell does not make its column text.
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
    // A mix of only Date and DateTime bits becomes Timestamp: Date|DateTime = 40, as does DateTime
    // = 32 alone; Date|Time = 24 falls through to Alpha.
    if (kinds && (kinds & ~(Date | DateTime)) == 0)
        return FieldType::Timestamp;
    return FieldType::Alpha;
}

QString numberText(double d)
{
    // Whole numbers under 1e15 print as integers (12.0 -> "12"); others get 15 significant digits,
    // so 0.1+0.2 prints "0.3".
    if (d == std::floor(d) && std::fabs(d) < 1e15)
        return QString::number(qint64(d));
    return QString::number(d, 'g', 15);
}

char *xlsxNumber(char *p, double d)
{
    // A whole number not ending in 0 is shortest in its digits (as an integer
    // they come faster); one ending in 0 may be shorter as "1e+05".
    if (std::fabs(d) < 1e15 && d == std::trunc(d))
        if (const auto n = qint64(d); n % 10 != 0)
            return std::to_chars(p, p + kNumberChars, n).ptr;
    return std::to_chars(p, p + kNumberChars, d).ptr;
}

QString xlsxNumber(double d)
{
    // The char overload returns the end of what it wrote, so end minus start is the length.
    char s[kNumberChars];
    return QString::fromLatin1(s, xlsxNumber(s, d) - s);
}

QString columnName(int col)
{
    QString s;
    // Letters with no zero digit: col 27 gives c = 28, so 'B' is prepended, then c = 1 gives 'A',
    // making "AB".
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        s.prepend(QChar(u'A' + (c - 1) % 26));
    return s;
}

QVariant fieldValue(const QVariant &cell, FieldType type)
{
    // An empty cell stays empty whatever the field type.
    if (!cell.isValid())
        return {};
    switch (type) {
    case FieldType::Number:
    case FieldType::Currency:
        return cell.toDouble();
    case FieldType::Logical:
        return cell.toBool();
    case FieldType::Date:
        // A date with a time loses its time in a Date field.
        return cell.typeId() == QMetaType::QDateTime ? QVariant(cell.toDateTime().date()) : QVariant(cell.toDate());
    case FieldType::Time:
        return cell.toTime();
    case FieldType::Timestamp: // a time of day alone stays one
        // A date alone becomes midnight of that day.
        return cell.typeId() == QMetaType::QDate   ? QVariant(QDateTime(cell.toDate(), QTime(0, 0)))
               : cell.typeId() == QMetaType::QTime ? cell
                                                   : QVariant(cell.toDateTime());
    default: break;
    }
    // Text fields show each cell as text: 3.0 gives "3", a bool gives "TRUE" or "FALSE", dates and
    // times use valueToText.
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

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return u >= '0' && u <= '9' ? u - '0' : u >= 'A' && u <= 'F' ? u - 'A' + 10 : u >= 'a' && u <= 'f' ? u - 'a' + 10 : -1;
}

// The code unit of an escape "_xHHHH_" at text[i], or -1.
int escapeAt(const QString &text, qsizetype i)
{
    // An escape is exactly seven characters: "_x", four hex digits, "_".
    if (i + 7 > text.size() || text[i] != QLatin1Char('_') || text[i + 1] != QLatin1Char('x') || text[i + 6] != QLatin1Char('_'))
        return -1;
    int code = 0;
    for (qsizetype k = i + 2; k < i + 6; ++k) {
        const int d = hexDigit(text[k]);
        if (d < 0)
            return -1;
        code = code * 16 + d;
    }
    return code;
}

// "_xHHHH_" of a code unit.
void appendEscape(QString &out, char16_t u)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    out += QLatin1String("_x");
    for (int shift = 12; shift >= 0; shift -= 4)
        out += QLatin1Char(hex[(u >> shift) & 0xF]);
    out += QLatin1Char('_');
}

// In the 1900 system day 0 is 30 December 1899; the one-day shift in dateOfSerial and serialOfDate
// makes day 1 fall on 1 January 1900.
QDate dayZero(bool date1904) { return date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30); }

} // namespace

int formatKind(int id, const QString &code)
{
    // A built-in format with no code is judged only by its id.
    if (code.isEmpty()) {
        if (id == 46)
            return kDuration;
        if ((id >= 18 && id <= 21) || id == 45 || id == 47 || id == 32 || id == 33 || id == 55 || id == 56)
            return Time;
        if (id == 22)
            return DateTime;
        if ((id >= 14 && id <= 17) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
            return Date;
        return 0;
    }
    bool date = false, time = false, quoted = false;
    QChar last; // the last date or time letter
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code[i], l = c.toLower();
        // Text inside quotes is skipped, so a "d" there does not make the format a date.
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == QLatin1Char('[')) {
            // With no closing bracket the scan stops; other bracketed text is skipped whole.
            const int close = code.indexOf(QLatin1Char(']'), i);
            if (close < 0)
                break;
            // [h], [mm], [ss]: hours, minutes or seconds past a day.
            const QString inside = code.mid(i + 1, close - i - 1).toLower();
            if (!inside.isEmpty() && (inside.count(QLatin1Char('h')) == inside.size() || inside.count(QLatin1Char('m')) == inside.size()
                                      || inside.count(QLatin1Char('s')) == inside.size()))
                return kDuration;
            i = close;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
        } else if (code.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            i += 4;
        } else if (code.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            i += 2;
        } else if (l == QLatin1Char('y') || l == QLatin1Char('d') || l == QLatin1Char('h') || l == QLatin1Char('s')) {
            (l == QLatin1Char('y') || l == QLatin1Char('d') ? date : time) = true;
            last = l;
        } else if (l == QLatin1Char('m')) {
            // A run of m is minutes after an hour letter or before seconds ("h:mm", "mm:ss"), else
            // a month ("mm/dd").
            int k = i;
            while (k < code.size() && code[k].toLower() == QLatin1Char('m'))
                ++k;
            // Minutes after hours or before seconds (letters between them aside).
            int n = k;
            while (n < code.size() && !code[n].isLetter())
                ++n;
            const bool minutes = last == QLatin1Char('h') || (n < code.size() && code[n].toLower() == QLatin1Char('s'));
            (minutes ? time : date) = true;
            last = minutes ? QLatin1Char('h') : QLatin1Char('m');
            i = k - 1;
        }
    }
    // Date and time letters together give DateTime.
    return date && time ? DateTime : date ? Date : time ? Time : 0;
}

QString durationText(double days)
{
    // Values that are not finite, or too large, show as plain numbers.
    if (!std::isfinite(days) || std::fabs(days) > 1e9)
        return numberText(days);
    // Rounds the absolute value to whole seconds; the minus sign shows only when some seconds are
    // left, so -0.000001 gives "0:00:00".
    const qint64 seconds = std::llround(std::fabs(days) * 86400.0);
    return QStringLiteral("%1%2:%3:%4")
        .arg(days < 0 && seconds ? QStringLiteral("-") : QString())
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString xlsxUnescaped(const QString &text)
{
    // Text without "_x" comes back unchanged, with no copy built.
    qsizetype i = text.indexOf(QLatin1String("_x"));
    if (i < 0)
        return text;
    QString out = text.left(i);
    out.reserve(text.size());
    while (i < text.size()) {
        const int code = escapeAt(text, i);
        // "_x005F_x000D_" reads as "_" and then the plain text "x000D_", so a literal escape
        // written by xlsxEscaped comes back as it was.
        if (code >= 0) {
            out += QChar(char16_t(code));
            i += 7;
        } else {
            out += text[i++];
        }
    }
    return out;
}

QString xlsxEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        // CR (0x0D) falls under the control characters, so it is written as an escape.
        if ((u < 0x20 && u != '\t' && u != '\n') || u == 0xFFFE || u == 0xFFFF
            || (c.isSurrogate() && !(c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())))
            appendEscape(out, u); // XML cannot hold it
        else if (c.isHighSurrogate())
            out += c, out += text[++i];
        else if (escapeAt(text, i) >= 0)
            out += QLatin1String("_x005F_"); // the underscore of a literal "_x000D_"
        else
            out += c;
    }
    return out;
}

QVariant dateOfSerial(double serial, int kind, bool date1904)
{
    // Numbers that are negative, not finite or past the largest day number give no value.
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466)
        return {};
    // Milliseconds are rounded once and then split into day and time: 1.5 gives 129600000 ms,
    // which is 12:00 on day 1, read as 1 January 1900.
    const qint64 ms = std::llround(serial * double(kDayMs));
    const QTime time = QTime(0, 0).addMSecs(int(ms % kDayMs));
    if (kind == Time)
        return time;
    qint64 days = ms / kDayMs;
    // 1900: day 1 is 1 January 1900, and day 60 the 29 February it lacked.
    if (!date1904) {
        // In the 1900 system day 0 has no date, so only a DateTime kind keeps its time of day.
        if (days < 1)
            return kind == DateTime ? QVariant(time) : QVariant();
        // Day 60 becomes 61, so it reads as 1 March 1900, the same as day 61.
        if (days < 61)
            ++days;
    }
    const QDate d = dayZero(date1904).addDays(days);
    // A Date kind, or a value with no time of day, gives a QDate alone.
    if (kind == Date || ms % kDayMs == 0)
        return d;
    return QDateTime(d, time);
}

QVariant numberValue(double number, int kind, bool date1904)
{
    if (kind == kDuration)
        return durationText(number);
    // A number with no date for its kind stays a number.
    if (kind)
        if (QVariant v = dateOfSerial(number, kind, date1904); v.isValid())
            return v;
    return number;
}

double serialOfDate(const QVariant &v, bool date1904)
{
    if (v.typeId() == QMetaType::QTime)
        return v.toTime().msecsSinceStartOfDay() / double(kDayMs);
    const QDateTime dt = v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
    double serial = double(dayZero(date1904).daysTo(dt.date()));
    // Undoes the shift in dateOfSerial: 1 January 1900 is 2 days after day zero, minus 1 gives
    // serial 1.
    if (!date1904 && serial < 61)
        serial -= 1;
    return serial + dt.time().msecsSinceStartOfDay() / double(kDayMs);
}

bool hasSerial(const QVariant &v, bool date1904)
{
    switch (v.typeId()) {
    case QMetaType::QTime: return v.toTime().isValid();
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const QDate d = v.typeId() == QMetaType::QDate ? v.toDate() : v.toDateTime().date();
        // Checks the round trip: 31 December 1899 gives serial 0, which dateOfSerial rejects, so
        // it has no serial.
        return d.isValid() && dateOfSerial(serialOfDate(QVariant(d), date1904), Date, date1904) == QVariant(d);
    }
    default: return false;
    }
}

} // namespace plat::db::sheetvalue
