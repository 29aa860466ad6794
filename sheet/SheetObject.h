#pragma once
// What the work label needs of the design objects and of the main window's
// page controls, which live in higher layers and implement these.
#include <QRect>
#include <QString>

namespace plat {
class Canvas;
class ControlContainer;
}
class TQV_WorkLabel;

// What a drawing on the screen sheet may consult.
struct SheetDrawContext {
    const TQV_WorkLabel &workLabel; // its DataGrid and BarcodeGrid feed bound objects
    QString dbNull;                 // label.dat [Option] "dbnull" ("0" when missing)
};

// A design object as the work label sees it. Object classes derive from
// plat::GraphicControl and from this; the work label finds it by dynamic_cast.
class ISheetObject {
public:
    virtual ~ISheetObject() = default;
    // Font size at a zoom from the size at 100 % (one-line labels, serial
    // numbers, text boxes, 1D barcodes); the others do nothing.
    virtual void ApplyZoomFont(int zoomPercent) { (void)zoomPercent; }
    // After the work label has re-laid the objects for a new zoom (the free
    // shape clears its Tag).
    virtual void ZoomRelaidOut() {}
    // Draws the object stretched into target on the screen sheet (master
    // objects under the label). Bound objects take their field of the current
    // record when the list has it and keep their text otherwise.
    virtual void DrawOnSheet(plat::Canvas &canvas, const QRect &target, const SheetDrawContext &context) = 0;
};

// A page control of the main window: pages of label panels.
class ISheetPageControl {
public:
    virtual ~ISheetPageControl() = default;
    virtual int PageCount() const = 0;
    // Controls of a page (its label panels), in child order.
    virtual int PanelCount(int page) const = 0;
    virtual plat::ControlContainer *Panel(int page, int index) const = 0;
};
