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

#include <functional>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QStatusBar;
class TExplBtn;
class TFieldADDFrm;
class TQV_DBGrid;
class TQV_DBUpdateFrm;
class TQV_OpenTableDialog;
class TQV_SaveTableDialog;
namespace plat::db {
class DbError;
}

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
    QWidget *pnl_TopTools = nullptr;
    QMenuBar *MainMenu1 = nullptr;
    QMenu *DBGridPopup = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *StatusPanels[3] = {};
    // Tool bar: each button has a caption label beside it ("lbl_" + name).
    TExplBtn *qvOpenBtn = nullptr;
    TExplBtn *qvSaveBtn = nullptr;
    TExplBtn *qvInputBtn = nullptr;
    TExplBtn *qvModifyBtn = nullptr;
    TExplBtn *qvDeleteBtn = nullptr;
    TExplBtn *qvSelectAllBtn = nullptr;
    TExplBtn *qvSendDataBtn = nullptr;
    TExplBtn *qvZipSearchBtn = nullptr;
    TExplBtn *qvSendZipBarcodeBtn = nullptr;
    TExplBtn *qvSend12DBarcodeBtn = nullptr;
    TExplBtn *qvSendEAN14BarcodeBtn = nullptr;
    TExplBtn *qvCloseBtn = nullptr;
    // Menu items (object names as the fields).
    QAction *mnOpen = nullptr, *mnSave = nullptr, *mnClose = nullptr;
    QAction *mnInput = nullptr, *mnModify = nullptr, *mnDelete = nullptr, *mnSelectAll = nullptr;
    QAction *mnSearch = nullptr, *mnAlign = nullptr, *mnADDField = nullptr, *mnUDTField = nullptr;
    QAction *mnFirst = nullptr, *mnPrior = nullptr, *mnNext = nullptr, *mnLast = nullptr;
    QAction *mnZipSearch = nullptr, *mnSendZipBarcode = nullptr, *mnSend12DBarcode = nullptr;
    QAction *mnSendEAN14Barcode = nullptr, *mnTableGroup = nullptr, *mnInputZipCode = nullptr;
    QAction *mnAddrFile = nullptr, *mnSendData = nullptr, *mnRange = nullptr, *mnHelp = nullptr;
    QAction *miCut = nullptr, *miCopy = nullptr, *miPaste = nullptr, *miDelete = nullptr;
    // Made by the input and modify commands; live until the window is freed.
    TQV_DBUpdateFrm *DBUpdateFrm = nullptr;
    TFieldADDFrm *FieldADDFrm = nullptr;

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
    // The grid shows the data module's list data set (call after a command
    // that opened or reran it).
    void ShowDataSource();
    // The grid's current row follows the data set's current record.
    void FollowRecord();
    // Runs a command of the window's menus and tool bar: one that fails (for
    // want of memory, or a list that cannot be read) says so, leaving the
    // list as it was (an edit cancelled) and the window open.
    void RunCommand(const std::function<void()> &command);
    // An error of a list as the window tells it ("에러").
    void ShowListError(const plat::db::DbError &e);
    // Tells in one box what the grid's list has to tell since it was last
    // asked (DataSet::takeNotices): after it opened, and after writes.
    void TellNotices();

    // DBAdminFrm.cpp
    void FormShow();
    void FormActivate();
    void qvInputBtnClick();
    void qvModifyBtnClick();
    void qvDeleteBtnClick();
    void qvSelectAllBtnClick();
    void qvCloseBtnClick();
    // A text list's working table holding changes its text file lacks: says
    // where they are kept (on closing).
    void TellWhereTextListChangesAre();
    void mnSearchClick();
    void mnAlignClick();
    void mnADDFieldClick();
    void mnUDTFieldClick();
    void mnFirstClick();
    void mnPriorClick();
    void mnNextClick();
    void mnLastClick();
    void mnRangeClick();
    void mnHelpClick();
    void miCutClick();
    void miCopyClick();
    void miPasteClick();
    void QV_DBGrid1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void QV_DBGrid1KeyUp();
    void ReloadList();
    void SetFieldMenus(bool enabled);
    // " WHERE " + one LIKE term a ";"-separated piece of the search text.
    static QString BuildLikeTerms(const QString &field, const QString &searchText);
    // Marks the grid row of the current record as selected.
    void SelectCurrentRow();
    // Record numbers of the selected rows, ascending.
    QVector<int> SelectedRecNos() const;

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

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;
    bool event(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Called once by the constructor, each from its own command file.
    void CreateFileDialogs();
    void FormCreate();
    void BuildToolBar();
    void BuildMenus();
    // The list the condition steps run on (a text list's imported table).
    TSendDBName ConditionList() const;
    void RunCondition(const QString &condition);
    // The grid and the field menus follow a list the open command opened.
    void AfterOpen();
    bool WheelMovesRecord(int delta);
    bool m_syncing = false;
};
