// Serial numbers on the main window: the serial number tool and its menu
// item with the dialog answered by the test, and double-clicking a serial
// number (its dialog) or a one-line label (the text dialog).
#include "MainFormTestUtil.h"

#include "desktop/ObjectRecord.h"
#include "objects/QV_SerialNumber.h"
#include "objects/SerialNumber_Frm.h"
#include "sheet/Handles1.h"

#include <QAction>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

using namespace mainformtest;

namespace {

// Fixture for the serial number tests on the shown main window. A handler queued through script
// answers each dialog, and serial number objects are found by scanning the content's controls.
class MainFormSerialTest : public ShownMainFormTest {
protected:
    void SetUp() override
    {
        ShownMainFormTest::SetUp();
        // As the program does at start: the thumbnails copy objects through their records.
        RegisterStreamClasses();
    }
    // The next serial number dialog is answered by fill.
    void answer(std::function<void(TSerialNumberForm &)> fill)
    {
        // The handler goes to the next modal the form shows. The static_cast assumes that modal is
        // the serial number form, so answer must be called just before the command that opens it.
        script.pushModal([fill](QDialog &d) { fill(static_cast<TSerialNumberForm &>(d)); });
    }
    // Collects every serial number among the content controls, in control order. Tests assert a
    // size of 1 before taking first().
    QList<TQV_SerialNumber *> serials() const
    {
        QList<TQV_SerialNumber *> list;
        for (plat::GraphicControl *c : content()->controls())
            if (auto *s = dynamic_cast<TQV_SerialNumber *>(c))
                list << s;
        return list;
    }
    // Counts only the modal entries in the script's shown list, so message boxes are not included;
    // each comparison adds 1 or 0.
    int modalsShown() const
    {
        int n = 0;
        for (const plat::ShownDialog &d : script.shown())
            n += d.kind == plat::ShownDialog::Modal;
        return n;
    }
    // Texts of the message boxes shown, in order. Tests compare this list with the expected
    // warning or with an empty list.
    QStringList messages() const
    {
        QStringList list;
        for (const plat::ShownDialog &d : script.shown())
            if (d.kind == plat::ShownDialog::Message)
                list << d.text;
        return list;
    }
    // Selects the object under p and double-clicks it.
    void doubleClick(QPoint p)
    {
        // The single click selects the object first, so the double-click lands on it while it is
        // selected; the closing release ends the press.
        click(p);
        mouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
    // Places a serial number at (40,30), 100 x 20, counting 4 to 9 by 1 with two digits and prefix
    // A, so the point (50,35) used by the double-click tests falls inside it. AutoSize is set true
    // here; the edit tests check that it reads false once the dialog is open and after it closes.
    TQV_SerialNumber *addSerial()
    {
        auto *s = addObject<TQV_SerialNumber>(QRect(40, 30, 100, 20));
        s->SetPrefix(QStringLiteral("A"));
        s->SetBuffCaption(QStringLiteral("{SerialNo}"));
        s->SetStartNum(4);
        s->SetImsiSerialNum(4);
        s->SetEndNum(9);
        s->SetIncNum(1);
        s->SetCipher(2);
        s->SetAutoSize(true);
        return s;
    }
};

// ---- creation ------------------------------------------------------------------------------

TEST_F(MainFormSerialTest, SerialToolCreatesTheNumberTheDialogDescribes)
{
    // Each case pairs an entry point with an UndoCreateFlag setting, so one loop covers both paths
    // and both undo settings.
    struct Case { const char *what; bool viaMenu; bool undoCreate; };
    for (const Case c : {Case{"tool button, snapshots on", false, true}, Case{"menu item, snapshots off", true, false}}) {
        form->Options.UndoCreateFlag = c.undoCreate;
        // The box is set to 24 here, but the checks below expect it to hold the new object's size
        // of 10 after creation.
        form->FontSizeBoxValue = 24;
        undoCalls = 0;
        // The prefix is "No.", the digits are 3, and the function text is added with Btn_Add
        // before OK, which gives the caption "No.001".
        answer([](TSerialNumberForm &d) {
            d.Edt_Prefix->setText(QStringLiteral("No."));
            d.Spe_Cipher->setValue(3);
            d.Btn_Add->click();
            d.OkBtn->click();
        });
        if (c.viaMenu) {
            ASSERT_NE(form->N35, nullptr);
            EXPECT_EQ(form->N35->text(), QStringLiteral("일련번호"));
            form->N35->trigger();
        } else {
            QToolButton *tool = form->ToolButton(QStringLiteral("SerialNoBtn"));
            ASSERT_TRUE(tool->isEnabled());
            tool->click();
        }
        // The last dialog in the script's shown list is identified by its text, which confirms
        // that the command opened the serial number form.
        EXPECT_EQ(script.shown().back().text, QStringLiteral("SerialNumberForm")) << c.what;
        ASSERT_EQ(serials().size(), 1) << c.what;
        TQV_SerialNumber *s = serials().first();
        EXPECT_EQ(s->Caption(), QStringLiteral("No.001")) << c.what;
        EXPECT_EQ(s->BuffCaption(), QStringLiteral("{SerialNo}"));
        EXPECT_EQ(s->Cipher(), 3);
        EXPECT_FALSE(s->AutoSize());
        EXPECT_TRUE(s->Transparent());
        // The position is only bounded to the range 30..69, not checked against fixed coordinates.
        EXPECT_GE(s->Left(), 30);
        EXPECT_LT(s->Left(), 70);
        EXPECT_GE(s->Top(), 30);
        EXPECT_LT(s->Top(), 70);
        EXPECT_EQ(s->Height(), 30);
        EXPECT_TRUE(bool(s->OnMouseDown));
        EXPECT_EQ(form->FontSizeBoxValue, s->Font().Size());
        EXPECT_EQ(s->Font().Size(), 10);
        // Selected, the frame (characters + 1) x font height wide; the object
        // widens with it and stays 5 pixels narrower than the frame.
        EXPECT_EQ(form->Selection(), QList<plat::GraphicControl *>({s}));
        // Worked numbers: "No.001" has 6 characters, so (6 + 1) x a font height of 13 gives 91,
        // and the object is 91 - 5 = 86 wide.
        const int frameWidth = (6 + 1) * std::abs(s->Font().Height());
        EXPECT_EQ(frameWidth, 91);
        EXPECT_EQ(form->StretchHandle1->Width(), frameWidth) << c.what;
        EXPECT_EQ(s->Width(), frameWidth - 5) << c.what;
        EXPECT_EQ(form->StretchHandle1->Left(), s->Left() - 2);
        // A snapshot is taken on creation only when UndoCreateFlag is set.
        EXPECT_EQ(undoCalls, c.undoCreate ? 1 : 0) << c.what;
        EXPECT_EQ(form->ToolCode, 0);
        // The object is removed before the second case, whose check expects exactly one serial
        // number again.
        delete s;
    }
}

// Three ways of closing the dialog, none of which may leave an object, a selection, a snapshot or
// a pending tool code behind.
TEST_F(MainFormSerialTest, NothingIsAddedWithoutAConfirmedText)
{
    form->Options.UndoCreateFlag = true;
    struct Case { const char *what; std::function<void(TSerialNumberForm &)> fill; const char *message; };
    const Case cases[] = {
        {"cancelled", [](TSerialNumberForm &d) {
             d.Btn_Add->click();
             d.NoBtn->click();
         }, nullptr},
        {"OK with an empty text", [](TSerialNumberForm &d) { d.done(plat::mrOk); }, nullptr},
        {"OK refused without a function text", [](TSerialNumberForm &d) {
             d.Edt_Prefix->setText(QStringLiteral("A"));
             d.Edt_Postfix->setText(QStringLiteral("B"));
             d.OkBtn->click();
         }, "함수를 선택하여 주십시오."},
    };
    for (const Case &c : cases) {
        // Clearing the script resets the shown list, so modalsShown and messages count only this
        // case. undoCalls is not reset, because no case may raise it.
        script.clear();
        answer(c.fill);
        // The tool's handler is called directly instead of through the button.
        form->SerialNoBtnClick();
        EXPECT_EQ(modalsShown(), 1) << c.what;
        EXPECT_TRUE(serials().isEmpty()) << c.what;
        EXPECT_TRUE(form->Selection().isEmpty()) << c.what;
        EXPECT_EQ(undoCalls, 0) << c.what;
        EXPECT_EQ(form->ToolCode, 0);
        EXPECT_EQ(messages(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList()) << c.what;
    }
}

TEST_F(MainFormSerialTest, CreationAtARectangleKeepsItsTopLeftAndHeight)
{
    answer([](TSerialNumberForm &d) {
        d.Edt_Serial->setText(QStringLiteral("LOT"));
        d.OkBtn->click();
    });
    // Left, Top and the height (80 - 34 = 46) come from the two corners. The width comes from the
    // text instead: (3 characters of LOT + 1) x 13 - 5 = 47.
    form->CreateSerialNumber(QPoint(12, 34), QPoint(200, 80));
    ASSERT_EQ(serials().size(), 1);
    TQV_SerialNumber *s = serials().first();
    EXPECT_EQ(s->Left(), 12);
    EXPECT_EQ(s->Top(), 34);
    EXPECT_EQ(s->Height(), 46);
    EXPECT_EQ(s->Width(), 4 * 13 - 5);
}

// ---- property dialog ------------------------------------------------------------------------

TEST_F(MainFormSerialTest, DoubleClickEditsTheSerialNumberThroughItsDialog)
{
    // Runs once with UndoModifyFlag on and once with it off. Modified is cleared first so the test
    // can show that the edit sets it.
    for (bool undoModify : {true, false}) {
        form->Options.UndoModifyFlag = undoModify;
        undoCalls = 0;
        form->Modified = false;
        TQV_SerialNumber *s = addSerial();
        s->SetAlignment(taRightJustify);
        // The handler first checks that the dialog mirrors the object (right justified appears as
        // index 2), then enters values. Index 1 comes back as taCenter.
        answer([s](TSerialNumberForm &d) {
            // The dialog shows the object.
            EXPECT_FALSE(s->AutoSize());
            EXPECT_EQ(d.Edt_Prefix->text(), QStringLiteral("A"));
            EXPECT_EQ(d.Edt_Serial->text(), QStringLiteral("{SerialNo}"));
            EXPECT_EQ(d.Spe_StartNum->value(), 4);
            EXPECT_EQ(d.Spe_EndNum->value(), 9);
            EXPECT_EQ(d.Spe_Cipher->value(), 2);
            EXPECT_EQ(d.Cbo_Align->currentIndex(), 2);
            // Start 20, end 10 and step -2 make a descending range, which the object reports as
            // CountUp false. ImsiSerialNum follows the start, so the caption becomes A20.
            d.Spe_StartNum->setValue(20);
            d.Spe_EndNum->setValue(10);
            d.Spe_Inc->setValue(-2);
            d.Cbo_Align->setCurrentIndex(1);
            d.OkBtn->click();
        });
        // The frame's double-click handler itself: the press that follows a
        // real double click is passed on to the object and selects it anew.
        click(QPoint(50, 35));
        ASSERT_EQ(form->Selection(), QList<plat::GraphicControl *>({s}));
        form->StretchHandle1DblClick(form->StretchHandle1);
        ASSERT_EQ(modalsShown(), 1);
        EXPECT_EQ(s->StartNum(), 20);
        EXPECT_EQ(s->ImsiSerialNum(), 20);
        EXPECT_EQ(s->EndNum(), 10);
        EXPECT_EQ(s->IncNum(), -2);
        EXPECT_FALSE(s->CountUp());
        EXPECT_EQ(s->Alignment(), taCenter);
        EXPECT_EQ(s->Caption(), QStringLiteral("A20"));
        EXPECT_FALSE(s->AutoSize());
        // After OK the selection is empty, while a cancel keeps it (see the next test).
        EXPECT_TRUE(form->Selection().isEmpty());
        EXPECT_EQ(undoCalls, undoModify ? 1 : 0);
        EXPECT_TRUE(form->Modified);
        delete s;
        // Clearing the script lets the next pass count its modal from zero.
        script.clear();
    }
}

TEST_F(MainFormSerialTest, CancellingTheSerialNumberDialogKeepsTheSelection)
{
    form->Options.UndoModifyFlag = true;
    TQV_SerialNumber *s = addSerial();
    answer([](TSerialNumberForm &d) {
        d.Edt_Prefix->setText(QStringLiteral("changed"));
        d.NoBtn->click();
    });
    // The changed prefix is typed but cancelled, so every value set by addSerial must survive.
    doubleClick(QPoint(50, 35));
    ASSERT_EQ(modalsShown(), 1);
    EXPECT_EQ(s->Prefix(), QStringLiteral("A"));
    EXPECT_EQ(s->StartNum(), 4);
    EXPECT_FALSE(s->AutoSize());
    EXPECT_EQ(form->Selection(), QList<plat::GraphicControl *>({s}));
    EXPECT_EQ(undoCalls, 0);
}

TEST_F(MainFormSerialTest, DoubleClickOnAOneLineLabelOnlySaysItCannotBeEdited)
{
    form->Options.UndoModifyFlag = true;
    auto *label = addObject<TQV_GuideLabel>(QRect(40, 30, 100, 20));
    label->SetCaption(QStringLiteral("name"));
    // A one-line label opens no modal; only the message is shown, and the caption and selection
    // stay as they were.
    doubleClick(QPoint(50, 35));
    EXPECT_EQ(modalsShown(), 0);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("텍스트 편집할 수 있는 개체가 아닙니다.")});
    EXPECT_EQ(form->Selection(), QList<plat::GraphicControl *>({label}));
    EXPECT_EQ(label->Caption(), QStringLiteral("name"));
    EXPECT_EQ(undoCalls, 0);
}

// Without a label to work on the tool does nothing.
class MainFormSerialNoLabelTest : public MainFormTest {};

// This fixture has no work label, so the tool returns before any dialog or message is shown.
TEST_F(MainFormSerialNoLabelTest, WithoutALabelTheSerialToolDoesNothing)
{
    ASSERT_EQ(form->WorkLabel(), nullptr);
    form->SerialNoBtnClick();
    EXPECT_TRUE(script.shown().empty());
}

} // namespace
