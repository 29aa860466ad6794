/*
 * Checks metafile import: telling EMF from WMF, reading header sizes, converting to SVG, and
 * rendering that SVG to an image whose pixel colours are sampled. Shape files come from the
 * metafilefixtures helpers. The local builders use Bytes to write little-endian records that embed
 * a 2 x 2 red bitmap. Truncated, patched, random and bit-flipped input must give empty results or
 * at least run through without a crash. checkedWmf is tested for rewriting WMF header size fields
 * from the records it actually finds.
 */
#include "platform/MetafileImport.h"

#include "common/MetafileFixtures.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <initializer_list>

using namespace plat;

namespace {

using namespace metafilefixtures;

// A 2 x 2 red 24-bit bitmap: header and pixel rows (each padded to 8 bytes).
QByteArray redDib(bool withHeader, bool withPixels)
{
    // The header is 40 bytes: size 40, width 2, height 2, one plane, 24 bits, then six zero words.
    Bytes b;
    if (withHeader) {
        b.u32(40);
        b.u32(2);
        b.u32(2);
        b.u16(1);
        b.u16(24);
        for (int i = 0; i < 6; ++i)
            b.u32(0);
    }
    // Two rows of four u16 values give 16 pixel bytes. Cutting them to 12 or the whole DIB from 56
    // to 52 leaves the bitmap short of what its header says.
    if (withPixels)
        for (int row = 0; row < 2; ++row)
            for (int v : {0x0000, 0x00FF, 0xFF00, 0x0000}) // bytes 00 00 FF 00 00 FF, 2 pad bytes
                b.u16(v);
    return b.d;
}

// EMF of 100 x 100 pixels with the bitmap stretched over (10,10)-(60,60).
QByteArray makeEmfWithBitmap(int pixelBytes)
{
    Bytes e;
    // head writes the type, then the record size in bytes: 8 for type and size plus 4 per
    // parameter.
    auto head = [&](uint32_t type, std::initializer_list<int32_t> params) {
        e.u32(type);
        e.u32(uint32_t(8 + 4 * params.size()));
        for (int32_t v : params)
            e.u32(uint32_t(v));
    };
    // This is the header record. Its file-size field at byte 48 is patched once every record is
    // written.
    head(1, {0, 0, 99, 99, 0, 0, 2500, 2500, 0x464D4520, 0x10000, 0, 3, 1, 0, 0, 0, 1024, 768, 260, 195});
    const QByteArray pixels = redDib(false, true).left(pixelBytes);
    e.u32(81); // STRETCHDIBITS
    // The fixed part is 80 bytes (type, size and 18 words). The parameters place the 40-byte
    // header at 80 and the pixels at 120, directly after it.
    e.u32(uint32_t(80 + 40 + pixels.size()));
    for (int v : {10, 10, 60, 60, 10, 10, 0, 0, 2, 2, 80, 40, 120, int(pixels.size()), 0, 0x00CC0020, 50, 50})
        e.u32(uint32_t(v));
    e.d += redDib(true, false) + pixels;
    head(14, {0, 16, 20});
    // Writes the final total byte count into the header at offset 48.
    e.put32(48, uint32_t(e.d.size()));
    return e.d;
}

// WMF of 100 x 100 units with the bitmap (whole or cut short) stretched
// over (10,10)-(60,60).
QByteArray makeWmfWithBitmap(bool whole)
{
    Bytes r;
    // rec writes its length in 16-bit words: 3 for the size and function fields, one per parameter
    // and half the tail's bytes. For example, 11 parameters and a 56-byte DIB give 3 + 11 + 28 =
    // 42.
    auto rec = [&](int func, std::initializer_list<int> params, const QByteArray &tail = {}) {
        r.u32(uint32_t(3 + params.size() + tail.size() / 2));
        r.u16(func);
        for (int v : params)
            r.u16(v);
        r.d += tail;
    };
    rec(0x020B, {0, 0});
    rec(0x020C, {100, 100});
    const QByteArray dib = redDib(true, true).left(whole ? 56 : 52);
    rec(0x0F43, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 50, 50, 10, 10}, dib); // STRETCHDIB
    // Function 0 with no parameters is a three-word record that closes the list.
    rec(0x0000, {});
    return wmfHeader(r.d, 0) + r.d;
}

// A pixel matches when each channel is within 39 of the target.
bool near(QRgb c, int r, int g, int b)
{
    return qAbs(qRed(c) - r) < 40 && qAbs(qGreen(c) - g) < 40 && qAbs(qBlue(c) - b) < 40;
}

} // namespace

TEST(MetafileImport, DetectsKindsAndReadsNominalSize)
{
    const QByteArray emf = makeEmf();
    const QByteArray wmf = makeWmf(true);
    // makeWmf(true) gives a placeable file and makeWmf(false) a standard one without the extra
    // header.
    const QByteArray plain = makeWmf(false);
    EXPECT_EQ(detectMetafile(emf), MetafileKind::Emf);
    EXPECT_EQ(detectMetafile(wmf), MetafileKind::Wmf);
    EXPECT_EQ(detectMetafile(plain), MetafileKind::Wmf);
    EXPECT_EQ(detectMetafile(QByteArray("\x89PNG\r\n\x1a\n", 8)), MetafileKind::None);
    EXPECT_EQ(detectMetafile(QByteArray()), MetafileKind::None);

    const auto e = metafileInfo(emf);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, MetafileKind::Emf);
    EXPECT_EQ(e->bounds, QRect(QPoint(0, 0), QPoint(199, 99)));
    EXPECT_EQ(e->frame, QRect(QPoint(0, 0), QPoint(5000, 2500)));
    // The frame is in hundredths of a millimetre, so 5000 x 2500 gives 50.0 x 25.0 mm.
    EXPECT_DOUBLE_EQ(e->sizeMM.width(), 50.0);
    EXPECT_DOUBLE_EQ(e->sizeMM.height(), 25.0);

    const auto w = metafileInfo(wmf);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->bounds, QRect(0, 0, 200, 100));
    // At 100 units per inch, 200 x 100 units are 2 x 1 inches, which is 50.8 x 25.4 mm.
    EXPECT_EQ(w->unitsPerInch, 100);
    EXPECT_DOUBLE_EQ(w->sizeMM.width(), 50.8);
    EXPECT_DOUBLE_EQ(w->sizeMM.height(), 25.4);

    const auto p = metafileInfo(plain);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->bounds, QRect(0, 0, 200, 100)); // from the window
    // A standard WMF carries no units per inch, so it has no millimetre size.
    EXPECT_EQ(p->unitsPerInch, 0);
    EXPECT_TRUE(p->sizeMM.isEmpty());
}

TEST(MetafileImport, EmfShapesKeepTheirColoursAndPlaces)
{
    const auto svg = emfToSvg(makeEmf());
    ASSERT_TRUE(svg);
    EXPECT_TRUE(metafileToSvg(makeEmf()));
    const QImage img = renderSvg(*svg, QSize(200, 100));
    ASSERT_FALSE(img.isNull());
    EXPECT_TRUE(near(img.pixel(100, 50), 0, 192, 0));    // inside the rectangle
    EXPECT_TRUE(near(img.pixel(177, 70), 0, 0, 255));    // inside the triangle
    EXPECT_TRUE(near(img.pixel(20, 50), 255, 255, 255)); // outside both
    EXPECT_TRUE(near(img.pixel(100, 92), 255, 255, 255));
}

TEST(MetafileImport, EmfNullPenDrawsNoOutline)
{
    struct Case {
        const char *name;
        int32_t penStyle;
        bool outlined;
    } cases[] = {
        {"null pen: the fill alone, not a unit wider", 5, false},
        {"solid pen: the outline in the pen's colour", 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto svg = emfToSvg(makeEmfPenRect(c.penStyle));
        ASSERT_TRUE(svg);
        const QImage img = renderSvg(*svg, QSize(200, 100));
        ASSERT_FALSE(img.isNull());
        EXPECT_TRUE(near(img.pixel(100, 50), 0, 192, 0));
        // Just outside the left and top edges: white, or the pen's red.
        for (const QPoint at : {QPoint(49, 50), QPoint(100, 19)}) {
            const QRgb px = img.pixel(at);
            EXPECT_EQ(near(px, 255, 255, 255), !c.outlined) << at.x() << "," << at.y() << " " << std::hex << px;
            // This is a red test: a high red value with green below 200, which white never passes.
            EXPECT_EQ(qRed(px) > 100 && qGreen(px) < 200, c.outlined) << at.x() << "," << at.y() << " " << std::hex << px;
        }
    }
}

TEST(MetafileImport, WmfShapesKeepTheirColoursAndPlaces)
{
    struct Case {
        bool placeable;
        int ox, oy;
    };
    // All four mixes of placeable or standard header and a zero or shifted origin must put the
    // shapes on the same sampled pixels.
    for (const Case &c : {Case{true, 0, 0}, Case{false, 0, 0}, Case{true, 300, -40}, Case{false, 300, -40}}) {
        SCOPED_TRACE(testing::Message() << (c.placeable ? "placeable" : "standard") << " origin " << c.ox << "," << c.oy);
        const auto svg = wmfToSvg(makeWmf(c.placeable, c.ox, c.oy));
        ASSERT_TRUE(svg);
        const QImage img = renderSvg(*svg, QSize(200, 100));
        ASSERT_FALSE(img.isNull());
        EXPECT_TRUE(near(img.pixel(100, 50), 255, 0, 0));     // rectangle
        EXPECT_TRUE(near(img.pixel(177, 78), 0, 0, 255));     // ellipse
        EXPECT_TRUE(near(img.pixel(20, 50), 255, 255, 255));  // nothing drawn there
        EXPECT_TRUE(near(img.pixel(100, 92), 255, 255, 255));
    }
}

TEST(MetafileImport, BitmapsAreDrawnAndShortOnesRefused)
{
    // 16 bytes is the whole bitmap. (35,35) lies inside the target (10,10)-(60,60) and (80,80)
    // outside it.
    const auto svg = emfToSvg(makeEmfWithBitmap(16));
    ASSERT_TRUE(svg);
    const QImage img = renderSvg(*svg, QSize(100, 100));
    EXPECT_TRUE(near(img.pixel(35, 35), 255, 0, 0));
    EXPECT_TRUE(near(img.pixel(80, 80), 255, 255, 255));
    EXPECT_FALSE(emfToSvg(makeEmfWithBitmap(12))); // fewer pixel bytes than the header says

    // WMF: the same bitmap through STRETCHDIB.
    for (bool whole : {true, false}) {
        const QByteArray wmf = makeWmfWithBitmap(whole);
        const auto wsvg = wmfToSvg(wmf);
        // The 52-byte cut must make wmfToSvg return nothing.
        if (!whole) {
            EXPECT_FALSE(wsvg);
            continue;
        }
        ASSERT_TRUE(wsvg);
        const QImage wimg = renderSvg(*wsvg, QSize(100, 100));
        EXPECT_TRUE(near(wimg.pixel(35, 35), 255, 0, 0));
        EXPECT_TRUE(near(wimg.pixel(80, 80), 255, 255, 255));
    }
}

TEST(MetafileImport, DamagedInputGivesNothing)
{
    const QByteArray files[] = {makeEmf(), makeWmf(true), makeWmf(false)};
    for (const QByteArray &f : files) {
        // Every strict prefix, from empty up to one byte short, must fail both calls.
        for (qsizetype n = 0; n < f.size(); ++n) {
            const QByteArray cut = f.left(n);
            EXPECT_FALSE(metafileToSvg(cut)) << n;
            EXPECT_FALSE(metafileInfo(cut)) << n;
        }
    }

    // Wrong-kind calls.
    EXPECT_FALSE(emfToSvg(makeWmf(true)));
    EXPECT_FALSE(wmfToSvg(makeEmf()));

    // Counts that point beyond their record.
    QByteArray emf = makeEmf();
    // The search starts past the 88-byte header for a type stored as four little-endian bytes.
    // Byte 24 of that record is then raised to 0x7F.
    const qsizetype polygon = emf.indexOf(QByteArray("\x56\x00\x00\x00", 4), 88);
    ASSERT_GT(polygon, 0);
    emf[polygon + 24] = char(0x7F);
    EXPECT_FALSE(emfToSvg(emf));
    // An object index outside the handle table.
    QByteArray emf2 = makeEmf();
    emf2[56] = 1;
    EXPECT_FALSE(emfToSvg(emf2));
    // A description beyond the header record.
    QByteArray emf3 = makeEmf();
    emf3[64] = 100;
    emf3[68] = 88;
    EXPECT_FALSE(emfToSvg(emf3));
    // A WMF selecting an object that was never made.
    QByteArray wmf = makeWmf(false);
    // The offset is 18 header bytes, plus records of 10, 10 and 14 bytes, plus 6, which is 58.
    wmf[18 + 10 + 10 + 14 + 6] = 9; // parameter of the first SELECTOBJECT
    EXPECT_FALSE(wmfToSvg(wmf));
}

TEST(MetafileImport, RandomAndMutatedBytesNeverCrash)
{
    // A fixed seed makes every run draw the same bytes.
    QRandomGenerator rng(20261214);
    for (int i = 0; i < 300; ++i) {
        QByteArray junk(int(rng.bounded(1, 400)), Qt::Uninitialized);
        for (char &c : junk)
            c = char(rng.bounded(256));
        // Half of them carry a valid-looking header so that the readers go deeper.
        if (i % 2 == 0) {
            // Every fourth input starts with the EMF's first 88 bytes and the other even ones with
            // the placeable WMF's first 40. Both are clipped to the junk length.
            const QByteArray head = (i % 4 == 0) ? makeEmf().left(88) : makeWmf(true).left(40);
            junk.replace(0, qMin(head.size(), junk.size()), head.left(junk.size()));
        }
        (void)metafileInfo(junk);
        (void)metafileToSvg(junk);
    }
    const QByteArray fixtures[] = {makeEmf(), makeWmf(true), makeWmf(false), makeEmfWithBitmap(16),
                                   makeWmfWithBitmap(true)};
    for (int i = 0; i < 1000; ++i) {
        // Cycles through the five fixtures and overwrites one to four random bytes in each. Any
        // SVG produced is rendered too.
        QByteArray f = fixtures[i % 5];
        const int flips = 1 + int(rng.bounded(4));
        for (int k = 0; k < flips; ++k)
            f[int(rng.bounded(f.size()))] = char(rng.bounded(256));
        if (auto svg = metafileToSvg(f))
            (void)renderSvg(*svg, QSize(40, 20));
    }
    // Reaching this line without a crash is the whole check.
    SUCCEED();
}

TEST(MetafileImport, RenderSvgRejectsBadInput)
{
    EXPECT_TRUE(renderSvg(QByteArray("not svg"), QSize(10, 10)).isNull());
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                           "<rect width='10' height='10' fill='#000000'/></svg>";
    // An empty size gives a null image even for valid SVG.
    EXPECT_TRUE(renderSvg(svg, QSize()).isNull());
    const QImage img = renderSvg(svg, QSize(20, 20));
    ASSERT_EQ(img.size(), QSize(20, 20));
    // The 10 x 10 picture is scaled to 20 x 20, so the black rectangle covers (15,15).
    EXPECT_TRUE(near(img.pixel(15, 15), 0, 0, 0));
}

TEST(MetafileImport, WmfHeaderSizesAreSetFromTheRecords)
{
    // 28 bytes whose header claims a largest record of 4 G words: libwmf
    // would allocate gigabytes. It gets the sizes of the records found.
    Bytes hostile;
    hostile.u16(1);
    hostile.u16(9);
    hostile.u16(0x0300);
    hostile.u32(0x7FFFFFFF);  // file size in words
    hostile.u16(0);
    hostile.u32(0xFFFFFFFF);  // largest record in words
    hostile.u16(0);
    // The 18-byte header is followed by this 10-byte record: size 5 words, function 0, then four
    // zero bytes, for 28 bytes in all.
    hostile.u32(5);           // end-of-file record of 5 words
    hostile.u16(0);
    hostile.u32(0);
    ASSERT_EQ(hostile.d.size(), 28);
    // Bytes after the end record are dropped, which leaves 28.
    const auto checked = checkedWmf(hostile.d + QByteArray("trailing"));
    ASSERT_TRUE(checked.has_value());
    ASSERT_EQ(checked->size(), 28);
    auto u32 = [&](int at) {
        return uint32_t(uchar(checked->at(at))) | (uint32_t(uchar(checked->at(at + 1))) << 8)
               | (uint32_t(uchar(checked->at(at + 2))) << 16) | (uint32_t(uchar(checked->at(at + 3))) << 24);
    };
    // The file size becomes 14 words, that is 28 bytes / 2, and the largest record becomes 5, the
    // only record.
    EXPECT_EQ(u32(6), 14u);
    EXPECT_EQ(u32(12), 5u);
    wmfToSvg(hostile.d); // no picture to speak of, but no fault either

    // A sound file keeps its header, and a wrong largest-record field does
    // not change the picture.
    const QByteArray good = makeWmf(true);
    // A well-formed file comes back byte for byte.
    EXPECT_EQ(checkedWmf(good), good);
    QByteArray lying = good;
    Bytes patch{lying};
    // The placeable header takes 22 bytes, so 22 + 12 is the largest-record field.
    patch.put32(22 + 12, 0xFFFFFFF0);
    EXPECT_EQ(wmfToSvg(patch.d), wmfToSvg(good));
    // Dropping the last 6 bytes makes checkedWmf refuse the file.
    EXPECT_FALSE(checkedWmf(good.left(good.size() - 6)).has_value());
}
