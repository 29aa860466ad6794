#pragma once
// Picture files of every format the picture object takes, made by the tests:
// raster files written by Qt (GIF, which Qt cannot write, is a fixed 1 x 1
// red image) and the hand-made metafiles.
#include "common/MetafileFixtures.h"
#include "platform/MetafileImport.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>

#include <vector>

namespace picturefixtures {

// 40 x 20: left half red, right half blue.
inline QImage twoColourImage(int w = 40, int h = 20)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QPainter p(&img);
    p.fillRect(0, 0, w / 2, h, Qt::red);
    return img;
}

inline QByteArray encode(const QImage &img, const char *format)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format, format == QByteArrayLiteral("JPEG") ? 100 : -1);
    return bytes;
}

inline QByteArray redGif()
{
    static const unsigned char gif[] = {
        'G', 'I', 'F', '8', '9', 'a', 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01,
        0x00, 0x3B};
    return QByteArray(reinterpret_cast<const char *>(gif), sizeof gif);
}

struct FormatCase {
    const char *name;
    QByteArray bytes;
};

// One file of each format.
inline std::vector<FormatCase> allFormats()
{
    const QImage img = twoColourImage();
    return {{"BMP", encode(img, "BMP")},
            {"JPEG", encode(img, "JPEG")},
            {"GIF", redGif()},
            {"PNG", encode(img, "PNG")},
            {"EMF", metafilefixtures::makeEmf()},
            {"WMF", metafilefixtures::makeWmf(true)}};
}

// False for a metafile the installed converter does not read (libwmf of
// some builds refuses the hand-made WMF; its own tests report that).
inline bool formatAvailable(const FormatCase &f)
{
    return plat::detectMetafile(f.bytes) == plat::MetafileKind::None || plat::metafileToSvg(f.bytes).has_value();
}

inline std::vector<FormatCase> availableFormats()
{
    std::vector<FormatCase> out;
    for (const FormatCase &f : allFormats())
        if (formatAvailable(f))
            out.push_back(f);
    return out;
}

} // namespace picturefixtures
