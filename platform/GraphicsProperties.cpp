/*
 * Builds the published-property tables of fonts, pens, brushes, size constraints and controls
 * through the describe builder: a type name, then one entry per property with its getter and,
 * where given, its setter, with a .def(...) right after an entry giving that entry's default. Each
 * table is a function-local static, built on the first call and returned by reference after that,
 * and GraphicControl::publishedProperties hands out the control table.
 */
#include "platform/GraphicsProperties.h"

#include "platform/GraphicControl.h"
#include "platform/Graphics.h"

namespace plat {

const PropertyList &fontProperties()
{
    // Built once, on the first call; C++ makes that initialization thread-safe, so callers that
    // arrive first at the same time share one list.
    static const PropertyList list =
        describe<TFont>(QStringLiteral("TFont"))
            .charset("Charset", &TFont::Charset, &TFont::SetCharset)
            .color("Color", &TFont::Color, &TFont::SetColor)
            .integer("Height", &TFont::Height, &TFont::SetHeight)
            .string("Name", &TFont::Name, &TFont::SetName)
            .enumeration("Pitch", EnumInfo<TFontPitch>::names(), &TFont::Pitch, &TFont::SetPitch)
            .def(static_cast<int>(TFontPitch::fpDefault))
            .set("Style", EnumInfo<TFontStyle>::names(), &TFont::Style, &TFont::SetStyle)
            .build();
    return list;
}

const PropertyList &penProperties()
{
    static const PropertyList list =
        describe<TPen>(QStringLiteral("TPen"))
            .color("Color", &TPen::Color, &TPen::SetColor).def(clBlack)
            .enumeration("Mode", EnumInfo<TPenMode>::names(), &TPen::Mode, &TPen::SetMode)
            .def(static_cast<int>(TPenMode::pmCopy))
            .enumeration("Style", EnumInfo<TPenStyle>::names(), &TPen::Style, &TPen::SetStyle)
            .def(static_cast<int>(TPenStyle::psSolid))
            .integer("Width", &TPen::Width, &TPen::SetWidth).def(1)
            .build();
    return list;
}

const PropertyList &brushProperties()
{
    static const PropertyList list =
        describe<TBrush>(QStringLiteral("TBrush"))
            .color("Color", &TBrush::Color, &TBrush::SetColor).def(clWhite)
            .enumeration("Style", EnumInfo<TBrushStyle>::names(), &TBrush::Style, &TBrush::SetStyle)
            .def(static_cast<int>(TBrushStyle::bsSolid))
            .build();
    return list;
}

const PropertyList &sizeConstraintsProperties()
{
    using S = TSizeConstraints;
    // Each entry names a data member alone, with no setter, since TSizeConstraints is a plain
    // struct whose fields are read and written directly.
    static const PropertyList list = describe<S>(QStringLiteral("TSizeConstraints"))
                                         .integer("MaxHeight", &S::MaxHeight).def(0)
                                         .integer("MaxWidth", &S::MaxWidth).def(0)
                                         .integer("MinHeight", &S::MinHeight).def(0)
                                         .integer("MinWidth", &S::MinWidth).def(0)
                                         .build();
    return list;
}

const PropertyList &controlProperties()
{
    static const PropertyList list =
        describe<GraphicControl>(QStringLiteral("TControl"), &componentProperties())
            .integer("Left", &GraphicControl::Left, &GraphicControl::SetLeft)
            .integer("Top", &GraphicControl::Top, &GraphicControl::SetTop)
            .integer("Width", &GraphicControl::Width, &GraphicControl::SetWidth)
            .integer("Height", &GraphicControl::Height, &GraphicControl::SetHeight)
            .cursor("Cursor", &GraphicControl::Cursor, &GraphicControl::SetCursor).def(0)
            .string("Hint", &GraphicControl::Hint, &GraphicControl::SetHint)
            .integer("HelpContext", &GraphicControl::HelpContext, &GraphicControl::SetHelpContext).def(0)
            .build();
    return list;
}

const PropertyList &GraphicControl::publishedProperties() const
{
    // Returns the one shared static table rather than a copy per object.
    return controlProperties();
}

} // namespace plat
