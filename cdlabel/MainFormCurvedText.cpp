// Circular text: the tool that puts a curved label on the disc and edits it
// in its dialog at once, and the dialog for an existing curved label.
#include "cdlabel/MainForm.h"

#include "cdlabel/QV_CDRForm.h"
#include "cdlabel/TextArt_Frm.h"
#include "objects/QV_OstrelLabel.h"
#include "platform/Dialogs.h"
#include "sheet/Handles1.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QToolButton>

namespace sorvane {

TQV_OstrelLabel *TMainForm::SelectedCurvedText() const
{
    if (!StretchHandle1 || !StretchHandle1->HasAttached())
        return nullptr;
    return dynamic_cast<TQV_OstrelLabel *>(StretchHandle1->GetAttachedControl(0));
}

void TMainForm::wireCurvedTextCommands()
{
    if (QToolButton *b = ToolButton(QStringLiteral("TextArtBtn"))) {
        b->setEnabled(true);
        connect(b, &QToolButton::clicked, this, [this] { TextArtBtnClick(); });
    }
    if (auto *insert = menuBar()->findChild<QMenu *>(QStringLiteral("InsertMenu"))) {
        M_TextArt = insert->addAction(QStringLiteral("원형글자"), this, [this] { TextArtBtnClick(); });
        M_TextArt->setObjectName(QStringLiteral("M_TextArt"));
    }
}

void TMainForm::TextArtBtnClick()
{
    if (TextEditActive)
        CommitInPlaceEdit();
    ReleaseSelection();
    SetToolCursor(QStringLiteral("TextArt"));
    {
        // The new label is a step once its dialog is confirmed, with its text.
        const QScopedValueRollback defer(CreationStepDeferred, true);
        CreateCurvedText();
    }
    CurrentTool = 0;
    // Without a label kind nothing was made: the check has told the user.
    if (!SelectedCurvedText())
        return;
    TTextArtForm dialog(this, StretchHandle1);
    const QString fontName = FontName->currentText();
    const QString fontSize = FontSize->currentText();
    dialog.Edit1FontName->setEditText(fontName);
    dialog.Edit2FontName->setEditText(fontName);
    dialog.Edit1FontSize->setEditText(fontSize);
    dialog.Edit2FontSize->setEditText(fontSize);
    // The new label takes the style bar's font, also where a box already
    // showed that text.
    dialog.Edit1FontNameChange();
    dialog.Edit2FontNameChange();
    dialog.Edit1FontSizeChange();
    dialog.Edit2FontSizeChange();
    if (plat::runModal(dialog) == plat::mrOk) {
        RecordCdEdit(Options.UndoCreateFlag);
        return;
    }
    if (TQV_OstrelLabel *label = SelectedCurvedText()) {
        // The frame lets go before the label is freed.
        ReleaseSelection();
        delete label;
    }
}

void TMainForm::EditCurvedText(TQV_OstrelLabel *label)
{
    if (!label)
        return;
    TTextArtForm dialog(this, StretchHandle1);
    dialog.Edit1->setText(label->Line1());
    dialog.Edit2->setText(label->Line2());
    dialog.Edit1FontName->setEditText(label->Line1Font().Name());
    dialog.Edit2FontName->setEditText(label->Line2Font().Name());
    // The sizes at 100 %, as the style bar's size box gives them.
    const int zoom = SurfaceZoomOf(label);
    dialog.Edit1FontSize->setEditText(QString::number(label->LineSizeAt100(1, zoom)));
    dialog.Edit2FontSize->setEditText(QString::number(label->LineSizeAt100(2, zoom)));
    const QByteArray before = CdSnapshotBytes();
    plat::runModal(dialog);
    // Cancel puts the texts back but keeps a changed guide line or direction.
    if (CdSnapshotBytes() != before)
        RecordCdEdit(Options.UndoModifyFlag);
}

} // namespace sorvane
