/*
 * Word-wraps a one-line label's text by measuring words and characters against its width. The
 * lines go into a hidden temporary TQV_TextEdit whose height is the line count times the font
 * height. That box is stretch-drawn into a rectangle whose bottom comes from the box height passed
 * through scaleY. MergedTextOf gathers the label's properties for it.
 */
#include "objects/MergedGuideLabel.h"
#include "objects/QV_GuideLabel.h"

#include "platform/Canvas.h"
#include "platform/Metafile.h"
#include "platform/Numbers.h"
#include "sheet/WorkLabel.h"

#include <cstdlib>

QStringList WrapGuideLabelText(const QString &text, const plat::TFont &font, int width)
{
    // One measuring canvas serves every call and is never freed; its font is set again on each
    // call. The limit is at least 1, so a width of -2 wraps at 1 pixel.
    static plat::MeasureCanvas &measure = *new plat::MeasureCanvas; // kept for the process's life
    measure.Font() = font;
    const int limit = std::max(1, width);
    QStringList out;
    const QStringList hard = text.split(QLatin1Char('\n'));
    for (QString para : hard) {
        // Drops the carriage return of a CRLF break so it is not measured or printed.
        if (para.endsWith(QLatin1Char('\r')))
            para.chop(1);
        // A paragraph that fits is one line: measured once. (Leading blanks
        // are dropped by the word walk below, so such a paragraph takes it.)
        if (!para.startsWith(QLatin1Char(' ')) && measure.TextFits(para, limit)) {
            out.push_back(para);
            continue;
        }
        // Splitting on single blanks gives empty words for runs of blanks, so inner runs are kept.
        // A leading blank is dropped because the empty first word leaves the line empty.
        QString line;
        const QStringList words = para.split(QLatin1Char(' '));
        for (int i = 0; i < words.size(); ++i) {
            const QString word = words[i];
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (measure.TextWidth(candidate) <= limit) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty()) {
                out.push_back(line);
                line.clear();
            }
            // A word wider than the line is broken between characters.
            QString piece;
            for (const QChar ch : word) {
                if (!piece.isEmpty() && measure.TextWidth(piece + ch) > limit) {
                    out.push_back(piece);
                    piece.clear();
                }
                piece += ch;
            }
            // The tail of a broken word starts the next line, and following words may join it.
            line = piece;
        }
        // The last line is pushed even when empty, so an empty paragraph keeps a blank line.
        out.push_back(line);
    }
    return out;
}

QRect DrawMergedGuideLabel(TQV_WorkLabel &workLabel, plat::Canvas &canvas, QRect rect,
                           const MergedGuideLabelText &label)
{
    return DrawMergedGuideLabel(canvas, rect, label, [&workLabel](double p) { return workLabel.ScalePixelsY(p); });
}

QRect DrawMergedGuideLabel(plat::Canvas &canvas, QRect rect, const MergedGuideLabelText &label,
                           const std::function<double(double)> &scaleY)
{
    const QStringList lines = WrapGuideLabelText(label.text, label.font, label.width - 10);

    TQV_TextEdit box(nullptr, label.font);
    box.SetVisible(false);
    box.SetBounds(0, 0, label.width, label.height);
    box.SetAlignMent(label.alignment);
    box.SetColor(label.color);
    box.SetTransparent(label.transparent);
    box.SetImsiFontSize(label.imsiFontSize);
    box.SetImsiZoom(100);
    box.SetWordWrapTF(true);
    box.SetWWTMemo(lines);
    box.SetWWFMemo(lines);
    box.SetRowGap(true);
    box.SetLineGap(1.0);
    // The absolute value is used because a font height can be negative. With 3 lines and height
    // -12 the box is 36 high.
    if (!lines.isEmpty())
        box.SetHeight(int(lines.size()) * std::abs(label.font.Height()));
    box.SetAutoSize(false);
    box.SetAngle(label.escapement);

    // For example, top 100, a box height of 60 and a scaleY that doubles give bottom 220.
    const int top = rect.top();
    const int bottom = plat::Round(scaleY(box.Height()) + top);
    rect = QRect(rect.left(), top, rect.width(), bottom - top);

    // A box with positive size is drawn directly. Otherwise it is drawn into an enhanced metafile
    // of that size. The inner scope ends the metafile canvas before the metafile is stretch-drawn.
    if (box.Width() > 0 && box.Height() > 0) {
        canvas.StretchDrawWith(rect, box.Width(), box.Height(), [&box](plat::Canvas &c) { box.DrawToCanvas(c); });
        return rect;
    }
    plat::Metafile mf;
    mf.SetWidth(box.Width());
    mf.SetHeight(box.Height());
    mf.SetEnhanced(true);
    {
        plat::MetafileCanvas mc(mf);
        box.DrawToCanvas(mc);
    }
    canvas.StretchDraw(rect, mf);
    return rect;
}

// Copies the label's font, alignment, colour, transparency, font-size setting, escapement and
// size, with text in place of the caption.
MergedGuideLabelText MergedTextOf(const TQV_CustomGuideLabel &label, const QString &text)
{
    MergedGuideLabelText t;
    t.text = text;
    t.font = label.Font();
    t.alignment = label.Alignment();
    t.color = label.Color();
    t.transparent = label.Transparent();
    t.imsiFontSize = label.ImsiFontSize();
    t.escapement = label.Escapement();
    t.width = label.Width();
    t.height = label.Height();
    return t;
}
