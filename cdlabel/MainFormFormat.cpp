// The style bar's text formatting: bold, italic, underline, font colour and
// text alignment of the selected objects.
#include "cdlabel/MainForm.h"

#include "cdlabel/CdCommon.h"
#include "platform/Dialogs.h"
#include "sheet/Handles1.h"
#include "sheet/MainWindowFrame.h"

#include <QToolButton>

using namespace plat;

namespace sorvane {

namespace {

QFont shownStyle(const TFont &font)
{
    // Only bold, italic and underline are copied into an otherwise default font, which
    // ShowFontStyle uses for the buttons' state.
    QFont f;
    f.setBold(font.hasStyle(fsBold));
    f.setItalic(font.hasStyle(fsItalic));
    f.setUnderline(font.hasStyle(fsUnderline));
    return f;
}

} // namespace

void TMainForm::BoldBtnClick()
{
    // Text typed in place is committed first, so the toggle also applies to it.
    if (TextEditActive)
        CommitInPlaceEdit();
    ToggleSelectionFontStyle(fsBold);
}

void TMainForm::ItalicBtnClick()
{
    if (TextEditActive)
        CommitInPlaceEdit();
    ToggleSelectionFontStyle(fsItalic);
}

void TMainForm::UnderlineBtnClick()
{
    if (TextEditActive)
        CommitInPlaceEdit();
    ToggleSelectionFontStyle(fsUnderline);
}

void TMainForm::ToggleSelectionFontStyle(int styleBit)
{
    // Painting is held off while every object changes, then done once.
    setUpdatesEnabled(false);
    bool changed = false;
    for (GraphicControl *c : Selection()) {
        if (const TFont *font = ToggleObjectFontStyle(c, styleBit)) {
            // The bar shows each changed object's style in turn, so the last object with a font
            // decides the buttons.
            ShowFontStyle(shownStyle(*font));
            changed = true;
        }
    }
    setUpdatesEnabled(true);
    // One undo step covers the whole selection, and none is recorded when no object had a font to
    // toggle.
    if (changed)
        RecordCdEdit(Options.UndoModifyFlag);
}

void TMainForm::FontColorBtnClick()
{
    TColor color = FontColorBtnColor;
    if (!PickColor(color))
        return;
    FontColorBtnColor = color;
    // The button keeps the new colour even with nothing selected, ready for the next use. An undo
    // step is recorded only when there is a selection.
    ShowButtonColor(ToolButton(QStringLiteral("FontColorBtn")), color);
    for (GraphicControl *c : Selection())
        SetObjectFontColor(c, color);
    if (!Selection().isEmpty())
        RecordCdEdit(Options.UndoModifyFlag);
}

void TMainForm::l_alignBtnClick()
{
    if (TextEditActive)
        CommitInPlaceEdit();
    // The buttons pass 0 for left, 2 for centre and 1 for right.
    SetSelectionAlignment(0);
}

void TMainForm::C_alignBtnClick()
{
    if (TextEditActive)
        CommitInPlaceEdit();
    SetSelectionAlignment(2);
}

void TMainForm::R_alignBtnClick()
{
    if (TextEditActive)
        CommitInPlaceEdit();
    SetSelectionAlignment(1);
}

void TMainForm::SetSelectionAlignment(int alignment)
{
    for (GraphicControl *c : Selection())
        SetObjectAlignment(c, alignment);
    ShowTextAlignment(alignment);
    if (!Selection().isEmpty())
        RecordCdEdit(Options.UndoModifyFlag);
}

} // namespace sorvane
