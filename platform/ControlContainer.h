#pragma once
// A control that holds graphic controls in z-order (index 0 at the back).
// Without a widget it is just the list, its bounds and its painting into a
// given canvas (hidden label panels); with its widget it paints its background
// and then its visible children back to front, and hands each mouse event to
// the topmost visible, enabled child hit (nested containers without a widget
// pass it further down), or handles it itself when no child is hit. A press
// captures the mouse for the control pressed until every button is released.
// Key presses go to the focused control of the top container (set by
// GraphicControl::SetFocus), else to the container itself; the widget takes
// the keyboard focus when clicked.
#include "platform/GraphicControl.h"

#include <QList>
#include <QWidget>

namespace plat {

class ContainerWidget;

class ControlContainer : public GraphicControl {
public:
    explicit ControlContainer(Component *owner = nullptr);
    // Frees its child controls, last first, as a windowed control of the class
    // library does, then its widget.
    ~ControlContainer() override;

    QString className() const override { return QStringLiteral("TWinControl"); }

    int ControlCount() const { return int(m_controls.size()); }
    GraphicControl *Controls(int index) const { return m_controls.value(index); }
    const QList<GraphicControl *> &controls() const { return m_controls; }
    int IndexOf(const GraphicControl *c) const;
    // Moves a child to a z-order index (clamped).
    void SetChildOrder(GraphicControl *child, int index);
    // The topmost visible child at p (container coordinates); disabled
    // children only when allowDisabled.
    GraphicControl *ControlAtPos(const QPoint &p, bool allowDisabled = false) const;
    bool isAncestorOf(const GraphicControl *c) const override;

    // Paints background, OnPaint and the children.
    void Paint(Canvas &canvas) override;
    // Fills ClientRect with Color; nothing when Color is clNone.
    virtual void PaintBackground(Canvas &canvas);
    // Visible children back to front, each translated to its position and
    // clipped to its bounds; area (container coordinates) skips children
    // outside it when not empty.
    void PaintControls(QPainter &painter, const QRect &area = QRect());
    std::function<void(ControlContainer *sender, Canvas &canvas)> OnPaint;

    // The widget showing the container (nullptr when it has none).
    QWidget *widget() const;
    // Makes the widget (once); the container's bounds follow its geometry.
    QWidget *createWidget(QWidget *parent = nullptr);
    void SetBounds(int left, int top, int width, int height) override;
    // A container with a widget lives in the widget tree and takes no parent.
    void SetParent(ControlContainer *parent) override;
    // With a widget: the widget shows, hides and repaints itself.
    void SetVisible(bool v) override;
    void Invalidate() override;
    void Repaint() override;
    // Repaints an area in container coordinates, later or now.
    void invalidateRect(const QRect &rect, bool now = false);

    // Mouse input in container coordinates (the widget calls these).
    void mousePress(TMouseButton button, TShiftState shift, const QPoint &pos);
    void mouseMove(TShiftState shift, const QPoint &pos);
    void mouseRelease(TMouseButton button, TShiftState shift, const QPoint &pos);
    void mouseDoubleClick(TMouseButton button, TShiftState shift, const QPoint &pos);
    // The control holding the mouse capture, if any.
    GraphicControl *captureControl() const;
    // Gives the capture to a control inside this top container (nullptr
    // releases it). A capture taken without a button down lasts until the
    // holder releases it or a button is pressed and released.
    void setCaptureControl(GraphicControl *c);
    // True while the button is held down over this top container.
    bool isButtonDown(TMouseButton button) const { return m_buttonsDown & (1 << button); }
    // Where the last press happened (container coordinates).
    QPoint pressPos() const { return m_pressPos; }

    // Key input (the widget calls these): to the focused control, else to the
    // container itself. True when a focused control took it or the container
    // has a handler for it.
    bool keyDown(uint16_t key, TShiftState shift);
    bool keyUp(uint16_t key, TShiftState shift);
    // The focused control of this top container, if any.
    GraphicControl *focusedControl() const;
    void setFocusedControl(GraphicControl *c);
    // The cursor for a position: the control's there, else its parents'.
    TCursor cursorAt(const QPoint &pos) const;
    // The control an event at pos goes to and the point in its coordinates.
    GraphicControl *targetAt(const QPoint &pos, QPoint *local = nullptr) const;

private:
    friend class GraphicControl;
    friend class ContainerWidget;
    void insertControl(GraphicControl *c);
    void removeControl(GraphicControl *c);
    void forgetControl(GraphicControl *c);
    void forgetFocus(GraphicControl *c);
    ControlContainer *root();
    bool captureValid() const;
    QPoint toLocal(GraphicControl *c, const QPoint &pos) const;
    // The capturing control, else the control at pos; local is pos in its
    // coordinates.
    GraphicControl *mouseTarget(const QPoint &pos, QPoint &local) const;

    QList<GraphicControl *> m_controls;
    ContainerWidget *m_widget = nullptr;
    bool m_syncing = false;
    // Mouse state of a top container.
    GraphicControl *m_capture = nullptr;
    std::weak_ptr<void> m_captureAlive;
    int m_buttonsDown = 0;
    bool m_clicked = false;
    QPoint m_pressPos;
    // Keyboard state of a top container.
    GraphicControl *m_focus = nullptr;
    std::weak_ptr<void> m_focusAlive;
};

// The widget of a container: paints it and feeds it mouse input.
class ContainerWidget : public QWidget {
public:
    ContainerWidget(ControlContainer *container, QWidget *parent);
    ~ContainerWidget() override;
    ControlContainer *container() const { return m_container; }

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void moveEvent(QMoveEvent *e) override;

private:
    friend class ControlContainer;
    void updateCursor(const QPoint &pos);
    // The container's bounds follow the widget's geometry.
    void syncBounds();
    ControlContainer *m_container;
};

} // namespace plat
