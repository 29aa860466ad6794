// Sorvane's selection frame: the right-click menu chosen by the selected
// kinds, locking, every object's property dialog (the picture's size checked
// before anything is taken over), undo after a drag, the undo and redo items.
#include "cdlabel/MainForm.h"
#include "cdlabel/SorvaneShippedFixture.h"
#include "common/SaneTestDevice.h"

#include "desktop/ObjectRecord.h"

#include "objects/Gradient_Frm.h"
#include "objects/Image_frm.h"
#include "objects/QV_2DBarcode.h"
#include "objects/QV_Barcode.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_Gradient.h"
#include "objects/QV_GuideLabel.h"
#include "objects/QV_MPListBox.h"
#include "objects/QV_OstrelLabel.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_TextEdit.h"
#include "objects/QV_WordArt.h"
#include "objects/Shape_frm.h"
#include "objects/TextBox_Frm.h"
#include "objects/WordArt_Frm.h"
#include "objects/barcode2_frm.h"
#include "objects/barcode_frm.h"
#include "sheet/Handles1.h"
#include "platform/FloatText.h"
#include "platform/Numbers.h"
#include "sheet/Spin4.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace sorvane;

namespace {

// Selects which object class make creates. Each kind maps to exactly one class.
enum Kind { Text, Barcode, Barcode2D, Label, WordArt, Gradient, Shape, Picture, Curved, TrackList };

class CdMenus : public SorvaneDiscForm {
protected:
    // Both undo options are switched on here, so property changes and drags take snapshots unless
    // a row turns them off.
    void SetUp() override
    {
        SorvaneDiscForm::SetUp();
        RegisterStreamClasses();
        // Records each menu the form would pop up instead of showing it, so tests read which menu
        // a route chose from popped.
        form->PopupHandler = [this](QMenu *menu, const QPoint &) { popped << menu; };
        form->Options.UndoModifyFlag = true;
        form->Options.UndoMoveFlag = true;
    }

    // Creates an object of the kind on the A side, by default at (40, 40), 120 x 60.
    // HookObjectMouse hooks its mouse events to the form.
    plat::GraphicControl *make(Kind kind, const QRect &r = QRect(40, 40, 120, 60))
    {
        plat::GraphicControl *o = nullptr;
        switch (kind) {
        case Text: o = new TQV_TextEdit(form.get()); break;
        case Barcode: o = new TQV_Barcode(form.get()); break;
        case Barcode2D: o = new TQV_2DBarcode(form.get()); break;
        case Label: o = new TQV_GuideLabel(form.get()); break;
        case WordArt: o = new TQV_WordArt(form.get()); break;
        case Gradient: o = new TQV_Gradient(form.get()); break;
        case Shape: o = new TQV_OstrelShape(form.get()); break;
        case Picture: {
            // A 96 x 48 bitmap gives the picture a 2 : 1 aspect, which the release test expects to
            // be restored.
            auto *p = new TQV_DBImage(form.get());
            QImage image(96, 48, QImage::Format_RGB32);
            image.fill(Qt::blue);
            p->Picture().SetBitmap(image);
            o = p;
            break;
        }
        case Curved: o = new TQV_OstrelLabel(form.get()); break;
        case TrackList: o = new TQV_MPListBox(form.get()); break;
        }
        o->SetParent(form->ASide);
        o->SetBounds(r.left(), r.top(), r.width(), r.height());
        form->HookObjectMouse(o);
        return o;
    }
    // Releases the current selection first, so the frame holds exactly the given objects.
    void select(std::initializer_list<plat::GraphicControl *> objects)
    {
        form->ReleaseSelection();
        for (plat::GraphicControl *o : objects)
            form->StretchHandle1->Attach(o);
    }
    // Gives the object name of the menu popped, or an empty string when none or more than one
    // popped.
    QString menuShown()
    {
        popped.clear();
        form->ShowObjectPopupMenu();
        return popped.size() == 1 ? popped[0]->objectName() : QString();
    }
    // The enabled lock and unlock items among a menu's actions.
    std::pair<bool, bool> lockItems(QMenu *menu) const
    {
        // Returns (lock enabled, unlock enabled). A caption missing from the menu reads as false.
        bool lock = false, unlock = false;
        for (QAction *a : menu->actions()) {
            if (a->text() == QStringLiteral("개체잠금"))
                lock = a->isEnabled();
            if (a->text() == QStringLiteral("개체해제"))
                unlock = a->isEnabled();
        }
        return {lock, unlock};
    }
    // First action whose caption matches exactly, or null. Callers trigger it straight away, so
    // the caption must exist.
    QAction *item(QMenu *menu, const QString &caption) const
    {
        for (QAction *a : menu->actions())
            if (a->text() == caption)
                return a;
        return nullptr;
    }

    QList<QMenu *> popped;
};

// ---- menus by weight ----------------------------------------------------------------------

TEST_F(CdMenus, TheMenuFollowsTheSumOfTheSelectedWeights)
{
    struct Row {
        const char *name;
        std::vector<Kind> kinds;
        const char *menu;
    };
    // The expected menu depends on the selection as a whole. Two text boxes get the barcode menu,
    // as one barcode does. A text box with a picture falls back to the default menu, and a track
    // list does not change a picture's menu.
    const Row rows[] = {
        {"nothing selected", {}, "pmDefault"},
        {"a text box", {Text}, "pmTextEdit"},
        {"two text boxes add up to a barcode", {Text, Text}, "pmBarcode"},
        {"a 1D barcode", {Barcode}, "pmBarcode"},
        {"a 2D barcode", {Barcode2D}, "pmBarcode"},
        {"a one-line label", {Label}, "pmDefault"},
        {"word art before gradient", {WordArt}, "pmBarcode"},
        {"a gradient box", {Gradient}, "pmBarcode"},
        {"a free shape", {Shape}, "pmShape"},
        {"two free shapes", {Shape, Shape}, "pmBarcode"},
        {"a picture", {Picture}, "pmDBImage"},
        {"a text box and a picture", {Text, Picture}, "pmDefault"},
        {"a curved text weighs nothing", {Curved}, "pmDefault"},
        {"a track list weighs nothing", {TrackList}, "pmDefault"},
        {"a track list beside a picture", {TrackList, Picture}, "pmDBImage"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from an empty selection. Objects made for earlier rows stay on the side
        // but are not attached.
        form->ReleaseSelection();
        // Lefts of 10, 100, 190 with width 80 keep the objects of one row apart.
        int left = 10;
        for (Kind k : row.kinds) {
            form->StretchHandle1->Attach(make(k, QRect(left, 30, 80, 40)));
            left += 90;
        }
        EXPECT_EQ(menuShown(), QLatin1String(row.menu));
        // With nothing selected, the lock items are not checked.
        if (!row.kinds.empty()) {
            // Nothing locked: lock offered, unlock not.
            EXPECT_EQ(lockItems(popped[0]), std::make_pair(true, false));
        }
    }
}

TEST_F(CdMenus, EveryRightClickRouteShowsTheMenu)
{
    // Three routes are tried: a right press on an object, a right press on the frame over it, and
    // a right press on the empty workspace.
    plat::GraphicControl *box = make(Text);
    form->SelectObj(box, plat::mbRight, {}, 5, 5);
    ASSERT_EQ(popped.size(), 1);
    EXPECT_EQ(popped[0], form->pmTextEdit);
    EXPECT_EQ(form->FirstSelected(), box);

    // The frame passes itself as sender. The selection from the first press is still attached, so
    // the text menu shows again.
    form->StretchHandle1->OnMouseDown(form->StretchHandle1, plat::mbRight, {}, 5, 5);
    ASSERT_EQ(popped.size(), 2);
    EXPECT_EQ(popped[1], form->pmTextEdit);

    form->ReleaseSelection();
    // With the selection released, a right press at a point of the workspace gets the default
    // menu.
    form->CDRWorkSpaceMouseDown(form->ASide, plat::mbRight, {}, 300, 300);
    ASSERT_EQ(popped.size(), 3);
    EXPECT_EQ(popped[2], form->pmDefault);
    // A left press shows nothing.
    form->SelectObj(box, plat::mbLeft, {}, 5, 5);
    EXPECT_EQ(popped.size(), 3);
}

TEST_F(CdMenus, TheMenusHoldTheirItemsInOrder)
{
    // Flattens a menu to captions joined by '|', with each separator as "-".
    const auto captions = [](QMenu *m) {
        QStringList l;
        for (QAction *a : m->actions())
            l << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return l.join(QLatin1Char('|'));
    };
    // head is the shared prefix; the picture menu is checked in full below because its ordering
    // items differ.
    const QString head = QStringLiteral("잘라내기|복사하기|붙여넣기|-|개체 맨 앞으로|개체 맨 뒤로|한칸 앞으로|한칸 뒤로|-|");
    const QString lock = QStringLiteral("지우기|개체잠금|개체해제");
    EXPECT_EQ(captions(form->pmDefault), head + lock);
    EXPECT_EQ(captions(form->pmTextEdit), head + lock + QStringLiteral("|-|속성"));
    EXPECT_EQ(captions(form->pmBarcode), head + lock + QStringLiteral("|-|속성"));
    EXPECT_EQ(captions(form->pmShape),
              head + QStringLiteral("실      선|점      선|쇄      선|-|") + lock + QStringLiteral("|-|속성"));
    // The picture menu puts "원본 크기로" after the clipboard items, and lists "한칸 앞으로" before the
    // front and back items.
    EXPECT_EQ(captions(form->pmDBImage),
              QStringLiteral("잘라내기|복사하기|붙여넣기|-|원본 크기로|-|한칸 앞으로|개체 맨 앞으로|개체 맨 뒤로|한칸 뒤로|-|") +
                  lock + QStringLiteral("|-|속      성"));
    EXPECT_EQ(captions(form->pmGradient), head + lock + QStringLiteral("|-|속      성"));
}

TEST_F(CdMenus, MenuItemsReachTheirCommands)
{
    auto *box = static_cast<TQV_TextEdit *>(make(Text));
    select({box});
    // Removing the clip file first makes its existence prove that the copy item wrote it.
    QFile::remove(form->ClipFilePath());
    item(form->pmTextEdit, QStringLiteral("복사하기"))->trigger();
    EXPECT_TRUE(QFile::exists(form->ClipFilePath()));
    item(form->pmTextEdit, QStringLiteral("붙여넣기"))->trigger();
    // Counts text boxes on the A side, so paste and delete show up as a change in number.
    const auto textBoxes = [this] {
        int n = 0;
        for (plat::GraphicControl *c : form->ASide->controls())
            n += dynamic_cast<TQV_TextEdit *>(c) != nullptr;
        return n;
    };
    EXPECT_EQ(textBoxes(), 2);
    // Reselects the original box so lock, unlock and delete act on it, whatever paste left
    // selected.
    select({box});
    item(form->pmTextEdit, QStringLiteral("개체잠금"))->trigger();
    // HelpContext 1 marks a locked object and 0 a free one.
    EXPECT_EQ(box->HelpContext(), 1);
    item(form->pmTextEdit, QStringLiteral("개체해제"))->trigger();
    EXPECT_EQ(box->HelpContext(), 0);
    // The queued handler rejects the dialog when it is shown modally. pendingModals() then reading
    // 0 proves the property item opened one.
    dialogs.pushModal([](QDialog &d) { d.reject(); });
    item(form->pmTextEdit, QStringLiteral("속성"))->trigger();
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().back().kind, plat::ShownDialog::Modal);
    EXPECT_EQ(dialogs.pendingModals(), 0);
    select({box});
    item(form->pmTextEdit, QStringLiteral("지우기"))->trigger();
    EXPECT_EQ(textBoxes(), 1);
    // The shape menu's property item opens the shape dialog.
    plat::GraphicControl *shape = make(Shape);
    select({shape});
    // The check runs inside the handler, so it tests the class of the dialog the item actually
    // opened.
    dialogs.pushModal([](QDialog &d) { EXPECT_TRUE(dynamic_cast<TShapeFrm *>(&d)); d.reject(); });
    item(form->pmShape, QStringLiteral("속성"))->trigger();
    EXPECT_EQ(dialogs.pendingModals(), 0);
}

// ---- lock -----------------------------------------------------------------------------------

TEST_F(CdMenus, LockMarksTheObjectsAndHoldsTheFrame)
{
    // Two text boxes 110 px apart, so selecting them together is unambiguous.
    plat::GraphicControl *a = make(Text, QRect(10, 10, 80, 40));
    plat::GraphicControl *b = make(Text, QRect(200, 10, 80, 40));
    select({a});
    // Cleared first, so the flag proves the lock itself marked the design.
    form->DesignModified = false;
    form->miLockClick();
    EXPECT_EQ(a->HelpContext(), 1);
    EXPECT_TRUE(form->StretchHandle1->Locked());
    EXPECT_TRUE(form->DesignModified);
    // The frame does not move a locked object.
    form->StretchHandle1->SetBounds(form->StretchHandle1->Left() + 30, form->StretchHandle1->Top(),
                                    form->StretchHandle1->Width(), form->StretchHandle1->Height());
    // The frame was moved 30 px right, yet the locked object stays at its left of 10.
    EXPECT_EQ(a->Left(), 10);

    // One locked and one free: unlock offered, lock not.
    form->ReleaseSelection();
    // Releasing the selection also clears the frame's locked state.
    EXPECT_FALSE(form->StretchHandle1->Locked());
    select({a, b});
    // Two text boxes together get the barcode menu, matching the first test's table.
    EXPECT_EQ(menuShown(), QStringLiteral("pmBarcode"));
    EXPECT_EQ(lockItems(form->pmBarcode), std::make_pair(false, true));

    // Clicking the locked object locks the frame again.
    form->SelectObj(a, plat::mbLeft, {}, 2, 2);
    EXPECT_TRUE(form->StretchHandle1->Locked());
    form->miUnLockClick();
    EXPECT_EQ(a->HelpContext(), 0);
    EXPECT_FALSE(form->StretchHandle1->Locked());

    // Nothing attached: nothing changes.
    form->ReleaseSelection();
    form->DesignModified = false;
    // With nothing attached, lock must not mark the design modified.
    form->miLockClick();
    EXPECT_FALSE(form->DesignModified);
}

// ---- property dialogs ------------------------------------------------------------------------

TEST_F(CdMenus, EachPropertyDialogChangesItsObjectOnOkOnly)
{
    // snapshots is how many undo steps one OK adds. ok closes the dialog and defaults to
    // done(mrOk); the shape row overrides it with its own button.
    struct Row {
        const char *name;
        Kind kind;
        std::function<void(QDialog &)> change; // fills the dialog before OK
        std::function<bool(plat::GraphicControl *)> changed;
        int snapshots;
        std::function<void(QDialog &)> ok = [](QDialog &d) { d.done(plat::mrOk); };
    };
    const Row rows[] = {
        {"1D barcode", Barcode,
         [](QDialog &d) { static_cast<TbarcodeFrm &>(d).prv_Barcode->SetCaption(QStringLiteral("4711")); },
         [](plat::GraphicControl *o) { return static_cast<TQV_Barcode *>(o)->Caption() == QLatin1String("4711"); },
         1},
        {"2D barcode takes two steps", Barcode2D,
         [](QDialog &d) { static_cast<Tbarcode2Frm &>(d).prv_2DBarcode->SetCaption(QStringLiteral("QR")); },
         [](plat::GraphicControl *o) { return static_cast<TQV_2DBarcode *>(o)->Caption() == QLatin1String("QR"); },
         2},
        {"word art", WordArt,
         [](QDialog &d) { static_cast<TWordArtForm &>(d).prvWordArt->SetCaption(QStringLiteral("새 글")); },
         [](plat::GraphicControl *o) { return static_cast<TQV_WordArt *>(o)->Caption() == QStringLiteral("새 글"); },
         1},
        {"gradient box", Gradient,
         [](QDialog &d) { static_cast<TQV_GradientFrm &>(d).tmpPreview->SetGradientEndColor(plat::clRed); },
         [](plat::GraphicControl *o) { return static_cast<TQV_Gradient *>(o)->GradientEndColor() == plat::clRed; },
         1},
        {"free shape writes through its OK button", Shape,
         [](QDialog &d) { static_cast<TShapeFrm &>(d).tmpShape->Pen().SetWidth(7); },
         [](plat::GraphicControl *o) { return static_cast<TQV_OstrelShape *>(o)->Pen().Width() == 7; }, 1,
         [](QDialog &d) { static_cast<TShapeFrm &>(d).BitBtn1->click(); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        plat::GraphicControl *o = make(row.kind);
        // Cancel: nothing changes, no step.
        select({o});
        // before is read once per row and serves both halves: cancel must leave it unchanged and
        // OK must add snapshots.
        const int before = form->CdSnapshotCount;
        // The cancel handler still fills in the dialog, so an unchanged object proves cancel
        // throws the edit away.
        dialogs.pushModal([&row](QDialog &d) {
            row.change(d);
            d.done(plat::mrCancel);
        });
        // A double click on the frame opens the selected object's property dialog.
        form->StretchHandle1DblClick(form->StretchHandle1);
        EXPECT_EQ(dialogs.pendingModals(), 0);
        EXPECT_FALSE(row.changed(o));
        EXPECT_EQ(form->CdSnapshotCount, before);
        // The frame is released after the dialog whether it was cancelled or accepted.
        EXPECT_FALSE(form->StretchHandle1->HasAttached());
        // OK: taken over, undoable, released, modified.
        select({o});
        form->DesignModified = false;
        dialogs.pushModal([&row](QDialog &d) {
            row.change(d);
            row.ok(d);
        });
        form->StretchHandle1DblClick(form->StretchHandle1);
        EXPECT_TRUE(row.changed(o));
        EXPECT_EQ(form->CdSnapshotCount, before + row.snapshots);
        EXPECT_FALSE(form->StretchHandle1->HasAttached());
        EXPECT_TRUE(form->DesignModified);
    }
}

TEST_F(CdMenus, TextBoxDialogAndInPlaceEdit)
{
    auto *box = static_cast<TQV_TextEdit *>(make(Text));
    // The text is set before the edit, so the in-place editor can be checked to load it.
    box->SetWWTMemo({QStringLiteral("가나")});
    select({box});
    const int before = form->CdSnapshotCount;
    dialogs.pushModal([](QDialog &d) {
        static_cast<TQV_TextEditFrm &>(d).Chk_Bold->setChecked(true);
        d.done(plat::mrOk);
    });
    // The property item opens the same text-box dialog as a double click. Ticking bold and
    // pressing OK adds one step and releases the frame.
    form->miPropertyClick();
    EXPECT_TRUE(box->Font().hasStyle(plat::fsBold));
    EXPECT_EQ(form->CdSnapshotCount, before + 1);
    EXPECT_FALSE(form->StretchHandle1->HasAttached());

    // A double click on a text box edits it in place: the first press
    // selects it, the second reaches the frame over it and then what lies
    // beneath the box, hidden for the edit: the surface, or a guide of the
    // disc with an object under it.
    plat::GraphicControl *under = make(Shape);
    // Disc guide points lie 30 px inside the left edge of ASideBigCircle, at its vertical centre.
    const QRect disc = form->ASideBigCircle->BoundsRect();
    const struct {
        const char *name;
        QPoint at;
        bool objectBeneath;
    } rows[] = {{"over the surface", QPoint(box->Left() + 5, box->Top() + 5), false},
                {"over a disc guide", QPoint(disc.left() + 30, disc.center().y()), false},
                {"over a disc guide and an object", QPoint(disc.left() + 30, disc.center().y()), true}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        form->ReleaseSelection();
        // The box is placed so that point lies 5 px inside its top-left corner, under the text
        // box.
        box->SetBounds(row.at.x() - 5, row.at.y() - 5, 120, 60);
        // With an object beneath, the 30 x 30 shape's corner is 10 px up-left of the point, so it
        // covers it. Otherwise it is put at the origin.
        const QPoint beneath = row.objectBeneath ? row.at - QPoint(10, 10) : QPoint(0, 0);
        under->SetBounds(beneath.x(), beneath.y(), 30, 30);
        // Sent to the back so the text box stays on top of it.
        under->SendToBack();
        // The first press and release select the box.
        form->ASide->mousePress(plat::mbLeft, plat::ssLeft, row.at);
        form->ASide->mouseRelease(plat::mbLeft, {}, row.at);
        EXPECT_EQ(form->FirstSelected(), box);
        // The double click then starts the in-place edit, which CommitInPlaceEdit ends.
        form->ASide->mouseDoubleClick(plat::mbLeft, plat::ssLeft, row.at);
        form->ASide->mouseRelease(plat::mbLeft, {}, row.at);
        EXPECT_TRUE(form->TextEditActive);
        ASSERT_TRUE(form->EditMemo);
        EXPECT_EQ(form->EditMemo->toPlainText(), QStringLiteral("가나"));
        form->CommitInPlaceEdit();
        EXPECT_FALSE(form->TextEditActive);
    }
    // Only the dialog from miPropertyClick was shown; the in-place edits open none.
    EXPECT_EQ(dialogs.shown().size(), 1u);
}

TEST_F(CdMenus, KindsWithoutADialog)
{
    // Labels and track lists have no property dialog, so a double click must leave everything as
    // it was.
    for (Kind kind : {Label, TrackList}) {
        plat::GraphicControl *o = make(kind);
        select({o});
        form->DesignModified = false;
        form->StretchHandle1DblClick(form->StretchHandle1);
        EXPECT_TRUE(dialogs.shown().empty());
        // Nothing changed: the design is not marked.
        EXPECT_FALSE(form->DesignModified);
        // The selection stays.
        EXPECT_EQ(form->FirstSelected(), o);
    }
}

TEST_F(CdMenus, PictureDialogChecksTheSizeBeforeTakingAnything)
{
    // Kept alive for the whole test, so the picture dialog finds a test scanner device.
    sanetest::TestDevice sane; // the picture dialog looks for scanners
    auto *picture = static_cast<TQV_DBImage *>(make(Picture, QRect(20, 20, 96, 48)));
    struct Row {
        const char *name;
        const char *width;
        const char *height;
        // told is text the error message must contain; null means the size is valid and must be
        // applied.
        const char *told; // the text the message names; null: applied
    };
    const Row rows[] = {
        {"width not a number", "abc", "10", "abc"},
        {"height not a number", "20", "x", "x"},
        {"both numbers", "25.4", "12.7", nullptr},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QRect bounds = picture->BoundsRect();
        select({picture});
        const int snapshots = form->CdSnapshotCount;
        QString shownWidth;
        dialogs.pushModal([&](QDialog &d) {
            auto &dlg = static_cast<TImageFrm &>(d);
            shownWidth = dlg.Img_Width->text();
            // Checking Chk_Fixed lets the test see whether anything was taken over: Fixed must
            // stay false on bad input.
            dlg.Chk_Fixed->setChecked(true);
            dlg.Img_Width->setText(QLatin1String(row.width));
            dlg.Img_Height->setText(QLatin1String(row.height));
            d.done(plat::mrOk);
        });
        const size_t shownBefore = dialogs.shown().size();
        form->StretchHandle1DblClick(form->StretchHandle1);
        // The dialog shows the object's size in mm at the zoom shown.
        EXPECT_EQ(shownWidth, plat::FloatToStr(plat::Round(form->ZoomPixelsToMM(bounds.width()) * 100) / 100.0));
        EXPECT_FALSE(form->StretchHandle1->HasAttached());
        if (!row.told) {
            EXPECT_TRUE(picture->Fixed());
            EXPECT_EQ(picture->Width(), form->MMToZoomPixels(25.4));
            EXPECT_EQ(picture->Height(), form->MMToZoomPixels(12.7));
            EXPECT_EQ(form->CdSnapshotCount, snapshots + 1);
        } else {
            EXPECT_FALSE(picture->Fixed());
            EXPECT_EQ(picture->BoundsRect(), bounds);
            EXPECT_EQ(form->CdSnapshotCount, snapshots);
            // The modal and then the message naming the text.
            ASSERT_EQ(dialogs.shown().size(), shownBefore + 2);
            EXPECT_TRUE(dialogs.shown().back().text.contains(QLatin1String(row.told)));
        }
    }
}

TEST_F(CdMenus, AMetafilePictureIsNotEdited)
{
    auto *picture = static_cast<TQV_DBImage *>(make(Picture));
    // With a metafile the dialog is not opened; only a message is shown.
    picture->Picture().SetMetafile(SmallMetafile());
    ASSERT_TRUE(picture->Picture().IsMetafile());
    select({picture});
    form->DesignModified = false;
    form->StretchHandle1DblClick(form->StretchHandle1);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("메타 파일은 색상 수정을 할 수 없습니다."));
    EXPECT_FALSE(form->DesignModified);
    EXPECT_FALSE(form->StretchHandle1->HasAttached());
}

// ---- the frame's mouse ---------------------------------------------------------------------

TEST_F(CdMenus, ADragIsOneUndoStep)
{
    plat::GraphicControl *box = make(Text, QRect(40, 40, 120, 60));
    // The baseline snapshot is the first undo step, so the drag is the second.
    form->TakeCdSnapshot();
    form->SelectObj(box, plat::mbLeft, {}, 10, 10);
    TStretchHandle *frame = form->StretchHandle1;
    // A point 20 px inside the box, given in the frame's own coordinates, since frame mouse events
    // take frame-relative positions.
    const QPoint inside(box->Left() - frame->Left() + 20, box->Top() - frame->Top() + 20);
    frame->MouseDown(plat::mbLeft, plat::ssLeft, inside.x(), inside.y());
    frame->MouseMove(plat::ssLeft, inside.x() + 30, inside.y() + 10);
    frame->MouseMove(plat::ssLeft, inside.x() + 30, inside.y() + 10);
    EXPECT_TRUE(form->SelectionMoved);
    frame->MouseUp(plat::mbLeft, {}, inside.x() + 30, inside.y() + 10);
    // The drag of 30 right and 10 down moves the box from (40, 40) to (70, 50).
    EXPECT_EQ(box->BoundsRect().topLeft(), QPoint(70, 50));
    EXPECT_FALSE(form->SelectionMoved);
    EXPECT_EQ(form->UndoStep, 2);
    EXPECT_TRUE(form->mnUndo->isEnabled());
    EXPECT_FALSE(form->mnRedo->isEnabled());

    // Undo must leave exactly one text box, back at (40, 40), and makes redo available.
    form->mnUndo->trigger();
    QList<QPoint> at;
    for (plat::GraphicControl *c : form->ASide->controls())
        if (dynamic_cast<TQV_TextEdit *>(c))
            at << c->BoundsRect().topLeft();
    EXPECT_EQ(at, QList<QPoint>{QPoint(40, 40)});
    EXPECT_TRUE(form->mnRedo->isEnabled());
}

TEST_F(CdMenus, AReleaseTakesAMoveStepOnlyAfterAMoveWithTheOptionOn)
{
    plat::GraphicControl *box = make(Text);
    struct Row {
        const char *name;
        bool moved;
        bool option;
        int steps;
    };
    const Row rows[] = {
        {"moved, option on", true, true, 1},
        {"moved, option off", true, false, 0},
        {"not moved", false, true, 0},
    };
    // The same box is reused; each row reselects it and reads the snapshot count afresh.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        select({box});
        form->Options.UndoMoveFlag = row.option;
        const int before = form->CdSnapshotCount;
        TStretchHandle *frame = form->StretchHandle1;
        // The pointer passing over the frame moves nothing.
        frame->MouseMove({}, 5, 5);
        if (row.moved) {
            frame->MouseDown(plat::mbLeft, plat::ssLeft, 5, 5);
            frame->MouseMove(plat::ssLeft, 9, 9);
            frame->MouseMove(plat::ssLeft, 9, 9);
            frame->MouseUp(plat::mbLeft, {}, 9, 9);
        } else {
            // The release handler is called with no press or move before it, so nothing has moved.
            form->StretchHandle1MouseUp(frame, plat::mbLeft, {}, 5, 5);
        }
        EXPECT_EQ(form->CdSnapshotCount, before + row.steps);
        EXPECT_FALSE(form->SelectionMoved);
    }
}

TEST_F(CdMenus, AReleaseCentresCurvedTextAndKeepsPictureProportions)
{
    // Released on the disc side, a curved label is centred on DiscSquare(1). Example: a 100-wide
    // label on a square of width w lands at left + (w - 100) / 2.
    auto *label = make(Curved, QRect(5, 5, 100, 100));
    select({label});
    form->StretchHandle1MouseUp(form->StretchHandle1, plat::mbLeft, {}, 0, 0);
    const QRect disc = form->DiscSquare(1);
    EXPECT_EQ(label->Left(), disc.left() + (disc.width() - 100) / 2);
    EXPECT_EQ(label->Top(), disc.top() + (disc.height() - 100) / 2);
    // The frame follows the label.
    EXPECT_TRUE(form->StretchHandle1->BoundsRect().contains(label->BoundsRect()));

    // A 96 x 48 picture pulled to 200 x 50 snaps back to 2 : 1; the
    // background picture keeps its new shape.
    for (const char *name : {"", "a_image"}) {
        SCOPED_TRACE(name);
        auto *picture = static_cast<TQV_DBImage *>(make(Picture, QRect(10, 200, 200, 50)));
        if (*name)
            picture->setName(QLatin1String(name));
        select({picture});
        form->StretchHandle1MouseUp(form->StretchHandle1, plat::mbLeft, {}, 0, 0);
        // The height of 50 is kept and the width follows 2 : 1, giving 100. The picture named
        // "a_image" keeps 200.
        EXPECT_EQ(picture->Width(), *name ? 200 : 100);
        EXPECT_EQ(picture->Height(), 50);
    }
}

// ---- undo and redo items -----------------------------------------------------------------------

TEST_F(CdMenus, UndoAndRedoItemsFollowTheHistory)
{
    make(Text, QRect(10, 10, 80, 40));
    // Both are offered at the start.
    EXPECT_TRUE(form->mnUndo->isEnabled());
    EXPECT_TRUE(form->mnRedo->isEnabled());
    struct Step {
        const char *name;
        std::function<void()> run;
        bool undo, redo;
        int left;
    };
    // Each step gives its action, then the expected enabled state of undo and redo and the text
    // box's left. Steps build on one another, so their order matters.
    const Step steps[] = {
        {"first snapshot", [&] { form->TakeCdSnapshot(); }, true, false, 10},
        {"second snapshot",
         [&] {
             for (plat::GraphicControl *c : form->ASide->controls())
                 if (dynamic_cast<TQV_TextEdit *>(c))
                     c->SetLeft(50);
             form->TakeCdSnapshot();
         },
         true, false, 50},
        {"undo", [&] { form->mnUndo->trigger(); }, true, true, 10},
        {"redo", [&] { form->mnRedo->trigger(); }, true, true, 50},
        {"redo past the end", [&] { form->mnRedo->trigger(); }, true, false, 50},
        {"a disabled redo does nothing", [&] { form->mnRedo->trigger(); }, true, false, 50},
        {"undo", [&] { form->mnUndo->trigger(); }, true, true, 10},
        {"undo from the first step", [&] { form->mnUndo->trigger(); }, false, true, 10},
        {"a disabled undo does nothing", [&] { form->mnUndo->trigger(); }, false, true, 10},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        s.run();
        EXPECT_EQ(form->mnUndo->isEnabled(), s.undo);
        EXPECT_EQ(form->mnRedo->isEnabled(), s.redo);
        // Stays -1 when no text box is on the side, which would fail every row.
        int left = -1;
        for (plat::GraphicControl *c : form->ASide->controls())
            if (dynamic_cast<TQV_TextEdit *>(c))
                left = c->Left();
        EXPECT_EQ(left, s.left);
    }
}

TEST_F(CdMenus, ShapeButtonsChooseTheirShapes)
{
    // Each button's click handler paired with the shape kind it must choose.
    const std::pair<void (TMainForm::*)(), int> rows[] = {
        {&TMainForm::DLineBtnClick, 1}, {&TMainForm::VLineBtnClick, 2}, {&TMainForm::RoundRectBtnClick, 4}};
    for (const auto &row : rows) {
        // Reset to 0 so reading 29 proves the click set the tool.
        form->CurrentTool = 0;
        (form.get()->*row.first)();
        EXPECT_EQ(form->CurrentTool, 29);
        EXPECT_EQ(form->CurrentShapeKind, row.second);
    }
}

} // namespace
