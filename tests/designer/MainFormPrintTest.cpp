// The print and preview commands of the main window: merge or page job,
// the range of the print dialog handed to the work label, printers and PDF
// files, and the design surface put back afterwards.
#include "MainFormTestUtil.h"

#include "common/CanvasTestUtil.h"
#include "common/ObjectKinds.h"
#include "common/PdfReadBack.h"
#include "common/TestEnv.h"
#include "designer/PrintFrm.h"
#include "designer/prvLabelWork_Frm.h"
#include "objects/QV_2DBarcode.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_Barcode.h"
#include "objects/QV_Gradient.h"
#include "objects/QV_GuideLabel.h"
#include "objects/QV_OstrelLabel.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_SerialNumber.h"
#include "objects/QV_TextEdit.h"
#include "objects/QV_PostBox.h"
#include "objects/QV_ShapeTable.h"
#include "objects/QV_ZipBarcode.h"
#include "objects/QV_WordArt.h"
#include "platform/PrintSink.h"
#include "platform/PrinterList.h"
#include "platform/ResourceBundle.h"
#include "desktop/ObjectRecord.h"
#include "sheet/Handles1.h"
#include "sheet/NewJob.h"
#include "sheet/MergeCursor.h"
#include "sheet/QV_LabelPreview.h"
#include "sheet/QV_SelectPrintPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QMap>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <set>

using namespace mainformtest;
using canvastest::darkPixels;

namespace {

const QString kNoLabel = QStringLiteral("작업하기를 원하는 라벨을 먼저 선택하십시오.");
const QString kNoPrinter = QStringLiteral("설치된 프린터 드라이브가 없습니다. 먼저 프린터 드라이브를 설치 하십시오.");

// A recorder that notes the zoom of the work label when a job starts.
class ZoomNotingSink : public plat::RecordingPrintSink {
public:
    explicit ZoomNotingSink(TMainForm *form) : m_form(form) {}
    QList<int> zooms;

protected:
    bool doBegin(const QString &title) override
    {
        zooms << m_form->WorkLabel()->ZoomPercent();
        return RecordingPrintSink::doBegin(title);
    }

private:
    TMainForm *m_form;
};

class MainFormPrintTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        plat::setPrinterProvider(std::make_shared<plat::FixedPrinterProvider>(
            QList<plat::PrinterDescription>{{QStringLiteral("Recorder"), QStringLiteral("Test driver"),
                                             QStringLiteral("usb://test"), 3, {}}},
            QStringLiteral("Recorder")));
        sink = std::make_shared<ZoomNotingSink>(form.get());
        sink->setResolution(254, 254);
        form->PrintSinkFactory = [this](TMainForm *, const QString &name) {
            printers << name;
            return sink;
        };
        newA4Sheet();
        form->FirstStart = false;
        form->show();
    }
    // 3 x 2 labels of 2 x 1 inches on A4, 0.5 inch margins.
    void newA4Sheet()
    {
        newSheet();
        TQV_LabelSize &l = *form->WorkLabel()->LabelSize();
        l.SetPageWidth(8.27);
        l.SetPageHeight(11.69);
        l.SetLeftMargin(0.5);
        l.SetTopMargin(0.5);
    }
    void TearDown() override
    {
        plat::setPrinterProvider(nullptr);
        MainFormTest::TearDown();
    }

    TQV_SerialNumber *addSerial(int first, int last, plat::ControlContainer *parent = nullptr)
    {
        auto *s = new TQV_SerialNumber(form.get());
        s->SetParent(parent ? parent : content());
        s->SetBounds(10, 10, 120, 30);
        s->Font().SetName(QStringLiteral("DejaVu Sans"));
        s->Font().SetSize(14);
        s->SetBuffCaption(QStringLiteral("{SerialNo}"));
        s->SetStartNum(first);
        s->SetImsiSerialNum(first);
        s->SetEndNum(last);
        s->SetIncNum(1);
        s->SetCipher(1);
        if (!parent)
            form->WireObject(s);
        return s;
    }
    TQV_GuideLabel *addGuide(const QString &field, plat::ControlContainer *parent = nullptr)
    {
        auto *g = new TQV_GuideLabel(form.get());
        g->SetParent(parent ? parent : content());
        g->SetBounds(10, 50, 150, 30);
        g->Font().SetName(QStringLiteral("DejaVu Sans"));
        g->Font().SetSize(14);
        g->SetCaption(QStringLiteral("label"));
        g->SetFieldName(field);
        if (!parent)
            form->WireObject(g);
        return g;
    }
    TQV_TextEdit *addBox(plat::ControlContainer *parent = nullptr)
    {
        auto *b = new TQV_TextEdit(form.get());
        b->SetParent(parent ? parent : content());
        b->SetBounds(20, 20, 150, 50);
        b->Font().SetName(QStringLiteral("DejaVu Sans"));
        b->Font().SetSize(20);
        b->Brush().SetColor(plat::clBlack);
        b->SetTransparent(false);
        if (!parent)
            form->WireObject(b);
        return b;
    }
    // Answers the print dialog: setup fills its controls, then "인쇄".
    void answerPrint(std::function<void(TPrintFrm &)> setup = {}, bool ok = true)
    {
        script.pushModal([this, setup, ok](QDialog &d) {
            auto *p = dynamic_cast<TPrintFrm *>(&d);
            ASSERT_NE(p, nullptr);
            ++dialogs;
            shownPage = p->PageControl1->currentIndex();
            dbPosEnabled = p->Chk_DBPos->isEnabled();
            allPrintEnabled = p->Chk_AllPrint->isEnabled();
            if (setup)
                setup(*p);
            if (ok)
                p->Button1Click();
            else
                p->done(plat::mrCancel);
        });
    }
    // Answers the print dialog with its page range from..to.
    void answerPageRange(int from, int to)
    {
        answerPrint([from, to](TPrintFrm &p) {
            p.Rdo_Page->setChecked(true);
            p.Rdo_PageClick();
            p.Spe_pFrom->setValue(from);
            p.Spe_pTo->setValue(to);
        });
    }
    int modalCount() const
    {
        int n = 0;
        for (const auto &s : script.shown())
            n += s.kind == plat::ShownDialog::Modal;
        return n;
    }
    bool messageShown(const QString &text) const
    {
        for (const auto &s : script.shown())
            if (s.text == text)
                return true;
        return false;
    }

    std::shared_ptr<ZoomNotingSink> sink;
    QStringList printers;
    int dialogs = 0;
    int shownPage = -1;
    bool dbPosEnabled = false;
    bool allPrintEnabled = false;
};

} // namespace

TEST_F(MainFormPrintTest, WhatMakesAMergeJob)
{
    struct Case {
        const char *name;
        std::function<void()> add;
        bool bound;
    };
    const Case cases[] = {
        {"empty label", [] {}, false},
        {"text box bound to a field", [this] { addBox()->SetFieldName(QStringLiteral("Name")); }, false},
        {"one-line label without field", [this] { addGuide(QString()); }, false},
        {"one-line label with field", [this] { addGuide(QStringLiteral("Name")); }, true},
        {"serial number alone", [this] { addSerial(1, 5)->SetFieldName(QString()); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        form->ClearWorkSpace();
        c.add();
        EXPECT_EQ(form->IsDataBound(), c.bound);
    }
}

TEST_F(MainFormPrintTest, WhileTheMasterIsEditedLabelOneDecides)
{
    // The master carries a serial number, label 1 of page 1 nothing bound.
    form->StoreWorkSpaceObjects();
    form->EditingMaster = true;
    form->LoadPanelObjects(false);
    addSerial(1, 5);
    EXPECT_FALSE(form->IsDataBound());
    addGuide(QStringLiteral("Name"), panel(0, 0));
    EXPECT_TRUE(form->IsDataBound());
}

TEST_F(MainFormPrintTest, LabelOneDecidesWhicheverLabelIsEdited)
{
    addGuide(QStringLiteral("Name"));
    form->SwitchLabel(2, 1);
    EXPECT_TRUE(form->IsDataBound());
    // Another label with a design of its own: still a merge (the print and
    // preview commands say what that leaves out).
    addBox();
    EXPECT_TRUE(form->IsDataBound());
    form->SwitchLabel(1, 1);
    EXPECT_TRUE(form->IsDataBound());
    EXPECT_TRUE(form->OtherLabelsDesigned());
}

TEST_F(MainFormPrintTest, WithoutALabelNothingHappens)
{
    TMainForm bare;
    bare.PrintBtnClick();
    bare.PreviewBtnClick();
    int count = 0;
    for (const auto &s : script.shown())
        count += s.text == kNoLabel;
    EXPECT_EQ(count, 2);
    EXPECT_EQ(modalCount(), 0);
}

TEST_F(MainFormPrintTest, NoPrinterInstalledShowsTheMessageAndAutoSaveRunsAgain)
{
    plat::setPrinterProvider(std::make_shared<plat::FixedPrinterProvider>());
    form->Options.AutoSaveFlag = true;
    form->AutoSaveTimer->start();
    form->PrintBtnClick();
    EXPECT_TRUE(messageShown(kNoPrinter));
    EXPECT_EQ(modalCount(), 0);
    EXPECT_TRUE(form->AutoSaveTimer->isActive());
}

TEST_F(MainFormPrintTest, PagePrintOfTheWholeJobPutsTheSurfaceBack)
{
    TQV_TextEdit *box = addBox();
    form->ChooseZoom(QStringLiteral("150 %"));
    const QRect before = box->BoundsRect();
    answerPrint([](TPrintFrm &p) {
        p.Spe_PaperSheet->setValue(2);
        p.Chk_Cutline->setChecked(true);
    });
    form->PrintBtnClick();

    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(shownPage, 0);
    EXPECT_FALSE(dbPosEnabled);
    EXPECT_TRUE(allPrintEnabled);
    EXPECT_EQ(printers, QStringList{QStringLiteral("Recorder")});
    ASSERT_EQ(sink->jobs().size(), 1);
    const auto &job = sink->jobs().first();
    EXPECT_EQ(job.title, QStringLiteral("벨로라"));
    EXPECT_EQ(job.copies, 2);
    EXPECT_EQ(job.pages.size(), 1);
    EXPECT_EQ(job.orientation, plat::PrintOrientation::Portrait);
    EXPECT_TRUE(form->WorkLabel()->CutLine());
    EXPECT_FALSE(form->WorkLabel()->PrintLabelPaper());
    EXPECT_EQ(sink->zooms, QList<int>{150}); // a page job composes from the panels

    // The text box prints in cell 1: 0.5 inch margin, 20 px = 52.9 units.
    const QImage page = sink->renderPage(0, 0, 254);
    EXPECT_GT(darkPixels(page, QRect(127 + 53, 127 + 53, 300, 100)), 1000);
    // Back on the work space, where it was, at the zoom.
    EXPECT_EQ(box->Parent(), content());
    EXPECT_EQ(box->BoundsRect(), before);
    EXPECT_EQ(form->WorkLabel()->ZoomPercent(), 150);
    EXPECT_EQ(panel(0, 0)->ControlCount(), 0);
}

TEST_F(MainFormPrintTest, CancelPrintsNothingAndKeepsTheOffsets)
{
    TQV_TextEdit *box = addBox();
    const QRect before = box->BoundsRect();
    WriteRegString(QString::fromLatin1(PrinterOffsetKey), QStringLiteral("LeftMargin"), QStringLiteral("1.5"),
                   HKEY_LOCAL_MACHINE);
    answerPrint([](TPrintFrm &p) { p.LeftMargin->setText(QStringLiteral("7")); }, false);
    form->PrintBtnClick();
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(sink->jobs().isEmpty());
    EXPECT_EQ(box->Parent(), content());
    EXPECT_EQ(box->BoundsRect(), before);
    EXPECT_EQ(ReadRegString(QString::fromLatin1(PrinterOffsetKey), QStringLiteral("LeftMargin"), HKEY_LOCAL_MACHINE),
              QStringLiteral("1.5"));
}

TEST_F(MainFormPrintTest, MergePrintComposesAtFullZoomAndComesBack)
{
    TQV_SerialNumber *serial = addSerial(1, 10);
    form->ChooseZoom(QStringLiteral("80 %"));
    const QRect before = serial->BoundsRect();
    answerPrint();
    form->PrintBtnClick();

    EXPECT_TRUE(dbPosEnabled);
    EXPECT_FALSE(allPrintEnabled);
    EXPECT_EQ(sink->zooms, QList<int>{100});
    ASSERT_EQ(sink->jobs().size(), 1);
    EXPECT_EQ(sink->jobs().first().pages.size(), 2); // 10 numbers, 6 labels a sheet
    EXPECT_EQ(form->WorkLabel()->ZoomPercent(), 80);
    EXPECT_EQ(serial->BoundsRect(), before);
    EXPECT_EQ(serial->Parent(), content());
    EXPECT_EQ(serial->StartNum(), 1);
}

TEST_F(MainFormPrintTest, TheRangeOfTheDialogReachesTheWorkLabel)
{
    addSerial(1, 30); // five sheets of six
    struct Case {
        const char *name;
        std::function<void(TPrintFrm &)> choose;
        int startColumn, startRow, firstPage;
        bool part;
        int partCount, fromLabel, storedRow, storedColumn;
        int pages;
    };
    const Case cases[] = {
        {"all",
         [](TPrintFrm &p) {
             p.Rdo_All->click();
             p.Spe_Rows->setValue(2);
             p.Spe_Columns->setValue(3);
         },
         1, 1, 1, false, -1, 6, 2, 3, 5},
        {"from a start cell",
         [](TPrintFrm &p) {
             p.Rdo_Start->click();
             p.Spe_Page->setValue(2);
             p.Spe_Rows->setValue(2);
             p.Spe_Columns->setValue(1);
         },
         1, 2, 2, false, -1, 10, 2, 1, 4},
        {"part of a sheet",
         [](TPrintFrm &p) {
             p.Rdo_Part->click();
             p.Spe_Rows->setValue(1);
             p.Spe_Columns->setValue(2);
             p.Spe_Sheet->setValue(4);
         },
         2, 1, 1, true, 4, 2, 1, 2, 1},
        {"pages right after a part",
         [](TPrintFrm &p) {
             p.Rdo_Page->click();
             p.Spe_pFrom->setValue(2);
             p.Spe_pTo->setValue(3);
         },
         1, 1, 2, false, 1, 2, 1, 2, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sink->clear();
        answerPrint(c.choose);
        form->PrintBtnClick();
        const TQV_WorkLabel &w = *form->WorkLabel();
        EXPECT_EQ(w.StartCellColumn, c.startColumn);
        EXPECT_EQ(w.StartCellRow, c.startRow);
        EXPECT_EQ(w.FirstPage, c.firstPage);
        EXPECT_EQ(w.PartPrint(), c.part);
        if (c.partCount >= 0) {
            EXPECT_EQ(w.PartLabelCount, c.partCount);
        }
        EXPECT_EQ(w.FromLabel(), c.fromLabel);
        EXPECT_EQ(w.StartRow(), c.storedRow);
        EXPECT_EQ(w.StartColumn(), c.storedColumn);
        ASSERT_EQ(sink->jobs().size(), 1);
        EXPECT_EQ(sink->jobs().first().pages.size(), c.pages);
    }
    // The page range printed both pages whole: the last cell of page 3 has ink.
    const QImage page = sink->renderPage(0, 1, 254);
    const int x = 127 + 2 * 508, y = 127 + 254;
    EXPECT_GT(darkPixels(page, QRect(x, y, 508, 254)), 50);
}

TEST_F(MainFormPrintTest, TheLabelBeingEditedPrintsIntoEveryCell)
{
    // Label 2 is edited; label 1 stays empty.
    form->SwitchLabel(2, 1);
    addBox();
    answerPrint([](TPrintFrm &p) { p.Chk_AllPrint->setChecked(true); });
    form->PrintBtnClick();
    ASSERT_EQ(sink->jobs().size(), 1);
    const QImage page = sink->renderPage(0, 0, 254);
    for (int cell = 0; cell < 6; ++cell) {
        SCOPED_TRACE(cell);
        const int x = 127 + (cell % 3) * 508 + 53, y = 127 + (cell / 3) * 254 + 53;
        EXPECT_GT(darkPixels(page, QRect(x, y, 300, 100)), 1000);
    }
    EXPECT_EQ(form->CurrentLabel, 2);
    EXPECT_EQ(form->CurrentPage, 1);
}

TEST_F(MainFormPrintTest, OffsetsOfTheDialogMoveThePrint)
{
    addBox();
    answerPrint([](TPrintFrm &p) {
        p.LeftMargin->setText(QStringLiteral("10"));
        p.TopMargin->setText(QStringLiteral("6"));
    });
    form->PrintBtnClick();
    EXPECT_DOUBLE_EQ(form->WorkLabel()->LeftMargin(), 10.0);
    EXPECT_DOUBLE_EQ(form->WorkLabel()->TopMargin(), 5.0); // the top offset is stored less 1 mm
    EXPECT_EQ(ReadRegString(QString::fromLatin1(PrinterOffsetKey), QStringLiteral("LeftMargin"), HKEY_LOCAL_MACHINE),
              QStringLiteral("10"));
    // A text that is no number prints nothing and says why.
    sink->clear();
    answerPrint([](TPrintFrm &p) { p.TopMargin->setText(QStringLiteral("x")); });
    form->PrintBtnClick();
    EXPECT_TRUE(sink->jobs().isEmpty());
    EXPECT_TRUE(messageShown(QStringLiteral("'x'은(는) 올바른 실수 값이 아닙니다.")));
}

TEST_F(MainFormPrintTest, PrintingToAPdfFileWritesEveryPage)
{
    plat::setPrinterProvider(std::make_shared<plat::WithPdfFilePrinter>(std::make_shared<plat::FixedPrinterProvider>()));
    form->PrintSinkFactory = nullptr;
    const QString dir = testenv::makeTempDir();
    QStringList asked;
    QString answer = dir + QStringLiteral("/labels");
    form->DocumentPath = dir + QStringLiteral("/shop.lbl");
    form->FileDialogHandler = [&](TMainForm *, const FileDialogRequest &r) {
        EXPECT_TRUE(r.save);
        asked << r.fileName;
        return answer;
    };
    addSerial(1, 14); // three sheets
    answerPrint([](TPrintFrm &p) {
        // Without a default printer the first entry is chosen.
        ASSERT_EQ(p.PrinterComboBox->count(), 1);
        EXPECT_TRUE(plat::isPdfFilePrinter(p.PrinterName()));
    });
    form->PrintBtnClick();
    // Proposed beside the document.
    ASSERT_EQ(asked, QStringList{dir + QStringLiteral("/shop.pdf")});
    const QString path = dir + QStringLiteral("/labels.pdf");
    ASSERT_TRUE(QFile::exists(path));

    EXPECT_EQ(pdftest::pageCount(path), 3);
    const QImage page = pdftest::renderPage(path, 3, 96);
    ASSERT_FALSE(page.isNull());
    // Numbers 13 and 14 in the first two cells of the last sheet, nothing after.
    EXPECT_GT(darkPixels(page, QRect(48 + 10, 48 + 10, 120, 30)), 20);
    EXPECT_GT(darkPixels(page, QRect(48 + 192 + 10, 48 + 10, 120, 30)), 20);
    EXPECT_EQ(darkPixels(page, QRect(48 + 384 + 10, 48 + 10, 120, 30)), 0);

    // No file chosen: nothing printed, nothing said.
    QFile::remove(path);
    answer.clear();
    const size_t shownBefore = script.shown().size();
    answerPrint();
    form->PrintBtnClick();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(script.shown().size(), shownBefore + 1); // the dialog alone: the PDF entry is a printer
}

TEST_F(MainFormPrintTest, PreviewOfAMergeJobPutsListsAndZoomBack)
{
    MemoryMergeList list({QStringLiteral("Name")},
                         {{QStringLiteral("Ann")}, {QStringLiteral("Bo")}, {QStringLiteral("Cy")},
                          {QStringLiteral("Di")}, {QStringLiteral("Ed")}, {QStringLiteral("Fa")},
                          {QStringLiteral("Gu")}});
    list.SetRecNo(3);
    form->DataList = &list;
    TQV_GuideLabel *label = addGuide(QStringLiteral("Name"));
    form->ChooseZoom(QStringLiteral("80 %"));
    const QRect before = label->BoundsRect();
    int zoomInside = 0, pages = 0;
    script.pushModal([&](QDialog &d) {
        auto *p = dynamic_cast<TQV_LabelPreviewForm *>(&d);
        ASSERT_NE(p, nullptr);
        zoomInside = form->WorkLabel()->ZoomPercent();
        pages = p->PageCount();
    });
    form->PreviewBtnClick();
    EXPECT_EQ(zoomInside, 100);
    EXPECT_EQ(pages, 2); // 7 records, 6 labels a sheet
    EXPECT_EQ(list.RecNo(), 3);
    EXPECT_EQ(form->WorkLabel()->ZoomPercent(), 80);
    EXPECT_EQ(label->BoundsRect(), before);
    // The on-screen record is merged again.
    EXPECT_EQ(label->Caption(), QStringLiteral("Cy"));
}

TEST_F(MainFormPrintTest, PreviewOfAPageJobAndPrintingFromIt)
{
    TQV_TextEdit *box = addBox();
    form->ChooseZoom(QStringLiteral("150 %"));
    const QRect before = box->BoundsRect();
    bool printed = false;
    script.pushModal([&](QDialog &d) {
        auto *p = dynamic_cast<TQV_LabelPreviewForm *>(&d);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->PageCount(), 1);
        // Its print button asks for the range and prints on the printer chosen there.
        script.pushModal([&](QDialog &r) {
            auto *range = dynamic_cast<TQV_SelectPrintPageFrm *>(&r);
            ASSERT_NE(range, nullptr);
            range->OKBtnClick();
        });
        p->PrintBtnClick();
        printed = true;
    });
    form->PreviewBtnClick();
    EXPECT_TRUE(printed);
    ASSERT_EQ(sink->jobs().size(), 1);
    EXPECT_EQ(printers, QStringList{QStringLiteral("Recorder")});
    EXPECT_EQ(box->Parent(), content());
    EXPECT_EQ(box->BoundsRect(), before);
    EXPECT_EQ(form->WorkLabel()->ZoomPercent(), 150);
}

// A list that is open but holds no record: printing and preview say so and
// nothing is printed (the template's own texts would fill a sheet).
TEST_F(MainFormPrintTest, AnOpenEmptyListPrintsNothingAndSaysSo)
{
    const QString kEmpty = QStringLiteral("연결된 데이터 목록에 자료가 없습니다. 인쇄할 라벨이 없습니다.");
    MemoryMergeList list({QStringLiteral("Name")}, {});
    form->DataList = &list;
    addGuide(QStringLiteral("Name"));

    answerPrint();
    form->PrintBtnClick();
    EXPECT_TRUE(messageShown(kEmpty));
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(sink->jobs().isEmpty());

    const size_t before = script.shown().size();
    form->PreviewBtnClick();
    ASSERT_EQ(script.shown().size(), before + 1);
    EXPECT_EQ(script.shown().back().text, kEmpty);
    EXPECT_EQ(modalCount(), 0);

    // A closed list takes no part: the template prints as it is.
    list.SetOpen(false);
    form->PrintBtnClick();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(sink->jobs().size(), 1);
    form->DataList = nullptr;
}

// A bound barcode over an open but empty barcode list prints nothing either.
TEST_F(MainFormPrintTest, AnOpenEmptyBarcodeListPrintsNothingAndSaysSo)
{
    MemoryMergeList codes({QStringLiteral("Code")}, {});
    form->BarcodeList = &codes;
    auto *code = new TQV_Barcode(form.get());
    code->SetParent(content());
    code->SetBounds(10, 10, 120, 40);
    code->SetFieldName(QStringLiteral("Code"));
    answerPrint();
    form->PrintBtnClick();
    EXPECT_TRUE(messageShown(QStringLiteral("연결된 데이터 목록에 자료가 없습니다. 인쇄할 라벨이 없습니다.")));
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(sink->jobs().isEmpty());
    form->BarcodeList = nullptr;
}

// The dialog's page range ends with the records that printing uses.
TEST_F(MainFormPrintTest, ThePageRangeEndsWithTheShorterList)
{
    QVector<QStringList> seven, twenty;
    for (int i = 0; i < 7; ++i)
        seven << QStringList{QString::number(i)};
    for (int i = 0; i < 20; ++i)
        twenty << QStringList{QString::number(i)};
    MemoryMergeList data({QStringLiteral("Name")}, seven), barcode({QStringLiteral("Code")}, twenty);
    form->DataList = &data;
    form->BarcodeList = &barcode;
    addGuide(QStringLiteral("Name"));
    int pageMax = 0;
    answerPrint([&](TPrintFrm &p) {
        pageMax = p.Spe_pTo->MaxValue();
        p.Rdo_Page->click();
        p.Spe_pFrom->setValue(1);
        p.Spe_pTo->setValue(4); // clamped to the last page of records
    });
    form->PrintBtnClick();
    EXPECT_EQ(pageMax, 2); // 7 records, 6 labels a sheet
    ASSERT_EQ(sink->jobs().size(), 1);
    EXPECT_EQ(sink->jobs().first().pages.size(), 2);
    form->DataList = form->BarcodeList = nullptr;
}

// A document on a stock with artwork shows it again when opened: on the work
// label and in the preview.
TEST_F(MainFormPrintTest, StockArtworkComesBackWhenADocumentIsOpened)
{
    RegisterStreamClasses();
    put(QStringLiteral("RESOURCE.DLL"), [] {
        QFile f(QStringLiteral(VL_RESOURCE_DLL));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }());
    ASSERT_TRUE(plat::ResourceBundle::open());
    struct Close {
        ~Close() { plat::ResourceBundle::close(); }
    } close;
    const QString docs = testenv::makeTempDir(QStringLiteral("artwork"));
    for (const char *code : {"V4406", "V4407"}) {
        SCOPED_TRACE(code);
        const SheetPicture artwork = StockBackArtwork(QString::fromLatin1(code));
        ASSERT_FALSE(artwork.Empty());
        form->WorkLabel()->LabelSize()->SetLabelCode(QString::fromLatin1(code));
        form->WorkLabel()->SetBackImage(SheetPicture());
        const QString path = docs + QLatin1Char('/') + QLatin1String(code) + QStringLiteral(".lbl");
        ASSERT_TRUE(form->WriteDocumentFile(path));
        form->Modified = false;
        form->OpenDocument(path);
        ASSERT_EQ(form->DocumentPath, path);
        const SheetPicture &shown = form->WorkLabel()->BackImage().Picture;
        ASSERT_FALSE(shown.Empty());
        EXPECT_EQ(shown.Bitmap(), artwork.Bitmap());

        // On screen: the ring of the artwork is drawn on the label.
        const QImage screen = content()->widget()->grab().toImage();
        const QRgb ring = screen.pixel(221 + form->WorkLabel()->Left(), 221 - 150 + form->WorkLabel()->Top());
        EXPECT_NE(ring, qRgb(255, 255, 255));

        // In the preview: the page carries it.
        QImage preview;
        script.pushModal([&](QDialog &) { preview = form->WorkLabel()->PreviewImage->copy(); });
        form->PreviewBtnClick();
        ASSERT_FALSE(preview.isNull());
        const int z = form->WorkLabel()->PreviewZoom;
        EXPECT_NE(preview.pixel(221 * z / 100, (221 - 150) * z / 100), qRgb(255, 255, 255));
    }
    // Other stocks have none.
    EXPECT_TRUE(StockBackArtwork(QStringLiteral("V3200")).Empty());
}

// The window holds its drawing while the preview is open; what a closed menu
// left on it is painted over before that.
TEST_F(MainFormPrintTest, TheWindowIsPaintedBeforeThePreviewHoldsItsDrawing)
{
    addBox();
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    QWidget *central = form->centralWidget();
    ASSERT_NE(central, nullptr);
    central->installEventFilter(&counter);
    form->FileMenu->popup(form->mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    int paintsBeforeThePreview = -1;
    script.pushModal([&](QDialog &) { paintsBeforeThePreview = counter.paints; });
    counter.paints = 0;
    form->FileMenu->hide();
    form->N9->trigger();
    EXPECT_GT(paintsBeforeThePreview, 0);
    central->removeEventFilter(&counter);
}

namespace {

// A print system that answers with no printers, giving a reason or none.
class NoPrinters : public plat::FixedPrinterProvider {
public:
    explicit NoPrinters(QString reason) : m_reason(std::move(reason)) {}
    QString unavailableReason() const override { return m_reason; }

private:
    QString m_reason;
};

// HOME (and the user folders read from it) moved for one test.
class HomeMoved {
public:
    explicit HomeMoved(const QString &home)
        : m_home(qgetenv("HOME")), m_config(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    }
    ~HomeMoved()
    {
        qputenv("HOME", m_home);
        if (m_config.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_config);
    }

private:
    QByteArray m_home, m_config;
};

// The text of a PDF as pdftotext reads it.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Where printing to a PDF file is offered, nothing says there is no printer:
// the dialog comes straight after the merge question, its PDF entry says what
// it does, and why no printer is listed comes on pointing at it.
TEST_F(MainFormPrintTest, WithoutAPrinterThePdfEntryIsOfferedAsWhatItIs)
{
    struct Case {
        const char *name;
        std::shared_ptr<plat::PrinterProvider> printers;
        QString description;
        QString note;
    };
    const QString noServer = QStringLiteral("인쇄 서버(CUPS)에 연결할 수 없습니다.");
    const QString pdf = QStringLiteral("인쇄 내용을 PDF 파일로 저장합니다.");
    const Case cases[] = {
        {"no print server", std::make_shared<NoPrinters>(noServer), pdf,
         QStringLiteral("프린터 목록을 받을 수 없어 PDF 파일로만 인쇄할 수 있습니다: ") + noServer},
        {"a server without printers", std::make_shared<NoPrinters>(QString()), pdf,
         QStringLiteral("설치된 프린터가 없어 PDF 파일로만 인쇄할 수 있습니다.")},
        {"a printer", std::make_shared<plat::FixedPrinterProvider>(
                          QList<plat::PrinterDescription>{{QStringLiteral("Office"), QStringLiteral("Laser"),
                                                           QStringLiteral("usb://office"), 3, {}}},
                          QStringLiteral("Office")),
         QString(), QString()},
    };
    addBox();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        plat::setPrinterProvider(std::make_shared<plat::WithPdfFilePrinter>(c.printers));
        const size_t shownBefore = script.shown().size();
        QString description, note;
        bool fits = false;
        answerPrint(
            [&](TPrintFrm &p) {
                description = p.lbl_desc->text();
                note = p.lbl_desc->toolTip();
                fits = QFontMetrics(p.lbl_desc->font()).horizontalAdvance(description) <= p.lbl_desc->width();
            },
            false);
        form->PrintBtnClick();
        const std::vector<plat::ShownDialog> &shown = script.shown();
        ASSERT_EQ(shown.size(), shownBefore + 1); // the dialog alone
        EXPECT_EQ(shown.back().kind, plat::ShownDialog::Modal);
        EXPECT_EQ(description, c.description);
        EXPECT_EQ(note, c.note);
        EXPECT_TRUE(fits) << description.toStdString();
    }
}

TEST_F(MainFormPrintTest, APdfFileIsProposedWhereItCanBeWritten)
{
    plat::setPrinterProvider(std::make_shared<plat::WithPdfFilePrinter>(std::make_shared<plat::FixedPrinterProvider>()));
    form->PrintSinkFactory = nullptr;
    // A home without a documents folder.
    const QString home = testenv::makeTempDir(QStringLiteral("home"));
    HomeMoved moved(home);
    const QString beside = testenv::makeTempDir(QStringLiteral("docs"));
    struct Case {
        const char *name;
        QString document;
        QString proposed;
    };
    const Case cases[] = {
        {"a new document: at home", QString(), home + QStringLiteral("/label.pdf")},
        {"beside the document", beside + QStringLiteral("/shop.lbl"), beside + QStringLiteral("/shop.pdf")},
        {"the document's folder is gone: at home", home + QStringLiteral("/gone/shop.lbl"),
         home + QStringLiteral("/shop.pdf")},
    };
    addBox();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        form->DocumentPath = c.document;
        QString asked;
        form->FileDialogHandler = [&](TMainForm *f, const FileDialogRequest &r) {
            asked = r.fileName;
            return RunFileDialog(f, r);
        };
        // The file dialog shows the folder and the name apart and accepts them.
        QString shownName, shownFolder;
        answerPrint([&](TPrintFrm &) {
            script.pushModal([&](QDialog &d) {
                auto *fd = dynamic_cast<QFileDialog *>(&d);
                ASSERT_NE(fd, nullptr);
                auto *edit = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(edit, nullptr);
                shownName = edit->text();
                shownFolder = fd->directory().absolutePath();
                static_cast<QDialog *>(fd)->accept();
            });
        });
        form->PrintBtnClick();
        EXPECT_EQ(asked, c.proposed);
        EXPECT_EQ(shownName, QFileInfo(c.proposed).fileName());
        EXPECT_EQ(shownFolder, QFileInfo(c.proposed).absolutePath());
        EXPECT_TRUE(QFile::exists(c.proposed));
        EXPECT_EQ(pdftest::pageCount(c.proposed), 1);
        QFile::remove(c.proposed);
    }
}

// Spaces of a one-line label read back from the PDF as spaces, in fonts
// whose space glyph also stands for control characters (the Korean ones)
// and in others, on every copy; the words stay where the text put them.
TEST_F(MainFormPrintTest, PdfTextKeepsItsSpaces)
{
    plat::setPrinterProvider(std::make_shared<plat::WithPdfFilePrinter>(std::make_shared<plat::FixedPrinterProvider>()));
    form->PrintSinkFactory = nullptr;
    const QString dir = testenv::makeTempDir();
    const QString path = dir + QStringLiteral("/text.pdf");
    form->FileDialogHandler = [&](TMainForm *, const FileDialogRequest &) { return path; };
    struct Case {
        const char *name;
        const char *font;
        int copies;
        bool underline;
    };
    const Case cases[] = {
        {"굴림 (Nanum)", "굴림", 1, false},
        {"굴림, two copies", "굴림", 2, false},
        {"굴림, underlined", "굴림", 1, true},
        {"DejaVu Sans", "DejaVu Sans", 1, false},
    };
    const QString text = QStringLiteral("가나 다 AB  CD");
    TQV_GuideLabel *label = addGuide(QString());
    label->SetBounds(10, 20, 170, 30);
    label->SetCaption(text);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        label->Font().SetName(QString::fromUtf8(c.font));
        label->Font().SetSize(14);
        label->Font().SetStyle(c.underline ? plat::TFontStyles(plat::fsUnderline) : plat::TFontStyles(0));
        answerPrint([&](TPrintFrm &p) { p.Spe_PaperSheet->setValue(c.copies); });
        form->PrintBtnClick();
        ASSERT_EQ(pdftest::pageCount(path), c.copies);
        const QString read = pdfText(path);
        EXPECT_FALSE(read.contains(QChar(1))) << read.toStdString();
        EXPECT_EQ(read.split(QLatin1Char('\f')).first().simplified(), QStringLiteral("가나 다 AB CD"))
            << read.toStdString();

        // The ink spans what the label draws on screen, from the cell at
        // (0.5, 0.5) inch.
        QImage screen(label->Width(), label->Height(), QImage::Format_RGB32);
        screen.fill(Qt::white);
        {
            plat::Canvas canvas(&screen);
            label->Paint(canvas);
        }
        const QImage page = pdftest::renderPage(path, c.copies, 96);
        ASSERT_FALSE(page.isNull());
        const QRect drawn = canvastest::inkBox(screen);
        const QRect printed = canvastest::inkBox(page, QRect(0, 48 + 10, page.width(), 50));
        ASSERT_FALSE(drawn.isNull());
        EXPECT_NEAR(printed.left() - 48 - 10, drawn.left(), 2);
        EXPECT_NEAR(printed.right() - 48 - 10, drawn.right(), 2);
        QFile::remove(path);
    }
}

namespace {

// How often each word of the PDF's text occurs.
QMap<QString, int> pdfWordCounts(const QString &path)
{
    QMap<QString, int> counts;
    for (const QString &w : pdfText(path).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        ++counts[w];
    return counts;
}

// The boxes shown before a command: the questions asked.
QList<plat::ShownDialog> questionsOf(const std::vector<plat::ShownDialog> &shown, size_t from)
{
    QList<plat::ShownDialog> out;
    for (size_t i = from; i < shown.size(); ++i)
        if (shown[i].kind == plat::ShownDialog::WindowsMessageBox)
            out << shown[i];
    return out;
}

} // namespace

// A merge bound on label 1 beside designs of other labels (a rectangle drawn
// on label 2; boxes on labels 2 to 5): one question before going on, then
// every record or number of the run in the preview, in a print from the
// preview and in a print to PDF. Answered No, nothing is shown or printed.
TEST_F(MainFormPrintTest, AMergeBesideDesignsOfOtherLabelsPrintsEveryRecordAfterOneQuestion)
{
    QVector<QStringList> rows;
    for (int i = 1; i <= 20; ++i)
        rows << QStringList{QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0'))};
    MemoryMergeList list({QStringLiteral("Name")}, rows);
    struct Case {
        const char *name;
        bool serial;
        bool editLabelTwo; // the other design drawn on label 2, which stays edited
        int others;        // labels with designs of their own
        int pages;
        int lastPageCells;
    };
    const Case cases[] = {
        {"20 records, a rectangle drawn on label 2", false, true, 1, 4, 2},
        {"20 records, label 1 edited", false, false, 4, 4, 2},
        {"serial 1~100, boxes on labels 2 to 5", true, false, 4, 17, 4},
        {"serial 1~100, label 2 edited", true, true, 1, 17, 4},
    };
    const QString dir = testenv::makeTempDir(QStringLiteral("merge"));
    QString pdf;
    form->PrintSinkFactory = [&pdf](TMainForm *, const QString &) { return std::make_shared<plat::PdfPrintSink>(pdf); };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        form->Modified = false;
        newA4Sheet();
        QStringList expected;
        if (c.serial) {
            addSerial(1, 100)->SetPrefix(QStringLiteral("N"));
            for (int i = 1; i <= 100; ++i)
                expected << QStringLiteral("N%1").arg(i);
            form->DataList = nullptr;
        } else {
            addGuide(QStringLiteral("Name"));
            for (const QStringList &r : rows)
                expected << r.first();
            list.SetRecNo(1);
            form->DataList = &list;
        }
        if (c.editLabelTwo) {
            form->SwitchLabel(2, 1);
            auto *rectangle = new TQV_OstrelShape(form.get());
            rectangle->SetParent(content());
            rectangle->SetBounds(20, 20, 150, 60);
            form->WireObject(rectangle);
        } else {
            for (int i = 1; i < 5; ++i)
                addBox(panel(0, i));
        }
        const auto expectEveryOne = [&](const QString &path) {
            ASSERT_TRUE(QFile::exists(path));
            EXPECT_EQ(pdftest::pageCount(path), c.pages);
            const QMap<QString, int> words = pdfWordCounts(path);
            for (const QString &e : expected)
                EXPECT_EQ(words.value(e), 1) << e.toStdString();
        };
        const auto expectOneQuestion = [&](size_t from, const QString &caption) {
            const QList<plat::ShownDialog> asked = questionsOf(script.shown(), from);
            ASSERT_EQ(asked.size(), 1);
            EXPECT_EQ(asked[0].caption, caption);
            EXPECT_TRUE(asked[0].text.contains(QStringLiteral("다른 라벨 %1개").arg(c.others)))
                << asked[0].text.toStdString();
            EXPECT_TRUE(asked[0].text.contains(c.serial ? QStringLiteral("일련번호") : QStringLiteral("데이터 목록")));
            EXPECT_EQ(asked[0].buttons, (QList<int>{plat::IDYES, plat::IDNO}));
        };

        // Preview: every page, the last one ends with the run; its print
        // button prints them all without asking again.
        size_t from = script.shown().size();
        script.push(plat::IDYES);
        int pages = 0;
        QImage last;
        script.pushModal([&](QDialog &d) {
            auto *p = dynamic_cast<TQV_LabelPreviewForm *>(&d);
            ASSERT_NE(p, nullptr);
            pages = p->PageCount();
            for (int i = 1; i < pages; ++i)
                p->NextPageBtnClick();
            last = form->WorkLabel()->PreviewImage->copy();
            pdf = dir + QStringLiteral("/preview.pdf");
            script.pushModal([](QDialog &r) { dynamic_cast<TQV_SelectPrintPageFrm &>(r).OKBtnClick(); });
            p->PrintBtnClick();
        });
        form->PreviewBtnClick();
        expectOneQuestion(from, QStringLiteral("미리보기"));
        EXPECT_EQ(pages, c.pages);
        ASSERT_FALSE(last.isNull());
        const double z = form->WorkLabel()->PreviewZoom / 100.0 * 96;
        for (int cell = 0; cell < 6; ++cell) {
            SCOPED_TRACE(cell);
            const QRect inside(int((0.5 + (cell % 3) * 2.125) * z) + 4, int((0.5 + cell / 3) * z) + 4, int(2 * z) - 8,
                               int(z) - 8);
            EXPECT_EQ(darkPixels(last, inside) > 0, cell < c.lastPageCells);
        }
        expectEveryOne(dir + QStringLiteral("/preview.pdf"));

        // Print to PDF through the print dialog: the dialog counts the pages
        // of the run whichever label is edited.
        from = script.shown().size();
        script.push(plat::IDYES);
        pdf = dir + QStringLiteral("/print.pdf");
        int pageMax = 0;
        answerPrint([&](TPrintFrm &p) { pageMax = p.Spe_pTo->MaxValue(); });
        form->PrintBtnClick();
        expectOneQuestion(from, QStringLiteral("인쇄"));
        EXPECT_EQ(pageMax, c.pages);
        expectEveryOne(pdf);

        // Stopped at the question: no preview, no dialog, nothing printed.
        QFile::remove(pdf);
        const int dialogsBefore = dialogs;
        const int modalsBefore = modalCount();
        script.push({plat::IDNO, plat::IDNO});
        form->PreviewBtnClick();
        form->PrintBtnClick();
        EXPECT_EQ(modalCount(), modalsBefore);
        EXPECT_EQ(dialogs, dialogsBefore);
        EXPECT_FALSE(QFile::exists(pdf));
        EXPECT_EQ(script.pendingAnswers(), 0);
        EXPECT_EQ(script.pendingModals(), 0);
    }
    form->DataList = nullptr;
}

// A page job prints each label once: a bound object or serial number on a
// label other than label 1 prints the value it shows, and both commands say so
// first. Without such objects nothing is asked.
TEST_F(MainFormPrintTest, APageJobSaysWhenBoundObjectsOffLabelOnePrintOneValue)
{
    addBox();
    addBox(panel(0, 2));
    form->PreviewBtnClick();
    EXPECT_TRUE(questionsOf(script.shown(), 0).isEmpty());
    EXPECT_EQ(modalCount(), 1);

    addSerial(1, 50, panel(0, 1));
    addGuide(QStringLiteral("Name"), panel(0, 3));
    const size_t from = script.shown().size();
    script.push({plat::IDNO, plat::IDNO});
    answerPrint();
    form->PreviewBtnClick();
    form->PrintBtnClick();
    const QList<plat::ShownDialog> asked = questionsOf(script.shown(), from);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].caption, QStringLiteral("미리보기"));
    EXPECT_EQ(asked[1].caption, QStringLiteral("인쇄"));
    for (const plat::ShownDialog &q : asked)
        EXPECT_TRUE(q.text.contains(QStringLiteral("다른 라벨 2개"))) << q.text.toStdString();
    EXPECT_EQ(modalCount(), 1);
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(sink->jobs().isEmpty());
    script.clear();
}

// The merge question counts only labels whose content differs from what the
// merge prints there: apply-to-all copies of label 1's objects are label 1's
// design, whatever the zoom and whichever label is edited.
TEST_F(MainFormPrintTest, TheMergeQuestionLeavesApplyToAllCopiesOut)
{
    const struct {
        const char *name;
        int zoom;
        int edited;       // label edited when asked
        bool rectangle;   // a rectangle of its own on label 3
        bool movedCopy;   // the copy on label 4 moved
        int others;       // 0: nothing asked
    } rows[] = {
        {"copies only", 100, 1, false, false, 0},
        {"copies and a rectangle on label 3", 100, 1, true, false, 1},
        {"copies at 200 %, a rectangle on label 3", 200, 1, true, false, 1},
        {"copies, label 3 edited", 100, 3, true, false, 1},
        {"a copy moved on label 4", 100, 1, false, true, 1},
        {"a copy moved, a rectangle, label 2 edited at 150 %", 150, 2, true, true, 2},
    };
    RegisterStreamClasses(); // as the program does at start-up
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        form->Modified = false;
        newA4Sheet();
        addSerial(1, 100);
        form->ApplyZoom(r.zoom);
        TQV_TextEdit *text = addBox();
        text->SetBounds(20 * r.zoom / 100, 60 * r.zoom / 100, 100 * r.zoom / 100, 20 * r.zoom / 100);
        form->StretchHandle1->Detach();
        form->StretchHandle1->Attach(text);
        script.push(plat::IDYES);
        form->ApplyToAllLabels();
        form->StretchHandle1->Detach();
        if (r.rectangle) {
            auto *rectangle = new TQV_OstrelShape(form.get());
            rectangle->SetParent(panel(0, 2));
            rectangle->SetBounds(5, 5, 40, 30);
        }
        if (r.movedCopy) {
            ASSERT_EQ(panel(0, 3)->ControlCount(), 1);
            panel(0, 3)->Controls(0)->SetLeft(30);
        }
        if (r.edited != 1)
            form->SwitchLabel(int16_t(r.edited), 1);
        const size_t from = script.shown().size();
        script.push(plat::IDNO);
        form->PreviewBtnClick();
        const QList<plat::ShownDialog> asked = questionsOf(script.shown(), from);
        if (r.others == 0) {
            EXPECT_TRUE(asked.isEmpty());
            script.clear();
        } else {
            ASSERT_EQ(asked.size(), 1);
            EXPECT_TRUE(asked[0].text.contains(QStringLiteral("다른 라벨 %1개").arg(r.others)))
                << asked[0].text.toStdString();
        }
        // Asking changed nothing on the surface.
        EXPECT_EQ(form->WorkLabel()->ZoomPercent(), r.zoom);
    }
}

// One label of each object kind printed after the work space was shown at
// 50, 60, 80, 100, 150 and 200 % in turn, as a page job and as a merge job
// (a serial number in the label's corner makes it one), from the print
// dialog and from the preview: every print the same as at 100 % (the ink's
// place and size within 0.05 mm or 1 %, and as much ink: letters and lines
// of one size, pictures of one size). One case per route, so that each runs
// (and is timed) on its own.
struct PrintRoute {
    const char *name;
    bool merge;
    bool preview;
};
class MainFormPrintZoomTest : public MainFormPrintTest, public ::testing::WithParamInterface<PrintRoute> {};

TEST_P(MainFormPrintZoomTest, EveryKindPrintsTheSameAfterEveryZoom)
{
    using Make = std::function<plat::GraphicControl *(TMainForm &)>;
    const auto shape = [](TQVMultiShapeType kind) -> Make {
        return [kind](TMainForm &f) {
            auto *o = new TQV_OstrelShape(&f);
            o->SetShape(kind);
            o->Brush().SetStyle(plat::bsClear);
            return o;
        };
    };
    // A framed, centred one sizes itself to its text (and is not fitted
    // before the first print).
    const auto textBox = [](bool framedSelfSizing) -> Make {
        return [framedSelfSizing](TMainForm &f) {
            auto *t = new TQV_TextEdit(&f);
            t->Font().SetName(QStringLiteral("DejaVu Sans"));
            t->SetImsiFontSize(11.5);
            t->Font().SetSize(12);
            t->SetWWFMemo({QStringLiteral("Vellora 2026"), QStringLiteral("ABC xyz")});
            t->SetWWTMemo(t->WWFMemo());
            if (framedSelfSizing) {
                t->SetTransparent(false);
                t->SetBevelFlag(true);
                t->SetAlignMent(taCenter);
                t->SetAutoSize(true);
            }
            return t;
        };
    };
    const struct Row {
        const char *name;
        Make make;
    } rows[] = {
        {"text box", textBox(false)},
        {"framed, centred self-sizing text box not fitted at 100 %", textBox(true)},
        {"one-line label",
         [](TMainForm &f) {
             auto *g = new TQV_GuideLabel(&f);
             g->Font().SetName(QStringLiteral("DejaVu Sans"));
             g->SetImsiFontSize(12.5);
             g->Font().SetSize(12);
             g->SetCaption(QStringLiteral("Vellora label"));
             return g;
         }},
        {"rectangle", shape(mstRectangle)},
        {"ellipse", shape(mstEllipse)},
        {"line", shape(mstLine)},
        {"gradient box",
         [](TMainForm &f) {
             auto *o = new TQV_Gradient(&f);
             o->SetGradientStartColor(plat::clBlue);
             o->SetGradientEndColor(plat::clRed);
             o->SetLayOutStyle(lsGradient);
             return o;
         }},
        {"1D barcode",
         [](TMainForm &f) {
             auto *o = new TQV_Barcode(&f);
             o->SetCaption(QStringLiteral("12345678"));
             return o;
         }},
        {"2D barcode",
         [](TMainForm &f) {
             auto *o = new TQV_2DBarcode(&f);
             o->SetCaption(QStringLiteral("VELLORA"));
             return o;
         }},
        {"word art", [](TMainForm &f) { return new TQV_WordArt(&f); }},
        {"serial number",
         [](TMainForm &f) {
             auto *o = new TQV_SerialNumber(&f);
             o->Font().SetName(QStringLiteral("DejaVu Sans"));
             o->SetBuffCaption(QStringLiteral("No. {SerialNo}"));
             o->SetStartNum(5);
             o->SetImsiSerialNum(5);
             o->SetEndNum(100);
             return o;
         }},
        {"postal barcode",
         [](TMainForm &f) {
             // As the postal barcode tool makes it.
             auto *o = new TQV_ZipBarcode(&f);
             o->SetbStartPoint(1);
             o->SetBarWidth(1);
             o->SetAutoSize(true);
             o->SetText(QStringLiteral("123-456"));
             o->SetColor(plat::clBlack);
             return o;
         }},
        {"zip-code box", [](TMainForm &f) { return new TQV_PostBox(&f); }},
        {"curved label",
         [](TMainForm &f) {
             auto *o = new TQV_OstrelLabel(&f);
             o->SetLine1(QStringLiteral("VELLORA CURVED LABEL"));
             o->SetLine1FontImsiSize(QStringLiteral("14"));
             o->Line1Font().SetSize(14);
             return o;
         }},
        {"table",
         [](TMainForm &f) {
             auto *o = new TQV_ShapeTable(&f);
             o->SetBounds(0, 0, 150, 48);
             o->EnsureLayout();
             return o;
         }},
        {"picture",
         [](TMainForm &f) {
             // 100 x 32 pixels stretched to 150 x 48: in proportion.
             auto *o = new TQV_DBImage(&f);
             o->SetStretch(true);
             QImage image(100, 32, QImage::Format_RGB32);
             image.fill(Qt::darkBlue);
             o->Picture().SetBitmap(image);
             return o;
         }},
    };
    const double dpi = 600;
    // Label 1 (2 x 1 inches at the 0.5-inch margins) above and left of the
    // serial number's corner.
    const QRectF measured(12.7, 12.7, 166 * 25.4 / 96, 66 * 25.4 / 96);
    const PrintRoute &route = GetParam();
    objectkinds::KindsCovered covered(kpVellora);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        form->ChooseZoom(QStringLiteral("100 %"));
        std::unique_ptr<TQV_SerialNumber> serial;
        if (route.merge) {
            serial.reset(addSerial(1, 1));
            serial->SetBounds(170, 70, 20, 24);
            serial->Font().SetSize(8);
        }
        plat::GraphicControl *o = row.make(*form);
        covered.add(*o);
        o->SetParent(content());
        o->SetBounds(12, 14, 150, 48);
        form->WireObject(o);
        if (auto *text = dynamic_cast<ISheetObject *>(o))
            text->ApplyZoomFont(100);
        const auto printed = [&] {
            sink->clear();
            if (route.preview) {
                script.pushModal([this](QDialog &d) {
                    auto *p = dynamic_cast<TQV_LabelPreviewForm *>(&d);
                    ASSERT_NE(p, nullptr);
                    script.pushModal(
                        [](QDialog &r) { dynamic_cast<TQV_SelectPrintPageFrm &>(r).OKBtnClick(); });
                    p->PrintBtnClick();
                });
                form->PreviewBtnClick();
            } else {
                answerPrint();
                form->PrintBtnClick();
            }
            EXPECT_EQ(sink->jobs().size(), 1);
            EXPECT_EQ(script.pendingModals(), 0);
            return sink->jobs().isEmpty() ? canvastest::InkMM{}
                                           : canvastest::inkInMM(*sink, 0, 0, dpi, measured);
        };
        const canvastest::InkMM first = printed();
        ASSERT_GT(first.pixels, 100);
        for (int zoom : {50, 60, 80, 100, 150, 200}) {
            SCOPED_TRACE(zoom);
            form->ChooseZoom(QStringLiteral("%1 %").arg(zoom));
            ASSERT_EQ(form->WorkLabel()->ZoomPercent(), zoom);
            const canvastest::InkMM ink = printed();
            EXPECT_TRUE(canvastest::sameInk(ink, first)) << canvastest::inkText(ink).constData() << " against "
                                                         << canvastest::inkText(first).constData();
        }
        form->StretchHandle1->Detach();
        delete o;
    }
    covered.expectEveryKind("the every-zoom print table");
}

const PrintRoute kPrintRoutes[] = {
    {"PageJob", false, false},
    {"PageJobFromThePreview", false, true},
    {"MergeJob", true, false},
    {"MergeJobFromThePreview", true, true},
};
INSTANTIATE_TEST_SUITE_P(Routes, MainFormPrintZoomTest, ::testing::ValuesIn(kPrintRoutes),
                         [](const ::testing::TestParamInfo<PrintRoute> &info) { return std::string(info.param.name); });

// ------------------------------------------------------------ the page's turn

// Every route a sheet is printed by lays its page on the paper alike: the
// print dialog's page job, a page range of the dialog, the preview's print,
// a merge from the dialog and from the preview. Landscape only when the page
// is wider than high: a square page goes out upright on every route. Each
// route prints to the recorder and to a PDF file, and puts the box every
// label holds within 0.08 mm of where the dialog's page job puts it in the
// PDF file (the first and the last label; the turn moves the rows of a page
// on a printer, and its labels are then cut or land lower).
namespace {

struct TurnStock {
    const char *name;
    double pageW, pageH; // mm, as drawn
    int columns, rows;
    double left, top, width, height, hs, vs;
    bool landscape;
};

const TurnStock kTurnStocks[] = {
    {"Square250", 250, 250, 4, 7, 10, 12, 55, 30, 5, 3, false},
    {"Portrait", 148, 210, 2, 5, 9.25, 9.75, 63.5, 38.1, 2.5, 0, false},
    {"Landscape", 297, 210, 3, 2, 10, 10, 90, 90, 5, 5, true},
    // A4, 21 address labels, as the catalogue has it.
    {"CatalogueA4", 210, 297, 3, 7, 7.25, 15.15, 63.5, 38.1, 2.5, 0, false},
};

class SheetTurnTest : public MainFormPrintTest, public ::testing::WithParamInterface<TurnStock> {
protected:
    void SetUp() override
    {
        MainFormPrintTest::SetUp();
        form->PrintSinkFactory = [this](TMainForm *, const QString &) -> std::shared_ptr<plat::PrintSink> {
            if (pdfPath.isEmpty())
                return sink;
            return std::make_shared<plat::PdfPrintSink>(pdfPath);
        };
        const TurnStock &s = GetParam();
        newBoxedSheetMM(s.pageW, s.pageH, s.columns, s.rows, s.left, s.top, s.width, s.height, s.hs, s.vs);
    }
    // Prints by the route, to the recorder or (pdf) to a new PDF file.
    void print(const char *route, bool pdf)
    {
        sink->clear();
        pdfPath = pdf ? testenv::makeTempDir() + QStringLiteral("/%1.pdf").arg(QLatin1String(route)) : QString();
        const QByteArray r(route);
        if (r.startsWith("preview")) {
            script.pushModal([this](QDialog &d) {
                auto *p = dynamic_cast<TQV_LabelPreviewForm *>(&d);
                ASSERT_NE(p, nullptr);
                script.pushModal([](QDialog &range) { dynamic_cast<TQV_SelectPrintPageFrm &>(range).OKBtnClick(); });
                p->PrintBtnClick();
            });
            form->PreviewBtnClick();
        } else if (r == "range") {
            answerPageRange(1, 1);
            form->PrintBtnClick();
        } else {
            answerPrint();
            form->PrintBtnClick();
        }
        EXPECT_EQ(script.pendingModals(), 0);
    }
    // The corner (mm from the paper's corner) of the box in the label at
    // row r, column c, read from the page at 1200 dpi near where the stock
    // puts it; (-1, -1) without ink there.
    QPointF boxCorner(bool pdf, int r, int c) const
    {
        const TurnStock &s = GetParam();
        const double x = s.left + c * (s.width + s.hs) + kMasterBoxIn + form->WorkLabel()->LeftMargin();
        const double y = s.top + r * (s.height - 0.0254 + s.vs) + kMasterBoxIn + form->WorkLabel()->TopMargin();
        const double px = 25.4 / 1200;
        const QRect window(int((x - 1) / px), int((y - 1) / px), int((kMasterBoxW + 2) / px),
                           int((kMasterBoxH + 2) / px));
        const QImage img = pdf ? pdftest::renderPageArea(pdfPath, 1, 1200, window)
                               : sink->renderPageArea(0, 0, 1200, window);
        if (img.size() != window.size())
            return {-1, -1};
        const QRect ink = canvastest::inkBox(img);
        if (ink.isEmpty())
            return {-1, -1};
        return QPointF((ink.left() + window.left()) * px, (ink.top() + window.top()) * px);
    }

    QString pdfPath;
};

} // namespace

TEST_P(SheetTurnTest, EveryRouteTurnsThePageAlike)
{
    const TurnStock &s = GetParam();
    const QSizeF page(s.pageW, s.pageH);
    // The PDF file of the dialog's page job: every label where the stock
    // puts it.
    print("dialog", true);
    ASSERT_EQ(pdftest::pageCount(pdfPath), 1);
    const QSizeF entryPage = pdftest::pageSizeMM(pdfPath, 1);
    EXPECT_NEAR(entryPage.width(), page.width(), 0.4);
    EXPECT_NEAR(entryPage.height(), page.height(), 0.4);
    const QPointF first = boxCorner(true, 0, 0), last = boxCorner(true, s.rows - 1, s.columns - 1);
    const double dx = form->WorkLabel()->LeftMargin(), dy = form->WorkLabel()->TopMargin();
    EXPECT_NEAR(first.x(), s.left + dx + kMasterBoxIn, 0.1);
    EXPECT_NEAR(first.y(), s.top + dy + kMasterBoxIn, 0.1);
    EXPECT_NEAR(last.y(), s.top + dy + (s.rows - 1) * (s.height - 0.0254 + s.vs) + kMasterBoxIn, 0.1);

    TQV_SerialNumber *serial = nullptr;
    for (const char *route : {"dialog", "range", "preview", "merge", "preview of the merge"}) {
        if (QByteArray(route) == "merge") {
            serial = addSerial(1, s.rows * s.columns);
            serial->SetBounds(8, 40, 60, 20);
            serial->Font().SetSize(8);
        }
        for (const bool pdf : {false, true}) {
            SCOPED_TRACE(std::string(route) + (pdf ? " to a PDF file" : " to the recorder"));
            print(route, pdf);
            if (pdf) {
                ASSERT_EQ(pdftest::pageCount(pdfPath), 1);
                const QSizeF laid = pdftest::pageSizeMM(pdfPath, 1);
                EXPECT_NEAR(laid.width(), entryPage.width(), 0.01);
                EXPECT_NEAR(laid.height(), entryPage.height(), 0.01);
            } else {
                ASSERT_EQ(sink->jobs().size(), 1);
                EXPECT_EQ(sink->jobs()[0].orientation == plat::PrintOrientation::Landscape, s.landscape)
                    << "laid landscape";
                const QSizeF laid = sink->paperMillimeters();
                EXPECT_NEAR(laid.width(), page.width(), 0.4);
                EXPECT_NEAR(laid.height(), page.height(), 0.4);
            }
            const QPointF a = boxCorner(pdf, 0, 0), b = boxCorner(pdf, s.rows - 1, s.columns - 1);
            EXPECT_NEAR(a.x(), first.x(), 0.08);
            EXPECT_NEAR(a.y(), first.y(), 0.08);
            EXPECT_NEAR(b.x(), last.x(), 0.08);
            EXPECT_NEAR(b.y(), last.y(), 0.08);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stocks, SheetTurnTest, ::testing::ValuesIn(kTurnStocks),
                         [](const ::testing::TestParamInfo<TurnStock> &info) { return std::string(info.param.name); });

// ------------------------------------------------------- label k's cell

// Where each label lands, read from what each route draws: label k holds a
// box k steps wide (merged, record k holds k blocks), so the cells ranked by
// their ink give the label in each. A page laid upright (a square one too)
// takes its panels row by row on every route; a page laid landscape fills
// each column from the bottom row up in page jobs and their preview, while
// merges, the sheet panel and its thumbnails stay row by row.
namespace {

struct CellStock {
    const char *name;
    double pageW, pageH; // mm
    int columns, rows;
    double left, top, width, height, hs, vs;
    // Labels by cell, row by row: in page jobs and their preview.
    std::vector<int> pageOrder;
};

void PrintTo(const CellStock &s, std::ostream *os) { *os << s.name; }

const std::vector<int> kRowByRow = {1, 2, 3, 4, 5, 6};

const CellStock kCellStocks[] = {
    {"Square", 200, 200, 2, 3, 15, 15, 80, 50, 10, 10, kRowByRow},
    {"Portrait", 190, 240, 2, 3, 15, 15, 80, 50, 10, 10, kRowByRow},
    {"Landscape", 240, 190, 3, 2, 15, 15, 65, 60, 10, 10, {2, 4, 6, 1, 3, 5}},
};

// The label in each cell (row by row) from the ink each holds: the cell
// with the least is label 1 (ink common to every cell, such as the
// master's box or the cell outlines, changes no rank).
std::vector<int> labelsByInk(const std::vector<int> &ink)
{
    std::vector<int> order(ink.size());
    for (size_t i = 0; i < ink.size(); ++i)
        order[i] = 1 + int(std::count_if(ink.begin(), ink.end(), [&](int n) { return n < ink[i]; }));
    return order;
}

class LabelCellTest : public MainFormPrintTest, public ::testing::WithParamInterface<CellStock> {
protected:
    void SetUp() override
    {
        RegisterStreamClasses(); // as the program does at start-up: thumbnails draw records
        MainFormPrintTest::SetUp();
        const CellStock &s = GetParam();
        newBoxedSheetMM(s.pageW, s.pageH, s.columns, s.rows, s.left, s.top, s.width, s.height, s.hs, s.vs);
        ASSERT_EQ(form->LabelPageControl->PanelCount(0), cells());
        // Label 1 is on the work space; the others in their panels.
        for (int k = 1; k <= cells(); ++k) {
            TQV_TextEdit *box = addBox(k == 1 ? nullptr : panel(0, k - 1));
            box->SetBounds(8, 40, 14 * k, 30);
        }
        form->RefreshLabels();
    }
    int cells() const { return GetParam().columns * GetParam().rows; }
    // The cell in row r, column c in mm on the paper, less a mm all round.
    QRectF cellMM(int r, int c) const
    {
        const CellStock &s = GetParam();
        return QRectF(s.left + c * (s.width + s.hs) + 1, s.top + r * (s.height + s.vs) + 1, s.width - 2,
                      s.height - 2);
    }
    // The labels by cell of a picture of the page at pixelsPerMM.
    std::vector<int> labelsOn(const QImage &page, double pixelsPerMM) const
    {
        std::vector<int> ink;
        for (int r = 0; r < GetParam().rows; ++r)
            for (int c = 0; c < GetParam().columns; ++c) {
                const QRectF mm = cellMM(r, c);
                ink.push_back(darkPixels(page, QRectF(mm.topLeft() * pixelsPerMM, mm.size() * pixelsPerMM).toRect()));
            }
        return labelsByInk(ink);
    }
    // The labels by cell of the one page the recorder holds.
    std::vector<int> printedLabels()
    {
        EXPECT_EQ(sink->jobs().size(), 1);
        if (sink->jobs().size() != 1 || sink->jobs()[0].pages.size() < 1)
            return {};
        constexpr double dpi = 100;
        return labelsOn(sink->renderPage(0, 0, dpi), dpi / 25.4);
    }
    // The labels by cell of the preview's picture, and those its print puts
    // on the paper.
    std::pair<std::vector<int>, std::vector<int>> previewAndItsPrint()
    {
        sink->clear();
        std::vector<int> shown;
        script.pushModal([&](QDialog &d) {
            auto *p = dynamic_cast<TQV_LabelPreviewForm *>(&d);
            ASSERT_NE(p, nullptr);
            TQV_WorkLabel &w = *form->WorkLabel();
            ASSERT_TRUE(w.PreviewImage);
            shown = labelsOn(*w.PreviewImage, 96.0 / 25.4 * w.PreviewZoom / 100);
            script.pushModal([](QDialog &range) { dynamic_cast<TQV_SelectPrintPageFrm &>(range).OKBtnClick(); });
            p->PrintBtnClick();
        });
        form->PreviewBtnClick();
        EXPECT_EQ(script.pendingModals(), 0);
        return {shown, printedLabels()};
    }
};

} // namespace

TEST_P(LabelCellTest, EachLabelLandsInItsCellOnEveryRoute)
{
    const CellStock &s = GetParam();
    {
        SCOPED_TRACE("the print dialog");
        sink->clear();
        answerPrint();
        form->PrintBtnClick();
        EXPECT_EQ(printedLabels(), s.pageOrder);
    }
    {
        SCOPED_TRACE("a page range of the print dialog");
        sink->clear();
        answerPageRange(1, 1);
        form->PrintBtnClick();
        EXPECT_EQ(printedLabels(), s.pageOrder);
    }
    {
        SCOPED_TRACE("the preview and its print");
        const auto [shown, printed] = previewAndItsPrint();
        EXPECT_EQ(shown, s.pageOrder);
        EXPECT_EQ(printed, s.pageOrder);
    }
    {
        SCOPED_TRACE("the sheet panel's thumbnails");
        TprvLabelWorkForm *tool = form->prvLabelWorkForm;
        ASSERT_NE(tool, nullptr);
        // Each thumbnail's place among the others gives its cell.
        std::set<int> xs, ys;
        for (int n = 1; n <= cells(); ++n) {
            const TThumbnailImage *img = tool->Image(QStringLiteral("L%1").arg(n));
            ASSERT_NE(img, nullptr);
            xs.insert(img->x());
            ys.insert(img->y());
        }
        ASSERT_EQ(int(xs.size()), s.columns);
        ASSERT_EQ(int(ys.size()), s.rows);
        std::vector<int> ink(static_cast<size_t>(cells()));
        for (int n = 1; n <= cells(); ++n) {
            const TThumbnailImage *img = tool->Image(QStringLiteral("L%1").arg(n));
            const int r = int(std::distance(ys.begin(), ys.find(img->y())));
            const int c = int(std::distance(xs.begin(), xs.find(img->x())));
            ink[size_t(r * s.columns + c)] = darkPixels(img->Picture);
        }
        EXPECT_EQ(labelsByInk(ink), kRowByRow);
    }
    // Merged, record k is label k: k blocks in a bound text on label 1, the
    // one design of a merge.
    for (int k = 2; k <= cells(); ++k)
        form->ClearPanel(panel(0, k - 1));
    QVector<QStringList> records;
    for (int k = 1; k <= cells(); ++k)
        records.push_back({QString(k, QChar(0x2588))});
    MemoryMergeList list({QStringLiteral("Mark")}, records);
    form->DataList = &list;
    TQV_GuideLabel *guide = addGuide(QStringLiteral("Mark"));
    guide->SetBounds(8, 80, 150, 30);
    {
        SCOPED_TRACE("a merge from the print dialog");
        sink->clear();
        answerPrint();
        form->PrintBtnClick();
        EXPECT_EQ(printedLabels(), kRowByRow);
    }
    {
        SCOPED_TRACE("the preview of a merge and its print");
        const auto [shown, printed] = previewAndItsPrint();
        EXPECT_EQ(shown, kRowByRow);
        EXPECT_EQ(printed, kRowByRow);
    }
    form->DataList = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Stocks, LabelCellTest, ::testing::ValuesIn(kCellStocks),
                         [](const ::testing::TestParamInfo<CellStock> &info) { return std::string(info.param.name); });
