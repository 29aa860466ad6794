#pragma once
// Every kind of design object, made as its class makes it, by name: for the
// tables of tests that go over all of them.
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

#include <functional>
#include <vector>

namespace objectkinds {

struct Kind {
    const char *name;
    std::function<plat::GraphicControl *(plat::Component *owner)> make;
};

template <class T>
Kind kind(const char *name)
{
    return {name, [](plat::Component *owner) -> plat::GraphicControl * { return new T(owner); }};
}

inline const std::vector<Kind> &allKinds()
{
    static const std::vector<Kind> kinds = {
        kind<TQV_ZipBarcode>("TQV_ZipBarcode"),
        kind<TQV_Gradient>("TQV_Gradient"),
        kind<TQV_DBImage>("TQV_DBImage"),
        kind<TQV_Barcode>("TQV_Barcode"),
        kind<TQV_2DBarcode>("TQV_2DBarcode"),
        kind<TQV_TextEdit>("TQV_TextEdit"),
        kind<TQV_GuideLabel>("TQV_GuideLabel"),
        kind<TQV_OstrelShape>("TQV_OstrelShape"),
        kind<TQV_WordArt>("TQV_WordArt"),
        kind<TQV_OstrelLabel>("TQV_OstrelLabel"),
        kind<TQV_SerialNumber>("TQV_SerialNumber"),
        // A table has its rows, columns and cells once it is laid out.
        {"TQV_ShapeTable",
         [](plat::Component *owner) -> plat::GraphicControl * {
             auto *t = new TQV_ShapeTable(owner);
             t->SetBounds(0, 0, 120, 60);
             t->EnsureLayout();
             return t;
         }},
        kind<TQV_MPListBox>("TQV_MPListBox"),
        kind<TQV_PostBox>("TQV_PostBox"),
    };
    return kinds;
}

// The kinds of a program, by name.
inline std::vector<Kind> kindsNamed(std::initializer_list<const char *> names)
{
    std::vector<Kind> out;
    for (const char *n : names)
        for (const Kind &k : allKinds())
            if (QLatin1String(k.name) == QLatin1String(n))
                out.push_back(k);
    return out;
}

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
