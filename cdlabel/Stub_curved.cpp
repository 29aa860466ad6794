// Temporary stand-ins for routines of other units, until they arrive.
#include "cdlabel/MainForm.h"

#include "objects/QV_OstrelLabel.h"
#include "platform/Numbers.h"
#include "sheet/Handles1.h"

namespace sorvane {

void TMainForm::CreateCurvedText()
{
    if (!CheckCdLabelChosen() || !CurrentSurface)
        return;
    auto *label = new TQV_OstrelLabel(this);
    label->SetHelpContext(0);
    label->SetFontImsiSize(QStringLiteral("14"));
    const double z = CurrentSurface->ZoomPercent();
    // Converts millimetres to pixels at 96 per inch, then scales by the zoom percent; e.g. 104 mm
    // at 100 % gives 104 / 25.4 * 96 = 393.07, rounded to 393.
    const auto px = [z](double mm) { return plat::Round(z * (mm / 25.4 * 96) / 100); };
    const int side = px(CurrentSurface->Geometry[gpOuterDiameter] - 16);
    // Places a square label 8 mm in from the disc's top-left origin and 16 mm narrower than the
    // outer diameter, offset by the paper box on the surface.
    label->SetBounds(px(DiscOrigin.x() + 8) + CurrentSurface->PaperBox()->Left(),
                     px(DiscOrigin.y() + 8) + CurrentSurface->PaperBox()->Top(), side, side);
    label->SetParent(CurrentSurface);
    BringGuidesToFront();
    StretchHandle1->Attach(label);
}

void TMainForm::CommitInPlaceEdit() {}

void TMainForm::SetToolCursor(const QString &) {}

} // namespace sorvane
