#pragma once
// Rows of user steps that do or do not change a design, and the pointer
// steps they are made of.
#include "platform/GraphicControl.h"

#include <QPoint>

#include <functional>

struct ChangeRow {
    const char *name;
    std::function<void()> run;
    bool changes; // the step changes the design (and marks it modified)
};

// A press on a control, a held move to `to` when it differs, and the
// release there: a click, or a drag that draws a band.
inline void pressRelease(plat::GraphicControl *on, QPoint from, QPoint to)
{
    on->MouseDown(plat::mbLeft, plat::ssLeft, from.x(), from.y());
    if (from != to)
        on->MouseMove(plat::ssLeft, to.x(), to.y());
    on->MouseUp(plat::mbLeft, {}, to.x(), to.y());
}
