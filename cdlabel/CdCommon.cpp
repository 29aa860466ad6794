/*
 * Common helpers for design objects: record codes for writing objects, turning and mirroring a
 * picture object's picture, and text-style setters. Each setter works through the object's
 * ISheetObject interface and calls RefreshObjectLook after a change is accepted. Bitmap and JPEG
 * pictures are transformed as 24-bit images through RotateBitmap90 or MirrorBitmap. PNG and GIF
 * pictures go through a 32-bit path that keeps alpha and are stored back as PNG.
 */
#include "cdlabel/CdCommon.h"

#include "desktop/ObjectCommands.h"
#include "desktop/ObjectRecord.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_MPListBox.h"
#include "platform/LargePicture.h"
#include "platform/PublishedProperties.h"
#include "sheet/QV_Common.h"

#include <QApplication>

#include <cstring>

namespace sorvane {

namespace {

template <class C>
bool is(const plat::Component &o)
{
    return dynamic_cast<const C *>(&o) != nullptr;
}

} // namespace

void FitOnceAround(plat::GraphicControl *c, const std::function<void()> &change)
{
    // Objects without an ISheetObject interface just run the change. Otherwise the sheet object's
    // FitTextOnce wraps it.
    if (ISheetObject *o = SheetObjectOf(c))
        o->FitTextOnce(change);
    else
        change();
}

int32_t CdRecordCode(const plat::Component &o)
{
    // No row in the kind table for kpSorvane gives code 0, which writers treat as "not written".
    const ObjectKindRow *row = ObjectKindOf(o, kpSorvane);
    return row ? row->code : 0;
}

void WriteObjectRecord(QIODevice &stream, const plat::Component &object)
{
    // A zero code writes nothing. This is why CdDesignFile counts coded objects before writing N.
    if (const int32_t code = CdRecordCode(object))
        ::WriteObjectRecord(stream, code, object);
}

void MirrorBitmap(const QImage &source, QImage &destination, bool leftRight)
{
    const QImage src = source.convertToFormat(QImage::Format_RGB888);
    const int w = src.width(), h = src.height();
    destination = QImage(w, h, QImage::Format_RGB888);
    for (int r = 0; r < h; ++r) {
        const uchar *from = src.constScanLine(r);
        // Top-bottom moves row r to row h-1-r and copies it whole. Left-right keeps the row and
        // moves each 3-byte pixel i to slot w-1-i, so with w=4 pixel 0 lands in slot 3.
        uchar *to = destination.scanLine(leftRight ? r : h - 1 - r);
        if (!leftRight) {
            std::memcpy(to, from, size_t(w) * 3);
            continue;
        }
        for (int i = 0; i < w; ++i)
            std::memcpy(to + (w - 1 - i) * 3, from + i * 3, 3);
    }
}

namespace {

// A 32-bit copy of image turned a quarter (clockwise when the flag is set)
// or mirrored, its transparency kept: the pixels move as RotateBitmap90 and
// MirrorBitmap move them.
QImage transformedWithAlpha(const QImage &image, TPictureOperation operation, bool direction)
{
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    const int w = src.width(), h = src.height();
    // A quarter turn swaps the sides, so a 3x2 source gives a 2x3 result.
    QImage out(operation == poTurn ? QSize(h, w) : QSize(w, h), QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            int dx = x, dy = y;
            if (operation == poTurn) {
                // Clockwise sends (x,y) to (h-1-y, x); otherwise it goes to (y, w-1-x). With w=3
                // and h=2, pixel (0,0) goes to (1,0), the top-right, when clockwise, and to (0,2),
                // the bottom-left, when not.
                dx = direction ? h - 1 - y : y;
                dy = direction ? x : w - 1 - x;
            } else if (direction) {
                dx = w - 1 - x;
            } else {
                dy = h - 1 - y;
            }
            reinterpret_cast<QRgb *>(out.scanLine(dy))[dx] = line[x];
        }
    }
    return out;
}

} // namespace

bool RotatePicture(TPictureOperation operation, TQV_DBImage *picture, bool direction)
{
    if (!picture)
        return false;
    const plat::GraphicKind kind = picture->Picture().Kind();
    const bool withAlpha = kind == plat::GraphicKind::Png || kind == plat::GraphicKind::Gif;
    // Metafiles and empty pictures return before the wait cursor is set, so no cursor is left
    // overridden.
    if (kind != plat::GraphicKind::Bitmap && kind != plat::GraphicKind::Jpeg && !withAlpha)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (withAlpha) {
        // PNG and GIF pictures may be partly transparent: they stay so, as PNG.
        plat::SetPngPicture(picture->Picture(), transformedWithAlpha(picture->Picture().Image(), operation, direction));
    } else {
        // The source is forced to RGB888 so both 24-bit helpers get 3-byte pixels, whatever the
        // bitmap's or JPEG's own format.
        const QImage first = picture->Picture().Image().convertToFormat(QImage::Format_RGB888);
        QImage second;
        if (operation == poTurn)
            RotateBitmap90(first, second, direction);
        else
            MirrorBitmap(first, second, direction);
        picture->Picture().SetBitmap(second);
    }
    // Invalidate runs after either path has replaced the picture, so the object repaints with the
    // new image.
    picture->Invalidate();
    QApplication::restoreOverrideCursor();
    return true;
}

plat::TFont *ToggleObjectFontStyle(plat::Component *object, int styleBit)
{
    auto *c = dynamic_cast<plat::GraphicControl *>(object);
    // Only bits 0 to 2 map onto a TFontStyle; any other value, or a component that is not a
    // GraphicControl, returns nullptr.
    if (!c || styleBit < 0 || styleBit > 2)
        return nullptr;
    ISheetObject *o = SheetObjectOf(c);
    plat::TFont *font = o ? o->StyleFont() : nullptr;
    if (!font)
        return nullptr;
    plat::TFont &f = *font;
    const plat::TFontStyles bit = plat::fontStyleBit(plat::TFontStyle(styleBit));
    // The lambda holds the font by reference and the bit by value. The font therefore has to live
    // until FitTextOnce has run the change.
    o->FitTextOnce([&f, bit] {
        // Set bit: removed with & ~bit. Clear bit: added with | bit. Bold on then goes off, and
        // bold off goes on.
        f.SetStyle((f.Style() & bit) ? plat::TFontStyles(f.Style() & ~bit) : plat::TFontStyles(f.Style() | bit));
    });
    RefreshObjectLook(c);
    return &f;
}

void SetObjectAlignment(plat::Component *object, int alignment)
{
    auto *c = dynamic_cast<plat::GraphicControl *>(object);
    if (!c || alignment < 0 || alignment > 2)
        return;
    ISheetObject *o = SheetObjectOf(c);
    // The object's setter decides whether it accepts the alignment; false means no refresh.
    if (!o || !o->SetTextAlignment(alignment))
        return;
    RefreshObjectLook(c);
}

void SetObjectFontColor(plat::Component *object, plat::TColor color)
{
    auto *c = dynamic_cast<plat::GraphicControl *>(object);
    // No range check on the colour; acceptance is left to SetTextColor.
    ISheetObject *o = c ? SheetObjectOf(c) : nullptr;
    if (!o || !o->SetTextColor(color))
        return;
    RefreshObjectLook(c);
}

} // namespace sorvane
