/*
 * Shows a data set in a table view. DataSetModel makes each record a row and each field a column;
 * it reads cells through value() and writes an edit back by moving to the record, editing it and
 * posting it. When a read finds that the set's data changed under it, the model queues one reset
 * and then emits readAgain, which the grid answers by showing the set's notices. An item delegate
 * draws the column of the named Boolean field as pictures instead of text. A 500 ms timer steps
 * the frame of the "on" picture through 0, 1 and 2 and repaints, so that true cells animate.
 */
#include "sheet/QV_DBGrid.h"

#include "platform/Dialogs.h"
#include "platform/db/DataSet.h"
#include "sheet/QV_Common.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

using plat::db::FieldType;

// DataSetModel ---------------------------------------------------------------

DataSetModel::DataSetModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void DataSetModel::setDataSet(plat::db::DataSet *dataSet)
{
    // The reset makes attached views drop their cached rows and columns and ask the new set for
    // its counts; a nullptr set gives zero of each.
    beginResetModel();
    m_dataSet = dataSet;
    endResetModel();
}

void DataSetModel::refresh()
{
    // An empty reset: the set stays the same, but the view reads its counts and every cell again.
    // It is needed whenever the set changed behind the model.
    beginResetModel();
    endResetModel();
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    // A flat table has no child rows, and a closed set shows as an empty grid.
    if (parent.isValid() || !m_dataSet || !m_dataSet->isOpen())
        return 0;
    return m_dataSet->recordCount();
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_dataSet || !m_dataSet->isOpen())
        return 0;
    return m_dataSet->fieldCount();
}

QVariant DataSetModel::value(int row, int column) const
{
    // A missing set or a cell outside the set gives an invalid value, which data() turns into
    // empty text.
    if (!m_dataSet || row < 0 || row >= m_dataSet->recordCount() || column < 0
        || column >= m_dataSet->fieldCount())
        return {};
    try {
        const plat::db::Row &r = m_dataSet->rowAt(row);
        // A stored row may hold fewer values than there are fields; the missing trailing cells
        // read as invalid.
        return column < r.size() ? r.at(column) : QVariant();
    } catch (const plat::db::DbError &e) {
        // Only a Changed error queues a reset. The const_cast is needed because the reset changes
        // the model from inside a const read. Other errors just leave the cell empty.
        if (e.kind() == plat::db::DbError::Kind::Changed)
            const_cast<DataSetModel *>(this)->sourceReadAgain();
        return {}; // a list file cut short under the grid: the cell stays empty
    }
}

void DataSetModel::sourceReadAgain()
{
    // Not reset at once: the view may be painting or laying out its rows.
    if (m_resetQueued)
        return;
    // The flag folds the failures of many cells during one paint into a single reset. It is
    // cleared inside the queued call, before the refresh, so a later change can queue a reset
    // again.
    m_resetQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_resetQueued = false;
            refresh();
            // Emitted after the refresh, so TellNotices runs against the rows as they were read
            // again.
            emit readAgain();
        },
        Qt::QueuedConnection);
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // The text depends on the column's field type. Display and edit give the same text, so an
    // editor starts from what is shown.
    return plat::db::valueToText(value(index.row(), index.column()),
                                 m_dataSet->fieldDefs().at(index.column()).type);
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Any other header, such as the vertical row numbers, falls back to the base class.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || !m_dataSet || section < 0
        || section >= m_dataSet->fieldCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_dataSet->fieldDefs().at(section).name;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (m_editable && index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // A refused edit returns false, so the view keeps the old text.
    if (!m_editable || role != Qt::EditRole || !index.isValid() || !m_dataSet || !m_dataSet->isOpen()
        || index.row() >= m_dataSet->recordCount() || index.column() >= m_dataSet->fieldCount())
        return false;
    try {
        plat::db::memoryChecked([&] {
            // Record numbers start at 1, so row 0 is record 1. The steps run in order: move, edit,
            // set, post.
            m_dataSet->setRecNo(index.row() + 1);
            m_dataSet->edit();
            m_dataSet->field(index.column()).setAsString(value.toString());
            m_dataSet->post();
        });
    } catch (const plat::db::DbError &e) {
        // Any database error cancels the pending edit, so the record stays as it was before the
        // message is shown.
        m_dataSet->cancel();
        plat::ShowMessage(e.message());
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

// Cell drawing ---------------------------------------------------------------

namespace {

class ImageFieldDelegate : public QStyledItemDelegate {
public:
    explicit ImageFieldDelegate(TQV_DBGrid *grid)
        : QStyledItemDelegate(grid), m_grid(grid)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Columns that are not the picture field use the standard drawing.
        if (!m_grid->IsImageColumn(index.column())) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        try {
            // The background and the pen follow the selection, so a picture cell matches the
            // highlight of its row.
            const bool selected = option.state & QStyle::State_Selected;
            const QBrush bg = option.palette.brush(selected ? QPalette::Highlight : QPalette::Base);
            painter->save();
            painter->setFont(option.font);
            painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
            // The stored value decides between the true and the false picture, and the display
            // text is the one written beside it.
            m_grid->DrawImageCell(painter, option.rect, m_grid->dataModel()->value(index.row(), index.column()),
                                  index.data().toString(), bg);
            painter->restore();
        } catch (...) {
            // A cell that cannot be drawn stays as it is.
        }
    }

private:
    TQV_DBGrid *m_grid;
};

} // namespace

// TQV_DBGrid -----------------------------------------------------------------

TQV_DBGrid::TQV_DBGrid(QWidget *parent)
    : QTableView(parent), FModel(new DataSetModel(this)), FTimer(new QTimer(this))
{
    setProperty("vlClassName", QStringLiteral("TQV_DBGrid"));
    setModel(FModel);
    // readAgain arrives after a queued reset; the grid then shows whatever the set has to tell.
    connect(FModel, &DataSetModel::readAgain, this, &TQV_DBGrid::TellNotices);
    setItemDelegate(new ImageFieldDelegate(this));
    // Started in the constructor, so the frames advance from creation on, even before any picture
    // is set.
    FTimer->setInterval(500);
    connect(FTimer, &QTimer::timeout, this, &TQV_DBGrid::TimerTimer);
    FTimer->start();
}

TQV_DBGrid::~TQV_DBGrid() = default;

plat::db::DataSet *TQV_DBGrid::DataSet() const { return FModel->dataSet(); }

void TQV_DBGrid::SetDataSet(plat::db::DataSet *dataSet) { FModel->setDataSet(dataSet); }

void TQV_DBGrid::TellNotices()
{
    plat::db::DataSet *ds = DataSet();
    if (!ds)
        return;
    // Several notices become one message separated by blank lines; nothing is shown when there are
    // none.
    const QStringList notices = ds->takeNotices();
    if (!notices.isEmpty())
        plat::ShowMessage(notices.join(QStringLiteral("\n\n")));
}

void TQV_DBGrid::SetLogOnBmp(const QImage &bitmap)
{
    if (bitmap.isNull())
        return;
    FLogOnBmp = bitmap;
    // The frames sit side by side, so a 48×16 picture gives 16×16 frames. Integer division drops
    // any leftover columns.
    FImgWidth = bitmap.width() / 3;
    FImgHeight = bitmap.height();
    viewport()->update();
}

void TQV_DBGrid::SetLogOffBmp(const QImage &bitmap)
{
    if (bitmap.isNull())
        return;
    FLogOffBmp = bitmap;
    // White is made transparent once here, not on every paint.
    FLogOffDrawn = WithTransparentColor(bitmap, 0x00FFFFFF);
    // ImgWidth follows whichever picture was set last; the text offset in DrawImageCell uses it.
    FImgWidth = bitmap.width();
    FImgHeight = bitmap.height();
    viewport()->update();
}

void TQV_DBGrid::SetImgFieldName(const QString &name)
{
    FImgFieldName = name;
    viewport()->update();
}

void TQV_DBGrid::SetImgFieldVisible(bool visible)
{
    FImgFieldVisible = visible;
    viewport()->update();
}

bool TQV_DBGrid::IsImageColumn(int column) const
{
    const plat::db::DataSet *ds = DataSet();
    if (!ds || column < 0 || column >= ds->fieldCount())
        return false;
    const plat::db::FieldDef &def = ds->fieldDefs().at(column);
    // A column is a picture column only when its field is Logical and its name matches
    // ImgFieldName, ignoring case.
    return def.type == FieldType::Logical && def.name.compare(FImgFieldName, Qt::CaseInsensitive) == 0;
}

void TQV_DBGrid::DrawImageCell(QPainter *painter, const QRect &cell, const QVariant &value, const QString &text,
                               const QBrush &background) const
{
    painter->save();
    // The clip keeps a picture larger than the cell from spilling into its neighbours, and
    // IntersectClip keeps any clip already set.
    painter->setClipRect(cell, Qt::IntersectClip);
    painter->fillRect(cell, background);
    // An empty value reads as false.
    if (value.isValid() && value.toBool()) {
        if (!FLogOnBmp.isNull()) {
            // The frame is picked by offset: with FImgWidth 16 and FFrame 2, the source rectangle
            // starts at x = 32.
            const QRect frame(FImgWidth * FFrame, 0, FImgWidth, FImgHeight);
            painter->save();
            // The AND raster operation combines the picture's bits with the background: white
            // pixels keep the background as it is, and darker ones darken it.
            painter->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            painter->drawImage(cell.topLeft(), FLogOnBmp, frame);
            painter->restore();
        }
    } else if (!FLogOffDrawn.isNull()) {
        // The false picture is drawn with normal alpha blending, at its own size, at the cell's
        // top-left corner.
        painter->drawImage(cell.topLeft(), FLogOffDrawn);
    }
    if (FImgFieldVisible) {
        const QFontMetrics fm(painter->font());
        // The text starts ImgWidth pixels right of the cell's left edge. Putting the baseline at
        // the ascent puts the top of the text at the top of the cell.
        painter->drawText(QPoint(cell.left() + FImgWidth, cell.top() + fm.ascent()), text);
    }
    painter->restore();
}

void TQV_DBGrid::TimerTimer()
{
    FFrame = (FFrame + 1) % 3;
    // repaint() paints at once rather than scheduling it, and it redraws the whole viewport every
    // 500 ms.
    viewport()->repaint();
}

void TQV_DBGrid::enterEvent(QEnterEvent *event)
{
    QTableView::enterEvent(event);
    // The handler fires after the base class has handled the event.
    plat::fire(OnMouseEnter, this);
}

void TQV_DBGrid::leaveEvent(QEvent *event)
{
    QTableView::leaveEvent(event);
    plat::fire(OnMouseLeave, this);
}
