// The kind table against the stream classes: every design-object class the
// program registers has its row, and each row agrees with its class and
// with the rows of its base classes.
#include "desktop/ObjectRecord.h"
#include "objects/ObjectKindTable.h"
#include "platform/GraphicControl.h"
#include "platform/PublishedProperties.h"
#include "sheet/SheetObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

std::unique_ptr<plat::GraphicControl> made(const ObjectKindRow &row)
{
    return std::unique_ptr<plat::GraphicControl>(row.make(nullptr));
}

// The traits that mean something in the given programs.
unsigned traitsOfPrograms(unsigned programs)
{
    unsigned traits = ktShapeBar;
    if (programs & kpVellora)
        traits |= ktVelloraTextBar | ktNoWorkSpaceObject;
    if (programs & kpSorvane)
        traits |= ktBandSelect | ktSelectAll | ktZoomFont | ktSorvaneTextBar;
    return traits;
}

TEST(ObjectKindTable, EveryRegisteredDesignObjectClassHasItsRow)
{
    RegisterStreamClasses();
    std::set<const ObjectKindRow *> found;
    for (const QString &name : plat::ClassRegistry::global().classNames()) {
        std::unique_ptr<plat::Component> object(plat::ClassRegistry::global().create(name, nullptr));
        auto *control = dynamic_cast<plat::GraphicControl *>(object.get());
        if (!control || !SheetObjectOf(control))
            continue; // not a design object
        const ObjectKindRow *row = ObjectKindNamed(object->className());
        ASSERT_NE(row, nullptr) << object->className().toStdString() << " is registered but has no kind row";
        EXPECT_EQ(ObjectKindOf(*object), row) << object->className().toStdString();
        found.insert(row);
    }
    EXPECT_EQ(found.size(), ObjectKindRows().size()) << "a kind row whose class is not registered";
}

TEST(ObjectKindTable, EachRowAgreesWithItsClass)
{
    RegisterStreamClasses();
    std::set<int32_t> codes;
    std::set<int> bits;
    for (const ObjectKindRow &row : ObjectKindRows()) {
        SCOPED_TRACE(row.className);
        EXPECT_TRUE(codes.insert(row.code).second) << "code used twice";
        EXPECT_EQ(ObjectKindByCode(row.code), &row);
        EXPECT_EQ(ObjectKindNamed(QLatin1String(row.className)), &row);
        EXPECT_TRUE(plat::ClassRegistry::global().contains(QLatin1String(row.className)));

        const auto object = made(row);
        EXPECT_EQ(object->className(), QLatin1String(row.className));
        EXPECT_NE(SheetObjectOf(object.get()), nullptr);
        // The first row the object is must be its own: a derived class
        // comes before its base.
        EXPECT_EQ(ObjectKindOf(*object), &row);
        EXPECT_EQ(PanelRecordCode(*object), (row.programs & kpVellora) ? row.code : 0);

        EXPECT_NE(row.programs, 0u);
        EXPECT_EQ(row.programs & ~unsigned(kpVellora | kpSorvane), 0u);
        EXPECT_EQ(row.traits & ~traitsOfPrograms(row.programs), 0u) << "a trait of a program it is not in";
        if (row.traits & ktBandSelect) {
            EXPECT_TRUE(row.traits & ktSelectAll) << "a band selection takes only what select all takes";
        }
        if (row.menuBit) {
            EXPECT_EQ(row.menuBit & (row.menuBit - 1), 0) << "menu bit of more than one bit";
            EXPECT_TRUE(bits.insert(row.menuBit).second) << "menu bit used twice";
        }
    }
}

// Readers that go by an object's own class and readers that take derived
// classes too agree only when a derived kind has its base kind's traits.
TEST(ObjectKindTable, DerivedKindsHaveTheTraitsOfTheirBases)
{
    for (const ObjectKindRow &derived : ObjectKindRows()) {
        const auto object = made(derived);
        for (const ObjectKindRow &base : ObjectKindRows()) {
            if (&base == &derived || !base.isKind(*object))
                continue;
            SCOPED_TRACE(std::string(derived.className) + " is a " + base.className);
            const unsigned expected = base.traits & traitsOfPrograms(derived.programs);
            EXPECT_EQ(derived.traits & expected, expected);
        }
    }
}

} // namespace
