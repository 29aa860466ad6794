// The old barcode's bars: the bar strip, its elements at the object's angle,
// and the strip stretched onto the object's bitmap.
#include "legacy/BarCode.h"
#include "legacy/BarCodeSymbols.h"

#include "platform/Numbers.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// The bar strip is an image ls long along the reading direction and ds deep across it. It is drawn
// already at the object's angle, so it can be stretched onto the bitmap without turning.
struct Strip {
    QImage image;
    // For r90 and r270 the image is ds wide and ls high.
    int ls = 0, ds = 0;
    TRotate angle = r0;
    QColor bar, space;

    // One element of length w at p, across from `from` to `to` (strip depth).
    void fill(int p, int w, bool isBar, int from, int to)
    {
        // Maps strip coordinates to image rectangles. r0 runs left to right from the top, r90 runs
        // bottom to top with depth from the left, r180 mirrors r0 on both axes, and r270 runs top
        // to bottom with depth from the right. For example, with ls 300, an element at p 10 of
        // width 3 at r90 covers rows 287 to 289.
        QPainter painter(&image);
        const QColor c = isBar ? bar : space;
        switch (angle) {
        case r0: painter.fillRect(QRect(p, from, w, to - from), c); break;
        case r90: painter.fillRect(QRect(from, ls - p - w, to - from, w), c); break;
        case r180: painter.fillRect(QRect(ls - p - w, ds - to, w, to - from), c); break;
        case r270: painter.fillRect(QRect(ds - to, p, to - from, w), c); break;
        }
    }
};

QColor qcolor(plat::TColor c)
{
    // Takes red from the lowest byte, green from the next and blue from the third: 0x0000FF gives
    // pure red and 0xFF0000 pure blue.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QFont qfontOf(const plat::TFont &f, double s)
{
    QFont font(f.Name());
    // The point size times the scale is rounded, then converted at 96 per 72 with integer division
    // and kept at least 1: size 10 at scale 1 gives 960 / 72 = 13 pixels.
    font.setPixelSize(qMax(1, plat::Round(f.Size() * s) * 96 / 72));
    return font;
}

// One piece of text at (x, y), the top left of its first character's cell,
// turned with the symbol: cleared to white on the bitmap, written on the
// overlay (control pixels) in the font's colour on Color.
void drawTextAt(QImage &bitmap, QImage &overlay, TRotate angle, const QFont &scaled, const QFont &unscaled,
                const QColor &textColor, const QColor &back, double s, int x, int y, const QString &text)
{
    // Draws the text turned about (px, py), over a cell exactly its width and one line high that
    // is filled with bg first.
    const auto paint = [&](QImage &img, const QFont &font, int px, int py, const QColor &fg, const QColor &bg) {
        QPainter p(&img);
        p.setFont(font);
        const QFontMetrics fm(font);
        p.translate(px, py);
        // r90 turns the text a quarter counter-clockwise and r270 a quarter clockwise, matching
        // the strip's reading directions.
        p.rotate(angle == r0 ? 0 : angle == r90 ? -90 : angle == r180 ? 180 : 90);
        const QRect cell(0, 0, fm.horizontalAdvance(text), fm.height());
        p.fillRect(cell, bg);
        p.setPen(fg);
        p.drawText(cell, Qt::AlignLeft | Qt::AlignTop, text);
    };
    // White on white on the scaled bitmap clears the bars under the text cell. The visible text
    // goes on the overlay at the same spot, divided back by the scale.
    paint(bitmap, scaled, x, y, Qt::white, Qt::white);
    paint(overlay, unscaled, plat::Round(x / s), plat::Round(y / s), textColor, back);
}

} // namespace

void TBarCode::placeStripText(QImage &bitmap, QImage &overlay, double s, const QString &t, int q, int w)
{
    // There is nothing to place without a text or with alignment poNone.
    if (HumanReadable == poNone || t.isEmpty())
        return;
    const int ws = bitmap.width(), hs = bitmap.height();
    const QFont scaled = qfontOf(Font(), s), unscaled = qfontOf(Font(), 1.0);
    const QFontMetrics fm(scaled);
    const int th = fm.height();
    const int tw = fm.horizontalAdvance(t);
    const bool up = HumanReadable >= poUpLeft;
    // The cleared band is one full line deep, or half a line for the Up alignments.
    const int b = up ? th / 2 : th;
    const QColor back = qcolor(Color());
    {
        QPainter p(&bitmap);
        // Fills the band along the edge below the text as the symbol reads, leaving q at each end.
        // At r0 with ws 300, q 10 and b 16, it is the rectangle at x 10, y hs - 16, 280 wide by 16
        // high.
        switch (FAngle) {
        case r0: p.fillRect(QRect(q, hs - b, ws - 2 * q, b), back); break;
        case r90: p.fillRect(QRect(ws - b, q, b, hs - 2 * q), back); break;
        case r180: p.fillRect(QRect(q, 0, ws - 2 * q, b), back); break;
        case r270: p.fillRect(QRect(0, q, b, hs - 2 * q), back); break;
        }
    }
    const QColor ink = qcolor(Font().Color());
    const auto at = [&](int x, int y, const QString &piece) {
        drawTextAt(bitmap, overlay, FAngle, scaled, unscaled, ink, back, s, x, y, piece);
    };
    // Turns an offset u along the reading direction into the top left of a text cell one line in
    // from the edge; the angle chooses which edge and which end u counts from.
    const auto point = [&](int u, int len) -> QPoint {
        Q_UNUSED(len);
        switch (FAngle) {
        case r0: return QPoint(u, hs - th);
        case r90: return QPoint(ws - th, hs - u);
        case r180: return QPoint(ws - u, th);
        case r270: return QPoint(th, u);
        }
        return {};
    };
    // Up alignments map onto the plain ones by subtracting 4: poUpCenter (6) becomes poCenter (2).
    const int align = up ? HumanReadable - 4 : HumanReadable;
    // d is the bitmap's length along the reading direction.
    const int d = (FAngle == r0 || FAngle == r180) ? ws : hs;
    if (align == poDivision) {
        const int n = int(t.size());
        // The gap between characters makes the text span from q + 2w to d - q - 2w. With d 300, q
        // 10, w 2, a total text width of 100 and 5 characters, the gap is (300 - 20 - 8 - 100) / 4
        // = 43; a single character gets no gap.
        const int g = n > 1 ? (d - 2 * q - 4 * w - tw) / (n - 1) : 0;
        int u = q + 2 * w;
        for (const QChar c : t) {
            const QPoint pt = point(u, 0);
            at(pt.x(), pt.y(), QString(c));
            u += g + fm.horizontalAdvance(c);
        }
        return;
    }
    // The offset of the text's start along the reading direction.
    const int u = align == poLeft ? q : align == poCenter ? (d - tw) / 2 : d - q - tw;
    // Right alignment starts at d - q - tw: d 300, q 10 and width 100 give 190, while centred text
    // starts at (300 - 100) / 2 = 100.
    const QPoint pt = point(u, tw);
    at(pt.x(), pt.y(), t);
}

QImage TBarCode::compose(QImage &bitmap, const std::function<void(QImage &, QImage &)> &place)
{
    // The overlay of the texts, composed over the bars (white is transparent).
    QImage overlay(qMax(Width(), 1), qMax(Height(), 1), QImage::Format_RGB32);
    overlay.fill(Qt::white);
    place(bitmap, overlay);
    QImage composed(qMax(Width(), 1), qMax(Height(), 1), QImage::Format_RGB32);
    composed.fill(Qt::white);
    QPainter painter(&composed);
    // Multiply leaves white neutral, so both the bars (drawn scaled down to control size) and the
    // overlay's text show through.
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.drawImage(composed.rect(), bitmap);
    // With an empty Text the overlay is left out, so only the bars appear.
    if (!Text.isEmpty())
        painter.drawImage(composed.rect(), overlay);
    painter.end();
    // Composed at control size, the result is stretched back to the bitmap's size whenever the two
    // differ.
    return composed.size() == bitmap.size() ? composed : composed.scaled(bitmap.size());
}

void TBarCode::placeEanText(QImage &bitmap, QImage &overlay, double s, const QString &data, int m, int q)
{
    // EAN and UPC digits are placed only when an alignment is chosen; they come from data, except
    // for UPCE's middle, which shows Text.
    if (HumanReadable == poNone)
        return;
    const int ws = bitmap.width(), hs = bitmap.height();
    const QFont scaled = qfontOf(Font(), s), unscaled = qfontOf(Font(), 1.0);
    const QFontMetrics fm(scaled);
    const int th = fm.height();
    const auto tw = [&](const QString &t) { return fm.horizontalAdvance(t); };
    const bool upright = FAngle == r0 || FAngle == r180;
    const int d = upright ? ws : hs;
    // dh is half the control's length along the reading direction in scaled pixels, where the
    // right half's digits start.
    const int dh = plat::Round((upright ? Width() : Height()) * s / 2);
    const int align = HumanReadable >= poUpLeft ? HumanReadable - 4 : HumanReadable;
    const QColor back = qcolor(Color()), ink = qcolor(Font().Color());
    const auto at = [&](int u, const QString &piece) {
        QPoint pt;
        switch (FAngle) {
        case r0: pt = QPoint(u, hs - th); break;
        case r90: pt = QPoint(ws - th, d - u); break;
        case r180: pt = QPoint(d - u, th); break;
        case r270: pt = QPoint(th, u); break;
        }
        drawTextAt(bitmap, overlay, FAngle, scaled, unscaled, ink, back, s, pt.x(), pt.y(), piece);
    };
    const auto spread = [&](const QString &digits, int u, int g, bool ownWidths) {
        for (const QChar c : digits) {
            at(u, QString(c));
            u += (ownWidths ? tw(QString(c)) : tw(QStringLiteral("0"))) + g;
        }
    };
    if (BarCodeType == EAN13 || BarCodeType == EAN8) {
        const bool ean13 = BarCodeType == EAN13;
        // EAN13 prints its first digit alone before the bars and splits the next twelve into two
        // groups of six; EAN8 splits its eight into two groups of four.
        const QString left = ean13 ? data.mid(1, 6) : data.mid(0, 4);
        const QString right = ean13 ? data.mid(7, 6) : data.mid(4, 4);
        // h is half the length between the quiet zones: d 300 and q 20 give 130.
        const int h = (d - 2 * q) / 2;
        if (ean13)
            at(q - tw(QStringLiteral("W")), data.left(1));
        switch (align) {
        case poLeft: at(q + 4 * m, left); at(dh + 3 * m, right); break;
        case poCenter: at(q + 2 * m + (h - tw(left)) / 2, left); at(q + h + (h - tw(right)) / 2, right); break;
        case poRight: at(q + h - 3 * m - tw(left), left); at(q + 2 * h - 4 * m - tw(right), right); break;
        case poDivision: {
            // Each digit advances by the width of a 0 plus the gap. With d 300, q 20, m 2 and a
            // group 60 wide, EAN13 gives (150 - 20 - 14 - 60) / 7 = 8.
            const int g = (d / 2 - q - 7 * m - tw(left)) / (ean13 ? 7 : 5);
            spread(left, q + 4 * m + g, g, false);
            spread(right, dh + 3 * m + g, g, false);
            break;
        }
        }
    } else if (BarCodeType == UPCA) {
        // UPCA shows its first and twelfth digits outside the bars and five digits in each half.
        const QString left = data.mid(1, 5), right = data.mid(6, 5);
        const int h = d / 2 - q;
        at(q - tw(QStringLiteral("0")) - 2 * m, data.left(1));
        // The last digit sits past the bars: at d - q + 2m when spread, otherwise at q + 2h + 2m.
        at(align == poDivision ? d - q + 2 * m : q + 2 * h + 2 * m, data.mid(11, 1));
        switch (align) {
        case poLeft: at(q + 4 * m, left); at(q + h + 6 * m, right); break;
        case poCenter: at(q + (h - tw(left)) / 2, left); at(q + h + (h - tw(right)) / 2, right); break;
        case poRight: at(q + h - 6 * m - tw(left), left); at(q + 2 * h - 4 * m - tw(right), right); break;
        case poDivision: {
            const int g = (d / 2 - q - 7 * m - tw(left)) / 6;
            // The left group advances by each digit's own width, while the right group uses the
            // width of a 0 and starts from dh.
            spread(left, q + 4 * m + g, g, true);
            spread(right, dh + 3 * m + g, g, false);
            break;
        }
        }
    } else if (BarCodeType == UPCE) {
        // UPCE prints a 0 before the bars, shifted left by the width of data's first character,
        // and data's seventh character after the bars.
        at(q - tw(data.left(1)), QStringLiteral("0"));
        at(d - q, data.mid(6, 1));
        switch (align) {
        case poLeft: at(q + 4 * m, Text); break;
        case poCenter: at((d - tw(Text)) / 2, Text); break;
        case poRight: at(d - (tw(Text) + 4 * m + q), Text); break;
        case poDivision: {
            // The gap takes away the width of data but adds back its seventh and, when present,
            // eighth characters, then divides by 7 across the six digits of Text.
            const int g = (d - 2 * q - 6 * m - tw(data) + tw(data.mid(6, 1)) + (data.size() > 7 ? tw(data.mid(7, 1)) : 0)) / 7;
            spread(Text.left(6), q - tw(data.left(1)) + 5 * m + g, g, true);
            break;
        }
        }
    }
}

QImage TBarCode::RenderSymbol(double s)
{
    // Interleaved 2 of 5 encodes digits in pairs, so an odd count gets a leading 0 that stays in
    // Text: "123" becomes "0123".
    if (BarCodeType == Interleaved2Of5 && Text.size() % 2 == 1)
        Text.prepend(QLatin1Char('0'));
    const bool upright = FAngle == r0 || FAngle == r180;
    Strip strip;
    strip.angle = FAngle;
    strip.bar = qcolor(BarColor);
    strip.space = qcolor(Color());
    // The strip is 300 units long at scale 1 and is stretched later onto the bitmap; ds is the
    // control's depth across the bars at the scale.
    strip.ls = plat::Round(300 * s);
    strip.ds = plat::Round((upright ? Height() : Width()) * s);
    const int ws = plat::Round(Width() * s), hs = plat::Round(Height() * s);
    // The image starts white and is returned as it is when Text is empty.
    QImage out(qMax(ws, 1), qMax(hs, 1), QImage::Format_RGB32);
    out.fill(Qt::white);
    const QByteArray data = Text.toLatin1();
    if (data.isEmpty())
        return out;

    if (BarCodeType == PostnetZip || BarCodeType == PostnetZipPlus4 || BarCodeType == Postnet11) {
        // Postnet takes 5, 9 or 11 digits, depending on the type.
        const int digits = BarCodeType == PostnetZip ? 5 : BarCodeType == PostnetZipPlus4 ? 9 : 11;
        const QByteArray d = oldbar::PostnetData(data, digits);
        // The control is resized to fit the bars: 20 per byte of d plus 32 long (6 bytes give
        // 152), divided by the scale, and 20 deep.
        const int length = 20 * int(d.size()) + 32;
        if (upright)
            SetBounds(Left(), Top(), plat::Round(length / s), plat::Round(20 / s));
        else
            SetBounds(Left(), Top(), plat::Round(20 / s), plat::Round(length / s));
        // Drawn at the fixed sizes on the bitmap the paint started with.
        QPainter p(&out);
        // Bars start 4 pixels in from the edge, full bars are 12 long, and half bars keep only
        // their last 5.
        const int T = 4, F = 12, H = 5;
        // A full frame bar is set before and after the data's bars.
        std::vector<bool> bars{true};
        const std::vector<bool> data5 = oldbar::PostnetBars(d);
        bars.insert(bars.end(), data5.begin(), data5.end());
        bars.push_back(true);
        int pos = 12;
        const auto rect = [&](int at, int from, int to) {
            switch (FAngle) {
            case r0: return QRect(at, from, 2, to - from);
            case r90: return QRect(from, hs - at, to - from, 2);
            case r180: return QRect(ws - at, hs - to, 2, to - from);
            case r270: return QRect(ws - to, at, to - from, 2);
            }
            return QRect();
        };
        // Starting from pos 12, each bar is 2 pixels wide followed by 2 of space. A half bar first
        // fills its whole length with the space colour, then draws the bar over its last 5 pixels.
        for (bool full : bars) {
            p.fillRect(rect(pos, T, T + F), full ? strip.bar : strip.space);
            if (!full)
                p.fillRect(rect(pos, T + F - H, T + F), strip.bar);
            pos += 2;
            p.fillRect(rect(pos, T, T + F), strip.space);
            pos += 2;
        }
        return out;
    }

    // Sideways angles swap the strip image's sides, matching Strip::fill's mapping.
    strip.image = upright ? QImage(strip.ls, strip.ds, QImage::Format_RGB32)
                          : QImage(strip.ds, strip.ls, QImage::Format_RGB32);
    strip.image.fill(Qt::white);
    const int count = int(data.size());
    oldbar::Elements elements;
    int q = 0;
    const bool ean = BarCodeType == EAN8 || BarCodeType == EAN13 || BarCodeType == UPCA || BarCodeType == UPCE;
    if (ean) {
        const oldbar::EanSymbol sym = BarCodeType == UPCA   ? oldbar::UpcA(data)
                                      : BarCodeType == UPCE ? oldbar::UpcE(data)
                                                            : oldbar::Ean(data);
        // EAN13 takes 12 or 13 characters and EAN8 7 or 8. Any other count, or data for which the
        // encoder returns no modules, leaves the image white.
        const bool accepted = BarCodeType == EAN13 ? (count == 12 || count == 13)
                              : BarCodeType == EAN8 ? (count == 7 || count == 8)
                                                    : true;
        if (sym.modules.empty() || !accepted)
            return out;
        // EAN13 fits a fixed module count rather than its own; the other types fit the modules
        // they encode.
        const int fitModules = BarCodeType == EAN13 ? 102 : int(sym.modules.size());
        int m = oldbar::MilsToPixels(XDimension);
        // AutoSizing replaces the module width with the fitted one and writes the fitted
        // XDimension back to the control.
        if (AutoSizing) {
            const oldbar::Fit f = oldbar::FitModules(fitModules, QuietZone, strip.ls, XDimension);
            m = f.n;
            XDimension = f.xDimension;
        }
        // The quiet zone centres the modules in the strip: ls 300 with 90 modules of 3 gives (300
        // - 270) / 2 = 15. Without it, they start at 0.
        q = QuietZone ? (strip.ls - int(sym.modules.size()) * m) / 2 : 0;
        QFont font(Font().Name());
        // The text height comes from the font at its unscaled size and is used to shorten the bars
        // under the digits.
        font.setPixelSize(qMax(1, Font().Size() * 96 / 72));
        const int th = QFontMetrics(font).height();
        const bool upc = BarCodeType == UPCA || BarCodeType == UPCE;
        const int depth = upright ? Height() : Width();
        // Where the short bars end: for UPC, one text height short of the strip's depth; for EAN
        // at r0 and r90, the control's depth less the text height, scaled; otherwise, the strip
        // depth less the scaled text height.
        const int shortEnd = upc ? strip.ds - th
                             : (FAngle == r0 || FAngle == r90) ? plat::Round((depth - th) * s)
                                                               : strip.ds - plat::Round(th * s);
        int p = q;
        for (size_t i = 0; i < sym.modules.size(); ++i) {
            // Tall modules reach to half a text line from the end; the rest stop at shortEnd.
            strip.fill(p, m, sym.modules[i], 0, sym.tall[i] ? strip.ds - th / 2 : shortEnd);
            p += m;
        }
        {
            QPainter painter(&out);
            painter.setCompositionMode(QPainter::CompositionMode_Multiply);
            // Multiplying onto the white image stretches the 300-long strip to ws by hs.
            painter.drawImage(QRect(0, 0, ws, hs), strip.image);
        }
        const int along = upright ? Width() : Height();
        // Converts strip pixels to control pixels: m 3 on a control 150 long gives 3 * 150 / 300 =
        // 1.
        const int mc = m * along / 300;
        const int qc = QuietZone ? q * along / 300 : 0;
        return compose(out, [&](QImage &bitmap, QImage &overlay) {
            placeEanText(bitmap, overlay, s, QString::fromLatin1(sym.data), mc, qc);
        });
    } else {
        oldbar::Fit f;
        if (BarCodeType == Code128 || BarCodeType == EAN128) {
            const std::vector<int> values = oldbar::Code128Values(data, BarCodeType == EAN128);
            const int values_ = int(values.size());
            // The length depends only on the value count and the module width, and the fit runs
            // with auto-sizing on whatever AutoSizing holds.
            f = oldbar::FitStrip([values_](int m, int) { return oldbar::Code128Length(values_, m); }, XDimension,
                                 Ratio, true, QuietZone, strip.ls);
            // The start width before fitting is the wide width.
            if (oldbar::Code128Length(values_, 1) + (QuietZone ? 38 : 0) > strip.ls)
                f.n = plat::Round(oldbar::MilsToPixels(XDimension) * Ratio);
            // Recentres after any fallback: q is half of the strip left over by the symbol.
            f.q = QuietZone ? (strip.ls - oldbar::Code128Length(values_, f.n)) / 2 : 0;
            elements = oldbar::Code128(values, f.n);
            if (QuietZone)
                elements.push_back(oldbar::Element{false, f.q * f.n, true});
        } else {
            std::function<int(int, int)> length;
            switch (BarCodeType) {
            case Interleaved2Of5: length = [count](int n, int w) { return oldbar::Interleaved2Of5Length(count, n, w); }; break;
            case Code39: length = [count](int n, int w) { return oldbar::Code39Length(count, n, w); }; break;
            case CodaBar: length = [count](int n, int w) { return oldbar::CodaBarLength(count, n, w); }; break;
            default: return out; // outside the enumeration: nothing
            }
            // The fit gives f.n and f.w, which are passed to the encoder, and f.q, where the first
            // element starts.
            f = oldbar::FitStrip(length, XDimension, Ratio, AutoSizing, QuietZone, strip.ls);
            elements = BarCodeType == Interleaved2Of5 ? oldbar::Interleaved2Of5(data, f.n, f.w)
                       : BarCodeType == Code39        ? oldbar::Code39(data, f.n, f.w)
                                                      : oldbar::CodaBar(data, CodaBarType, f.n, f.w);
        }
        // The fitted XDimension is written back to the control, as in the EAN path.
        XDimension = f.xDimension;
        int p = f.q;
        for (const oldbar::Element &e : elements) {
            // Each element spans the full strip depth, and elements follow one another without
            // gaps.
            strip.fill(p, e.width, e.bar, 0, strip.ds);
            p += e.width;
        }
        {
            QPainter painter(&out);
            painter.setCompositionMode(QPainter::CompositionMode_Multiply);
            painter.drawImage(QRect(0, 0, ws, hs), strip.image);
        }
        // Widths in control pixels for the text.
        const int along = upright ? Width() : Height();
        const bool code128 = BarCodeType == Code128 || BarCodeType == EAN128;
        // The text spacing uses f.n for the 128 codes and f.w otherwise, converted to control
        // pixels as in the EAN path.
        const int w = (code128 ? f.n : f.w) * along / 300;
        const int q = QuietZone ? f.q * along / 300 : 0;
        QString t = QString::fromLatin1(data);
        // Code39 shows Text, wrapped in asterisks when ShowStartStop is set: "AB" becomes "*AB*".
        if (BarCodeType == Code39)
            t = ShowStartStop ? QStringLiteral("*") + Text + QStringLiteral("*") : Text;
        return compose(out, [&](QImage &bitmap, QImage &overlay) { placeStripText(bitmap, overlay, s, t, q, w); });
    }
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.drawImage(QRect(0, 0, ws, hs), strip.image);
    return out;
}
