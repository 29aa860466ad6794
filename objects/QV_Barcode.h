#pragma once
// The one-dimensional barcode, drawn by our barcode control
// (objects/BarcodeBase.h).
#include "objects/BarcodeBase.h"

class TQV_Barcode : public TQV_ControlBarcode {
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
    void SetPixelsPerInch(int v);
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
    double ImsiFontSize() const { return FImsiFontSize; }
    void SetImsiFontSize(double v) { FImsiFontSize = v; }
    // The style bar's bold, italic and underline.
    plat::TFont *StyleFont() override { return &Font(); }
    bool SetFontName(const QString &name, const FontCommandRules &rules) override
    {
        if (!rules.barcodes)
            return false;
        Font().SetName(name);
        return true;
    }
    bool SetFontSize(int size, int shown, const FontCommandRules &rules) override
    {
        if (!rules.barcodes)
            return false;
        SetImsiFontSize(size);
        Font().SetSize(shown);
        return true;
    }

    // ---- control
    // Pushes every property into the control (font, options, colours, the
    // size in mm and in pixels, the data).
    void RefreshPicture() override;
    // The picture at the object's own size (owned by the object).
    const plat::Metafile &GetPicture();
    // Names of the symbologies by index, empty past the last.
    static QString TypeName(int index) { return plat::BarcodeControl::TypeName1D(index); }

    void ApplyZoomFont(int zoomPercent) override;
    void ViewAt100(plat::WriteView &view) const override;

private:
    bool FAutoParity = true;
    bool FShowCheckDigit = true;
    int FJustifyText = 0;
    int FCodeType = 8;
    bool FShowText = true;
    int FShowAsterisk = 1;
    bool FShowLightMargins = false;
    double FMarginSize = 0;
    double FImsiFontSize = 0;
};

// Registers TQV_Barcode as a stream class.
void RegisterBarcodeClass();
