#pragma once
// What a side of a CD label kind prints: its discs, bands and panels in
// millimetres, each grown by its margin. The print clips, the question about
// labels off the printer's paper, the preview and the sample thumbnails all
// take their outlines from here.
#include "cdlabel/LabelGeometry.h"
#include "platform/Canvas.h"

#include <QPointF>
#include <QRectF>

#include <vector>

namespace sorvane {

// Edges in mm.
struct MMBox {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool isEmpty() const { return !(right > left && bottom > top); }
    bool operator==(const MMBox &) const = default;
};

// A rectangle, or an ellipse, less an elliptic hole (none when the hole's
// box is empty), in mm from the parts' origin.
struct LabelPart {
    enum Shape { Rectangle, Ellipse };
    Shape shape = Rectangle;
    MMBox box;
    MMBox hole;
    bool operator==(const LabelPart &) const = default;
};

// The parts of one print of a side, panel set or cell, and where their
// origin lies on the sheet (mm from the sheet's corner).
struct LabelParts {
    QPointF origin;
    std::vector<LabelPart> parts;

    // The parts' region, each edge put through to.x() and to.y() (mm from
    // the origin to device units); a part's hole is taken out of it and of
    // the parts before it.
    template <class To>
    plat::TRegion region(const To &to) const
    {
        const auto shape = [&to](LabelPart::Shape s, const MMBox &b) {
            return s == LabelPart::Ellipse
                       ? plat::TRegion::CreateEllipticRgn(to.x(b.left), to.y(b.top), to.x(b.right), to.y(b.bottom))
                       : plat::TRegion::CreateRectRgn(to.x(b.left), to.y(b.top), to.x(b.right), to.y(b.bottom));
        };
        plat::TRegion region;
        for (const LabelPart &p : parts) {
            const plat::TRegion part = shape(p.shape, p.box);
            region = region.isEmpty() ? part : region.combined(part, plat::RGN_OR);
            if (!p.hole.isEmpty())
                region = region.combined(shape(LabelPart::Ellipse, p.hole), plat::RGN_DIFF);
        }
        return region;
    }
    // Each part's rectangle on the sheet, moved by the printer offsets x0,
    // y0 (mm): the labels the paper question counts.
    std::vector<QRectF> onSheet(double x0 = 0, double y0 = 0) const;
};

// The margins a disc side grows by: the two centre bands, the two side bands
// and the disc (its hole narrowed by as much).
struct DiscMargins {
    double centreBands = 0, sideBands = 0, disc = 0;
};

// What the preview and the sample thumbnails show of a disc side, and of a
// jacket's panels from label number 10 on.
constexpr DiscMargins kPreviewDiscMargins{0.5, 2, 3};
constexpr double kPreviewJacketMargin = 3;

// Where a disc side's parts start on its sheet: the sheet's left and the
// kind's top, or the middle of the sheet for the second half.
QPointF DiscSideOrigin(const LabelGeometry &g, bool secondHalf);
// A disc side: its bands (those of some size) and the disc less its hole.
LabelParts DiscSideParts(const LabelGeometry &g, bool secondHalf, const DiscMargins &margins);
// A disc side in the fixed half-sheet layout of a landscape sheet printed
// turned onto portrait paper: the bands beside the disc, the disc grown by
// discMargin.
LabelParts TurnedDiscSideParts(const LabelGeometry &g, bool secondHalf, double discMargin);
// The margin of a jacket's or case's panels: 10 mm below label number 10
// (the fixed layout's marks stand there), else otherwise.
double JacketMargin(const LabelGeometry &g, double otherwise);
// A jacket's or case's two panels grown by margin (a panel the kind lists
// twice once, one of no size not at all).
LabelParts JacketParts(const LabelGeometry &g, double margin);
// Where cell k (1-based, row by row) of a mini sheet lies on the sheet.
QPointF MiniCellCorner(const LabelGeometry &g, int k);
// One mini cell whose corner lies at corner (mm from the origin): its disc
// (the whole cell for a card without one) grown by margin, less the hole
// narrowed by as much, both centred.
LabelParts MiniCellAt(const LabelGeometry &g, QPointF corner, double margin);
// The cells of a mini sheet, each at its place on the sheet.
LabelParts MiniCellParts(const LabelGeometry &g, const std::vector<int> &cells, double margin);

} // namespace sorvane
