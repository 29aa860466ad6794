#pragma once
// Numbers as the bytes of hand-built file fixtures.
#include <QByteArray>
#include <QString>

namespace testenv {

inline QByteArray le16(quint16 v)
{
    const char b[2] = {char(v), char(v >> 8)};
    return QByteArray(b, 2);
}
inline QByteArray le32(quint32 v)
{
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    return QByteArray(b, 4);
}
inline QByteArray be32(quint32 v)
{
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(b, 4);
}

// Text as UTF-16, little or big endian, behind its mark unless told.
inline QByteArray utf16(const QString &text, bool little, bool marked = true)
{
    QByteArray b = !marked ? QByteArray() : little ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (QChar c : text) {
        const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
        b.append(little ? lo : hi).append(little ? hi : lo);
    }
    return b;
}

} // namespace testenv
