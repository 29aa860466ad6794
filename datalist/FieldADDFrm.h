#pragma once
// Field dialog of the data-list manager: adds text fields to the open list
// and, in modify mode, changes a field's size or renames it. Each change
// rewrites the list file (or the Access table) whole (ListFile.h
// restructureList), so a change either happens entirely or not at all.
#include "datalist/SendDBName.h"

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class TQV_DBGrid;

class TFieldADDFrm : public QDialog {
    Q_OBJECT
public:
    explicit TFieldADDFrm(QWidget *parent = nullptr);

    TSendDBName SendDBName;
    TQV_DBGrid *DataGrid = nullptr;
    bool AddMode = true;

    QGroupBox *GroupBox1 = nullptr;
    QListWidget *Lsb_FieldListBox = nullptr;
    QGroupBox *Gb_Field = nullptr;
    QLineEdit *Edt_FieldName = nullptr;
    QLineEdit *Edt_FieldType = nullptr;
    QSpinBox *Spe_FieldSize = nullptr;
    QPushButton *ADDModifyBtn = nullptr;
    QPushButton *OKBtn = nullptr;

    void InitFieldList();
    void ADDModifyBtnClick();
    // Applies the button's change; false (with the reason shown) when the
    // list refused it and nothing changed.
    bool ApplyFieldChange();
    void Lsb_FieldListBoxClick();
    // Each rewrites the list file under a progress window; throws
    // plat::db::DbError (Stopped when stopped there, the file unchanged).
    void AddField(const QString &name, int size);
    void AlterField(const QString &name, int size);
    void RenameField(const QString &oldName, const QString &newName, int size);
    // Reruns the list with no condition and shows it in DataGrid.
    void ReopenList();

private:
    QString listFile() const;
    QString listTable() const;
};
