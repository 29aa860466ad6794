// The old barcode encoders: value sequences, check digits and sizing as the
// object computes them, the bars read back by zxing-cpp, and the element
// sequences compared with zint's for the same data.
#include "common/BarcodeScan.h"

#include "legacy/BarCodeSymbols.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <zint.h>

using namespace oldbar;

namespace {

// Elements drawn side by side, scale pixels per strip pixel, with white room.
QImage draw(const Elements &e, int scale = 3)
{
    // The image is the strip's length plus 20 strip pixels of white on each side, all times scale.
    // Bars run from y 10 to 89 of its 100 rows.
    int length = 0;
    for (const Element &x : e)
        length += x.width;
    QImage img((length + 40) * scale, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    int at = 20 * scale;
    for (const Element &x : e) {
        if (x.bar)
            p.fillRect(at, 10, x.width * scale, 80, Qt::black);
        at += x.width * scale;
    }
    return img;
}

// Turns a module list into runs: a module of the same kind as the last run widens it by one, and
// any other starts a new run of width 1. For example, bar, bar, space gives a bar of 2 and a space
// of 1.
Elements fromModules(const std::vector<bool> &modules)
{
    Elements e;
    for (bool m : modules) {
        if (!e.empty() && e.back().bar == m)
            ++e.back().width;
        else
            e.push_back(Element{m, 1, true});
    }
    return e;
}

// zint's first row as runs of bars and spaces.
Elements zintRuns(int symbology, const QByteArray &data)
{
    // Only results below 5 are read; zint uses those for success and warnings, and on an error the
    // runs stay empty. Row 0 of encoded_data holds one bit per column, low bit first in each byte,
    // so column 10 is bit 2 of byte 1.
    zint_symbol *s = ZBarcode_Create();
    s->symbology = symbology;
    Elements e;
    if (ZBarcode_Encode(s, reinterpret_cast<const unsigned char *>(data.constData()), data.size()) < 5) {
        std::vector<bool> m;
        for (int col = 0; col < s->width; ++col)
            m.push_back((s->encoded_data[0][col >> 3] >> (col & 7)) & 1);
        e = fromModules(m);
    }
    ZBarcode_Delete(s);
    return e;
}

// Narrow/wide as 'n'/'w' with the bar/space kind, trailing spaces dropped.
std::string shape(Elements e, int narrow)
{
    // Trailing spaces are removed so a final gap on one side does not make the strings differ. Any
    // element wider than narrow counts as wide, so with narrow 1, widths 2 and 3 both give 'W' or
    // 'w'.
    while (!e.empty() && !e.back().bar)
        e.pop_back();
    std::string s;
    for (const Element &x : e)
        s += x.bar ? (x.width > narrow ? 'W' : 'N') : (x.width > narrow ? 'w' : 'n');
    return s;
}

std::vector<bool> modulesOf(const Elements &e)
{
    std::vector<bool> m;
    for (const Element &x : e)
        m.insert(m.end(), size_t(x.width), x.bar);
    return m;
}

TEST(OldBarcodeSymbols, MilsAndPixels)
{
    // The expected values fit 96 pixels per inch, rounded to nearest: 10 mils gives 0.96, so 1;
    // 400 gives 38.4, so 38; 2 pixels give 2000/96 = 20.83 mils.
    EXPECT_EQ(MilsToPixels(10), 1);
    EXPECT_EQ(MilsToPixels(400), 38);
    EXPECT_NEAR(PixelsToMils(2), 20.8333333, 1e-6);
}

TEST(OldBarcodeSymbols, FittingSettlesOnTheLargestModule)
{
    const struct {
        const char *name;
        std::function<int(int, int)> length;
        int n, w, q;
    } rows[] = {
        {"I2of5 1234", [](int n, int w) { return Interleaved2Of5Length(4, n, w); }, 7, 14, 24},
        {"Code39 AB", [](int n, int w) { return Code39Length(2, n, w); }, 5, 10, 20},
        {"Codabar 1234", [](int n, int w) { return CodaBarLength(4, n, w); }, 4, 8, 30},
    };
    for (const auto &r : rows) {
        // For each strip, FitStrip must choose the listed n, w and q and report n back as the
        // x-dimension in mils.
        const Fit f = FitStrip(r.length, 10.0, 2.0, true, true, 300);
        EXPECT_EQ(f.n, r.n) << r.name;
        EXPECT_EQ(f.w, r.w) << r.name;
        EXPECT_EQ(f.q, r.q) << r.name;
        EXPECT_NEAR(f.xDimension, PixelsToMils(r.n), 1e-9) << r.name;
    }
    // Nothing fits: the module from XDimension stays, the symbol is centred and cut.
    const Fit none = FitStrip([](int n, int w) { return Code39Length(40, n, w); }, 100.0, 2.0, true, true, 300);
    // n is the 100-mil XDimension in pixels, 9.6 rounded to 10, and q below zero goes with the
    // cut.
    EXPECT_EQ(none.n, 10);
    EXPECT_LT(none.q, 0);
    // EAN and UPC module fitting.
    EXPECT_EQ(FitModules(102, true, 300, 10).n, 2);
    EXPECT_EQ(FitModules(95, true, 300, 10).n, 2);
    EXPECT_EQ(FitModules(67, true, 300, 10).n, 3);
    EXPECT_EQ(FitModules(51, true, 300, 10).n, 5);
}

TEST(OldBarcodeSymbols, Code128ValueSequences)
{
    const struct {
        QByteArray data;
        bool ean;
        std::vector<int> values;
    } rows[] = {
        {"123456", false, {105, 12, 34, 56, 44}},
        {"12345", false, {105, 12, 34, 100, 21, 54}},
        {"abc", false, {104, 65, 66, 67, 90}},
        {"A1234B", false, {104, 33, 99, 12, 34, 100, 34, 78}},
        {QByteArray("AB\t"), false, {103, 33, 34, 73, 11}},
        {QByteArray("a\x01" "b"), false, {104, 65, 98, 65, 66, 0}},
        {QByteArray("\x01" "a\x02"), false, {103, 65, 98, 65, 66, 102}},
        {"0112345678901231", true, {105, 102, 1, 12, 34, 56, 78, 90, 12, 31, 74}},
    };
    // The last value of each row is the check: for "123456", 105 + 12×1 + 34×2 + 56×3 = 353, and
    // 353 mod 103 = 44.
    for (const auto &r : rows)
        EXPECT_EQ(Code128Values(r.data, r.ean), r.values) << r.data.toStdString();
}

TEST(OldBarcodeSymbols, CheckDigitsAndNumberSets)
{
    // The digits are weighted 1, 3, 1, 3 in turn: 26 from the odd places plus 3 × 22 from the even
    // ones is 92, so 8 completes 100.
    EXPECT_EQ(Ean("123456789012").data, QByteArray("1234567890128"));
    EXPECT_EQ(Ean("1234567").data, QByteArray("12345670"));
    EXPECT_EQ(Ean("12345678901A").data, QByteArray("12345678901A3"));
    EXPECT_EQ(UpcA("01234567890").data, QByteArray("012345678905"));
    EXPECT_EQ(UpcA("012345678901").data, QByteArray("012345678901")); // given, right or wrong
    EXPECT_EQ(UpcE("123456").data, QByteArray("1234565"));
    EXPECT_EQ(UpcE("1234567").data, QByteArray("12345675"));
    EXPECT_EQ(Ean("123456789012").modules.size(), 95u);
    EXPECT_EQ(Ean("1234567").modules.size(), 67u);
    EXPECT_EQ(UpcA("01234567890").modules.size(), 95u);
    EXPECT_EQ(UpcE("123456").modules.size(), 51u);
    EXPECT_TRUE(Ean("1234567890123456").modules.empty()); // length not accepted
    EXPECT_TRUE(UpcA("0123456789").modules.empty());
    EXPECT_TRUE(UpcA("0123456789A").modules.empty()); // the integer conversion fails

    // Postnet appends the digit that brings the digit sum to a multiple of ten: 15 gets 5 and 46
    // gets 4. Six digits against a length of 5 come back unchanged, while three digits still get
    // one (sum 6, digit 4).
    EXPECT_EQ(PostnetData("12345", 5), QByteArray("123455"));
    EXPECT_EQ(PostnetData("123456789", 9), QByteArray("1234567895"));
    EXPECT_EQ(PostnetData("12345678901", 11), QByteArray("123456789014"));
    EXPECT_EQ(PostnetData("123456", 5), QByteArray("123456"));
    EXPECT_EQ(PostnetData("123", 5), QByteArray("1234"));
}

TEST(OldBarcodeSymbols, BarsDecodeWithAnIndependentReader)
{
    const int n = 2, w = 4;
    const struct {
        const char *name;
        Elements e;
        QString text;
    } rows[] = {
        {"I2of5", oldbar::Interleaved2Of5("012345", n, w), QStringLiteral("012345")},
        {"Code39", oldbar::Code39("abc-12", n, w), QStringLiteral("ABC-12")},
        {"Code128", oldbar::Code128(Code128Values("A1234B", false), 2), QStringLiteral("A1234B")},
        {"Code128 shift", oldbar::Code128(Code128Values("Ab\tc", false), 2), QStringLiteral("Ab\tc")},
        {"Codabar", oldbar::CodaBar("1234", cbA, n, w), QStringLiteral("1234")}, // zxing drops A ... A
        {"EAN-13", fromModules(Ean("123456789012").modules), QStringLiteral("1234567890128")},
        {"EAN-8", fromModules(Ean("1234567").modules), QStringLiteral("12345670")},
        {"UPC-A", fromModules(UpcA("01234567890").modules), QStringLiteral("012345678905")},
        {"UPC-E", fromModules(UpcE("123456").modules), QStringLiteral("01234565")},
    };
    // Each strip is drawn at three pixels per strip pixel and must be read back by zxing with the
    // expected text.
    for (const auto &r : rows) {
        const scantest::Scan s = scantest::scan(draw(r.e));
        EXPECT_TRUE(s.ok) << r.name;
        EXPECT_EQ(s.text, r.text) << r.name;
    }
}

TEST(OldBarcodeSymbols, ElementsMatchZint)
{
    // Module for module where both choose the same encodation.
    EXPECT_EQ(modulesOf(oldbar::Code128(Code128Values("123456", false), 1)), modulesOf(zintRuns(BARCODE_CODE128, "123456")));
    EXPECT_EQ(modulesOf(oldbar::Code128(Code128Values("abc", false), 1)), modulesOf(zintRuns(BARCODE_CODE128, "abc")));
    EXPECT_EQ(Ean("123456789012").modules, modulesOf(zintRuns(BARCODE_EANX, "123456789012")));
    EXPECT_EQ(Ean("1234567").modules, modulesOf(zintRuns(BARCODE_EANX, "1234567")));
    EXPECT_EQ(UpcA("01234567890").modules, modulesOf(zintRuns(BARCODE_UPCA, "01234567890")));
    EXPECT_EQ(UpcE("123456").modules, modulesOf(zintRuns(BARCODE_UPCE, "123456")));
    // Narrow and wide elements where zint has its own ratio.
    EXPECT_EQ(shape(oldbar::Code39("AB-1", 1, 2), 1), shape(zintRuns(BARCODE_CODE39, "AB-1"), 1));
    // These are compared by narrow/wide shape only, and zint is given the Codabar start and stop A
    // in its data.
    EXPECT_EQ(shape(oldbar::Interleaved2Of5("1234", 1, 2), 1), shape(zintRuns(BARCODE_C25INTER, "1234"), 1));
    EXPECT_EQ(shape(oldbar::CodaBar("1234", cbA, 1, 2), 1), shape(zintRuns(BARCODE_CODABAR, "A1234A"), 1));
}

TEST(OldBarcodeSymbols, CharactersOutsideTheSetDrawNarrowElements)
{
    // Code 39 gives each character 9 elements plus a gap: 3 × 10 = 30, and elements 10 to 19 are
    // the '#' and its gap.
    const Elements e = oldbar::Code39("#", 1, 2);
    // "*", "#", "*", each with its gap: the middle character is all narrow.
    ASSERT_EQ(e.size(), 30u);
    for (int i = 10; i < 20; ++i)
        EXPECT_EQ(e[size_t(i)].width, 1) << i;
}

} // namespace
