// Mouse on the four surfaces and their paper boxes.
#include "cdlabel/MainForm.h"

namespace sorvane {

void TMainForm::connectSurfaceMouse()
{
    for (TQV_CDRForm *surface : {BSide, ASide, Jacket, MiniCDR}) {
        for (plat::GraphicControl *target : {static_cast<plat::GraphicControl *>(surface),
                                             static_cast<plat::GraphicControl *>(surface->PaperBox())}) {
            target->OnMouseDown = [this](plat::GraphicControl *sender, plat::TMouseButton button,
                                         plat::TShiftState shift, int x, int y) {
                CDRWorkSpaceMouseDown(sender, button, shift, x, y);
            };
            target->OnMouseMove = [this](plat::GraphicControl *sender, plat::TShiftState shift, int x, int y) {
                CDRWorkSpaceMouseMove(sender, shift, x, y);
            };
            target->OnMouseUp = [this](plat::GraphicControl *sender, plat::TMouseButton button,
                                       plat::TShiftState shift, int x, int y) {
                CDRWorkSpaceMouseUp(sender, button, shift, x, y);
            };
        }
    }
}

// Selection, drawing and the rubber band on the surfaces come with the
// design tools; until then the surfaces take no mouse work.
void TMainForm::CDRWorkSpaceMouseDown(plat::GraphicControl *, plat::TMouseButton, plat::TShiftState, int, int) {}

void TMainForm::CDRWorkSpaceMouseMove(plat::GraphicControl *, plat::TShiftState, int, int) {}

void TMainForm::CDRWorkSpaceMouseUp(plat::GraphicControl *, plat::TMouseButton, plat::TShiftState, int, int) {}

} // namespace sorvane
