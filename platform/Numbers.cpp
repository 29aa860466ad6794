/*
 * Rounding, clamping and scaled division on integers, with overflow saturating or reported as -1.
 */
#include "platform/Numbers.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace plat {

int ClampToInt(int64_t v)
{
    return int(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Exact halves go to the even neighbour. For -2.5, floor is -3 and fmod(-3, 2) is -1, not 0, so
// the result is -2.
int64_t Round64(double x)
{
    // Values with no integer (NaN, infinities, beyond the range) saturate.
    if (std::isnan(x))
        return 0;
    if (x >= 9223372036854775807.0)
        return std::numeric_limits<int64_t>::max();
    if (x <= -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    const double f = std::floor(x);
    const double diff = x - f;
    double r;
    if (diff > 0.5)
        r = f + 1.0;
    else if (diff < 0.5)
        r = f;
    else
        r = (std::fmod(f, 2.0) == 0.0) ? f : f + 1.0;
    return static_cast<int64_t>(r);
}

int Round(double x)
{
    return ClampToInt(Round64(x));
}

// Example: 3*5/2 is 15/2, remainder 1, twice 2 >= 2, giving 8; -3*5/2 gives -8.
int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const int64_t p = static_cast<int64_t>(a) * b;
    int64_t q = p / c;
    const int64_t rem = p % c;
    // Round halves away from zero: compare twice the remainder with the divisor.
    if (rem != 0) {
        const int64_t twice = (rem < 0 ? -rem : rem) * 2;
        const int64_t absc = c < 0 ? -static_cast<int64_t>(c) : c;
        if (twice >= absc)
            q += ((p < 0) != (c < 0)) ? -1 : 1;
    }
    if (q > std::numeric_limits<int>::max() || q < std::numeric_limits<int>::min())
        return -1;
    return static_cast<int>(q);
}

int Div(int a, int b)
{
    // Only debug builds check the assertion; in other builds a 0 divisor still reaches the
    // division.
    assert(b != 0);
    return a / b;
}

} // namespace plat
