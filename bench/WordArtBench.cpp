// A word art's picture, as the screen paints it (132 x 83 pixels, again and
// again), as it paints it first and after its caption changed, and as a
// 600-dpi print builds it after the screen painted it, each beside a
// baseline of ours in the same run: the caption drawn by QPainter::drawText
// over the whole picture, on an image of the picture's size. And the heap
// four word arts of different fonts keep once painted, beside what drawing
// their captions with drawText keeps.
#include "BenchMain.h"

#include "objects/QV_WordArt.h"

#include <QImage>
#include <QPainter>
#include <chrono>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const QString kCaption = QStringLiteral("WORD 아트");

QFont baselineFont(QSize size, const QString &family = QStringLiteral("Arial"), bool bold = true)
{
    QFont f(family);
    f.setBold(bold);
    f.setPixelSize(std::max(1, size.height() * 3 / 4));
    return f;
}

double drawTextSeconds(QSize size, const QString &caption, const QFont &font)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(font);
    const auto t0 = Clock::now();
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, caption);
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
        textSeconds += drawTextSeconds(picture.size(), kCaption, baselineFont(picture.size()));
        benchmark::DoNotOptimize(picture.constBits());
    }
    ReportBesideBaseline(state, "ms_per_picture", artSeconds, "draw_text_ms", textSeconds);
}

void BM_WordArtOnScreen(benchmark::State &state) { run(state, false); }
void BM_WordArtPrinted600Dpi(benchmark::State &state) { run(state, true); }

// The first paint of a word art in the program (one iteration: run it on
// its own, under callgrind for its instruction count), beside the first
// drawText of its caption in another font.
void BM_WordArtFirstPaint(benchmark::State &state)
{
    double artSeconds = 0, textSeconds = 0;
    for (auto _ : state) {
        textSeconds += drawTextSeconds(QSize(132, 83), kCaption, baselineFont(QSize(132, 83), QStringLiteral("DejaVu Serif")));
        TQV_WordArt art;
        art.SetCaption(kCaption);
        art.SetLayOutStyle(lsGradient);
        art.SetBounds(0, 0, 132, 83);
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(art.RenderPicture(false).constBits());
        artSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    ReportBesideBaseline(state, "ms_per_picture", artSeconds, "draw_text_ms", textSeconds);
}

// The screen's repaint after the caption was typed anew: each paint a
// caption not painted before.
void BM_WordArtRepaintAfterCaptionChange(benchmark::State &state)
{
    TQV_WordArt art;
    art.SetLayOutStyle(lsGradient);
    art.SetBounds(0, 0, 132, 83);
    art.SetCaption(kCaption);
    art.RenderPicture(false);
    double artSeconds = 0, textSeconds = 0;
    int n = 0;
    for (auto _ : state) {
        const QString caption = kCaption + QString::number(++n);
        art.SetCaption(caption);
        const auto t0 = Clock::now();
        const QImage &picture = art.RenderPicture(false);
        artSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        textSeconds += drawTextSeconds(picture.size(), caption, baselineFont(picture.size()));
        benchmark::DoNotOptimize(picture.constBits());
    }
    ReportBesideBaseline(state, "ms_per_picture", artSeconds, "draw_text_ms", textSeconds);
}

// Bytes malloc has handed out and not had back, in MiB.
double heldMiB()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1 << 20);
}

// Four word arts of different fonts painted on the screen: the heap they
// keep, beside the heap drawing their captions with drawText keeps (drawn
// first, so that Qt's own font caches count there).
void BM_FourWordArtsHeld(benchmark::State &state)
{
    const struct {
        const char *family;
        bool bold;
        const char *caption;
    } arts[] = {
        {"Arial", true, "WORD 아트"},
        {"NanumGothic", false, "소르반 음악"},
        {"NanumMyeongjo", true, "라벨 2026"},
        {"DejaVu Serif", false, "가나 AB"},
    };
    double held = 0, textHeld = 0;
    for (auto _ : state) {
        const double start = heldMiB();
        for (const auto &a : arts)
            drawTextSeconds(QSize(132, 83), QString::fromUtf8(a.caption),
                            baselineFont(QSize(132, 83), QString::fromUtf8(a.family), a.bold));
        const double afterText = heldMiB();
        std::vector<std::unique_ptr<TQV_WordArt>> painted;
        for (const auto &a : arts) {
            auto art = std::make_unique<TQV_WordArt>();
            art->SetCaption(QString::fromUtf8(a.caption));
            plat::TFont f(art->Font());
            f.SetName(QString::fromUtf8(a.family));
            f.SetStyle(a.bold ? plat::fontStyleBit(plat::fsBold) : 0);
            art->SetFont(f);
            art->SetLayOutStyle(lsGradient);
            art->SetBounds(0, 0, 132, 83);
            benchmark::DoNotOptimize(art->RenderPicture(false).constBits());
            painted.push_back(std::move(art));
        }
        held += heldMiB() - afterText;
        textHeld += afterText - start;
    }
    state.counters["held_mib"] = held / double(state.iterations());
    state.counters["draw_text_held_mib"] = textHeld / double(state.iterations());
}

} // namespace

BENCHMARK(BM_WordArtOnScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordArtPrinted600Dpi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordArtFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WordArtRepaintAfterCaptionChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FourWordArtsHeld)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
