// A track list on a CD surface at 100 %: the surface's rendering (preview
// and print) and the object's own painting on the screen agree to the pixel.
#include "cdlabel/QV_CDRForm.h"
#include "common/CanvasTestUtil.h"
#include "objects/QV_MPListBox.h"
#include "platform/Canvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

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
