// File dialog filters kept as "Text|patterns|..." and handed to Qt.
#include "platform/FileFilter.h"

#include <gtest/gtest.h>

// Pairs of text and patterns become one Qt filter each. Semicolons in patterns become blanks, a
// text that already ends in its own parenthesized patterns is reformatted rather than doubled, a
// trailing text without patterns is dropped, and an empty string gives no filters.
TEST(FileFilter, TextsAndPatternsBecomeQtNameFilters)
{
    struct Case {
        const char *name;
        const char *filter;
        QStringList expected;
    };
    const Case cases[] = {
        {"patterns appended to a bare text", "모든 파일|*.*;*.bak", {"모든 파일 (*.* *.bak)"}},
        {"a text naming its own patterns keeps them once", "라벨 문서 (*.lbl)|*.lbl|모든 파일 (*.*)|*.*",
         {"라벨 문서 (*.lbl)", "모든 파일 (*.*)"}},
        {"own patterns without a blank before them", "MS ACCESS(*.mdb)|*.mdb", {"MS ACCESS (*.mdb)"}},
        {"own patterns listed with semicolons", "그림 (*.bmp;*.jpg)|*.bmp;*.jpg", {"그림 (*.bmp *.jpg)"}},
        {"other words in parentheses stay", "엑셀 (2007)|*.xlsx", {"엑셀 (2007) (*.xlsx)"}},
        {"a text without patterns is dropped", "라벨|*.lbl|끝", {"라벨 (*.lbl)"}},
        {"empty", "", {}},
    };
    // The case name is printed on failure to show which rule broke.
    for (const Case &c : cases)
        EXPECT_EQ(plat::QtNameFilters(QString::fromUtf8(c.filter)), c.expected) << c.name;
}
