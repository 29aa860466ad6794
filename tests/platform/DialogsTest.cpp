/*
 * Tests the platform dialog calls MessageDlg, MessageBox, ShowMessage and runModal, mostly while a
 * DialogScript exists. The script records every dialog as a ShownDialog and answers it from a
 * queue of results, a queue of modal handlers, an optional responder or a cautious default,
 * counting defaulted and not-offered answers. Answers must be pushed before the call that takes
 * them, and clear() resets the record and queues between cases. The last three tests run with no
 * script, so real Qt windows open and timers close them from inside their own event loops.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace plat;

// The offered order is fixed by the dialog, not by the set: the last case's {mbCancel, mbAll,
// mbOK} is offered as Ok, Cancel, All.
TEST(Dialogs, MessageDlgOffersButtonsWithDefaultAndEscape)
{
    struct Case {
        TMsgDlgType type;
        TMsgDlgButtons buttons;
        QList<int> offered;
        // esc is the result Escape gives; mrNone means the box has no escape answer, as with
        // Abort/Retry/Ignore.
        int def, esc;
        const char *caption;
    };
    const Case cases[] = {
        {mtConfirmation, mbYesNoCancel, {mrYes, mrNo, mrCancel}, mrYes, mrCancel, "확인"},
        {mtWarning, {mbYes, mbNo}, {mrYes, mrNo}, mrYes, mrNo, "경고"},
        {mtError, {mbOK}, {mrOk}, mrOk, mrOk, "오류"},
        {mtInformation, mbOKCancel, {mrOk, mrCancel}, mrOk, mrCancel, "정보"},
        {mtWarning, mbAbortRetryIgnore, {mrAbort, mrRetry, mrIgnore}, mrRetry, mrNone, "경고"},
        {mtConfirmation, mbYesAllNoAllCancel,
         {mrYes, mrNo, mrCancel, mrNoToAll, mrYesToAll}, mrYes, mrCancel, "확인"},
        {mtConfirmation, {mbCancel, mbAll, mbOK}, {mrOk, mrCancel, mrAll}, mrOk, mrCancel, "확인"},
    };
    DialogScript script;
    for (const auto &c : cases) {
        // Clearing per case leaves shown() holding only this case's box, and drops any answer a
        // one-button box left in the queue.
        script.clear();
        // The last offered button is seldom the cautious default, so getting it back shows the
        // queued answer was used.
        script.push(c.offered.last());
        EXPECT_EQ(MessageDlg("질문", c.type, c.buttons), c.offered.last());
        ASSERT_EQ(script.shown().size(), 1u);
        const ShownDialog &d = script.shown().front();
        EXPECT_EQ(d.kind, ShownDialog::MessageDlgBox);
        EXPECT_EQ(d.text, "질문");
        EXPECT_EQ(d.caption, c.caption);
        EXPECT_EQ(d.buttons, c.offered);
        EXPECT_EQ(d.defaultButton, c.def);
        EXPECT_EQ(d.escapeResult, c.esc);
        EXPECT_EQ(d.type, c.type);
        // The answer came from the queue and is one of the offered buttons, so neither flag is
        // set.
        EXPECT_FALSE(d.defaulted);
        EXPECT_FALSE(d.notOffered);
    }
}

// The button bits pick the set, the MB_ICON bits end up in d.type, and MB_DEFBUTTON2/3 make the
// second or third offered button the default. Yes/No and Abort/Retry/Ignore have no escape answer,
// which is checked against mrNone.
TEST(Dialogs, WindowsMessageBoxFlags)
{
    struct Case {
        unsigned flags;
        QList<int> offered;
        int def, esc, icon;
    };
    const Case cases[] = {
        {MB_OK, {IDOK}, IDOK, IDOK, 0},
        {MB_OKCANCEL | MB_ICONQUESTION, {IDOK, IDCANCEL}, IDOK, IDCANCEL, MB_ICONQUESTION},
        {MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, {IDYES, IDNO}, IDNO, mrNone, MB_ICONWARNING},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, IDCANCEL, IDCANCEL, 0},
        {MB_RETRYCANCEL | MB_ICONERROR, {IDRETRY, IDCANCEL}, IDRETRY, IDCANCEL, MB_ICONERROR},
        {MB_ABORTRETRYIGNORE | MB_ICONINFORMATION, {IDABORT, IDRETRY, IDIGNORE}, IDABORT,
         mrNone, MB_ICONINFORMATION},
        // A default beyond the buttons falls back to the first.
        {MB_OK | MB_DEFBUTTON3, {IDOK}, IDOK, IDOK, 0},
    };
    DialogScript script;
    for (const auto &c : cases) {
        script.clear();
        // For an MB_OK box the queue is not touched, and IDOK comes back anyway.
        script.push(c.offered.first());
        EXPECT_EQ(MessageBox("본문", "제목", c.flags), c.offered.first());
        ASSERT_EQ(script.shown().size(), 1u);
        const ShownDialog &d = script.shown().front();
        EXPECT_EQ(d.kind, ShownDialog::WindowsMessageBox);
        EXPECT_EQ(d.caption, "제목");
        EXPECT_EQ(d.text, "본문");
        // Streaming the flags names the failing case in the message.
        EXPECT_EQ(d.buttons, c.offered) << c.flags;
        EXPECT_EQ(d.defaultButton, c.def) << c.flags;
        EXPECT_EQ(d.escapeResult, c.esc) << c.flags;
        EXPECT_EQ(d.type, c.icon) << c.flags;
    }
}

// With nothing queued, the answer is Cancel when offered, otherwise No, otherwise Abort: for
// example, Yes/No gives No and Abort/Retry gives Abort.
TEST(Dialogs, UnscriptedBoxesTakeTheCautiousAnswerAndAreFlagged)
{
    DialogScript script;
    EXPECT_EQ(MessageDlg("a", mtConfirmation, mbYesNoCancel), mrCancel);
    EXPECT_EQ(MessageDlg("b", mtConfirmation, {mbYes, mbNo}), mrNo);
    EXPECT_EQ(MessageBox("c", "t", MB_ABORTRETRYIGNORE), IDABORT);
    EXPECT_EQ(MessageBox("d", "t", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBox("e", "t", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(MessageDlg("f", mtWarning, {mbAbort, mbRetry}), mrAbort);
    // All six boxes offer a choice, so each one counts as defaulted.
    EXPECT_EQ(script.defaultedCount(), 6);
    for (const ShownDialog &d : script.shown())
        EXPECT_TRUE(d.defaulted && !d.notOffered) << d.text.toStdString();
    EXPECT_EQ(script.shown().back().answer, mrAbort);
}

TEST(Dialogs, ScriptedAnswersAreTakenInOrderByBoxesWithAChoice)
{
    DialogScript script;
    // One queue is shared by both kinds of box and is taken in call order; an answer is not
    // matched to the box it was meant for.
    script.push({IDOK, mrNo, mrYes});
    // One-button boxes take nothing from the queue.
    ShowMessage("알림");
    EXPECT_EQ(MessageBox("ok", "t", MB_OK | MB_ICONINFORMATION), IDOK);
    EXPECT_EQ(MessageDlg("err", mtError, {mbOK}), mrOk);
    // Three single-button boxes ran, and all three answers are still waiting.
    EXPECT_EQ(script.pendingAnswers(), 3);

    EXPECT_EQ(MessageBox("q", "t", MB_OKCANCEL), IDOK);
    // mrNo is not a button of an OK/Cancel dialog; the box still returns it but marks the entry
    // notOffered.
    EXPECT_EQ(MessageDlg("q", mtWarning, mbOKCancel), mrNo); // returned, but flagged
    EXPECT_EQ(MessageDlg("q", mtConfirmation, {mbYes, mbNo}), mrYes);
    EXPECT_EQ(script.pendingAnswers(), 0);
    EXPECT_EQ(script.notOfferedCount(), 1);
    EXPECT_EQ(script.defaultedCount(), 0);

    // Single-button boxes are recorded too, so six entries; ShowMessage appears as kind Message
    // with a lone mrOk.
    ASSERT_EQ(script.shown().size(), 6u);
    EXPECT_EQ(script.shown()[0].kind, ShownDialog::Message);
    EXPECT_EQ(script.shown()[0].text, "알림");
    EXPECT_EQ(script.shown()[0].buttons, QList<int>{mrOk});
    EXPECT_EQ(script.shown()[0].answer, mrOk);
    // Entry 4 is the OK/Cancel dialog that got mrNo.
    EXPECT_TRUE(script.shown()[4].notOffered);
}

// The responder is asked only when the queue is empty, so the first call still takes the queued
// mrCancel. Answers from the responder are not counted as defaulted.
TEST(Dialogs, ResponderAnswersWhenTheQueueIsEmpty)
{
    DialogScript script;
    script.setResponder([](const ShownDialog &d) {
        return d.text.contains("저장") ? mrYes : mrNo;
    });
    script.push(mrCancel);
    EXPECT_EQ(MessageDlg("저장할까요?", mtConfirmation, mbYesNoCancel), mrCancel);
    EXPECT_EQ(MessageDlg("저장할까요?", mtConfirmation, mbYesNoCancel), mrYes);
    EXPECT_EQ(MessageDlg("지울까요?", mtConfirmation, mbYesNoCancel), mrNo);
    EXPECT_EQ(script.defaultedCount(), 0);
}

namespace {

// A small dialog whose OK button checks its field first.
class NameDialog : public QDialog {
public:
    // The OK handler checks the field first: an empty field shows a message and leaves the dialog
    // open, otherwise it accepts.
    NameDialog()
    {
        // The script records a modal run with the object name as its text and the window title as
        // its caption.
        setObjectName("NameDialog");
        setWindowTitle("이름");
        auto *layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        layout->addWidget(edit);
        buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, [this] {
            if (edit->text().isEmpty())
                ShowMessage("이름을 입력하세요.");
            else
                accept();
        });
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }
    // Counting shows lets a modal handler check that it runs after exactly one show.
    void showEvent(QShowEvent *e) override
    {
        ++shows;
        QDialog::showEvent(e);
    }
    // Clicking the button emits accepted, so the same check in the constructor runs.
    void clickOk() { buttons->button(QDialogButtonBox::Ok)->click(); }
    QLineEdit *edit;
    QDialogButtonBox *buttons;
    int shows = 0;
};

} // namespace

// Each runModal takes the next handler and calls it while the dialog is shown. The Modal entry is
// recorded before the handler runs, so a message shown from inside the handler comes after it.
TEST(Dialogs, RunModalIsDrivenByQueuedHandlers)
{
    DialogScript script;
    NameDialog dlg;

    // Empty field: OK shows a message and keeps the dialog open; then the
    // handler fills the field and clicks again.
    script.pushModal([](QDialog &d) {
        auto &nd = static_cast<NameDialog &>(d);
        EXPECT_TRUE(nd.isVisible());
        EXPECT_EQ(nd.shows, 1);
        nd.clickOk();
        EXPECT_TRUE(nd.isVisible());
        nd.edit->setText("홍길동");
        nd.clickOk();
    });
    // accept() maps to mrOk.
    EXPECT_EQ(runModal(dlg), mrOk);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.edit->text(), "홍길동");
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].kind, ShownDialog::Modal);
    EXPECT_EQ(script.shown()[0].text, "NameDialog");
    EXPECT_EQ(script.shown()[0].caption, "이름");
    EXPECT_EQ(script.shown()[0].answer, mrOk);
    // The empty-field message from the first click is the second entry.
    EXPECT_EQ(script.shown()[1].text, "이름을 입력하세요.");

    // done() with a class-library result; a handler that leaves the window
    // open means the user closed it; no handler at all answers mrCancel.
    script.clear();
    // done() with mrYes passes straight through.
    script.pushModal([](QDialog &d) { d.done(mrYes); });
    // Leaving the dialog open is read as the user closing it: mrCancel, and the dialog is hidden
    // afterwards.
    script.pushModal([](QDialog &) {});
    script.pushModal([](QDialog &d) { d.reject(); });
    EXPECT_EQ(runModal(dlg), mrYes);
    EXPECT_EQ(runModal(dlg), mrCancel);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(runModal(dlg), mrCancel);
    // A handler that leaves the window open is not a defaulted answer; only the fourth run, which
    // has no handler, is.
    EXPECT_EQ(script.defaultedCount(), 0);
    EXPECT_EQ(runModal(dlg), mrCancel);
    EXPECT_EQ(script.defaultedCount(), 1);
    EXPECT_EQ(script.pendingModals(), 0);
}

namespace {

// Clicks a button of the next message box once it runs its own loop.
void clickInNextBox(QMessageBox::StandardButton which, QMessageBox::StandardButton *seenDefault,
                    QString *seenTitle)
{
    // A zero timer fires only once the blocking dialog call is spinning its own event loop. The
    // out-pointers are captured by value and written before that call returns, and a null pointer
    // skips its value.
    QTimer::singleShot(0, [=] {
        QMessageBox *box = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible())
                box = b;
        // A failed ASSERT here only leaves the lambda; no button is clicked.
        ASSERT_NE(box, nullptr);
        if (seenDefault)
            *seenDefault = box->standardButton(box->defaultButton());
        if (seenTitle)
            *seenTitle = box->windowTitle();
        box->button(which)->click();
    });
}

} // namespace

// No script is active, so real QMessageBoxes appear and the clicked standard button has to be
// turned into the result code.
TEST(Dialogs, RealBoxesMapTheClickedButton)
{
    ASSERT_EQ(DialogScript::active(), nullptr);
    QMessageBox::StandardButton def = QMessageBox::NoButton;
    QString title;

    clickInNextBox(QMessageBox::No, &def, &title);
    EXPECT_EQ(MessageDlg("q", mtConfirmation, mbYesNoCancel), mrNo);
    EXPECT_EQ(def, QMessageBox::Yes);
    EXPECT_EQ(title, "확인");

    clickInNextBox(QMessageBox::Ignore, &def, nullptr);
    EXPECT_EQ(MessageBox("q", "제목", MB_ABORTRETRYIGNORE | MB_DEFBUTTON2), IDIGNORE);
    // MB_DEFBUTTON2 on Abort/Retry/Ignore makes Retry the real box's default button.
    EXPECT_EQ(def, QMessageBox::Retry);

    // Without this click, ShowMessage would wait for the user.
    clickInNextBox(QMessageBox::Ok, nullptr, nullptr);
    ShowMessage("알림");
}

TEST(Dialogs, RealModalRunMapsRejectToCancel)
{
    QDialog dlg;
    // The timer takes the dialog as its context and fires inside runModal's loop. A class-library
    // result given to done() is returned unchanged.
    QTimer::singleShot(0, &dlg, [&] { dlg.done(mrNo); });
    EXPECT_EQ(runModal(dlg), mrNo);
    QTimer::singleShot(0, &dlg, [&] { dlg.reject(); });
    EXPECT_EQ(runModal(dlg), mrCancel);
    QTimer::singleShot(0, &dlg, [&] { dlg.accept(); });
    EXPECT_EQ(runModal(dlg), mrOk);
}

// A modal run closed with Esc gives the keyboard back to the window that had
// it, also for a dialog without a parent, so that window's keys work again.
TEST(Dialogs, TheActiveWindowIsActiveAgainAfterAModalRun)
{
    ASSERT_EQ(DialogScript::active(), nullptr);
    QWidget main;
    main.resize(200, 100);
    main.show();
    main.activateWindow();
    // Activation is asynchronous, so events are processed up to 20 times until the main window
    // becomes active.
    for (int i = 0; i < 20 && QApplication::activeWindow() != &main; ++i)
        QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &main);

    for (bool parented : {false, true}) {
        SCOPED_TRACE(parented ? "child dialog" : "dialog without parent");
        QDialog dialog(parented ? &main : nullptr);
        // Activating first makes sure the dialog takes the keystroke; QDialog treats Escape as
        // reject, hence mrCancel.
        QTimer::singleShot(0, &dialog, [&dialog] {
            dialog.activateWindow();
            QApplication::processEvents();
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&dialog, &esc);
        });
        EXPECT_EQ(runModal(dialog), mrCancel);
        // Reactivation of the main window arrives as events, so they are processed before the
        // check.
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &main);
    }
}
