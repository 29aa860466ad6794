#pragma once
// The sheet object of an open label document: on screen the one label being
// edited, a graphic control at (0, 0) of the work space behind the design
// objects. It owns the stock geometry, the zoom and the print parameters,
// paints the label body with its shadow, grid, index frames, background
// picture and master objects, and re-lays the objects when the zoom changes.
#include "platform/GraphicControl.h"
#include "platform/Metafile.h"
#include "sheet/LabelSize.h"
#include "sheet/SheetObject.h"
#include "sheet/SheetPicture.h"

#include <optional>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class TQV_DBGrid;
class IMergeCursor;
namespace plat {
class PrintSink;
enum class PrintOrientation;
}

// Outcome of a print run: pages handed to the sink, or the failure's text.
struct PrintResult {
    bool ok = true;
    int64_t pages = 0;
    QString message;
};

class TQV_WorkLabel : public plat::GraphicControl {
public:
    explicit TQV_WorkLabel(plat::Component *owner = nullptr);
    ~TQV_WorkLabel() override;

    QString className() const override { return QStringLiteral("TQV_WorkLabel"); }
    // The control's properties, then ZoomPercent (100), LabelSize.*, Color
    // (clWhite), LeftMargin, TopMargin, LabelCount, FromLabel, PrintStartPage,
    // PrintEndPage, Gridflag (False), GridWidth, GridColor (clGray), RulerLP,
    // RulerTP, PartPrint (False), StartRow, StartColumn, CutLine (False),
    // PrintSheet, PrintLabelPaper, ShadowFlag, BackImage.Picture.Data.
    const plat::PropertyList &publishedProperties() const override;
    void loaded() override;
    // The paint box's own published properties that this class does not keep
    // (Align, Font.*, Visible, events ...) are skipped when read.
    bool acceptUnknownProperty(const QString &path, const plat::StreamValue &value) override;

    // ---- published
    uint16_t ZoomPercent() const { return FZoomPercent; }
    // When different: store; re-lay the objects when RelayoutOnZoom; resize
    // to the sheet; repaint.
    void SetZoomPercent(uint16_t value);
    TQV_LabelSize *LabelSize() const { return FLabelSize.get(); }
    // Takes over a stock (a document's); the work label resizes to it.
    void SetLabelSize(std::unique_ptr<TQV_LabelSize> labelSize);
    // Hands the stock over to another owner; a new empty one takes its place.
    std::unique_ptr<TQV_LabelSize> TakeLabelSize();
    // Color() and SetColor() of the control: the label body's fill.
    double LeftMargin() const { return FLeftMargin; }
    void SetLeftMargin(double v) { FLeftMargin = v; }
    double TopMargin() const { return FTopMargin; }
    // Stores value - 1.0 (when that differs).
    void SetTopMargin(double value);
    uint16_t LabelCount() const { return FLabelCount; }
    void SetLabelCount(uint16_t v) { FLabelCount = v; }
    uint16_t FromLabel() const { return FFromLabel; }
    // Also stores the value into StartColumn.
    void SetFromLabel(uint16_t value);
    uint16_t PrintStartPage() const { return FPrintStartPage; }
    void SetPrintStartPage(uint16_t v) { FPrintStartPage = v; }
    uint16_t PrintEndPage() const { return FPrintEndPage; }
    void SetPrintEndPage(uint16_t v) { FPrintEndPage = v; }
    bool Gridflag() const { return FGridflag; }
    void SetGridflag(bool value);
    double GridWidth() const { return FGridWidth; }
    void SetGridWidth(double value);
    plat::TColor GridColor() const { return FGridColor; }
    void SetGridColor(plat::TColor value);
    double RulerLP() const { return FRulerLP; }
    void SetRulerLP(double v) { FRulerLP = v; }
    double RulerTP() const { return FRulerTP; }
    void SetRulerTP(double v) { FRulerTP = v; }
    bool PartPrint() const { return FPartPrint; }
    void SetPartPrint(bool v) { FPartPrint = v; }
    uint16_t StartRow() const { return FStartRow; }
    void SetStartRow(uint16_t v) { FStartRow = v; }
    uint16_t StartColumn() const { return FStartColumn; }
    void SetStartColumn(uint16_t v) { FStartColumn = v; }
    bool CutLine() const { return FCutLine; }
    void SetCutLine(bool v) { FCutLine = v; }
    uint16_t PrintSheet() const { return FPrintSheet; }
    void SetPrintSheet(uint16_t v) { FPrintSheet = v; }
    bool PrintLabelPaper() const { return FPrintLabelPaper; }
    void SetPrintLabelPaper(bool v) { FPrintLabelPaper = v; }
    bool ShadowFlag() const { return FShadowFlag; }
    // Resizes the control to the sheet with or without its shadow.
    void SetShadowFlag(bool value);
    const SheetImage &BackImage() const { return FBackImage; }
    // Copies the picture into the owned one and repaints.
    void SetBackImage(const SheetPicture &picture);

    // ---- unpublished
    bool RelayoutOnZoom = true;
    bool PreviewMode = false;
    uint16_t PreviewZoom = 0;
    TQV_DBGrid *DataGrid = nullptr;
    TQV_DBGrid *BarcodeGrid = nullptr;
    ISheetPageControl *LabelPageControl = nullptr;
    ISheetPageControl *MasterPageControl = nullptr;
    // Paint draws the first panel of its first page under the label.
    ISheetPageControl *ScreenMasterPageControl = nullptr;
    bool EditingMaster = false;
    bool MergeMode = false;
    bool DataListIsDbf = false;
    bool BarcodeListIsDbf = false;
    int32_t CurrentPage = 0;
    int32_t CurrentLabel = 0;
    uint16_t StartCellRow = 0;
    uint16_t StartCellColumn = 0;
    uint16_t FirstPage = 0;
    uint16_t PartLabelCount = 0;
    bool RecordsFromStart = false;
    bool StopPrinting = false;
    // Running count of a part print; wider than a Word so that a part count
    // of 65535 still ends.
    uint32_t LabelsPrinted = 0;
    uint16_t StartIndex = 0;
    double PrinterOffsetX = 0;
    double PrinterOffsetY = 0;
    // Shadow width in pixels at the current zoom (kept with the control's size).
    uint16_t ShadowWidth = 0;
    bool IndexFrameFlag = false;
    // Millimetres.
    double IndexFrameLeft = 0, IndexFrameTop = 0, IndexFrameWidth = 0, IndexFrameHeight = 0;
    double IndexFrameOffset = 0, IndexFramePenWidth = 0;
    QString ProgramFolder;
    QString LabelDatPath;
    // The [Option] dbnull setting while a print or preview run lasts (read
    // once at its start); empty outside a run.
    std::optional<QString> RunDbNull;
    std::unique_ptr<QImage> PreviewImage;
    // Resolution of the control's canvas (pixels per inch); Paint takes it
    // from its device. 96 until then.
    int CanvasDpiX = 96;
    int CanvasDpiY = 96;

    // ---- page composition and printing
    // Lists fed to merge printing; when unset the data sets of DataGrid and
    // BarcodeGrid are read.
    IMergeCursor *DataList = nullptr;
    IMergeCursor *BarcodeList = nullptr;
    // Last page of a merge run (PrintEndPage is a Word and is clamped).
    int64_t MergeEndPage = 1;
    // The device of the page being composed: resolution and unprintable
    // margin (device pixels), set by the print routines.
    int DeviceDpiX = 96;
    int DeviceDpiY = 96;
    QPoint DevicePhysicalOffset;
    // Title of the print jobs (the print command sets the program's name).
    QString PrintJobTitle = QStringLiteral("Vellora");
    // Shows the preview window over PreviewImage (page count PrintEndPage);
    // without it Preview only builds page 1.
    std::function<void(TQV_WorkLabel &)> ShowPreviewWindow;

    // Sets the orientation, PreviewMode False and PreviewZoom 100, then prints
    // the run in merge or page mode onto the sink as one job. A failure is
    // shown in a message box and returned; the colour, the lists' records
    // and the serial numbers are restored either way.
    PrintResult PrintLabels(plat::PrintSink &sink);
    PrintResult PrintDesignAll(plat::PrintSink &sink);
    PrintResult PrintMergeAll(plat::PrintSink &sink);
    PrintResult PrintMergePart(plat::PrintSink &sink) { return PrintMergeAll(sink); }
    // Page range of a merge run from the lists' record counts (or the
    // template's serial number or part count).
    void CountRecords();
    void CalcEndPage();
    void Preview();
    void PreviewDesign();
    void PreviewMerge();

    // Composition units: 0.1 mm with y up when printing, preview pixels.
    double ScaleInchesX(double v) const;
    double ScaleInchesY(double v) const;
    double ScalePixelsX(double p);
    double ScalePixelsY(double p);
    double InchesToDeviceX(double v) const;
    double InchesToDeviceY(double v) const;
    // Stock lengths in inches whatever the stock's measure unit.
    double StockInches(double v) const;
    void PreparePrintOffsets();
    // The open lists taking part in a merge (open and not empty).
    IMergeCursor *ActiveDataList() const;
    IMergeCursor *ActiveBarcodeList() const;
    // The template's objects: the work space's when label 1 of page 1 is
    // being edited, else those of the first panel of the first label page.
    std::vector<plat::GraphicControl *> TemplateObjects() const;
    // Cell geometry of the page being composed (after PreparePrintOffsets).
    struct CellGeometry {
        double x0 = 0, y0 = 0, w = 0, h = 0, gx = 0, gy = 0;
        double left(int column) const { return x0 + (w + gx) * column; }
        double top(int row) const { return y0 + (h + gy) * row; }
    };
    CellGeometry ComputeCellGeometry();

    // ---- geometry
    // round(LabelSize.Width (Height) x 96 x ZoomPercent / 100).
    int GetSheetPixelWidth() const;
    int GetSheetPixelHeight() const;
    // Shadow width for the current zoom: 0 without ShadowFlag, else
    // round(sheet width x 1.5 / 100), at least 2.
    int ComputeShadowWidth() const;
    // round(value x canvas resolution); millimetre stocks divide by 25.4 first.
    int InchesToCanvasPixels(bool horizontal, double value) const;

    // Re-lays the work space's objects from the zoom they were laid at to
    // ZoomPercent: each object's bounds are its bounds at 100 % scaled by the
    // zoom (an object moved or resized since takes its present bounds as the
    // new 100 % ones); then the fonts, and free shapes clear their Tag.
    void RelayoutObjects();
    // The font step alone.
    void ApplyZoomToFonts();

    void Paint(plat::Canvas &canvas) override;
    // Label body, shadow, grid, index frames, background picture and master
    // objects onto the control's canvas.
    void DrawSheet(plat::Canvas &canvas) const;

private:
    friend void DrawSheetOnCanvas(const TQV_WorkLabel &workLabel, plat::Canvas &canvas);
    // Steps that DrawSheetOnCanvas shares: body, grid and index frames.
    void DrawSheetBody(plat::Canvas &canvas) const;
    // Control size and ShadowWidth follow the zoom, the stock and ShadowFlag.
    void UpdateSheetBounds();
    void hookLabelSize();
    // Objects the zoom re-lays: children of the parent other than
    // panels, work labels and the selection frame.
    std::vector<plat::GraphicControl *> zoomedObjects() const;

    // Cursors over the grids' data sets.
    mutable std::unique_ptr<IMergeCursor> m_dataCursor, m_barcodeCursor;

    uint16_t FZoomPercent = 100;
    std::unique_ptr<TQV_LabelSize> FLabelSize;
    double FLeftMargin = 0;
    double FTopMargin = 0;
    uint16_t FLabelCount = 1;
    uint16_t FFromLabel = 1;
    uint16_t FPrintStartPage = 1;
    uint16_t FPrintEndPage = 1;
    bool FGridflag = false;
    double FGridWidth = 3.0;
    plat::TColor FGridColor = plat::clGray;
    double FRulerLP = 0;
    double FRulerTP = 0;
    bool FPartPrint = false;
    uint16_t FStartRow = 1;
    uint16_t FStartColumn = 1;
    bool FCutLine = false;
    uint16_t FPrintSheet = 1;
    bool FPrintLabelPaper = false;
    bool FShadowFlag = true;
    SheetImage FBackImage;

    // Zoom the objects on the work space are laid at.
    uint16_t m_laidOutZoom = 100;
    struct ObjectLayout {
        std::weak_ptr<void> alive;
        QRectF at100;  // bounds at 100 %, relative to the work label
        QRect placed;  // bounds the last relayout gave
        uint16_t zoom; // zoom of placed
    };
    std::map<const plat::GraphicControl *, ObjectLayout> m_layouts;
};

// Steps 1 to 6 of the sheet drawing (no background picture, no master
// objects) onto another canvas, at the work label's canvas resolution.
void DrawSheetOnCanvas(const TQV_WorkLabel &workLabel, plat::Canvas &canvas);
// The objects of one panel on the screen sheet, each stretched into
// (round(z x Left / 100 + left), round(z x Top / 100 + top)) with the size
// scaled by z = ZoomPercent.
void DrawSheetObjects(const TQV_WorkLabel &workLabel, plat::Canvas &canvas, const plat::ControlContainer &panel,
                      int top, int left);

// ---- page and merge composition
// Pages first..last as one print job on the sink (the start cell applies to
// page first).
PrintResult PrintDesignPages(TQV_WorkLabel &workLabel, plat::PrintSink &sink, int first, int last);
PrintResult PrintMergePages(TQV_WorkLabel &workLabel, plat::PrintSink &sink, int64_t first, int64_t last);
// How a page of the stock lies on the paper, alike on every route (print
// dialog, page range, preview, merge): landscape only when it is wider than
// high, so a square page goes out upright.
plat::PrintOrientation SheetOrientation(const TQV_LabelSize &stock);
// The stock's page as the sink's paper, in that orientation. Every print run
// sets its paper through it.
void SetSheetPaper(const TQV_WorkLabel &workLabel, plat::PrintSink &sink);
// The labels of the sheet in mm from the paper's corner, row by row, as the
// stock places them (without the user's printer offsets).
std::vector<QRectF> SheetLabelsMM(const TQV_WorkLabel &workLabel);
// Shows "인쇄하지 못했습니다." with the failure's text when the run failed.
void ReportPrintFailure(const PrintResult &result);
// Pages first..last in the work label's mode (merge or page), a failure
// shown to the user.
PrintResult PrintPageRange(TQV_WorkLabel &workLabel, plat::PrintSink &sink, int64_t first, int64_t last);
void ComposeDesignPage(TQV_WorkLabel &workLabel, plat::Canvas &canvas, int page);
void ComposeMergePage(TQV_WorkLabel &workLabel, plat::Canvas &canvas, int64_t page);
// The context is made once a page by the page's composition. The objects
// are clipped to their cell, and the clip stays for the caller to release
// (ReleaseCellClip) or the next cell to replace.
void DrawPanelObjects(TQV_WorkLabel &workLabel, plat::Canvas &canvas, const plat::ControlContainer *panel,
                      const SheetComposeContext &context, double cellTop, double cellLeft);
// Left, top, right, bottom in composition units (bottom above top when printing).
QRect ObjectRectInCell(TQV_WorkLabel &workLabel, const plat::GraphicControl &object, double cellTop,
                       double cellLeft);
void SetCellClip(TQV_WorkLabel &workLabel, plat::Canvas &canvas, double cellTop, double cellLeft);
void ReleaseCellClip(plat::Canvas &canvas);
void DrawCutMarks(TQV_WorkLabel &workLabel, plat::Canvas &canvas, double h, double w, double y, double x);
void PositionMergeRecords(TQV_WorkLabel &workLabel, int64_t page);
void SetPageSerialNumbers(TQV_WorkLabel &workLabel, int64_t page, bool restore);
// The template's objects (TemplateObjects) into one cell, clipped as
// DrawPanelObjects clips them; steps the lists. False when a list or a serial
// number ran out.
bool DrawMergeObjects(TQV_WorkLabel &workLabel, plat::Canvas &canvas,
                      const std::vector<plat::GraphicControl *> &objects, const SheetComposeContext &context,
                      double cellTop, double cellLeft);
void CreatePreviewImage(TQV_WorkLabel &workLabel);
void ClearPreviewImage(TQV_WorkLabel &workLabel);
void FreePreviewImage(TQV_WorkLabel &workLabel);
void DrawPreviewLabels(TQV_WorkLabel &workLabel, plat::Canvas &canvas);
void RenderDesignPreviewPage(TQV_WorkLabel &workLabel, int page);
void RenderMergePreviewPage(TQV_WorkLabel &workLabel, int64_t page);

// Registers the stream classes of the sheet layer (TQV_WorkLabel) in the
// global class registry; the programs call it at start-up.
void RegisterSheetClasses();
