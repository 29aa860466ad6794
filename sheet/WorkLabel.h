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

#include <QImage>
#include <map>
#include <memory>

class TQV_DBGrid;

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
    uint16_t LabelsPrinted = 0;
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
    std::unique_ptr<QImage> PreviewImage;
    // Resolution of the control's canvas (pixels per inch); Paint takes it
    // from its device. 96 until then.
    int CanvasDpiX = 96;
    int CanvasDpiY = 96;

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

// Registers the stream classes of the sheet layer (TQV_WorkLabel) in the
// global class registry; the programs call it at start-up.
void RegisterSheetClasses();
