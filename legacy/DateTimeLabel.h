#pragma once
// TDateTimeLabel: the date label of old label documents (read and dropped);
// it keeps the time and date of its creation.
#include "legacy/GuideLabel.h"

class TDateTimeLabel : public TGuideLabel {
public:
    explicit TDateTimeLabel(plat::Component *owner = nullptr);
    QString className() const override { return QStringLiteral("TDateTimeLabel"); }

    QString TimeText;
    QString DateText;
};
