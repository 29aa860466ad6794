/*
 * Renders a small preview picture of a saved design file for a given label geometry.
 * SampleThumbnail reads the design and checks its label number against the geometry. It sizes the
 * picture in millimetres and pixels, then scales the painter so that one unit is one millimetre.
 * It clips drawing to the label's parts and draws each side's objects, converting their bounds
 * from zoomed design pixels to millimetres through SampleObjectRect. After dropping the clip, it
 * outlines the label's shape in a one-pixel pen and, except for mini labels, frames the whole
 * picture.
 */
#include "cdlabel/CdSampleThumbnail.h"

#include "cdlabel/CdDesignFile.h"
#include "cdlabel/LabelParts.h"
#include "platform/Canvas.h"
#include "platform/GraphicControl.h"
#include "platform/Numbers.h"
#include "sheet/SheetObject.h"
#include "sheet/WorkLabel.h"

#include <QPainter>

namespace sorvane {

namespace {

// Millimetres per pixel at 96 pixels per inch, about 0.2646.
constexpr double kMMPerPixel = 25.4 / 96;

int r(double v)
{
    return plat::Round(v);
}

// Parts of a label in whole millimetres, from the origin at dy.
struct WholeMM {
    double dy = 0;
    int x(double v) const { return r(v); }
    // Only y is shifted by dy, so parts of the second half land below the first.
    int y(double v) const { return r(v + dy); }
};

// The parts the preview shows of each side, each half of the sheet.
plat::TRegion discClip(const LabelGeometry &g)
{
    plat::TRegion region;
    for (const bool secondHalf : {false, true}) {
        const LabelParts side = DiscSideParts(g, secondHalf, kPreviewDiscMargins);
        const plat::TRegion half = side.region(WholeMM{side.origin.y()});
        // The first half's region is taken as is, and the second is joined to it with RGN_OR.
        region = region.isEmpty() ? half : region.combined(half, plat::RGN_OR);
    }
    return region;
}

void outlineDisc(plat::Canvas &c, const LabelGeometry &g)
{
    // The inner ellipse of diameter g[15] starts R inside the outer ellipse of diameter g[14], so
    // both share a centre. With 120 and 15, R is 52.5.
    const double R = (g[14] - g[15]) / 2;
    for (const bool secondHalf : {false, true}) {
        const double dy = DiscSideOrigin(g, secondHalf).y();
        c.Rectangle(r(g[21]), r(g[22] + dy), r(g[21] + g[19]), r(g[22] + g[20] + dy));
        c.Rectangle(r(g[23]), r(g[24] + dy), r(g[23] + g[19]), r(g[24] + g[20] + dy));
        c.Rectangle(r(g[25]), r(g[26] + dy), r(g[25] + g[27]), r(g[26] + g[28] + dy));
        c.Rectangle(r(g[29]), r(g[30] + dy), r(g[29] + g[31]), r(g[30] + g[32] + dy));
        c.Ellipse(r(g[12]), r(g[13] + dy), r(g[12] + g[14]), r(g[13] + g[14] + dy));
        c.Ellipse(r(g[12] + R), r(g[13] + R + dy), r(g[12] + R + g[15]), r(g[13] + R + g[15] + dy));
    }
}

plat::TRegion miniClip(const LabelGeometry &g)
{
    return MiniCellAt(g, QPointF(0, 0), 0).region(WholeMM{});
}

void outlineMini(plat::Canvas &c, const LabelGeometry &g)
{
    const double cx = g[gpWidth] / 2, cy = g[gpHeight] / 2, rad = g[14] / 2, h = g[15] / 2;
    // A positive g[14] draws the cell as an ellipse inset by one unit; otherwise the whole cell's
    // rectangle is drawn. The inner ellipse is drawn either way.
    if (g[14] > 0)
        c.Ellipse(r(cx - rad) + 1, r(cy - rad) + 1, r(cx + rad) - 2, r(cy + rad) - 2);
    else
        c.Rectangle(0, 0, r(g[gpWidth]), r(g[gpHeight]));
    c.Ellipse(r(cx - h) - 1, r(cy - h) - 1, r(cx + h) + 2, r(cy + h) + 2);
}

plat::TRegion jacketClip(const LabelGeometry &g)
{
    return JacketParts(g, JacketMargin(g, kPreviewJacketMargin)).region(WholeMM{});
}

void line(plat::Canvas &c, double x1, double y1, double x2, double y2)
{
    c.MoveTo(r(x1), r(y1));
    c.LineTo(r(x2), r(y2));
}

void edges(plat::Canvas &c, double left, double top, double right, double bottom)
{
    line(c, left, top, right, top);
    line(c, right, top, right, bottom);
    line(c, right, bottom, left, bottom);
    line(c, left, bottom, left, top);
}

void outlineJacket(plat::Canvas &c, const LabelGeometry &g)
{
    edges(c, g[4], g[5], g[4] + g[6], g[5] + g[7]);
    if (g[12] > 0) {
        edges(c, g[12], g[13], g[12] + g[14], g[13] + g[15]);
        c.Pen().SetStyle(plat::psDot);
        // The dotted lines run 5 mm in from each side and stop 5 mm above the bottom edge.
        line(c, g[12] + 5, g[13], g[12] + 5, g[13] + g[15] - 5);
        line(c, g[12] + g[14] - 5, g[13], g[12] + g[14] - 5, g[13] + g[15] - 5);
        c.Pen().SetStyle(plat::psSolid);
    }
    if (g[17] > 0) {
        c.Pen().SetStyle(plat::psDot);
        line(c, g[4] - 5, g[5] + g[7] / 2, g[4] + g[6] + 5, g[5] + g[7] / 2);
        c.Pen().SetStyle(plat::psSolid);
    }
}

void drawSideObjects(plat::Canvas &canvas, const CdDesignFile::SideData &side, double topOffsetMM)
{
    // One static work label serves every call as the drawing context, with "0" as its text.
    static const TQV_WorkLabel composeLabel;
    const SheetDrawContext context{composeLabel, QStringLiteral("0")};
    for (const auto &object : side.objects) {
        auto *drawn = dynamic_cast<ISheetObject *>(object.get());
        if (!drawn)
            continue;
        drawn->DrawOnSheet(canvas, SampleObjectRect(object->BoundsRect(), side.zoom, topOffsetMM), context);
    }
}

} // namespace

int SampleThumbnailTypeOf(const LabelGeometry &g)
{
    const int number = GeometryLabelNumber(g);
    switch (GeometryGroup(g)) {
    // Only label numbers 7 and 8 of group 1 get a preview. In group 2, numbers below 10 are
    // jackets and the rest are cases.
    case 1: return number == 7 || number == 8 ? sttDiscLayout : sttNone;
    case 2: return number < 10 ? sttJacket : sttCase;
    case 3: return sttMini;
    default: return sttNone;
    }
}

QRect SampleObjectRect(const QRect &objectBounds, int zoom, double topOffsetMM)
{
    // k is millimetres per design pixel at the given zoom in percent. At zoom 100, left 378 gives
    // 100 mm; at zoom 200 the same pixels give 50 mm.
    const double k = kMMPerPixel * 100 / zoom;
    const int left = r(objectBounds.left() * k);
    const int top = r(objectBounds.top() * k) + r(topOffsetMM);
    const int right = r(objectBounds.width() * k + left);
    const int bottom = r(objectBounds.height() * k + top);
    // QRect built from corners is inclusive, so one is taken off each far edge.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QImage SampleThumbnail(const QByteArray &bytes, const LabelGeometry &g, int type)
{
    if (type < sttDiscLayout || type > sttCase)
        return {};
    CdDesignFile::DesignData design;
    if (CdDesignFile::ReadDesign(bytes, design) != CdDesignFile::ReadResult::Ok)
        return {};
    // A design made for another label number yields no picture.
    if (LabelNumberKey(design.labelNumber) != LabelNumberKey(g[gpLabelNumber]))
        return {};

    // The picture's millimetres and its pixels.
    const bool mini = type == sttMini;
    const int mmWide = r(mini ? g[gpWidth] : g[gpSheetWidth]);
    const int mmHigh = r(mini ? g[gpHeight] : g[gpSheetHeight]);
    // Sizes of zero or over 5000 mm give no picture, so no empty or huge image is made.
    if (mmWide <= 0 || mmHigh <= 0 || mmWide > 5000 || mmHigh > 5000)
        return {};
    int pxWide, pxHigh;
    if (mini) {
        // The longer side gets kMiniThumbnailWidth pixels. A 40x20 mm label with a width of 80
        // gives s=2 and a picture of 80x40 pixels.
        const double s = double(kMiniThumbnailWidth) / std::max(mmWide, mmHigh);
        pxWide = std::max(1, r(mmWide * s));
        pxHigh = std::max(1, r(mmHigh * s));
    } else {
        pxHigh = kSampleThumbnailHeight;
        // Other labels get a fixed height, with the width following the sheet's proportions and
        // clamped to 1 to 4000 pixels.
        pxWide = std::clamp(r(double(kSampleThumbnailHeight) / g[gpSheetHeight] * g[gpSheetWidth]), 1, 4000);
    }
    QImage picture(pxWide, pxHigh, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // From here on, canvas coordinates are millimetres.
    painter.scale(double(pxWide) / mmWide, double(pxHigh) / mmHigh);
    {
        plat::Canvas canvas(painter);
        const plat::TRegion clip = type == sttDiscLayout ? discClip(g) : mini ? miniClip(g) : jacketClip(g);
        canvas.SelectClipRgn(&clip);
        for (std::size_t i = 0; i < design.sides.size(); ++i) {
            // In group 1 the second side is drawn at the second half's origin; single sides sit at
            // the top.
            const double dy = design.group == 1 ? DiscSideOrigin(g, i == 1).y() : 0.0;
            drawSideObjects(canvas, design.sides[i], dy);
        }
        // The clip is dropped so that the outlines, which lie on part edges, are not cut away.
        canvas.SelectClipRgn(nullptr);
        canvas.Pen().SetColor(plat::clBlack);
        // One pixel, whatever the scale.
        canvas.Pen().SetWidth(0);
        canvas.Pen().SetStyle(plat::psSolid);
        canvas.Brush().SetStyle(plat::bsClear);
        if (type == sttDiscLayout)
            outlineDisc(canvas, g);
        else if (mini)
            outlineMini(canvas, g);
        else
            outlineJacket(canvas, g);
        canvas.end();
    }
    // The transform is reset so the frame is drawn in pixels along the picture's edge.
    painter.resetTransform();
    if (!mini) {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(0, 0, pxWide - 1, pxHigh - 1);
    }
    painter.end();
    return picture;
}

} // namespace sorvane
