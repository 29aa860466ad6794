#pragma once
// An image control holding a bitmap, as the effect previews use it: the
// picture drawn at its own size or stretched over the control.
#include "platform/GraphicControl.h"

#include <QImage>

class TBitmapImage : public plat::GraphicControl {
public:
    explicit TBitmapImage(plat::Component *owner = nullptr);
    QString className() const override { return QStringLiteral("TImage"); }

    bool Empty() const { return FBitmap.isNull(); }
    // The picture's bitmap (24 bits once an effect has run).
    const QImage &Bitmap() const { return FBitmap; }
    // Assigns the bitmap and repaints.
    void SetBitmap(const QImage &image);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool v);

    void Paint(plat::Canvas &canvas) override;

private:
    QImage FBitmap;
    bool FStretch = false;
};
