/*
 * Runs the data list manager: a grid over the current data set, with a tool row, menus and a
 * pop-up menu that all send their commands through RunCommand. A DbError from any command
 * therefore cancels pending edits, re-reads the grid and is shown in a box. The grid's current row
 * and the data set's record number are kept in step both ways: currentRowChanged moves the data
 * set, FollowRecord moves the grid, and m_syncing stops each from feeding the other. Lists come
 * from DBModule. FormShow reopens the list in SendDBName when ListGiven is set, and search, sort
 * and field changes reapply a condition and show the data source again.
 */
#include "datalist/DBAdminFrm.h"

#include "datalist/DBModule.h"
#include "datalist/DBRangeFrm.h"
#include "datalist/DBSearchFrm.h"
#include "datalist/DBSortFrm.h"
#include "datalist/DataListAccess.h"
#include "datalist/FieldADDFrm.h"
#include "datalist/QV_DBUpdateFrm.h"
#include "datalist/QV_OpenTableDialog.h"
#include "datalist/WorkProgress.h"
#include "platform/Dialogs.h"
#include "platform/PathInMessage.h"
#include "platform/Paths.h"
#include "platform/ResourceBundle.h"
#include "platform/db/DataSet.h"
#include "platform/db/ListCondition.h"
#include "platform/db/ListFile.h"
#include "sheet/Explbtn.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_Common.h"
#include "sheet/QV_DBGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

using plat::db::DbError;
using plat::db::extensionOf;

namespace {

// One tool-row entry: the member that receives the created button, its object name, the caption
// used for both label and tooltip, and the resource picture name.
struct ToolDef {
    TExplBtn *TDBAdminFrm::*button;
    const char *name;
    const char *caption;
    const char *picture;
};

// The order here must match the handlers array in BuildToolBar, which is read by position.
const ToolDef kTools[] = {
    {&TDBAdminFrm::qvOpenBtn, "qvOpenBtn", "열기", "ICON_DBOPEN"},
    {&TDBAdminFrm::qvSaveBtn, "qvSaveBtn", "엑셀로 저장", "ICON_SAVE"},
    {&TDBAdminFrm::qvInputBtn, "qvInputBtn", "입력", "ICON_NEW"},
    {&TDBAdminFrm::qvModifyBtn, "qvModifyBtn", "수정", "ICON_TEXT"},
    {&TDBAdminFrm::qvDeleteBtn, "qvDeleteBtn", "삭제", "ICON_CUT"},
    {&TDBAdminFrm::qvSelectAllBtn, "qvSelectAllBtn", "전체선택", "ICON_SHAPETABLE"},
    {&TDBAdminFrm::qvSendDataBtn, "qvSendDataBtn", "자료보내기", "ICON_DBMANAGE"},
    {&TDBAdminFrm::qvZipSearchBtn, "qvZipSearchBtn", "우편번호", "ICON_ZIPCODE"},
    {&TDBAdminFrm::qvSendZipBarcodeBtn, "qvSendZipBarcodeBtn", "우편바코드", "ICON_ZIPBARCODE"},
    {&TDBAdminFrm::qvSend12DBarcodeBtn, "qvSend12DBarcodeBtn", "1,2차원 바코드", "ICON_BARCODE2D"},
    {&TDBAdminFrm::qvSendEAN14BarcodeBtn, "qvSendEAN14BarcodeBtn", "물류(EAN14)바코드", "ICON_BARCODE"},
    {&TDBAdminFrm::qvCloseBtn, "qvCloseBtn", "닫기", "ICON_TOBACK"},
};

// Returns a 24 by 24 ARGB picture for state 0 (normal), 1 (focus) or any other value (pressed). A
// missing resource becomes a flat grey square, so every button still gets a size.
QImage toolPicture(const char *name, int state)
{
    QImage img = plat::ResourceBundle::picture(QLatin1String(name));
    if (img.isNull()) {
        img = QImage(24, 24, QImage::Format_ARGB32);
        img.fill(QColor(0xE0, 0xE0, 0xE0));
    }
    // KeepAspectRatio can leave one side under 24 for a picture that is not square; the button
    // takes its fixed size from this normal image.
    img = img.scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32);
    if (state == 0)
        return img;
    // Focus: lighter; pressed: darker.
    for (int y = 0; y < img.height(); ++y) {
        // Format_ARGB32 guarantees each scan line is a run of QRgb values, so the line can be
        // edited in place.
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = QColor::fromRgba(line[x]);
            // lighter(130) and darker(130) change brightness by a factor of 1.3, and rgba() keeps
            // the pixel's alpha.
            line[x] = (state == 1 ? c.lighter(130) : c.darker(130)).rgba();
        }
    }
    return img;
}

// A caption label that acts as its button: the hand cursor and the focus
// picture while the mouse is over it, the button's command on a click.
class ToolCaption : public QLabel {
public:
    // m_button must outlive the label; both are children of the tool panel.
    ToolCaption(const QString &text, TExplBtn *button, QWidget *parent) : QLabel(text, parent), m_button(button) {}
    std::function<void()> onClick;

protected:
    // Hovering the caption shows the button's focus picture, just as hovering the button would.
    void enterEvent(QEnterEvent *) override
    {
        setCursor(Qt::PointingHandCursor);
        m_button->SetImageState(1);
    }
    void leaveEvent(QEvent *) override
    {
        m_button->SetImageState(0);
        unsetCursor();
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // A click counts only when the left button is released inside the label, so dragging off
        // the label cancels it.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick)
            onClick();
    }

private:
    TExplBtn *m_button;
};

// Excel lists are recognised by file extension alone, compared in its dotted form.
bool isExcel(const QString &path)
{
    const QString ext = extensionOf(path);
    return ext == QLatin1String(".xls") || ext == QLatin1String(".xlsx");
}

} // namespace

TDBAdminFrm::TDBAdminFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DBAdminFrm"));
    setWindowTitle(QStringLiteral("데이터 목록 관리"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    layout->setMenuBar(MainMenu1);
    pnl_TopTools = new QWidget(this);
    pnl_TopTools->setObjectName(QStringLiteral("pnl_TopTools"));
    // A fixed height keeps the tool row from growing when the window is resized; the grid takes
    // the stretch.
    pnl_TopTools->setFixedHeight(28);
    layout->addWidget(pnl_TopTools);
    QV_DBGrid1 = new TQV_DBGrid(this);
    QV_DBGrid1->setObjectName(QStringLiteral("QV_DBGrid1"));
    layout->addWidget(QV_DBGrid1, 1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // The three panels are a narrow spacer, the hint text, and the record counter filled by
    // QV_DBGrid1KeyUp. Only the counter takes stretch.
    const int widths[3] = {10, 600, 50};
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(StatusBar1);
        StatusPanels[i]->setMinimumWidth(widths[i]);
        StatusBar1->addWidget(StatusPanels[i], i == 2 ? 1 : 0);
    }
    StatusPanels[1]->setText(QStringLiteral("데이터를 선택할 때 Ctrl(낱개) 또는 Shift(영역)키를 이용하면 편리합니다."));
    layout->addWidget(StatusBar1);
    // The list is kept hidden and is not added to the layout.
    Lst_CheckFields = new QListWidget(this);
    Lst_CheckFields->setObjectName(QStringLiteral("Lst_CheckFields"));
    Lst_CheckFields->hide();
    // Created without a parent, so the destructor deletes it.
    QV_OpenTableDialog1 = new TQV_OpenTableDialog;

    QFont gridFont(QStringLiteral("굴림"));
    gridFont.setPixelSize(12);
    QV_DBGrid1->setFont(gridFont);
    QV_DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    QV_DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // AnyKeyPressed lets typing start an edit in the current cell directly.
    QV_DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                | QAbstractItemView::AnyKeyPressed);
    QV_DBGrid1->dataModel()->setEditable(true);
    QV_DBGrid1->horizontalHeader()->setSectionsMovable(false);
    QV_DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse and wheel events arrive at the viewport while key events arrive at the grid, so both
    // are filtered.
    QV_DBGrid1->installEventFilter(this);
    QV_DBGrid1->viewport()->installEventFilter(this);
    connect(QV_DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // m_syncing is set while this window moves the grid itself, so that move is not
                // sent back. The data set follows only in Browse state, so a row change never
                // moves off a pending insert or edit.
                if (m_syncing || !current.isValid() || !ListOpen())
                    return;
                plat::db::DataSet *ds = QV_DBGrid1->DataSet();
                // Grid rows count from 0 and record numbers from 1: row 4 is record 5.
                if (ds->state() == plat::db::DataSet::State::Browse)
                    ds->setRecNo(current.row() + 1);
            });

    // A grid edit posts its record: what the write has to tell comes after.
    connect(QV_DBGrid1->dataModel(), &QAbstractItemModel::dataChanged, this, [this] { TellNotices(); });
    // The list read again under the grid (told by the grid): back to its record.
    connect(QV_DBGrid1->dataModel(), &DataSetModel::readAgain, this, [this] { FollowRecord(); });

    // The tool row must exist before FormCreate, which resets the buttons on pnl_TopTools.
    BuildToolBar();
    BuildMenus();
    // The request point is in viewport coordinates and is mapped to global coordinates for the
    // pop-up.
    connect(QV_DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { DBGridPopup->popup(QV_DBGrid1->viewport()->mapToGlobal(p)); });
    CreateFileDialogs();
    FormCreate();
}

TDBAdminFrm::~TDBAdminFrm()
{
    delete QV_OpenTableDialog1;
}

void TDBAdminFrm::BuildToolBar()
{
    auto *row = new QHBoxLayout(pnl_TopTools);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    // Read in step with kTools by position. The open command is followed by AfterOpen both here
    // and in the menu.
    const std::function<void()> handlers[] = {
        [this] { qvOpenBtnClick(); AfterOpen(); },
        [this] { qvSaveBtnClick(); },
        [this] { qvInputBtnClick(); },
        [this] { qvModifyBtnClick(); },
        [this] { qvDeleteBtnClick(); },
        [this] { qvSelectAllBtnClick(); },
        [this] { qvSendDataBtnClick(); },
        [this] { qvZipSearchBtnClick(); },
        [this] { qvSendZipBarcodeBtnClick(); },
        [this] { qvSend12DBarcodeBtnClick(); },
        [this] { qvSendEAN14BarcodeBtnClick(); },
        [this] { qvCloseBtnClick(); },
    };
    int i = 0;
    for (const ToolDef &d : kTools) {
        auto *btn = new TExplBtn(pnl_TopTools);
        btn->setObjectName(QLatin1String(d.name));
        btn->SetNormalImage(toolPicture(d.picture, 0));
        btn->SetFocusImage(toolPicture(d.picture, 1));
        btn->SetPressImage(toolPicture(d.picture, 2));
        // Each button is exactly the size of its normal picture.
        btn->setFixedSize(btn->NormalImage().size());
        btn->setToolTip(QString::fromUtf8(d.caption));
        this->*(d.button) = btn;
        auto *label = new ToolCaption(QString::fromUtf8(d.caption), btn, pnl_TopTools);
        label->setObjectName(QStringLiteral("lbl_") + QLatin1String(d.name));
        // i advances once per tool, so the button and its caption share one wrapped command that
        // goes through RunCommand.
        const std::function<void()> run = [this, command = handlers[i++]] { RunCommand(command); };
        btn->OnClick = [run](QObject *) { run(); };
        label->onClick = run;
        row->addWidget(btn);
        row->addWidget(label);
        row->addSpacing(6);
    }
    row->addStretch(1);
}

void TDBAdminFrm::BuildMenus()
{
    // Every menu entry also goes through RunCommand and shares its DbError handling with the tool
    // row.
    const auto item = [this](QMenu *menu, QAction *&action, const char *name, const char *caption,
                             std::function<void()> run) {
        action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, [this, run] { RunCommand(run); });
    };
    QMenu *file = MainMenu1->addMenu(QStringLiteral("파일(&F)"));
    file->setObjectName(QStringLiteral("mnFile"));
    item(file, mnOpen, "mnOpen", "목록 열기", [this] { qvOpenBtnClick(); AfterOpen(); });
    item(file, mnSave, "mnSave", "엑셀파일로 저장하기", [this] { qvSaveBtnClick(); });
    file->addSeparator();
    item(file, mnClose, "mnClose", "끝내기", [this] { qvCloseBtnClick(); });

    QMenu *edit = MainMenu1->addMenu(QStringLiteral("편집(&E)"));
    edit->setObjectName(QStringLiteral("mnEdit"));
    item(edit, mnInput, "mnInput", "입력", [this] { qvInputBtnClick(); });
    item(edit, mnModify, "mnModify", "수정", [this] { qvModifyBtnClick(); });
    item(edit, mnDelete, "mnDelete", "삭제", [this] { qvDeleteBtnClick(); });
    item(edit, mnSelectAll, "mnSelectAll", "전체선택", [this] { qvSelectAllBtnClick(); });

    QMenu *data = MainMenu1->addMenu(QStringLiteral("자료(&D)"));
    data->setObjectName(QStringLiteral("mnData"));
    item(data, mnSearch, "mnSearch", "데이터 검색및 변환", [this] { mnSearchClick(); });
    item(data, mnAlign, "mnAlign", "정렬", [this] { mnAlignClick(); });
    data->addSeparator();
    item(data, mnADDField, "mnADDField", "필드추가", [this] { mnADDFieldClick(); });
    item(data, mnUDTField, "mnUDTField", "필드수정", [this] { mnUDTFieldClick(); });
    data->addSeparator();
    item(data, mnFirst, "mnFirst", "처음데이터", [this] { mnFirstClick(); });
    item(data, mnPrior, "mnPrior", "이전데이터", [this] { mnPriorClick(); });
    item(data, mnNext, "mnNext", "다음데이터", [this] { mnNextClick(); });
    item(data, mnLast, "mnLast", "마지막데이터", [this] { mnLastClick(); });

    QMenu *tools = MainMenu1->addMenu(QStringLiteral("도구(&B)"));
    tools->setObjectName(QStringLiteral("mnTools"));
    item(tools, mnZipSearch, "mnZipSearch", "우편번호 찾기", [this] { qvZipSearchBtnClick(); });
    // The table group command can change the data source, so the grid is rebound afterwards.
    item(tools, mnTableGroup, "mnTableGroup", "테이블그룹관리(MDB, 엑셀)", [this] { mnTableGroupClick(); ShowDataSource(); });
    item(tools, mnInputZipCode, "mnInputZipCode", "우편번호 일괄입력", [this] { mnInputZipCodeClick(); });
    item(tools, mnAddrFile, "mnAddrFile", "등기 접수 파일 만들기", [this] { mnAddrFileClick(); });

    QMenu *label = MainMenu1->addMenu(QStringLiteral("라벨(&L)"));
    label->setObjectName(QStringLiteral("mnLabel"));
    item(label, mnSendData, "mnSendData", "라벨로 자료보내기", [this] { qvSendDataBtnClick(); });
    item(label, mnSendZipBarcode, "mnSendZipBarcode", "우편번호 바코드 지정", [this] { qvSendZipBarcodeBtnClick(); });
    item(label, mnSend12DBarcode, "mnSend12DBarcode", "1,2차원 바코드 지정", [this] { qvSend12DBarcodeBtnClick(); });
    item(label, mnSendEAN14Barcode, "mnSendEAN14Barcode", "물류(EAN14) 바코드 지정",
         [this] { qvSendEAN14BarcodeBtnClick(); });
    item(label, mnRange, "mnRange", "인쇄범위 설정", [this] { mnRangeClick(); });

    QMenu *help = MainMenu1->addMenu(QStringLiteral("도움말(&H)"));
    help->setObjectName(QStringLiteral("mnHelpMenu"));
    item(help, mnHelp, "mnHelp", "데이터 목록 도움말", [this] { mnHelpClick(); });

    DBGridPopup = new QMenu(this);
    DBGridPopup->setObjectName(QStringLiteral("DBGridPopup"));
    item(DBGridPopup, miCut, "miCut", "잘라내기", [this] { miCutClick(); });
    item(DBGridPopup, miCopy, "miCopy", "복사", [this] { miCopyClick(); });
    item(DBGridPopup, miPaste, "miPaste", "붙여넣기", [this] { miPasteClick(); });
    item(DBGridPopup, miDelete, "miDelete", "삭제", [this] { qvDeleteBtnClick(); });
    // Paste stays disabled until miCopyClick has filled CopyBuffer.
    miPaste->setEnabled(false);
}

void TDBAdminFrm::FormCreate()
{
    // Resets the window's list state: no sort clause, a 1D barcode at type 0, no barcode field, no
    // pending list and no search made yet.
    SortClause.clear();
    ResetToolButtons(pnl_TopTools);
    BarcodeDimension = QStringLiteral("1D");
    BarcodeTypeIndex = 0;
    BarcodeFieldName.clear();
    LabelDatPath = plat::programFolder() + QStringLiteral("/Label.Dat");
    ListGiven = false;
    QV_DBGrid1->Timer()->stop();
    ListSearched = false;
    // The window first gets 90% of the available screen from its top-left corner and is then
    // maximised; this geometry is the size it restores to.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(QRect(screen->availableGeometry().topLeft(), screen->availableGeometry().size() * 9 / 10));
    setWindowState(windowState() | Qt::WindowMaximized);
    ApplyFormFont(this, plat::programFolder() + QStringLiteral("/formlang.dat"));
    // The grid font is set again after ApplyFormFont, so the form-wide font does not replace the
    // grid's 12-pixel font.
    QV_DBGrid1->setFont([] {
        QFont f(QStringLiteral("굴림"));
        f.setPixelSize(12);
        return f;
    }());
}

bool TDBAdminFrm::ListOpen() const
{
    return QV_DBGrid1->DataSet() && QV_DBGrid1->DataSet()->isOpen();
}

void TDBAdminFrm::ShowDataSource()
{
    // Without DBModule the grid shows nothing. The grid is rebound with m_syncing set, so the row
    // change this causes does not move the data set.
    plat::db::DataSet *ds = DBModule ? DBModule->DB_DataSource.dataSet : nullptr;
    m_syncing = true;
    QV_DBGrid1->SetDataSet(ds);
    m_syncing = false;
    // Excel lists get column widths worked out from their contents at the grid's pixel size.
    if (ds && ds->isOpen() && isExcel(SendDBName.FileName)) {
        const QVector<int> widths = SizeGridColumns(*ds, QV_DBGrid1->font().pixelSize());
        for (int i = 0; i < widths.size(); ++i)
            QV_DBGrid1->setColumnWidth(i, widths[i]);
    }
    // The grid is moved to the data set's record, then anything the list has to report is told.
    FollowRecord();
    TellNotices();
}

void TDBAdminFrm::RunCommand(const std::function<void()> &command)
{
    try {
        plat::db::memoryChecked(command);
    } catch (const DbError &e) {
        // Told in a box; the window stays open on what it shows.
        plat::db::DataSet *ds = QV_DBGrid1->DataSet();
        // An insert or edit left open by the failed command is cancelled, and grid updates
        // switched off by a command such as the text replace are switched back on. The grid then
        // re-reads and follows the record before the error is shown.
        if (ds && ds->isOpen() && ds->state() != plat::db::DataSet::State::Browse)
            ds->cancel();
        QV_DBGrid1->setUpdatesEnabled(true);
        QV_DBGrid1->dataModel()->refresh();
        FollowRecord();
        // Out-of-memory errors get their own caption; every other DbError goes through
        // ShowListError.
        if (e.kind() == DbError::Kind::OutOfMemory)
            plat::MessageBox(e.message(), QStringLiteral("메모리 부족"), plat::MB_OK | plat::MB_ICONERROR, this);
        else
            ShowListError(e);
    }
}

void TDBAdminFrm::ShowListError(const DbError &e)
{
    plat::MessageBox(e.message(), QStringLiteral("에러"), plat::MB_OK | plat::MB_ICONERROR, this);
}

void TDBAdminFrm::TellNotices()
{
    QV_DBGrid1->TellNotices();
}

void TDBAdminFrm::AfterOpen()
{
    // Field menus change only when some list is open, and are disabled for Excel lists. The data
    // source is shown either way.
    if (ListOpen() || (DBModule && DBModule->DB_DataSource.dataSet && DBModule->DB_DataSource.dataSet->isOpen()))
        SetFieldMenus(!isExcel(SendDBName.FileName));
    ShowDataSource();
}

void TDBAdminFrm::FollowRecord()
{
    if (!ListOpen())
        return;
    // There is nothing to follow when the data set has no current record (recNo 0 or less).
    const int recNo = QV_DBGrid1->DataSet()->recNo();
    if (recNo <= 0)
        return;
    m_syncing = true;
    // The grid's current column is kept, and -1 when there is none becomes column 0. NoUpdate
    // moves the current cell without changing the marked rows.
    const QModelIndex idx = QV_DBGrid1->model()->index(recNo - 1, std::max(0, QV_DBGrid1->currentIndex().column()));
    QV_DBGrid1->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
    QV_DBGrid1->scrollTo(idx);
    m_syncing = false;
    QV_DBGrid1->viewport()->update();
}

// ---- showing and closing

void TDBAdminFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shows sent by the window system, such as a restore, do not run FormShow again. FormActivate
    // is posted so it runs after the window is on screen.
    if (!event->spontaneous()) {
        FormShow();
        QTimer::singleShot(0, this, [this] { FormActivate(); });
    }
}

bool TDBAdminFrm::event(QEvent *event)
{
    // Every activation calls FormActivate, which does work only while OpenOnActivate is set.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    // Escape is taken here, before QDialog handles it, so it closes through qvCloseBtnClick and
    // its text-list notice.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        qvCloseBtnClick();
        return true;
    }
    return QDialog::event(event);
}

void TDBAdminFrm::FormShow()
{
    if (!DBModule)
        return;
    // The open-table dialog is pointed at DBModule's connection, query and table each time the
    // window is shown.
    QV_OpenTableDialog1->ADOConnection = &DBModule->MDB_ADOConnection;
    QV_OpenTableDialog1->ADOQuery = &DBModule->MDB_ADOQuery;
    QV_OpenTableDialog1->Table = &DBModule->DB_Table;
    // ListGiven is cleared first, so each request reopens the list once, even when opening throws.
    if (ListGiven) {
        ListGiven = false;
        try {
            plat::db::memoryChecked([&] {
                if (plat::db::listKindOf(SendDBName.FileName) == plat::db::ListKind::Text) {
                    // A text list shows its imported table; it is imported
                    // again only when that table is not there.
                    const TSendDBName list = ConditionList();
                    DBModule->DB_DataSource.dataSet = &DBModule->DB_Table;
                    // If the working table file exists it is opened; otherwise the text file is
                    // imported to build it.
                    if (QFileInfo::exists(list.FileName)) {
                        QV_OpenTableDialog1->FileName = list.FileName;
                        QV_OpenTableDialog1->OpenParadox();
                    } else {
                        QV_OpenTableDialog1->FileName = SendDBName.FileName;
                        QV_OpenTableDialog1->ImportText();
                    }
                } else {
                    ReopenDataList(*DBModule, *QV_OpenTableDialog1, SendDBName);
                }
            });
        } catch (const DbError &e) {
            // The grid shows nothing rather than a list opened before.
            if (DBModule->DB_DataSource.dataSet)
                DBModule->DB_DataSource.dataSet->close();
            plat::ShowMessage(e.message());
        }
        // The list shown is the one the send windows bind.
        CurrentSendDBName = SendDBName;
        SetFieldMenus(!isExcel(SendDBName.FileName));
    }
    ShowDataSource();
}

void TDBAdminFrm::FormActivate()
{
    // Cleared before running, so an activation that happens while the open dialog is up does not
    // start a second open.
    if (!OpenOnActivate)
        return;
    OpenOnActivate = false;
    RunCommand([this] {
        qvOpenBtnClick();
        AfterOpen();
    });
}

void TDBAdminFrm::qvCloseBtnClick()
{
    TellWhereTextListChangesAre();
    done(plat::mrCancel);
}

void TDBAdminFrm::reject()
{
    // Closing by the window's close button goes through reject and so gives the same notice as the
    // close tool.
    TellWhereTextListChangesAre();
    QDialog::reject();
}

void TDBAdminFrm::TellWhereTextListChangesAre()
{
    const QString text = plat::db::textListOf(SendDBName.FileName);
    // Only a text list whose working table has changed is reported; other lists close without a
    // message.
    if (text.isEmpty() || !plat::db::workingTableState(text).tableChanged)
        return;
    plat::MessageBox(QStringLiteral("변경한 내용은 텍스트 파일 '%1'이(가) 아니라 작업 표에 저장되어 있습니다.\n"
                                    "작업 표: %2\n이 텍스트 파일을 다시 열 때 작업 표를 그대로 쓸지 묻습니다.")
                         .arg(plat::pathInMessage(QFileInfo(text).fileName()),
                              plat::pathInMessage(QDir::toNativeSeparators(plat::db::workingTableOf(text)))),
                     QStringLiteral("텍스트 목록"), plat::MB_OK | plat::MB_ICONINFORMATION, this);
}

// ---- editing

void TDBAdminFrm::qvInputBtnClick()
{
    if (!ListOpen())
        return;
    // A new update form is made with this window as parent on each call. AddMode with prior and
    // next disabled makes it add records.
    DBUpdateFrm = new TQV_DBUpdateFrm(QV_DBGrid1->DataSet(), this);
    DBUpdateFrm->PriorBtn->setEnabled(false);
    DBUpdateFrm->NextBtn->setEnabled(false);
    // The add button caption is read from Label.Dat, section Common.
    DBUpdateFrm->AddBtn->setText(ReadIniString(LabelDatPath, QStringLiteral("Common"), QStringLiteral("AddBtn")));
    DBUpdateFrm->DataGrid = QV_DBGrid1;
    DBUpdateFrm->AddMode = true;
    plat::runModal(*DBUpdateFrm);
    QV_DBGrid1->dataModel()->refresh();
    FollowRecord();
    TellNotices();
}

void TDBAdminFrm::qvModifyBtnClick()
{
    if (!ListOpen())
        return;
    DBUpdateFrm = new TQV_DBUpdateFrm(QV_DBGrid1->DataSet(), this);
    DBUpdateFrm->PriorBtn->setEnabled(true);
    DBUpdateFrm->NextBtn->setEnabled(true);
    DBUpdateFrm->AddBtn->setText(ReadIniString(LabelDatPath, QStringLiteral("Common"), QStringLiteral("MOdifyBtn")));
    DBUpdateFrm->DataGrid = QV_DBGrid1;
    DBUpdateFrm->AddMode = false;
    // LoadRecord fills the form from the current record before it is shown; prior and next let the
    // user walk through the records.
    DBUpdateFrm->LoadRecord();
    plat::runModal(*DBUpdateFrm);
    QV_DBGrid1->dataModel()->refresh();
    FollowRecord();
    TellNotices();
}

QVector<int> TDBAdminFrm::SelectedRecNos() const
{
    QVector<int> out;
    // Rows become record numbers (row + 1) sorted ascending, whatever order they were marked in:
    // marking rows 7, 2 and 4 gives 3, 5 and 8.
    for (const QModelIndex &i : QV_DBGrid1->selectionModel()->selectedRows())
        out.append(i.row() + 1);
    std::sort(out.begin(), out.end());
    return out;
}

void TDBAdminFrm::SelectCurrentRow()
{
    if (!ListOpen() || QV_DBGrid1->DataSet()->recNo() <= 0)
        return;
    const QModelIndex idx = QV_DBGrid1->model()->index(QV_DBGrid1->DataSet()->recNo() - 1, 0);
    QV_DBGrid1->selectionModel()->select(idx, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TDBAdminFrm::qvDeleteBtnClick()
{
    if (!ListOpen())
        return;
    const auto ini = [this](const char *key) {
        return ReadIniString(LabelDatPath, QStringLiteral("DBAdmin"), QLatin1String(key));
    };
    // Excel lists refuse deletion with a message read from Label.Dat.
    if (isExcel(SendDBName.FileName)) {
        plat::MessageBox(ini("DelXLS"), ini("DelXLSCaption"), plat::MB_OK, this);
        return;
    }
    if (plat::MessageBox(ini("DelData"), ini("DelDataCaption"), plat::MB_YESNO | plat::MB_ICONQUESTION, this) != plat::IDYES)
        return;
    // No marked row means nothing is deleted, even after the user has confirmed.
    const QVector<int> recNos = SelectedRecNos();
    if (recNos.isEmpty())
        return;
    plat::db::DataSet *ds = QV_DBGrid1->DataSet();
    QStringList refused;
    // From the last: the record numbers before each one stay as they were.
    for (auto it = recNos.crbegin(); it != recNos.crend(); ++it) {
        // A record number past the current count is skipped.
        if (*it > ds->recordCount())
            continue;
        ds->setRecNo(*it);
        try {
            ds->remove();
        } catch (const DbError &e) {
            // Each distinct message is kept once, so ten rows failing for the same reason give one
            // line.
            if (!refused.contains(e.message()))
                refused << e.message();
        }
    }
    QV_DBGrid1->dataModel()->refresh();
    FollowRecord();
    // A row that cannot be deleted is skipped; why is told once at the end
    // rather than not at all.
    if (!refused.isEmpty())
        plat::ShowMessage(refused.join(QLatin1Char('\n')));
    TellNotices();
}

void TDBAdminFrm::qvSelectAllBtnClick()
{
    if (!ListOpen())
        return;
    plat::db::DataSet *ds = QV_DBGrid1->DataSet();
    // Rows 0 to count-1 of column 0 are selected with the Rows flag, so whole rows are marked.
    if (ds->recordCount() > 0)
        QV_DBGrid1->selectionModel()->select(
            QItemSelection(QV_DBGrid1->model()->index(0, 0), QV_DBGrid1->model()->index(ds->recordCount() - 1, 0)),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The last record becomes current, as a walk to the end would leave it.
    ds->last();
    FollowRecord();
}

// ---- conditions

TSendDBName TDBAdminFrm::ConditionList() const
{
    TSendDBName list = SendDBName;
    // A text list is shown from the table it was imported into.
    if (plat::db::listKindOf(list.FileName) == plat::db::ListKind::Text)
        list.FileName = plat::db::workingTableOf(list.FileName);
    return list;
}

void TDBAdminFrm::RunCondition(const QString &condition)
{
    if (!DBModule)
        return;
    TSendDBName list = ConditionList();
    try {
        // The condition is applied to a copy. SendDBName takes only the new condition, keeps its
        // own file name, and changes only when ApplyCondition does not throw; the grid is shown
        // again either way.
        ApplyCondition(*DBModule, list, condition);
        SendDBName.Condition = list.Condition;
    } catch (const DbError &e) {
        plat::ShowMessage(e.message());
    }
    ShowDataSource();
}

QString TDBAdminFrm::BuildLikeTerms(const QString &field, const QString &searchText)
{
    return plat::db::likeTermsCondition(field, searchText);
}

void TDBAdminFrm::mnSearchClick()
{
    if (!ListOpen())
        return;
    TDBSearchFrm dlg(this);
    dlg.DataGrid = QV_DBGrid1;
    dlg.LoadFieldNames();
    if (plat::runModal(dlg) != plat::mrOk)
        return;
    const QString field = dlg.Cbo_SearchField->currentText();
    // SearchMode 1 filters the list by a like condition on the chosen field. SearchMode 2 replaces
    // text in that field across the records after asking.
    if (dlg.SearchMode == 1) {
        RunCondition(BuildLikeTerms(field, dlg.Edt_SearchText->text()));
    } else if (dlg.SearchMode == 2) {
        const QString before = dlg.Edt_BeforeString->text(), after = dlg.Edt_AfterString->text();
        const QString question = QLatin1Char('"') + field + QStringLiteral("\" 필드의 문자 \"") + before
                                 + QStringLiteral("\" 를 문자 \"") + after + QStringLiteral("\" 로 변환 하시겠습니까? ");
        if (plat::MessageBox(question, QStringLiteral("문자 변환"), plat::MB_YESNO | plat::MB_ICONQUESTION, this)
            == plat::IDYES) {
            plat::db::DataSet *ds = QV_DBGrid1->DataSet();
            // Grid updates stay off for the walk and are switched back on afterwards, even after
            // an error.
            QV_DBGrid1->setUpdatesEnabled(false);
            // The records change in memory and the list is written once;
            // a long run shows how far it is and can be stopped.
            QStringList refused;
            try {
                RunWithProgress(this, QStringLiteral("문자 변환"), QStringLiteral("데이터를 변환하고 있습니다."),
                                ds->recordCount(), [&](const plat::db::Progress &progress) {
                                    refused = ReplaceFieldText(*ds, field, before, after, progress);
                                });
            } catch (const DbError &e) {
                plat::ShowMessage(e.message());
            }
            QV_DBGrid1->setUpdatesEnabled(true);
            QV_DBGrid1->dataModel()->refresh();
            FollowRecord();
            QV_DBGrid1KeyUp(); // the record the walk ended on
            // At most the first 20 refused records are listed.
            if (!refused.isEmpty())
                plat::ShowMessage(QStringLiteral("다음 레코드는 바꾸지 못했습니다.\n") + refused.mid(0, 20).join(QLatin1Char('\n')));
            TellNotices();
        }
    }
    // Set after any confirmed search dialog, whether it filtered, replaced, or had the replace
    // declined.
    ListSearched = true;
}

void TDBAdminFrm::mnAlignClick()
{
    if (!ListOpen())
        return;
    TDBSortFrm dlg(this);
    dlg.DataGrid = QV_DBGrid1;
    dlg.LoadFieldNames();
    if (plat::runModal(dlg) != plat::mrOk)
        return;
    // SortClause is kept in the window and applied as the list's condition; Cbo_Sort index 1
    // passes true as the second argument.
    SortClause = plat::db::sortCondition(dlg.Cbo_SearchField->currentText(), dlg.Cbo_Sort->currentIndex() == 1);
    RunCondition(SortClause);
}

void TDBAdminFrm::mnRangeClick()
{
    if (!ListOpen())
        return;
    TDBRangeFrm dlg(this);
    dlg.DataGrid = QV_DBGrid1;
    dlg.SetRecordLimits();
    if (plat::runModal(dlg) != plat::mrOk)
        return;
    plat::db::DataSet *ds = QV_DBGrid1->DataSet();
    const int end = dlg.Spe_End->value();
    // Marks records from Spe_Start to Spe_End inclusive: start 3 and end 5 marks 3, 4 and 5. A
    // start past the end marks the start record alone, and the loop also stops when moveBy reports
    // no move at the last record.
    ds->setRecNo(dlg.Spe_Start->value());
    for (;;) {
        SelectCurrentRow();
        if (ds->recNo() >= end)
            break;
        if (ds->moveBy(1) == 0)
            break;
    }
    FollowRecord();
}

// Runs RunCondition with an empty condition, after the field layout has changed.
void TDBAdminFrm::ReloadList() { RunCondition(QString()); }

void TDBAdminFrm::SetFieldMenus(bool enabled)
{
    mnADDField->setEnabled(enabled);
    mnUDTField->setEnabled(enabled);
}

void TDBAdminFrm::mnADDFieldClick()
{
    // The menu check also stops calls made from elsewhere while the field menus are disabled for
    // Excel lists.
    if (!ListOpen() || !mnADDField->isEnabled())
        return;
    FieldADDFrm = new TFieldADDFrm(this);
    FieldADDFrm->SendDBName = ConditionList();
    FieldADDFrm->DataGrid = QV_DBGrid1;
    FieldADDFrm->AddMode = true;
    FieldADDFrm->InitFieldList();
    plat::runModal(*FieldADDFrm);
    // The list is reloaded so the grid shows the changed fields.
    ReloadList();
}

void TDBAdminFrm::mnUDTFieldClick()
{
    if (!ListOpen() || !mnUDTField->isEnabled())
        return;
    FieldADDFrm = new TFieldADDFrm(this);
    FieldADDFrm->SendDBName = ConditionList();
    FieldADDFrm->DataGrid = QV_DBGrid1;
    FieldADDFrm->AddMode = false;
    FieldADDFrm->InitFieldList();
    plat::runModal(*FieldADDFrm);
    ReloadList();
}

// ---- moving

void TDBAdminFrm::mnFirstClick()
{
    if (ListOpen()) {
        // Each move is followed by FollowRecord and a status refresh, so grid and counter show the
        // new record.
        QV_DBGrid1->DataSet()->first();
        FollowRecord();
        QV_DBGrid1KeyUp();
    }
}

void TDBAdminFrm::mnPriorClick()
{
    if (ListOpen()) {
        QV_DBGrid1->DataSet()->prior();
        FollowRecord();
        QV_DBGrid1KeyUp();
    }
}

void TDBAdminFrm::mnNextClick()
{
    if (ListOpen()) {
        QV_DBGrid1->DataSet()->next();
        FollowRecord();
        QV_DBGrid1KeyUp();
    }
}

void TDBAdminFrm::mnLastClick()
{
    if (ListOpen()) {
        QV_DBGrid1->DataSet()->last();
        FollowRecord();
        QV_DBGrid1KeyUp();
    }
}

void TDBAdminFrm::mnHelpClick()
{
    // The help file name is read from Label.Dat, section Help.
    OpenProgramFile(ReadIniString(LabelDatPath, QStringLiteral("Help"), QStringLiteral("DBHelp")));
}

// ---- copy and paste

void TDBAdminFrm::miCopyClick()
{
    if (!ListOpen())
        return;
    plat::db::DataSet *ds = QV_DBGrid1->DataSet();
    CopyBuffer.clear();
    for (int i = 0; i < ds->fieldCount(); ++i) {
        const plat::db::Field &f = ds->field(i);
        // Empty field text is stored as an empty QString, so paste can clear that field instead of
        // setting a value.
        CopyBuffer.append(f.asString().isEmpty() ? QVariant(QString()) : f.value());
    }
    miPaste->setEnabled(true);
}

void TDBAdminFrm::miPasteClick()
{
    if (!ListOpen() || !miPaste->isEnabled())
        return;
    plat::db::DataSet *ds = QV_DBGrid1->DataSet();
    try {
        // Paste always appends a new record rather than overwriting the current one.
        ds->append();
        // Fields past the copied record stay empty.
        for (int i = 0; i < ds->fieldCount() && i < CopyBuffer.size(); ++i) {
            const QVariant &v = CopyBuffer[i];
            // An empty QString marks a field that was empty when copied.
            if (v.typeId() == QMetaType::QString && v.toString().isEmpty())
                ds->field(i).clear();
            else
                ds->field(i).setValue(v);
        }
        ds->post();
    } catch (const DbError &e) {
        // A failed append or post is cancelled, so no half-filled record stays in edit.
        ds->cancel();
        plat::ShowMessage(e.message());
    }
    QV_DBGrid1->dataModel()->refresh();
    // The selection is cleared so the earlier marked rows do not stay marked alongside the new
    // record.
    QV_DBGrid1->clearSelection();
    FollowRecord();
    TellNotices();
}

void TDBAdminFrm::miCutClick()
{
    // Cut copies the current record, then deletes the marked rows after the usual question. An
    // Excel list or a declined delete keeps the copy but deletes nothing.
    miCopyClick();
    qvDeleteBtnClick();
}

// ---- grid mouse, keys and wheel

void TDBAdminFrm::QV_DBGrid1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (ListOpen()) {
        plat::db::DataSet *ds = QV_DBGrid1->DataSet();
        const bool anySelected = QV_DBGrid1->selectionModel()->hasSelection();
        // Shift-click marks every record from the clicked record r to anchor a, stepping toward a,
        // and ends with the anchor current. For example, a click on record 8 with anchor 3 marks
        // 8, 7, 6, 5, 4 and 3.
        if (button == Qt::LeftButton && (modifiers & Qt::ShiftModifier) && anySelected) {
            SelectCurrentRow();
            // With no anchor yet, record 1 serves as the anchor.
            if (AnchorRecNo == 0)
                AnchorRecNo = 1;
            // An anchor past the list shown (a search made it shorter) ends
            // the walk at its last record.
            const int a = std::min<int>(AnchorRecNo, ds->recordCount());
            const int r = ds->recNo();
            while (ds->recNo() != a) {
                SelectCurrentRow();
                if (ds->moveBy(r < a ? 1 : -1) == 0)
                    break;
            }
            SelectCurrentRow();
            FollowRecord();
        } else if (button != Qt::RightButton && anySelected) {
            // A click that is not a right click, made while rows are marked, sets the anchor to
            // the clicked record.
            AnchorRecNo = quint16(ds->recNo());
        }
    }
    QV_DBGrid1KeyUp();
}

void TDBAdminFrm::QV_DBGrid1KeyUp()
{
    // The counter shows 0 when no list is open; the words around the number come from Label.Dat.
    const int recNo = ListOpen() ? QV_DBGrid1->DataSet()->recNo() : 0;
    StatusPanels[2]->setText(ReadIniString(LabelDatPath, QStringLiteral("DBAdmin"), QStringLiteral("Record"))
                             + QLatin1Char(' ') + QString::number(recNo) + QLatin1Char(' ')
                             + ReadIniString(LabelDatPath, QStringLiteral("DBAdmin"), QStringLiteral("Number")));
}

bool TDBAdminFrm::WheelMovesRecord(int delta)
{
    // The first data grid of the window that has the focus and a data set.
    for (TQV_DBGrid *grid : findChildren<TQV_DBGrid *>()) {
        if (!grid->hasFocus() || !grid->DataSet())
            continue;
        plat::db::DataSet *ds = grid->DataSet();
        // Wheel up (positive delta) moves one record back and wheel down one forward, whatever the
        // delta's size, and only in Browse state.
        if (ds->isOpen() && ds->state() == plat::db::DataSet::State::Browse && delta != 0) {
            ds->moveBy(delta > 0 ? -1 : 1);
            if (grid == QV_DBGrid1) {
                FollowRecord();
                QV_DBGrid1KeyUp();
            }
        }
        // The focused grid takes the wheel even when it cannot move, so the view does not scroll
        // instead.
        return true;
    }
    return false;
}

void TDBAdminFrm::wheelEvent(QWheelEvent *event)
{
    if (WheelMovesRecord(event->angleDelta().y()))
        event->accept();
    else
        QDialog::wheelEvent(event);
}

bool TDBAdminFrm::eventFilter(QObject *watched, QEvent *event)
{
    // Only the grid and its viewport are handled here; everything else goes to QDialog.
    const bool onGrid = watched == QV_DBGrid1 || watched == QV_DBGrid1->viewport();
    if (!onGrid)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        // A right click opens the pop-up menu and keeps the marked rows.
        if (watched == QV_DBGrid1->viewport() && me->button() == Qt::RightButton)
            return true;
        // Shift without Ctrl is the run-marking click; Ctrl-Shift clicks are left to the view.
        if (watched == QV_DBGrid1->viewport() && me->button() == Qt::LeftButton
            && (me->modifiers() & Qt::ShiftModifier) && !(me->modifiers() & Qt::ControlModifier)) {
            // Shift-click: the row becomes current; the window marks the run.
            const QModelIndex idx = QV_DBGrid1->indexAt(me->position().toPoint());
            if (idx.isValid()) {
                QV_DBGrid1->setFocus();
                QV_DBGrid1->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
            }
            // Swallowed so the view's own Shift selection does not happen; the run is marked on
            // release by QV_DBGrid1MouseUp.
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (watched == QV_DBGrid1->viewport()) {
            auto *me = static_cast<QMouseEvent *>(event);
            QDialog::eventFilter(watched, event);
            // Posted with a zero timer so it runs after the view has handled the release and moved
            // its current row.
            QTimer::singleShot(0, this, [this, b = me->button(), m = me->modifiers()] { QV_DBGrid1MouseUp(b, m); });
        }
        break;
    case QEvent::KeyRelease:
        // Key releases on the grid refresh the record counter after each keyboard move.
        if (watched == QV_DBGrid1)
            QV_DBGrid1KeyUp();
        break;
    case QEvent::Wheel:
        // A wheel on the viewport moves the record as a wheel on the window does, and is then
        // swallowed.
        if (WheelMovesRecord(static_cast<QWheelEvent *>(event)->angleDelta().y()))
            return true;
        break;
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}
