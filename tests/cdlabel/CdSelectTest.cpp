// Selection on Sorvane's surfaces: clicks, Ctrl+click, the rubber band and
// select all with their classes, deleting, stacking, the surface's zoom and
// the Edit menu items and frame keys.
#include "cdlabel/MainForm.h"
#include "cdlabel/SorvaneShippedFixture.h"

#include "objects/QV_2DBarcode.h"
#include "objects/QV_Barcode.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_Gradient.h"
#include "objects/QV_GuideLabel.h"
#include "objects/QV_MPListBox.h"
#include "objects/QV_OstrelLabel.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_TextEdit.h"
#include "objects/QV_WordArt.h"
#include "platform/Keys.h"
#include "sheet/Handles1.h"
#include "sheet/Rulers.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRubberBand>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace sorvane;
using plat::GraphicControl;

namespace {

using Maker = std::function<GraphicControl *(plat::Component *)>;

// Wraps T's constructor as a Maker so that rows of different object kinds can sit in one table.
// Each call of the returned function makes a new T and passes the given component to its
// constructor as owner.
template <class T>
Maker make()
{
    return [](plat::Component *owner) { return new T(owner); };
}

// Helpers that place objects on the form's current surface and drive the surface's mouse handlers
// directly, with no real input events. The form and the dialog record come from SorvaneDiscForm.
class CdSelection : public SorvaneDiscForm {
protected:
    // An object on the current surface, hooked as the creation routines do.
    template <class T = TQV_TextEdit>
    T *put(const QRect &r)
    {
        // The cast holds because make<T> always builds a T. The placing itself is done by the
        // non-template overload below.
        return static_cast<T *>(put(make<T>(), r));
    }
    GraphicControl *put(const Maker &m, const QRect &r)
    {
        // The object is made with the form as owner and parented to CurrentSurface before its
        // bounds are set, so r is read in the surface's coordinates. The paper box test relies on
        // this when it adds the paper's corner.
        GraphicControl *o = m(form.get());
        o->SetParent(form->CurrentSurface);
        o->SetBounds(r.left(), r.top(), r.width(), r.height());
        // Without this hook the object would not route its clicks to the form the way objects made
        // through the creation routines do.
        form->HookObjectMouse(o);
        return o;
    }
    // A band dragged on the surface from a to b with the left button.
    void band(QPoint a, QPoint b)
    {
        // One press at a, a single move to b with the left button held, and a release at b. No
        // moves come in between, so the band's far corner comes only from that move and the
        // release.
        TQV_CDRForm *s = form->CurrentSurface;
        form->CDRWorkSpaceMouseDown(s, plat::mbLeft, 0, a.x(), a.y());
        form->CDRWorkSpaceMouseMove(s, plat::ssLeft, b.x(), b.y());
        form->CDRWorkSpaceMouseUp(s, plat::mbLeft, 0, b.x(), b.y());
    }
    QList<GraphicControl *> selection() const { return form->Selection(); }
    // Class names of every child of the current surface, in stacking order. This includes the
    // surface's own parts, not just design objects, so before and after lists can be compared
    // whole.
    QStringList childClasses() const
    {
        QStringList names;
        for (const GraphicControl *c : form->CurrentSurface->controls())
            names << c->className();
        return names;
    }

};

// One band case: the kind to place, where it goes, and whether the band from (100,100) to
// (300,250) must take it.
struct BandRow {
    const char *name;
    Maker maker;
    QRect object;
    bool selected;
};

} // namespace

TEST_F(CdSelection, BandTakesTheObjectsWhollyInsideOfItsClasses)
{
    // The rows below bear out the rule that an object is taken when its left+width and top+height
    // do not pass b. The 200×150 box ends exactly at (300,250) and is taken. At width 201 it ends
    // at 301 and is not. A box starting at x=300 only touches the band from outside and is not
    // taken.
    const QPoint a(100, 100), b(300, 250);
    const BandRow rows[] = {
        {"text box inside", make<TQV_TextEdit>(), QRect(120, 120, 50, 30), true},
        {"text box filling the band", make<TQV_TextEdit>(), QRect(100, 100, 200, 150), true},
        {"text box one pixel past the right", make<TQV_TextEdit>(), QRect(100, 100, 201, 150), false},
        {"text box one pixel above", make<TQV_TextEdit>(), QRect(120, 99, 50, 30), false},
        {"text box touching from outside", make<TQV_TextEdit>(), QRect(300, 120, 20, 20), false},
        {"one-line label", make<TQV_GuideLabel>(), QRect(120, 120, 50, 30), true},
        {"curved text", make<TQV_OstrelLabel>(), QRect(120, 120, 50, 50), true},
        {"word art", make<TQV_WordArt>(), QRect(120, 120, 50, 30), true},
        {"picture", make<TQV_DBImage>(), QRect(120, 120, 50, 30), true},
        {"gradient box", make<TQV_Gradient>(), QRect(120, 120, 50, 30), true},
        {"free shape", make<TQV_OstrelShape>(), QRect(120, 120, 50, 30), true},
        {"1D barcode", make<TQV_Barcode>(), QRect(120, 120, 50, 30), false},
        {"2D barcode", make<TQV_2DBarcode>(), QRect(120, 120, 50, 30), false},
    };
    // Each row places one object, bands it both ways, releases the selection and deletes the
    // object. The next row therefore starts with no design object on the surface.
    for (const BandRow &row : rows) {
        GraphicControl *o = put(row.maker, row.object);
        band(a, b);
        EXPECT_EQ(selection().contains(o), row.selected) << row.name;
        // The release must end the band; a band left active would change how the next press
        // behaves.
        EXPECT_FALSE(form->BandActive) << row.name;
        // Dragged the other way round: the same.
        band(b, a);
        EXPECT_EQ(selection().contains(o), row.selected) << row.name << " (reversed)";
        // Releasing before the delete keeps the frame from staying attached to the object being
        // destroyed.
        form->ReleaseSelection();
        delete o;
    }
    // The band is a rubber band widget on the surface while dragging.
    form->CDRWorkSpaceMouseDown(form->CurrentSurface, plat::mbLeft, 0, 10, 10);
    // The band widget covers both end pixels. A drag from (10,10) to (60,40) gives a 51×31
    // geometry, one more than the difference on each side.
    form->CDRWorkSpaceMouseMove(form->CurrentSurface, plat::ssLeft, 60, 40);
    const QList<QRubberBand *> bands = form->CurrentSurface->widget()->findChildren<QRubberBand *>();
    ASSERT_EQ(bands.size(), 1);
    EXPECT_FALSE(bands.front()->isHidden());
    EXPECT_EQ(bands.front()->geometry(), QRect(10, 10, 51, 31));
    form->CDRWorkSpaceMouseUp(form->CurrentSurface, plat::mbLeft, 0, 60, 40);
    // After the release the same widget is only hidden, not removed. The pointer taken during the
    // drag stays valid for this check.
    EXPECT_TRUE(bands.front()->isHidden());
}

// A press on the paper box gives coordinates local to that box. The handlers shift them by the
// paper's top-left into surface coordinates, so BandStart becomes corner+(10,10). The box at
// corner+(20,20) with size 40×30 ends at corner+(60,50), inside the band's end at corner+(70,60).
TEST_F(CdSelection, BandFromAPaperBoxIsTakenInTheSurfacesCoordinates)
{
    TQV_CDWorkLabel *paper = form->CurrentSurface->PaperBox();
    const QPoint corner = paper->BoundsRect().topLeft();
    auto *box = put(QRect(corner + QPoint(20, 20), QSize(40, 30)));
    form->CDRWorkSpaceMouseDown(paper, plat::mbLeft, 0, 10, 10);
    form->CDRWorkSpaceMouseMove(paper, plat::ssLeft, 70, 60);
    form->CDRWorkSpaceMouseUp(paper, plat::mbLeft, 0, 70, 60);
    EXPECT_EQ(selection(), QList<GraphicControl *>{box});
    EXPECT_EQ(form->BandStart, corner + QPoint(10, 10));
    EXPECT_EQ(form->BandEnd, corner + QPoint(70, 60));
}

// A release without a press first must leave the selection alone. A right-button release must
// neither close the band nor touch the selection: BandActive stays true after it.
TEST_F(CdSelection, MouseUpWithoutABandOrWithTheRightButtonChangesNothing)
{
    auto *box = put(QRect(120, 120, 50, 30));
    form->SelectObj(box, plat::mbLeft, 0, 1, 1);
    form->CDRWorkSpaceMouseUp(form->CurrentSurface, plat::mbLeft, 0, 500, 500);
    EXPECT_EQ(selection(), QList<GraphicControl *>{box});
    form->CDRWorkSpaceMouseDown(form->CurrentSurface, plat::mbLeft, 0, 0, 0);
    form->SelectObj(box, plat::mbLeft, 0, 1, 1);
    form->CDRWorkSpaceMouseUp(form->CurrentSurface, plat::mbRight, 0, 500, 500);
    EXPECT_TRUE(form->BandActive);
    EXPECT_EQ(selection(), QList<GraphicControl *>{box});
}

// With Ctrl held, the click on b adds it while a stays first. A plain click on c replaces both.
TEST_F(CdSelection, CtrlClickAddsAPlainClickReplacesALockedObjectLocksTheFrame)
{
    auto *a = put(QRect(10, 10, 40, 20));
    auto *b = put(QRect(100, 10, 40, 20));
    auto *c = put(QRect(200, 10, 40, 20));
    form->SelectObj(a, plat::mbLeft, 0, 1, 1);
    form->SelectObj(b, plat::mbLeft, plat::ssCtrl, 1, 1);
    EXPECT_EQ(selection(), (QList<GraphicControl *>{a, b}));
    EXPECT_EQ(form->FirstSelected(), a);
    form->SelectObj(c, plat::mbLeft, 0, 1, 1);
    EXPECT_EQ(selection(), QList<GraphicControl *>{c});
    EXPECT_FALSE(form->StretchHandle1->Locked());

    // Giving c a help context of 1 makes a click on it lock the frame. The frame's resize below
    // then leaves c's bounds as placed.
    c->SetHelpContext(1);
    form->SelectObj(c, plat::mbLeft, 0, 1, 1);
    EXPECT_TRUE(form->StretchHandle1->Locked());
    form->StretchHandle1->SetBounds(0, 0, 80, 80);
    EXPECT_EQ(c->BoundsRect(), QRect(200, 10, 40, 20));
}

TEST_F(CdSelection, AClickedTextShowsItsSizeFontAlignmentAndStyle)
{
    // The size box drops the fraction unless the size is within 0.005 below a whole size. So
    // 10.996 shows 11, while 10.994 shows 10 and 9.5 shows 9.
    const struct {
        double imsi;
        const char *shown;
    } rows[] = {{10.996, "11"}, {10.994, "10"}, {12, "12"}, {9.5, "9"}};
    auto *box = put(QRect(10, 10, 60, 30));
    box->Font().SetName(QStringLiteral("돋움"));
    box->Font().SetStyle(plat::fontStyleBit(plat::fsBold));
    box->SetAlignMent(taCenter);
    for (const auto &row : rows) {
        box->SetImsiFontSize(row.imsi);
        // The box is selected again on each row because the style bar reads the size only when an
        // object is selected.
        form->SelectObj(box, plat::mbLeft, 0, 1, 1);
        EXPECT_EQ(form->FontSize->currentText(), QLatin1String(row.shown)) << row.imsi;
    }
    EXPECT_EQ(form->FontName->currentText(), QStringLiteral("돋움"));
    EXPECT_TRUE(form->TextSelected);
    EXPECT_TRUE(form->ToolButton(QStringLiteral("BoldBtn"))->isChecked());
    EXPECT_FALSE(form->ToolButton(QStringLiteral("ItalicBtn"))->isChecked());
    EXPECT_TRUE(form->ToolButton(QStringLiteral("C_alignBtn"))->isChecked());
    EXPECT_TRUE(form->LineGapBtn->isEnabled());
    EXPECT_FALSE(form->ShapeComboBox->isEnabled());

    // A free shape: the shape list shows its kind and the line gap goes.
    auto *shape = put<TQV_OstrelShape>(QRect(100, 100, 30, 30));
    // For a free shape the style bar switches from text settings to the shape list, so
    // TextSelected goes false and the line gap button is disabled.
    shape->SetShape(mstRectangle);
    form->SelectObj(shape, plat::mbLeft, 0, 1, 1);
    EXPECT_FALSE(form->TextSelected);
    EXPECT_EQ(form->CurrentShapeKind, uint8_t(mstRectangle));
    EXPECT_TRUE(form->ShapeComboBox->isEnabled());
    EXPECT_FALSE(form->LineGapBtn->isEnabled());
    // The expected text is read from the same ini file the form uses, under ShapeCombo and
    // mstRectangle. The test therefore follows whatever name that file gives the rectangle.
    EXPECT_EQ(form->ShapeComboBox->currentText(),
              ReadIniString(IniFileName, QStringLiteral("ShapeCombo"), QStringLiteral("mstRectangle")));

    // None of these clicks may open a dialog.
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(CdSelection, SelectAllTakesItsClassesAndSetsTheStyleBar)
{
    // Select all takes all nine kinds, the two barcodes among them, though a band leaves barcodes
    // out. The objects overlap 5 pixels apart and are deleted before the rows below.
    const Maker all[] = {make<TQV_GuideLabel>(), make<TQV_TextEdit>(),   make<TQV_OstrelLabel>(),
                         make<TQV_WordArt>(),    make<TQV_DBImage>(),    make<TQV_Gradient>(),
                         make<TQV_Barcode>(),    make<TQV_2DBarcode>(), make<TQV_OstrelShape>()};
    QList<GraphicControl *> objects;
    for (const Maker &m : all)
        objects << put(m, QRect(10 + 5 * int(objects.size()), 10, 20, 20));
    form->M_SelectClick();
    EXPECT_EQ(selection().size(), objects.size());
    for (GraphicControl *o : objects)
        EXPECT_TRUE(selection().contains(o)) << o->className().toStdString();
    for (GraphicControl *o : objects)
        delete o;

    // Each case records how the objects are selected and which style bar controls must be enabled
    // afterwards. The same picture enables the shape list under select all but not under a band. A
    // text box placed with a shape disables it under select all.
    struct Row {
        const char *name;
        std::vector<Maker> kinds;
        bool selectAll;
        bool shapeList;
        bool lineGap;
    };
    const Row rows[] = {
        {"band: text box", {make<TQV_TextEdit>()}, false, false, false},
        {"band: free shape", {make<TQV_OstrelShape>()}, false, true, false},
        {"band: gradient", {make<TQV_Gradient>()}, false, true, false},
        {"band: picture", {make<TQV_DBImage>()}, false, false, false},
        {"all: picture", {make<TQV_DBImage>()}, true, true, false},
        {"all: 1D barcode", {make<TQV_Barcode>()}, true, true, false},
        {"all: text box and shape", {make<TQV_TextEdit>(), make<TQV_OstrelShape>()}, true, false, false},
    };
    for (const Row &row : rows) {
        QList<GraphicControl *> placed;
        for (const Maker &m : row.kinds)
            placed << put(m, QRect(120 + 30 * int(placed.size()), 120, 20, 20));
        // Both controls are disabled before each selection, so each row sees only what that
        // selection turned on.
        form->SetShapeComboEnabled(false);
        form->SetLineGapEnabled(false);
        if (row.selectAll)
            form->SelectAllOnSurface(form->CurrentSurface);
        else
            band({100, 100}, {300, 300});
        EXPECT_EQ(selection().size(), placed.size()) << row.name;
        EXPECT_EQ(form->ShapeComboBox->isEnabled(), row.shapeList) << row.name;
        EXPECT_EQ(form->LineGapBtn->isEnabled(), row.lineGap) << row.name;
        form->ReleaseSelection();
        for (GraphicControl *o : placed)
            delete o;
    }
}

TEST_F(CdSelection, DeletingLetsTheFrameGoFirstAndClearingKeepsTheSurfacesOwnParts)
{
    const QStringList before = childClasses();
    auto *a = put(QRect(10, 10, 40, 20));
    auto *b = put<TQV_OstrelShape>(QRect(100, 10, 40, 20));
    // Each token expires when its object is destroyed. This shows that DeleteSelection destroyed
    // both objects without holding raw pointers to them.
    const std::weak_ptr<void> aliveA = a->aliveToken(), aliveB = b->aliveToken();
    form->SelectObj(a, plat::mbLeft, 0, 1, 1);
    form->SelectObj(b, plat::mbLeft, plat::ssCtrl, 1, 1);
    form->DesignModified = false;
    form->DeleteSelection();
    EXPECT_TRUE(aliveA.expired());
    EXPECT_TRUE(aliveB.expired());
    EXPECT_FALSE(form->StretchHandle1->HasAttached());
    // The flag was cleared just before the delete, so only the delete can have set it.
    EXPECT_TRUE(form->DesignModified);
    // The frame works on after its objects went.
    form->StretchHandle1->SetBounds(5, 5, 30, 30);
    form->StretchHandle1->BringAttachedToFront();

    for (int i = 0; i < 3; ++i)
        put<TQV_WordArt>(QRect(10 * i, 10, 20, 20));
    put<TQV_Barcode>(QRect(200, 10, 20, 20));
    // Clearing removes the three word arts and the barcode but leaves the children recorded in
    // before. Frames are dropped from both lists before comparing, so only the other children are
    // checked.
    form->ClearSurface(form->CurrentSurface);
    QStringList after = childClasses();
    after.removeAll(QStringLiteral("TStretchHandle"));
    QStringList expected = before;
    expected.removeAll(QStringLiteral("TStretchHandle"));
    EXPECT_EQ(after, expected);
}

TEST_F(CdSelection, EditMenuAndFrameKeysSelectAllAndDelete)
{
    // The menu is found by object name, and its items by their shown text, 전체선택 and 삭제하기.
    QMenu *edit = form->menuBar()->findChild<QMenu *>(QStringLiteral("EditMenu"));
    ASSERT_NE(edit, nullptr);
    QAction *all = nullptr, *del = nullptr;
    for (QAction *a : edit->actions()) {
        if (a->text() == QStringLiteral("전체선택"))
            all = a;
        if (a->text() == QStringLiteral("삭제하기"))
            del = a;
    }
    ASSERT_TRUE(all && del);
    EXPECT_EQ(all->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
    EXPECT_EQ(del->shortcut(), QKeySequence(QKeySequence::Delete));

    auto *a = put(QRect(10, 10, 40, 20));
    auto *b = put(QRect(100, 10, 40, 20));
    all->trigger();
    EXPECT_EQ(selection().size(), 2);
    del->trigger();
    EXPECT_FALSE(childClasses().contains(QStringLiteral("TQV_TextEdit")));
    Q_UNUSED(a);
    Q_UNUSED(b);

    auto *c = put(QRect(10, 10, 40, 20));
    auto *d = put(QRect(100, 10, 40, 20));
    // Ctrl+A sent to the frame selects both new text boxes in stacking order. Delete sent the same
    // way then removes them, the same as the menu items do.
    uint16_t key = 'A';
    form->StretchHandle1KeyDown(form->StretchHandle1, key, plat::ssCtrl);
    EXPECT_EQ(selection(), (QList<GraphicControl *>{c, d}));
    key = plat::VK_DELETE;
    form->StretchHandle1KeyDown(form->StretchHandle1, key, 0);
    EXPECT_FALSE(childClasses().contains(QStringLiteral("TQV_TextEdit")));
}

TEST_F(CdSelection, StackingKeepsThePaperAtTheBackAndTheGuidesInFront)
{
    auto *a = put(QRect(10, 10, 40, 20));
    auto *b = put(QRect(20, 10, 40, 20));
    auto *c = put(QRect(30, 10, 40, 20));
    // The three test objects in the surface's current stacking order, with the surface's own parts
    // left out.
    const auto order = [&] {
        QList<GraphicControl *> objects;
        for (GraphicControl *x : form->CurrentSurface->controls())
            if (x == a || x == b || x == c)
                objects << x;
        return objects;
    };
    // Checks that the shadow box stays first and the paper box second. It returns the index of the
    // last design object and of the first guide; with no guide found, that index is the child
    // count.
    const auto surfaceEnds = [&](const char *step) {
        const QList<GraphicControl *> &kids = form->CurrentSurface->controls();
        EXPECT_EQ(kids.at(0), form->CurrentSurface->ShadowBox()) << step;
        EXPECT_EQ(kids.at(1), form->CurrentSurface->PaperBox()) << step;
        int lastObject = 0, firstGuide = int(kids.size());
        for (int i = 0; i < kids.size(); ++i) {
            if (TMainForm::IsCdDesignObject(kids[i]))
                lastObject = i;
            if (dynamic_cast<TGuideShapes *>(kids[i]))
                firstGuide = std::min(firstGuide, i);
        }
        return std::pair(lastObject, firstGuide);
    };
    form->SelectObj(a, plat::mbLeft, 0, 1, 1);
    // One step forward moves a past its neighbour b, giving b, a, c.
    form->MoveSelectionOneStep(true);
    EXPECT_EQ(order(), (QList<GraphicControl *>{b, a, c}));
    auto [lastObject, firstGuide] = surfaceEnds("step forward");
    EXPECT_LT(lastObject, firstGuide);
    form->MoveSelectionOneStep(true);
    // a is already on top of the objects, so the third step leaves the order as it is.
    form->MoveSelectionOneStep(true); // already on top of the objects
    EXPECT_EQ(order(), (QList<GraphicControl *>{b, c, a}));
    form->MoveSelectionOneStep(false);
    EXPECT_EQ(order(), (QList<GraphicControl *>{b, a, c}));

    form->SelectObj(c, plat::mbLeft, 0, 1, 1);
    // Sent to the back, c goes behind b and a but stays in front of the shadow and paper boxes,
    // which surfaceEnds checks.
    form->MoveSelectionToEnd(false);
    EXPECT_EQ(order(), (QList<GraphicControl *>{c, b, a}));
    surfaceEnds("to the back");
    form->MoveSelectionToEnd(true);
    EXPECT_EQ(order(), (QList<GraphicControl *>{b, a, c}));
    surfaceEnds("to the front");
    // After this call every guide must lie above every design object.
    form->GuidesToFront();
    std::tie(lastObject, firstGuide) = surfaceEnds("guides to the front");
    EXPECT_LT(lastObject, firstGuide);
}

TEST_F(CdSelection, ZoomScalesTheSelectedTextsFontsFromTheirSizeAtFullScale)
{
    auto *box = put(QRect(10, 10, 60, 30));
    box->SetImsiFontSize(12);
    auto *label = put<TQV_GuideLabel>(QRect(100, 10, 60, 30));
    label->SetImsiFontSize(11);
    auto *shape = put<TQV_OstrelShape>(QRect(200, 10, 60, 30));
    shape->Font().SetSize(9);
    form->SelectObj(box, plat::mbLeft, 0, 1, 1);
    form->SelectObj(label, plat::mbLeft, plat::ssCtrl, 1, 1);
    form->SelectObj(shape, plat::mbLeft, plat::ssCtrl, 1, 1);
    const struct {
        int zoom, box, label;
    } rows[] = {{200, 24, 22}, {50, 6, 6}, {80, 10, 9}, {300, 36, 33}, {150, 18, 16}};
    for (const auto &row : rows) {
        form->SetSurfaceZoom(row.zoom);
        EXPECT_EQ(form->CurrentSurface->ZoomPercent(), row.zoom);
        EXPECT_EQ(form->HRuler1->HZoomPercent(), row.zoom);
        EXPECT_EQ(form->VRuler1->VZoomPercent(), row.zoom);
        EXPECT_EQ(box->Font().Size(), row.box) << row.zoom;
        EXPECT_EQ(label->Font().Size(), row.label) << row.zoom;
        EXPECT_DOUBLE_EQ(box->ImsiFontSize(), 12) << row.zoom;
        EXPECT_DOUBLE_EQ(label->ImsiFontSize(), 11) << row.zoom;
        EXPECT_FALSE(label->AutoSize());
        EXPECT_EQ(shape->Font().Size(), 9);
    }
}

TEST_F(CdSelection, PointerPositionReadsInMillimetresAtTheZoom)
{
    // The window is shown and events processed so that mapToGlobal gives real screen positions for
    // the rulers.
    form->resize(1000, 800);
    form->show();
    QCoreApplication::processEvents();
    QWidget *hruler = form->ShapeHline->parentWidget();
    QWidget *vruler = form->ShapeVline->parentWidget();
    form->SetSurfaceZoom(100);
    // One inch along, half an inch down the rulers.
    const QPoint global(hruler->mapToGlobal(QPoint(96, 0)).x(), vruler->mapToGlobal(QPoint(0, 48)).y());
    QCursor::setPos(global);
    // Some platforms, such as one without a real screen, do not move the pointer, and the readings
    // would then not match.
    if (QCursor::pos() != global)
        GTEST_SKIP() << "the platform does not move the pointer";
    // The coordinates passed are zero, but the guide lines and readings follow the pointer, so the
    // handler takes the position from the cursor itself.
    form->CDRWorkSpaceMouseMove(form->CurrentSurface, 0, 0, 0);
    EXPECT_EQ(form->ShapeHline->x(), 96);
    EXPECT_EQ(form->ShapeVline->y(), 48);
    EXPECT_EQ(form->StatusPanelText(2), QStringLiteral(" X : 25.4  Y : 12.7"));
    // At 200 % the same screen point lies half as far on the paper, so the readings halve.
    form->SetSurfaceZoom(200);
    form->CDRWorkSpaceMouseMove(form->CurrentSurface, 0, 0, 0);
    EXPECT_EQ(form->StatusPanelText(2), QStringLiteral(" X : 12.7  Y : 6.35"));
    // Setting the unit panel's text to Inch switches the readings to inches: 0.5 and 0.25 at 200
    // %.
    form->Panel5->setText(QStringLiteral("Inch"));
    form->CDRWorkSpaceMouseMove(form->CurrentSurface, 0, 0, 0);
    EXPECT_EQ(form->StatusPanelText(2), QStringLiteral(" X : 0.5  Y : 0.25"));
}

// 전체선택 takes a track list with the other objects, so that 개체 맞춤 lines
// it up with them.
TEST_F(CdSelection, SelectAllTakesTrackListsSoTheAlignmentsMoveThem)
{
    auto *box = put(QRect(40, 10, 40, 20));
    auto *list = put(make<TQV_MPListBox>(), QRect(120, 60, 80, 50));
    QAction *all = nullptr;
    for (QAction *a : form->menuBar()->findChild<QMenu *>(QStringLiteral("EditMenu"))->actions())
        if (a->text() == QStringLiteral("전체선택"))
            all = a;
    ASSERT_NE(all, nullptr);
    all->trigger();
    EXPECT_TRUE(selection().contains(list));
    EXPECT_TRUE(selection().contains(box));
    // Aligning left moves both to the left edge of the leftmost selected object, the box at 40, so
    // the list moves from 120 to 40.
    form->mnObjLeftAlignClick();
    EXPECT_EQ(list->Left(), 40);
    EXPECT_EQ(box->Left(), 40);
    // Ctrl+A on the frame as well.
    form->ReleaseSelection();
    uint16_t key = 'A';
    form->StretchHandle1KeyDown(form->StretchHandle1, key, plat::ssCtrl);
    EXPECT_TRUE(selection().contains(list));
}
