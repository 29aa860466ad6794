// The main window's side of the data lists: the Data list menu and its tool
// buttons, the objects made from what the manager sends back, the two list
// grids, and the lists opened by file type.
#include "designer/MainForm.h"
#include "platform/PathInMessage.h"

#include "datalist/DBAdminFrm.h"
#include "datalist/DataListAccess.h"
#include "datalist/DBModule.h"
#include "datalist/MakeDBFrm.h"
#include "datalist/WorkProgress.h"
#include "objects/QV_2DBarcode.h"
#include "objects/QV_Barcode.h"
#include "objects/QV_GuideLabel.h"
#include "objects/QV_SerialNumber.h"
#include "platform/Numbers.h"
#include "platform/Dialogs.h"
#include "platform/db/ListDataSet.h"
#include "sheet/Handles1.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_DBGrid.h"
#include "sheet/QV_WorkSpace.h"
#include "sheet/WorkLabel.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFontComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QMenu>
#include <QSet>
#include <QToolButton>

#include <algorithm>

using namespace plat::db;

namespace {

// Shown whenever a data-list command needs a work label and none is open.
const QString kNoLabel = QStringLiteral("작업하기를 원하는 라벨을 먼저 선택하십시오.");

// The data sets of one of the window's two lists.
struct ListSets {
    // References into TDBModule. The File_ members serve the data list and the bc_ members serve
    // the barcode list, and connectList picks among them by file type.
    AdoConnection &connection;
    AdoQuery &adoQuery;
    EngineTable &table;
    EngineQuery &query;
    DataSource &source;
};

ListSets dataSets(TDBModule &m)
{
    return {m.File_ADOConnection, m.File_ADOQuery, m.File_Table, m.File_Query, m.File_DataSource};
}

ListSets barcodeSets(TDBModule &m)
{
    return {m.bc_ADOConnection, m.bc_ADOQuery, m.bc_Table, m.bc_Query, m.bc_DataSource};
}

// Whether nothing taken covers r. An object that encloses r and is at least
// the size given (a frame, a background) lies beneath it.
bool isFreeSpot(const std::vector<QRect> &taken, const QRect &r, const QSize &beneath)
{
    // An overlapping rect blocks r unless it encloses r and meets the beneath size. With beneath
    // (0, 40), taken (0,0,200,100) and r (20,10,100,20), taken encloses r and is 100 high, so the
    // spot counts as free.
    return std::none_of(taken.begin(), taken.end(), [&](const QRect &t) {
        return t.intersects(r)
               && !(t.contains(r) && t.width() >= beneath.width() && t.height() >= beneath.height());
    });
}

// The pitch of the rows of sent field labels at a zoom (20 pixels at 100 %).
int sentRowPitch(int zoom)
{
    // zoom 100 gives 20 and zoom 50 gives 10. At zoom 1 the rounding gives 0, and the max lifts it
    // to 1.
    return std::max(1, int(plat::Round(20.0 * zoom / 100.0)));
}

// Whether the object is bound to a field of the data list.
bool boundToDataList(const ISheetObject *o)
{
    // Data-list fields only: objects bound to the barcode list are excluded.
    return o && !o->BoundField().isEmpty() && !o->BoundToBarcodeList();
}

// The row (20 pixels apart at 100 %, of the width given) of a sent field
// label inside a label of the height given: row from, or the next free one
// below it, or a free one above it; with none free, row from moved up into
// the label (overlaps then says so). Rows are told apart by their bands (the
// row pitch high), since below 100 % the labels are taller than the pitch;
// band is the band of the row returned.
QRect freeFieldRow(const std::vector<QRect> &taken, int from, int width, int zoom, int labelHeight,
                   bool &overlaps, QRect &band)
{
    // Rows are 20 high unless the label is lower; a label 12 high gives 12, and never less than 1.
    const int height = std::max(1, std::min(20, labelHeight));
    const int pitch = std::min(sentRowPitch(zoom), height);
    // Row tops start 10 below the label top: at zoom 100 they fall at 10, 30, 50 and so on; at
    // zoom 50 at 10, 20, 30.
    const auto rowTop = [zoom](int row) { return int(plat::Round(20.0 * row * zoom / 100.0)) + 10; };
    const auto rowAt = [&](int row) { return QRect(20, rowTop(row), width, height); };
    int rows = 0;
    // Counts the rows that fit whole. For a label 100 high at zoom 100 the bottoms fall at 30, 50,
    // 70, 90 and 110, so rows is 4.
    while (rowTop(rows) + height <= labelHeight)
        ++rows;
    overlaps = false;
    // The search starts at row from and wraps. With 4 rows and from 2 it tries 2, 3, 0, 1; any
    // from of 4 or more tries 0, 1, 2, 3.
    const int first = std::min(from, rows);
    for (int k = 0; k < rows; ++k) {
        const QRect r = rowAt(first + k < rows ? first + k : first + k - rows);
        band = QRect(r.left(), r.top(), r.width(), pitch);
        // Any object at least twice the row height that encloses the band counts as lying beneath
        // it, so a frame does not fill every row.
        if (isFreeSpot(taken, band, QSize(0, 2 * height)))
            return r;
    }
    overlaps = true;
    QRect r = rowAt(from);
    // The fallback row is pulled up so it ends inside the label, and never above the top.
    r.moveTop(std::max(0, std::min(r.top(), labelHeight - height)));
    band = QRect(r.left(), r.top(), r.width(), pitch);
    return r;
}

// A spot of the size given (made smaller to fit, keeping its shape) inside
// the label for a sent object: the place given when free, else the first
// free one from the top left; with none free, the place given moved into the
// label (overlaps then says so).
QRect freeObjectSpot(const std::vector<QRect> &taken, QRect wanted, const QSize &label, bool &overlaps)
{
    // Shrinks by one factor, keeping the shape: 100x50 into an 80x40 label gives k = 0.8, so the
    // spot becomes 80x40.
    if (wanted.width() > label.width() || wanted.height() > label.height()) {
        const double k = std::min(double(label.width()) / wanted.width(), double(label.height()) / wanted.height());
        wanted.setSize(QSize(std::max(1, int(wanted.width() * k)), std::max(1, int(wanted.height() * k))));
    }
    // Moves the spot inside the label before the wanted place is tested.
    wanted.moveLeft(std::max(0, std::min(wanted.left(), label.width() - wanted.width())));
    wanted.moveTop(std::max(0, std::min(wanted.top(), label.height() - wanted.height())));
    overlaps = false;
    // An enclosing object twice the spot's size lies beneath it rather than blocking it.
    const QSize beneath = wanted.size() * 2;
    if (isFreeSpot(taken, wanted, beneath))
        return wanted;
    // Scans 5 pixels at a time, left to right along a row and then down, and takes the first spot
    // that is free.
    const int step = 5;
    for (int y = 0; y + wanted.height() <= label.height(); y += step)
        for (int x = 0; x + wanted.width() <= label.width(); x += step)
            if (const QRect r(QPoint(x, y), wanted.size()); isFreeSpot(taken, r, beneath))
                return r;
    overlaps = true;
    return wanted;
}

// Opens the named list in its data sets by the extension of its file.
void connectList(const TSendDBName &list, ListSets sets, bool barcode)
{
    // An empty file name means no list, so nothing is opened and no message is shown.
    if (list.FileName.isEmpty())
        return;
    const QFileInfo file(list.FileName);
    if (!file.exists()) {
        plat::ShowMessage(plat::pathInMessage(list.FileName) + QStringLiteral(" 파일을 찾을 수 없어 데이타(DB) 연동을 하지 못했습니다."));
        return;
    }
    // Case is ignored in the extension: .MDB, .Xls and .xlsx all match. Other extensions leave the
    // data sets as they are.
    const QString ext = QLatin1Char('.') + file.suffix().toLower();
    const QString path = file.absoluteFilePath();
    const QChar q = QLatin1Char('"');
    try {
        plat::db::memoryChecked([&] {
            if (ext == QLatin1String(".mdb") || ext == QLatin1String(".xls") || ext == QLatin1String(".xlsx")) {
                const QString jet = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Password=") + q + q + QLatin1Char(';');
                // mdb, xls and xlsx open through the ADO query, and the barcode flag changes only
                // the xls Extended Properties.
                sets.source.dataSet = &sets.adoQuery;
                sets.adoQuery.close();
                sets.connection.close();
                if (ext == QLatin1String(".mdb")) {
                    sets.connection.connectionString = path;
                    sets.connection.provider = QStringLiteral("Microsoft.Jet.OLEDB.4.0");
                } else if (ext == QLatin1String(".xls")) {
                    sets.connection.connectionString =
                        jet + QStringLiteral("Data Source=") + path + QLatin1Char(';') + QStringLiteral("Extended Properties=")
                        + q
                        + (barcode ? QStringLiteral("Excel 8.0") + q : QStringLiteral("Excel 8.0;HDR=YES;DBQ=") + q)
                        + QLatin1Char(';') + QStringLiteral("Persist Security Info=True");
                } else {
                    sets.connection.connectionString =
                        QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Password=") + q + q
                        + QStringLiteral(";User ID=Admin;") + QStringLiteral("Data Source=") + path
                        + QStringLiteral(";Mode=Share Deny None;") + QStringLiteral("Extended Properties=") + q
                        + QStringLiteral("Excel 12.0;HDR=YES") + q + QLatin1Char(';');
                }
                sets.adoQuery.connection = &sets.connection;
                sets.adoQuery.sql() = {ConditionStatement(list)};
                OpenWithProgress(nullptr, sets.adoQuery, [&] { sets.adoQuery.open(); });
            } else if (ext == QLatin1String(".dbf")) {
                // The earlier data set is closed before the source is pointed at the table, so it
                // does not stay open behind it.
                if (sets.source.dataSet)
                    sets.source.dataSet->close();
                sets.source.dataSet = &sets.table;
                sets.table.close();
                sets.table.setDatabaseName(file.absolutePath());
                sets.table.setTableName(file.fileName());
                sets.table.setTableType(TableType::DBase);
                sets.table.open();
            } else if (ext == QLatin1String(".db") || ext == QLatin1String(".tmp") || ext == QLatin1String(".dbl")
                       || ext == QLatin1String(".bbl")) {
                sets.query.close();
                if (sets.source.dataSet)
                    sets.source.dataSet->close();
                // db, tmp, dbl and bbl files open through the engine query, on the folder of the
                // file with the list's condition statement.
                sets.source.dataSet = &sets.query;
                sets.query.setDatabaseName(file.absolutePath());
                sets.query.sql() = {ConditionStatement(list)};
                sets.query.open();
            }
        });
    } catch (const DbError &e) {
        plat::ShowMessage(plat::pathInMessage(list.FileName) + QStringLiteral(" 파일을 읽지 못해 데이타(DB) 연동을 하지 못했습니다.\n")
                          + e.message());
        return;
    }
    // What the list has to tell on opening (stored results of formulas, ...).
    if (DataSet *ds = sets.source.dataSet; ds && ds->isOpen())
        if (const QStringList told = ds->takeNotices(); !told.isEmpty())
            plat::ShowMessage(told.join(QStringLiteral("\n\n")));
}

// Puts the grid on the list's data set (again after it was reopened).
void showListIn(TQV_DBGrid *grid, DataSet *dataSet)
{
    if (!grid)
        return;
    // The grid is set again even for a closed or null data set, so it never shows a stale list.
    grid->SetDataSet(dataSet);
    if (dataSet && dataSet->isOpen() && dataSet->recNo() > 0)
        grid->selectRow(dataSet->recNo() - 1);
}

void sizeColumns(TQV_DBGrid *grid)
{
    DataSet *ds = grid->DataSet();
    if (!ds || !ds->isOpen())
        return;
    // A font set in points reports a pixelSize of -1, so the real pixel height then comes from
    // fontInfo.
    const int h = std::abs(grid->font().pixelSize() > 0 ? grid->font().pixelSize() : grid->fontInfo().pixelSize());
    for (int i = 0; i < ds->fieldCount(); ++i) {
        const QString text = ds->recordCount() > 0 ? ds->text(ds->fieldDefs()[i].name) : QString();
        // Widths come from the current record's text: 5 characters at 12 pixels give 5*12+20 = 80.
        // An empty value, or a list with no records, gives 100.
        grid->setColumnWidth(i, text.isEmpty() ? 100 : int(text.size()) * h + 20);
    }
}

// Mouse and key releases of a grid.
class GridReleaseFilter : public QObject {
public:
    GridReleaseFilter(QObject *parent, std::function<void()> mouseUp, std::function<void()> keyUp)
        : QObject(parent), m_mouseUp(std::move(mouseUp)), m_keyUp(std::move(keyUp))
    {
    }

protected:
    // Returns false so the grid still handles the release itself; the filter only runs the
    // callbacks.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonRelease)
            m_mouseUp();
        else if (e->type() == QEvent::KeyRelease)
            m_keyUp();
        return false;
    }

private:
    std::function<void()> m_mouseUp;
    std::function<void()> m_keyUp;
};

} // namespace

// The shared DBModule is used when one is set; otherwise a module of its own is made once, on
// spec.db in ProgramFolder, and kept for later calls.
TDBModule *TMainForm::listModule()
{
    if (DBModule)
        return DBModule;
    if (!m_ownListModule)
        m_ownListModule = std::make_shared<TDBModule>(ProgramFolder, QStringLiteral("spec.db"));
    return m_ownListModule.get();
}

void TMainForm::buildDataLists()
{
    // Each item is enabled or disabled by N42Click whenever the menu opens.
    mnMakeDB = N42->addAction(QStringLiteral("데이터목록 만들기"), this, [this] { mnMakeDBClick(); });
    mnMakeDB->setObjectName(QStringLiteral("mnMakeDB"));
    mnDBAdmin = N42->addAction(QStringLiteral("데이터목록 관리"), this, [this] { mnDBAdminClick(); });
    mnDBAdmin->setObjectName(QStringLiteral("mnDBAdmin"));
    mnDBOpen = N42->addAction(QStringLiteral("데이터목록 열기"), this, [this] { mnDBOpenClick(); });
    mnDBOpen->setObjectName(QStringLiteral("mnDBOpen"));
    connect(N42, &QMenu::aboutToShow, this, [this] { N42Click(); });

    QMenu *lists = N19->addMenu(QStringLiteral("DB 목록창 보이기"));
    smDataDB = lists->addAction(QStringLiteral("데이터 DB목록 보이기"));
    smDataDB->setObjectName(QStringLiteral("smDataDB"));
    smBarcodeDB = lists->addAction(QStringLiteral("바코드 DB목록 보이기"));
    smBarcodeDB->setObjectName(QStringLiteral("smBarcodeDB"));
    for (QAction *a : {smDataDB, smBarcodeDB}) {
        a->setCheckable(true);
        // The command decides the tick, not the menu.
        connect(a, &QAction::triggered, this, [this, a] {
            // Qt has already flipped the tick of a checkable action, so it is flipped back here.
            // toggleListGrid then reads the old state and sets the tick only when a grid is
            // actually shown.
            a->setChecked(!a->isChecked());
            if (a == smDataDB)
                smDataDBClick();
            else
                smBarcodeDBClick();
        });
    }

    const auto bindButton = [this](const char *name, void (TMainForm::*slot)()) {
        if (QToolButton *b = ToolButton(QLatin1String(name))) {
            connect(b, &QToolButton::clicked, this, [this, slot] { (this->*slot)(); });
            b->setEnabled(true);
        }
    };
    bindButton("DBMakeBtn", &TMainForm::DBMakeBtnClick);
    bindButton("DBManageBtn", &TMainForm::DBManageBtnClick);
    bindButton("DBOpenBtn", &TMainForm::DBOpenBtnClick);

    Pnl_DBList = new QWidget(centralWidget());
    Pnl_DBList->setObjectName(QStringLiteral("Pnl_DBList"));
    Pnl_DBList->setFixedHeight(121);
    auto *lay = new QVBoxLayout(Pnl_DBList);
    lay->setContentsMargins(1, 1, 1, 1);
    WorkDBGrid = new TQV_DBGrid(Pnl_DBList);
    WorkDBGrid->setObjectName(QStringLiteral("WorkDBGrid"));
    WorkBCDBGrid = new TQV_DBGrid(Pnl_DBList);
    WorkBCDBGrid->setObjectName(QStringLiteral("WorkBCDBGrid"));
    for (TQV_DBGrid *g : {WorkDBGrid, WorkBCDBGrid}) {
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        QFont f = g->horizontalHeader()->font();
        f.setFamily(QStringLiteral("Arial"));
        g->horizontalHeader()->setFont(f);
        lay->addWidget(g);
        // The list follows the grid's current row.
        connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [g](const QModelIndex &current) {
            if (DataSet *ds = g->DataSet(); ds && ds->isOpen() && current.isValid())
                ds->setRecNo(current.row() + 1);
        });
    }
    WorkBCDBGrid->hide();
    // Parented to WorkDBGrid, so the filter is deleted with that grid. Mouse releases reach the
    // viewport and key releases reach the grid itself, so it is installed on both. WorkBCDBGrid
    // gets no filter.
    auto *filter =
        new GridReleaseFilter(WorkDBGrid, [this] { WorkDBGridMouseUp(); }, [this] { WorkDBGridKeyUp(); });
    WorkDBGrid->viewport()->installEventFilter(filter);
    WorkDBGrid->installEventFilter(filter);
    Pnl_DBList->hide();
    // The panel joins the central layout only when that layout is a box layout.
    if (auto *column = qobject_cast<QBoxLayout *>(centralWidget()->layout()))
        column->addWidget(Pnl_DBList);
}

void TMainForm::N42Click()
{
    // Runs as the menu is about to open, so the three items follow whether a work label exists at
    // that moment.
    const bool label = m_workLabel != nullptr;
    for (QAction *a : {mnMakeDB, mnDBAdmin, mnDBOpen})
        a->setEnabled(label);
    if (!label)
        plat::ShowMessage(kNoLabel);
}

void TMainForm::DBMakeBtnClick()
{
    FinishTextEdit();
    mnMakeDBClick();
}

void TMainForm::DBManageBtnClick()
{
    FinishTextEdit();
    mnDBAdminClick();
}

void TMainForm::DBOpenBtnClick()
{
    FinishTextEdit();
    mnDBOpenClick();
}

void TMainForm::mnMakeDBClick()
{
    if (!m_workLabel) {
        plat::ShowMessage(kNoLabel);
        return;
    }
    // The pending list is cleared first, so a cancelled make leaves none for the manager to pick
    // up.
    PendingSendDBName.FileName.clear();
    PendingSendDBName.TableName.clear();
    TSendDBName made;
    {
        TMakeDBFrm form(this);
        if (plat::runModal(form) != plat::mrOk)
            return;
        made = form.SendDBName;
    }
    // The made list is set pending so that mnDBAdminClick hands it to the manager, which then
    // clears it.
    PendingSendDBName = made;
    CurrentSendDBName = made;
    mnDBAdminClick();
}

void TMainForm::mnDBOpenClick()
{
    // The flag is true only for the length of the modal manager call, which reads it into
    // OpenOnActivate.
    OpenListRequest = true;
    mnDBAdminClick();
    OpenListRequest = false;
}

void TMainForm::mnDBAdminClick()
{
    if (!m_workLabel) {
        plat::ShowMessage(kNoLabel);
        return;
    }
    // Lists that no object still needs are closed before the manager opens.
    CloseIdleLists();
    plat::TModalResult result;
    {
        TDBAdminFrm form(this);
        form.OpenOnActivate = OpenListRequest;
        TSendDBName given;
        // The list given to the manager is the first of: a pending list (used once), then the data
        // list, then the barcode list. With none given, the manager's own grid data set is closed.
        if (!PendingSendDBName.FileName.isEmpty()) {
            given = PendingSendDBName;
            PendingSendDBName.FileName.clear();
            PendingSendDBName.TableName.clear();
        } else if (!DataListName.FileName.isEmpty()) {
            given = DataListName;
        } else if (!BarcodeListName.FileName.isEmpty()) {
            given = BarcodeListName;
        }
        if (!given.FileName.isEmpty()) {
            form.SendDBName = given;
            form.ListGiven = true;
        } else if (DataSet *ds = form.QV_DBGrid1->DataSet()) {
            ds->close();
        }
        result = plat::runModal(form);
        // OK sent fields, Yes a barcode: one undo step, which takes back the
        // send alone.
        const bool fields = result == plat::mrOk;
        if (fields || result == plat::mrYes) {
            QStringList overlapping;
            UndoableEdit(Options.UndoCreateFlag, [&] {
                overlapping = fields ? PlaceSentFields(form) : PlaceSentBarcode(form);
            });
            if (!overlapping.isEmpty())
                plat::ShowMessage(QStringLiteral("라벨 안에 빈 자리가 없어 다음 필드를 다른 개체와 겹쳐 놓았습니다: ")
                                  + overlapping.join(QStringLiteral(", ")));
            plat::ShowMessage(QStringLiteral("파일→미리보기를 하셔야 나머지 데이터 내용도 확인 가능합니다."));
        } else if (!DataListName.FileName.isEmpty()) {
            DataListName.Condition = form.SendDBName.Condition;
        } else if (!BarcodeListName.FileName.isEmpty()) {
            BarcodeListName.Condition = form.SendDBName.Condition;
        }
        CommitTextEdit();
        Modified = true;
    }
    // Both lists are reconnected whatever the result, so the grids and merged values follow the
    // new names and conditions.
    ConnectDataList();
    ConnectBarcodeList();
    MergeCurrentRecord();
    RefreshLabels();
}

// With a pitch given, data-bound objects count only their top pitch pixels, so a tall sent label
// at low zoom does not block the row below it. Other objects count only when isModelObject accepts
// them. Without a pitch, isModelObject decides for every object.
std::vector<QRect> TMainForm::takenAreas(std::optional<int> fieldPitch) const
{
    std::vector<QRect> taken;
    for (plat::GraphicControl *c : WorkSpace->Content()->controls())
        if (fieldPitch && boundToDataList(SheetObjectOf(c)))
            taken.push_back(QRect(c->Left(), c->Top(), c->Width(), std::min(c->Height(), *fieldPitch)));
        else if (isModelObject(c))
            taken.push_back(c->BoundsRect());
    return taken;
}

// Fields sent from the manager: a bound label per field, on the row of its
// field or of one sent before, inside the label. The fields that found no
// free row there are returned.
QStringList TMainForm::PlaceSentFields(const TDBAdminFrm &form)
{
    // The list is connected before the values are read, so data reflects the fields just sent.
    DataListName = form.SendDBName;
    ConnectDataList();
    const int zoom = m_workLabel->ZoomPercent();
    const QString dbNull = ReadIniString(IniFileName, QStringLiteral("Option"), QStringLiteral("dbnull"));
    const auto noBlanks = [](QString s) { return s.remove(QLatin1Char(' ')).trimmed(); };
    IMergeCursor *data = DataListCursor();
    QStringList fields;
    for (int i = 0; i < form.Lst_CheckFields->count(); ++i)
        fields << form.Lst_CheckFields->item(i)->text();
    // One earlier label per sent field survives and keeps its place; all other data-bound labels
    // are deleted here.
    std::map<QString, ISheetObject *> earlier = takeSentLabels(fields, noBlanks);
    // A new label takes its field's row, or another row of the label where
    // nothing stands (labels sent before keep their places).
    const int labelHeight = m_workLabel->GetSheetPixelHeight();
    // The row width is the label width less 40, scaled by the zoom, and at most the sheet width
    // less 20. A width of 300 at zoom 50 gives 130.
    const int width = std::min(int(plat::Round((m_workLabel->Width() - 40) * double(zoom) / 100.0)),
                               m_workLabel->GetSheetPixelWidth() - 20);
    QStringList overlapping;
    std::vector<QRect> taken = takenAreas(sentRowPitch(zoom));
    for (int i = 0; i < fields.size(); ++i) {
        const QString &field = fields[i];
        ISheetObject *bound = nullptr;
        if (const auto it = earlier.find(noBlanks(field)); it != earlier.end())
            bound = it->second;
        TQV_GuideLabel *g = nullptr;
        if (!bound) {
            g = new TQV_GuideLabel(this);
            bound = g;
            g->SetAutoSize(false);
            if (FontSize) {
                // The signal blocker changes the box's text without running its handlers;
                // FontSizeBoxValue is set by hand instead.
                const QSignalBlocker block(FontSize);
                FontSize->setCurrentText(QStringLiteral("10"));
            }
            FontSizeBoxValue = 10;
            bool overlaps = false;
            QRect band;
            // Field i tries row i first, so fields keep their order when the rows are free.
            const QRect row = freeFieldRow(taken, i, std::max(1, width), zoom, labelHeight, overlaps, band);
            if (overlaps)
                overlapping << field;
            g->SetBounds(row.left(), row.top(), row.width(), row.height());
            // The band is recorded as taken, so the next field cannot take the same row.
            taken.push_back(band);
            g->SetTransparent(true);
        }
        // The ADDHono text goes only to the field whose name matches ADDHono.FieldName once spaces
        // are removed; every other field gets an empty text.
        bound->BindField(field, noBlanks(field) == noBlanks(form.ADDHono.FieldName) ? form.ADDHono.HonoText
                                                                                   : QString());
        QString value;
        // The value stays empty when the list is closed or has no records, and dbNull is still
        // passed on.
        if (data && data->IsOpen() && data->RecordCount() > 0)
            data->FieldValue(field, value);
        bound->TakeBoundValue(value, dbNull);
        if (g) {
            if (FontName)
                g->Font().SetName(FontName->currentText());
            // The shown size is 10 scaled by the zoom: zoom 150 gives 15. ImsiFontSize keeps the
            // unscaled 10.
            g->Font().SetSize(int(plat::Round(10.0 * zoom / 100.0)));
            g->SetImsiFontSize(10);
            g->SetIndexGuide(false);
            g->SetAlignment(taLeftJustify);
            g->SetAutoSize(false);
            g->SetParent(WorkSpace->Content());
            WireObject(g);
        }
    }
    return overlapping;
}

// A barcode sent from the manager, bound to the field chosen, inside the
// label; the field is returned when no free spot was found there.
QStringList TMainForm::PlaceSentBarcode(const TDBAdminFrm &form)
{
    BarcodeListName = form.SendDBName;
    ConnectBarcodeList();
    QString value;
    IMergeCursor *codes = BarcodeListCursor();
    if (codes && codes->IsOpen() && codes->RecordCount() > 0)
        codes->FieldValue(form.BarcodeFieldName, value);
    plat::GraphicControl *made = nullptr;
    if (form.BarcodeDimension == QLatin1String("2D")) {
        auto *b = new TQV_2DBarcode(this);
        // 2D barcodes start at 60x60 at (50,50), and linear ones at 100x50 at (30,30);
        // freeObjectSpot then moves them or shrinks them into the label.
        b->SetBounds(50, 50, 60, 60);
        b->SetCodeType(form.BarcodeTypeIndex);
        b->SetCaption(value);
        b->SetFieldName(form.BarcodeFieldName);
        made = b;
    } else {
        auto *b = new TQV_Barcode(this);
        b->SetBounds(30, 30, 100, 50);
        b->SetAutoParity(true);
        b->SetShowCheckDigit(true);
        b->SetJustifyText(0);
        b->SetCodeType(form.BarcodeTypeIndex);
        b->SetShowText(true);
        b->SetShowAsterisk(0);
        b->SetShowLightMargins(false);
        b->SetMarginSize(0.0);
        b->SetCaption(value);
        b->SetFieldName(form.BarcodeFieldName);
        made = b;
    }
    const std::vector<QRect> taken = takenAreas();
    bool overlaps = false;
    const QRect spot = freeObjectSpot(
        taken, made->BoundsRect(),
        QSize(m_workLabel->GetSheetPixelWidth(), m_workLabel->GetSheetPixelHeight()), overlaps);
    made->SetBounds(spot.left(), spot.top(), spot.width(), spot.height());
    made->SetParent(WorkSpace->Content());
    WireObject(made);
    // The stretch handle is attached to the new barcode, so it is the one selected.
    StretchHandle1->Attach(made);
    return overlaps ? QStringList{form.BarcodeFieldName} : QStringList{};
}

// Keys are normalised by key. For each sent field the first bound object found is kept. Later
// duplicates, and objects bound to fields that were not sent, are deleted.
std::map<QString, ISheetObject *>
TMainForm::takeSentLabels(const QStringList &fields, const std::function<QString(QString)> &key)
{
    QSet<QString> sent;
    for (const QString &f : fields)
        sent.insert(key(f));
    std::map<QString, ISheetObject *> kept;
    std::vector<plat::GraphicControl *> gone;
    for (plat::GraphicControl *c : WorkSpace->Content()->controls()) {
        ISheetObject *o = SheetObjectOf(c);
        if (!boundToDataList(o))
            continue;
        const QString k = key(o->BoundField());
        if (sent.contains(k) && kept.emplace(k, o).second)
            continue;
        gone.push_back(c);
    }
    // The handles are detached before any deletion, so none is left on an object that is gone.
    if (!gone.empty())
        StretchHandle1->Detach();
    for (plat::GraphicControl *c : gone) {
        // Its m_placed entry is erased first, so AtFullSize never finds a record for a deleted
        // object.
        m_placed.erase(c);
        delete c;
    }
    return kept;
}

void TMainForm::ConnectDataList()
{
    TDBModule &m = *listModule();
    connectList(DataListName, dataSets(m), false);
    showListIn(WorkDBGrid, m.File_DataSource.dataSet);
}

void TMainForm::ConnectBarcodeList()
{
    TDBModule &m = *listModule();
    connectList(BarcodeListName, barcodeSets(m), true);
    showListIn(WorkBCDBGrid, m.bc_DataSource.dataSet);
}

void TMainForm::ConnectDocumentLists()
{
    TDBModule &m = *listModule();
    // A list whose file name is empty or whose file is missing is closed and its grid refreshed,
    // without the not-found message connectList would show.
    const auto connectOne = [this](const TSendDBName &list, DataSource &source, TQV_DBGrid *grid, bool barcode) {
        if (list.FileName.isEmpty() || !QFileInfo::exists(list.FileName)) {
            if (source.dataSet)
                source.dataSet->close();
            showListIn(grid, source.dataSet);
        } else if (barcode) {
            ConnectBarcodeList();
        } else {
            ConnectDataList();
        }
    };
    connectOne(DataListName, m.File_DataSource, WorkDBGrid, false);
    connectOne(BarcodeListName, m.bc_DataSource, WorkBCDBGrid, true);
}

void TMainForm::CloseIdleLists()
{
    // A list stays open only when some object on the content still needs it; labels covers the
    // data list and codes the barcode list.
    bool labels = false, codes = false;
    plat::ControlContainer *content = WorkSpace->Content();
    for (int i = 0; i < content->ControlCount(); ++i)
        if (const ISheetObject *o = SheetObjectOf(content->Controls(i)); o && o->KeepsListOpen())
            (o->BoundToBarcodeList() ? codes : labels) = true;
    TDBModule &m = *listModule();
    if (!labels && m.File_DataSource.dataSet) {
        m.File_DataSource.dataSet->close();
        showListIn(WorkDBGrid, m.File_DataSource.dataSet);
    }
    if (!codes && m.bc_DataSource.dataSet) {
        m.bc_DataSource.dataSet->close();
        showListIn(WorkBCDBGrid, m.bc_DataSource.dataSet);
    }
}

void TMainForm::CloseDataLists()
{
    TDBModule &m = *listModule();
    for (DataSource *source : {&m.File_DataSource, &m.bc_DataSource})
        if (source->dataSet)
            source->dataSet->close();
    showListIn(WorkDBGrid, m.File_DataSource.dataSet);
    showListIn(WorkBCDBGrid, m.bc_DataSource.dataSet);
    // The names are cleared after closing, so later connects open nothing.
    DataListName = {};
    BarcodeListName = {};
}

void TMainForm::RefreshBoundLabels()
{
    // Nothing is updated when the data list is closed or empty.
    IMergeCursor *data = DataListCursor();
    if (!data || !data->IsOpen() || data->RecordCount() == 0)
        return;
    plat::ControlContainer *content = WorkSpace->Content();
    for (int i = 0; i < content->ControlCount(); ++i)
        if (ISheetObject *o = SheetObjectOf(content->Controls(i)); boundToDataList(o)) {
            QString value;
            // A field the cursor cannot give leaves the object's value as it is; no dbNull text is
            // used here.
            if (data->FieldValue(o->BoundField(), value))
                o->TakeBoundValue(value, QString());
        }
}

void TMainForm::WorkDBGridMouseUp()
{
    RefreshBoundLabels();
}

void TMainForm::WorkDBGridKeyUp()
{
    RefreshBoundLabels();
}

namespace {

void toggleListGrid(QAction *item, QWidget *panel, TQV_DBGrid *grid, TQV_DBGrid *other, const QString &nothing)
{
    // A ticked item hides the whole panel, which serves both grids.
    if (item->isChecked()) {
        item->setChecked(false);
        panel->hide();
        return;
    }
    DataSet *ds = grid->DataSet();
    // A grid is shown only over an open list. The other grid is hidden, since both share the one
    // panel.
    if (ds && ds->isOpen()) {
        item->setChecked(true);
        grid->show();
        other->hide();
        panel->show();
        sizeColumns(grid);
    } else {
        plat::ShowMessage(nothing);
    }
}

} // namespace

void TMainForm::smDataDBClick()
{
    toggleListGrid(smDataDB, Pnl_DBList, WorkDBGrid, WorkBCDBGrid, QStringLiteral("보여줄 데이터 DB가 없습니다."));
}

void TMainForm::smBarcodeDBClick()
{
    toggleListGrid(smBarcodeDB, Pnl_DBList, WorkBCDBGrid, WorkDBGrid, QStringLiteral("보여줄 바코드 DB가 없습니다."));
}
