// A document of 65 labels with 20 text boxes each: writing it (the document
// writer's steps: work label, page, panels and their object records), reading
// it back (LabelDocument::ReadDocument, which builds every object) and the
// preview of one 65-label page at 200 %. Each runs beside a baseline of our
// own in the same run:
// - open/save: the same 1,300 boxes' texts, bounds and fonts put through a
//   QDataStream (the cost of the bytes alone);
// - preview: the same texts drawn straight with QPainter onto an image of the
//   preview's size, once plainly and once clipped as the objects are (each
//   label to its cell, each box to its bounds), the baseline the preview is
//   measured against.
// Each CPU ratio is printed beside its goal (kGoals), marked when over it.
// Compare the ratios between runs; absolute times wander on shared machines.
#include "BenchMain.h"
#include "designer/LabelDocument.h"
#include "desktop/ObjectRecord.h"
#include "objects/QV_TextEdit.h"
#include "platform/ComponentStream.h"
#include "platform/ControlContainer.h"
#include "platform/PageControl.h"
#include "platform/PublishedProperties.h"
#include "sheet/QV_Common.h"
#include "sheet/WorkLabel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QPainter>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 13, kColumns = 5, kLabels = kRows * kColumns, kBoxes = 20;

// The label panels of one page.
class Panels : public ISheetPageControl {
public:
    std::vector<std::unique_ptr<plat::TPanel>> panels;
    int PageCount() const override { return 1; }
    int PanelCount(int) const override { return int(panels.size()); }
    plat::ControlContainer *Panel(int, int i) const override { return panels[size_t(i)].get(); }
};

QString boxText(int label, int box)
{
    return QStringLiteral("상자 %1-%2 text").arg(label + 1).arg(box + 1);
}

QRect boxBounds(int box)
{
    return QRect(4 + (box % 2) * 70, 3 + (box / 2) * 6, 66, 6);
}

void fillPanels(Panels &p)
{
    for (int l = 0; l < kLabels; ++l) {
        auto panel = std::make_unique<plat::TPanel>();
        panel->setName(QStringLiteral("Panel%1").arg(l + 1));
        for (int b = 0; b < kBoxes; ++b) {
            auto *t = new TQV_TextEdit(panel.get());
            t->setName(QStringLiteral("QV_TextEdit%1").arg(b + 1));
            const QRect r = boxBounds(b);
            t->SetBounds(r.x(), r.y(), r.width(), r.height());
            t->Font().SetName(QStringLiteral("DejaVu Sans"));
            t->Font().SetSize(4);
            t->SetWWFMemo({boxText(l, b)});
            t->SetWWTMemo({boxText(l, b)});
            t->SetParent(panel.get());
        }
        p.panels.push_back(std::move(panel));
    }
}

void setStock(TQV_WorkLabel &w)
{
    TQV_LabelSize &s = *w.LabelSize();
    s.SetMeasureUnit(muInches);
    s.SetRows(kRows);
    s.SetColumns(kColumns);
    s.SetPageWidth(210 / 25.4);
    s.SetPageHeight(297 / 25.4);
    s.SetWidth(38.1 / 25.4);
    s.SetHeight(21.2 / 25.4);
    s.SetLeftMargin(float(9.75 / 25.4));
    s.SetTopMargin(float(10.7 / 25.4));
    s.SetHorizSpace(float(2.5 / 25.4));
    s.SetVertSpace(0);
}

// The document writer's steps for one label page.
QByteArray writeDocument(TQV_WorkLabel &w, const Panels &p)
{
    QByteArray bytes;
    QBuffer stream(&bytes);
    stream.open(QIODevice::WriteOnly);
    WriteStreamInteger(stream, LabelDocument::kVersion);
    WriteStreamString(stream, QLatin1String(LabelDocument::kTag));
    for (int i = 0; i < 4; ++i)
        WriteStreamString(stream, QString());
    WriteStreamInteger(stream, 100);
    plat::writeComponent(stream, w);
    WriteStreamInteger(stream, LabelDocument::kMasterPageCode);
    LabelDocument::WriteTabSheet(stream, QStringLiteral("Master"));
    WriteStreamInteger(stream, -1);
    WriteStreamInteger(stream, LabelDocument::kLabelPageCode);
    LabelDocument::WriteTabSheet(stream, QStringLiteral("1"));
    WriteStreamInteger(stream, int32_t(p.panels.size()) - 1);
    for (const auto &panel : p.panels) {
        WriteStreamInteger(stream, LabelDocument::kPanelCode);
        plat::writeComponent(stream, *panel);
        WritePanelObjects(stream, *panel, true);
    }
    return bytes;
}

struct Document {
    QTemporaryDir dir;
    TQV_WorkLabel w;
    Panels panels;
    Document()
    {
        RegisterStreamClasses();
        setStock(w);
        w.LabelDatPath = dir.filePath(QStringLiteral("label.dat"));
        fillPanels(panels);
        w.LabelPageControl = &panels;
    }
};

Document &document()
{
    static Document d;
    return d;
}

void BM_DocumentSave(benchmark::State &state)
{
    Document &d = document();
    for (auto _ : state) {
        QByteArray b = writeDocument(d.w, d.panels);
        benchmark::DoNotOptimize(b);
    }
}

void BM_DocumentOpen(benchmark::State &state)
{
    Document &d = document();
    const QByteArray bytes = writeDocument(d.w, d.panels);
    for (auto _ : state) {
        LabelDocument::LabelDocumentData data;
        if (LabelDocument::ReadDocument(bytes, data) != LabelDocument::ReadResult::Ok) {
            state.SkipWithError("the document does not read back");
            break;
        }
        benchmark::DoNotOptimize(data.labelPages.size());
    }
    state.counters["bytes"] = double(bytes.size());
}

struct PlainBox {
    QRect bounds;
    QString font;
    int size = 0;
    QString text;
};

QByteArray writePlain(const std::vector<PlainBox> &boxes)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s << qint32(boxes.size());
    for (const PlainBox &b : boxes)
        s << b.bounds << b.font << qint32(b.size) << b.text;
    return bytes;
}

std::vector<PlainBox> plainBoxes()
{
    std::vector<PlainBox> boxes;
    for (int l = 0; l < kLabels; ++l)
        for (int b = 0; b < kBoxes; ++b)
            boxes.push_back({boxBounds(b), QStringLiteral("DejaVu Sans"), 4, boxText(l, b)});
    return boxes;
}

void BM_BaselineDocumentSave(benchmark::State &state)
{
    const std::vector<PlainBox> boxes = plainBoxes();
    for (auto _ : state) {
        QByteArray b = writePlain(boxes);
        benchmark::DoNotOptimize(b);
    }
}

void BM_BaselineDocumentOpen(benchmark::State &state)
{
    const QByteArray bytes = writePlain(plainBoxes());
    for (auto _ : state) {
        QDataStream s(bytes);
        qint32 n = 0;
        s >> n;
        std::vector<PlainBox> boxes(size_t(std::max(0, n)));
        for (PlainBox &b : boxes) {
            qint32 size = 0;
            s >> b.bounds >> b.font >> size >> b.text;
            b.size = size;
        }
        benchmark::DoNotOptimize(boxes.data());
    }
}

void BM_PreviewPage200(benchmark::State &state)
{
    Document &d = document();
    TQV_WorkLabel &w = d.w;
    w.MergeMode = false;
    w.PreviewMode = true;
    w.PreviewZoom = 200;
    CreatePreviewImage(w);
    for (auto _ : state)
        RenderDesignPreviewPage(w, 1);
    state.counters["width"] = w.PreviewImage->width();
    FreePreviewImage(w);
}

// The page the baselines draw on and where its cells lie.
struct PlainPage {
    QImage image;
    double scale = 2.0;
    double cellW = 0, cellH = 0, left = 0, top = 0, gap = 0;
    QFont font{QStringLiteral("DejaVu Sans")};

    PlainPage()
    {
        TQV_WorkLabel &w = document().w;
        w.PreviewMode = true;
        w.PreviewZoom = 200;
        CreatePreviewImage(w);
        image = *w.PreviewImage;
        FreePreviewImage(w);
        cellW = 38.1 / 25.4 * 96 * scale;
        cellH = 21.2 / 25.4 * 96 * scale;
        left = 9.75 / 25.4 * 96 * scale;
        top = 10.7 / 25.4 * 96 * scale;
        gap = 2.5 / 25.4 * 96 * scale;
        font.setPixelSize(int(4 * 96 / 72.0 * scale + 0.5));
    }
    QPointF cell(int label) const { return {left + (label % kColumns) * (cellW + gap), top + (label / kColumns) * cellH}; }
};

// One page of each baseline; kept out of line so that a profile names them.
[[gnu::noinline]] void drawPlainPage(PlainPage &page)
{
    page.image.fill(Qt::white);
    QPainter p(&page.image);
    p.setFont(page.font);
    for (int l = 0; l < kLabels; ++l) {
        const QPointF c = page.cell(l);
        p.drawRect(QRectF(c.x(), c.y(), page.cellW, page.cellH));
        for (int b = 0; b < kBoxes; ++b) {
            const QRect r = boxBounds(b);
            p.drawText(QPointF(c.x() + r.x() * page.scale, c.y() + (r.y() + r.height()) * page.scale), boxText(l, b));
        }
    }
}

// Each label clipped to its cell and each box to its bounds.
[[gnu::noinline]] void drawClippedPlainPage(PlainPage &page)
{
    page.image.fill(Qt::white);
    QPainter p(&page.image);
    p.setFont(page.font);
    for (int l = 0; l < kLabels; ++l) {
        const QPointF c = page.cell(l);
        p.setClipping(false);
        p.drawRect(QRectF(c.x(), c.y(), page.cellW, page.cellH));
        p.setClipRect(QRectF(c.x(), c.y(), page.cellW, page.cellH).toRect());
        for (int b = 0; b < kBoxes; ++b) {
            const QRect r = boxBounds(b);
            const QRectF box(c.x() + r.x() * page.scale, c.y() + r.y() * page.scale, r.width() * page.scale,
                             r.height() * page.scale);
            p.save();
            p.setClipRect(box.toRect(), Qt::IntersectClip);
            p.drawText(QPointF(box.left(), box.bottom()), boxText(l, b));
            p.restore();
        }
    }
}

void BM_BaselinePreviewPage200(benchmark::State &state)
{
    PlainPage page;
    for (auto _ : state)
        drawPlainPage(page);
}

void BM_BaselineClippedPreviewPage200(benchmark::State &state)
{
    PlainPage page;
    for (auto _ : state)
        drawClippedPlainPage(page);
}

void BM_ClippedPreviewPage200(benchmark::State &state)
{
    BM_PreviewPage200(state);
}

} // namespace

BENCHMARK(BM_BaselineDocumentOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineDocumentSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselinePreviewPage200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewPage200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineClippedPreviewPage200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClippedPreviewPage200)->Unit(benchmark::kMillisecond);

// Prints each figure beside its baseline with the ratio, and the CPU ratio
// beside its goal.
class RatioReporter : public GoalReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        GoalReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            const std::string name = r.benchmark_name();
            const double t = r.GetAdjustedRealTime();
            m_cpu[name] = r.GetAdjustedCPUTime();
            if (name.rfind("BM_Baseline", 0) == 0) {
                m_baseline[name.substr(11)] = t;
                m_baseCpu[name.substr(11)] = r.GetAdjustedCPUTime();
                continue;
            }
            const std::string key = name.substr(3);
            if (auto it = m_baseline.find(key); it != m_baseline.end() && it->second > 0) {
                const double cpuRatio = m_cpu[name] / std::max(1e-9, m_baseCpu[key]);
                GetOutputStream() << "  " << key << ": " << t << " ms against " << it->second
                                  << " ms, ratio " << t / it->second << "; CPU " << m_cpu[name] << " ms against "
                                  << m_baseCpu[key] << " ms, ratio " << cpuRatio << "\n";
                if (const auto goal = kGoals.find(key); goal != kGoals.end())
                    ReportFigure(key + " CPU ratio", cpuRatio, goal->second);
            }
        }
    }

private:
    // The most each CPU ratio may be:
    // - DocumentSave: last round's save, its objects written once (17.9 x
    //   the baseline's instructions, about 28 x its CPU time: the baseline's
    //   plain copying runs faster than its instruction count tells);
    // - the others: their figures of this round, a tenth over for the
    //   wander of shared machines.
    inline static const std::map<std::string, double> kGoals = {
        {"DocumentSave", 28.0},
        {"DocumentOpen", 33.0},
        {"PreviewPage200", 1.45},
        {"ClippedPreviewPage200", 1.15},
    };
    std::map<std::string, double> m_baseline;
    std::map<std::string, double> m_cpu;
    std::map<std::string, double> m_baseCpu;
};

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settings;
    qputenv("VELLORA_REGISTRY_DIR", settings.path().toLocal8Bit());
    qputenv("VELLORA_USER_DIR", settings.path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
