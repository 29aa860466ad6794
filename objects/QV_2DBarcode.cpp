#include "objects/QV_2DBarcode.h"

#include "platform/GraphicsProperties.h"
#include "platform/Numbers.h"
#include "platform/PublishedProperties.h"
#include "sheet/MergeCursor.h"
#include "sheet/WorkLabel.h"

namespace {

double pixelsToMM(double pixels, int ppi)
{
    return plat::Round(pixels * 25.4 / (ppi > 0 ? ppi : 96) * 100) / 100.0;
}

} // namespace

TQV_2DBarcode::TQV_2DBarcode(plat::Component *owner) : plat::GraphicControl(owner)
{
    SetColor(plat::clWindow);
    SetBounds(0, 0, 50, 50);
}

TQV_2DBarcode::~TQV_2DBarcode() = default;

const plat::PropertyList &TQV_2DBarcode::publishedProperties() const
{
    using T = TQV_2DBarcode;
    static const plat::PropertyList list =
        plat::describe<T>(QStringLiteral("TQV_2DBarcode"), &plat::controlProperties())
            .object("Font", &plat::fontProperties, [](T &t) { return &t.Font(); })
            .color("Color", [](const T &t) { return t.Color(); }, [](T &t, plat::TColor c) { t.SetColor(c); })
            .def(plat::clWindow)
            .integer("PixelsPerInch", &T::PixelsPerInch, &T::SetPixelsPerInch).def(96)
            .string("FieldName", &T::FieldName, &T::SetFieldName)
            .boolean("LockFlag", &T::LockFlag, &T::SetLockFlag).def(false)
            .integer("CodeType", &T::CodeType, &T::SetCodeType)
            .string("Caption", &T::Caption, &T::SetCaption)
            .integer("Mode", &T::Mode, &T::SetMode)
            .color("BackColor", &T::BackColor, &T::SetBackColor)
            .color("ForeColor", &T::ForeColor, &T::SetForeColor)
            .boolean("UseEnhanced", &T::UseEnhanced, &T::SetUseEnhanced)
            .boolean("Transparent", &T::Transparent, &T::SetTransparent)
            .integer("Orientation", &T::Orientation, &T::SetOrientation)
            .floating("ImageHeight", &T::ImageHeight, [](T &t, double v) { t.FImageHeight = v; })
            .floating("ImageWidth", &T::ImageWidth, [](T &t, double v) { t.FImageWidth = v; })
            .reference("WinControl", &T::WinControl, &T::SetWinControl)
            .string("DataField", &T::DataField, &T::SetDataField)
            .reference("DataSource", &T::DataSource, &T::SetDataSource)
            .build();
    return list;
}

void TQV_2DBarcode::changed()
{
    FDirty = true;
    RefreshPicture();
    Invalidate();
}

#define VL_BARCODE2D_SETTER(Name, Field, Type)                                                                        \
    void TQV_2DBarcode::Set##Name(Type v)                                                                             \
    {                                                                                                                 \
        if (Field == v)                                                                                               \
            return;                                                                                                   \
        Field = v;                                                                                                    \
        changed();                                                                                                    \
    }

VL_BARCODE2D_SETTER(CodeType, FCodeType, int)
VL_BARCODE2D_SETTER(Caption, FCaption, const QString &)
VL_BARCODE2D_SETTER(Mode, FMode, int)
VL_BARCODE2D_SETTER(BackColor, FBackColor, plat::TColor)
VL_BARCODE2D_SETTER(ForeColor, FForeColor, plat::TColor)
VL_BARCODE2D_SETTER(UseEnhanced, FUseEnhanced, bool)
VL_BARCODE2D_SETTER(Transparent, FTransparent, bool)
VL_BARCODE2D_SETTER(Orientation, FOrientation, int)
#undef VL_BARCODE2D_SETTER

void TQV_2DBarcode::SetPixelsPerInch(int v)
{
    if (FPixelsPerInch == v)
        return;
    FPixelsPerInch = v;
    FDirty = true;
    Invalidate();
}

void TQV_2DBarcode::SetImageWidth(double pixels)
{
    FImageWidth = pixelsToMM(pixels, FPixelsPerInch);
    FControl.SetImageWidth(float(FImageWidth));
    FControl.SetWindowSize(plat::Round(pixels), FControl.WindowHeight());
}

void TQV_2DBarcode::SetImageHeight(double pixels)
{
    FImageHeight = pixelsToMM(pixels, FPixelsPerInch);
    FControl.SetImageHeight(float(FImageHeight));
    FControl.SetWindowSize(FControl.WindowWidth(), plat::Round(pixels));
}

void TQV_2DBarcode::SetWinControl(plat::Component *c)
{
    FWinControl = c;
    if (c)
        c->freeNotification(this);
}

void TQV_2DBarcode::SetDataSource(plat::Component *c)
{
    FDataSource = c;
    if (c)
        c->freeNotification(this);
}

void TQV_2DBarcode::notification(plat::Component *c, plat::Operation op)
{
    plat::GraphicControl::notification(c, op);
    if (op != plat::Operation::Remove)
        return;
    if (c == FWinControl)
        FWinControl = nullptr;
    if (c == FDataSource)
        FDataSource = nullptr;
}

void TQV_2DBarcode::RefreshPicture()
{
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
    SetImageWidth(Width());
    SetImageHeight(Height());
    c.SetCaption(FCaption);
    FDirty = false;
}

QString TQV_2DBarcode::GetErrorText()
{
    RefreshPicture();
    return plat::BarcodeControl::ErrorText(FControl.ErrorCode());
}

const plat::Metafile &TQV_2DBarcode::GetPicture()
{
    RefreshPicture();
    FMetafile.Clear();
    FMetafile.SetWidth(Width());
    FMetafile.SetHeight(Height());
    {
        plat::MetafileCanvas canvas(FMetafile);
        DrawBarcode(canvas, ClientRect());
    }
    return FMetafile;
}

void TQV_2DBarcode::DrawBarcode(plat::Canvas &canvas, const QRect &target)
{
    RefreshPicture();
    drawControl(canvas, target);
}

void TQV_2DBarcode::drawControl(plat::Canvas &canvas, const QRect &target)
{
    // Logical rectangles run upwards in MM_LOMETRIC: the device one decides.
    if (!canvas.isActive() || canvas.LPtoDP(target).isEmpty())
        return;
    FControl.Draw(canvas.painter(), QRectF(canvas.LPtoDP(target)), canvas.dpiX());
}

void TQV_2DBarcode::Paint(plat::Canvas &canvas)
{
    try {
        RefreshPicture();
        DrawBarcode(canvas, ClientRect());
    } catch (...) {
    }
}

void TQV_2DBarcode::DrawOnSheet(plat::Canvas &canvas, const QRect &target, const SheetDrawContext &context)
{
    QString value;
    if (!FFieldName.isEmpty())
        if (IMergeCursor *list = context.workLabel.ActiveBarcodeList(); list && list->IsOpen())
            if (list->FieldValue(FFieldName, value))
                SetCaption(value);
    RefreshPicture();
    DrawBarcode(canvas, target);
}

void TQV_2DBarcode::DrawComposed(plat::Canvas &canvas, const QRect &target, const SheetComposeContext &context)
{
    QString value;
    if (!FFieldName.isEmpty() && context.barcodeList && context.barcodeList->IsOpen()
        && context.barcodeList->FieldValue(FFieldName, value)) {
        RefreshPicture();
        FControl.SetCaption(value);
        drawControl(canvas, target);
        FControl.SetCaption(FCaption);
        return;
    }
    RefreshPicture();
    DrawBarcode(canvas, target);
}

void Register2DBarcodeClass()
{
    plat::ClassRegistry::global().registerClass<TQV_2DBarcode>(QStringLiteral("TQV_2DBarcode"));
}
