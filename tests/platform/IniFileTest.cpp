/*
 * Exercises plat::IniFile against real files in a temporary folder. The reads follow the Windows
 * profile rules: names match without regard to case, values are trimmed and unquoted, the first
 * section of a name wins, and values are cut to a buffer. The other tests cover writes that change
 * only the affected line, deletions, CP949 and UTF-8 files, and the program-and-user file pair
 * built by forProgramFile. Each test writes its input with writeFile, works through one or more
 * IniFile objects, and compares the bytes on disk through readFile, so any change to an untouched
 * line fails the comparison.
 */
#include "common/TestEnv.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using testenv::writeFile;

// Gives an empty array when the file cannot be opened, so a missing file compares equal to an
// empty expected result.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class IniFileTest : public ::testing::Test {
protected:
    // SetUp runs before each test body, so dir always names a freshly requested folder when a test
    // starts.
    void SetUp() override { dir = testenv::makeTempDir(QStringLiteral("ini")); }
    QString dir;
};

// The sample mixes the cases the reader must handle. It has a comment, blanks around key and
// value, double and single quotes, an '=' inside a value, and a line with no '='. It also has a
// header padded with blanks and a later [main] that repeats the first section's name in another
// case.
const QByteArray kSample = "; comment line\r\n"
                           "[Main]\r\n"
                           "Caption = Hello World  \r\n"
                           "Quoted=\"  padded  \"\r\n"
                           "Single='x'\r\n"
                           "Eq=a=b\r\n"
                           "NoEquals line\r\n"
                           "\r\n"
                           "  [ Other ]  \r\n"
                           "Key=other\r\n"
                           "[main]\r\n"
                           "Caption=second section of the same name\r\n";

TEST_F(IniFileTest, ReadsWithWindowsRules)
{
    writeFile(dir + "/a.ini", kSample);
    plat::IniFile ini(dir + "/a.ini");
    // Outer blanks go and one pair of quotes is stripped while the blanks inside stay. The value
    // starts after the first '=' only. The line without '=' yields no key. Caption reads Hello
    // World because only the first [Main] is seen. Key exists only in [Other], so in Main it falls
    // to the default.
    const struct {
        const char *section, *key, *expected;
    } cases[] = {
        {"Main", "Caption", "Hello World"},
        {"MAIN", "caption", "Hello World"},
        {"main", "Quoted", "  padded  "},
        {"Main", "Single", "x"},
        {"Main", "Eq", "a=b"},
        {"other", "KEY", "other"},
        {"Main", "NoEquals line", "def"},
        {"Main", "Key", "def"},
        {"Missing", "Caption", "def"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ini.readString(c.section, c.key, QStringLiteral("def")), QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
    // A repeated section name is listed once, with the spelling of its first header. The keys
    // listed are those of that first section alone, without the line that has no '='.
    EXPECT_EQ(ini.sections(), (QStringList{"Main", "Other"}));
    EXPECT_EQ(ini.sectionKeys(QStringLiteral("MAIN")), (QStringList{"Caption", "Quoted", "Single", "Eq"}));
    EXPECT_TRUE(ini.sectionExists(QStringLiteral("other")));
    EXPECT_TRUE(ini.valueExists(QStringLiteral("other"), QStringLiteral("key")));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("other"), QStringLiteral("Caption")));
}

TEST_F(IniFileTest, MissingFileGivesDefaults)
{
    plat::IniFile ini(dir + "/none.ini");
    EXPECT_FALSE(ini.exists());
    EXPECT_EQ(ini.readString("A", "B", "0"), "0");
    // The default comes back exactly as given, including a lone blank.
    EXPECT_EQ(ini.readString("A", "B", " "), " ");
    EXPECT_TRUE(ini.sections().isEmpty());
    EXPECT_TRUE(ini.sectionKeys("A").isEmpty());
}

TEST_F(IniFileTest, LongValuesAreCutToTheBuffer)
{
    const QByteArray value(300, 'v');
    writeFile(dir + "/long.ini", "[S]\nK=" + value + "\nH=" + QString(300, QChar(0xD55C)).toUtf8() + "\n");
    plat::IniFile ini(dir + "/long.ini");
    // The default buffer yields 254 characters. The 300 Hangul characters are also cut to 254, so
    // the limit counts characters rather than UTF-8 bytes.
    EXPECT_EQ(ini.readString("S", "K", ""), QString(254, 'v'));
    EXPECT_EQ(ini.readString("S", "H", "").size(), 254);
    EXPECT_EQ(ini.readString("S", "K", "", plat::IniFile::ObjectBufferSize), QString(300, 'v'));
    // A buffer size of 11 yields 10 characters, one less than the size given.
    EXPECT_EQ(ini.readString("S", "K", "", 11), QString(10, 'v'));
}

TEST_F(IniFileTest, WritesKeepEveryOtherLineByteForByte)
{
    const QString path = dir + "/w.ini";
    writeFile(path, kSample);
    plat::IniFile ini(path);

    // Change an existing key (key text and line end kept).
    ASSERT_TRUE(ini.writeString("MAIN", "CAPTION", "새 제목"));
    QByteArray expected = kSample;
    // The key keeps its own spelling and the blank before '='. The new value follows '=' directly,
    // and the trailing blanks of the old value go with it.
    expected.replace("Caption = Hello World  \r\n", "Caption =새 제목\r\n");
    EXPECT_EQ(readFile(path), expected);

    // A new key goes after the last non-blank line of the section.
    ASSERT_TRUE(ini.writeString("Main", "Added", "1"));
    // Added lands after NoEquals line, before the blank line that ends [Main], and takes the
    // file's CR LF ending.
    expected.replace("NoEquals line\r\n", "NoEquals line\r\nAdded=1\r\n");
    EXPECT_EQ(readFile(path), expected);

    // A new section goes at the end.
    ASSERT_TRUE(ini.writeString("New", "K", "v"));
    expected += "[New]\r\nK=v\r\n";
    EXPECT_EQ(readFile(path), expected);
    // Later reads see the file as rewritten: both the new section and the untouched [Other] read
    // back.
    EXPECT_EQ(ini.readString("new", "k", ""), "v");
    EXPECT_EQ(ini.readString("Other", "Key", ""), "other");
}

TEST_F(IniFileTest, WritesCreateTheFileAndEndLastLine)
{
    const QString path = dir + "/sub/new.ini";
    plat::IniFile ini(path);
    // The missing sub folder is created, and a file made from nothing uses bare LF endings.
    ASSERT_TRUE(ini.writeString("OPENHANDLE", "HANDLE", "1234"));
    EXPECT_EQ(readFile(path), "[OPENHANDLE]\nHANDLE=1234\n");

    writeFile(dir + "/noeol.ini", "[A]\nx=1");
    plat::IniFile noEol(dir + "/noeol.ini");
    // The last line had no line end, so one is added before the new key is written.
    ASSERT_TRUE(noEol.writeString("A", "y", "2"));
    EXPECT_EQ(readFile(dir + "/noeol.ini"), "[A]\nx=1\ny=2\n");
    ASSERT_TRUE(noEol.writeString("B", "z", "line\nbreak"));
    // The line break inside the value is written as a blank, so the value stays on one line.
    EXPECT_EQ(readFile(dir + "/noeol.ini"), "[A]\nx=1\ny=2\n[B]\nz=line break\n");
}

TEST_F(IniFileTest, DeletesKeysAndSections)
{
    const QString path = dir + "/d.ini";
    writeFile(path, "[A]\nx=1\ny=2\n\n[B]\nz=3\n[C]\nw=4\n");
    plat::IniFile ini(path);
    // Section and key match without regard to case. Only the x line goes, and the blank line
    // before [B] stays.
    ASSERT_TRUE(ini.deleteKey("a", "X"));
    EXPECT_EQ(readFile(path), "[A]\ny=2\n\n[B]\nz=3\n[C]\nw=4\n");
    EXPECT_EQ(ini.readString("A", "x", "def"), "def");
    EXPECT_EQ(ini.readString("A", "y", "def"), "2");
    // Erasing B removes its header and its keys up to [C], and later reads no longer find z.
    ASSERT_TRUE(ini.eraseSection("b"));
    EXPECT_EQ(readFile(path), "[A]\ny=2\n\n[C]\nw=4\n");
    EXPECT_EQ(ini.readString("B", "z", "def"), "def");
    EXPECT_EQ(ini.readString("c", "W", "def"), "4");
    // Deleting from a missing section reports success and leaves the file byte for byte as it was.
    EXPECT_TRUE(ini.deleteKey("Missing", "x"));
    EXPECT_EQ(readFile(path), "[A]\ny=2\n\n[C]\nw=4\n");
}

// A section of 32,767 keys (a sample list at its longest): every key is
// found, and found again where writes before it moved it.
TEST_F(IniFileTest, EveryKeyOfALongSectionIsFound)
{
    const int count = 32767;
    QByteArray text = "[Language]\nKorean=KOR\n[KOR]\nFileCount=" + QByteArray::number(count) + "\n";
    for (int i = 1; i <= count; ++i)
        text += "File" + QByteArray::number(i) + "=s" + QByteArray::number(i) + ".lbl\n";
    // A second [kor] follows, so every read below must still take File1 from the first section.
    text += "[kor]\nFile1=second section of the same name\n[Tail]\nLast=end\n";
    const QString path = dir + "/list.ini";
    writeFile(path, text);
    plat::IniFile ini(path);
    // Lookups use lower case against the mixed-case names in the file.
    for (int i = 1; i <= count; ++i)
        ASSERT_EQ(ini.readString("kor", QStringLiteral("file%1").arg(i), "0"), QStringLiteral("s%1.lbl").arg(i)) << i;
    EXPECT_EQ(ini.readString("KOR", QStringLiteral("File%1").arg(count + 1), "0"), "0");
    // Both writes shift the lines around [KOR]: one line is added in the section above it and one
    // is removed inside it. The reads that follow must still find File1, the last file, Tail and
    // the new key.
    ASSERT_TRUE(ini.writeString("Language", "English", "ENG"));
    ASSERT_TRUE(ini.deleteKey("KOR", "File2"));
    EXPECT_EQ(ini.readString("KOR", "File1", "0"), "s1.lbl");
    EXPECT_EQ(ini.readString("KOR", "File2", "0"), "0");
    EXPECT_EQ(ini.readString("KOR", QStringLiteral("File%1").arg(count), "0"), QStringLiteral("s%1.lbl").arg(count));
    EXPECT_EQ(ini.readString("Tail", "Last", "0"), "end");
    EXPECT_EQ(ini.readString("Language", "English", "0"), "ENG");
}

TEST_F(IniFileTest, Cp949FilesAreReadAndStayCp949)
{
    const QString path = dir + "/k.dat";
    bool ok = false;
    // ok tells whether every character had a CP949 form. The body is then shown not to be valid
    // UTF-8, so a correct read proves the file was decoded as CP949.
    const QByteArray body = plat::toCp949(QStringLiteral("[메뉴]\r\n파일=열기\r\n; 주석\r\n"), &ok);
    ASSERT_TRUE(ok);
    ASSERT_FALSE(plat::isValidUtf8(body));
    writeFile(path, body);
    plat::IniFile ini(path);
    EXPECT_EQ(ini.readString(QStringLiteral("메뉴"), QStringLiteral("파일"), ""), QStringLiteral("열기"));

    // The new line is written in CP949 like the rest, and the comment and CR LF endings are kept.
    ASSERT_TRUE(ini.writeString(QStringLiteral("메뉴"), QStringLiteral("저장"), QStringLiteral("저장하기")));
    EXPECT_EQ(readFile(path), plat::toCp949(QStringLiteral("[메뉴]\r\n파일=열기\r\n; 주석\r\n저장=저장하기\r\n")));

    // A text without a CP949 form turns the file into UTF-8, losing nothing.
    ASSERT_TRUE(ini.writeString(QStringLiteral("메뉴"), QStringLiteral("e"), QStringLiteral("€ 😀")));
    EXPECT_EQ(readFile(path),
              QStringLiteral("[메뉴]\r\n파일=열기\r\n; 주석\r\n저장=저장하기\r\ne=€ 😀\r\n").toUtf8());
    // A read after the switch decodes the file as UTF-8 and still finds the older key.
    EXPECT_EQ(ini.readString(QStringLiteral("메뉴"), QStringLiteral("파일"), ""), QStringLiteral("열기"));
}

TEST_F(IniFileTest, ProgramFilesReadTheUserCopyFirstAndWriteIt)
{
    // ProgramEnv gives a program folder and a user folder for forProgramFile to use.
    const testenv::ProgramEnv env;
    const QString &program = env.program;
    const QString &user = env.user;

    const QByteArray shipped = "[MainForm]\nCaption=shipped\n\n[OPENHANDLE]\nHANDLE=0\n";
    writeFile(program + "/Label.dat", shipped);

    // A bare name in capitals finds Label.dat in the program folder, so the lookup ignores case.
    EXPECT_EQ(plat::IniFile::forProgramFile("LABEL.DAT").readString("mainform", "caption", "0"), "shipped");

    // A write goes to the user's copy, which holds only what was written.
    ASSERT_TRUE(plat::IniFile::forProgramFile(program + "/Label.Dat").writeString("OPENHANDLE", "HANDLE", "77"));
    EXPECT_EQ(readFile(program + "/Label.dat"), shipped);
    // The user's copy takes the spelling the write used, Label.Dat, and holds only the section
    // that was written, while the shipped file is untouched.
    EXPECT_EQ(readFile(user + "/Label.Dat"), "[OPENHANDLE]\nHANDLE=77\n");

    plat::IniFile again = plat::IniFile::forProgramFile("label.dat");
    // Once the user's copy exists, reads start from it. Keys it lacks fall back to the shipped
    // file, and the sections list the user's first.
    EXPECT_EQ(again.readPath(), user + "/Label.Dat");
    EXPECT_EQ(again.readString("OPENHANDLE", "HANDLE", "0"), "77");
    EXPECT_EQ(again.readString("MainForm", "Caption", "0"), "shipped");
    EXPECT_TRUE(again.valueExists("mainform", "caption"));
    EXPECT_EQ(again.sections(), QStringList({"OPENHANDLE", "MainForm"}));
}

TEST_F(IniFileTest, ShippedChangesShowThroughTheUserCopy)
{
    // A later installation changes captions and adds keys: the user's copy
    // shadows only the keys the program wrote there.
    const testenv::ProgramEnv env;
    writeFile(env.program + "/Sorvane.Dat", "[SkinNo]\nSkinNo=0\n[LabelCode]\nA=1,1\n");
    ASSERT_TRUE(plat::IniFile::forProgramFile("Sorvane.Dat").writeString("SkinNo", "SkinNo", "3"));
    // The shipped file is rewritten after the user's copy was made: A changes and B appears.
    writeFile(env.program + "/Sorvane.Dat", "[SkinNo]\nSkinNo=0\n[LabelCode]\nA=1,2\nB=2,10\n");

    const plat::IniFile ini = plat::IniFile::forProgramFile("sorvane.dat");
    // SkinNo comes from the user's copy. The LabelCode keys are absent there, so they come from
    // the rewritten shipped file, and the user's copy stays as it was written.
    EXPECT_EQ(ini.readString("SkinNo", "SkinNo", "0"), "3");
    EXPECT_EQ(ini.readString("LabelCode", "A", "0"), "1,2");
    EXPECT_EQ(ini.readString("LabelCode", "B", "0"), "2,10");
    EXPECT_EQ(ini.sectionKeys("LabelCode"), QStringList({"A", "B"}));
    EXPECT_EQ(ini.readString("LabelCode", "C", "none"), "none");
    EXPECT_EQ(readFile(env.user + "/Sorvane.Dat"), "[SkinNo]\nSkinNo=3\n");
}

} // namespace

TEST_F(IniFileTest, NamesAreFoundAsTheyWereWritten)
{
    // A line holds one name: line breaks in names are written as blanks and
    // outer blanks go, and lookups treat the names given the same way.
    const QString path = dir + "/names.ini";
    plat::IniFile ini(path);
    struct Case { QString section, key, value; };
    const Case cases[] = {
        {QStringLiteral("S"), QStringLiteral("a\rb"), QStringLiteral("bare CR")},
        {QStringLiteral("S"), QStringLiteral("c\r\nd"), QStringLiteral("CR LF")},
        {QStringLiteral("S"), QStringLiteral("  padded "), QStringLiteral("blanks")},
        {QStringLiteral("T\rU"), QStringLiteral("\nk"), QStringLiteral("section too")},
    };
    for (const Case &c : cases)
        ASSERT_TRUE(ini.writeString(c.section, c.key, c.value));
    for (const Case &c : cases) {
        EXPECT_EQ(ini.readString(c.section, c.key, QStringLiteral("missing")), c.value)
            << c.key.toStdString();
        EXPECT_TRUE(ini.valueExists(c.section, c.key));
    }
    // CR, CR LF and LF each become one blank, so "c\r\nd" gives "c d" and not two blanks. The
    // names "  padded " and "\nk" lose their outer blanks.
    EXPECT_EQ(readFile(path), QByteArray("[S]\na b=bare CR\nc d=CR LF\npadded=blanks\n[T U]\nk=section too\n"));
}

TEST_F(IniFileTest, ChangesByOthersAreSeen)
{
    // Parsed files are kept between calls; any change to the file is seen,
    // even one of the same size with its time set back.
    const QString path = dir + "/shared.ini";
    writeFile(path, "[A]\nKey=one\n");
    plat::IniFile ini(path);
    ASSERT_EQ(ini.readString("A", "Key", ""), QStringLiteral("one"));
    const QDateTime before = QFileInfo(path).lastModified();
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The new text has the same length as the old, and the modification time is set back
        // afterwards, so size and time alone cannot show the change.
        f.write("[A]\nKey=two\n");
        f.setFileTime(before, QFileDevice::FileModificationTime);
    }
    EXPECT_EQ(ini.readString("A", "Key", ""), QStringLiteral("two"));
    ASSERT_TRUE(QFile::remove(path));
    // Once the file is gone, the read gives the default and not the parse kept from before.
    EXPECT_EQ(ini.readString("A", "Key", "gone"), QStringLiteral("gone"));
    writeFile(path, "[A]\nKey=three\n");
    // A new IniFile on the recreated file reads the new value.
    EXPECT_EQ(plat::IniFile(path).readString("A", "Key", ""), QStringLiteral("three"));
}

TEST_F(IniFileTest, Cp949FileThatWouldReadAsUtf8BecomesUtf8)
{
    // The write replaces the only bytes that were not UTF-8; kept as CP949
    // the file would read back as UTF-8 ("호" is C8 A3, valid UTF-8).
    const QString path = dir + "/k.dat";
    writeFile(path, plat::toCp949(QStringLiteral("[Menu]\r\nFile=열기\r\n")));
    plat::IniFile ini(path);
    ASSERT_TRUE(ini.writeString(QStringLiteral("Menu"), QStringLiteral("File"), QStringLiteral("호")));
    EXPECT_EQ(readFile(path), QStringLiteral("[Menu]\r\nFile=호\r\n").toUtf8());
    EXPECT_EQ(plat::IniFile(path).readString(QStringLiteral("Menu"), QStringLiteral("File"), ""),
              QStringLiteral("호"));
}
