// Editing on the work space: selection, the selection frame's events,
// restacking, locking, the drawing tools and the in-place text edit.
#include "designer/MainForm.h"

#include "desktop/InPlaceMemo.h"
#include "desktop/ObjectRecord.h"
#include "objects/OstrelLabel_Frm.h"
#include "objects/QV_OstrelLabel.h"
#include "objects/Image_frm.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_SerialNumber.h"
#include "objects/QV_ShapeTable.h"
#include "objects/QV_TextEdit.h"
#include "objects/SerialNumber_Frm.h"
#include "objects/SpecialChar_Frm.h"
#include "objects/TextBox_Frm.h"
#include "platform/Canvas.h"
#include "platform/Dialogs.h"
#include "platform/Keys.h"
#include "platform/Numbers.h"
#include "sheet/Handles1.h"
#include "sheet/MainWindowFrame.h"
#include "sheet/QV_WorkSpace.h"
#include "sheet/WorkLabel.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QImage>
#include <QTransform>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QRubberBand>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>

#include <algorithm>

using namespace plat;

namespace {

// Text a new text box starts with. While PlaceholderFlag is set, the first press in the memo
// clears it, and CommitTextEdit drops a box whose first typed line still equals it.
const QString kPlaceholder = QStringLiteral("여기에 입력");

using inplace::IsVerticalFont;
using inplace::TypedLines;

} // namespace

// ---- set-up ------------------------------------------------------------------------

void TMainForm::buildEditing()
{
    // The stretch handle is the selection frame. It is built before anything below uses it
    // (SetGripHost, SelectObj), and its pointer, key and double-click events are routed to the
    // form's StretchHandle1 handlers.
    StretchHandle1 = new TStretchHandle(this);
    StretchHandle1->setName(QStringLiteral("StretchHandle1"));
    StretchHandle1->OnMouseMove = [this](GraphicControl *s, TShiftState sh, int x, int y) {
        StretchHandle1MouseMove(s, sh, x, y);
    };
    StretchHandle1->OnMouseUp = [this](GraphicControl *s, TMouseButton b, TShiftState sh, int x, int y) {
        StretchHandle1MouseUp(s, b, sh, x, y);
    };
    StretchHandle1->OnKeyDown = [this](GraphicControl *s, uint16_t &key, TShiftState sh) {
        StretchHandle1KeyDown(s, key, sh);
    };
    StretchHandle1->OnDblClick = [this](GraphicControl *s) { StretchHandle1DblClick(s); };

    // Press, move and release on the work space's content drive the rubber band: the press starts
    // it, moves stretch it and the release creates or selects.
    ControlContainer *content = WorkSpace->Content();
    content->OnMouseDown = [this](GraphicControl *s, TMouseButton b, TShiftState sh, int x, int y) {
        WorkSpaceMouseDown(s, b, sh, x, y);
    };
    content->OnMouseMove = [this](GraphicControl *s, TShiftState sh, int x, int y) { WorkSpaceMouseMove(s, sh, x, y); };
    content->OnMouseUp = [this](GraphicControl *s, TMouseButton b, TShiftState sh, int x, int y) {
        WorkSpaceMouseUp(s, b, sh, x, y);
    };
    // The gray room around the label takes presses as the work space does.
    ControlContainer *room = QV_WorkSpace1->Content();
    // The room wires only press and release. toWorkSpace maps corners reported in the room's
    // coordinates across to the work space's content.
    room->OnMouseDown = [this](GraphicControl *s, TMouseButton b, TShiftState sh, int x, int y) {
        WorkSpaceMouseDown(s, b, sh, x, y);
    };
    room->OnMouseUp = [this](GraphicControl *s, TMouseButton b, TShiftState sh, int x, int y) {
        WorkSpaceMouseUp(s, b, sh, x, y);
    };
    // A press on a ruler ends an in-place edit.
    for (GraphicControl *ruler : {static_cast<GraphicControl *>(pnl_hruler), static_cast<GraphicControl *>(HRuler1),
                                  static_cast<GraphicControl *>(pnl_vruler), static_cast<GraphicControl *>(VRuler1)})
        ruler->OnMouseDown = [this](GraphicControl *, TMouseButton, TShiftState, int, int) { finishEditOnPressAway(); };
    // The grips of the frame can lie beyond the work space, in the gray room.
    StretchHandle1->SetGripHost(room->widget());
    // One hook forwards every event of the in-place memo to memoEvent; a true result claims the
    // event. It is created once, attached to each new memo by HookEditMemo and detached by
    // DropEditMemo.
    m_memoFilter = new inplace::EventHook(this, [this](QEvent *e) { return memoEvent(e); });

    // Edit menu.
    N18 = N12->addAction(QStringLiteral("전체선택"), this, [this] { SelectAll(); });
    // The same Ctrl+A is also caught by StretchHandle1KeyDown when the frame has the keyboard.
    N18->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    mnDelete = N12->addAction(QStringLiteral("지우기"), this, [this] { mnDeleteClick(); });
    // The Delete key reaches the same DeleteSelection through StretchHandle1KeyDown; both go
    // through UndoableEdit.
    mnDelete->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    N12->addSeparator();
    N58 = N12->addAction(QStringLiteral("개체맨앞으로"), this, [this] { bringToFrontBtnClick(); });
    N59 = N12->addAction(QStringLiteral("개체맨뒤로"), this, [this] { sendToBackBtnClick(); });
    N60 = N12->addAction(QStringLiteral("한칸앞으로"), this, [this] { toBringBtnClick(); });
    N61 = N12->addAction(QStringLiteral("한칸뒤로"), this, [this] { toBackBtnClick(); });
    N12->addSeparator();
    // LockSelection marks the document modified only when LockAttached reports that something
    // changed.
    mnLock = N12->addAction(QStringLiteral("개체잠금"), this, [this] { LockSelection(true); });
    mnUnlock = N12->addAction(QStringLiteral("개체해제"), this, [this] { LockSelection(false); });
    // The item is checkable, so isChecked already holds the toggled state. SetGridSnap writes it
    // back to keep the menu and the frame in agreement.
    mnGridSnap = N12->addAction(QStringLiteral("격자에 맞춤"), this, [this] { SetGridSnap(mnGridSnap->isChecked()); });
    mnGridSnap->setCheckable(true);
    // Insert menu: the text box and the serial number; the other kinds come
    // with their units.
    N30 = N29->addAction(QStringLiteral("텍스트상자"), this, [this] { TextBtnClick(); });
    N35 = N29->addAction(QStringLiteral("일련번호"), this, [this] { SerialNoBtnClick(); });
    mnOstrelLabel = N29->addAction(QStringLiteral("곡선 글자"), this, [this] { OstrelLabelBtnClick(); });
    mnCharTable = N29->addAction(QStringLiteral("문자표"), this, [this] { mnCharTableClick(); });
    // These add their own items here, so they fall between the character table and the picture
    // item in the Insert menu.
    WireBarcodeTools();
    WireZipTools();
    N31 = N29->addAction(QStringLiteral("그림"), this, [this] { ImgBtnClick(); });
    PictureDialogHandler = [](TMainForm *f, const QString &folder) { return RunOpenPictureDialog(f, folder); };
    PicturePropertyHandler = [](TMainForm *f, GraphicControl *o) {
        if (auto *picture = dynamic_cast<TQV_DBImage *>(o))
            f->EditPicture(picture);
    };
    // With rotate set, the picture turns by -90 degrees when leftOrHorizontal is true, else by 90.
    // Without it, the picture mirrors horizontally when leftOrHorizontal is true, else vertically.
    // False means nothing changed: the object is not a picture or holds no image.
    PictureTurnHandler = [](TMainForm *, GraphicControl *o, bool rotate, bool leftOrHorizontal) {
        auto *picture = dynamic_cast<TQV_DBImage *>(o);
        if (!picture || picture->Picture().Empty())
            return false;
        QImage image = picture->Picture().ToBitmap();
        if (rotate)
            image = image.transformed(QTransform().rotate(leftOrHorizontal ? -90 : 90));
        else
            image = image.mirrored(leftOrHorizontal, !leftOrHorizontal);
        picture->Picture().SetBitmap(image);
        picture->Invalidate();
        return true;
    };
    // Gives the image's own pixel size, or an invalid QSize for a non-picture or an empty picture,
    // so callers can test isValid.
    PictureSizeHandler = [](const GraphicControl *o) {
        const auto *picture = dynamic_cast<const TQV_DBImage *>(o);
        return picture && !picture->Picture().Empty() ? QSize(picture->Picture().Width(), picture->Picture().Height())
                                                      : QSize();
    };

    // Looks a tool button up by object name. A missing button is skipped, and a found one is
    // enabled and calls the given member when clicked.
    const auto bind = [this](const char *name, void (TMainForm::*slot)()) {
        if (QToolButton *b = ToolButton(QLatin1String(name))) {
            b->setEnabled(true);
            connect(b, &QToolButton::clicked, this, [this, slot] { (this->*slot)(); });
        }
    };
    bind("TextBtn", &TMainForm::TextBtnClick);
    bind("SerialNoBtn", &TMainForm::SerialNoBtnClick);
    bind("OstrelLabelBtn", &TMainForm::OstrelLabelBtnClick);
    bind("ImgBtn", &TMainForm::ImgBtnClick);
    bind("ClipartBtn", &TMainForm::ClipartBtnClick);
    // The clip-art button reads no hint from label.dat.
    if (QToolButton *b = ToolButton(QStringLiteral("ClipartBtn")))
        b->setToolTip(QStringLiteral("클립아트"));
    bind("bringToFrontBtn", &TMainForm::bringToFrontBtnClick);
    bind("sendToBackBtn", &TMainForm::sendToBackBtnClick);
    bind("toBringBtn", &TMainForm::toBringBtnClick);
    bind("toBackBtn", &TMainForm::toBackBtnClick);
    // The remaining tool bars and menus are built after the editing buttons above are bound.
    buildShapeTools();
    buildTableTools();
    buildStyleBar();
    buildArrangeCommands();
    buildDataLists();
    buildPopupMenus();
    buildOptionCommands();
}

// Every design object placed on the work space must pass through here. A press selects it
// (SelectObj) instead of starting a band, while moves and releases share the work space's
// handlers, so a band begun over an object can still be stretched and ended. A null object is
// ignored.
void TMainForm::WireObject(GraphicControl *object)
{
    if (!object)
        return;
    object->OnMouseDown = [this](GraphicControl *s, TMouseButton b, TShiftState sh, int x, int y) {
        SelectObj(s, b, sh, x, y);
    };
    object->OnMouseMove = [this](GraphicControl *s, TShiftState sh, int x, int y) { WorkSpaceMouseMove(s, sh, x, y); };
    object->OnMouseUp = [this](GraphicControl *s, TMouseButton b, TShiftState sh, int x, int y) {
        WorkSpaceMouseUp(s, b, sh, x, y);
    };
}

// The work label acts as the background: a press on it starts a band, and a click on it ends an
// in-place edit (with the half-second guard). Nothing happens before the work label exists.
void TMainForm::WireWorkLabel()
{
    if (!m_workLabel)
        return;
    m_workLabel->OnMouseDown = [this](GraphicControl *s, TMouseButton b, TShiftState sh, int x, int y) {
        WorkSpaceMouseDown(s, b, sh, x, y);
    };
    m_workLabel->OnMouseMove = [this](GraphicControl *s, TShiftState sh, int x, int y) {
        WorkSpaceMouseMove(s, sh, x, y);
    };
    m_workLabel->OnMouseUp = [this](GraphicControl *s, TMouseButton b, TShiftState sh, int x, int y) {
        WorkSpaceMouseUp(s, b, sh, x, y);
    };
    m_workLabel->OnClick = [this](GraphicControl *s) { WorkSpaceClick(s); };
}

// Undo snapshots are optional: without a handler this does nothing.
void TMainForm::TakeUndoSnapshot()
{
    if (UndoSnapshotHandler)
        UndoSnapshotHandler(this);
}

// ---- mouse ----------------------------------------------------------------------------

void TMainForm::SelectObj(GraphicControl *sender, TMouseButton button, TShiftState shift, int x, int y)
{
    if (!sender)
        return;
    // With a drawing tool armed, a left press on an object starts the band for the new object
    // instead of selecting it. Any other button does nothing in that state.
    if (ToolCode != 0) {
        if (button == mbLeft)
            beginRubberBand(sender, x, y);
        return;
    }
    // FinishTextEdit can delete an edited box that was left empty, which may be the sender itself.
    // The alive token detects that, and the parent check stops a control outside the work space's
    // content from being selected.
    const std::weak_ptr<void> alive = sender->aliveToken();
    FinishTextEdit();
    if (alive.expired() || sender->Parent() != WorkSpace->Content())
        return;
    EnableShapeCombo(false);
    ShowObjectStyle(sender);
    // Without Shift the press replaces the selection; with Shift the sender is added to it.
    if (!(shift & ssShift))
        StretchHandle1->Detach();
    // An object whose HelpContext is 1 puts the frame into its locked state.
    if (sender->HelpContext() == 1)
        StretchHandle1->SetLocked(true);
    // In table-cell mode the object is styled but not attached to the frame.
    if (!TableCellMode)
        StretchHandle1->Attach(sender);
    if (dynamic_cast<TQV_ShapeTable *>(sender))
        ShowTablePanel();
    // The popup is chosen after the selection is set up, so it matches what was just pressed.
    if (button == mbRight)
        ChoosePopupMenu();
}

// Presses within 500 ms of BeginTextEdit are ignored. For example, a double-click opens the edit
// at time t, and its trailing click at t+120 ms must not end it at once.
void TMainForm::finishEditOnPressAway()
{
    if (TextEditActive() && TextEditStartTime.msecsTo(QDateTime::currentDateTime()) > 500)
        FinishTextEdit();
}

// Maps a point from sender's client coordinates to the work space's content. It walks up to the
// sender's top container: when that is the content, or when widgets are missing, ClientToParent
// serves; otherwise the point travels through global screen coordinates between the two widgets.
QPoint TMainForm::toWorkSpace(GraphicControl *sender, const QPoint &p) const
{
    ControlContainer *content = WorkSpace->Content();
    // A sender that is itself a root container is its own top; otherwise the walk starts at its
    // parent.
    ControlContainer *top = dynamic_cast<ControlContainer *>(sender);
    if (!top || top->Parent())
        top = sender->Parent();
    while (top && top->Parent())
        top = top->Parent();
    if (top == content || !top || !top->widget() || !content->widget())
        return sender->ClientToParent(p, content);
    // A control of another container (the gray room): through the widgets.
    const QPoint inTop = sender == top ? p : sender->ClientToParent(p, top);
    return content->widget()->mapFromGlobal(top->widget()->mapToGlobal(inTop));
}

// Keeps a new object's rectangle on the work space. An empty content returns r unchanged. For a
// 400x300 content, (390,100,50,40) is cut to (390,100,10,40), whereas (398,100,50,40) keeps only a
// 2-pixel-wide strip and so moves whole to (350,100,50,40).
QRect TMainForm::keptOnWorkSpace(QRect r) const
{
    const ControlContainer *content = WorkSpace->Content();
    const int w = content->Width(), h = content->Height();
    if (w <= 0 || h <= 0)
        return r;
    // Cut at the edges, as the frame stops a drag there; a band that keeps
    // less than a drag's worth of the work space moves onto it whole.
    const QRect cut = r.intersected(QRect(0, 0, w, h));
    if (cut.width() >= 5 && cut.height() >= 5)
        return cut;
    // After the size is bounded to the content, w - r.width() and h - r.height() are never
    // negative, so each clamp has a valid range.
    r.setSize(r.size().boundedTo(QSize(w, h)));
    r.moveTo(std::clamp(r.left(), 0, w - r.width()), std::clamp(r.top(), 0, h - r.height()));
    return r;
}

void TMainForm::WorkSpaceMouseDown(GraphicControl *sender, TMouseButton button, TShiftState shift, int x, int y)
{
    Q_UNUSED(shift);
    // A press on the work space closes an open weld/divide table panel and redraws.
    if (Pnl_WeldDivide && !Pnl_WeldDivide->isHidden()) {
        HideTablePanel();
        RefreshLabels();
    }
    finishEditOnPressAway();
    // A right press only shows the popup; just a left press starts a band.
    if (button == mbRight)
        ChoosePopupMenu();
    if (button != mbLeft)
        return;
    beginRubberBand(sender, x, y);
}

// The frame is emptied, so a plain band starts from no selection. Both corners are kept in
// sender's client coordinates and converted only when shown or on release.
void TMainForm::beginRubberBand(GraphicControl *sender, int x, int y)
{
    StretchHandle1->Detach();
    setCursor(Qt::CrossCursor);
    RubberSender = sender;
    RubberStart = RubberEnd = QPoint(x, y);
    RubberBandActive = true;
}

void TMainForm::showRubberBand(bool on)
{
    // Turning the band off, or having no sender, hides it.
    if (!on || !RubberSender) {
        HideRubberBand(m_rubberBand);
        return;
    }
    ControlContainer *content = WorkSpace->Content();
    // Both corners are converted into the content's coordinates because the band is drawn on the
    // content's widget.
    ShowRubberBand(m_rubberBand, content->widget(), RubberSender->ClientToParent(RubberStart, content),
                   RubberSender->ClientToParent(RubberEnd, content));
}

void TMainForm::WorkSpaceMouseMove(GraphicControl *sender, TShiftState shift, int x, int y)
{
    // The pointer position is shown for every move, even when no band is active.
    if (sender)
        ShowPointerPosition(x, y);
    TrackRulerGuides();
    if (TableCellMode) {
        // In table-cell mode moves only drive the weld/divide flag, never a band.
        FollowWeldDivideFlag(true);
        return;
    }
    // The band follows only while the left button is held and the moves come from the control that
    // began it. Its corners are in that control's coordinates, so another control's points would
    // mix spaces.
    if (!RubberBandActive || !(shift & ssLeft) || sender != RubberSender)
        return;
    setCursor(Qt::CrossCursor);
    RubberEnd = QPoint(x, y);
    showRubberBand(true);
}

void TMainForm::WorkSpaceMouseUp(GraphicControl *sender, TMouseButton button, TShiftState shift, int x, int y)
{
    Q_UNUSED(shift);
    if (TableCellMode) {
        FollowWeldDivideFlag(false);
        return;
    }
    if (!RubberBandActive || button != mbLeft)
        return;
    ControlContainer *content = WorkSpace->Content();
    GraphicControl *from = RubberSender && sender == RubberSender ? RubberSender : sender;
    RubberEnd = QPoint(x, y);
    showRubberBand(false);
    QPoint a = toWorkSpace(from, RubberStart);
    QPoint b = toWorkSpace(from, RubberEnd);
    // The corners are normalised so a is the top-left. For example, a drag from (100,80) to
    // (40,20) gives a=(40,20) and b=(100,80).
    if (b.x() < a.x())
        std::swap(a.rx(), b.rx());
    if (b.y() < a.y())
        std::swap(a.ry(), b.ry());
    // Repaints the content so no trace of the band is left.
    content->Invalidate();
    StretchHandle1->Detach();
    // Only an object-creating band is kept on the work space; a selecting band uses its raw
    // corners.
    if (ToolCode != 0) {
        const QRect kept = keptOnWorkSpace(QRect(a, QSize(b.x() - a.x(), b.y() - a.y())));
        a = kept.topLeft();
        b = a + QPoint(kept.width(), kept.height());
    }
    if (ToolCode == tcTextEdit) {
        CreateTextBox(a, b);
    } else if (ToolCode == tcOstrelShape) {
        CreateShape(a, b);
    } else if (ToolCode == tcGradient) {
        CreateGradient(a, b);
    } else if (ToolCode != 0) {
        // Other tool codes create nothing here; the tool is just disarmed.
        ToolCode = 0; // the other kinds' tools come with their units
    } else {
        EnableLineGap(false);
        EnableShapeCombo(false);
        // QRect built from two points includes the second one, so b-(1,1) makes the width exactly
        // b.x-a.x. For a=(10,10) and b=(50,30), the rectangle is 40x20, and SelectInRubberBand's
        // right edge comes back to 50.
        SelectInRubberBand(QRect(a, b - QPoint(1, 1)));
    }
    // The band state is cleared on every branch, so the next press starts fresh.
    RubberBandActive = false;
    RubberSender = nullptr;
    unsetCursor();
    RestoreWorkSpaceCursor();
    // A band selects: what it creates marks the document itself.
}

void TMainForm::WorkSpaceClick(GraphicControl *sender)
{
    Q_UNUSED(sender);
    finishEditOnPressAway();
}

// The frame reports every pointer move over it. HandleMoved is set only during a drag and is read
// and cleared on release, so a plain click on the frame records no undo step.
void TMainForm::StretchHandle1MouseMove(GraphicControl *sender, TShiftState shift, int x, int y)
{
    Q_UNUSED(sender);
    Q_UNUSED(shift);
    Q_UNUSED(x);
    Q_UNUSED(y);
    // The frame reports every move of the pointer over it: only a drag moves.
    if (StretchHandle1->Dragging())
        HandleMoved = true;
    TrackRulerGuides();
}

// m_placed keeps, for each placed object, the zoom it was placed at, its bounds as last noted
// (placed) and its bounds at 100 % (at100). Only the sides that changed are unscaled, so dragging
// just the right grip leaves the stored left, top and height exactly as they were instead of
// re-rounding them.
void TMainForm::noteMoved(GraphicControl *c)
{
    // The object's bounds at 100 % follow what the frame did: a side that
    // did not change keeps its own 100 % value.
    const auto it = m_placed.find(c);
    // An object with no record, one already destroyed, or a missing work label leaves nothing to
    // update.
    if (it == m_placed.end() || it->second.alive.expired() || !m_workLabel)
        return;
    Placed &p = it->second;
    const int z = p.zoom;
    const QRect r = c->BoundsRect();
    QRect at = p.at100;
    if (r.left() != p.placed.left())
        at.moveLeft(UnscaleByZoom(z, r.left()));
    if (r.top() != p.placed.top())
        at.moveTop(UnscaleByZoom(z, r.top()));
    // A side the frame folded onto the other keeps at least one unit.
    if (r.width() != p.placed.width())
        at.setWidth(std::max(r.width() > 0 ? 1 : 0, UnscaleByZoom(z, r.width())));
    if (r.height() != p.placed.height())
        at.setHeight(std::max(r.height() > 0 ? 1 : 0, UnscaleByZoom(z, r.height())));
    p.at100 = at;
    // The next call compares against these bounds, so each change is unscaled once.
    p.placed = r;
}

void TMainForm::StretchHandle1MouseUp(GraphicControl *sender, TMouseButton button, TShiftState shift, int x, int y)
{
    Q_UNUSED(sender);
    Q_UNUSED(button);
    Q_UNUSED(shift);
    Q_UNUSED(x);
    Q_UNUSED(y);
    // Only a single selected picture is kept to its image's aspect; KeepPictureAspect receives
    // null when the object is not a picture.
    if (StretchHandle1->GetAttachedCount() == 1)
        KeepPictureAspect(dynamic_cast<TQV_DBImage *>(FirstSelected()));
    for (GraphicControl *c : Selection()) {
        noteMoved(c);
    }
    // The undo step is recorded only when the frame was actually dragged.
    if (HandleMoved)
        RecordEdit(Options.UndoMoveFlag);
    HandleMoved = false;
    RefreshLabels();

}

void TMainForm::StretchHandle1KeyDown(GraphicControl *sender, uint16_t &key, TShiftState shift)
{
    Q_UNUSED(sender);
    // The arrow keys form one contiguous virtual-key range. This handler moves nothing itself: it
    // records the selection's new bounds and one undo step, unless the frame is locked or empty,
    // and returns so arrows never reach the branches below.
    if (key >= VK_LEFT && key <= VK_DOWN) {
        if (!StretchHandle1->Locked() && StretchHandle1->HasAttached()) {
            for (GraphicControl *c : Selection())
                noteMoved(c);
            RecordEdit(Options.UndoMoveFlag);
        }
        return;
    }
    if (key == VK_DELETE) {
        // RefreshLabels runs even when nothing was selected.
        if (!Selection().isEmpty())
            UndoableEdit(Options.UndoModifyFlag, [this] { DeleteSelection(); });
        RefreshLabels();
    } else if (key == 'A' && (shift & ssCtrl)) {
        SelectAll();
    }
}

void TMainForm::StretchHandle1DblClick(GraphicControl *sender)
{
    Q_UNUSED(sender);
    // The first selected object's class decides. This is the one place a
    // kind's property dialog is chosen: the dialogs are in objects/, but which
    // of them this program opens, and the undo step, modified flag and handles
    // around each, are the window's; the dialogs of the shapes, barcodes and
    // postal objects come with their units.
    GraphicControl *obj = FirstSelected();
    // The order of tests decides which dialog opens. A picture is matched by its exact class name,
    // tables open nothing, and each Edit*Object call returns true when it handled the object,
    // which stops the chain.
    if (obj && obj->className() == QLatin1String("TQV_DBImage")) {
        if (PicturePropertyHandler)
            PicturePropertyHandler(this, obj);
        return;
    }
    if (dynamic_cast<TQV_ShapeTable *>(obj))
        return;
    if (EditShapeObject(obj))
        return;
    if (auto *serial = dynamic_cast<TQV_SerialNumber *>(obj)) {
        // The dialog edits a temporary copy, and the object is overwritten only on OK. Auto-size
        // is turned off before the copy is taken.
        TSerialNumberForm dlg(this);
        serial->SetAutoSize(false);
        TSerialNumberForm::CopySerialNumber(dlg.tmpSerialNumber, serial);
        if (runModal(dlg) == mrOk) {
            TSerialNumberForm::CopySerialNumber(serial, dlg.tmpSerialNumber);
            // On OK the frame is emptied, and the undo snapshot is taken after the change.
            StretchHandle1->Detach();
            if (Options.UndoModifyFlag)
                TakeUndoSnapshot();
            Modified = true;
        }
        return;
    }
    if (EditBarcodeObject(obj))
        return;
    if (EditZipObject(obj))
        return;
    if (dynamic_cast<TQV_GuideLabel *>(obj)) {
        ShowMessage(QStringLiteral("텍스트 편집할 수 있는 개체가 아닙니다."));
        return;
    }
    if (dynamic_cast<TQV_OstrelLabel *>(obj)) {
        OstrelLabelPropertyClick();
        return;
    }
    // Only a text box reaches the in-place edit; every other kind returned above.
    if (auto *box = dynamic_cast<TQV_TextEdit *>(obj))
        BeginTextEdit(box);
}

// ---- selection ---------------------------------------------------------------------------

GraphicControl *TMainForm::FirstSelected() const
{
    // Guards against the frame not existing yet; index 0 is the first attached control.
    return StretchHandle1 ? StretchHandle1->GetAttachedControl(0) : nullptr;
}

QList<GraphicControl *> TMainForm::Selection() const
{
    // Needs buildEditing to have run, as the frame is used without a null check.
    return StretchHandle1->AttachedControls();
}

namespace {
// Sets the style bar from the traits of the selected objects' classes, and leaves it alone for an
// empty selection. Both tests run in order. With neither trait present the second test wins,
// leaving the line gap off and the shape combo on. With only ktShapeBar the result is the same,
// with only ktVelloraTextBar both are off, and with both traits nothing changes.
void applyStyleBarRule(TMainForm *form, const QList<GraphicControl *> &sel)
{
    if (sel.isEmpty())
        return;
    // By each object's own class.
    const auto has = [&](unsigned trait) {
        return std::any_of(sel.begin(), sel.end(),
                           [trait](const GraphicControl *c) { return ClassHasKindTrait(*c, trait); });
    };
    if (!has(ktShapeBar)) {
        form->EnableLineGap(false);
        form->EnableShapeCombo(false);
    }
    if (!has(ktVelloraTextBar)) {
        form->EnableLineGap(false);
        form->EnableShapeCombo(true);
    }
}
} // namespace

namespace {
// The shown design objects of the work space, taken whole before any is
// attached: attaching moves the handle within the same list.
QList<GraphicControl *> shownObjects(const ControlContainer &content, const TMainForm &form)
{
    // Only visible design objects are listed.
    QList<GraphicControl *> objects;
    for (int i = 0; i < content.ControlCount(); ++i)
        if (GraphicControl *c = content.Controls(i); form.IsDesignObject(c) && c->Visible())
            objects << c;
    return objects;
}
} // namespace

void TMainForm::SelectAll()
{
    // Adds to whatever is already attached; hidden objects are left out.
    for (GraphicControl *c : shownObjects(*WorkSpace->Content(), *this))
        StretchHandle1->Attach(c);
    applyStyleBarRule(this, Selection());
}

void TMainForm::SelectInRubberBand(const QRect &rect)
{
    // x2 and y2 lie one past the rectangle's last pixel, the ends that WorkSpaceMouseUp's minus
    // one was taken for. LiesInBand decides which bounds count as inside the band.
    const int x1 = rect.left(), y1 = rect.top(), x2 = rect.left() + rect.width(), y2 = rect.top() + rect.height();
    for (GraphicControl *c : shownObjects(*WorkSpace->Content(), *this))
        if (LiesInBand(c->BoundsRect(), QPoint(x1, y1), QPoint(x2, y2)))
            StretchHandle1->Attach(c);
    applyStyleBarRule(this, Selection());
}

void TMainForm::DeleteSelection()
{
    // The list is taken before Detach empties the frame, and detaching first leaves the frame
    // holding no object that is about to be deleted.
    const QList<GraphicControl *> sel = Selection();
    if (!sel.isEmpty())
        StretchHandle1->Detach();
    for (int i = int(sel.size()) - 1; i >= 0; --i) {
        // Each record is erased before its object is deleted, so noteMoved can never find a record
        // for a freed object. Deletion runs from the last selected to the first.
        m_placed.erase(sel[i]);
        delete sel[i];
    }
    // Modified is set only when something was deleted; the table panel is hidden either way.
    if (!sel.isEmpty())
        Modified = true;
    HideTablePanel();
}

void TMainForm::StackSelection(bool toFront)
{
    if (!m_workLabel)
        return;
    // The edit is finished first because committing it can attach its box to the frame. A locked
    // or empty frame blocks restacking.
    FinishTextEdit();
    if (!StretchHandle1->HasAttached() || StretchHandle1->Locked())
        return;
    if (toFront)
        StretchHandle1->BringAttachedToFront();
    else
        StretchHandle1->SendAttachedToBack();
    // The work label goes back behind every object after the whole selection is moved, so it stays
    // the background.
    m_workLabel->SendToBack();
    RecordEdit(Options.UndoModifyFlag);
}

void TMainForm::StepSelection(bool forward)
{
    if (!m_workLabel)
        return;
    FinishTextEdit();
    // Only the first selected object steps, exchanging places with its nearest design-object
    // neighbour in child order.
    GraphicControl *obj = FirstSelected();
    if (!obj || StretchHandle1->Locked())
        return;
    ControlContainer *content = WorkSpace->Content();
    // Design objects in child order (the work label, the frame and the rest
    // keep their places relative to them).
    QList<GraphicControl *> objects;
    for (int i = 0; i < content->ControlCount(); ++i)
        if (isModelObject(content->Controls(i)))
            objects << content->Controls(i);
    const int at = int(objects.indexOf(obj));
    const int to = forward ? at + 1 : at - 1;
    // Nothing happens when the object is not a design object (at is -1) or is already at the end
    // in that direction.
    if (at < 0 || to < 0 || to >= int(objects.size()))
        return;
    // Exchange places with the neighbour.
    const int mine = obj->ZOrderIndex(), theirs = objects[to]->ZOrderIndex();
    content->SetChildOrder(obj, theirs);
    content->SetChildOrder(objects[to], mine);
    // After the exchange the work label returns to the back and the frame to the front, so neither
    // is covered or lifted by the swap.
    m_workLabel->SendToBack();
    StretchHandle1->BringToFront();
    content->Invalidate();
    RecordEdit(Options.UndoModifyFlag);
}

void TMainForm::LockSelection(bool lock)
{
    if (LockAttached(*StretchHandle1, lock))
        Modified = true;
}

void TMainForm::SetGridSnap(bool on)
{
    StretchHandle1->SetSnapToGrid(on);
    // The menu item can be missing when this runs before the Edit menu is built.
    if (mnGridSnap)
        mnGridSnap->setChecked(on);
}

bool TMainForm::GridSnap() const
{
    return StretchHandle1->SnapToGrid();
}

void TMainForm::EnableLineGap(bool on)
{
    // The flag keeps the state even when there is no button to show it.
    LineGapEnabled = on;
    if (LineGapBtn)
        LineGapBtn->setEnabled(on);
}

void TMainForm::EnableShapeCombo(bool on)
{
    // As with the line gap, the flag holds the state whether or not the combo box exists.
    ShapeComboEnabled = on;
    if (ShapeComboBox)
        ShapeComboBox->setEnabled(on);
}

void TMainForm::mnDeleteClick()
{
    // Nothing is deleted until a label is chosen. The edit is finished first, so a box just
    // committed or dropped by it is handled before the selection is read.
    if (!CheckLabelChosen())
        return;
    FinishTextEdit();
    if (!Selection().isEmpty())
        UndoableEdit(Options.UndoModifyFlag, [this] { DeleteSelection(); });
    RefreshLabels();
}

void TMainForm::bringToFrontBtnClick()
{
    // Each stacking command works only once a label is chosen.
    if (CheckLabelChosen())
        StackSelection(true);
}

void TMainForm::sendToBackBtnClick()
{
    if (CheckLabelChosen())
        StackSelection(false);
}

void TMainForm::toBringBtnClick()
{
    if (CheckLabelChosen())
        StepSelection(true);
}

void TMainForm::toBackBtnClick()
{
    if (CheckLabelChosen())
        StepSelection(false);
}

// ---- drawing tools ----------------------------------------------------------------------

void TMainForm::TextBtnClick()
{
    FinishTextEdit();
    if (!m_workLabel)
        return;
    StretchHandle1->Detach();
    // Only arms the tool: the box is made when the band is released, through WorkSpaceMouseUp and
    // CreateTextBox.
    ToolCode = tcTextEdit;
    WorkSpace->Content()->SetCursor(crCross);
    SetToolCursor(QStringLiteral("Text"));
}

void TMainForm::CreateTextBox(const QPoint &start, const QPoint &end)
{
    // Without a work label the zoom counts as 100 %.
    const int zoom = m_workLabel ? m_workLabel->ZoomPercent() : 100;
    QRect r(start, QSize(end.x() - start.x(), end.y() - start.y()));
    // A click without a drag gives the box its default size.
    if (r.width() < 5 || r.height() < 5)
        r = keptOnWorkSpace(QRect(r.topLeft(), QSize(zoom * 160 / 100, zoom * 60 / 100)));
    auto *box = new TQV_TextEdit(this);
    box->SetParent(WorkSpace->Content());
    box->SetBounds(r.left(), r.top(), r.width(), r.height());
    WireObject(box);
    box->SetColor(clWhite);
    box->SetTransparent(true);
    box->Font().SetName(QStringLiteral("굴림"));
    // The unscaled size is kept separately from the shown one. For example, size 10 at 150 % is
    // kept as 10 and shown as Round(15.0) = 15.
    box->SetImsiFontSize(FontSizeBoxValue);
    box->Font().SetSize(Round(FontSizeBoxValue * zoom / 100.0));
    box->SetImsiZoom(zoom);
    box->Font().SetCharset(DEFAULT_CHARSET);
    // Both line lists start as the placeholder; writeMemoBack later fills WWTMemo with the wrapped
    // lines and WWFMemo with the typed ones.
    box->SetWWTMemo({kPlaceholder});
    box->SetWWFMemo({kPlaceholder});
    // With the flag set, BeginTextEdit selects the placeholder so the first keystroke replaces it.
    PlaceholderFlag = true;
    BeginTextEdit(box);
    // The tool is disarmed once the box is made, so the next band selects again.
    ToolCode = 0;
    EnableLineGap(true);
    EnableShapeCombo(false);
    WorkSpace->Content()->SetCursor(crDefault);
    RestoreWorkSpaceCursor();
}

void TMainForm::SerialNoBtnClick()
{
    FinishTextEdit();
    if (!m_workLabel)
        return;
    WorkSpace->Content()->SetCursor(crCross);
    SetToolCursor(QStringLiteral("Serial"));
    StretchHandle1->Detach();
    // The generator is seeded from the clock. bounded(30, 70) excludes 70, so each coordinate
    // falls between 30 and 69, and repeated serial numbers do not land exactly on each other.
    QRandomGenerator random{uint32_t(QDateTime::currentMSecsSinceEpoch())};
    const QPoint start(random.bounded(30, 70), random.bounded(30, 70));
    CreateSerialNumber(start, start + QPoint(120, 30));
}

void TMainForm::CreateSerialNumber(const QPoint &start, const QPoint &end)
{
    TSerialNumberForm dlg(this);
    // The object is made only on OK, and is deleted again when the dialog leaves its caption
    // empty.
    if (runModal(dlg) == mrOk) {
        auto *serial = new TQV_SerialNumber(this);
        TSerialNumberForm::CopySerialNumber(serial, dlg.tmpSerialNumber);
        serial->SetAutoSize(false);
        serial->SetParent(WorkSpace->Content());
        // The width starts at 100; the height comes from the two points, 30 from SerialNoBtnClick.
        serial->SetBounds(start.x(), start.y(), 100, end.y() - start.y());
        WireObject(serial);
        serial->SetTransparent(true);
        // The next text box or curved label starts at the serial number's font size.
        FontSizeBoxValue = serial->Font().Size();
        const QString text = serial->Caption();
        if (text.isEmpty()) {
            delete serial;
        } else {
            // The snapshot comes after the object exists, so undo can restore it. The width set
            // after it is (caption length + 1) times the font height's magnitude: a 5-character
            // caption with a font height of -12 gets 6 * 12 = 72.
            if (Options.UndoCreateFlag)
                TakeUndoSnapshot();
            StretchHandle1->Attach(serial);
            // The frame widens the object with it.
            StretchHandle1->SetWidth((int(text.size()) + 1) * std::abs(serial->Font().Height()));
        }
    }
    // Runs on OK, on cancel and on an empty caption alike.
    ToolCode = 0;
    RefreshLabels();
    WorkSpace->Content()->SetCursor(crDefault);
    RestoreWorkSpaceCursor();
}

// ---- text box dialog, special characters, curved labels ---------------------------------

void TMainForm::miPropertyClick()
{
    auto *box = dynamic_cast<TQV_TextEdit *>(FirstSelected());
    if (!box)
        return;
    // The dialog receives the same snapshot step to call as it needs, and it runs again after a
    // successful edit.
    const auto snapshot = [this] {
        if (Options.UndoModifyFlag)
            TakeUndoSnapshot();
    };
    if (TQV_TextEditFrm::Edit(this, box, m_workLabel ? m_workLabel->ZoomPercent() : 100, snapshot)) {
        // A larger font never leaves the text cut off: the box grows to it.
        box->RenderToMetafile();
        QSize need = box->NaturalSize();
        // At 90 or 270 degrees the natural size is turned. For example, a natural 200x40 needs
        // 40x200, so a 100x100 box grows to 100x200.
        if (box->Angle() == 90 || box->Angle() == 270)
            need.transpose();
        // The box only ever grows; noteMoved then records the new 100 % bounds.
        if (need.width() > box->Width() || need.height() > box->Height()) {
            box->SetBounds(box->Left(), box->Top(), std::max(box->Width(), need.width()),
                           std::max(box->Height(), need.height()));
            noteMoved(box);
        }
        snapshot();
        Modified = true;
    }
    // The frame is emptied whether or not the dialog was accepted.
    StretchHandle1->Detach();
    RefreshLabels();
}

void TMainForm::mnCharTableClick()
{
    // The characters go into an open edit: without one they would be lost.
    if (!m_editMemo) {
        ShowMessage(kCharTableNeedsEdit);
        return;
    }
    const QString text = ChooseSpecialCharacters(this);
    // The memo is tested again because the character dialog is modal and the edit could end while
    // it is open. Clearing the flag makes the commit keep the inserted text.
    if (m_editMemo && !text.isEmpty()) {
        PlaceholderFlag = false;
        m_editMemo->insertPlainText(text);
        m_editMemo->setFocus();
    }
}

void TMainForm::OstrelLabelBtnClick()
{
    FinishTextEdit();
    if (!m_workLabel)
        return;
    WorkSpace->Content()->SetCursor(crCross);
    StretchHandle1->Detach();
    const int zoom = m_workLabel->ZoomPercent();
    // A square in the middle of the label, as large as the label allows.
    const int side = std::max(40, std::min({m_workLabel->Width(), m_workLabel->Height(), zoom * 250 / 100}) - 10);
    const QPoint start(m_workLabel->Left() + (m_workLabel->Width() - side) / 2,
                       m_workLabel->Top() + (m_workLabel->Height() - side) / 2);
    CreateOstrelLabel(start, start + QPoint(side, side));
}

void TMainForm::CreateOstrelLabel(const QPoint &start, const QPoint &end)
{
    const int zoom = m_workLabel ? m_workLabel->ZoomPercent() : 100;
    TOstrelLabelFrm dlg(this);
    // The dialog is preset to the default font and the last font size, never less than 1.
    dlg.Cbo_FontName->setEditText(QStringLiteral("굴림"));
    dlg.Cbo_FontSize->setEditText(QString::number(std::max(1, FontSizeBoxValue)));
    if (runModal(dlg) == mrOk) {
        auto *label = new TQV_OstrelLabel(this);
        label->SetParent(WorkSpace->Content());
        label->SetBounds(start.x(), start.y(), end.x() - start.x(), end.y() - start.y());
        WireObject(label);
        // The dialog applies its settings only after the bounds are set and the object is wired.
        dlg.ApplyToOstrelLabel(label, zoom);
        if (Options.UndoCreateFlag)
            TakeUndoSnapshot();
        StretchHandle1->Attach(label);
        Modified = true;
    }
    // The tool is reset and the cursor restored even when the dialog is cancelled.
    ToolCode = 0;
    RefreshLabels();
    WorkSpace->Content()->SetCursor(crDefault);
    RestoreWorkSpaceCursor();
}

void TMainForm::OstrelLabelPropertyClick()
{
    auto *label = dynamic_cast<TQV_OstrelLabel *>(FirstSelected());
    if (!label)
        return;
    TOstrelLabelFrm dlg(this);
    // The dialog starts from the selected label's settings, and the label changes only on OK.
    dlg.LoadFromOstrelLabel(label);
    if (runModal(dlg) == mrOk) {
        if (Options.UndoModifyFlag)
            TakeUndoSnapshot();
        dlg.ApplyToOstrelLabel(label, m_workLabel ? m_workLabel->ZoomPercent() : 100);
        if (Options.UndoModifyFlag)
            TakeUndoSnapshot();
        Modified = true;
    }
    // The frame is emptied after the dialog whichever way it closed.
    StretchHandle1->Detach();
    RefreshLabels();
}

// ---- in-place text edit -----------------------------------------------------------------

namespace {
// A memo laid over a box: position, size, colour, font, alignment, lines.
void layMemoOver(QPlainTextEdit *memo, TQV_TextEdit *box)
{
    inplace::StyleMemoLike(memo, box, false);
    // A box with VertFlag set keeps the memo's own fixed size. Otherwise a vertical font swaps the
    // box's width and height, and other boxes get 20 spare pixels in each direction for typing.
    int w = inplace::kMemoOwnSize.width(), h = inplace::kMemoOwnSize.height();
    if (!box->VertFlag()) {
        if (IsVerticalFont(box->Font())) {
            w = box->Height();
            h = box->Width();
        } else {
            w = box->Width() + 20;
            h = box->Height() + 20;
        }
    }
    // The memo sits one pixel up and left of the box; CommitTextEdit adds that pixel back.
    memo->setGeometry(box->Left() - 1, box->Top() - 1, w, h);
    // The memo shows the typed lines (WWFMemo), not the wrapped ones.
    memo->setPlainText(box->WWFMemo().join(QLatin1Char('\n')));
}
} // namespace

void TMainForm::BeginTextEdit(TQV_TextEdit *box)
{
    if (!box)
        return;
    // Only one in-place edit exists at a time: a running one is committed first.
    if (TextEditActive())
        FinishTextEdit();
    // The start time feeds the 500 ms guard in finishEditOnPressAway.
    TextEditStartTime = QDateTime::currentDateTime();
    m_editMemo = inplace::NewEditMemo(WorkSpace->Content()->widget(), QStringLiteral("TextEditMemo"));
    layMemoOver(m_editMemo, box);
    inplace::HookEditMemo(m_editMemo, m_memoFilter);
    m_editedBox = box;
    // The alive token lets the commit tell whether the box was destroyed during the edit.
    m_editedAlive = box->aliveToken();
    // The starting state is kept so CommitTextEdit can tell whether anything changed and whether
    // the box was new.
    m_editStart = inplace::RememberEditStart(box, PlaceholderFlag);
    box->SetAutoSize(false);
    if (!StretchHandle1->Locked())
        StretchHandle1->Detach();
    // The box is hidden while the memo stands in its place, and shown again on commit.
    box->Hide();
    m_editMemo->show();
    m_editMemo->setFocus();
    if (PlaceholderFlag) {
        m_editMemo->setPlainText(kPlaceholder);
        QTextCursor cur = m_editMemo->textCursor();
        cur.select(QTextCursor::Document);
        m_editMemo->setTextCursor(cur);
    }
}

bool TMainForm::memoEvent(QEvent *event)
{
    QPlainTextEdit *memo = m_editMemo;
    if (!memo)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Undo and redo keys are the window's commands, not the memo's own
        // typing history: left unclaimed, they reach the Edit menu's items.
        return memoUndoKey(static_cast<QKeyEvent *>(event)) != nullptr;
    case QEvent::MouseButtonPress:
        // A press clears the placeholder, but the event is not claimed, so the memo still places
        // its cursor.
        if (PlaceholderFlag)
            memo->clear();
        PlaceholderFlag = false;
        return false;
    case QEvent::KeyPress:
    case QEvent::InputMethod: {
        if (event->type() == QEvent::KeyPress) {
            // Without a shortcut match (the window not active) the command
            // runs once the key has been delivered: it frees the memo.
            if (QAction *command = memoUndoKey(static_cast<QKeyEvent *>(event))) {
                // Claiming the key keeps the memo from applying its own undo as well.
                QMetaObject::invokeMethod(command, &QAction::trigger, Qt::QueuedConnection);
                return true;
            }
        }
        // Only typing can enlarge the memo; any other key passes through unclaimed.
        if (!inplace::IsTyping(event))
            return false;
        PlaceholderFlag = false;
        // Growth is measured with the edited box's font size taken as a magnitude, or, when the
        // box is gone, with the memo font's point size, at least 1.
        const int points = m_editedBox && !m_editedAlive.expired() ? std::abs(m_editedBox->Font().Size())
                                                                  : qMax(1, QFontInfo(memo->font()).pointSize());
        inplace::GrowForTyping(memo, event, points);
        return false;
    }
    default:
        return false;
    }
}

QAction *TMainForm::memoUndoKey(const QKeyEvent *key) const
{
    // A key counts as undo or redo when it matches the platform's standard sequence or the
    // action's own shortcut. Null means the key is neither, or the action does not exist.
    const QKeySequence pressed(key->keyCombination());
    if (key->matches(QKeySequence::Undo) || (muUndo && pressed == muUndo->shortcut()))
        return muUndo;
    if (key->matches(QKeySequence::Redo) || (muRedo && pressed == muRedo->shortcut()))
        return muRedo;
    return nullptr;
}

QStringList TMainForm::wrappedMemoLines(QPlainTextEdit *memo) const
{
    return inplace::WrappedLines(memo);
}

void TMainForm::writeMemoBack(QPlainTextEdit *memo, TQV_TextEdit *box)
{
    // The wrapped lines, as shown, go to WWTMemo and the typed lines to WWFMemo, the list
    // layMemoOver loads back.
    box->SetWWTMemo(wrappedMemoLines(memo));
    box->SetWWFMemo(TypedLines(memo));
    box->SetAutoSize(false);
}

void TMainForm::CommitTextEdit()
{
    if (!TextEditActive())
        return;
    QPlainTextEdit *memo = m_editMemo;
    TQV_TextEdit *box = m_editedAlive.expired() ? nullptr : m_editedBox;
    const QStringList lines = TypedLines(memo);
    // The box is kept only when it still exists, the memo has text, and the first typed line is
    // not the placeholder.
    const bool keep = box && !memo->toPlainText().isEmpty() && lines.first() != kPlaceholder;
    bool changed = false;
    // When nothing changed, the box is shown as it was and selected again, and the document stays
    // unmodified.
    if (keep && !inplace::EditChangesBox(memo, m_editStart)) {
        memo->hide();
        inplace::ShowUnchanged(box, m_editStart);
        StretchHandle1->Attach(box);
    } else if (keep) {
        memo->hide();
        writeMemoBack(memo, box);
        // The box keeps its place: the memo lies one pixel outside it.
        const QRect g = memo->geometry();
        int w = g.width(), h = g.height();
        // layMemoOver swapped the sides for a vertical font, so they are swapped back before the
        // box takes the memo's size.
        if (IsVerticalFont(box->Font()) && !box->VertFlag())
            std::swap(w, h);
        box->SetBounds(g.left() + 1, g.top() + 1, w, h);
        box->Show();
        if (box->VertFlag())
            box->FitToText();
        StretchHandle1->Attach(box);
        TextChangedFlag = true;
        changed = true;
    } else {
        // An empty or destroyed edit drops the box. Dropping a box made for this edit does not
        // count as a change, while removing an existing one does.
        if (box) {
            m_placed.erase(box);
            delete box;
            // A box made for this edit and left without text was never there.
            changed = !m_editStart.isNew;
        }
        m_editedBox = nullptr;
        m_editedAlive.reset();
    }
    // The pointer is cleared before the memo is dropped, so memoEvent ignores any event raised
    // while it is torn down.
    m_editMemo = nullptr;
    inplace::DropEditMemo(memo, m_memoFilter);
    PlaceholderFlag = false;
    if (changed)
        Modified = true;
    RefreshLabels();
}

void TMainForm::FinishTextEdit()
{
    if (!TextEditActive())
        return;
    // After the commit, m_editedBox still points at a kept box and is null when the box was
    // dropped.
    CommitTextEdit();
    if (m_editedBox && !m_editedAlive.expired() && m_editedBox->VertFlag())
        m_editedBox->FitToText();
    // A text change gets a snapshot when either the modify or the create undo option is on. The
    // flag is cleared so the next edit starts unmarked.
    if (TextChangedFlag && (Options.UndoModifyFlag || Options.UndoCreateFlag))
        TakeUndoSnapshot();
    TextChangedFlag = false;
}

void TMainForm::RewrapTextBox(TQV_TextEdit *box)
{
    if (!box)
        return;
    // A memo that is never shown recomputes the wrapping at the box's current font and size.
    QPlainTextEdit memo;
    layMemoOver(&memo, box);
    if (box->VertFlag()) {
        // For a box with VertFlag set, the memo becomes a square 20 pixels larger than its longer
        // side.
        const int side = std::max(memo.width(), memo.height()) + 20;
        memo.resize(side, side);
    }
    box->SetAutoSize(false);
    writeMemoBack(&memo, box);
    const QRect g = memo.geometry();
    // The box takes the memo's geometry, then fits itself to the text when VertFlag is set.
    box->SetBounds(g.left(), g.top(), g.width(), g.height());
    if (box->VertFlag())
        box->FitToText();
}
