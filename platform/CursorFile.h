#pragma once
// Cursor files (.cur): a directory of images with a hot spot each. We read
// the first image (PNG or BMP payload) and write one PNG image.
#include <QByteArray>
#include <QImage>
#include <QPoint>

namespace plat {

// The first image of a cursor file and its hot spot (kept inside the
// image); false for anything that is not a readable cursor file.
bool ReadCursorFile(const QByteArray &data, QImage &image, QPoint &hotSpot);
// A cursor file of one image (at most 256 x 256) with its hot spot.
QByteArray WriteCursorFile(const QImage &image, const QPoint &hotSpot);

} // namespace plat
