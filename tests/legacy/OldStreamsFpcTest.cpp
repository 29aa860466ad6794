// Component streams written by an independent writer (Free Pascal's TWriter,
// tests/legacy/fpc/OldStreams.pas) read into the old classes and converted.
#include "common/OldDocumentBytes.h"

#include "legacy/BarCode.h"
#include "legacy/OldDocument.h"
#include "legacy/ostrelShape.h"
#include "objects/QV_Barcode.h"
#include "objects/QV_OstrelShape.h"
#include "platform/PublishedProperties.h"

#include <gtest/gtest.h>

namespace {

// Complete component streams as the independent writer emitted them. The tests below state the
// values read from them.
const QByteArray kShape = QByteArray::fromHex(
    "545046300C546F737472656C53686170650C6F737472656C536861706531044C656674027303546F7003D700055769647468025006"
    "486569676874023C05416E676C65039001055368617065070A6D7374456C6C69707365066D704C6566740500000000000000C0FF3F"
    "0A4C696E65506F73546F70080000");
const QByteArray kBarCode = QByteArray::fromHex(
    "545046300854426172436F646508426172436F646531044C656674022803546F70023205576964746803C8000648656967687402"
    "3C045465787406063132333435360B426172436F6465547970650704555043450A5844696D656E73696F6E0500000000000000A002"
    "4009446174614669656C640604434F44450000");

// The stream's own component name is kept. An Angle of 400 is kept unchanged, and the real value
// of mpLeft is read as 1.5.
TEST(OldStreamsFpc, ShapeReadsAsWritten)
{
    TostrelShape s;
    plat::componentFromBytes(kShape, &s);
    EXPECT_EQ(s.name(), QStringLiteral("ostrelShape1"));
    EXPECT_EQ(s.BoundsRect(), QRect(115, 215, 80, 60));
    EXPECT_EQ(s.Angle, 400);
    EXPECT_EQ(s.Shape, omstEllipse);
    EXPECT_DOUBLE_EQ(s.mpLeft, 1.5);
    EXPECT_FALSE(s.LinePosTop);
}

TEST(OldStreamsFpc, BarCodeReadsAsWritten)
{
    TBarCode b;
    plat::componentFromBytes(kBarCode, &b);
    EXPECT_EQ(b.BoundsRect(), QRect(40, 50, 200, 60));
    EXPECT_EQ(b.Text, QStringLiteral("123456"));
    EXPECT_EQ(b.BarCodeType, UPCE);
    EXPECT_DOUBLE_EQ(b.XDimension, 10.0);
    EXPECT_EQ(b.GetDataField(), QStringLiteral("CODE"));
}

// The header value 2001 lies within the old range. Converting moves the shape to (100,200) and the
// barcode to (25,35), maps UPCE to code 23, and derives fpc.Bbl from fpc.lbl for the bound
// barcode.
TEST(OldStreamsFpc, DocumentOfTheseStreamsConverts)
{
    const QByteArray bytes = oldtest::document({{2, kShape}, {4, kBarCode}}, 2001);
    OldDocument::ConvertedDocument doc;
    ASSERT_TRUE(OldDocument::Read(bytes, QStringLiteral("/none/fpc.lbl"), doc));
    ASSERT_EQ(doc.objects.size(), 2u);
    auto *shape = dynamic_cast<TQV_OstrelShape *>(doc.objects[0].get());
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->BoundsRect(), QRect(100, 200, 80, 60));
    EXPECT_EQ(shape->Shape(), mstEllipse);
    auto *barcode = dynamic_cast<TQV_Barcode *>(doc.objects[1].get());
    ASSERT_NE(barcode, nullptr);
    EXPECT_EQ(barcode->CodeType(), 23);
    EXPECT_EQ(barcode->FieldName(), QStringLiteral("CODE"));
    EXPECT_EQ(barcode->BoundsRect(), QRect(25, 35, 200, 60));
    ASSERT_EQ(doc.lists.size(), 1u);
    EXPECT_EQ(doc.lists[0].path, QStringLiteral("/none/fpc.Bbl"));
}

} // namespace
