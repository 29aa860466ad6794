/*
 * Shows message boxes and modal dialogs, or answers them from a DialogScript while one exists.
 * ShowMessage, MessageDlg and MessageBox each describe their box as a ShownDialog (caption, text,
 * button results, default and escape result), then pass it to the active script's answer or to
 * execBox, which shows a QMessageBox and maps the clicked button back to its result. runModal
 * likewise lets the script run the dialog or runs it itself. The application title is kept in a
 * function-local static and falls back to the application name while empty.
 */
#include "platform/Dialogs.h"
#include "platform/ApplicationTitle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace plat {

namespace {

// Set by DialogScript's constructor and cleared by its destructor; every dialog function checks it
// first.
DialogScript *g_script = nullptr;

QString &storedTitle()
{
    static QString title;
    return title;
}

} // namespace

void SetApplicationTitle(const QString &title)
{
    storedTitle() = title;
}

QString ApplicationTitle()
{
    const QString &t = storedTitle();
    // An empty title counts as not set.
    return t.isEmpty() ? QCoreApplication::applicationName() : t;
}

namespace {

struct ButtonInfo {
    TMsgDlgBtn btn;
    int result;
};

// Buttons of MessageDlg in the class library's order.
constexpr ButtonInfo kDlgButtons[] = {
    {mbYes, mrYes}, {mbNo, mrNo}, {mbOK, mrOk}, {mbCancel, mrCancel},
    {mbAbort, mrAbort}, {mbRetry, mrRetry}, {mbIgnore, mrIgnore}, {mbAll, mrAll},
    {mbNoToAll, mrNoToAll}, {mbYesToAll, mrYesToAll}, {mbHelp, mrNone},
};

// The low four bits of MessageBox flags pick the buttons' result ids; any set not listed gives a
// lone OK.
QList<int> windowsButtons(unsigned set)
{
    switch (set) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

// The answer of a box nobody answered: its escape result, else the most
// cautious button.
int fallbackAnswer(const ShownDialog &box)
{
    // Example: a MessageDlg box with Yes and No has escape result mrNo, which is returned; one
    // with Abort, Retry and Ignore has none, so mrAbort.
    if (box.escapeResult != mrNone)
        return box.escapeResult;
    if (box.buttons.contains(mrNo))
        return mrNo;
    if (box.buttons.contains(mrAbort))
        return mrAbort;
    return box.buttons.isEmpty() ? mrCancel : box.buttons.first();
}

QMessageBox::Icon iconOfType(int type)
{
    switch (type) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
    }
}

QMessageBox::Icon iconOfFlags(unsigned flags)
{
    // The icon is bits 4-7 of the flags; any value not listed gives no icon.
    switch (flags & 0xF0) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QAbstractButton *addButton(QMessageBox &box, int result, bool help)
{
    // Checked before result, because the help button's result is mrNone, which has no standard
    // button of its own.
    if (help)
        return box.addButton(QMessageBox::Help);
    switch (result) {
    case mrOk: return box.addButton(QMessageBox::Ok);
    case mrCancel: return box.addButton(QMessageBox::Cancel);
    case mrAbort: return box.addButton(QMessageBox::Abort);
    case mrRetry: return box.addButton(QMessageBox::Retry);
    case mrIgnore: return box.addButton(QMessageBox::Ignore);
    case mrYes: return box.addButton(QMessageBox::Yes);
    case mrNo: return box.addButton(QMessageBox::No);
    // No standard button exists for mrAll, so a labelled one with the accept role is made.
    case mrAll: return box.addButton(QStringLiteral("모두(&A)"),
                                     QMessageBox::AcceptRole);
    case mrNoToAll: return box.addButton(QMessageBox::NoToAll);
    case mrYesToAll: return box.addButton(QMessageBox::YesToAll);
    default: return nullptr;
    }
}

// Gives the keyboard back to the window that had it (else to the dialog's
// own window) when a modal run ends: without a window manager, or for a
// dialog without a parent, nothing else would, and that window's shortcuts
// would reach nobody.
class ActiveWindowKept {
public:
    // The active window is taken before the dialog shows; if there is none, or it is the dialog
    // itself, the dialog's parent window is used.
    explicit ActiveWindowKept(const QWidget &dialog) : m_window(QApplication::activeWindow())
    {
        if (!m_window || m_window == &dialog)
            m_window = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    }
    ~ActiveWindowKept()
    {
        // Nothing happens when that window has been destroyed (the QPointer is then null), is
        // hidden, or another modal widget is still running and keeps the keyboard.
        if (m_window && m_window->isVisible() && !QApplication::activeModalWidget())
            m_window->activateWindow();
    }

private:
    QPointer<QWidget> m_window;
};

// Shows the box to the user (no script active).
int execBox(const ShownDialog &d, QMessageBox::Icon icon, bool hasHelp, QWidget *parent)
{
    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setIcon(icon);
    box.setWindowTitle(d.caption);
    box.setText(d.text);
    box.setTextFormat(Qt::PlainText);
    QList<QPair<QAbstractButton *, int>> map;
    for (int i = 0; i < d.buttons.size(); ++i) {
        // The help button is the last one because kDlgButtons lists mbHelp last, so its mrNone is
        // appended last.
        const bool help = hasHelp && i == d.buttons.size() - 1;
        if (QAbstractButton *b = addButton(box, d.buttons[i], help)) {
            map.append({b, d.buttons[i]});
            // The help button is left out because its result mrNone would otherwise match a
            // default or escape result of mrNone.
            if (d.buttons[i] == d.defaultButton && !help)
                if (auto *pb = qobject_cast<QPushButton *>(b))
                    box.setDefaultButton(pb);
            if (d.buttons[i] == d.escapeResult && !help)
                box.setEscapeButton(b);
        }
    }
    {
        // Scoped so that focus is given back as soon as exec returns, before the result is read.
        ActiveWindowKept kept(box);
        box.exec();
    }
    QAbstractButton *clicked = box.clickedButton();
    for (const auto &m : map)
        if (m.first == clicked)
            return m.second;
    // Reached when no mapped button was clicked, for example when the box was closed without one.
    return d.escapeResult != mrNone ? d.escapeResult : mrCancel;
}

} // namespace

void ShowMessage(const QString &text)
{
    ShownDialog d;
    d.kind = ShownDialog::Message;
    d.caption = ApplicationTitle();
    d.text = text;
    // Having a single button, the box takes no pushed answer from a script (see the one-button
    // case of answer).
    d.buttons = {mrOk};
    d.defaultButton = mrOk;
    d.escapeResult = mrOk;
    if (g_script) {
        g_script->answer(d);
        return;
    }
    execBox(d, QMessageBox::NoIcon, false, nullptr);
}

TModalResult MessageDlg(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons,
                        int /*helpContext*/)
{
    // An empty set still shows an OK button.
    if (buttons.empty())
        buttons = TMsgDlgButtons{mbOK};
    ShownDialog d;
    d.kind = ShownDialog::MessageDlgBox;
    d.type = type;
    d.text = text;
    switch (type) {
    case mtWarning: d.caption = QStringLiteral("경고"); break;
    case mtError: d.caption = QStringLiteral("오류"); break;
    case mtInformation: d.caption = QStringLiteral("정보"); break;
    case mtConfirmation: d.caption = QStringLiteral("확인"); break;
    default: d.caption = ApplicationTitle(); break;
    }
    // Buttons follow kDlgButtons order, not the order given: a set of No and Yes still shows Yes,
    // then No.
    for (const ButtonInfo &b : kDlgButtons)
        if (buttons.contains(b.btn))
            d.buttons.append(b.result);
    // The default button prefers OK, then Yes, then Retry; the escape result prefers Cancel, then
    // No, then OK. Example: Yes and No give default mrYes and escape mrNo.
    d.defaultButton = buttons.contains(mbOK) ? mrOk
                      : buttons.contains(mbYes) ? mrYes
                      : buttons.contains(mbRetry) ? mrRetry : mrNone;
    d.escapeResult = buttons.contains(mbCancel) ? mrCancel
                     : buttons.contains(mbNo) ? mrNo
                     : buttons.contains(mbOK) ? mrOk : mrNone;
    if (g_script)
        return g_script->answer(d);
    return execBox(d, iconOfType(type), buttons.contains(mbHelp), nullptr);
}

int MessageBox(const QString &text, const QString &caption, unsigned flags, QWidget *parent)
{
    ShownDialog d;
    d.kind = ShownDialog::WindowsMessageBox;
    // The icon bits are kept as the type so a script can see them.
    d.type = int(flags & 0xF0);
    d.caption = caption;
    d.text = text;
    d.buttons = windowsButtons(flags & 0xF);
    // Bits 8-11 select the default button by index, and an index past the last button falls back
    // to the first: with Yes, No and Cancel, index 2 gives IDCANCEL and index 3 gives IDYES.
    const int defIndex = int((flags & 0xF00) >> 8);
    d.defaultButton = d.buttons.value(defIndex, d.buttons.first());
    // Only a box with Cancel, or the lone OK box, gets an escape result; Yes/No and
    // Abort/Retry/Ignore boxes get none.
    d.escapeResult = d.buttons.contains(IDCANCEL) ? IDCANCEL
                     : d.buttons == QList<int>{IDOK} ? IDOK : mrNone;
    if (g_script)
        return g_script->answer(d);
    return execBox(d, iconOfFlags(flags), false, parent);
}

TModalResult runModal(QDialog &dialog)
{
    if (g_script)
        return g_script->runModal(dialog);
    ActiveWindowKept kept(dialog);
    const int r = dialog.exec();
    // Rejected (0) becomes mrCancel; any other code, including a plain accept, is returned as it
    // is.
    return r == QDialog::Rejected ? mrCancel : r;
}

DialogScript::DialogScript()
{
    // Only one script may be active at a time.
    Q_ASSERT(!g_script);
    g_script = this;
}

DialogScript::~DialogScript()
{
    // The global is cleared only while it still points to this script.
    if (g_script == this)
        g_script = nullptr;
}

DialogScript *DialogScript::active()
{
    return g_script;
}

void DialogScript::push(int answer)
{
    answers_.push_back(answer);
}

void DialogScript::push(std::initializer_list<int> answers)
{
    for (int a : answers)
        answers_.push_back(a);
}

void DialogScript::pushModal(std::function<void(QDialog &)> handler)
{
    modals_.push_back(std::move(handler));
}

void DialogScript::setResponder(std::function<int(const ShownDialog &)> responder)
{
    responder_ = std::move(responder);
}

int DialogScript::defaultedCount() const
{
    return int(std::count_if(shown_.begin(), shown_.end(),
                             [](const ShownDialog &d) { return d.defaulted; }));
}

int DialogScript::notOfferedCount() const
{
    return int(std::count_if(shown_.begin(), shown_.end(),
                             [](const ShownDialog &d) { return d.notOffered; }));
}

void DialogScript::clear()
{
    answers_.clear();
    modals_.clear();
    shown_.clear();
}

int DialogScript::answer(ShownDialog box)
{
    // A one-button box never takes from the queue, so pushed answers line up only with boxes that
    // offer a choice.
    if (box.buttons.size() == 1) {
        box.answer = box.buttons.first(); // no choice to script
    } else if (!answers_.empty()) {
        box.answer = answers_.front();
        answers_.pop_front();
    } else if (responder_) {
        box.answer = responder_(box);
    } else {
        box.answer = fallbackAnswer(box);
        box.defaulted = true;
    }
    // An answer that is not among the box's buttons, whether pushed or from the responder, is
    // still returned, but is marked here.
    box.notOffered = !box.buttons.contains(box.answer);
    shown_.push_back(box);
    return box.answer;
}

TModalResult DialogScript::runModal(QDialog &dialog)
{
    ShownDialog d;
    d.kind = ShownDialog::Modal;
    d.caption = dialog.windowTitle();
    d.text = dialog.objectName();
    d.escapeResult = mrCancel;

    // The result is reset so that a handler that neither accepts nor rejects still ends as
    // Rejected, that is mrCancel.
    dialog.setResult(0);
    // With no handler queued the dialog is never shown, and a defaulted mrCancel is recorded.
    if (modals_.empty()) {
        d.answer = mrCancel;
        d.defaulted = true;
        shown_.push_back(d);
        return mrCancel;
    }
    auto handler = std::move(modals_.front());
    modals_.pop_front();
    // Record before running: boxes the handler causes come after it.
    const size_t index = shown_.size();
    shown_.push_back(d);
    dialog.show();
    handler(dialog);
    if (dialog.isVisible())
        dialog.hide(); // never closed: as if the user closed the window
    const int r = dialog.result();
    const TModalResult result = r == QDialog::Rejected ? mrCancel : r;
    // The entry is found again by its index because the handler's own boxes were appended after
    // it.
    shown_[index].answer = result;
    return result;
}

} // namespace plat
