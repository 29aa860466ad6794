#pragma once
// Sorvane's own common services: the record code of a design object in a
// CD design file, turning and mirroring a picture object's picture, and the
// text setters of the style bar (font style, alignment, font colour).
#include "platform/Color.h"
#include "platform/Graphics.h"
#include "sheet/SheetObject.h"

#include <QImage>
#include <QIODevice>

#include <cstdint>
#include <functional>

class TQV_DBImage;

namespace plat {
class Component;
class GraphicControl;
} // namespace plat

namespace sorvane {

// Sorvane's font commands: one-line labels and track lists fit their text
// once; word art and curved text take a size and the font dialog's font.
inline constexpr FontCommandRules kCdFontRules{.fitOnce = true, .artAndCurvedText = true};

// The record code of a design object: its kind among Sorvane's kinds of the
// kind table (a word art is a gradient box too, and gets 30); 0 for any
// other component.
int32_t CdRecordCode(const plat::Component &object);
// One object record (int32 code, component stream); nothing for a component
// without a code.
void WriteObjectRecord(QIODevice &stream, const plat::Component &object);

enum TPictureOperation : int { poTurn = 0, poMirror = 1 };
// Turns (clockwise when the flag is set) or mirrors (left-right when set,
// top-bottom when clear) the picture of a picture object. Bitmaps and JPEG
// pictures become bitmaps; PNG and GIF pictures become PNG pictures with
// their transparency; metafiles and empty pictures are left alone and the
// answer is false.
bool RotatePicture(TPictureOperation operation, TQV_DBImage *picture, bool direction);
// Mirrors a bitmap into a 24-bit destination of its size: left-right when
// the flag is set, top-bottom otherwise.
void MirrorBitmap(const QImage &source, QImage &destination, bool leftRight);

// Text box, track list, 1D barcode and one-line label: the font style bit
// (0 bold, 1 italic, 2 underline) is removed when set, added otherwise, and
// the object's font is returned; any other object: nothing, nullptr.
plat::TFont *ToggleObjectFontStyle(plat::Component *object, int styleBit);
// 0 left, 1 right, 2 centre; one-line label, text box and track list.
void SetObjectAlignment(plat::Component *object, int alignment);
// One-line label, text box and track list.
void SetObjectFontColor(plat::Component *object, plat::TColor color);

// Runs the change with a one-line label's or track list's AutoSize switched
// on, so that the object fits its text once, and off again after; any other
// object just takes the change.
void FitOnceAround(plat::GraphicControl *object, const std::function<void()> &change);

} // namespace sorvane
