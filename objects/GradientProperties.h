#pragma once
// The published properties the gradient box and the word art share.
#include "objects/QV_Gradient.h"
#include "platform/PublishedProperties.h"

// madeGradient: the constructor sets LayOutStyle lsGradient, so lsNone (the
// declared default) is written too.
template <class T>
struct GradientPropertyAdder {
    static plat::PropertyBuilder<T> &add(plat::PropertyBuilder<T> &b, bool madeGradient = false)
    {
        b.color("GradientStartColor", &T::GradientStartColor, &T::SetGradientStartColor)
            .color("GradientEndColor", &T::GradientEndColor, &T::SetGradientEndColor)
            .enumeration("LayOutStyle", layOutStyleNames(), &T::LayOutStyle, &T::SetLayOutStyle)
            .def(lsNone);
        if (madeGradient)
            b.noDefault();
        return b.enumeration("GradientStyle", gradientStyleNames(), &T::GradientStyle, &T::SetGradientStyle)
            .def(gsTopToBottom)
            .color("GradBevelUpColor", &T::GradBevelUpColor, &T::SetGradBevelUpColor)
            .color("GradBevelDownColor", &T::GradBevelDownColor, &T::SetGradBevelDownColor)
            .integer("Angle", &T::Angle, &T::SetAngle)
            .def(0)
            .boolean("BevelFlag", &T::BevelFlag, &T::SetBevelFlag)
            // A Word: a stored value outside 0..65535 is cut to it.
            .integer("BevelWidth", &T::BevelWidth, [](T &t, int v) { t.SetBevelWidth(std::clamp(v, 0, 65535)); })
            .boolean("BevelToUpColor", &T::BevelToUpColor, &T::SetBevelToUpColor)
            .def(false)
            // Made 0.2: 0 is written too.
            .floating("rulerBevelWidth", &T::rulerBevelWidth, &T::SetrulerBevelWidth)
            .noDefault();
    }
};
