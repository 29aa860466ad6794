// Scanning through SANE's own test backend.
#include "platform/Scanner.h"

#include "common/SaneTestDevice.h"
#include "common/TestEnv.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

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
