// The one-line label and the serial number in the component stream: hand-
// built streams of the binary format read and written back byte for byte,
// defaults left out, and the AutoSize default that does not survive saving.
#include "objects/QV_GuideLabel.h"
#include "common/StreamBytes.h"
#include "objects/QV_SerialNumber.h"
#include "platform/PublishedProperties.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using streamtest::Bytes;

// The font both fixtures are in: 굴림, bold.
void addFont(Bytes &e)
{
    e.ident("Font.Charset", "HANGEUL_CHARSET");
    e.ident("Font.Color", "clWindowText");
    e.int8("Font.Height", -16);
    e.str("Font.Name", QByteArray::fromHex("b1bcb8b2")); // 굴림
    e.ss("Font.Style").raw({11}).ss("fsBold").raw({0});
}

// A framed, turned, centred one-line label bound to a field, in 굴림.
QByteArray labelFixture()
{
    Bytes e;
    e.raw({'T', 'P', 'F', '0'}).ss("TQV_GuideLabel").ss("");
    e.int8("Left", 10).int8("Top", 20).int8("Width", 80).int8("Height", 24);
    e.boolean("GuideLine", true);
    e.ident("Pen.Color", "clBlue").int8("Pen.Width", 2);
    e.int8("Escapement", 90);
    e.ext("ImsiFontSize", 12.0);
    e.boolean("IndexGuide", false);
    e.int8("IndexTop", 0).int8("IndexLeft", 0);
    e.str("FieldName", "NAME");
    e.boolean("FieldFlag", true);
    e.str("ADDHono", QByteArray::fromHex("b4d4")); // 님
    e.ident("Alignment", "taCenter");
    e.boolean("AutoSize", false);
    e.str("Caption", QByteArray::fromHex("b0a1b3aa")); // 가나
    e.ident("Color", "clYellow");
    addFont(e);
    e.boolean("ParentColor", false);
    e.boolean("ParentFont", false);
    e.raw({0, 0});
    return e.b;
}

// A serial number "A-007번" counting 7 to 20 by 2, three digits.
QByteArray serialFixture()
{
    Bytes e;
    e.raw({'T', 'P', 'F', '0'}).ss("TQV_SerialNumber").ss("");
    e.int8("Left", 5).int8("Top", 6).int8("Width", 65).int8("Height", 17);
    e.int8("Escapement", 0);
    e.ext("ImsiFontSize", 10.0);
    e.boolean("IndexGuide", false);
    e.int8("IndexTop", 0).int8("IndexLeft", 0);
    e.str("Caption", "A-007");
    e.ident("Color", "clWhite");
    addFont(e);
    e.boolean("ParentColor", false);
    e.boolean("ParentFont", false);
    e.str("Postfix", QByteArray::fromHex("b9f8")); // 번
    e.str("Prefix", "A-");
    e.int8("StartNum", 7).int8("ImsiSerialNum", 7).int8("EndNum", 20).int8("IncNum", 2);
    e.str("BuffCaption", "{SerialNo}");
    e.int8("Cipher", 3);
    e.raw({0, 0});
    return e.b;
}

class GuideLabelStream : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterGuideLabelClass();
        RegisterSerialNumberClass();
    }
};

TEST_F(GuideLabelStream, HandBuiltLabelReadsAndWritesBackTheSameBytes)
{
    std::unique_ptr<plat::Component> c(plat::componentFromBytes(labelFixture(), nullptr));
    auto *g = dynamic_cast<TQV_GuideLabel *>(c.get());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->BoundsRect(), QRect(10, 20, 80, 24));
    EXPECT_TRUE(g->GuideLine());
    EXPECT_EQ(g->Pen().Color(), plat::clBlue);
    EXPECT_EQ(g->Pen().Width(), 2);
    EXPECT_EQ(g->Escapement(), 90);
    EXPECT_DOUBLE_EQ(g->ImsiFontSize(), 12.0);
    EXPECT_EQ(g->FieldName(), QStringLiteral("NAME"));
    EXPECT_TRUE(g->FieldFlag());
    EXPECT_EQ(g->ADDHono(), QStringLiteral("님"));
    EXPECT_EQ(g->Alignment(), taCenter);
    EXPECT_FALSE(g->AutoSize());
    EXPECT_EQ(g->Caption(), QStringLiteral("가나"));
    EXPECT_EQ(g->Color(), plat::clYellow);
    EXPECT_EQ(g->Font().Name(), QStringLiteral("굴림"));
    EXPECT_TRUE(g->Font().hasStyle(plat::fsBold));
    EXPECT_EQ(plat::componentToBytes(*g), labelFixture());
}

TEST_F(GuideLabelStream, HandBuiltSerialNumberReadsAndWritesBackTheSameBytes)
{
    std::unique_ptr<plat::Component> c(plat::componentFromBytes(serialFixture(), nullptr));
    auto *s = dynamic_cast<TQV_SerialNumber *>(c.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Prefix(), QStringLiteral("A-"));
    EXPECT_EQ(s->Postfix(), QStringLiteral("번"));
    EXPECT_EQ(s->StartNum(), 7);
    EXPECT_EQ(s->EndNum(), 20);
    EXPECT_EQ(s->IncNum(), 2);
    EXPECT_EQ(s->Cipher(), 3);
    EXPECT_TRUE(s->CountUp()) << "the direction is not stored";
    EXPECT_EQ(s->FormatSerialText(), QStringLiteral("A-007번"));
    EXPECT_EQ(plat::componentToBytes(*s), serialFixture());
}

TEST_F(GuideLabelStream, NewLabelWritesOnlyWhatDiffersFromTheDeclaredDefaults)
{
    TQV_GuideLabel g;
    const QByteArray b = plat::componentToBytes(g);
    // Properties without a declared default, and constructed values that
    // differ from the declared ones.
    for (const char *present : {"Width", "Escapement", "ImsiFontSize", "IndexGuide", "IndexTop", "IndexLeft",
                                "AutoSize", "Color", "ParentColor"})
        EXPECT_TRUE(b.contains(present)) << present;
    for (const char *absent : {"GuideLine", "Pen.", "FieldFlag", "LockFlag", "Alignment", "ShowAccelChar",
                               "Transparent", "Layout", "WordWrap", "Caption", "OnlyName", "ADDHono"})
        EXPECT_FALSE(b.contains(absent)) << absent;
    EXPECT_EQ(g.Width(), 65);
    EXPECT_EQ(g.Height(), 17);
    EXPECT_EQ(g.Color(), plat::clWhite);
    EXPECT_DOUBLE_EQ(g.ImsiFontSize(), 10.0);
    EXPECT_TRUE(g.ShowAccelChar());
    EXPECT_FALSE(g.AutoSize());
}

// The label is made with AutoSize False under a declared True: both values
// are written, so each reads back as it was.
TEST_F(GuideLabelStream, AutoSizeOfEitherValueIsSavedAndReadsBack)
{
    TQV_GuideLabel g;
    g.SetAutoSize(true);
    const QByteArray b = plat::componentToBytes(g);
    EXPECT_TRUE(b.contains(QByteArray("AutoSize\x09", 9)));
    TQV_GuideLabel back;
    plat::componentFromBytes(b, &back);
    EXPECT_TRUE(back.AutoSize());
    g.SetAutoSize(false);
    EXPECT_TRUE(plat::componentToBytes(g).contains(QByteArray("AutoSize\x08", 9)));

    // The serial number declares False: True travels, False does not.
    TQV_SerialNumber s;
    EXPECT_FALSE(plat::componentToBytes(s).contains("AutoSize"));
    s.SetAutoSize(true);
    const QByteArray sb = plat::componentToBytes(s);
    EXPECT_TRUE(sb.contains(QByteArray("AutoSize\x09", 9)));
    TQV_SerialNumber sback;
    plat::componentFromBytes(sb, &sback);
    EXPECT_TRUE(sback.AutoSize());
}

TEST_F(GuideLabelStream, SerialNumberPropertiesFollowTheLabelsInOrder)
{
    TQV_SerialNumber s;
    QStringList names;
    for (const plat::PropertyInfo *p : s.publishedProperties().all())
        names << p->name;
    // Republished properties keep the places the label gave them.
    EXPECT_LT(names.indexOf("LockFlag"), names.indexOf("Align"));
    EXPECT_LT(names.indexOf("WordWrap"), names.indexOf("Anchors"));
    EXPECT_EQ(names.count("AutoSize"), 1);
    EXPECT_EQ(names.mid(names.indexOf("Postfix"), 8),
              QStringList({"Postfix", "Prefix", "StartNum", "ImsiSerialNum", "EndNum", "IncNum", "BuffCaption",
                           "Cipher"}));
    EXPECT_EQ(names.last(), QStringLiteral("ParentBiDiMode"));
}

} // namespace
