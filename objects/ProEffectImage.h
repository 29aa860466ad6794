#pragma once
// The preview of the image effects dialog: twenty-one effects that rewrite
// its bitmap (see ImageEffects).
#include "objects/BitmapImage.h"

#include <QRandomGenerator>
#include <QRect>

class TProEffectImage : public TBitmapImage {
public:
    using TBitmapImage::TBitmapImage;
    QString className() const override { return QStringLiteral("TProEffectImage"); }

    void Effect_Invert();
    void Effect_AddColorNoise(int Amount);
    void Effect_AddMonoNoise(int Amount);
    void Effect_AntiAlias();
    void Effect_Contrast(int Amount);
    void Effect_FishEye(int Amount);
    void Effect_GrayScale();
    void Effect_Lightness(int Amount);
    void Effect_Darkness(int Amount);
    void Effect_Saturation(int Amount);
    void Effect_SplitBlur(int Amount);
    void Effect_GaussianBlur(int Amount);
    void Effect_Mosaic(int Size);
    void Effect_Twist(int Amount);
    void Effect_Splitlight(int Amount);
    void Effect_Tile(int Amount);
    // Spot: the ellipse's left, top, right and bottom.
    void Effect_SpotLight(int Amount, const QRect &Spot);
    void Effect_Trace(int Intensity);
    void Effect_Emboss();
    void Effect_Solorize(int Threshold);
    void Effect_Posterize(int Step);

    // The noise effects' generator (tests seed it).
    QRandomGenerator Random{QRandomGenerator::securelySeeded()};
};
