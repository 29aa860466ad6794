#include "objects/QV_ShapeTable.h"

#include "platform/ComponentStream.h"
#include "platform/GraphicsProperties.h"
#include "platform/PublishedProperties.h"
#include "sheet/ObjectSetter.h"

#include <algorithm>
#include <cstdint>
#include <set>

namespace {
// Coordinates beyond any label (a damaged document) are cut to this.
constexpr int kCoordLimit = 1 << 20;

int clampCoord(int64_t v)
{
    return int(std::clamp<int64_t>(v, -kCoordLimit, kCoordLimit));
}

int truncOf(double v)
{
    return int(std::clamp(v, double(-kCoordLimit), double(kCoordLimit)));
}
} // namespace

// ------------------------------------------------------------- records

const plat::PropertyList &TGridInfoItem::properties()
{
    using T = TGridInfoItem;
    static const plat::PropertyList list = plat::describe<T>(QStringLiteral("TGridInfoItem"))
                                               .integer("Left", &T::Left, &T::SetLeft)
                                               .integer("Top", &T::Top, &T::SetTop)
                                               .integer("Width", &T::Width, &T::SetWidth)
                                               .integer("Height", &T::Height, &T::SetHeight)
                                               .integer("Row", &T::Row, &T::SetRow)
                                               .integer("Column", &T::Column, &T::SetColumn)
                                               .integer("RowCnt", &T::RowCnt, &T::SetRowCnt)
                                               .integer("ColumnCnt", &T::ColumnCnt, &T::SetColumnCnt)
                                               .boolean("UseFlag", &T::UseFlag, &T::SetUseFlag)
                                               .boolean("Selected", &T::Selected, &T::SetSelected)
                                               .build();
    return list;
}

// ---------------------------------------------------------------- table

TQV_ShapeTable::TQV_ShapeTable(plat::Component *owner) : plat::GraphicControl(owner)
{
    SetBounds(0, 0, 65, 65);
    FBrush.SetColor(plat::clWhite);
    FPen.onChange = [this] { StyleChanged(); };
    FBrush.onChange = [this] { StyleChanged(); };
}

TQV_ShapeTable::~TQV_ShapeTable()
{
    FPen.onChange = nullptr;
    FBrush.onChange = nullptr;
}

namespace {
// A collection read from a stream may hold at most limit records.
template <TGridTableItems &(TQV_ShapeTable::*Items)()>
TGridInfoItem *addLimited(TQV_ShapeTable &t, int limit)
{
    TGridTableItems &items = (t.*Items)();
    if (items.Count() >= limit)
        return nullptr;
    return &items.Add();
}
} // namespace

const plat::PropertyList &TQV_ShapeTable::publishedProperties() const
{
    using T = TQV_ShapeTable;
    constexpr int kLines = kMaxLines, kCells = kMaxLines * kMaxLines;
    static const plat::PropertyList list =
        plat::describe<T>(QStringLiteral("TQV_ShapeTable"), &plat::controlProperties())
            .object("Pen", &plat::penProperties, [](T &t) { return &t.FPen; })
            .object("Brush", &plat::brushProperties, [](T &t) { return &t.FBrush; })
            .integer("Rows", &T::Rows, &T::SetRows)
            .integer("Columns", &T::Columns, &T::SetColumns)
            .boolean("MouseUseFlag", &T::MouseUseFlag, &T::SetMouseUseFlag)
            .collection(
                "RowsCnt", &TGridInfoItem::properties, [](const T &t) { return t.FRowsCnt.Count(); },
                [](T &t, int i) { return &t.FRowsCnt.Items(i); }, [](T &t) { t.FRowsCnt.Clear(); },
                [](T &t) { return addLimited<&T::RowsCnt>(t, kLines); })
            .collection(
                "ColumnsCnt", &TGridInfoItem::properties, [](const T &t) { return t.FColumnsCnt.Count(); },
                [](T &t, int i) { return &t.FColumnsCnt.Items(i); }, [](T &t) { t.FColumnsCnt.Clear(); },
                [](T &t) { return addLimited<&T::ColumnsCnt>(t, kLines); })
            .collection(
                "CellDatas", &TGridInfoItem::properties, [](const T &t) { return t.FCellDatas.Count(); },
                [](T &t, int i) { return &t.FCellDatas.Items(i); }, [](T &t) { t.FCellDatas.Clear(); },
                [](T &t) { return addLimited<&T::CellDatas>(t, kCells); })
            .build();
    return list;
}

// ------------------------------------------------------------ accessors

namespace {
int checkedCount(const plat::Component &c, int value)
{
    if (value > TQV_ShapeTable::kMaxLines || value < 0) {
        if (c.isLoading())
            throw plat::StreamReadError(QStringLiteral("A table of %1 rows or columns is not read").arg(value));
        value = std::clamp(value, 0, TQV_ShapeTable::kMaxLines);
    }
    return value == 0 ? 1 : value;
}
} // namespace

void TQV_ShapeTable::SetRows(int value)
{
    value = checkedCount(*this, value);
    if (!assignChanged(FRows, value))
        return;
    AdjustRows();
    Invalidate();
}

void TQV_ShapeTable::SetColumns(int value)
{
    value = checkedCount(*this, value);
    if (!assignChanged(FColumns, value))
        return;
    AdjustColumns();
    Invalidate();
}

void TQV_ShapeTable::SetMouseUseFlag(bool value)
{
    FMouseUseFlag = value;
    if (!value) {
        FDragMode = 0;
        FPressed = false;
        FDragLineShown = false;
    }
}

void TQV_ShapeTable::SetAllSelected(bool value)
{
    for (TGridInfoItem &cell : FCellDatas.list())
        cell.SetSelected(value);
    Invalidate();
}

// ----------------------------------------------------------------- layout

bool TQV_ShapeTable::layoutMatches() const
{
    const int nr = FRowsCnt.Count(), nc = FColumnsCnt.Count();
    return nr > 0 && nc > 0 && FCellDatas.Count() == nr * nc;
}

void TQV_ShapeTable::BuildDefaultColumns()
{
    FColumnsCnt.Clear();
    const double span = (Width() - 2.0 * FMarginX) / FColumns;
    int x = FMarginX, sum = 0;
    for (int i = 0; i < FColumns; ++i) {
        TGridInfoItem &col = FColumnsCnt.Add();
        col.SetLeft(x);
        col.SetWidth(truncOf(span * (i + 1)) - sum);
        col.SetColumn(i);
        sum += col.Width();
        x = col.Left() + col.Width();
    }
}

void TQV_ShapeTable::BuildDefaultRows()
{
    FRowsCnt.Clear();
    const double span = (Height() - 2.0 * FMarginY) / FRows;
    int y = FMarginY, sum = 0;
    for (int i = 0; i < FRows; ++i) {
        TGridInfoItem &row = FRowsCnt.Add();
        row.SetTop(y);
        row.SetHeight(truncOf(span * (i + 1)) - sum);
        row.SetRow(i);
        sum += row.Height();
        y = row.Top() + row.Height();
    }
}

void TQV_ShapeTable::BuildDefaultCells()
{
    FCellDatas.Clear();
    const int nr = FRowsCnt.Count(), nc = FColumnsCnt.Count();
    for (int r = 0; r < nr; ++r)
        for (int c = 0; c < nc; ++c) {
            TGridInfoItem &cell = FCellDatas.Add();
            cell.SetColumnCnt(1);
            cell.SetRowCnt(1);
            cell.SetUseFlag(true);
            SetCellGeometry(cell, c, r);
        }
    Invalidate();
}

void TQV_ShapeTable::SetCellGeometry(TGridInfoItem &cell, int column, int row)
{
    const int nr = FRowsCnt.Count(), nc = FColumnsCnt.Count();
    cell.SetLeft(FColumnsCnt.Items(column).Left());
    cell.SetTop(FRowsCnt.Items(row).Top());
    int64_t w = 0, h = 0;
    for (int i = column; i < std::min(nc, column + std::max(1, cell.ColumnCnt())); ++i)
        w += FColumnsCnt.Items(i).Width();
    for (int i = row; i < std::min(nr, row + std::max(1, cell.RowCnt())); ++i)
        h += FRowsCnt.Items(i).Height();
    cell.SetWidth(clampCoord(w));
    cell.SetHeight(clampCoord(h));
    cell.SetRow(row);
    cell.SetColumn(column);
}

void TQV_ShapeTable::RecalcCells()
{
    if (!layoutMatches())
        return;
    const int nr = FRowsCnt.Count(), nc = FColumnsCnt.Count();
    for (int r = 0; r < nr; ++r)
        for (int c = 0; c < nc; ++c)
            SetCellGeometry(FCellDatas.Items(c + r * nc), c, r);
}

void TQV_ShapeTable::RescaleToSize()
{
    if (FRowsCnt.IsEmpty() || FColumnsCnt.IsEmpty())
        return;
    int64_t sw = 0, sh = 0;
    for (const TGridInfoItem &c : FColumnsCnt.list())
        sw += c.Width();
    for (const TGridInfoItem &r : FRowsCnt.list())
        sh += r.Height();
    if (sw > 0) {
        const double gx = (Width() - 2.0 * FMarginX) / double(sw);
        for (int i = 0; i < FColumnsCnt.Count(); ++i) {
            TGridInfoItem &col = FColumnsCnt.Items(i);
            if (i > 0) {
                const TGridInfoItem &prev = FColumnsCnt.Items(i - 1);
                col.SetLeft(clampCoord(int64_t(prev.Left()) + prev.Width()));
            }
            col.SetWidth(truncOf(gx * col.Width()));
        }
    }
    if (sh > 0) {
        const double gy = (Height() - 2.0 * FMarginY) / double(sh);
        for (int i = 0; i < FRowsCnt.Count(); ++i) {
            TGridInfoItem &row = FRowsCnt.Items(i);
            if (i > 0) {
                const TGridInfoItem &prev = FRowsCnt.Items(i - 1);
                row.SetTop(clampCoord(int64_t(prev.Top()) + prev.Height()));
            }
            row.SetHeight(truncOf(gy * row.Height()));
        }
    }
    RecalcCells();
}

void TQV_ShapeTable::EqualizeCells(bool columns, bool rows)
{
    EnsureLayout();
    if (columns && !FColumnsCnt.IsEmpty()) {
        const int n = FColumnsCnt.Count();
        const double span = (Width() - 2.0 * FMarginX) / n;
        int x = FMarginX, sum = 0;
        for (int i = 0; i < n; ++i) {
            TGridInfoItem &col = FColumnsCnt.Items(i);
            col.SetLeft(x);
            col.SetWidth(truncOf(span * (i + 1)) - sum);
            sum += col.Width();
            x = col.Left() + col.Width();
        }
    }
    if (rows && !FRowsCnt.IsEmpty()) {
        const int n = FRowsCnt.Count();
        const double span = (Height() - 2.0 * FMarginY) / n;
        int y = FMarginY, sum = 0;
        for (int i = 0; i < n; ++i) {
            TGridInfoItem &row = FRowsCnt.Items(i);
            row.SetTop(y);
            row.SetHeight(truncOf(span * (i + 1)) - sum);
            sum += row.Height();
            y = row.Top() + row.Height();
        }
    }
    RecalcCells();
    Invalidate();
}

TQV_ShapeTable::Records TQV_ShapeTable::records() const
{
    return {BoundsRect().size(), FRowsCnt.list(), FColumnsCnt.list(), FCellDatas.list()};
}

bool TQV_ShapeTable::sameRecords(const Records &a, const Records &b) const
{
    const auto same = [](const std::vector<TGridInfoItem> &x, const std::vector<TGridInfoItem> &y) {
        return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const TGridInfoItem &i, const TGridInfoItem &j) {
            return i.Left() == j.Left() && i.Top() == j.Top() && i.Width() == j.Width() && i.Height() == j.Height()
                   && i.Row() == j.Row() && i.Column() == j.Column() && i.RowCnt() == j.RowCnt()
                   && i.ColumnCnt() == j.ColumnCnt() && i.UseFlag() == j.UseFlag();
        });
    };
    return a.size == b.size && same(a.rows, b.rows) && same(a.columns, b.columns) && same(a.cells, b.cells);
}

void TQV_ShapeTable::SetBounds(int left, int top, int width, int height)
{
    const Records before = records();
    plat::GraphicControl::SetBounds(left, top, width, height);
    if (BoundsRect().size() == before.size)
        return;
    if (m_rescaled && m_rescaled->first.size == BoundsRect().size() && sameRecords(before, m_rescaled->second)) {
        // Back to the size it was rescaled from, untouched since.
        // Selections stay as they are now.
        const auto restore = [](std::vector<TGridInfoItem> &now, const std::vector<TGridInfoItem> &kept) {
            for (size_t i = 0; i < now.size(); ++i) {
                const bool selected = now[i].Selected();
                now[i] = kept[i];
                now[i].SetSelected(selected);
            }
        };
        restore(FRowsCnt.list(), m_rescaled->first.rows);
        restore(FColumnsCnt.list(), m_rescaled->first.columns);
        restore(FCellDatas.list(), m_rescaled->first.cells);
        m_rescaled.reset();
        Invalidate();
        return;
    }
    RescaleToSize();
    m_rescaled.emplace(before, records());
}

// ---------------------------------------------------- structural changes

std::vector<int> TQV_ShapeTable::owners() const
{
    const int nr = FRowsCnt.Count(), nc = FColumnsCnt.Count();
    std::vector<int> own(size_t(nr) * size_t(nc), -1);
    if (FCellDatas.Count() != nr * nc)
        return own;
    for (int r = 0; r < nr; ++r)
        for (int c = 0; c < nc; ++c) {
            const TGridInfoItem &cell = FCellDatas.Items(c + r * nc);
            if (!cell.UseFlag())
                continue;
            const int c2 = std::min(nc, c + std::max(1, cell.ColumnCnt()));
            const int r2 = std::min(nr, r + std::max(1, cell.RowCnt()));
            for (int y = r; y < r2; ++y)
                for (int x = c; x < c2; ++x)
                    if (own[size_t(x + y * nc)] < 0)
                        own[size_t(x + y * nc)] = c + r * nc;
        }
    return own;
}

void TQV_ShapeTable::repairCells()
{
    const int nr = FRowsCnt.Count(), nc = FColumnsCnt.Count();
    if (FCellDatas.Count() != nr * nc)
        return;
    std::vector<bool> covered(size_t(nr) * size_t(nc), false);
    const auto free = [&](int c1, int c2, int r1, int r2) {
        for (int y = r1; y <= r2; ++y)
            for (int x = c1; x <= c2; ++x)
                if (covered[size_t(x + y * nc)])
                    return false;
        return true;
    };
    for (int r = 0; r < nr; ++r)
        for (int c = 0; c < nc; ++c) {
            TGridInfoItem &cell = FCellDatas.Items(c + r * nc);
            if (covered[size_t(c + r * nc)]) {
                cell.SetUseFlag(false);
                continue;
            }
            if (!cell.UseFlag()) {
                cell.SetUseFlag(true);
                cell.SetColumnCnt(1);
                cell.SetRowCnt(1);
            }
            int cc = std::clamp(cell.ColumnCnt(), 1, nc - c);
            int rc = std::clamp(cell.RowCnt(), 1, nr - r);
            while (cc > 1 && !free(c, c + cc - 1, r, r))
                --cc;
            while (rc > 1 && !free(c, c + cc - 1, r, r + rc - 1))
                --rc;
            cell.SetColumnCnt(cc);
            cell.SetRowCnt(rc);
            for (int y = r; y < r + rc; ++y)
                for (int x = c; x < c + cc; ++x)
                    covered[size_t(x + y * nc)] = true;
        }
}

namespace {
void renumber(TGridTableItems &items, bool columns)
{
    for (int i = 0; i < items.Count(); ++i) {
        if (columns)
            items.Items(i).SetColumn(i);
        else
            items.Items(i).SetRow(i);
    }
}

TGridInfoItem plainCell(bool used)
{
    TGridInfoItem cell;
    cell.SetColumnCnt(1);
    cell.SetRowCnt(1);
    cell.SetUseFlag(used);
    return cell;
}

// The selection's cells, anchor and end refer to positions that a change of
// the grid moves: the change ends the selection.
} // namespace

void TQV_ShapeTable::DeleteColumn(int k)
{
    const int nr = FRowsCnt.Count(), nc = FColumnsCnt.Count();
    if (k < 0 || k >= nc || nc <= 1 || !layoutMatches())
        return;
    for (int r = 0; r < nr; ++r)
        for (int c = 0; c <= k; ++c) {
            TGridInfoItem &cell = FCellDatas.Items(c + r * nc);
            if (!cell.UseFlag())
                continue;
            if (c < k && c + cell.ColumnCnt() - 1 >= k) {
                cell.SetColumnCnt(cell.ColumnCnt() - 1);
            } else if (c == k && cell.ColumnCnt() > 1 && k + 1 < nc) {
                TGridInfoItem &next = FCellDatas.Items(k + 1 + r * nc);
                next.SetUseFlag(true);
                next.SetColumnCnt(cell.ColumnCnt() - 1);
                next.SetRowCnt(cell.RowCnt());
            }
        }
    for (int r = nr - 1; r >= 0; --r)
        FCellDatas.Delete(k + r * nc);
    FColumnsCnt.Delete(k);
    renumber(FColumnsCnt, true);
    RescaleToSize();
}

void TQV_ShapeTable::DeleteRow(int k)
{
    const int nr = FRowsCnt.Count(), nc = FColumnsCnt.Count();
    if (k < 0 || k >= nr || nr <= 1 || !layoutMatches())
        return;
    for (int r = 0; r <= k; ++r)
        for (int c = 0; c < nc; ++c) {
            TGridInfoItem &cell = FCellDatas.Items(c + r * nc);
            if (!cell.UseFlag())
                continue;
            if (r < k && r + cell.RowCnt() - 1 >= k) {
                cell.SetRowCnt(cell.RowCnt() - 1);
            } else if (r == k && cell.RowCnt() > 1 && k + 1 < nr) {
                TGridInfoItem &below = FCellDatas.Items(c + (k + 1) * nc);
                below.SetUseFlag(true);
                below.SetRowCnt(cell.RowCnt() - 1);
                below.SetColumnCnt(cell.ColumnCnt());
            }
        }
    auto &cells = FCellDatas.list();
    cells.erase(cells.begin() + k * nc, cells.begin() + (k + 1) * nc);
    FRowsCnt.Delete(k);
    renumber(FRowsCnt, false);
    RescaleToSize();
}

void TQV_ShapeTable::AddColumns(int n)
{
    const int nr = FRowsCnt.Count(), nc = FColumnsCnt.Count();
    if (n <= 0 || nc == 0)
        return;
    TGridInfoItem &last = FColumnsCnt.Items(nc - 1);
    const double x = last.Width() / double(n + 1);
    last.SetWidth(truncOf(x));
    for (int i = 2; i <= n + 1; ++i) {
        const TGridInfoItem prev = FColumnsCnt.Items(FColumnsCnt.Count() - 1);
        TGridInfoItem &col = FColumnsCnt.Add();
        col.SetLeft(clampCoord(int64_t(prev.Left()) + prev.Width()));
        col.SetWidth(truncOf(x * i - x * (i - 1)));
        col.SetColumn(FColumnsCnt.Count() - 1);
    }
    if (FCellDatas.Count() != nr * nc)
        return;
    std::vector<TGridInfoItem> cells;
    cells.reserve(size_t(nr) * size_t(nc + n));
    for (int r = 0; r < nr; ++r) {
        for (int c = 0; c < nc; ++c)
            cells.push_back(FCellDatas.Items(c + r * nc));
        for (int i = 0; i < n; ++i)
            cells.push_back(plainCell(true));
    }
    FCellDatas.list() = std::move(cells);
}

void TQV_ShapeTable::AddRows(int n)
{
    const int nr = FRowsCnt.Count(), nc = FColumnsCnt.Count();
    if (n <= 0 || nr == 0)
        return;
    TGridInfoItem &last = FRowsCnt.Items(nr - 1);
    const double y = last.Height() / double(n + 1);
    last.SetHeight(truncOf(y));
    for (int i = 2; i <= n + 1; ++i) {
        const TGridInfoItem prev = FRowsCnt.Items(FRowsCnt.Count() - 1);
        TGridInfoItem &row = FRowsCnt.Add();
        row.SetTop(clampCoord(int64_t(prev.Top()) + prev.Height()));
        row.SetHeight(truncOf(y * i - y * (i - 1)));
        row.SetRow(FRowsCnt.Count() - 1);
    }
    if (FCellDatas.Count() != nr * nc)
        return;
    for (int i = 0; i < n * nc; ++i)
        FCellDatas.list().push_back(plainCell(true));
}

void TQV_ShapeTable::AdjustColumns()
{
    FAnchor = FEnd = FHover = -1;
    FSelectionMade = false;
    FWeldDivideFlag = wdNone;
    if (FColumnsCnt.IsEmpty() || FCellDatas.IsEmpty()) {
        BuildDefaultColumns();
        return;
    }
    if (FRowsCnt.IsEmpty() || !layoutMatches())
        return;
    for (int k = FColumnsCnt.Count() - 1; k >= FColumns; --k)
        DeleteColumn(k);
    if (FColumnsCnt.Count() < FColumns)
        AddColumns(FColumns - FColumnsCnt.Count());
    RecalcCells();
}

void TQV_ShapeTable::AdjustRows()
{
    FAnchor = FEnd = FHover = -1;
    FSelectionMade = false;
    FWeldDivideFlag = wdNone;
    if (FRowsCnt.IsEmpty() || FCellDatas.IsEmpty()) {
        BuildDefaultRows();
        return;
    }
    if (FColumnsCnt.IsEmpty() || !layoutMatches())
        return;
    for (int k = FRowsCnt.Count() - 1; k >= FRows; --k)
        DeleteRow(k);
    if (FRowsCnt.Count() < FRows)
        AddRows(FRows - FRowsCnt.Count());
    RecalcCells();
}

void TQV_ShapeTable::SplitCellByColumn(int c, int r)
{
    const int nr = FRowsCnt.Count(), nc = FColumnsCnt.Count();
    const std::vector<int> own = owners();
    const TGridInfoItem a = FCellDatas.Items(c + r * nc);
    // Cells that cover column c in the other rows widen over the new column.
    std::set<int> grow;
    for (int row = 0; row < nr; ++row)
        if (row < r || row >= r + a.RowCnt())
            if (const int o = own[size_t(c + row * nc)]; o >= 0)
                grow.insert(o);

    const int w = FColumnsCnt.Items(c).Width();
    FColumnsCnt.Items(c).SetWidth(w - w / 2);
    const TGridInfoItem old = FColumnsCnt.Items(c);
    TGridInfoItem &added = FColumnsCnt.Insert(c);
    added.SetLeft(old.Left());
    added.SetWidth(w / 2);
    added.SetTop(0);
    added.SetHeight(0);
    FColumnsCnt.Items(c + 1).SetLeft(added.Left() + w / 2);
    renumber(FColumnsCnt, true);

    std::vector<TGridInfoItem> cells;
    cells.reserve(size_t(nr) * size_t(nc + 1));
    for (int row = 0; row < nr; ++row)
        for (int k = 0; k < nc; ++k) {
            cells.push_back(FCellDatas.Items(k + row * nc));
            if (k == c) {
                TGridInfoItem cell = plainCell(row == r);
                if (row == r) {
                    cell.SetRowCnt(a.RowCnt());
                    cell.SetColumnCnt(a.ColumnCnt());
                }
                cells.push_back(cell);
            }
        }
    for (int o : grow) {
        TGridInfoItem &cell = cells[size_t(o % nc + (o / nc) * (nc + 1))];
        cell.SetColumnCnt(cell.ColumnCnt() + 1);
    }
    FCellDatas.list() = std::move(cells);
    FColumns = FColumnsCnt.Count();
    RecalcCells();
}

void TQV_ShapeTable::SplitCellByRow(int c, int r)
{
    const int nc = FColumnsCnt.Count();
    const std::vector<int> own = owners();
    const TGridInfoItem a = FCellDatas.Items(c + r * nc);
    // Cells that cover row r in the other columns grow over the new row.
    std::set<int> grow;
    for (int col = 0; col < nc; ++col)
        if (col < c || col >= c + a.ColumnCnt())
            if (const int o = own[size_t(col + r * nc)]; o >= 0)
                grow.insert(o);

    const int h = FRowsCnt.Items(r).Height();
    FRowsCnt.Items(r).SetHeight(h - h / 2);
    const TGridInfoItem old = FRowsCnt.Items(r);
    TGridInfoItem &added = FRowsCnt.Insert(r);
    added.SetTop(old.Top());
    added.SetHeight(h / 2);
    added.SetLeft(0);
    added.SetWidth(0);
    FRowsCnt.Items(r + 1).SetTop(added.Top() + h / 2);
    renumber(FRowsCnt, false);

    std::vector<TGridInfoItem> row;
    for (int col = 0; col < nc; ++col) {
        TGridInfoItem cell = plainCell(col == c);
        if (col == c)
            cell.SetColumnCnt(a.ColumnCnt());
        row.push_back(cell);
    }
    auto &cells = FCellDatas.list();
    cells.insert(cells.begin() + (r + 1) * nc, row.begin(), row.end());
    for (int o : grow) {
        TGridInfoItem &cell = cells[size_t(o)]; // rows up to r keep their places
        cell.SetRowCnt(cell.RowCnt() + 1);
    }
    FRows = FRowsCnt.Count();
    RecalcCells();
}

// -------------------------------------------------------------- selection

void TQV_ShapeTable::selectionBounds(int &c1, int &c2, int &r1, int &r2) const
{
    const TGridInfoItem &a = FCellDatas.Items(FAnchor);
    const TGridInfoItem &e = FCellDatas.Items(FEnd);
    c1 = std::min(a.Column(), e.Column());
    c2 = std::max(a.Column() + a.ColumnCnt() - 1, e.Column() + e.ColumnCnt() - 1);
    r1 = std::min(a.Row(), e.Row());
    r2 = std::max(a.Row() + a.RowCnt() - 1, e.Row() + e.RowCnt() - 1);
    const int nc = FColumnsCnt.Count(), nr = FRowsCnt.Count();
    c1 = std::clamp(c1, 0, nc - 1);
    c2 = std::clamp(c2, c1, nc - 1);
    r1 = std::clamp(r1, 0, nr - 1);
    r2 = std::clamp(r2, r1, nr - 1);
}

// No cell reaches out of the rectangle: welding it keeps every cell whole.
bool TQV_ShapeTable::rectangleClosed(int c1, int c2, int r1, int r2) const
{
    const int nr = FRowsCnt.Count(), nc = FColumnsCnt.Count();
    for (int r = 0; r < nr; ++r)
        for (int c = 0; c < nc; ++c) {
            const TGridInfoItem &cell = FCellDatas.Items(c + r * nc);
            if (!cell.UseFlag())
                continue;
            const int cc2 = c + cell.ColumnCnt() - 1, rr2 = r + cell.RowCnt() - 1;
            const bool meets = c <= c2 && cc2 >= c1 && r <= r2 && rr2 >= r1;
            const bool inside = c >= c1 && cc2 <= c2 && r >= r1 && rr2 <= r2;
            if (meets && !inside)
                return false;
        }
    return true;
}

void TQV_ShapeTable::SelectRange()
{
    if (!layoutMatches() || FAnchor < 0 || FEnd < 0 || FAnchor >= FCellDatas.Count() || FEnd >= FCellDatas.Count())
        return;
    int c1, c2, r1, r2;
    selectionBounds(c1, c2, r1, r2);
    const int nc = FColumnsCnt.Count();
    for (TGridInfoItem &cell : FCellDatas.list())
        cell.SetSelected(false);
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            FCellDatas.Items(c + r * nc).SetSelected(true);
    Invalidate();
}

void TQV_ShapeTable::UpdateWeldDivideFlag()
{
    if (!layoutMatches() || FAnchor < 0 || FEnd < 0 || FAnchor >= FCellDatas.Count() || FEnd >= FCellDatas.Count()) {
        FWeldDivideFlag = wdNone;
        return;
    }
    if (FAnchor == FEnd) {
        FWeldDivideFlag = wdDivide;
        return;
    }
    int c1, c2, r1, r2;
    selectionBounds(c1, c2, r1, r2);
    FWeldDivideFlag = rectangleClosed(c1, c2, r1, r2) ? wdWeld : wdNone;
}

void TQV_ShapeTable::SelectCells(int anchorColumn, int anchorRow, int endColumn, int endRow)
{
    EnsureLayout();
    const int nr = FRowsCnt.Count(), nc = FColumnsCnt.Count();
    if (!layoutMatches() || anchorColumn < 0 || endColumn < 0 || anchorRow < 0 || endRow < 0 || anchorColumn >= nc ||
        endColumn >= nc || anchorRow >= nr || endRow >= nr)
        return;
    const std::vector<int> own = owners();
    FAnchor = own[size_t(anchorColumn + anchorRow * nc)];
    FEnd = own[size_t(endColumn + endRow * nc)];
    SelectRange();
    FSelectionMade = FAnchor >= 0 && FEnd >= 0;
    UpdateWeldDivideFlag();
}

namespace {
void endSelection(TQV_ShapeTable &t)
{
    t.SetAllSelected(false);
}
} // namespace

bool TQV_ShapeTable::WeldCells()
{
    if (FSelectionMade && layoutMatches() && FAnchor >= 0 && FEnd >= 0 && FAnchor < FCellDatas.Count() &&
        FEnd < FCellDatas.Count()) {
        int c1, c2, r1, r2;
        selectionBounds(c1, c2, r1, r2);
        if (rectangleClosed(c1, c2, r1, r2)) {
            const int nc = FColumnsCnt.Count();
            for (int r = r1; r <= r2; ++r)
                for (int c = c1; c <= c2; ++c)
                    FCellDatas.Items(c + r * nc).SetUseFlag(false);
            TGridInfoItem &first = FCellDatas.Items(c1 + r1 * nc);
            first.SetColumnCnt(c2 - c1 + 1);
            first.SetRowCnt(r2 - r1 + 1);
            first.SetUseFlag(true);
            RecalcCells();
        }
    }
    FSelectionMade = false;
    FWeldDivideFlag = wdNone;
    endSelection(*this);
    return true;
}

bool TQV_ShapeTable::DivideCell(int direction)
{
    if (FSelectionMade && layoutMatches() && FAnchor >= 0 && FAnchor < FCellDatas.Count() &&
        FCellDatas.Items(FAnchor).UseFlag()) {
        const int nc = FColumnsCnt.Count();
        const int c = FAnchor % nc, r = FAnchor / nc;
        TGridInfoItem &a = FCellDatas.Items(FAnchor);
        if (direction == 0) {
            if (a.ColumnCnt() > 1 && c + 1 < nc) {
                TGridInfoItem &next = FCellDatas.Items(c + 1 + r * nc);
                next.SetUseFlag(true);
                next.SetColumnCnt(a.ColumnCnt() - 1);
                next.SetRowCnt(a.RowCnt());
                a.SetColumnCnt(1);
                RecalcCells();
            } else if (nc < kMaxLines) {
                SplitCellByColumn(c, r);
            }
        } else {
            if (a.RowCnt() > 1 && r + 1 < FRowsCnt.Count()) {
                TGridInfoItem &below = FCellDatas.Items(c + (r + 1) * nc);
                below.SetUseFlag(true);
                below.SetRowCnt(a.RowCnt() - 1);
                below.SetColumnCnt(a.ColumnCnt());
                a.SetRowCnt(1);
                RecalcCells();
            } else if (FRowsCnt.Count() < kMaxLines) {
                SplitCellByRow(c, r);
            }
        }
    }
    FSelectionMade = false;
    FWeldDivideFlag = wdNone;
    FAnchor = FEnd = FHover = -1;
    endSelection(*this);
    return true;
}

// ------------------------------------------------------------ consistency

QString TQV_ShapeTable::CheckConsistency() const
{
    const int nr = FRowsCnt.Count(), nc = FColumnsCnt.Count();
    if (nr == 0 && nc == 0 && FCellDatas.IsEmpty())
        return {}; // never drawn: laid out when first drawn
    if (nr != FRows || nc != FColumns)
        return QStringLiteral("%1 x %2 records for %3 x %4").arg(nr).arg(nc).arg(FRows).arg(FColumns);
    if (FCellDatas.IsEmpty())
        return {}; // laid out when first drawn
    if (FCellDatas.Count() != nr * nc)
        return QStringLiteral("%1 cells for %2 x %3").arg(FCellDatas.Count()).arg(nr).arg(nc);
    for (int i = 0; i < nc; ++i) {
        const TGridInfoItem &c = FColumnsCnt.Items(i);
        if (c.Column() != i || (i > 0 && c.Left() != FColumnsCnt.Items(i - 1).Left() + FColumnsCnt.Items(i - 1).Width()))
            return QStringLiteral("column %1 out of place").arg(i);
    }
    for (int i = 0; i < nr; ++i) {
        const TGridInfoItem &r = FRowsCnt.Items(i);
        if (r.Row() != i || (i > 0 && r.Top() != FRowsCnt.Items(i - 1).Top() + FRowsCnt.Items(i - 1).Height()))
            return QStringLiteral("row %1 out of place").arg(i);
    }
    std::vector<int> cover(size_t(nr) * size_t(nc), 0);
    for (int r = 0; r < nr; ++r)
        for (int c = 0; c < nc; ++c) {
            const TGridInfoItem &cell = FCellDatas.Items(c + r * nc);
            if (cell.Row() != r || cell.Column() != c)
                return QStringLiteral("cell (%1, %2) names (%3, %4)").arg(c).arg(r).arg(cell.Column()).arg(cell.Row());
            if (!cell.UseFlag())
                continue;
            if (cell.ColumnCnt() < 1 || cell.RowCnt() < 1 || c + cell.ColumnCnt() > nc || r + cell.RowCnt() > nr)
                return QStringLiteral("cell (%1, %2) spans outside the grid").arg(c).arg(r);
            TGridInfoItem expect = cell;
            const_cast<TQV_ShapeTable *>(this)->SetCellGeometry(expect, c, r);
            if (expect.Left() != cell.Left() || expect.Top() != cell.Top() || expect.Width() != cell.Width() ||
                expect.Height() != cell.Height())
                return QStringLiteral("cell (%1, %2) has a stale rectangle").arg(c).arg(r);
            for (int y = r; y < r + cell.RowCnt(); ++y)
                for (int x = c; x < c + cell.ColumnCnt(); ++x)
                    ++cover[size_t(x + y * nc)];
        }
    for (size_t i = 0; i < cover.size(); ++i)
        if (cover[i] != 1)
            return QStringLiteral("position (%1, %2) is covered %3 times").arg(int(i) % nc).arg(int(i) / nc).arg(cover[i]);
    return {};
}

void TQV_ShapeTable::loaded()
{
    // Records beyond any label are cut, each column (row) starts where the
    // one before ends; an empty row or column list is made again from the
    // size; cells that do not fit the grid are mended.
    for (TGridTableItems *items : {&FRowsCnt, &FColumnsCnt})
        for (TGridInfoItem &i : items->list()) {
            i.SetLeft(clampCoord(i.Left()));
            i.SetTop(clampCoord(i.Top()));
            i.SetWidth(clampCoord(i.Width()));
            i.SetHeight(clampCoord(i.Height()));
        }
    for (int i = 1; i < FColumnsCnt.Count(); ++i) {
        const TGridInfoItem &prev = FColumnsCnt.Items(i - 1);
        FColumnsCnt.Items(i).SetLeft(clampCoord(int64_t(prev.Left()) + prev.Width()));
    }
    for (int i = 1; i < FRowsCnt.Count(); ++i) {
        const TGridInfoItem &prev = FRowsCnt.Items(i - 1);
        FRowsCnt.Items(i).SetTop(clampCoord(int64_t(prev.Top()) + prev.Height()));
    }
    if (FCellDatas.IsEmpty()) {
        // A table never drawn stays so (drawing lays it out), so that it is
        // written again as it was read.
        if (FRowsCnt.IsEmpty() && FColumnsCnt.IsEmpty())
            return;
        if (FRowsCnt.Count() != FRows)
            BuildDefaultRows();
        if (FColumnsCnt.Count() != FColumns)
            BuildDefaultColumns();
        renumber(FRowsCnt, false);
        renumber(FColumnsCnt, true);
        return;
    }
    if (FRowsCnt.Count() != FRows || FColumnsCnt.Count() != FColumns || !layoutMatches()) {
        // The record readers refuse the object (LoadFailed).
        FRowsCnt.Clear();
        FColumnsCnt.Clear();
        FCellDatas.Clear();
        FLoadFailed = true;
        return;
    }
    renumber(FRowsCnt, false);
    renumber(FColumnsCnt, true);
    repairCells();
    RecalcCells();
}

// ----------------------------------------------------------------- drawing

int TQV_ShapeTable::rightEdge() const
{
    const TGridInfoItem &c = FColumnsCnt.Items(FColumnsCnt.Count() - 1);
    return c.Left() + c.Width();
}

int TQV_ShapeTable::bottomEdge() const
{
    const TGridInfoItem &r = FRowsCnt.Items(FRowsCnt.Count() - 1);
    return r.Top() + r.Height();
}

void TQV_ShapeTable::Paint(plat::Canvas &canvas)
{
    DrawToCanvas(canvas);
    if (FDragLineShown && FMouseUseFlag && !FColumnsCnt.IsEmpty() && !FRowsCnt.IsEmpty()) {
        canvas.Pen().SetColor(plat::clGray);
        canvas.Pen().SetStyle(plat::psSolid);
        canvas.Pen().SetWidth(FPen.Width());
        if (FDragMode == 2) {
            canvas.MoveTo(FDragLine.x(), FRowsCnt.Items(0).Top());
            canvas.LineTo(FDragLine.x(), bottomEdge());
        } else if (FDragMode == 1) {
            canvas.MoveTo(FColumnsCnt.Items(0).Left(), FDragLine.y());
            canvas.LineTo(rightEdge(), FDragLine.y());
        }
    }
}

void TQV_ShapeTable::EnsureLayout()
{
    // A list that is missing is laid out from the size (a table never drawn).
    if (FColumnsCnt.IsEmpty())
        BuildDefaultColumns();
    if (FRowsCnt.IsEmpty())
        BuildDefaultRows();
    if (FColumnsCnt.Count() == FColumns && FRowsCnt.Count() == FRows && FCellDatas.IsEmpty())
        BuildDefaultCells();
}

void TQV_ShapeTable::DrawToCanvas(plat::Canvas &canvas)
{
    EnsureLayout();
    if (FColumnsCnt.Count() != FColumns || FRowsCnt.Count() != FRows || !layoutMatches())
        return;
    canvas.Pen() = FPen;
    const int PW = std::min(FPen.Width(), kCoordLimit);
    const int a = std::max(1, PW / 2);
    canvas.Brush() = FBrush;
    canvas.SelectGeometricPen();
    canvas.Rectangle(a, a, rightEdge(), bottomEdge());
    canvas.Pen().SetStyle(plat::psSolid);
    DrawCells(canvas);
}

void TQV_ShapeTable::DrawCells(plat::Canvas &canvas)
{
    if (!layoutMatches() || FRowsCnt.Count() != FRows || FColumnsCnt.Count() != FColumns)
        return;
    const int nr = FRows, nc = FColumns;
    const int PW = std::min(FPen.Width(), kCoordLimit);
    const int right = rightEdge(), bottom = bottomEdge();
    canvas.Pen() = FPen;
    canvas.Pen().SetStyle(plat::psSolid);
    canvas.Brush().SetStyle(plat::bsSolid);
    const auto line = [&](int x1, int y1, int x2, int y2) {
        const auto cx = [&](int x) { return x > right - PW ? right - FMarginX : x; };
        const auto cy = [&](int y) { return y > bottom - PW ? bottom - FMarginY : y; };
        canvas.MoveTo(cx(x1), cy(y1));
        canvas.LineTo(cx(x2), cy(y2));
    };
    const bool highlight = FMouseUseFlag;
    for (int r = 0; r < nr; ++r)
        for (int c = 0; c < nc; ++c) {
            const TGridInfoItem &cell = FCellDatas.Items(c + r * nc);
            if (!cell.UseFlag())
                continue;
            const int L = cell.Left(), T = cell.Top(), W = cell.Width(), H = cell.Height();
            if (c + cell.ColumnCnt() < nc)
                line(L + W, T, L + W, T + H);
            if (r + cell.RowCnt() < nr)
                line(L, T + H, L + W, T + H);
            if (highlight && cell.Selected()) {
                canvas.Pen().SetStyle(plat::psClear);
                canvas.Pen().SetColor(plat::clSkyBlue);
                canvas.Brush().SetColor(plat::clSkyBlue);
                canvas.Brush().SetStyle(plat::bsSolid);
                canvas.Rectangle(L + PW + 1, T + PW + 1, L + W - PW, T + H - PW + 1);
                canvas.Pen() = FPen;
                canvas.Pen().SetStyle(plat::psSolid);
                canvas.Brush() = FBrush;
            }
        }
}

const plat::Metafile &TQV_ShapeTable::RenderToMetafile()
{
    FMetafile.Clear();
    FMetafile.SetWidth(Width());
    FMetafile.SetHeight(Height());
    FMetafile.SetEnhanced(true);
    plat::MetafileCanvas mc(FMetafile);
    // The cells picked while editing are not part of the picture.
    const bool editing = FMouseUseFlag;
    FMouseUseFlag = false;
    try {
        DrawToCanvas(mc);
    } catch (...) {
        FMouseUseFlag = editing;
        mc.end();
        throw;
    }
    FMouseUseFlag = editing;
    mc.end();
    return FMetafile;
}

void TQV_ShapeTable::DrawOnSheet(plat::Canvas &canvas, const QRect &target, const SheetDrawContext &context)
{
    Q_UNUSED(context);
    canvas.StretchDraw(target, RenderToMetafile());
}

void TQV_ShapeTable::DrawComposed(plat::Canvas &canvas, const QRect &target, const SheetComposeContext &context)
{
    Q_UNUSED(context);
    canvas.StretchDraw(target, RenderToMetafile());
}

// ------------------------------------------------------------------- mouse

int TQV_ShapeTable::HitTest(int x, int y)
{
    FInCell = false;
    if (!layoutMatches())
        return -1;
    const int nr = FRowsCnt.Count(), nc = FColumnsCnt.Count();
    for (int i = 0; i < nr; ++i)
        for (int j = 0; j < nc; ++j) {
            const TGridInfoItem &cell = FCellDatas.Items(j + i * nc);
            if (!cell.UseFlag())
                continue;
            if (x < cell.Left() || x >= cell.Left() + cell.Width() || y < cell.Top() || y >= cell.Top() + cell.Height())
                continue;
            FInCell = true;
            if (FDragMode == 0 || !FPressed) {
                FDragColumn = j + cell.ColumnCnt() - 1;
                FDragRow = i + cell.RowCnt() - 1;
                FColLow = FColumnsCnt.Items(FDragColumn).Left();
                FColHigh = FDragColumn + 1 < nc
                               ? FColumnsCnt.Items(FDragColumn + 1).Left() + FColumnsCnt.Items(FDragColumn + 1).Width()
                               : FColLow;
                FRowLow = FRowsCnt.Items(FDragRow).Top();
                FRowHigh = FDragRow + 1 < nr ? FRowsCnt.Items(FDragRow + 1).Top() + FRowsCnt.Items(FDragRow + 1).Height()
                                             : FRowLow;
            }
            return j + i * nc;
        }
    return -1;
}

namespace {
// The border bands are at least this wide, so that a thin pen's border can
// be caught with the mouse.
constexpr int kBand = 3;
} // namespace

void TQV_ShapeTable::MouseMove(plat::TShiftState shift, int x, int y)
{
    if (FMouseUseFlag) {
        try {
            EnsureLayout();
            if (!FPressed) {
                FHover = HitTest(x, y);
                FDragMode = 0;
                SetCursor(plat::crDefault);
                if (FInCell && FHover >= 0) {
                    const TGridInfoItem &cell = FCellDatas.Items(FHover);
                    const int PW = FPen.Width(), band = std::max(PW, kBand);
                    const int R = cell.Left() + cell.Width(), B = cell.Top() + cell.Height();
                    if (x >= R - band && x <= R) {
                        if (FDragColumn + 1 < FColumnsCnt.Count()) {
                            FDragMode = 2;
                            SetCursor(plat::crSizeWE);
                        }
                    } else if (y >= B - band && y <= B) {
                        if (FDragRow + 1 < FRowsCnt.Count()) {
                            FDragMode = 1;
                            SetCursor(plat::crSizeNS);
                        }
                    } else if (x >= cell.Left() + PW && y >= cell.Top() + PW) {
                        FDragMode = 3;
                    }
                }
            } else if (FDragMode == 3) {
                const int hit = HitTest(x, y);
                if (hit >= 0 && hit != FEnd) {
                    FEnd = hit;
                    SelectRange();
                    UpdateWeldDivideFlag();
                }
            } else if (FDragMode == 2) {
                if (x > FColLow && x < FColHigh) {
                    FDragLine.setX(x);
                    FDragLineShown = true;
                    Invalidate();
                }
            } else if (FDragMode == 1) {
                if (y > FRowLow && y < FRowHigh) {
                    FDragLine.setY(y);
                    FDragLineShown = true;
                    Invalidate();
                }
            }
        } catch (...) {
        }
    }
    plat::GraphicControl::MouseMove(shift, x, y);
}

void TQV_ShapeTable::MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y)
{
    if (FMouseUseFlag && button == plat::mbLeft) {
        try {
            // The mode of the place pressed, as a move there would set it.
            FPressed = false;
            MouseMove(0, x, y);
            FSelectionMade = false;
            FWeldDivideFlag = wdNone;
            for (TGridInfoItem &cell : FCellDatas.list())
                cell.SetSelected(false);
            const int hit = HitTest(x, y);
            if (hit >= 0)
                FAnchor = FEnd = hit;
            FPressed = true;
            FDragLine = QPoint(x + FPen.Width(), y + FPen.Width());
            FDragLineShown = false;
            if (FDragMode == 3 && hit >= 0) {
                SetCursor(plat::crDefault);
                SelectRange();
                UpdateWeldDivideFlag();
            }
            Invalidate();
        } catch (...) {
        }
    }
    plat::GraphicControl::MouseDown(button, shift, x, y);
}

void TQV_ShapeTable::MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y)
{
    if (FMouseUseFlag && FPressed) {
        try {
            SetCursor(plat::crDefault);
            const int hit = HitTest(x, y);
            if (FDragMode == 3) {
                if (hit >= 0)
                    FEnd = hit;
                SelectRange();
                FSelectionMade = FAnchor >= 0 && FEnd >= 0;
                UpdateWeldDivideFlag();
            } else if (FDragMode == 2 && FDragColumn + 1 < FColumnsCnt.Count()) {
                // The border stays strictly between its neighbours' outer edges.
                const int X = std::clamp(x, FColLow + 1, std::max(FColLow + 1, FColHigh - 1));
                TGridInfoItem &col = FColumnsCnt.Items(FDragColumn);
                TGridInfoItem &next = FColumnsCnt.Items(FDragColumn + 1);
                const int right = next.Left() + next.Width();
                col.SetWidth(X - col.Left());
                next.SetWidth(right - X);
                next.SetLeft(col.Left() + col.Width());
                RescaleToSize();
                FSelectionMade = false;
                FWeldDivideFlag = wdNone;
            } else if (FDragMode == 1 && FDragRow + 1 < FRowsCnt.Count()) {
                const int Y = std::clamp(y, FRowLow + 1, std::max(FRowLow + 1, FRowHigh - 1));
                TGridInfoItem &row = FRowsCnt.Items(FDragRow);
                TGridInfoItem &next = FRowsCnt.Items(FDragRow + 1);
                const int bottom = next.Top() + next.Height();
                row.SetHeight(Y - row.Top());
                next.SetHeight(bottom - Y);
                next.SetTop(row.Top() + row.Height());
                RescaleToSize();
                FSelectionMade = false;
                FWeldDivideFlag = wdNone;
            }
        } catch (...) {
        }
        FDragMode = 0;
        FDragLineShown = false;
        FPressed = false;
        Invalidate();
    }
    plat::GraphicControl::MouseUp(button, shift, x, y);
}

// --------------------------------------------------------------- style bar

void TQV_ShapeTable::SetStyleFillColor(plat::TColor color)
{
    FBrush.SetStyle(plat::bsSolid);
    FBrush.SetColor(color);
}

void RegisterShapeTableClass()
{
    plat::ClassRegistry::global().registerClass<TQV_ShapeTable>(QStringLiteral("TQV_ShapeTable"));
}

QuarterTurnResult TQV_ShapeTable::TurnQuarter(bool, const QuarterTurnRules &rules)
{
    if (!rules.labelsAndTables)
        return QuarterTurnResult::NotTurned;
    TurnBoundsQuarter(*this);
    const int rows = FRows;
    SetRows(FColumns);
    SetColumns(rows);
    return QuarterTurnResult::Turned;
}
