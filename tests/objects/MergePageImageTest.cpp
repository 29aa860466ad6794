// Merged and designed pages of text objects (bound text box, framed and
// turned text boxes, one-line labels, serial number) compared with page
// images kept in fixtures/pages: the printed PDF read back, the merge preview
// at 200 % and a page printed in page mode. Antialiasing may move a few edge
// pixels; anything more is a change of the output.
//
// Preview pages of every kind of object (page mode with a master page, and a
// merge) are compared pixel for pixel with their images.
//
// VL_WRITE_PAGE_FIXTURES=1 writes the images instead of comparing them.
#include "common/OnePanel.h"
#include "../common/TestEnv.h"
#include "common/PdfReadBack.h"
#include "objects/QV_2DBarcode.h"
#include "objects/QV_Barcode.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_GuideLabel.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_SerialNumber.h"
#include "objects/QV_TextEdit.h"
#include "platform/ControlContainer.h"
#include "platform/PrintSink.h"
#include "sheet/MergeCursor.h"
#include "sheet/WorkLabel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

namespace {

// Resolves a page image name under tests/objects/fixtures/pages through testenv::sourcePath; the
// same path is read when comparing and written when VL_WRITE_PAGE_FIXTURES is set.
QString fixturePath(const QString &name)
{
    return testenv::sourcePath(QStringLiteral("tests/objects/fixtures/pages/") + name);
}

// Pixels whose grey levels differ by more than a quarter of the range.
int differingPixels(const QImage &a, const QImage &b)
{
    // Walks the dimensions of a only, so the caller must check that both images are the same size
    // first. Example: grey levels 100 and 170 differ by 70 and count; 100 and 160 differ by 60 and
    // do not.
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64;
    return n;
}

void expectLikeFixture(const QImage &page, const QString &name)
{
    ASSERT_FALSE(page.isNull());
    // The comparison is done in greyscale, so a colour change that keeps a pixel's grey level is
    // not seen here.
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    // In writing mode the image is saved and the function returns before any comparison, so every
    // test that calls it passes while the images are being written.
    if (qEnvironmentVariableIsSet("VL_WRITE_PAGE_FIXTURES")) {
        QDir().mkpath(QFileInfo(fixturePath(name)).absolutePath());
        ASSERT_TRUE(grey.save(fixturePath(name)));
        return;
    }
    const QImage expected(fixturePath(name));
    ASSERT_FALSE(expected.isNull()) << name.toStdString();
    // differingPixels indexes the expected image with the page's coordinates, so a size mismatch
    // has to stop the check here.
    ASSERT_EQ(expected.size(), grey.size()) << name.toStdString();
    const int differing = differingPixels(expected, grey);
    // The tolerance is one pixel in 2000, using integer division. Example: a 1200 by 1000 page
    // allows 1,200,000 / 2000 = 600 differing pixels; the 601st fails the test.
    if (differing > grey.width() * grey.height() / 2000) {
        // The rendered page is saved to the temp directory under the fixture's name with a
        // vl-page- prefix, so it can be opened beside the expected image.
        const QString actual = QDir::tempPath() + QStringLiteral("/vl-page-") + name;
        grey.save(actual);
        ADD_FAILURE() << name.toStdString() << ": " << differing << " pixels differ; the page is in "
                      << actual.toStdString();
    }
}

// The page exactly as in its image (kept as RGB).
void expectExactlyLikeFixture(const QImage &page, const QString &name)
{
    ASSERT_FALSE(page.isNull());
    // Both images are brought to RGB32 so that pixel values are compared in one format, whatever
    // format the saved image was read back in.
    const QImage rgb = page.convertToFormat(QImage::Format_RGB32);
    if (qEnvironmentVariableIsSet("VL_WRITE_PAGE_FIXTURES")) {
        QDir().mkpath(QFileInfo(fixturePath(name)).absolutePath());
        ASSERT_TRUE(rgb.save(fixturePath(name)));
        return;
    }
    const QImage expected = QImage(fixturePath(name)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(expected.isNull()) << name.toStdString();
    ASSERT_EQ(expected.size(), rgb.size()) << name.toStdString();
    int differing = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            differing += expected.pixel(x, y) != rgb.pixel(x, y);
    // Unlike expectLikeFixture there is no tolerance: a single pixel with a different RGB value
    // fails the test.
    if (differing > 0) {
        const QString actual = QDir::tempPath() + QStringLiteral("/vl-page-") + name;
        rgb.save(actual);
        ADD_FAILURE() << name.toStdString() << ": " << differing << " pixels differ; the page is in "
                      << actual.toStdString();
    }
}

// One label design of six text objects on a single panel, laid out three rows by two columns,
// merged from an eight-record in-memory list; eight records are more than the six cells of one
// page.
struct Sheet {
    OnePanel labels;
    TQV_WorkLabel w;
    MemoryMergeList list;
    TQV_SerialNumber *serial = nullptr;

    explicit Sheet(const QString &dir)
    {
        // Gives each object the same named font at its own size, so the images depend on that one
        // font.
        auto font = [](plat::TFont &f, int size) {
            f.SetName(QStringLiteral("DejaVu Sans"));
            f.SetSize(size);
        };
        auto *name = new TQV_TextEdit(&labels.panel);
        name->SetParent(&labels.panel);
        name->SetBounds(8, 6, 200, 30);
        font(name->Font(), 14);
        name->SetFieldName(QStringLiteral("Name"));
        name->SetFieldFlag(true);
        name->SetWWFMemo({QStringLiteral("Name")});

        auto *framed = new TQV_TextEdit(&labels.panel);
        framed->SetParent(&labels.panel);
        framed->SetBounds(8, 40, 150, 44);
        font(framed->Font(), 9);
        framed->SetWWFMemo({QStringLiteral("Framed box"), QStringLiteral("두 줄 가운데")});
        framed->SetWWTMemo(framed->WWFMemo());
        framed->SetTransparent(false);
        framed->SetBrush([] { plat::TBrush b; b.SetColor(plat::TColor(0xD0D0D0)); return b; }());
        framed->SetBevelFlag(true);
        framed->SetAlignMent(taCenter);

        auto *turned = new TQV_TextEdit(&labels.panel);
        turned->SetParent(&labels.panel);
        turned->SetBounds(220, 6, 30, 110);
        font(turned->Font(), 10);
        turned->SetWWFMemo({QStringLiteral("Turned")});
        turned->SetWWTMemo(turned->WWFMemo());
        turned->SetAngle(90);

        auto *city = new TQV_GuideLabel(&labels.panel);
        city->SetParent(&labels.panel);
        city->SetBounds(8, 90, 200, 18);
        font(city->Font(), 10);
        city->SetFieldName(QStringLiteral("City"));

        auto *boxed = new TQV_GuideLabel(&labels.panel);
        boxed->SetParent(&labels.panel);
        boxed->SetAutoSize(false);
        boxed->SetBounds(160, 40, 50, 20);
        font(boxed->Font(), 8);
        boxed->SetCaption(QStringLiteral("Box"));
        boxed->SetGuideLine(true);

        serial = new TQV_SerialNumber(&labels.panel);
        serial->SetParent(&labels.panel);
        serial->SetBounds(8, 112, 150, 18);
        font(serial->Font(), 10);
        serial->SetPrefix(QStringLiteral("No. "));
        serial->SetBuffCaption(QStringLiteral("{SerialNo}"));
        serial->SetCipher(4);
        serial->SetImsiSerialNum(1);
        serial->SetStartNum(1);
        serial->SetEndNum(9999);
        serial->SetIncNum(1);

        // The geometry fits the page: across, 0.2 + 2 × 2.8 + 0.2 = 6.0 inches, exactly the page
        // width; down, 0.15 + 3 × 1.5 + 2 × 0.05 = 4.75 inches, within the 4.8-inch page height.
        TQV_LabelSize &s = *w.LabelSize();
        s.SetMeasureUnit(muInches);
        s.SetRows(3);
        s.SetColumns(2);
        s.SetPageWidth(6.0);
        s.SetPageHeight(4.8);
        s.SetWidth(2.8);
        s.SetHeight(1.5);
        s.SetLeftMargin(0.2);
        s.SetTopMargin(0.15);
        s.SetHorizSpace(0.2);
        s.SetVertSpace(0.05);
        w.LabelDatPath = dir + QStringLiteral("/label.dat");
        w.LabelPageControl = &labels;
        w.CurrentPage = 2;
        w.StartCellRow = w.StartCellColumn = 1;
        w.FirstPage = 1;

        // Cities repeat through i % 3: record 1 gets "Busan", record 2 "대전 유성구", record 3 "서울",
        // and so on up to record 8.
        QVector<QStringList> rows;
        const QStringList cities = {QStringLiteral("서울"), QStringLiteral("Busan"), QStringLiteral("대전 유성구")};
        for (int i = 1; i <= 8; ++i)
            rows.push_back({QStringLiteral("이름 Name %1").arg(i), cities[i % 3]});
        list = MemoryMergeList({QStringLiteral("Name"), QStringLiteral("City")}, rows);
        w.DataList = &list;
    }
};

// Label pages of four panels over a master page, each label holding every
// kind of object; some reach over their boxes and over the label's edge.
class FourPanels : public ISheetPageControl {
public:
    // One page of four panels; Panel ignores the page index and needs i from 0 to 3, with no range
    // check. The const_cast lets the const interface method hand out a mutable panel.
    plat::ControlContainer panels[4];
    int PageCount() const override { return 1; }
    int PanelCount(int) const override { return 4; }
    plat::ControlContainer *Panel(int, int i) const override { return const_cast<plat::ControlContainer *>(&panels[i]); }
};

// Creates an object of type T with the panel passed to its constructor, sets the panel as its
// parent and gives it its bounds in one step.
template <class T>
T *place(plat::ControlContainer &panel, int x, int y, int w, int h)
{
    auto *o = new T(&panel);
    o->SetParent(&panel);
    o->SetBounds(x, y, w, h);
    return o;
}

void setFont(plat::TFont &f, int size)
{
    f.SetName(QStringLiteral("DejaVu Sans"));
    f.SetSize(size);
}

// A fixed 60 by 40 picture: red rises by 4 per column up to 236, green falls by 5 per row down to
// 60, and blue is x·y masked to 8 bits, so it wraps. Being computed, not loaded, it is the same on
// every run.
QImage gradientPicture()
{
    QImage image(60, 40, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, 255 - y * 5, (x * y) & 0xFF));
    return image;
}

// n is written into the texts, captions and barcodes, so each of the four panels draws something
// different and a panel drawn in the wrong cell shows up in the image.
void fillLabel(plat::ControlContainer &panel, int n)
{
    auto *framed = place<TQV_TextEdit>(panel, 6, 6, 120, 34);
    setFont(framed->Font(), 9);
    framed->SetWWFMemo({QStringLiteral("Label %1").arg(n), QStringLiteral("두 줄 가운데")});
    framed->SetWWTMemo(framed->WWFMemo());
    framed->SetTransparent(false);
    framed->SetBrush([] { plat::TBrush b; b.SetColor(plat::TColor(0xC0E0F0)); return b; }());
    framed->SetBevelFlag(true);
    framed->SetAlignMent(taCenter);

    // Longer and taller than its box.
    auto *spilling = place<TQV_TextEdit>(panel, 6, 44, 70, 12);
    setFont(spilling->Font(), 11);
    spilling->SetWWFMemo({QStringLiteral("Spills over its box %1").arg(n), QStringLiteral("gjpqy 둘째 줄")});
    spilling->SetWWTMemo(spilling->WWFMemo());

    auto *bound = place<TQV_TextEdit>(panel, 6, 60, 130, 18);
    setFont(bound->Font(), 10);
    bound->SetFieldName(QStringLiteral("Name"));
    bound->SetFieldFlag(true);
    bound->SetWWFMemo({QStringLiteral("Name %1").arg(n)});
    bound->SetWWTMemo(bound->WWFMemo());

    auto *turned = place<TQV_TextEdit>(panel, 236, 4, 24, 100);
    setFont(turned->Font(), 9);
    turned->SetWWFMemo({QStringLiteral("Turned %1").arg(n)});
    turned->SetWWTMemo(turned->WWFMemo());
    turned->SetAngle(90);

    auto *city = place<TQV_GuideLabel>(panel, 6, 82, 120, 16);
    setFont(city->Font(), 9);
    city->SetFieldName(QStringLiteral("City"));
    city->SetCaption(QStringLiteral("도시 %1").arg(n));

    auto *boxed = place<TQV_GuideLabel>(panel, 130, 82, 40, 16);
    boxed->SetAutoSize(false);
    setFont(boxed->Font(), 8);
    boxed->SetCaption(QStringLiteral("Boxed label"));
    boxed->SetGuideLine(true);

    auto *ellipse = place<TQV_OstrelShape>(panel, 140, 6, 40, 30);
    ellipse->SetShape(mstEllipse);
    ellipse->SetBrush([] { plat::TBrush b; b.SetColor(plat::TColor(0x3080F0)); return b; }());

    auto *star = place<TQV_OstrelShape>(panel, 184, 6, 34, 34);
    star->SetShape(mstStar);

    auto *picture = place<TQV_DBImage>(panel, 140, 42, 45, 30);
    picture->Picture().SetBitmap(gradientPicture());
    picture->SetStretch(true);

    auto *oval = place<TQV_DBImage>(panel, 190, 42, 40, 30);
    oval->SrcImage().SetBitmap(gradientPicture());
    oval->SetClipStyle(csEllipse);
    oval->SetStretch(true);

    auto *code = place<TQV_Barcode>(panel, 6, 102, 130, 36);
    code->SetCodeType(9); // Code 128
    // The number is padded to four digits with zeros: n = 3 gives "VL-0003".
    code->SetCaption(QStringLiteral("VL-%1").arg(n, 4, 10, QLatin1Char('0')));

    auto *matrix = place<TQV_2DBarcode>(panel, 176, 100, 40, 40);
    matrix->SetCaption(QStringLiteral("Vellora %1").arg(n));

    // Reaches over the label's right and bottom edges.
    auto *beyond = place<TQV_TextEdit>(panel, 200, 120, 120, 40);
    setFont(beyond->Font(), 12);
    beyond->SetWWFMemo({QStringLiteral("Over the edge")});
    beyond->SetWWTMemo(beyond->WWFMemo());
    beyond->SetTransparent(false);
}

// Four different label panels over a master page, two rows by two columns, merged from six
// records. Across, 0.15 + 2 × 2.8 + 0.2 = 5.95 inches; down, 0.15 + 2 × 1.5 + 0.1 = 3.25 inches;
// both fit the 6.0 by 3.4 inch page.
struct MixedSheet {
    FourPanels labels;
    OnePanel master;
    TQV_WorkLabel w;
    MemoryMergeList list;

    explicit MixedSheet(const QString &dir)
    {
        for (int i = 0; i < 4; ++i)
            fillLabel(labels.panels[i], i + 1);
        // A rounded frame on the master page with a clear brush, so the labels drawn over it are
        // not covered by a fill.
        auto *frame = place<TQV_OstrelShape>(master.panel, 2, 2, 262, 140);
        frame->SetShape(mstRoundRect);
        frame->SetBrush([] { plat::TBrush b; b.SetStyle(plat::bsClear); return b; }());

        TQV_LabelSize &s = *w.LabelSize();
        s.SetMeasureUnit(muInches);
        s.SetRows(2);
        s.SetColumns(2);
        s.SetPageWidth(6.0);
        s.SetPageHeight(3.4);
        s.SetWidth(2.8);
        s.SetHeight(1.5);
        s.SetLeftMargin(0.15);
        s.SetTopMargin(0.15);
        s.SetHorizSpace(0.2);
        s.SetVertSpace(0.1);
        w.LabelDatPath = dir + QStringLiteral("/label.dat");
        w.LabelPageControl = &labels;
        w.MasterPageControl = &master;
        w.CurrentPage = 2;
        w.StartCellRow = w.StartCellColumn = 1;
        w.FirstPage = 1;

        QVector<QStringList> rows;
        const QStringList cities = {QStringLiteral("서울 마포구"), QStringLiteral("Busan"), QStringLiteral("대전")};
        for (int i = 1; i <= 6; ++i)
            rows.push_back({QStringLiteral("이름 Name %1 gjpqy").arg(i), cities[i % 3]});
        list = MemoryMergeList({QStringLiteral("Name"), QStringLiteral("City")}, rows);
        w.DataList = &list;
    }

    // Sets the mode, zoom and preview flag on every call, so the same sheet can be rendered
    // several ways in a row. Records are counted only for a merge. The image is copied out before
    // FreePreviewImage; if no preview image was made, a null image is returned, which the expect
    // helpers reject.
    QImage preview(bool merge, int zoom, int page)
    {
        w.MergeMode = merge;
        w.PreviewZoom = uint16_t(zoom);
        w.PreviewMode = true;
        if (merge)
            w.CountRecords();
        CreatePreviewImage(w);
        if (merge)
            RenderMergePreviewPage(w, page);
        else
            RenderDesignPreviewPage(w, page);
        QImage image = w.PreviewImage ? *w.PreviewImage : QImage();
        FreePreviewImage(w);
        return image;
    }
};

// Prints the whole run again to the same run.pdf on every call, replacing the previous file, then
// renders only the requested page.
QImage printedPage(TQV_WorkLabel &w, const QString &dir, int page)
{
    const QString path = dir + QStringLiteral("/run.pdf");
    plat::PdfPrintSink pdf(path);
    pdf.setResolution(600);
    const PrintResult r = w.PrintLabels(pdf);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions that
    // return void.
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    return pdftest::renderPage(path, page, 100);
}

} // namespace

TEST(MergePageImage, PrintedMergePagesMatchTheirImages)
{
    const QString dir = testenv::makeTempDir();
    Sheet sheet(dir);
    // With MergeMode on, the printed labels take their values from the eight-record list.
    sheet.w.MergeMode = true;
    expectLikeFixture(printedPage(sheet.w, dir, 1), QStringLiteral("merge-page1.png"));
    expectLikeFixture(printedPage(sheet.w, dir, 2), QStringLiteral("merge-page2.png"));
}

TEST(MergePageImage, MergePreviewAt200PercentMatchesItsImage)
{
    const QString dir = testenv::makeTempDir();
    Sheet sheet(dir);
    TQV_WorkLabel &w = sheet.w;
    w.MergeMode = true;
    w.PreviewZoom = 200;
    w.PreviewMode = true;
    // Counts the records before the preview is created, in the same order that MixedSheet::preview
    // uses for a merge.
    w.CountRecords();
    CreatePreviewImage(w);
    RenderMergePreviewPage(w, 2);
    // Asserted, because the next line dereferences the image.
    ASSERT_TRUE(w.PreviewImage);
    expectLikeFixture(*w.PreviewImage, QStringLiteral("merge-preview-200.png"));
    FreePreviewImage(w);
}

TEST(MergePageImage, PrintedDesignPageMatchesItsImage)
{
    const QString dir = testenv::makeTempDir();
    Sheet sheet(dir);
    // Design mode prints the objects as designed, without taking values from the list.
    sheet.w.MergeMode = false;
    expectLikeFixture(printedPage(sheet.w, dir, 1), QStringLiteral("design-page1.png"));
}

TEST(MergePageImage, PreviewPagesOfEveryKindOfObjectMatchTheirImagesExactly)
{
    const QString dir = testenv::makeTempDir();
    MixedSheet sheet(dir);
    // One sheet serves all four previews, since preview resets the mode and zoom each time; each
    // preview has its own image.
    expectExactlyLikeFixture(sheet.preview(false, 200, 1), QStringLiteral("mixed-design-preview-200.png"));
    expectExactlyLikeFixture(sheet.preview(false, 60, 1), QStringLiteral("mixed-design-preview-60.png"));
    expectExactlyLikeFixture(sheet.preview(true, 200, 1), QStringLiteral("mixed-merge-preview-200.png"));
    expectExactlyLikeFixture(sheet.preview(true, 100, 2), QStringLiteral("mixed-merge-preview-100-page2.png"));
}
