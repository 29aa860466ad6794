#pragma once
// A CD design surface: the paper box of a label kind at a zoom with its
// shadow, the kind's guide outlines and the design objects as graphic
// children. It renders its objects at 100 % into a canvas, clipped to the
// printable outline of the kind (disc less hole, panels, bands), and then
// lets its owner draw through OnDraw.
#include "cdlabel/LabelGeometry.h"
#include "cdlabel/LabelParts.h"
#include "cdlabel/QV_CDRPaper.h"
#include "platform/ControlContainer.h"

#include <QList>
#include <QRect>
#include <QRectF>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

class TQV_OstrelLabel;
class TQV_WorkLabel;
namespace plat {
class TRegion;
}

namespace sorvane {

enum TDrawTarget { dtScreenDraw, dtASidePreview, dtBSidePreview, dtASidePrint, dtBSidePrint };
enum TPrinterOrientation { poPortrait, poLandscape };

class TQV_CDRForm;
using TDrawEvent = std::function<void(TQV_CDRForm *sender, plat::Canvas &canvas, uint16_t zoomPercent,
                                      TDrawTarget target)>;

class TQV_CDRForm : public plat::ControlContainer {
public:
    explicit TQV_CDRForm(plat::Component *owner = nullptr);
    ~TQV_CDRForm() override;
    QString className() const override { return QStringLiteral("TQV_CDRForm"); }

    TQV_CDRPaperSize &PaperSize() { return FPaperSize; }
    TDrawEvent OnDraw;
    int ZoomPercent() const { return FZoomPercent; }
    // 0 is taken as 60. Rescales every child for the new zoom.
    void SetZoomPercent(int value);
    TPrinterOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TPrinterOrientation value) { FOrientation = value; }

    TQV_CDWorkLabel *PaperBox() const { return FPaperBox; }
    TQV_CDWorkLabel *ShadowBox() const { return FShadowBox; }

    LabelGeometry Geometry{};
    int FirstCell = 1;       // print range of a mini-disc sheet (1-based)
    int CellCount = 0;
    bool DrawEvents = true;  // clear while printing: no OnDraw, word art at printer resolution
    bool RotatedPrint = false;
    double Bleed = 2.0;      // mm
    double PrintMargin = 0.0; // mm
    int PrinterDpi = 600;    // resolution of pictures drawn while DrawEvents is clear
    // Where a running print puts the paper: the printer offsets X0, Y0 (mm)
    // and the printer's physical offset (device pixels). The print routines
    // set them before raising OnDraw with a print target.
    double PrintX0 = 0.0;
    double PrintY0 = 0.0;
    QPoint PrintPhysicalOffset;
    // Runs after the zoom or the paper size changed (the owner places its
    // guides again).
    std::function<void(TQV_CDRForm *sender)> OnLayoutChanged;

    // Millimetres to screen pixels at 100 %, rounded (halves to even).
    static int MMToScreenPixels(double mm);

    // Renderings of the three kind groups (disc sides, jacket or case, one
    // mini-disc cell) into canvas at 100 %.
    void ClipLabelSide(plat::Canvas &canvas);
    void ClipJacket(plat::Canvas &canvas);
    void ClipDiscSide(plat::Canvas &canvas);

    // Printing onto a printer page (canvas in device pixels at the printer's
    // resolutions, its origin at the printable area's corner, physicalOffset
    // that corner's distance from the paper's edge). X0 and Y0 are the printer
    // offsets in mm. Each object is drawn by its own routine at the printer's
    // resolution under the print clip. OnDraw is held back while a side or a
    // mini sheet prints (DrawEvents is restored on every path).
    // Disc side: the first or the second half of the sheet; RotatedPrint
    // chooses the turned layout of a landscape sheet on portrait paper.
    void PrintSide(plat::Canvas &canvas, QPoint physicalOffset, bool secondHalf, double X0, double Y0);
    // Jacket or case sheet; below label number 10 OnDraw prints the marks.
    void PrintJacket(plat::Canvas &canvas, QPoint physicalOffset, double X0, double Y0);
    // Cells FirstCell .. FirstCell + CellCount - 1 of a mini-disc sheet, row by row.
    void PrintMiniSheet(plat::Canvas &canvas, QPoint physicalOffset, double X0, double Y0);
    // The cells PrintMiniSheet prints (1-based, row by row).
    QList<int> PrintedMiniCells() const;
    // What each print puts on the sheet, its clip and the labels the paper
    // question counts: a disc side on the first or the second half (turned
    // under RotatedPrint), the jacket's panels, the mini sheet's printed
    // cells, each grown by PrintMargin by its kind's rule.
    LabelParts PrintedSideParts(bool secondHalf) const;
    LabelParts PrintedJacketParts() const;
    LabelParts PrintedMiniParts() const;

    // Every design object at 100 % (offset by millimetres).
    void RenderObjects(plat::Canvas &canvas);
    void RenderObjectsOffset(plat::Canvas &canvas, double xOffsetMM, double yOffsetMM);
    // Where an object lies at 100 %, from the paper box's corner.
    QRect ObjectRect100(const plat::GraphicControl *object, double xOffsetMM = 0, double yOffsetMM = 0) const;

    // Puts a child read with bounds as shown at zoom where the present
    // zoom shows it, fonts included; a design object keeps the exact
    // rectangle at 100 % those bounds give, so that reading it again and
    // again never drifts.
    void PlaceReadObject(plat::GraphicControl *object, const QRect &bounds, int zoom);
    // The paper box's corner at 100 %.
    QPoint PaperCornerAt100() const;
    // Runs run with each design object of the list that stands on a surface
    // at its rectangle at 100 % there (the paper's corner at 100 % too) with
    // its fonts at 100 % and the sizes at 100 % it lacks kept, whatever the
    // zoom shown (100 % too); afterwards each is as it was. The others stay.
    static void AtHundredPercent(const QList<plat::GraphicControl *> &objects, const std::function<void()> &run);
    // How many objects have their rectangle at 100 % kept (an object's goes with it).
    int KeptPlaceCount() const { return int(FPlaced.size()); }

    // The change handler of PaperSize: the paper box takes the size, the
    // shadow 1 mm more each way, and the surface repaints.
    void PaperSizeChanged();

private:
    // Draws every design object, standing at its size at 100 %, into the
    // rectangle place() makes of its rectangle at 100 % (offset by
    // millimetres); printer: pictures at the printer's resolutions.
    void renderObjects(plat::Canvas &canvas, const std::function<QRect(const QRect &)> &place, bool printer, int dpiX,
                       int dpiY, double xOffsetMM = 0, double yOffsetMM = 0);
    void printStraight(plat::Canvas &canvas, QPoint physicalOffset, double x0, double y0);
    void printTurned(plat::Canvas &canvas, QPoint physicalOffset, bool secondHalf, double X0, double Y0);
    void rescaleChildren(double horizontal, double vertical, int oldZoom);
    void notification(plat::Component *c, plat::Operation op) override;
    // The objects clipped to region, then the OnDraw outlines (clipped too
    // unless outlinesUnclipped).
    void clipAndDraw(plat::Canvas &canvas, const plat::TRegion &region, double xOffsetMM, double yOffsetMM,
                     TDrawTarget target, bool outlinesUnclipped = false);

    // A design object's rectangle at 100 % (from the paper's corner) and the
    // bounds its last zoom gave it there.
    struct Placed {
        std::weak_ptr<void> alive;
        QRectF at100;
        QRect placed;
        QPoint paper;
        int zoom = 0;
    };
    Placed *placedAt100(const plat::GraphicControl *object);
    // The record of an object, made when it has none; it goes when the object does.
    Placed &placeRecord(plat::GraphicControl *object);
    // Its record while it stands where the present zoom put it, else null.
    const Placed *unmovedAt100(const plat::GraphicControl *object) const;
    std::unordered_map<const plat::GraphicControl *, Placed> FPlaced;

    TQV_CDRPaperSize FPaperSize;
    int FZoomPercent = 60;
    TPrinterOrientation FOrientation = poPortrait;
    TQV_CDWorkLabel *FShadowBox = nullptr;
    TQV_CDWorkLabel *FPaperBox = nullptr;
    // What the objects' drawing routine may consult (no data lists here).
    std::unique_ptr<TQV_WorkLabel> FComposeLabel;
};

// The zoom of the surface an object lies on; 100 for one off a surface.
int SurfaceZoomOf(const plat::GraphicControl *object);
// Sets a line's font size at 100 % and shows it at zoom.
void SetCurvedLineSize(TQV_OstrelLabel &label, int line, int size100, int zoom);
// An object's fonts at zoom, as a change of its surface's zoom from
// shownZoom sets them (objects whose fonts follow the zoom, old-format
// labels, others whose hint holds their size at 100 %); other objects stay
// as they are.
void ZoomObjectFonts(plat::GraphicControl &object, int shownZoom, int zoom);

} // namespace sorvane
