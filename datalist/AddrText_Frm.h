#pragma once
// The registered-mail acceptance file: the open data list written as text,
// one line per record with name, zip code, telephone number, address and the
// optional detailed address, separated by two tabs or by ", ". The file is
// written whole to a temporary file and renamed over the chosen name.
#include "platform/Component.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class TQV_DBGrid;
namespace plat::db {
class DataSet;
}

class TAddrTextFrm : public QDialog, public plat::Component {
    Q_OBJECT
public:
    explicit TAddrTextFrm(QWidget *parent = nullptr);
    ~TAddrTextFrm() override;
    QString className() const override { return QStringLiteral("TAddrTextFrm"); }

    QComboBox *Cbo_Name;
    QComboBox *Cbo_Zipcode;
    QComboBox *Cbo_Tel;
    QComboBox *Cbo_Addr1;
    QComboBox *Cbo_Addr2;
    QComboBox *Cbo_Sep;              // "탭키", "콤마(,)"
    QPushButton *Btn_MakeFile;       // "등기접수파일생성"
    QPushButton *Tz_BitBtn1;         // "닫기"
    QLabel *lbl_MakeFile;
    QProgressBar *ProgressBar1;

    TQV_DBGrid *DataGrid = nullptr;
    // The save-file dialog ("ASCII(*.txt)|*.txt"); "" when cancelled.
    std::function<QString(TAddrTextFrm *)> SaveDialogHandler;

    // Fills the five field boxes: their prompt, then the names of the fields.
    void FillFieldBoxes(const QStringList &fieldNames);
    void MakeFile();
    void Btn_MakeFileClick() { MakeFile(); }
    QString BuildLine(const plat::db::DataSet &list) const;
    // The message for a field box left on its prompt.
    void RefuseField(QComboBox *box, const QString &what);
    // The text written for the list (header, blank line, one line a record;
    // CR LF), in the Korean code page where it is representable.
    QByteArray FileBytes(plat::db::DataSet &list);
};
