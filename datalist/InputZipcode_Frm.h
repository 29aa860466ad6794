#pragma once
// Bulk zip-code filling: walks every record of the open data list, looks its
// address up in the zip-code table and writes the zip code found into the
// chosen field, counting the records that succeeded, failed and were left
// unchanged. Runs on the user-interface thread with a short pause after each
// record so that the progress shows and "닫기" can stop the run.
#include "platform/Component.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QWidget;
class TQV_DBGrid;

class TInputZipcodeFrm : public QDialog, public plat::Component {
    Q_OBJECT
public:
    explicit TInputZipcodeFrm(QWidget *parent = nullptr);
    ~TInputZipcodeFrm() override;
    QString className() const override { return QStringLiteral("TInputZipcodeFrm"); }

    QComboBox *Cbo_Addr1;            // address field (item 0: prompt)
    QComboBox *Cbo_Addr2;            // detailed address (optional)
    QComboBox *Cbo_Zipcode;          // zip-code field
    QGroupBox *Rdg_ChangeZip;        // "우편번호 변경"
    QRadioButton *Rdo_All;           // "모두새로입력"
    QRadioButton *Rdo_EmptyOnly;     // "입력안된 우편번호만 입력" (chosen)
    QLineEdit *Edt_DefaultZip;       // "000-000"
    QCheckBox *Chk_DefaultZip;       // checked
    QPushButton *Btn_RunChangeZipcode; // "일괄입력"
    QPushButton *Button2;            // "닫기"
    QWidget *Pnl_Progress;
    QLabel *lbl_percent;
    QProgressBar *ProgressBar1;
    QLabel *lbl_CurrNTotalData;
    QLabel *lbl_Succeed;
    QLabel *lbl_Failed;
    QLabel *lbl_NotModify;
    TQV_DBGrid *DBGrid1;             // hidden: the zip rows

    TQV_DBGrid *DataGrid = nullptr;  // the manager's grid: its set is filled
    bool Running = false;
    QStringList AddressWords;
    QStringList RowWords;
    QString HouseNumber;
    int HouseWordIndex = 0;
    // Pause after each record, in milliseconds.
    int PauseMs = 100;
    // Counters of the last run.
    int Succeeded = 0, Failed = 0, Unchanged = 0;
    // Records of the last run whose zip code the list refused, and why it
    // refused the first.
    int WriteFailures = 0;
    QString WriteError;

    // Fills the three field boxes: their prompt, then the names of the fields.
    void FillFieldBoxes(const QStringList &fieldNames);

    void Btn_RunChangeZipcodeClick();
    void Button2Click();
    void RunBulkFill();
    bool QueryZipRows(const QString &address);
    void SplitAddress(const QString &address);
    // 0 failed, 1 succeeded, 2 unchanged.
    int ApplyResult();
    int PickMatchingRow();
    bool AddressWordsMatch(const QString &rowAddress);
    // Whether a house-number range ("", "12", "(1∼99)") holds HouseNumber;
    // the bounds are compared as numbers.
    bool RangeHolds(const QString &range);
    int ApplyZipCode();
    void ApplyDefaultZip();
    void CountFailure();
    void DeleteQueryTempFiles();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    bool writeZip(const QString &zip);
    QString zipFieldText() const;
    void tellWriteFailures();
    bool FCloseAfterRun = false;
    bool FListRefusesWrites = false; // the list cannot be rewritten at all
    bool FWriteFailed = false;       // a write of the current record was refused
};
