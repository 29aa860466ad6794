// Arrange commands: aligning several objects, turning and mirroring the
// first selected one, fitting one to the label, and the sheet orientation.
#include "designer/MainForm.h"

#include "desktop/ObjectCommands.h"

#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "sheet/Handles1.h"
#include "sheet/LabelSize.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_WorkSpace.h"
#include "sheet/SheetObject.h"
#include "sheet/WorkLabel.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolButton>

using namespace plat;

// Builds three submenus under N46 for alignment, turning and flipping, and sheet orientation, then
// wires the matching tool-bar buttons to the same handlers. Menu items and buttons end up calling
// AlignSelection, RotateSelection, FlipSelection or ChooseOrientation.
void TMainForm::buildArrangeCommands()
{
    QMenu *align = N46->addMenu(QStringLiteral("개체 정렬"));
    mnObjLeftAlign = align->addAction(QStringLiteral("왼쪽으로 정렬"), this, [this] { AlignSelection(oaLeft); });
    mnObjRightAlign = align->addAction(QStringLiteral("오른쪽으로 정렬"), this, [this] { AlignSelection(oaRight); });
    mnObjTopAlign = align->addAction(QStringLiteral("위쪽으로 정렬"), this, [this] { AlignSelection(oaTop); });
    mnObjBottomAlign = align->addAction(QStringLiteral("아래쪽으로 정렬"), this, [this] { AlignSelection(oaBottom); });
    mnObjLRCenterAlign =
        align->addAction(QStringLiteral("좌.우 중앙 정렬"), this, [this] { AlignSelection(oaLRCenter); });
    mnObjTBCenterAlign =
        align->addAction(QStringLiteral("위.아래 중앙 정렬"), this, [this] { AlignSelection(oaTBCenter); });
    QMenu *turn = N46->addMenu(QStringLiteral("회전/뒤집기"));
    N901 = turn->addAction(QStringLiteral("좌로90도"), this, [this] { RotateSelection(true); });
    N902 = turn->addAction(QStringLiteral("우로90도"), this, [this] { RotateSelection(false); });
    N53 = turn->addAction(QStringLiteral("좌우바꾸기"), this, [this] { FlipSelection(true); });
    N54 = turn->addAction(QStringLiteral("상하바꾸기"), this, [this] { FlipSelection(false); });
    QMenu *orientation = N46->addMenu(QStringLiteral("용지 방향"));
    mnGaro = orientation->addAction(QStringLiteral("가로"), this, [this] { ChooseOrientation(true); });
    mnSero = orientation->addAction(QStringLiteral("세로"), this, [this] { ChooseOrientation(false); });
    // The two orientation items are checkable so that ShowOrientation can mark whichever
    // orientation is current.
    mnGaro->setCheckable(true);
    mnSero->setCheckable(true);

    // Looks up a tool-bar button by name. If it is found, the helper enables it, sets whether it
    // can be checked and connects its click to the slot. A name with no button is skipped without
    // notice. Only the two orientation buttons are made checkable.
    const auto bind = [this](const char *name, std::function<void()> slot, bool checkable = false) {
        if (QToolButton *b = ToolButton(QLatin1String(name))) {
            b->setEnabled(true);
            b->setCheckable(checkable);
            connect(b, &QToolButton::clicked, this, std::move(slot));
        }
    };
    // The tool-bar buttons end an in-place edit first.
    bind("Obj_LeftAlignBtn", [this] {
        FinishTextEdit();
        AlignSelection(oaLeft);
    });
    bind("Obj_RightAlignBtn", [this] {
        FinishTextEdit();
        AlignSelection(oaRight);
    });
    bind("Obj_TopAlignBtn", [this] {
        FinishTextEdit();
        AlignSelection(oaTop);
    });
    // These buttons skip FinishTextEdit here because RotateSelection, FlipSelection and
    // ChooseOrientation each call it themselves.
    bind("L_RotateBtn", [this] { RotateSelection(true); });
    bind("R_RotateBtn", [this] { RotateSelection(false); });
    bind("LR_FlipBtn", [this] { FlipSelection(true); });
    bind("UD_FlipBtn", [this] { FlipSelection(false); });
    bind("GaroBtn", [this] { ChooseOrientation(true); }, true);
    bind("SeroBtn", [this] { ChooseOrientation(false); }, true);
}

// ---- alignment -----------------------------------------------------------------------------

bool TMainForm::CheckMultiSelection()
{
    // Alignment needs at least two selected objects. With fewer, the text of the SelectError entry
    // in the MainMessage section of the ini file is shown and nothing moves.
    if (Selection().size() >= 2)
        return true;
    ShowMessage(ReadIniString(IniFileName, QStringLiteral("MainMessage"), QStringLiteral("SelectError")));
    return false;
}

void TMainForm::AlignSelection(TObjAlign how)
{
    if (!CheckMultiSelection())
        return;
    // AlignControls does the moving, and the callback lets noteMoved register each control it
    // hands back. The undo step is then recorded under the move flag rather than the modify flag.
    AlignControls(Selection(), how, [this](GraphicControl *c) { noteMoved(c); });
    RecordEdit(Options.UndoMoveFlag);
}

// ---- turning and mirroring -------------------------------------------------------------------

namespace {
// Vellora's quarter turn: one-line labels and tables turn too, and a line's
// start side follows the direction.
constexpr QuarterTurnRules kTurnRules{.labelsAndTables = true, .startSideFollowsTurn = true};
} // namespace

void TMainForm::RotateSelection(bool toLeft)
{
    FinishTextEdit();
    GraphicControl *obj = FirstSelected();
    if (!obj)
        return;
    ISheetObject *o = SheetObjectOf(obj);
    // A control with no sheet object counts as NotTurned. Turned means the object turned itself.
    // AskWindow means it is a picture whose turn must go through PictureTurnHandler.
    const QuarterTurnResult result = o ? o->TurnQuarter(toLeft, kTurnRules) : QuarterTurnResult::NotTurned;
    bool turned = result == QuarterTurnResult::Turned;
    if (result == QuarterTurnResult::AskWindow) {
        // The quarter-turned bounds are computed from the position before the handler runs. They
        // are applied only if the handler reports success. The third argument true asks for a
        // turn, whereas FlipSelection passes false.
        const QRect r = QuarterTurnedPictureBounds(QRect(obj->Left(), obj->Top(), obj->Width(), obj->Height()));
        turned = PictureTurnHandler && PictureTurnHandler(this, obj, true, toLeft);
        if (turned)
            obj->SetBounds(r.left(), r.top(), r.width(), r.height());
    }
    if (turned) {
        noteMoved(obj);
        obj->Invalidate();
        // Detaching and re-attaching puts the stretch handle on the object's new bounds.
        StretchHandle1->Detach();
        StretchHandle1->Attach(obj);
        RecordEdit(Options.UndoModifyFlag);
    }
    // The labels are refreshed even when nothing turned.
    RefreshLabels();
}

void TMainForm::FlipSelection(bool leftRight)
{
    FinishTextEdit();
    GraphicControl *obj = FirstSelected();
    // Only TQV_DBImage objects can be flipped, and only when a handler is set. Anything else
    // returns without refreshing.
    if (!obj || obj->className() != QLatin1String("TQV_DBImage") || !PictureTurnHandler)
        return;
    // The wait cursor covers only the handler call and is restored before its result is checked.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = PictureTurnHandler(this, obj, false, leftRight);
    QApplication::restoreOverrideCursor();
    if (done) {
        obj->Invalidate();
        RecordEdit(Options.UndoModifyFlag);
        RefreshLabels();
    }
}

// ---- orientation -----------------------------------------------------------------------------------

void TMainForm::SwapOrientation()
{
    // Rotates the label layout a quarter turn. Page size, columns and rows, label width and
    // height, and the two spacings are swapped. The margins shift one place: old right becomes top
    // (old left when right is zero), left becomes bottom, top becomes left and bottom becomes
    // right. For example, left 5, right 0, top 3 and bottom 4 become top 5, bottom 5, left 3 and
    // right 4.
    if (!m_workLabel)
        return;
    TQV_LabelSize *s = m_workLabel->LabelSize();
    const double pw = s->PageWidth(), ph = s->PageHeight();
    s->SetPageWidth(ph);
    s->SetPageHeight(pw);
    const uint16_t cols = s->Columns();
    s->SetColumns(s->Rows());
    s->SetRows(cols);
    const double w = s->Width(), h = s->Height();
    s->SetWidth(h);
    s->SetHeight(w);
    const float hs = s->HorizSpace();
    s->SetHorizSpace(s->VertSpace());
    s->SetVertSpace(hs);
    const float left = s->LeftMargin(), right = s->RightMargin(), top = s->TopMargin(), bottom = s->BottomMargin();
    s->SetTopMargin(right != 0 ? right : left);
    s->SetBottomMargin(left);
    s->SetLeftMargin(top);
    s->SetRightMargin(bottom);
    // The index frame's position and size are swapped only when the label uses one.
    if (m_workLabel->IndexFrameFlag) {
        std::swap(m_workLabel->IndexFrameLeft, m_workLabel->IndexFrameTop);
        std::swap(m_workLabel->IndexFrameWidth, m_workLabel->IndexFrameHeight);
    }
    m_workLabel->Invalidate();
}

void TMainForm::ShowOrientation(bool landscape)
{
    // Keeps Landscape, both menu marks and both tool-bar marks in step, so exactly one orientation
    // shows as checked.
    Landscape = landscape;
    mnGaro->setChecked(landscape);
    mnSero->setChecked(!landscape);
    ToolButton(QStringLiteral("GaroBtn"))->setChecked(landscape);
    ToolButton(QStringLiteral("SeroBtn"))->setChecked(!landscape);
}

void TMainForm::ChooseOrientation(bool landscape)
{
    // With no label chosen, the marks are reset from Landscape, which undoes the check that the
    // click itself applied.
    if (!CheckLabelChosen()) {
        ShowOrientation(Landscape);
        return;
    }
    FinishTextEdit();
    // The controls check themselves when clicked: the flag holds the mark
    // they had before.
    if (Landscape != landscape)
        SwapOrientation();
    ShowOrientation(landscape);
    FitWorkSpaceToLabel(m_workLabel);
    RefreshLabels();
    RelayoutLabelPanels();
}

// ---- one object and the label ------------------------------------------------------------------------

void TMainForm::ResizeToLabelSize()
{
    const QList<GraphicControl *> sel = Selection();
    if (sel.isEmpty() || !m_workLabel)
        return;
    // Fitting applies to exactly one object. With several selected, a message asks for one and
    // nothing changes.
    if (sel.size() > 1) {
        ShowMessage(QStringLiteral("라벨크기에 맞추길 원하는 한 개체를 선택하십시오."));
        return;
    }
    // The object takes the label's Left and Top, and the label's size minus its shadow. A 400×300
    // label with a shadow of 4 gives 396×296.
    const int shadow = m_workLabel->ShadowWidth;
    sel.first()->SetBounds(m_workLabel->Left(), m_workLabel->Top(), m_workLabel->Width() - shadow,
                           m_workLabel->Height() - shadow);
    noteMoved(sel.first());
    RecordEdit(Options.UndoMoveFlag);
}

void TMainForm::AlignToLabelCenter()
{
    const QList<GraphicControl *> sel = Selection();
    if (sel.isEmpty() || !m_workLabel)
        return;
    if (sel.size() > 1) {
        ShowMessage(QStringLiteral("라벨중심에 맞추길 원하는 한 개체를 선택하십시오."));
        return;
    }
    GraphicControl *c = sel.first();
    // The position comes from the label's size alone, using truncating integer division. A 400×300
    // label and a 100×50 object put the object at 150,125 with its size unchanged.
    c->SetBounds((m_workLabel->Width() - c->Width()) / 2, (m_workLabel->Height() - c->Height()) / 2, c->Width(),
                 c->Height());
    noteMoved(c);
    RecordEdit(Options.UndoMoveFlag);
}

void TMainForm::OriginalPictureSize()
{
    GraphicControl *obj = FirstSelected();
    if (!obj || obj->className() != QLatin1String("TQV_DBImage") || !PictureSizeHandler || !m_workLabel)
        return;
    // An empty size from the handler leaves the picture untouched.
    const QSize size = PictureSizeHandler(obj);
    if (size.isEmpty())
        return;
    const int zoom = m_workLabel->ZoomPercent();
    // The native size is scaled by the zoom percent while Left and Top are kept. A 200×100 picture
    // at 150% becomes 300×150.
    obj->SetBounds(obj->Left(), obj->Top(), size.width() * zoom / 100, size.height() * zoom / 100);
    noteMoved(obj);
    StretchHandle1->Detach();
    StretchHandle1->Attach(obj);
    RecordEdit(Options.UndoMoveFlag);
}
