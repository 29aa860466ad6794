#pragma once
// The paper of a CD design surface: its size in millimetres (or inches), the
// paper box that paints it at a zoom (and its shadow), and the guide outlines
// of a label kind drawn over the surface.
#include "platform/GraphicControl.h"
#include "platform/Graphics.h"

#include <functional>

namespace sorvane {

// Screen pixels per inch: fixed, so that a design reads alike on every display.
constexpr int kScreenPixelsPerInch = 96;

enum TMeasureUnit { muInchs, muMillimeters };

class TQV_CDRPaperSize {
public:
    TQV_CDRPaperSize() = default;
    double Height() const { return FHeight; }
    double Width() const { return FWidth; }
    // Store the value; the change handler runs only when it differs.
    void SetHeight(double value);
    void SetWidth(double value);
    // Direct stores without the change handler (the paper box's fallback).
    void StoreHeight(double value) { FHeight = value; }
    void StoreWidth(double value) { FWidth = value; }
    TMeasureUnit MeasureUnits() const { return FMeasureUnits; }
    void SetMeasureUnits(TMeasureUnit value) { FMeasureUnits = value; }
    // Copies width and height (not the unit) into target and runs target's
    // change handler.
    void AssignTo(TQV_CDRPaperSize &target) const;

    std::function<void()> OnChange;
    void Change();

private:
    double FHeight = 0.0;
    double FWidth = 0.0;
    TMeasureUnit FMeasureUnits = muMillimeters;
};

// The paper box: a rectangle of the paper's size at ZoomPercent. It sizes
// itself when the paper or the zoom changes.
class TQV_CDWorkLabel : public plat::GraphicControl {
public:
    explicit TQV_CDWorkLabel(plat::Component *owner = nullptr);
    QString className() const override { return QStringLiteral("TQV_CDWorkLabel"); }

    int ZoomPercent() const { return FZoomPercent; }
    void SetZoomPercent(int value);
    TQV_CDRPaperSize &PaperSize() { return FPaperSize; }
    plat::TColor PaperColor() const { return FColor; }
    void SetPaperColor(plat::TColor value);

    // Paper width (horizontal) or height in pixels at the zoom; a paper side
    // of 0 becomes 148.5 mm wide or 210 mm high first.
    int PaperPixels(bool horizontal);
    int PaperPixelsAt(bool horizontal, int zoomPercent);
    // Width and height := the paper in pixels.
    void UpdateSize();

    void Paint(plat::Canvas &canvas) override;

private:
    int FZoomPercent = 100;
    TQV_CDRPaperSize FPaperSize;
    plat::TColor FColor = plat::clWhite;
};

enum GuideShapesType {
    gsHLine, gsVLine, gsRectangle, gsRoundRect, gsCircle, gsEllipse,
    gsLArc, gsRArc, gsTArc, gsBArc, gsCLArc, gsCRArc,
};

// One guide outline of a label kind.
class TGuideShapes : public plat::GraphicControl {
public:
    explicit TGuideShapes(plat::Component *owner = nullptr);
    QString className() const override { return QStringLiteral("TGuideShapes"); }

    GuideShapesType Shape() const { return FShape; }
    void SetShape(GuideShapesType value);
    // Diameter of the end circles of gsCLArc and gsCRArc.
    int Radios() const { return FRadios; }
    void SetRadios(int value);
    plat::TPen &Pen() { return FPen; }
    plat::TBrush &Brush() { return FBrush; }
    void SetPen(const plat::TPen &pen) { FPen.Assign(pen); }
    void SetBrush(const plat::TBrush &brush) { FBrush.Assign(brush); }
    void StyleChanged() { Invalidate(); }

    void Paint(plat::Canvas &canvas) override;

private:
    GuideShapesType FShape = gsHLine;
    int FRadios = 0;
    int FCornerSize = 0; // the corner of gsRoundRect; nothing sets it
    plat::TPen FPen;
    plat::TBrush FBrush;
};

// Millimetres (or inches) to screen pixels at 100 %.
double UnitsToScreenPixels(double value, TMeasureUnit unit);

} // namespace sorvane
