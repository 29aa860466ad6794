// Pictures on the main window: the picture and clip-art tools and the Insert
// menu item with the file dialog answered by the test, proportions, the
// picture dialog on double-click, and picture records.
#include "MainFormTestUtil.h"

#include "common/PictureFixtures.h"
#include "common/SaneTestDevice.h"
#include "desktop/ObjectRecord.h"
#include "objects/Image_frm.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_EffectImage.h"
#include "platform/ControlContainer.h"
#include "sheet/Handles1.h"
#include "sheet/Spin4.h"
#include "common/DialogTexts.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace mainformtest;
using namespace picturefixtures;

namespace {

// Fixture on a shown main window whose picture file dialog is replaced. The dialog handler returns
// answerPath and notes each starting folder in folders; tests set answerPath before clicking a
// tool.
class MainFormPictureTest : public ShownMainFormTest {
protected:
    void SetUp() override
    {
        ShownMainFormTest::SetUp();
        // The handler does no file dialog of its own: it notes the folder the dialog would open at
        // and returns answerPath, so an empty answerPath stands for no file chosen.
        form->PictureDialogHandler = [this](TMainForm *, const QString &folder) {
            folders << folder;
            return answerPath;
        };
    }
    // Writes bytes to a file in the temporary folder and returns its path, ready to become
    // answerPath.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // A stretched 80 x 40 picture holding twoColourImage(), selected.
    TQV_DBImage *selectedStretchedPicture()
    {
        // 80 x 40 bounds over a 40 x 20 bitmap give a scale of 2 in both directions, which the
        // dialog and zoom tests start from.
        auto *p = addObject<TQV_DBImage>(QRect(40, 30, 80, 40));
        p->SetStretch(true);
        p->Picture().SetBitmap(twoColourImage());
        // Attaching to the stretch handle selects the picture; StretchHandle1DblClick and the turn
        // commands act on what the handle holds.
        form->StretchHandle1->Attach(p);
        return p;
    }
    // Walks the content's controls and keeps only the pictures; tests take back() as the one
    // placed last.
    QList<TQV_DBImage *> pictures() const
    {
        QList<TQV_DBImage *> list;
        for (plat::GraphicControl *c : content()->controls())
            if (auto *p = dynamic_cast<TQV_DBImage *>(c))
                list << p;
        return list;
    }
    QStringList messages() const { return testenv::messages(script); }

    sanetest::TestDevice sane; // the picture dialog looks for scanners
    // Holds every file that file() writes; QTemporaryDir removes it with the fixture.
    QTemporaryDir dir;
    // Path the dialog handler returns; empty means the dialog was cancelled.
    QString answerPath;
    // Starting folder of every dialog opened, in order, so a test can count the openings and check
    // each folder.
    QStringList folders;
};

} // namespace

TEST_F(MainFormPictureTest, EachFormatIsPlacedStretchedInItsProportions)
{
    ASSERT_NE(form->N31, nullptr);
    EXPECT_EQ(form->N31->text(), QStringLiteral("그림"));
    // With creation undo on, each placed picture must record exactly one undo call, checked below.
    form->Options.UndoCreateFlag = true;
    const int w = form->WorkLabel()->Width(), h = form->WorkLabel()->Height();
    int n = 0;
    for (const FormatCase &f : availableFormats()) {
        SCOPED_TRACE(f.name);
        // The index n keeps file names apart, and the lowercased format name becomes the
        // extension.
        answerPath = file(QStringLiteral("pic%1.%2").arg(n).arg(QString::fromLatin1(f.name).toLower()), f.bytes);
        undoCalls = 0;
        // n is 0 on the first pass, so even passes use the ImgBtn tool button and odd ones the N31
        // menu item; both routes must place alike.
        if (n++ % 2)
            form->N31->trigger();
        else
            form->ToolButton(QStringLiteral("ImgBtn"))->click();
        // n has already been incremented, so it equals the count of pictures placed so far.
        ASSERT_EQ(pictures().size(), n);
        TQV_DBImage *p = pictures().back();
        EXPECT_TRUE(p->Stretch());
        EXPECT_FALSE(p->AutoSize());
        EXPECT_FALSE(p->Transparent());
        EXPECT_FALSE(p->Picture().Empty());
        // The picture is placed between 10 and 10 plus a fifth of the work label's size, in both
        // directions.
        EXPECT_GE(p->Left(), 10);
        EXPECT_LE(p->Left(), 10 + w / 5);
        EXPECT_GE(p->Top(), 10);
        EXPECT_LE(p->Top(), 10 + h / 5);
        // The larger scale brought down to the smaller one.
        const double sx = double(p->Width()) / p->Picture().Width();
        const double sy = double(p->Height()) / p->Picture().Height();
        EXPECT_NEAR(sx, sy, 0.04);
        // (w + 1) / 2 rounds half the work label up, so odd sizes allow the extra pixel.
        EXPECT_LE(p->Width(), (w + 1) / 2);
        EXPECT_LE(p->Height(), (h + 1) / 2);
        EXPECT_EQ(form->Selection(), QList<plat::GraphicControl *>({p}));
        EXPECT_EQ(undoCalls, 1);
        EXPECT_TRUE(form->Modified);
        EXPECT_TRUE(bool(p->OnMouseDown));
    }
}

TEST_F(MainFormPictureTest, TheDialogStartsInThePictureOrClipArtFolder)
{
    form->Options.ImgFolder = QStringLiteral("/pictures");
    form->Options.ClipartFolder = QStringLiteral("/clipart");
    // Each case gives the tool, both folder flags and the folder expected; a flag that is off for
    // the tool used gives an empty folder.
    struct Case { bool clipart, imgFlag, clipFlag; const char *folder; };
    for (const Case c : {Case{false, true, true, "/pictures"}, Case{true, true, true, "/clipart"},
                         Case{true, true, false, ""}, Case{false, false, true, ""}}) {
        form->Options.ImgFolderFlag = c.imgFlag;
        form->Options.ClipartFolderFlag = c.clipFlag;
        folders.clear();
        // Clearing answerPath makes every dialog count as cancelled, so the loop must leave no
        // picture behind.
        answerPath.clear();
        form->ToolButton(QLatin1String(c.clipart ? "ClipartBtn" : "ImgBtn"))->click();
        ASSERT_EQ(folders.size(), 1);
        EXPECT_EQ(folders[0], QLatin1String(c.folder));
    }
    EXPECT_TRUE(pictures().isEmpty()) << "cancelled dialogs make nothing";
    // A cancelled dialog also leaves no tool active.
    EXPECT_EQ(form->ToolCode, 0);
}

TEST_F(MainFormPictureTest, UnreadableOrRefusedFilesMakeNothing)
{
    answerPath = file(QStringLiteral("bad.png"), "not a picture");
    form->ToolButton(QStringLiteral("ImgBtn"))->click();
    EXPECT_TRUE(pictures().isEmpty());
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().back().startsWith(QStringLiteral("그림 파일을 읽을 수 없습니다.")));

    // A file above 4,000,000 bytes asks first; No makes nothing, Yes loads it.
    QByteArray big = encode(twoColourImage(), "PNG");
    // Whatever the PNG's own size, the 4,000,001 appended bytes put the file above the
    // 4,000,000-byte limit.
    big.append(QByteArray(4000001, '\0')); // trailing bytes after IEND are ignored
    answerPath = file(QStringLiteral("big.png"), big);
    // Queued answers are taken by message boxes in order: No for this click, then Yes for the
    // next.
    script.push(plat::IDNO);
    form->ToolButton(QStringLiteral("ImgBtn"))->click();
    EXPECT_EQ(script.shown().back().caption, QStringLiteral("이미지 불러오기"));
    EXPECT_TRUE(pictures().isEmpty());
    script.push(plat::IDYES);
    form->ToolButton(QStringLiteral("ImgBtn"))->click();
    EXPECT_EQ(pictures().size(), 1);
}

// A 12000 x 9000 photo is read scaled down in its proportions; a picture
// too large even for that is told as too large.
TEST_F(MainFormPictureTest, LargePhotosAreReadScaledOrToldTooLarge)
{
    // 12000 x 9000 is 108,000,000 pixels, above the 24 x 1024 x 1024 = 25,165,824 allowed; at 4:3
    // the width can then be at most about 5793, and the test wants at least 4000.
    answerPath = file(QStringLiteral("photo.jpg"), flatJpeg(12000, 9000));
    form->ToolButton(QStringLiteral("ImgBtn"))->click();
    EXPECT_TRUE(messages().isEmpty());
    ASSERT_EQ(pictures().size(), 1);
    const plat::Picture &picture = pictures().front()->Picture();
    EXPECT_EQ(picture.Kind(), plat::GraphicKind::Jpeg);
    EXPECT_LE(double(picture.Width()) * picture.Height(), 24.0 * 1024 * 1024);
    EXPECT_GE(picture.Width(), 4000);
    EXPECT_NEAR(double(picture.Width()) / picture.Height(), 12000.0 / 9000, 0.01);

    // 16000 x 16000 is refused with a message, and the one picture already placed stays the only
    // one.
    answerPath = file(QStringLiteral("huge.bmp"), bmpHeader(16000, 16000));
    form->ToolButton(QStringLiteral("ImgBtn"))->click();
    EXPECT_EQ(pictures().size(), 1);
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().back().startsWith(QStringLiteral("그림이 너무 커서 읽을 수 없습니다.")));
}

TEST_F(MainFormPictureTest, DoubleClickEditsThePictureInItsDialog)
{
    // With modify undo on, the dialog's OK must record exactly one undo call.
    form->Options.UndoModifyFlag = true;
    auto *p = selectedStretchedPicture(); // 40 x 20
    // The queued callback runs when the picture dialog is shown modally; it checks the fields,
    // edits them and clicks Button2.
    script.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TImageFrm &>(d);
        // The height, set last, recomputes the width from the rounded own size.
        EXPECT_EQ(dlg.ratio_Width->text(), QStringLiteral("200 %"));
        EXPECT_EQ(dlg.ratio_Height->text(), QStringLiteral("200 %"));
        EXPECT_EQ(dlg.sur_WidthSize->text(), QStringLiteral("10.58"));
        EXPECT_EQ(dlg.Img_Height->text(), QStringLiteral("10.58"));
        EXPECT_EQ(dlg.Img_Width->text(), QStringLiteral("21.16"));
        EXPECT_EQ(dlg.QV_EffectImage1->Bitmap().size(), QSize(40, 20));
        // With the ratio lock on, the width follows the height.
        dlg.Img_Height->SetValue(21.17);
        EXPECT_NEAR(dlg.Img_Width->Value(), 42.34, 1e-9);
        EXPECT_EQ(dlg.ratio_Height->text(), QStringLiteral("400.19 %"));
        dlg.Chk_Fixed->setChecked(true);
        dlg.Button2->click();
    });
    // Doubling both sizes turns the 80 x 40 object into 160 x 80.
    form->StretchHandle1DblClick(form->StretchHandle1);
    EXPECT_EQ(p->Width(), 160);
    EXPECT_EQ(p->Height(), 80);
    EXPECT_TRUE(p->Fixed());
    EXPECT_EQ(p->Picture().Kind(), plat::GraphicKind::Bitmap);
    EXPECT_EQ(undoCalls, 1);
    EXPECT_TRUE(form->Selection().isEmpty());
    EXPECT_TRUE(form->Modified);

    // A metafile picture has no dialog.
    p->Picture().LoadFromBytes(metafilefixtures::makeEmf());
    form->StretchHandle1->Attach(p);
    // Modified is cleared so the next checks show the metafile path changed nothing.
    form->Modified = false;
    form->StretchHandle1DblClick(form->StretchHandle1);
    EXPECT_EQ(messages().back(), QStringLiteral("메타 파일은 색상 수정을 할 수 없습니다."));
    EXPECT_FALSE(form->Modified);
    EXPECT_TRUE(form->Selection().isEmpty());
}

// The turn and mirror commands turn the picture itself.
TEST_F(MainFormPictureTest, TurnAndMirrorCommandsTurnThePicture)
{
    auto *p = addObject<TQV_DBImage>(QRect(40, 30, 80, 40));
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(0, 0, qRgb(255, 0, 0)); // red at the top left
    p->Picture().SetBitmap(image);
    form->StretchHandle1->Attach(p);
    // Each command acts on the picture the handle holds, so it is attached again before each one.
    form->N901->trigger(); // a quarter turn to the left: red goes to the bottom left
    QImage turned = p->Picture().ToBitmap();
    ASSERT_EQ(turned.size(), QSize(2, 4));
    EXPECT_EQ(QColor(turned.pixel(0, 3)), QColor(Qt::red));
    // The 80 x 40 box keeps its centre (80, 50) and turns to 40 x 80: left 80 - 20 = 60, top 50 -
    // 40 = 10.
    EXPECT_EQ(p->BoundsRect(), QRect(60, 10, 40, 80));
    form->StretchHandle1->Attach(p);
    // After the turn the bitmap is 2 x 4 with red at (0, 3); left and right exchanged moves it to
    // (1, 3), then top and bottom to (1, 0).
    form->N53->trigger(); // left and right exchanged
    turned = p->Picture().ToBitmap();
    EXPECT_EQ(QColor(turned.pixel(1, 3)), QColor(Qt::red));
    form->StretchHandle1->Attach(p);
    form->N54->trigger(); // top and bottom exchanged
    turned = p->Picture().ToBitmap();
    EXPECT_EQ(QColor(turned.pixel(1, 0)), QColor(Qt::red));
    EXPECT_TRUE(form->Modified);
}

TEST_F(MainFormPictureTest, PicturesAreRecordsOfCode24)
{
    // Registration lets ReadPanelObjects create the picture again from its record code.
    RegisterStreamClasses();
    plat::ControlContainer panel;
    auto *p = new TQV_DBImage;
    p->SetBounds(1, 2, 30, 40);
    p->SetStretch(true);
    p->Picture().LoadFromBytes(encode(twoColourImage(), "JPEG"));
    p->SetParent(&panel);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_EQ(WritePanelObjects(out, panel, true), 1);
    // The bytes 18 00 00 00 are 24 in little-endian order, the code in the test's name, after four
    // zero bytes.
    EXPECT_EQ(out.data().left(8), QByteArray::fromHex("0000000018000000"));

    plat::ControlContainer back;
    QBuffer in;
    in.setData(out.data());
    in.open(QIODevice::ReadOnly);
    const auto objects = ReadPanelObjects(in, back);
    ASSERT_EQ(objects.size(), 1u);
    auto *q = dynamic_cast<TQV_DBImage *>(objects[0]);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->Picture().Kind(), plat::GraphicKind::Jpeg);
    // Equal source bytes show that the JPEG comes back as it was stored, not encoded again.
    EXPECT_EQ(q->Picture().SourceBytes(), p->Picture().SourceBytes());
    EXPECT_EQ(q->BoundsRect(), p->BoundsRect());

    QBuffer sel;
    sel.open(QIODevice::WriteOnly);
    EXPECT_TRUE(WriteSelectedObject(sel, *q));
    // A selected object's record starts straight with the code, without the four leading bytes of
    // the panel form.
    EXPECT_EQ(sel.data().left(4), QByteArray::fromHex("18000000"));
}

TEST_F(MainFormPictureTest, AScanFromTheTestSourceLandsInThePictureObject)
{
    auto *p = selectedStretchedPicture();
    script.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TImageFrm &>(d);
        // The source list fills from the test device; the scan source can be chosen only once it
        // is there.
        ASSERT_TRUE(dlg.WaitForSourceList());
        const int source = dlg.Cbo_ListSources->findText(sanetest::TestDevice::firstSource());
        ASSERT_GE(source, 0);
        dlg.Cbo_ListSources->setCurrentIndex(source);
        dlg.Cbo_ListSourcesChange();
        // The settings window is replaced so the scan runs without a window, with the settings the
        // lambda returns.
        dlg.Twain.SettingsWindow = [](QWidget *, plat::Scanner &) {
            return std::optional<plat::ScanSettings>(plat::ScanSettings{QStringLiteral("Color"), 50});
        };
        dlg.scanBtn->click();
        dlg.Button2->click();
    });
    form->StretchHandle1DblClick(form->StretchHandle1);
    EXPECT_EQ(p->Picture().Kind(), plat::GraphicKind::Bitmap);
    EXPECT_NEAR(p->Picture().Width(), 157, 2);
    // The mask drops alpha, so only the colour of pixel (20, 20) is compared with black.
    EXPECT_EQ(p->Picture().Image().pixel(20, 20) & 0xFFFFFF, 0u);
}

TEST_F(MainFormPictureTest, ZoomBringsEveryFreePictureToItsProportions)
{
    auto *freeOne = addObject<TQV_DBImage>(QRect(10, 10, 80, 80));
    freeOne->Picture().SetBitmap(twoColourImage()); // 40 x 20: scales 2 and 4
    auto *fixed = addObject<TQV_DBImage>(QRect(10, 100, 80, 80));
    fixed->Picture().SetBitmap(twoColourImage());
    fixed->SetFixed(true);
    auto *empty = addObject<TQV_DBImage>(QRect(100, 10, 80, 80));
    // freeOne, 80 x 80 over 40 x 20, has scales 2 and 4; the larger comes down to 2, giving 80 x
    // 40, while the fixed and the empty picture keep their height.
    form->KeepAllPictureAspects();
    EXPECT_EQ(freeOne->Width(), 80);
    EXPECT_EQ(freeOne->Height(), 40);
    EXPECT_EQ(fixed->Height(), 80);
    EXPECT_EQ(empty->Height(), 80);

    // After the frame has resized one picture, the larger scale comes down.
    form->StretchHandle1->Attach(freeOne);
    // The width goes from 80 to 120 at height 40: scale 3 across against 2 down, so the width
    // comes back to 80.
    form->StretchHandle1->SetWidth(form->StretchHandle1->Width() + 40); // 120 x 40: scales 3 and 2
    form->KeepPictureAspect(freeOne);
    EXPECT_EQ(freeOne->Width(), 80);
    EXPECT_EQ(freeOne->Height(), 40);
    // Within 0.04 nothing changes.
    freeOne->SetBounds(10, 10, 81, 40);
    form->KeepPictureAspect(freeOne);
    EXPECT_EQ(freeOne->Width(), 81);

    // A photo drawn much smaller than its pixels still comes to its
    // proportions: 4000 x 3000 in 100 x 50 (scales 0.025 and 0.0167).
    QImage photo(4000, 3000, QImage::Format_RGB32);
    photo.fill(Qt::red);
    freeOne->Picture().SetBitmap(photo);
    freeOne->SetBounds(10, 10, 100, 50);
    // The smaller scale, 50 / 3000, gives a width of 4000 x 0.01667 = 66.7, rounded to 67.
    form->KeepPictureAspect(freeOne);
    EXPECT_EQ(freeOne->Width(), 67);
    EXPECT_EQ(freeOne->Height(), 50);
    // Within 4 % of its scale nothing changes: 4000 x 3000 in 66 x 50.
    freeOne->SetBounds(10, 10, 66, 50);
    form->KeepPictureAspect(freeOne);
    EXPECT_EQ(freeOne->Width(), 66);
}

// A size that is no number is refused with the Korean conversion message; the
// object keeps its size.
TEST_F(MainFormPictureTest, ASizeThatIsNoNumberIsRefusedInKorean)
{
    auto *p = selectedStretchedPicture();
    script.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TImageFrm &>(d);
        // "1.2." holds two points, so it cannot convert, and OK must show the message instead of
        // resizing.
        dlg.Img_Width->setText(QStringLiteral("1.2."));
        dlg.Button2->click();
    });
    form->StretchHandle1DblClick(form->StretchHandle1);
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_EQ(messages().back(), QStringLiteral("'1.2.'은(는) 올바른 실수 값이 아닙니다."));
    // The refused size leaves the 80 x 40 bounds as they were.
    EXPECT_EQ(p->Width(), 80);
    EXPECT_EQ(p->Height(), 40);
}
