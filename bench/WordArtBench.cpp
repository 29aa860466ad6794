// A word art's picture, as the screen paints it (132 x 83 pixels, again and
// again) and as a 600-dpi print builds it after the screen painted it, each
// beside a baseline of ours in the same run:
// the caption drawn by QPainter::drawText over the whole picture, on an
// image of the picture's size.
#include "BenchMain.h"

#include "objects/QV_WordArt.h"

#include <QImage>
#include <QPainter>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

const QString kCaption = QStringLiteral("WORD 아트");

double drawTextSeconds(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(std::max(1, size.height() * 3 / 4));
    p.setFont(f);
    const auto t0 = Clock::now();
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, kCaption);
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void run(benchmark::State &state, bool printer)
{
    TQV_WordArt art;
    art.SetCaption(kCaption);
    art.SetLayOutStyle(lsGradient);
    art.SetBounds(0, 0, printer ? 165 : 132, printer ? 104 : 83);
    double artSeconds = 0, textSeconds = 0;
    for (auto _ : state) {
        if (printer) {
            state.PauseTiming();
            art.RenderPicture(false);
            state.ResumeTiming();
        }
        const auto t0 = Clock::now();
        const QImage &picture = art.RenderPicture(printer, 600, 600);
        artSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        textSeconds += drawTextSeconds(picture.size());
        benchmark::DoNotOptimize(picture.constBits());
    }
    ReportBesideBaseline(state, "ms_per_picture", artSeconds, "draw_text_ms", textSeconds);
}

void BM_WordArtOnScreen(benchmark::State &state) { run(state, false); }
void BM_WordArtPrinted600Dpi(benchmark::State &state) { run(state, true); }

} // namespace

BENCHMARK(BM_WordArtOnScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordArtPrinted600Dpi)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
