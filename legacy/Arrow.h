#pragma once
// TArrow: the arrow control of old label documents; its records are read
// and dropped, so only its published properties exist.
#include "legacy/OldControl.h"

class TArrow : public OldControl {
public:
    explicit TArrow(plat::Component *owner = nullptr) : OldControl(owner) {}
    QString className() const override { return QStringLiteral("TArrow"); }
    const plat::PropertyList &publishedProperties() const override;

    QString About;
    uint8_t Direction = 2; // adDown
    int WidthStalk = 1;
    int PercentageHead = 20;
    plat::TColor ColorArrow = plat::clWindowText;
    bool Transparent = false;
    bool ParentColor = true;
    plat::Component *PopupMenu = nullptr;
};
