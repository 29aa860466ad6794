// Object records and record lists: empty lists, byte-exact round trips,
// the codes the writers give, and read errors that leave nothing behind.
#include "desktop/ObjectRecord.h"
#include "common/UnwritableRecords.h"
#include "objects/QV_MPListBox.h"
#include "objects/QV_TextEdit.h"
#include "platform/ComponentStream.h"
#include "platform/ControlContainer.h"
#include "platform/PublishedProperties.h"
#include "sheet/WorkLabel.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <utility>

namespace {

// A text box that counts its live instances, streamed under the text box's
// own class name.
struct CountedTextEdit : TQV_TextEdit {
    // Incremented by each constructor and decremented by each destructor, so it counts boxes still
    // alive; the read-error tests compare it before and after a read to show that objects made by
    // a failed read were destroyed.
    static int live;
    explicit CountedTextEdit(plat::Component *owner = nullptr) : TQV_TextEdit(owner) { ++live; }
    ~CountedTextEdit() override { --live; }
};
int CountedTextEdit::live = 0;

class ObjectRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterStreamClasses();
        // Ties the text box's class name to the counted class, so every box read back from a
        // stream is counted. TearDown's RegisterTextEditClass puts the plain class back for later
        // tests.
        plat::ClassRegistry::global().registerClass<CountedTextEdit>(QStringLiteral("TQV_TextEdit"));
        // Reset per test, because the tests expect exact counts; the unknown-code test expects 2.
        CountedTextEdit::live = 0;
    }
    void TearDown() override
    {
        RegisterTextEditClass();
    }

    // Each box is 80 by 30 with its top at 5, has one memo line, and becomes a child of the panel,
    // so the panel writer includes it.
    static TQV_TextEdit *addBox(plat::ControlContainer &panel, int left, const QString &line)
    {
        auto *t = new CountedTextEdit;
        t->SetBounds(left, 5, 80, 30);
        t->SetWWFMemo({line});
        t->SetParent(&panel);
        return t;
    }

    // The result starts with a 4-byte count field, followed by one code and one component stream
    // per written object.
    static QByteArray write(const plat::ControlContainer &panel) { return unwritable::panelRecords(panel); }

    // The bytes go through a read-only QBuffer, as a file would; the returned objects also become
    // children of the panel.
    static std::vector<plat::GraphicControl *> read(const QByteArray &bytes, plat::ControlContainer &panel,
                                                    const PanelReadOptions &options = {})
    {
        QBuffer buf;
        buf.setData(bytes);
        buf.open(QIODevice::ReadOnly);
        return ReadPanelObjects(buf, panel, options);
    }

    // Builds a little-endian 4-byte value, byte i holding bits 8i to 8i+7. For example, 1 gives 01
    // 00 00 00 and -1 gives ff ff ff ff.
    static QByteArray int32(int32_t v)
    {
        QByteArray b(4, 0);
        for (int i = 0; i < 4; ++i)
            b[i] = char((uint32_t(v) >> (8 * i)) & 0xFF);
        return b;
    }
};

// The count field holds the number of records minus one, so an empty panel writes -1, and reading
// -1 adds no children.
TEST_F(ObjectRecords, EmptyPanelIsMinusOne)
{
    plat::ControlContainer panel;
    EXPECT_EQ(write(panel), QByteArray::fromHex("ffffffff"));
    plat::ControlContainer back;
    EXPECT_TRUE(read(QByteArray::fromHex("ffffffff"), back).empty());
    EXPECT_EQ(back.ControlCount(), 0);
}

TEST_F(ObjectRecords, TwoTextBoxesRoundTripByteForByte)
{
    plat::ControlContainer panel;
    addBox(panel, 10, QStringLiteral("가나다"));
    TQV_TextEdit *second = addBox(panel, 50, QStringLiteral("AB"));
    second->SetAngle(90);
    second->SetFieldName(QStringLiteral("NAME"));
    // Children without a record code are neither written nor counted.
    auto *sheet = new TQV_WorkLabel;
    sheet->SetParent(&panel);

    const QByteArray bytes = write(panel);
    // The count field is 1 for two records, and the first record's code follows it.
    EXPECT_EQ(bytes.left(8), int32(1) + int32(tcTextEdit));
    EXPECT_EQ(bytes.mid(8, 4), QByteArray("TPF0"));
    // There is one TPF0 stream per text box; the work label, having no code, adds none.
    EXPECT_EQ(bytes.count("TPF0"), 2);

    plat::ControlContainer back;
    const auto objects = read(bytes, back);
    ASSERT_EQ(objects.size(), 2u);
    ASSERT_EQ(back.ControlCount(), 2);
    // Controls(1) is the second box, so its angle of 90 and left of 50 have to survive the trip.
    auto *t = dynamic_cast<TQV_TextEdit *>(back.Controls(1));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Angle(), 90);
    EXPECT_EQ(t->Left(), 50);
    // Writing the panel read back must reproduce every byte.
    EXPECT_EQ(write(back), bytes);
}

TEST_F(ObjectRecords, WritersGiveTheCodeOfTheClass)
{
    CountedTextEdit box;
    plat::Component other;
    EXPECT_EQ(PanelRecordCode(box), tcTextEdit);
    EXPECT_EQ(SelectedRecordCode(box), tcTextEdit);
    // Code 0 means the object has no record, which is why the work label was skipped above.
    EXPECT_EQ(PanelRecordCode(other), 0);

    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    // An object without a code makes the writer return false before writing anything, not even a
    // code.
    EXPECT_FALSE(WriteSelectedObject(buf, other));
    EXPECT_TRUE(buf.data().isEmpty());
    EXPECT_TRUE(WriteSelectedObject(buf, box));
    // A selected object's record starts directly with its code; it has no count field.
    EXPECT_EQ(buf.data().left(4), int32(tcTextEdit));

    // Every record code has its class; 35 is none.
    for (int32_t code = 22; code <= 36; ++code)
        EXPECT_EQ(ObjectTypeByCode(code) != nullptr, code != 35) << code;
    for (const auto &[code, className] : {std::pair{tcWordArt, "TQV_WordArt"},
                                          std::pair{tcSerialNumber, "TQV_SerialNumber"}}) {
        const auto *type = ObjectTypeByCode(code);
        ASSERT_NE(type, nullptr) << code;
        EXPECT_STREQ(type->className, className);
    }
}

TEST_F(ObjectRecords, ReadErrorsLeaveNothingBehind)
{
    plat::ControlContainer panel;
    addBox(panel, 10, QStringLiteral("one"));
    addBox(panel, 20, QStringLiteral("two"));
    const QByteArray good = write(panel);
    const QByteArray records = good.mid(4);
    // records has the count field stripped, so the first record's code is at 0 and its stream at
    // 4. The last code-plus-TPF0 match marks where the second record begins.
    const int second = int(records.lastIndexOf(int32(tcTextEdit) + "TPF0"));
    ASSERT_GT(second, 0);

    // A work label's stream, a class whose records are never written.
    const QByteArray sheet = plat::componentToBytes(TQV_WorkLabel());
    // The first record's stream without its code: from offset 4 up to the start of the second
    // record.
    const QByteArray box = records.mid(4, second - 4);

    const QByteArray longName = unwritable::nameNotWritable();
    ASSERT_FALSE(longName.isEmpty());

    struct Case {
        const char *what;
        QByteArray bytes;
    };
    // Some cases mismatch codes and classes: a zip barcode code with a text box stream, or a text
    // box code with a work label stream. Others damage the records: a count promising three
    // records, the second record missing its last 9 bytes, or the stream ending right after the
    // second code. The hand-made 19 bytes are TPF0, a length byte, the twelve-letter class name
    // and two zero bytes.
    const Case cases[] = {
        {"count larger than the records", int32(2) + records},
        {"code of another class", int32(1) + records.left(second) + int32(tcZipBarcode) + box},
        {"class of another code", int32(0) + int32(tcTextEdit) + sheet},
        {"damaged second record", int32(1) + records.left(records.size() - 9)},
        {"record cut after its code", int32(1) + records.left(second + 4)},
        {"class not registered", int32(0) + int32(tcGradient) + QByteArray("TPF0\x0cTQV_Gradient\x00\x00\x00", 19)},
        {"name that cannot be written back", longName},
        {"bounds beyond any sheet", unwritable::hugeBounds()},
    };
    // Each case goes through both the panel reader and the paste reader. Both must throw
    // StreamReadError and leave the target without children.
    for (const Case &c : cases) {
        plat::ControlContainer target;
        const int before = CountedTextEdit::live;
        EXPECT_THROW(read(c.bytes, target), plat::StreamReadError) << c.what;
        EXPECT_EQ(target.ControlCount(), 0) << c.what;
        // An unchanged count shows that boxes built before the error were destroyed, not leaked.
        EXPECT_EQ(CountedTextEdit::live, before) << c.what;
        QBuffer pasted;
        pasted.setData(c.bytes);
        pasted.open(QIODevice::ReadOnly);
        plat::Component owner;
        EXPECT_THROW(ReadPastedObjects(pasted, target, 1, &owner), plat::StreamReadError) << c.what;
        EXPECT_EQ(target.ControlCount(), 0) << c.what;
    }
}

// A record with the unknown code 99 is still consumed, here a work label stream, so the reader
// stays aligned and goes on to the box that follows.
TEST_F(ObjectRecords, UnknownCodeInAPanelListIsReadAndDiscarded)
{
    plat::ControlContainer panel;
    addBox(panel, 10, QStringLiteral("kept"));
    const QByteArray records = write(panel).mid(4);
    const QByteArray sheet = plat::componentToBytes(TQV_WorkLabel());
    plat::ControlContainer target;
    const auto objects = read(int32(1) + int32(99) + sheet + records, target);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(target.ControlCount(), 1);
    // The two live boxes are the source panel's box and the one read back.
    EXPECT_EQ(CountedTextEdit::live, 2);
}

// With oldTextBoxShift, a right-justified 12-point box moves by 16 + 12/3 = 20, to 120, and a
// centred one by 8 + 4, to 112. A left-aligned box stays at 100.
TEST_F(ObjectRecords, PanelReadWiresObjectsAndShiftsOldTextBoxes)
{
    plat::ControlContainer panel;
    TQV_TextEdit *right = addBox(panel, 100, QStringLiteral("R"));
    right->SetAlignMent(taRightJustify);
    right->Font().SetHeight(-16); // 12 points
    TQV_TextEdit *centre = addBox(panel, 100, QStringLiteral("C"));
    centre->SetAlignMent(taCenter);
    centre->Font().SetHeight(-16);
    addBox(panel, 100, QStringLiteral("L"));

    PanelReadOptions options;
    options.oldTextBoxShift = true;
    int wired = 0;
    // The callback runs once for each object read; 3 reads give 3 calls.
    options.wireObject = [&wired](plat::GraphicControl *) { ++wired; };
    plat::ControlContainer back;
    const auto objects = read(write(panel), back, options);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(wired, 3);
    EXPECT_EQ(objects[0]->Left(), 100 + 16 + 12 / 3);
    EXPECT_EQ(objects[1]->Left(), 100 + 8 + 12 / 3);
    EXPECT_EQ(objects[2]->Left(), 100);
}

// With 3 as the shift, left 10 and top 5 both move by 15, to 25 and 20, and the 80-by-30 size is
// kept; the owner argument becomes each object's owner.
TEST_F(ObjectRecords, PastedObjectsAreOwnedAndOffset)
{
    plat::ControlContainer panel;
    addBox(panel, 10, QStringLiteral("one"));
    const QByteArray bytes = write(panel);

    plat::Component owner;
    plat::ControlContainer parent;
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    const auto objects = ReadPastedObjects(buf, parent, 3, &owner);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->owner(), &owner);
    EXPECT_EQ(objects[0]->BoundsRect(), QRect(25, 20, 80, 30));

    // An empty clipboard file reads nothing; a code without a paste class is
    // an error that frees what was read.
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    // An empty file is not an error: nothing is read and nothing is thrown.
    EXPECT_TRUE(ReadPastedObjects(empty, parent, 0, &owner).empty());
    const int before = CountedTextEdit::live;
    QBuffer bad;
    // The count is 1 for two records: the box's record, then the list-box code followed by the
    // same box stream (bytes.mid(8)). That code has no paste class.
    bad.setData(int32(1) + bytes.mid(4) + int32(tcMPListBox) + bytes.mid(8));
    bad.open(QIODevice::ReadOnly);
    EXPECT_THROW(ReadPastedObjects(bad, parent, 0, &owner), plat::StreamReadError);
    EXPECT_EQ(CountedTextEdit::live, before);
    // The one child left is the box pasted earlier in this test; the failed paste added none.
    EXPECT_EQ(parent.ControlCount(), 1);
}

// Sorvane's track list (34) is read by the label program and dropped; its
// writers never give it a code.
TEST_F(ObjectRecords, TrackListRecordsAreReadAndDropped)
{
    plat::ControlContainer panel;
    addBox(panel, 10, QStringLiteral("one"));
    auto *list = new TQV_MPListBox;
    list->SetWWTMemo({QStringLiteral("01 봄.mp3")});
    list->SetParent(&panel);
    // Both writers refuse the track list, so its record has to be built by hand.
    EXPECT_EQ(PanelRecordCode(*list), 0);
    EXPECT_EQ(SelectedRecordCode(*list), 0);
    const QByteArray box = write(panel).mid(4);
    QBuffer records;
    records.open(QIODevice::WriteOnly);
    // WriteObjectRecord takes the code explicitly, so it can write a record the writers would
    // skip.
    WriteObjectRecord(records, tcMPListBox, *list);
    const QByteArray bytes = int32(1) + records.data() + box;
    plat::ControlContainer back;
    const auto objects = read(bytes, back);
    // The track list record is read and dropped; only the text box is returned and added.
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_NE(dynamic_cast<TQV_TextEdit *>(objects[0]), nullptr);
    EXPECT_EQ(back.ControlCount(), 1);
}

TEST_F(ObjectRecords, StartUpRegistersTheStreamClasses)
{
    // Called again here to show that start-up registration covers the sheet classes and both
    // rulers, and that a second call keeps them registered.
    RegisterStreamClasses();
    const plat::ClassRegistry &r = plat::ClassRegistry::global();
    for (const char *name : {"TQV_TextEdit", "TQV_WorkLabel", "THRuler", "TVRuler"})
        EXPECT_TRUE(r.contains(QString::fromLatin1(name))) << name;
}

} // namespace
