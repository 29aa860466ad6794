// The selection on the current surface: band and select-all with their
// classes, deleting, clearing, stacking, the surface's zoom and the Edit
// menu items and frame keys that reach them.
#include "cdlabel/MainForm.h"

#include "cdlabel/CdCommon.h"

#include "objects/ObjectKindTable.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_GuideLabel.h"
#include "objects/QV_MPListBox.h"
#include "objects/QV_TextEdit.h"
#include "platform/Keys.h"
#include "platform/Numbers.h"
#include "platform/PublishedProperties.h"
#include "sheet/Handles1.h"
#include "sheet/MainWindowFrame.h"
#include "sheet/Rulers.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace sorvane {

namespace {

// True when the control is a T or derives from it.
template <class T>
bool isA(const plat::GraphicControl *c)
{
    return dynamic_cast<const T *>(c) != nullptr;
}

bool isPicture(const plat::GraphicControl *c)
{
    return isA<TQV_DBImage>(c);
}

bool isTextKind(const plat::GraphicControl *c)
{
    // Text kinds are those whose kind entry carries the text bar trait.
    return HasKindTrait(*c, ktSorvaneTextBar);
}

// The font size at 100 % of a text kind (0 for others).
double imsiFontSize(const plat::GraphicControl *c)
{
    if (const auto *box = dynamic_cast<const TQV_TextEdit *>(c))
        return box->ImsiFontSize();
    if (const auto *label = dynamic_cast<const TQV_GuideLabel *>(c))
        return label->ImsiFontSize();
    if (const auto *list = dynamic_cast<const TQV_MPListBox *>(c))
        return list->ImsiFontSize();
    return 0;
}

} // namespace

bool TMainForm::IsBandClass(const plat::GraphicControl *c)
{
    return HasKindTrait(*c, ktBandSelect);
}

bool TMainForm::IsSelectAllClass(const plat::GraphicControl *c)
{
    return HasKindTrait(*c, ktSelectAll);
}

// A design object is any control with a kind entry for this program; controls without one are left
// out of select all and the stacking steps.
bool TMainForm::IsCdDesignObject(const plat::GraphicControl *c)
{
    return ObjectKindOf(*c, kpSorvane) != nullptr;
}

// Adds Select All with Ctrl+A and Delete to the Edit menu when that menu exists, routes the
// frame's keys, and creates the red ruler marks before the tool parts are built.
void TMainForm::buildSelectParts()
{
    if (QMenu *edit = menuBar()->findChild<QMenu *>(QStringLiteral("EditMenu"))) {
        QAction *all = edit->addAction(QStringLiteral("전체선택"), this, [this] { M_SelectClick(); });
        all->setObjectName(QStringLiteral("M_Select"));
        all->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
        QAction *del = edit->addAction(QStringLiteral("삭제하기"), this, [this] { M_DeleteClick(); });
        del->setObjectName(QStringLiteral("M_Delete"));
        del->setShortcut(QKeySequence(QKeySequence::Delete));
    }
    StretchHandle1->OnKeyDown = [this](plat::GraphicControl *s, uint16_t &key, plat::TShiftState shift) {
        StretchHandle1KeyDown(s, key, shift);
    };
    const RulerMarks marks = CreateRulerMarks({m_hruler, m_vruler, HRuler1, VRuler1}, QColor(Qt::red));
    ShapeHline = marks.h;
    ShapeVline = marks.v;
    SeedToolRandom();
    buildToolParts();
}

QList<plat::GraphicControl *> TMainForm::Selection() const
{
    return StretchHandle1->AttachedControls();
}

plat::GraphicControl *TMainForm::FirstSelected() const
{
    return StretchHandle1->GetAttachedControl(0);
}

// The line-gap box and the shape list after a band (false) or select all
// (true) attached the objects.
void TMainForm::applySelectionBarRule(bool selectAll)
{
    const QList<plat::GraphicControl *> sel = Selection();
    if (sel.isEmpty())
        return;
    const auto any = [&sel](auto test) { return std::any_of(sel.begin(), sel.end(), test); };
    // With no shape-bar kind in the selection, the line-gap box and the shape list are both
    // disabled.
    if (!any([](const plat::GraphicControl *c) { return HasKindTrait(*c, ktShapeBar); })) {
        SetLineGapEnabled(false);
        SetShapeComboEnabled(false);
    }
    // A band counts pictures as text-like, but select all counts only text kinds. When nothing is
    // text-like, the shape list comes back on while the line-gap box stays off.
    const bool textLike = selectAll ? any(isTextKind) : any([](const plat::GraphicControl *c) {
        return isPicture(c) || isTextKind(c);
    });
    if (!textLike) {
        SetLineGapEnabled(false);
        SetShapeComboEnabled(true);
    }
}

void TMainForm::SelectInBand()
{
    if (!CurrentSurface)
        return;
    // Taken whole first: attaching brings the frame to the front.
    const QList<plat::GraphicControl *> children = CurrentSurface->controls();
    // Only band-selectable kinds whose bounds LiesInBand accepts for the band's start and end are
    // attached.
    for (plat::GraphicControl *c : children)
        if (IsBandClass(c) && LiesInBand(c->BoundsRect(), BandStart, BandEnd))
            StretchHandle1->Attach(c);
    applySelectionBarRule(false);
}

// Each child the filter accepts is attached, then the select-all rule for the bars applies.
void TMainForm::SelectAllOnSurface(TQV_CDRForm *surface, bool (*which)(const plat::GraphicControl *))
{
    if (!surface)
        return;
    // The children are copied first for the same reason as in the band: attaching reorders them.
    const QList<plat::GraphicControl *> children = surface->controls();
    for (plat::GraphicControl *c : children)
        if (which(c))
            StretchHandle1->Attach(c);
    applySelectionBarRule(true);
}

void TMainForm::DeleteSelection()
{
    // The frame lets go first, so it never holds a freed object.
    const QList<plat::GraphicControl *> sel = Selection();
    StretchHandle1->Detach();
    for (plat::GraphicControl *c : sel)
        delete c;
    // The design is marked changed only when something was deleted.
    if (!sel.isEmpty())
        DesignModified = true;
}

void TMainForm::ClearSurface(TQV_CDRForm *surface)
{
    // Clearing selects everything and then deletes it, so the frame never keeps a deleted object.
    SelectAllOnSurface(surface);
    DeleteSelection();
}

void TMainForm::SetSurfaceZoom(int zoom)
{
    if (!CurrentSurface)
        return;
    // Painting waits until the scroll reset, the zoom, the rulers and the fonts have all changed,
    // so the panel repaints once.
    pnl_work->setUpdatesEnabled(false);
    m_surfaceArea->horizontalScrollBar()->setValue(0);
    m_surfaceArea->verticalScrollBar()->setValue(0);
    CurrentSurface->SetZoomPercent(zoom);
    CurrentSurface->Invalidate();
    HRuler1->SetHZoomPercent(uint16_t(zoom));
    VRuler1->SetVZoomPercent(uint16_t(zoom));
    // Only the selected objects' fonts follow the zoom here.
    ApplyZoomToSelection(zoom);
    pnl_work->setUpdatesEnabled(true);
}

void TMainForm::ApplyZoomToSelection(int zoom)
{
    // The font follows the zoom; the size at 100 % stays as it is.
    for (plat::GraphicControl *c : Selection()) {
        // Only zoom-font kinds change. Their size becomes round(zoom / 100 × size at 100 %): 10 at
        // 150 % gives 15, and 9 at 75 % gives 6.75, rounded to 7.
        if (!HasKindTrait(*c, ktZoomFont))
            continue;
        // Labels and track lists fit the new size once.
        FitOnceAround(c, [c, zoom] { c->Font().SetSize(plat::Round(zoom / 100.0 * imsiFontSize(c))); });
        c->Invalidate();
    }
}

void TMainForm::MoveSelectionToEnd(bool toFront)
{
    if (!CheckCdLabelChosen())
        return;
    if (TextEditActive)
        CommitInPlaceEdit();
    if (toFront)
        StretchHandle1->BringAttachedToFront();
    else
        StretchHandle1->SendAttachedToBack();
    // The paper box and then the shadow box go to the back, leaving the shadow lowest and the
    // paper just above it, under every design object.
    CurrentSurface->PaperBox()->SendToBack();
    CurrentSurface->ShadowBox()->SendToBack();
    // An undo step is recorded only when the frame holds objects.
    if (StretchHandle1->HasAttached())
        RecordCdEdit(Options.UndoModifyFlag);
}

void TMainForm::MoveSelectionOneStep(bool forward)
{
    if (!CheckCdLabelChosen())
        return;
    plat::GraphicControl *obj = FirstSelected();
    // Only a selected object lying on the current surface moves.
    if (!obj || obj->Parent() != CurrentSurface)
        return;
    // The object changes places with the next design object above or below.
    QList<plat::GraphicControl *> objects;
    for (plat::GraphicControl *c : CurrentSurface->controls())
        if (IsCdDesignObject(c))
            objects << c;
    const qsizetype at = objects.indexOf(obj);
    const qsizetype to = forward ? at + 1 : at - 1;
    // There is no swap at either end, or when the object is not a design object (index -1). With
    // design objects p, q and r in that order, q moving forward trades places with r.
    const bool swapped = at >= 0 && to >= 0 && to < objects.size();
    if (swapped) {
        const int mine = obj->ZOrderIndex(), theirs = objects[to]->ZOrderIndex();
        // Both z-order indexes are read before either move, then exchanged.
        CurrentSurface->SetChildOrder(obj, theirs);
        CurrentSurface->SetChildOrder(objects[to], mine);
    }
    CurrentSurface->PaperBox()->SendToBack();
    CurrentSurface->ShadowBox()->SendToBack();
    // The guides go back on top after the reorder, whether or not anything moved.
    GuidesToFront();
    CurrentSurface->Invalidate();
    if (swapped)
        RecordCdEdit(Options.UndoModifyFlag);
}

void TMainForm::GuidesToFront()
{
    if (!CurrentSurface)
        return;
    QList<plat::GraphicControl *> guides;
    // The guides are collected first, because bringing one to the front reorders the children
    // being walked.
    for (plat::GraphicControl *c : CurrentSurface->controls())
        if (isA<TGuideShapes>(c))
            guides << c;
    for (plat::GraphicControl *guide : guides)
        guide->BringToFront();
}

void TMainForm::M_SelectClick()
{
    if (!CurrentSurface)
        return;
    if (TextEditActive)
        CommitInPlaceEdit();
    SelectEveryObject();
}

void TMainForm::SelectEveryObject()
{
    // The command takes track lists too, so that the alignments line them up.
    SelectAllOnSurface(CurrentSurface, IsCdDesignObject);
}

void TMainForm::M_DeleteClick()
{
    if (TextEditActive)
        CommitInPlaceEdit();
    deleteSelectionStep();
}

void TMainForm::deleteSelectionStep()
{
    if (Selection().isEmpty())
        return;
    // One undo step covers the whole deletion, and the step always reports success.
    UndoableCdEdit(Options.UndoModifyFlag, [this] {
        DeleteSelection();
        return true;
    });
}

void TMainForm::mmDeleteClick()
{
    // The same command as the Edit menu's Delete.
    M_DeleteClick();
}

void TMainForm::StretchHandle1KeyDown(plat::GraphicControl *, uint16_t &key, plat::TShiftState shift)
{
    // Arrow keys record a move step only when the frame is unlocked and holds objects; Delete
    // takes one undo step, and Ctrl+A selects every design object.
    if (key >= plat::VK_LEFT && key <= plat::VK_DOWN) {
        // The frame has moved its objects by a pixel.
        if (!StretchHandle1->Locked() && StretchHandle1->HasAttached())
            RecordCdEdit(Options.UndoMoveFlag);
    } else if (key == plat::VK_DELETE)
        deleteSelectionStep();
    else if (key == 'A' && (shift & plat::ssCtrl))
        SelectEveryObject();
}

} // namespace sorvane
