// Objects written at 100 % through their view (ISheetObject::ViewAt100) give
// the bytes of the object read back from its record, put at 100 %
// (ApplyZoomFont(100)) and written again: for every kind, at several zooms,
// fonts sized from points or from a height, AutoSize, ParentFont and the
// sizes at 100 % kept or not.
#include "common/ObjectKinds.h"
#include "desktop/ObjectRecord.h"
#include "platform/ControlContainer.h"
#include "platform/PublishedProperties.h"
#include "sheet/QV_Common.h"
#include "sheet/SheetObject.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <memory>

namespace {

class RecordAt100 : public ::testing::Test {
protected:
    void SetUp() override { RegisterStreamClasses(); }
};

// How an object stands before it is written.
struct State {
    const char *name;
    int zoom;               // ApplyZoomFont(zoom) after the font is set; 0: never
    int fontSize;           // points, or
    int fontHeight;         // a height (when not 0)
    bool autoSize;
    bool parentFont;
};

const State kStates[] = {
    {"at 100", 100, 10, 0, false, false},
    {"at 50", 50, 10, 0, false, false},
    {"at 75", 75, 9, 0, false, false},
    {"at 150", 150, 11, 0, false, false},
    {"at 200", 200, 8, 0, false, false},
    {"at 400, AutoSize", 400, 12, 0, true, false},
    {"at 150, AutoSize", 150, 10, 0, true, false},
    {"height -14 at 150", 150, 0, -14, false, false},
    {"height -14, never zoomed", 0, 0, -14, false, false},
    {"size 13, never zoomed", 0, 13, 0, false, false},
    {"size 13, never zoomed, AutoSize", 0, 13, 0, true, false},
    {"at 200, ParentFont", 200, 10, 0, false, true},
};

void setProperty(plat::Component &c, const char *name, int64_t value)
{
    if (const plat::PropertyInfo *p = c.publishedProperties().find(QString::fromLatin1(name)); p && p->setInt)
        p->setInt(static_cast<void *>(&c), value);
}

void setText(plat::Component &c, const char *name, const QString &value)
{
    if (const plat::PropertyInfo *p = c.publishedProperties().find(QString::fromLatin1(name)); p && p->setText)
        p->setText(static_cast<void *>(&c), value);
}

std::unique_ptr<plat::GraphicControl> made(const objectkinds::Kind &kind, const State &s)
{
    std::unique_ptr<plat::GraphicControl> c(kind.make(nullptr));
    c->SetBounds(12, 9, 140, 40);
    setText(*c, "Caption", QStringLiteral("글자 Text 123"));
    setProperty(*c, "AutoSize", s.autoSize);
    if (s.fontHeight)
        c->Font().SetHeight(s.fontHeight);
    else
        c->Font().SetSize(s.fontSize);
    if (auto *o = dynamic_cast<ISheetObject *>(c.get()); o && s.zoom)
        o->ApplyZoomFont(s.zoom);
    if (s.parentFont)
        setProperty(*c, "ParentFont", true);
    return c;
}

// The object read back from its stream, at 100 %, written again.
QByteArray roundTripAt100(const plat::GraphicControl &c)
{
    std::unique_ptr<plat::Component> copy(plat::componentFromBytes(plat::componentToBytes(c), nullptr));
    if (auto *o = dynamic_cast<ISheetObject *>(copy.get()))
        o->ApplyZoomFont(100);
    return plat::componentToBytes(*copy);
}

QByteArray viewedAt100(const plat::GraphicControl &c)
{
    plat::WriteView view;
    if (const auto *o = dynamic_cast<const ISheetObject *>(&c))
        o->ViewAt100(view);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    plat::writeComponent(out, c, view);
    return out.data();
}

TEST_F(RecordAt100, EveryKindViewedAt100WritesWhatItsCopyAt100Writes)
{
    for (const objectkinds::Kind &kind : objectkinds::allKinds())
        for (const State &s : kStates) {
            SCOPED_TRACE(std::string(kind.name) + ", " + s.name);
            const auto c = made(kind, s);
            // A serial number's record is written with AutoSize off (its
            // record step, ObjectKind::beforeWrite).
            if (auto *serial = dynamic_cast<TQV_SerialNumber *>(c.get()))
                serial->SetAutoSize(false);
            const QByteArray before = plat::componentToBytes(*c);
            EXPECT_EQ(viewedAt100(*c), roundTripAt100(*c));
            EXPECT_EQ(plat::componentToBytes(*c), before) << "the object itself is left as it was";
        }
}

// The panel writer's records (with the kinds' own steps around them, the
// serial number's AutoSize) are those of the objects' copies at 100 %.
TEST_F(RecordAt100, PanelRecordsAreTheCopiesAt100)
{
    for (const State &s : kStates) {
        SCOPED_TRACE(s.name);
        plat::ControlContainer panel;
        QBuffer expected;
        expected.open(QIODevice::WriteOnly);
        int written = 0;
        for (const objectkinds::Kind &kind : objectkinds::allKinds())
            if (PanelRecordCode(*made(kind, s)))
                ++written;
        WriteStreamInteger(expected, written - 1);
        for (const objectkinds::Kind &kind : objectkinds::allKinds()) {
            plat::GraphicControl *c = made(kind, s).release();
            c->SetParent(&panel);
            if (!PanelRecordCode(*c))
                continue;
            // The copy as the record reader makes it.
            QBuffer record;
            record.open(QIODevice::ReadWrite);
            ASSERT_TRUE(WriteSelectedObject(record, *c));
            record.seek(0);
            const int32_t code = ReadStreamInteger(record);
            auto copy = ReadObjectOfType(record, *ObjectTypeByCode(code), nullptr);
            if (auto *o = dynamic_cast<ISheetObject *>(copy.get()))
                o->ApplyZoomFont(100);
            ASSERT_TRUE(WriteSelectedObject(expected, *copy));
        }
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        EXPECT_EQ(WritePanelObjects(out, panel, true), written);
        EXPECT_EQ(out.data(), expected.data());
    }
}

} // namespace
