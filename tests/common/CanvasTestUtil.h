#pragma once
// Images and pixel probes shared by the drawing tests.
#include "platform/Color.h"
#include "platform/PrintSink.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QRectF>

#include <algorithm>
#include <climits>
#include <cmath>

namespace canvastest {

inline const char *kFont = "DejaVu Sans";

// A white RGB32 image at 96 (or dpi) pixels per inch.
inline QImage blank(int w, int h, int dpi = 96)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    const int dpm = int(dpi / 0.0254 + 0.5);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    return img;
}

inline plat::TColor px(const QImage &img, int x, int y)
{
    return plat::fromQColor(img.pixelColor(x, y));
}

// Smallest rectangle holding every pixel darker than mid grey (or than the
// grey level below).
inline QRect inkBox(const QImage &img, QRect within = QRect(), int below = 128)
{
    if (within.isNull())
        within = img.rect();
    int l = INT_MAX, t = INT_MAX, r = -1, b = -1;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (qGray(img.pixel(x, y)) < below) {
                l = std::min(l, x); t = std::min(t, y);
                r = std::max(r, x); b = std::max(b, y);
            }
    return r < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
}

// Pixels whose grey level is under below, within a rectangle clipped to the
// image (the whole image when null).
inline int darkPixels(const QImage &img, QRect within = QRect(), int below = 128)
{
    within = within.isNull() ? img.rect() : within & img.rect();
    int n = 0;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            n += qGray(img.pixel(x, y)) < below;
    return n;
}

// Dark pixels in one row between x0 and x1 inclusive.
inline int inkInRow(const QImage &img, int y, int x0, int x1)
{
    int n = 0;
    for (int x = x0; x <= x1; ++x)
        n += qGray(img.pixel(x, y)) < 128;
    return n;
}

// The ink (pixels not near white, colours too) of a page rendered at dpi
// within a rectangle of it in mm: its bounding box in mm and its pixels.
struct InkMM {
    QRectF box;
    int pixels = 0;
};
// The image may be a part of the page: origin is the page's pixel at its
// top-left corner.
inline InkMM inkInMM(const QImage &rendered, double dpi, const QRectF &mm, QPoint origin = {})
{
    const QImage page = rendered.convertToFormat(QImage::Format_RGB32);
    const double px = 25.4 / dpi;
    const QRect within = plat::RecordingPrintSink::pixelsOf(mm, dpi) & page.rect().translated(origin);
    int l = INT_MAX, t = INT_MAX, r = -1, b = -1, n = 0;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(page.constScanLine(y - origin.y()));
        for (int x = within.left(); x <= within.right(); ++x) {
            const QRgb c = line[x - origin.x()];
            if (qRed(c) < 200 || qGreen(c) < 200 || qBlue(c) < 200) {
                ++n;
                l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
            }
        }
    }
    return r < 0 ? InkMM{} : InkMM{QRectF(l * px, t * px, (r - l + 1) * px, (b - t + 1) * px), n};
}

// The ink of a recorded page within mm, rendering only that part of it.
inline InkMM inkInMM(const plat::RecordingPrintSink &sink, int job, int page, double dpi, const QRectF &mm)
{
    const QRect area = plat::RecordingPrintSink::pixelsOf(mm, dpi);
    return inkInMM(sink.renderPageArea(job, page, dpi, area), dpi, mm, area.topLeft());
}

// The box and the pixels, for a failure's message.
inline QByteArray inkText(const InkMM &ink)
{
    return QByteArray::number(ink.box.left(), 'f', 3) + "," + QByteArray::number(ink.box.top(), 'f', 3) + " " +
           QByteArray::number(ink.box.width(), 'f', 3) + "x" + QByteArray::number(ink.box.height(), 'f', 3) + " mm, " +
           QByteArray::number(ink.pixels) + " px";
}

// The same print as another within 0.05 mm or 1 % of its size and place,
// and with as much ink (2 %): letters and lines of one size.
inline bool sameInk(const InkMM &a, const InkMM &b)
{
    const auto near = [](double x, double y, double size) { return std::abs(x - y) <= std::max(0.05, 0.01 * size) + 1e-9; };
    return near(a.box.width(), b.box.width(), b.box.width()) && near(a.box.height(), b.box.height(), b.box.height()) &&
           std::abs(a.box.left() - b.box.left()) <= 0.05 + 1e-9 && std::abs(a.box.top() - b.box.top()) <= 0.05 + 1e-9 &&
           std::abs(a.pixels - b.pixels) <= b.pixels * 0.02;
}

} // namespace canvastest
