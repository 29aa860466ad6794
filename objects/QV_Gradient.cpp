/*
 * Draws the gradient box. Paint and DrawToCanvas pass the object's size and BevelWidth to
 * DrawToCanvasAt. That method fills with PaintGradientAt when LayOutStyle is lsGradient or
 * lsAutoGradient, then draws the outline over the fill with PaintOutline when BevelFlag is set.
 * Sheet drawing paints into a transparent image of the target's device size, with the bevel scaled
 * to that width, and stretches the image into the target. Setters store and repaint only on a
 * change, and a quarter turn turns the bounds and adds to Angle.
 */
#include "objects/QV_Gradient.h"

#include "platform/MetafileRecord.h"
#include "objects/GradientProperties.h"
#include "platform/GraphicsProperties.h"
#include "platform/Numbers.h"
#include "platform/PublishedProperties.h"
#include "sheet/ObjectSetter.h"
#include "sheet/Rulers.h"

#include <algorithm>
#include <cmath>

// The names are in enum order, so a name's index is its TLayOutStyle value.
const QStringList &layOutStyleNames()
{
    static const QStringList names{QStringLiteral("lsNone"), QStringLiteral("lsGradient"),
                                   QStringLiteral("lsAutoGradient")};
    return names;
}

// These are likewise in TGradientStyle order.
const QStringList &gradientStyleNames()
{
    static const QStringList names{
        QStringLiteral("gsTopToBottom"),  QStringLiteral("gsLeftToRight"),    QStringLiteral("gsDiagonalLT"),
        QStringLiteral("gsDiagonalRT"),   QStringLiteral("gsCenterToTB"),     QStringLiteral("gsCenterToLR"),
        QStringLiteral("gsCenterToLTRB"), QStringLiteral("gsCenterToLBRT"),   QStringLiteral("gsRadialC"),
        QStringLiteral("gsCenterToOut"),  QStringLiteral("gsDiagonalLTToRB"), QStringLiteral("gsDiagonalRTToLB")};
    return names;
}

namespace {

// Colour of step n of N between c1 and c2, per channel.
class Steps {
public:
    Steps(plat::TColor c1, plat::TColor c2) : m_a(plat::ColorToRGB(c1)), m_b(plat::ColorToRGB(c2)) {}
    plat::TColor at(int n, int N) const
    {
        // An N of 0 gives the start colour and avoids a division by zero.
        if (N == 0)
            return m_a;
        const auto ch = [&](int shift) {
            const int a = (m_a >> shift) & 0xFF, b = (m_b >> shift) & 0xFF;
            // Each 8-bit channel moves n/N of the way from a to b: n = 0 gives a, n = N gives b,
            // and a = 0, b = 255, n = 1, N = 4 gives about 64.
            return std::clamp(a + plat::MulDiv(n, b - a, N), 0, 255);
        };
        return plat::RGB(ch(0), ch(8), ch(16));
    }

private:
    plat::TColor m_a, m_b;
};

void line(plat::Canvas &c, plat::TColor color, QPoint a, QPoint b)
{
    c.Pen().SetColor(color);
    c.MoveTo(a.x(), a.y());
    c.LineTo(b.x(), b.y());
}

} // namespace

TQV_Gradient::TQV_Gradient(plat::Component *owner) : plat::GraphicControl(owner)
{
    SetBounds(0, 0, 105, 105);
    // This is 0.2 mm at screen resolution: at 96 pixels per inch that is 0.76, rounded to 1 pixel.
    FBevelWidth = plat::Round(Rulers::screenPixelsPerInch() * 0.2 / 25.4);
}

TQV_Gradient::~TQV_Gradient() = default;

const plat::PropertyList &TQV_Gradient::publishedProperties() const
{
    using T = TQV_Gradient;
    static const plat::PropertyList list = [] {
        auto b = plat::describe<T>(QStringLiteral("TQV_Gradient"), &plat::controlProperties());
        b.enumeration("Align", plat::alignNames(), &T::Align, &T::SetAlign).def(plat::alNone);
        return GradientPropertyAdder<T>::add(b).build();
    }();
    return list;
}

// ---------------------------------------------------------------- accessors

void TQV_Gradient::SetGradientStartColor(plat::TColor value) { if (assignChanged(FGradientStartColor, value)) Invalidate(); }
void TQV_Gradient::SetGradientEndColor(plat::TColor value) { if (assignChanged(FGradientEndColor, value)) Invalidate(); }
void TQV_Gradient::SetLayOutStyle(TLayOutStyle value) { if (assignChanged(FLayOutStyle, value)) Invalidate(); }
void TQV_Gradient::SetGradientStyle(TGradientStyle value) { if (assignChanged(FGradientStyle, value)) Invalidate(); }
void TQV_Gradient::SetGradBevelUpColor(plat::TColor value) { if (assignChanged(FGradBevelUpColor, value)) Invalidate(); }
void TQV_Gradient::SetGradBevelDownColor(plat::TColor value) { if (assignChanged(FGradBevelDownColor, value)) Invalidate(); }
void TQV_Gradient::SetBevelFlag(bool value) { if (assignChanged(FBevelFlag, value)) Invalidate(); }
void TQV_Gradient::SetBevelWidth(int value) { if (assignChanged(FBevelWidth, value)) Invalidate(); }
void TQV_Gradient::SetBevelToUpColor(bool value) { if (assignChanged(FBevelToUpColor, value)) Invalidate(); }

void TQV_Gradient::SetAngle(int value)
{
    if (value == FAngle)
        return;
    // A value of 450 is stored as 90, and -90 is stored as |270| mod 360 = 270.
    FAngle = value < 0 ? std::abs(value + 360) % 360 : value % 360;
    Invalidate();
}

void TQV_Gradient::SetrulerBevelWidth(double value)
{
    // Only a change converts: 0.5 mm at 96 pixels per inch gives 1.89, stored as BevelWidth 2.
    if (!assignChanged(FrulerBevelWidth, value))
        return;
    // A stored width beyond any outline is taken as the largest one.
    FBevelWidth = plat::Round(std::clamp(value, 0.0, 1000.0) * Rulers::screenPixelsPerInch() / 25.4);
    Invalidate();
}

// ------------------------------------------------------------------ drawing

void TQV_Gradient::Paint(plat::Canvas &canvas)
{
    DrawToCanvas(canvas);
}

void TQV_Gradient::DrawToCanvas(plat::Canvas &canvas)
{
    DrawToCanvasAt(canvas, Width(), Height(), FBevelWidth);
}

void TQV_Gradient::DrawToCanvasAt(plat::Canvas &canvas, int w, int h, int bevelWidth)
{
    // With lsNone the background shows through; the outline comes second so it lies over the fill.
    if (FLayOutStyle == lsGradient || FLayOutStyle == lsAutoGradient)
        PaintGradientAt(canvas, FGradientStartColor, h, w, FGradientEndColor);
    if (FBevelFlag)
        PaintOutline(canvas, w, h, bevelWidth);
}

void TQV_Gradient::PaintOutline(plat::Canvas &canvas, int W, int H, int bevelWidth)
{
    canvas.Pen().SetStyle(plat::psSolid);
    bevelWidth = std::min(bevelWidth, std::max(W, H));
    // Ring i is inset i pixels. Top and left use the up colour; bottom and right use the down
    // colour (or the up colour with BevelToUpColor) and sit one pixel further in. For W = 10, H =
    // 6, ring 0 draws (0,0)-(10,0), (0,0)-(0,6), (9,5)-(0,5) and (9,6)-(9,0).
    for (int i = 0; i < bevelWidth; ++i) {
        line(canvas, FGradBevelUpColor, {i, i}, {W - i, i});
        line(canvas, FGradBevelUpColor, {i, i}, {i, H - i});
        const plat::TColor down = FBevelToUpColor ? FGradBevelUpColor : FGradBevelDownColor;
        line(canvas, down, {W - i - 1, H - i - 1}, {i, H - i - 1});
        line(canvas, down, {W - i - 1, H - i}, {W - i - 1, i});
    }
}

void TQV_Gradient::PaintGradientAt(plat::Canvas &canvas, plat::TColor startColor, int height, int width,
                                   plat::TColor endColor)
{
    // A size of 0 or less means the object's size; Wp and Hp stay at least 1 for the divisions
    // below.
    const int W = width > 0 ? width : Width();
    const int H = height > 0 ? height : Height();
    const int Wp = std::max(1, W), Hp = std::max(1, H);
    plat::TColor c1 = startColor;
    // lsAutoGradient puts the start colour at both ends, giving one flat colour.
    plat::TColor c2 = FLayOutStyle == lsAutoGradient ? startColor : endColor;
    const int style = FGradientStyle;
    // From gsDiagonalLT on, an Angle of 180 only swaps the two colours.
    if (style >= gsDiagonalLT && FAngle == 180)
        std::swap(c1, c2);

    canvas.Pen().SetStyle(plat::psSolid);
    if (style == gsTopToBottom || style == gsLeftToRight) {
        bool rows = style == gsTopToBottom;
        bool firstAtStart = true; // c1 at the top or left
        // Angle turns the straight patterns. gsTopToBottom gives rows with c1 at the top at 0,
        // columns with c1 at the left at 90, rows with c2 at the top at 180, and columns with c2
        // at the left at 270. gsLeftToRight gives columns c1 left, rows c2 top, columns c2 left,
        // then rows c1 top. Any other angle acts as 0.
        switch (FAngle) {
        case 90:
            rows = !rows;
            firstAtStart = style == gsTopToBottom;
            break;
        case 180:
            firstAtStart = false;
            break;
        case 270:
            rows = !rows;
            firstAtStart = style == gsLeftToRight;
            break;
        default:
            break;
        }
        const Steps steps = firstAtStart ? Steps(c1, c2) : Steps(c2, c1);
        canvas.Brush().SetStyle(plat::bsSolid);
        if (rows) {
            // Row y takes step y of H, so the last row stops one step short of the end colour: for
            // H = 4 and a channel from 0 to 255, the rows get about 0, 64, 128 and 191.
            for (int y = 0; y < H; ++y) {
                canvas.Brush().SetColor(steps.at(y, H));
                canvas.FillRect(QRect(0, y, W, 1));
            }
        } else {
            for (int x = 0; x < W; ++x) {
                canvas.Brush().SetColor(steps.at(x, W));
                canvas.FillRect(QRect(x, 0, 1, H));
            }
        }
        return;
    }

    const Steps steps(c1, c2);
    switch (style) {
    case gsDiagonalLT: {
        const int N = Wp + Hp;
        for (int n = 0; n < N; ++n)
            line(canvas, steps.at(n, N), n < Wp ? QPoint(n, 0) : QPoint(Wp, n - Wp),
                 n < Hp ? QPoint(0, n) : QPoint(n - Hp, Hp));
        break;
    }
    // Diagonals move away from the top-right corner.
    case gsDiagonalRT: {
        const int N = Wp + Hp;
        for (int n = 0; n < N; ++n)
            line(canvas, steps.at(n, N), n < Wp ? QPoint(Wp - n, 0) : QPoint(0, n - Wp),
                 n < Hp ? QPoint(Wp, n) : QPoint(Wp + Hp - n, Hp));
        break;
    }
    case gsCenterToTB: {
        // Horizontal lines are drawn in pairs mirrored about row Hp/2, with the start colour in
        // the middle.
        const int N = Hp / 2;
        for (int n = 0; n < N; ++n) {
            line(canvas, steps.at(n, N), {0, N - n}, {Wp, N - n});
            line(canvas, steps.at(n, N), {0, N + n}, {Wp, N + n});
        }
        break;
    }
    case gsCenterToLR: {
        const int N = Wp / 2;
        for (int n = 0; n < N; ++n) {
            line(canvas, steps.at(n, N), {N - n, 0}, {N - n, Hp});
            line(canvas, steps.at(n, N), {N + n, 0}, {N + n, Hp});
        }
        break;
    }
    case gsCenterToLTRB: {
        // Step 0 draws the top-left to bottom-right diagonal twice; step n draws a parallel line n
        // pixels out on each side, e.g. (0,1)-(9,10) and (1,0)-(10,9) for a 10 x 10 box.
        const int N = (Wp + Hp) / 2;
        for (int n = 0; n < N; ++n) {
            const plat::TColor c = steps.at(n, N);
            line(canvas, c, n < Hp ? QPoint(0, n) : QPoint(n - Hp, Hp),
                 n < Wp ? QPoint(Wp - n, Hp) : QPoint(0, Hp - (n - Wp)));
            line(canvas, c, n < Wp ? QPoint(n, 0) : QPoint(Wp, n - Wp),
                 n < Hp ? QPoint(Wp, Hp - n) : QPoint(Wp - (n - Hp), 0));
        }
        break;
    }
    case gsCenterToLBRT: {
        // The same pattern runs around the bottom-left to top-right diagonal.
        const int N = (Wp + Hp) / 2;
        for (int n = 0; n < N; ++n) {
            const plat::TColor c = steps.at(n, N);
            line(canvas, c, n < Hp ? QPoint(0, Hp - n) : QPoint(n - Hp, 0),
                 n < Wp ? QPoint(Wp - n, 0) : QPoint(0, n - Wp));
            line(canvas, c, n < Wp ? QPoint(n, Hp) : QPoint(Wp, Hp + Wp - n),
                 n < Hp ? QPoint(Wp, n) : QPoint(Wp - (n - Hp), Hp));
        }
        break;
    }
    case gsRadialC: {
        // Ellipses shrinking toward the centre: the end colour outside, the
        // start colour in the middle.
        const int N = std::max(1, std::max(Wp, Hp) / 2);
        canvas.Pen().SetStyle(plat::psClear);
        canvas.Brush().SetStyle(plat::bsSolid);
        for (int n = 0; n < N; ++n) {
            canvas.Brush().SetColor(steps.at(N - 1 - n, N));
            // Ellipse n is inset by n/(2N) of each side and painted over the larger ones before
            // it. For Wp = 20, Hp = 10, N = 10, ellipse 4 spans (4,2)-(17,9), and the innermost
            // ellipse gets the start colour.
            const int dx = plat::MulDiv(n, Wp, 2 * N), dy = plat::MulDiv(n, Hp, 2 * N);
            canvas.Ellipse(dx, dy, Wp - dx + 1, Hp - dy + 1);
        }
        canvas.Pen().SetStyle(plat::psSolid);
        break;
    }
    case gsCenterToOut: {
        // Vertical lines at hw ± n come first, then horizontal lines at hh ± n, each growing with
        // n so that every colour forms a diamond around the centre. For Wp = 20, Hp = 10, step 4
        // of the first loop draws x = 14 and x = 6 from y = 8 up to y = 2.
        const int hw = std::max(1, Wp / 2), hh = std::max(1, Hp / 2);
        for (int n = 0; n < hw; ++n) {
            const int b = plat::Round(double(hh) / hw * n);
            const int top = std::max(hh - b - 1, 0), bottom = std::min(hh + b + 1, Hp);
            const plat::TColor c = steps.at(n, hw);
            line(canvas, c, {std::min(hw + n, Wp), bottom}, {std::min(hw + n, Wp), top});
            line(canvas, c, {std::max(hw - n, 0), bottom}, {std::max(hw - n, 0), top});
        }
        for (int n = 0; n < hh; ++n) {
            const int b = plat::Round(double(hw) / hh * n);
            const int left = std::max(hw - b - 1, 0), right = std::min(hw + b + 1, Wp);
            const plat::TColor c = steps.at(n, hh);
            line(canvas, c, {right, std::min(hh + n, Hp)}, {left, std::min(hh + n, Hp)});
            line(canvas, c, {right, std::max(hh - n, 0)}, {left, std::max(hh - n, 0)});
        }
        break;
    }
    case gsDiagonalLTToRB:
        // Columns run from the top edge down to the top-left to bottom-right diagonal, coloured by
        // x; rows run from the left edge to that diagonal, coloured by y.
        for (int x = 0; x < Wp; ++x)
            line(canvas, steps.at(x, Wp), {x, 0}, {x, std::min(plat::Round(double(Hp) / Wp * x) + 1, Hp)});
        for (int y = 0; y < Hp; ++y)
            line(canvas, steps.at(y, Hp), {0, y}, {std::min(plat::Round(double(Wp) / Hp * y) + 1, Wp), y});
        break;
    case gsDiagonalRTToLB:
        // This mirrors the pattern above: columns are counted from the right edge, and rows run
        // from the right edge leftward to the top-right to bottom-left diagonal.
        for (int n = 0; n < Wp; ++n)
            line(canvas, steps.at(n, Wp), {Wp - n, 0},
                 {Wp - n, std::min(plat::Round(double(Hp) / Wp * n) + 1, Hp)});
        for (int y = 0; y < Hp; ++y) {
            const int r = plat::Round(double(Wp) / Hp * y);
            line(canvas, steps.at(y, Hp), {Wp, y}, r >= Wp ? QPoint(0, y) : QPoint(Wp - r - 1, y));
        }
        break;
    default:
        break;
    }
}

const plat::Metafile &TQV_Gradient::RenderToMetafile()
{
    // Drawing is recorded at no less than 1 x 1 into the one member metafile, so each call
    // replaces the previous result.
    return plat::RecordMetafile(FMetafile, workWidth(), workHeight(), [this](plat::Canvas &c) { DrawToCanvas(c); });
}

// -------------------------------------------------------------- work label

namespace {
constexpr int kMaxImageSide = 8000;
}

QImage TQV_Gradient::renderForTarget(const plat::Canvas &canvas, const QRect &target, bool printer, int dpiX,
                                     int dpiY)
{
    Q_UNUSED(printer);
    Q_UNUSED(dpiX);
    Q_UNUSED(dpiY);
    const QRect dev = canvas.LPtoDP(target);
    const int w = std::clamp(dev.width(), 1, kMaxImageSide), h = std::clamp(dev.height(), 1, kMaxImageSide);
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    // A transparent start lets a box with lsNone and no outline show what lies beneath.
    img.fill(Qt::transparent);
    // The bevel scales with the width and stays at least 1 pixel when set: BevelWidth 1 on a
    // 105-wide object drawn 420 pixels wide becomes 4.
    const int bevel = FBevelWidth > 0 ? std::max(1, plat::Round(double(FBevelWidth) * w / workWidth())) : 0;
    plat::Canvas c(&img);
    DrawToCanvasAt(c, w, h, bevel);
    c.end();
    return img;
}

void TQV_Gradient::DrawOnSheet(plat::Canvas &canvas, const QRect &target, const SheetDrawContext &context)
{
    Q_UNUSED(context);
    canvas.StretchDraw(target, renderForTarget(canvas, target, false, 96, 96));
}

void TQV_Gradient::DrawComposed(plat::Canvas &canvas, const QRect &target, const SheetComposeContext &context)
{
    // A non-preview composition is passed as printer output, with the device's resolution, for
    // overrides of renderForTarget.
    canvas.StretchDraw(target, renderForTarget(canvas, target, !context.preview, context.deviceDpiX,
                                               context.deviceDpiY));
}

void RegisterGradientClass()
{
    plat::ClassRegistry::global().registerClass<TQV_Gradient>(QStringLiteral("TQV_Gradient"));
}

QuarterTurnResult TQV_Gradient::TurnQuarter(bool toLeft, const QuarterTurnRules &)
{
    // SetAngle wraps the sum, so 270 plus 90 becomes 0.
    TurnBoundsQuarter(*this);
    SetAngle(FAngle + QuarterTurnDegrees(toLeft));
    return QuarterTurnResult::Turned;
}
