/*
 * Defines the old guide label and TGuideLabel for stream reading. Each published property list
 * chains onto its base's list: TGuideLabel's onto the guide-label set, which chains onto the old
 * control set. The constructor fixes size, colour and charset. Escapement is always kept within 0
 * to 359.
 */
#include "legacy/GuideLabel.h"

#include "platform/Align.h"
#include "platform/Fonts.h"
#include "platform/GraphicsProperties.h"
#include "sheet/CountryFont.h"

namespace {
// An alignment's stored number is its index in this list: 0 left, 1 right, 2 centre.
const QStringList &alignments()
{
    static const QStringList names{QStringLiteral("taLeftJustify"), QStringLiteral("taRightJustify"),
                                   QStringLiteral("taCenter")};
    return names;
}
// Layout values are indexes in the same way: 0 top, 1 centre, 2 bottom.
const QStringList &layouts()
{
    static const QStringList names{QStringLiteral("tlTop"), QStringLiteral("tlCenter"), QStringLiteral("tlBottom")};
    return names;
}
} // namespace

// Starts 65 by 17 and white. The charset is set twice, and the country charset, set last, is the
// one that stays.
TCustomGuideLabel::TCustomGuideLabel(plat::Component *owner) : OldControl(owner)
{
    SetBounds(0, 0, 65, 17);
    SetColor(plat::clWhite);
    Font().SetCharset(plat::HANGEUL_CHARSET);
    Font().SetCharset(GetCountryCharset());
}

// Wraps the value by whole turns of 360: -90 becomes 270 and 725 becomes 5.
void TCustomGuideLabel::SetEscapement(int value)
{
    while (value < 0)
        value += 360;
    while (value > 359)
        value -= 360;
    FEscapement = value;
}

const plat::PropertyList &customGuideLabelOldProperties()
{
    using T = TCustomGuideLabel;
    // Escapement is read through SetEscapement, so a stored value outside 0 to 359 is wrapped when
    // it is loaded.
    static const plat::PropertyList list =
        plat::describe<T>(QStringLiteral("TCustomGuideLabel"), &oldControlProperties())
            .boolean("GuideLine", &T::GuideLine).def(false)
            .object("Pen", &plat::penProperties, [](T &t) { return &t.Pen; })
            .integer("Escapement", &T::Escapement, &T::SetEscapement)
            .floating("ImsiFontSize", &T::ImsiFontSize).noDefault()
            .boolean("IndexGuide", &T::IndexGuide)
            .string("OnlyName", &T::OnlyName)
            .integer("IndexTop", &T::IndexTop)
            .integer("IndexLeft", &T::IndexLeft)
            .string("FieldName", &T::FieldName)
            .boolean("FieldFlag", &T::FieldFlag).def(false)
            .boolean("LockFlag", &T::LockFlag).def(false)
            .build();
    return list;
}

const plat::PropertyList &TCustomGuideLabel::publishedProperties() const
{
    return customGuideLabelOldProperties();
}

TGuideLabel::TGuideLabel(plat::Component *owner) : TCustomGuideLabel(owner) {}

const plat::PropertyList &guideLabelOldProperties()
{
    using T = TGuideLabel;
    using G = plat::GraphicControl;
    // Align, DragCursor, DragMode and ParentShowHint live on OldControl and are reached through
    // oldGet and oldSet. Color, Enabled and Visible go through their setters rather than through
    // fields.
    static const plat::PropertyList list =
        plat::describe<T>(QStringLiteral("TGuideLabel"), &customGuideLabelOldProperties())
            .enumeration("Align", plat::alignNames(), oldGet<T>(&OldControl::Align), oldSet<T>(&OldControl::Align)).def(0)
            .enumeration("Alignment", alignments(), &T::Alignment).def(0)
            .boolean("AutoSize", &T::AutoSize).def(true)
            .string("Caption", &T::Caption)
            .color("Color", &G::Color, [](T &t, plat::TColor c) { t.SetColor(c); }).def(plat::clWindow)
            .cursor("DragCursor", oldGet<T>(&OldControl::DragCursor), oldSet<T>(&OldControl::DragCursor)).def(plat::crDrag)
            .enumeration("DragMode", oldDragModeNames(), oldGet<T>(&OldControl::DragMode), oldSet<T>(&OldControl::DragMode)).def(0)
            .boolean("Enabled", [](const T &t) { return t.Enabled(); }, [](T &t, bool v) { t.SetEnabled(v); })
            .def(true)
            .reference("FocusControl", [](const T &t) { return t.FocusControl; }, [](T &t, plat::Component *c) { t.FocusControl = c; })
            .object("Font", &plat::fontProperties, [](T &t) { return &t.Font(); })
            .boolean("ParentColor", &T::ParentColor).def(true)
            .boolean("ParentFont", &T::ParentFont).def(true)
            .boolean("ParentShowHint", oldGet<T>(&OldControl::ParentShowHint), oldSet<T>(&OldControl::ParentShowHint)).def(true)
            .reference("PopupMenu", [](const T &t) { return t.PopupMenu; }, [](T &t, plat::Component *c) { t.PopupMenu = c; })
            .boolean("ShowAccelChar", &T::ShowAccelChar).def(true)
            .boolean("ShowHint", &G::ShowHint, &G::SetShowHint)
            .boolean("Transparent", &T::Transparent).def(false)
            .enumeration("Layout", layouts(), &T::Layout).def(0)
            .boolean("Visible", [](const T &t) { return t.Visible(); }, [](T &t, bool v) { t.SetVisible(v); })
            .def(true)
            .boolean("WordWrap", &T::WordWrap).def(false)
            .build();
    return list;
}

const plat::PropertyList &TGuideLabel::publishedProperties() const
{
    return guideLabelOldProperties();
}
