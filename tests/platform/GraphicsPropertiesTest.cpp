/*
 * Tests streaming a GraphicControl's published properties to and from the binary component format
 * with componentToBytes and componentFromBytes. TTestShape adds nested Brush, Font and Pen
 * objects, whose properties are written under dotted names such as Brush.Color. The expected bytes
 * are built by hand with shortString and prop. The tests also check that properties at their
 * defaults are left out while the font's are always written, and that a Korean hint survives a
 * round trip.
 */
#include "platform/GraphicControl.h"
#include "platform/Graphics.h"
#include "platform/GraphicsProperties.h"
#include "platform/PublishedProperties.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

// A control with the nested objects that design objects stream.
class TTestShape : public GraphicControl {
public:
    using GraphicControl::GraphicControl;
    // The class name is written after the TPF0 signature and before the component name.
    QString className() const override { return QStringLiteral("TTestShape"); }
    const PropertyList &publishedProperties() const override
    {
        // The list is built once, extends the control's own properties, and reaches each nested
        // object through a lambda that returns its address in the instance.
        static const PropertyList list =
            describe<TTestShape>(QStringLiteral("TTestShape"), &controlProperties())
                .object("Brush", &brushProperties, [](TTestShape &s) { return &s.brush; })
                .object("Font", &fontProperties, [](TTestShape &s) { return &s.font; })
                .object("Pen", &penProperties, [](TTestShape &s) { return &s.pen; })
                .build();
        return list;
    }
    TBrush brush;
    TFont font;
    TPen pen;
};

QByteArray shortString(const char *s)
{
    // The length byte counts bytes, not characters: "Left" gives the byte 4 followed by Left.
    QByteArray b(1, char(qstrlen(s)));
    return b + s;
}

QByteArray prop(const char *name, const QByteArray &value)
{
    // Each property is its name as a short string followed by its raw value bytes.
    return shortString(name) + value;
}

} // namespace

// Written from the format: what a shape with a red brush, a bold 12-pixel
// Korean font and a 3-pixel dashed pen streams as.
TEST(GraphicsProperties, ControlWithNestedObjectsMatchesHandBuiltBytes)
{
    TTestShape shape;
    shape.setName(QStringLiteral("Shape1"));
    shape.SetBounds(10, 5, 300, 50);
    shape.SetHelpContext(1);
    shape.brush.SetColor(clRed);
    shape.font.SetName(QStringLiteral("굴림"));
    shape.font.SetHeight(-12);
    shape.font.SetCharset(129);
    shape.font.SetStyle(fontStyleBit(fsBold));
    shape.font.SetColor(clBlack);
    shape.pen.SetWidth(3);
    shape.pen.SetStyle(psDash);

    // Left, Top, Width, Height and HelpContext come first, then the Brush, Font and Pen properties
    // in the order shown.
    const QByteArray expected = QByteArray("TPF0") + shortString("TTestShape") + shortString("Shape1")
        + prop("Left", QByteArray::fromHex("020A")) + prop("Top", QByteArray::fromHex("0205"))
        + prop("Width", QByteArray::fromHex("032C01")) + prop("Height", QByteArray::fromHex("0232"))
        + prop("HelpContext", QByteArray::fromHex("0201"))
        + prop("Brush.Color", QByteArray("\x07") + shortString("clRed"))
        + prop("Font.Charset", QByteArray("\x07") + shortString("HANGEUL_CHARSET"))
        + prop("Font.Color", QByteArray("\x07") + shortString("clBlack"))
        + prop("Font.Height", QByteArray::fromHex("02F4"))
        + prop("Font.Name", QByteArray::fromHex("0604B1BCB8B2"))
        + prop("Font.Style", QByteArray("\x0B") + shortString("fsBold") + QByteArray(1, '\0'))
        + prop("Pen.Style", QByteArray("\x07") + shortString("psDash"))
        + prop("Pen.Width", QByteArray::fromHex("0203")) + QByteArray(2, '\0');
    // Comparing hex split by blanks makes a failure show exactly which byte differs.
    EXPECT_EQ(componentToBytes(shape).toHex(' '), expected.toHex(' '));

    TTestShape back;
    // Reading the hand-built bytes checks the reader separately from the writer.
    componentFromBytes(expected, &back);
    EXPECT_EQ(back.name(), QStringLiteral("Shape1"));
    EXPECT_EQ(back.Left(), 10);
    EXPECT_EQ(back.Width(), 300);
    EXPECT_EQ(back.HelpContext(), 1);
    EXPECT_EQ(back.brush.Color(), clRed);
    EXPECT_EQ(back.font.Name(), QStringLiteral("굴림"));
    EXPECT_EQ(back.font.Height(), -12);
    EXPECT_EQ(back.font.Charset(), 129);
    EXPECT_TRUE(back.font.hasStyle(fsBold));
    EXPECT_EQ(back.pen.Width(), 3);
    EXPECT_EQ(back.pen.Style(), psDash);
}

// A freshly built shape has every nested value at its default.
TEST(GraphicsProperties, DefaultsAreNotWrittenButFontAlwaysIs)
{
    TTestShape shape;
    const QByteArray bytes = componentToBytes(shape);
    EXPECT_FALSE(bytes.contains("Pen."));
    EXPECT_FALSE(bytes.contains("Brush."));
    EXPECT_FALSE(bytes.contains("Cursor"));
    EXPECT_FALSE(bytes.contains("Font.Pitch"));
    // The font's ordinal values have no default and are always written.
    for (const char *name : {"Font.Charset", "Font.Color", "Font.Height", "Font.Name", "Font.Style"})
        EXPECT_TRUE(bytes.contains(name)) << name;
}

// The hint must come back unchanged after a write followed by a read.
TEST(GraphicsProperties, KoreanTextThatLooksLikeUtf8SurvivesTheStream)
{
    TTestShape shape;
    shape.SetHint(QStringLiteral("호랑이 호출"));
    TTestShape back;
    componentFromBytes(componentToBytes(shape), &back);
    EXPECT_EQ(back.Hint(), QStringLiteral("호랑이 호출"));
}
