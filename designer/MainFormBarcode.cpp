// The main window's barcode tools: creating 1D and 2D barcodes through their
// dialogs and editing them with a double-click.
#include "designer/MainForm.h"

#include "objects/QV_2DBarcode.h"
#include "objects/QV_Barcode.h"
#include "objects/barcode2_frm.h"
#include "objects/barcode_frm.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "sheet/Handles1.h"
#include "sheet/QV_WorkSpace.h"
#include "sheet/WorkLabel.h"

#include <QAction>
#include <QDateTime>
#include <QMenu>
#include <QRandomGenerator>
#include <QToolButton>

using namespace plat;

namespace {

// Start of a new barcode: a random place in the upper-left fifth of the label.
QPoint randomStart(const TQV_WorkLabel &w)
{
    // The generator is seeded from the current milliseconds. bounded(n) returns 0 to n-1, so on a
    // 500-wide label x falls in 10 to 109. The max(1) keeps the bound above zero on labels
    // narrower than five units.
    QRandomGenerator random{uint32_t(QDateTime::currentMSecsSinceEpoch())};
    const int bw = std::max(1, Round(w.Width() / 5.0)), bh = std::max(1, Round(w.Height() / 5.0));
    return QPoint(int(random.bounded(bw)) + 10, int(random.bounded(bh)) + 10);
}

} // namespace

void TMainForm::WireBarcodeTools()
{
    // Menu items and tool-bar buttons share the same click handlers. A missing button is simply
    // not wired.
    N32 = N29->addAction(QStringLiteral("바코드"), this, [this] { BarcodeBtnClick(); });
    N210 = N29->addAction(QStringLiteral("2차원 바코드"), this, [this] { Barcode2DBtnClick(); });
    if (QToolButton *b = ToolButton(QStringLiteral("BarcodeBtn"))) {
        b->setEnabled(true);
        connect(b, &QToolButton::clicked, this, [this] { BarcodeBtnClick(); });
    }
    if (QToolButton *b = ToolButton(QStringLiteral("Barcode2DBtn"))) {
        b->setEnabled(true);
        connect(b, &QToolButton::clicked, this, [this] { Barcode2DBtnClick(); });
    }
}

void TMainForm::BarcodeBtnClick()
{
    FinishTextEdit();
    if (!m_workLabel)
        return;
    // The cross cursor and tool name are set, and the stretch handle is released before the dialog
    // opens.
    WorkSpace->Content()->SetCursor(crCross);
    SetToolCursor(QStringLiteral("Barcode"));
    StretchHandle1->Detach();
    const QPoint start = randomStart(*m_workLabel);
    // The end point is x = round((x + 100) × 1.5) and y + 100. A start of 30,20 gives an end of
    // 195,120, so the barcode is 165×100.
    CreateBarcode(start, QPoint(Round((start.x() + 100) * 1.5), start.y() + 100));
}

void TMainForm::Barcode2DBtnClick()
{
    FinishTextEdit();
    if (!m_workLabel)
        return;
    WorkSpace->Content()->SetCursor(crCross);
    SetToolCursor(QStringLiteral("2DBarcode"));
    StretchHandle1->Detach();
    const QPoint start = randomStart(*m_workLabel);
    // A new 2D barcode starts as a 50×50 square.
    Create2DBarcode(start, start + QPoint(50, 50));
}

void TMainForm::CreateBarcode(const QPoint &start, const QPoint &end)
{
    // The object is sized before the dialog opens. OK copies the dialog's settings into it and
    // keeps it, while cancel deletes it. The creation tool ends either way.
    auto *barcode = new TQV_Barcode(this);
    barcode->SetBounds(start.x(), start.y(), end.x() - start.x(), end.y() - start.y());
    {
        TbarcodeFrm dlg(this);
        if (runModal(dlg) == mrOk) {
            TbarcodeFrm::CopyBarcode(dlg.prv_Barcode, barcode);
            KeepCreatedObject(barcode);
        } else {
            delete barcode;
        }
    }
    EndCreationTool();
}

void TMainForm::Create2DBarcode(const QPoint &start, const QPoint &end)
{
    auto *barcode = new TQV_2DBarcode(this);
    barcode->SetBounds(start.x(), start.y(), end.x() - start.x(), end.y() - start.y());
    {
        Tbarcode2Frm dlg(this);
        if (runModal(dlg) == mrOk) {
            dlg.CopyTo2DBarcode(barcode);
            KeepCreatedObject(barcode);
        } else {
            delete barcode;
        }
    }
    EndCreationTool();
}

// Returns true for either barcode type whether the dialog was accepted or cancelled, and false for
// anything else. When undo of modifications is on, a snapshot is taken before and after the copy.
bool TMainForm::EditBarcodeObject(GraphicControl *obj)
{
    if (auto *barcode = dynamic_cast<TQV_Barcode *>(obj)) {
        TbarcodeFrm dlg(this);
        dlg.LoadFromBarcode(barcode);
        if (runModal(dlg) == mrOk) {
            if (Options.UndoModifyFlag)
                TakeUndoSnapshot();
            TbarcodeFrm::CopyBarcode(dlg.prv_Barcode, barcode);
            if (Options.UndoModifyFlag)
                TakeUndoSnapshot();
            Modified = true;
        }
        StretchHandle1->Detach();
        return true;
    }
    if (auto *barcode = dynamic_cast<TQV_2DBarcode *>(obj)) {
        Tbarcode2Frm dlg(this);
        dlg.LoadFrom2DBarcode(barcode);
        if (runModal(dlg) == mrOk) {
            if (Options.UndoModifyFlag)
                TakeUndoSnapshot();
            dlg.CopyTo2DBarcode(barcode);
            if (Options.UndoModifyFlag)
                TakeUndoSnapshot();
            Modified = true;
        }
        StretchHandle1->Detach();
        return true;
    }
    return false;
}
