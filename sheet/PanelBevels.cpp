/*
 * Paints panel bevels as one-pixel rings, the outer bevel before the inner one, with both
 * shrinking the same rectangle so that the caller gets back the area left inside them.
 */
#include "sheet/PanelBevels.h"

#include <QPainter>

namespace {

QColor rgb(plat::TColor c)
{
    return plat::toQColor(plat::ColorToRGB(c));
}

void drawBevel(QPainter &p, QRect &r, PanelBevel bevel, int width, plat::TColor color)
{
    QColor top = rgb(plat::clBtnHighlight), bottom = rgb(plat::clBtnShadow);
    // Lowered swaps highlight and shadow; a space bevel paints every side in the given colour.
    if (bevel == PanelBevel::Lowered)
        std::swap(top, bottom);
    else if (bevel == PanelBevel::Space)
        top = bottom = rgb(color);
    // Top and left edges stop one pixel short so the bottom and right edges take the corners; the
    // loop ends early once r is used up.
    for (int j = 0; j < width && r.width() > 0 && r.height() > 0; ++j) {
        p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), top);
        p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), top);
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottom);
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottom);
        r.adjust(1, 1, -1, -1);
    }
}

} // namespace

QRect DrawPanelBevels(QPainter &p, QRect r, PanelBevel outer, PanelBevel inner, int width, plat::TColor color)
{
    if (outer != PanelBevel::None)
        drawBevel(p, r, outer, width, color);
    if (inner != PanelBevel::None)
        drawBevel(p, r, inner, width, color);
    return r;
}
