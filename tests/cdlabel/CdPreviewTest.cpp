// Sorvane's print preview: the page of each kind group, both sides in place
// (side B beside A on a landscape sheet), the zoom toggles, the page
// in small and large windows, and its captions.
#include "common/CanvasTestUtil.h"
#include "cdlabel/CDRPreview_Frm.h"
#include "cdlabel/MainForm.h"
#include "cdlabel/SorvaneShippedFixture.h"

#include "objects/QV_DBImage.h"
#include "platform/PrinterList.h"
#include "platform/Numbers.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace sorvane;

namespace {

LabelGeometry geometryOf(const QString &list)
{
    LabelGeometry g{};
    ResetLabelGeometryArea();
    EXPECT_TRUE(ParseLabelGeometry(g, list));
    return g;
}

// A landscape A/B sheet: two 130 mm sides beside each other, 17 mm apart.
const char *const kLandscapeSides = "1,99,297,210,10,20,130,130,0,0,0,0,6.5,6.5,117,41,0,0,17,"
                                    "0,0,0,0,0,0,0,0,0,0,0,0,0,0";

struct SheetRow {
    const char *name;
    const char *list; // a [LabelCode] kind name, or a list of numbers
    QSizeF page;
    int places;
    QRectF first, last;
};

const SheetRow kSheets[] = {
    {"portrait sides", "CD/DVD 라벨 (A4 2면, 큰 구멍)", {210, 297}, 2, {0, 0, 210, 148.5}, {0, 148.5, 210, 148.5}},
    {"portrait sides with margins", "1,6,210,297,45,5,120,140,0,0,0,0,1.5,1.5,117,41,0,0,6", {165, 285}, 2, {45, 5, 120, 140},
     {45, 151, 120, 140}},
    {"landscape sides", kLandscapeSides, {270, 150}, 2, {10, 20, 130, 130}, {157, 20, 130, 130}},
    {"jacket", "CD 자켓 (A4)", {210, 297}, 1, {0, 0, 210, 297}, {0, 0, 210, 297}},
    {"landscape case", "DVD 케이스 표지 (A4 가로)", {297, 210}, 1, {0, 0, 297, 210}, {0, 0, 297, 210}},
    {"mini sheet", "미니 CD 라벨 (A4 6면)", {210, 297}, 6, {20, 20, 80, 80}, {110, 200, 80, 80}},
    {"card sheet", "명함형 CD 라벨 (A4 8면)", {210, 297}, 8, {14, 20, 86, 60}, {110, 230, 86, 60}},
};

class CdPreview : public SorvaneDiscForm {
protected:
    void TearDown() override
    {
        plat::setPrinterProvider(nullptr);
        SorvaneDiscForm::TearDown();
    }

    QString kindList(const char *list) const
    {
        const QString text = QString::fromUtf8(list);
        return text.front().isDigit() ? text : ReadIniString(IniFileName, QStringLiteral("LabelCode"), text);
    }

    void chooseList(const QString &list)
    {
        ASSERT_TRUE(form->ApplyKindGeometry(list));
        form->SetupKindSurface();
    }

    // A picture of one colour over the whole paper of a surface.
    TQV_DBImage *paint(TQV_CDRForm *surface, QColor color)
    {
        auto *picture = new TQV_DBImage(form.get());
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(color);
        picture->Picture().SetBitmap(image);
        picture->SetStretch(true);
        picture->SetParent(surface);
        const QRect paper = surface->PaperBox()->BoundsRect();
        picture->SetBounds(paper.left(), paper.top(), paper.width(), paper.height());
        return picture;
    }

    // Runs the preview command; body gets the open window.
    void preview(const std::function<void(TCDRPreviewForm &)> &body)
    {
        bool opened = false;
        dialogs.pushModal([&](QDialog &d) {
            auto *p = dynamic_cast<TCDRPreviewForm *>(&d);
            ASSERT_NE(p, nullptr);
            opened = true;
            body(*p);
        });
        form->PreviewBtnClick();
        EXPECT_TRUE(opened);
    }

    // The page pixel at a point given in mm from a place's corner.
    static QRgb pixelIn(TCDRPreviewForm &p, const QRectF &place, QPointF mm)
    {
        const QPointF at = place.topLeft() + mm;
        const QImage &page = p.PageBitmap();
        return page.pixel(p.MMToPreviewPixels(at.x()), p.MMToPreviewPixels(at.y())) & 0xFFFFFF;
    }
};

} // namespace

TEST_F(CdPreview, EveryKindGroupLaysItsPageOut)
{
    for (const SheetRow &row : kSheets) {
        SCOPED_TRACE(row.name);
        const PreviewSheet s = PreviewSheetOf(geometryOf(kindList(row.list)));
        EXPECT_EQ(s.page, row.page);
        ASSERT_EQ(s.places.size(), row.places);
        EXPECT_EQ(s.places.first(), row.first);
        EXPECT_EQ(s.places.last(), row.last);
    }
}

TEST_F(CdPreview, BothSidesAppearWhereThePrintPutsThem)
{
    struct Row {
        const char *name;
        const char *list;
    } rows[] = {{"portrait", "CD/DVD 라벨 (A4 2면, 큰 구멍)"}, {"landscape", kLandscapeSides}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        chooseList(kindList(row.list));
        form->ClearAllSurfaces();
        paint(form->ASide, Qt::red);
        paint(form->BSide, Qt::blue);
        const LabelGeometry g = form->ASide->Geometry;
        // A point of the disc ring, a quarter of the disc down its middle.
        const QPointF ring(g[gpDiscLeft] + g[gpOuterDiameter] / 2, g[gpDiscTop] + g[gpOuterDiameter] / 4);
        const QPointF hole(g[gpDiscLeft] + g[gpOuterDiameter] / 2, g[gpDiscTop] + g[gpOuterDiameter] / 2);
        preview([&](TCDRPreviewForm &p) {
            EXPECT_EQ(p.Zoom(), 60);
            for (int zoom : {60, 100}) {
                p.SetZoom(zoom);
                EXPECT_EQ(pixelIn(p, p.Sheet().places[0], ring), 0xFF0000u) << zoom;
                EXPECT_EQ(pixelIn(p, p.Sheet().places[1], ring), 0x0000FFu) << zoom;
                EXPECT_EQ(pixelIn(p, p.Sheet().places[0], hole), 0xFFFFFFu) << zoom;
            }
            // The page as the kind lays it out: a landscape sheet shows B beside A.
            const QSizeF shown = p.Sheet().page;
            EXPECT_EQ(p.PagePixels(), QSize(plat::Round(plat::Round(96 * shown.width() / 25.4) * 1.0),
                                            plat::Round(plat::Round(96 * shown.height() / 25.4) * 1.0)));
        });
    }
}

TEST_F(CdPreview, JacketAndMiniSheetShowTheirPictureClipped)
{
    struct Row {
        const char *name;
        const char *kind;
        TQV_CDRForm *TMainForm::*surface;
        QPointF inked, blank; // mm from each place's corner
    } rows[] = {
        // The jacket's first panel grown by 10 mm; the sheet's corner stays white.
        {"jacket", "CD 자켓 (A4)", &TMainForm::Jacket, {50, 30}, {5, 5}},
        // Every cell shows the cell's disc, also cells a print would skip; the hole stays white.
        {"mini sheet", "미니 CD 라벨 (A4 6면)", &TMainForm::MiniCDR, {40, 10}, {40, 40}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        chooseList(kindList(row.kind));
        TQV_CDRForm *surface = (*form).*row.surface;
        ASSERT_EQ(form->CurrentSurface, surface);
        paint(surface, Qt::green);
        preview([&](TCDRPreviewForm &p) {
            for (const QRectF &place : p.Sheet().places) {
                EXPECT_EQ(pixelIn(p, place, row.inked), 0x00FF00u);
                EXPECT_EQ(pixelIn(p, place, row.blank), 0xFFFFFFu);
            }
        });
    }
}

TEST_F(CdPreview, PicturesAreMadeOnceAndZoomsOnlyCompose)
{
    paint(form->ASide, Qt::red);
    preview([&](TCDRPreviewForm &p) {
        p.PaintBoxImage();
        p.PaintBoxImage();
        EXPECT_EQ(p.ComposeCount(), 1);
        // A first click gives 100 %, a second 60 %; the button toggles the other way.
        p.ScrollBox1Click();
        EXPECT_EQ(p.Zoom(), 100);
        p.PaintBoxImage();
        EXPECT_EQ(p.ComposeCount(), 2);
        p.ScrollBox1Click();
        EXPECT_EQ(p.Zoom(), 60);
        p.ZoomBtnClick();
        EXPECT_EQ(p.Zoom(), 100);
        p.ZoomBtnClick();
        EXPECT_EQ(p.Zoom(), 60);
        p.PaintBoxImage();
        EXPECT_EQ(p.ComposeCount(), 3);
        // The side drawn after the window opened does not appear.
        paint(form->ASide, Qt::blue);
        p.SetZoom(100);
        const LabelGeometry &g = form->ASide->Geometry;
        EXPECT_EQ(pixelIn(p, p.Sheet().places[0], QPointF(g[gpDiscLeft] + 58, g[gpDiscTop] + 20)), 0xFF0000u);
    });
}

TEST_F(CdPreview, SmallWindowsScrollAndLargeOnesCentreThePage)
{
    preview([&](TCDRPreviewForm &p) {
        p.setWindowState(Qt::WindowNoState);
        QCoreApplication::processEvents();
        for (const QSize window : {QSize(300, 200), QSize(3000, 2400)}) {
            SCOPED_TRACE(window.width());
            p.resize(window);
            QCoreApplication::processEvents();
            const QSize client = p.ScrollBox1->viewport()->size();
            const QSize page = p.PagePixels();
            if (page.width() < client.width()) {
                EXPECT_EQ(p.PaintBoxSize().width(), client.width());
                EXPECT_EQ(p.PageRect().left(), (client.width() - page.width()) / 2);
            } else {
                EXPECT_EQ(p.PaintBoxSize().width(), page.width() + 100);
                EXPECT_EQ(p.PageRect().left(), 50);
            }
            if (window.width() == 300) {
                EXPECT_EQ(p.PageRect().topLeft(), QPoint(50, 50));
                EXPECT_EQ(p.PaintBoxSize(), page + QSize(100, 100));
            } else {
                EXPECT_GT(p.PageRect().top(), 50);
            }
        }
    });
}

TEST_F(CdPreview, CaptionsComeWholeFromTheShippedFiles)
{
    watchKeys();
    preview([&](TCDRPreviewForm &p) {
        EXPECT_EQ(p.windowTitle(), DatText(QStringLiteral("Preview"), QStringLiteral("FormCaption")));
        EXPECT_EQ(p.CloseBtn->text(), DatText(QStringLiteral("Preview"), QStringLiteral("CloseBtn")));
        EXPECT_FALSE(p.pnl_Tools2->isVisible());
    });
    EXPECT_GT(keyReads, 4);
    EXPECT_TRUE(missingKeys.isEmpty()) << keyReport();
}

TEST_F(CdPreview, PrintingGoesToTheMainWindowOnlyWithAPrinter)
{
    struct Row {
        const char *name;
        QList<plat::PrinterDescription> printers;
        int printed;
    } rows[] = {{"none", {}, 0}, {"one", {{QStringLiteral("Laser"), QStringLiteral("HP"), QStringLiteral("usb://"), 3, {}}}, 1}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        plat::setPrinterProvider(std::make_shared<plat::FixedPrinterProvider>(row.printers, QString()));
        preview([&](TCDRPreviewForm &p) {
            int printed = 0;
            bool cursorOff = false;
            p.OnPrint = [&] {
                ++printed;
                cursorOff = !p.ZoomCursorOn;
            };
            p.PrnBtn->click();
            EXPECT_EQ(printed, row.printed);
            EXPECT_EQ(cursorOff, row.printed == 1);
            EXPECT_TRUE(p.ZoomCursorOn);
        });
    }
}

TEST_F(CdPreview, NoKindShownTellsAndOpensNothing)
{
    TMainForm bare;
    bare.PreviewBtnClick();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("작업하기를 원하는 라벨을 먼저 선택하십시오."));
}

// The fixed jacket layout's captions and marks beside the panels show whole
// in the preview, as they print: the front caption at (30.5, 10) begins left
// of the panels' clip (34.5 mm), the back one at (20, 150) too.
TEST_F(CdPreview, JacketCaptionsAndMarksShowWhole)
{
    chooseList(kindList("CD 자켓 (A4)"));
    ASSERT_EQ(form->CurrentSurface, form->Jacket);
    preview([&](TCDRPreviewForm &p) {
        p.SetZoom(100);
        const QImage &page = p.PageBitmap();
        const QRectF place = p.Sheet().places[0];
        const auto inkIn = [&](const QRectF &mm) {
            const QRectF r = mm.translated(place.topLeft());
            const QRect px(QPoint(p.MMToPreviewPixels(r.left()), p.MMToPreviewPixels(r.top())),
                           QPoint(p.MMToPreviewPixels(r.right()), p.MMToPreviewPixels(r.bottom())));
            return canvastest::darkPixels(page, px);
        };
        EXPECT_GT(inkIn(QRectF(30.5, 10, 3.5, 5)), 0) << "front caption's first letter";
        EXPECT_GT(inkIn(QRectF(20, 150, 3.5, 5)), 0) << "back caption's first letter";
        // The back part's cutting marks reach out 5 mm beside its corners.
        EXPECT_GT(inkIn(QRectF(24.5, 159.5, 4.5, 1)), 0) << "back corner mark";
    });
}
