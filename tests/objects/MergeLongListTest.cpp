// A merge of a long comma-text list into a PDF, as the open command and the
// main window's list read it: every record is printed once, in order, and
// the run holds a window of the list, not the list.
#include "common/OnePanel.h"
#include "../common/TestEnv.h"
#include "common/PeakMemory.h"
#include "objects/QV_GuideLabel.h"
#include "platform/ControlContainer.h"
#include "platform/PrintSink.h"
#include "platform/db/ListDataSet.h"
#include "sheet/MergeCursor.h"
#include "sheet/WorkLabel.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

TEST(MergeLongList, EveryRecordOnceInOrderHoldingAWindowOfTheList)
{
    constexpr int kRecords = 80000;
    const QString dir = testenv::makeTempDir();
    const QString csv = dir + QStringLiteral("/addresses.txt");
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("NAME,CITY\r\n");
        for (int i = 0; i < kRecords; ++i)
            f.write(QStringLiteral("r%1x,서울시 강남구 %2동\r\n").arg(i).arg(i % 37).toUtf8());
    }
    OnePanel labels;
    auto *name = new TQV_GuideLabel(&labels.panel);
    name->SetParent(&labels.panel);
    name->SetBounds(10, 10, 240, 20);
    name->Font().SetName(QStringLiteral("DejaVu Sans"));
    name->Font().SetSize(9);
    name->SetFieldName(QStringLiteral("NAME"));

    TQV_WorkLabel w;
    setUpA4MergeSheet(w, labels, dir);

    const qint64 before = testenv::resetPeakKiB();
    // The open command imports the text into a table beside it; the main
    // window reads it through its two lists (data and barcode).
    const QString table = plat::db::importCommaText(csv);
    plat::db::EngineQuery query, codeQuery;
    for (plat::db::EngineQuery *q : {&query, &codeQuery}) {
        q->setDatabaseName(QFileInfo(table).absolutePath());
        q->sql() = {QStringLiteral("SELECT * FROM \"%1\" ").arg(QFileInfo(table).fileName())};
        q->open();
    }
    ASSERT_EQ(query.recordCount(), kRecords);
    DataSetCursor data(&query), codes(&codeQuery);
    w.DataList = &data;
    w.BarcodeList = &codes;
    const QString pdfPath = dir + QStringLiteral("/run.pdf");
    plat::PdfPrintSink pdf(pdfPath);
    pdf.setResolution(300);
    const PrintResult r = w.PrintLabels(pdf);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    const qint64 grown = testenv::peakKiB() - before;
    // The records as rows would take over 40 MiB; a window of them a few.
    RecordProperty("peak_growth_KiB", int(grown));
    EXPECT_LT(grown, 24 * 1024) << "peak grew by " << grown << " KiB";

    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdfPath, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(240000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpression token(QStringLiteral("\\br(\\d+)x\\b"));
    int expected = 0;
    bool inOrder = true;
    for (auto it = token.globalMatch(text); it.hasNext();) {
        const int n = it.next().captured(1).toInt();
        if (n != expected && inOrder) {
            ADD_FAILURE() << "record " << n << " where " << expected << " belongs";
            inOrder = false;
        }
        ++expected;
    }
    EXPECT_EQ(expected, kRecords);
}
