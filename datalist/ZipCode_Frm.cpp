/*
 * A dialog that lists zipcode rows whose address contains the typed dong and returns the chosen
 * row's zip code and address in SelectedZipCode and SelectedAddress. SearchZipCode binds the grid
 * to the shared zip query, runs the search and titles the columns. Choosing a row by double-click,
 * Enter or the select button goes through SelectBtnClick, which moves the data set to the grid's
 * current row before reading its fields. The event filter routes Enter in the search box and the
 * grid, and grid mouse presses, to these handlers.
 */
#include "datalist/ZipCode_Frm.h"

#include "datalist/ZipCodeQuery.h"
#include "platform/Dialogs.h"
#include "platform/db/ListDataSet.h"
#include "sheet/FormControls.h"
#include "datalist/MouseDBGrid.h"
#include "sheet/QV_DBGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TZipCodeForm::TZipCodeForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ZipCodeForm"));
    setWindowTitle(QStringLiteral("우편번호"));
    // The grid takes the top 358 pixels and the button panel the bottom 41 of this fixed 730 by
    // 399 window.
    setFixedSize(730, 399);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    AddListGrid = new TMouseDBGrid(this);
    AddListGrid->setObjectName(QStringLiteral("AddListGrid"));
    AddListGrid->setGeometry(0, 0, 730, 399 - 41);
    QFont f(QStringLiteral("굴림"));
    f.setPixelSize(12);
    AddListGrid->setFont(f);
    AddListGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows are marked by AddListGridMouseDown adding the current row, so several can stay marked
    // at once.
    AddListGrid->setSelectionMode(QAbstractItemView::MultiSelection);
    AddListGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid and its viewport both go through eventFilter: keys arrive at the grid, mouse
    // presses at the viewport.
    AddListGrid->installEventFilter(this);
    AddListGrid->viewport()->installEventFilter(this);
    connect(AddListGrid, &QAbstractItemView::doubleClicked, this, [this] { AddListGridDblClick(); });

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(0, 399 - 41, 730, 41);
    SelectBtn = MakeFormControl<QPushButton>(Panel2, QStringLiteral("SelectBtn"), QStringLiteral("선택"), QRect(8, 8, 75, 25));
    Button2 = MakeFormControl<QPushButton>(Panel2, QStringLiteral("Button2"), QStringLiteral("취소"), QRect(90, 8, 75, 25));
    connect(SelectBtn, &QPushButton::clicked, this, [this] { SelectBtnClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] { CancelBtnClick(); });

    Pnl_SearchZipcode = new QWidget(Panel2);
    Pnl_SearchZipcode->setObjectName(QStringLiteral("Pnl_SearchZipcode"));
    Pnl_SearchZipcode->setGeometry(330, 4, 396, 33);
    Label1 = MakeFormControl<QLabel>(Pnl_SearchZipcode, QStringLiteral("Label1"), QStringLiteral("* 찾고자하는 동 입력 : "),
                                     QRect(4, 8, 150, 17));
    Edt_Dong = new QLineEdit(Pnl_SearchZipcode);
    Edt_Dong->setObjectName(QStringLiteral("Edt_Dong"));
    Edt_Dong->setGeometry(156, 4, 150, 24);
    Btn_ZipSearch = MakeFormControl<QPushButton>(Pnl_SearchZipcode, QStringLiteral("Btn_ZipSearch"), QStringLiteral("찾기"),
                                                 QRect(312, 4, 75, 25));
    connect(Btn_ZipSearch, &QPushButton::clicked, this, [this] { SearchZipCode(); });
    Edt_Dong->installEventFilter(this);
    // Neither cancel nor search becomes the dialog's default button, so Enter is left to the event
    // filter.
    Button2->setAutoDefault(false);
    Btn_ZipSearch->setAutoDefault(false);
    Pnl_SearchZipcode->hide();
}

TZipCodeForm::~TZipCodeForm() = default;

void TZipCodeForm::SearchZipCode()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The grid is bound to the query before it runs, so the titles and refresh below act on
        // the query's model.
        AddListGrid->SetDataSet(&ZipQuery());
        if (!Edt_Dong->text().isEmpty()) {
            const bool rows = RunZipQuery(ZipWindowStatement(Edt_Dong->text()));
            SetZipGridTitles(AddListGrid);
            if (rows) {
                // With rows, the first row becomes current but nothing is marked until the user
                // presses or types.
                AddListGrid->setCurrentIndex(AddListGrid->model()->index(0, 0));
                AddListGrid->clearSelection();
            } else {
                // With no rows the query is closed and the grid refreshed so an empty list is
                // shown before the message.
                CloseZipQuery();
                AddListGrid->dataModel()->refresh();
                plat::ShowMessage(QStringLiteral("우편번호를 찾을 수 없습니다."));
            }
        }
    } catch (const plat::db::DbError &e) {
        // A database error leaves the query in an unknown state; the grid is refreshed to match it
        // before the error is shown.
        AddListGrid->dataModel()->refresh();
        plat::MessageDlg(e.message(), plat::mtError, {plat::mbOK});
    }
    QApplication::restoreOverrideCursor();
}

void TZipCodeForm::SelectBtnClick()
{
    plat::db::DataSet *ds = AddListGrid->DataSet();
    // When no row can be synced the result fields keep their earlier values, yet the dialog still
    // closes with OK.
    if (ds && SyncZipGridRow(AddListGrid)) {
        SelectedZipCode = ds->field(0).asString();
        // The address is read only when the set has a second column.
        SelectedAddress = ds->fieldCount() > 1 ? ds->field(1).asString() : QString();
    }
    done(plat::mrOk);
}

void TZipCodeForm::AddListGridDblClick()
{
    SelectBtnClick();
}

void TZipCodeForm::CancelBtnClick()
{
    done(plat::mrCancel);
}

void TZipCodeForm::AddListGridMouseDown()
{
    plat::db::DataSet *ds = AddListGrid->DataSet();
    // Adds the current row to the marked rows without clearing earlier ones.
    if (ds && ds->isOpen() && AddListGrid->currentIndex().isValid())
        AddListGrid->selectionModel()->select(AddListGrid->currentIndex(),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TZipCodeForm::AddListGridKeyDown(int key)
{
    plat::db::DataSet *ds = AddListGrid->DataSet();
    // Without an open data set a key has nothing to mark.
    if (!ds || !ds->isOpen())
        return;
    // The filter calls this before the grid handles the key, so the row marked is the one current
    // before any arrow key moves.
    AddListGridMouseDown();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        SelectBtn->setFocus();
}

void TZipCodeForm::FormShow()
{
    // Shows a selection carried over from an earlier search by marking the current row again.
    if (AddListGrid->DataSet() && AddListGrid->selectionModel() && AddListGrid->selectionModel()->hasSelection())
        AddListGridMouseDown();
    // With the search box shown and nothing listed yet, typing goes to it.
    if (Pnl_SearchZipcode->isVisibleTo(this) && AddListGrid->model()->rowCount() == 0)
        Edt_Dong->setFocus();
    else
        AddListGrid->setFocus();
}

void TZipCodeForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

bool TZipCodeForm::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the search box runs the search and is consumed so it does not reach the dialog.
    if (watched == Edt_Dong && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SearchZipCode();
            return true;
        }
    } else if (watched == AddListGrid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter is consumed after focus moves to the select button, so the grid does not act on it
        // too.
        AddListGridKeyDown(key);
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    } else if (watched == AddListGrid->viewport() && event->type() == QEvent::MouseButtonPress) {
        // Queued so it runs after the grid has made the pressed row current.
        QMetaObject::invokeMethod(this, [this] { AddListGridMouseDown(); }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}
