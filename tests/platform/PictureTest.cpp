#include "platform/Picture.h"
#include "platform/LargePicture.h"

#include "common/PictureFixtures.h"
#include "platform/Canvas.h"
#include "platform/ComponentStream.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace plat;
using namespace picturefixtures;

namespace {

QByteArray shortString(const char *s)
{
    return char(qstrlen(s)) + QByteArray(s);
}

QByteArray withLength(const QByteArray &b)
{
    char len[4];
    qToLittleEndian<qint32>(qint32(b.size()), len);
    return QByteArray(len, 4) + b;
}

} // namespace

TEST(PictureTest, EachFormatLoadsAndStreamsUnderItsClassName)
{
    const struct {
        const char *name;
        GraphicKind kind;
        const char *cls;
        bool lengthFirst;
    } expect[] = {{"BMP", GraphicKind::Bitmap, "TBitmap", true},    {"JPEG", GraphicKind::Jpeg, "TJPEGImage", true},
                  {"GIF", GraphicKind::Gif, "TGIFImage", true},     {"PNG", GraphicKind::Png, "TPngImage", false},
                  {"EMF", GraphicKind::Metafile, "TMetafile", false}, {"WMF", GraphicKind::Metafile, "TMetafile", false}};
    const auto files = allFormats();
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].name);
        if (!formatAvailable(files[i]))
            continue;
        Picture p;
        ASSERT_TRUE(p.LoadFromBytes(files[i].bytes));
        EXPECT_EQ(p.Kind(), expect[i].kind);
        EXPECT_GT(p.Width(), 0);
        const QByteArray data = p.Data();
        EXPECT_TRUE(data.startsWith(shortString(expect[i].cls)));
        if (expect[i].kind != GraphicKind::Bitmap) {
            // The file goes in as it was read.
            const QByteArray body = data.mid(1 + qstrlen(expect[i].cls));
            EXPECT_EQ(expect[i].lengthFirst ? withLength(files[i].bytes) : files[i].bytes, body);
        }
        Picture back;
        back.SetData(data);
        EXPECT_EQ(back.Kind(), p.Kind());
        EXPECT_EQ(back.Width(), p.Width());
        EXPECT_EQ(back.Height(), p.Height());
        EXPECT_EQ(back.Data(), data);
        const QImage a = p.ToBitmap(), b = back.ToBitmap();
        EXPECT_EQ(a.size(), b.size());
        EXPECT_EQ(a.pixel(a.width() / 4, a.height() / 2), b.pixel(b.width() / 4, b.height() / 2));
    }
}

TEST(PictureTest, RasterDataIsReadWithOrWithoutItsLength)
{
    const QByteArray png = encode(twoColourImage(), "PNG");
    const QByteArray jpeg = encode(twoColourImage(), "JPEG");
    for (const QByteArray &data : {shortString("TPngImage") + png, shortString("TPNGObject") + withLength(png),
                                   shortString("TJPEGImage") + jpeg, shortString("TGIFImage") + redGif()}) {
        Picture p;
        ASSERT_NO_THROW(p.SetData(data));
        EXPECT_FALSE(p.Empty());
    }
}

TEST(PictureTest, EmfTakesTheSizeOfItsFrame)
{
    Picture p;
    ASSERT_TRUE(p.LoadFromBytes(metafilefixtures::makeEmf()));
    // Frame 50 x 25 mm at 96 per inch.
    EXPECT_EQ(p.Width(), 189);
    EXPECT_EQ(p.Height(), 94);
    const QImage img = p.ToBitmap();
    // The green rectangle at (50,20)-(150,80) of 200 x 100.
    const QColor c = img.pixelColor(img.width() / 2, img.height() / 2);
    EXPECT_GT(c.green(), 150);
    EXPECT_LT(c.red(), 60);
}

TEST(PictureTest, DamagedDataIsAReadErrorAndLeavesThePicture)
{
    const QByteArray png = encode(twoColourImage(), "PNG");
    QByteArray bigLength = shortString("TJPEGImage");
    bigLength += withLength(QByteArray(10, 'x')).left(4);
    const QByteArray cases[] = {
        QByteArray("\x20TBit", 5),                               // name longer than the data
        shortString("TBitmap") + "\x01\x02",                      // length cut short
        shortString("TBitmap") + withLength("BMxx"),              // not a bitmap
        bigLength,                                                // length beyond the data
        shortString("TIcon") + png,                               // unknown class
        shortString("TMetafile") + "VLMF",                        // cut metafile
        shortString("TMetafile") + metafilefixtures::makeEmf().left(60), // cut EMF
        shortString("TPngImage") + png.left(30),                  // cut PNG
    };
    for (const QByteArray &data : cases) {
        Picture p;
        p.SetBitmap(twoColourImage());
        EXPECT_THROW(p.SetData(data), StreamReadError) << data.toHex().toStdString();
        EXPECT_EQ(p.Kind(), GraphicKind::Bitmap);
        EXPECT_EQ(p.Width(), 40);
    }
}

TEST(PictureTest, RecordedMetafileStreamsAsOurs)
{
    Metafile mf;
    mf.SetWidth(30);
    mf.SetHeight(20);
    {
        MetafileCanvas c(mf);
        c.Brush().SetColor(clRed);
        c.Rectangle(0, 0, 30, 20);
    }
    Picture p;
    p.SetMetafile(mf);
    Picture back;
    back.SetData(p.Data());
    ASSERT_TRUE(back.IsMetafile());
    EXPECT_EQ(back.Width(), 30);
    EXPECT_EQ(back.ToBitmap().pixelColor(15, 10), QColor(Qt::red));
}

TEST(PictureTest, ChangesAreNotified)
{
    Picture p;
    int n = 0;
    p.onChange = [&] { ++n; };
    p.SetBitmap(twoColourImage());
    p.LoadFromBytes(redGif());
    EXPECT_FALSE(p.LoadFromBytes("nothing"));
    p.Clear();
    EXPECT_EQ(n, 3);
}

// Every save and undo step writes a bitmap's data: a large bitmap is
// encoded once, and again only after it changed.
TEST(PictureTest, ABitmapIsEncodedOnceUntilItChanges)
{
    Picture p;
    p.SetBitmap(twoColourImage());
    const QByteArray first = p.Data();
    EXPECT_EQ(p.Data().constData(), first.constData());
    Picture copy(p);
    EXPECT_EQ(copy.Data(), first);
    QImage turned = twoColourImage().transformed(QTransform().rotate(90));
    p.SetBitmap(turned);
    const QByteArray second = p.Data();
    EXPECT_NE(second, first);
    Picture back;
    back.SetData(second);
    EXPECT_EQ(back.Image().size(), turned.size());
    p.Clear();
    EXPECT_TRUE(p.Data().isEmpty());
}

// The fuzz harness's seeds are picture data of our own writer, one per
// format (fuzz_seeds writes them).
TEST(PictureTest, FuzzSeedsAreReadableData)
{
    const QString folder = QStringLiteral(VL_SOURCE_DIR "/tests/fuzz/corpus/Picture");
    // One seed a format (the corpus also keeps inputs the harness found).
    const QStringList seeds = {QStringLiteral("bmp.data"), QStringLiteral("jpeg.data"), QStringLiteral("gif.data"),
                               QStringLiteral("png.data"), QStringLiteral("emf.data"), QStringLiteral("wmf.data")};
    for (const QString &name : seeds) {
        QFile in(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        Picture p;
        EXPECT_NO_THROW(p.SetData(in.readAll())) << name.toStdString();
    }
}

TEST(PictureTest, MetafilesOfAnAbsurdSizeAreRefused)
{
    // Found by the fuzz harness: an EMF whose frame is kilometres wide.
    QByteArray emf = metafilefixtures::makeEmf();
    for (int i = 0; i < 4; ++i)
        emf[32 + i] = i == 3 ? char(0x7F) : char(0xFF); // frame right
    Picture p;
    EXPECT_FALSE(p.LoadFromBytes(emf));
    EXPECT_TRUE(p.Empty());
    EXPECT_THROW(p.SetData(QByteArray("\x09TMetafile", 10) + emf), StreamReadError);
}

TEST(PictureTest, WmfNamingARecordLargerThanTheFileIsReadAtItsRealSize)
{
    // Found by the fuzz harness: the header's largest record of 2 GB made
    // the converter allocate it; the sizes the records show are used instead.
    QByteArray wmf = metafilefixtures::makeWmf(true);
    const int header = 22; // after the placeable header
    wmf[header + 12] = 0x08;
    wmf[header + 13] = 0x00;
    wmf[header + 14] = 0x00;
    wmf[header + 15] = 0x42;
    Picture p;
    EXPECT_TRUE(p.LoadFromBytes(wmf));
    EXPECT_NO_THROW(p.SetData(QByteArray("\x09TMetafile", 10) + wmf));
}

// Pictures past Qt's allocation limit are read scaled down to 24 megapixels
// in their proportions, by a reader that scales while decoding (JPEG) or
// after decoding the whole picture (PNG); pictures too large even for that
// are refused and told so by TooLarge, without decoding a pixel.
TEST(PictureTest, LargeRasterPicturesAreReadScaledDown)
{
    QImage wide(9000, 4000, QImage::Format_ARGB32);
    wide.fill(qRgba(0, 0, 255, 128));
    const QByteArray png = encode(wide, "PNG");
    wide = QImage();
    struct Row {
        const char *name;
        QByteArray bytes;
        GraphicKind kind;
        QSize size;
        bool alpha;
    };
    const Row rows[] = {
        {"12000 x 9000 JPEG", flatJpeg(12000, 9000), GraphicKind::Jpeg, QSize(12000, 9000), false},
        {"9000 x 4000 PNG with alpha", png, GraphicKind::Png, QSize(9000, 4000), true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_FALSE(PictureTooLarge(r.bytes));
        Picture p;
        ASSERT_TRUE(p.LoadFromBytes(r.bytes));
        EXPECT_EQ(p.Kind(), r.kind);
        EXPECT_LE(double(p.Width()) * p.Height(), 24.0 * 1024 * 1024);
        EXPECT_GE(double(p.Width()) * p.Height(), 23.0 * 1024 * 1024);
        EXPECT_NEAR(double(p.Width()) / p.Height(), double(r.size.width()) / r.size.height(), 0.01);
        EXPECT_EQ(p.Image().hasAlphaChannel(), r.alpha);
        EXPECT_EQ(p.SourceBytes(), r.bytes);
        Picture copy;
        copy.SetData(p.Data());
        EXPECT_EQ(copy.Width(), p.Width());
    }
    const QByteArray huge = bmpHeader(16000, 16000);
    EXPECT_TRUE(PictureTooLarge(huge));
    Picture p;
    EXPECT_FALSE(p.LoadFromBytes(huge));
    EXPECT_TRUE(p.Empty());
    // Qt's limit is left as it was.
    EXPECT_EQ(QImageReader::allocationLimit(), 128);
}
