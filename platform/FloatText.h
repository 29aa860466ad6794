#pragma once
// Reals as text, following the class library's general rules:
// FloatToStr (general format, 15 significant digits) and StrToFloat.
#include <QString>
#include <optional>

namespace plat {

// General format with 15 significant digits: the shortest form, no trailing
// zeros, '.' as decimal point. Fixed notation while the decimal exponent e
// (value = d.ddd x 10^e, after rounding to 15 digits) lies in -5 <= e < 15,
// else "1.5E-10" / "1E15" (no '+', no leading zeros in the exponent).
// Zero (also -0) is "0"; infinities and NaN are "INF", "-INF" and "NAN".
QString FloatToStr(double value);

// Text to real: optional blanks, optional sign, digits with an optional '.'
// (at least one digit), optional exponent 'E'/'e' with optional sign and at
// least one digit, optional blanks. "INF", "-INF", "+INF" and "NAN" (any
// case) read back what FloatToStr writes. Anything else, or a value beyond
// the range of a double, gives no value. Values below the smallest double
// read as 0.
std::optional<double> StrToFloat(const QString &text);

// StrToFloat with a fallback for callers that have one.
double StrToFloatDef(const QString &text, double fallback);

} // namespace plat
