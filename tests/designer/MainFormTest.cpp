/*
 * Tests the designer's main window through its fixture: start-up registration, the first-run
 * new-job dialog, sheets built from one master page and one panel per cell, moving objects between
 * the work space and the panels, zoom from buttons, typed text and menus, fitting and scrolling
 * the work space, status text, index-frame values, the save question on closing, and the
 * recent-file list. Tests call the form's handlers directly and replace dialogs and document
 * reading or writing by setting its factory and handler members before the call that uses them.
 * Message boxes go through `script`: push queues the answer to the next question, and shown()
 * records each message so a test can count and read them. cellAt recomputes the expected cell
 * rectangles, so geometry checks follow the stock's sizes.
 */
#include "designer/MainForm.h"
#include "designer/VelloraProgram.h"

#include "MainFormTestUtil.h"
#include "common/StartupTestUtil.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "sheet/LabelSize.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_HistoryList.h"
#include "sheet/QV_WorkSpace.h"
#include "sheet/Rulers.h"
#include "sheet/WorkLabel.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

using namespace startuptest;
using namespace mainformtest;

namespace {
// Expected rectangle of cell (col, row) at 96 pixels per inch, with spacing hs/vs after each
// earlier column or row. Each coordinate is rounded once from its full product. For width 0.3 in
// and hs 0.05 in, column 1 starts at round(28.8 + 4.8) = 34 and column 2 at round(67.2) = 67.
QRect cellAt(const Stock &s, int col, int row)
{
    // hs and vs are widened to double before scaling so the result matches the form's arithmetic,
    // which scales the same float values.
    const double w = s.width * 96, h = s.height * 96, hs = double(s.hs) * 96, vs = double(s.vs) * 96;
    return QRect(plat::Round(w * col + hs * col), plat::Round(h * row + vs * row), plat::Round(w), plat::Round(h));
}

} // namespace

// ---- start-up ------------------------------------------------------------------------

TEST_F(MainFormTest, TheRegisteredMainWindowIsTMainFormAndComesSecond)
{
    StartupFormRegistry registry;
    RegisterVelloraForms(registry);
    // Each entry pairs a form name with the object made for it; created[1].second owns the main
    // window.
    const auto created = registry.createInOrder(VelloraCreationOrder());
    ASSERT_GE(created.size(), 2u);
    // Only what exists is made: the data module, then the main window first
    // among the forms.
    EXPECT_EQ(created[0].first, QStringLiteral("TDBModule"));
    EXPECT_EQ(created[1].first, QStringLiteral("TMainForm"));
    EXPECT_NE(dynamic_cast<TMainForm *>(created[1].second.get()), nullptr);
}

// Checks what the constructor sets up, before any document exists: captions, ruler units and
// sides, the starting zoom text and the recent-file settings.
TEST_F(MainFormTest, CreationReadsCaptionsRulersAndOptions)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vellora test"));
    EXPECT_EQ(form->ToolButton("NewBtn")->toolTip(), QStringLiteral("new label"));
    EXPECT_EQ(form->ToolButton("grdtBtn")->toolTip(), QStringLiteral("gradient"));
    EXPECT_EQ(form->pnl_rulertype->text(), QStringLiteral("mm"));
    EXPECT_EQ(form->HRuler1->MeasurePos(), Rulers::mpRight);
    EXPECT_EQ(form->VRuler1->MeasurePos(), Rulers::mpLeft);
    EXPECT_FALSE(form->HRuler1->LeftLockFlag());
    EXPECT_EQ(form->HRuler1->Width(), 2000);
    // The vertical ruler's width of 20 is the offset that FitWorkSpaceToLabel later leaves before
    // the horizontal ruler.
    EXPECT_EQ(form->VRuler1->Width(), 20);
    EXPECT_EQ(form->ZoomPercentBox->currentText(), QStringLiteral("100 %"));
    EXPECT_EQ(form->QV_HistoryList1->RegPath(), QStringLiteral("Varnex\\MRUList"));
    // The recent-file list can hold as many entries as Options.OpenFileNum; the recent-files test
    // checks that cap.
    EXPECT_EQ(form->QV_HistoryList1->MaxItems(), form->Options.OpenFileNum);
    EXPECT_TRUE(form->FirstStart);
    EXPECT_FALSE(form->Modified);
    // No document yet: the document menus are off; commands not built are off.
    EXPECT_FALSE(form->N12->menuAction()->isEnabled());
    EXPECT_TRUE(form->ToolButton("CutBtn")->isEnabled());
    EXPECT_TRUE(form->ToolButton("PrintBtn")->isEnabled());
    // Building the form leaves a non-zero value under OPENHANDLE/HANDLE in the ini file.
    EXPECT_NE(ReadIniString(IniFileName, "OPENHANDLE", "HANDLE"), QStringLiteral("0"));
}

TEST_F(MainFormTest, FirstActionRunsOnceAndShowsTheNewJobDialog)
{
    int made = 0;
    // The factory is called once per new-job dialog, so `made` counts how many dialogs were
    // opened.
    form->NewJobDialogFactory = [&](TMainForm *) {
        ++made;
        // Default stock; true makes the stub accept, and each stub appends the first-run flag it
        // received to firstRuns.
        return std::make_unique<StubNewJob>(Stock{}, true, &firstRuns);
    };
    form->Timer1Timer();
    // The second timer tick does nothing, because the first one cleared FirstStart.
    form->Timer1Timer();
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(form->FirstStart);
    EXPECT_EQ(firstRuns, QList<bool>{true});
    ASSERT_NE(form->WorkLabel(), nullptr);
    // Once a document exists the N12 menu is enabled; before it, the constructor left it off.
    EXPECT_TRUE(form->N12->menuAction()->isEnabled());
    // A second new job no longer gets the first-run flag.
    form->newBtnClick();
    EXPECT_EQ(firstRuns, (QList<bool>{true, false}));
}

// Only the first command-line path goes to OpenDocumentHandler. The factory returns an empty
// pointer, and `made` staying 0 shows the dialog path was skipped.
TEST_F(MainFormTest, WithArgumentsTheFirstOneIsOpenedAndNoDialogShown)
{
    int made = 0;
    QStringList opened;
    form->NewJobDialogFactory = [&](TMainForm *) {
        ++made;
        return std::unique_ptr<NewJobSeam>();
    };
    form->OpenDocumentHandler = [&](TMainForm *, const QString &p) { opened << p; };
    form->CommandLineArguments = {QStringLiteral("/tmp/a.vla"), QStringLiteral("/tmp/b.vla")};
    form->Timer1Timer();
    EXPECT_EQ(made, 0);
    EXPECT_EQ(opened, QStringList{QStringLiteral("/tmp/a.vla")});
}

// When the stub is not accepted, no work label or sheet is made and CheckLabelChosen reports no
// label. It shows exactly one message.
TEST_F(MainFormTest, CancelledNewJobLeavesNoDocument)
{
    form->NewJobDialogFactory = [this](TMainForm *) {
        return std::make_unique<StubNewJob>(Stock{}, false, &firstRuns);
    };
    form->newBtnClick();
    EXPECT_EQ(form->WorkLabel(), nullptr);
    EXPECT_FALSE(form->NewSheetMade);
    EXPECT_FALSE(form->N19->menuAction()->isEnabled());
    EXPECT_FALSE(form->CheckLabelChosen());
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("작업하기를 원하는 라벨을 먼저 선택하십시오."));
}

// ---- pages and panels -----------------------------------------------------------------

TEST_F(MainFormTest, NewSheetHasMasterPanelAndOnePanelPerCellRowByRow)
{
    // With the default stock the master panel is 192 by 96 pixels (2 by 1 in), and the sheet has 3
    // columns and 2 rows, so 6 panels.
    const Stock s;
    newSheet(s);
    ASSERT_EQ(form->MasterPageControl->PageCount(), 1);
    EXPECT_EQ(form->MasterPageControl->Pages(0)->Caption(), QStringLiteral("Page_Master"));
    ASSERT_EQ(form->MasterPageControl->PanelCount(0), 1);
    EXPECT_EQ(form->MasterPageControl->Panel(0, 0)->BoundsRect(), QRect(0, 0, 192, 96));
    EXPECT_EQ(form->WorkLabel()->ScreenMasterPageControl, form->MasterPageControl);

    ASSERT_EQ(form->LabelPageControl->PageCount(), 1);
    EXPECT_EQ(form->LabelPageControl->Pages(0)->Caption(), QStringLiteral("Page_1"));
    ASSERT_EQ(form->LabelPageControl->PanelCount(0), 6);
    // Panels are created row by row: index i is column i % 3, row i / 3.
    const QPoint cells[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(panel(0, i)->className(), QStringLiteral("TPanel"));
        EXPECT_EQ(panel(0, i)->BoundsRect(), cellAt(s, cells[i].x(), cells[i].y())) << "panel " << i;
    }
    // The current label, current page and page count all start at 1.
    EXPECT_EQ(form->CurrentLabel, 1);
    EXPECT_EQ(form->CurrentPage, 1);
    EXPECT_EQ(form->PageCount, 1);
    // The caption puts the stock code and paper size in brackets before the sheet name.
    EXPECT_EQ(form->SheetCaption(), QStringLiteral("[V3200, A4] 라벨용지"));
}

TEST_F(MainFormTest, CellGeometryIsRoundedOnceAsAWhole)
{
    // 0.3 in + 0.05 in spacing: 28.8 + 4.8 per column; rounding each part
    // apart would give 29 + 5 = 34 per step instead of 33.6.
    Stock s;
    s.width = 0.3;
    s.height = 0.3;
    s.hs = 0.05f;
    s.columns = 4;
    s.rows = 1;
    newSheet(s);
    // Computed as the form does it, with the float spacing widened; the exact values are 33.6 per
    // step, so column 3 sits at round(100.8) = 101.
    const double step = 0.3 * 96 + double(0.05f) * 96;
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(panel(0, c)->Left(), plat::Round(step * c)) << c;
}

// The last two panels are deleted, so the page holds 4 of its 6 cells. Repair must keep the 4
// survivors as the same objects and recreate indices 4 and 5 at cells (1,1) and (2,1).
TEST_F(MainFormTest, RepairAddsMissingPanelsAfterTheExistingOnes)
{
    const Stock s;
    newSheet(s);
    plat::TTabSheet *page = form->LabelPageControl->Pages(0);
    delete panel(0, 5);
    delete panel(0, 4);
    QList<plat::ControlContainer *> kept;
    for (int i = 0; i < 4; ++i)
        kept << panel(0, i);
    form->RepairAllPages();
    ASSERT_EQ(page->ControlCount(), 6);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(panel(0, i), kept[i]);
    EXPECT_EQ(panel(0, 4)->BoundsRect(), cellAt(s, 1, 1));
    EXPECT_EQ(panel(0, 5)->BoundsRect(), cellAt(s, 2, 1));
    // A page with more controls than cells stays as it is.
    auto *extra = new plat::TPanel;
    extra->SetParent(page);
    form->RepairPagePanels(page);
    EXPECT_EQ(page->ControlCount(), 7);
}

TEST_F(MainFormTest, RelayoutAfterOrientationChangeMovesThePanelsOfEveryPage)
{
    Stock s;
    newSheet(s);
    // AddLabelPage names the new page from PageCount, so PageCount is set to 2 first to get
    // "Page_2".
    form->PageCount = 2;
    form->AddLabelPage();
    ASSERT_EQ(form->LabelPageControl->PageCount(), 2);
    EXPECT_EQ(form->LabelPageControl->Pages(1)->Caption(), QStringLiteral("Page_2"));
    // Turned: two columns, three rows.
    TQV_LabelSize *l = form->WorkLabel()->LabelSize();
    // Only the label size is changed here; the panels move when RelayoutLabelPanels is called.
    l->SetColumns(2);
    l->SetRows(3);
    form->RelayoutLabelPanels();
    std::swap(s.columns, s.rows);
    // The expected stock ends as 2 columns by 3 rows, matching the label size set above.
    s.columns = 2;
    s.rows = 3;
    for (int p = 0; p < 2; ++p) {
        // In 2 columns, index 4 is column 0, row 2 and index 3 is column 1, row 1. Both pages must
        // be moved.
        EXPECT_EQ(panel(p, 4)->BoundsRect(), cellAt(s, 0, 2)) << "page " << p;
        EXPECT_EQ(panel(p, 3)->BoundsRect(), cellAt(s, 1, 1)) << "page " << p;
    }
}

// GetLabelPanel(n, master): true gives the master panel. A zero n means the current label of the
// current page; a non-zero n picks that 1-based label, so 3 gives panel index 2.
TEST_F(MainFormTest, GetLabelPanelFollowsMasterFlagAndCurrentNumbers)
{
    newSheet();
    form->PageCount = 2;
    form->AddLabelPage();
    plat::ControlContainer *master = form->MasterPageControl->Panel(0, 0);
    EXPECT_EQ(form->GetLabelPanel(0, true), master);
    EXPECT_EQ(form->GetLabelPanel(0, false), panel(0, 0));
    EXPECT_EQ(form->GetLabelPanel(3, false), panel(0, 2));
    form->CurrentPage = 2;
    form->CurrentLabel = 5;
    // Page 2 and label 5 map to page index 1, panel index 4.
    EXPECT_EQ(form->GetLabelPanel(0, false), panel(1, 4));
    form->EditingMaster = true;
    // EditingMaster wins over the label number and the master flag argument.
    EXPECT_EQ(form->GetLabelPanel(2, false), master);
    form->EditingMaster = false;
    form->CurrentPage = 3;
    // A current page that does not exist gives no panel. LoadPanelObjects then reports this with a
    // message instead of loading.
    EXPECT_EQ(form->GetLabelPanel(0, false), nullptr);
    form->LoadPanelObjects(false);
    ASSERT_FALSE(script.shown().empty());
    EXPECT_EQ(script.shown().back().text, QStringLiteral("개체를 발견할 수 없습니다."));
}

TEST_F(MainFormTest, DeleteCurrentPageAndResetPages)
{
    newSheet();
    form->PageCount = 2;
    form->AddLabelPage();
    form->CurrentPage = 1;
    // Deleting page 1 of 2 leaves the other page, and its caption stays "Page_2". ResetPages goes
    // back to one "Page_1" and one master page.
    form->DeleteCurrentPage();
    ASSERT_EQ(form->LabelPageControl->PageCount(), 1);
    EXPECT_EQ(form->LabelPageControl->Pages(0)->Caption(), QStringLiteral("Page_2"));
    form->ResetPages();
    EXPECT_EQ(form->LabelPageControl->PageCount(), 1);
    EXPECT_EQ(form->LabelPageControl->Pages(0)->Caption(), QStringLiteral("Page_1"));
    EXPECT_EQ(form->MasterPageControl->PageCount(), 1);
}

// ---- moving objects -------------------------------------------------------------------

TEST_F(MainFormTest, SwitchLabelMovesObjectsBetweenWorkSpaceAndPanels)
{
    // Objects a and b sit on the work space for label 1, and `other` belongs to label 4, whose
    // panel is index 3.
    newSheet();
    auto *a = new NamedObject;
    a->SetParent(content());
    a->SetBounds(10, 20, 30, 40);
    auto *b = new NamedObject;
    b->SetParent(content());
    b->SetBounds(5, 5, 5, 5);
    auto *other = new NamedObject;
    other->SetParent(panel(0, 3));
    other->SetBounds(1, 2, 3, 4);

    // SwitchLabel stores the work-space objects into label 1's panel (index 0). It then moves
    // label 4's objects onto the work space with their bounds unchanged at 100 %.
    form->SwitchLabel(4, 1);
    EXPECT_EQ(form->CurrentLabel, 4);
    ASSERT_EQ(panel(0, 0)->ControlCount(), 2);
    // Stacking order kept.
    EXPECT_EQ(panel(0, 0)->Controls(0), a);
    EXPECT_EQ(panel(0, 0)->Controls(1), b);
    EXPECT_EQ(other->Parent(), content());
    EXPECT_EQ(other->BoundsRect(), QRect(1, 2, 3, 4));
    EXPECT_EQ(panel(0, 3)->ControlCount(), 0);
    // The work label stays at the back.
    EXPECT_EQ(content()->Controls(0), form->WorkLabel());

    // Switching back restores a and b to the work space, with a still behind b, and returns
    // `other` to its panel.
    form->SwitchLabel(1, 1);
    EXPECT_EQ(a->Parent(), content());
    EXPECT_LT(a->ZOrderIndex(), b->ZOrderIndex());
    EXPECT_EQ(other->Parent(), panel(0, 3));
}

TEST_F(MainFormTest, StoreAndLoadAtAZoomDoNotDrift)
{
    newSheet();
    auto *o = new NamedObject;
    o->SetParent(panel(0, 1));
    o->SetBounds(100, 67, 33, 21);
    // The zoom is chosen while the object is still in its panel, so it is scaled only when it
    // comes onto the work space.
    form->ChooseZoom(QStringLiteral("150 %"));
    form->SwitchLabel(2, 1);
    EXPECT_EQ(o->Parent(), content());
    // At 150 %, 100, 67, 33 and 21 become 150, 100.5, 49.5 and 31.5, shown with the fraction
    // dropped as 150, 100, 49 and 31.
    EXPECT_EQ(o->BoundsRect(), QRect(150, 100, 49, 31));
    // Back and forth at 150 %: the panel keeps the object's own bounds.
    for (int i = 0; i < 3; ++i) {
        form->SwitchLabel(1, 1);
        EXPECT_EQ(o->BoundsRect(), QRect(100, 67, 33, 21));
        form->SwitchLabel(2, 1);
    }
    // An object moved on the work space is stored from where it stands.
    o->SetBounds(100, 100, 49, 31);
    form->SwitchLabel(1, 1);
    // The moved bounds are divided by 1.5: 66.7, 66.7, 32.7 and 20.7, stored as 66, 66, 32 and 20.
    EXPECT_EQ(o->BoundsRect(), QRect(66, 66, 32, 20));
}

// Each object, from 1-pixel to nearly full-label sizes, must come back exactly after six zoom
// changes that end at 100 %.
TEST_F(MainFormTest, ZoomRoundTripReturnsEveryObjectToItsBounds)
{
    newSheet();
    const QRect bounds[] = {{0, 0, 1, 1}, {33, 17, 11, 7}, {101, 59, 83, 37}, {7, 3, 190, 95}};
    std::vector<NamedObject *> objs;
    for (const QRect &r : bounds) {
        auto *o = new NamedObject;
        o->SetParent(content());
        o->SetBounds(r.left(), r.top(), r.width(), r.height());
        objs.push_back(o);
    }
    for (const char *z : {"150 %", "60 %", "300 %", "80 %", "250 %", "100 %"}) {
        form->ChooseZoom(QLatin1String(z));
        // The zoom value is the number before " %"; left(3) of "60 %" is "60 ", and trimming
        // removes the space.
        EXPECT_EQ(form->WorkLabel()->ZoomPercent(), QString(QLatin1String(z)).left(3).trimmed().toInt());
    }
    for (size_t i = 0; i < objs.size(); ++i)
        EXPECT_EQ(objs[i]->BoundsRect(), bounds[i]) << i;
    // The horizontal ruler follows the zoom back to 100.
    EXPECT_EQ(form->HRuler1->HZoomPercent(), 100);
}

// The check goes by class name: the work label and a TQV_PostBox do not count, and a
// TQV_ShapeTable does.
TEST_F(MainFormTest, HasWorkSpaceObjectsByClass)
{
    newSheet();
    EXPECT_FALSE(form->HasWorkSpaceObjects());
    auto *box = new NamedObject(QStringLiteral("TQV_PostBox"));
    box->SetParent(content());
    EXPECT_FALSE(form->HasWorkSpaceObjects());
    auto *text = new NamedObject(QStringLiteral("TQV_ShapeTable"));
    text->SetParent(content());
    EXPECT_TRUE(form->HasWorkSpaceObjects());
}

TEST_F(MainFormTest, ClearPageObjectsEmptiesTheFirstLabelPage)
{
    newSheet();
    (new NamedObject)->SetParent(content());
    (new NamedObject)->SetParent(panel(0, 2));
    auto *masterObj = new NamedObject;
    masterObj->SetParent(form->MasterPageControl->Panel(0, 0));
    // With false, the panels of the first label page and the work-space objects are cleared, but
    // not the work label. The master panel keeps its object.
    form->ClearPageObjects(false);
    EXPECT_EQ(panel(0, 2)->ControlCount(), 0);
    EXPECT_EQ(panel(0, 0)->ControlCount(), 0);
    EXPECT_EQ(content()->ControlCount(), 1); // the work label
    EXPECT_EQ(form->MasterPageControl->Panel(0, 0)->ControlCount(), 1);
}

// ---- zoom -------------------------------------------------------------------------------

TEST_F(MainFormTest, ZoomButtonsFollowTheItemIndex)
{
    newSheet();
    // Each case sets a start zoom, presses one button and names the box text expected afterwards.
    struct Case {
        const char *start;
        bool zoomIn;
        const char *expected;
    } cases[] = {
        {"140 %", true, "60 %"},   {"140 %", false, "140 %"}, {"300 %", true, "300 %"},
        {"60 %", false, "60 %"},   {"100 %", true, "150 %"},  {"100 %", false, "80 %"},
    };
    for (const Case &c : cases) {
        form->ChooseZoom(QLatin1String(c.start));
        if (c.zoomIn)
            form->ZoominBtnClick();
        else
            form->ZoomOutBtnClick();
        const QString expected = QLatin1String(c.expected);
        EXPECT_EQ(form->ZoomPercentBox->currentText(), expected) << c.start << (c.zoomIn ? " in" : " out");
        EXPECT_EQ(form->WorkLabel()->ZoomPercent(), expected.left(3).trimmed().toInt()) << c.start;
    }
}

TEST_F(MainFormTest, TypedZoomAppliesOnEnterAndOutOfRangeIsRefused)
{
    newSheet();
    // Typing only edits the box text; the zoom and the rulers change when Enter is pressed.
    typeZoom(QStringLiteral("200 %"));
    EXPECT_EQ(form->WorkLabel()->ZoomPercent(), 100); // typing alone applies nothing
    pressEnter();
    EXPECT_EQ(form->WorkLabel()->ZoomPercent(), 200);
    EXPECT_EQ(form->HRuler1->HZoomPercent(), 200);

    // Values outside the allowed range each give one "Out of range" message. The zoom stays at
    // 200, and the box text goes back to "200 %".
    for (const char *bad : {"0", "500 %", "-5 %"}) {
        const size_t before = script.shown().size();
        typeZoom(QLatin1String(bad));
        pressEnter();
        EXPECT_EQ(form->WorkLabel()->ZoomPercent(), 200) << bad;
        EXPECT_EQ(form->ZoomPercentBox->currentText(), QStringLiteral("200 %")) << bad;
        ASSERT_EQ(script.shown().size(), before + 1) << bad;
        EXPECT_EQ(script.shown().back().text, QStringLiteral("Out of range"));
    }
    typeZoom(QStringLiteral("abc"));
    pressEnter();
    EXPECT_EQ(form->WorkLabel()->ZoomPercent(), 200);
    // Text that is not a number gives a conversion message naming the text instead of the range
    // message.
    EXPECT_EQ(script.shown().back().text, QStringLiteral("'abc'은(는) 올바른 정수 값이 아닙니다."));
    // A list choice applies at once.
    form->ZoomPercentBox->setCurrentIndex(0);
    EXPECT_EQ(form->WorkLabel()->ZoomPercent(), 200);
    emit form->ZoomPercentBox->activated(0);
    EXPECT_EQ(form->WorkLabel()->ZoomPercent(), 60);
}

TEST_F(MainFormTest, ZoomMenuItemsPutTheirTextIntoTheBox)
{
    newSheet();
    // Each zoom menu item writes its text into the box and applies it.
    form->N1401->trigger();
    EXPECT_EQ(form->ZoomPercentBox->currentText(), QStringLiteral("140 %"));
    EXPECT_EQ(form->WorkLabel()->ZoomPercent(), 140);
    form->N601->trigger();
    EXPECT_EQ(form->WorkLabel()->ZoomPercent(), 60);
    // At 60 %, converting 50 mm to pixels and back may be off by at most one screen pixel in mm:
    // 25.4 / 96 / 0.6 ≈ 0.44 mm.
    EXPECT_NEAR(form->PixelsToMm(form->MmToPixels(50.0)), 50.0, 25.4 / 96 / 0.6);
}

// A 3 by 1 in label is 288 by 96 pixels; with the 4-pixel shadow it is 292 by 100. The work space
// is made square on the larger side, 292.
TEST_F(MainFormTest, FitWorkSpaceCentresAndMakesItSquare)
{
    Stock s;
    s.width = 3.0; // 288 x 96 pixels, shadow round(4.32) = 4
    s.height = 1.0;
    s.columns = 2;
    s.rows = 5;
    newSheet(s);
    form->SheetToolWindowWidth = 0;
    form->FitWorkSpaceToLabel(form->WorkLabel());
    EXPECT_EQ(form->WorkSpace->Width(), 292);
    EXPECT_EQ(form->WorkSpace->Height(), 292);
    // Centred in the 800 by 600 area: left is (800 − 292) / 2 = 254. The top is centred on the
    // label's own height, 100, giving 250, not on the square's.
    EXPECT_EQ(form->WorkSpace->Left(), (800 - 292) / 2);
    EXPECT_EQ(form->WorkSpace->Top(), (600 - 100) / 2);
    // The horizontal ruler starts 20 pixels in, past the vertical ruler, and is as wide as the
    // work label.
    EXPECT_EQ(form->pnl_hruler->Left(), form->WorkSpace->Left() + 20);
    EXPECT_EQ(form->pnl_hruler->Width(), form->WorkLabel()->Width());
    EXPECT_EQ(form->pnl_vruler->Top(), form->WorkSpace->Top());

    // The tool window takes more than the free room: the left edge, with
    // room for the grips of the selection frame.
    form->SheetToolWindowWidth = 600;
    form->FitWorkSpaceToLabel(form->WorkLabel());
    EXPECT_EQ(form->WorkSpace->Left(), 8);
    // Only 200 pixels remain beside a 600-pixel tool window, which is less than 292. The work
    // space starts at 8 and the scrolled content is 8 + 292 + 8 = 308 wide.
    EXPECT_EQ(form->QV_WorkSpace1->ContentSize().width(), 8 + 292 + 8);
    // Without a shadow the side is the label width.
    form->WorkLabel()->SetShadowFlag(false);
    form->FitWorkSpaceToLabel(form->WorkLabel());
    EXPECT_EQ(form->WorkSpace->Width(), 288);
}

// A wheel delta of −120 scrolls down by one increment. Two steps of +120 leave the bar at 0, so
// scrolling up stops at the top.
TEST_F(MainFormTest, WheelScrollsByTheIncrement)
{
    newSheet();
    form->show();
    form->WorkSpace->SetContentSize(3000, 3000);
    form->QV_WorkSpace1->SetContentSize(3000, 3000);
    auto &bar = form->QV_WorkSpace1->VertScrollBar();
    form->WMMouseWheel(-120);
    EXPECT_EQ(bar.Position(), bar.Increment());
    form->WMMouseWheel(120);
    form->WMMouseWheel(120);
    EXPECT_EQ(bar.Position(), 0);
}

// ---- status and special layouts --------------------------------------------------------

TEST_F(MainFormTest, StatusBarShowsTheStock)
{
    Stock s;
    s.width = 2.5;
    s.height = 1.0;
    newSheet(s);
    // Inches are shown as millimetres: 2.5 in is 63.5 mm and 1.0 in is 25.4 mm. The count is 2
    // rows times 3 columns.
    EXPECT_EQ(form->StatusPanelText(1),
              QStringLiteral(" Stock : Address, V3200 (63.5 * 25.4 mm)    Labels : 2 (rows) * 3 (columns) = 6 pcs"));
}

// Index-frame values come from a list keyed by the whole stock code. V1120 is listed with values,
// so the frame is on with them.
TEST_F(MainFormTest, IndexFrameValuesForListedStocksOnly)
{
    Stock s;
    s.code = QStringLiteral("V1120");
    newSheet(s);
    TQV_WorkLabel *wl = form->WorkLabel();
    EXPECT_TRUE(wl->IndexFrameFlag);
    EXPECT_DOUBLE_EQ(wl->IndexFrameLeft, 2);
    EXPECT_DOUBLE_EQ(wl->IndexFrameTop, 6);
    EXPECT_DOUBLE_EQ(wl->IndexFrameWidth, 22);
    EXPECT_DOUBLE_EQ(wl->IndexFrameHeight, 9);
    EXPECT_DOUBLE_EQ(wl->IndexFrameOffset, 2);
    EXPECT_DOUBLE_EQ(wl->IndexFramePenWidth, 0.5);
    // Listed without values of its own: the frame stays off.
    wl->LabelSize()->SetLabelCode(QStringLiteral("V1111"));
    form->LoadSpecialOffsets();
    EXPECT_FALSE(wl->IndexFrameFlag);
    // Not listed ("V112" is only part of a code): off, values kept.
    wl->LabelSize()->SetLabelCode(QStringLiteral("V112"));
    form->LoadSpecialOffsets();
    EXPECT_FALSE(wl->IndexFrameFlag);
    EXPECT_DOUBLE_EQ(wl->IndexFrameLeft, 2);
    wl->LabelSize()->SetLabelCode(QStringLiteral("V1110"));
    form->LoadSpecialOffsets();
    EXPECT_TRUE(wl->IndexFrameFlag);
    // V1110 is listed with values of its own, so the frame comes back on with its width of 62.9.
    EXPECT_DOUBLE_EQ(wl->IndexFrameWidth, 62.9);
}

// ---- closing -------------------------------------------------------------------------------

TEST_F(MainFormTest, CloseAsksToSaveAModifiedDocument)
{
    // Each case gives the answer to "Save?", whether a writer is set, and whether the form should
    // close and how many writes happen.
    struct Case {
        int answer;
        bool writer;
        bool closes;
        int writes;
    } cases[] = {
        {plat::IDYES, true, true, 1},
        {plat::IDYES, false, false, 0}, // nothing could be written: stay open
        {plat::IDNO, true, true, 0},
        {plat::IDCANCEL, true, false, 0},
    };
    newSheet();
    for (const Case &c : cases) {
        int writes = 0;
        // The handler is reset every pass so a case without a writer really has none.
        form->WriteDocumentHandler = nullptr;
        if (c.writer)
            form->WriteDocumentHandler = [&](TMainForm *) { return ++writes > 0; };
        form->Modified = true;
        script.clear();
        script.push(c.answer);
        EXPECT_EQ(form->FormClose(), c.closes) << c.answer;
        EXPECT_EQ(writes, c.writes) << c.answer;
        // Every answer, Cancel included, follows exactly one "Save?" question captioned "Save".
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text, QStringLiteral("Save?"));
        EXPECT_EQ(script.shown()[0].caption, QStringLiteral("Save"));
    }
    // Unmodified: no question.
    form->Modified = false;
    script.clear();
    EXPECT_TRUE(form->FormClose());
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(MainFormTest, ExitAndNewAskTheSameQuestion)
{
    newSheet();
    form->show();
    form->Modified = true;
    script.push(plat::IDCANCEL);
    // With a modified document, Cancel keeps the window open after the N11 command.
    form->N11->trigger();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(script.shown().size(), 1u);

    // New document: Cancel keeps the document.
    const qsizetype dialogs = firstRuns.size();
    script.push(plat::IDCANCEL);
    form->newBtnClick();
    EXPECT_EQ(firstRuns.size(), dialogs);
    EXPECT_TRUE(form->Modified);
    // No: a new document, no longer modified.
    script.push(plat::IDNO);
    form->newBtnClick();
    EXPECT_EQ(firstRuns.size(), dialogs + 1);
    EXPECT_FALSE(form->Modified);

    form->Modified = false;
    // With nothing to save, N11 hides the window without a question.
    form->N11->trigger();
    EXPECT_FALSE(form->isVisible());
}

// ---- recent files -----------------------------------------------------------------------------

TEST_F(MainFormTest, RecentFilesLiveInTheFileMenuAndSurviveARestart)
{
    QStringList opened;
    form->OpenDocumentHandler = [&](TMainForm *, const QString &p) { opened << p; };
    // put makes the file exist under `program`, so each entry refers to a real file.
    put(QStringLiteral("docs/one.vla"));
    put(QStringLiteral("docs/two.vla"));
    const QString one = program + QStringLiteral("/docs/one.vla"), two = program + QStringLiteral("/docs/two.vla");
    form->QV_HistoryList1->AddFile(one);
    form->QV_HistoryList1->AddFile(two);
    ASSERT_EQ(form->QV_HistoryList1->GetItemCount(), 2);
    // Index 0 is the file added last. Its menu text shows only the file name, but triggering it
    // opens the full path.
    QAction *newest = form->QV_HistoryList1->GetHistoryItem(0);
    ASSERT_NE(newest, nullptr);
    EXPECT_TRUE(form->FileMenu->actions().contains(newest));
    EXPECT_EQ(newest->text(), QStringLiteral("two.vla"));
    newest->trigger();
    EXPECT_EQ(opened, QStringList{two});

    EXPECT_TRUE(form->FormClose());
    // The old form is destroyed before the new one is built, so the new form reads the list from
    // the stored settings.
    form.reset();
    form = std::make_unique<TMainForm>();
    ASSERT_EQ(form->QV_HistoryList1->GetItemCount(), 2);
    // After the restart, index 1 holds the older file; EntryHint gives back its full path.
    EXPECT_EQ(TQV_HistoryList::EntryHint(form->QV_HistoryList1->GetHistoryItem(1)), one);

    // The list keeps as many files as the option OpenFileNum says.
    for (int i = 0; i < form->Options.OpenFileNum + 2; ++i) {
        const QString name = QStringLiteral("docs/f%1.vla").arg(i);
        put(name);
        form->QV_HistoryList1->AddFile(program + QLatin1Char('/') + name);
    }
    // OpenFileNum + 2 more files are added, and only OpenFileNum remain.
    EXPECT_EQ(form->QV_HistoryList1->GetItemCount(), form->Options.OpenFileNum);
}

TEST_F(MainFormTest, ToolBarTogglesShowAndHide)
{
    form->show();
    // A toggle item starts checked with its bar shown; triggering it hides the bar and unchecks
    // it, and the next trigger shows it again.
    form->mnStyleTools->trigger();
    EXPECT_FALSE(form->mnStyleTools->isChecked());
    EXPECT_FALSE(form->pnl_StyleTools->isVisible());
    form->mnStyleTools->trigger();
    EXPECT_TRUE(form->pnl_StyleTools->isVisible());
    form->mnLeftTools->trigger();
    EXPECT_FALSE(form->pnl_LeftTools->isVisible());
    // Hiding the left tools leaves the top tools visible.
    EXPECT_TRUE(form->pnl_TopTools->isVisible());
    // IntMin and IntMax are checked with a negative operand as well.
    EXPECT_EQ(IntMin(3, -2), -2);
    EXPECT_EQ(IntMax(3, -2), 3);
}

TEST_F(MainFormTest, TheShownWindowPaintsTheLabel)
{
    // The window must be shown and the events processed before grab, or the label would not be
    // painted yet.
    form->resize(1000, 700);
    form->show();
    Stock s;
    s.width = 2.0;
    s.height = 1.0;
    newSheet(s);
    QCoreApplication::processEvents();
    const QImage shot = form->grab().toImage();
    // Set VL_MAINFORM_SHOT to a file path to save the capture.
    if (qEnvironmentVariableIsSet("VL_MAINFORM_SHOT"))
        shot.save(qEnvironmentVariable("VL_MAINFORM_SHOT"));
    // The label body (white) where the work space sits; grey around it.
    const QPoint origin = form->WorkSpace->mapTo(form.get(), QPoint(0, 0));
    // A 2 by 1 in label is 192 by 96 pixels, so (96, 48) is its centre. Five pixels to the left of
    // the work space is outside the label.
    EXPECT_EQ(shot.pixelColor(origin + QPoint(96, 48)), QColor(Qt::white));
    EXPECT_NE(shot.pixelColor(origin + QPoint(-5, 48)), QColor(Qt::white));
}

#ifdef VL_SPEC_DB
#include "sheet/NewJob.h"
#include "sheet/QV_LabelBtn.h"
#include "sheet/QV_LabelCode.h"

#include <QLineEdit>
#include <QPushButton>

// Start-up as the program does it, then a stock chosen by code in the real
// new-job dialog over the generated catalogue.
TEST_F(MainFormTest, StartsWithTheCatalogueAndOpensTheChosenStock)
{
    // The fixture's form is dropped so the only main window is the one the registry makes. The
    // catalogue is copied in as spec.db first, so start-up can read it.
    form.reset();
    ASSERT_TRUE(QFile::copy(QStringLiteral(VL_SPEC_DB), program + QStringLiteral("/spec.db")));
    StartupFormRegistry registry;
    RegisterVelloraForms(registry);
    auto created = registry.createInOrder(VelloraCreationOrder());
    ASSERT_GE(created.size(), 2u);
    auto *main = dynamic_cast<TMainForm *>(created[1].second.get());
    ASSERT_NE(main, nullptr);

    TLabelSize chosen;
    // The handler runs when the new-job dialog opens modally. It searches for V3100, selects the
    // matching thumbnail, records its size and presses OK.
    script.pushModal([&chosen](QDialog &d) {
        auto &dlg = static_cast<TNewJobFrm &>(d);
        dlg.Edt_Search->setText(QStringLiteral("V3100"));
        dlg.Btn_SearchClick();
        for (TQV_LabelCode *t : dlg.Thumbnails())
            if (t->LabelSize.LabelCode == QLatin1String("V3100")) {
                dlg.SelectSheet(t);
                chosen = t->LabelSize;
            }
        dlg.Btn_OK->click();
    });
    main->Timer1Timer();
    // No handler is left over, so the dialog was shown exactly once.
    EXPECT_EQ(script.pendingModals(), 0);
    ASSERT_NE(main->WorkLabel(), nullptr);
    const TQV_LabelSize &l = *main->WorkLabel()->LabelSize();
    EXPECT_EQ(l.LabelCode(), QStringLiteral("V3100"));
    ASSERT_GT(chosen.Columns * chosen.Rows, 0);
    EXPECT_EQ(l.Columns(), chosen.Columns);
    EXPECT_EQ(l.Rows(), chosen.Rows);
    // The page has one panel for each cell of the chosen stock.
    EXPECT_EQ(main->LabelPageControl->PanelCount(0), chosen.Columns * chosen.Rows);
    EXPECT_TRUE(main->StatusPanelText(1).contains(QStringLiteral("V3100")));
    EXPECT_EQ(main->ZoomPercentBox->currentText(), QStringLiteral("100 %"));
    EXPECT_TRUE(main->N46->menuAction()->isEnabled());
    if (qEnvironmentVariableIsSet("VL_MAINFORM_SHOT")) {
        main->resize(1200, 850);
        main->show();
        main->FitWorkSpaceToLabel(main->WorkLabel());
        QCoreApplication::processEvents();
        main->grab().save(qEnvironmentVariable("VL_MAINFORM_SHOT"));
    }
    // Entries are destroyed last to first, so the main window goes before the data module created
    // before it.
    while (!created.empty())
        created.pop_back();
}
#endif

namespace {

// An object whose font follows the zoom: records the zoom it was given.
class ZoomFontObject : public plat::GraphicControl, public ISheetObject {
public:
    // This class name is used for an object whose font follows the zoom.
    QString className() const override { return QStringLiteral("TQV_OstrelLabel"); }
    // Each call appends the zoom it was given, so the test can read the whole sequence.
    void ApplyZoomFont(int zoomPercent) override { zooms << zoomPercent; }
    // Draws nothing; only the zoom calls matter to these tests.
    void DrawOnSheet(plat::Canvas &, const QRect &, const SheetDrawContext &) override {}
    QList<int> zooms;
};

} // namespace

// Choosing 250 % first brings the font back to 100 % and then to 250 %. When the label is
// switched, the object moves to label 1's panel with its font at 100 % and its unscaled bounds,
// leaving the work space empty.
TEST_F(MainFormTest, FontsFollowTheZoomOnTheWorkSpaceAndAre100PercentInPanels)
{
    newSheet();
    auto *o = new ZoomFontObject;
    o->SetParent(content());
    o->SetBounds(10, 10, 50, 20);
    form->ChooseZoom(QStringLiteral("250 %"));
    ASSERT_FALSE(o->zooms.isEmpty());
    EXPECT_EQ(o->zooms.back(), 250);
    EXPECT_TRUE(o->zooms.contains(100)); // stored at 100 % on the way
    form->SwitchLabel(2, 1);
    EXPECT_EQ(o->Parent(), panel(0, 0));
    EXPECT_EQ(o->zooms.back(), 100);
    EXPECT_EQ(o->BoundsRect(), QRect(10, 10, 50, 20));
    EXPECT_FALSE(form->HasWorkSpaceObjects());
}
