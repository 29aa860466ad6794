#pragma once
// The selection frame of the design surface: a transparent control on top of
// the objects it selects, in the same container, painting only small square
// grips. It moves the attached objects when dragged or nudged by the arrow
// keys, resizes a single attached object by its eight grips, snaps to a grid,
// can be locked, and passes presses that miss the attached objects on to
// whatever lies beneath. A control being freed leaves the selection first.
//
// Usage:
//   TStretchHandle frame(owner);
//   frame.OnMouseUp = ...;                  // write positions back
//   frame.Attach(shape);                    // shape->Parent() becomes the frame's
//   frame.Attach(other);                    // Shift+click adds
//   frame.Detach();
#include "platform/GraphicControl.h"

#include <QList>
#include <QPointer>
#include <optional>
#include <stdexcept>

// Raised when a control that cannot be selected is attached.
class QWidget;

class EBadChild : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TStretchHandle : public plat::GraphicControl {
public:
    // Hidden, disabled, 24 x 24, GridX = GridY = 1, nothing attached.
    explicit TStretchHandle(plat::Component *owner = nullptr);
    ~TStretchHandle() override;

    QString className() const override { return QStringLiteral("TStretchHandle"); }
    // The control's properties, then Color (clBlack), SecondaryColor (clGray),
    // Locked (False), GridX, GridY (stored default 8), SnapToGrid (False),
    // DragCursor (crDrag), Enabled (True), Visible (True), ShowHint (False).
    const plat::PropertyList &publishedProperties() const override;

    // Published ---------------------------------------------------------------
    // Grip colour with one object attached (Color()/SetColor() of the control).
    plat::TColor SecondaryColor() const { return FSecondaryColor; }
    void SetSecondaryColor(plat::TColor value);
    bool Locked() const { return FLocked; }
    void SetLocked(bool value) { FLocked = value; }
    // Snap steps in pixels, 1..32.
    int GridX() const { return FGridX; }
    void SetGridX(int value);
    int GridY() const { return FGridY; }
    void SetGridY(int value);
    // True when a step exceeds 1; true sets both to 8, false both to 1.
    bool SnapToGrid() const { return FGridX > 1 || FGridY > 1; }
    void SetSnapToGrid(bool value);
    plat::TCursor DragCursor() const { return FDragCursor; }
    void SetDragCursor(plat::TCursor value) { FDragCursor = value; }
    // Fired at the end of every Attach that raised nothing.
    plat::TControlNotifyEvent OnAttach;

    // Selection ---------------------------------------------------------------
    // Adds a control (nullptr or one already attached changes nothing but
    // fires OnAttach). A control of another parent detaches all first. The
    // frame joins the control's parent, grows to hold it, comes to the front,
    // takes the mouse capture and the focus. The frame itself or a container
    // that holds the frame raises EBadChild.
    void Attach(plat::GraphicControl *control);
    // Empties the selection, unlocks, hides and disables the frame (24 x 24).
    void Detach();
    // Restack the attached controls in attach order, then the frame to the
    // front; nothing when empty or Locked.
    void BringAttachedToFront();
    void SendAttachedToBack();
    int GetAttachedCount() const { return int(FAttachedList.size()); }
    // nullptr for an empty list or a negative index; an index past the end
    // throws std::out_of_range.
    plat::GraphicControl *GetAttachedControl(int index) const;
    bool HasAttached() const { return !FAttachedList.isEmpty(); }
    // The attached controls in attach order.
    QList<plat::GraphicControl *> AttachedControls() const { return FAttachedList; }
    // p (parent coordinates) in an attached control's rectangle grown by 2.
    bool IsOverAttached(const QPoint &p) const;
    // Removes the first attached control whose grown rectangle holds p;
    // the frame keeps its bounds.
    bool DetachAt(const QPoint &p);

    // Moves and resizes every attached control by the change of the frame's
    // bounds, then the frame; nothing moves while Locked.
    void SetBounds(int left, int top, int width, int height) override;

    // The grip a drag works on: 0 move, 1 top-left, 2 top-right, 3 bottom-left,
    // 4 bottom-right, 5 top, 6 left, 7 bottom, 8 right.
    int DragGrip() const { return FDragGrip; }
    bool Dragging() const { return FDragging; }
    // The frame bounds a drag to (x, y) (frame coordinates) would give: the
    // objects follow the pointer's travel exactly, their left/top (and for a
    // resize their size) snapped to the grid; at least 5 x 5.
    QRect GetDragRect(int x, int y) const;

    // The grip squares in frame coordinates: four corners per attached
    // control, with one control also the four side grips.
    QList<QRect> GripRects() const;
    // A widget holding the parent's widget (e.g. the scroll box around the
    // work space): the grips are also drawn on a layer of it and taken from
    // there, so grips beyond the parent's edges can be seen and grabbed.
    void SetGripHost(QWidget *host);
    // The layer on the grip host (nullptr without a host).
    QWidget *GripLayer() const;

    void Paint(plat::Canvas &canvas) override;
    void Invalidate() override;
    void SetVisible(bool v) override;
    void MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
    void MouseMove(plat::TShiftState shift, int x, int y) override;
    void MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
    void KeyDown(uint16_t &key, plat::TShiftState shift) override;

protected:
    void notification(plat::Component *c, plat::Operation op) override;

private:
    int SnapX(int v) const { return (v / FGridX) * FGridX; }
    int SnapY(int v) const { return (v / FGridY) * FGridY; }
    void setFrameBounds(const QRect &r);
    QPoint clampToParent(int x, int y) const;
    void DrawDragRect(int x, int y, bool active);
    void ForwardMouseMessage(bool up, plat::TMouseButton button, plat::TShiftState shift, const QPoint &p);
    void focusIfShown();
    void removeAttached(int index);
    void syncGripLayer();

    QList<plat::GraphicControl *> FAttachedList;
    plat::TColor FSecondaryColor = plat::clGray;
    bool FLocked = false;
    int FGridX = 1;
    int FGridY = 1;
    plat::TCursor FDragCursor = plat::crDrag;
    QPoint FDragOrigin;
    int FDragGrip = 0;
    bool FDragging = false;
    QRect FDragRect;
    // The press (parent coordinates) that attached the first control while
    // the left button is still down: a drag started by it counts from there.
    std::optional<QPoint> m_pressOrigin;
    // The outline shown while dragging (a child of the parent, owned here
    // unless the parent freed it with its children).
    plat::GraphicControl *outline() const { return m_outlineAlive.expired() ? nullptr : m_outline; }
    plat::GraphicControl *m_outline = nullptr;
    std::weak_ptr<void> m_outlineAlive;
    QPointer<QWidget> m_gripHost;
    QPointer<QWidget> m_gripLayer;
};

// Marks every attached control locked (help context 1) or free (0) and locks
// or frees the frame with them; false when nothing is attached.
bool LockAttached(TStretchHandle &frame, bool lock);
