#pragma once
// Published properties of the graphic objects and of controls, as the
// component streams write them (Font.Name, Pen.Width, Brush.Style ...).
#include "platform/PublishedProperties.h"

namespace plat {

// Size limits of a control (stored only).
struct TSizeConstraints {
    int MaxHeight = 0, MaxWidth = 0, MinHeight = 0, MinWidth = 0;
};

// TSizeConstraints: MaxHeight, MaxWidth, MinHeight, MinWidth (each 0).
const PropertyList &sizeConstraintsProperties();
// TFont: Charset, Color, Height, Name, Pitch (default fpDefault), Style. Size
// is not stored: Height carries it.
const PropertyList &fontProperties();
// TPen: Color (clBlack), Mode (pmCopy), Style (psSolid), Width (1).
const PropertyList &penProperties();
// TBrush: Color (clWhite), Style (bsSolid).
const PropertyList &brushProperties();
// A control's own published properties after the component's Tag: Left, Top,
// Width, Height, Cursor (crDefault), Hint, HelpContext (0). Descendants add
// Align, Color, Font, Visible ... in their own order.
const PropertyList &controlProperties();

} // namespace plat
