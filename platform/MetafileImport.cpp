/*
 * Checks Windows metafiles (EMF, and WMF with or without a placeable header) byte by byte,
 * converts them to SVG, and renders SVG into images. detectMetafile looks only at the header.
 * emfLayout and wmfLayout walk every record up to the end-of-file record and refuse data whose
 * sizes, counts, object indices or embedded bitmaps do not fit; they also collect the picture's
 * bounds and physical size. Only bytes that pass are copied and handed to libemf2svg or libwmf,
 * and the WMF copy gets its header's file size and largest record rewritten from what was found.
 * The SVG that comes back is tidied with text replacements.
 */
#include "platform/MetafileImport.h"

#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <cstdlib>
#include <cstring>
#include <vector>

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

namespace plat {

namespace {

constexpr uint32_t EmfSignature = 0x464D4520; // " EMF"
constexpr uint32_t PlaceableKey = 0x9AC6CDD7;
constexpr int PlaceableSize = 22;
constexpr int WmfHeaderSize = 18;
// This is the smallest EMF header accepted; every fixed header field read below, up to the
// description fields at 64 and 68, lies within it.
constexpr int EmfHeaderMin = 88;

// Little-endian reads that never leave the data.
struct Reader {
    const unsigned char *p;
    qsizetype n;
    // The test is written as len <= n - off so that no sum can overflow. A read outside the data
    // returns 0 instead of failing.
    bool has(qsizetype off, qsizetype len) const { return off >= 0 && len >= 0 && off <= n && len <= n - off; }
    uint16_t u16(qsizetype off) const { return has(off, 2) ? uint16_t(p[off] | (p[off + 1] << 8)) : 0; }
    int16_t i16(qsizetype off) const { return int16_t(u16(off)); }
    // Built from two 16-bit reads after a single bounds check that covers all four bytes.
    uint32_t u32(qsizetype off) const { return has(off, 4) ? uint32_t(u16(off)) | (uint32_t(u16(off + 2)) << 16) : 0; }
    int32_t i32(qsizetype off) const { return int32_t(u32(off)); }
};

Reader reader(const QByteArray &d)
{
    return Reader{reinterpret_cast<const unsigned char *>(d.constData()), d.size()};
}

// A device-independent bitmap: its header at off (bmiLen bytes with the
// colour table), its pixels at bitsOff (bitsLen bytes). Run-length packed
// bitmaps are refused: their decoders trust the data.
bool dibSane(const Reader &r, qsizetype off, qsizetype bmiLen, qsizetype bitsOff, qsizetype bitsLen)
{
    // At least 12 bytes are needed for the smallest header form.
    if (!r.has(off, bmiLen) || !r.has(bitsOff, bitsLen) || bmiLen < 12)
        return false;
    const uint32_t headerSize = r.u32(off);
    int64_t width, height;
    uint32_t bits, compression = 0, used = 0;
    // A 12-byte header has 16-bit width and height and no compression field. The longer forms have
    // signed 32-bit sizes plus compression and colours-used fields.
    if (headerSize == 12) {
        width = r.u16(off + 4);
        height = r.u16(off + 6);
        bits = r.u16(off + 10);
    } else {
        if (headerSize < 40 || bmiLen < qsizetype(headerSize))
            return false;
        width = r.i32(off + 4);
        height = r.i32(off + 8);
        bits = r.u16(off + 14);
        compression = r.u32(off + 16);
        used = r.u32(off + 32);
    }
    // A zero width or height is refused; a negative height is counted by its magnitude below.
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    uint64_t colours = 0;
    if (bits <= 8) {
        // A colours-used count above what the bit depth can index is refused. A count of 0 means a
        // full table, for example 256 entries at 8 bits.
        if (used > (1u << bits))
            return false;
        colours = used ? used : (1u << bits);
    }
    // Example: a 40-byte header at 4 bits with used 0 needs 40 + 16 * 4 = 104 bytes. Bit-field
    // compression with a 40-byte header adds three 4-byte masks.
    const uint64_t table = headerSize + colours * (headerSize == 12 ? 3 : 4)
                           + ((compression == 3 && headerSize == 40) ? 12 : 0);
    if (table > uint64_t(bmiLen))
        return false;
    switch (compression) {
    case 0: // BI_RGB
    case 3: { // BI_BITFIELDS
        // Each row is padded to 32 bits: width 10 at 24 bits gives (240 + 31) / 32 = 8 words, or
        // 32 bytes a row, so 5 rows need 160 bytes whether the height is 5 or -5.
        const uint64_t stride = ((uint64_t(width) * bits + 31) / 32) * 4;
        const uint64_t rows = uint64_t(height < 0 ? -height : height);
        return stride * rows <= uint64_t(bitsLen);
    }
    case 4: // BI_JPEG
    case 5: // BI_PNG
        // Compressed image data can only be checked for being non-empty here.
        return bitsLen > 0;
    default:
        // Any other compression, run-length packing among them, is refused.
        return false;
    }
}

// A packed bitmap (header, colour table, pixels) from off to end.
bool packedDibSane(const Reader &r, qsizetype off, qsizetype end)
{
    if (!r.has(off, 16) || end <= off)
        return false;
    const uint32_t headerSize = r.u32(off);
    // For a header size that is neither 12 nor at least 40, the table is taken as the header
    // alone, and dibSane then refuses it.
    uint64_t table = headerSize;
    if (headerSize == 12 || headerSize >= 40) {
        const uint32_t bits = headerSize == 12 ? r.u16(off + 10) : r.u16(off + 14);
        const uint32_t used = headerSize == 12 ? 0 : (r.has(off, 36) ? r.u32(off + 32) : 0);
        const uint32_t compression = headerSize == 12 ? 0 : (r.has(off, 20) ? r.u32(off + 16) : 0);
        // A used count of 0, or one above the bit depth's limit, is counted as a full table here;
        // dibSane refuses the second case itself.
        if (bits <= 8 && bits > 0)
            table += uint64_t(used && used <= (1u << bits) ? used : (1u << bits)) * (headerSize == 12 ? 3 : 4);
        if (compression == 3 && headerSize == 40)
            table += 12;
    }
    if (table > uint64_t(end - off))
        return false;
    // Everything after the header and colour table counts as pixel data.
    return dibSane(r, off, qsizetype(table), off + qsizetype(table), end - off - qsizetype(table));
}

// ------------------------------------------------------------------ EMF

struct EmfLayout {
    MetafileInfo info;
    qsizetype length = 0; // bytes up to and with the EOF record
};

bool emfHeaderLooksRight(const Reader &r)
{
    // Only the first record's type (1, the header) and the signature at offset 40 are checked
    // here; emfLayout walks the records.
    return r.has(0, EmfHeaderMin) && r.u32(0) == 1 && r.u32(40) == EmfSignature;
}

// The bitmap of the record at pos: offset and size of its header, then of its
// pixels, in four 32-bit fields from at; both must lie inside the record.
// With mayBeAbsent, a record whose sizes are both 0 carries none.
bool emfBitmapSane(const Reader &r, qsizetype pos, uint32_t size, qsizetype at, bool mayBeAbsent = false)
{
    const uint32_t offBmi = r.u32(pos + at), cbBmi = r.u32(pos + at + 4);
    const uint32_t offBits = r.u32(pos + at + 8), cbBits = r.u32(pos + at + 12);
    if (mayBeAbsent && cbBmi == 0 && cbBits == 0)
        return true;
    // The sums are taken in 64 bits so offset + size cannot wrap; offsets count from the start of
    // the record.
    return uint64_t(offBmi) + cbBmi <= size && uint64_t(offBits) + cbBits <= size
           && dibSane(r, pos + offBmi, cbBmi, pos + offBits, cbBits);
}

// Checks of the records whose counts or object indices the converter trusts.
bool emfRecordSane(const Reader &r, qsizetype pos, uint32_t type, uint32_t size, uint32_t handles)
{
    auto atLeast = [&](uint32_t bytes) { return size >= bytes; };
    // Index 0 is refused, and any index must be below the handle count from the header.
    auto handleOk = [&](uint32_t ih) { return ih > 0 && ih < handles; };
    switch (type) {
    case 37: // SELECTOBJECT
    case 40: { // DELETEOBJECT
        if (!atLeast(12))
            return false;
        const uint32_t ih = r.u32(pos + 8);
        // An index with the high bit set names a stock object and is not checked against the
        // handle count.
        return (ih & 0x80000000u) || handleOk(ih);
    }
    case 38: return atLeast(28) && handleOk(r.u32(pos + 8));  // CREATEPEN
    case 39: return atLeast(24) && handleOk(r.u32(pos + 8));  // CREATEBRUSHINDIRECT
    case 49: return atLeast(16) && handleOk(r.u32(pos + 8));  // CREATEPALETTE
    case 82: return atLeast(92) && handleOk(r.u32(pos + 8));  // EXTCREATEFONTINDIRECTW
    case 93: // CREATEMONOBRUSH
    case 94: // CREATEDIBPATTERNBRUSHPT
        return atLeast(32) && handleOk(r.u32(pos + 8)) && emfBitmapSane(r, pos, size, 16);
    case 95: { // EXTCREATEPEN: optional brush bitmap, style entries
        if (!atLeast(52) || !handleOk(r.u32(pos + 8)))
            return false;
        const uint64_t entries = r.u32(pos + 48);
        // The style entries, 4 bytes each, follow the 52 fixed bytes.
        if (52 + entries * 4 > size)
            return false;
        return emfBitmapSane(r, pos, size, 12, true);
    }
    case 2: case 3: case 4: case 5: case 6: // POLYBEZIER .. POLYBEZIERTO (32-bit points)
    case 85: case 86: case 87: case 88: case 89: { // the 16-bit forms
        if (!atLeast(28))
            return false;
        const uint64_t count = r.u32(pos + 24);
        // Types below 10 carry 8-byte points and the 16-bit forms carry 4-byte points, so 3 points
        // in a type 2 record need 28 + 24 = 52 bytes.
        const uint64_t each = type < 10 ? 8 : 4;
        return 28 + count * each <= size;
    }
    case 7: case 8: case 90: case 91: { // POLYPOLYLINE, POLYPOLYGON (32 and 16 bit)
        if (!atLeast(32))
            return false;
        const uint64_t polys = r.u32(pos + 24);
        const uint64_t count = r.u32(pos + 28);
        const uint64_t each = type < 10 ? 8 : 4;
        // The counts and points must fit before the per-polygon counts are read, so the loop below
        // stays inside the record.
        if (32 + polys * 4 + count * each > size)
            return false;
        uint64_t sum = 0;
        for (uint64_t i = 0; i < polys; ++i)
            sum += r.u32(pos + 32 + qsizetype(i) * 4);
        // The per-polygon counts may not add up to more than the points stored.
        return sum <= count;
    }
    case 83: case 84: { // EXTTEXTOUTA, EXTTEXTOUTW: the text record at 36
        if (!atLeast(76))
            return false;
        const uint64_t chars = r.u32(pos + 44);
        const uint64_t offString = r.u32(pos + 48);
        const uint64_t offDx = r.u32(pos + 72);
        const uint64_t charBytes = type == 84 ? 2 : 1;
        if (chars && offString + chars * charBytes > size)
            return false;
        // An offset of 0 means there is no spacing array; otherwise one 4-byte entry per character
        // must fit.
        return !chars || offDx == 0 || offDx + chars * 4 <= size;
    }
    case 108: return false; // SMALLTEXTOUT: not produced by the programs, not trusted
    case 76: case 77: case 114: case 116: // BITBLT, STRETCHBLT, ALPHABLEND, TRANSPARENTBLT
        return atLeast(100) && emfBitmapSane(r, pos, size, 84, true); // the source bitmap is optional
    case 80: case 81: // SETDIBITSTODEVICE, STRETCHDIBITS
        return atLeast(64) && emfBitmapSane(r, pos, size, 48);
    case 78: case 79: return false; // MASKBLT, PLGBLT: not trusted
    default: return true;
    }
}

// Description and pixel format of the header must lie inside it.
bool emfHeaderSane(const Reader &r, uint32_t headerSize)
{
    const uint64_t chars = r.u32(64);
    const uint64_t offDescription = r.u32(68);
    // The description is UTF-16, two bytes a character, and must start after the fixed header
    // fields.
    if (chars && (offDescription < EmfHeaderMin || offDescription + chars * 2 > headerSize))
        return false;
    // The pixel-format fields exist only in headers of 100 bytes or more.
    if (headerSize >= 100) {
        const uint64_t cb = r.u32(88);
        const uint64_t off = r.u32(92);
        if (cb && (off < EmfHeaderMin || off + cb > headerSize))
            return false;
    }
    return true;
}

std::optional<EmfLayout> emfLayout(const QByteArray &data)
{
    const Reader r = reader(data);
    if (!emfHeaderLooksRight(r))
        return std::nullopt;
    const uint32_t headerSize = r.u32(4);
    // The header size must be a multiple of 4 and lie inside the data.
    if (headerSize < EmfHeaderMin || headerSize % 4 || !r.has(0, headerSize) || !emfHeaderSane(r, headerSize))
        return std::nullopt;
    // The handle count is read as 16 bits and bounds the object indices checked in every record.
    const uint32_t handles = r.u16(56);
    qsizetype pos = headerSize;
    for (;;) {
        if (!r.has(pos, 8))
            return std::nullopt;
        const uint32_t type = r.u32(pos);
        const uint32_t size = r.u32(pos + 4);
        // Each record must be at least 8 bytes and a multiple of 4, so pos always advances. A
        // second header record is refused, and running out of data before the EOF record fails.
        if (size < 8 || size % 4 || !r.has(pos, size) || type == 1)
            return std::nullopt;
        if (!emfRecordSane(r, pos, type, size, handles))
            return std::nullopt;
        pos += size;
        // The EOF record's size is included in the length; anything after it is ignored.
        if (type == 14) // EOF
            break;
    }
    EmfLayout l;
    l.length = pos;
    l.info.kind = MetafileKind::Emf;
    // Bounds and frame are stored as inclusive corners, and the frame is in hundredths of a
    // millimetre.
    l.info.bounds = QRect(QPoint(r.i32(8), r.i32(12)), QPoint(r.i32(16), r.i32(20)));
    l.info.frame = QRect(QPoint(r.i32(24), r.i32(28)), QPoint(r.i32(32), r.i32(36)));
    // Example: a frame from 0 to 2540 gives 25.4 mm. A frame without a positive width and height
    // leaves sizeMM unset.
    const double wmm = (double(r.i32(32)) - r.i32(24)) / 100.0;
    const double hmm = (double(r.i32(36)) - r.i32(28)) / 100.0;
    if (wmm > 0 && hmm > 0)
        l.info.sizeMM = QSizeF(wmm, hmm);
    return l;
}

// ------------------------------------------------------------------ WMF

struct WmfLayout {
    MetafileInfo info;
    bool placeable = false;
    QPoint windowOrg;
    QSize windowExt;
    qsizetype headerAt = 0;   // where the standard header starts
    uint32_t largestRecord = 0; // in 16-bit words, as found in the data
    qsizetype end = 0;        // one past the end-of-file record
};

bool wmfStandardHeader(const Reader &r, qsizetype at)
{
    const uint16_t type = r.u16(at);
    const uint16_t version = r.u16(at + 4);
    // The type must be 1 or 2, the header size field must be 9 (in words), and the version must be
    // one of the two accepted.
    return r.has(at, WmfHeaderSize) && (type == 1 || type == 2) && r.u16(at + 2) == 9
           && (version == 0x0100 || version == 0x0300);
}

// Smallest parameter size in bytes of the records the checks below know.
int wmfMinParams(uint16_t func)
{
    // Sizes count the parameters after the 6-byte record header; records not listed need 0.
    switch (func) {
    case 0x020B: case 0x020C: case 0x020D: case 0x020E: // window/viewport org and ext
    case 0x0213: case 0x0214:                           // LINETO, MOVETO
        return 4;
    case 0x0418: case 0x041B:                           // ELLIPSE, RECTANGLE
        return 8;
    case 0x061C: return 12;                             // ROUNDRECT
    case 0x02FA: return 10;                             // CREATEPENINDIRECT
    case 0x02FC: return 8;                              // CREATEBRUSHINDIRECT
    case 0x02FB: return 18;                             // CREATEFONTINDIRECT
    case 0x012D: case 0x01F0:                           // SELECTOBJECT, DELETEOBJECT
        return 2;
    case 0x0324: case 0x0325: case 0x0538:              // POLYGON, POLYLINE, POLYPOLYGON
    case 0x0521:                                        // TEXTOUT
        return 2;
    case 0x0A32: return 8;                              // EXTTEXTOUT
    default: return 0;
    }
}

bool wmfCreatesObject(uint16_t func)
{
    // These records take a slot in the object table that wmfLayout tracks.
    switch (func) {
    case 0x00F7: case 0x01F9: case 0x02FA: case 0x02FB: case 0x02FC: case 0x06FF: case 0x0142:
        return true;
    default: return false;
    }
}

bool wmfRecordSane(const Reader &r, qsizetype params, qsizetype bytes, uint16_t func)
{
    if (bytes < wmfMinParams(func))
        return false;
    switch (func) {
    case 0x0324: case 0x0325: { // POLYGON, POLYLINE
        const int count = r.i16(params);
        // A 2-byte count is followed by 4 bytes a point, so 3 points need 14 bytes.
        return count >= 0 && 2 + qsizetype(count) * 4 <= bytes;
    }
    case 0x0538: { // POLYPOLYGON
        const int polys = r.u16(params);
        if (2 + qsizetype(polys) * 2 > bytes)
            return false;
        qsizetype points = 0;
        for (int i = 0; i < polys; ++i)
            points += r.u16(params + 2 + i * 2);
        // The per-polygon counts are read only after they are known to fit, and their sum then
        // bounds the points.
        return 2 + qsizetype(polys) * 2 + points * 4 <= bytes;
    }
    case 0x0521: { // TEXTOUT
        const int count = r.i16(params);
        // The string is padded to an even length and followed by two 16-bit coordinates, so 5
        // characters need 2 + 6 + 4 = 12 bytes.
        return count >= 0 && 2 + qsizetype((count + 1) & ~1) + 4 <= bytes;
    }
    case 0x0A32: { // EXTTEXTOUT
        const int count = r.i16(params + 4);
        const uint16_t options = r.u16(params + 6);
        // When either of the bits in 0x0006 is set, an 8-byte rectangle precedes the string.
        const qsizetype rect = (options & 0x0006) ? 8 : 0;
        return count >= 0 && 8 + rect + count <= bytes;
    }
    // Records carrying a bitmap: where it starts among the parameters, and
    // the parameter size of the form without a bitmap.
    case 0x0F43: return packedDibSane(r, params + 22, params + bytes);  // STRETCHDIB
    case 0x0D33: return packedDibSane(r, params + 18, params + bytes);  // SETDIBTODEV
    case 0x0142: return packedDibSane(r, params + 4, params + bytes);   // DIBCREATEPATTERNBRUSH
    // 18 parameter bytes here (22 for DIBSTRETCHBLT) is the form without a bitmap.
    case 0x0940: return bytes == 18 || packedDibSane(r, params + 16, params + bytes); // DIBBITBLT
    case 0x0B41: return bytes == 22 || packedDibSane(r, params + 20, params + bytes); // DIBSTRETCHBLT
    case 0x0626: // ESCAPE: function, byte count, data
        // The data length must fit after the function and count words.
        return bytes >= 4 && 4 + qsizetype(r.u16(params + 2)) <= bytes;
    case 0x0922: case 0x0B23: case 0x01F9: // BITBLT, STRETCHBLT, CREATEPATTERNBRUSH
        return false; // old device-dependent bitmaps, not trusted
    default: return true;
    }
}

std::optional<WmfLayout> wmfLayout(const QByteArray &data)
{
    const Reader r = reader(data);
    WmfLayout l;
    qsizetype at = 0;
    // When the key matches, a placeable header comes first, and its bounds and units per inch set
    // the picture's size.
    if (r.u32(0) == PlaceableKey) {
        if (!r.has(0, PlaceableSize))
            return std::nullopt;
        l.placeable = true;
        // Right and bottom are stored exclusive, so 1 is taken off: left 0 and right 1440 give a
        // width of 1440.
        l.info.bounds = QRect(QPoint(r.i16(6), r.i16(8)), QPoint(r.i16(10) - 1, r.i16(12) - 1));
        l.info.unitsPerInch = r.u16(14);
        at = PlaceableSize;
    }
    if (!wmfStandardHeader(r, at))
        return std::nullopt;
    // The header's object count sizes a table of occupied slots.
    const int objects = r.u16(at + 6 + 4);
    std::vector<bool> used(size_t(objects), false);
    bool haveOrg = false;
    bool haveExt = false;
    qsizetype pos = at + WmfHeaderSize;
    for (;;) {
        if (!r.has(pos, 6))
            return std::nullopt;
        // Record sizes are stored in 16-bit words.
        const qsizetype bytes = qsizetype(r.u32(pos)) * 2;
        const uint16_t func = r.u16(pos + 4);
        // Fewer than 6 bytes would not cover the record header; the check also makes pos advance
        // on every record.
        if (bytes < 6 || !r.has(pos, bytes))
            return std::nullopt;
        // This is counted for every record, end-of-file included; checkedWmf writes it into the
        // header.
        l.largestRecord = std::max(l.largestRecord, r.u32(pos));
        if (func == 0) {
            l.end = pos + bytes;
            break;
        }
        const qsizetype params = pos + 6;
        const qsizetype paramBytes = bytes - 6;
        if (!wmfRecordSane(r, params, paramBytes, func))
            return std::nullopt;
        if (wmfCreatesObject(func)) {
            // A new object takes the lowest free slot, and a full table is refused.
            size_t slot = 0;
            while (slot < used.size() && used[slot])
                ++slot;
            if (slot == used.size())
                return std::nullopt;
            used[slot] = true;
        } else if (func == 0x012D || func == 0x01F0) {
            const uint16_t index = r.u16(params);
            // SELECTOBJECT and DELETEOBJECT must name an occupied slot, and DELETEOBJECT frees it.
            if (index >= used.size() || !used[index])
                return std::nullopt;
            if (func == 0x01F0)
                used[index] = false;
        } else if (func == 0x020B && !haveOrg) {
            // The parameters are stored y first, then x. Only the first window origin and extent
            // are kept.
            l.windowOrg = QPoint(r.i16(params + 2), r.i16(params));
            haveOrg = true;
        } else if (func == 0x020C && !haveExt) {
            l.windowExt = QSize(r.i16(params + 2), r.i16(params));
            haveExt = true;
        }
        pos += bytes;
    }
    l.headerAt = at;
    l.info.kind = MetafileKind::Wmf;
    if (l.placeable) {
        // Example: bounds 1440 units wide at 1440 units per inch give 25.4 mm.
        if (l.info.unitsPerInch > 0 && l.info.bounds.width() > 0 && l.info.bounds.height() > 0)
            l.info.sizeMM = QSizeF(l.info.bounds.width() * 25.4 / l.info.unitsPerInch,
                                   l.info.bounds.height() * 25.4 / l.info.unitsPerInch);
    } else if (haveExt) {
        // Without a placeable header, the first window origin and extent give the bounds.
        l.info.bounds = QRect(l.windowOrg, l.windowExt);
    }
    return l;
}

// libwmf's SVG names no namespaces, and gives each picture both its target
// rectangle and a transform that places it there once more; the transform goes.
QByteArray tidyWmfSvg(QByteArray svg)
{
    const qsizetype root = svg.indexOf("<svg ");
    // The namespaces are inserted right after "<svg " only when the default SVG namespace is
    // absent.
    if (root >= 0 && !svg.contains("xmlns=\"http://www.w3.org/2000/svg\""))
        svg.insert(root + 5, "xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" ");
    static const QRegularExpression imageTransform(QStringLiteral("(<image\\b[^>]*?)\\s*transform=\"[^\"]*\""));
    QString text = QString::fromUtf8(svg);
    // Capture group 1 keeps the element up to the attribute, so only the transform attribute is
    // dropped.
    text.replace(imageTransform, QStringLiteral("\\1"));
    return text.toUtf8();
}

// libemf2svg outlines every shape drawn with a null pen in its fill colour,
// one unit wide, which widens each filled shape by a unit (the bars of a
// barcode no longer scan). Its null pen is written as stroke width before
// colour, unlike any real pen: that outline goes.
QByteArray tidyEmfSvg(QByteArray svg)
{
    static const QRegularExpression nullPen(QStringLiteral("stroke-width=\"1px\" stroke=\"#[0-9A-Fa-f]{6}\""));
    QString text = QString::fromUtf8(svg);
    // Each such outline becomes stroke none; the fill is left as it is.
    text.replace(nullPen, QStringLiteral("stroke=\"none\""));
    return text.toUtf8();
}

// Owns a libwmf API instance.
struct WmfApi {
    wmfAPI *api = nullptr;
    // The instance is destroyed on every return path of wmfToSvg, failed ones included.
    ~WmfApi()
    {
        if (api)
            wmf_api_destroy(api);
    }
};

} // namespace

MetafileKind detectMetafile(const QByteArray &data)
{
    const Reader r = reader(data);
    // Only the header is looked at; a kind returned here says nothing about whether the records
    // pass.
    if (emfHeaderLooksRight(r))
        return MetafileKind::Emf;
    if (r.u32(0) == PlaceableKey || wmfStandardHeader(r, 0))
        return MetafileKind::Wmf;
    return MetafileKind::None;
}

std::optional<MetafileInfo> metafileInfo(const QByteArray &data)
{
    // Info is returned only for data whose records all pass the walk.
    switch (detectMetafile(data)) {
    case MetafileKind::Emf:
        if (auto l = emfLayout(data))
            return l->info;
        break;
    case MetafileKind::Wmf:
        if (auto l = wmfLayout(data))
            return l->info;
        break;
    case MetafileKind::None: break;
    }
    return std::nullopt;
}

std::optional<QByteArray> emfToSvg(const QByteArray &emf)
{
    const auto layout = emfLayout(emf);
    if (!layout)
        return std::nullopt;
    // Only bytes up to and including the EOF record are passed on; trailing data is cut off.
    QByteArray copy = emf.left(layout->length); // the converter wants a writable buffer
    generatorOptions options{};
    char emptyNamespace[] = "";
    options.nameSpace = emptyNamespace;
    options.svgDelimiter = true;
    options.emfplus = true;
    char *out = nullptr;
    size_t outLength = 0;
    // The converter allocates the output buffer, and it is freed here with free whether or not the
    // converter reports success.
    const int ok = emf2svg(copy.data(), size_t(copy.size()), &out, &outLength, &options);
    QByteArray svg;
    if (out) {
        svg = QByteArray(out, qsizetype(outLength));
        std::free(out);
    }
    // A failure result or empty output gives no SVG.
    if (!ok || svg.isEmpty())
        return std::nullopt;
    return tidyEmfSvg(svg);
}

std::optional<QByteArray> checkedWmf(const QByteArray &wmf)
{
    const auto layout = wmfLayout(wmf);
    if (!layout)
        return std::nullopt;
    // libwmf sizes its buffers from the header's file size and largest
    // record: both are set from the records as found, never taken on trust.
    QByteArray copy = wmf.left(layout->end);
    const auto putU32 = [&copy](qsizetype at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            copy[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    // The file size in words counts from the standard header, so a placeable header is left out: a
    // header at 22 and an end at 1022 give 500.
    putU32(layout->headerAt + 6, uint32_t((layout->end - layout->headerAt) / 2));
    // This is the largest record in words, as found by wmfLayout.
    putU32(layout->headerAt + 12, layout->largestRecord);
    return copy;
}

std::optional<QByteArray> wmfToSvg(const QByteArray &wmf)
{
    const auto layout = wmfLayout(wmf);
    if (!layout)
        return std::nullopt;
    // checkedWmf repeats the walk that just passed, so it returns a value here.
    QByteArray copy = *checkedWmf(wmf);
    WmfApi w;
    wmfAPI_Options options;
    // All option fields start zeroed; only the play function is set, and the flags name which
    // fields are used.
    std::memset(&options, 0, sizeof options);
    options.function = wmf_svg_function;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&w.api, flags, &options) != wmf_E_None)
        return std::nullopt;
    if (wmf_mem_open(w.api, reinterpret_cast<unsigned char *>(copy.data()), long(copy.size())) != wmf_E_None)
        return std::nullopt;
    wmfD_Rect box;
    // The box from wmf_scan covers what was drawn; below, it is replaced by the whole frame where
    // one is known.
    if (wmf_scan(w.api, 0, &box) != wmf_E_None)
        return std::nullopt;

    // The SVG shows the whole picture frame, not only what was drawn: libwmf's
    // device units are points (placeable) or metafile units, from the window origin.
    if (layout->placeable && layout->info.unitsPerInch > 0) {
        // Placeable units are converted to points: at 1440 units per inch s is 0.05, so bounds 0
        // to 1439 with origin 0 give a box from 0 to 72.
        const double s = 72.0 / layout->info.unitsPerInch;
        const QRect b = layout->info.bounds;
        box.TL.x = float((b.left() - layout->windowOrg.x()) * s);
        box.TL.y = float((b.top() - layout->windowOrg.y()) * s);
        box.BR.x = float((b.right() + 1 - layout->windowOrg.x()) * s);
        box.BR.y = float((b.bottom() + 1 - layout->windowOrg.y()) * s);
    } else if (!layout->placeable && layout->windowExt.width() > 0 && layout->windowExt.height() > 0) {
        // Without a placeable header, the box is the window extent in metafile units, starting at
        // 0.
        box.TL.x = 0;
        box.TL.y = 0;
        box.BR.x = float(layout->windowExt.width());
        box.BR.y = float(layout->windowExt.height());
    }
    const double bw = double(box.BR.x) - box.TL.x;
    const double bh = double(box.BR.y) - box.TL.y;
    // A box with no area, or with NaN sizes, gives no SVG.
    if (!(bw > 0 && bh > 0))
        return std::nullopt;

    wmf_svg_t *device = WMF_SVG_GetData(w.api);
    char description[] = "";
    // A memory stream collects the SVG, and its buffer is taken back when the stream is destroyed
    // below.
    device->out = wmf_stream_create(w.api, nullptr);
    if (!device->out)
        return std::nullopt;
    device->Description = description;
    device->bbox = box;
    // The pixel size is rounded and kept between 1 and a million.
    device->width = unsigned(qBound(1.0, bw + 0.5, 1e6));
    device->height = unsigned(qBound(1.0, bh + 0.5, 1e6));
    device->flags |= WMF_SVG_INLINE_IMAGES;
    const wmf_error_t played = wmf_play(w.api, 0, &box);
    char *buffer = nullptr;
    unsigned long length = 0;
    // The stream is destroyed before the play result is checked, so its buffer is collected and
    // released on failure too. out is then cleared so the device keeps no pointer to it.
    wmf_stream_destroy(w.api, device->out, &buffer, &length);
    device->out = nullptr;
    QByteArray svg;
    if (buffer) {
        svg = QByteArray(buffer, qsizetype(length));
        wmf_free(w.api, buffer);
    }
    if (played != wmf_E_None || svg.isEmpty())
        return std::nullopt;
    return tidyWmfSvg(svg);
}

std::optional<QByteArray> metafileToSvg(const QByteArray &data)
{
    switch (detectMetafile(data)) {
    case MetafileKind::Emf: return emfToSvg(data);
    case MetafileKind::Wmf: return wmfToSvg(data);
    case MetafileKind::None: break;
    }
    return std::nullopt;
}

QImage renderSvg(const QByteArray &svg, QSize size, QColor background)
{
    // An empty size gives a null image, and so does SVG that the renderer cannot read.
    if (size.isEmpty())
        return QImage();
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return QImage();
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    // The background is filled first so transparent parts of the SVG show it.
    img.fill(background);
    QPainter p(&img);
    // The SVG is rendered into a rectangle the size of the whole image.
    renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    p.end();
    return img;
}

} // namespace plat
