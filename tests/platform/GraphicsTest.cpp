/*
 * Checks the plat graphics layer in two parts. The enum tables map identifier names such as
 * psSolid to ordinals and back. The pen, brush and font objects fire an onChange handler from
 * their setters. The object tests count handler calls to show that only real changes notify, and
 * the font test traces how size, height and pixels per inch are derived from one another,
 * including through Assign.
 */
#include "platform/Graphics.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(GraphicsEnums, NamesFollowOrdinalOrder)
{
    // Each case pairs a name with the ordinal it must map to. The lookup runs while the table is
    // built, so a missing name shows up as an empty optional, which is checked before it is
    // dereferenced.
    struct Case { QString name; int ordinal; std::optional<int> found; };
    const Case cases[] = {
        {"psSolid", 0, enumFromName<TPenStyle>("psSolid")},
        {"psInsideFrame", 6, enumFromName<TPenStyle>("psInsideFrame")},
        {"pmCopy", 4, enumFromName<TPenMode>("pmCopy")},
        {"pmNot", 3, enumFromName<TPenMode>("pmNot")},
        {"pmXor", 14, enumFromName<TPenMode>("pmXor")},
        {"bsClear", 1, enumFromName<TBrushStyle>("bsClear")},
        {"bsDiagCross", 7, enumFromName<TBrushStyle>("bsDiagCross")},
        {"fsStrikeOut", 3, enumFromName<TFontStyle>("fsStrikeOut")},
        {"fpFixed", 2, enumFromName<TFontPitch>("fpFixed")},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(c.found.has_value()) << c.name.toStdString();
        EXPECT_EQ(*c.found, c.ordinal) << c.name.toStdString();
    }
    EXPECT_EQ(enumToName(psDashDotDot), "psDashDotDot");
    EXPECT_EQ(enumToName(pmNotXor), "pmNotXor");
    EXPECT_EQ(enumToName(bsFDiagonal), "bsFDiagonal");
    EXPECT_EQ(enumFromName<TBrushStyle>("BSCROSS"), bsCross); // identifiers ignore case
    EXPECT_FALSE(enumFromName<TPenStyle>("psNothing").has_value());
    EXPECT_EQ(EnumInfo<TPenStyle>::names().size(), 7);
    EXPECT_EQ(EnumInfo<TPenMode>::names().size(), 16);
}

TEST(GraphicsEnums, FontStyleSets)
{
    const TFontStyles s = fontStyleBit(fsBold) | fontStyleBit(fsUnderline);
    EXPECT_EQ(fontStylesToNames(s), (QStringList{"fsBold", "fsUnderline"}));
    EXPECT_EQ(fontStylesFromNames({"fsUnderline", "fsbold"}), s);
    EXPECT_EQ(fontStylesFromNames({}), TFontStyles(0));
    EXPECT_FALSE(fontStylesFromNames({"fsBold", "fsWide"}).has_value());
}

TEST(GraphicsObjects, ChangesNotifyOnlyWhenSomethingChanged)
{
    int n = 0;
    TPen pen;
    pen.onChange = [&] { ++n; };
    // The default width is 1, so this call changes nothing. The negative width is dropped rather
    // than stored, and neither call notifies.
    pen.SetWidth(1); // unchanged
    pen.SetWidth(-3); // ignored
    EXPECT_EQ(n, 0);
    EXPECT_EQ(pen.Width(), 1);
    pen.SetStyle(psDot);
    pen.SetColor(clRed);
    EXPECT_EQ(n, 2);

    TPen other;
    other.SetWidth(4);
    // Assign copies width and style together but notifies once. n goes from 2 to 3 even though the
    // style also goes back from psDot to psSolid.
    pen.Assign(other);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(pen.Width(), 4);
    EXPECT_EQ(pen.Style(), psSolid);
    pen = other; // equal: nothing to tell
    EXPECT_EQ(n, 3);
    TPen copy(pen);
    EXPECT_FALSE(static_cast<bool>(copy.onChange)); // copies never take the handler

    // A colour given to a clear brush makes it solid.
    TBrush b;
    b.onChange = [&] { ++n; };
    b.SetStyle(bsClear);
    // The colour change also switches the style from bsClear to bsSolid. Counted with the SetStyle
    // call before it, n goes from 3 to 5.
    b.SetColor(clWhite);
    EXPECT_EQ(b.Style(), bsSolid);
    EXPECT_EQ(n, 5);
}

TEST(GraphicsObjects, FontSizeAndHeight)
{
    TFont f;
    // The expected heights match -round(size × 96 / 72). 8 pt gives -10.67, so -11, and 10 pt
    // gives -13.33, so -13.
    EXPECT_EQ(f.Height(), -11);
    EXPECT_EQ(f.Size(), 8);
    EXPECT_EQ(f.Charset(), 1);
    EXPECT_EQ(f.PixelsPerInch(), 96);
    f.SetSize(10);
    EXPECT_EQ(f.Height(), -13);
    EXPECT_EQ(f.Size(), 10);
    // A positive height maps back to a negative size: 20 × 72 / 96 = 15, reported as -15.
    f.SetHeight(20); // cell height: size reads negative
    EXPECT_EQ(f.Size(), -15);

    // Assign keeps the target's resolution and carries the size across.
    TFont src;
    src.SetName("DejaVu Sans");
    src.SetSize(12);
    src.SetStyle(fontStyleBit(fsItalic));
    src.SetEscapement(900);
    TFont printer;
    printer.SetPixelsPerInch(600);
    int n = 0;
    printer.onChange = [&] { ++n; };
    printer.Assign(src);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(printer.PixelsPerInch(), 600);
    EXPECT_EQ(printer.Size(), 12);
    // The size stays 12 but the height is recomputed at the target's 600 pixels per inch: -12 ×
    // 600 / 72 = -100.
    EXPECT_EQ(printer.Height(), -100);
    EXPECT_EQ(printer.Name(), "DejaVu Sans");
    EXPECT_TRUE(printer.hasStyle(fsItalic));
    EXPECT_EQ(printer.Escapement(), 900);
}
