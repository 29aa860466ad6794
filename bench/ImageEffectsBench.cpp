// The image effects on a 12-megapixel picture (4000 x 3000), each beside a
// baseline of ours in the same run: a deep copy of the picture (what every
// copy-based effect does at least once). The counter "x_copy" is the effect's
// time over the copy's.
#include "objects/ImageEffects.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <chrono>
#include <functional>

namespace {

// Builds the 4000 x 3000 picture once, on first call, and every benchmark shares it; callers get a
// const reference, so they must copy it before changing it.
const QImage &picture()
{
    static const QImage img = [] {
        QImage i(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < i.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(i.scanLine(y));
            for (int x = 0; x < i.width(); ++x)
                row[x] = qRgb((x * 7 + y) & 0xFF, (x ^ y) & 0xFF, (y * 3) & 0xFF);
        }
        return i;
    }();
    return img;
}

double copySeconds()
{
    // Averages five copies, measured once on first use. Every later x_copy divides by this same
    // figure.
    static const double seconds = [] {
        const int n = 5;
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i) {
            QImage c = picture().copy();
            benchmark::DoNotOptimize(c.constBits());
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / n;
    }();
    return seconds;
}

void run(benchmark::State &state, const std::function<void(QImage &)> &effect)
{
    double total = 0;
    for (auto _ : state) {
        // The per-iteration copy runs with timing paused, so the library's time covers only the
        // effect.
        state.PauseTiming();
        QImage img = picture().copy();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        // Effects that return a new image assign it back through the reference, so the replacement
        // is what DoNotOptimize sees.
        effect(img);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(img.constBits());
    }
    // Mean effect time over copy time. For example, 60 ms over 20 ms gives 3.
    state.counters["x_copy"] = total / double(state.iterations()) / copySeconds();
    // Counts 12 megapixels per iteration, and kIsRate divides that by the elapsed time.
    state.counters["Mpixel_per_s"] =
        benchmark::Counter(12.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}

namespace IE = ImageEffects;

// Runs the copy itself through run, so its x_copy should sit near 1.
void BM_BaselineCopy(benchmark::State &state) { run(state, [](QImage &i) { i = i.copy(); }); }
void BM_BaselineConvertTo888(benchmark::State &state)
{
    run(state, [](QImage &i) { i = i.convertToFormat(QImage::Format_RGB888); });
}

// Defines and registers one benchmark per effect, each limited to two iterations.
#define EFFECT(Name, call)                                                                                            \
    void BM_##Name(benchmark::State &state) { run(state, [](QImage &i) { call; }); }                                 \
    BENCHMARK(BM_##Name)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK(BM_BaselineCopy)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BaselineConvertTo888)->Unit(benchmark::kMillisecond)->Iterations(3);

// The seed is fixed at 1, but the generator is shared, so the noise values depend on which
// benchmarks ran before.
QRandomGenerator &random() { static QRandomGenerator r(1); return r; }

EFFECT(Invert, IE::Invert(i))
EFFECT(AddColorNoise, IE::AddColorNoise(i, 60, random()))
EFFECT(AddMonoNoise, IE::AddMonoNoise(i, 60, random()))
EFFECT(AntiAlias, IE::AntiAlias(i))
EFFECT(Contrast, IE::Contrast(i, 150))
EFFECT(FishEye, i = IE::FishEye(i, 6))
EFFECT(GrayScale, IE::GrayScale(i))
EFFECT(Lightness, IE::Lightness(i, 100))
EFFECT(Darkness, IE::Darkness(i, 100))
EFFECT(Saturation, IE::Saturation(i, 128))
EFFECT(SplitBlur, IE::SplitBlur(i, 50))
EFFECT(GaussianBlur, IE::GaussianBlur(i, 50))
EFFECT(Mosaic, IE::Mosaic(i, 25))
EFFECT(Twist, i = IE::Twist(i, 101))
EFFECT(SplitLight, IE::SplitLight(i, 5))
EFFECT(Tile, i = IE::Tile(i, 10))
EFFECT(SpotLight, IE::SpotLight(i, 50, QRect(QPoint(50, 50), QPoint(150, 150))))
EFFECT(Trace, IE::Trace(i, 10))
EFFECT(Emboss, IE::Emboss(i))
EFFECT(Solorize, i = IE::Solorize(i, 128))
EFFECT(Posterize, i = IE::Posterize(i, 128))

} // namespace

BENCHMARK_MAIN();
