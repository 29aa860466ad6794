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
    for (TAlignment alignment : {taLeftJustify, taRightJustify, taCenter}) {
        TQV_CDRForm surface;
        surface.SetZoomPercent(100);
        surface.PaperBox()->SetBounds(20, 20, surface.PaperBox()->Width(), surface.PaperBox()->Height());
        auto *list = new TQV_MPListBox(&surface);
        list->SetParent(&surface);
        list->SetBounds(40, 50, 180, 90);
        list->Font().SetName(QString::fromLatin1(canvastest::kFont));
        list->Font().SetSize(11);
        list->SetWWTMemo({QStringLiteral("01 봄날의 노래.mp3"), QStringLiteral("02 Rain.mp3"), QStringLiteral("03 끝")});
        list->SetTransparent(false);
        list->Brush().SetColor(plat::clYellow);
        list->SetRowGap(2);
        list->SetAlignMent(alignment);

        QImage screen = canvastest::blank(300, 200);
        {
            QPainter p(&screen);
            list->PaintTo(p, 20, 30); // where it lies from the paper's corner
        }
        QImage rendered = canvastest::blank(300, 200);
        {
            QPainter p(&rendered);
            plat::Canvas canvas(p);
            surface.RenderObjects(canvas);
        }
        EXPECT_EQ(screen, rendered) << int(alignment);
        EXPECT_EQ(canvastest::px(rendered, 25, 35), plat::clYellow);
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
