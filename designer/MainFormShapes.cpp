// Free shapes, gradient boxes and word art on the work space: their tools,
// Insert menu items, creation routines and property dialogs, and the line
// width dialog.
#include "designer/MainForm.h"
#include "desktop/LineMenus.h"

#include "desktop/ObjectRecord.h"
#include "objects/Gradient_Frm.h"
#include "objects/LineSet_Frm.h"
#include "objects/QV_Gradient.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_WordArt.h"
#include "objects/Shape_frm.h"
#include "objects/WordArt_Frm.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "sheet/Handles1.h"
#include "sheet/ObjectStyle.h"
#include "sheet/QV_WorkSpace.h"
#include "sheet/WorkLabel.h"

#include <QAction>
#include <QMenu>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QToolButton>

using namespace plat;

void TMainForm::buildShapeTools()
{
    N34 = N29->addAction(QStringLiteral("그라데이션"), this, [this] { grdtBtnClick(); });
    N27 = N29->addAction(QStringLiteral("워드아트"), this, [this] { WordArtBtnClick(); });
    N29->addSeparator();
    N37 = N29->addAction(QStringLiteral("직선"), this, [this] { ArmShapeTool(mstDLine); });
    N38 = N29->addAction(QStringLiteral("원형"), this, [this] { ArmShapeTool(mstCircle); });
    N39 = N29->addAction(QStringLiteral("타원형"), this, [this] { ArmShapeTool(mstEllipse); });
    N40 = N29->addAction(QStringLiteral("사각형"), this, [this] { ArmShapeTool(mstRectangle); });
    N41 = N29->addAction(QStringLiteral("둥근사각형"), this, [this] { ArmShapeTool(mstRoundRect); });
    muUseLine = N46->addAction(QStringLiteral("선 굵기 바꾸기"), this, [this] { muUseLineClick(); });

    const auto bind = [this](const char *name, std::function<void()> slot) {
        if (QToolButton *b = ToolButton(QLatin1String(name))) {
            b->setEnabled(true);
            connect(b, &QToolButton::clicked, this, std::move(slot));
        }
    };
    bind("grdtBtn", [this] { grdtBtnClick(); });
    bind("WordArtBtn", [this] { WordArtBtnClick(); });
    bind("LineBtn", [this] { ArmShapeTool(mstLine); });
    bind("DLineBtn", [this] { ArmShapeTool(mstDLine); });
    bind("VLineBtn", [this] { ArmShapeTool(mstVLine); });
    bind("RoundRectBtn", [this] { ArmShapeTool(mstRoundRect); });
    bind("RectBtn", [this] { ArmShapeTool(mstRectangle); });
    bind("EllipseBtn", [this] { ArmShapeTool(mstEllipse); });
}

// Arms the shape tool without drawing anything: ToolCode marks that the next drag on the work
// space creates a shape, and ShapeKind is kept for CreateShape to read when that drag ends.
// Without a work label, nothing changes.
void TMainForm::ArmShapeTool(int kind)
{
    if (!WorkLabel())
        return;
    WorkSpace->Content()->SetCursor(crCross);
    SetToolCursor(QStringLiteral("Shape"));
    StretchHandle1->Detach();
    ToolCode = tcOstrelShape;
    ShapeKind = kind;
}

void TMainForm::grdtBtnClick()
{
    // Any open text edit is finished before the tool changes, as WordArtBtnClick also does;
    // ArmShapeTool skips this step.
    FinishTextEdit();
    if (!WorkLabel())
        return;
    StretchHandle1->Detach();
    ToolCode = tcGradient;
    WorkSpace->Content()->SetCursor(crCross);
    SetToolCursor(QStringLiteral("Gradient"));
}

// Unlike the other tools, word art needs no drag: a box is placed at a random point at once and
// its dialog is opened.
void TMainForm::WordArtBtnClick()
{
    FinishTextEdit();
    TQV_WorkLabel *label = WorkLabel();
    if (!label)
        return;
    WorkSpace->Content()->SetCursor(crCross);
    SetToolCursor(QStringLiteral("WordArt"));
    StretchHandle1->Detach();
    const int zoom = label->ZoomPercent();
    QRandomGenerator *random = QRandomGenerator::global();
    // Each coordinate is 10 plus a random offset below a fifth of the label side. A label 500 wide
    // gives bounded(100), so x lies in 10..109. The max(1, …) keeps the bound positive: a label 2
    // wide rounds to 0, gets bound 1, and so offset 0.
    const QPoint start(int(random->bounded(std::max(1, Round(label->Width() / 5.0)))) + 10,
                       int(random->bounded(std::max(1, Round(label->Height() / 5.0)))) + 10);
    // The box size follows the zoom: at 150 percent it is 240 by 90, and at 100 percent it is 160
    // by 60.
    CreateWordArt(start, start + QPoint(zoom * 160 / 100, zoom * 60 / 100));
}

// Reparents and wires only objects not yet on the work space, so objects that the Create routines
// have already wired are not wired twice. The object is then selected, an undo snapshot is taken
// if the option asks for one, and the document is marked changed.
void TMainForm::KeepCreatedObject(GraphicControl *object)
{
    if (object->Parent() != WorkSpace->Content()) {
        object->SetParent(WorkSpace->Content());
        WireObject(object);
    }
    StretchHandle1->Attach(object);
    if (Options.UndoCreateFlag)
        TakeUndoSnapshot();
    Modified = true;
}

// Resets to no tool, with the line gap and shape combo disabled. Both dialog-based creations call
// this whether the object is kept or deleted.
void TMainForm::EndCreationTool()
{
    ToolCode = 0;
    EnableLineGap(false);
    EnableShapeCombo(false);
    RefreshLabels();
    WorkSpace->Content()->SetCursor(crDefault);
    RestoreWorkSpaceCursor();
}

void TMainForm::CreateShape(const QPoint &start, const QPoint &end)
{
    auto *shape = new TQV_OstrelShape(this);
    shape->SetParent(WorkSpace->Content());
    shape->SetBounds(start.x(), start.y(), end.x() - start.x(), end.y() - start.y());
    WireObject(shape);
    shape->SetLinePosTop(false);
    // A vertical line is made as a diagonal line turned 90 degrees and started from the left. Any
    // other kind is clamped to 0..mstArrow, so an out-of-range ShapeKind still maps to a valid
    // shape.
    if (ShapeKind == mstVLine) {
        shape->SetShape(mstDLine);
        shape->SetAngle(90);
        shape->SetStartType(spLeft);
    } else {
        shape->SetShape(TQVMultiShapeType(std::clamp(ShapeKind, 0, int(mstArrow))));
    }
    shape->Brush().SetColor(FillColorBtnColor);
    shape->Pen().SetColor(LineColorBtnColor);
    // A fill colour that resolves to white gives a clear brush, so the shape is left unfilled; any
    // other colour fills solid.
    shape->Brush().SetStyle(ColorToRGB(FillColorBtnColor) == clWhite ? bsClear : bsSolid);
    EnableLineGap(false);
    // Unlike EndCreationTool, this leaves the shape combo enabled, showing the new shape's kind.
    EnableShapeCombo(true);
    ShowShapeKind(shape->Shape());
    KeepCreatedObject(shape);
    ToolCode = 0;
    RefreshLabels();
    WorkSpace->Content()->SetCursor(crDefault);
    RestoreWorkSpaceCursor();
    Modified = true;
}

void TMainForm::CreateGradient(const QPoint &start, const QPoint &end)
{
    auto *box = new TQV_Gradient(this);
    box->SetParent(WorkSpace->Content());
    box->SetBounds(start.x(), start.y(), end.x() - start.x(), end.y() - start.y());
    WireObject(box);
    box->SetGradientStartColor(clWhite);
    box->SetGradientEndColor(0x008000);
    // A cancelled dialog deletes the box, so only confirmed boxes are selected, counted as
    // changes, or reach the undo list.
    if (TQV_GradientFrm::Edit(this, box))
        KeepCreatedObject(box);
    else
        delete box;
    EndCreationTool();
}

void TMainForm::CreateWordArt(const QPoint &start, const QPoint &end)
{
    auto *art = new TQV_WordArt(this);
    art->SetParent(WorkSpace->Content());
    art->SetBounds(start.x(), start.y(), end.x() - start.x(), end.y() - start.y());
    WireObject(art);
    // The layout style is set before the dialog so the dialog opens with it; the keep-or-delete
    // rule matches CreateGradient.
    art->SetLayOutStyle(lsGradient);
    if (TWordArtForm::Edit(this, art))
        KeepCreatedObject(art);
    else
        delete art;
    EndCreationTool();
}

// Which property dialog a kind gets and the undo steps around it are the
// window's: the kind is asked here, one step of the double click's dispatch
// (StretchHandle1DblClick).
bool TMainForm::EditShapeObject(GraphicControl *object)
{
    bool changed = false;
    // Snapshots around the change: before (gradient box), after (all).
    bool before = false;
    if (auto *shape = dynamic_cast<TQV_OstrelShape *>(object)) {
        TShapeFrm dlg(this);
        dlg.imsiQVShape = shape;
        changed = runModal(dlg) == mrOk;
        // The shape is already changed: both snapshots come after it.
        before = changed;
    } else if (auto *art = dynamic_cast<TQV_WordArt *>(object)) {
        changed = TWordArtForm::Edit(this, art);
    } else if (auto *box = dynamic_cast<TQV_Gradient *>(object)) {
        // The callback lets the gradient dialog take its own undo snapshot at the moment it
        // chooses, under the same option as the other snapshots.
        changed = TQV_GradientFrm::Edit(this, box, [this] {
            if (Options.UndoModifyFlag)
                TakeUndoSnapshot();
        });
    } else {
        // Only objects of these three kinds return true, even when their dialog is cancelled; any
        // other object returns false, and the handles stay attached.
        return false;
    }
    if (changed) {
        Modified = true;
        if (before && Options.UndoModifyFlag)
            TakeUndoSnapshot();
        if (Options.UndoModifyFlag)
            TakeUndoSnapshot();
        RefreshLabels();
    }
    // The handles are released after every edit of a known kind, cancelled or not.
    StretchHandle1->Detach();
    return true;
}

void TMainForm::muUseLineClick()
{
    const QList<GraphicControl *> selection = Selection();
    // "사용자 정의" of the width menu takes the mark only when a width is given.
    QAction *custom = LineMenu->findChild<QAction *>(QStringLiteral("muUseLine"));
    // When this declines, the function returns before showing the dialog. The selection was read
    // first, so an empty selection is passed in as false.
    if (!LineWidthTargetsSelected(!selection.isEmpty(), custom))
        return;
    TLineSetForm dlg(this);
    // On cancel, the width menu's mark is kept as it was. On OK, the custom item alone is marked.
    if (runModal(dlg) != mrOk) {
        KeepMarkAsBefore(custom);
        return;
    }
    CheckOnly(LineMenu->actions(), custom);
    const int width = dlg.SpinEdit1->value();
    // Every object selected before the dialog opened gets the spin box's width; an empty selection
    // sets no width.
    for (GraphicControl *c : selection)
        SetObjectLineWidth(c, width);
    RecordEdit(Options.UndoModifyFlag);
    RefreshLabels();
}
