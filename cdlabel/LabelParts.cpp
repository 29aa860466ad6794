/*
 * Builds the millimetre outlines of each label kind's printable parts. Small helpers make boxes,
 * grow them by a margin and add them to a LabelParts, skipping empty and repeated ones. Disc sides
 * come either from the kind's own band and disc positions or from a fixed half-A4 layout. Jackets
 * and cases come from two panel boxes, and mini sheets from a grid of cells. A LabelParts then
 * becomes device regions or sheet rectangles through its own members.
 */
#include "cdlabel/LabelParts.h"

#include "platform/Numbers.h"

#include <algorithm>

namespace sorvane {

namespace {

MMBox boxAt(double left, double top, double width, double height)
{
    return {left, top, left + width, top + height};
}

MMBox grown(const MMBox &b, double by)
{
    return {b.left - by, b.top - by, b.right + by, b.bottom + by};
}

// A part of no size is no part (growing it would print a square of
// nothing), and one listed twice is one label. A hole of no size (narrowed
// below nothing) is none.
void add(LabelParts &to, LabelPart::Shape shape, const MMBox &unGrown, double by, const MMBox &hole = {})
{
    // Emptiness is tested before growing, so a band of zero size stays out even when its margin is
    // positive.
    if (unGrown.isEmpty())
        return;
    // The duplicate test compares grown boxes and a hole normalised to the default box. Two
    // listings that end up identical after the margin are therefore kept once.
    const LabelPart part{shape, grown(unGrown, by), hole.isEmpty() ? MMBox() : hole};
    if (std::find(to.parts.begin(), to.parts.end(), part) == to.parts.end())
        to.parts.push_back(part);
}

} // namespace

std::vector<QRectF> LabelParts::onSheet(double x0, double y0) const
{
    std::vector<QRectF> rects;
    for (const LabelPart &p : parts)
        rects.push_back(QRectF(QPointF(p.box.left, p.box.top), QPointF(p.box.right, p.box.bottom))
                            .translated(origin.x() + x0, origin.y() + y0));
    return rects;
}

QPointF DiscSideOrigin(const LabelGeometry &g, bool secondHalf)
{
    // The second half starts at half the sheet height (a 297 mm sheet gives 148.5). The first half
    // starts at the kind's own top.
    return QPointF(0, secondHalf ? g[gpSheetHeight] / 2 : g[gpTop]);
}

LabelParts DiscSideParts(const LabelGeometry &g, bool secondHalf, const DiscMargins &m)
{
    LabelParts p{DiscSideOrigin(g, secondHalf), {}};
    add(p, LabelPart::Rectangle, boxAt(g[gpBand1Left], g[gpBand1Top], g[gpBandWidth], g[gpBandHeight]), m.centreBands);
    add(p, LabelPart::Rectangle, boxAt(g[gpBand2Left], g[gpBand2Top], g[gpBandWidth], g[gpBandHeight]), m.centreBands);
    add(p, LabelPart::Rectangle,
        boxAt(g[gpLeftBandLeft], g[gpLeftBandTop], g[gpLeftBandWidth], g[gpLeftBandHeight]), m.sideBands);
    add(p, LabelPart::Rectangle,
        boxAt(g[gpRightBandLeft], g[gpRightBandTop], g[gpRightBandWidth], g[gpRightBandHeight]), m.sideBands);
    const double outer = g[gpOuterDiameter], hole = g[gpHoleDiameter];
    // The hole is centred in the disc box. For example, outer 118 and hole 41 give an inset of
    // 38.5, so the hole box starts 38.5 mm in from the disc's corner.
    const double inset = (outer - hole) / 2;
    add(p, LabelPart::Ellipse, boxAt(g[gpDiscLeft], g[gpDiscTop], outer, outer), m.disc,
        grown(boxAt(g[gpDiscLeft] + inset, g[gpDiscTop] + inset, hole, hole), -m.disc));
    return p;
}

LabelParts TurnedDiscSideParts(const LabelGeometry &g, bool secondHalf, double discMargin)
{
    // The fixed layout of half an A4 sheet: two bands along its right edge,
    // two along its left, the disc between them with the kind's hole.
    LabelParts p{QPointF(0, secondHalf ? 148.5 : 0), {}};
    add(p, LabelPart::Rectangle, {192.2, 14.25, 202.4, 135.25}, 0);
    add(p, LabelPart::Rectangle, {182.5, 14.25, 192.7, 135.25}, 0);
    add(p, LabelPart::Rectangle, {7, 14.25, 48, 72.25}, 0);
    add(p, LabelPart::Rectangle, {7, 76.25, 48, 134.25}, 0);
    const double hole = g[gpHoleDiameter];
    // a and b are the hole's left and top edges: the disc's fixed corner (55.5, 15.25) plus the
    // centring inset. The hole is then narrowed by discMargin on each side, as in DiscSideParts.
    const double a = (g[gpOuterDiameter] - hole) / 2 + 55.5;
    const double b = (g[gpOuterDiameter] - hole) / 2 + 15.25;
    add(p, LabelPart::Ellipse, {55.5, 15.25, 173.5, 133.25}, discMargin,
        {a + discMargin, b + discMargin, a + hole - discMargin, b + hole - discMargin});
    return p;
}

double JacketMargin(const LabelGeometry &g, double otherwise)
{
    return GeometryLabelNumber(g) < 10 ? 10 : otherwise;
}

LabelParts JacketParts(const LabelGeometry &g, double margin)
{
    LabelParts p;
    add(p, LabelPart::Rectangle, boxAt(g[gpLeft], g[gpTop], g[gpWidth], g[gpHeight]), margin);
    // For these kinds, positions 12 to 15 are read as the second panel's left, top, width and
    // height.
    add(p, LabelPart::Rectangle, boxAt(g[12], g[13], g[14], g[15]), margin);
    return p;
}

QPointF MiniCellCorner(const LabelGeometry &g, int k)
{
    // The column count is at least 1, so the division and modulo never divide by zero. With 2
    // columns, cell k = 3 lands at row 1, column 0.
    const int columns = qMax(1, plat::Round(g[gpColumns]));
    const int r = (k - 1) / columns, c = (k - 1) % columns;
    return QPointF(c * g[gpWidth] + g[gpLeft] + c * g[gpHGap], r * g[gpHeight] + g[gpTop] + r * g[gpVGap]);
}

LabelParts MiniCellAt(const LabelGeometry &g, QPointF corner, double margin)
{
    LabelParts p;
    const double left = corner.x(), top = corner.y();
    const double w = g[gpWidth], h = g[gpHeight], outer = g[gpOuterDiameter];
    const double cx = left + w / 2, cy = top + h / 2;
    // The hole is narrowed by the margin on both sides. A result of zero or less gives an empty
    // box and so no hole.
    const double hole = g[gpHoleDiameter] - 2 * margin;
    const MMBox holeBox = boxAt(cx - hole / 2, cy - hole / 2, hole, hole);
    if (outer > 0) {
        // The disc is widened by the margin on both sides around the cell centre. add is called
        // with a margin of 0 because the growth is already applied here.
        const double d = outer + 2 * margin;
        add(p, LabelPart::Ellipse, boxAt(cx - d / 2, cy - d / 2, d, d), 0, holeBox);
    } else {
        add(p, LabelPart::Rectangle, boxAt(left - margin, top - margin, w + 2 * margin, h + 2 * margin), 0, holeBox);
    }
    return p;
}

LabelParts MiniCellParts(const LabelGeometry &g, const std::vector<int> &cells, double margin)
{
    LabelParts all;
    for (int k : cells)
        for (const LabelPart &part : MiniCellAt(g, MiniCellCorner(g, k), margin).parts)
            all.parts.push_back(part);
    return all;
}

} // namespace sorvane
