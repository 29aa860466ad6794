/*
 * Declares the old serial-number label: a guide label plus numbering fields and layout properties
 * read from the stream. Every SetStartNum call keeps ImsiSerialNum equal to StartNum.
 */
#pragma once
// TSerialNumber: the serial-number label of old label documents (read and
// dropped).
#include "legacy/GuideLabel.h"

class TSerialNumber : public TGuideLabel {
public:
    explicit TSerialNumber(plat::Component *owner = nullptr);
    QString className() const override { return QStringLiteral("TSerialNumber"); }
    const plat::PropertyList &publishedProperties() const override;

    void SetStartNum(int v)
    {
        StartNum = v;
        ImsiSerialNum = v;
    }
    // Prefix + StartNum + Postfix.
    QString DisplayText() const;

    // Anchors 3 and ParentBiDiMode true match the defaults declared in the property list.
    int Anchors = 3;
    uint8_t BiDiMode = 0;
    plat::TSizeConstraints Constraints;
    uint8_t DragKind = 0;
    QString Postfix;
    QString Prefix;
    int StartNum = 1;
    int ImsiSerialNum = 0;
    int EndNum = 1;
    int IncNum = 1;
    bool ParentBiDiMode = true;
};
