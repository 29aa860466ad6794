#pragma once
// The two-dimensional barcode (Aztec, DataMatrix, PDF417, MaxiCode,
// MicroPDF417): like the 1D barcode, its properties go into our barcode
// control, which draws the symbol as vectors at the target's resolution.
// Properties are pushed into the control only after a change (dirty flag);
// the symbol is drawn at the object's current size on every paint.
#include "platform/BarcodeControl.h"
#include "platform/GraphicControl.h"
#include "platform/Metafile.h"
#include "sheet/SheetObject.h"

class TQV_2DBarcode : public plat::GraphicControl, public ISheetObject {
public:
    explicit TQV_2DBarcode(plat::Component *owner = nullptr);
    ~TQV_2DBarcode() override;

    QString className() const override { return QStringLiteral("TQV_2DBarcode"); }
    // The control's properties, then Font, Color (clWindow), PixelsPerInch
    // (96), FieldName, LockFlag (False), CodeType, Caption, Mode, BackColor,
    // ForeColor, UseEnhanced, Transparent, Orientation, ImageHeight,
    // ImageWidth, WinControl, DataField, DataSource.
    const plat::PropertyList &publishedProperties() const override;

    int PixelsPerInch() const { return FPixelsPerInch; }
    // When different: stores, marks dirty and repaints.
    void SetPixelsPerInch(int v);
    const QString &FieldName() const { return FFieldName; }
    void SetFieldName(const QString &v) { FFieldName = v; }
    bool LockFlag() const { return FLockFlag; }
    void SetLockFlag(bool v) { FLockFlag = v; }
    // Setters below: nothing when equal; else store, mark dirty, refresh,
    // repaint.
    int CodeType() const { return FCodeType; }
    void SetCodeType(int v);
    const QString &Caption() const { return FCaption; }
    void SetCaption(const QString &v);
    int Mode() const { return FMode; }
    void SetMode(int v);
    plat::TColor BackColor() const { return FBackColor; }
    void SetBackColor(plat::TColor v);
    plat::TColor ForeColor() const { return FForeColor; }
    void SetForeColor(plat::TColor v);
    bool UseEnhanced() const { return FUseEnhanced; }
    void SetUseEnhanced(bool v);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool v);
    int Orientation() const { return FOrientation; }
    void SetOrientation(int v);
    // Pixels in, mm kept: Round(pixels x 25.4 / PixelsPerInch x 100) / 100.
    double ImageWidth() const { return FImageWidth; }
    double ImageHeight() const { return FImageHeight; }
    void SetImageWidth(double pixels);
    void SetImageHeight(double pixels);
    plat::Component *WinControl() const { return FWinControl; }
    void SetWinControl(plat::Component *c);
    const QString &DataField() const { return FDataField; }
    void SetDataField(const QString &v) { FDataField = v; }
    plat::Component *DataSource() const { return FDataSource; }
    void SetDataSource(plat::Component *c);

    bool Dirty() const { return FDirty; }
    // Pushes the properties into the control when dirty, then clears the flag.
    void RefreshPicture();
    QString GetErrorText();
    const plat::Metafile &GetPicture();
    plat::BarcodeControl &Control() { return FControl; }
    static QString TypeName(int index) { return plat::BarcodeControl::TypeName2D(index); }
    static QString ModeName(int type, int index) { return plat::BarcodeControl::ModeName(type, index); }

    void DrawBarcode(plat::Canvas &canvas, const QRect &target);
    void Paint(plat::Canvas &canvas) override;
    void DrawOnSheet(plat::Canvas &canvas, const QRect &target, const SheetDrawContext &context) override;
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
    int FCodeType = 0;
    QString FCaption = QStringLiteral("Vellora 2D Barcode");
    int FMode = 0;
    plat::TColor FBackColor = plat::clWhite;
    plat::TColor FForeColor = plat::clBlack;
    bool FUseEnhanced = true;
    bool FTransparent = false;
    int FOrientation = 0;
    double FImageHeight = 30.0, FImageWidth = 30.0;
    plat::Component *FWinControl = nullptr;
    QString FDataField;
    plat::Component *FDataSource = nullptr;
    bool FDirty = true;

    plat::BarcodeControl FControl{plat::BarcodeControl::TwoD};
    plat::Metafile FMetafile;
};

// Registers TQV_2DBarcode as a stream class.
void Register2DBarcodeClass();
