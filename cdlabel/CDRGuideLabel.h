#pragma once
// TCDRCustomGuideLabel and TCDRGuideLabel: the one-line label of older CD
// design files. The old label program's one-line label with BigColor, which
// nothing reads; an old file's labels of this class are read and dropped.
#include "legacy/GuideLabel.h"

class TCDRCustomGuideLabel : public TCustomGuideLabel {
public:
    explicit TCDRCustomGuideLabel(plat::Component *owner = nullptr);
    QString className() const override { return QStringLiteral("TCDRCustomGuideLabel"); }
    const plat::PropertyList &publishedProperties() const override;

    plat::TColor BigColor = plat::clBlack;
};

class TCDRGuideLabel : public TGuideLabel {
public:
    explicit TCDRGuideLabel(plat::Component *owner = nullptr);
    QString className() const override { return QStringLiteral("TCDRGuideLabel"); }
    const plat::PropertyList &publishedProperties() const override;

    plat::TColor BigColor = plat::clBlack;
};
