#pragma once
// Search and replace dialog of the data-list manager: a search text (pieces
// separated by ";") or an old and a new text, for one field of the list.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TQV_DBGrid;

class TDBSearchFrm : public QDialog {
    Q_OBJECT
public:
    explicit TDBSearchFrm(QWidget *parent = nullptr);

    TQV_DBGrid *DataGrid = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr; // search
    QWidget *TabSheet2 = nullptr; // replace
    QComboBox *Cbo_SearchField = nullptr;
    QLineEdit *Edt_SearchText = nullptr;
    QLineEdit *Edt_BeforeString = nullptr;
    QLineEdit *Edt_AfterString = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    // 0 until confirmed; 1 search, 2 replace.
    int SearchMode = 0;

    // The fields of DataGrid's data set, the first chosen.
    void LoadFieldNames();
    void OKBtnClick();
    void PageControl1Change();
};
