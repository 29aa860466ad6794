/*
 * Checks the shared helpers of QV_Common: program options read from the registry with their
 * defaults, zoom arithmetic, list splitting, component lookup, bitmap rotation,
 * pixel-to-millimetre conversion, opening files below the program folder, the length-prefixed
 * stream format and printer status texts. Tests that change process-wide settings, such as the
 * program folder or the printer provider, set them and put them back themselves. Dialogs and shell
 * calls are captured by recorder objects that live for the test's scope, so the expected messages
 * can be counted.
 */
#include "sheet/QV_Common.h"

#include "common/RefusingDevice.h"
#include "common/TestEnv.h"
#include "platform/ComponentStream.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/PrinterList.h"
#include "platform/Shell.h"
#include "platform/Registry.h"
#include "sheet/QV_Commlib.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <gtest/gtest.h>

namespace {
// Registry key the options tests write to; its last part matches the program name handed to
// LoadProgramOptions in ProgramOptionsReadBothBooleanForms.
const QString kKey = QStringLiteral("Software\\VARNEX\\OptionsTest");
}

TEST(QV_Common, ProgramOptionsDefaultsCreateTheFolders)
{
    TQV_Property p;
    // Preset to values other than the defaults, so the checks show LoadProgramOptions overwrites
    // them: AutoSaveFlag goes from true to false and OpenFileNum from 0 to 5.
    p.AutoSaveFlag = true;
    p.OpenFileNum = 0;
    // No key is stored under this program name, so the options take their defaults and the default
    // folders are created.
    LoadProgramOptions(p, QStringLiteral("NoSuchProgram"));
    EXPECT_FALSE(p.AutoSaveFlag);
    EXPECT_TRUE(p.UndoMoveFlag && p.UndoCreateFlag && p.UndoModifyFlag);
    EXPECT_TRUE(p.ImgFolderFlag && p.ClipartFolderFlag);
    EXPECT_EQ(p.OpenFileNum, 5);
    EXPECT_TRUE(p.AutoSaveFolder.endsWith(QStringLiteral("Data/")));
    EXPECT_TRUE(p.ClipartFolder.endsWith(QStringLiteral("ClipArt/")));
    EXPECT_TRUE(QDir(p.AutoSaveFolder).exists());
    EXPECT_TRUE(QDir(p.ClipartFolder).exists());
    // Written beside the user's data, never into the program folder.
    EXPECT_TRUE(p.AutoSaveFolder.startsWith(plat::userFolder()));
}

TEST(QV_Common, ProgramOptionsReadBothBooleanForms)
{
    const QString folder = testenv::makeTempDir(QStringLiteral("auto")) + QStringLiteral("/saves/");
    // "-1" reads as true, while "0", "false" and "FALSE" read as false; UndoModifyFlag is not
    // written and keeps its default of true.
    WriteRegString(kKey, QStringLiteral("AutoSaveFlag"), QStringLiteral("-1"), HKEY_LOCAL_MACHINE);
    WriteRegString(kKey, QStringLiteral("UndoMoveFlag"), QStringLiteral("0"), HKEY_LOCAL_MACHINE);
    WriteRegString(kKey, QStringLiteral("UndoCreateFlag"), QStringLiteral("false"), HKEY_LOCAL_MACHINE);
    WriteRegString(kKey, QStringLiteral("ImgFolderFlag"), QStringLiteral("FALSE"), HKEY_LOCAL_MACHINE);
    // The folder does not exist yet; loading the options must create it.
    WriteRegString(kKey, QStringLiteral("AutoSaveFolder"), folder, HKEY_LOCAL_MACHINE);
    WriteRegString(kKey, QStringLiteral("OpenFileNum"), QStringLiteral("12"), HKEY_LOCAL_MACHINE);
    TQV_Property p;
    LoadProgramOptions(p, QStringLiteral("OptionsTest"));
    EXPECT_TRUE(p.AutoSaveFlag);
    EXPECT_FALSE(p.UndoMoveFlag);
    EXPECT_FALSE(p.UndoCreateFlag);
    EXPECT_TRUE(p.UndoModifyFlag);
    EXPECT_FALSE(p.ImgFolderFlag);
    EXPECT_EQ(p.AutoSaveFolder, folder);
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_EQ(p.OpenFileNum, 12);
}

TEST(QV_Common, ZoomArithmeticTruncates)
{
    // The expected values match value * 100 / zoom truncated: 100 * 100 / 150 = 66.67 gives 66, so
    // scaling back gives 66 * 150 / 100 = 99 and not 100.
    EXPECT_EQ(UnscaleByZoom(150, 100), 66);
    EXPECT_EQ(ScaleByZoom(66, 150), 99);
    // 101 * 100 / 200 = 50.5 is truncated to 50.
    EXPECT_EQ(UnscaleByZoom(200, 101), 50);
    EXPECT_EQ(UnscaleByZoom(0, 40), 40); // no division by zero
}

TEST(QV_Common, SplitToListKeepsEmptyPiecesAndAppends)
{
    QStringList list{QStringLiteral("kept")};
    // Pieces are trimmed and appended after the existing "kept": " a", " b ", "" and "c " become
    // a, b, an empty string and c.
    SplitToList(QStringLiteral(","), QStringLiteral(" a, b ,,c "), list);
    EXPECT_EQ(list, (QStringList{QStringLiteral("kept"), QStringLiteral("a"), QStringLiteral("b"),
                                 QString(), QStringLiteral("c")}));
    QStringList lead;
    // The empty piece before the first ";" is kept, but none is added for the text after the last
    // ";".
    SplitToList(QStringLiteral(";"), QStringLiteral(";x;"), lead);
    EXPECT_EQ(lead, (QStringList{QString(), QStringLiteral("x")}));
}

TEST(QV_Common, FindComponentByNameAnswersTheLastMatch)
{
    plat::Component owner;
    auto *a = new plat::Component(&owner);
    a->setName(QStringLiteral("Label1"));
    auto *b = new plat::Component(&owner);
    b->setName(QStringLiteral("Label1"));
    auto *c = new plat::Component(&owner);
    c->setName(QStringLiteral("label2"));
    // Both a and b are named "Label1"; the one created later is returned.
    EXPECT_EQ(FindComponentByName(&owner, QStringLiteral("Label1")), b);
    // The lookup is case-sensitive: "label2" does not match "Label2".
    EXPECT_EQ(FindComponentByName(&owner, QStringLiteral("Label2")), nullptr); // exact match only
    EXPECT_EQ(FindComponentByName(&owner, QStringLiteral("none")), nullptr);
}

TEST(QV_Common, RotateBitmap90MovesEveryPixel)
{
    // 3 x 2 picture with distinct pixels.
    QImage src(3, 2, QImage::Format_RGB888);
    // x * 50 and y * 100 give each of the six pixels its own colour, so any pixel put in the wrong
    // place is caught.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            src.setPixel(x, y, qRgb(x * 50, y * 100, 7));
    QImage cw, ccw;
    RotateBitmap90(src, cw, true);
    RotateBitmap90(src, ccw, false);
    // Rotating a 3 x 2 image in either direction gives a 2 x 3 one.
    ASSERT_EQ(cw.size(), QSize(2, 3));
    ASSERT_EQ(ccw.size(), QSize(2, 3));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // Clockwise, source (x, y) lands at (height - 1 - y, x); for example (0, 0) goes to
            // (1, 0). Counter-clockwise it lands at (y, width - 1 - x), so (0, 0) goes to (0, 2).
            EXPECT_EQ(cw.pixel(2 - 1 - y, x), src.pixel(x, y));
            EXPECT_EQ(ccw.pixel(y, 3 - 1 - x), src.pixel(x, y));
        }
    EXPECT_EQ(cw.format(), QImage::Format_RGB888);
}

TEST(QV_Common, PixelsToMillimetres)
{
    // Millimetres are 25.4 times pixels over the screen's logical dots per inch; at 96 dpi, 96
    // pixels give 25.4 mm.
    EXPECT_NEAR(PixelsToMM(96), 25.4 * 96 / QGuiApplication::primaryScreen()->logicalDotsPerInchX(), 1e-9);
}

TEST(QV_Common, OpenProgramFileOpensOnlyWhatExists)
{
    const QString saved = plat::programFolder();
    const QString folder = testenv::makeTempDir(QStringLiteral("prog"));
    // Points the program folder at an empty temporary folder so only the file created below can be
    // found; the old value is restored at the end.
    plat::setProgramFolder(folder);
    QDir().mkpath(folder + QStringLiteral("/Help"));
    QFile f(folder + QStringLiteral("/Help/Manual.pdf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    // While alive, these record the dialogs shown and the shell calls made, instead of showing or
    // running them.
    plat::DialogScript script;
    plat::ShellRecorder shell;
    // Backslashes and a different letter case still find Help/Manual.pdf, and the shell opens the
    // file under its real name.
    EXPECT_TRUE(OpenProgramFile(QStringLiteral("help\\manual.PDF")));
    ASSERT_EQ(shell.calls().size(), 1u);
    EXPECT_EQ(shell.calls()[0].kind, plat::ShellCall::OpenDocument);
    EXPECT_EQ(shell.calls()[0].target, f.fileName());

    // A missing file gives false and one message that ends with the name asked for; the shell is
    // not called again.
    EXPECT_FALSE(OpenProgramFile(QStringLiteral("Missing.txt")));
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_TRUE(script.shown()[0].text.endsWith(QStringLiteral("Missing.txt 파일을 찾을 수 없습니다.")));
    EXPECT_EQ(shell.calls().size(), 1u);
    plat::setProgramFolder(saved);
}

TEST(QV_Common, AStreamWriteTheDeviceRefusesIsToldInKorean)
{
    refusing::RefusingDevice device;
    QString message;
    try {
        // The device refuses writes, so the write throws plat::StreamWriteError; the message must
        // not be empty and must contain no Latin letters.
        WriteStreamInteger(device, 1);
    } catch (const plat::StreamWriteError &e) {
        message = e.message();
    }
    EXPECT_FALSE(message.isEmpty());
    EXPECT_FALSE(message.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << message.toStdString();
}

TEST(QV_Common, StreamPrimitivesWriteTheDocumentLayout)
{
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    // Strings are written as a 4-byte little-endian count followed by their bytes, so the empty
    // string is four zero bytes and "abc" takes 4 + 3 bytes.
    WriteStreamString(buf, QString());
    WriteStreamString(buf, QStringLiteral("abc"));
    WriteStreamInteger(buf, -2);
    WriteStreamString(buf, QStringLiteral("라벨"));
    WriteStreamString(buf, QStringLiteral("😀"));
    EXPECT_EQ(buf.data().left(11), QByteArray::fromHex("00000000" "03000000616263"));
    // The integer follows at offset 11 as four little-endian bytes in two's complement.
    EXPECT_EQ(buf.data().mid(11, 4), QByteArray::fromHex("feffffff"));
    // Korean as CP949 (two bytes a syllable); what CP949 lacks as marked UTF-8.
    EXPECT_EQ(buf.data().mid(15, 8), QByteArray::fromHex("04000000B6F3BAA7"));
    // After the Korean string's 4 + 4 bytes, the next string starts at offset 23.
    EXPECT_EQ(buf.data().mid(23), QByteArray::fromHex("07000000EFBBBFF09F9880"));

    buf.seek(0);
    EXPECT_EQ(ReadStreamString(buf), QString());
    EXPECT_EQ(ReadStreamString(buf), QStringLiteral("abc"));
    EXPECT_EQ(ReadStreamInteger(buf), -2);
    EXPECT_EQ(ReadStreamString(buf), QStringLiteral("라벨"));
    EXPECT_EQ(ReadStreamString(buf), QStringLiteral("😀"));
    // The buffer is used up, so one more integer read throws instead of returning a value.
    EXPECT_THROW(ReadStreamInteger(buf), plat::StreamReadError);
}

TEST(QV_Common, DamagedStringCountsAreReadErrors)
{
    // Each damaged count must raise plat::StreamReadError before any text is read or a buffer is
    // allocated for it.
    const QByteArray cases[] = {
        QByteArray::fromHex("ffffffff"),         // negative count
        QByteArray::fromHex("05000000616263"),   // count past the end
        QByteArray::fromHex("ffffff7f"),         // 2 GiB: never allocated
        QByteArray::fromHex("0300"),             // count cut short
    };
    for (const QByteArray &bytes : cases) {
        QBuffer buf;
        buf.setData(bytes);
        buf.open(QIODevice::ReadOnly);
        EXPECT_THROW(ReadStreamString(buf), plat::StreamReadError) << bytes.toHex().constData();
    }
}

TEST(QV_Common, PrinterInfoFromTheSystemsPrinters)
{
    // The fourth value is a printer state and the last list holds state reasons; GetPrinterInfo
    // turns them into the Status text.
    plat::PrinterDescription laser{QStringLiteral("Laser"), QStringLiteral("HP LaserJet"),
                                   QStringLiteral("usb://HP/LaserJet"), 4, {}};
    plat::PrinterDescription jammed{QStringLiteral("Jammed"), QStringLiteral("Epson"),
                                    QStringLiteral("ipp://host/jam"), 4, {QStringLiteral("media-jam-error")}};
    plat::PrinterDescription idle{QStringLiteral("Idle"), QStringLiteral("Canon"),
                                  QStringLiteral("lpd://host/q"), 3, {}};
    // The fixed provider lists three printers with "Laser" as the default; it is removed again at
    // the end of the test.
    plat::setPrinterProvider(std::make_shared<plat::FixedPrinterProvider>(
        QList<plat::PrinterDescription>{laser, jammed, idle}, QStringLiteral("Laser")));
    plat::DialogScript script;

    TPrinterType t;
    GetPrinterInfo(QStringLiteral("Laser"), t, plat::printerProvider()->printerNames());
    EXPECT_EQ(t.DriverName, QStringLiteral("HP LaserJet"));
    EXPECT_EQ(t.PortName, QStringLiteral("usb://HP/LaserJet"));
    EXPECT_EQ(t.Status, QStringLiteral("인쇄 중"));

    GetPrinterInfo(QStringLiteral("Jammed"), t, plat::printerProvider()->printerNames()); // printing and jammed at once
    // A reason's text comes first, then the state's text, joined by ", ".
    EXPECT_EQ(t.Status, QStringLiteral("용지 걸림, 인쇄 중"));
    GetPrinterInfo(QStringLiteral("Idle"), t, plat::printerProvider()->printerNames());
    EXPECT_EQ(t.Status, QStringLiteral("대기상태"));
    EXPECT_TRUE(script.shown().empty());

    // Filled with markers to show that a failed lookup leaves the fields as they were.
    TPrinterType kept{QStringLiteral("d"), QStringLiteral("p"), QStringLiteral("s")};
    GetPrinterInfo(QStringLiteral("Nowhere"), kept, plat::printerProvider()->printerNames());
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("프린터 이름이 올바르지 않습니다."));
    EXPECT_EQ(kept.DriverName, QStringLiteral("d"));
    // An empty name shows no message, so the count stays at 1.
    GetPrinterInfo(QString(), kept, plat::printerProvider()->printerNames());
    EXPECT_EQ(script.shown().size(), 1u);

    // A list filled before the printer went away still names it as gone.
    const QStringList filled{QStringLiteral("Laser"), QStringLiteral("Removed")};
    // The name is in the list handed in but the provider no longer has it; it is reported like an
    // unknown name and leaves the fields alone.
    GetPrinterInfo(QStringLiteral("Removed"), kept, filled);
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[1].text, QStringLiteral("프린터 이름이 올바르지 않습니다."));
    EXPECT_EQ(kept.DriverName, QStringLiteral("d"));
    plat::setPrinterProvider(nullptr);
}

TEST(QV_Common, PrinterStatusTexts)
{
    EXPECT_EQ(PrinterStatusText(1), QStringLiteral("일시 중지됨"));
    EXPECT_EQ(PrinterStatusText(16777216), QStringLiteral("절전 모드"));
    EXPECT_EQ(PrinterStatusText(4096), QStringLiteral("인쇄 작업을 받지 않음"));
    // Two flags together give both texts, joined by ", ".
    EXPECT_EQ(PrinterStatusText(1024 + 8192), QStringLiteral("인쇄 중, 기다리는 중"));
    EXPECT_EQ(PrinterStatusText(0), QStringLiteral("대기상태"));
    // This value yields the same text as 0.
    EXPECT_EQ(PrinterStatusText(33554432), QStringLiteral("대기상태"));
}
