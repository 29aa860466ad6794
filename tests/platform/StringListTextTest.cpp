// The string list's comma text: what is quoted when written, how blanks,
// commas and quotes split when read, and that every list reads back whole.
#include "platform/StringListText.h"

#include <gtest/gtest.h>

namespace {

// Builds the list from UTF-8 literals, so Korean items such as "봄날.mp3" keep their characters.
QStringList list(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *i : items)
        out << QString::fromUtf8(i);
    return out;
}

} // namespace

TEST(StringListText, WritesQuotesOnlyWhereNeeded)
{
    struct Row {
        const char *name;
        QStringList items;
        const char *text;
    };
    const Row rows[] = {
        {"empty list", {}, ""},
        {"plain items", list({"a", "12345", "봄날.mp3"}), "a,12345,봄날.mp3"},
        {"one blank", list({" "}), "\" \""},
        {"one empty item", list({""}), "\"\""},
        {"empty in the middle", list({"a", "", "b"}), "a,,b"},
        {"empty at the end", list({"a", ""}), "a,\"\""},
        {"blank inside", list({"01 My Song.mp3"}), "\"01 My Song.mp3\""},
        {"comma inside", list({"a,b"}), "\"a,b\""},
        {"quote doubled", list({"say \"hi\""}), "\"say \"\"hi\"\"\""},
        {"tab is a control", list({"a\tb"}), "\"a\tb\""},
        {"colon is plain", list({"a:b"}), "a:b"},
    };
    // The row's name follows each failed comparison, so the failing case can be found in the
    // table.
    for (const Row &r : rows)
        EXPECT_EQ(plat::JoinCommaText(r.items), QString::fromUtf8(r.text)) << r.name;
}

TEST(StringListText, SplitsAtCommasAndBlanksOutsideQuotes)
{
    struct Row {
        const char *name;
        const char *text;
        QStringList items;
    };
    // Blanks outside quotes split items as commas do, and a run of them splits only once. A
    // leading comma gives an empty first item, a trailing one adds none, and a quote left open
    // runs to the end of the text.
    const Row rows[] = {
        {"empty", "", {}},
        {"only blanks", "   ", {}},
        {"blanks split", "a b  c", list({"a", "b", "c"})},
        {"blanks around commas", " a , b ,c ", list({"a", "b", "c"})},
        {"quoted blank", "\" \"", list({" "})},
        {"quoted comma and blank", "\"x, y\",z", list({"x, y", "z"})},
        {"doubled quote", "\"a\"\"b\"", list({"a\"b"})},
        {"leading comma", ",a", list({"", "a"})},
        {"two commas", "a,,b", list({"a", "", "b"})},
        {"trailing comma", "a,", list({"a"})},
        {"quote left open", "\"abc, d", list({"abc, d"})},
        {"text after a closing quote", "\"ab\"cd", list({"ab", "cd"})},
        {"quote inside a plain item", "a\"b", list({"a\"b"})},
        {"Korean", "봄날 \"여름 밤\"", list({"봄날", "여름 밤"})},
    };
    for (const Row &r : rows)
        EXPECT_EQ(plat::SplitCommaText(QString::fromUtf8(r.text)), r.items) << r.name;
}

TEST(StringListText, EveryListReadsBackAsWritten)
{
    // Each list holds an edge case for writing: empty items, blanks at an item's edge, quotes,
    // commas, line breaks, tabs and NUL characters.
    const QStringList lists[] = {
        {},
        list({""}),
        list({"", ""}),
        list({"a", ""}),
        list({" ", "", " x "}),
        list({"\"", "\"\"", ",", ",,"}),
        list({"줄\r\n바꿈", "탭\t", "끝 "}),
        {QString(QChar(0)), QStringLiteral("a") + QChar(0) + QStringLiteral("b")},
    };
    for (const QStringList &items : lists)
        EXPECT_EQ(plat::SplitCommaText(plat::JoinCommaText(items)), items) << plat::JoinCommaText(items).toStdString();
}
