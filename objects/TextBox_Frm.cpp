/*
 * Edits a text box's line gap, transparency, vertical writing, font, colours and alignment in a
 * modal dialog. Edit is the usual entry: LoadFromTextEdit copies the box into the controls, the
 * dialog runs, and only after OK does ApplyToTextEdit write the controls back. The font size is
 * shown and typed at 100 % zoom: loadFont prefers the box's stored unzoomed size, and applyFont
 * stores the typed size unzoomed while giving the font that size scaled to the current zoom.
 * Button1Click keeps the dialog open until the size box holds a number from 1 to 1638.
 */
#include "objects/TextBox_Frm.h"

#include "objects/QV_GuideLabel.h"
#include "objects/QV_TextEdit.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "sheet/FormControls.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_SampleLabel.h"
#include "sheet/Spin4.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace {

// The preset entries of Cbo_FontSize; any other number can also be typed.
constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// Combo index of an alignment: centre 1, right 2, and left or any other value 0. alignOfItem maps
// back, with any index other than 1 or 2 giving left.
int alignItem(TAlignment a)
{
    return a == taCenter ? 1 : a == taRightJustify ? 2 : 0;
}

TAlignment alignOfItem(int item)
{
    return item == 1 ? taCenter : item == 2 ? taRightJustify : taLeftJustify;
}

// Whole sizes show without a fraction, others with up to four significant digits: 12.0 gives "12"
// and 10.25 gives "10.25".
QString sizeText(double size)
{
    return size == std::floor(size) ? QString::number(int(size)) : QString::number(size, 'g', 4);
}

// A clickable colour cell with a single border and no bevel, used for both colour swatches.
TQV_SampleLabel *makeSwatch(QWidget *parent, const QString &name, const QRect &geometry, plat::TColor color)
{
    auto *cell = new TQV_SampleLabel(parent);
    cell->setObjectName(name);
    cell->setGeometry(geometry);
    cell->SetBevelOuter(PanelBevel::None);
    cell->SetSingleBorder(true);
    cell->SetLabelMargin(1);
    cell->SetBGColorLabel(color);
    cell->setCursor(Qt::PointingHandCursor);
    return cell;
}

} // namespace

TQV_TextEditFrm::TQV_TextEditFrm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("QV_TextEditFrm"));
    setWindowTitle(QStringLiteral("문자열 등록정보"));
    setFixedSize(281, 340);

    GroupBox1 = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox1"), QStringLiteral("속성"), QRect(8, 6, 265, 98));
    Chk_RowGap = MakeFormControl<QCheckBox>(GroupBox1, QStringLiteral("Chk_RowGap"), QStringLiteral("줄 간격"),
                                            QRect(12, 20, 84, 20));
    Spe_LineGap = new TFSpinEdit(GroupBox1);
    Spe_LineGap->setObjectName(QStringLiteral("Spe_LineGap"));
    Spe_LineGap->setGeometry(100, 19, 80, 22);
    Spe_LineGap->SetIncrement(0.1);
    Spe_LineGap->SetMinValue(0);
    Spe_LineGap->SetMaxValue(100);
    Spe_LineGap->SetValue(0);
    lbl_mm = MakeFormControl<QLabel>(GroupBox1, QStringLiteral("lbl_mm"), QStringLiteral("mm"), QRect(186, 21, 30, 18));
    Chk_Transparent = MakeFormControl<QCheckBox>(GroupBox1, QStringLiteral("Chk_Transparent"),
                                                 QStringLiteral("배경 투명하게"), QRect(12, 46, 160, 20));
    Chk_Transparent->setChecked(true);
    Chk_Vert = MakeFormControl<QCheckBox>(GroupBox1, QStringLiteral("Chk_Vert"), QStringLiteral("세로쓰기"),
                                          QRect(12, 70, 120, 20));
    Chk_WordWrap = MakeFormControl<QCheckBox>(GroupBox1, QStringLiteral("Chk_WordWrap"), QStringLiteral("자동 줄 바꿈"),
                                              QRect(140, 70, 120, 20));
    // Hidden, but still loaded from and written back to the box, so its word-wrap setting passes
    // through unchanged.
    Chk_WordWrap->setChecked(true);
    Chk_WordWrap->hide();

    GroupBox5 = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox5"), QStringLiteral("글꼴"), QRect(8, 108, 265, 186));
    Label1 = MakeFormControl<QLabel>(GroupBox5, QStringLiteral("Label1"), QStringLiteral("글  꼴 :"), QRect(12, 24, 56, 18));
    Cbo_FontName = new QFontComboBox(GroupBox5);
    Cbo_FontName->setObjectName(QStringLiteral("Cbo_FontName"));
    Cbo_FontName->setGeometry(70, 22, 185, 22);
    Label5 = MakeFormControl<QLabel>(GroupBox5, QStringLiteral("Label5"), QStringLiteral("크  기 :"), QRect(12, 52, 56, 18));
    Cbo_FontSize = new QComboBox(GroupBox5);
    Cbo_FontSize->setObjectName(QStringLiteral("Cbo_FontSize"));
    Cbo_FontSize->setGeometry(70, 50, 80, 22);
    MakeTypedNumberBox(Cbo_FontSize);
    for (int s : kSizes)
        Cbo_FontSize->addItem(QString::number(s));
    Chk_Bold = MakeFormControl<QCheckBox>(GroupBox5, QStringLiteral("Chk_Bold"), QStringLiteral("굵게"), QRect(12, 80, 64, 20));
    Chk_Italic = MakeFormControl<QCheckBox>(GroupBox5, QStringLiteral("Chk_Italic"), QStringLiteral("기울임"),
                                            QRect(80, 80, 80, 20));
    Chk_Underline = MakeFormControl<QCheckBox>(GroupBox5, QStringLiteral("Chk_Underline"), QStringLiteral("밑줄"),
                                               QRect(164, 80, 70, 20));
    Label2 = MakeFormControl<QLabel>(GroupBox5, QStringLiteral("Label2"), QStringLiteral("정  렬 :"), QRect(12, 112, 56, 18));
    Cbo_Align = new QComboBox(GroupBox5);
    Cbo_Align->setObjectName(QStringLiteral("Cbo_Align"));
    Cbo_Align->setGeometry(70, 110, 185, 22);
    Cbo_Align->addItems({QStringLiteral("왼쪽 정렬"), QStringLiteral("가운데 정렬"), QStringLiteral("오른쪽 정렬")});
    Cbo_Align->setCurrentIndex(0);
    Label3 = MakeFormControl<QLabel>(GroupBox5, QStringLiteral("Label3"), QStringLiteral("배경색"), QRect(12, 150, 50, 18));
    Pnl_BackColor = makeSwatch(GroupBox5, QStringLiteral("Pnl_BackColor"), QRect(70, 146, 25, 25), plat::clWhite);
    Label4 = MakeFormControl<QLabel>(GroupBox5, QStringLiteral("Label4"), QStringLiteral("글꼴색"), QRect(130, 150, 50, 18));
    Pnl_FontColor = makeSwatch(GroupBox5, QStringLiteral("Pnl_FontColor"), QRect(188, 146, 25, 25), plat::clBlack);

    Button1 = MakeFormControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("확인"), QRect(112, 304, 76, 26));
    Button1->setDefault(true);
    Button2 = MakeFormControl<QPushButton>(this, QStringLiteral("Button2"), QStringLiteral("취소"), QRect(196, 304, 76, 26));

    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));

    connect(Chk_RowGap, &QCheckBox::clicked, this, [this] { Chk_RowGapClick(); });
    // Both swatches share one handler, which is told which swatch to recolour.
    Pnl_BackColor->OnClick = [this](QObject *) { Pnl_BackColorClick(Pnl_BackColor); };
    Pnl_FontColor->OnClick = [this](QObject *) { Pnl_BackColorClick(Pnl_FontColor); };
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(plat::mrCancel); });
}

void TQV_TextEditFrm::loadFont(const plat::TFont &font, double sizeAt100)
{
    // The name as it stands, also when no installed family has it.
    Cbo_FontName->setEditText(font.Name());
    // sizeAt100 is the box's stored unzoomed size; when it is 0 or below, the font's own, possibly
    // zoomed, size is shown instead.
    Cbo_FontSize->setEditText(sizeText(sizeAt100 > 0 ? sizeAt100 : font.Size()));
    Chk_Bold->setChecked(font.hasStyle(plat::fsBold));
    Chk_Italic->setChecked(font.hasStyle(plat::fsItalic));
    Chk_Underline->setChecked(font.hasStyle(plat::fsUnderline));
    Pnl_FontColor->SetBGColorLabel(font.Color());
}

void TQV_TextEditFrm::applyFont(plat::TFont &font, double &sizeAt100, int zoomPercent) const
{
    font.SetName(Cbo_FontName->currentText());
    const double size = FontSizeValue();
    // An invalid size leaves both the stored size and the font size as they were.
    if (size > 0) {
        sizeAt100 = size;
        // The font gets the size at the current zoom, at least 1: size 10 at 150 % gives 15, while
        // size 1 at 25 % rounds to 0 and becomes 1.
        font.SetSize(std::max(1, plat::Round(size * zoomPercent / 100.0)));
    }
    // Starting from the font's own styles keeps every bit other than bold, italic and underline as
    // it was.
    plat::TFontStyles style = font.Style();
    const auto setBit = [&style](plat::TFontStyle s, bool on) {
        style = on ? plat::TFontStyles(style | plat::fontStyleBit(s)) : plat::TFontStyles(style & ~plat::fontStyleBit(s));
    };
    setBit(plat::fsBold, Chk_Bold->isChecked());
    setBit(plat::fsItalic, Chk_Italic->isChecked());
    setBit(plat::fsUnderline, Chk_Underline->isChecked());
    font.SetStyle(style);
    font.SetColor(Pnl_FontColor->BGColorLabel());
}

bool TQV_TextEditFrm::Edit(QWidget *owner, TQV_TextEdit *box, int zoomPercent, const std::function<void()> &beforeApply)
{
    TQV_TextEditFrm dlg(owner);
    dlg.LoadFromTextEdit(box);
    if (plat::runModal(dlg) != plat::mrOk)
        return false;
    // Runs only after OK and before any setting is written, so the caller still sees the box with
    // its old settings.
    if (beforeApply)
        beforeApply();
    dlg.ApplyToTextEdit(box, zoomPercent);
    return true;
}

void TQV_TextEditFrm::LoadFromTextEdit(const TQV_TextEdit *box)
{
    // A null box leaves the controls at their constructor defaults.
    if (!box)
        return;
    Chk_RowGap->setChecked(box->RowGap());
    Spe_LineGap->SetValue(box->LineGap());
    Chk_Transparent->setChecked(box->Transparent());
    Chk_Vert->setChecked(box->VertFlag());
    Chk_WordWrap->setChecked(box->WordWrap());
    loadFont(box->Font(), box->ImsiFontSize());
    Pnl_BackColor->SetBGColorLabel(box->Brush().Color());
    Cbo_Align->setCurrentIndex(alignItem(box->AlignMent()));
    // Brings the line-gap spin and its unit label into step with the loaded check box, as a click
    // would.
    EnableLineGap(Chk_RowGap->isChecked());
}

void TQV_TextEditFrm::ApplyToTextEdit(TQV_TextEdit *box, int zoomPercent) const
{
    if (!box)
        return;
    box->SetRowGap(Chk_RowGap->isChecked());
    box->SetLineGap(Spe_LineGap->Value());
    box->SetTransparent(Chk_Transparent->isChecked());
    box->SetVertFlag(Chk_Vert->isChecked());
    box->SetWordWrap(Chk_WordWrap->isChecked());
    // The font is edited on a copy and assigned back in one step; size starts as the box's stored
    // unzoomed size, which applyFont replaces only when the typed size is valid.
    plat::TFont font = box->Font();
    double size = box->ImsiFontSize();
    applyFont(font, size, zoomPercent);
    box->SetImsiFontSize(size);
    box->Font().Assign(font);
    box->Brush().SetColor(Pnl_BackColor->BGColorLabel());
    // A white background always makes the box transparent, even with the transparency box
    // unchecked; this runs after the check box value was written, so it wins.
    if (Pnl_BackColor->BGColorLabel() == plat::clWhite)
        box->SetTransparent(true);
    box->SetAlignMent(alignOfItem(Cbo_Align->currentIndex()));
    // Repaints the box with the new settings.
    box->Invalidate();
}

double TQV_TextEditFrm::FontSizeValue() const
{
    bool ok = false;
    // Surrounding spaces are ignored: " 12.5 " gives 12.5, while "abc", "0.5" or "2000" give 0,
    // which callers treat as no valid size.
    const double v = Cbo_FontSize->currentText().trimmed().toDouble(&ok);
    return ok && v >= 1 && v <= 1638 ? v : 0;
}

void TQV_TextEditFrm::EnableLineGap(bool on)
{
    Spe_LineGap->setEnabled(on);
    lbl_mm->setEnabled(on);
}

void TQV_TextEditFrm::Chk_RowGapClick()
{
    EnableLineGap(Chk_RowGap->isChecked());
}

void TQV_TextEditFrm::Pnl_BackColorClick(TQV_SampleLabel *swatch)
{
    if (!swatch)
        return;
    // Opens at the swatch's current colour; cancelling leaves the swatch unchanged.
    QColorDialog dlg(plat::toQColor(swatch->BGColorLabel()), this);
    dlg.setObjectName(QStringLiteral("ColorDialog1"));
    if (plat::runModal(dlg) == plat::mrOk)
        swatch->SetBGColorLabel(plat::fromQColor(dlg.currentColor()));
}

void TQV_TextEditFrm::Button1Click()
{
    // Checked here rather than in ApplyToTextEdit, so OK with a bad size shows the message,
    // focuses the size box and leaves the dialog open.
    if (FontSizeValue() <= 0) {
        plat::ShowMessage(QStringLiteral("글꼴 크기는 1에서 1638 사이의 숫자로 입력하여 주십시오."));
        Cbo_FontSize->setFocus();
        return;
    }
    done(plat::mrOk);
}
