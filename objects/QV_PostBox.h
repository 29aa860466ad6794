#pragma once
// The zip-code box of an address label: six square boxes with a hyphen cell
// between the third and the fourth, each holding one character of the zip
// code. The row is laid out at 150 x 25 pixels and stretched, keeping its
// proportions, into the object's bounds.
#include "objects/BarcodeBase.h"
#include "objects/ControlProperties.h"
#include "platform/Graphics.h"

class TQV_PostBox : public TQV_BoundObject, public AlignProperty {
public:
    explicit TQV_PostBox(plat::Component *owner = nullptr);
    ~TQV_PostBox() override;

    QString className() const override { return QStringLiteral("TQV_PostBox"); }
    // The control's properties, then Font, Align, Visible, Pen, Brush,
    // FieldName, FieldFlag, ZipCode, BoxColor, BoxFlag, FocusControl,
    // Address, DataField, DataSource.
    const plat::PropertyList &publishedProperties() const override;

    plat::TPen &Pen() { return FPen; }
    plat::TBrush &Brush() { return FBrush; }
    void SetPen(const plat::TPen &v) { FPen.Assign(v); }
    void SetBrush(const plat::TBrush &v) { FBrush.Assign(v); }
    // Setters below store and repaint when the value differs.
    void SetFieldName(const QString &v);
    bool FieldFlag() const { return FFieldFlag; }
    void SetFieldFlag(bool v);
    const QString &ZipCode() const { return FZipCode; }
    void SetZipCode(const QString &v);
    plat::TColor BoxColor() const { return FBoxColor; }
    void SetBoxColor(plat::TColor v);
    // Box outlines drawn.
    bool BoxFlag() const { return FBoxFlag; }
    void SetBoxFlag(bool v);
    plat::Component *FocusControl() const { return FLinkedControl.get(); }
    void SetFocusControl(plat::Component *c) { FLinkedControl.set(this, c); }
    // Kept, streamed and copied; not drawn.
    const QString &Address() const { return FAddress; }
    void SetAddress(const QString &v) { FAddress = v; }

    // The rectangle (object pixels) the 150 x 25 row is stretched into.
    QRect FitRect() const;
    // The row of a zip code at 150 x 25.
    plat::Metafile LayoutRow(const QString &zipCode) const;
    // Draws the row of zipCode stretched from the object's size into target.
    void DrawToCanvas(plat::Canvas &canvas, const QRect &target, const QString &zipCode);
    void DrawToCanvas(plat::Canvas &canvas) { DrawToCanvas(canvas, ClientRect(), FZipCode); }
    const plat::Metafile &RenderToMetafile();
    void StyleChanged() { Invalidate(); }

    void Paint(plat::Canvas &canvas) override;

protected:
    void setBoundValue(const QString &value) override { SetZipCode(value); }
    void drawTo(plat::Canvas &canvas, const QRect &target) override { DrawToCanvas(canvas, target, FZipCode); }

private:
    plat::TPen FPen;
    plat::TBrush FBrush;
    bool FFieldFlag = false;
    QString FZipCode;
    plat::TColor FBoxColor = plat::clRed;
    bool FBoxFlag = false;
    QString FAddress;
    plat::Metafile FMetafile;
};

// Registers TQV_PostBox as a stream class.
void RegisterPostBoxClass();
