// What every writer of a list file gives the file it makes: the mode the
// user's umask leaves of rw-rw-rw- (or the replaced file's), and in a dBase
// header the day of the save.
#include "platform/db/BiffWriter.h"
#include "platform/db/JetWriter.h"
#include "platform/db/ListFile.h"
#include "platform/db/Paradox.h"

#include "common/TestEnv.h"

#include <QDate>
#include <QFile>

#include <functional>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace plat::db;

namespace {

QString newFilesDir() { return testenv::makeTempDir(QStringLiteral("newfiles")); }

mode_t modeOf(const QString &path)
{
    struct stat st{};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 0777;
}

// Sets the umask while it lives.
class Umask {
public:
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    ~Umask() { ::umask(m_old); }
    Umask(const Umask &) = delete;
    Umask &operator=(const Umask &) = delete;

private:
    mode_t m_old;
};

// With a memo field: dBase and Paradox make their memo files too.
const QVector<FieldDef> kModeFields = {{QStringLiteral("NAME"), FieldType::Alpha, 20},
                                       {QStringLiteral("AGE"), FieldType::Long, 0},
                                       {QStringLiteral("NOTE"), FieldType::Alpha, kMemoFieldSize}};
const Row kModeRow = {QStringLiteral("홍길동"), 31, QString(400, QChar(u'메'))};

struct Writer {
    const char *kind, *file;
    bool replaces; // writes over an existing file
    std::function<void(const QString &)> write;
    const char *memo = nullptr; // the memo file it makes beside
};

const Writer kWriters[] = {
    {"xlsx", "list.xlsx", true,
     [](const QString &p) { biff::writeXlsxWorkbook(p, {{QStringLiteral("Sheet1"), {{QStringLiteral("NAME")}, {1.5}}}}); }},
    {"xls", "list.xls", true,
     [](const QString &p) { biff::writeWorkbook(p, {{QStringLiteral("Sheet1"), {{QStringLiteral("NAME")}, {1.5}}}}); }},
    {"dbf", "list.dbf", true, [](const QString &p) { writeDBase(p, kModeFields, 1, [](qint64) -> const Row & { return kModeRow; }); },
     "list.dbt"},
    {"empty dbf", "empty.dbf", true, [](const QString &p) { createDBase(p, kModeFields); }, "empty.dbt"},
    {"db", "list.db", true, [](const QString &p) { writeParadox(p, TableData{kModeFields, 0, {kModeRow}}); }, "list.mb"},
    {"csv", "list.csv", true,
     [](const QString &p) { writeCommaText(p, kModeFields, 1, [](qint64) -> const Row & { return kModeRow; }, {}); }},
    {"mdb", "list.mdb", false, [](const QString &p) { jet::createDatabase(p); }},
};

} // namespace

// A new list file of every kind (and its memo file) gets rw-rw-rw- less the
// umask; a file written over another keeps that one's mode.
TEST(NewListFiles, ModesFollowTheUmaskOrTheReplacedFile)
{
    for (const Writer &w : kWriters) {
        QStringList files = {QLatin1String(w.file)};
        if (w.memo)
            files << QLatin1String(w.memo);
        for (const mode_t mask : {mode_t(077), mode_t(022), mode_t(002)}) {
            const QString folder = newFilesDir();
            {
                const Umask um(mask);
                w.write(folder + QLatin1Char('/') + QLatin1String(w.file));
            }
            for (const QString &f : files)
                EXPECT_EQ(modeOf(folder + QLatin1Char('/') + f), 0666 & ~mask) << f.toStdString() << " under umask 0" << std::oct << mask;
        }
        if (!w.replaces)
            continue;
        const QString folder = newFilesDir();
        w.write(folder + QLatin1Char('/') + QLatin1String(w.file));
        for (const QString &f : files)
            ASSERT_EQ(::chmod(QFile::encodeName(folder + QLatin1Char('/') + f).constData(), 0640), 0);
        {
            const Umask um(077);
            w.write(folder + QLatin1Char('/') + QLatin1String(w.file));
        }
        for (const QString &f : files)
            EXPECT_EQ(modeOf(folder + QLatin1Char('/') + f), mode_t(0640)) << f.toStdString() << " written over a file of mode 0640";
    }
}

// An edit of a list written in a copy renamed over it keeps the file's mode.
TEST(NewListFiles, EditedListsKeepTheirMode)
{
    for (const char *file : {"edit.xlsx", "edit.dbf"}) {
        const QString path = newFilesDir() + QLatin1Char('/') + QLatin1String(file);
        if (path.endsWith(QLatin1String(".xlsx")))
            biff::writeXlsxWorkbook(path, {{QStringLiteral("Sheet1"), {{QStringLiteral("NAME")}, {QStringLiteral("가")}}}});
        else
            writeDBase(path, kModeFields, 1, [](qint64) -> const Row & { return kModeRow; });
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        const Umask um(077);
        ListData d = readList(path, listTables(path).value(0));
        d.rows[0][0] = QStringLiteral("고친 이름");
        writeListRows(d, {0});
        EXPECT_EQ(modeOf(path), mode_t(0640)) << file;
    }
}

// A new dBase file's header holds the day it was saved as its last update.
TEST(NewListFiles, DBaseHeadersHoldTheDayOfTheSave)
{
    const QString path = newFilesDir() + QStringLiteral("/day.dbf");
    const QDate before = QDate::currentDate();
    writeDBase(path, kModeFields, 1, [](qint64) -> const Row & { return kModeRow; });
    const QDate after = QDate::currentDate();
    const QByteArray head = testenv::fileBytes(path).left(4);
    ASSERT_EQ(head.size(), 4);
    const QDate stamped(1900 + uchar(head[1]), uchar(head[2]), uchar(head[3]));
    EXPECT_TRUE(stamped == before || stamped == after) << stamped.toString(Qt::ISODate).toStdString();
}
