#include "objects/barcode2_frm.h"

#include "objects/ColorSwatch.h"
#include "objects/QV_2DBarcode.h"
#include "platform/ControlContainer.h"
#include "platform/Dialogs.h"
#include "platform/FileFilter.h"
#include "platform/IniFile.h"
#include "sheet/FormControls.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_Common.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

Tbarcode2Frm::Tbarcode2Frm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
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
    Lbl_BarColor = MakeFormControl<QPushButton>(GroupBox4, QStringLiteral("Label1"), QStringLiteral("바 색"), QRect(12, 22, 56, 22));
    Lbl_BarColor->setFlat(true);
    BarColorBtn = new ColorSwatch(GroupBox4, QStringLiteral("BarColorBtn"), QRect(70, 22, 40, 22));
    BarColorBtn->setColor(plat::clBlack);
    Lbl_BgColor = MakeFormControl<QPushButton>(GroupBox4, QStringLiteral("Label2"), QStringLiteral("배경 색"), QRect(120, 22, 60, 22));
    Lbl_BgColor->setFlat(true);
    BgColorBtn = new ColorSwatch(GroupBox4, QStringLiteral("BgColorBtn"), QRect(182, 22, 40, 22));
    BgColorBtn->setColor(plat::clWhite);
    Chk_Autosize = MakeFormControl<QCheckBox>(GroupBox4, QStringLiteral("Chk_Autosize"), QStringLiteral("크기 자동 조절"), QRect(12, 52, 150, 20));
    Chk_Autosize->setChecked(true);
    Chk_Transe = MakeFormControl<QCheckBox>(GroupBox4, QStringLiteral("Chk_Transe"), QStringLiteral("배경색 투명하게"), QRect(170, 52, 180, 20));

    GroupBox5 = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox5"), QStringLiteral("바코드 미리보기"), QRect(408, 6, 162, 240));
    PreviewPanel = new plat::ControlContainer(this);
    PreviewPanel->setName(QStringLiteral("PreviewPanel"));
    PreviewPanel->createWidget(GroupBox5);
    PreviewPanel->SetBounds(8, 20, 145, 137);
    prv_2DBarcode = new TQV_2DBarcode(this);
    prv_2DBarcode->setName(QStringLiteral("prv_2DBarcode"));
    prv_2DBarcode->SetParent(PreviewPanel);
    prv_2DBarcode->SetBounds(0, 0, 145, 137);
    MakeFormControl<QLabel>(GroupBox5, QStringLiteral("Label3"), QStringLiteral("상태 : "), QRect(8, 166, 146, 18));
    Edt_Error = MakeFormControl<QLineEdit>(GroupBox5, QStringLiteral("Edt_Error"), QString(), QRect(8, 186, 146, 22));
    Edt_Error->setReadOnly(true);

    Button1 = MakeFormControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("도움말"), QRect(8, 256, 80, 28));
    saveBtn = MakeFormControl<QPushButton>(this, QStringLiteral("saveBtn"), QStringLiteral("저장"), QRect(96, 256, 80, 28));
    Tz_BitBtn1 = MakeFormControl<QPushButton>(this, QStringLiteral("Tz_BitBtn1"), QStringLiteral("확인"), QRect(402, 256, 80, 28));
    Tz_BitBtn1->setDefault(true);
    Tz_BitBtn2 = MakeFormControl<QPushButton>(this, QStringLiteral("Tz_BitBtn2"), QStringLiteral("취소"), QRect(490, 256, 80, 28));

    for (int i = 0; i <= 100; ++i) {
        const QString name = TQV_2DBarcode::TypeName(i);
        if (name.isEmpty())
            break;
        Cbo_BarcodeType->addItem(name);
    }
    m_loading = true;
    Cbo_BarcodeType->setCurrentIndex(prv_2DBarcode->CodeType());
    m_loading = false;

    connect(Cbo_BarcodeType, &QComboBox::currentIndexChanged, this, [this](int) { Cbo_BarcodeTypeChange(); });
    connect(Edt_BarcodeValue, &QLineEdit::textChanged, this, [this] { Cbo_BarcodeTypeChange(); });
    connect(Cbo_BarcodeMode, &QComboBox::currentIndexChanged, this, [this](int) { UpdatePreview(); });
    connect(Chk_Autosize, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
    connect(Chk_Transe, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
    connect(Lbl_BarColor, &QPushButton::clicked, this, [this] { BarColorClick(); });
    connect(Lbl_BgColor, &QPushButton::clicked, this, [this] { BgColorClick(); });
    BarColorBtn->onClick = [this] { BarColorClick(); };
    BgColorBtn->onClick = [this] { BgColorClick(); };
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(saveBtn, &QPushButton::clicked, this, [this] { saveBtnClick(); });
    connect(Tz_BitBtn1, &QPushButton::clicked, this, [this] { done(plat::mrOk); });
    connect(Tz_BitBtn2, &QPushButton::clicked, this, [this] { done(plat::mrCancel); });

    // The value's change handler fills the mode list.
    Edt_BarcodeValue->setText(prv_2DBarcode->Caption());
    UpdatePreview();
    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));
}

Tbarcode2Frm::~Tbarcode2Frm()
{
    destroyComponents();
}

void Tbarcode2Frm::SetBarColor(plat::TColor c)
{
    BarColorBtn->setColor(c);
    UpdatePreview();
}

void Tbarcode2Frm::SetBgColor(plat::TColor c)
{
    BgColorBtn->setColor(c);
    UpdatePreview();
}

plat::TColor Tbarcode2Frm::BarColor() const { return BarColorBtn->color(); }
plat::TColor Tbarcode2Frm::BgColor() const { return BgColorBtn->color(); }

void Tbarcode2Frm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        UpdatePreview();
}

void Tbarcode2Frm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        done(plat::mrCancel);
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tbarcode2Frm::LoadFrom2DBarcode(const TQV_2DBarcode *source)
{
    if (!source)
        return;
    Cbo_BarcodeType->setCurrentIndex(source->CodeType());
    Edt_BarcodeValue->setText(source->Caption());
    Cbo_BarcodeMode->setCurrentIndex(source->Mode());
    BgColorBtn->setColor(source->BackColor());
    BarColorBtn->setColor(source->ForeColor());
    Chk_Autosize->setChecked(source->UseEnhanced());
    Chk_Transe->setChecked(source->Transparent());
    UpdatePreview();
}

void Tbarcode2Frm::CopyTo2DBarcode(TQV_2DBarcode *target) const
{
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
    m_loading = true;
    Cbo_BarcodeMode->clear();
    for (int i = 0; i <= 10; ++i) {
        const QString name = TQV_2DBarcode::ModeName(Cbo_BarcodeType->currentIndex(), i);
        if (name.isEmpty())
            break;
        Cbo_BarcodeMode->addItem(name);
    }
    Cbo_BarcodeMode->setCurrentIndex(0);
    m_loading = false;
    UpdatePreview();
}

void Tbarcode2Frm::UpdatePreview()
{
    if (m_loading)
        return;
    TQV_2DBarcode *p = prv_2DBarcode;
    p->SetCodeType(std::max(0, Cbo_BarcodeType->currentIndex()));
    p->SetCaption(Edt_BarcodeValue->text());
    p->SetMode(std::max(0, Cbo_BarcodeMode->currentIndex()));
    p->SetBackColor(BgColorBtn->color());
    p->SetForeColor(BarColorBtn->color());
    p->SetUseEnhanced(Chk_Autosize->isChecked());
    p->SetTransparent(Chk_Transe->isChecked());
    p->Invalidate();
    Edt_Error->setText(p->GetErrorText());
}

void Tbarcode2Frm::BarColorClick()
{
    QColorDialog dialog(plat::toQColor(BarColorBtn->color()), this);
    if (plat::runModal(dialog) == plat::mrOk)
        SetBarColor(plat::fromQColor(dialog.currentColor()));
}

void Tbarcode2Frm::BgColorClick()
{
    QColorDialog dialog(plat::toQColor(BgColorBtn->color()), this);
    if (plat::runModal(dialog) == plat::mrOk)
        SetBgColor(plat::fromQColor(dialog.currentColor()));
}

void Tbarcode2Frm::Button1Click()
{
    OpenProgramFile(plat::IniFile::forProgramFile(QStringLiteral("Label.dat"))
                        .readString(QStringLiteral("Help"), QStringLiteral("Barcode2DHelp"), QStringLiteral("0"),
                                    plat::IniFile::ProfileBufferSize));
}

void Tbarcode2Frm::saveBtnClick()
{
    const QString filter = plat::IniFile::forProgramFile(QStringLiteral("Label.dat"))
                               .readString(QStringLiteral("SaveBarcode"), QStringLiteral("OpenBarcodeFilter"),
                                           QStringLiteral("0"), plat::IniFile::ProfileBufferSize);
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = plat::QtNameFilters(filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (plat::runModal(dialog) != plat::mrOk || dialog.selectedFiles().isEmpty())
        return;
    SavePicture(dialog.selectedFiles().first(), int(filters.indexOf(dialog.selectedNameFilter())) + 1);
}

bool Tbarcode2Frm::SavePicture(QString fileName, int filterIndex)
{
    if (QFileInfo(fileName).suffix().isEmpty()) {
        if (filterIndex == 1)
            fileName += QStringLiteral(".bmp");
        else if (filterIndex == 2)
            fileName += QStringLiteral(".emf");
    }
    prv_2DBarcode->RefreshPicture();
    prv_2DBarcode->Control().SetWindowSize(prv_2DBarcode->Width(), prv_2DBarcode->Height());
    if (fileName.endsWith(QLatin1String(".emf"), Qt::CaseSensitive))
        return prv_2DBarcode->Control().SaveEmf(fileName);
    if (fileName.endsWith(QLatin1String(".bmp"), Qt::CaseSensitive))
        return prv_2DBarcode->Control().SaveBitmap(fileName);
    return false;
}
