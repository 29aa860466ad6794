// Sorvane's undo snapshots and clip file: ten steps with redo, both disc
// sides restored, rescaling to the present zoom, a fresh history per design,
// damaged snapshots and clip files that change nothing, copy, cut and paste,
// and each change a user sees taken back alone.
#include "cdlabel/CdCommon.h"
#include "cdlabel/CdDesignFile.h"
#include "cdlabel/MainForm.h"
#include "cdlabel/SorvaneShippedFixture.h"

#include "cdlabel/QV_EllipsePanel.h"
#include "desktop/ObjectRecord.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_Gradient.h"
#include "objects/QV_TextEdit.h"
#include "platform/Keys.h"
#include "platform/Paths.h"
#include "sheet/Handles1.h"
#include "sheet/QV_Common.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace sorvane;

namespace {

class CdUndoClipboard : public SorvaneShipped {
protected:
    void SetUp() override
    {
        SorvaneShipped::SetUp();
        RegisterStreamClasses();
        form = std::make_unique<TMainForm>();
        ASSERT_TRUE(form->NewCdDesign(QStringLiteral("CD/DVD 라벨 (A4 2면, 큰 구멍)")));
        QFile::remove(form->ClipFilePath());
    }
    void TearDown() override
    {
        form.reset();
        SorvaneShipped::TearDown();
    }
    TQV_TextEdit *box(TQV_CDRForm *surface, int left, int width = 100)
    {
        auto *o = new TQV_TextEdit(form.get());
        o->SetParent(surface);
        o->SetBounds(left, 10, width, 40);
        return o;
    }
    QList<int> lefts(const TQV_CDRForm *surface) const
    {
        QList<int> l;
        for (const plat::GraphicControl *c : surface->controls())
            if (CdRecordCode(*c))
                l << c->Left();
        return l;
    }
    // The left of the one box on side A in snapshot n.
    QList<int> snapshotLefts(int n)
    {
        QFile f(form->UndoSnapshotPath(n));
        if (!f.open(QIODevice::ReadOnly))
            return {-1};
        std::vector<CdDesignFile::SideData> blocks;
        if (!CdDesignFile::ReadSnapshot(f.readAll(), 2, blocks))
            return {-2};
        QList<int> l;
        for (auto &o : blocks[0].objects)
            l << o->Left();
        return l;
    }
    void select(plat::GraphicControl *o)
    {
        form->ReleaseSelection();
        form->StretchHandle1->Attach(o);
    }
    std::unique_ptr<TMainForm> form;
};

TEST_F(CdUndoClipboard, ElevenSnapshotsKeepTheLastTen)
{
    TQV_TextEdit *b = box(form->ASide, 0);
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
    for (plat::GraphicControl *c : form->ASide->controls())
        if (CdRecordCode(*c))
            c->SetLeft(9);
    form->TakeCdSnapshot();
    EXPECT_EQ(form->UndoStep, 2);
    EXPECT_EQ(snapshotLefts(2), QList<int>{9});
    EXPECT_FALSE(QFile::exists(form->UndoSnapshotPath(3)));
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
    box(form->BSide, 30);
    form->SpeedButton2Click();
    form->TakeCdSnapshot();
    form->ASide->SetZoomPercent(200);
    form->UndoCdStep();
    EXPECT_EQ(lefts(form->ASide), QList<int>{20});
    EXPECT_EQ(lefts(form->BSide), QList<int>{20});
    for (const plat::GraphicControl *c : form->ASide->controls())
        if (CdRecordCode(*c))
            EXPECT_EQ(c->Width(), 200);
}

TEST_F(CdUndoClipboard, DamagedSnapshotsChangeNothing)
{
    box(form->ASide, 5);
    form->TakeCdSnapshot();
    box(form->ASide, 6);
    form->TakeCdSnapshot();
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
    form->TakeCdSnapshot();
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
    form->CopyBtnClick();
    QFile clip(form->ClipFilePath());
    ASSERT_TRUE(clip.open(QIODevice::ReadOnly));
    EXPECT_EQ(clip.readAll(), QByteArray(4, '\0'));
    form->PasteBtnClick();
    EXPECT_TRUE(lefts(form->ASide).isEmpty());

    TQV_TextEdit *b = box(form->ASide, 7);
    select(b);
    form->CopyBtnClick();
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
    testenv::writeFile(form->ClipFilePath(), bytes.left(bytes.size() - 2));
    form->PasteBtnClick();
    EXPECT_EQ(lefts(form->ASide), QList<int>{7});
    EXPECT_EQ(dialogs.shown().size(), 1u);
}

TEST_F(CdUndoClipboard, AStateTheStepHoldsIsNoNewStep)
{
    box(form->ASide, 5);
    form->TakeCdSnapshot();
    form->TakeCdSnapshot();
    EXPECT_EQ(form->UndoStep, 1);
}

// Each change a user sees is a step of its own: undoing the command after it
// leaves the change in place.
TEST_F(CdUndoClipboard, UndoingTheNextCommandKeepsEachChange)
{
    const QString strip = testenv::makeTempDir(QStringLiteral("strip"));
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::green);
    ASSERT_TRUE(photo.save(strip + QStringLiteral("/a.jpg")));
    struct Row {
        const char *name;
        std::function<void(TMainForm &, TQV_TextEdit *, TQV_TextEdit *)> change;
    };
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
             only(b);
             f.FontSizeEnter();
             f.FontSize->setEditText(QStringLiteral("30"));
             f.FontSizeChange();
             f.FontSizeExit();
         }},
        {"sent to the back", [&](TMainForm &f, TQV_TextEdit *, TQV_TextEdit *b) { only(b); f.sendToBackBtnClick(); }},
        {"one step back", [&](TMainForm &f, TQV_TextEdit *, TQV_TextEdit *b) { only(b); f.toBackBtnClick(); }},
        {"lined up", [&](TMainForm &f, TQV_TextEdit *a, TQV_TextEdit *b) {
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
        form->ClearAllSurfaces();
        form->ClearUndoHistory();
        TQV_TextEdit *first = box(form->ASide, 10);
        TQV_TextEdit *second = box(form->ASide, 200);
        form->TakeCdSnapshot();
        row.change(*form, first, second);
        const QByteArray changed = form->CdSnapshotBytes();
        dragRectangle(*form, {300, 300}, {340, 330});
        ASSERT_NE(form->CdSnapshotBytes(), changed);
        form->mnUndo->trigger();
        EXPECT_EQ(form->CdSnapshotBytes(), changed);
        form->mnRedo->trigger();
        form->mnUndo->trigger();
        EXPECT_EQ(form->CdSnapshotBytes(), changed);
    }
}

// The first change after opening a design, deleting an object, is undone.
TEST_F(CdUndoClipboard, ADeletionRightAfterOpeningIsUndone)
{
    box(form->ASide, 7);
    const QString path = user + QStringLiteral("/one.cdl");
    ASSERT_TRUE(form->SaveCdDesign(path));
    ASSERT_TRUE(form->OpenCdDesign(path));
    ASSERT_EQ(lefts(form->ASide), QList<int>{7});
    for (plat::GraphicControl *c : form->ASide->controls())
        if (CdRecordCode(*c))
            select(c);
    form->M_DeleteClick();
    EXPECT_TRUE(lefts(form->ASide).isEmpty());
    form->mnUndo->trigger();
    EXPECT_EQ(lefts(form->ASide), QList<int>{7});
    form->mnRedo->trigger();
    EXPECT_TRUE(lefts(form->ASide).isEmpty());
}

} // namespace
