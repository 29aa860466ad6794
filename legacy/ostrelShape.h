#pragma once
// TostrelShape: the free shape of old label documents, kept only so that
// they can be read; never shown or painted.
#include "legacy/OldControl.h"
#include "platform/Graphics.h"

enum TMultiShapeType : uint8_t {
    omstLine, omstDLine, omstVLine, omstSquare, omstRoundRect, omstRoundSquare, omstRectangle, omstEllipse,
    omstCircle, omstTriAngle, omstTriAngleLean, omstRectLean, omstRectLeanMid, omstRectLeanCenter, omstFive,
    omstSix, omstOctopus, omstCross, omstLove
};
const QStringList &oldMultiShapeTypeNames();

class TostrelShape : public OldControl {
public:
    explicit TostrelShape(plat::Component *owner = nullptr);
    QString className() const override { return QStringLiteral("TostrelShape"); }
    const plat::PropertyList &publishedProperties() const override;

    uint8_t StartType = 0; // spTop .. spLeft
    int Angle = 0;
    int Start = 16;
    plat::TBrush Brush;
    plat::TPen Pen;
    TMultiShapeType Shape = omstLine;
    bool LockFlag = false;
    double mpLeft = 0, mpTop = 0, mpHeight = 0, mpWidth = 0;
    bool LinePosTop = false;
};
