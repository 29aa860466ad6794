// The picture object: its stream with pictures of every format, the clipped
// copy of the source picture, and its one drawing routine.
#include "objects/QV_DBImage.h"

#include "common/CanvasTestUtil.h"
#include "common/PictureFixtures.h"
#include "common/StreamBytes.h"
#include "platform/Canvas.h"
#include "platform/PublishedProperties.h"
#include "sheet/WorkLabel.h"

#include <QBuffer>
#include <QtEndian>
#include <gtest/gtest.h>

#include <memory>

using namespace picturefixtures;

namespace {

// Constructing this registers the picture class; load keeps one as a function-local static, so
// registration runs once, before the first stream is read.
struct Registered {
    Registered() { RegisterDBImageClass(); }
};

// Streams the object into an in-memory byte array with the platform's component writer; the tests
// compare these bytes directly, so any change in property order or encoding shows up as a
// mismatch.
QByteArray save(const TQV_DBImage &img)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    plat::writeComponent(buf, img);
    return bytes;
}

// Reads one component back from bytes. If the stream yields some other class, that object is
// deleted and an empty pointer is returned, so each caller's ASSERT_TRUE stops the test instead of
// using the wrong type.
std::unique_ptr<TQV_DBImage> load(const QByteArray &bytes)
{
    static Registered reg;
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    plat::Component *c = plat::readComponent(buf, nullptr);
    auto *img = dynamic_cast<TQV_DBImage *>(c);
    if (!img)
        delete c;
    return std::unique_ptr<TQV_DBImage>(img);
}

// The object drawn by its routine onto a white image of its size (or w x h).
QImage drawn(TQV_DBImage &img, int w = 0, int h = 0)
{
    // A zero width or height falls back to the object's own size, so drawn(img, 160, 80) on an 80
    // x 40 object draws into a target twice its size.
    QImage out = canvastest::blank(w ? w : img.Width(), h ? h : img.Height());
    plat::Canvas canvas(&out);
    img.DrawImage(canvas, out.rect());
    // Ends the canvas's painting before the image is returned, so every stroke is in the pixels
    // the caller reads.
    canvas.end();
    return out;
}

// Builds one binary property record: the name, the single byte 10, a 32-bit little-endian byte
// count, then the data itself.
QByteArray binary(const char *name, const QByteArray &data)
{
    streamtest::Bytes e;
    e.ss(name).raw({10});
    char len[4];
    qToLittleEndian<qint32>(qint32(data.size()), len);
    e.b.append(len, 4);
    e.b.append(data);
    return e.b;
}

} // namespace

TEST(QV_DBImageTest, ConstructionDefaults)
{
    TQV_DBImage img;
    EXPECT_EQ(img.ClipStyle(), csNone);
    EXPECT_EQ(img.WRoundClip(), 2.0);
    EXPECT_EQ(img.HRoundClip(), 2.0);
    EXPECT_TRUE(img.Picture().Empty());
    EXPECT_TRUE(img.SrcImage().Empty());
    EXPECT_FALSE(img.Fixed());
    EXPECT_FALSE(img.Stretch());
}

// Builds the stream by hand, property by property, in the order the writer uses, so the same bytes
// can be both read and expected back from save.
TEST(QV_DBImageTest, HandBuiltStreamReadsAndWritesBackByteForByte)
{
    const QByteArray jpeg = encode(twoColourImage(), "JPEG");
    char len[4];
    qToLittleEndian<qint32>(qint32(jpeg.size()), len);
    streamtest::Bytes e;
    e.raw({'T', 'P', 'F', '0'}).ss("TQV_DBImage").ss("");
    e.int8("Left", 10).int8("Top", 20).int8("Width", 80).int8("Height", 40);
    // The picture's data holds a graphic class name and its own little-endian length ahead of the
    // JPEG bytes, all wrapped again by binary with the outer length.
    e.b += binary("Picture.Data", QByteArray("\x0ATJPEGImage", 11) + QByteArray(len, 4) + jpeg);
    e.boolean("Stretch", true);
    e.str("FieldName", "PHOTO");
    e.str("FileName", "a.jpg");
    e.ext("mpWidth", 21.17);
    e.boolean("Fixed", true);
    e.ident("ClipStyle", "csNone");
    e.ext("WRoundClip", 2.0);
    e.ext("HRoundClip", 2.0);
    // Two zero bytes close the stream after the last property; save must also emit them for the
    // byte compare below to pass.
    e.raw({0, 0});

    auto img = load(e.b);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->Picture().Kind(), plat::GraphicKind::Jpeg);
    // twoColourImage is 40 x 20, so the width read back from the JPEG is 40.
    EXPECT_EQ(img->Picture().Width(), 40);
    EXPECT_TRUE(img->Stretch());
    EXPECT_TRUE(img->Fixed());
    EXPECT_EQ(img->FieldName(), QStringLiteral("PHOTO"));
    EXPECT_DOUBLE_EQ(img->mpWidth(), 21.17);
    // Writing the loaded object again must reproduce the hand-built stream exactly, values and
    // order included.
    EXPECT_EQ(save(*img), e.b);
}

TEST(QV_DBImageTest, EveryFormatSurvivesSaveAndOpen)
{
    for (const FormatCase &f : availableFormats()) {
        SCOPED_TRACE(f.name);
        TQV_DBImage img;
        img.SetBounds(0, 0, 80, 40);
        img.SetStretch(true);
        ASSERT_TRUE(img.Picture().LoadFromBytes(f.bytes));
        const QByteArray first = save(img);
        auto back = load(first);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Picture().Kind(), img.Picture().Kind());
        // The second save must equal the first, so a format cannot change its bytes on each round
        // trip.
        EXPECT_EQ(save(*back), first);
        const QImage a = drawn(img), b = drawn(*back);
        EXPECT_EQ(a, b);
        // At 80 x 40 stretched, (40, 20) is the centre; a non-white pixel there shows the loaded
        // picture really painted.
        EXPECT_NE(a.pixel(40, 20), QColor(Qt::white).rgb());
    }
}

TEST(QV_DBImageTest, EllipseClipLeavesTheCornersEmpty)
{
    TQV_DBImage img;
    QImage src(200, 100, QImage::Format_RGB32);
    src.fill(Qt::red);
    img.SetClipStyle(csEllipse);
    // Setting the source rebuilds Picture as a metafile the size of the source, 200 x 100, with
    // the clip applied.
    img.SrcImage().SetBitmap(src);
    ASSERT_TRUE(img.Picture().IsMetafile());
    EXPECT_EQ(img.Picture().Width(), 200);
    EXPECT_EQ(img.Picture().Height(), 100);
    img.SetBounds(0, 0, 200, 100);
    img.SetStretch(true);
    QImage out = canvastest::blank(200, 100);
    // Green rather than white shows the clipped corners are left untouched, not painted white.
    out.fill(Qt::green);
    {
        // The canvas lives in its own block, so it is destroyed and painting is finished before
        // the pixels are checked.
        plat::Canvas canvas(&out);
        img.DrawImage(canvas, out.rect());
    }
    EXPECT_EQ(out.pixelColor(1, 1), QColor(Qt::green));
    EXPECT_EQ(out.pixelColor(198, 98), QColor(Qt::green));
    EXPECT_EQ(out.pixelColor(100, 50), QColor(Qt::red));
    // (2, 50) lies on the left edge at half height, where the ellipse reaches the box, so it is
    // inside the clip.
    EXPECT_EQ(out.pixelColor(2, 50), QColor(Qt::red));
}

TEST(QV_DBImageTest, RoundClipCornerIsEightSourcePixels)
{
    TQV_DBImage img;
    QImage src(100, 100, QImage::Format_RGB32);
    src.fill(Qt::red);
    img.SetClipStyle(csRoundRect);
    img.SrcImage().SetBitmap(src);
    img.SetBounds(0, 0, 100, 100);
    img.SetStretch(true);
    QImage out = canvastest::blank(100, 100);
    out.fill(Qt::green);
    {
        plat::Canvas canvas(&out);
        img.DrawImage(canvas, out.rect());
    }
    // Corner ellipse 8 x 8: the corner pixel is cut, (4, 0) and (0, 4) are in.
    EXPECT_EQ(out.pixelColor(0, 0), QColor(Qt::green));
    // (5, 0) and (0, 5) lie just past the 8 x 8 corner ellipse, which cuts only the very corner
    // pixel.
    EXPECT_EQ(out.pixelColor(5, 0), QColor(Qt::red));
    EXPECT_EQ(out.pixelColor(0, 5), QColor(Qt::red));
    EXPECT_EQ(out.pixelColor(50, 50), QColor(Qt::red));
}

// With no source yet, setting a clip style leaves the loaded bitmap in Picture as it is and
// triggers no rebuild.
TEST(QV_DBImageTest, EmptySourceKeepsThePictureAndEqualValuesDoNotRebuild)
{
    TQV_DBImage img;
    img.Picture().SetBitmap(twoColourImage());
    img.SetClipStyle(csEllipse);
    EXPECT_EQ(img.Picture().Kind(), plat::GraphicKind::Bitmap);
    EXPECT_EQ(img.RebuildCount(), 0);

    img.SrcImage().SetBitmap(twoColourImage());
    const int n = img.RebuildCount();
    // Setting the values already held, 2.0 and csEllipse, must not count a rebuild; only a real
    // change, 2.0 to 3.0, adds exactly one.
    img.SetWRoundClip(2.0);
    img.SetClipStyle(csEllipse);
    EXPECT_EQ(img.RebuildCount(), n);
    img.SetWRoundClip(3.0);
    EXPECT_EQ(img.RebuildCount(), n + 1);
}

TEST(QV_DBImageTest, ClippedSourceSurvivesSaveAndOpen)
{
    TQV_DBImage img;
    img.SetBounds(5, 5, 40, 20);
    img.SetStretch(true);
    img.SetClipStyle(csEllipse);
    img.SrcImage().LoadFromBytes(encode(twoColourImage(), "PNG"));
    const QByteArray first = save(img);
    auto back = load(first);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ClipStyle(), csEllipse);
    // The source keeps its own PNG format through the stream, while Picture comes back as the
    // clipped metafile.
    EXPECT_EQ(back->SrcImage().Kind(), plat::GraphicKind::Png);
    EXPECT_TRUE(back->Picture().IsMetafile());
    EXPECT_EQ(drawn(*back), drawn(img));
    EXPECT_EQ(save(*back), first);
}

TEST(QV_DBImageTest, DrawingFollowsStretchCentreAndTheTargetScale)
{
    TQV_DBImage img;
    img.SetBounds(0, 0, 80, 40);
    img.Picture().SetBitmap(twoColourImage()); // 40 x 20
    // Own size at the top left.
    QImage a = drawn(img);
    EXPECT_EQ(a.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(a.pixelColor(30, 5), QColor(Qt::blue));
    EXPECT_EQ(a.pixelColor(60, 30), QColor(Qt::white));
    // Stretched over the object.
    img.SetStretch(true);
    QImage b = drawn(img);
    // Stretched over 80 x 40, the colour boundary moves to x 40.
    EXPECT_EQ(b.pixelColor(30, 30), QColor(Qt::red));
    EXPECT_EQ(b.pixelColor(60, 30), QColor(Qt::blue));
    // Twice the object's size (a print or preview at another scale).
    QImage c = drawn(img, 160, 80);
    // In a 160 x 80 target the boundary moves to x 80, so the picture follows the target's size
    // and not the object's.
    EXPECT_EQ(c.pixelColor(70, 70), QColor(Qt::red));
    EXPECT_EQ(c.pixelColor(90, 10), QColor(Qt::blue));
    // Centred at its own size.
    img.SetStretch(false);
    img.SetCenter(true);
    QImage d = drawn(img);
    EXPECT_EQ(d.pixelColor(5, 5), QColor(Qt::white));
    // Centred, the 40 x 20 picture starts at (20, 10), so (5, 5) is white and (25, 15) red.
    EXPECT_EQ(d.pixelColor(25, 15), QColor(Qt::red));
}

TEST(QV_DBImagePrintTest, DrawsIntoATargetRunningUpwards)
{
    // 0.1 mm with y up, as pages are composed for the printer.
    for (bool stretch : {true, false}) {
        SCOPED_TRACE(stretch);
        TQV_DBImage img;
        img.SetBounds(0, 0, 40, 20);
        img.SetStretch(stretch);
        img.Picture().SetBitmap(twoColourImage()); // 40 x 20, its own size
        // At 254 dots per inch, one 0.1 mm unit is one pixel, so QRect(10, -10, 40, -20) covers
        // pixels x 10 to 50 and y 10 to 30.
        QImage out = canvastest::blank(100, 100, 254);
        {
            plat::Canvas canvas(&out);
            canvas.SetMapMode(plat::MM_LOMETRIC);
            img.DrawImage(canvas, QRect(10, -10, 40, -20));
        }
        EXPECT_EQ(out.pixelColor(15, 15), QColor(Qt::red));
        EXPECT_EQ(out.pixelColor(45, 25), QColor(Qt::blue));
        // (55, 15) lies right of the target and (15, 35) below it, so both must stay white whether
        // or not the picture is stretched.
        EXPECT_EQ(out.pixelColor(55, 15), QColor(Qt::white));
        EXPECT_EQ(out.pixelColor(15, 35), QColor(Qt::white));
    }
}

// Preview draws with y down into QRect(10, 10, 40, 20) and print draws with y up into its mirror,
// so the same pixels must come out of both paths.
TEST(QV_DBImagePrintTest, GifGoesThroughABitmapForThePrinterOnly)
{
    TQV_WorkLabel workLabel;
    TQV_DBImage img;
    img.SetBounds(0, 0, 40, 20);
    img.SetStretch(true);
    ASSERT_TRUE(img.Picture().LoadFromBytes(redGif()));
    for (bool preview : {false, true}) {
        SCOPED_TRACE(preview);
        // A new compose context for each pass, carrying only the preview flag that differs between
        // the two.
        SheetComposeContext context{workLabel, QStringLiteral("0")};
        context.preview = preview;
        QImage out = canvastest::blank(100, 100, 254);
        {
            plat::Canvas canvas(&out);
            if (!preview)
                canvas.SetMapMode(plat::MM_LOMETRIC);
            img.DrawComposed(canvas, preview ? QRect(10, 10, 40, 20) : QRect(10, -10, 40, -20), context);
        }
        EXPECT_EQ(out.pixelColor(30, 20), QColor(Qt::red));
        EXPECT_EQ(out.pixelColor(60, 20), QColor(Qt::white));
        EXPECT_EQ(out.pixelColor(30, 35), QColor(Qt::white));
    }
}
