/*
 * Keeps an ordered list of child GraphicControls, where list order is paint order: later children
 * are painted on top and hit-tested first. A container can be hosted by a ContainerWidget, which
 * passes Qt paint, mouse, key, tooltip and geometry events to it. Containers without a widget send
 * invalidation up to their parent. The outermost container tracks mouse capture and key focus as
 * raw pointers paired with weak alive tokens, so a destroyed control is caught before use.
 * m_syncing stops SetBounds and the widget's move/resize events from calling each other endlessly.
 */
#include "platform/ControlContainer.h"

#include "platform/Keys.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

namespace plat {

ControlContainer::ControlContainer(Component *owner) : GraphicControl(owner)
{
}

ControlContainer::~ControlContainer()
{
    // The loop ends only because deleting a child takes it out of m_controls. The widget link is
    // cut on both sides before the delete, so the widget's destructor does not write back into
    // this half-destroyed container.
    while (!m_controls.isEmpty())
        delete m_controls.last();
    if (m_widget) {
        ContainerWidget *w = m_widget;
        m_widget = nullptr;
        w->m_container = nullptr;
        delete w;
    }
}

int ControlContainer::IndexOf(const GraphicControl *c) const
{
    return int(m_controls.indexOf(const_cast<GraphicControl *>(c)));
}

// Appending puts the new control on top. Invalidate runs after the parent is set, so the repaint
// request reaches this container.
void ControlContainer::insertControl(GraphicControl *c)
{
    m_controls.append(c);
    c->setParentField(this);
    c->Invalidate();
}

// An unknown control is a no-op. Invalidate runs while c is still attached, so its old area is
// repainted. The outermost container then drops capture or focus held on c or on anything inside
// it.
void ControlContainer::removeControl(GraphicControl *c)
{
    if (!m_controls.contains(c))
        return;
    c->Invalidate();
    root()->forgetControl(c);
    m_controls.removeOne(c);
    c->setParentField(nullptr);
}

// m_clicked is cleared too, so a later release cannot fire Click on a control that is gone.
void ControlContainer::forgetControl(GraphicControl *c)
{
    if (m_capture && (c == m_capture || c->isAncestorOf(m_capture))) {
        m_capture = nullptr;
        m_captureAlive.reset();
        m_clicked = false;
    }
    forgetFocus(c);
}

void ControlContainer::forgetFocus(GraphicControl *c)
{
    if (m_focus && (c == m_focus || c->isAncestorOf(m_focus))) {
        m_focus = nullptr;
        m_focusAlive.reset();
    }
}

ControlContainer *ControlContainer::root()
{
    ControlContainer *r = this;
    while (r->Parent())
        r = r->Parent();
    return r;
}

void ControlContainer::SetChildOrder(GraphicControl *child, int index)
{
    const int from = IndexOf(child);
    if (from < 0)
        return;
    // An out-of-range index is clamped. With 3 children, index 7 becomes 2, which moves the child
    // to the top.
    index = std::clamp(index, 0, ControlCount() - 1);
    if (index == from)
        return;
    m_controls.move(from, index);
    child->Invalidate();
}

GraphicControl *ControlContainer::ControlAtPos(const QPoint &p, bool allowDisabled) const
{
    // Scanning runs from last to first, so the topmost visible child under p wins. p is in this
    // container's client coordinates, the same space as the children's BoundsRect.
    for (int i = ControlCount() - 1; i >= 0; --i) {
        GraphicControl *c = m_controls[i];
        if (c->Visible() && (allowDisabled || c->Enabled()) && c->BoundsRect().contains(p))
            return c;
    }
    return nullptr;
}

bool ControlContainer::isAncestorOf(const GraphicControl *c) const
{
    // A container counts as its own ancestor, so c == this is true.
    while (c) {
        if (c == this)
            return true;
        c = c->Parent();
    }
    return false;
}

// ---- painting

void ControlContainer::Paint(Canvas &canvas)
{
    // The background and OnPaint run first, so the children are drawn over them.
    PaintBackground(canvas);
    if (OnPaint)
        OnPaint(this, canvas);
    PaintControls(canvas.painter());
}

void ControlContainer::PaintBackground(Canvas &canvas)
{
    if (Color() == clNone)
        return;
    canvas.Brush().SetColor(Color());
    canvas.Brush().SetStyle(bsSolid);
    canvas.FillRect(ClientRect());
}

void ControlContainer::PaintControls(QPainter &painter, const QRect &area)
{
    // Copy: painting may change the list.
    const QList<GraphicControl *> list = m_controls;
    for (GraphicControl *c : list) {
        // Controls removed while painting (no longer in m_controls) are skipped.
        if (!m_controls.contains(c) || !c->Visible() || c->BoundsRect().isEmpty())
            continue;
        const QRect painted = c->PaintRect().translated(c->BoundsRect().topLeft());
        // An empty area means paint everything. Otherwise only children whose painted rectangle
        // meets the dirty rectangle are drawn.
        if (!area.isEmpty() && !area.intersects(painted))
            continue;
        c->m_painted = painted;
        c->PaintTo(painter, c->Left(), c->Top());
    }
}

// ---- widget

QWidget *ControlContainer::widget() const
{
    return m_widget;
}

QWidget *ControlContainer::createWidget(QWidget *parent)
{
    if (m_widget)
        return m_widget;
    // A widget-hosted container is top-level, so it is detached from any parent first.
    if (Parent())
        SetParent(nullptr);
    m_widget = new ContainerWidget(this, parent);
    // m_syncing is set so the move/resize events from setGeometry do not call SetBounds back
    // through syncBounds.
    m_syncing = true;
    m_widget->setGeometry(BoundsRect());
    m_syncing = false;
    if (!Visible())
        m_widget->hide();
    return m_widget;
}

void ControlContainer::SetBounds(int left, int top, int width, int height)
{
    GraphicControl::SetBounds(left, top, width, height);
    if (m_widget && !m_syncing) {
        m_syncing = true;
        m_widget->setGeometry(BoundsRect());
        m_syncing = false;
    }
}

void ControlContainer::SetParent(ControlContainer *parent)
{
    // While the container has a widget it cannot be given a parent. Passing nullptr still detaches
    // it.
    if (m_widget && parent)
        return;
    GraphicControl::SetParent(parent);
}

void ControlContainer::SetVisible(bool v)
{
    GraphicControl::SetVisible(v);
    if (m_widget)
        m_widget->setVisible(v);
}

void ControlContainer::Invalidate()
{
    if (m_widget)
        m_widget->update();
    else
        GraphicControl::Invalidate();
}

void ControlContainer::Repaint()
{
    if (m_widget)
        m_widget->repaint();
    else
        GraphicControl::Repaint();
}

void ControlContainer::invalidateRect(const QRect &rect, bool now)
{
    if (m_widget) {
        if (now)
            m_widget->repaint(rect);
        else
            m_widget->update(rect);
        return;
    }
    if (Parent() && Visible()) {
        // rect is in this container's coordinates. It is moved into the parent's space and clipped
        // to the bounds. With bounds (10,20,100×50) and rect (90,0,30×10), this gives
        // (100,20,30×10) clipped to (100,20,10×10).
        const QRect r = rect.translated(BoundsRect().topLeft()) & BoundsRect();
        if (!r.isEmpty())
            Parent()->invalidateRect(r, now);
    }
}

// ---- mouse

GraphicControl *ControlContainer::targetAt(const QPoint &pos, QPoint *local) const
{
    const ControlContainer *container = this;
    QPoint p = pos;
    // The search descends through nested containers, subtracting each child's top-left so p stays
    // local. It stops at a non-container, or at a container with its own widget, because that
    // widget gets its own events.
    for (;;) {
        GraphicControl *child = container->ControlAtPos(p);
        if (!child) {
            if (local)
                *local = p;
            return const_cast<ControlContainer *>(container);
        }
        p -= child->BoundsRect().topLeft();
        auto *sub = dynamic_cast<ControlContainer *>(child);
        if (!sub || sub->m_widget) {
            if (local)
                *local = p;
            return child;
        }
        container = sub;
    }
}

bool ControlContainer::captureValid() const
{
    // Capture must be set, not destroyed, and still inside this container.
    return m_capture && !m_captureAlive.expired() && isAncestorOf(m_capture);
}

GraphicControl *ControlContainer::captureControl() const
{
    return captureValid() ? m_capture : nullptr;
}

void ControlContainer::setCaptureControl(GraphicControl *c)
{
    // Controls outside this container are ignored.
    if (c && !isAncestorOf(c))
        return;
    m_capture = c;
    if (c)
        m_captureAlive = c->aliveToken();
    else
        m_captureAlive.reset();
}

GraphicControl *ControlContainer::focusedControl() const
{
    return m_focus && !m_focusAlive.expired() && isAncestorOf(m_focus) ? m_focus : nullptr;
}

void ControlContainer::setFocusedControl(GraphicControl *c)
{
    if (c && (!isAncestorOf(c) || !c->Visible() || !c->Enabled()))
        return;
    // Focusing the container itself stores null, so keys go to the container's own handlers.
    m_focus = c == this ? nullptr : c;
    if (m_focus)
        m_focusAlive = c->aliveToken();
    else
        m_focusAlive.reset();
    if (c && m_widget)
        m_widget->setFocus(Qt::OtherFocusReason);
}

bool ControlContainer::keyDown(uint16_t key, TShiftState shift)
{
    if (GraphicControl *f = focusedControl()) {
        f->KeyDown(key, shift);
        return true;
    }
    // With no focused control, the key counts as handled only when OnKeyDown is set. Otherwise the
    // widget ignores the event and Qt can pass it on.
    const bool handled = bool(OnKeyDown);
    KeyDown(key, shift);
    return handled;
}

bool ControlContainer::keyUp(uint16_t key, TShiftState shift)
{
    if (GraphicControl *f = focusedControl()) {
        f->KeyUp(key, shift);
        return true;
    }
    const bool handled = bool(OnKeyUp);
    KeyUp(key, shift);
    return handled;
}

QPoint ControlContainer::toLocal(GraphicControl *c, const QPoint &pos) const
{
    // The result is pos less c's client origin expressed in this container's coordinates.
    return pos - c->ClientToParent(QPoint(0, 0), this);
}

GraphicControl *ControlContainer::mouseTarget(const QPoint &pos, QPoint &local) const
{
    if (captureValid()) {
        local = toLocal(m_capture, pos);
        return m_capture;
    }
    return targetAt(pos, &local);
}

TCursor ControlContainer::cursorAt(const QPoint &pos) const
{
    // The search walks up from the target to the first non-default cursor, stopping at this
    // container.
    const GraphicControl *c = captureValid() ? m_capture : targetAt(pos);
    while (c) {
        if (c->Cursor() != crDefault)
            return c->Cursor();
        if (c == this)
            break;
        c = c->Parent();
    }
    return crDefault;
}

void ControlContainer::mousePress(TMouseButton button, TShiftState shift, const QPoint &pos)
{
    const bool captured = captureValid();
    QPoint local;
    GraphicControl *target = mouseTarget(pos, local);
    // Capture is taken on the first press only. Further buttons pressed while captured go to the
    // same target. m_buttonsDown is a bitmask of held buttons.
    if (!captured) {
        m_capture = target;
        m_captureAlive = target->aliveToken();
        m_buttonsDown = 0;
        m_clicked = false;
    }
    m_buttonsDown |= 1 << button;
    m_pressPos = pos;
    if (button == mbLeft)
        m_clicked = true;
    target->MouseDown(button, shift, local.x(), local.y());
}

void ControlContainer::mouseMove(TShiftState shift, const QPoint &pos)
{
    QPoint local;
    GraphicControl *target = mouseTarget(pos, local);
    target->MouseMove(shift, local.x(), local.y());
}

void ControlContainer::mouseRelease(TMouseButton button, TShiftState shift, const QPoint &pos)
{
    const bool captured = captureValid();
    QPoint local;
    GraphicControl *target = mouseTarget(pos, local);
    m_buttonsDown &= ~(1 << button);
    // Capture ends only when every button is up.
    if (m_buttonsDown == 0) {
        m_capture = nullptr;
        m_captureAlive.reset();
    }
    const std::weak_ptr<void> alive = target->aliveToken();
    // Click needs a left press that went through capture, and a release inside the target's client
    // rectangle. Click may destroy the target, so the alive token is checked before MouseUp.
    if (button == mbLeft && m_clicked && captured) {
        m_clicked = false;
        if (target->ClientRect().contains(local))
            target->Click();
        if (alive.expired())
            return;
    }
    target->MouseUp(button, shift, local.x(), local.y());
}

void ControlContainer::mouseDoubleClick(TMouseButton button, TShiftState shift, const QPoint &pos)
{
    QPoint local;
    GraphicControl *target = mouseTarget(pos, local);
    // A double click takes capture like a press, but clears m_clicked so the following release
    // fires no Click. MouseDown is sent with ssDouble.
    m_capture = target;
    m_captureAlive = target->aliveToken();
    m_buttonsDown |= 1 << button;
    m_pressPos = pos;
    m_clicked = false;
    const std::weak_ptr<void> alive = target->aliveToken();
    if (button == mbLeft) {
        target->DblClick();
        if (alive.expired())
            return;
    }
    target->MouseDown(button, shift | ssDouble, local.x(), local.y());
}

// ---- ContainerWidget

ContainerWidget::ContainerWidget(ControlContainer *container, QWidget *parent)
    : QWidget(parent), m_container(container)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

ContainerWidget::~ContainerWidget()
{
    if (m_container)
        m_container->m_widget = nullptr;
}

bool ContainerWidget::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip && m_container) {
        auto *he = static_cast<QHelpEvent *>(e);
        GraphicControl *c = m_container->targetAt(he->pos());
        if (c && c->ShowHint() && !c->Hint().isEmpty())
            QToolTip::showText(he->globalPos(), c->Hint(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

void ContainerWidget::paintEvent(QPaintEvent *e)
{
    if (!m_container)
        return;
    QPainter p(this);
    p.setClipRect(e->rect());
    Canvas canvas(p);
    m_container->PaintBackground(canvas);
    if (m_container->OnPaint)
        m_container->OnPaint(m_container, canvas);
    m_container->PaintControls(p, e->rect());
}

void ContainerWidget::updateCursor(const QPoint &pos)
{
    if (!m_container)
        return;
    const TCursor id = m_container->cursorAt(pos);
    if (id == crDefault)
        unsetCursor();
    else
        setCursor(cursorFor(id));
}

void ContainerWidget::mousePressEvent(QMouseEvent *e)
{
    // Also for presses that did not come from the window system.
    if ((focusPolicy() & Qt::ClickFocus) && !hasFocus())
        setFocus(Qt::MouseFocusReason);
    TMouseButton b;
    if (m_container && buttonOf(e->button(), b))
        m_container->mousePress(b, shiftOf(e->modifiers(), e->buttons()), e->position().toPoint());
}

void ContainerWidget::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_container)
        return;
    const QPoint pos = e->position().toPoint();
    m_container->mouseMove(shiftOf(e->modifiers(), e->buttons()), pos);
    updateCursor(pos);
}

void ContainerWidget::mouseReleaseEvent(QMouseEvent *e)
{
    TMouseButton b;
    if (m_container && buttonOf(e->button(), b)) {
        const QPoint pos = e->position().toPoint();
        m_container->mouseRelease(b, shiftOf(e->modifiers(), e->buttons()), pos);
        updateCursor(pos);
    }
}

void ContainerWidget::mouseDoubleClickEvent(QMouseEvent *e)
{
    TMouseButton b;
    if (m_container && buttonOf(e->button(), b))
        m_container->mouseDoubleClick(b, shiftOf(e->modifiers(), e->buttons()),
                                      e->position().toPoint());
}

void ContainerWidget::keyPressEvent(QKeyEvent *e)
{
    const uint16_t key = virtualKeyOf(*e);
    // A key of 0 has no virtual key and is ignored.
    if (m_container && key && m_container->keyDown(key, shiftOf(e->modifiers(), Qt::NoButton)))
        e->accept();
    else
        e->ignore();
}

void ContainerWidget::keyReleaseEvent(QKeyEvent *e)
{
    const uint16_t key = virtualKeyOf(*e);
    // Auto-repeat releases are dropped, so KeyUp comes only for the real release.
    if (m_container && key && !e->isAutoRepeat() &&
        m_container->keyUp(key, shiftOf(e->modifiers(), Qt::NoButton)))
        e->accept();
    else
        e->ignore();
}

void ContainerWidget::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    syncBounds();
}

void ContainerWidget::moveEvent(QMoveEvent *e)
{
    QWidget::moveEvent(e);
    syncBounds();
}

void ContainerWidget::syncBounds()
{
    // The check skips geometry changes made by the container itself through SetBounds or
    // createWidget.
    if (m_container && !m_container->m_syncing) {
        m_container->m_syncing = true;
        m_container->SetBounds(x(), y(), width(), height());
        m_container->m_syncing = false;
    }
}

} // namespace plat
