/*
 * Each effect converts the bitmap to a 24-bit copy, applies contrast or lightness by Amount to
 * that copy, then stores it back.
 */
#include "objects/QV_EffectImage.h"

#include "objects/ImageEffects.h"

void TQV_EffectImage::Effect_Contrast(int Amount)
{
    QImage copy = ImageEffects::to24(Bitmap());
    ImageEffects::Contrast(copy, Amount);
    SetBitmap(copy);
}

void TQV_EffectImage::Effect_Ligthness(int Amount)
{
    QImage copy = ImageEffects::to24(Bitmap());
    ImageEffects::Lightness(copy, Amount);
    SetBitmap(copy);
}
