#pragma once
// The postal barcode dialog: the zip code, the bar start position, the bar
// width and automatic sizing, with a live preview and a check of the zip
// code's form (the status only informs; OK is never refused). Openers set
// the controls before showing and read them after OK.
#include "platform/Component.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TQV_ZipBarcode;

namespace plat {
class ControlContainer;
}

class TZipbarcodeFrm : public QDialog, public plat::Component {
    Q_OBJECT
public:
    explicit TZipbarcodeFrm(QWidget *parent = nullptr);
    ~TZipbarcodeFrm() override;
    QString className() const override { return QStringLiteral("TZipbarcodeFrm"); }

    QGroupBox *GroupBox1;            // "설정"
    QLineEdit *Edt_zipData;          // at most 7 characters, "123-456"
    QPushButton *ZipSearchBtn;       // "우편번호"
    QSpinBox *spEdt_StartPoint;      // 1..100
    QSpinBox *spEdt_BarWidth;        // 1..100
    QCheckBox *autosizeChkBox;       // "바코드 굵기. 시작위치 자동정렬"
    QGroupBox *GroupBox2;            // "미리보기"
    plat::ControlContainer *Panel1;
    TQV_ZipBarcode *QV_ZipBarcode1;  // the preview
    QLineEdit *Edt_Error;            // " OK" or " 우편번호 입력 오류."
    QPushButton *Button1;            // "확인"
    QPushButton *Button2;            // "취소"

    // Seven characters with digits at positions 1 to 3 and 5 to 7.
    static bool ZipCodeFormOK(const QString &text);
    void UpdatePreview();
    // The zip-code window with its search box; OK puts its zip code into
    // the edit (the preview follows when the edit is left or Enter pressed).
    void SearchZipCode();
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
