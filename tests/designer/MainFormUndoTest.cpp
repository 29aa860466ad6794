// Undo and redo through the Edit menu, the sheet tool window (switching
// labels and pages, label contents by popup menu and drag), and the label
// thumbnails, all driven through the window's own actions and cells.
#include "SheetToolTestUtil.h"

#include "designer/ObjectRecord.h"
#include "designer/prvLabelWork_Frm.h"
#include "objects/QV_Gradient.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_SerialNumber.h"
#include "platform/Paths.h"
#include "platform/ResourceBundle.h"
#include "sheet/Handles1.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>

using namespace mainformtest;


namespace {

using UndoTest = UndoFixture;

TEST_F(UndoTest, TheEditMenuHoldsUndoAndRedoWithTheirKeys)
{
    EXPECT_EQ(form->muUndo->text(), QStringLiteral("되돌리기"));
    EXPECT_EQ(form->muUndo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(form->muRedo->text(), QStringLiteral("다시하기"));
    EXPECT_EQ(form->muRedo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    EXPECT_TRUE(form->N12->actions().contains(form->muUndo));
    EXPECT_TRUE(form->N12->actions().contains(form->muRedo));
}

TEST_F(UndoTest, ElevenChangesKeepTheLastTenInTheInstanceFolder)
{
    for (int i = 1; i <= 11; ++i)
        change(i);
    EXPECT_EQ(form->UndoIndex, 10);
    EXPECT_EQ(snapshotFiles().size(), 10);
    EXPECT_TRUE(QFile::exists(plat::instanceTempPath(QStringLiteral("reun1_1_10.tmp"))));
    EXPECT_TRUE(form->UndoSnapshotFile(1).startsWith(plat::instanceTempFolder()));
    undo();
    EXPECT_EQ(count(), 10); // the state after change 10
    for (int i = 0; i < 8; ++i)
        undo();
    EXPECT_EQ(count(), 2); // file 1 holds the state after change 2
    undo();
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(form->UndoIndex, 0);
    EXPECT_FALSE(form->muUndo->isEnabled());
}

TEST_F(UndoTest, UndoRedoRedo)
{
    change(1);
    change(2);
    undo();
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(form->muRedo->isEnabled());
    redo();
    EXPECT_EQ(count(), 2);
    EXPECT_TRUE(form->muUndo->isEnabled());
    redo();
    EXPECT_EQ(count(), 2);
    EXPECT_FALSE(form->muRedo->isEnabled());
    EXPECT_EQ(form->UndoIndex, 2);
}

TEST_F(UndoTest, UndoOnAFreshLabelChangesNothing)
{
    add(QRect(5, 5, 20, 20));
    undo();
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(form->UndoIndex, 0);
    EXPECT_FALSE(form->muUndo->isEnabled());
}

TEST_F(UndoTest, ANewChangeLeavesTheSnapshotsAboveIt)
{
    for (int i = 1; i <= 5; ++i)
        change(i);
    undo();
    undo();
    undo(); // state after change 2
    add(QRect(300, 100, 20, 20));
    form->TakeUndoSnapshot(); // snapshot 3
    undo();
    EXPECT_EQ(count(), 2);
    redo();
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(shown().last()->Left(), 300);
    redo();
    EXPECT_EQ(count(), 4); // snapshot 4: the fourth of the first changes
}

TEST_F(UndoTest, ADeletedObjectComesBack)
{
    form->Options.UndoModifyFlag = true;
    plat::GraphicControl *o = add(QRect(30, 30, 40, 20));
    form->StretchHandle1->Attach(o);
    form->mnDelete->trigger();
    EXPECT_EQ(count(), 0);
    undo();
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(shown().first()->BoundsRect(), QRect(30, 30, 40, 20));
    redo();
    EXPECT_EQ(count(), 0);
}

TEST_F(UndoTest, LeavingALabelAndComingBackKeepsItsHistory)
{
    change(1);
    change(2);
    change(3);
    clickCell(2);
    EXPECT_EQ(form->CurrentLabel, 2);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(form->UndoIndex, 1);
    clickCell(1);
    EXPECT_EQ(form->CurrentLabel, 1);
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(form->UndoIndex, 3); // the first free slot
    undo();
    EXPECT_EQ(count(), 2);
}

TEST_F(UndoTest, TheMastersSnapshotsCarryPageAndLabelZero)
{
    tool()->TabSet1Click(0);
    EXPECT_TRUE(form->EditingMaster);
    change(1);
    EXPECT_EQ(snapshotFiles(), QStringList{QStringLiteral("reun0_0_2.tmp")}); // slot 1 is the state on entering
    EXPECT_EQ(form->GetLabelPanel(0, false), form->MasterPageControl->Panel(0, 0));
}

TEST_F(UndoTest, DeletingAPageLeavesNoSnapshotThatRestoresIntoAnotherPage)
{
    tool()->Btn_PageADD->click();
    tool()->Btn_PageADD->click();
    ASSERT_EQ(form->PageCount, 3);
    tool()->TabSet1Click(3);
    change(1);
    change(2); // page 3 label 1: two objects
    tool()->TabSet1Click(2);
    change(7); // page 2 label 1: one object, then deleted with its page
    script.push(plat::IDYES);
    tool()->Btn_PageDelete->click();
    EXPECT_EQ(form->PageCount, 2);
    EXPECT_EQ(form->CurrentPage, 2);
    // The page that was third is now second and keeps its own history.
    // (Leaving it kept the snapshots below its step: slot 2, after change 1.)
    EXPECT_EQ(snapshotFiles(), QStringList{QStringLiteral("reun2_1_2.tmp")});
    EXPECT_EQ(count(), 2);
    undo();
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(shown().first()->Left(), 10);
}

TEST_F(UndoTest, ANewSheetForgetsTheOldSnapshots)
{
    change(1);
    change(2);
    newSheet();
    EXPECT_TRUE(snapshotFiles().isEmpty());
    EXPECT_EQ(form->UndoIndex, 0);
}

// ---- sheet tool window ----

TEST_F(UndoTest, TheToolWindowShowsTheSheetAndWhichLabelIsEdited)
{
    EXPECT_TRUE(tool()->isVisible());
    EXPECT_TRUE(form->mnPreview->isChecked());
    EXPECT_EQ(tool()->windowTitle(), QStringLiteral("[V3200, A4] 라벨용지"));
    for (int n = 1; n <= 6; ++n)
        EXPECT_NE(tool()->Image(QStringLiteral("L%1").arg(n)), nullptr) << n;
    EXPECT_EQ(tool()->Image(QStringLiteral("L7")), nullptr);
    EXPECT_TRUE(tool()->Image(QStringLiteral("L6"))->isVisible());
    EXPECT_TRUE(tool()->Cell(6)->isVisible());
    // Row by row: label 4 starts the second row.
    EXPECT_EQ(tool()->Image(QStringLiteral("L4"))->x(), tool()->Image(QStringLiteral("L1"))->x());
    EXPECT_GT(tool()->Image(QStringLiteral("L4"))->y(), tool()->Image(QStringLiteral("L1"))->y());
    EXPECT_TRUE(tool()->Cell(1)->Selected());
    clickCell(5);
    EXPECT_EQ(form->CurrentLabel, 5);
    EXPECT_TRUE(tool()->Cell(5)->Selected());
    EXPECT_FALSE(tool()->Cell(1)->Selected());
    EXPECT_EQ(tool()->TabSet1->count(), 2);
    EXPECT_EQ(tool()->TabSet1->currentIndex(), 1);
    form->mnPreview->trigger();
    EXPECT_FALSE(tool()->isVisible());
    EXPECT_FALSE(form->mnPreview->isChecked());
}

TEST_F(UndoTest, ObjectsGoWithTheirLabelWhenSwitching)
{
    add(QRect(10, 10, 30, 30));
    clickCell(2);
    add(QRect(50, 10, 30, 30));
    add(QRect(90, 10, 30, 30));
    clickCell(1);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(panel(0, 1)->ControlCount(), 2);
    tool()->TabSet1Click(0);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(tool()->TabSet1->currentIndex(), 0);
    tool()->TabSet1Click(1);
    EXPECT_FALSE(form->EditingMaster);
    EXPECT_EQ(count(), 1);
}

TEST_F(UndoTest, PagesAreAddedUpToTenAndTheLastOneIsEmptiedNotRemoved)
{
    for (int i = 0; i < 12; ++i)
        tool()->Btn_PageADD->click();
    EXPECT_EQ(form->PageCount, 10);
    EXPECT_EQ(form->LabelPageControl->PageCount(), 10);
    EXPECT_EQ(tool()->TabSet1->count(), 11);
    script.push(plat::IDYES);
    tool()->Btn_DeleteAllPage->click();
    EXPECT_EQ(form->LabelPageControl->PageCount(), 1);
    add(QRect(10, 10, 30, 30));
    script.push(plat::IDYES);
    tool()->Btn_PageDelete->click();
    EXPECT_EQ(form->LabelPageControl->PageCount(), 1);
    EXPECT_EQ(count(), 0);
}

TEST_F(UndoTest, PopupCopiesPastesCutsAndClearsLabelContents)
{
    add(QRect(10, 10, 30, 30));
    add(QRect(60, 10, 30, 30));
    popup(1, &TprvLabelWorkForm::mnCopy);
    cellMouse(tool()->Cell(3), QEvent::MouseButtonPress, Qt::RightButton, Qt::NoModifier);
    EXPECT_TRUE(tool()->mnPaste->isEnabled());
    tool()->mnPaste->trigger();
    EXPECT_EQ(panel(0, 2)->ControlCount(), 2);
    EXPECT_EQ(panel(0, 2)->Controls(1)->Left(), 60); // stored places, stacking kept
    EXPECT_EQ(count(), 2);                           // label 1 kept its own
    popup(3, &TprvLabelWorkForm::mnCut);
    EXPECT_EQ(panel(0, 2)->ControlCount(), 0);
    popup(1, &TprvLabelWorkForm::mnAllPaste);
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(panel(0, i)->ControlCount(), 2) << i;
    EXPECT_EQ(count(), 4); // label 1 gets a second copy
    script.push(plat::IDCANCEL);
    popup(2, &TprvLabelWorkForm::mnDelete);
    EXPECT_EQ(panel(0, 1)->ControlCount(), 2);
    script.push(plat::IDOK);
    popup(2, &TprvLabelWorkForm::mnDelete);
    EXPECT_EQ(panel(0, 1)->ControlCount(), 0);
}

TEST_F(UndoTest, DraggingACellMovesItsContentsAndCtrlCopiesThem)
{
    add(QRect(10, 10, 30, 30));
    dragCell(1, 4);
    EXPECT_EQ(form->CurrentLabel, 1);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(panel(0, 3)->ControlCount(), 1);
    // A press on another cell makes it current; the drag then copies with Ctrl.
    dragCell(4, 5, Qt::ControlModifier);
    EXPECT_EQ(form->CurrentLabel, 4);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(panel(0, 4)->ControlCount(), 1);
    EXPECT_TRUE(QFile::exists(plat::instanceTempPath(QStringLiteral("dCopyObj.obx"))));
}

// ---- thumbnails ----

TEST_F(UndoTest, ThumbnailsShowTheLabelsAndChangeNothing)
{
    auto *serial = new TQV_SerialNumber(form.get());
    serial->SetParent(panel(0, 1));
    serial->SetBounds(0, 0, 100, 40);
    serial->SetStartNum(1);
    serial->SetCaption(QStringLiteral("0")); // the data lists' null text
    auto *shape = new TQV_OstrelShape(form.get());
    shape->SetParent(content());
    shape->SetBounds(0, 0, 192, 96); // the whole label
    form->WireObject(shape);
    const auto write = [&] {
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        WritePanelObjects(b, *panel(0, 1), true);
        return b.data();
    };
    write(); // a record write sizes the serial number to its text
    const QByteArray before = write();
    for (int i = 0; i < 3; ++i)
        form->RefreshLabels();
    EXPECT_EQ(serial->StartNum(), 1);
    QBuffer after;
    after.open(QIODevice::WriteOnly);
    WritePanelObjects(after, *panel(0, 1), true);
    EXPECT_EQ(after.data().toHex().toStdString(), before.toHex().toStdString());
    const QImage l1 = tool()->Image(QStringLiteral("L1"))->Picture;
    const QImage l3 = tool()->Image(QStringLiteral("L3"))->Picture;
    const QImage l2 = tool()->Image(QStringLiteral("L2"))->Picture;
    const auto inked = [](const QImage &img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixel(x, y) != qRgb(255, 255, 255);
        return n;
    };
    ASSERT_FALSE(l1.isNull());
    EXPECT_GT(inked(l1), 0);
    EXPECT_GT(inked(l2), 0);
    EXPECT_EQ(inked(l3), 0);
}

// The artwork of the two stocks that have one lies under every cell of the
// miniature and under the label thumbnails; other stocks stay white.
TEST_F(UndoTest, StockArtworkLiesUnderTheCellsOfItsStocks)
{
    const auto inked = [](const QImage &img) {
        int n = 0;
        for (int y = 1; y < img.height() - 1; ++y)
            for (int x = 1; x < img.width() - 1; ++x)
                n += img.pixel(x, y) != qRgb(255, 255, 255);
        return n;
    };
    put(QStringLiteral("RESOURCE.DLL"), [] {
        QFile f(QStringLiteral(VL_RESOURCE_DLL));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }());
    ASSERT_TRUE(plat::ResourceBundle::open());
    struct Close {
        ~Close() { plat::ResourceBundle::close(); }
    } close;
    struct Case {
        const char *code;
        bool art;
    };
    for (const Case c : {Case{"V4406", true}, Case{"V4407", true}, Case{"v4406", false}, Case{"V3200", false}}) {
        SCOPED_TRACE(c.code);
        Stock s;
        s.code = QString::fromLatin1(c.code);
        newSheet(s);
        form->RefreshLabels();
        const QImage l2 = tool()->Image(QStringLiteral("L2"))->Picture;
        ASSERT_FALSE(l2.isNull());
        EXPECT_EQ(inked(l2) > 0, c.art);
        form->SwitchLabel(0, 1); // the master
        form->RefreshLabels();
        const QImage master = tool()->Image(QStringLiteral("MasterImg"))->Picture;
        EXPECT_EQ(inked(master) > 0, c.art);
        form->SwitchLabel(1, 1);
    }
}

// The work space is centred in the room the sheet tool window leaves.
TEST_F(UndoTest, TheWorkSpaceLeavesRoomForTheSheetTool)
{
    ASSERT_GT(tool()->width(), 0);
    EXPECT_EQ(form->SheetToolWindowWidth, tool()->width());
    form->FitWorkSpaceToLabel(form->WorkLabel());
    const int room = form->QV_WorkSpace1->Width() - form->WorkSpace->Width() - tool()->width();
    EXPECT_EQ(form->WorkSpace->Left(), room / 2 >= 8 ? room / 2 : 8);
}

} // namespace
