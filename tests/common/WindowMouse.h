#pragma once
// Mouse input as the window system delivers it: to the top window, which
// finds the widget under the point, hands it the event (its parents get it
// when it is refused) and, for the right button, its context menu event.
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

namespace windowmouse {

// The widget a press at p of from lands on.
inline QWidget *widgetUnder(QWidget *from, QPoint p)
{
    QWidget *top = from->window();
    return top->childAt(from->mapTo(top, p));
}

inline void send(QWidget *from, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held)
{
    QWidget *top = from->window();
    const QPointF at(from->mapTo(top, p));
    QMouseEvent e(type, at, at, QPointF(top->mapToGlobal(at.toPoint())), button, held, Qt::NoModifier);
    QApplication::sendEvent(top->windowHandle(), &e);
}

// The pointer comes to the point before it presses there.
inline void moveTo(QWidget *from, QPoint p)
{
    send(from, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
}

inline void click(QWidget *from, QPoint p, Qt::MouseButton button)
{
    moveTo(from, p);
    send(from, QEvent::MouseButtonPress, p, button, button);
    send(from, QEvent::MouseButtonRelease, p, button, Qt::NoButton);
}

// Press, release, second press (as a double click) and release.
inline void doubleClick(QWidget *from, QPoint p, Qt::MouseButton button)
{
    click(from, p, button);
    send(from, QEvent::MouseButtonDblClick, p, button, button);
    send(from, QEvent::MouseButtonRelease, p, button, Qt::NoButton);
}

// One notch of the wheel, away from the user.
inline void wheel(QWidget *from, QPoint p)
{
    moveTo(from, p);
    QWidget *top = from->window();
    const QPointF at(from->mapTo(top, p));
    QWheelEvent e(at, QPointF(top->mapToGlobal(at.toPoint())), QPoint(), QPoint(0, 120), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(top->windowHandle(), &e);
}

// The widget whose menu popped up and is open now (the menu is closed by
// the call), or null when none is open.
inline QWidget *closeOpenMenu()
{
    QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return nullptr;
    QWidget *owner = menu->parentWidget();
    menu->close();
    QApplication::processEvents();
    return owner;
}

} // namespace windowmouse
