#include "common/TestEnv.h"
#include "platform/Fonts.h"

#include <QFont>
#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

// TestMain points fontconfig at data/fonts.conf before the QApplication.
TEST(FontsTest, ShippedConfigurationIsInForce)
{
    EXPECT_EQ(qEnvironmentVariable("FONTCONFIG_FILE"), testenv::sourcePath(QStringLiteral("data/fonts.conf")));
    EXPECT_EQ(plat::setupFonts(), qEnvironmentVariable("FONTCONFIG_FILE"));
}

TEST(FontsTest, WindowsAndKoreanFacesResolveToInstalledFonts)
{
    const struct {
        const char *face;
        const char *family;
    } cases[] = {
        {"굴림", "NanumGothic"},        {"돋움", "NanumGothic"},      {"Gulim", "NanumGothic"},
        {"Dotum", "NanumGothic"},       {"바탕", "NanumMyeongjo"},    {"궁서", "NanumMyeongjo"},
        {"Arial", "DejaVu Sans"},       {"Tahoma", "DejaVu Sans"},    {"MS Sans Serif", "DejaVu Sans"},
        {"Verdana", "DejaVu Sans"},     {"Times New Roman", "DejaVu Serif"},
        {"Courier New", "DejaVu Sans Mono"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QFontInfo(QFont(QString::fromUtf8(c.face))).family(), QString::fromUtf8(c.family)) << c.face;
}

// Names of Qt's font list read as Qt reads them back: the family, and the
// foundry of a family more than one foundry makes.
TEST(FontsTest, FamiliesAreSplitFromTheirFoundry)
{
    const struct {
        const char *name, *family, *foundry;
    } cases[] = {
        {"P052 [urw]", "P052", "urw"},
        {"Nimbus Sans [URW ]", "Nimbus Sans", "URW "},
        {"DejaVu Sans", "DejaVu Sans", ""},
        {"나눔고딕", "나눔고딕", ""},
        {"Odd ] Name", "Odd ] Name", ""},
    };
    for (const auto &c : cases) {
        const plat::FamilyAndFoundry split = plat::splitFoundry(QString::fromUtf8(c.name));
        EXPECT_EQ(split.family, QString::fromUtf8(c.family)) << c.name;
        EXPECT_EQ(split.foundry, QString::fromUtf8(c.foundry)) << c.name;
    }
    // Each installed family once, as a QFont finds it.
    QStringList families = plat::familiesWithoutFoundry();
    EXPECT_TRUE(families.contains(QStringLiteral("P052")));
    EXPECT_EQ(families.removeDuplicates(), 0);
    for (const QString &f : families)
        EXPECT_FALSE(f.contains(QLatin1Char('['))) << f.toStdString();
}

} // namespace
