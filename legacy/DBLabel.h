#pragma once
// TDBLabel: the data-bound one-line label of old label documents.
#include "legacy/GuideLabel.h"

class TDBLabel : public TGuideLabel {
public:
    explicit TDBLabel(plat::Component *owner = nullptr);
    QString className() const override { return QStringLiteral("TDBLabel"); }
    const plat::PropertyList &publishedProperties() const override;

    int Anchors = 3; // [akLeft, akTop]
    uint8_t BiDiMode = 0;
    QString DataField;
    plat::Component *DataSource = nullptr;
    uint8_t DragKind = 0;
    bool ParentBiDiMode = true;
};
