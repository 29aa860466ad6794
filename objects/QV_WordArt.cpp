/*
 * Builds the word-art picture in steps. BuildTextBitmap stretches the caption over a white picture
 * of the box's size, at screen or printer resolution, and turns it; it caches the result by
 * caption, font, size, angle and screen resolution. RenderPicture grows that picture to make room
 * for the chosen depth and stamps the extrusion, the shadow and the gradient face onto it. Paint
 * and renderForTarget then show it with its background colour made transparent. FTextBitmap is
 * shared by all these steps and rewritten by each, so TransparentPicture shows whatever the last
 * build left there.
 */
#include "objects/QV_WordArt.h"

#include "objects/GradientProperties.h"
#include "platform/GraphicsProperties.h"
#include "platform/Numbers.h"
#include "platform/PublishedProperties.h"
#include "sheet/ObjectSetter.h"
#include "sheet/QV_Common.h"
#include "sheet/Rulers.h"

#include <algorithm>

namespace {

// Upper bound in pixels for each side of the text picture, at screen or printer resolution; sides
// below 1 become 1.
constexpr int kMaxSide = 12000;

// Pixels differing from the background colour.
std::vector<bool> textMask(const QImage &img, QRgb background)
{
    // One flag per pixel, row by row, at index y x width + x. Only the RGB bits are compared, so a
    // pixel differing from the background in alpha alone is not text.
    std::vector<bool> mask(size_t(img.width()) * img.height());
    for (int y = 0; y < img.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            mask[size_t(y) * img.width() + x] = (row[x] & 0xFFFFFF) != (background & 0xFFFFFF);
    }
    return mask;
}

// Draws face onto target at (dx, dy), leaving the background colour out.
void stamp(QImage &target, const QImage &face, int dx, int dy, QRgb background)
{
    // Rows and columns that the offset pushes outside target are skipped, so stamps near the edge
    // are clipped, not wrapped. Pixels of the background colour leave target untouched, so earlier
    // stamps show through around the letters.
    for (int y = 0; y < face.height(); ++y) {
        const int ty = y + dy;
        if (ty < 0 || ty >= target.height())
            continue;
        const QRgb *src = reinterpret_cast<const QRgb *>(face.constScanLine(y));
        QRgb *dst = reinterpret_cast<QRgb *>(target.scanLine(ty));
        for (int x = 0; x < face.width(); ++x) {
            const int tx = x + dx;
            if (tx >= 0 && tx < target.width() && (src[x] & 0xFFFFFF) != (background & 0xFFFFFF))
                dst[tx] = src[x];
        }
    }
}

} // namespace

// Example: 1 mm on a 600 dpi printer is 600 / 25.4 = 23.6, rounded to 24 pixels.
int MMToDevicePixels(bool printer, double mm, int printerDpi)
{
    return plat::Round(mm * (printer ? printerDpi : Rulers::screenPixelsPerInch()) / 25.4);
}

// A null image gives an empty region. Converting to RGB32 first makes every pixel compare as a
// full QRgb. Example row: bg, bg, X, X, bg adds QRect(2, y, 2, 1).
QRegion BitmapToRegion(const QImage &bitmap)
{
    QRegion region;
    if (bitmap.isNull())
        return region;
    const QImage img = bitmap.convertToFormat(QImage::Format_RGB32);
    const QRgb bg = img.pixel(0, 0);
    for (int y = 0; y < img.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        int x = 0;
        while (x < img.width()) {
            while (x < img.width() && row[x] == bg)
                ++x;
            const int start = x;
            while (x < img.width() && row[x] != bg)
                ++x;
            if (x > start)
                region += QRect(start, y, x - start, 1);
        }
    }
    return region;
}

// Starts as a 105 x 105 box with bold 12 pt Arial and a blue-to-yellow gradient. Any later change
// to the font repaints the box through onChange.
TQV_WordArt::TQV_WordArt(plat::Component *owner) : TQV_Gradient(owner)
{
    SetBounds(0, 0, 105, 105);
    Font().SetName(QStringLiteral("Arial"));
    Font().SetSize(12);
    Font().SetStyle(plat::fontStyleBit(plat::fsBold));
    Font().SetCharset(plat::DEFAULT_CHARSET);
    SetGradientStartColor(plat::clBlue);
    SetGradientEndColor(plat::clYellow);
    SetLayOutStyle(lsGradient);
    Font().onChange = [this] { Invalidate(); };
}

TQV_WordArt::~TQV_WordArt()
{
    // The handler captures this, so it is cleared here and the font cannot call back into an
    // object being destroyed.
    Font().onChange = nullptr;
}

const plat::PropertyList &TQV_WordArt::publishedProperties() const
{
    using T = TQV_WordArt;
    // Built once, on first use, and shared by every instance.
    static const plat::PropertyList list = [] {
        auto b = plat::describe<T>(QStringLiteral("TQV_WordArt"), &plat::controlProperties());
        b.string("Caption", &T::Caption, &T::SetCaption)
            .noDefault() // made "WORDART": empty is written too
            .object("Font", &plat::fontProperties, [](T &t) { return &t.Font(); });
        GradientPropertyAdder<T>::add(b, true);
        b.boolean("ShadowFlag", &T::ShadowFlag, &T::SetShadowFlag)
            .color("ShadowColor", &T::ShadowColor, &T::SetShadowColor)
            .boolean("SolidFlag", &T::SolidFlag, &T::SetSolidFlag)
            .color("SolidColor", &T::SolidColor, &T::SetSolidColor)
            .floating("ShadowWidthMM", &T::ShadowWidthMM, &T::SetShadowWidthMM)
            .noDefault() // made 1.0
            .floating("SolidWidthMM", &T::SolidWidthMM, &T::SetSolidWidthMM)
            .noDefault() // made 1.0
            .floating("GrdtShadowMM", &T::GrdtShadowMM, &T::SetGrdtShadowMM)
            .noDefault() // made 1.0
            .boolean("GrdtShadowFlag", &T::GrdtShadowFlag, &T::SetGrdtShadowFlag);
        return b.build();
    }();
    return list;
}

// ---------------------------------------------------------------- accessors

void TQV_WordArt::SetCaption(const QString &value) { if (assignChanged(FCaption, value)) Invalidate(); }
// assignChanged stores and returns true only when the value differs, so an unchanged value causes
// no repaint.
void TQV_WordArt::SetShadowFlag(bool value) { if (assignChanged(FShadowFlag, value)) Invalidate(); }
void TQV_WordArt::SetShadowColor(plat::TColor value) { if (assignChanged(FShadowColor, value)) Invalidate(); }
void TQV_WordArt::SetSolidFlag(bool value) { if (assignChanged(FSolidFlag, value)) Invalidate(); }
void TQV_WordArt::SetSolidColor(plat::TColor value) { if (assignChanged(FSolidColor, value)) Invalidate(); }
void TQV_WordArt::SetGrdtShadowFlag(bool value) { if (assignChanged(FGrdtShadowFlag, value)) Invalidate(); }

// Depths: a stored value beyond any sensible depth is cut to 100 mm.
static bool assignDepth(double &field, double value)
{
    // Example: -3 is stored as 0 and 250 as 100. A value already at its clamped level counts as
    // unchanged and does not repaint.
    return assignChanged(field, std::clamp(value, 0.0, 100.0));
}

void TQV_WordArt::SetShadowWidthMM(double value) { if (assignDepth(FShadowWidthMM, value)) Invalidate(); }
void TQV_WordArt::SetSolidWidthMM(double value) { if (assignDepth(FSolidWidthMM, value)) Invalidate(); }
void TQV_WordArt::SetGrdtShadowMM(double value) { if (assignDepth(FGrdtShadowMM, value)) Invalidate(); }

void TQV_WordArt::SetFont(const plat::TFont &font)
{
    Font().Assign(font);
    Invalidate();
}

StyleBarLook TQV_WordArt::StyleBarShows() const
{
    StyleBarLook look;
    look.kind = StyleBarLook::Text;
    look.font = &Font();
    // The size is taken from the font itself, which is never zoomed, so it already is the size at
    // 100 %.
    look.sizeAt100 = Font().Size();
    // The caption fills its box: centred whichever way it is read.
    look.alignment = 2;
    return look;
}

// ------------------------------------------------------------------ drawing

const QImage &TQV_WordArt::BuildTextBitmap(bool printer, int printerDpiX, int printerDpiY)
{
    // Example: a 300-pixel-wide box, 96 dpi screen, 600 dpi printer gives 300 x 600 / 96 = 1875
    // pixels. The 64-bit product keeps large sizes from overflowing before the clamp.
    const int screen = Rulers::screenPixelsPerInch();
    const int W = std::clamp(Width(), 1, kMaxSide), H = std::clamp(Height(), 1, kMaxSide);
    int w = W, h = H;
    if (printer) {
        w = std::clamp(int(int64_t(printerDpiX) * W / screen), 1, kMaxSide);
        h = std::clamp(int(int64_t(printerDpiY) * H / screen), 1, kMaxSide);
    }
    // The same caption at the same size is drawn once (every repaint of
    // the screen asks for it again).
    TextPicture wanted{FCaption, Font(), w, h, Angle(), screen, {}};
    if (FTextPicture.sameAs(wanted)) {
        // RenderPicture grows and stamps FTextBitmap in place, so on a cache hit it is reset from
        // the cache's own copy, not reused as it stands.
        FTextBitmap = FTextPicture.picture;
        return FTextBitmap;
    }
    // For a quarter turn the caption is drawn into the turned shape, h x w, before the rotation.
    if (Angle() == 90 || Angle() == 270)
        std::swap(w, h);
    QImage work(w, h, QImage::Format_RGB32);
    work.fill(Qt::white);

    // The caption at its font size, stretched over the whole picture. Its
    // letters are filled outlines: a print draws them the same whatever the
    // screen drew before.
    QSize extent;
    {
        // The caption's extent at its font size is what gets stretched onto the whole picture, so
        // the letters fill both axes whatever the box's proportions.
        plat::MeasureCanvas measure;
        measure.Font() = Font();
        extent = measure.TextExtent(FCaption);
    }
    // An empty caption measures zero, and the picture stays plain white.
    if (extent.width() > 0 && extent.height() > 0) {
        plat::Canvas c(&work);
        c.SetOutlineText(true);
        c.StretchDrawWith(QRect(0, 0, w, h), extent.width(), extent.height(), [this](plat::Canvas &mc) {
            mc.Font() = Font();
            mc.Brush().SetStyle(plat::bsClear);
            mc.TextOut(0, 0, FCaption);
        });
        c.end();
    }

    switch (Angle()) {
    case 90:
        RotateBitmap90(work, FTextBitmap, false);
        break;
    // Half a turn is done as two quarter turns in the same direction.
    case 180: {
        QImage once;
        RotateBitmap90(work, once, false);
        RotateBitmap90(once, FTextBitmap, false);
        break;
    }
    case 270:
        RotateBitmap90(work, FTextBitmap, true);
        break;
    default:
        // Other angles draw the caption unturned.
        FTextBitmap = work;
        break;
    }
    // textMask, stamp and paintFace read scan lines as QRgb, which needs the 32-bit format.
    FTextBitmap = FTextBitmap.convertToFormat(QImage::Format_RGB32);
    // The cache keeps its own copy of the turned, unstamped picture for the next matching request.
    wanted.picture = FTextBitmap;
    FTextPicture = std::move(wanted);
    return FTextBitmap;
}

void TQV_WordArt::paintFace(QImage &face, const std::vector<bool> &mask, plat::TColor c1, plat::TColor c2,
                            bool outline, int bevelWidth)
{
    // The fill is painted on a white picture of the face's size, and then copied only where mask
    // is set. mask must therefore have been built from a picture of exactly this width and height.
    // Without a gradient layout the fill stays white, apart from any outline.
    const int w = face.width(), h = face.height();
    QImage fill(w, h, QImage::Format_RGB32);
    fill.fill(Qt::white);
    {
        plat::Canvas c(&fill);
        if (LayOutStyle() == lsGradient || LayOutStyle() == lsAutoGradient)
            PaintGradientAt(c, c1, h, w, c2);
        if (outline)
            PaintOutline(c, w, h, bevelWidth);
        c.end();
    }
    for (int y = 0; y < h; ++y) {
        const QRgb *src = reinterpret_cast<const QRgb *>(fill.constScanLine(y));
        QRgb *dst = reinterpret_cast<QRgb *>(face.scanLine(y));
        for (int x = 0; x < w; ++x)
            if (mask[size_t(y) * w + x])
                dst[x] = src[x];
    }
}

const QImage &TQV_WordArt::RenderPicture(bool printer, int printerDpiX, int printerDpiY)
{
    // All three depths use the horizontal resolution, so the diagonal offsets stay square.
    const int s = MMToDevicePixels(printer, FShadowWidthMM, printerDpiX);
    const int d = MMToDevicePixels(printer, FSolidWidthMM, printerDpiX);
    const int g = MMToDevicePixels(printer, FGrdtShadowMM, printerDpiX);
    BuildTextBitmap(printer, printerDpiX, printerDpiY);

    // Only one depth enlarges the picture: the gradient shadow first, then the shadow, then the
    // extrusion. The extra pixels go to the right and bottom, and the text stays at the top left,
    // so diagonal stamps up to that depth fit.
    const int e = FGrdtShadowFlag ? g : FShadowFlag ? s : FSolidFlag ? d : 0;
    if (e > 0) {
        QImage grown(FTextBitmap.width() + e, FTextBitmap.height() + e, QImage::Format_RGB32);
        grown.fill(Qt::white);
        for (int y = 0; y < FTextBitmap.height(); ++y)
            std::copy_n(reinterpret_cast<const QRgb *>(FTextBitmap.constScanLine(y)), FTextBitmap.width(),
                        reinterpret_cast<QRgb *>(grown.scanLine(y)));
        FTextBitmap = grown;
    }

    // The face is taken before any stamping, and its top-left pixel sets the transparent colour:
    // white unless the caption covers that corner.
    QImage face = FTextBitmap.copy();
    FBackground = face.pixel(0, 0);
    const std::vector<bool> mask = textMask(face, FBackground);
    // The outline scales with the picture.
    const int bevel = printer ? plat::Round(rulerBevelWidth() * printerDpiX / 25.4) : BevelWidth();

    // Later stamps cover earlier ones, so from back to front the order is: extrusion, shadow,
    // face. The gradient shadow replaces both the extrusion and the shadow.
    if (!FGrdtShadowFlag) {
        if (FSolidFlag) {
            QImage solid = face.copy();
            paintFace(solid, mask, FSolidColor, FSolidColor, false, 0);
            // With a shadow, the extrusion starts where the shadow ends. Example: s = d = 24
            // stamps it at offsets 24..48, behind a shadow at 0..24.
            const int from = FShadowFlag ? s : 0, to = FShadowFlag ? s + d : d;
            for (int k = from; k <= to; ++k)
                stamp(FTextBitmap, solid, k, k, FBackground);
        }
        if (FShadowFlag) {
            QImage shadow = face.copy();
            paintFace(shadow, mask, FShadowColor, FShadowColor, false, 0);
            // One stamp per pixel of offset along the diagonal makes a continuous band, not
            // separate copies.
            for (int k = 0; k <= s; ++k)
                stamp(FTextBitmap, shadow, k, k, FBackground);
        }
    }
    paintFace(face, mask, GradientStartColor(), GradientEndColor(), BevelFlag(), bevel);
    // The finished gradient face itself is repeated down to depth g, so the depth shows in the
    // gradient's colours.
    if (FGrdtShadowFlag)
        for (int k = 0; k <= g; ++k)
            stamp(FTextBitmap, face, k, k, FBackground);
    stamp(FTextBitmap, face, 0, 0, FBackground);
    return FTextBitmap;
}

const plat::Metafile &TQV_WordArt::RenderRegionMetafile()
{
    // Works at screen resolution and from the unstamped, ungrown caption, so it has no depth and
    // keeps the caption's own size.
    BuildTextBitmap(false);
    QImage face = FTextBitmap.copy();
    const QRgb background = face.pixel(0, 0);
    const std::vector<bool> mask = textMask(face, background);
    paintFace(face, mask, GradientStartColor(), GradientEndColor(), BevelFlag(), BevelWidth());
    FRegionMetafile.Clear();
    FRegionMetafile.SetWidth(face.width());
    FRegionMetafile.SetHeight(face.height());
    plat::MetafileCanvas mc(FRegionMetafile);
    mc.StretchDraw(QRect(0, 0, face.width(), face.height()), WithTransparentColor(face, background));
    mc.end();
    return FRegionMetafile;
}

// Relies on FBackground as left by the last RenderPicture; before any render it is white.
QImage TQV_WordArt::TransparentPicture() const
{
    return WithTransparentColor(FTextBitmap, FBackground);
}

void TQV_WordArt::Paint(plat::Canvas &canvas)
{
    // Every repaint rebuilds the stamps, while the text picture comes from the cache. A picture
    // grown for depth is shrunk back into the client rectangle.
    RenderPicture(false);
    canvas.StretchDraw(ClientRect(), TransparentPicture());
}

QImage TQV_WordArt::renderForTarget(const plat::Canvas &canvas, const QRect &target, bool printer, int dpiX,
                                    int dpiY)
{
    // The picture depends only on the printer flag and the resolutions, not on the canvas or the
    // target.
    Q_UNUSED(canvas);
    Q_UNUSED(target);
    RenderPicture(printer, dpiX, dpiY);
    return TransparentPicture();
}

void RegisterWordArtClass()
{
    plat::ClassRegistry::global().registerClass<TQV_WordArt>(QStringLiteral("TQV_WordArt"));
}
