#pragma once
// The text box dialog: line gap, transparency, vertical writing, font name,
// size and style, background and font colours, alignment. It also edits the
// font, colours and alignment of a one-line label (the text box settings it
// lacks are disabled then).
//
// Usage:
//   if (TQV_TextEditFrm::Edit(owner, box, zoomPercent)) ...
#include "platform/Color.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TFSpinEdit;
class TQV_SampleLabel;
class TQV_TextEdit;

namespace plat {
class TFont;
}

class TQV_TextEditFrm : public QDialog {
    Q_OBJECT
public:
    explicit TQV_TextEditFrm(QWidget *parent = nullptr);

    // Controls ---------------------------------------------------------------
    QGroupBox *GroupBox1;          // "속성"
    QCheckBox *Chk_RowGap;         // "줄 간격"
    TFSpinEdit *Spe_LineGap;       // millimetres, step 0.1
    QLabel *lbl_mm;
    QCheckBox *Chk_Transparent;    // "배경 투명하게"
    QCheckBox *Chk_Vert;           // "세로쓰기"
    QCheckBox *Chk_WordWrap;       // "자동 줄 바꿈" (hidden)
    QGroupBox *GroupBox5;          // "글꼴"
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5; // "글  꼴 :", "정  렬 :", "배경색", "글꼴색", "크  기 :"
    QFontComboBox *Cbo_FontName;
    QComboBox *Cbo_FontSize;       // points at 100 %
    QCheckBox *Chk_Bold;           // "굵게"
    QCheckBox *Chk_Italic;         // "기울임"
    QCheckBox *Chk_Underline;      // "밑줄"
    QComboBox *Cbo_Align;          // left, centre, right
    TQV_SampleLabel *Pnl_BackColor;
    TQV_SampleLabel *Pnl_FontColor;
    QPushButton *Button1;          // "확인"
    QPushButton *Button2;          // "취소"

    // Runs the dialog on a text box: it loads the box, OK calls beforeApply
    // (when given) and writes the settings back at zoomPercent. True when
    // confirmed.
    static bool Edit(QWidget *owner, TQV_TextEdit *box, int zoomPercent,
                     const std::function<void()> &beforeApply = {});
    void LoadFromTextEdit(const TQV_TextEdit *box);
    // Writes the settings back; the font size is the size at 100 % and the
    // font takes it at the zoom the box is shown at.
    void ApplyToTextEdit(TQV_TextEdit *box, int zoomPercent = 100) const;
    // The size typed or chosen (0 when it is not a number from 1 to 1638).
    double FontSizeValue() const;

    // Handlers ---------------------------------------------------------------
    void EnableLineGap(bool on);
    void Chk_RowGapClick();
    // The colour dialog for the clicked swatch.
    void Pnl_BackColorClick(TQV_SampleLabel *swatch);
    // A size that is not a number is refused with a message.
    void Button1Click();

private:
    void loadFont(const plat::TFont &font, double sizeAt100);
    void applyFont(plat::TFont &font, double &sizeAt100, int zoomPercent) const;
};
