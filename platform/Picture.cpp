/*
 * Loads, holds, draws and streams a picture whose graphic is either a decoded raster image or a
 * metafile. Bytes are sorted by their leading signature in detect; raster data goes through
 * setRaster and decode, where planRead bounds the memory a decode may take and scales large
 * pictures down, and EMF/WMF goes through setImportedMetafile. Each setter fills only one of
 * m_image and m_metafile, clears the other, and ends in changed(), which drops the cached bitmap
 * stream data and calls onChange. Data writes the class name as a short string followed by the
 * graphic's bytes, and SetData parses that form back, accepting raster data with or without its
 * length.
 */
#include "platform/Picture.h"
#include "platform/LargePicture.h"

#include "platform/Canvas.h"
#include "platform/ComponentStream.h"
#include "platform/MetafileImport.h"
#include "platform/Numbers.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

// Largest side of a raster graphic we keep decoded.
constexpr int kMaxSide = 32768;
// Largest bitmap a metafile is drawn into (16 megapixels).
constexpr double kMaxBitmapPixels = 16.0 * 1024 * 1024;
// Largest raster picture kept decoded: a larger one is read scaled down to
// it, in its proportions (24 megapixels: a disc label at 1200 dots per inch,
// an A4 page at 600, more than any print of a design can use).
constexpr double kMaxRasterPixels = 24.0 * 1024 * 1024;
// Memory a picture may take while it is decoded before it is scaled down
// (Qt's own allocation limit is 128 MB); a larger one is too large.
constexpr int kMaxDecodeMB = 512;

// How a raster picture is read: at its own size or scaled down, and the
// memory its decoding takes; too large when that exceeds kMaxDecodeMB.
struct RasterPlan {
    QSize size;       // as the file says; invalid when it does not say
    QSize scaledSize; // invalid: read at its own size
    // Megabytes the decode needs at 4 bytes per pixel, rounded up.
    int decodeMB = 0;
    bool tooLarge = false;
};

// Example: an 8000x6000 JPEG gives f = min(1, sqrt(25165824/48000000) = 0.724, 4.1, 5.5) = 0.724,
// so it is read as 5792x4344. Because JPEG scales while decoding, pixels = max(750000,
// 4*5792*4344), and decodeMB = ceil(402567168/1048576) = 384, which is within 512.
RasterPlan planRead(QImageReader &reader)
{
    RasterPlan plan;
    plan.size = reader.size();
    // With no usable size the plan stays at its defaults (no scaling, 0 MB, not too large), and
    // the reader alone decides whether the decode succeeds.
    if (!plan.size.isValid() || plan.size.isEmpty())
        return plan;
    const double w = plan.size.width(), h = plan.size.height();
    const double f = std::min({1.0, std::sqrt(kMaxRasterPixels / (w * h)), kMaxSide / w, kMaxSide / h});
    if (f < 1)
        plan.scaledSize = QSize(std::max(1, int(w * f)), std::max(1, int(h * f)));
    // A reader that scales while decoding (JPEG, PNG) needs at most twice the
    // scaled size; any other decodes the whole picture first.
    const double pixels = !plan.scaledSize.isValid() ? w * h
                          : reader.supportsOption(QImageIOHandler::ScaledSize)
                              ? std::max(w * h / 64, 4.0 * plan.scaledSize.width() * plan.scaledSize.height())
                              : w * h;
    plan.decodeMB = int(std::ceil(pixels * 4 / (1024 * 1024)));
    plan.tooLarge = plan.decodeMB > kMaxDecodeMB;
    return plan;
}

// A length byte followed by the characters; "TBitmap" gives the byte 7 and then its 7 letters.
QByteArray shortString(const char *text)
{
    const QByteArray b(text);
    return char(b.size()) + b;
}

// A signed 32-bit little-endian length, then the bytes.
QByteArray lengthPrefixed(const QByteArray &data)
{
    char len[4];
    qToLittleEndian<qint32>(qint32(data.size()), len);
    return QByteArray(len, 4) + data;
}

// The stream class name written by Data for each kind; None gives an empty name.
const char *className(GraphicKind kind)
{
    switch (kind) {
    case GraphicKind::Bitmap: return "TBitmap";
    case GraphicKind::Jpeg: return "TJPEGImage";
    case GraphicKind::Gif: return "TGIFImage";
    case GraphicKind::Png: return "TPngImage";
    case GraphicKind::Metafile: return "TMetafile";
    case GraphicKind::None: break;
    }
    return "";
}

// The format handed to QImageReader; null for Bitmap and None, which makes the reader pick the
// format from the content.
const char *formatOf(GraphicKind kind)
{
    switch (kind) {
    case GraphicKind::Jpeg: return "JPEG";
    case GraphicKind::Gif: return "GIF";
    case GraphicKind::Png: return "PNG";
    default: return nullptr;
    }
}

// Empty when the plan says too large or when the read fails; the scaled size, when set, is applied
// before reading.
std::optional<QImage> decode(const QByteArray &bytes, const char *format)
{
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf, format);
    reader.setDecideFormatFromContent(format == nullptr);
    const RasterPlan plan = planRead(reader);
    if (plan.tooLarge)
        return std::nullopt;
    if (plan.scaledSize.isValid())
        reader.setScaledSize(plan.scaledSize);
    // Qt's limit, raised for this picture only and within kMaxDecodeMB.
    const int limit = QImageReader::allocationLimit();
    // The allocation limit is process-wide, so it is raised only when this picture needs it and
    // restored right after the read, whether the read succeeded or not. A limit of 0 means no
    // limit, so nothing is raised then.
    const bool raise = limit > 0 && plan.decodeMB >= limit;
    if (raise)
        QImageReader::setAllocationLimit(plan.decodeMB + 1);
    QImage image;
    const bool read = reader.read(&image);
    if (raise)
        QImageReader::setAllocationLimit(limit);
    if (!read || image.isNull())
        return std::nullopt;
    return image;
}

// Our own recorded metafiles start with this mark.
bool isRecordedMetafile(const QByteArray &bytes)
{
    return bytes.startsWith("VLMF");
}

[[noreturn]] void invalidData()
{
    throw StreamReadError(QStringLiteral("Invalid picture data"));
}

} // namespace

int Picture::Width() const
{
    if (m_kind == GraphicKind::Metafile)
        return m_metafile.Width();
    return m_image.width();
}

int Picture::Height() const
{
    if (m_kind == GraphicKind::Metafile)
        return m_metafile.Height();
    return m_image.height();
}

void Picture::Clear()
{
    // onChange fires only when a graphic was actually removed, so clearing an empty picture is
    // silent.
    const bool was = !Empty();
    m_kind = GraphicKind::None;
    m_image = QImage();
    m_metafile.Clear();
    m_source.clear();
    if (was)
        changed();
}

void Picture::SetBitmap(const QImage &image)
{
    m_metafile.Clear();
    m_source.clear();
    m_image = image;
    // A null image leaves the picture empty, yet changed() still fires.
    m_kind = image.isNull() ? GraphicKind::None : GraphicKind::Bitmap;
    changed();
}

void Picture::SetMetafile(const plat::Metafile &metafile)
{
    m_image = QImage();
    m_source.clear();
    m_metafile = metafile;
    m_kind = metafile.Empty() ? GraphicKind::None : GraphicKind::Metafile;
    changed();
}

void Picture::Assign(const Picture &source)
{
    // Self-assignment returns early, so it fires no change.
    if (&source == this)
        return;
    m_kind = source.m_kind;
    m_image = source.m_image;
    m_metafile = source.m_metafile;
    m_source = source.m_source;
    changed();
}

GraphicKind Picture::detect(const QByteArray &bytes)
{
    if (bytes.startsWith("BM"))
        return GraphicKind::Bitmap;
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return GraphicKind::Jpeg;
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return GraphicKind::Gif;
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return GraphicKind::Png;
    // The recorded-metafile mark is checked before the EMF/WMF detector.
    if (isRecordedMetafile(bytes) || detectMetafile(bytes) != MetafileKind::None)
        return GraphicKind::Metafile;
    return GraphicKind::None;
}

bool Picture::setRaster(GraphicKind kind, const QByteArray &bytes)
{
    const std::optional<QImage> image = decode(bytes, formatOf(kind));
    if (!image)
        return false;
    m_metafile.Clear();
    m_image = *image;
    // Bitmap source bytes are not kept, so Data encodes m_image as BMP. A BMP or ICO that was read
    // scaled down therefore streams at its reduced size.
    m_source = kind == GraphicKind::Bitmap ? QByteArray() : bytes;
    m_kind = kind;
    changed();
    return true;
}

bool Picture::setImportedMetafile(const QByteArray &bytes)
{
    const std::optional<MetafileInfo> info = metafileInfo(bytes);
    if (!info)
        return false;
    const std::optional<QByteArray> svg = metafileToSvg(bytes);
    if (!svg)
        return false;
    plat::Metafile mf;
    if (!mf.LoadFromSvg(*svg))
        return false;
    if (info->sizeMM.width() > 0 && info->sizeMM.height() > 0) {
        // The metafile's millimetre size becomes 96-dpi pixels; an A4 width of 210 mm gives 793.7,
        // which rounds to 794.
        const double w = info->sizeMM.width() * 96 / 25.4, h = info->sizeMM.height() * 96 / 25.4;
        if (w > kMaxSide || h > kMaxSide)
            return false;
        mf.SetWidth(std::max(1, Round(w)));
        mf.SetHeight(std::max(1, Round(h)));
    }
    // This check also covers metafiles without a millimetre size, whose size comes from the SVG.
    if (mf.Width() > kMaxSide || mf.Height() > kMaxSide)
        return false;
    mf.SetEnhanced(info->kind == MetafileKind::Emf);
    m_image = QImage();
    m_metafile = mf;
    m_source = bytes;
    m_kind = GraphicKind::Metafile;
    changed();
    return true;
}

bool Picture::LoadFromBytes(const QByteArray &bytes)
{
    // Every path changes the picture only after its decode succeeds, so a false result leaves the
    // old graphic in place.
    const GraphicKind kind = detect(bytes);
    switch (kind) {
    case GraphicKind::Jpeg:
    case GraphicKind::Gif:
    case GraphicKind::Png:
        return setRaster(kind, bytes);
    case GraphicKind::Metafile:
        if (isRecordedMetafile(bytes)) {
            plat::Metafile mf;
            if (!mf.LoadFromBytes(bytes) || mf.Width() > kMaxSide || mf.Height() > kMaxSide)
                return false;
            SetMetafile(mf);
            return true;
        }
        return setImportedMetafile(bytes);
    case GraphicKind::Bitmap:
    case GraphicKind::None:
        break;
    }
    // BMP, ICO and whatever else Qt reads: a bitmap.
    return setRaster(GraphicKind::Bitmap, bytes);
}

// Encoding to PNG and reading it back gives a Png picture with source bytes, which streams without
// BMP re-encoding. If the image is null or either step fails, SetBitmap is used instead, and a
// null image leaves the picture empty.
void SetPngPicture(Picture &picture, const QImage &image)
{
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buf, "PNG") || !picture.LoadFromBytes(png))
        picture.SetBitmap(image);
}

// Uses the same plan as decode without decoding; metafiles are never reported here.
bool PictureTooLarge(const QByteArray &bytes)
{
    const GraphicKind kind = Picture::detect(bytes);
    if (kind == GraphicKind::Metafile)
        return false;
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf, formatOf(kind));
    reader.setDecideFormatFromContent(formatOf(kind) == nullptr);
    return planRead(reader).tooLarge;
}

bool Picture::LoadFromFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return LoadFromBytes(f.readAll());
}

QImage Picture::ToBitmap() const
{
    switch (m_kind) {
    case GraphicKind::None:
        return {};
    case GraphicKind::Metafile: {
        if (m_metafile.Width() > kMaxSide || m_metafile.Height() > kMaxSide)
            return {};
        // A metafile larger than a bitmap may be is drawn smaller, in its proportions.
        QSize size(std::max(1, m_metafile.Width()), std::max(1, m_metafile.Height()));
        const double area = double(size.width()) * size.height();
        // Example: a 5000x5000 metafile has 25000000 > 16777216 pixels, so f = sqrt(0.671) =
        // 0.8192 and it is drawn at 4096x4096.
        if (area > kMaxBitmapPixels) {
            const double f = std::sqrt(kMaxBitmapPixels / area);
            size = QSize(std::max(1, int(size.width() * f)), std::max(1, int(size.height() * f)));
        }
        QImage img(size, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        m_metafile.Play(p, QRectF(0, 0, img.width(), img.height()));
        return img;
    }
    default:
        break;
    }
    // Transparent pixels are composited onto white rather than keeping whatever colour the alpha
    // channel hid.
    if (m_image.hasAlphaChannel()) {
        QImage img(m_image.size(), QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.drawImage(0, 0, m_image);
        return img;
    }
    return m_image.convertToFormat(QImage::Format_RGB32);
}

void Picture::StretchDraw(Canvas &canvas, const QRect &rect) const
{
    if (m_kind == GraphicKind::Metafile)
        canvas.StretchDraw(rect, m_metafile);
    else if (m_kind != GraphicKind::None)
        canvas.StretchDraw(rect, m_image);
}

void Picture::Draw(Canvas &canvas, int x, int y) const
{
    if (m_kind == GraphicKind::Metafile)
        canvas.Draw(x, y, m_metafile);
    else if (m_kind != GraphicKind::None)
        canvas.Draw(x, y, m_image);
}

QByteArray Picture::Data() const
{
    if (Empty())
        return {};
    // The BMP encoding is cached in the mutable m_bitmapData and reused until changed() clears it.
    if (m_kind == GraphicKind::Bitmap && !m_bitmapData.isEmpty())
        return m_bitmapData;
    QByteArray out = shortString(className(m_kind));
    switch (m_kind) {
    case GraphicKind::Bitmap: {
        QByteArray bmp;
        QBuffer buf(&bmp);
        buf.open(QIODevice::WriteOnly);
        m_image.save(&buf, "BMP");
        out += lengthPrefixed(bmp);
        m_bitmapData = out;
        break;
    }
    case GraphicKind::Jpeg:
    case GraphicKind::Gif:
        out += lengthPrefixed(m_source);
        break;
    // PNG data carries no length prefix, matching the stream layout.
    case GraphicKind::Png:
        out += m_source;
        break;
    case GraphicKind::Metafile:
        // An imported EMF/WMF streams its original bytes; a recorded metafile is serialized again.
        out += m_source.isEmpty() ? m_metafile.SaveToBytes() : m_source;
        break;
    case GraphicKind::None:
        break;
    }
    return out;
}

void Picture::SetData(const QByteArray &data)
{
    if (data.isEmpty()) {
        Clear();
        return;
    }
    // The first byte gives the length of the class name; the check stops mid from reading past the
    // end.
    const int nameLen = uchar(data[0]);
    if (data.size() < 1 + nameLen)
        throw StreamReadError(streamerr::readError());
    const QString cls = QString::fromLatin1(data.mid(1, nameLen));
    const QByteArray rest = data.mid(1 + nameLen);
    // Class names match without regard to case; PNG accepts three names.
    const auto is = [&](const char *name) { return cls.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };

    GraphicKind kind = GraphicKind::None;
    if (is("TBitmap"))
        kind = GraphicKind::Bitmap;
    else if (is("TJPEGImage"))
        kind = GraphicKind::Jpeg;
    else if (is("TGIFImage"))
        kind = GraphicKind::Gif;
    else if (is("TPngImage") || is("TPNGObject") || is("TPNGGraphic"))
        kind = GraphicKind::Png;
    else if (is("TMetafile"))
        kind = GraphicKind::Metafile;
    else
        throw StreamReadError(QStringLiteral("Unknown picture format"));

    if (kind == GraphicKind::Metafile) {
        // The metafile bytes are loaded by their content and must actually yield a metafile.
        if (!LoadFromBytes(rest) || m_kind != GraphicKind::Metafile)
            invalidData();
        return;
    }

    // Raster data: a length and the file, or the file alone.
    QByteArray file = rest;
    if (rest.size() >= 4) {
        const qint32 len = qFromLittleEndian<qint32>(rest.constData());
        const QByteArray after = rest.mid(4);
        // Decides whether a length comes first. A JPEG stored as length+file has after starting
        // with FF D8 FF, so the length is used. A bare PNG is detected from rest itself and after
        // is not a PNG, so the whole of rest is the file. Bytes past the length are ignored.
        const bool lengthFirst = detect(rest) == GraphicKind::None || detect(after) == kind;
        if (lengthFirst) {
            if (len < 0 || len > after.size())
                throw StreamReadError(streamerr::readError());
            file = after.left(len);
        }
    } else if (kind != GraphicKind::Png) {
        throw StreamReadError(streamerr::readError());
    }
    // A TBitmap with zero length stands for an empty picture.
    if (kind == GraphicKind::Bitmap && file.isEmpty()) {
        Clear();
        return;
    }
    if (!setRaster(kind, file))
        invalidData();
}

} // namespace plat
