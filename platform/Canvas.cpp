#include "platform/Canvas.h"

#include "platform/Metafile.h"
#include "platform/TextOutline.h"
#include "platform/Numbers.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <QRawFont>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace plat {

// ---------------------------------------------------------------- TRegion

TRegion TRegion::CreateRectRgn(int x1, int y1, int x2, int y2)
{
    TRegion r;
    const QRect rc = QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                           QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
    if (rc.width() > 0 && rc.height() > 0)
        r.m_path.addRect(QRectF(rc.left(), rc.top(), rc.width(), rc.height()));
    return r;
}

TRegion TRegion::CreateEllipticRgn(int x1, int y1, int x2, int y2)
{
    TRegion r;
    const QRectF rc = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    if (rc.width() > 0 && rc.height() > 0)
        r.m_path.addEllipse(rc);
    return r;
}

TRegion TRegion::CreateRoundRectRgn(int x1, int y1, int x2, int y2, int w, int h)
{
    TRegion r;
    const QRectF rc = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    if (rc.width() > 0 && rc.height() > 0)
        r.m_path.addRoundedRect(rc, std::abs(w) / 2.0, std::abs(h) / 2.0);
    return r;
}

TRegion TRegion::CreatePolygonRgn(const QPolygon &points, PolyFillMode mode)
{
    TRegion r;
    if (points.size() >= 3) {
        r.m_path.addPolygon(QPolygonF(points));
        r.m_path.closeSubpath();
        r.m_path.setFillRule(mode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    }
    return r;
}

TRegion TRegion::fromPath(const QPainterPath &path)
{
    TRegion r;
    r.m_path = path;
    return r;
}

TRegion TRegion::combined(const TRegion &other, RegionCombine mode) const
{
    TRegion r;
    switch (mode) {
    case RGN_AND: r.m_path = m_path.intersected(other.m_path); break;
    case RGN_OR: r.m_path = m_path.united(other.m_path); break;
    case RGN_DIFF: r.m_path = m_path.subtracted(other.m_path); break;
    case RGN_XOR:
        r.m_path = m_path.united(other.m_path).subtracted(m_path.intersected(other.m_path));
        break;
    case RGN_COPY: r.m_path = m_path; break;
    }
    return r;
}

void TRegion::offset(int dx, int dy)
{
    m_path.translate(dx, dy);
}

bool TRegion::isEmpty() const
{
    const QRectF b = m_path.boundingRect();
    return m_path.isEmpty() || b.width() <= 0 || b.height() <= 0;
}

bool TRegion::contains(const QPoint &p) const
{
    return m_path.contains(QPointF(p.x() + 0.5, p.y() + 0.5));
}

QRect TRegion::boundingRect() const
{
    if (isEmpty())
        return {};
    const QRectF b = m_path.simplified().boundingRect();
    const int l = int(std::floor(b.left())), t = int(std::floor(b.top()));
    const int r = int(std::ceil(b.right())), btm = int(std::ceil(b.bottom()));
    return QRect(l, t, r - l, btm - t);
}

// ---------------------------------------------------------------- Canvas

namespace {

QColor qc(TColor c)
{
    return toQColor(c);
}

// Dash lengths of the cosmetic pens, in pixels.
QList<qreal> cosmeticDashes(TPenStyle s)
{
    switch (s) {
    case psDash: return {18, 6};
    case psDot: return {3, 3};
    case psDashDot: return {9, 6, 3, 6};
    case psDashDotDot: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

// Dash lengths of the geometric pens, in pen widths: dash 3, dot 1, gap 1,
// as drawn with square caps (the painter adds half a width to both ends of
// every dash, so the pattern is shortened by that much). A dot is a dash of
// almost no length: the painter drops dashes of none at all from wide pens.
QList<qreal> geometricDashes(TPenStyle s)
{
    constexpr qreal dot = 0.01;
    switch (s) {
    case psDash: return {2, 2};
    case psDot: return {dot, 2 - dot};
    case psDashDot: return {2, 2, dot, 2 - dot};
    case psDashDotDot: return {2, 2, dot, 2 - dot, dot, 2 - dot};
    default: return {};
    }
}

Qt::BrushStyle hatch(TBrushStyle s)
{
    switch (s) {
    case bsSolid: return Qt::SolidPattern;
    case bsClear: return Qt::NoBrush;
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::FDiagPattern; // down to the right
    case bsBDiagonal: return Qt::BDiagPattern; // up to the right
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    }
    return Qt::NoBrush;
}

QBrush qbrush(const TBrush &b)
{
    return QBrush(qc(b.Color()), hatch(b.Style()));
}

std::optional<QPainter::CompositionMode> rop(TPenMode m)
{
    switch (m) {
    case pmNot: return QPainter::RasterOp_NotDestination;
    case pmNotCopy: return QPainter::RasterOp_NotSource;
    case pmMergePenNot: return QPainter::RasterOp_SourceOrNotDestination;
    case pmMaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
    case pmMergeNotPen: return QPainter::RasterOp_NotSourceOrDestination;
    case pmMaskNotPen: return QPainter::RasterOp_NotSourceAndDestination;
    case pmMerge: return QPainter::RasterOp_SourceOrDestination;
    case pmNotMerge: return QPainter::RasterOp_NotSourceAndNotDestination;
    case pmMask: return QPainter::RasterOp_SourceAndDestination;
    case pmNotMask: return QPainter::RasterOp_NotSourceOrNotDestination;
    case pmXor: return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    default: return std::nullopt;
    }
}

enum FigureKind { FRect, FRoundRect, FEllipse, FArc, FPie, FChord };

} // namespace

Canvas::Canvas(QPainter &painter) : m_painter(&painter)
{
    init();
}

Canvas::Canvas(QPaintDevice *device) : m_ownPainter(std::make_unique<QPainter>())
{
    m_painter = m_ownPainter.get();
    if (device)
        m_painter->begin(device);
    init();
}

Canvas::~Canvas()
{
    Canvas::end();
}

void Canvas::init()
{
    m_pen.onChange = [this] { m_geometric = false; };
    if (QPaintDevice *d = device()) {
        m_dpiX = d->logicalDpiX() > 0 ? d->logicalDpiX() : 96;
        m_dpiY = d->logicalDpiY() > 0 ? d->logicalDpiY() : 96;
    }
    // Taken when first needed: most canvases never ask.
    m_baseClipPending = isActive() && m_painter->hasClipping();
}

const std::optional<QPainterPath> &Canvas::baseClip() const
{
    if (m_baseClipPending) {
        m_baseClipPending = false;
        if (isActive() && m_painter->hasClipping())
            m_baseClip = m_painter->clipPath();
    }
    return m_baseClip;
}

void Canvas::SetDeviceResolution(int dpiX, int dpiY)
{
    if (dpiX > 0 && dpiY > 0) {
        m_dpiX = dpiX;
        m_dpiY = dpiY;
    }
}

QPaintDevice *Canvas::device() const
{
    return m_painter ? m_painter->device() : nullptr;
}

void Canvas::end()
{
    if (m_clipLayer && isActive())
        m_painter->restore();
    if (m_clipInPlace && isActive())
        m_painter->setClipping(false);
    m_clipLayer = m_clipInPlace = false;
    if (m_ownPainter && m_ownPainter->isActive())
        m_ownPainter->end();
}

bool Canvas::isActive() const
{
    return m_painter && m_painter->isActive();
}

void Canvas::SelectGeometricPen()
{
    m_geometric = true;
}

// ---- mapping

void Canvas::SetMapMode(MapMode mode)
{
    m_mapMode = mode;
}

double Canvas::scaleX() const
{
    return m_mapMode == MM_LOMETRIC ? m_dpiX / 254.0 : 1.0;
}

double Canvas::scaleY() const
{
    return m_mapMode == MM_LOMETRIC ? -m_dpiY / 254.0 : 1.0;
}

QPointF Canvas::LPtoDPF(const QPointF &p) const
{
    return QPointF((p.x() - m_windowOrg.x()) * scaleX() + m_viewportOrg.x(),
                   (p.y() - m_windowOrg.y()) * scaleY() + m_viewportOrg.y());
}

QPoint Canvas::LPtoDP(const QPoint &p) const
{
    if (m_mapMode == MM_TEXT)
        return p - m_windowOrg + m_viewportOrg;
    const QPointF d = LPtoDPF(QPointF(p));
    return QPoint(Round(d.x()), Round(d.y()));
}

QPoint Canvas::DPtoLP(const QPoint &p) const
{
    if (m_mapMode == MM_TEXT)
        return p - m_viewportOrg + m_windowOrg;
    return QPoint(Round((p.x() - m_viewportOrg.x()) / scaleX() + m_windowOrg.x()),
                  Round((p.y() - m_viewportOrg.y()) / scaleY() + m_windowOrg.y()));
}

QRect Canvas::LPtoDP(const QRect &r) const
{
    const QRectF f = deviceRectF(r);
    return QRect(int(f.left()), int(f.top()), int(f.width()), int(f.height()));
}

QRectF Canvas::deviceRectF(int x1, int y1, int x2, int y2) const
{
    const QPoint a = LPtoDP(QPoint(x1, y1)), b = LPtoDP(QPoint(x2, y2));
    const int l = std::min(a.x(), b.x()), t = std::min(a.y(), b.y());
    const int r = std::max(a.x(), b.x()), btm = std::max(a.y(), b.y());
    return QRectF(l, t, r - l, btm - t);
}

// ---- pens and figures

bool Canvas::cosmeticPen() const
{
    return !m_geometric && m_pen.Width() <= 1;
}

double Canvas::penDeviceWidth() const
{
    if (m_pen.Width() == 0)
        return m_geometric ? 1.0 : 0.0;
    if (!m_geometric && m_pen.Width() <= 1)
        return 1.0;
    return std::max(1.0, m_pen.Width() * std::abs(scaleX()));
}

QPen Canvas::makePen(double width, bool &insideFrame) const
{
    insideFrame = false;
    const TPenStyle style = m_pen.Style();
    if (style == psClear || m_pen.Mode() == pmNop)
        return QPen(Qt::NoPen);
    QColor color = qc(m_pen.Color());
    if (m_pen.Mode() == pmBlack)
        color = Qt::black;
    else if (m_pen.Mode() == pmWhite)
        color = Qt::white;
    QPen pen(color);
    pen.setWidthF(width);
    pen.setCosmetic(width == 0.0);
    if (m_geometric) {
        pen.setJoinStyle(Qt::BevelJoin);
        pen.setCapStyle(Qt::SquareCap);
        const QList<qreal> d = geometricDashes(style);
        if (!d.isEmpty())
            pen.setDashPattern(d);
    } else if (m_pen.Width() <= 1) {
        pen.setJoinStyle(Qt::MiterJoin);
        pen.setCapStyle(Qt::FlatCap);
        const QList<qreal> d = cosmeticDashes(style);
        if (!d.isEmpty())
            pen.setDashPattern(d);
    } else {
        pen.setJoinStyle(Qt::RoundJoin);
        pen.setCapStyle(Qt::RoundCap);
        insideFrame = style == psInsideFrame;
    }
    return pen;
}

void Canvas::strokeAndFill(const QPainterPath &path, bool fill)
{
    if (!isActive())
        return;
    QPainter &p = *m_painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    if (auto mode = rop(m_pen.Mode()))
        p.setCompositionMode(*mode);
    if (fill && m_brush.Style() != bsClear) {
        p.setPen(Qt::NoPen);
        p.setBrush(qbrush(m_brush));
        p.setBrushOrigin(0, 0);
        p.drawPath(path);
    }
    bool inside = false;
    const QPen pen = makePen(penDeviceWidth(), inside);
    if (pen.style() != Qt::NoPen) {
        p.setBrush(Qt::NoBrush);
        // Gaps of a styled cosmetic pen take the background colour when the
        // background is opaque (solid brush).
        if (!m_geometric && m_pen.Width() <= 1 && pen.style() == Qt::CustomDashLine
            && m_brush.Style() == bsSolid) {
            QPen bk = pen;
            bk.setStyle(Qt::SolidLine);
            bk.setColor(qc(m_brush.Color()));
            p.setPen(bk);
            p.drawPath(path);
        }
        p.setPen(pen);
        p.drawPath(path);
    }
    p.restore();
}

namespace {
// A thin line as GDI draws it: from its start point up to, not including, its
// end point. Qt's one-pixel lines include the start only when they run right
// or down along their major axis; the others are drawn the other way round,
// moved by one pixel along the line.
void addThinSegment(QPainterPath &path, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const bool xMajor = std::abs(d.x()) >= std::abs(d.y());
    const bool backwards = xMajor ? d.x() < 0 : d.y() < 0;
    if (backwards) {
        // One pixel along the line, in the direction it is drawn after the swap.
        const QPointF step = -d / std::max(std::abs(d.x()), std::abs(d.y()));
        std::swap(a, b);
        a += step;
        b += step;
    }
    path.moveTo(a);
    path.lineTo(b);
}
} // namespace

void Canvas::LineTo(int x, int y)
{
    Polyline(QPolygon({PenPos(), QPoint(x, y)}));
    m_penPos = QPoint(x, y);
}

void Canvas::Polyline(const QPolygon &points)
{
    if (points.size() < 2)
        return;
    QPainterPath path;
    if (cosmeticPen()) {
        for (int i = 1; i < points.size(); ++i)
            addThinSegment(path, LPtoDP(points[i - 1]), LPtoDP(points[i]));
    } else {
        const QPointF off(0.5, 0.5);
        path.moveTo(LPtoDP(points[0]) + off);
        for (int i = 1; i < points.size(); ++i)
            path.lineTo(LPtoDP(points[i]) + off);
    }
    strokeAndFill(path, false);
}

void Canvas::Polygon(const QPolygon &points)
{
    if (points.size() < 2)
        return;
    const double off = cosmeticPen() ? 0.0 : 0.5;
    QPolygonF poly;
    for (const QPoint &pt : points)
        poly << QPointF(LPtoDP(pt)) + QPointF(off, off);
    QPainterPath path;
    path.addPolygon(poly);
    path.closeSubpath();
    path.setFillRule(m_fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    strokeAndFill(path, true);
}

void Canvas::figure(int kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    const QRectF d = deviceRectF(x1, y1, x2, y2);
    if (d.width() <= 0 || d.height() <= 0)
        return;
    // Geometry of the pen's centre line: thin pens run along the first and
    // last pixel inside the box; wide pens are centred on the same pixels, or
    // kept inside the box with psInsideFrame.
    const double w = penDeviceWidth();
    QRectF g;
    const bool thin = cosmeticPen() || w <= 1.0;
    if (thin)
        g = QRectF(d.left(), d.top(), d.width() - 1, d.height() - 1);
    else if (!m_geometric && m_pen.Style() == psInsideFrame && kind != FArc)
        g = QRectF(d.left() + w / 2, d.top() + w / 2, d.width() - w, d.height() - w);
    else
        g = QRectF(d.left() + 0.5, d.top() + 0.5, d.width() - 1, d.height() - 1);
    if (g.width() < 0 || g.height() < 0)
        g = QRectF(d.center(), QSizeF(0, 0));

    QPainterPath path;
    bool fill = true;
    switch (kind) {
    case FRect: path.addRect(g); break;
    case FRoundRect: {
        const double rw = std::min(std::abs(x3 * scaleX()) / 2.0, g.width() / 2);
        const double rh = std::min(std::abs(y3 * scaleY()) / 2.0, g.height() / 2);
        path.addRoundedRect(g, rw, rh);
        break;
    }
    case FEllipse: path.addEllipse(g); break;
    case FArc:
    case FPie:
    case FChord: {
        const QPointF c = g.center();
        const double rx = std::max(g.width() / 2, 1e-9), ry = std::max(g.height() / 2, 1e-9);
        const QPointF s = LPtoDPF(QPointF(x3, y3)), e = LPtoDPF(QPointF(x4, y4));
        const double a0 = qRadiansToDegrees(std::atan2(-(s.y() - c.y()) / ry, (s.x() - c.x()) / rx));
        const double a1 = qRadiansToDegrees(std::atan2(-(e.y() - c.y()) / ry, (e.x() - c.x()) / rx));
        double sweep = a1 - a0;
        while (sweep <= 0)
            sweep += 360;
        while (sweep > 360)
            sweep -= 360;
        if (kind == FPie) {
            path.moveTo(c);
            path.arcTo(g, a0, sweep);
            path.closeSubpath();
        } else {
            path.arcMoveTo(g, a0);
            path.arcTo(g, a0, sweep);
            if (kind == FChord)
                path.closeSubpath();
        }
        fill = kind != FArc;
        break;
    }
    }
    strokeAndFill(path, fill);
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2)
{
    figure(FRect, x1, y1, x2, y2);
}

void Canvas::RoundRect(int x1, int y1, int x2, int y2, int w, int h)
{
    figure(FRoundRect, x1, y1, x2, y2, w, h);
}

void Canvas::Ellipse(int x1, int y1, int x2, int y2)
{
    figure(FEllipse, x1, y1, x2, y2);
}

void Canvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    figure(FArc, x1, y1, x2, y2, x3, y3, x4, y4);
}

void Canvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    figure(FPie, x1, y1, x2, y2, x3, y3, x4, y4);
}

void Canvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    figure(FChord, x1, y1, x2, y2, x3, y3, x4, y4);
}

void Canvas::FillRect(const QRect &r)
{
    if (!isActive() || m_brush.Style() == bsClear)
        return;
    const QRectF d = deviceRectF(r);
    // Set back by hand: a saved painter state costs more than the fill.
    const bool keptHint = m_painter->testRenderHint(QPainter::Antialiasing);
    const QPointF keptOrigin = m_painter->brushOrigin();
    if (keptHint)
        m_painter->setRenderHint(QPainter::Antialiasing, false);
    if (keptOrigin != QPointF(0, 0))
        m_painter->setBrushOrigin(0, 0);
    fillDeviceRect(d, qbrush(m_brush));
    if (keptOrigin != QPointF(0, 0))
        m_painter->setBrushOrigin(keptOrigin);
    if (keptHint)
        m_painter->setRenderHint(QPainter::Antialiasing, true);
}

void Canvas::fillDeviceRect(const QRectF &d, const QBrush &brush)
{
    QPainter &p = *m_painter;
    if (p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster) {
        p.fillRect(d, brush);
        return;
    }
    // What fillRect does, leaving the pen and brush set: fills one after
    // another then restate nothing on a PDF page.
    p.setPen(Qt::NoPen);
    if (p.brush() != brush)
        p.setBrush(brush);
    p.drawRect(d);
}

// ---- text

namespace {
// Fonts as drawn on a device, with their metrics at the device's resolution,
// kept for the last few font settings: copies of one QFont share its loaded
// font engines, so measuring and drawing the same font again finds them.
struct DeviceFontEntry {
    QString name;
    int height = 0;
    TFontStyles style = 0;
    TFontPitch pitch = fpDefault;
    double scale = 0;
    int dpi = 0; // of the measuring device; 0 without one
    QFont font;
    QFontMetrics metrics{QFont()};
    // The last text measured: a text is often measured for its layout and
    // again where it is drawn.
    mutable QString lastText;
    mutable int lastAdvance = 0;
    int ascent = 0, descent = 0;
    // Of the font without a device (the line ascent of a stretched drawing):
    // its ascent, and which characters it has (0 not asked, 1 has, 2 lacks).
    mutable double plainAscent = -1;
    mutable std::vector<uint8_t> plainHas;
    // The space's glyph also stands for a control character (0 not asked,
    // 1 yes, 2 no).
    mutable uint8_t spaceShared = 0;

    // Advances of single characters, in pages of 256 (NaN not asked yet).
    mutable std::vector<std::vector<float>> charAdvances;

    int advance(const QString &text) const
    {
        if (text != lastText) {
            lastAdvance = metrics.horizontalAdvance(text);
            lastText = text;
        }
        return lastAdvance;
    }

    // The sum of the characters' own advances, for texts whose characters
    // shaping leaves at their advances (no kerning; ligatures of these
    // scripts take no more room). False for other texts.
    bool advanceSum(const QString &text, double &sum) const
    {
        sum = 0;
        for (const QChar ch : text) {
            const char16_t c = ch.unicode();
            const bool plain = (c >= 0x20 && c <= 0x7e) || (c >= 0xa0 && c <= 0xff) || (c >= 0xac00 && c <= 0xd7a3)
                               || (c >= 0x3131 && c <= 0x318e) || (c >= 0x4e00 && c <= 0x9fff)
                               || (c >= 0xff01 && c <= 0xff5e);
            if (!plain)
                return false;
            if (charAdvances.empty())
                charAdvances.resize(256);
            std::vector<float> &page = charAdvances[c >> 8];
            if (page.empty())
                page.assign(256, std::numeric_limits<float>::quiet_NaN());
            float &a = page[c & 0xff];
            if (std::isnan(a))
                a = float(QFontMetricsF(metrics).horizontalAdvance(ch));
            sum += a;
        }
        return true;
    }
};

const DeviceFontEntry &deviceFontEntry(const TFont &font, double scale, const QPaintDevice *measure)
{
    thread_local std::vector<DeviceFontEntry> cache;
    thread_local size_t next = 0;
    const int dpi = measure ? measure->logicalDpiY() : 0;
    for (const DeviceFontEntry &e : cache)
        if (e.height == font.Height() && e.scale == scale && e.dpi == dpi && e.style == font.Style()
            && e.pitch == font.Pitch() && e.name == font.Name())
            return e;
    QFont f(font.Name());
    const double h = std::abs(font.Height()) * scale;
    if (font.Height() < 0) {
        f.setPixelSize(std::max(1, Round(h)));
    } else if (font.Height() > 0) {
        // A positive height is the cell height: find the em size giving it.
        QFont probe(f);
        probe.setPixelSize(100);
        const QFontMetricsF fm(probe);
        const double cell = fm.ascent() + fm.descent();
        f.setPixelSize(std::max(1, Round(cell > 0 ? h * 100.0 / cell : h)));
    } else {
        f.setPixelSize(std::max(1, Round(13 * scale)));
    }
    f.setBold(font.hasStyle(fsBold));
    f.setItalic(font.hasStyle(fsItalic));
    f.setUnderline(font.hasStyle(fsUnderline));
    f.setStrikeOut(font.hasStyle(fsStrikeOut));
    if (font.Pitch() == fpFixed)
        f.setFixedPitch(true);
    f.setKerning(false);
    DeviceFontEntry e;
    e.name = font.Name();
    e.height = font.Height();
    e.style = font.Style();
    e.pitch = font.Pitch();
    e.scale = scale;
    e.dpi = dpi;
    e.font = f;
    e.metrics = measure ? QFontMetrics(f, measure) : QFontMetrics(f);
    e.ascent = e.metrics.ascent();
    e.descent = e.metrics.descent();
    constexpr size_t kept = 16;
    cache.reserve(kept); // entries stay where callers hold them
    if (cache.size() < kept) {
        cache.push_back(std::move(e));
        return cache.back();
    }
    next = (next + 1) % kept;
    cache[next] = std::move(e);
    return cache[next];
}
} // namespace

QFont Canvas::deviceFont() const
{
    return deviceFontEntry(m_font, std::abs(scaleY()), nullptr).font;
}

QSize Canvas::TextExtent(const QString &text) const
{
    const DeviceFontEntry &entry = deviceFontEntry(m_font, std::abs(scaleY()), measureDevice());
    const int w = entry.advance(text);
    const int h = entry.ascent + entry.descent;
    if (m_mapMode == MM_TEXT)
        return QSize(w, h);
    return QSize(Round(w / std::abs(scaleX())), Round(h / std::abs(scaleY())));
}

bool Canvas::TextFits(const QString &text, int width) const
{
    if (m_mapMode == MM_TEXT) {
        const DeviceFontEntry &entry = deviceFontEntry(m_font, std::abs(scaleY()), measureDevice());
        // The sum is within a small fraction of the shaped width, which is
        // rounded: a pixel to spare settles it.
        double sum = 0;
        if (entry.advanceSum(text, sum) && sum + 1 <= width)
            return true;
    }
    return TextWidth(text) <= width;
}

int Canvas::TextHeight(const QString &) const
{
    // The cell height is the font's, whatever the text.
    const DeviceFontEntry &entry = deviceFontEntry(m_font, std::abs(scaleY()), measureDevice());
    const int h = entry.ascent + entry.descent;
    return m_mapMode == MM_TEXT ? h : Round(h / std::abs(scaleY()));
}

QPaintDevice *Canvas::measureDevice() const
{
    return m_measureDevice ? m_measureDevice : device();
}

namespace {
// Ascent of one line of text in the entry's font, with the fonts that stand
// in for characters the font lacks.
double lineAscent(const DeviceFontEntry &e, const QString &text)
{
    const QFont &f = e.font;
    std::optional<QFontMetricsF> fm;
    if (e.plainAscent < 0) {
        fm.emplace(f);
        e.plainAscent = fm->ascent();
    }
    bool inFont = true;
    for (auto it = text.cbegin(); it != text.cend() && inFont; ++it) {
        char32_t c = it->unicode();
        if (it->isHighSurrogate() && it + 1 != text.cend() && (it + 1)->isLowSurrogate()) {
            c = QChar::surrogateToUcs4(*it, *(it + 1));
            ++it;
        }
        if (c < 0x10000) {
            if (e.plainHas.empty())
                e.plainHas.assign(0x10000, 0);
            uint8_t &known = e.plainHas[c];
            if (!known) {
                if (!fm)
                    fm.emplace(f);
                known = fm->inFontUcs4(c) ? 1 : 2;
            }
            inFont = known == 1;
        } else {
            if (!fm)
                fm.emplace(f);
            inFont = fm->inFontUcs4(c);
        }
    }
    if (inFont)
        return e.plainAscent;
    QTextLayout layout(text, f);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.isValid() ? line.ascent() : e.plainAscent;
}

// A PDF names each glyph of a font by the lowest character the font maps to
// it. Fonts that give the space's glyph to control characters too (the
// Nanum fonts do) thus turn every space into U+0001 for whoever copies or
// searches the text. On such pages those fonts' spaces are left out: the
// words are drawn one by one at their places.
bool spaceBecomesControl(const DeviceFontEntry &e)
{
    if (!e.spaceShared) {
        const QRawFont raw = QRawFont::fromFont(e.font);
        const QList<quint32> space = raw.glyphIndexesForString(QStringLiteral(" "));
        QString controls;
        for (char16_t c = 1; c < 0x20; ++c)
            if (c != u'\t') // a tab reads as white space
                controls += QChar(c);
        const QList<quint32> glyphs = raw.glyphIndexesForString(controls);
        const bool shared = !space.isEmpty() && space[0] != 0 && glyphs.contains(space[0]);
        e.spaceShared = shared ? 1 : 2;
    }
    return e.spaceShared == 1;
}

bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar::Nbsp;
}

// The underline and strike-out of a line of text width long, its baseline
// starting at pos, in the pen's colour.
void drawTextDecorations(QPainter &p, QPointF pos, double width, const QFont &font, const QFontMetricsF &fm)
{
    const QColor color = p.pen().color();
    const double lw = std::max(1.0, fm.lineWidth());
    if (font.underline())
        p.fillRect(QRectF(pos.x(), pos.y() + fm.underlinePos() - lw / 2, width, lw), color);
    if (font.strikeOut())
        p.fillRect(QRectF(pos.x(), pos.y() - fm.strikeOutPos() - lw / 2, width, lw), color);
}

// The line as its letters' outlines, filled with the pen's colour.
void fillTextOutline(QPainter &p, QPointF pos, const QString &text)
{
    const QFont font = p.font();
    const bool smooth = p.testRenderHint(QPainter::Antialiasing);
    if (!smooth)
        p.setRenderHint(QPainter::Antialiasing, true);
    const QBrush ink(p.pen().color());
    for (const QPainterPath &glyph : GlyphOutlines(font, text, pos, p.device()))
        p.fillPath(glyph, ink);
    if (font.underline() || font.strikeOut()) {
        const QFontMetricsF fm(font, p.device());
        drawTextDecorations(p, pos, fm.horizontalAdvance(text), font, fm);
    }
    if (!smooth)
        p.setRenderHint(QPainter::Antialiasing, false);
}

// Draws one line of text with the start of its baseline at pos, in the
// painter's font and pen; as outlines when outline is set.
void drawTextLine(QPainter &p, QPointF pos, const QString &text, const DeviceFontEntry &e, bool outline)
{
    if (outline) {
        fillTextOutline(p, pos, text);
        return;
    }
    const QPaintEngine *engine = p.paintEngine();
    const bool toPdf = engine && (engine->type() == QPaintEngine::Pdf || engine->type() == QPaintEngine::Picture);
    if (!toPdf || std::none_of(text.begin(), text.end(), isSpace) || !spaceBecomesControl(e)) {
        p.drawText(pos, text);
        return;
    }
    const QFont font = p.font();
    const QFontMetricsF fm(font, p.device());
    const bool decorated = font.underline() || font.strikeOut();
    if (decorated) {
        // The lines run on under the spaces: drawn whole below.
        QFont plain(font);
        plain.setUnderline(false);
        plain.setStrikeOut(false);
        p.setFont(plain);
    }
    double x = pos.x();
    for (qsizetype i = 0; i < text.size();) {
        qsizetype j = i;
        while (j < text.size() && !isSpace(text[j]))
            ++j;
        if (j > i) {
            const QString word = text.mid(i, j - i);
            p.drawText(QPointF(x, pos.y()), word);
            x += fm.horizontalAdvance(word);
        }
        i = j;
        while (j < text.size() && isSpace(text[j]))
            ++j;
        if (j > i)
            x += fm.horizontalAdvance(text.mid(i, j - i));
        i = j;
    }
    if (decorated) {
        drawTextDecorations(p, pos, x - pos.x(), font, fm);
        p.setFont(font);
    }
}
} // namespace

bool Canvas::drawTextAt(QPointF ref, const QString &text, const QRectF *clip, const QRectF *filledUnder)
{
    if (!isActive() || text.isEmpty())
        return false;
    QPainter &p = *m_painter;
    const DeviceFontEntry &entry = deviceFontEntry(m_font, std::abs(scaleY()), measureDevice());
    const unsigned h = m_textAlign & TA_CENTER;
    const double asc = entry.ascent, desc = entry.descent;
    double baseline = asc;
    const unsigned v = m_textAlign & TA_BASELINE;
    if (v == TA_BASELINE)
        baseline = 0;
    else if (v == TA_BOTTOM)
        baseline = -desc;
    bool filled = m_brush.Style() == bsSolid;
    // A left-aligned cell on a fill is inside it when its widest guess is.
    if (filled && filledUnder && h == TA_LEFT && !clip && m_font.Escapement() % 3600 == 0) {
        double sum = 0;
        const double widest = entry.advanceSum(text, sum) ? sum + 1 : entry.advance(text);
        filled = !filledUnder->contains(QRectF(ref.x(), ref.y() + baseline - asc, widest, asc + desc));
    }
    // Shaping the text costs as much as drawing it: measured only when needed.
    const double w = (h == TA_CENTER || h == TA_RIGHT || filled) ? entry.advance(text) : 0;
    double dx = 0;
    if (h == TA_CENTER)
        dx = -w / 2;
    else if (h == TA_RIGHT)
        dx = -w;
    if (filled && filledUnder && h != TA_LEFT && !clip && m_font.Escapement() % 3600 == 0)
        filled = !filledUnder->contains(QRectF(ref.x() + dx, ref.y() + baseline - asc, w, asc + desc));
    // A drawing stretched as a metafile would be (StretchDrawWith) puts the
    // text where playing the recording puts it: the line laid out from the
    // top of its cell, on the line's own ascent.
    const double textBaseline = m_measureDevice ? baseline - asc + lineAscent(entry, text) : baseline;
    if (!clip && m_font.Escapement() % 3600 == 0) {
        // Unrotated and unclipped: drawn at its place, leaving the painter's
        // transformation alone. The pen and font stay as the text set them
        // (every drawing of the canvas sets its own), so that a PDF page
        // restates no graphics state between texts of one colour.
        const auto draw = [&] {
            if (!p.testRenderHint(QPainter::TextAntialiasing))
                p.setRenderHint(QPainter::TextAntialiasing, true);
            if (filled)
                fillDeviceRect(QRectF(ref.x() + dx, ref.y() + baseline - asc, w, asc + desc),
                               QBrush(qc(m_brush.Color())));
            if (!(p.font() == entry.font))
                p.setFont(entry.font);
            // Text takes only the pen; a brush left by a fill would be restated.
            if (p.brush().style() != Qt::NoBrush)
                p.setBrush(Qt::NoBrush);
            p.setPen(qc(m_font.Color()));
            drawTextLine(p, QPointF(ref.x() + dx, ref.y() + textBaseline), text, entry, m_outlineText);
        };
        if (!m_textClip) {
            draw();
            return true;
        }
        // What the text may touch: its cell, and its glyphs one em beside
        // its advance, two ems above its baseline and one below.
        double advance = w;
        if (h == TA_LEFT && !filled) {
            double sum = 0;
            advance = entry.advanceSum(text, sum) ? sum : entry.advance(text);
        }
        const double em = std::max<double>(entry.font.pixelSize(), asc + desc);
        const double x0 = ref.x() + dx, y0 = ref.y() + textBaseline;
        QRectF bounds(x0 - em, y0 - 2 * em, advance + 2 * em, 3 * em);
        if (filled)
            bounds |= QRectF(x0, ref.y() + baseline - asc, w, asc + desc);
        drawUnderTextClip(bounds, draw);
        return true;
    }
    p.save();
    if (clip)
        p.setClipRect(*clip, Qt::IntersectClip);
    if (m_textClip)
        p.setClipRect(m_textClip->painterRect, Qt::IntersectClip);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.translate(ref);
    if (m_font.Escapement() % 3600 != 0)
        p.rotate(-m_font.Escapement() / 10.0);
    if (filled)
        p.fillRect(QRectF(dx, baseline - asc, w, asc + desc), qc(m_brush.Color()));
    p.setFont(entry.font);
    p.setPen(qc(m_font.Color()));
    drawTextLine(p, QPointF(dx, textBaseline), text, entry, m_outlineText);
    p.restore();
    return true;
}

void Canvas::TextOut(int x, int y, const QString &text)
{
    textOut(x, y, text, nullptr);
}

void Canvas::TextOut(int x, int y, const QString &text, const QRect &filledUnder)
{
    const QRectF under = deviceRectF(filledUnder);
    textOut(x, y, text, &under);
}

void Canvas::textOut(int x, int y, const QString &text, const QRectF *filledUnder)
{
    if (!drawTextAt(LPtoDP(QPoint(x, y)), text, nullptr, filledUnder)) {
        m_penText.reset();
        m_penPos = QPoint(x + TextWidth(text), y);
        return;
    }
    m_penPos = QPoint(x, y);
    m_penText = PenText{text, deviceFontEntry(m_font, std::abs(scaleY()), measureDevice()).metrics,
                        m_mapMode == MM_TEXT ? 0.0 : std::abs(scaleX())};
}

QPoint Canvas::PenPos() const
{
    if (m_penText) {
        const int w = m_penText->metrics.horizontalAdvance(m_penText->text);
        m_penPos.rx() += m_penText->scaleX == 0 ? w : Round(w / m_penText->scaleX);
        m_penText.reset();
    }
    return m_penPos;
}

void Canvas::TextRect(const QRect &rect, int x, int y, const QString &text)
{
    if (!isActive())
        return;
    const QRectF d = deviceRectF(rect);
    if (m_brush.Style() != bsClear)
        m_painter->fillRect(d, qc(m_brush.Color()));
    // The rectangle is already filled; the text cell needs no fill of its own.
    const TBrushStyle keep = m_brush.Style();
    m_brush.SetStyle(bsClear);
    drawTextAt(LPtoDP(QPoint(x, y)), text, &d);
    m_brush.SetStyle(keep);
}

namespace {
// Removes '&' prefixes ("&&" stays one '&').
QString stripPrefix(const QString &s)
{
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('&') && i + 1 < s.size())
            ++i;
        else if (s[i] == QLatin1Char('&'))
            continue;
        out += s[i];
    }
    return out;
}
} // namespace

int Canvas::DrawText(QRect &rect, const QString &text, unsigned format)
{
    QString t = text;
    if (!(format & DT_NOPREFIX))
        t = stripPrefix(t);
    if (format & DT_EXPANDTABS)
        t.replace(QLatin1Char('\t'), QStringLiteral("        "));
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList paras;
    if (format & DT_SINGLELINE)
        paras << QString(t).replace(QLatin1Char('\n'), QLatin1Char(' '));
    else
        paras = t.split(QLatin1Char('\n'));

    const int maxW = rect.width();
    QStringList lines;
    for (const QString &para : paras) {
        if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) {
            lines << para;
            continue;
        }
        // Break between words; a word wider than the box stays whole.
        QString line;
        int i = 0;
        while (i <= para.size()) {
            int j = para.indexOf(QLatin1Char(' '), i);
            if (j < 0)
                j = para.size();
            const QString word = para.mid(i, j - i);
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (!line.isEmpty() && TextWidth(candidate) > maxW) {
                lines << line;
                line = word;
            } else {
                line = candidate;
            }
            i = j + 1;
        }
        lines << line;
    }

    const int lineH = TextHeight(QStringLiteral("Wg"));
    const int total = lineH * int(lines.size());
    const int ySign = scaleY() < 0 ? -1 : 1;
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const QString &l : lines)
            widest = std::max(widest, TextWidth(l));
        rect.setWidth(widest);
        rect.setHeight(ySign > 0 ? total : -total);
        return total;
    }

    const unsigned keepAlign = m_textAlign;
    m_textAlign = TA_LEFT | TA_TOP;
    int y = rect.top();
    const int height = rect.height() * ySign;
    if (format & DT_SINGLELINE) {
        if (format & DT_BOTTOM)
            y = rect.top() + ySign * (height - lineH);
        else if (format & DT_VCENTER)
            y = rect.top() + ySign * ((height - lineH) / 2);
    }
    const QRectF clip = deviceRectF(rect);
    for (const QString &l : lines) {
        int x = rect.left();
        const int w = TextWidth(l);
        if (format & DT_RIGHT)
            x = rect.right() + 1 - w;
        else if (format & DT_CENTER)
            x = rect.left() + (rect.width() - w) / 2;
        drawTextAt(LPtoDP(QPoint(x, y)), l, (format & DT_NOCLIP) ? nullptr : &clip);
        y += ySign * lineH;
    }
    m_textAlign = keepAlign;
    return total;
}

// ---- pictures

void Canvas::Draw(int x, int y, const QImage &image)
{
    if (image.isNull())
        return;
    StretchDraw(QRect(x, y, image.width(), image.height()), image);
}

void Canvas::StretchDraw(const QRect &rect, const QImage &image)
{
    if (!isActive() || image.isNull())
        return;
    const QRectF d = deviceRectF(rect);
    if (d.isEmpty())
        return;
    m_painter->drawImage(d, image);
}

void Canvas::StretchDraw(const QRect &rect, const Metafile &metafile)
{
    if (!isActive() || metafile.Empty())
        return;
    const QRectF d = deviceRectF(rect);
    if (d.isEmpty())
        return;
    metafile.Play(*m_painter, d);
}

void Canvas::Draw(int x, int y, const Metafile &metafile)
{
    if (metafile.Width() > 0 && metafile.Height() > 0)
        StretchDraw(QRect(x, y, metafile.Width(), metafile.Height()), metafile);
}

namespace {
// What a canvas recording into a metafile measures text on and the painter
// state it starts from.
struct RecordingReference {
    QPicture device;
    QPainter::RenderHints hints;
    RecordingReference()
    {
        QPainter p(&device);
        hints = p.renderHints();
    }
};

// Leaves exactly these hints on, changing nothing when they already are: a
// PDF page restates its brush at every change of hints.
void setRenderHintsExactly(QPainter &p, QPainter::RenderHints hints)
{
    if (p.renderHints() == hints)
        return;
    p.setRenderHints(p.renderHints(), false);
    p.setRenderHints(hints, true);
}

RecordingReference &recordingReference()
{
    static RecordingReference *r = new RecordingReference; // kept for the process's life
    return *r;
}
} // namespace

void Canvas::StretchDrawWith(const QRect &rect, int width, int height, const std::function<void(Canvas &)> &draw)
{
    if (!isActive() || width <= 0 || height <= 0)
        return;
    const QRectF d = deviceRectF(rect);
    if (d.isEmpty())
        return;
    RecordingReference &ref = recordingReference();
    QPainter &p = *m_painter;
    // Set and put back by hand rather than through a saved state: a PDF page
    // writes out the whole graphics state at every save and restore. The pen,
    // brush and font stay as the drawing left them; every drawing sets its own.
    const QTransform keptTransform = p.worldTransform();
    const QPainter::RenderHints keptHints = p.renderHints();
    const QPointF keptOrigin = p.brushOrigin();
    const QPainter::CompositionMode keptMode = p.compositionMode();
    QTransform t = keptTransform;
    t.translate(d.left(), d.top());
    t.scale(d.width() / width, d.height() / height);
    p.setWorldTransform(t);
    setRenderHintsExactly(p, ref.hints);
    p.setPen(QPen());
    p.setBrush(QBrush());
    if (keptOrigin != QPointF(0, 0))
        p.setBrushOrigin(0, 0);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    {
        Canvas inner(p);
        inner.SetDeviceResolution(96, 96);
        inner.m_measureDevice = &ref.device;
        inner.m_outlineText = m_outlineText;
        draw(inner);
        inner.end();
    }
    p.setWorldTransform(keptTransform);
    setRenderHintsExactly(p, keptHints);
    if (p.brushOrigin() != keptOrigin)
        p.setBrushOrigin(keptOrigin);
    p.setCompositionMode(keptMode);
}

void Canvas::CopyRect(const QRect &dest, const QImage &source, const QRect &sourceRect)
{
    if (!isActive() || source.isNull())
        return;
    const QRectF d = deviceRectF(dest);
    m_painter->save();
    m_painter->setCompositionMode(QPainter::CompositionMode_Source);
    m_painter->drawImage(d, source, QRectF(sourceRect));
    m_painter->restore();
}

void Canvas::CopyRect(const QRect &dest, const Canvas &source, const QRect &sourceRect)
{
    const QImage *img = source.image();
    if (!img)
        return;
    QRect s = source.LPtoDP(sourceRect);
    s = source.painter().deviceTransform().mapRect(s);
    // Copy first: the source may be the device this canvas paints on.
    CopyRect(dest, img->copy(s), QRect(QPoint(0, 0), s.size()));
}

const QImage *Canvas::image() const
{
    QPaintDevice *d = device();
    if (d && d->devType() == QInternal::Image)
        return static_cast<QImage *>(d);
    return nullptr;
}

TColor Canvas::Pixel(int x, int y) const
{
    const QImage *img = image();
    if (!img)
        return -1;
    const QPointF dp = m_painter->deviceTransform().map(QPointF(LPtoDP(QPoint(x, y))) + QPointF(0.5, 0.5));
    const QPoint px(int(std::floor(dp.x())), int(std::floor(dp.y())));
    if (!img->rect().contains(px))
        return -1;
    return fromQColor(img->pixelColor(px));
}

void Canvas::SetPixel(int x, int y, TColor color)
{
    if (!isActive())
        return;
    const QPoint d = LPtoDP(QPoint(x, y));
    m_painter->fillRect(QRect(d, QSize(1, 1)), qc(color));
}

// ---- clipping

// The clip region is intersected with the clip the painter had; removing it
// gives the painter back that clip, so a recorded picture never lifts the clip
// of the painter it is played on. A painter without a clip of its own is
// clipped and unclipped in place: a saved state would make a PDF page write
// out its whole graphics state at every cell.
void Canvas::applyClip()
{
    if (!isActive())
        return;
    if (m_clipLayer) {
        m_painter->restore();
        m_clipLayer = false;
    }
    if (m_clipInPlace || !m_painter->hasClipping()) {
        if (m_clip) {
            // A PDF page writes out the pen with a new clip; without one it
            // waits for the drawing that needs it.
            m_painter->setPen(Qt::NoPen);
            m_painter->setClipPath(m_clip->path(), Qt::ReplaceClip);
            m_clipTransform = m_painter->worldTransform();
        } else if (m_clipInPlace)
            m_painter->setClipping(false);
        m_clipInPlace = m_clip.has_value();
        return;
    }
    if (m_clip) {
        baseClip(); // before the layer narrows the painter's clip
        m_painter->save();
        m_clipLayer = true;
        m_painter->setClipPath(m_clip->path(), Qt::IntersectClip);
    }
}

void Canvas::SelectClipRgn(const TRegion *rgn)
{
    // The same region again changes nothing (a PDF page would restate its
    // graphics state).
    if (rgn && m_clipInPlace && m_clip && isActive() && m_painter->hasClipping()
        && m_painter->worldTransform() == m_clipTransform && m_clip->path() == rgn->path())
        return;
    if (rgn)
        m_clip = *rgn;
    else
        m_clip.reset();
    applyClip();
}

bool Canvas::SetTextClip(const std::optional<QRect> &rect)
{
    m_textClip.reset();
    const QImage *img = image();
    if (!rect || !img || !isActive() || m_painter->deviceTransform().type() > QTransform::TxScale)
        return false;
    const int bytes = img->depth() / 8;
    if (img->depth() % 8 != 0 || bytes < 1)
        return false;
    const QRectF painterRect = deviceRectF(*rect);
    const QRectF d = m_painter->deviceTransform().mapRect(painterRect);
    const auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
    if (!whole(d.left()) || !whole(d.top()) || !whole(d.right()) || !whole(d.bottom()))
        return false;
    m_textClip = TextClip{d.toRect(), painterRect};
    return true;
}

void Canvas::drawUnderTextClip(const QRectF &bounds, const std::function<void()> &draw)
{
    const QImage &img = *image();
    const QRectF d = m_painter->deviceTransform().mapRect(bounds);
    // Whole pixels around the bounds, a pixel to spare on every side.
    const QRect touched = QRect(QPoint(int(std::floor(d.left())) - 1, int(std::floor(d.top())) - 1),
                                QPoint(int(std::ceil(d.right())) + 1, int(std::ceil(d.bottom())) + 1))
                          & img.rect();
    const QRect &keep = m_textClip->pixels;
    if (!touched.intersects(keep))
        return; // all of it would be clipped away
    if (keep.contains(touched)) {
        draw();
        return;
    }
    // The parts of touched outside keep: above, below, left and right of it.
    const QRect inner = touched & keep;
    const QRect parts[4] = {
        QRect(QPoint(touched.left(), touched.top()), QPoint(touched.right(), inner.top() - 1)),
        QRect(QPoint(touched.left(), inner.bottom() + 1), QPoint(touched.right(), touched.bottom())),
        QRect(QPoint(touched.left(), inner.top()), QPoint(inner.left() - 1, inner.bottom())),
        QRect(QPoint(inner.right() + 1, inner.top()), QPoint(touched.right(), inner.bottom())),
    };
    const int bytes = img.depth() / 8;
    thread_local std::vector<uchar> kept;
    kept.clear();
    for (const QRect &r : parts)
        for (int y = r.top(); r.width() > 0 && y <= r.bottom(); ++y) {
            const uchar *row = img.constScanLine(y) + r.left() * bytes;
            kept.insert(kept.end(), row, row + r.width() * bytes);
        }
    draw();
    // Written where the painter writes: the painter holds the image's own
    // buffer, whether or not the image is shared meanwhile.
    uchar *bits = const_cast<uchar *>(img.constBits());
    size_t at = 0;
    for (const QRect &r : parts)
        for (int y = r.top(); r.width() > 0 && y <= r.bottom(); ++y) {
            std::memcpy(bits + qsizetype(y) * img.bytesPerLine() + r.left() * bytes, kept.data() + at,
                        size_t(r.width()) * bytes);
            at += size_t(r.width()) * bytes;
        }
}

void Canvas::ExtSelectClipRgn(const TRegion &rgn, RegionCombine mode)
{
    if (mode == RGN_COPY) {
        SelectClipRgn(&rgn);
        return;
    }
    TRegion current;
    if (m_clip) {
        current = *m_clip;
    } else {
        // No clip yet: the whole device.
        QRect all(-1000000, -1000000, 2000000, 2000000);
        if (device())
            all = m_painter->deviceTransform().inverted().mapRect(QRect(0, 0, device()->width(), device()->height()));
        current = TRegion::CreateRectRgn(all);
    }
    m_clip = current.combined(rgn, mode);
    applyClip();
}

void Canvas::IntersectClipRect(int x1, int y1, int x2, int y2)
{
    const QRectF d = deviceRectF(x1, y1, x2, y2);
    ExtSelectClipRgn(TRegion::CreateRectRgn(d.toRect()), RGN_AND);
}

void Canvas::ExcludeClipRect(int x1, int y1, int x2, int y2)
{
    const QRectF d = deviceRectF(x1, y1, x2, y2);
    ExtSelectClipRgn(TRegion::CreateRectRgn(d.toRect()), RGN_DIFF);
}

QRect Canvas::ClipRect() const
{
    QRect box;
    if (device())
        box = m_painter->deviceTransform().inverted().mapRect(QRect(0, 0, device()->width(), device()->height()));
    if (!m_clipLayer && !m_clipInPlace)
        baseClip();
    if (m_baseClip)
        box &= TRegion::fromPath(*m_baseClip).boundingRect();
    if (m_clip)
        box &= m_clip->boundingRect();
    const QPoint a = DPtoLP(box.topLeft()), b = DPtoLP(box.bottomRight() + QPoint(1, 1));
    return QRect(a, QSize(b.x() - a.x(), b.y() - a.y()));
}

namespace {
QImage measureImage()
{
    QImage img(1, 1, QImage::Format_RGB32);
    img.setDotsPerMeterX(3780); // 96 pixels per inch
    img.setDotsPerMeterY(3780);
    return img;
}
} // namespace

MeasureCanvas::MeasureCanvas() : QImage(measureImage()), Canvas(static_cast<QImage *>(this))
{
}

} // namespace plat
