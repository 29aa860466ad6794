#pragma once
// Print range dialog of the data-list manager: a run of record numbers.
#include <QDialog>

class QPushButton;
class QSpinBox;
class TQV_DBGrid;

class TDBRangeFrm : public QDialog {
    Q_OBJECT
public:
    explicit TDBRangeFrm(QWidget *parent = nullptr);

    TQV_DBGrid *DataGrid = nullptr;
    QSpinBox *Spe_Start = nullptr;
    QSpinBox *Spe_End = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    // Both maxima := the record count of DataGrid's data set.
    void SetRecordLimits();
    void OKBtnClick();
    void Spe_StartChange();
};
