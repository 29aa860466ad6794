/*
 * Shows a thumbnail clipped to an ellipse. Most setters repaint only when the value changes;
 * SetBevelWidth always repaints and also reshapes the mask. Paint stretches the image into the
 * rectangle inset by the bevel width and, when the bevel flag is set, rings it with a pen in the
 * shadow colour. resizeEvent and SetBevelWidth keep the elliptical mask matched to that same inset
 * rectangle. The mouse handlers repaint and pass the panel to whichever callbacks are set.
 */
#include "cdlabel/QV_EllipsePanel.h"

#include "platform/Numbers.h"
#include "sheet/ObjectSetter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

namespace sorvane {

TQV_EllipsePanel::TQV_EllipsePanel(QWidget *parent) : QWidget(parent)
{
    // Not opaque and no auto-fill, so whatever the image does not cover inside the mask comes from
    // the parent.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(false);
}

void TQV_EllipsePanel::SetSampleImage(const QImage &image)
{
    FSampleImage = image;
    update();
}

void TQV_EllipsePanel::SetBevelFlag(bool value)
{
    if (!assignChanged(FBevelFlag, value))
        return;
    update();
}

void TQV_EllipsePanel::SetShadowColor(plat::TColor value)
{
    if (!assignChanged(FShadowColor, value))
        return;
    update();
}

void TQV_EllipsePanel::SetSelectFlag(bool value)
{
    if (!assignChanged(FSelectFlag, value))
        return;
    update();
}

void TQV_EllipsePanel::SetSampleFileName(const QString &value)
{
    if (!assignChanged(FSampleFileName, value))
        return;
    update();
}

void TQV_EllipsePanel::SetBevelWidth(int value)
{
    FBevelWidth = value;
    updateRegion();
    update();
}

void TQV_EllipsePanel::Paint(QPainter &p)
{
    const int bw = FBevelWidth;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!FSampleImage.isNull())
        p.drawImage(QRect(QPoint(bw, bw), QPoint(width() - bw - 1, height() - bw - 1)), FSampleImage);
    if (FBevelFlag) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(plat::toQColor(FShadowColor), bw));
        // When selected, the ring runs from the bevel to the far edges. Otherwise it starts at
        // (-1,-1) and is shortened by 1.5 bevel widths; bevel 2 puts its right edge at width() -
        // 4.
        if (FSelectFlag)
            p.drawEllipse(QRect(QPoint(bw, bw), QPoint(width() - 1, height() - 1)));
        else
            p.drawEllipse(QRect(QPoint(-1, -1), QPoint(width() - plat::Round(1.5 * bw) - 1,
                                                         height() - plat::Round(1.5 * bw) - 1)));
    }
}

void TQV_EllipsePanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Paint(p);
}

void TQV_EllipsePanel::updateRegion()
{
    const int bw = FBevelWidth;
    const QRect r(QPoint(bw, bw), QPoint(width() - bw - 1, height() - bw - 1));
    // A bevel too wide for the size gives an invalid rectangle, and the previous mask is then
    // kept.
    if (r.isValid())
        setMask(QRegion(r, QRegion::Ellipse));
}

void TQV_EllipsePanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateRegion();
}

void TQV_EllipsePanel::mouseReleaseEvent(QMouseEvent *event)
{
    // A release counts as a click only while the pointer is still inside the panel, so dragging
    // off before letting go does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
        OnClick(this);
}

void TQV_EllipsePanel::enterEvent(QEnterEvent *)
{
    // Repaints on entering and leaving, then tells the listener, if any.
    update();
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TQV_EllipsePanel::leaveEvent(QEvent *)
{
    update();
    if (OnMouseLeave)
        OnMouseLeave(this);
}

} // namespace sorvane
