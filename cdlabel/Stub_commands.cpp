// Temporary stand-ins for routines of the selection and text-edit units,
// so that the commands link and run before those units arrive.
#include "cdlabel/MainForm.h"

#include "sheet/Handles1.h"

namespace sorvane {

QList<plat::GraphicControl *> TMainForm::Selection() const
{
    QList<plat::GraphicControl *> list;
    for (int i = 0; StretchHandle1 && i < StretchHandle1->GetAttachedCount(); ++i)
        list << StretchHandle1->GetAttachedControl(i);
    return list;
}

plat::GraphicControl *TMainForm::FirstSelected() const
{
    const QList<plat::GraphicControl *> list = Selection();
    return list.isEmpty() ? nullptr : list.first();
}

void TMainForm::SetSurfaceZoom(int zoom)
{
    if (!CurrentSurface)
        return;
    CurrentSurface->SetZoomPercent(zoom);
    showSurfaceZoom();
}

void TMainForm::MoveSelectionToEnd(bool toFront)
{
    if (toFront)
        StretchHandle1->BringAttachedToFront();
    else
        StretchHandle1->SendAttachedToBack();
}

void TMainForm::MoveSelectionOneStep(bool) {}

void TMainForm::CommitInPlaceEdit()
{
    TextEditActive = false;
}

} // namespace sorvane
