/*
 * Runs plat's registry store against a folder of its own for each test, named by
 * VELLORA_REGISTRY_DIR. Each root keeps its own file there, and keys opened with create set to
 * true exist along with their parents. Key and value names match without regard to case but keep
 * the spelling first written, and values are written, listed and deleted.
 */
#include "common/TestEnv.h"
#include "platform/Registry.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Each test gets a registry folder of its own.
class RegistryTest : public ::testing::Test {
protected:
    // The variable is read before it is set so that TearDown can put the earlier value back for
    // later tests; makeTempDir gives a new folder each time.
    void SetUp() override
    {
        m_saved = qgetenv("VELLORA_REGISTRY_DIR");
        dir = testenv::makeTempDir(QStringLiteral("reg"));
        qputenv("VELLORA_REGISTRY_DIR", dir.toUtf8());
    }
    void TearDown() override { qputenv("VELLORA_REGISTRY_DIR", m_saved); }
    QString dir;

private:
    QByteArray m_saved;
};

TEST_F(RegistryTest, StoreLivesInTheRedirectedFolder)
{
    EXPECT_EQ(plat::registryFolder(), dir);
    EXPECT_NE(plat::registryFile(plat::HKEY_LOCAL_MACHINE), plat::registryFile(plat::HKEY_CURRENT_USER));
    auto key = plat::RegistryKey::open(plat::HKEY_LOCAL_MACHINE, "Software\\VARNEX\\Vellora", true);
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->writeString("LeftMargin", "1.5"));
    EXPECT_TRUE(QFileInfo(plat::registryFile(plat::HKEY_LOCAL_MACHINE)).absolutePath() == dir);
    EXPECT_TRUE(QFileInfo::exists(plat::registryFile(plat::HKEY_LOCAL_MACHINE)));
}

TEST_F(RegistryTest, OpenWithoutCreatingFindsOnlyExistingKeys)
{
    // With create set to false, a missing key gives a null result instead of being made.
    EXPECT_FALSE(plat::RegistryKey::open(plat::HKEY_LOCAL_MACHINE, "Software\\VARNEX", false));
    EXPECT_FALSE(plat::registryKeyExists(plat::HKEY_LOCAL_MACHINE, "Software\\VARNEX"));

    // A created key exists even without values, and so do its parents.
    ASSERT_TRUE(plat::RegistryKey::open(plat::HKEY_LOCAL_MACHINE, "Software\\Tessamont", true));
    // Lookups ignore case: software\TESSAMONT finds the key made as Software\Tessamont, and its
    // parent Software exists without being opened.
    EXPECT_TRUE(plat::registryKeyExists(plat::HKEY_LOCAL_MACHINE, "software\\TESSAMONT"));
    EXPECT_TRUE(plat::registryKeyExists(plat::HKEY_LOCAL_MACHINE, "Software"));
    EXPECT_FALSE(plat::registryKeyExists(plat::HKEY_CURRENT_USER, "Software\\Tessamont"));
}

TEST_F(RegistryTest, NamesMatchWithoutCaseAndKeepTheirSpelling)
{
    auto key = plat::RegistryKey::open(plat::HKEY_CURRENT_USER, "Software\\VARNEX\\Vellora", true);
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->writeString("TopMargin", "2"));

    auto other = plat::RegistryKey::open(plat::HKEY_CURRENT_USER, "SOFTWARE/varnex\\VELLORA", false);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->path(), "Software\\VARNEX\\Vellora");
    EXPECT_EQ(other->readString("topmargin").value_or("?"), "2");
    // Writing under another case replaces the one value, which keeps its first name, TopMargin.
    ASSERT_TRUE(other->writeString("TOPMARGIN", "3"));
    EXPECT_EQ(key->valueNames(), QStringList{"TopMargin"});
    EXPECT_EQ(key->readString("TopMargin").value_or("?"), "3");
}

TEST_F(RegistryTest, ValuesAreWrittenListedAndDeleted)
{
    auto key = plat::RegistryKey::open(plat::HKEY_LOCAL_MACHINE, "Software\\VARNEX\\Update", true);
    ASSERT_TRUE(key);
    EXPECT_FALSE(key->readString("LabelVersion"));
    ASSERT_TRUE(key->writeString("LabelVersion", "20100723"));
    ASSERT_TRUE(key->writeString("CDVersion", "한글, with commas, and = signs"));
    ASSERT_TRUE(key->writeString("Empty", ""));
    EXPECT_EQ(key->readString("CDVersion").value_or("?"), "한글, with commas, and = signs");
    EXPECT_EQ(key->readString("Empty").value_or("?"), "");
    QStringList names = key->valueNames();
    names.sort();
    EXPECT_EQ(names, (QStringList{"CDVersion", "Empty", "LabelVersion"}));

    ASSERT_TRUE(key->deleteValue("labelversion"));
    EXPECT_FALSE(key->valueExists("LabelVersion"));
    // Deleting a value that is not there still counts as success, and the emptied key stays.
    EXPECT_TRUE(key->deleteValue("NeverThere"));
    EXPECT_TRUE(plat::registryKeyExists(plat::HKEY_LOCAL_MACHINE, "Software\\VARNEX\\Update"));

    auto parent = plat::RegistryKey::open(plat::HKEY_LOCAL_MACHINE, "Software\\VARNEX", false);
    ASSERT_TRUE(parent);
    // subKeyNames lists only direct children, and a parent made along the way holds no values.
    EXPECT_EQ(parent->subKeyNames(), QStringList{"Update"});
    EXPECT_TRUE(parent->valueNames().isEmpty());
}

TEST_F(RegistryTest, RootsAreKeptApart)
{
    auto hklm = plat::RegistryKey::open(plat::HKEY_LOCAL_MACHINE, "Software\\X", true);
    auto hkcu = plat::RegistryKey::open(plat::HKEY_CURRENT_USER, "Software\\X", true);
    ASSERT_TRUE(hklm && hkcu);
    ASSERT_TRUE(hklm->writeString("V", "machine"));
    ASSERT_TRUE(hkcu->writeString("V", "user"));
    EXPECT_EQ(hklm->readString("V").value_or("?"), "machine");
    EXPECT_EQ(hkcu->readString("V").value_or("?"), "user");
}

} // namespace
