// The selection frame's menus and mouse: the right-click menu chosen by the
// kinds of the selected objects, locking, what a release of the frame does
// to curved text and pictures, undo after moves, and the buttons and menu
// items that only forward to other commands.
#include "cdlabel/MainForm.h"

#include "objects/ObjectKindTable.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_OstrelLabel.h"
#include "platform/Numbers.h"
#include "sheet/Handles1.h"
#include "sheet/MainWindowFrame.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

namespace sorvane {

namespace {

// The background pictures of the disc sides keep whatever shape they are
// dragged to.
bool isBackgroundPicture(const plat::GraphicControl *c)
{
    // Matches by object name only, so any control named a_image or b_image counts.
    return c->name() == QLatin1String("a_image") || c->name() == QLatin1String("b_image");
}

} // namespace

// Returns the menu bit of the object's Sorvane kind row. A null control, or one with no kind row,
// weighs 0.
int TMainForm::ObjectClassWeight(const plat::GraphicControl *c)
{
    const ObjectKindRow *row = c ? ObjectKindOf(*c, kpSorvane) : nullptr;
    return row ? row->menuBit : 0;
}

// Builds the popup menus and forwards the selection frame's mouse events to the handlers of this
// form. The alignment and shape buttons are bound by object name.
void TMainForm::wireMenusCommands()
{
    buildObjectPopupMenus();
    StretchHandle1->OnMouseDown = [this](plat::GraphicControl *s, plat::TMouseButton b, plat::TShiftState sh, int x,
                                         int y) { StretchHandle1MouseDown(s, b, sh, x, y); };
    StretchHandle1->OnMouseMove = [this](plat::GraphicControl *s, plat::TShiftState sh, int x, int y) {
        StretchHandle1MouseMove(s, sh, x, y);
    };
    StretchHandle1->OnMouseUp = [this](plat::GraphicControl *s, plat::TMouseButton b, plat::TShiftState sh, int x,
                                       int y) { StretchHandle1MouseUp(s, b, sh, x, y); };
    StretchHandle1->OnDblClick = [this](plat::GraphicControl *s) { StretchHandle1DblClick(s); };
    const std::pair<const char *, void (TMainForm::*)()> buttons[] = {
        {"Obj_LeftAlignBtn", &TMainForm::Obj_LeftAlignBtnClick},
        {"Obj_RightAlignBtn", &TMainForm::Obj_RightAlignBtnClick},
        {"Obj_TopAlignBtn", &TMainForm::Obj_TopAlignBtnClick},
        {"DLineBtn", &TMainForm::DLineBtnClick},
        {"VLineBtn", &TMainForm::VLineBtnClick},
        {"RoundRectBtn", &TMainForm::RoundRectBtnClick}};
    for (const auto &[name, run] : buttons)
        BindToolButton(name, [this, run = run] { (this->*run)(); });
}

// Builds six popup menus. Cut, copy, paste and delete are single actions shared by every menu.
// Each menu gets its own lock and unlock pair, so ChooseObjectPopupMenu can enable one menu's pair
// without changing the others.
void TMainForm::buildObjectPopupMenus()
{
    QAction *cut = NewAction(QStringLiteral("잘라내기"), "pmCut", [this] { CutBtnClick(); });
    QAction *copy = NewAction(QStringLiteral("복사하기"), "pmCopy", [this] { CopyBtnClick(); });
    QAction *paste = NewAction(QStringLiteral("붙여넣기"), "pmPaste", [this] { PasteBtnClick(); });
    QAction *erase = NewAction(QStringLiteral("지우기"), "pmDelete", [this] { mmDeleteClick(); });
    const auto makeMenu = [this](const char *name) {
        auto *menu = new QMenu(this);
        menu->setObjectName(QLatin1String(name));
        return menu;
    };
    const auto clipboard = [&](QMenu *menu) {
        menu->addActions({cut, copy, paste});
        menu->addSeparator();
    };
    // The stacking items in the given order of OrderPopupItems.
    const auto order = [this](QMenu *menu, std::initializer_list<int> items) {
        for (int i : items)
            if (i < OrderPopupItems.size())
                menu->addAction(OrderPopupItems.at(i));
        menu->addSeparator();
    };
    // Adds the shared delete item, then creates this menu's own lock pair and stores it in the
    // members passed by reference.
    const auto lockItems = [&](QMenu *menu, const char *lockName, const char *unlockName, QAction *&lock,
                               QAction *&unlock) {
        menu->addAction(erase);
        lock = NewAction(QStringLiteral("개체잠금"), lockName, [this] { miLockClick(); });
        unlock = NewAction(QStringLiteral("개체해제"), unlockName, [this] { miUnLockClick(); });
        menu->addActions({lock, unlock});
    };
    const auto frameProperty = [&](QMenu *menu, const QString &caption, const char *name) {
        menu->addSeparator();
        // The property item does what a double-click on the selection frame does.
        menu->addAction(NewAction(caption, name, [this] { StretchHandle1DblClick(StretchHandle1); }));
    };
    const std::initializer_list<int> stacking = {0, 1, 2, 3};

    pmDefault = makeMenu("pmDefault");
    clipboard(pmDefault);
    order(pmDefault, stacking);
    lockItems(pmDefault, "miDLock", "miDUnLock", miDLock, miDUnLock);

    pmTextEdit = makeMenu("pmTextEdit");
    clipboard(pmTextEdit);
    order(pmTextEdit, stacking);
    lockItems(pmTextEdit, "miLock", "miUnLock", miLock, miUnLock);
    pmTextEdit->addSeparator();
    miProperty = NewAction(QStringLiteral("속성"), "miProperty", [this] { miPropertyClick(); });
    pmTextEdit->addAction(miProperty);

    pmBarcode = makeMenu("pmBarcode");
    clipboard(pmBarcode);
    order(pmBarcode, stacking);
    lockItems(pmBarcode, "miBLock", "miBUnLock", miBLock, miBUnLock);
    frameProperty(pmBarcode, QStringLiteral("속성"), "miBProperty");

    pmShape = makeMenu("pmShape");
    clipboard(pmShape);
    order(pmShape, stacking);
    // The lambdas capture this, not the action, so they read pmnSolid, pmnDot and pmnDash when
    // clicked, after the members have been assigned.
    pmnSolid = NewAction(QStringLiteral("실      선"), "pmnSolid", [this] { muSolidLineClick(pmnSolid); });
    pmnDot = NewAction(QStringLiteral("점      선"), "pmnDot", [this] { muDotLineClick(pmnDot); });
    pmnDash = NewAction(QStringLiteral("쇄      선"), "pmnDash", [this] { muDashLineClick(pmnDash); });
    for (QAction *a : {pmnSolid, pmnDot, pmnDash}) {
        a->setCheckable(true);
        pmShape->addAction(a);
    }
    pmShape->addSeparator();
    lockItems(pmShape, "miSLock", "miSUnLock", miSLock, miSUnLock);
    pmShape->addSeparator();
    miSProperty = NewAction(QStringLiteral("속성"), "miSProperty", [this] { miSPropertyClick(); });
    pmShape->addAction(miSProperty);

    pmDBImage = makeMenu("pmDBImage");
    clipboard(pmDBImage);
    // Shown as the menu has always shown it; it does nothing, so it is greyed.
    QAction *original = NewAction(QStringLiteral("원본 크기로"), "miImgOriginal", {});
    original->setEnabled(false);
    pmDBImage->addAction(original);
    pmDBImage->addSeparator();
    // The picture menu lists the stacking items in the order 2, 0, 1, 3, not in the order 0 to 3
    // that the other menus use.
    order(pmDBImage, {2, 0, 1, 3});
    lockItems(pmDBImage, "miImgLock", "miImgUnLock", miImgLock, miImgUnLock);
    frameProperty(pmDBImage, QStringLiteral("속      성"), "miImgProperty");

    pmGradient = makeMenu("pmGradient");
    clipboard(pmGradient);
    order(pmGradient, stacking);
    lockItems(pmGradient, "miGLock", "miGUnLock", miGLock, miGUnLock);
    frameProperty(pmGradient, QStringLiteral("속      성"), "miGProperty");
}

// Exactly one item of the pair is enabled: lock when flag is true, unlock otherwise.
void TMainForm::SetLockMenuItems(QAction *lockItem, QAction *unlockItem, bool flag)
{
    lockItem->setEnabled(flag);
    unlockItem->setEnabled(!flag);
}

// The kind weights of the selected objects are added up, and the sum picks the menu. For example,
// one object of weight 128 gives 128 and the shape menu, while one of weight 1 and one of weight
// 128 give 129 and the default menu. An empty selection returns the default menu without touching
// any lock items.
QMenu *TMainForm::ChooseObjectPopupMenu()
{
    const QList<plat::GraphicControl *> sel = Selection();
    if (sel.isEmpty())
        return pmDefault;
    int sum = 0;
    bool locked = false;
    for (const plat::GraphicControl *c : sel) {
        sum += ObjectClassWeight(c);
        // One selected object whose HelpContext is 1 makes the whole selection count as locked,
        // which disables lock and enables unlock.
        locked = locked || c->HelpContext() == 1;
    }
    switch (sum) {
    case 1:
        SetLockMenuItems(miLock, miUnLock, !locked);
        return pmTextEdit;
    case 2:
    case 4:
    case 8:
    case 32:
    case 64:
    case 256:
        SetLockMenuItems(miBLock, miBUnLock, !locked);
        return pmBarcode;
    case 128:
        // The line-style checks are cleared each time the shape menu is chosen.
        for (QAction *a : {pmnSolid, pmnDot, pmnDash})
            a->setChecked(false);
        SetLockMenuItems(miSLock, miSUnLock, !locked);
        return pmShape;
    case 512:
        SetLockMenuItems(miImgLock, miImgUnLock, !locked);
        return pmDBImage;
    default:
        SetLockMenuItems(miDLock, miDUnLock, !locked);
        return pmDefault;
    }
}

void TMainForm::ShowObjectPopupMenu()
{
    QMenu *menu = ChooseObjectPopupMenu();
    // The chosen menu is kept in PopupMenu before it is shown.
    PopupMenu = menu;
    PopUpMenu(menu, QCursor::pos(), PopupHandler);
}

void TMainForm::StretchHandle1MouseDown(plat::GraphicControl *, plat::TMouseButton button, plat::TShiftState, int,
                                        int)
{
    if (button == plat::mbRight)
        ShowObjectPopupMenu();
}

void TMainForm::StretchHandle1MouseMove(plat::GraphicControl *, plat::TShiftState, int, int)
{
    TrackRulerMarks();
    showPointerPosition();
    // The frame reports every move of the pointer over it: only a drag moves.
    if (StretchHandle1->Dragging())
        SelectionMoved = true;
}

// On release, each selected picture except the two side backgrounds keeps its aspect, and each
// curved text is centred on the disc. An undo step is recorded only when a drag moved the
// selection, and the move mark is cleared in either case.
void TMainForm::StretchHandle1MouseUp(plat::GraphicControl *, plat::TMouseButton, plat::TShiftState, int, int)
{
    for (plat::GraphicControl *c : Selection()) {
        if (auto *picture = dynamic_cast<TQV_DBImage *>(c)) {
            if (!isBackgroundPicture(picture))
                KeepPictureAspect(picture);
        } else if (auto *label = dynamic_cast<TQV_OstrelLabel *>(c)) {
            CentreCurvedText(label);
        }
    }
    if (SelectionMoved)
        RecordCdEdit(Options.UndoMoveFlag);
    SelectionMoved = false;
}

bool TMainForm::RingOnDisc() const
{
    if (!CurrentSurface)
        return false;
    const LabelGeometry &g = CurrentSurface->Geometry;
    // A jacket (group 2) never has a ring. A disc has one only when its outer diameter exceeds
    // twice kRingInsetMm.
    return GeometryGroup(g) != 2 && g[gpOuterDiameter] > 2 * kRingInsetMm;
}

// Returns the disc's square in screen pixels at the current zoom, shrunk by insetMm on every side.
// With no current surface it returns an empty rect.
QRect TMainForm::DiscSquare(double insetMm) const
{
    if (!CurrentSurface)
        return {};
    const int zoom = CurrentSurface->ZoomPercent();
    const auto zoomed = [zoom](double mm) {
        // Millimetres become inches, then pixels, then are scaled by the zoom percent. For
        // example, 25.4 mm at P pixels per inch and a 50 % zoom gives P/2 pixels.
        return plat::Round(zoom * (mm / 25.4 * kScreenPixelsPerInch) / 100.0);
    };
    const LabelGeometry &g = CurrentSurface->Geometry;
    const TQV_CDWorkLabel *paper = CurrentSurface->PaperBox();
    if (!RingOnDisc()) {
        // No disc to stand on (a card, a jacket, a case): the largest square
        // of the cell (the front of a jacket or case), centred on it.
        const QRectF cell = GeometryGroup(g) == 2 ? QRectF(g[gpLeft], g[gpTop], g[gpWidth], g[gpHeight])
                                                   : QRectF(0, 0, g[gpWidth], g[gpHeight]);
        const double side = std::min(cell.width(), cell.height());
        // For a cell 120 wide and 100 high at (0, 0), the side is 100 and the square's corner is
        // at (10, 0).
        const QPointF corner = cell.center() - QPointF(side / 2, side / 2);
        return QRect(paper->Left() + zoomed(corner.x() + insetMm), paper->Top() + zoomed(corner.y() + insetMm),
                     zoomed(side - 2 * insetMm), zoomed(side - 2 * insetMm));
    }
    // The side is the outer diameter less the inset on both sides, in pixels.
    const int side = zoomed(g[gpOuterDiameter] - 2 * insetMm);
    // The mini disc's own circle holds its place on the paper.
    if (CurrentSurface == MiniCDR && MiniCDBIgCircle)
        return QRect(MiniCDBIgCircle->Left() + zoomed(insetMm), MiniCDBIgCircle->Top() + zoomed(insetMm), side,
                     side);
    // DiscOrigin is the disc's offset on the paper in millimetres, added to the paper box's pixel
    // position.
    return QRect(paper->Left() + zoomed(DiscOrigin.x() + insetMm), paper->Top() + zoomed(DiscOrigin.y() + insetMm),
                 side, side);
}

void TMainForm::CentreCurvedText(TQV_OstrelLabel *label)
{
    // The text is centred in the disc square inset by 1 mm. No label, or an empty square, leaves
    // it where it is.
    const QRect disc = DiscSquare(1);
    if (!label || disc.isEmpty())
        return;
    // For a square 200 wide at left 10 and a label 50 wide, the left becomes 10 + (200 − 50) / 2 =
    // 85.
    const QPoint at(disc.left() + (disc.width() - label->Width()) / 2,
                    disc.top() + (disc.height() - label->Height()) / 2);
    // A label already centred returns here, so the frame is not rebuilt.
    if (at == QPoint(label->Left(), label->Top()))
        return;
    label->SetBounds(at.x(), at.y(), label->Width(), label->Height());
    // The frame takes its objects again to fit around them where they are.
    const QList<plat::GraphicControl *> sel = Selection();
    if (!sel.contains(label))
        return;
    // The frame's lock state is saved before Detach and restored after the objects are attached
    // again.
    const bool locked = StretchHandle1->Locked();
    StretchHandle1->Detach();
    for (plat::GraphicControl *c : sel)
        StretchHandle1->Attach(c);
    StretchHandle1->SetLocked(locked);
}

// ---- lock -------------------------------------------------------------------------------------

void TMainForm::miLockClick()
{
    // The design is marked as changed only when LockAttached reports that it changed something.
    if (LockAttached(*StretchHandle1, true))
        DesignModified = true;
}

void TMainForm::miUnLockClick()
{
    if (LockAttached(*StretchHandle1, false))
        DesignModified = true;
}

// ---- forwarding handlers ----------------------------------------------------------------------

void TMainForm::mnUndoClick()
{
    UndoCdStep();
}

void TMainForm::mnRedoClick()
{
    RedoCdStep();
}

void TMainForm::Obj_LeftAlignBtnClick()
{
    mnObjLeftAlignClick();
}

void TMainForm::Obj_RightAlignBtnClick()
{
    mnObjRightAlignClick();
}

void TMainForm::Obj_TopAlignBtnClick()
{
    mnObjTopAlignClick();
}

void TMainForm::DLineBtnClick()
{
    // SelectShapeTool takes a plain number; the three line and shape buttons pass 1, 2 and 4.
    SelectShapeTool(1);
}

void TMainForm::VLineBtnClick()
{
    SelectShapeTool(2);
}

void TMainForm::RoundRectBtnClick()
{
    SelectShapeTool(4);
}

} // namespace sorvane
