#pragma once
// The preview of the picture dialog: lightness and contrast on its bitmap.
#include "objects/BitmapImage.h"

class TQV_EffectImage : public TBitmapImage {
public:
    using TBitmapImage::TBitmapImage;
    QString className() const override { return QStringLiteral("TQV_EffectImage"); }

    void Effect_Contrast(int Amount);
    void Effect_Ligthness(int Amount);
};
