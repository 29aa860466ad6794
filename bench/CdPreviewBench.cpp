// Sorvane's print preview and background strip, each beside a baseline of the
// same run drawn straight with QPainter:
// - opening the preview of an A/B sheet whose sides hold 30 objects and a
//   12-megapixel background each (goal under 50 ms, counter "ms_open");
//   baseline: the same texts, shapes and pictures painted once onto a page;
// - a repaint at a zoom change (goal under 16 ms a page, "ms_zoom");
//   baseline: the two side pictures stretched onto a page of that size;
// - filling the strip from 20 photos of 12 megapixels (goal under 0.5 s and
//   60 MB, counters "ms_fill" and "peak_MB"); baseline: the same photos
//   decoded whole and scaled down.
#include "cdlabel/CDRPreview_Frm.h"
#include "cdlabel/MainForm.h"
#include "cdlabel/QV_EllipsePanel.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_TextEdit.h"
#include "platform/Paths.h"
#include "sheet/QV_Commlib.h"
#include "tests/common/PeakMemory.h"

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;
using sorvane::TMainForm;

double seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// Sets up a throwaway program folder for the forms to read from: a temporary directory with empty
// user and reg subfolders and copies of the two data files from the source tree. QTemporaryDir
// removes it on destruction, so each benchmark declares one before its forms, which are then
// destroyed first.
struct ProgramFolder {
    QTemporaryDir dir;
    ProgramFolder()
    {
        QDir(dir.path()).mkpath(QStringLiteral("user"));
        QDir(dir.path()).mkpath(QStringLiteral("reg"));
        for (const char *name : {"Sorvane.Dat", "formlang.dat"})
            QFile::copy(QStringLiteral(VL_SOURCE_DIR "/data/") + QLatin1String(name),
                        dir.filePath(QLatin1String(name)));
        // The program folder and both environment variables point into the temporary directory
        // before SetProgramFiles is called.
        plat::setProgramFolder(dir.path());
        qputenv("VELLORA_USER_DIR", dir.filePath(QStringLiteral("user")).toUtf8());
        qputenv("VELLORA_REGISTRY_DIR", dir.filePath(QStringLiteral("reg")).toUtf8());
        SetProgramFiles(QStringLiteral("Sorvane.Dat"));
    }
};

// A 12-megapixel photo-like picture: colour ramps with a little texture.
QImage photo()
{
    // Format_RGB32 lets each scan line be written as an array of QRgb. Red steps every 16 columns
    // and green every 12 rows, both wrapping at 256 through the mask, while x XOR y gives fine
    // texture in blue; at x=100, y=30 the pixel is red 6, green 2, blue (122*7)&255 = 86.
    QImage image(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x / 16) & 0xFF, (y / 12) & 0xFF, ((x ^ y) * 7) & 0xFF);
    }
    return image;
}

// Built on first call and shared by every side background, the preview baseline and the strip's
// JPEG, so the 4000×3000 picture is generated only once per process.
const QImage &sharedPhoto()
{
    static const QImage image = photo();
    return image;
}

// Side A and B of the first disc product, each with 30 objects over a
// 12-megapixel background.
std::unique_ptr<TMainForm> discWithObjects()
{
    auto form = std::make_unique<TMainForm>();
    // The kind comes from LabelCode in the ini file, falling back to "7"; both sides get the same
    // content.
    form->ChooseKind(ReadIniString(IniFileName, QStringLiteral("LabelCode"), QStringLiteral("7")));
    for (sorvane::TQV_CDRForm *side : {form->ASide, form->BSide}) {
        auto *background = new TQV_DBImage(form.get());
        background->Picture().SetBitmap(sharedPhoto());
        background->SetStretch(true);
        background->SetParent(side);
        const QRect paper = side->PaperBox()->BoundsRect();
        // The background is stretched over the paper box's bounds, whatever size the chosen kind
        // gives the paper.
        background->SetBounds(paper.left(), paper.top(), paper.width(), paper.height());
        // Even i is a text box, odd i an ellipse, on a 6-column grid with a 70-pixel pitch from a
        // 20-pixel inset; i=13 is an ellipse at paper left+90, top+160, sized 60×30.
        for (int i = 0; i < 30; ++i) {
            plat::GraphicControl *o = nullptr;
            if (i % 2 == 0) {
                auto *box = new TQV_TextEdit(form.get());
                box->Font().SetName(QStringLiteral("굴림"));
                box->SetImsiFontSize(12);
                box->Font().SetSize(10);
                box->SetWWTMemo({QStringLiteral("봄날의 노래 %1").arg(i)});
                o = box;
            } else {
                auto *shape = new TQV_OstrelShape(form.get());
                shape->SetShape(mstEllipse);
                o = shape;
            }
            o->SetParent(side);
            o->SetBounds(paper.left() + 20 + (i % 6) * 70, paper.top() + 20 + (i / 6) * 70, 60, 30);
        }
    }
    return form;
}

// The same content painted once, straight, onto a page at 60 %.
void paintPageBaseline(const QSize &page, const QSize &side)
{
    // Both sides are stacked on one page image, each photo scaled into its place, with the grid
    // shrunk to 60 %: pitch 42, inset 12 and size 36×18 are 70, 20 and 60×30 times 0.6. The image
    // is dropped on return; only the drawing time counts.
    QImage image(page, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setFont(QFont(QStringLiteral("굴림"), 6));
    for (int s = 0; s < 2; ++s) {
        const QRect place(0, s * side.height(), side.width(), side.height());
        p.drawImage(place, sharedPhoto());
        for (int i = 0; i < 30; ++i) {
            const QRect r(place.left() + 12 + (i % 6) * 42, place.top() + 12 + (i / 6) * 42, 36, 18);
            if (i % 2 == 0)
                p.drawText(r, QStringLiteral("봄날의 노래 %1").arg(i));
            else
                p.drawEllipse(r);
        }
    }
}

// Each iteration times building a preview and its pictures, then the baseline at the page and side
// sizes that preview reported; the sums become ms_open and ms_baseline, averaged over the fixed 10
// iterations.
void BM_PreviewOpen(benchmark::State &state)
{
    ProgramFolder folder;
    const std::unique_ptr<TMainForm> form = discWithObjects();
    double openSeconds = 0, baseSeconds = 0;
    QSize page, side;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            // The inner scope ends before t1, so destroying the preview is inside the timed span.
            sorvane::TCDRPreviewForm preview(form.get());
            form->BuildPreviewPictures(preview);
            benchmark::DoNotOptimize(preview.PageBitmap().constBits());
            page = preview.PagePixels();
            // The first sheet place, converted from millimetres to preview pixels, sets the size
            // of each stacked half in the baseline.
            side = QSize(preview.MMToPreviewPixels(preview.Sheet().places[0].width()),
                         preview.MMToPreviewPixels(preview.Sheet().places[0].height()));
        }
        const auto t1 = Clock::now();
        paintPageBaseline(page, side);
        const auto t2 = Clock::now();
        openSeconds += seconds(t0, t1);
        baseSeconds += seconds(t1, t2);
    }
    ReportBesideBaseline(state, "ms_open", openSeconds, "ms_baseline", baseSeconds);
}
BENCHMARK(BM_PreviewOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

// The form, the preview and a first paint are made once outside the loop, so each zoom click
// starts from the zoom the previous iteration left behind.
void BM_PreviewZoomRepaint(benchmark::State &state)
{
    ProgramFolder folder;
    const std::unique_ptr<TMainForm> form = discWithObjects();
    sorvane::TCDRPreviewForm preview(form.get());
    form->BuildPreviewPictures(preview);
    preview.PaintBoxImage();
    // Integer arithmetic multiplies before dividing: if MMToPreviewPixels(210) were 600, the width
    // would be 600*100/60 = 1000.
    QImage sideImage(preview.MMToPreviewPixels(210) * 100 / 60, preview.MMToPreviewPixels(148.5) * 100 / 60,
                     QImage::Format_RGB32);
    sideImage.fill(Qt::yellow);
    double zoomSeconds = 0, baseSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        preview.ZoomBtnClick();
        benchmark::DoNotOptimize(preview.PaintBoxImage().constBits());
        const auto t1 = Clock::now();
        // Baseline: a box of the same size, its page and two pictures stretched.
        QImage box(preview.PaintBoxSize(), QImage::Format_RGB32);
        QPainter p(&box);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.fillRect(box.rect(), Qt::gray);
        // The page rect is read after the click, so the baseline draws at the zoom just reached,
        // one side image stretched into each half of the page.
        const QRect page = preview.PageRect();
        p.fillRect(page, Qt::white);
        p.drawImage(QRect(page.topLeft(), QSize(page.width(), page.height() / 2)), sideImage);
        p.drawImage(QRect(page.left(), page.top() + page.height() / 2, page.width(), page.height() / 2), sideImage);
        // Ending the painter before t2 keeps finishing the drawing inside the baseline's span.
        p.end();
        const auto t2 = Clock::now();
        zoomSeconds += seconds(t0, t1);
        baseSeconds += seconds(t1, t2);
    }
    ReportBesideBaseline(state, "ms_zoom", zoomSeconds, "ms_baseline", baseSeconds);
}
BENCHMARK(BM_PreviewZoomRepaint)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_StripFill20Photos(benchmark::State &state)
{
    ProgramFolder folder;
    QTemporaryDir photos;
    QStringList names;
    const QString first = photos.filePath(QStringLiteral("photo00.jpg"));
    // The photo is encoded to JPEG at quality 90 once, and the other nineteen names are file
    // copies of it, so encoding stays out of the timing and all twenty files are identical.
    sharedPhoto().save(first, "jpg", 90);
    for (int i = 0; i < 20; ++i) {
        // The name is padded to two digits: i=7 gives photo07.jpg.
        const QString name = QStringLiteral("photo%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
        if (i > 0)
            QFile::copy(first, photos.filePath(name));
        names << name;
    }
    TMainForm form;
    double fillSeconds = 0, baseSeconds = 0;
    qint64 peakGrowthKiB = 0;
    for (auto _ : state) {
        // An empty name list is passed first, outside the timing and before the peak is reset, so
        // every timed fill starts from that state.
        form.LoadBackImageFiles(photos.path(), {});
        const qint64 before = testenv::resetPeakKiB();
        const auto t0 = Clock::now();
        form.LoadBackImageFiles(photos.path(), names);
        const auto t1 = Clock::now();
        // Growth is the peak after the fill minus the level returned by the reset; the largest
        // over the iterations is kept.
        peakGrowthKiB = std::max(peakGrowthKiB, testenv::peakKiB() - before);
        for (const QString &name : names) {
            QImage whole(photos.filePath(name));
            // The baseline decodes each file whole and scales it to 60×60, the work a fill would
            // do without any shortcut.
            benchmark::DoNotOptimize(whole.scaled(60, 60).constBits());
        }
        const auto t2 = Clock::now();
        fillSeconds += seconds(t0, t1);
        baseSeconds += seconds(t1, t2);
        // The cell count is checked after the timing, so a fill that dropped photos is reported as
        // an error rather than as a fast run.
        if (form.BackImageCells().size() != 20)
            state.SkipWithError("not every photo became a cell");
    }
    ReportBesideBaseline(state, "ms_fill", fillSeconds, "ms_baseline", baseSeconds);
    // KiB over 1024 gives MB: 61440 KiB of growth reads as 60.
    state.counters["peak_MB"] = double(peakGrowthKiB) / 1024;
}
BENCHMARK(BM_StripFill20Photos)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
