/*
 * Paints a panel in two layers. paintBasePanel draws the bevels, the body colour and the centred
 * caption. paintEvent then lays the chosen background over it: a tile, a two-colour gradient, or
 * rows or columns that lighten as they go. For the gradient styles it also adds shaded bevel lines
 * at the top and bottom. Every setter stores its value and schedules a repaint.
 */
#include "sheet/QV_Panel.h"

#include "sheet/PanelBevels.h"

#include "platform/Numbers.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace {

// Channel readers for a colour with red in the low byte and blue in bits 16 to 23; every caller
// passes a colour already run through ColorToRGB.
int red(plat::TColor c) { return c & 0xFF; }
int green(plat::TColor c) { return (c >> 8) & 0xFF; }
int blue(plat::TColor c) { return (c >> 16) & 0xFF; }

QColor qc(plat::TColor c) { return plat::toQColor(plat::ColorToRGB(c)); }

} // namespace

TQV_Panel::TQV_Panel(QWidget *parent)
    : QWidget(parent)
{
    setProperty("vlClassName", QStringLiteral("TQV_Panel"));
    // Every pixel is painted: the panel never erases its background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(105, 105);
}

void TQV_Panel::SetColor(plat::TColor color) { FColor = color; update(); }
void TQV_Panel::SetBevelInner(TPanelBevel bevel) { FBevelInner = bevel; update(); }
void TQV_Panel::SetBevelOuter(TPanelBevel bevel) { FBevelOuter = bevel; update(); }
// A width below 1 is stored as 1, so the bevel-line loop always draws at least rows 0 and 1.
void TQV_Panel::SetBevelWidth(int width) { FBevelWidth = std::max(1, width); update(); }
void TQV_Panel::SetCaption(const QString &caption) { FCaption = caption; update(); }
void TQV_Panel::SetLayOutStyle(TLayOutStyle style) { FLayOutStyle = style; update(); }
void TQV_Panel::SetGradientStyle(TGradientStyle style) { FGradientStyle = style; update(); }
void TQV_Panel::SetTileBitmap(const QImage &bitmap) { FTileBitmap = bitmap; update(); }
void TQV_Panel::SetGradientStartColor(plat::TColor color) { FGradientStartColor = color; update(); }
void TQV_Panel::SetGradientEndColor(plat::TColor color) { FGradientEndColor = color; update(); }
void TQV_Panel::SetGradBevelUpColor(plat::TColor color) { FGradBevelUpColor = color; update(); }
void TQV_Panel::SetGradBevelDownColor(plat::TColor color) { FGradBevelDownColor = color; update(); }

plat::TColor TQV_Panel::Lighten(plat::TColor color, int percent)
{
    const plat::TColor c = plat::ColorToRGB(color);
    const int p = std::min(percent, 100);
    // Example: channel 100 at 20 % becomes 100 + Round(155 * 0.2) = 131; 100 % or more gives 255,
    // and a negative percent darkens, with the clamp stopping at 0.
    auto up = [p](int ch) { return std::clamp(ch + plat::Round((255 - ch) * p / 100.0), 0, 255); };
    return plat::RGB(up(red(c)), up(green(c)), up(blue(c)));
}

// The panel of the class library: colour, outer and inner bevels, caption.
void TQV_Panel::paintBasePanel(QPainter &p)
{
    const QRect r = DrawPanelBevels(p, rect(), PanelBevel(FBevelOuter), PanelBevel(FBevelInner), FBevelWidth, FColor);
    p.fillRect(r, qc(FColor));
    if (!FCaption.isEmpty()) {
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, FCaption);
    }
}

void TQV_Panel::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    paintBasePanel(p);

    const int w = width(), h = height();
    // b is the combined thickness of the bevels in use; the tile fills only the area inside them,
    // and the corner points are inclusive.
    int b = 0;
    if (FBevelInner != bvNone)
        b += FBevelWidth;
    if (FBevelOuter != bvNone)
        b += FBevelWidth;

    switch (FLayOutStyle) {
    case lsNone:
        return;
    case lsTile:
        if (!FTileBitmap.isNull())
            p.fillRect(QRect(QPoint(b, b), QPoint(w - b - 1, h - b - 1)), QBrush(FTileBitmap));
        return;
    case lsGradient: {
        const plat::TColor s = plat::ColorToRGB(FGradientStartColor);
        const plat::TColor e = plat::ColorToRGB(FGradientEndColor);
        const bool rows = FGradientStyle == gsTopToBottom;
        const int n = rows ? h : w;
        for (int i = 0; i < n; ++i) {
            // Line i gets start + MulDiv(i, end - start, n) per channel: with h = 5 and red
            // running 0 to 255, rows 0 to 4 get 0, 51, 102, 153, 204, so the end colour itself is
            // never drawn.
            const QColor c(red(s) + plat::MulDiv(i, red(e) - red(s), n),
                           green(s) + plat::MulDiv(i, green(e) - green(s), n),
                           blue(s) + plat::MulDiv(i, blue(e) - blue(s), n));
            p.fillRect(rows ? QRect(0, i, w, 1) : QRect(i, 0, 1, h), c);
        }
        break;
    }
    case lsAutoGradient: {
        // Only the lines being repainted are filled, each with the start colour lightened by its
        // own coordinate as a percent, so a partial repaint matches the rest; row 0 is the start
        // colour and from row 100 on every row is white.
        const QRect clip = event->rect();
        if (FGradientStyle == gsTopToBottom) {
            for (int c = clip.top(); c <= clip.bottom(); ++c)
                p.fillRect(QRect(clip.left(), c, clip.width(), 1), plat::toQColor(Lighten(FGradientStartColor, c)));
        } else {
            for (int c = clip.left(); c <= clip.right(); ++c)
                p.fillRect(QRect(c, clip.top(), 1, clip.height()), plat::toQColor(Lighten(FGradientStartColor, c)));
        }
        break;
    }
    }

    // Shaded bevel lines over the gradients.
    auto shade = [this](TPanelBevel bevel, int i) {
        // Lowered bevels are lightest at the edge line i = 0; raised ones grow lighter inward,
        // e.g. width 2 gives 0, 5 and 10 %.
        return bevel == bvLowered ? 5 * (FBevelWidth - i) : 5 * i;
    };
    // The inner bevel decides the top lines in the up colour and the outer bevel the bottom lines
    // in the down colour; lsNone and lsTile returned earlier and get none.
    for (int i = 0; i <= FBevelWidth; ++i) {
        if (FBevelInner != bvNone)
            p.fillRect(QRect(0, i, w, 1), plat::toQColor(Lighten(FGradBevelUpColor, shade(FBevelInner, i))));
        if (FBevelOuter != bvNone)
            p.fillRect(QRect(0, h - i, w, 1), plat::toQColor(Lighten(FGradBevelDownColor, shade(FBevelOuter, i))));
    }
}

void TQV_Panel::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    // repaint() draws at once, before OnMouseEnter runs; the hand cursor appears only when
    // MouseFlag is set.
    repaint();
    if (FMouseFlag)
        setCursor(Qt::PointingHandCursor);
    plat::fire(OnMouseEnter, this);
}

void TQV_Panel::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    repaint();
    unsetCursor();
    plat::fire(OnMouseLeave, this);
}
