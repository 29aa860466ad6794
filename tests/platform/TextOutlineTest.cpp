#include "platform/TextOutline.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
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

// How far the outline of text in font, filled, is from what
// QPainter::drawText draws, both under a painter scaled by scale: the
// pixels inked by one alone, and the ink drawText puts down.
struct OutlineAgainstDrawText {
    int differ = 0, ink = 0;
};

OutlineAgainstDrawText outlineAgainstDrawText(const QFont &font, const QString &text, double scale)
{
    const QPointF at(10 / scale, 110 / scale);
    QImage drawn = outlineCanvas(), filled = outlineCanvas();
    {
        QPainter p(&drawn);
        p.scale(scale, scale);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(at, text);
    }
    {
        QPainter p(&filled);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.fillPath(plat::TextOutline(font, text, at, &filled), Qt::black);
    }
    OutlineAgainstDrawText r;
    r.ink = outlineInk(drawn);
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            r.differ += (qGray(drawn.pixel(x, y)) < 128) != (qGray(filled.pixel(x, y)) < 128);
    return r;
}

// Edges may fall a font unit apart (further when stretched: Qt hints the
// small letters it stretches); a lost bold or slant, a misplaced glyph or
// baseline, another face's letters differ by far more.
void expectCoversDrawText(const QFont &font, const QString &text, double scale)
{
    const OutlineAgainstDrawText r = outlineAgainstDrawText(font, text, scale);
    ASSERT_GT(r.ink, 2000);
    EXPECT_LT(r.differ, r.ink / (scale == 1 ? 50 : 25)) << r.differ << " of " << r.ink;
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
        // A TrueType face without a bold one: made bold by Qt when small,
        // drawn as it is when large.
        {"DejaVu Math TeX Gyre", true, false, "Math 2026", 15, 6},
        {"DejaVu Math TeX Gyre", true, false, "Math 2026", 90, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.family << " " << c.pixels << " px");
        const QFont font = outlineTestFont(c.family, c.pixels, c.bold, c.italic);
        // The family itself, not a substitute (tools/setup.sh installs it).
        ASSERT_TRUE(QFontInfo(font).family().startsWith(QString::fromUtf8(c.family))) << QFontInfo(font).family().toStdString();
        expectCoversDrawText(font, QString::fromUtf8(c.text), c.scale);
    }
}

// Fonts alike but for their fallback families (their first one missing) set
// their letters in different faces: each text takes its own outline,
// whichever is read first.
TEST(TextOutline, FontsOfOtherFallbackFamiliesKeepTheirOwnOutlines)
{
    const QString text = QStringLiteral("WORD 아트 라벨");
    const QString none = QStringLiteral("VL No Such Face");
    QFont gothic = outlineTestFont("VL No Such Face", 90, false, false), myeongjo = gothic;
    gothic.setFamilies({none, QStringLiteral("NanumGothic")});
    myeongjo.setFamilies({none, QStringLiteral("NanumMyeongjo")});
    for (const auto &[first, second] : {std::pair{gothic, myeongjo}, std::pair{myeongjo, gothic}}) {
        SCOPED_TRACE(first.families().join(QLatin1Char(',')).toStdString() + " first");
        const QPainterPath a = plat::TextOutline(first, text, QPointF(0, 0));
        const QPainterPath b = plat::TextOutline(second, text, QPointF(0, 0));
        EXPECT_NE(a, b);
        expectCoversDrawText(first, text, 1);
        expectCoversDrawText(second, text, 1);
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

// A font collection (.ttc) of faces, each the tables of its font file but
// its 'name' table, which names it family; tables alike in bytes are stored
// once, as collections store them. sharedHead: every face takes the first
// face's 'head' table (faces whose glyphs differ may share it).
QByteArray outlineCollection(const QList<std::pair<QByteArray, QString>> &faces, bool sharedHead = false)
{
    struct Table {
        QByteArray tag;
        quint32 checksum;
        QByteArray bytes;
    };
    std::vector<std::vector<Table>> tables;
    for (const auto &[ttf, family] : faces) {
        const auto at32 = [&ttf](qsizetype i) { return qFromBigEndian<quint32>(ttf.constData() + i); };
        std::vector<Table> own;
        for (int t = 0; t < qFromBigEndian<quint16>(ttf.constData() + 4); ++t) {
            const QByteArray tag = ttf.mid(12 + 16 * t, 4);
            QByteArray bytes = tag == "name" ? outlineNameTable(family) : ttf.mid(at32(12 + 16 * t + 8), at32(12 + 16 * t + 12));
            own.push_back({tag, at32(12 + 16 * t + 4), bytes});
        }
        tables.push_back(own);
    }
    if (sharedHead)
        for (auto &own : tables)
            for (Table &t : own)
                if (t.tag == "head")
                    for (const Table &first : tables[0])
                        if (first.tag == "head")
                            t = first;
    const qsizetype count = qsizetype(faces.size());
    qsizetype start = 12 + 4 * count;
    for (const auto &own : tables)
        start += 12 + 16 * qsizetype(own.size());
    QByteArray data;
    std::map<QByteArray, quint32> placed;
    const auto place = [&](const QByteArray &bytes) {
        if (const auto it = placed.find(bytes); it != placed.end())
            return it->second;
        const auto offset = quint32(start + data.size());
        data += bytes;
        while (data.size() % 4)
            data.append('\0');
        placed.emplace(bytes, offset);
        return offset;
    };
    QByteArray out("ttcf");
    outlinePut16(out, 1);
    outlinePut16(out, 0);
    outlinePut32(out, quint32(count));
    qsizetype directory = 12 + 4 * count;
    for (const auto &own : tables) {
        outlinePut32(out, quint32(directory));
        directory += 12 + 16 * qsizetype(own.size());
    }
    for (qsizetype i = 0; i < count; ++i) {
        out += faces[i].first.left(12);
        for (const Table &t : tables[size_t(i)]) {
            out += t.tag;
            outlinePut32(out, t.checksum);
            outlinePut32(out, place(t.bytes));
            outlinePut32(out, quint32(t.bytes.size()));
        }
    }
    return out + data;
}

// Faces of a collection of our own while it lives (the family of each
// face its name), made of font files.
class OutlineCollection {
public:
    OutlineCollection(const QList<std::pair<const char *, QString>> &faces, bool sharedHead = false)
    {
        QList<std::pair<QByteArray, QString>> files;
        for (const auto &[path, family] : faces) {
            QFile file(QString::fromUtf8(path));
            if (!file.open(QIODevice::ReadOnly))
                return;
            files.append({file.readAll(), family});
            m_families << family;
        }
        QFile ttc(m_dir.filePath(QStringLiteral("outline.ttc")));
        if (!ttc.open(QIODevice::WriteOnly))
            return;
        ttc.write(outlineCollection(files, sharedHead));
        ttc.close();
        m_id = QFontDatabase::addApplicationFont(ttc.fileName());
    }
    ~OutlineCollection()
    {
        if (m_id >= 0)
            QFontDatabase::removeApplicationFont(m_id);
    }
    bool loaded() const
    {
        if (m_id < 0)
            return false;
        const QStringList listed = QFontDatabase::applicationFontFamilies(m_id);
        return std::all_of(m_families.begin(), m_families.end(), [&](const QString &f) { return listed.contains(f); });
    }

private:
    QTemporaryDir m_dir;
    QStringList m_families;
    int m_id = -1;
};

constexpr const char *kNanumGothicFile = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";

// A face of a collection that is not its first, made of NanumGothic: the
// family "VL Outline Collection B" while it lives.
class OutlineCollectionFace : public OutlineCollection {
public:
    OutlineCollectionFace()
        : OutlineCollection({{kNanumGothicFile, QStringLiteral("VL Outline Collection A")}, {kNanumGothicFile, family()}})
    {
    }
    static QString family() { return QStringLiteral("VL Outline Collection B"); }
};

// The second face of a collection whose faces have other glyphs but one
// 'head' table: its letters are its own, not the first face's.
TEST(TextOutline, AFaceOfACollectionTakesItsOwnLetters)
{
    const QString first = QStringLiteral("VL Outline Pair A"), second = QStringLiteral("VL Outline Pair B");
    OutlineCollection pair({{kNanumGothicFile, first}, {"/usr/share/fonts/truetype/nanum/NanumBarunGothic.ttf", second}},
                           true);
    ASSERT_TRUE(pair.loaded());
    for (const QString &family : {second, first}) {
        SCOPED_TRACE(family.toStdString());
        QFont font(family);
        font.setPixelSize(90);
        font.setKerning(false);
        expectCoversDrawText(font, QStringLiteral("바른 글자 Barun"), 1);
    }
}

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
