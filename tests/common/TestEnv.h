#pragma once
// Test environment: every effect of the programs goes to folders of the test
// run, never to the user's own settings or files.
#include <QByteArray>
#include <QString>

namespace testenv {

// Root folder of this test run (removed when the run ends).
QString rootDir();
// A new empty folder below rootDir().
QString makeTempDir(const QString &prefix = QStringLiteral("t"));
// Path of a file in the source tree.
QString sourcePath(const QString &relative);

// Writes bytes to path, creating its folders; a failure fails the test.
void writeFile(const QString &path, const QByteArray &bytes);
// The bytes of a file; empty when it cannot be read.
QByteArray fileBytes(const QString &path);

// An empty program folder, user folder and settings store of the test's
// own while it lives; the previous ones are put back when it ends.
class ProgramEnv {
public:
    ProgramEnv();
    ~ProgramEnv();
    ProgramEnv(const ProgramEnv &) = delete;
    ProgramEnv &operator=(const ProgramEnv &) = delete;

    const QString program;
    const QString user;

private:
    const QByteArray m_oldUser;
    const QByteArray m_oldRegistry;
};

} // namespace testenv
