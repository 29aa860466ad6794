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

#include "platform/PathInMessage.h"

#include "common/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <functional>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace plat::db;

namespace {

const QVector<FieldDef> kFields = {{QStringLiteral("NAME"), FieldType::Alpha, 20}, {QStringLiteral("MEMO"), FieldType::Alpha, 1000}};

// Added to every memo written while set (a long one fills a disk).
QString g_memoTail;

// A memo longer than a text field holds, so that .dbf and .db write a memo file.
QString memoOf(const QString &text) { return text + QString(300, QChar(u'메')) + g_memoTail; }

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
    // A database gets a table a save; a new one is made with it.
    {"mdb", nullptr,
     [](const QString &p, const QString &t, const Progress &progress) {
         const QVector<QVariant> row = {t, memoOf(t)};
         jet::createTable(p, QStringLiteral("T") + QString::number(QFileInfo::exists(p) ? jet::tableNames(p).size() + 1 : 1),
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

// Saves a list of k holding text at path in a child process killed as the
// writer tells of its last record; whether it was killed.
bool killedSave(const Kind &k, const QString &path, const QString &text)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        try {
            k.save(path, text, [](qint64 done, qint64 total) {
                if (done >= total)
                    ::raise(SIGKILL);
                return true;
            });
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// A save killed while it writes leaves the list (and its memo file) as it was
// and nothing beside it.
TEST(ReplaceFile, AKilledSaveLeavesNothingBesideTheList)
{
    for (const Kind &k : kKinds) {
        const QString folder = testenv::makeTempDir(QStringLiteral("killed"));
        const QString path = fileOf(folder, QStringLiteral("list"), k.ext);
        k.save(path, QStringLiteral("첫째"), {});
        EXPECT_TRUE(killedSave(k, path, QStringLiteral("둘째"))) << k.ext << ": the save was not killed";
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

namespace {

// The ways a user changes a list in place: a grid edit, an appended record,
// a replace over the list (its posts written at once).
enum class Route { Edit, Append, ReplaceAll };
constexpr Route kRoutes[] = {Route::Edit, Route::Append, Route::ReplaceAll};
const char *nameOf(Route r) { return r == Route::Edit ? "edit" : r == Route::Append ? "append" : "replace-all"; }

// Changes the first record's name (or appends one) by route; the message of
// the refusal, or "".
QString change(const QString &path, Route route, const QString &text)
{
    try {
        ListDataSet set;
        set.openList(path, listTables(path).value(0));
        if (route == Route::ReplaceAll)
            set.beginWrites();
        set.first();
        route == Route::Append ? set.append() : set.edit();
        set.fieldByName(QStringLiteral("NAME")).setAsString(text);
        set.post();
        if (route == Route::ReplaceAll)
            set.endWrites();
    } catch (const DbError &e) {
        return e.message();
    }
    return {};
}

// What save throws, or "".
QString saveMessage(const Kind &k, const QString &path, const QString &text)
{
    try {
        k.save(path, text, {});
    } catch (const DbError &e) {
        return e.message();
    }
    return {};
}

// The bytes of a list's files.
QByteArray bytesOf(const QString &folder, const Kind &k, const QString &base = QStringLiteral("list"))
{
    QByteArray all;
    for (const QString &name : namesOf(base, k))
        all += testenv::fileBytes(folder + QLatin1Char('/') + name);
    return all;
}

void chmodList(const QString &folder, const Kind &k, mode_t mode)
{
    for (const QString &name : namesOf(QStringLiteral("list"), k))
        ASSERT_EQ(::chmod(QFile::encodeName(folder + QLatin1Char('/') + name).constData(), mode), 0);
}

void chownList(const QString &folder, const Kind &k, uid_t owner, gid_t group, const QString &base = QStringLiteral("list"))
{
    for (const QString &name : namesOf(base, k))
        ASSERT_EQ(::chown(QFile::encodeName(folder + QLatin1Char('/') + name).constData(), owner, group), 0);
}

// Runs body in a child process (its failures, one a line, come back as the
// result); as user (and group, with groups as its further ones) when given.
struct As {
    uid_t user = 0;
    gid_t group = 0;
    std::vector<gid_t> groups;
};
std::string inChild(const std::function<void(QStringList &)> &body, const std::optional<As> &as = std::nullopt)
{
    int out[2];
    if (::pipe(out) != 0)
        return "pipe";
    const pid_t child = ::fork();
    if (child < 0)
        return "fork";
    if (child == 0) {
        ::close(out[0]);
        QStringList failures;
        if (as) {
            // A user folder of the user's own (for temporary files).
            const QByteArray own = "/tmp/vl-user-" + QByteArray::number(::getpid());
            ::mkdir(own.constData(), 0700);
            (void)!::chown(own.constData(), as->user, as->group);
            qputenv("VELLORA_USER_DIR", own);
        }
        if (as && (::setgroups(as->groups.size(), as->groups.data()) != 0 || ::setresgid(as->group, as->group, as->group) != 0
                   || ::setresuid(as->user, as->user, as->user) != 0))
            failures << QStringLiteral("cannot become the user");
        else
            try {
                body(failures);
            } catch (const std::exception &e) {
                failures << failureText(e);
            }
        const QByteArray text = failures.join(QLatin1Char('\n')).toUtf8();
        (void)!::write(out[1], text.constData(), size_t(text.size()));
        ::_exit(0);
    }
    ::close(out[1]);
    QByteArray text;
    char piece[4096];
    for (ssize_t n; (n = ::read(out[0], piece, sizeof piece)) != 0;)
        if (n > 0)
            text.append(piece, n);
        else if (errno != EINTR)
            break;
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status))
        text += "\nthe child did not end";
    QDir(QStringLiteral("/tmp/vl-user-") + QString::number(child)).removeRecursively();
    return text.toStdString();
}

// Another user, and a group of theirs a list is shared in.
constexpr uid_t kUser = 4244, kOwner = 4243;
constexpr gid_t kUserGroup = 4244, kOffice = 4242;

// A folder every user may write (the tests' own is the running user's alone).
struct SharedFolder {
    SharedFolder()
    {
        QByteArray name = "/tmp/vl-shared-XXXXXX";
        path = QFile::decodeName(::mkdtemp(name.data()));
        ::chmod(name.constData(), 0777);
    }
    ~SharedFolder()
    {
        ::chmod(QFile::encodeName(path).constData(), 0777);
        QDir(path).removeRecursively();
    }
    QString sub(const QString &name) const
    {
        const QString p = path + QLatin1Char('/') + name;
        QDir().mkpath(p);
        ::chmod(QFile::encodeName(p).constData(), 0777);
        return p;
    }
    QString path;
};

// Skips a test that acts as root (as another user, mounting) where it cannot.
#define SKIP_UNLESS_ROOT(what)                                                                                        \
    if (::geteuid() != 0)                                                                                             \
    GTEST_SKIP() << "needs root to " what

// ownerCalls() failing with err while it lives.
struct FailingOwnerCalls {
    explicit FailingOwnerCalls(int err) : was(ownerCalls())
    {
        g_err = err;
        ownerCalls() = {[](int, unsigned) { return errno = g_err, -1; }, [](int, unsigned, unsigned) { return errno = g_err, -1; }};
    }
    ~FailingOwnerCalls() { ownerCalls() = was; }
    OwnerCalls was;
    static inline int g_err = 0;
};

} // namespace

// A file system that will not take a mode or an owner (FAT, a share, FUSE)
// is no reason to refuse a save: new lists and lists saved again.
TEST(ReplaceFile, ModesAndOwnersTheFileSystemRefusesDoNotStopASave)
{
    for (const int err : {EPERM, ENOSYS, EOPNOTSUPP}) {
        for (const Kind &k : kKinds) {
            SCOPED_TRACE(std::string(k.ext) + ", errno " + std::to_string(err));
            const QString folder = testenv::makeTempDir(QStringLiteral("modes"));
            const QString path = fileOf(folder, QStringLiteral("list"), k.ext);
            FailingOwnerCalls failing(err);
            EXPECT_EQ(saveMessage(k, path, QStringLiteral("첫째")), QString());
            if (::geteuid() == 0)
                chownList(folder, k, kOwner, kOffice); // the owner and group are to be set again
            EXPECT_EQ(saveMessage(k, path, QStringLiteral("둘째")), QString());
            EXPECT_TRUE(holds(path, QStringLiteral("둘째")));
            if (QLatin1String(k.ext) != QLatin1String("csv")) {
                for (const Route r : kRoutes)
                    EXPECT_EQ(change(path, r, QStringLiteral("셋째")), QString()) << nameOf(r);
            }
            EXPECT_EQ(entries(folder), listing(namesOf(QStringLiteral("list"), k)));
        }
    }
}

// The same on a FUSE mount that refuses every change of mode and owner; a
// save killed there leaves nothing once the next save is made.
TEST(ReplaceFile, EveryKindSavesOnAMountThatRefusesModes)
{
    if (::geteuid() != 0 || ::access("/dev/fuse", R_OK | W_OK) != 0 || QStandardPaths::findExecutable(QStringLiteral("bindfs")).isEmpty())
        GTEST_SKIP() << "needs root, /dev/fuse and bindfs (tools/setup.sh installs it)";
    const QString under = testenv::makeTempDir(QStringLiteral("under")), mount = testenv::makeTempDir(QStringLiteral("fuse"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("bindfs"), {QStringLiteral("--chmod-deny"), QStringLiteral("--chown-deny"), under, mount}), 0);
    struct Unmount {
        QString at;
        ~Unmount() { QProcess::execute(QStringLiteral("fusermount3"), {QStringLiteral("-u"), at}); }
    } unmount{mount};
    const QByteArray probe = QFile::encodeName(mount + QStringLiteral("/probe"));
    ASSERT_TRUE(QFile(QFile::decodeName(probe)).open(QIODevice::WriteOnly));
    ASSERT_NE(::chmod(probe.constData(), 0600), 0) << "the mount takes modes";
    ::unlink(probe.constData());
    for (const Kind &k : kKinds) {
        SCOPED_TRACE(k.ext);
        const QString folder = mount + QLatin1Char('/') + QLatin1String(k.ext);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = fileOf(folder, QStringLiteral("list"), k.ext);
        EXPECT_EQ(saveMessage(k, path, QStringLiteral("첫째")), QString());
        EXPECT_EQ(saveMessage(k, path, QStringLiteral("둘째")), QString());
        EXPECT_TRUE(holds(path, QStringLiteral("둘째")));
        if (QLatin1String(k.ext) != QLatin1String("csv")) {
            EXPECT_EQ(change(path, Route::Edit, QStringLiteral("셋째")), QString());
        }
        EXPECT_EQ(entries(folder), listing(namesOf(QStringLiteral("list"), k)));

        // Such a mount has no unnamed files: a save killed leaves its named
        // file, which the next save in the folder takes away once it is a
        // few seconds old.
        EXPECT_TRUE(killedSave(k, fileOf(folder, QStringLiteral("killed"), k.ext), QStringLiteral("넷째"))) << "the save was not killed";
        QStringList left = QDir(folder).entryList({QStringLiteral(".vl-*")}, QDir::Files | QDir::Hidden);
        EXPECT_FALSE(left.isEmpty()) << "the killed save left nothing to take away";
        for (const QString &name : left) {
            const timespec old[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
            ::utimensat(AT_FDCWD, QFile::encodeName(folder + QLatin1Char('/') + name).constData(), old, 0);
        }
        EXPECT_EQ(saveMessage(k, path, QStringLiteral("다섯째")), QString());
        EXPECT_EQ(entries(folder), listing(namesOf(QStringLiteral("list"), k)));
    }
}

// A list shared by a group (0660, group office) keeps its group when a
// member saves or edits it, and its owner too when root does.
TEST(ReplaceFile, ASharedListKeepsItsGroupAndOwner)
{
    SKIP_UNLESS_ROOT("act as another user");
    const SharedFolder shared;
    for (const Kind &k : kKinds) {
        SCOPED_TRACE(k.ext);
        const QString folder = shared.sub(QLatin1String(k.ext));
        const QString path = fileOf(folder, QStringLiteral("list"), k.ext);
        k.save(path, QStringLiteral("첫째"), {});
        chownList(folder, k, kOwner, kOffice);
        chmodList(folder, k, 0660);
        auto expectShared = [&](uid_t owner, const char *step) {
            for (const QString &name : namesOf(QStringLiteral("list"), k)) {
                const struct stat st = statOf(folder + QLatin1Char('/') + name);
                EXPECT_EQ(st.st_gid, kOffice) << step << ": " << name.toStdString();
                EXPECT_EQ(st.st_uid, owner) << step << ": " << name.toStdString();
                EXPECT_EQ(st.st_mode & 0777, mode_t(0660)) << step << ": " << name.toStdString();
            }
        };
        k.save(path, QStringLiteral("둘째"), {});
        expectShared(kOwner, "saved by root");
        EXPECT_EQ(inChild(
                      [&](QStringList &failures) {
                          if (const QString m = saveMessage(k, path, QStringLiteral("셋째")); !m.isEmpty())
                              failures << m;
                      },
                      As{kUser, kUserGroup, {kOffice}}),
                  "");
        expectShared(kUser, "saved by a member");
        EXPECT_TRUE(holds(path, QStringLiteral("셋째")));
        if (QLatin1String(k.ext) == QLatin1String("csv"))
            continue;
        chownList(folder, k, kOwner, kOffice);
        EXPECT_EQ(inChild(
                      [&](QStringList &failures) {
                          for (const Route r : kRoutes)
                              if (const QString m = change(path, r, QStringLiteral("넷째")); !m.isEmpty())
                                  failures << QLatin1String(nameOf(r)) + QStringLiteral(": ") + m;
                      },
                      As{kUser, kUserGroup, {kOffice}}),
                  "");
        for (const QString &name : namesOf(QStringLiteral("list"), k))
            EXPECT_EQ(statOf(folder + QLatin1Char('/') + name).st_gid, kOffice) << "edited by a member: " << name.toStdString();
    }
}

// A list the user may not write (0444; for root too) is neither saved over
// nor edited by any route: the refusal says so and the files stay as they were.
TEST(ReplaceFile, AReadOnlyListIsNotWritten)
{
    const bool root = ::geteuid() == 0;
    const SharedFolder shared;
    for (const bool asOther : {false, true}) {
        if (asOther && !root)
            continue; // acting as another user needs root
        for (const Kind &k : kKinds) {
            SCOPED_TRACE(std::string(k.ext) + (asOther ? ", another user" : ", this user"));
            const QString folder = shared.sub(QLatin1String(k.ext) + (asOther ? QStringLiteral("-other") : QString()));
            const QString path = fileOf(folder, QStringLiteral("list"), k.ext);
            k.save(path, QStringLiteral("첫째"), {});
            if (asOther)
                chownList(folder, k, kUser, kUserGroup);
            chmodList(folder, k, 0444);
            const QByteArray before = bytesOf(folder, k);
            auto tryAll = [&](QStringList &failures) {
                auto refused = [&](const char *what, const QString &m) {
                    if (!m.startsWith(QStringLiteral("읽기 전용 파일입니다")))
                        failures << QLatin1String(what) + QStringLiteral(": ") + (m.isEmpty() ? QStringLiteral("written") : m);
                };
                refused("save", saveMessage(k, path, QStringLiteral("둘째")));
                if (QLatin1String(k.ext) != QLatin1String("csv"))
                    for (const Route r : kRoutes)
                        refused(nameOf(r), change(path, r, QStringLiteral("둘째")));
            };
            if (asOther) {
                EXPECT_EQ(inChild(tryAll, As{kUser, kUserGroup, {}}), "");
            } else {
                QStringList failures;
                tryAll(failures);
                EXPECT_EQ(failures.join(QLatin1Char('\n')).toStdString(), "");
            }
            EXPECT_EQ(bytesOf(folder, k), before);
            EXPECT_EQ(entries(folder), listing(namesOf(QStringLiteral("list"), k)));
        }
    }
}

// A save into a folder the user may not write tells that of the folder, by
// its name, whether the list is new or there already.
TEST(ReplaceFile, AFolderThatCannotBeWrittenIsNamed)
{
    SKIP_UNLESS_ROOT("act as another user");
    const SharedFolder shared;
    for (const Kind &k : kKinds) {
        SCOPED_TRACE(k.ext);
        const QString folder = shared.sub(QLatin1String(k.ext));
        k.save(fileOf(folder, QStringLiteral("old"), k.ext), QStringLiteral("첫째"), {});
        chownList(folder, k, kUser, kUserGroup, QStringLiteral("old"));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        const QString expected = QStringLiteral("폴더에 쓸 수 없습니다: ") + plat::pathInMessage(folder) + QStringLiteral(" (권한이 없습니다)");
        EXPECT_EQ(inChild(
                      [&](QStringList &failures) {
                          for (const QString &base : {QStringLiteral("new"), QStringLiteral("old")})
                              if (const QString m = saveMessage(k, fileOf(folder, base, k.ext), QStringLiteral("둘째")); m != expected)
                                  failures << base + QStringLiteral(": ") + m;
                      },
                      As{kUser, kUserGroup, {}}),
                  "");
        EXPECT_EQ(entries(folder), listing(namesOf(QStringLiteral("old"), k)));
    }
}

// A table linked alone (its memo file beside the file a symbolic link
// names) is saved with that memo file: nothing is written beside the link.
// Through a second name of the table alone (a hard link) the save goes to
// that name with a memo file beside it, and the first name keeps the table
// its memo file belongs to.
TEST(ReplaceFile, ATableLinkedAloneKeepsItsMemoFileBesideIt)
{
    for (const bool hard : {false, true}) {
        for (const Kind &k : kKinds) {
            if (!k.memo)
                continue;
            SCOPED_TRACE(std::string(k.ext) + (hard ? ", hard link" : ", symbolic link"));
            const QString real = testenv::makeTempDir(QStringLiteral("real")), shown = testenv::makeTempDir(QStringLiteral("link"));
            const QString table = fileOf(real, QStringLiteral("list"), k.ext), link = fileOf(shown, QStringLiteral("list"), k.ext);
            k.save(table, QStringLiteral("첫째"), {});
            const QByteArray from = QFile::encodeName(table), to = QFile::encodeName(link);
            ASSERT_EQ(hard ? ::link(from.constData(), to.constData()) : ::symlink(from.constData(), to.constData()), 0);
            EXPECT_EQ(saveMessage(k, link, QStringLiteral("둘째")), QString());
            EXPECT_EQ(entries(shown), hard ? listing(namesOf(QStringLiteral("list"), k)) : "list." + std::string(k.ext));
            EXPECT_EQ(entries(real), listing(namesOf(QStringLiteral("list"), k)));
            EXPECT_TRUE(holds(table, hard ? QStringLiteral("첫째") : QStringLiteral("둘째")));
            EXPECT_TRUE(holds(link, QStringLiteral("둘째")));
        }
    }
}

// A save of a new list killed while it writes leaves nothing (a new database
// is written with its table).
TEST(ReplaceFile, AKilledSaveOfANewListLeavesNothing)
{
    for (const Kind &k : kKinds) {
        SCOPED_TRACE(k.ext);
        const QString folder = testenv::makeTempDir(QStringLiteral("killed-new"));
        EXPECT_TRUE(killedSave(k, fileOf(folder, QStringLiteral("list"), k.ext), QStringLiteral("첫째"))) << "the save was not killed";
        EXPECT_EQ(entries(folder), "");
    }
}

// On a disk too full for it, a save of a list of two names (and of its
// memo file) fails, saying which file and that the disk is full, and leaves
// every name whole: the room is had before the old bytes are written over.
TEST(ReplaceFile, AFullDiskLeavesAListOfTwoNamesWhole)
{
    SKIP_UNLESS_ROOT("mount a small file system");
    const QString folder = testenv::makeTempDir(QStringLiteral("full"));
    EXPECT_EQ(inChild([&](QStringList &failures) {
                  if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                      || ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=4m") != 0) {
                      failures << QStringLiteral("cannot mount");
                      return;
                  }
                  auto blocksIn = [](const QString &dir) {
                      qint64 bytes = 0;
                      for (const QFileInfo &fi : QDir(dir).entryInfoList(QDir::Files | QDir::Hidden)) {
                          struct stat st;
                          if (::stat(QFile::encodeName(fi.filePath()).constData(), &st) == 0)
                              bytes += qint64(st.st_blocks) * 512;
                      }
                      return bytes;
                  };
                  // Room for the new list and half of what it grows by, or
                  // for almost nothing.
                  for (const bool almostNone : {false, true})
                  for (const Kind &k : kKinds) {
                      const QString ext = QLatin1String(k.ext) + (almostNone ? QStringLiteral(" (almost no room)") : QString());
                      // As much as a cell holds, in letters that do not pack.
                      QString tail;
                      for (int i = 0, n = QLatin1String(k.ext) == QLatin1String("xls") ? 3600 : 32000; i < n; ++i)
                          tail += QChar(char16_t(0xAC00 + (i * 7919 + i / 13) % 11172));
                      const QString sub = folder + QLatin1Char('/') + QLatin1String(k.ext), probe = folder + QStringLiteral("/probe");
                      QDir().mkpath(sub);
                      QDir().mkpath(probe);
                      const QString path = fileOf(sub, QStringLiteral("list"), k.ext);
                      k.save(path, QStringLiteral("첫째"), {});
                      const QStringList names = namesOf(QStringLiteral("list"), k), others = namesOf(QStringLiteral("other"), k);
                      for (qsizetype i = 0; i < names.size(); ++i)
                          ::link(QFile::encodeName(sub + QLatin1Char('/') + names[i]).constData(),
                                 QFile::encodeName(sub + QLatin1Char('/') + others[i]).constData());
                      const qint64 old = blocksIn(sub);
                      // The size of the new list, then a disk with room for
                      // it and half of what it grows by.
                      g_memoTail = tail;
                      QFile::copy(path, fileOf(probe, QStringLiteral("list"), k.ext));
                      if (k.memo)
                          QFile::copy(fileOf(sub, QStringLiteral("list"), k.memo), fileOf(probe, QStringLiteral("list"), k.memo));
                      k.save(fileOf(probe, QStringLiteral("list"), k.ext), QStringLiteral("둘째"), {});
                      const qint64 grown = blocksIn(probe);
                      QDir(probe).removeRecursively();
                      struct statvfs vfs;
                      ::statvfs(QFile::encodeName(folder).constData(), &vfs);
                      const qint64 room = qint64(vfs.f_bavail) * qint64(vfs.f_frsize);
                      const qint64 keep = almostNone ? 8192 : grown + (grown - old) / 2;
                      const QByteArray filler = QFile::encodeName(folder + QStringLiteral("/filler"));
                      const int fd = ::open(filler.constData(), O_CREAT | O_WRONLY, 0600);
                      if (fd < 0 || room <= keep || ::posix_fallocate(fd, 0, room - keep) != 0)
                          failures << ext + QStringLiteral(": cannot fill the disk");
                      ::close(fd);
                      const QString m = saveMessage(k, path, QStringLiteral("둘째"));
                      g_memoTail.clear();
                      if (m.isEmpty())
                          failures << ext + QStringLiteral(": saved on a full disk");
                      else if (!m.contains(plat::pathInMessage(sub) + QStringLiteral("/list.")) || !m.contains(systemReason(ENOSPC)))
                          failures << ext + QStringLiteral(": told neither the file nor the full disk: ") + m;
                      for (const QString &base : {QStringLiteral("list"), QStringLiteral("other")})
                          try {
                              if (!holds(fileOf(sub, base, k.ext), QStringLiteral("첫째")))
                                  failures << ext + QStringLiteral(": ") + base + QStringLiteral(" holds another list");
                          } catch (const DbError &e) {
                              failures << ext + QStringLiteral(": ") + base + QStringLiteral(" is damaged: ") + e.message();
                          }
                      if (const std::string e = entries(sub), want = listing(QStringList(names + others)); e != want)
                          failures << ext + QStringLiteral(": left ") + QString::fromStdString(e);
                      ::unlink(filler.constData());
                      QDir(sub).removeRecursively();
                  }
              }),
              "");
}
