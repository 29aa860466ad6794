#pragma once
// Data grid whose mouse wheel moves the current record of its data set (and
// scrolls at the top and bottom visible rows) instead of only the highlight.
#include <QTableView>

class DataSetModel;
namespace plat::db {
class DataSet;
}

class TMouseDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TMouseDBGrid(QWidget *parent = nullptr);
    // A model over the data set's model row for row (titles, say) may stand
    // in for it; the record still follows the current row.
    void setModel(QAbstractItemModel *model) override;

    plat::db::DataSet *DataSet() const;
    void SetDataSet(plat::db::DataSet *dataSet);
    DataSetModel *dataModel() const { return m_model; }
    // The grid row (title row counted) current at the last record move.
    int SavedRow() const { return m_savedRow; }
    // The data set moved: the grid's current row follows it.
    void DataSetScrolled();

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    DataSetModel *m_model;
    int m_savedRow = 0;
};
