/*
 * Turns a label kind's millimetre numbers into pixels through MMToPixels. MMToPixels scales by a
 * DPI and a zoom, and for positions it also adds a millimetre origin and subtracts a device
 * offset. The Place functions set the bounds of guide controls on the screen surface and skip any
 * null guide. The Draw functions stroke the same outlines onto a canvas, using small helpers that
 * convert each end point or corner on its own. The jacket drawers switch the pen between dotted
 * and solid and always end solid; DrawSideOutlines and DrawMiniOutline each leave the brush style
 * changed.
 */
#include "cdlabel/SideDraw.h"

#include "cdlabel/QV_CDRPaper.h"
#include "platform/Canvas.h"
#include "platform/Numbers.h"

namespace sorvane {

namespace {

constexpr double kMarkLength = 5.0;  // cutting marks, mm
constexpr double kGuideThick = 2.0;  // jacket guide controls, mm
constexpr double kMiniMargin = 2.0;  // mini cell inset on previews, mm
// The font's pixels per inch is set to the canvas's vertical DPI before this size is used, so the
// text keeps its physical size on screen and on paper.
constexpr int kJacketTextPoints = 12;

struct Segment {
    double x1, y1, x2, y2;
};

void line(plat::Canvas &canvas, const MMToPixels &to, const Segment &s)
{
    // Each end is converted and rounded on its own, so a stroke lands on the same pixels as any
    // other shape ending at those millimetres.
    canvas.MoveTo(to.x(s.x1), to.y(s.y1));
    canvas.LineTo(to.x(s.x2), to.y(s.y2));
}

void ellipse(plat::Canvas &canvas, const MMToPixels &to, double left, double top, double size)
{
    // Both corners are converted as positions rather than as a corner plus a pixel length, so the
    // far edge rounds the way a line to that point would.
    canvas.Ellipse(to.x(left), to.y(top), to.x(left + size), to.y(top + size));
}

void rectangle(plat::Canvas &canvas, const MMToPixels &to, double left, double top, double width, double height)
{
    canvas.Rectangle(to.x(left), to.y(top), to.x(left + width), to.y(top + height));
}

// Two strokes at each corner of a panel, pointing away from it.
void cornerMarks(plat::Canvas &canvas, const MMToPixels &to, double x, double y, double w, double h)
{
    const double e = kMarkLength;
    // Each corner gets one horizontal and one vertical stroke of e mm pointing away from the
    // panel. For a panel at (10,20), the top-left strokes run from x 5 to 10 on y 20 and from y 15
    // to 20 on x 10.
    const Segment marks[] = {
        {x - e, y, x, y},         {x, y - e, x, y},
        {x + w, y, x + w + e, y}, {x + w, y - e, x + w, y},
        {x - e, y + h, x, y + h}, {x, y + h + e, x, y + h},
        {x + w, y + h, x + w + e, y + h}, {x + w, y + h + e, x + w, y + h},
    };
    for (const Segment &s : marks)
        line(canvas, to, s);
}

// Places a guide from millimetres on the screen; dx, dy are added pixels.
void place(TGuideShapes *guide, const MMToPixels &to, double left, double top, double width, double height, int dx,
           int dy)
{
    // A null guide is skipped, so a set may leave slots empty. The position includes the pixel
    // shift; the size is a pure length.
    if (guide)
        guide->SetBounds(to.x(left) + dx, to.y(top) + dy, to.width(width), to.height(height));
}

} // namespace

// ---- millimetres to pixels ---------------------------------------------------

MMToPixels MMToPixels::Screen(int zoomPercent)
{
    // Uses no millimetre origin and no offset, so a screen position is mm / 25.4 * 96 scaled by
    // the zoom.
    return MMToPixels(kScreenPixelsPerInch, kScreenPixelsPerInch, zoomPercent, 0, 0, QPoint());
}

MMToPixels MMToPixels::Printer(int dpiX, int dpiY, double x0MM, double y0MM, QPoint physicalOffset)
{
    // The zoom is fixed at 100, so printed sizes depend only on the printer's DPI.
    return MMToPixels(dpiX, dpiY, 100, x0MM, y0MM, physicalOffset);
}

double MMToPixels::scaled(double mm, int dpi) const
{
    const double pixels = mm / 25.4 * dpi;
    // Example: 10 mm at 96 dpi is 37.795 pixels; at zoom 200 it is 75.59.
    return m_zoom == 100 ? pixels : pixels * m_zoom / 100.0;
}

int MMToPixels::x(double mm) const
{
    // The paper origin is added in millimetres before scaling and the device offset is subtracted
    // in pixels after. For example, at 600 dpi with x0 5 and offset 100, x(20) = round(25 / 25.4 *
    // 600 - 100) = round(490.55) = 491.
    return plat::Round(scaled(m_x0 + mm, m_dpiX) - m_offset.x());
}

int MMToPixels::y(double mm) const
{
    return plat::Round(scaled(m_y0 + mm, m_dpiY) - m_offset.y());
}

int MMToPixels::width(double mm) const
{
    // Lengths ignore the origin and offset, so a guide's size does not depend on where it sits.
    // Because x(left) + width(w) is rounded in two steps, it can differ from x(left + w) by a
    // pixel.
    return plat::Round(scaled(mm, m_dpiX));
}

int MMToPixels::height(double mm) const
{
    return plat::Round(scaled(mm, m_dpiY));
}

// ---- screen guides -------------------------------------------------------------

void PlaceSideGuides(const SideGuideSet &guides, const LabelGeometry &g, int zoomPercent, QPoint paperOrigin)
{
    const MMToPixels to = MMToPixels::Screen(zoomPercent);
    const int px = paperOrigin.x(), py = paperOrigin.y();
    const double outer = g[gpOuterDiameter], hole = g[gpHoleDiameter];
    // The hole is centred in the disc: outer 120 and hole 15 give an inset of 52.5 mm on each
    // side.
    const double inset = (outer - hole) / 2;
    place(guides.BigCircle, to, g[gpDiscLeft], g[gpDiscTop], outer, outer, px, 0);
    place(guides.SmallCircle, to, g[gpDiscLeft] + inset, g[gpDiscTop] + inset, hole, hole, px, 0);
    const double bw = g[gpBandWidth], bh = g[gpBandHeight];
    place(guides.TopRect1, to, g[gpBand1Left], g[gpBand1Top], bw, bh, px, py);
    place(guides.TopRect2, to, g[gpBand2Left], g[gpBand2Top], bw, bh, px, py);
    place(guides.LeftRect, to, g[gpLeftBandLeft], g[gpLeftBandTop], g[gpLeftBandWidth], g[gpLeftBandHeight], px, py);
    place(guides.RightRect, to, g[gpRightBandLeft], g[gpRightBandTop], g[gpRightBandWidth], g[gpRightBandHeight], px,
          py);
}

void PlaceJacketGuides(const JacketGuideSet &guides, const LabelGeometry &g, int zoomPercent, QPoint paperOrigin)
{
    const MMToPixels to = MMToPixels::Screen(zoomPercent);
    const int px = paperOrigin.x();
    const double e = kMarkLength, t = kGuideThick;
    const double x1 = g[gpLeft], y1 = g[gpTop], w1 = g[gpWidth], h1 = g[gpHeight];
    const double x2 = g[gpDiscLeft], y2 = g[gpDiscTop], w2 = g[gpOuterDiameter], h2 = g[gpHoleDiameter];
    const double f = g[gpFoldInset];
    const auto &s = guides.Shape;
    // Guides 1 to 4 are bars t mm thick along the first panel's top, bottom, left and right edges,
    // each running e mm past both corners. For example, x1 10 and w1 100 give a bar from 5 to 115
    // mm.
    place(s[0], to, x1 - e, y1, w1 + 2 * e, t, px, 0);
    place(s[1], to, x1 - e, y1 + h1, w1 + 2 * e, t, px, 0);
    place(s[2], to, x1, y1 - e, t, h1 + 2 * e, px, 0);
    place(s[3], to, x1 + w1, y1 - e, t, h1 + 2 * e, px, 0);
    for (int i : {4, 5})
        if (s[i])
            s[i]->Pen().SetStyle(f > 0 ? plat::psSolid : plat::psDot);
    place(s[4], to, x2 - e, y2, w2 + 2 * e, t, px, 0);
    place(s[5], to, x2 - e, y2 + h2, w2 + 2 * e, t, px, 0);
    place(s[6], to, x2, y2 - e, t, h2 + 2 * e, px, 0);
    place(s[7], to, x2 + w2, y2 - e, t, h2 + 2 * e, px, 0);
    // Guides 9 and 10 mark the fold lines, f mm inside the second panel's left and right edges.
    place(s[8], to, x2 + f, y2 - e, t, h2 + 2 * e, px, 0);
    place(s[9], to, x2 + w2 - f, y2 - e, t, h2 + 2 * e, px, 0);
    if (guides.Center) {
        // Center is hidden when the kind has no middle line and is only placed when shown, so a
        // hidden guide keeps its old bounds.
        const bool middle = g[gpMiddleLine] > 0;
        guides.Center->SetVisible(middle);
        if (middle)
            place(guides.Center, to, x1 - e, y1 + h1 / 2, w1 + 2 * e, t, px, 0);
    }
}

QPointF PlaceMiniGuides(const MiniGuideSet &guides, const LabelGeometry &g, int zoomPercent)
{
    const MMToPixels to = MMToPixels::Screen(zoomPercent);
    const double w = g[gpWidth], h = g[gpHeight];
    const double outer = g[gpOuterDiameter], hole = g[gpHoleDiameter];
    // Both guides are forced visible and round every time, whatever state earlier kinds left them
    // in.
    for (TGuideShapes *guide : {guides.BigCircle, guides.SmallCircle}) {
        if (guide) {
            guide->SetVisible(true);
            guide->SetShape(gsCircle);
        }
    }
    // The circles are centred in the w by h cell. For example, w and h 130 with outer 120 put the
    // disc's corner at (5,5), and hole 15 puts the hole's corner at (57.5,57.5).
    place(guides.BigCircle, to, w / 2 - outer / 2, h / 2 - outer / 2, outer, outer, 0, 0);
    place(guides.SmallCircle, to, w / 2 - hole / 2, h / 2 - hole / 2, hole, hole, 0, 0);
    // The returned corner is in millimetres, with no zoom or margin applied.
    return QPointF(w / 2 - outer / 2, h / 2 - outer / 2);
}

// ---- drawn outlines ---------------------------------------------------------------

void DrawSideOutlines(plat::Canvas &canvas, const LabelGeometry &g, const MMToPixels &to)
{
    const double outer = g[gpOuterDiameter], hole = g[gpHoleDiameter];
    const double inset = (outer - hole) / 2;
    ellipse(canvas, to, g[gpDiscLeft], g[gpDiscTop], outer);
    // Only the hole is filled: the brush goes solid for it and then clear, so the bands are
    // outlines and the brush stays clear afterwards.
    canvas.Brush().SetStyle(plat::bsSolid);
    ellipse(canvas, to, g[gpDiscLeft] + inset, g[gpDiscTop] + inset, hole);
    canvas.Brush().SetStyle(plat::bsClear);
    const double bw = g[gpBandWidth], bh = g[gpBandHeight];
    rectangle(canvas, to, g[gpBand1Left], g[gpBand1Top], bw, bh);
    rectangle(canvas, to, g[gpBand2Left], g[gpBand2Top], bw, bh);
    rectangle(canvas, to, g[gpLeftBandLeft], g[gpLeftBandTop], g[gpLeftBandWidth], g[gpLeftBandHeight]);
    rectangle(canvas, to, g[gpRightBandLeft], g[gpRightBandTop], g[gpRightBandWidth], g[gpRightBandHeight]);
}

void DrawJacketMarks(plat::Canvas &canvas, const LabelGeometry &g, const MMToPixels &to)
{
    const double e = kMarkLength;
    const double x1 = g[gpLeft], y1 = g[gpTop], w1 = g[gpWidth], h1 = g[gpHeight];
    const double x2 = g[gpDiscLeft], y2 = g[gpDiscTop], w2 = g[gpOuterDiameter], h2 = g[gpHoleDiameter];
    const double f = g[gpFoldInset];
    canvas.Pen().SetStyle(plat::psSolid);
    cornerMarks(canvas, to, x1, y1, w1, h1);
    // The second panel and its fold lines are drawn only when its left is positive; a left of 0
    // means there is no second panel.
    if (x2 > 0) {
        cornerMarks(canvas, to, x2, y2, w2, h2);
        canvas.Pen().SetStyle(plat::psDot);
        line(canvas, to, {x2 + f, y2, x2 + f, y2 + h2});
        line(canvas, to, {x2 + w2 - f, y2, x2 + w2 - f, y2 + h2});
        canvas.Pen().SetStyle(plat::psSolid);
    }
    if (g[gpMiddleLine] > 0) {
        canvas.Pen().SetStyle(plat::psDot);
        // The middle line spans the first panel's width plus one mark length on each side, at half
        // its height.
        line(canvas, to, {x1 - e, y1 + h1 / 2, x1 + w1 + e, y1 + h1 / 2});
        canvas.Pen().SetStyle(plat::psSolid);
    }
}

void DrawFixedJacketMarks(plat::Canvas &canvas, const JacketTexts &texts, const MMToPixels &to)
{
    // a and b are the tops, in millimetres, of the front and back parts of the fixed layout.
    const double a = 20, b = 160;
    plat::TFont &font = canvas.Font();
    // Tying the font to the vertical DPI keeps the 12-point texts the same physical size on screen
    // and on a printer.
    font.SetPixelsPerInch(to.dpiY());
    font.SetName(texts.fontName);
    font.SetSize(kJacketTextPoints);
    canvas.TextOut(to.x(30.5), to.y(10), texts.cutting);
    canvas.TextOut(to.x(20), to.y(150), texts.cutting);
    canvas.TextOut(to.x(170), to.y(150), texts.fold);

    // Front part: 44.5 to 165.5 by a to a + 121.
    canvas.Pen().SetStyle(plat::psSolid);
    // Front corners at x 44.5 and 165.5 and y a and a + 121, each with two 5 mm strokes pointing
    // outward, as cornerMarks would draw them.
    const Segment front[] = {
        {39.5, a, 44.5, a},             {44.5, a - 5, 44.5, a},
        {165.5, a, 170.5, a},           {165.5, a - 5, 165.5, a},
        {39.5, a + 121, 44.5, a + 121}, {44.5, a + 126, 44.5, a + 121},
        {165.5, a + 121, 170.5, a + 121}, {165.5, a + 126, 165.5, a + 121},
    };
    for (const Segment &s : front)
        line(canvas, to, s);
    // Back part: 29.5 to 180.5 by b to b + 117, folded 6.5 inside each side
    // (as the jacket kind's geometry has it).
    const double fold = 6.5;
    canvas.Pen().SetStyle(plat::psDot);
    // The fold lines fall at 36 and 174 mm and run the full 117 mm height of the back part.
    line(canvas, to, {29.5 + fold, b, 29.5 + fold, b + 117});
    line(canvas, to, {180.5 - fold, b, 180.5 - fold, b + 117});
    canvas.Pen().SetStyle(plat::psSolid);
    // Back corners at x 29.5 and 180.5 and y b and b + 117, again with outward 5 mm strokes.
    const Segment back[] = {
        {29.5, b, 24.5, b},             {29.5, b, 29.5, b - 5},
        {180.5, b, 185.5, b},           {180.5, b, 180.5, b - 5},
        {29.5, b + 117, 24.5, b + 117}, {29.5, b + 117, 29.5, b + 122},
        {180.5, b + 117, 185.5, b + 117}, {180.5, b + 117, 180.5, b + 122},
    };
    for (const Segment &s : back)
        line(canvas, to, s);
}

void DrawMiniOutline(plat::Canvas &canvas, const LabelGeometry &g, const MMToPixels &to)
{
    const double m = kMiniMargin;
    const double w = g[gpWidth], h = g[gpHeight];
    const double outer = g[gpOuterDiameter], hole = g[gpHoleDiameter];
    // The centre is moved by the margin: w and h 40 with m 2 give cx and cy of 22 mm.
    const double cx = w / 2 + m, cy = h / 2 + m;
    canvas.Pen().SetColor(plat::clBlack);
    canvas.Brush().SetStyle(plat::bsClear);
    // With an outer diameter of 0, the whole cell is drawn as a rounded rectangle with m-mm
    // corners instead of a disc.
    if (outer > 0)
        ellipse(canvas, to, cx - outer / 2, cy - outer / 2, outer);
    else // a card-shaped label: the whole cell
        canvas.RoundRect(to.x(m), to.y(m), to.x(w + m), to.y(h + m), to.width(m), to.height(m));
    // The hole is drawn in both cases.
    ellipse(canvas, to, cx - hole / 2, cy - hole / 2, hole);
    // Returns with the brush solid, whatever style the caller had set.
    canvas.Brush().SetStyle(plat::bsSolid);
}

} // namespace sorvane
