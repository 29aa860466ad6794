// Where every list writer puts what it saves: through a symbolic link into
// the file it names, into a file of several names so that each sees it, under
// a name as long as the file system takes, and nothing beside the list when
// the save is killed.
#include "platform/db/BiffWriter.h"
#include "platform/db/JetWriter.h"
#include "platform/db/ListDataSet.h"
#include "platform/db/ListFile.h"
#include "platform/db/Paradox.h"
#include "platform/db/ReplaceFile.h"

#include "common/TestEnv.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <functional>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace plat::db;

namespace {

const QVector<FieldDef> kFields = {{QStringLiteral("NAME"), FieldType::Alpha, 20}, {QStringLiteral("MEMO"), FieldType::Alpha, 1000}};

// A memo longer than a text field holds, so that .dbf and .db write a memo file.
QString memoOf(const QString &text) { return text + QString(300, QChar(u'메')); }

// A sheet of the field names and one record holding text.
struct OneRecordSheet {
    explicit OneRecordSheet(const QString &t) : rows{{QStringLiteral("NAME"), QStringLiteral("MEMO")}, {t, memoOf(t)}} {}
    QVector<biff::SheetRows> sheets() const
    {
        return {{QStringLiteral("Sheet1"), rows.size(), [this](qint64 r) -> const QVector<QVariant> & { return rows[qsizetype(r)]; }}};
    }
    QVector<QVector<QVariant>> rows;
};

struct Kind {
    const char *ext;
    const char *memo; // the memo file's extension, or null
    // Saves a list holding text (over the list at path when there is one);
    // progress as the writer takes it.
    std::function<void(const QString &path, const QString &text, const Progress &progress)> save;
};

const Kind kKinds[] = {
    {"xlsx", nullptr,
     [](const QString &p, const QString &t, const Progress &progress) { biff::writeXlsxWorkbook(p, OneRecordSheet(t).sheets(), progress); }},
    {"xls", nullptr,
     [](const QString &p, const QString &t, const Progress &progress) { biff::writeWorkbook(p, OneRecordSheet(t).sheets(), progress); }},
    {"dbf", "dbt",
     [](const QString &p, const QString &t, const Progress &progress) {
         const Row row = {t, memoOf(t)};
         writeDBase(p, kFields, 1, [&row](qint64) -> const Row & { return row; }, progress);
     }},
    {"db", "mb",
     [](const QString &p, const QString &t, const Progress &progress) {
         const Row row = {t, memoOf(t)};
         writeParadox(p, kFields, 0, 1, [&row](qint64) -> const Row & { return row; }, progress);
     }},
    {"csv", nullptr,
     [](const QString &p, const QString &t, const Progress &progress) {
         const Row row = {t, memoOf(t)};
         writeCommaText(p, kFields, 1, [&row](qint64) -> const Row & { return row; }, progress);
     }},
    // A database gets a table a save.
    {"mdb", nullptr,
     [](const QString &p, const QString &t, const Progress &progress) {
         if (!QFileInfo::exists(p))
             jet::createDatabase(p);
         const QVector<QVariant> row = {t, memoOf(t)};
         jet::createTable(p, QStringLiteral("T") + QString::number(jet::tableNames(p).size() + 1),
                          {{QStringLiteral("NAME")}, {QStringLiteral("MEMO"), jet::ColumnType::Memo}}, 1,
                          [&row](qint64) -> const QVector<QVariant> & { return row; }, progress);
     }},
};

QString fileOf(const QString &folder, const QString &base, const char *ext)
{
    return folder + QLatin1Char('/') + base + QLatin1Char('.') + QLatin1String(ext);
}

// Whether the list at path (its last table) reads text and its memo.
bool holds(const QString &path, const QString &text)
{
    const QStringList tables = listTables(path);
    const ListData d = readList(path, tables.value(tables.size() - 1));
    return d.rows.size() == 1 && d.rows[0].value(0).toString() == text && d.rows[0].value(1).toString() == memoOf(text);
}

struct stat statOf(const QString &path, bool follow = true)
{
    struct stat st{};
    const QByteArray p = QFile::encodeName(path);
    EXPECT_EQ(follow ? ::stat(p.constData(), &st) : ::lstat(p.constData(), &st), 0) << path.toStdString();
    return st;
}

QStringList namesOf(const QString &base, const Kind &k)
{
    QStringList names = {base + QLatin1Char('.') + QLatin1String(k.ext)};
    if (k.memo)
        names << base + QLatin1Char('.') + QLatin1String(k.memo);
    names.sort();
    return names;
}

std::string listing(const QStringList &names) { return names.join(QLatin1Char(' ')).toStdString(); }

// What the folder holds, hidden files too.
std::string entries(const QString &folder)
{
    return listing(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name));
}

// A list saved in real, and a link in shown to each of its files; the link
// to the list.
QString linkedList(const Kind &k, const QString &real, const QString &shown)
{
    k.save(fileOf(real, QStringLiteral("list"), k.ext), QStringLiteral("첫째"), {});
    for (const QString &name : namesOf(QStringLiteral("list"), k))
        EXPECT_EQ(::symlink(QFile::encodeName(real + QLatin1Char('/') + name).constData(),
                            QFile::encodeName(shown + QLatin1Char('/') + name).constData()),
                  0);
    return fileOf(shown, QStringLiteral("list"), k.ext);
}

} // namespace

// A list reached through a symbolic link (its memo file too) is saved into
// the file the link names: the links stay, the lists they name change and
// keep their mode.
TEST(ReplaceFile, EveryKindSavesThroughASymbolicLink)
{
    for (const Kind &k : kKinds) {
        const QString real = testenv::makeTempDir(QStringLiteral("real")), shown = testenv::makeTempDir(QStringLiteral("links"));
        const QString link = linkedList(k, real, shown);
        for (const QString &name : namesOf(QStringLiteral("list"), k))
            ASSERT_EQ(::chmod(QFile::encodeName(real + QLatin1Char('/') + name).constData(), 0604), 0);
        k.save(link, QStringLiteral("둘째"), {});
        for (const QString &name : namesOf(QStringLiteral("list"), k)) {
            EXPECT_TRUE(S_ISLNK(statOf(shown + QLatin1Char('/') + name, false).st_mode)) << k.ext << ": " << name.toStdString();
            EXPECT_EQ(statOf(real + QLatin1Char('/') + name).st_mode & 0777, mode_t(0604)) << k.ext << ": " << name.toStdString();
        }
        EXPECT_TRUE(holds(fileOf(real, QStringLiteral("list"), k.ext), QStringLiteral("둘째"))) << k.ext;
        EXPECT_TRUE(holds(link, QStringLiteral("둘째"))) << k.ext;
        EXPECT_EQ(entries(real), listing(namesOf(QStringLiteral("list"), k))) << k.ext;
        EXPECT_EQ(entries(shown), listing(namesOf(QStringLiteral("list"), k))) << k.ext;
    }
}

// A grid edit of a list reached through a symbolic link goes into the file
// the link names, as a save does (the text list is edited in its table).
TEST(ReplaceFile, GridEditsGoThroughASymbolicLink)
{
    for (const Kind &k : kKinds) {
        if (QLatin1String(k.ext) == QLatin1String("csv"))
            continue;
        const QString real = testenv::makeTempDir(QStringLiteral("real")), shown = testenv::makeTempDir(QStringLiteral("links"));
        const QString link = linkedList(k, real, shown);
        try {
            ListDataSet set;
            set.openList(link, listTables(link).value(0));
            set.first();
            set.edit();
            set.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("둘째"));
            set.post();
        } catch (const DbError &e) {
            ADD_FAILURE() << k.ext << ": " << e.message().toStdString();
            continue;
        }
        const QString target = fileOf(real, QStringLiteral("list"), k.ext);
        const ListData back = readList(target, listTables(target).value(0));
        ASSERT_EQ(back.rows.size(), 1) << k.ext;
        EXPECT_EQ(back.rows[0].value(0).toString(), QStringLiteral("둘째")) << k.ext;
        EXPECT_EQ(back.rows[0].value(1).toString(), memoOf(QStringLiteral("첫째"))) << k.ext;
        for (const QString &name : namesOf(QStringLiteral("list"), k))
            EXPECT_TRUE(S_ISLNK(statOf(shown + QLatin1Char('/') + name, false).st_mode)) << k.ext << ": " << name.toStdString();
        EXPECT_EQ(entries(real), listing(namesOf(QStringLiteral("list"), k))) << k.ext;
    }
}

// A link by a relative name, and a link to a link, reach the same file.
TEST(ReplaceFile, RelativeAndChainedLinksAreFollowed)
{
    const QString folder = testenv::makeTempDir(QStringLiteral("chain"));
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("sub")));
    const Kind &csv = kKinds[4];
    ASSERT_STREQ(csv.ext, "csv");
    csv.save(folder + QStringLiteral("/sub/list.csv"), QStringLiteral("첫째"), {});
    ASSERT_EQ(::symlink("sub/list.csv", QFile::encodeName(folder + QStringLiteral("/one.csv")).constData()), 0);
    ASSERT_EQ(::symlink("one.csv", QFile::encodeName(folder + QStringLiteral("/two.csv")).constData()), 0);
    csv.save(folder + QStringLiteral("/two.csv"), QStringLiteral("둘째"), {});
    EXPECT_TRUE(S_ISLNK(statOf(folder + QStringLiteral("/one.csv"), false).st_mode));
    EXPECT_TRUE(S_ISLNK(statOf(folder + QStringLiteral("/two.csv"), false).st_mode));
    EXPECT_TRUE(holds(folder + QStringLiteral("/sub/list.csv"), QStringLiteral("둘째")));
}

// A list of two names (hard links, its memo file too) keeps them: both read
// what was saved through one, and it keeps its mode.
TEST(ReplaceFile, EveryNameOfAListSeesTheSave)
{
    for (const Kind &k : kKinds) {
        const QString folder = testenv::makeTempDir(QStringLiteral("hard"));
        k.save(fileOf(folder, QStringLiteral("list"), k.ext), QStringLiteral("첫째"), {});
        const QStringList names = namesOf(QStringLiteral("list"), k), others = namesOf(QStringLiteral("other"), k);
        for (qsizetype i = 0; i < names.size(); ++i) {
            ASSERT_EQ(::chmod(QFile::encodeName(folder + QLatin1Char('/') + names[i]).constData(), 0640), 0);
            ASSERT_EQ(::link(QFile::encodeName(folder + QLatin1Char('/') + names[i]).constData(),
                             QFile::encodeName(folder + QLatin1Char('/') + others[i]).constData()),
                      0);
        }
        k.save(fileOf(folder, QStringLiteral("list"), k.ext), QStringLiteral("둘째"), {});
        EXPECT_TRUE(holds(fileOf(folder, QStringLiteral("other"), k.ext), QStringLiteral("둘째"))) << k.ext;
        for (qsizetype i = 0; i < names.size(); ++i) {
            const struct stat a = statOf(folder + QLatin1Char('/') + names[i]), b = statOf(folder + QLatin1Char('/') + others[i]);
            EXPECT_EQ(a.st_ino, b.st_ino) << k.ext << ": " << names[i].toStdString();
            EXPECT_EQ(a.st_nlink, nlink_t(2)) << k.ext << ": " << names[i].toStdString();
            EXPECT_EQ(a.st_mode & 0777, mode_t(0640)) << k.ext << ": " << names[i].toStdString();
        }
        EXPECT_EQ(entries(folder), listing(QStringList(names + others))) << k.ext;
    }
}

// A name of 82 Hangul syllables (246 bytes) and its extension saves, new and
// over itself.
TEST(ReplaceFile, EveryKindSavesUnderANameAsLongAsTheFileSystemTakes)
{
    const QString base = QString(82, QChar(u'가'));
    for (const Kind &k : kKinds) {
        const QString folder = testenv::makeTempDir(QStringLiteral("long"));
        const QString path = fileOf(folder, base, k.ext);
        for (const QString &text : {QStringLiteral("첫째"), QStringLiteral("둘째")}) {
            try {
                k.save(path, text, {});
            } catch (const DbError &e) {
                ADD_FAILURE() << k.ext << ": " << e.message().toStdString();
                break;
            }
            EXPECT_TRUE(holds(path, text)) << k.ext;
        }
        EXPECT_EQ(entries(folder), listing(namesOf(base, k))) << k.ext;
    }
}

// A save killed while it writes leaves the list (and its memo file) as it was
// and nothing beside it.
TEST(ReplaceFile, AKilledSaveLeavesNothingBesideTheList)
{
    for (const Kind &k : kKinds) {
        const QString folder = testenv::makeTempDir(QStringLiteral("killed"));
        const QString path = fileOf(folder, QStringLiteral("list"), k.ext);
        k.save(path, QStringLiteral("첫째"), {});
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Killed as the writer tells of its last record.
            try {
                k.save(path, QStringLiteral("둘째"), [](qint64 done, qint64 total) {
                    if (done >= total)
                        ::raise(SIGKILL);
                    return true;
                });
            } catch (...) {
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << k.ext << ": the save was not killed";
        EXPECT_EQ(entries(folder), listing(namesOf(QStringLiteral("list"), k))) << k.ext;
        EXPECT_TRUE(holds(path, QStringLiteral("첫째"))) << k.ext;
    }
}

// The unit alone: a file that cannot be made says why in Korean; one not
// committed leaves nothing.
TEST(ReplaceFile, FailuresAreToldInKoreanAndDropsLeaveNothing)
{
    const QString folder = testenv::makeTempDir(QStringLiteral("unit"));
    {
        ReplaceFile f(folder + QStringLiteral("/없는 폴더/list.csv"));
        EXPECT_FALSE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.errorString(), QStringLiteral("폴더가 없습니다"));
    }
    {
        ReplaceFile f(folder + QStringLiteral("/list.csv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write("abc"), 3);
        EXPECT_EQ(entries(folder), "");
    }
    EXPECT_EQ(entries(folder), "");
    ReplaceFile f(folder + QStringLiteral("/list.csv"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_EQ(f.write("abc"), 3);
    EXPECT_TRUE(f.commit());
    EXPECT_EQ(testenv::fileBytes(folder + QStringLiteral("/list.csv")), QByteArray("abc"));
    EXPECT_EQ(entries(folder), "list.csv");
}
