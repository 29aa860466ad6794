#pragma once
// The word art dialog: caption, one or two colours, gradient direction, and
// the shading (a coloured shadow and a solid extrusion, or a shadow in the
// gradient itself) with depths in millimetres, on its preview prvWordArt:
//   TWordArtForm dlg(owner);
//   TWordArtForm::CopyWordArt(dlg.prvWordArt, art);
//   dlg.LoadFromWordArt(art);
//   if (plat::runModal(dlg) == plat::mrOk)
//       TWordArtForm::CopyWordArt(art, dlg.prvWordArt);
#include "objects/QV_WordArt.h"
#include "platform/Component.h"

#include <QDialog>

class QCheckBox;
class QColorDialog;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class ColorSwatch;

namespace plat {
class ControlContainer;
}

class TWordArtForm : public QDialog, public plat::Component {
public:
    explicit TWordArtForm(QWidget *parent = nullptr);
    ~TWordArtForm() override;
    QString className() const override { return QStringLiteral("TWordArtForm"); }

    QLineEdit *Edt_WordArt = nullptr;
    QComboBox *Cbo_Gradient = nullptr;
    QRadioButton *Rdo_OneColor = nullptr, *Rdo_TwoColor = nullptr;
    ColorSwatch *Pnl_SColor = nullptr, *Pnl_EColor = nullptr, *Pnl_Shadow = nullptr, *Pnl_Solid = nullptr;
    QCheckBox *Chk_Shadow = nullptr, *Chk_Solid = nullptr, *Chk_Gradient = nullptr;
    QGroupBox *Grb_Shadow = nullptr, *Grb_Solid = nullptr, *Grb_Gradient = nullptr;
    QDoubleSpinBox *Spe_ShadowWidth = nullptr, *Spe_SolidWidth = nullptr, *Spe_Gradient = nullptr;
    plat::ControlContainer *pnl_Preview = nullptr;
    TQV_WordArt *prvWordArt = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr;
    QColorDialog *ColorDialog1 = nullptr;

    // Caption, GradientStyle, LayOutStyle, GradientStartColor,
    // GradientEndColor, ShadowFlag, ShadowColor, ShadowWidthMM, SolidFlag,
    // SolidColor, SolidWidthMM, GrdtShadowFlag, GrdtShadowMM. Font, angle,
    // outline and size stay.
    static void CopyWordArt(TQV_WordArt *target, const TQV_WordArt *source);
    // Runs the dialog on a word art: the preview takes it, OK copies the
    // preview back. True when confirmed.
    static bool Edit(QWidget *owner, TQV_WordArt *art);
    // The pattern of a direction item.
    static TGradientStyle PatternOfItem(int item);
    void LoadFromWordArt(const TQV_WordArt *source);

    // Shading rule for check box tag 1 (shadow), 2 (solid), 3 (gradient shadow).
    void ShadingClick(int tag, bool on);
    void SpinChange(int tag);
    // Swatch tag 1 start, 2 end, 3 shadow, 4 solid.
    void SwatchClick(int tag);
    void Rdo_OneColorClick();
    void Rdo_TwoColorClick();

private:
    void enableGroup(QGroupBox *group, bool on);
    bool m_inRule = false;
};
