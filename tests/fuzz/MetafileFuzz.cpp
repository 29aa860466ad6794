// Pictures: any bytes read as an EMF/WMF file (header checks, libemf2svg or
// libwmf, Qt SVG), as our own metafile bytes, and as the picture data of a
// stream (a bitmap in any format Qt reads, or a metafile). What reads is
// drawn, written and read again: the two writes must be equal.
#include "FuzzCommon.h"

#include "platform/Canvas.h"
#include "platform/Metafile.h"
#include "platform/MetafileImport.h"
#include "sheet/SheetPicture.h"
#include "platform/ComponentStream.h"

#include <QImage>
#include <QPainter>

namespace {

void windowsMetafile(const QByteArray &bytes)
{
    plat::detectMetafile(bytes);
    plat::metafileInfo(bytes);
    if (const auto svg = plat::metafileToSvg(bytes))
        plat::renderSvg(*svg, QSize(48, 48));
}

void ownMetafile(const QByteArray &bytes)
{
    plat::Metafile mf;
    if (!mf.LoadFromBytes(bytes))
        return;
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        mf.Play(p, QRectF(0, 0, 48, 48));
    }
    const QByteArray once = mf.SaveToBytes();
    plat::Metafile back;
    vlfuzz::check(back.LoadFromBytes(once), "written metafile does not read");
    vlfuzz::check(back.SaveToBytes() == once, "metafile changes on a second round trip");
}

void streamPicture(const QByteArray &bytes)
{
    SheetPicture picture;
    try {
        picture.SetData(bytes);
    } catch (const plat::StreamReadError &) {
        return;
    }
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        plat::Canvas canvas(&image);
        picture.Draw(canvas, 0, 0);
    }
    const QByteArray once = picture.Data();
    SheetPicture back;
    try {
        back.SetData(once);
    } catch (const plat::StreamReadError &e) {
        vlfuzz::fail("written picture does not read", e.message());
    }
    vlfuzz::check(back.Data() == once, "picture changes on a second round trip");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vlfuzz::env();
    const QByteArray bytes = vlfuzz::bytes(data, size);
    windowsMetafile(bytes);
    ownMetafile(bytes);
    streamPicture(bytes);
    return 0;
}
