// Printing CD labels into a recording sink: the side modes, the mini-sheet
// cell range, the jacket's marks and margins, the clip and the objects at
// unlike printer resolutions with physical offsets, failures, and the print
// setup dialog with its registry values.
#include "CdPrintTestUtil.h"
#include "SorvaneShippedFixture.h"

#include "cdlabel/CDRPreview_Frm.h"
#include "cdlabel/CdSampleThumbnail.h"
#include "cdlabel/LabelParts.h"
#include "cdlabel/SideDraw.h"
#include "cdlabel/CDRPrint_Frm.h"
#include "cdlabel/MPPlayList_Frm.h"
#include "cdlabel/SorvaneKindForm.h"
#include "cdlabel/TextArt_Frm.h"
#include "common/CanvasTestUtil.h"
#include "common/CountingPrinterProvider.h"
#include "common/ObjectKinds.h"
#include "common/PdfReadBack.h"
#include "common/TestEnv.h"
#include "objects/QV_2DBarcode.h"
#include "objects/QV_Barcode.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_Gradient.h"
#include "objects/QV_GuideLabel.h"
#include "objects/QV_MPListBox.h"
#include "objects/QV_OstrelLabel.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_TextEdit.h"
#include "objects/QV_WordArt.h"
#include "platform/Canvas.h"
#include "platform/Convert.h"
#include "platform/Numbers.h"
#include "platform/PrintSink.h"
#include "platform/PrinterList.h"
#include "platform/Registry.h"
#include "platform/TextOutline.h"
#include "sheet/PaperFit.h"
#include "sheet/QV_Common.h"
#include "sheet/Spin4.h"

#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QCoreApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <map>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

using namespace sorvane;

namespace {

// A group-2 or group-3 kind from its first numbers, the rest zeros.
QString kindList(const QString &head)
{
    QStringList parts = head.split(QLatin1Char(','));
    while (parts.size() < kGeometrySize)
        parts << QStringLiteral("0");
    return parts.join(QLatin1Char(','));
}

class CdPrint : public SorvaneDiscForm {
protected:
    void SetUp() override
    {
        SorvaneDiscForm::SetUp();
        provider = std::make_shared<plat::FixedPrinterProvider>(
            QList<plat::PrinterDescription>{
                {QStringLiteral("Recorder"), QStringLiteral("Recorder"), QStringLiteral("FILE:"), 3, {}},
                {QStringLiteral("Held"), QStringLiteral("Recorder"), QStringLiteral("FILE:"), 5,
                 {QStringLiteral("paused"), QStringLiteral("media-empty-error")}},
            },
            QStringLiteral("Recorder"));
        plat::setPrinterProvider(provider);
        sink = std::make_shared<plat::RecordingPrintSink>(provider);
        form->PrintSinkFactory = [this](TMainForm *, const QString &name) -> std::shared_ptr<plat::PrintSink> {
            sinkPrinters << name;
            sink->setPrinterName(name);
            return sink;
        };
    }
    void TearDown() override
    {
        plat::setPrinterProvider(nullptr);
        SorvaneDiscForm::TearDown();
    }

    void fill(TQV_CDRForm *surface, plat::TColor color) { cdprinttest::fillPaper(form.get(), surface, color); }
    // A box at 100 % pixels of the paper (the surface at zoom 100).
    void box(TQV_CDRForm *surface, plat::TColor color, QRect at100)
    {
        surface->SetZoomPercent(100);
        auto *b = new TQV_Gradient(form.get());
        b->SetParent(surface);
        b->SetGradientStartColor(color);
        b->SetGradientEndColor(color);
        b->SetLayOutStyle(lsGradient);
        const QRect r = at100.translated(surface->PaperBox()->BoundsRect().topLeft());
        b->SetBounds(r.left(), r.top(), r.width(), r.height());
    }
    bool useKind(const QString &list)
    {
        if (!form->ApplyKindGeometry(list, QStringLiteral("test")))
            return false;
        form->HideAllSurfaces();
        form->SetupKindSurface();
        return true;
    }
    void answerSetup(std::function<void(TCDRPrintSetupForm &)> fill = {})
    {
        cdprinttest::answerSetup(dialogs, std::move(fill));
    }
    QStringList messages() const { return testenv::messages(dialogs); }
    // The page of a print to the PDF file pdf at the printer resolution
    // dpi, through the print command with its setup taken as it comes,
    // rendered at 100 dpi.
    QImage printedPage(const QString &pdf, int dpi)
    {
        form->PrintSinkFactory = [this, pdf, dpi](TMainForm *, const QString &name) -> std::shared_ptr<plat::PrintSink> {
            auto sinkPdf = std::make_shared<plat::PdfPrintSink>(pdf, provider);
            sinkPdf->setPrinterName(name);
            sinkPdf->setResolution(dpi);
            return sinkPdf;
        };
        answerSetup();
        form->PrintBtnClick();
        return pdftest::renderPage(pdf, 1, 100);
    }
    // The colour of the recorded page at a point in mm (page rendered at dpi).
    QColor at(const QImage &page, double dpi, double xmm, double ymm) const
    {
        return page.pixelColor(int(xmm / 25.4 * dpi), int(ymm / 25.4 * dpi));
    }
    // Where, in mm, the page stops being as it is at fromMm, walking from
    // fromMm towards toMm along the row at mm (along the column at mm when
    // down is set); the page rendered at dpi. A pixel is told by its ink,
    // or by the test given. NaN when it never changes.
    static double edge(const QImage &page, double dpi, double mm, double fromMm, double toMm, bool down = false,
                       bool (*like)(const QColor &) = nullptr)
    {
        const int fixed = int(mm / 25.4 * dpi);
        const int from = int(fromMm / 25.4 * dpi), to = int(toMm / 25.4 * dpi);
        const int step = to >= from ? 1 : -1;
        const auto test = [&](int at) {
            const QColor c = down ? page.pixelColor(fixed, at) : page.pixelColor(at, fixed);
            return like ? like(c) : qGray(c.rgb()) < 200;
        };
        const bool start = test(from);
        for (int at = from; at != to; at += step)
            if (test(at) != start)
                return (at + (step > 0 ? 0 : 1)) * 25.4 / dpi;
        return std::nan("");
    }
    QImage page(double dpi) const
    {
        return sink->jobs().isEmpty() ? QImage() : sink->renderPage(int(sink->jobs().size()) - 1, 0, dpi);
    }

    std::shared_ptr<plat::FixedPrinterProvider> provider;
    std::shared_ptr<plat::RecordingPrintSink> sink;
    QStringList sinkPrinters;
};

bool isRed(const QColor &c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }
bool isBlue(const QColor &c) { return c.blue() > 200 && c.red() < 60 && c.green() < 60; }
bool isWhite(const QColor &c) { return c.red() > 230 && c.green() > 230 && c.blue() > 230; }
bool isDark(const QColor &c) { return c.red() < 100 && c.green() < 100 && c.blue() < 100; }

} // namespace

TEST_F(CdPrint, SideModesPutEachSideInItsSlot)
{
    fill(form->ASide, plat::clRed);
    fill(form->BSide, plat::clBlue);
    enum Ink { None, A, B };
    struct Row {
        const char *name;
        int mode;
        Ink slot0, slot1;
    };
    const Row rows[] = {
        {"AOnly", 0, A, None},   {"BOnly", 1, None, B},  {"AOnB", 2, None, A},   {"BOnA", 3, B, None},
        {"Both", 4, A, B},       {"AOnBoth", 5, A, A},   {"BOnBoth", 6, B, B},   {"NoMode", 7, None, None},
    };
    const auto matches = [](Ink ink, const QColor &c) {
        return ink == A ? isRed(c) : ink == B ? isBlue(c) : isWhite(c);
    };
    for (const Row &row : rows) {
        sink->clear();
        form->PrintSidesByMode(row.mode);
        ASSERT_EQ(sink->jobs().size(), 1) << row.name;
        EXPECT_EQ(sink->jobs()[0].title, QStringLiteral("소르반")) << row.name;
        const QImage p = page(50);
        // The disc ring of each half: centre 105 mm across, 74.25 mm down each half.
        EXPECT_TRUE(matches(row.slot0, at(p, 50, 105, 74.25 - 40))) << row.name;
        EXPECT_TRUE(matches(row.slot1, at(p, 50, 105, 148.5 + 74.25 - 40))) << row.name;
        EXPECT_TRUE(isWhite(at(p, 50, 105, 74.25))) << row.name << ": the hole";
    }
    EXPECT_TRUE(form->ASide->DrawEvents);
    EXPECT_TRUE(form->BSide->DrawEvents);
}

// 여백수정 shows the offsets in a band of their own: no side mode, mini
// option, box or button lies under them or outside the dialog, and hiding
// them gives the dialog back its size.
TEST_F(CdPrint, OffsetsShownByTheirButtonHideNothing)
{
    struct Row {
        const char *name;
        QString kind;
    };
    const Row rows[] = {
        {"disc sides", QString()},
        {"mini sheet", kindList(QStringLiteral("3,30,210,297,20,20,80,80,2,3,10,10,0,0,78,21"))},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.kind.isEmpty()) {
            ASSERT_TRUE(useKind(row.kind));
        }
        fill(form->CurrentSurface, plat::clRed);
        bool checked = false;
        answerSetup([&checked](TCDRPrintSetupForm &d) {
            const QSize before = d.size();
            d.Button5->click();
            ASSERT_TRUE(d.OffSet->isVisibleTo(&d));
            const QRect offsets = d.OffSet->geometry();
            QList<QWidget *> shown = {d.SpareGroup, d.OkBtn, d.CancelBtn, d.Chk_Spare, d.Spe_Spare};
            for (QRadioButton *b : d.CDRPrintOptionItems)
                shown << b;
            for (QRadioButton *b : d.PrintOptionItems)
                shown << b;
            shown << d.KLabelPos << d.KLabelPos1 << d.KLabelCount;
            for (QWidget *w : shown) {
                if (!w->isVisibleTo(&d))
                    continue;
                const QRect at(w->mapTo(&d, QPoint(0, 0)), w->size());
                EXPECT_FALSE(at.intersects(offsets)) << w->objectName().toStdString();
                EXPECT_TRUE(d.rect().contains(at)) << w->objectName().toStdString();
            }
            d.Button5->click();
            EXPECT_FALSE(d.OffSet->isVisibleTo(&d));
            EXPECT_EQ(d.size(), before);
            d.LeftMargin->setText(QStringLiteral("-1"));
            d.TopMargin->setText(QStringLiteral("-0.5"));
            checked = true;
        });
        form->PrintBtnClick();
        EXPECT_TRUE(checked);
    }
}

// Printing to a PDF file: the dialog tells in Korean where the print goes,
// and the file names Sorvane, the program that printed it, as its creator.
TEST_F(CdPrint, APdfPrintTellsWhereItGoesAndNamesSorvane)
{
    plat::setPrinterProvider(std::make_shared<plat::WithPdfFilePrinter>(provider));
    form->PrintSinkFactory = nullptr;
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("disc.pdf"));
    form->FileDialogHandler = [pdf](TMainForm *, const FileDialogRequest &) { return pdf; };
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Sorvane")); // as the program names itself
    fill(form->ASide, plat::clRed);
    QString port;
    answerSetup([&port](TCDRPrintSetupForm &d) {
        d.PrinterComboBox->setCurrentIndex(d.PrinterComboBox->findText(plat::pdfFilePrinterName()));
        d.PrinterComboBoxChange();
        port = d.lbl_port->text();
        d.SetSideMode(0);
    });
    form->PrintBtnClick();
    QCoreApplication::setApplicationName(name);
    EXPECT_EQ(port, QStringLiteral("PDF 파일 (인쇄할 때 저장할 곳을 묻습니다)"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Creator:\\s+Sorvane\\n")))) << text.toStdString();
}

// With no printer the setup dialog offers the PDF entry, described as what
// it is; pointing at it says why no printer is listed; nothing says there is
// no printer. A printer of the list has no description.
TEST_F(CdPrint, WithoutAPrinterThePdfEntryIsOfferedAsWhatItIs)
{
    const auto shownFor = [this](std::shared_ptr<plat::PrinterProvider> printers) {
        plat::setPrinterProvider(std::make_shared<plat::WithPdfFilePrinter>(std::move(printers)));
        form->CurrentPrinterName.clear();
        QStringList shown; // the description, then what pointing at it says
        dialogs.pushModal([&shown](QDialog &dialog) {
            auto &d = dynamic_cast<TCDRPrintSetupForm &>(dialog);
            shown << d.lbl_desc->text() << d.lbl_desc->toolTip();
            d.reject();
        });
        form->PrintBtnClick();
        EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
        return shown;
    };
    EXPECT_EQ(shownFor(std::make_shared<plat::FixedPrinterProvider>()),
              (QStringList{QStringLiteral("인쇄 내용을 PDF 파일로 저장합니다."),
                           QStringLiteral("설치된 프린터가 없어 PDF 파일로만 인쇄할 수 있습니다.")}));
    EXPECT_EQ(shownFor(provider), (QStringList{QString(), QString()}));
}

// Filling the setup dialog's list asks for the printers once; choosing an
// entry asks about that printer once and reuses the list.
TEST_F(CdPrint, ChoosingAPrinterAsksAboutItOnce)
{
    const auto counting = std::make_shared<testenv::CountingPrinterProvider>(
        QList<plat::PrinterDescription>{{QStringLiteral("Laser"), QStringLiteral("HP"), QStringLiteral("usb://HP"), 3, {}},
                                        {QStringLiteral("Label"), QStringLiteral("Zebra"), QStringLiteral("socket://z"), 3, {}}},
        QStringLiteral("Label"));
    plat::setPrinterProvider(counting);
    const auto [fill, choices] = testenv::printerQuestions<TCDRPrintSetupForm>(*counting);
    EXPECT_EQ(fill.names, 1);
    EXPECT_EQ(fill.infos, 1);
    EXPECT_EQ(choices, (testenv::PrinterQuestions{0, 2, 0}));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
}

TEST_F(CdPrint, MiniCellsAreCountedRowByRow)
{
    TQV_CDRForm &s = *form->MiniCDR;
    ASSERT_TRUE(ParseLabelGeometry(s.Geometry, kindList(QStringLiteral("3,40,210,297,10,10,60,60,3,4"))));
    s.FirstCell = 5;
    s.CellCount = 3;
    EXPECT_EQ(s.PrintedMiniCells(), (QList<int>{5, 6, 7}));
    s.FirstCell = 11;
    s.CellCount = 5;
    EXPECT_EQ(s.PrintedMiniCells(), (QList<int>{11, 12}));
}

TEST_F(CdPrint, MiniOptionsChooseTheCells)
{
    // Ten cells of 80 x 50 mm, two columns, 5 mm gaps, a 46-mm disc each.
    ASSERT_TRUE(useKind(kindList(QStringLiteral("3,40,210,297,10,10,80,50,2,5,5,5,0,0,46,15"))));
    ASSERT_EQ(form->CurrentSurface, form->MiniCDR);
    fill(form->MiniCDR, plat::clRed);
    struct Row {
        const char *name;
        int option, pos, pos1, count;
        int first, cells;
    };
    const Row rows[] = {
        {"All", 0, 4, 4, 4, 1, 10},
        {"FromLabelTen", 1, 10, 1, 1, 10, 1},
        {"SingleFromThreeTen", 2, 1, 3, 10, 3, 8},
        {"SingleFromThreeTwo", 2, 1, 3, 2, 3, 2},
    };
    for (const Row &row : rows) {
        sink->clear();
        answerSetup([&row](TCDRPrintSetupForm &d) {
            EXPECT_TRUE(d.MiniCDROption->isVisibleTo(&d));
            EXPECT_FALSE(d.CDROption->isVisibleTo(&d));
            EXPECT_EQ(d.height(), 450);
            EXPECT_EQ(d.KLabelPos->maximum(), 10);
            d.SetMiniOption(row.option);
            d.KLabelPos->setValue(row.pos);
            d.KLabelPos1->setValue(row.pos1);
            d.KLabelCount->setValue(row.count);
        });
        form->PrintBtnClick();
        EXPECT_EQ(form->MiniCDR->FirstCell, row.first) << row.name;
        EXPECT_EQ(form->MiniCDR->CellCount, row.cells) << row.name;
        ASSERT_EQ(sink->jobs().size(), 1) << row.name;
        const QImage p = page(50);
        const double x0 = form->PrintOffsetX, y0 = form->PrintOffsetY;
        for (int k = 1; k <= 10; ++k) {
            const int r = (k - 1) / 2, c = (k - 1) % 2;
            const double cx = x0 + 10 + c * 85 + 40, cy = y0 + 10 + r * 55 + 25;
            const bool printed = k >= row.first && k < row.first + row.cells;
            EXPECT_EQ(isRed(at(p, 50, cx, cy - 18)), printed) << row.name << " cell " << k;
            EXPECT_TRUE(isWhite(at(p, 50, cx, cy))) << row.name << " hole of cell " << k;
        }
    }
}

TEST_F(CdPrint, JacketMarksBelowLabelTenAndItsMargins)
{
    struct Row {
        const char *name;
        int labelNumber;
        bool spare;
        double margin;  // how far the clip reaches out of the panel
        bool marks;
    };
    const Row rows[] = {
        {"NineKeepsTenMillimetresAndMarks", 9, false, 10, true},
        {"TwelveWithoutSpare", 12, false, 0, false},
        {"TwelveWithSpareThree", 12, true, 3, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(useKind(kindList(QStringLiteral("2,%1,210,297,44.5,20,121,121,0,0,0,0,29.5,160,151,117,6.5")
                                         .arg(row.labelNumber))));
        ASSERT_EQ(form->CurrentSurface, form->Jacket);
        form->ClearAllSurfaces();
        fill(form->Jacket, plat::clRed);
        sink->clear();
        answerSetup([&row](TCDRPrintSetupForm &d) {
            EXPECT_FALSE(d.CDROption->isEnabled());
            EXPECT_TRUE(d.CDROption->isVisibleTo(&d));
            EXPECT_FALSE(d.MiniCDROption->isVisibleTo(&d));
            d.LeftMargin->setText(QStringLiteral("1"));  // X0 2 mm
            d.TopMargin->setText(QStringLiteral("2.5")); // Y0 3 mm
            d.Chk_Spare->setChecked(row.spare);
            d.Spe_Spare->setValue(3);
        });
        form->PrintBtnClick();
        ASSERT_EQ(sink->jobs().size(), 1);
        EXPECT_EQ(sink->jobs()[0].orientation, plat::PrintOrientation::Portrait);
        const QImage p = page(300);
        const double x0 = 2, y0 = 3;
        // The first panel's left edge, halfway down: the clip moves with the offsets.
        const double y = y0 + 20 + 60;
        EXPECT_TRUE(isRed(at(p, 300, x0 + 44.5 + 1, y)));
        EXPECT_TRUE(isRed(at(p, 300, x0 + 44.5 - row.margin + 0.5, y)));
        EXPECT_TRUE(isWhite(at(p, 300, x0 + 44.5 - row.margin - 0.5, y)));
        const QImage fine = page(508);
        EXPECT_NEAR(edge(fine, 508, y, x0 + 44.5 - row.margin - 5, x0 + 60), x0 + 44.5 - row.margin, 0.1);
        // A cutting mark beside the top-left corner of the front part.
        int dark = 0;
        for (int dy = -6; dy <= 6; ++dy)
            dark += isDark(at(p, 300, x0 + 42, y0 + 20 + dy * 25.4 / 300)) ? 1 : 0;
        EXPECT_EQ(dark > 0, row.marks);
    }
}

TEST_F(CdPrint, SideMarginsAreSparePlusTwoOrNothing)
{
    fill(form->ASide, plat::clRed);
    struct Row {
        const char *name;
        bool spare;
        int value;
        double margin;
    };
    const Row rows[] = {{"Unchecked", false, 3, 0}, {"SpareThree", true, 3, 5}, {"SpareOne", true, 1, 3}};
    for (const Row &row : rows) {
        sink->clear();
        answerSetup([&row](TCDRPrintSetupForm &d) {
            EXPECT_FALSE(d.MiniCDROption->isVisibleTo(&d));
            d.SetSideMode(0);
            d.LeftMargin->setText(QStringLiteral("-1"));   // X0 0
            d.TopMargin->setText(QStringLiteral("-0.5"));  // Y0 0
            d.Chk_Spare->setChecked(row.spare);
            d.Spe_Spare->setValue(row.value);
        });
        form->PrintBtnClick();
        EXPECT_DOUBLE_EQ(form->ASide->PrintMargin, row.margin) << row.name;
        EXPECT_DOUBLE_EQ(form->BSide->PrintMargin, row.margin) << row.name;
        EXPECT_FALSE(form->ASide->RotatedPrint) << row.name;
        ASSERT_EQ(sink->jobs().size(), 1) << row.name;
        const QImage p = page(100);
        // Disc: left edge 46.5 mm, centre 74.25 mm down; hole radius 20.5 mm.
        EXPECT_TRUE(isRed(at(p, 100, 46.5 - row.margin + 0.4, 74.25))) << row.name;
        EXPECT_TRUE(isWhite(at(p, 100, 46.5 - row.margin - 0.4, 74.25))) << row.name;
        EXPECT_TRUE(isWhite(at(p, 100, 105 - 20.5 + row.margin + 0.4, 74.25))) << row.name;
        EXPECT_TRUE(isRed(at(p, 100, 105 - 20.5 + row.margin - 0.4, 74.25))) << row.name;
        // The printed edges, to 0.1 mm: disc left and right, hole, top.
        const double dpi = 508;
        const QImage fine = page(dpi);
        EXPECT_NEAR(edge(fine, dpi, 74.25, 30, 70), 46.5 - row.margin, 0.1) << row.name;
        EXPECT_NEAR(edge(fine, dpi, 74.25, 190, 140), 163.5 + row.margin, 0.1) << row.name;
        EXPECT_NEAR(edge(fine, dpi, 74.25, 105, 60), 84.5 + row.margin, 0.1) << row.name;
        EXPECT_NEAR(edge(fine, dpi, 105, 2, 40, true), 15.75 - row.margin, 0.1) << row.name;
    }
}

TEST_F(CdPrint, UnlikeResolutionsAndPhysicalOffsetsKeepObjectsOnTheClip)
{
    sink->setResolution(600, 300);
    sink->setMargins(50, 30, 0, 0); // 2.12 mm and 2.54 mm
    fill(form->ASide, plat::clRed);
    // A blue bar from 200 pixels at 100 % (52.92 mm) down the disc.
    box(form->ASide, plat::clBlue, QRect(200, 200, 40, 300));
    answerSetup([](TCDRPrintSetupForm &d) {
        d.SetSideMode(0);
        d.LeftMargin->setText(QStringLiteral("0.5"));
        d.TopMargin->setText(QStringLiteral("1"));
        d.Chk_Spare->setChecked(true);
        d.Spe_Spare->setValue(3);
    });
    form->PrintBtnClick();
    EXPECT_DOUBLE_EQ(form->PrintOffsetX, 1.5);
    EXPECT_DOUBLE_EQ(form->PrintOffsetY, 1.5);
    ASSERT_EQ(sink->jobs().size(), 1);
    EXPECT_EQ(sink->jobs()[0].dpiX, 600);
    EXPECT_EQ(sink->jobs()[0].dpiY, 300);
    const double dpi = 300;
    const QImage p = page(dpi);
    const double x0 = 1.5, y0 = 1.5, m = 5;
    const double cy = y0 + 74.25, cx = x0 + 105;
    EXPECT_TRUE(isRed(at(p, dpi, x0 + 46.5 - m + 0.3, cy)));   // just inside the grown disc
    EXPECT_TRUE(isWhite(at(p, dpi, x0 + 46.5 - m - 0.3, cy))); // just outside it
    EXPECT_TRUE(isWhite(at(p, dpi, cx, cy)));                  // the hole
    EXPECT_TRUE(isWhite(at(p, dpi, cx - 20.5 + m + 0.3, cy)));
    EXPECT_TRUE(isRed(at(p, dpi, cx - 20.5 + m - 0.3, cy)));
    EXPECT_TRUE(isRed(at(p, dpi, cx, y0 + 15.75 - m + 0.3)));   // top of the disc
    EXPECT_TRUE(isWhite(at(p, dpi, cx, y0 + 15.75 - m - 0.3)));
    // The bar's edges where the design puts them.
    const double barLeft = x0 + 200 * 25.4 / 96, barTop = y0 + 200 * 25.4 / 96;
    EXPECT_TRUE(isBlue(at(p, dpi, barLeft + 0.2, cy)));
    EXPECT_TRUE(isRed(at(p, dpi, barLeft - 0.2, cy)));
    EXPECT_TRUE(isBlue(at(p, dpi, barLeft + 2, barTop + 0.2)));
    EXPECT_TRUE(isRed(at(p, dpi, barLeft + 2, barTop - 0.2)));
    // The same edges to 0.1 mm.
    const double fineDpi = 600;
    const QImage fine = page(fineDpi);
    EXPECT_NEAR(edge(fine, fineDpi, cy, x0 + 20, x0 + 60), x0 + 46.5 - m, 0.1);
    EXPECT_NEAR(edge(fine, fineDpi, cy, cx, cx - 40), cx - 20.5 + m, 0.1);
    EXPECT_NEAR(edge(fine, fineDpi, cx, y0 + 2, y0 + 30, true), y0 + 15.75 - m, 0.1);
    EXPECT_NEAR(edge(fine, fineDpi, cy, barLeft - 3, barLeft + 3, false, isBlue), barLeft, 0.1);
    EXPECT_NEAR(edge(fine, fineDpi, barLeft + 2, barTop - 3, barTop + 3, true, isBlue), barTop, 0.1);
}

TEST_F(CdPrint, TurnedLayoutForALandscapeDiscSheet)
{
    // A disc sheet lying on its side: printed turned onto portrait paper.
    ASSERT_TRUE(useKind(kindList(QStringLiteral("1,50,297,210,0,0,148.5,210,0,0,0,0,15.25,55.5,118,41"))));
    fill(form->ASide, plat::clRed);
    // 15.9 to 26.5 mm across the paper, 90 to 100.5 mm down it.
    box(form->ASide, plat::clBlue, QRect(60, 340, 40, 40));
    answerSetup([](TCDRPrintSetupForm &d) {
        d.SetSideMode(0);
        d.LeftMargin->setText(QStringLiteral("-1"));
        d.TopMargin->setText(QStringLiteral("-0.5"));
        d.Chk_Spare->setChecked(false);
    });
    form->PrintBtnClick();
    EXPECT_TRUE(form->ASide->RotatedPrint);
    ASSERT_EQ(sink->jobs().size(), 1);
    EXPECT_EQ(sink->jobs()[0].orientation, plat::PrintOrientation::Portrait);
    const QImage p = page(100);
    if (!qEnvironmentVariableIsEmpty("CD_PRINT_DUMP"))
        p.save(qEnvironmentVariable("CD_PRINT_DUMP"));
    // The fixed layout's disc: 118 mm at 55.5, 15.25 of the upper half.
    EXPECT_TRUE(isRed(at(p, 100, 55.5 + 59, 133.25 - 5)));
    EXPECT_TRUE(isWhite(at(p, 100, 55.5 + 59, 15.25 + 59)));
    // The paper's corner turned to the top right: its x runs down the page,
    // its y to the left.
    EXPECT_TRUE(isBlue(at(p, 100, 210 - 95, 21)));
    EXPECT_TRUE(isRed(at(p, 100, 210 - 95, 30)));
    EXPECT_TRUE(isRed(at(p, 100, 210 - 104, 21)));
    EXPECT_TRUE(isWhite(at(p, 100, 209, 1))) << "clipped outside the bands";
}

// The turned layout with printer offsets, a print margin and both halves:
// side A in the first, side B in the second (148.5 mm further down), every
// edge where the fixed layout puts it, to 0.1 mm.
TEST_F(CdPrint, TurnedLayoutKeepsOffsetsMarginAndTheSecondHalf)
{
    ASSERT_TRUE(useKind(kindList(QStringLiteral("1,50,297,210,0,0,148.5,210,0,0,0,0,15.25,55.5,118,41"))));
    sink->setResolution(600, 600);
    fill(form->ASide, plat::clRed);
    fill(form->BSide, plat::clBlue);
    box(form->ASide, plat::clBlue, QRect(60, 340, 40, 40));
    answerSetup([](TCDRPrintSetupForm &d) {
        d.SetSideMode(4);
        d.LeftMargin->setText(QStringLiteral("1.5")); // X0 2.5
        d.TopMargin->setText(QStringLiteral("2"));    // Y0 2.5
        d.Chk_Spare->setChecked(true);
        d.Spe_Spare->setValue(3); // margin 5
    });
    form->PrintBtnClick();
    ASSERT_TRUE(form->ASide->RotatedPrint);
    ASSERT_EQ(sink->jobs().size(), 1);
    const double dpi = 508, x0 = 2.5, y0 = 2.5, m = 5;
    const QImage p = page(dpi);
    for (double d : {0.0, 148.5}) {
        SCOPED_TRACE(d);
        const double cy = d + y0 + 74.25, cx = x0 + 114.5;
        EXPECT_NEAR(edge(p, dpi, cy, x0 + 49, x0 + 70), x0 + 55.5 - m, 0.1);       // disc, left
        EXPECT_NEAR(edge(p, dpi, cy, x0 + 180.5, x0 + 160), x0 + 173.5 + m, 0.1);    // disc, right
        EXPECT_NEAR(edge(p, dpi, cx, d + y0 + 5, d + y0 + 30, true), d + y0 + 15.25 - m, 0.1); // top
        EXPECT_NEAR(edge(p, dpi, cy, cx, cx - 30), x0 + 94 + m, 0.1);             // hole
        EXPECT_NEAR(edge(p, dpi, d + y0 + 40, x0 + 3, x0 + 20), x0 + 7, 0.1);     // small label 1
        EXPECT_NEAR(edge(p, dpi, d + y0 + 40, x0 + 178, x0 + 190), x0 + 182.5, 0.1); // spine band 2
        EXPECT_TRUE((d == 0 ? isRed : isBlue)(p.pixelColor(int((x0 + 70) / 25.4 * dpi), int(cy / 25.4 * dpi))));
    }
    // The blue box of side A: 100 % pixels (60, 340) to (100, 380) turned.
    const double left = x0 + 210 - 380 * 25.4 / 96, top = y0 + 60 * 25.4 / 96;
    EXPECT_NEAR(edge(p, dpi, top + 5, left - 3, left + 3, false, isBlue), left, 0.1);
    EXPECT_NEAR(edge(p, dpi, left + 5, top - 3, top + 3, true, isBlue), top, 0.1);
}

TEST_F(CdPrint, FailuresAreToldWithTheReasonAndDrawEventsComeBack)
{
    fill(form->ASide, plat::clRed);
    sink->setRefuseJobs(true);
    form->PrintSidesByMode(4);
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().last().startsWith(QStringLiteral("프린터에 문제가 있습니다. 다시 확인 하십시오1.\n")))
        << messages().last().toStdString();
    EXPECT_GT(messages().last().size(), QStringLiteral("프린터에 문제가 있습니다. 다시 확인 하십시오1.\n").size());
    EXPECT_TRUE(sink->jobs().isEmpty() || !sink->jobs().last().ended);
    sink->setRefuseJobs(false);

    // After a print the preview of the surface raises OnDraw again.
    form->PrintSidesByMode(0);
    int draws = 0;
    const TDrawEvent kept = form->ASide->OnDraw;
    form->ASide->OnDraw = [&draws](TQV_CDRForm *, plat::Canvas &, uint16_t, TDrawTarget) { ++draws; };
    QImage img(800, 600, QImage::Format_RGB32);
    plat::Canvas canvas(&img);
    form->ASide->ClipLabelSide(canvas);
    form->ASide->OnDraw = kept;
    EXPECT_EQ(draws, 1);
}

TEST_F(CdPrint, HeldQueueIsWarnedBeforeTheJob)
{
    fill(form->ASide, plat::clRed);
    for (int answer : {plat::IDNO, plat::IDYES}) {
        sink->clear();
        answerSetup([](TCDRPrintSetupForm &d) {
            d.PrinterComboBox->setCurrentIndex(d.PrinterComboBox->findText(QStringLiteral("Held")));
            d.PrinterComboBoxChange();
            // Every condition in words, not one idle word for several.
            const uint32_t code = plat::statusFromCups(5, {QStringLiteral("paused"), QStringLiteral("media-empty-error")});
            EXPECT_EQ(d.lbl_state->text(), PrinterStatusText(code));
            EXPECT_NE(d.lbl_state->text(), PrinterStatusText(0));
        });
        dialogs.push(answer);
        form->PrintBtnClick();
        ASSERT_FALSE(messages().isEmpty());
        EXPECT_TRUE(messages().last().contains(QStringLiteral("'Held'")));
        EXPECT_EQ(sink->jobs().size(), answer == plat::IDYES ? 1 : 0);
    }
    EXPECT_EQ(form->CurrentPrinterName, QStringLiteral("Held"));
}

// ---- the setup dialog -----------------------------------------------------------

TEST_F(CdPrint, SetupKeepsOffsetsAndSpareInTheRegistry)
{
    {
        TCDRPrintSetupForm first(form.get());
        EXPECT_EQ(first.LeftMargin->text(), QStringLiteral("0"));
        EXPECT_EQ(first.TopMargin->text(), QStringLiteral("0"));
        EXPECT_EQ(first.Spe_Spare->value(), 3);
        EXPECT_TRUE(first.Chk_Spare->isChecked());
        EXPECT_EQ(first.SideMode(), 4);
        EXPECT_EQ(first.MiniOption(), 0);
        EXPECT_EQ(first.PrinterName(), QStringLiteral("Recorder"));
        first.LeftMargin->setText(QStringLiteral("-1.5"));
        first.TopMargin->setText(QStringLiteral("0"));
        first.Chk_Spare->setChecked(false);
        first.Spe_Spare->setValue(7);
        first.OkBtnClick();
        EXPECT_EQ(first.result(), plat::mrOk);
        EXPECT_DOUBLE_EQ(first.PrintOffsetX, -0.5);
        EXPECT_DOUBLE_EQ(first.PrintOffsetY, 0.5);
    }
    const auto key = plat::RegistryKey::open(plat::HKEY_LOCAL_MACHINE, QString::fromLatin1(CdPrintKey), false);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->readString(QStringLiteral("LeftMargin")), QStringLiteral("-1.5"));
    EXPECT_EQ(key->readString(QStringLiteral("SpareFlag")), QStringLiteral("0"));
    EXPECT_EQ(key->readString(QStringLiteral("SpareMargin")), QStringLiteral("7"));
    TCDRPrintSetupForm second(form.get());
    EXPECT_EQ(second.LeftMargin->text(), QStringLiteral("-1.5"));
    EXPECT_EQ(second.TopMargin->text(), QStringLiteral("0"));
    EXPECT_EQ(second.Spe_Spare->value(), 7);
    EXPECT_FALSE(second.Chk_Spare->isChecked());
}

TEST_F(CdPrint, MarginThatIsNoNumberKeepsTheDialogOpen)
{
    fill(form->ASide, plat::clRed);
    form->PrintOffsetX = 7;
    bool stayed = false;
    dialogs.pushModal([&stayed](QDialog &d) {
        auto &p = dynamic_cast<TCDRPrintSetupForm &>(d);
        p.LeftMargin->setText(QStringLiteral("abc"));
        p.OkBtnClick();
        stayed = p.result() == 0 && p.OffSet->isVisibleTo(&p);
    });
    form->PrintBtnClick();
    EXPECT_TRUE(stayed);
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_EQ(messages().last(), plat::InvalidFloatMessage(QStringLiteral("abc")));
    EXPECT_TRUE(sink->jobs().isEmpty());
    EXPECT_DOUBLE_EQ(form->PrintOffsetX, 7);
    EXPECT_FALSE(plat::registryKeyExists(plat::HKEY_LOCAL_MACHINE, QString::fromLatin1(CdPrintKey)));
}

TEST_F(CdPrint, FailedRegistryWriteIsToldAndThePrintGoesOn)
{
    fill(form->ASide, plat::clRed);
    // A file where the registry's folder should be: nothing can be written.
    const QString blocked = program + QStringLiteral("/blocked");
    testenv::writeFile(blocked, "x");
    const QByteArray kept = qgetenv("VELLORA_REGISTRY_DIR");
    qputenv("VELLORA_REGISTRY_DIR", blocked.toUtf8());
    answerSetup([](TCDRPrintSetupForm &d) { d.SetSideMode(0); });
    form->PrintBtnClick();
    qputenv("VELLORA_REGISTRY_DIR", kept);
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().first().startsWith(QStringLiteral("인쇄 여백 설정을 저장하지 못했습니다.")));
    EXPECT_EQ(sink->jobs().size(), 1);
}

TEST_F(CdPrint, SingleSheetCountFollowsTheStartCell)
{
    TCDRPrintSetupForm d(form.get());
    d.AdaptForMiniSheet(6);
    EXPECT_TRUE(d.KLabelPos1->isEnabled());
    d.KLabelPos1->setValue(6);
    EXPECT_EQ(d.KLabelCount->maximum(), 1);
    d.KLabelPos1->setValue(2);
    EXPECT_EQ(d.KLabelCount->maximum(), 5);
    // The side modes show how the sheet goes in.
    TCDRPrintSetupForm sides(form.get());
    sides.AdaptForSides();
    struct Row {
        int mode;
        bool upper, lower;
        const char *upperLetter, *lowerLetter;
    };
    const Row rows[] = {{0, true, false, "A", "B"}, {1, false, true, "A", "B"}, {2, false, true, "A", "A"},
                        {3, true, false, "B", "B"}, {5, true, true, "A", "A"},  {6, true, true, "B", "B"}};
    for (const Row &row : rows) {
        sides.SetSideMode(row.mode);
        EXPECT_EQ(sides.UpperDisc->isVisibleTo(&sides), row.upper) << row.mode;
        EXPECT_EQ(sides.LowerDisc->isVisibleTo(&sides), row.lower) << row.mode;
        if (row.upper) {
            EXPECT_EQ(sides.UpperLetter->text(), QLatin1String(row.upperLetter)) << row.mode;
        }
        if (row.lower) {
            EXPECT_EQ(sides.LowerLetter->text(), QLatin1String(row.lowerLetter)) << row.mode;
        }
    }
}

TEST_F(CdPrint, NoKindChosenPrintsNothing)
{
    form->HideAllSurfaces();
    form->CurrentSurface = nullptr;
    form->ShowKindPanels();
    form->PrintBtnClick();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0], QStringLiteral("작업하기를 원하는 라벨을 먼저 선택하십시오."));
    EXPECT_EQ(dialogs.pendingModals(), 0);
    EXPECT_TRUE(sink->jobs().isEmpty());
}

TEST_F(CdPrint, PrintButtonAndFileMenuRunTheCommandWithoutAutoSave)
{
    form->Options.AutoSaveFlag = true;
    int shown = 0;
    for (int i = 0; i < 2; ++i)
        dialogs.pushModal([this, &shown](QDialog &d) {
            shown += dynamic_cast<TCDRPrintSetupForm *>(&d) != nullptr;
            EXPECT_FALSE(form->AutoSaveTimer->isActive());
            EXPECT_TRUE(form->AutoSaveBusy);
        });
    QToolButton *button = form->ToolButton(QStringLiteral("PrintBtn"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    button->click();
    form->mnPrint->trigger();
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(form->AutoSaveTimer->isActive());
    EXPECT_FALSE(form->AutoSaveBusy);
    // 프린터 설정 and 인쇄 stand above 끝내기.
    const QList<QAction *> items = form->FileMenu->actions();
    int quit = -1;
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->text() == QStringLiteral("끝내기"))
            quit = i;
    ASSERT_GE(quit, 0);
    EXPECT_LT(items.indexOf(form->mnSetPrinter), quit);
    EXPECT_LT(items.indexOf(form->mnPrint), quit);
}

// A curved text and a track list made with the main window's commands on a
// new design (sides at 80 %), then the side shown at 50, 80, 100 and 200 %
// and printed to PDF after each: the same letters at the same places on every
// page, and the preview the same.
TEST_F(CdPrint, CurvedTextAndTrackListPrintTheSameAtEveryZoom)
{
    ASSERT_TRUE(form->NewCdDesign(ReadIniString(IniFileName, QStringLiteral("LabelCode"), QStringLiteral("7"))));
    ASSERT_EQ(form->ASide->ZoomPercent(), 80);
    dialogs.pushModal([](QDialog &d) {
        auto &art = static_cast<TTextArtForm &>(d);
        art.Edit1->setText(QStringLiteral("SORVANE 2026 HELLO"));
        art.Edit1FontSize->setEditText(QStringLiteral("14"));
        d.accept();
    });
    form->TextArtBtnClick();
    TQV_OstrelLabel *curved = nullptr;
    for (plat::GraphicControl *c : form->ASide->controls())
        if (auto *l = dynamic_cast<TQV_OstrelLabel *>(c))
            curved = l;
    ASSERT_NE(curved, nullptr);
    // 14 at 100 %, shown at 80 %.
    EXPECT_EQ(curved->Line1Font().Size(), 11);

    QTemporaryDir dir;
    const QString songs = dir.filePath(QStringLiteral("songs"));
    QDir().mkpath(songs);
    for (const char *name : {"01 Alpha.mp3", "02 Bravo.mp3", "03 Charlie.mp3"}) {
        QFile f(songs + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    form->FontSize->setEditText(QStringLiteral("10"));
    dialogs.pushModal([&songs](QDialog &d) {
        auto &dialog = dynamic_cast<TMPPlayListFrm &>(d);
        dialog.SelectFolder(songs);
        for (int row = 0; row < 3; ++row)
            dialog.ListView1->topLevelItem(row)->setCheckState(0, Qt::Checked);
        dialog.btnOK->click();
    });
    form->InsertTrackList(true);
    TQV_MPListBox *list = nullptr;
    for (plat::GraphicControl *c : form->ASide->controls())
        if (auto *l = dynamic_cast<TQV_MPListBox *>(c))
            list = l;
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->WWTMemo().size(), 3);
    // Moved below the hole, as a user would: 80 x 98 mm on the paper, 50 x 25 mm.
    const auto px = [](double mm) { return plat::Round(mm / 25.4 * 96 * 0.8); };
    const QPoint paper = form->ASide->PaperBox()->BoundsRect().topLeft();
    list->SetBounds(paper.x() + px(80), paper.y() + px(98), px(50), px(25));

    // Ink of the curved text over the hole and of the list under it, in mm
    // from the page's corner, and the number of inked pixels.
    struct Ink {
        QRectF box;
        int pixels = 0;
    };
    const auto inkOf = [](const QImage &page, double dpi, const QRectF &mm) {
        const double f = dpi / 25.4;
        const QRect within(int(mm.left() * f), int(mm.top() * f), int(mm.width() * f), int(mm.height() * f));
        const QRect box = canvastest::inkBox(page, within);
        return Ink{QRectF(box.left() / f, box.top() / f, box.width() / f, box.height() / f),
                   canvastest::darkPixels(page, within)};
    };
    // The printed page has the print offsets (1 and 0.5 mm) besides.
    const QRectF curvedArea(85, 20, 40, 31), listArea(79, 95, 50, 28);
    std::map<int, Ink> printedCurved, printedList, previewCurved, previewList;
    for (int zoom : {50, 80, 100, 200}) {
        SCOPED_TRACE(zoom);
        {
            const QSignalBlocker quiet(form->ZoomPercentBox);
            form->ZoomPercentBox->setCurrentText(QStringLiteral("%1 %").arg(zoom));
        }
        form->ZoomPercentBoxChange();
        ASSERT_EQ(form->ASide->ZoomPercent(), zoom);
        const QString path = dir.filePath(QStringLiteral("zoom%1.pdf").arg(zoom));
        form->PrintSinkFactory = [this, &path](TMainForm *, const QString &name) -> std::shared_ptr<plat::PrintSink> {
            auto pdf = std::make_shared<plat::PdfPrintSink>(path, provider);
            pdf->setPrinterName(name);
            pdf->setResolution(300);
            return pdf;
        };
        answerSetup();
        form->PrintBtnClick();
        ASSERT_TRUE(QFile::exists(path)) << messages().join(QLatin1Char('\n')).toStdString();
        const QImage page = pdftest::renderPage(path, 1, 150);
        ASSERT_FALSE(page.isNull());
        printedCurved[zoom] = inkOf(page, 150, curvedArea.translated(1, 0.5));
        printedList[zoom] = inkOf(page, 150, listArea.translated(1, 0.5));

        dialogs.pushModal([&](QDialog &d) {
            auto &p = dynamic_cast<TCDRPreviewForm &>(d);
            p.SetZoom(100);
            const double dpi = p.MMToPreviewPixels(25.4);
            const QPointF at = p.Sheet().places[0].topLeft();
            previewCurved[zoom] = inkOf(p.PageBitmap(), dpi, curvedArea.translated(at));
            previewList[zoom] = inkOf(p.PageBitmap(), dpi, listArea.translated(at));
        });
        form->PreviewBtnClick();
        ASSERT_EQ(dialogs.pendingModals(), 0);
    }
    const auto same = [](const std::map<int, Ink> &inks, const char *what, double mm) {
        const Ink &at100 = inks.at(100);
        EXPECT_GT(at100.pixels, 50) << what;
        for (const auto &[zoom, ink] : inks) {
            EXPECT_NEAR(ink.box.left(), at100.box.left(), mm) << what << " at " << zoom;
            EXPECT_NEAR(ink.box.top(), at100.box.top(), mm) << what << " at " << zoom;
            EXPECT_NEAR(ink.box.right(), at100.box.right(), mm) << what << " at " << zoom;
            EXPECT_NEAR(ink.box.bottom(), at100.box.bottom(), mm) << what << " at " << zoom;
            EXPECT_NEAR(ink.pixels, at100.pixels, at100.pixels * 0.1) << what << " at " << zoom;
        }
    };
    same(printedCurved, "printed curved text", 0.5);
    same(printedList, "printed track list", 0.5);
    same(previewCurved, "preview of the curved text", 0.6);
    same(previewList, "preview of the track list", 0.6);
    // The list's letters: three lines of 10 points (about 3.5 mm a line).
    EXPECT_NEAR(printedList.at(100).box.height(), 3 * 10 * 25.4 / 72 * 1.15, 3);
}

namespace {

// An object of the class on the side, as the tables below make them.
template <class T>
T *madeOn(TMainForm &f, TQV_CDRForm *side)
{
    auto *o = new T(&f);
    o->SetParent(side);
    return o;
}

} // namespace

// One design of each object kind on side A, printed after the side was shown
// at 100, 50, 60, 80, 100, 150 and 200 % in turn: every print the same as the
// first one (its ink's size within 0.05 mm or 1 %, its place within 0.05 mm,
// and as much ink: letters and lines of one size).
TEST_F(CdPrint, EveryKindPrintsTheSameAfterEveryZoom)
{
    // Left of the hole of the 117-mm disc (centre 105, 74.25 mm on the paper).
    const QRectF areaMM(52, 66, 30, 16);
    using Make = std::function<plat::GraphicControl *(TMainForm &, TQV_CDRForm *)>;
    const auto shape = [](TQVMultiShapeType kind) -> Make {
        return [kind](TMainForm &f, TQV_CDRForm *s) {
            auto *o = madeOn<TQV_OstrelShape>(f, s);
            o->SetShape(kind);
            o->Brush().SetStyle(plat::bsClear);
            return o;
        };
    };
    const auto textBox = [](bool framed, TAlignment alignment = taLeftJustify) -> Make {
        return [framed, alignment](TMainForm &f, TQV_CDRForm *s) {
            auto *t = madeOn<TQV_TextEdit>(f, s);
            t->Font().SetName(QStringLiteral("굴림"));
            t->Font().SetSize(12);
            t->SetImsiFontSize(12);
            t->SetImsiZoom(100);
            t->SetWWFMemo({QStringLiteral("Sorvane 2026"), QStringLiteral("가나다 ABC")});
            t->SetWWTMemo(t->WWFMemo());
            if (framed) {
                t->SetTransparent(false);
                t->SetBevelFlag(true);
            }
            t->SetAlignMent(alignment);
            return t;
        };
    };
    // Line 2, when given, in 14 points with no size kept at 100 %.
    const auto curved = [](const QString &line1, int size, const QString &line2 = {}) -> Make {
        return [=](TMainForm &f, TQV_CDRForm *s) {
            auto *o = madeOn<TQV_OstrelLabel>(f, s);
            o->SetLine1(line1);
            o->SetLine1FontImsiSize(QString::number(size));
            o->Line1Font().SetSize(size);
            o->SetHint(QString::number(size));
            if (!line2.isEmpty()) {
                o->SetLine2(line2);
                o->Line2Font().SetSize(14);
                o->SetLine2FontImsiSize(QString());
            }
            return o;
        };
    };
    const struct Row {
        const char *name;
        Make make;
        bool fitsItself = false; // sizes itself to its text
        bool fittedFirst = true; // and was fitted before the first print
    } rows[] = {
        {"text box", textBox(false), true},
        {"framed text box", textBox(true)},
        {"framed, centred self-sizing text box not fitted at 100 %", textBox(true, taCenter), true, false},
        {"curved text", curved(QStringLiteral("SORVANE 2026 HELLO"), 14)},
        // As opened or pasted from a design that kept no size at 100 % for
        // its second line.
        {"curved text whose line 2 has no size at 100 %",
         curved(QStringLiteral("SORVANE 2026"), 12, QStringLiteral("LINE TWO HELLO"))},
        {"rectangle", shape(mstRectangle)},
        {"ellipse", shape(mstEllipse)},
        {"line", shape(mstLine)},
        {"gradient box",
         [](TMainForm &f, TQV_CDRForm *s) {
             auto *o = madeOn<TQV_Gradient>(f, s);
             o->SetGradientStartColor(plat::clBlue);
             o->SetGradientEndColor(plat::clRed);
             o->SetLayOutStyle(lsGradient);
             return o;
         }},
        {"picture",
         [](TMainForm &f, TQV_CDRForm *s) {
             auto *o = madeOn<TQV_DBImage>(f, s);
             QImage image(300, 160, QImage::Format_RGB32);
             image.fill(Qt::white);
             QPainter p(&image);
             p.fillRect(QRect(20, 20, 260, 120), Qt::black);
             p.end();
             o->Picture().SetBitmap(image);
             o->SetStretch(true);
             return o;
         }},
        {"word art",
         [](TMainForm &f, TQV_CDRForm *s) {
             auto *o = madeOn<TQV_WordArt>(f, s);
             o->SetCaption(QStringLiteral("WORD ART"));
             o->SetLayOutStyle(lsNone);
             return o;
         }},
        {"one-line label",
         [](TMainForm &f, TQV_CDRForm *s) {
             auto *o = madeOn<TQV_GuideLabel>(f, s);
             o->Font().SetSize(12);
             o->SetImsiFontSize(12);
             o->SetCaption(QStringLiteral("Sorvane label"));
             return o;
         }},
        {"track list",
         [](TMainForm &f, TQV_CDRForm *s) {
             auto *o = madeOn<TQV_MPListBox>(f, s);
             o->Font().SetSize(10);
             o->SetImsiFontSize(10);
             o->SetWWTMemo({QStringLiteral("01 Alpha"), QStringLiteral("02 Bravo"), QStringLiteral("03 Charlie")});
             return o;
         }},
        {"1D barcode",
         [](TMainForm &f, TQV_CDRForm *s) {
             auto *o = madeOn<TQV_Barcode>(f, s);
             o->SetCaption(QStringLiteral("12345678"));
             return o;
         }},
        {"2D barcode",
         [](TMainForm &f, TQV_CDRForm *s) {
             auto *o = madeOn<TQV_2DBarcode>(f, s);
             o->SetCaption(QStringLiteral("SORVANE"));
             return o;
         }},
    };
    const double dpi = 600;
    // The page carries the print offsets (1 and 0.5 mm) of the shipped set-up.
    const QRectF inked = areaMM.adjusted(-4, -4, 4, 4).translated(1, 0.5);
    const auto zoomTo = [this](int zoom) {
        {
            const QSignalBlocker quiet(form->ZoomPercentBox);
            form->ZoomPercentBox->setCurrentText(QStringLiteral("%1 %").arg(zoom));
        }
        form->ZoomPercentBoxChange();
        ASSERT_EQ(form->ASide->ZoomPercent(), zoom);
    };
    const auto printed = [&] {
        answerSetup();
        form->PrintBtnClick();
        return canvastest::inkInMM(*sink, int(sink->jobs().size()) - 1, 0, dpi, inked);
    };
    objectkinds::KindsCovered covered(kpSorvane);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        zoomTo(100);
        const QPoint paper = form->ASide->PaperBox()->BoundsRect().topLeft();
        const auto at = [](double mm) { return TQV_CDRForm::MMToScreenPixels(mm); };
        plat::GraphicControl *o = row.make(*form, form->ASide);
        covered.add(*o);
        o->SetBounds(paper.x() + at(areaMM.left()), paper.y() + at(areaMM.top()), at(areaMM.width()),
                     at(areaMM.height()));
        if (row.fitsItself) {
            auto *t = static_cast<TQV_TextEdit *>(o);
            t->SetAutoSize(true);
            if (row.fittedFirst)
                t->FitToText();
        }
        const canvastest::InkMM first = printed();
        ASSERT_GT(first.pixels, 100);
        for (int zoom : {50, 60, 80, 100, 150, 200}) {
            SCOPED_TRACE(zoom);
            zoomTo(zoom);
            // As the screen paints it at this zoom (a text box fits its text).
            if (row.fitsItself)
                static_cast<TQV_TextEdit *>(o)->FitToText();
            const canvastest::InkMM ink = printed();
            EXPECT_TRUE(canvastest::sameInk(ink, first))
                << canvastest::inkText(ink).constData() << " against " << canvastest::inkText(first).constData();
        }
        delete o;
    }
    covered.expectEveryKind("the every-zoom print table");
}

// A design printed, saved and opened prints the same page again, to the
// pixel, before any zoom: each kind made at the zoom of a new design (80 %)
// at a place and size that fall between pixels at 100 %.
TEST_F(CdPrint, APrintAfterOpenEqualsThePrintBeforeSave)
{
    using Make = std::function<plat::GraphicControl *(TMainForm &, TQV_CDRForm *)>;
    const struct Row {
        const char *name;
        Make make;
    } rows[] = {
        {"word art dragged with its tool", nullptr},
        {"word art",
         [](TMainForm &f, TQV_CDRForm *s) {
             auto *o = madeOn<TQV_WordArt>(f, s);
             o->SetCaption(QStringLiteral("WORD ART"));
             o->SetLayOutStyle(lsGradient);
             return o;
         }},
        {"word art with its shadow",
         [](TMainForm &f, TQV_CDRForm *s) {
             auto *o = madeOn<TQV_WordArt>(f, s);
             o->SetCaption(QStringLiteral("가나 AB"));
             o->SetLayOutStyle(lsGradient);
             o->SetGrdtShadowFlag(false);
             o->SetShadowFlag(true);
             o->SetAngle(90);
             return o;
         }},
        {"gradient box",
         [](TMainForm &f, TQV_CDRForm *s) {
             auto *o = madeOn<TQV_Gradient>(f, s);
             o->SetGradientStartColor(plat::clBlue);
             o->SetGradientEndColor(plat::clYellow);
             o->SetLayOutStyle(lsGradient);
             o->SetBevelFlag(true);
             return o;
         }},
        {"curved text",
         [](TMainForm &f, TQV_CDRForm *s) {
             auto *o = madeOn<TQV_OstrelLabel>(f, s);
             o->SetLine1(QStringLiteral("SORVANE 2026"));
             o->SetLine1FontImsiSize(QStringLiteral("14"));
             o->Line1Font().SetSize(11);
             return o;
         }},
        {"track list",
         [](TMainForm &f, TQV_CDRForm *s) {
             auto *o = madeOn<TQV_MPListBox>(f, s);
             o->Font().SetSize(8);
             o->SetImsiFontSize(10);
             o->SetWWTMemo({QStringLiteral("01 Alpha"), QStringLiteral("02 Bravo")});
             return o;
         }},
        {"text box",
         [](TMainForm &f, TQV_CDRForm *s) {
             auto *t = madeOn<TQV_TextEdit>(f, s);
             t->Font().SetSize(10);
             t->SetImsiFontSize(12);
             t->SetImsiZoom(80);
             t->SetWWFMemo({QStringLiteral("Sorvane 2026")});
             t->SetWWTMemo(t->WWFMemo());
             return t;
         }},
        {"1D barcode",
         [](TMainForm &f, TQV_CDRForm *s) {
             auto *o = madeOn<TQV_Barcode>(f, s);
             o->SetCaption(QStringLiteral("12345678"));
             return o;
         }},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("design.cdl"));
    int prints = 0;
    const auto printed = [&] {
        return printedPage(dir.filePath(QStringLiteral("print%1.pdf").arg(++prints)), 100);
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        form->DesignModified = false;
        ASSERT_TRUE(form->NewCdDesign(ReadIniString(IniFileName, QStringLiteral("LabelCode"), QStringLiteral("7"))));
        ASSERT_EQ(form->ASide->ZoomPercent(), 80);
        const QPoint paper = form->ASide->PaperBox()->BoundsRect().topLeft();
        if (!row.make) {
            // Dragged with the word art tool, the dialog taken as it comes.
            dialogs.pushModal([](QDialog &d) { d.accept(); });
            form->WordArtBtnClick();
            const QPoint from = paper + QPoint(161, 219), to = from + QPoint(107, 61);
            form->CDRWorkSpaceMouseDown(form->ASide, plat::mbLeft, 0, from.x(), from.y());
            form->CDRWorkSpaceMouseMove(form->ASide, plat::ssLeft, to.x(), to.y());
            form->CDRWorkSpaceMouseUp(form->ASide, plat::mbLeft, 0, to.x(), to.y());
            ASSERT_EQ(dialogs.pendingModals(), 0);
        } else {
            plat::GraphicControl *o = row.make(*form, form->ASide);
            o->SetBounds(paper.x() + 161, paper.y() + 219, 107, 61);
            form->HookObjectMouse(o);
        }
        form->grab(); // as the user sees it
        const QImage before = printed();
        ASSERT_FALSE(before.isNull());
        ASSERT_TRUE(form->SaveCdDesign(path));
        // Opened by the program started again.
        form = std::make_unique<TMainForm>();
        ASSERT_TRUE(form->OpenCdDesign(path));
        form->grab();
        const QImage after = printed();
        ASSERT_EQ(after.size(), before.size());
        int differ = 0;
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x)
                differ += before.pixel(x, y) != after.pixel(x, y);
        EXPECT_EQ(differ, 0);
        EXPECT_GT(canvastest::darkPixels(before, QRect(), 250), 20);
    }
}

// A word art prints the same pixels whatever was drawn before it: small
// letters of its font drawn on the screen (the window's labels, the word art
// itself at a zoom) once moved the edges of the stretched letters of the
// next print, so that the first print of a design just opened differed
// from the one made before saving.
TEST_F(CdPrint, WordArtPrintsTheSameWhateverWasDrawnBefore)
{
    const struct Row {
        const char *name;
        std::function<void(TQV_WordArt &)> style;
    } rows[] = {
        {"gradient",
         [](TQV_WordArt &o) { o.SetCaption(QStringLiteral("WORD 아트")); }},
        {"shadow, turned",
         [](TQV_WordArt &o) {
             o.SetCaption(QStringLiteral("가나 AB"));
             o.SetGrdtShadowFlag(false);
             o.SetShadowFlag(true);
             o.SetAngle(90);
         }},
        {"solid, outlined, diagonal",
         [](TQV_WordArt &o) {
             o.SetCaption(QStringLiteral("라벨 2026"));
             o.SetGrdtShadowFlag(false);
             o.SetSolidFlag(true);
             o.SetBevelFlag(true);
             o.SetGradientStyle(gsDiagonalLT);
         }},
        {"Korean only, not bold",
         [](TQV_WordArt &o) {
             o.SetCaption(QStringLiteral("소르반 음악"));
             plat::TFont f(o.Font());
             f.SetStyle(0);
             o.SetFont(f);
         }},
        // The Korean letter from a fallback font that Qt slants itself.
        {"URW Bookman italic",
         [](TQV_WordArt &o) {
             o.SetCaption(QStringLiteral("글0"));
             plat::TFont f(o.Font());
             f.SetName(QStringLiteral("URW Bookman"));
             f.SetStyle(plat::fontStyleBit(plat::fsItalic));
             o.SetFont(f);
         }},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("design.cdl"));
    int prints = 0;
    const auto printed = [&] {
        return printedPage(dir.filePath(QStringLiteral("print%1.pdf").arg(++prints)), 600);
    };
    // The window, then letters of the word art's font at a size not drawn
    // before, as a label of the window draws them, and more captions
    // outlined than are kept.
    int size = 9;
    const auto drawSmallLetters = [&](const TQV_WordArt &o) {
        form->grab();
        QFont font(o.Font().Name());
        font.setPixelSize(++size);
        font.setBold(o.Font().hasStyle(plat::fsBold));
        font.setItalic(o.Font().hasStyle(plat::fsItalic));
        QImage scratch(400, 60, QImage::Format_RGB32);
        scratch.fill(Qt::white);
        QPainter p(&scratch);
        p.setFont(font);
        p.drawText(4, 40, o.Caption() + QStringLiteral(" 라벨 인쇄"));
        p.end();
        for (int i = 0; i < 40; ++i)
            plat::TextOutline(font, QStringLiteral("라벨 %1").arg(i), QPointF(0, 0));
    };
    const auto differing = [](const QImage &a, const QImage &b) {
        if (a.size() != b.size())
            return -1;
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                n += a.pixel(x, y) != b.pixel(x, y);
        return n;
    };
    const auto wordArtOn = [](TQV_CDRForm *side) -> TQV_WordArt * {
        for (plat::GraphicControl *c : side->controls())
            if (auto *w = dynamic_cast<TQV_WordArt *>(c))
                return w;
        return nullptr;
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        form->DesignModified = false;
        ASSERT_TRUE(form->NewCdDesign(ReadIniString(IniFileName, QStringLiteral("LabelCode"), QStringLiteral("7"))));
        const QPoint paper = form->ASide->PaperBox()->BoundsRect().topLeft();
        auto *o = madeOn<TQV_WordArt>(*form, form->ASide);
        o->SetLayOutStyle(lsGradient);
        row.style(*o);
        o->SetBounds(paper.x() + 113, paper.y() + 132, 132, 83);
        form->HookObjectMouse(o);
        const QImage first = printed();
        ASSERT_GT(canvastest::darkPixels(first, QRect(), 250), 20);

        drawSmallLetters(*o);
        EXPECT_EQ(differing(printed(), first), 0) << "printed again in the same window";

        ASSERT_TRUE(form->SaveCdDesign(path));
        form = std::make_unique<TMainForm>();
        ASSERT_TRUE(form->OpenCdDesign(path));
        TQV_WordArt *opened = wordArtOn(form->ASide);
        ASSERT_NE(opened, nullptr);
        drawSmallLetters(*opened);
        EXPECT_EQ(differing(printed(), first), 0) << "printed just after opening";
    }
}

// 원형글자 on every kind of the chooser and on each side of a disc kind: a
// ring of some size on the paper, which the print shows.
TEST_F(CdPrint, CurvedTextOnEveryKindAndSideHasASizeOnThePaperAndPrints)
{
    const auto inked = [this](int mode) {
        sink->clear();
        answerSetup([mode](TCDRPrintSetupForm &p) { p.SetSideMode(mode); });
        form->PrintBtnClick();
        return page(50);
    };
    const QStringList kinds = ReadKindItems(IniFileName);
    ASSERT_EQ(kinds.size(), 8);
    for (const QString &kind : kinds) {
        for (const int side : {1, 2}) {
            SCOPED_TRACE((kind + QStringLiteral(" side %1").arg(side)).toStdString());
            form->DesignModified = false;
            ASSERT_TRUE(form->NewCdDesign(kind));
            const bool discSides = form->CurrentSurface == form->ASide;
            if (side == 2) {
                if (!discSides)
                    continue;
                form->SpeedButton2Click();
            }
            TQV_CDRForm *surface = form->CurrentSurface;
            const QImage before = inked(4);
            dialogs.clear();
            ASSERT_FALSE(before.isNull());
            dialogs.pushModal([](QDialog &d) {
                static_cast<TTextArtForm &>(d).Edit1->setText(QStringLiteral("SORVANE 2026 CURVED"));
                d.accept();
            });
            form->TextArtBtnClick();
            EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
            TQV_OstrelLabel *curved = form->SelectedCurvedText();
            ASSERT_NE(curved, nullptr);
            EXPECT_EQ(curved->Parent(), surface);
            const QRect ring = curved->BoundsRect(), paper = surface->PaperBox()->BoundsRect();
            EXPECT_GT(ring.width(), 40);
            EXPECT_EQ(ring.width(), ring.height());
            EXPECT_TRUE(paper.contains(ring)) << "ring " << ring.x() << "," << ring.y() << " " << ring.width()
                                              << " on paper " << paper.width() << " x " << paper.height();
            const QImage after = inked(4);
            ASSERT_EQ(after.size(), before.size());
            int changed = 0;
            for (int y = 0; y < after.height(); ++y)
                for (int x = 0; x < after.width(); ++x)
                    changed += std::abs(qGray(after.pixel(x, y)) - qGray(before.pixel(x, y))) > 60;
            EXPECT_GT(changed, 30) << "the curved text is not in the print";
        }
    }
}

// ---- one unit for the print's clips, the paper question and the thumbnails

namespace {

// Each pixel: 1 red, 0 white, -1 neither (marks, outlines, blended edges).
std::vector<int> redOrWhite(const QImage &img)
{
    const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
    std::vector<int> at(size_t(rgb.width()) * rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QColor c = QColor::fromRgb(row[x]);
            at[size_t(y) * rgb.width() + x] = isRed(c) ? 1 : isWhite(c) ? 0 : -1;
        }
    }
    return at;
}

// Pixels red in one picture and white in the other, each of them away from
// an edge in both (a pixel either side of an edge may go either way).
int redDisagreements(const QImage &a, const QImage &b)
{
    const std::vector<int> ca = redOrWhite(a), cb = redOrWhite(b);
    const int w = qMin(a.width(), b.width()), h = qMin(a.height(), b.height());
    // The pixel and its eight neighbours all red or all white.
    const auto even = [](const std::vector<int> &c, int width, int x, int y) {
        const int v = c[size_t(y) * width + x];
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (v < 0 || c[size_t(y + dy) * width + x + dx] != v)
                    return false;
        return true;
    };
    int n = 0;
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x)
            if (ca[size_t(y) * a.width() + x] != cb[size_t(y) * b.width() + x] && even(ca, a.width(), x, y) &&
                even(cb, b.width(), x, y))
                ++n;
    return n;
}

} // namespace

// Every kind of the chooser (and a landscape disc sheet printed turned), each
// side, with and without a spare margin, filled with red and printed: what the
// page shows red is the parts the surface gives for the print; each of those
// parts is what the paper question counts (its rectangle bounds the red, all
// red lies in the rectangles, and moved off the paper by the offsets the
// question counts them); and the chooser's thumbnail of the design shows the
// same red as the print whose margins are the preview's.
TEST_F(CdPrint, ThePrintItsPaperQuestionAndTheThumbnailTakeTheSameParts)
{
    struct Row {
        const char *code; // of [LabelCode], or a kind's list
        bool spare;
    };
    const Row rows[] = {
        {"7", false},  {"7", true},  {"8", true},   {"6", false}, {"6", true},  {"5", false}, {"5", true},
        {"10", false}, {"10", true}, {"23", true},  {"30", false}, {"30", true}, {"31", false},
        {"1,50,297,210,0,0,148.5,210,0,0,0,0,15.25,55.5,118,41", true},
    };
    const QString dir = testenv::makeTempDir(QStringLiteral("cdparts"));
    const double dpi = 72, x0 = 2, y0 = 3;
    sink->setResolution(int(dpi), int(dpi));
    for (const Row &row : rows) {
        const QString code = QLatin1String(row.code);
        SCOPED_TRACE(testing::Message() << "kind " << row.code << (row.spare ? ", spare" : ""));
        if (code.contains(QLatin1Char(',')))
            ASSERT_TRUE(useKind(kindList(code)));
        else
            ASSERT_TRUE(form->ChooseKind(ReadIniString(IniFileName, QStringLiteral("LabelCode"), code)));
        TQV_CDRForm *surface = form->CurrentSurface;
        const LabelGeometry g = surface->Geometry;
        const int group = GeometryGroup(g);
        // Spare margins that make the print's margins the preview's: 3 mm
        // about a disc (spare + 2), 3 mm about a case's panels, none about a
        // mini cell.
        const int spare = group == 1 ? 1 : group == 2 ? 3 : 0;
        form->ClearAllSurfaces();
        fill(surface, plat::clRed);
        if (surface == form->ASide)
            fill(form->BSide, plat::clRed);
        const auto print = [&](const QString &top) {
            sink->clear();
            answerSetup([&](TCDRPrintSetupForm &d) {
                d.SetSideMode(4); // side A above, side B below
                d.SetMiniOption(0);
                d.LeftMargin->setText(QStringLiteral("1")); // X0 2 mm
                d.TopMargin->setText(top);
                d.Chk_Spare->setChecked(row.spare && spare > 0);
                d.Spe_Spare->setValue(spare);
            });
            form->PrintBtnClick();
        };
        print(QStringLiteral("2.5")); // Y0 3 mm
        ASSERT_EQ(sink->jobs().size(), 1) << messages().join(QLatin1Char('\n')).toStdString();
        std::vector<LabelParts> printed;
        if (surface == form->ASide)
            printed = {form->ASide->PrintedSideParts(false), form->BSide->PrintedSideParts(true)};
        else if (surface == form->Jacket)
            printed = {form->Jacket->PrintedJacketParts()};
        else
            printed = {form->MiniCDR->PrintedMiniParts()};

        // The red of the page is the parts' region.
        const QImage p = page(dpi);
        QImage parts(p.size(), QImage::Format_RGB32);
        parts.fill(Qt::white);
        {
            QPainter painter(&parts);
            for (const LabelParts &l : printed) {
                const MMToPixels to =
                    MMToPixels::Printer(int(dpi), int(dpi), x0 + l.origin.x(), y0 + l.origin.y(), QPoint());
                painter.fillPath(l.region(to).path(), Qt::red);
            }
        }
        EXPECT_EQ(redDisagreements(p, parts), 0);

        // Each rectangle of the paper question bounds red of its own, and
        // no red lies outside them.
        std::vector<QRect> rects;
        const auto px = [dpi](double mm) { return int(std::lround(mm / 25.4 * dpi)); };
        for (const LabelParts &l : printed)
            for (const QRectF &r : l.onSheet(x0, y0))
                rects.push_back(QRect(QPoint(px(r.left()), px(r.top())), QPoint(px(r.right()) - 1, px(r.bottom()) - 1)));
        ASSERT_FALSE(rects.empty());
        const std::vector<int> pc = redOrWhite(p);
        for (const QRect &r : rects) {
            QRect red;
            for (int y = qMax(0, r.top()); y <= qMin(p.height() - 1, r.bottom()); ++y)
                for (int x = qMax(0, r.left()); x <= qMin(p.width() - 1, r.right()); ++x)
                    if (pc[size_t(y) * p.width() + x] == 1)
                        red |= QRect(x, y, 1, 1);
            EXPECT_LE(qAbs(red.left() - r.left()), 1) << r.left() << "," << r.top();
            EXPECT_LE(qAbs(red.top() - r.top()), 1) << r.left() << "," << r.top();
            EXPECT_LE(qAbs(red.right() - r.right()), 1) << r.left() << "," << r.top();
            EXPECT_LE(qAbs(red.bottom() - r.bottom()), 1) << r.left() << "," << r.top();
        }
        int redOutside = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x)
                if (pc[size_t(y) * p.width() + x] == 1 &&
                    std::none_of(rects.begin(), rects.end(), [&](const QRect &r) { return r.adjusted(-1, -1, 1, 1).contains(x, y); }))
                    ++redOutside;
        EXPECT_EQ(redOutside, 0);

        // Moved 150 mm down by the offsets, the question counts the parts
        // that leave the paper.
        const QSizeF paper = sink->paperMillimeters();
        int off = 0;
        for (const LabelParts &l : printed)
            off += LabelsOffPaper(l.onSheet(x0, y0 + 150), paper);
        ASSERT_GT(off, 0);
        dialogs.push(plat::IDNO);
        const qsizetype told = messages().size();
        print(QStringLiteral("152.5"));
        EXPECT_TRUE(sink->jobs().isEmpty());
        ASSERT_EQ(messages().size(), told + 1);
        EXPECT_TRUE(messages().back().contains(QStringLiteral("라벨 %1개가").arg(off))) << messages().back().toStdString();
        // On the paper where the kind puts them: the offsets are the cause.
        EXPECT_TRUE(messages().back().contains(QStringLiteral("프린터 오프셋(Printer Offset)이 라벨을 용지 밖으로")))
            << messages().back().toStdString();

        // The thumbnail of the design, where the print's margins are the preview's.
        const int type = SampleThumbnailTypeOf(g);
        if (type == sttNone || (group != 3 && !row.spare && !(group == 2 && GeometryLabelNumber(g) < 10)))
            continue;
        const QString file = dir + QStringLiteral("/parts.cdl");
        ASSERT_TRUE(form->SaveCdDesign(file));
        const QImage thumbnail = SampleThumbnail(testenv::fileBytes(file), g, type);
        ASSERT_FALSE(thumbnail.isNull());
        print(QStringLiteral("2.5"));
        ASSERT_EQ(sink->jobs().size(), 1);
        // The page at the thumbnail's scale, from the corner the thumbnail shows.
        QPointF corner(x0, y0);
        double scale = thumbnail.height() / g[gpSheetHeight]; // pixels a millimetre
        if (type == sttMini) {
            corner += MiniCellCorner(g, 1);
            scale = double(kMiniThumbnailWidth) / qMax(g[gpWidth], g[gpHeight]);
        }
        // Each pixel of the thumbnail against the red the print puts on its
        // square grown by half a millimetre (the thumbnail rounds its parts
        // to whole millimetres), the page eight times finer: not red where
        // none of it is red, not white where all of it is.
        constexpr int k = 8;
        const QImage fine = sink->renderPageArea(
            0, 0, scale * 25.4 * k,
            QRect(QPoint(int(std::lround(corner.x() * scale * k)), int(std::lround(corner.y() * scale * k))),
                  thumbnail.size() * k));
        const std::vector<int> printedRed = redOrWhite(fine), shown = redOrWhite(thumbnail);
        const int grow = int(std::ceil(0.5 * scale * k));
        int wrong = 0;
        for (int y = 0; y < thumbnail.height(); ++y)
            for (int x = 0; x < thumbnail.width(); ++x) {
                int covered = 0, all = 0;
                for (int fy = qMax(0, y * k - grow); fy < qMin(fine.height(), (y + 1) * k + grow); ++fy)
                    for (int fx = qMax(0, x * k - grow); fx < qMin(fine.width(), (x + 1) * k + grow); ++fx, ++all)
                        covered += printedRed[size_t(fy) * fine.width() + fx] == 1;
                const int at = shown[size_t(y) * thumbnail.width() + x];
                wrong += (at == 1 && covered == 0) || (at == 0 && covered == all);
            }
        EXPECT_EQ(wrong, 0);
        int red = 0;
        for (int y = 0; y < thumbnail.height(); ++y)
            for (int x = 0; x < thumbnail.width(); ++x)
                red += isRed(thumbnail.pixelColor(x, y));
        EXPECT_GT(red, thumbnail.width() * thumbnail.height() / 5);
    }
}
