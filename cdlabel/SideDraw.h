#pragma once
// The guides and marks of a CD label kind. On screen the guide shapes that lie
// above the paper box are placed and sized from the kind's numbers; into a
// preview or a printed page the same outlines are drawn with lines, ellipses
// and rectangles. Every position is in millimetres from the paper's corner.
#include "cdlabel/LabelGeometry.h"

#include <QPoint>
#include <QPointF>
#include <QString>

#include <array>

namespace plat {
class Canvas;
}

namespace sorvane {

class TGuideShapes;

// Millimetres from the paper's corner to the units of one canvas.
class MMToPixels {
public:
    // The screen at a zoom, at 96 pixels per inch; a preview is zoom 100.
    static MMToPixels Screen(int zoomPercent);
    // A printed page: the paper's corner lies X0, Y0 mm from the page's, and
    // the canvas starts at the printer's physical offset (device pixels).
    static MMToPixels Printer(int dpiX, int dpiY, double x0MM, double y0MM, QPoint physicalOffset);

    // Positions (with the origin and the offset) and lengths (without).
    int x(double mm) const;
    int y(double mm) const;
    int width(double mm) const;
    int height(double mm) const;
    // Vertical resolution (points of a font).
    int dpiY() const { return m_dpiY; }

private:
    MMToPixels(int dpiX, int dpiY, int zoomPercent, double x0, double y0, QPoint offset)
        : m_dpiX(dpiX), m_dpiY(dpiY), m_zoom(zoomPercent), m_x0(x0), m_y0(y0), m_offset(offset)
    {
    }
    double scaled(double mm, int dpi) const;

    int m_dpiX, m_dpiY, m_zoom;
    double m_x0, m_y0;
    QPoint m_offset;
};

// The guide shapes of one disc side, of the jacket and of the mini sheet.
struct SideGuideSet {
    TGuideShapes *BigCircle = nullptr;
    TGuideShapes *SmallCircle = nullptr;
    TGuideShapes *TopRect1 = nullptr;
    TGuideShapes *TopRect2 = nullptr;
    TGuideShapes *LeftRect = nullptr;
    TGuideShapes *RightRect = nullptr;
};
struct JacketGuideSet {
    std::array<TGuideShapes *, 10> Shape{}; // GuideShape1 to GuideShape10
    TGuideShapes *Center = nullptr;
};
struct MiniGuideSet {
    TGuideShapes *BigCircle = nullptr;
    TGuideShapes *SmallCircle = nullptr;
};

// Screen passes at a zoom. paperOrigin is the paper box's corner on the
// surface: disc sides add its left to every left and its top to the bands'
// tops (not to the circles'); the jacket adds only its left; the mini sheet
// adds nothing.
void PlaceSideGuides(const SideGuideSet &guides, const LabelGeometry &g, int zoomPercent, QPoint paperOrigin);
void PlaceJacketGuides(const JacketGuideSet &guides, const LabelGeometry &g, int zoomPercent, QPoint paperOrigin);
// Shows both circles; answers the disc's corner in millimetres.
QPointF PlaceMiniGuides(const MiniGuideSet &guides, const LabelGeometry &g, int zoomPercent);

// Drawn passes, with the canvas's pen and brush unless said otherwise.
// Disc side: disc outline, the hole filled with the brush colour, the bands.
void DrawSideOutlines(plat::Canvas &canvas, const LabelGeometry &g, const MMToPixels &to);
// Jacket by its numbers: corner marks of both panels (the second only when
// it has a left), dotted fold lines and the dotted middle line.
void DrawJacketMarks(plat::Canvas &canvas, const LabelGeometry &g, const MMToPixels &to);
// Jacket in the fixed layout of an A4 sheet: the texts (top-left corners at
// the points) in fontName at 12 points, corner marks and fold lines.
struct JacketTexts {
    QString fontName;
    QString cutting;
    QString fold;
};
void DrawFixedJacketMarks(plat::Canvas &canvas, const JacketTexts &texts, const MMToPixels &to);
// One mini-disc cell 2 mm in from the corner: the disc (a round rectangle of
// the cell when the outer diameter is 0) and the hole, black.
void DrawMiniOutline(plat::Canvas &canvas, const LabelGeometry &g, const MMToPixels &to);

} // namespace sorvane
