// One-line labels and serial numbers in record lists: their codes, the
// serial number's AutoSize around its record, and lists read and written
// again byte for byte.
#include "desktop/ObjectRecord.h"
#include "objects/QV_GuideLabel.h"
#include "objects/QV_SerialNumber.h"
#include "platform/ControlContainer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <cstring>

namespace {

// Reads four bytes at the given offset in host byte order; the caller must keep at + 4 within the
// array.
int32_t int32At(const QByteArray &b, qsizetype at)
{
    int32_t v = 0;
    std::memcpy(&v, b.constData() + at, 4);
    return v;
}

// Writes the panel's objects into a memory buffer and returns the bytes. The callback records each
// code it is given, and when copies is null the codes are dropped.
QByteArray writePanel(const plat::ControlContainer &panel, std::vector<int32_t> *copies = nullptr)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // false means the data-list copy is not skipped, so the callback fires before the first label
    // record.
    WritePanelObjects(out, panel, false, [copies](int32_t code) {
        if (copies)
            copies->push_back(code);
    });
    return out.data();
}

// Fixture with a one-line label and a serial number on one panel. Prefix "No.", three digits and
// start 3 build the text "No.003".
class GuideLabelRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterStreamClasses();
        label = new TQV_GuideLabel;
        label->SetBounds(10, 10, 80, 20);
        label->SetCaption(QStringLiteral("가나"));
        label->SetFieldName(QStringLiteral("NAME"));
        label->SetADDHono(QStringLiteral("님"));
        label->SetParent(&panel);
        serial = new TQV_SerialNumber;
        serial->SetBounds(10, 40, 80, 20);
        serial->SetPrefix(QStringLiteral("No."));
        serial->SetBuffCaption(QStringLiteral("{SerialNo}"));
        serial->SetCipher(3);
        serial->SetEndNum(9);
        serial->SetStartNum(3);
        serial->SetParent(&panel);
        // Painting shows the built text as the caption.
        QImage img(100, 100, QImage::Format_RGB32);
        QPainter p(&img);
        serial->PaintTo(p, 0, 0);
        // AutoSize is switched on only after painting, so the record written later is compared
        // against an object whose AutoSize is on.
        serial->SetAutoSize(true);
    }
    plat::ControlContainer panel;
    TQV_GuideLabel *label = nullptr;
    TQV_SerialNumber *serial = nullptr;
};

TEST_F(GuideLabelRecords, PanelListCarriesBothKindsAndReadsBackByteForByte)
{
    std::vector<int32_t> copies;
    const QByteArray bytes = writePanel(panel, &copies);
    // Only one callback, with the label's code, even though two objects are written.
    EXPECT_EQ(copies, std::vector<int32_t>{tcGuideLabel}) << "lists copied before the first label record";
    EXPECT_EQ(int32At(bytes, 0), 1);
    EXPECT_EQ(int32At(bytes, 4), tcGuideLabel);
    // 19 bytes are checked: "TPF0" (4), a length byte of 0x0e (14), and the 14 letters of
    // TQV_GuideLabel.
    EXPECT_EQ(bytes.mid(8, 19), QByteArray("TPF0\x0eTQV_GuideLabel", 19));
    // The record code sits in the 4 bytes just before the record's signature; 0x10 is the
    // 16-letter length of TQV_SerialNumber. The serial record must start after the label's.
    const qsizetype serialAt = bytes.indexOf("TPF0\x10TQV_SerialNumber") - 4;
    ASSERT_GT(serialAt, 8);
    EXPECT_EQ(int32At(bytes, serialAt), tcSerialNumber);
    // The serial number's record holds AutoSize off (its declared default,
    // so not written); in memory it is on again.
    EXPECT_FALSE(bytes.mid(serialAt).contains("AutoSize"));
    EXPECT_TRUE(serial->AutoSize());
    // The label's record holds its AutoSize False.
    EXPECT_TRUE(bytes.left(serialAt).contains(QByteArray("AutoSize\x08", 9)));

    plat::ControlContainer back;
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    const auto objects = ReadPanelObjects(in, back);
    ASSERT_EQ(objects.size(), 2u);
    auto *l = dynamic_cast<TQV_GuideLabel *>(objects[0]);
    auto *s = dynamic_cast<TQV_SerialNumber *>(objects[1]);
    ASSERT_NE(l, nullptr);
    ASSERT_NE(s, nullptr);
    // Objects come back in panel order: the label first, then the serial number.
    EXPECT_EQ(dynamic_cast<TQV_SerialNumber *>(objects[0]), nullptr);
    EXPECT_EQ(l->Caption(), QStringLiteral("가나"));
    EXPECT_EQ(l->ADDHono(), QStringLiteral("님"));
    EXPECT_EQ(s->DisplayText(), QStringLiteral("No.003")) << "the caption read is shown";
    // After a plain read, AutoSize keeps the value the record holds and is not switched on again.
    EXPECT_FALSE(s->AutoSize());
    EXPECT_EQ(s->StartNum(), 3);
    EXPECT_EQ(s->BoundsRect(), serial->BoundsRect());

    // Writing the read-back panel must reproduce the original bytes exactly.
    EXPECT_EQ(writePanel(back), bytes);
}

TEST_F(GuideLabelRecords, SelectedAndPastedSerialNumberGetsAutoSizeOn)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // A leading int32 of 0 precedes the selected object's record in the stream.
    const int32_t one = 0;
    out.write(reinterpret_cast<const char *>(&one), 4);
    ASSERT_TRUE(WriteSelectedObject(out, *serial));
    EXPECT_TRUE(serial->AutoSize());

    plat::Component owner;
    plat::ControlContainer parent;
    QBuffer in;
    in.setData(out.data());
    in.open(QIODevice::ReadOnly);
    // The pasted serial number gets AutoSize on and lands 10 to the right of the original left of
    // 10.
    const auto pasted = ReadPastedObjects(in, parent, 2, &owner);
    ASSERT_EQ(pasted.size(), 1u);
    auto *s = dynamic_cast<TQV_SerialNumber *>(pasted[0]);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->AutoSize());
    EXPECT_EQ(s->Left(), 10 + 10);
    EXPECT_EQ(s->Prefix(), QStringLiteral("No."));
}

TEST_F(GuideLabelRecords, BothClassesAreStreamClasses)
{
    for (const char *name : {"TQV_GuideLabel", "TQV_SerialNumber"}) {
        // The global registry must build each class from its name alone, with no owner.
        std::unique_ptr<plat::Component> c(plat::ClassRegistry::global().create(QString::fromLatin1(name), nullptr));
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->className(), QString::fromLatin1(name));
    }
    EXPECT_EQ(PanelRecordCode(*label), tcGuideLabel);
    EXPECT_EQ(SelectedRecordCode(*serial), tcSerialNumber);
}

} // namespace
