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
    plat::TSizeConstraints Constraints;
    QString DataField;
    // The data source the stream names (the old data module's source on the
    // data list), kept by name: the reader links it to the list it opens.
    QString DataSource;
    uint8_t DragKind = 0;
    bool ParentBiDiMode = true;
};
