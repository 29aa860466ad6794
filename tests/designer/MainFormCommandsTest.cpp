// Commands of the main window around the selection, driven through the
// running window: the popup menus of each object kind, the style bar and
// the Format menu, the arrange commands, the tool cursors, the pointer
// position and the ruler unit.
#include "MainFormTestUtil.h"

#include "common/TestEnv.h"
#include "objects/QV_2DBarcode.h"
#include "objects/QV_Barcode.h"
#include "objects/QV_Gradient.h"
#include "objects/QV_GuideLabel.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_SerialNumber.h"
#include "objects/QV_TextEdit.h"
#include "objects/QV_WordArt.h"
#include "objects/SerialNumber_Frm.h"
#include "objects/TextBox_Frm.h"
#include "platform/CursorFile.h"
#include "sheet/Explbtn.h"
#include "sheet/Handles1.h"
#include "sheet/ObjectStyle.h"
#include "sheet/QV_Common.h"
#include "sheet/Rulers.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontComboBox>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

using namespace mainformtest;

namespace {

// Fixture over the shown main window that records each popup menu the form asks to show, instead
// of opening it, so a test can count the requests and compare them with the form's menu fields. A
// fresh fixture, and so an empty record, is made for every test.
class MainFormCommandsTest : public ShownMainFormTest {
protected:
    void SetUp() override
    {
        ShownMainFormTest::SetUp();
        // Each request is appended to popped in the order made; the requested position is ignored.
        form->PopupHandler = [this](QMenu *menu, const QPoint &) { popped << menu; };
    }
    // Press then release at the same point; the release reports NoButton as the buttons still
    // held, as a real release would.
    void rightPress(QPoint p)
    {
        mouse(QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton);
        mouse(QEvent::MouseButtonRelease, p, Qt::RightButton, Qt::NoButton);
    }
    // Linear search for the first action whose text matches exactly; when none does, a non-fatal
    // failure is recorded and nullptr is returned.
    QAction *item(QMenu *menu, const QString &text) const
    {
        for (QAction *a : menu->actions())
            if (a->text() == text)
                return a;
        ADD_FAILURE() << "no item " << text.toStdString();
        return nullptr;
    }
    QToolButton *button(const char *name) const { return form->ToolButton(QLatin1String(name)); }
    // Detach first empties the stretch handle, so the new selection never mixes with the previous
    // one; objects are attached in the order listed, and tests such as the shape combo one rely on
    // the first listed being the first selected.
    void select(std::initializer_list<plat::GraphicControl *> objects)
    {
        form->StretchHandle1->Detach();
        for (plat::GraphicControl *c : objects)
            form->StretchHandle1->Attach(c);
    }
    // Menus requested since the fixture was built, oldest first.
    QList<QMenu *> popped;
};

// ---- popup menus ------------------------------------------------------------------------

TEST_F(MainFormCommandsTest, RightPressOnEachKindPopsItsMenu)
{
    // A pointer to a member of TMainForm lets one table name which menu field each kind must bring
    // up.
    struct Case {
        const char *what;
        std::function<plat::GraphicControl *()> make;
        QMenu *TMainForm::*menu;
    };
    // Every rectangle here contains the point (50, 50), so the right press below always lands
    // inside the new object; several kinds share pmBarcode.
    const Case cases[] = {
        {"text box", [this] { return addObject<TQV_TextEdit>(QRect(40, 40, 80, 30)); }, &TMainForm::pmTextEdit},
        {"1D barcode", [this] { return addObject<TQV_Barcode>(QRect(40, 40, 80, 30)); }, &TMainForm::pmBarcode},
        {"2D barcode", [this] { return addObject<TQV_2DBarcode>(QRect(40, 40, 60, 60)); }, &TMainForm::pmBarcode},
        {"serial number", [this] { return addObject<TQV_SerialNumber>(QRect(40, 40, 80, 20)); },
         &TMainForm::pmBarcode},
        {"one-line label", [this] { return addObject<TQV_GuideLabel>(QRect(40, 40, 80, 20)); },
         &TMainForm::pmDefault},
        {"word art", [this] { return addObject<TQV_WordArt>(QRect(40, 40, 80, 30)); }, &TMainForm::pmBarcode},
        {"gradient box", [this] { return addObject<TQV_Gradient>(QRect(40, 40, 80, 30)); }, &TMainForm::pmBarcode},
        {"free shape", [this] { return addObject<TQV_OstrelShape>(QRect(40, 40, 80, 30)); }, &TMainForm::pmShape},
    };
    // The handle is emptied after creation, so the first press must select the object by itself,
    // which FirstSelected then confirms.
    for (const Case &c : cases) {
        popped.clear();
        plat::GraphicControl *obj = c.make();
        form->StretchHandle1->Detach();
        rightPress(QPoint(50, 50));
        // With ASSERT the case stops at once if no menu was requested, since first() below would
        // need an element.
        ASSERT_EQ(popped.size(), 1) << c.what;
        EXPECT_EQ(popped.first(), form.get()->*c.menu) << c.what;
        EXPECT_EQ(form->FirstSelected(), obj) << c.what;
        // A second right press lands on the frame: the same menu.
        rightPress(QPoint(50, 50));
        ASSERT_EQ(popped.size(), 2) << c.what;
        EXPECT_EQ(popped.last(), form.get()->*c.menu) << c.what;
        // The handle lets go of the object before it is deleted, so it never holds a pointer to a
        // destroyed control.
        form->StretchHandle1->Detach();
        delete obj;
    }
}

// The kind of a NamedObject is taken from the class name it is given, which is how a picture and a
// table enter the selection here.
TEST_F(MainFormCommandsTest, KindBitsOfMixturesAndOfKindsStillToCome)
{
    auto *a = addObject<TQV_TextEdit>(QRect(10, 10, 50, 20));
    auto *b = addObject<TQV_TextEdit>(QRect(10, 40, 50, 20));
    auto *picture = new NamedObject(QStringLiteral("TQV_DBImage"));
    picture->SetParent(content());
    auto *table = new NamedObject(QStringLiteral("TQV_ShapeTable"));
    table->SetParent(content());
    // Two objects of one kind still give that kind's menu.
    select({a, b});
    EXPECT_EQ(form->ChoosePopupMenuFor(form->SelectionKindBits()), form->pmTextEdit);
    select({a, picture});
    // A text box together with a picture yields the bits value 513, and such a mixture falls back
    // to the default menu.
    EXPECT_EQ(form->SelectionKindBits(), 513);
    EXPECT_EQ(form->ChoosePopupMenuFor(form->SelectionKindBits()), form->pmDefault);
    select({picture});
    EXPECT_EQ(form->ChoosePopupMenuFor(form->SelectionKindBits()), form->pmDBImage);
    select({table});
    EXPECT_EQ(form->ChoosePopupMenuFor(form->SelectionKindBits()), form->pmShapeTable);
    // Nothing selected: the default menu from a right press on empty space.
    form->StretchHandle1->Detach();
    // Five pixels in from the bottom-right corner of the work label is clear of the objects placed
    // near its top-left, so the press meets empty space.
    rightPress(form->WorkLabel()->BoundsRect().bottomRight() - QPoint(5, 5));
    ASSERT_EQ(popped.size(), 1);
    EXPECT_EQ(popped.first(), form->pmDefault);
}

// With UndoModifyFlag on, each undo snapshot the form takes is counted in undoCalls.
TEST_F(MainFormCommandsTest, TextBoxPropertyItemOpensItsDialog)
{
    form->Options.UndoModifyFlag = true;
    auto *box = addObject<TQV_TextEdit>(QRect(40, 30, 120, 40));
    // Both sizes are set to 10 so they agree; later tests show Font().Size() being ImsiFontSize
    // scaled by the zoom.
    box->SetImsiFontSize(10);
    box->Font().SetSize(10);
    rightPress(QPoint(50, 40));
    ASSERT_EQ(popped.value(0), form->pmTextEdit);
    bool shown = false;
    // The next modal dialog is handed to this lambda: it checks the dialog type, ticks bold and
    // presses Button1; bold being applied afterwards shows that Button1 accepts.
    script.pushModal([&shown](QDialog &d) {
        auto *dlg = dynamic_cast<TQV_TextEditFrm *>(&d);
        ASSERT_NE(dlg, nullptr);
        shown = true;
        dlg->Chk_Bold->click();
        dlg->Button1->click();
    });
    form->miProperty->trigger();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(box->Font().hasStyle(plat::fsBold));
    // Accepting the dialog takes two snapshots, and the selection is cleared afterwards.
    EXPECT_EQ(undoCalls, 2);
    EXPECT_EQ(form->FirstSelected(), nullptr);
}

TEST_F(MainFormCommandsTest, SerialNumberPropertyItemOpensTheSerialDialog)
{
    addObject<TQV_SerialNumber>(QRect(40, 30, 100, 20));
    rightPress(QPoint(50, 35));
    ASSERT_EQ(popped.value(0), form->pmBarcode);
    // The dialog type is checked inside the script, and the record of shown dialogs confirms by
    // its text which form came up.
    script.pushModal([](QDialog &d) { EXPECT_NE(dynamic_cast<TSerialNumberForm *>(&d), nullptr); });
    form->N84->trigger();
    ASSERT_FALSE(script.shown().empty());
    EXPECT_EQ(script.shown().back().text, QStringLiteral("SerialNumberForm"));
}

TEST_F(MainFormCommandsTest, OneLockedObjectTurnsTheLockItemsAround)
{
    auto *a = addObject<TQV_OstrelShape>(QRect(10, 10, 30, 30));
    auto *b = addObject<TQV_OstrelShape>(QRect(50, 10, 30, 30));
    auto *c = addObject<TQV_OstrelShape>(QRect(90, 10, 30, 30));
    // A HelpContext of 1 on the middle shape is what the lock items react to.
    b->SetHelpContext(1);
    select({a, b, c});
    EXPECT_EQ(form->ChoosePopupMenuFor(form->SelectionKindBits()), form->pmShape);
    EXPECT_FALSE(form->miSLock->isEnabled());
    EXPECT_TRUE(form->miSUnLock->isEnabled());
    // Unlocking acts on all three shapes, not only the one marked.
    form->miSUnLock->trigger();
    for (auto *o : {a, b, c})
        EXPECT_EQ(o->HelpContext(), 0);
    // Menu item states are set when a menu is chosen, so choosing again is needed before the new
    // lock states can be read.
    form->ChoosePopupMenuFor(form->SelectionKindBits());
    EXPECT_TRUE(form->miSLock->isEnabled());
    EXPECT_FALSE(form->miSUnLock->isEnabled());
    // The shape's line style items act on the selection.
    form->pmnDot->trigger();
    for (auto *o : {a, b, c})
        EXPECT_EQ(o->Pen().Style(), plat::psDot);
}

TEST_F(MainFormCommandsTest, PopupDeleteAndStackItems)
{
    // Both boxes share one rectangle, so only their stacking order tells them apart; a is added
    // first and starts below b.
    auto *a = addObject<TQV_TextEdit>(QRect(10, 10, 50, 20));
    auto *b = addObject<TQV_TextEdit>(QRect(10, 10, 50, 20));
    select({a});
    form->ChoosePopupMenu();
    item(form->pmTextEdit, QStringLiteral("개체 맨 앞으로"))->trigger();
    EXPECT_GT(a->ZOrderIndex(), b->ZOrderIndex());
    select({b});
    item(form->pmTextEdit, QStringLiteral("지우기"))->trigger();
    EXPECT_FALSE(content()->controls().contains(b));
    // Cut, copy and paste follow their tool buttons.
    form->ChoosePopupMenu();
    // Emitting aboutToShow runs whatever refreshes the items, so the cut item's state can be
    // compared with the tool button's.
    emit popped.last()->aboutToShow();
    QAction *cut = item(popped.last(), QStringLiteral("잘라내기"));
    EXPECT_EQ(cut->isEnabled(), button("CutBtn")->isEnabled());
}

TEST_F(MainFormCommandsTest, PropertyDispatchSnapshotsAndSelection)
{
    form->Options.UndoModifyFlag = true;
    struct Case {
        const char *what;
        std::function<plat::GraphicControl *()> make;
        // Undo snapshots expected when the dialog is accepted; cancelling must take none.
        int snapshotsOnOk;
    };
    const Case cases[] = {
        {"gradient box", [this] { return addObject<TQV_Gradient>(QRect(40, 40, 80, 30)); }, 2},
        {"word art", [this] { return addObject<TQV_WordArt>(QRect(40, 40, 80, 30)); }, 1},
        {"free shape", [this] { return addObject<TQV_OstrelShape>(QRect(40, 40, 80, 30)); }, 2},
        {"1D barcode", [this] { return addObject<TQV_Barcode>(QRect(40, 40, 200, 60)); }, 2},
        {"2D barcode", [this] { return addObject<TQV_2DBarcode>(QRect(40, 40, 60, 60)); }, 2},
    };
    for (const Case &c : cases) {
        // Each kind is checked once accepted and once cancelled, each time with a fresh object and
        // the counter set back to zero.
        for (const bool ok : {true, false}) {
            plat::GraphicControl *obj = c.make();
            select({obj});
            undoCalls = 0;
            script.pushModal([ok](QDialog &d) { d.done(ok ? plat::mrOk : plat::mrCancel); });
            form->ChoosePopupMenu();
            // A free shape uses pmShape and its own property item miSProperty; every other kind
            // here uses pmBarcode and N84.
            ASSERT_EQ(popped.last(), c.what == std::string("free shape") ? form->pmShape : form->pmBarcode);
            (c.what == std::string("free shape") ? form->miSProperty : form->N84)->trigger();
            EXPECT_EQ(undoCalls, ok ? c.snapshotsOnOk : 0) << c.what << ok;
            // The selection is cleared after the dialog whether it was accepted or cancelled.
            EXPECT_EQ(form->FirstSelected(), nullptr) << c.what << ok;
            delete obj;
        }
    }
    // A picture goes to the picture unit; a table to none.
    auto *picture = new NamedObject(QStringLiteral("TQV_DBImage"));
    picture->SetParent(content());
    plat::GraphicControl *seen = nullptr;
    // The handler only records the control it receives, so the test sees which object the picture
    // property item passed on.
    form->PicturePropertyHandler = [&seen](TMainForm *, plat::GraphicControl *c) { seen = c; };
    select({picture});
    form->ChoosePopupMenu();
    form->MenuItem15->trigger();
    EXPECT_EQ(seen, picture);
}

// ---- style bar ------------------------------------------------------------------------------

TEST_F(MainFormCommandsTest, BoldTogglesEachSelectedTextObject)
{
    auto *bold = addObject<TQV_TextEdit>(QRect(10, 10, 80, 30));
    auto *plain = addObject<TQV_TextEdit>(QRect(10, 50, 80, 30));
    auto *label = addObject<TQV_GuideLabel>(QRect(10, 90, 80, 20));
    auto *shape = addObject<TQV_OstrelShape>(QRect(100, 10, 30, 30));
    // One box starts bold and the other plain, so a toggle done per object must flip each of them
    // the opposite way.
    bold->Font().SetStyle(plat::fontStyleBit(plat::fsBold));
    // The shape is selected last but is not a text object, so the label is the last object the
    // bold command handles.
    select({bold, plain, label, shape});
    button("BoldBtn")->click();
    EXPECT_FALSE(bold->Font().hasStyle(plat::fsBold));
    EXPECT_TRUE(plain->Font().hasStyle(plat::fsBold));
    EXPECT_TRUE(label->Font().hasStyle(plat::fsBold));
    // The button shows the last object handled.
    EXPECT_TRUE(button("BoldBtn")->isChecked());
    button("ItalicBtn")->click();
    button("UnderlineBtn")->click();
    EXPECT_TRUE(plain->Font().hasStyle(plat::fsItalic));
    EXPECT_TRUE(label->Font().hasStyle(plat::fsUnderline));
}

TEST_F(MainFormCommandsTest, ClickingATextBoxShowsItsStyle)
{
    auto *box = addObject<TQV_TextEdit>(QRect(40, 30, 120, 40));
    box->Font().SetName(QStringLiteral("NanumGothic"));
    box->Font().SetStyle(plat::fontStyleBit(plat::fsItalic));
    // A stored size of 14.004 must show as 14 in the size box.
    box->SetImsiFontSize(14.004);
    box->SetAlignMent(taCenter);
    click(QPoint(50, 40));
    EXPECT_EQ(form->FontSize->currentText(), QStringLiteral("14"));
    EXPECT_TRUE(button("ItalicBtn")->isChecked());
    EXPECT_FALSE(button("BoldBtn")->isChecked());
    EXPECT_TRUE(button("C_alignBtn")->isChecked());
    EXPECT_FALSE(button("l_alignBtn")->isChecked());
    EXPECT_TRUE(form->LineGapBtn->isEnabled());
    EXPECT_FALSE(form->ShapeComboBox->isEnabled());
}

// What the style bar takes from a clicked object of each kind; a serial
// number shows nothing and stops fitting its bounds to its text.
TEST_F(MainFormCommandsTest, ClickingEachKindShowsWhatTheStyleBarTakes)
{
    // One rectangle for every kind, so a click at (50, 40) always lands on the object just made.
    const QRect at(40, 30, 120, 40);
    const auto sizedAt = [](auto *text, double sizeAt100) {
        text->SetImsiFontSize(sizeAt100);
        return text;
    };
    struct Case {
        const char *what;
        std::function<plat::GraphicControl *()> make;
        // The size box is preset to 77 before each click, so "77" means the click left it alone.
        const char *sizeShown; // the size box after the click
        int lineGap;           // 1 on, 0 off, -1 left as it was
        // Whether the shape combo becomes enabled, which also means the fill colour is taken from
        // the shape.
        bool shapeBox;
    };
    const Case cases[] = {
        {"text box", [&] { return sizedAt(addObject<TQV_TextEdit>(at), 14); }, "14", 1, false},
        {"one-line label", [&] { return sizedAt(addObject<TQV_GuideLabel>(at), 9); }, "9", 0, false},
        {"serial number",
         [&] {
             auto *serial = sizedAt(addObject<TQV_SerialNumber>(at), 9);
             serial->SetAutoSize(true);
             return serial;
         },
         "77", -1, false},
        {"free shape",
         [&] {
             auto *shape = addObject<TQV_OstrelShape>(at);
             shape->Brush().SetColor(plat::clLime);
             shape->SetShape(mstEllipse);
             return shape;
         },
         "77", 0, true},
        {"gradient box", [&] { return addObject<TQV_Gradient>(at); }, "77", -1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case begins from the same size box text.
        form->FontSize->setEditText(QStringLiteral("77"));
        // The line gap state before the click is set to the opposite of the expected one, so the
        // click has to change it. Text box: 1 gives false before and on after; label: 0 gives true
        // before and off after; serial number: -1 gives true before, and it stays true.
        const bool gapBefore = c.lineGap != 1;
        form->EnableLineGap(gapBefore);
        plat::GraphicControl *o = c.make();
        click(QPoint(50, 40));
        ASSERT_EQ(form->FirstSelected(), o);
        EXPECT_EQ(form->FontSize->currentText(), QLatin1String(c.sizeShown));
        EXPECT_EQ(form->LineGapBtn->isEnabled(), c.lineGap < 0 ? gapBefore : c.lineGap == 1);
        EXPECT_EQ(form->ShapeComboBox->isEnabled(), c.shapeBox);
        if (c.shapeBox) {
            EXPECT_EQ(form->FillColorBtnColor, plat::clLime);
        }
        // A serial number that auto-sized before the click no longer does so afterwards.
        if (auto *serial = dynamic_cast<TQV_SerialNumber *>(o)) {
            EXPECT_FALSE(serial->AutoSize());
        }
        form->StretchHandle1->Detach();
        delete o;
    }
}

TEST_F(MainFormCommandsTest, SizeBoxAppliesAListChoiceAtOnceAndTypedDigitsOnEnter)
{
    auto *box = addObject<TQV_TextEdit>(QRect(10, 10, 80, 30));
    auto *label = addObject<TQV_GuideLabel>(QRect(10, 50, 80, 20));
    auto *barcode = addObject<TQV_Barcode>(QRect(10, 80, 200, 60));
    auto *code2d = addObject<TQV_2DBarcode>(QRect(250, 80, 60, 60));
    // The 2D barcode's size is kept so the test can show that the size box leaves it untouched.
    const int code2dSize = code2d->Font().Size();
    box->SetImsiFontSize(10);
    select({box, label, barcode, code2d});
    // Setting the edit text alone applies nothing, as the next check shows; the Enter key sent to
    // the line edit applies it.
    form->FontSize->setEditText(QStringLiteral("14"));
    EXPECT_DOUBLE_EQ(box->ImsiFontSize(), 10.0);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(form->FontSize->lineEdit(), &enter);
    EXPECT_DOUBLE_EQ(box->ImsiFontSize(), 14.0);
    EXPECT_DOUBLE_EQ(label->ImsiFontSize(), 14.0);
    EXPECT_DOUBLE_EQ(barcode->ImsiFontSize(), 14.0);
    // Of the four selected objects only the 2D barcode keeps its old size.
    EXPECT_EQ(code2d->Font().Size(), code2dSize);
    // A list choice: at once, at the zoom.
    form->ChooseZoom(QStringLiteral("200 %"));
    select({box});
    // At 200 % a list choice of 8 is applied without Enter: ImsiFontSize keeps 8 while
    // Font().Size() becomes 8 × 2 = 16.
    form->FontSize->setCurrentIndex(form->FontSize->findText(QStringLiteral("8")));
    emit form->FontSize->activated(form->FontSize->currentIndex());
    EXPECT_DOUBLE_EQ(box->ImsiFontSize(), 8.0);
    EXPECT_EQ(box->Font().Size(), 16);
    // Not a number: the conversion message, nothing changed.
    form->FontSize->setEditText(QStringLiteral("abc"));
    QCoreApplication::sendEvent(form->FontSize->lineEdit(), &enter);
    EXPECT_DOUBLE_EQ(box->ImsiFontSize(), 8.0);
    ASSERT_FALSE(script.shown().empty());
    EXPECT_TRUE(script.shown().back().text.contains(QStringLiteral("abc")));
}

TEST_F(MainFormCommandsTest, FontNameGoesToEveryTextKind)
{
    auto *box = addObject<TQV_TextEdit>(QRect(10, 10, 80, 30));
    auto *serial = addObject<TQV_SerialNumber>(QRect(10, 50, 80, 20));
    auto *art = addObject<TQV_WordArt>(QRect(10, 80, 80, 30));
    // The charset set beforehand must be replaced by 1 once a font name is chosen.
    box->Font().SetCharset(129);
    select({box, serial, art});
    // The test cannot go on if this font is absent from the combo, hence ASSERT.
    const int at = form->FontName->findText(QStringLiteral("NanumMyeongjo"));
    ASSERT_GE(at, 0);
    form->FontName->setCurrentIndex(at);
    emit form->FontName->activated(at);
    for (plat::GraphicControl *c : std::initializer_list<plat::GraphicControl *>{box, serial, art})
        EXPECT_EQ(c->Font().Name(), QStringLiteral("NanumMyeongjo"));
    EXPECT_EQ(box->Font().Charset(), 1);
}

TEST_F(MainFormCommandsTest, AlignmentFromButtonsAndFormatMenu)
{
    auto *box = addObject<TQV_TextEdit>(QRect(10, 10, 80, 30));
    // A serial number reads its alignment through Alignment, a text box through AlignMent; both
    // must follow the button.
    auto *label = addObject<TQV_SerialNumber>(QRect(10, 50, 80, 20));
    select({box, label});
    button("R_alignBtn")->click();
    EXPECT_EQ(box->AlignMent(), taRightJustify);
    EXPECT_EQ(label->Alignment(), taRightJustify);
    EXPECT_TRUE(button("R_alignBtn")->isChecked());
    // The Format menu item N50 centres the text and moves the check from the right button to the
    // centre button.
    form->N50->trigger();
    EXPECT_EQ(box->AlignMent(), taCenter);
    EXPECT_TRUE(button("C_alignBtn")->isChecked());
    EXPECT_FALSE(button("R_alignBtn")->isChecked());
}

TEST_F(MainFormCommandsTest, ColoursLineWidthsAndStyles)
{
    form->Options.UndoModifyFlag = true;
    auto *shape = addObject<TQV_OstrelShape>(QRect(10, 10, 60, 60));
    auto *box = addObject<TQV_TextEdit>(QRect(100, 10, 80, 30));
    select({shape, box});
    // The colour dialog handler hands out these answers in order, one per dialog: fill, then line,
    // then font colour.
    QList<plat::TColor> answers = {0x0000FF, 0x00FF00, 0xFF0000};
    form->ColorDialogHandler = [&answers](TMainForm *, plat::TColor) -> std::optional<plat::TColor> {
        return answers.takeFirst();
    };
    button("FillColorBtn")->click();
    EXPECT_EQ(shape->Brush().Color(), 0x0000FF);
    EXPECT_EQ(form->FillColorBtnColor, 0x0000FF);
    button("LineColorBtn")->click();
    EXPECT_EQ(shape->Pen().Color(), 0x00FF00);
    button("FontColorBtn")->click();
    EXPECT_EQ(box->Font().Color(), 0xFF0000);
    // Font colour goes only to text objects; the shape's font keeps its own colour.
    EXPECT_NE(shape->Font().Color(), 0xFF0000);

    // The width button only requests LineMenu; the items of that menu then change the pen.
    button("LineThickBtn")->click();
    ASSERT_EQ(popped.value(0), form->LineMenu);
    undoCalls = 0;
    form->muNotLine->trigger();
    EXPECT_EQ(shape->Pen().Width(), 0);
    EXPECT_TRUE(form->muNotLine->isChecked());
    EXPECT_FALSE(form->muLine1->isChecked());
    // Choosing no line takes one undo snapshot, sets the width to 0 and moves the check to that
    // item.
    EXPECT_EQ(undoCalls, 1);
    form->muLine3->trigger();
    EXPECT_EQ(shape->Pen().Width(), 3);
    // The style menu is the second request recorded, after LineMenu.
    button("LineStyleBtn")->click();
    ASSERT_EQ(popped.value(1), form->LineStyleMenu);
    form->muDashLine->trigger();
    EXPECT_EQ(shape->Pen().Style(), plat::psDash);
    EXPECT_TRUE(form->muDashLine->isChecked());

    // Cancelled: nothing changes.
    form->ColorDialogHandler = [](TMainForm *, plat::TColor) -> std::optional<plat::TColor> { return std::nullopt; };
    button("FillColorBtn")->click();
    EXPECT_EQ(shape->Brush().Color(), 0x0000FF);
}

TEST_F(MainFormCommandsTest, LineGapGoesToTextBoxesKeepingTheirWidth)
{
    auto *box = addObject<TQV_TextEdit>(QRect(10, 10, 80, 30));
    // A click selects the box, and enabling the line gap control depends on that.
    click(QPoint(20, 20));
    ASSERT_TRUE(form->LineGapBtn->isEnabled());
    // One step up gives a line gap of 0.1 and turns RowGap on, while the box keeps its width of
    // 80.
    form->LineGapBtn->stepUp();
    EXPECT_DOUBLE_EQ(box->LineGap(), 0.1);
    EXPECT_TRUE(box->RowGap());
    EXPECT_EQ(box->Width(), 80);
}

TEST_F(MainFormCommandsTest, ShapeComboChangesTheFirstFreeShape)
{
    // Label data with three shape names and the kinds that map to them; LoadShapeKinds fills the
    // combo from it.
    putLabelDat(kLabelDat + "[ShapeCombo]\nItemsCount=3\nItems1=직선\nItems2= 사각형\nItems3=투명\n"
                    "mstLine=직선\nmstRectangle=사각형\nmstTransparent=투명\n");
    form->LoadShapeKinds();
    ASSERT_EQ(form->ShapeComboBox->count(), 3);
    auto *shape = addObject<TQV_OstrelShape>(QRect(10, 10, 60, 60));
    shape->SetShape(mstLine);
    click(QPoint(20, 20));
    EXPECT_TRUE(form->ShapeComboBox->isEnabled());
    EXPECT_EQ(form->ShapeComboBox->currentText(), QStringLiteral("직선"));
    form->ShapeComboBox->setCurrentIndex(1);
    emit form->ShapeComboBox->activated(1);
    EXPECT_EQ(shape->Shape(), mstRectangle);
    form->ShapeComboBox->setCurrentIndex(2);
    emit form->ShapeComboBox->activated(2);
    // The transparent entry changes the brush style to clear.
    EXPECT_EQ(shape->Brush().Style(), plat::bsClear);
    // A text box first: nothing.
    auto *box = addObject<TQV_TextEdit>(QRect(100, 10, 60, 30));
    // A text box is listed first, so the combo does nothing even though a shape is also selected.
    select({box, shape});
    form->ShapeComboBox->setCurrentIndex(0);
    emit form->ShapeComboBox->activated(0);
    EXPECT_EQ(shape->Shape(), mstRectangle);
}

TEST_F(MainFormCommandsTest, FontDialogGivesTextObjectsItsFont)
{
    auto *box = addObject<TQV_TextEdit>(QRect(10, 10, 80, 30));
    auto *label = addObject<TQV_GuideLabel>(QRect(10, 50, 80, 20));
    select({box, label});
    form->ChooseZoom(QStringLiteral("200 %"));
    select({box, label});
    // The handler gets the current font as its start and returns it with a new name and a size of
    // 12.
    form->FontDialogHandler = [](TMainForm *, const plat::TFont &start) -> std::optional<plat::TFont> {
        plat::TFont f(start);
        f.SetName(QStringLiteral("NanumMyeongjo"));
        f.SetSize(12);
        return f;
    };
    form->mnFontStyle->trigger();
    EXPECT_EQ(box->Font().Name(), QStringLiteral("NanumMyeongjo"));
    EXPECT_DOUBLE_EQ(label->ImsiFontSize(), 12.0);
    // At 200 % the chosen 12 is stored as ImsiFontSize while the font itself gets 12 × 2 = 24, and
    // the size box shows 12.
    EXPECT_EQ(label->Font().Size(), 24);
    EXPECT_EQ(form->FontSize->currentText(), QStringLiteral("12"));
}

// ---- arrange ----------------------------------------------------------------------------------

TEST_F(MainFormCommandsTest, TurningATextBoxAboutItsCentre)
{
    // The box is 100 × 40 with its centre at (60, 30); turned, it becomes 40 × 100 around that
    // centre: left 60 − 20 = 40, top 30 − 50 = −20.
    auto *box = addObject<TQV_TextEdit>(QRect(10, 10, 100, 40));
    select({box});
    button("L_RotateBtn")->click();
    EXPECT_EQ(box->BoundsRect(), QRect(40, -20, 40, 100));
    EXPECT_EQ(box->Angle(), 90);
    EXPECT_EQ(form->FirstSelected(), box);
    // A second quarter turn restores the original rectangle, and the angle adds up to 180.
    form->N901->trigger();
    EXPECT_EQ(box->BoundsRect(), QRect(10, 10, 100, 40));
    EXPECT_EQ(box->Angle(), 180);
    auto *other = addObject<TQV_TextEdit>(QRect(10, 10, 100, 40));
    select({other});
    // Turning a fresh box the other way gives 270.
    button("R_RotateBtn")->click();
    EXPECT_EQ(other->Angle(), 270);
}

TEST_F(MainFormCommandsTest, TurningOtherKinds)
{
    auto *tri = addObject<TQV_OstrelShape>(QRect(10, 10, 60, 40));
    // A triangle records the turn in StartType instead of an angle.
    tri->SetShape(mstTriAngle);
    select({tri});
    form->N901->trigger();
    EXPECT_EQ(tri->StartType(), spLeft);
    auto *tri2 = addObject<TQV_OstrelShape>(QRect(10, 10, 60, 40));
    tri2->SetShape(mstTriAngle);
    select({tri2});
    form->N902->trigger();
    EXPECT_EQ(tri2->StartType(), spRight);
    auto *label = addObject<TQV_GuideLabel>(QRect(10, 10, 60, 20));
    select({label});
    form->N902->trigger();
    // A one-line label records the turn as its escapement.
    EXPECT_EQ(label->Escapement(), 270);
    auto *art = addObject<TQV_WordArt>(QRect(10, 10, 60, 20));
    select({art});
    form->N901->trigger();
    EXPECT_EQ(art->Angle(), 90);
    auto *barcode = addObject<TQV_Barcode>(QRect(10, 10, 200, 60));
    select({barcode});
    form->N901->trigger();
    // A barcode's bounds are left as they were by the turn.
    EXPECT_EQ(barcode->BoundsRect(), QRect(10, 10, 200, 60));
}

TEST_F(MainFormCommandsTest, AligningSeveralObjects)
{
    auto *a = addObject<TQV_TextEdit>(QRect(10, 10, 40, 20));  // right 50
    auto *b = addObject<TQV_TextEdit>(QRect(50, 40, 30, 20));  // right 80
    auto *c = addObject<TQV_OstrelShape>(QRect(70, 70, 50, 20)); // right 120
    select({a, b, c});
    // Right edges go to the rightmost one, 120, reached by c; the top alignment then takes the
    // topmost, 10.
    form->mnObjRightAlign->trigger();
    for (auto *o : std::initializer_list<plat::GraphicControl *>{a, b, c})
        EXPECT_EQ(o->Left() + o->Width(), 120);
    button("Obj_TopAlignBtn")->click();
    for (auto *o : std::initializer_list<plat::GraphicControl *>{a, b, c})
        EXPECT_EQ(o->Top(), 10);
    form->mnObjLRCenterAlign->trigger();
    // a = 70, b = 90, c = 120 - 50 = 70: span 70..120, centre 95.
    EXPECT_EQ(a->Left(), 95 - 20);
    EXPECT_EQ(c->Left(), 95 - 25);
    // One object: the selection message.
    putLabelDat(QByteArray(kLabelDat).replace("[MainMessage]\n", "[MainMessage]\nSelectError=두 개 이상 선택하십시오.\n"));
    select({a});
    const size_t shown = script.shown().size();
    form->mnObjLeftAlign->trigger();
    ASSERT_EQ(script.shown().size(), shown + 1);
    EXPECT_EQ(script.shown().back().text, QStringLiteral("두 개 이상 선택하십시오."));
}

TEST_F(MainFormCommandsTest, LandscapeTwiceSwapsOnce)
{
    TQV_LabelSize *s = form->WorkLabel()->LabelSize();
    s->SetLeftMargin(5);
    s->SetRightMargin(0);
    s->SetTopMargin(7);
    // Margins are set unequal so the swap below can be seen: the new top margin is the old left
    // (5), and the new left is the old top (7).
    const double w = s->Width(), h = s->Height();
    EXPECT_TRUE(form->mnGaro->isChecked());
    form->mnSero->trigger();
    EXPECT_DOUBLE_EQ(s->Width(), h);
    EXPECT_DOUBLE_EQ(s->Height(), w);
    EXPECT_FLOAT_EQ(s->TopMargin(), 5);
    EXPECT_FLOAT_EQ(s->LeftMargin(), 7);
    EXPECT_TRUE(form->mnSero->isChecked());
    EXPECT_TRUE(button("SeroBtn")->isChecked());
    // Pressing the portrait button again while portrait does not swap a second time.
    button("SeroBtn")->click();
    EXPECT_DOUBLE_EQ(s->Width(), h);
    EXPECT_TRUE(button("SeroBtn")->isChecked());
    // Back to landscape swaps once more and restores the width, and the two buttons exchange their
    // checked states.
    button("GaroBtn")->click();
    EXPECT_DOUBLE_EQ(s->Width(), w);
    EXPECT_TRUE(button("GaroBtn")->isChecked());
    EXPECT_FALSE(button("SeroBtn")->isChecked());
}

TEST_F(MainFormCommandsTest, FitAndCentreOneObjectOnTheLabel)
{
    auto *box = addObject<TQV_TextEdit>(QRect(10, 10, 40, 20));
    auto *other = addObject<TQV_TextEdit>(QRect(60, 10, 40, 20));
    TQV_WorkLabel *label = form->WorkLabel();
    select({box});
    form->miAlignToLabelCenter->trigger();
    // A 40 × 20 box is centred on the label's width and height.
    EXPECT_EQ(box->Left(), (label->Width() - 40) / 2);
    EXPECT_EQ(box->Top(), (label->Height() - 20) / 2);
    form->miResizeToLabelSize->trigger();
    // Fitting gives the label's rectangle less ShadowWidth in both width and height.
    EXPECT_EQ(box->BoundsRect(), QRect(label->Left(), label->Top(), label->Width() - label->ShadowWidth,
                                       label->Height() - label->ShadowWidth));
    select({box, other});
    // With two objects selected, fitting refuses and shows its message.
    form->miResizeToLabelSize->trigger();
    ASSERT_FALSE(script.shown().empty());
    EXPECT_EQ(script.shown().back().text, QStringLiteral("라벨크기에 맞추길 원하는 한 개체를 선택하십시오."));
}

// ---- cursors, pointer, rulers -------------------------------------------------------------------

TEST_F(MainFormCommandsTest, ToolCursorsAreLoadedByName)
{
    // Cursor files are copied into a Cur folder under the program folder, and ProgramFolder is
    // pointed there, so cursors are loaded from that folder by name.
    QDir(program).mkpath(QStringLiteral("Cur"));
    for (const QString &n : QDir(QStringLiteral(VL_CURSOR_DIR)).entryList({QStringLiteral("*.cur")}))
        QFile::copy(QStringLiteral(VL_CURSOR_DIR "/") + n, program + QStringLiteral("/Cur/") + n);
    ProgramFolder = program + QLatin1Char('/');
    button("TextBtn")->click();
    EXPECT_EQ(form->CustomCursorName, QStringLiteral("Text"));
    ASSERT_NE(form->CustomCursor(), nullptr);
    EXPECT_EQ(form->CustomCursor()->hotSpot(), QPoint(1, 1));
    // An armed shape tool names its own cursor.
    button("RectBtn")->click();
    EXPECT_EQ(form->CustomCursorName, QStringLiteral("Shape"));
    // While a shape tool is armed, restoring the work space cursor keeps the tool's cursor; only
    // with ToolCode back at 0 is the name cleared.
    form->RestoreWorkSpaceCursor();
    EXPECT_EQ(form->CustomCursorName, QStringLiteral("Shape"));
    form->ToolCode = 0;
    form->RestoreWorkSpaceCursor();
    EXPECT_TRUE(form->CustomCursorName.isEmpty());
    // A missing file: no cursor.
    form->ShowHoverCursor(QStringLiteral("Nothing"));
    EXPECT_EQ(form->CustomCursor(), nullptr);
    form->RestoreWorkSpaceCursor();
}

TEST_F(MainFormCommandsTest, PointerPositionIsRelativeToTheControlUnderIt)
{
    const QPoint origin = form->WorkLabel()->BoundsRect().topLeft();
    mouse(QEvent::MouseMove, origin + QPoint(96, 48), Qt::NoButton, Qt::NoButton);
    const double ppi = form->screen()->logicalDotsPerInchX();
    // The expected status text: each coordinate converted from pixels to millimetres as pixels ×
    // 25.4 / ppi and shown with 3 significant digits.
    const auto text = [](double x, double y) {
        return QStringLiteral(" X : ") + QString::number(x, 'g', 3) + QStringLiteral("  Y : ") +
               QString::number(y, 'g', 3);
    };
    EXPECT_EQ(form->StatusPanelText(2), text(96 * 25.4 / ppi, 48 * 25.4 / ppi));
    // The shape starts at origin + (90, 40), so the same pointer position now lies inside it, 6
    // and 8 pixels from its corner.
    addObject<TQV_OstrelShape>(QRect(origin.x() + 90, origin.y() + 40, 40, 40));
    mouse(QEvent::MouseMove, origin + QPoint(96, 48), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(form->StatusPanelText(2), text(6 * 25.4 / ppi, 8 * 25.4 / ppi));
    // The ruler unit does not change the status bar.
    form->pmInch->trigger();
    EXPECT_EQ(form->HRuler1->MeasureUnit(), Rulers::muInch);
    EXPECT_EQ(form->VRuler1->MeasureUnit(), Rulers::muInch);
    mouse(QEvent::MouseMove, origin + QPoint(96, 48), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(form->StatusPanelText(2), text(6 * 25.4 / ppi, 8 * 25.4 / ppi));
}

TEST_F(MainFormCommandsTest, DrawingToolsShowTheirHints)
{
    EXPECT_EQ(button("grdtBtn")->toolTip(), QStringLiteral("gradient"));
    // The hint must show even when the window is not active.
    EXPECT_TRUE(button("grdtBtn")->testAttribute(Qt::WA_AlwaysShowToolTips));
}

TEST_F(MainFormCommandsTest, RulerUnitSwitch)
{
    // Choosing millimetres while millimetres are already set leaves unit and label text as they
    // are.
    form->pmMM->trigger(); // already millimetres: nothing
    EXPECT_EQ(form->HRuler1->MeasureUnit(), Rulers::muMilimeter);
    EXPECT_EQ(form->pnl_rulertype->text(), QStringLiteral("mm"));
    // The menu bar item and the popup item are kept in step: choosing inch from one checks inch in
    // the other as well.
    form->mnInch->trigger();
    EXPECT_EQ(form->HRuler1->MeasureUnit(), Rulers::muInch);
    EXPECT_EQ(form->pnl_rulertype->text(), QStringLiteral("Inch"));
    EXPECT_TRUE(form->pmInch->isChecked());
    EXPECT_FALSE(form->mnMilimeter->isChecked());
    form->mnInch->trigger(); // already marked
    EXPECT_EQ(form->HRuler1->MeasureUnit(), Rulers::muInch);
    EXPECT_TRUE(form->mnInch->isChecked());
    form->pmMM->trigger();
    EXPECT_EQ(form->VRuler1->MeasureUnit(), Rulers::muMilimeter);
    EXPECT_TRUE(form->mnMilimeter->isChecked());
    // Clicking the unit label requests the ruler unit popup.
    form->pnl_rulertype->click();
    EXPECT_EQ(popped.value(0), form->pmRulerType);
}

TEST(ResetToolButtonsTest, PutsImageButtonsOfThePanelBackToNormal)
{
    QWidget panel;
    auto *direct = new TExplBtn(&panel);
    // An image button inside a child widget checks whether the reset reaches past the panel's
    // direct children.
    QWidget inner(&panel);
    auto *nested = new TExplBtn(&inner);
    auto *tool = new QToolButton(&panel);
    direct->SetImageState(2);
    nested->SetImageState(2);
    tool->setDown(true);
    // Only the direct image button is reset to 0, the nested one keeps 2, and the plain tool
    // button is released.
    ResetToolButtons(&panel);
    EXPECT_EQ(direct->ImageState(), 0);
    EXPECT_EQ(nested->ImageState(), 2);
    EXPECT_FALSE(tool->isDown());
}

TEST(CursorFileTest, WrittenCursorsReadBackWithTheirHotSpot)
{
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::red);
    // A 32 × 32 red image with a hot spot at (5, 7) is written and read back, and size, hot spot
    // and a pixel must survive the round trip.
    const QByteArray file = plat::WriteCursorFile(img, QPoint(5, 7));
    QImage back;
    QPoint hot;
    ASSERT_TRUE(plat::ReadCursorFile(file, back, hot));
    EXPECT_EQ(back.size(), QSize(32, 32));
    EXPECT_EQ(hot, QPoint(5, 7));
    EXPECT_EQ(back.pixelColor(3, 3), QColor(Qt::red));
    // Cut short, wrong type, offset beyond the end: refused.
    for (const QByteArray &bad : {file.left(30), QByteArray(file).replace(2, 1, "\x01"), QByteArray(22, '\0')}) {
        EXPECT_FALSE(plat::ReadCursorFile(bad, back, hot));
    }
    QByteArray far = file;
    // Large values written into bytes 18 and 19 of a valid file must also be refused.
    far[18] = char(0xff);
    far[19] = char(0x7f);
    EXPECT_FALSE(plat::ReadCursorFile(far, back, hot));
}

} // namespace
