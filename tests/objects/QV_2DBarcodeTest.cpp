// The 2D barcode: every symbology drawn on screen and printed to a PDF, read
// back by zxing-cpp where it reads the symbology; sizes, the dirty flag,
// re-rendering at a new size, streaming.
#include "../common/TestEnv.h"
#include "BarcodeSamples.h"
#include "common/BarcodeScan.h"
#include "common/CanvasTestUtil.h"
#include "common/PdfReadBack.h"
#include "objects/QV_2DBarcode.h"
#include "platform/Canvas.h"
#include "platform/PrintSink.h"
#include "platform/PublishedProperties.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>

using barcodetest::samples2D;

namespace {

QImage paintObject(TQV_2DBarcode &b)
{
    QImage img(b.Width(), b.Height(), QImage::Format_RGB32);
    img.fill(Qt::white);
    plat::Canvas canvas(&img);
    b.Paint(canvas);
    canvas.end();
    return img;
}

} // namespace

TEST(QV_2DBarcode, ListsAndDefaults)
{
    TQV_2DBarcode b;
    EXPECT_EQ(b.CodeType(), 0);
    EXPECT_EQ(b.Caption(), QStringLiteral("Vellora 2D Barcode"));
    EXPECT_TRUE(b.UseEnhanced());
    EXPECT_DOUBLE_EQ(b.ImageWidth(), 30.0);
    const QStringList names = {QStringLiteral("Aztec"), QStringLiteral("DataMatrix"), QStringLiteral("PDF417"),
                               QStringLiteral("MaxiCode"), QStringLiteral("MicroPDF417")};
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(TQV_2DBarcode::TypeName(i), names[i]);
    EXPECT_EQ(TQV_2DBarcode::TypeName(5), QString());
    for (int t = 0; t < 5; ++t) {
        EXPECT_FALSE(TQV_2DBarcode::ModeName(t, 0).isEmpty());
        EXPECT_EQ(TQV_2DBarcode::ModeName(t, 6), QString());
    }
}

// Sizes are the pixel bounds at 96 per inch turned into millimetres and rounded to two decimals:
// 145 × 25.4 / 96 = 38.365 gives 38.36, and 137 × 25.4 / 96 = 36.248 gives 36.25.
TEST(QV_2DBarcode, SizeSentInMillimetres)
{
    TQV_2DBarcode b;
    b.SetBounds(0, 0, 145, 137);
    b.SetCodeType(1); // a change marks the object dirty
    EXPECT_DOUBLE_EQ(b.ImageWidth(), 38.36);
    EXPECT_DOUBLE_EQ(b.ImageHeight(), 36.25);
}

namespace {

// Counts the repaints the object asks for.
struct Counted2DBarcode : TQV_2DBarcode {
    // Raised by each Invalidate call; the tests zero it after the first paint so only later
    // requests count.
    int repaints = 0;
    // Passes on to the base after counting, so the object repaints just as it would uncounted.
    void Invalidate() override
    {
        ++repaints;
        TQV_2DBarcode::Invalidate();
    }
};

} // namespace

// Painting clears the dirty flag. Setting the caption it already holds must leave the flag clear.
// A real mode change must leave it clear too, because the new picture is made at once.
TEST(QV_2DBarcode, RepaintWithoutChangePushesNothing)
{
    TQV_2DBarcode b;
    b.SetBounds(0, 0, 200, 200);
    paintObject(b);
    EXPECT_FALSE(b.Dirty());
    b.SetCaption(b.Caption());
    EXPECT_FALSE(b.Dirty());
    b.SetMode(1);
    EXPECT_FALSE(b.Dirty()); // refreshed at once

    // Every setter given the value the object holds: no repaint.
    struct Setter {
        const char *name;
        std::function<void(TQV_2DBarcode &)> same;
    };
    const Setter setters[] = {
        {"Caption", [](TQV_2DBarcode &o) { o.SetCaption(o.Caption()); }},
        {"CodeType", [](TQV_2DBarcode &o) { o.SetCodeType(o.CodeType()); }},
        {"Mode", [](TQV_2DBarcode &o) { o.SetMode(o.Mode()); }},
        {"UseEnhanced", [](TQV_2DBarcode &o) { o.SetUseEnhanced(o.UseEnhanced()); }},
        {"Orientation", [](TQV_2DBarcode &o) { o.SetOrientation(o.Orientation()); }},
        {"BackColor", [](TQV_2DBarcode &o) { o.SetBackColor(o.BackColor()); }},
        {"ForeColor", [](TQV_2DBarcode &o) { o.SetForeColor(o.ForeColor()); }},
        {"Transparent", [](TQV_2DBarcode &o) { o.SetTransparent(o.Transparent()); }},
        {"PixelsPerInch", [](TQV_2DBarcode &o) { o.SetPixelsPerInch(o.PixelsPerInch()); }},
    };
    // Each setter gets a new object that is bounded and painted so it starts clean. The counter is
    // zeroed after that paint, so only what the setter asks for is counted.
    for (const Setter &s : setters) {
        Counted2DBarcode c;
        c.SetBounds(0, 0, 200, 200);
        paintObject(c);
        c.repaints = 0;
        s.same(c);
        EXPECT_EQ(c.repaints, 0) << s.name;
        EXPECT_FALSE(c.Dirty()) << s.name;
    }
    // A never-painted object still counts a repaint for a real change of mode.
    Counted2DBarcode c;
    c.SetMode(1);
    EXPECT_GT(c.repaints, 0) << "a change repaints";
}

// Each sample is drawn in a 400-pixel square. The encoder's detail text is printed if the value is
// rejected, and more than 500 dark pixels show something was drawn. Only samples marked decodable
// are scanned, with the third scan argument set just for index 3, MaxiCode.
TEST(QV_2DBarcode, EverySymbologyDrawsAndScansOnScreen)
{
    for (const barcodetest::Sample2D &sample : samples2D()) {
        SCOPED_TRACE(TQV_2DBarcode::TypeName(sample.index).toStdString());
        TQV_2DBarcode b;
        b.SetBounds(0, 0, 400, 400);
        b.SetCodeType(sample.index);
        b.SetCaption(QString::fromUtf8(sample.data));
        ASSERT_EQ(b.GetErrorText(), QStringLiteral("OK")) << b.Control().DetailText().toStdString();
        const QImage img = paintObject(b);
        EXPECT_GT(canvastest::darkPixels(img, img.rect(), 100), 500);
        if (sample.decodable) {
            const scantest::Scan s = scantest::scan(img, QRect(), sample.index == 3);
            EXPECT_TRUE(s.ok);
            EXPECT_EQ(s.text, QString::fromUtf8(sample.data)) << s.format.toStdString();
        }
    }
}

// Enlarging the object draws the symbol again at the new size.
TEST(QV_2DBarcode, EnlargedObjectIsDrawnAtItsNewSize)
{
    // The DataMatrix is painted at 60 pixels, then at 300. A picture kept from the small size
    // would leave the lower-right 100-pixel square blank and fail the last check.
    TQV_2DBarcode b;
    b.SetCodeType(1);
    b.SetBounds(0, 0, 60, 60);
    paintObject(b);
    b.SetBounds(0, 0, 300, 300);
    const QImage img = paintObject(b);
    const scantest::Scan s = scantest::scan(img);
    EXPECT_TRUE(s.ok);
    // The symbol fills the new box: dark modules near its far corner.
    EXPECT_GT(canvastest::darkPixels(img, QRect(200, 200, 100, 100), 100), 100);
}

// A Hangul caption in DataMatrix must encode without error and scan back as the same characters.
TEST(QV_2DBarcode, KoreanTextInDataMatrixScans)
{
    TQV_2DBarcode b;
    b.SetBounds(0, 0, 300, 300);
    b.SetCodeType(1);
    b.SetCaption(QStringLiteral("벨로라 라벨 123"));
    ASSERT_EQ(b.GetErrorText(), QStringLiteral("OK"));
    const scantest::Scan s = scantest::scan(paintObject(b));
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.text, QStringLiteral("벨로라 라벨 123"));
}

TEST(QV_2DBarcode, EverySymbologyPrintsAndScans)
{
    // Each sample gets its own page of a 600 dpi PDF. Page n + 1 is read back for index n, which
    // lines up only while samples2D lists the indexes 0, 1, 2 and so on in order.
    const QString dir = testenv::makeTempDir();
    const QString path = dir + QStringLiteral("/all2d.pdf");
    plat::PdfPrintSink pdf(path);
    pdf.setResolution(600);
    ASSERT_TRUE(pdf.beginDoc(QStringLiteral("2d")));
    bool first = true;
    for (const barcodetest::Sample2D &sample : samples2D()) {
        if (!first) {
            ASSERT_TRUE(pdf.newPage());
        }
        first = false;
        TQV_2DBarcode b;
        b.SetBounds(0, 0, 150, 150);
        b.SetCodeType(sample.index);
        b.SetCaption(QString::fromUtf8(sample.data));
        plat::Canvas canvas(*pdf.painter());
        // The canvas works in 0.1 mm units with y growing upward, so the box from (200, −200) to
        // (800, −800) starts 20 mm from the top-left corner.
        canvas.SetDeviceResolution(pdf.dpiX(), pdf.dpiY());
        canvas.SetMapMode(plat::MM_LOMETRIC);
        b.DrawBarcode(canvas, QRect(QPoint(200, -200), QPoint(800, -800))); // 60 x 60 mm
    }
    ASSERT_TRUE(pdf.endDoc());
    for (const barcodetest::Sample2D &sample : samples2D()) {
        SCOPED_TRACE(TQV_2DBarcode::TypeName(sample.index).toStdString());
        const QImage page = pdftest::renderPage(path, sample.index + 1, 200);
        ASSERT_FALSE(page.isNull());
        // At 200 dpi, 20 mm is about 157 pixels and 60 mm about 472. This square from 150 to 630
        // holds the whole symbol with a few pixels to spare.
        const QRect area(150, 150, 480, 480);
        EXPECT_GT(canvastest::darkPixels(page, area, 100), 500);
        if (sample.decodable) {
            const scantest::Scan s = scantest::scan(page, area, sample.index == 3);
            EXPECT_TRUE(s.ok);
            EXPECT_EQ(s.text, QString::fromUtf8(sample.data));
        }
    }
}

TEST(QV_2DBarcode, StreamRoundTrip)
{
    // The class is registered by name before reading with a null target, where the reader must
    // build the object itself. The cast then shows a 2D barcode was built, and each set property
    // came back.
    plat::ClassRegistry::global().registerClass<TQV_2DBarcode>(QStringLiteral("TQV_2DBarcode"));
    TQV_2DBarcode b;
    b.setName(QStringLiteral("QV_2DBarcode1"));
    b.SetBounds(5, 6, 70, 80);
    b.SetCodeType(2);
    b.SetMode(3);
    b.SetCaption(QStringLiteral("ABC 가나다"));
    b.SetFieldName(QStringLiteral("Code"));
    b.SetUseEnhanced(false);
    b.SetBackColor(plat::clYellow);
    std::unique_ptr<plat::Component> read(plat::componentFromBytes(plat::componentToBytes(b), nullptr));
    auto *c = dynamic_cast<TQV_2DBarcode *>(read.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->BoundsRect(), QRect(5, 6, 70, 80));
    EXPECT_EQ(c->CodeType(), 2);
    EXPECT_EQ(c->Mode(), 3);
    EXPECT_EQ(c->Caption(), QStringLiteral("ABC 가나다"));
    EXPECT_EQ(c->FieldName(), QStringLiteral("Code"));
    EXPECT_FALSE(c->UseEnhanced());
    EXPECT_EQ(c->BackColor(), plat::clYellow);
}
