/*
 * Checks the numeric helpers: Round and Round64 round halves to even and saturate NaN, infinite
 * and out-of-range input; MulDiv rounds halves away from zero and returns -1 on division by zero
 * or overflow; Div truncates toward zero.
 */
#include "platform/Numbers.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace plat;

TEST(Numbers, RoundHalvesToEven)
{
    struct Case { double in; int out; };
    // 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2, while values just off a half round normally.
    const Case cases[] = {
        {2.5, 2}, {3.5, 4}, {0.5, 0}, {1.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
        {2.4999, 2}, {2.5001, 3}, {-2.5001, -3}, {0.0, 0}, {1e9 + 0.5, 1000000000},
        {123.45 * 100, 12345},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Round(c.in), c.out) << c.in;
    // 4294967296.5 is past the int range; its even neighbour 2^32 needs the 64-bit variant.
    EXPECT_EQ(Round64(4294967296.5), 4294967296LL);
}

// Damaged documents carry such values: they saturate instead of being
// converted with undefined behaviour.
TEST(Numbers, RoundSaturatesValuesWithoutAnInteger)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(Round(std::nan("")), 0);
    EXPECT_EQ(Round(inf), std::numeric_limits<int>::max());
    EXPECT_EQ(Round(-inf), std::numeric_limits<int>::min());
    EXPECT_EQ(Round(1e12), std::numeric_limits<int>::max());
    EXPECT_EQ(Round(-1e12), std::numeric_limits<int>::min());
    EXPECT_EQ(Round64(1e300), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(Round64(-1e300), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(Round64(std::nan("")), 0);
}

TEST(Numbers, MulDivRoundsHalvesAwayFromZero)
{
    struct Case { int a, b, c, out; };
    // Traced: 5 * 1 / 2 = 2.5 gives 3; 100 * 254 / 96 = 264.58 gives 265.
    const Case cases[] = {
        {5, 1, 2, 3}, {-5, 1, 2, -3}, {5, -1, 2, -3}, {-5, -1, 2, 3}, {5, 1, -2, -3},
        {7, 1, 2, 4}, {4, 1, 3, 1}, {5, 1, 3, 2}, {100, 254, 96, 265},
        // 64-bit intermediate: would overflow in 32 bits.
        {100000, 100000, 1000, 10000000},
        {1, 1, 0, -1},              // division by zero
        {0x7FFFFFFF, 4, 1, -1},     // result does not fit
    };
    for (const auto &c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.out) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Numbers, DivTruncatesTowardsZero)
{
    // -7 / 2 = -3.5 drops the fraction to -3, where MulDiv's rounding would give -4.
    EXPECT_EQ(Div(7, 2), 3);
    EXPECT_EQ(Div(-7, 2), -3);
    EXPECT_EQ(Div(7, -2), -3);
    EXPECT_EQ(Div(150 * 100, 150), 100);
}
