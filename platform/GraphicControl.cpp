/*
 * Implements windowless controls: a process-wide table of custom cursors over a built-in mapping,
 * setters that ask the parent container to repaint the area affected, and painting through a
 * saved, translated and clipped painter. Mouse and key methods forward to the On… handlers. Focus
 * and mouse capture are held by the topmost container, reached by walking up the parents. Free
 * helpers turn Qt modifiers and buttons into shift states and button values.
 */
#include "platform/GraphicControl.h"

#include "platform/ControlContainer.h"

#include <QHash>
#include <QPainter>

#include <algorithm>
#include <limits>
#include <utility>

namespace plat {

namespace {
QHash<int, QCursor> &customCursors()
{
    // A function-local static, built on first use; registrations last for the whole process.
    static QHash<int, QCursor> c;
    return c;
}
} // namespace

void setCustomCursor(TCursor id, const QCursor &cursor)
{
    customCursors().insert(id, cursor);
}

QCursor cursorFor(TCursor id)
{
    // Registrations are looked up before the switch, so they can replace built-in ids too;
    // crDefault, crArrow and unregistered positive ids end as the arrow.
    auto it = customCursors().constFind(id);
    if (it != customCursors().constEnd())
        return *it;
    switch (id) {
    case crNone: return QCursor(Qt::BlankCursor);
    case crCross: return QCursor(Qt::CrossCursor);
    case crIBeam: return QCursor(Qt::IBeamCursor);
    case crSize:
    case crSizeAll: return QCursor(Qt::SizeAllCursor);
    case crSizeNESW: return QCursor(Qt::SizeBDiagCursor);
    case crSizeNS: return QCursor(Qt::SizeVerCursor);
    case crSizeNWSE: return QCursor(Qt::SizeFDiagCursor);
    case crSizeWE: return QCursor(Qt::SizeHorCursor);
    case crUpArrow: return QCursor(Qt::UpArrowCursor);
    case crHourGlass:
    case crSQLWait: return QCursor(Qt::WaitCursor);
    case crDrag:
    case crMultiDrag: return QCursor(Qt::DragCopyCursor);
    case crNoDrop:
    case crNo: return QCursor(Qt::ForbiddenCursor);
    case crHSplit: return QCursor(Qt::SplitHCursor);
    case crVSplit: return QCursor(Qt::SplitVCursor);
    case crAppStart: return QCursor(Qt::BusyCursor);
    case crHelp: return QCursor(Qt::WhatsThisCursor);
    case crHandPoint: return QCursor(Qt::PointingHandCursor);
    default: return QCursor(Qt::ArrowCursor);
    }
}

GraphicControl::GraphicControl(Component *owner) : Component(owner)
{
    // Any change to the font repaints the control.
    m_font.onChange = [this] { Invalidate(); };
}

GraphicControl::~GraphicControl()
{
    // Expiring the token first lets callers holding aliveToken see the control as gone while it is
    // still being torn down; the font handler is cleared so it no longer calls back into this
    // control.
    m_alive.reset();
    m_font.onChange = nullptr;
    if (m_parent)
        SetParent(nullptr);
}

void GraphicControl::SetBounds(int left, int top, int width, int height)
{
    // The far edges stay inside an int (damaged documents ask for any size).
    constexpr int kMax = std::numeric_limits<int>::max();
    // A positive start caps the length at INT_MAX - start, so left + width cannot overflow: left
    // 2147483000 with width 1000 keeps 647.
    const auto span = [](int start, int length) {
        return std::clamp(length, 0, start > 0 ? kMax - start : kMax);
    };
    // QRect stores the right edge as left + width - 1, so a left of INT_MIN with width 0 would
    // overflow; one above it does not.
    left = std::max(left, std::numeric_limits<int>::min() + 1);
    top = std::max(top, std::numeric_limits<int>::min() + 1);
    const QRect nb(left, top, span(left, width), span(top, height));
    if (nb == m_bounds)
        return;
    // The old area is invalidated before the move and the new one after, so the old place is
    // erased and the new one drawn.
    Invalidate();
    m_bounds = nb;
    Invalidate();
}

void GraphicControl::SetVisible(bool v)
{
    if (v == m_visible)
        return;
    // Invalidate does nothing while hidden, so hiding invalidates before clearing the flag, and
    // showing invalidates after setting it.
    if (!v)
        Invalidate();
    m_visible = v;
    if (v)
        Invalidate();
    if (!v && m_parent)
        m_parent->root()->forgetControl(this);
}

void GraphicControl::SetEnabled(bool e)
{
    if (e == m_enabled)
        return;
    m_enabled = e;
    if (!e && m_parent)
        m_parent->root()->forgetFocus(this);
    Invalidate();
}

void GraphicControl::SetColor(TColor c)
{
    if (c == m_color)
        return;
    m_color = c;
    Invalidate();
}

void GraphicControl::SetParent(ControlContainer *parent)
{
    // m_parent is not assigned here; insertControl and removeControl set it through
    // setParentField.
    if (parent == m_parent || parent == this)
        return;
    if (m_parent)
        m_parent->removeControl(this);
    if (parent)
        parent->insertControl(this);
}

int GraphicControl::ZOrderIndex() const
{
    return m_parent ? m_parent->IndexOf(this) : -1;
}

void GraphicControl::BringToFront()
{
    if (m_parent)
        m_parent->SetChildOrder(this, m_parent->ControlCount() - 1);
}

void GraphicControl::SendToBack()
{
    if (m_parent)
        m_parent->SetChildOrder(this, 0);
}

void GraphicControl::PaintTo(QPainter &painter, int x, int y)
{
    // save and restore keep the translation and clip from reaching later painting; the Canvas is
    // scoped so it ends before restore.
    painter.save();
    painter.translate(x, y);
    painter.setClipRect(PaintRect(), Qt::IntersectClip);
    {
        Canvas c(painter);
        Paint(c);
    }
    painter.restore();
}

void GraphicControl::PaintTo(Canvas &canvas, int x, int y)
{
    // The painter overload works in device coordinates, so the logical point is converted first.
    const QPoint d = canvas.LPtoDP(QPoint(x, y));
    PaintTo(canvas.painter(), d.x(), d.y());
}

QRect GraphicControl::paintArea() const
{
    // Covers drawing that runs past the box and what was painted before: bounds (10,10,20,20) with
    // PaintRect (-2,-2,24,24) gives (8,8,24,24), before the union with m_painted.
    return (m_bounds | PaintRect().translated(m_bounds.topLeft())) | m_painted;
}

void GraphicControl::Invalidate()
{
    // The flag passed is false here for a later repaint and true in Repaint for an immediate one.
    if (m_parent && m_visible && !m_bounds.isEmpty())
        m_parent->invalidateRect(paintArea(), false);
}

void GraphicControl::Repaint()
{
    if (m_parent && m_visible && !m_bounds.isEmpty())
        m_parent->invalidateRect(paintArea(), true);
}

QPoint GraphicControl::ClientToParent(const QPoint &p, const ControlContainer *ancestor) const
{
    QPoint pt = p;
    const GraphicControl *c = this;
    // Adds each level's offset until the ancestor or the top is reached; a null ancestor walks to
    // the top. A control at (5,5) inside a container at (10,20) maps (1,1) to (16,26).
    while (c != ancestor && c->m_parent) {
        pt += c->m_bounds.topLeft();
        c = c->m_parent;
    }
    return pt;
}

void GraphicControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void GraphicControl::MouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void GraphicControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void GraphicControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void GraphicControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void GraphicControl::KeyDown(uint16_t &key, TShiftState shift)
{
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void GraphicControl::KeyUp(uint16_t &key, TShiftState shift)
{
    if (OnKeyUp)
        OnKeyUp(this, key, shift);
}

namespace {
ControlContainer *topContainerOf(const GraphicControl *c)
{
    ControlContainer *top = c->Parent();
    // Without a parent, the control is its own top only when it is a container itself; otherwise
    // there is none and focus and capture calls do nothing.
    if (!top)
        return const_cast<ControlContainer *>(dynamic_cast<const ControlContainer *>(c));
    while (top->Parent())
        top = top->Parent();
    return top;
}
} // namespace

void GraphicControl::SetFocus()
{
    if (ControlContainer *top = topContainerOf(this))
        top->setFocusedControl(this);
}

bool GraphicControl::Focused() const
{
    const ControlContainer *top = topContainerOf(this);
    return top && top->focusedControl() == this;
}

bool GraphicControl::MouseCapture() const
{
    const ControlContainer *top = topContainerOf(this);
    return top && top->captureControl() == this;
}

void GraphicControl::SetMouseCapture(bool capture)
{
    ControlContainer *top = topContainerOf(this);
    if (!top)
        return;
    if (capture)
        top->setCaptureControl(this);
    else if (top->captureControl() == this)
        top->setCaptureControl(nullptr);
}

TShiftState shiftOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons)
{
    static constexpr std::pair<Qt::KeyboardModifier, TShiftState> kKeys[] = {
        {Qt::ShiftModifier, ssShift}, {Qt::AltModifier, ssAlt}, {Qt::ControlModifier, ssCtrl}};
    static constexpr std::pair<Qt::MouseButton, TShiftState> kButtons[] = {
        {Qt::LeftButton, ssLeft}, {Qt::RightButton, ssRight}, {Qt::MiddleButton, ssMiddle}};
    // Bits combine: Shift and Ctrl with the left button held give 1 | 4 | 8 = 13.
    TShiftState s = 0;
    for (const auto &[key, bit] : kKeys)
        if (mods & key)
            s |= bit;
    for (const auto &[button, bit] : kButtons)
        if (buttons & button)
            s |= bit;
    return s;
}

bool buttonOf(Qt::MouseButton b, TMouseButton &out)
{
    switch (b) {
    case Qt::LeftButton: out = mbLeft; return true;
    case Qt::RightButton: out = mbRight; return true;
    case Qt::MiddleButton: out = mbMiddle; return true;
    // Other buttons leave out untouched.
    default: return false;
    }
}

} // namespace plat
