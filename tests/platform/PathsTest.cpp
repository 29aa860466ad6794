#include "common/TestEnv.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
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

// The lock file of an instance folder that no instance holds, as a killed
// instance leaves it.
void leaveLockFile(const QString &folder)
{
    writeFile(folder + "/" + plat::kInstanceLockName, "");
}

// Holds the lock of an instance folder (as its instance does) until closed; -1 when it cannot.
int holdLock(const QString &folder)
{
    leaveLockFile(folder);
    const int fd = ::open(QFile::encodeName(folder + "/" + plat::kInstanceLockName).constData(), O_RDWR | O_CLOEXEC);
    struct flock lock{};
    lock.l_type = F_WRLCK;
    if (fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TEST_F(PathsTest, InstanceTempFolderIsOwnAndCleansDeadOnes)
{
    plat::removeInstanceTempFolder();
    const QString tempRoot = user + "/Temp";
    // Folders of instances that are gone, and a folder not ours.
    writeFile(tempRoot + "/999999999-1/undo.tmp", "x");
    leaveLockFile(tempRoot + "/999999999-1");
    writeFile(tempRoot + QStringLiteral("/%1-0/undo.tmp").arg(::getppid()), "x");
    leaveLockFile(tempRoot + QStringLiteral("/%1-0").arg(::getppid()));
    writeFile(tempRoot + "/keep/file", "x");

    const QString own = plat::instanceTempFolder();
    EXPECT_TRUE(own.startsWith(tempRoot + QStringLiteral("/%1-").arg(::getpid())));
    EXPECT_TRUE(QFileInfo(own).isDir());
    EXPECT_EQ(plat::instanceTempFolder(), own);
    EXPECT_EQ(plat::instanceTempPath(QStringLiteral("CopyObj.obx")), own + "/CopyObj.obx");
    EXPECT_FALSE(QFileInfo::exists(tempRoot + "/999999999-1"));
    EXPECT_FALSE(QFileInfo::exists(tempRoot + QStringLiteral("/%1-0").arg(::getppid())));
    EXPECT_TRUE(QFileInfo::exists(tempRoot + "/keep/file"));
    // The instance holds its folder's lock.
    EXPECT_EQ(QDir(own).entryList(QDir::Files | QDir::Hidden), QStringList{plat::kInstanceLockName});
    EXPECT_EQ(holdLock(own), -1);

    writeFile(own + "/x.tmp", "x");
    plat::removeInstanceTempFolder();
    EXPECT_FALSE(QFileInfo::exists(own));
}

// At start-up only folders of instances that are gone go, directly in the
// per-user Temp folder, and no link is followed out of it. Gone is what the
// lock of the folder's lock file proves, whatever its name says.
TEST_F(PathsTest, StaleInstanceFoldersGoAndNothingElse)
{
    plat::removeInstanceTempFolder();
    const QString tempRoot = user + "/Temp";
    const QString outside = testenv::makeTempDir(QStringLiteral("outside"));
    writeFile(outside + "/precious", "x");
    // Behind the link named like a gone instance: a folder that would go, were
    // the link followed (its lock file free).
    const QString outsideGone = testenv::makeTempDir(QStringLiteral("outside-gone"));
    leaveLockFile(outsideGone);
    writeFile(outsideGone + "/precious", "x");
    // A run that locked its folder and ended, but whose parent has not reaped
    // it yet (as right after a kill).
    const QString endedFolder = tempRoot + "/999999990-5";
    leaveLockFile(endedFolder);
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(holdLock(endedFolder) >= 0 ? 0 : 1);
    ASSERT_GT(ended, 0);
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_PID, id_t(ended), &info, WEXITED | WNOWAIT), 0);
    ASSERT_EQ(info.si_status, 0);
    const auto reap = qScopeGuard([ended] { ::waitpid(ended, nullptr, 0); });
    std::vector<int> held;
    const auto release = qScopeGuard([&held] {
        for (int fd : held)
            ::close(fd);
    });
    struct Row {
        const char *name;
        QString entry;
        enum Kind { Folder, LinkToOutside, File } kind;
        enum Lock { NoLock, Free, Held, LockIsALink } lock;
        bool stays;
    };
    const QString parent = QString::number(::getppid());
    const Row rows[] = {
        {"gone", QStringLiteral("999999999-1"), Row::Folder, Row::Free, false},
        {"gone, old name without start", QStringLiteral("999999998"), Row::Folder, Row::Free, false},
        {"gone, its id running again", parent + "-0", Row::Folder, Row::Free, false},
        {"running", QStringLiteral("999999997-1"), Row::Folder, Row::Held, true},
        {"running, old name", QStringLiteral("999999996"), Row::Folder, Row::Held, true},
        {"ended, not yet reaped", QStringLiteral("999999990-5"), Row::Folder, Row::Free, false},
        {"no lock file: nothing proves it gone", QStringLiteral("999999995-1"), Row::Folder, Row::NoLock, true},
        {"a lock file that is a link", QStringLiteral("999999994-1"), Row::Folder, Row::LockIsALink, true},
        {"not an instance", QStringLiteral("keep"), Row::Folder, Row::Free, true},
        {"a link named like a gone one", QStringLiteral("999999993-1"), Row::LinkToOutside, Row::NoLock, true},
        {"a file named like a gone one", QStringLiteral("999999992-1"), Row::File, Row::NoLock, true},
    };
    for (const Row &r : rows) {
        const QString path = tempRoot + "/" + r.entry;
        if (r.kind == Row::Folder) {
            writeFile(path + "/undo.tmp", "x");
            // A link inside goes as a link.
            ASSERT_TRUE(QFile::link(outside, path + "/link"));
            if (r.lock == Row::Free) {
                leaveLockFile(path);
            } else if (r.lock == Row::Held) {
                held.push_back(holdLock(path));
            } else if (r.lock == Row::LockIsALink) {
                ASSERT_TRUE(QFile::link(outside + "/precious", path + "/" + plat::kInstanceLockName));
            }
        } else if (r.kind == Row::LinkToOutside) {
            ASSERT_TRUE(QFile::link(outsideGone, path));
        } else {
            writeFile(path, "x");
        }
    }
    ASSERT_EQ(std::count(held.begin(), held.end(), -1), 0);
    plat::removeStaleInstanceFolders();
    for (const Row &r : rows) {
        const QFileInfo info(tempRoot + "/" + r.entry);
        EXPECT_EQ(info.exists() || info.isSymLink(), r.stays) << r.name;
    }
    EXPECT_TRUE(QFileInfo::exists(outside + "/precious"));
    EXPECT_TRUE(QFileInfo(outside).isDir());
    EXPECT_TRUE(QFileInfo::exists(outsideGone + "/precious"));
    EXPECT_TRUE(QFileInfo::exists(outsideGone + "/" + plat::kInstanceLockName));
    // Nothing of this instance is made by the clean-up itself.
    EXPECT_EQ(QDir(tempRoot).entryList({QStringLiteral("%1-*").arg(::getpid())}, QDir::Dirs).size(), 0);
}

// An instance of another pid namespace (a container, or another machine
// sharing the home folder) keeps its folder while it runs, whatever its
// process id means here; killed, its folder goes.
TEST_F(PathsTest, AnInstanceInAnotherPidNamespaceKeepsItsFolderTillKilled)
{
    if (qEnvironmentVariableIsSet("VL_TEST_INSTANCE_USER")) {
        // The instance: its folder in the given user folder, then it waits.
        qputenv("VELLORA_USER_DIR", qgetenv("VL_TEST_INSTANCE_USER"));
        const QString own = plat::instanceTempFolder();
        writeFile(own + "/undo.tmp", "x");
        std::printf("folder=%s\n", own.toLocal8Bit().constData());
        std::fflush(stdout);
        char c;
        while (::read(STDIN_FILENO, &c, 1) > 0) {
        }
        ::_exit(0);
    }
    if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
        GTEST_SKIP() << "a pid namespace needs root and unshare";
    plat::removeInstanceTempFolder();
    QProcess instance;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VL_TEST_INSTANCE_USER"), user);
    instance.setProcessEnvironment(environment);
    // Its own /proc: the instance reads its own start time there.
    instance.start(QStringLiteral("unshare"),
                   {QStringLiteral("--pid"), QStringLiteral("--fork"), QStringLiteral("--mount-proc"),
                    QStringLiteral("--kill-child"), QCoreApplication::applicationFilePath(),
                    QStringLiteral("--gtest_filter=PathsTest.AnInstanceInAnotherPidNamespaceKeepsItsFolderTillKilled")});
    QString folder;
    while (folder.isEmpty() && instance.waitForReadyRead(60000)) {
        while (instance.canReadLine()) {
            const QByteArray line = instance.readLine().trimmed();
            if (line.startsWith("folder="))
                folder = QString::fromLocal8Bit(line.mid(7));
        }
    }
    ASSERT_FALSE(folder.isEmpty()) << instance.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo(folder).fileName().startsWith(QLatin1String("1-"))) << folder.toStdString();

    plat::removeStaleInstanceFolders();
    EXPECT_TRUE(QFileInfo::exists(folder + "/undo.tmp"));

    // Killed: the first process of the namespace, a child of unshare.
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(instance.processId()));
    ASSERT_TRUE(children.open(QIODevice::ReadOnly));
    const qint64 first = children.readAll().trimmed().toLongLong();
    ASSERT_GT(first, 0);
    ASSERT_EQ(::kill(pid_t(first), SIGKILL), 0);
    ASSERT_TRUE(instance.waitForFinished(60000));
    plat::removeStaleInstanceFolders();
    EXPECT_FALSE(QFileInfo::exists(folder));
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
        leaveLockFile(tempRoot + "/999999998-1");
        if (r.startUpSweep)
            plat::removeStaleInstanceFolders();
        else
            plat::instanceTempFolder();
        EXPECT_FALSE(QFileInfo::exists(tempRoot + "/999999998-1"));
        writeFile(late, "x");
        leaveLockFile(tempRoot + "/999999999-1");
        const QString own = plat::instanceTempFolder();
        QDir(own).removeRecursively();
        EXPECT_EQ(plat::instanceTempFolder(), own);
        EXPECT_TRUE(QFileInfo(own).isDir());
        EXPECT_TRUE(QFileInfo::exists(late));
        QDir(tempRoot + "/999999999-1").removeRecursively();
    }
}

// A per-user Temp that is a link is left as it is, even where a folder
// behind it would go (its lock file free).
TEST_F(PathsTest, ATempFolderThatIsALinkIsNotCleaned)
{
    plat::removeInstanceTempFolder();
    const QString elsewhere = testenv::makeTempDir(QStringLiteral("elsewhere"));
    writeFile(elsewhere + "/999999999-1/undo.tmp", "x");
    leaveLockFile(elsewhere + "/999999999-1");
    QDir(user).removeRecursively();
    QDir().mkpath(user);
    ASSERT_TRUE(QFile::link(elsewhere, user + "/Temp"));
    plat::removeStaleInstanceFolders();
    EXPECT_TRUE(QFileInfo::exists(elsewhere + "/999999999-1/undo.tmp"));
}

} // namespace
