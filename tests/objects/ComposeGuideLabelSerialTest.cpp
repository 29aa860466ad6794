// One-line labels and serial numbers printed through the recording sink at
// 254 dpi (one device pixel is 0.1 mm): serial numbers step cell by cell and
// end the run, a bound label prints its record's value with its suffix.
#include "../common/TestEnv.h"
#include "common/CanvasTestUtil.h"
#include "objects/QV_GuideLabel.h"
#include "objects/QV_SerialNumber.h"
#include "platform/ControlContainer.h"
#include "platform/Numbers.h"
#include "platform/PrintSink.h"
#include "sheet/MergeCursor.h"
#include "sheet/WorkLabel.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

struct Number {
    int page; // 0-based page of the job
    QString text;
};

// A serial number that notes the number it is drawn with.
class NotingSerial : public TQV_SerialNumber {
public:
    NotingSerial(plat::ControlContainer *parent, std::vector<Number> *log, const plat::RecordingPrintSink *sink)
        : TQV_SerialNumber(parent), m_log(log), m_sink(sink)
    {
        SetParent(parent);
        SetBounds(5, 5, 150, 40);
        Font().SetName(QStringLiteral("DejaVu Sans"));
        Font().SetSize(20);
        SetBuffCaption(QStringLiteral("{SerialNo}"));
    }
    void DrawComposed(plat::Canvas &canvas, const QRect &target, const SheetComposeContext &context) override
    {
        m_log->push_back({m_sink->pageNumber() - 1, FormatNumber()});
        TQV_SerialNumber::DrawComposed(canvas, target, context);
    }

private:
    std::vector<Number> *m_log;
    const plat::RecordingPrintSink *m_sink;
};

class Pages : public ISheetPageControl {
public:
    std::vector<std::unique_ptr<plat::ControlContainer>> panels; // one page
    explicit Pages(int n)
    {
        for (int i = 0; i < n; ++i)
            panels.push_back(std::make_unique<plat::ControlContainer>());
    }
    int PageCount() const override { return 1; }
    int PanelCount(int) const override { return int(panels.size()); }
    plat::ControlContainer *Panel(int, int index) const override { return panels[size_t(index)].get(); }
};

// 2 x 2 cells of 3.5 x 5 inches, 0.5 inch margins, 0.2 / 0.3 inch gaps.
struct Sheet {
    TQV_WorkLabel w;
    Pages labels;
    Pages master{1};
    plat::RecordingPrintSink sink;
    QString dir = testenv::makeTempDir();

    explicit Sheet(int panels = 1) : labels(panels)
    {
        w.LabelDatPath = dir + QStringLiteral("/label.dat"); // missing: "dbnull" is "0"
        TQV_LabelSize &l = *w.LabelSize();
        l.SetMeasureUnit(muInches);
        l.SetRows(2);
        l.SetColumns(2);
        l.SetPageWidth(8.27);
        l.SetPageHeight(11.69);
        l.SetWidth(3.5);
        l.SetHeight(5.0);
        l.SetLeftMargin(0.5);
        l.SetTopMargin(0.5);
        l.SetHorizSpace(0.2);
        l.SetVertSpace(0.3);
        sink.setResolution(254, 254);
        w.LabelPageControl = &labels;
        w.CurrentPage = 2; // the template is the first stored panel
        w.StartCellRow = w.StartCellColumn = 1;
        w.FirstPage = 1;
    }
    plat::ControlContainer *templatePanel() { return labels.panels[0].get(); }

    // The part of a page image holding the object at (5, 5) of a cell.
    static QImage objectArea(const QImage &page, int row, int column)
    {
        const int x = plat::Round((0.5 + 3.7 * column) * 254);
        const int y = plat::Round(0.5 * 254 + (5.0 - 0.001 + 0.3) * 254 * row);
        return page.copy(QRect(x, y, 600, 200));
    }
};

int darkPixels(const QImage &img)
{
    return canvastest::darkPixels(img, QRect(), 100);
}

std::vector<QStringList> byPage(const std::vector<Number> &log, int pages)
{
    std::vector<QStringList> out(size_t(std::max(pages, 0)));
    for (const Number &n : log)
        if (n.page >= 0 && n.page < pages)
            out[size_t(n.page)].push_back(n.text);
    return out;
}

MemoryMergeList names(const QStringList &values)
{
    QVector<QStringList> rows;
    for (const QString &v : values)
        rows.push_back({v});
    return MemoryMergeList({QStringLiteral("Name")}, rows);
}

} // namespace

TEST(ComposeSerialNumber, IsItsOwnNumbering)
{
    TQV_SerialNumber s;
    TQV_GuideLabel label;
    ISheetObject &o = s;
    EXPECT_EQ(o.SerialNumber(), static_cast<ISheetSerialNumber *>(&s));
    EXPECT_EQ(static_cast<ISheetObject &>(label).SerialNumber(), nullptr);
    o.SerialNumber()->SetStartNum(int64_t(1) << 40); // kept within the stored int
    EXPECT_EQ(s.StartNum(), std::numeric_limits<int>::max());
}

TEST(ComposeSerialNumber, MergeNumbersCellByCellUntilTheyRunOut)
{
    const struct {
        int first, end, inc;
        bool countUp;
        std::vector<QStringList> pages;
    } cases[] = {
        {1, 6, 1, true, {{"1", "2", "3", "4"}, {"5", "6"}}},
        {9, 1, -4, false, {{"9", "5", "1"}}},
        // A step of 0 or away from the end prints one number and ends.
        {1, 10, 0, true, {{"1"}}},
        {1, 10, -1, true, {{"1"}}},
        {10, 1, 2, false, {{"10"}}},
    };
    for (const auto &c : cases) {
        Sheet sheet;
        std::vector<Number> log;
        auto *s = new NotingSerial(sheet.templatePanel(), &log, &sheet.sink);
        s->SetCountUp(c.countUp);
        s->SetImsiSerialNum(c.first);
        s->SetStartNum(c.first);
        s->SetEndNum(c.end);
        s->SetIncNum(c.inc);
        sheet.w.MergeMode = true;
        ASSERT_TRUE(sheet.w.PrintLabels(sheet.sink).ok);
        const int pages = int(c.pages.size());
        EXPECT_EQ(sheet.w.PrintEndPage(), pages) << c.first << ".." << c.end << " step " << c.inc;
        ASSERT_EQ(sheet.sink.jobs().size(), 1);
        ASSERT_EQ(sheet.sink.jobs()[0].pages.size(), pages);
        const auto numbers = byPage(log, pages);
        for (int p = 0; p < pages; ++p)
            EXPECT_EQ(numbers[size_t(p)], c.pages[size_t(p)]) << c.first << ".." << c.end << " step " << c.inc;
        EXPECT_EQ(s->StartNum(), c.first); // restored after the run

        // Ink in the printed cells of the last page, none after the run ended.
        const QImage last = sheet.sink.renderPage(0, pages - 1, 254);
        const int printed = int(c.pages.back().size());
        for (int k = 0; k < 4; ++k) {
            const int ink = darkPixels(Sheet::objectArea(last, k / 2, k % 2));
            if (k < printed)
                EXPECT_GT(ink, 20) << "cell " << k;
            else
                EXPECT_EQ(ink, 0) << "cell " << k;
        }
    }
}

TEST(ComposeSerialNumber, PageModeStepsTheMasterNumberInEveryCell)
{
    Sheet sheet(4);
    std::vector<Number> log;
    auto *s = new NotingSerial(sheet.master.panels[0].get(), &log, &sheet.sink);
    s->SetImsiSerialNum(1);
    s->SetStartNum(1);
    s->SetEndNum(100);
    s->SetIncNum(1);
    sheet.w.MasterPageControl = &sheet.master;
    ASSERT_TRUE(sheet.w.PrintDesignAll(sheet.sink).ok);
    ASSERT_EQ(sheet.sink.jobs()[0].pages.size(), 1);
    EXPECT_EQ(byPage(log, 1)[0], (QStringList{"1", "2", "3", "4"}));
    // Printing leaves the design as it was.
    EXPECT_EQ(s->StartNum(), 1);
    // Each cell shows its own number: "1" and "2" differ, "1" is what a lone
    // label of the number 1 prints.
    const QImage page = sheet.sink.renderPage(0, 0, 254);
    const QImage first = Sheet::objectArea(page, 0, 0), second = Sheet::objectArea(page, 0, 1);
    EXPECT_GT(darkPixels(first), 20);
    EXPECT_GT(darkPixels(second), 20);
    EXPECT_NE(first, second);
}

namespace {

// A merge run of one bound (or unbound) one-line label over a list; the
// first page's image.
QImage mergeLabelPage(const QStringList &records, const QString &field, const QString &caption,
                      const QString &suffix)
{
    Sheet sheet;
    auto *label = new TQV_GuideLabel(sheet.templatePanel());
    label->SetParent(sheet.templatePanel());
    label->SetBounds(5, 5, 150, 40);
    label->Font().SetName(QStringLiteral("DejaVu Sans"));
    label->Font().SetSize(20);
    label->SetCaption(caption);
    label->SetFieldName(field);
    label->SetFieldFlag(!field.isEmpty());
    label->SetADDHono(suffix);
    MemoryMergeList list = names(records);
    sheet.w.DataList = &list;
    sheet.w.MergeMode = true;
    const PrintResult r = sheet.w.PrintLabels(sheet.sink);
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(label->Caption(), caption); // the design keeps its text
    return sheet.sink.renderPage(0, 0, 254);
}

} // namespace

TEST(ComposeGuideLabel, MergePrintsEachRecordWithItsSuffix)
{
    const QImage merged = mergeLabelPage({"Kim", "Lee"}, QStringLiteral("Name"), QStringLiteral("design"),
                                         QStringLiteral(" sir"));
    // What an unbound label with the expected text prints in the same cell.
    const QImage kim = mergeLabelPage({"x", "x"}, {}, QStringLiteral("Kim sir"), QStringLiteral(" sir"));
    const QImage lee = mergeLabelPage({"x", "x"}, {}, QStringLiteral("Lee sir"), QStringLiteral(" sir"));
    EXPECT_GT(darkPixels(Sheet::objectArea(merged, 0, 0)), 20);
    EXPECT_EQ(Sheet::objectArea(merged, 0, 0), Sheet::objectArea(kim, 0, 0));
    EXPECT_EQ(Sheet::objectArea(merged, 0, 1), Sheet::objectArea(lee, 0, 1));
    EXPECT_NE(Sheet::objectArea(merged, 0, 0), Sheet::objectArea(lee, 0, 0));
    EXPECT_EQ(darkPixels(Sheet::objectArea(merged, 1, 0)), 0); // the list ran out
}

TEST(ComposeGuideLabel, DbNullValueAndFieldMissingFromTheList)
{
    // "dbnull" defaults to "0": that record prints nothing.
    const QImage page = mergeLabelPage({"Kim", "0", "Lee"}, QStringLiteral("Name"), QString(), QString());
    EXPECT_GT(darkPixels(Sheet::objectArea(page, 0, 0)), 20);
    EXPECT_EQ(darkPixels(Sheet::objectArea(page, 0, 1)), 0);
    EXPECT_GT(darkPixels(Sheet::objectArea(page, 1, 0)), 20);

    // A field the list lacks: the label keeps its own text.
    const QImage missing = mergeLabelPage({"Kim"}, QStringLiteral("Other"), QStringLiteral("Kim sir"), QString());
    const QImage own = mergeLabelPage({"x"}, {}, QStringLiteral("Kim sir"), QString());
    EXPECT_EQ(Sheet::objectArea(missing, 0, 0), Sheet::objectArea(own, 0, 0));
}

TEST(ComposeGuideLabel, PageModeTakesTheCurrentRecordAndKeepsTheDesign)
{
    Sheet sheet(2);
    auto *bound = new TQV_GuideLabel(sheet.labels.panels[0].get());
    auto *reference = new TQV_GuideLabel(sheet.labels.panels[1].get());
    for (auto [label, panel] : {std::pair{bound, 0}, std::pair{reference, 1}}) {
        label->SetParent(sheet.labels.panels[size_t(panel)].get());
        label->SetBounds(5, 5, 150, 40);
        label->Font().SetName(QStringLiteral("DejaVu Sans"));
        label->Font().SetSize(20);
    }
    bound->SetCaption(QStringLiteral("design"));
    bound->SetFieldName(QStringLiteral("Name"));
    reference->SetCaption(QStringLiteral("Lee"));
    MemoryMergeList list = names({"Kim", "Lee"});
    list.SetRecNo(2);
    sheet.w.DataList = &list;
    ASSERT_TRUE(sheet.w.PrintDesignAll(sheet.sink).ok);
    const QImage page = sheet.sink.renderPage(0, 0, 254);
    const QImage a = Sheet::objectArea(page, 0, 0), b = Sheet::objectArea(page, 0, 1);
    EXPECT_GT(darkPixels(a), 20);
    EXPECT_EQ(a, b);
    EXPECT_EQ(bound->Caption(), QStringLiteral("design"));
}
