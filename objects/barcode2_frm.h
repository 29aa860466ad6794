#pragma once
// The 2D barcode dialog: symbology, its modes, data, colours, automatic size
// and a live preview with the control's verdict. The main window fills the
// controls from the edited object before showing it and copies the preview
// prv_2DBarcode back after OK.
#include "platform/Color.h"
#include "platform/Component.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TQV_2DBarcode;
class ColorSwatch;

namespace plat {
class ControlContainer;
}

class Tbarcode2Frm : public QDialog, public plat::Component {
    Q_OBJECT
public:
    explicit Tbarcode2Frm(QWidget *parent = nullptr);
    ~Tbarcode2Frm() override;
    QString className() const override { return QStringLiteral("Tbarcode2Frm"); }

    QGroupBox *GroupBox1;         // "2차원 바코드 종류"
    QComboBox *Cbo_BarcodeType;
    QGroupBox *GroupBox2;         // "바코드 모드"
    QComboBox *Cbo_BarcodeMode;
    QGroupBox *GroupBox3;         // "바코드 값"
    QLineEdit *Edt_BarcodeValue;
    QGroupBox *GroupBox4;         // "바코드색상 설정"
    QPushButton *Lbl_BarColor;    // "바 색"
    QPushButton *Lbl_BgColor;     // "배경 색"
    ColorSwatch *BarColorBtn;
    ColorSwatch *BgColorBtn;
    QCheckBox *Chk_Autosize;      // "크기 자동 조절"
    QCheckBox *Chk_Transe;        // "배경색 투명하게"
    QGroupBox *GroupBox5;         // "바코드 미리보기"
    plat::ControlContainer *PreviewPanel;
    TQV_2DBarcode *prv_2DBarcode;
    QLineEdit *Edt_Error;
    QPushButton *Button1;         // "도움말"
    QPushButton *saveBtn;         // "저장"
    QPushButton *Tz_BitBtn1;      // "확인"
    QPushButton *Tz_BitBtn2;      // "취소"

    void SetBarColor(plat::TColor c);
    void SetBgColor(plat::TColor c);
    plat::TColor BarColor() const;

    // Fills the controls from an object (the main window's part before
    // showing) and copies the preview back into one (after OK).
    void LoadFrom2DBarcode(const TQV_2DBarcode *source);
    void CopyTo2DBarcode(TQV_2DBarcode *target) const;

    // Type or value changed: the mode list is filled again, mode 0 chosen.
    void Cbo_BarcodeTypeChange();
    void UpdatePreview();
    void BarColorClick();
    void BgColorClick();
    void Button1Click();
    void saveBtnClick();
    // As in the 1D dialog: ".bmp" for filter 1, ".emf" for 2 when the name
    // has no extension; other extensions write nothing.
    bool SavePicture(QString fileName, int filterIndex);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_loading = false;
};
