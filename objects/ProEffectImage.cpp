/*
 * Gives the effects dialog's preview image its effects. Each effect converts the bitmap to a
 * 24-bit copy through ImageEffects, runs one algorithm and sets the result as the new bitmap.
 * Algorithms that rewrite pixels in place go through onCopy. Those that build a new image from an
 * unchanged source go through sourceAndTarget. When the conversion yields a null image, the bitmap
 * is left as it was. The two noise effects draw from the object's Random generator.
 */
#include "objects/ProEffectImage.h"

#include "objects/ImageEffects.h"

namespace IE = ImageEffects;

namespace {
// Runs an in-place algorithm on a 24-bit copy of the bitmap and shows it.
template <class F>
void onCopy(TProEffectImage &image, F f)
{
    // The work is done on a copy, so the shown bitmap is replaced only once the whole algorithm
    // has run.
    QImage copy = IE::to24(image.Bitmap());
    // A null conversion, e.g. of an empty bitmap, skips the effect and leaves the bitmap
    // untouched.
    if (copy.isNull())
        return;
    f(copy);
    image.SetBitmap(copy);
}

// For algorithms that return a new image: they read the const source and their returned image
// becomes the bitmap.
template <class F>
void sourceAndTarget(TProEffectImage &image, F f)
{
    const QImage source = IE::to24(image.Bitmap());
    if (source.isNull())
        return;
    image.SetBitmap(f(source));
}
} // namespace

void TProEffectImage::Effect_Invert() { onCopy(*this, [](QImage &i) { IE::Invert(i); }); }
// The object's Random is passed in, so a test that seeds it gets the same noise each time.
void TProEffectImage::Effect_AddColorNoise(int Amount) { onCopy(*this, [&](QImage &i) { IE::AddColorNoise(i, Amount, Random); }); }
void TProEffectImage::Effect_AddMonoNoise(int Amount) { onCopy(*this, [&](QImage &i) { IE::AddMonoNoise(i, Amount, Random); }); }
void TProEffectImage::Effect_AntiAlias() { onCopy(*this, [](QImage &i) { IE::AntiAlias(i); }); }
void TProEffectImage::Effect_Contrast(int Amount) { onCopy(*this, [&](QImage &i) { IE::Contrast(i, Amount); }); }
void TProEffectImage::Effect_FishEye(int Amount) { sourceAndTarget(*this, [&](const QImage &s) { return IE::FishEye(s, Amount); }); }
void TProEffectImage::Effect_GrayScale() { onCopy(*this, [](QImage &i) { IE::GrayScale(i); }); }
void TProEffectImage::Effect_Lightness(int Amount) { onCopy(*this, [&](QImage &i) { IE::Lightness(i, Amount); }); }
void TProEffectImage::Effect_Darkness(int Amount) { onCopy(*this, [&](QImage &i) { IE::Darkness(i, Amount); }); }
void TProEffectImage::Effect_Saturation(int Amount) { onCopy(*this, [&](QImage &i) { IE::Saturation(i, Amount); }); }
void TProEffectImage::Effect_SplitBlur(int Amount) { onCopy(*this, [&](QImage &i) { IE::SplitBlur(i, Amount); }); }
void TProEffectImage::Effect_GaussianBlur(int Amount) { onCopy(*this, [&](QImage &i) { IE::GaussianBlur(i, Amount); }); }
void TProEffectImage::Effect_Mosaic(int Size) { onCopy(*this, [&](QImage &i) { IE::Mosaic(i, Size); }); }
void TProEffectImage::Effect_Twist(int Amount) { sourceAndTarget(*this, [&](const QImage &s) { return IE::Twist(s, Amount); }); }
void TProEffectImage::Effect_Splitlight(int Amount) { onCopy(*this, [&](QImage &i) { IE::SplitLight(i, Amount); }); }
void TProEffectImage::Effect_Tile(int Amount) { sourceAndTarget(*this, [&](const QImage &s) { return IE::Tile(s, Amount); }); }
// The spot rectangle is passed through unchanged as the light's ellipse.
void TProEffectImage::Effect_SpotLight(int Amount, const QRect &Spot) { onCopy(*this, [&](QImage &i) { IE::SpotLight(i, Amount, Spot); }); }
void TProEffectImage::Effect_Trace(int Intensity) { onCopy(*this, [&](QImage &i) { IE::Trace(i, Intensity); }); }
void TProEffectImage::Effect_Emboss() { onCopy(*this, [](QImage &i) { IE::Emboss(i); }); }
// Solorize and Posterize return their result rather than editing in place, so they use the
// source-and-target path.
void TProEffectImage::Effect_Solorize(int Threshold) { sourceAndTarget(*this, [&](const QImage &s) { return IE::Solorize(s, Threshold); }); }
void TProEffectImage::Effect_Posterize(int Step) { sourceAndTarget(*this, [&](const QImage &s) { return IE::Posterize(s, Step); }); }
