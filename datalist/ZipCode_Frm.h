#pragma once
// The zip-code window: lists the rows of the zip-code table whose address
// contains a text and hands the chosen row's zip code and address back to the
// window that opened it (SelectedZipCode, SelectedAddress after OK). The
// search panel is shown by openers that let the user type the dong.
#include "platform/Component.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TMouseDBGrid;

class TZipCodeForm : public QDialog, public plat::Component {
    Q_OBJECT
public:
    explicit TZipCodeForm(QWidget *parent = nullptr);
    ~TZipCodeForm() override;
    QString className() const override { return QStringLiteral("TZipCodeForm"); }

    TMouseDBGrid *AddListGrid;
    QWidget *Panel2;
    QPushButton *SelectBtn;          // "선택"
    QPushButton *Button2;            // "취소"
    QWidget *Pnl_SearchZipcode;      // hidden by default
    QLabel *Label1;                  // "* 찾고자하는 동 입력 : "
    QLineEdit *Edt_Dong;
    QPushButton *Btn_ZipSearch;      // "찾기"

    QString SelectedZipCode;
    QString SelectedAddress;

    // Runs the zip-code window's statement with the dong typed; an empty
    // text does nothing. No rows: a message and the query is closed.
    void SearchZipCode();
    // Takes the current row into the result fields, then closes with OK.
    void SelectBtnClick();
    void AddListGridDblClick();
    void CancelBtnClick();
    // Marks the current row; Enter moves the focus to "선택".
    void AddListGridKeyDown(int key);
    void AddListGridMouseDown();
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
