/*
 * Turns a shape kind, a start side, the object's size and its pen width into an outline, then
 * draws that outline with the object's own pen and brush. ostrelOutline is a free function that
 * works only from an OstrelShapeSpec, which OutlineSpec fills from the object's fields.
 * DrawToCanvas then picks the canvas call for the outline's kind. Paint draws straight to the
 * canvas. The sheet draws by recording the same drawing into a metafile and stretching it into the
 * target. Each published setter stores its value and repaints, and changes to the pen or brush
 * repaint through StyleChanged.
 */
#include "objects/QV_OstrelShape.h"

#include "platform/MetafileRecord.h"
#include "platform/GraphicsProperties.h"
#include "platform/Numbers.h"
#include "platform/PublishedProperties.h"
#include "sheet/ObjectSetter.h"

#include <algorithm>
#include <cmath>

// Listed in the order of TQVMultiShapeType, so an enum value is its name's index for the published
// Shape property. The list is built once, on first use.
const QStringList &multiShapeTypeNames()
{
    static const QStringList names{
        QStringLiteral("mstLine"),        QStringLiteral("mstDLine"),          QStringLiteral("mstVLine"),
        QStringLiteral("mstSquare"),      QStringLiteral("mstRoundRect"),      QStringLiteral("mstRoundSquare"),
        QStringLiteral("mstRectangle"),   QStringLiteral("mstEllipse"),        QStringLiteral("mstCircle"),
        QStringLiteral("mstTriAngle"),    QStringLiteral("mstTriAngleLean"),   QStringLiteral("mstRectLean"),
        QStringLiteral("mstRectLeanMid"), QStringLiteral("mstRectLeanCenter"), QStringLiteral("mstFive"),
        QStringLiteral("mstSix"),         QStringLiteral("mstOctopus"),        QStringLiteral("mstCross"),
        QStringLiteral("mstLove"),        QStringLiteral("mstPolygon"),        QStringLiteral("mstStar"),
        QStringLiteral("mstArrow")};
    return names;
}

// Listed in TStartType order, so spTop is index 0 and spLeft is index 3.
const QStringList &startTypeNames()
{
    static const QStringList names{QStringLiteral("spTop"), QStringLiteral("spRight"), QStringLiteral("spBottom"),
                                   QStringLiteral("spLeft")};
    return names;
}

namespace {
// Degrees to radians; 90 degrees becomes π/2.
constexpr double kDegToRad = 2 * M_PI / 360;
} // namespace

TQV_OstrelShape::TQV_OstrelShape(plat::Component *owner) : plat::GraphicControl(owner)
{
    SetBounds(0, 0, 65, 65);
    // With the 65-pixel width just set, Start begins at 65 / 4 = 16 by integer division.
    FStart = Width() / 4;
    // Both callbacks capture this, so any pen or brush change repaints the object.
    FPen.onChange = [this] { StyleChanged(); };
    FBrush.onChange = [this] { StyleChanged(); };
}

TQV_OstrelShape::~TQV_OstrelShape()
{
    // Clears the callbacks that capture this before the pen and brush members are torn down.
    FPen.onChange = nullptr;
    FBrush.onChange = nullptr;
}

const plat::PropertyList &TQV_OstrelShape::publishedProperties() const
{
    using T = TQV_OstrelShape;
    // Built once and shared by every instance. It extends the control's property list, and def
    // gives each property's default value.
    static const plat::PropertyList list =
        plat::describe<T>(QStringLiteral("TQV_OstrelShape"), &plat::controlProperties())
            .enumeration("StartType", startTypeNames(), &T::StartType, &T::SetStartType).def(spTop)
            .integer("Angle", &T::Angle, &T::SetAngle).def(0)
            .integer("Start", &T::Start, &T::SetStart)
            .enumeration("Align", plat::alignNames(), &T::Align, &T::SetAlign).def(plat::alNone)
            .object("Brush", &plat::brushProperties, [](T &t) { return &t.FBrush; })
            .cursor("DragCursor", &T::DragCursor, &T::SetDragCursor).def(plat::crDrag)
            .enumeration("DragMode", dragModeNames(), &T::DragMode, &T::SetDragMode).def(dmManual)
            .boolean("Enabled", [](const T &t) { return t.Enabled(); }, [](T &t, bool v) { t.SetEnabled(v); })
            .def(true)
            .boolean("ParentShowHint", &T::ParentShowHint, &T::SetParentShowHint).def(true)
            .object("Pen", &plat::penProperties, [](T &t) { return &t.FPen; })
            .enumeration("Shape", multiShapeTypeNames(), &T::Shape, &T::SetShape).def(mstLine)
            .boolean("ShowHint", [](const T &t) { return t.ShowHint(); }, [](T &t, bool v) {
                t.SetShowHint(v);
                // Setting ShowHint directly detaches the object from the parent's hint setting.
                // The storedIf below then writes ShowHint only while ParentShowHint is false.
                t.FParentShowHint = false;
            })
            .storedIf([](const T &t) { return !t.ParentShowHint(); })
            .boolean("Visible", [](const T &t) { return t.Visible(); }, [](T &t, bool v) { t.SetVisible(v); })
            .def(true)
            .boolean("LockFlag", &T::LockFlag, &T::SetLockFlag).def(false)
            .floating("mpLeft", &T::mpLeft, &T::SetmpLeft)
            .floating("mpTop", &T::mpTop, &T::SetmpTop)
            .floating("mpHeight", &T::mpHeight, &T::SetmpHeight)
            .floating("mpWidth", &T::mpWidth, &T::SetmpWidth)
            .boolean("LinePosTop", &T::LinePosTop, &T::SetLinePosTop).noDefault() // made False
            .integer("PolygonNo", &T::PolygonNo, &T::SetPolygonNo).def(5)
            .integer("ArrowHeadWidth", &T::ArrowHeadWidth, &T::SetArrowHeadWidth).def(3)
            .integer("ArrowBodyWidth", &T::ArrowBodyWidth, &T::SetArrowBodyWidth).def(5)
            .build();
    return list;
}

// ---------------------------------------------------------------- accessors

void TQV_OstrelShape::SetStartType(TStartType value)
{
    // A value past spLeft falls back to spTop, so the per-side switches in ostrelOutline always
    // find a case.
    if (value > spLeft)
        value = spTop;
    // Repaints only when the stored value actually changed. The setters below follow the same
    // pattern.
    if (!assignChanged(FStartType, value))
        return;
    Invalidate();
}

void TQV_OstrelShape::SetAngle(int value)
{
    // For example, 400 becomes 360 and -5 becomes 0.
    value = std::clamp(value, 0, 360);
    if (!assignChanged(FAngle, value))
        return;
    Invalidate();
}

void TQV_OstrelShape::SetStart(int value)
{
    // No range is applied here. ostrelOutline clamps start to ±2^20 before using it.
    if (!assignChanged(FStart, value))
        return;
    Invalidate();
}

void TQV_OstrelShape::SetShape(TQVMultiShapeType value)
{
    if (!assignChanged(FShape, value))
        return;
    Invalidate();
}

void TQV_OstrelShape::SetPolygonNo(int value)
{
    if (value == FPolygonNo)
        return;
    // For example, 3 is stored as 5 and 12 is stored as 10.
    FPolygonNo = std::clamp(value, 5, 10);
    Invalidate();
}

void TQV_OstrelShape::SetArrowHeadWidth(int value)
{
    if (value == FArrowHeadWidth)
        return;
    // For example, 1 is stored as 3. SetArrowBodyWidth applies the same floor of 3.
    FArrowHeadWidth = std::max(value, 3);
    Invalidate();
}

void TQV_OstrelShape::SetArrowBodyWidth(int value)
{
    if (value == FArrowBodyWidth)
        return;
    FArrowBodyWidth = std::max(value, 3);
    Invalidate();
}

void TQV_OstrelShape::StyleChanged()
{
    Invalidate();
}

// ------------------------------------------------------------------ drawing

void TQV_OstrelShape::Paint(plat::Canvas &canvas)
{
    DrawToCanvas(canvas);
}

namespace {

// Vertex j (0..n) of the regular polygon of n corners with one corner
// toward the start side (f) at the angle given.
QPolygon polygonVertices(int n, int f, int k, int rx, int ry, int angle)
{
    QPolygon out(n + 1);
    for (int j = 0; j <= n; ++j) {
        // The 180/n term offsets the corners by half a step, angle turns them clockwise in
        // degrees, and 90·f turns them by the start side. For j = n the angle has advanced a full
        // 360 degrees, so the last point repeats the first. Each point is the centre (k+rx, k+ry)
        // plus (rx cos a, ry sin a).
        const double a = (180.0 / n + j * 360.0 / n - angle - 90.0 * f) * kDegToRad;
        out[j] = QPoint(k + rx + plat::Round(rx * std::cos(a)), k + ry + plat::Round(ry * std::sin(a)));
    }
    return out;
}

// start percent of a length, within what the figure's sums can hold (a wide
// pen and a deep start together could reach beyond an int).
int percentOf(int64_t length, int start)
{
    constexpr int64_t kMost = 1 << 28;
    // Multiplies in 64 bits before dividing by 100 and clamps to ±2^28. For example, length 64 and
    // start 16 give 1024/100 = 10.
    return int(std::clamp(length * start / 100, -kMost, kMost));
}

OstrelOutline lines(QPoint from, QPoint to)
{
    OstrelOutline o;
    o.kind = OstrelOutline::Line;
    o.points << from << to;
    return o;
}

OstrelOutline box(OstrelOutline::Kind kind, int x1, int y1, int x2, int y2, int corner = 0)
{
    OstrelOutline o;
    o.kind = kind;
    o.points << QPoint(x1, y1) << QPoint(x2, y2);
    o.corner = corner;
    return o;
}

// buffered decides whether DrawToCanvas copies the corners into the object's 21-point buffer or
// draws them directly.
OstrelOutline polygon(QPolygon corners, bool buffered)
{
    OstrelOutline o;
    o.kind = OstrelOutline::Polygon;
    o.points = std::move(corners);
    o.buffered = buffered;
    return o;
}

} // namespace

// Depends only on spec and touches no canvas, so an outline can be computed without an object.
OstrelOutline ostrelOutline(const OstrelShapeSpec &spec)
{
    // A size, pen or depth beyond any label (a damaged document) is cut so
    // that the figure's arithmetic cannot overflow.
    constexpr int kLimit = 1 << 20;
    const int PW = std::min(spec.penWidth, kLimit);
    const int W = std::min(spec.width, kLimit), H = std::min(spec.height, kLimit);
    const int start = std::clamp(spec.start, -kLimit, kLimit);
    const TQVMultiShapeType shape = spec.shape;
    const TStartType startType = spec.startType;

    // Insets by half the pen so the stroke stays inside the bounds. With W = 65, pen widths 0 and
    // 1 both give x = 0 and w = 65, while pen width 3 gives x = 1 and w = 63.
    int x = PW / 2, y = PW / 2;
    int w = W - PW + 1, h = H - PW + 1;
    if (PW == 0) {
        --w;
        --h;
    }
    const int s = std::min(w, h);
    // These kinds are centred on the shorter side. For example, w = 100 and h = 60 give s = 60, x
    // moves right by 20, and w and h both become 60.
    if (shape == mstSquare || shape == mstRoundSquare || shape == mstCircle) {
        x += (w - s) / 2;
        y += (h - s) / 2;
        w = h = s;
    }

    // m is half the pen rounded up, and W4 and H4 are the size less four pixels. k is the inset
    // from the origin, and R and B are the right and bottom edges. For W = 65 and PW = 1: k = 1,
    // Wp = 62 and R = 63.
    const int m = (PW + 1) / 2, W4 = W - 4, H4 = H - 4;
    const int k = PW / 2 + 1, Wp = W - PW - 2, Hp = H - PW - 2, R = k + Wp, B = k + Hp;
    const bool vertical = startType == spTop || startType == spBottom;

    switch (shape) {
    case mstLine:
        // Starting from the top or bottom, the line runs down to the right. Starting from the left
        // or right, it runs down to the left.
        return vertical ? lines(QPoint(m, m), QPoint(W4 - m, H4 - m)) : lines(QPoint(W4 - m, m), QPoint(m, H4 - m));
    case mstDLine: {
        OstrelOutline o;
        if (vertical) {
            // From the top or bottom this is a horizontal line, at y 0 or at mid-height. For H =
            // 65 and PW = 1, mid-height is Round(32.0) = 32.
            const int ly = spec.linePosTop ? 0 : plat::Round((H - PW) / 2.0);
            o = lines(QPoint(0, ly), QPoint(W, ly));
        } else {
            const int lx = spec.linePosTop ? 0 : plat::Round((W - PW) / 2.0);
            o = lines(QPoint(lx, 0), QPoint(lx, H));
        }
        o.penColourFill = true;
        return o;
    }
    case mstVLine:
        if (vertical) {
            // The reverse of mstDLine: from the top or bottom this is a vertical line at
            // mid-width, for example x = 32 when W = 64.
            const int lx = plat::Round(W / 2.0);
            return lines(QPoint(lx, 0), QPoint(lx, H));
        } else {
            const int ly = plat::Round(H / 2.0);
            return lines(QPoint(0, ly), QPoint(W, ly));
        }
    case mstSquare:
    case mstRectangle: return box(OstrelOutline::Rectangle, x, y, x + w, y + h);
    case mstRoundRect:
    // The corner ellipse is a quarter of the shorter side, for example 16 when s = 64.
    case mstRoundSquare: return box(OstrelOutline::RoundRect, x, y, x + w, y + h, s / 4);
    case mstEllipse:
    case mstCircle: return box(OstrelOutline::Ellipse, x, y, x + w, y + h);
    case mstTriAngle: {
        QPolygon t;
        switch (startType) {
        // The apex is at the middle of the start side, and the base lies along the opposite side.
        case spTop: t << QPoint(W4 / 2, m) << QPoint(m, H4 - m) << QPoint(W4 - m, H4 - m); break;
        case spRight: t << QPoint(W4 - m, H4 / 2) << QPoint(m, m) << QPoint(m, H4 - m); break;
        case spBottom: t << QPoint(W4 / 2, H4 - m) << QPoint(m, m) << QPoint(W4 - m, m); break;
        case spLeft: t << QPoint(m, H4 / 2) << QPoint(W4 - m, m) << QPoint(W4 - m, H4 - m); break;
        }
        return polygon(t, false);
    }
    // A right triangle with its right angle at the lower left. The start side is ignored.
    case mstTriAngleLean: return polygon(QPolygon{{QPoint(k, k), QPoint(k, Hp), QPoint(Wp - k, Hp - k)}}, true);
    case mstRectLean:
    case mstRectLeanMid: {
        // The slant is Start percent of the width or height less k; W = 65, k = 1 and start 16
        // give dx = 10. mstRectLean is a parallelogram whose start and opposite edges are offset
        // from each other by dx or dy. mstRectLeanMid is a trapezoid whose edge on the start side
        // (with spBottom, the top edge) is narrowed by that amount at each end.
        const int dx = percentOf(int64_t(W) - k, start), dy = percentOf(int64_t(H) - k, start);
        QPolygon q;
        if (shape == mstRectLean) {
            switch (startType) {
            case spTop: q << QPoint(k + dx, k) << QPoint(k, B) << QPoint(R - dx, B) << QPoint(R, k); break;
            case spRight: q << QPoint(R, B) << QPoint(R, k + dy) << QPoint(k, k) << QPoint(k, B - dy); break;
            case spBottom: q << QPoint(k + dx, B) << QPoint(R, B) << QPoint(R - dx, k) << QPoint(k, k); break;
            case spLeft: q << QPoint(k, k + dy) << QPoint(k, B) << QPoint(R, B - dy) << QPoint(R, k); break;
            }
        } else {
            switch (startType) {
            case spTop: q << QPoint(k + dx, k) << QPoint(R - dx, k) << QPoint(R, B) << QPoint(k, B); break;
            case spRight: q << QPoint(R, k + dy) << QPoint(R, B - dy) << QPoint(k, B) << QPoint(k, k); break;
            case spBottom: q << QPoint(k, k) << QPoint(k + dx, B) << QPoint(R - dx, B) << QPoint(R, k); break;
            case spLeft: q << QPoint(k, k + dy) << QPoint(k, B - dy) << QPoint(R, B) << QPoint(R, k); break;
            }
        }
        return polygon(q, true);
    }
    case mstRectLeanCenter: {
        // A diamond with a corner at the middle of each side.
        const int cx = W / 2, cy = H / 2;
        return polygon(QPolygon{{QPoint(cx, k), QPoint(k, cy), QPoint(cx, B), QPoint(R, cy)}}, true);
    }
    case mstFive:
    case mstSix:
    case mstOctopus: {
        const int n = shape == mstFive ? 5 : shape == mstSix ? 6 : 8;
        // The offset is half the step angle (180/n), which puts an edge rather than a corner
        // across the top when Angle is 0. The centre is (rx, ry).
        const double offset = shape == mstFive ? 36 : shape == mstSix ? 30 : 22.5;
        const int rx = Wp / 2 - k, ry = Hp / 2 - k;
        QPolygon q(n + 1);
        for (int i = 0; i <= n; ++i) {
            const double a = (i * 360.0 / n - spec.angle - 90 + offset) * kDegToRad;
            q[i] = QPoint(rx + plat::Round(rx * std::cos(a)), ry + plat::Round(ry * std::sin(a)));
        }
        return polygon(q, true);
    }
    case mstCross: {
        // Here Start is a pixel inset, not a percent. Each of the 12 corners is cut S pixels in
        // from the box, so with k = 1, R = 63 and Start 16 the arms are 30 pixels wide.
        const int S = start;
        return polygon(QPolygon{{{k + S, k}, {k + S, k + S}, {k, k + S}, {k, B - S}, {k + S, B - S}, {k + S, B},
                                 {R - S, B}, {R - S, B - S}, {R, B - S}, {R, k + S}, {R - S, k + S}, {R - S, k}}},
                       true);
    }
    case mstLove: {
        // A heart: two lobes at the top meeting in a point at the bottom.
        QPolygon heart;
        // hx runs from −16 to 16 and is scaled to half the width. hy is −17 at t = π, the bottom
        // point, and about 12 at the lobes, so (12 − hy)/29 maps the point to y = B. The 64 points
        // are more than the 21-point buffer holds, and the heart is drawn unbuffered.
        const double cx = (k + R) / 2.0, w2 = (R - k) / 2.0, h1 = B - k;
        for (int i = 0; i < 64; ++i) {
            const double t = i * 2 * M_PI / 64;
            const double hx = 16 * std::pow(std::sin(t), 3);
            const double hy = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
            heart << QPoint(plat::Round(cx + hx / 16 * w2), plat::Round(k + (12 - hy) / 29 * h1));
        }
        return polygon(heart, false);
    }
    case mstPolygon:
    case mstStar: {
        const int n = std::clamp(spec.polygonNo, 5, 10);
        // f turns the corners by −90·f degrees. For spTop with Angle 0 and n = 5, the corners lie
        // at 126, 198, 270, 342 and 54 degrees, and 270 degrees, with y growing downward, points
        // straight up.
        const int f = startType == spTop ? 3 : startType == spRight ? 2 : startType == spBottom ? 1 : 4;
        const int rx = Wp / 2, ry = Hp / 2;
        const QPolygon outer = polygonVertices(n, f, k, rx, ry, spec.angle);
        if (shape == mstPolygon)
            return polygon(outer, true);
        // Corners, and between each two the point drawn toward the centre.
        QPolygon star(2 * n);
        // outer has n+1 points, so outer[j+1] exists for j = n−1. Each inner point moves Start
        // percent of the way toward (rx, ry). For example, mx = 50, rx = 31 and Start 16 give 50 +
        // (−304/100) = 47, because the division truncates toward zero.
        for (int j = 0; j < n; ++j) {
            star[2 * j] = outer[j];
            const int mx = (outer[j].x() + outer[j + 1].x()) / 2;
            const int my = (outer[j].y() + outer[j + 1].y()) / 2;
            star[2 * j + 1] =
                QPoint(mx + percentOf(int64_t(rx) - mx, start), my + percentOf(int64_t(ry) - my, start));
        }
        return polygon(star, true);
    }
    case mstArrow: {
        // p is the inset, Wa and Ha are the drawable size, b is half the shaft width, and a is the
        // head's depth along the arrow. For W = 65, PW = 1 and body 5: p = 2, cx = 32, and the
        // shaft runs from x 30 to 34.
        const int p = PW / 2 + 2, Wa = W - 2 * p, Ha = H - 2 * p;
        const int cx = Wa / 2 + p, cy = Ha / 2 + p;
        const int b = std::min(spec.arrowBodyWidth, kLimit) / 2, a = std::min(spec.arrowHeadWidth, kLimit);
        QPolygon q;
        switch (startType) {
        case spTop:
            // The tip is at the middle of the start side. The head's base spans the full width at
            // depth a, and the shaft runs on to the opposite side, seven corners in all.
            q << QPoint(cx, p) << QPoint(p, p + a) << QPoint(cx - b, p + a) << QPoint(cx - b, p + Ha)
              << QPoint(cx + b, p + Ha) << QPoint(cx + b, p + a) << QPoint(p + Wa, p + a);
            break;
        case spRight:
            q << QPoint(p + Wa, cy) << QPoint(p + Wa - a, p) << QPoint(p + Wa - a, cy - b) << QPoint(p, cy - b)
              << QPoint(p, cy + b) << QPoint(p + Wa - a, cy + b) << QPoint(p + Wa - a, p + Ha);
            break;
        case spBottom:
            q << QPoint(cx, p + Ha) << QPoint(p + Wa, p + Ha - a) << QPoint(cx + b, p + Ha - a) << QPoint(cx + b, p)
              << QPoint(cx - b, p) << QPoint(cx - b, p + Ha - a) << QPoint(p, p + Ha - a);
            break;
        case spLeft:
            q << QPoint(p, cy) << QPoint(p + a, p + Ha) << QPoint(p + a, cy + b) << QPoint(p + Wa, cy + b)
              << QPoint(p + Wa, cy - b) << QPoint(p + a, cy - b) << QPoint(p + a, p);
            break;
        }
        return polygon(q, true);
    }
    }
    // A shape value outside the switch yields no points, and DrawToCanvas then draws nothing.
    return {};
}

OstrelShapeSpec TQV_OstrelShape::OutlineSpec() const
{
    OstrelShapeSpec s;
    s.shape = FShape;
    s.startType = FStartType;
    s.width = Width();
    s.height = Height();
    s.penWidth = FPen.Width();
    s.angle = FAngle;
    s.start = FStart;
    s.polygonNo = FPolygonNo;
    s.arrowHeadWidth = FArrowHeadWidth;
    s.arrowBodyWidth = FArrowBodyWidth;
    s.linePosTop = FLinePosTop;
    return s;
}

void TQV_OstrelShape::DrawToCanvas(plat::Canvas &canvas)
{
    // The pen and brush are set on the canvas before the empty check.
    const OstrelOutline o = ostrelOutline(OutlineSpec());
    canvas.Pen() = FPen;
    canvas.Brush() = FBrush;
    canvas.SelectGeometricPen();
    const QPolygon &p = o.points;
    if (p.isEmpty())
        return; // a kind this version does not know
    switch (o.kind) {
    case OstrelOutline::Line:
        if (o.penColourFill) {
            // Changes only the canvas brush. FBrush keeps its own style and colour.
            canvas.Brush().SetColor(canvas.Pen().Color());
            canvas.Brush().SetStyle(plat::bsSolid);
        }
        canvas.MoveTo(p[0].x(), p[0].y());
        canvas.LineTo(p[1].x(), p[1].y());
        break;
    case OstrelOutline::Rectangle: canvas.Rectangle(p[0].x(), p[0].y(), p[1].x(), p[1].y()); break;
    case OstrelOutline::RoundRect:
        canvas.RoundRect(p[0].x(), p[0].y(), p[1].x(), p[1].y(), o.corner, o.corner);
        break;
    case OstrelOutline::Ellipse: canvas.Ellipse(p[0].x(), p[0].y(), p[1].x(), p[1].y()); break;
    case OstrelOutline::Polygon:
        if (!o.buffered) {
            canvas.Polygon(p);
            break;
        }
        // The point buffer: the corners, the rest of it their first.
        for (int i = 0; i < FPoints.size(); ++i)
            FPoints[i] = i < p.size() ? p[i] : p[0];
        canvas.Polygon(FPoints);
        break;
    }
}

const plat::Metafile &TQV_OstrelShape::RenderToMetafile()
{
    // Records the same drawing as Paint, at the object's size, into the object's own FMetafile.
    return plat::RecordMetafile(FMetafile, Width(), Height(), [this](plat::Canvas &c) { DrawToCanvas(c); });
}

// -------------------------------------------------------------- work label

void TQV_OstrelShape::DrawOnSheet(plat::Canvas &canvas, const QRect &target, const SheetDrawContext &context)
{
    Q_UNUSED(context);
    // The recorded figure is stretched to the target, so line widths scale with it.
    canvas.StretchDraw(target, RenderToMetafile());
}

void TQV_OstrelShape::DrawComposed(plat::Canvas &canvas, const QRect &target, const SheetComposeContext &context)
{
    Q_UNUSED(context);
    canvas.StretchDraw(target, RenderToMetafile());
}

// --------------------------------------------------------------- style bar

void TQV_OstrelShape::SetStyleFillColor(plat::TColor color)
{
    // The brush is made solid first so the new colour shows as a fill.
    FBrush.SetStyle(plat::bsSolid);
    FBrush.SetColor(color);
}

void RegisterOstrelShapeClass()
{
    // Registered under the same name that className returns.
    plat::ClassRegistry::global().registerClass<TQV_OstrelShape>(QStringLiteral("TQV_OstrelShape"));
}

TStartType TurnedStartSide(TStartType side, bool toLeft)
{
    static const TStartType left[] = {spLeft, spTop, spRight, spBottom}; // from spTop, spRight, spBottom, spLeft
    static const TStartType right[] = {spRight, spBottom, spLeft, spTop};
    // Indexed by the side's enum value. Turning left sends spTop to spLeft, and turning right
    // sends spTop to spRight.
    return (toLeft ? left : right)[side];
}

QuarterTurnResult TQV_OstrelShape::TurnQuarter(bool toLeft, const QuarterTurnRules &rules)
{
    TurnBoundsQuarter(*this);
    // Only lines, double lines and triangles move their start side; other kinds only have their
    // bounds turned. When rules.startSideFollowsTurn is false, the start side moves as for a left
    // turn in either direction.
    if (FShape == mstLine || FShape == mstDLine || FShape == mstTriAngle)
        SetStartType(TurnedStartSide(FStartType, toLeft || !rules.startSideFollowsTurn));
    return QuarterTurnResult::Turned;
}

StyleBarLook TQV_OstrelShape::StyleBarShows() const
{
    StyleBarLook look;
    look.kind = StyleBarLook::Shape;
    look.fillColor = FBrush.Color();
    look.lineColor = FPen.Color();
    look.shapeKind = FShape;
    return look;
}
