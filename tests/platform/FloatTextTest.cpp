/*
 * Tests the conversion between doubles and text in FloatToStr, StrToFloat and StrToFloatDef.
 * Output uses 15 significant digits, rounded half away from zero, in fixed form from 1E-5 up to
 * below 1E15 and in capital-E exponent form outside that range. StrToFloat returns an empty
 * optional for anything outside a strict ASCII grammar or outside the double range. It accepts INF
 * and NAN. The later tests check round trips, locale independence, huge exponents and the largest
 * doubles.
 */
#include "platform/FloatText.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace plat;

TEST(FloatText, FloatToStrGeneralFormat)
{
    struct Case { double in; const char *out; };
    const Case cases[] = {
        {0.0, "0"}, {-0.0, "0"}, {1.0, "1"}, {-1.0, "-1"}, {0.1, "0.1"}, {-0.5, "-0.5"},
        {1.0 / 3, "0.333333333333333"}, {2.0 / 3, "0.666666666666667"},
        {-2.0 / 3, "-0.666666666666667"},
        {25.4, "25.4"}, {1.0 / 25.4, "0.0393700787401575"}, {0.1 + 0.2, "0.3"},
        {123.456, "123.456"}, {100.0, "100"}, {1234567.0, "1234567"},
        // Fixed up to 15 integer digits, exponent form from 1E15 on.
        {1e14, "100000000000000"}, {99999999999999.95, "100000000000000"},
        {1e15, "1E15"}, {-1e15, "-1E15"}, {999999999999999.5, "1E15"},
        {123456789012345678.0, "1.23456789012346E17"}, {1.5e20, "1.5E20"},
        {1e100, "1E100"}, {1.7976931348623157e308, "1.79769313486232E308"},
        // Fixed down to exponent -5, exponent form below.
        {1e-4, "0.0001"}, {1e-5, "0.00001"}, {0.00001234, "0.00001234"},
        {-0.00001234, "-0.00001234"}, {1e-6, "1E-6"}, {0.000001234, "1.234E-6"},
        {1.5e-10, "1.5E-10"}, {-1e-300, "-1E-300"}, {5e-324, "4.94065645841247E-324"},
        // Rounding to 15 digits: halves away from zero, carry into a new digit.
        {0.000099999999999999995, "0.0001"}, {9.9999999999999999e-6, "0.00001"},
        {0.1234567890123456, "0.123456789012346"}, {1.0000000000000002, "1"},
        // Exactly ...0195|4955...: the 16th digit decides, not a 17-digit
        // rounding of it (which would give ...0196).
        {-54156.71227801954955793917179107666015625, "-54156.7122780195"},
        {100000000000000.5, "100000000000001"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FloatToStr(c.in).toStdString(), c.out) << c.in;
}

// Matching ignores case and surrounding blanks, and INF may take either sign but NAN takes none.
// The spelled-out "infinity" is rejected.
TEST(FloatText, InfiniteAndNotANumber)
{
    EXPECT_EQ(FloatToStr(std::numeric_limits<double>::infinity()), "INF");
    EXPECT_EQ(FloatToStr(-std::numeric_limits<double>::infinity()), "-INF");
    EXPECT_EQ(FloatToStr(std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(StrToFloat("INF"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(StrToFloat(" -inf "), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(StrToFloat("+INF"), std::numeric_limits<double>::infinity());
    ASSERT_TRUE(StrToFloat("NAN").has_value());
    EXPECT_TRUE(std::isnan(*StrToFloat("nan")));
    EXPECT_FALSE(StrToFloat("infinity").has_value());
    EXPECT_FALSE(StrToFloat("-NAN").has_value());
}

// Blanks and tabs around the number, a point at either end, a lowercase e, an exponent sign and
// leading zeros are all accepted. An underflow such as 1E-400 gives 0, not a missing value.
TEST(FloatText, StrToFloatAcceptsTheNumberForms)
{
    struct Case { const char *in; double out; };
    const Case cases[] = {
        {"0", 0.0}, {"1", 1.0}, {"-1", -1.0}, {"+2.5", 2.5}, {"  25.4  ", 25.4},
        {"\t7\t", 7.0}, {".5", 0.5}, {"5.", 5.0}, {"-.25", -0.25}, {"1E15", 1e15},
        {"1e15", 1e15}, {"1.5E-10", 1.5e-10}, {"2E+3", 2000.0}, {"00012", 12.0},
        {"0.00001234", 0.00001234}, {"1.23456789012346E17", 1.23456789012346e17},
        {"1E-400", 0.0}, {"0E999", 0.0}, {"1.7976931348623157E308", 1.7976931348623157e308},
    };
    for (const auto &c : cases) {
        const auto v = StrToFloat(QString::fromLatin1(c.in));
        ASSERT_TRUE(v.has_value()) << c.in;
        EXPECT_EQ(*v, c.out) << c.in;
    }
}

// The rejected forms include a lone sign or point, an exponent without digits, grouping, a comma,
// hex, a d exponent, non-ASCII digits and overflow such as 1E400.
TEST(FloatText, StrToFloatRejectsEverythingElse)
{
    const char *bad[] = {
        "", "   ", "-", "+", ".", "-.", "E5", "1E", "1E+", "1.2.3", "1,5", "1 000",
        "12abc", "abc", "0x10", "$10", "--1", "+-1", "1e5.5", "1E400", "-1E400",
        "1.0.", "1d5", "١٢", "１２",
    };
    for (const char *b : bad)
        EXPECT_FALSE(StrToFloat(QString::fromUtf8(b)).has_value()) << b;
    // The fallback is returned only when parsing fails.
    EXPECT_EQ(StrToFloatDef("x", 3.5), 3.5);
    EXPECT_EQ(StrToFloatDef("4", 3.5), 4.0);
}

TEST(FloatText, RoundTripKeepsFifteenDigits)
{
    const double values[] = {0.0, 1.0, -1.0, 0.1, 1.0 / 3, 2.0 / 3, 1e15, 1e14, 1e-5, 1e-6,
                             0.00001234, 25.4, 1.0 / 25.4, 123456789012345678.0, -3.75e-200,
                             8.5 * 25.4, 210.0 / 25.4};
    for (double v : values) {
        const QString text = FloatToStr(v);
        const auto back = StrToFloat(text);
        ASSERT_TRUE(back.has_value()) << text.toStdString();
        // Same text again: the 15-digit form is stable.
        EXPECT_EQ(FloatToStr(*back), text);
        // Zero has no ratio, and the 1e-14 bound reflects the 15 digits kept.
        if (v != 0.0) {
            EXPECT_NEAR(*back / v, 1.0, 1e-14) << text.toStdString();
        }
    }
}

TEST(FloatText, DoesNotDependOnTheCLocale)
{
    // Qt sets the C locale from the environment; a decimal comma there must
    // not change the text.
    const char *old = setlocale(LC_NUMERIC, nullptr);
    // The name is copied because the pointer setlocale returns may be overwritten by the next
    // call. If neither locale exists, the test runs in the current locale.
    const std::string saved = old ? old : "C";
    if (!setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        setlocale(LC_NUMERIC, "ko_KR.UTF-8");
    EXPECT_EQ(FloatToStr(25.4), "25.4");
    EXPECT_EQ(StrToFloat("25.4"), 25.4);
    // The comma is rejected even when the C locale itself uses a decimal comma.
    EXPECT_FALSE(StrToFloat("25,4").has_value());
    setlocale(LC_NUMERIC, saved.c_str());
}

TEST(FloatText, HugeExponentsAreOutOfRangeNotOverflow)
{
    // The exponent's digits alone overflow a long: still just "no value",
    // or zero for a tiny value.
    for (const char *b : {"1E99999999999999999999", "-1E99999999999999999999",
                          "0.1E99999999999999999999", "123E+99999999999999999999999"})
        EXPECT_FALSE(StrToFloat(QString::fromLatin1(b)).has_value()) << b;
    // value_or(1.0) makes a missing value fail the check instead of passing as zero.
    for (const char *z : {"1E-99999999999999999999", "-5E-99999999999999999999", "0E99999999999999999999"})
        EXPECT_EQ(StrToFloat(QString::fromLatin1(z)).value_or(1.0), 0.0) << z;
}

TEST(FloatText, LargestDoublesReadBackFromTheirText)
{
    // 15 digits round the largest doubles up past the range; their text
    // reads back as the largest double, and nothing beyond it does.
    const double max = std::numeric_limits<double>::max();
    // The maximum prints as 1.79769313486232E308, which is just above its exact value, but that
    // text must still read back as the maximum.
    for (double v : {max, -max}) {
        const QString text = FloatToStr(v);
        const auto back = StrToFloat(text);
        ASSERT_TRUE(back.has_value()) << text.toStdString();
        EXPECT_EQ(*back, v);
        EXPECT_EQ(FloatToStr(*back), text);
    }
    EXPECT_FALSE(StrToFloat(QStringLiteral("1.79769313486233E308")).has_value());
    EXPECT_FALSE(StrToFloat(QStringLiteral("-1.8E308")).has_value());
    // The same digits written as an integer mantissa with exponent 294 also give the maximum, so
    // the limit applies to the value and not to the text's form.
    EXPECT_EQ(StrToFloat(QStringLiteral("179769313486232E294")).value_or(0), max);
}
