#include "cdlabel/QV_CDRForm.h"

#include "legacy/GuideLabel.h"
#include "objects/QV_TextEdit.h"
#include "platform/Canvas.h"
#include "platform/Numbers.h"
#include "sheet/SheetObject.h"
#include "sheet/WorkLabel.h"

namespace sorvane {

namespace {

struct MMRect {
    double left, top, right, bottom;
    MMRect grown(double g) const { return {left - g, top - g, right + g, bottom + g}; }
};

MMRect boxAt(double left, double top, double width, double height)
{
    return {left, top, left + width, top + height};
}

plat::TRegion rectRegion(const MMRect &r)
{
    return plat::TRegion::CreateRectRgn(TQV_CDRForm::MMToScreenPixels(r.left), TQV_CDRForm::MMToScreenPixels(r.top),
                                        TQV_CDRForm::MMToScreenPixels(r.right),
                                        TQV_CDRForm::MMToScreenPixels(r.bottom));
}

plat::TRegion ellipseRegion(const MMRect &r)
{
    return plat::TRegion::CreateEllipticRgn(TQV_CDRForm::MMToScreenPixels(r.left),
                                            TQV_CDRForm::MMToScreenPixels(r.top),
                                            TQV_CDRForm::MMToScreenPixels(r.right),
                                            TQV_CDRForm::MMToScreenPixels(r.bottom));
}

void add(plat::TRegion &region, const plat::TRegion &part)
{
    region = region.combined(part, plat::RGN_OR);
}

// A hole whose rectangle has crossed over (narrowed below nothing) removes nothing.
void removeHole(plat::TRegion &region, const MMRect &hole)
{
    if (hole.right <= hole.left || hole.bottom <= hole.top)
        return;
    region = region.combined(ellipseRegion(hole), plat::RGN_DIFF);
}

} // namespace

TQV_CDRForm::TQV_CDRForm(plat::Component *owner) : plat::ControlContainer(owner)
{
    SetColor(plat::clGray);
    FShadowBox = new TQV_CDWorkLabel(this);
    FShadowBox->SetParent(this);
    FPaperBox = new TQV_CDWorkLabel(this);
    FPaperBox->SetParent(this);
    FPaperSize.SetMeasureUnits(muMillimeters);
    FPaperSize.SetWidth(149.5);
    FPaperSize.SetHeight(210.0);
    FPaperSize.OnChange = [this] { PaperSizeChanged(); };
    PaperSizeChanged();
    SetZoomPercent(60);
}

TQV_CDRForm::~TQV_CDRForm() = default;

int TQV_CDRForm::MMToScreenPixels(double mm)
{
    return plat::Round(mm / 25.4 * kScreenPixelsPerInch);
}

void TQV_CDRForm::PaperSizeChanged()
{
    FPaperSize.AssignTo(FPaperBox->PaperSize());
    const int oneMM = MMToScreenPixels(1.0);
    FShadowBox->SetBounds(oneMM, oneMM, FShadowBox->Width(), FShadowBox->Height());
    FShadowBox->SetPaperColor(plat::clBtnShadow);
    FShadowBox->PaperSize().StoreWidth(FPaperBox->PaperSize().Width() + 1.0);
    FShadowBox->PaperSize().StoreHeight(FPaperBox->PaperSize().Height() + 1.0);
    FShadowBox->PaperSize().Change();
    Invalidate();
    if (OnLayoutChanged)
        OnLayoutChanged(this);
}

void TQV_CDRForm::SetZoomPercent(int value)
{
    if (value == 0)
        value = 60;
    // The factors compare the paper box as it is with its size at the new zoom.
    const int oldWidth = FPaperBox->Width();
    const int oldHeight = FPaperBox->Height();
    const int newWidth = FPaperBox->PaperPixelsAt(true, value);
    const int newHeight = FPaperBox->PaperPixelsAt(false, value);
    FZoomPercent = value;
    FPaperBox->SetZoomPercent(value);
    FShadowBox->SetZoomPercent(value);
    if (oldWidth > 0 && oldHeight > 0 && newWidth > 0 && newHeight > 0)
        rescaleChildren(double(oldWidth) / newWidth, double(oldHeight) / newHeight);
    Invalidate();
    if (OnLayoutChanged)
        OnLayoutChanged(this);
}

void TQV_CDRForm::rescaleChildren(double horizontal, double vertical)
{
    const int zoom = FZoomPercent;
    const QList<plat::GraphicControl *> children = controls();
    for (plat::GraphicControl *c : children) {
        const int left = plat::Round(c->Left() / horizontal);
        const int top = plat::Round(c->Top() / vertical);
        if (c == FPaperBox || c == FShadowBox) {
            // Their size follows their own zoom.
            c->SetBounds(left, top, c->Width(), c->Height());
            continue;
        }
        c->SetBounds(left, top, plat::Round(c->Width() / horizontal), plat::Round(c->Height() / vertical));
        if (auto *g = dynamic_cast<TGuideShapes *>(c)) {
            if (g->Shape() == gsCLArc || g->Shape() == gsCRArc)
                g->SetRadios(plat::Round(g->Radios() / horizontal));
        } else if (auto *old = dynamic_cast<TGuideLabel *>(c)) {
            old->Font().SetSize(plat::Round(old->ImsiFontSize * zoom / 100.0));
        } else if (auto *text = dynamic_cast<TQV_TextEdit *>(c)) {
            text->Font().SetSize(plat::Round(text->ImsiFontSize() * zoom / 100.0));
            text->SetImsiZoom(zoom);
            text->SetBounds(left, top, text->Width(), text->Height());
        } else if (!c->Hint().isEmpty()) {
            bool ok = false;
            const int size100 = c->Hint().trimmed().toInt(&ok);
            const int size = ok ? plat::Round(size100 * zoom / 100.0) : 0;
            if (size != 0)
                c->Font().SetSize(size);
        }
    }
}

QRect TQV_CDRForm::ObjectRect100(const plat::GraphicControl *object, double xOffsetMM, double yOffsetMM) const
{
    const double z = FZoomPercent / 100.0;
    const double left = (object->Left() - FPaperBox->Left()) / z + xOffsetMM * kScreenPixelsPerInch / 25.4;
    const double top = (object->Top() - FPaperBox->Top()) / z + yOffsetMM * kScreenPixelsPerInch / 25.4;
    const int l = plat::Round(left);
    const int t = plat::Round(top);
    const int r = plat::Round(object->Width() / z + left);
    const int b = plat::Round(object->Height() / z + top);
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

void TQV_CDRForm::RenderObjects(plat::Canvas &canvas)
{
    RenderObjectsOffset(canvas, 0, 0);
}

void TQV_CDRForm::RenderObjectsOffset(plat::Canvas &canvas, double xOffsetMM, double yOffsetMM)
{
    if (!FComposeLabel)
        FComposeLabel = std::make_unique<TQV_WorkLabel>();
    SheetComposeContext context{*FComposeLabel, QString()};
    context.preview = DrawEvents;
    context.deviceDpiX = context.deviceDpiY = DrawEvents ? kScreenPixelsPerInch : PrinterDpi;
    const QList<plat::GraphicControl *> children = controls();
    for (plat::GraphicControl *c : children) {
        auto *object = dynamic_cast<ISheetObject *>(c);
        if (!object)
            continue; // paper boxes, guides
        object->DrawComposed(canvas, ObjectRect100(c, xOffsetMM, yOffsetMM), context);
    }
}

void TQV_CDRForm::clipAndDraw(plat::Canvas &canvas, const plat::TRegion &region, double xOffsetMM,
                              double yOffsetMM, TDrawTarget target)
{
    canvas.SelectClipRgn(&region);
    RenderObjectsOffset(canvas, xOffsetMM, yOffsetMM);
    if (DrawEvents && OnDraw) {
        canvas.Brush().SetStyle(plat::bsClear);
        OnDraw(this, canvas, uint16_t(FZoomPercent), target);
        canvas.Brush().SetStyle(plat::bsSolid);
    }
}

void TQV_CDRForm::ClipLabelSide(plat::Canvas &canvas)
{
    const LabelGeometry &g = Geometry;
    plat::TRegion region;
    add(region, rectRegion(boxAt(g[gpBand1Left], g[gpBand1Top], g[gpBandWidth], g[gpBandHeight]).grown(0.5)));
    add(region, rectRegion(boxAt(g[gpBand2Left], g[gpBand2Top], g[gpBandWidth], g[gpBandHeight]).grown(0.5)));
    add(region, rectRegion(boxAt(g[gpLeftBandLeft], g[gpLeftBandTop], g[gpLeftBandWidth], g[gpLeftBandHeight]).grown(2)));
    add(region,
        rectRegion(boxAt(g[gpRightBandLeft], g[gpRightBandTop], g[gpRightBandWidth], g[gpRightBandHeight]).grown(2)));
    const double outer = g[gpOuterDiameter];
    add(region, ellipseRegion(boxAt(g[gpDiscLeft], g[gpDiscTop], outer, outer).grown(3)));
    const double hole = g[gpHoleDiameter];
    const double inset = (outer - hole) / 2;
    removeHole(region, boxAt(g[gpDiscLeft] + inset, g[gpDiscTop] + inset, hole, hole).grown(-3));
    clipAndDraw(canvas, region, 0, 0, dtASidePreview);
}

void TQV_CDRForm::ClipJacket(plat::Canvas &canvas)
{
    const LabelGeometry &g = Geometry;
    const bool wide = GeometryLabelNumber(g) < 10;
    const double m = wide ? 10 : 3;
    plat::TRegion region;
    add(region, rectRegion(boxAt(g[gpLeft], g[gpTop], g[gpWidth], g[gpHeight]).grown(m)));
    add(region, rectRegion(boxAt(g[12], g[13], g[14], g[15]).grown(m)));
    clipAndDraw(canvas, region, 0, 0, wide ? dtASidePreview : dtBSidePreview);
}

void TQV_CDRForm::ClipDiscSide(plat::Canvas &canvas)
{
    const LabelGeometry &g = Geometry;
    const double b = Bleed;
    const double w = g[gpWidth], h = g[gpHeight];
    const double cx = b + w / 2, cy = b + h / 2;
    plat::TRegion region;
    const double outer = g[gpOuterDiameter];
    if (outer > 0) {
        const double d = outer + 2 * b;
        add(region, ellipseRegion(boxAt(cx - d / 2, cy - d / 2, d, d)));
    } else {
        add(region, rectRegion(boxAt(0, 0, w + 2 * b, h + 2 * b)));
    }
    const double hole = g[gpHoleDiameter] - 2 * b;
    removeHole(region, boxAt(cx - hole / 2, cy - hole / 2, hole, hole));
    clipAndDraw(canvas, region, b, b, dtASidePreview);
}

} // namespace sorvane
