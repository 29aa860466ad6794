#pragma once
// Reads barcodes out of an image with zxing-cpp, a decoder independent of
// the one that drew them.
#include <QImage>
#include <QString>

#include <cstring>

#ifndef ZX_USE_UTF8
#define ZX_USE_UTF8
#endif
#include <ZXing/ReadBarcode.h>

namespace scantest {

struct Scan {
    bool ok = false;
    QString text;   // decoded text
    QString format; // zxing's name of the symbology
};

// The first barcode found in image (a region of it when clip is not null).
inline Scan scan(const QImage &image, const QRect &clip = QRect(), bool pure = false)
{
    QImage gray = (clip.isNull() ? image : image.copy(clip)).convertToFormat(QImage::Format_Grayscale8);
    // A white border so that codes drawn edge to edge have a quiet zone.
    QImage framed(gray.width() + 40, gray.height() + 40, QImage::Format_Grayscale8);
    framed.fill(255);
    for (int y = 0; y < gray.height(); ++y)
        memcpy(framed.scanLine(y + 20) + 20, gray.constScanLine(y), size_t(gray.width()));
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    hints.setIsPure(pure);
    const ZXing::ImageView view(framed.constBits(), framed.width(), framed.height(), ZXing::ImageFormat::Lum,
                                int(framed.bytesPerLine()));
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    Scan s;
    s.ok = r.isValid();
    if (s.ok) {
        s.text = QString::fromStdString(r.text());
        s.format = QString::fromStdString(ZXing::ToString(r.format()));
    }
    return s;
}

} // namespace scantest
