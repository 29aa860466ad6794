// Merged and designed pages of text objects (bound text box, framed and
// turned text boxes, one-line labels, serial number) compared with page
// images kept in fixtures/pages: the printed PDF read back, the merge preview
// at 200 % and a page printed in page mode. Antialiasing may move a few edge
// pixels; anything more is a change of the output.
//
// VL_WRITE_PAGE_FIXTURES=1 writes the images instead of comparing them.
#include "common/OnePanel.h"
#include "../common/TestEnv.h"
#include "common/PdfReadBack.h"
#include "objects/QV_GuideLabel.h"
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

QString fixturePath(const QString &name)
{
    return testenv::sourcePath(QStringLiteral("tests/objects/fixtures/pages/") + name);
}

// Pixels whose grey levels differ by more than a quarter of the range.
int differingPixels(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64;
    return n;
}

void expectLikeFixture(const QImage &page, const QString &name)
{
    ASSERT_FALSE(page.isNull());
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    if (qEnvironmentVariableIsSet("VL_WRITE_PAGE_FIXTURES")) {
        QDir().mkpath(QFileInfo(fixturePath(name)).absolutePath());
        ASSERT_TRUE(grey.save(fixturePath(name)));
        return;
    }
    const QImage expected(fixturePath(name));
    ASSERT_FALSE(expected.isNull()) << name.toStdString();
    ASSERT_EQ(expected.size(), grey.size()) << name.toStdString();
    const int differing = differingPixels(expected, grey);
    if (differing > grey.width() * grey.height() / 2000) {
        const QString actual = QDir::tempPath() + QStringLiteral("/vl-page-") + name;
        grey.save(actual);
        ADD_FAILURE() << name.toStdString() << ": " << differing << " pixels differ; the page is in "
                      << actual.toStdString();
    }
}

struct Sheet {
    OnePanel labels;
    TQV_WorkLabel w;
    MemoryMergeList list;
    TQV_SerialNumber *serial = nullptr;

    explicit Sheet(const QString &dir)
    {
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

        QVector<QStringList> rows;
        const QStringList cities = {QStringLiteral("서울"), QStringLiteral("Busan"), QStringLiteral("대전 유성구")};
        for (int i = 1; i <= 8; ++i)
            rows.push_back({QStringLiteral("이름 Name %1").arg(i), cities[i % 3]});
        list = MemoryMergeList({QStringLiteral("Name"), QStringLiteral("City")}, rows);
        w.DataList = &list;
    }
};

QImage printedPage(TQV_WorkLabel &w, const QString &dir, int page)
{
    const QString path = dir + QStringLiteral("/run.pdf");
    plat::PdfPrintSink pdf(path);
    pdf.setResolution(600);
    const PrintResult r = w.PrintLabels(pdf);
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    return pdftest::renderPage(path, page, 100);
}

} // namespace

TEST(MergePageImage, PrintedMergePagesMatchTheirImages)
{
    const QString dir = testenv::makeTempDir();
    Sheet sheet(dir);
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
    w.CountRecords();
    CreatePreviewImage(w);
    RenderMergePreviewPage(w, 2);
    ASSERT_TRUE(w.PreviewImage);
    expectLikeFixture(*w.PreviewImage, QStringLiteral("merge-preview-200.png"));
    FreePreviewImage(w);
}

TEST(MergePageImage, PrintedDesignPageMatchesItsImage)
{
    const QString dir = testenv::makeTempDir();
    Sheet sheet(dir);
    sheet.w.MergeMode = false;
    expectLikeFixture(printedPage(sheet.w, dir, 1), QStringLiteral("design-page1.png"));
}
