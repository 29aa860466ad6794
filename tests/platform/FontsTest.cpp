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

} // namespace
