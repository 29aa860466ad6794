// Switching products in the label-kind chooser (the preview alone) beside a
// baseline of the same run: a picture of the same size with the same number
// of outlines drawn straight with QPainter. The counter "ratio" is the
// chooser's time over the baseline's; the goal is under 20 ms a switch
// (counter "ms_per_switch").
#include "cdlabel/SorvaneKindForm.h"
#include "platform/Paths.h"
#include "sheet/QV_Commlib.h"

#include "BenchMain.h"
#include "SorvaneBenchFolder.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QTemporaryDir>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// Two discs with holes and four bands each, framed, at a preview's size.
void drawBaseline(int index)
{
    const QSize size = index % 2 ? QSize(274, 194) : QSize(137, 194);
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
    for (int dy : {0, 78}) {
        p.drawEllipse(1, 1 + dy, 76, 76);
        p.drawEllipse(26, 26 + dy, 26, 26);
        for (int band = 0; band < 4; ++band)
            p.drawRect(80 + band * 6, 2 + dy, 4, 36);
    }
}

void BM_ChooserSwitchProduct(benchmark::State &state)
{
    SorvaneBenchFolder folder;
    sorvane::TSorvaneKindForm chooser;
    const int count = chooser.LabelListBox->count();
    if (count == 0) {
        state.SkipWithError("no products");
        return;
    }
    int i = 0;
    double chooserSeconds = 0, baselineSeconds = 0;
    for (auto _ : state) {
        ++i;
        const auto t0 = Clock::now();
        chooser.LabelListBox->setCurrentRow(i % count);
        const auto t1 = Clock::now();
        drawBaseline(i);
        const auto t2 = Clock::now();
        chooserSeconds += std::chrono::duration<double>(t1 - t0).count();
        baselineSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    ReportBesideBaseline(state, "ms_per_switch", chooserSeconds, "baseline_ms", baselineSeconds);
}

} // namespace

BENCHMARK(BM_ChooserSwitchProduct)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
