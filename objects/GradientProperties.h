#pragma once
// The published properties the gradient box and the word art share.
#include "objects/QV_Gradient.h"
#include "platform/PublishedProperties.h"

template <class T>
struct GradientPropertyAdder {
    static plat::PropertyBuilder<T> &add(plat::PropertyBuilder<T> &b)
    {
        return b.color("GradientStartColor", &T::GradientStartColor, &T::SetGradientStartColor)
            .color("GradientEndColor", &T::GradientEndColor, &T::SetGradientEndColor)
            .enumeration("LayOutStyle", layOutStyleNames(), &T::LayOutStyle, &T::SetLayOutStyle)
            .def(lsNone)
            .enumeration("GradientStyle", gradientStyleNames(), &T::GradientStyle, &T::SetGradientStyle)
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
            .floating("rulerBevelWidth", &T::rulerBevelWidth, &T::SetrulerBevelWidth);
    }
};
