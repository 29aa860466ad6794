// Merge printing of N records (a text box bound to a field, a one-line label
// bound to another and a serial number per label) on a 3 x 7 A4 stock into a PDF through the real print path. Counters: pages per
// second and the process's peak resident memory, which must not grow with N
// (pages are streamed to the file, never all held).
//
// BM_MergePrintCsvList / BM_BaselineCsvStraight: a comma-separated list of N
// addresses (name, street, city, code) imported as the open command does,
// sent whole and merged: per label three bound one-line labels and a Code
// 128 of the code field. The baseline reads the same text file and draws the
// same texts and barcodes straight with QPdfWriter and zint. The merge
// (import included) prints its time beside that of the baseline drawn once in
// the same run and the ratio; compare the peak memory between runs.
#include "objects/QV_Barcode.h"
#include "objects/QV_GuideLabel.h"
#include "objects/QV_SerialNumber.h"
#include "objects/QV_TextEdit.h"
#include "platform/ControlContainer.h"
#include "platform/PrintSink.h"
#include "platform/db/ListDataSet.h"
#include "sheet/MergeCursor.h"
#include "sheet/WorkLabel.h"

#include "../tests/common/OnePanel.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <map>
#include <string>

#include <sys/resource.h>

#include <zint.h>

namespace {

// The peak resident size since the last resetPeak (VmHWM), so that each
// benchmark reports its own run's peak rather than the process's.
double peakRssMiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray &line : f.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The 3 x 7 A4 stock of every merge bench.
void setUpMergeSheet(TQV_WorkLabel &w, OnePanel &labels, const QTemporaryDir &dir)
{
    setUpA4MergeSheet(w, labels, dir.path());
}

// One merge print to a 600-dpi PDF; adds its pages. False (the benchmark
// skipped with the message) when printing failed.
bool printRun(TQV_WorkLabel &w, const QTemporaryDir &dir, benchmark::State &state, int64_t &pages)
{
    plat::PdfPrintSink pdf(dir.filePath(QStringLiteral("run.pdf")));
    pdf.setResolution(600);
    const PrintResult r = w.PrintLabels(pdf);
    if (!r.ok) {
        state.SkipWithError(r.message.toStdString().c_str());
        return false;
    }
    pages += r.pages;
    for (const QString &f : pdf.outputFiles())
        QFile::remove(f);
    return true;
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
    setUpMergeSheet(w, labels, dir);

    int64_t pages = 0;
    for (auto _ : state) {
        CountingMergeList list(records);
        w.DataList = &list;
        if (!printRun(w, dir, state, pages))
            break;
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
    setUpMergeSheet(w, labels, dir);

    int64_t pages = 0;
    for (auto _ : state) {
        CountingMergeList list(records);
        w.BarcodeList = &list;
        if (!printRun(w, dir, state, pages))
            break;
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

// ---- a list read from a comma-separated file

// The list file of n records, made once per size.
QString csvList(int64_t n)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("addresses%1.txt").arg(n));
    if (!QFile::exists(path)) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("NAME,STREET,CITY,CODE\r\n");
        for (int64_t i = 0; i < n; ++i)
            f.write(QStringLiteral("홍길동%1,테헤란로 %2길,서울시 강남구 %3동,KR%4\r\n")
                        .arg(i)
                        .arg(i % 500)
                        .arg(i % 37)
                        .arg(i + 1000000, 8, 10, QLatin1Char('0'))
                        .toUtf8());
    }
    return path;
}


int64_t drawCsvStraight(const QString &csv, const QString &pdf);

void BM_MergePrintCsvList(benchmark::State &state)
{
    const int64_t records = state.range(0);
    const QString csv = csvList(records);
    QTemporaryDir dir;
    resetPeak();
    // The baseline, drawn once in the same run before the merge.
    QElapsedTimer straight;
    straight.start();
    drawCsvStraight(csv, dir.filePath(QStringLiteral("base.pdf")));
    const double baselineMs = double(straight.nsecsElapsed()) / 1e6;
    const double baselinePeak = peakRssMiB();
    resetPeak();
    OnePanel labels;
    const char *fields[] = {"NAME", "STREET", "CITY"};
    for (int i = 0; i < 3; ++i) {
        auto *g = new TQV_GuideLabel(&labels.panel);
        g->SetParent(&labels.panel);
        g->SetBounds(10, 8 + 20 * i, 240, 18);
        g->Font().SetName(QStringLiteral("DejaVu Sans"));
        g->Font().SetSize(9);
        g->SetFieldName(QLatin1String(fields[i]));
    }
    auto *code = new TQV_Barcode(&labels.panel);
    code->SetParent(&labels.panel);
    code->SetBounds(10, 70, 230, 60);
    code->SetCodeType(9); // Code 128
    code->SetFieldName(QStringLiteral("CODE"));

    TQV_WorkLabel w;
    setUpMergeSheet(w, labels, dir);

    int64_t pages = 0;
    double listMs = 0, mergeMs = 0;
    for (auto _ : state) {
        QElapsedTimer whole;
        whole.start();
        // The open command imports a text list into a table beside it; the
        // main window's two lists (data and barcode) are each read through
        // its own engine query as the window opens them.
        QElapsedTimer opening;
        opening.start();
        const QString table = plat::db::importCommaText(csv);
        plat::db::EngineQuery query, codeQuery;
        for (plat::db::EngineQuery *q : {&query, &codeQuery}) {
            q->setDatabaseName(QFileInfo(table).absolutePath());
            q->sql() = {QStringLiteral("SELECT * FROM \"%1\" ").arg(QFileInfo(table).fileName())};
            q->open();
        }
        state.counters["records"] = double(query.recordCount());
        listMs += double(opening.elapsed());
        DataSetCursor data(&query);
        DataSetCursor codes(&codeQuery);
        w.DataList = &data;
        w.BarcodeList = &codes;
        if (!printRun(w, dir, state, pages))
            break;
        mergeMs += double(whole.nsecsElapsed()) / 1e6;
    }
    state.counters["merge_ms"] = mergeMs / double(state.iterations());
    state.counters["baseline_ms"] = baselineMs;
    state.counters["ratio"] = mergeMs / double(state.iterations()) / baselineMs;
    state.counters["pages_per_s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
    state.counters["pages"] = double(pages) / double(state.iterations());
    state.counters["peak_rss_MiB"] = peakRssMiB();
    state.counters["baseline_peak_MiB"] = baselinePeak;
    // Of the time: importing and reading the two lists.
    state.counters["lists_ms"] = listMs / double(state.iterations());
}

// The same sheets drawn straight: the text file read line by line, three
// texts and a Code 128 (zint's vector output) per cell. Returns the pages.
int64_t drawCsvStraight(const QString &csv, const QString &pdf)
{
    int64_t pages = 0;
    QFile in(csv);
    in.open(QIODevice::ReadOnly);
    in.readLine(); // field names
    QPdfWriter writer(pdf);
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter p(&writer);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    const int perPage = 21;
    const double px = 600.0 / 96.0; // screen pixels to the writer's dots
    int64_t i = 0;
    while (!in.atEnd()) {
        const QStringList v = QString::fromUtf8(in.readLine()).trimmed().split(QLatin1Char(','));
        if (v.size() < 4)
            continue;
        if (i > 0 && i % perPage == 0) {
            writer.newPage();
            ++pages;
        }
        const int cell = int(i % perPage);
        const double x = (cell % 3) * 70 / 25.4 * 600, y = (15.5 + (cell / 3) * 38) / 25.4 * 600;
        for (int t = 0; t < 3; ++t)
            p.drawText(QRectF(x + 10 * px, y + (8 + 20 * t) * px, 240 * px, 18 * px), Qt::AlignLeft, v[t]);
        zint_symbol *sym = ZBarcode_Create();
        sym->symbology = BARCODE_CODE128;
        const QByteArray data = v[3].toUtf8();
        if (ZBarcode_Encode(sym, reinterpret_cast<const unsigned char *>(data.constData()), int(data.size())) < ZINT_ERROR
            && ZBarcode_Buffer_Vector(sym, 0) < ZINT_ERROR) {
            const QRectF area(x + 10 * px, y + 70 * px, 230 * px, 60 * px);
            const double sx = area.width() / sym->vector->width, sy = area.height() / sym->vector->height;
            for (const zint_vector_rect *rc = sym->vector->rectangles; rc; rc = rc->next)
                p.fillRect(QRectF(area.left() + rc->x * sx, area.top() + rc->y * sy, rc->width * sx, rc->height * sy),
                           Qt::black);
            for (const zint_vector_string *st = sym->vector->strings; st; st = st->next)
                p.drawText(QPointF(area.left() + st->x * sx, area.top() + st->y * sy),
                           QString::fromUtf8(reinterpret_cast<const char *>(st->text)));
        }
        ZBarcode_Delete(sym);
        ++i;
    }
    return pages + 1;
}

void BM_BaselineCsvStraight(benchmark::State &state)
{
    const int64_t records = state.range(0);
    const QString csv = csvList(records);
    QTemporaryDir dir;
    resetPeak();
    int64_t pages = 0;
    for (auto _ : state)
        pages += drawCsvStraight(csv, dir.filePath(QStringLiteral("base.pdf")));
    state.counters["pages_per_s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
    state.counters["pages"] = double(pages) / double(state.iterations());
    state.counters["peak_rss_MiB"] = peakRssMiB();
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
            const std::string base = name.rfind("BM_MergePrintPdfCode128", 0) == 0 ? "BM_BaselineQPdfWriterText" + arg
                                     : name.rfind("BM_MergePrintCsvList", 0) == 0  ? "BM_BaselineCsvStraight" + arg
                                                                                   : "BM_BaselineQPdfWriterThreeTexts" + arg;
            if (auto it = m_baseline.find(base); it != m_baseline.end() && it->second > 0)
                GetOutputStream() << "  " << name << ": " << t << " ms against " << it->second << " ms ("
                                  << base << "), ratio " << t / it->second << "; CPU " << m_cpu[name] << " ms against "
                                  << m_cpu[base] << " ms, ratio " << m_cpu[name] / std::max(1e-9, m_cpu[base]) << "\n";
            const auto peak = r.counters.find("peak_rss_MiB"), basePeak = r.counters.find("baseline_peak_MiB");
            if (peak != r.counters.end() && basePeak != r.counters.end())
                GetOutputStream() << "  " << name << ": peak memory " << double(peak->second) << " MiB (goal under 64 MiB) against "
                                  << double(basePeak->second) << " MiB of the plain program, ratio "
                                  << double(peak->second) / std::max(1e-9, double(basePeak->second)) << "\n";
        }
    }

private:
    std::map<std::string, double> m_baseline;
    std::map<std::string, double> m_cpu;
};

} // namespace

BENCHMARK(BM_BaselineQPdfWriterText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BaselineCsvStraight)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MergePrintCsvList)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BaselineCsvStraight)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MergePrintCsvList)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BaselineCsvStraight)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MergePrintCsvList)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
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
