#pragma once
// The serial number dialog: prefix, function text built from the placeholders
// "{SerialNo}", "{Date}" and "{Time}", postfix, range and step, digit count,
// font and alignment, with a live preview. The dialog works on its preview
// object tmpSerialNumber; callers copy an object into it before showing and
// back out of it after OK with CopySerialNumber.
//
// Usage:
//   TSerialNumberForm dlg(owner);
//   TSerialNumberForm::CopySerialNumber(dlg.tmpSerialNumber, object); // editing
//   if (plat::runModal(dlg) == plat::mrOk)
//       TSerialNumberForm::CopySerialNumber(object, dlg.tmpSerialNumber);
#include "platform/Component.h"

#include <QDialog>

class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TQV_SerialNumber;

namespace plat {
class ControlContainer;
}

class TSerialNumberForm : public QDialog, public plat::Component {
    Q_OBJECT
public:
    explicit TSerialNumberForm(QWidget *parent = nullptr);
    ~TSerialNumberForm() override;
    QString className() const override { return QStringLiteral("TSerialNumberForm"); }

    // Controls ---------------------------------------------------------------
    QGroupBox *GroupBox2;             // "함수"
    QComboBox *Cbo_SerialFunction;    // serial number, date, time
    QPushButton *Btn_Add;             // "추가"
    QLabel *lbl_FunctionHint;
    QGroupBox *GroupBox3;             // "내용"
    QLabel *Label1, *Label2, *Label3; // "머리말 : ", "함  수 : ", "꼬리말 :"
    QLineEdit *Edt_Prefix;
    QLineEdit *Edt_Serial;            // the function text
    QLineEdit *Edt_Postfix;
    QGroupBox *GroupBox1;             // "일련번호"
    QLabel *Label4, *Label5, *Label6, *Label7, *Label8; // "범  위 : ", "~", "증가값 :", "~", "자릿수 :"
    QSpinBox *Spe_StartNum;
    QSpinBox *Spe_EndNum;
    QSpinBox *Spe_Inc;
    QSpinBox *Spe_Cipher;
    QGroupBox *GroupBox5;             // "글꼴"
    QLabel *Label9, *Label10;         // "글  꼴 :", "정  렬 :"
    QFontComboBox *Cbo_FontName;
    QComboBox *Cbo_Align;             // left, centre, right
    QGroupBox *GroupBox4;             // "미리보기"
    plat::ControlContainer *Panel2;   // lowered panel holding the preview
    TQV_SerialNumber *tmpSerialNumber;
    QPushButton *OkBtn;               // "확인"
    QPushButton *NoBtn;               // "취소"

    // Copies the edited properties of source into target through target's
    // setters: StartNum, EndNum, IncNum, Cipher, Prefix, BuffCaption,
    // Postfix, Font, Alignment; then the count direction and ImsiSerialNum;
    // Prefix and Postfix again; finally Caption.
    static void CopySerialNumber(TQV_SerialNumber *target, const TQV_SerialNumber *source);

    // Handlers ---------------------------------------------------------------
    // Loads the controls from the preview (change handlers held off) and
    // shows the function hint; runs whenever the dialog is shown.
    void FormShow();
    void Cbo_SerialFunctionChange();
    // Appends the chosen function's placeholder to the function text.
    void Btn_AddClick();
    void Edt_PostfixChange();
    void Edt_SerialChange();
    // An empty function text is refused with a message; otherwise OK.
    void OkBtnClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The preview takes the controls' values, then the hint is refreshed.
    void UpdatePreview();
    void ShowFunctionHint();

    bool m_loading = false;
};
