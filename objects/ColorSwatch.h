#pragma once
// A framed patch of one colour (the colour swatches of the barcode dialogs).
#include "platform/Color.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPainter>

#include <functional>

class ColorSwatch : public QFrame {
public:
    explicit ColorSwatch(QWidget *parent, plat::TColor color = plat::clBlack) : QFrame(parent), m_color(color)
    {
        setFrameShape(QFrame::Box);
        setCursor(Qt::PointingHandCursor);
    }
    plat::TColor color() const { return m_color; }
    void setColor(plat::TColor c)
    {
        m_color = c;
        update();
    }
    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        {
            QPainter p(this);
            p.fillRect(rect().adjusted(1, 1, -1, -1), plat::toQColor(m_color));
        }
        QFrame::paintEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && onClick)
            onClick();
    }

private:
    plat::TColor m_color;
};
