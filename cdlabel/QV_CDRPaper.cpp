/*
 * Keeps a paper size in millimetres or inches and turns it into pixel boxes on the design surface.
 * Changing a side through a setter or AssignTo fires OnChange, which the paper box hooks in its
 * constructor, so the box resizes to the paper at its zoom and repaints. Pixel sizes go through
 * UnitsToScreenPixels at the fixed 96 pixels per inch and then the zoom. The guide shape paints
 * one outline kind with its own pen and brush, and repaints when the kind, the end-circle
 * diameter, the pen or the brush changes.
 */
#include "cdlabel/QV_CDRPaper.h"

#include "platform/Canvas.h"
#include "platform/Numbers.h"
#include "sheet/ObjectSetter.h"

namespace sorvane {

void TQV_CDRPaperSize::SetHeight(double value)
{
    // When assignChanged reports no change, Change is skipped, so an equal value never resizes the
    // paper box.
    if (!assignChanged(FHeight, value))
        return;
    Change();
}

void TQV_CDRPaperSize::SetWidth(double value)
{
    if (!assignChanged(FWidth, value))
        return;
    Change();
}

void TQV_CDRPaperSize::AssignTo(TQV_CDRPaperSize &target) const
{
    // The fields are written directly rather than through the setters, so target's handler runs
    // once even when both sides change.
    target.FHeight = FHeight;
    target.FWidth = FWidth;
    // This runs even when the copied values equal the target's old ones.
    target.Change();
}

void TQV_CDRPaperSize::Change()
{
    // An empty handler is allowed: a size with no owner only stores its values.
    if (OnChange)
        OnChange();
}

double UnitsToScreenPixels(double value, TMeasureUnit unit)
{
    // Any unit other than millimetres counts as inches. For example, 210 mm gives 210 / 25.4 * 96
    // ≈ 793.7 pixels, and 2 inches give 192.
    return unit == muMillimeters ? value / 25.4 * kScreenPixelsPerInch : value * kScreenPixelsPerInch;
}

TQV_CDWorkLabel::TQV_CDWorkLabel(plat::Component *owner) : plat::GraphicControl(owner)
{
    FPaperSize.SetMeasureUnits(muMillimeters);
    // The lambda captures this. It stays valid because the size is a member of the box and is
    // destroyed with it.
    FPaperSize.OnChange = [this] { UpdateSize(); };
}

void TQV_CDWorkLabel::SetZoomPercent(int value)
{
    // There is no equality check, so every call resizes and repaints.
    FZoomPercent = value;
    UpdateSize();
}

void TQV_CDWorkLabel::SetPaperColor(plat::TColor value)
{
    FColor = value;
    Invalidate();
}

int TQV_CDWorkLabel::PaperPixelsAt(bool horizontal, int zoomPercent)
{
    // When either side is 0, the side being asked for is stored as 148.5 (width) or 210 (height),
    // even if that side itself was not 0. StoreWidth and StoreHeight skip OnChange, so UpdateSize
    // is not re-entered from inside itself.
    if (FPaperSize.Height() == 0.0 || FPaperSize.Width() == 0.0) {
        if (horizontal)
            FPaperSize.StoreWidth(148.5);
        else
            FPaperSize.StoreHeight(210.0);
    }
    const double side = horizontal ? FPaperSize.Width() : FPaperSize.Height();
    // Example: width 148.5 mm at zoom 150 gives 148.5 / 25.4 * 96 ≈ 561.26, times 1.5 ≈ 841.9,
    // rounded to 842.
    return plat::Round(UnitsToScreenPixels(side, FPaperSize.MeasureUnits()) * zoomPercent / 100.0);
}

int TQV_CDWorkLabel::PaperPixels(bool horizontal)
{
    return PaperPixelsAt(horizontal, FZoomPercent);
}

void TQV_CDWorkLabel::UpdateSize()
{
    const int w = PaperPixels(true);
    const int h = PaperPixels(false);
    // Keeps the box's left and top; only its size follows the paper.
    SetBounds(Left(), Top(), w, h);
    Invalidate();
}

void TQV_CDWorkLabel::Paint(plat::Canvas &canvas)
{
    canvas.Brush().SetColor(FColor);
    // The shadow has no visible border; the white paper keeps a black pen.
    if (FColor == plat::clBtnShadow)
        canvas.Pen().SetColor(FColor);
    canvas.Rectangle(0, 0, Width(), Height());
}

TGuideShapes::TGuideShapes(plat::Component *owner) : plat::GraphicControl(owner)
{
    // Holds a 65 by 65 pixel default until a caller places it.
    SetBounds(0, 0, 65, 65);
    // Any edit of the pen or the brush repaints the guide.
    FPen.onChange = [this] { StyleChanged(); };
    FBrush.onChange = [this] { StyleChanged(); };
}

void TGuideShapes::SetShape(GuideShapesType value)
{
    if (!assignChanged(FShape, value))
        return;
    Invalidate();
}

void TGuideShapes::SetRadios(int value)
{
    if (!assignChanged(FRadios, value))
        return;
    Invalidate();
}

void TGuideShapes::Paint(plat::Canvas &canvas)
{
    // The canvas takes on the guide's pen and brush first, so every case below draws in the
    // guide's style.
    canvas.Pen().Assign(FPen);
    canvas.Brush().Assign(FBrush);
    const int W = Width(), H = Height();
    const int p = FPen.Width();
    const int R = FRadios;
    // q centres the end circles vertically: H 40 and R 16 give q = 12, so the circles span y 12 to
    // 28.
    const int q = plat::Round((H - R) / 2.0);
    switch (FShape) {
    case gsHLine:
        // Lines sit at p - 1, so a 1-pixel pen draws on row or column 0 and a wider pen moves in
        // by its width less one.
        canvas.MoveTo(p - 1, p - 1);
        canvas.LineTo(W, p - 1);
        break;
    case gsVLine:
        canvas.MoveTo(p - 1, p - 1);
        canvas.LineTo(p - 1, H);
        break;
    case gsRectangle:
        canvas.Rectangle(0, 0, W, H);
        break;
    case gsRoundRect:
        canvas.RoundRect(1, 1, W, H, FCornerSize, FCornerSize);
        break;
    case gsCircle:
    case gsEllipse: {
        // The shorter side is the diameter: a 60 by 40 box gives a circle from (1,1) to (40,40).
        const int m = W < H ? W : H;
        canvas.Ellipse(1, 1, m, m);
        break;
    }
    case gsLArc:
        canvas.Arc(0, H, W, 0, 0, 0, 0, H);
        break;
    case gsRArc:
        canvas.Arc(W, 0, 0, H, W, H, W, 0);
        break;
    case gsTArc:
        canvas.Arc(0, 0, W, H, W, 0, 0, 0);
        break;
    case gsBArc:
        canvas.Arc(W, H, 0, 0, 0, H, W, H);
        break;
    case gsCLArc:
        // Each end circle has diameter R. The left one starts at x 0 and the right one ends at W.
        canvas.Ellipse(0, q, R, q + R);
        break;
    case gsCRArc:
        canvas.Ellipse(W - R, q, W, q + R);
        break;
    }
}

} // namespace sorvane
