// Text dialogs on the main window: double-clicking a text box or a one-line
// label opens the text box dialog and OK writes font, size and style back;
// the curved label tool and menu item with their dialog; the special
// character table inserting into an open edit; and documents holding text
// boxes, one-line labels and curved labels saved and opened again.
#include "MainFormTestUtil.h"

#include "../common/TestEnv.h"
#include "desktop/ObjectRecord.h"
#include "objects/OstrelLabel_Frm.h"
#include "objects/QV_GuideLabel.h"
#include "objects/QV_OstrelLabel.h"
#include "objects/QV_TextEdit.h"
#include "objects/SpecialChar_Frm.h"
#include "objects/TextBox_Frm.h"
#include "platform/Canvas.h"
#include "sheet/Handles1.h"
#include "sheet/QV_SampleLabel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>

using namespace mainformtest;

namespace {

// Fixture for the text dialog tests. It declares its own objectsOf taking a container, which by
// C++ name hiding hides the base's argument-free objectsOf, so every call in this file names the
// container it searches.
class MainFormTextDialogTest : public ShownMainFormTest {
protected:
    // Counts only the script entries of kind Modal. Message boxes shown along the way, such as the
    // refusal of an empty curved label, are not counted.
    int modalsShown() const
    {
        int n = 0;
        for (const plat::ShownDialog &d : script.shown())
            n += d.kind == plat::ShownDialog::Modal;
        return n;
    }
    // Filters the container's controls by dynamic_cast and keeps them in the order controls()
    // returns them.
    template <class T>
    QList<T *> objectsOf(plat::ControlContainer *c) const
    {
        QList<T *> list;
        for (plat::GraphicControl *g : c->controls())
            if (auto *t = dynamic_cast<T *>(g))
                list << t;
        return list;
    }
};

// Runs the same edit twice, with the undo-on-modify option on and then off. Only the undo count
// should differ between the two rounds.
TEST_F(MainFormTextDialogTest, PropertyItemGivesATextBoxFontSizeAndBold)
{
    for (bool undoModify : {true, false}) {
        form->Options.UndoModifyFlag = undoModify;
        undoCalls = 0;
        form->Modified = false;
        // The box spans 40..160 by 30..70, so the click at (50, 40) lands inside it. That click
        // selects the box before miPropertyClick opens the dialog for the selection.
        auto *box = addObject<TQV_TextEdit>(QRect(40, 30, 120, 40));
        box->Font().SetName(QStringLiteral("굴림"));
        box->SetImsiFontSize(10);
        box->Font().SetSize(10);
        box->SetWWFMemo({QStringLiteral("상품명")});
        box->SetWWTMemo(box->WWFMemo());
        // The scripted dialog first checks that it opened with the box's own font, size and style.
        // It then changes the font name, the size, bold and the alignment (index 1, which later
        // reads as taCenter), and presses Button1, which writes the values back.
        script.pushModal([](QDialog &d) {
            auto &dlg = static_cast<TQV_TextEditFrm &>(d);
            EXPECT_EQ(dlg.Cbo_FontName->currentText(), QStringLiteral("굴림"));
            EXPECT_EQ(dlg.Cbo_FontSize->currentText(), QStringLiteral("10"));
            EXPECT_FALSE(dlg.Chk_Bold->isChecked());
            dlg.Cbo_FontName->setEditText(QStringLiteral("NanumMyeongjo"));
            dlg.Cbo_FontSize->setEditText(QStringLiteral("20"));
            dlg.Chk_Bold->click();
            dlg.Cbo_Align->setCurrentIndex(1);
            dlg.Button1->click();
        });
        click(QPoint(50, 40));
        form->miPropertyClick();
        ASSERT_EQ(modalsShown(), 1);
        EXPECT_EQ(script.shown().back().text, QStringLiteral("QV_TextEditFrm"));
        EXPECT_FALSE(form->TextEditActive());
        EXPECT_EQ(box->Font().Name(), QStringLiteral("NanumMyeongjo"));
        EXPECT_DOUBLE_EQ(box->ImsiFontSize(), 20.0);
        // At 100 % zoom the shown size and the font's real size are equal.
        EXPECT_EQ(box->Font().Size(), 20); // at 100 %
        EXPECT_TRUE(box->Font().hasStyle(plat::fsBold));
        EXPECT_EQ(box->AlignMent(), taCenter);
        EXPECT_EQ(box->WWFMemo(), QStringList{QStringLiteral("상품명")});
        // With the option on, the change counts two snapshots. With it off, none are taken, though
        // Modified is still set.
        EXPECT_EQ(undoCalls, undoModify ? 2 : 0);
        EXPECT_TRUE(form->Modified);
        // The box is deleted and the script cleared so that the next round's click finds only its
        // own new box and sees one modal.
        delete box;
        script.clear();
    }
}

// At 200 % the dialog shows the zoom-free size (ImsiFontSize 10) while the font holds 10 × 2 = 20.
// After OK with 16, the font becomes 16 × 2 = 32.
TEST_F(MainFormTextDialogTest, SizeFollowsTheZoomAndCancelChangesNothing)
{
    form->ChooseZoom(QStringLiteral("200 %"));
    auto *box = addObject<TQV_TextEdit>(QRect(40, 30, 120, 40));
    box->SetImsiFontSize(10);
    box->Font().SetSize(20);
    script.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TQV_TextEditFrm &>(d);
        EXPECT_EQ(dlg.Cbo_FontSize->currentText(), QStringLiteral("10"));
        dlg.Cbo_FontSize->setEditText(QStringLiteral("16"));
        dlg.Button1->click();
    });
    click(QPoint(50, 40));
    form->miPropertyClick();
    EXPECT_DOUBLE_EQ(box->ImsiFontSize(), 16.0);
    EXPECT_EQ(box->Font().Size(), 32);

    // The second dialog changes italic and size but closes with Button2. The box must keep size 32
    // and no italic, and the selection is empty afterwards.
    script.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TQV_TextEditFrm &>(d);
        dlg.Chk_Italic->click();
        dlg.Cbo_FontSize->setEditText(QStringLiteral("40"));
        dlg.Button2->click();
    });
    click(QPoint(50, 40));
    form->miPropertyClick();
    EXPECT_EQ(box->Font().Size(), 32);
    EXPECT_FALSE(box->Font().hasStyle(plat::fsItalic));
    EXPECT_TRUE(form->Selection().isEmpty());
}

// Growing a font to 36 must widen and heighten the box to fit its text while its top-left corner
// stays at (40, 30).
TEST_F(MainFormTextDialogTest, ALargerFontGrowsTheBoxToItsText)
{
    auto *box = addObject<TQV_TextEdit>(QRect(40, 30, 120, 40));
    box->Font().SetName(QStringLiteral("DejaVu Sans"));
    box->SetImsiFontSize(10);
    box->Font().SetSize(10);
    box->SetWWFMemo({QStringLiteral("Wide text"), QStringLiteral("two")});
    box->SetWWTMemo(box->WWFMemo());
    script.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TQV_TextEditFrm &>(d);
        dlg.Cbo_FontSize->setEditText(QStringLiteral("36"));
        dlg.Button1->click();
    });
    click(QPoint(50, 40));
    form->miPropertyClick();
    // A measuring canvas given the box's new font gives the widest line's width. For two lines the
    // box needs at least twice the height of a line with ascenders and descenders ("Qqy").
    plat::MeasureCanvas mc;
    mc.Font() = box->Font();
    EXPECT_GE(box->Width(), mc.TextWidth(QStringLiteral("Wide text")));
    EXPECT_GE(box->Height(), 2 * mc.TextHeight(QStringLiteral("Qqy")));
    EXPECT_EQ(box->Left(), 40);
    EXPECT_EQ(box->Top(), 30);
    // A smaller font keeps the box as it is.
    const QRect grown = box->BoundsRect();
    // Shrinking the font to 8 must leave the grown bounds untouched, so the box only ever grows.
    script.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TQV_TextEditFrm &>(d);
        dlg.Cbo_FontSize->setEditText(QStringLiteral("8"));
        dlg.Button1->click();
    });
    click(QPoint(50, 40));
    form->miPropertyClick();
    EXPECT_EQ(box->BoundsRect(), grown);
}

// Creates a curved label three ways: by the tool button, by the menu item, and by the tool button
// with the dialog cancelled. Each round resets the undo count and the script.
TEST_F(MainFormTextDialogTest, CurvedLabelToolAndMenuItem)
{
    struct Case { const char *what; bool viaMenu; bool ok; };
    for (const Case c : {Case{"tool button", false, true}, Case{"menu item", true, true}, Case{"cancelled", false, false}}) {
        form->Options.UndoCreateFlag = true;
        undoCalls = 0;
        script.clear();
        // The lambda captures the case so that it can press OK or Cancel after filling in both
        // lines, the style and the size.
        script.pushModal([c](QDialog &d) {
            auto &dlg = static_cast<TOstrelLabelFrm &>(d);
            dlg.Edt_Line1->setText(QStringLiteral("윗줄 글자"));
            dlg.Edt_Line2->setText(QStringLiteral("아랫줄"));
            dlg.Cbo_Style->setCurrentIndex(alWaveDown);
            dlg.Cbo_FontSize->setEditText(QStringLiteral("18"));
            (c.ok ? dlg.Btn_OK : dlg.Btn_Cancel)->click();
        });
        // The menu path also checks that the action exists and carries its caption before
        // triggering it.
        if (c.viaMenu) {
            ASSERT_NE(form->mnOstrelLabel, nullptr);
            EXPECT_EQ(form->mnOstrelLabel->text(), QStringLiteral("곡선 글자"));
            form->mnOstrelLabel->trigger();
        } else {
            QToolButton *tool = form->ToolButton(QStringLiteral("OstrelLabelBtn"));
            ASSERT_NE(tool, nullptr);
            ASSERT_TRUE(tool->isEnabled());
            tool->click();
        }
        // The dialog is shown exactly once, even when it is cancelled.
        EXPECT_EQ(modalsShown(), 1) << c.what;
        const auto curved = objectsOf<TQV_OstrelLabel>(content());
        // A cancelled dialog leaves no object and takes no undo snapshot. continue skips the
        // checks that need a label.
        if (!c.ok) {
            EXPECT_TRUE(curved.isEmpty()) << c.what;
            EXPECT_EQ(undoCalls, 0);
            continue;
        }
        ASSERT_EQ(curved.size(), 1) << c.what;
        TQV_OstrelLabel *o = curved.first();
        EXPECT_EQ(o->Line1(), QStringLiteral("윗줄 글자"));
        EXPECT_EQ(o->Line2(), QStringLiteral("아랫줄"));
        EXPECT_EQ(o->Style(), alWaveDown);
        // The zoom-free size is kept as the text "18", and at 100 % the font's real size is the
        // same 18.
        EXPECT_EQ(o->Line1FontImsiSize(), QStringLiteral("18"));
        EXPECT_EQ(o->Font().Size(), 18);
        EXPECT_EQ(form->Selection(), QList<plat::GraphicControl *>({o}));
        EXPECT_TRUE(bool(o->OnMouseDown));
        // The new label is square and wider than 40, and it is left as the only selected object
        // with its mouse handler wired.
        EXPECT_GT(o->Width(), 40);
        EXPECT_EQ(o->Width(), o->Height());
        EXPECT_EQ(undoCalls, 1);
        // Double-clicked it shows its lines in its dialog again.
        script.pushModal([](QDialog &d) {
            auto &dlg = static_cast<TOstrelLabelFrm &>(d);
            EXPECT_EQ(dlg.Edt_Line1->text(), QStringLiteral("윗줄 글자"));
            EXPECT_EQ(dlg.Cbo_Style->currentIndex(), int(alWaveDown));
            dlg.Cbo_Style->setCurrentIndex(alUpRight);
            dlg.Btn_OK->click();
        });
        // A double click on the selection frame reopens the dialog for the selected curved label.
        // The dialog must show the stored line and style, and the style picked there is written
        // back.
        form->StretchHandle1DblClick(form->StretchHandle1);
        EXPECT_EQ(o->Style(), alUpRight);
        // Deleting the label keeps the next round's search down to that round's own object.
        delete o;
    }
}

// Pressing OK with both lines empty keeps the dialog open (its result is not mrOk). A message
// becomes the second shown entry, and Cancel then closes the dialog with nothing created.
TEST_F(MainFormTextDialogTest, CurvedLabelWithoutTextIsRefused)
{
    script.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TOstrelLabelFrm &>(d);
        dlg.Btn_OK->click();
        EXPECT_NE(dlg.result(), plat::mrOk);
        dlg.Btn_Cancel->click();
    });
    form->OstrelLabelBtnClick();
    EXPECT_TRUE(objectsOf<TQV_OstrelLabel>(content()).isEmpty());
    ASSERT_GE(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[1].text, QStringLiteral("글자를 입력하여 주십시오."));
}

// The character table needs an open in-place edit to insert into.
TEST_F(MainFormTextDialogTest, SpecialCharactersGoIntoTheOpenEdit)
{
    ASSERT_NE(form->mnCharTable, nullptr);
    EXPECT_EQ(form->mnCharTable->text(), QStringLiteral("문자표"));
    // CreateTextBox both makes the box and opens its in-place edit. The cursor is moved to the end
    // so that the inserted text follows "가격 ".
    form->CreateTextBox(QPoint(10, 10), QPoint(170, 70));
    ASSERT_TRUE(form->TextEditActive());
    form->TextEditMemo()->setPlainText(QStringLiteral("가격 "));
    form->TextEditMemo()->moveCursor(QTextCursor::End);
    // Page 4's cell (0, 0) is appended to the chosen field by Btn_Select, after "㎏" typed there.
    // Button1 then inserts the whole field at the edit's cursor, which gives "㎏㎕" at the end.
    script.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TQV_SpecialCharFrm &>(d);
        dlg.PageControl1->setCurrentIndex(4); // 단위문자
        dlg.Edt_SelectChar->setText(QStringLiteral("㎏"));
        dlg.StringGrid1->setCurrentCell(0, 0);
        dlg.Btn_Select->click();
        dlg.Button1->click();
    });
    form->mnCharTable->trigger();
    EXPECT_EQ(script.shown().back().text, QStringLiteral("QV_SpecialCharFrm"));
    EXPECT_EQ(form->TextEditMemo()->toPlainText(), QStringLiteral("가격 ㎏㎕"));
    // Without an open edit the characters would go nowhere: the table is not
    // shown and the user is told what to do instead.
    form->FinishTextEdit();
    QToolButton *button = form->ToolButton(QStringLiteral("SpecialChar"));
    ASSERT_NE(button, nullptr);
    const size_t before = script.shown().size();
    button->click(); // the style bar's button runs the same command
    ASSERT_EQ(script.shown().size(), before + 1);
    EXPECT_EQ(script.shown().back().kind, plat::ShownDialog::Message);
    EXPECT_EQ(script.shown().back().text, kCharTableNeedsEdit);
    EXPECT_EQ(script.pendingModals(), 0);
    EXPECT_FALSE(form->TextEditActive());
}

TEST_F(MainFormTextDialogTest, DocumentsHoldingTextsAndCurvedLabelsSaveAndOpen)
{
    // The stream classes are registered first so that the text box, the one-line label and the
    // curved label can all be written and read back.
    RegisterStreamClasses(); // as the program does at start-up
    auto *box = addObject<TQV_TextEdit>(QRect(10, 10, 150, 40));
    box->Font().SetName(QStringLiteral("NanumGothic"));
    box->SetImsiFontSize(18);
    box->Font().SetSize(18);
    box->Font().SetStyle(plat::fontStyleBit(plat::fsBold));
    box->SetWWFMemo({QStringLiteral("굵은 글")});
    box->SetWWTMemo(box->WWFMemo());
    auto *label = addObject<TQV_GuideLabel>(QRect(10, 60, 120, 20));
    label->SetCaption(QStringLiteral("한 줄"));
    label->Font().SetStyle(plat::fontStyleBit(plat::fsItalic));
    // The curved label's fonts, style and both lines are set apart from its bounds, so the reopen
    // can check each one on its own.
    auto *curved = addObject<TQV_OstrelLabel>(QRect(20, 90, 150, 150));
    curved->SetLine1(QStringLiteral("둥근 윗줄"));
    curved->SetLine2(QStringLiteral("아랫줄"));
    curved->SetStyle(alMidUp);
    curved->Line1Font().SetName(QStringLiteral("NanumGothic"));
    curved->SetLine1FontImsiSize(QStringLiteral("12"));
    const QString path = testenv::makeTempDir() + QStringLiteral("/curved.lbl");
    ASSERT_TRUE(form->WriteDocumentFile(path));

    // A second window with the same work space bounds as the fixture opens the file. Everything
    // checked below therefore comes from the file and not from the first window's objects.
    auto reopened = std::make_unique<TMainForm>();
    reopened->QV_WorkSpace1->SetBounds(20, 20, 800, 600);
    reopened->OpenDocument(path);
    ASSERT_NE(reopened->WorkLabel(), nullptr);
    plat::ControlContainer *work = reopened->WorkSpace->Content();
    const auto boxes = objectsOf<TQV_TextEdit>(work);
    const auto labels = objectsOf<TQV_GuideLabel>(work);
    const auto curves = objectsOf<TQV_OstrelLabel>(work);
    ASSERT_EQ(boxes.size(), 1);
    ASSERT_EQ(labels.size(), 1);
    ASSERT_EQ(curves.size(), 1);
    EXPECT_TRUE(boxes[0]->Font().hasStyle(plat::fsBold));
    EXPECT_DOUBLE_EQ(boxes[0]->ImsiFontSize(), 18.0);
    EXPECT_EQ(boxes[0]->WWFMemo(), QStringList{QStringLiteral("굵은 글")});
    EXPECT_TRUE(labels[0]->Font().hasStyle(plat::fsItalic));
    EXPECT_EQ(curves[0]->Line1(), QStringLiteral("둥근 윗줄"));
    EXPECT_EQ(curves[0]->Line2(), QStringLiteral("아랫줄"));
    EXPECT_EQ(curves[0]->Style(), alMidUp);
    // The curved label's bounds must come back exactly, not resized to fit its text.
    EXPECT_EQ(curves[0]->BoundsRect(), QRect(20, 90, 150, 150));
    EXPECT_EQ(curves[0]->Line1Font().Name(), QStringLiteral("NanumGothic"));
    // Objects read from a file are wired to the window's mouse handler just like new ones.
    EXPECT_TRUE(bool(curves[0]->OnMouseDown));
    // No dialog fell back to a default answer, so opening the file asked nothing the script did
    // not expect.
    EXPECT_EQ(script.defaultedCount(), 0);
}

} // namespace
