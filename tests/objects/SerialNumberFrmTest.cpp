// The serial number dialog: its controls and preview, loading when shown,
// the preview following every change, the function hint, adding
// placeholders, the OK check, and the copy routine.
#include "objects/SerialNumber_Frm.h"

#include "objects/QV_SerialNumber.h"
#include "platform/ControlContainer.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFontComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

namespace {

// Lists the combo box entries in order, so whole lists can be compared at once.
QStringList itemsOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

TEST(SerialNumberForm, BuiltInTextsAndPreviewDefaults)
{
    TSerialNumberForm dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("일련번호"));
    EXPECT_EQ(dlg.size(), QSize(426, 479));
    // The three functions come in order serial number, date, time, and index 0 is selected at the
    // start.
    EXPECT_EQ(itemsOf(dlg.Cbo_SerialFunction),
              QStringList({QStringLiteral("일련번호 {Serial No} : 1, 2, 3......"),
                           QStringLiteral("날짜 {Date} : YYYY-MM-DD"), QStringLiteral("시간 {Time} : HH:MM:SS")}));
    EXPECT_EQ(dlg.Cbo_SerialFunction->currentIndex(), 0);
    EXPECT_EQ(itemsOf(dlg.Cbo_Align), QStringList({QStringLiteral("왼쪽 정렬"), QStringLiteral("가운데 정렬"),
                                                   QStringLiteral("오른쪽 정렬")}));
    // Before the dialog is shown, the hint holds only its fixed opening text.
    EXPECT_EQ(dlg.lbl_FunctionHint->text(), QStringLiteral("(범  위 : "));
    EXPECT_EQ(dlg.Btn_Add->text(), QStringLiteral("추가"));
    EXPECT_EQ(dlg.OkBtn->text(), QStringLiteral("확인"));
    EXPECT_TRUE(dlg.OkBtn->isDefault());
    EXPECT_EQ(dlg.NoBtn->text(), QStringLiteral("취소"));
    EXPECT_EQ(dlg.Spe_Inc->minimum(), -1000);
    EXPECT_EQ(dlg.Spe_Inc->maximum(), 1000);
    EXPECT_EQ(dlg.Spe_Cipher->minimum(), 1);
    EXPECT_EQ(dlg.Spe_Cipher->maximum(), 10);
    // The start and end spin boxes span the full 32-bit int range.
    EXPECT_EQ(dlg.Spe_StartNum->minimum(), INT32_MIN);
    EXPECT_EQ(dlg.Spe_EndNum->maximum(), INT32_MAX);

    // tmpSerialNumber is the preview object on Panel2; the values below are what a new dialog
    // starts with.
    const TQV_SerialNumber *p = dlg.tmpSerialNumber;
    EXPECT_EQ(p->Parent(), dlg.Panel2);
    EXPECT_EQ(p->BoundsRect().size(), QSize(345, 17));
    EXPECT_EQ(p->Escapement(), 0);
    EXPECT_EQ(p->ImsiFontSize(), 10.0);
    EXPECT_EQ(p->Color(), plat::clWhite);
    EXPECT_EQ(p->Font().Name(), QStringLiteral("굴림"));
    EXPECT_EQ(p->Font().Height(), -13);
    EXPECT_FALSE(p->ShowAccelChar());
    EXPECT_TRUE(p->Transparent());
    EXPECT_EQ(p->StartNum(), 1);
    EXPECT_EQ(p->ImsiSerialNum(), 1);
    EXPECT_EQ(p->EndNum(), 1);
    EXPECT_EQ(p->IncNum(), 1);
    EXPECT_EQ(p->Cipher(), 1);
    EXPECT_TRUE(p->Prefix().isEmpty());
    EXPECT_TRUE(p->BuffCaption().isEmpty());
    EXPECT_TRUE(p->Postfix().isEmpty());
}

TEST(SerialNumberForm, ShowingLoadsTheControlsWithoutTouchingThePreview)
{
    struct Case { TAlignment align; int item; };
    // Each alignment is paired with the combo index that must be selected once shown: left 0,
    // centre 1, right 2.
    for (const Case c : {Case{taLeftJustify, 0}, Case{taCenter, 1}, Case{taRightJustify, 2}}) {
        TSerialNumberForm dlg;
        TQV_SerialNumber *p = dlg.tmpSerialNumber;
        p->SetPrefix(QStringLiteral("A-"));
        p->SetBuffCaption(QStringLiteral("{SerialNo}"));
        p->SetPostfix(QStringLiteral("-Z"));
        p->SetStartNum(7);
        // A working number of 3 and CountUp true disagree with start 7, end 2 and step -5; loading
        // must leave both as they are.
        p->SetImsiSerialNum(3);
        p->SetEndNum(2);
        p->SetIncNum(-5);
        p->SetCipher(4);
        p->SetCountUp(true);
        p->Font().SetName(QStringLiteral("굴림")); // not installed: kept by name
        p->SetAlignment(c.align);

        plat::DialogScript script;
        // The queued callback runs while the dialog is shown modally, so the controls are checked
        // after loading.
        script.pushModal([&](QDialog &) {
            EXPECT_EQ(dlg.Edt_Prefix->text(), QStringLiteral("A-"));
            EXPECT_EQ(dlg.Edt_Serial->text(), QStringLiteral("{SerialNo}"));
            EXPECT_EQ(dlg.Edt_Postfix->text(), QStringLiteral("-Z"));
            EXPECT_EQ(dlg.Spe_StartNum->value(), 7);
            EXPECT_EQ(dlg.Spe_EndNum->value(), 2);
            EXPECT_EQ(dlg.Spe_Inc->value(), -5);
            EXPECT_EQ(dlg.Spe_Cipher->value(), 4);
            EXPECT_EQ(dlg.Cbo_FontName->currentText(), QStringLiteral("굴림"));
            EXPECT_EQ(dlg.Cbo_Align->currentIndex(), c.item);
            // With four digits the hint pads the example numbers to 0001, 0002, 0003.
            EXPECT_EQ(dlg.lbl_FunctionHint->text(), QStringLiteral("일련번호 : 0001, 0002, 0003"));
        });
        EXPECT_EQ(plat::runModal(dlg), plat::mrCancel);
        // Loading ran no change handler.
        EXPECT_EQ(p->ImsiSerialNum(), 3) << c.item;
        EXPECT_TRUE(p->CountUp()) << c.item;
        EXPECT_EQ(p->Alignment(), c.align);
    }
}

TEST(SerialNumberForm, EveryChangeUpdatesThePreview)
{
    TSerialNumberForm dlg;
    // FormShow loads the controls directly, without a modal run, so each setter below goes through
    // the change handlers.
    dlg.FormShow();
    TQV_SerialNumber *p = dlg.tmpSerialNumber;
    dlg.Edt_Prefix->setText(QStringLiteral("No."));
    dlg.Edt_Serial->setText(QStringLiteral("{SerialNo}"));
    dlg.Edt_Postfix->setText(QStringLiteral("호"));
    dlg.Spe_StartNum->setValue(5);
    dlg.Spe_EndNum->setValue(50);
    dlg.Spe_Inc->setValue(5);
    dlg.Spe_Cipher->setValue(3);
    dlg.Cbo_Align->setCurrentIndex(2);
    EXPECT_EQ(p->Prefix(), QStringLiteral("No."));
    EXPECT_EQ(p->BuffCaption(), QStringLiteral("{SerialNo}"));
    EXPECT_EQ(p->Postfix(), QStringLiteral("호"));
    EXPECT_EQ(p->StartNum(), 5);
    // Changing the start also resets the working number to it.
    EXPECT_EQ(p->ImsiSerialNum(), 5);
    EXPECT_EQ(p->EndNum(), 50);
    EXPECT_EQ(p->IncNum(), 5);
    EXPECT_EQ(p->Cipher(), 3);
    EXPECT_EQ(p->Alignment(), taRightJustify);
    // From 5 up to 50 with step 5, counting is upward.
    EXPECT_TRUE(p->CountUp());
    EXPECT_EQ(p->Font().Name(), QStringLiteral("굴림"));
    // The preview shows the built text at once.
    EXPECT_EQ(p->Caption(), QStringLiteral("No.005호"));

    // The font name is taken from the edit text as well, so a typed name reaches the preview.
    dlg.Cbo_FontName->setEditText(QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(p->Font().Name(), QStringLiteral("DejaVu Sans"));
    dlg.Cbo_Align->setCurrentIndex(1);
    EXPECT_EQ(p->Alignment(), taCenter);
}

TEST(SerialNumberForm, CountDirectionFollowsTheRange)
{
    // start, end, step: counting up, then the first step's answer and number.
    struct Case { int start, end, inc; bool up; bool firstStep; int after; };
    // Traced: 1 to 10 by 3 counts up, and the first step answers true and moves to 1 + 3 = 4; 10
    // down to 1 by -1 counts down and the first step gives 9.
    const Case cases[] = {
        {1, 10, 3, true, true, 4},
        // Equal ends clear the flag: the first step resets the number.
        {5, 5, 1, false, false, 5},
        {10, 1, -1, false, true, 9},
        // A start above the end with a positive step never reaches the
        // end: the range counts as used up at once.
        {10, 1, 2, false, false, 10},
    };
    for (const Case &c : cases) {
        TSerialNumberForm dlg;
        dlg.FormShow();
        dlg.Edt_Serial->setText(QStringLiteral("{SerialNo}"));
        dlg.Spe_EndNum->setValue(c.end);
        dlg.Spe_Inc->setValue(c.inc);
        dlg.Spe_StartNum->setValue(c.start);
        TQV_SerialNumber *p = dlg.tmpSerialNumber;
        EXPECT_EQ(p->CountUp(), c.up) << c.start << ".." << c.end;
        // When NextSerialNumber answers true, StartNum has moved one step; when it answers false,
        // StartNum keeps the start or is reset to it.
        EXPECT_EQ(p->NextSerialNumber(), c.firstStep) << c.start << ".." << c.end;
        EXPECT_EQ(p->StartNum(), c.after) << c.start << ".." << c.end;
    }
}

TEST(SerialNumberForm, HintShowsTheChosenFunction)
{
    TSerialNumberForm dlg;
    dlg.FormShow();
    struct Case { int cipher; const char *hint; };
    for (const Case c : {Case{1, "일련번호 : 1, 2, 3"}, Case{3, "일련번호 : 001, 002, 003"},
                         Case{10, "일련번호 : 0000000001, 0000000002, 0000000003"}}) {
        // Each digit count pads the example numbers to that width: 3 gives 001, and 10 gives
        // 0000000001.
        dlg.Spe_Cipher->setValue(c.cipher);
        EXPECT_EQ(dlg.lbl_FunctionHint->text(), QString::fromUtf8(c.hint));
    }
    // The date is read before and after the change, and either is accepted, so a change of day in
    // between cannot fail the test.
    const QDate before = QDate::currentDate();
    dlg.Cbo_SerialFunction->setCurrentIndex(1);
    const QDate after = QDate::currentDate();
    const QString date = dlg.lbl_FunctionHint->text();
    EXPECT_TRUE(date == QStringLiteral("날짜 : ") + before.toString(QStringLiteral("yyyy-MM-dd")) ||
                date == QStringLiteral("날짜 : ") + after.toString(QStringLiteral("yyyy-MM-dd")))
        << date.toStdString();
    dlg.Cbo_SerialFunction->setCurrentIndex(2);
    // The time hint is matched by pattern as a 24-hour HH:MM:SS, since the exact second cannot be
    // known.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^시간 : ([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$"))
                    .match(dlg.lbl_FunctionHint->text())
                    .hasMatch())
        << dlg.lbl_FunctionHint->text().toStdString();
}

TEST(SerialNumberForm, AddAppendsThePlaceholderOfTheChosenFunction)
{
    TSerialNumberForm dlg;
    dlg.FormShow();
    dlg.Edt_Serial->setText(QStringLiteral("x"));
    // The indices 0, 1, 2, 0 append {SerialNo}, {Date}, {Time} and {SerialNo}, in that order,
    // after the existing "x".
    for (int item : {0, 1, 2, 0}) {
        dlg.Cbo_SerialFunction->setCurrentIndex(item);
        dlg.Btn_Add->click();
    }
    EXPECT_EQ(dlg.Edt_Serial->text(), QStringLiteral("x{SerialNo}{Date}{Time}{SerialNo}"));
    // The change handler ran: the preview has the function text.
    EXPECT_EQ(dlg.tmpSerialNumber->BuffCaption(), dlg.Edt_Serial->text());
}

TEST(SerialNumberForm, OkWithoutFunctionTextAsksForOneAndStaysOpen)
{
    TSerialNumberForm dlg;
    plat::DialogScript script;
    bool stillOpen = false;
    // Prefix and postfix alone give no function text, so OK must be refused.
    script.pushModal([&](QDialog &) {
        dlg.Edt_Prefix->setText(QStringLiteral("A"));
        dlg.Edt_Postfix->setText(QStringLiteral("B"));
        dlg.OkBtn->click();
        // A result() of 0 means the dialog was not accepted, and its still being visible shows the
        // refusal kept it open.
        stillOpen = dlg.isVisible() && dlg.result() == 0;
        EXPECT_EQ(dlg.focusWidget(), dlg.Edt_Serial);
    });
    EXPECT_EQ(plat::runModal(dlg), plat::mrCancel);
    EXPECT_TRUE(stillOpen);
    // shown() lists every dialog shown: the form first, then the message raised by OK.
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[1].kind, plat::ShownDialog::Message);
    EXPECT_EQ(script.shown()[1].text, QStringLiteral("함수를 선택하여 주십시오."));

    // The same dialog runs again with A and B still in the edits; Add inserts {SerialNo} from
    // function 0, so OK now closes with mrOk.
    script.pushModal([&](QDialog &) {
        dlg.Btn_Add->click();
        dlg.OkBtn->click();
    });
    EXPECT_EQ(plat::runModal(dlg), plat::mrOk);
    // "A1B" is the prefix A, the first number 1 at one digit, and the postfix B.
    EXPECT_EQ(dlg.tmpSerialNumber->Caption(), QStringLiteral("A1B"));
}

TEST(SerialNumberForm, EscapeAndCancelAnswerCancel)
{
    // Two ways to cancel: the cancel button, and an Escape key press sent to the dialog.
    const std::function<void(TSerialNumberForm &)> ways[] = {
        [](TSerialNumberForm &d) { d.NoBtn->click(); },
        [](TSerialNumberForm &d) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&d, &esc);
        },
    };
    for (const auto &way : ways) {
        TSerialNumberForm dlg;
        plat::DialogScript script;
        bool closed = false;
        script.pushModal([&](QDialog &) {
            // Add first gives the form function text, so both ways close a form that OK would
            // accept and still answer mrCancel.
            dlg.Btn_Add->click();
            way(dlg);
            closed = !dlg.isVisible();
        });
        EXPECT_EQ(plat::runModal(dlg), plat::mrCancel);
        EXPECT_TRUE(closed);
    }
}

TEST(SerialNumberForm, CopyCarriesEveryEditedProperty)
{
    // The source pairs a start above its end with a negative step, a bold font and a caption
    // unlike the built text, so each value must arrive exactly as set.
    TQV_SerialNumber source;
    source.SetStartNum(12);
    source.SetEndNum(3);
    source.SetIncNum(-3);
    source.SetCipher(5);
    source.SetPrefix(QStringLiteral("P"));
    source.SetBuffCaption(QStringLiteral("{SerialNo}/{Date}"));
    source.SetPostfix(QStringLiteral("S"));
    source.Font().SetName(QStringLiteral("DejaVu Sans"));
    source.Font().SetSize(14);
    source.Font().SetColor(plat::clRed);
    source.Font().SetStyle(plat::fontStyleBit(plat::fsBold));
    source.SetAlignment(taCenter);
    source.SetCountUp(false);
    source.SetImsiSerialNum(15);
    source.SetCaption(QStringLiteral("shown text"));

    TQV_SerialNumber target;
    // CopySerialNumber is static and copies from its second argument into its first.
    TSerialNumberForm::CopySerialNumber(&target, &source);
    EXPECT_EQ(target.StartNum(), 12);
    EXPECT_EQ(target.EndNum(), 3);
    EXPECT_EQ(target.IncNum(), -3);
    EXPECT_EQ(target.Cipher(), 5);
    EXPECT_EQ(target.Prefix(), QStringLiteral("P"));
    EXPECT_EQ(target.BuffCaption(), QStringLiteral("{SerialNo}/{Date}"));
    EXPECT_EQ(target.Postfix(), QStringLiteral("S"));
    // Fonts are compared whole: name, size, colour and style together.
    EXPECT_EQ(target.Font(), source.Font());
    EXPECT_EQ(target.Alignment(), taCenter);
    EXPECT_FALSE(target.CountUp());
    EXPECT_EQ(target.ImsiSerialNum(), 15);
    EXPECT_EQ(target.Caption(), QStringLiteral("shown text"));
    // Bounds are not the dialog's.
    EXPECT_EQ(target.BoundsRect(), TQV_SerialNumber().BoundsRect());

    // A digit count of 0 (a new object's) arrives as 1.
    TQV_SerialNumber fresh;
    // Copying the fresh object over the first copy replaces its values; CountUp, copied false
    // before, now arrives true.
    TSerialNumberForm::CopySerialNumber(&target, &fresh);
    EXPECT_EQ(target.Cipher(), 1);
    EXPECT_TRUE(target.CountUp());
}

} // namespace
