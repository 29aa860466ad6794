/*
 * Tests check that shellOpen passes only some kinds of address, and existing paths, to the shell,
 * and that startProgram checks its program before starting it. While a ShellRecorder is alive,
 * each test reads its calls(): each one records its kind, target, working folder and arguments.
 * The last test asserts that no recorder is active, so its program really runs and writes its
 * arguments back to a file.
 */
#include "platform/Shell.h"

#include "common/TestEnv.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

using namespace plat;

namespace {

// Returns the path it was given, so a test can write a file and keep its name in one expression;
// both owner and user execute bits are added when the file must be started as a program.
QString writeFile(const QString &path, const QByteArray &content, bool executable = false)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return path;
}

} // namespace

// Covers an upper-case scheme, a query with an escaped space, a mailto with Korean in its query
// and an unescaped space and Korean in an https path: each must pass as it was given.
TEST(Shell, AddressesOfAllowedKindsAreOpened)
{
    ShellRecorder rec;
    const char *allowed[] = {
        "http://www.example.com/event.html", "HTTPS://example.com/a?b=c&d=%20",
        "mailto:help@example.com?subject=문의", "https://example.com/한글 페이지",
    };
    for (const char *u : allowed) {
        QString error;
        EXPECT_TRUE(shellOpen(QString::fromUtf8(u), &error)) << u << error.toStdString();
    }
    // One recorded call per address in the same order, each an OpenUrl whose target is the text
    // passed in, not a re-encoded form of it.
    ASSERT_EQ(rec.calls().size(), std::size(allowed));
    for (size_t i = 0; i < std::size(allowed); ++i) {
        EXPECT_EQ(rec.calls()[i].kind, ShellCall::OpenUrl);
        EXPECT_EQ(rec.calls()[i].target, QString::fromUtf8(allowed[i]));
    }
}

// The refused set mixes other schemes with an http address lacking a host, an https one with an
// empty host, a file address to a missing file and the empty string.
TEST(Shell, OtherAddressesAreRefused)
{
    ShellRecorder rec;
    const char *refused[] = {
        "javascript:alert(1)", "ftp://example.com/x", "smb://host/share", "ms-settings:",
        "data:text/html,<b>x</b>", "vbscript:msgbox", "http://", "https:///path-only",
        "file:///no/such/file.txt", "",
    };
    // Each refusal must also fill the error text, and none of them may reach the recorder.
    for (const char *u : refused) {
        QString error;
        EXPECT_FALSE(shellOpen(QString::fromUtf8(u), &error)) << u;
        EXPECT_FALSE(error.isEmpty()) << u;
    }
    EXPECT_TRUE(rec.calls().empty());
}

// Paths to existing files are opened as documents whatever their name holds (Korean, a space, a
// colon); an executable file is started as a program instead.
TEST(Shell, PathsOpenDocumentsOrStartPrograms)
{
    ShellRecorder rec;
    const QString dir = testenv::makeTempDir();
    const QString doc = writeFile(dir + "/안내 문서.rtf", "{\\rtf1}");
    const QString odd = writeFile(dir + "/x:y.txt", "odd name");
    const QString prog = writeFile(dir + "/Sorvane", "#!/bin/sh\n", true);

    EXPECT_TRUE(shellOpen(doc));
    EXPECT_TRUE(shellOpen(odd));
    // A file address of an existing document is recorded as the plain local path, so calls 0 and 2
    // have the same target.
    EXPECT_TRUE(shellOpen(QUrl::fromLocalFile(doc).toString()));
    // The "/./" form is recorded as the normalised path, started in its own folder with no
    // arguments, as calls()[3] shows.
    EXPECT_TRUE(shellOpen(dir + "/./Sorvane"));
    // A missing document is refused before it reaches the recorder, which is why four calls are
    // expected from five attempts.
    EXPECT_FALSE(shellOpen(dir + "/missing.rtf"));

    ASSERT_EQ(rec.calls().size(), 4u);
    EXPECT_EQ(rec.calls()[0].kind, ShellCall::OpenDocument);
    EXPECT_EQ(rec.calls()[0].target, doc);
    EXPECT_EQ(rec.calls()[1].target, odd);
    EXPECT_EQ(rec.calls()[2].kind, ShellCall::OpenDocument);
    EXPECT_EQ(rec.calls()[2].target, doc);
    EXPECT_EQ(rec.calls()[3].kind, ShellCall::StartProgram);
    EXPECT_EQ(rec.calls()[3].target, prog);
    EXPECT_EQ(rec.calls()[3].workingDir, dir);
    EXPECT_TRUE(rec.calls()[3].args.isEmpty());
}

// startProgram refuses a plain file, a missing path and a folder before recording anything. A
// start that the recorder fails with setSucceed(false) is still recorded, so two calls remain: the
// good one, then the failed one.
TEST(Shell, StartProgramChecksTheProgramAndRecordsArguments)
{
    ShellRecorder rec;
    const QString dir = testenv::makeTempDir();
    const QString plain = writeFile(dir + "/notes.txt", "x");
    const QString prog = writeFile(dir + "/PrgUpdateEx", "#!/bin/sh\n", true);

    QString error;
    EXPECT_FALSE(startProgram(plain, {}, {}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(startProgram(dir + "/none"));
    EXPECT_FALSE(startProgram(dir));
    EXPECT_TRUE(startProgram(prog, {"12345"}, "/tmp"));
    rec.setSucceed(false);
    EXPECT_FALSE(startProgram(prog, {}, {}, &error));

    ASSERT_EQ(rec.calls().size(), 2u);
    EXPECT_EQ(rec.calls()[0].args, QStringList{"12345"});
    EXPECT_EQ(rec.calls()[0].workingDir, "/tmp");
}

TEST(Shell, ArgumentsReachTheProgramUnchanged)
{
    ASSERT_EQ(ShellRecorder::active(), nullptr);
    const QString dir = testenv::makeTempDir();
    const QString out = dir + "/args.txt";
    // The script writes each argument on its own line to a temporary file and then renames it, so
    // args.txt appears only once it is complete.
    const QString prog = writeFile(dir + "/echoargs",
                                   "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done"
                                   " > \"$PWD/args.tmp\"\nmv \"$PWD/args.tmp\" \"$PWD/args.txt\"\n",
                                   true);
    // Spaces, a semicolon, a dollar sign, backquotes and Korean must each arrive as one literal
    // argument; a shell reading them would split them or run the touch.
    const QStringList args = {"a b", "; touch pwned", "$HOME", "`id`", "한글"};
    ASSERT_TRUE(startProgram(prog, args));

    // The started program runs on its own, so the test polls for its output for up to 20 seconds.
    QDeadlineTimer deadline(20000);
    while (!QFile::exists(out) && !deadline.hasExpired())
        QThread::msleep(10);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), args.join('\n') + '\n');
    EXPECT_FALSE(QFile::exists(dir + "/pwned"));
}
