// A CD design of two disc sides with 40 objects each (text boxes, pictures,
// shapes, gradient boxes): saving it, reading it back (which builds every
// object) and one undo snapshot, beside a baseline of the same bounds and
// texts put through a QDataStream. Compare the ratios between runs.
// Also one snapshot of a side holding a turned photo (a 24-megapixel bitmap),
// beside a baseline that only copies the photo's pixels once.
#include "cdlabel/CdDesignFile.h"
#include "desktop/ObjectRecord.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_Gradient.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_TextEdit.h"
#include "platform/PageControl.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QDataStream>

#include <memory>

using namespace sorvane;

namespace {

constexpr int kObjects = 40;

struct Design {
    plat::TPanel a, b;
    Design()
    {
        for (plat::TPanel *side : {&a, &b}) {
            for (int i = 0; i < kObjects; ++i) {
                plat::GraphicControl *o = nullptr;
                switch (i % 4) {
                case 0: {
                    auto *t = new TQV_TextEdit;
                    t->SetCaption(QStringLiteral("트랙 %1 제목").arg(i));
                    o = t;
                    break;
                }
                case 1: o = new TQV_DBImage; break;
                case 2: o = new TQV_OstrelShape; break;
                default: o = new TQV_Gradient; break;
                }
                o->SetParent(side);
                o->SetBounds(10 + i * 3, 20 + i * 2, 80, 30);
            }
        }
    }
    QByteArray save() const
    {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        CdDesignFile::WriteDesign(out, 1, 7, {{101, &a, 80, 0, 0}, {102, &b, 80, 0, 0}});
        return out.data();
    }
};

Design &design()
{
    static int argc = 1;
    static char name[] = "bench";
    static char *argv[] = {name, nullptr};
    static const bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    static const bool registered = [] {
        RegisterStreamClasses();
        return true;
    }();
    (void)offscreen;
    (void)registered;
    static Design d;
    return d;
}

QByteArray baseline()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    for (const plat::TPanel *side : {&design().a, &design().b})
        for (const plat::GraphicControl *c : side->controls()) {
            out << c->className() << c->BoundsRect();
            if (auto *t = dynamic_cast<const TQV_TextEdit *>(c))
                out << t->Caption();
        }
    return bytes;
}

void BM_BaselineSave(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(baseline());
}

void BM_CdDesignSave(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(design().save());
}

void BM_CdSnapshot(benchmark::State &state)
{
    for (auto _ : state) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        CdDesignFile::WriteSnapshotBlock(out, design().a, 80);
        CdDesignFile::WriteSnapshotBlock(out, design().b, 80);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_BaselineOpen(benchmark::State &state)
{
    const QByteArray bytes = baseline();
    for (auto _ : state) {
        QDataStream in(bytes);
        QString cls, text;
        QRect r;
        while (!in.atEnd()) {
            in >> cls >> r;
            if (cls == QLatin1String("TQV_TextEdit"))
                in >> text;
        }
        benchmark::DoNotOptimize(r);
    }
}

void BM_CdDesignOpen(benchmark::State &state)
{
    const QByteArray bytes = design().save();
    for (auto _ : state) {
        CdDesignFile::DesignData d;
        if (CdDesignFile::ReadDesign(bytes, d) != CdDesignFile::ReadResult::Ok)
            state.SkipWithError("design does not read");
        benchmark::DoNotOptimize(d);
    }
}

// A side with one turned photo: a bitmap of the largest size a picture is
// read at.
plat::TPanel &photoSide()
{
    design();
    static plat::TPanel side;
    static const bool built = [] {
        QImage photo(6000, 4000, QImage::Format_RGB888);
        photo.fill(Qt::darkGreen);
        auto *picture = new TQV_DBImage;
        picture->Picture().SetBitmap(photo);
        picture->SetParent(&side);
        picture->SetBounds(10, 10, 300, 200);
        return true;
    }();
    (void)built;
    return side;
}

void BM_BaselineCopyPhotoPixels(benchmark::State &state)
{
    const auto *picture = static_cast<const TQV_DBImage *>(photoSide().controls().first());
    const QImage &image = picture->Picture().Image();
    for (auto _ : state) {
        QByteArray bytes(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes());
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_CdSnapshotWithTurnedPhoto(benchmark::State &state)
{
    // The step that turned the photo took the first snapshot; the next
    // change (an arrow-key move) takes this one.
    {
        QBuffer first;
        first.open(QIODevice::WriteOnly);
        CdDesignFile::WriteSnapshotBlock(first, photoSide(), 80);
    }
    for (auto _ : state) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        CdDesignFile::WriteSnapshotBlock(out, photoSide(), 80);
        benchmark::DoNotOptimize(out.data());
    }
}

} // namespace

BENCHMARK(BM_BaselineCopyPhotoPixels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CdSnapshotWithTurnedPhoto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CdDesignSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CdSnapshot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CdDesignOpen)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
