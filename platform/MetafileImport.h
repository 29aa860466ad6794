#pragma once
// Windows metafile pictures (EMF through libemf2svg, WMF through libwmf) read
// into SVG, which Qt SVG draws. Every reader checks the record structure
// first: damaged or hostile input gives nullopt, never a crash.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QSizeF>

#include <optional>

namespace plat {

enum class MetafileKind { None, Emf, Wmf };

// EMF: first record of type 1 with the signature " EMF" at offset 40.
// WMF: the placeable key 0x9AC6CDD7, or a standard header (type 1 or 2,
// header size 9 words, version 0x0100 or 0x0300).
MetafileKind detectMetafile(const QByteArray &data);

struct MetafileInfo {
    MetafileKind kind = MetafileKind::None;
    QRect bounds;          // EMF: bounds in device pixels; WMF: placeable box or window in metafile units
    QRect frame;           // EMF: frame in 0.01 mm (inclusive); empty for WMF
    int unitsPerInch = 0;  // WMF placeable: metafile units per inch; 0 when unknown
    QSizeF sizeMM;         // nominal size in millimetres; empty when unknown
};

// Header data of a well-formed metafile (every record inside the data, an
// end-of-file record present); nullopt otherwise.
std::optional<MetafileInfo> metafileInfo(const QByteArray &data);

std::optional<QByteArray> emfToSvg(const QByteArray &emf);
// A WMF as wmfToSvg hands it to libwmf: cut after its end-of-file record,
// with the header's file size and largest record set from the records found
// (libwmf sizes its buffers by them); nullopt when the structure is unsound.
std::optional<QByteArray> checkedWmf(const QByteArray &wmf);
std::optional<QByteArray> wmfToSvg(const QByteArray &wmf);
// Either kind, by its header.
std::optional<QByteArray> metafileToSvg(const QByteArray &data);

// Draws SVG text stretched over an image of the given size on a background;
// a null image when the SVG cannot be read.
QImage renderSvg(const QByteArray &svg, QSize size, QColor background = Qt::white);

} // namespace plat
