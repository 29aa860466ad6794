// Temporary stand-ins for routines of the selection and tool units, so that
// object creation links and can be tried before those units arrive.
#include "cdlabel/MainForm.h"

#include "sheet/Handles1.h"

namespace sorvane {

void TMainForm::HookObjectMouse(plat::GraphicControl *object)
{
    object->OnMouseDown = [this](plat::GraphicControl *s, plat::TMouseButton b, plat::TShiftState sh, int x, int y) {
        SelectObj(s, b, sh, x, y);
    };
    object->OnMouseMove = [this](plat::GraphicControl *s, plat::TShiftState sh, int x, int y) {
        CDRWorkSpaceMouseMove(s, sh, x, y);
    };
    object->OnMouseUp = [this](plat::GraphicControl *s, plat::TMouseButton b, plat::TShiftState sh, int x, int y) {
        CDRWorkSpaceMouseUp(s, b, sh, x, y);
    };
}

void TMainForm::SelectObj(plat::GraphicControl *sender, plat::TMouseButton, plat::TShiftState, int, int)
{
    CommitInPlaceEdit();
    StretchHandle1->Detach();
    StretchHandle1->Attach(sender);
}

void TMainForm::SetToolCursor(const QString &) {}

void TMainForm::ResetToolCursor() {}

} // namespace sorvane
