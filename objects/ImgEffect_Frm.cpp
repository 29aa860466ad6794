/*
 * Builds the image effects dialog and runs its effect previews. The opener puts the picture into
 * the hidden SrcImage; EffectsListClick and Button_APPLYClick do nothing useful until it holds
 * one. Each preview copies SrcImage's bitmap into ProEffectImage and applies one effect from the
 * list at the slider's strength, so effects never stack. Turning and mirroring change SrcImage
 * itself, so later previews start from the turned picture. 적용 closes with plat::mrOk, and the
 * picture left in ProEffectImage is the dialog's result.
 */
#include "objects/ImgEffect_Frm.h"

#include "objects/Image_frm.h"
#include "objects/ImageEffects.h"
#include "objects/ProEffectImage.h"
#include "objects/QV_DBImage.h"
#include "platform/ControlContainer.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/ResourceBundle.h"
#include "sheet/FormControls.h"
#include "sheet/PanelBevels.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_Common.h"
#include "sheet/QV_Panel.h"
#include "sheet/WaitCursor.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

namespace {

// ApplyEffect switches on the list row, so entry i here is case i there (21 entries, cases 0 to
// 20). Reordering or inserting a name shifts every effect after it.
const char *const kEffects[] = {"Gaussian Blur", "Split Blur", "Add Color Noise", "Add Mono Noise", "Antialias",
                                "Contrast",      "Fisheye",    "Lightness",       "Darkness",       "Saturation",
                                "Mosaic",        "Twist",      "Split Light",     "Tile",           "Spot Light",
                                "Trace",         "Emboss",     "Solorize",        "Posterize",      "Grayscale",
                                "Invert"};

// Makes a 22x22 auto-raised button at x on the top tool panel. When the resource picture is
// missing or null, the first character of the tooltip becomes its text.
QToolButton *toolButton(QWidget *parent, const QString &name, const char *picture, const QString &tip, int x)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setGeometry(x, 3, 22, 22);
    b->setAutoRaise(true);
    b->setToolTip(tip);
    const QImage img = plat::ResourceBundle::picture(QLatin1String(picture));
    if (!img.isNull())
        b->setIcon(QIcon(QPixmap::fromImage(img)));
    else
        b->setText(tip.left(1));
    return b;
}

} // namespace

TImgEffectForm::TImgEffectForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint), plat::Component(nullptr)
{
    setObjectName(QStringLiteral("ImgEffectForm"));
    setName(QStringLiteral("ImgEffectForm"));
    setWindowTitle(QStringLiteral("이미지 효과"));
    setFixedSize(690, 481);

    pnl_TopTools = new TQV_Panel(this);
    pnl_TopTools->setObjectName(QStringLiteral("pnl_TopTools"));
    pnl_TopTools->setGeometry(0, 0, 690, 28);
    L_RotateBtn = toolButton(pnl_TopTools, QStringLiteral("L_RotateBtn"), "ICON_L_ROTATE", QStringLiteral("왼쪽으로 회전"), 12);
    R_RotateBtn = toolButton(pnl_TopTools, QStringLiteral("R_RotateBtn"), "ICON_R_ROTATE", QStringLiteral("오른쪽으로 회전"), 34);
    LR_FlipBtn = toolButton(pnl_TopTools, QStringLiteral("LR_FlipBtn"), "ICON_LR_FLIP", QStringLiteral("좌우 대칭"), 56);
    UD_FlipBtn = toolButton(pnl_TopTools, QStringLiteral("UD_FlipBtn"), "ICON_UD_FLIP", QStringLiteral("상하 대칭"), 78);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 28, 201, 453);
    QFont f(QStringLiteral("굴림"));
    f.setPointSize(12);
    Panel1->setFont(f);
    GroupBox1 = MakeFormControl<QGroupBox>(Panel1, QStringLiteral("GroupBox1"), QStringLiteral("효과"), QRect(8, 4, 185, 300));
    EffectsList = new QListWidget(GroupBox1);
    EffectsList->setObjectName(QStringLiteral("EffectsList"));
    EffectsList->setGeometry(8, 22, 169, 270);
    for (const char *e : kEffects)
        EffectsList->addItem(QLatin1String(e));
    // No effect is selected at first. A currentRow of -1 would reach ApplyEffect's default branch,
    // but Button_APPLY stays disabled until an effect is clicked.
    EffectsList->setCurrentRow(-1);
    TrackBar = new QSlider(Qt::Horizontal, Panel1);
    TrackBar->setObjectName(QStringLiteral("TrackBar"));
    TrackBar->setGeometry(8, 312, 185, 24);
    // The slider's value is the strength P given to ApplyEffect. For example, Saturation at P =
    // 100 gets 255 - 255 = 0.
    TrackBar->setRange(1, 100);
    TrackBar->setValue(1);
    // The slider and the preview button stay disabled until EffectsListClick finds a source
    // picture.
    TrackBar->setEnabled(false);
    Button_APPLY = MakeFormControl<QPushButton>(Panel1, QStringLiteral("Button_APPLY"), QStringLiteral("미리보기"), QRect(8, 342, 185, 28));
    Button_APPLY->setEnabled(false);
    AutoMatic = MakeFormControl<QCheckBox>(Panel1, QStringLiteral("AutoMatic"), QStringLiteral("자동미리보기"), QRect(8, 376, 185, 20));
    Button1 = MakeFormControl<QPushButton>(Panel1, QStringLiteral("Button1"), QStringLiteral("적용"), QRect(8, 410, 88, 30));
    Button2 = MakeFormControl<QPushButton>(Panel1, QStringLiteral("Button2"), QStringLiteral("취소"), QRect(104, 410, 88, 30));

    Panel2 = new plat::ControlContainer(this);
    Panel2->setName(QStringLiteral("Panel2"));
    Panel2->createWidget(this);
    Panel2->SetBounds(201, 28, 489, 453);
    // Paints a lowered one-pixel bevel around the panel's client rectangle in its own colour.
    Panel2->OnPaint = [](plat::ControlContainer *sender, plat::Canvas &canvas) {
        DrawPanelBevels(canvas.painter(), sender->ClientRect(), PanelBevel::Lowered, PanelBevel::None, 1,
                        sender->Color());
    };
    ProEffectImage = new TProEffectImage(this);
    ProEffectImage->setName(QStringLiteral("ProEffectImage"));
    ProEffectImage->SetParent(Panel2);
    ProEffectImage->SetBounds(16, 16, 457, 425);
    SrcImage = new TQV_DBImage(this);
    SrcImage->setName(QStringLiteral("SrcImage"));
    SrcImage->SetParent(Panel2);
    SrcImage->SetBounds(0, 0, 105, 105);
    // SrcImage is never shown. It keeps the unaltered source that every preview restarts from.
    SrcImage->SetVisible(false);

    ApplyFormFont(this, plat::toLocalPath(ProgramFolder + QStringLiteral("formlang.dat")));

    connect(EffectsList, &QListWidget::itemClicked, this, [this] { EffectsListClick(); });
    connect(TrackBar, &QSlider::valueChanged, this, [this] { TrackBarChange(); });
    connect(Button_APPLY, &QPushButton::clicked, this, [this] { Button_APPLYClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { done(plat::mrOk); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(plat::mrCancel); });
    connect(L_RotateBtn, &QToolButton::clicked, this, [this] { TransformSourcePicture(Turn, Left); });
    connect(R_RotateBtn, &QToolButton::clicked, this, [this] { TransformSourcePicture(Turn, Right); });
    connect(LR_FlipBtn, &QToolButton::clicked, this, [this] { TransformSourcePicture(Mirror, LeftRight); });
    connect(UD_FlipBtn, &QToolButton::clicked, this, [this] { TransformSourcePicture(Mirror, TopBottom); });
}

TImgEffectForm::~TImgEffectForm() = default;

// Escape ends the dialog with plat::mrCancel, the same result as 취소, instead of QDialog's own
// handling. Other keys go to QDialog.
void TImgEffectForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        done(plat::mrCancel);
        return;
    }
    QDialog::keyPressEvent(event);
}

// Uses the preview's current bitmap size and Panel2's size.
void TImgEffectForm::FitPreview()
{
    TImageFrm::FitPreview(ProEffectImage, ProEffectImage->Bitmap().size(), QSize(Panel2->Width(), Panel2->Height()));
}

// With no source picture the click is ignored. Otherwise the preview is reset to the source and
// the strength returns to 1. setValue emits valueChanged only when the value changes, so
// TrackBarChange, and an automatic preview with it, runs only if the slider was elsewhere.
void TImgEffectForm::EffectsListClick()
{
    if (SrcImage->Picture().Empty())
        return;
    ProEffectImage->SetBitmap(SrcImage->Picture().ToBitmap());
    Button_APPLY->setEnabled(true);
    TrackBar->setEnabled(true);
    TrackBar->setValue(1);
}

// Apply is enabled first because QAbstractButton::click does nothing on a disabled button. Without
// that order, AutoMatic would not preview after an earlier Apply had disabled the button.
void TImgEffectForm::TrackBarChange()
{
    if (!Button_APPLY->isEnabled())
        Button_APPLY->setEnabled(true);
    if (AutoMatic->isChecked())
        Button_APPLY->click();
}

// Restarting from SrcImage makes each preview show one effect at the current strength. Apply stays
// disabled until the slider moves or another effect is clicked.
void TImgEffectForm::Button_APPLYClick()
{
    WaitCursor wait;
    ProEffectImage->SetBitmap(SrcImage->Picture().ToBitmap());
    Button_APPLY->setEnabled(false);
    ApplyEffect(*ProEffectImage, EffectsList->currentRow(), TrackBar->value());
}

// Maps strength P (1..100) to each effect's argument with integer arithmetic. At P = 50: colour
// noise gets 150, FishEye 50/10+1 = 6, Twist 201-100 = 101, Saturation 255-127 = 128, Posterize
// 127+1 = 128, and SpotLight the rectangle (50,50)-(150,150). Mosaic gets 0 below P = 2, Tile and
// Trace below 10, and Splitlight below 20. Antialias and Emboss run P times.
void TImgEffectForm::ApplyEffect(TProEffectImage &img, int index, int P)
{
    switch (index) {
    case 0: img.Effect_GaussianBlur(P); break;
    case 1: img.Effect_SplitBlur(P); break;
    case 2: img.Effect_AddColorNoise(3 * P); break;
    case 3: img.Effect_AddMonoNoise(3 * P); break;
    case 4:
        for (int i = 0; i < P; ++i)
            img.Effect_AntiAlias();
        break;
    case 5: img.Effect_Contrast(3 * P); break;
    case 6: img.Effect_FishEye(P / 10 + 1); break;
    case 7: img.Effect_Lightness(2 * P); break;
    case 8: img.Effect_Darkness(2 * P); break;
    case 9: img.Effect_Saturation(255 - (255 * P) / 100); break;
    case 10: img.Effect_Mosaic(P / 2); break;
    case 11: img.Effect_Twist(201 - 2 * P); break;
    case 12: img.Effect_Splitlight(P / 20); break;
    case 13: img.Effect_Tile(P / 10); break;
    case 14: img.Effect_SpotLight(P, QRect(QPoint(P, P), QPoint(3 * P, 3 * P))); break;
    case 15: img.Effect_Trace(P / 10); break;
    case 16:
        for (int i = 0; i < P; ++i)
            img.Effect_Emboss();
        break;
    case 17: img.Effect_Solorize(255 - (255 * P) / 100); break;
    case 18: img.Effect_Posterize((255 * P) / 100 + 1); break;
    case 19: img.Effect_GrayScale(); break;
    case 20: img.Effect_Invert(); break;
    default: break;
    }
}

// A null source returns without change. The transformed picture replaces the source, and the
// preview is reset to it, dropping any effect shown. The preview is refitted because a turn swaps
// width and height.
void TImgEffectForm::TransformSourcePicture(TransformKind kind, TransformDirection direction)
{
    WaitCursor wait;
    const QImage source = SrcImage->Picture().ToBitmap();
    if (source.isNull())
        return;
    QImage target;
    if (kind == Turn)
        target = direction == Left ? ImageEffects::TurnLeft(source) : ImageEffects::TurnRight(source);
    else
        target = direction == LeftRight ? ImageEffects::MirrorLeftRight(source) : ImageEffects::MirrorTopBottom(source);
    SrcImage->Picture().SetBitmap(target);
    ProEffectImage->SetBitmap(SrcImage->Picture().ToBitmap());
    FitPreview();
}
