#include "objects/QV_Barcode.h"

#include "platform/MetafileRecord.h"
#include "platform/GraphicsProperties.h"
#include "platform/Numbers.h"
#include "platform/PublishedProperties.h"
#include "sheet/MergeCursor.h"
#include "sheet/WorkLabel.h"

#include <QPainter>

namespace {

// Round(pixels x 25.4 / ppi x 100) / 100.
double pixelsToMM(double pixels, int ppi)
{
    return plat::Round(pixels * 25.4 / (ppi > 0 ? ppi : 96) * 100) / 100.0;
}

} // namespace

TQV_Barcode::TQV_Barcode(plat::Component *owner) : plat::GraphicControl(owner)
{
    SetColor(plat::clWindow);
    SetBounds(0, 0, 100, 50);
}

TQV_Barcode::~TQV_Barcode() = default;

const plat::PropertyList &TQV_Barcode::publishedProperties() const
{
    using T = TQV_Barcode;
    static const plat::PropertyList list =
        plat::describe<T>(QStringLiteral("TQV_Barcode"), &plat::controlProperties())
            .object("Font", &plat::fontProperties, [](T &t) { return &t.Font(); })
            .color("Color", [](const T &t) { return t.Color(); }, [](T &t, plat::TColor c) { t.SetColor(c); })
            .def(plat::clWindow)
            .integer("PixelsPerInch", &T::PixelsPerInch, &T::SetPixelsPerInch).def(96)
            .string("FieldName", &T::FieldName, &T::SetFieldName)
            .boolean("LockFlag", &T::LockFlag, &T::SetLockFlag).def(false)
            .boolean("AutoParity", &T::AutoParity, &T::SetAutoParity).def(true)
            .boolean("ShowCheckDigit", &T::ShowCheckDigit, &T::SetShowCheckDigit).def(true)
            .integer("JustifyText", &T::JustifyText, &T::SetJustifyText).def(0)
            .integer("CodeType", &T::CodeType, &T::SetCodeType)
            .boolean("ShowText", &T::ShowText, &T::SetShowText).def(true)
            .integer("ShowAsterisk", &T::ShowAsterisk, &T::SetShowAsterisk)
            .boolean("ShowLightMargins", &T::ShowLightMargins, &T::SetShowLightMargins).def(false)
            .floating("MarginSize", &T::MarginSize, &T::SetMarginSize)
            .wideString("Caption", &T::Caption, &T::SetCaption)
            .integer("Orientation", &T::Orientation, &T::SetOrientation)
            .floating("ImageHeight", &T::ImageHeight, [](T &t, double v) { t.FImageHeight = v; })
            .floating("ImageWidth", &T::ImageWidth, [](T &t, double v) { t.FImageWidth = v; })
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

void TQV_Barcode::changed()
{
    RefreshPicture();
    Invalidate();
}

#define VL_BARCODE_SETTER(Name, Field, Type)                                                                          \
    void TQV_Barcode::Set##Name(Type v)                                                                               \
    {                                                                                                                 \
        if (Field == v)                                                                                               \
            return;                                                                                                   \
        Field = v;                                                                                                    \
        changed();                                                                                                    \
    }

VL_BARCODE_SETTER(PixelsPerInch, FPixelsPerInch, int)
VL_BARCODE_SETTER(AutoParity, FAutoParity, bool)
VL_BARCODE_SETTER(ShowCheckDigit, FShowCheckDigit, bool)
VL_BARCODE_SETTER(JustifyText, FJustifyText, int)
VL_BARCODE_SETTER(CodeType, FCodeType, int)
VL_BARCODE_SETTER(ShowText, FShowText, bool)
VL_BARCODE_SETTER(ShowAsterisk, FShowAsterisk, int)
VL_BARCODE_SETTER(ShowLightMargins, FShowLightMargins, bool)
VL_BARCODE_SETTER(MarginSize, FMarginSize, double)
VL_BARCODE_SETTER(Caption, FCaption, const QString &)
VL_BARCODE_SETTER(Orientation, FOrientation, int)
VL_BARCODE_SETTER(BackColor, FBackColor, plat::TColor)
VL_BARCODE_SETTER(ForeColor, FForeColor, plat::TColor)
VL_BARCODE_SETTER(Transparent, FTransparent, bool)
#undef VL_BARCODE_SETTER

void TQV_Barcode::SetImageWidth(double pixels)
{
    FImageWidth = pixelsToMM(pixels, FPixelsPerInch);
    FControl.SetImageWidth(float(FImageWidth));
    FControl.SetWindowSize(plat::Round(pixels), FControl.WindowHeight());
}

void TQV_Barcode::SetImageHeight(double pixels)
{
    FImageHeight = pixelsToMM(pixels, FPixelsPerInch);
    FControl.SetImageHeight(float(FImageHeight));
    FControl.SetWindowSize(FControl.WindowWidth(), plat::Round(pixels));
}

void TQV_Barcode::SetWinControl(plat::Component *c)
{
    FWinControl = c;
    if (c)
        c->freeNotification(this);
}

void TQV_Barcode::SetDataSource(plat::Component *c)
{
    FDataSource = c;
    if (c)
        c->freeNotification(this);
}

void TQV_Barcode::notification(plat::Component *c, plat::Operation op)
{
    plat::GraphicControl::notification(c, op);
    if (op != plat::Operation::Remove)
        return;
    if (c == FWinControl)
        FWinControl = nullptr;
    if (c == FDataSource)
        FDataSource = nullptr;
}

void TQV_Barcode::RefreshPicture()
{
    plat::BarcodeControl &c = FControl;
    c.SetFontName(Font().Name());
    c.SetFontSize(Font().Size());
    c.SetAutoParity(FAutoParity);
    c.SetShowCheckDigit(FShowCheckDigit);
    c.SetJustifyText(FJustifyText);
    c.SetCodeType(FCodeType);
    c.SetShowText(FShowText);
    c.SetExtra1(FShowAsterisk);
    c.SetShowLightMargins(FShowLightMargins);
    c.SetMarginSize(float(FMarginSize));
    c.SetOrientation(FOrientation);
    c.SetBackColor(FBackColor);
    c.SetForeColor(FForeColor);
    c.SetTransparentBackground(FTransparent);
    SetImageWidth(Width());
    SetImageHeight(Height());
    c.SetCaption(FCaption);
}

QString TQV_Barcode::GetErrorText()
{
    RefreshPicture();
    return plat::BarcodeControl::ErrorText(FControl.ErrorCode());
}

const plat::Metafile &TQV_Barcode::GetPicture()
{
    RefreshPicture();
    return plat::RecordMetafile(FMetafile, Width(), Height(), [this](plat::Canvas &c) { DrawBarcode(c, ClientRect()); });
}

void TQV_Barcode::DrawBarcode(plat::Canvas &canvas, const QRect &target)
{
    RefreshPicture();
    drawControl(canvas, target);
}

void TQV_Barcode::drawControl(plat::Canvas &canvas, const QRect &target)
{
    // Logical rectangles run upwards in MM_LOMETRIC: the device one decides.
    if (!canvas.isActive() || canvas.LPtoDP(target).isEmpty())
        return;
    const QRect device = canvas.LPtoDP(target);
    FControl.Draw(canvas.painter(), QRectF(device), canvas.dpiX());
}

void TQV_Barcode::Paint(plat::Canvas &canvas)
{
    try {
        RefreshPicture();
        DrawBarcode(canvas, ClientRect());
    } catch (...) {
        // A picture that cannot be drawn leaves the area as it was.
    }
}

void TQV_Barcode::ApplyZoomFont(int zoomPercent)
{
    if (FImsiFontSize == 0)
        FImsiFontSize = Font().Size();
    Font().SetSize(plat::Round(zoomPercent / 100.0 * FImsiFontSize * 100) / 100);
}

void TQV_Barcode::DrawOnSheet(plat::Canvas &canvas, const QRect &target, const SheetDrawContext &context)
{
    QString value;
    if (!FFieldName.isEmpty())
        if (IMergeCursor *list = context.workLabel.ActiveBarcodeList(); list && list->IsOpen())
            if (list->FieldValue(FFieldName, value))
                SetCaption(value);
    RefreshPicture();
    DrawBarcode(canvas, target);
}

void TQV_Barcode::DrawComposed(plat::Canvas &canvas, const QRect &target, const SheetComposeContext &context)
{
    RefreshPicture();
    QString value;
    if (!FFieldName.isEmpty() && context.barcodeList && context.barcodeList->IsOpen()
        && context.barcodeList->FieldValue(FFieldName, value)) {
        FControl.SetCaption(value);
        drawControl(canvas, target);
        FControl.SetCaption(FCaption);
        return;
    }
    DrawBarcode(canvas, target);
}

void RegisterBarcodeClass()
{
    plat::ClassRegistry::global().registerClass<TQV_Barcode>(QStringLiteral("TQV_Barcode"));
}
