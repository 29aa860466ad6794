#include "common/TestEnv.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <QScopeGuard>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using testenv::writeFile;

// A program folder and a user folder of the test's own.
class PathsTest : public ::testing::Test {
protected:
    const testenv::ProgramEnv env;
    const QString &program = env.program;
    const QString &user = env.user;
};

TEST_F(PathsTest, FoldersComeFromOverrides)
{
    EXPECT_EQ(plat::programFolder(), QDir::cleanPath(program));
    EXPECT_EQ(plat::userFolder(), QDir::cleanPath(user));
    plat::setProgramFolder(QString());
    EXPECT_EQ(plat::programFolder(), QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section('/', 0, -2));
}

TEST_F(PathsTest, OriginalPathsBecomeLocal)
{
    const struct {
        const char *original;
        const char *local;
    } cases[] = {
        {"Temp\\CopyObj.obx", "Temp/CopyObj.obx"},
        {"..\\Sorvane2\\Sorvane", "../Sorvane2/Sorvane"},
        {"Data\\\\List.db", "Data/List.db"},
        {"Label.dat", "Label.dat"},
        {"/abs/Dir\\x.dat", "/abs/Dir/x.dat"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(plat::toLocalPath(QString::fromUtf8(c.original)), QString::fromUtf8(c.local)) << c.original;
}

TEST_F(PathsTest, NamesBesideTheProgramMatchWithoutCase)
{
    writeFile(program + "/Label.dat", "x");
    writeFile(program + "/Sub/Inner.txt", "y");
    for (const char *name : {"Label.dat", "label.dat", "Label.Dat", "LABEL.DAT"})
        EXPECT_EQ(plat::findNoCase(program, QString::fromLatin1(name)), program + "/Label.dat") << name;
    EXPECT_EQ(plat::findNoCase(program, QStringLiteral("sub\\INNER.txt")), program + "/Sub/Inner.txt");
    EXPECT_TRUE(plat::findNoCase(program, QStringLiteral("Missing.dat")).isEmpty());
    EXPECT_EQ(plat::readPath(QStringLiteral("LABEL.DAT")), program + "/Label.dat");
    EXPECT_EQ(plat::readPath(program + "/label.DAT"), program + "/Label.dat");
}

TEST_F(PathsTest, ReadsLookInTheUserFolderFirstAndWritesGoThere)
{
    writeFile(program + "/Label.dat", "program");
    plat::FileLocation loc = plat::resolveFile(QStringLiteral("Label.Dat"));
    EXPECT_TRUE(loc.besideProgram);
    EXPECT_EQ(loc.readPath, program + "/Label.dat");
    EXPECT_EQ(loc.writePath, user + "/Label.Dat");

    writeFile(user + "/label.dat", "user");
    loc = plat::resolveFile(program + "/Label.Dat");
    EXPECT_EQ(loc.readPath, user + "/label.dat");
    EXPECT_EQ(loc.writePath, user + "/label.dat");

    // Writes below the program create their folders in the user folder.
    const QString w = plat::writePath(QStringLiteral("Data\\New\\list.db"));
    EXPECT_EQ(w, user + "/Data/New/list.db");
    EXPECT_TRUE(QFileInfo(user + "/Data/New").isDir());
    EXPECT_FALSE(QFileInfo::exists(program + "/Data"));
}

TEST_F(PathsTest, PathsOutsideTheProgramFolderReadAndWriteThemselves)
{
    const QString other = testenv::makeTempDir(QStringLiteral("other"));
    writeFile(other + "/Doc.vel", "d");
    plat::FileLocation loc = plat::resolveFile(other + "/doc.VEL");
    EXPECT_FALSE(loc.besideProgram);
    EXPECT_EQ(loc.readPath, other + "/Doc.vel");
    EXPECT_EQ(loc.writePath, other + "/Doc.vel");

    // Climbing out of the program folder leaves it.
    loc = plat::resolveFile(QStringLiteral("..\\Sorvane2\\Sorvane"));
    EXPECT_FALSE(loc.besideProgram);
    EXPECT_EQ(loc.writePath, QDir::cleanPath(program + "/../Sorvane2/Sorvane"));
}

TEST_F(PathsTest, InstanceTempFolderIsOwnAndCleansDeadOnes)
{
    plat::removeInstanceTempFolder();
    const QString tempRoot = user + "/Temp";
    // A folder of a process that is not running (pid far above pid_max), one
    // whose pid runs but started at another time, and a folder not ours.
    writeFile(tempRoot + "/999999999-1/undo.tmp", "x");
    writeFile(tempRoot + QStringLiteral("/%1-0/undo.tmp").arg(::getppid()), "x");
    writeFile(tempRoot + "/keep/file", "x");

    const QString own = plat::instanceTempFolder();
    EXPECT_TRUE(own.startsWith(tempRoot + QStringLiteral("/%1-").arg(::getpid())));
    EXPECT_TRUE(QFileInfo(own).isDir());
    EXPECT_EQ(plat::instanceTempFolder(), own);
    EXPECT_EQ(plat::instanceTempPath(QStringLiteral("CopyObj.obx")), own + "/CopyObj.obx");
    EXPECT_FALSE(QFileInfo::exists(tempRoot + "/999999999-1"));
    EXPECT_FALSE(QFileInfo::exists(tempRoot + QStringLiteral("/%1-0").arg(::getppid())));
    EXPECT_TRUE(QFileInfo::exists(tempRoot + "/keep/file"));

    writeFile(own + "/x.tmp", "x");
    plat::removeInstanceTempFolder();
    EXPECT_FALSE(QFileInfo::exists(own));
}

// The start time /proc gives for pid (field 22 of its stat line).
QString startTimeOf(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = f.readAll();
    return QString::fromLatin1(stat.mid(stat.lastIndexOf(')') + 2).split(' ').value(19));
}

// At start-up only folders of instances that are gone go, directly in the
// per-user Temp folder, and no link is followed out of it.
TEST_F(PathsTest, StaleInstanceFoldersGoAndNothingElse)
{
    plat::removeInstanceTempFolder();
    const QString tempRoot = user + "/Temp";
    const QString outside = testenv::makeTempDir(QStringLiteral("outside"));
    writeFile(outside + "/precious", "x");
    const qint64 parent = ::getppid();
    const QString parentStart = startTimeOf(parent);
    ASSERT_FALSE(parentStart.isEmpty());
    // A run that ended but whose parent has not reaped it yet (as right
    // after a kill).
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ASSERT_GT(ended, 0);
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_PID, id_t(ended), &info, WEXITED | WNOWAIT), 0);
    const QString endedStart = startTimeOf(ended);
    const auto reap = qScopeGuard([ended] { ::waitpid(ended, nullptr, 0); });
    struct Row {
        const char *name;
        QString entry;
        enum Kind { Folder, LinkToOutside, File } kind;
        bool stays;
    };
    const Row rows[] = {
        {"gone", QStringLiteral("999999999-1"), Row::Folder, false},
        {"gone, old name without start", QStringLiteral("999999998"), Row::Folder, false},
        {"id given again", QStringLiteral("%1-0").arg(parent), Row::Folder, false},
        {"running", QStringLiteral("%1-%2").arg(parent).arg(parentStart), Row::Folder, true},
        {"running, old name", QString::number(parent), Row::Folder, true},
        {"ended, not yet reaped", QStringLiteral("%1-%2").arg(ended).arg(endedStart), Row::Folder, false},
        {"not an instance", QStringLiteral("keep"), Row::Folder, true},
        {"a link named like a gone one", QStringLiteral("999999997-1"), Row::LinkToOutside, true},
        {"a file named like a gone one", QStringLiteral("999999996-1"), Row::File, true},
    };
    for (const Row &r : rows) {
        const QString path = tempRoot + "/" + r.entry;
        if (r.kind == Row::Folder) {
            writeFile(path + "/undo.tmp", "x");
            // A link inside goes as a link.
            ASSERT_TRUE(QFile::link(outside, path + "/link"));
        } else if (r.kind == Row::LinkToOutside) {
            ASSERT_TRUE(QFile::link(outside, path));
        } else {
            writeFile(path, "x");
        }
    }
    plat::removeStaleInstanceFolders();
    for (const Row &r : rows) {
        const QFileInfo info(tempRoot + "/" + r.entry);
        EXPECT_EQ(info.exists() || info.isSymLink(), r.stays) << r.name;
    }
    EXPECT_TRUE(QFileInfo::exists(outside + "/precious"));
    EXPECT_TRUE(QFileInfo(outside).isDir());
    // Nothing of this instance is made by the clean-up itself.
    EXPECT_EQ(QDir(tempRoot).entryList({QStringLiteral("%1-*").arg(::getpid())}, QDir::Dirs).size(), 0);
}

// The Temp folder is swept once: the start-up sweep, or else the first
// temporary folder; a folder showing up after the sweep is not walked again.
TEST_F(PathsTest, TheTempFolderIsSweptOnce)
{
    const QString tempRoot = user + "/Temp";
    const QString late = tempRoot + "/999999999-1/undo.tmp";
    struct Row {
        const char *name;
        bool startUpSweep;
    };
    const Row rows[] = {{"after the start-up sweep", true}, {"after the first folder's sweep", false}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        plat::removeInstanceTempFolder();
        writeFile(tempRoot + "/999999998-1/undo.tmp", "x");
        if (r.startUpSweep)
            plat::removeStaleInstanceFolders();
        else
            plat::instanceTempFolder();
        EXPECT_FALSE(QFileInfo::exists(tempRoot + "/999999998-1"));
        writeFile(late, "x");
        const QString own = plat::instanceTempFolder();
        QDir(own).removeRecursively();
        EXPECT_EQ(plat::instanceTempFolder(), own);
        EXPECT_TRUE(QFileInfo(own).isDir());
        EXPECT_TRUE(QFileInfo::exists(late));
        QDir(tempRoot + "/999999999-1").removeRecursively();
    }
}

// A per-user Temp that is a link is left as it is.
TEST_F(PathsTest, ATempFolderThatIsALinkIsNotCleaned)
{
    plat::removeInstanceTempFolder();
    const QString elsewhere = testenv::makeTempDir(QStringLiteral("elsewhere"));
    writeFile(elsewhere + "/999999999-1/undo.tmp", "x");
    QDir(user).removeRecursively();
    QDir().mkpath(user);
    ASSERT_TRUE(QFile::link(elsewhere, user + "/Temp"));
    plat::removeStaleInstanceFolders();
    EXPECT_TRUE(QFileInfo::exists(elsewhere + "/999999999-1/undo.tmp"));
}

} // namespace
