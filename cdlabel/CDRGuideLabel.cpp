/*
 * Describes the published properties of both CD guide-label classes. Each list is its base class's
 * old property list plus a BigColor colour property, built on the first call into a function-local
 * static and returned by reference afterwards.
 */
#include "cdlabel/CDRGuideLabel.h"

TCDRCustomGuideLabel::TCDRCustomGuideLabel(plat::Component *owner) : TCustomGuideLabel(owner) {}

const plat::PropertyList &TCDRCustomGuideLabel::publishedProperties() const
{
    using T = TCDRCustomGuideLabel;
    static const plat::PropertyList list = plat::describe<T>(QStringLiteral("TCDRCustomGuideLabel"),
                                                             &customGuideLabelOldProperties())
                                               .color("BigColor", &T::BigColor)
                                               .build();
    return list;
}

TCDRGuideLabel::TCDRGuideLabel(plat::Component *owner) : TGuideLabel(owner)
{
    // This class starts with AutoSize off, whatever its base sets.
    AutoSize = false;
}

const plat::PropertyList &TCDRGuideLabel::publishedProperties() const
{
    using T = TCDRGuideLabel;
    static const plat::PropertyList list =
        plat::describe<T>(QStringLiteral("TCDRGuideLabel"), &guideLabelOldProperties()).color("BigColor", &T::BigColor).build();
    return list;
}
