#include "sheet/ObjectStyle.h"

#include "platform/Component.h"

namespace {
IStyledObject *styled(plat::Component *object)
{
    return dynamic_cast<IStyledObject *>(object);
}
} // namespace

void SetObjectFillColor(plat::Component *object, plat::TColor color)
{
    if (IStyledObject *o = styled(object))
        o->SetStyleFillColor(color);
}

void SetObjectLineColor(plat::Component *object, plat::TColor color)
{
    if (IStyledObject *o = styled(object))
        o->SetStyleLineColor(color);
}

void SetObjectLineStyle(plat::Component *object, plat::TPenStyle style)
{
    if (IStyledObject *o = styled(object))
        o->SetStyleLineStyle(style);
}

void SetObjectLineWidth(plat::Component *object, int width)
{
    IStyledObject *o = styled(object);
    if (!o)
        return;
    if (width == 0) {
        SetObjectLineStyle(object, plat::psClear);
        o->SetStyleLineWidth(0);
        return;
    }
    if (o->StyleLineStyle() == plat::psClear)
        o->SetStyleLineStyle(plat::psSolid);
    o->SetStyleLineWidth(width);
}
