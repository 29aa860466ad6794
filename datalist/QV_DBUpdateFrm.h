#pragma once
// Record input window: one input a field of the open list, for appending
// records or changing the current one without the grid. With the Korean
// user interface the postal-address fields named in Label.dat get a fixed
// personal-information block instead.
#include <QDialog>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStatusBar;
class TQV_DBGrid;
namespace plat::db {
class DataSet;
}

class TQV_DBUpdateFrm : public QDialog {
    Q_OBJECT
public:
    // Builds the inputs for the fields of dataSet (the list being edited).
    explicit TQV_DBUpdateFrm(plat::db::DataSet *dataSet, QWidget *parent = nullptr);

    QString LabelDatPath;
    TQV_DBGrid *DataGrid = nullptr;
    bool AddMode = false;

    QScrollArea *ScrollBox1 = nullptr;
    QGroupBox *UserInfoBox = nullptr;
    QLabel *Label4 = nullptr, *Label5 = nullptr, *Label9 = nullptr;
    QLineEdit *ZipcodeEdit = nullptr, *Addr1Edit = nullptr, *Addr2Edit = nullptr;
    QPushButton *ZipSearchBtn = nullptr;
    QWidget *pnl_UserDefineField = nullptr;
    QGroupBox *UserDefineBox = nullptr;
    QWidget *Panel1 = nullptr;
    QPushButton *PriorBtn = nullptr, *NextBtn = nullptr, *AddBtn = nullptr, *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr, *CopyBtn = nullptr, *PasteBtn = nullptr;
    QStatusBar *StatusBar = nullptr;

    // The generated inputs in field order (QLineEdit, QSpinBox or TFSpinEdit),
    // each with its field's name as tool tip.
    QList<QWidget *> Inputs;

    // The zip-code search of the personal block: given the text of the first
    // address box, fills the chosen address and zip code and answers true;
    // false when nothing was chosen. Unset: SearchZipWindow.
    static std::function<bool(const QString &query, QString &address, QString &zipCode)> ZipCodeSearch;
    // Runs the zip-code window's statement for the query and shows the
    // zip-code window with the rows found (a message when there are none).
    static bool SearchZipWindow(const QString &query, QString &address, QString &zipCode);

    void AddFieldInput(const QString &fieldName, int type, int size);
    void LoadRecord();
    // Appends or changes the record from the inputs; false (with the reason
    // shown) when nothing was stored.
    bool SaveRecord();
    void ClearInputs();
    void FocusNextInput(QWidget *from);
    void SearchZipCode();

    void PriorBtnClick();
    void NextBtnClick();
    void AddBtnClick();
    void OKBtnClick();
    void ZipSearchBtnClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString ini(const QString &section, const QString &key) const;
    bool korean() const;
    plat::db::DataSet *m_dataSet;
    int m_rowTop = 30;
    int m_labelWidth = 0;
    // The record the inputs hold was loaded (modify mode): a save without
    // one would write empty inputs over the current record.
    bool m_recordLoaded = false;
};
