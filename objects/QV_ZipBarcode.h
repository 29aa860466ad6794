#pragma once
// The postal (zip-code) barcode: the digits of the zip code, last to first,
// then a check digit, each as six bar positions of the Korea Post symbology
// (encoded by zint). Positions are 1.67 modules apart and a bar is 0.55
// modules wide; with AutoSize the module follows the object's width.
#include "objects/BarcodeBase.h"

#include <QVector>

class TQV_ZipBarcode : public TQV_BoundObject {
public:
    explicit TQV_ZipBarcode(plat::Component *owner = nullptr);
    ~TQV_ZipBarcode() override;

    QString className() const override { return QStringLiteral("TQV_ZipBarcode"); }
    // The control's properties, then Font, Color (clWindow), AutoSize
    // (False), Text, BarWidth, FieldName, LockFlag (False), bStartPoint,
    // WinControl, DataField, DataSource.
    const plat::PropertyList &publishedProperties() const override;

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool v);
    const QString &Text() const { return FText; }
    void SetText(const QString &v);
    double BarWidth() const { return FBarWidth; }
    void SetBarWidth(double v);
    bool LockFlag() const { return FLockFlag; }
    void SetLockFlag(bool v) { FLockFlag = v; }
    // Start offset in modules; stored without a repaint.
    int bStartPoint() const { return FbStartPoint; }
    void SetbStartPoint(int v) { FbStartPoint = quint16(v); }
    plat::Component *WinControl() const { return FLinkedControl.get(); }
    void SetWinControl(plat::Component *c) { FLinkedControl.set(this, c); }

    // Width / 73.48.
    double AutoModuleWidth() const;
    // The bar positions of a text: six for each digit, last digit first,
    // then six for the check digit (characters other than digits skipped).
    static QVector<bool> BarPositions(const QString &text);
    // The bars of a text in the object's pixels, left to right.
    QVector<QRect> BarRects(const QString &text) const;
    // Draws the bars of text stretched from the object's size into target.
    void DrawToCanvas(plat::Canvas &canvas, const QRect &target, const QString &text);
    void DrawToCanvas(plat::Canvas &canvas) { DrawToCanvas(canvas, ClientRect(), FText); }
    // The object's own metafile, Width x Height.
    const plat::Metafile &RenderToMetafile();

    void Paint(plat::Canvas &canvas) override;

protected:
    void setBoundValue(const QString &value) override { SetText(value); }
    void drawTo(plat::Canvas &canvas, const QRect &target) override { DrawToCanvas(canvas, target, FText); }

private:
    bool FAutoSize = false;
    QString FText;
    double FBarWidth = 1.0;
    bool FLockFlag = false;
    quint16 FbStartPoint = 2;
    plat::Metafile FMetafile;
};

// Registers TQV_ZipBarcode as a stream class.
void RegisterZipBarcodeClass();
