#pragma once
// The new-list designer: builds the field list of a new, empty data list from
// the templates of TableField.dat and fields the user defines, and creates the
// empty table through the save-table dialog. After OK, SendDBName names the
// list made (empty when the save dialog was cancelled).
#include "datalist/SendDBName.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;
class TQV_SaveTableDialog;

class TMakeDBFrm : public QDialog {
    Q_OBJECT
public:
    explicit TMakeDBFrm(QWidget *parent = nullptr);

    QListWidget *Lsb_TableList;
    QTableWidget *strG_FieldList;   // the selected template's fields
    QTableWidget *strG_nFieldName;  // the new table's fields
    QTableWidget *strG_DefaultAddr; // hidden: the address group
    QLineEdit *Edt_FieldName;
    QLineEdit *Edt_FieldType;
    QSpinBox *Spe_FieldSize;
    QLineEdit *Edt_mFieldName;
    QLineEdit *Edt_mFieldType;
    QSpinBox *Spe_mFieldSIze;
    QPushButton *Btn_FieldAdd; // ->
    QPushButton *Tz_BitBtn2;   // <-
    QPushButton *Tz_BitBtn3;   // All
    QPushButton *Tz_BitBtn4;   // X
    QPushButton *Tz_BitBtn6;   // user-defined ->
    QPushButton *Tz_BitBtn5;   // user-defined <-
    QPushButton *Tz_BitBtn9;   // 수정
    QPushButton *makeBtn;
    QPushButton *CancelBtn;
    TQV_SaveTableDialog *QV_SaveTableDialog1;

    QString TableFieldPath;
    TSendDBName SendDBName; // the list made; read after OK

    void FormCreate();
    void Lsb_TableListClick();
    void Btn_FieldAddClick();
    void strG_FieldListDblClick() { Btn_FieldAddClick(); }
    void Tz_BitBtn2Click();
    void Tz_BitBtn3Click();
    void Tz_BitBtn4Click();
    void Tz_BitBtn5Click();
    void Tz_BitBtn6Click();
    void Tz_BitBtn9Click();
    void strG_nFieldNameClick() { ShowFieldInModifyBoxes(); }
    void makeBtnClick();

    void ShowFieldInModifyBoxes();
    void LoadDefaultAddr();
    void AddTemplateRows(QTableWidget *source);
    // Column 1 of every row of the new-field grid ("name;type;size"); empty
    // for an empty list.
    QStringList NewFieldItems() const;

private:
    void loadSection(QTableWidget *grid, const QString &section);
    void appendRow(const QString &name, const QString &item);
};
