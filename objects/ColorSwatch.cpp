/*
 * A sunken frame that fills its contents with a stored colour and calls onClick on a left-button
 * release inside it. PickColor seeds a modal colour dialog with a colour and writes the choice
 * back only on OK. PickSwatchColor does that round trip on a swatch's colour and shows the result.
 */
#include "objects/ColorSwatch.h"

#include "platform/Dialogs.h"

#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>

ColorSwatch::ColorSwatch(QWidget *parent, const QString &name, const QRect &geometry) : QFrame(parent)
{
    setObjectName(name);
    setGeometry(geometry);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setLineWidth(1);
}

void ColorSwatch::setColor(plat::TColor color)
{
    m_color = color;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent *event)
{
    {
        // The painter closes before the base class paints, so the frame is drawn over the fill and
        // not hidden by it.
        QPainter p(this);
        p.fillRect(contentsRect(), plat::toQColor(m_color));
    }
    QFrame::paintEvent(event);
}

void ColorSwatch::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the rect, such as after dragging off, does not count.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick)
        onClick();
}

void ColorSwatch::enterEvent(QEnterEvent *event)
{
    if (isEnabled())
        setCursor(Qt::PointingHandCursor);
    QFrame::enterEvent(event);
}

void ColorSwatch::leaveEvent(QEvent *event)
{
    unsetCursor();
    QFrame::leaveEvent(event);
}

bool PickColor(QColorDialog &dialog, plat::TColor &color)
{
    dialog.setCurrentColor(plat::toQColor(color));
    if (plat::runModal(dialog) != plat::mrOk)
        return false;
    const QColor chosen = dialog.selectedColor().isValid() ? dialog.selectedColor() : dialog.currentColor();
    color = plat::fromQColor(chosen);
    return true;
}

bool PickSwatchColor(QColorDialog &dialog, ColorSwatch &swatch)
{
    plat::TColor c = swatch.color();
    if (!PickColor(dialog, c))
        return false;
    swatch.setColor(c);
    return true;
}
