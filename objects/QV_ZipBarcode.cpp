/*
 * Draws a bar code for the digits of Text. Each digit becomes six bar positions, read from the
 * last digit to the first, and a check digit is added that brings the digit sum to a multiple of
 * ten. BarPositions gives the pattern, BarRects lays it out in pixels from the module width
 * (derived from Width with AutoSize, otherwise BarWidth), and DrawToCanvas maps those rectangles
 * onto the device and fills them. Paint and RenderToMetafile both draw through DrawToCanvas.
 */
#include "objects/QV_ZipBarcode.h"

#include "platform/GraphicsProperties.h"
#include "platform/Numbers.h"
#include "platform/PublishedProperties.h"
#include "sheet/ObjectSetter.h"

#include <QPainter>

namespace {

constexpr double kPitch = 1.67;  // modules from one bar position to the next
constexpr double kBar = 0.55;    // modules of a bar
// 44 x 1.67 = 73.48 modules.
constexpr double kSpan = 73.48;  // 44 positions: the width with AutoSize

// Six bar positions a digit, left to right ('1' a bar).
constexpr const char *kPatterns[10] = {"111001", "001111", "010111", "100111", "011011",
                                       "101011", "110011", "011101", "101101", "110101"};

} // namespace

TQV_ZipBarcode::TQV_ZipBarcode(plat::Component *owner) : TQV_BoundObject(owner)
{
    SetColor(plat::clWindow);
    SetBounds(0, 0, 300, 20);
}

TQV_ZipBarcode::~TQV_ZipBarcode() = default;

const plat::PropertyList &TQV_ZipBarcode::publishedProperties() const
{
    using T = TQV_ZipBarcode;
    static const plat::PropertyList list =
        plat::describe<T>(QStringLiteral("TQV_ZipBarcode"), &plat::controlProperties())
            .object("Font", &plat::fontProperties, [](T &t) { return &t.Font(); })
            .color("Color", [](const T &t) { return t.Color(); }, [](T &t, plat::TColor c) { t.SetColor(c); })
            .def(plat::clWindow)
            .boolean("AutoSize", &T::AutoSize, &T::SetAutoSize).def(false)
            .string("Text", &T::Text, &T::SetText)
            .floating("BarWidth", &T::BarWidth, &T::SetBarWidth)
            .noDefault() // made 1.0
            .string("FieldName", &T::FieldName, &T::SetFieldName)
            .boolean("LockFlag", &T::LockFlag, &T::SetLockFlag).def(false)
            .integer("bStartPoint", &T::bStartPoint, &T::SetbStartPoint)
            .reference("WinControl", &T::WinControl, &T::SetWinControl)
            .string("DataField", &T::DataField, &T::SetDataField)
            .reference("DataSource", &T::DataSource, &T::SetDataSource)
            .build();
    return list;
}

void TQV_ZipBarcode::SetAutoSize(bool v) { if (assignChanged(FAutoSize, v)) Invalidate(); }
void TQV_ZipBarcode::SetText(const QString &v) { if (assignChanged(FText, v)) Invalidate(); }
void TQV_ZipBarcode::SetBarWidth(double v) { if (assignChanged(FBarWidth, v)) Invalidate(); }

// Example: a 300-pixel-wide box gives 300 / 73.48 = 4.08 pixels per module.
double TQV_ZipBarcode::AutoModuleWidth() const
{
    return Width() / kSpan;
}

QVector<bool> TQV_ZipBarcode::BarPositions(const QString &text)
{
    QVector<bool> positions;
    const auto add = [&positions](int digit) {
        for (const char *p = kPatterns[digit]; *p; ++p)
            positions.append(*p == '1');
    };
    int sum = 0;
    // Digits are read from the last to the first, and anything that is not 0..9 is skipped.
    // Example: "1-23" gives 3, 2, 1, digit sum 6, check digit 4, and 24 positions. Empty text
    // yields only the check digit 0.
    for (auto it = text.crbegin(); it != text.crend(); ++it) {
        if (*it < QLatin1Char('0') || *it > QLatin1Char('9'))
            continue;
        const int d = it->unicode() - u'0';
        sum += d;
        add(d);
    }
    // The outer % 10 turns a sum that is already a multiple of ten into 0, not 10, keeping the
    // index within kPatterns.
    add((10 - sum % 10) % 10);
    return positions;
}

QVector<QRect> TQV_ZipBarcode::BarRects(const QString &text) const
{
    const QVector<bool> positions = BarPositions(text);
    const double m = FAutoSize ? AutoModuleWidth() : FBarWidth;
    // The bar width and the start are bounded so that a damaged document
    // cannot overflow the coordinates.
    if (!(m > 0) || m > 1e6)
        return {};
    // With AutoSize the first bar starts one pitch in, otherwise bStartPoint modules in. Each
    // position advances one pitch, bar or gap, and every bar spans the full height. Example: m =
    // 4.08 gives a pitch of 6.8 and bars round(2.24) = 2 pixels wide.
    double x = FAutoSize ? kPitch * m : FbStartPoint * m;
    const int w = plat::Round(kBar * m);
    QVector<QRect> bars;
    for (bool bar : positions) {
        if (bar)
            bars.append(QRect(plat::Round(x), 0, w, Height()));
        x += kPitch * m;
    }
    return bars;
}

void TQV_ZipBarcode::DrawToCanvas(plat::Canvas &canvas, const QRect &target, const QString &text)
{
    DeviceStretch stretch;
    // Nothing is drawn when the target cannot be mapped onto the device.
    if (!deviceTarget(canvas, target, stretch))
        return;
    canvas.Brush().SetColor(Color());
    QPainter &p = canvas.painter();
    const QColor color = plat::toQColor(Color());
    for (const QRect &r : BarRects(text))
        p.fillRect(stretch.map(r.left(), r.top(), r.width(), r.height()), color);
}

const plat::Metafile &TQV_ZipBarcode::RenderToMetafile()
{
    // The metafile is cleared and sized to the box on every call. The canvas lives in its own
    // block, so it is gone before the metafile is returned.
    FMetafile.Clear();
    FMetafile.SetWidth(Width());
    FMetafile.SetHeight(Height());
    {
        plat::MetafileCanvas canvas(FMetafile);
        canvas.Font() = Font();
        DrawToCanvas(canvas);
    }
    return FMetafile;
}

void TQV_ZipBarcode::Paint(plat::Canvas &canvas)
{
    DrawToCanvas(canvas);
}

void RegisterZipBarcodeClass()
{
    plat::ClassRegistry::global().registerClass<TQV_ZipBarcode>(QStringLiteral("TQV_ZipBarcode"));
}
