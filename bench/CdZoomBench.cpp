// Zooming a disc side of 100 design objects from 80 to 200 % (every object
// rescaled, then the side repainted) beside one plain repaint of the same
// side at 200 %. The counter "ratio" is the zoom's time over the plain
// repaint's; the goal is under 30 ms a zoom (counter "ms_per_zoom").
#include "cdlabel/QV_CDRForm.h"
#include "objects/QV_Gradient.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_TextEdit.h"

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// A side at 80 % with its paper and 100 objects spread over it.
std::unique_ptr<sorvane::TQV_CDRForm> sideOf100()
{
    auto side = std::make_unique<sorvane::TQV_CDRForm>();
    side->SetZoomPercent(80);
    side->PaperSize().SetWidth(210);
    side->PaperSize().SetHeight(297);
    for (int i = 0; i < 100; ++i) {
        plat::GraphicControl *o = nullptr;
        switch (i % 3) {
        case 0: {
            auto *box = new TQV_TextEdit(side.get());
            box->Font().SetName(QStringLiteral("굴림"));
            box->SetImsiFontSize(12);
            box->Font().SetSize(10);
            box->SetWWTMemo({QStringLiteral("봄날의 노래 %1").arg(i)});
            o = box;
            break;
        }
        case 1: {
            auto *shape = new TQV_OstrelShape(side.get());
            shape->SetShape(mstEllipse);
            o = shape;
            break;
        }
        default: o = new TQV_Gradient(side.get()); break;
        }
        o->SetParent(side.get());
        o->SetBounds(20 + (i % 10) * 55, 20 + (i / 10) * 75, 50, 40);
    }
    side->SetBounds(0, 0, 900, 1200);
    return side;
}

void repaint(sorvane::TQV_CDRForm &side, QImage &image)
{
    image.fill(Qt::gray);
    QPainter p(&image);
    side.PaintControls(p);
}

void BM_ZoomSide80To200(benchmark::State &state)
{
    const std::unique_ptr<sorvane::TQV_CDRForm> side = sideOf100();
    QImage image(1800, 2400, QImage::Format_RGB32);
    double zoomSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        side->SetZoomPercent(80);
        const auto t0 = Clock::now();
        side->SetZoomPercent(200);
        repaint(*side, image);
        const auto t1 = Clock::now();
        repaint(*side, image);
        const auto t2 = Clock::now();
        zoomSeconds += std::chrono::duration<double>(t1 - t0).count();
        plainSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    ReportBesideBaseline(state, "ms_per_zoom", zoomSeconds, "plain_repaint_ms", plainSeconds);
}

} // namespace

BENCHMARK(BM_ZoomSide80To200)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
