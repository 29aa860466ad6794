#include "sheet/ObjectStyle.h"

#include "platform/Component.h"

namespace {
IStyledObject *styled(plat::Component *object)
{
    return dynamic_cast<IStyledObject *>(object);
}
} // namespace

namespace {
struct PenLook {
    plat::TColor color;
    plat::TPenStyle style;
    int width;
    bool operator==(const PenLook &) const = default;
};
PenLook lookOf(const IStyledObject &o)
{
    return {o.StylePen().Color(), o.StylePen().Style(), o.StylePen().Width()};
}
// Changes the pen of a styled object; whether its look changed.
template <class Change>
bool changePen(plat::Component *object, Change change)
{
    IStyledObject *o = styled(object);
    if (!o)
        return false;
    const PenLook before = lookOf(*o);
    change(*o);
    return !(lookOf(*o) == before);
}
} // namespace

// The fill rules differ by kind (a white fill may turn a background off):
// every styled object counts as changed.
bool SetObjectFillColor(plat::Component *object, plat::TColor color)
{
    IStyledObject *o = styled(object);
    if (!o)
        return false;
    o->SetStyleFillColor(color);
    return true;
}

bool SetObjectLineColor(plat::Component *object, plat::TColor color)
{
    return changePen(object, [color](IStyledObject &o) { o.SetStyleLineColor(color); });
}

bool SetObjectLineStyle(plat::Component *object, plat::TPenStyle style)
{
    return changePen(object, [style](IStyledObject &o) { o.SetStyleLineStyle(style); });
}

bool SetObjectLineWidth(plat::Component *object, int width)
{
    return changePen(object, [width](IStyledObject &o) {
        if (width == 0) {
            o.SetStyleLineStyle(plat::psClear);
            o.SetStyleLineWidth(0);
            return;
        }
        if (o.StyleLineStyle() == plat::psClear)
            o.SetStyleLineStyle(plat::psSolid);
        o.SetStyleLineWidth(width);
    });
}
