/*
 * Exercises TQV_DBGrid, a grid over a plat::db::DataSet that draws the Boolean column named by
 * ImgFieldName as pictures. A true cell shows the current frame of a three-frame "on" bitmap,
 * ANDed with the cell and stepped by a timer; a false or empty cell shows the "off" bitmap, whose
 * white counts as clear. A fixture builds a three-row in-memory data set, sets the base colour to
 * a known value and renders the grid to an image, so single pixels can be compared. Other tests
 * read records on demand from sources that fail or are rewritten on disk: unreadable rows show
 * empty, and a rewritten file is read again and reported once.
 */
#include "platform/Dialogs.h"
#include "platform/PathInMessage.h"
#include "platform/db/DataSet.h"
#include "platform/db/ListDataSet.h"
#include "sheet/ControlTestUtil.h"
#include "sheet/MergeCursor.h"
#include "sheet/QV_DBGrid.h"

#include "../common/KeyTyping.h"
#include "../common/ListRewrite.h"
#include "../common/TestEnv.h"

#include <QHeaderView>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ctltest;
using plat::db::FieldDef;
using plat::db::FieldType;

namespace {

// Exposes a DataSet built directly from field definitions and rows.
class MemoryDataSet : public plat::db::DataSet {
public:
    MemoryDataSet(QVector<FieldDef> defs, QVector<plat::db::Row> rows) { setContents(std::move(defs), std::move(rows)); }
};

// An odd base colour, so that ANDing it with a frame colour gives a value distinct from both.
const QColor kBase(0xF0, 0x0F, 0xFF);
const QColor kFrames[3] = {QColor(0xFF, 0xFF, 0x00), QColor(0x0F, 0xFF, 0xFF), QColor(0xFF, 0x00, 0xFF)};

// Three 8 x 8 frames side by side.
QImage logOn()
{
    // Three frames of 8 pixels make the strip 24 wide; the grid takes the frame width as a third
    // of the width.
    QImage img(24, 8, QImage::Format_RGB32);
    for (int k = 0; k < 3; ++k)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                img.setPixelColor(8 * k + x, y, kFrames[k]);
    return img;
}

// White border (transparent) round a black centre.
QImage logOff()
{
    // Only the 4 x 4 centre from (2, 2) to (5, 5) is black, so (3, 3) is ink and (0, 0) lies in
    // the border.
    QImage img = filled(8, 8, Qt::white);
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x)
            img.setPixelColor(x, y, Qt::black);
    return img;
}

class QV_DBGridTest : public ::testing::Test {
protected:
    QV_DBGridTest()
        : data({{QStringLiteral("Name"), FieldType::Alpha, 10}, {QStringLiteral("Active"), FieldType::Logical, 0}},
               {{QStringLiteral("kim"), true}, {QStringLiteral("lee"), false}, {QStringLiteral("park"), QVariant()}})
    {
        grid.resize(400, 200);
        // The cell background is the Base colour; setting it makes pixel checks exact.
        QPalette pal = grid.palette();
        pal.setColor(QPalette::Base, kBase);
        grid.setPalette(pal);
        grid.SetDataSet(&data);
        grid.SetLogOffBmp(logOff());
        grid.SetLogOnBmp(logOn());
        // The field is named "Active"; the upper-case name still selects it, so the match ignores
        // case.
        grid.SetImgFieldName(QStringLiteral("ACTIVE"));
        grid.show();
        // Lets the grid lay out and paint before the tests read its geometry.
        QCoreApplication::processEvents();
    }
    // The cell of a row in the Active column, in the grid's own coordinates.
    QRect cell(int row)
    {
        // visualRect is in viewport coordinates; shifting it by the viewport's offset puts it in
        // the grid's own coordinates, which is what shot(&grid) captures.
        const QRect r = grid.visualRect(grid.model()->index(row, 1));
        return r.translated(grid.viewport()->mapTo(&grid, QPoint(0, 0)));
    }

    MemoryDataSet data;
    TQV_DBGrid grid;
};

TEST_F(QV_DBGridTest, ModelShowsTheDataSet)
{
    EXPECT_EQ(grid.model()->rowCount(), 3);
    EXPECT_EQ(grid.model()->columnCount(), 2);
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Active"));
    EXPECT_EQ(grid.model()->index(0, 0).data().toString(), QStringLiteral("kim"));
    EXPECT_EQ(grid.property("vlClassName").toString(), QStringLiteral("TQV_DBGrid"));
    EXPECT_EQ(grid.FontCharset(), 128);
}

namespace {

// A list read on demand whose file was cut short after its first 10 records.
class CutShortRows : public plat::db::RowSource {
public:
    qint64 count() const override { return 1000; }
    // The returned reference points at m_row, which is overwritten by the next call.
    const plat::db::Row &row(qint64 index) override
    {
        // Records from index 10 on behave as if the file ended there, out of a claimed count of
        // 1000.
        if (index >= 10)
            throw plat::db::DbError(plat::db::DbError::Kind::BadFormat, QStringLiteral("cut short"));
        return m_row = {QStringLiteral("name%1").arg(index)};
    }

private:
    plat::db::Row m_row;
};

class CutShortDataSet : public plat::db::DataSet {
public:
    CutShortDataSet() { setContents({{QStringLiteral("Name"), FieldType::Alpha, 20}}, std::make_unique<CutShortRows>()); }
};

} // namespace

TEST(QV_DBGridStreamed, ARecordThatCannotBeReadIsEmptyInTheGridAndTheMerge)
{
    CutShortDataSet data;
    TQV_DBGrid grid;
    grid.SetDataSet(&data);
    // The row count comes from count(), so the rows that cannot be read are still listed.
    EXPECT_EQ(grid.model()->rowCount(), 1000);
    EXPECT_EQ(grid.model()->index(9, 0).data().toString(), QStringLiteral("name9"));
    // Reading index 500 throws inside the source; the grid shows an empty cell instead of failing.
    EXPECT_EQ(grid.model()->index(500, 0).data().toString(), QString());

    DataSetCursor cursor(&data);
    QString value;
    // Record numbers start at 1: record 10 is index 9, the last readable one.
    cursor.SetRecNo(10);
    EXPECT_TRUE(cursor.FieldValue(QStringLiteral("Name"), value));
    EXPECT_EQ(value, QStringLiteral("name9"));
    // Record 11 is index 10, which throws; FieldValue still reports success, with an empty value.
    cursor.SetRecNo(11);
    EXPECT_TRUE(cursor.FieldValue(QStringLiteral("Name"), value));
    EXPECT_EQ(value, QString());
}

// A text list another program writes anew while the grid shows it: the
// grid shows the list as read again (its rows counted anew) and tells so
// once, never the old file's rows beside the new one's.
TEST(QV_DBGridStreamed, AListWrittenAnewUnderTheGridIsShownAgainAndTold)
{
    const QString path = testenv::makeTempDir(QStringLiteral("grid")) + QStringLiteral("/list.csv");
    const QByteArray old = testenv::nameText(3000, QStringLiteral("홍길동"));
    // Each case rewrites the file in its own way, with its own row count and name prefix.
    for (const testenv::ListRewrite &w : testenv::listRewrites()) {
        SCOPED_TRACE(w.name);
        testenv::writeFile(path, old);
        plat::db::ListDataSet set;
        set.openList(path, {}, {});
        // Clears the notices from opening, so only the notice about the rewrite is counted.
        set.takeNotices();
        TQV_DBGrid grid;
        grid.resize(500, 300);
        grid.SetDataSet(&set);
        grid.show();
        QCoreApplication::processEvents();
        plat::DialogScript script;
        // Selects row 1 as a user would, so the grid has focus and a current row before the file
        // changes.
        keytyping::clickAsUser(grid.viewport(), grid.visualRect(grid.model()->index(1, 0)).center());
        testenv::writeInPlace(path, w.bytes(), w.keepTime);
        // To the last record: the rows there are read from the file.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        // Several rounds of event processing let the queued reload and its message run before the
        // checks.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(grid.verticalHeader()->count(), w.count);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_TRUE(script.shown()[0].text.contains(plat::pathInMessage(path))) << script.shown()[0].text.toStdString();
        // The first and last rows both come from the new file, e.g. prefix + "0" and prefix +
        // (count - 1).
        EXPECT_EQ(grid.model()->index(w.count - 1, 0).data().toString(), w.prefix + QString::number(w.count - 1));
        EXPECT_EQ(grid.model()->index(0, 0).data().toString(), w.prefix + QStringLiteral("0"));
        // Written anew once more: told again.
        testenv::writeInPlace(path, old, false);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        // The second rewrite restores the original 3000 rows and adds one more message.
        EXPECT_EQ(grid.verticalHeader()->count(), 3000);
        EXPECT_EQ(script.shown().size(), 2u);
    }
}

TEST_F(QV_DBGridTest, PictureSizesFollowTheBitmaps)
{
    EXPECT_EQ(grid.ImgWidth(), 8);
    EXPECT_EQ(grid.ImgHeight(), 8);
    // A 31-pixel strip gives a frame width of 31 / 3 = 10 (truncated) and a height of 5.
    grid.SetLogOnBmp(filled(31, 5, Qt::red));
    EXPECT_EQ(grid.ImgWidth(), 10);
    EXPECT_EQ(grid.ImgHeight(), 5);
    // The picture set last decides the size: the off bitmap is not divided into frames, so 6 x 7
    // is used as it is.
    grid.SetLogOffBmp(filled(6, 7, Qt::red));
    EXPECT_EQ(grid.ImgWidth(), 6);
    EXPECT_EQ(grid.ImgHeight(), 7);
    // An empty image is not taken: the size stays 6 and the on bitmap stays 31 pixels wide.
    grid.SetLogOnBmp(QImage()); // ignored
    EXPECT_EQ(grid.ImgWidth(), 6);
    EXPECT_EQ(grid.LogOnBmp().width(), 31);
}

TEST_F(QV_DBGridTest, TrueDrawsTheCurrentFrameAndedWithTheCell)
{
    EXPECT_TRUE(grid.Timer()->isActive());
    EXPECT_EQ(grid.Timer()->interval(), 500);
    // Four ticks step the frame through 0, 1, 2 and back to 0.
    for (int tick = 0; tick < 4; ++tick) {
        const int k = tick % 3;
        EXPECT_EQ(grid.FrameIndex(), k);
        const QImage img = shot(&grid);
        const QRect c = cell(0);
        // For frame 0 this is F0,0F,FF AND FF,FF,00, which gives F0,0F,00.
        const QColor anded(kBase.red() & kFrames[k].red(), kBase.green() & kFrames[k].green(),
                           kBase.blue() & kFrames[k].blue());
        EXPECT_EQ(img.pixelColor(c.topLeft() + QPoint(1, 1)), anded) << "frame " << k;
        EXPECT_EQ(img.pixelColor(c.topLeft() + QPoint(7, 7)), anded);
        // x = 9 lies past the 8-pixel picture, so the cell keeps its base colour there.
        EXPECT_EQ(img.pixelColor(c.topLeft() + QPoint(9, 3)), kBase);
        // Calling the timer handler directly advances the frame without waiting 500 ms.
        grid.TimerTimer();
    }
}

TEST_F(QV_DBGridTest, FalseAndEmptyDrawTheOffPictureWithWhiteClear)
{
    const QImage img = shot(&grid);
    // Row 1 holds false and row 2 holds no value; both draw the off picture.
    for (int row : {1, 2}) {
        const QRect c = cell(row);
        EXPECT_EQ(img.pixelColor(c.topLeft() + QPoint(3, 3)), QColor(Qt::black)) << row;
        // The white border is clear, so the base colour shows through.
        EXPECT_EQ(img.pixelColor(c.topLeft() + QPoint(0, 0)), kBase) << row;
    }
}

TEST_F(QV_DBGridTest, FieldTextBesideThePictureOnlyWhenVisible)
{
    // Counts pixels other than the base colour to the right of the picture's width within a cell.
    auto inkRightOfPicture = [&](int row) {
        const QImage img = shot(&grid);
        const QRect c = cell(row);
        int ink = 0;
        for (int y = c.top(); y <= c.bottom(); ++y)
            for (int x = c.left() + grid.ImgWidth(); x <= c.right(); ++x)
                if (img.pixelColor(x, y) != kBase)
                    ++ink;
        return ink;
    };
    // Until SetImgFieldVisible(true), the cell shows the picture alone and nothing beside it.
    EXPECT_EQ(inkRightOfPicture(0), 0);
    grid.SetImgFieldVisible(true);
    EXPECT_GT(inkRightOfPicture(0), 0);
    EXPECT_GT(inkRightOfPicture(1), 0);
}

TEST_F(QV_DBGridTest, OtherFieldsAndNamesDrawAsText)
{
    // "Name" is not a Boolean field, so naming it leaves no picture column at all.
    grid.SetImgFieldName(QStringLiteral("Name"));
    EXPECT_FALSE(grid.IsImageColumn(0)); // not Boolean
    EXPECT_FALSE(grid.IsImageColumn(1));
    const QImage img = shot(&grid);
    // No picture: the Boolean cell shows its text, not the frame.
    EXPECT_EQ(img.pixelColor(cell(0).topLeft() + QPoint(1, 1)), kBase);
}

TEST_F(QV_DBGridTest, EnterAndLeaveEvents)
{
    QList<QObject *> seen;
    grid.OnMouseEnter = [&](QObject *s) { seen << s; };
    // The nullptr marks where each leave event was recorded, so the order of calls can be checked.
    grid.OnMouseLeave = [&](QObject *s) { seen << s << nullptr; };
    sendEnter(&grid);
    sendLeave(&grid);
    EXPECT_EQ(seen, (QList<QObject *>{&grid, &grid, nullptr}));
}

} // namespace
