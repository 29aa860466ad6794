// Whole components: published properties with their defaults, nested objects,
// string lists, collections, binary data, references, children, the class
// registry, and damaged streams.
#include "platform/PublishedProperties.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <cstring>
#include <memory>

using namespace plat;

namespace {

// ------------------------------------------------------ described classes

// A plain value class (no Component) with its own property list.
struct FontInfo {
    // Charset is the only FontInfo field with a declared default (1), so a new object writes
    // Color, Height, Name and Style but no Charset.
    int charset = 1;
    TColor color = clWindowText;
    int height = -11;
    QString name = QStringLiteral("Arial");
    uint8_t style = 0;
};

// The position of each name in this list is its bit in the Style byte: style 0b0101 sets bits 0
// and 2 and is written as fsBold and fsUnderline.
const QStringList kFontStyles = {QStringLiteral("fsBold"), QStringLiteral("fsItalic"), QStringLiteral("fsUnderline"),
                                 QStringLiteral("fsStrikeOut")};

const PropertyList &fontProps()
{
    // Each .def applies to the property declared just before it; a value equal to that default is
    // left out of the stream when written.
    static const PropertyList list = describe<FontInfo>(QStringLiteral("TFont"))
                                         .charset("Charset", &FontInfo::charset)
                                         .def(1)
                                         .color("Color", &FontInfo::color)
                                         .integer("Height", &FontInfo::height)
                                         .string("Name", &FontInfo::name)
                                         .set("Style", kFontStyles, &FontInfo::style)
                                         .build();
    return list;
}

// Enumeration names map by position: muInches is Inches and muMillimeters is Millimeters.
enum class Unit { Inches, Millimeters };

// Accessors as member functions, like a sheet geometry object.
class SizeInfo {
public:
    const QString &labelCode() const { return m_code; }
    void setLabelCode(const QString &v) { m_code = v; }
    double height() const { return m_height; }
    void setHeight(double v) { m_height = v; }
    Unit unit() const { return m_unit; }
    void setUnit(Unit u) { m_unit = u; }
    uint16_t columns() const { return m_columns; }
    void setColumns(uint16_t v) { m_columns = v; }
    float leftMargin() const { return m_left; }
    void setLeftMargin(float v) { m_left = v; }
    TColor color() const { return m_color; }
    void setColor(TColor c) { m_color = c; }

private:
    QString m_code;
    double m_height = 0;
    Unit m_unit = Unit::Inches;
    uint16_t m_columns = 0;
    float m_left = 0;
    TColor m_color = 0;
};

const PropertyList &sizeProps()
{
    // MeasureUnit declares Millimeters while SizeInfo starts as Inches, so a new object writes
    // muInches, and a Millimeters value is not written and reads back as the constructed Inches.
    static const PropertyList list =
        describe<SizeInfo>(QStringLiteral("TSizeInfo"))
            .string("LabelCode", &SizeInfo::labelCode, &SizeInfo::setLabelCode)
            .floating("Height", &SizeInfo::height, &SizeInfo::setHeight)
            .enumeration("MeasureUnit", {QStringLiteral("muInches"), QStringLiteral("muMillimeters")}, &SizeInfo::unit,
                         &SizeInfo::setUnit)
            .def(Unit::Millimeters)
            .integer("Columns", &SizeInfo::columns, &SizeInfo::setColumns)
            .single("LeftMargin", &SizeInfo::leftMargin, &SizeInfo::setLeftMargin)
            .color("Color", &SizeInfo::color, &SizeInfo::setColor)
            .build();
    return list;
}

struct Cell {
    int width = 10;
    QString caption;
};

// A cell whose Width equals 10 leaves Width out; an empty Caption is not written either, so the
// cell {300, ""} streams only Width.
const PropertyList &cellProps()
{
    static const PropertyList list = describe<Cell>(QStringLiteral("TCell"))
                                         .integer("Width", &Cell::width)
                                         .def(10)
                                         .string("Caption", &Cell::caption)
                                         .build();
    return list;
}

// Every Box's loaded() adds one here, across all instances and tests.
int g_loadedCalls = 0;

class Box : public Component {
public:
    explicit Box(Component *owner = nullptr) : Component(owner) {}
    QString className() const override { return QStringLiteral("TBox"); }
    const PropertyList &publishedProperties() const override;

    FontInfo font;
    SizeInfo size;
    // This false differs from the declared True, so the writer always streams it, and a true value
    // is dropped as the default.
    bool wordWrap = false; // declared default True
    bool transparent = true;
    int angle = 0;
    // setAngle records isLoading(), which shows whether the reader calls the setter while the
    // component is still marked as loading.
    bool angleSetWhileLoading = false;
    uint8_t bevelWidth = 1;
    TColor fill = clWhite;
    int cursor = 0;
    QStringList lines;
    std::vector<Cell> cells;
    QByteArray data;
    Component *peer = nullptr;
    int64_t big = 0;
    int64_t price = 0;
    double when = 0;
    QString wide;
    double ratio = 0;
    Component *parent = nullptr;
    bool wasLoaded = false;

    void setAngle(int a)
    {
        angle = a;
        angleSetWhileLoading = isLoading();
    }
    // The reader calls this once the component and its children are read; the tests check
    // wasLoaded on the root and on each child.
    void loaded() override
    {
        wasLoaded = true;
        ++g_loadedCalls;
    }
    // Each component passed to proc is streamed as a child after the parent's own properties, in
    // the order components() gives.
    void getChildren(const std::function<void(Component *)> &proc, Component *) const override
    {
        for (Component *c : components())
            proc(c);
    }
    // The reader calls this with the component being read when it creates a child in it; the round
    // trip checks that the child's parent is the root.
    void setParentComponent(Component *p) override { parent = p; }
};

const PropertyList &boxProps()
{
    // Built on componentProperties(), so the base properties such as Tag are written before Font;
    // the four Cells lambdas give the count, the item at an index, a clear, and an append that the
    // reader uses for each streamed item.
    static const PropertyList list =
        describe<Box>(QStringLiteral("TBox"), &componentProperties())
            .object("Font", &fontProps, [](Box &b) { return &b.font; })
            .object("Size", &sizeProps, [](Box &b) { return &b.size; })
            .boolean("WordWrap", &Box::wordWrap)
            .def(true)
            .boolean("Transparent", &Box::transparent)
            .def(true)
            .integer("Angle", [](const Box &b) { return b.angle; }, &Box::setAngle)
            .integer("BevelWidth", &Box::bevelWidth)
            .def(0)
            .color("FillColor", &Box::fill)
            .def(clWhite)
            .cursor("Cursor", &Box::cursor)
            .def(0)
            .strings("Lines", &Box::lines)
            .collection(
                "Cells", &cellProps, [](const Box &b) { return b.cells.size(); },
                [](Box &b, int i) { return &b.cells[static_cast<size_t>(i)]; }, [](Box &b) { b.cells.clear(); },
                [](Box &b) { return &b.cells.emplace_back(); })
            .binary("Data", &Box::data)
            .reference("Peer", [](const Box &b) { return b.peer; }, [](Box &b, Component *c) { b.peer = c; })
            .int64("Big", &Box::big)
            .currency("Price", &Box::price)
            .date("When", &Box::when)
            .wideString("Wide", &Box::wide)
            .floating("Ratio", &Box::ratio)
            .build();
    return list;
}

const PropertyList &Box::publishedProperties() const
{
    return boxProps();
}

// A box that accepts one property it does not publish.
class TolerantBox : public Box {
public:
    using Box::Box;
    QString className() const override { return QStringLiteral("TTolerantBox"); }
    QString seen;
    // Returning true makes the reader skip OldThing and go on with the next property; false gives
    // the usual "does not exist" read error.
    bool acceptUnknownProperty(const QString &path, const StreamValue &value) override
    {
        if (path != QLatin1String("OldThing"))
            return false;
        seen = value.text;
        return true;
    }
};

// Builds expected bytes.
struct Fx {
    // b collects the expected bytes; raw appends the low byte of each int and s appends a length
    // byte followed by the text, so s suits texts of at most 255 bytes.
    QByteArray b;
    Fx &raw(std::initializer_list<int> bytes)
    {
        for (int x : bytes)
            b.append(static_cast<char>(x));
        return *this;
    }
    Fx &s(const char *text) // short string
    {
        b.append(static_cast<char>(std::strlen(text)));
        b.append(text);
        return *this;
    }
};

QString hex(const QByteArray &b)
{
    // Bytes separated by spaces, so a failed comparison shows where the streams part.
    return QString::fromLatin1(b.toHex(' '));
}

// The options keep only a pointer to reg, so reg must outlive every read that uses them.
ReadOptions withRegistry(const ClassRegistry &reg)
{
    ReadOptions o;
    o.registry = &reg;
    return o;
}

ClassRegistry &testRegistry()
{
    // Built once on first use; both classes are known under their own names, so streams naming
    // TBox or TTolerantBox can create their root and children.
    static ClassRegistry reg = [] {
        ClassRegistry r;
        r.registerClass<Box>(QStringLiteral("TBox"));
        r.registerClass<TolerantBox>(QStringLiteral("TTolerantBox"));
        return r;
    }();
    return reg;
}

// Without instance the reader creates the root from the registry and the unique_ptr owns it; with
// instance the stream is read into it. Gives the StreamReadError message, or an empty text when
// the read succeeds.
QString readError(const QByteArray &bytes, Component *instance = nullptr)
{
    try {
        std::unique_ptr<Component> made(
            instance ? nullptr : componentFromBytes(bytes, nullptr, withRegistry(testRegistry())));
        if (instance)
            componentFromBytes(bytes, instance, withRegistry(testRegistry()));
    } catch (const StreamReadError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

// ---------------------------------------------------------------- writing

TEST(ComponentStreamComponent, NewObjectWritesOnlyWhatDiffersFromDefaults)
{
    Box box;
    box.setName(QStringLiteral("Box1"));
    Fx fx;
    // Each stream starts with the TPF0 signature, then the class name and the component name as
    // short strings.
    fx.raw({'T', 'P', 'F', '0'}).s("TBox").s("Box1");
    fx.s("Font.Color").raw({7}).s("clWindowText");
    fx.s("Font.Height").raw({2, 0xF5});
    fx.s("Font.Name").raw({6}).s("Arial");
    fx.s("Font.Style").raw({0x0B, 0});
    fx.s("Size.MeasureUnit").raw({7}).s("muInches"); // differs from the declared default
    // An integer with no declared default is written even when it is 0; the written numbers use
    // the smallest byte form, one byte here.
    fx.s("Size.Columns").raw({2, 0});                 // no declared default: always written
    fx.s("Size.Color").raw({7}).s("clBlack");
    fx.s("WordWrap").raw({8}); // False differs from the declared True
    fx.s("Angle").raw({2, 0});
    fx.s("BevelWidth").raw({2, 1});
    // An empty collection is still written, as its opening byte followed straight by the 0 that
    // ends its items.
    fx.s("Cells").raw({0x0E, 0});
    // The first 0 ends the property list and the second ends the children, of which there are
    // none.
    fx.raw({0, 0});
    EXPECT_EQ(hex(componentToBytes(box)), hex(fx.b));
}

TEST(ComponentStreamComponent, EveryKindWritesItsValue)
{
    Box box;
    box.setName(QStringLiteral("B"));
    box.setTag(-1);
    box.font.style = 0b0101;
    box.font.color = RGB(1, 2, 3);
    box.font.charset = 129;
    box.size.setLabelCode(QStringLiteral("V2719"));
    box.size.setHeight(1.5);
    box.size.setUnit(Unit::Millimeters);
    box.size.setLeftMargin(0.5f);
    box.wordWrap = true;
    box.transparent = false;
    box.setAngle(300);
    box.bevelWidth = 0;
    box.fill = clBtnFace;
    box.cursor = -21;
    box.lines = {QStringLiteral("x"), QStringLiteral("한")};
    box.cells = {Cell{10, QStringLiteral("a")}, Cell{300, QString()}};
    box.data = QByteArray("PNG");
    box.big = 5000000000;
    box.price = 12345;
    box.when = 2.0;
    box.wide = QStringLiteral("w");
    box.ratio = -2.5;
    // Owned by box, so getChildren reports it and the stream writes it as a child after box's own
    // properties.
    auto *peer = new Box(&box);
    peer->setName(QStringLiteral("P"));
    // A reference to another component is written as that component's name, "P", and is resolved
    // again after reading.
    box.peer = peer;

    Fx fx;
    fx.raw({'T', 'P', 'F', '0'}).s("TBox").s("B");
    fx.s("Tag").raw({2, 0xFF});
    // Charset 129 differs from the default 1 and is written as its identifier, not as a number.
    fx.s("Font.Charset").raw({7}).s("HANGEUL_CHARSET");
    fx.s("Font.Color").raw({4, 1, 2, 3, 0});
    fx.s("Font.Height").raw({2, 0xF5});
    fx.s("Font.Name").raw({6}).s("Arial");
    fx.s("Font.Style").raw({0x0B}).s("fsBold").s("fsUnderline").raw({0});
    fx.s("Size.LabelCode").raw({6}).s("V2719");
    fx.s("Size.Height").raw({5, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F});
    fx.s("Size.Columns").raw({2, 0});
    fx.s("Size.LeftMargin").raw({5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x3F}); // floats of every width: Extended
    fx.s("Size.Color").raw({7}).s("clBlack");
    fx.s("Transparent").raw({8});
    // 300 does not fit a byte, so it takes the two-byte form: 0x2C, 0x01 is 0x012C = 300, low byte
    // first; Tag -1 above fits the one-byte form as 0xFF.
    fx.s("Angle").raw({3, 0x2C, 0x01});
    fx.s("FillColor").raw({7}).s("clBtnFace");
    // A cursor value with a name is written as that identifier; a value with no name, such as 5,
    // is written as an integer.
    fx.s("Cursor").raw({7}).s("crHandPoint");
    fx.s("Lines.Strings").raw({1, 6, 1, 'x', 6, 2, 0xC7, 0xD1, 0});
    // The first cell holds only its Caption because Width is the default 10; "0, 1" ends that
    // item, and the second item's two trailing zeros end it and then the collection.
    fx.s("Cells").raw({0x0E, 1}).s("Caption").raw({6}).s("a").raw({0, 1}).s("Width").raw({3, 0x2C, 1, 0, 0});
    fx.s("Data").raw({0x0A, 3, 0, 0, 0, 'P', 'N', 'G'});
    fx.s("Peer").raw({7}).s("P");
    fx.s("Big").raw({0x13, 0x00, 0xF2, 0x05, 0x2A, 0x01, 0x00, 0x00, 0x00});
    fx.s("Price").raw({5, 0x7F, 0x6A, 0xBC, 0x74, 0x93, 0x18, 0x04, 0x9E, 0xFF, 0x3F}); // 1.2345
    fx.s("When").raw({5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x40});
    fx.s("Wide").raw({0x12, 1, 0, 0, 0, 'w', 0});
    fx.s("Ratio").raw({5, 0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0});
    // This 0 ends the root's properties; the root's children follow.
    fx.raw({0});
    // The child, with its own properties, then the end of the children.
    fx.s("TBox").s("P");
    fx.s("Font.Color").raw({7}).s("clWindowText");
    fx.s("Font.Height").raw({2, 0xF5});
    fx.s("Font.Name").raw({6}).s("Arial");
    fx.s("Font.Style").raw({0x0B, 0});
    fx.s("Size.MeasureUnit").raw({7}).s("muInches");
    fx.s("Size.Columns").raw({2, 0});
    fx.s("Size.Color").raw({7}).s("clBlack");
    fx.s("WordWrap").raw({8});
    fx.s("Angle").raw({2, 0});
    fx.s("BevelWidth").raw({2, 1});
    fx.s("Cells").raw({0x0E, 0});
    // The three zeros end the child's properties, the child's own children, and then the root's
    // children.
    fx.raw({0, 0, 0});
    EXPECT_EQ(hex(componentToBytes(box)), hex(fx.b));

    // Read back through the registry: every value and the reference survive.
    std::unique_ptr<Component> c(componentFromBytes(fx.b, nullptr, withRegistry(testRegistry())));
    auto *r = dynamic_cast<Box *>(c.get());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->name(), QStringLiteral("B"));
    EXPECT_EQ(r->tag(), -1);
    EXPECT_EQ(r->font.style, 0b0101);
    EXPECT_EQ(r->font.color, RGB(1, 2, 3));
    EXPECT_EQ(r->font.charset, 129);
    EXPECT_EQ(r->size.labelCode(), QStringLiteral("V2719"));
    EXPECT_EQ(r->size.height(), 1.5);
    // Values equal to a declared default were not written: constructed values.
    EXPECT_EQ(r->size.unit(), Unit::Inches);
    EXPECT_FALSE(r->wordWrap);
    EXPECT_EQ(r->bevelWidth, 1);
    EXPECT_EQ(r->size.leftMargin(), 0.5f);
    EXPECT_FALSE(r->transparent);
    EXPECT_EQ(r->angle, 300);
    // The setter ran while loading was on, and the flag is off again once the read is over.
    EXPECT_TRUE(r->angleSetWhileLoading);
    EXPECT_FALSE(r->isLoading());
    EXPECT_EQ(r->fill, clBtnFace);
    EXPECT_EQ(r->cursor, -21);
    EXPECT_EQ(r->lines, (QStringList{QStringLiteral("x"), QStringLiteral("한")}));
    ASSERT_EQ(r->cells.size(), 2u);
    EXPECT_EQ(r->cells[0].caption, QStringLiteral("a"));
    EXPECT_EQ(r->cells[0].width, 10);
    EXPECT_EQ(r->cells[1].width, 300);
    EXPECT_EQ(r->data, QByteArray("PNG"));
    EXPECT_EQ(r->big, 5000000000);
    EXPECT_EQ(r->price, 12345);
    EXPECT_EQ(r->when, 2.0);
    EXPECT_EQ(r->wide, QStringLiteral("w"));
    EXPECT_EQ(r->ratio, -2.5);
    ASSERT_EQ(r->componentCount(), 1);
    auto *child = dynamic_cast<Box *>(r->component(0));
    ASSERT_TRUE(child);
    EXPECT_EQ(child->name(), QStringLiteral("P"));
    EXPECT_EQ(child->parent, r);
    // Peer was streamed as "P" and now points at the child just read, not at any object of the
    // writing side.
    EXPECT_EQ(r->peer, child);
    EXPECT_TRUE(r->wasLoaded);
    EXPECT_TRUE(child->wasLoaded);
    // Our own output survives a pass through the plain-data form unchanged.
    QBuffer in;
    in.setData(fx.b);
    in.open(QIODevice::ReadOnly);
    // readComponentData parses the stream into plain data, without classes or a registry; writing
    // that data back must give the same bytes.
    const StreamComponentData data = readComponentData(in);
    EXPECT_EQ(data.children.size(), 1u);
    QByteArray again;
    QBuffer out(&again);
    out.open(QIODevice::WriteOnly);
    writeComponentData(out, data);
    EXPECT_EQ(hex(again), hex(fx.b));
}

TEST(ComponentStreamComponent, DeclaredDefaultUnlikeConstructedValueIsLost)
{
    // WordWrap True equals the declared default, is not written, and reads
    // back as the constructed False.
    Box box;
    box.wordWrap = true;
    Box back;
    componentFromBytes(componentToBytes(box), &back);
    EXPECT_FALSE(back.wordWrap);
}

TEST(ComponentStreamComponent, TextKeepsEveryCharacter)
{
    Box box;
    // The texts cover Hangul, an emoji outside the 16-bit range, a 300-character line longer than
    // a short string can hold, and other non-ASCII symbols.
    box.font.name = QStringLiteral("굴림");
    box.lines = {QStringLiteral("가나다"), QStringLiteral("emoji \U0001F600"), QString(300, QChar(0xAC00)),
                 QStringLiteral("Ω≈ç")};
    box.cells = {Cell{1, QStringLiteral("\u00e9\u4e2d")}};
    Box back;
    componentFromBytes(componentToBytes(box), &back);
    EXPECT_EQ(back.font.name, box.font.name);
    EXPECT_EQ(back.lines, box.lines);
    EXPECT_EQ(back.cells[0].caption, box.cells[0].caption);
}

TEST(ComponentStreamComponent, StreamStopsAtItsEnd)
{
    // A record list stores streams back to back without lengths.
    Box a, b;
    a.setAngle(1);
    b.setAngle(2);
    // The two streams lie back to back with no lengths between them, so each read must stop
    // exactly at the end of its own stream.
    QByteArray bytes = componentToBytes(a) + componentToBytes(b) + QByteArray("tail");
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    Box ra, rb;
    readComponent(buf, &ra);
    readComponent(buf, &rb);
    EXPECT_EQ(ra.angle, 1);
    EXPECT_EQ(rb.angle, 2);
    // Only "tail" is left, so the second readComponent did not read past its stream.
    EXPECT_EQ(buf.readAll(), QByteArray("tail"));
}

// ------------------------------------------------- reference implementation

namespace {
// Items collection, Picture.Data and a reference, with one child: the bytes
// another implementation of the format wrote for the same declarations.
const uint8_t kReferenceBox[] = {
    0x54, 0x50, 0x46, 0x30, 0x04, 0x54, 0x42, 0x6F, 0x78, 0x04, 0x42, 0x6F, 0x78, 0x31, 0x05, 0x49, 0x74, 0x65,
    0x6D, 0x73, 0x0E, 0x01, 0x07, 0x43, 0x61, 0x70, 0x74, 0x69, 0x6F, 0x6E, 0x06, 0x01, 0x61, 0x00, 0x01, 0x05,
    0x57, 0x69, 0x64, 0x74, 0x68, 0x03, 0x2C, 0x01, 0x00, 0x00, 0x0C, 0x50, 0x69, 0x63, 0x74, 0x75, 0x72, 0x65,
    0x2E, 0x44, 0x61, 0x74, 0x61, 0x0A, 0x03, 0x00, 0x00, 0x00, 0x50, 0x4E, 0x47, 0x03, 0x52, 0x65, 0x66, 0x07,
    0x05, 0x49, 0x6E, 0x6E, 0x65, 0x72, 0x00, 0x04, 0x54, 0x42, 0x6F, 0x78, 0x05, 0x49, 0x6E, 0x6E, 0x65, 0x72,
    0x05, 0x49, 0x74, 0x65, 0x6D, 0x73, 0x0E, 0x00, 0x00, 0x00, 0x00};

struct Picture {
    QByteArray data;
};

const PropertyList &pictureProps()
{
    static const PropertyList list = describe<Picture>(QStringLiteral("TPicture")).binary("Data", &Picture::data).build();
    return list;
}

// Registers as TBox like Box, but with its own property list, so this test uses a registry of its
// own.
class RefBox : public Component {
public:
    explicit RefBox(Component *owner = nullptr) : Component(owner) {}
    QString className() const override { return QStringLiteral("TBox"); }
    const PropertyList &publishedProperties() const override
    {
        static const PropertyList list =
            describe<RefBox>(QStringLiteral("TBox"), &componentProperties())
                .collection(
                    "Items", &cellProps, [](const RefBox &b) { return b.items.size(); },
                    [](RefBox &b, int i) { return &b.items[static_cast<size_t>(i)]; },
                    [](RefBox &b) { b.items.clear(); }, [](RefBox &b) { return &b.items.emplace_back(); })
                .object("Picture", &pictureProps, [](RefBox &b) { return &b.picture; })
                .reference("Ref", [](const RefBox &b) { return b.ref; }, [](RefBox &b, Component *c) { b.ref = c; })
                .build();
        return list;
    }
    void getChildren(const std::function<void(Component *)> &proc, Component *) const override
    {
        for (Component *c : components())
            proc(c);
    }
    std::vector<Cell> items;
    Picture picture;
    Component *ref = nullptr;
};
} // namespace

TEST(ComponentStreamComponent, MatchesTheReferenceWriterByteForByte)
{
    const QByteArray expected(reinterpret_cast<const char *>(kReferenceBox), sizeof kReferenceBox);
    RefBox box;
    box.setName(QStringLiteral("Box1"));
    box.items = {Cell{10, QStringLiteral("a")}, Cell{300, QString()}};
    // The only Picture.Data value, written through the nested object as a property named
    // "Picture.Data".
    box.picture.data = "PNG";
    auto *inner = new RefBox(&box);
    inner->setName(QStringLiteral("Inner"));
    box.ref = inner;
    EXPECT_EQ(hex(componentToBytes(box)), hex(expected));

    ClassRegistry reg;
    reg.registerClass<RefBox>(QStringLiteral("TBox"));
    std::unique_ptr<Component> c(componentFromBytes(expected, nullptr, withRegistry(reg)));
    // The private registry knows only RefBox under TBox, so the created root is a RefBox.
    auto *r = static_cast<RefBox *>(c.get());
    ASSERT_EQ(r->items.size(), 2u);
    EXPECT_EQ(r->items[0].caption, QStringLiteral("a"));
    EXPECT_EQ(r->items[1].width, 300);
    EXPECT_EQ(r->picture.data, QByteArray("PNG"));
    ASSERT_EQ(r->componentCount(), 1);
    EXPECT_EQ(r->ref, r->component(0));
}

TEST(ComponentStreamComponent, NumbersAreReadFromAnyNumberEncoding)
{
    // Single, currency and date values of their own types, integers for
    // floats, and a charset given as a number.
    Fx fx;
    fx.raw({'T', 'P', 'F', '0'}).s("TBox").s("B");
    // LeftMargin is given in a four-byte single form; Height below comes as the plain integer 3
    // and still lands in a double.
    fx.s("Size.LeftMargin").raw({0x0F, 0, 0, 0, 0x3F});
    fx.s("Size.Height").raw({2, 3});
    fx.s("Price").raw({0x10, 0x39, 0x30, 0, 0, 0, 0, 0, 0});
    fx.s("When").raw({0x11, 0, 0, 0, 0, 0, 0, 0, 0x40});
    fx.s("Ratio").raw({0x15, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F});
    fx.s("Big").raw({2, 7});
    // Charset given as the two-byte integer 0x81, 0x00, which is 129 low byte first, and read like
    // the identifier form.
    fx.s("Font.Charset").raw({3, 0x81, 0});
    fx.raw({0, 0});
    Box b;
    componentFromBytes(fx.b, &b);
    EXPECT_EQ(b.size.leftMargin(), 0.5f);
    EXPECT_EQ(b.size.height(), 3.0);
    EXPECT_EQ(b.price, 12345);
    EXPECT_EQ(b.when, 2.0);
    EXPECT_EQ(b.ratio, 1.0);
    EXPECT_EQ(b.big, 7);
    EXPECT_EQ(b.font.charset, 129);
}

// ---------------------------------------------------------------- errors

TEST(ComponentStreamComponent, UnknownPropertyIsAReadErrorUnlessAccepted)
{
    Fx fx;
    // The message names the component and the path of the unknown property.
    fx.raw({'T', 'P', 'F', '0'}).s("TBox").s("Box1").s("Bogus").raw({2, 1}).raw({0, 0});
    Box box;
    EXPECT_EQ(readError(fx.b, &box), QStringLiteral("Error reading Box1.Bogus: Property Bogus does not exist"));

    Fx nested;
    // The path names Font.Bogus, yet the message names only the last part, Bogus.
    nested.raw({'T', 'P', 'F', '0'}).s("TBox").s("Box1").s("Font.Bogus").raw({2, 1}).raw({0, 0});
    Box box2;
    EXPECT_EQ(readError(nested.b, &box2),
              QStringLiteral("Error reading Box1.Font.Bogus: Property Bogus does not exist"));

    Fx old;
    // After the accepted OldThing the reader goes on, so Angle 9 after it is still applied.
    old.raw({'T', 'P', 'F', '0'}).s("TTolerantBox").s("T").s("OldThing").raw({6}).s("kept").s("Angle").raw({2, 9});
    old.raw({0, 0});
    TolerantBox tb;
    componentFromBytes(old.b, &tb);
    EXPECT_EQ(tb.seen, QStringLiteral("kept"));
    EXPECT_EQ(tb.angle, 9);
}

TEST(ComponentStreamComponent, BadValuesNameThePropertyInTheError)
{
    struct Case {
        const char *prop;
        std::initializer_list<int> value;
        const char *ident;
    };
    const Case cases[] = {
        {"Size.MeasureUnit", {7}, "muFurlongs"},
        {"Font.Style", {0x0B}, "fsBlink"},
        {"FillColor", {7}, "clNoSuchColour"},
        {"WordWrap", {6}, "yes"},
        {"Angle", {6}, "x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.prop);
        Fx fx;
        fx.raw({'T', 'P', 'F', '0'}).s("TBox").s("Box1").s(c.prop).raw(c.value).s(c.ident);
        // A set value is a list of identifiers ended by 0, so only Font.Style needs that extra
        // byte before the ends of the properties and children.
        if (QByteArray(c.prop) == "Font.Style")
            fx.raw({0});
        fx.raw({0, 0});
        Box box;
        EXPECT_EQ(readError(fx.b, &box),
                  QStringLiteral("Error reading Box1.%1: Invalid property value").arg(QLatin1String(c.prop)));
    }
}

TEST(ComponentStreamComponent, RegistryFindsClassesByNameWithoutCase)
{
    ClassRegistry reg;
    EXPECT_FALSE(reg.contains(QStringLiteral("TBox")));
    reg.registerClass<Box>(QStringLiteral("TBox"));
    // Names are looked up without regard to case, so tbox and TBOX find the class registered as
    // TBox.
    EXPECT_TRUE(reg.contains(QStringLiteral("tbox")));
    std::unique_ptr<Component> c(reg.create(QStringLiteral("TBOX"), nullptr));
    EXPECT_EQ(c->className(), QStringLiteral("TBox"));
    try {
        reg.create(QStringLiteral("TFoo"), nullptr);
        FAIL();
    } catch (const StreamReadError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Class TFoo not found"));
    }
    reg.unregisterClass(QStringLiteral("TBox"));
    // Once unregistered, find gives nothing for the name.
    EXPECT_FALSE(reg.find(QStringLiteral("TBox")));
}

TEST(ComponentStreamComponent, UnknownClassesAndMismatchesAreReadErrors)
{
    Fx root;
    root.raw({'T', 'P', 'F', '0'}).s("TNope").s("X").raw({0, 0});
    EXPECT_EQ(readError(root.b), QStringLiteral("Class TNope not found"));

    // Into an instance of another class: refused unless the caller accepts.
    Box box;
    // The stream names TNope but the instance is a Box; acceptClass, called with the streamed
    // class name and the target, can allow that.
    EXPECT_EQ(readError(root.b, &box), QStringLiteral("Invalid stream format"));
    ReadOptions lenient;
    lenient.acceptClass = [](const QString &cls, const Component &) { return cls == QLatin1String("TNope"); };
    EXPECT_NO_THROW(componentFromBytes(root.b, &box, lenient));

    // An unknown child class: the half-read child is not left behind.
    Fx child;
    // A has no properties; the child C1 reads whole, then the second child's class TGone is
    // unknown.
    child.raw({'T', 'P', 'F', '0'}).s("TBox").s("A").raw({0}).s("TBox").s("C1").raw({0, 0}).s("TGone").s("C2");
    child.raw({0, 0, 0});
    Box holder;
    EXPECT_EQ(readError(child.b, &holder), QStringLiteral("Class TGone not found"));
    // C1, read before the failure, stays, and neither it nor the holder is left marked as loading.
    EXPECT_EQ(holder.componentCount(), 1);
    EXPECT_FALSE(holder.isLoading());
    EXPECT_FALSE(static_cast<Box *>(holder.component(0))->isLoading());

    // Two children of one name.
    Fx twice;
    // C and c clash because component names compare without regard to case.
    twice.raw({'T', 'P', 'F', '0'}).s("TBox").s("A").raw({0}).s("TBox").s("C").raw({0, 0}).s("TBox").s("c");
    twice.raw({0, 0, 0});
    EXPECT_EQ(readError(twice.b), QStringLiteral("A component named c already exists"));

    // Not a component stream at all.
    EXPECT_EQ(readError(QByteArray("TPF1\x04TBox\x00\x00\x00", 13)), QStringLiteral("Invalid stream format"));
}

TEST(ComponentStreamComponent, EveryCutShortStreamFailsCleanly)
{
    Box box;
    box.setName(QStringLiteral("Whole"));
    box.lines = {QStringLiteral("a"), QStringLiteral("b")};
    box.cells = {Cell{20, QStringLiteral("c")}};
    box.data = "xyz";
    box.ratio = 1.25;
    auto *kid = new Box(&box);
    kid->setName(QStringLiteral("Kid"));
    box.peer = kid;
    const QByteArray whole = componentToBytes(box);
    // Every strict prefix of a valid stream must fail, both when the reader creates the root and
    // when it reads into an instance, and the instance must not be left loading.
    for (int n = 0; n < whole.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(readError(whole.left(n)).isEmpty()); // created instance: freed again
        Box into;
        EXPECT_FALSE(readError(whole.left(n), &into).isEmpty());
        EXPECT_FALSE(into.isLoading());
    }
    EXPECT_TRUE(readError(whole).isEmpty());
}

TEST(ComponentStreamComponent, DamagedBytesNeverCrash)
{
    Box box;
    box.lines = {QStringLiteral("line")};
    box.cells = {Cell{20, QStringLiteral("c")}};
    box.data = "xyz";
    auto *kid = new Box(&box);
    kid->setName(QStringLiteral("Kid"));
    const QByteArray whole = componentToBytes(box);
    // Every byte replaced by a few hostile values: an error or a success,
    // never a crash or a hang.
    for (int i = 4; i < whole.size(); ++i)
        for (uint8_t v : {0x00, 0x01, 0x0E, 0x7F, 0xFF}) {
            QByteArray bad = whole;
            // The loop starts after the four-byte signature, so each damaged stream passes the
            // signature check and reaches the parser.
            bad[i] = static_cast<char>(v);
            readError(bad);
        }
}

TEST(ComponentStreamComponent, DeeplyNestedChildrenAreARecoverableError)
{
    Fx fx;
    fx.raw({'T', 'P', 'F', '0'});
    // Each component ends its properties with 0 but never ends its children, so each next TBox is
    // a child of the one before, 5000 levels deep; the reader must refuse this with an error.
    for (int i = 0; i < 5000; ++i)
        fx.s("TBox").s(QByteArray::number(i).prepend('N').constData()).raw({0});
    EXPECT_EQ(readError(fx.b), QStringLiteral("Invalid stream format"));
}

TEST(ComponentStreamComponent, InheritedChildUpdatesTheExistingOne)
{
    // Prefix F3: inherited, with a child position (Int8 0).
    Fx fx;
    fx.raw({'T', 'P', 'F', '0'}).s("TBox").s("Form").raw({0});
    // Kid already exists in form, so the stream updates that child: the count stays 1 and the
    // existing object gets Angle 42 and loaded().
    fx.raw({0xF3, 2, 0}).s("TBox").s("Kid").s("Angle").raw({2, 42}).raw({0, 0});
    fx.raw({0});
    Box form;
    form.setName(QStringLiteral("Form"));
    auto *kid = new Box(&form);
    kid->setName(QStringLiteral("Kid"));
    componentFromBytes(fx.b, &form, withRegistry(testRegistry()));
    ASSERT_EQ(form.componentCount(), 1);
    EXPECT_EQ(kid->angle, 42);
    EXPECT_TRUE(kid->wasLoaded);

    Box empty;
    // A form with no child named Kid cannot match the inherited entry, so the read fails.
    EXPECT_EQ(readError(fx.b, &empty), QStringLiteral("Ancestor for 'Kid' not found"));
}

TEST(ComponentStreamComponent, ReferenceOutsideTheRootIsQualifiedByItsOwner)
{
    Box form;
    form.setName(QStringLiteral("Form"));
    auto *box = new Box(&form);
    box->setName(QStringLiteral("B"));
    Box other;
    other.setName(QStringLiteral("Other"));
    auto *target = new Box(&other);
    target->setName(QStringLiteral("T"));
    box->peer = target;
    box->cursor = 5; // no name: an integer
    const QByteArray b = componentToBytes(*box);
    // T belongs to Other, not to the root's owner form, so the name is qualified as Other.T: seven
    // characters after the value byte 0x07.
    EXPECT_TRUE(b.contains(QByteArray("\x04Peer\x07\x07Other.T", 13)));
    EXPECT_TRUE(b.contains(QByteArray("\x06" "Cursor\x02\x05", 9)));

    // The root itself is "Owner".
    box->peer = box;
    const QByteArray self = componentToBytes(*box);
    // A reference to the root itself is written as Owner and read back as whichever component
    // receives the stream.
    EXPECT_TRUE(self.contains(QByteArray("\x04Peer\x07\x05Owner", 12)));
    Box into;
    componentFromBytes(self, &into);
    EXPECT_EQ(into.peer, &into);
    EXPECT_EQ(into.cursor, 5);

    // "Other.T" resolves through the owner of the component being read.
    Box top;
    top.setName(QStringLiteral("Top"));
    auto *other2 = new Box(&top);
    other2->setName(QStringLiteral("Other"));
    auto *t2 = new Box(other2);
    t2->setName(QStringLiteral("T"));
    auto *reader = new Box(&top);
    box->peer = target;
    // reader is owned by top, so Other.T resolves to top's child Other and then its child T, not
    // to the objects of the writing side.
    componentFromBytes(componentToBytes(*box), reader);
    EXPECT_EQ(reader->peer, t2);
}

namespace {
struct Mixin {
    // The virtual Mixin base comes first in MixedBox, which places the Component part at an offset
    // from the start of the object.
    virtual ~Mixin() = default;
    int extra = 0;
};

// The component part does not start at the object's address.
class MixedBox : public Mixin, public Box {
public:
    explicit MixedBox(Component *owner = nullptr) : Box(owner) {}
    QString className() const override { return QStringLiteral("TMixedBox"); }
    const PropertyList &publishedProperties() const override
    {
        static const PropertyList list =
            describe<MixedBox>(QStringLiteral("TMixedBox"), &boxProps())
                .integer("Extra", [](const MixedBox &b) { return b.extra; }, [](MixedBox &b, int v) { b.extra = v; })
                .build();
        return list;
    }
};
} // namespace

TEST(ComponentStreamComponent, BaseAndDerivedListsShareTheObject)
{
    MixedBox box;
    // Fails if the Component part starts at the object's address, which would leave the offset
    // untested.
    ASSERT_NE(static_cast<void *>(static_cast<Component *>(&box)), static_cast<void *>(&box));
    box.setAngle(77);
    box.extra = 5;
    box.lines = {QStringLiteral("l")};
    MixedBox back;
    componentFromBytes(componentToBytes(box), &back);
    EXPECT_EQ(back.angle, 77);
    EXPECT_EQ(back.extra, 5);
    EXPECT_EQ(back.lines, box.lines);
}

TEST(ComponentStreamComponent, CollectionsAreReplacedUnlessTheStreamHasNoItems)
{
    Box written;
    written.cells = {Cell{1, QStringLiteral("new")}};
    Box into;
    into.cells = {Cell{5, QStringLiteral("old")}, Cell{6, QStringLiteral("old2")}};
    // The streamed Cells replaces both old cells rather than adding to them.
    componentFromBytes(componentToBytes(written), &into);
    ASSERT_EQ(into.cells.size(), 1u);
    EXPECT_EQ(into.cells[0].caption, QStringLiteral("new"));

    Box empty; // writes "Cells = <>"
    componentFromBytes(componentToBytes(empty), &into);
    // An empty box writes Cells with no items, and reading that leaves the single cell in place.
    EXPECT_EQ(into.cells.size(), 1u);
}

namespace {
// Bytes another implementation of the format wrote for Foo below.
const uint8_t kReferenceFoo[] = {
    0x54, 0x50, 0x46, 0x30, 0x04, 0x54, 0x46, 0x6F, 0x6F, 0x04, 0x46, 0x6F, 0x6F, 0x31, 0x03, 0x54, 0x61, 0x67, 0x02,
    0xFF, 0x01, 0x42, 0x09, 0x02, 0x42, 0x32, 0x08, 0x01, 0x49, 0x03, 0x2C, 0x01, 0x01, 0x45, 0x07, 0x05, 0x6D, 0x65,
    0x54, 0x77, 0x6F, 0x02, 0x53, 0x74, 0x0B, 0x05, 0x6D, 0x65, 0x4F, 0x6E, 0x65, 0x07, 0x6D, 0x65, 0x54, 0x68, 0x72,
    0x65, 0x65, 0x00, 0x01, 0x44, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0xFF, 0x3F, 0x0A, 0x53, 0x75,
    0x62, 0x2E, 0x48, 0x65, 0x69, 0x67, 0x68, 0x74, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x90, 0x00, 0x40,
    0x05, 0x53, 0x75, 0x62, 0x2E, 0x53, 0x06, 0x02, 0x61, 0x62, 0x0D, 0x4C, 0x69, 0x6E, 0x65, 0x73, 0x2E, 0x53, 0x74,
    0x72, 0x69, 0x6E, 0x67, 0x73, 0x01, 0x06, 0x01, 0x78, 0x06, 0x02, 0x79, 0x7A, 0x00, 0x03, 0x53, 0x74, 0x72, 0x06,
    0x05, 0x68, 0x65, 0x6C, 0x6C, 0x6F, 0x02, 0x53, 0x69, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xFE,
    0x3F, 0x02, 0x43, 0x75, 0x05, 0x7F, 0x6A, 0xBC, 0x74, 0x93, 0x18, 0x04, 0x9E, 0xFF, 0x3F, 0x02, 0x44, 0x74, 0x05,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x40, 0x03, 0x49, 0x36, 0x34, 0x13, 0x00, 0xF2, 0x05, 0x2A,
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00};

struct FooSub {
    double height = 0;
    int n = 0;
    QString s;
};

class Foo : public Component {
public:
    explicit Foo(Component *owner = nullptr) : Component(owner) {}
    QString className() const override { return QStringLiteral("TFoo"); }
    const PropertyList &publishedProperties() const override
    {
        static const PropertyList sub = describe<FooSub>(QStringLiteral("TSub"))
                                            .floating("Height", &FooSub::height)
                                            .integer("N", &FooSub::n)
                                            .def(5)
                                            .string("S", &FooSub::s)
                                            .build();
        static const PropertyList list =
            describe<Foo>(QStringLiteral("TFoo"), &componentProperties())
                .boolean("B", &Foo::b)
                .boolean("B2", &Foo::b2)
                .def(true)
                .integer("I", &Foo::i)
                .enumeration("E", {QStringLiteral("meOne"), QStringLiteral("meTwo"), QStringLiteral("meThree")}, &Foo::e)
                .set("St", {QStringLiteral("meOne"), QStringLiteral("meTwo"), QStringLiteral("meThree")}, &Foo::st)
                .floating("D", &Foo::d)
                .object("Sub", [] () -> const PropertyList & { return sub; }, [](Foo &f) { return &f.sub; })
                .strings("Lines", &Foo::lines)
                .string("Str", &Foo::str)
                .single("Si", &Foo::si)
                .currency("Cu", &Foo::cu)
                .date("Dt", &Foo::dt)
                .int64("I64", &Foo::i64)
                .build();
        return list;
    }
    bool b = false, b2 = false;
    int i = 0, e = 0;
    unsigned st = 0;
    double d = 0;
    FooSub sub;
    QStringList lines;
    QString str;
    float si = 0;
    int64_t cu = 0;
    double dt = 0;
    int64_t i64 = 0;
};
} // namespace

TEST(ComponentStreamComponent, MatchesTheReferenceWriterForEveryPropertyKind)
{
    const QByteArray expected(reinterpret_cast<const char *>(kReferenceFoo), sizeof kReferenceFoo);
    Foo foo;
    foo.setName(QStringLiteral("Foo1"));
    foo.setTag(-1);
    foo.b = true;
    foo.i = 300;
    foo.e = 1;
    foo.st = 0b101;
    foo.d = 1.5;
    foo.sub = FooSub{2.25, 5, QStringLiteral("ab")};
    foo.lines = {QStringLiteral("x"), QStringLiteral("yz")};
    foo.str = QStringLiteral("hello");
    foo.si = 0.5f;
    foo.cu = 12345;
    foo.dt = 2.0;
    foo.i64 = 5000000000;
    EXPECT_EQ(hex(componentToBytes(foo)), hex(expected));

    Foo back;
    // B2 is false while its declared default is True, so the stream carries false and overwrites
    // the true set here.
    back.b2 = true;
    componentFromBytes(expected, &back);
    EXPECT_TRUE(back.b);
    EXPECT_FALSE(back.b2);
    EXPECT_EQ(back.i, 300);
    EXPECT_EQ(back.e, 1);
    EXPECT_EQ(back.st, 0b101u);
    EXPECT_EQ(back.sub.height, 2.25);
    EXPECT_EQ(back.sub.s, QStringLiteral("ab"));
    EXPECT_EQ(back.lines, foo.lines);
    EXPECT_EQ(back.cu, 12345);
    EXPECT_EQ(back.i64, 5000000000);
}

namespace {

struct Named {
    int a = 0, b = 0, c = 0;
};

// The first property of list (most derived first) whose name equals name
// without regard to case: what find() must answer.
const PropertyInfo *findInOrder(const PropertyList &list, const QString &name)
{
    // Searches the list's own entries, then each base list in turn, and returns the first match
    // without regard to case; a name shadowed in a derived list is never reached.
    for (const PropertyList *l = &list; l; l = l->base())
        for (const PropertyInfo &p : l->own())
            if (p.name.compare(name, Qt::CaseInsensitive) == 0)
                return &p;
    return nullptr;
}

} // namespace

TEST(ComponentStreamComponent, PropertiesAreFoundByNameWithoutCaseMostDerivedFirst)
{
    static const PropertyList base = describe<Named>(QStringLiteral("TBase"))
                                         .integer("Width", &Named::a)
                                         .integer("Shared", &Named::b)
                                         .integer("Font.Name", &Named::c)
                                         .build();
    // SHARED shadows the base's Shared by case-insensitive name, so a search of derived finds this
    // entry first.
    const PropertyList derived = describe<Named>(QStringLiteral("TDerived"), &base)
                                     .integer("SHARED", &Named::c)
                                     .integer("Own", &Named::a)
                                     .build();
    // A name beyond ASCII folds by other rules: such a list is searched in order.
    const PropertyList wide = describe<Named>(QStringLiteral("TWide"), &derived)
                                  .integer("Gr\xF6\xDF" "e", &Named::b)
                                  .integer("own", &Named::c)
                                  .build();
    // A copy must answer with its own entries; the table compares its results with copy.own(), not
    // with derived.own().
    const PropertyList copy = derived; // finds its own entries, not the original's

    const struct {
        const char *name;
        const PropertyList *list;
        const PropertyInfo *expected;
    } rows[] = {
        {"width", &derived, &base.own()[0]},
        {"WIDTH", &derived, &base.own()[0]},
        {"shared", &base, &base.own()[1]},
        {"shared", &derived, &derived.own()[0]},
        {"Shared", &derived, &derived.own()[0]},
        {"font.name", &derived, &base.own()[2]},
        {"Own", &derived, &derived.own()[1]},
        {"Own", &wide, &wide.own()[1]},
        {"GR\xD6\xDF" "E", &wide, &wide.own()[0]},
        {"width", &wide, &base.own()[0]},
        {"Own", &copy, &copy.own()[1]},
        {"shared", &copy, &copy.own()[0]},
        {"Wid", &derived, nullptr},
        {"Width2", &derived, nullptr},
        {"", &derived, nullptr},
        {"\xF6wn", &derived, nullptr},
        {"Missing", &base, nullptr},
    };
    for (const auto &row : rows) {
        const QString name = QString::fromLatin1(row.name);
        SCOPED_TRACE(name.toStdString() + " in " + row.list->className().toStdString());
        EXPECT_EQ(row.list->find(name), row.expected);
        EXPECT_EQ(row.list->find(name), findInOrder(*row.list, name));
    }
    // Every listed name, in any case, agrees with the search in order.
    for (const PropertyList *list : {&base, &derived, &wide, &copy})
        for (const PropertyInfo *p : list->all())
            for (const QString &name : {p->name, p->name.toUpper(), p->name.toLower()})
                EXPECT_EQ(list->find(name), findInOrder(*list, name)) << name.toStdString();
    // all() lists 5 entries, the base's 3 and derived's 2, so it keeps the shadowed base Shared
    // beside the derived SHARED.
    EXPECT_EQ(derived.all().size(), 5u);
}
