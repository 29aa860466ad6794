#pragma once
// The plain memo laid over a text box while its text is typed in place:
// its look taken from the box, its lines read back (as typed and as
// wrapped), and its growth while the user types. Shared by the main windows
// of both programs.
#include "objects/QV_TextEdit.h"

#include <QFont>
#include <QObject>
#include <QSize>
#include <QStringList>

#include <functional>

class QEvent;
class QPlainTextEdit;
class QWidget;

namespace plat {
class TFont;
}

namespace inplace {

// The size a memo has of its own, before it is laid over a box.
constexpr QSize kMemoOwnSize{185, 89};

// A vertical font ("@" before its name) sets the text in columns.
bool IsVerticalFont(const plat::TFont &font);
QFont MemoFont(const plat::TFont &font);
Qt::Alignment MemoAlignment(TAlignment alignment);

// A flat one-pixel frame without scroll bars, the box's colour, font colour,
// font and alignment, the text inset by the box's bevel; wordWrap wraps the
// text at the memo's width.
void StyleMemoLike(QPlainTextEdit *memo, const TQV_TextEdit *box, bool wordWrap);

// A memo laid over a box for typing: the presses, double clicks and wheel
// turns made on it are its own (its menu on the right button) and never
// reach the surface under it.
QPlainTextEdit *NewEditMemo(QWidget *surface, const QString &name);
// hook sees the memo's events and its viewport's.
void HookEditMemo(QPlainTextEdit *memo, QObject *hook);
// The memo of an edit that ends: its hook taken off, hidden, unnamed and
// without its menu at once, freed once the event being delivered (which may
// be its own) is done.
void DropEditMemo(QPlainTextEdit *memo, QObject *hook = nullptr);

// The lines as typed, and as they wrap at the memo's width.
QStringList TypedLines(const QPlainTextEdit *memo);
QStringList WrappedLines(const QPlainTextEdit *memo);

// A key press, or an input method's committed or composing text: typing.
bool IsTyping(const QEvent *event);
// Before a typed key lands: the memo widens by three times the font size
// when the caret's line comes near its right edge, and Enter makes it one
// line taller. fontPoints is the size of the edited box's font.
void GrowForTyping(QPlainTextEdit *memo, const QEvent *event, int fontPoints);

// The edited box as its edit found it. Ending an edit that changed no line
// puts the box back as it was and is no change of the design; a box made
// for the edit is one whatever is typed.
struct EditStart {
    bool isNew = false;
    bool autoSize = false;
    QStringList lines;
};
EditStart RememberEditStart(const TQV_TextEdit *box, bool isNew);
// The memo's lines as typed differ from those the box had (or the box is new).
bool EditChangesBox(const QPlainTextEdit *memo, const EditStart &start);
// An edit that changed nothing: the box shown again with its own auto-size.
void ShowUnchanged(TQV_TextEdit *box, const EditStart &start);

// An event filter that hands the events of what it watches to a function
// (true: the event is taken).
class EventHook : public QObject {
public:
    EventHook(QObject *parent, std::function<bool(QEvent *)> handler) : QObject(parent), m_handler(std::move(handler))
    {
    }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<bool(QEvent *)> m_handler;
};

} // namespace inplace
