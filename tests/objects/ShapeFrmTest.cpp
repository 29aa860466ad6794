// The shape and line-width dialogs: loading a shape into the pages, the
// working copy, kinds that no list shows, pen rules, apply and cancel, and
// the line-width dialog's captions from Label.dat.
#include "objects/LineSet_Frm.h"
#include "objects/Shape_frm.h"
#include "common/TestEnv.h"
#include "platform/Dialogs.h"
#include "sheet/QV_Commlib.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// Opens the dialog on shape and answers it with apply or cancel, after
// inspect has looked at it.
plat::TModalResult runOn(TQV_OstrelShape &shape, bool apply, const std::function<void(TShapeFrm &)> &inspect = {})
{
    // The dialog reads and writes shape through imsiQVShape, which must be set before the run;
    // tmpShape is the working copy the checks inspect, and the tests show shape keeping its values
    // when BitBtn2 cancels.
    TShapeFrm dlg;
    dlg.imsiQVShape = &shape;
    plat::DialogScript script;
    // The pushed step answers the next modal run: inspect sees the loaded dialog first, then
    // BitBtn1 (apply) or BitBtn2 (cancel) is clicked, and that click ends runModal with the result
    // returned here.
    script.pushModal([&](QDialog &) {
        if (inspect)
            inspect(dlg);
        (apply ? dlg.BitBtn1 : dlg.BitBtn2)->click();
    });
    return plat::runModal(dlg);
}

TEST(ShapeFrm, ParallelogramShowsItsPageAndStays)
{
    TQV_OstrelShape s;
    // mstRectLean is expected on page 1 in the trapezoid list, with the start spin enabled and the
    // polygon count disabled; applying returns mrOk and keeps both the kind and the start of 40.
    s.SetShape(mstRectLean);
    s.SetStart(40);
    EXPECT_EQ(runOn(s, true, [](TShapeFrm &d) {
                  EXPECT_EQ(d.ShapePageControl->currentIndex(), 1);
                  EXPECT_EQ(d.Cbo_Trapezoid->currentText(), QStringLiteral("평행사변형"));
                  EXPECT_TRUE(d.Spe_Start->isEnabled());
                  EXPECT_FALSE(d.Spe_PolygonNo->isEnabled());
                  EXPECT_EQ(d.tmpShape->Shape(), mstRectLean);
              }),
              plat::mrOk);
    EXPECT_EQ(s.Shape(), mstRectLean);
    EXPECT_EQ(s.Start(), 40);
}

TEST(ShapeFrm, KindsNoListShowsAreKept)
{
    // Each of these kinds lands on page 0, and the shape list there holds 8 items against the 7
    // seen for a listed kind; the working copy and the applied shape still keep the kind
    // unchanged.
    for (TQVMultiShapeType k : {mstSquare, mstRoundSquare, mstTriAngle, mstTriAngleLean, mstFive, mstSix,
                                mstOctopus, mstCross, mstLove}) {
        TQV_OstrelShape s;
        s.SetShape(k);
        runOn(s, true, [k](TShapeFrm &d) {
            EXPECT_EQ(d.ShapePageControl->currentIndex(), 0) << int(k);
            EXPECT_EQ(d.Cbo_ShapeList->count(), 8) << int(k);
            EXPECT_EQ(d.tmpShape->Shape(), k);
        });
        EXPECT_EQ(s.Shape(), k);
    }
}

TEST(ShapeFrm, ListedKindsLoadTheirItem)
{
    // Pairs of a kind and its expected Cbo_ShapeList index: a listed kind selects its own item,
    // leaves the list at 7 entries, and keeps its kind after apply.
    const std::pair<TQVMultiShapeType, int> cases[] = {{mstDLine, 0}, {mstVLine, 1}, {mstLine, 2},
                                                       {mstRectangle, 3}, {mstRoundRect, 4}, {mstCircle, 5},
                                                       {mstEllipse, 6}};
    for (const auto &c : cases) {
        const TQVMultiShapeType kind = c.first;
        const int item = c.second;
        TQV_OstrelShape s;
        s.SetShape(kind);
        runOn(s, true, [&](TShapeFrm &d) {
            EXPECT_EQ(d.Cbo_ShapeList->currentIndex(), item);
            EXPECT_EQ(d.Cbo_ShapeList->count(), 7);
        });
        EXPECT_EQ(s.Shape(), kind);
    }
}

TEST(ShapeFrm, CrossStartIsRaisedToTheSpinMinimum)
{
    TQV_OstrelShape s;
    s.SetShape(mstCross);
    // A start of 5 on a cross comes back as 10 after apply, because the value goes through a spin
    // whose minimum is 10.
    s.SetStart(5);
    runOn(s, true);
    EXPECT_EQ(s.Start(), 10);
}

TEST(ShapeFrm, PenRules)
{
    TQV_OstrelShape s;
    s.SetShape(mstRectangle);
    // A zero width shows as 1 and is written back as 1; a dash-dot style matches no Cbo_LineStyle
    // item (index -1), yet applying leaves the pen's style as it was.
    s.Pen().SetWidth(0);
    s.Pen().SetStyle(plat::psDashDot);
    runOn(s, true, [](TShapeFrm &d) {
        EXPECT_EQ(d.Spe_LineWidth->value(), 1);
        EXPECT_EQ(d.Cbo_LineStyle->currentIndex(), -1);
    });
    EXPECT_EQ(s.Pen().Width(), 1);
    EXPECT_EQ(s.Pen().Style(), plat::psDashDot);
}

TEST(ShapeFrm, ControlsChangeTheWorkingCopyOnlyUntilApplied)
{
    TQV_OstrelShape s;
    // First pass cancels: each control changes tmpShape at once (polygon count 8, clear brush, dot
    // pen, spRight from StartTypeItems[3]), but the shape keeps polygon count 5 and its solid
    // brush.
    s.SetShape(mstPolygon);
    s.Brush().SetColor(plat::clRed);
    runOn(s, false, [](TShapeFrm &d) {
        EXPECT_EQ(d.ShapePageControl->currentIndex(), 3);
        d.Spe_PolygonNo->setValue(8);
        d.Chk_Trans->setChecked(true);
        d.Cbo_LineStyle->setCurrentIndex(1);
        d.StartTypeItems[3]->setChecked(true);
        EXPECT_EQ(d.tmpShape->PolygonNo(), 8);
        EXPECT_EQ(d.tmpShape->Brush().Style(), plat::bsClear);
        EXPECT_EQ(d.tmpShape->Pen().Style(), plat::psDot);
        EXPECT_EQ(d.tmpShape->StartType(), spRight);
    });
    EXPECT_EQ(s.PolygonNo(), 5);
    EXPECT_EQ(s.Brush().Style(), plat::bsSolid);

    // Second pass applies: switching to page 2 makes the kind an arrow, while the polygon count
    // set before the switch and the red brush are still written back.
    runOn(s, true, [](TShapeFrm &d) {
        d.Spe_PolygonNo->setValue(8);
        d.ShapePageControl->setCurrentIndex(2); // arrow
        d.Spe_ArrowWidth->setValue(20);
    });
    EXPECT_EQ(s.Shape(), mstArrow);
    EXPECT_EQ(s.PolygonNo(), 8);
    EXPECT_EQ(s.ArrowHeadWidth(), 20);
    EXPECT_EQ(s.Brush().Color(), plat::clRed);
}

TEST(ShapeFrm, ColourSwatchesFollowTheColourDialog)
{
    TQV_OstrelShape s;
    s.SetShape(mstEllipse);
    TShapeFrm dlg;
    dlg.imsiQVShape = &s;
    plat::DialogScript script;
    // The inner push answers the colour dialog that Shape_BGColorClick opens, so it has to be
    // queued before the click; the accepted blue reaches tmpShape's brush at once and the shape
    // only after BitBtn1.
    script.pushModal([&](QDialog &) {
        script.pushModal([](QDialog &colour) {
            static_cast<QColorDialog &>(colour).setCurrentColor(Qt::blue);
            colour.accept();
        });
        dlg.Shape_BGColorClick();
        EXPECT_EQ(dlg.tmpShape->Brush().Color(), plat::clBlue);
        dlg.BitBtn1->click();
    });
    EXPECT_EQ(plat::runModal(dlg), plat::mrOk);
    EXPECT_EQ(s.Brush().Color(), plat::clBlue);
}

TEST(LineSetForm, CaptionsFromLabelDat)
{
    // Label.Dat is written into the test's program folder and SetProgramFiles loads it; each
    // TLineSetForm reads its captions from the [LineSetForm] section when it is constructed.
    testenv::ProgramEnv env;
    testenv::writeFile(env.program + QStringLiteral("/Label.Dat"),
                       QStringLiteral("[LineSetForm]\nFormCaption=선 굵기 바꾸기\nLineWidth=선 굵기\nOkBtn=확인\nCancelBtn=취소\n")
                           .toUtf8());
    SetProgramFiles(QStringLiteral("Label.Dat"));
    {
        TLineSetForm f;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("선 굵기 바꾸기"));
        EXPECT_EQ(f.LineWidth->text(), QStringLiteral("선 굵기"));
        EXPECT_EQ(f.OkBtn->text(), QStringLiteral("확인"));
        // The width spin starts at 5 and allows 1 to 99 whatever the file holds.
        EXPECT_EQ(f.SpinEdit1->value(), 5);
        EXPECT_EQ(f.SpinEdit1->minimum(), 1);
        EXPECT_EQ(f.SpinEdit1->maximum(), 99);
    }
    // With no [LineSetForm] section in the file, every caption comes out as the text 0 rather than
    // empty.
    testenv::writeFile(env.program + QStringLiteral("/Label.Dat"), QByteArray("[Other]\nA=1\n"));
    {
        TLineSetForm f;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("0"));
        EXPECT_EQ(f.LineWidth->text(), QStringLiteral("0"));
        EXPECT_EQ(f.CancelBtn->text(), QStringLiteral("0"));
    }
    // Clearing ProgramFolder keeps this test's folder from being seen by later tests.
    ProgramFolder.clear();
}

} // namespace
