// Printed sheets through the recording sink (positions in 0.1 mm at 254 dpi,
// so one device pixel is 0.1 mm) and through a PDF read back with pdfinfo and
// pdftoppm: page mode and merge mode.
#include "../common/ListRewrite.h"
#include "../common/PdfReadBack.h"
#include "../common/TestEnv.h"
#include "platform/Canvas.h"
#include "platform/ControlContainer.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "platform/PathInMessage.h"
#include "platform/PrintSink.h"
#include "platform/db/DataSet.h"
#include "platform/db/ListDataSet.h"
#include "sheet/MergeCursor.h"
#include "sheet/QV_DBGrid.h"
#include "sheet/WorkLabel.h"

#include <QApplication>
#include <QHeaderView>

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>


namespace {

struct Drawn {
    int page;   // page of the job the probe was drawn on (0-based)
    QRect target;
    QString value; // record value (merge) or serial number
};

// Records every composed drawing and fills its target black.
class Probe : public plat::GraphicControl, public ISheetObject {
public:
    Probe(plat::ControlContainer *parent, std::vector<Drawn> *log, const plat::RecordingPrintSink *sink,
          QString field = {})
        : plat::GraphicControl(parent), m_log(log), m_sink(sink), m_field(std::move(field))
    {
        SetParent(parent);
        SetBounds(0, 0, 20, 10);
    }
    void DrawOnSheet(plat::Canvas &, const QRect &, const SheetDrawContext &) override {}
    void DrawComposed(plat::Canvas &canvas, const QRect &target, const SheetComposeContext &context) override
    {
        if (onDraw)
            onDraw();
        QString value;
        if (context.merge && !m_field.isEmpty() && context.dataList)
            context.dataList->FieldValue(m_field, value);
        if (m_serial)
            value = QString::number(m_start);
        m_log->push_back({m_sink ? m_sink->pageNumber() - 1 : 0, target, value});
        canvas.Brush().SetColor(plat::clBlack);
        canvas.FillRect(target);
    }
    ISheetSerialNumber *SerialNumber() override { return m_serial ? &m_numbers : nullptr; }

    // Serial numbering: first, end, step.
    void MakeSerial(int64_t first, int64_t end, int64_t inc)
    {
        m_serial = true;
        m_first = m_start = first;
        m_end = end;
        m_inc = inc;
    }

    struct Numbers : ISheetSerialNumber {
        Probe *p;
        explicit Numbers(Probe *o) : p(o) {}
        int64_t ImsiSerialNum() const override { return p->m_first; }
        int64_t StartNum() const override { return p->m_start; }
        void SetStartNum(int64_t v) override { p->m_start = v; }
        int64_t EndNum() const override { return p->m_end; }
        int64_t IncNum() const override { return p->m_inc; }
        bool NextSerialNumber() override
        {
            p->m_start += p->m_inc;
            return p->m_inc >= 0 ? p->m_start <= p->m_end : p->m_start >= p->m_end;
        }
    };

    std::function<void()> onDraw; // runs before each drawing (a failure to plant)
    std::vector<Drawn> *m_log;
    const plat::RecordingPrintSink *m_sink;
    QString m_field;
    bool m_serial = false;
    int64_t m_first = 0, m_start = 0, m_end = 0, m_inc = 0;
    Numbers m_numbers{this};
};

class Pages : public ISheetPageControl {
public:
    std::vector<std::vector<std::unique_ptr<plat::ControlContainer>>> pages;
    int PageCount() const override { return int(pages.size()); }
    int PanelCount(int page) const override { return int(pages[size_t(page)].size()); }
    plat::ControlContainer *Panel(int page, int index) const override
    {
        return pages[size_t(page)][size_t(index)].get();
    }
};

struct Stock {
    int rows, columns;
    double pageW, pageH, width, height, left, top, hspace, vspace; // inches
};

const Stock k2x2{2, 2, 8.27, 11.69, 3.5, 5.0, 0.5, 0.5, 0.2, 0.3};

struct Fixture {
    TQV_WorkLabel w;
    Pages labels, master;
    std::vector<Drawn> log;
    plat::RecordingPrintSink sink;
    QString dir = testenv::makeTempDir();

    explicit Fixture(const Stock &s, int labelPages = 1)
    {
        w.LabelDatPath = dir + QStringLiteral("/label.dat");
        TQV_LabelSize &l = *w.LabelSize();
        l.SetMeasureUnit(muInches);
        l.SetRows(uint16_t(s.rows));
        l.SetColumns(uint16_t(s.columns));
        l.SetPageWidth(s.pageW);
        l.SetPageHeight(s.pageH);
        l.SetWidth(s.width);
        l.SetHeight(s.height);
        l.SetLeftMargin(float(s.left));
        l.SetTopMargin(float(s.top));
        l.SetHorizSpace(float(s.hspace));
        l.SetVertSpace(float(s.vspace));
        sink.setResolution(254, 254);
        for (int p = 0; p < labelPages; ++p) {
            labels.pages.emplace_back();
            for (int k = 0; k < s.rows * s.columns; ++k) {
                labels.pages.back().push_back(std::make_unique<plat::ControlContainer>());
                new Probe(labels.pages.back().back().get(), &log, &sink, QStringLiteral("Name"));
            }
        }
        w.LabelPageControl = &labels;
        w.CurrentPage = 2; // the template comes from the first stored panel
        w.StartCellRow = 1;
        w.StartCellColumn = 1;
        w.FirstPage = 1;
    }
    Probe *templateProbe() { return static_cast<Probe *>(labels.pages[0][0]->Controls(0)); }
    // Drawn entries of one page.
    std::vector<Drawn> onPage(int page) const
    {
        std::vector<Drawn> out;
        for (const Drawn &d : log)
            if (d.page == page)
                out.push_back(d);
        return out;
    }
    // Page and merge composition both draw the probe at each cell's corner.
    static QPoint cellCorner(const Stock &s, int row, int column)
    {
        const double x = s.left * 254 + (s.width * 254 + s.hspace * 254) * column;
        const double y = -s.top * 254 + (-(s.height - 0.001) * 254 - s.vspace * 254) * row;
        return QPoint(plat::Round(x), plat::Round(y));
    }
};

QRgb pixel(const QImage &img, int x, int y) { return img.pixel(x, y); }
bool black(QRgb c) { return qRed(c) < 80 && qGreen(c) < 80 && qBlue(c) < 80; }
bool blue(QRgb c) { return qBlue(c) > 150 && qRed(c) < 100 && qGreen(c) < 100; }

} // namespace

// ------------------------------------------------------------- page mode

TEST(WorkLabelPrint, CellCornersInTenthsOfMillimetres)
{
    const struct {
        Stock stock;
        int row, column;
        QPoint corner; // 0.1 mm, y up
    } cases[] = {
        {k2x2, 0, 0, {127, -127}},
        {k2x2, 0, 1, {1067, -127}}, // 127 + 889 + 50.8
        {k2x2, 1, 1, {1067, -1473}}, // -127 - 1269.746 - 76.2
        {{7, 3, 8.27, 11.69, 2.5, 1.5, 0.2, 0.3, 0.1, 0.0}, 6, 2, {1372, -2361}},
    };
    for (const auto &c : cases) {
        Fixture f(c.stock);
        ASSERT_TRUE(f.w.PrintDesignAll(f.sink).ok);
        const int k = c.row * c.stock.columns + c.column;
        const auto drawn = f.onPage(0);
        ASSERT_EQ(int(drawn.size()), c.stock.rows * c.stock.columns);
        EXPECT_EQ(drawn[size_t(k)].target.topLeft(), c.corner) << c.row << "," << c.column;
        EXPECT_EQ(drawn[size_t(k)].target.topLeft(), Fixture::cellCorner(c.stock, c.row, c.column));
        // 20 x 10 pixels at 96 per inch: 52.9 by 26.5 tenths of a millimetre.
        EXPECT_EQ(drawn[size_t(k)].target.width(), 53);
        EXPECT_EQ(drawn[size_t(k)].target.height(), -26);
        ASSERT_EQ(f.sink.jobs().size(), 1);
        EXPECT_EQ(f.sink.jobs()[0].orientation, plat::PrintOrientation::Portrait);
    }
}

TEST(WorkLabelPrint, StartCellCutMarksAndOneJobForTheRun)
{
    Fixture f(k2x2, 3);
    f.w.StartCellRow = 2;
    f.w.StartCellColumn = 1;
    f.w.SetCutLine(true);
    ASSERT_TRUE(f.w.PrintDesignAll(f.sink).ok);
    ASSERT_EQ(f.sink.jobs().size(), 1); // one job: a PDF keeps every page
    ASSERT_EQ(f.sink.jobs()[0].pages.size(), 3);
    EXPECT_EQ(f.onPage(0).size(), 2u);
    EXPECT_EQ(f.onPage(0)[0].target.topLeft(), Fixture::cellCorner(k2x2, 1, 0));
    EXPECT_EQ(f.onPage(1).size(), 4u);
    EXPECT_EQ(f.onPage(2).size(), 4u);

    const QImage page = f.sink.renderPage(0, 0, 254);
    // Cut marks at the corners of the printed cells only.
    const QPoint printed = Fixture::cellCorner(k2x2, 1, 0);
    EXPECT_TRUE(blue(pixel(page, printed.x() - 30, -printed.y())));
    const QPoint empty = Fixture::cellCorner(k2x2, 0, 0);
    EXPECT_FALSE(blue(pixel(page, empty.x() - 30, -empty.y())));
    // The cell's object is black at its place on the paper.
    EXPECT_TRUE(black(pixel(page, printed.x() + 5, -printed.y() + 5)));
}

TEST(WorkLabelPrint, PageRangePartPrintAndCopies)
{
    {
        Fixture f(k2x2, 3);
        f.w.StartCellColumn = 2;
        const PrintResult r = PrintDesignPages(f.w, f.sink, 2, 3);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.pages, 2);
        ASSERT_EQ(f.sink.jobs()[0].pages.size(), 2);
        EXPECT_EQ(f.onPage(0).size(), 3u); // start cell applies to the range's first page
        EXPECT_EQ(f.onPage(1).size(), 4u);
    }
    {
        Fixture f(k2x2, 3);
        f.w.SetPartPrint(true);
        f.w.PartLabelCount = 3;
        ASSERT_TRUE(f.w.PrintDesignAll(f.sink).ok);
        ASSERT_EQ(f.sink.jobs()[0].pages.size(), 1);
        EXPECT_EQ(f.onPage(0).size(), 3u);
    }
    {
        Fixture f(k2x2, 2);
        f.w.SetPrintSheet(2);
        ASSERT_TRUE(f.w.PrintDesignAll(f.sink).ok);
        ASSERT_EQ(f.sink.jobs().size(), 1);
        EXPECT_EQ(f.sink.jobs()[0].copies, 2);
        EXPECT_EQ(f.sink.jobs()[0].pages.size(), 2);
    }
}

TEST(WorkLabelPrint, LandscapeStockFillsColumnsFromTheBottom)
{
    const Stock s{2, 3, 11.69, 8.27, 3.0, 3.5, 0.5, 0.4, 0.2, 0.2};
    Fixture f(s);
    ASSERT_TRUE(f.w.PrintDesignAll(f.sink).ok);
    EXPECT_EQ(f.sink.jobs()[0].orientation, plat::PrintOrientation::Landscape);
    const auto drawn = f.onPage(0);
    ASSERT_EQ(drawn.size(), 6u);
    EXPECT_EQ(drawn[0].target.topLeft(), Fixture::cellCorner(s, 1, 0));
    EXPECT_EQ(drawn[1].target.topLeft(), Fixture::cellCorner(s, 0, 0));
    EXPECT_EQ(drawn[2].target.topLeft(), Fixture::cellCorner(s, 1, 1));
    EXPECT_EQ(drawn[5].target.topLeft(), Fixture::cellCorner(s, 0, 2));
}

TEST(WorkLabelPrint, PrinterAndUserOffsets)
{
    // A stock margin of 10 mm lands 10 mm from the paper's edge whatever the
    // printer's unprintable margin; the user's offsets move it right and down
    // (the top one is stored less 1.0 mm).
    const Stock s{1, 1, 8.27, 11.69, 2.0, 1.0, 10 / 25.4, 10 / 25.4, 0, 0};
    const struct {
        int marginLeft, marginTop; // device pixels = 0.1 mm
        double userLeft, userTop;
        int x, y;                  // expected object corner on the paper, 0.1 mm
    } cases[] = {
        {0, 0, 0, 1.0, 100, 100},
        {42, 30, 0, 1.0, 100, 100},
        {42, 30, 2.0, 2.0, 120, 110},
    };
    for (const auto &c : cases) {
        Fixture f(s);
        f.sink.setMargins(c.marginLeft, c.marginTop, 0, 0);
        f.w.SetLeftMargin(c.userLeft);
        f.w.SetTopMargin(c.userTop);
        ASSERT_TRUE(f.w.PrintDesignAll(f.sink).ok);
        const QImage page = f.sink.renderPage(0, 0, 254);
        EXPECT_TRUE(black(pixel(page, c.x + 1, c.y + 1))) << c.marginLeft << " " << c.userLeft;
        EXPECT_FALSE(black(pixel(page, c.x - 2, c.y + 1)));
        EXPECT_FALSE(black(pixel(page, c.x + 1, c.y - 2)));
    }
}

TEST(WorkLabelPrint, AFailureWhileDrawingIsToldInWordsAndEndsTheJob)
{
    // Whatever a page's drawing throws, the job is given up (nothing half
    // printed) and the user reads what went wrong in Korean, not a library's
    // name for it.
    const QString memory = plat::db::DbError::outOfMemory().message();
    const struct {
        const char *what;
        std::function<void()> raise;
        QString told;
    } cases[] = {
        {"bad_alloc", [] { throw std::bad_alloc(); }, memory},
        {"length_error", [] { throw std::length_error("vector::reserve"); }, memory},
        {"list error", [] { throw plat::db::DbError(plat::db::DbError::Kind::BadFormat, QStringLiteral("목록이 손상되었습니다")); },
         QStringLiteral("목록이 손상되었습니다")},
    };
    for (const auto &c : cases) {
        plat::DialogScript script;
        Fixture f(k2x2, 2);
        int drawn = 0;
        // The second page's first label fails.
        for (const auto &panel : f.labels.pages[1])
            static_cast<Probe *>(panel->Controls(0))->onDraw = [&] {
                if (drawn++ == 0)
                    c.raise();
            };
        const PrintResult r = f.w.PrintLabels(f.sink);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_FALSE(f.sink.printing()) << c.what;
        ASSERT_EQ(f.sink.jobs().size(), 1u) << c.what;
        EXPECT_TRUE(f.sink.jobs()[0].aborted) << c.what;
        ASSERT_EQ(script.shown().size(), 1u) << c.what;
        EXPECT_EQ(script.shown()[0].text, QStringLiteral("인쇄하지 못했습니다.\n") + c.told) << c.what;
    }
}

TEST(WorkLabelPrint, FailureIsReportedAndStateRestored)
{
    plat::DialogScript script;
    Fixture f(k2x2);
    f.w.LabelSize()->SetColor(plat::clYellow);
    f.sink.setRefuseJobs(true);
    const PrintResult r = f.w.PrintLabels(f.sink);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(f.sink.printing());
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_TRUE(script.shown()[0].text.startsWith(QStringLiteral("인쇄하지 못했습니다.")));
    EXPECT_EQ(f.w.LabelSize()->Color(), plat::clYellow);

    f.sink.setRefuseJobs(false);
    EXPECT_TRUE(f.w.PrintLabels(f.sink).ok);
    EXPECT_EQ(f.w.LabelSize()->Color(), plat::clYellow);
    EXPECT_EQ(script.shown().size(), 1u);
}

TEST(WorkLabelPrint, PdfHoldsEveryPageOfTheRun)
{
    const QString dir = testenv::makeTempDir();
    const QString path = dir + QStringLiteral("/run.pdf");
    Fixture f(k2x2, 3);
    plat::PdfPrintSink pdf(path);
    pdf.setResolution(300);
    ASSERT_TRUE(f.w.PrintDesignAll(pdf).ok);
    ASSERT_EQ(pdf.outputFiles(), QStringList{path});

    EXPECT_EQ(pdftest::pageCount(path), 3);
    const QImage page = pdftest::renderPage(path, 3, 254);
    ASSERT_FALSE(page.isNull());
    const QPoint c = Fixture::cellCorner(k2x2, 1, 1);
    const QPoint dev = pdf.physicalOffset() * 254 / 300;
    EXPECT_TRUE(black(pixel(page, c.x() + dev.x() + 10, -c.y() + dev.y() + 10)));
    EXPECT_FALSE(black(pixel(page, c.x() + dev.x() - 10, -c.y() + dev.y() - 10)));
}

// ------------------------------------------------------------ merge mode

namespace {
MemoryMergeList names(int n, const QString &prefix = QStringLiteral("r"))
{
    QVector<QStringList> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back({prefix + QString::number(i)});
    return MemoryMergeList({QStringLiteral("Name")}, rows);
}

// Values drawn on each page, cells in order.
std::vector<QStringList> valuesByPage(const Fixture &f, int pages)
{
    std::vector<QStringList> out(static_cast<size_t>(pages));
    for (const Drawn &d : f.log)
        if (d.page >= 0 && d.page < pages)
            out[size_t(d.page)].push_back(d.value);
    return out;
}
} // namespace

// ------------------------------------------------------------- the paper

namespace {
// Stocks of the catalogue's page sizes (inches, as the catalogue gives them).
Stock mmStock(int rows, int columns, double pageW, double pageH, double w, double h, double left, double top,
              double hs, double vs)
{
    const double in = 1 / 25.4;
    return Stock{rows, columns, pageW * in, pageH * in, w * in, h * in, left * in, top * in, hs * in, vs * in};
}
const Stock kV9002 = mmStock(8, 4, 300, 400, 70, 45, 5.5, 9.5, 3, 3);

// A printer whose only paper is US Letter.
class LetterPrinter : public plat::RecordingPrintSink {
public:
    QPageSize paperSize() const override { return QPageSize(QPageSize::Letter); }
};
} // namespace

// Page jobs and merges go out on the stock's own paper, laid as the stock is
// drawn (wider than high: landscape; else portrait, a square page too).
TEST(WorkLabelPrint, EachSheetGoesOutOnItsOwnPaper)
{
    const struct {
        const char *name;
        Stock stock;
        QSizeF paper; // mm, upright
        bool landscape;
    } cases[] = {
        {"A4", mmStock(7, 3, 210, 297, 63.5, 38.1, 7.25, 15.15, 2.5, 0), {210, 297}, false},
        {"A4 landscape", mmStock(2, 2, 297, 210, 120, 90, 10, 10, 5, 5), {210, 297}, true},
        {"Letter", mmStock(10, 3, 215.9, 279.4, 66.7, 25.4, 4.7, 12.7, 3.2, 0), {215.9, 279.4}, false},
        {"A5", mmStock(5, 2, 148, 210, 63.5, 38.1, 9.25, 9.75, 2.5, 0), {148, 210}, false},
        {"B5", mmStock(6, 3, 182, 257, 55, 38, 6, 9.5, 2.5, 2), {182, 257}, false},
        {"100 x 150", mmStock(1, 1, 100, 150, 90, 140, 5, 5, 0, 0), {100, 150}, false},
        {"120 x 180", mmStock(3, 2, 120, 180, 50, 50, 7.5, 10, 5, 5), {120, 180}, false},
        {"300 x 400", kV9002, {300, 400}, false},
        {"250 x 250", mmStock(7, 4, 250, 250, 55, 30, 10, 12, 5, 3), {250, 250}, false},
    };
    for (const auto &c : cases)
        for (const bool merge : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (merge ? ", merge" : ", page job"));
            plat::DialogScript script;
            Fixture f(c.stock);
            MemoryMergeList list = names(c.stock.rows * c.stock.columns);
            f.w.DataList = &list;
            f.w.MergeMode = merge;
            const PrintResult r = merge ? PrintMergePages(f.w, f.sink, 1, 1) : PrintDesignPages(f.w, f.sink, 1, 1);
            ASSERT_TRUE(r.ok);
            EXPECT_TRUE(script.shown().empty());
            ASSERT_EQ(f.sink.jobs().size(), 1);
            const auto &job = f.sink.jobs()[0];
            const QSizeF paper = job.paper.size(QPageSize::Millimeter);
            EXPECT_NEAR(paper.width(), c.paper.width(), 0.3);
            EXPECT_NEAR(paper.height(), c.paper.height(), 0.3);
            EXPECT_EQ(job.orientation,
                      c.landscape ? plat::PrintOrientation::Landscape : plat::PrintOrientation::Portrait);
            // Every label drawn, the last one whole on the page.
            const auto drawn = f.onPage(0);
            ASSERT_EQ(int(drawn.size()), c.stock.rows * c.stock.columns);
            const QSize page = job.paperPixels; // 0.1 mm
            const QPoint last = Fixture::cellCorner(c.stock, c.stock.rows - 1, c.stock.columns - 1);
            EXPECT_LE(last.x() + plat::Round(c.stock.width * 254), page.width() + 1);
            EXPECT_LE(-last.y() + plat::Round(c.stock.height * 254), page.height() + 1);
        }
}

// Labels that would fall off the paper the printer takes are told, with how
// many and on which paper, before anything is sent: no job without a yes.
TEST(WorkLabelPrint, LabelsOffThePaperAreToldBeforeTheJob)
{
    const QString asked = QStringLiteral("'Recorder' 프린터의 용지(215.9 x 279.4 mm)에 라벨 22개가 다 들어가지 "
                                         "않습니다.");
    for (const bool merge : {false, true}) {
        SCOPED_TRACE(merge ? "merge" : "page job");
        plat::DialogScript script;
        Fixture f(kV9002);
        MemoryMergeList list = names(32);
        f.w.DataList = &list;
        f.w.MergeMode = merge;
        LetterPrinter letter;
        const auto print = [&] {
            return merge ? PrintMergePages(f.w, letter, 1, 1) : PrintDesignPages(f.w, letter, 1, 1);
        };
        script.push(plat::IDNO);
        PrintResult r = print();
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.pages, 0);
        EXPECT_TRUE(letter.jobs().isEmpty());
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_TRUE(script.shown()[0].text.startsWith(asked)) << script.shown()[0].text.toStdString();

        script.push(plat::IDYES);
        r = print();
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(letter.jobs().size(), 1);
        EXPECT_EQ(script.shown().size(), 2u);
    }
    // Every label of a small stock lies on Letter paper: nothing to ask.
    plat::DialogScript script;
    Fixture f(mmStock(3, 2, 120, 180, 50, 50, 7.5, 10, 5, 5));
    LetterPrinter letter;
    EXPECT_TRUE(PrintDesignPages(f.w, letter, 1, 1).ok);
    EXPECT_TRUE(script.shown().empty());
    EXPECT_EQ(letter.jobs().size(), 1);
}


// The user's printer offsets move every label on the paper: labels they push
// off it are asked about like labels of a stock larger than the paper, in
// page jobs and merges, and the question names the offsets as the cause
// (other paper would not help). On a stock whose margins differ side to
// side an offset towards the wider margin keeps every label on the paper
// and one towards the narrower cuts them, so offsets taken the wrong way
// round are caught.
TEST(WorkLabelPrint, LabelsTheOffsetsPushOffThePaperAreToldBeforeTheJob)
{
    // 7 x 3 labels of 63.5 x 38.1 mm on A4: 7.25 mm from the left edge and
    // from the right one (less a millimetre drivers may differ by), 15.15
    // from the top and 15.15 from the bottom.
    const Stock a4 = mmStock(7, 3, 210, 297, 63.5, 38.1, 7.25, 15.15, 2.5, 0);
    // The same labels 4 mm from the left edge and 10.5 from the right, 5 mm
    // from the top and 25.3 from the bottom.
    const Stock offCentre = mmStock(7, 3, 210, 297, 63.5, 38.1, 4, 5, 2.5, 0);
    const QString cause = QStringLiteral("인쇄 옵션에서 설정한 프린터 오프셋(Printer Offset)이 라벨을 용지 밖으로 "
                                         "밀어냅니다.");
    const QString otherPaper = QStringLiteral("라벨용지에 맞는 용지를 프린터의 속성에서 고르십시오.");
    const struct {
        const char *name;
        const Stock *stock;
        double left, top; // as the print dialog takes them (the top one is stored less 1 mm)
        int off;          // labels pushed off the paper
    } cases[] = {
        {"none", &a4, 0, 1, 0},
        {"top +20 mm: row 7 cut", &a4, 0, 20, 3},
        {"top +15 mm: row 7 on the paper", &a4, 0, 15, 0},
        {"left +10 mm: column 3 cut", &a4, 10, 1, 7},
        {"left +7 mm: column 3 on the paper", &a4, 7, 1, 0},
        {"left -10 mm: column 1 cut", &a4, -10, 1, 7},
        {"left -7 mm: column 1 on the paper", &a4, -7, 1, 0},
        {"top -17 mm: row 1 cut", &a4, 0, -16, 3},
        {"top -13 mm: row 1 on the paper", &a4, 0, -12, 0},
        {"left +10, top +20 mm: both cut", &a4, 10, 20, 9},
        {"off centre, left +8 mm: column 3 on the paper", &offCentre, 8, 1, 0},
        {"off centre, left -8 mm: column 1 cut", &offCentre, -8, 1, 7},
        {"off centre, top +20 mm: row 7 on the paper", &offCentre, 0, 21, 0},
        {"off centre, top -9 mm: row 1 cut", &offCentre, 0, -8, 3},
    };
    for (const auto &c : cases)
        for (const bool merge : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (merge ? ", merge" : ", page job"));
            plat::DialogScript script;
            Fixture f(*c.stock);
            MemoryMergeList list = names(21);
            f.w.DataList = &list;
            f.w.MergeMode = merge;
            f.w.SetLeftMargin(c.left);
            f.w.SetTopMargin(c.top);
            if (c.off > 0)
                script.push(plat::IDNO);
            const PrintResult r = merge ? PrintMergePages(f.w, f.sink, 1, 1) : PrintDesignPages(f.w, f.sink, 1, 1);
            EXPECT_TRUE(r.ok);
            if (c.off == 0) {
                EXPECT_TRUE(script.shown().empty()) << script.shown()[0].text.toStdString();
                EXPECT_EQ(f.sink.jobs().size(), 1);
                continue;
            }
            EXPECT_TRUE(f.sink.jobs().isEmpty());
            ASSERT_EQ(script.shown().size(), 1u);
            const QString asked = script.shown()[0].text;
            EXPECT_TRUE(asked.startsWith(
                QStringLiteral("'Recorder' 프린터의 용지(210 x 297 mm)에 라벨 %1개가 다 들어가지 않습니다.").arg(c.off)))
                << asked.toStdString();
            EXPECT_TRUE(asked.contains(cause)) << asked.toStdString();
            EXPECT_FALSE(asked.contains(otherPaper)) << asked.toStdString();
        }
}

// A stock larger than the paper asks for other paper, with the offsets or
// without them: the offsets are not what cuts its labels.
TEST(WorkLabelPrint, AStockLargerThanThePaperAsksForOtherPaperWhateverTheOffsets)
{
    for (const double left : {0.0, 5.0}) {
        SCOPED_TRACE(left);
        plat::DialogScript script;
        Fixture f(kV9002);
        f.w.SetLeftMargin(left);
        LetterPrinter letter;
        script.push(plat::IDNO);
        EXPECT_TRUE(PrintDesignPages(f.w, letter, 1, 1).ok);
        ASSERT_EQ(script.shown().size(), 1u);
        const QString asked = script.shown()[0].text;
        EXPECT_TRUE(asked.contains(QStringLiteral("라벨용지에 맞는 용지를 프린터의 속성에서 고르십시오.")))
            << asked.toStdString();
        EXPECT_FALSE(asked.contains(QStringLiteral("프린터 오프셋"))) << asked.toStdString();
    }
}

TEST(WorkLabelMerge, RecordsContinueCellByCell)
{
    const struct {
        int startColumn, startRow;
        bool fromStart;
        std::vector<QStringList> pages;
        QPoint firstCell; // row, column of the first printed cell
    } cases[] = {
        {1, 1, false, {{"r1", "r2", "r3", "r4"}, {"r5", "r6", "r7", "r8"}, {"r9", "r10"}}, {0, 0}},
        {1, 2, false, {{"r3", "r4"}, {"r5", "r6", "r7", "r8"}, {"r9", "r10"}}, {1, 0}},
        {1, 2, true, {{"r1", "r2"}, {"r3", "r4", "r5", "r6"}, {"r7", "r8", "r9", "r10"}}, {1, 0}},
    };
    for (const auto &c : cases) {
        Fixture f(k2x2);
        MemoryMergeList list = names(10);
        list.SetRecNo(4); // the record on screen
        f.w.DataList = &list;
        f.w.MergeMode = true;
        f.w.StartCellRow = uint16_t(c.startRow);
        f.w.StartCellColumn = uint16_t(c.startColumn);
        f.w.RecordsFromStart = c.fromStart;
        const PrintResult r = f.w.PrintLabels(f.sink);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(f.w.PrintEndPage(), 3);
        ASSERT_EQ(f.sink.jobs().size(), 1);
        ASSERT_EQ(f.sink.jobs()[0].pages.size(), 3);
        const auto pages = valuesByPage(f, 3);
        for (size_t p = 0; p < 3; ++p)
            EXPECT_EQ(pages[p], c.pages[p]) << "start row " << c.startRow << " from start " << c.fromStart
                                            << " page " << p + 1;
        EXPECT_EQ(f.log.front().target.topLeft(), Fixture::cellCorner(k2x2, c.firstCell.x(), c.firstCell.y()));
        EXPECT_EQ(list.RecNo(), 4); // restored
    }
}

TEST(WorkLabelMerge, ShorterListEndsTheRun)
{
    Fixture f(k2x2);
    MemoryMergeList data = names(10), codes = names(5, QStringLiteral("b"));
    f.w.DataList = &data;
    f.w.BarcodeList = &codes;
    f.w.MergeMode = true;
    ASSERT_TRUE(f.w.PrintLabels(f.sink).ok);
    EXPECT_EQ(f.w.PrintEndPage(), 2);
    ASSERT_EQ(f.sink.jobs()[0].pages.size(), 2);
    const auto pages = valuesByPage(f, 2);
    EXPECT_EQ(pages[0], (QStringList{"r1", "r2", "r3", "r4"}));
    EXPECT_EQ(pages[1], (QStringList{"r5"}));
}

TEST(WorkLabelMerge, ClosedOrEmptyListTakesNoPart)
{
    Fixture f(k2x2);
    MemoryMergeList closed = names(10);
    closed.SetOpen(false);
    f.w.DataList = &closed;
    f.w.MergeMode = true;
    ASSERT_TRUE(f.w.PrintLabels(f.sink).ok);
    EXPECT_EQ(f.w.PrintEndPage(), 1);
    ASSERT_EQ(f.sink.jobs()[0].pages.size(), 1);
    EXPECT_EQ(f.log.size(), 4u);
    EXPECT_TRUE(f.log[0].value.isEmpty());
}

TEST(WorkLabelMerge, PartPrintStopsAfterTheCount)
{
    Fixture f(k2x2);
    MemoryMergeList list = names(10);
    f.w.DataList = &list;
    f.w.MergeMode = true;
    f.w.SetPartPrint(true);
    f.w.PartLabelCount = 4;
    ASSERT_TRUE(f.w.PrintLabels(f.sink).ok);
    ASSERT_EQ(f.sink.jobs()[0].pages.size(), 1); // no second, empty sheet
    EXPECT_EQ(f.log.size(), 4u);
}

TEST(WorkLabelMerge, SerialNumbersAndTheirSteps)
{
    const struct {
        int64_t first, end, inc;
        int startColumn;
        bool fromStart;
        int pages;
        std::vector<QStringList> values;
    } cases[] = {
        {1, 10, 1, 2, true, 3, {{"1", "2", "3"}, {"4", "5", "6", "7"}, {"8", "9", "10"}}},
        {10, 1, -1, 1, false, 3, {{"10", "9", "8", "7"}, {"6", "5", "4", "3"}, {"2", "1"}}},
        // A step of 0 or of the wrong sign prints one number and ends.
        {1, 10, 0, 1, false, 1, {{"1"}}},
        {1, 10, -1, 1, false, 1, {{"1"}}},
        {10, 1, 2, 1, false, 1, {{"10"}}},
    };
    for (const auto &c : cases) {
        Fixture f(k2x2);
        f.templateProbe()->MakeSerial(c.first, c.end, c.inc);
        f.w.MergeMode = true;
        f.w.StartCellColumn = uint16_t(c.startColumn);
        f.w.RecordsFromStart = c.fromStart;
        ASSERT_TRUE(f.w.PrintLabels(f.sink).ok);
        EXPECT_EQ(f.w.PrintEndPage(), c.pages) << c.first << ".." << c.end << " step " << c.inc;
        ASSERT_EQ(f.sink.jobs()[0].pages.size(), qsizetype(c.values.size()));
        const auto pages = valuesByPage(f, int(c.values.size()));
        for (size_t p = 0; p < c.values.size(); ++p)
            EXPECT_EQ(pages[p], c.values[p]) << c.first << ".." << c.end << " step " << c.inc << " page " << p;
        EXPECT_EQ(f.templateProbe()->m_start, c.first); // restored
    }
}

TEST(WorkLabelMerge, RecordCountsBeyondSixteenBits)
{
    Fixture f(k2x2);
    CountingMergeList list(300000);
    f.w.DataList = &list;
    f.w.MergeMode = true;
    f.w.CountRecords();
    EXPECT_EQ(f.w.MergeEndPage, 75000);
    EXPECT_EQ(f.w.PrintEndPage(), 65535);
    PositionMergeRecords(f.w, 70000);
    EXPECT_EQ(list.RecNo(), 279997);
    f.w.DataListIsDbf = true;
    PositionMergeRecords(f.w, 74999);
    EXPECT_EQ(list.RecNo(), 299993);
}

// An object larger than its label, merged onto one label and printed: the
// label's cell holds its ink, the space between the cells and the cells
// beside and below hold none.
TEST(WorkLabelMerge, AnObjectLargerThanItsLabelStaysInItsCell)
{
    const QString path = testenv::makeTempDir() + QStringLiteral("/big.pdf");
    Fixture f(k2x2);
    f.templateProbe()->SetBounds(-200, -200, 2000, 2000); // 20 inches from beyond the corner
    MemoryMergeList list = names(1);
    f.w.DataList = &list;
    f.w.MergeMode = true;
    plat::PdfPrintSink pdf(path);
    pdf.setResolution(254);
    ASSERT_TRUE(f.w.PrintLabels(pdf).ok);
    const QImage page = pdftest::renderPage(path, 1, 254);
    ASSERT_FALSE(page.isNull());
    const QPoint dev = pdf.physicalOffset();
    const auto at = [&](double xInches, double yInches) {
        return pixel(page, plat::Round(xInches * 254) + dev.x(), plat::Round(yInches * 254) + dev.y());
    };
    const Stock &s = k2x2;
    const double right = s.left + s.width, bottom = s.top + s.height;
    EXPECT_TRUE(black(at(s.left + 0.1, s.top + 0.1)));       // inside the cell
    EXPECT_TRUE(black(at(right - 0.1, bottom - 0.1)));
    EXPECT_FALSE(black(at(s.left - 0.1, s.top + 0.1)));      // left margin
    EXPECT_FALSE(black(at(s.left + 0.1, s.top - 0.1)));      // top margin
    EXPECT_FALSE(black(at(right + s.hspace / 2, s.top + 1))); // between the cells
    EXPECT_FALSE(black(at(right + s.hspace + 0.1, s.top + 1))); // the cell beside
    EXPECT_FALSE(black(at(s.left + 1, bottom + s.vspace / 2)));
    EXPECT_FALSE(black(at(s.left + 1, bottom + s.vspace + 0.1))); // the cell below
}

TEST(WorkLabelMerge, PreviewPicturePage)
{
    Fixture f(k2x2);
    MemoryMergeList list = names(6);
    f.w.DataList = &list;
    f.w.MergeMode = true;
    int shown = 0;
    f.w.ShowPreviewWindow = [&](TQV_WorkLabel &w) {
        ++shown;
        ASSERT_TRUE(w.PreviewImage);
        EXPECT_EQ(w.PreviewImage->width(), plat::Round(8.27 * 96 * 60 / 100));
        EXPECT_EQ(w.PrintEndPage(), 2);
        RenderMergePreviewPage(w, 2);
    };
    f.w.Preview();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(f.w.PreviewImage);
    ASSERT_EQ(f.log.size(), 6u);
    EXPECT_EQ(f.log[4].value, QStringLiteral("r5"));
    // Preview pixels at 60 %: the first cell's corner.
    EXPECT_EQ(f.log[0].target.topLeft(), QPoint(plat::Round(0.5 * 96 * 0.6), plat::Round(0.5 * 96 * 0.6)));
}

// A list file another program writes anew in the middle of a merge: the
// job is dropped and the preview drawn again from the new file, never a mix;
// the user is told and the grid over the list shows the new file.
TEST(WorkLabelMerge, AListWrittenAnewUnderTheRunIsNeverMixed)
{
    const Stock k10x10{10, 10, 8.27, 11.69, 0.8, 1.0, 0.1, 0.3, 0.0, 0.0};
    const QByteArray old = testenv::nameText(3000, QStringLiteral("홍길동"));
    for (const testenv::ListRewrite &w : testenv::listRewrites()) {
        const QByteArray bytes = w.bytes();
        ASSERT_EQ(bytes.size() == old.size(), QByteArray(w.name).startsWith("same"));
        for (const bool preview : {false, true}) {
            SCOPED_TRACE(std::string(w.name) + (preview ? ", preview" : ", print"));
            Fixture f(k10x10);
            const QString path = f.dir + QStringLiteral("/list.csv");
            testenv::writeFile(path, old);
            plat::db::ListDataSet set;
            set.openList(path, {}, {});
            set.takeNotices();
            TQV_DBGrid grid;
            grid.SetDataSet(&set);
            ASSERT_EQ(grid.verticalHeader()->count(), 3000);
            f.w.DataGrid = &grid;
            f.w.MergeMode = true;
            plat::DialogScript script;
            // Page 15 of the print, or of the preview after its first page.
            int draws = 0;
            f.templateProbe()->onDraw = [&] {
                if (++draws == (preview ? 150 : 1450))
                    testenv::writeInPlace(path, bytes, w.keepTime);
            };
            if (preview) {
                f.w.ShowPreviewWindow = [](TQV_WorkLabel &shown) { RenderMergePreviewPage(shown, 15); };
                f.w.Preview();
                // The page last drawn holds records 1401 to 1500 of the new file.
                ASSERT_GE(f.log.size(), 100u);
                for (size_t k = 0; k < 100; ++k)
                    EXPECT_EQ(f.log[f.log.size() - 100 + k].value, w.prefix + QString::number(1400 + k)) << k;
            } else {
                const PrintResult r = f.w.PrintLabels(f.sink);
                EXPECT_FALSE(r.ok) << "printed on as if the file were the one opened";
                ASSERT_EQ(f.sink.jobs().size(), 1);
                EXPECT_TRUE(f.sink.jobs()[0].aborted);
            }
            if (script.shown().empty()) {
                ADD_FAILURE() << "nothing told";
                continue;
            }
            const QString told = script.shown().back().text;
            EXPECT_TRUE(told.contains(QStringLiteral("다른 프로그램"))) << told.toStdString();
            EXPECT_TRUE(told.contains(plat::pathInMessage(path))) << told.toStdString();
            const size_t boxes = script.shown().size();
            QApplication::processEvents();
            EXPECT_EQ(grid.verticalHeader()->count(), w.count);
            EXPECT_EQ(script.shown().size(), boxes); // told once
        }
    }
}

TEST(WorkLabelPrint, DesignPreviewPicture)
{
    Fixture f(k2x2, 2);
    f.w.IndexFrameFlag = true;
    f.w.IndexFrameLeft = 20;
    f.w.IndexFrameTop = 20;
    f.w.IndexFrameWidth = 30;
    f.w.IndexFrameHeight = 30;
    f.w.IndexFrameOffset = 0;
    QImage page1;
    f.w.ShowPreviewWindow = [&](TQV_WorkLabel &w) {
        EXPECT_EQ(w.PrintEndPage(), 2);
        page1 = *w.PreviewImage;
        RenderDesignPreviewPage(w, 2);
    };
    f.w.Preview();
    ASSERT_FALSE(page1.isNull());
    EXPECT_EQ(page1.size(), QSize(plat::Round(8.27 * 57.6), plat::Round(11.69 * 57.6)));
    EXPECT_EQ(f.log.size(), 8u); // both pages composed
    const int x = plat::Round(0.5 * 57.6), y = plat::Round(0.5 * 57.6);
    EXPECT_TRUE(black(page1.pixel(x + 3, y + 3)));                 // the cell's object
    EXPECT_TRUE(black(page1.pixel(x + 40, y)));                    // the cell outline
    const int fx = x + plat::Round(20 / 25.4 * 57.6);
    EXPECT_TRUE(black(page1.pixel(fx, y + plat::Round(35 / 25.4 * 57.6)))); // index frame
    EXPECT_EQ(f.log[0].target.topLeft(), QPoint(x, y));
}

// A cell that begins inside the printer's unprintable border keeps all that
// the printer can print: its objects reach the printable edge, not a border
// as deep again beyond it, and stay cut at the cell's far edges. Every route
// that prints sheets, on printers with and without a border.
TEST(WorkLabelPrint, CellsInsideThePrintersBorderKeepThePrintablePart)
{
    // One 2 x 1 inch label 2.0 mm from the left and 1.6 mm from the top.
    const Stock s{1, 1, 8.27, 11.69, 2.0, 1.0, 2.0 / 25.4, 1.6 / 25.4, 0, 0};
    const struct {
        const char *printer;
        int left, top; // unprintable border, 0.1 mm
    } printers[] = {{"no border", 0, 0}, {"laser 6.35 / 12.7 mm", 64, 127}, {"4.23 mm", 42, 42}};
    const struct {
        const char *route;
        bool merge;
        std::function<PrintResult(TQV_WorkLabel &, plat::PrintSink &)> print;
    } routes[] = {
        {"page job", false, [](TQV_WorkLabel &w, plat::PrintSink &k) { return w.PrintDesignAll(k); }},
        {"preview print", false, [](TQV_WorkLabel &w, plat::PrintSink &k) { return PrintDesignPages(w, k, 1, 1); }},
        {"merge", true, [](TQV_WorkLabel &w, plat::PrintSink &k) { return w.PrintLabels(k); }},
        {"merge preview print", true,
         [](TQV_WorkLabel &w, plat::PrintSink &k) { return PrintMergePages(w, k, 1, 1); }},
    };
    for (const auto &p : printers)
        for (const auto &r : routes) {
            SCOPED_TRACE(std::string(p.printer) + ", " + r.route);
            Fixture f(s);
            f.sink.setMargins(p.left, p.top, 0, 0);
            f.templateProbe()->SetBounds(-100, -100, 1000, 1000); // covers the cell
            MemoryMergeList list = names(1);
            if (r.merge) {
                f.w.DataList = &list;
                f.w.MergeMode = true;
            }
            f.w.SetTopMargin(1.0); // no user offset (stored less 1.0 mm)
            ASSERT_TRUE(r.print(f.w, f.sink).ok);
            const QImage page = f.sink.renderPage(0, 0, 254);
            ASSERT_FALSE(page.isNull());
            // Paper positions in 0.1 mm: the printable part of the cell is
            // inked from its printable corner to its far corner, and no further.
            const int x0 = std::max(20, p.left), y0 = std::max(16, p.top);
            const int x1 = 20 + 508, y1 = 16 + 254;
            EXPECT_TRUE(black(pixel(page, x0 + 3, y0 + 3)));
            EXPECT_TRUE(black(pixel(page, x0 + 3, y1 - 3)));
            EXPECT_TRUE(black(pixel(page, x1 - 3, y0 + 3)));
            EXPECT_TRUE(black(pixel(page, x1 - 3, y1 - 3)));
            EXPECT_FALSE(black(pixel(page, x1 + 3, y0 + 30)));
            EXPECT_FALSE(black(pixel(page, x0 + 30, y1 + 3)));
        }
}
