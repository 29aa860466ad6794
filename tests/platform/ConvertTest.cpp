/*
 * Checks that plat::StrToInt reads decimal text with leading spaces and a sign, and hexadecimal
 * after "$" or "0x" with its 32 bits taken as signed, and throws ConvertError on any other text,
 * for which StrToIntDef returns its default instead.
 */
#include "platform/Convert.h"

#include <gtest/gtest.h>

namespace {

TEST(ConvertTest, StrToIntAcceptsTheClassLibraryForms)
{
    // The lowest value is written as -2147483647 - 1 because 2147483648 alone does not fit an int
    // literal.
    const struct {
        const char *text;
        int value;
    } cases[] = {
        {"0", 0},          {"739000", 739000}, {"  42", 42},      {"-7", -7},         {"+7", 7},
        {"$FF", 255},      {"$ffffffff", -1},  {"0x10", 16},      {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(plat::StrToInt(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(ConvertTest, StrToIntRejectsOtherTexts)
{
    // Leading spaces pass but a trailing one fails; one past the int range, or nine hexadecimal
    // digits, fails rather than wrapping.
    for (const char *text : {"", " ", "abc", "12a", "1 ", "2147483648", "$", "-", "1.5", "$123456789"}) {
        EXPECT_THROW(plat::StrToInt(QString::fromLatin1(text)), plat::ConvertError) << text;
        EXPECT_EQ(plat::StrToIntDef(QString::fromLatin1(text), -99), -99) << text;
    }
    try {
        plat::StrToInt(QStringLiteral("abc"));
        FAIL();
    } catch (const plat::ConvertError &e) {
        // The message quotes the rejected text.
        EXPECT_EQ(e.message(), QStringLiteral("'abc'은(는) 올바른 정수 값이 아닙니다."));
    }
}

} // namespace
