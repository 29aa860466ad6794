/*
 * Builds the property descriptions that the stream reader needs for the old work label. TLabelSize
 * gets a standalone list with no base, for reading as a sub-object. OldPaintBox's list chains onto
 * the old control list and adds paint-box entries. TWorkLabel's list chains onto the paint-box
 * list, adds the shared work-label entries from describeOldWorkLabel with the label-size
 * description, then its grid and ruler entries. Each list and name table is a function-local
 * static built on first use.
 */
#include "legacy/WorkLabel.h"

#include "platform/Align.h"
#include "platform/GraphicsProperties.h"

namespace WorkLabel {

const QStringList &measureUnitNames()
{
    // muInches 0, muMillimeters 1, so the MeasureUnit default below is 1.
    static const QStringList names{QStringLiteral("muInches"), QStringLiteral("muMillimeters")};
    return names;
}

const QStringList &labelShapeNames()
{
    // Position is the ordinal stored in Shape, from stRectangle 0 to stCircle 5.
    static const QStringList names{QStringLiteral("stRectangle"), QStringLiteral("stSquare"),
                                   QStringLiteral("stRoundRect"), QStringLiteral("stRoundSquare"),
                                   QStringLiteral("stEllipse"),   QStringLiteral("stCircle")};
    return names;
}

const plat::PropertyList &labelSizeProperties()
{
    using T = TLabelSize;
    // Both references point at function-local statics, so they stay valid for the static list
    // built next.
    const QStringList &units = measureUnitNames();
    const QStringList &shapes = labelShapeNames();
    // There is no base list, so only the label-size entries named here are described.
    static const plat::PropertyList list =
        plat::describe<T>(QStringLiteral("TLabelSize"))
            .string("LabelCode", &T::LabelCode)
            .floating("Height", &T::Height)
            .floating("Width", &T::Width)
            .enumeration("MeasureUnit", units, &T::MeasureUnit).def(muMillimeters)
            .integer("LabelsPerSheet", &T::LabelsPerSheet)
            .integer("Columns", &T::Columns)
            .integer("Rows", &T::Rows)
            .single("LeftMargin", &T::LeftMargin)
            .single("TopMargin", &T::TopMargin)
            .single("HorizSpace", &T::HorizSpace)
            .single("VertSpace", &T::VertSpace)
            .floating("RectangleRadius", &T::RectangleRadius)
            .enumeration("Shape", shapes, &T::Shape)
            .color("Color", &T::Color)
            .floating("PageWidth", &T::PageWidth)
            .floating("PageHeight", &T::PageHeight)
            .string("LabelKindType", &T::LabelKindType)
            .single("BottomMargin", &T::BottomMargin)
            .build();
    return list;
}

} // namespace WorkLabel

OldPaintBox::OldPaintBox(plat::Component *owner) : OldControl(owner)
{
    // White, matching the clWhite default of the paint-box Color entry; a memo uses clWindow
    // instead.
    SetColor(plat::clWhite);
}

const plat::PropertyList &oldPaintBoxProperties()
{
    using T = OldPaintBox;
    using G = plat::GraphicControl;
    static const plat::PropertyList list =
        plat::describe<T>(QStringLiteral("TPaintBox"), &oldControlProperties())
            .enumeration("Align", plat::alignNames(), oldGet<T>(&OldControl::Align), oldSet<T>(&OldControl::Align)).def(0)
            .set("Anchors", oldAnchorNames(), &T::Anchors).def(3)
            .color("Color", &G::Color, [](T &t, plat::TColor c) { t.SetColor(c); }).def(plat::clWhite)
            .object("Constraints", &plat::sizeConstraintsProperties, [](T &t) { return &t.Constraints; })
            .cursor("DragCursor", oldGet<T>(&OldControl::DragCursor), oldSet<T>(&OldControl::DragCursor)).def(plat::crDrag)
            .enumeration("DragKind", oldDragKindNames(), &T::DragKind).def(0)
            .enumeration("DragMode", oldDragModeNames(), oldGet<T>(&OldControl::DragMode), oldSet<T>(&OldControl::DragMode)).def(0)
            .boolean("Enabled", [](const T &t) { return t.Enabled(); }, [](T &t, bool v) { t.SetEnabled(v); })
            .def(true)
            .object("Font", &plat::fontProperties, [](T &t) { return &t.Font(); })
            .boolean("ParentColor", &T::ParentColor).def(true)
            .boolean("ParentFont", &T::ParentFont).def(true)
            .boolean("ParentShowHint", oldGet<T>(&OldControl::ParentShowHint), oldSet<T>(&OldControl::ParentShowHint)).def(true)
            .reference("PopupMenu", [](const T &t) { return t.PopupMenu; },
                       [](T &t, plat::Component *c) { t.PopupMenu = c; })
            .boolean("ShowHint", &G::ShowHint, &G::SetShowHint)
            .boolean("Visible", [](const T &t) { return t.Visible(); }, [](T &t, bool v) { t.SetVisible(v); })
            .def(true)
            .build();
    return list;
}

const plat::PropertyList &OldPaintBox::publishedProperties() const
{
    return oldPaintBoxProperties();
}

const QStringList &printerOrientationNames()
{
    // Position is the ordinal: poPortrait 0, poLandscape 1.
    static const QStringList names{QStringLiteral("poPortrait"), QStringLiteral("poLandscape")};
    return names;
}

TWorkLabel::TWorkLabel(plat::Component *owner) : OldWorkLabelBase(owner) {}

const plat::PropertyList &TWorkLabel::publishedProperties() const
{
    using T = TWorkLabel;
    static const plat::PropertyList list = [] {
        // Paint-box entries come first, then describeOldWorkLabel's entries with the label-size
        // sub-object, then the grid and ruler entries below.
        auto b = plat::describe<T>(QStringLiteral("TWorkLabel"), &oldPaintBoxProperties());
        return describeOldWorkLabel(b, &WorkLabel::labelSizeProperties)
            .boolean("Gridflag", &T::Gridflag).def(false)
            .floating("GridWidth", &T::GridWidth).noDefault()
            .color("GridColor", &T::GridColor).def(plat::clGray)
            .floating("RulerLP", &T::RulerLP)
            .floating("RulerTP", &T::RulerTP)
            .build();
    }();
    return list;
}
