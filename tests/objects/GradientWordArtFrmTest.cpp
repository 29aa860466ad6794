// The gradient box and word art dialogs: loading from the preview object,
// one colour, the style families and the small previews, the outline, the
// shading rule and the copies back into the object.
#include "objects/Gradient_Frm.h"
#include "objects/WordArt_Frm.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "objects/ColorSwatch.h"

namespace {

// Runs a dialog through the script with body, then OK or Cancel.
template <class D>
plat::TModalResult drive(D &dlg, QPushButton *D::*button, const std::function<void()> &body)
{
    // The script queues one handler that runs while runModal shows the dialog. The body acts on
    // the open dialog, then the member pointer picks the button that closes it, and runModal
    // returns that outcome. An empty body is skipped.
    plat::DialogScript script;
    script.pushModal([&](QDialog &) {
        if (body)
            body();
        (dlg.*button)->click();
    });
    return plat::runModal(dlg);
}

TEST(GradientFrm, OneColourMakesASolidBoxAndKeepsTheEndSwatch)
{
    TQV_Gradient box;
    box.SetGradientStartColor(plat::clRed);
    box.SetGradientEndColor(plat::clBlue);
    box.SetLayOutStyle(lsGradient);
    box.SetGradientStyle(gsLeftToRight);
    TQV_GradientFrm dlg;
    // The first argument receives the copy, so this loads the box into the dialog's preview.
    TQV_GradientFrm::CopyGradient(dlg.tmpPreview, &box);
    drive(dlg, &TQV_GradientFrm::OkBtn, [&] {
        EXPECT_TRUE(dlg.Rdo_TwoColor->isChecked());
        EXPECT_EQ(dlg.StyleIndex(), 0);
        // Choosing one colour disables the end swatch, but the swatch keeps its blue.
        dlg.Rdo_OneColor->setChecked(true);
        EXPECT_FALSE(dlg.Label_EndColor->isEnabled());
        EXPECT_EQ(dlg.Label_EndColor->color(), plat::clBlue);
    });
    // Copying the preview back turns a one-colour gradient into lsAutoGradient and keeps the start
    // colour.
    TQV_GradientFrm::CopyGradient(&box, dlg.tmpPreview);
    EXPECT_EQ(box.LayOutStyle(), lsAutoGradient);
    EXPECT_EQ(box.GradientStartColor(), plat::clRed);
}

TEST(GradientFrm, UnshownPatternsKeepTheirPatternUntilAStyleIsPicked)
{
    for (TGradientStyle st : {gsDiagonalRT, gsRadialC}) {
        TQV_Gradient box;
        box.SetGradientStyle(st);
        box.SetAngle(180);
        TQV_GradientFrm dlg;
        // The style index is set before loading. For styles the dialog has no entry for, it stays
        // 3, and after OK the preview keeps the loaded style and angle of 180.
        dlg.SetStyleIndex(3);
        TQV_GradientFrm::CopyGradient(dlg.tmpPreview, &box);
        drive(dlg, &TQV_GradientFrm::OkBtn, [&] { EXPECT_EQ(dlg.StyleIndex(), 3); });
        EXPECT_EQ(dlg.tmpPreview->GradientStyle(), st);
        EXPECT_EQ(dlg.tmpPreview->Angle(), 180);
    }
}

TEST(GradientFrm, StyleAdoptsPreviewOneAndPreviewsCarryTheReversal)
{
    TQV_GradientFrm dlg;
    drive(dlg, &TQV_GradientFrm::OkBtn, [&] {
        // Index 4 adopts the first small preview's style at angle 0, while the third small preview
        // shows the reversed diagonal.
        dlg.SetStyleIndex(4);
        EXPECT_EQ(dlg.tmpPreview->GradientStyle(), gsDiagonalLTToRB);
        EXPECT_EQ(dlg.tmpPreview->Angle(), 0);
        EXPECT_EQ(dlg.prvGradient3->GradientStyle(), gsDiagonalRTToLB);
        // The shared click handler takes the clicked preview. Clicking the fourth one gives the
        // reversed diagonal with an angle of 180.
        dlg.prvGradient1MouseDown(dlg.prvGradient4);
        EXPECT_EQ(dlg.tmpPreview->GradientStyle(), gsDiagonalRTToLB);
        EXPECT_EQ(dlg.tmpPreview->Angle(), 180);
        // Index 5 hides the third small preview and selects the centre-outward style.
        dlg.SetStyleIndex(5);
        EXPECT_FALSE(dlg.prvGradient3->Visible());
        EXPECT_EQ(dlg.tmpPreview->GradientStyle(), gsCenterToOut);
    });
}

TEST(GradientFrm, Outline)
{
    TQV_GradientFrm dlg;
    drive(dlg, &TQV_GradientFrm::OkBtn, [&] {
        // Unchecking the outline disables its width box and clears the preview's bevel flag.
        dlg.Chk_Outline->setChecked(false);
        EXPECT_FALSE(dlg.Spe_OutlineWidth->isEnabled());
        EXPECT_FALSE(dlg.tmpPreview->BevelFlag());
        dlg.Chk_Outline->setChecked(true);
        EXPECT_TRUE(dlg.Spe_OutlineWidth->isEnabled());
        dlg.Spe_OutlineWidth->setValue(1.0);
        // The width is kept in millimetres as 1.0, while BevelWidth reports 4 for the same
        // setting.
        EXPECT_EQ(dlg.tmpPreview->rulerBevelWidth(), 1.0);
        EXPECT_EQ(dlg.tmpPreview->BevelWidth(), 4);
        dlg.Outline_Color->setChecked(true);
        EXPECT_TRUE(dlg.prvGradient2->BevelToUpColor());
        EXPECT_TRUE(dlg.tmpPreview->BevelToUpColor());
    });
    // These limits are checked after the dialog has closed.
    EXPECT_DOUBLE_EQ(dlg.Spe_OutlineWidth->minimum(), 0.2);
    EXPECT_DOUBLE_EQ(dlg.Spe_OutlineWidth->maximum(), 99);
    EXPECT_DOUBLE_EQ(dlg.Spe_OutlineWidth->singleStep(), 0.1);
}

TEST(WordArtFrm, ShadingRule)
{
    TWordArtForm dlg;
    TQV_WordArt art;
    TWordArtForm::CopyWordArt(dlg.prvWordArt, &art);
    dlg.LoadFromWordArt(&art);
    // Gradient shading is on by default. Shadow and gradient shading exclude each other, while
    // solid can be added to a shadow.
    EXPECT_TRUE(dlg.Chk_Gradient->isChecked());
    dlg.Chk_Shadow->setChecked(true);
    EXPECT_FALSE(dlg.Chk_Gradient->isChecked());
    EXPECT_FALSE(dlg.prvWordArt->GrdtShadowFlag());
    EXPECT_TRUE(dlg.prvWordArt->ShadowFlag());
    EXPECT_TRUE(dlg.Spe_ShadowWidth->isEnabled());
    dlg.Chk_Solid->setChecked(true);
    EXPECT_TRUE(dlg.prvWordArt->ShadowFlag());
    EXPECT_TRUE(dlg.prvWordArt->SolidFlag());
    // Turning gradient shading back on clears both shadow and solid and disables the solid width
    // box.
    dlg.Chk_Gradient->setChecked(true);
    EXPECT_FALSE(dlg.Chk_Shadow->isChecked());
    EXPECT_FALSE(dlg.Chk_Solid->isChecked());
    EXPECT_FALSE(dlg.prvWordArt->ShadowFlag());
    EXPECT_FALSE(dlg.prvWordArt->SolidFlag());
    EXPECT_FALSE(dlg.Spe_SolidWidth->isEnabled());
    EXPECT_TRUE(dlg.prvWordArt->GrdtShadowFlag());
}

TEST(WordArtFrm, OneColourFadesToWhite)
{
    TWordArtForm dlg;
    TQV_WordArt art;
    art.SetGradientStartColor(plat::clRed);
    art.SetGradientEndColor(plat::clBlue);
    TWordArtForm::CopyWordArt(dlg.prvWordArt, &art);
    dlg.LoadFromWordArt(&art);
    EXPECT_TRUE(dlg.Rdo_TwoColor->isChecked());
    // In this dialog one colour sets the end colour to white on the swatch and the preview, and
    // the layout stays lsGradient.
    dlg.Rdo_OneColor->setChecked(true);
    EXPECT_EQ(dlg.Pnl_EColor->color(), plat::clWhite);
    EXPECT_EQ(dlg.prvWordArt->GradientEndColor(), plat::clWhite);
    EXPECT_EQ(dlg.prvWordArt->LayOutStyle(), lsGradient);
    // Going back to two colours re-enables the end swatch but keeps white instead of restoring
    // blue.
    dlg.Rdo_TwoColor->setChecked(true);
    EXPECT_EQ(dlg.Pnl_EColor->color(), plat::clWhite);
    EXPECT_TRUE(dlg.Pnl_EColor->isEnabled());
}

TEST(WordArtFrm, EditsReachTheObjectOnOk)
{
    TQV_WordArt art;
    TWordArtForm dlg;
    TWordArtForm::CopyWordArt(dlg.prvWordArt, &art);
    dlg.LoadFromWordArt(&art);
    drive(dlg, &TWordArtForm::OkBtn, [&] {
        dlg.Edt_WordArt->setText(QStringLiteral("라벨"));
        dlg.Cbo_Gradient->setCurrentIndex(8);
        // setCurrentIndex does not emit activated, which Qt sends only for user choices. The
        // signal is therefore sent by hand so the dialog applies index 8, which becomes the
        // centre-outward style.
        emit dlg.Cbo_Gradient->activated(8);
        // Checking solid clears gradient shading, as the assertions after OK show.
        dlg.Chk_Solid->setChecked(true);
        dlg.Spe_SolidWidth->setValue(1.5);
    });
    TWordArtForm::CopyWordArt(&art, dlg.prvWordArt);
    EXPECT_EQ(art.Caption(), QStringLiteral("라벨"));
    EXPECT_EQ(art.GradientStyle(), gsCenterToOut);
    EXPECT_TRUE(art.SolidFlag());
    EXPECT_FALSE(art.GrdtShadowFlag());
    EXPECT_DOUBLE_EQ(art.SolidWidthMM(), 1.5);
    EXPECT_EQ(art.Font().Name(), QStringLiteral("Arial")); // the font is not copied
}

} // namespace

// Every colour swatch of both dialogs opens the colour dialog from its own
// colour: OK shows the colour chosen on the swatch and on the preview,
// Cancel changes neither.
TEST(GradientWordArtFrm, SwatchesTakeTheColourChosenOnOkOnly)
{
    TQV_GradientFrm gradient;
    TWordArtForm art;
    // Shadow and solid are checked first, because their swatches must be enabled before they can
    // be clicked.
    art.Chk_Shadow->setChecked(true);
    art.Chk_Solid->setChecked(true);
    TQV_Gradient *const g = gradient.tmpPreview;
    TQV_WordArt *const w = art.prvWordArt;
    struct Row {
        const char *name;
        ColorSwatch *swatch;
        std::function<plat::TColor()> preview;
    };
    const Row rows[] = {
        {"gradient start", gradient.Label_StartColor, [g] { return g->GradientStartColor(); }},
        {"gradient end", gradient.Label_EndColor, [g] { return g->GradientEndColor(); }},
        {"gradient outline upper left", gradient.Label_InnerColor, [g] { return g->GradBevelUpColor(); }},
        {"gradient outline lower right", gradient.Label_OuterColor, [g] { return g->GradBevelDownColor(); }},
        {"word art start", art.Pnl_SColor, [w] { return w->GradientStartColor(); }},
        {"word art end", art.Pnl_EColor, [w] { return w->GradientEndColor(); }},
        {"word art shadow", art.Pnl_Shadow, [w] { return w->ShadowColor(); }},
        {"word art solid", art.Pnl_Solid, [w] { return w->SolidColor(); }},
    };
    plat::DialogScript script;
    // Queues one handler for the next colour dialog. It checks that the dialog opened on the
    // expected colour, then sets the given colour and closes with the given result.
    const auto answer = [&script](const QColor &colour, plat::TModalResult result, plat::TColor from) {
        script.pushModal([=](QDialog &d) {
            auto &cd = static_cast<QColorDialog &>(d);
            EXPECT_EQ(plat::fromQColor(cd.currentColor()), from);
            cd.setCurrentColor(colour);
            d.done(result);
        });
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(r.swatch->isEnabled());
        // The expected colour goes through the same conversion as the swatch, so the comparison
        // does not depend on how the colour is rounded.
        const plat::TColor chosen = plat::fromQColor(QColor(10, 20, 30));
        answer(QColor(10, 20, 30), plat::mrOk, r.swatch->color());
        r.swatch->onClick();
        EXPECT_EQ(r.swatch->color(), chosen);
        EXPECT_EQ(r.preview(), chosen);
        // The Cancel round must open on the colour just chosen, and it leaves both the swatch and
        // the preview on that colour.
        answer(QColor(200, 100, 50), plat::mrCancel, chosen);
        r.swatch->onClick();
        EXPECT_EQ(r.swatch->color(), chosen);
        EXPECT_EQ(r.preview(), chosen);
    }
    // No handler is left over, so every click opened exactly one colour dialog.
    EXPECT_EQ(script.pendingModals(), 0);
}
