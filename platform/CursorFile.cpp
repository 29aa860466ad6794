/*
 * Reads and writes the cursor file layout: a 6-byte header, 16-byte directory entries, then the
 * image payloads, all little-endian. ReadCursorFile takes the hot spot and payload place from the
 * first entry, decodes a PNG payload directly and hands any other payload, with the whole file, to
 * Qt's CUR reader. WriteCursorFile always writes one entry whose PNG payload starts at offset 22.
 */
#include "platform/CursorFile.h"

#include <QBuffer>

namespace plat {

namespace {
// The caller must keep at + 1 inside d; the size check in ReadCursorFile covers the entry fields
// read at offsets up to 21.
int u16(const QByteArray &d, qsizetype at)
{
    return int(uint8_t(d[at])) | int(uint8_t(d[at + 1])) << 8;
}
uint32_t u32(const QByteArray &d, qsizetype at)
{
    return uint32_t(u16(d, at)) | uint32_t(u16(d, at + 2)) << 16;
}
void put16(QByteArray &d, int v)
{
    d.append(char(v & 0xff));
    d.append(char((v >> 8) & 0xff));
}
void put32(QByteArray &d, uint32_t v)
{
    put16(d, int(v & 0xffff));
    put16(d, int(v >> 16));
}
} // namespace

bool ReadCursorFile(const QByteArray &data, QImage &image, QPoint &hotSpot)
{
    // Header: reserved 0, type 2 (cursor), count; then 16-byte entries.
    if (data.size() < 6 + 16 || u16(data, 0) != 0 || u16(data, 2) != 2 || u16(data, 4) < 1)
        return false;
    const int hotX = u16(data, 6 + 4), hotY = u16(data, 6 + 6);
    const uint32_t size = u32(data, 6 + 8), offset = u32(data, 6 + 12);
    // The payload must start past the header and first entry and end inside the data; comparing
    // size with data.size() - offset avoids overflowing offset + size. Example: 100 bytes with
    // offset 22 pass with size 78 and fail with 79.
    if (offset < 6 + 16 || offset >= uint32_t(data.size()) || size > uint32_t(data.size()) - offset || size < 8)
        return false;
    const QByteArray payload = data.mid(qsizetype(offset), qsizetype(size));
    QImage read;
    if (payload.startsWith("\x89PNG\r\n\x1a\n"))
        read.loadFromData(payload, "PNG");
    else
        read.loadFromData(data, "CUR");
    if (read.isNull() || read.width() > 256 || read.height() > 256)
        return false;
    image = read;
    // A hot spot outside the image is pulled to its edge: x 40 on a 32-wide image becomes 31.
    hotSpot = QPoint(std::clamp(hotX, 0, read.width() - 1), std::clamp(hotY, 0, read.height() - 1));
    return true;
}

QByteArray WriteCursorFile(const QImage &image, const QPoint &hotSpot)
{
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    QByteArray out;
    put16(out, 0);
    put16(out, 2);
    put16(out, 1);
    // A side of 256 or more is stored as 0, which the format reads as 256.
    out.append(char(image.width() >= 256 ? 0 : image.width()));
    out.append(char(image.height() >= 256 ? 0 : image.height()));
    out.append(char(0)); // colours
    out.append(char(0));
    put16(out, hotSpot.x());
    put16(out, hotSpot.y());
    put32(out, uint32_t(png.size()));
    // 22 is the header plus the one entry, so the PNG follows straight after.
    put32(out, 6 + 16);
    out.append(png);
    return out;
}

} // namespace plat
