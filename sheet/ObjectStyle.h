#pragma once
// The style setters of the style bar and the property commands: fill colour,
// line colour, line style and line width of a design object. The object
// kinds that take them (free shape, table, one-line label, text box)
// implement IStyledObject; any other object is left alone.
#include "platform/Color.h"
#include "platform/Graphics.h"

namespace plat {
class Component;
}

class IStyledObject {
public:
    virtual ~IStyledObject() = default;
    // The kind's own rule for a fill colour.
    virtual void SetStyleFillColor(plat::TColor color) = 0;
    // The pen the line colour, style and width go to.
    virtual plat::TPen &StylePen() = 0;
    virtual const plat::TPen &StylePen() const = 0;

    void SetStyleLineColor(plat::TColor color) { StylePen().SetColor(color); }
    void SetStyleLineStyle(plat::TPenStyle style) { StylePen().SetStyle(style); }
    plat::TPenStyle StyleLineStyle() const { return StylePen().Style(); }
    // Pen width as given (the width rules are SetObjectLineWidth's).
    void SetStyleLineWidth(int width) { StylePen().SetWidth(width); }
};

// Each answers whether the object changed (false for an object of another
// kind, or one that had the value already).
bool SetObjectFillColor(plat::Component *object, plat::TColor color);
bool SetObjectLineColor(plat::Component *object, plat::TColor color);
bool SetObjectLineStyle(plat::Component *object, plat::TPenStyle style);
// Width 0: a clear pen of width 0. Width > 0: a clear pen becomes solid
// first, then takes the width.
bool SetObjectLineWidth(plat::Component *object, int width);
