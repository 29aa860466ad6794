#pragma once
// Stand-in for an enhanced metafile: a recorded QPicture with the nominal size
// the picture was made for. Sizes are pixels at 96 per inch (the reference
// device of the recording canvas); MMWidth gives the width in 0.01 mm as
// the frame of a metafile. Replay stretches the nominal rectangle
// (0, 0, Width, Height) onto a target rectangle.
#include "platform/Canvas.h"

#include <QByteArray>
#include <QPicture>
#include <QRectF>
#include <algorithm>

class QIODevice;

namespace plat {

class Metafile {
public:
    Metafile() = default;
    Metafile(const Metafile &) = default;
    Metafile &operator=(const Metafile &) = default;

    // No picture recorded.
    bool Empty() const { return m_empty; }
    void Clear();

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetWidth(int w) { m_width = std::max(0, w); }
    void SetHeight(int h) { m_height = std::max(0, h); }
    // The frame's width in 0.01 mm (pixels * 2540 / 96).
    int MMWidth() const;
    bool Enhanced() const { return m_enhanced; }
    void SetEnhanced(bool e) { m_enhanced = e; }

    const QPicture &picture() const { return m_picture; }
    // Takes a recorded picture; a nominal size of 0 takes the picture's extent.
    void setPicture(const QPicture &picture);

    // Draws the picture with its nominal rectangle mapped onto target.
    void Play(QPainter &painter, const QRectF &target) const;

    // Bytes (little-endian): "VLMF", version 1, width, height, flags (1 enhanced,
    // 2 empty), picture length, CRC-16 of the picture, then the QPicture data.
    QByteArray SaveToBytes() const;
    // False (and the metafile left as it was) for bytes that are not a metafile.
    bool LoadFromBytes(const QByteArray &bytes);
    bool SaveToStream(QIODevice &out) const;
    bool LoadFromStream(QIODevice &in, qint64 length);

    // Renders an SVG document; its default size becomes the nominal size.
    // False (and the metafile left as it was) when the SVG cannot be read.
    bool LoadFromSvg(const QByteArray &svg);
    static Metafile fromSvg(const QByteArray &svg);

private:
    QPicture m_picture;
    int m_width = 0;
    int m_height = 0;
    bool m_enhanced = true;
    bool m_empty = true;
};

namespace detail {
struct PictureHolder {
    QPicture recording;
};
} // namespace detail

// A canvas recording into a metafile (MM_TEXT, 96 pixels per inch). The
// picture goes into the metafile when the canvas ends (end() or destruction),
// replacing what it held; its nominal size stays as set before recording.
class MetafileCanvas : private detail::PictureHolder, public Canvas {
public:
    explicit MetafileCanvas(Metafile &target);
    ~MetafileCanvas() override;
    void end() override;

private:
    Metafile *m_target;
    bool m_done = false;
};

} // namespace plat
