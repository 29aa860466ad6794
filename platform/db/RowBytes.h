#pragma once
// Records as bytes, as they are kept in temporary files and edits: per value
// a tag, then its content, so that each reads back as it was (its type, a
// NULL of its type, a null text).
#include "platform/db/DataSet.h"

#include <QByteArray>
#include <QDataStream>
#include <QDate>
#include <QIODevice>

#include <cstring>

namespace plat::db::rowbytes {

// A record as bytes: per value a tag, then its content (strings as UTF-16,
// numbers as 8 bytes with their type, anything else as QDataStream writes it).
enum Tag : char { Invalid, NullOf, Text, NullText, Number, Date, Other };

inline void putBytes(QByteArray &out, const void *bytes, qsizetype size)
{
    const qsizetype at = out.size();
    out.resize(at + size);
    std::memcpy(out.data() + at, bytes, size_t(size));
}
template <typename T> inline void put(QByteArray &out, T v) { putBytes(out, &v, sizeof v); }
template <typename T> inline T take(const char *&p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    return v;
}

// The record appended to out.
inline void append(const Row &row, QByteArray &out)
{
    put<qint32>(out, qint32(row.size()));
    for (const QVariant &v : row) {
        const int type = v.typeId();
        if (!v.isValid()) {
            put<char>(out, Invalid);
        } else if (v.isNull() && type != QMetaType::QString) {
            put<char>(out, NullOf);
            put<qint32>(out, type);
        } else if (type == QMetaType::QString) {
            const QString *s = static_cast<const QString *>(v.constData());
            if (s->isNull()) {
                put<char>(out, NullText);
            } else {
                put<char>(out, Text);
                put<qint32>(out, qint32(s->size()));
                putBytes(out, s->constData(), s->size() * qsizetype(sizeof(QChar)));
            }
        } else if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Bool
                   || type == QMetaType::UInt || type == QMetaType::ULongLong) {
            put<char>(out, Number);
            put<qint32>(out, type);
            put<qint64>(out, v.toLongLong());
        } else if (type == QMetaType::Double) {
            put<char>(out, Number);
            put<qint32>(out, type);
            put<double>(out, v.toDouble());
        } else if (type == QMetaType::QDate) {
            put<char>(out, Date);
            put<qint64>(out, v.toDate().toJulianDay());
        } else {
            put<char>(out, Other);
            QByteArray bytes;
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream << v;
            put<qint32>(out, qint32(bytes.size()));
            putBytes(out, bytes.constData(), bytes.size());
        }
    }
}

// The record that starts at p, into row.
inline void read(const char *p, Row &row)
{
    const qint32 n = take<qint32>(p);
    row.resize(n);
    for (QVariant &v : row) {
        switch (*p++) {
        case Invalid: v = QVariant(); break;
        case NullOf: v = QVariant(QMetaType(take<qint32>(p))); break;
        case NullText: v = QVariant(QString()); break;
        case Text: {
            const qint32 size = take<qint32>(p);
            QString s(size, Qt::Uninitialized);
            std::memcpy(s.data(), p, size_t(size) * sizeof(QChar));
            p += qsizetype(size) * qsizetype(sizeof(QChar));
            v = QVariant(std::move(s));
            break;
        }
        case Number: {
            const int type = take<qint32>(p);
            if (type == QMetaType::Double) {
                v = QVariant(take<double>(p));
            } else {
                v = QVariant(take<qint64>(p));
                v.convert(QMetaType(type));
            }
            break;
        }
        case Date: v = QVariant(QDate::fromJulianDay(take<qint64>(p))); break;
        default: {
            const qint32 size = take<qint32>(p);
            QDataStream stream(QByteArray::fromRawData(p, size));
            stream >> v;
            p += size;
        }
        }
    }
}

} // namespace plat::db::rowbytes
