// A product with ten sample designs shown in the label-kind chooser (each
// file read whole and drawn into its clipped thumbnail, ten cells built),
// beside a baseline of the same run: the same objects, read once and kept in
// memory, drawn into pictures of the thumbnails' size. The counter "ratio"
// is the chooser's time over the baseline's; the goal is under 100 ms a
// product (counter "ms_per_product").
#include "cdlabel/CdDesignFile.h"
#include "cdlabel/CdSampleThumbnail.h"
#include "cdlabel/SorvaneKindForm.h"
#include "desktop/ObjectRecord.h"
#include "platform/Canvas.h"
#include "platform/GraphicControl.h"
#include "platform/Paths.h"
#include "sheet/QV_Commlib.h"
#include "sheet/SheetObject.h"
#include "sheet/WorkLabel.h"

#include "BenchMain.h"
#include "SorvaneBenchFolder.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QTemporaryDir>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
using namespace sorvane;

constexpr int kSamples = 10;

struct ProgramFolder : SorvaneBenchFolder {
    QStringList files;
    ProgramFolder()
    {
        // The shipped samples of the first disc product, copied up to ten.
        const QDir shipped(QStringLiteral(VL_CD_SAMPLE_DIR "/CD7"));
        const QStringList names = shipped.entryList({QStringLiteral("*.cdl")});
        QDir(dir.path()).mkpath(QStringLiteral("sample/CD7"));
        for (int i = 0; i < kSamples && !names.isEmpty(); ++i) {
            const QString to = dir.filePath(QStringLiteral("sample/CD7/%1.cdl").arg(i, 2, 10, QLatin1Char('0')));
            QFile::copy(shipped.filePath(names[i % names.size()]), to);
            files << to;
        }
    }
};

// The objects of the samples drawn at their thumbnail places, no clip.
void drawBaseline(const std::vector<CdDesignFile::DesignData> &designs, const LabelGeometry &g)
{
    static const TQV_WorkLabel composeLabel;
    const SheetDrawContext context{composeLabel, QStringLiteral("0")};
    for (const CdDesignFile::DesignData &d : designs) {
        QImage picture(102, kSampleThumbnailHeight, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.scale(102.0 / 210, double(kSampleThumbnailHeight) / 297);
        plat::Canvas canvas(painter);
        for (std::size_t i = 0; i < d.sides.size(); ++i)
            for (const auto &o : d.sides[i].objects)
                if (auto *drawn = dynamic_cast<ISheetObject *>(o.get()))
                    drawn->DrawOnSheet(canvas,
                                       SampleObjectRect(o->BoundsRect(), d.sides[i].zoom, i == 1 ? g[gpHeight] : 0),
                                       context);
        canvas.end();
    }
}

void BM_ChooserShowsTenSamples(benchmark::State &state)
{
    ProgramFolder folder;
    RegisterStreamClasses();
    if (folder.files.size() != kSamples) {
        state.SkipWithError("no shipped samples");
        return;
    }
    TSorvaneKindForm chooser;
    const QList<QListWidgetItem *> found = chooser.LabelListBox->findItems(
        ReadIniString(IniFileName, QStringLiteral("LabelCode"), QStringLiteral("7")), Qt::MatchExactly);
    if (found.isEmpty()) {
        state.SkipWithError("no product 7");
        return;
    }
    const int row = chooser.LabelListBox->row(found[0]);
    const int other = row == 0 ? 1 : 0;
    std::vector<CdDesignFile::DesignData> designs(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        QFile f(folder.files[i]);
        f.open(QIODevice::ReadOnly);
        CdDesignFile::ReadDesign(f.readAll(), designs[i]);
    }
    double chooserSeconds = 0, baselineSeconds = 0;
    for (auto _ : state) {
        chooser.LabelListBox->setCurrentRow(other);
        const auto t0 = Clock::now();
        chooser.LabelListBox->setCurrentRow(row);
        const auto t1 = Clock::now();
        drawBaseline(designs, chooser.Geometry());
        const auto t2 = Clock::now();
        if (chooser.SampleCells().size() != kSamples) {
            state.SkipWithError("cells missing");
            return;
        }
        chooserSeconds += std::chrono::duration<double>(t1 - t0).count();
        baselineSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    ReportBesideBaseline(state, "ms_per_product", chooserSeconds, "baseline_ms", baselineSeconds);
}

} // namespace

BENCHMARK(BM_ChooserShowsTenSamples)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
