#pragma once
// The send window of a data send: the fields to print, an honorific after one
// field's value, and the copy of the chosen records into label.tmp when only
// some are to be printed.
#include "datalist/SendDBName.h"
#include "platform/db/Paradox.h"

#include <QDialog>

class QListWidget;
class QProgressBar;
class QPushButton;
class TQV_DBGrid;

class TMakeLabelFrm : public QDialog {
public:
    explicit TMakeLabelFrm(QWidget *parent = nullptr);

    QListWidget *Lsb_Fields = nullptr;
    QListWidget *Lsb_SendFields = nullptr;
    QPushButton *btn_Send = nullptr;   // "->"
    QPushButton *Tz_BitBtn2 = nullptr; // "<-"
    QPushButton *Tz_BitBtn4 = nullptr; // "All"
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *Tz_BitBtn3 = nullptr; // "존칭추가"
    QWidget *Pnl_Progressbar = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

    // Set by the opener.
    TSendDBName SendDBName;
    TQV_DBGrid *DataGrid = nullptr;
    bool ListSearched = false;
    // Results.
    TQV_ADDHono ADDHono;
    bool SendTableMade = false;
    // Where the send table is written (label.tmp of this instance).
    QString SendTablePath;

    void FormCreate();
    void FormShow();
    void OKBtnClick();
    void btn_SendClick() { AddSelectedFields(); }
    void Tz_BitBtn2Click();
    void Tz_BitBtn4Click();
    void Tz_BitBtn3Click();
    void Lsb_FieldsDblClick() { AddSelectedFields(); }
    // Fields dropped from Lsb_Fields onto Lsb_SendFields.
    void Lsb_SendFieldsDragDrop() { AddSelectedFields(); }

    void AddSelectedFields();
    // The fields of label.tmp, one per chosen field (named without blanks).
    void CreateSendTable();
    // The chosen fields of the selected rows; writes label.tmp whole. Both
    // throw plat::db::DbError; the previous label.tmp stays then.
    void CopySelectedRecords();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *m_body = nullptr;
    plat::db::TableData m_table;
    QVector<int> m_sources;
    QVector<bool> m_fit; // fields fitted to the values sent
    bool m_shown = false;
};
