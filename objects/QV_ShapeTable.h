#pragma once
// The table: a ruled grid of rows and columns, sizes kept per row and per
// column, cells that can be welded into rectangles and divided again, and a
// cell-editing mode in which the table handles the mouse itself (dragging
// selects cells, dragging a border moves a column or row boundary).
#include "platform/GraphicControl.h"
#include "platform/Metafile.h"
#include "sheet/ObjectStyle.h"
#include "sheet/SheetObject.h"

#include <QString>

#include <optional>
#include <vector>

// One record of a row, a column or a cell.
class TGridInfoItem {
public:
    static const plat::PropertyList &properties();

    int Left() const { return FLeft; }
    void SetLeft(int v) { FLeft = v; }
    int Top() const { return FTop; }
    void SetTop(int v) { FTop = v; }
    int Width() const { return FWidth; }
    void SetWidth(int v) { FWidth = v; }
    int Height() const { return FHeight; }
    void SetHeight(int v) { FHeight = v; }
    int Row() const { return FRow; }
    void SetRow(int v) { FRow = v; }
    int Column() const { return FColumn; }
    void SetColumn(int v) { FColumn = v; }
    int RowCnt() const { return FRowCnt; }
    void SetRowCnt(int v) { FRowCnt = v; }
    int ColumnCnt() const { return FColumnCnt; }
    void SetColumnCnt(int v) { FColumnCnt = v; }
    bool UseFlag() const { return FUseFlag; }
    void SetUseFlag(bool v) { FUseFlag = v; }
    bool Selected() const { return FSelected; }
    void SetSelected(bool v) { FSelected = v; }

private:
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    int FRow = 0, FColumn = 0, FRowCnt = 0, FColumnCnt = 0;
    bool FUseFlag = true;
    bool FSelected = false;
};

class TQV_ShapeTable;

// The records of the rows, the columns or the cells of a table.
class TGridTableItems {
public:
    explicit TGridTableItems(TQV_ShapeTable *) {}
    int Count() const { return int(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    TGridInfoItem &Items(int index) { return FItems[size_t(index)]; }
    const TGridInfoItem &Items(int index) const { return FItems[size_t(index)]; }
    TGridInfoItem &Add() { return FItems.emplace_back(); }
    TGridInfoItem &Insert(int index) { return *FItems.emplace(FItems.begin() + index); }
    void Delete(int index) { FItems.erase(FItems.begin() + index); }
    void Clear() { FItems.clear(); }
    void Assign(const TGridTableItems &other) { FItems = other.FItems; }
    std::vector<TGridInfoItem> &list() { return FItems; }
    const std::vector<TGridInfoItem> &list() const { return FItems; }

private:
    std::vector<TGridInfoItem> FItems;
};

enum TWeldDivideFlag : uint8_t { wdNone, wdWeld, wdDivide };

class TQV_ShapeTable : public plat::GraphicControl, public ISheetObject, public IStyledObject {
public:
    // Rows and columns a table may have; a document asking for more is not
    // read, and dividing stops there.
    static constexpr int kMaxLines = 255;

    explicit TQV_ShapeTable(plat::Component *owner = nullptr);
    ~TQV_ShapeTable() override;

    QString className() const override { return QStringLiteral("TQV_ShapeTable"); }
    // The control's properties, then Pen.*, Brush.*, Rows, Columns,
    // MouseUseFlag, RowsCnt, ColumnsCnt, CellDatas (none with a default).
    const plat::PropertyList &publishedProperties() const override;

    // ---- published
    plat::TPen &Pen() { return FPen; }
    const plat::TPen &Pen() const { return FPen; }
    plat::TBrush &Brush() { return FBrush; }
    const plat::TBrush &Brush() const { return FBrush; }
    int Rows() const { return FRows; }
    // Nothing when equal; 0 is stored as 1; then the rows are adjusted.
    void SetRows(int value);
    int Columns() const { return FColumns; }
    void SetColumns(int value);
    TWeldDivideFlag WeldDivideFlag() const { return FWeldDivideFlag; }
    bool MouseUseFlag() const { return FMouseUseFlag; }
    void SetMouseUseFlag(bool value);
    TGridTableItems &RowsCnt() { return FRowsCnt; }
    const TGridTableItems &RowsCnt() const { return FRowsCnt; }
    TGridTableItems &ColumnsCnt() { return FColumnsCnt; }
    const TGridTableItems &ColumnsCnt() const { return FColumnsCnt; }
    TGridTableItems &CellDatas() { return FCellDatas; }
    const TGridTableItems &CellDatas() const { return FCellDatas; }
    void SetRowsCnt(const TGridTableItems &v) { FRowsCnt.Assign(v); }
    void SetColumnsCnt(const TGridTableItems &v) { FColumnsCnt.Assign(v); }
    void SetCellDatas(const TGridTableItems &v) { FCellDatas.Assign(v); }

    // The cell at a grid position (row-major).
    TGridInfoItem &Cell(int column, int row) { return FCellDatas.Items(column + row * FColumns); }
    const TGridInfoItem &Cell(int column, int row) const { return FCellDatas.Items(column + row * FColumns); }

    // ---- operations
    void SetAllSelected(bool value);
    // Welds the current selection; always true.
    bool WeldCells();
    // Divides the selection's anchor cell: 0 side by side, 1 one above the
    // other; always true.
    bool DivideCell(int direction);
    void EqualizeCells(bool columns, bool rows);
    // Selects the rectangle from anchor to end (grid positions) as the mouse
    // does, and marks the selection made.
    void SelectCells(int anchorColumn, int anchorRow, int endColumn, int endRow);
    bool SelectionMade() const { return FSelectionMade; }

    // Builds what is missing of the default layout (a table never drawn).
    void EnsureLayout();
    void BuildDefaultColumns();
    void BuildDefaultRows();
    void BuildDefaultCells();
    void RecalcCells();
    void RescaleToSize();

    // Empty when the records agree with Rows and Columns and every grid
    // position belongs to exactly one used cell; else what is wrong.
    QString CheckConsistency() const;
    // The last stream read held records that do not agree with Rows and
    // Columns.
    bool LoadFailed() const { return FLoadFailed; }

    void StyleChanged() { Invalidate(); }

    // ---- drawing
    void Paint(plat::Canvas &canvas) override;
    void DrawToCanvas(plat::Canvas &canvas);
    const plat::Metafile &RenderToMetafile();

    // ---- bounds and mouse
    void SetBounds(int left, int top, int width, int height) override;
    void MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
    void MouseMove(plat::TShiftState shift, int x, int y) override;
    void MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
    // Drag mode: 0 none, 1 row border, 2 column border, 3 cell selection.
    int DragMode() const { return FDragMode; }

    // ---- work label
    void DrawOnSheet(plat::Canvas &canvas, const QRect &target, const SheetDrawContext &context) override;
    void DrawComposed(plat::Canvas &canvas, const QRect &target, const SheetComposeContext &context) override;

    // ---- style bar
    void SetStyleFillColor(plat::TColor color) override;
    plat::TPen &StylePen() override { return FPen; }
    const plat::TPen &StylePen() const override { return FPen; }

    // ---- quarter turn: rows and columns swap (under the window's rules).
    QuarterTurnResult TurnQuarter(bool toLeft, const QuarterTurnRules &rules) override;

    // Mends what a stream read left (see LoadFailed).
    void loaded() override;

private:
    bool layoutMatches() const;
    void AdjustColumns();
    void AdjustRows();
    void DeleteColumn(int k);
    void DeleteRow(int k);
    void AddColumns(int n);
    void AddRows(int n);
    void SplitCellByColumn(int c, int r);
    void SplitCellByRow(int c, int r);
    void SetCellGeometry(TGridInfoItem &cell, int column, int row);
    // For each grid position the index of the used cell covering it, -1 none.
    std::vector<int> owners() const;
    // Makes every position belong to exactly one used cell (documents made
    // elsewhere may carry spans that do not fit the grid).
    void repairCells();
    void selectionBounds(int &c1, int &c2, int &r1, int &r2) const;
    bool rectangleClosed(int c1, int c2, int r1, int r2) const;
    void SelectRange();
    void UpdateWeldDivideFlag();
    int HitTest(int x, int y);
    void DrawCells(plat::Canvas &canvas);
    int rightEdge() const;
    int bottomEdge() const;

    plat::TPen FPen;
    plat::TBrush FBrush;
    int FRows = 4;
    int FColumns = 4;
    TWeldDivideFlag FWeldDivideFlag = wdNone;
    bool FMouseUseFlag = false;
    TGridTableItems FRowsCnt{this};
    TGridTableItems FColumnsCnt{this};
    TGridTableItems FCellDatas{this};
    plat::Metafile FMetafile;
    int FMarginX = 1, FMarginY = 1;
    bool FLoadFailed = false;

    // The records before and after the last rescale: a table sized back
    // untouched gets its records back, so a zoom there and back loses
    // nothing to truncation.
    struct Records {
        QSize size;
        std::vector<TGridInfoItem> rows, columns, cells;
    };
    Records records() const;
    bool sameRecords(const Records &a, const Records &b) const;
    std::optional<std::pair<Records, Records>> m_rescaled;

    // Editing state.
    int FDragMode = 0;
    bool FPressed = false;
    bool FInCell = false;
    int FHover = -1;              // cell index
    int FAnchor = -1, FEnd = -1;  // cell indexes
    bool FSelectionMade = false;
    QPoint FDragLine{-1, -1};     // drawn while a border is dragged
    bool FDragLineShown = false;
    int FDragColumn = -1, FDragRow = -1;
    int FRowLow = 0, FRowHigh = 0, FColLow = 0, FColHigh = 0;
};

// Registers TQV_ShapeTable as a stream class.
void RegisterShapeTableClass();
