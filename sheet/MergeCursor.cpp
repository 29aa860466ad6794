/*
 * Implements the merge cursors declared in the header and the helper that picks one for a grid.
 * DataSetCursor passes each move and read to its data set only while that set is open, and
 * otherwise answers 0, false or eof. MemoryMergeList and CountingMergeList keep a 0-based position
 * and an eof flag, and they take 1-based record numbers in SetRecNo.
 */
#include "sheet/MergeCursor.h"

#include "platform/Numbers.h"
#include "platform/db/DataSet.h"
#include "sheet/QV_DBGrid.h"

#include <algorithm>

// ---------------------------------------------------------- DataSetCursor

bool DataSetCursor::IsOpen() const { return m_dataSet && m_dataSet->isOpen(); }
int64_t DataSetCursor::RecordCount() const { return IsOpen() ? m_dataSet->recordCount() : 0; }
void DataSetCursor::First()
{
    if (IsOpen())
        m_dataSet->first();
}
void DataSetCursor::MoveBy(int64_t n)
{
    if (IsOpen())
        m_dataSet->moveBy(plat::ClampToInt(n));
}
void DataSetCursor::Next()
{
    if (IsOpen())
        m_dataSet->next();
}
bool DataSetCursor::Eof() const { return !IsOpen() || m_dataSet->eof(); }
int64_t DataSetCursor::RecNo() const { return IsOpen() ? m_dataSet->recNo() : 0; }
void DataSetCursor::SetRecNo(int64_t recNo)
{
    if (IsOpen())
        m_dataSet->setRecNo(plat::ClampToInt(recNo));
}
bool DataSetCursor::FieldValue(const QString &name, QString &value) const
{
    // An open but empty list reports no field at all, so no caller reads a row that is not there.
    if (!IsOpen() || m_dataSet->recordCount() == 0)
        return false;
    const plat::db::Field *f = m_dataSet->findField(name);
    if (!f)
        return false;
    try {
        value = f->asString();
    } catch (const plat::db::DbError &) {
        value.clear(); // a list file cut short under the merge: an empty value
    }
    // Still true after a DbError: the field exists and only its value was lost.
    return true;
}
// This needs only a data set, not an open one, so counts and notices stay readable after the list
// closes.
int64_t DataSetCursor::ReadsAgain() const { return m_dataSet ? m_dataSet->readsAgain() : 0; }
QStringList DataSetCursor::TakeNotices() { return m_dataSet ? m_dataSet->takeNotices() : QStringList(); }

// -------------------------------------------------------- MemoryMergeList

MemoryMergeList::MemoryMergeList(QStringList fields, QVector<QStringList> rows)
    : m_fields(std::move(fields)), m_rows(std::move(rows))
{
    m_eof = m_rows.isEmpty();
}

void MemoryMergeList::First()
{
    m_pos = 0;
    m_eof = m_rows.isEmpty();
}

void MemoryMergeList::MoveBy(int64_t n)
{
    if (m_rows.isEmpty()) {
        m_eof = true;
        return;
    }
    const int64_t count = m_rows.size();
    // With 3 rows at position 1, MoveBy(5) gives 6, which clamps to 2 and sets eof. MoveBy(-4)
    // gives -3, which clamps to 0 with eof clear.
    int64_t target = m_pos + n;
    m_eof = false;
    if (target >= count) {
        target = count - 1;
        m_eof = true;
    } else if (target < 0) {
        target = 0;
    }
    m_pos = target;
}

void MemoryMergeList::SetRecNo(int64_t recNo)
{
    if (m_rows.isEmpty())
        return;
    // Input is 1-based and storage is 0-based. With 3 rows, SetRecNo(0) lands on 0 and
    // SetRecNo(10) lands on 2. Eof is cleared either way.
    m_pos = std::clamp<int64_t>(recNo, 1, m_rows.size()) - 1;
    m_eof = false;
}

bool MemoryMergeList::FieldValue(const QString &name, QString &value) const
{
    if (m_rows.isEmpty())
        return false;
    // An exact name wins; otherwise the loop keeps the last field that matches when case is
    // ignored.
    const int i = m_fields.indexOf(name, 0);
    int col = i;
    if (col < 0)
        for (int k = 0; k < m_fields.size(); ++k)
            if (m_fields[k].compare(name, Qt::CaseInsensitive) == 0)
                col = k;
    if (col < 0)
        return false;
    const QStringList &row = m_rows[qsizetype(m_pos)];
    // A row shorter than the field list yields an empty value, which still counts as found.
    value = col < row.size() ? row[col] : QString();
    return true;
}

// ------------------------------------------------------ CountingMergeList

void CountingMergeList::First()
{
    m_pos = 0;
    m_eof = m_count == 0;
}

void CountingMergeList::MoveBy(int64_t n)
{
    if (m_count == 0) {
        m_eof = true;
        return;
    }
    int64_t target = m_pos + n;
    m_eof = false;
    if (target >= m_count) {
        target = m_count - 1;
        m_eof = true;
    } else if (target < 0) {
        target = 0;
    }
    m_pos = target;
}

void CountingMergeList::SetRecNo(int64_t recNo)
{
    if (m_count == 0)
        return;
    m_pos = std::clamp<int64_t>(recNo, 1, m_count) - 1;
    m_eof = false;
}

bool CountingMergeList::FieldValue(const QString &name, QString &value) const
{
    if (m_count == 0)
        return false;
    // At position 4, field "no" gives "5" and field "Code" gives "Code5".
    const QString n = QString::number(m_pos + 1);
    value = name.compare(QStringLiteral("No"), Qt::CaseInsensitive) == 0 ? n : name + n;
    return true;
}

IMergeCursor *GridListCursor(IMergeCursor *given, const TQV_DBGrid *grid, std::unique_ptr<IMergeCursor> &holder)
{
    if (given)
        return given;
    if (!grid || !grid->DataSet())
        return nullptr;
    // The held cursor is reused only when it is a DataSetCursor over this grid's data set; any
    // other is replaced and destroyed.
    auto *held = dynamic_cast<DataSetCursor *>(holder.get());
    if (!held || held->dataSet() != grid->DataSet())
        holder = std::make_unique<DataSetCursor>(grid->DataSet());
    return holder.get();
}
