#pragma once
// The send window of a barcode send: the field, the kind and symbology, and
// the copy of the chosen records (or their EAN-14 codes, repeated by a
// quantity field) into barcode.tmp when needed.
#include "datalist/SendDBName.h"
#include "platform/db/Paradox.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QGroupBox;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class TQV_DBGrid;

class TMakeBarcodeFrm : public QDialog {
public:
    explicit TMakeBarcodeFrm(QWidget *parent = nullptr);

    QRadioButton *Rdo_1DBarcode = nullptr;
    QRadioButton *Rdo_2DBarcode = nullptr;
    QRadioButton *Rdo_ZipBarcode = nullptr;
    QRadioButton *Rdo_EAN14Barcode = nullptr;
    QGroupBox *Rdg_BarcodeKind = nullptr;
    QGroupBox *gb_BarcodeKind = nullptr;
    QComboBox *Cbo_BarcodeType = nullptr;
    QGroupBox *gb_Ean14 = nullptr;
    QSpinBox *Spe_EAN14 = nullptr;
    QComboBox *cb_BarcodeFieldLists = nullptr;
    QScrollArea *Scb_Panel = nullptr;
    // One per field of the list, made when the window is shown.
    QList<QRadioButton *> FieldButtons;
    QPushButton *OkBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QWidget *Pnl_Progressbar = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

    // Set by the opener.
    TSendDBName SendDBName;
    TQV_DBGrid *DataGrid = nullptr;
    bool ListSearched = false;
    // Results.
    QString BarcodeFieldName;
    bool Succeeded = false;
    // Where the send table is written (barcode.tmp of this instance).
    QString SendTablePath;

    // 1 or 2: 1-D / 2-D, 3 postal, 4 EAN-14.
    void SetBarcodeKind(int kind);
    void FormCreate();
    void FormShow();
    void OkBtnClick();
    void Rdo_1DBarcodeClick() { FillBarcodeTypes(); }
    void Rdo_2DBarcodeClick() { FillBarcodeTypes(); }
    void FillBarcodeTypes();
    // The table's one field. Throws plat::db::DbError.
    void CreateBarcodeTable();
    // The codes of the selected rows; writes barcode.tmp whole. A code or
    // quantity that does not fit ends the walk at that row and gives false;
    // nothing is written then. Throws plat::db::DbError on a failed write.
    // Either way the previous barcode.tmp stays whole.
    bool CopyBarcodeRecords();
    // The indicator digit followed by the first 12 characters of a code of
    // 12 or 13 characters; false (code untouched) for any other length.
    bool MakeEAN14Code(QString &code) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *m_body = nullptr;
    QWidget *m_fieldBox = nullptr;
    plat::db::TableData m_table;
    int m_source = -1;
    bool m_shown = false;
};
