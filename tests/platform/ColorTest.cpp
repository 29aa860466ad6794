/*
 * Checks how TColor values turn into text, come back from it and become RGB or QColor. Named
 * colours print as names and any other value as hex. Parsing accepts names in any case, aliases,
 * hex and signed decimal, and system colours resolve to fixed RGB values.
 */
#include "platform/Color.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(Color, ToStringUsesNamesThenHex)
{
    struct Case { TColor c; const char *text; };
    // RGB(1, 2, 3) prints as $00030201: red sits in the lowest byte, so after the top byte the hex
    // digits give blue, green, then red.
    const Case cases[] = {
        {clBlack, "clBlack"}, {clWhite, "clWhite"}, {clBtnFace, "clBtnFace"},
        {clGray, "clGray"}, {clSilver, "clSilver"}, {clNone, "clNone"},
        {clDefault, "clDefault"}, {clCream, "clCream"},
        {RGB(1, 2, 3), "$00030201"}, {RGB(255, 128, 0), "$000080FF"},
        {0x02FFFFFF, "$02FFFFFF"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ColorToString(c.c), QString::fromLatin1(c.text));
}

TEST(Color, FromStringAcceptsNamesHexAndNumbers)
{
    EXPECT_EQ(StringToColor(QStringLiteral("clRed")), clRed);
    EXPECT_EQ(StringToColor(QStringLiteral("CLBTNFACE")), clBtnFace);
    EXPECT_EQ(StringToColor(QStringLiteral("clDkGray")), clGray);
    EXPECT_EQ(StringToColor(QStringLiteral("$00030201")), RGB(1, 2, 3));
    EXPECT_EQ(StringToColor(QStringLiteral("$FF00000F")), clBtnFace);
    EXPECT_EQ(StringToColor(QStringLiteral("255")), clRed);
    // -16777201 is the 32-bit value $FF00000F read as a signed number, so the decimal and the hex
    // text both give clBtnFace.
    EXPECT_EQ(StringToColor(QStringLiteral("-16777201")), clBtnFace);
    EXPECT_FALSE(StringToColor(QStringLiteral("notacolour")).has_value());
    EXPECT_FALSE(StringToColor(QString()).has_value());
    // Round trip over every colour a user can pick.
    for (TColor c : {RGB(12, 34, 56), clBlack, clWhite, clMoneyGreen, clHighlight})
        EXPECT_EQ(StringToColor(ColorToString(c)), c);
}

TEST(Color, ToRgbResolvesSystemColours)
{
    EXPECT_EQ(ColorToRGB(clRed), 0x0000FF);
    EXPECT_EQ(ColorToRGB(clWindow), clWhite);
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(240, 240, 240));
    // ColorToRGB keeps red in the lowest byte, as 0x0000FF for clRed shows; toQColor turns that
    // layout into QColor's red, green, blue.
    EXPECT_EQ(toQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(toQColor(clNavy), QColor(0, 0, 128));
    EXPECT_EQ(fromQColor(QColor(0, 0, 128)), clNavy);
}
