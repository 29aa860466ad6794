#include "legacy/DBLabel.h"

TDBLabel::TDBLabel(plat::Component *owner) : TGuideLabel(owner)
{
    AutoSize = false;
    ShowAccelChar = false;
}

const plat::PropertyList &TDBLabel::publishedProperties() const
{
    using T = TDBLabel;
    static const plat::PropertyList list =
        plat::describe<T>(QStringLiteral("TDBLabel"), &guideLabelOldProperties())
            .set("Anchors", oldAnchorNames(), &T::Anchors).def(3)
            .enumeration("BiDiMode", oldBiDiModeNames(), &T::BiDiMode)
            .string("DataField", &T::DataField)
            .reference("DataSource", [](const T &t) { return t.DataSource; },
                       [](T &t, plat::Component *c) { t.DataSource = c; })
            .enumeration("DragKind", oldDragKindNames(), &T::DragKind).def(0)
            .boolean("ParentBiDiMode", &T::ParentBiDiMode).def(true)
            .build();
    return list;
}
