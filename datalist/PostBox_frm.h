#pragma once
// The zip-code box dialog: finds a zip code by dong in the zip-code table,
// chooses the frame colour and whether frames are drawn, and offers an
// address label. Every change goes to the preview tmpPostBox; the opener
// copies the preview into its box after OK (CopyPostBox).
#include "platform/Color.h"
#include "platform/Component.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TQV_DBGrid;
class TQV_PostBox;

namespace plat {
class ControlContainer;
}

class TPostBoxFrm : public QDialog, public plat::Component {
    Q_OBJECT
public:
    explicit TPostBoxFrm(QWidget *parent = nullptr);
    ~TPostBoxFrm() override;
    QString className() const override { return QStringLiteral("TPostBoxFrm"); }

    QGroupBox *GroupBox1;            // "우편번호 찾기"
    QLineEdit *Edt_AddrDong;
    QPushButton *Btn_Search;         // "찾기"
    QCheckBox *Chk_Address;          // "주소 라벨을 생성합니다."
    QLineEdit *Edt_AddreeLabel;      // the address label's text
    QGroupBox *GroupBox2;            // "설정"
    QLineEdit *Edt_Zipcode;          // read only
    QPushButton *Pnl_BoxColor;       // colour swatch
    QCheckBox *Chk_BoxFlag;          // "우편번호 테두리 사용안함"
    QGroupBox *GroupBox3;            // "미리보기"
    plat::ControlContainer *Panel1;
    TQV_PostBox *tmpPostBox;
    QPushButton *Btn_OK;             // "적용"
    QPushButton *Btn_Cancel;         // "취소"
    QWidget *Pnl_Addr;               // the search result
    TQV_DBGrid *DBGrid1;
    QLineEdit *Edt_Addr;             // hidden: the chosen address
    // The box edited; a hidden box of the dialog until the opener sets it.
    TQV_PostBox *imsiPostBox;

    // The colour dialog (tests answer it).
    std::function<std::optional<plat::TColor>(TPostBoxFrm *, plat::TColor)> ColorDialogHandler;

    static void CopyPostBox(const TQV_PostBox *source, TQV_PostBox *target);
    void LoadControls();
    void FormShow();
    void Btn_SearchClick();
    void DBGrid1DblClick();
    void Edt_ZipcodeChange();
    void Pnl_BoxColorClick();
    void Chk_BoxFlagMouseUp();
    void Chk_AddressClick();
    void Edt_AddreeLabelChange();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showSwatch(plat::TColor c);
    TQV_PostBox *FOwnBox;
    plat::TColor FSwatch = plat::clRed;
};
