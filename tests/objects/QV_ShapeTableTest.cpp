// The table: default layout, rows and columns added and removed, welding
// and dividing, the mouse in cell-editing mode, drawing, the component
// stream with its limits, and random sequences of every operation checked
// against the table's consistency.
#include "objects/QV_ShapeTable.h"
#include "common/CanvasTestUtil.h"
#include "platform/Canvas.h"
#include "platform/ComponentStream.h"
#include "platform/Metafile.h"
#include "platform/PublishedProperties.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

using canvastest::blank;
using canvastest::px;

// Each helper below lists one value per column or row record, in grid order, so a whole layout can
// be compared in one check.
std::vector<int> lefts(const TQV_ShapeTable &t)
{
    std::vector<int> v;
    for (const TGridInfoItem &c : t.ColumnsCnt().list())
        v.push_back(c.Left());
    return v;
}
std::vector<int> widths(const TQV_ShapeTable &t)
{
    std::vector<int> v;
    for (const TGridInfoItem &c : t.ColumnsCnt().list())
        v.push_back(c.Width());
    return v;
}
std::vector<int> tops(const TQV_ShapeTable &t)
{
    std::vector<int> v;
    for (const TGridInfoItem &r : t.RowsCnt().list())
        v.push_back(r.Top());
    return v;
}
std::vector<int> heights(const TQV_ShapeTable &t)
{
    std::vector<int> v;
    for (const TGridInfoItem &r : t.RowsCnt().list())
        v.push_back(r.Height());
    return v;
}

// Drawing is also what builds a new table's row, column and cell records, and the returned image
// lets tests read pixels.
QImage paint(TQV_ShapeTable &t)
{
    QImage img = blank(t.Width(), t.Height());
    plat::Canvas c(&img);
    t.DrawToCanvas(c);
    return img;
}

// A table of the given size with its default layout built.
std::unique_ptr<TQV_ShapeTable> table(int w, int h)
{
    // Until the first paint the records are empty (see ConstructionDefaults), so this helper
    // paints once before any test edits the grid.
    auto t = std::make_unique<TQV_ShapeTable>();
    t->SetBounds(0, 0, w, h);
    paint(*t);
    return t;
}

std::unique_ptr<TQV_ShapeTable> roundTrip(const TQV_ShapeTable &t)
{
    // The table is written to bytes and read back with no owner. dynamic_cast gives null if the
    // read yields any other class, which each caller checks with ASSERT_TRUE.
    return std::unique_ptr<TQV_ShapeTable>(
        dynamic_cast<TQV_ShapeTable *>(plat::componentFromBytes(plat::componentToBytes(t), nullptr)));
}

class ShapeTableStream : public ::testing::Test {
protected:
    // The class is registered once before the suite's tests, and every stream read in those tests
    // depends on it.
    static void SetUpTestSuite() { RegisterShapeTableClass(); }
};

TEST(ShapeTable, ConstructionDefaults)
{
    TQV_ShapeTable t;
    EXPECT_EQ(t.Rows(), 4);
    EXPECT_EQ(t.Columns(), 4);
    EXPECT_EQ(t.Pen().Color(), plat::clBlack);
    EXPECT_EQ(t.Pen().Width(), 1);
    EXPECT_EQ(t.Brush().Color(), plat::clWhite);
    EXPECT_EQ(t.Brush().Style(), plat::bsSolid);
    EXPECT_FALSE(t.MouseUseFlag());
    EXPECT_EQ(t.WeldDivideFlag(), wdNone);
    // A table that has never been drawn has no row or cell records yet, only the counts 4 by 4.
    EXPECT_TRUE(t.RowsCnt().IsEmpty());
    EXPECT_TRUE(t.CellDatas().IsEmpty());
    TGridInfoItem item;
    EXPECT_TRUE(item.UseFlag());
    EXPECT_EQ(item.RowCnt(), 0);
}

TEST(ShapeTable, DefaultLayoutOfANewTable)
{
    auto t = table(100, 60);
    // The 98 pixels inside the 1-pixel frame are split at truncated multiples of 98/4 = 24.5: the
    // lines fall at 1, 25, 50, 74 and 99, so the widths alternate 24 and 25. Rows do the same with
    // 58/4 = 14.5.
    EXPECT_EQ(lefts(*t), (std::vector<int>{1, 25, 50, 74}));
    EXPECT_EQ(widths(*t), (std::vector<int>{24, 25, 24, 25}));
    EXPECT_EQ(tops(*t), (std::vector<int>{1, 15, 30, 44}));
    EXPECT_EQ(heights(*t), (std::vector<int>{14, 15, 14, 15}));
    ASSERT_EQ(t->CellDatas().Count(), 16);
    EXPECT_EQ(t->CheckConsistency(), QString());
    // Cell takes the column first and then the row, so this is column 2 (x 50, width 24) on row 1
    // (y 15, height 15).
    const TGridInfoItem &c = t->Cell(2, 1);
    EXPECT_EQ(QRect(c.Left(), c.Top(), c.Width(), c.Height()), QRect(50, 15, 24, 15));
}

TEST(ShapeTable, CountWritesStoreOneForZeroAndIgnoreEqualValues)
{
    auto t = table(100, 60);
    // A count of 0 is stored as 1; writing the same count again leaves the widths untouched, and
    // counts above kMaxLines are clamped to it.
    t->SetColumns(0);
    EXPECT_EQ(t->Columns(), 1);
    EXPECT_EQ(t->ColumnsCnt().Count(), 1);
    EXPECT_EQ(t->CheckConsistency(), QString());
    const auto before = widths(*t);
    t->SetColumns(1);
    EXPECT_EQ(widths(*t), before);
    t->SetRows(TQV_ShapeTable::kMaxLines + 40);
    EXPECT_EQ(t->Rows(), TQV_ShapeTable::kMaxLines);
    EXPECT_EQ(t->CheckConsistency(), QString());
}

TEST(ShapeTable, AddedColumnsShareTheLastColumn)
{
    auto t = table(100, 60);
    // 98/3 is about 32.67; truncating the lines at 1, 33, 66 and 99 gives the widths 32, 33 and
    // 33.
    t->SetColumns(3); // 3 columns: 32, 33, 33 wide
    t->ColumnsCnt().Items(2).SetWidth(30);
    // The two new columns take their space from the last column: its 30 pixels are split into
    // three columns of 10, so the other columns and the object width stay the same.
    t->SetColumns(5);
    const auto w = widths(*t);
    ASSERT_EQ(w.size(), 5u);
    EXPECT_EQ(w[2], 10);
    EXPECT_EQ(w[3], 10);
    EXPECT_EQ(w[4], 10);
    EXPECT_EQ(t->CheckConsistency(), QString());
    EXPECT_EQ(t->Width(), 100); // the object keeps its size
}

TEST(ShapeTable, RemovedColumnsLetTheOthersGrow)
{
    auto t = table(100, 60);
    t->SetColumns(2);
    // The truncation is why the two widths sum to 97 rather than the 98 pixels inside the frame.
    EXPECT_EQ(widths(*t), (std::vector<int>{48, 49})); // rescaled twice, truncated
    EXPECT_EQ(t->CheckConsistency(), QString());
}

TEST(ShapeTable, WeldingABlock)
{
    auto t = table(100, 60);
    // Selecting a closed rectangle of plain cells offers a weld and marks every cell in it as
    // selected, the end corner included.
    t->SelectCells(1, 1, 2, 2);
    EXPECT_EQ(t->WeldDivideFlag(), wdWeld);
    EXPECT_TRUE(t->Cell(2, 2).Selected());
    // The top-left cell becomes the owner with 2 by 2 spans, the three other cells are marked
    // unused, and the selection is cleared. The owner's width of 49 is 25 + 24.
    EXPECT_TRUE(t->WeldCells());
    EXPECT_TRUE(t->Cell(1, 1).UseFlag());
    EXPECT_EQ(t->Cell(1, 1).ColumnCnt(), 2);
    EXPECT_EQ(t->Cell(1, 1).RowCnt(), 2);
    for (auto [c, r] : {std::pair{2, 1}, {1, 2}, {2, 2}})
        EXPECT_FALSE(t->Cell(c, r).UseFlag()) << c << "," << r;
    EXPECT_FALSE(t->Cell(1, 1).Selected());
    EXPECT_EQ(t->Cell(1, 1).Width(), 49);
    EXPECT_EQ(t->CheckConsistency(), QString());

    // No inner line inside the welded block; lines outside it stay.
    const QImage img = paint(*t);
    // The block covers x 25 to 74 and y 15 to 44, so these two points lie on inner lines and must
    // be white, while the same lines outside the block stay black.
    EXPECT_EQ(px(img, 50, 35), plat::clWhite);  // the column border at x 50
    EXPECT_EQ(px(img, 60, 30), plat::clWhite);  // the row border at y 30
    EXPECT_EQ(px(img, 50, 8), plat::clBlack);   // the same border above the block
    EXPECT_EQ(px(img, 10, 30), plat::clBlack);  // and left of it
}

TEST(ShapeTable, WeldIsOfferedOnlyForClosedRectangles)
{
    auto t = table(100, 60);
    t->SelectCells(1, 1, 2, 2);
    t->WeldCells();
    // A rectangle that cuts the welded block.
    t->SelectCells(0, 1, 1, 1);
    EXPECT_EQ(t->WeldDivideFlag(), wdWeld); // the end cell is the whole block
    t->SelectCells(0, 0, 1, 0);
    EXPECT_EQ(t->WeldDivideFlag(), wdWeld);
    t->SelectCells(2, 0, 3, 0);
    EXPECT_EQ(t->WeldDivideFlag(), wdWeld);
    t->SelectCells(0, 2, 0, 3);
    EXPECT_EQ(t->WeldDivideFlag(), wdWeld);
    t->SelectCells(3, 1, 3, 1);
    EXPECT_EQ(t->WeldDivideFlag(), wdDivide);
    // Columns 2 and 3 of rows 0 and 1 cut the block.
    t->SelectCells(2, 0, 3, 1);
    EXPECT_EQ(t->WeldDivideFlag(), wdNone);
    // WeldCells refuses while the flag is wdNone: the block keeps its spans and (1,0) stays in
    // use.
    t->WeldCells(); // refused: the table stays as it was
    EXPECT_EQ(t->Cell(1, 1).ColumnCnt(), 2);
    EXPECT_TRUE(t->Cell(1, 0).UseFlag());
    EXPECT_EQ(t->CheckConsistency(), QString());
}

TEST(ShapeTable, DividingAPlainCellSideBySideAddsAColumn)
{
    auto t = table(100, 60);
    t->SelectCells(1, 2, 1, 2);
    EXPECT_EQ(t->WeldDivideFlag(), wdDivide);
    // Argument 0 divides side by side and 1 divides one above the other. Column 1 (25 wide) splits
    // into 12 and 13 at x 37; in every other row the old cell now spans both new columns and the
    // cell on its right is marked unused.
    EXPECT_TRUE(t->DivideCell(0));
    EXPECT_EQ(t->Columns(), 5);
    EXPECT_EQ(widths(*t), (std::vector<int>{24, 12, 13, 24, 25}));
    EXPECT_EQ(t->Cell(1, 2).ColumnCnt(), 1);
    EXPECT_TRUE(t->Cell(2, 2).UseFlag());
    for (int r : {0, 1, 3}) {
        EXPECT_EQ(t->Cell(1, r).ColumnCnt(), 2) << r;
        EXPECT_FALSE(t->Cell(2, r).UseFlag()) << r;
    }
    EXPECT_EQ(t->CheckConsistency(), QString());
    // The new line shows only in the divided cell.
    const QImage img = paint(*t);
    // The new line at x 37 is drawn inside the divided cell on row 2 (y 30 to 44), but not on row
    // 0, where one cell spans across it.
    EXPECT_EQ(px(img, 37, 37), plat::clBlack);
    EXPECT_EQ(px(img, 37, 8), plat::clWhite);
}

TEST(ShapeTable, DividingAPlainCellOneAboveTheOtherAddsARow)
{
    auto t = table(100, 60);
    t->SelectCells(2, 1, 2, 1);
    // Dividing one above the other adds a row: (2,2) is the new lower half, and the cells of the
    // other columns on row 1 now span two rows.
    t->DivideCell(1);
    EXPECT_EQ(t->Rows(), 5);
    EXPECT_TRUE(t->Cell(2, 2).UseFlag());
    EXPECT_EQ(t->Cell(0, 1).RowCnt(), 2);
    EXPECT_FALSE(t->Cell(0, 2).UseFlag());
    EXPECT_EQ(t->CheckConsistency(), QString());
}

TEST(ShapeTable, DividingAWeldedCellGivesBackItsParts)
{
    auto t = table(100, 60);
    t->SelectCells(0, 0, 2, 1);
    t->WeldCells();
    t->SelectCells(0, 0, 0, 0);
    // A welded cell divides along the lines it already spans, so no column is added. Column 0 is
    // split off (keeping both rows), and the other two columns stay one cell owned by (1,0).
    t->DivideCell(0);
    EXPECT_EQ(t->Columns(), 4);
    EXPECT_EQ(t->Cell(0, 0).ColumnCnt(), 1);
    EXPECT_EQ(t->Cell(0, 0).RowCnt(), 2);
    EXPECT_TRUE(t->Cell(1, 0).UseFlag());
    EXPECT_EQ(t->Cell(1, 0).ColumnCnt(), 2);
    EXPECT_EQ(t->Cell(1, 0).RowCnt(), 2);
    t->SelectCells(1, 0, 1, 0);
    // Divided one above the other along its existing row line, the remaining block leaves (1,0)
    // one row high and (1,1) the owner of the lower row, still two columns wide.
    t->DivideCell(1);
    EXPECT_EQ(t->Cell(1, 0).RowCnt(), 1);
    EXPECT_EQ(t->Cell(1, 1).ColumnCnt(), 2);
    EXPECT_EQ(t->CheckConsistency(), QString());
}

TEST(ShapeTable, DividingUnderACellWeldedFromAboveKeepsTheGrid)
{
    auto t = table(100, 60);
    t->SelectCells(0, 0, 0, 1); // column 0, rows 0 and 1
    t->WeldCells();
    t->SelectCells(2, 1, 2, 1);
    // The new row falls inside rows that cell (0,0) already spans, so its row span grows from 2 to
    // 3 instead of the grid being cut.
    t->DivideCell(1);
    EXPECT_EQ(t->Cell(0, 0).RowCnt(), 3);
    EXPECT_EQ(t->CheckConsistency(), QString());
    t->SelectCells(0, 0, 0, 0);
    t->DivideCell(0);
    EXPECT_EQ(t->CheckConsistency(), QString());
}

TEST(ShapeTable, RemovingColumnsAWeldReachesIntoShrinksIt)
{
    auto t = table(100, 60);
    t->SelectCells(1, 1, 3, 2);
    t->WeldCells();
    // Dropping columns 2 and 3 cuts the block's column span to the one column left, and dropping
    // rows 2 and 3 then cuts its row span to one.
    t->SetColumns(2);
    EXPECT_EQ(t->Cell(1, 1).ColumnCnt(), 1);
    EXPECT_EQ(t->Cell(1, 1).RowCnt(), 2);
    t->SetRows(2);
    EXPECT_EQ(t->Cell(1, 1).RowCnt(), 1);
    EXPECT_EQ(t->CheckConsistency(), QString());
}

TEST(ShapeTable, EqualizeLaysOutAgain)
{
    auto t = table(100, 60);
    t->ColumnsCnt().Items(0).SetWidth(60);
    // The widened column is rescaled into the table's size first. Equalizing with these arguments
    // then gives back the default widths.
    t->RescaleToSize();
    t->EqualizeCells(true, false);
    EXPECT_EQ(widths(*t), (std::vector<int>{24, 25, 24, 25}));
    EXPECT_EQ(t->CheckConsistency(), QString());
}

TEST(ShapeTable, ResizingRescalesRowsAndColumns)
{
    auto t = table(100, 60);
    // The 196 pixels inside the frame are twice the old 98, so each old width doubles exactly and
    // the first column still starts at 1.
    t->SetBounds(0, 0, 198, 60);
    const auto w = widths(*t);
    EXPECT_EQ(lefts(*t)[0], 1);
    EXPECT_EQ(w, (std::vector<int>{48, 50, 48, 50}));
    EXPECT_EQ(t->CheckConsistency(), QString());
}

// Sized down and back untouched (a zoom and back), a table keeps its records
// and stream; sized back after an edit, it rescales what it has.
TEST(ShapeTable, SizedBackUntouchedKeepsItsRecords)
{
    // No edits are made between the two size changes, so the records made before them come back
    // unchanged, down to each byte of the stream.
    auto t = table(150, 48);
    const QByteArray before = plat::componentToBytes(*t);
    const auto w = widths(*t);
    t->SetBounds(0, 0, 75, 24);
    t->SetBounds(0, 0, 150, 48);
    EXPECT_EQ(widths(*t), w);
    EXPECT_EQ(plat::componentToBytes(*t), before);

    t->SetBounds(0, 0, 75, 24);
    // After an edit at the small size, sizing back rescales the edited records, so the original
    // widths are not restored.
    t->ColumnsCnt().Items(0).SetWidth(t->ColumnsCnt().Items(0).Width() + 2);
    t->RescaleToSize();
    t->SetBounds(0, 0, 150, 48);
    EXPECT_NE(widths(*t), w);
    EXPECT_EQ(t->CheckConsistency(), QString());
}

TEST(ShapeTable, MouseSelectsCellsAndDragsBorders)
{
    auto t = table(100, 60);
    t->SetMouseUseFlag(true);
    // Press in cell (0,0), drag to cell (1,1), release: a weldable block.
    t->MouseMove(0, 10, 8);
    EXPECT_EQ(t->DragMode(), 3);
    t->MouseDown(plat::mbLeft, plat::ssLeft, 10, 8);
    // The press in cell (0,0) and the release in cell (1,1) select the 2 by 2 block starting at
    // the origin, which can be welded.
    t->MouseMove(plat::ssLeft, 35, 20);
    t->MouseUp(plat::mbLeft, 0, 35, 20);
    EXPECT_TRUE(t->SelectionMade());
    EXPECT_EQ(t->WeldDivideFlag(), wdWeld);
    EXPECT_TRUE(t->Cell(1, 1).Selected());
    EXPECT_FALSE(t->Cell(2, 1).Selected());
    // Selected cells show sky blue while editing, not in the picture.
    EXPECT_EQ(px(paint(*t), 10, 8), plat::clSkyBlue);
    {
        const plat::Metafile &m = t->RenderToMetafile();
        QImage img = blank(100, 60);
        plat::Canvas c(&img);
        c.StretchDraw(QRect(0, 0, 100, 60), m);
        c.end();
        EXPECT_EQ(px(img, 10, 8), plat::clWhite);
    }
    // Clicking outside every cell keeps the anchor.
    t->MouseDown(plat::mbLeft, plat::ssLeft, 99, 59);
    t->MouseUp(plat::mbLeft, 0, 99, 59);
    // The right border of column 0 (x 25): dragged to x 40.
    t->MouseMove(0, 24, 8);
    EXPECT_EQ(t->DragMode(), 2);
    EXPECT_EQ(t->Cursor(), plat::crSizeWE);
    t->MouseDown(plat::mbLeft, plat::ssLeft, 24, 8);
    t->MouseMove(plat::ssLeft, 40, 8);
    t->MouseUp(plat::mbLeft, 0, 40, 8);
    // Column 1 keeps its right edge at x 50: column 0 grows to 39 (from 1 to 40) and column 1
    // shrinks to 10.
    EXPECT_EQ(widths(*t)[0], 39);
    EXPECT_EQ(widths(*t)[1], 10);
    EXPECT_EQ(lefts(*t)[1], 40);
    EXPECT_EQ(t->CheckConsistency(), QString());
    // Released far beyond the next column: the border stops inside it.
    t->MouseMove(0, 39, 8);
    t->MouseDown(plat::mbLeft, plat::ssLeft, 39, 8);
    // The release at x 500 lies far past column 1, yet the border stops before its right edge, so
    // column 1 keeps a positive width.
    t->MouseUp(plat::mbLeft, 0, 500, 8);
    EXPECT_GT(widths(*t)[1], 0);
    EXPECT_EQ(t->CheckConsistency(), QString());
    // The last column's right border is no drag handle.
    t->MouseMove(0, 98, 8);
    EXPECT_NE(t->DragMode(), 2);
}

TEST(ShapeTable, MouseIsLeftAloneOutsideEditing)
{
    auto t = table(100, 60);
    int downs = 0;
    // The handler counts calls so the test can tell whether the table passes mouse presses on to
    // it.
    t->OnMouseDown = [&](plat::GraphicControl *, plat::TMouseButton, plat::TShiftState, int, int) { ++downs; };
    t->MouseDown(plat::mbLeft, plat::ssLeft, 10, 8);
    t->MouseUp(plat::mbLeft, 0, 10, 8);
    EXPECT_EQ(downs, 1);
    // Outside editing mode a press selects nothing, but the handler still runs.
    EXPECT_FALSE(t->Cell(0, 0).Selected());
    t->SetMouseUseFlag(true);
    t->MouseDown(plat::mbLeft, plat::ssLeft, 10, 8);
    EXPECT_EQ(downs, 2); // the main window's handler runs in editing too
}

TEST(ShapeTable, DrawsFrameAndGridInThePen)
{
    auto t = table(100, 60);
    t->Pen().SetColor(plat::clRed);
    t->Brush().SetColor(plat::clYellow);
    const QImage img = paint(*t);
    // These points lie on the frame, on the line at x 25 and on the row line at y 15. All three
    // take the pen colour, and cell interiors take the brush colour.
    EXPECT_EQ(px(img, 1, 30), plat::clRed);   // frame
    EXPECT_EQ(px(img, 25, 30), plat::clRed);  // column line
    EXPECT_EQ(px(img, 60, 15), plat::clRed);  // row line
    EXPECT_EQ(px(img, 10, 8), plat::clYellow);
    EXPECT_EQ(px(img, 10, 40), plat::clYellow);
}

TEST_F(ShapeTableStream, EveryPropertyRoundTrips)
{
    auto t = table(120, 80);
    t->SetBounds(5, 6, 120, 80);
    t->Pen().SetColor(plat::clBlue);
    t->Pen().SetWidth(2);
    t->Brush().SetColor(plat::clYellow);
    // The weld, the column count, the divide one above the other (adding a fifth row) and the
    // editing flag are set so that every part of the stream carries a value that is not the
    // default.
    t->SelectCells(0, 0, 1, 1);
    t->WeldCells();
    t->SetColumns(6);
    t->SelectCells(3, 3, 3, 3);
    t->DivideCell(1);
    t->SetMouseUseFlag(true);
    auto r = roundTrip(*t);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->LoadFailed());
    EXPECT_EQ(r->BoundsRect(), QRect(5, 6, 120, 80));
    EXPECT_EQ(r->Pen(), t->Pen());
    EXPECT_EQ(r->Brush(), t->Brush());
    EXPECT_EQ(r->Rows(), 5);
    EXPECT_EQ(r->Columns(), 6);
    EXPECT_TRUE(r->MouseUseFlag());
    EXPECT_EQ(widths(*r), widths(*t));
    EXPECT_EQ(heights(*r), heights(*t));
    EXPECT_EQ(r->Cell(0, 0).ColumnCnt(), 2);
    EXPECT_FALSE(r->Cell(1, 1).UseFlag());
    EXPECT_EQ(r->CheckConsistency(), QString());
    // The read table writes exactly the same bytes, so no property is lost or changed by the round
    // trip.
    EXPECT_EQ(plat::componentToBytes(*r), plat::componentToBytes(*t));
}

TEST_F(ShapeTableStream, ATableNeverDrawnRoundTripsAndLaysItselfOut)
{
    // This table was never painted, so it streams with no row, column or cell records, and it
    // builds the default layout on its first paint after being read.
    TQV_ShapeTable t;
    t.SetBounds(0, 0, 100, 60);
    auto r = roundTrip(t);
    ASSERT_TRUE(r);
    paint(*r);
    EXPECT_EQ(widths(*r), (std::vector<int>{24, 25, 24, 25}));
    EXPECT_EQ(r->CheckConsistency(), QString());
}

// A stream whose Rows (or Columns) is replaced by value.
QByteArray withCount(const char *name, int value)
{
    // The count is set to 200 so the stream holds that known value, which is then found and
    // overwritten in the raw bytes.
    TQV_ShapeTable t;
    t.SetBounds(0, 0, 100, 60);
    if (QByteArray(name) == "Rows")
        t.SetRows(200);
    else
        t.SetColumns(200);
    QByteArray bytes = plat::componentToBytes(t);
    // The search pattern is the name, with its length byte in front, followed by the bytes the
    // stream holds for the 200 written above.
    QByteArray from = QByteArray(1, char(qstrlen(name))) + name + QByteArray("\x03\xC8\x00", 3);
    QByteArray to = QByteArray(1, char(qstrlen(name))) + name;
    // A value above 0xFFFF is written as four bytes after tag 4, and a smaller one as two bytes,
    // low byte first, after tag 3.
    if (value > 0xFFFF)
        to += QByteArray(1, '\x04') + QByteArray(reinterpret_cast<const char *>(&value), 4);
    else
        to += QByteArray(1, '\x03') + char(value & 0xFF) + char(value >> 8);
    const int at = bytes.indexOf(from);
    // An empty result means the pattern was not found, which the caller treats as a test failure.
    if (at < 0)
        return {};
    bytes.replace(at, from.size(), to);
    return bytes;
}

TEST_F(ShapeTableStream, StreamsAskingForTooManyRowsOrColumnsAreRefused)
{
    for (const char *name : {"Rows", "Columns"})
        for (int value : {TQV_ShapeTable::kMaxLines + 1, 60000, 1 << 20}) {
            const QByteArray bytes = withCount(name, value);
            ASSERT_FALSE(bytes.isEmpty());
            // Each of these counts is above kMaxLines, and reading it must throw StreamReadError
            // rather than build the grid.
            EXPECT_THROW(plat::componentFromBytes(bytes, nullptr), plat::StreamReadError) << name << value;
        }
    // The limit itself is read.
    auto ok = std::unique_ptr<plat::Component>(plat::componentFromBytes(withCount("Rows", 255), nullptr));
    EXPECT_EQ(static_cast<TQV_ShapeTable *>(ok.get())->Rows(), 255);
}

TEST_F(ShapeTableStream, RecordsThatDisagreeWithTheCountsFailTheRead)
{
    auto t = table(100, 60);
    // Deleting one of the 16 cell records leaves 15 for a 4 by 4 grid. The read still returns a
    // table but marks it with LoadFailed.
    t->CellDatas().Delete(5);
    auto r = roundTrip(*t);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->LoadFailed());
}

TEST_F(ShapeTableStream, SpansThatDoNotFitTheGridAreMendedOnReading)
{
    auto t = table(100, 60);
    // Three broken spans are written: one that runs past the last column, one that covers a cell
    // still in use, and an unused cell that no owner covers.
    t->Cell(2, 2).SetColumnCnt(9); // beyond the grid
    t->Cell(0, 0).SetRowCnt(2);    // over a used cell
    t->Cell(1, 3).SetUseFlag(false); // covered by nobody
    auto r = roundTrip(*t);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->LoadFailed());
    EXPECT_EQ(r->CheckConsistency(), QString());
    // The span of 9 is cut to the 2 columns left on the right of column 2, and the read does not
    // count as failed.
    EXPECT_EQ(r->Cell(2, 2).ColumnCnt(), 2);
}

// Random sequences of every operation keep the table consistent.
TEST_F(ShapeTableStream, RandomOperationsKeepTheTableConsistent)
{
    // There are 12 fixed seeds of 400 steps each. On a failure, the seed and the trace of
    // operations let the same sequence be run again.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 rng(seed);
        // rnd(n) returns a value from 0 to n - 1. The column and row counts are read before each
        // operation, so chosen cells always lie inside the current grid.
        const auto rnd = [&](int n) { return int(rng() % unsigned(n)); };
        auto t = table(200 + rnd(200), 100 + rnd(200));
        QStringList trace;
        for (int step = 0; step < 400; ++step) {
            const int nc = t->Columns(), nr = t->Rows();
            // Welds get 2 of the 10 choices and divides get 3, so spans that overlap and nest
            // build up over the run.
            switch (rnd(10)) {
            case 0: t->SetColumns(1 + rnd(9)); trace << QStringLiteral("columns %1").arg(t->Columns()); break;
            case 1: t->SetRows(1 + rnd(9)); trace << QStringLiteral("rows %1").arg(t->Rows()); break;
            case 2:
            case 3: {
                const int a = rnd(nc), b = rnd(nr), c = rnd(nc), d = rnd(nr);
                t->SelectCells(a, b, c, d);
                t->WeldCells();
                trace << QStringLiteral("weld %1,%2-%3,%4").arg(a).arg(b).arg(c).arg(d);
                break;
            }
            case 4:
            case 5:
            case 6: {
                const int a = rnd(nc), b = rnd(nr), dir = rnd(2);
                t->SelectCells(a, b, a, b);
                t->DivideCell(dir);
                trace << QStringLiteral("divide %1,%2 %3").arg(a).arg(b).arg(dir);
                break;
            }
            case 7: t->EqualizeCells(rnd(2), rnd(2)); trace << QStringLiteral("equalize"); break;
            case 8: {
                const int w = 20 + rnd(400), h = 20 + rnd(300);
                t->SetBounds(0, 0, w, h);
                trace << QStringLiteral("size %1x%2").arg(w).arg(h);
                break;
            }
            case 9: {
                // A border drag with the mouse.
                t->SetMouseUseFlag(true);
                const int x = rnd(t->Width()), y = rnd(t->Height()), x2 = rnd(t->Width()), y2 = rnd(t->Height());
                t->MouseMove(0, x, y);
                t->MouseDown(plat::mbLeft, plat::ssLeft, x, y);
                t->MouseMove(plat::ssLeft, x2, y2);
                t->MouseUp(plat::mbLeft, 0, x2, y2);
                t->SetMouseUseFlag(false);
                trace << QStringLiteral("mouse %1,%2-%3,%4").arg(x).arg(y).arg(x2).arg(y2);
                break;
            }
            }
            // The whole table is checked after every single operation, so a fault is caught at the
            // step that caused it.
            const QString fault = t->CheckConsistency();
            ASSERT_EQ(fault, QString()) << "seed " << seed << ": " << trace.join(QStringLiteral("; ")).toStdString();
            ASSERT_LE(t->Rows(), TQV_ShapeTable::kMaxLines);
        }
        // What the sequence left survives the stream.
        auto r = roundTrip(*t);
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->LoadFailed());
        EXPECT_EQ(r->CheckConsistency(), QString());
        paint(*r);
    }
}

} // namespace
