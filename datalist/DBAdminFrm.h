#pragma once
// The data-list manager window: opens a data list into a grid, edits,
// searches, sorts and saves it, and sends chosen fields or a barcode field of
// the chosen records to the label being designed.
//
// Its commands live in several files by theme: DBAdminFrm.cpp (window, grid,
// editing, search, sort, fields), DBAdminFrmFile.cpp (open, save, table
// groups), DBAdminFrmSend.cpp (data and barcode sends), DBAdminFrmZip.cpp
// (zip codes, postal barcodes, mail files).
#include "datalist/SendDBName.h"

#include <QDialog>
#include <QString>
#include <QVariant>
#include <QVector>

class QListWidget;
class TQV_DBGrid;
class TQV_OpenTableDialog;
class TQV_SaveTableDialog;

class TDBAdminFrm : public QDialog {
    Q_OBJECT
public:
    explicit TDBAdminFrm(QWidget *parent = nullptr);
    ~TDBAdminFrm() override;

    // Controls used across the command files.
    TQV_DBGrid *QV_DBGrid1 = nullptr;
    QListWidget *Lst_CheckFields = nullptr; // hidden: chosen fields of a data send
    TQV_OpenTableDialog *QV_OpenTableDialog1 = nullptr;
    TQV_SaveTableDialog *QV_SaveTableDialog1 = nullptr;

    // Fields.
    QString LabelDatPath;
    TSendDBName SendDBName;
    bool OpenOnActivate = false;
    bool ListGiven = false;
    bool ListSearched = false;
    QString SortClause;
    quint16 AnchorRecNo = 0;
    QVector<QVariant> CopyBuffer;
    QString BarcodeDimension = QStringLiteral("1D");
    qint16 BarcodeTypeIndex = 0;
    QString BarcodeFieldName;
    TQV_ADDHono ADDHono;

    // Whether the grid's data set is active.
    bool ListOpen() const;

    // DBAdminFrmFile.cpp
    void qvOpenBtnClick();
    void qvSaveBtnClick();
    void mnTableGroupClick();
    // DBAdminFrmSend.cpp
    void qvSendDataBtnClick();
    void qvSend12DBarcodeBtnClick();
    void qvSendEAN14BarcodeBtnClick();
    // kind: 0 1-D/2-D, 1 postal, 2 EAN-14.
    void SendBarcodeData(int kind);
    // DBAdminFrmZip.cpp
    void qvZipSearchBtnClick();
    void qvSendZipBarcodeBtnClick();
    void mnInputZipCodeClick();
    void mnAddrFileClick();
    void OpenZipSearch();

private:
    // Called once by the constructor, each from its own command file.
    void CreateFileDialogs();
};
