/*
 * Builds the postal-barcode dialog with its controls at fixed positions and keeps its preview in
 * step with them. A change of the autosize box or of either spin box, leaving the zip edit, or
 * Enter in that edit runs UpdatePreview. UpdatePreview copies the settings into the TQV_ZipBarcode
 * preview, redraws it and shows whether the text has the zip-code form. The search button opens
 * TZipCodeForm and copies its chosen code into the edit. OK and Cancel close with mrOk or mrCancel
 * without checking anything.
 */
#include "datalist/ZipBarcode_frm.h"

#include "datalist/ZipCode_Frm.h"
#include "objects/QV_ZipBarcode.h"
#include "platform/ControlContainer.h"
#include "platform/Dialogs.h"
#include "sheet/FormControls.h"
#include "sheet/QV_Commlib.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

TZipbarcodeFrm::TZipbarcodeFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ZipbarcodeFrm"));
    setWindowTitle(QStringLiteral("우편번호 바코드"));
    setFixedSize(376, 383);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont labelFont(QStringLiteral("굴림"));
    labelFont.setPixelSize(12);

    GroupBox1 = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox1"), QStringLiteral("설정"), QRect(8, 8, 360, 200));
    auto *l1 = MakeFormControl<QLabel>(GroupBox1, QStringLiteral("Label1"), QStringLiteral("우편번호"), QRect(12, 28, 80, 17));
    Edt_zipData = new QLineEdit(QStringLiteral("123-456"), GroupBox1);
    Edt_zipData->setObjectName(QStringLiteral("Edt_zipData"));
    // Seven is the full length of the "123-456" form that ZipCodeFormOK expects.
    Edt_zipData->setMaxLength(7);
    Edt_zipData->setGeometry(100, 24, 120, 24);
    // The filter catches Enter in this edit; see eventFilter.
    Edt_zipData->installEventFilter(this);
    ZipSearchBtn = MakeFormControl<QPushButton>(GroupBox1, QStringLiteral("ZipSearchBtn"), QStringLiteral("우편번호"),
                                                QRect(226, 24, 75, 25));
    // Because it takes no focus, a click on the search button leaves the edit focused and does not
    // fire its editingFinished.
    ZipSearchBtn->setFocusPolicy(Qt::NoFocus);
    ZipSearchBtn->setAutoDefault(false);
    auto *hint = MakeFormControl<QLabel>(GroupBox1, QStringLiteral("Label2"),
                                         QStringLiteral("(* 우편번호를 입력한다. 예) 123-456  )"), QRect(12, 54, 330, 17));
    auto *l3 = MakeFormControl<QLabel>(GroupBox1, QStringLiteral("Label3"), QStringLiteral("바 시작위치(왼쪽기준) : "),
                                       QRect(12, 88, 170, 17));
    spEdt_StartPoint = new QSpinBox(GroupBox1);
    spEdt_StartPoint->setObjectName(QStringLiteral("spEdt_StartPoint"));
    spEdt_StartPoint->setRange(1, 100);
    spEdt_StartPoint->setValue(1);
    spEdt_StartPoint->setGeometry(190, 84, 60, 24);
    auto *l4 = MakeFormControl<QLabel>(GroupBox1, QStringLiteral("Label4"), QStringLiteral("바 간격 : "), QRect(12, 122, 170, 17));
    spEdt_BarWidth = new QSpinBox(GroupBox1);
    spEdt_BarWidth->setObjectName(QStringLiteral("spEdt_BarWidth"));
    spEdt_BarWidth->setRange(1, 100);
    spEdt_BarWidth->setValue(1);
    spEdt_BarWidth->setGeometry(190, 118, 60, 24);
    autosizeChkBox = MakeFormControl<QCheckBox>(GroupBox1, QStringLiteral("autosizeChkBox"),
                                                QStringLiteral("바코드 굵기. 시작위치 자동정렬"), QRect(12, 156, 330, 20));
    for (QLabel *l : {l1, hint, l3, l4})
        l->setFont(labelFont);

    GroupBox2 = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox2"), QStringLiteral("미리보기"), QRect(8, 214, 360, 120));
    Panel1 = new plat::ControlContainer(this);
    Panel1->setName(QStringLiteral("Panel1"));
    Panel1->createWidget(GroupBox2);
    Panel1->SetBounds(12, 22, 336, 57);
    Panel1->SetColor(plat::clWhite);
    QV_ZipBarcode1 = new TQV_ZipBarcode(this);
    QV_ZipBarcode1->setName(QStringLiteral("QV_ZipBarcode1"));
    QV_ZipBarcode1->SetParent(Panel1);
    QV_ZipBarcode1->SetBounds(12, 4, 313, 49);
    QV_ZipBarcode1->SetColor(plat::clBlack);
    // These starting values last only until the UpdatePreview at the end of the constructor, which
    // replaces autosize, start point and bar width with the controls' values (off, 1 and 1).
    QV_ZipBarcode1->SetAutoSize(true);
    QV_ZipBarcode1->SetText(QStringLiteral("123-456"));
    QV_ZipBarcode1->SetBarWidth(3);
    QV_ZipBarcode1->SetbStartPoint(3);
    auto *l5 = MakeFormControl<QLabel>(GroupBox2, QStringLiteral("Label5"), QStringLiteral("상태 : "), QRect(12, 88, 50, 17));
    l5->setFont(labelFont);
    Edt_Error = new QLineEdit(GroupBox2);
    Edt_Error->setObjectName(QStringLiteral("Edt_Error"));
    Edt_Error->setReadOnly(true);
    Edt_Error->setGeometry(64, 84, 284, 24);

    Button1 = MakeFormControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("확인"), QRect(200, 346, 75, 25));
    Button2 = MakeFormControl<QPushButton>(this, QStringLiteral("Button2"), QStringLiteral("취소"), QRect(286, 346, 75, 25));
    // Neither button is made the default or auto-default, so Enter does not press them.
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, [this] { done(plat::mrOk); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(plat::mrCancel); });
    connect(ZipSearchBtn, &QPushButton::clicked, this, [this] { SearchZipCode(); });
    connect(autosizeChkBox, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
    connect(spEdt_StartPoint, &QSpinBox::valueChanged, this, [this] { UpdatePreview(); });
    connect(spEdt_BarWidth, &QSpinBox::valueChanged, this, [this] { UpdatePreview(); });
    connect(Edt_zipData, &QLineEdit::editingFinished, this, [this] { UpdatePreview(); });

    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));
    // Runs last, so that the status line and the preview match the controls' initial values from
    // the start.
    UpdatePreview();
}

TZipbarcodeFrm::~TZipbarcodeFrm() = default;

bool TZipbarcodeFrm::ZipCodeFormOK(const QString &text)
{
    if (text.size() != 7)
        return false;
    // Index 3 is not checked, so "123-456" and "1234567" both pass.
    for (int i : {0, 1, 2, 4, 5, 6})
        if (!text[i].isDigit() || text[i].unicode() > u'9')
            return false;
    return true;
}

void TZipbarcodeFrm::UpdatePreview()
{
    QV_ZipBarcode1->SetAutoSize(autosizeChkBox->isChecked());
    QV_ZipBarcode1->SetbStartPoint(spEdt_StartPoint->value());
    QV_ZipBarcode1->SetBarWidth(double(spEdt_BarWidth->value()));
    Edt_Error->setText(ZipCodeFormOK(Edt_zipData->text()) ? QStringLiteral(" OK") : QStringLiteral(" 우편번호 입력 오류."));
    // The text goes to the preview even when the form check fails; the status line only reports
    // the failure.
    QV_ZipBarcode1->SetText(Edt_zipData->text());
    QV_ZipBarcode1->Invalidate();
}

void TZipbarcodeFrm::SearchZipCode()
{
    // The wait cursor covers building the search form and is restored before the form runs
    // modally, so the user chooses with a normal cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        // The inner block ends the form's life before SearchZipCode returns.
        TZipCodeForm form(this);
        form.Pnl_SearchZipcode->show();
        QApplication::restoreOverrideCursor();
        if (plat::runModal(form) == plat::mrOk)
            Edt_zipData->setText(form.SelectedZipCode);
    }
}

void TZipbarcodeFrm::FormShow()
{
    Edt_zipData->setFocus();
}

void TZipbarcodeFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus is set after the base show handling, so the edit takes it once the dialog is visible.
    FormShow();
}

bool TZipbarcodeFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edt_zipData && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            UpdatePreview();
            // Returning true swallows Enter, so it reaches neither the edit nor the dialog's own
            // key handling.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
