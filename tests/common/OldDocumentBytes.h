#pragma once
// Hand-built label documents of the older layout: int32 first integer, int32
// record count, then per record an int32 object code and a component stream
// ("TPF0", class, name, properties, two list ends).
#include "common/StreamBytes.h"

#include <QByteArray>
#include <QString>
#include <initializer_list>

namespace oldtest {

inline QByteArray int32(int32_t v)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b.append(char((uint32_t(v) >> (8 * i)) & 0xFF));
    return b;
}

// Property helpers beyond streamtest::Bytes.
struct Props : streamtest::Bytes {
    Props &int32v(const char *name, int32_t v)
    {
        ss(name).raw({4});
        b.append(int32(v));
        return *this;
    }
    Props &integer(const char *name, int v)
    {
        if (v >= -128 && v <= 127)
            int8(name, v);
        else if (v >= -32768 && v <= 32767)
            int16(name, v);
        else
            int32v(name, v);
        return *this;
    }
    Props &id(const char *name, const char *value)
    {
        ident(name, value);
        return *this;
    }
    Props &text(const char *name, const QString &s)
    {
        str(name, s.toUtf8());
        return *this;
    }
    Props &real(const char *name, double d)
    {
        ext(name, d);
        return *this;
    }
    Props &flag(const char *name, bool v)
    {
        boolean(name, v);
        return *this;
    }
    Props &lines(const char *name, std::initializer_list<const char *> items)
    {
        ss(name).raw({1});
        for (const char *s : items)
            str(QByteArray(s));
        raw({0});
        return *this;
    }
    Props &bounds(int l, int t, int w, int h)
    {
        return integer("Left", l).integer("Top", t).integer("Width", w).integer("Height", h);
    }
};

inline QByteArray component(const char *cls, const char *name, const Props &p)
{
    streamtest::Bytes b;
    b.b.append("TPF0");
    b.ss(cls).ss(name);
    b.b.append(p.b);
    b.raw({0, 0});
    return b.b;
}

struct Record {
    int32_t code;
    QByteArray component; // empty for codes without one
};

inline QByteArray document(std::initializer_list<Record> records, int32_t first = 2004)
{
    QByteArray b = int32(first) + int32(int32_t(records.size()));
    for (const Record &r : records)
        b += int32(r.code) + r.component;
    return b;
}

} // namespace oldtest
