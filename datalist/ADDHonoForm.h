#pragma once
// The honorific dialog of a data send: the field after whose value the text
// is added, and the text.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

class TADDHonoForm : public QDialog {
public:
    explicit TADDHonoForm(QWidget *parent = nullptr);

    QComboBox *Cbo_FieldLists = nullptr;
    QLineEdit *Edt_ADDHono = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    void FormCreate();
    void OKBtnClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
