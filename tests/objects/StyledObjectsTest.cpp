// The line commands of the style bar on every object kind that takes them:
// colour, style and width reach the kind's own pen.
#include "objects/QV_GuideLabel.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_ShapeTable.h"
#include "objects/QV_TextEdit.h"
#include "sheet/ObjectStyle.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct Kind {
    const char *name;
    std::function<std::unique_ptr<plat::Component>()> make;
    std::function<const plat::TPen &(plat::Component &)> pen;
};

template <class T>
Kind kind(const char *name)
{
    return {name, [] { return std::make_unique<T>(); },
            [](plat::Component &c) -> const plat::TPen & { return static_cast<T &>(c).Pen(); }};
}

TEST(StyledObjects, LineCommandsReachEachKindsPen)
{
    const Kind kinds[] = {kind<TQV_TextEdit>("text box"), kind<TQV_GuideLabel>("one-line label"),
                          kind<TQV_OstrelShape>("free shape"), kind<TQV_ShapeTable>("table")};
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.name);
        const auto object = k.make();
        const plat::TPen &pen = k.pen(*object);
        SetObjectLineColor(object.get(), plat::clGreen);
        EXPECT_EQ(pen.Color(), plat::clGreen);
        SetObjectLineStyle(object.get(), plat::psDot);
        EXPECT_EQ(pen.Style(), plat::psDot);
        SetObjectLineWidth(object.get(), 3);
        EXPECT_EQ(pen.Style(), plat::psDot);
        EXPECT_EQ(pen.Width(), 3);
        // No line: a clear pen of width 0; a width again makes it solid.
        SetObjectLineWidth(object.get(), 0);
        EXPECT_EQ(pen.Style(), plat::psClear);
        EXPECT_EQ(pen.Width(), 0);
        SetObjectLineWidth(object.get(), 2);
        EXPECT_EQ(pen.Style(), plat::psSolid);
        EXPECT_EQ(pen.Width(), 2);
        EXPECT_EQ(pen.Color(), plat::clGreen);
    }
}

} // namespace
