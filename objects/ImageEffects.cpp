/*
 * Pixel effects on images first brought to Format_RGB32 by to24, so every pixel is four bytes,
 * read as blue, green and red plus a fourth byte most effects leave alone. Some effects change the
 * image passed by reference; others return a new image. The per-channel helpers apply a function
 * to the three colour bytes, through a 256-entry table when the result depends only on the input
 * value. FishEye and Twist map each target pixel back to a source point, read from an unchanged
 * source and write a copy. sampleWrapped blends the four pixels round that point, with coordinates
 * past the edges wrapped.
 */
#include "objects/ImageEffects.h"

#include "platform/Canvas.h"
#include "platform/Numbers.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace ImageEffects {

namespace {

inline int clampToByte(int v)
{
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

inline const uchar *pixel(const QImage &img, int x, int y)
{
    return img.constScanLine(y) + 4 * x;
}

inline int clampIndex(int v, int n)
{
    return v < 0 ? 0 : v >= n ? n - 1 : v;
}

void ensure24(QImage &image)
{
    // Converts in place, so the caller's own image object changes format.
    if (image.format() != QImage::Format_RGB32)
        image = to24(image);
}

// Random(n): 0..n-1; 0 for n of 0 or less.
inline int randomBelow(QRandomGenerator &random, int n)
{
    return n > 0 ? int(random.bounded(n)) : 0;
}

template <class F>
void eachChannel(QImage &image, F f)
{
    ensure24(image);
    for (int y = 0; y < image.height(); ++y) {
        uchar *row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x)
            for (int c = 0; c < 3; ++c)
                row[4 * x + c] = uchar(f(row[4 * x + c]));
    }
}

template <class F>
void eachChannelByTable(QImage &image, F f)
{
    // f runs 256 times instead of once per channel, so it must depend only on v; the noise
    // effects, which draw a random number each time, use eachChannel instead.
    uchar table[256];
    for (int v = 0; v < 256; ++v)
        table[v] = uchar(f(v));
    eachChannel(image, [&](int v) { return table[v]; });
}

// Folds a sample coordinate into a range Trunc can take.
inline float foldLarge(float f, int n)
{
    // Values below 1e8 are kept. Larger ones are reduced modulo n, keeping their sign, before
    // sampleWrapped converts them to int.
    if (std::fabs(f) < 1.0e8f)
        return f;
    return std::fmod(f, float(n));
}

// Bilinear sample at (fx, fy), coordinates beyond the picture wrapped round.
void sampleWrapped(const QImage &src, float fx, float fy, uchar *out)
{
    const int w = src.width(), h = src.height();
    if (!std::isfinite(fx) || !std::isfinite(fy)) {
        // A singular point of the mapping shows the centre pixel.
        const uchar *p = pixel(src, w / 2, h / 2);
        out[0] = p[0], out[1] = p[1], out[2] = p[2];
        return;
    }
    fx = foldLarge(fx, w);
    fy = foldLarge(fy, h);
    // A point a rounding error away from a pixel is that pixel: just below
    // zero, the weights of a negative coordinate would take the next row.
    if (std::fabs(fx - std::nearbyint(fx)) < 1.0e-3f)
        fx = std::nearbyint(fx);
    if (std::fabs(fy - std::nearbyint(fy)) < 1.0e-3f)
        fy = std::nearbyint(fy);
    // int() truncates toward zero, so for a negative coordinate ifx is the pixel on its right and
    // the weights are swapped. Traced with w 10 and fx -1.25: ifx is -1, wx is 0.25 and 0.75, ifx
    // wraps to 8, and columns 8 and 9 are blended 0.25 and 0.75.
    int ifx = int(fx), ify = int(fy);
    float wx[2], wy[2];
    if (fy >= 0) {
        wy[1] = fy - float(ify);
        wy[0] = 1 - wy[1];
    } else {
        wy[0] = -(fy - float(ify));
        wy[1] = 1 - wy[0];
    }
    if (fx >= 0) {
        wx[1] = fx - float(ifx);
        wx[0] = 1 - wx[1];
    } else {
        wx[0] = -(fx - float(ifx));
        wx[1] = 1 - wx[0];
    }
    if (ifx < 0)
        ifx = w - 1 - ((-ifx) % w);
    else if (ifx > w - 1)
        ifx = ifx % w;
    if (ify < 0)
        ify = h - 1 - ((-ify) % h);
    else if (ify > h - 1)
        ify = ify % h;
    float total[3] = {0, 0, 0};
    for (int ix = 0; ix <= 1; ++ix)
        for (int iy = 0; iy <= 1; ++iy) {
            // A neighbour past the last row or column is taken from h - ify - iy: with h 10 and
            // ify 9, the lower neighbour is row 0.
            const int row = clampIndex(ify + iy < h ? ify + iy : h - ify - iy, h);
            const int col = clampIndex(ifx + ix < w ? ifx + ix : w - ifx - ix, w);
            const uchar *p = pixel(src, col, row);
            const float weight = wx[ix] * wy[iy];
            for (int c = 0; c < 3; ++c)
                total[c] += float(p[c]) * weight;
        }
    for (int c = 0; c < 3; ++c)
        out[c] = uchar(clampToByte(plat::Round(total[c])));
}

} // namespace

QImage to24(const QImage &image)
{
    // A null image stays null. An image with alpha is drawn over white, so its transparent areas
    // become white.
    if (image.isNull())
        return {};
    if (image.format() == QImage::Format_RGB32)
        return image;
    if (image.hasAlphaChannel()) {
        QImage img(image.size(), QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.drawImage(0, 0, image);
        return img;
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

void Invert(QImage &image)
{
    eachChannelByTable(image, [](int v) { return 255 - v; });
}

// Each channel gets its own offset in -half..amount-1-half; amount 10 gives -5..4, and amount 0
// leaves the image unchanged.
void AddColorNoise(QImage &image, int amount, QRandomGenerator &random)
{
    const int half = amount / 2;
    eachChannel(image, [&](int v) { return clampToByte(v + randomBelow(random, amount) - half); });
}

void AddMonoNoise(QImage &image, int amount, QRandomGenerator &random)
{
    ensure24(image);
    const int half = amount / 2;
    for (int y = 0; y < image.height(); ++y) {
        uchar *row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            // One offset per pixel, added to all three channels, so the noise changes brightness
            // without tinting.
            const int d = randomBelow(random, amount) - half;
            for (int c = 0; c < 3; ++c)
                row[4 * x + c] = uchar(clampToByte(row[4 * x + c] + d));
        }
    }
}

void AntiAlias(QImage &image)
{
    ensure24(image);
    const int w = image.width(), h = image.height();
    // The image changes in place, top to bottom, so the row above and the pixel to the left are
    // already smoothed when read. The border pixels stay as they are.
    for (int y = 1; y <= h - 2; ++y) {
        uchar *up = image.scanLine(y - 1), *row = image.scanLine(y), *down = image.scanLine(y + 1);
        for (int x = 1; x <= w - 2; ++x)
            for (int c = 0; c < 3; ++c)
                row[4 * x + c] = uchar((up[4 * x + c] + down[4 * x + c] + row[4 * (x - 1) + c] + row[4 * (x + 1) + c]) / 4);
    }
}

void Contrast(QImage &image, int amount)
{
    eachChannelByTable(image, [amount](int v) {
        // Pushes values away from the middle by a share amount/255 of their distance from 127.
        // With amount 255, 200 becomes 273 and clamps to 255, and 50 becomes -27 and clamps to 0.
        const int d = std::abs(127 - v) * amount / 255;
        return v >= 128 ? clampToByte(v + d) : clampToByte(v - d);
    });
}

QImage FishEye(const QImage &source, double amount)
{
    QImage src = to24(source);
    QImage dst = src.copy();
    const int w = src.width(), h = src.height();
    if (w == 0 || h == 0)
        return dst;
    const float xmid = float(w) / 2, ymid = float(h) / 2;
    // rmax is a fraction amount of the width. Traced with width 100 and amount 1: a target at
    // radius 20 samples radius 12.5, one at 50 samples 50, and one at 80 samples 200, beyond the
    // picture and so wrapped. At radius 100 the division gives a non-finite value and the centre
    // pixel is shown.
    const float rmax = float(dst.width()) * float(amount);
    for (int ty = 0; ty < h; ++ty) {
        uchar *row = dst.scanLine(ty);
        for (int tx = 0; tx < w; ++tx) {
            const float dx = float(tx) - xmid, dy = float(ty) - ymid;
            const float r1 = std::sqrt(dx * dx + dy * dy);
            float fx = xmid, fy = ymid;
            if (r1 != 0) {
                const float r2 = rmax / 2 * (1 / (1 - r1 / rmax) - 1);
                fx = xmid + dx * r2 / r1;
                fy = ymid + dy * r2 / r1;
            }
            sampleWrapped(src, fx, fy, row + 4 * tx);
        }
    }
    return dst;
}

void GrayScale(QImage &image)
{
    ensure24(image);
    for (int y = 0; y < image.height(); ++y) {
        uchar *row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            uchar *p = row + 4 * x; // blue, green, red
            // Weighted luminance: red counts 0.30, green 0.59 and blue 0.11.
            const int g = clampToByte(plat::Round(0.30 * p[2] + 0.59 * p[1] + 0.11 * p[0]));
            p[0] = p[1] = p[2] = uchar(g);
        }
    }
}

void Lightness(QImage &image, int amount)
{
    // Moves each value amount/255 of the way towards 255: amount 51 turns 100 into 131.
    eachChannelByTable(image, [amount](int v) { return clampToByte(v + (255 - v) * amount / 255); });
}

void Darkness(QImage &image, int amount)
{
    // Scales each value down by amount/255: amount 51 turns 200 into 160.
    eachChannelByTable(image, [amount](int v) { return clampToByte(v - v * amount / 255); });
}

void Saturation(QImage &image, int amount)
{
    ensure24(image);
    for (int y = 0; y < image.height(); ++y) {
        uchar *row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            uchar *p = row + 4 * x;
            // The pivot is the plain average, not weighted luminance. Amount 255 keeps the colour,
            // 0 gives grey, and higher values push channels beyond it, clamped.
            const int grey = (p[0] + p[1] + p[2]) / 3;
            for (int c = 0; c < 3; ++c)
                p[c] = uchar(clampToByte(grey + (p[c] - grey) * amount / 255));
        }
    }
}

void SplitBlur(QImage &image, int amount)
{
    ensure24(image);
    if (amount == 0)
        return;
    const int w = image.width(), h = image.height();
    for (int y = 0; y < h; ++y) {
        // Each pixel becomes the mean of four diagonal samples amount away. A sample off the top
        // or left falls back to the pixel's own row or column. One off the bottom or right uses h
        // - y or w - x: with h 10, amount 3 and y 8, the lower row is 2.
        const int upper = clampIndex(y - amount >= 0 ? y - amount : y, h);
        const int lower = clampIndex(y + amount < h ? y + amount : h - y, h);
        const uchar *up = image.constScanLine(upper);
        const uchar *down = image.constScanLine(lower);
        // The rows above are already blurred when read, because the image changes in place.
        uchar *row = image.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const int left = clampIndex(x - amount >= 0 ? x - amount : x, w);
            const int right = clampIndex(x + amount < w ? x + amount : w - x, w);
            for (int c = 0; c < 3; ++c)
                row[4 * x + c] =
                    uchar((up[4 * left + c] + down[4 * left + c] + up[4 * right + c] + down[4 * right + c]) / 4);
        }
    }
}

void GaussianBlur(QImage &image, int amount)
{
    ensure24(image);
    // amount + 1 passes at distance 3, so 0 still blurs once and a negative amount not at all.
    for (int i = 0; i <= amount; ++i)
        SplitBlur(image, 3);
}

void Mosaic(QImage &image, int size)
{
    ensure24(image);
    if (size <= 1)
        return;
    const int w = image.width(), h = image.height();
    for (int y0 = 0; y0 < h; y0 += size) {
        // The top-left pixel of each block is copied out before row y0 itself is overwritten.
        // Blocks at the right and bottom edges may be smaller.
        const QRgb *first = reinterpret_cast<const QRgb *>(image.constScanLine(y0));
        std::vector<QRgb> starts;
        for (int x0 = 0; x0 < w; x0 += size)
            starts.push_back(first[x0]);
        for (int y = y0; y < std::min(h, y0 + size); ++y) {
            QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < w; ++x)
                row[x] = starts[size_t(x / size)];
        }
    }
}

QImage Twist(const QImage &source, int amount)
{
    QImage src = to24(source);
    QImage dst = src.copy();
    const int w = src.width(), h = src.height();
    if (w == 0 || h == 0)
        return dst;
    // Each target pixel samples a point on its own radius, turned by a quarter turn less r/amount
    // radians, so a larger amount twists less per pixel of radius.
    const float cx = float(w - 1) / 2, cy = float(h - 1) / 2;
    const float pi = std::numbers::pi_v<float>;
    for (int ty = 0; ty < h; ++ty) {
        uchar *row = dst.scanLine(ty);
        for (int tx = 0; tx < w; ++tx) {
            const float dx = float(tx) - cx, dy = float(ty) - cy;
            const float r = std::sqrt(dx * dx + dy * dy);
            float fx = cx, fy = cy;
            if (r != 0) {
                float angle;
                if (dx == 0)
                    angle = dy > 0 ? pi / 2 : -pi / 2;
                else
                    angle = std::atan(dy / dx) + (dx < 0 ? pi : 0);
                const float theta = angle - r / float(amount) + pi / 2;
                fx = cx + r * std::cos(theta);
                fy = cy + r * std::sin(theta);
            }
            sampleWrapped(src, fx, fy, row + 4 * tx);
        }
    }
    return dst;
}

void SplitLight(QImage &image, int amount)
{
    ensure24(image);
    if (amount <= 0)
        return;
    // Each pass maps v to sin(v/255·π/2)·255, which lifts midtones and keeps 0 and 255. Traced for
    // 128: one pass gives 181 and a second gives 229. Passes stop at 256 whatever amount is.
    int table[256];
    for (int v = 0; v < 256; ++v) {
        int t = v;
        for (int i = 0; i < amount && i < 256; ++i)
            t = plat::Round(std::sin(t / 255.0 * std::numbers::pi / 2) * 255);
        table[v] = clampToByte(t);
    }
    eachChannel(image, [&](int v) { return table[v]; });
}

QImage SmoothResize(const QImage &source, int width, int height)
{
    const QImage src = to24(source);
    // A zero or negative size makes dst null, which returns before the divisions by width and
    // height below.
    QImage dst(std::max(0, width), std::max(0, height), QImage::Format_RGB32);
    if (dst.isNull() || src.isNull())
        return dst;
    const int sw = src.width(), sh = src.height();
    // Positions are fixed point, with 32768 as one source pixel. With sw 3 and width 5, xstep is
    // 13107 and the fifth column has xp 52428: pixel 1 at fraction 0.6, so columns 1 and 2 are
    // blended 0.4 and 0.6.
    const int64_t xstep = (int64_t(sw - 1) * 32768) / width;
    const int64_t ystep = (int64_t(sh - 1) * 32768) / height;
    int64_t yp = 0;
    for (int ty = 0; ty < height; ++ty) {
        const int r1i = clampIndex(int(yp / 32768), sh);
        const int r2i = clampIndex(r1i + 1, sh);
        const uchar *r1 = src.constScanLine(r1i), *r2 = src.constScanLine(r2i);
        const int z2 = int(yp % 32768), iz2 = 32768 - z2;
        uchar *out = dst.scanLine(ty);
        int64_t xp = 0;
        for (int tx = 0; tx < width; ++tx) {
            const int t = clampIndex(int(xp / 32768), sw), t1 = clampIndex(t + 1, sw);
            const int z = int(xp % 32768);
            // The four weights split 32768 by both fractions and add up to 32768, so the sum
            // divided by 32768 is a weighted mean.
            const int w2 = int((int64_t(z) * iz2) / 32768), w1 = iz2 - w2;
            const int w4 = int((int64_t(z) * z2) / 32768), w3 = z2 - w4;
            for (int c = 0; c < 3; ++c)
                out[4 * tx + c] = uchar(clampToByte(int((int64_t(r1[4 * t + c]) * w1 + int64_t(r1[4 * t1 + c]) * w2 +
                                                         int64_t(r2[4 * t + c]) * w3 + int64_t(r2[4 * t1 + c]) * w4) /
                                                        32768)));
            out[4 * tx + 3] = 0xFF;
            xp += xstep;
        }
        yp += ystep;
    }
    return dst;
}

QImage Tile(const QImage &source, int amount)
{
    QImage dst = to24(source).copy();
    const int w = dst.width(), h = dst.height();
    // Nothing is tiled if a tile would be under 5 pixels either way. Leftover columns and rows
    // keep the original: with width 103 and amount 4, tiles are 25 wide and columns 100 to 102 are
    // untouched.
    if (amount <= 0 || w / amount < 5 || h / amount < 5)
        return dst;
    const int tw = w / amount, th = h / amount;
    const QImage tile = SmoothResize(dst, tw, th);
    for (int j = 0; j < amount; ++j)
        for (int i = 0; i < amount; ++i)
            for (int y = 0; y < th; ++y)
                std::copy_n(reinterpret_cast<const QRgb *>(tile.constScanLine(y)), tw,
                            reinterpret_cast<QRgb *>(dst.scanLine(j * th + y)) + i * tw);
    return dst;
}

void SpotLight(QImage &image, int amount, const QRect &spot)
{
    // The whole picture is darkened first. The mask is white only inside the ellipse, so pixels
    // under its black outline and outside it are set to black.
    Darkness(image, amount);
    QImage mask(image.size(), QImage::Format_RGB32);
    mask.fill(Qt::black);
    {
        plat::Canvas canvas(&mask);
        canvas.Brush().SetColor(plat::clWhite);
        canvas.Pen().SetColor(plat::clBlack);
        canvas.Ellipse(spot.left(), spot.top(), spot.right(), spot.bottom());
    }
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *m = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
        QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((m[x] & 0xFFFFFF) != 0xFFFFFF)
                row[x] = 0xFF000000;
    }
}

void Trace(QImage &image, int intensity)
{
    ensure24(image);
    const int w = image.width(), h = image.height();
    if (w == 0 || h == 0)
        return;
    // The mask: one index per colour (the colour itself).
    std::vector<uint32_t> m(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            m[size_t(y) * w + x] = row[x] & 0xFFFFFF;
    }
    const auto M = [&](int x, int y) { return m[size_t(y) * w + x]; };
    // Marks go to the image and never to m, so every test compares original colours.
    const auto mark = [&](int x, int y) {
        if (x >= 0 && x < w && y >= 0 && y < h)
            reinterpret_cast<QRgb *>(image.scanLine(y))[x] = 0xFF000000;
    };
    bool started = false;
    uint32_t tb = 0;
    // One test of a pixel against a neighbour (nx, ny) inside the picture.
    const auto test = [&](int x, int y, int nx, int ny) {
        // Equal colours, or a neighbour outside the picture, do nothing. The first differing pair
        // marks the pixel and records the neighbour's colour as tb. After that the pixel is marked
        // unless its colour is tb, in which case the neighbour is marked.
        if (nx < 0 || nx >= w || ny < 0 || ny >= h || M(nx, ny) == M(x, y))
            return;
        if (!started) {
            tb = M(nx, ny);
            started = true;
            mark(x, y);
        } else if (M(x, y) != tb) {
            mark(x, y);
        } else {
            mark(nx, ny);
        }
    };
    // Pass 1 scans right and down. Pass 2 repeats that scan, adds one left and up, and the loop
    // stops there, so an intensity above 2 acts as 2 and 0 or less does nothing.
    for (int pass = 1; pass <= intensity; ++pass) {
        for (int y = 0; y <= h - 2; ++y) {
            int x = 0;
            do {
                test(x, y, x + 1, y);
                test(x, y, x, y + 1);
                ++x;
            } while (x < w - 2);
        }
        if (pass >= 2 && w > 0) {
            for (int y = h - 1; y >= 1; --y) {
                int x = w - 1;
                do {
                    test(x, y, x - 1, y);
                    test(x, y, x, y - 1);
                    --x;
                } while (x > 1);
            }
        }
        if (pass >= 2)
            break; // the mask never changes: later passes mark nothing new
    }
}

void Emboss(QImage &image)
{
    ensure24(image);
    const int w = image.width(), h = image.height();
    for (int y = 0; y <= h - 2; ++y) {
        uchar *row = image.scanLine(y);
        const uchar *next = image.constScanLine(y + 1);
        // Each pixel averages itself with the inverse of the pixel one row down and three columns
        // right, read before that row changes; two values of 100 give 127. The last row and the
        // last three columns stay as they are.
        for (int x = 0; x <= w - 4; ++x)
            for (int c = 0; c < 3; ++c)
                row[4 * x + c] = uchar((row[4 * x + c] + (255 - next[4 * (x + 3) + c])) / 2);
    }
}

QImage Solorize(const QImage &source, int threshold)
{
    const QImage src = to24(source);
    QImage dst = src.copy();
    for (int y = 0; y < src.height(); ++y) {
        const uchar *s = src.constScanLine(y);
        uchar *d = dst.scanLine(y);
        for (int x = 0; x < src.width(); ++x) {
            const int avg = (s[4 * x] + s[4 * x + 1] + s[4 * x + 2]) / 3;
            // Only pixels whose channel average is above threshold are inverted: threshold 255
            // changes nothing, and a negative one inverts every pixel.
            if (avg > threshold)
                for (int c = 0; c < 3; ++c)
                    d[4 * x + c] = uchar(255 - s[4 * x + c]);
        }
    }
    return dst;
}

QImage Posterize(const QImage &source, int step)
{
    QImage dst = to24(source).copy();
    if (step <= 0)
        return dst;
    // Rounds to the nearest multiple of step, capped at 255: with step 64, 100 becomes 128 and 230
    // becomes 255.
    eachChannelByTable(dst, [step](int v) { return std::min(255, plat::Round(double(v) / step) * step); });
    return dst;
}

// The picture turned a quarter: left (counter-clockwise) or right.
static QImage turned(const QImage &source, bool left)
{
    const QImage src = to24(source);
    const int w = src.width(), h = src.height();
    QImage dst(h, w, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // Turning left sends (x, y) to (y, w-1-x), so the top-right pixel becomes the
            // top-left. Turning right sends it to (h-1-y, x).
            if (left)
                reinterpret_cast<QRgb *>(dst.scanLine(w - 1 - x))[y] = row[x];
            else
                reinterpret_cast<QRgb *>(dst.scanLine(x))[h - 1 - y] = row[x];
        }
    }
    return dst;
}

QImage TurnLeft(const QImage &source)
{
    return turned(source, true);
}

QImage TurnRight(const QImage &source)
{
    return turned(source, false);
}

QImage MirrorLeftRight(const QImage &source)
{
    const QImage src = to24(source);
    QImage dst(src.size(), QImage::Format_RGB32);
    const int w = src.width();
    for (int y = 0; y < src.height(); ++y) {
        const QRgb *s = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        QRgb *d = reinterpret_cast<QRgb *>(dst.scanLine(y));
        for (int x = 0; x < w; ++x)
            d[w - 1 - x] = s[x];
    }
    return dst;
}

QImage MirrorTopBottom(const QImage &source)
{
    const QImage src = to24(source);
    QImage dst(src.size(), QImage::Format_RGB32);
    const int h = src.height();
    for (int y = 0; y < h; ++y)
        std::copy_n(src.constScanLine(y), src.bytesPerLine(), dst.scanLine(h - 1 - y));
    return dst;
}

} // namespace ImageEffects
