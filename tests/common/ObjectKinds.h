#pragma once
// Every kind of design object, made as its class makes it, by name: for the
// tables of tests that go over all of them (the kinds of the kind table).
#include "objects/ObjectKindTable.h"
#include "objects/QV_2DBarcode.h"
#include "objects/QV_Barcode.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_Gradient.h"
#include "objects/QV_GuideLabel.h"
#include "objects/QV_MPListBox.h"
#include "objects/QV_OstrelLabel.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_PostBox.h"
#include "objects/QV_SerialNumber.h"
#include "objects/QV_ShapeTable.h"
#include "objects/QV_TextEdit.h"
#include "objects/QV_WordArt.h"
#include "objects/QV_ZipBarcode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace objectkinds {

struct Kind {
    const char *name;
    using Make = std::function<plat::GraphicControl *(plat::Component *owner)>;
    Make make;
};

// Every kind of the kind table, in the order of their record codes.
inline const std::vector<Kind> &allKinds()
{
    static const std::vector<Kind> kinds = [] {
        std::vector<const ObjectKindRow *> rows;
        for (const ObjectKindRow &row : ObjectKindRows())
            rows.push_back(&row);
        std::sort(rows.begin(), rows.end(), [](auto *a, auto *b) { return a->code < b->code; });
        // A table has its rows, columns and cells once it is laid out.
        const auto laidOutTable = [](plat::Component *owner) -> plat::GraphicControl * {
            auto *t = new TQV_ShapeTable(owner);
            t->SetBounds(0, 0, 120, 60);
            t->EnsureLayout();
            return t;
        };
        std::vector<Kind> out;
        for (const ObjectKindRow *row : rows)
            out.push_back({row->className, row->code == tcShapeTable ? Kind::Make(laidOutTable) : row->make});
        return out;
    }();
    return kinds;
}

// The kinds of a program, by name. Call it within a test: a name without a
// row in the kind table fails the test.
inline std::vector<Kind> kindsNamed(std::initializer_list<const char *> names)
{
    std::vector<Kind> out;
    for (const char *n : names) {
        const auto it = std::find_if(allKinds().begin(), allKinds().end(),
                                     [n](const Kind &k) { return QLatin1String(k.name) == QLatin1String(n); });
        if (it == allKinds().end())
            ADD_FAILURE() << n << " has no row in the kind table";
        else
            out.push_back(*it);
    }
    return out;
}

// The kinds whose files hold one of programs (kpVellora, kpSorvane), from
// the kind table, in the order of their record codes: a new kind's row puts
// it in every table built on them.
inline std::vector<Kind> kindsOf(unsigned programs)
{
    std::vector<Kind> out;
    for (const Kind &k : allKinds())
        if (const ObjectKindRow *row = ObjectKindNamed(QLatin1String(k.name)); row && (row->programs & programs))
            out.push_back(k);
    return out;
}

// For a table of objects that must hold one of each kind of the programs
// (what a new kind must add a row to): the kinds its objects were, and a
// failure naming each kind it leaves out.
class KindsCovered {
public:
    explicit KindsCovered(unsigned programs) : programs_(programs) {}
    void add(const plat::Component &object)
    {
        if (const ObjectKindRow *row = ObjectKindOf(object, programs_))
            codes_.push_back(row->code);
    }
    void expectEveryKind(const char *table) const
    {
        for (const ObjectKindRow &row : ObjectKindRows())
            if ((row.programs & programs_) && std::find(codes_.begin(), codes_.end(), row.code) == codes_.end())
                ADD_FAILURE() << table << " has no row of the kind " << row.className;
    }

private:
    unsigned programs_;
    std::vector<int32_t> codes_;
};

// What a route test leaves as it is when it sets every other property away
// from its default: the place, the data binding (bound objects are not
// copied) and ParentFont (the panels and surfaces have no font to give, and a
// font change ends it).
inline QStringList keptByRoutes()
{
    return {QStringLiteral("Left"),      QStringLiteral("Top"),       QStringLiteral("Width"),
            QStringLiteral("Height"),    QStringLiteral("FieldName"), QStringLiteral("DataField"),
            QStringLiteral("ParentFont")};
}

} // namespace objectkinds
