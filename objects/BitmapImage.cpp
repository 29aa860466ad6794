/*
 * Holds a bitmap and paints it at the control's origin at its own size, or stretched over the
 * client area; a null bitmap paints nothing.
 */
#include "objects/BitmapImage.h"

#include "platform/Canvas.h"
#include "sheet/ObjectSetter.h"

TBitmapImage::TBitmapImage(plat::Component *owner) : plat::GraphicControl(owner)
{
    SetBounds(0, 0, 105, 105);
}

void TBitmapImage::SetBitmap(const QImage &image)
{
    FBitmap = image;
    Invalidate();
}

void TBitmapImage::SetStretch(bool v)
{
    if (assignChanged(FStretch, v))
        Invalidate();
}

void TBitmapImage::Paint(plat::Canvas &canvas)
{
    if (FBitmap.isNull())
        return;
    if (FStretch)
        canvas.StretchDraw(ClientRect(), FBitmap);
    else
        canvas.Draw(0, 0, FBitmap);
}
