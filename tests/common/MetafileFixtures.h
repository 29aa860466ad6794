#pragma once
// Small Windows metafiles made by hand: an EMF of 200 x 100 pixels and a WMF
// (placeable or not) of 200 x 100 units, both with a filled rectangle at
// (50,20)-(150,80) and a blue figure on the right.
#include <QByteArray>

#include <cstdint>
#include <initializer_list>

namespace metafilefixtures {

// Little-endian byte writer for hand-made metafiles.
struct Bytes {
    QByteArray d;
    void u16(int v)
    {
        d.append(char(v & 0xFF));
        d.append(char((v >> 8) & 0xFF));
    }
    void u32(uint32_t v)
    {
        u16(int(v & 0xFFFF));
        u16(int(v >> 16));
    }
    void put32(qsizetype at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            d[at + i] = char((v >> (8 * i)) & 0xFF);
    }
};

// EMF records written one after another; finish() sets the header's size
// and record count.
struct EmfRecords : Bytes {
    int records = 0;
    void rec(uint32_t type, std::initializer_list<int32_t> params)
    {
        u32(type);
        u32(uint32_t(8 + 4 * params.size()));
        for (int32_t v : params)
            u32(uint32_t(v));
        ++records;
    }
    // Header: bounds, frame, signature, version, bytes, records, handles,
    // reserved, description, palette, device size (px), millimetres: 200 x
    // 100 device pixels, frame 0..5000 x 0..2500 in 0.01 mm.
    void header() { rec(1, {0, 0, 199, 99, 0, 0, 5000, 2500, 0x464D4520, 0x10000, 0, 0, 3, 0, 0, 0, 1024, 768, 260, 195}); }
    QByteArray finish()
    {
        rec(14, {0, 16, 20}); // EOF
        put32(48, uint32_t(d.size()));
        put32(52, uint32_t(records));
        return d;
    }
};

// EMF: 200 x 100 device pixels (frame 0..5000 x 0..2500 in 0.01 mm), a green
// brush, a rectangle (50,20)-(150,80) and a blue triangle.
inline QByteArray makeEmf()
{
    EmfRecords e;
    e.header();
    e.rec(39, {1, 0, 0x0000C000, 0}); // CREATEBRUSHINDIRECT: solid, RGB(0,192,0)
    e.rec(37, {1});                   // SELECTOBJECT
    e.rec(43, {50, 20, 150, 80});     // RECTANGLE
    e.rec(39, {2, 0, 0x00FF0000, 0}); // solid blue (COLORREF 0x00BBGGRR)
    e.rec(37, {2});
    // POLYGON16: bounds, count, points as int16 pairs.
    e.u32(86);
    e.u32(8 + 16 + 4 + 3 * 4);
    for (int v : {160, 10, 195, 90})
        e.u32(uint32_t(v));
    e.u32(3);
    for (int v : {160, 90, 195, 90, 177, 10})
        e.u16(v);
    ++e.records;
    return e.finish();
}

// EMF: the green rectangle (50,20)-(150,80) alone, drawn with a pen of the
// given style (width 1, red).
inline QByteArray makeEmfPenRect(int32_t penStyle)
{
    EmfRecords e;
    e.header();
    e.rec(39, {1, 0, 0x0000C000, 0});         // CREATEBRUSHINDIRECT: solid green
    e.rec(37, {1});                           // SELECTOBJECT
    e.rec(38, {2, penStyle, 1, 0, 0x0000FF}); // CREATEPEN: style, width 1, red
    e.rec(37, {2});
    e.rec(43, {50, 20, 150, 80}); // RECTANGLE
    return e.finish();
}

// WMF records after the header: window 200 x 100 from (ox, oy), a red
// brush, a rectangle (50,20)-(150,80), then a blue pen and brush and an
// ellipse, all relative to the window origin.
inline QByteArray wmfRecords(int ox, int oy)
{
    Bytes r;
    auto rec = [&](int func, std::initializer_list<int> params) {
        r.u32(uint32_t(3 + params.size()));
        r.u16(func);
        for (int v : params)
            r.u16(v);
    };
    rec(0x020B, {oy, ox});                // SETWINDOWORG y, x
    rec(0x020C, {100, 200});              // SETWINDOWEXT y, x
    rec(0x02FC, {0, 0x00FF, 0x0000, 0});  // CREATEBRUSHINDIRECT solid red -> object 0
    rec(0x012D, {0});                     // SELECTOBJECT
    rec(0x041B, {oy + 80, ox + 150, oy + 20, ox + 50});      // RECTANGLE bottom, right, top, left
    rec(0x02FA, {0, 1, 0, 0x0000, 0x00FF}); // CREATEPENINDIRECT solid, width 1, blue -> object 1
    rec(0x02FC, {0, 0x0000, 0x00FF, 0});  // blue brush -> object 2
    rec(0x012D, {1});
    rec(0x012D, {2});
    rec(0x0418, {oy + 95, ox + 195, oy + 60, ox + 160});     // ELLIPSE
    rec(0x01F0, {1});                     // DELETEOBJECT
    rec(0x0000, {});                      // EOF
    return r.d;
}

inline QByteArray wmfHeader(const QByteArray &records, int objects)
{
    uint32_t largest = 0;
    for (qsizetype at = 0; at + 4 <= records.size();) {
        const uint32_t words = uchar(records[at]) | (uchar(records[at + 1]) << 8) | (uchar(records[at + 2]) << 16);
        largest = qMax(largest, words);
        at += qsizetype(words) * 2;
    }
    const int recordBytes = int(records.size());
    Bytes h;
    h.u16(1);
    h.u16(9);
    h.u16(0x0300);
    h.u32(uint32_t(9 + recordBytes / 2));
    h.u16(objects);
    h.u32(largest);
    h.u16(0);
    return h.d;
}

inline QByteArray makeWmf(bool placeable, int ox = 0, int oy = 0)
{
    const QByteArray records = wmfRecords(ox, oy);
    Bytes f;
    if (placeable) {
        f.u32(0x9AC6CDD7);
        f.u16(0);
        for (int v : {ox, oy, ox + 200, oy + 100})
            f.u16(v);
        f.u16(100); // units per inch
        f.u32(0);
        int sum = 0;
        for (int i = 0; i < 20; i += 2)
            sum ^= uchar(f.d[i]) | (uchar(f.d[i + 1]) << 8);
        f.u16(sum);
    }
    f.d += wmfHeader(records, 3) + records;
    return f.d;
}

} // namespace metafilefixtures
