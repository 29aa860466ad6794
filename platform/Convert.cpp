/*
 * Turns integer text into an int by the class library's rules; parseInt does all the parsing and
 * reports failure as an empty optional, StrToInt turns that failure into a ConvertError whose
 * message is InvalidIntegerMessage of the text, and StrToIntDef substitutes the caller's default.
 */
#include "platform/Convert.h"

#include <optional>

namespace plat {
namespace {

// Accepts only leading blanks, then an optional sign, then a "$" or "0x"/"0X" prefix, then digits
// up to the end; trailing blanks or any other character fail. Example: "  -$10" reads as negative,
// base 16, value 16, giving -16.
std::optional<int> parseInt(const QString &text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && text.at(i) == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text.at(i) == QLatin1Char('0')
               && (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // Empty text, blanks alone, or a sign or prefix with nothing after it fails here.
    if (i >= n)
        return std::nullopt;
    qint64 value = 0;
    for (; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        // Checked after every digit, so value stays far inside qint64. The decimal bound is
        // 2147483648 so that "-2147483648" can pass; positive values get their own check below.
        if (value > (base == 16 ? 0xFFFFFFFFLL : 2147483648LL))
            return std::nullopt;
    }
    if (base == 16) {
        // Hexadecimal texts give the 32-bit pattern ($FFFFFFFF is -1).
        const qint32 bits = static_cast<qint32>(static_cast<quint32>(value));
        // Negation is done in unsigned arithmetic, so it wraps instead of overflowing: "-$1" gives
        // -1 and "$80000000" gives -2147483648.
        return negative ? static_cast<qint32>(0u - static_cast<quint32>(bits)) : bits;
    }
    if (negative)
        return static_cast<int>(-value);
    // Only needed for positives, since 2147483648 was let through above for the negative case.
    if (value > 2147483647LL)
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

QString InvalidIntegerMessage(const QString &text)
{
    return QStringLiteral("'%1'은(는) 올바른 정수 값이 아닙니다.").arg(text);
}

QString InvalidFloatMessage(const QString &text)
{
    return QStringLiteral("'%1'은(는) 올바른 실수 값이 아닙니다.").arg(text);
}

ConvertError::ConvertError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

int StrToInt(const QString &text)
{
    if (const auto v = parseInt(text))
        return *v;
    throw ConvertError(InvalidIntegerMessage(text));
}

int StrToIntDef(const QString &text, int def)
{
    return parseInt(text).value_or(def);
}

} // namespace plat
