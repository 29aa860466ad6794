/*
 * Checks that plat::pathInMessage escapes line breaks, controls, format characters and lone
 * surrogates in a path while leaving other text as it is. It also checks that the errors and
 * notices of the list readers and writers (comma text, dBase, Paradox, .xls, .xlsx, .csv) show a
 * hostile file, folder or sheet name only in that escaped form. Each case builds its files in a
 * fresh empty temp folder, provokes one failure and inspects the text. For refused saves, the text
 * must also hold no English word once the names are stripped.
 */
#include "platform/PathInMessage.h"
#include "platform/db/BiffWriter.h"
#include "platform/db/ListDataSet.h"
#include "platform/db/ListFile.h"
#include "platform/db/RowEdits.h"

#include "common/TestEnv.h"

#include <QRegularExpression>

#include <functional>

#include <gtest/gtest.h>
#include <sys/stat.h>

// A name's line breaks, control and format characters (the bidirectional
// ones above all) show as escapes; every other character as it is.
TEST(PathInMessage, EscapesWhatBreaksOrTurnsASentence)
{
    // Each row pairs an input path with its exact expected display; name only labels a failure.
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
    // The folder is new and empty, so the named file never exists and every reader must fail on
    // it.
    const QString folder = testenv::makeTempDir(QStringLiteral("names"));
    // The name holds a raw LF and a raw U+202E, which the message must not carry through.
    const QString name = QStringLiteral("목록\n\u202Evsc.txt");
    // Unary plus turns each captureless lambda into a plain function pointer, so the braced list
    // has a single element type for the range-for.
    for (const auto &read : {+[](const QString &p) { plat::db::importCommaText(p); },
                             +[](const QString &p) { plat::db::readCommaText(p); },
                             +[](const QString &p) { plat::db::readList(p); }}) {
        try {
            read(folder + QLatin1Char('/') + name);
            // Reaching this line means the reader returned instead of throwing DbError.
            ADD_FAILURE() << "read";
        } catch (const plat::db::DbError &e) {
            // Neither raw character may survive, and the escaped spelling of the whole name must
            // appear.
            EXPECT_FALSE(e.message().contains(QLatin1Char('\n'))) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QChar(0x202E))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("목록\\n\\u202Evsc.txt"))) << e.message().toStdString();
        }
    }
}

namespace {

using namespace plat::db;

// NOTE is 1000 wide and the row's note is 300 characters. The memo cases below rely on the writers
// making a .dbt or .mb companion for it, which they then delete.
const QVector<FieldDef> kMemoFields = {{QStringLiteral("NAME"), FieldType::Alpha, 20}, {QStringLiteral("NOTE"), FieldType::Alpha, 1000}};
const Row kMemoRow = {QStringLiteral("김"), QString(300, QChar(u'메'))};
// The index is ignored, so every row asked for is kMemoRow.
const auto kMemoRowAt = [](qint64) -> const Row & { return kMemoRow; };
// A sheet 명단 of one record.
const QVector<biff::Sheet> kNamesSheet = {{QStringLiteral("명단"), {{QStringLiteral("NAME")}, {QStringLiteral("김")}}}};

// What the action threw, or the notices it returns.
QString messageOf(const std::function<QString()> &action)
{
    // A case that does not throw yields its own result, such as a row count like "1". That string
    // lacks the escaped name, so a silent success fails the contains check.
    try {
        return action();
    } catch (const DbError &e) {
        return e.message();
    }
}

} // namespace

// Every message that names a list file or folder shows the name so; a save's
// reason is in Korean.
TEST(PathInMessage, EveryListMessageShowsTheNameSo)
{
    // Carries the same LF and U+202E as the earlier name; shownBad is its expected display.
    const QString bad = QStringLiteral("목록\n\u202E가나");
    const QString shownBad = QStringLiteral("목록\\n\\u202E가나");
    struct Case {
        const char *what;
        // In an empty folder, the file name to use: the message.
        std::function<QString(const QString &folder)> message;
        // Only refused saves get the extra check that no English word is left.
        bool save = false; // a refused save: its reason in Korean
    };
    const Case cases[] = {
        {"dBase memo file missing", [&](const QString &folder) {
             // Of all cases, only this one expects no throw: the missing memo file must surface as
             // a notice, joined with '|' so several notices form one string.
             const QString path = folder + QLatin1Char('/') + bad + QStringLiteral(".dbf");
             writeDBase(path, kMemoFields, 1, kMemoRowAt);
             QFile::remove(folder + QLatin1Char('/') + bad + QStringLiteral(".dbt"));
             ListDataSet set;
             set.openList(path, {});
             return set.takeNotices().join(QLatin1Char('|'));
         }},
        {"Paradox memo file missing", [&](const QString &folder) {
             const QString path = folder + QLatin1Char('/') + bad + QStringLiteral(".db");
             writeParadox(path, kMemoFields, 0, 1, kMemoRowAt);
             QFile::remove(folder + QLatin1Char('/') + bad + QStringLiteral(".mb"));
             return messageOf([&] { return QString::number(readParadox(path).rows.size()); });
         }},
        {"Paradox table missing", [&](const QString &folder) {
             // The table was never written, so constructing or counting ParadoxRows must fail.
             return messageOf([&] { return QString::number(ParadoxRows(folder + QLatin1Char('/') + bad + QStringLiteral(".db")).count()); });
         }},
        {"damaged dBase table", [&](const QString &folder) {
             const QString path = folder + QLatin1Char('/') + bad + QStringLiteral(".dbf");
             // The file exists under the .dbf name but its bytes are not a readable dBase table.
             testenv::writeFile(path, QByteArray(40, '\x03'));
             return messageOf([&] { return QString::number(readList(path).rows.size()); });
         }},
        {"dBase table gone before an edit", [&](const QString &folder) {
             ListData d;
             d.file = folder + QLatin1Char('/') + bad + QStringLiteral(".dbf");
             // Only file is set on the ListData and nothing exists at that path, so the edit must
             // fail.
             return messageOf([&] { writeDBaseRows(d, {0}); return QString(); });
         }},
        {"read-only Paradox table", [&](const QString &folder) {
             const QString path = folder + QLatin1Char('/') + bad + QStringLiteral(".db");
             writeParadox(path, kMemoFields, 0, 1, kMemoRowAt);
             ::chmod(QFile::encodeName(path).constData(), 0444);
             // The second write targets the table made read-only just above.
             return messageOf([&] { writeParadox(path, kMemoFields, 0, 1, kMemoRowAt); return QString(); });
         }},
        {"list not found", [&](const QString &folder) {
             return messageOf([&] {
                 ListDataSet set;
                 // The refusal here is an exception from openList, unlike the notice of the first
                 // case.
                 set.openList(folder + QLatin1Char('/') + bad + QStringLiteral(".dbf"), {});
                 return QString();
             });
         }},
        {".xlsx into a missing folder", [&](const QString &folder) {
             return messageOf([&] {
                 // bad is a folder that does not exist, so the save fails on the folder, not on
                 // list.xlsx.
                 biff::writeXlsxWorkbook(folder + QLatin1Char('/') + bad + QStringLiteral("/list.xlsx"), {{QStringLiteral("S"), {{1.5}}}});
                 return QString();
             });
         }, true},
        {".xls into a missing folder", [&](const QString &folder) {
             return messageOf([&] {
                 biff::writeWorkbook(folder + QLatin1Char('/') + bad + QStringLiteral("/list.xls"), {{QStringLiteral("S"), {{1.5}}}});
                 return QString();
             });
         }, true},
        {".dbf into a missing folder", [&](const QString &folder) {
             return messageOf([&] {
                 writeDBase(folder + QLatin1Char('/') + bad + QStringLiteral("/list.dbf"), kMemoFields, 1, kMemoRowAt);
                 return QString();
             });
         }, true},
        {".xls sheet missing", [&](const QString &folder) {
             const QString path = folder + QLatin1Char('/') + bad + QStringLiteral(".xls");
             biff::writeWorkbook(path, kNamesSheet);
             // The workbook holds only sheet 명단, so asking for bad plus '$' names a missing sheet
             // whose name must be escaped.
             return messageOf([&] { return QString::number(readList(path, bad + QLatin1Char('$')).rows.size()); });
         }},
        {".xlsx sheet missing", [&](const QString &folder) {
             const QString path = folder + QLatin1Char('/') + bad + QStringLiteral(".xlsx");
             biff::writeXlsxWorkbook(path, kNamesSheet);
             return messageOf([&] { return QString::number(readList(path, bad + QLatin1Char('$')).rows.size()); });
         }},
        {"sheet named with a line break", [&](const QString &folder) {
             return messageOf([&] {
                 // The file name is plain and the sheet name is bad, so the escaped text must come
                 // from the sheet name.
                 biff::writeWorkbook(folder + QStringLiteral("/list.xls"), {{bad, {{1.5}}}});
                 return QString();
             });
         }, true},
        {".xlsx gone before an edit", [&](const QString &folder) {
             ListData d;
             d.file = folder + QLatin1Char('/') + bad + QStringLiteral(".xlsx");
             return messageOf([&] { writeXlsxRows(d, {0}); return QString(); });
         }},
        {"read-only .xlsx", [&](const QString &folder) {
             ListData d;
             d.file = folder + QLatin1Char('/') + bad + QStringLiteral(".xlsx");
             biff::writeXlsxWorkbook(d.file, kNamesSheet);
             ::chmod(QFile::encodeName(d.file).constData(), 0444);
             return messageOf([&] { writeXlsxRows(d, {0}); return QString(); });
         }},
        {".xlsx changed since it was read", [&](const QString &folder) {
             const QString path = folder + QLatin1Char('/') + bad + QStringLiteral(".xlsx");
             biff::writeXlsxWorkbook(path, kNamesSheet);
             // The rows are read from the first workbook, then the file is rewritten with another
             // value. writeEdits must see that the file changed since the read and refuse.
             XlsxRows rows(path, QStringLiteral("명단$"));
             biff::writeXlsxWorkbook(path, {{QStringLiteral("명단"), {{QStringLiteral("NAME")}, {QStringLiteral("박")}}}});
             RowEdits edits(rows.count());
             // One edit to row 0 is enough to make writeEdits attempt the write.
             edits.put(0, {QStringLiteral("이")});
             return messageOf([&] { rows.writeEdits(edits); return QString(); });
         }},
        {".csv into a missing folder", [&](const QString &folder) {
             return messageOf([&] {
                 writeCommaText(folder + QLatin1Char('/') + bad + QStringLiteral("/list.csv"), kMemoFields, 1, kMemoRowAt);
                 return QString();
             });
         }, true},
    };
    // Each case gets its own new folder, so no file from an earlier case can satisfy or break a
    // later one.
    for (const Case &c : cases) {
        const QString folder = testenv::makeTempDir(QStringLiteral("named"));
        QString message = c.message(folder);
        EXPECT_FALSE(message.contains(QLatin1Char('\n'))) << c.what << ": " << message.toStdString();
        EXPECT_FALSE(message.contains(QChar(0x202E))) << c.what << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(shownBad)) << c.what << ": " << message.toStdString();
        if (c.save) {
            // Without the names, no English word is left.
            message.remove(QRegularExpression(QStringLiteral("list\\.[a-z]+"))).remove(folder).remove(shownBad);
            EXPECT_FALSE(message.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,}")))) << c.what << ": " << message.toStdString();
        }
    }
}
