#pragma once
// Test environment: every effect of the programs goes to folders of the test
// run, never to the user's own settings or files.
#include <QString>

namespace testenv {

// Root folder of this test run (removed when the run ends).
QString rootDir();
// A new empty folder below rootDir().
QString makeTempDir(const QString &prefix = QStringLiteral("t"));
// Path of a file in the source tree.
QString sourcePath(const QString &relative);

} // namespace testenv
