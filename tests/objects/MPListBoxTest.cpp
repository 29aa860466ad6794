// The track list: auto size, row gap and alignment on the pixels, the
// opaque background and its inset, one drawing routine for screen and
// rendering, and its component stream against bytes written by Free
// Pascal's TWriter (tests/objects/fpc/MPListBox.pas).
#include "objects/QV_MPListBox.h"
#include "common/CanvasTestUtil.h"
#include "platform/Canvas.h"
#include "platform/PublishedProperties.h"
#include "sheet/WorkLabel.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

using canvastest::blank;
using canvastest::inkBox;
using canvastest::px;

// Wraps a list box with fixed bounds, font and lines, so measured sizes stay the same between
// runs.
struct List {
    TQV_MPListBox l;
    explicit List(const QStringList &lines, int w = 200, int h = 120)
    {
        l.SetBounds(0, 0, w, h);
        l.Font().SetName(QString::fromLatin1(canvastest::kFont));
        l.Font().SetSize(12);
        l.Font().SetColor(plat::clBlack);
        l.SetWWTMemo(lines);
    }
    QImage paint()
    {
        // Paints the list at the origin of a blank picture of its own size.
        QImage img = blank(l.Width(), l.Height());
        QPainter p(&img);
        l.PaintTo(p, 0, 0);
        return img;
    }
    // Measures with the list's font on a separate canvas, so the expectations use the same text
    // widths as the list.
    int width(const QString &s) const
    {
        plat::MeasureCanvas mc;
        mc.Font() = l.Font();
        return mc.TextWidth(s);
    }
    int height() const
    {
        plat::MeasureCanvas mc;
        mc.Font() = l.Font();
        // "Qqy" holds a capital and descenders, so its height spans a full line.
        return mc.TextHeight(QStringLiteral("Qqy"));
    }
};

TEST(MPListBox, StartsAsThePartsOfTheObjectSay)
{
    TQV_MPListBox l;
    EXPECT_EQ(l.BoundsRect(), QRect(0, 0, 100, 100));
    EXPECT_TRUE(l.Transparent());
    EXPECT_EQ(l.Font().Name(), QStringLiteral("Arial"));
    EXPECT_EQ(l.Font().Style(), 0);
    EXPECT_EQ(l.BevelWidth(), 1);
    EXPECT_EQ(l.BevelColor(), plat::clBlack);
    EXPECT_EQ(l.AlignMent(), taLeftJustify);
    EXPECT_FALSE(l.AutoSize());
}

TEST(MPListBox, AutoSizeTakesTheWidestLineAndTheRowGaps)
{
    struct Row {
        const char *name;
        QStringList lines;
        int rowGap;
    };
    const Row rows[] = {
        {"one line", {QStringLiteral("01 Spring.mp3")}, 0},
        {"second line wider by less than Q", {QStringLiteral("abcd"), QStringLiteral("abcde")}, 0},
        {"much wider second line", {QStringLiteral("a"), QStringLiteral("a much longer track name")}, 0},
        {"three lines with a gap of 5", {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}, 5},
    };
    for (const Row &row : rows) {
        List t(row.lines);
        t.l.SetRowGap(row.rowGap);
        t.l.SetAutoSize(true);
        // Widest line as the list measures it: a line counts only when it is
        // wider than the previous width with its "Q".
        int widest = 0;
        for (const QString &s : row.lines)
            if (t.width(s) > widest)
                widest = t.width(s) + t.width(QStringLiteral("Q"));
        const int n = int(row.lines.size());
        // 12 / 3 adds 4 pixels, to the width here and to the height below.
        EXPECT_EQ(t.l.Width(), widest + 12 / 3) << row.name;
        // Three lines with gap 5 give 3 line heights + 10 + 4.
        EXPECT_EQ(t.l.Height(), n * t.height() + (n - 1) * row.rowGap + 12 / 3) << row.name;
        // Nothing of the last line is cut.
        const QImage img = t.paint();
        const QRect ink = inkBox(img);
        // The ink must end above the last pixel row, so the bottom line is drawn in full.
        EXPECT_LT(ink.bottom(), t.l.Height() - 1) << row.name;
    }
    List w({QStringLiteral("abcd"), QStringLiteral("abcde")});
    w.l.SetAutoSize(true);
    // Precondition of the case: the difference must be smaller than one Q, or the rule it checks
    // would not apply.
    ASSERT_LT(w.width(QStringLiteral("abcde")) - w.width(QStringLiteral("abcd")), w.width(QStringLiteral("Q")));
    EXPECT_EQ(w.l.Width(), w.width(QStringLiteral("abcd")) + w.width(QStringLiteral("Q")) + 4);
}

TEST(MPListBox, AnEmptyListKeepsItsSizeAndPaintsOnlyItsBackground)
{
    List t({}, 80, 40);
    t.l.SetAutoSize(true);
    // An empty list under auto size keeps the 80 x 40 it was given.
    EXPECT_EQ(t.l.BoundsRect(), QRect(0, 0, 80, 40));
    // A transparent empty list paints nothing at all.
    EXPECT_TRUE(inkBox(t.paint()).isNull());
    t.l.SetTransparent(false);
    t.l.Brush().SetColor(plat::clYellow);
    const QImage img = t.paint();
    EXPECT_EQ(px(img, 1, 1), plat::clYellow);
    EXPECT_EQ(px(img, 78, 38), plat::clYellow);
    // The fill leaves the outer pixel row and column of each side.
    EXPECT_EQ(px(img, 0, 0), plat::clWhite);
    EXPECT_EQ(px(img, 79, 39), plat::clWhite);
    EXPECT_EQ(t.l.BoundsRect(), QRect(0, 0, 80, 40));
}

TEST(MPListBox, LinesStandByTheirAlignmentInsideTheInset)
{
    struct Row {
        const char *name;
        TAlignment alignment;
        bool transparent;
    };
    const Row rows[] = {
        {"left, transparent", taLeftJustify, true},   {"left, opaque", taLeftJustify, false},
        {"right, transparent", taRightJustify, true}, {"right, opaque", taRightJustify, false},
        {"centre, transparent", taCenter, true},      {"centre, opaque", taCenter, false},
    };
    for (const Row &row : rows) {
        List t({QStringLiteral("IIII")}, 200, 40);
        t.l.SetTransparent(row.transparent);
        t.l.Brush().SetColor(plat::clWhite);
        t.l.SetBevelWidth(3);
        t.l.SetAlignMent(row.alignment);
        // An opaque list insets its text by the bevel width 3; a transparent one by nothing.
        const int inset = row.transparent ? 0 : 3;
        const QRect ink = inkBox(t.paint());
        ASSERT_FALSE(ink.isNull()) << row.name;
        const int textWidth = t.width(QStringLiteral("IIII"));
        switch (row.alignment) {
        case taLeftJustify:
            EXPECT_GE(ink.left(), inset) << row.name;
            // Allows up to 3 pixels between the inset and the first ink.
            EXPECT_LE(ink.left(), inset + 3) << row.name;
            break;
        case taRightJustify:
            EXPECT_LE(ink.right(), 200 - inset) << row.name;
            EXPECT_GE(ink.right(), 200 - inset - 4) << row.name;
            break;
        case taCenter:
            // The ink centre must lie within 2 pixels of the middle column 100.
            EXPECT_LE(std::abs((ink.left() + ink.right()) / 2 - 100), 2) << row.name;
            break;
        }
        // The ink is never wider than the measured text.
        EXPECT_LE(ink.width(), textWidth) << row.name;
        EXPECT_GE(ink.top(), inset) << row.name;
    }
}

TEST(MPListBox, RowGapMovesEachLineFurtherDown)
{
    const auto lastLineTop = [](int gap) {
        // Two empty lines before "X", so the X line has two row gaps above it.
        List t({QString(), QString(), QStringLiteral("X")});
        t.l.SetRowGap(gap);
        return inkBox(t.paint()).top();
    };
    // Gap 5 twice moves the third line down by 10.
    EXPECT_EQ(lastLineTop(5) - lastLineTop(0), 10);
    List t({QString(), QStringLiteral("X")});
    const int pitch = t.height();
    // With gap 0, moving "X" from the second to the third line moves it by one line height.
    EXPECT_EQ(lastLineTop(0) - inkBox(t.paint()).top(), pitch);
}

TEST(MPListBox, BevelWidthAndThePenMirrorEachOther)
{
    TQV_MPListBox l;
    l.SetBevelWidth(3);
    // The bevel setters write to the pen, and the pen setters below are read back through the
    // bevel getters.
    EXPECT_EQ(l.Pen().Width(), 3);
    l.SetBevelColor(plat::clRed);
    EXPECT_EQ(l.Pen().Color(), plat::clRed);
    l.Pen().SetWidth(5);
    l.Pen().SetColor(plat::clBlue);
    EXPECT_EQ(l.BevelWidth(), 5);
    EXPECT_EQ(l.BevelColor(), plat::clBlue);
    plat::TPen pen;
    pen.SetWidth(2);
    pen.SetColor(plat::clGreen);
    // SetPen carries width and colour over to the bevel too.
    l.SetPen(pen);
    EXPECT_EQ(l.BevelWidth(), 2);
    EXPECT_EQ(l.BevelColor(), plat::clGreen);
}

TEST(MPListBox, ScreenAndRenderingDrawTheSamePixels)
{
    for (TAlignment alignment : {taLeftJustify, taRightJustify, taCenter}) {
        List t({QStringLiteral("01 봄날의 노래.mp3"), QStringLiteral("02 Rain.mp3"), QStringLiteral("03 끝")}, 180, 90);
        t.l.SetTransparent(false);
        t.l.Brush().SetColor(plat::clYellow);
        t.l.SetRowGap(3);
        t.l.SetAlignMent(alignment);
        const QImage screen = t.paint();
        QImage rendered = blank(180, 90);
        {
            plat::Canvas c(&rendered);
            TQV_WorkLabel work;
            t.l.DrawComposed(c, QRect(0, 0, 180, 90), SheetComposeContext{work, QString()});
        }
        // The screen painting and the composed rendering must agree pixel for pixel.
        EXPECT_EQ(screen, rendered) << int(alignment);
        // The metafile takes the list's 180 x 90 bounds.
        const plat::Metafile &m = t.l.RenderToMetafile();
        EXPECT_EQ(m.Width(), 180);
        EXPECT_EQ(m.Height(), 90);
    }
}

// Written by tests/objects/fpc/MPListBox.pas.
const QByteArray kFpcList = QByteArray::fromHex(
    "545046300D5451565F4D504C697374426F780A4D504C697374426F7831044C656674021403546F70021E05576964746803960006"
    "486569676874023C09416C69676E4D656E74070E746152696768744A7573746966790C466F6E742E43686172736574070F48414E"
    "4745554C5F434841525345540A466F6E742E436F6C6F72070C636C57696E646F77546578740B466F6E742E48656967687402F009"
    "466F6E742E4E616D650605417269616C0A466F6E742E5374796C650B066673426F6C64000A506172656E74466F6E74080B547261"
    "6E73706172656E74080F5757544D656D6F2E537472696E677301060D303120537072696E672E6D7033060B3032205261696E2E6D"
    "703300066D704C6566740500000000000000A000400950656E2E436F6C6F720705636C5265640950656E2E576964746802030B42"
    "727573682E436F6C6F720708636C59656C6C6F7706526F7747617002040A426576656C576964746802030A426576656C436F6C6F"
    "720705636C5265640C496D7369466F6E7453697A650500000000000000C002400000");

TEST(MPListBox, StreamMatchesFreePascalsWriterByteForByte)
{
    TQV_MPListBox read;
    // Reads the stream written by the Free Pascal program and checks each property read from it.
    plat::componentFromBytes(kFpcList, &read);
    EXPECT_EQ(read.name(), QStringLiteral("MPListBox1"));
    EXPECT_EQ(read.BoundsRect(), QRect(20, 30, 150, 60));
    EXPECT_EQ(read.AlignMent(), taRightJustify);
    EXPECT_EQ(read.Font().Charset(), 129);
    EXPECT_EQ(read.Font().Height(), -16);
    EXPECT_TRUE(read.Font().hasStyle(plat::fsBold));
    EXPECT_FALSE(read.Transparent());
    EXPECT_EQ(read.WWTMemo(), QStringList({QStringLiteral("01 Spring.mp3"), QStringLiteral("02 Rain.mp3")}));
    EXPECT_DOUBLE_EQ(read.mpLeft(), 2.5);
    EXPECT_EQ(read.Pen().Color(), plat::clRed);
    EXPECT_EQ(read.Pen().Width(), 3);
    EXPECT_EQ(read.Brush().Color(), plat::clYellow);
    EXPECT_EQ(read.RowGap(), 4);
    EXPECT_EQ(read.BevelWidth(), 3);
    EXPECT_EQ(read.BevelColor(), plat::clRed);
    EXPECT_DOUBLE_EQ(read.ImsiFontSize(), 12.0);

    TQV_MPListBox made;
    made.setName(QStringLiteral("MPListBox1"));
    made.SetBounds(20, 30, 150, 60);
    made.SetAlignMent(taRightJustify);
    made.Font().SetCharset(129);
    made.Font().SetColor(plat::clWindowText);
    made.Font().SetHeight(-16);
    made.Font().SetName(QStringLiteral("Arial"));
    made.Font().SetStyle(plat::fontStyleBit(plat::fsBold));
    made.SetTransparent(false);
    made.SetWWTMemo({QStringLiteral("01 Spring.mp3"), QStringLiteral("02 Rain.mp3")});
    made.SetmpLeft(2.5);
    // BevelWidth and BevelColor are not set here; they follow the pen, as the mirror test shows.
    made.Pen().SetColor(plat::clRed);
    made.Pen().SetWidth(3);
    made.Brush().SetColor(plat::clYellow);
    made.SetRowGap(4);
    made.SetImsiFontSize(12);
    // Comparing upper-case hex makes a failure show readable differing bytes.
    EXPECT_EQ(plat::componentToBytes(made).toHex().toUpper(), kFpcList.toHex().toUpper());
    // A read and rewritten list gives the same bytes back.
    EXPECT_EQ(plat::componentToBytes(read), kFpcList);
}

TEST(MPListBox, StreamKeepsTheDefaultsThatReadersRelyOn)
{
    TQV_MPListBox l;
    const QByteArray bytes = plat::componentToBytes(l);
    // BevelWidth 1 is stored (its declared default is 0), and so is a
    // transparent list's Transparent; no event property is written.
    for (const char *name : {"BevelWidth", "BevelColor", "RowGap", "Transparent", "Font.Name"})
        EXPECT_TRUE(bytes.contains(name)) << name;
    // Event properties, AutoSize and ImsiFontSize do not appear in a default list's stream.
    for (const char *name : {"Onclick", "OnmouseMove", "AutoSize", "ImsiFontSize"})
        EXPECT_FALSE(bytes.contains(name)) << name;
    TQV_MPListBox opaque;
    opaque.SetTransparent(false);
    TQV_MPListBox back;
    // Round trip of an opaque list: Transparent false survives writing and reading.
    plat::componentFromBytes(plat::componentToBytes(opaque), &back);
    EXPECT_FALSE(back.Transparent());
}

TEST(MPListBox, EventPropertiesOfAStreamAreReadAndLeftUnset)
{
    // Builds one property: a one-byte name length, the name, the value-type byte 7, then a
    // one-byte value length and the value.
    const auto ident = [](const char *name, const char *value) {
        QByteArray p;
        p += char(qstrlen(name));
        p += name;
        p += char(7);
        p += char(qstrlen(value));
        p += value;
        return p;
    };
    // Drops the stream's last two bytes, which are zero, adds the two event properties, then puts
    // two zero bytes back.
    QByteArray bytes = kFpcList.chopped(2) + ident("Onclick", "ListClick") + ident("OnmouseMove", "ListMove")
                       + QByteArray(2, '\0');
    TQV_MPListBox l;
    plat::componentFromBytes(bytes, &l);
    EXPECT_EQ(l.RowGap(), 4);
    // The event names are read but no handler is bound.
    EXPECT_FALSE(l.OnClick);
    EXPECT_FALSE(l.OnMouseMove);
    // Any other unknown property stays a read error.
    bytes = kFpcList.chopped(2) + ident("OnWhatever", "X") + QByteArray(2, '\0');
    TQV_MPListBox other;
    // Any unknown name other than these event properties makes reading throw StreamReadError.
    EXPECT_THROW(plat::componentFromBytes(bytes, &other), plat::StreamReadError);
}

} // namespace
