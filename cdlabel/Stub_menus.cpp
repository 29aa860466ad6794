// Stand-ins for the format commands until they land.
#include "cdlabel/MainForm.h"

namespace sorvane {

void TMainForm::ApplyLineStyle(plat::TPenStyle, QAction *) {}
void TMainForm::mnObjLeftAlignClick() {}
void TMainForm::mnObjRightAlignClick() {}
void TMainForm::mnObjTopAlignClick() {}

} // namespace sorvane
