#pragma once
// The gradient box: a rectangle filled with a colour gradient in one of
// twelve patterns (or one colour), with an optional outline whose top and
// left sides may differ in colour from the bottom and right ones. The word
// art fills its letters with the same painters.
#include "objects/ControlProperties.h"
#include "platform/GraphicControl.h"
#include "platform/Metafile.h"
#include "sheet/SheetObject.h"

#include <QImage>

enum TLayOutStyle : uint8_t { lsNone, lsGradient, lsAutoGradient };
const QStringList &layOutStyleNames();

enum TGradientStyle : uint8_t {
    gsTopToBottom, gsLeftToRight, gsDiagonalLT, gsDiagonalRT, gsCenterToTB, gsCenterToLR, gsCenterToLTRB,
    gsCenterToLBRT, gsRadialC, gsCenterToOut, gsDiagonalLTToRB, gsDiagonalRTToLB
};
const QStringList &gradientStyleNames();

class TQV_Gradient : public plat::GraphicControl, public ISheetObject, public AlignProperty {
public:
    explicit TQV_Gradient(plat::Component *owner = nullptr);
    ~TQV_Gradient() override;

    QString className() const override { return QStringLiteral("TQV_Gradient"); }
    // The control's properties, then Align, GradientStartColor,
    // GradientEndColor, LayOutStyle (lsNone), GradientStyle (gsTopToBottom),
    // GradBevelUpColor, GradBevelDownColor, Angle (0), BevelFlag, BevelWidth,
    // BevelToUpColor (False), rulerBevelWidth.
    const plat::PropertyList &publishedProperties() const override;

    // ---- published (writes store and repaint only when the value differs)
    plat::TColor GradientStartColor() const { return FGradientStartColor; }
    void SetGradientStartColor(plat::TColor value);
    plat::TColor GradientEndColor() const { return FGradientEndColor; }
    void SetGradientEndColor(plat::TColor value);
    TLayOutStyle LayOutStyle() const { return FLayOutStyle; }
    void SetLayOutStyle(TLayOutStyle value);
    TGradientStyle GradientStyle() const { return FGradientStyle; }
    void SetGradientStyle(TGradientStyle value);
    plat::TColor GradBevelUpColor() const { return FGradBevelUpColor; }
    void SetGradBevelUpColor(plat::TColor value);
    plat::TColor GradBevelDownColor() const { return FGradBevelDownColor; }
    void SetGradBevelDownColor(plat::TColor value);
    int Angle() const { return FAngle; }
    // Brought into 0..359 (a negative v gives |v + 360| mod 360).
    void SetAngle(int value);
    bool BevelFlag() const { return FBevelFlag; }
    void SetBevelFlag(bool value);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int value);
    bool BevelToUpColor() const { return FBevelToUpColor; }
    void SetBevelToUpColor(bool value);
    double rulerBevelWidth() const { return FrulerBevelWidth; }
    // Also sets BevelWidth := Round(value x screen pixels per inch / 25.4).
    void SetrulerBevelWidth(double value);

    // ---- drawing
    void Paint(plat::Canvas &canvas) override;
    // The fill (lsGradient, lsAutoGradient) and the outline, at the object's size.
    void DrawToCanvas(plat::Canvas &canvas);
    // The same at a size of w x h pixels with an outline of bevelWidth pixels.
    void DrawToCanvasAt(plat::Canvas &canvas, int w, int h, int bevelWidth);
    // The pattern with the colours and size given (0 or less: the object's).
    void PaintGradientAt(plat::Canvas &canvas, plat::TColor startColor, int height, int width,
                         plat::TColor endColor);
    // The outline in w x h, bevelWidth lines deep.
    void PaintOutline(plat::Canvas &canvas, int w, int h, int bevelWidth);
    const plat::Metafile &RenderToMetafile();

    // ---- work label: drawn at the target's device resolution
    void DrawOnSheet(plat::Canvas &canvas, const QRect &target, const SheetDrawContext &context) override;
    void DrawComposed(plat::Canvas &canvas, const QRect &target, const SheetComposeContext &context) override;

    // ---- quarter turn: the angle turns (word art too).
    QuarterTurnResult TurnQuarter(bool toLeft, const QuarterTurnRules &rules) override;

protected:
    // Working size: each at least 1.
    int workWidth() const { return std::max(1, Width()); }
    int workHeight() const { return std::max(1, Height()); }
    // The gradient box drawn into an image of the target's device size.
    virtual QImage renderForTarget(const plat::Canvas &canvas, const QRect &target, bool printer, int dpiX, int dpiY);

private:
    plat::TColor FGradientStartColor = plat::clBlack;
    plat::TColor FGradientEndColor = plat::clBlack;
    TLayOutStyle FLayOutStyle = lsNone;
    TGradientStyle FGradientStyle = gsTopToBottom;
    plat::TColor FGradBevelUpColor = plat::clBlack;
    plat::TColor FGradBevelDownColor = plat::clBlack;
    int FAngle = 0;
    bool FBevelFlag = false;
    int FBevelWidth = 1;
    bool FBevelToUpColor = false;
    double FrulerBevelWidth = 0.2;
    plat::Metafile FMetafile;

    template <class T>
    friend struct GradientPropertyAdder;
};

// Registers TQV_Gradient as a stream class.
void RegisterGradientClass();
