#pragma once
// The bevels of the class library's panel, shared by the panel-like controls.
#include "platform/Color.h"

#include <QRect>

class QPainter;

// Bevel kinds in the class library's order: none, lowered, raised, space.
enum class PanelBevel { None, Lowered, Raised, Space };

// Draws the outer and then the inner bevel, each width pixels wide, inside r;
// answers the rectangle inside them. A space bevel is drawn in color.
QRect DrawPanelBevels(QPainter &p, QRect r, PanelBevel outer, PanelBevel inner, int width, plat::TColor color);
