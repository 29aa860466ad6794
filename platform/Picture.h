#pragma once
// The class library's picture (TPicture) with the graphic classes the
// programs meet: bitmaps (TBitmap), JPEG, GIF and PNG images, and metafiles
// (recorded by us, or Windows EMF/WMF files read through MetafileImport).
// Raster graphics keep the bytes they were read from, so that streaming a
// picture writes what was loaded.
//
// Stream data (the "Data" of a TPicture property): the graphic class name as
// a short string, then the graphic's own data:
//   TBitmap     int32 length, a BMP file
//   TJPEGImage  int32 length, a JPEG file
//   TGIFImage   int32 length, a GIF file
//   TPngImage   a PNG file
//   TMetafile   an EMF or WMF file, or our recorded metafile (Metafile::SaveToBytes)
// Reading is bounds-checked and also takes the raster formats with or without
// the length; anything else is a plat::StreamReadError.
#include "platform/Metafile.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>
#include <functional>

namespace plat {

class Canvas;

enum class GraphicKind { None, Bitmap, Jpeg, Gif, Png, Metafile };

class Picture {
public:
    Picture() = default;
    // Copies keep the graphic, never the handler.
    Picture(const Picture &o)
        : m_kind(o.m_kind), m_image(o.m_image), m_metafile(o.m_metafile), m_source(o.m_source),
          m_bitmapData(o.m_bitmapData)
    {
    }
    Picture &operator=(const Picture &o)
    {
        Assign(o);
        return *this;
    }

    GraphicKind Kind() const { return m_kind; }
    bool Empty() const { return m_kind == GraphicKind::None; }
    bool IsMetafile() const { return m_kind == GraphicKind::Metafile; }
    // The graphic's size in pixels (a metafile's nominal size).
    int Width() const;
    int Height() const;
    // Raster graphics: the decoded image (null for metafiles and nothing).
    const QImage &Image() const { return m_image; }
    const plat::Metafile &MetafileGraphic() const { return m_metafile; }
    // The bytes a raster or imported metafile was read from (empty otherwise).
    const QByteArray &SourceBytes() const { return m_source; }

    void Clear();
    // A bitmap graphic (TBitmap) of the image.
    void SetBitmap(const QImage &image);
    void SetMetafile(const plat::Metafile &metafile);
    void Assign(const Picture &source);

    // Reads a file by its content (BMP, JPEG, GIF, PNG, EMF, WMF; ICO and any
    // other raster format Qt reads become bitmaps). False, the picture left
    // as it was, when it cannot be read.
    bool LoadFromFile(const QString &path);
    bool LoadFromBytes(const QByteArray &bytes);
    // The kind the bytes of a file would give; None when unknown.
    static GraphicKind detect(const QByteArray &bytes);

    // The picture as a 24-bit bitmap (QImage::Format_RGB32); a metafile is
    // drawn at its nominal size on white. Null when empty.
    QImage ToBitmap() const;

    // Draws the graphic stretched into rect (logical units of the canvas).
    void StretchDraw(Canvas &canvas, const QRect &rect) const;
    // Draws the graphic at its own size at (x, y).
    void Draw(Canvas &canvas, int x, int y) const;

    QByteArray Data() const;
    void SetData(const QByteArray &data);

    // Called after every change of the graphic.
    std::function<void()> onChange;

private:
    void changed()
    {
        m_bitmapData.clear();
        if (onChange)
            onChange();
    }
    bool setRaster(GraphicKind kind, const QByteArray &bytes);
    bool setImportedMetafile(const QByteArray &bytes);

    GraphicKind m_kind = GraphicKind::None;
    QImage m_image;
    plat::Metafile m_metafile;
    QByteArray m_source;
    // A bitmap's stream data, encoded once: a large bitmap takes seconds to
    // encode, and every save and undo step writes it.
    mutable QByteArray m_bitmapData;
};

} // namespace plat
