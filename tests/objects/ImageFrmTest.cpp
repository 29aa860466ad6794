// The picture dialog: lightness and contrast from the stored picture, the
// size fields, loading a file, the effects dialog, and scanning from SANE's
// test source.
#include "objects/Image_frm.h"

#include "common/PictureFixtures.h"
#include "common/SaneTestDevice.h"
#include "common/TestEnv.h"
#include "objects/ImageEffects.h"
#include "objects/ImgEffect_Frm.h"
#include "objects/ProEffectImage.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_EffectImage.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "sheet/QV_Commlib.h"
#include "sheet/Spin4.h"
#include "common/DialogTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

using namespace picturefixtures;

namespace {

// Uniform grey RGB32 picture with value v on every channel.
QImage grey(int w, int h, int v)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(qRgb(v, v, v));
    return img;
}

// Each test gets a new dialog from SetUp; dlg is declared last, so it is destroyed before the
// environment, the SANE test device and the script.
class ImageFrmTest : public ::testing::Test {
protected:
    void SetUp() override { dlg = std::make_unique<TImageFrm>(); }
    // The dialog as the main window fills it for a 40 x 20 picture shown at 80 x 40.
    void open(const QImage &picture)
    {
        // Picture and size fields as the main window would fill them; the shown size is twice the
        // own size on both sides.
        dlg->QV_EffectImage1->SetBitmap(picture);
        dlg->sur_WidthSize->setText(QStringLiteral("10.58"));
        dlg->sur_HeightSize->setText(QStringLiteral("5.29"));
        dlg->Img_Width->setText(QStringLiteral("21.17"));
        dlg->Img_Height->setText(QStringLiteral("10.58"));
        // FormShow reads the picture and fields; WaitForSourceList blocks until the scan-source
        // listing has ended, so the tests find a filled source box.
        dlg->FormShow();
        dlg->WaitForSourceList();
    }
    // The messages the dialog script recorded, in order; tests mostly check the last one.
    QStringList messages() const { return testenv::messages(script); }

    testenv::ProgramEnv env;
    sanetest::TestDevice sane;
    // Records messages and runs the callbacks queued with pushModal when a modal dialog opens.
    plat::DialogScript script;
    std::unique_ptr<TImageFrm> dlg;
};

} // namespace

TEST_F(ImageFrmTest, LightnessAndContrastStartFromTheStoredPicture)
{
    open(grey(4, 4, 100));
    // The stored picture is a copy of the picture set in open.
    EXPECT_EQ(dlg->StoredBitmap.pixel(0, 0), qRgb(100, 100, 100));
    dlg->scb_Lightness->setValue(10);
    // Moving the bar writes its position to the edit field.
    EXPECT_EQ(dlg->edt_Lightness->text(), QStringLiteral("10"));
    // Lightness 20 then contrast 3 (the contrast bar at 1).
    QImage expect = grey(4, 4, 100);
    ImageEffects::Lightness(expect, 20);
    ImageEffects::Contrast(expect, 3);
    EXPECT_EQ(dlg->QV_EffectImage1->Bitmap().pixel(1, 1), expect.pixel(1, 1));
    dlg->scb_Lightness->setValue(10); // the same position changes nothing
    EXPECT_EQ(dlg->QV_EffectImage1->Bitmap().pixel(1, 1), expect.pixel(1, 1));

    // Button4 puts both bars back to 1 and the preview back to the stored picture.
    dlg->Button4->click(); // "원본대로"
    EXPECT_EQ(dlg->scb_Lightness->value(), 1);
    EXPECT_EQ(dlg->scb_Contrast->value(), 1);
    EXPECT_EQ(dlg->QV_EffectImage1->Bitmap().pixel(1, 1), qRgb(100, 100, 100));
}

TEST_F(ImageFrmTest, SizeFieldsFollowTheRatioLockAndTheOwnSize)
{
    open(twoColourImage());
    // Locked: twice the own height doubles the width, both ratios 200 %.
    dlg->Img_Height->SetValue(10.58);
    dlg->Img_Height->SetValue(5.29 * 2);
    // 21.16 is the own width 10.58 doubled, not the 21.17 open set, because the ratio lock
    // computes from the own size.
    EXPECT_EQ(dlg->Img_Width->text(), QStringLiteral("21.16"));
    // 10.58 / 5.29 = 200 %.
    EXPECT_EQ(dlg->ratio_Height->text(), QStringLiteral("200 %"));
    EXPECT_EQ(dlg->ratio_Width->text(), QStringLiteral("200 %"));
    // Unlocked: the width stays.
    dlg->Chk_Fixed->setChecked(true);
    dlg->Img_Height->SetValue(30);
    EXPECT_EQ(dlg->Img_Width->text(), QStringLiteral("21.16"));
    // Own size: copied, 100 % twice, spin edits disabled; unchecked enables them.
    dlg->Chk_RealSIze->click();
    EXPECT_EQ(dlg->Img_Height->text(), QStringLiteral("5.29"));
    EXPECT_EQ(dlg->Img_Width->text(), QStringLiteral("10.58"));
    EXPECT_EQ(dlg->ratio_Height->text(), QStringLiteral("100 %"));
    EXPECT_EQ(dlg->ratio_Width->text(), QStringLiteral("100 %"));
    EXPECT_FALSE(dlg->Img_Height->isEnabled());
    dlg->Chk_RealSIze->click();
    EXPECT_TRUE(dlg->Img_Height->isEnabled());
    // Unchecking keeps the copied own height in the field.
    EXPECT_EQ(dlg->Img_Height->text(), QStringLiteral("5.29"));
}

TEST_F(ImageFrmTest, LoadingAFileChangesTheOwnSizeButNotTheSpinEdits)
{
    open(twoColourImage());
    // Writes an 80 x 40 PNG into a temporary directory for the loading button to read.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.png"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(encode(twoColourImage(80, 40), "PNG"));
    f.close();
    const QString width = dlg->Img_Width->text(), height = dlg->Img_Height->text();
    // The file dialog is replaced by a function returning the path, so the button opens no window.
    dlg->OpenPictureDialog1 = [&](QWidget *) { return path; };
    dlg->Button5->click();
    // The new own size 21.17 x 10.58 equals the shown size open set for the 80 x 40 picture.
    EXPECT_EQ(dlg->sur_WidthSize->text(), QStringLiteral("21.17"));
    EXPECT_EQ(dlg->sur_HeightSize->text(), QStringLiteral("10.58"));
    EXPECT_EQ(dlg->ratio_Width->text(), QStringLiteral("99.95 %")); // 21.16 of 21.17
    // The spin edits keep what they showed before the load.
    EXPECT_EQ(dlg->Img_Width->text(), width);
    EXPECT_EQ(dlg->Img_Height->text(), height);
    EXPECT_EQ(dlg->QV_EffectImage1->Bitmap().size(), QSize(80, 40));
    EXPECT_EQ(dlg->StoredBitmap.size(), QSize(80, 40));

    // A path that does not exist must give a message and leave the last loaded picture in the
    // preview.
    dlg->OpenPictureDialog1 = [](QWidget *) { return QStringLiteral("/no/such/file.png"); };
    dlg->Button5->click();
    EXPECT_EQ(messages().back(), QStringLiteral("그림 파일을 읽을 수 없습니다."));
    EXPECT_EQ(dlg->QV_EffectImage1->Bitmap().size(), QSize(80, 40));
}

TEST_F(ImageFrmTest, EffectsDialogResultIsTakenAndOriginalGoesBackBeforeIt)
{
    dlg->Button1->click();
    // Without a picture the effects button only shows a message.
    EXPECT_EQ(messages().back(), QStringLiteral("먼저 편집하기를 원하는 이미지를 불러오십시오."));

    open(grey(6, 4, 100));
    // Runs inside the effects dialog when it opens modally: picks entry 20, previews, applies and
    // accepts with Button1.
    script.pushModal([](QDialog &d) {
        auto &fx = static_cast<TImgEffectForm &>(d);
        EXPECT_TRUE(fx.AutoMatic->isChecked());
        fx.EffectsList->setCurrentRow(20); // Invert
        fx.EffectsListClick();
        fx.Button_APPLY->click();
        fx.Button1->click();
    });
    dlg->Button1->click();
    // Inverted 100 gives 155 in the preview.
    EXPECT_EQ(dlg->QV_EffectImage1->Bitmap().pixel(0, 0), qRgb(155, 155, 155));
    // Cancel keeps the preview.
    script.pushModal([](QDialog &d) {
        auto &fx = static_cast<TImgEffectForm &>(d);
        fx.EffectsList->setCurrentRow(19);
        fx.EffectsListClick();
        fx.Button_APPLY->click();
        fx.Button2->click();
    });
    dlg->Button1->click();
    EXPECT_EQ(dlg->QV_EffectImage1->Bitmap().pixel(0, 0), qRgb(155, 155, 155));
    // Button4 brings back 100: the stored picture was never replaced by the effect results.
    dlg->Button4->click();
    EXPECT_EQ(dlg->QV_EffectImage1->Bitmap().pixel(0, 0), qRgb(100, 100, 100));
}

TEST_F(ImageFrmTest, SourcesEndWithNoneAndTheChoiceIsStored)
{
    // Stores a source name no device has, to see what the dialog does with it.
    WriteRegString(QStringLiteral("SCANDRIVER"), QStringLiteral("TWAINSCAN"), QStringLiteral("gone scanner"),
                   plat::HKEY_CURRENT_USER);
    open(grey(4, 4, 100));
    // At least the test source and NONE.
    ASSERT_GE(dlg->Cbo_ListSources->count(), 2);
    EXPECT_EQ(dlg->Cbo_ListSources->itemText(dlg->Cbo_ListSources->count() - 1), QStringLiteral("NONE"));
    EXPECT_EQ(dlg->Cbo_ListSources->itemText(0), sanetest::TestDevice::firstSource());
    // A stored name that no longer exists leaves NONE, written over it.
    EXPECT_EQ(dlg->Cbo_ListSources->currentText(), QStringLiteral("NONE"));
    EXPECT_EQ(ReadRegString(QStringLiteral("SCANDRIVER"), QStringLiteral("TWAINSCAN"), plat::HKEY_CURRENT_USER),
              QStringLiteral("NONE"));
    // With NONE chosen, scanning only asks for a driver.
    dlg->scanBtn->click();
    EXPECT_EQ(messages().back(), QStringLiteral(" 스캔 드라이버를 선택하십시오. "));

    // Choosing the test source stores it; the next showing selects it.
    dlg->Cbo_ListSources->setCurrentIndex(0);
    // Calls the change handler that stores the choice, then FormShow checks that the next showing
    // selects it.
    dlg->Cbo_ListSourcesChange();
    EXPECT_EQ(ReadRegString(QStringLiteral("SCANDRIVER"), QStringLiteral("TWAINSCAN"), plat::HKEY_CURRENT_USER),
              sanetest::TestDevice::firstSource());
    dlg->FormShow();
    EXPECT_EQ(dlg->Cbo_ListSources->currentText(), sanetest::TestDevice::firstSource());
}

namespace {

// A helper of our own whose list ("fake source") comes once the file go is
// there; each listing adds a line to lists, and pid holds its process id.
QString writeSlowListingHelper(const QString &program)
{
    // The greeting, source and mode records are built by the plat helpers and written as the
    // helper's canned answers.
    const QByteArray greeting = plat::scanRecord('V', plat::kScanGreeting);
    const QString dir = testenv::makeTempDir(QStringLiteral("helper"));
    testenv::writeFile(dir + "/list.bin", greeting + plat::scanSourceRecord("fake:0", "fake source") +
                                              plat::scanRecord('E'));
    testenv::writeFile(dir + "/open.bin", greeting + plat::scanRecord('M', "Color") + plat::scanRecord('E'));
    // The helper is a shell script named ScanHelper in the program folder; any earlier file of
    // that name is removed first.
    const QString helper = QDir(program).filePath(QStringLiteral("ScanHelper"));
    QFile::remove(helper);
    // "--list" writes its pid, adds a line to lists and polls every 0.05 s until go exists before
    // printing list.bin; "--open" prints open.bin at once; other arguments exit 1.
    testenv::writeFile(helper, "#!/bin/sh\nd='" + dir.toUtf8() +
                                   "'\ncase \"$1\" in\n"
                                   "  --list) echo $$ >\"$d/pid\"; echo x >>\"$d/lists\"\n"
                                   "    while [ ! -e \"$d/go\" ]; do sleep 0.05; done\n"
                                   "    exec cat \"$d/list.bin\";;\n"
                                   "  --open) exec cat \"$d/open.bin\";;\nesac\nexit 1\n");
    // Owner execute permission is needed for the script to run.
    QFile::setPermissions(helper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Returns the data folder, where tests create go and read pid and lists.
    return dir;
}

int linesIn(const QString &path)
{
    QFile f(path);
    // Counts newline bytes; a file that cannot be opened counts as 0 lines.
    return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
}

} // namespace

// The dialog answers at once while the sources are listed; the list fills in
// when they come, and they are listed once a run.
TEST_F(ImageFrmTest, TheDialogAnswersWhileTheSourcesAreListed)
{
    const QString dir = writeSlowListingHelper(env.program);
    WriteRegString(QStringLiteral("SCANDRIVER"), QStringLiteral("TWAINSCAN"), QStringLiteral("fake source"),
                   plat::HKEY_CURRENT_USER);
    // Showing starts the shared listing; the helper waits for go, so the listing is still running
    // here.
    dlg->show();
    EXPECT_TRUE(plat::ScanSourceList::shared().Listing());
    // While listing, the source box stays empty.
    EXPECT_EQ(dlg->Cbo_ListSources->count(), 0);
    // Typing reaches the size fields meanwhile.
    dlg->Img_Width->setFocus();
    dlg->Img_Width->selectAll();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    // The key press reaches the field and replaces the selected text with "7" while the listing is
    // still running.
    QApplication::sendEvent(dlg->Img_Width, &key);
    EXPECT_EQ(dlg->Img_Width->text(), QStringLiteral("7"));
    EXPECT_TRUE(plat::ScanSourceList::shared().Listing());

    // Releases the helper, so the listing can end.
    testenv::writeFile(dir + "/go", "");
    ASSERT_TRUE(dlg->WaitForSourceList());
    // The fake source plus NONE.
    EXPECT_EQ(dlg->Cbo_ListSources->count(), 2);
    EXPECT_EQ(dlg->Cbo_ListSources->currentText(), QStringLiteral("fake source"));
    dlg->done(plat::mrCancel);

    // Another showing, and a scan's reloading, take the same list.
    TImageFrm again;
    again.show();
    EXPECT_EQ(again.Cbo_ListSources->currentText(), QStringLiteral("fake source"));
    again.Twain.SettingsWindow = [](QWidget *, plat::Scanner &) { return std::optional<plat::ScanSettings>(); };
    again.scanBtn->click();
    again.done(plat::mrCancel);
    // One line in lists: the helper ran once for both dialogs and the scan.
    EXPECT_EQ(linesIn(dir + "/lists"), 1);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
}

// "취소" of the window the user meets at the scan controls while the sources
// are still listed ends the listing; the next visit lists again.
TEST_F(ImageFrmTest, CancelEndsTheListing)
{
    const QString dir = writeSlowListingHelper(env.program);
    dlg->show();
    ASSERT_TRUE(plat::ScanSourceList::shared().Listing());
    int told = 0;
    // Called while the scan waits for the listing; returning false asks to cancel, and the test
    // expects exactly one call.
    dlg->Twain.ScanProgress = [&](int) {
        ++told;
        // The progress window is looked up by its object name and must be shown with the searching
        // label.
        auto *window = dlg->findChild<QProgressDialog *>(QStringLiteral("ScanProgress"));
        EXPECT_NE(window, nullptr);
        if (window) {
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(window->labelText(), QStringLiteral("스캐너를 찾는 중입니다..."));
        }
        return false;
    };
    dlg->scanBtn->click();
    EXPECT_EQ(told, 1);
    // Cancelling leaves the shared list neither listing nor listed.
    EXPECT_FALSE(plat::ScanSourceList::shared().Listing());
    EXPECT_FALSE(plat::ScanSourceList::shared().Listed());
    QFile pid(dir + "/pid");
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    const pid_t helper = pid.readAll().trimmed().toInt();
    ASSERT_GT(helper, 0);
    // kill with signal 0 only tests whether the process id still exists; a non-zero return means
    // it does not.
    EXPECT_NE(::kill(helper, 0), 0) << "the listing helper was ended";
    EXPECT_EQ(dlg->Cbo_ListSources->count(), 0);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();

    // Without the callback the next wait is not cancelled; go lets the second listing end, and
    // lists then holds two lines.
    dlg->Twain.ScanProgress = nullptr;
    testenv::writeFile(dir + "/go", "");
    ASSERT_TRUE(dlg->WaitForSourceList());
    EXPECT_EQ(dlg->Cbo_ListSources->count(), 2);
    EXPECT_EQ(linesIn(dir + "/lists"), 2);
}

// A dialog closed (or gone) before the listing ends: the late list reaches
// neither it nor a crash; the next showing takes it.
TEST_F(ImageFrmTest, AListEndingAfterTheDialogClosedDoesNotReachIt)
{
    const QString dir = writeSlowListingHelper(env.program);
    // The set-up path is changed in each round; the guard puts the old value back when the test
    // ends, also after a failed ASSERT.
    const QByteArray saneConfig = qgetenv("SANE_CONFIG_DIR");
    const auto restore = qScopeGuard([&] { qputenv("SANE_CONFIG_DIR", saneConfig); });
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "closed");
        // Another set-up: a listing of its own.
        qputenv("SANE_CONFIG_DIR", saneConfig + (destroyed ? "/." : "/./."));
        auto closed = std::make_unique<TImageFrm>();
        closed->show();
        ASSERT_TRUE(plat::ScanSourceList::shared().Listing());
        // done closes the dialog; in the destroyed round it is deleted as well before the list
        // arrives.
        closed->done(plat::mrCancel);
        if (destroyed)
            closed.reset();
        testenv::writeFile(dir + "/go", "");
        // Wait blocks until the listing ends; processEvents then delivers what was queued for the
        // dialogs.
        plat::ScanSourceList::shared().Wait();
        QCoreApplication::processEvents();
        ASSERT_TRUE(plat::ScanSourceList::shared().Listed());
        if (closed) {
            // A closed dialog must not receive the late list.
            EXPECT_EQ(closed->Cbo_ListSources->count(), 0);
        }
        TImageFrm next;
        next.show();
        EXPECT_EQ(next.Cbo_ListSources->count(), 2);
        next.done(plat::mrCancel);
        // Removing go makes the next round's helper wait again.
        QFile::remove(dir + "/go");
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ImageFrmTest, AScanFromTheTestSourceArrivesInThePreview)
{
    open(grey(4, 4, 100));
    // Picks the test source and stores it, as a user choice would.
    dlg->Cbo_ListSources->setCurrentIndex(0);
    dlg->Cbo_ListSourcesChange();
    // The settings window is replaced by one returning fixed settings, so the scan runs without
    // user input.
    dlg->Twain.SettingsWindow = [](QWidget *, plat::Scanner &) {
        return std::optional<plat::ScanSettings>(plat::ScanSettings{QStringLiteral("Gray"), 50});
    };
    dlg->scanBtn->click();
    const QImage &img = dlg->QV_EffectImage1->Bitmap();
    // Only an approximate width is checked, within 2 pixels of 157.
    EXPECT_NEAR(img.width(), 157, 2);
    EXPECT_EQ(img.pixel(5, 5), qRgb(0, 0, 0));
    // The scan also replaces the stored picture, so Button4 would return to it.
    EXPECT_EQ(dlg->StoredBitmap.size(), img.size());
    // The transfer file is gone.
    EXPECT_TRUE(QDir(plat::instanceTempFolder()).entryList({QStringLiteral("scan*")}, QDir::Files).isEmpty());
    // The source list is there again for the next scan.
    EXPECT_EQ(dlg->Cbo_ListSources->currentText(), sanetest::TestDevice::firstSource());
}

TEST(ImgEffectFormTest, EffectsStartFromTheSourceAndTurnsChangeIt)
{
    plat::DialogScript script;
    TImgEffectForm fx;
    // With no source picture, choosing an entry does nothing and the bar stays disabled.
    fx.EffectsList->setCurrentRow(20);
    fx.EffectsListClick(); // no source: nothing
    EXPECT_FALSE(fx.TrackBar->isEnabled());

    QImage src(30, 20, QImage::Format_RGB32);
    src.fill(qRgb(100, 100, 100));
    src.setPixel(0, 0, qRgb(255, 0, 0));
    // The source goes into both the source view and the preview control.
    fx.SrcImage->Picture().SetBitmap(src);
    fx.ProEffectImage->SetBitmap(src);
    // With AutoMatic checked the slider applies the effect at once, as the check below shows
    // without pressing APPLY.
    fx.AutoMatic->setChecked(true);
    fx.EffectsList->setCurrentRow(7); // Lightness: 2 x P
    fx.EffectsListClick();
    EXPECT_TRUE(fx.TrackBar->isEnabled());
    EXPECT_EQ(fx.TrackBar->value(), 1);
    fx.TrackBar->setValue(50);
    // Grey 100 becomes 160 at slider 50.
    EXPECT_EQ(fx.ProEffectImage->Bitmap().pixel(5, 5), qRgb(160, 160, 160));
    fx.TrackBar->setValue(50);
    fx.Button_APPLY->click(); // twice: never compounds
    EXPECT_EQ(fx.ProEffectImage->Bitmap().pixel(5, 5), qRgb(160, 160, 160));

    // Turning left makes 30 x 20 into 20 x 30; the red pixel (0,0) moves to (y, W - 1 - x) = (0,
    // 29).
    fx.TransformSourcePicture(TImgEffectForm::Turn, TImgEffectForm::Left);
    EXPECT_EQ(fx.SrcImage->Picture().Width(), 20);
    EXPECT_EQ(fx.SrcImage->Picture().Height(), 30);
    EXPECT_EQ(fx.ProEffectImage->Bitmap().pixel(0, 29), qRgb(255, 0, 0));
    // Mirroring top-bottom brings it from row 29 back to row 0.
    fx.TransformSourcePicture(TImgEffectForm::Mirror, TImgEffectForm::TopBottom);
    EXPECT_EQ(fx.ProEffectImage->Bitmap().pixel(0, 0), qRgb(255, 0, 0));
}

TEST(ImgEffectFormTest, EveryListEntryRunsAtBothEndsOfTheSlider)
{
    // A gradient, so each effect has varied input to work on.
    QImage src(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            src.setPixel(x, y, qRgb(x * 6, y * 8, (x + y) * 3));
    // Indexes 0..20 at both slider ends; every entry must keep the picture size.
    for (int index = 0; index < 21; ++index)
        for (int p : {1, 100}) {
            TProEffectImage img;
            img.SetBitmap(src);
            TImgEffectForm::ApplyEffect(img, index, p);
            EXPECT_EQ(img.Bitmap().size(), src.size()) << index << " " << p;
        }
    // P = 100: saturation 0 gives grey, posterize 256 gives 0 or 255.
    TProEffectImage sat;
    sat.SetBitmap(src);
    // Entry 9 at P = 100 must give equal channels.
    TImgEffectForm::ApplyEffect(sat, 9, 100);
    const QRgb c = sat.Bitmap().pixel(10, 10);
    EXPECT_TRUE(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c));
    // P = 1: mosaic 0, split light 0, tile 0 and trace 0 change nothing.
    for (int index : {10, 12, 13, 15}) {
        TProEffectImage img;
        img.SetBitmap(src);
        TImgEffectForm::ApplyEffect(img, index, 1);
        EXPECT_EQ(img.Bitmap(), src) << index;
    }
}
