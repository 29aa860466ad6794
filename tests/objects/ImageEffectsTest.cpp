// The image effects, pixel by pixel on small pictures.
#include "objects/ImageEffects.h"

#include "objects/ProEffectImage.h"
#include "objects/QV_EffectImage.h"

#include <gtest/gtest.h>

using namespace ImageEffects;

namespace {

// Builds an RGB32 picture of one colour; RGB32 keeps every pixel at four bytes, which is the
// layout ch reads.
QImage solid(int w, int h, QRgb c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// A picture whose pixels all differ: (x*37 + y*11) for blue, etc.
QImage pattern(int w, int h)
{
    // RGB32 again, for ch; the "& 0xFF" wraps each channel back into 0..255, so wide or tall
    // patterns still give valid colours.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 53 + y * 7) & 0xFF, (x * 13 + y * 29) & 0xFF, (x * 37 + y * 11) & 0xFF));
    return img;
}

// Reads the raw byte at offset 4*x + c of row y, so it only fits four-byte formats such as RGB32;
// callers keep x and y inside the picture.
int ch(const QImage &img, int x, int y, int c) // c: 0 blue, 1 green, 2 red
{
    return img.constScanLine(y)[4 * x + c];
}

} // namespace

// Table-driven: each case runs one point effect on a uniform 3 x 3 grey and checks the three
// channels of the centre pixel. Invert maps 10 to 245 (255 - 10), Posterize 256 splits at 128/129
// into 0 and 255, and the amounts 0 of Posterize and SplitLight leave the value as it was.
TEST(ImageEffectsTest, PointEffectsFollowTheirFormulas)
{
    // effect is a plain function pointer, so every lambda in the table must capture nothing;
    // effects that return a new picture assign it back through the reference.
    const struct {
        const char *name;
        void (*effect)(QImage &);
        int in, out;
    } cases[] = {
        {"invert", [](QImage &i) { Invert(i); }, 10, 245},
        {"contrast keeps 127", [](QImage &i) { Contrast(i, 255); }, 127, 127},
        {"contrast pushes 128 up", [](QImage &i) { Contrast(i, 255); }, 128, 129},
        {"contrast pulls 27 down", [](QImage &i) { Contrast(i, 51); }, 27, 7},
        {"lightness", [](QImage &i) { Lightness(i, 100); }, 55, 133},
        {"darkness", [](QImage &i) { Darkness(i, 100); }, 200, 122},
        {"posterize 256 low", [](QImage &i) { i = Posterize(i, 256); }, 128, 0},
        {"posterize 256 high", [](QImage &i) { i = Posterize(i, 256); }, 129, 255},
        {"posterize 3", [](QImage &i) { i = Posterize(i, 3); }, 100, 99},
        {"posterize 0 changes nothing", [](QImage &i) { i = Posterize(i, 0); }, 100, 100},
        {"split light once", [](QImage &i) { SplitLight(i, 1); }, 128, 181},
        {"split light none", [](QImage &i) { SplitLight(i, 0); }, 128, 128},
        {"solorize above", [](QImage &i) { i = Solorize(i, 100); }, 101, 154},
        {"solorize at", [](QImage &i) { i = Solorize(i, 100); }, 100, 100},
    };
    for (const auto &c : cases) {
        // Names the failing case in the gtest output, since all cases share one loop.
        SCOPED_TRACE(c.name);
        QImage img = solid(3, 3, qRgb(c.in, c.in, c.in));
        c.effect(img);
        // k runs over blue, green and red, so a grey input must stay grey.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(ch(img, 1, 1, k), c.out);
    }
}

TEST(ImageEffectsTest, GreyWeighsRedMostAndBlueLeast)
{
    QImage red = solid(1, 1, qRgb(200, 0, 0)), blue = solid(1, 1, qRgb(0, 0, 200));
    GrayScale(red);
    GrayScale(blue);
    EXPECT_EQ(ch(red, 0, 0, 0), 60); // 0.30 x 200
    // GrayScale writes the same value to every channel: red equals the blue already checked.
    EXPECT_EQ(ch(red, 0, 0, 2), 60);
    EXPECT_EQ(ch(blue, 0, 0, 1), 22); // 0.11 x 200
}

TEST(ImageEffectsTest, SaturationEndsAndNoise)
{
    QImage a = solid(2, 2, qRgb(200, 100, 30));
    // Saturation 255 must leave the colour exactly as it was.
    Saturation(a, 255);
    EXPECT_EQ(a.pixel(0, 0), qRgb(200, 100, 30));
    // Saturation 0 gives 110 on every channel, which equals the plain mean (200 + 100 + 30) / 3
    // and not the weighted grey of GrayScale.
    Saturation(a, 0);
    EXPECT_EQ(a.pixel(1, 1), qRgb(110, 110, 110));

    // A fixed seed keeps the noise, and so this test, the same from run to run.
    QRandomGenerator random(7);
    QImage mono = solid(20, 20, qRgb(100, 100, 100));
    AddMonoNoise(mono, 30, random);
    bool varied = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            // Mono noise moves all channels together: blue always equals red.
            EXPECT_EQ(ch(mono, x, y, 0), ch(mono, x, y, 2));
            // With amount 30 around 100 the accepted range is 85..114, i.e. 15 below and 14 above
            // the start.
            EXPECT_GE(ch(mono, x, y, 0), 85);
            EXPECT_LE(ch(mono, x, y, 0), 114);
            // Guards against noise that changes no pixel at all.
            varied |= ch(mono, x, y, 0) != 100;
        }
    EXPECT_TRUE(varied);
    // Start values near the channel ends; green may rise at most to 5 + 14 = 19 and red fall at
    // most to 250 - 15 = 235, the same spread as the mono case.
    QImage colour = solid(20, 20, qRgb(250, 5, 100));
    AddColorNoise(colour, 30, random);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            EXPECT_LE(ch(colour, x, y, 1), 19);
            EXPECT_GE(ch(colour, x, y, 2), 235);
        }
}

TEST(ImageEffectsTest, NeighbourhoodEffects)
{
    // Anti-alias: the mean of the four edge neighbours, upper and left already new.
    QImage img = solid(3, 3, qRgb(0, 0, 0));
    // Only the upper and lower neighbours of the centre are lit, so the centre becomes (40 + 80 +
    // 0 + 0) / 4 = 30.
    img.setPixel(1, 0, qRgb(40, 40, 40));
    img.setPixel(1, 2, qRgb(80, 80, 80));
    AntiAlias(img);
    EXPECT_EQ(ch(img, 1, 1, 0), 30);
    // A 2 x 2 picture has no pixel with four neighbours, so the anti-alias must return it
    // unchanged.
    QImage tiny = pattern(2, 2), tinyCopy = tiny;
    AntiAlias(tiny);
    EXPECT_EQ(tiny, tinyCopy);

    // Emboss: (v(x,y) + 255 - v(x+3,y+1)) div 2; the last row and three columns stay.
    QImage e = pattern(6, 3), before = e;
    Emboss(e);
    // Green of (0,0) against its partner (3,1).
    EXPECT_EQ(ch(e, 0, 0, 1), (ch(before, 0, 0, 1) + 255 - ch(before, 3, 1, 1)) / 2);
    // (2,1) is the last column and row that still has a partner at (5,2).
    EXPECT_EQ(ch(e, 2, 1, 2), (ch(before, 2, 1, 2) + 255 - ch(before, 5, 2, 2)) / 2);
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(e.pixel(x, 2), before.pixel(x, 2));
    for (int x = 3; x < 6; ++x)
        EXPECT_EQ(e.pixel(x, 0), before.pixel(x, 0));

    // Mosaic 2: runs take the band's first row at the run's first pixel.
    QImage m = pattern(5, 3), mb = m;
    Mosaic(m, 2);
    // (1,1) lies in band rows 0..1 and run columns 0..1, so it takes the run's first pixel (0,0).
    EXPECT_EQ(m.pixel(1, 1), mb.pixel(0, 0));
    // (3,0) is in the run starting at column 2.
    EXPECT_EQ(m.pixel(3, 0), mb.pixel(2, 0));
    // With 5 columns and 3 rows, (4,2) starts its own one-pixel run in its own band, so it keeps
    // its value.
    EXPECT_EQ(m.pixel(4, 2), mb.pixel(4, 2));
    QImage m1 = pattern(5, 3);
    Mosaic(m1, 1);
    // Mosaic 1 makes every pixel its own block, i.e. no change.
    EXPECT_EQ(m1, mb);
}

TEST(ImageEffectsTest, BlursStayInsideThePicture)
{
    QImage img = pattern(4, 3), before = img;
    // Amount 0 must leave the picture as it was.
    SplitBlur(img, 0);
    EXPECT_EQ(img, before);
    // Amount 1 at (1,1): rows 0 and 2, columns 0 and 2.
    SplitBlur(img, 1);
    // The upper samples are read from img after the pass and the lower ones from before, because
    // rows above (1,1) are already rewritten when it is computed.
    EXPECT_EQ(ch(img, 1, 1, 0),
              (ch(img, 0, 0, 0) + ch(before, 0, 2, 0) + ch(img, 2, 0, 0) + ch(before, 2, 2, 0)) / 4);
    // Amounts beyond the picture read only inside it (a sanitizer build traps otherwise).
    for (int amount : {3, 4, 10, 1000}) {
        QImage big = pattern(4, 3);
        SplitBlur(big, amount);
        GaussianBlur(big, 2);
    }
    QImage one = pattern(1, 1), oneBefore = one;
    // A single pixel has no neighbours to mix, so even amount 5 keeps it.
    SplitBlur(one, 5);
    EXPECT_EQ(one, oneBefore);
}

TEST(ImageEffectsTest, TwistWithAVeryLargeAmountTurnsAQuarter)
{
    const QImage src = pattern(9, 9);
    // The expectation maps (x,y) to the source pixel (8 - y, x): a full quarter turn of the 9 x 9
    // picture.
    const QImage t = Twist(src, 1000000000);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            ASSERT_EQ(t.pixel(x, y), src.pixel(8 - y, x)) << x << "," << y;
    // A strong twist samples inside the picture too.
    const QImage strong = Twist(pattern(7, 5), 1);
    // Only the size is checked; the point is that the strong twist runs without reading outside.
    EXPECT_EQ(strong.size(), QSize(7, 5));
}

TEST(ImageEffectsTest, FishEyeKeepsTheCentreAndSurvivesItsSingularPoint)
{
    const QImage src = pattern(10, 10);
    const QImage f = FishEye(src, 1);
    // The centre (5,5) of a 10 x 10 picture keeps its source value.
    EXPECT_EQ(f.pixel(5, 5), src.pixel(5, 5));
    // Amount 1 on a picture three times as high as wide meets r1 = rmax.
    const QImage tall = pattern(4, 20);
    const QImage t = FishEye(tall, 1);
    // The tall picture checks only that the effect finishes with an unchanged size.
    EXPECT_EQ(t.size(), tall.size());
}

TEST(ImageEffectsTest, TileShrinksTheSourceIntoAGrid)
{
    // Left 11 columns red, right 11 blue, 21 rows high.
    QImage src = solid(22, 21, qRgb(0, 0, 255));
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 11; ++x)
            src.setPixel(x, y, qRgb(255, 0, 0));
    const QImage t = Tile(src, 2); // tiles of 11 x 10
    // Amount 2 gives a 2 x 2 grid of half-size copies: (2,2) falls in the left half of the first
    // tile, (9,2) in its right half, and (13,12), (20,12) repeat this in the lower right tile, 11
    // columns and 10 rows on.
    EXPECT_EQ(t.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(t.pixel(9, 2), qRgb(0, 0, 255));
    EXPECT_EQ(t.pixel(13, 12), qRgb(255, 0, 0));
    EXPECT_EQ(t.pixel(20, 12), qRgb(0, 0, 255));
    EXPECT_EQ(t.pixel(5, 20), src.pixel(5, 20)); // the strip the tiles miss
    for (int amount : {0, 5}) // tiles below 5 pixels: unchanged
        EXPECT_EQ(Tile(src, amount), src);
    // Halving 8 x 8 to 4 x 4; the corner keeps the source corner.
    const QImage small = SmoothResize(pattern(8, 8), 4, 4);
    EXPECT_EQ(small.size(), QSize(4, 4));
    EXPECT_EQ(small.pixel(0, 0), pattern(8, 8).pixel(0, 0));
}

TEST(ImageEffectsTest, SpotLightDarkensInsideAndBlackensOutside)
{
    QImage img = solid(40, 40, qRgb(200, 200, 200));
    SpotLight(img, 100, QRect(QPoint(10, 10), QPoint(30, 30)));
    // Inside the rectangle 200 becomes 122, the same value Darkness 100 gives in the first test.
    EXPECT_EQ(img.pixel(20, 20), qRgb(122, 122, 122));
    EXPECT_EQ(img.pixel(2, 2), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(10, 20), qRgb(0, 0, 0)); // the outline
}

TEST(ImageEffectsTest, TraceMarksColourEdges)
{
    // Left half white, right half grey: the forward sweep marks along the edge.
    QImage img = solid(6, 4, qRgb(255, 255, 255));
    for (int y = 0; y < 4; ++y)
        for (int x = 3; x < 6; ++x)
            img.setPixel(x, y, qRgb(128, 128, 128));
    QImage zero = img;
    Trace(zero, 0);
    // Amount 0 leaves the picture unchanged.
    EXPECT_EQ(zero, img);
    QImage one = img;
    Trace(one, 1);
    EXPECT_EQ(one.pixel(2, 0), qRgb(0, 0, 0)); // first edge: (x, y) marked, tb = grey
    EXPECT_EQ(one.pixel(2, 1), qRgb(0, 0, 0)); // later edges: M(x, y) differs from tb, so (x, y)
    EXPECT_EQ(one.pixel(3, 1), qRgb(128, 128, 128));
    EXPECT_EQ(one.pixel(2, 3), qRgb(255, 255, 255)); // the last row: backward sweep only
    EXPECT_EQ(one.pixel(0, 0), qRgb(255, 255, 255));
    QImage two = img;
    Trace(two, 2);
    // Amount 2 also marks the last row, which amount 1 leaves white.
    EXPECT_EQ(two.pixel(2, 3), qRgb(0, 0, 0));
    QImage ten = img;
    Trace(ten, 10);
    // On this picture any amount from 2 on gives the same result as 2.
    EXPECT_EQ(ten, two);
    // Narrow pictures read only inside.
    for (int w : {1, 2}) {
        // Widths 1 and 2 leave no room for neighbours; nothing is checked, the call only has to
        // finish.
        QImage narrow = pattern(w, 5);
        Trace(narrow, 3);
    }
}

TEST(ImageEffectsTest, TurnsAndMirrors)
{
    const QImage src = pattern(3, 2);
    const QImage left = TurnLeft(src), right = TurnRight(src);
    EXPECT_EQ(left.size(), QSize(2, 3));
    EXPECT_EQ(left.pixel(0, 2), src.pixel(0, 0));  // (x, y) -> (y, W-1-x)
    EXPECT_EQ(right.pixel(1, 0), src.pixel(0, 0)); // (x, y) -> (H-1-y, x)
    // Two left turns and two right turns are both a half turn.
    EXPECT_EQ(TurnLeft(TurnLeft(src)), TurnRight(TurnRight(src)));
    // Mirroring left-right in width 3 maps column x to 2 - x; top-bottom in height 2 maps row y to
    // 1 - y.
    EXPECT_EQ(MirrorLeftRight(src).pixel(2, 1), src.pixel(0, 1));
    EXPECT_EQ(MirrorTopBottom(src).pixel(1, 0), src.pixel(1, 1));
}

TEST(ImageEffectsTest, ControlsWorkOnTheirBitmap)
{
    TProEffectImage pro;
    // The bitmap is given as RGB888; the check below expects the control to hand back RGB32.
    pro.SetBitmap(solid(4, 4, qRgb(10, 20, 30)).convertToFormat(QImage::Format_RGB888));
    pro.Effect_Invert();
    EXPECT_EQ(pro.Bitmap().format(), QImage::Format_RGB32);
    // Each channel becomes 255 minus its value: 10, 20, 30 turn into 245, 235, 225.
    EXPECT_EQ(pro.Bitmap().pixel(0, 0), qRgb(245, 235, 225));
    pro.Effect_Posterize(256);
    // All three inverted channels are above 128, so Posterize 256 lifts each to 255.
    EXPECT_EQ(pro.Bitmap().pixel(0, 0), qRgb(255, 255, 255));
    TQV_EffectImage fx;
    fx.SetBitmap(solid(2, 2, qRgb(55, 55, 55)));
    // Lightness 100 on 55 gives 133 as in the first test; Contrast 255 then pushes it to the 139
    // checked below.
    fx.Effect_Ligthness(100);
    fx.Effect_Contrast(255);
    EXPECT_EQ(fx.Bitmap().pixel(0, 0), qRgb(139, 139, 139));
}
