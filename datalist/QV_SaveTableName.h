#pragma once
// The table-name window of the save-table dialog: the tables the database
// holds and the name of the table to add.
#include <QDialog>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class TQV_SaveTableNameFrm : public QDialog {
    Q_OBJECT
public:
    explicit TQV_SaveTableNameFrm(QWidget *parent = nullptr);

    QGroupBox *gbList;
    QListWidget *Lsb_TableList;
    QGroupBox *gbAddTable;
    QLineEdit *AddTableName;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

    void FormCreate();
    void OKBtnClick();
    // "TABLE1" for an empty list, else "TABLE" + the smallest n (1..1000) not
    // in the list; the edit keeps its text when all are taken.
    void ProposeTableName();

private:
    void Localize();
    QString CharSetText; // formlang.dat [FontName] CharSet, read at creation
};
