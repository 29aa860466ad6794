/*
 * Builds and parses the framed records exchanged with the scanner helper: one tag byte, a 4-byte
 * little-endian payload length, then the payload. A picture is sent as a size record followed by
 * one RGB row record per line. ScanReply::feed buffers arbitrary chunks, cuts out complete records
 * and passes each to take. take checks each record against the greeting state and the current
 * step, then fills sources, modes, resolutions, percent and image. A bad record goes through
 * broken, which clears the buffer and any partial image.
 */
#include "platform/ScanTransfer.h"

#include <QtEndian>

#include <cstring>

namespace plat {

namespace {

constexpr qsizetype kHead = 5;
constexpr qsizetype kMaxText = 4096;
constexpr int kMaxSources = 256;
constexpr int kMaxModes = 64;
constexpr int kMaxResolutions = 256;
constexpr int kMaxResolution = 100000;

quint32 u32At(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

const QString &brokenAnswer()
{
    static const QString text = QStringLiteral("스캐너 도우미 프로그램의 응답이 올바르지 않습니다.");
    return text;
}

} // namespace

// For example scanIntRecord('R', 300) gives R, 04 00 00 00, 2C 01 00 00.
QByteArray scanRecord(char tag, const QByteArray &payload)
{
    QByteArray r;
    r.reserve(kHead + payload.size());
    r.append(tag);
    char len[4];
    qToLittleEndian<quint32>(quint32(payload.size()), len);
    r.append(len, 4);
    r.append(payload);
    return r;
}

namespace {

// At most most bytes of UTF-8 text, not ending inside a character.
QByteArray utf8Prefix(const QByteArray &text, qsizetype most)
{
    if (text.size() <= most)
        return text;
    // For "a" followed by a three-byte character with most 2, byte 2 is a continuation byte, so
    // end moves back to 1 and only "a" is kept.
    qsizetype end = most;
    // Back to the first byte of the character that would be split.
    while (end > 0 && (uchar(text[end]) & 0xC0) == 0x80)
        --end;
    return text.left(end);
}

} // namespace

QByteArray scanSourceRecord(const QByteArray &device, const QByteArray &productName)
{
    // Both names are cut to kScanMaxName bytes and joined by one NUL, the form take requires of
    // 'S' records.
    return scanRecord('S', utf8Prefix(device, kScanMaxName) + '\0' + utf8Prefix(productName, kScanMaxName));
}

QByteArray scanIntRecord(char tag, quint32 value)
{
    char v[4];
    qToLittleEndian<quint32>(value, v);
    return scanRecord(tag, QByteArray(v, 4));
}

QByteArray scanSizeRecord(const QImage &image)
{
    char size[8];
    qToLittleEndian<quint32>(quint32(image.width()), size);
    qToLittleEndian<quint32>(quint32(image.height()), size + 4);
    return scanRecord('H', QByteArray(size, 8));
}

QByteArray scanRowRecord(const QImage &image, int y)
{
    // Each scan line is read as QRgb words, so a 32-bit RGB image is expected; alpha is dropped
    // and each pixel becomes three bytes.
    QByteArray row(qsizetype(image.width()) * 3, '\0');
    const QRgb *in = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    char *p = row.data();
    for (int x = 0; x < image.width(); ++x) {
        *p++ = char(qRed(in[x]));
        *p++ = char(qGreen(in[x]));
        *p++ = char(qBlue(in[x]));
    }
    return scanRecord('L', row);
}

QByteArray scanPictureRecords(const QImage &image)
{
    // A 2 by 1 picture gives a 13-byte size record and one 11-byte row record.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QByteArray out = scanSizeRecord(rgb);
    for (int y = 0; y < rgb.height(); ++y)
        out += scanRowRecord(rgb, y);
    return out;
}

bool ScanReply::broken(const QString &why)
{
    m_state = State::Failed;
    m_error = why;
    m_pending.clear();
    image = QImage();
    return false;
}

bool ScanReply::feed(const char *data, qsizetype size)
{
    // A reply that has finished accepts no more bytes; an empty chunk returns false without
    // changing state.
    if (finished())
        return size == 0 ? false : broken(brokenAnswer());
    m_pending.append(data, size);
    qsizetype at = 0;
    while (m_pending.size() - at >= kHead) {
        const char tag = m_pending[at];
        const quint32 length = u32At(m_pending, at + 1);
        // The longest record allowed for the tag, checked before its payload is kept.
        qint64 most = 0;
        switch (tag) {
        case 'V': most = qint64(sizeof kScanGreeting) - 1; break;
        case 'R': case 'P': most = 4; break;
        case 'H': most = 8; break;
        // A row is allowed only after the size record has made the image; for width 640 it may
        // hold at most 1920 bytes.
        case 'L': most = image.isNull() ? 0 : qint64(image.width()) * 3; break;
        case 'E': most = 0; break;
        case 'S': case 'M': case 'X': most = kMaxText; break;
        default: return broken(brokenAnswer());
        }
        // Checking the length against the tag before waiting for the payload keeps a corrupt
        // header from making the buffer grow without limit.
        if (length > most)
            return broken(brokenAnswer());
        if (m_pending.size() - at - kHead < qsizetype(length))
            break;
        const QByteArray payload = m_pending.mid(at + kHead, length);
        at += kHead + length;
        if (!take(tag, payload))
            return false;
        if (finished()) {
            // Bytes left after the record that finished the reply make it broken.
            if (at != m_pending.size())
                return broken(brokenAnswer());
            m_pending.clear();
            return false;
        }
    }
    // Only consumed records are dropped; a partial header or payload waits for more data.
    m_pending.remove(0, at);
    return true;
}

bool ScanReply::take(char tag, const QByteArray &payload)
{
    if (m_state == State::Greeting) {
        if (tag != 'V' || payload != QByteArray(kScanGreeting))
            return broken(brokenAnswer());
        m_state = State::Body;
        return true;
    }
    const bool list = m_step == Step::List, open = m_step == Step::Open, scan = m_step == Step::Scan;
    switch (tag) {
    case 'X':
        m_state = State::Failed;
        m_error = QString::fromUtf8(payload).trimmed();
        if (m_error.isEmpty())
            m_error = brokenAnswer();
        image = QImage();
        return true;
    case 'E':
        // During a scan the end record is accepted only after the size record and every row.
        if (scan && (image.isNull() || m_rows != image.height()))
            return broken(brokenAnswer());
        m_state = State::Complete;
        return true;
    case 'S': {
        const qsizetype zero = payload.indexOf('\0');
        // The payload must be a non-empty device name, one NUL and a non-empty product name, with
        // no second NUL.
        if (!list || sources.size() >= kMaxSources || zero <= 0 || zero == payload.size() - 1 ||
            payload.indexOf('\0', zero + 1) >= 0)
            return broken(brokenAnswer());
        sources.append(ScanSource{QString::fromUtf8(payload.left(zero)), QString::fromUtf8(payload.mid(zero + 1))});
        return true;
    }
    case 'M':
        if (!open || payload.isEmpty() || payload.size() > 256 || modes.size() >= kMaxModes ||
            payload.contains('\0'))
            return broken(brokenAnswer());
        modes.append(QString::fromUtf8(payload));
        return true;
    case 'R': {
        const quint32 dpi = payload.size() == 4 ? u32At(payload, 0) : 0;
        if (!open || dpi < 1 || dpi > kMaxResolution || resolutions.size() >= kMaxResolutions)
            return broken(brokenAnswer());
        resolutions.append(int(dpi));
        return true;
    }
    case 'P':
        if (!scan || payload.size() != 1 || uchar(payload[0]) > 100)
            return broken(brokenAnswer());
        percent = uchar(payload[0]);
        return true;
    case 'H': {
        if (!scan || !image.isNull() || payload.size() != 8)
            return broken(brokenAnswer());
        const qint64 w = u32At(payload, 0), h = u32At(payload, 4);
        // The sides are 64-bit here, so the byte count at 4 bytes per pixel cannot wrap before it
        // is compared.
        if (w < 1 || h < 1 || w > kScanMaxSide || h > kScanMaxSide || w * h * 4 > kScanMaxBytes)
            return broken(QStringLiteral("스캔한 그림이 너무 큽니다."));
        image = QImage(int(w), int(h), QImage::Format_RGB32);
        if (image.isNull())
            return broken(QStringLiteral("스캔한 그림을 담을 메모리가 부족합니다."));
        return true;
    }
    case 'L': {
        if (!scan || image.isNull() || m_rows >= image.height() || payload.size() != qsizetype(image.width()) * 3)
            return broken(brokenAnswer());
        const uchar *in = reinterpret_cast<const uchar *>(payload.constData());
        QRgb *out = reinterpret_cast<QRgb *>(image.scanLine(m_rows));
        for (int x = 0; x < image.width(); ++x, in += 3)
            out[x] = qRgb(in[0], in[1], in[2]);
        ++m_rows;
        return true;
    }
    default:
        return broken(brokenAnswer());
    }
}

} // namespace plat
