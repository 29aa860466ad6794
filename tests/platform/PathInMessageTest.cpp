#include "platform/PathInMessage.h"
#include "platform/db/ListFile.h"

#include "common/TestEnv.h"

#include <gtest/gtest.h>

// A name's line breaks, control and format characters (the bidirectional
// ones above all) show as escapes; every other character as it is.
TEST(PathInMessage, EscapesWhatBreaksOrTurnsASentence)
{
    const struct {
        const char *name;
        QString path, shown;
    } cases[] = {
        {"plain", QStringLiteral("/home/kim/주소록 2.csv"), QStringLiteral("/home/kim/주소록 2.csv")},
        {"LF", QStringLiteral("a\nb.csv"), QStringLiteral("a\\nb.csv")},
        {"CR, tab", QStringLiteral("a\r\tb.csv"), QStringLiteral("a\\r\\tb.csv")},
        {"right-to-left override", QStringLiteral("list\u202Evsc.txt"), QStringLiteral("list\\u202Evsc.txt")},
        {"isolates and marks", QStringLiteral("\u2067a\u2069\u200F\u200E\u061C"), QStringLiteral("\\u2067a\\u2069\\u200F\\u200E\\u061C")},
        {"zero width, BOM", QStringLiteral("a\u200Bb\uFEFF"), QStringLiteral("a\\u200Bb\\uFEFF")},
        {"line and paragraph separators", QStringLiteral("a\u2028b\u2029"), QStringLiteral("a\\u2028b\\u2029")},
        {"other controls", QStringLiteral("a") + QChar(0x1B) + QChar(0x85) + QChar(0x7F), QStringLiteral("a\\u001B\\u0085\\u007F")},
        {"a tag character", QStringLiteral("a") + QString::fromUcs4(U"\U000E0001", 1), QStringLiteral("a\\U000E0001")},
        {"a lone surrogate", QStringLiteral("a") + QChar(0xD800), QStringLiteral("a\\uD800")},
        {"emoji and Hebrew stay", QStringLiteral("😀שלום.csv"), QStringLiteral("😀שלום.csv")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(plat::pathInMessage(c.path), c.shown) << c.name;
}

// A list's refusal names its file so.
TEST(PathInMessage, ListMessagesShowTheNameSo)
{
    const QString folder = testenv::makeTempDir(QStringLiteral("names"));
    const QString name = QStringLiteral("목록\n\u202Evsc.txt");
    for (const auto &read : {+[](const QString &p) { plat::db::importCommaText(p); },
                             +[](const QString &p) { plat::db::readCommaText(p); },
                             +[](const QString &p) { plat::db::readList(p); }}) {
        try {
            read(folder + QLatin1Char('/') + name);
            ADD_FAILURE() << "read";
        } catch (const plat::db::DbError &e) {
            EXPECT_FALSE(e.message().contains(QLatin1Char('\n'))) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QChar(0x202E))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("목록\\n\\u202Evsc.txt"))) << e.message().toStdString();
        }
    }
}
