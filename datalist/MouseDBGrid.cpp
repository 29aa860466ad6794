/*
 * Keeps a read-only, single-row table view and its data set's current record in step both ways.
 * Picking a row moves the record through the selection model's currentRowChanged. A record move,
 * from the wheel or from outside through DataSetScrolled, makes the matching row current. Record
 * numbers count from 1 and grid rows from 0, and m_savedRow holds the last 1-based position.
 */
#include "datalist/MouseDBGrid.h"

#include "platform/db/DataSet.h"
#include "sheet/QV_DBGrid.h"

#include <QHeaderView>
#include <QWheelEvent>

TMouseDBGrid::TMouseDBGrid(QWidget *parent) : QTableView(parent), m_model(new DataSetModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TMouseDBGrid::setModel(QAbstractItemModel *model)
{
    QTableView::setModel(model);
    if (!selectionModel())
        return;
    // Connected for each model that is set, since a new model comes with a new selection model.
    // The record moves only when it differs: with row 4 current and recNo 3, setRecNo(5) is
    // called.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        plat::db::DataSet *ds = DataSet();
        if (current.isValid() && ds && ds->isOpen() && ds->recNo() != current.row() + 1)
            ds->setRecNo(current.row() + 1);
        m_savedRow = current.row() + 1;
    });
}

plat::db::DataSet *TMouseDBGrid::DataSet() const { return m_model->dataSet(); }

void TMouseDBGrid::SetDataSet(plat::db::DataSet *dataSet)
{
    m_model->setDataSet(dataSet);
    DataSetScrolled();
}

void TMouseDBGrid::DataSetScrolled()
{
    plat::db::DataSet *ds = DataSet();
    if (!ds || !ds->isOpen() || ds->recNo() <= 0)
        return;
    // Keeps the current column. With no current index, column() is -1 and max makes it 0. Record 7
    // maps to row 6.
    const QModelIndex idx = model()->index(ds->recNo() - 1, std::max(0, currentIndex().column()));
    setCurrentIndex(idx);
    scrollTo(idx); // one row at the top or bottom edge
    m_savedRow = ds->recNo();
}

void TMouseDBGrid::wheelEvent(QWheelEvent *event)
{
    // Accepted even when nothing moves, so the view never scrolls by itself and the event never
    // reaches the parent.
    event->accept();
    plat::db::DataSet *ds = DataSet();
    const int delta = event->angleDelta().y();
    // Only in browse state, so a record being edited or inserted is not moved away from.
    if (!ds || !ds->isOpen() || delta == 0 || ds->state() != plat::db::DataSet::State::Browse)
        return;
    // Towards the user (negative) the next record, away the previous one;
    // the data set stops at its ends.
    ds->moveBy(delta < 0 ? 1 : -1);
    DataSetScrolled();
    viewport()->update();
}
