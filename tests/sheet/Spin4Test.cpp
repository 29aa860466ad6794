/*
 * Tests TFSpinEdit, a line edit with an up and down button pair, by building a fresh control in
 * each test and driving it through the ControlTestUtil helpers for typed text, keys, focus and
 * mouse enter and leave. The checks read back the text, Value(), the button geometry and the
 * number of beeps a plat::BeepRecorder counted. Together the tests pin down two rules. Value()
 * reads the text as typed and falls back to MinValue for text that is not a number. SetValue,
 * focus-out and stepping clamp to MinValue..MaxValue, except when both bounds are equal.
 */
#include "platform/Beep.h"
#include "sheet/ControlTestUtil.h"
#include "sheet/Spin4.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <memory>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace ctltest;

namespace {

TEST(FSpinEdit, Defaults)
{
    TFSpinEdit e;
    EXPECT_EQ(e.text(), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(e.Increment(), 0.1);
    EXPECT_DOUBLE_EQ(e.Value(), 0);
    EXPECT_TRUE(e.EditorEnabled());
    EXPECT_TRUE(e.AutoSelect());
    EXPECT_EQ(e.Button()->width(), 15);
    EXPECT_EQ(e.property("vlClassName").toString(), QStringLiteral("TFSpinEdit"));
}

TEST(FSpinEdit, ValueReadAndWrite)
{
    // read is Value() right after setText, and written is the text after SetValue(write); e.g.
    // bounds 1..60 with "75" reads 75 unclamped, while SetValue(75) writes "60".
    struct Case { double min, max; QString text; double read; double write; QString written; };
    const Case cases[] = {
        {0, 0, "75", 75, 75, "75"},          // equal bounds: no clamping
        {0, 0, "-3.5", -3.5, -1e6, "-1000000"},
        {1, 60, "30", 30, 30, "30"},
        {1, 60, "75", 75, 75, "60"},         // read as typed, written clamped
        {1, 60, "0.5", 0.5, 0.5, "1"},
        {5, 9, "abc", 5, 7.25, "7.25"},      // not a number: MinValue
        {5, 9, "", 5, 100, "9"},
    };
    for (const Case &c : cases) {
        TFSpinEdit e;
        e.SetMinValue(c.min);
        e.SetMaxValue(c.max);
        e.setText(c.text);
        // The streamed text names the failing case, since every case runs in the same test.
        EXPECT_DOUBLE_EQ(e.Value(), c.read) << c.text.toStdString();
        e.SetValue(c.write);
        EXPECT_EQ(e.text(), c.written);
    }
}

TEST(FSpinEdit, LeavingTheFieldClampsOnlyOutOfRangeValues)
{
    // after is the text once focus leaves the field; a value inside the bounds is not rewritten,
    // so "+12" keeps its sign.
    struct Case { double min, max; QString typed; QString after; };
    const Case cases[] = {
        {1, 60, "75", "60"},
        {1, 60, "-4", "1"},
        {1, 60, "+12", "+12"}, // inside: the text stays as typed
        {0, 0, "75", "75"},
        {5, 9, "--", "--"},    // reads as MinValue, which is inside
    };
    for (const Case &c : cases) {
        TFSpinEdit e;
        e.SetMinValue(c.min);
        e.SetMaxValue(c.max);
        e.clear();
        typeText(&e, c.typed);
        EXPECT_EQ(e.text(), c.typed);
        // Focus-out is what applies the clamp; typing alone leaves "75" in place, as checked just
        // above.
        sendFocus(&e, QEvent::FocusOut);
        EXPECT_EQ(e.text(), c.after) << c.typed.toStdString();
    }
}

TEST(FSpinEdit, KeyRules)
{
    // The recorder counts every beep made while it is alive, so each count below is cumulative.
    plat::BeepRecorder beeps;
    TFSpinEdit e;
    e.clear();
    // Digits, minus, point and plus are each accepted in any order; the form of the number is not
    // checked while typing.
    typeText(&e, QStringLiteral("-1.5+"));
    EXPECT_EQ(e.text(), QStringLiteral("-1.5+"));
    EXPECT_EQ(beeps.count(), 0);

    // Each of the four refused characters (letter, comma, e, space) beeps once and is dropped.
    typeText(&e, QStringLiteral("a,e "));
    EXPECT_EQ(e.text(), QStringLiteral("-1.5+"));
    EXPECT_EQ(beeps.count(), 4);

    bool returned = false;
    QObject::connect(&e, &QLineEdit::returnPressed, [&] { returned = true; });
    // Return and Enter are both refused with a beep, taking the count from 4 to 6, and
    // returnPressed never fires.
    sendKey(&e, Qt::Key_Return, QStringLiteral("\r"));
    sendKey(&e, Qt::Key_Enter, QStringLiteral("\r"));
    EXPECT_EQ(beeps.count(), 6);
    EXPECT_FALSE(returned);

    sendKey(&e, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(e.text(), QStringLiteral("-1.5"));
    EXPECT_EQ(beeps.count(), 6);
}

TEST(FSpinEdit, EditorDisabledRefusesTyping)
{
    plat::BeepRecorder beeps;
    TFSpinEdit e;
    e.SetEditorEnabled(false);
    e.SetValue(2);
    // end(false) puts the cursor after "2", so the Backspace below would have something to delete
    // if editing were allowed; "5", "." and Backspace each beep, giving 3.
    e.end(false);
    typeText(&e, QStringLiteral("5."));
    sendKey(&e, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(e.text(), QStringLiteral("2"));
    EXPECT_EQ(beeps.count(), 3);
    // IsValidChar refuses Return even here, but accepts character 27.
    EXPECT_FALSE(e.IsValidChar(QLatin1Char('\r')));
    EXPECT_TRUE(e.IsValidChar(QChar(27)));

    // The arrows still step the value.
    sendKey(&e, Qt::Key_Up);
    EXPECT_EQ(e.text(), QStringLiteral("2.1"));
}

TEST(FSpinEdit, ArrowKeysAndButtonsStepByIncrement)
{
    // The default Increment is 0.1: 1 steps to 1.1, and two steps down reach 0.9.
    TFSpinEdit e;
    e.SetValue(1);
    sendKey(&e, Qt::Key_Up);
    EXPECT_EQ(e.text(), QStringLiteral("1.1"));
    sendKey(&e, Qt::Key_Down);
    sendKey(&e, Qt::Key_Down);
    EXPECT_EQ(e.text(), QStringLiteral("0.9"));

    e.SetIncrement(2.5);
    e.Button()->UpButton()->click();
    // 0.9 + 2.5 = 3.4; the button clicks step by Increment just as the arrow keys do.
    EXPECT_EQ(e.text(), QStringLiteral("3.4"));
    e.Button()->DownButton()->click();
    EXPECT_EQ(e.text(), QStringLiteral("0.9"));

    e.SetMinValue(0);
    e.SetMaxValue(3);
    // With MaxValue 3, 0.9 + 2.5 = 3.4 clamps to 3, and the second click stays at 3.
    e.UpClick();
    e.UpClick();
    EXPECT_EQ(e.text(), QStringLiteral("3"));
    e.setText(QStringLiteral("junk"));
    e.DownClick(); // junk reads as MinValue 0; 0 - 2.5 clamps to 0
    EXPECT_EQ(e.text(), QStringLiteral("0"));
}

TEST(FSpinEdit, ReadOnlyBeepsInsteadOfStepping)
{
    plat::BeepRecorder beeps;
    TFSpinEdit e;
    // When read only, each step attempt beeps instead: one for the arrow and one for the button,
    // giving 2.
    e.SetReadOnly(true);
    sendKey(&e, Qt::Key_Up);
    e.Button()->DownButton()->click();
    EXPECT_EQ(e.text(), QStringLiteral("0"));
    EXPECT_EQ(beeps.count(), 2);
}

TEST(FSpinEdit, CutAndPasteNeedAnEnabledWritableEditor)
{
    struct Case { bool editorEnabled; bool readOnly; bool allowed; };
    // Only an enabled, writable editor allows cut and paste; the other two cases refuse both.
    for (const Case c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        TFSpinEdit e;
        e.SetEditorEnabled(c.editorEnabled);
        e.SetReadOnly(c.readOnly);
        e.setText(QStringLiteral("12"));
        QApplication::clipboard()->setText(QStringLiteral("7"));
        // The cursor at the end makes the paste append, so "12" becomes "127" and then "1277"
        // after Ctrl+V.
        e.end(false);
        e.PasteFromClipboard();
        EXPECT_EQ(e.text(), c.allowed ? QStringLiteral("127") : QStringLiteral("12"));
        sendKey(&e, Qt::Key_V, QStringLiteral("v"), Qt::ControlModifier);
        EXPECT_EQ(e.text(), c.allowed ? QStringLiteral("1277") : QStringLiteral("12"));

        e.selectAll();
        // The unique_ptr deletes the menu; its actions are found by the object names edit-cut and
        // edit-paste.
        std::unique_ptr<QMenu> menu(e.createEditMenu());
        int enabled = 0;
        for (QAction *a : menu->actions())
            if ((a->objectName() == "edit-cut" || a->objectName() == "edit-paste") && a->isEnabled())
                ++enabled;
        EXPECT_EQ(enabled, c.allowed ? 2 : 0);

        e.selectAll();
        e.CutToClipboard();
        EXPECT_EQ(e.text().isEmpty(), c.allowed);
        e.selectAll();
        sendKey(&e, Qt::Key_X, QStringLiteral("x"), Qt::ControlModifier);
        EXPECT_EQ(e.text().isEmpty(), c.allowed);
    }
}

TEST(FSpinEdit, EnteringSelectsAllWithAutoSelect)
{
    for (bool autoSelect : {true, false}) {
        TFSpinEdit e;
        e.SetAutoSelect(autoSelect);
        e.setText(QStringLiteral("42"));
        // A Tab focus-in selects the whole text only when AutoSelect is on.
        sendFocus(&e, QEvent::FocusIn, Qt::TabFocusReason);
        EXPECT_EQ(e.selectedText(), autoSelect ? QStringLiteral("42") : QString());
    }
}

TEST(FSpinEdit, MinimumHeightAndButtonPlace)
{
    // A shown child gets its resize events at once.
    QWidget form;
    form.resize(200, 100);
    form.show();
    auto *e = new TFSpinEdit(&form);
    e->show();
    const int minHeight = e->GetMinHeight();
    EXPECT_GT(minHeight, QFontMetrics(e->font()).height());
    // A height of 3 is below the minimum and is raised to GetMinHeight.
    e->resize(80, 3);
    EXPECT_EQ(e->height(), minHeight);

    e->resize(80, minHeight + 10);
    // Sunken border: client (Width - 15 - 5, 0), two pixels in from the edge.
    EXPECT_EQ(e->Button()->geometry(), QRect(80 - 15 - 3, 2, 15, minHeight + 10 - 5));
    e->SetCtl3D(false);
    // Without Ctl3D the button moves 4 pixels right, to 80 - 15 + 1 = 66, and grows 2 pixels
    // taller.
    EXPECT_EQ(e->Button()->geometry(), QRect(80 - 15 + 1, 2, 15, minHeight + 10 - 3));
    // The right text margin is the button width plus 2, which keeps the text out from under the
    // buttons.
    EXPECT_EQ(e->textMargins().right(), 15 + 2);
}

TEST(FSpinEdit, EnterAndLeaveEvents)
{
    TFSpinEdit e;
    QList<QObject *> seen;
    e.OnMouseEnter = [&](QObject *s) { seen << s; };
    // Leave appends nullptr after the sender, so the list shows which of the two events produced
    // each entry.
    e.OnMouseLeave = [&](QObject *s) { seen << s << nullptr; };
    sendEnter(&e);
    sendLeave(&e);
    EXPECT_EQ(seen, (QList<QObject *>{&e, &e, nullptr}));
}

} // namespace
