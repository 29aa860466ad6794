/*
 * Describes the published properties of the old arrow control for the property reader, extending
 * the common old-control list. The list is built on the first call and shared afterwards. Most
 * properties bind directly to fields, the inherited drag and hint ones go through the old-control
 * accessors, and Color goes through SetColor.
 */
#include "legacy/Arrow.h"

const plat::PropertyList &TArrow::publishedProperties() const
{
    using T = TArrow;
    using G = plat::GraphicControl;
    // The position of each name is its stored value: adDown is 2, matching the field's default.
    static const QStringList directions{QStringLiteral("adUp"), QStringLiteral("adLeft"), QStringLiteral("adDown"),
                                        QStringLiteral("adRight")};
    static const plat::PropertyList list =
        plat::describe<T>(QStringLiteral("TArrow"), &oldControlProperties())
            .string("About", &T::About)
            .enumeration("Direction", directions, &T::Direction).def(2)
            .integer("WidthStalk", &T::WidthStalk).def(1)
            .integer("PercentageHead", [](const T &t) { return uint8_t(t.PercentageHead); },
                     [](T &t, uint8_t v) { t.PercentageHead = v; })
            .def(20)
            .color("ColorArrow", &T::ColorArrow).def(plat::clWindowText)
            .boolean("Transparent", &T::Transparent)
            .cursor("DragCursor", oldGet<T>(&OldControl::DragCursor), oldSet<T>(&OldControl::DragCursor)).def(plat::crDrag)
            .enumeration("DragMode", oldDragModeNames(), oldGet<T>(&OldControl::DragMode), oldSet<T>(&OldControl::DragMode)).def(0)
            .color("Color", &G::Color, [](T &t, plat::TColor c) { t.SetColor(c); })
            .boolean("ParentColor", &T::ParentColor).def(true)
            .reference("PopupMenu", [](const T &t) { return t.PopupMenu; },
                       [](T &t, plat::Component *c) { t.PopupMenu = c; })
            .boolean("ParentShowHint", oldGet<T>(&OldControl::ParentShowHint), oldSet<T>(&OldControl::ParentShowHint)).def(true)
            .boolean("ShowHint", &G::ShowHint, &G::SetShowHint)
            .build();
    return list;
}
