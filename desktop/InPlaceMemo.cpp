/*
 * Helpers for editing a text box in place with a QPlainTextEdit styled like the box. NewEditMemo
 * makes the memo and StyleMemoLike styles it. HookEditMemo installs a hook on both the memo and
 * its viewport. DropEditMemo removes the hook from both before deferring the memo's deletion.
 * While typing, GrowForTyping widens and heightens the memo. At the end, TypedLines or
 * WrappedLines give the text, and EditChangesBox compares it with the EditStart taken before the
 * edit.
 */
#include "desktop/InPlaceMemo.h"

#include "platform/Color.h"
#include "platform/Graphics.h"

#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

namespace inplace {

bool IsVerticalFont(const plat::TFont &font)
{
    return font.Name().contains(QLatin1Char('@'));
}

QFont MemoFont(const plat::TFont &font)
{
    QString family = font.Name();
    family.remove(QLatin1Char('@'));
    QFont q(family);
    // The absolute value of the height becomes the pixel size, with 1 as the least, so -12 and 12
    // both give 12 pixels.
    q.setPixelSize(std::max(1, std::abs(font.Height())));
    q.setBold(font.hasStyle(plat::fsBold));
    q.setItalic(font.hasStyle(plat::fsItalic));
    q.setUnderline(font.hasStyle(plat::fsUnderline));
    q.setStrikeOut(font.hasStyle(plat::fsStrikeOut));
    return q;
}

Qt::Alignment MemoAlignment(TAlignment alignment)
{
    // Any value other than centre and right justify gives left alignment.
    return alignment == taCenter         ? Qt::AlignHCenter
           : alignment == taRightJustify ? Qt::AlignRight
                                         : Qt::AlignLeft;
}

void StyleMemoLike(QPlainTextEdit *memo, const TQV_TextEdit *box, bool wordWrap)
{
    memo->setFrameShape(QFrame::Box);
    memo->setLineWidth(1);
    memo->setLineWrapMode(wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pal = memo->palette();
    pal.setColor(QPalette::Base, plat::toQColor(box->Color()));
    pal.setColor(QPalette::Text, plat::toQColor(box->Font().Color()));
    memo->setPalette(pal);
    memo->setFont(MemoFont(box->Font()));
    QTextOption opt = memo->document()->defaultTextOption();
    opt.setAlignment(MemoAlignment(box->AlignMent()));
    opt.setWrapMode(wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    memo->document()->setDefaultTextOption(opt);
    // The text starts where the box draws it (inside its bevel), so that it
    // stays in place when the edit ends.
    memo->document()->setDocumentMargin(box->BevelFlag() ? box->BevelWidth() : 0);
}

namespace {
// Qt pastes the X selection on a middle-button release, and reads freed data
// when the selection was text of this program typed over since: the memo
// takes no such paste.
class NoSelectionPaste : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Returning true swallows every middle-button release before the viewport sees it. Presses
        // and moves still pass.
        return event->type() == QEvent::MouseButtonRelease
               && static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton;
    }
};
} // namespace

QPlainTextEdit *NewEditMemo(QWidget *surface, const QString &name)
{
    auto *memo = new QPlainTextEdit(surface);
    memo->setObjectName(name);
    memo->setAttribute(Qt::WA_NoMousePropagation);
    memo->viewport()->installEventFilter(new NoSelectionPaste(memo));
    return memo;
}

void HookEditMemo(QPlainTextEdit *memo, QObject *hook)
{
    memo->installEventFilter(hook);
    memo->viewport()->installEventFilter(hook);
}

void DropEditMemo(QPlainTextEdit *memo, QObject *hook)
{
    if (!memo)
        return;
    if (hook) {
        memo->removeEventFilter(hook);
        memo->viewport()->removeEventFilter(hook);
    }
    memo->hide();
    // The memo is hidden, renamed and stripped of its menu at once. deleteLater leaves it alive
    // until the event loop runs, and a search by its old name must not find it then.
    memo->setObjectName(QString());
    memo->setContextMenuPolicy(Qt::NoContextMenu);
    memo->deleteLater();
}

QStringList TypedLines(const QPlainTextEdit *memo)
{
    return memo->toPlainText().split(QLatin1Char('\n'));
}

QStringList WrappedLines(const QPlainTextEdit *memo)
{
    // The width text has inside the memo's frame and margins.
    const int width = memo->width() - 2 * memo->frameWidth() - 2 * int(memo->document()->documentMargin());
    QStringList lines;
    const QTextOption base = memo->document()->defaultTextOption();
    for (const QString &para : TypedLines(memo)) {
        if (para.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(para, memo->font());
        QTextOption opt = base;
        // Wrapping is forced whatever the memo's own mode, so the lines are those the text breaks
        // into at this width.
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(opt);
        layout.beginLayout();
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(qMax(1, width));
            lines << para.mid(l.textStart(), l.textLength());
        }
        layout.endLayout();
    }
    return lines;
}

bool IsTyping(const QEvent *event)
{
    if (event->type() == QEvent::KeyPress)
        return true;
    if (event->type() != QEvent::InputMethod)
        return false;
    const auto *im = static_cast<const QInputMethodEvent *>(event);
    // An input method event counts only when it commits or composes text.
    return !im->commitString().isEmpty() || !im->preeditString().isEmpty();
}

void GrowForTyping(QPlainTextEdit *memo, const QEvent *event, int fontPoints)
{
    const QFont f = memo->font();
    const QString line = memo->textCursor().block().text();
    // The memo widens when the current line plus three times the point size no longer fits. For
    // example, at 10 points a 195-pixel line in a memo 220 wide gives 225 > 220, so the width
    // becomes 250.
    if (QFontMetrics(f).horizontalAdvance(line) + 3 * fontPoints > memo->width())
        memo->resize(memo->width() + 3 * fontPoints, memo->height());
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<const QKeyEvent *>(event)->key();
        // Return or Enter adds one line's height, the font's pixel size.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            memo->resize(memo->width(), memo->height() + f.pixelSize());
    }
}

EditStart RememberEditStart(const TQV_TextEdit *box, bool isNew)
{
    return EditStart{isNew, box->AutoSize(), box->WWFMemo()};
}

bool EditChangesBox(const QPlainTextEdit *memo, const EditStart &start)
{
    // A new box always counts as changed. Otherwise the typed lines must equal the remembered ones
    // exactly.
    return start.isNew || TypedLines(memo) != start.lines;
}

void ShowUnchanged(TQV_TextEdit *box, const EditStart &start)
{
    box->SetAutoSize(start.autoSize);
    box->Show();
}

bool EventHook::eventFilter(QObject *watched, QEvent *event)
{
    Q_UNUSED(watched);
    // The handler's answer is the filter's answer: true stops the event on whichever object it was
    // installed on.
    return m_handler(event);
}

} // namespace inplace
