/*
 * A two-dimensional barcode object built on TQV_ControlBarcode with a 2D control. Setting the code
 * type, mode or enhanced flag goes through changed(), which marks the object dirty before the
 * base's handling. RefreshPicture copies the fields into the control only while dirty. GetPicture
 * refreshes first and then re-records the metafile at the object's current size on every call.
 * SetPixelsPerInch marks dirty and repaints without calling changed().
 */
#include "objects/QV_2DBarcode.h"

#include "objects/BarcodeProperties.h"
#include "platform/GraphicsProperties.h"
#include "platform/Numbers.h"
#include "platform/PublishedProperties.h"
#include "sheet/ObjectSetter.h"

TQV_2DBarcode::TQV_2DBarcode(plat::Component *owner)
    : TQV_ControlBarcode(owner, plat::BarcodeControl::TwoD, QStringLiteral("Vellora 2D Barcode"), 30.0)
{
    // New objects get a window-coloured background and a 50 by 50 size.
    SetColor(plat::clWindow);
    SetBounds(0, 0, 50, 50);
}

TQV_2DBarcode::~TQV_2DBarcode() = default;

const plat::PropertyList &TQV_2DBarcode::publishedProperties() const
{
    using T = TQV_2DBarcode;
    // The list is built on the first call and shared by every instance.
    static const plat::PropertyList list =
        describeControlBarcode<T>(QStringLiteral("TQV_2DBarcode"))
            .integer("CodeType", &T::CodeType, &T::SetCodeType)
            .string("Caption", &T::Caption, &T::SetCaption)
            .noDefault() // made non-empty: empty is written too
            .integer("Mode", &T::Mode, &T::SetMode)
            .color("BackColor", &T::BackColor, &T::SetBackColor)
            .color("ForeColor", &T::ForeColor, &T::SetForeColor)
            .boolean("UseEnhanced", &T::UseEnhanced, &T::SetUseEnhanced)
            .boolean("Transparent", &T::Transparent, &T::SetTransparent)
            .integer("Orientation", &T::Orientation, &T::SetOrientation)
            .floating("ImageHeight", &T::ImageHeightOfSize, [](T &t, double v) { t.FImageHeight = v; })
            .floating("ImageWidth", &T::ImageWidthOfSize, [](T &t, double v) { t.FImageWidth = v; })
            .reference("WinControl", &T::WinControl, &T::SetWinControl)
            .string("DataField", &T::DataField, &T::SetDataField)
            .reference("DataSource", &T::DataSource, &T::SetDataSource)
            .build();
    return list;
}

void TQV_2DBarcode::changed()
{
    // The flag is set before the base's changed(), so any refresh it starts pushes the new values.
    FDirty = true;
    TQV_ControlBarcode::changed();
}

void TQV_2DBarcode::SetCodeType(int v) { if (assignChanged(FCodeType, v)) changed(); }
void TQV_2DBarcode::SetMode(int v) { if (assignChanged(FMode, v)) changed(); }
void TQV_2DBarcode::SetUseEnhanced(bool v) { if (assignChanged(FUseEnhanced, v)) changed(); }

void TQV_2DBarcode::SetPixelsPerInch(int v)
{
    // An equal value changes nothing and does not repaint.
    if (!assignChanged(FPixelsPerInch, v))
        return;
    FDirty = true;
    Invalidate();
}

void TQV_2DBarcode::RefreshPicture()
{
    // While clean, the control keeps the values from the last push.
    if (!FDirty)
        return;
    plat::BarcodeControl &c = FControl;
    c.SetCodeType(FCodeType);
    c.SetOrientation(FOrientation);
    c.SetMode(FMode);
    c.SetBackColor(FBackColor);
    c.SetForeColor(FForeColor);
    c.SetUseEnhanced(FUseEnhanced);
    c.SetTransparentBackground(FTransparent);
    c.SetOrientation(FOrientation);
    // The control's image size follows the object's width and height as they are at this push.
    SetImageWidth(Width());
    SetImageHeight(Height());
    c.SetCaption(FCaption);
    // Clearing the flag means later paints reuse the control's settings until the next change.
    FDirty = false;
}

const plat::Metafile &TQV_2DBarcode::GetPicture()
{
    RefreshPicture();
    // Clearing and resizing drop the previous drawing, so the picture always matches the current
    // size.
    FMetafile.Clear();
    FMetafile.SetWidth(Width());
    FMetafile.SetHeight(Height());
    {
        // The canvas is destroyed at the block's end, so drawing is finished before the metafile
        // is returned.
        plat::MetafileCanvas canvas(FMetafile);
        DrawBarcode(canvas, ClientRect());
    }
    return FMetafile;
}

void Register2DBarcodeClass()
{
    plat::ClassRegistry::global().registerClass<TQV_2DBarcode>(QStringLiteral("TQV_2DBarcode"));
}
