/*
 * Holds a recorded QPicture with a nominal size, replays it stretched onto a target rectangle, and
 * reads and writes it in a small checksummed binary form. Play wraps the caller's painter in a
 * private engine and device, so QPicture::play sends each recorded call through ReplayEngine.
 * ReplayEngine keeps the recording's state and reapplies it, clip included, on the target for each
 * drawing. SVG input is rendered once into a QPicture. MetafileCanvas records into a QPicture and
 * hands it to its Metafile once, on end or on destruction.
 */
#include "platform/Metafile.h"

#include "platform/Numbers.h"

#include <QBuffer>
#include <QDataStream>
#include <QIODevice>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextItem>

namespace plat {

namespace {
constexpr char kMagic[4] = {'V', 'L', 'M', 'F'};
constexpr quint32 kVersion = 1;
// The magic plus six 32-bit fields (version, width, height, flags, picture length, checksum) make
// 4 + 24 = 28 bytes.
constexpr int kHeaderSize = 4 + 4 * 6;
// Upper bound for a stored picture: a hostile length is a read error.
constexpr quint32 kMaxPicture = 256u * 1024 * 1024;
} // namespace

// Only the picture and the empty flag are reset; the nominal size and the enhanced flag stay.
void Metafile::Clear()
{
    m_picture = QPicture();
    m_empty = true;
}

int Metafile::MMWidth() const
{
    // Converts pixels at 96 per inch to hundredths of a millimetre: 96 pixels give 96 * 2540 / 96
    // = 2540, that is 25.4 mm.
    return MulDiv(m_width, 2540, 96);
}

void Metafile::setPicture(const QPicture &picture)
{
    m_picture = picture;
    m_empty = false;
    // A size of 0 takes the extent from the origin to the picture's far edge, so a right edge of
    // 199 gives a width of 200. A size set earlier is kept. A picture lying wholly at or left of x
    // = 0 leaves the width at 0.
    const QRect b = picture.boundingRect();
    if (m_width == 0 && b.right() > 0)
        m_width = b.right() + 1;
    if (m_height == 0 && b.bottom() > 0)
        m_height = b.bottom() + 1;
}

namespace {

// Replays a picture onto another painter. A picture played straight into a
// painter replaces or lifts that painter's clip whenever the recording
// changed its own; here every drawing is clipped by the recording's clip
// intersected with the clip the target had, as a metafile played into a
// clipped device context is.
class ReplayEngine : public QPaintEngine {
public:
    // base maps the recording's coordinates onto the target device, and pictureDpiY is the
    // recording's vertical resolution, used to turn point sizes into pixels.
    ReplayEngine(QPainter &target, const QTransform &base, int pictureDpiY)
        : QPaintEngine(QPaintEngine::AllFeatures), m_t(target), m_base(base), m_dpiY(pictureDpiY)
    {
    }
    // begin and end do nothing, because all output goes straight to the target painter, which the
    // caller owns and ends.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // Only records the recording's state; nothing reaches the target until a drawing call opens a
    // Scope. A field changes only when its dirty flag is set, so unchanged state carries over from
    // call to call.
    void updateState(const QPaintEngineState &st) override
    {
        const DirtyFlags f = st.state();
        if (f & DirtyPen) m_pen = st.pen();
        if (f & DirtyBrush) m_brush = st.brush();
        if (f & DirtyBrushOrigin) m_brushOrigin = st.brushOrigin();
        if (f & DirtyFont) m_font = st.font();
        if (f & DirtyTransform) m_transform = st.transform();
        if (f & DirtyHints) m_hints = st.renderHints();
        if (f & DirtyCompositionMode) m_comp = st.compositionMode();
        if (f & DirtyOpacity) m_opacity = st.opacity();
        if (f & (DirtyClipPath | DirtyClipRegion)) {
            QPainterPath path;
            if (f & DirtyClipPath) {
                path = st.clipPath();
            } else {
                path.addRegion(st.clipRegion());
            }
            // The clip is stored in the recording's device coordinates by mapping it through the
            // transform in force when it was set. Scope then places it with the base transform
            // alone, so later transform changes do not move it.
            path = st.transform().map(path);
            switch (st.clipOperation()) {
            case Qt::NoClip: m_hasClip = false; m_clip = QPainterPath(); break;
            case Qt::ReplaceClip: m_hasClip = true; m_clip = path; break;
            case Qt::IntersectClip:
                // Intersecting when there is no clip yet acts as a replace, since nothing was
                // clipped before.
                m_clip = m_hasClip ? m_clip.intersected(path) : path;
                m_hasClip = true;
                break;
            }
            // Any operation other than NoClip switches clipping on. A DirtyClipEnabled in the same
            // update is checked after this, so it can still turn clipping off.
            m_clipOn = st.clipOperation() != Qt::NoClip;
        }
        if (f & DirtyClipEnabled)
            m_clipOn = st.isClipEnabled();
    }

    // Each drawing call opens a Scope first, so the target is clipped and set up for that call
    // alone and restored afterwards.
    void drawPath(const QPainterPath &path) override { Scope s(*this); m_t.drawPath(path); }
    void drawPolygon(const QPointF *pts, int n, PolygonDrawMode mode) override
    {
        Scope s(*this);
        // Polylines are drawn open. Winding mode keeps its fill rule, and every other mode is
        // drawn odd-even.
        if (mode == PolylineMode)
            m_t.drawPolyline(pts, n);
        else
            m_t.drawPolygon(pts, n, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    }
    void drawPolygon(const QPoint *pts, int n, PolygonDrawMode mode) override
    {
        Scope s(*this);
        if (mode == PolylineMode)
            m_t.drawPolyline(pts, n);
        else
            m_t.drawPolygon(pts, n, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    }
    void drawRects(const QRectF *r, int n) override { Scope s(*this); m_t.drawRects(r, n); }
    void drawRects(const QRect *r, int n) override { Scope s(*this); m_t.drawRects(r, n); }
    void drawLines(const QLineF *l, int n) override { Scope s(*this); m_t.drawLines(l, n); }
    void drawLines(const QLine *l, int n) override { Scope s(*this); m_t.drawLines(l, n); }
    void drawEllipse(const QRectF &r) override { Scope s(*this); m_t.drawEllipse(r); }
    void drawEllipse(const QRect &r) override { Scope s(*this); m_t.drawEllipse(r); }
    void drawPoints(const QPointF *p, int n) override { Scope s(*this); m_t.drawPoints(p, n); }
    void drawPoints(const QPoint *p, int n) override { Scope s(*this); m_t.drawPoints(p, n); }
    void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) override
    {
        Scope s(*this);
        m_t.drawPixmap(r, pm, sr);
    }
    void drawTiledPixmap(const QRectF &r, const QPixmap &pm, const QPointF &o) override
    {
        Scope s(*this);
        m_t.drawTiledPixmap(r, pm, o);
    }
    void drawImage(const QRectF &r, const QImage &img, const QRectF &sr,
                   Qt::ImageConversionFlags flags) override
    {
        Scope s(*this);
        m_t.drawImage(r, img, sr, flags);
    }
    void drawTextItem(const QPointF &p, const QTextItem &ti) override
    {
        Scope s(*this);
        // Sizes in points mean points of the recording device, not the target's.
        QFont f = ti.font();
        // A font sized in points is fixed to pixels at the recording's resolution, so text keeps
        // its size relative to the drawing: 12 points at 96 dpi give int(12 * 96 / 72 + 0.5) = 16
        // pixels, never fewer than 1. Fonts sized in pixels pass unchanged.
        if (f.pixelSize() <= 0 && f.pointSizeF() > 0)
            f.setPixelSize(std::max(1, int(f.pointSizeF() * m_dpiY / 72.0 + 0.5)));
        // This is set after the Scope, so the converted font replaces the one the Scope set.
        m_t.setFont(f);
        m_t.drawText(p, ti.text());
    }

private:
    // Target state for one drawing: clip, then transform and tools.
    struct Scope {
        explicit Scope(ReplayEngine &e) : t(e.m_t)
        {
            t.save();
            // The clip is applied under the base transform only, because it is already in
            // recording device coordinates. IntersectClip combines it with the clip the target had
            // when it was saved, so replay never widens the target's clip.
            if (e.m_clipOn && e.m_hasClip) {
                t.setTransform(e.m_base);
                t.setClipPath(e.m_clip, Qt::IntersectClip);
            }
            // The recording's transform comes first and then base: a point goes through the
            // recording's world transform, then onto the target rectangle and the target's world
            // transform.
            t.setTransform(e.m_transform * e.m_base);
            t.setPen(e.m_pen);
            t.setBrush(e.m_brush);
            t.setBrushOrigin(e.m_brushOrigin);
            t.setFont(e.m_font);
            // All hint flags are cleared first, so only the recording's hints remain instead of
            // being added to the target's.
            t.setRenderHints(QPainter::RenderHints(0xFF), false);
            t.setRenderHints(e.m_hints, true);
            t.setCompositionMode(e.m_comp);
            // Opacity is multiplied by the target's opacity as it was when the engine was made, so
            // a half-transparent target stays half-transparent.
            t.setOpacity(e.m_opacity * e.m_baseOpacity);
        }
        // restore undoes the clip, transform and tools, so calls do not pass state to each other
        // or to the caller's painter.
        ~Scope() { t.restore(); }
        QPainter &t;
    };

    QPainter &m_t;
    QTransform m_base;
    int m_dpiY;
    QTransform m_transform;
    QPen m_pen;
    QBrush m_brush;
    QPointF m_brushOrigin;
    QFont m_font;
    QPainter::RenderHints m_hints;
    QPainter::CompositionMode m_comp = QPainter::CompositionMode_SourceOver;
    qreal m_opacity = 1.0;
    // This is read at construction, before any Scope has changed the target.
    qreal m_baseOpacity = m_t.opacity();
    bool m_hasClip = false;
    bool m_clipOn = false;
    QPainterPath m_clip;
};

class ReplayDevice : public QPaintDevice {
public:
    ReplayDevice(ReplayEngine &engine, const QPicture &picture) : m_engine(engine), m_pic(picture) {}
    // The painter opened on this device gets the replay engine, so the picture's drawings arrive
    // at ReplayEngine.
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
        // The device is 2^20 pixels each way, so nothing recorded is cut off by the device's own
        // size. The millimetre sizes follow from the picture's resolution.
        case PdmHeight: return 1 << 20;
        case PdmWidthMM:
        case PdmHeightMM: return int((1 << 20) * 25.4 / m_pic.logicalDpiX());
        case PdmDpiX:
        // The device reports the picture's own resolution, so the painter on it sees the same dpi
        // as the recording did.
        case PdmPhysicalDpiX: return m_pic.logicalDpiX();
        case PdmDpiY:
        case PdmPhysicalDpiY: return m_pic.logicalDpiY();
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    ReplayEngine &m_engine;
    // The device holds references, so it must not outlive the engine or the picture; in Play all
    // three live in one block.
    const QPicture &m_pic;
};

} // namespace

void Metafile::Play(QPainter &painter, const QRectF &target) const
{
    // Nothing is drawn for an empty metafile, an inactive painter or an empty target.
    if (m_empty || !painter.isActive() || target.isEmpty())
        return;
    double w = m_width, h = m_height;
    const QRect b = m_picture.boundingRect();
    // With no nominal size, the picture's extent from the origin is used, at least 1 so the scale
    // below never divides by 0.
    if (w <= 0)
        w = std::max(1, b.right() + 1);
    if (h <= 0)
        h = std::max(1, b.bottom() + 1);
    // Example: a nominal 200 x 100 drawn onto target (10, 20, 400, 100) scales by 2 and 1 and
    // moves the origin to (10, 20). The painter's own world transform is applied after that.
    QTransform base;
    base.translate(target.left(), target.top());
    base.scale(target.width() / w, target.height() / h);
    base *= painter.worldTransform();
    // save and restore keep the caller's painter state as it was, even though the engine changes
    // that state for each call.
    painter.save();
    {
        // The engine, device and painter live in this block so they are gone before the caller's
        // state is restored.
        ReplayEngine engine(painter, base, m_picture.logicalDpiY());
        ReplayDevice device(engine, m_picture);
        QPainter p(&device);
        QPicture picture = m_picture; // shared data; play() is not const
        picture.play(&p);
        p.end();
    }
    painter.restore();
}

QByteArray Metafile::SaveToBytes() const
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    s.writeRawData(kMagic, 4);
    // An empty metafile stores no picture bytes, only the empty flag.
    const QByteArray pic = m_empty ? QByteArray() : QByteArray(m_picture.data(), m_picture.size());
    const quint32 flags = (m_enhanced ? 1u : 0u) | (m_empty ? 2u : 0u);
    // These fixed-size fields, in this order, make the 28-byte header that LoadFromBytes expects;
    // the checksum covers only the picture bytes.
    s << kVersion << qint32(m_width) << qint32(m_height) << flags << quint32(pic.size())
      << quint32(qChecksum(QByteArrayView(pic)));
    s.writeRawData(pic.constData(), int(pic.size()));
    return out;
}

bool Metafile::LoadFromBytes(const QByteArray &bytes)
{
    // The size and magic are checked before the stream is read, so a short buffer fails at once.
    if (bytes.size() < kHeaderSize || !bytes.startsWith(QByteArray(kMagic, 4)))
        return false;
    QDataStream s(bytes);
    s.setByteOrder(QDataStream::LittleEndian);
    s.skipRawData(4);
    quint32 version = 0, flags = 0, len = 0, sum = 0;
    qint32 w = 0, h = 0;
    s >> version >> w >> h >> flags >> len >> sum;
    // The stored length must match the bytes after the header exactly, and the checksum is taken
    // over those same bytes, so trailing or missing data fails.
    if (s.status() != QDataStream::Ok || version != kVersion || w < 0 || h < 0 || len > kMaxPicture
        || qint64(len) != bytes.size() - kHeaderSize
        || sum != qChecksum(QByteArrayView(bytes).sliced(kHeaderSize)))
        return false;
    // With the empty flag set, the picture bytes are not parsed and an empty QPicture is kept.
    const bool empty = flags & 2u;
    QPicture pic;
    if (!empty) {
        // A metafile not marked empty but with no picture bytes is refused.
        if (len == 0)
            return false;
        // QPicture checks its own header and checksum; a picture that does not
        // pass comes back with no data.
        pic.setData(bytes.constData() + kHeaderSize, len);
        if (pic.size() == 0)
            return false;
    }
    // Members change only here, after every check has passed, so a failed load leaves the metafile
    // as it was.
    m_picture = pic;
    m_width = w;
    m_height = h;
    m_enhanced = flags & 1u;
    m_empty = empty;
    return true;
}

bool Metafile::SaveToStream(QIODevice &out) const
{
    const QByteArray b = SaveToBytes();
    return out.write(b) == b.size();
}

bool Metafile::LoadFromStream(QIODevice &in, qint64 length)
{
    // The length is bounded before reading, so an oversized length fails without allocating. The
    // largest length accepted is the largest picture plus the header.
    if (length < kHeaderSize || length > qint64(kMaxPicture) + kHeaderSize)
        return false;
    const QByteArray b = in.read(length);
    // A short read also fails.
    return b.size() == length && LoadFromBytes(b);
}

bool Metafile::LoadFromSvg(const QByteArray &svg)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return false;
    // The SVG's default size is used, or its viewBox size when that is empty; with neither,
    // nothing is loaded.
    QSize size = renderer.defaultSize();
    if (size.isEmpty())
        size = renderer.viewBox().size();
    if (size.isEmpty())
        return false;
    QPicture pic;
    {
        // The painter ends when this block closes, before the picture is copied into the metafile.
        QPainter p(&pic);
        renderer.render(&p, QRectF(0, 0, size.width(), size.height()));
    }
    m_picture = pic;
    m_width = size.width();
    m_height = size.height();
    m_enhanced = true;
    m_empty = false;
    return true;
}

// When the load fails, this returns a default metafile: empty, with size 0.
Metafile Metafile::fromSvg(const QByteArray &svg)
{
    Metafile m;
    m.LoadFromSvg(svg);
    return m;
}

MetafileCanvas::MetafileCanvas(Metafile &target)
    : Canvas(static_cast<QPaintDevice *>(&recording)), m_target(&target)
{
    // Recording at 96 per inch matches the unit of the nominal sizes that Metafile keeps.
    SetDeviceResolution(96, 96);
}

MetafileCanvas::~MetafileCanvas()
{
    // The qualified call runs this class's end, which returns at once if end() was already called.
    MetafileCanvas::end();
}

void MetafileCanvas::end()
{
    // m_done makes end run only once, so the destructor does not hand the picture over a second
    // time.
    if (m_done)
        return;
    m_done = true;
    // The canvas is ended before the recording is passed on.
    Canvas::end();
    // setPicture keeps a nominal size already set and takes the picture's extent only for a size
    // of 0.
    m_target->setPicture(recording);
}

} // namespace plat
