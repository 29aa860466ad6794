// A Code 128 bound to a field of the barcode list, merge-printed into a PDF:
// every cell's code scans as its record's value.
#include "common/OnePanel.h"
#include "../common/TestEnv.h"
#include "common/BarcodeScan.h"
#include "common/PdfReadBack.h"
#include "objects/QV_Barcode.h"
#include "platform/ControlContainer.h"
#include "platform/PrintSink.h"
#include "sheet/MergeCursor.h"
#include "sheet/WorkLabel.h"

#include <gtest/gtest.h>

#include <QImage>

TEST(BarcodeMergePrint, EveryCellScansAsItsRecord)
{
    const QString dir = testenv::makeTempDir();
    OnePanel labels;
    // The barcode sits on the one panel the work label prints from, 10 pixels in from its corner
    // and 300 by 90 pixels.
    auto *code = new TQV_Barcode(&labels.panel);
    code->SetParent(&labels.panel);
    code->SetBounds(10, 10, 300, 90);
    code->SetCodeType(9); // Code 128
    code->SetCaption(QStringLiteral("DESIGN"));
    code->SetFieldName(QStringLiteral("Code"));

    TQV_WorkLabel w;
    TQV_LabelSize &s = *w.LabelSize();
    s.SetMeasureUnit(muInches);
    s.SetRows(3);
    s.SetColumns(2);
    s.SetPageWidth(8.27);
    s.SetPageHeight(11.69);
    s.SetWidth(3.5);
    s.SetHeight(3.0);
    s.SetLeftMargin(0.5);
    s.SetTopMargin(0.5);
    s.SetHorizSpace(0.2);
    s.SetVertSpace(0.3);
    w.LabelDatPath = dir + QStringLiteral("/label.dat");
    w.LabelPageControl = &labels;
    w.CurrentPage = 1;
    w.StartCellRow = w.StartCellColumn = 1;
    w.FirstPage = 1;
    w.MergeMode = true;
    // Six records, VL-0001 to VL-0006 padded to four digits, fill the 3 × 2 sheet exactly, so a
    // single page is expected.
    QVector<QStringList> rows;
    for (int i = 1; i <= 6; ++i)
        rows.push_back({QStringLiteral("VL-%1").arg(i, 4, 10, QLatin1Char('0'))});
    MemoryMergeList list({QStringLiteral("Code")}, rows);
    w.BarcodeList = &list;

    const QString path = dir + QStringLiteral("/merge.pdf");
    plat::PdfPrintSink pdf(path);
    pdf.setResolution(600);
    const PrintResult r = w.PrintLabels(pdf);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(code->Caption(), QStringLiteral("DESIGN")); // the design is left as it was
    ASSERT_EQ(pdftest::pageCount(path), 1);

    const QImage page = pdftest::renderPage(path, 1, 200);
    ASSERT_FALSE(page.isNull());
    const double dpi = 200;
    // Cells step 3.7 in across (3.5 width + 0.2 gap) and 3.3 in down (3.0 + 0.3) from the 0.5 in
    // margins. The object's 10-pixel offset is 10 × 200 / 96 ≈ 20.8 px. For row 1, column 1: x =
    // round(840 + 20.8) = 861 and y = round(760 + 20.8) = 781, and the box then grows 20 px on
    // each side.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column) {
            const int x = qRound((0.5 + 3.7 * column) * dpi + 10 * dpi / 96);
            const int y = qRound((0.5 + 3.3 * row) * dpi + 10 * dpi / 96);
            const QRect cell(x - 20, y - 20, qRound(300 * dpi / 96) + 40, qRound(90 * dpi / 96) + 40);
            const scantest::Scan scan = scantest::scan(page, cell);
            EXPECT_TRUE(scan.ok) << row << "," << column;
            // Records fill the sheet row by row, so cell (row, column) holds record row × 2 +
            // column.
            EXPECT_EQ(scan.text, rows[row * 2 + column][0]) << row << "," << column;
        }
}
