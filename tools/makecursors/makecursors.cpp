// Draws the drawing tools' cursors and writes them as Cur/<name>.cur into
// the folder given: an arrow with the tool's small sign beside it, the hot
// spot at the arrow's tip.
#include "platform/CursorFile.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

// The tip sits at (1, 1), which main passes as the hot spot; the white outline on the black fill
// keeps the arrow visible on dark and light ground.
void drawArrow(QPainter &p)
{
    QPainterPath arrow;
    arrow.moveTo(1, 1);
    arrow.lineTo(1, 17);
    arrow.lineTo(5, 13);
    arrow.lineTo(8, 20);
    arrow.lineTo(10, 19);
    arrow.lineTo(7, 12);
    arrow.lineTo(12, 12);
    arrow.closeSubpath();
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::black);
    p.drawPath(arrow);
}

// The sign in the lower right quarter (16..31).
void sign(QPainter &p, const std::function<void(QPainter &)> &draw)
{
    // save and restore keep the sign's pen, brush and antialiasing confined to draw.
    p.save();
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    // Only the sign is antialiased; the arrow, drawn before, keeps hard pixel edges.
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    p.restore();
}

QImage cursorImage(const std::function<void(QPainter &)> &draw)
{
    // Starting fully transparent, only the arrow and sign pixels come out opaque in the cursor.
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    drawArrow(p);
    sign(p, draw);
    return img;
}

void text(QPainter &p, const QString &s, int px)
{
    // If this family is missing, Qt picks a substitute, so the glyph can differ from machine to
    // machine.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(px);
    f.setBold(true);
    p.setFont(f);
    // The box spans x 14 to 30 and y 16 to 30; the white fill hides anything behind the letters.
    p.fillRect(QRect(14, 16, 17, 15), Qt::white);
    p.drawRect(QRect(14, 16, 17, 15));
    p.drawText(QRect(14, 16, 17, 15), Qt::AlignCenter, s);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Only the first argument is used; any extra ones are ignored.
    if (argc < 2) {
        std::fprintf(stderr, "usage: makecursors FOLDER\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    // mkpath's result is not checked; a missing folder shows up as the open error below.
    QDir().mkpath(dir);
    const auto bars = [](QPainter &p) {
        p.fillRect(QRect(14, 16, 17, 15), Qt::white);
        p.drawRect(QRect(14, 16, 17, 15));
        // Bars at multiples of 3 (18, 21, 27) are 1.6 px wide, the rest 1 px, giving the uneven
        // stripes of a barcode.
        for (int x : {16, 18, 21, 22, 25, 27, 29})
            p.fillRect(QRectF(x, 18, x % 3 ? 1 : 1.6, 11), Qt::black);
    };
    // Each name becomes the file <name>.cur, drawn with its sign function.
    const struct {
        const char *name;
        std::function<void(QPainter &)> draw;
    } cursors[] = {
        {"Text", [](QPainter &p) { text(p, QStringLiteral("A"), 12); }},
        {"Image", [](QPainter &p) {
             p.drawRect(QRect(14, 16, 17, 14));
             QPolygonF hill({QPointF(15, 29), QPointF(21, 21), QPointF(25, 26), QPointF(27, 24), QPointF(30, 29)});
             p.setBrush(Qt::black);
             p.drawPolygon(hill);
         }},
        {"Clipart", [](QPainter &p) {
             p.drawEllipse(QRectF(15, 17, 15, 13));
             p.setBrush(Qt::black);
             p.drawEllipse(QRectF(19, 21, 2, 2));
             p.drawEllipse(QRectF(24, 21, 2, 2));
         }},
        {"Barcode", bars},
        {"2DBarcode", [](QPainter &p) {
             p.fillRect(QRect(14, 16, 16, 16), Qt::white);
             p.drawRect(QRect(14, 16, 16, 16));
             // This is a 4 by 4 grid of 3 px cells, filled where (i * 7 + i / 4) % 3 is nonzero.
             // For example, i = 0 stays empty and i = 1 gives 7 % 3 = 1, so filled.
             for (int i = 0; i < 16; ++i)
                 if ((i * 7 + i / 4) % 3)
                     p.fillRect(QRect(16 + (i % 4) * 3, 18 + (i / 4) * 3, 3, 3), Qt::black);
         }},
        {"ZipCode", [](QPainter &p) {
             // These are eight 1 px bars 2 px apart, alternating 12 high from y 18 and 8 high from
             // y 22, so all end at y 30.
             for (int i = 0; i < 8; ++i)
                 p.fillRect(QRect(14 + i * 2, i % 2 ? 22 : 18, 1, i % 2 ? 8 : 12), Qt::black);
         }},
        {"ZipBarcode", [](QPainter &p) {
             // The sign is drawn exactly as for ZipCode.
             for (int i = 0; i < 8; ++i)
                 p.fillRect(QRect(14 + i * 2, i % 2 ? 22 : 18, 1, i % 2 ? 8 : 12), Qt::black);
         }},
        {"PostBox", [](QPainter &p) {
             // These are three 5 by 7 boxes, 6 px apart.
             for (int i = 0; i < 3; ++i)
                 p.drawRect(QRect(14 + i * 6, 20, 5, 7));
         }},
        {"Zipcode", [](QPainter &p) {
             // The sign is drawn exactly as for PostBox.
             for (int i = 0; i < 3; ++i)
                 p.drawRect(QRect(14 + i * 6, 20, 5, 7));
         }},
        {"Gradient", [](QPainter &p) {
             // The gradient runs horizontally from white at x 14 to black at x 31; it fills the
             // rectangle while the pen draws the outline.
             QLinearGradient g(14, 0, 31, 0);
             g.setColorAt(0, Qt::white);
             g.setColorAt(1, Qt::black);
             p.setBrush(g);
             p.drawRect(QRect(14, 17, 17, 13));
         }},
        {"WordArt", [](QPainter &p) { text(p, QStringLiteral("W"), 12); }},
        {"Serial", [](QPainter &p) { text(p, QStringLiteral("12"), 10); }},
        {"Shape", [](QPainter &p) {
             p.drawRect(QRect(14, 17, 10, 9));
             p.drawEllipse(QRect(20, 21, 11, 10));
         }},
        {"TextArt", [](QPainter &p) {
             p.drawEllipse(QRectF(14.5, 16.5, 16, 14));
             // Qt takes angles in sixteenths of a degree: the arc starts at 20 degrees and spans
             // 140.
             p.drawArc(QRectF(17.5, 19.5, 10, 8), 20 * 16, 140 * 16);
             p.drawEllipse(QRectF(21.5, 22.5, 2, 2));
         }},
        {"ZOOMINOUT", [](QPainter &p) {
             p.drawEllipse(QRectF(14.5, 16.5, 11, 11));
             p.drawLine(QPointF(17, 22), QPointF(23, 22));
             p.drawLine(QPointF(20, 19), QPointF(20, 25));
             // A thicker pen draws the magnifier's handle from the lens toward the corner.
             p.setPen(QPen(Qt::black, 2.5));
             p.drawLine(QPointF(24.5, 26.5), QPointF(30, 31));
         }},
        {"Table", [](QPainter &p) {
             p.drawRect(QRect(14, 17, 17, 13));
             p.drawLine(14, 23, 31, 23);
             p.drawLine(22, 17, 22, 30);
         }},
    };
    for (const auto &c : cursors) {
        QFile f(dir + QLatin1Char('/') + QLatin1String(c.name) + QStringLiteral(".cur"));
        // The hot spot (1, 1) is the arrow's tip from drawArrow.
        if (!f.open(QIODevice::WriteOnly) || f.write(plat::WriteCursorFile(cursorImage(c.draw), QPoint(1, 1))) < 0) {
            std::fprintf(stderr, "makecursors: cannot write %s\n", qPrintable(f.fileName()));
            return 1;
        }
    }
    return 0;
}
