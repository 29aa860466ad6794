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

// A grey colour JPEG of any size made by hand (three components, one
// Huffman code each, every block flat): small files of huge pictures.
inline QByteArray flatJpeg(int w, int h)
{
    QByteArray j;
    const auto u8 = [&j](int v) { j.append(char(v & 0xFF)); };
    const auto u16 = [&u8](int v) {
        u8(v >> 8);
        u8(v);
    };
    u16(0xFFD8);
    u16(0xFFDB), u16(67), u8(0);
    for (int i = 0; i < 64; ++i)
        u8(1);
    u16(0xFFC0), u16(17), u8(8), u16(h), u16(w), u8(3);
    for (int c = 1; c <= 3; ++c)
        u8(c), u8(0x11), u8(0);
    for (int tableClass : {0x00, 0x10}) {
        u16(0xFFC4), u16(20), u8(tableClass), u8(1);
        for (int i = 1; i < 16; ++i)
            u8(0);
        u8(0);
    }
    u16(0xFFDA), u16(12), u8(3);
    for (int c = 1; c <= 3; ++c)
        u8(c), u8(0);
    u8(0), u8(63), u8(0);
    // Each block: DC difference 0 and end of block, one bit each.
    const qint64 blocks = qint64((w + 7) / 8) * ((h + 7) / 8) * 3;
    j.append(QByteArray((blocks * 2 + 7) / 8, '\0'));
    u16(0xFFD9);
    return j;
}

// The headers of a 24-bit BMP file that says it is w x h pixels (no
// pixels): a picture whose reader cannot scale while decoding.
inline QByteArray bmpHeader(int w, int h)
{
    QByteArray b("BM");
    const auto le = [&b](quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    };
    le(54 + quint32(w) * 3 * quint32(h), 4), le(0, 4), le(54, 4);
    le(40, 4), le(w, 4), le(h, 4), le(1, 2), le(24, 2);
    for (int i = 0; i < 6; ++i)
        le(0, 4);
    return b;
}

} // namespace picturefixtures
