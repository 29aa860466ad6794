/*
 * Builds the curved label's dialog from fixed-position controls and moves values between it and a
 * TQV_OstrelLabel. The caller loads a label into the controls, runs the dialog modally, and
 * applies the controls back only after OK. Btn_OKClick and ApplyToOstrelLabel both read the size
 * through FontSizeValue, so a size refused at OK is the same one that apply skips. Apply writes
 * one font name, size and bold state into all three of the label's fonts, scaled by the zoom, and
 * keeps the unzoomed size as text.
 */
#include "objects/OstrelLabel_Frm.h"

#include "objects/QV_OstrelLabel.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "sheet/FormControls.h"
#include "sheet/QV_Commlib.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

TOstrelLabelFrm::TOstrelLabelFrm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("OstrelLabelFrm"));
    setWindowTitle(QStringLiteral("곡선 글자"));
    setFixedSize(320, 250);
    Label1 = MakeFormControl<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("윗  줄 :"), QRect(12, 16, 60, 18));
    Edt_Line1 = MakeFormControl<QLineEdit>(this, QStringLiteral("Edt_Line1"), QString(), QRect(76, 14, 232, 22));
    Label2 = MakeFormControl<QLabel>(this, QStringLiteral("Label2"), QStringLiteral("아랫줄 :"), QRect(12, 46, 60, 18));
    Edt_Line2 = MakeFormControl<QLineEdit>(this, QStringLiteral("Edt_Line2"), QString(), QRect(76, 44, 232, 22));
    Label3 = MakeFormControl<QLabel>(this, QStringLiteral("Label3"), QStringLiteral("모  양 :"), QRect(12, 76, 60, 18));
    Cbo_Style = new QComboBox(this);
    Cbo_Style->setObjectName(QStringLiteral("Cbo_Style"));
    Cbo_Style->setGeometry(76, 74, 232, 22);
    Cbo_Style->addItems({QStringLiteral("곧게"), QStringLiteral("원 바깥쪽"), QStringLiteral("원 안쪽"),
                         QStringLiteral("원 위아래"), QStringLiteral("오른쪽 내림"), QStringLiteral("오른쪽 올림"),
                         QStringLiteral("가운데 올림"), QStringLiteral("가운데 내림"), QStringLiteral("물결 (아래로)"),
                         QStringLiteral("물결 (위로)")});
    // This is only the starting style for a fresh dialog; LoadFromOstrelLabel replaces it with the
    // label's own style.
    Cbo_Style->setCurrentIndex(alAllRight);
    Label4 = MakeFormControl<QLabel>(this, QStringLiteral("Label4"), QStringLiteral("글  꼴 :"), QRect(12, 106, 60, 18));
    Cbo_FontName = new QFontComboBox(this);
    Cbo_FontName->setObjectName(QStringLiteral("Cbo_FontName"));
    Cbo_FontName->setGeometry(76, 104, 232, 22);
    Label5 = MakeFormControl<QLabel>(this, QStringLiteral("Label5"), QStringLiteral("크  기 :"), QRect(12, 136, 60, 18));
    Cbo_FontSize = new QComboBox(this);
    Cbo_FontSize->setObjectName(QStringLiteral("Cbo_FontSize"));
    Cbo_FontSize->setGeometry(76, 134, 80, 22);
    // The list offers common sizes, but FontSizeValue reads the box's text, so a typed size from 1
    // to 1638 is accepted too.
    MakeTypedNumberBox(Cbo_FontSize);
    for (int s : {8, 10, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72})
        Cbo_FontSize->addItem(QString::number(s));
    Chk_Bold = MakeFormControl<QCheckBox>(this, QStringLiteral("Chk_Bold"), QStringLiteral("굵게"), QRect(170, 136, 80, 20));
    Chk_GuideLine = MakeFormControl<QCheckBox>(this, QStringLiteral("Chk_GuideLine"), QStringLiteral("안내선 보이기"),
                                               QRect(76, 166, 200, 20));
    // The guide line starts shown; a loaded label overrides this.
    Chk_GuideLine->setChecked(true);
    Btn_OK = MakeFormControl<QPushButton>(this, QStringLiteral("Btn_OK"), QStringLiteral("확인"), QRect(148, 212, 76, 26));
    Btn_OK->setDefault(true);
    Btn_Cancel = MakeFormControl<QPushButton>(this, QStringLiteral("Btn_Cancel"), QStringLiteral("취소"), QRect(232, 212, 76, 26));
    // This runs after every control exists, so the form font reaches all of them.
    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));
    connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
    // Cancel closes without validation, and the label is not changed because applying is the
    // caller's step after mrOk.
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { done(plat::mrCancel); });
}

void TOstrelLabelFrm::LoadFromOstrelLabel(const TQV_OstrelLabel *label)
{
    // With no label, the controls keep their construction defaults.
    if (!label)
        return;
    Edt_Line1->setText(label->Line1());
    Edt_Line2->setText(label->Line2());
    Cbo_Style->setCurrentIndex(label->Style());
    Cbo_FontName->setEditText(label->Line1Font().Name());
    bool ok = false;
    // The stored unzoomed size text is preferred, e.g. "12" gives 12. When that text is empty or
    // not a positive number, the line-1 font's current size is used.
    double size = label->Line1FontImsiSize().toDouble(&ok);
    if (!ok || size <= 0)
        size = label->Line1Font().Size();
    // A whole size drops its decimals: 12.0 shows "12", while 10.5 shows "10.5".
    Cbo_FontSize->setEditText(size == std::floor(size) ? QString::number(int(size)) : QString::number(size));
    // Only the line-1 font decides the bold box and the font name.
    Chk_Bold->setChecked(label->Line1Font().hasStyle(plat::fsBold));
    Chk_GuideLine->setChecked(label->GuideLine());
}

void TOstrelLabelFrm::ApplyToOstrelLabel(TQV_OstrelLabel *label, int zoomPercent) const
{
    if (!label)
        return;
    label->SetLine1(Edt_Line1->text());
    label->SetLine2(Edt_Line2->text());
    // The clamp keeps the index between 0 and alWaveUp, so no selection (-1) becomes 0.
    label->SetStyle(TStyle(std::clamp(Cbo_Style->currentIndex(), 0, int(alWaveUp))));
    label->SetGuideLine(Chk_GuideLine->isChecked());
    // A size of 0 means the text was invalid. The fonts then keep their sizes and the stored size
    // texts are left unchanged.
    const double size = FontSizeValue();
    const QString sizeText = QString::number(size);
    for (plat::TFont *f : {&label->Font(), &label->Line1Font(), &label->Line2Font()}) {
        f->SetName(Cbo_FontName->currentText());
        if (size > 0)
            f->SetSize(std::max(1, plat::Round(size * zoomPercent / 100.0)));
        // Only the bold bit is set or cleared; the font's other style bits are kept.
        f->SetStyle(Chk_Bold->isChecked() ? plat::TFontStyles(f->Style() | plat::fontStyleBit(plat::fsBold))
                                          : plat::TFontStyles(f->Style() & ~plat::fontStyleBit(plat::fsBold)));
    }
    if (size > 0) {
        // The stored texts hold the unzoomed size, e.g. "10.5", which LoadFromOstrelLabel prefers
        // on the next open.
        label->SetFontImsiSize(sizeText);
        label->SetLine1FontImsiSize(sizeText);
        label->SetLine2FontImsiSize(sizeText);
    }
    label->Invalidate();
}

double TOstrelLabelFrm::FontSizeValue() const
{
    bool ok = false;
    const double v = Cbo_FontSize->currentText().trimmed().toDouble(&ok);
    // The text is trimmed first, so " 12 " is accepted. "abc", "0.5" and "2000" all give 0,
    // because the range 1 to 1638 is inclusive.
    return ok && v >= 1 && v <= 1638 ? v : 0;
}

void TOstrelLabelFrm::Btn_OKClick()
{
    // One non-blank line is enough; a line of spaces counts as blank.
    if (Edt_Line1->text().trimmed().isEmpty() && Edt_Line2->text().trimmed().isEmpty()) {
        plat::ShowMessage(QStringLiteral("글자를 입력하여 주십시오."));
        Edt_Line1->setFocus();
        return;
    }
    if (FontSizeValue() <= 0) {
        plat::ShowMessage(QStringLiteral("글꼴 크기는 1에서 1638 사이의 숫자로 입력하여 주십시오."));
        Cbo_FontSize->setFocus();
        return;
    }
    // mrOk is what the caller's modal run checks before applying.
    done(plat::mrOk);
}
