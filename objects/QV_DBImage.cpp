/*
 * An image object that keeps two pictures: FSrcImage as the source and FPicture as what is drawn.
 * A change to the source, the clip style or either round size rebuilds FPicture as a metafile of
 * the source, clipped to a rectangle, a rounded rectangle or an ellipse. A change to FPicture
 * applies AutoSize and repaints. DrawImage works out the destination from Stretch, Proportional
 * and Center and draws into it, dropping a key colour for transparent bitmaps. Paint, DrawOnSheet
 * and DrawComposed all draw through DrawImage; when printing, DrawComposed first renders a GIF
 * into a bitmap.
 */
#include "objects/QV_DBImage.h"

#include "platform/Canvas.h"
#include "platform/GraphicsProperties.h"
#include "platform/Metafile.h"
#include "platform/Numbers.h"
#include "platform/PublishedProperties.h"
#include "sheet/ObjectSetter.h"

#include <cmath>

namespace {

// This list describes the nested Picture and SrcImage objects, and only their Data is streamed.
const plat::PropertyList &pictureProperties()
{
    static const plat::PropertyList list = plat::describe<plat::Picture>(QStringLiteral("TPicture"))
                                               .binary("Data", &plat::Picture::Data, &plat::Picture::SetData)
                                               .build();
    return list;
}

// A bitmap drawn transparently leaves out the colour of its bottom-left pixel.
QImage transparentCopy(const QImage &image)
{
    // The ARGB32 format gives each pixel an alpha channel, so matching pixels can be made fully
    // transparent.
    QImage img = image.convertToFormat(QImage::Format_ARGB32);
    // The key colour is compared with alpha forced opaque on both sides, so only the colour has to
    // match.
    const QRgb key = img.pixel(0, img.height() - 1) | 0xFF000000u;
    for (int y = 0; y < img.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((row[x] | 0xFF000000u) == key)
                row[x] = 0;
    }
    return img;
}

} // namespace

TQV_DBImage::TQV_DBImage(plat::Component *owner) : plat::GraphicControl(owner)
{
    SetBounds(0, 0, 105, 105);
    // A change to the drawn picture resizes and repaints; a change to the source rebuilds the
    // drawn picture.
    FPicture.onChange = [this] { pictureChanged(); };
    FSrcImage.onChange = [this] { RebuildClippedPicture(); };
    // The source is still empty at this point, so any rebuild these setters trigger returns at
    // once.
    SetHRoundClip(2.0);
    SetWRoundClip(2.0);
    // The style is assigned directly, so no rebuild runs.
    FClipStyle = csNone;
}

TQV_DBImage::~TQV_DBImage()
{
    // The callbacks capture this, so they are cleared first; a change during member destruction
    // then runs none of them.
    FSrcImage.onChange = nullptr;
    FPicture.onChange = nullptr;
}

const plat::PropertyList &TQV_DBImage::publishedProperties() const
{
    using T = TQV_DBImage;
    // The list is built on the first call and shared by every instance.
    static const plat::PropertyList list =
        plat::describe<T>(QStringLiteral("TQV_DBImage"), &plat::controlProperties())
            .boolean("AutoSize", &T::AutoSize, &T::SetAutoSize).def(false)
            .boolean("Center", &T::Center, &T::SetCenter).def(false)
            .boolean("IncrementalDisplay", &T::IncrementalDisplay, &T::SetIncrementalDisplay).def(false)
            .object("Picture", &pictureProperties, [](T &t) { return &t.FPicture; })
            .boolean("Proportional", &T::Proportional, &T::SetProportional).def(false)
            .boolean("Stretch", &T::Stretch, &T::SetStretch).def(false)
            .boolean("Transparent", &T::Transparent, &T::SetTransparent).def(false)
            .string("ImagePath", &T::ImagePath, &T::SetImagePath)
            .string("ExtName", &T::ExtName, &T::SetExtName)
            .string("FieldName", &T::FieldName, &T::SetFieldName)
            .boolean("FieldFlag", &T::FieldFlag, &T::SetFieldFlag).def(false)
            .integer("Angle", &T::Angle, &T::SetAngle).def(0)
            .string("FileName", &T::FileName, &T::SetFileName)
            .floating("mpLeft", &T::mpLeft, &T::SetmpLeft)
            .floating("mpTop", &T::mpTop, &T::SetmpTop)
            .floating("mpHeight", &T::mpHeight, &T::SetmpHeight)
            .floating("mpWidth", &T::mpWidth, &T::SetmpWidth)
            .boolean("Fixed", &T::Fixed, &T::SetFixed).def(false)
            .boolean("RoundFlag", &T::RoundFlag, &T::SetRoundFlag).def(false)
            .boolean("EllipseFlag", &T::EllipseFlag, &T::SetEllipseFlag).def(false)
            .object("SrcImage", &pictureProperties, [](T &t) { return &t.FSrcImage; })
            .enumeration("ClipStyle", {QStringLiteral("csNone"), QStringLiteral("csRoundRect"), QStringLiteral("csEllipse")},
                         &T::ClipStyle, &T::SetClipStyle)
            // Both made 2.0: 0 is written too.
            .floating("WRoundClip", &T::WRoundClip, &T::SetWRoundClip)
            .noDefault()
            .floating("HRoundClip", &T::HRoundClip, &T::SetHRoundClip)
            .noDefault()
            .build();
    return list;
}

void TQV_DBImage::pictureChanged()
{
    // AutoSize keeps the position and takes the picture's size, but only when a picture exists.
    if (FAutoSize && !FPicture.Empty())
        SetBounds(Left(), Top(), FPicture.Width(), FPicture.Height());
    Invalidate();
}

void TQV_DBImage::SetAutoSize(bool v)
{
    // The flag is always stored. Turning it on resizes at once; turning it off keeps the current
    // size.
    FAutoSize = v;
    if (v)
        pictureChanged();
}

void TQV_DBImage::SetCenter(bool v)
{
    if (assignChanged(FCenter, v))
        Invalidate();
}

void TQV_DBImage::SetProportional(bool v)
{
    if (assignChanged(FProportional, v))
        Invalidate();
}

void TQV_DBImage::SetStretch(bool v)
{
    if (assignChanged(FStretch, v))
        Invalidate();
}

void TQV_DBImage::SetTransparent(bool v)
{
    if (assignChanged(FTransparent, v))
        Invalidate();
}

void TQV_DBImage::SetFixed(bool v)
{
    if (assignChanged(FFixed, v))
        Invalidate();
}

void TQV_DBImage::SetClipStyle(TClipStyle v)
{
    // Clip settings change the drawn picture itself, so they rebuild it from the source instead of
    // only repainting.
    if (assignChanged(FClipStyle, v))
        RebuildClippedPicture();
}

void TQV_DBImage::SetWRoundClip(double v)
{
    if (assignChanged(FWRoundClip, v))
        RebuildClippedPicture();
}

void TQV_DBImage::SetHRoundClip(double v)
{
    if (assignChanged(FHRoundClip, v))
        RebuildClippedPicture();
}

void TQV_DBImage::RebuildClippedPicture()
{
    // With no source image, FPicture is left as it is, so a picture set directly survives.
    if (FSrcImage.Empty())
        return;
    ++m_rebuilds;
    const int w = FSrcImage.Width(), h = FSrcImage.Height();
    plat::Metafile mf;
    mf.SetWidth(w);
    mf.SetHeight(h);
    {
        plat::MetafileCanvas canvas(mf);
        plat::TRegion rgn;
        switch (FClipStyle) {
        case csRoundRect:
            // The corner sizes are in mm and become pixels at 96 per inch. For example, 2.0 mm
            // gives 2 * 96 / 25.4 = 7.56, which rounds to 8.
            rgn = plat::TRegion::CreateRoundRectRgn(0, 0, w, h, plat::Round(FWRoundClip * 96 / 25.4),
                                                    plat::Round(FHRoundClip * 96 / 25.4));
            break;
        case csEllipse:
            rgn = plat::TRegion::CreateEllipticRgn(0, 0, w, h);
            break;
        case csNone:
            rgn = plat::TRegion::CreateRectRgn(0, 0, w, h);
            break;
        }
        // The clip region is selected before the draw, so only the part of the source inside it is
        // recorded.
        canvas.SelectClipRgn(&rgn);
        FSrcImage.StretchDraw(canvas, QRect(0, 0, w, h));
    }
    // The clipped metafile replaces the drawn picture, while the source keeps the unclipped image.
    FPicture.SetMetafile(mf);
}

void TQV_DBImage::DrawImage(plat::Canvas &canvas, const QRect &target) const
{
    // The target may run upwards (0.1 mm with y up when printing): sizes
    // below keep the target's signs.
    if (FPicture.Empty() || target.width() == 0 || target.height() == 0)
        return;
    const int pw = FPicture.Width(), ph = FPicture.Height();
    QRect dest = target;
    // When stretched but not proportional, the destination stays the whole target.
    if (pw > 0 && ph > 0 && (!FStretch || FProportional)) {
        double w = target.width(), h = target.height();
        // Unstretched, the picture keeps its own size on the target's scale. For example, a 50x40
        // picture in a 100x100 control drawn to a 200x200 target gives 100x80.
        if (!FStretch && Width() > 0 && Height() > 0) {
            // The picture's own size on the target's scale.
            w = pw * (double(target.width()) / Width());
            h = ph * (double(target.height()) / Height());
        }
        if (FProportional) {
            // Fitted into the target: shrunk always, grown only when stretched.
            double f = std::min(std::abs(target.width() / double(pw)), std::abs(target.height() / double(ph)));
            const double own = std::min(std::abs(w / pw), std::abs(h / ph));
            if (!FStretch)
                f = std::min(f, own);
            // copysign keeps each side's direction when the target runs upwards.
            w = std::copysign(pw * f, double(target.width()));
            h = std::copysign(ph * f, double(target.height()));
        }
        dest.setWidth(plat::Round(w));
        dest.setHeight(plat::Round(h));
        // Centering splits the leftover space evenly, using integer halves.
        if (FCenter)
            dest.moveTopLeft(QPoint(target.left() + (target.width() - dest.width()) / 2,
                                    target.top() + (target.height() - dest.height()) / 2));
    }
    // Only a bitmap can be drawn transparently; a metafile is drawn as it is even when Transparent
    // is set.
    if (FTransparent && !FPicture.IsMetafile()) {
        canvas.StretchDraw(dest, transparentCopy(FPicture.Image()));
        return;
    }
    FPicture.StretchDraw(canvas, dest);
}

void TQV_DBImage::Paint(plat::Canvas &canvas)
{
    // On screen the image fills the control's client rectangle.
    DrawImage(canvas, ClientRect());
}

void TQV_DBImage::DrawOnSheet(plat::Canvas &canvas, const QRect &target, const SheetDrawContext &context)
{
    Q_UNUSED(context);
    DrawImage(canvas, target);
}

void TQV_DBImage::DrawComposed(plat::Canvas &canvas, const QRect &target, const SheetComposeContext &context)
{
    // For the printer a GIF picture goes through a 24-bit bitmap of the
    // rectangle's size first.
    if (!context.preview && FPicture.Kind() == plat::GraphicKind::Gif) {
        // The bitmap is made in device pixels, so its detail matches the printer's resolution. Its
        // white fill becomes the background under any transparent parts.
        const QRect device = canvas.LPtoDP(target);
        // If the rectangle is empty in device pixels, the picture is drawn directly instead.
        if (device.width() > 0 && device.height() > 0) {
            QImage bitmap(device.size(), QImage::Format_RGB32);
            bitmap.fill(Qt::white);
            {
                plat::Canvas bc(&bitmap);
                DrawImage(bc, bitmap.rect());
            }
            canvas.StretchDraw(target, bitmap);
            return;
        }
    }
    DrawImage(canvas, target);
}

void RegisterDBImageClass()
{
    plat::ClassRegistry::global().registerClass<TQV_DBImage>(QStringLiteral("TQV_DBImage"));
}
