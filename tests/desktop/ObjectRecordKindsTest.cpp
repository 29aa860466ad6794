// Record codes of derived object classes (the word art is a gradient) and
// the serial number's AutoSize around its record.
#include "desktop/ObjectRecord.h"
#include "objects/QV_Gradient.h"
#include "objects/QV_OstrelLabel.h"
#include "objects/QV_SerialNumber.h"
#include "objects/QV_WordArt.h"
#include "platform/ControlContainer.h"
#include "platform/GraphicsProperties.h"
#include "platform/PublishedProperties.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

// Registers the stream classes before each test so records can be read back by class name.
class ObjectRecordKinds : public ::testing::Test {
protected:
    void SetUp() override { RegisterStreamClasses(); }
};

// Word art derives from the gradient yet must write its own code, not the gradient's, in both
// panel and selection records.
TEST_F(ObjectRecordKinds, DerivedClassesKeepTheirOwnCodes)
{
    TQV_WordArt art;
    TQV_SerialNumber serial;
    TQV_Gradient gradient;
    EXPECT_EQ(PanelRecordCode(art), tcWordArt);
    EXPECT_EQ(SelectedRecordCode(art), tcWordArt);
    EXPECT_EQ(PanelRecordCode(serial), tcSerialNumber);
    EXPECT_EQ(SelectedRecordCode(serial), tcSerialNumber);
    EXPECT_EQ(PanelRecordCode(gradient), tcGradient);
}

TEST_F(ObjectRecordKinds, PanelRoundTripKeepsKindsAndTheCurvedLabel)
{
    plat::ControlContainer panel;
    auto *art = new TQV_WordArt;
    art->SetParent(&panel);
    auto *curved = new TQV_OstrelLabel;
    curved->SetLine1(QStringLiteral("위"));
    curved->SetParent(&panel);
    auto *serial = new TQV_SerialNumber;
    serial->SetAutoSize(true);
    serial->SetParent(&panel);
    int copies = 0;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // The return value is the number of objects written, here 3.
    EXPECT_EQ(WritePanelObjects(out, panel, false, [&copies](int32_t) { ++copies; }), 3);
    // None of the three objects triggers the data-list callback.
    EXPECT_EQ(copies, 0) << "no barcode or one-line label record";
    const QByteArray bytes = out.data();
    // The first 8 bytes are fixed as two little-endian int32s, 2 and then 0x1e.
    EXPECT_EQ(bytes.left(8), QByteArray::fromHex("020000001e000000"));
    // The serial number's record carries AutoSize off; in memory it is on.
    EXPECT_FALSE(bytes.contains(QByteArray("AutoSize\x09", 9)));
    EXPECT_TRUE(serial->AutoSize());

    plat::ControlContainer back;
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    const auto objects = ReadPanelObjects(in, back);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_NE(dynamic_cast<TQV_WordArt *>(objects[0]), nullptr);
    ASSERT_NE(dynamic_cast<TQV_OstrelLabel *>(objects[1]), nullptr);
    EXPECT_EQ(static_cast<TQV_OstrelLabel *>(objects[1])->Line1(), QStringLiteral("위"));
    EXPECT_NE(dynamic_cast<TQV_SerialNumber *>(objects[2]), nullptr);

    QBuffer again;
    again.open(QIODevice::WriteOnly);
    // true skips the data-list copy, which changes no bytes: the rewrite equals the original.
    WritePanelObjects(again, back, true);
    EXPECT_EQ(again.data(), bytes);

    // Pasted, a serial number gets AutoSize on after reading.
    plat::Component owner;
    plat::ControlContainer parent;
    // The same buffer is rewound and read again as a paste into a fresh parent.
    in.seek(0);
    const auto pasted = ReadPastedObjects(in, parent, 0, &owner);
    ASSERT_EQ(pasted.size(), 3u);
    EXPECT_NE(dynamic_cast<TQV_OstrelLabel *>(pasted[1]), nullptr);
    EXPECT_TRUE(static_cast<TQV_SerialNumber *>(pasted[2])->AutoSize());
}

TEST_F(ObjectRecordKinds, DataListCopyRunsBeforeTheFirstLabelRecordUnlessSkipped)
{
    plat::ControlContainer panel;
    (new TQV_GuideLabel)->SetParent(&panel);
    (new TQV_GuideLabel)->SetParent(&panel);
    std::vector<int32_t> calls;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    WritePanelObjects(out, panel, false, [&calls](int32_t code) { calls.push_back(code); });
    EXPECT_EQ(calls, std::vector<int32_t>{tcGuideLabel});
    calls.clear();
    WritePanelObjects(out, panel, true, [&calls](int32_t code) { calls.push_back(code); });
    EXPECT_TRUE(calls.empty());
}

TEST_F(ObjectRecordKinds, WordArtUnderTheGradientCodeIsARecordError)
{
    TQV_WordArt art;
    QBuffer b;
    b.open(QIODevice::ReadWrite);
    // A word art record under the gradient's code: reading must reject it.
    const int32_t header[2] = {0, tcGradient};
    b.write(reinterpret_cast<const char *>(header), sizeof header);
    plat::writeComponent(b, art);
    b.seek(0);
    plat::ControlContainer panel;
    EXPECT_THROW(ReadPanelObjects(b, panel), plat::StreamReadError);
    // Nothing from the failed read is left on the panel.
    EXPECT_EQ(panel.ControlCount(), 0);
}

} // namespace
