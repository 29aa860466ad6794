// Text typed in place: a plain memo laid over a text box on the current
// surface; the box takes the memo's lines, size and font when the edit ends.
#include "cdlabel/MainForm.h"

#include "desktop/InPlaceMemo.h"
#include "objects/QV_TextEdit.h"
#include "sheet/Handles1.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace sorvane {

void TMainForm::StartTextEdit(TQV_TextEdit *box)
{
    if (!box || !CurrentSurface || !CurrentSurface->widget())
        return;
    // One memo at a time: an open edit ends first.
    if (TextEditActive)
        CommitInPlaceEdit();
    QPlainTextEdit *memo = inplace::NewEditMemo(CurrentSurface->widget(), QStringLiteral("EditMemo"));
    inplace::StyleMemoLike(memo, box, box->WordWrapTF());
    QSize size(box->Width() + 20, box->Height() + 20);
    if (box->VertFlag()) {
        const int side = std::max(inplace::kMemoOwnSize.width(), inplace::kMemoOwnSize.height()) + 20;
        size = QSize(side, side);
    }
    memo->setGeometry(QRect(QPoint(box->Left() - 1, box->Top() - 1), size));
    memo->setPlainText(box->WWTMemo().join(QLatin1Char('\n')));
    m_editMemoHook = new inplace::EventHook(memo, [this](QEvent *e) { return editMemoEvent(e); });
    inplace::HookEditMemo(memo, m_editMemoHook);
    EditMemo = memo;
    memo->show();
    EditedTextBox = box;
    m_editedAlive = box->aliveToken();
    m_editStart = inplace::RememberEditStart(box, NewTextPending);
    box->SetAutoSize(false);
    if (!StretchHandle1->Locked())
        ReleaseSelection();
    box->Hide();
    TextEditActive = true;
    memo->setFocus();
    if (NewTextPending) {
        QStringList lines = inplace::TypedLines(memo);
        if (lines.size() > 1) {
            lines.removeAt(1);
            memo->setPlainText(lines.join(QLatin1Char('\n')));
        }
        memo->moveCursor(QTextCursor::Start);
        memo->selectAll();
    }
}

bool TMainForm::editMemoEvent(QEvent *event)
{
    QPlainTextEdit *memo = EditMemo;
    if (!memo)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        if (NewTextPending)
            memo->clear();
        NewTextPending = false;
        return false;
    }
    if (!inplace::IsTyping(event))
        return false;
    NewTextPending = false;
    const bool boxAlive = EditedTextBox && !m_editedAlive.expired();
    inplace::GrowForTyping(memo, event, boxAlive ? std::abs(EditedTextBox->Font().Size()) : 1);
    return false;
}

void TMainForm::CommitTextEdit()
{
    if (!TextEditActive || !EditMemo)
        return;
    QPlainTextEdit *memo = EditMemo;
    TQV_TextEdit *box = m_editedAlive.expired() ? nullptr : EditedTextBox;
    bool changed = false;
    if (memo->toPlainText().isEmpty()) {
        if (box) {
            // The frame never holds a freed object.
            for (int i = 0; i < StretchHandle1->GetAttachedCount(); ++i)
                if (StretchHandle1->GetAttachedControl(i) == box) {
                    ReleaseSelection();
                    break;
                }
            delete box;
            changed = true;
        }
    } else if (box && !inplace::EditChangesBox(memo, m_editStart)) {
        memo->hide();
        inplace::ShowUnchanged(box, m_editStart);
        StretchHandle1->Attach(box);
    } else if (box) {
        memo->hide();
        // The lines as the memo shows them go to the list the box draws;
        // the other list is kept in step, so that the text reads the same
        // when it is edited again.
        const QStringList typed = inplace::TypedLines(memo);
        box->SetWWFMemo(typed);
        box->SetWWTMemo(box->WordWrapTF() ? inplace::WrappedLines(memo) : typed);
        // Colour, font and alignment are the memo's own, taken from the box.
        box->SetBounds(box->Left(), box->Top(), memo->width(), memo->height());
        box->SetAutoSize(true);
        box->Show();
        box->FitToText();
        if (!box->VertFlag())
            box->SetAutoSize(false);
        StretchHandle1->Attach(box);
        TextChanged = true;
        changed = true;
    }
    EditMemo = nullptr;
    EditedTextBox = nullptr;
    m_editedAlive.reset();
    inplace::DropEditMemo(memo, m_editMemoHook);
    m_editMemoHook = nullptr;
    NewTextPending = false;
    TextEditActive = false;
    if (changed)
        DesignModified = true;
}

void TMainForm::CommitInPlaceEdit()
{
    if (!TextEditActive)
        return;
    CommitTextEdit();
    if (TextChanged && (Options.UndoModifyFlag || Options.UndoCreateFlag))
        TakeCdSnapshot();
    TextChanged = false;
}

} // namespace sorvane
