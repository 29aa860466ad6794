#pragma once
// Controls without a window of their own: bounds in the parent's coordinates,
// painting into a canvas whose origin is the control's top-left corner and
// which is clipped to the control, and mouse events handed over by the
// parent container.
#include "platform/Canvas.h"
#include "platform/Component.h"
#include "platform/Graphics.h"

#include <QCursor>
#include <QRect>
#include <functional>
#include <memory>

namespace plat {

class ControlContainer;

enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

// TShiftState as a set.
using TShiftState = uint8_t;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16,
                      ssMiddle = 32, ssDouble = 64;

// The shift state of Qt's keyboard modifiers and pressed buttons.
TShiftState shiftOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons);
// The button of a Qt mouse button; false for buttons without one.
bool buttonOf(Qt::MouseButton b, TMouseButton &out);

// Cursor identifiers of the class library; positive ids are the program's own.
using TCursor = int;
constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4,
                  crSize = -5, crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9,
                  crUpArrow = -10, crHourGlass = -11, crDrag = -12, crNoDrop = -13,
                  crHSplit = -14, crVSplit = -15, crMultiDrag = -16, crSQLWait = -17, crNo = -18,
                  crAppStart = -19, crHelp = -20, crHandPoint = -21, crSizeAll = -22;
// The Qt cursor of an id; ids registered with setCustomCursor come first.
QCursor cursorFor(TCursor id);
void setCustomCursor(TCursor id, const QCursor &cursor);

using TControlNotifyEvent = std::function<void(class GraphicControl *sender)>;
using TMouseEvent = std::function<void(GraphicControl *sender, TMouseButton button,
                                       TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(GraphicControl *sender, TShiftState shift, int x, int y)>;
// Key is a virtual key code (Keys.h); a handler may change it (0 = handled).
using TKeyEvent = std::function<void(GraphicControl *sender, uint16_t &key, TShiftState shift)>;

class GraphicControl : public Component {
public:
    explicit GraphicControl(Component *owner = nullptr);
    // Leaves its parent first.
    ~GraphicControl() override;

    QString className() const override { return QStringLiteral("TGraphicControl"); }
    // Tag, Left, Top, Width, Height, Cursor, Hint, HelpContext (see
    // GraphicsProperties.h); descendants name this list as their base.
    const PropertyList &publishedProperties() const override;

    int Left() const { return m_bounds.left(); }
    int Top() const { return m_bounds.top(); }
    int Width() const { return m_bounds.width(); }
    int Height() const { return m_bounds.height(); }
    void SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
    void SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
    void SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
    void SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }
    // Invalidates the old and the new area. Negative sizes are taken as 0.
    virtual void SetBounds(int left, int top, int width, int height);
    QRect BoundsRect() const { return m_bounds; }
    QRect ClientRect() const { return QRect(0, 0, Width(), Height()); }

    bool Visible() const { return m_visible; }
    virtual void SetVisible(bool v);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool e);
    const QString &Hint() const { return m_hint; }
    void SetHint(const QString &h) { m_hint = h; }
    bool ShowHint() const { return m_showHint; }
    void SetShowHint(bool v) { m_showHint = v; }
    TCursor Cursor() const { return m_cursor; }
    void SetCursor(TCursor c) { m_cursor = c; }
    // Objects use 1 as their lock marker.
    int HelpContext() const { return m_helpContext; }
    void SetHelpContext(int v) { m_helpContext = v; }
    TColor Color() const { return m_color; }
    void SetColor(TColor c);
    // Changes repaint the control.
    TFont &Font() { return m_font; }
    const TFont &Font() const { return m_font; }
    void SetFont(const TFont &f) { m_font.Assign(f); }

    ControlContainer *Parent() const { return m_parent; }
    // Joins the new parent on top of its z-order; nullptr leaves the parent.
    virtual void SetParent(ControlContainer *parent);
    // Index in the parent's z-order (0 = back), -1 without parent.
    int ZOrderIndex() const;
    void BringToFront();
    void SendToBack();

    // Paints the control; the canvas origin is the control's top-left corner
    // and the canvas is clipped to PaintRect.
    virtual void Paint(Canvas &canvas) { Q_UNUSED(canvas); }
    // Where Paint may draw, in the control's coordinates: its client area,
    // or more for a control whose drawing runs past its box as it prints.
    virtual QRect PaintRect() const { return ClientRect(); }
    // Paints the control into any canvas at (x, y) of that canvas's device,
    // clipped to PaintRect (thumbnails, pictures of controls).
    void PaintTo(QPainter &painter, int x, int y);
    // The same at a logical point of a canvas.
    void PaintTo(Canvas &canvas, int x, int y);
    // Asks the parent to paint the control's area again, later or now.
    virtual void Invalidate();
    virtual void Repaint();
    // Maps a point between the control and its top container.
    QPoint ClientToParent(const QPoint &p, const ControlContainer *ancestor = nullptr) const;

    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TControlNotifyEvent OnClick;
    TControlNotifyEvent OnDblClick;

    // Called by the container; the defaults call the events.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void Click();
    virtual void DblClick();

    // Keyboard: the top container hands key presses to its focused control
    // (or to itself when none has the focus). The defaults fire the events.
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    virtual void KeyDown(uint16_t &key, TShiftState shift);
    virtual void KeyUp(uint16_t &key, TShiftState shift);
    // Makes this control the focused one of its top container and gives that
    // container's widget the keyboard focus. Nothing without a parent.
    void SetFocus();
    bool Focused() const;
    // Mouse capture in the top container: while held, every mouse event goes
    // to this control. Releasing the last button also releases it.
    bool MouseCapture() const;
    void SetMouseCapture(bool capture);

    // A token that expires when the control is freed (for callers that run
    // handlers which may free it).
    std::weak_ptr<void> aliveToken() const { return m_alive; }
    // True when this control is ancestor (or the same as) c.
    virtual bool isAncestorOf(const GraphicControl *c) const { return c == this; }

protected:
    // The parent of this control changes its children (insert or remove).
    friend class ControlContainer;
    void setParentField(ControlContainer *p) { m_parent = p; }

private:
    // The bounds, the area PaintRect gives and the area last painted.
    QRect paintArea() const;

    QRect m_bounds = QRect(0, 0, 0, 0);
    // The parent's area the control last painted (PaintRect where it stood).
    QRect m_painted;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_showHint = false;
    QString m_hint;
    TCursor m_cursor = crDefault;
    int m_helpContext = 0;
    TColor m_color = clBtnFace;
    TFont m_font;
    ControlContainer *m_parent = nullptr;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace plat
