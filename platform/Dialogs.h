#pragma once
// Message boxes and modal windows. Every box of the programs goes through
// ShowMessage, MessageDlg or MessageBox here, every modal window of our own
// through runModal, so that tests can answer them from a script
// (DialogScript) instead of a user.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <initializer_list>
#include <vector>

class QDialog;
class QWidget;

namespace plat {

// Modal results, with the class library's values.
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll,
                  mbNoToAll, mbYesToAll, mbHelp };

// A set of TMsgDlgBtn, written like the class library's sets:
// TMsgDlgButtons{mbYes, mbNo, mbCancel}.
class TMsgDlgButtons {
public:
    constexpr TMsgDlgButtons() = default;
    constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons)
    {
        for (TMsgDlgBtn b : buttons)
            bits_ |= 1u << b;
    }
    constexpr bool contains(TMsgDlgBtn b) const { return bits_ & (1u << b); }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr unsigned bits() const { return bits_; }
    friend constexpr bool operator==(TMsgDlgButtons, TMsgDlgButtons) = default;

private:
    unsigned bits_ = 0;
};

inline constexpr TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline constexpr TMsgDlgButtons mbYesAllNoAllCancel{mbYes, mbYesToAll, mbNo, mbNoToAll, mbCancel};
inline constexpr TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline constexpr TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};
inline constexpr TMsgDlgButtons mbAbortIgnore{mbAbort, mbIgnore};

// Windows message-box flags and results (the ID values equal the mr values).
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONHAND = MB_ICONERROR;
constexpr unsigned MB_ICONSTOP = MB_ICONERROR;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONEXCLAMATION = MB_ICONWARNING;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_ICONASTERISK = MB_ICONINFORMATION;
constexpr unsigned MB_DEFBUTTON1 = 0x000;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// ShowMessage(text): information box with an OK button, captioned with the
// application's name.
void ShowMessage(const QString &text);

// MessageDlg(text, type, buttons): captioned "경고", "오류", "정보",
// "확인" or (mtCustom) the application's name. The default
// button is OK, else Yes, else Retry when offered; Escape answers Cancel, else
// No, else OK when offered. Returns the mr value of the button chosen; closing
// the box otherwise gives mrCancel. mbHelp shows a Help button that answers
// mrNone.
TModalResult MessageDlg(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons,
                        int helpContext = 0);

// Windows MessageBox(text, caption, flags): button set, icon and default
// button from the flags. Returns an ID value. Escape answers IDCANCEL where
// the set has Cancel, IDOK for MB_OK.
int MessageBox(const QString &text, const QString &caption, unsigned flags = MB_OK,
               QWidget *parent = nullptr);

// Runs a modal window of our own and returns its result: done(r) gives r,
// accept() mrOk, reject() or closing the window mrCancel. Under a
// DialogScript the window is shown without a modal loop and the next queued
// modal handler drives it (see DialogScript::pushModal). Not for windows
// with Qt::WA_DeleteOnClose: the caller owns the dialog.
TModalResult runModal(QDialog &dialog);

// One box or modal window met while a DialogScript was active.
struct ShownDialog {
    enum Kind { Message, MessageDlgBox, WindowsMessageBox, Modal };
    Kind kind = Message;
    QString caption;
    QString text;             // message text; a modal window's object name
    QList<int> buttons;       // results of the offered buttons, in order
    int defaultButton = mrNone;
    int escapeResult = mrNone; // what Escape (or closing) would have answered
    int type = -1;            // TMsgDlgType for MessageDlg, icon flags for MessageBox
    int answer = mrNone;      // the result handed to the caller
    bool defaulted = false;   // nothing was scripted: answered by escapeResult
    bool notOffered = false;  // the scripted answer was no button of the box
};

// Scripted answers for tests. While an instance lives, no box or modal
// window waits for a user, and everything shown is recorded. A box with one
// button (ShowMessage, MB_OK, MessageDlg with mbOK alone) is answered with
// that button and takes nothing from the queue. Any other box takes the next
// queued answer, else asks the responder; with neither it is answered with
// its escape result (for a box without one: No, else Abort) and marked
// `defaulted`. A modal window takes the next queued handler; with none it
// answers mrCancel, marked `defaulted`. One instance at a time, on the GUI
// thread.
class DialogScript {
public:
    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript &) = delete;
    DialogScript &operator=(const DialogScript &) = delete;

    static DialogScript *active();

    // Queue the answer of the next message box with a choice (an mr or ID
    // value). An answer that is no button of the box is still returned, and
    // the box is marked `notOffered`.
    void push(int answer);
    void push(std::initializer_list<int> answers);
    // Queue a handler for the next runModal: it receives the shown dialog,
    // may fill its controls and click its buttons, and returns nothing; the
    // dialog's result when the handler returns is the modal result (mrCancel
    // when the dialog was not closed).
    void pushModal(std::function<void(QDialog &)> handler);
    // Answer boxes from a function instead when the answer queue is empty.
    void setResponder(std::function<int(const ShownDialog &)> responder);

    const std::vector<ShownDialog> &shown() const { return shown_; }
    int defaultedCount() const;
    int notOfferedCount() const;
    int pendingAnswers() const { return int(answers_.size()); }
    int pendingModals() const { return int(modals_.size()); }
    void clear();

    // Used by the box functions.
    int answer(ShownDialog box);
    TModalResult runModal(QDialog &dialog);

private:
    std::deque<int> answers_;
    std::deque<std::function<void(QDialog &)>> modals_;
    std::function<int(const ShownDialog &)> responder_;
    std::vector<ShownDialog> shown_;
};

} // namespace plat
