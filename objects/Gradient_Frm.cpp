/*
 * A modal gradient editor built around the large preview tmpPreview: Edit copies a box into it,
 * the dialog edits it, and on OK Edit copies it back. The style radio buttons pick a pattern pair
 * from StylePair and lay it on four small previews, two of them at Angle 180. Clicking a small
 * preview copies all its settings into tmpPreview. The swatches, check boxes and width spin box
 * each write their value into every box from boxes(). FormShow loads the controls from tmpPreview
 * on each show and re-runs the handlers so all five boxes agree.
 */
#include "objects/Gradient_Frm.h"

#include "objects/ColorSwatch.h"
#include "platform/ControlContainer.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "sheet/FormControls.h"
#include "sheet/QV_Commlib.h"
#include "sheet/Rulers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Builds one clickable preview owned by owner and laid on parent. Its two-colour layout, black
// bevel colours and 0.2 ruler width match the spin box's lowest value.
TQV_Gradient *makePreview(plat::Component *owner, plat::ControlContainer *parent, const QString &name,
                          const QRect &bounds)
{
    auto *g = new TQV_Gradient(owner);
    g->setName(name);
    g->SetParent(parent);
    g->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    g->SetCursor(plat::crHandPoint);
    g->SetLayOutStyle(lsGradient);
    g->SetGradBevelUpColor(plat::clBlack);
    g->SetGradBevelDownColor(plat::clBlack);
    g->SetrulerBevelWidth(0.2);
    return g;
}

} // namespace

TQV_GradientFrm::TQV_GradientFrm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      plat::Component(nullptr)
{
    setObjectName(QStringLiteral("QV_GradientFrm"));
    setName(QStringLiteral("QV_GradientFrm"));
    setWindowTitle(QStringLiteral("그라데이션"));
    setFixedSize(339, 398);

    Grb_GridientStyle =
        MakeFormControl<QGroupBox>(this, QStringLiteral("Grb_GridientStyle"), QStringLiteral("스타일"), QRect(8, 8, 110, 170));
    styleGroup = new QButtonGroup(this);
    const QStringList items{QStringLiteral("가로방향"),   QStringLiteral("세로방향"),   QStringLiteral("상향대각선"),
                            QStringLiteral("하향대각선"), QStringLiteral("모서리에서"), QStringLiteral("가운데에서")};
    for (int i = 0; i < 6; ++i) {
        StyleItems[i] = MakeFormControl<QRadioButton>(Grb_GridientStyle, QStringLiteral("Grb_GridientStyle%1").arg(i),
                                                      items[i], QRect(10, 22 + i * 24, 96, 20));
        styleGroup->addButton(StyleItems[i], i);
    }
    // Checked before any signal is connected, so no handler runs during construction.
    StyleItems[0]->setChecked(true);

    Grb_Preview1 = MakeFormControl<QGroupBox>(this, QStringLiteral("Grb_Preview1"), QStringLiteral("적용"), QRect(124, 8, 207, 170));
    pnl_Previews = new plat::ControlContainer(this);
    pnl_Previews->setName(QStringLiteral("pnl_Previews"));
    pnl_Previews->createWidget(Grb_Preview1);
    pnl_Previews->SetBounds(6, 18, 195, 146);
    prvGradient1 = makePreview(this, pnl_Previews, QStringLiteral("prvGradient1"), QRect(34, 8, 49, 57));
    prvGradient2 = makePreview(this, pnl_Previews, QStringLiteral("prvGradient2"), QRect(112, 8, 49, 57));
    prvGradient3 = makePreview(this, pnl_Previews, QStringLiteral("prvGradient3"), QRect(34, 80, 49, 57));
    prvGradient4 = makePreview(this, pnl_Previews, QStringLiteral("prvGradient4"), QRect(112, 80, 49, 57));
    // These starting colours and patterns are overwritten by FormShow, which gives every box
    // tmpPreview's colours and re-applies the checked style pair.
    for (TQV_Gradient *g : {prvGradient1, prvGradient2}) {
        g->SetGradientStartColor(plat::clWhite);
        g->SetGradientEndColor(plat::clNavy);
        g->SetGradientStyle(gsDiagonalLT);
    }
    for (TQV_Gradient *g : {prvGradient3, prvGradient4}) {
        g->SetGradientStartColor(plat::clNavy);
        g->SetGradientEndColor(plat::clWhite);
        g->SetGradientStyle(gsCenterToLTRB);
    }
    // The second and fourth previews show their pattern at Angle 180, the reverse of the one
    // beside them.
    prvGradient2->SetAngle(180);
    prvGradient4->SetAngle(180);
    // All four previews share one handler; the sender is cast back to a gradient box to tell them
    // apart.
    for (TQV_Gradient *g : {prvGradient1, prvGradient2, prvGradient3, prvGradient4})
        g->OnMouseDown = [this](plat::GraphicControl *s, plat::TMouseButton, plat::TShiftState, int, int) {
            prvGradient1MouseDown(static_cast<TQV_Gradient *>(s));
        };

    auto *colours = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox1"), QStringLiteral("색"), QRect(8, 184, 200, 80));
    Rdo_OneColor = MakeFormControl<QRadioButton>(colours, QStringLiteral("Rdo_OneColor"), QStringLiteral("단색"), QRect(10, 20, 80, 20));
    Rdo_TwoColor =
        MakeFormControl<QRadioButton>(colours, QStringLiteral("Rdo_TwoColor"), QStringLiteral("두가지색"), QRect(96, 20, 96, 20));
    MakeFormControl<QLabel>(colours, QStringLiteral("Label1"), QStringLiteral("시작색"), QRect(10, 50, 40, 18));
    Label_StartColor = new ColorSwatch(colours, QStringLiteral("Label_StartColor"), QRect(52, 48, 40, 22));
    Label_StartColor->setToolTip(QStringLiteral("왼쪽, 상단 테두리색"));
    MakeFormControl<QLabel>(colours, QStringLiteral("Label2"), QStringLiteral("종료색"), QRect(100, 50, 40, 18));
    Label_EndColor = new ColorSwatch(colours, QStringLiteral("Label_EndColor"), QRect(142, 48, 40, 22));
    Label_EndColor->setToolTip(QStringLiteral("오른쪽, 하단 테두리색"));

    Grb_Preview = MakeFormControl<QGroupBox>(this, QStringLiteral("Grb_Preview"), QStringLiteral("미리보기"), QRect(214, 184, 117, 80));
    pnl_Preview = new plat::ControlContainer(this);
    pnl_Preview->setName(QStringLiteral("pnl_Preview"));
    pnl_Preview->createWidget(Grb_Preview);
    pnl_Preview->SetBounds(6, 16, 105, 60);
    // Its starting settings last only until a caller such as Edit copies a box in before the
    // dialog is shown.
    tmpPreview = new TQV_Gradient(this);
    tmpPreview->setName(QStringLiteral("tmpPreview"));
    tmpPreview->SetParent(pnl_Preview);
    tmpPreview->SetBounds(28, 1, 49, 57);
    tmpPreview->SetGradientStartColor(plat::clFuchsia);
    tmpPreview->SetGradientEndColor(plat::clRed);
    tmpPreview->SetLayOutStyle(lsGradient);
    tmpPreview->SetGradientStyle(gsDiagonalLTToRB);
    tmpPreview->SetBevelFlag(true);
    tmpPreview->SetBevelWidth(2);

    Grb_outline = MakeFormControl<QGroupBox>(this, QStringLiteral("Grb_outline"), QStringLiteral("     테두리지정"),
                                             QRect(8, 270, 323, 84));
    // The check box belongs to the dialog, not the group box, and sits over the group's title,
    // which the leading spaces leave room for; so disabling the group's children in
    // Chk_OutlineClick leaves it usable.
    Chk_Outline = MakeFormControl<QCheckBox>(this, QStringLiteral("Chk_Outline"), QString(), QRect(11, 268, 18, 18));
    MakeFormControl<QLabel>(Grb_outline, QStringLiteral("Label3"), QStringLiteral("선굵기 : "), QRect(10, 24, 56, 18));
    Spe_OutlineWidth = new QDoubleSpinBox(Grb_outline);
    Spe_OutlineWidth->setObjectName(QStringLiteral("Spe_OutlineWidth"));
    // The spin box clamps whatever it is given: a loaded width of 0 shows as 0.2.
    Spe_OutlineWidth->setRange(0.2, 99);
    Spe_OutlineWidth->setSingleStep(0.1);
    Spe_OutlineWidth->setDecimals(1);
    Spe_OutlineWidth->setValue(0.2);
    Spe_OutlineWidth->setGeometry(66, 22, 60, 22);
    MakeFormControl<QLabel>(Grb_outline, QStringLiteral("Label4"), QStringLiteral("mm"), QRect(130, 24, 24, 18));
    MakeFormControl<QLabel>(Grb_outline, QStringLiteral("Label5"), QStringLiteral("좌상색"), QRect(164, 24, 40, 18));
    Label_InnerColor = new ColorSwatch(Grb_outline, QStringLiteral("Label_InnerColor"), QRect(206, 22, 30, 22));
    Label_InnerColor->setToolTip(QStringLiteral("왼쪽, 상단 테두리색"));
    MakeFormControl<QLabel>(Grb_outline, QStringLiteral("Label6"), QStringLiteral("우하색"), QRect(242, 24, 40, 18));
    Label_OuterColor = new ColorSwatch(Grb_outline, QStringLiteral("Label_OuterColor"), QRect(284, 22, 30, 22));
    Label_OuterColor->setToolTip(QStringLiteral("오른쪽, 하단 테두리색"));
    Outline_Color = MakeFormControl<QCheckBox>(Grb_outline, QStringLiteral("Outline_Color"),
                                               QStringLiteral("테두리색을 좌,상 색으로 지정"), QRect(10, 54, 300, 20));

    OkBtn = MakeFormControl<QPushButton>(this, QStringLiteral("OkBtn"), QStringLiteral("확인"), QRect(160, 362, 80, 28));
    OkBtn->setDefault(true);
    CancelBtn = MakeFormControl<QPushButton>(this, QStringLiteral("CancelBtn"), QStringLiteral("취소"), QRect(250, 362, 80, 28));
    ColorDialog1 = new QColorDialog(this);
    ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));

    // idToggled fires for the button turned off as well as the one turned on; acting only on on
    // runs the handler once per change.
    connect(styleGroup, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            Grb_GridientStyleClick();
    });
    connect(Rdo_OneColor, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Rdo_OneColorClick();
    });
    connect(Rdo_TwoColor, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Rdo_TwoColorClick();
    });
    Label_StartColor->onClick = [this] { Label_StartColorClick(); };
    Label_EndColor->onClick = [this] { Label_EndColorClick(); };
    Label_InnerColor->onClick = [this] { Label_InnerColorClick(); };
    Label_OuterColor->onClick = [this] { Label_OuterColorClick(); };
    connect(Outline_Color, &QCheckBox::toggled, this, [this] { Outline_ColorClick(); });
    connect(Chk_Outline, &QCheckBox::toggled, this, [this] { Chk_OutlineClick(); });
    connect(Spe_OutlineWidth, &QDoubleSpinBox::valueChanged, this, [this] { Spe_OutlineWidthChange(); });
    // These are the result codes Edit compares runModal's answer with.
    connect(OkBtn, &QPushButton::clicked, this, [this] { done(plat::mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(plat::mrCancel); });

    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));
}

TQV_GradientFrm::~TQV_GradientFrm() = default;

bool TQV_GradientFrm::Edit(QWidget *owner, TQV_Gradient *box, const std::function<void()> &beforeApply)
{
    // A new dialog each call. Copying the box into tmpPreview before runModal lets showEvent's
    // FormShow load the controls from it.
    TQV_GradientFrm dlg(owner);
    CopyGradient(dlg.tmpPreview, box);
    if (plat::runModal(dlg) != plat::mrOk)
        return false;
    // beforeApply runs only on OK, and before the box changes.
    if (beforeApply)
        beforeApply();
    CopyGradient(box, dlg.tmpPreview);
    return true;
}

// Either pointer null leaves the target as it is. BevelWidth, the width in pixels, is not among
// the copied properties; Chk_OutlineClick derives it from rulerBevelWidth.
void TQV_GradientFrm::CopyGradient(TQV_Gradient *target, const TQV_Gradient *source)
{
    if (!target || !source)
        return;
    target->SetLayOutStyle(source->LayOutStyle());
    target->SetGradientStartColor(source->GradientStartColor());
    target->SetGradientEndColor(source->GradientEndColor());
    target->SetBevelFlag(source->BevelFlag());
    target->SetGradBevelUpColor(source->GradBevelUpColor());
    target->SetGradBevelDownColor(source->GradBevelDownColor());
    target->SetrulerBevelWidth(source->rulerBevelWidth());
    target->SetGradientStyle(source->GradientStyle());
    target->SetAngle(source->Angle());
    target->SetBevelToUpColor(source->BevelToUpColor());
}

std::pair<TGradientStyle, TGradientStyle> TQV_GradientFrm::StylePair(int item)
{
    // Each row is one radio item: the pattern for the first two previews, then the one for the
    // last two. Item 5 repeats gsCenterToOut, which hides the lower pair. An index of -1, as
    // StyleIndex gives with nothing checked, clamps to item 0.
    static const std::pair<TGradientStyle, TGradientStyle> pairs[] = {
        {gsLeftToRight, gsCenterToLR},     {gsTopToBottom, gsCenterToTB},        {gsDiagonalLT, gsCenterToLTRB},
        {gsDiagonalRTToLB, gsCenterToLBRT}, {gsDiagonalLTToRB, gsDiagonalRTToLB}, {gsCenterToOut, gsCenterToOut}};
    return pairs[std::clamp(item, 0, 5)];
}

int TQV_GradientFrm::StyleItemOf(TGradientStyle style)
{
    // The inverse of StylePair for choosing a radio item. gsDiagonalRTToLB is in the pairs of both
    // items 3 and 4 and maps to 4; a pattern in no pair gives -1.
    switch (style) {
    case gsTopToBottom:
    case gsCenterToTB: return 1;
    case gsLeftToRight:
    case gsCenterToLR: return 0;
    case gsDiagonalLT:
    case gsCenterToLTRB: return 2;
    case gsCenterToLBRT: return 3;
    case gsCenterToOut: return 5;
    case gsDiagonalLTToRB:
    case gsDiagonalRTToLB: return 4;
    default: return -1;
    }
}

int TQV_GradientFrm::StyleIndex() const
{
    return styleGroup->checkedId();
}

void TQV_GradientFrm::SetStyleIndex(int item)
{
    if (item >= 0 && item < 6)
        StyleItems[item]->setChecked(true);
}

std::vector<TQV_Gradient *> TQV_GradientFrm::boxes() const
{
    // tmpPreview comes last, so every handler looping over these also updates the large preview.
    return {prvGradient1, prvGradient2, prvGradient3, prvGradient4, tmpPreview};
}

void TQV_GradientFrm::showEvent(QShowEvent *event)
{
    // Loading before the base class shows the window means the first paint already has the box's
    // settings; this runs on every show.
    FormShow();
    QDialog::showEvent(event);
}

void TQV_GradientFrm::FormShow()
{
    // Saved because Grb_GridientStyleClick below copies prvGradient1 over tmpPreview, replacing
    // its pattern and angle with the checked family's first pattern.
    const TGradientStyle keptStyle = tmpPreview->GradientStyle();
    const int keptAngle = tmpPreview->Angle();
    // Loading from tmpPreview; the handlers fire as the controls change.
    const plat::TColor up = tmpPreview->GradBevelUpColor(), down = tmpPreview->GradBevelDownColor();
    const double width = tmpPreview->rulerBevelWidth();
    const bool outline = tmpPreview->BevelFlag(), toUp = tmpPreview->BevelToUpColor();
    const plat::TColor start = tmpPreview->GradientStartColor(), end = tmpPreview->GradientEndColor();
    // lsAutoGradient is the one-colour layout Rdo_OneColorClick sets; any other layout loads as
    // two colours.
    const bool one = tmpPreview->LayOutStyle() == lsAutoGradient;
    // The swatches and the spin box are set before the check boxes, whose handlers read them.
    Label_InnerColor->setColor(up);
    Label_OuterColor->setColor(down);
    Spe_OutlineWidth->setValue(width);
    Chk_Outline->setChecked(outline);
    Outline_Color->setChecked(toUp);
    Label_StartColor->setColor(start);
    Label_EndColor->setColor(end);
    if (one) {
        Rdo_OneColor->setChecked(true);
        // Called directly as well: setChecked on a button already checked emits no toggled signal,
        // so the handler would otherwise not run.
        Rdo_OneColorClick();
    } else {
        Rdo_TwoColor->setChecked(true);
        Rdo_TwoColorClick();
    }
    for (TQV_Gradient *g : boxes()) {
        g->SetGradientStartColor(start);
        g->SetGradientEndColor(end);
    }
    // A pattern that no item shows keeps the current radio selection.
    const int item = StyleItemOf(keptStyle);
    if (item >= 0)
        SetStyleIndex(item);
    // The outline and the style pair reach every box.
    Chk_OutlineClick();
    Outline_ColorClick();
    Grb_GridientStyleClick();
    // The spin box value, clamped to its range, goes to rulerBevelWidth of every box.
    Spe_OutlineWidthChange();
    // Restores the exact pattern and angle, so a reversed preview chosen earlier, or a pattern
    // outside the pairs, survives the reload.
    tmpPreview->SetGradientStyle(keptStyle);
    tmpPreview->SetAngle(keptAngle);
}

void TQV_GradientFrm::Grb_GridientStyleClick()
{
    // The first pattern goes to the top pair and the second to the bottom pair. tmpPreview then
    // takes prvGradient1's whole setting, so choosing a family selects its unreversed first
    // pattern.
    const auto [first, second] = StylePair(StyleIndex());
    prvGradient3->SetVisible(first != gsCenterToOut);
    prvGradient4->SetVisible(first != gsCenterToOut);
    prvGradient1->SetGradientStyle(first);
    prvGradient2->SetGradientStyle(first);
    prvGradient3->SetGradientStyle(second);
    prvGradient4->SetGradientStyle(second);
    CopyGradient(tmpPreview, prvGradient1);
}

void TQV_GradientFrm::Rdo_OneColorClick()
{
    // The end colour stays stored and shown, only locked.
    Label_EndColor->setEnabled(false);
    for (TQV_Gradient *g : boxes())
        g->SetLayOutStyle(lsAutoGradient);
}

void TQV_GradientFrm::Rdo_TwoColorClick()
{
    Label_EndColor->setEnabled(true);
    for (TQV_Gradient *g : boxes())
        g->SetLayOutStyle(lsGradient);
}

void TQV_GradientFrm::Label_StartColorClick()
{
    if (PickSwatchColor(*ColorDialog1, *Label_StartColor))
        ApplyColors();
}

void TQV_GradientFrm::Label_EndColorClick()
{
    // The enabled check keeps the end colour fixed in one-colour mode.
    if (Label_EndColor->isEnabled() && PickSwatchColor(*ColorDialog1, *Label_EndColor))
        ApplyColors();
}

void TQV_GradientFrm::ApplyColors()
{
    // Both swatches are applied together, so picking one colour also re-applies the other.
    for (TQV_Gradient *g : boxes()) {
        g->SetGradientStartColor(Label_StartColor->color());
        g->SetGradientEndColor(Label_EndColor->color());
    }
}

void TQV_GradientFrm::Label_InnerColorClick()
{
    // Only a confirmed pick refreshes the outline colours on every box.
    if (PickSwatchColor(*ColorDialog1, *Label_InnerColor))
        Outline_ColorClick();
}

void TQV_GradientFrm::Label_OuterColorClick()
{
    if (PickSwatchColor(*ColorDialog1, *Label_OuterColor))
        Outline_ColorClick();
}

void TQV_GradientFrm::Outline_ColorClick()
{
    for (TQV_Gradient *g : boxes()) {
        g->SetBevelToUpColor(Outline_Color->isChecked());
        g->SetGradBevelUpColor(Label_InnerColor->color());
        g->SetGradBevelDownColor(Label_OuterColor->color());
    }
}

void TQV_GradientFrm::Chk_OutlineClick()
{
    const bool on = Chk_Outline->isChecked();
    // Turning the outline on re-applies its colours. Turning it off leaves them and only clears
    // BevelFlag.
    if (on)
        Outline_ColorClick();
    // Every widget inside the outline group follows the check box, which itself lies outside the
    // group.
    for (QWidget *w : Grb_outline->findChildren<QWidget *>())
        if (w->objectName().compare(QLatin1String("Chk_Outline"), Qt::CaseInsensitive) != 0)
            w->setEnabled(on);
    const double width = Spe_OutlineWidth->value();
    for (TQV_Gradient *g : boxes()) {
        g->SetrulerBevelWidth(width);
        // BevelWidth is in screen pixels: millimetres times pixels per inch over 25.4. At 96
        // pixels per inch, 0.2 mm gives 0.756, rounded to 1, and 1 mm gives 3.78, rounded to 4.
        g->SetBevelWidth(plat::Round(width * Rulers::screenPixelsPerInch() / 25.4));
        g->SetBevelFlag(on);
    }
}

void TQV_GradientFrm::Spe_OutlineWidthChange()
{
    // Only the ruler width changes here; the pixel BevelWidth is recomputed when Chk_OutlineClick
    // runs.
    for (TQV_Gradient *g : boxes())
        g->SetrulerBevelWidth(Spe_OutlineWidth->value());
}

void TQV_GradientFrm::prvGradient1MouseDown(TQV_Gradient *preview)
{
    // The clicked preview's settings, its pattern and any Angle of 180 included, become
    // tmpPreview's. A null sender is ignored.
    if (preview)
        CopyGradient(tmpPreview, preview);
}
