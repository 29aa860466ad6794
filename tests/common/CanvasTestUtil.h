#pragma once
// Images and pixel probes shared by the drawing tests.
#include "platform/Color.h"

#include <QImage>
#include <QRect>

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

// Smallest rectangle holding every pixel darker than mid grey.
inline QRect inkBox(const QImage &img, QRect within = QRect())
{
    if (within.isNull())
        within = img.rect();
    int l = INT_MAX, t = INT_MAX, r = -1, b = -1;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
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

} // namespace canvastest
