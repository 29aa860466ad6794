// Merge printing of N records (a text box bound to a field, a one-line label
// bound to another and a serial number per label) on a 3 x 7 A4 stock into a PDF through the real print path. Counters: pages per
// second and the process's peak resident memory, which must not grow with N
// (pages are streamed to the file, never all held).
#include "objects/QV_Barcode.h"
#include "objects/QV_GuideLabel.h"
#include "objects/QV_SerialNumber.h"
#include "objects/QV_TextEdit.h"
#include "platform/ControlContainer.h"
#include "platform/PrintSink.h"
#include "sheet/MergeCursor.h"
#include "sheet/WorkLabel.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

class OnePanel : public ISheetPageControl {
public:
    plat::ControlContainer panel;
    int PageCount() const override { return 1; }
    int PanelCount(int) const override { return 1; }
    plat::ControlContainer *Panel(int, int) const override { return const_cast<plat::ControlContainer *>(&panel); }
};

double peakRssMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

void BM_MergePrintPdf(benchmark::State &state)
{
    const int64_t records = state.range(0);
    QTemporaryDir dir;
    OnePanel labels;
    auto *box = new TQV_TextEdit(&labels.panel);
    box->SetParent(&labels.panel);
    box->SetBounds(10, 10, 220, 40);
    box->Font().SetName(QStringLiteral("DejaVu Sans"));
    box->Font().SetSize(12);
    box->SetFieldName(QStringLiteral("Name"));
    box->SetFieldFlag(true);
    box->SetWWFMemo({QStringLiteral("Name")});
    auto *city = new TQV_GuideLabel(&labels.panel);
    city->SetParent(&labels.panel);
    city->SetBounds(10, 60, 200, 20);
    city->Font().SetName(QStringLiteral("DejaVu Sans"));
    city->Font().SetSize(10);
    city->SetFieldName(QStringLiteral("City"));
    auto *serial = new TQV_SerialNumber(&labels.panel);
    serial->SetParent(&labels.panel);
    serial->SetBounds(10, 90, 150, 20);
    serial->Font().SetName(QStringLiteral("DejaVu Sans"));
    serial->Font().SetSize(10);
    serial->SetPrefix(QStringLiteral("No. "));
    serial->SetBuffCaption(QStringLiteral("{SerialNo}"));
    serial->SetCipher(6);
    serial->SetImsiSerialNum(1);
    serial->SetStartNum(1);
    serial->SetEndNum(int(records));
    serial->SetIncNum(1);

    TQV_WorkLabel w;
    TQV_LabelSize &s = *w.LabelSize();
    s.SetMeasureUnit(muInches);
    s.SetRows(7);
    s.SetColumns(3);
    s.SetPageWidth(210 / 25.4);
    s.SetPageHeight(297 / 25.4);
    s.SetWidth(70 / 25.4);
    s.SetHeight(38 / 25.4);
    s.SetLeftMargin(0);
    s.SetTopMargin(float(15.5 / 25.4));
    w.LabelDatPath = dir.filePath(QStringLiteral("label.dat"));
    w.LabelPageControl = &labels;
    w.CurrentPage = 2;
    w.StartCellRow = w.StartCellColumn = 1;
    w.FirstPage = 1;
    w.MergeMode = true;

    int64_t pages = 0;
    for (auto _ : state) {
        CountingMergeList list(records);
        w.DataList = &list;
        plat::PdfPrintSink pdf(dir.filePath(QStringLiteral("run.pdf")));
        pdf.setResolution(600);
        const PrintResult r = w.PrintLabels(pdf);
        if (!r.ok) {
            state.SkipWithError(r.message.toStdString().c_str());
            break;
        }
        pages += r.pages;
        for (const QString &f : pdf.outputFiles())
            QFile::remove(f);
    }
    state.counters["pages_per_s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
    state.counters["pages"] = double(pages) / double(state.iterations());
    state.counters["peak_rss_MiB"] = peakRssMiB();
}

// The same stock with a Code 128 per label bound to the barcode list's record
// number, beside a baseline of our own: the same number of pages with the
// record numbers as plain text drawn straight with QPdfWriter. The ratio of
// the two times is what to compare between runs.
void BM_MergePrintPdfCode128(benchmark::State &state)
{
    const int64_t records = state.range(0);
    QTemporaryDir dir;
    OnePanel labels;
    auto *code = new TQV_Barcode(&labels.panel);
    code->SetParent(&labels.panel);
    code->SetBounds(10, 10, 230, 80);
    code->SetCodeType(9); // Code 128
    code->SetFieldName(QStringLiteral("No"));

    TQV_WorkLabel w;
    TQV_LabelSize &s = *w.LabelSize();
    s.SetMeasureUnit(muInches);
    s.SetRows(7);
    s.SetColumns(3);
    s.SetPageWidth(210 / 25.4);
    s.SetPageHeight(297 / 25.4);
    s.SetWidth(70 / 25.4);
    s.SetHeight(38 / 25.4);
    s.SetLeftMargin(0);
    s.SetTopMargin(float(15.5 / 25.4));
    w.LabelDatPath = dir.filePath(QStringLiteral("label.dat"));
    w.LabelPageControl = &labels;
    w.CurrentPage = 2;
    w.StartCellRow = w.StartCellColumn = 1;
    w.FirstPage = 1;
    w.MergeMode = true;

    int64_t pages = 0;
    for (auto _ : state) {
        CountingMergeList list(records);
        w.BarcodeList = &list;
        plat::PdfPrintSink pdf(dir.filePath(QStringLiteral("run.pdf")));
        pdf.setResolution(600);
        const PrintResult r = w.PrintLabels(pdf);
        if (!r.ok) {
            state.SkipWithError(r.message.toStdString().c_str());
            break;
        }
        pages += r.pages;
        for (const QString &f : pdf.outputFiles())
            QFile::remove(f);
    }
    state.counters["pages_per_s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
    state.counters["pages"] = double(pages) / double(state.iterations());
    state.counters["peak_rss_MiB"] = peakRssMiB();
}

void BM_BaselineQPdfWriterText(benchmark::State &state)
{
    const int64_t records = state.range(0);
    QTemporaryDir dir;
    int64_t pages = 0;
    for (auto _ : state) {
        QPdfWriter writer(dir.filePath(QStringLiteral("base.pdf")));
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter p(&writer);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        const int perPage = 21;
        for (int64_t i = 0; i < records; ++i) {
            if (i > 0 && i % perPage == 0) {
                writer.newPage();
                ++pages;
            }
            const int cell = int(i % perPage);
            const double x = (cell % 3) * 70 / 25.4 * 600, y = (15.5 + (cell / 3) * 38) / 25.4 * 600;
            p.drawText(QPointF(x + 100, y + 300), QString::number(i + 1));
        }
        ++pages;
    }
    state.counters["pages_per_s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_MergePrintPdfCode128)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BaselineQPdfWriterText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MergePrintPdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
