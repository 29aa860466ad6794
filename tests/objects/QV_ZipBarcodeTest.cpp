// The postal barcode and the zip-code box: bar layout, reading the bars back,
// printing to a PDF, the box layout and fitting, streaming.
#include "../common/TestEnv.h"
#include "common/CanvasTestUtil.h"
#include "common/PdfReadBack.h"
#include "common/PostalScan.h"
#include "objects/QV_PostBox.h"
#include "objects/QV_ZipBarcode.h"
#include "platform/Canvas.h"
#include "platform/ComponentStream.h"
#include "platform/PrintSink.h"
#include "platform/PublishedProperties.h"
#include "sheet/MergeCursor.h"
#include "sheet/WorkLabel.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

namespace {

// Paints b onto a white RGB32 image of its own size; canvas.end() finishes painting before the
// image is returned.
template <class T>
QImage paintObject(T &b)
{
    QImage img(b.Width(), b.Height(), QImage::Format_RGB32);
    img.fill(Qt::white);
    plat::Canvas canvas(&img);
    b.Paint(canvas);
    canvas.end();
    return img;
}

// Turns bar positions into a string of '1' and '0', so a mismatch prints readably.
QString positionsText(const QVector<bool> &p)
{
    QString s;
    for (bool b : p)
        s += b ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

} // namespace

TEST(QV_ZipBarcode, Defaults)
{
    TQV_ZipBarcode b;
    EXPECT_EQ(b.Color(), plat::clWindow);
    EXPECT_FALSE(b.AutoSize());
    EXPECT_TRUE(b.Text().isEmpty());
    EXPECT_DOUBLE_EQ(b.BarWidth(), 1.0);
    EXPECT_EQ(b.bStartPoint(), 2);
}

TEST(QV_ZipBarcode, PatternsRunFromTheLastDigitThenTheCheck)
{
    // Drawn digits are the text's digits in reverse, then a check digit that lifts the digit sum
    // to a multiple of 10: "123-456" sums to 21, so its check is 9 and it is drawn as 654321 then
    // 9; "190000" sums to 10 and its check is 0.
    struct Case {
        const char *name;
        const char *text;
        const char *drawn; // digits as drawn, check last
    } cases[] = {
        {"six digits", "123-456", "6543219"},
        {"digits summing to 10 end with the pattern of 0", "190000", "0000910"},
        {"other characters are skipped", "7a0b1c2d3e4", "4321073"},
        {"two digits, no zeros added", "12", "217"},
        {"five digits", "13-508", "805313"},
        {"seven digits, every one drawn", "1234-567", "76543212"},
        {"empty text: the check pattern of 0", "", "0"},
        {"no digits: the check pattern of 0", "abc-def", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString expected;
        for (const char *d = c.drawn; *d; ++d)
            expected += QLatin1String(postalscan::kPatterns[*d - '0']);
        EXPECT_EQ(positionsText(TQV_ZipBarcode::BarPositions(QLatin1String(c.text))), expected);
    }
}

TEST(QV_ZipBarcode, AutoSizeGeometry)
{
    TQV_ZipBarcode b;
    b.SetBounds(0, 0, 147, 20);
    b.SetAutoSize(true);
    b.SetText(QStringLiteral("123-456"));
    // With AutoSize the module width comes from the 147 x 20 box rather than from BarWidth.
    EXPECT_NEAR(b.AutoModuleWidth(), 2.0005, 1e-4);
    const QVector<QRect> bars = b.BarRects(b.Text());
    ASSERT_FALSE(bars.isEmpty());
    // Pattern of 6 (110011): the first bar sits on the first position, x = 3.34.
    EXPECT_EQ(bars[0], QRect(3, 0, 1, 20));
    EXPECT_EQ(bars[1].left(), 7); // Round(2 x 1.67 x 2.0005)
    // Without AutoSize: start = bStartPoint x BarWidth, bars Round(0.55 m).
    b.SetAutoSize(false);
    b.SetBarWidth(4);
    b.SetbStartPoint(3);
    const QVector<QRect> fixed = b.BarRects(b.Text());
    // Start 3 x 4 = 12 and width Round(0.55 x 4) = Round(2.2) = 2.
    EXPECT_EQ(fixed[0], QRect(12, 0, 2, 20));
}

TEST(QV_ZipBarcode, PaintedBarsReadBack)
{
    // The codes include an empty one, a single digit, texts with and without a hyphen, and all ten
    // digits.
    for (const char *code : {"123-456", "604-830", "135-080", "999-999", "", "7", "4021", "13-508", "1234-567",
                             "0123456789"}) {
        SCOPED_TRACE(code);
        TQV_ZipBarcode b;
        b.SetBounds(0, 0, 600, 40);
        b.SetBarWidth(4);
        b.SetColor(plat::clBlack);
        b.SetText(QLatin1String(code));
        const postalscan::Scan s = postalscan::scan(paintObject(b));
        ASSERT_TRUE(s.ok) << s.error.toStdString();
        // The scanner reports digits only, so the expected text has its hyphens removed.
        EXPECT_EQ(s.digits, QString::fromLatin1(code).remove(QLatin1Char('-')));
    }
}

TEST(QV_ZipBarcode, PrintedToPdfReadsBack)
{
    const QString path = testenv::makeTempDir() + QStringLiteral("/zip.pdf");
    plat::PdfPrintSink pdf(path);
    pdf.setResolution(600);
    ASSERT_TRUE(pdf.beginDoc(QStringLiteral("zip")));
    TQV_ZipBarcode b;
    b.SetBounds(0, 0, 300, 20);
    b.SetAutoSize(true);
    b.SetColor(plat::clBlack);
    b.SetText(QStringLiteral("463-852"));
    {
        plat::Canvas canvas(*pdf.painter());
        canvas.SetDeviceResolution(pdf.dpiX(), pdf.dpiY());
        // In MM_LOMETRIC one unit is 0.1 mm and y grows upward, so the rectangle (100, -100)-(900,
        // -160) lies 10 to 90 mm across and 10 to 16 mm down from the origin.
        canvas.SetMapMode(plat::MM_LOMETRIC);
        b.DrawToCanvas(canvas, QRect(QPoint(100, -100), QPoint(900, -160)), b.Text());
    }
    ASSERT_TRUE(pdf.endDoc());
    const QImage page = pdftest::renderPage(path, 1, 300);
    ASSERT_FALSE(page.isNull());
    // At 300 dpi the scanned 1200 x 250 area is about 101.6 x 21.2 mm, enough to hold the barcode
    // drawn 10 to 90 mm across and 10 to 16 mm down.
    const postalscan::Scan s = postalscan::scan(page, QRect(0, 0, 1200, 250));
    ASSERT_TRUE(s.ok) << s.error.toStdString();
    EXPECT_EQ(s.digits, QStringLiteral("463852"));
}

TEST(QV_ZipBarcode, StreamRoundTrip)
{
    RegisterZipBarcodeClass();
    TQV_ZipBarcode b;
    b.setName(QStringLiteral("QV_ZipBarcode1"));
    b.SetBounds(5, 6, 310, 20);
    b.SetText(QStringLiteral("123-456"));
    b.SetBarWidth(2.5);
    b.SetAutoSize(true);
    b.SetbStartPoint(7);
    // A Korean field name checks that non-Latin text survives the stream.
    b.SetFieldName(QStringLiteral("우편번호"));
    b.SetColor(plat::clBlack);
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    plat::writeComponent(buf, b);
    // Writing left the buffer at its end, so it is rewound before the read.
    buf.seek(0);
    std::unique_ptr<plat::Component> read(plat::readComponent(buf, nullptr));
    auto *r = dynamic_cast<TQV_ZipBarcode *>(read.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Text(), b.Text());
    EXPECT_DOUBLE_EQ(r->BarWidth(), 2.5);
    EXPECT_TRUE(r->AutoSize());
    EXPECT_EQ(r->bStartPoint(), 7);
    EXPECT_EQ(r->FieldName(), b.FieldName());
    EXPECT_EQ(r->Color(), plat::clBlack);
    EXPECT_EQ(r->BoundsRect(), b.BoundsRect());
}

TEST(QV_PostBox, Defaults)
{
    TQV_PostBox p;
    EXPECT_EQ(p.Width(), 150);
    EXPECT_EQ(p.Height(), 25);
    EXPECT_EQ(p.BoxColor(), plat::clRed);
    EXPECT_FALSE(p.BoxFlag());
    EXPECT_EQ(p.Font().Name(), QStringLiteral("Arial"));
}

TEST(QV_PostBox, FitKeepsTheProportions)
{
    TQV_PostBox p;
    p.SetBounds(0, 0, 300, 25);
    // In a 300 x 25 box the fit is 150 wide with 75 on each side, on rows 1 to 24; in a 150 x 100
    // box it keeps a 1-pixel side margin and is centred vertically on rows 38 to 62.
    EXPECT_EQ(p.FitRect(), QRect(QPoint(75, 1), QPoint(225, 24)));
    p.SetBounds(0, 0, 150, 100);
    EXPECT_EQ(p.FitRect(), QRect(QPoint(1, 38), QPoint(149, 62)));
}

TEST(QV_PostBox, BoxesAndDigits)
{
    TQV_PostBox p;
    p.SetBounds(0, 0, 600, 100);
    p.Font().SetName(QLatin1String(canvastest::kFont));
    p.SetBoxFlag(true);
    p.SetBoxColor(plat::clRed);
    // 4 x scale: cell i spans x 4 x (21 i + 3) .. 4 x 21 (i + 1), y 12 .. 84 (+ 1 top offset).
    const auto cell = [](int i) { return QRect(4 * (21 * i + 3) + 8, 4 * 3 + 8, 4 * 18 - 20, 4 * 18 - 20); };
    p.SetZipCode(QStringLiteral("123-456"));
    QImage img = paintObject(p);
    for (int i : {0, 1, 2, 4, 5, 6})
        EXPECT_GT(canvastest::darkPixels(img, cell(i), 100), 20) << i;
    // A hyphen covers few pixels, so 5 is enough.
    EXPECT_GT(canvastest::darkPixels(img, cell(3), 100), 5); // the hyphen
    // Red frames are drawn.
    int red = 0;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (QColor(img.pixel(x, y)) == QColor(Qt::red))
                ++red;
    EXPECT_GT(red, 200);
    // "123456": the fourth character is never written, the sixth box stays empty.
    p.SetZipCode(QStringLiteral("123456"));
    img = paintObject(p);
    EXPECT_GT(canvastest::darkPixels(img, cell(4), 100), 20);
    EXPECT_EQ(canvastest::darkPixels(img, cell(6), 100), 0);
    // Without frames no red remains.
    p.SetBoxFlag(false);
    img = paintObject(p);
    red = 0;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (QColor(img.pixel(x, y)).red() > 200 && QColor(img.pixel(x, y)).green() < 80)
                ++red;
    EXPECT_EQ(red, 0);
}

TEST(QV_PostBox, StreamRoundTrip)
{
    RegisterPostBoxClass();
    TQV_PostBox p;
    p.setName(QStringLiteral("QV_PostBox1"));
    p.SetBounds(10, 20, 150, 40);
    p.SetZipCode(QStringLiteral("604-830"));
    p.SetAddress(QStringLiteral("부산광역시 사하구 하단동"));
    p.SetBoxColor(plat::clBlue);
    p.SetBoxFlag(true);
    p.SetFieldName(QStringLiteral("우편"));
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    plat::writeComponent(buf, p);
    buf.seek(0);
    std::unique_ptr<plat::Component> read(plat::readComponent(buf, nullptr));
    auto *r = dynamic_cast<TQV_PostBox *>(read.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ZipCode(), p.ZipCode());
    EXPECT_EQ(r->Address(), p.Address());
    EXPECT_EQ(r->BoxColor(), plat::clBlue);
    EXPECT_TRUE(r->BoxFlag());
    EXPECT_EQ(r->FieldName(), p.FieldName());
    EXPECT_EQ(r->BoundsRect(), p.BoundsRect());
}

TEST(QV_ZipBarcode, MergeTakesTheRecordsZipCode)
{
    TQV_WorkLabel work;
    // One field, "우편", and two records; First then MoveBy(1) leaves the cursor on the second
    // record, "463-852".
    MemoryMergeList list({QStringLiteral("우편")}, {{QStringLiteral("135-080")}, {QStringLiteral("463-852")}});
    list.First();
    list.MoveBy(1);
    SheetComposeContext context{work, QString()};
    context.merge = true;
    context.dataList = &list;
    TQV_ZipBarcode b;
    b.SetBounds(0, 0, 420, 40);
    b.SetAutoSize(true);
    b.SetColor(plat::clBlack);
    // The object's own text, 123-456, must give way to the record's value while merging.
    b.SetText(QStringLiteral("123-456"));
    b.SetFieldName(QStringLiteral("우편"));
    QImage img(420, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        plat::Canvas canvas(&img);
        b.DrawComposed(canvas, QRect(0, 0, 420, 40), context);
    }
    const postalscan::Scan s = postalscan::scan(img);
    ASSERT_TRUE(s.ok) << s.error.toStdString();
    EXPECT_EQ(s.digits, QStringLiteral("463852"));

    TQV_PostBox p;
    p.SetFieldName(QStringLiteral("우편"));
    QImage boxImg(150, 25, QImage::Format_RGB32);
    {
        plat::Canvas canvas(&boxImg);
        p.DrawComposed(canvas, QRect(0, 0, 150, 25), context);
    }
    // Drawing with the merge context stores the record's value in the box's ZipCode.
    EXPECT_EQ(p.ZipCode(), QStringLiteral("463-852"));
}
