// The main window's postal tools: creating postal barcodes and zip-code
// boxes and editing them with a double-click; the address label of a
// zip-code box.
#include "designer/MainForm.h"

#include "datalist/PostBox_frm.h"
#include "datalist/ZipBarcode_frm.h"
#include "objects/QV_GuideLabel.h"
#include "objects/QV_PostBox.h"
#include "objects/QV_ZipBarcode.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "sheet/Handles1.h"
#include "sheet/QV_WorkSpace.h"
#include "sheet/WorkLabel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFontComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>

using namespace plat;

// Each tool is reached two ways: a menu entry and a toolbar button both lead to the same handler.
// A button is looked up by its object name, and it is enabled and connected only when that lookup
// finds it.
void TMainForm::WireZipTools()
{
    N33 = N29->addAction(QStringLiteral("우편번호 바코드"), this, [this] { ZipBtnClick(); });
    mnZipBox = N29->addAction(QStringLiteral("우편번호 박스"), this, [this] { ZipcodeBtnClick(); });
    if (QToolButton *b = ToolButton(QStringLiteral("ZipBtn"))) {
        b->setEnabled(true);
        connect(b, &QToolButton::clicked, this, [this] { ZipBtnClick(); });
    }
    if (QToolButton *b = ToolButton(QStringLiteral("ZipcodeBtn"))) {
        b->setEnabled(true);
        b->setToolTip(QStringLiteral("우편번호 박스"));
        connect(b, &QToolButton::clicked, this, [this] { ZipcodeBtnClick(); });
    }
}

void TMainForm::ZipBtnClick()
{
    // An open text edit is finished first, so its text is written before the new object goes on
    // the label. Without a work label nothing is created.
    FinishTextEdit();
    if (!m_workLabel)
        return;
    WorkSpace->Content()->SetCursor(crCross);
    SetToolCursor(QStringLiteral("ZipCode"));
    StretchHandle1->Detach();
    // Fixed corners give a barcode 300 wide and 20 high at (10, 50).
    CreatePostalBarcode(QPoint(10, 50), QPoint(310, 70));
}

void TMainForm::ZipcodeBtnClick()
{
    FinishTextEdit();
    if (!m_workLabel)
        return;
    SetToolCursor(QStringLiteral("PostBox"));
    StretchHandle1->Detach();
    // The box is 150 by 40 and centred on the work label. On a 400 by 300 label its corners are
    // (130, 130) and (280, 170).
    const int W = m_workLabel->Width(), H = m_workLabel->Height();
    CreateZipCodeBox(QPoint(W / 2 - 70, H / 2 - 20), QPoint(W / 2 + 80, H / 2 + 20));
}

void TMainForm::CreatePostalBarcode(const QPoint &start, const QPoint &end)
{
    // The barcode exists and has its bounds before the dialog opens. It is kept only on OK and
    // deleted on any other result, and the creation tool ends in both cases.
    auto *barcode = new TQV_ZipBarcode(this);
    barcode->SetBounds(start.x(), start.y(), end.x() - start.x(), end.y() - start.y());
    {
        // The dialog lives in this block, so it is destroyed before EndCreationTool runs. It
        // starts with auto size on, start point 1 and bar width 1.
        TZipbarcodeFrm dlg(this);
        dlg.autosizeChkBox->setChecked(true);
        dlg.spEdt_StartPoint->setValue(1);
        dlg.spEdt_BarWidth->setValue(1);
        if (runModal(dlg) == mrOk) {
            barcode->SetbStartPoint(dlg.spEdt_StartPoint->value());
            barcode->SetBarWidth(dlg.spEdt_BarWidth->value());
            barcode->SetAutoSize(dlg.autosizeChkBox->isChecked());
            barcode->SetText(dlg.Edt_zipData->text());
            barcode->SetColor(clBlack);
            KeepCreatedObject(barcode);
        } else {
            delete barcode;
        }
    }
    EndCreationTool();
}

void TMainForm::CreateZipCodeBox(const QPoint &start, const QPoint &end)
{
    auto *box = new TQV_PostBox(this);
    box->SetBounds(start.x(), start.y(), end.x() - start.x(), end.y() - start.y());
    box->Brush().SetStyle(bsSolid);
    box->Brush().SetColor(clWhite);
    box->Pen().SetColor(clBlack);
    box->SetBoxFlag(true);
    // No dialog is shown: the box is kept at once, with a white solid fill and a black pen. The
    // tool state is then set back to plain selection.
    KeepCreatedObject(box);
    EnableLineGap(false);
    ShowShapeKind(ShapeKind);
    EnableShapeCombo(false);
    ToolCode = 0;
    RefreshLabels();
    RestoreWorkSpaceCursor();
}

// Returns true for a zip barcode or a post box whether or not the dialog was confirmed, and the
// handles are detached either way. False tells the caller that the object is of some other kind.
bool TMainForm::EditZipObject(GraphicControl *obj)
{
    if (auto *barcode = dynamic_cast<TQV_ZipBarcode *>(obj)) {
        TZipbarcodeFrm dlg(this);
        dlg.Edt_zipData->setText(barcode->Text());
        dlg.spEdt_StartPoint->setValue(barcode->bStartPoint());
        dlg.spEdt_BarWidth->setValue(Round(barcode->BarWidth()));
        dlg.autosizeChkBox->setChecked(barcode->AutoSize());
        dlg.UpdatePreview();
        if (runModal(dlg) == mrOk) {
            // When the option asks for it, one snapshot is taken on each side of the change, so
            // undo has both the state before and the state after.
            if (Options.UndoModifyFlag)
                TakeUndoSnapshot();
            barcode->SetbStartPoint(dlg.spEdt_StartPoint->value());
            barcode->SetBarWidth(dlg.spEdt_BarWidth->value());
            barcode->SetAutoSize(dlg.autosizeChkBox->isChecked());
            barcode->SetText(dlg.Edt_zipData->text());
            barcode->SetColor(clBlack);
            barcode->Invalidate();
            if (Options.UndoModifyFlag)
                TakeUndoSnapshot();
            Modified = true;
        }
        StretchHandle1->Detach();
        return true;
    }
    if (auto *box = dynamic_cast<TQV_PostBox *>(obj)) {
        TPostBoxFrm dlg(this);
        // The dialog gets the box itself as well as its address.
        dlg.imsiPostBox = box;
        dlg.Edt_AddreeLabel->setText(box->Address());
        if (runModal(dlg) == mrOk) {
            ApplyPostBoxDialog(dlg, box);
            Modified = true;
        }
        StretchHandle1->Detach();
        return true;
    }
    return false;
}

void TMainForm::ApplyPostBoxDialog(TPostBoxFrm &dlg, TQV_PostBox *box)
{
    // The dialog's working copy is copied into the real box between two snapshots. The box and its
    // address label are then linked through their shared hint.
    if (Options.UndoModifyFlag)
        TakeUndoSnapshot();
    TPostBoxFrm::CopyPostBox(dlg.tmpPostBox, box);
    if (Options.UndoModifyFlag)
        TakeUndoSnapshot();
    // A box without a hint gets the time of day to the millisecond as its hint. That value links
    // it to the label made below.
    if (box->Hint().isEmpty())
        box->SetHint(QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss.zzz")));
    // The address label linked to the box shares its hint.
    TQV_GuideLabel *label = nullptr;
    for (GraphicControl *c : WorkSpace->Content()->controls())
        if (auto *g = dynamic_cast<TQV_GuideLabel *>(c); g && c != box && g->Hint() == box->Hint()) {
            label = g;
            break;
        }
    const bool haveAddress = !dlg.Edt_Addr->text().isEmpty();
    // A found label is updated in place only when the address field has text. Otherwise a new
    // label is made, and only when the address check box is ticked.
    if (label && haveAddress) {
        label->SetCaption(box->Address());
        return;
    }
    if (!dlg.Chk_Address->isChecked())
        return;
    // Without a work label the zoom counts as 100 and the label's size as 0.
    const int zoom = m_workLabel ? m_workLabel->ZoomPercent() : 100;
    const int workWidth = m_workLabel ? m_workLabel->Width() : 0, workHeight = m_workLabel ? m_workLabel->Height() : 0;
    label = new TQV_GuideLabel(this);
    label->SetAutoSize(false);
    if (FontSize)
        FontSize->setCurrentText(QStringLiteral("10"));
    const int boxBottom = box->Top() + box->Height();
    // The label goes 10 below the box when at least 40 of height is left below it, and 30 above
    // the box otherwise. With height 300, a box bottom of 250 gives top 260; a box bottom of 270
    // gives the box top minus 30.
    const int top = boxBottom + 40 < workHeight ? boxBottom + 10 : box->Top() - 30;
    // The label spans the work width less 20 on each side, scaled by zoom: a width of 400 at 150 %
    // gives 540.
    label->SetBounds(20, top, Round((workWidth - 40) * zoom / 100.0), 20);
    label->SetParent(WorkSpace->Content());
    label->SetTransparent(true);
    label->SetCaption(box->Address());
    label->SetHint(box->Hint());
    if (FontName)
        label->Font().SetName(FontName->currentText());
    // The shown font size follows the zoom (10 becomes 15 at 150 %), while the unscaled 10 is kept
    // separately.
    label->Font().SetSize(Round(10 * zoom / 100.0));
    label->SetImsiFontSize(10);
    // A click on the label goes to the same selection handler that other objects use.
    label->OnMouseDown = [this](GraphicControl *s, TMouseButton b, TShiftState sh, int x, int y) {
        SelectObj(s, b, sh, x, y);
    };
    label->SetIndexGuide(false);
    label->SetAlignment(taLeftJustify);
    Modified = true;
}
