/*
 * Implements a real-number spin edit: a QLineEdit that owns a TSpinButton. The button's two
 * auto-repeating arrows, like the Up and Down keys, call UpClick and DownClick, which step the
 * text by the increment through the clamping SetValue. Each typed key is checked by IsValidChar.
 * Cut and paste through the keyboard, the context menu and the middle button all go through
 * clipboardEditAllowed, so EditorEnabled and ReadOnly hold on every path. Layout keeps the edit at
 * least GetMinHeight tall and pins the button inside the right border, with a text margin left for
 * it.
 */
#include "sheet/Spin4.h"

#include "platform/Beep.h"
#include "platform/FloatText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <algorithm>

namespace {

// Height of the window border of an edit (one pixel on the systems the
// programs came from).
constexpr int kBorderHeight = 1;
// Offset of the client area inside the edit: a sunken 3-D edge is two
// pixels, a plain border one.
int clientOffset(bool ctl3D) { return ctl3D ? 2 : 1; }

// The character a key press types, as the system hands it to the edit;
// false for keys that type nothing (arrows, Delete, function keys).
bool typedChar(const QKeyEvent *e, QChar &c)
{
    // Keys that Qt reports without text get the control characters the system would type, so
    // IsValidChar sees them as it would there.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        c = QLatin1Char('\r');
        return true;
    case Qt::Key_Backspace:
        c = QLatin1Char('\b');
        return true;
    case Qt::Key_Escape:
        c = QChar(0x1B);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        c = QLatin1Char('\t');
        return true;
    default:
        break;
    }
    // Ctrl with a letter types control codes 1 to 26: Ctrl+A gives 1 and Ctrl+Z gives 26.
    if ((e->modifiers() & Qt::ControlModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) {
        c = QChar(e->key() - Qt::Key_A + 1);
        return true;
    }
    if (e->text().isEmpty())
        return false;
    c = e->text().at(0);
    return true;
}

} // namespace

// TSpinButton ----------------------------------------------------------------

TSpinButton::TSpinButton(QWidget *parent)
    : QWidget(parent)
{
    setProperty("vlClassName", QStringLiteral("TSpinButton"));
    setFocusPolicy(Qt::NoFocus);
    // Each button holds a pointer to the handler member, not a copy of its value, so OnUpClick and
    // OnDownClick set after construction, as TFSpinEdit does, are still called.
    FUpButton = makeButton(Qt::UpArrow, &TSpinButton::OnUpClick);
    FDownButton = makeButton(Qt::DownArrow, &TSpinButton::OnDownClick);
    resize(15, 17);
}

QToolButton *TSpinButton::makeButton(Qt::ArrowType arrow, std::function<void()> TSpinButton::*handler)
{
    auto *b = new QToolButton(this);
    b->setProperty("vlClassName", QStringLiteral("TTimerSpeedButton"));
    b->setArrowType(arrow);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRepeat(true);
    b->setAutoRepeatDelay(400);
    b->setAutoRepeatInterval(100);
    // On press, before any click, focus moves to the focus control if it can take focus, so the
    // edit being stepped has focus while its value changes.
    connect(b, &QToolButton::pressed, this, [this] {
        if (FFocusControl && FFocusControl->focusPolicy() != Qt::NoFocus)
            FFocusControl->setFocus(Qt::MouseFocusReason);
    });
    // clicked also fires on each auto-repeat, every 100 ms after the first 400 ms; an unset
    // handler is skipped.
    connect(b, &QToolButton::clicked, this, [this, handler] {
        if (this->*handler)
            (this->*handler)();
    });
    return b;
}

void TSpinButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The down button gets the extra pixel when the height is odd: at 17 pixels the up button is 8
    // high and the down button 9.
    const int half = height() / 2;
    FUpButton->setGeometry(0, 0, width(), half);
    FDownButton->setGeometry(0, half, width(), height() - half);
}

// TFSpinEdit -----------------------------------------------------------------

TFSpinEdit::TFSpinEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setProperty("vlClassName", QStringLiteral("TFSpinEdit"));
    // Text reaches the edit only by typing and by the clipboard rules below.
    setAcceptDrops(false);
    FButton = new TSpinButton(this);
    FButton->resize(15, 17);
    FButton->SetFocusControl(this);
    FButton->OnUpClick = [this] { UpClick(); };
    FButton->OnDownClick = [this] { DownClick(); };
    setText(QStringLiteral("0"));
    // The height is 25 or the minimum height, whichever is larger.
    resize(121, std::max(25, GetMinHeight()));
    adjustToSize();
}

double TFSpinEdit::CheckValue(double value) const
{
    // Equal bounds, as with the defaults 0 and 0, turn clamping off: with 0..10 a value of 12
    // becomes 10, but with 0..0 it stays 12.
    if (FMaxValue != FMinValue) {
        if (value < FMinValue)
            return FMinValue;
        if (value > FMaxValue)
            return FMaxValue;
    }
    return value;
}

double TFSpinEdit::Value() const
{
    return plat::StrToFloatDef(text(), FMinValue);
}

void TFSpinEdit::SetValue(double value)
{
    setText(plat::FloatToStr(CheckValue(value)));
}

void TFSpinEdit::SetCtl3D(bool ctl3D)
{
    FCtl3D = ctl3D;
    adjustToSize();
}

bool TFSpinEdit::IsValidChar(QChar Key) const
{
    const char16_t k = Key.unicode();
    // Accepts the decimal separator, signs, digits and control codes other than carriage return,
    // so a typed Enter is refused and beeps.
    bool result = Key == DecimalSeparator() || Key == QLatin1Char('+') || Key == QLatin1Char('-')
        || (k >= u'0' && k <= u'9') || (k < 32 && k != u'\r');
    // With the editor disabled, printable characters, Backspace and DEL are refused, but other
    // control codes still pass; Ctrl+C (code 3) therefore still reaches the copy shortcut.
    if (!FEditorEnabled && result && (k >= 32 || k == u'\b' || k == 127))
        result = false;
    return result;
}

void TFSpinEdit::UpClick()
{
    if (isReadOnly())
        plat::Beep();
    else
        SetValue(Value() + FIncrement);
}

void TFSpinEdit::DownClick()
{
    if (isReadOnly())
        plat::Beep();
    else
        SetValue(Value() - FIncrement);
}

void TFSpinEdit::CutToClipboard()
{
    if (clipboardEditAllowed())
        cut();
}

void TFSpinEdit::PasteFromClipboard()
{
    if (clipboardEditAllowed())
        paste();
}

void TFSpinEdit::keyPressEvent(QKeyEvent *event)
{
    // Up and Down step the value and then still go on to the handling below.
    if (event->key() == Qt::Key_Up)
        UpClick();
    else if (event->key() == Qt::Key_Down)
        DownClick();

    // Cut and paste shortcuts go through the guarded methods rather than to QLineEdit, which knows
    // nothing of EditorEnabled.
    if (event->matches(QKeySequence::Cut)) {
        CutToClipboard();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        PasteFromClipboard();
        event->accept();
        return;
    }
    QChar c;
    // A refused character beeps and is swallowed; keys that type nothing, such as arrows or
    // Delete, pass straight to QLineEdit.
    if (typedChar(event, c) && !IsValidChar(c)) {
        plat::Beep();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TFSpinEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Entering with a left click leaves the caret where the user clicked; any other way in, such
    // as Tab, selects the whole text. With AutoSelect off, an earlier selection is cleared.
    if (FAutoSelect && !(QApplication::mouseButtons() & Qt::LeftButton))
        selectAll();
    else if (!FAutoSelect && hasSelectedText())
        deselect();
}

void TFSpinEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Reclamps only when the value is out of range; text that is not a number reads as MinValue,
    // which passes the check, so that text stays as typed.
    const double v = Value();
    if (CheckValue(v) != v)
        SetValue(v);
}

int TFSpinEdit::GetMinHeight() const
{
    const int own = QFontMetrics(font()).height();
    const int system = std::min(QFontMetrics(QApplication::font()).height(), own);
    // The smaller of the edit's and the application's font heights adds a quarter of itself: with
    // heights 16 and 13 this gives 16 + 3 + 4 + 2 = 25.
    return own + system / 4 + 4 * kBorderHeight + 2;
}

void TFSpinEdit::adjustToSize()
{
    const int minHeight = GetMinHeight();
    // An edit that is too short is grown first; the resize event that follows runs this again and
    // places the button.
    if (height() < minHeight) {
        resize(width(), minHeight);
        return;
    }
    // Button places in client coordinates, moved by the border.
    const int off = clientOffset(FCtl3D);
    const int bw = FButton->width();
    // With the 3-D edge the button sits three pixels in from the right: at width 121 and button
    // width 15 it spans x 103 to 118, from y 2.
    if (FCtl3D)
        FButton->setGeometry(width() - bw - 5 + off, 0 + off, bw, height() - 5);
    else
        FButton->setGeometry(width() - bw + off, 1 + off, bw, height() - 3);
    // The text stops short of the button.
    setTextMargins(0, 0, bw + 2, 0);
}

void TFSpinEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    adjustToSize();
}

void TFSpinEdit::enterEvent(QEnterEvent *event)
{
    QLineEdit::enterEvent(event);
    plat::fire(OnMouseEnter, this);
}

void TFSpinEdit::leaveEvent(QEvent *event)
{
    QLineEdit::leaveEvent(event);
    plat::fire(OnMouseLeave, this);
}

QMenu *TFSpinEdit::createEditMenu()
{
    // Built here rather than by QLineEdit, whose cut and paste entries would
    // bypass the rules above.
    auto *menu = new QMenu(this);
    // Each entry takes Qt's own object name and QLineEdit's translated text, so it looks like the
    // standard menu but calls the guarded methods.
    auto add = [&](const char *name, const char *text, bool enabled, auto slot) {
        QAction *a = menu->addAction(QCoreApplication::translate("QLineEdit", text), this, slot);
        a->setObjectName(QLatin1String(name));
        a->setEnabled(enabled);
    };
    const bool selected = hasSelectedText();
    add("edit-undo", "&Undo", !isReadOnly() && isUndoAvailable(), [this] { undo(); });
    add("edit-redo", "&Redo", !isReadOnly() && isRedoAvailable(), [this] { redo(); });
    menu->addSeparator();
    add("edit-cut", "Cu&t", selected && clipboardEditAllowed() && echoMode() == Normal,
        [this] { CutToClipboard(); });
    // Copy stays available even when editing is refused, and Delete depends only on ReadOnly.
    add("edit-copy", "&Copy", selected && echoMode() == Normal, [this] { copy(); });
    add("edit-paste", "&Paste", clipboardEditAllowed() && !QApplication::clipboard()->text().isEmpty(),
        [this] { PasteFromClipboard(); });
    add("edit-delete", "Delete", selected && !isReadOnly(), [this] { del(); });
    menu->addSeparator();
    // Select All is offered only when there is text and not all of it is selected.
    add("select-all", "Select All", !text().isEmpty() && selectedText() != text(), [this] { selectAll(); });
    return menu;
}

void TFSpinEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createEditMenu();
    // The menu opens without blocking and deletes itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TFSpinEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the selection on X11.
    if (event->button() == Qt::MiddleButton && !clipboardEditAllowed()) {
        // Swallowing the release keeps QLineEdit from inserting the selection when editing is
        // refused.
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}
