#pragma once
// The picture-processing algorithms of the two effect image controls, on
// 24-bit pictures (QImage::Format_RGB32; the three colour bytes of a pixel
// lie in memory as blue, green, red). Every function first brings its
// picture to that format, and no function reads or writes outside the
// picture, whatever its argument.
#include <QImage>
#include <QRandomGenerator>
#include <QRect>

namespace ImageEffects {

// The picture as a 24-bit bitmap (alpha drawn on white).
QImage to24(const QImage &image);

void Invert(QImage &image);
void AddColorNoise(QImage &image, int amount, QRandomGenerator &random);
void AddMonoNoise(QImage &image, int amount, QRandomGenerator &random);
void AntiAlias(QImage &image);
void Contrast(QImage &image, int amount);
QImage FishEye(const QImage &source, double amount);
// Grey by luminance: 0.30 red + 0.59 green + 0.11 blue.
void GrayScale(QImage &image);
void Lightness(QImage &image, int amount);
void Darkness(QImage &image, int amount);
void Saturation(QImage &image, int amount);
void SplitBlur(QImage &image, int amount);
void GaussianBlur(QImage &image, int amount);
void Mosaic(QImage &image, int size);
QImage Twist(const QImage &source, int amount);
void SplitLight(QImage &image, int amount);
QImage Tile(const QImage &source, int amount);
void SpotLight(QImage &image, int amount, const QRect &spot);
void Trace(QImage &image, int intensity);
void Emboss(QImage &image);
QImage Solorize(const QImage &source, int threshold);
QImage Posterize(const QImage &source, int step);

// Bilinear reduction in 15-bit fixed point.
QImage SmoothResize(const QImage &source, int width, int height);
// Turns by a quarter (left: counter-clockwise) or mirrors.
QImage TurnLeft(const QImage &source);
QImage TurnRight(const QImage &source);
QImage MirrorLeftRight(const QImage &source);
QImage MirrorTopBottom(const QImage &source);

} // namespace ImageEffects
