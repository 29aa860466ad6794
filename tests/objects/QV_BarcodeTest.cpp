// The 1D barcode: every symbology of the list drawn on screen and printed to
// a PDF, each read back by zxing-cpp; sizes in mm, errors, the "invalid"
// box, streaming.
#include "../common/TestEnv.h"
#include "BarcodeSamples.h"
#include "common/BarcodeScan.h"
#include "common/CanvasTestUtil.h"
#include "common/PdfReadBack.h"
#include "objects/QV_Barcode.h"
#include "platform/Canvas.h"
#include "platform/PublishedProperties.h"
#include "platform/MetafileImport.h"
#include "platform/Picture.h"
#include "platform/PrintSink.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>

#include <functional>
#include <memory>

using barcodetest::samples1D;

namespace {

// Paints the object into a white RGB image exactly its own pixel size, ending the canvas before
// the image is returned. The tests read pixels and scan codes from this image.
QImage paintObject(TQV_Barcode &b)
{
    QImage img(b.Width(), b.Height(), QImage::Format_RGB32);
    img.fill(Qt::white);
    plat::Canvas canvas(&img);
    b.Paint(canvas);
    canvas.end();
    return img;
}

// A sample may give only part of what the decoder returns. With contains set, the decoded text
// must hold that part; otherwise it must equal it. A failed scan never matches.
bool matches(const scantest::Scan &s, const barcodetest::Sample &sample)
{
    const QString want = QString::fromLatin1(sample.decoded);
    return s.ok && (sample.contains ? s.text.contains(want) : s.text == want);
}

} // namespace

// Type 52 is already past the end, so the list holds indexes 0 to 51, the 52 symbologies the other
// tests count on.
TEST(QV_Barcode, Defaults)
{
    TQV_Barcode b;
    EXPECT_EQ(b.CodeType(), 8);
    EXPECT_EQ(b.Caption(), QStringLiteral("12345678"));
    EXPECT_EQ(b.ShowAsterisk(), 1);
    EXPECT_EQ(b.PixelsPerInch(), 96);
    EXPECT_EQ(b.BackColor(), plat::clWhite);
    EXPECT_EQ(b.ForeColor(), plat::clBlack);
    EXPECT_EQ(TQV_Barcode::TypeName(8), QStringLiteral("CODE-39"));
    EXPECT_EQ(TQV_Barcode::TypeName(12), QStringLiteral("Interleaved 2 of 5"));
    EXPECT_EQ(TQV_Barcode::TypeName(51), QStringLiteral("Korea Post"));
    EXPECT_EQ(TQV_Barcode::TypeName(52), QString()); // the list ends
}

// RefreshPicture makes the picture at the present bounds. Width becomes 401 × 25.4 / 96 = 106.097,
// rounded to 106.1, and height 57 × 25.4 / 96 = 15.081, rounded to 15.08. The control keeps the
// pixel size as its window.
TEST(QV_Barcode, SizeSentInMillimetres)
{
    TQV_Barcode b;
    b.SetBounds(0, 0, 401, 57);
    b.RefreshPicture();
    EXPECT_DOUBLE_EQ(b.ImageWidth(), 106.1);
    EXPECT_DOUBLE_EQ(b.ImageHeight(), 15.08);
    EXPECT_EQ(b.Control().WindowWidth(), 401);
    EXPECT_EQ(b.Control().WindowHeight(), 57);
}

TEST(QV_Barcode, SameCaptionDoesNotReencode)
{
    // The first GetErrorText makes sure the present value is already encoded. The baseline count
    // then includes it, and only a new encode caused by the same caption would show.
    TQV_Barcode b;
    b.SetBounds(0, 0, 300, 80);
    b.GetErrorText();
    const int before = b.Control().EncodeCount();
    b.SetCaption(b.Caption());
    b.GetErrorText();
    EXPECT_EQ(b.Control().EncodeCount(), before);
}

// Asking for the error and drawing, again and again, encode a value once.
TEST(QV_Barcode, EachValueDrawnIsEncodedOnce)
{
    TQV_Barcode b;
    b.SetBounds(0, 0, 300, 80);
    b.SetCodeType(9); // Code 128
    QImage image(300, 80, QImage::Format_RGB32);
    // Each value is asked for its error and drawn twice. EncodeCount rising by exactly one per
    // value shows that the repeats reuse the first encoding.
    for (const QString &value : {QStringLiteral("KR01000001"), QStringLiteral("KR01000002"), QStringLiteral("KR01000003")}) {
        b.SetCaption(value);
        const int before = b.Control().EncodeCount();
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(b.GetErrorText(), QStringLiteral("OK"));
            QPainter p(&image);
            b.Control().Draw(p, QRectF(0, 0, 300, 80));
        }
        EXPECT_EQ(b.Control().EncodeCount(), before + 1) << value.toStdString();
    }
}

TEST(QV_Barcode, ErrorTexts)
{
    TQV_Barcode b;
    b.SetBounds(0, 0, 300, 80);
    // Code type 0 takes twelve digits, but not a letter. Fourteen digits give the length message,
    // and an empty caption gives the no-value message. Type 9 rejects Hangul.
    b.SetCodeType(0);
    b.SetCaption(QStringLiteral("590123412345"));
    EXPECT_EQ(b.GetErrorText(), QStringLiteral("OK"));
    b.SetCaption(QStringLiteral("59012341234X"));
    EXPECT_NE(b.GetErrorText(), QStringLiteral("OK"));
    b.SetCaption(QStringLiteral("59012341234567"));
    EXPECT_EQ(b.GetErrorText(), QStringLiteral("데이터의 길이가 맞지 않습니다."));
    b.SetCaption(QString());
    EXPECT_EQ(b.GetErrorText(), QStringLiteral("바코드 값이 없습니다."));
    b.SetCodeType(9);
    b.SetCaption(QStringLiteral("한글"));
    EXPECT_NE(b.GetErrorText(), QStringLiteral("OK"));
}

// Data that cannot be encoded paints a red, crossed frame, not nothing.
TEST(QV_Barcode, InvalidDataPaintsInvalidBox)
{
    // Type 0 cannot take letters. More than 300 strongly red pixels show the frame was drawn.
    TQV_Barcode b;
    b.SetBounds(0, 0, 300, 100);
    b.SetCodeType(0);
    b.SetCaption(QStringLiteral("ABC"));
    const QImage img = paintObject(b);
    int red = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    EXPECT_GT(red, 300);
    EXPECT_EQ(img.pixelColor(1, 1), QColor(Qt::red)); // the frame's corner
}

TEST(QV_Barcode, UpcAOfElevenDigitsBecomesUpcE)
{
    // Type 23 given an 11-digit value must still encode. The decoder then reports the UPC-E format
    // and a number starting with the eight digits checked below.
    TQV_Barcode b;
    b.SetBounds(0, 0, 500, 160);
    b.SetCodeType(23);
    b.SetCaption(QStringLiteral("01200000345")); // maker 12000, item 00345
    ASSERT_EQ(b.GetErrorText(), QStringLiteral("OK"));
    const scantest::Scan s = scantest::scan(paintObject(b));
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.format, QStringLiteral("UPC-E"));
    EXPECT_TRUE(s.text.startsWith(QStringLiteral("01234505"))) << s.text.toStdString();
}

// With the start and end indicators on, UPC's check digit (printed beside
// the bars) and the ">" after it stay apart and inside the object.
TEST(QV_Barcode, UpcIndicatorFollowsTheCheckDigit)
{
    struct Case {
        const char *name;
        int codeType;
        const char *data;
        QSize size;
    } cases[] = {
        {"UPC-A, small", 19, "12345678901", QSize(160, 60)},
        {"UPC-A", 19, "12345678901", QSize(400, 120)},
        {"UPC-E, small", 23, "1234567", QSize(110, 60)},
        {"UPC-E", 23, "1234567", QSize(300, 120)},
    };
    // Each case is drawn with indicators off and on. Small sizes check only the layout; just the
    // two cases 300 or more pixels wide are also scanned.
    for (const Case &c : cases) {
        for (bool indicators : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (indicators ? ", indicators" : ""));
            TQV_Barcode b;
            b.SetBounds(0, 0, c.size.width(), c.size.height());
            b.SetCodeType(c.codeType);
            b.SetCaption(QLatin1String(c.data));
            b.SetShowLightMargins(indicators);
            ASSERT_EQ(b.GetErrorText(), QStringLiteral("OK"));
            const QImage img = paintObject(b);
            // Right of the bars (read on the top row), the lower half holds
            // the check digit, then the indicator: groups of inked columns.
            int barsRight = -1;
            // Row 2 is read as the bars' row, and the last inked column there is taken as where
            // the bars end.
            for (int x = 0; x < img.width(); ++x)
                if (canvastest::darkPixels(img, QRect(x, 2, 1, 1), 100) > 0)
                    barsRight = x;
            ASSERT_GT(barsRight, 0);
            const int top = img.height() / 2;
            QList<QPair<int, int>> groups;
            // Inked columns in the lower half are grouped. A column joins the last group when that
            // group's last ink is one or two columns back, so one blank column inside a glyph is
            // bridged, while a wider gap starts a new group.
            for (int x = barsRight + 1; x < img.width(); ++x) {
                if (canvastest::darkPixels(img, QRect(x, top, 1, img.height() - top), 100) == 0)
                    continue;
                // A blank column inside a small glyph does not part it.
                if (!groups.isEmpty() && groups.last().second >= x - 2)
                    groups.last().second = x;
                else
                    groups.append({x, x});
            }
            // Without indicators only the check digit shows. With them the ">" forms a second
            // group, whose last column must stop before the object's last pixel column.
            ASSERT_EQ(groups.size(), indicators ? 2 : 1);
            EXPECT_LT(groups.last().second, img.width() - 1); // not cut at the edge
            if (c.size.width() >= 300) {
                const scantest::Scan s = scantest::scan(img);
                EXPECT_TRUE(s.ok);
            }
        }
    }
}

// Every symbology of the list draws on the screen; those the independent
// decoder knows read back as their data.
TEST(QV_Barcode, EverySymbologyDrawsAndScansOnScreen)
{
    // One sample per type index, matching the 52 names of the list.
    ASSERT_EQ(int(samples1D().size()), 52);
    for (const barcodetest::Sample &sample : samples1D()) {
        SCOPED_TRACE(TQV_Barcode::TypeName(sample.index).toStdString());
        TQV_Barcode b;
        // The 1000 × 220 object gives every symbology room. More than 200 dark pixels show
        // something was drawn even where the decoder cannot read the type. Only samples with
        // decoded text are scanned.
        b.SetBounds(0, 0, 1000, 220);
        b.SetCodeType(sample.index);
        b.SetCaption(QString::fromLatin1(sample.data));
        ASSERT_EQ(b.GetErrorText(), QStringLiteral("OK")) << b.Control().DetailText().toStdString();
        const QImage img = paintObject(b);
        EXPECT_GT(canvastest::darkPixels(img, img.rect(), 100), 200);
        if (*sample.decoded) {
            const scantest::Scan s = scantest::scan(img);
            EXPECT_TRUE(matches(s, sample)) << "read " << s.ok << " '" << s.text.toStdString() << "' as "
                                            << s.format.toStdString();
        }
    }
}

// Resizing re-encodes at the new size: a small object still scans.
TEST(QV_Barcode, SmallObjectStillScans)
{
    // The code is painted first at 600 × 200, then shrunk to 240 × 60. The second paint must
    // encode for the smaller box, or the old picture would not scan as AB12.
    TQV_Barcode b;
    b.SetCodeType(9);
    b.SetCaption(QStringLiteral("AB12"));
    b.SetBounds(0, 0, 600, 200);
    paintObject(b);
    b.SetBounds(0, 0, 240, 60);
    const scantest::Scan s = scantest::scan(paintObject(b));
    EXPECT_TRUE(s.ok);
    EXPECT_EQ(s.text, QStringLiteral("AB12"));
}

// Printed into a PDF in 0.1 mm (y up) as the work label prints, read back
// with pdftoppm, every symbology scans again.
TEST(QV_Barcode, EverySymbologyPrintsAndScans)
{
    const QString dir = testenv::makeTempDir();
    const QString path = dir + QStringLiteral("/all.pdf");
    // Each sample goes on its own page of a 600 dpi PDF, drawn through a canvas set to 0.1 mm
    // units with y upward.
    plat::PdfPrintSink pdf(path);
    pdf.setResolution(600);
    ASSERT_TRUE(pdf.beginDoc(QStringLiteral("barcodes")));
    bool first = true;
    for (const barcodetest::Sample &sample : samples1D()) {
        if (!first) {
            ASSERT_TRUE(pdf.newPage());
        }
        first = false;
        TQV_Barcode b;
        b.SetBounds(0, 0, 600, 150);
        b.SetCodeType(sample.index);
        b.SetCaption(QString::fromLatin1(sample.data));
        plat::Canvas canvas(*pdf.painter());
        canvas.SetDeviceResolution(pdf.dpiX(), pdf.dpiY());
        canvas.SetMapMode(plat::MM_LOMETRIC);
        // 150 mm x 40 mm, 20 mm from the top-left corner.
        b.DrawBarcode(canvas, QRect(QPoint(200, -200), QPoint(1700, -600)));
    }
    ASSERT_TRUE(pdf.endDoc());
    ASSERT_EQ(pdftest::pageCount(path), 52);

    QProcess p;
    // pdftoppm renders every page at 200 dpi, cropped to 1500 × 500 pixels from the top-left
    // (190.5 × 63.5 mm), into numbered p-*.png files.
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-x"),
             QStringLiteral("0"), QStringLiteral("-y"), QStringLiteral("0"), QStringLiteral("-W"), QStringLiteral("1500"),
             QStringLiteral("-H"), QStringLiteral("500"), path, dir + QStringLiteral("/p")});
    // Two minutes are allowed for rendering all 52 pages.
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0);
    const QStringList pages = QDir(dir).entryList({QStringLiteral("p-*.png")}, QDir::Files, QDir::Name);
    ASSERT_EQ(pages.size(), 52);
    // The pages, sorted by name, are matched to samples in the order they were printed. At 200
    // dpi, 20 mm is 157 px, 150 mm is 1181 px and 40 mm is 315 px, which gives the dark-pixel box
    // below.
    for (int i = 0; i < 52; ++i) {
        const barcodetest::Sample &sample = samples1D()[size_t(i)];
        SCOPED_TRACE(TQV_Barcode::TypeName(sample.index).toStdString());
        const QImage img(dir + u'/' + pages[i]);
        ASSERT_FALSE(img.isNull());
        // The code lies at 20 mm .. 170 mm across, 20 .. 60 mm down (200 dpi).
        EXPECT_GT(canvastest::darkPixels(img, QRect(157, 157, 1181, 315), 100), 200);
        if (*sample.decoded) {
            const scantest::Scan s = scantest::scan(img);
            EXPECT_TRUE(matches(s, sample)) << "read '" << s.text.toStdString() << "'";
        }
    }
}

// On a PDF page the bars are rectangles of one fill; a page recorded first
// (two copies) plays them back as one path. Both read back the same, bar for
// bar: Code 128, EAN-13 with its digits, and an interleaved 2 of 5.
TEST(QV_Barcode, PdfBarsReadBackAsThePathDrawsThem)
{
    const QString dir = testenv::makeTempDir();
    // Prints the three codes onto one page with the given copy count and returns page 1 rendered
    // at 300 dpi. Each box is 148.4 × 39.7 mm, and the next starts 60 mm lower.
    const auto print = [&](int copies) {
        const QString path = dir + QStringLiteral("/bars%1.pdf").arg(copies);
        plat::PdfPrintSink pdf(path);
        pdf.setResolution(600);
        pdf.setCopies(copies);
        EXPECT_TRUE(pdf.beginDoc(QStringLiteral("bars")));
        const std::pair<int, const char *> codes[] = {{9, "KR01000042"}, {0, "880123456789"}, {12, "1234567"}};
        int top = -200;
        for (const auto &[type, data] : codes) {
            TQV_Barcode b;
            b.SetBounds(0, 0, 600, 150);
            b.SetCodeType(type);
            b.SetCaption(QString::fromLatin1(data));
            plat::Canvas canvas(*pdf.painter());
            canvas.SetDeviceResolution(pdf.dpiX(), pdf.dpiY());
            canvas.SetMapMode(plat::MM_LOMETRIC);
            b.DrawBarcode(canvas, QRect(QPoint(203, top), QPoint(1687, top - 397)));
            top -= 600;
        }
        EXPECT_TRUE(pdf.endDoc());
        return pdftest::renderPage(path, 1, 300);
    };
    // QImage equality compares every pixel, so both renderings must agree bar for bar. The
    // dark-pixel floor keeps two blank pages from passing.
    const QImage rects = print(1), path = print(2);
    ASSERT_FALSE(rects.isNull());
    ASSERT_FALSE(path.isNull());
    EXPECT_GT(canvastest::darkPixels(rects), 10000);
    EXPECT_EQ(rects, path);
}

TEST(QV_Barcode, StreamRoundTrip)
{
    plat::ClassRegistry::global().registerClass<TQV_Barcode>(QStringLiteral("TQV_Barcode"));
    TQV_Barcode b;
    b.setName(QStringLiteral("QV_Barcode1"));
    b.SetBounds(12, 34, 250, 70);
    b.SetCodeType(9);
    b.SetCaption(QStringLiteral("한글 ABC"));
    b.SetFieldName(QStringLiteral("Code"));
    b.SetShowText(false);
    b.SetMarginSize(1.5);
    b.SetForeColor(plat::clNavy);
    b.SetTransparent(true);
    b.SetJustifyText(2);
    const QByteArray bytes = plat::componentToBytes(b);
    std::unique_ptr<plat::Component> read(plat::componentFromBytes(bytes, nullptr));
    auto *c = dynamic_cast<TQV_Barcode *>(read.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->BoundsRect(), QRect(12, 34, 250, 70));
    EXPECT_EQ(c->CodeType(), 9);
    EXPECT_EQ(c->Caption(), QStringLiteral("한글 ABC"));
    EXPECT_EQ(c->FieldName(), QStringLiteral("Code"));
    EXPECT_FALSE(c->ShowText());
    EXPECT_DOUBLE_EQ(c->MarginSize(), 1.5);
    EXPECT_EQ(c->ForeColor(), plat::clNavy);
    EXPECT_TRUE(c->Transparent());
    EXPECT_EQ(c->JustifyText(), 2);
}

// The options as they show in the picture.
TEST(QV_Barcode, OptionsShowInThePicture)
{
    // Each case starts from the same Code 128 value on a 600 × 160 object and changes one option.
    const auto make = [](const std::function<void(TQV_Barcode &)> &set) {
        auto b = std::make_unique<TQV_Barcode>();
        b->SetBounds(0, 0, 600, 160);
        b->SetCodeType(9);
        b->SetCaption(QStringLiteral("OPT-42"));
        set(*b);
        return b;
    };
    const QRect leftBand(0, 0, 50, 120);
    const auto row = [](const QImage &img, int y) { return canvastest::darkPixels(img, QRect(0, y, img.width(), 1), 100); };
    {
        // Without the text the bars run down to the bottom row.
        const QImage plain = paintObject(*make([](TQV_Barcode &) {}));
        const QImage noText = paintObject(*make([](TQV_Barcode &b) { b.SetShowText(false); }));
        // Row 158 crosses the text under the bars, and row 60 crosses the bars. With text, the
        // bottom row has less ink; without it, both rows cut the bars alike.
        EXPECT_LT(row(plain, 158), row(plain, 60));
        EXPECT_EQ(row(noText, 158), row(noText, 60));
        EXPECT_TRUE(scantest::scan(noText).ok);
    }
    {
        auto margin = make([](TQV_Barcode &b) { b.SetMarginSize(15); }); // 15 mm = 57 px at 96 dpi
        const QImage img = paintObject(*margin);
        // The 50-pixel band at the left lies inside the 57-pixel margin, so it must stay blank
        // while the code still scans.
        EXPECT_EQ(canvastest::darkPixels(img, leftBand, 100), 0);
        EXPECT_EQ(scantest::scan(img).text, QStringLiteral("OPT-42"));
    }
    {
        auto navy = make([](TQV_Barcode &b) { b.SetForeColor(plat::clNavy); });
        const QImage img = paintObject(*navy);
        int navyPixels = 0;
        // Only exact navy pixels are counted, along row 60 through the bars.
        for (int x = 0; x < img.width(); ++x)
            navyPixels += img.pixelColor(x, 60) == QColor(0, 0, 128);
        EXPECT_GT(navyPixels, 100);
        EXPECT_EQ(scantest::scan(img).text, QStringLiteral("OPT-42"));
    }
    {
        auto clear = make([](TQV_Barcode &b) { b.SetTransparent(true); });
        // The code is painted over yellow instead of paintObject's white, so a transparent
        // background can be seen. (2, 158) is a corner outside the bars and text.
        QImage img(600, 160, QImage::Format_RGB32);
        img.fill(QColor(255, 255, 0));
        plat::Canvas canvas(&img);
        clear->Paint(canvas);
        canvas.end();
        EXPECT_EQ(img.pixelColor(2, 158), QColor(255, 255, 0)); // the background shows through
    }
    {
        // Turned, the object is set to 160 × 600 and must still scan as the same value.
        auto turned = make([](TQV_Barcode &b) { b.SetOrientation(1); });
        turned->SetBounds(0, 0, 160, 600);
        const scantest::Scan s = scantest::scan(paintObject(*turned));
        EXPECT_EQ(s.text, QStringLiteral("OPT-42"));
    }
}

// The EMF written for a picture is read back by the picture's metafile
// reader: drawn at its own size, bars and spaces keep their widths and it
// still scans.
TEST(QV_Barcode, EmfPictureReadsBackAndScans)
{
    testenv::ProgramEnv env;
    struct Case {
        const char *name;
        int codeType;
        const char *data;
        int width; // of the object, px
    } cases[] = {
        {"Code 39", 8, "AB-12", 200},
        {"Code 128", 9, "EMF-7", 160},
        {"Code 128, larger", 9, "EMF-7", 400},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = testenv::makeTempDir() + QStringLiteral("/code.emf");
        TQV_Barcode b;
        b.SetBounds(0, 0, c.width, 60);
        b.SetCodeType(c.codeType);
        b.SetCaption(QLatin1String(c.data));
        // The picture is refreshed before SaveEmf writes it. plat::Picture must then load the file
        // as a metafile and draw it to a bitmap.
        b.RefreshPicture();
        ASSERT_TRUE(b.Control().SaveEmf(path));
        plat::Picture picture;
        ASSERT_TRUE(picture.LoadFromFile(path));
        ASSERT_TRUE(picture.IsMetafile());
        const QImage img = picture.ToBitmap();
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(scantest::scan(img).text, QLatin1String(c.data));
        // The narrowest bar and the narrowest space are one module each.
        const QImage gray = img.convertToFormat(QImage::Format_Grayscale8);
        // A row a quarter of the way down is read. first and last skip the white margins on both
        // sides, so the quiet zones are not counted as spaces.
        const uchar *row = gray.constScanLine(gray.height() / 4);
        int narrowBar = gray.width(), narrowSpace = gray.width();
        int first = 0;
        while (first < gray.width() && row[first] >= 128)
            ++first;
        int last = gray.width() - 1;
        while (last > first && row[last] >= 128)
            --last;
        // Walks runs of equal shade, keeping the shortest dark run and the shortest light run.
        // Each should be one module wide, so they may differ by at most one pixel.
        for (int x = first; x <= last;) {
            const bool dark = row[x] < 128;
            int run = 0;
            while (x <= last && (row[x] < 128) == dark) {
                ++run;
                ++x;
            }
            (dark ? narrowBar : narrowSpace) = std::min(dark ? narrowBar : narrowSpace, run);
        }
        EXPECT_LE(std::abs(narrowBar - narrowSpace), 1) << narrowBar << " " << narrowSpace;
    }
}

// Painting never goes through the system clipboard: what the user copied stays.
TEST(QV_Barcode, PaintingLeavesTheClipboardAlone)
{
    // The clipboard is given text first. Painting and asking for the picture must leave that text
    // unchanged.
    QGuiApplication::clipboard()->setText(QStringLiteral("사용자가 복사한 글"));
    TQV_Barcode b;
    b.SetBounds(0, 0, 300, 80);
    paintObject(b);
    b.GetPicture();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("사용자가 복사한 글"));
}
