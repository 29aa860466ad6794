// Each design object's property dialog, opened by a double click on the
// selection frame or by the "속성" items of the object menus. Every
// confirmed dialog is an undoable change.
#include "cdlabel/MainForm.h"

#include "objects/Gradient_Frm.h"
#include "objects/Image_frm.h"
#include "objects/QV_2DBarcode.h"
#include "objects/QV_Barcode.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_EffectImage.h"
#include "objects/QV_Gradient.h"
#include "objects/QV_GuideLabel.h"
#include "objects/QV_OstrelLabel.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_TextEdit.h"
#include "objects/QV_WordArt.h"
#include "objects/Shape_frm.h"
#include "objects/TextBox_Frm.h"
#include "objects/WordArt_Frm.h"
#include "objects/barcode2_frm.h"
#include "objects/barcode_frm.h"
#include "platform/Convert.h"
#include "platform/Dialogs.h"
#include "platform/FloatText.h"
#include "sheet/Handles1.h"
#include "sheet/Spin4.h"

#include <QCheckBox>

namespace sorvane {

void TMainForm::takeModifySnapshot()
{
    if (Options.UndoModifyFlag)
        TakeCdSnapshot();
}

bool TMainForm::pressEndsEditingDoubleClick(plat::TShiftState shift) const
{
    return (shift & plat::ssDouble) && TextEditActive;
}

bool TMainForm::EditPictureObject(TQV_DBImage *picture)
{
    TImageFrm dlg(this);
    dlg.LoadFromPicture(*picture, [this](int pixels) { return ZoomPixelsToMM(pixels); });
    if (plat::runModal(dlg) != plat::mrOk)
        return false;
    // The size is read first: a size that is not a number changes nothing.
    const std::optional<QSizeF> size = dlg.TypedSizeMM();
    if (!size) {
        const bool widthReads = plat::StrToFloat(dlg.Img_Width->text()).has_value();
        plat::ShowMessage(plat::InvalidFloatMessage(widthReads ? dlg.Img_Height->text() : dlg.Img_Width->text()));
        return false;
    }
    picture->Picture().SetBitmap(dlg.QV_EffectImage1->Bitmap());
    picture->SetFixed(dlg.Chk_Fixed->isChecked());
    picture->SetWidth(MMToZoomPixels(size->width()));
    picture->SetHeight(MMToZoomPixels(size->height()));
    takeModifySnapshot();
    return true;
}

// The one place a kind's property dialog is chosen: the dialogs are in
// objects/, but which of them this program opens, and the undo step and
// selection around each, are the window's.
void TMainForm::StretchHandle1DblClick(plat::GraphicControl *)
{
    plat::GraphicControl *obj = FirstSelected();
    if (!obj)
        return;
    // Only a confirmed dialog changes the design; the text box's edit, the
    // shape's dialog and the curved text mark it themselves.
    bool changed = false;
    if (auto *picture = dynamic_cast<TQV_DBImage *>(obj)) {
        if (picture->Picture().IsMetafile()) {
            plat::ShowMessage(QStringLiteral("메타 파일은 색상 수정을 할 수 없습니다."));
            ReleaseSelection();
            return;
        }
        changed = EditPictureObject(picture);
        ReleaseSelection();
    } else if (auto *barcode = dynamic_cast<TQV_Barcode *>(obj)) {
        TbarcodeFrm dlg(this);
        dlg.LoadFromBarcode(barcode);
        if (plat::runModal(dlg) == plat::mrOk) {
            TbarcodeFrm::CopyBarcode(dlg.prv_Barcode, barcode);
            takeModifySnapshot();
            changed = true;
        }
        ReleaseSelection();
    } else if (auto *barcode2 = dynamic_cast<TQV_2DBarcode *>(obj)) {
        Tbarcode2Frm dlg(this);
        dlg.LoadFrom2DBarcode(barcode2);
        if (plat::runModal(dlg) == plat::mrOk) {
            takeModifySnapshot();
            dlg.CopyTo2DBarcode(barcode2);
            takeModifySnapshot();
            changed = true;
        }
        ReleaseSelection();
    } else if (auto *art = dynamic_cast<TQV_WordArt *>(obj)) {
        if (TWordArtForm::Edit(this, art)) {
            takeModifySnapshot();
            changed = true;
        }
        ReleaseSelection();
    } else if (auto *box = dynamic_cast<TQV_Gradient *>(obj)) {
        if (TQV_GradientFrm::Edit(this, box)) {
            takeModifySnapshot();
            changed = true;
        }
        ReleaseSelection();
    } else if (dynamic_cast<TQV_GuideLabel *>(obj)) {
        // One-line labels have no dialog.
    } else if (dynamic_cast<TQV_OstrelShape *>(obj)) {
        miSPropertyClick();
    } else if (auto *label = dynamic_cast<TQV_OstrelLabel *>(obj)) {
        EditCurvedText(label);
        ReleaseSelection();
    } else if (auto *text = dynamic_cast<TQV_TextEdit *>(obj)) {
        StartTextEdit(text);
    }
    if (changed)
        DesignModified = true;
}

void TMainForm::miPropertyClick()
{
    auto *box = dynamic_cast<TQV_TextEdit *>(FirstSelected());
    if (!box)
        return;
    if (TQV_TextEditFrm::Edit(this, box, CurrentSurface ? CurrentSurface->ZoomPercent() : 100)) {
        DesignModified = true;
        takeModifySnapshot();
    }
    ReleaseSelection();
}

void TMainForm::miSPropertyClick()
{
    auto *shape = dynamic_cast<TQV_OstrelShape *>(FirstSelected());
    if (!shape)
        return;
    TShapeFrm dlg(this);
    dlg.imsiQVShape = shape;
    if (plat::runModal(dlg) == plat::mrOk) {
        DesignModified = true;
        takeModifySnapshot();
    }
    ReleaseSelection();
}

} // namespace sorvane
