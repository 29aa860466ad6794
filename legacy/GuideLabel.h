#pragma once
// TCustomGuideLabel and TGuideLabel: the one-line label of old label
// documents, and the base of the old data, serial-number and date labels.
// Kept only to be read; never shown or painted.
#include "legacy/OldControl.h"
#include "platform/Graphics.h"

class TCustomGuideLabel : public OldControl {
public:
    explicit TCustomGuideLabel(plat::Component *owner = nullptr);
    QString className() const override { return QStringLiteral("TCustomGuideLabel"); }
    const plat::PropertyList &publishedProperties() const override;

    void SetEscapement(int value);
    int Escapement() const { return FEscapement; }

    bool GuideLine = false;
    plat::TPen Pen;
    double ImsiFontSize = 10.0;
    bool IndexGuide = false;
    QString OnlyName;
    int IndexTop = 0;
    int IndexLeft = 0;
    QString FieldName;
    bool FieldFlag = false;
    bool LockFlag = false;

private:
    int FEscapement = 0;
};

class TGuideLabel : public TCustomGuideLabel {
public:
    explicit TGuideLabel(plat::Component *owner = nullptr);
    QString className() const override { return QStringLiteral("TGuideLabel"); }
    const plat::PropertyList &publishedProperties() const override;

    uint8_t Alignment = 0; // taLeftJustify, taRightJustify, taCenter
    bool AutoSize = false;
    QString Caption;
    plat::Component *FocusControl = nullptr;
    bool ParentColor = false;
    bool ParentFont = true;
    plat::Component *PopupMenu = nullptr;
    bool ShowAccelChar = true;
    bool Transparent = false;
    uint8_t Layout = 0;
    bool WordWrap = false;
};

const plat::PropertyList &customGuideLabelOldProperties();
// The TGuideLabel set, for the classes derived from it.
const plat::PropertyList &guideLabelOldProperties();
