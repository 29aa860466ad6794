// The print dialog: printers, offsets in the registry, the range controls and
// their limits, the sheet miniature and the test picture.
#include "common/CanvasTestUtil.h"
#include "common/CountingPrinterProvider.h"
#include "common/TestEnv.h"
#include "designer/PrintFrm.h"
#include "objects/QV_Barcode.h"
#include "objects/QV_GuideLabel.h"
#include "objects/QV_SerialNumber.h"
#include "objects/QV_TextEdit.h"
#include "platform/Color.h"
#include "platform/ControlContainer.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/PrinterList.h"
#include "sheet/ControlTestUtil.h"
#include "sheet/LabelSize.h"
#include "sheet/MergeCursor.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_Common.h"
#include "sheet/QV_SelectPrintPage.h"
#include "sheet/SheetObject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Two printers for the fixed provider. The second, named Label, is the one SetUp makes the
// default; it has status 5 and a paused reason. The printer tests compare the dialog's driver,
// port and state labels with these fields.
const plat::PrinterDescription kLaser{QStringLiteral("Laser"), QStringLiteral("HP LaserJet"),
                                      QStringLiteral("usb://HP/LaserJet"), 3, {}};
const plat::PrinterDescription kLabel{QStringLiteral("Label"), QStringLiteral("Zebra ZT410"),
                                      QStringLiteral("socket://10.0.0.5"), 5, {QStringLiteral("paused")}};

// Geometry of a label sheet in inches, as makeStock copies it into a TQV_LabelSize. The shape is a
// rectangle with no corner radius unless the case gives one.
struct Stock {
    int rows, columns;
    double pageW, pageH, width, height, left, top, hspace, vspace; // inches
    uint8_t shape = stRectangle;
    double radius = 0;
};

// A4, 3 rows of 4 labels.
const Stock k3x4{3, 4, 8.27, 11.69, 1.9, 3.5, 0.3, 0.4, 0.1, 0.2};
// A4, 5 rows of 2 labels.
const Stock k5x2{5, 2, 8.27, 11.69, 4.0, 2.0, 0.1, 0.5, 0.07, 0.1};
// A4, 2 rows of 2 labels.
const Stock k2x2{2, 2, 8.27, 11.69, 3.5, 5.0, 0.5, 0.5, 0.2, 0.3};

// Copies each field through its setter, narrowing rows and columns to uint16_t and margins and
// spacing to float.
std::unique_ptr<TQV_LabelSize> makeStock(const Stock &s)
{
    auto l = std::make_unique<TQV_LabelSize>();
    l->SetRows(uint16_t(s.rows));
    l->SetColumns(uint16_t(s.columns));
    l->SetPageWidth(s.pageW);
    l->SetPageHeight(s.pageH);
    l->SetWidth(s.width);
    l->SetHeight(s.height);
    l->SetLeftMargin(float(s.left));
    l->SetTopMargin(float(s.top));
    l->SetHorizSpace(float(s.hspace));
    l->SetVertSpace(float(s.vspace));
    l->SetShape(s.shape);
    l->SetRectangleRadius(s.radius);
    return l;
}

// Label pages of panels.
class Pages : public ISheetPageControl {
public:
    // Builds pages x panels empty containers, all owned here. PanelCount and Panel expect the page
    // and index to lie within those counts.
    Pages(int pages, int panels)
    {
        for (int p = 0; p < pages; ++p) {
            m_pages.emplace_back();
            for (int k = 0; k < panels; ++k)
                m_pages.back().push_back(std::make_unique<plat::ControlContainer>());
        }
    }
    int PageCount() const override { return int(m_pages.size()); }
    int PanelCount(int page) const override { return int(m_pages[size_t(page)].size()); }
    plat::ControlContainer *Panel(int page, int index) const override
    {
        return m_pages[size_t(page)][size_t(index)].get();
    }

private:
    std::vector<std::vector<std::unique_ptr<plat::ControlContainer>>> m_pages;
};

// A text box filled black: ink in the test picture where it is drawn.
TQV_TextEdit *blackBox(plat::ControlContainer *parent, const QRect &bounds)
{
    // Made opaque with a black brush so the points it covers read as dark in the test picture. The
    // container is both its owner and its parent.
    auto *t = new TQV_TextEdit(parent);
    t->SetParent(parent);
    t->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    t->SetTransparent(false);
    t->Brush().SetColor(plat::clBlack);
    return t;
}

// An object class the dialog has no case of: records how it was asked to draw.
class Probe : public plat::GraphicControl, public ISheetObject {
public:
    // The constructor attaches the probe to its container so the dialog finds it among the
    // workspace controls.
    explicit Probe(plat::ControlContainer *parent) : plat::GraphicControl(parent) { SetParent(parent); }
    // Left empty: only the composed path draws, so each entry in drawn records one composed call.
    void DrawOnSheet(plat::Canvas &, const QRect &, const SheetDrawContext &) override {}
    void DrawComposed(plat::Canvas &canvas, const QRect &target, const SheetComposeContext &context) override
    {
        QString value;
        // The Name field is read only when a merge with a data list is given; otherwise the
        // recorded value is empty.
        if (context.merge && context.dataList)
            context.dataList->FieldValue(QStringLiteral("Name"), value);
        drawn.push_back({target, value});
        canvas.Brush().SetColor(plat::clBlack);
        // Filled black so the cell it lands in reads as dark.
        canvas.FillRect(target);
    }
    std::vector<std::pair<QRect, QString>> drawn;
};

TQV_SerialNumber *serial(plat::ControlContainer *parent, int first, int end, int step)
{
    // SetImsiSerialNum and SetStartNum both get first. The bounds are fixed at (300, 20), 60 x 20.
    auto *s = new TQV_SerialNumber(parent);
    s->SetParent(parent);
    s->SetBounds(300, 20, 60, 20);
    s->SetImsiSerialNum(first);
    s->SetStartNum(first);
    s->SetEndNum(end);
    s->SetIncNum(step);
    return s;
}

MemoryMergeList names(const QStringList &values)
{
    // A one-column merge list with the field Name and one row per value, in the given order.
    QVector<QStringList> rows;
    for (const QString &v : values)
        rows.push_back({v});
    return MemoryMergeList({QStringLiteral("Name")}, rows);
}

// Brushes of used and free cells of the miniature.
const QColor kGrey = plat::toQColor(plat::clGray);
const QColor kWhite = plat::toQColor(plat::clWhite);

// Points outside the image count as not dark. Inside, dark means a grey level below 128.
bool dark(const QImage &img, QPoint p)
{
    return img.rect().contains(p) && qGray(img.pixel(p)) < 128;
}

QString storedOffset(const char *value)
{
    // Reads an offset as stored in the registry under PrinterOffsetKey; an empty result means
    // nothing was stored.
    return ReadRegString(QString::fromLatin1(PrinterOffsetKey), QString::fromLatin1(value), HKEY_LOCAL_MACHINE);
}

// Fixture with a temporary program folder holding Label.dat and a fixed two-printer provider.
// dialog() wires a print dialog to the fixture's pages, workspace and lists in the way the print
// command does.
class PrintFrmTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetProgramFiles(QStringLiteral("Label.Dat"));
        // dbnull=NULL makes the text NULL count as a database null, which DbNullTextIsDrawnEmpty
        // relies on.
        writeLabelDat("[Option]\ndbnull=NULL\n");
        plat::setPrinterProvider(std::make_shared<plat::FixedPrinterProvider>(
            QList<plat::PrinterDescription>{kLaser, kLabel}, QStringLiteral("Label")));
    }
    void TearDown() override
    {
        // Undoes the process-wide printer provider and the program paths set in SetUp.
        plat::setPrinterProvider(nullptr);
        ProgramFolder.clear();
        IniFileName.clear();
    }
    void writeLabelDat(const QByteArray &bytes) { testenv::writeFile(program + QStringLiteral("/Label.dat"), bytes); }
    // A dialog laid out for the stock as the print command prepares it.
    std::unique_ptr<TPrintFrm> dialog(const Stock &s, bool dataMode)
    {
        auto f = std::make_unique<TPrintFrm>();
        auto stock = makeStock(s);
        // Order matters. The preview is laid out first, and SetPrintCounts runs last because it
        // reads the page controls, workspace and lists assigned just before it. The count tests
        // show the lists, the pages and a workspace serial number all changing its totals.
        f->LayoutSheetPreview(*stock);
        // The dialog keeps raw pointers, so the fixture's pages, workspace and lists must outlive
        // it.
        f->LabelPageControl = labelPages.get();
        f->MasterPageControl = &master;
        f->WorkSpace = &workSpace;
        f->DataList = dataList;
        f->BarcodeList = barcodeList;
        f->SetPrintCounts(*stock, dataMode);
        return f;
    }
    // Top-left corner of a cell of the test picture.
    static QPoint cellCorner(const TPrintFrm &f, const Stock &s, int row, int column, double leftMm = 0,
                             double topMm = 0)
    {
        // ppi is preview pixels per inch, and the corner is (pitch x column + margin + offset in
        // mm / 25.4) x ppi. For example, k5x2 at ppi 20, column 1, with no offset, gives 4.07 x 20
        // + 0.1 x 20 = 83.4, which rounds to 83.
        const double ppi = f.PreviewScale * 96;
        return QPoint(plat::Round((s.width + s.hspace) * ppi * column + (leftMm / 25.4 + s.left) * ppi),
                      plat::Round((s.height + s.vspace) * ppi * row + (topMm / 25.4 + s.top) * ppi));
    }
    // Where a design-pixel point of a label lands in a cell of the test picture.
    static QPoint inCell(const TPrintFrm &f, const Stock &s, int row, int column, QPoint design)
    {
        // The design point is scaled by PreviewScale and rounded on its own, then added to the
        // already rounded cell corner.
        return cellCorner(f, s, row, column)
               + QPoint(plat::Round(design.x() * f.PreviewScale), plat::Round(design.y() * f.PreviewScale));
    }

    testenv::ProgramEnv env;
    const QString &program = env.program;
    // One page of 12 panels by default, one per cell of k3x4. Tests that need other counts replace
    // it before calling dialog().
    std::unique_ptr<Pages> labelPages = std::make_unique<Pages>(1, 12);
    Pages master{1, 1};
    plat::ControlContainer workSpace;
    // These point at lists that live in a test body, so each test that sets them resets them to
    // nullptr before returning.
    IMergeCursor *dataList = nullptr;
    IMergeCursor *barcodeList = nullptr;
};

// ------------------------------------------------------------------ the form

TEST_F(PrintFrmTest, StartsOnTheWholeJobWithItsBuiltInTexts)
{
    TPrintFrm f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("인쇄"));
    EXPECT_EQ(f.size(), QSize(464, 587));
    ASSERT_EQ(f.PageControl1->count(), 2);
    EXPECT_EQ(f.PageControl1->tabText(0), QStringLiteral("프린터/인쇄범위"));
    EXPECT_EQ(f.PageControl1->tabText(1), QStringLiteral("여백/미리보기"));
    EXPECT_EQ(f.Button1->text(), QStringLiteral("인쇄"));
    EXPECT_EQ(f.Button3->text(), QStringLiteral("취소"));
    EXPECT_EQ(f.Btn_PrintTest->text(), QStringLiteral("테스트 인쇄"));
    EXPECT_EQ(f.Chk_DBPos->text(), QStringLiteral("작업한 첫번째 라벨부터 출력시작"));
    EXPECT_EQ(f.Chk_AllPrint->text(), QStringLiteral("현재 작업중인 라벨을 설정한 영역에 모두 인쇄"));
    EXPECT_EQ(f.Chk_Cutline->text(), QStringLiteral("칼선 인쇄"));
    EXPECT_EQ(f.OffSet->title(), QStringLiteral("Printer Offset"));

    // A fresh dialog has the whole job and paper sheets chosen, and every start-cell and
    // page-range control disabled.
    EXPECT_TRUE(f.Rdo_All->isChecked());
    EXPECT_TRUE(f.Rdo_PrintPaperSheet->isChecked());
    EXPECT_FALSE(f.Chk_DBPos->isEnabled());
    EXPECT_FALSE(f.Rdo_Portrait->isEnabled());
    EXPECT_FALSE(f.Rdo_Landscape->isEnabled());
    for (QWidget *w : std::initializer_list<QWidget *>{f.Spe_Page, f.Spe_Rows, f.Spe_Columns, f.Spe_Sheet,
                                                       f.lbl_Sheet, f.Spe_pFrom, f.Spe_pTo})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(f.imsiMemo->isHidden());

    // Spe_PaperSheet allows 32767 characters even though its maximum value is 99.
    struct Limits {
        TPrintSpinEdit *edit;
        int max, maxLength;
    };
    for (const Limits &l : {Limits{f.Spe_Page, 999999, 6}, Limits{f.Spe_Rows, 99, 2},
                            Limits{f.Spe_Columns, 99, 2}, Limits{f.Spe_PaperSheet, 99, 32767}}) {
        SCOPED_TRACE(l.edit->objectName().toStdString());
        EXPECT_EQ(l.edit->value(), 1);
        EXPECT_EQ(l.edit->MinValue(), 1);
        EXPECT_EQ(l.edit->MaxValue(), l.max);
        EXPECT_EQ(l.edit->maxLength(), l.maxLength);
    }
    // Both offset edits run from -3000 to 3000 in steps of 0.1, with up to 4 characters.
    for (TFSpinEdit *offset : {f.LeftMargin, f.TopMargin}) {
        EXPECT_EQ(offset->MinValue(), -3000);
        EXPECT_EQ(offset->MaxValue(), 3000);
        EXPECT_DOUBLE_EQ(offset->Increment(), 0.1);
        EXPECT_EQ(offset->maxLength(), 4);
    }

    // The copies edit comes on when the dialog is shown.
    EXPECT_FALSE(f.Spe_PaperSheet->isEnabled());
    f.FormShow();
    EXPECT_TRUE(f.Spe_PaperSheet->isEnabled());
    EXPECT_TRUE(f.lbl_PaperSheet->isEnabled());
}

TEST_F(PrintFrmTest, SpinEditsTakeWholeNumbersWithinTheirBounds)
{
    TPrintFrm f;
    TPrintSpinEdit *e = f.Spe_PaperSheet;
    // 150 is clamped to the maximum of 99 and -4 to the minimum of 1, and the text shows the
    // clamped value.
    e->setValue(150);
    EXPECT_EQ(e->text(), QStringLiteral("99"));
    e->setValue(-4);
    EXPECT_EQ(e->text(), QStringLiteral("1"));
    // Up and down step by 1 and stop at the minimum.
    e->UpClick();
    EXPECT_EQ(e->value(), 2);
    e->DownClick();
    e->DownClick();
    EXPECT_EQ(e->value(), 1);
    // Only digits are accepted as typed characters.
    EXPECT_FALSE(e->IsValidChar(QLatin1Char('.')));
    EXPECT_TRUE(e->IsValidChar(QLatin1Char('7')));
    e->setText(QStringLiteral("x"));
    EXPECT_EQ(e->value(), 1); // not a number: MinValue
    // Equal bounds leave the value free.
    e->SetMaxValue(1);
    e->setValue(500);
    EXPECT_EQ(e->value(), 500);
}

// ----------------------------------------------------------------- printers

TEST_F(PrintFrmTest, PrinterListChoosesTheDefaultPrinterAndShowsItsDetails)
{
    const struct {
        QString defaultPrinter;
        QString chosen;
    } cases[] = {
        {QStringLiteral("Label"), QStringLiteral("Label")},
        {QStringLiteral("Label,winspool,Ne00:"), QStringLiteral("Label")}, // the name before the first ","
        {QStringLiteral("Elsewhere"), QString()},                       // not installed: nothing chosen
    };
    // The provider is replaced before each dialog is made, because the list and the default are
    // read while the dialog is constructed.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.defaultPrinter.toStdString());
        plat::setPrinterProvider(std::make_shared<plat::FixedPrinterProvider>(
            QList<plat::PrinterDescription>{kLaser, kLabel}, c.defaultPrinter));
        plat::DialogScript script;
        TPrintFrm f;
        ASSERT_EQ(f.PrinterComboBox->count(), 2);
        EXPECT_EQ(f.PrinterComboBox->itemText(0), QStringLiteral("Laser"));
        EXPECT_EQ(f.PrinterName(), c.chosen);
        // When the default printer is not in the list, nothing is chosen and the detail labels
        // stay empty.
        EXPECT_EQ(f.lbl_PrinterName->text(), c.chosen.isEmpty() ? QString() : kLabel.driver);
        EXPECT_EQ(f.lbl_port->text(), c.chosen.isEmpty() ? QString() : kLabel.port);
        EXPECT_EQ(f.lbl_state->text(),
                  c.chosen.isEmpty() ? QString() : PrinterStatusText(plat::statusFromCups(5, {"paused"})));
        EXPECT_TRUE(f.lbl_desc->text().isEmpty());
        // No message box is shown in any case, including the one whose default printer is missing.
        EXPECT_TRUE(script.shown().empty());
    }

    // Made under the last case's provider, where the default printer is not installed. Choosing
    // index 0 and calling the change handler fills in the details for Laser.
    TPrintFrm f;
    f.PrinterComboBox->setCurrentIndex(0);
    f.PrinterComboBoxChange();
    EXPECT_EQ(f.PrinterName(), QStringLiteral("Laser"));
    EXPECT_EQ(f.lbl_PrinterName->text(), kLaser.driver);
    EXPECT_EQ(f.lbl_port->text(), kLaser.port);
    EXPECT_EQ(f.lbl_state->text(), PrinterStatusText(0));

    QStringList asked;
    f.OnPrinterSetup = [&](const QString &name) { asked << name; };
    // Button4 hands the chosen printer's name to OnPrinterSetup.
    f.Button4->click();
    EXPECT_EQ(asked, QStringList{QStringLiteral("Laser")});
}

// Filling a print dialog's list asks for the printers once; choosing an
// entry asks about that printer once and reuses the list.
TEST_F(PrintFrmTest, ChoosingAPrinterAsksAboutItOnce)
{
    // Counts each kind of printer question the provider is asked.
    const auto provider = std::make_shared<testenv::CountingPrinterProvider>(
        QList<plat::PrinterDescription>{kLaser, kLabel}, QStringLiteral("Label"));
    plat::setPrinterProvider(provider);
    plat::DialogScript script;
    using Questions = std::pair<testenv::PrinterQuestions, testenv::PrinterQuestions>;
    struct Row {
        const char *name;
        Questions asked;
    };
    // printerQuestions<T> gives the counts asked while building a dialog of type T and while
    // choosing an entry. Both dialogs are expected to ask the same.
    const Row rows[] = {
        {"print dialog", testenv::printerQuestions<TPrintFrm>(*provider)},
        {"print range dialog", testenv::printerQuestions<TQV_SelectPrintPageFrm>(*provider)},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.asked.first.names, 1);
        EXPECT_EQ(r.asked.first.infos, 1);
        EXPECT_EQ(r.asked.second, (testenv::PrinterQuestions{0, 2, 0}));
    }
    EXPECT_TRUE(script.shown().empty());
}

// ------------------------------------------------------------------ offsets

TEST_F(PrintFrmTest, OffsetsComeFromTheRegistryAndAreStoredOnlyByPrint)
{
    {
        TPrintFrm f;
        // With nothing stored, both offsets show 0.
        EXPECT_EQ(f.LeftMargin->text(), QStringLiteral("0"));
        EXPECT_EQ(f.TopMargin->text(), QStringLiteral("0"));
    }
    const QString key = QString::fromLatin1(PrinterOffsetKey);
    // Stored as strings under HKEY_LOCAL_MACHINE, and the dialog shows them as written.
    WriteRegString(key, QString::fromLatin1(LeftOffsetValue), QStringLiteral("1.5"), HKEY_LOCAL_MACHINE);
    WriteRegString(key, QString::fromLatin1(TopOffsetValue), QStringLiteral("-2"), HKEY_LOCAL_MACHINE);

    plat::DialogScript script;
    // Cancel, Esc in an edit and the close box keep the stored offsets.
    const std::function<void(TPrintFrm &)> cancels[] = {
        [](TPrintFrm &f) { f.Button3->click(); },
        [](TPrintFrm &f) { ctltest::sendKey(f.Spe_Page, Qt::Key_Escape, QString(QChar(27))); },
        [](TPrintFrm &f) { f.reject(); },
    };
    for (const auto &cancel : cancels) {
        TPrintFrm f;
        EXPECT_EQ(f.LeftMargin->text(), QStringLiteral("1.5"));
        EXPECT_EQ(f.TopMargin->text(), QStringLiteral("-2"));
        // The handler changes both offsets and then closes in the case's way. The stored values
        // must stay 1.5 and -2.
        script.pushModal([&](QDialog &d) {
            auto &p = static_cast<TPrintFrm &>(d);
            p.LeftMargin->setText(QStringLiteral("9"));
            p.TopMargin->setText(QStringLiteral("8"));
            cancel(p);
        });
        EXPECT_EQ(plat::runModal(f), plat::mrCancel);
        EXPECT_EQ(storedOffset(LeftOffsetValue), QStringLiteral("1.5"));
        EXPECT_EQ(storedOffset(TopOffsetValue), QStringLiteral("-2"));
    }

    TPrintFrm f;
    script.pushModal([](QDialog &d) {
        auto &p = static_cast<TPrintFrm &>(d);
        p.LeftMargin->setText(QStringLiteral("0.5"));
        p.TopMargin->setText(QStringLiteral("3"));
        // Only Button1 stores the offsets, as the edited texts 0.5 and 3.
        p.Button1->click();
    });
    EXPECT_EQ(plat::runModal(f), plat::mrOk);
    EXPECT_EQ(storedOffset(LeftOffsetValue), QStringLiteral("0.5"));
    EXPECT_EQ(storedOffset(TopOffsetValue), QStringLiteral("3"));
}

// Typing a letter, or pressing Return in an edit, keeps the dialog open. Only Esc (27) through
// FormKeyPress closes it, with mrCancel.
TEST_F(PrintFrmTest, OnlyEscapeClosesFromTheKeyboard)
{
    TPrintFrm f;
    f.show();
    QChar a = QLatin1Char('a');
    f.FormKeyPress(a);
    EXPECT_TRUE(f.isVisible());
    ctltest::sendKey(f.Spe_Page, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(f.isVisible()); // Enter in an edit does not print
    QChar esc(27);
    f.FormKeyPress(esc);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), plat::mrCancel);
}

// ---------------------------------------------------------------- miniature

TEST_F(PrintFrmTest, MiniatureFitsThePageAndPlacesEveryCell)
{
    // Frames are scaled to the page's longer side. Upright, 173 / 11.69 ≈ 14.8 px per inch gives
    // 8.27 x 14.8 ≈ 122 wide. Lying, 149 / 11.69 ≈ 12.7 gives 8.27 x 12.7 ≈ 105 high.
    const struct {
        Stock stock;
        QRect frame;  // Pnl_LabelFrm
        QRect cell1;  // cell of row 1, column 1
        QRect cellN;  // last cell
    } cases[] = {
        // Upright: 173 high, scale 173 / 11.69.
        {k3x4, {24, 10, 122, 173}, {4, 6, 28, 52}, {93, 115, 28, 52}},
        // Lying: 149 wide, scale 149 / 11.69.
        {{2, 3, 11.69, 8.27, 3.5, 3.8, 0.3, 0.2, 0.2, 0.2, stCircle}, {10, 44, 149, 105}, {4, 3, 45, 48},
         {98, 54, 45, 48}},
    };
    for (const auto &c : cases) {
        TPrintFrm f;
        f.LayoutSheetPreview(*makeStock(c.stock));
        EXPECT_EQ(f.Pnl_LabelFrm->geometry(), c.frame);
        // The shadow is the frame moved 3 pixels right and 3 pixels down.
        EXPECT_EQ(f.Shp_Shadow->geometry(), c.frame.translated(3, 3));
        // CellShape is numbered from 1 to rows x columns, row by row.
        ASSERT_EQ(f.CellShapeCount(), c.stock.rows * c.stock.columns);
        EXPECT_EQ(f.CellShape(1)->geometry(), c.cell1);
        EXPECT_EQ(f.CellShape(f.CellShapeCount())->geometry(), c.cellN);
        EXPECT_EQ(f.CellShape(1)->Shape, c.stock.shape);
        // Before any start cell is chosen, every cell is white.
        for (int n = 1; n <= f.CellShapeCount(); ++n)
            EXPECT_EQ(f.CellShape(n)->BrushColor(), kWhite);
    }
}

// For k3x4, cell n is row (n - 1) / 4 + 1 and column (n - 1) % 4 + 1. So cell 6 gives row 2,
// column 2, and cells 1 to 5 turn grey.
TEST_F(PrintFrmTest, ClickingACellMakesItTheStartCellAndGreysTheCellsBefore)
{
    const struct {
        int cell, row, column;
    } cases[] = {{6, 2, 2}, {12, 3, 4}, {4, 1, 4}, {1, 1, 1}, {5, 2, 1}};
    auto f = dialog(k3x4, false);
    ASSERT_TRUE(f->Rdo_All->isChecked()); // the click works whatever range is chosen
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell);
        TPrintCellShape *cell = f->CellShape(c.cell);
        // A press alone is enough; no release is sent.
        ctltest::sendMouse(cell, QEvent::MouseButtonPress, QPoint(2, 2));
        EXPECT_EQ(f->Spe_Rows->value(), c.row);
        EXPECT_EQ(f->Spe_Columns->value(), c.column);
        for (int n = 1; n <= 12; ++n)
            EXPECT_EQ(f->CellShape(n)->BrushColor(), n < c.cell ? kGrey : kWhite) << n;
    }
    // The hand shows over a cell.
    ctltest::sendEnter(f->CellShape(3));
    EXPECT_EQ(f->CellShape(3)->cursor().shape(), Qt::PointingHandCursor);
    ctltest::sendLeave(f->CellShape(3));
    EXPECT_EQ(f->CellShape(3)->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(PrintFrmTest, TypedRowAndColumnAreClampedAndMoveTheStartCell)
{
    auto f = dialog(k3x4, false);
    // Rdo_Start enables the row and column edits.
    f->Rdo_Start->click();
    // Row and column are clamped to the sheet, and the start cell is (row - 1) x 4 + column. Row 9
    // shows 3 and, with column 1, gives cell 9. Column 7 shows 4, giving cell 12. Row 0 shows 1,
    // giving cell 4, and an emptied edit keeps cell 4.
    const struct {
        TPrintSpinEdit *edit;
        QString typed;
        QString shown;
        int startCell;
    } cases[] = {
        {f->Spe_Rows, QStringLiteral("9"), QStringLiteral("3"), 9},    // more rows than the sheet has
        {f->Spe_Columns, QStringLiteral("3"), QStringLiteral("3"), 11},
        {f->Spe_Columns, QStringLiteral("7"), QStringLiteral("4"), 12},
        {f->Spe_Rows, QStringLiteral("0"), QStringLiteral("1"), 4},
        {f->Spe_Rows, QString(), QString(), 4},                     // emptied: left alone
        {f->Spe_Rows, QStringLiteral("2"), QStringLiteral("2"), 8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        c.edit->setText(c.typed);
        EXPECT_EQ(c.edit->text(), c.shown);
        for (int n = 1; n <= 12; ++n)
            EXPECT_EQ(f->CellShape(n)->BrushColor() == kGrey, n < c.startCell) << n;
    }
}

// ------------------------------------------------------------------- counts

TEST_F(PrintFrmTest, MergeJobCountsTheShorterListOrTheSerialNumbers)
{
    struct Case {
        const char *name;
        int data, barcode;  // records, -1 without the list
        bool listsOpen;
        int first, end, step; // serial number on the work space; step 99: none
        int64_t total;
        int pageMax;
    };
    // k5x2 holds 10 labels per sheet, so the page maximum is the total divided by 10, rounded up:
    // 25 gives 3, 12 gives 2 and 7 gives 1. Serial numbers: 10 down to 1 by -3 is 10, 7, 4, 1,
    // which is 4. With the lists closed, 5 to 40 by 5 counts 8. Step 0, or a step away from the
    // end, gives 1. With nothing to count, the total is one full sheet of 10.
    const Case cases[] = {
        // Printing stops where the shorter list ends.
        {"both lists: the shorter", 25, 31, true, 0, 0, 99, 25, 3},
        {"both lists: the shorter second", 40, 12, true, 0, 0, 99, 12, 2},
        {"an empty list beside a full one", 0, 12, true, 0, 0, 99, 12, 2},
        {"data list", 7, -1, true, 0, 0, 99, 7, 1},
        {"barcode list", -1, 21, true, 0, 0, 99, 21, 3},
        {"serial up", -1, -1, true, 1, 25, 1, 25, 3},
        {"serial down", -1, -1, true, 10, 1, -3, 4, 1},
        {"closed lists", 25, 30, false, 5, 40, 5, 8, 1},
        {"step 0 numbers one label", -1, -1, true, 1, 25, 0, 1, 1},
        {"step away from the end", -1, -1, true, 1, 25, -1, 1, 1},
        {"nothing to count", -1, -1, true, 0, 0, 99, 10, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList dataRows, barcodeRows;
        for (int i = 0; i < c.data; ++i)
            dataRows << QString::number(i);
        for (int i = 0; i < c.barcode; ++i)
            barcodeRows << QString::number(i);
        MemoryMergeList data = names(dataRows), barcode = names(barcodeRows);
        data.SetOpen(c.listsOpen);
        barcode.SetOpen(c.listsOpen);
        // -1 means no list at all, unlike 0, which is an open but empty list.
        dataList = c.data >= 0 ? &data : nullptr;
        barcodeList = c.barcode >= 0 ? &barcode : nullptr;
        // A fresh workspace for each case, so serial numbers from earlier cases do not pile up.
        plat::ControlContainer space;
        if (c.step != 99)
            serial(&space, c.first, c.end, c.step);
        auto f = std::make_unique<TPrintFrm>();
        auto stock = makeStock(k5x2);
        f->LayoutSheetPreview(*stock);
        f->WorkSpace = &space;
        f->DataList = dataList;
        f->BarcodeList = barcodeList;
        f->SetPrintCounts(*stock, true);
        EXPECT_TRUE(f->DataMode);
        EXPECT_EQ(f->RecordTotal, c.total);
        EXPECT_EQ(f->Spe_Page->MaxValue(), c.pageMax);
        // The sheet maximum stays at one sheet of 10 labels whatever the total.
        EXPECT_EQ(f->Spe_Sheet->MaxValue(), 10); // one sheet of labels
        EXPECT_EQ(f->Spe_Rows->MaxValue(), 5);
        EXPECT_EQ(f->Spe_Columns->MaxValue(), 2);
        for (TPrintSpinEdit *e : {f->Spe_pFrom, f->Spe_pTo}) {
            EXPECT_EQ(e->MinValue(), 1);
            EXPECT_EQ(e->MaxValue(), c.pageMax);
        }
    }
    // The lists were locals of the loop, so the fixture must not keep pointers to them.
    dataList = barcodeList = nullptr;
}

TEST_F(PrintFrmTest, PageJobCountsTheLabelPages)
{
    labelPages = std::make_unique<Pages>(2, 12);
    // A page job counts pages x panels: 2 x 12 = 24 labels. Typed values above the maxima are
    // clamped.
    auto f = dialog(k3x4, false);
    EXPECT_FALSE(f->DataMode);
    EXPECT_EQ(f->Spe_Page->MaxValue(), 2);
    EXPECT_EQ(f->RecordTotal, 24);
    EXPECT_EQ(f->Spe_Sheet->MaxValue(), 24);
    EXPECT_EQ(f->Spe_pTo->MaxValue(), 2);

    f->Rdo_Part->click();
    EXPECT_EQ(f->Spe_Sheet->MaxValue(), 24);
    f->Spe_Sheet->setText(QStringLiteral("30"));
    EXPECT_EQ(f->Spe_Sheet->value(), 24);
    f->Spe_Page->setText(QStringLiteral("5"));
    EXPECT_EQ(f->Spe_Page->value(), 2);
}

TEST_F(PrintFrmTest, PartOfAMergeJobMayRunPastOneSheet)
{
    MemoryMergeList data = names(QStringList(30, QStringLiteral("x")));
    dataList = &data;
    auto f = dialog(k5x2, true);
    // 30 records on a 10-label sheet. The sheet edit is limited to one sheet until a part range is
    // chosen, and then to the record total of 30.
    EXPECT_EQ(f->Spe_Sheet->MaxValue(), 10);
    f->Rdo_Part->click();
    EXPECT_EQ(f->Spe_Sheet->MaxValue(), 30);
    f->Spe_Sheet->setText(QStringLiteral("45"));
    EXPECT_EQ(f->Spe_Sheet->value(), 30);
    // An emptied edit stays empty rather than being clamped.
    f->Spe_Sheet->setText(QString());
    EXPECT_EQ(f->Spe_Sheet->text(), QString());
    dataList = nullptr;
}

// -------------------------------------------------------------------- range

TEST_F(PrintFrmTest, RangeButtonsEnableTheirControls)
{
    // For each range button: which groups of controls it enables, and whether it resets the page
    // edit to 1.
    struct Case {
        QRadioButton *TPrintFrm::*button;
        bool start, sheet, pages;
        bool pageReset;
    };
    const Case cases[] = {
        {&TPrintFrm::Rdo_Start, true, false, false, false},
        {&TPrintFrm::Rdo_Part, true, true, false, false},
        {&TPrintFrm::Rdo_Page, false, false, true, true},
        {&TPrintFrm::Rdo_All, false, false, false, true},
    };
    labelPages = std::make_unique<Pages>(3, 12);
    // 30 records over 12 cells fill three sheets, matching the 3 label pages, so page 3 is valid
    // in both kinds of job.
    MemoryMergeList data = names(QStringList(30, QStringLiteral("x"))); // three sheets
    dataList = &data;
    for (bool merge : {false, true}) {
        auto f = dialog(k3x4, merge);
        for (const Case &c : cases) {
            TPrintFrm &d = *f;
            QRadioButton *button = d.*c.button;
            SCOPED_TRACE(button->objectName().toStdString() + (merge ? " merge" : " page"));
            // The page is set to 3 before each click so that a reset to 1 shows.
            d.Spe_Page->setValue(3);
            button->click();
            for (QWidget *w : std::initializer_list<QWidget *>{d.lbl_Page, d.Spe_Page, d.lbl_Rows, d.Spe_Rows,
                                                               d.lbl_Columns, d.Spe_Columns})
                EXPECT_EQ(w->isEnabled(), c.start) << w->objectName().toStdString();
            EXPECT_EQ(d.Spe_Sheet->isEnabled(), c.sheet);
            EXPECT_EQ(d.lbl_Sheet->isEnabled(), c.sheet);
            for (QWidget *w : std::initializer_list<QWidget *>{d.Spe_pFrom, d.lbl_pFrom, d.Spe_pTo, d.lbl_pTo})
                EXPECT_EQ(w->isEnabled(), c.pages) << w->objectName().toStdString();
            EXPECT_EQ(d.Spe_Page->value(), c.pageReset ? 1 : 3);
            // Records may begin at the start cell only in a merge job with one.
            EXPECT_EQ(d.Chk_DBPos->isEnabled(), merge && c.start);
        }
    }
    dataList = nullptr;
}

TEST_F(PrintFrmTest, LastPageFollowsTheFirst)
{
    labelPages = std::make_unique<Pages>(5, 12);
    auto f = dialog(k3x4, false);
    f->Rdo_Page->click();
    // The expected values fit the last page being raised to the first page when it is below it,
    // with its minimum following the first page. 3 gives 3 to 3, 9 is clamped to 5, and 0 becomes
    // 1 while the last page stays 5.
    const struct {
        QString from;
        int shownFrom, to, toMin;
    } cases[] = {
        {QStringLiteral("3"), 3, 3, 3},
        {QStringLiteral("9"), 5, 5, 5}, // beyond the last page
        {QStringLiteral("0"), 1, 5, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from.toStdString());
        f->Spe_pFrom->setText(c.from);
        EXPECT_EQ(f->Spe_pFrom->value(), c.shownFrom);
        EXPECT_EQ(f->Spe_pTo->value(), c.to);
        EXPECT_EQ(f->Spe_pTo->MinValue(), c.toMin);
    }
    // Emptying the first page leaves the last page as it was.
    f->Spe_pFrom->setText(QString());
    EXPECT_EQ(f->Spe_pFrom->text(), QString());
    EXPECT_EQ(f->Spe_pTo->value(), 5);
}

// --------------------------------------------------------------- test print

TEST_F(PrintFrmTest, TestPictureFitsThePage)
{
    // The panel fits the page's longer side. Upright, 205 high gives a width of 205 x 8.27 / 11.69
    // ≈ 145. The scale is preview pixels per design pixel: 145 / (96 x 8.27) ≈ 0.18.
    const struct {
        Stock stock;
        QRect panel;
        double scale;
    } cases[] = {
        {k3x4, {28, 10, 145, 205}, 145 / (96 * 8.27)},
        {{2, 3, 11.69, 8.27, 3.5, 3.8, 0.3, 0.2, 0.2, 0.2}, {10, 48, 181, 128}, 181 / (96 * 11.69)},
    };
    for (const auto &c : cases) {
        auto f = dialog(c.stock, false);
        EXPECT_EQ(f->Pnl_PrintTest->geometry(), c.panel);
        // The shadow sits 5 pixels right and 5 pixels down, and the image fills the panel.
        EXPECT_EQ(f->Shp_PrintTestShadow->geometry(), c.panel.translated(5, 5));
        EXPECT_EQ(f->Img_PrintTest->geometry(), QRect(QPoint(0, 0), c.panel.size()));
        // PreviewScale and the picture are read after the click, which draws the test picture.
        f->Btn_PrintTest->click();
        EXPECT_DOUBLE_EQ(f->PreviewScale, c.scale);
        EXPECT_EQ(f->TestPicture().size(), c.panel.size());
        EXPECT_DOUBLE_EQ(f->InchesToPreviewPixels(2), 2 * c.scale * 96);
    }
}

TEST_F(PrintFrmTest, TestPictureOfAMergeJobEndsWithTheRecords)
{
    MemoryMergeList data = names({QStringLiteral("Kim"), QStringLiteral("Lee"), QStringLiteral("Park")});
    dataList = &data;
    blackBox(&workSpace, QRect(20, 20, 200, 100));
    auto *label = new TQV_GuideLabel(&workSpace);
    label->SetParent(&workSpace);
    label->SetBounds(20, 140, 150, 20);
    label->SetFieldName(QStringLiteral("Name"));
    label->SetADDHono(QStringLiteral(" 님"));
    // Three records on a 10-cell sheet.
    auto f = dialog(k5x2, true);
    f->Btn_PrintTest->click();

    const QImage &picture = f->TestPicture();
    int drawn = 0;
    for (int r = 0; r < k5x2.rows; ++r) {
        for (int c = 0; c < k5x2.columns; ++c) {
            const int n = r * k5x2.columns + c + 1;
            SCOPED_TRACE(n);
            // (120, 70) lies inside the black box drawn at (20, 20), 200 x 100.
            const bool box = dark(picture, inCell(*f, k5x2, r, c, QPoint(120, 70)));
            EXPECT_EQ(box, n <= 3);
            // The label outline comes with the cell.
            EXPECT_EQ(dark(picture, cellCorner(*f, k5x2, r, c)), n <= 3);
            drawn += box;
        }
    }
    EXPECT_EQ(drawn, 3);
    // The list is back on its first record; the label keeps the last value drawn.
    EXPECT_EQ(data.RecNo(), 1);
    // The text set by SetADDHono is appended to the last field value drawn.
    EXPECT_EQ(label->Caption(), QStringLiteral("Park 님"));
    EXPECT_EQ(f->imsiMemo->toPlainText(), QStringLiteral("Park 님"));
    EXPECT_FALSE(label->AutoSize());
    dataList = nullptr;
}

TEST_F(PrintFrmTest, TestPictureDrawsTheWorkSpaceAtFullSize)
{
    // A 200 x 100 box at 200 % zoom draws as one of 200 x 100 at 100 %.
    blackBox(&workSpace, QRect(40, 40, 400, 200));
    auto f = dialog(k5x2, true);
    // At zoom 200 the box spans design pixels (20, 20) to (220, 120), so (120, 70) falls inside it
    // and (300, 180) outside.
    f->WorkSpaceZoom = 200;
    f->Btn_PrintTest->click();
    EXPECT_TRUE(dark(f->TestPicture(), inCell(*f, k5x2, 0, 0, QPoint(120, 70))));
    EXPECT_FALSE(dark(f->TestPicture(), inCell(*f, k5x2, 0, 0, QPoint(300, 180))));
}

TEST_F(PrintFrmTest, TestPictureEndsWhenTheSerialNumbersRunOut)
{
    blackBox(&workSpace, QRect(20, 20, 200, 100));
    TQV_SerialNumber *numbers = serial(&workSpace, 1, 4, 1);
    auto f = dialog(k5x2, true);
    // Serial numbers 1 to 4 by 1 give a record total of 4, so four cells are drawn.
    EXPECT_EQ(f->RecordTotal, 4);
    f->Btn_PrintTest->click();
    int drawn = 0;
    for (int r = 0; r < k5x2.rows; ++r)
        for (int c = 0; c < k5x2.columns; ++c)
            drawn += dark(f->TestPicture(), inCell(*f, k5x2, r, c, QPoint(120, 70)));
    EXPECT_EQ(drawn, 4);
    EXPECT_EQ(numbers->StartNum(), 1); // ran out: back on the first number

    // A run longer than the sheet fills it and keeps the number reached.
    TQV_SerialNumber *more = serial(&workSpace, 1, 50, 1);
    numbers->SetEndNum(50);
    f->Btn_PrintTest->click();
    drawn = 0;
    for (int r = 0; r < k5x2.rows; ++r)
        for (int c = 0; c < k5x2.columns; ++c)
            drawn += dark(f->TestPicture(), inCell(*f, k5x2, r, c, QPoint(120, 70)));
    EXPECT_EQ(drawn, 10);
    EXPECT_EQ(more->StartNum(), 11);
}

TEST_F(PrintFrmTest, TestPictureOfAPageJobDrawsTheMasterAndEachPanel)
{
    labelPages = std::make_unique<Pages>(1, 4);
    blackBox(labelPages->Panel(0, 0), QRect(20, 20, 100, 60));
    blackBox(labelPages->Panel(0, 2), QRect(20, 20, 100, 60));
    blackBox(master.Panel(0, 0), QRect(200, 300, 80, 80));
    // k2x2 has 4 cells, one per panel in row order. The master object shows in every cell, while
    // the boxes on panels 0 and 2 show only in cells 1 and 3. The label outline darkens the corner
    // of every cell.
    auto f = dialog(k2x2, false);
    f->Btn_PrintTest->click();
    const QImage &picture = f->TestPicture();
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            const int n = r * 2 + c + 1;
            SCOPED_TRACE(n);
            EXPECT_TRUE(dark(picture, inCell(*f, k2x2, r, c, QPoint(240, 340)))); // master object
            EXPECT_EQ(dark(picture, inCell(*f, k2x2, r, c, QPoint(70, 50))), n == 1 || n == 3);
            EXPECT_TRUE(dark(picture, cellCorner(*f, k2x2, r, c)));
        }
    }
}

TEST_F(PrintFrmTest, TestPictureMovesWithThePrinterOffsets)
{
    labelPages = std::make_unique<Pages>(1, 4);
    blackBox(labelPages->Panel(0, 0), QRect(100, 100, 100, 100));
    auto f = dialog(k2x2, false);
    const struct {
        QString left, top;
    } cases[] = {{QStringLiteral("10"), QStringLiteral("5")}, {QStringLiteral("-4.5"), QStringLiteral("0")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.left.toStdString());
        // Offsets are in millimetres: 10 mm moves the cell corner by 10 / 25.4 inch of preview
        // pixels. The outline marks the moved corner, the box from 100 to 200 design pixels covers
        // the point at 150, and the point 2 pixels inside the corner stays blank.
        f->LeftMargin->setText(c.left);
        f->TopMargin->setText(c.top);
        f->Btn_PrintTest->click();
        const QPoint corner =
            cellCorner(*f, k2x2, 0, 0, c.left.toDouble(), c.top.toDouble());
        const QPoint inside = corner + QPoint(plat::Round(150 * f->PreviewScale), plat::Round(150 * f->PreviewScale));
        EXPECT_TRUE(dark(f->TestPicture(), corner));
        EXPECT_TRUE(dark(f->TestPicture(), inside));
        EXPECT_FALSE(dark(f->TestPicture(), corner + QPoint(2, 2)));
    }
    // Nothing was stored by the test print.
    EXPECT_TRUE(storedOffset(LeftOffsetValue).isEmpty());
}

TEST_F(PrintFrmTest, OtherObjectClassesDrawAsInAComposedCell)
{
    MemoryMergeList data = names({QStringLiteral("A"), QStringLiteral("B")});
    dataList = &data;
    auto *probe = new Probe(&workSpace);
    probe->SetBounds(50, 40, 100, 60);
    auto f = dialog(k5x2, true);
    f->Btn_PrintTest->click();
    const double k = f->PreviewScale;
    const int left = plat::Round(50 * k), top = plat::Round(40 * k);
    // The expected target scales left and top and rounds the right and bottom edges, so the width
    // is Round(100k + left) - left. For example, k = 0.2 gives (10, 8, 20, 12).
    const QRect scaled(left, top, plat::Round(100 * k + left) - left, plat::Round(60 * k + top) - top);
    // Two records make two composed calls, one per record, with the same target. The ink lands in
    // the second cell and not in the third.
    ASSERT_EQ(probe->drawn.size(), 2u);
    EXPECT_EQ(probe->drawn[0], std::make_pair(scaled, QStringLiteral("A")));
    EXPECT_EQ(probe->drawn[1], std::make_pair(scaled, QStringLiteral("B")));
    EXPECT_TRUE(dark(f->TestPicture(), inCell(*f, k5x2, 0, 1, QPoint(100, 70))));
    EXPECT_FALSE(dark(f->TestPicture(), inCell(*f, k5x2, 1, 0, QPoint(100, 70))));
    dataList = nullptr;
}

// A text box bound to a field shows in the test picture what it shows on
// the sheet, the same in every cell: one-line labels and barcodes take the
// records.
TEST_F(PrintFrmTest, ABoundTextBoxShowsWhatTheSheetShows)
{
    MemoryMergeList data = names({QStringLiteral("Kim"), QStringLiteral("Lee")});
    dataList = &data;
    auto *t = new TQV_TextEdit(&workSpace);
    t->SetParent(&workSpace);
    t->SetBounds(20, 20, 300, 120);
    t->Font().SetSize(40);
    // The memo and field settings bind the box to Name, with WWWW as its field value. The copied
    // areas span the box from (20, 20) to (320, 140) design pixels in each of the first two cells.
    t->SetWWFMemo({QStringLiteral("Name")});
    t->SetWWTMemo(t->WWFMemo());
    t->SetFieldName(QStringLiteral("Name"));
    t->SetFieldFlag(true);
    t->SetFieldValue(QStringLiteral("WWWW"));
    auto f = dialog(k5x2, true);
    f->Btn_PrintTest->click();
    QImage cells[2];
    for (int c = 0; c < 2; ++c) {
        cells[c] = f->TestPicture().copy(
            QRect(inCell(*f, k5x2, 0, c, QPoint(20, 20)), inCell(*f, k5x2, 0, c, QPoint(320, 140))));
        EXPECT_GT(canvastest::darkPixels(cells[c], QRect(), 100), 20) << c;
    }
    EXPECT_EQ(cells[0], cells[1]);
    // Drawing does not change the box's field value.
    EXPECT_EQ(t->FieldValue(), QStringLiteral("WWWW"));
    dataList = nullptr;
}

TEST_F(PrintFrmTest, DbNullTextIsDrawnEmpty)
{
    // The cases are a bound label whose record holds NULL, an unbound label whose caption is NULL,
    // a plain caption, and a label bound to a field the list lacks. NULL is the dbnull text from
    // Label.dat.
    const struct {
        QString field, caption, record;
        QString shown;
    } cases[] = {
        {QStringLiteral("Name"), QStringLiteral("old"), QStringLiteral("NULL"), QString()},
        {QString(), QStringLiteral("NULL"), QStringLiteral("Kim"), QString()},
        {QString(), QStringLiteral("fixed"), QStringLiteral("Kim"), QStringLiteral("fixed")},
        {QStringLiteral("Other"), QStringLiteral("kept"), QStringLiteral("Kim"), QStringLiteral("kept")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        MemoryMergeList data = names({c.record});
        plat::ControlContainer space;
        auto *label = new TQV_GuideLabel(&space);
        label->SetParent(&space);
        label->SetBounds(10, 10, 100, 20);
        label->SetFieldName(c.field);
        label->SetCaption(c.caption);
        // Built by hand rather than through dialog(), so that each case has its own workspace and
        // list.
        TPrintFrm f;
        auto stock = makeStock(k5x2);
        f.LayoutSheetPreview(*stock);
        f.WorkSpace = &space;
        f.DataList = &data;
        f.SetPrintCounts(*stock, true);
        f.Btn_PrintTest->click();
        EXPECT_EQ(label->Caption(), c.shown);
    }
}

} // namespace

TEST_F(PrintFrmTest, TestPictureShowsEachRecordsBarcode)
{
    // Two barcode records over a 10-cell sheet.
    MemoryMergeList codes({QStringLiteral("Code")}, {{QStringLiteral("A1")}, {QStringLiteral("B2")}});
    barcodeList = &codes;
    auto *code = new TQV_Barcode(&workSpace);
    code->SetParent(&workSpace);
    code->SetBounds(10, 10, 320, 120);
    code->SetCodeType(9);
    code->SetFieldName(QStringLiteral("Code"));
    auto f = dialog(k5x2, true);
    f->Btn_PrintTest->click();
    // At the test picture's small scale the codes are too fine to scan; each
    // record draws its own bars.
    const QImage &picture = f->TestPicture();
    QImage cells[2];
    for (int c = 0; c < 2; ++c) {
        const QRect area(inCell(*f, k5x2, 0, c, QPoint(10, 10)), inCell(*f, k5x2, 0, c, QPoint(330, 130)));
        cells[c] = picture.copy(area);
        EXPECT_GT(canvastest::darkPixels(cells[c], QRect(), 100), 100) << c;
    }
    // The two records draw different bars.
    EXPECT_NE(cells[0], cells[1]);
    // The third cell, row 1 column 0, stays blank.
    EXPECT_EQ(canvastest::darkPixels(picture, QRect(inCell(*f, k5x2, 1, 0, QPoint(20, 20)),
                                                    inCell(*f, k5x2, 1, 0, QPoint(300, 110))), 100),
              0); // the list ran out
    barcodeList = nullptr;
}
