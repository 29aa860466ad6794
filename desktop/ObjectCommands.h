#pragma once
// Pieces of the object commands that both main windows share: the bounds of
// a picture turned by a quarter about its centre, the shape kind chosen by
// the shape box's text, and the repaint after a change of look.
#include "objects/QV_OstrelShape.h"

#include <QList>
#include <QRect>
#include <QString>

#include <functional>

namespace plat {
class GraphicControl;
}

// A picture's box turned by a quarter about its centre with halves cut (L + W div 2, T + H div 2):
// left cx - H div 2, top cy - W div 2.
QRect QuarterTurnedPictureBounds(const QRect &bounds);

// Compares the text with the [ShapeCombo] texts of the program's INI file
// (mstLine exactly, the others trimmed) in the order line, double line,
// vertical line, round rectangle, ellipse, circle, rectangle, transparent;
// the first match sets the shape's kind (transparent: a white clear brush).
// False, the shape unchanged, when none matches.
bool ApplyShapeKindText(TQV_OstrelShape &shape, const QString &text);

// Lines up several controls: left or top edges on the smallest, right or
// bottom edges on the largest, or centres on the middle of the two (halves
// cut). The searches start at 10000 and at 1 (edges) or 0 (centres). moved
// is called for each control after it moved.
enum TObjAlign { oaLeft, oaRight, oaTop, oaBottom, oaLRCenter, oaTBCenter };
void AlignControls(const QList<plat::GraphicControl *> &controls, TObjAlign how,
                   const std::function<void(plat::GraphicControl *)> &moved = {});

// Repaints an object after its font, colour or alignment changed (a text
// box renders its cached picture again first).
void RefreshObjectLook(plat::GraphicControl *object);

// A style command on the selection: change answers whether it changed an
// object, which is then repainted; true when any changed (only then is the
// design modified).
bool RestyleObjects(const QList<plat::GraphicControl *> &objects,
                    const std::function<bool(plat::GraphicControl *)> &change);
