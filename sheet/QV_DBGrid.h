#pragma once
// Data grid over a data set; a Boolean field named ImgFieldName is shown as
// a picture: an animated one (three frames side by side) for true, a still
// one for false.
#include "platform/Events.h"
#include "platform/Fonts.h"

#include <QAbstractTableModel>
#include <QImage>
#include <QStyledItemDelegate>
#include <QTableView>

class QTimer;

namespace plat::db {
class DataSet;
}

// Table model over the rows of a data set (one column a field, the field
// names as column titles). Call refresh() after the set changed. Read-only
// unless made editable: a cell edit then moves to its record, edits and posts
// it (a refused value is shown and the record left as it was).
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(QObject *parent = nullptr);

    plat::db::DataSet *dataSet() const { return m_dataSet; }
    void setDataSet(plat::db::DataSet *dataSet);
    void refresh();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool editable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }

    // Value of a cell as stored (invalid for an empty value or outside the set).
    QVariant value(int row, int column) const;
    // The set found its file written anew and read it again: the model is
    // reset and readAgain emitted once the event loop is back.
    void sourceReadAgain();

signals:
    void readAgain();

private:
    plat::db::DataSet *m_dataSet = nullptr;
    bool m_editable = false;
    bool m_resetQueued = false;
};

class TQV_DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TQV_DBGrid(QWidget *parent = nullptr);
    ~TQV_DBGrid() override;

    // The data set shown (not owned); nullptr for none.
    plat::db::DataSet *DataSet() const;
    void SetDataSet(plat::db::DataSet *dataSet);
    DataSetModel *dataModel() const { return FModel; }
    // Shows what the set has to tell (DataSet::takeNotices) in one message;
    // called when the set was read again under the grid.
    void TellNotices();

    // Three frames side by side; sets ImgWidth = width div 3, ImgHeight = height.
    const QImage &LogOnBmp() const { return FLogOnBmp; }
    void SetLogOnBmp(const QImage &bitmap);
    // Drawn with white as the transparent colour; sets ImgWidth and ImgHeight
    // to its size.
    const QImage &LogOffBmp() const { return FLogOffBmp; }
    void SetLogOffBmp(const QImage &bitmap);
    // Field drawn as a picture (compared without regard to case).
    const QString &ImgFieldName() const { return FImgFieldName; }
    void SetImgFieldName(const QString &name);
    // Write the field's text beside the picture.
    bool ImgFieldVisible() const { return FImgFieldVisible; }
    void SetImgFieldVisible(bool visible);
    // Stored only; no drawing reads it.
    bool ImgFieldTextVisible() const { return FImgFieldTextVisible; }
    void SetImgFieldTextVisible(bool visible) { FImgFieldTextVisible = visible; }
    int ImgWidth() const { return FImgWidth; }
    int ImgHeight() const { return FImgHeight; }

    // The 500 ms animation timer, started with the grid.
    QTimer *Timer() const { return FTimer; }
    // Current frame of LogOnBmp: 0, 1 or 2.
    int FrameIndex() const { return FFrame; }

    // Character set of the grid's font.
    plat::FontCharset FontCharset() const { return FFontCharset; }
    void SetFontCharset(plat::FontCharset charset) { FFontCharset = charset; }

    plat::TNotifyEvent OnMouseEnter;
    plat::TNotifyEvent OnMouseLeave;

    // Draws one cell of the picture field (true: frame k of LogOnBmp combined
    // with the cell by AND; false: LogOffBmp).
    void DrawImageCell(QPainter *painter, const QRect &cell, const QVariant &value, const QString &text,
                       const QBrush &background) const;
    // Whether the column shows the picture field.
    bool IsImageColumn(int column) const;

public slots:
    // Advances the frame counter 0, 1, 2, 0 ... and repaints.
    void TimerTimer();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    DataSetModel *FModel;
    QTimer *FTimer;
    QImage FLogOnBmp;
    QImage FLogOffBmp;    // as given
    QImage FLogOffDrawn;  // white made transparent
    QString FImgFieldName;
    bool FImgFieldVisible = false;
    bool FImgFieldTextVisible = false;
    int FImgWidth = 0;
    int FImgHeight = 0;
    int FFrame = 0;
    plat::FontCharset FFontCharset = plat::SHIFTJIS_CHARSET;
};
