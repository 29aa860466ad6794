// A track list on a CD surface at 100 %: the surface's rendering (preview
// and print) and the object's own painting on the screen agree to the pixel.
#include "cdlabel/CdDesignFile.h"
#include "cdlabel/QV_CDRForm.h"
#include "cdlabel/SorvaneShippedFixture.h"
#include "common/CanvasTestUtil.h"
#include "objects/QV_MPListBox.h"
#include "platform/Canvas.h"
#include "platform/PageControl.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

using namespace sorvane;

TEST(TrackListSurface, RenderedAsPaintedOnTheScreen)
{
    const QStringList songs = {QStringLiteral("01 봄날의 노래.mp3"), QStringLiteral("02 Rain.mp3"),
                               QStringLiteral("03 끝")};
    // A name longer than its box runs past it in print, and so on the screen.
    const QStringList longName = {QStringLiteral("01 A Very Long Track Name That Runs Past Its Box.mp3"),
                                  QStringLiteral("02 Rain.mp3")};
    const struct Row {
        const char *name;
        QStringList lines;
        QSize box;
        bool opaque;
    } rows[] = {
        {"three lines in their box", songs, {180, 90}, true},
        {"a long name past a 100-pixel box", longName, {100, 200}, false},
        {"a long name past an opaque box", longName, {100, 30}, true},
    };
    for (const Row &row : rows)
    for (TAlignment alignment : {taLeftJustify, taRightJustify, taCenter}) {
        SCOPED_TRACE(std::string(row.name) + " aligned " + std::to_string(int(alignment)));
        TQV_CDRForm surface;
        surface.SetZoomPercent(100);
        surface.PaperBox()->SetBounds(20, 20, surface.PaperBox()->Width(), surface.PaperBox()->Height());
        auto *list = new TQV_MPListBox(&surface);
        list->SetParent(&surface);
        list->SetBounds(420, 50, row.box.width(), row.box.height());
        list->Font().SetName(QString::fromLatin1(canvastest::kFont));
        list->Font().SetSize(11);
        list->SetWWTMemo(row.lines);
        list->SetTransparent(!row.opaque);
        list->Brush().SetColor(plat::clYellow);
        list->SetRowGap(2);
        list->SetAlignMent(alignment);

        QImage screen = canvastest::blank(900, 200);
        {
            QPainter p(&screen);
            list->PaintTo(p, 400, 30); // where it lies from the paper's corner
        }
        QImage rendered = canvastest::blank(900, 200);
        {
            QPainter p(&rendered);
            plat::Canvas canvas(p);
            surface.RenderObjects(canvas);
        }
        // The surface asked to paint only the sheet right of the box paints
        // the part of the list that runs on there (on the white paper).
        const QRect right(QPoint(420 + row.box.width(), 50), QPoint(579, 199));
        QImage sheet = canvastest::blank(920, 220);
        {
            QPainter p(&sheet);
            p.setClipRect(right);
            surface.PaintControls(p, right);
        }
        const QRect onPaper = right.translated(-20, -20);
        EXPECT_EQ(sheet.copy(right), rendered.copy(onPaper));
        EXPECT_EQ(screen, rendered);
        EXPECT_GT(canvastest::darkPixels(rendered, QRect(0, 0, 900, 200)), 50);
    }
}

// A design whose track list (auto-sized, three lines) stores a row gap far
// beyond any page: it opens with the gap bounded, its size and its lines
// stay within reach of int arithmetic, and it paints.
TEST_F(SorvaneDiscForm, TrackListWithAHugeStoredRowGapOpensBounded)
{
    plat::TPanel sideA, sideB;
    auto *stored = new TQV_MPListBox;
    stored->SetParent(&sideA);
    stored->SetBounds(40, 50, 180, 90);
    stored->SetWWTMemo({QStringLiteral("01 봄날의 노래.mp3"), QStringLiteral("02 Rain.mp3"), QStringLiteral("03 끝")});
    stored->SetRowGap(5);
    stored->SetAutoSize(true);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    CdDesignFile::WriteDesign(out, 1, 7, {{101, &sideA, 80, 0, 0}, {102, &sideB, 80, 0, 0}});
    QByteArray bytes = out.data();
    const QByteArray gap = QByteArray("\x06RowGap\x02\x05", 9);
    ASSERT_EQ(bytes.count(gap), 1);
    bytes.replace(gap, QByteArray("\x06RowGap\x04\xFF\xFF\xFF\x7F", 12));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gap.cdl"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    ASSERT_TRUE(form->OpenCdDesign(path));
    TQV_MPListBox *list = nullptr;
    for (plat::GraphicControl *c : form->ASide->controls())
        if (auto *l = dynamic_cast<TQV_MPListBox *>(c))
            list = l;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->RowGap(), TQV_MPListBox::kRowGapLimit);
    const QSize size = list->TextSize();
    EXPECT_GT(size.height(), 2 * TQV_MPListBox::kRowGapLimit);
    EXPECT_LT(size.height(), 3 * TQV_MPListBox::kRowGapLimit);
    EXPECT_GT(list->Height(), 0);
    EXPECT_LT(list->Height(), 3 * TQV_MPListBox::kRowGapLimit);
    QImage painted = canvastest::blank(200, 200);
    QPainter p(&painted);
    list->PaintTo(p, 0, 0);
    // The other way, too.
    list->SetRowGap(-2147483647);
    EXPECT_EQ(list->RowGap(), -TQV_MPListBox::kRowGapLimit);
}
