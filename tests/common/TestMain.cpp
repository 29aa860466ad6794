// Shared main of the GoogleTest programs: a QApplication on the offscreen
// platform, with the per-user folder and the settings store moved into a
// temporary folder of the run, and fonts from the shipped fontconfig file.
#include "common/CupsServer.h"
#include "common/TestEnv.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString root = testenv::rootDir();
    QDir().mkpath(root + QStringLiteral("/user"));
    QDir().mkpath(root + QStringLiteral("/registry"));
    qputenv("VELLORA_USER_DIR", (root + QStringLiteral("/user")).toUtf8());
    qputenv("VELLORA_REGISTRY_DIR", (root + QStringLiteral("/registry")).toUtf8());

    // Pin fonts to the shipped substitutions before Qt loads any font.
    plat::setupFonts(testenv::sourcePath(QStringLiteral("data")));

    QApplication app(argc, argv);
    // CTest's fixture around the print tests: one CUPS server for them all.
    if (argc == 3 && qstrcmp(argv[1], "--cups-server-start") == 0) {
        cupstest::CupsServer::startShared(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    if (argc == 3 && qstrcmp(argv[1], "--cups-server-stop") == 0) {
        cupstest::CupsServer::stopShared(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // CTest's entries ask for a code of their own when a test skipped and
    // none failed, so that a skip is shown as one.
    const int skipExit = qEnvironmentVariableIntValue("VL_SKIP_EXIT");
    if (result == 0 && skipExit > 0 && ::testing::UnitTest::GetInstance()->skipped_test_count() > 0)
        return skipExit;
    return result;
}
