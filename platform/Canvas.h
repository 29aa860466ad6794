#pragma once
// A drawing surface with the rules of the Windows GDI on top of a QPainter:
// right and bottom edges exclusive, LineTo without its end point, cosmetic
// pens of one device pixel, opaque or transparent text background by brush
// style, fonts with escapement, clip regions and the mapping modes MM_TEXT and
// MM_LOMETRIC. Mapping converts coordinates to device pixels here; the painter
// is never mirrored, so text stays upright.
//
// "Device" below means the painter's coordinate system as it was when the
// canvas was made (a caller may have translated or scaled the painter).
#include "platform/Graphics.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPen>
#include <QPainterPath>
#include <QPoint>
#include <QPolygon>
#include <QTransform>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QPaintDevice;

namespace plat {

class Metafile;

enum MapMode { MM_TEXT = 1, MM_LOMETRIC = 2 };

// Text alignment flags (SetTextAlign).
constexpr unsigned TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6;
constexpr unsigned TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24;

// DrawText formats.
constexpr unsigned DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4,
                   DT_BOTTOM = 0x8, DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20,
                   DT_EXPANDTABS = 0x40, DT_NOCLIP = 0x100, DT_CALCRECT = 0x400,
                   DT_NOPREFIX = 0x800;

// Polygon fill modes.
enum PolyFillMode { ALTERNATE = 1, WINDING = 2 };

enum RegionCombine { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };

// A region in device coordinates. Rectangles exclude their right and bottom
// edges, as regions of the GDI do.
class TRegion {
public:
    TRegion() = default;
    static TRegion CreateRectRgn(int x1, int y1, int x2, int y2);
    static TRegion CreateRectRgn(const QRect &r) { return CreateRectRgn(r.left(), r.top(), r.right() + 1, r.bottom() + 1); }
    static TRegion CreateEllipticRgn(int x1, int y1, int x2, int y2);
    static TRegion CreateRoundRectRgn(int x1, int y1, int x2, int y2, int w, int h);
    static TRegion CreatePolygonRgn(const QPolygon &points, PolyFillMode mode = ALTERNATE);
    static TRegion fromPath(const QPainterPath &path);

    // RGN_COPY gives a copy of this region.
    TRegion combined(const TRegion &other, RegionCombine mode) const;
    void offset(int dx, int dy);

    bool isEmpty() const;
    bool contains(const QPoint &p) const; // PtInRegion: the pixel p is inside
    QRect boundingRect() const;           // smallest rectangle of whole pixels
    const QPainterPath &path() const { return m_path; }

private:
    QPainterPath m_path;
};

class Canvas {
public:
    // Draws through a painter the caller keeps active.
    explicit Canvas(QPainter &painter);
    // Opens its own painter on the device; it ends with the canvas (or end()).
    explicit Canvas(QPaintDevice *device);
    virtual ~Canvas();
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;

    QPainter &painter() const { return *m_painter; }
    QPaintDevice *device() const;
    // Resolution of the device (pixels per inch).
    int dpiX() const { return m_dpiX; }
    int dpiY() const { return m_dpiY; }
    // Overrides the device's resolution (the reference device of a recording).
    void SetDeviceResolution(int dpiX, int dpiY);
    // Ends an own painter; later drawing does nothing.
    virtual void end();
    bool isActive() const;

    TPen &Pen() { return m_pen; }
    TBrush &Brush() { return m_brush; }
    TFont &Font() { return m_font; }
    const TPen &Pen() const { return m_pen; }
    const TBrush &Brush() const { return m_brush; }
    const TFont &Font() const { return m_font; }

    // Replaces the pen by a geometric one of the pen's width and colour with
    // bevel joins, square end caps and the dash style of the pen style (clear:
    // no pen; inside frame and others: solid), at any width. It stays until
    // the pen changes again.
    void SelectGeometricPen();
    bool geometricPen() const { return m_geometric; }

    // ---- mapping
    void SetMapMode(MapMode mode);
    MapMode GetMapMode() const { return m_mapMode; }
    void SetWindowOrg(int x, int y) { m_windowOrg = QPoint(x, y); }
    void SetViewportOrg(int x, int y) { m_viewportOrg = QPoint(x, y); }
    QPoint WindowOrg() const { return m_windowOrg; }
    QPoint ViewportOrg() const { return m_viewportOrg; }
    QPoint LPtoDP(const QPoint &p) const;
    QPoint DPtoLP(const QPoint &p) const;
    QPointF LPtoDPF(const QPointF &p) const;
    // A logical rectangle (right and bottom exclusive) as device pixels,
    // normalised so that it never runs upwards or leftwards.
    QRect LPtoDP(const QRect &r) const;
    // Logical length to device pixels along x and y.
    double scaleX() const;
    double scaleY() const; // negative in MM_LOMETRIC

    // ---- lines and figures (logical coordinates)
    QPoint PenPos() const;
    void MoveTo(int x, int y)
    {
        m_penText.reset();
        m_penPos = QPoint(x, y);
    }
    void LineTo(int x, int y);
    void Polyline(const QPolygon &points);
    void Polygon(const QPolygon &points);
    void SetPolyFillMode(PolyFillMode mode) { m_fillMode = mode; }
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const QRect &r) { Rectangle(r.left(), r.top(), r.right() + 1, r.bottom() + 1); }
    void RoundRect(int x1, int y1, int x2, int y2, int w, int h);
    void Ellipse(int x1, int y1, int x2, int y2);
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    // Brush only; right and bottom exclusive.
    void FillRect(const QRect &r);

    // ---- text
    void SetTextAlign(unsigned flags) { m_textAlign = flags; }
    unsigned GetTextAlign() const { return m_textAlign; }
    // Reference point by the text alignment (top-left by default); the text
    // cell is filled with the brush colour unless the brush is clear. Moves the
    // pen position to the end of the text as the class library does.
    void TextOut(int x, int y, const QString &text);
    // As TextOut over a rectangle just filled in the brush's colour with
    // nothing drawn on it since: the text cell is not filled again where it
    // lies inside.
    void TextOut(int x, int y, const QString &text, const QRect &filledUnder);
    // As TextOut, clipped to the rectangle, which is filled with the brush
    // colour unless the brush is clear.
    void TextRect(const QRect &rect, int x, int y, const QString &text);
    // Logical units; the height is the cell height (ascent + descent).
    QSize TextExtent(const QString &text) const;
    int TextWidth(const QString &text) const { return TextExtent(text).width(); }
    int TextHeight(const QString &text) const;
    // TextWidth(text) <= width. The text is shaped only when the sum of its
    // characters' own advances leaves it in doubt.
    bool TextFits(const QString &text, int width) const;
    // Lines within a rectangle; DT_CALCRECT only measures and returns the
    // rectangle the text needs. Returns the height of the text.
    int DrawText(QRect &rect, const QString &text, unsigned format);
    // The font as drawn on the device (pixel size from Height and the mapping).
    QFont deviceFont() const;

    // ---- pictures
    void Draw(int x, int y, const QImage &image);
    void StretchDraw(const QRect &rect, const QImage &image);
    void StretchDraw(const QRect &rect, const Metafile &metafile);
    // The metafile at its nominal size (taken as logical units).
    void Draw(int x, int y, const Metafile &metafile);
    // Runs draw on a canvas of 96 pixels per inch whose rectangle (0, 0,
    // width, height) is stretched onto rect, straight onto this canvas's
    // painter: what StretchDraw gives for a metafile recorded by the same
    // drawing, without recording and replaying it.
    void StretchDrawWith(const QRect &rect, int width, int height, const std::function<void(Canvas &)> &draw);
    // Copies from an image (for instance the device of another canvas).
    void CopyRect(const QRect &dest, const QImage &source, const QRect &sourceRect);
    void CopyRect(const QRect &dest, const Canvas &source, const QRect &sourceRect);
    // Reads need an image device; -1 (CLR_INVALID) elsewhere.
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);
    // The device as an image, when it is one.
    const QImage *image() const;

    // ---- clipping (regions in device coordinates, rectangles logical)
    void SelectClipRgn(const TRegion *rgn);
    // Clips the texts drawn from now on to a logical rectangle, as a clip
    // region selected for them would, without clipping the painter: a text
    // that may reach outside is drawn unclipped and the pixels outside the
    // rectangle it may have touched are put back. Only on an image painted
    // without rotation and with the rectangle on whole device pixels
    // (SetTextClip answers false elsewhere and clips nothing). Other drawing
    // is not clipped by it. Cleared with nullopt.
    bool SetTextClip(const std::optional<QRect> &rect);
    // Texts drawn from now on are filled as their letters' outlines read by
    // TextOutline (platform/TextOutline.h): the same pixels however the
    // program drew before. For text stretched or enlarged into a picture
    // that is printed; a canvas drawn by StretchDrawWith inherits it.
    void SetOutlineText(bool on) { m_outlineText = on; }
    bool OutlineText() const { return m_outlineText; }
    void ExtSelectClipRgn(const TRegion &rgn, RegionCombine mode);
    void IntersectClipRect(int x1, int y1, int x2, int y2);
    void ExcludeClipRect(int x1, int y1, int x2, int y2);
    // The clip box in logical coordinates (the whole device when not clipped).
    QRect ClipRect() const;
    std::optional<TRegion> GetClipRgn() const { return m_clip; }

private:
    void init();
    void applyClip();
    QPen makePen(double deviceWidth, bool &insideFrame) const;
    double penDeviceWidth() const;
    bool cosmeticPen() const;
    void strokeAndFill(const QPainterPath &path, bool fill);
    // Fills a rectangle in the painter's coordinates, as QPainter::fillRect.
    void fillDeviceRect(const QRectF &d, const QBrush &brush);
    void figure(int kind, int x1, int y1, int x2, int y2, int x3 = 0, int y3 = 0, int x4 = 0,
                int y4 = 0);
    void textOut(int x, int y, const QString &text, const QRectF *filledUnder);
    // Draws one line of text at a device point; false when nothing was drawn.
    // The advance is measured only when the alignment or the fill needs it.
    bool drawTextAt(QPointF devRef, const QString &text, const QRectF *opaqueClip,
                    const QRectF *filledUnder = nullptr);
    QRectF deviceRectF(int x1, int y1, int x2, int y2) const;
    // Text is measured as on this device.
    QPaintDevice *measureDevice() const;
    // A rectangle whose right and bottom edges are exclusive.
    QRectF deviceRectF(const QRect &r) const { return deviceRectF(r.left(), r.top(), r.right() + 1, r.bottom() + 1); }

    QPainter *m_painter = nullptr;
    std::unique_ptr<QPainter> m_ownPainter;
    TPen m_pen;
    TBrush m_brush;
    TFont m_font;
    bool m_geometric = false;
    MapMode m_mapMode = MM_TEXT;
    QPoint m_windowOrg, m_viewportOrg;
    mutable QPoint m_penPos;
    // The text whose end the pen position is, measured when it is asked for.
    struct PenText {
        QString text;
        QFontMetrics metrics;
        double scaleX;
    };
    mutable std::optional<PenText> m_penText;
    PolyFillMode m_fillMode = ALTERNATE;
    unsigned m_textAlign = TA_LEFT | TA_TOP;
    int m_dpiX = 96, m_dpiY = 96;
    // Clip of the painter when the canvas was made, taken when first needed.
    const std::optional<QPainterPath> &baseClip() const;
    mutable std::optional<QPainterPath> m_baseClip;
    mutable bool m_baseClipPending = false;
    std::optional<TRegion> m_clip;          // clip region selected into the canvas
    QPaintDevice *m_measureDevice = nullptr; // text measured as on this device (else the painter's)
    bool m_outlineText = false;             // SetOutlineText
    bool m_clipLayer = false;               // a painter state saved for m_clip
    bool m_clipInPlace = false;             // m_clip set on a painter that had no clip
    QTransform m_clipTransform;             // the painter's transformation when it was set
    // SetTextClip: the rectangle in device pixels of the image and in the
    // painter's coordinates.
    struct TextClip {
        QRect pixels;
        QRectF painterRect;
    };
    std::optional<TextClip> m_textClip;
    // Draws a text under m_textClip; bounds: what it may touch, painter coordinates.
    void drawUnderTextClip(const QRectF &bounds, const std::function<void()> &draw);
};

// A canvas on a small image at 96 pixels per inch, for measuring text
// outside painting.
class MeasureCanvas : private QImage, public Canvas {
public:
    MeasureCanvas();
};

} // namespace plat
