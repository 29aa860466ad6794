#pragma once
// Raster pictures of more than 24 megapixels (beyond what any print of a
// design can use, and beyond Qt's allocation limit) are read scaled down to
// that, in their proportions, by Picture's readers; their bytes are kept as
// they were read (JPEG, GIF, PNG). These tell and make such pictures.
#include <QByteArray>
#include <QImage>

namespace plat {

class Picture;

// True when the bytes are a raster picture too large to decode even scaled
// down (the reason Picture::LoadFromBytes refuses it).
bool PictureTooLarge(const QByteArray &bytes);
// The picture becomes a PNG graphic (TPngImage) of the image, its
// transparency kept.
void SetPngPicture(Picture &picture, const QImage &image);

} // namespace plat
