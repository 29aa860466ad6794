// A text box bound to a field, merge-printed into a PDF: one file with every
// page, each cell showing its record's value.
#include "common/OnePanel.h"
#include "../common/TestEnv.h"
#include "common/CanvasTestUtil.h"
#include "common/PdfReadBack.h"
#include "objects/QV_TextEdit.h"
#include "platform/ControlContainer.h"
#include "platform/PrintSink.h"
#include "sheet/MergeCursor.h"
#include "sheet/WorkLabel.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

int darkPixels(const QImage &img, const QRect &r)
{
    return canvastest::darkPixels(img, r, 100);
}

} // namespace

TEST(TextEditMergePrint, PdfOfThreePagesWithRecordValues)
{
    const QString dir = testenv::makeTempDir();
    OnePanel labels;
    auto *box = new TQV_TextEdit(&labels.panel);
    box->SetParent(&labels.panel);
    box->SetBounds(10, 10, 200, 60);
    box->Font().SetName(QStringLiteral("DejaVu Sans"));
    box->Font().SetSize(28);
    box->SetFieldName(QStringLiteral("Name"));
    box->SetFieldFlag(true);
    box->SetWWFMemo({QString()}); // the design shows nothing: any ink is a record's value

    TQV_WorkLabel w;
    TQV_LabelSize &s = *w.LabelSize();
    s.SetMeasureUnit(muInches);
    s.SetRows(2);
    s.SetColumns(2);
    s.SetPageWidth(8.27);
    s.SetPageHeight(11.69);
    s.SetWidth(3.5);
    s.SetHeight(5.0);
    s.SetLeftMargin(0.5);
    s.SetTopMargin(0.5);
    s.SetHorizSpace(0.2);
    s.SetVertSpace(0.3);
    w.LabelDatPath = dir + QStringLiteral("/label.dat");
    w.LabelPageControl = &labels;
    w.CurrentPage = 2;
    w.StartCellRow = w.StartCellColumn = 1;
    w.FirstPage = 1;
    w.MergeMode = true;
    QVector<QStringList> rows;
    for (int i = 1; i <= 10; ++i)
        rows.push_back({QStringLiteral("MW%1").arg(i)});
    MemoryMergeList list({QStringLiteral("Name")}, rows);
    w.DataList = &list;

    const QString path = dir + QStringLiteral("/merge.pdf");
    plat::PdfPrintSink pdf(path);
    pdf.setResolution(300);
    const PrintResult r = w.PrintLabels(pdf);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    ASSERT_EQ(pdf.outputFiles(), QStringList{path});
    EXPECT_TRUE(box->WWFMemo() == QStringList{QString()}); // the design is left as it was

    const int pages = pdftest::pageCount(path);
    ASSERT_GE(pages, 0);
    EXPECT_EQ(pages, 3);

    const QImage page = pdftest::renderPage(path, 3, 96);
    ASSERT_FALSE(page.isNull());
    // At 96 dpi a cell's box lies at the cell corner + (10, 10), 200 x 60.
    auto boxAt = [](int row, int column) {
        const int x = qRound((0.5 + 3.7 * column) * 96) + 10;
        const int y = qRound((0.5 + 5.3 * row) * 96) + 10;
        return QRect(x, y, 200, 60);
    };
    EXPECT_GT(darkPixels(page, boxAt(0, 0)), 50); // record 9
    EXPECT_GT(darkPixels(page, boxAt(0, 1)), 50); // record 10
    EXPECT_EQ(darkPixels(page, boxAt(1, 0)), 0);  // the list ran out
    EXPECT_EQ(darkPixels(page, boxAt(1, 1)), 0);
}
