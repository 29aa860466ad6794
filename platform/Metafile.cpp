#include "platform/Metafile.h"

#include "platform/Numbers.h"

#include <QBuffer>
#include <QDataStream>
#include <QIODevice>
#include <QPainter>
#include <QSvgRenderer>

namespace plat {

namespace {
constexpr char kMagic[4] = {'V', 'L', 'M', 'F'};
constexpr quint32 kVersion = 1;
constexpr int kHeaderSize = 4 + 4 * 6;
// Upper bound for a stored picture: a hostile length is a read error.
constexpr quint32 kMaxPicture = 256u * 1024 * 1024;
} // namespace

void Metafile::Clear()
{
    m_picture = QPicture();
    m_empty = true;
}

int Metafile::MMWidth() const
{
    return MulDiv(m_width, 2540, 96);
}

int Metafile::MMHeight() const
{
    return MulDiv(m_height, 2540, 96);
}

void Metafile::setPicture(const QPicture &picture)
{
    m_picture = picture;
    m_empty = false;
    const QRect b = picture.boundingRect();
    if (m_width == 0 && b.right() > 0)
        m_width = b.right() + 1;
    if (m_height == 0 && b.bottom() > 0)
        m_height = b.bottom() + 1;
}

void Metafile::Play(QPainter &painter, const QRectF &target) const
{
    if (m_empty || !painter.isActive() || target.isEmpty())
        return;
    double w = m_width, h = m_height;
    const QRect b = m_picture.boundingRect();
    if (w <= 0)
        w = std::max(1, b.right() + 1);
    if (h <= 0)
        h = std::max(1, b.bottom() + 1);
    // A picture plays scaled by the device's resolution over its own; the
    // target rectangle already says how large it is to be.
    double fx = 1, fy = 1;
    if (const QPaintDevice *d = painter.device()) {
        if (d->logicalDpiX() > 0 && d->logicalDpiY() > 0) {
            fx = double(m_picture.logicalDpiX()) / d->logicalDpiX();
            fy = double(m_picture.logicalDpiY()) / d->logicalDpiY();
        }
    }
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / w * fx, target.height() / h * fy);
    painter.drawPicture(0, 0, m_picture);
    painter.restore();
}

QByteArray Metafile::SaveToBytes() const
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    s.writeRawData(kMagic, 4);
    const QByteArray pic = m_empty ? QByteArray() : QByteArray(m_picture.data(), m_picture.size());
    const quint32 flags = (m_enhanced ? 1u : 0u) | (m_empty ? 2u : 0u);
    s << kVersion << qint32(m_width) << qint32(m_height) << flags << quint32(pic.size())
      << quint32(qChecksum(QByteArrayView(pic)));
    s.writeRawData(pic.constData(), int(pic.size()));
    return out;
}

bool Metafile::LoadFromBytes(const QByteArray &bytes)
{
    if (bytes.size() < kHeaderSize || !bytes.startsWith(QByteArray(kMagic, 4)))
        return false;
    QDataStream s(bytes);
    s.setByteOrder(QDataStream::LittleEndian);
    s.skipRawData(4);
    quint32 version = 0, flags = 0, len = 0, sum = 0;
    qint32 w = 0, h = 0;
    s >> version >> w >> h >> flags >> len >> sum;
    if (s.status() != QDataStream::Ok || version != kVersion || w < 0 || h < 0 || len > kMaxPicture
        || qint64(len) != bytes.size() - kHeaderSize
        || sum != qChecksum(QByteArrayView(bytes).sliced(kHeaderSize)))
        return false;
    const bool empty = flags & 2u;
    QPicture pic;
    if (!empty) {
        if (len == 0)
            return false;
        // QPicture checks its own header and checksum; a picture that does not
        // pass comes back with no data.
        pic.setData(bytes.constData() + kHeaderSize, len);
        if (pic.size() == 0)
            return false;
    }
    m_picture = pic;
    m_width = w;
    m_height = h;
    m_enhanced = flags & 1u;
    m_empty = empty;
    return true;
}

bool Metafile::SaveToStream(QIODevice &out) const
{
    const QByteArray b = SaveToBytes();
    return out.write(b) == b.size();
}

bool Metafile::LoadFromStream(QIODevice &in, qint64 length)
{
    if (length < kHeaderSize || length > qint64(kMaxPicture) + kHeaderSize)
        return false;
    const QByteArray b = in.read(length);
    return b.size() == length && LoadFromBytes(b);
}

bool Metafile::LoadFromSvg(const QByteArray &svg)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return false;
    QSize size = renderer.defaultSize();
    if (size.isEmpty())
        size = renderer.viewBox().size();
    if (size.isEmpty())
        return false;
    QPicture pic;
    {
        QPainter p(&pic);
        renderer.render(&p, QRectF(0, 0, size.width(), size.height()));
    }
    m_picture = pic;
    m_width = size.width();
    m_height = size.height();
    m_enhanced = true;
    m_empty = false;
    return true;
}

Metafile Metafile::fromSvg(const QByteArray &svg)
{
    Metafile m;
    m.LoadFromSvg(svg);
    return m;
}

MetafileCanvas::MetafileCanvas(Metafile &target)
    : Canvas(static_cast<QPaintDevice *>(&recording)), m_target(&target)
{
    SetDeviceResolution(96, 96);
}

MetafileCanvas::~MetafileCanvas()
{
    MetafileCanvas::end();
}

void MetafileCanvas::end()
{
    if (m_done)
        return;
    m_done = true;
    Canvas::end();
    m_target->setPicture(recording);
}

} // namespace plat
