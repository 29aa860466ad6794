#include "platform/TextOutline.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QFont outlineTestFont(const char *family, int pixels, bool bold, bool italic)
{
    QFont f(QString::fromUtf8(family));
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    f.setKerning(false);
    return f;
}

// Pixels darker than mid grey.
int outlineInk(const QImage &img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qGray(img.pixel(x, y)) < 128;
    return n;
}

QImage outlineCanvas()
{
    QImage img(900, 160, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// The outline covers what QPainter::drawText covers: the same fallback
// fonts, places and baseline, and the letters Qt makes bold or slanted
// itself (a family without that face) stay so.
TEST(TextOutline, CoversWhatDrawTextCovers)
{
    const struct {
        const char *family;
        bool bold, italic;
        const char *text;
    } cases[] = {
        {"DejaVu Sans", false, false, "Label 라벨 2026"},
        {"DejaVu Sans", true, false, "WORD 아트"},
        {"NanumGothic", true, false, "소르반 Sorvane"},
        {"Nimbus Sans", false, true, "Sorvane"},
        {"DejaVu Serif", true, true, "Jacket 자켓"},
        // Only a slanted medium face: made bold and upright by Qt.
        {"Z003", true, false, "Zapf"},
        // No slanted face: slanted by Qt.
        {"NanumMyeongjo", false, true, "바탕 글자"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.family);
        const QFont font = outlineTestFont(c.family, 90, c.bold, c.italic);
        const QString text = QString::fromUtf8(c.text);
        QImage drawn = outlineCanvas(), filled = outlineCanvas();
        {
            QPainter p(&drawn);
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(QPointF(10, 110), text);
        }
        {
            QPainter p(&filled);
            p.setRenderHint(QPainter::Antialiasing);
            p.fillPath(plat::TextOutline(font, text, QPointF(10, 110), &filled), Qt::black);
        }
        const int ink = outlineInk(drawn);
        ASSERT_GT(ink, 2000);
        int differ = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                differ += (qGray(drawn.pixel(x, y)) < 128) != (qGray(filled.pixel(x, y)) < 128);
        // Edges may fall a font unit apart; a lost bold or slant, a
        // misplaced glyph or baseline differs by far more.
        EXPECT_LT(differ, ink / 50) << differ << " of " << ink;
    }
}

// Small letters of the same fonts drawn in between (as a window's labels
// are) leave the outline as it was, to the last point.
TEST(TextOutline, TheSameWhateverWasDrawnBefore)
{
    const QFont font = outlineTestFont("DejaVu Sans", 16, true, false);
    const QString text = QStringLiteral("WORD 아트 라벨");
    const QPainterPath first = plat::TextOutline(font, text, QPointF(0, 0));
    ASSERT_FALSE(first.isEmpty());
    for (int pixels : {11, 13, 16, 20, 27}) {
        QImage scratch = outlineCanvas();
        {
            QPainter p(&scratch);
            p.setFont(outlineTestFont("DejaVu Sans", pixels, true, false));
            p.drawText(4, 60, text + QStringLiteral(" 인쇄"));
            // and Qt's own outline of the text read from the face it shares
            QPainterPath qtOwn;
            qtOwn.addText(0, 0, font, text);
        }
        EXPECT_EQ(plat::TextOutline(font, text, QPointF(0, 0)), first) << pixels;
    }
}

TEST(TextOutline, EmptyTextHasNoOutline)
{
    EXPECT_TRUE(plat::TextOutline(outlineTestFont("DejaVu Sans", 16, false, false), QString(), QPointF()).isEmpty());
}

} // namespace
