/*
 * Edits a word-art object's text, gradient pattern, colours and three kinds of shading on a
 * preview copy, prvWordArt, inside a modal dialog. Edit copies the object into the preview, fills
 * the controls from it, runs the dialog and, only on OK, copies the preview back, so cancelling
 * leaves the object untouched. Each control change writes straight to the preview through small
 * handlers keyed by an integer tag: 1 to 3 for the shadow, solid and gradient shadings, and 1 to 4
 * for the start, end, shadow and solid colour swatches. ShadingClick keeps the gradient shadow
 * exclusive of the other two and guards itself against the toggles it causes.
 */
#include "objects/WordArt_Frm.h"

#include "objects/ColorSwatch.h"
#include "platform/ControlContainer.h"
#include "platform/Dialogs.h"
#include "sheet/FormControls.h"
#include "sheet/QV_Commlib.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// One pattern per Cbo_Gradient item, in the same order, so item n selects kPatterns[n]; the two
// lists must grow together.
const TGradientStyle kPatterns[] = {gsLeftToRight,  gsTopToBottom,  gsCenterToLR,     gsCenterToTB,
                                    gsDiagonalLT,   gsDiagonalRT,   gsCenterToLTRB,   gsCenterToLBRT,
                                    gsCenterToOut,  gsDiagonalLTToRB, gsDiagonalRTToLB};

// Depth in millimetres from 0.2 to 2 in steps of 0.1, starting at the minimum.
QDoubleSpinBox *depthSpin(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *s = new QDoubleSpinBox(parent);
    s->setObjectName(name);
    s->setRange(0.2, 2);
    s->setSingleStep(0.1);
    s->setDecimals(1);
    s->setValue(0.2);
    s->setGeometry(geometry);
    return s;
}

} // namespace

TWordArtForm::TWordArtForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      plat::Component(nullptr)
{
    setObjectName(QStringLiteral("WordArtForm"));
    setName(QStringLiteral("WordArtForm"));
    setWindowTitle(QStringLiteral("워드 아트"));
    setFixedSize(433, 384);

    auto *text = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox4"), QStringLiteral("문자"), QRect(8, 8, 417, 52));
    Edt_WordArt = MakeFormControl<QLineEdit>(text, QStringLiteral("Edt_WordArt"), QString(), QRect(10, 20, 397, 22));

    auto *grad = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox3"), QStringLiteral("그라데이션"), QRect(8, 66, 200, 52));
    Cbo_Gradient = new QComboBox(grad);
    Cbo_Gradient->setObjectName(QStringLiteral("Cbo_Gradient"));
    Cbo_Gradient->setGeometry(10, 20, 180, 22);
    Cbo_Gradient->addItems({QStringLiteral("가로방향"), QStringLiteral("세로방향"), QStringLiteral("중앙에서 좌, 우로"),
                            QStringLiteral("중앙에서 위, 아래로"), QStringLiteral("왼쪽위에서 대각선으로"),
                            QStringLiteral("오른쪽위에서 대각선으로"), QStringLiteral("중앙에서 대각선 왼쪽위로"),
                            QStringLiteral("중앙에서 대각선 왼쪽아래로"), QStringLiteral("중앙에서 밖으로"),
                            QStringLiteral("왼쪽 모서리에서"), QStringLiteral("오른쪽 모서리에서")});
    Cbo_Gradient->setCurrentIndex(0);

    auto *colours = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox1"), QStringLiteral("색"), QRect(8, 124, 200, 80));
    Rdo_OneColor = MakeFormControl<QRadioButton>(colours, QStringLiteral("Rdo_OneColor"), QStringLiteral("단색"), QRect(10, 20, 80, 20));
    Rdo_TwoColor =
        MakeFormControl<QRadioButton>(colours, QStringLiteral("Rdo_TwoColor"), QStringLiteral("두가지색"), QRect(96, 20, 96, 20));
    MakeFormControl<QLabel>(colours, QStringLiteral("Label1"), QStringLiteral("시작색"), QRect(10, 50, 40, 18));
    Pnl_SColor = new ColorSwatch(colours, QStringLiteral("Pnl_SColor"), QRect(52, 48, 40, 22));
    MakeFormControl<QLabel>(colours, QStringLiteral("Label2"), QStringLiteral("종료색"), QRect(100, 50, 40, 18));
    Pnl_EColor = new ColorSwatch(colours, QStringLiteral("Pnl_EColor"), QRect(142, 48, 40, 22));

    auto *shading = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox5"), QStringLiteral("음영"), QRect(214, 66, 211, 240));
    // Builds one shading group inside the shading box. The check box is a child of the shading
    // box, not of the group, and sits over the group's title, which starts with spaces to leave
    // room; so disabling the group never disables its own check box and the user can always switch
    // it back on. The colour row is added only when a swatch pointer is given, and it moves the
    // depth row down 24 pixels.
    const auto group = [&](const QString &name, const QString &caption, int y, QCheckBox *&check, const QString &checkName,
                           QDoubleSpinBox *&spin, const QString &spinName, ColorSwatch **swatch, const QString &swatchName) {
        auto *g = MakeFormControl<QGroupBox>(shading, name, caption, QRect(8, y, 195, 70));
        check = MakeFormControl<QCheckBox>(shading, checkName, QString(), QRect(12, y - 2, 18, 18));
        int row = 20;
        if (swatch) {
            MakeFormControl<QLabel>(g, name + QStringLiteral("Color"), QStringLiteral("색상 : "), QRect(10, row + 2, 44, 18));
            *swatch = new ColorSwatch(g, swatchName, QRect(56, row, 40, 20));
            row += 24;
        }
        MakeFormControl<QLabel>(g, name + QStringLiteral("Gap"), QStringLiteral("간격 : "), QRect(10, row + 2, 44, 18));
        spin = depthSpin(g, spinName, QRect(56, row, 56, 22));
        MakeFormControl<QLabel>(g, name + QStringLiteral("Unit"), QStringLiteral("mm"), QRect(116, row + 2, 24, 18));
        return g;
    };
    Grb_Shadow = group(QStringLiteral("Grb_Shadow"), QStringLiteral("      그림자"), 18, Chk_Shadow, QStringLiteral("Chk_Shadow"),
                       Spe_ShadowWidth, QStringLiteral("Spe_ShadowWidth"), &Pnl_Shadow, QStringLiteral("Pnl_Shadow"));
    Grb_Solid = group(QStringLiteral("Grb_Solid"), QStringLiteral("      입체 그림자"), 94, Chk_Solid, QStringLiteral("Chk_Solid"),
                      Spe_SolidWidth, QStringLiteral("Spe_SolidWidth"), &Pnl_Solid, QStringLiteral("Pnl_Solid"));
    // The gradient shading has no colour swatch, so it passes null and its group is made shorter.
    Grb_Gradient = group(QStringLiteral("Grb_Gradient"), QStringLiteral("      그라데이션그림자"), 170, Chk_Gradient,
                         QStringLiteral("Chk_Gradient"), Spe_Gradient, QStringLiteral("Spe_Gradient"), nullptr, QString());
    Grb_Gradient->setFixedHeight(60);
    // Only the shadow group starts disabled; the ShadingClick calls in LoadFromWordArt set all
    // three from the loaded flags.
    Grb_Shadow->setEnabled(false);
    Pnl_SColor->setColor(plat::clWhite);
    Pnl_EColor->setColor(plat::clWhite);

    auto *prv = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox2"), QStringLiteral("미리보기"), QRect(8, 210, 200, 96));
    pnl_Preview = new plat::ControlContainer(this);
    pnl_Preview->setName(QStringLiteral("pnl_Preview"));
    pnl_Preview->createWidget(prv);
    pnl_Preview->SetBounds(6, 16, 188, 76);
    pnl_Preview->SetColor(plat::clWhite);
    // These starting properties hold only until an object is copied in: Edit overwrites every
    // property CopyWordArt copies, while the preview's font and bounds stay the dialog's own.
    prvWordArt = new TQV_WordArt(this);
    prvWordArt->setName(QStringLiteral("prvWordArt"));
    prvWordArt->SetParent(pnl_Preview);
    prvWordArt->SetBounds(15, 1, 157, 73);
    prvWordArt->SetGradientStartColor(plat::clBlue);
    prvWordArt->SetGradientEndColor(plat::clYellow);
    prvWordArt->SetLayOutStyle(lsGradient);
    prvWordArt->SetGradientStyle(gsDiagonalLTToRB);
    prvWordArt->SetBevelFlag(false);
    prvWordArt->SetCaption(QStringLiteral("워드아트 "));
    prvWordArt->Font().SetName(QStringLiteral("돋움"));
    prvWordArt->Font().SetStyle(plat::fontStyleBit(plat::fsBold));
    prvWordArt->SetShadowFlag(false);
    prvWordArt->SetShadowColor(plat::clGray);
    prvWordArt->SetSolidFlag(false);
    prvWordArt->SetSolidColor(plat::clNavy);
    prvWordArt->SetShadowWidthMM(0.5);
    prvWordArt->SetSolidWidthMM(0.5);
    prvWordArt->SetGrdtShadowMM(0.3);
    prvWordArt->SetGrdtShadowFlag(true);

    OkBtn = MakeFormControl<QPushButton>(this, QStringLiteral("OkBtn"), QStringLiteral("확인"), QRect(254, 346, 80, 28));
    OkBtn->setDefault(true);
    CancelBtn = MakeFormControl<QPushButton>(this, QStringLiteral("CancelBtn"), QStringLiteral("취소"), QRect(344, 346, 80, 28));
    ColorDialog1 = new QColorDialog(this);
    ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));

    // Every editing control writes straight to the preview, so the preview always holds what OK
    // will copy back.
    connect(Edt_WordArt, &QLineEdit::textChanged, this, [this](const QString &t) { prvWordArt->SetCaption(t); });
    connect(Cbo_Gradient, &QComboBox::activated, this,
            [this](int item) { prvWordArt->SetGradientStyle(PatternOfItem(item)); });
    // Only the button being switched on runs its handler; the button being switched off also emits
    // toggled and is ignored.
    connect(Rdo_OneColor, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Rdo_OneColorClick();
    });
    connect(Rdo_TwoColor, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Rdo_TwoColorClick();
    });
    Pnl_SColor->onClick = [this] { SwatchClick(1); };
    Pnl_EColor->onClick = [this] { SwatchClick(2); };
    Pnl_Shadow->onClick = [this] { SwatchClick(3); };
    Pnl_Solid->onClick = [this] { SwatchClick(4); };
    connect(Chk_Shadow, &QCheckBox::toggled, this, [this](bool on) { ShadingClick(1, on); });
    connect(Chk_Solid, &QCheckBox::toggled, this, [this](bool on) { ShadingClick(2, on); });
    connect(Chk_Gradient, &QCheckBox::toggled, this, [this](bool on) { ShadingClick(3, on); });
    connect(Spe_ShadowWidth, &QDoubleSpinBox::valueChanged, this, [this] { SpinChange(1); });
    connect(Spe_SolidWidth, &QDoubleSpinBox::valueChanged, this, [this] { SpinChange(2); });
    connect(Spe_Gradient, &QDoubleSpinBox::valueChanged, this, [this] { SpinChange(3); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { done(plat::mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(plat::mrCancel); });

    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));
}

TWordArtForm::~TWordArtForm() = default;

bool TWordArtForm::Edit(QWidget *owner, TQV_WordArt *art)
{
    TWordArtForm dlg(owner);
    // The preview is filled before the controls, so the signals LoadFromWordArt triggers act on a
    // preview that already holds the object's properties.
    CopyWordArt(dlg.prvWordArt, art);
    dlg.LoadFromWordArt(art);
    if (plat::runModal(dlg) != plat::mrOk)
        return false;
    // Target comes first: this writes the preview into art.
    CopyWordArt(art, dlg.prvWordArt);
    return true;
}

void TWordArtForm::CopyWordArt(TQV_WordArt *target, const TQV_WordArt *source)
{
    // Copies thirteen properties, caption through gradient shadow depth; bounds, font and bevel
    // are not touched. A null on either side does nothing.
    if (!target || !source)
        return;
    target->SetCaption(source->Caption());
    target->SetGradientStyle(source->GradientStyle());
    target->SetLayOutStyle(source->LayOutStyle());
    target->SetGradientStartColor(source->GradientStartColor());
    target->SetGradientEndColor(source->GradientEndColor());
    target->SetShadowFlag(source->ShadowFlag());
    target->SetShadowColor(source->ShadowColor());
    target->SetShadowWidthMM(source->ShadowWidthMM());
    target->SetSolidFlag(source->SolidFlag());
    target->SetSolidColor(source->SolidColor());
    target->SetSolidWidthMM(source->SolidWidthMM());
    target->SetGrdtShadowFlag(source->GrdtShadowFlag());
    target->SetGrdtShadowMM(source->GrdtShadowMM());
}

TGradientStyle TWordArtForm::PatternOfItem(int item)
{
    // Out-of-range items are clamped: -1 gives the first pattern and 12 gives the last.
    return kPatterns[std::clamp(item, 0, 10)];
}

void TWordArtForm::LoadFromWordArt(const TQV_WordArt *source)
{
    if (!source)
        return;
    Edt_WordArt->setText(source->Caption());
    // Only these two layout styles pick a radio button; with any other, both keep their current
    // state.
    if (source->LayOutStyle() == lsGradient)
        Rdo_TwoColor->setChecked(true);
    else if (source->LayOutStyle() == lsAutoGradient)
        Rdo_OneColor->setChecked(true);
    Pnl_SColor->setColor(source->GradientStartColor());
    Pnl_EColor->setColor(source->GradientEndColor());
    Chk_Shadow->setChecked(source->ShadowFlag());
    Pnl_Shadow->setColor(source->ShadowColor());
    Spe_ShadowWidth->setValue(source->ShadowWidthMM());
    Chk_Solid->setChecked(source->SolidFlag());
    Pnl_Solid->setColor(source->SolidColor());
    Spe_SolidWidth->setValue(source->SolidWidthMM());
    Chk_Gradient->setChecked(source->GrdtShadowFlag());
    Spe_Gradient->setValue(source->GrdtShadowMM());
    // Applies the enabling rules and preview flags for the loaded check states; setChecked emits
    // toggled only when the state changes, so an unchanged box would otherwise not run its rule.
    ShadingClick(1, Chk_Shadow->isChecked());
    ShadingClick(2, Chk_Solid->isChecked());
    ShadingClick(3, Chk_Gradient->isChecked());
}

void TWordArtForm::enableGroup(QGroupBox *group, bool on)
{
    group->setEnabled(on);
    // Each descendant gets its own enabled flag as well as the group. The shading check boxes are
    // not descendants, so they stay usable.
    for (QWidget *w : group->findChildren<QWidget *>())
        w->setEnabled(on);
}

void TWordArtForm::ShadingClick(int tag, bool on)
{
    // The setChecked(false) calls below emit toggled and re-enter this method; the flag makes
    // those nested calls return at once, so this call alone sets the flags and groups. For
    // example, ticking the shadow box while the gradient shadow is on clears Chk_Gradient, whose
    // nested call returns, so the gradient flag is turned off here directly.
    if (m_inRule)
        return;
    m_inRule = true;
    // Shadow (1) and solid (2) may be on together, but either one switches the gradient shadow (3)
    // off and disables its group; switching one off does not re-enable the gradient group.
    if (tag == 1 || tag == 2) {
        if (on) {
            enableGroup(Grb_Gradient, false);
            Chk_Gradient->setChecked(false);
            prvWordArt->SetGrdtShadowFlag(false);
        }
        if (tag == 1)
            prvWordArt->SetShadowFlag(on);
        else
            prvWordArt->SetSolidFlag(on);
        enableGroup(tag == 1 ? Grb_Shadow : Grb_Solid, on);
    } else if (tag == 3) {
        // Turning the gradient shadow on clears both other shadings, in the preview and in the
        // controls.
        if (on) {
            prvWordArt->SetShadowFlag(false);
            prvWordArt->SetSolidFlag(false);
            enableGroup(Grb_Shadow, false);
            enableGroup(Grb_Solid, false);
            Chk_Shadow->setChecked(false);
            Chk_Solid->setChecked(false);
        }
        prvWordArt->SetGrdtShadowFlag(on);
        enableGroup(Grb_Gradient, on);
    }
    m_inRule = false;
}

void TWordArtForm::SpinChange(int tag)
{
    // Unknown tags change nothing.
    switch (tag) {
    case 1: prvWordArt->SetShadowWidthMM(Spe_ShadowWidth->value()); break;
    case 2: prvWordArt->SetSolidWidthMM(Spe_SolidWidth->value()); break;
    case 3: prvWordArt->SetGrdtShadowMM(Spe_Gradient->value()); break;
    default: break;
    }
}

void TWordArtForm::SwatchClick(int tag)
{
    // Tag 4, and any value outside 1 to 3, selects the solid swatch.
    ColorSwatch *swatch = tag == 1 ? Pnl_SColor : tag == 2 ? Pnl_EColor : tag == 3 ? Pnl_Shadow : Pnl_Solid;
    // A disabled swatch ignores clicks, e.g. the end colour in one-colour mode or the shadow
    // colour while its group is off; when PickSwatchColor returns false the preview keeps its
    // colour.
    if (!swatch->isEnabled() || !PickSwatchColor(*ColorDialog1, *swatch))
        return;
    const plat::TColor c = swatch->color();
    switch (tag) {
    case 1: prvWordArt->SetGradientStartColor(c); break;
    case 2: prvWordArt->SetGradientEndColor(c); break;
    case 3: prvWordArt->SetShadowColor(c); break;
    case 4: prvWordArt->SetSolidColor(c); break;
    default: break;
    }
}

void TWordArtForm::Rdo_OneColorClick()
{
    // One-colour mode fixes the end colour at white in both the swatch and the preview, and copies
    // the current start swatch into the preview's start colour.
    Pnl_EColor->setEnabled(false);
    Pnl_EColor->setColor(plat::clWhite);
    prvWordArt->SetGradientStartColor(Pnl_SColor->color());
    prvWordArt->SetGradientEndColor(plat::clWhite);
}

void TWordArtForm::Rdo_TwoColorClick()
{
    // Only re-enables the end swatch; the preview keeps its white end colour until a colour is
    // picked.
    Pnl_EColor->setEnabled(true);
}
