#pragma once
// The gradient box dialog: one or two colours, six pattern families each
// shown on four small previews (the pattern, reversed, a second pattern and
// it reversed), and an outline with its width in millimetres and colours.
// It works on its preview tmpPreview:
//   TQV_GradientFrm dlg(owner);
//   TQV_GradientFrm::CopyGradient(dlg.tmpPreview, box);
//   if (plat::runModal(dlg) == plat::mrOk)
//       TQV_GradientFrm::CopyGradient(box, dlg.tmpPreview);
#include "objects/QV_Gradient.h"
#include "platform/Component.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QColorDialog;
class QDoubleSpinBox;
class QGroupBox;
class QRadioButton;
class QPushButton;
class ColorSwatch;

namespace plat {
class ControlContainer;
}

class TQV_GradientFrm : public QDialog, public plat::Component {
public:
    explicit TQV_GradientFrm(QWidget *parent = nullptr);
    ~TQV_GradientFrm() override;
    QString className() const override { return QStringLiteral("TQV_GradientFrm"); }

    QGroupBox *Grb_GridientStyle = nullptr; // "스타일"
    QRadioButton *StyleItems[6] = {};
    QButtonGroup *styleGroup = nullptr;
    QGroupBox *Grb_Preview1 = nullptr;      // "적용"
    plat::ControlContainer *pnl_Previews = nullptr;
    TQV_Gradient *prvGradient1 = nullptr, *prvGradient2 = nullptr, *prvGradient3 = nullptr,
                 *prvGradient4 = nullptr;
    QRadioButton *Rdo_OneColor = nullptr, *Rdo_TwoColor = nullptr;
    ColorSwatch *Label_StartColor = nullptr, *Label_EndColor = nullptr;
    QGroupBox *Grb_Preview = nullptr; // "미리보기"
    plat::ControlContainer *pnl_Preview = nullptr;
    TQV_Gradient *tmpPreview = nullptr;
    QGroupBox *Grb_outline = nullptr;
    QCheckBox *Chk_Outline = nullptr;
    QDoubleSpinBox *Spe_OutlineWidth = nullptr;
    ColorSwatch *Label_InnerColor = nullptr, *Label_OuterColor = nullptr;
    QCheckBox *Outline_Color = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr;
    QColorDialog *ColorDialog1 = nullptr;

    // LayOutStyle, GradientStartColor, GradientEndColor, BevelFlag,
    // GradBevelUpColor, GradBevelDownColor, rulerBevelWidth, GradientStyle,
    // Angle, BevelToUpColor, through target's write accessors.
    static void CopyGradient(TQV_Gradient *target, const TQV_Gradient *source);
    // Runs the dialog on a gradient box: the preview takes it, OK calls
    // beforeApply (when given) and copies the preview back. True when
    // confirmed.
    static bool Edit(QWidget *owner, TQV_Gradient *box, const std::function<void()> &beforeApply = {});
    // The two patterns of a style item.
    static std::pair<TGradientStyle, TGradientStyle> StylePair(int item);
    // The style item showing a pattern; -1 when none does (gsDiagonalRT,
    // gsRadialC).
    static int StyleItemOf(TGradientStyle style);

    void FormShow();
    int StyleIndex() const;
    void SetStyleIndex(int item);
    void Grb_GridientStyleClick();
    void Rdo_OneColorClick();
    void Rdo_TwoColorClick();
    void Label_StartColorClick();
    void Label_EndColorClick();
    // The start and end colours of the swatches on every preview.
    void ApplyColors();
    void Label_InnerColorClick();
    void Label_OuterColorClick();
    void Outline_ColorClick();
    void Chk_OutlineClick();
    void Spe_OutlineWidthChange();
    // A click on a small preview adopts its settings.
    void prvGradient1MouseDown(TQV_Gradient *preview);

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::vector<TQV_Gradient *> boxes() const; // the four previews and tmpPreview
    bool m_showing = false;
};
