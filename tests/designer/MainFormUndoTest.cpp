// Undo and redo through the Edit menu, the sheet tool window (switching
// labels and pages, label contents by popup menu and drag), and the label
// thumbnails, all driven through the window's own actions and cells.
#include "common/ShortcutOwners.h"
#include "SheetToolTestUtil.h"

#include "desktop/ObjectRecord.h"
#include "designer/prvLabelWork_Frm.h"
#include "objects/QV_Gradient.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_SerialNumber.h"
#include "objects/QV_TextEdit.h"
#include "platform/Keys.h"
#include "platform/Paths.h"
#include "platform/ResourceBundle.h"
#include "sheet/Handles1.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

using namespace mainformtest;


namespace {

class UndoTest : public UndoFixture {
protected:
    // The current label as its snapshots hold it.
    QByteArray state()
    {
        form->StoreWorkSpaceObjects();
        const QByteArray bytes = TMainForm::PanelRecordBytes(*form->GetLabelPanel(0, false)).value_or(QByteArray());
        form->LoadPanelObjects(false);
        return bytes;
    }
    TQV_TextEdit *addBox(QRect r, const QString &text)
    {
        auto *box = new TQV_TextEdit(form.get());
        box->SetParent(content());
        box->SetBounds(r.left(), r.top(), r.width(), r.height());
        box->SetWWFMemo({text});
        box->SetWWTMemo({text});
        form->WireObject(box);
        return box;
    }
    // A recorded move of one object, as the selection frame makes it.
    void move(plat::GraphicControl *o, QPoint to)
    {
        form->StretchHandle1->Detach();
        form->StretchHandle1->Attach(o);
        o->SetBounds(to.x(), to.y(), o->Width(), o->Height());
        form->HandleMoved = true;
        form->StretchHandle1MouseUp(nullptr, plat::mbLeft, {}, to.x(), to.y());
    }
    void select(const QList<plat::GraphicControl *> &objects)
    {
        form->StretchHandle1->Detach();
        for (plat::GraphicControl *o : objects)
            form->StretchHandle1->Attach(o);
    }
    // Begins an in-place edit of the first box and replaces its text there.
    void retypeFirstBox(const QString &text)
    {
        form->BeginTextEdit(dynamic_cast<TQV_TextEdit *>(shown().first()));
        QPointer<QPlainTextEdit> memo = form->TextEditMemo();
        ASSERT_TRUE(memo);
        memo->selectAll();
        memo->insertPlainText(text);
    }
    QStringList texts()
    {
        QStringList l;
        for (plat::GraphicControl *c : shown())
            if (auto *box = dynamic_cast<TQV_TextEdit *>(c))
                l << box->WWFMemo().join(QLatin1Char('/'));
        return l;
    }
};

TEST_F(UndoTest, TheEditMenuHoldsUndoAndRedoWithTheirKeys)
{
    EXPECT_EQ(form->muUndo->text(), QStringLiteral("되돌리기"));
    EXPECT_EQ(form->muUndo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(form->muRedo->text(), QStringLiteral("다시하기"));
    EXPECT_EQ(form->muRedo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    EXPECT_TRUE(form->N12->actions().contains(form->muUndo));
    EXPECT_TRUE(form->N12->actions().contains(form->muRedo));
}

// Redo also answers Sorvane's key; each key belongs to redo alone (a key two
// actions share does nothing).
TEST_F(UndoTest, RedoTakesBothProgramsKeys)
{
    EXPECT_EQ(form->muRedo->shortcuts(),
              (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))}));
    for (const char *key : {"Ctrl+Shift+Z", "Ctrl+Y"})
        EXPECT_EQ(testenv::ActionsAnswering(*form, key), QStringList{QStringLiteral("다시하기")}) << key;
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
    EXPECT_EQ(form->UndoIndex, 1);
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
    EXPECT_EQ(form->UndoIndex, 3); // slot 1: the empty label
}

TEST_F(UndoTest, UndoOnAFreshLabelChangesNothing)
{
    add(QRect(5, 5, 20, 20));
    undo();
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(form->UndoIndex, 1); // the state the label started from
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
    EXPECT_EQ(form->UndoIndex, 4); // the state it was left in
    undo();
    EXPECT_EQ(count(), 2);
    redo();
    EXPECT_EQ(count(), 3);
}

TEST_F(UndoTest, TheMastersSnapshotsCarryPageAndLabelZero)
{
    tool()->TabSet1Click(0);
    EXPECT_TRUE(form->EditingMaster);
    change(1);
    EXPECT_EQ(snapshotFiles(), QStringList({QStringLiteral("reun0_0_1.tmp"), QStringLiteral("reun0_0_2.tmp"),
                                            QStringLiteral("reun1_1_1.tmp")}));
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
    EXPECT_EQ(snapshotFiles(), QStringList({QStringLiteral("reun1_1_1.tmp"), QStringLiteral("reun2_1_1.tmp"),
                                            QStringLiteral("reun2_1_2.tmp"), QStringLiteral("reun2_1_3.tmp")}));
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
    EXPECT_EQ(snapshotFiles(), QStringList{QStringLiteral("reun1_1_1.tmp")}); // the empty label
    EXPECT_EQ(form->UndoIndex, 1);
}

// ---- every change is one undo step --------------------------------------------------

// A document's label 2 as read from its file (no snapshots yet), entered
// through the sheet window: the first edit there is undone like any other.
TEST_F(UndoTest, TheFirstEditOnALabelEnteredFromTheSheetWindowCanBeUndone)
{
    struct Case {
        const char *what;
        std::function<void(TMainForm &)> edit;
        int after;
    };
    const Case cases[] = {
        {"delete", [](TMainForm &f) { f.mnDelete->trigger(); }, 0},
        {"Delete key",
         [](TMainForm &f) {
             uint16_t key = plat::VK_DELETE;
             f.StretchHandle1KeyDown(nullptr, key, {});
         },
         0},
        {"cut", [](TMainForm &f) { f.N13->trigger(); }, 0},
        {"paste", [](TMainForm &f) { f.N15->trigger(); }, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        form->Modified = false; // no question about saving
        newSheet();
        select({add(QRect(70, 40, 20, 20))});
        form->N14->trigger(); // label 1's object on the clipboard
        auto *kept = new TQV_Gradient(form.get());
        kept->SetParent(panel(0, 1));
        kept->SetBounds(30, 30, 40, 20);
        clickCell(2);
        ASSERT_EQ(count(), 1);
        select({shown().first()});
        c.edit(*form);
        EXPECT_EQ(count(), c.after);
        form->muUndo->trigger();
        ASSERT_EQ(count(), 1);
        EXPECT_EQ(shown().first()->BoundsRect(), QRect(30, 30, 40, 20));
        form->muRedo->trigger();
        EXPECT_EQ(count(), c.after);
    }
}

// Each command below is one step: undo takes it back and nothing else (the
// move before it stays), redo brings it back.
TEST_F(UndoTest, StyleArrangeAndPasteCommandsAreOneUndoStepEach)
{
    form->ColorDialogHandler = [](TMainForm *, plat::TColor) -> std::optional<plat::TColor> { return plat::clRed; };
    struct Case {
        const char *what;
        bool both; // the command needs two objects selected
        std::function<void(TMainForm &)> command;
    };
    const auto button = [](const char *name) {
        return [name](TMainForm &f) { f.ToolButton(QLatin1String(name))->click(); };
    };
    const Case cases[] = {
        {"bold", false, button("BoldBtn")},
        {"centred text", false, button("C_alignBtn")},
        {"font colour", false, button("FontColorBtn")},
        {"fill colour", false, button("FillColorBtn")},
        {"line width", false, [](TMainForm &f) { f.LineMenu->actions().at(3)->trigger(); }},
        {"font size",
         false,
         [](TMainForm &f) {
             f.StyleBoxActive = true;
             f.FontSize->setEditText(QStringLiteral("20"));
             f.FontSizeChange();
             f.StyleBoxActive = false;
         }},
        {"line spacing", false, [](TMainForm &f) { f.LineGapBtn->setValue(2.5); }},
        {"align left", true, [](TMainForm &f) { f.mnObjLeftAlign->trigger(); }},
        {"turn left", false, [](TMainForm &f) { f.N901->trigger(); }},
        {"to front", false, [](TMainForm &f) { f.bringToFrontBtnClick(); }},
        {"fit to label", false, [](TMainForm &f) { f.ResizeToLabelSize(); }},
        {"paste",
         false,
         [](TMainForm &f) {
             f.N14->trigger();
             f.N15->trigger();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        form->Modified = false; // no question about saving
        newSheet();
        TQV_TextEdit *first = addBox(QRect(20, 20, 80, 30), QStringLiteral("one"));
        TQV_TextEdit *second = addBox(QRect(60, 70, 80, 30), QStringLiteral("two"));
        form->TakeUndoSnapshot(); // both made
        move(first, QPoint(30, 25));
        const QByteArray moved = state();
        if (c.both)
            select({first, second});
        else
            select({first});
        c.command(*form);
        const QByteArray commanded = state();
        ASSERT_NE(commanded, moved);
        form->muUndo->trigger();
        EXPECT_EQ(state(), moved);
        form->muRedo->trigger();
        EXPECT_EQ(state(), commanded);
    }
}

TEST_F(UndoTest, AMoveComesBackByRedoAfterLeavingTheLabel)
{
    plat::GraphicControl *o = add(QRect(20, 20, 30, 30));
    form->TakeUndoSnapshot();
    move(o, QPoint(80, 40));
    clickCell(2);
    clickCell(1);
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(shown().first()->Left(), 80);
    form->muUndo->trigger();
    EXPECT_EQ(shown().first()->Left(), 20);
    form->muRedo->trigger();
    EXPECT_EQ(shown().first()->Left(), 80);
}

// Apply-to-all and the sheet window's label commands are a step of every
// label they change, on top of that label's own history.
TEST_F(UndoTest, LabelContentsCommandsAreAStepOfEachLabelTheyChange)
{
    clickCell(2);
    add(QRect(10, 10, 20, 20));
    form->TakeUndoSnapshot(); // label 2: its own object
    clickCell(1);
    plat::GraphicControl *applied = add(QRect(50, 50, 20, 20));
    form->TakeUndoSnapshot(); // label 1: the object applied to all
    select({applied});
    script.push(plat::IDYES);
    tool()->Button2->click();
    popup(1, &TprvLabelWorkForm::mnCopy);
    popup(3, &TprvLabelWorkForm::mnPaste); // label 3: its copy and label 1's
    script.push(plat::IDOK);
    popup(1, &TprvLabelWorkForm::mnDelete);
    EXPECT_EQ(count(), 0);
    undo();
    EXPECT_EQ(count(), 1);
    clickCell(2);
    EXPECT_EQ(count(), 2);
    undo();
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(shown().first()->Left(), 10);
    redo();
    EXPECT_EQ(count(), 2);
    clickCell(3);
    EXPECT_EQ(count(), 2);
    undo();
    EXPECT_EQ(count(), 1);
    undo();
    EXPECT_EQ(count(), 0);
}

// Ctrl+Z in the memo of an in-place edit is the Edit menu's undo: the edit
// is recorded, then undone as one step, and redo brings it back.
TEST_F(UndoTest, UndoKeysDuringAnInPlaceEditAreTheEditMenusCommands)
{
    struct Case {
        const char *what;
        bool key;
    };
    for (const Case c : {Case{"Ctrl+Z", true}, Case{"Edit menu", false}}) {
        SCOPED_TRACE(c.what);
        form->Modified = false; // no question about saving
        newSheet();
        form->show();
        form->activateWindow();
        addBox(QRect(20, 20, 120, 40), QStringLiteral("before"));
        form->TakeUndoSnapshot();
        retypeFirstBox(QStringLiteral("after"));
        if (c.key) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
            QCoreApplication::sendEvent(form->TextEditMemo(), &press);
            QCoreApplication::processEvents();
        } else {
            form->muUndo->trigger();
        }
        EXPECT_FALSE(form->TextEditActive());
        EXPECT_EQ(texts(), QStringList{QStringLiteral("before")});
        form->muRedo->trigger();
        EXPECT_EQ(texts(), QStringList{QStringLiteral("after")});
    }
}

// Text typed in place and left by choosing another label (or page) in the
// sheet window is a step of its own: after coming back, undo takes back the
// text alone and redo brings it back.
TEST_F(UndoTest, TextTypedBeforeLeavingTheLabelIsUndoneAloneAfterComingBack)
{
    for (bool page : {false, true}) {
        SCOPED_TRACE(page ? "another page" : "another label");
        form->Modified = false; // no question about saving
        newSheet();
        form->show();
        if (page) {
            tool()->Btn_PageADD->click();
            tool()->TabSet1Click(1);
        }
        addBox(QRect(20, 20, 120, 40), QStringLiteral("before"));
        form->TakeUndoSnapshot();
        retypeFirstBox(QStringLiteral("after"));
        if (page) {
            tool()->TabSet1Click(2);
            tool()->TabSet1Click(1);
        } else {
            clickCell(2);
            clickCell(1);
        }
        ASSERT_EQ(texts(), QStringList{QStringLiteral("after")});
        form->muUndo->trigger();
        EXPECT_EQ(texts(), QStringList{QStringLiteral("before")});
        form->muRedo->trigger();
        EXPECT_EQ(texts(), QStringList{QStringLiteral("after")});
    }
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
