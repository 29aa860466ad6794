#pragma once
// Shared parts of the barcode objects. Neither class publishes a property:
// each object names its own properties, in its own order, in its own
// publishedProperties().
//
// TQV_BoundObject: a sheet object bound to a data-list field (FieldName,
// DataField, DataSource) with one linked control (WinControl, or FocusControl
// for the zip-code box); both references are dropped when their component
// goes.
//
// TQV_ControlBarcode: the 1D and 2D barcodes, whose properties go into our
// barcode control (platform/BarcodeControl.h), which draws the symbol as
// vectors at the target's resolution. Records of the barcode list reach it
// through FieldName and SetCaption.
#include "platform/BarcodeControl.h"
#include "platform/ComponentRef.h"
#include "platform/GraphicControl.h"
#include "platform/Metafile.h"
#include "sheet/SheetObject.h"

// Object pixels stretched onto the device rectangle of a drawing target.
struct DeviceStretch {
    QRectF device;
    double sx = 1, sy = 1;
    QRectF map(double x, double y, double w, double h) const
    {
        return QRectF(device.left() + x * sx, device.top() + y * sy, w * sx, h * sy);
    }
};

class TQV_BoundObject : public plat::GraphicControl, public ISheetObject {
public:
    using plat::GraphicControl::GraphicControl;

    const QString &FieldName() const { return FFieldName; }
    void SetFieldName(const QString &v) { FFieldName = v; }
    const QString &DataField() const { return FDataField; }
    void SetDataField(const QString &v) { FDataField = v; }
    plat::Component *DataSource() const { return FDataSource.get(); }
    void SetDataSource(plat::Component *c) { FDataSource.set(this, c); }

    // The bound field's value (when there is one) becomes the object's
    // value; then the object is drawn into target.
    void DrawOnSheet(plat::Canvas &canvas, const QRect &target, const SheetDrawContext &context) override;
    void DrawComposed(plat::Canvas &canvas, const QRect &target, const SheetComposeContext &context) override;

protected:
    // The bound field's value on the screen sheet: by default from the work
    // label's active data list.
    virtual bool boundValue(const SheetDrawContext &context, QString &value) const;
    // Makes value the object's own (Text, ZipCode, Caption).
    virtual void setBoundValue(const QString &value) = 0;
    // Draws the object's own value into target.
    virtual void drawTo(plat::Canvas &canvas, const QRect &target) = 0;
    void notification(plat::Component *c, plat::Operation op) override;
    // The device rectangle target covers and the object's pixels stretched
    // onto it; false when there is nothing to draw.
    bool deviceTarget(plat::Canvas &canvas, const QRect &target, DeviceStretch &stretch) const;

    QString FFieldName;
    QString FDataField;
    plat::ComponentRef FDataSource;
    plat::ComponentRef FLinkedControl;
};

class TQV_ControlBarcode : public TQV_BoundObject {
public:
    // Setters store a changed value, refresh and repaint.
    int PixelsPerInch() const { return FPixelsPerInch; }
    bool LockFlag() const { return FLockFlag; }
    void SetLockFlag(bool v) { FLockFlag = v; }
    const QString &Caption() const { return FCaption; }
    void SetCaption(const QString &v);
    int Orientation() const { return FOrientation; }
    void SetOrientation(int v);
    // Pixels in, mm kept: Round(pixels x 25.4 / PixelsPerInch x 100) / 100.
    double ImageWidth() const { return FImageWidth; }
    double ImageHeight() const { return FImageHeight; }
    void SetImageWidth(double pixels);
    void SetImageHeight(double pixels);
    // What the next refresh stores for the present size: streams carry
    // these, so that a value read back (which a refresh replaces) never
    // makes a second save differ from the first.
    double ImageWidthOfSize() const;
    double ImageHeightOfSize() const;
    plat::TColor BackColor() const { return FBackColor; }
    void SetBackColor(plat::TColor v);
    plat::TColor ForeColor() const { return FForeColor; }
    void SetForeColor(plat::TColor v);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool v);
    plat::Component *WinControl() const { return FLinkedControl.get(); }
    void SetWinControl(plat::Component *c) { FLinkedControl.set(this, c); }

    // Pushes the properties into the control.
    virtual void RefreshPicture() = 0;
    // "OK" for a valid barcode, else the control's text for its error.
    QString GetErrorText();
    plat::BarcodeControl &Control() { return FControl; }

    // ---- merging: the field comes from the barcode list
    QString BoundField() const override { return FieldName(); }
    bool BoundToBarcodeList() const override { return true; }
    bool KeepsListOpen() const override { return true; }
    void TakeBoundValue(const QString &value, const QString &) override { SetCaption(value); }

    // ---- drawing: one routine for every target
    void DrawBarcode(plat::Canvas &canvas, const QRect &target);
    void Paint(plat::Canvas &canvas) override;
    // A bound barcode draws its field of the barcode list's current record
    // when the list has it; the caption is left as it was.
    void DrawComposed(plat::Canvas &canvas, const QRect &target, const SheetComposeContext &context) override;

protected:
    TQV_ControlBarcode(plat::Component *owner, plat::BarcodeControl::Dimension dimension, const QString &caption,
                       double imageSize);

    // A bound barcode shows its field of the barcode list's current record.
    bool boundValue(const SheetDrawContext &context, QString &value) const override;
    void setBoundValue(const QString &value) override { SetCaption(value); }
    void drawTo(plat::Canvas &canvas, const QRect &target) override { DrawBarcode(canvas, target); }

    // A property changed: refresh and repaint.
    virtual void changed();
    // Draws what the control holds (no refresh).
    void drawControl(plat::Canvas &canvas, const QRect &target);

    int FPixelsPerInch = 96;
    bool FLockFlag = false;
    QString FCaption;
    int FOrientation = 0;
    double FImageHeight = 0, FImageWidth = 0;
    plat::TColor FBackColor = plat::clWhite;
    plat::TColor FForeColor = plat::clBlack;
    bool FTransparent = false;

    plat::BarcodeControl FControl;
    plat::Metafile FMetafile;
};
