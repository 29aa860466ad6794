#pragma once
// The 1D barcode dialog: symbology, data with a hint for the symbology,
// options, colours and a live preview with the control's verdict; OK only
// for data the symbology accepts. The dialog works on its preview object
// prv_Barcode; callers load an object into the dialog before showing it and
// copy the preview back after OK.
//
// Usage:
//   TbarcodeFrm dlg(owner);
//   dlg.LoadFromBarcode(object);                          // editing
//   if (plat::runModal(dlg) == plat::mrOk)
//       TbarcodeFrm::CopyBarcode(dlg.prv_Barcode, object);
#include "platform/Color.h"
#include "platform/Component.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TQV_Barcode;
class ColorSwatch;

namespace plat {
class ControlContainer;
}

class TbarcodeFrm : public QDialog, public plat::Component {
    Q_OBJECT
public:
    explicit TbarcodeFrm(QWidget *parent = nullptr);
    ~TbarcodeFrm() override;
    QString className() const override { return QStringLiteral("TbarcodeFrm"); }

    // Controls ---------------------------------------------------------------
    QGroupBox *GroupBox1;          // "바코드 종류"
    QComboBox *Cbo_BarcodeType;
    QGroupBox *GroupBox2;          // "바코드 값"
    QLineEdit *Edt_BarcodeValue;
    QLabel *Lbl_Desciption;        // the type hint, blue
    QGroupBox *GroupBox3;          // "옵션"
    QCheckBox *Chk_Parity;         // "패리티숫자 자동"
    QCheckBox *Chk_Text;           // "문자 표시"
    QCheckBox *Chk_Asterisk;       // "Start/End 표시"
    QCheckBox *Chk_StartEnd;       // "시작/끝 지시자 표시"
    QCheckBox *Chk_Margin;         // "여백주기"
    QDoubleSpinBox *spe_Margin;    // mm
    QGroupBox *Rdo_Align;          // "정렬"
    QRadioButton *Rdo_AlignItems[3]; // "가운데 정렬", "왼쪽 정렬", "오른쪽 정렬"
    QGroupBox *GroupBox4;          // "바코드 색상 설정"
    QPushButton *Lbl_BarColor;     // "바 색": opens the colour dialog
    QPushButton *Lbl_BgColor;      // "배경 색"
    ColorSwatch *BarColorBtn;
    ColorSwatch *BgColorBtn;
    QCheckBox *Chk_Transe;         // "배경색 투명하게"
    QPushButton *BitBtn1;          // "※ 바코드 색상조합시 주의할 점"
    QGroupBox *GroupBox5;          // "바코드 미리보기"
    plat::ControlContainer *PreviewPanel;
    TQV_Barcode *prv_Barcode;
    QLineEdit *Edt_Error;          // the preview's verdict
    QPushButton *Button1;          // "도움말"
    QPushButton *saveBtn;          // "저장"
    QPushButton *Tz_BitBtn1;       // "확인"
    QPushButton *Tz_BitBtn2;       // "취소"

    // Alignment item: 0 centre, 1 left, 2 right.
    int AlignIndex() const;
    void SetAlignIndex(int index);
    plat::TColor BarColor() const;
    void SetBarColor(plat::TColor c);
    void SetBgColor(plat::TColor c);

    // Fills the controls from an object; each change updates the preview.
    void LoadFromBarcode(const TQV_Barcode *source);
    // Copies the edited properties from source into target through the
    // target's setters (not FieldName, font or size).
    static void CopyBarcode(const TQV_Barcode *source, TQV_Barcode *target);

    // Handlers ---------------------------------------------------------------
    void UpdatePreview();
    void ShowTypeHint();
    // Type list or value changed.
    void Cbo_BarcodeTypeChange();
    void BarColorClick();
    void BgColorClick();
    void Button1Click();
    void BitBtn1Click();
    void saveBtnClick();
    // Writes the preview as a picture: a name without extension gets ".bmp"
    // for filter index 1 and ".emf" for 2; ".emf" and ".bmp" (exactly) are
    // written, any other extension writes nothing. False when nothing was
    // written.
    bool SavePicture(QString fileName, int filterIndex);
    // Closes with OK only when the preview's verdict is "OK".
    void Tz_BitBtn1Click();

    // The hint shown for an upper-cased symbology name.
    static QString TypeHint(const QString &upperName);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_loading = false;
};
