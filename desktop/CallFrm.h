#pragma once
// The contact window: addresses and numbers of two offices and a button
// that opens the page of the resellers.
#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

class TCallFrm : public QDialog {
    Q_OBJECT
public:
    explicit TCallFrm(QWidget *parent = nullptr);

    QGroupBox *Grb_a_call;
    QLabel *lbl_CollectCall;
    QLabel *lbl_a_addr, *lbl_a_tel, *lbl_a_fax, *lbl_a_email, *lbl_a_home1, *lbl_a_home2;
    QGroupBox *Grb_b_call;
    QLabel *lbl_b_addr, *lbl_b_tel, *lbl_b_fax;
    QPushButton *Btn_Offline;

    void LoadContactTexts();
    void Btn_OfflineClick();
    // The reseller page address kept from Label.Dat.
    QString ResellerURL() const { return m_resellerUrl; }

private:
    QString m_resellerUrl;
};
