/*
 * Implements the curved label: its stream properties, setters that repaint on change, its drawing
 * and its sizes at 100 %. DrawCurved is the one layout routine. For the arc styles it takes a
 * radius from the box centre and the larger line font, and drawArcLine sets each character rotated
 * along half a circle. The other styles render both lines into an image in drawPicture and shift
 * each pixel column up or down. Paint, RenderToMetafile and DrawOnSheet all go through DrawCurved.
 * It leaves the centre, radius and last text height in fields that DrawGuide reads, so DrawGuide
 * is only meaningful after a DrawCurved.
 */
#include "objects/QV_OstrelLabel.h"

#include "platform/Canvas.h"
#include "platform/GraphicsProperties.h"
#include "platform/Numbers.h"
#include "platform/PublishedProperties.h"
#include "sheet/CountryFont.h"
#include "sheet/ObjectSetter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

const QStringList &ostrelStyleNames()
{
    // Built once, in the order of TStyle's enumerators, so a name's position matches its
    // enumerator.
    static const QStringList names{QStringLiteral("alNone"),    QStringLiteral("alUpRight"), QStringLiteral("alDownRight"),
                                   QStringLiteral("alAllRight"), QStringLiteral("alUpDown"), QStringLiteral("alDownUp"),
                                   QStringLiteral("alMidUp"),   QStringLiteral("alMidDown"), QStringLiteral("alWaveDown"),
                                   QStringLiteral("alWaveUp")};
    return names;
}

namespace {

// Describes TStoredBitmap under the stream class name TBitmap with the single binary property
// Data, so Bitmap.Data travels as raw bytes.
const plat::PropertyList &storedBitmapProperties()
{
    static const plat::PropertyList list =
        plat::describe<TStoredBitmap>(QStringLiteral("TBitmap")).binary("Data", &TStoredBitmap::Data).build();
    return list;
}

constexpr double kPi = 3.14159265358979323846;

// Degrees to radians, e.g. 90 gives kPi / 2.
double radians(double degrees)
{
    return degrees * 2 * kPi / 360;
}

// A line of only spaces counts as empty, and both layouts skip it.
bool blank(const QString &s)
{
    return s.trimmed().isEmpty();
}

} // namespace

// " 9.5 " gives 9.5, while "", "0", "-3" and "abc" all give 0, so 0 means no usable kept size.
double TQV_OstrelLabel::SizeOfText(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && v > 0 ? v : 0;
}

TQV_OstrelLabel::TQV_OstrelLabel(plat::Component *owner) : plat::GraphicControl(owner)
{
    // A new label is 250 x 250 with a size-20 font in the country charset, and both line fonts
    // copy that name, size and charset.
    SetBounds(0, 0, 250, 250);
    const plat::TFontCharset charset = GetCountryCharset();
    Font().SetName(QString());
    Font().SetSize(20);
    Font().SetCharset(charset);
    for (plat::TFont *f : {&FLine1Font, &FLine2Font}) {
        f->SetName(Font().Name());
        f->SetSize(Font().Size());
        f->SetCharset(charset);
    }
    // Any change to the three fonts repaints; the handlers capture this.
    Font().onChange = [this] { Invalidate(); };
    FLine1Font.onChange = [this] { Invalidate(); };
    FLine2Font.onChange = [this] { Invalidate(); };
}

TQV_OstrelLabel::~TQV_OstrelLabel()
{
    // The handlers capture this, so they are cleared before the object goes away.
    Font().onChange = nullptr;
    FLine1Font.onChange = nullptr;
    FLine2Font.onChange = nullptr;
}

const plat::PropertyList &TQV_OstrelLabel::publishedProperties() const
{
    using T = TQV_OstrelLabel;
    // Built once and appended to the control's properties. SetHalfR overwrites HalfX and HalfY, so
    // a stream that gives HalfX or HalfY after HalfR keeps them.
    static const plat::PropertyList list =
        plat::describe<T>(QStringLiteral("TQV_OstrelLabel"), &plat::controlProperties())
            .string("Line1", &T::Line1, &T::SetLine1)
            .string("Line2", &T::Line2, &T::SetLine2)
            .enumeration("Style", ostrelStyleNames(), &T::Style, &T::SetStyle).def(alAllRight)
            .integer("HalfR", &T::HalfR, &T::SetHalfR).noDefault() // made 120
            .integer("HalfX", &T::HalfX, &T::SetHalfX).noDefault() // made 120
            .integer("HalfY", &T::HalfY, &T::SetHalfY).noDefault() // made 120
            .integer("Gap", &T::Gap, &T::SetGap)
            .object("Bitmap", &storedBitmapProperties, [](T &t) { return &t.FBitmap; })
            .boolean("GuideLine", &T::GuideLine, &T::SetGuideLine).def(true)
            .floating("Scale", &T::Scale, &T::SetScale).noDefault() // made 1.0
            .floating("ScaleX", &T::ScaleX, &T::SetScaleX).noDefault() // made 1.0
            .floating("ScaleY", &T::ScaleY, &T::SetScaleY).noDefault() // made 1.0
            .string("FontImsiSize", &T::FontImsiSize, &T::SetFontImsiSize)
            .object("Line1Font", &plat::fontProperties, [](T &t) { return &t.FLine1Font; })
            .object("Line2Font", &plat::fontProperties, [](T &t) { return &t.FLine2Font; })
            .string("Line1FontImsiSize", &T::Line1FontImsiSize, &T::SetLine1FontImsiSize)
            .string("Line2FontImsiSize", &T::Line2FontImsiSize, &T::SetLine2FontImsiSize)
            .enumeration("Align", plat::alignNames(), &T::Align, &T::SetAlign).def(plat::alNone)
            .color("Color", [](const T &t) { return t.Color(); },
                   [](T &t, plat::TColor c) {
                       // Reading a colour turns ParentColor off, and Color is written only while
                       // ParentColor is off, so a stored colour survives a reload.
                       t.SetColor(c);
                       t.SetParentColor(false);
                   })
            .def(plat::clBtnFace)
            .storedIf([](const T &t) { return !t.ParentColor(); })
            .boolean("Enabled", [](const T &t) { return t.Enabled(); }, [](T &t, bool v) { t.SetEnabled(v); })
            .def(true)
            .object("Font", &plat::fontProperties, [](T &t) { return &t.Font(); })
            .storedIf([](const T &t) { return !t.FParentFont; })
            .boolean("ParentColor", &T::ParentColor, &T::SetParentColor).def(true)
            .boolean("ParentFont", &T::ParentFont, &T::SetParentFont).def(true)
            .boolean("ParentShowHint", &T::ParentShowHint, &T::SetParentShowHint).def(true)
            .boolean("Visible", [](const T &t) { return t.Visible(); }, [](T &t, bool v) { t.SetVisible(v); })
            .def(true)
            .boolean("Autoo", &T::Autoo, &T::SetAutoo)
            .boolean("Autooo", &T::Autooo, &T::SetAutooo)
            .build();
    return list;
}

// ---------------------------------------------------------------- accessors

void TQV_OstrelLabel::SetLine1(const QString &value)
{
    // Repaints only when the text actually changes.
    if (assignChanged(FLine1, value))
        Invalidate();
}

void TQV_OstrelLabel::SetLine2(const QString &value)
{
    if (assignChanged(FLine2, value))
        Invalidate();
}

void TQV_OstrelLabel::SetStyle(TStyle value)
{
    if (assignChanged(FStyle, value))
        Invalidate();
}

void TQV_OstrelLabel::SetHalfR(int value)
{
    if (assignChanged(FHalfR, value)) {
        // Runs only when HalfR itself changes: SetHalfR(120) on a HalfR of 120 leaves a HalfX of
        // 170 as it is.
        FHalfX = FHalfY = value;
        Invalidate();
    }
}

void TQV_OstrelLabel::SetHalfX(int value)
{
    if (assignChanged(FHalfX, value))
        Invalidate();
}

void TQV_OstrelLabel::SetHalfY(int value)
{
    if (assignChanged(FHalfY, value))
        Invalidate();
}

void TQV_OstrelLabel::SetGuideLine(bool value)
{
    if (assignChanged(FGuideLine, value))
        Invalidate();
}

void TQV_OstrelLabel::SetScale(double value)
{
    // No repaint, since the scales only matter in RenderToMetafile.
    FScale = FScaleX = FScaleY = value;
}

void TQV_OstrelLabel::SetLine1Font(const plat::TFont &font)
{
    FLine1Font.Assign(font);
}

void TQV_OstrelLabel::SetLine2Font(const plat::TFont &font)
{
    FLine2Font.Assign(font);
}

void TQV_OstrelLabel::SetLine1FontImsiSize(const QString &value)
{
    if (assignChanged(FLine1FontImsiSize, value))
        Invalidate();
}

void TQV_OstrelLabel::SetLine2FontImsiSize(const QString &value)
{
    if (assignChanged(FLine2FontImsiSize, value))
        Invalidate();
}

// ----------------------------------------------------------------- drawing

QStringList TQV_OstrelLabel::SplitCharacters(const QString &text)
{
    // Text is held as Unicode: one character of code page 949 is one QChar
    // (a pair of surrogates stays together).
    QStringList chars;
    // A surrogate pair stays one entry and any other QChar, a lone surrogate too, is its own
    // entry: "a😀" gives two entries.
    for (int i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            chars << text.mid(i, 2);
            ++i;
        } else {
            chars << QString(text[i]);
        }
    }
    return chars;
}

// L is half the circumference (Pi x radius), so a text position s maps to the angle s x 180 / L +
// theta0 and a line spans at most a half circle; start centres the text on it.
void TQV_OstrelLabel::drawArcLine(plat::Canvas &canvas, int line, const QString &text, int rx, int ry, int L, int start)
{
    // Branch A runs clockwise: both lines of alUpRight and line 1 of alAllRight.
    const bool clockwise = FStyle == alUpRight || (FStyle == alAllRight && line == 0);
    const double theta0 = clockwise ? (line == 0 ? 180 : 0) : (line == 0 ? 90 : 270);
    const plat::TFont base = canvas.Font();
    // At least 1, because the advance below divides by the size.
    const int size = std::max(1, std::abs(base.Size()));
    double s = start;
    double advance = 0;
    for (const QString &c : SplitCharacters(text)) {
        // The previous character's advance is added first, so s is the left edge of the current
        // one.
        s += advance;
        canvas.Font() = base;
        const int plainWidth = canvas.TextWidth(c);
        // The angle at the character's middle, wrapped into 0..360. With L = 377, s = 100, a width
        // of 20 and theta0 = 180: 110 x 180 / 377 = 52.52, plus 180 gives 233.
        int m = plat::Round((s + plainWidth / 2) * 180.0 / L + theta0);
        while (m < 0)
            m += 360;
        while (m > 360)
            m -= 360;
        int e;
        if (clockwise)
            e = (m <= 90 || (m >= 181 && m <= 270)) ? 270 - m : 630 - m;
        else
            e = m;
        // Wrapped into 0..359 and multiplied by 10, giving tenths of a degree.
        canvas.Font().SetEscapement((((e % 360) + 360) % 360) * 10);
        // Measured again with the rotated font; that width drives the advance.
        const int tw = canvas.TextWidth(c);
        // At a size that is a multiple of 6 the advance is the width. Otherwise it is widened by
        // width / size, e.g. width 20 at size 20 gives 21.
        advance = size % 6 == 0 ? tw : plat::Round(tw + double(tw) / size);
        double t;
        int x, y;
        if (clockwise) {
            // Clockwise takes x from cos and y from sin; the other branch swaps them and steps
            // back by tw / 16 instead of forward by advance / 16.
            t = radians((s + advance / 16.0) * 180.0 / L + theta0);
            x = FCx + plat::Round(rx * std::cos(t));
            y = FCy + plat::Round(ry * std::sin(t));
        } else {
            t = radians((s - tw / 16.0) * 180.0 / L + theta0);
            x = FCx + plat::Round(rx * std::sin(t));
            y = FCy + plat::Round(ry * std::cos(t));
        }
        canvas.TextOut(x, y, c);
    }
    // The base font is restored so the next line starts unrotated.
    canvas.Font() = base;
}

void TQV_OstrelLabel::drawPicture(plat::Canvas &canvas, int resultW, int resultH, double fx)
{
    plat::TFont font = Font();
    // The picture's font follows fx only, never fy.
    font.SetSize(plat::Round(fx * Font().Size()));
    const QString lines[2] = {FLine1, FLine2};
    // Measured on a canvas of the picture's own kind.
    plat::MeasureCanvas measure;
    measure.Font() = font;
    int T = 0, V = 0;
    int heights[2] = {0, 0}, widths[2] = {0, 0};
    // Blank lines keep width and height 0: T is the widest line and V the sum of the heights.
    for (int k = 0; k < 2; ++k) {
        if (blank(lines[k]))
            continue;
        widths[k] = measure.TextWidth(lines[k]);
        heights[k] = measure.TextHeight(lines[k]);
        T = std::max(T, widths[k]);
        V += heights[k];
    }
    // The bend's room follows the letters drawn (Gap keeps what was stored).
    const int G = V / 3;
    // Both lines blank: nothing is drawn.
    if (T <= 0 || V <= 0)
        return;
    QImage text(T, V, QImage::Format_ARGB32);
    // Filled white, and those white pixels are copied into the bent picture like the letters.
    text.fill(Qt::white);
    {
        plat::Canvas tc(&text);
        tc.Font() = font;
        tc.Brush().SetStyle(plat::bsClear);
        if (!blank(lines[0]))
            tc.TextOut(T / 2 - widths[0] / 2, 0, lines[0]);
        if (!blank(lines[1]))
            tc.TextOut(T / 2 - widths[1] / 2, blank(lines[0]) ? 0 : heights[0], lines[1]);
    }
    const int ox = resultW / 2 - T / 2, oy = resultH / 2 - V / 2;
    // alNone draws the straight picture centred, unbent.
    if (FStyle == alNone) {
        canvas.Draw(ox, oy, text);
        return;
    }
    // Every pixel moved down by d (and squeezed by y' for the slants); the
    // picture has room for d from -Gap to +Gap.
    QImage bent(T, V + 2 * G + 2, QImage::Format_ARGB32);
    bent.fill(Qt::transparent);
    // Row shift = G + 1 holds d = 0. With G = 20 the picture is V + 42 rows, and d = -20 lands at
    // row 1.
    const int shift = G + 1;
    for (int x = 0; x < T; ++x) {
        int d = 0;
        // With T = 100 and G = 20: alUpDown rises from 0 to 20 and alDownUp falls from 20 to 0.
        // alMidUp falls to 10 at x = 50 and rises back to about 20; alMidDown rises to 10 and
        // falls back to 0. The waves run one sine period with amplitude G, and alWaveUp is half a
        // period later. Arc styles never get here.
        switch (FStyle) {
        case alUpDown:
            d = plat::Round(double(x) * G / T);
            break;
        case alDownUp:
        case alMidUp:
        case alMidDown:
            d = plat::Round(double(G) * (T - x) / T);
            if ((FStyle == alMidUp && x >= T / 2) || (FStyle == alMidDown && x <= T / 2))
                d = plat::Round(double(x) * G / T);
            break;
        case alWaveDown:
            d = plat::Round(std::sin(radians(x * 360.0 / T)) * G);
            break;
        case alWaveUp:
            d = plat::Round(std::sin(radians(x * 360.0 / T + 180)) * G);
            break;
        default:
            break;
        }
        // The slants also fit each column into V - d rows: V = 60, d = 20 sends row 59 to 39, and
        // rows that map to the same target overwrite each other.
        const bool squeeze = FStyle == alUpDown || FStyle == alDownUp;
        for (int y = 0; y < V; ++y) {
            const int y2 = squeeze ? plat::Round(double(y) * (V - d) / V) : y;
            const int ty = d + y2 + shift;
            if (ty >= 0 && ty < bent.height())
                bent.setPixel(x, ty, text.pixel(x, y));
        }
    }
    // Drawn shift rows higher, so a column with d = 0 stays where the straight picture would be.
    canvas.Draw(ox, oy - shift, bent);
}

void TQV_OstrelLabel::DrawCurved(plat::Canvas &canvas, double fx, double fy)
{
    // The canvas is treated as Width x fx by Height x fy with the centre in its middle. The
    // canvas's font and text alignment are put back at the end.
    const int resultW = plat::Round(Width() * fx), resultH = plat::Round(Height() * fy);
    FCx = resultW / 2;
    FCy = resultH / 2;
    FLineDrawn = false;
    const plat::TFont previous = canvas.Font();
    const unsigned previousAlign = canvas.GetTextAlign();
    canvas.SetTextAlign(plat::TA_LEFT | plat::TA_TOP);
    canvas.Brush().SetStyle(plat::bsClear);
    if (ArcStyle()) {
        // The larger line font by Size; on a tie, Line1Font.
        const plat::TFont &big = FLine1Font.Size() < FLine2Font.Size() ? FLine2Font : FLine1Font;
        const int q = std::abs(big.Height());
        // With a 250 x 250 box and a font height of 27: min(125, 125) - 13 = 112, never below the
        // font height.
        int r = std::min(FCx, FCy) - q / 2;
        if (r < q)
            r = q;
        FLaidRadius = r;
        const QString lines[2] = {FLine1, FLine2};
        const plat::TFont *fonts[2] = {&FLine1Font, &FLine2Font};
        for (int k = 0; k < 2; ++k) {
            if (blank(lines[k]))
                continue;
            // Built fresh from the line font's name, charset, colour, size and style only.
            canvas.Font() = plat::TFont();
            canvas.Font().SetName(fonts[k]->Name());
            canvas.Font().SetCharset(fonts[k]->Charset());
            canvas.Font().SetColor(fonts[k]->Color());
            canvas.Font().SetSize(fonts[k]->Size());
            canvas.Font().SetStyle(fonts[k]->Style());
            const int th = canvas.TextHeight(lines[k]);
            const int hh = th / 2;
            FLastTextHeight = th;
            FLineDrawn = true;
            // Half the circumference, at least 1: a radius of 112 gives 352.
            const int L = std::max(1, plat::Round(FLaidRadius * kPi));
            const int start = L / 2 - canvas.TextWidth(lines[k]) / 2;
            const bool outside = FStyle == alUpRight || (FStyle == alAllRight && k == 0);
            // The clockwise lines run outside the laid radius and the others inside: with th = 27,
            // 112 gives 125 or 99.
            const int rx = outside ? FLaidRadius + hh : FLaidRadius - hh;
            const int ry = rx;
            drawArcLine(canvas, k, lines[k], rx, ry, L, start);
        }
    } else {
        drawPicture(canvas, resultW, resultH, fx);
    }
    canvas.Font() = previous;
    canvas.SetTextAlign(previousAlign);
}

void TQV_OstrelLabel::DrawGuide(plat::Canvas &canvas)
{
    const plat::TFont &big = FLine1Font.Size() < FLine2Font.Size() ? FLine2Font : FLine1Font;
    // The guide's band is the last drawn line's height, or the larger font's height when no line
    // was drawn.
    const int r = FLineDrawn ? FLastTextHeight : std::abs(big.Height());
    const int e = r / 2;
    canvas.Brush().SetStyle(plat::bsClear);
    canvas.Pen().SetStyle(plat::psDot);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetColor(plat::RGB(255, 0, 0));
    const int R = FLaidRadius;
    // Red outer and blue inner dotted circles at R + e and R - e, then fuchsia horizontal and lime
    // vertical axes through the centre.
    canvas.Ellipse(FCx - R - e, FCy - R - e, FCx + R + e, FCy + R + e);
    canvas.Pen().SetColor(plat::RGB(0, 0, 255));
    canvas.Ellipse(FCx - R + e, FCy - R + e, FCx + R - e, FCy + R - e);
    canvas.Pen().SetColor(plat::clFuchsia);
    canvas.MoveTo(FCx - R - e, FCy);
    canvas.LineTo(FCx + R + e, FCy);
    canvas.Pen().SetColor(plat::clLime);
    canvas.MoveTo(FCx, FCy - R - e);
    canvas.LineTo(FCx, FCy + R + e);
}

void TQV_OstrelLabel::Paint(plat::Canvas &canvas)
{
    // On screen at scale 1, whatever ScaleX and ScaleY are.
    DrawCurved(canvas, 1, 1);
    if (ArcStyle() && FGuideLine)
        DrawGuide(canvas);
}

const plat::Metafile &TQV_OstrelLabel::RenderToMetafile()
{
    const int W = Width(), H = Height();
    // Rebuilt at Width x Height on every call.
    FMetafile.Clear();
    FMetafile.SetWidth(W);
    FMetafile.SetHeight(H);
    FMetafile.SetEnhanced(true);
    plat::MetafileCanvas mc(FMetafile);
    mc.Brush().SetStyle(plat::bsClear);
    // Any other scale lays out on a temporary metafile of W x ScaleX by H x ScaleY and stretches
    // it back: ScaleX 2 on a width of 250 lays out 500 units into 250.
    if (FScaleX == 1.0 && FScaleY == 1.0) {
        DrawCurved(mc, 1, 1);
    } else {
        plat::Metafile scaled;
        scaled.SetWidth(plat::Round(W * FScaleX));
        scaled.SetHeight(plat::Round(H * FScaleY));
        scaled.SetEnhanced(true);
        {
            plat::MetafileCanvas sc(scaled);
            DrawCurved(sc, FScaleX, FScaleY);
        }
        mc.StretchDraw(QRect(0, 0, W, H), scaled);
    }
    // Recording ends before the metafile is handed out.
    mc.end();
    return FMetafile;
}

// -------------------------------------------------------------- work label

bool TQV_OstrelLabel::SetFontSize(int size, int shown, const FontCommandRules &rules)
{
    // Without artAndCurvedText it declines and changes nothing. Otherwise the font takes the shown
    // size and the hint keeps the size at 100 %, which KeepSizesAt100 later moves into
    // FontImsiSize.
    if (!rules.artAndCurvedText)
        return false;
    Font().SetSize(shown);
    SetHint(QString::number(size));
    return true;
}

bool TQV_OstrelLabel::AssignFont(const plat::TFont &font, int size, const FontCommandRules &rules)
{
    (void)size;
    if (!rules.artAndCurvedText)
        return false;
    Font().Assign(font);
    return true;
}

void TQV_OstrelLabel::ApplyZoomFont(int zoomPercent)
{
    // A missing kept size is first filled from the font's current size. The font then gets kept x
    // zoom / 100, at least 1: "20" at 150 % gives 30, and at 3 % gives 1.
    const auto zoomed = [zoomPercent](plat::TFont &font, QString &at100) {
        if (SizeOfText(at100) <= 0)
            at100 = QString::number(font.Size());
        const double size = SizeOfText(at100);
        if (size > 0)
            font.SetSize(std::max(1, plat::Round(size * zoomPercent / 100.0)));
    };
    zoomed(Font(), FFontImsiSize);
    zoomed(FLine1Font, FLine1FontImsiSize);
    zoomed(FLine2Font, FLine2FontImsiSize);
}

void TQV_OstrelLabel::ViewAt100(plat::WriteView &view) const
{
    const plat::PropertyList &props = publishedProperties();
    // A missing kept size is written into the view as the font's current size; the object itself
    // is left unchanged.
    const auto viewed = [&](const char *fontName, const plat::TFont &font, const char *sizeName, const QString &at100) {
        QString text = at100;
        if (SizeOfText(text) <= 0) {
            text = QString::number(font.Size());
            view.setText(props.find(QString::fromLatin1(sizeName)), text);
        }
        const double size = SizeOfText(text);
        if (size > 0)
            ViewFontAtSize(view, *this, fontName, font, std::max(1, plat::Round(size)));
    };
    viewed("Font", FontAsRead(*this), "FontImsiSize", FFontImsiSize);
    viewed("Line1Font", FLine1Font, "Line1FontImsiSize", FLine1FontImsiSize);
    viewed("Line2Font", FLine2Font, "Line2FontImsiSize", FLine2FontImsiSize);
}

int TQV_OstrelLabel::LineSizeAt100(int line, int shownZoom) const
{
    const double kept = SizeOfText(line == 1 ? FLine1FontImsiSize : FLine2FontImsiSize);
    if (kept > 0)
        return std::max(1, plat::Round(kept));
    return FontSizeAt100((line == 1 ? FLine1Font : FLine2Font).Size(), shownZoom);
}

void TQV_OstrelLabel::KeepSizesAt100(int shownZoom)
{
    // The line sizes are filled only when missing. For Font a positive hint wins, even over a
    // FontImsiSize already kept.
    if (SizeOfText(FLine1FontImsiSize) <= 0)
        SetLine1FontImsiSize(QString::number(LineSizeAt100(1, shownZoom)));
    if (SizeOfText(FLine2FontImsiSize) <= 0)
        SetLine2FontImsiSize(QString::number(LineSizeAt100(2, shownZoom)));
    if (SizeOfText(Hint()) > 0)
        SetFontImsiSize(Hint().trimmed());
    else if (SizeOfText(FFontImsiSize) <= 0)
        SetFontImsiSize(QString::number(FontSizeAt100(Font().Size(), shownZoom)));
}

SheetRestore TQV_OstrelLabel::HoldFontsAt100()
{
    // Captures the line fonts' sizes and the three kept texts now; running the returned restore
    // puts them back. Font's own size is not captured.
    return SheetRestore([this, line1 = FLine1Font.Size(), line2 = FLine2Font.Size(), size = FFontImsiSize,
                         size1 = FLine1FontImsiSize, size2 = FLine2FontImsiSize] {
        FLine1Font.SetSize(line1);
        FLine2Font.SetSize(line2);
        SetFontImsiSize(size);
        SetLine1FontImsiSize(size1);
        SetLine2FontImsiSize(size2);
    });
}

void TQV_OstrelLabel::DrawOnSheet(plat::Canvas &canvas, const QRect &target, const SheetDrawContext &context)
{
    Q_UNUSED(context);
    // Renders the metafile anew on each call and stretches it over target; context plays no part.
    canvas.StretchDraw(target, RenderToMetafile());
}

void RegisterOstrelLabelClass()
{
    // Makes TQV_OstrelLabel creatable by its stream class name.
    plat::ClassRegistry::global().registerClass<TQV_OstrelLabel>(QStringLiteral("TQV_OstrelLabel"));
}
