// Printing a CD disc sheet to PDF: sides A and B with 30 text boxes each over
// a 12-megapixel background picture, each object drawn by its own routine at
// the printer's resolution under the disc clip. The baseline draws the same
// pictures and texts straight with QPdfWriter under the same clip; the ratio
// is the cost of going through the surfaces and objects.
#include "BenchMain.h"

#include "cdlabel/LabelGeometry.h"
#include "cdlabel/QV_CDRForm.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_TextEdit.h"
#include "platform/Canvas.h"
#include "platform/PrintSink.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <memory>

using namespace sorvane;

namespace {

constexpr int kDpi = 600;
constexpr int kTexts = 30;
// Both sides are given the same geometry, read by ParseLabelGeometry.
const char *kGeometry = "1,7,210,297,0,0,210,148.5,0,0,0,0,46.5,15.75,117,41,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";

QImage photo(QRgb tint)
{
    // The ramps of the preview photo, each channel shifted by the tint, so the two sides get
    // different backgrounds of equal size.
    QImage img(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            line[x] = qRgb((x * 7 + qRed(tint)) & 255, (y * 3 + qGreen(tint)) & 255, ((x ^ y) + qBlue(tint)) & 255);
    }
    return img;
}

QString textOf(int i)
{
    return QStringLiteral("트랙 %1 노래 제목").arg(i + 1);
}

// Text box i at 100 % pixels of the paper.
QRect textRect(int i)
{
    // Two columns 150 pixels apart and rows 24 apart: i=5 is at 340,128 and the last box, i=29, is
    // on row 14 at y=416.
    return QRect(190 + (i % 2) * 150, 80 + (i / 2) * 24, 140, 22);
}

struct Sheet {
    TQV_CDRForm a, b;
    Sheet(const QImage &photoA, const QImage &photoB)
    {
        for (TQV_CDRForm *s : {&a, &b}) {
            ParseLabelGeometry(s->Geometry, QString::fromLatin1(kGeometry));
            s->PaperSize().SetWidth(210);
            s->PaperSize().SetHeight(148.5);
            s->SetZoomPercent(100);
            const QPoint corner = s->PaperBox()->BoundsRect().topLeft();
            auto *bg = new TQV_DBImage(s);
            bg->SetParent(s);
            bg->SetStretch(true);
            bg->Picture().SetBitmap(s == &a ? photoA : photoB);
            // 794×561 is 210 × 148.5 mm at 96 pixels an inch, so the background covers the paper
            // at 100 % zoom.
            bg->SetBounds(corner.x(), corner.y(), 794, 561);
            for (int i = 0; i < kTexts; ++i) {
                auto *t = new TQV_TextEdit(s);
                t->SetParent(s);
                t->SetImsiFontSize(10);
                t->Font().SetName(QStringLiteral("NanumGothic"));
                t->Font().SetSize(10);
                t->SetWWFMemo({textOf(i)});
                t->SetWWTMemo({textOf(i)});
                const QRect r = textRect(i).translated(corner);
                t->SetBounds(r.left(), r.top(), r.width(), r.height());
            }
        }
    }
};

void printSheet(Sheet &sheet, const QString &path)
{
    plat::PdfPrintSink sink(path);
    sink.setResolution(kDpi);
    sink.beginDoc(QStringLiteral("소르반"));
    {
        plat::Canvas canvas(*sink.painter());
        canvas.SetDeviceResolution(kDpi, kDpi);
        sheet.a.PrintSide(canvas, sink.physicalOffset(), false, 0, 0);
        sheet.b.PrintSide(canvas, sink.physicalOffset(), true, 0, 0);
    }
    sink.endDoc();
}

double px(double mm)
{
    // At 600 dpi, 10 mm is 236.2 pixels.
    return mm / 25.4 * kDpi;
}

void printBaseline(const QImage &photoA, const QImage &photoB, const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(kDpi);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&writer);
    QFont font(QStringLiteral("NanumGothic"));
    // 10 points in millimetres (10*25.4/72) turned into printer pixels: int(83.33) = 83.
    font.setPixelSize(int(px(10 * 25.4 / 72)));
    p.setFont(font);
    for (int half = 0; half < 2; ++half) {
        const double top = half * 148.5;
        QPainterPath clip;
        // Each half is offset by 148.5 mm; the 41 mm hole sits 38 mm inside the 117 mm circle,
        // centred because 38+41+38 = 117, and the clip is the circle minus the hole.
        clip.addEllipse(QRectF(px(46.5), px(top + 15.75), px(117), px(117)));
        QPainterPath hole;
        hole.addEllipse(QRectF(px(46.5 + 38), px(top + 15.75 + 38), px(41), px(41)));
        p.setClipPath(clip.subtracted(hole));
        p.drawImage(QRectF(0, px(top), px(210), px(148.5)), half == 0 ? photoA : photoB);
        // 600/96 = 6.25 maps the 100 % pixel rectangles of textRect onto printer pixels.
        const double scale = double(kDpi) / 96;
        for (int i = 0; i < kTexts; ++i) {
            const QRect r = textRect(i);
            p.drawText(QRectF(r.left() * scale, px(top) + r.top() * scale, r.width() * scale, r.height() * scale),
                       textOf(i));
        }
    }
}

void BM_CdSheetToPdf(benchmark::State &state)
{
    // Photos and sheet are built once outside the loop; each iteration rewrites both PDFs in the
    // temporary directory, and the elapsed nanoseconds are summed as seconds.
    const QImage photoA = photo(qRgb(10, 20, 30)), photoB = photo(qRgb(90, 40, 200));
    Sheet sheet(photoA, photoB);
    QTemporaryDir dir;
    double ours = 0, baseline = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        printSheet(sheet, dir.filePath(QStringLiteral("sheet.pdf")));
        ours += t.nsecsElapsed() / 1e9;
        t.restart();
        printBaseline(photoA, photoB, dir.filePath(QStringLiteral("baseline.pdf")));
        baseline += t.nsecsElapsed() / 1e9;
    }
    ReportBesideBaseline(state, "sheet_ms", ours, "baseline_ms", baseline);
}
BENCHMARK(BM_CdSheetToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
