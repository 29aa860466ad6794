#include "platform/FloatText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace plat {

namespace {

constexpr int kPrecision = 15;

// Decimal digits of |value| rounded to kPrecision significant digits, halves
// away from zero, from an 18-digit conversion as the class library makes it.
// Returns the digits without trailing zeros and the exponent of the first one.
void roundedDigits(double value, std::string &digits, int &exponent)
{
    // to_chars does not depend on the C locale (printf would).
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                   std::chars_format::scientific, 17);
    *res.ptr = '\0';
    // buf: d.ddddddddddddddddde[+-]xx
    std::string all;
    const char *p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.')
            all.push_back(*p);
    exponent = std::atoi(p + 1);

    digits = all.substr(0, kPrecision);
    if (all[kPrecision] >= '5') {
        int i = kPrecision - 1;
        while (i >= 0 && digits[i] == '9') {
            digits[i] = '0';
            --i;
        }
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        } else {
            ++digits[i];
        }
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
}

bool hasNonZeroDigitBeforeExponent(const QByteArray &b)
{
    for (char c : b) {
        if (c == 'e' || c == 'E')
            break;
        if (c >= '1' && c <= '9')
            return true;
    }
    return false;
}

// Exponents beyond this are out of any double's reach either way.
constexpr long kExponentLimit = 100000;

// Decimal magnitude of a checked number text: the value is 0.ddd x 10^result
// with ddd its significant digits (first one not zero). Saturates far outside
// the range of a double instead of overflowing.
long exponentOf(const QByteArray &b)
{
    const qsizetype ePos = std::max(b.indexOf('e'), b.indexOf('E'));
    long exp = 0;
    if (ePos >= 0) {
        qsizetype k = ePos + 1;
        const bool neg = k < b.size() && b[k] == '-';
        if (k < b.size() && (b[k] == '-' || b[k] == '+'))
            ++k;
        for (; k < b.size() && b[k] >= '0' && b[k] <= '9'; ++k) {
            exp = exp * 10 + (b[k] - '0');
            if (exp > kExponentLimit) {
                exp = kExponentLimit;
                break;
            }
        }
        if (neg)
            exp = -exp;
    }
    // Position of the first non-zero digit relative to the decimal point.
    const qsizetype end = ePos >= 0 ? ePos : b.size();
    qsizetype dot = b.indexOf('.');
    if (dot < 0 || dot > end)
        dot = end;
    for (qsizetype k = 0; k < end; ++k) {
        if (b[k] >= '1' && b[k] <= '9') {
            long shift = k < dot ? long(std::min<qsizetype>(dot - k, kExponentLimit))
                                 : -long(std::min<qsizetype>(k - dot - 1, kExponentLimit));
            return exp + shift;
        }
    }
    return exp;
}

// Significant digits of a checked number text, without leading and trailing zeros.
std::string significantDigits(const QByteArray &b)
{
    std::string d;
    for (char c : b) {
        if (c == 'e' || c == 'E')
            break;
        if (c >= '0' && c <= '9' && !(d.empty() && c == '0'))
            d.push_back(c);
    }
    while (!d.empty() && d.back() == '0')
        d.pop_back();
    return d;
}

// True when the text is at most FloatToStr's text of the largest double,
// "1.79769313486232E308" (15 digits round that value up past the range).
bool withinLargestText(const QByteArray &b)
{
    static const std::string largest = "179769313486232";
    if (exponentOf(b) != 309)
        return exponentOf(b) < 309;
    std::string d = significantDigits(b);
    std::string l = largest;
    const size_t n = std::max(d.size(), l.size());
    d.resize(n, '0');
    l.resize(n, '0');
    return d <= l;
}

} // namespace

QString FloatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0.0)
        return QStringLiteral("0");

    std::string digits;
    int e = 0;
    roundedDigits(value, digits, e);

    std::string out;
    if (value < 0)
        out.push_back('-');
    if (e >= kPrecision || e < -5) {
        out.push_back(digits[0]);
        if (digits.size() > 1) {
            out.push_back('.');
            out.append(digits, 1, std::string::npos);
        }
        out.push_back('E');
        out.append(std::to_string(e));
    } else if (e >= 0) {
        const size_t intLen = size_t(e) + 1;
        if (digits.size() <= intLen) {
            out.append(digits);
            out.append(intLen - digits.size(), '0');
        } else {
            out.append(digits, 0, intLen);
            out.push_back('.');
            out.append(digits, intLen, std::string::npos);
        }
    } else {
        out.append("0.");
        out.append(size_t(-e - 1), '0');
        out.append(digits);
    }
    return QString::fromLatin1(out.c_str());
}

std::optional<double> StrToFloat(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;

    const QString upper = t.toUpper();
    if (upper == QLatin1String("INF") || upper == QLatin1String("+INF"))
        return HUGE_VAL;
    if (upper == QLatin1String("-INF"))
        return -HUGE_VAL;
    if (upper == QLatin1String("NAN"))
        return std::nan("");

    // Check the form ourselves: strtod also takes hex, "infinity", locale
    // separators and leading blanks of other kinds.
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto isDigit = [&](qsizetype k) { return k < n && t[k] >= u'0' && t[k] <= u'9'; };
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    int mantissaDigits = 0;
    while (isDigit(i)) {
        ++i;
        ++mantissaDigits;
    }
    if (i < n && t[i] == u'.') {
        ++i;
        while (isDigit(i)) {
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        if (!isDigit(i))
            return std::nullopt;
        while (isDigit(i))
            ++i;
    }
    if (i != n)
        return std::nullopt;

    // Only ASCII is left. from_chars ignores the C locale; it takes no '+'.
    QByteArray bytes = t.toLatin1();
    const bool negative = bytes.startsWith('-');
    if (bytes.startsWith('+') || negative)
        bytes.remove(0, 1);
    double v = 0.0;
    const char *first = bytes.constData();
    const char *last = first + bytes.size();
    const auto res = std::from_chars(first, last, v, std::chars_format::general);
    if (res.ptr != last)
        return std::nullopt;
    if (res.ec == std::errc::result_out_of_range) {
        // Too large is an error; too small reads as zero.
        if (hasNonZeroDigitBeforeExponent(bytes) && exponentOf(bytes) > 0) {
            if (!withinLargestText(bytes))
                return std::nullopt;
            v = std::numeric_limits<double>::max();
        } else {
            v = 0.0;
        }
    } else if (res.ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -v : v;
}

double StrToFloatDef(const QString &text, double fallback)
{
    const auto v = StrToFloat(text);
    return v ? *v : fallback;
}

} // namespace plat
