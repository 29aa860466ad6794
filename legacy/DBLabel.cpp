/*
 * Defines the data-bound label: it extends the TGuideLabel property list with data-binding and
 * layout properties, and starts with AutoSize and ShowAccelChar off.
 */
#include "legacy/DBLabel.h"

TDBLabel::TDBLabel(plat::Component *owner) : TGuideLabel(owner)
{
    AutoSize = false;
    ShowAccelChar = false;
}

const plat::PropertyList &TDBLabel::publishedProperties() const
{
    using T = TDBLabel;
    // DataSource is written as an identifier, read back as a reference name, and stored only when
    // it is not empty.
    static const plat::PropertyList list =
        plat::describe<T>(QStringLiteral("TDBLabel"), &guideLabelOldProperties())
            .set("Anchors", oldAnchorNames(), &T::Anchors).def(3)
            .enumeration("BiDiMode", oldBiDiModeNames(), &T::BiDiMode)
            .object("Constraints", &plat::sizeConstraintsProperties, [](T &t) { return &t.Constraints; })
            .string("DataField", &T::DataField)
            .custom("DataSource", [](plat::ValueWriter &w, const T &t) { w.writeIdent(t.DataSource); },
                    [](plat::ValueReader &r, T &t) { t.DataSource = readReferenceName(r); },
                    [](const T &t) { return !t.DataSource.isEmpty(); })
            .enumeration("DragKind", oldDragKindNames(), &T::DragKind).def(0)
            .boolean("ParentBiDiMode", &T::ParentBiDiMode).def(true)
            .build();
    return list;
}
