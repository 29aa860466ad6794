#pragma once
// The one-dimensional barcode: its properties go into a barcode control of
// ours (platform/BarcodeControl.h), which draws the bars as vectors straight
// onto the target at the target's resolution. Records of the barcode list
// reach it through FieldName and SetCaption.
#include "platform/BarcodeControl.h"
#include "platform/GraphicControl.h"
#include "platform/Metafile.h"
#include "sheet/SheetObject.h"

class TQV_Barcode : public plat::GraphicControl, public ISheetObject {
public:
    explicit TQV_Barcode(plat::Component *owner = nullptr);
    ~TQV_Barcode() override;

    QString className() const override { return QStringLiteral("TQV_Barcode"); }
    // The control's properties, then Font, Color (clWindow), PixelsPerInch
    // (96), FieldName, LockFlag (False), AutoParity (True), ShowCheckDigit
    // (True), JustifyText (0), CodeType, ShowText (True), ShowAsterisk,
    // ShowLightMargins (False), MarginSize, Caption, Orientation,
    // ImageHeight, ImageWidth, ImsiFontSize, BackColor, ForeColor,
    // Transparent, WinControl, DataField, DataSource.
    const plat::PropertyList &publishedProperties() const override;

    // ---- published; setters store a changed value, refresh and repaint
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int v);
    const QString &FieldName() const { return FFieldName; }
    void SetFieldName(const QString &v) { FFieldName = v; }
    bool LockFlag() const { return FLockFlag; }
    void SetLockFlag(bool v) { FLockFlag = v; }
    bool AutoParity() const { return FAutoParity; }
    void SetAutoParity(bool v);
    bool ShowCheckDigit() const { return FShowCheckDigit; }
    void SetShowCheckDigit(bool v);
    int JustifyText() const { return FJustifyText; }
    void SetJustifyText(int v);
    int CodeType() const { return FCodeType; }
    void SetCodeType(int v);
    bool ShowText() const { return FShowText; }
    void SetShowText(bool v);
    int ShowAsterisk() const { return FShowAsterisk; }
    void SetShowAsterisk(int v);
    bool ShowLightMargins() const { return FShowLightMargins; }
    void SetShowLightMargins(bool v);
    double MarginSize() const { return FMarginSize; }
    void SetMarginSize(double v);
    const QString &Caption() const { return FCaption; }
    void SetCaption(const QString &v);
    int Orientation() const { return FOrientation; }
    void SetOrientation(int v);
    // Pixels in, mm kept: Round(pixels x 25.4 / PixelsPerInch x 100) / 100.
    double ImageWidth() const { return FImageWidth; }
    double ImageHeight() const { return FImageHeight; }
    void SetImageWidth(double pixels);
    void SetImageHeight(double pixels);
    double ImsiFontSize() const { return FImsiFontSize; }
    void SetImsiFontSize(double v) { FImsiFontSize = v; }
    plat::TColor BackColor() const { return FBackColor; }
    void SetBackColor(plat::TColor v);
    plat::TColor ForeColor() const { return FForeColor; }
    void SetForeColor(plat::TColor v);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool v);
    plat::Component *WinControl() const { return FWinControl; }
    void SetWinControl(plat::Component *c);
    const QString &DataField() const { return FDataField; }
    void SetDataField(const QString &v) { FDataField = v; }
    plat::Component *DataSource() const { return FDataSource; }
    void SetDataSource(plat::Component *c);

    // ---- control
    // Pushes every property into the control (font, options, colours, the
    // size in mm and in pixels, the data).
    void RefreshPicture();
    // "OK" for a valid barcode, else the control's text for its error.
    QString GetErrorText();
    // The picture at the object's own size (owned by the object).
    const plat::Metafile &GetPicture();
    plat::BarcodeControl &Control() { return FControl; }
    // Names of the symbologies by index, empty past the last.
    static QString TypeName(int index) { return plat::BarcodeControl::TypeName1D(index); }

    // ---- drawing: one routine for every target
    void DrawBarcode(plat::Canvas &canvas, const QRect &target);
    void Paint(plat::Canvas &canvas) override;
    void ApplyZoomFont(int zoomPercent) override;
    // A bound barcode shows its field of the barcode list's current record.
    void DrawOnSheet(plat::Canvas &canvas, const QRect &target, const SheetDrawContext &context) override;
    // A bound barcode draws its field of the barcode list's current record
    // when the list has it; the caption is left as it was.
    void DrawComposed(plat::Canvas &canvas, const QRect &target, const SheetComposeContext &context) override;

protected:
    void notification(plat::Component *c, plat::Operation op) override;

private:
    void changed();
    // Draws what the control holds (no refresh).
    void drawControl(plat::Canvas &canvas, const QRect &target);

    int FPixelsPerInch = 96;
    QString FFieldName;
    bool FLockFlag = false;
    bool FAutoParity = true;
    bool FShowCheckDigit = true;
    int FJustifyText = 0;
    int FCodeType = 8;
    bool FShowText = true;
    int FShowAsterisk = 1;
    bool FShowLightMargins = false;
    double FMarginSize = 0;
    QString FCaption = QStringLiteral("12345678");
    int FOrientation = 0;
    double FImageHeight = 0, FImageWidth = 0;
    double FImsiFontSize = 0;
    plat::TColor FBackColor = plat::clWhite;
    plat::TColor FForeColor = plat::clBlack;
    bool FTransparent = false;
    plat::Component *FWinControl = nullptr;
    QString FDataField;
    plat::Component *FDataSource = nullptr;

    plat::BarcodeControl FControl{plat::BarcodeControl::OneD};
    plat::Metafile FMetafile;
};

// Registers TQV_Barcode as a stream class.
void RegisterBarcodeClass();
