#pragma once
// The two-dimensional barcode (Aztec, DataMatrix, PDF417, MaxiCode,
// MicroPDF417), drawn by our barcode control (objects/BarcodeBase.h).
// Properties are pushed into the control only after a change (dirty flag);
// the symbol is drawn at the object's current size on every paint.
#include "objects/BarcodeBase.h"

class TQV_2DBarcode : public TQV_ControlBarcode {
public:
    explicit TQV_2DBarcode(plat::Component *owner = nullptr);
    ~TQV_2DBarcode() override;

    QString className() const override { return QStringLiteral("TQV_2DBarcode"); }
    // The control's properties, then Font, Color (clWindow), PixelsPerInch
    // (96), FieldName, LockFlag (False), CodeType, Caption, Mode, BackColor,
    // ForeColor, UseEnhanced, Transparent, Orientation, ImageHeight,
    // ImageWidth, WinControl, DataField, DataSource.
    const plat::PropertyList &publishedProperties() const override;

    // When different: stores, marks dirty and repaints.
    void SetPixelsPerInch(int v);
    // Setters below: nothing when equal; else store, mark dirty, refresh,
    // repaint.
    int CodeType() const { return FCodeType; }
    void SetCodeType(int v);
    int Mode() const { return FMode; }
    void SetMode(int v);
    bool UseEnhanced() const { return FUseEnhanced; }
    void SetUseEnhanced(bool v);

    bool Dirty() const { return FDirty; }
    // Pushes the properties into the control when dirty, then clears the flag.
    void RefreshPicture() override;
    const plat::Metafile &GetPicture();
    static QString TypeName(int index) { return plat::BarcodeControl::TypeName2D(index); }
    static QString ModeName(int type, int index) { return plat::BarcodeControl::ModeName(type, index); }

protected:
    void changed() override;

private:
    int FCodeType = 0;
    int FMode = 0;
    bool FUseEnhanced = true;
    bool FDirty = true;
};

// Registers TQV_2DBarcode as a stream class.
void Register2DBarcodeClass();
