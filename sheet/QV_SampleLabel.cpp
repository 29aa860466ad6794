/*
 * Paints a bevelled panel whose inner area holds a background rectangle with a picture scaled into
 * it. paintEvent draws the colour, the bevels and the optional frame, then hands a canvas to
 * DrawSample. Setters repaint only when a value really changes, and each such repaint is counted.
 * Hovering shows a hand cursor, and a left release inside the panel fires OnClick.
 */
#include "sheet/QV_SampleLabel.h"

#include "platform/Canvas.h"
#include "platform/Numbers.h"
#include "sheet/ObjectSetter.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

TQV_SampleLabel::TQV_SampleLabel(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont f = font();
    f.setFamily(QStringLiteral("Arial"));
    setFont(f);
}

// Counts the request that repaintRequests reports, then schedules the repaint.
void TQV_SampleLabel::changed()
{
    ++m_repaints;
    update();
}

void TQV_SampleLabel::SetBevelInner(PanelBevel bevel)
{
    if (assignChanged(FBevelInner, bevel))
        changed();
}

void TQV_SampleLabel::SetBevelOuter(PanelBevel bevel)
{
    if (assignChanged(FBevelOuter, bevel))
        changed();
}

void TQV_SampleLabel::SetBevelWidth(int width)
{
    if (assignChanged(FBevelWidth, width))
        changed();
}

void TQV_SampleLabel::SetSingleBorder(bool on)
{
    if (assignChanged(FSingleBorder, on))
        changed();
}

void TQV_SampleLabel::SetColor(plat::TColor color)
{
    if (assignChanged(FColor, color))
        changed();
}

void TQV_SampleLabel::SetBGColorLabel(plat::TColor color)
{
    if (assignChanged(FBGColorLabel, color))
        changed();
}

void TQV_SampleLabel::SetLabelMargin(uint16_t margin)
{
    if (assignChanged(FLabelMargin, margin))
        changed();
}

void TQV_SampleLabel::SetSampleDrawRatio(uint16_t ratio)
{
    if (assignChanged(FSampleDrawRatio, ratio))
        changed();
}

void TQV_SampleLabel::DrawSample(plat::Canvas &canvas)
{
    const int Wc = width(), Hc = height();
    const int BW = FBevelWidth;
    const int n = (FBevelInner != PanelBevel::None ? 1 : 0) + (FBevelOuter != PanelBevel::None ? 1 : 0);
    // Inset of the background rectangle: with margin 1, both bevels and width 1, c = 2 + 4 = 6.
    const int c = 2 * FLabelMargin + 2 * n * BW;
    canvas.Brush().SetStyle(plat::bsSolid);
    canvas.Brush().SetColor(FBGColorLabel);
    canvas.FillRect(QRect(QPoint(c, c), QPoint(Wc - c - 1, Hc - c - 1)));
    const int Wp = FSampleImage.width(), Hp = FSampleImage.height();
    // A picture without area has nothing to fit.
    if (FSampleImage.isNull() || Wp <= 0 || Hp <= 0)
        return;
    // Trace for a 100 x 100 panel with c = 6 and a 50 x 20 picture: 88/50 is not above 88/20, so t
    // = 94/50 = 1.88.
    const double t = double(Wc - 2 * c) / Wp > double(Hc - 2 * c) / Hp ? double(Hc - c) / Hp : double(Wc - c) / Wp;
    // Continuing, x0 = Round(3) + 2 + 1 = 6 and y0 = Round(31.2) + 2 + 1 = 34.
    const int x0 = plat::Round((Wc - Wp * t) / 2) + 2 * BW + FLabelMargin;
    const int y0 = plat::Round((Hc - Hp * t) / 2) + 2 * BW + FLabelMargin;
    // Shrinks by (100 - ratio) % of the span inside x0 and y0: at 98, dx = Round(88 * 0.02) = 2
    // and dy = Round(32 * 0.02) = 1, giving (8, 35) to (91, 64).
    const int dx = plat::Round((Wc - 2.0 * x0) * (100 - FSampleDrawRatio) / 100.0);
    const int dy = plat::Round((Hc - 2.0 * y0) * (100 - FSampleDrawRatio) / 100.0);
    canvas.StretchDraw(QRect(QPoint(x0 + dx, y0 + dy), QPoint(Wc - x0 - dx - 1, Hc - y0 - dy - 1)), FSampleImage);
}

void TQV_SampleLabel::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter p(this);
    p.fillRect(rect(), plat::toQColor(FColor));
    const QRect inner = DrawPanelBevels(p, rect(), FBevelOuter, FBevelInner, FBevelWidth, FColor);
    if (FSingleBorder) {
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        // Shrunk by one pixel because a one-pixel-pen drawRect covers one pixel more than the
        // width and height.
        p.drawRect(inner.adjusted(0, 0, -1, -1));
    }
    plat::Canvas canvas(p);
    DrawSample(canvas);
}

void TQV_SampleLabel::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    update();
    plat::fire(OnMouseEnter, this);
    setCursor(Qt::PointingHandCursor);
}

void TQV_SampleLabel::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    update();
    plat::fire(OnMouseLeave, this);
    unsetCursor();
}

void TQV_SampleLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // Only a left release over the panel counts, so pressing and dragging off cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        plat::fire(OnClick, this);
}
