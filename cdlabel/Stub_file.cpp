// Temporary stand-ins for routines of the selection and creation units, so
// that the design file commands link and run before those units arrive.
#include "cdlabel/MainForm.h"

#include "sheet/Handles1.h"

namespace sorvane {

void TMainForm::HookObjectMouse(plat::GraphicControl *) {}

void TMainForm::DeleteSelection()
{
    const QList<plat::GraphicControl *> list = Selection();
    ReleaseSelection();
    qDeleteAll(list);
}

void TMainForm::TakeCdSnapshot()
{
    if (CdSnapshotHandler)
        CdSnapshotHandler(this);
}

} // namespace sorvane
