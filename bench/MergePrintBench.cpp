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

#include <map>
#include <string>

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

// The baseline of BM_MergePrintPdf: its three texts of every record (the
// name, the city and the serial number) in their fonts at the places the
// objects take in their cells, drawn straight with QPdfWriter.
void BM_BaselineQPdfWriterThreeTexts(benchmark::State &state)
{
    const int64_t records = state.range(0);
    QTemporaryDir dir;
    int64_t pages = 0;
    const double dpi = 600, px = dpi / 96;
    for (auto _ : state) {
        QPdfWriter writer(dir.filePath(QStringLiteral("base3.pdf")));
        writer.setResolution(int(dpi));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&writer);
        QFont big(QStringLiteral("DejaVu Sans")), small(QStringLiteral("DejaVu Sans"));
        big.setPixelSize(int(12 * dpi / 72 + 0.5));
        small.setPixelSize(int(10 * dpi / 72 + 0.5));
        const double bigAscent = QFontMetricsF(big, &writer).ascent();
        const double smallAscent = QFontMetricsF(small, &writer).ascent();
        const int perPage = 21;
        for (int64_t i = 0; i < records; ++i) {
            if (i > 0 && i % perPage == 0) {
                writer.newPage();
                ++pages;
            }
            const int cell = int(i % perPage);
            const double x = (cell % 3) * 70 / 25.4 * dpi, y = (15.5 + (cell / 3) * 38) / 25.4 * dpi;
            const QString n = QString::number(i + 1);
            p.setFont(big);
            p.drawText(QPointF(x + 10 * px, y + 10 * px + bigAscent), QStringLiteral("Name") + n);
            p.setFont(small);
            p.drawText(QPointF(x + 10 * px, y + 60 * px + smallAscent), QStringLiteral("City") + n);
            p.drawText(QPointF(x + 10 * px, y + 90 * px + smallAscent),
                       QStringLiteral("No. ") + n.rightJustified(6, QLatin1Char('0')));
        }
        ++pages;
    }
    state.counters["pages_per_s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
    state.counters["peak_rss_MiB"] = peakRssMiB();
}

// Prints each figure beside its baseline with the ratio: BM_MergePrintPdf
// against BM_BaselineQPdfWriterThreeTexts, BM_MergePrintPdfCode128 against
// BM_BaselineQPdfWriterText, for the same record count.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            const std::string name = r.benchmark_name();
            const std::string arg = name.substr(name.find('/'));
            const double t = r.GetAdjustedRealTime();
            m_cpu[name] = r.GetAdjustedCPUTime();
            if (name.rfind("BM_Baseline", 0) == 0) {
                m_baseline[name] = t;
                continue;
            }
            const std::string base = name.rfind("BM_MergePrintPdfCode128", 0) == 0
                                         ? "BM_BaselineQPdfWriterText" + arg
                                         : "BM_BaselineQPdfWriterThreeTexts" + arg;
            if (auto it = m_baseline.find(base); it != m_baseline.end() && it->second > 0)
                GetOutputStream() << "  " << name << ": " << t << " ms against " << it->second << " ms ("
                                  << base << "), ratio " << t / it->second << "; CPU " << m_cpu[name] << " ms against "
                                  << m_cpu[base] << " ms, ratio " << m_cpu[name] / std::max(1e-9, m_cpu[base]) << "\n";
        }
    }

private:
    std::map<std::string, double> m_baseline;
    std::map<std::string, double> m_cpu;
};

} // namespace

BENCHMARK(BM_BaselineQPdfWriterText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MergePrintPdfCode128)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BaselineQPdfWriterThreeTexts)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MergePrintPdf)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Print jobs keep their page buffers; the baselines get the same heap.
    plat::KeepPageBuffers();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
