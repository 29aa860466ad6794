// The records a row source keeps: the last ones decoded, at most
// RowWindow::kCells cells however wide its records.
#include "platform/db/RowWindow.h"

#include <gtest/gtest.h>

using plat::db::Row;
using plat::db::RowWindow;

namespace {

Row record(qint64 index, int width)
{
    Row r;
    r.reserve(width);
    for (int f = 0; f < width; ++f)
        r.append(QVariant(index * 1000 + f));
    return r;
}

// Records 0..n-1 read in turn; how many of the last ones are still held.
qint64 heldAfterAPass(RowWindow &window, qint64 n, int width)
{
    for (qint64 i = 0; i < n; ++i) {
        window.take(i) = record(i, width);
        const Row &kept = window.keep(i);
        EXPECT_EQ(kept.size(), width);
        EXPECT_EQ(kept.value(0).toLongLong(), i * 1000);
    }
    qint64 held = 0;
    while (held < n && window.find(n - 1 - held))
        ++held;
    return held;
}

} // namespace

TEST(RowWindow, AWideListKeepsFewerRecordsNarrowOnesTheUsualThousand)
{
    const struct {
        int width;
        qint64 held;
    } rows[] = {
        {1, 1024},
        {10, 1024},
        {64, 1024},
        {100, RowWindow::kCells / 100},
        {300, RowWindow::kCells / 300},
        {5000, RowWindow::kFewest},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.width);
        RowWindow window;
        EXPECT_EQ(heldAfterAPass(window, 1500, row.width), row.held);
        EXPECT_LE(row.held * row.width, std::max<qint64>(RowWindow::kCells, RowWindow::kFewest * row.width));
    }
}
