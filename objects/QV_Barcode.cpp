/*
 * A one-dimensional barcode object built on TQV_ControlBarcode, with "12345678" as its starting
 * caption. Each setter calls changed() only when the value differs. RefreshPicture pushes every
 * property into the control on each call, with no dirty flag. GetPicture records the barcode into
 * the object's own metafile at its current size. FImsiFontSize holds the unzoomed font size:
 * ApplyZoomFont scales the shown font from it, and ViewAt100 writes it out so the stream keeps the
 * size at 100 %.
 */
#include "objects/QV_Barcode.h"

#include "objects/BarcodeProperties.h"
#include "platform/MetafileRecord.h"
#include "platform/GraphicsProperties.h"
#include "platform/Numbers.h"
#include "platform/PublishedProperties.h"
#include "sheet/ObjectSetter.h"

TQV_Barcode::TQV_Barcode(plat::Component *owner)
    : TQV_ControlBarcode(owner, plat::BarcodeControl::OneD, QStringLiteral("12345678"), 0)
{
    // New objects get a window-coloured background and a 100 by 50 size.
    SetColor(plat::clWindow);
    SetBounds(0, 0, 100, 50);
}

TQV_Barcode::~TQV_Barcode() = default;

const plat::PropertyList &TQV_Barcode::publishedProperties() const
{
    using T = TQV_Barcode;
    // The list is built on the first call and shared by every instance.
    static const plat::PropertyList list =
        describeControlBarcode<T>(QStringLiteral("TQV_Barcode"))
            .boolean("AutoParity", &T::AutoParity, &T::SetAutoParity).def(true)
            .boolean("ShowCheckDigit", &T::ShowCheckDigit, &T::SetShowCheckDigit).def(true)
            .integer("JustifyText", &T::JustifyText, &T::SetJustifyText).def(0)
            .integer("CodeType", &T::CodeType, &T::SetCodeType)
            .boolean("ShowText", &T::ShowText, &T::SetShowText).def(true)
            .integer("ShowAsterisk", &T::ShowAsterisk, &T::SetShowAsterisk)
            .boolean("ShowLightMargins", &T::ShowLightMargins, &T::SetShowLightMargins).def(false)
            .floating("MarginSize", &T::MarginSize, &T::SetMarginSize)
            .wideString("Caption", &T::Caption, &T::SetCaption)
            .noDefault() // made "12345678": empty is written too
            .integer("Orientation", &T::Orientation, &T::SetOrientation)
            .floating("ImageHeight", &T::ImageHeightOfSize, [](T &t, double v) { t.FImageHeight = v; })
            .floating("ImageWidth", &T::ImageWidthOfSize, [](T &t, double v) { t.FImageWidth = v; })
            .floating("ImsiFontSize", &T::ImsiFontSize, &T::SetImsiFontSize)
            .color("BackColor", &T::BackColor, &T::SetBackColor)
            .color("ForeColor", &T::ForeColor, &T::SetForeColor)
            .boolean("Transparent", &T::Transparent, &T::SetTransparent)
            .reference("WinControl", &T::WinControl, &T::SetWinControl)
            .string("DataField", &T::DataField, &T::SetDataField)
            .reference("DataSource", &T::DataSource, &T::SetDataSource)
            .build();
    return list;
}

void TQV_Barcode::SetPixelsPerInch(int v) { if (assignChanged(FPixelsPerInch, v)) changed(); }
void TQV_Barcode::SetAutoParity(bool v) { if (assignChanged(FAutoParity, v)) changed(); }
void TQV_Barcode::SetShowCheckDigit(bool v) { if (assignChanged(FShowCheckDigit, v)) changed(); }
void TQV_Barcode::SetJustifyText(int v) { if (assignChanged(FJustifyText, v)) changed(); }
void TQV_Barcode::SetCodeType(int v) { if (assignChanged(FCodeType, v)) changed(); }
void TQV_Barcode::SetShowText(bool v) { if (assignChanged(FShowText, v)) changed(); }
void TQV_Barcode::SetShowAsterisk(int v) { if (assignChanged(FShowAsterisk, v)) changed(); }
void TQV_Barcode::SetShowLightMargins(bool v) { if (assignChanged(FShowLightMargins, v)) changed(); }
void TQV_Barcode::SetMarginSize(double v) { if (assignChanged(FMarginSize, v)) changed(); }

void TQV_Barcode::RefreshPicture()
{
    // Every field is pushed on each call, so the order here is the only order the control receives
    // them in.
    plat::BarcodeControl &c = FControl;
    c.SetFontName(Font().Name());
    c.SetFontSize(Font().Size());
    c.SetAutoParity(FAutoParity);
    c.SetShowCheckDigit(FShowCheckDigit);
    c.SetJustifyText(FJustifyText);
    c.SetCodeType(FCodeType);
    c.SetShowText(FShowText);
    // The control's Extra1 setting carries ShowAsterisk.
    c.SetExtra1(FShowAsterisk);
    c.SetShowLightMargins(FShowLightMargins);
    // The margin is narrowed to float for the control.
    c.SetMarginSize(float(FMarginSize));
    c.SetOrientation(FOrientation);
    c.SetBackColor(FBackColor);
    c.SetForeColor(FForeColor);
    c.SetTransparentBackground(FTransparent);
    // The control's image size follows the object's width and height as they are at this refresh.
    SetImageWidth(Width());
    SetImageHeight(Height());
    c.SetCaption(FCaption);
}

const plat::Metafile &TQV_Barcode::GetPicture()
{
    // The drawing is recorded into the owned FMetafile at the object's width and height, and a
    // reference to that metafile is returned.
    return plat::RecordMetafile(FMetafile, Width(), Height(), [this](plat::Canvas &c) { DrawBarcode(c, ClientRect()); });
}

void TQV_Barcode::ApplyZoomFont(int zoomPercent)
{
    // A base size of 0 means none has been recorded yet. The current font size then becomes the
    // unzoomed base, so repeated zooms scale from it and not from each other.
    if (FImsiFontSize == 0)
        FImsiFontSize = Font().Size();
    // The shown size is the base times the zoom. For example, base 10 at 150 % gives Round(1500) /
    // 100 = 15.
    Font().SetSize(plat::Round(zoomPercent / 100.0 * FImsiFontSize * 100) / 100);
}

void TQV_Barcode::ViewAt100(plat::WriteView &view) const
{
    const plat::TFont font = FontAsRead(*this);
    // When no base was recorded, the font's size as read is the 100 % size.
    const double size = FImsiFontSize == 0 ? font.Size() : FImsiFontSize;
    // The stream gets the unzoomed size under ImsiFontSize, and the font at that same size. For
    // example, base 10 shown at 20 under 200 % zoom is written as 10.
    view.setFloat(publishedProperties().find(u"ImsiFontSize"), size);
    ViewFontAtSize(view, *this, "Font", font, plat::Round(size * 100) / 100);
}

void RegisterBarcodeClass()
{
    plat::ClassRegistry::global().registerClass<TQV_Barcode>(QStringLiteral("TQV_Barcode"));
}
