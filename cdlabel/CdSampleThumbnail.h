#pragma once
// The thumbnail of a sample design in the label-kind chooser: the design
// file read whole (bounds-checked), its objects drawn at their places in
// millimetres, clipped to the product's label outlines and outlined.
#include "cdlabel/LabelGeometry.h"

#include <QByteArray>
#include <QImage>

namespace sorvane {

// How a product's samples are drawn: none for most disc sheets, the disc
// layout of label numbers 7 and 8, a mini-disc cell, a jacket or a case.
enum SampleThumbnailType : int {
    sttNone = 0,
    sttDiscLayout = 1,
    sttMini = 2,
    sttJacket = 3,
    sttCase = 4,
};

// The type the chooser draws a product's samples with: group 1 label
// numbers 7 and 8 the disc layout, other group 1 none; group 2 a jacket
// below label number 10, else a case; group 3 a mini-disc cell.
int SampleThumbnailTypeOf(const LabelGeometry &g);

// Height in pixels of the bitmap of a disc, jacket or case thumbnail.
constexpr int kSampleThumbnailHeight = 144;
// Width in pixels of a mini-disc cell's thumbnail.
constexpr int kMiniThumbnailWidth = 150;
// Sample files larger than this are no samples of ours.
constexpr qint64 kMaxSampleFileSize = 32 * 1024 * 1024;

// Millimetres of an object length in pixels at the side's zoom: round(v x
// 25.4 / 96 x 100 / zoom); the rectangle's right and bottom edges add the
// width and height to the rounded left and top.
QRect SampleObjectRect(const QRect &objectBounds, int zoom, double topOffsetMM);

// The thumbnail of a design file for the product g, or a null image when the
// bytes are no whole design of the current format or name another label
// number than g's (and for type sttNone).
QImage SampleThumbnail(const QByteArray &bytes, const LabelGeometry &g, int type);

} // namespace sorvane
