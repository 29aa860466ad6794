// Stand-in for the print command until printing is merged.
#include "cdlabel/MainForm.h"

namespace sorvane {

void TMainForm::PrintBtnClick() {}

} // namespace sorvane
