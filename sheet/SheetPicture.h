#pragma once
// The picture of a sheet's background artwork (the work label's and the
// sheet thumbnail's BackImage); defined with the work label.
#include "platform/Metafile.h"

#include <QByteArray>
#include <QImage>

// A picture as the class library's TPicture holds it: a bitmap or a
// metafile (or nothing).
class SheetPicture {
public:
    bool Empty() const { return m_bitmap.isNull() && m_metafile.Empty(); }
    void Clear();
    const QImage &Bitmap() const { return m_bitmap; }
    void SetBitmap(const QImage &image);
    const plat::Metafile &Metafile() const { return m_metafile; }
    void SetMetafile(const plat::Metafile &metafile);
    void Assign(const SheetPicture &source);
    // Draws the graphic unscaled at (x, y).
    void Draw(plat::Canvas &canvas, int x, int y) const;

    // Stream data ("Picture.Data"): the graphic class name as a short string
    // ("TBitmap": int32 length and a BMP file; "TMetafile": the metafile's
    // bytes); empty for no graphic. Reading takes any image format Qt knows
    // inside a TBitmap; anything else is a plat::StreamReadError.
    QByteArray Data() const;
    void SetData(const QByteArray &data);

private:
    QImage m_bitmap;
    plat::Metafile m_metafile;
};

// The image control behind BackImage: only its picture matters.
struct SheetImage {
    SheetPicture Picture;
};
