// Sorvane's line and fill styles, lining up, the View menu's zooms and
// toggles, the region zoom, the line gap, the font dialog, the character
// table, the options dialog and track lists inserted from the play-list
// dialog.
#include "cdlabel/MainForm.h"
#include "cdlabel/SorvaneShippedFixture.h"
#include "cdlabel/TextArt_Frm.h"
#include "common/KeyTyping.h"
#include "common/LineStyleItems.h"

#include "desktop/Property_frm.h"
#include "desktop/TipForm.h"
#include "objects/QV_GuideLabel.h"
#include "objects/QV_MPListBox.h"
#include "objects/QV_OstrelLabel.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_TextEdit.h"
#include "objects/QV_WordArt.h"
#include "objects/SpecialChar_Frm.h"
#include "platform/FontDialog.h"
#include "sheet/Handles1.h"
#include "sheet/QV_HistoryList.h"
#include "sheet/Tz_BitBtn.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace sorvane;

namespace {

using keytyping::keyClick;
using keytyping::typeText;

// Builds on SorvaneDiscForm, whose form, dialogs, place and select are used by every test here,
// and adds two lookups over the form's actions and menus.
class CdStyle : public SorvaneDiscForm {
protected:
    // Finds a QAction among the form's children by its object name; the result is nullptr when no
    // child has that name, so tests that cannot be sure of an item assert on it before triggering.
    QAction *action(const char *name) const { return form->findChild<QAction *>(QLatin1String(name)); }
    // Collects the checked actions of a menu in menu order. Tests compare the result with a
    // one-element list to show that exactly one item of a group is marked, or with an empty list
    // to show that none is.
    QList<QAction *> checkedOf(const QMenu *menu) const
    {
        // Actions that are not checkable are never checked, so only the marked items of a group
        // end up here.
        QList<QAction *> on;
        for (QAction *a : menu->actions())
            if (a->isChecked())
                on << a;
        return on;
    }
};

// ---- lining up ------------------------------------------------------------------------------------

TEST_F(CdStyle, LiningUpMovesEveryObjectOfTheSelection)
{
    // One row for each alignment command: the handler is a member-function pointer, so one loop
    // drives every command, and before and after are paired by index.
    struct Row {
        const char *name;
        void (TMainForm::*handler)();
        QList<QRect> before;
        QList<QRect> after;
    };
    // Worked rows: top takes the smallest top, so tops 30 and 25 both become 25; bottom takes the
    // largest bottom, so 40 and 55 both end at 55 and the first shape's top moves to 45; centre
    // down spans 10..111 with middle 60, so heights 40 and 81 get tops 60-20=40 and 60-40=20.
    const Row rows[] = {
        // Right edges at 120, 200 and 150 all go to 200.
        {"right",
         &TMainForm::mnObjRightAlignClick,
         {QRect(100, 10, 20, 10), QRect(150, 40, 50, 10), QRect(110, 70, 40, 10)},
         {QRect(180, 10, 20, 10), QRect(150, 40, 50, 10), QRect(160, 70, 40, 10)}},
        {"left",
         &TMainForm::mnObjLeftAlignClick,
         {QRect(100, 10, 20, 10), QRect(150, 40, 50, 10), QRect(110, 70, 40, 10)},
         {QRect(100, 10, 20, 10), QRect(100, 40, 50, 10), QRect(100, 70, 40, 10)}},
        {"top",
         &TMainForm::mnObjTopAlignClick,
         {QRect(10, 30, 20, 10), QRect(40, 25, 20, 30)},
         {QRect(10, 25, 20, 10), QRect(40, 25, 20, 30)}},
        {"bottom",
         &TMainForm::mnObjBottomAlignClick,
         {QRect(10, 30, 20, 10), QRect(40, 25, 20, 30)},
         {QRect(10, 45, 20, 10), QRect(40, 25, 20, 30)}},
        // 10..50 and 30..111: the middle (10 + 111) div 2 = 60.
        {"centre across",
         &TMainForm::mnObjLRCenterAlignClick,
         {QRect(10, 10, 40, 10), QRect(30, 40, 81, 10)},
         {QRect(40, 10, 40, 10), QRect(20, 40, 81, 10)}},
        {"centre down",
         &TMainForm::mnObjTBCenterAlignClick,
         {QRect(10, 10, 10, 40), QRect(30, 30, 10, 81)},
         {QRect(10, 40, 10, 40), QRect(30, 20, 10, 81)}},
        // One object alone: nothing moves.
        {"single", &TMainForm::mnObjRightAlignClick, {QRect(10, 10, 40, 10)}, {QRect(10, 10, 40, 10)}},
    };
    // Each row builds fresh shapes and deletes them afterwards, so no shape of an earlier row
    // joins the next selection.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QList<plat::GraphicControl *> objects;
        for (const QRect &r : row.before)
            objects << place<TQV_OstrelShape>(r.x(), r.y(), r.width(), r.height());
        select(objects);
        // Cleared here so the check below sees only this handler's effect: the flag must turn true
        // only when more than one object was lined up, and the single-object row leaves it false.
        form->DesignModified = false;
        (form.get()->*row.handler)();
        // objects keeps the order of row.before, so after[i] is the expected place of the i-th
        // shape.
        for (int i = 0; i < objects.size(); ++i)
            EXPECT_EQ(objects[i]->BoundsRect(), row.after[i]) << i;
        EXPECT_EQ(form->DesignModified, objects.size() > 1);
        // The frame still holds the same objects.
        EXPECT_EQ(form->Selection(), objects);
        // Released before qDeleteAll, so the selection no longer lists the shapes that are then
        // freed.
        form->ReleaseSelection();
        qDeleteAll(objects);
    }
}

TEST_F(CdStyle, AlignmentItemsAndButtonsReachTheHandlers)
{
    auto *a = place<TQV_OstrelShape>(100, 10, 20, 10);
    auto *b = place<TQV_OstrelShape>(150, 40, 50, 10);
    struct Row {
        const char *item;
        QRect a, b;
    };
    const Row rows[] = {{"mnObjRightAlign", QRect(180, 10, 20, 10), QRect(150, 40, 50, 10)},
                        {"mnObjLeftAlign", QRect(100, 10, 20, 10), QRect(100, 40, 50, 10)},
                        {"mnObjBottomAlign", QRect(100, 40, 20, 10), QRect(150, 40, 50, 10)},
                        {"mnObjTopAlign", QRect(100, 10, 20, 10), QRect(150, 10, 50, 10)},
                        {"mnObjLRCenterAlign", QRect(140, 10, 20, 10), QRect(125, 40, 50, 10)},
                        {"mnObjTBCenterAlign", QRect(100, 25, 20, 10), QRect(150, 25, 50, 10)}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.item);
        // Each trigger moves the shapes, so both are put back at their starting bounds and
        // selected again before the next item runs.
        a->SetBounds(100, 10, 20, 10);
        b->SetBounds(150, 40, 50, 10);
        select({a, b});
        // Asserted so that a missing item stops the row before the null action is triggered.
        ASSERT_NE(action(row.item), nullptr);
        action(row.item)->trigger();
        EXPECT_EQ(a->BoundsRect(), row.a);
        EXPECT_EQ(b->BoundsRect(), row.b);
    }
    a->SetBounds(100, 10, 20, 10);
    b->SetBounds(150, 40, 50, 10);
    select({a, b});
    // One tool button is also checked: Obj_RightAlignBtn moves the narrower shape's right edge to
    // 200, as the menu item did.
    form->ToolButton(QStringLiteral("Obj_RightAlignBtn"))->click();
    EXPECT_EQ(a->BoundsRect(), QRect(180, 10, 20, 10));
}

// ---- lines and colours ---------------------------------------------------------------------------------

TEST_F(CdStyle, LineWidthItemsCheckOneAndSetTheWidth)
{
    // Two shapes, so each width must reach every selected object, not only the first.
    auto *a = place<TQV_OstrelShape>(10, 10, 40, 40);
    auto *b = place<TQV_OstrelShape>(60, 10, 40, 40);
    // At start the 1-pixel item is the one marked, and the menu has six actions in all.
    EXPECT_EQ(checkedOf(form->LineMenu), QList<QAction *>{form->muLine1});
    EXPECT_EQ(form->LineMenu->actions().size(), 6);
    struct Row {
        QAction *item;
        int width;
    };
    // muNotLine comes both first and last, so the run ends with no line and the style check after
    // the loop sees what width 0 does to the pen.
    const Row rows[] = {{form->muNotLine, 0}, {form->muLine3, 3}, {form->muLine2, 2},
                        {form->muLine4, 4}, {form->muLine1, 1}, {form->muNotLine, 0}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.item->text().toStdString());
        select({a, b});
        form->DesignModified = false;
        row.item->trigger();
        // Triggering one item unmarks the one marked before, so exactly one stays checked.
        EXPECT_EQ(checkedOf(form->LineMenu), QList<QAction *>{row.item});
        // Each item carries its width in its data, which is where the width written to the pen
        // comes from.
        EXPECT_EQ(row.item->data().toInt(), row.width);
        for (const TQV_OstrelShape *s : {a, b})
            EXPECT_EQ(s->Pen().Width(), row.width);
        EXPECT_TRUE(form->DesignModified);
    }
    // Width 0 leaves the pen style at psClear, not only at width 0.
    EXPECT_EQ(a->Pen().Style(), plat::psClear); // no line
}

// 사용자 정의 runs nothing: with or without a selection its mark does not
// turn, and one width item stays checked; nothing changes.
TEST_F(CdStyle, TheCustomWidthItemRunsNothingAndKeepsOneItemChecked)
{
    // The width is set directly to 2 while muLine1 stays marked, so any change the custom item
    // made to the pen or the marks would show.
    auto *shape = place<TQV_OstrelShape>(10, 10, 40, 40);
    shape->Pen().SetWidth(2);
    // Both with and without a selection, since the custom item must do nothing in either case.
    for (const bool selected : {true, false}) {
        SCOPED_TRACE(selected ? "selected" : "nothing selected");
        if (selected)
            select({shape});
        else
            form->ReleaseSelection();
        form->DesignModified = false;
        // The number of dialogs before the trigger, to prove the custom item opens none.
        const size_t boxes = dialogs.shown().size();
        form->muUseLine->trigger();
        EXPECT_EQ(checkedOf(form->LineMenu), QList<QAction *>{form->muLine1});
        EXPECT_EQ(dialogs.shown().size(), boxes);
        EXPECT_EQ(shape->Pen().Width(), 2);
        EXPECT_FALSE(form->DesignModified);
    }
}

// With nothing selected a width item says what to select, as 선 굵기 바꾸기
// does, and its mark stays where it was: no width waits for a later shape.
TEST_F(CdStyle, LineWidthItemsWithNothingSelectedSayWhatToSelect)
{
    // The pen is made 2 and the selection emptied, so a width item that still applied would show
    // on this shape.
    auto *shape = place<TQV_OstrelShape>(10, 10, 40, 40);
    shape->Pen().SetWidth(2);
    form->ReleaseSelection();
    // muLine1 is included although it is already marked: it too must show the message rather than
    // silently do nothing.
    for (QAction *item : {form->muLine3, form->muNotLine, form->muLine1, form->muLine4}) {
        SCOPED_TRACE(item->text().toStdString());
        form->DesignModified = false;
        const size_t boxes = dialogs.shown().size();
        item->trigger();
        // Exactly one message per trigger, and it is a plain message, not a modal.
        ASSERT_EQ(dialogs.shown().size(), boxes + 1);
        EXPECT_EQ(dialogs.shown().back().kind, plat::ShownDialog::Message);
        EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("선 굵기를 바꿀 개체를 먼저 선택하십시오."));
        EXPECT_EQ(checkedOf(form->LineMenu), QList<QAction *>{form->muLine1});
        EXPECT_EQ(shape->Pen().Width(), 2);
        EXPECT_FALSE(form->DesignModified);
    }
}

// Each style item sets the pen style of the selection and marks only itself; the free shape's item
// path is checked after the loop.
TEST_F(CdStyle, LineStyleItemsAndTheShapeMenusItems)
{
    auto *shape = place<TQV_OstrelShape>(10, 10, 40, 40);
    // Dash is the style marked before any item is used.
    EXPECT_EQ(checkedOf(form->LineStyleMenu), QList<QAction *>{form->muDashLine});
    struct Row {
        QAction *item;
        plat::TPenStyle style;
    };
    const Row rows[] = {{form->muSolidLine, plat::psSolid}, {form->muDotLine, plat::psDot},
                        {form->muDashLine, plat::psDash}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.item->text().toStdString());
        // Selected again before each item, so every row applies to the shape.
        select({shape});
        row.item->trigger();
        EXPECT_EQ(checkedOf(form->LineStyleMenu), QList<QAction *>{row.item});
        EXPECT_EQ(shape->Pen().Style(), row.style);
        // Pen styles by number: solid 0, dash 1, dot 2.
        EXPECT_EQ(int(row.style), row.item == form->muSolidLine ? 0 : row.item == form->muDashLine ? 1 : 2);
    }
    // An item of the free shape's menu checks itself and clears all three.
    QAction pmnDot(QStringLiteral("점      선"));
    pmnDot.setCheckable(true);
    // An action outside LineStyleMenu, handed to muDotLineClick: it is checked, all three items of
    // LineStyleMenu are unmarked, and the selected shape still gets the dot style.
    form->muDotLineClick(&pmnDot);
    EXPECT_TRUE(pmnDot.isChecked());
    EXPECT_TRUE(checkedOf(form->LineStyleMenu).isEmpty());
    EXPECT_EQ(shape->Pen().Style(), plat::psDot);
}

// With nothing selected a style item says what to select, as the width
// items do: no mark moves for a later shape and nothing is marked changed.
TEST_F(CdStyle, LineStyleItemsWithNothingSelectedSayWhatToSelect)
{
    auto *shape = place<TQV_OstrelShape>(10, 10, 40, 40);
    // linestyle::expectItems is given the style menu, ways to empty and restore the selection, the
    // modified flag by reference, and a getter and setter of the shape's pen style; the dialogs
    // recorder lets it count the messages the items show.
    linestyle::expectItems({form->LineStyleMenu, [&] { form->ReleaseSelection(); }, [&] { select({shape}); },
                            [&]() -> bool & { return form->DesignModified; }, [&] { return shape->Pen().Style(); },
                            [&](plat::TPenStyle s) { shape->Pen().SetStyle(s); }},
                           dialogs);
}

// LinePopupHandler takes the place of showing the menu, recording each menu and the point it would
// pop up at.
TEST_F(CdStyle, LineMenusPopUpBesideTheirButtons)
{
    QList<std::pair<QMenu *, QPoint>> shown;
    form->LinePopupHandler = [&](QMenu *menu, const QPoint &at) { shown << std::make_pair(menu, at); };
    // Each tool button is paired with the menu it must pop up.
    const std::pair<const char *, QMenu *> buttons[] = {{"LineThickBtn", form->LineMenu},
                                                        {"LineStyleBtn", form->LineStyleMenu}};
    for (const auto &button : buttons) {
        QToolButton *b = form->ToolButton(QLatin1String(button.first));
        ASSERT_TRUE(b->isEnabled());
        b->click();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.last().first, button.second);
        // The menu opens 28 pixels to the right of the button's position, mapped from pnl_Icon3 to
        // global coordinates.
        EXPECT_EQ(shown.last().second, form->pnl_Icon3->mapToGlobal(b->pos() + QPoint(28, 0)));
    }
}

// ColorDialogHandler answers the colour request: an answer writes its colour and returns true; an
// empty optional returns false and leaves the colour alone, which the form treats as cancel.
TEST_F(CdStyle, ColourButtonsColourTheSelection)
{
    auto *shape = place<TQV_OstrelShape>(10, 10, 40, 40);
    // Starting at red, so the first button click gets red.
    std::optional<plat::TColor> answer = plat::clRed;
    form->ColorDialogHandler = [&](TMainForm *, plat::TColor &c) {
        if (answer)
            c = *answer;
        return answer.has_value();
    };
    select({shape});
    form->ToolButton(QStringLiteral("LineColorBtn"))->click();
    EXPECT_EQ(shape->Pen().Color(), plat::clRed);
    // The button's remembered colour follows the choice as well as the pen.
    EXPECT_EQ(form->LineColorBtnColor, plat::clRed);
    answer = plat::clBlue;
    form->ToolButton(QStringLiteral("FillColorBtn"))->click();
    EXPECT_EQ(shape->Brush().Color(), plat::clBlue);
    EXPECT_EQ(form->FillColorBtnColor, plat::clBlue);
    // Cancelled: nothing changes.
    answer.reset();
    // The handlers are called directly with the answer reset: returning false must leave both pen
    // and brush colours as they were.
    form->LineColorBtnClick();
    form->FillColorBtnClick();
    EXPECT_EQ(shape->Pen().Color(), plat::clRed);
    EXPECT_EQ(shape->Brush().Color(), plat::clBlue);
}

// ---- zoom ---------------------------------------------------------------------------------------------

TEST_F(CdStyle, ViewMenuZoomItemsByTag)
{
    // Items are found by their caption; 원본크기로 carries 100, the unzoomed size.
    const std::pair<const char *, int> rows[] = {{"140 %", 140}, {"180 %", 180}, {"200 %", 200},
                                                 {"250 %", 250}, {"300 %", 300}, {"80 %", 80},
                                                 {"60 %", 60},   {"40 %", 40},   {"원본크기로", 100}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.first);
        QAction *item = nullptr;
        // Separators and other items never match a caption here, so item stays nullptr only when
        // no action has the text.
        for (QAction *a : form->ViewMenu->actions())
            if (a->text() == QString::fromUtf8(row.first))
                item = a;
        ASSERT_NE(item, nullptr);
        // Each zoom item's data holds its percentage, which is what the surface and the zoom box
        // then show.
        EXPECT_EQ(item->data().toInt(), row.second);
        item->trigger();
        EXPECT_EQ(form->ASide->ZoomPercent(), row.second);
        // The zoom box shows the percentage followed by a space and a percent sign, such as "140
        // %".
        EXPECT_EQ(form->ZoomPercentBox->currentText(), QStringLiteral("%1 %").arg(row.second));
    }
    // The menu lists them from the smallest to the largest.
    QList<int> order;
    // Actions with no numeric data give 0 from toInt, so only the zoom items enter the list.
    for (QAction *a : form->ViewMenu->actions())
        if (a->data().toInt() > 0)
            order << a->data().toInt();
    EXPECT_EQ(order, (QList<int>{40, 60, 80, 100, 140, 180, 200, 250, 300}));
}

// Region zoom adds 200 to the zoom with a ceiling of 400: 100 becomes 300 and 200 becomes 400,
// while 300 would pass 400, so it stays at 300 and a message is shown.
TEST_F(CdStyle, RegionZoomAddsTwoHundredUpToFourHundred)
{
    struct Row {
        int from;
        int to;
        bool refused;
    };
    // 80 to 280 shows the 200 is added, not a fixed 300 set.
    const Row rows[] = {{100, 300, false}, {200, 400, false}, {300, 300, true}, {80, 280, false}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.from);
        // mn100Click takes the percentage directly, so each row starts from its own zoom.
        form->mn100Click(row.from);
        ASSERT_EQ(form->ASide->ZoomPercent(), row.from);
        const size_t boxes = dialogs.shown().size();
        action("miRegionZoom")->trigger();
        // Triggering miRegionZoom only arms the region tool (CurrentTool 5000); the zoom happens
        // on ZoomIntoRegion, which returns CurrentTool to 0 even when refused.
        EXPECT_EQ(form->CurrentTool, 5000);
        form->ZoomIntoRegion(QPoint(10, 10), QPoint(20, 20));
        EXPECT_EQ(form->ASide->ZoomPercent(), row.to);
        // Exactly one message in a refused row and none in the others.
        ASSERT_EQ(dialogs.shown().size(), boxes + (row.refused ? 1 : 0));
        if (row.refused) {
            EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("더이상 확대할 수 없습니다."));
        }
        EXPECT_EQ(form->CurrentTool, 0);
    }
}

TEST_F(CdStyle, RegionZoomScrollsOnlyForAFarCorner)
{
    // Shown with a real size so the scroll area has a viewport and scroll ranges to check.
    form->resize(900, 700);
    form->show();
    QApplication::processEvents();
    auto *area = form->findChild<QScrollArea *>(QStringLiteral("SurfaceArea"));
    ASSERT_NE(area, nullptr);
    // Reset to 100, so the region zoom lands at 300 and scales every point by three.
    form->mn100Click(100);
    // A corner still in view after zooming leaves the scroll positions at 0.
    form->ZoomIntoRegion(QPoint(5, 5), QPoint(20, 20));
    EXPECT_EQ(form->ASide->ZoomPercent(), 300);
    EXPECT_EQ(area->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(area->verticalScrollBar()->value(), 0);
    // A far corner centres the region as far as the scroll bars go.
    form->mn100Click(100);
    // The second region sits at the middle of the viewport, 40 pixels square, far enough that at
    // 300 % it lies outside the first view.
    const QSize view = area->viewport()->size();
    const QPoint a(view.width() / 2, view.height() / 2), b(view.width() / 2 + 40, view.height() / 2 + 40);
    form->ZoomIntoRegion(a, b);
    // The expected scroll is the region's centre at three times the size minus half the viewport;
    // with an 800-pixel viewport, corners at 400 and 440 give (1200+1320)/2 - 400 = 860, then
    // clamped to the bar's range.
    const int x = (a.x() * 3 + b.x() * 3) / 2 - area->viewport()->width() / 2;
    const int y = (a.y() * 3 + b.y() * 3) / 2 - area->viewport()->height() / 2;
    EXPECT_EQ(area->horizontalScrollBar()->value(), std::clamp(x, 0, area->horizontalScrollBar()->maximum()));
    EXPECT_EQ(area->verticalScrollBar()->value(), std::clamp(y, 0, area->verticalScrollBar()->maximum()));
    // Asserted greater than 0 so the case cannot pass with both values clamped to zero.
    EXPECT_GT(area->horizontalScrollBar()->value(), 0);
}

// ---- line gap ------------------------------------------------------------------------------------------

TEST_F(CdStyle, TypedLineGapWaitsForEnter)
{
    // A selected text box with the line-gap box enabled, the only state in which the gap applies.
    auto *box = place<TQV_TextEdit>(10, 10, 80, 40);
    select({box});
    form->SetLineGapEnabled(true);
    const double before = box->LineGap();
    QDoubleSpinBox *gap = form->LineGapBtn;
    // Selected first, so the typed text replaces the box's value rather than adding to it.
    gap->selectAll();
    typeText(gap, QStringLiteral("1.4"));
    // While LineGapTyping is set, the typed value waits and the box keeps its old gap.
    EXPECT_TRUE(form->LineGapTyping);
    EXPECT_DOUBLE_EQ(box->LineGap(), before);
    // An arrow after typing does not apply either.
    gap->stepUp();
    EXPECT_DOUBLE_EQ(box->LineGap(), before);
    // Enter applies the gap, clears the typing flag and turns on the box's row gap.
    keyClick(gap, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_FALSE(form->LineGapTyping);
    EXPECT_DOUBLE_EQ(box->LineGap(), gap->value());
    EXPECT_TRUE(box->RowGap());
    // After Enter the arrows apply at once.
    const double entered = gap->value();
    gap->stepUp();
    EXPECT_DOUBLE_EQ(box->LineGap(), entered + 0.2);
}

// A size typed into the style bar's size box and entered is taken as typed,
// never completed into a size of its list ("5" is no "58"); what the box
// refuses is told and changes nothing.
TEST_F(CdStyle, TypedSizeIsTakenAsTyped)
{
    // A word-art object has a font size for the box to change.
    auto *art = place<TQV_WordArt>(10, 10, 80, 40);
    select({art});
    form->show();
    form->activateWindow();
    // The window is shown, activated and the size box focused so the typed keys reach it;
    // FontSizeFocused confirms the form saw the focus.
    QApplication::setActiveWindow(form.get());
    form->FontSize->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form->FontSizeFocused);
    QLineEdit *edit = form->FontSize->lineEdit();
    const struct {
        const char *typed;
        int size; // 0: refused
    } rows[] = {{"5", 5}, {"58", 58}, {"9", 9}, {"1", 1}, {"4", 4}, {"100", 100}, {"7.5", 0}, {"12", 12}};
    // Tracks the size the object should have; a refused row leaves it at the last accepted value,
    // so after 100 and 7.5 the art is still 100.
    int size = art->Font().Size();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.typed);
        edit->selectAll();
        typeText(edit, QString::fromUtf8(row.typed));
        EXPECT_EQ(form->FontSize->currentText(), QString::fromUtf8(row.typed));
        const size_t shown = dialogs.shown().size();
        keyClick(edit, Qt::Key_Return, QStringLiteral("\r"));
        if (row.size > 0) {
            size = row.size;
            EXPECT_EQ(dialogs.shown().size(), shown);
        } else {
            ASSERT_EQ(dialogs.shown().size(), shown + 1);
            EXPECT_EQ(dialogs.shown().back().kind, plat::ShownDialog::Message);
        }
        EXPECT_EQ(art->Font().Size(), size);
        // The box keeps showing what was typed, refused or not.
        EXPECT_EQ(form->FontSize->currentText(), QString::fromUtf8(row.typed));
    }
}

// A size typed into the style bar's size box as a user types it (a click on
// the box, then the keys) applies on one Enter, once: one run of the
// command (one undo step) for every selected object that has a size, the
// track list too, in the list or not, and again when it equals what the box
// shows.
TEST_F(CdStyle, OneEnterAppliesATypedSizeOnce)
{
    using namespace keytyping;
    // Three kinds that have a size: a text box, a word art and a track list.
    auto *box = place<TQV_TextEdit>(10, 10, 80, 40);
    auto *art = place<TQV_WordArt>(10, 60, 80, 40);
    auto *list = place<TQV_MPListBox>(100, 10, 80, 80);
    select({box, art, list});
    form->show();
    // 13 is typed twice, so the second Enter runs even when the value equals what the box already
    // shows.
    for (const char *typed : {"5", "14", "13", "13", "58", "7"}) {
        SCOPED_TRACE(typed);
        const int size = QByteArray(typed).toInt();
        const int runs = form->CdSnapshotCount;
        // Typing alone takes no snapshot; only Enter does.
        clickAndType(form->FontSize, QString::fromLatin1(typed));
        EXPECT_EQ(form->FontSize->currentText(), QString::fromLatin1(typed));
        EXPECT_EQ(form->CdSnapshotCount, runs);
        keyIntoFocus(Qt::Key_Return);
        // One snapshot for the three objects together, which is one undo step.
        EXPECT_EQ(form->CdSnapshotCount, runs + 1);
        EXPECT_EQ(box->ImsiFontSize(), size);
        EXPECT_EQ(art->Font().Size(), size);
        EXPECT_EQ(list->ImsiFontSize(), size);
        // The selection still holds all three after the size applies.
        EXPECT_EQ(form->StretchHandle1->GetAttachedCount(), 3);
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

// Enter on a size or zoom typed as its list has it runs the command once,
// through the box's Enter filter: neither the edit's returnPressed nor the
// box's activated runs it a second time.
TEST_F(CdStyle, EnterOnAListValueRunsItsCommandOnce)
{
    // Each row names the box, the text typed and a getter of the value its owner took.
    auto *box = place<TQV_TextEdit>(10, 10, 80, 40);
    form->show();
    const keytyping::ListValueRow rows[] = {
        {form->FontSize, "14", [box] { return int(box->ImsiFontSize()); }},
        {form->ZoomPercentBox, "50 %", [this] { return form->CurrentSurface->ZoomPercent(); }},
        {form->ZoomPercentBox, "100 %", [this] { return form->CurrentSurface->ZoomPercent(); }},
        {form->FontSize, "24", [box] { return int(box->ImsiFontSize()); }},
    };
    for (const keytyping::ListValueRow &row : rows) {
        SCOPED_TRACE(row.typed);
        select({box});
        const int runs = form->CdSnapshotCount;
        // Only size rows are checked for exactly one snapshot; the zoom rows rely on
        // expectListValueEntered alone.
        keytyping::expectListValueEntered(row);
        if (row.combo == form->FontSize) {
            EXPECT_EQ(form->CdSnapshotCount, runs + 1);
        }
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

// Every box of sizes and zooms a user types into takes the value as typed,
// never completed into an item of its list ("5" is no "58", "1" no "10" or
// "100 %"): the style bar's size and zoom boxes and the two size boxes of
// the circular-text dialog.
TEST_F(CdStyle, EveryNumberBoxTakesAValueAsTyped)
{
    using namespace keytyping;
    auto *box = place<TQV_TextEdit>(10, 10, 80, 40);
    auto *curved = place<TQV_OstrelLabel>(100, 100, 200, 200);
    curved->SetLine1(QStringLiteral("윗줄"));
    curved->SetLine2(QStringLiteral("아랫줄"));
    form->show();
    // The starting zoom, handed to expectTakenAsTyped as a reset so a typed zoom does not carry
    // into the next case.
    const int zoom = form->CurrentSurface->ZoomPercent();
    // Types into the box the window or dialog shows, then Enter; the value
    // the box's owner took.
    const auto intoBar = [&](QComboBox *combo, std::function<int()> taken) {
        return [this, box, combo, taken](const QString &typed) {
            select({box});
            typeAndEnter(combo, typed);
            return double(taken());
        };
    };
    const auto intoCircularText = [&](int line) {
        return [this, curved, line](const QString &typed) {
            select({curved});
            // A new dialog for each typed value, destroyed when the function returns.
            TTextArtForm dialog(form.get(), form->StretchHandle1);
            dialog.show();
            QComboBox *combo = line == 1 ? dialog.Edit1FontSize : dialog.Edit2FontSize;
            clickAndType(combo, typed);
            // The combo must still show exactly the typed text, not an item of its list.
            EXPECT_EQ(combo->currentText(), typed);
            return double((line == 1 ? curved->Line1FontImsiSize() : curved->Line2FontImsiSize()).toInt());
        };
    };
    // Each case pairs a name, a typing function and the values to type; the last argument restores
    // the zoom.
    expectTakenAsTyped({
        {"style bar size", intoBar(form->FontSize, [box] { return int(box->ImsiFontSize()); }),
         {"5", "7", "4", "1", "3", "13", "2"}},
        {"style bar zoom", intoBar(form->ZoomPercentBox, [this] { return form->CurrentSurface->ZoomPercent(); }),
         {"25", "15", "1", "30", "20"}},
        {"circular text, upper line", intoCircularText(1), {"5", "7", "4", "1", "3", "13", "2"}},
        {"circular text, lower line", intoCircularText(2), {"5", "7", "4", "1", "3", "13", "2"}},
    }, [&] { form->CurrentSurface->SetZoomPercent(zoom); });
    EXPECT_TRUE(dialogs.shown().empty());
}

// A zoom typed into the zoom box and entered is taken as typed, never
// completed into an item of its list ("25" is no "250 %", "1" no "100 %").
TEST_F(CdStyle, TypedZoomIsTakenAsTyped)
{
    form->show();
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    form->ZoomPercentBox->setFocus();
    // The zoom box is given focus and events are processed so the typed keys reach its edit.
    QCoreApplication::processEvents();
    QLineEdit *edit = form->ZoomPercentBox->lineEdit();
    for (const char *typed : {"25", "1", "15", "2", "150"}) {
        SCOPED_TRACE(typed);
        edit->selectAll();
        typeText(edit, QString::fromUtf8(typed));
        EXPECT_EQ(form->ZoomPercentBox->currentText(), QString::fromUtf8(typed));
        keyClick(edit, Qt::Key_Return, QStringLiteral("\r"));
        // The surface zoom equals the typed number, so 25 gives 25 and not 250.
        EXPECT_EQ(form->CurrentSurface->ZoomPercent(), QString::fromUtf8(typed).toInt());
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

// ---- font dialog -----------------------------------------------------------------------------------------

TEST_F(CdStyle, FontDialogOnAMixedSelection)
{
    // A mixed selection: four objects with text and a shape whose font must not change.
    auto *box = place<TQV_TextEdit>(10, 10, 80, 40);
    auto *label = place<TQV_GuideLabel>(10, 60, 80, 20);
    auto *list = place<TQV_MPListBox>(100, 10, 80, 80);
    auto *art = place<TQV_WordArt>(100, 100, 80, 40);
    auto *shape = place<TQV_OstrelShape>(10, 100, 40, 40);
    box->Font().SetColor(plat::clRed);
    // The shape's font is copied now so its equality can be checked after the dialog.
    const plat::TFont shapeFont = shape->Font();
    // The style bar is set to 12, which the dialog must show as its starting size.
    form->FontName->setCurrentText(QStringLiteral("굴림"));
    form->FontSize->setCurrentText(QStringLiteral("12"));
    select({box, label, list, art, shape});
    QString shownSize;
    // Scripts the next modal dialog: it records the size shown, sets 돋움, 20 and the third style
    // row, and accepts.
    dialogs.pushModal([&](QDialog &d) {
        auto &font = dynamic_cast<plat::FontDialog &>(d);
        shownSize = font.sizeEdit->text();
        font.familyEdit->setText(QStringLiteral("돋움"));
        font.sizeEdit->setText(QStringLiteral("20"));
        font.styleList->setCurrentRow(2); // bold
        d.accept();
    });
    form->DesignModified = false;
    form->M_FontClick();
    // The dialog starts from the size in the style bar's size box.
    EXPECT_EQ(shownSize, QStringLiteral("12"));
    for (plat::GraphicControl *o : QList<plat::GraphicControl *>{box, label, list, art}) {
        SCOPED_TRACE(o->className().toStdString());
        EXPECT_EQ(o->Font().Name(), QStringLiteral("돋움"));
        EXPECT_EQ(o->Font().Size(), 20);
        EXPECT_TRUE(o->Font().hasStyle(plat::fsBold));
    }
    // The working sizes follow the new size, and the track list's AutoSize is off.
    EXPECT_EQ(box->ImsiFontSize(), 20);
    EXPECT_EQ(label->ImsiFontSize(), 20);
    EXPECT_EQ(list->ImsiFontSize(), 20);
    EXPECT_FALSE(list->AutoSize());
    EXPECT_EQ(box->Font().Color(), plat::clRed); // the dialog picks no colour
    EXPECT_TRUE(shape->Font() == shapeFont);
    EXPECT_TRUE(form->DesignModified);
    // The style bar's name and size boxes show the chosen font afterwards.
    EXPECT_EQ(form->FontName->currentText(), QStringLiteral("돋움"));
    EXPECT_EQ(form->FontSize->currentText(), QStringLiteral("20"));

    // Cancelled: nothing changes; a size that is no number is told first.
    dialogs.pushModal([](QDialog &d) { d.reject(); });
    // A rejected dialog leaves the font and the modified flag as they were.
    form->DesignModified = false;
    form->M_FontClick();
    EXPECT_EQ(box->Font().Name(), QStringLiteral("돋움"));
    EXPECT_FALSE(form->DesignModified);
    // A size box that holds no number makes the font command show one message.
    form->FontSize->setCurrentText(QStringLiteral("크게"));
    const size_t boxes = dialogs.shown().size();
    form->M_FontClick();
    // Exactly one new dialog, and it is a plain message.
    ASSERT_EQ(dialogs.shown().size(), boxes + 1);
    EXPECT_EQ(dialogs.shown().back().kind, plat::ShownDialog::Message);
}

// ---- character table ----------------------------------------------------------------------------------

TEST_F(CdStyle, CharacterTableTypesIntoAnOpenEdit)
{
    // A text box that can be opened for editing; until it is, the table has nowhere to type.
    auto *box = place<TQV_TextEdit>(10, 10, 120, 60);
    // Builds a modal script that writes the given text into the table's Edt_SelectChar and
    // accepts.
    const auto answer = [](const QString &text) {
        return [text](QDialog &d) {
            dynamic_cast<TQV_SpecialCharFrm &>(d).Edt_SelectChar->setText(text);
            d.accept();
        };
    };
    // Without an open edit the characters would go nowhere: the table is not
    // shown, the user is told what to do instead (the button and the menu alike).
    form->ToolButton(QStringLiteral("SpecialBtn"))->click();
    // The button and the menu item each show the same message, so two in all and no table.
    action("muCharTable")->trigger();
    ASSERT_EQ(dialogs.shown().size(), 2u);
    for (const plat::ShownDialog &d : dialogs.shown()) {
        EXPECT_EQ(d.kind, plat::ShownDialog::Message);
        EXPECT_EQ(d.text, kCharTableNeedsEdit);
    }
    // Opening the edit creates EditMemo and sets TextEditActive, the state in which the table is
    // shown.
    form->StartTextEdit(box);
    ASSERT_TRUE(form->TextEditActive);
    ASSERT_NE(form->EditMemo, nullptr);
    form->EditMemo->setPlainText(QStringLiteral("가나"));
    // Everything is selected, so the chosen characters replace 가나 instead of being added.
    form->EditMemo->selectAll();
    dialogs.pushModal(answer(QStringLiteral("★※")));
    action("muCharTable")->trigger();
    EXPECT_EQ(form->EditMemo->toPlainText(), QStringLiteral("★※"));
    // An accepted table with no characters leaves the edit's text as it was.
    dialogs.pushModal(answer(QString()));
    form->muCharTableClick();
    EXPECT_EQ(form->EditMemo->toPlainText(), QStringLiteral("★※"));
}

// The font dialog with nothing selected says what to select instead of
// changing nothing.
TEST_F(CdStyle, FontWithNothingSelectedSaysWhatToSelect)
{
    // An object exists but none is selected, so the message comes from the empty selection, not
    // from an empty page.
    place<TQV_TextEdit>(10, 10, 120, 60);
    form->ReleaseSelection();
    action("M_Font")->trigger();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, plat::ShownDialog::Message);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("글꼴을 바꿀 개체를 먼저 선택하십시오."));
}

// ---- options -------------------------------------------------------------------------------------------

TEST_F(CdStyle, OptionsDialogFillsOptions)
{
    struct Row {
        const char *name;
        bool autoSave;
        int openFiles;
    };
    // Two rows: auto-save on with seven recent files, then off with three, whose values the cancel
    // check below expects to survive.
    const Row rows[] = {{"auto-save on", true, 7}, {"auto-save off", false, 3}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QString key;
        // The clipart folder typed in the dialog must not reach the options, so its earlier value
        // is kept to compare.
        const QString clipartBefore = form->Options.ClipartFolder;
        dialogs.pushModal([&](QDialog &d) {
            auto &dlg = dynamic_cast<TPropertyForm &>(d);
            // Records the registry key the dialog was given, checked after it closes.
            key = dlg.RegistryKey();
            dlg.Chk_AutoSave->setChecked(row.autoSave);
            dlg.Edt_SaveFolder->setText(QStringLiteral("/tmp/저장"));
            dlg.Chk_ObjMove->setChecked(false);
            dlg.Chk_ObjCreate->setChecked(true);
            dlg.Chk_ObjModify->setChecked(false);
            dlg.Chk_ImgFolder->setChecked(true);
            dlg.Edt_ImgFolder->setText(QStringLiteral("/tmp/그림"));
            dlg.Edt_ClipartFolder->setText(QStringLiteral("/tmp/클립"));
            dlg.Spe_OpenFile->setValue(row.openFiles);
            // Clicking Tz_BitBtn3 commits the dialog; the checks below find its values in Options.
            dlg.Tz_BitBtn3Click();
        });
        action("mnProperty")->trigger();
        EXPECT_EQ(key, QStringLiteral("Software\\VARNEX\\Sorvane"));
        const TQV_Property &o = form->Options;
        EXPECT_EQ(o.AutoSaveFlag, row.autoSave);
        EXPECT_EQ(o.AutoSaveFolder, QStringLiteral("/tmp/저장"));
        EXPECT_FALSE(o.UndoMoveFlag);
        EXPECT_TRUE(o.UndoCreateFlag);
        EXPECT_FALSE(o.UndoModifyFlag);
        EXPECT_TRUE(o.ImgFolderFlag);
        EXPECT_EQ(o.ImgFolder, QStringLiteral("/tmp/그림"));
        EXPECT_EQ(o.ClipartFolder, clipartBefore);
        EXPECT_EQ(o.OpenFileNum, row.openFiles);
        // The auto-save timer runs only when auto-save is on, and the recent-file list's limit
        // follows the number of open files.
        EXPECT_EQ(form->AutoSaveTimer->isActive(), row.autoSave);
        EXPECT_EQ(form->QV_HistoryList1->MaxItems(), row.openFiles);
    }
    // Cancel changes nothing.
    dialogs.pushModal([](QDialog &d) {
        auto &dlg = dynamic_cast<TPropertyForm &>(d);
        dlg.Chk_AutoSave->setChecked(true);
        dlg.Spe_OpenFile->setValue(9);
        d.reject();
    });
    form->mnPropertyClick();
    EXPECT_FALSE(form->Options.AutoSaveFlag);
    EXPECT_FALSE(form->AutoSaveTimer->isActive());
    EXPECT_EQ(form->QV_HistoryList1->MaxItems(), 3);
}

// ---- track lists ---------------------------------------------------------------------------------------

// ---- view toggles, forwarded items ---------------------------------------------------------------------

TEST_F(CdStyle, ViewTogglesHideAndShow)
{
    // Each View item paired with the panel it hides and shows.
    const std::pair<const char *, QWidget *> rows[] = {{"mnTopTools", form->pnl_TopTools},
                                                       {"mnStyleTools", form->pnl_StyleTools},
                                                       {"mnLeftTools", form->pnl_LeftTools}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.first);
        QAction *item = action(row.first);
        // Each toggle starts checked with its panel shown, and two triggers bring both back.
        ASSERT_TRUE(item->isChecked());
        item->trigger();
        EXPECT_FALSE(item->isChecked());
        EXPECT_TRUE(row.second->isHidden());
        item->trigger();
        EXPECT_TRUE(item->isChecked());
        EXPECT_FALSE(row.second->isHidden());
    }
    // The tips item's mark follows the window, shown at the first product.
    QAction *tips = action("mnHelpTip");
    // TipForm may not exist yet, in which case the item must be unchecked.
    EXPECT_EQ(tips->isChecked(), form->TipForm && form->TipForm->isVisible());
    // Three triggers in a row: each flips the window's visibility and the item's mark together.
    for (int i = 0; i < 3; ++i) {
        const bool was = form->TipForm && form->TipForm->isVisible();
        tips->trigger();
        // After any trigger the tip window exists.
        ASSERT_NE(form->TipForm, nullptr);
        EXPECT_EQ(form->TipForm->isVisible(), !was);
        EXPECT_EQ(tips->isChecked(), !was);
    }
}

TEST_F(CdStyle, MenuItemsKeepTheirCaptionsAndForward)
{
    // Captions keyed by object name; each action must exist and keep this text.
    const std::pair<const char *, const char *> captions[] = {
        {"M_Open", "불러오기"}, {"M_Save", "저장하기"}, {"M_Paste", "붙여넣기"}, {"mnPrint", "인쇄"},
        {"mnPreview", "미리보기"}, {"mnProperty", "환경설정"}, {"M_Font", "글꼴"}, {"muCharTable", "문자표"},
        {"N27", "플레이 리스트 삽입"}, {"N28", "파일 디렉토리구조 삽입"}, {"miRegionZoom", "부분확대(200%)"}};
    for (const auto &row : captions) {
        ASSERT_NE(action(row.first), nullptr) << row.first;
        EXPECT_EQ(action(row.first)->text(), QString::fromUtf8(row.second)) << row.first;
    }
    // Print and preview do what their tool buttons do.
    for (const char *name : {"PrintBtn", "PreviewBtn"}) {
        QToolButton *b = form->ToolButton(QLatin1String(name));
        // Enabled first, since a disabled button emits no clicked signal to count.
        b->setEnabled(true);
        int clicks = 0;
        // Counts the button's clicks for this item only; the connection is removed after the
        // trigger so later code is not counted.
        const QMetaObject::Connection counting =
            QObject::connect(b, &QToolButton::clicked, b, [&clicks] { ++clicks; });
        (QLatin1String(name) == QLatin1String("PrintBtn") ? form->mnPrint : form->mnPreview)->trigger();
        QObject::disconnect(counting);
        // The menu item clicks its button exactly once.
        EXPECT_EQ(clicks, 1) << name;
    }
    // These tool buttons are enabled from the start, without any selection made here.
    for (const char *name : {"LineColorBtn", "FillColorBtn", "LineThickBtn", "LineStyleBtn", "SpecialBtn",
                             "Obj_LeftAlignBtn", "Obj_RightAlignBtn", "Obj_TopAlignBtn"})
        EXPECT_TRUE(form->ToolButton(QLatin1String(name))->isEnabled()) << name;
}

} // namespace
