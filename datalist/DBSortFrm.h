#pragma once
// Sort dialog of the data-list manager: one field, ascending or descending.
#include <QDialog>

class QComboBox;
class QPushButton;
class TQV_DBGrid;

class TDBSortFrm : public QDialog {
    Q_OBJECT
public:
    explicit TDBSortFrm(QWidget *parent = nullptr);

    TQV_DBGrid *DataGrid = nullptr;
    QComboBox *Cbo_SearchField = nullptr;
    QComboBox *Cbo_Sort = nullptr; // 0 ascending, 1 descending
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    void LoadFieldNames();
    void OKBtnClick();
};
