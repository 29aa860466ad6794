/*
 * Builds the 1D barcode dialog and keeps its preview prv_Barcode in step with the controls. Every
 * option, colour, alignment and margin change calls UpdatePreview, which writes all control values
 * into the preview, redraws it, shows its GetErrorText in Edt_Error and refreshes the input hint
 * under the value from the selected type name. Type and value changes pass first through
 * Cbo_BarcodeTypeChange, which forces start/end indicators on for UPC-A. LoadFromBarcode fills the
 * controls from an object, and the static CopyBarcode copies properties between two objects,
 * typically from the preview after OK. OK accepts only when the verdict reads OK; m_loading blocks
 * both handlers while it is set.
 */
#include "objects/barcode_frm.h"

#include "objects/BarcodeDialogs.h"
#include "objects/BarcodeHelp_Frm.h"
#include "objects/ColorSwatch.h"
#include "objects/QV_Barcode.h"
#include "platform/ControlContainer.h"
#include "platform/Dialogs.h"
#include "sheet/FormControls.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_Common.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <tuple>

TbarcodeFrm::TbarcodeFrm(QWidget *parent)
    : QDialog(parent, BarcodeDialogFlags()),
      plat::Component(nullptr)
{
    setObjectName(QStringLiteral("barcodeFrm"));
    setName(QStringLiteral("barcodeFrm"));
    setWindowTitle(QStringLiteral("바코드"));
    setFixedSize(456, 585);

    GroupBox1 = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox1"), QStringLiteral("바코드 종류"), QRect(8, 6, 440, 54));
    Cbo_BarcodeType = new QComboBox(GroupBox1);
    Cbo_BarcodeType->setObjectName(QStringLiteral("Cbo_BarcodeType"));
    Cbo_BarcodeType->setGeometry(12, 22, 416, 22);
    // Up to 20 symbology names are shown before the list scrolls.
    Cbo_BarcodeType->setMaxVisibleItems(20);

    GroupBox2 = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox2"), QStringLiteral("바코드 값"), QRect(8, 64, 440, 76));
    Edt_BarcodeValue = MakeFormControl<QLineEdit>(GroupBox2, QStringLiteral("Edt_BarcodeValue"), QString(), QRect(12, 22, 416, 22));
    // Blue hint line under the value; ShowTypeHint rewrites it after each preview update.
    Lbl_Desciption = MakeFormControl<QLabel>(GroupBox2, QStringLiteral("Lbl_Desciption"), QStringLiteral("상태 : "), QRect(12, 50, 416, 18));
    {
        QPalette pal = Lbl_Desciption->palette();
        pal.setColor(QPalette::WindowText, Qt::blue);
        Lbl_Desciption->setPalette(pal);
    }

    GroupBox3 = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox3"), QStringLiteral("옵션"), QRect(8, 144, 440, 128));
    Chk_Parity = MakeFormControl<QCheckBox>(GroupBox3, QStringLiteral("Chk_Parity"), QStringLiteral("패리티숫자 자동"), QRect(12, 22, 150, 20));
    Chk_Text = MakeFormControl<QCheckBox>(GroupBox3, QStringLiteral("Chk_Text"), QStringLiteral("문자 표시"), QRect(12, 46, 150, 20));
    Chk_Asterisk = MakeFormControl<QCheckBox>(GroupBox3, QStringLiteral("Chk_Asterisk"), QStringLiteral("Start/End 표시"), QRect(12, 70, 150, 20));
    Chk_StartEnd = MakeFormControl<QCheckBox>(GroupBox3, QStringLiteral("Chk_StartEnd"), QStringLiteral("시작/끝 지시자 표시"), QRect(12, 94, 150, 20));
    Chk_Margin = MakeFormControl<QCheckBox>(GroupBox3, QStringLiteral("Chk_Margin"), QStringLiteral("여백주기"), QRect(170, 22, 80, 20));
    spe_Margin = new QDoubleSpinBox(GroupBox3);
    spe_Margin->setObjectName(QStringLiteral("spe_Margin"));
    spe_Margin->setGeometry(252, 20, 60, 22);
    // Margin in millimetres, 0 to 20 in steps of 0.1 with one decimal; it reaches the preview only
    // while Chk_Margin is checked.
    spe_Margin->setRange(0, 20);
    spe_Margin->setSingleStep(0.1);
    spe_Margin->setDecimals(1);
    MakeFormControl<QLabel>(GroupBox3, QStringLiteral("Label1"), QStringLiteral("mm"), QRect(316, 22, 30, 18));
    Rdo_Align = MakeFormControl<QGroupBox>(GroupBox3, QStringLiteral("Rdo_Align"), QStringLiteral("정렬"), QRect(170, 46, 258, 72));
    const char *const aligns[] = {"가운데 정렬", "왼쪽 정렬", "오른쪽 정렬"};
    // Two radio buttons per row, column i % 2 and row i / 2: item 0 sits at (10, 20), item 1 at
    // (130, 20) and item 2 at (10, 44).
    for (int i = 0; i < 3; ++i)
        Rdo_AlignItems[i] = MakeFormControl<QRadioButton>(Rdo_Align, QStringLiteral("Rdo_Align%1").arg(i),
                                                          QString::fromUtf8(aligns[i]), QRect(10 + (i % 2) * 120, 20 + (i / 2) * 24, 110, 20));
    // Centre alignment, index 0, starts checked, the same index AlignIndex falls back to.
    Rdo_AlignItems[0]->setChecked(true);

    GroupBox4 = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox4"), QStringLiteral("바코드 색상 설정"), QRect(8, 276, 440, 84));
    std::tie(Lbl_BarColor, BarColorBtn) = MakeColorPick(GroupBox4, QStringLiteral("Label2"), QStringLiteral("바 색"), QRect(12, 22, 60, 22),
                                                        QStringLiteral("BarColorBtn"), QRect(76, 22, 40, 22), plat::clBlack);
    std::tie(Lbl_BgColor, BgColorBtn) = MakeColorPick(GroupBox4, QStringLiteral("Label3"), QStringLiteral("배경 색"), QRect(130, 22, 60, 22),
                                                      QStringLiteral("BgColorBtn"), QRect(194, 22, 40, 22), plat::clWhite);
    Chk_Transe = MakeFormControl<QCheckBox>(GroupBox4, QStringLiteral("Chk_Transe"), QStringLiteral("배경색 투명하게"), QRect(250, 22, 180, 20));
    BitBtn1 = MakeFormControl<QPushButton>(GroupBox4, QStringLiteral("BitBtn1"), QStringLiteral("※ 바코드 색상조합시 주의할 점"), QRect(12, 52, 416, 24));
    BitBtn1->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));

    GroupBox5 = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox5"), QStringLiteral("바코드 미리보기"), QRect(8, 364, 440, 134));
    PreviewPanel = MakePreviewPanel(this, GroupBox5, QRect(19, 20, 401, 57));
    prv_Barcode = new TQV_Barcode(this);
    PlaceInPreview(prv_Barcode, QStringLiteral("prv_Barcode"), PreviewPanel);
    // Preview defaults before the controls exist as values: code type 0, asterisk on, caption
    // "880"; the combo and value edit are then set from these.
    prv_Barcode->SetCodeType(0);
    prv_Barcode->SetShowAsterisk(1);
    prv_Barcode->SetCaption(QStringLiteral("880"));
    MakeFormControl<QLabel>(GroupBox5, QStringLiteral("Label4"), QStringLiteral("상태 : "), QRect(19, 94, 50, 18));
    Edt_Error = MakeFormControl<QLineEdit>(GroupBox5, QStringLiteral("Edt_Error"), QString(), QRect(70, 92, 350, 22));
    Edt_Error->setReadOnly(true);

    const BarcodeDialogButtons buttons = MakeBarcodeDialogButtons(this, 510, 280);
    Button1 = buttons.help;
    saveBtn = buttons.save;
    Tz_BitBtn1 = buttons.ok;
    Tz_BitBtn2 = buttons.cancel;
    MakeFormControl<QLabel>(this, QStringLiteral("StatusBar1"), QString(), QRect(0, 563, 456, 22))->setFrameShape(QFrame::StyledPanel);

    // Creation: the symbology names from the preview's control, up to the
    // first empty one.
    FillBarcodeTypes(Cbo_BarcodeType, &TQV_Barcode::TypeName);
    // The initial control values are set under m_loading, the same guard that UpdatePreview and
    // Cbo_BarcodeTypeChange check.
    m_loading = true;
    Cbo_BarcodeType->setCurrentIndex(prv_Barcode->CodeType());
    Edt_BarcodeValue->setText(prv_Barcode->Caption());
    Chk_Parity->setChecked(true);
    Chk_Text->setChecked(true);
    Chk_Asterisk->setChecked(true);
    Chk_StartEnd->setChecked(false);
    m_loading = false;

    connect(Cbo_BarcodeType, &QComboBox::currentIndexChanged, this, [this](int) { Cbo_BarcodeTypeChange(); });
    connect(Edt_BarcodeValue, &QLineEdit::textChanged, this, [this] { Cbo_BarcodeTypeChange(); });
    // Each option check box, including margin and transparency, sends its change straight to the
    // preview.
    for (QCheckBox *c : {Chk_Parity, Chk_Text, Chk_Asterisk, Chk_StartEnd, Chk_Margin, Chk_Transe})
        connect(c, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
    for (QRadioButton *r : Rdo_AlignItems)
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                UpdatePreview();
        });
    // The spin updates the preview even with Chk_Margin off; UpdatePreview then still sends a
    // margin of 0.
    connect(spe_Margin, &QDoubleSpinBox::valueChanged, this, [this] { UpdatePreview(); });
    OnColorPick(this, Lbl_BarColor, BarColorBtn, [this] { BarColorClick(); });
    OnColorPick(this, Lbl_BgColor, BgColorBtn, [this] { BgColorClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(saveBtn, &QPushButton::clicked, this, [this] { saveBtnClick(); });
    // OK goes through Tz_BitBtn1Click, which closes only on a valid barcode; Cancel closes at
    // once.
    connect(Tz_BitBtn1, &QPushButton::clicked, this, [this] { Tz_BitBtn1Click(); });
    connect(Tz_BitBtn2, &QPushButton::clicked, this, [this] { done(plat::mrCancel); });

    UpdatePreview();
    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));
}

TbarcodeFrm::~TbarcodeFrm()
{
    destroyComponents();
}

int TbarcodeFrm::AlignIndex() const
{
    // Returns the first checked alignment; with none checked it gives 0, centre.
    for (int i = 0; i < 3; ++i)
        if (Rdo_AlignItems[i]->isChecked())
            return i;
    return 0;
}

void TbarcodeFrm::SetAlignIndex(int index)
{
    // Indexes outside 0 to 2, e.g. -1 or 3, leave the current alignment; checking one radio
    // unchecks the others in Rdo_Align.
    if (index >= 0 && index < 3)
        Rdo_AlignItems[index]->setChecked(true);
}

plat::TColor TbarcodeFrm::BarColor() const { return BarColorBtn->color(); }

void TbarcodeFrm::SetBarColor(plat::TColor c)
{
    BarColorBtn->setColor(c);
    UpdatePreview();
}

void TbarcodeFrm::SetBgColor(plat::TColor c)
{
    BgColorBtn->setColor(c);
    UpdatePreview();
}

void TbarcodeFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        Edt_BarcodeValue->setFocus();
        UpdatePreview();
    }
}

void TbarcodeFrm::keyPressEvent(QKeyEvent *event)
{
    if (!CancelOnEscape(this, event))
        QDialog::keyPressEvent(event);
}

void TbarcodeFrm::LoadFromBarcode(const TQV_Barcode *source)
{
    if (!source)
        return;
    // Each setter below that changes a control refreshes the preview through its signal; the final
    // UpdatePreview also covers check boxes whose state did not change and so raised no signal.
    Chk_Parity->setChecked(source->AutoParity());
    // Written on the preview directly; the next UpdatePreview sets ShowCheckDigit from Chk_Parity
    // again.
    prv_Barcode->SetShowCheckDigit(source->ShowCheckDigit());
    SetAlignIndex(source->JustifyText());
    Cbo_BarcodeType->setCurrentIndex(source->CodeType());
    Chk_Text->setChecked(source->ShowText());
    // ShowAsterisk is an int; any non-zero value checks the box, and UpdatePreview writes it back
    // as 1 or 0.
    Chk_Asterisk->setChecked(source->ShowAsterisk() != 0);
    Chk_StartEnd->setChecked(source->ShowLightMargins());
    spe_Margin->setValue(source->MarginSize());
    // A positive margin checks Chk_Margin; a zero margin leaves the box as it was.
    if (source->MarginSize() > 0)
        Chk_Margin->setChecked(true);
    SetBgColor(source->BackColor());
    SetBarColor(source->ForeColor());
    Chk_Transe->setChecked(source->Transparent());
    Edt_BarcodeValue->setText(source->Caption());
    UpdatePreview();
}

void TbarcodeFrm::CopyBarcode(const TQV_Barcode *source, TQV_Barcode *target)
{
    // Null pointers and copying an object into itself are skipped; otherwise the same twelve
    // properties that UpdatePreview sets are copied, so any two barcode objects can be synced
    // without a dialog.
    if (!source || !target || source == target)
        return;
    target->SetAutoParity(source->AutoParity());
    target->SetShowCheckDigit(source->ShowCheckDigit());
    target->SetJustifyText(source->JustifyText());
    target->SetCodeType(source->CodeType());
    target->SetShowText(source->ShowText());
    target->SetShowAsterisk(source->ShowAsterisk());
    target->SetMarginSize(source->MarginSize());
    target->SetBackColor(source->BackColor());
    target->SetForeColor(source->ForeColor());
    target->SetTransparent(source->Transparent());
    target->SetCaption(source->Caption());
    target->SetShowLightMargins(source->ShowLightMargins());
}

void TbarcodeFrm::UpdatePreview()
{
    if (m_loading)
        return;
    TQV_Barcode *p = prv_Barcode;
    p->SetAutoParity(Chk_Parity->isChecked());
    // The check digit is shown exactly when parity is automatic.
    p->SetShowCheckDigit(Chk_Parity->isChecked());
    p->SetJustifyText(AlignIndex());
    p->SetCodeType(std::max(0, Cbo_BarcodeType->currentIndex()));
    p->SetShowText(Chk_Text->isChecked());
    p->SetShowAsterisk(Chk_Asterisk->isChecked() ? 1 : 0);
    p->SetShowLightMargins(Chk_StartEnd->isChecked());
    // With the box off the margin is 0 whatever the spin shows, e.g. 2.5 in the spin still sends
    // 0.0.
    p->SetMarginSize(Chk_Margin->isChecked() ? spe_Margin->value() : 0.0);
    p->SetBackColor(BgColorBtn->color());
    p->SetForeColor(BarColorBtn->color());
    p->SetTransparent(Chk_Transe->isChecked());
    p->SetCaption(Edt_BarcodeValue->text());
    p->Invalidate();
    Edt_Error->setText(p->GetErrorText());
    // The hint follows the verdict so both describe the type now selected.
    ShowTypeHint();
}

QString TbarcodeFrm::TypeHint(const QString &upperName)
{
    // Compared against the upper-cased type name; any type not listed gives an empty hint.
    if (upperName == QLatin1String("EAN"))
        return QStringLiteral("국가코드(3자리) + 회사코드(4자리) + 제품코드(5자리) = 12자리");
    if (upperName == QLatin1String("EAN-8"))
        return QStringLiteral("국가코드(3자리) + 회사코드(3자리) + 제품코드(1자리) = 7자리");
    if (upperName == QLatin1String("CODE-39"))
        return QStringLiteral("숫자만 사용가능");
    if (upperName == QLatin1String("EX CODE-39"))
        return QStringLiteral("영문대문자, 숫자, 부가기호(-,.:$+%..) 사용");
    if (upperName == QLatin1String("UPC-A"))
        return QStringLiteral("상품분류번호(1자리) + 업체번호(5자리) + 제품번호(5자리) = 11자리");
    if (upperName == QLatin1String("UPC-E"))
        return QStringLiteral("상품분류번호(0번만가능) + 업체번호(5자리) + 저품번호(5자리) = 11자리");
    return {};
}

void TbarcodeFrm::ShowTypeHint()
{
    // For a type without a hint the label shows only the "* " prefix.
    Lbl_Desciption->setText(QStringLiteral("* ") + TypeHint(Cbo_BarcodeType->currentText().toUpper()));
}

void TbarcodeFrm::Cbo_BarcodeTypeChange()
{
    if (m_loading)
        return;
    // For UPC-A, each type change and every edit of the value checks start/end indicators again,
    // so unchecking it lasts only until the next such change.
    if (Cbo_BarcodeType->currentText().toUpper() == QLatin1String("UPC-A")) {
        // Blocks toggled so checking the box does not start an extra update; the UpdatePreview
        // below picks up the new state.
        const QSignalBlocker block(Chk_StartEnd);
        Chk_StartEnd->setChecked(true);
    }
    UpdatePreview();
}

void TbarcodeFrm::BarColorClick()
{
    if (ChooseSwatchColor(this, BarColorBtn))
        UpdatePreview();
}

void TbarcodeFrm::BgColorClick()
{
    if (ChooseSwatchColor(this, BgColorBtn))
        UpdatePreview();
}

void TbarcodeFrm::Button1Click()
{
    OpenBarcodeHelp(QStringLiteral("Barcode1DHelp"));
}

void TbarcodeFrm::BitBtn1Click()
{
    // The colour-combination help runs modally and is destroyed when this method returns.
    TBarcodeHelpFrm help(this);
    plat::runModal(help);
}

void TbarcodeFrm::saveBtnClick()
{
    AskBarcodePictureName(this, false, [this](const QString &name, int filterIndex) { SavePicture(name, filterIndex); });
}

bool TbarcodeFrm::SavePicture(QString fileName, int filterIndex)
{
    prv_Barcode->RefreshPicture();
    // Unlike the 2D dialog, the control's window is not resized before saving.
    return SaveBarcodePicture(prv_Barcode->Control(), fileName, filterIndex);
}

void TbarcodeFrm::Tz_BitBtn1Click()
{
    // Refreshes the preview first so the verdict matches the controls as they are now.
    UpdatePreview();
    // The comparison ignores case, so "ok" is accepted too; any other verdict shows the
    // input-error message and keeps the dialog open.
    if (Edt_Error->text().toUpper() == QLatin1String("OK")) {
        done(plat::mrOk);
        return;
    }
    plat::ShowMessage(QStringLiteral("데이터 입력 오류입니다. 다시 입력하여 주십시오."));
}
