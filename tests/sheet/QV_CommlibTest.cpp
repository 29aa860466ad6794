/*
 * Tests the common helpers: ini reading and writing against a program folder and a per-user copy,
 * registry strings and the hide-date check kept there, character-set names and the country's
 * character set, and setting a font face on a form's controls. The fixture points the globals
 * ProgramFolder and IniFileName at a temporary program folder, and TearDown clears both so no
 * later test inherits them. Registry values written in a test stay visible to later calls in that
 * test.
 */
#include "common/TestEnv.h"
#include "platform/Convert.h"
#include "platform/Paths.h"
#include "sheet/CountryFont.h"
#include "sheet/QV_Commlib.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

using testenv::writeFile;

// Program folder, user folder and registry of the test's own; ProgramFolder
// and IniFileName set as the programs set them.
class CommlibTest : public ::testing::Test {
protected:
    // Sets ProgramFolder to the program folder with a trailing slash and IniFileName to Label.Dat
    // inside it, as the first test checks.
    void SetUp() override { SetProgramFiles(QStringLiteral("Label.Dat")); }
    void TearDown() override
    {
        ProgramFolder.clear();
        IniFileName.clear();
    }
    // Declared before the two references so it is built before they bind to its members.
    testenv::ProgramEnv env;
    const QString &program = env.program;
    const QString &user = env.user;
};

TEST_F(CommlibTest, ProgramFilesAreSetFromTheProgramFolder)
{
    EXPECT_EQ(ProgramFolder, program + "/");
    EXPECT_EQ(IniFileName, program + "/Label.Dat");
}

// SplitToken returns the text before the first separator and leaves what follows the separator in
// text; with no separator it returns the whole text and empties text.
TEST(SplitTokenTest, CutsAtTheFirstSeparator)
{
    const struct {
        const char *text, *separator, *head, *rest;
    } cases[] = {
        {"a,b,c", ",", "a", "b,c"}, {"abc", ",", "abc", ""}, {"a,", ",", "a", ""},
        {",b", ",", "", "b"},       {"", ",", "", ""},       {"key::value::x", "::", "key", "value::x"},
    };
    for (const auto &c : cases) {
        QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(SplitToken(text, QString::fromLatin1(c.separator)), QString::fromLatin1(c.head)) << c.text;
        EXPECT_EQ(text, QString::fromLatin1(c.rest)) << c.text;
    }
}

TEST_F(CommlibTest, IniReadersGiveTheirOwnDefaults)
{
    // The file is written as label.dat while IniFileName ends in Label.Dat, so the lookup ignores
    // the case of the file name; the 300-character value tests the cut at 254.
    writeFile(program + "/label.dat", "[MainForm]\nCaption=Vellora - 라벨 디자이너\nLong=" + QByteArray(300, 'x') + "\n");
    // Section and key names match regardless of case.
    EXPECT_EQ(ReadIniString(IniFileName, "mainform", "CAPTION"), QStringLiteral("Vellora - 라벨 디자이너"));
    EXPECT_EQ(ReadIniString(IniFileName, "MainForm", "Long"), QString(254, 'x'));
    // A missing key reads as "0" through ReadIniString but as empty through the text, font-name
    // and charset readers; a missing file behaves the same.
    EXPECT_EQ(ReadIniString(IniFileName, "MainForm", "Missing"), "0");
    EXPECT_EQ(ReadIniText(IniFileName, "MainForm", "Missing"), "");
    EXPECT_EQ(ReadIniFontName(IniFileName, "Nope", "Missing"), "");
    EXPECT_EQ(ReadIniCharSet(IniFileName, "Nope", "Missing"), "");
    const QString none = ProgramFolder + "none.dat";
    EXPECT_EQ(ReadIniString(none, "A", "B"), "0");
    EXPECT_EQ(ReadIniText(none, "A", "B"), "");
}

TEST_F(CommlibTest, WriteIniStringGoesToTheUserCopy)
{
    writeFile(program + "/Label.dat", "[MainForm]\nCaption=x\n");
    // The write goes to a copy in the user folder and the shipped file stays byte for byte; reads
    // through IniFileName then see both the new key and the shipped Caption.
    ASSERT_TRUE(WriteIniString(IniFileName, "OPENHANDLE", "HANDLE", "4242"));
    EXPECT_EQ(ReadIniString(IniFileName, "openhandle", "handle"), "4242");
    EXPECT_EQ(ReadIniString(IniFileName, "MainForm", "Caption"), "x");
    QFile shipped(program + "/Label.dat");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    EXPECT_EQ(shipped.readAll(), "[MainForm]\nCaption=x\n");
    EXPECT_TRUE(QFileInfo::exists(user + "/Label.Dat"));

    // A file that does not exist anywhere is created.
    ASSERT_TRUE(WriteIniString(ProgramFolder + "new.dat", "S", "K", "V"));
    EXPECT_EQ(ReadIniText(ProgramFolder + "NEW.dat", "s", "k"), "V");
}

// Key paths and value names match regardless of case, and a value under HKEY_LOCAL_MACHINE is not
// seen under HKEY_CURRENT_USER.
TEST_F(CommlibTest, RegistryStrings)
{
    EXPECT_EQ(ReadRegString("Software\\VARNEX\\Vellora", "LeftMargin", HKEY_LOCAL_MACHINE), "");
    WriteRegString("Software\\VARNEX\\Vellora", "LeftMargin", "2.5", HKEY_LOCAL_MACHINE);
    EXPECT_EQ(ReadRegString("software\\varnex\\VELLORA", "leftmargin", HKEY_LOCAL_MACHINE), "2.5");
    EXPECT_EQ(ReadRegString("Software\\VARNEX\\Vellora", "LeftMargin", HKEY_CURRENT_USER), "");
    EXPECT_EQ(ReadRegString("Software\\VARNEX\\Vellora", "TopMargin", HKEY_LOCAL_MACHINE), "");
}

// Compares today's day number with the stored one: no value, today or an earlier day counts as
// reached, a later day does not, and text that is not a number throws ConvertError.
TEST_F(CommlibTest, HideDate)
{
    const QString key = QStringLiteral("Software\\VARNEX\\Vellora");
    EXPECT_TRUE(IsHideDateReached(key, "EventHide"));
    const int today = HideDayNumber(QDate::currentDate());
    WriteRegString(key, "EventHide", QString::number(today), HKEY_LOCAL_MACHINE);
    EXPECT_TRUE(IsHideDateReached(key, "EventHide"));
    WriteRegString(key, "EventHide", QString::number(today + 1), HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(IsHideDateReached(key, "EventHide"));
    WriteRegString(key, "EventHide", QString::number(today - 1), HKEY_LOCAL_MACHINE);
    EXPECT_TRUE(IsHideDateReached(key, "EventHide"));
    WriteRegString(key, "EventHide", "soon", HKEY_LOCAL_MACHINE);
    EXPECT_THROW(IsHideDateReached(key, "EventHide"), plat::ConvertError);

    // Days are counted so that 1 January of year 1 is day 1.
    EXPECT_EQ(HideDayNumber(QDate(1, 1, 1)), 1);
    EXPECT_EQ(HideDayNumber(QDate(1899, 12, 30)), 693594); // the class library's date 0
    EXPECT_TRUE(HasActiveProcessorCount());
}

// Names match regardless of case and the short country codes are accepted; empty, "0", ENG and
// DEFAULT_CHARSET all give 1, and only the ANSI name gives 0.
TEST(CharsetTest, NamesMapByTheTable)
{
    const struct {
        const char *name;
        int charset;
    } cases[] = {
        {"HANGEUL_CHARSET", 129}, {"hangeul_charset", 129}, {"KOR", 129},     {"kor", 129},
        {"CHINESEBIG5_CHARSET", 136}, {"Cha", 136},         {"SHIFTJIS_CHARSET", 128}, {"JAP", 128},
        {"ANSI_CHARSET", 0},      {"ansi_charset", 0},      {"ENG", 1},       {"", 1},
        {"0", 1},                 {"DEFAULT_CHARSET", 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CharsetFromName(QString::fromLatin1(c.name)), c.charset) << c.name;
}

TEST_F(CommlibTest, FontsFromIni)
{
    const QString ini = ProgramFolder + "formlang.dat";
    writeFile(program + "/formlang.dat", "[FontName]\nCharSet=SHIFTJIS_CHARSET\nFontName=바탕\nZero=0\n");

    QFont font(QStringLiteral("Arial"));
    FontCharset charset = 200;
    // A missing key and a value of "0" both leave the face unchanged, while a missing charset key
    // sets charset to 1.
    SetFontNameFromIni(font, ini, "FontName", "Missing");
    EXPECT_EQ(font.family(), "Arial");
    SetFontNameFromIni(font, ini, "FontName", "Zero");
    EXPECT_EQ(font.family(), "Arial");
    SetFontCharsetFromIni(charset, ini, "FontName", "Missing");
    EXPECT_EQ(charset, 1);

    charset = 200;
    // An empty font key reads only the character set; below, an empty charset key reads only the
    // face and leaves charset at 200.
    SetFontFromIni(font, charset, ini, "FontName", "", "CharSet");
    EXPECT_EQ(font.family(), "Arial");
    EXPECT_EQ(charset, 128);
    charset = 200;
    SetFontFromIni(font, charset, ini, "fontname", "FONTNAME", "");
    EXPECT_EQ(font.family(), QStringLiteral("바탕"));
    EXPECT_EQ(charset, 200);
}

// The stored country name maps through a table of its own that differs from CharsetFromName (KOR
// gives 1 here, 129 there). A CharSet in formlang.dat other than "0" overrides the country and is
// read through CharsetFromName.
TEST_F(CommlibTest, CountryCharset)
{
    const QString key = QStringLiteral("Software\\Tessamont");
    // Nothing stored: the key is created, the name reads empty.
    EXPECT_EQ(GetCountryCharset(), 129);
    EXPECT_TRUE(plat::registryKeyExists(HKEY_LOCAL_MACHINE, key));

    const struct {
        const char *country;
        int charset;
    } cases[] = {{"KOR", 1}, {"kor", 1}, {"Cha", 136}, {"JAP", 128}, {"eng", 1}, {"fra", 129}, {"", 129}};
    for (const auto &c : cases) {
        WriteRegString(key, "CountryName", QString::fromLatin1(c.country), HKEY_LOCAL_MACHINE);
        EXPECT_EQ(GetCountryCharset(), c.charset) << c.country;
    }

    // formlang.dat decides when it names a character set other than "0".
    WriteRegString(key, "CountryName", "KOR", HKEY_LOCAL_MACHINE);
    writeFile(program + "/formlang.dat", "[FontName]\nCharSet=0\n");
    // "0" in the file defers to the country, so KOR still gives 1.
    EXPECT_EQ(GetCountryCharset(), 1);
    writeFile(program + "/formlang.dat", "[FontName]\nCharSet=ansi_charset\n");
    EXPECT_EQ(GetCountryCharset(), 0);
    WriteRegString(key, "CountryName", "jap", HKEY_LOCAL_MACHINE);
    // The file's ANSI name wins over the country jap.
    EXPECT_EQ(GetCountryCharset(), 0);
    writeFile(program + "/formlang.dat", "[FontName]\nCharSet=Kor\n");
    EXPECT_EQ(GetCountryCharset(), 129);
}

// Inside a CountryCharsetBatch the first call reads the registry, and later calls, including those
// in a nested batch, reuse that answer; once the outer batch ends the next call reads afresh and
// sees Cha.
TEST_F(CommlibTest, CountryCharsetIsLookedUpOncePerBatch)
{
    const QString key = QStringLiteral("Software\\Tessamont");
    WriteRegString(key, "CountryName", "KOR", HKEY_LOCAL_MACHINE);
    EXPECT_EQ(GetCountryCharset(), 1);
    {
        const CountryCharsetBatch batch;
        WriteRegString(key, "CountryName", "JAP", HKEY_LOCAL_MACHINE);
        // The batch's first question sees the change; later ones keep its answer.
        EXPECT_EQ(GetCountryCharset(), 128);
        WriteRegString(key, "CountryName", "Cha", HKEY_LOCAL_MACHINE);
        {
            const CountryCharsetBatch inner;
            EXPECT_EQ(GetCountryCharset(), 128);
        }
        EXPECT_EQ(GetCountryCharset(), 128);
    }
    EXPECT_EQ(GetCountryCharset(), 136);
}

// Q_OBJECT gives the subclass its own meta-object, so its Qt class name is ClaimedLabel, not
// QLabel; the moc include at the end of the file builds it.
class ClaimedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
};

// Matching goes by ControlClassName: QLineEdit maps to TEdit, a vlClassName property overrides the
// class, and otherwise the meta-object name is used, so the unclaimed subclass is left out.
TEST_F(CommlibTest, ControlsOfTheListedClassesGetTheFace)
{
    QDialog form;
    auto *edit = new QLineEdit(&form);
    auto *group = new QGroupBox(&form);
    auto *inGroup = new QLabel(group);
    auto *panel = new QWidget(&form);
    auto *button = new QPushButton(panel);
    auto *check = new QCheckBox(panel);
    auto *subclass = new ClaimedLabel(panel);
    auto *claimed = new ClaimedLabel(panel);
    claimed->setProperty("vlClassName", QStringLiteral("TQV_LabelBtn"));
    auto *spin = new QSpinBox(panel);
    auto *tabs = new QTabWidget(&form);
    auto *page = new QWidget;
    auto *onPage = new QLineEdit(page);
    tabs->addTab(page, QStringLiteral("p"));
    auto *ownedDialog = new QDialog(&form);
    auto *inDialog = new QLabel(ownedDialog);

    EXPECT_EQ(ControlClassName(edit), "TEdit");
    EXPECT_EQ(ControlClassName(claimed), "TQV_LabelBtn");
    EXPECT_EQ(ControlClassName(subclass), "ClaimedLabel");

    const QString face = QStringLiteral("NanumMyeongjo");
    SetControlsFontName(&form, face);

    // WA_SetFont shows the face was set on the control itself, not inherited.
    for (QWidget *w : std::initializer_list<QWidget *>{edit, group, button, check, claimed, tabs}) {
        EXPECT_TRUE(w->testAttribute(Qt::WA_SetFont)) << w->metaObject()->className();
        EXPECT_EQ(w->font().family(), face) << w->metaObject()->className();
    }
    // Not visited: the form itself, children of a matched control, a subclass
    // that claims no name, a spin box and its inner edit, a window of its own.
    for (QWidget *w : std::initializer_list<QWidget *>{&form, inGroup, panel, subclass, spin, onPage, inDialog})
        EXPECT_FALSE(w->testAttribute(Qt::WA_SetFont)) << w->metaObject()->className();
    EXPECT_FALSE(spin->findChild<QLineEdit *>()->testAttribute(Qt::WA_SetFont));
    // Children keeping the parent font follow the group box and the page control.
    EXPECT_EQ(inGroup->font().family(), face);
    EXPECT_EQ(onPage->font().family(), face);
    EXPECT_NE(subclass->font().family(), face);
}

// The label ends with the fallback face checked here, whether formlang.dat names another face or
// does not exist.
TEST_F(CommlibTest, ApplyFormFontFallsBackToDotum)
{
    writeFile(program + "/formlang.dat", "[FontName]\nFontName=바탕\n");
    QDialog form;
    auto *label = new QLabel(&form);
    ApplyFormFont(&form, ProgramFolder + "formlang.dat");
    EXPECT_EQ(label->font().family(), QStringLiteral("돋움"));
    ApplyFormFont(&form, ProgramFolder + "missing.dat");
    EXPECT_EQ(label->font().family(), QStringLiteral("돋움"));
}

} // namespace

#include "QV_CommlibTest.moc"
