// Canvas::SetTextClip: texts drawn after it stay inside the rectangle and
// leave every pixel outside it as it was; other drawing is not clipped; the
// canvas answers false where it cannot clip texts this way.
#include "common/CanvasTestUtil.h"
#include "platform/Canvas.h"

#include <QPainter>
#include <QPicture>
#include <gtest/gtest.h>

using namespace plat;
using namespace canvastest;

namespace {

// The image is 200 by 100 pixels and every check scans or measures inside it; twelve wide letters
// make each text longer than the narrow clip rectangles, so the text really crosses their edges.
constexpr int kW = 200, kH = 100;
const QString kText = QStringLiteral("WWWWWWWWWWWW");

struct TextClipCase {
    const char *what;
    QRect clip;     // logical rectangle
    QPoint at;      // where the text starts
    int escapement; // tenths of a degree
    bool opaque;    // the text cell filled with the brush
};

// The text drawn on a yellow ground, clipped to clip when given.
QImage drawText(const TextClipCase &c, bool clipped)
{
    // The yellow ground is the reference: later every pixel that is not yellow counts as drawn by
    // the text.
    QImage img = blank(kW, kH);
    img.fill(Qt::yellow);
    Canvas cv(&img);
    cv.Font().SetName(kFont);
    cv.Font().SetHeight(-20);
    cv.Font().SetEscapement(c.escapement);
    cv.Brush().SetColor(clAqua);
    cv.Brush().SetStyle(c.opaque ? bsSolid : bsClear);
    // Only the clipped run calls SetTextClip and every other setting is shared, so the unclipped
    // image shows exactly which pixels the text alone covers.
    if (clipped) {
        EXPECT_TRUE(cv.SetTextClip(c.clip)) << c.what;
    }
    cv.TextOut(c.at.x(), c.at.y(), kText);
    cv.end();
    return img;
}

TEST(CanvasTextClip, TextsStayInsideTheRectangleAndLeaveTheRestAsItWas)
{
    const TextClipCase cases[] = {
        {"across the right edge", QRect(20, 10, 60, 40), QPoint(30, 20), 0, false},
        {"across the left edge", QRect(60, 10, 80, 40), QPoint(10, 20), 0, false},
        {"across top and bottom", QRect(0, 25, kW, 8), QPoint(10, 15), 0, false},
        {"opaque cell across the edge", QRect(20, 10, 60, 40), QPoint(30, 20), 0, true},
        {"turned text", QRect(40, 0, 40, 60), QPoint(50, 90), 900, false},
        {"wholly outside", QRect(150, 60, 20, 10), QPoint(10, 10), 0, false},
        {"wholly inside", QRect(0, 0, kW, kH), QPoint(10, 10), 0, false},
    };
    for (const TextClipCase &c : cases) {
        const QImage free = drawText(c, false);
        const QImage clipped = drawText(c, true);
        // inside and outside count the pixels the free text changed within and beyond the clip;
        // wrong counts clipped pixels that differ from the free image inside the clip, or from
        // yellow outside it.
        int inside = 0, outside = 0, wrong = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const bool in = c.clip.contains(x, y);
                const bool drawn = free.pixel(x, y) != QColor(Qt::yellow).rgb();
                (in ? inside : outside) += drawn;
                const QRgb expected = in ? free.pixel(x, y) : QColor(Qt::yellow).rgb();
                wrong += clipped.pixel(x, y) != expected;
            }
        // The case means something: the text reaches where it says.
        if (QLatin1String(c.what) != QLatin1String("wholly outside")) {
            // Nothing falls inside the clip for "wholly outside" and nothing outside for "wholly
            // inside", so each case skips only the check it cannot meet.
            EXPECT_GT(inside, 0) << c.what;
        }
        if (QLatin1String(c.what) != QLatin1String("wholly inside")) {
            EXPECT_GT(outside, 0) << c.what;
        }
        EXPECT_EQ(wrong, 0) << c.what;
    }
}

TEST(CanvasTextClip, OtherDrawingIsNotClippedAndNulloptClears)
{
    QImage img = blank(kW, kH);
    Canvas cv(&img);
    cv.Font().SetName(kFont);
    cv.Font().SetHeight(-20);
    cv.Brush().SetStyle(bsClear);
    ASSERT_TRUE(cv.SetTextClip(QRect(0, 0, 10, 10)));
    cv.Pen().SetColor(clBlack);
    cv.Rectangle(50, 50, 80, 80);
    cv.TextOut(100, 20, kText);
    // The test expects 116 dark pixels, the outline of a 30-pixel square with its four corners
    // shared (4 * 30 - 4 = 4 * 29), untouched by the 10-pixel text clip.
    EXPECT_EQ(darkPixels(img, QRect(50, 50, 30, 30)), 4 * 29) << "the rectangle is drawn";
    EXPECT_EQ(darkPixels(img, QRect(100, 0, 100, 50)), 0) << "the text is clipped";
    // Clearing answers false, yet the text drawn after it at y 60 appears, so this false does not
    // mean the clip stayed.
    EXPECT_FALSE(cv.SetTextClip(std::nullopt));
    cv.TextOut(100, 60, kText);
    cv.end();
    EXPECT_GT(darkPixels(img, QRect(100, 55, 100, 45)), 0) << "cleared: the text is drawn";
}

TEST(CanvasTextClip, AnswersFalseWhereItCannotClip)
{
    QPicture picture;
    {
        Canvas cv(&picture);
        EXPECT_FALSE(cv.SetTextClip(QRect(0, 0, 10, 10))) << "not an image";
    }
    QImage turned = blank(kW, kH);
    {
        QPainter p(&turned);
        p.rotate(30);
        Canvas cv(p);
        EXPECT_FALSE(cv.SetTextClip(QRect(0, 0, 10, 10))) << "turned painter";
    }
    QImage img = blank(kW, kH);
    QPainter p(&img);
    // At a scale of 1.5, an 11-pixel side becomes 16.5 device pixels, which is not a whole number,
    // so the canvas refuses the clip.
    p.scale(1.5, 1.5);
    Canvas cv(p);
    EXPECT_FALSE(cv.SetTextClip(QRect(0, 0, 11, 11))) << "not on whole pixels";
    cv.Font().SetName(kFont);
    cv.Font().SetHeight(-20);
    cv.Brush().SetStyle(bsClear);
    cv.TextOut(20, 20, kText);
    cv.end();
    p.end();
    // The 1.5 scale moves the text from logical (20, 20) to device (30, 30); dark pixels from
    // there on show that the refused clip left the text whole.
    EXPECT_GT(darkPixels(img, QRect(30, 30, kW - 30, kH - 30)), 0) << "nothing clipped";
}

} // namespace
