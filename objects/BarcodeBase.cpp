/*
 * Draws barcodes and other bound sheet objects onto a canvas, and keeps their image size in
 * millimetres. TQV_BoundObject takes a field's value from the draw context, hands it to the
 * subclass through setBoundValue, then draws through drawTo. TQV_ControlBarcode fills these in by
 * setting its caption and drawing its barcode control after RefreshPicture has pushed its
 * properties into it. Its setters call changed, which refreshes and repaints, only when a value
 * really differs.
 */
#include "objects/BarcodeBase.h"

#include "platform/Numbers.h"
#include "sheet/MergeCursor.h"
#include "sheet/ObjectSetter.h"
#include "sheet/WorkLabel.h"

namespace {

// Round(pixels x 25.4 / ppi x 100) / 100.
double pixelsToMM(double pixels, int ppi)
{
    // A ppi of zero or less counts as 96. At 96 ppi, 100 pixels give 2645.83 before rounding, so
    // the result is 26.46 mm.
    return plat::Round(pixels * 25.4 / (ppi > 0 ? ppi : 96) * 100) / 100.0;
}

} // namespace

// ---- TQV_BoundObject

void TQV_BoundObject::notification(plat::Component *c, plat::Operation op)
{
    plat::GraphicControl::notification(c, op);
    // Each reference is handed c and op after the base class has seen them, so that neither keeps
    // pointing at a component that is going.
    FLinkedControl.forget(c, op);
    FDataSource.forget(c, op);
}

bool TQV_BoundObject::deviceTarget(plat::Canvas &canvas, const QRect &target, DeviceStretch &stretch) const
{
    // A zero size would make the stretch factors below divide by zero.
    if (!canvas.isActive() || Width() <= 0 || Height() <= 0)
        return false;
    // Logical rectangles run upwards in MM_LOMETRIC: the device one decides.
    const QRectF dev = QRectF(canvas.LPtoDP(target)).normalized();
    if (dev.isEmpty())
        return false;
    stretch.device = dev;
    // An object of 100 x 50 pixels drawn onto a 300 x 150 device rectangle gets sx = sy = 3.
    stretch.sx = dev.width() / Width();
    stretch.sy = dev.height() / Height();
    return true;
}

void TQV_BoundObject::DrawOnSheet(plat::Canvas &canvas, const QRect &target, const SheetDrawContext &context)
{
    QString value;
    if (boundValue(context, value))
        setBoundValue(value);
    drawTo(canvas, target);
}

void TQV_BoundObject::DrawComposed(plat::Canvas &canvas, const QRect &target, const SheetComposeContext &context)
{
    QString value;
    // The field is read straight from the compose context, not through boundValue, so an override
    // of boundValue does not change what is composed.
    if (BoundDataValue(context, FFieldName, value))
        setBoundValue(value);
    drawTo(canvas, target);
}

bool TQV_BoundObject::boundValue(const SheetDrawContext &context, QString &value) const
{
    return BoundDataValue(context, FFieldName, value);
}

// ---- TQV_ControlBarcode

TQV_ControlBarcode::TQV_ControlBarcode(plat::Component *owner, plat::BarcodeControl::Dimension dimension,
                                       const QString &caption, double imageSize)
    : TQV_BoundObject(owner), FCaption(caption), FImageHeight(imageSize), FImageWidth(imageSize), FControl(dimension)
{
}

void TQV_ControlBarcode::changed()
{
    RefreshPicture();
    Invalidate();
}

// assignChanged reports whether the value differed, so setting the same value neither refreshes
// nor repaints.
void TQV_ControlBarcode::SetCaption(const QString &v) { if (assignChanged(FCaption, v)) changed(); }
void TQV_ControlBarcode::SetOrientation(int v) { if (assignChanged(FOrientation, v)) changed(); }
void TQV_ControlBarcode::SetBackColor(plat::TColor v) { if (assignChanged(FBackColor, v)) changed(); }
void TQV_ControlBarcode::SetForeColor(plat::TColor v) { if (assignChanged(FForeColor, v)) changed(); }
void TQV_ControlBarcode::SetTransparent(bool v) { if (assignChanged(FTransparent, v)) changed(); }

void TQV_ControlBarcode::SetImageWidth(double pixels)
{
    // The control gets the millimetres, and its window gets the rounded pixels; the window's other
    // dimension stays as it was.
    FImageWidth = pixelsToMM(pixels, FPixelsPerInch);
    FControl.SetImageWidth(float(FImageWidth));
    FControl.SetWindowSize(plat::Round(pixels), FControl.WindowHeight());
}

void TQV_ControlBarcode::SetImageHeight(double pixels)
{
    FImageHeight = pixelsToMM(pixels, FPixelsPerInch);
    FControl.SetImageHeight(float(FImageHeight));
    FControl.SetWindowSize(FControl.WindowWidth(), plat::Round(pixels));
}

double TQV_ControlBarcode::ImageWidthOfSize() const
{
    return pixelsToMM(Width(), FPixelsPerInch);
}

double TQV_ControlBarcode::ImageHeightOfSize() const
{
    return pixelsToMM(Height(), FPixelsPerInch);
}

QString TQV_ControlBarcode::GetErrorText()
{
    // The picture is refreshed first so that the error code belongs to the present properties.
    RefreshPicture();
    return plat::BarcodeControl::ErrorText(FControl.ErrorCode());
}

void TQV_ControlBarcode::DrawBarcode(plat::Canvas &canvas, const QRect &target)
{
    RefreshPicture();
    drawControl(canvas, target);
}

void TQV_ControlBarcode::drawControl(plat::Canvas &canvas, const QRect &target)
{
    // Logical rectangles run upwards in MM_LOMETRIC: the device one decides.
    if (!canvas.isActive() || canvas.LPtoDP(target).isEmpty())
        return;
    const QRect device = canvas.LPtoDP(target);
    // The horizontal device resolution is passed along so that the symbol is drawn for this
    // target's dots.
    FControl.Draw(canvas.painter(), QRectF(device), canvas.dpiX());
}

void TQV_ControlBarcode::Paint(plat::Canvas &canvas)
{
    try {
        DrawBarcode(canvas, ClientRect());
    } catch (...) {
        // A picture that cannot be drawn leaves the area as it was.
    }
}

bool TQV_ControlBarcode::boundValue(const SheetDrawContext &context, QString &value) const
{
    // With no field name, the object keeps its own caption.
    if (FFieldName.isEmpty())
        return false;
    IMergeCursor *list = context.workLabel.ActiveBarcodeList();
    return list && list->IsOpen() && list->FieldValue(FFieldName, value);
}

void TQV_ControlBarcode::DrawComposed(plat::Canvas &canvas, const QRect &target, const SheetComposeContext &context)
{
    // The refresh comes first, so that the record's value set afterwards is what gets drawn.
    RefreshPicture();
    QString value;
    if (!FFieldName.isEmpty() && context.barcodeList && context.barcodeList->IsOpen()
        && context.barcodeList->FieldValue(FFieldName, value)) {
        // Only the control's caption changes, not FCaption, and it is put back afterwards, so
        // composing a record neither marks the object changed nor alters what is saved.
        FControl.SetCaption(value);
        drawControl(canvas, target);
        FControl.SetCaption(FCaption);
        return;
    }
    drawControl(canvas, target);
}
