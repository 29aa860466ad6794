#include "platform/TextOutline.h"

#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <map>
#include <vector>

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
    // pixels: the font's size; scale: the painter's (a word art's letters
    // are small ones stretched over a print; Qt makes small letters bold
    // itself, large ones not).
    const struct {
        const char *family;
        bool bold, italic;
        const char *text;
        int pixels;
        double scale;
    } cases[] = {
        {"DejaVu Sans", false, false, "Label 라벨 2026", 90, 1},
        {"DejaVu Sans", true, false, "WORD 아트", 90, 1},
        {"NanumGothic", true, false, "소르반 Sorvane", 90, 1},
        {"Nimbus Sans", false, true, "Sorvane", 90, 1},
        {"DejaVu Serif", true, true, "Jacket 자켓", 90, 1},
        // Only a slanted medium face: made bold (when small) by Qt.
        {"Z003", true, false, "Zapf", 90, 1},
        {"Z003", true, false, "Zapf", 15, 6},
        // No slanted face: slanted by Qt.
        {"NanumMyeongjo", false, true, "바탕 글자", 90, 1},
        {"NanumMyeongjo", false, true, "바탕 글자", 15, 6},
        // Its Korean letter slanted, or a lighter face made bold, by Qt.
        {"URW Bookman", false, true, "글0 Book", 15, 6},
        {"URW Bookman", true, false, "글0 Book", 15, 6},
        {"P052", true, true, "글0 Roman", 15, 6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.family << " " << c.pixels << " px");
        const QFont font = outlineTestFont(c.family, c.pixels, c.bold, c.italic);
        const QString text = QString::fromUtf8(c.text);
        const QPointF at(10 / c.scale, 110 / c.scale);
        QImage drawn = outlineCanvas(), filled = outlineCanvas();
        {
            QPainter p(&drawn);
            p.scale(c.scale, c.scale);
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(at, text);
        }
        {
            QPainter p(&filled);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(c.scale, c.scale);
            p.fillPath(plat::TextOutline(font, text, at, &filled), Qt::black);
        }
        const int ink = outlineInk(drawn);
        ASSERT_GT(ink, 2000);
        int differ = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                differ += (qGray(drawn.pixel(x, y)) < 128) != (qGray(filled.pixel(x, y)) < 128);
        // Edges may fall a font unit apart (further when stretched: Qt
        // hints the small letters it stretches); a lost bold or slant, a
        // misplaced glyph or baseline differs by far more.
        EXPECT_LT(differ, ink / (c.scale == 1 ? 50 : 25)) << differ << " of " << ink;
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

// Big-endian numbers for a font file.
void outlinePut16(QByteArray &b, quint16 v)
{
    char c[2];
    qToBigEndian(v, c);
    b.append(c, 2);
}

void outlinePut32(QByteArray &b, quint32 v)
{
    char c[4];
    qToBigEndian(v, c);
    b.append(c, 4);
}

// A 'name' table naming a regular face of family.
QByteArray outlineNameTable(const QString &family)
{
    const std::pair<quint16, QString> names[] = {
        {1, family}, {2, QStringLiteral("Regular")}, {4, family}, {6, QString(family).remove(QLatin1Char(' '))}};
    QByteArray records, strings;
    for (const auto &[id, text] : names) {
        QByteArray utf16;
        for (QChar ch : text)
            outlinePut16(utf16, ch.unicode());
        for (quint16 v : {quint16(3), quint16(1), quint16(0x409), id, quint16(utf16.size()), quint16(strings.size())})
            outlinePut16(records, v);
        strings += utf16;
    }
    QByteArray table;
    outlinePut16(table, 0);
    outlinePut16(table, quint16(std::size(names)));
    outlinePut16(table, quint16(6 + records.size()));
    return table + records + strings;
}

// A font collection (.ttc) of the faces of the font file ttf named
// families[i], sharing all its tables but their names.
QByteArray outlineCollection(const QByteArray &ttf, const QStringList &families)
{
    const auto at32 = [&](qsizetype i) { return qFromBigEndian<quint32>(ttf.constData() + i); };
    const int tables = qFromBigEndian<quint16>(ttf.constData() + 4);
    const qsizetype header = 12 + 4 * families.size(), directory = 12 + 16 * tables;
    const qsizetype start = header + directory * families.size();
    QByteArray data;
    std::map<QByteArray, quint32> placed;
    std::vector<std::pair<quint32, quint32>> names;
    const auto append = [&](const QByteArray &table) {
        const auto offset = quint32(start + data.size());
        data += table;
        while (data.size() % 4)
            data.append('\0');
        return offset;
    };
    for (int t = 0; t < tables; ++t)
        if (ttf.mid(12 + 16 * t, 4) != "name")
            placed[ttf.mid(12 + 16 * t, 4)] = append(ttf.mid(at32(12 + 16 * t + 8), at32(12 + 16 * t + 12)));
    for (const QString &family : families) {
        const QByteArray name = outlineNameTable(family);
        names.emplace_back(append(name), quint32(name.size()));
    }
    QByteArray out("ttcf");
    outlinePut16(out, 1);
    outlinePut16(out, 0);
    outlinePut32(out, quint32(families.size()));
    for (qsizetype i = 0; i < families.size(); ++i)
        outlinePut32(out, quint32(header + directory * i));
    for (qsizetype i = 0; i < families.size(); ++i) {
        out += ttf.left(12);
        for (int t = 0; t < tables; ++t) {
            const QByteArray tag = ttf.mid(12 + 16 * t, 4);
            out += tag;
            outlinePut32(out, at32(12 + 16 * t + 4));
            const bool name = tag == "name";
            outlinePut32(out, name ? names[i].first : placed[tag]);
            outlinePut32(out, name ? names[i].second : at32(12 + 16 * t + 12));
        }
    }
    return out + data;
}

// A face of a collection that is not its first, made of NanumGothic: the
// family "VL Outline Collection B" while it lives.
class OutlineCollectionFace {
public:
    OutlineCollectionFace()
    {
        QFile nanum(QStringLiteral("/usr/share/fonts/truetype/nanum/NanumGothic.ttf"));
        if (!nanum.open(QIODevice::ReadOnly))
            return;
        QFile ttc(m_dir.filePath(QStringLiteral("outline.ttc")));
        if (!ttc.open(QIODevice::WriteOnly))
            return;
        ttc.write(outlineCollection(nanum.readAll(), {QStringLiteral("VL Outline Collection A"), family()}));
        ttc.close();
        m_id = QFontDatabase::addApplicationFont(ttc.fileName());
    }
    ~OutlineCollectionFace()
    {
        if (m_id >= 0)
            QFontDatabase::removeApplicationFont(m_id);
    }
    bool loaded() const { return m_id >= 0 && QFontDatabase::applicationFontFamilies(m_id).contains(family()); }
    static QString family() { return QStringLiteral("VL Outline Collection B"); }

private:
    QTemporaryDir m_dir;
    int m_id = -1;
};

// A word art's letters at its size on the screen read again after small
// letters of the same fonts were drawn and more texts were outlined than
// are kept: the same outline to the last point. Letters of a fallback font
// that Qt slants or makes bold itself and faces of a collection included.
TEST(TextOutline, TheSameAfterOtherDrawingAndManyOtherTexts)
{
    OutlineCollectionFace collection;
    ASSERT_TRUE(collection.loaded());
    // The Korean letter is read from a fallback font: NanumGothic, or the
    // collection's face named after the Latin font.
    const struct {
        const char *family;
        bool bold, italic;
        bool fromCollection;
    } cases[] = {
        {"URW Bookman", false, false, false}, {"URW Bookman", true, false, false},
        {"URW Bookman", false, true, false},  {"P052", false, false, false},
        {"P052", true, false, false},         {"P052", false, true, false},
        {"URW Bookman", false, true, true},   {"P052", true, false, true},
    };
    const QString text = QStringLiteral("글0");
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.family << (c.bold ? " bold" : "") << (c.italic ? " italic" : "")
                                        << (c.fromCollection ? ", collection" : ""));
        const auto fontOf = [&](int pixels) {
            QFont f = outlineTestFont(c.family, pixels, c.bold, c.italic);
            if (c.fromCollection)
                f.setFamilies({QString::fromUtf8(c.family), OutlineCollectionFace::family()});
            return f;
        };
        const QFont font = fontOf(16);
        const QPainterPath first = plat::TextOutline(font, text, QPointF(0, 0));
        ASSERT_FALSE(first.isEmpty());
        QImage scratch = outlineCanvas();
        {
            QPainter p(&scratch);
            for (int pixels : {9, 11, 13, 16, 20}) {
                p.setFont(fontOf(pixels));
                p.drawText(QPointF(4 + pixels / 7.0, 60), text + QStringLiteral(" 라벨 인쇄 0123"));
            }
        }
        for (int i = 0; i < 40; ++i)
            plat::TextOutline(font, QStringLiteral("라벨 %1").arg(i), QPointF(0, 0));
        EXPECT_EQ(plat::TextOutline(font, text, QPointF(0, 0)), first);
    }
}

// The outline of a kerned pair is laid out as the font asks, read after the
// same text in the same font without kerning and before it.
TEST(TextOutline, KernedAsTheFontAsks)
{
    const QString text = QStringLiteral("AVATAR To");
    QFont plain = outlineTestFont("DejaVu Sans", 40, false, false), kerned = plain;
    kerned.setKerning(true);
    const auto width = [&](const QFont &f) {
        QPainterPath qtOwn;
        qtOwn.addText(0, 0, f, text);
        return qtOwn.boundingRect().right();
    };
    ASSERT_GT(width(plain) - width(kerned), 4);
    for (const QFont &f : {plain, kerned, plain})
        EXPECT_NEAR(plat::TextOutline(f, text, QPointF(0, 0)).boundingRect().right(), width(f), 0.5)
            << (f.kerning() ? "kerned" : "not kerned");
}

TEST(TextOutline, EmptyTextHasNoOutline)
{
    EXPECT_TRUE(plat::TextOutline(outlineTestFont("DejaVu Sans", 16, false, false), QString(), QPointF()).isEmpty());
}

} // namespace
