// Temporary stand-ins for routines of the object-creation unit, so that the
// tools and the band link and run; each puts a bare object of its kind in
// the band's rectangle.
#include "cdlabel/MainForm.h"

#include "objects/QV_2DBarcode.h"
#include "objects/QV_Barcode.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_Gradient.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_TextEdit.h"
#include "objects/QV_WordArt.h"
#include "sheet/Handles1.h"

namespace sorvane {

namespace {
// Shared by every Create* routine below. It parents the new object to the current surface, takes
// the band's corners as its bounds, and hooks it to the form's mouse handlers. For example, start
// (10, 20) and end (110, 70) give bounds 10, 20, 100, 50. Afterwards CurrentTool is set to 0 and
// the cursor is reset.
template <class T>
T *place(TMainForm *form, const QPoint &start, const QPoint &end)
{
    auto *o = new T(form);
    o->SetParent(form->CurrentSurface);
    o->SetBounds(start.x(), start.y(), end.x() - start.x(), end.y() - start.y());
    form->HookObjectMouse(o);
    form->CurrentTool = 0;
    form->ResetToolCursor();
    return o;
}
} // namespace

void TMainForm::CommitInPlaceEdit()
{
    TextEditActive = false;
}

void TMainForm::CreateTextBox(const QPoint &start, const QPoint &end)
{
    place<TQV_TextEdit>(this, start, end);
}

void TMainForm::CreatePictureObject(const QPoint &start, const QPoint &end, bool)
{
    place<TQV_DBImage>(this, start, end);
}

void TMainForm::Create1DBarcode(const QPoint &start, const QPoint &end)
{
    place<TQV_Barcode>(this, start, end);
}

void TMainForm::Create2DBarcode(const QPoint &start, const QPoint &end)
{
    place<TQV_2DBarcode>(this, start, end);
}

void TMainForm::CreateGradientBox(const QPoint &start, const QPoint &end)
{
    place<TQV_Gradient>(this, start, end);
}

void TMainForm::CreateWordArt(const QPoint &start, const QPoint &end)
{
    place<TQV_WordArt>(this, start, end);
}

void TMainForm::CreateFreeShape(const QPoint &start, const QPoint &end)
{
    // Takes the kind stored by SelectShapeTool, so that tool must have been chosen before the band
    // is drawn.
    place<TQV_OstrelShape>(this, start, end)->SetShape(TQVMultiShapeType(CurrentShapeKind));
}

void TMainForm::SelectShapeTool(uint8_t shapeKind)
{
    if (!CheckCdLabelChosen())
        return;
    SetToolCursor(QStringLiteral("Shape"));
    StretchHandle1->Detach();
    // Stores the tool number and shape kind that CreateFreeShape later reads. The frame is
    // detached first, so nothing stays selected while the tool is active.
    CurrentTool = 29;
    CurrentShapeKind = shapeKind;
}

} // namespace sorvane
