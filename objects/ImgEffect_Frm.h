#pragma once
// The image effects dialog: twenty-one effects tried on a preview, each from
// the untouched source picture, turning and mirroring the source, and the
// preview's picture as the result.
#include "platform/Component.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QSlider;
class QToolButton;
class TProEffectImage;
class TQV_DBImage;
class TQV_Panel;

namespace plat {
class ControlContainer;
}

class TImgEffectForm : public QDialog, public plat::Component {
    Q_OBJECT
public:
    enum TransformKind { Turn, Mirror };
    enum TransformDirection { Left, Right, LeftRight, TopBottom };

    explicit TImgEffectForm(QWidget *parent = nullptr);
    ~TImgEffectForm() override;
    QString className() const override { return QStringLiteral("TImgEffectForm"); }

    // Controls ---------------------------------------------------------------
    QWidget *Panel1;
    QGroupBox *GroupBox1; // "효과"
    QListWidget *EffectsList;
    QSlider *TrackBar;
    QPushButton *Button_APPLY; // "미리보기"
    QCheckBox *AutoMatic;      // "자동미리보기"
    QPushButton *Button1;      // "적용"
    QPushButton *Button2;      // "취소"
    plat::ControlContainer *Panel2;
    TProEffectImage *ProEffectImage;
    TQV_DBImage *SrcImage; // hidden
    TQV_Panel *pnl_TopTools;
    QToolButton *L_RotateBtn, *R_RotateBtn, *LR_FlipBtn, *UD_FlipBtn;

    // Handlers ---------------------------------------------------------------
    void EffectsListClick();
    void TrackBarChange();
    void Button_APPLYClick();
    void TransformSourcePicture(TransformKind kind, TransformDirection direction);
    // The preview placed in Panel2 by the picture's proportions.
    void FitPreview();

    // The effect of the list's index at strength P on the preview.
    static void ApplyEffect(TProEffectImage &image, int index, int P);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
