#pragma once
// The curved label's text dialog: the two lines, the path style and the font
// (name and size of both lines and of the picture styles).
//
// Usage:
//   TOstrelLabelFrm dlg(owner);
//   dlg.LoadFromOstrelLabel(label);
//   if (plat::runModal(dlg) == plat::mrOk)
//       dlg.ApplyToOstrelLabel(label, zoomPercent);
#include <QDialog>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TQV_OstrelLabel;

class TOstrelLabelFrm : public QDialog {
    Q_OBJECT
public:
    explicit TOstrelLabelFrm(QWidget *parent = nullptr);

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5; // "윗  줄 :", "아랫줄 :", "모  양 :", "글  꼴 :", "크  기 :"
    QLineEdit *Edt_Line1;
    QLineEdit *Edt_Line2;
    QComboBox *Cbo_Style;      // the ten path styles in their order
    QFontComboBox *Cbo_FontName;
    QComboBox *Cbo_FontSize;   // points at 100 %
    QCheckBox *Chk_Bold;       // "굵게"
    QCheckBox *Chk_GuideLine;  // "안내선 보이기"
    QPushButton *Btn_OK;       // "확인"
    QPushButton *Btn_Cancel;   // "취소"

    void LoadFromOstrelLabel(const TQV_OstrelLabel *label);
    void ApplyToOstrelLabel(TQV_OstrelLabel *label, int zoomPercent = 100) const;
    // The size typed or chosen (0 when it is not a number from 1 to 1638).
    double FontSizeValue() const;
    // Both lines blank, or a size that is not a number, are refused with a
    // message.
    void Btn_OKClick();
};
