// The barcode dialogs: the symbology list, hints, the options' mapping onto
// the preview, refused data, picture files and the colour help window.
#include "../common/BarcodeScan.h"
#include "../common/TestEnv.h"
#include "objects/BarcodeHelp_Frm.h"
#include "objects/ColorSwatch.h"
#include "objects/QV_2DBarcode.h"
#include "objects/QV_Barcode.h"
#include "objects/QV_DBImage.h"
#include "objects/barcode2_frm.h"
#include "objects/barcode_frm.h"
#include "platform/Canvas.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QtEndian>

#include <algorithm>

namespace {

// Reads at most n bytes from the start of the file, fewer if the file is shorter, and an empty
// array if it cannot be opened; callers check the size they get back.
QByteArray head(const QString &path, int n)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

// An EMF file starts with its header record (type 1) and carries " EMF" at 40.
bool isEmf(const QString &path)
{
    // Forty-four bytes cover the record type at offset 0 and the four signature bytes at 40 to 43.
    // A shorter or unreadable file fails the size test, and the first four bytes must be the
    // little-endian 32-bit value 1.
    const QByteArray h = head(path, 44);
    return h.size() == 44 && h.left(4) == QByteArray::fromHex("01000000") && h.mid(40, 4) == QByteArray(" EMF");
}

// Widths of the rectangles (EMR_RECTANGLE) of an EMF file, in its units, in
// file order.
QList<int> emfRectangleWidths(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray d = f.readAll();
    // Reads a little-endian 32-bit value at a byte offset. It does no bounds check of its own; the
    // loop condition and the size test below keep every read inside the data.
    const auto i32 = [&d](qsizetype at) { return qFromLittleEndian<int32_t>(d.constData() + at); };
    QList<int> widths;
    qsizetype pos = 0;
    // Each EMF record starts with a 32-bit type and a 32-bit size in bytes, so at least 8 bytes
    // must remain before a record is read.
    while (pos + 8 <= d.size()) {
        const int32_t type = i32(pos), size = i32(pos + 4);
        // A size under 8 would stop pos from moving forward, and a size of 0 would loop forever. A
        // record running past the end returns an empty list, so the caller's size assertion fails
        // instead of reading out of range.
        if (size < 8 || pos + size > d.size())
            return {};
        // The bounds of a rectangle record are left, top, right and bottom after the 8-byte
        // header, so its width is right (offset 16) minus left (offset 8). For example, left 10
        // and right 40 give 30. A size of at least 24 keeps both fields inside the record.
        if (type == 43 && size >= 24)
            widths << i32(pos + 16) - i32(pos + 8);
        // Type 14 is the end-of-file record; nothing after it is read.
        if (type == 14)
            break;
        pos += size;
    }
    return widths;
}

} // namespace

// The type list has 52 entries and index 8 is Code 39. The dialog opens on index 0 with data
// "880", which the verdict field reports as valid. The description label follows the selected
// type, and index 9 has no text after the marker.
TEST(BarcodeFrm, CreationListsEverySymbologyAndShowsTheVerdict)
{
    testenv::ProgramEnv env;
    TbarcodeFrm dlg;
    EXPECT_EQ(dlg.Cbo_BarcodeType->count(), 52);
    EXPECT_EQ(dlg.Cbo_BarcodeType->itemText(8), QStringLiteral("CODE-39"));
    EXPECT_EQ(dlg.Cbo_BarcodeType->currentIndex(), 0);
    EXPECT_EQ(dlg.Edt_BarcodeValue->text(), QStringLiteral("880"));
    EXPECT_EQ(dlg.Edt_Error->text(), QStringLiteral("OK"));
    EXPECT_EQ(dlg.Lbl_Desciption->text(),
              QStringLiteral("* 국가코드(3자리) + 회사코드(4자리) + 제품코드(5자리) = 12자리"));
    EXPECT_TRUE(dlg.Chk_Parity->isChecked());
    EXPECT_FALSE(dlg.Chk_StartEnd->isChecked());
    dlg.Cbo_BarcodeType->setCurrentIndex(9);
    EXPECT_EQ(dlg.Lbl_Desciption->text(), QStringLiteral("* "));
}

// Selecting index 19 checks the start/end box and turns on the preview's light margins. Moving on
// to index 9 afterwards does not clear the box again.
TEST(BarcodeFrm, UpcACheckesTheIndicatorsAndLeavesThem)
{
    testenv::ProgramEnv env;
    TbarcodeFrm dlg;
    dlg.Cbo_BarcodeType->setCurrentIndex(19);
    EXPECT_TRUE(dlg.Chk_StartEnd->isChecked());
    EXPECT_TRUE(dlg.prv_Barcode->ShowLightMargins());
    dlg.Cbo_BarcodeType->setCurrentIndex(9);
    EXPECT_TRUE(dlg.Chk_StartEnd->isChecked());
}

// The object's settings pass into the dialog through LoadFromBarcode: a margin of 2.5 checks the
// margin box and a justify value of 2 becomes align index 2. The preview's settings are then
// copied into a fresh object to read them back.
TEST(BarcodeFrm, ParityDrivesParityAndCheckDigit)
{
    testenv::ProgramEnv env;
    TQV_Barcode object;
    object.SetAutoParity(false);
    object.SetShowCheckDigit(true);
    object.SetCodeType(9);
    object.SetCaption(QStringLiteral("ABC"));
    object.SetMarginSize(2.5);
    object.SetJustifyText(2);
    TbarcodeFrm dlg;
    dlg.LoadFromBarcode(&object);
    EXPECT_FALSE(dlg.Chk_Parity->isChecked());
    EXPECT_TRUE(dlg.Chk_Margin->isChecked());
    EXPECT_EQ(dlg.AlignIndex(), 2);
    TQV_Barcode back;
    TbarcodeFrm::CopyBarcode(dlg.prv_Barcode, &back);
    EXPECT_FALSE(back.AutoParity());
    // The unchecked parity box also turns off the check digit, although the source object had it
    // on.
    EXPECT_FALSE(back.ShowCheckDigit());
    EXPECT_EQ(back.CodeType(), 9);
    EXPECT_EQ(back.Caption(), QStringLiteral("ABC"));
    EXPECT_DOUBLE_EQ(back.MarginSize(), 2.5);
    EXPECT_EQ(back.JustifyText(), 2);
    // Unchecking the margin sends 0.
    dlg.Chk_Margin->setChecked(false);
    EXPECT_DOUBLE_EQ(dlg.prv_Barcode->MarginSize(), 0.0);
}

// The DialogScript records every message box shown while it lives, so the messages can be read
// without showing anything.
TEST(BarcodeFrm, OkRefusesDataTheSymbologyRejects)
{
    testenv::ProgramEnv env;
    plat::DialogScript script;
    TbarcodeFrm dlg;
    dlg.Cbo_BarcodeType->setCurrentIndex(0);
    dlg.Edt_BarcodeValue->setText(QStringLiteral("ABC"));
    // The verdict field updates as soon as the data changes, before OK is pressed.
    EXPECT_EQ(dlg.Edt_Error->text(), QStringLiteral("이 바코드에 쓸 수 없는 문자가 있습니다."));
    dlg.Tz_BitBtn1Click();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("데이터 입력 오류입니다. 다시 입력하여 주십시오."));
    // A rejected OK shows exactly one message and leaves the result at 0, so the dialog stays
    // open.
    EXPECT_EQ(dlg.result(), 0);
    dlg.Edt_BarcodeValue->setText(QStringLiteral("880123456789"));
    dlg.Tz_BitBtn1Click();
    EXPECT_EQ(dlg.result(), plat::mrOk);
}

// Format 2 writes an EMF file and format 1 a BMP file. A bare path gets the matching lower-case
// extension added.
TEST(BarcodeFrm, PicturesAreRealBmpAndEmfFiles)
{
    testenv::ProgramEnv env;
    const QString dir = testenv::makeTempDir();
    TbarcodeFrm dlg;
    dlg.Cbo_BarcodeType->setCurrentIndex(9);
    dlg.Edt_BarcodeValue->setText(QStringLiteral("PIC-1"));
    ASSERT_TRUE(dlg.SavePicture(dir + QStringLiteral("/a"), 2));
    EXPECT_TRUE(isEmf(dir + QStringLiteral("/a.emf")));
    ASSERT_TRUE(dlg.SavePicture(dir + QStringLiteral("/b"), 1));
    const QImage bmp(dir + QStringLiteral("/b.bmp"), "BMP");
    ASSERT_FALSE(bmp.isNull());
    // At the default settings this data gives a bitmap of 401 by 57 pixels, and the file carries
    // the BMP signature.
    EXPECT_EQ(bmp.size(), QSize(401, 57));
    EXPECT_EQ(head(dir + QStringLiteral("/b.bmp"), 2), QByteArray("BM"));
    // Only the exact lower-case extensions write anything.
    EXPECT_FALSE(dlg.SavePicture(dir + QStringLiteral("/c.BMP"), 1));
    EXPECT_FALSE(dlg.SavePicture(dir + QStringLiteral("/d.png"), 1));
    // A refused save must also leave no file behind.
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/c.BMP")));
    // Invalid data writes nothing.
    dlg.Cbo_BarcodeType->setCurrentIndex(0);
    dlg.Edt_BarcodeValue->setText(QStringLiteral("ABC"));
    // Even with the correct extension, data the symbology refuses makes the save fail.
    EXPECT_FALSE(dlg.SavePicture(dir + QStringLiteral("/e.emf"), 2));
}

// The inner scope destroys the first script and dialog before the page is copied in. The second
// construction therefore starts with an empty record of shown messages.
TEST(BarcodeHelpFrm, ShowsTheShippedPageOrSaysItIsMissing)
{
    testenv::ProgramEnv env;
    {
        plat::DialogScript script;
        TBarcodeHelpFrm help;
        // With no page under the program folder, the constructor itself shows one message and
        // leaves PagePath empty.
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text, QStringLiteral("바코드 색상에 관한 도움말을 찾을 수 없습니다."));
        EXPECT_TRUE(help.PagePath.isEmpty());
    }
    QDir(env.program).mkpath(QStringLiteral("Help/Barcode"));
    QFile::copy(testenv::sourcePath(QStringLiteral("data/Help/Barcode/Barcode.htm")),
                env.program + QStringLiteral("/Help/Barcode/Barcode.htm"));
    plat::DialogScript script;
    TBarcodeHelpFrm help;
    EXPECT_TRUE(script.shown().empty());
    EXPECT_EQ(help.windowTitle(), QStringLiteral("BarcodeHelpFrm"));
    EXPECT_TRUE(help.WebBrowser1->toPlainText().contains(QStringLiteral("바코드 색상조합시 주의할 점")));
}

// Index 3 has its own mode list, whose first entry is shown. Mode index 1 reaches the preview as
// Mode 1, and changing the data puts the mode back at index 0.
TEST(Barcode2Frm, TypesModesAndCopy)
{
    testenv::ProgramEnv env;
    Tbarcode2Frm dlg;
    EXPECT_EQ(dlg.Cbo_BarcodeType->count(), 5);
    EXPECT_EQ(dlg.Edt_BarcodeValue->text(), QStringLiteral("Vellora 2D Barcode"));
    EXPECT_EQ(dlg.Cbo_BarcodeMode->count(), 5); // Aztec: automatic and four levels
    dlg.Cbo_BarcodeType->setCurrentIndex(3);
    EXPECT_EQ(dlg.Cbo_BarcodeMode->itemText(0), QStringLiteral("모드 4"));
    dlg.Cbo_BarcodeMode->setCurrentIndex(1);
    EXPECT_EQ(dlg.prv_2DBarcode->Mode(), 1);
    dlg.Edt_BarcodeValue->setText(QStringLiteral("X"));
    EXPECT_EQ(dlg.Cbo_BarcodeMode->currentIndex(), 0); // typing resets the mode
    EXPECT_EQ(dlg.Edt_Error->text(), QStringLiteral("OK"));
    dlg.SetBarColor(plat::clNavy);
    TQV_2DBarcode target;
    // CopyTo2DBarcode carries the type, the data and the bar colour set with SetBarColor into the
    // target object.
    dlg.CopyTo2DBarcode(&target);
    EXPECT_EQ(target.CodeType(), 3);
    EXPECT_EQ(target.Caption(), QStringLiteral("X"));
    EXPECT_EQ(target.ForeColor(), plat::clNavy);

    const QString dir = testenv::makeTempDir();
    // Saving the same bare path in both formats writes two separate files, m.emf and m.bmp.
    ASSERT_TRUE(dlg.SavePicture(dir + QStringLiteral("/m"), 2));
    EXPECT_TRUE(isEmf(dir + QStringLiteral("/m.emf")));
    ASSERT_TRUE(dlg.SavePicture(dir + QStringLiteral("/m"), 1));
    EXPECT_FALSE(QImage(dir + QStringLiteral("/m.bmp")).isNull());
}

// "도움말" opens the help page named in the shipped Label.dat beside the
// program, or says that it is missing.
TEST(BarcodeFrm, HelpButtonsOpenTheShippedPages)
{
    // The help button takes the page name from Label.dat, so the shipped copy is placed beside the
    // program. The ShellRecorder records open requests instead of starting anything.
    testenv::ProgramEnv env;
    QFile::copy(testenv::sourcePath(QStringLiteral("data/Label.dat")), env.program + QStringLiteral("/Label.dat"));
    plat::ShellRecorder shell;
    {
        plat::DialogScript script;
        TbarcodeFrm dlg;
        // Without the pages, a click shows one "file not found" message and makes no shell
        // request.
        dlg.Button1->click();
        EXPECT_TRUE(shell.calls().empty());
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_TRUE(script.shown()[0].text.endsWith(QStringLiteral(" 파일을 찾을 수 없습니다.")));
    }
    QDir(env.program).mkpath(QStringLiteral("Help/Barcode"));
    for (const char *name : {"Barcode1D.htm", "Barcode2D.htm"})
        QFile::copy(testenv::sourcePath(QStringLiteral("data/Help/Barcode/") + QLatin1String(name)),
                    env.program + QStringLiteral("/Help/Barcode/") + QLatin1String(name));
    // With both pages in place, each dialog opens its own page, recorded in click order.
    TbarcodeFrm dlg;
    dlg.Button1->click();
    Tbarcode2Frm dlg2;
    dlg2.Button1->click();
    ASSERT_EQ(shell.calls().size(), 2u);
    EXPECT_TRUE(shell.calls()[0].target.endsWith(QStringLiteral("Help/Barcode/Barcode1D.htm")));
    EXPECT_TRUE(shell.calls()[1].target.endsWith(QStringLiteral("Help/Barcode/Barcode2D.htm")));
}

// Code 128 saved as EMF from the dialog and placed back as a picture: every
// bar is a whole number of modules in the metafile's units, and the picture
// scans at every size it is drawn at.
TEST(BarcodeFrm, Code128EmfHasWholeModulesAndScansAtEveryScale)
{
    testenv::ProgramEnv env;
    const QString dir = testenv::makeTempDir();
    TbarcodeFrm dlg;
    dlg.Cbo_BarcodeType->setCurrentIndex(9);
    // The test relies on index 9 being Code 128; this assertion stops it early if the list order
    // changes.
    ASSERT_EQ(dlg.Cbo_BarcodeType->currentText().toUpper(), QStringLiteral("CODE-128"));
    for (const char *data : {"EMF-7", "PIC-1", "VELLORA-0001", "880123456789", "A"}) {
        SCOPED_TRACE(data);
        dlg.Edt_BarcodeValue->setText(QLatin1String(data));
        const QString path = dir + QStringLiteral("/c");
        // Removing the old file first means a save that silently writes nothing cannot pass on the
        // previous file.
        QFile::remove(path + QStringLiteral(".emf"));
        ASSERT_TRUE(dlg.SavePicture(path, 2));
        // The first rectangle is the background; the others are the bars.
        const QList<int> widths = emfRectangleWidths(path + QStringLiteral(".emf"));
        // More than four rectangles means the background plus at least four bars.
        ASSERT_GT(widths.size(), 4);
        const QList<int> bars = widths.mid(1);
        // The narrowest bar is taken as the module. Every bar must then be a whole multiple of it:
        // with a module of 3, widths 3, 6, 9 and 12 pass, and 7 fails.
        const int module = *std::min_element(bars.begin(), bars.end());
        ASSERT_GT(module, 0);
        for (int w : bars)
            EXPECT_EQ(w % module, 0) << w << " of module " << module;

        TQV_DBImage picture;
        // Stretching makes the picture fill whatever bounds it is given, so each scale below
        // really changes the drawn size.
        picture.SetStretch(true);
        ASSERT_TRUE(picture.Picture().LoadFromFile(path + QStringLiteral(".emf")));
        const QSize own(picture.Picture().Width(), picture.Picture().Height());
        for (double scale : {0.5, 0.75, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
            // Each size is the picture's own size times the scale, rounded. For example, a width
            // of 200 at scale 1.1 gives 220, and at 0.75 gives 150.
            const QSize size(qRound(own.width() * scale), qRound(own.height() * scale));
            picture.SetBounds(0, 0, size.width(), size.height());
            QImage img(size, QImage::Format_RGB32);
            img.fill(Qt::white);
            // The canvas paints into a white RGB32 image so the scanner sees dark bars on a light
            // ground. end() finishes the drawing before the image is scanned.
            plat::Canvas canvas(&img);
            picture.Paint(canvas);
            canvas.end();
            // The decoded text must match the data exactly at every scale, not just contain it.
            EXPECT_EQ(scantest::scan(img).text, QLatin1String(data)) << "drawn at " << scale << " of " << own.width();
        }
    }
}
