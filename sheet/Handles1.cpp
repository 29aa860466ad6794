/*
 * Implements a selection frame for form design: TStretchHandle sits on the parent of the controls
 * attached to it, spans their union grown by a few pixels and paints grip squares at each
 * control's corners, plus the edge midpoints when only one is attached. A left press over an
 * attached control arms a drag; MouseMove then tracks it with a dotted DragOutline or, when idle,
 * picks the grip under the pointer, and MouseUp turns the final drag rectangle into SetBounds,
 * which shifts every attached control by the same deltas. Other presses are forwarded to the
 * control beneath. GripLayerWidget repeats the grips on a real widget of a chosen host, and the
 * frame keeps it placed through syncGripLayer on each Invalidate and SetVisible.
 */
#include "sheet/Handles1.h"

#include "platform/ControlContainer.h"
#include "platform/GraphicsProperties.h"
#include "platform/Keys.h"
#include "sheet/ObjectSetter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QRegion>
#include <QWidget>
#include <cmath>

using namespace plat;

namespace {

// The dotted rectangle shown where the objects would go while dragging.
class DragOutline : public GraphicControl {
public:
    explicit DragOutline(Component *owner) : GraphicControl(owner) { SetEnabled(false); }
    QString className() const override { return QStringLiteral("TStretchHandleOutline"); }
    void Paint(Canvas &canvas) override
    {
        if (Width() < 1 || Height() < 1)
            return;
        QPainter &p = canvas.painter();
        QPen pen(Qt::black);
        pen.setStyle(Qt::DotLine);
        pen.setCosmetic(true);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(0, 0, Width() - 1, Height() - 1);
    }
};

// The grip area of a control: its bounds with 2 pixels added on each side, e.g. (30, 40, 100, 20)
// gives (28, 38, 104, 24).
QRect grown(const GraphicControl *c)
{
    return c->BoundsRect().adjusted(-2, -2, 2, 2);
}

// Walks Parent() up to the container that has none; a null start returns null.
ControlContainer *topContainer(ControlContainer *c)
{
    while (c && c->Parent())
        c = c->Parent();
    return c;
}

// The grips again on a widget above the frame's parent: it lies over the
// frame, shows only the grip squares (its mask) and hands the mouse input on
// them to the frame in the frame's own coordinates. It follows the frame and
// every widget between the frame's parent and the host.
class GripLayerWidget : public QWidget {
public:
    GripLayerWidget(TStretchHandle *frame, QWidget *host) : QWidget(host), m_frame(frame)
    {
        setObjectName(QStringLiteral("StretchHandleGrips"));
        setMouseTracking(true);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }
    // Removes its filter from every widget it still watches.
    ~GripLayerWidget() override { watch({}); }

    // Places the layer over the frame (origin: the frame's top-left corner
    // in the coordinates of top's widget) or hides it.
    void follow(QWidget *top, const QPoint &origin, bool shown)
    {
        // The widgets from top up to, but not including, the host; a move or resize of any of them
        // shifts where the frame appears on the host.
        QList<QWidget *> chain;
        QWidget *host = parentWidget();
        for (QWidget *w = top; w && w != host; w = w->parentWidget())
            chain << w;
        // mapTo below needs host to be an ancestor of top; otherwise nothing is watched and the
        // layer hides.
        const bool inside = top && host && host->isAncestorOf(top);
        watch(inside ? chain : QList<QWidget *>());
        const QList<QRect> grips = m_frame->GripRects();
        if (!inside || !shown || grips.isEmpty() || !top->isVisibleTo(host)) {
            hide();
            return;
        }
        QRegion region;
        for (const QRect &r : grips)
            region += r;
        setGeometry(QRect(top->mapTo(host, origin), QSize(m_frame->Width(), m_frame->Height())));
        // Only grip pixels belong to the layer, so presses elsewhere fall through to the widgets
        // under it.
        setMask(region);
        raise();
        show();
        update();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
            // Any change along the chain runs follow again through the frame's Invalidate and
            // syncGripLayer.
            m_frame->Invalidate();
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Canvas canvas(p);
        // The layer has the frame's origin and size, so the frame's own Paint draws the grips in
        // place.
        m_frame->Paint(canvas);
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        TMouseButton b;
        const QPoint p = e->position().toPoint();
        if (buttonOf(e->button(), b))
            m_frame->MouseDown(b, shiftOf(e->modifiers(), e->buttons()), p.x(), p.y());
        showCursor();
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        const QPoint p = e->position().toPoint();
        m_frame->MouseMove(shiftOf(e->modifiers(), e->buttons()), p.x(), p.y());
        showCursor();
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        TMouseButton b;
        const QPoint p = e->position().toPoint();
        if (buttonOf(e->button(), b))
            m_frame->MouseUp(b, shiftOf(e->modifiers(), e->buttons()), p.x(), p.y());
        showCursor();
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        TMouseButton b;
        if (!buttonOf(e->button(), b))
            return;
        // DblClick may destroy the frame; an expired token means it must not be touched further.
        const std::weak_ptr<void> alive = m_frame->aliveToken();
        if (b == mbLeft) {
            m_frame->DblClick();
            if (alive.expired())
                return;
        }
        const QPoint p = e->position().toPoint();
        // The double click is also passed on as a press carrying ssDouble.
        m_frame->MouseDown(b, TShiftState(shiftOf(e->modifiers(), e->buttons()) | ssDouble), p.x(), p.y());
    }

private:
    void showCursor()
    {
        if (m_frame->Cursor() == crDefault)
            unsetCursor();
        else
            setCursor(cursorFor(m_frame->Cursor()));
    }
    void watch(const QList<QWidget *> &chain)
    {
        QList<QPointer<QWidget>> next;
        for (QWidget *w : chain)
            next << QPointer<QWidget>(w);
        // Filters come off widgets that left the chain and go onto new ones only, so no widget
        // gets the filter twice.
        for (const QPointer<QWidget> &w : m_watched)
            if (w && !chain.contains(w.data()))
                w->removeEventFilter(this);
        for (QWidget *w : chain) {
            bool known = false;
            for (const QPointer<QWidget> &o : m_watched)
                known = known || o.data() == w;
            if (!known)
                w->installEventFilter(this);
        }
        m_watched = next;
    }

    TStretchHandle *m_frame;
    QList<QPointer<QWidget>> m_watched;
};

} // namespace

TStretchHandle::TStretchHandle(Component *owner) : GraphicControl(owner)
{
    SetColor(clBlack);
    GraphicControl::SetBounds(0, 0, 24, 24);
    SetVisible(false);
    SetEnabled(false);
}

// The grip layer and the drag outline belong to the frame and are deleted with it.
TStretchHandle::~TStretchHandle()
{
    delete m_gripLayer.data();
    delete outline();
    m_outline = nullptr;
}

const PropertyList &TStretchHandle::publishedProperties() const
{
    static const PropertyList list =
        describe<TStretchHandle>(QStringLiteral("TStretchHandle"), &controlProperties())
            .color("Color", &TStretchHandle::Color, &TStretchHandle::SetColor)
            .def(clBlack)
            .color("SecondaryColor", &TStretchHandle::SecondaryColor, &TStretchHandle::SetSecondaryColor)
            .def(clGray)
            .boolean("Locked", &TStretchHandle::Locked, &TStretchHandle::SetLocked)
            .def(false)
            .integer("GridX", &TStretchHandle::GridX, &TStretchHandle::SetGridX)
            .def(8)
            .integer("GridY", &TStretchHandle::GridY, &TStretchHandle::SetGridY)
            .def(8)
            .boolean("SnapToGrid", &TStretchHandle::SnapToGrid, &TStretchHandle::SetSnapToGrid)
            .def(false)
            .cursor("DragCursor", &TStretchHandle::DragCursor, &TStretchHandle::SetDragCursor)
            .def(crDrag)
            .boolean("Enabled", &TStretchHandle::Enabled, &TStretchHandle::SetEnabled)
            .def(true)
            .boolean("Visible", &TStretchHandle::Visible, &TStretchHandle::SetVisible)
            .def(true)
            .boolean("ShowHint", &TStretchHandle::ShowHint, &TStretchHandle::SetShowHint)
            .def(false)
            .build();
    return list;
}

void TStretchHandle::SetSecondaryColor(TColor value)
{
    if (!assignChanged(FSecondaryColor, value))
        return;
    Invalidate();
}

void TStretchHandle::SetGridX(int value)
{
    // Grid steps are kept between 1 and 32, e.g. 0 becomes 1 and 40 becomes 32.
    FGridX = std::clamp(value, 1, 32);
}

void TStretchHandle::SetGridY(int value)
{
    FGridY = std::clamp(value, 1, 32);
}

void TStretchHandle::SetSnapToGrid(bool value)
{
    // Switching snapping sets both grid steps: 8 when on, 1 when off.
    FGridX = FGridY = value ? 8 : 1;
}

// ---- selection

void TStretchHandle::setFrameBounds(const QRect &r)
{
    GraphicControl::SetBounds(r.left(), r.top(), r.width(), r.height());
}

void TStretchHandle::focusIfShown()
{
    if (Visible() && Enabled())
        SetFocus();
}

void TStretchHandle::Attach(GraphicControl *control)
{
    // A null control changes nothing but still fires OnAttach.
    if (control) {
        auto *container = dynamic_cast<ControlContainer *>(control);
        if (control == this || (container && container->isAncestorOf(this)))
            throw EBadChild("Handles can not be attached to a Form!");
    }
    if (control && !FAttachedList.contains(control)) {
        // All attached controls share one parent: a control on another parent starts a new
        // selection.
        if (HasAttached() && control->Parent() != Parent())
            Detach();
        const QRect cr = control->BoundsRect();
        if (!HasAttached()) {
            SetParent(control->Parent());
            DrawDragRect(0, 0, false);
            FDragRect = QRect();
            SetEnabled(true);
            SetVisible(true);
            // The frame reaches 2 pixels beyond the control at left and top and 3 at right and
            // bottom: control (30, 40, 100, 20) gives frame (28, 38, 105, 25).
            setFrameBounds(QRect(cr.left() - 2, cr.top() - 2, cr.width() + 5, cr.height() + 5));
        } else {
            // Further controls widen the frame to the union; right and bottom here are the
            // objects' edges, 3 pixels inside the frame.
            const int left = std::min(Left(), cr.left() - 2);
            const int top = std::min(Top(), cr.top() - 2);
            const int right = std::max(Left() + Width() - 3, cr.left() + cr.width());
            const int bottom = std::max(Top() + Height() - 3, cr.top() + cr.height());
            setFrameBounds(QRect(left, top, right - left + 3, bottom - top + 3));
        }
        FAttachedList.append(control);
        // Asks for a Remove notification when the control goes away, handled in notification.
        freeNotification(control);
        m_pressOrigin.reset();
        ControlContainer *top = topContainer(Parent());
        // When the left button is already down in the top container, the press point is stored in
        // the parent's coordinates so MouseMove can start the drag from it.
        if (top && top->isButtonDown(mbLeft) && !FDragging)
            m_pressOrigin = top->pressPos() - Parent()->ClientToParent(QPoint(0, 0), top);
        // Grip 0 means a drag moves the objects instead of resizing them.
        FDragGrip = 0;
        BringToFront();
        // Takes the mouse capture so the following moves come to the frame.
        SetMouseCapture(true);
        focusIfShown();
        Invalidate();
    }
    if (OnAttach)
        OnAttach(this);
}

void TStretchHandle::Detach()
{
    for (GraphicControl *c : FAttachedList)
        removeFreeNotification(c);
    FAttachedList.clear();
    FLocked = false;
    DrawDragRect(0, 0, false);
    setFrameBounds(QRect(Left(), Top(), 24, 24));
    SetEnabled(false);
    SetVisible(false);
    FDragRect = QRect();
    m_pressOrigin.reset();
}

void TStretchHandle::removeAttached(int index)
{
    // Unlike notification, this never calls Detach, even when the list becomes empty.
    GraphicControl *c = FAttachedList.takeAt(index);
    removeFreeNotification(c);
    Invalidate();
}

void TStretchHandle::notification(Component *c, Operation op)
{
    GraphicControl::notification(c, op);
    if (op != Operation::Remove)
        return;
    for (int i = 0; i < FAttachedList.size(); ++i) {
        if (static_cast<Component *>(FAttachedList[i]) != c)
            continue;
        if (!c->isDestroying()) {
            // Only its owner changed: keep watching it.
            freeNotification(c);
            return;
        }
        // A destroyed control leaves the list; the frame hides once none is left.
        FAttachedList.removeAt(i);
        if (FAttachedList.isEmpty())
            Detach();
        else
            Invalidate();
        return;
    }
}

void TStretchHandle::BringAttachedToFront()
{
    // Does nothing with no selection or while locked.
    if (!HasAttached() || FLocked)
        return;
    for (GraphicControl *c : FAttachedList)
        c->BringToFront();
    BringToFront();
    focusIfShown();
}

void TStretchHandle::SendAttachedToBack()
{
    if (!HasAttached() || FLocked)
        return;
    for (GraphicControl *c : FAttachedList)
        c->SendToBack();
    // Raised after the controls moved, so the grips stay above them.
    BringToFront();
    focusIfShown();
}

GraphicControl *TStretchHandle::GetAttachedControl(int index) const
{
    // An empty list or a negative index gives null; an index past the end throws.
    if (FAttachedList.isEmpty() || index < 0)
        return nullptr;
    if (index >= FAttachedList.size())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return FAttachedList[index];
}

bool TStretchHandle::IsOverAttached(const QPoint &p) const
{
    for (const GraphicControl *c : FAttachedList)
        if (grown(c).contains(p))
            return true;
    return false;
}

bool TStretchHandle::DetachAt(const QPoint &p)
{
    for (int i = 0; i < FAttachedList.size(); ++i) {
        if (grown(FAttachedList[i]).contains(p)) {
            removeAttached(i);
            return true;
        }
    }
    return false;
}

void TStretchHandle::SetBounds(int left, int top, int width, int height)
{
    // A locked frame ignores every move and size, from drags and arrow keys alike.
    if (FLocked)
        return;
    // Moving the frame's left from 28 to 36 gives dl = 8 and each control's left grows by 8; a
    // width change adds the same dw to every control.
    const int dl = left - Left(), dt = top - Top(), dw = width - Width(), dh = height - Height();
    // Copy: a handler of a moved control may change the selection.
    const QList<GraphicControl *> list = FAttachedList;
    for (GraphicControl *c : list)
        if (FAttachedList.contains(c))
            c->SetBounds(c->Left() + dl, c->Top() + dt, c->Width() + dw, c->Height() + dh);
    GraphicControl::SetBounds(left, top, width, height);
}

// ---- painting

QList<QRect> TStretchHandle::GripRects() const
{
    QList<QRect> grips;
    const bool single = FAttachedList.size() == 1;
    // Rectangles as left, top, right, bottom (right and bottom excluded).
    auto add = [&](int l, int t, int r, int b) { grips << QRect(l, t, r - l, b - t); };
    for (const GraphicControl *c : FAttachedList) {
        // For a single control just attached, l and t are 0 and r, b are Width() - 1 and Height()
        // - 1, as the frame is one pixel wider and higher than the grown bounds.
        const QRect g = grown(c).translated(-Left(), -Top());
        const int l = g.left(), t = g.top(), r = g.left() + g.width(), b = g.top() + g.height();
        // Order matters: MouseMove maps the first eight rectangles to corners top-left, top-right,
        // bottom-left, bottom-right, then top, bottom, left and right midpoints.
        add(l, t, l + 5, t + 5);
        add(r - 5, t, r, t + 5);
        add(l, b - 5, l + 5, b);
        add(r - 5, b - 5, r, b);
        if (single) {
            // Midpoint grips are 5 pixels wide, from 2 before to 2 after the midpoint.
            const int mx = l + (r - l) / 2;
            const int my = t + (b - t) / 2;
            add(mx - 2, t, mx + 3, t + 5);
            add(mx - 2, b - 5, mx + 3, b);
            add(l, my - 2, l + 5, my + 3);
            add(r - 5, my - 2, r, my + 3);
        }
    }
    return grips;
}

void TStretchHandle::Paint(Canvas &canvas)
{
    if (FAttachedList.isEmpty())
        return;
    canvas.Brush().SetColor(FAttachedList.size() == 1 ? Color() : FSecondaryColor);
    canvas.Brush().SetStyle(bsSolid);
    for (const QRect &r : GripRects())
        canvas.FillRect(r);
}

void TStretchHandle::SetGripHost(QWidget *host)
{
    // Setting the same host keeps the layer; a new host gets a new layer and a null host none.
    if (host == m_gripHost.data())
        return;
    delete m_gripLayer.data();
    m_gripHost = host;
    if (host)
        m_gripLayer = new GripLayerWidget(this, host);
    syncGripLayer();
}

QWidget *TStretchHandle::GripLayer() const
{
    return m_gripLayer.data();
}

void TStretchHandle::syncGripLayer()
{
    auto *layer = static_cast<GripLayerWidget *>(m_gripLayer.data());
    if (!layer)
        return;
    ControlContainer *top = topContainer(Parent());
    QWidget *topWidget = top ? top->widget() : nullptr;
    // The frame's top-left corner in the top container's coordinates, which the layer maps onto
    // its host.
    const QPoint origin = topWidget ? ClientToParent(QPoint(0, 0), top) : QPoint();
    // The layer shows only while the frame is visible and has controls.
    layer->follow(topWidget, origin, Visible() && HasAttached());
}

void TStretchHandle::Invalidate()
{
    GraphicControl::Invalidate();
    syncGripLayer();
}

void TStretchHandle::SetVisible(bool v)
{
    GraphicControl::SetVisible(v);
    syncGripLayer();
}

// ---- mouse

QPoint TStretchHandle::clampToParent(int x, int y) const
{
    if (!Parent())
        return QPoint(x, y);
    // Keeps the pointer within the parent's client area, in frame coordinates: with Left() 10 and
    // x -20 the parent point -10 becomes 0, returned as -10.
    const int px = std::clamp(Left() + x, 0, Parent()->Width());
    const int py = std::clamp(Top() + y, 0, Parent()->Height());
    return QPoint(px - Left(), py - Top());
}

QRect TStretchHandle::GetDragRect(int x, int y) const
{
    // For grip 4 with frame (28, 38, 105, 25) and the pointer 7 right and 3 down of FDragOrigin:
    // nw = SnapX(107) + 5 and nh = SnapY(23) + 5, while left and top stay 28 and 38.
    const int dx = x - FDragOrigin.x(), dy = y - FDragOrigin.y();
    const int L = Left(), T = Top(), W = Width(), H = Height();
    // The objects lie 2 pixels inside the frame's left and top and 3 inside
    // its right and bottom: their edges follow the pointer and the grid.
    const int nl = SnapX(L + 2 + dx) - 2;
    const int nt = SnapY(T + 2 + dy) - 2;
    const int nw = SnapX(W - 5 + dx) + 5;
    const int nh = SnapY(H - 5 + dy) + 5;
    QRect r;
    // Grips 1 to 4 are the corners (top-left, top-right, bottom-left, bottom-right), 5 and 7 the
    // top and bottom midpoints, 6 and 8 the left and right ones; left and top cases keep the
    // opposite edge fixed by shrinking the size as far as the edge moved.
    switch (FDragGrip) {
    case 1: r = QRect(nl, nt, W - (nl - L), H - (nt - T)); break;
    case 2: r = QRect(L, nt, nw, H - (nt - T)); break;
    case 3: r = QRect(nl, T, W - (nl - L), nh); break;
    case 4: r = QRect(L, T, nw, nh); break;
    case 5: r = QRect(L, nt, W, H - (nt - T)); break;
    case 6: r = QRect(nl, T, W - (nl - L), H); break;
    case 7: r = QRect(L, T, W, nh); break;
    case 8: r = QRect(L, T, nw, H); break;
    default: r = QRect(nl, nt, W, H); break;
    }
    // A grip dragged onto or past the opposite side leaves the object one
    // pixel wide (or high), that side where it was.
    const int grip = FDragGrip;
    if (grip != 0) {
        const bool leftSide = grip == 1 || grip == 3 || grip == 6;
        const bool rightSide = grip == 2 || grip == 4 || grip == 8;
        const bool topSide = grip == 1 || grip == 2 || grip == 5;
        const bool bottomSide = grip == 3 || grip == 4 || grip == 7;
        if ((leftSide || rightSide) && r.width() < 6) {
            r.setWidth(6);
            // Frame left 10 and width 50 with grip 1 dragged past the right side: width becomes 6
            // and left 54, so the right edge stays at 60 and the object inside is 6 - 5 = 1 pixel
            // wide.
            if (leftSide)
                r.moveLeft(L + W - 6);
        }
        if ((topSide || bottomSide) && r.height() < 6) {
            r.setHeight(6);
            if (topSide)
                r.moveTop(T + H - 6);
        }
    }
    // Never below 5, so the inner size, 5 less, is never negative.
    r.setWidth(std::max(r.width(), 5));
    r.setHeight(std::max(r.height(), 5));
    return r;
}

void TStretchHandle::DrawDragRect(int x, int y, bool active)
{
    // A shown drag rectangle is removed first by taking the outline off its parent; the outline
    // object is kept for reuse.
    if (!FDragRect.isNull()) {
        if (GraphicControl *o = outline())
            o->SetParent(nullptr);
        FDragRect = QRect();
    }
    if (active) {
        const QRect r = GetDragRect(x, y);
        if (Parent()) {
            if (!outline()) {
                // Made on first use with no owner; its alive token is kept beside it.
                m_outline = new DragOutline(nullptr);
                m_outlineAlive = m_outline->aliveToken();
            }
            // Drawn where the objects would be: 2 in at left and top, 5 narrower and 5 lower than
            // the frame rectangle.
            m_outline->SetBounds(r.left() + 2, r.top() + 2, r.width() - 5, r.height() - 5);
            m_outline->SetParent(Parent());
            m_outline->BringToFront();
        }
        FDragRect = r;
    } else {
        // Ending a drag repaints the parent so the outline's old area is cleared.
        if (Parent())
            Parent()->Invalidate();
        Invalidate();
    }
}

void TStretchHandle::ForwardMouseMessage(bool up, TMouseButton button, TShiftState shift, const QPoint &p)
{
    ControlContainer *parent = Parent();
    if (!parent)
        return;
    // What lies beneath: the topmost other control there, else the parent.
    GraphicControl *target = parent;
    QPoint local = p;
    // From the last child backwards, the first visible, enabled control under p that is neither a
    // frame nor the outline wins.
    for (int i = parent->ControlCount() - 1; i >= 0; --i) {
        GraphicControl *c = parent->Controls(i);
        if (c == this || c == outline() || !c->Visible() || !c->Enabled() ||
            c->className() == QLatin1String("TStretchHandle") || !c->BoundsRect().contains(p))
            continue;
        local = p - c->BoundsRect().topLeft();
        target = c;
        auto *sub = dynamic_cast<ControlContainer *>(c);
        // A container drawn without a widget of its own resolves the child at the point itself and
        // adjusts local.
        if (sub && !sub->widget())
            target = sub->targetAt(local, &local);
        break;
    }
    if (up) {
        target->MouseUp(button, shift, local.x(), local.y());
    } else {
        // The receiver holds the mouse for the rest of the press.
        target->SetMouseCapture(true);
        target->MouseDown(button, shift, local.x(), local.y());
    }
}

void TStretchHandle::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    const QPoint p(Left() + x, Top() + y);
    m_pressOrigin.reset();
    // Shift-press on an attached control removes it from the selection and releases the capture;
    // the press goes nowhere else.
    if ((shift & ssShift) && DetachAt(p)) {
        SetMouseCapture(false);
        GraphicControl::MouseDown(button, shift, x, y);
        return;
    }
    // A press over any attached control, grip area included, arms a drag for the left button
    // unless locked; other buttons only reach the base handler.
    if (IsOverAttached(p)) {
        if (button == mbLeft && !FLocked) {
            FDragOrigin = QPoint(x, y);
            FDragging = true;
        }
        GraphicControl::MouseDown(button, shift, x, y);
        return;
    }
    // Presses outside every attached control pass to what lies beneath, with the cursor reset.
    SetCursor(crDefault);
    ForwardMouseMessage(false, button, shift, p);
}

void TStretchHandle::MouseMove(TShiftState shift, int x, int y)
{
    if (FDragging) {
        // Positions outside the parent are clamped, so the drag rectangle cannot leave it.
        const QPoint p = clampToParent(x, y);
        if (FDragGrip == 0)
            SetCursor(FDragCursor);
        DrawDragRect(p.x(), p.y(), true);
        GraphicControl::MouseMove(shift, p.x(), p.y());
        return;
    }
    if ((shift & ssLeft) && !FLocked) {
        // A move with the left button down starts the drag without drawing; the origin is the
        // press point saved by Attach, in frame coordinates, or else the current point.
        FDragOrigin = m_pressOrigin ? *m_pressOrigin - BoundsRect().topLeft() : QPoint(x, y);
        m_pressOrigin.reset();
        FDragging = true;
        return;
    }
    // With no button down the capture is released before the hover grip is chosen.
    if (!(shift & ssLeft))
        SetMouseCapture(false);
    int grip = 0;
    TCursor cursor = crDefault;
    // Grips are chosen only for a single control; a group can only be moved.
    if (FAttachedList.size() == 1) {
        const double w = Width(), h = Height();
        auto near = [](double a, double b, double d) { return std::fabs(a - b) < d; };
        // Later tests override earlier ones, so on a small frame where a corner and a midpoint
        // both match, the midpoint wins.
        if (near(x, 0, 5) && near(y, 0, 5))
            grip = 1, cursor = crSizeNWSE;
        if (near(x, w, 5) && near(y, h, 5))
            grip = 4, cursor = crSizeNWSE;
        if (near(x, w, 5) && near(y, 0, 5))
            grip = 2, cursor = crSizeNESW;
        if (near(x, 0, 5) && near(y, h, 5))
            grip = 3, cursor = crSizeNESW;
        if (near(x, w / 2, 3) && near(y, 0, 5))
            grip = 5, cursor = crSizeNS;
        if (near(x, w / 2, 3) && near(y, h, 5))
            grip = 7, cursor = crSizeNS;
        if (near(y, h / 2, 3) && near(x, 0, 5))
            grip = 6, cursor = crSizeWE;
        if (near(y, h / 2, 3) && near(x, w, 5))
            grip = 8, cursor = crSizeWE;
        // Every pixel of a drawn grip takes it, also the inner columns and
        // rows of the right and bottom grips.
        if (grip == 0) {
            // Indexes follow the order of GripRects: the fifth and sixth rectangles are the top
            // and bottom midpoints, numbered 5 and 7.
            static const int numbers[] = {1, 2, 3, 4, 5, 7, 6, 8};
            static const TCursor cursors[] = {crSizeNWSE, crSizeNESW, crSizeNESW, crSizeNWSE,
                                              crSizeNS,   crSizeNS,   crSizeWE,   crSizeWE};
            const QList<QRect> grips = GripRects();
            for (int i = 0; i < int(grips.size()) && i < 8; ++i)
                if (grips[i].contains(x, y))
                    grip = numbers[i], cursor = cursors[i];
        }
    }
    // A locked frame shows the no-drop cursor but still records the grip.
    if (FLocked)
        cursor = crNoDrop;
    SetCursor(cursor);
    FDragGrip = grip;
    GraphicControl::MouseMove(shift, x, y);
}

void TStretchHandle::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    m_pressOrigin.reset();
    if (FDragging && button == mbLeft) {
        const QPoint p = clampToParent(x, y);
        // A release at the press point changes nothing; otherwise the frame and, through
        // SetBounds, every attached control take the final drag rectangle.
        if (p != FDragOrigin) {
            Invalidate();
            const QRect r = GetDragRect(p.x(), p.y());
            SetBounds(r.left(), r.top(), r.width(), r.height());
        }
        DrawDragRect(0, 0, false);
        focusIfShown();
        FDragging = false;
        SetCursor(crDefault);
        SetMouseCapture(false);
        GraphicControl::MouseUp(button, shift, p.x(), p.y());
        return;
    }
    // Releases that end no left drag go to the control beneath, like presses outside the
    // selection.
    ForwardMouseMessage(true, button, shift, QPoint(Left() + x, Top() + y));
}

// ---- keys

void TStretchHandle::KeyDown(uint16_t &key, TShiftState shift)
{
    int dx = 0, dy = 0;
    switch (key) {
    case VK_LEFT: dx = -1; break;
    case VK_UP: dy = -1; break;
    case VK_RIGHT: dx = 1; break;
    case VK_DOWN: dy = 1; break;
    default: break;
    }
    // Each arrow moves the frame and the attached controls by one pixel, without the grid; other
    // keys only reach the base handler.
    if (dx || dy) {
        Invalidate();
        SetBounds(Left() + dx, Top() + dy, Width(), Height());
    }
    GraphicControl::KeyDown(key, shift);
}

bool LockAttached(TStretchHandle &frame, bool lock)
{
    // Returns false and changes nothing when no control is attached.
    if (!frame.HasAttached())
        return false;
    // Each attached control's help context becomes 1 when locking and 0 when unlocking, along with
    // the frame's own Locked flag.
    for (plat::GraphicControl *c : frame.AttachedControls())
        c->SetHelpContext(lock ? 1 : 0);
    frame.SetLocked(lock);
    return true;
}
