#pragma once
// A one-line label printed in merge composition: word-wrapped within its
// width less 10 pixels through a temporary text box, the printed block
// growing downwards with the wrapped lines.
#include "objects/QV_TextEdit.h"

#include <QRect>
#include <functional>

class TQV_WorkLabel;
class TQV_CustomGuideLabel;

// What the one-line label hands over for printing.
struct MergedGuideLabelText {
    QString text;
    plat::TFont font;
    TAlignment alignment = taLeftJustify;
    plat::TColor color = plat::clWhite;
    bool transparent = true;
    double imsiFontSize = 0;
    int escapement = 0;
    int width = 0;  // label size in pixels
    int height = 0;
};

// What the label hands over, with text in place of its caption.
MergedGuideLabelText MergedTextOf(const TQV_CustomGuideLabel &label, const QString &text);

// The label's text as a memo of Width - 10 pixels wraps it: hard breaks
// kept, words moved whole to the next line, a word wider than the line
// broken between characters.
QStringList WrapGuideLabelText(const QString &text, const plat::TFont &font, int width);

// Draws the label into rect (composition units, as ObjectRectInCell gives
// it); the rectangle's bottom is moved to fit the wrapped lines and the
// rectangle used is returned.
QRect DrawMergedGuideLabel(TQV_WorkLabel &workLabel, plat::Canvas &canvas, QRect rect,
                           const MergedGuideLabelText &label);
// The same on any canvas: scaleY turns a height in label pixels into the
// canvas units of rect.
QRect DrawMergedGuideLabel(plat::Canvas &canvas, QRect rect, const MergedGuideLabelText &label,
                           const std::function<double(double)> &scaleY);
