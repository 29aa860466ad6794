// Sorvane's undo snapshots and clip file: ten steps with redo, both disc
// sides restored, rescaling to the present zoom, a fresh history per design,
// damaged snapshots and clip files that change nothing, copy, cut and paste,
// and each change a user sees taken back alone.
#include "common/ShortcutOwners.h"
#include "cdlabel/CdCommon.h"
#include "cdlabel/CdDesignFile.h"
#include "cdlabel/MainForm.h"
#include "cdlabel/SorvaneShippedFixture.h"

#include "cdlabel/QV_EllipsePanel.h"
#include "cdlabel/TextArt_Frm.h"
#include "common/CanvasTestUtil.h"
#include "desktop/ObjectRecord.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_Gradient.h"
#include "objects/QV_MPListBox.h"
#include "objects/QV_OstrelLabel.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_TextEdit.h"
#include "objects/QV_WordArt.h"
#include "platform/Canvas.h"
#include "platform/Keys.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "sheet/Handles1.h"
#include "sheet/QV_Common.h"

#include <QAction>
#include <QStatusBar>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

#include <gtest/gtest.h>

using namespace sorvane;

namespace {

// Fixture that gives every test a fresh main form holding the two-sided disc label design. It
// starts with no clip file left over from an earlier test. Its helpers add text boxes and read
// positions back from surfaces and from snapshot files on disk.
class CdUndoClipboard : public SorvaneShipped {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the form exists and the stream classes are registered
        // before any snapshot or clip file is written or read.
        SorvaneShipped::SetUp();
        RegisterStreamClasses();
        form = std::make_unique<TMainForm>();
        // A fatal failure here skips the test body, so no test runs against a form without its
        // disc design.
        ASSERT_TRUE(form->NewCdDesign(QStringLiteral("CD/DVD 라벨 (A4 2면, 큰 구멍)")));
        // Copy-of-nothing and the damaged-clip test must see only bytes written by their own test.
        QFile::remove(form->ClipFilePath());
    }
    void TearDown() override
    {
        // The form is destroyed while the base fixture's environment still exists, the reverse of
        // the order in SetUp.
        form.reset();
        SorvaneShipped::TearDown();
    }
    // Adds a text box owned by the form to the given surface: top 10, height 40 and width 100
    // unless given. The bounds are the surface's displayed pixels at its present zoom. At 200 % a
    // box given left 10 and width 100 reads back at 100 % as left 5 and width 50.
    TQV_TextEdit *box(TQV_CDRForm *surface, int left, int width = 100)
    {
        auto *o = new TQV_TextEdit(form.get());
        o->SetParent(surface);
        o->SetBounds(left, 10, width, 40);
        return o;
    }
    // Collects the Left of each control whose CdRecordCode is nonzero, in controls() order, in
    // pixels at the surface's present zoom. Controls with a zero code are not counted.
    QList<int> lefts(const TQV_CDRForm *surface) const
    {
        QList<int> l;
        for (const plat::GraphicControl *c : surface->controls())
            if (CdRecordCode(*c))
                l << c->Left();
        return l;
    }
    // The lefts at 100 % of the boxes on side A in snapshot n.
    QList<int> snapshotLefts(int n)
    {
        // -1 marks a snapshot file that cannot be opened and -2 one that does not parse. A failing
        // comparison then shows which of the two went wrong rather than an empty list.
        QFile f(form->UndoSnapshotPath(n));
        if (!f.open(QIODevice::ReadOnly))
            return {-1};
        std::vector<CdDesignFile::SideData> blocks;
        if (!CdDesignFile::ReadSnapshot(f.readAll(), 2, blocks))
            return {-2};
        QList<int> l;
        // Every object in block 0 is listed, with no CdRecordCode filter, because the snapshot
        // holds only design objects.
        for (auto &o : blocks[0].objects)
            l << o->Left();
        return l;
    }
    void select(plat::GraphicControl *o)
    {
        // Releasing first leaves the handle attached to o alone. Attach on its own adds to what is
        // already selected, as the lined-up row below relies on.
        form->ReleaseSelection();
        form->StretchHandle1->Attach(o);
    }
    std::unique_ptr<TMainForm> form;
};

// Redo also answers Vellora's key; the menu names Sorvane's, and each key
// belongs to redo alone (a key two actions share does nothing).
TEST_F(CdUndoClipboard, RedoTakesBothProgramsKeys)
{
    EXPECT_EQ(form->mnRedo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Y")));
    EXPECT_EQ(form->mnRedo->shortcuts(),
              (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
    // Each key is checked against every action of the form, so a second owner of either key fails
    // here even if redo still holds it.
    for (const char *key : {"Ctrl+Shift+Z", "Ctrl+Y"})
        EXPECT_EQ(testenv::ActionsAnswering(*form, key), QStringList{QStringLiteral("다시하기")}) << key;
}

TEST_F(CdUndoClipboard, ElevenSnapshotsKeepTheLastTen)
{
    form->ASide->SetZoomPercent(100);
    TQV_TextEdit *b = box(form->ASide, 0);
    // Lefts 1 to 11 make eleven snapshots. The history keeps ten, so the first one (left 1) is
    // dropped and slot 1 now holds left 2.
    for (int i = 1; i <= 11; ++i) {
        b->SetLeft(i);
        form->TakeCdSnapshot();
    }
    EXPECT_EQ(form->UndoStep, 10);
    EXPECT_EQ(snapshotLefts(1), QList<int>{2});
    EXPECT_EQ(snapshotLefts(10), QList<int>{11});
    EXPECT_FALSE(QFile::exists(form->UndoSnapshotPath(11)));
}

TEST_F(CdUndoClipboard, UndoTwiceThenANewSnapshotDropsTheRedoTail)
{
    form->ASide->SetZoomPercent(100);
    TQV_TextEdit *b = box(form->ASide, 1);
    form->TakeCdSnapshot();
    b->SetLeft(2);
    form->TakeCdSnapshot();
    b->SetLeft(3);
    form->TakeCdSnapshot();
    form->UndoCdStep();
    EXPECT_EQ(lefts(form->ASide), QList<int>{2});
    form->UndoCdStep();
    EXPECT_EQ(lefts(form->ASide), QList<int>{1});
    EXPECT_TRUE(form->mnRedo->isEnabled());
    form->RedoCdStep();
    EXPECT_EQ(lefts(form->ASide), QList<int>{2});
    form->UndoCdStep();
    form->ASide->controls().last();
    // Changing the design at step 1 and snapshotting writes step 2 over the old one with left 9.
    // It also removes slot 3, the redo tail.
    for (plat::GraphicControl *c : form->ASide->controls())
        if (CdRecordCode(*c))
            c->SetLeft(9);
    form->TakeCdSnapshot();
    EXPECT_EQ(form->UndoStep, 2);
    EXPECT_EQ(snapshotLefts(2), QList<int>{9});
    EXPECT_FALSE(QFile::exists(form->UndoSnapshotPath(3)));
    // With the tail gone there is nothing to redo, so the step stays at 2.
    form->RedoCdStep();
    EXPECT_FALSE(form->mnRedo->isEnabled());
    EXPECT_EQ(form->UndoStep, 2);
    // Undo from step 1 only disables the item.
    form->UndoCdStep();
    form->UndoCdStep();
    EXPECT_EQ(form->UndoStep, 0);
    EXPECT_FALSE(form->mnUndo->isEnabled());
    EXPECT_EQ(lefts(form->ASide), QList<int>{1});
}

TEST_F(CdUndoClipboard, UndoRestoresBothSidesAtThePresentZoom)
{
    form->ASide->SetZoomPercent(100);
    form->BSide->SetZoomPercent(100);
    box(form->ASide, 10, 100);
    box(form->BSide, 20, 50);
    form->TakeCdSnapshot();
    // A second box is added on B, and B is shown, before snapshot 2.
    box(form->BSide, 30);
    form->SpeedButton2Click();
    form->TakeCdSnapshot();
    // Undo at 200 % brings back snapshot 1 with A scaled to the present zoom: left 10 becomes 20
    // and width 100 becomes 200. B, still at 100 %, keeps left 20 and loses its second box.
    form->ASide->SetZoomPercent(200);
    form->UndoCdStep();
    EXPECT_EQ(lefts(form->ASide), QList<int>{20});
    EXPECT_EQ(lefts(form->BSide), QList<int>{20});
    for (const plat::GraphicControl *c : form->ASide->controls())
        if (CdRecordCode(*c)) {
            EXPECT_EQ(c->Width(), 200);
        }
}

TEST_F(CdUndoClipboard, DamagedSnapshotsChangeNothing)
{
    box(form->ASide, 5);
    form->TakeCdSnapshot();
    box(form->ASide, 6);
    form->TakeCdSnapshot();
    // A short stream of four integers that is not a usable snapshot, built with the same integer
    // writer the snapshots use.
    QByteArray zero;
    {
        QBuffer b(&zero);
        b.open(QIODevice::WriteOnly);
        WriteStreamInteger(b, 0);
        WriteStreamInteger(b, 0);
        WriteStreamInteger(b, 100);
        WriteStreamInteger(b, 0);
    }
    const QByteArray good = [&] {
        QFile f(form->UndoSnapshotPath(1));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Undo from step 2 reads slot 1, so each bad content is planted there. The bad contents are
    // the four-integer stream and the real snapshot 1 cut by three bytes. Each must leave both
    // boxes in place and the step unchanged.
    for (const QByteArray &bad : {zero, good.left(good.size() - 3)}) {
        testenv::writeFile(form->UndoSnapshotPath(1), bad);
        form->UndoCdStep();
        EXPECT_EQ(lefts(form->ASide), (QList<int>{5, 6}));
        EXPECT_EQ(form->UndoStep, 2);
    }
}

TEST_F(CdUndoClipboard, ANewDesignOrAnOpenStartsANewHistory)
{
    box(form->ASide, 5);
    form->TakeCdSnapshot();
    // A second snapshot of the same state adds no step, as AStateTheStepHoldsIsNoNewStep checks.
    form->TakeCdSnapshot();
    // Opening the jacket design must clear the history of the disc design. Step 0 then has no slot
    // 1, and undo and redo bring back neither the old box nor anything on the jacket.
    ASSERT_TRUE(form->NewCdDesign(QStringLiteral("CD 자켓 (A4)")));
    EXPECT_EQ(form->UndoStep, 0);
    EXPECT_FALSE(QFile::exists(form->UndoSnapshotPath(1)));
    form->UndoCdStep();
    form->RedoCdStep();
    EXPECT_TRUE(lefts(form->Jacket).isEmpty());
    EXPECT_TRUE(lefts(form->ASide).isEmpty());
    EXPECT_TRUE(form->UndoSnapshotPath(1).startsWith(plat::instanceTempFolder()));
}

TEST_F(CdUndoClipboard, CopyOfNothingThenPasteTwice)
{
    // With nothing selected, copy still writes a clip file: the four zero bytes checked next.
    // Pasting it adds nothing.
    form->CopyBtnClick();
    QFile clip(form->ClipFilePath());
    ASSERT_TRUE(clip.open(QIODevice::ReadOnly));
    EXPECT_EQ(clip.readAll(), QByteArray(4, '\0'));
    form->PasteBtnClick();
    EXPECT_TRUE(lefts(form->ASide).isEmpty());

    TQV_TextEdit *b = box(form->ASide, 7);
    select(b);
    form->CopyBtnClick();
    // Copied on side A, pasted twice on side B. Each paste adds a new box at left 7, and the
    // selection is empty afterwards.
    form->SpeedButton2Click();
    form->PasteBtnClick();
    form->PasteBtnClick();
    EXPECT_EQ(lefts(form->BSide), (QList<int>{7, 7}));
    EXPECT_EQ(form->StretchHandle1->GetAttachedCount(), 0);
    EXPECT_TRUE(form->ClipFilePath().startsWith(plat::userFolder() + QStringLiteral("/Temp/")));
}

TEST_F(CdUndoClipboard, CutDeletesOnlyWhatWasWritten)
{
    TQV_TextEdit *b = box(form->ASide, 7);
    select(b);
    // A folder where the clip file goes: it cannot be written.
    QDir().mkpath(form->ClipFilePath());
    form->CutBtnClick();
    EXPECT_EQ(lefts(form->ASide), QList<int>{7});
    EXPECT_EQ(dialogs.shown().size(), 1u);
    QDir(form->ClipFilePath()).removeRecursively();
    // Once the write succeeds, cut removes the box, and paste brings it back at left 7.
    form->CutBtnClick();
    EXPECT_TRUE(lefts(form->ASide).isEmpty());
    form->PasteBtnClick();
    EXPECT_EQ(lefts(form->ASide), QList<int>{7});
}

TEST_F(CdUndoClipboard, ADamagedClipFilePastesNothing)
{
    TQV_TextEdit *b = box(form->ASide, 7);
    select(b);
    form->CopyBtnClick();
    QFile clip(form->ClipFilePath());
    ASSERT_TRUE(clip.open(QIODevice::ReadOnly));
    const QByteArray bytes = clip.readAll();
    clip.close();
    // The clip file cut short by two bytes must add nothing on paste and report through one
    // dialog.
    testenv::writeFile(form->ClipFilePath(), bytes.left(bytes.size() - 2));
    form->PasteBtnClick();
    EXPECT_EQ(lefts(form->ASide), QList<int>{7});
    EXPECT_EQ(dialogs.shown().size(), 1u);
}

TEST_F(CdUndoClipboard, AStateTheStepHoldsIsNoNewStep)
{
    box(form->ASide, 5);
    form->TakeCdSnapshot();
    // The second snapshot matches what step 1 holds, so the step count stays at 1.
    form->TakeCdSnapshot();
    EXPECT_EQ(form->UndoStep, 1);
}

// Each change a user sees is a step of its own: undoing the command after it
// leaves the change in place.
TEST_F(CdUndoClipboard, UndoingTheNextCommandKeepsEachChange)
{
    // A 40×30 green picture saved as a.jpg into its own folder, for the row that chooses a
    // background.
    const QString strip = testenv::makeTempDir(QStringLiteral("strip"));
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::green);
    ASSERT_TRUE(photo.save(strip + QStringLiteral("/a.jpg")));
    struct Row {
        const char *name;
        std::function<void(TMainForm &, TQV_TextEdit *, TQV_TextEdit *)> change;
    };
    // Makes the given object the only one selected, through the fixture's select.
    const auto only = [this](plat::GraphicControl *o) { select(o); };
    const Row rows[] = {
        {"moved with an arrow key", [&](TMainForm &f, TQV_TextEdit *b, TQV_TextEdit *) {
             only(b);
             uint16_t key = plat::VK_RIGHT;
             f.StretchHandle1->KeyDown(key, 0);
         }},
        {"turned", [&](TMainForm &f, TQV_TextEdit *b, TQV_TextEdit *) { only(b); f.L_RotateBtnClick(); }},
        {"bold", [&](TMainForm &f, TQV_TextEdit *b, TQV_TextEdit *) { only(b); f.BoldBtnClick(); }},
        {"centred", [&](TMainForm &f, TQV_TextEdit *b, TQV_TextEdit *) { only(b); f.C_alignBtnClick(); }},
        {"font size", [&](TMainForm &f, TQV_TextEdit *b, TQV_TextEdit *) {
             // Entering the box, typing 30, the change and leaving are one font-size edit, so the
             // whole sequence must form a single step.
             only(b);
             f.FontSizeEnter();
             f.FontSize->setEditText(QStringLiteral("30"));
             f.FontSizeChange();
             f.FontSizeExit();
         }},
        {"sent to the back", [&](TMainForm &f, TQV_TextEdit *, TQV_TextEdit *b) { only(b); f.sendToBackBtnClick(); }},
        {"one step back", [&](TMainForm &f, TQV_TextEdit *, TQV_TextEdit *b) { only(b); f.toBackBtnClick(); }},
        {"lined up", [&](TMainForm &f, TQV_TextEdit *a, TQV_TextEdit *b) {
             // The first box is selected and the second added to it, so the left alignment acts on
             // both boxes.
             only(a);
             f.StretchHandle1->Attach(b);
             f.mnObjLeftAlignClick();
         }},
        {"deleted", [&](TMainForm &f, TQV_TextEdit *b, TQV_TextEdit *) { only(b); f.M_DeleteClick(); }},
        {"deleted with the key", [&](TMainForm &f, TQV_TextEdit *b, TQV_TextEdit *) {
             only(b);
             uint16_t key = plat::VK_DELETE;
             f.StretchHandle1->KeyDown(key, 0);
         }},
        {"cut", [&](TMainForm &f, TQV_TextEdit *b, TQV_TextEdit *) { only(b); f.CutBtnClick(); }},
        {"pasted", [&](TMainForm &f, TQV_TextEdit *b, TQV_TextEdit *) {
             only(b);
             f.CopyBtnClick();
             f.PasteBtnClick();
         }},
        {"a background chosen", [&](TMainForm &f, TQV_TextEdit *, TQV_TextEdit *) {
             f.LoadBackImageFiles(strip, {QStringLiteral("a.jpg")});
             ASSERT_EQ(f.BackImageCells().size(), 1);
             f.SampleImageClick(f.BackImageCells().first());
         }},
        {"a picture spread over the disc", [&](TMainForm &f, TQV_TextEdit *, TQV_TextEdit *) {
             // The picture's creation is snapshotted before it is spread. Undoing the drag must
             // then bring back the spread picture, not the picture before it was spread.
             auto *picture = new TQV_DBImage(&f);
             picture->SetParent(f.ASide);
             picture->SetBounds(30, 30, 40, 20);
             f.TakeCdSnapshot();
             only(picture);
             f.CDRFullImgBtnClick();
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from the same two boxes at left 10 and 200 with a fresh history and one
        // snapshot.
        form->ClearAllSurfaces();
        form->ClearUndoHistory();
        TQV_TextEdit *first = box(form->ASide, 10);
        TQV_TextEdit *second = box(form->ASide, 200);
        form->TakeCdSnapshot();
        row.change(*form, first, second);
        const QByteArray changed = form->CdSnapshotBytes();
        // The drag from (300, 300) to (340, 330) must change the design, which ASSERT_NE checks,
        // so there is a next command to undo.
        dragRectangle(*form, {300, 300}, {340, 330});
        ASSERT_NE(form->CdSnapshotBytes(), changed);
        form->mnUndo->trigger();
        // Undoing the drag must give back exactly the bytes after the change. This holds only if
        // the change was recorded as its own step before the drag.
        EXPECT_EQ(form->CdSnapshotBytes(), changed);
        // Redo then undo must land on the same bytes again, so redo restores the drag's step and
        // not some other state.
        form->mnRedo->trigger();
        form->mnUndo->trigger();
        EXPECT_EQ(form->CdSnapshotBytes(), changed);
    }
}

// A step recorded at one zoom and taken back or brought again at another
// shows and prints its text as the zoom change alone does.
TEST_F(CdUndoClipboard, TextComesBackAtThePresentZoom)
{
    const QString strip = testenv::makeTempDir(QStringLiteral("zoomstrip"));
    QImage photo(40, 30, QImage::Format_RGB32);
    // A light picture for the background row, so the text's ink still stands out against it.
    photo.fill(QColor(255, 255, 200));
    ASSERT_TRUE(photo.save(strip + QStringLiteral("/a.jpg")));
    struct Row {
        const char *name;
        const char *product;
        bool background;
        int secondZoom; // set before the second rectangle, then undo
        int redoZoom;   // set before redo; 0: no redo
    };
    const Row rows[] = {
        {"jacket, undo at 100 % of a step at 50 %", "CD 자켓 (A4)", false, 100, 0},
        {"jacket, redo at 200 % of a step at 100 %", "CD 자켓 (A4)", false, 100, 200},
        {"disc side with a strip, undo at 150 % and redo at 50 %", "CD/DVD 라벨 (A4 2면, 큰 구멍)", true, 150, 50},
    };
    // Changes the zoom the way the user does, by the combo box text such as "150 %" and its change
    // handler. It then asserts that the shown surface took it.
    const auto setZoom = [this](int zoom) {
        form->ZoomPercentBox->setCurrentText(QStringLiteral("%1 %").arg(zoom));
        form->ZoomPercentBoxChange();
        ASSERT_EQ(form->CurrentSurface->ZoomPercent(), zoom);
    };
    // Returns the last text box on the shown surface, or null if there is none.
    const auto textBox = [this]() -> TQV_TextEdit * {
        TQV_TextEdit *found = nullptr;
        for (plat::GraphicControl *c : form->CurrentSurface->controls())
            if (auto *t = dynamic_cast<TQV_TextEdit *>(c))
                found = t;
        return found;
    };
    // The shown font sizes of the text box, the track list and the curved
    // label with its two lines.
    const auto fonts = [this]() {
        // One text box, one curved label giving three sizes and one track list give the five sizes
        // asserted below.
        QList<int> sizes;
        for (plat::GraphicControl *c : form->CurrentSurface->controls())
            if (auto *curved = dynamic_cast<TQV_OstrelLabel *>(c))
                sizes << curved->Font().Size() << curved->Line1Font().Size() << curved->Line2Font().Size();
            else if (dynamic_cast<TQV_TextEdit *>(c) || dynamic_cast<TQV_MPListBox *>(c))
                sizes << c->Font().Size();
        return sizes;
    };
    // Height of the text's letters as the surface renders it at 100 %: the
    // ink within the box, where no other object draws.
    const auto printedHeight = [this](const TQV_TextEdit *box) {
        // Renders every object of the shown surface into a blank 1000×1300 page. It then measures
        // the height of the ink inside the text box's rectangle at 100 %.
        QImage page = canvastest::blank(1000, 1300);
        {
            QPainter p(&page);
            plat::Canvas canvas(p);
            form->CurrentSurface->RenderObjects(canvas);
        }
        return canvastest::inkBox(page, form->CurrentSurface->ObjectRect100(box)).height();
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A new form per row, so each row starts at the design's opening zoom with an empty
        // history.
        form = std::make_unique<TMainForm>();
        // The text tool's random place, the same in every run.
        form->FixedToolSeed = 7;
        form->SeedToolRandom();
        ASSERT_TRUE(form->NewCdDesign(QString::fromUtf8(row.product)));
        // Both undo option flags are set, so object creation and modification are recorded as
        // steps in this test.
        form->Options.UndoCreateFlag = true;
        form->Options.UndoModifyFlag = true;
        if (row.background) {
            form->LoadBackImageFiles(strip, {QStringLiteral("a.jpg")});
            ASSERT_EQ(form->BackImageCells().size(), 1);
            form->SampleImageClick(form->BackImageCells().first());
        }
        // Every place below is an offset from the paper's top-left corner at the present zoom.
        const QPoint paper = form->CurrentSurface->PaperBox()->BoundsRect().topLeft();
        form->TextBtnClick();
        ASSERT_NE(form->EditMemo, nullptr);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // A click into the in-place editor and a committed input-method string type the text.
        // Committing the edit then turns it into the text box that textBox finds.
        QApplication::sendEvent(form->EditMemo->viewport(), &press);
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("자켓 앞면"));
        QApplication::sendEvent(form->EditMemo, &typed);
        form->CommitInPlaceEdit();
        ASSERT_NE(textBox(), nullptr);
        // The handler is queued before TextArtBtnClick opens the dialog modally. It fills both
        // lines and presses OK, so the curved label is added without user input.
        dialogs.pushModal([](QDialog &d) {
            auto &art = dynamic_cast<TTextArtForm &>(d);
            art.Edit1->setText(QStringLiteral("윗줄"));
            art.Edit2->setText(QStringLiteral("아랫줄"));
            art.OkBtn->click();
        });
        form->TextArtBtnClick();
        // A track list sized as the play-list command sizes it, below any
        // place the text tool may choose.
        const int zoom = form->CurrentSurface->ZoomPercent();
        auto *list = new TQV_MPListBox(form.get());
        list->SetParent(form->CurrentSurface);
        list->SetBounds(paper.x() + 20, paper.y() + 260, 120, 60);
        // The shown size is 11 scaled to the present zoom, 22 at 200 % for example, while
        // SetImsiFontSize is given the unscaled 11.
        list->Font().SetSize(plat::Round(11 * zoom / 100.0));
        list->SetImsiFontSize(11);
        list->SetWWTMemo({QStringLiteral("01 봄날의 노래")});
        // This drag records the step that undo and redo later bring back, at the zoom the design
        // opened with.
        dragRectangle(*form, paper + QPoint(40, 200), paper + QPoint(90, 240));
        const int objectCount = int(objectsOf(form->CurrentSurface).size());
        ASSERT_EQ(fonts().size(), 5);

        setZoom(row.secondZoom);
        const int shown = textBox()->Font().Size();
        const QList<int> shownFonts = fonts();
        // The shown sizes and printed height after the zoom change alone are the reference that
        // undo must match.
        const int letters = printedHeight(textBox());
        // Fewer than five pixels of ink would mean the text was not drawn, which would make the
        // height comparison meaningless.
        ASSERT_GT(letters, 4);
        // A second drag at the new zoom is the step that undo takes away. Undo restores the step
        // recorded at the first zoom and must rescale it to the present one.
        dragRectangle(*form, paper + QPoint(120, 600), paper + QPoint(180, 640));
        form->mnUndo->trigger();
        ASSERT_EQ(objectsOf(form->CurrentSurface).size(), objectCount);
        EXPECT_EQ(textBox()->Font().Size(), shown);
        EXPECT_EQ(fonts(), shownFonts);
        // The restored text box must record the zoom it is now shown at, not the zoom of the
        // snapshot.
        EXPECT_EQ(textBox()->ImsiZoom(), row.secondZoom);
        EXPECT_EQ(printedHeight(textBox()), letters);

        if (row.redoZoom) {
            setZoom(row.redoZoom);
            const int redoShown = textBox()->Font().Size();
            const QList<int> redoFonts = fonts();
            const int redoLetters = printedHeight(textBox());
            // Redo at yet another zoom must bring back the second drag's object, one more than
            // before, with text sized as the zoom change alone sizes it.
            form->mnRedo->trigger();
            ASSERT_EQ(objectsOf(form->CurrentSurface).size(), objectCount + 1);
            EXPECT_EQ(textBox()->Font().Size(), redoShown);
            EXPECT_EQ(fonts(), redoFonts);
            EXPECT_EQ(textBox()->ImsiZoom(), row.redoZoom);
            EXPECT_EQ(printedHeight(textBox()), redoLetters);
        }
    }
}

// The first change after opening a design, deleting an object, is undone.
TEST_F(CdUndoClipboard, ADeletionRightAfterOpeningIsUndone)
{
    // The box is placed at the opening zoom of a new design and then saved and reopened.
    box(form->ASide, 7);
    const QString path = user + QStringLiteral("/one.cdl");
    ASSERT_TRUE(form->SaveCdDesign(path));
    ASSERT_TRUE(form->OpenCdDesign(path));
    // Opened at 100 %: 7 at 80 %.
    ASSERT_EQ(form->ASide->ZoomPercent(), 100);
    // 7 at 80 % is 8.75 at 100 %, which reads back as 9.
    ASSERT_EQ(lefts(form->ASide), QList<int>{9});
    // Selects each design object; the side holds only the one box.
    for (plat::GraphicControl *c : form->ASide->controls())
        if (CdRecordCode(*c))
            select(c);
    form->M_DeleteClick();
    EXPECT_TRUE(lefts(form->ASide).isEmpty());
    form->mnUndo->trigger();
    EXPECT_EQ(lefts(form->ASide), QList<int>{9});
    form->mnRedo->trigger();
    EXPECT_TRUE(lefts(form->ASide).isEmpty());
}

// Both sides come back with every step; when the step changed only the side
// not shown, that side is shown and the status bar says so.
TEST_F(CdUndoClipboard, AStepThatChangedTheOtherSideShowsIt)
{
    struct Row {
        const char *name;
        bool changeB;    // the recorded change was on side B (else A)
        bool showB;      // the side shown when the step is taken
        bool redo;       // undo, then redo from the side shown
        bool shownB;     // the side shown afterwards
        const char *said;
    };
    const Row rows[] = {
        {"UndoOfAWhileBShown_ShowsA", false, true, false, false, "되돌리기: A면이 바뀌어 A면을 보여 줍니다."},
        {"UndoOfBWhileAShown_ShowsB", true, false, false, true, "되돌리기: B면이 바뀌어 B면을 보여 줍니다."},
        {"UndoOfTheSideShown_Stays", false, false, false, false, ""},
        {"RedoOfAWhileBShown_ShowsA", false, true, true, false, "다시하기: A면이 바뀌어 A면을 보여 줍니다."},
        {"RedoOfTheSideShown_Stays", true, true, true, true, ""},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        form->DesignModified = false; // no question about saving
        ASSERT_TRUE(form->NewCdDesign(QStringLiteral("CD/DVD 라벨 (A4 2면, 큰 구멍)")));
        // The recorded change is made while its own side is shown. The side shown at undo or redo
        // is then set by showB.
        TQV_CDRForm *changed = r.changeB ? form->BSide : form->ASide;
        r.changeB ? form->SpeedButton2Click() : form->SpeedButton1Click();
        box(form->ASide, 5);
        box(form->BSide, 7);
        form->TakeCdSnapshot();
        box(changed, 30);
        form->TakeCdSnapshot();
        // For the redo rows, the change is undone first, so redo has the second step to bring
        // back.
        if (r.redo)
            form->UndoCdStep();
        r.showB ? form->SpeedButton2Click() : form->SpeedButton1Click();
        // Clearing the status bar means an empty message afterwards shows that the step left it
        // untouched.
        form->StatusBar1->clearMessage();
        r.redo ? form->RedoCdStep() : form->UndoCdStep();
        // Undo leaves one box on the changed side and redo restores the second. The shown side and
        // message must then match the row.
        EXPECT_EQ(lefts(changed).size(), r.redo ? 2 : 1);
        EXPECT_EQ(form->CurrentSurface, r.shownB ? form->BSide : form->ASide);
        EXPECT_EQ(form->StatusBar1->currentMessage(), QString::fromUtf8(r.said));
    }
}

} // namespace

// Objects copied at one zoom and pasted at another stand where they stood on
// the paper and keep their size there: their rectangles at 100 % are those
// of the copied objects (within a pixel of truncation), whatever the kind.
TEST_F(CdUndoClipboard, APasteAtAnotherZoomKeepsThePaperSize)
{
    const struct Row {
        const char *name;
        int copyZoom, pasteZoom;
        bool otherSide;
    } rows[] = {
        {"whole side copied at 60 % and pasted at 80 % on side B", 60, 80, true},
        {"copied at 80 % and pasted at 60 %", 80, 60, false},
        {"copied at 100 % and pasted at 200 %", 100, 200, true},
        {"copied and pasted at 150 %", 150, 150, false},
    };
    const auto setZoom = [this](int zoom) {
        form->ZoomPercentBox->setCurrentText(QStringLiteral("%1 %").arg(zoom));
        form->ZoomPercentBoxChange();
        ASSERT_EQ(form->CurrentSurface->ZoomPercent(), zoom);
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        form = std::make_unique<TMainForm>();
        ASSERT_TRUE(form->NewCdDesign(QStringLiteral("CD/DVD 라벨 (A4 2면, 큰 구멍)")));
        // The zoom is set before the objects are placed, so their bounds below are in pixels at
        // the copy zoom.
        setZoom(row.copyZoom);
        const QPoint paper = form->ASide->PaperBox()->BoundsRect().topLeft();
        // The text box top is the fixed 10 from box, while its left and the other objects are
        // offsets from the paper's corner.
        TQV_TextEdit *text = box(form->ASide, paper.x() + 150, 120);
        text->SetImsiFontSize(12);
        // The shown font is 12 scaled to the copy zoom, 7 at 60 % for example, while the unscaled
        // 12 is kept as its size at 100 %.
        text->Font().SetSize(plat::Round(12 * row.copyZoom / 100.0));
        auto *picture = new TQV_DBImage(form.get());
        picture->SetParent(form->ASide);
        picture->SetBounds(paper.x() + 200, paper.y() + 240, 90, 60);
        auto *gradient = new TQV_Gradient(form.get());
        gradient->SetParent(form->ASide);
        gradient->SetBounds(paper.x() + 60, paper.y() + 300, 200, 30);
        QList<QRect> copied;
        // The rectangles at 100 % of the three objects in controls() order; the pasted ones are
        // compared with them in the same order.
        for (const plat::GraphicControl *c : form->ASide->controls())
            if (CdRecordCode(*c))
                copied << form->ASide->ObjectRect100(c);
        ASSERT_EQ(copied.size(), 3);
        form->SelectAllOnSurface(form->ASide);
        form->CopyBtnClick();
        form->ReleaseSelection();
        if (row.otherSide)
            form->SpeedButton2Click();
        setZoom(row.pasteZoom);
        // Counts the design objects already on the paste surface. On side A these are the
        // originals, and the pasted objects are expected after them.
        qsizetype before = 0;
        for (const plat::GraphicControl *c : form->CurrentSurface->controls())
            before += CdRecordCode(*c) ? 1 : 0;
        form->PasteBtnClick();
        QList<QRect> pasted;
        const QList<plat::GraphicControl *> on = form->CurrentSurface->controls();
        for (const plat::GraphicControl *c : on)
            if (CdRecordCode(*c))
                pasted << form->CurrentSurface->ObjectRect100(c);
        // Drops the objects that were there before the paste, leaving only the pasted ones.
        pasted = pasted.mid(before);
        ASSERT_EQ(pasted.size(), copied.size());
        for (qsizetype i = 0; i < copied.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(pasted[i].left(), copied[i].left(), 1);
            EXPECT_NEAR(pasted[i].top(), copied[i].top(), 1);
            EXPECT_NEAR(pasted[i].width(), copied[i].width(), 1);
            EXPECT_NEAR(pasted[i].height(), copied[i].height(), 1);
        }
        // The text's letters at their size at 100 %.
        for (plat::GraphicControl *c : on)
            if (auto *t = dynamic_cast<TQV_TextEdit *>(c); t && t != text) {
                EXPECT_EQ(t->Font().Size(), plat::Round(12 * row.pasteZoom / 100.0));
            }
    }
}

// A text box whose size at 100 % is 0 (older or foreign files) keeps a font
// after a zoom change and after undo: its size at 100 % is taken from its font.
TEST_F(CdUndoClipboard, ATextBoxWithoutASizeAt100KeepsItsFont)
{
    form->Options.UndoModifyFlag = true;
    const auto setZoom = [this](int zoom) {
        form->ZoomPercentBox->setCurrentText(QStringLiteral("%1 %").arg(zoom));
        form->ZoomPercentBoxChange();
    };
    const struct Row {
        const char *name;
        bool undo;
    } rows[] = {{"zoom change", false}, {"undo at another zoom", true}};
    // Each row places a box at 80 % with font 10 and a size of 0 at 100 %.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        setZoom(80);
        TQV_TextEdit *b = box(form->ASide, 30);
        b->Font().SetSize(10);
        b->SetImsiFontSize(0);
        b->SetWWFMemo({QStringLiteral("가나다")});
        // For the undo row, snapshot 1 holds this box alone and snapshot 2 adds a second one. Undo
        // at 150 % then rebuilds the box from snapshot 1.
        if (row.undo) {
            form->TakeCdSnapshotNow();
            box(form->ASide, 200);
            form->TakeCdSnapshotNow();
        }
        setZoom(150);
        if (row.undo) {
            form->UndoCdStep();
            b = nullptr;
            // Undo replaces the surface's objects, so the box is looked up again as the last text
            // box on side A.
            for (plat::GraphicControl *c : form->ASide->controls())
                if (auto *t = dynamic_cast<TQV_TextEdit *>(c))
                    b = t;
            ASSERT_NE(b, nullptr);
        }
        // The font's 10 is taken as the size at 100 % as it stands, not divided by the 80 % zoom.
        // At 150 % the shown size is then 10 × 1.5 = 15.
        EXPECT_EQ(b->Font().Size(), 15);
        EXPECT_EQ(b->ImsiFontSize(), 10);
        // Deleting every design object leaves side A empty for the next row.
        for (plat::GraphicControl *c : form->ASide->controls())
            if (CdRecordCode(*c))
                delete c;
    }
}

// An object after setting it up.
template <class T, class F> plat::GraphicControl *set(T *object, F &&setUp)
{
    // Runs setUp on the object and returns it as a GraphicControl. Each table entry below can then
    // build and configure its object in one expression with one return type.
    setUp(*object);
    return object;
}

// Steps recorded at one zoom, taken back and brought again at another, time
// after time (and each time recorded again at the first zoom), leave every
// kind of object where it was on the paper at its size there; so does
// cutting at one zoom and pasting at another, time after time.
TEST_F(CdUndoClipboard, UndoAndRedoAtAnotherZoomNeverDrift)
{
    const struct Row {
        const char *name;
        int recordZoom, stepZoom;
        bool paste; // cut at recordZoom, paste at stepZoom
    } rows[] = {
        {"recorded at 150 %, stepped at 50 %", 150, 50, false},
        {"recorded at 60 %, stepped at 80 %", 60, 80, false},
        {"recorded at 200 %, stepped at 100 %", 200, 100, false},
        {"recorded at 80 %, stepped at 150 %", 80, 150, false},
        {"recorded at 100 %, stepped at 60 %", 100, 60, false},
        {"cut at 150 %, pasted at 50 %", 150, 50, true},
        {"cut at 60 %, pasted at 80 %", 60, 80, true},
        {"cut at 200 %, pasted at 100 %", 200, 100, true},
    };
    // One object of every kind with its rectangle at 100 % (from the
    // paper's corner); sizes that no zoom of the table divides evenly.
    const struct Kind {
        const char *name;
        QRect at100;
        std::function<plat::GraphicControl *(TMainForm &)> make;
    } kinds[] = {
        {"text box", {31, 47, 57, 17},
         [](TMainForm &f) {
             return set(new TQV_TextEdit(&f), [](auto &o) {
                 o.SetImsiFontSize(10);
                 o.SetWWFMemo({QStringLiteral("가나다")});
             });
         }},
        {"curved text", {43, 83, 383, 127},
         [](TMainForm &f) { return set(new TQV_OstrelLabel(&f), [](auto &o) { o.SetLine1(QStringLiteral("윗줄")); }); }},
        {"picture", {13, 233, 467, 301}, [](TMainForm &f) { return new TQV_DBImage(&f); }},
        {"shape", {157, 563, 97, 71}, [](TMainForm &f) { return new TQV_OstrelShape(&f); }},
        {"track list", {271, 641, 121, 59},
         [](TMainForm &f) {
             return set(new TQV_MPListBox(&f), [](auto &o) { o.SetWWTMemo({QStringLiteral("01 봄날의 노래")}); });
         }},
        {"word art", {37, 707, 203, 49},
         [](TMainForm &f) { return set(new TQV_WordArt(&f), [](auto &o) { o.SetCaption(QStringLiteral("가을")); }); }},
        {"gradient", {253, 767, 199, 29}, [](TMainForm &f) { return new TQV_Gradient(&f); }},
    };
    const auto setZoom = [this](int zoom) {
        form->ZoomPercentBox->setCurrentText(QStringLiteral("%1 %").arg(zoom));
        form->ZoomPercentBoxChange();
        ASSERT_EQ(form->CurrentSurface->ZoomPercent(), zoom);
    };
    // Each object is named after its kind with spaces turned to underscores, so rects can find it
    // again after undo, redo or paste.
    const auto nameOf = [](const Kind &k) { return QString::fromLatin1(k.name).replace(u' ', u'_'); };
    // The rectangles at 100 % of the objects of every kind, in table order.
    const auto rects = [this, &kinds, &nameOf]() {
        QList<QRect> r;
        // Kinds are the outer loop, so the list stays in table order whatever order controls()
        // gives. The unnamed mark never matches.
        for (const Kind &k : kinds)
            for (const plat::GraphicControl *c : form->ASide->controls())
                if (c->name() == nameOf(k))
                    r << form->ASide->ObjectRect100(c);
        return r;
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        form = std::make_unique<TMainForm>();
        ASSERT_TRUE(form->NewCdDesign(QStringLiteral("CD/DVD 라벨 (A4 2면, 큰 구멍)")));
        form->Options.UndoCreateFlag = true;
        form->Options.UndoModifyFlag = true;
        setZoom(row.recordZoom);
        const QPoint paper = form->ASide->PaperBox()->BoundsRect().topLeft();
        // Every rectangle is placed at the record zoom. At 150 % the text box's 31, 47, 57, 17 are
        // 46.5, 70.5, 85.5, 25.5 before rounding, so each step has rounding to carry.
        const double z = row.recordZoom / 100.0;
        for (const Kind &k : kinds) {
            plat::GraphicControl *o = k.make(*form);
            o->setName(nameOf(k));
            o->SetParent(form->ASide);
            o->SetBounds(paper.x() + plat::Round(k.at100.left() * z), paper.y() + plat::Round(k.at100.top() * z),
                         plat::Round(k.at100.width() * z), plat::Round(k.at100.height() * z));
        }
        const QList<QRect> original = rects();
        ASSERT_EQ(original.size(), std::size(kinds));
        // A mark the edits move; it is none of the checked objects.
        TQV_TextEdit *mark = box(form->ASide, paper.x() + 600, 40);
        // The starting state is snapshotted before the first cycle, so the first undo has a step
        // to go back to.
        form->TakeCdSnapshotNow();
        QList<QRect> first;
        for (int cycle = 0; cycle < 6; ++cycle) {
            SCOPED_TRACE(cycle);
            // Each cycle returns to the record zoom first, so every cut or snapshot is taken at
            // that zoom.
            setZoom(row.recordZoom);
            if (row.paste) {
                // Cut takes every object, the mark included, at the record zoom. The paste at the
                // step zoom then puts all of them back.
                form->SelectAllOnSurface(form->ASide);
                form->CutBtnClick();
                form->ReleaseSelection();
                setZoom(row.stepZoom);
                form->PasteBtnClick();
            } else {
                // The mark is found afresh by its empty name each cycle rather than kept from the
                // cycle before.
                for (plat::GraphicControl *c : form->ASide->controls())
                    if (dynamic_cast<TQV_TextEdit *>(c) && c->name().isEmpty())
                        mark = static_cast<TQV_TextEdit *>(c);
                mark->SetBounds(mark->Left(), mark->Top() + 5, mark->Width(), mark->Height());
                // The mark's move is snapshotted at the record zoom; undo and redo then run at the
                // step zoom.
                form->TakeCdSnapshotNow();
                setZoom(row.stepZoom);
                form->mnUndo->trigger();
                form->mnRedo->trigger();
            }
            const QList<QRect> now = rects();
            ASSERT_EQ(now.size(), original.size());
            for (qsizetype i = 0; i < now.size(); ++i) {
                SCOPED_TRACE(kinds[i].name);
                EXPECT_NEAR(now[i].left(), original[i].left(), 1);
                EXPECT_NEAR(now[i].top(), original[i].top(), 1);
                EXPECT_NEAR(now[i].width(), original[i].width(), 1);
                EXPECT_NEAR(now[i].height(), original[i].height(), 1);
            }
            // Later cycles must give exactly the first cycle's rectangles, so the rounding errors
            // of repeated steps do not add up.
            if (cycle == 0)
                first = now;
            else
                EXPECT_EQ(now, first);
        }
    }
}
