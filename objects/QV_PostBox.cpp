/*
 * Draws a row of seven postal code cells, the fourth being a hyphen, from a zip code in the
 * object's font and box colour. LayoutRow draws the row at a fixed 150×25 design size into a
 * metafile. DrawToCanvas plays that metafile stretched into FitRect, a rectangle that keeps the
 * row's 6:1 shape within the object's bounds. The setters repaint only when a value changes.
 */
#include "objects/QV_PostBox.h"

#include "platform/MetafileRecord.h"
#include "platform/GraphicsProperties.h"
#include "platform/Numbers.h"
#include "platform/PublishedProperties.h"
#include "sheet/ObjectSetter.h"

#include <cmath>

namespace {

// The design size of the row. LayoutRow draws at this size, and FitRect keeps its proportions.
constexpr int kRowWidth = 150, kRowHeight = 25;

} // namespace

TQV_PostBox::TQV_PostBox(plat::Component *owner) : TQV_BoundObject(owner)
{
    Font().SetName(QStringLiteral("Arial"));
    FBrush.SetColor(plat::clWhite);
    FBrush.SetStyle(plat::bsSolid);
    SetColor(plat::clRed);
    // The bounds match the design row, so the row first draws at a scale of 1.
    SetBounds(0, 0, 150, 25);
    FPen.onChange = [this] { StyleChanged(); };
    FBrush.onChange = [this] { StyleChanged(); };
}

TQV_PostBox::~TQV_PostBox()
{
    FPen.onChange = nullptr;
    FBrush.onChange = nullptr;
}

const plat::PropertyList &TQV_PostBox::publishedProperties() const
{
    using T = TQV_PostBox;
    static const plat::PropertyList list =
        plat::describe<T>(QStringLiteral("TQV_PostBox"), &plat::controlProperties())
            .object("Font", &plat::fontProperties, [](T &t) { return &t.Font(); })
            .enumeration("Align", plat::alignNames(), &T::Align, &T::SetAlign).def(plat::alNone)
            .boolean("Visible", [](const T &t) { return t.Visible(); }, [](T &t, bool v) { t.SetVisible(v); })
            .def(true)
            .object("Pen", &plat::penProperties, [](T &t) { return &t.FPen; })
            .object("Brush", &plat::brushProperties, [](T &t) { return &t.FBrush; })
            .string("FieldName", &T::FieldName, &T::SetFieldName)
            .boolean("FieldFlag", &T::FieldFlag, &T::SetFieldFlag)
            .string("ZipCode", &T::ZipCode, &T::SetZipCode)
            .color("BoxColor", &T::BoxColor, &T::SetBoxColor)
            .boolean("BoxFlag", &T::BoxFlag, &T::SetBoxFlag)
            .reference("FocusControl", &T::FocusControl, &T::SetFocusControl)
            .string("Address", &T::Address, &T::SetAddress)
            .string("DataField", &T::DataField, &T::SetDataField)
            .reference("DataSource", &T::DataSource, &T::SetDataSource)
            .build();
    return list;
}

void TQV_PostBox::SetFieldName(const QString &v) { if (assignChanged(FFieldName, v)) Invalidate(); }
void TQV_PostBox::SetFieldFlag(bool v) { if (assignChanged(FFieldFlag, v)) Invalidate(); }
void TQV_PostBox::SetZipCode(const QString &v) { if (assignChanged(FZipCode, v)) Invalidate(); }
void TQV_PostBox::SetBoxColor(plat::TColor v) { if (assignChanged(FBoxColor, v)) Invalidate(); }
void TQV_PostBox::SetBoxFlag(bool v) { if (assignChanged(FBoxFlag, v)) Invalidate(); }

// Whichever scale is smaller fixes the row's size, and the other axis is centred. For 300×25: sx =
// 2 and sy = 1, the row stays 150 wide, left = 75, and the rect runs from x 75 to 225 and y 1 to
// 24.
QRect TQV_PostBox::FitRect() const
{
    const int W = Width(), H = Height();
    const double sx = W / double(kRowWidth), sy = H / double(kRowHeight);
    if (sx > sy) {
        const int left = plat::Round((W - plat::Round(sy * kRowWidth)) / 2.0);
        return QRect(QPoint(left, 1), QPoint(W - left, H - 1));
    }
    const int top = plat::Round((H - plat::Round(sx * kRowHeight)) / 2.0);
    return QRect(QPoint(1, top), QPoint(W - 1, H - top));
}

plat::Metafile TQV_PostBox::LayoutRow(const QString &zipCode) const
{
    plat::Metafile row;
    row.SetWidth(kRowWidth);
    row.SetHeight(kRowHeight);
    plat::MetafileCanvas canvas(row);
    canvas.Font() = Font();
    canvas.Pen() = FPen;
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetColor(FBoxColor);
    canvas.Pen().SetStyle(plat::psSolid);
    canvas.Brush().SetStyle(plat::bsClear);
    for (int i = 0; i < 7; ++i) {
        // Cells sit at a 21-pixel pitch and are each 18 pixels wide from y 3 to 21. Cell 0 spans 3
        // to 21. Text is centred in an 18×25 area, and the hyphen is raised one pixel.
        const int c = 21 * i + 3;
        if (i == 3) {
            const QSize t = canvas.TextExtent(QStringLiteral("-"));
            canvas.TextOut(c + plat::Round(std::abs(18 - t.width()) / 2.0),
                           plat::Round(std::abs(25 - t.height()) / 2.0) - 1, QStringLiteral("-"));
            continue;
        }
        // Once BoxFlag is false, the pen stays white and clear for every later cell in the row.
        if (!FBoxFlag) {
            canvas.Pen().SetColor(plat::clWhite);
            canvas.Pen().SetStyle(plat::psClear);
        }
        canvas.Rectangle(c, 3, 21 * (i + 1), 21);
        // Cell i shows character i of zipCode. Index 3 falls on the hyphen position and is not
        // drawn from the string, and a shorter code leaves the later cells empty.
        if (i < zipCode.size()) {
            const QString ch = zipCode.mid(i, 1);
            const QSize t = canvas.TextExtent(ch);
            canvas.TextOut(c + plat::Round(std::abs(18 - t.width()) / 2.0),
                           plat::Round(std::abs(25 - t.height()) / 2.0), ch);
        }
    }
    // Ends the recording before the metafile is returned.
    canvas.end();
    return row;
}

void TQV_PostBox::DrawToCanvas(plat::Canvas &canvas, const QRect &target, const QString &zipCode)
{
    DeviceStretch stretch;
    // When deviceTarget fails, nothing is drawn.
    if (!deviceTarget(canvas, target, stretch))
        return;
    const QRect fit = FitRect();
    // map takes a left, top, width and height and returns the fit rectangle in device coordinates.
    const QRectF devFit = stretch.map(fit.left(), fit.top(), fit.right() - fit.left(), fit.bottom() - fit.top());
    canvas.Font() = Font();
    canvas.Pen() = FPen;
    canvas.Brush() = FBrush;
    // The row is laid out afresh on each call and played stretched into the fitted device
    // rectangle.
    LayoutRow(zipCode).Play(canvas.painter(), devFit);
}

const plat::Metafile &TQV_PostBox::RenderToMetafile()
{
    return plat::RecordMetafile(FMetafile, Width(), Height(), [this](plat::Canvas &c) { DrawToCanvas(c); });
}

void TQV_PostBox::Paint(plat::Canvas &canvas)
{
    DrawToCanvas(canvas);
}

void RegisterPostBoxClass()
{
    plat::ClassRegistry::global().registerClass<TQV_PostBox>(QStringLiteral("TQV_PostBox"));
}
