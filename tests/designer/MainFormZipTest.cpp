// Postal barcodes and zip-code boxes on the main window: the tools and menu
// items, editing by double-click, the address label, saving and reopening,
// and printing to a PDF whose bars are read back.
#include "MainFormTestUtil.h"

#include "common/CanvasTestUtil.h"
#include "common/PdfReadBack.h"
#include "common/PostalScan.h"
#include "common/TestEnv.h"
#include "datalist/PostBox_frm.h"
#include "datalist/ZipBarcode_frm.h"
#include "desktop/ObjectRecord.h"
#include "designer/PrintFrm.h"
#include "objects/QV_GuideLabel.h"
#include "objects/QV_PostBox.h"
#include "objects/QV_ZipBarcode.h"
#include "platform/PrintSink.h"
#include "platform/PrinterList.h"
#include "sheet/Handles1.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

using namespace mainformtest;

namespace {

// Each test gets a main form showing one sheet with a single 4 x 2 inch label, with the page and
// margins set so that printed positions can be worked out from design pixels. printToPdf installs
// a process-wide printer provider, and TearDown removes it.
class MainFormZipTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        RegisterStreamClasses();
        // One label of 4 x 2 inches on A4 with half-inch margins.
        newSheet(Stock{QStringLiteral("V9000"), 4.0, 2.0, 0.0f, 0.0f, 1, 1});
        TQV_LabelSize &l = *form->WorkLabel()->LabelSize();
        l.SetPageWidth(8.27);
        l.SetPageHeight(11.69);
        l.SetLeftMargin(0.5);
        l.SetTopMargin(0.5);
        form->FirstStart = false;
        form->show();
    }
    void TearDown() override
    {
        // printToPdf replaces the process-wide printer provider, and resetting it here keeps the
        // PDF printer from reaching later tests.
        plat::setPrinterProvider(nullptr);
        MainFormTest::TearDown();
    }
    template <class T>
    QList<T *> objects(TMainForm &f) const
    {
        // Walks the workspace content's controls in order and keeps those whose dynamic type is T.
        // Callers take value(0), which is nullptr when nothing matched, and check it before using
        // it.
        QList<T *> list;
        for (plat::GraphicControl *c : f.WorkSpace->Content()->controls())
            if (auto *o = dynamic_cast<T *>(c))
                list << o;
        return list;
    }
    // Prints the form's document to a PDF and gives its first page at 300 dpi.
    QImage printToPdf(TMainForm &f)
    {
        // The fixed provider is wrapped so that the chosen printer writes a PDF file. The provider
        // stays installed until TearDown.
        plat::setPrinterProvider(
            std::make_shared<plat::WithPdfFilePrinter>(std::make_shared<plat::FixedPrinterProvider>()));
        f.PrintSinkFactory = nullptr;
        const QString dir = testenv::makeTempDir();
        // The file dialog answers with a path that has no extension, while the page is read from
        // dir/zip.pdf, so the print path is expected to add the .pdf suffix.
        f.FileDialogHandler = [&](TMainForm *, const FileDialogRequest &) { return dir + QStringLiteral("/zip"); };
        // Queued before PrintBtnClick because the print dialog runs modally inside that call.
        // Button1 is the print button that accepts it.
        script.pushModal([](QDialog &d) {
            auto *p = dynamic_cast<TPrintFrm *>(&d);
            ASSERT_NE(p, nullptr);
            p->Button1Click();
        });
        f.PrintBtnClick();
        const QString path = dir + QStringLiteral("/zip.pdf");
        EXPECT_TRUE(QFile::exists(path));
        return pdftest::renderPage(path, 1, 300);
    }
};

} // namespace

TEST_F(MainFormZipTest, ToolsMakeAPostalBarcodeAndAZipCodeBox)
{
    ASSERT_NE(form->N33, nullptr);
    EXPECT_EQ(form->N33->text(), QStringLiteral("우편번호 바코드"));
    ASSERT_NE(form->mnZipBox, nullptr);
    EXPECT_EQ(form->mnZipBox->text(), QStringLiteral("우편번호 박스"));

    // Cancel leaves nothing.
    script.pushModal([](QDialog &d) { static_cast<TZipbarcodeFrm &>(d).Button2->click(); });
    form->N33->trigger();
    EXPECT_TRUE(objects<TQV_ZipBarcode>(*form).isEmpty());

    script.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TZipbarcodeFrm &>(d);
        // The dialog opens with autosize on and with start point and bar width at 1; only the zip
        // text is typed.
        EXPECT_TRUE(dlg.autosizeChkBox->isChecked());
        EXPECT_EQ(dlg.spEdt_StartPoint->value(), 1);
        EXPECT_EQ(dlg.spEdt_BarWidth->value(), 1);
        dlg.Edt_zipData->setText(QStringLiteral("604-830"));
        dlg.Button1->click();
    });
    QToolButton *zip = form->ToolButton(QStringLiteral("ZipBtn"));
    ASSERT_NE(zip, nullptr);
    ASSERT_TRUE(zip->isEnabled());
    zip->click();
    const auto bars = objects<TQV_ZipBarcode>(*form);
    ASSERT_EQ(bars.size(), 1);
    // The tool click carries no position, so the barcode lands at the fixed rectangle at (10, 50),
    // 300 x 20. The same rectangle is checked again after reopening.
    EXPECT_EQ(bars[0]->BoundsRect(), QRect(10, 50, 300, 20));
    EXPECT_EQ(bars[0]->Text(), QStringLiteral("604-830"));
    EXPECT_TRUE(bars[0]->AutoSize());
    EXPECT_EQ(bars[0]->bStartPoint(), 1);
    EXPECT_EQ(bars[0]->Color(), plat::clBlack);
    EXPECT_EQ(form->Selection(), QList<plat::GraphicControl *>({bars[0]}));

    QToolButton *box = form->ToolButton(QStringLiteral("ZipcodeBtn"));
    ASSERT_NE(box, nullptr);
    // No handler is queued for this tool, unlike the barcode tool above.
    box->click();
    const auto boxes = objects<TQV_PostBox>(*form);
    ASSERT_EQ(boxes.size(), 1);
    const int W = form->WorkLabel()->Width(), H = form->WorkLabel()->Height();
    // The 150 x 40 box is placed from the label's size. For a label 400 wide and 200 high it goes
    // to (130, 80), which puts its centre 5 pixels right of the label's centre.
    EXPECT_EQ(boxes[0]->BoundsRect(), QRect(W / 2 - 70, H / 2 - 20, 150, 40));
    EXPECT_TRUE(boxes[0]->BoxFlag());
    // The two kinds report different bits: 1024 for the box and 8 for the barcode.
    EXPECT_EQ(form->ObjectKindBit(boxes[0]), 1024);
    EXPECT_EQ(form->ObjectKindBit(bars[0]), 8);
}

TEST_F(MainFormZipTest, DoubleClickEditsAndTheAddressLabelFollows)
{
    // The box spans (100, 40) to (250, 80). Its bottom edge of 80 is why the address label below
    // is expected at top 90.
    form->CreateZipCodeBox(QPoint(100, 40), QPoint(250, 80));
    auto *box = objects<TQV_PostBox>(*form).value(0);
    ASSERT_NE(box, nullptr);
    script.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TPostBoxFrm &>(d);
        // A box made this way starts with the box flag off, unlike one made by the tool.
        EXPECT_FALSE(dlg.Chk_BoxFlag->isChecked());
        dlg.Edt_Zipcode->setText(QStringLiteral("135-080"));
        // Ticking the address option with an address typed makes OK add a guide label for that
        // address.
        dlg.Chk_Address->setChecked(true);
        dlg.Edt_AddreeLabel->setText(QStringLiteral("서울특별시 강남구 역삼동"));
        dlg.Btn_OK->click();
    });
    EXPECT_TRUE(form->EditZipObject(box));
    EXPECT_EQ(box->ZipCode(), QStringLiteral("135-080"));
    EXPECT_EQ(box->Address(), QStringLiteral("서울특별시 강남구 역삼동"));
    const auto labels = objects<TQV_GuideLabel>(*form);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->Caption(), box->Address());
    EXPECT_EQ(labels[0]->Hint(), box->Hint());
    EXPECT_EQ(labels[0]->Top(), 80 + 10);

    // Cancel leaves the box as it was.
    script.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TPostBoxFrm &>(d);
        dlg.Edt_Zipcode->setText(QStringLiteral("999-999"));
        dlg.Btn_Cancel->click();
    });
    // The return value of a cancelled edit is not checked, only that the zip code is unchanged.
    form->EditZipObject(box);
    EXPECT_EQ(box->ZipCode(), QStringLiteral("135-080"));

    // With no handler queued, the barcode dialog is cancelled, so the barcode to edit is built by
    // hand below.
    form->CreatePostalBarcode(QPoint(0, 0), QPoint(0, 0)); // cancelled by the empty script
    auto *bar = new TQV_ZipBarcode(form.get());
    // Parented to the workspace content so that objects<> finds it; the form is its owner.
    bar->SetParent(content());
    bar->SetBounds(10, 10, 300, 20);
    bar->SetText(QStringLiteral("123-456"));
    // A fractional width of 2.6 is expected to show as 3 in the whole-number spin edit, and OK
    // writes 3.0 back.
    bar->SetBarWidth(2.6);
    script.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TZipbarcodeFrm &>(d);
        EXPECT_EQ(dlg.Edt_zipData->text(), QStringLiteral("123-456"));
        EXPECT_EQ(dlg.spEdt_BarWidth->value(), 3);
        EXPECT_FALSE(dlg.autosizeChkBox->isChecked());
        dlg.Edt_zipData->setText(QStringLiteral("463-852"));
        dlg.Button1->click();
    });
    EXPECT_TRUE(form->EditZipObject(bar));
    EXPECT_EQ(bar->Text(), QStringLiteral("463-852"));
    EXPECT_DOUBLE_EQ(bar->BarWidth(), 3.0);
    EXPECT_EQ(bar->Color(), plat::clBlack);
}

TEST_F(MainFormZipTest, SavedReopenedPrintedAndReadBack)
{
    script.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TZipbarcodeFrm &>(d);
        dlg.Edt_zipData->setText(QStringLiteral("604-830"));
        dlg.Button1->click();
    });
    // The button handlers are called directly. The first uses the queued barcode-dialog handler;
    // the second adds a box with the box flag on.
    form->ZipBtnClick();
    form->ZipcodeBtnClick();
    auto *box = objects<TQV_PostBox>(*form).value(0);
    ASSERT_NE(box, nullptr);
    box->SetZipCode(QStringLiteral("604-830"));
    box->Font().SetName(QLatin1String(canvastest::kFont));
    // Kept to compare with the reopened box and to find the box on the printed page.
    const QRect boxRect = box->BoundsRect();

    const QString path = testenv::makeTempDir() + QStringLiteral("/zip.lbl");
    ASSERT_TRUE(form->WriteDocumentFile(path));
    // A second form reads the file, so the checks see what was written rather than the first
    // form's objects.
    auto again = std::make_unique<TMainForm>();
    again->QV_WorkSpace1->SetBounds(20, 20, 800, 600);
    again->OpenDocument(path);
    ASSERT_NE(again->WorkLabel(), nullptr);
    const auto bars = objects<TQV_ZipBarcode>(*again);
    const auto boxes = objects<TQV_PostBox>(*again);
    ASSERT_EQ(bars.size(), 1);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(bars[0]->Text(), QStringLiteral("604-830"));
    EXPECT_TRUE(bars[0]->AutoSize());
    EXPECT_EQ(bars[0]->BoundsRect(), QRect(10, 50, 300, 20));
    EXPECT_EQ(boxes[0]->ZipCode(), QStringLiteral("604-830"));
    EXPECT_TRUE(boxes[0]->BoxFlag());
    EXPECT_EQ(boxes[0]->BoundsRect(), boxRect);

    again->FirstStart = false;
    const QImage page = printToPdf(*again);
    ASSERT_FALSE(page.isNull());
    // The label starts half an inch in: 150 pixels at 300 dpi; objects scale
    // by 300 / 96.
    const double s = 300.0 / 96;
    // With s = 3.125, the area starts 150 + 140 = 290 down and is 1000 wide and 93 high. That
    // covers design rows 45 to 75 and columns 0 to 320, around the bar at (10, 50), 300 x 20.
    const QRect barArea(150, 150 + int(45 * s), int(320 * s), int(30 * s));
    const postalscan::Scan scan = postalscan::scan(page, barArea);
    ASSERT_TRUE(scan.ok) << scan.error.toStdString();
    // The scanned digits are the zip code without its hyphen.
    EXPECT_EQ(scan.digits, QStringLiteral("604830"));
    // The box rectangle is scaled the same way and must hold more than 500 pixels counted by
    // darkPixels at level 200.
    const QRect boxArea(150 + int(boxRect.left() * s), 150 + int(boxRect.top() * s), int(boxRect.width() * s),
                        int(boxRect.height() * s));
    EXPECT_GT(canvastest::darkPixels(page, boxArea, 200), 500);
}
