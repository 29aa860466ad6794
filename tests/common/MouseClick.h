#pragma once
// A left click (press and release) sent to a widget at a point of it.
#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

namespace mouseclick {

inline void leftClick(QWidget *w, QPointF at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// In the widget's middle, where a user clicks it.
inline void leftClick(QWidget *w) { leftClick(w, QRectF(w->rect()).center()); }

} // namespace mouseclick
