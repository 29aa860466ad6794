/*
 * Builds the 2D barcode dialog and keeps its preview prv_2DBarcode in step with the controls. Each
 * control change ends in UpdatePreview, which writes every control value into the preview, redraws
 * it and shows the preview's GetErrorText in Edt_Error. A type or value change first rebuilds the
 * mode list through Cbo_BarcodeTypeChange. Both methods share m_loading: while it is set neither
 * runs, so refilling a combo does not write half-set values into the preview. LoadFrom2DBarcode
 * fills the controls from an object and CopyTo2DBarcode copies the preview out, so the preview
 * carries the edited state between them.
 */
#include "objects/barcode2_frm.h"

#include "objects/BarcodeDialogs.h"
#include "objects/ColorSwatch.h"
#include "objects/QV_2DBarcode.h"
#include "platform/ControlContainer.h"
#include "platform/Dialogs.h"
#include "sheet/FormControls.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_Common.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <tuple>

Tbarcode2Frm::Tbarcode2Frm(QWidget *parent)
    : QDialog(parent, BarcodeDialogFlags()),
      plat::Component(nullptr)
{
    setObjectName(QStringLiteral("barcode2Frm"));
    setName(QStringLiteral("barcode2Frm"));
    setWindowTitle(QStringLiteral("2차원 바코드"));
    setFixedSize(578, 293);

    GroupBox1 = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox1"), QStringLiteral("2차원 바코드 종류"), QRect(8, 6, 200, 54));
    Cbo_BarcodeType = new QComboBox(GroupBox1);
    Cbo_BarcodeType->setObjectName(QStringLiteral("Cbo_BarcodeType"));
    Cbo_BarcodeType->setGeometry(12, 22, 176, 22);
    GroupBox2 = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox2"), QStringLiteral("바코드 모드"), QRect(216, 6, 186, 54));
    Cbo_BarcodeMode = new QComboBox(GroupBox2);
    Cbo_BarcodeMode->setObjectName(QStringLiteral("Cbo_BarcodeMode"));
    Cbo_BarcodeMode->setGeometry(12, 22, 162, 22);
    GroupBox3 = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox3"), QStringLiteral("바코드 값"), QRect(8, 64, 394, 54));
    Edt_BarcodeValue = MakeFormControl<QLineEdit>(GroupBox3, QStringLiteral("Edt_BarcodeValue"), QString(), QRect(12, 22, 370, 22));
    GroupBox4 = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox4"), QStringLiteral("바코드색상 설정"), QRect(8, 122, 394, 84));
    std::tie(Lbl_BarColor, BarColorBtn) = MakeColorPick(GroupBox4, QStringLiteral("Label1"), QStringLiteral("바 색"), QRect(12, 22, 56, 22),
                                                        QStringLiteral("BarColorBtn"), QRect(70, 22, 40, 22), plat::clBlack);
    std::tie(Lbl_BgColor, BgColorBtn) = MakeColorPick(GroupBox4, QStringLiteral("Label2"), QStringLiteral("배경 색"), QRect(120, 22, 60, 22),
                                                      QStringLiteral("BgColorBtn"), QRect(182, 22, 40, 22), plat::clWhite);
    Chk_Autosize = MakeFormControl<QCheckBox>(GroupBox4, QStringLiteral("Chk_Autosize"), QStringLiteral("크기 자동 조절"), QRect(12, 52, 150, 20));
    // Automatic size starts on; UpdatePreview hands it to the preview as SetUseEnhanced.
    Chk_Autosize->setChecked(true);
    Chk_Transe = MakeFormControl<QCheckBox>(GroupBox4, QStringLiteral("Chk_Transe"), QStringLiteral("배경색 투명하게"), QRect(170, 52, 180, 20));

    GroupBox5 = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox5"), QStringLiteral("바코드 미리보기"), QRect(408, 6, 162, 240));
    PreviewPanel = MakePreviewPanel(this, GroupBox5, QRect(8, 20, 145, 137));
    prv_2DBarcode = new TQV_2DBarcode(this);
    PlaceInPreview(prv_2DBarcode, QStringLiteral("prv_2DBarcode"), PreviewPanel);
    MakeFormControl<QLabel>(GroupBox5, QStringLiteral("Label3"), QStringLiteral("상태 : "), QRect(8, 166, 146, 18));
    Edt_Error = MakeFormControl<QLineEdit>(GroupBox5, QStringLiteral("Edt_Error"), QString(), QRect(8, 186, 146, 22));
    // Read-only: it only shows the verdict that UpdatePreview reads from the preview.
    Edt_Error->setReadOnly(true);

    const BarcodeDialogButtons buttons = MakeBarcodeDialogButtons(this, 256, 402);
    Button1 = buttons.help;
    saveBtn = buttons.save;
    Tz_BitBtn1 = buttons.ok;
    Tz_BitBtn2 = buttons.cancel;

    FillBarcodeTypes(Cbo_BarcodeType, &TQV_2DBarcode::TypeName);
    // The type combo starts on the preview's own code type, set under the same m_loading guard
    // that the change handlers check.
    m_loading = true;
    Cbo_BarcodeType->setCurrentIndex(prv_2DBarcode->CodeType());
    m_loading = false;

    // A type change and every edit of the value both refill the mode list and reset the mode to 0,
    // so a chosen mode lasts only until the next keystroke in the value.
    connect(Cbo_BarcodeType, &QComboBox::currentIndexChanged, this, [this](int) { Cbo_BarcodeTypeChange(); });
    connect(Edt_BarcodeValue, &QLineEdit::textChanged, this, [this] { Cbo_BarcodeTypeChange(); });
    // Mode, size and transparency changes need no list rebuild and go straight to the preview.
    connect(Cbo_BarcodeMode, &QComboBox::currentIndexChanged, this, [this](int) { UpdatePreview(); });
    connect(Chk_Autosize, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
    connect(Chk_Transe, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
    OnColorPick(this, Lbl_BarColor, BarColorBtn, [this] { BarColorClick(); });
    OnColorPick(this, Lbl_BgColor, BgColorBtn, [this] { BgColorClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(saveBtn, &QPushButton::clicked, this, [this] { saveBtnClick(); });
    // OK closes at once without looking at Edt_Error; TbarcodeFrm checks its verdict first.
    connect(Tz_BitBtn1, &QPushButton::clicked, this, [this] { done(plat::mrOk); });
    connect(Tz_BitBtn2, &QPushButton::clicked, this, [this] { done(plat::mrCancel); });

    // The value's change handler fills the mode list.
    Edt_BarcodeValue->setText(prv_2DBarcode->Caption());
    // Writes all initial control values into the preview and shows its first verdict before the
    // form font is applied.
    UpdatePreview();
    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));
}

Tbarcode2Frm::~Tbarcode2Frm()
{
    destroyComponents();
}

void Tbarcode2Frm::SetBarColor(plat::TColor c)
{
    // The swatch colour reaches the preview only through UpdatePreview, so it is called here to
    // show a colour set from outside at once.
    BarColorBtn->setColor(c);
    UpdatePreview();
}

void Tbarcode2Frm::SetBgColor(plat::TColor c)
{
    BgColorBtn->setColor(c);
    UpdatePreview();
}

plat::TColor Tbarcode2Frm::BarColor() const { return BarColorBtn->color(); }

void Tbarcode2Frm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show requested by the program refreshes the preview, so controls filled by
    // LoadFrom2DBarcode before showing are drawn; a show raised by the window system is skipped.
    if (!event->spontaneous())
        UpdatePreview();
}

void Tbarcode2Frm::keyPressEvent(QKeyEvent *event)
{
    // CancelOnEscape gets the key first; when it does not handle it, the default dialog handling
    // runs.
    if (!CancelOnEscape(this, event))
        QDialog::keyPressEvent(event);
}

void Tbarcode2Frm::LoadFrom2DBarcode(const TQV_2DBarcode *source)
{
    // A null source leaves every control unchanged.
    if (!source)
        return;
    // Order matters: setting the type and then the value each rebuild the mode list and choose
    // mode 0, so the source's mode is set only after both.
    Cbo_BarcodeType->setCurrentIndex(source->CodeType());
    Edt_BarcodeValue->setText(source->Caption());
    Cbo_BarcodeMode->setCurrentIndex(source->Mode());
    // Colours go straight to the swatches instead of through SetBgColor and SetBarColor; the
    // single UpdatePreview at the end syncs the preview.
    BgColorBtn->setColor(source->BackColor());
    BarColorBtn->setColor(source->ForeColor());
    Chk_Autosize->setChecked(source->UseEnhanced());
    Chk_Transe->setChecked(source->Transparent());
    UpdatePreview();
}

void Tbarcode2Frm::CopyTo2DBarcode(TQV_2DBarcode *target) const
{
    // Copying the preview into itself is skipped; the preview holds what UpdatePreview last wrote
    // from the controls.
    if (!target || target == prv_2DBarcode)
        return;
    const TQV_2DBarcode *p = prv_2DBarcode;
    target->SetCodeType(p->CodeType());
    target->SetCaption(p->Caption());
    target->SetMode(p->Mode());
    target->SetBackColor(p->BackColor());
    target->SetForeColor(p->ForeColor());
    target->SetUseEnhanced(p->UseEnhanced());
    target->SetTransparent(p->Transparent());
}

void Tbarcode2Frm::Cbo_BarcodeTypeChange()
{
    if (m_loading)
        return;
    // Set while the mode list is cleared and refilled, so each currentIndexChanged raised by clear
    // and addItem stops at UpdatePreview's guard instead of writing a partial list.
    m_loading = true;
    Cbo_BarcodeMode->clear();
    // At most 11 mode names, for i from 0 to 10, are asked for; the first empty name ends the
    // list, e.g. a type with 3 modes gives items 0 to 2 and stops at i = 3.
    for (int i = 0; i <= 10; ++i) {
        const QString name = TQV_2DBarcode::ModeName(Cbo_BarcodeType->currentIndex(), i);
        if (name.isEmpty())
            break;
        Cbo_BarcodeMode->addItem(name);
    }
    Cbo_BarcodeMode->setCurrentIndex(0);
    m_loading = false;
    // One preview update after the list is complete, with mode 0 chosen.
    UpdatePreview();
}

void Tbarcode2Frm::UpdatePreview()
{
    if (m_loading)
        return;
    TQV_2DBarcode *p = prv_2DBarcode;
    // currentIndex is -1 for an empty combo; std::max turns it into 0, so the preview never gets a
    // negative type or mode.
    p->SetCodeType(std::max(0, Cbo_BarcodeType->currentIndex()));
    p->SetCaption(Edt_BarcodeValue->text());
    p->SetMode(std::max(0, Cbo_BarcodeMode->currentIndex()));
    p->SetBackColor(BgColorBtn->color());
    p->SetForeColor(BarColorBtn->color());
    p->SetUseEnhanced(Chk_Autosize->isChecked());
    p->SetTransparent(Chk_Transe->isChecked());
    // Invalidate comes before GetErrorText so the shown verdict belongs to the values just
    // written.
    p->Invalidate();
    Edt_Error->setText(p->GetErrorText());
}

void Tbarcode2Frm::BarColorClick()
{
    // The preview changes only when ChooseSwatchColor reports a choice; otherwise it stays as it
    // is.
    if (ChooseSwatchColor(this, BarColorBtn))
        UpdatePreview();
}

void Tbarcode2Frm::BgColorClick()
{
    if (ChooseSwatchColor(this, BgColorBtn))
        UpdatePreview();
}

void Tbarcode2Frm::Button1Click()
{
    OpenBarcodeHelp(QStringLiteral("Barcode2DHelp"));
}

void Tbarcode2Frm::saveBtnClick()
{
    // The chosen file name and filter index are passed on to SavePicture.
    AskBarcodePictureName(this, true, [this](const QString &name, int filterIndex) { SavePicture(name, filterIndex); });
}

bool Tbarcode2Frm::SavePicture(QString fileName, int filterIndex)
{
    // The picture is rebuilt, then the control's window is sized to the preview's Width and Height
    // so the saved image has the preview's size; the 1D dialog saves without this resizing.
    prv_2DBarcode->RefreshPicture();
    prv_2DBarcode->Control().SetWindowSize(prv_2DBarcode->Width(), prv_2DBarcode->Height());
    return SaveBarcodePicture(prv_2DBarcode->Control(), fileName, filterIndex);
}
