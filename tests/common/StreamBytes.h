#pragma once
// Builder of component stream bytes for hand-built fixtures, written out here
// independently of the writer.
#include <QByteArray>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace streamtest {

struct Bytes {
    QByteArray b;
    Bytes &raw(std::initializer_list<int> v)
    {
        for (int x : v)
            b.append(char(x));
        return *this;
    }
    // A short string: length byte, then the bytes.
    Bytes &ss(const char *s)
    {
        b.append(char(std::strlen(s)));
        b.append(s);
        return *this;
    }
    // A string value (type 6).
    Bytes &str(const QByteArray &s)
    {
        raw({6, int(s.size())});
        b.append(s);
        return *this;
    }
    Bytes &str(const char *name, const QByteArray &s) { return ss(name).str(s); }
    Bytes &int8(const char *name, int v) { return ss(name).raw({2, v & 0xFF}); }
    Bytes &int16(const char *name, int v) { return ss(name).raw({3, v & 0xFF, (v >> 8) & 0xFF}); }
    Bytes &ident(const char *name, const char *id) { return ss(name).raw({7}).ss(id); }
    Bytes &boolean(const char *name, bool v) { return ss(name).raw({v ? 9 : 8}); }
    // 80-bit extended: 64-bit mantissa with explicit integer bit, 15-bit
    // exponent biased by 16383, sign.
    Bytes &ext(const char *name, double d)
    {
        ss(name).raw({5});
        uint64_t mant = 0;
        int exp = 0;
        if (d != 0) {
            int e = 0;
            const double m = std::frexp(std::fabs(d), &e); // [0.5, 1)
            mant = uint64_t(std::ldexp(m, 64));
            exp = e - 1 + 16383;
        }
        for (int i = 0; i < 8; ++i)
            b.append(char((mant >> (8 * i)) & 0xFF));
        const int se = exp | (d < 0 ? 0x8000 : 0);
        return raw({se & 0xFF, (se >> 8) & 0xFF});
    }
};

} // namespace streamtest
