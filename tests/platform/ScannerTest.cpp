// Scanning through SANE's own test backend, run by the scan helper.
#include "platform/Scanner.h"

#include "common/SaneTestDevice.h"
#include "common/TestEnv.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QThread>
#include <QProcess>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QPushButton>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace plat;

TEST(ScannerTest, ListsOpensAndScansTheTestSource)
{
    testenv::ProgramEnv env;
    sanetest::TestDevice device;
    Scanner scanner;
    ASSERT_TRUE(scanner.LoadLibrary());
    const QList<ScanSource> sources = scanner.Sources();
    ASSERT_GE(sources.size(), 1);
    EXPECT_EQ(sources[0].productName, sanetest::TestDevice::firstSource());
    EXPECT_EQ(sources[0].device, QStringLiteral("test:0"));

    EXPECT_FALSE(scanner.LoadSource(QStringLiteral("no such scanner")));
    ASSERT_TRUE(scanner.LoadSource(sanetest::TestDevice::firstSource()));
    EXPECT_TRUE(scanner.SourceOpen());
    EXPECT_TRUE(scanner.Modes().contains(QStringLiteral("Gray")));
    EXPECT_TRUE(scanner.Modes().contains(QStringLiteral("Color")));
    EXPECT_FALSE(scanner.Resolutions().isEmpty());

    QStringList files;
    for (const char *mode : {"Gray", "Color", "Lineart"}) {
        SCOPED_TRACE(mode);
        QString error;
        const auto file = scanner.AcquireToFile(ScanSettings{QLatin1String(mode), 50}, &error);
        ASSERT_TRUE(file) << error.toStdString();
        // A file of our own in the instance's temporary folder.
        EXPECT_EQ(QFileInfo(*file).absolutePath(), QDir(instanceTempFolder()).absolutePath());
        EXPECT_TRUE(QFileInfo(*file).fileName().startsWith(QLatin1String("scan")));
        QImage img(*file);
        ASSERT_FALSE(img.isNull());
        // The test source's default picture: solid black, 80 x 100 mm at 50 dpi.
        EXPECT_NEAR(img.width(), 157, 2);
        EXPECT_NEAR(img.height(), 196, 2);
        EXPECT_EQ(img.pixelColor(10, 10), QColor(Qt::black));
        files << *file;
    }
    files.removeDuplicates();
    EXPECT_EQ(files.size(), 3) << "never a fixed name";
    for (const QString &f : files)
        QFile::remove(f);

    scanner.UnloadLibrary();
    EXPECT_FALSE(scanner.SourceOpen());
    EXPECT_FALSE(scanner.AcquireToFile(ScanSettings{}));
}

TEST(ScannerTest, SettingsWindowCancelledScansNothing)
{
    testenv::ProgramEnv env;
    sanetest::TestDevice device;
    Scanner scanner;
    ASSERT_TRUE(scanner.LoadLibrary());
    ASSERT_TRUE(scanner.LoadSource(sanetest::TestDevice::firstSource()));
    scanner.SettingsWindow = [](QWidget *, Scanner &) { return std::optional<ScanSettings>(); };
    EXPECT_FALSE(scanner.Acquire(nullptr));
    int asked = 0;
    scanner.SettingsWindow = [&](QWidget *, Scanner &s) {
        ++asked;
        EXPECT_EQ(s.SourceName(), sanetest::TestDevice::firstSource());
        return std::optional<ScanSettings>(ScanSettings{QStringLiteral("Gray"), 50});
    };
    const auto file = scanner.Acquire(nullptr);
    ASSERT_TRUE(file);
    EXPECT_EQ(asked, 1);
    QFile::remove(*file);
}

namespace {

// Helpers of this program not ended: child processes running the scan
// helper or what the fake helpers below run.
int childProcesses()
{
    int n = 0;
    const QByteArray me = QByteArray::number(QCoreApplication::applicationPid());
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (comm) state ppid ...
        const QByteArray line = stat.readAll();
        const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
        const QByteArray comm = line.mid(open + 1, close - open - 1);
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (rest.size() > 1 && rest[1] == me && QList<QByteArray>{"ScanHelper", "sh", "sleep", "cat"}.contains(comm))
            ++n;
    }
    return n;
}

QStringList scanFiles()
{
    return QDir(instanceTempFolder()).entryList({QStringLiteral("scan*")}, QDir::Files);
}

// The test backend waits 0.2 s after each 64 KB: a colour scan at 300 dpi
// (3.4 MB) lasts ten seconds.
const QByteArray kSlowSource = "read-delay true\nread-delay-duration 200000\n";
const ScanSettings kSlowScan{QStringLiteral("Color"), 300};

Scanner &openFirstSource(Scanner &scanner)
{
    EXPECT_TRUE(scanner.LoadLibrary());
    EXPECT_TRUE(scanner.LoadSource(sanetest::TestDevice::firstSource()));
    return scanner;
}

// A helper of our own in the program folder: its list names "fake source"
// (device fake:0), its open offers "Color"; to a scan it answers scan, then
// runs the shell lines then, where $d is a folder holding after.bin (after).
void writeFakeHelper(const QString &program, const QByteArray &scan, const QByteArray &then,
                     const QByteArray &after = {})
{
    const QByteArray greeting = scanRecord('V', kScanGreeting);
    const QString dir = testenv::makeTempDir(QStringLiteral("helper"));
    testenv::writeFile(dir + QStringLiteral("/list.bin"),
                       greeting + scanRecord('S', QByteArray("fake:0") + '\0' + "fake source") + scanRecord('E'));
    testenv::writeFile(dir + QStringLiteral("/open.bin"), greeting + scanRecord('M', "Color") + scanRecord('E'));
    testenv::writeFile(dir + QStringLiteral("/scan.bin"), scan);
    testenv::writeFile(dir + QStringLiteral("/after.bin"), after);
    const QString helper = QDir(program).filePath(QStringLiteral("ScanHelper"));
    testenv::writeFile(helper, "#!/bin/sh\nd='" + dir.toUtf8() +
                                   "'\ncase \"$1\" in\n  --list) exec cat \"$d/list.bin\";;\n"
                                   "  --open) exec cat \"$d/open.bin\";;\nesac\ncat \"$d/scan.bin\"\n" +
                                   then);
    QFile::setPermissions(helper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QByteArray progressRecord(int percent)
{
    return scanRecord('P', QByteArray(1, char(percent)));
}

} // namespace

// SANE's backends start threads of their own, and one cancelled at the end of
// a scan may leave the dynamic loader locked, so that the program could never
// end. None of SANE is ever loaded into the program.
TEST(ScannerTest, NoScannerLibraryIsLoadedIntoTheProgram)
{
    testenv::ProgramEnv env;
    sanetest::TestDevice device;
    Scanner scanner;
    openFirstSource(scanner);
    const auto file = scanner.AcquireToFile(ScanSettings{QStringLiteral("Gray"), 50});
    ASSERT_TRUE(file);
    QFile::remove(*file);
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    EXPECT_FALSE(maps.readAll().contains("libsane"));
    EXPECT_EQ(childProcesses(), 0);
}

TEST(ScannerTest, WithoutTheHelperBesideTheProgramThereIsNoScanner)
{
    testenv::ProgramEnv env; // an empty program folder
    Scanner scanner;
    EXPECT_TRUE(Scanner::helperPath().isEmpty());
    EXPECT_FALSE(scanner.LoadLibrary());
    EXPECT_TRUE(scanner.Sources().isEmpty());
    EXPECT_FALSE(scanner.LoadSource(sanetest::TestDevice::firstSource()));
}

TEST(ScannerTest, AStoppedScanEndsTheHelperAndLeavesNoFile)
{
    testenv::ProgramEnv env;
    sanetest::TestDevice device(kSlowSource);
    Scanner scanner;
    openFirstSource(scanner);
    int told = 0;
    QString error;
    const auto file = scanner.AcquireToFile(kSlowScan, &error, [&](int percent) {
        ++told;
        EXPECT_GE(percent, 0);
        EXPECT_LE(percent, 100);
        return false;
    });
    EXPECT_FALSE(file);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(error, QStringLiteral("스캔을 취소했습니다."));
    EXPECT_TRUE(scanFiles().isEmpty());
    EXPECT_EQ(childProcesses(), 0);
}

TEST(ScannerTest, TheProgressWindowTellsTheScanAndItsCancelStopsIt)
{
    testenv::ProgramEnv env;
    sanetest::TestDevice device(kSlowSource);
    Scanner scanner;
    openFirstSource(scanner);
    scanner.SettingsWindow = [](QWidget *, Scanner &) { return std::optional<ScanSettings>(kSlowScan); };
    QWidget owner;
    int told = 0;
    scanner.ScanProgress = [&](int) {
        ++told;
        auto *window = owner.findChild<QProgressDialog *>(QStringLiteral("ScanProgress"));
        EXPECT_NE(window, nullptr);
        if (!window)
            return false;
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), QStringLiteral("스캔"));
        EXPECT_EQ(window->labelText(), QStringLiteral("스캔하는 중입니다..."));
        auto *cancel = window->findChild<QPushButton *>();
        EXPECT_NE(cancel, nullptr);
        if (cancel) {
            EXPECT_EQ(cancel->text(), QStringLiteral("취소"));
            cancel->click();
        }
        return true;
    };
    QString error;
    EXPECT_FALSE(scanner.Acquire(&owner, &error));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(error, QStringLiteral("스캔을 취소했습니다."));
    EXPECT_TRUE(scanFiles().isEmpty());
    EXPECT_EQ(childProcesses(), 0);
    EXPECT_EQ(owner.findChild<QProgressDialog *>(), nullptr);
}

// Every kind of picture a source sends, and its faults, through the helper.
TEST(ScannerTest, EachKindOfSourceAndFaultComesThroughTheHelper)
{
    struct Case {
        const char *name;
        QByteArray conf; // test.conf
        const char *mode;
        int width;       // 0: a fault is expected
        QRgb pixel;
    };
    const Case cases[] = {
        {"grey", "", "Gray", 157, qRgb(0, 0, 0)},
        {"white colour", "test-picture \"Solid white\"\n", "Color", 157, qRgb(255, 255, 255)},
        {"three passes", "three-pass true\ntest-picture \"Solid white\"\n", "Color", 157, qRgb(255, 255, 255)},
        {"16 bits", "depth 16\ntest-picture \"Solid white\"\n", "Gray", 157, qRgb(255, 255, 255)},
        {"1 bit", "depth 1\n", "Gray", 157, qRgb(0, 0, 0)},
        {"hand scanner", "hand-scanner true\n", "Gray", 217, qRgb(0, 0, 0)},
        {"device fault", "read-status-code \"SANE_STATUS_IO_ERROR\"\n", "Gray", 0, 0},
        {"paper jam", "read-status-code \"SANE_STATUS_JAMMED\"\n", "Color", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testenv::ProgramEnv env;
        sanetest::TestDevice device(c.conf);
        Scanner scanner;
        openFirstSource(scanner);
        QString error;
        const auto file = scanner.AcquireToFile(ScanSettings{QLatin1String(c.mode), 50}, &error);
        EXPECT_EQ(childProcesses(), 0);
        if (!c.width) {
            EXPECT_FALSE(file);
            EXPECT_FALSE(error.isEmpty());
            EXPECT_TRUE(scanFiles().isEmpty());
            continue;
        }
        ASSERT_TRUE(file) << error.toStdString();
        const QImage img(*file);
        EXPECT_NEAR(img.width(), c.width, 2);
        EXPECT_GT(img.height(), 10);
        EXPECT_EQ(img.pixel(10, 10) & 0xFFFFFF, c.pixel & 0xFFFFFF);
        QFile::remove(*file);
    }
}

// Helpers that misbehave: the program reads at most what the records allow,
// waits for nobody beyond a moment, and leaves no helper behind.
TEST(ScannerTest, AHelperThatBreaksItsAnswerOrNeverLeavesIsEnded)
{
    const QByteArray greeting = scanRecord('V', kScanGreeting);
    QImage picture(5, 3, QImage::Format_RGB32);
    picture.fill(qRgb(10, 200, 30));
    const QByteArray hang = "trap '' TERM HUP INT PIPE\nexec sleep 600\n";
    struct Case {
        const char *name;
        QByteArray scan; // its answer to --scan
        QByteArray then; // what it does after answering
        bool stop;       // the progress asks to stop
        QString error;   // empty: the picture arrives
    };
    const Case cases[] = {
        {"answers, then never leaves", greeting + scanPictureRecords(picture) + scanRecord('E'), hang, false, {}},
        {"says nothing and ignores the stop", greeting, hang, true, QStringLiteral("스캔을 취소했습니다.")},
        {"claims a huge picture", greeting + scanRecord('H', QByteArray("\x30\x75\0\0\x30\x75\0\0", 8)), "", false,
         QStringLiteral("스캔한 그림이 너무 큽니다.")},
        {"sends something else", "hello", "", false, QStringLiteral("스캐너 도우미 프로그램의 응답이 올바르지 않습니다.")},
        {"ends before the last row",
         greeting + scanPictureRecords(picture).left(9 + 2 * (5 + 15)), "", false,
         QStringLiteral("스캐너 도우미 프로그램이 응답 도중에 끝났습니다.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testenv::ProgramEnv env;
        writeFakeHelper(env.program, c.scan, c.then);
        Scanner scanner;
        ASSERT_TRUE(scanner.LoadLibrary());
        ASSERT_TRUE(scanner.LoadSource(QStringLiteral("fake source")));
        EXPECT_EQ(scanner.Modes(), QStringList{QStringLiteral("Color")});
        QString error;
        const auto file = scanner.AcquireToFile(ScanSettings{}, &error, [&](int) { return !c.stop; });
        EXPECT_EQ(childProcesses(), 0);
        if (!c.error.isEmpty()) {
            EXPECT_FALSE(file);
            EXPECT_EQ(error, c.error);
            EXPECT_TRUE(scanFiles().isEmpty());
            continue;
        }
        ASSERT_TRUE(file) << error.toStdString();
        EXPECT_EQ(QImage(*file).convertToFormat(QImage::Format_RGB32), picture);
        QFile::remove(*file);
    }
}

// A helper that goes on after being stopped (it was in the middle of a
// report when the stop came), or that had said more before the stop reached
// it (while the progress window turned the event loop): the stop is the last
// the caller hears, and nothing said after it makes a picture.
TEST(ScannerTest, NothingIsHeardAfterTheStop)
{
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QByteArray morePicture =
        progressRecord(20) + progressRecord(30) + scanPictureRecords(picture) + scanRecord('E');
    const QByteArray afterTheStop = "cat >/dev/null\ncat \"$d/after.bin\"\n";
    const QByteArray beforeTheStop = "sleep 0.05\ncat \"$d/after.bin\"\ncat >/dev/null\n";
    struct Case {
        const char *name;
        QByteArray then;  // what the helper does after its first progress
        QByteArray after; // what it says then
    };
    const Case cases[] = {
        {"more progress after the stop", afterTheStop, progressRecord(20)},
        {"the whole picture after the stop", afterTheStop, morePicture},
        {"more progress before the stop", beforeTheStop, progressRecord(20)},
        {"the whole picture before the stop", beforeTheStop, morePicture},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testenv::ProgramEnv env;
        writeFakeHelper(env.program, scanRecord('V', kScanGreeting) + progressRecord(10), c.then, c.after);
        Scanner scanner;
        ASSERT_TRUE(scanner.LoadLibrary());
        ASSERT_TRUE(scanner.LoadSource(QStringLiteral("fake source")));
        QList<int> told;
        QString error;
        const auto file = scanner.AcquireToFile(ScanSettings{}, &error, [&](int percent) {
            told << percent;
            if (percent < 10)
                return true; // the window's tick before the helper's first report
            // The user takes a moment to press 취소; the window handles
            // events meanwhile, so what the helper said comes in.
            QThread::msleep(300);
            QCoreApplication::processEvents();
            return false;
        });
        EXPECT_FALSE(file);
        ASSERT_FALSE(told.isEmpty());
        EXPECT_EQ(told.last(), 10) << "told after the stop";
        EXPECT_EQ(told.count(10), 1);
        EXPECT_EQ(error, QStringLiteral("스캔을 취소했습니다."));
        EXPECT_TRUE(scanFiles().isEmpty());
        EXPECT_EQ(childProcesses(), 0);
    }
}

// The program may be the first process of a container (pid 1): the helper
// still answers. The test runs itself as pid 1 of a pid namespace of its own.
TEST(ScannerTest, AProgramThatIsTheFirstProcessScans)
{
    if (qEnvironmentVariableIsSet("VL_TEST_FIRST_PROCESS")) {
        ASSERT_EQ(::getpid(), 1);
        testenv::ProgramEnv env;
        sanetest::TestDevice device;
        Scanner scanner;
        ASSERT_TRUE(scanner.LoadLibrary());
        ASSERT_TRUE(scanner.LoadSource(sanetest::TestDevice::firstSource()));
        QString error;
        const auto file = scanner.AcquireToFile(ScanSettings{QStringLiteral("Gray"), 50}, &error);
        ASSERT_TRUE(file) << error.toStdString();
        QFile::remove(*file);
        return;
    }
    if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
        GTEST_SKIP() << "a pid namespace needs root and unshare";
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VL_TEST_FIRST_PROCESS"), QStringLiteral("1"));
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral("unshare"), {QStringLiteral("--pid"), QStringLiteral("--fork"), QStringLiteral("--kill-child"),
                                          QCoreApplication::applicationFilePath(),
                                          QStringLiteral("--gtest_filter=ScannerTest.AProgramThatIsTheFirstProcessScans")});
    ASSERT_TRUE(run.waitForFinished(120000));
    const QByteArray output = run.readAll();
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

// A helper whose program is gone before it could watch for that (its input
// already closed) leaves without a word.
TEST(ScannerTest, AHelperWhoseProgramIsGoneLeaves)
{
    testenv::ProgramEnv env;
    sanetest::TestDevice device;
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    ::close(ends[1]);
    const int readEnd = ends[0];
    QProcess helper;
    helper.setChildProcessModifier([readEnd] { ::dup2(readEnd, STDIN_FILENO); });
    helper.start(Scanner::helperPath(), {QStringLiteral("--list")});
    ::close(readEnd);
    ASSERT_TRUE(helper.waitForFinished(60000));
    EXPECT_EQ(helper.exitCode(), 2);
    EXPECT_TRUE(helper.readAllStandardOutput().isEmpty());
}

#ifdef VL_FAKE_SANE_DIR
// A source whose names are longer than a record takes is listed with them
// cut on a character, beside the other sources.
TEST(ScannerTest, ASourceWithLongNamesIsListedCut)
{
    testenv::ProgramEnv env;
    sanetest::TestDevice device; // the helper beside the program
    const QString conf = testenv::makeTempDir(QStringLiteral("fakesane"));
    testenv::writeFile(conf + QStringLiteral("/dll.conf"), "vlfake\n");
    const QByteArray oldConf = qgetenv("SANE_CONFIG_DIR"), oldPath = qgetenv("LD_LIBRARY_PATH");
    qputenv("SANE_CONFIG_DIR", conf.toLocal8Bit());
    qputenv("LD_LIBRARY_PATH", QByteArray(VL_FAKE_SANE_DIR) + (oldPath.isEmpty() ? QByteArray() : ":" + oldPath));
    const auto restore = qScopeGuard([&] {
        qputenv("SANE_CONFIG_DIR", oldConf);
        if (oldPath.isEmpty())
            qunsetenv("LD_LIBRARY_PATH");
        else
            qputenv("LD_LIBRARY_PATH", oldPath);
    });
    Scanner scanner;
    ASSERT_TRUE(scanner.LoadLibrary());
    const QList<ScanSource> sources = scanner.Sources();
    ASSERT_EQ(sources.size(), 2);
    const QString ga = QStringLiteral("가");
    const QString longDevice = QStringLiteral("vlfake:") + ga.repeated(800);
    const QString longProduct = QStringLiteral("Vendor ") + ga.repeated(700) + QStringLiteral(" (") + longDevice + u')';
    EXPECT_EQ(sources[0].device, longDevice.left(7 + 664)); // 1999 bytes
    EXPECT_EQ(sources[0].productName, longProduct.left(7 + 664));
    EXPECT_EQ(sources[1].device, QStringLiteral("vlfake:short"));
    EXPECT_EQ(sources[1].productName, QStringLiteral("Vendor Short (vlfake:short)"));
}
#endif
