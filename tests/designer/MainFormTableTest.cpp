// Tables on the main window: the table tool and Insert menu item, the table
// editing panel (counts, merging and splitting cells picked with the mouse,
// evening out), cell-editing mode and how it ends, resizing with the
// selection frame, and a document with a table saved, opened, previewed,
// printed and merge-printed to PDF files.
#include "MainFormTestUtil.h"

#include "common/PdfReadBack.h"
#include "common/TestEnv.h"
#include "desktop/ObjectRecord.h"
#include "designer/PrintFrm.h"
#include "objects/QV_GuideLabel.h"
#include "objects/QV_ShapeTable.h"
#include "platform/PrintSink.h"
#include "platform/PrinterList.h"
#include "sheet/Handles1.h"
#include "sheet/MergeCursor.h"
#include "sheet/QV_LabelPreview.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

using namespace mainformtest;

namespace {

// Fixture for the table tests on the shown main window; after the base setup it runs
// RegisterStreamClasses, and the record and document tests below read tables back from streams and
// files.
class MainFormTableTest : public ShownMainFormTest {
protected:
    void SetUp() override
    {
        ShownMainFormTest::SetUp();
        RegisterStreamClasses();
    }
    // Walks the content's controls in their listed order and keeps those the dynamic_cast finds to
    // be tables, so tables().last() is the latest table in that order and any other control is
    // skipped.
    QList<TQV_ShapeTable *> tables() const
    {
        QList<TQV_ShapeTable *> list;
        for (plat::GraphicControl *c : content()->controls())
            if (auto *t = dynamic_cast<TQV_ShapeTable *>(c))
                list << t;
        return list;
    }
    // A point of a table in surface coordinates.
    QPoint at(const TQV_ShapeTable *t, int x, int y) const { return t->BoundsRect().topLeft() + QPoint(x, y); }
    // Only the held buttons change between calls: pick passes Qt::NoButton to hover before the
    // press, then Qt::LeftButton to drag with the button down.
    void move(QPoint p, Qt::MouseButtons buttons)
    {
        mouse(QEvent::MouseMove, p, Qt::NoButton, buttons);
    }
    // Picks the cells from a to b of the table in cell-editing mode.
    void pick(TQV_ShapeTable *t, QPoint a, QPoint b)
    {
        // Hover at a, press there, drag with the left button held to b and release at b; passing
        // the same point for a and b picks a single cell, as the split step does.
        move(at(t, a.x(), a.y()), Qt::NoButton);
        press(at(t, a.x(), a.y()));
        move(at(t, b.x(), b.y()), Qt::LeftButton);
        release(at(t, b.x(), b.y()));
    }
    // Clicks the table tool and returns the last table found, or nullptr when the click made none,
    // which the caller checks with ASSERT_NE.
    TQV_ShapeTable *selectedNewTable()
    {
        form->ToolButton(QStringLiteral("ShapeTableBtn"))->click();
        return tables().isEmpty() ? nullptr : tables().last();
    }
};

// Both the tool button and the Insert menu item N106 each add one table, so two tables are
// expected, each 160 by 60 with a white fill and a black pen, the later one selected and edited
// and the panel showing 4 by 4.
TEST_F(MainFormTableTest, ToolAndMenuItemCreateASelectedTableAndShowThePanel)
{
    // With this flag on, the two creations below are expected to make exactly two undo calls.
    form->Options.UndoCreateFlag = true;
    form->ToolButton(QStringLiteral("ShapeTableBtn"))->click();
    form->N106->trigger();
    ASSERT_EQ(tables().size(), 2);
    for (TQV_ShapeTable *t : tables()) {
        EXPECT_EQ(t->BoundsRect().size(), QSize(160, 60));
        EXPECT_EQ(t->Brush().Color(), plat::clWhite);
        EXPECT_EQ(t->Pen().Color(), plat::clBlack);
    }
    EXPECT_EQ(form->FirstSelected(), tables().last());
    EXPECT_EQ(form->EditedTable(), tables().last());
    EXPECT_FALSE(form->Pnl_WeldDivide->isHidden());
    EXPECT_EQ(form->Spe_Column->value(), 4);
    EXPECT_EQ(form->Spe_Row->value(), 4);
    EXPECT_EQ(form->ToolCode, 0);
    EXPECT_EQ(undoCalls, 2);
    EXPECT_TRUE(form->Modified);
}

// A click on a table selects it and fills the count spin boxes from it; changing a spin box writes
// the count straight back into the table.
TEST_F(MainFormTableTest, SelectingATableShowsItsCountsAndTheEditsSetThem)
{
    auto *t = addObject<TQV_ShapeTable>(QRect(60, 60, 200, 100));
    t->SetRows(3);
    t->SetColumns(5);
    click(at(t, 10, 10));
    EXPECT_EQ(form->FirstSelected(), t);
    EXPECT_FALSE(form->Pnl_WeldDivide->isHidden());
    EXPECT_EQ(form->Spe_Column->value(), 5);
    EXPECT_EQ(form->Spe_Row->value(), 3);
    // Showing the counts does not write them back.
    EXPECT_EQ(t->Columns(), 5);

    // The column list grows with the count: going from 5 to 6 columns gives ColumnsCnt six items.
    form->Spe_Column->setValue(6);
    EXPECT_EQ(t->Columns(), 6);
    EXPECT_EQ(t->ColumnsCnt().Count(), 6);
    form->Spe_Row->setValue(2);
    EXPECT_EQ(t->Rows(), 2);
    // Pressed again on its frame after the panel was put away.
    form->HideTablePanel();
    // After HideTablePanel, a new click on the same table has to bring the panel back.
    click(at(t, 10, 10));
    EXPECT_FALSE(form->Pnl_WeldDivide->isHidden());
    // An emptied edit leaves the table alone.
    auto *line = form->Spe_Column->findChild<QLineEdit *>();
    ASSERT_NE(line, nullptr);
    line->clear();
    EXPECT_EQ(t->Columns(), 6);
    // CheckConsistency returns an empty QString when the table agrees with itself; any text it
    // returns is what the assertion prints.
    EXPECT_EQ(t->CheckConsistency(), QString());
}

// A quarter turn exchanges the rows and columns and turns the bounds.
TEST_F(MainFormTableTest, TurningATableExchangesRowsAndColumns)
{
    auto *t = addObject<TQV_ShapeTable>(QRect(60, 60, 200, 100));
    t->SetRows(3);
    t->SetColumns(5);
    form->StretchHandle1->Attach(t);
    // A quarter turn keeps the centre and swaps the sides: (60,60,200,100) has centre (160,110),
    // so the 100 by 200 result starts at (160-50, 110-100) = (110,10).
    form->RotateSelection(true);
    EXPECT_EQ(t->Rows(), 5);
    EXPECT_EQ(t->Columns(), 3);
    EXPECT_EQ(t->BoundsRect(), QRect(110, 10, 100, 200));
    EXPECT_TRUE(t->CheckConsistency().isEmpty()) << t->CheckConsistency().toStdString();
}

TEST_F(MainFormTableTest, CellEditingMergesAndSplitsThroughThePanel)
{
    auto *t = addObject<TQV_ShapeTable>(QRect(60, 60, 200, 100));
    click(at(t, 10, 10));
    // Entering cell-editing mode lets go of the selection frame and gives the mouse to the table,
    // as the three checks below expect.
    form->miSTPropertyClick();
    EXPECT_TRUE(form->TableCellMode);
    EXPECT_TRUE(t->MouseUseFlag());
    EXPECT_FALSE(form->StretchHandle1->HasAttached());

    // Cells (0,0) to (1,1) picked with the mouse: merging is offered.
    pick(t, QPoint(10, 10), QPoint(60, 30));
    EXPECT_FALSE(form->StretchHandle1->HasAttached());
    EXPECT_TRUE(form->sb_Weld->isEnabled());
    EXPECT_FALSE(form->sb_Divide->isEnabled());
    // Merging the 2 by 2 pick leaves cell (0,0) spanning two columns and two rows, after which
    // weld is offered no longer.
    form->sb_Weld->click();
    EXPECT_EQ(t->Cell(0, 0).ColumnCnt(), 2);
    EXPECT_EQ(t->Cell(0, 0).RowCnt(), 2);
    EXPECT_FALSE(form->sb_Weld->isEnabled());

    // One cell picked: splitting is offered, one above the other.
    pick(t, QPoint(160, 80), QPoint(160, 80));
    EXPECT_FALSE(form->sb_Weld->isEnabled());
    EXPECT_TRUE(form->sb_Divide->isEnabled());
    EXPECT_TRUE(form->Rdo_Row->isEnabled());
    // With Rdo_Row chosen, splitting the picked cell adds a row, so the table's row count becomes
    // 5 and both split controls are disabled afterwards.
    form->Rdo_Row->setChecked(true);
    form->sb_Divide->click();
    EXPECT_EQ(t->Rows(), 5);
    EXPECT_FALSE(form->sb_Divide->isEnabled());
    EXPECT_FALSE(form->Rdo_Column->isEnabled());
    EXPECT_EQ(t->CheckConsistency(), QString());

    // Evening out the columns.
    t->ColumnsCnt().Items(0).SetWidth(100);
    // The width set by hand is brought back into the table's size first; Button1 with Chk_Column
    // checked then evens the columns, leaving the first at 49.
    t->RescaleToSize();
    form->Chk_Column->setChecked(true);
    form->Button1->click();
    EXPECT_EQ(t->ColumnsCnt().Items(0).Width(), 49);
    EXPECT_EQ(t->CheckConsistency(), QString());
    EXPECT_TRUE(form->Modified);

    // A border dragged with the mouse.
    const int border = t->ColumnsCnt().Items(1).Left() - 1;
    // The pointer sits one pixel left of column 1's left edge, on the border line; a 20-pixel drag
    // to the right must move that edge by exactly 20.
    move(at(t, border, 90), Qt::NoButton);
    press(at(t, border, 90));
    move(at(t, border + 20, 90), Qt::LeftButton);
    release(at(t, border + 20, 90));
    EXPECT_EQ(t->ColumnsCnt().Items(1).Left(), border + 20);
    EXPECT_EQ(t->CheckConsistency(), QString());

    // A press on the empty surface ends it all.
    pick(t, QPoint(10, 10), QPoint(10, 10));
    EXPECT_TRUE(t->Cell(0, 0).Selected());
    // (5,5) lies outside the table at (60,60), so this press leaves cell mode, clears the picked
    // cells and hides the panel.
    press(QPoint(5, 5));
    release(QPoint(5, 5));
    EXPECT_FALSE(form->TableCellMode);
    EXPECT_FALSE(t->MouseUseFlag());
    EXPECT_FALSE(t->Cell(0, 0).Selected());
    EXPECT_TRUE(form->Pnl_WeldDivide->isHidden());
}

TEST_F(MainFormTableTest, TheRightButtonOffersTheTablePopup)
{
    auto *t = addObject<TQV_ShapeTable>(QRect(60, 60, 200, 100));
    // Right press and release on the unselected table; on release Qt::NoButton is passed as the
    // buttons still held.
    mouse(QEvent::MouseButtonPress, at(t, 10, 10), Qt::RightButton, Qt::RightButton);
    mouse(QEvent::MouseButtonRelease, at(t, 10, 10), Qt::RightButton, Qt::NoButton);
    EXPECT_TRUE(form->pmShapeTable->isVisible());
    form->pmShapeTable->hide();
    // Now selected: the press reaches the selection frame.
    ASSERT_EQ(form->FirstSelected(), t);
    // The second press lands inside the selection frame rather than on the bare table, and must
    // still open the same popup.
    mouse(QEvent::MouseButtonPress, at(t, 30, 30), Qt::RightButton, Qt::RightButton);
    mouse(QEvent::MouseButtonRelease, at(t, 30, 30), Qt::RightButton, Qt::NoButton);
    EXPECT_TRUE(form->pmShapeTable->isVisible());
    form->pmShapeTable->hide();
    form->miSTProperty->trigger();
    EXPECT_TRUE(form->TableCellMode);
    EXPECT_TRUE(t->MouseUseFlag());
}

// Once the table is deleted the panel controls are used with nothing to act on; the test only
// requires that this does not fail.
TEST_F(MainFormTableTest, DeletingTheTableHidesThePanelAndForgetsIt)
{
    TQV_ShapeTable *t = selectedNewTable();
    ASSERT_NE(t, nullptr);
    form->DeleteSelection();
    EXPECT_TRUE(tables().isEmpty());
    EXPECT_EQ(form->EditedTable(), nullptr);
    EXPECT_TRUE(form->Pnl_WeldDivide->isHidden());
    form->Spe_Column->setValue(7); // nothing to change, nothing to fail
    form->sb_Weld->click();
}

TEST_F(MainFormTableTest, TheSelectionFrameResizesTheTable)
{
    auto *t = addObject<TQV_ShapeTable>(QRect(60, 60, 200, 100));
    click(at(t, 10, 10));
    ASSERT_EQ(form->FirstSelected(), t);
    // Called before the frame is resized, so the columns exist in a laid-out form when the new
    // size reaches them.
    t->EnsureLayout();
    // The frame's size reaches the table, whose columns follow.
    form->StretchHandle1->SetBounds(form->StretchHandle1->Left(), form->StretchHandle1->Top(),
                                    form->StretchHandle1->Width() + 100, form->StretchHandle1->Height());
    EXPECT_EQ(t->Width(), 300);
    int sum = 0;
    for (const TGridInfoItem &c : t->ColumnsCnt().list())
        sum += c.Width();
    // The column widths are required to add up to at least 294, not exactly to the table's 300.
    EXPECT_GE(sum, 294);
    EXPECT_EQ(t->CheckConsistency(), QString());
}

// A table is written with 200 rows, its row-count record in the stream is swapped for a far larger
// one, and reading must throw StreamReadError and leave the panel empty.
TEST_F(MainFormTableTest, RecordsOfTooLargeTablesAreRefused)
{
    auto *t = addObject<TQV_ShapeTable>(QRect(60, 60, 200, 100));
    t->SetRows(200);
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    WritePanelObjects(buf, *content(), true, {});
    QByteArray bytes = buf.data();
    const QByteArray from = QByteArray("\x04Rows\x03\xC8\x00", 8);
    const int pos = bytes.indexOf(from);
    ASSERT_GE(pos, 0);
    // Both byte patterns are eight bytes long, so the replace keeps every later offset of the
    // stream unchanged.
    bytes.replace(pos, from.size(), QByteArray("\x04Rows\x03\x60\xEA", 8)); // 60000
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    plat::ControlContainer panel;
    EXPECT_THROW(ReadPanelObjects(in, panel, {}), plat::StreamReadError);
    EXPECT_EQ(panel.ControlCount(), 0);
}

// A red 2-pixel table with three columns and a merged 2 by 2 block, placed inside the work label,
// goes through a save, a reopen in a second window, a preview and a print to PDF.
TEST_F(MainFormTableTest, ADocumentWithTablesIsSavedOpenedPreviewedAndPrinted)
{
    auto *t = addObject<TQV_ShapeTable>(QRect(10, 10, 150, 80));
    t->Pen().SetColor(plat::clRed);
    t->Pen().SetWidth(2);
    t->SetColumns(3);
    t->SelectCells(0, 0, 1, 1);
    t->WeldCells();
    t->SetBounds(form->WorkLabel()->Left() + 10, form->WorkLabel()->Top() + 10, 150, 80);
    // Kept only for its length: the reopened table's bytes must have the same size.
    const QByteArray before = plat::componentToBytes(*t);

    const QString dir = testenv::makeTempDir();
    const QString path = dir + QStringLiteral("/table.lbl");
    ASSERT_TRUE(form->WriteDocumentFile(path));

    // A second window opens the file, so every check below reads the table as loaded from disk.
    auto reopened = std::make_unique<TMainForm>();
    reopened->QV_WorkSpace1->SetBounds(20, 20, 800, 600);
    reopened->OpenDocument(path);
    ASSERT_NE(reopened->WorkLabel(), nullptr);
    TQV_ShapeTable *t2 = nullptr;
    for (plat::GraphicControl *c : reopened->WorkSpace->Content()->controls())
        if (auto *x = dynamic_cast<TQV_ShapeTable *>(c))
            t2 = x;
    ASSERT_NE(t2, nullptr);
    EXPECT_EQ(t2->Columns(), 3);
    EXPECT_EQ(t2->Cell(0, 0).ColumnCnt(), 2);
    EXPECT_EQ(t2->Pen().Color(), plat::clRed);
    EXPECT_EQ(t2->CheckConsistency(), QString());
    EXPECT_EQ(plat::componentToBytes(*t2).size(), before.size());

    int pages = 0;
    script.pushModal([&](QDialog &d) {
        auto *p = dynamic_cast<TQV_LabelPreviewForm *>(&d);
        ASSERT_NE(p, nullptr);
        pages = p->PageCount();
    });
    reopened->show();
    reopened->FirstStart = false;
    reopened->PreviewBtnClick();
    EXPECT_EQ(pages, 1);

    // Printing goes to a PDF file at the path the file dialog handler returns; the provider is
    // reset to nullptr right after the print.
    plat::setPrinterProvider(std::make_shared<plat::WithPdfFilePrinter>(std::make_shared<plat::FixedPrinterProvider>()));
    const QString pdf = dir + QStringLiteral("/table.pdf");
    reopened->FileDialogHandler = [&](TMainForm *, const FileDialogRequest &) { return pdf; };
    script.pushModal([](QDialog &d) {
        auto *p = dynamic_cast<TPrintFrm *>(&d);
        ASSERT_NE(p, nullptr);
        // Chk_AllPrint makes the table print on every label of the sheet, which the six-cell count
        // below relies on.
        p->Chk_AllPrint->setChecked(true);
        p->Button1Click();
    });
    reopened->PrintBtnClick();
    plat::setPrinterProvider(nullptr);
    ASSERT_TRUE(QFile::exists(pdf));
    const QImage page = pdftest::renderPage(pdf, 1, 96);
    ASSERT_FALSE(page.isNull());
    // When VL_KEEP_PAGE is set, the rendered page is also saved to the path it names.
    if (qEnvironmentVariableIsSet("VL_KEEP_PAGE"))
        page.save(qEnvironmentVariable("VL_KEEP_PAGE"));
    int red = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // Pixels with red above 180 and green and blue below 90 are counted as the red pen;
            // the total is then compared with six frames' worth.
            red += c.red() > 180 && c.green() < 90 && c.blue() < 90;
        }
    // Six cells of a 3 x 2 sheet, each with a frame of about 460 px and
    // its inner lines.
    EXPECT_GT(red, 6 * 500);
}

// Seven records of one Name field are bound through a guide label; the table has no field yet is
// expected on every label, and at six labels a sheet the seven labels fill two sheets.
TEST_F(MainFormTableTest, MergePrintingDrawsTheTableInEveryRecordsCell)
{
    MemoryMergeList list({QStringLiteral("Name")},
                         {{QStringLiteral("Ann")}, {QStringLiteral("Bo")}, {QStringLiteral("Cy")},
                          {QStringLiteral("Di")}, {QStringLiteral("Ed")}, {QStringLiteral("Fa")},
                          {QStringLiteral("Gu")}});
    // DataList points at a local list, which stays alive until the print below has finished.
    form->DataList = &list;
    auto *g = addObject<TQV_GuideLabel>(QRect(10, 100, 150, 30));
    g->SetFieldName(QStringLiteral("Name"));
    g->SetCaption(QStringLiteral("label"));
    auto *t = addObject<TQV_ShapeTable>(QRect(form->WorkLabel()->Left() + 10, form->WorkLabel()->Top() + 10, 150, 80));
    t->Pen().SetColor(plat::clRed);
    t->Pen().SetWidth(2);
    ASSERT_TRUE(form->IsDataBound());

    const QString dir = testenv::makeTempDir();
    const QString pdf = dir + QStringLiteral("/merge.pdf");
    plat::setPrinterProvider(std::make_shared<plat::WithPdfFilePrinter>(std::make_shared<plat::FixedPrinterProvider>()));
    form->FileDialogHandler = [&](TMainForm *, const FileDialogRequest &) { return pdf; };
    script.pushModal([](QDialog &d) {
        auto *p = dynamic_cast<TPrintFrm *>(&d);
        ASSERT_NE(p, nullptr);
        p->Button1Click();
    });
    form->PrintBtnClick();
    plat::setPrinterProvider(nullptr);
    ASSERT_TRUE(QFile::exists(pdf));
    ASSERT_EQ(pdftest::pageCount(pdf), 2); // 7 records, 6 labels a sheet
    // Renders page n at 96 dpi and counts red pixels with the same thresholds as the
    // single-document test.
    const auto redOf = [&](int n) {
        const QImage page = pdftest::renderPage(pdf, n, 96);
        int red = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                red += c.red() > 180 && c.green() < 90 && c.blue() < 90;
            }
        return red;
    };
    const int first = redOf(1), second = redOf(2);
    EXPECT_GT(second, 500);
    // The first sheet has six tables and the second only one, so the first needs more than five
    // times the second's red, a little under the full six.
    EXPECT_GT(first, 5 * second); // six tables against one
}

} // namespace
