#pragma once
// The picture object: an image control whose displayed picture may be a
// clipped copy of a second picture (SrcImage) through a rectangle, rounded
// rectangle or ellipse, with the per-record names and the millimetre
// position kept for the document.
#include "objects/ControlProperties.h"
#include "platform/GraphicControl.h"
#include "platform/Picture.h"
#include "sheet/SheetObject.h"

enum TClipStyle : uint8_t { csNone, csRoundRect, csEllipse };

class TQV_DBImage : public plat::GraphicControl, public ISheetObject, public MpPlaceProperties {
public:
    explicit TQV_DBImage(plat::Component *owner = nullptr);
    ~TQV_DBImage() override;

    QString className() const override { return QStringLiteral("TQV_DBImage"); }
    // The control's properties, the image control's (AutoSize, Center,
    // IncrementalDisplay, Picture.Data, Proportional, Stretch, Transparent),
    // then ImagePath, ExtName, FieldName, FieldFlag, Angle, FileName, mpLeft,
    // mpTop, mpHeight, mpWidth, Fixed, RoundFlag, EllipseFlag, SrcImage.Data,
    // ClipStyle, WRoundClip, HRoundClip.
    const plat::PropertyList &publishedProperties() const override;

    // ---- image control
    plat::Picture &Picture() { return FPicture; }
    const plat::Picture &Picture() const { return FPicture; }
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool v);
    bool Center() const { return FCenter; }
    void SetCenter(bool v);
    bool IncrementalDisplay() const { return FIncrementalDisplay; }
    void SetIncrementalDisplay(bool v) { FIncrementalDisplay = v; }
    bool Proportional() const { return FProportional; }
    void SetProportional(bool v);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool v);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool v);

    // ---- own published properties
    const QString &ImagePath() const { return FImagePath; }
    void SetImagePath(const QString &v) { FImagePath = v; }
    const QString &ExtName() const { return FExtName; }
    void SetExtName(const QString &v) { FExtName = v; }
    const QString &FieldName() const { return FFieldName; }
    void SetFieldName(const QString &v) { FFieldName = v; }
    bool FieldFlag() const { return FFieldFlag; }
    void SetFieldFlag(bool v) { FFieldFlag = v; }
    int Angle() const { return FAngle; }
    void SetAngle(int v) { FAngle = v; }
    const QString &FileName() const { return FFileName; }
    void SetFileName(const QString &v) { FFileName = v; }
    bool Fixed() const { return FFixed; }
    // Stores and repaints when different.
    void SetFixed(bool v);
    bool RoundFlag() const { return FRoundFlag; }
    void SetRoundFlag(bool v) { FRoundFlag = v; }
    bool EllipseFlag() const { return FEllipseFlag; }
    void SetEllipseFlag(bool v) { FEllipseFlag = v; }
    // The source of the clipped picture; every change rebuilds Picture.
    plat::Picture &SrcImage() { return FSrcImage; }
    const plat::Picture &SrcImage() const { return FSrcImage; }
    TClipStyle ClipStyle() const { return FClipStyle; }
    // These three store and rebuild the clipped picture when different.
    void SetClipStyle(TClipStyle v);
    double WRoundClip() const { return FWRoundClip; }
    void SetWRoundClip(double v);
    double HRoundClip() const { return FHRoundClip; }
    void SetHRoundClip(double v);

    // Picture becomes a metafile of SrcImage's size holding SrcImage drawn
    // through the clip region; nothing when SrcImage is empty.
    void RebuildClippedPicture();
    // How often the clipped picture was rebuilt (tests).
    int RebuildCount() const { return m_rebuilds; }

    // The one drawing routine: Picture in target by Stretch, Proportional
    // and Center (target is the object's rectangle in the canvas's units).
    void DrawImage(plat::Canvas &canvas, const QRect &target) const;

    void Paint(plat::Canvas &canvas) override;
    void DrawOnSheet(plat::Canvas &canvas, const QRect &target, const SheetDrawContext &context) override;
    void DrawComposed(plat::Canvas &canvas, const QRect &target, const SheetComposeContext &context) override;
    // The window turns a picture's pixels (AskWindow).
    QuarterTurnResult TurnQuarter(bool, const QuarterTurnRules &) override { return QuarterTurnResult::AskWindow; }

private:
    void pictureChanged();

    plat::Picture FPicture;
    bool FAutoSize = false;
    bool FCenter = false;
    bool FIncrementalDisplay = false;
    bool FProportional = false;
    bool FStretch = false;
    bool FTransparent = false;
    QString FImagePath, FExtName, FFieldName, FFileName;
    bool FFieldFlag = false;
    int FAngle = 0;
    bool FFixed = false;
    bool FRoundFlag = false, FEllipseFlag = false;
    plat::Picture FSrcImage;
    TClipStyle FClipStyle = csNone;
    double FWRoundClip = 2.0;
    double FHRoundClip = 2.0;
    int m_rebuilds = 0;
};

// Registers TQV_DBImage as a stream class.
void RegisterDBImageClass();
