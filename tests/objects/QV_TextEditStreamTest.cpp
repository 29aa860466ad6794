// The text box in the component stream and its plain settings: a hand-built
// stream of the binary format, the WordWrap default, angles, zoom fonts and
// the style setters.
#include "objects/QV_TextEdit.h"
#include "common/StreamBytes.h"
#include "platform/PublishedProperties.h"
#include "sheet/ObjectStyle.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using streamtest::Bytes;

// A text box as a document holds it: turned, framed, centred, in 굴림 with a
// Korean line, bound to a field.
QByteArray fixture()
{
    Bytes e;
    e.raw({'T', 'P', 'F', '0'}).ss("TQV_TextEdit").ss("");
    e.int8("Left", 10).int8("Top", 20).int8("Width", 100).int8("Height", 60);
    // Pen and brush at their defaults but the pen's width and colour.
    e.ident("Pen.Color", "clBlue").int8("Pen.Width", 2);
    e.ident("Brush.Color", "clYellow");
    e.int8("Angle", 90);
    e.boolean("Transparent", false);
    e.int8("BevelWidth", 2);
    e.ident("BevelColor", "clBlue");
    e.boolean("BevelFlag", true);
    e.ident("AlignMent", "taCenter");
    e.boolean("WordWrap", false);
    e.boolean("TextCopy", false);
    e.ident("Font.Charset", "HANGEUL_CHARSET");
    e.ident("Font.Color", "clWindowText");
    e.int8("Font.Height", -16);
    e.ss("Font.Name").str(QByteArray::fromHex("b1bcb8b2")); // 굴림
    e.ss("Font.Style").raw({11}).ss("fsBold").raw({0});
    e.boolean("ParentFont", false);
    e.int8("LeftPosition", 0).int8("TopPosition", 0);
    // ImsiFontSize 12.0 as an 80-bit extended.
    e.ss("ImsiFontSize").raw({5, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0x02, 0x40});
    e.int8("ImsiZoom", 100);
    e.boolean("RowGap", false);
    e.ss("FieldName").str("NAME");
    e.boolean("FieldFlag", true);
    e.ss("WWFMemo.Strings").raw({1}).str(QByteArray::fromHex("b0a1b3aa")).str("AB").raw({0});
    e.ident("WordWrapStyle", "wwsChar");
    e.boolean("VertFlag", false);
    e.raw({0, 0});
    return e.b;
}

// The fixture is read through the registered class, its decoded properties are checked, and it is
// written back. Byte equality at the end means the writer must emit the same properties, in the
// same order and encodings, as the fixture. Reordering a property write or changing a declared
// default breaks this test.
TEST(TextEditStream, HandBuiltStreamReadsAndWritesBackTheSameBytes)
{
    // Registration comes before componentFromBytes is given no target object, so the reader can
    // build the box from the class name in the stream.
    RegisterTextEditClass();
    std::unique_ptr<plat::Component> c(plat::componentFromBytes(fixture(), nullptr));
    // The cast yields null if the stream produced any other class, and the ASSERT then stops the
    // test before the property checks.
    auto *t = dynamic_cast<TQV_TextEdit *>(c.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->BoundsRect(), QRect(10, 20, 100, 60));
    EXPECT_EQ(t->Angle(), 90);
    EXPECT_FALSE(t->Transparent());
    EXPECT_EQ(t->Pen().Width(), 2);
    EXPECT_EQ(t->BevelColor(), plat::clBlue);
    EXPECT_EQ(t->Brush().Color(), plat::clYellow);
    EXPECT_EQ(t->AlignMent(), taCenter);
    EXPECT_EQ(t->Font().Name(), QStringLiteral("굴림"));
    EXPECT_TRUE(t->Font().hasStyle(plat::fsBold));
    EXPECT_DOUBLE_EQ(t->ImsiFontSize(), 12.0);
    EXPECT_EQ(t->ImsiZoom(), 100);
    EXPECT_EQ(t->FieldName(), QStringLiteral("NAME"));
    EXPECT_TRUE(t->FieldFlag());
    EXPECT_EQ(t->WWFMemo(), QStringList({QStringLiteral("가나"), QStringLiteral("AB")}));
    EXPECT_EQ(t->WordWrapStyle(), wwsChar);
    // The fixture is rebuilt for the comparison, so the comparison is against the hand-written
    // bytes and not against a buffer the reader touched.
    EXPECT_EQ(plat::componentToBytes(*t), fixture());
}

TEST(TextEditStream, NewBoxWritesOnlyWhatDiffersFromTheDeclaredDefaults)
{
    TQV_TextEdit t;
    const QByteArray b = plat::componentToBytes(t);
    // Constructed values that differ from their declared defaults travel.
    for (const char *present : {"BevelWidth", "WordWrap", "ImsiZoom", "Font.Name", "Angle", "VertFlag"})
        EXPECT_TRUE(b.contains(present)) << present;
    // A bare substring check is used, so "Pen." and "Brush." catch any of their sub-properties.
    // These properties must be omitted because the fresh box holds them at their declared
    // defaults.
    for (const char *absent : {"Transparent", "Pen.", "Brush.", "AlignMent", "AutoSize", "FieldFlag", "LineGap"})
        EXPECT_FALSE(b.contains(absent)) << absent;
    // These constructed values, Arial, width 100, bevel width 1 and zoom 50, are among those that
    // made the first list travel.
    EXPECT_EQ(t.Font().Name(), QStringLiteral("Arial"));
    EXPECT_EQ(t.Width(), 100);
    EXPECT_EQ(t.BevelWidth(), 1);
    EXPECT_EQ(t.ImsiZoom(), 50);
}

// Made False under a declared True: both values are written.
TEST(TextEditStream, WordWrapOfEitherValueIsSavedAndReadsBack)
{
    TQV_TextEdit t;
    t.SetWordWrap(true);
    const QByteArray b = plat::componentToBytes(t);
    EXPECT_TRUE(b.contains("WordWrap\x09"));
    TQV_TextEdit back;
    plat::componentFromBytes(b, &back);
    EXPECT_TRUE(back.WordWrap());

    // The false case goes through a second write and read of its own, so each value is checked
    // from a stream written with it.
    t.SetWordWrap(false);
    TQV_TextEdit again;
    plat::componentFromBytes(plat::componentToBytes(t), &again);
    EXPECT_FALSE(again.WordWrap());
}

// The setter maps every input to a stored angle. The table fixes the mapping for negative angles
// and angles past a full turn: 360 is stored as 0, 180 stays 180, and -450 is stored as 90.
TEST(TextEditSettings, AngleIsKeptInRange)
{
    struct Case { int in, stored; };
    for (const Case c : {Case{-90, 270}, Case{450, 90}, Case{360, 0}, Case{180, 180}, Case{-450, 90}}) {
        TQV_TextEdit t;
        t.SetAngle(c.in);
        EXPECT_EQ(t.Angle(), c.stored) << c.in;
    }
}

TEST(TextEditSettings, AngleRecomputesTheTextOriginEvenWhenUnchanged)
{
    TQV_TextEdit t;
    t.SetBounds(0, 0, 80, 40);
    t.SetBevelFlag(true); // BevelWidth 1
    struct Case { int angle; QPoint origin, step; };
    for (const Case c : {Case{0, {1, 1}, {0, 1}}, Case{90, {1, 39}, {1, 0}}, Case{180, {79, 39}, {0, -1}},
                         Case{270, {79, 1}, {-1, 0}}}) {
        // With bevel width 1 in an 80 x 40 box, each origin lies one pixel inside its corner (79 =
        // 80 - 1, 39 = 40 - 1). The step for each angle is the unit direction given in the table.
        t.SetAngle(c.angle);
        EXPECT_EQ(t.TextOrigin(), c.origin) << c.angle;
        EXPECT_EQ(t.TextStep(), c.step) << c.angle;
    }
    // After the bounds shrink to 50 x 20, setting the unchanged angle 270 must still recompute the
    // origin, giving (49,1) from the new width. A setter that returned early on an equal angle
    // would leave (79,1).
    t.SetBounds(0, 0, 50, 20);
    t.SetAngle(270); // the same angle
    EXPECT_EQ(t.TextOrigin(), QPoint(49, 1));
}

// ApplyZoomFont takes the size from ImsiFontSize and not from the current font size. Repeated
// zooms therefore never accumulate rounding: each round gives 8 at 75 % and exactly 10 back at 100
// %.
TEST(TextEditSettings, ZoomFontsComeFromTheSizeAtFullScaleWithoutDrift)
{
    TQV_TextEdit t;
    t.Font().SetSize(10);
    t.ApplyZoomFont(200);
    EXPECT_DOUBLE_EQ(t.ImsiFontSize(), 10.0);
    EXPECT_EQ(t.Font().Size(), 20);
    EXPECT_EQ(t.ImsiZoom(), 200);
    for (int round = 0; round < 3; ++round) {
        t.ApplyZoomFont(75); // 7.5 rounds to the even 8
        EXPECT_EQ(t.Font().Size(), 8);
        t.ApplyZoomFont(150);
        EXPECT_EQ(t.Font().Size(), 15);
        t.ApplyZoomFont(100);
        EXPECT_EQ(t.Font().Size(), 10);
    }
    // Setting ImsiFontSize changes the base that later zooms start from. Half sizes round to the
    // even neighbour in both directions: 10.5 down to 10 and 31.5 up to 32, as 7.5 went to 8
    // above.
    t.SetImsiFontSize(10.5);
    t.ApplyZoomFont(100); // 10.5 -> 10
    EXPECT_EQ(t.Font().Size(), 10);
    t.ApplyZoomFont(300); // 31.5 -> 32
    EXPECT_EQ(t.Font().Size(), 32);
}

// SetObjectFillColor treats white as no fill. Red clears Transparent and white sets it, and the
// brush colour is stored in both cases.
TEST(TextEditSettings, StyleSetters)
{
    TQV_TextEdit t;
    SetObjectFillColor(&t, plat::clRed);
    EXPECT_FALSE(t.Transparent());
    EXPECT_EQ(t.Brush().Color(), plat::clRed);
    SetObjectFillColor(&t, plat::clWhite);
    EXPECT_TRUE(t.Transparent());
    EXPECT_EQ(t.Brush().Color(), plat::clWhite);

    // The line colour is written to both the pen and the bevel colour.
    SetObjectLineColor(&t, plat::clGreen);
    EXPECT_EQ(t.Pen().Color(), plat::clGreen);
    EXPECT_EQ(t.BevelColor(), plat::clGreen);
    SetObjectLineStyle(&t, plat::psDot);
    EXPECT_EQ(t.Pen().Style(), plat::psDot);

    // Width 0 makes the pen clear and the bevel width 0. A later nonzero width restores a solid
    // pen, so the dotted style set just before is not kept across 0 then 2.
    SetObjectLineWidth(&t, 0);
    EXPECT_EQ(t.Pen().Style(), plat::psClear);
    EXPECT_EQ(t.Pen().Width(), 0);
    EXPECT_EQ(t.BevelWidth(), 0);
    SetObjectLineWidth(&t, 2);
    EXPECT_EQ(t.Pen().Style(), plat::psSolid);
    EXPECT_EQ(t.Pen().Width(), 2);
    EXPECT_EQ(t.BevelWidth(), 2);

    // Any other object is left alone.
    plat::Component other;
    SetObjectFillColor(&other, plat::clRed);
    // A null object is accepted too. The test passes if neither of these calls fails.
    SetObjectLineWidth(nullptr, 3);
}

// SetPen copies the pen's width and colour into the bevel, and SetBevelWidth writes back into the
// pen's width, so the two stay in step whichever side is set.
TEST(TextEditSettings, PenWritesTheBevel)
{
    TQV_TextEdit t;
    plat::TPen p;
    p.SetWidth(3);
    p.SetColor(plat::clRed);
    t.SetPen(p);
    EXPECT_EQ(t.BevelWidth(), 3);
    EXPECT_EQ(t.BevelColor(), plat::clRed);
    t.SetBevelWidth(4);
    EXPECT_EQ(t.Pen().Width(), 4);
}

} // namespace

namespace {

// A colour set in code is saved together with ParentColor. Reading it back gives white with
// ParentColor false, so the box keeps its own colour rather than the parent's.
TEST(TextEditStream, ColourSetInCodeIsSaved)
{
    TQV_TextEdit t;
    t.SetColor(plat::clWhite);
    const QByteArray b = plat::componentToBytes(t);
    EXPECT_TRUE(b.contains(QByteArray("\x05" "Color\x07\x07" "clWhite", 15)));
    EXPECT_TRUE(b.contains(QByteArray("\x0bParentColor\x08", 13)));
    TQV_TextEdit back;
    plat::componentFromBytes(b, &back);
    EXPECT_EQ(back.Color(), plat::clWhite);
    EXPECT_FALSE(back.ParentColor());
}

} // namespace
