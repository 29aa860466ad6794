// The print preview command: the current sheet rendered once into the
// preview window, shown modally while the main window's drawing and the
// auto-save timer rest.
#include "cdlabel/CDRPreview_Frm.h"
#include "cdlabel/MainForm.h"

#include "platform/Dialogs.h"
#include "sheet/UpdatesLock.h"

#include <QTimer>
#include <QToolButton>

namespace sorvane {

// Each button is enabled and connected only when it is found by name; the back images load whether
// or not either button exists.
void TMainForm::wirePreviewCommands()
{
    if (QToolButton *b = ToolButton(QStringLiteral("PreviewBtn"))) {
        b->setEnabled(true);
        connect(b, &QToolButton::clicked, this, [this] { PreviewBtnClick(); });
    }
    if (QToolButton *b = ToolButton(QStringLiteral("CDRFullImgBtn"))) {
        b->setEnabled(true);
        connect(b, &QToolButton::clicked, this, [this] { CDRFullImgBtnClick(); });
    }
    LoadBackImages();
}

// The pictures depend on the current surface. Side A or B builds both sides at the label size, the
// jacket builds one at its sheet size, and the mini sheet builds one at its label size. With no
// surface or any other surface it returns false, and no preview opens.
bool TMainForm::BuildPreviewPictures(TCDRPreviewForm &form)
{
    TQV_CDRForm *surface = CurrentSurface;
    if (!surface)
        return false;
    const LabelGeometry &g = surface->Geometry;
    if (surface == Jacket) {
        form.JacketPicture = BuildSidePicture(Jacket, scJacket, g[gpSheetWidth], g[gpSheetHeight]);
    } else if (surface == ASide || surface == BSide) {
        form.ASidePicture = BuildSidePicture(ASide, scSideA, g[gpWidth], g[gpHeight]);
        form.BSidePicture = BuildSidePicture(BSide, scSideB, g[gpWidth], g[gpHeight]);
    } else if (surface == MiniCDR) {
        form.ASidePicture = BuildSidePicture(MiniCDR, scMiniSheet, g[gpWidth], g[gpHeight]);
    } else {
        return false;
    }
    form.SetSheet(g);
    form.SetZoom(60);
    return true;
}

void TMainForm::PreviewBtnClick()
{
    if (!CheckCdLabelChosen())
        return;
    CommitInPlaceEdit();
    AutoSaveTimer->stop();
    {
        // The lock and the form end with this block, so drawing resumes before the timer restarts,
        // and the timer restarts only when auto-save is on.
        UpdatesLock lock(this);
        TCDRPreviewForm form(this);
        form.OnPrint = [this] { PrintBtnClick(); };
        if (BuildPreviewPictures(form))
            plat::runModal(form);
    }
    if (Options.AutoSaveFlag)
        AutoSaveTimer->start();
}

} // namespace sorvane
