/*
 * Draws a graphic text box that shows its caption, a field value or stored memo lines, either as
 * horizontal lines or as vertical columns of characters, at one of four quarter-turn angles, with
 * an optional fill, frame and line gap. Setters store a value and, when it changed, refit the
 * bounds through AdjustBounds and repaint; the pen, brush and font change callbacks feed the same
 * path. Painting recounts the active lines into FRowCount, fits the bounds, recomputes the text
 * origin, then draws through drawBox, either directly or laid out at 100 % and stretched to the
 * zoom. The sheet, print and style-bar entry points record the same drawing into a metafile or
 * stretch it onto a target rectangle, and merged field data is swapped in only for the length of a
 * draw.
 */
#include "objects/QV_TextEdit.h"
#include "sheet/MergeCursor.h"
#include "sheet/ObjectSetter.h"

#include "platform/GraphicsProperties.h"
#include "platform/Numbers.h"
#include "platform/PublishedProperties.h"
#include "sheet/CountryFont.h"
#include "sheet/Rulers.h"

#include <algorithm>

const QStringList &wordWrapStyleNames()
{
    static const QStringList names{QStringLiteral("wwsNone"), QStringLiteral("wwsChar"), QStringLiteral("wwsWord")};
    return names;
}

const QStringList &alignmentNames()
{
    static const QStringList names{QStringLiteral("taLeftJustify"), QStringLiteral("taRightJustify"),
                                   QStringLiteral("taCenter")};
    return names;
}

// Indexes the table by the alignment value, clamped above at taCenter, and adds 16 when wordWrap
// is set; for example taRightJustify with wrapping gives TA_RIGHT + 16.
unsigned TextAlignFlags(TAlignment alignment, bool wordWrap)
{
    static const unsigned codes[] = {plat::TA_LEFT, plat::TA_RIGHT, plat::TA_CENTER};
    return codes[std::min<int>(alignment, taCenter)] + (wordWrap ? 16 : 0);
}

const QStringList &dragModeNames()
{
    static const QStringList names{QStringLiteral("dmManual"), QStringLiteral("dmAutomatic")};
    return names;
}

// Keeps a surrogate pair together as one entry, and any lone surrogate becomes its own entry; for
// example a letter, an emoji and a letter make three entries from a QString of size 4. The
// vertical layout uses these entries to count and place the characters of a column.
QStringList SplitTextCharacters(const QString &line)
{
    QStringList chars;
    for (int i = 0; i < line.size(); ++i) {
        if (line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate()) {
            chars << line.mid(i, 2);
            ++i;
        } else {
            chars << QString(line[i]);
        }
    }
    return chars;
}

namespace {

plat::TFont countryFont()
{
    plat::TFont font;
    font.SetName(QStringLiteral("Arial"));
    font.SetCharset(GetCountryCharset());
    return font;
}

} // namespace

// Delegates to the font constructor with an Arial font whose charset comes from GetCountryCharset.
TQV_TextEdit::TQV_TextEdit(plat::Component *owner) : TQV_TextEdit(owner, countryFont())
{
}

// The font is assigned before its onChange is hooked, so that assignment does not run fontChanged.
// FTransparentSet starts true, so Transparent is stored. ComputeTextOrigin then uses the 100 x 100
// bounds set here.
TQV_TextEdit::TQV_TextEdit(plat::Component *owner, const plat::TFont &font) : plat::GraphicControl(owner)
{
    SetColor(plat::clWindow);
    SetBounds(0, 0, 100, 100);
    FTransparent = true;
    FTransparentSet = true;
    Font().Assign(font);
    FParentFont = false;
    Font().onChange = [this] { fontChanged(); };
    FPen.onChange = [this] { StyleChanged(); };
    FBrush.onChange = [this] { StyleChanged(); };
    ComputeTextOrigin();
}

// The callbacks capture this, so they are cleared before the members and the base class are torn
// down; otherwise a change fired during teardown would call back into a destroyed object.
TQV_TextEdit::~TQV_TextEdit()
{
    Font().onChange = nullptr;
    FPen.onChange = nullptr;
    FBrush.onChange = nullptr;
}

const plat::PropertyList &TQV_TextEdit::publishedProperties() const
{
    using T = TQV_TextEdit;
    // The list is built once and shared. The storedIf predicates decide what gets written:
    // Transparent only once it has been set, Color only when not taken from the parent, Font only
    // when not the parent font, and ShowHint only when not taken from the parent. Caption and Text
    // map to the same accessor pair, so either stored name loads into the caption.
    static const plat::PropertyList list =
        plat::describe<T>(QStringLiteral("TQV_TextEdit"), &plat::controlProperties())
            .object("Pen", &plat::penProperties, [](T &t) { return &t.FPen; })
            .object("Brush", &plat::brushProperties, [](T &t) { return &t.FBrush; })
            .integer("Angle", &T::Angle, &T::SetAngle)
            .integer("ImsiMemoRowCount", &T::ImsiMemoRowCount, &T::SetImsiMemoRowCount).def(0)
            .boolean("Transparent", &T::Transparent, &T::SetTransparent).def(true)
            .storedIf([](const T &t) { return t.FTransparentSet; })
            .integer("BevelWidth", &T::BevelWidth, &T::SetBevelWidth).def(0)
            .color("BevelColor", &T::BevelColor, &T::SetBevelColor)
            .boolean("BevelFlag", &T::BevelFlag, &T::SetBevelFlag)
            .enumeration("AlignMent", alignmentNames(), &T::AlignMent, &T::SetAlignMent).def(taLeftJustify)
            .boolean("WordWrap", &T::WordWrap, &T::SetWordWrap).noDefault() // made False
            .boolean("TextCopy", &T::TextCopy, &T::SetTextCopy)
            .enumeration("Align", plat::alignNames(), &T::Align, &T::SetAlign).def(plat::alNone)
            .color("Color", [](const T &t) { return t.Color(); },
                   [](T &t, plat::TColor c) {
                       // An explicit color ends parent coloring, and that is what makes the
                       // storedIf below write Color.
                       t.SetColor(c);
                       t.SetParentColor(false);
                   })
            .def(plat::clWindow)
            .storedIf([](const T &t) { return !t.ParentColor(); })
            .cursor("DragCursor", &T::DragCursor, &T::SetDragCursor).def(plat::crDrag)
            .enumeration("DragMode", dragModeNames(), &T::DragMode, &T::SetDragMode).def(dmManual)
            .boolean("Enabled", [](const T &t) { return t.Enabled(); }, [](T &t, bool v) { t.SetEnabled(v); })
            .def(true)
            .reference("FocusControl", &T::FocusControl, &T::SetFocusControl)
            .boolean("AutoSize", &T::AutoSize, &T::SetAutoSize).def(false)
            .object("Font", &plat::fontProperties, [](T &t) { return &t.Font(); })
            .storedIf([](const T &t) { return !t.FParentFont; })
            .boolean("ParentColor", &T::ParentColor, &T::SetParentColor).def(true)
            .boolean("ParentFont", &T::ParentFont, &T::SetParentFont).noDefault() // made False
            .boolean("ParentShowHint", &T::ParentShowHint, &T::SetParentShowHint).def(true)
            .reference("PopupMenu", &T::PopupMenu, &T::SetPopupMenu)
            .boolean("ShowHint", [](const T &t) { return t.ShowHint(); }, [](T &t, bool v) {
                // Same pattern as Color: an explicit hint setting stops taking it from the parent,
                // so ShowHint is stored.
                t.SetShowHint(v);
                t.FParentShowHint = false;
            })
            .storedIf([](const T &t) { return !t.ParentShowHint(); })
            .boolean("Visible", [](const T &t) { return t.Visible(); }, [](T &t, bool v) { t.SetVisible(v); })
            .def(true)
            .string("Caption", &T::Caption, &T::SetCaption)
            .string("Text", &T::Caption, &T::SetCaption)
            .integer("LeftPosition", &T::LeftPosition, &T::SetLeftPosition)
            .integer("TopPosition", &T::TopPosition, &T::SetTopPosition)
            .floating("ImsiFontSize", &T::ImsiFontSize, &T::SetImsiFontSize)
            .integer("ImsiZoom", &T::ImsiZoom, &T::SetImsiZoom)
            .boolean("RowGap", &T::RowGap, &T::SetRowGap)
            .boolean("LockFlag", &T::LockFlag, &T::SetLockFlag).def(false)
            .string("FieldValue", &T::FieldValue, &T::SetFieldValue)
            .string("FieldName", &T::FieldName, &T::SetFieldName)
            .boolean("FieldFlag", &T::FieldFlag, &T::SetFieldFlag).def(false)
            .floating("mpLeft", &T::mpLeft, &T::SetmpLeft)
            .floating("mpTop", &T::mpTop, &T::SetmpTop)
            .floating("mpHeight", &T::mpHeight, &T::SetmpHeight)
            .floating("mpWidth", &T::mpWidth, &T::SetmpWidth)
            .boolean("WordWrapTF", &T::WordWrapTF, &T::SetWordWrapTF).def(false)
            .strings("WWTMemo", &T::WWTMemo, &T::SetWWTMemo)
            .strings("WWFMemo", &T::WWFMemo, &T::SetWWFMemo)
            .enumeration("WordWrapStyle", wordWrapStyleNames(), &T::WordWrapStyle, &T::SetWordWrapStyle)
            .floating("LineGap", &T::LineGap, &T::SetLineGap)
            .boolean("VertFlag", &T::VertFlag, &T::SetVertFlag)
            .build();
    return list;
}

void TQV_TextEdit::loaded()
{
    // Refits once after loading so the size follows the loaded text, font and angle. This does
    // nothing unless AutoSize is on and the rows have already been counted.
    AdjustBounds();
}

// ---------------------------------------------------------------- accessors

void TQV_TextEdit::SetPen(const plat::TPen &pen)
{
    // Keeps BevelWidth and BevelColor in step with the assigned pen; the width is cast to uint8_t.
    FPen.Assign(pen);
    SetBevelWidth(static_cast<uint8_t>(FPen.Width()));
    SetBevelColor(FPen.Color());
}

void TQV_TextEdit::SetBrush(const plat::TBrush &brush)
{
    FBrush.Assign(brush);
    Invalidate();
}

void TQV_TextEdit::SetAngle(int value)
{
    // Normalizes the angle to the range 0 to 359: 450 becomes 90, and -90 becomes abs(270) % 360 =
    // 270. The origin and step are recomputed because they depend on the angle.
    assignChanged(FAngle, value < 0 ? std::abs(value + 360) % 360 : value % 360);
    ComputeTextOrigin();
    Invalidate();
}

void TQV_TextEdit::notification(plat::Component *c, plat::Operation op)
{
    // The base class handles c first; then the FocusControl and PopupMenu references each get c
    // and op so they can let go of it.
    plat::GraphicControl::notification(c, op);
    FFocusControl.forget(c, op);
    FPopupMenu.forget(c, op);
}

void TQV_TextEdit::SetTransparent(bool value)
{
    // The flag is set even when the value does not change, so a Transparent property that was
    // explicitly set is stored.
    FTransparentSet = true;
    if (!assignChanged(FTransparent, value))
        return;
    Invalidate();
}

void TQV_TextEdit::SetBevelWidth(uint8_t value)
{
    if (!assignChanged(FBevelWidth, value))
        return;
    // Writing the pen width fires StyleChanged, which copies the same value back into FBevelWidth
    // directly, so no setter loop arises.
    FPen.SetWidth(value);
    Invalidate();
}

void TQV_TextEdit::SetBevelColor(plat::TColor value)
{
    if (!assignChanged(FBevelColor, value))
        return;
    FPen.SetColor(value);
    Invalidate();
}

void TQV_TextEdit::SetBevelFlag(bool value)
{
    if (!assignChanged(FBevelFlag, value))
        return;
    Invalidate();
}

void TQV_TextEdit::SetAlignMent(TAlignment value)
{
    if (!assignChanged(FAlignment, value))
        return;
    Invalidate();
}

bool TQV_TextEdit::SetFontName(const QString &name, const FontCommandRules &rules)
{
    // When the rules ask for it, a charset of 129 is reset to DEFAULT_CHARSET before the name
    // changes.
    if (rules.dropHangulCharset && Font().Charset() == 129)
        Font().SetCharset(plat::DEFAULT_CHARSET);
    Font().SetName(name);
    return true;
}

bool TQV_TextEdit::SetFontSize(int size, int shown, const FontCommandRules &rules)
{
    (void)rules;
    // size is kept as the 100 % size in ImsiFontSize, while the font gets the shown size; the
    // rules are not consulted.
    SetImsiFontSize(size);
    Font().SetSize(shown);
    return true;
}

bool TQV_TextEdit::SetTextLineGap(double gap)
{
    // The gap on before the box is fitted to it, also when its size stays.
    SetRowGap(true);
    // This writes the field directly, skipping SetLineGap's change test, so the fit below runs
    // even when the gap value is unchanged.
    FLineGap = gap;
    fitOnce();
    Invalidate();
    return true;
}

void TQV_TextEdit::SetWordWrap(bool value)
{
    if (!assignChanged(FWordWrap, value))
        return;
    AdjustBounds();
    Invalidate();
}

void TQV_TextEdit::SetCaption(const QString &text)
{
    if (!assignChanged(FCaption, text))
        return;
    AdjustBounds();
    Invalidate();
}

void TQV_TextEdit::SetFieldValue(const QString &value)
{
    if (!assignChanged(FFieldValue, value))
        return;
    Invalidate();
}

void TQV_TextEdit::SetFieldFlag(bool value)
{
    if (!assignChanged(FFieldFlag, value))
        return;
    Invalidate();
}

void TQV_TextEdit::SetWordWrapTF(bool value)
{
    if (!assignChanged(FWordWrapTF, value))
        return;
    Invalidate();
}

void TQV_TextEdit::SetWordWrapStyle(TWordWrapStyle value)
{
    if (!assignChanged(FWordWrapStyle, value))
        return;
    Invalidate();
}

void TQV_TextEdit::SetLineGap(double value)
{
    if (!assignChanged(FLineGap, value))
        return;
    // The line gap changes the natural size, so the box is fitted once even when AutoSize is off.
    fitOnce();
    Invalidate();
}

void TQV_TextEdit::SetVertFlag(bool value)
{
    if (!assignChanged(FVertFlag, value))
        return;
    fitOnce();
    Invalidate();
}

void TQV_TextEdit::fitOnce()
{
    // AutoSize is forced on only around AdjustBounds and then restored; the fit still does nothing
    // while FRowCount is 0.
    const bool keep = FAutoSize;
    FAutoSize = true;
    AdjustBounds();
    FAutoSize = keep;
}

void TQV_TextEdit::StyleChanged()
{
    // Pen edits flow back into the bevel fields by plain assignment, not through the bevel
    // setters, which would write to the pen again.
    Invalidate();
    FBevelWidth = static_cast<uint8_t>(FPen.Width());
    FBevelColor = FPen.Color();
}

void TQV_TextEdit::fontChanged()
{
    // Any edit to the font makes it the box's own font, so the Font property is then stored.
    FParentFont = false;
    AdjustBounds();
    Invalidate();
}

// ------------------------------------------------------------------ layout

int TQV_TextEdit::gapPixels() const
{
    // Converts the gap from millimetres, at 25.4 per inch, to screen pixels; for example 2.0 at 96
    // ppi gives Round(7.56) = 8. The result is 0 while RowGap is off.
    return FRowGap ? plat::Round(Rulers::screenPixelsPerInch() * FLineGap / 25.4) : 0;
}

void TQV_TextEdit::ComputeTextOrigin()
{
    textOriginIn(Width(), Height(), FOrigin, FStep);
}

void TQV_TextEdit::textOriginIn(int W, int H, QPoint &origin, QPoint &step) const
{
    // The origin is the bevel-inset corner where the first line starts, and step is the direction
    // in which later lines advance. At 0 the origin is top-left and lines go down; at 90 it is
    // bottom-left and lines go right; at 180 it is bottom-right and lines go up; at 270 it is
    // top-right and lines go left. For any other angle both outputs keep the values the caller
    // passed in.
    const int B = bevel();
    switch (FAngle) {
    case 0: origin = {B, B}; step = {0, 1}; break;
    case 90: origin = {B, H - B}; step = {1, 0}; break;
    case 180: origin = {W - B, H - B}; step = {0, -1}; break;
    case 270: origin = {W - B, B}; step = {-1, 0}; break;
    default: break;
    }
}

QSize TQV_TextEdit::NaturalSize() const
{
    plat::MeasureCanvas mc;
    mc.Font() = Font();
    const QStringList &lines = ActiveLines();
    const int N = FRowCount, B = bevel(), G = gapPixels();
    const int gaps = G * (N - 1);
    if (FVertFlag) {
        const int Wk = mc.TextWidth(QStringLiteral("가"));
        const int Hk = mc.TextHeight(QStringLiteral("가"));
        qsizetype longest = 0;
        for (const QString &l : lines)
            longest = std::max(longest, SplitTextCharacters(l).size());
        return QSize((Wk + 1) * N + gaps + 2 * B, Hk * int(longest) + gaps + 2 * B);
    }
    int widest = 0;
    for (const QString &l : lines)
        widest = std::max(widest, mc.TextWidth(l));
    const int Hq = mc.TextHeight(QStringLiteral("Qqy"));
    return QSize(widest + gaps + 2 * B, Hq * N + gaps + 2 * B);
}

void TQV_TextEdit::AdjustBounds()
{
    // Needs counted rows, because NaturalSize with N = 0 would subtract a gap. The box keeps its
    // Left and Top. For 90 and 270 the natural width and height are swapped, since the text runs
    // across the turned box; any other angle leaves the bounds alone.
    if (FRowCount == 0 || !FAutoSize)
        return;
    const QSize s = NaturalSize();
    switch (FAngle) {
    case 0:
    case 180: SetBounds(Left(), Top(), s.width(), s.height()); break;
    case 90:
    case 270: SetBounds(Left(), Top(), s.height(), s.width()); break;
    default: break;
    }
}

void TQV_TextEdit::FitToText()
{
    const bool keep = FAutoSize;
    // The repaint before fitting counts the rows, as painting does.
    FRowCount = int(ActiveLines().size());
    Invalidate();
    FAutoSize = true;
    AdjustBounds();
    Invalidate();
    FAutoSize = keep;
}

// ----------------------------------------------------------------- drawing

void TQV_TextEdit::Paint(plat::Canvas &canvas)
{
    // The rows are recounted first because AdjustBounds and NaturalSize read FRowCount; the origin
    // is then recomputed for the size that may have just changed.
    FRowCount = int(ActiveLines().size());
    AdjustBounds();
    ComputeTextOrigin();
    const QSize at100 = ShownSizeAt100();
    if (at100.isEmpty()) {
        DrawToCanvas(canvas);
        return;
    }
    // Laid out at 100 % and stretched to the zoom, as it prints: the font's
    // size rounded at the zoom writes wider or narrower than the zoom.
    plat::TFont font = Font();
    // The 100 % layout uses the rounded base size. step starts as FStep, so textOriginIn only
    // overwrites it at the four quarter angles. The stretch maps an at100-sized drawing onto the
    // control rectangle.
    font.SetSize(plat::Round(FImsiFontSize));
    QPoint origin, step = FStep;
    textOriginIn(at100.width(), at100.height(), origin, step);
    canvas.StretchDrawWith(QRect(0, 0, Width(), Height()), at100.width(), at100.height(),
                           [&](plat::Canvas &c) { drawBox(c, at100.width(), at100.height(), font, origin); });
}

QSize TQV_TextEdit::ShownSizeAt100() const
{
    // A box that fits its text fits it at the font it shows.
    if (FAutoSize || FImsiZoom <= 0 || FImsiZoom == 100 || FImsiFontSize <= 0)
        return {};
    // Only while the font is the one the zoom gives.
    if (Font().Size() != plat::Round(FImsiZoom / 100.0 * FImsiFontSize) || plat::Round(FImsiFontSize) <= 0)
        return {};
    // For example, a zoom of 150 on a 300 x 90 box gives f = 0.667 and a 200 x 60 layout; this
    // path is taken only when the font size equals Round(1.5 x base), such as 15 for a base of 10.
    const double f = 100.0 / FImsiZoom;
    return QSize(plat::Round(Width() * f), plat::Round(Height() * f));
}

void TQV_TextEdit::DrawToCanvas(plat::Canvas &canvas)
{
    drawBox(canvas, Width(), Height(), Font(), FOrigin);
}

void TQV_TextEdit::drawBox(plat::Canvas &canvas, int W, int H, const plat::TFont &font, QPoint origin)
{
    // The canvas font and text alignment are saved and restored around the text, so the frame and
    // later users of the canvas see them unchanged. Escapement is in tenths of a degree, hence
    // FAngle * 10. The text is drawn only when there is at least one line. The fill, the pen and
    // the frame apply only to an opaque box.
    const int B = bevel(), G = gapPixels();
    const QStringList lines = ActiveLines();
    const plat::TFont previous = canvas.Font();
    const unsigned previousAlign = canvas.GetTextAlign();
    canvas.Font() = font;
    canvas.Font().SetEscapement(FAngle * 10);

    if (FTransparent) {
        canvas.Brush().SetStyle(plat::bsClear);
    } else {
        canvas.Brush() = FBrush;
        canvas.FillRect(QRect(0, 0, W, H));
    }
    if (!lines.isEmpty()) {
        if (FVertFlag)
            drawVertical(canvas, lines, W, H, B, G, origin);
        else
            drawHorizontal(canvas, lines, W, H, B, G, origin);
    }
    canvas.Font() = previous;
    canvas.SetTextAlign(previousAlign);
    if (!FTransparent) {
        canvas.Pen() = FPen;
        if (FBevelFlag)
            drawFrame(canvas, W, H);
    }
}

void TQV_TextEdit::drawHorizontal(plat::Canvas &canvas, const QStringList &lines, int W, int H, int B, int G,
                                  QPoint origin)
{
    // For right or center alignment the anchor moves to the far edge or the middle along the line
    // direction of the turned box, and the canvas alignment flags then anchor the text at that
    // point. For example, at angle 0, right-aligned, with W 100 and B 2: off is (96, 0) and base.x
    // is 98, which is W - B.
    canvas.SetTextAlign(TextAlignFlags(FAlignment, FWordWrap));
    QPoint off;
    if (FAlignment != taLeftJustify) {
        const bool right = FAlignment == taRightJustify;
        switch (FAngle) {
        case 0: off = right ? QPoint(W - 2 * B, 0) : QPoint(W / 2 - B, 0); break;
        case 90: off = right ? QPoint(0, 2 * B - H) : QPoint(0, B - H / 2); break;
        case 180: off = right ? QPoint(2 * B - W, 0) : QPoint(B - W / 2, 0); break;
        case 270: off = right ? QPoint(0, H - 2 * B) : QPoint(0, H / 2 - B); break;
        default: break;
        }
    }
    const QPoint base = origin + off;
    // An opaque box was just filled: the first line's cell needs no fill of
    // its own where it lies inside (later cells could cover lines above).
    const QRect box(0, 0, W, H);
    // Field mode draws only FFieldValue, as one piece at the anchor, limited to the box when the
    // box is opaque.
    if (FFieldFlag) {
        if (FTransparent)
            canvas.TextOut(base.x(), base.y(), FFieldValue);
        else
            canvas.TextOut(base.x(), base.y(), FFieldValue, box);
        return;
    }
    // When the font name contains '@', the FWWFMemo lines are drawn instead of the active lines.
    const QStringList &drawn = Font().Name().contains(QLatin1Char('@')) ? FWWFMemo : lines;
    const int Hq = canvas.TextHeight(QStringLiteral("Qqy"));
    for (int i = 0; i < drawn.size(); ++i) {
        // Lines advance by one sample-text height along FStep, which depends only on the angle, so
        // it matches the step of the 100 % layout.
        int x = base.x() + Hq * i * FStep.x();
        int y = base.y() + Hq * i * FStep.y();
        if (FRowGap) {
            switch (FAngle) {
            case 0: y += i * G; break;
            case 90: x += i * G; break;
            case 180: y -= i * (G + 2); break;
            case 270: x -= i * G; break;
            default: break;
            }
        }
        if (i == 0 && !FTransparent)
            canvas.TextOut(x, y, drawn[i], box);
        else
            canvas.TextOut(x, y, drawn[i]);
    }
}

void TQV_TextEdit::drawVertical(plat::Canvas &canvas, const QStringList &lines, int W, int H, int B, int G,
                                QPoint origin)
{
    // The incoming origin is replaced at the four quarter angles: columns start at the right edge
    // at 0 and run leftward, so the first line is the rightmost column.
    switch (FAngle) {
    case 0: origin = {W - B, B}; break;
    case 90: origin = {B, B}; break;
    case 180: origin = {B, H - B}; break;
    case 270: origin = {W - B, H - B}; break;
    default: break;
    }
    // Each character advances along its column by the height of this sample character.
    const int Hk = canvas.TextHeight(QStringLiteral("가"));
    // Pushes a column of n characters along its length by the space left over: to the far end when
    // right-aligned, half that when centered. For example, at angle 0 with H 200, Hk 20 and n 5:
    // right gives y + 100, center gives y + 50. At 180 each character counts Hk + 2, matching the
    // advance used below.
    const auto columnOffset = [&](int n) -> QPoint {
        if (FAlignment == taLeftJustify)
            return {};
        const bool right = FAlignment == taRightJustify;
        const int a = Hk * n;
        switch (FAngle) {
        case 0: return {0, right ? H - a : (H - a) / 2};
        case 90: return {right ? W - a : (W - a) / 2, 0};
        case 180: {
            const int c = (Hk + 2) * n;
            return {0, right ? c - H : (c - H) / 2};
        }
        case 270: return {right ? a - W : (a - W) / 2, 0};
        default: return {};
        }
    };
    if (FFieldFlag) {
        // drawBox calls this only with lines present, so lines[0] exists; its character count
        // places the field value's column.
        const QPoint p = origin + columnOffset(int(SplitTextCharacters(lines[0]).size()));
        canvas.TextOut(p.x(), p.y(), FFieldValue);
        return;
    }
    // S is the running total of column widths, so col, the distance of column i from the origin,
    // covers columns 0 to i plus i gaps. For example, widths 21 and 19 with G 4 put column 0 at 21
    // and column 1 at 4 + 40 = 44.
    int S = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList chars = SplitTextCharacters(lines[i]);
        int widest = 0;
        for (const QString &c : chars)
            widest = std::max(widest, canvas.TextWidth(c));
        const int Cw = widest + 1;
        S += Cw;
        const QPoint p0 = origin + columnOffset(int(chars.size()));
        const int col = G * i + S;
        for (int p = 1; p <= chars.size(); ++p) {
            // e is the spare width of this character within its column, used to center narrow
            // characters across the column.
            const int e = (Cw - canvas.TextWidth(chars[p - 1])) / 2;
            int x = 0, y = 0;
            switch (FAngle) {
            case 90:
                x = p0.x() + Hk * (p - 1);
                y = p0.y() + col - e + e / 2;
                break;
            case 180:
                x = p0.x() + col - e + e / 2;
                y = p0.y() - (Hk + 2) * (p - 1);
                break;
            case 270:
                x = p0.x() - Hk * (p - 1);
                y = p0.y() - col + e - e / 2;
                break;
            // The default case covers angle 0 and any other angle: columns step leftward from the
            // right edge, and characters go down.
            default:
                x = p0.x() - col + e;
                y = p0.y() + Hk * (p - 1);
                break;
            }
            canvas.TextOut(x, y, chars[p - 1]);
        }
    }
}

void TQV_TextEdit::drawFrame(plat::Canvas &canvas, int W, int H)
{
    // A pen 2 pixels or wider draws the top and left edges one pixel inward; thinner pens draw
    // them on row 0 and column 0. The right and bottom edges always lie on W - 1 and H - 1.
    const int pw = canvas.Pen().Width();
    if (pw < 2) {
        canvas.MoveTo(0, 0);
        canvas.LineTo(W - 1, 0);
    } else {
        canvas.MoveTo(1, 1);
        canvas.LineTo(W - 1, 1);
    }
    canvas.MoveTo(W - 1, 1);
    canvas.LineTo(W - 1, H - 1);
    canvas.MoveTo(W - 1, H - 1);
    canvas.LineTo(1, H - 1);
    const int k = pw > 1 ? 1 : 0;
    canvas.MoveTo(k, H - 1);
    canvas.LineTo(k, k);
}

void TQV_TextEdit::recordInto(plat::Metafile &mf, bool clipped)
{
    // The metafile is cleared and sized to the control before drawing. The clip is optional and is
    // removed again before the metafile canvas goes away.
    mf.Clear();
    mf.SetWidth(Width());
    mf.SetHeight(Height());
    mf.SetEnhanced(true);
    plat::MetafileCanvas mc(mf);
    if (clipped) {
        const plat::TRegion clip = plat::TRegion::CreateRectRgn(0, 0, Width(), Height());
        mc.SelectClipRgn(&clip);
    }
    DrawToCanvas(mc);
    mc.SelectClipRgn(nullptr);
}

const plat::Metafile &TQV_TextEdit::RenderToMetafile()
{
    // DrawToCanvas does not count rows, so they are counted here first. The returned metafile is
    // the member, rewritten on the next render.
    FRowCount = int(ActiveLines().size());
    recordInto(FMetafile, true);
    return FMetafile;
}

// -------------------------------------------------------------- work label

void TQV_TextEdit::ApplyZoomFont(int zoomPercent)
{
    // The base size is taken from the font only while none is stored, so repeated zooms scale from
    // the same base: a font of 10 at 150 becomes 15, and later at 200 becomes 20.
    if (FImsiFontSize == 0)
        FImsiFontSize = Font().Size();
    Font().SetSize(plat::Round(zoomPercent / 100.0 * FImsiFontSize));
    FImsiZoom = zoomPercent;
}

void TQV_TextEdit::DrawOnSheet(plat::Canvas &canvas, const QRect &target, const SheetDrawContext &context)
{
    Q_UNUSED(context);
    // Re-renders the metafile on every draw and stretches it over target; context is not used.
    canvas.StretchDraw(target, RenderToMetafile());
}

void TQV_TextEdit::DrawComposed(plat::Canvas &canvas, const QRect &target, const SheetComposeContext &context)
{
    // Boxes 3 pixels high or less are not drawn at all.
    if (Height() <= 3)
        return;
    // Both memos are copied so that merged values last only for this draw. FFieldValue keeps the
    // merged value afterward, because it is set through SetFieldValue and not restored.
    const QStringList wrapped = FWWTMemo, hard = FWWFMemo;
    bool merged = false;
    if (context.merge && FFieldFlag && context.dataList) {
        QString value;
        if (context.dataList->FieldValue(FFieldName, value)) {
            SetFieldValue(value);
            // The record's value is what the box prints for this label.
            const QStringList lines = value.split(QLatin1Char('\n'));
            FWWTMemo = lines;
            FWWFMemo = lines;
            merged = true;
        }
    }
    // Clipping to the box applies only when not merging.
    drawStretched(canvas, target, !context.merge);
    if (merged) {
        FWWTMemo = wrapped;
        FWWFMemo = hard;
    }
}

void TQV_TextEdit::drawStretched(plat::Canvas &canvas, const QRect &target, bool clipped)
{
    // An empty box is recorded into a local metafile and stretched from there, instead of drawing
    // directly at the control's size.
    if (Width() <= 0 || Height() <= 0) {
        plat::Metafile mf;
        recordInto(mf, clipped);
        canvas.StretchDraw(target, mf);
        return;
    }
    // Of an upright box without a frame (its lines lie on the edges) only
    // the texts can reach outside: they alone need the clip.
    const bool textsOnly = !FVertFlag && FAngle == 0 && (FTransparent || !FBevelFlag);
    canvas.StretchDrawWith(target, Width(), Height(), [this, clipped, textsOnly](plat::Canvas &c) {
        if (clipped && !(textsOnly && c.SetTextClip(QRect(0, 0, Width(), Height())))) {
            const plat::TRegion clip = plat::TRegion::CreateRectRgn(0, 0, Width(), Height());
            c.SelectClipRgn(&clip);
        }
        DrawToCanvas(c);
        c.SetTextClip(std::nullopt);
        c.SelectClipRgn(nullptr);
    });
}

// ------------------------------------------------- print and preview steps

void TQV_TextEdit::ViewAt100(plat::WriteView &view) const
{
    // Writes into view the values as they would be at 100 %: the base size (or the read font's
    // size when no base is stored), a zoom of 100, and the font at the rounded base size. The box
    // itself is not changed.
    const plat::PropertyList &props = publishedProperties();
    const plat::TFont font = FontAsRead(*this);
    const double size = FImsiFontSize == 0 ? font.Size() : FImsiFontSize;
    view.setFloat(props.find(u"ImsiFontSize"), size);
    view.setInteger(props.find(u"ImsiZoom"), 100);
    ViewFontAtSize(view, *this, "Font", font, plat::Round(size), true);
}

SheetRestore TQV_TextEdit::HoldFontsAt100()
{
    // The current size and zoom are captured by value; the returned lambda reapplies them through
    // the setters.
    return SheetRestore([this, size = FImsiFontSize, zoom = FImsiZoom] {
        SetImsiFontSize(size);
        SetImsiZoom(zoom);
    });
}

void TQV_TextEdit::BoundsSetForPrint(bool at100)
{
    // Fits to the text only at 100 % with AutoSize on; the origin is always recomputed, since the
    // bounds may have moved.
    if (at100 && FAutoSize)
        FitToText();
    ComputeTextOrigin();
}

void TQV_TextEdit::DrawTestCell(plat::Canvas &canvas, const QRect &target, const SheetTestCellContext &context)
{
    // Draws the test cell as a normal sheet draw, using the compose context's work label and null
    // flag.
    DrawOnSheet(canvas, target, SheetDrawContext{context.compose.workLabel, context.compose.dbNull});
}

// --------------------------------------------------------------- style bar

void TQV_TextEdit::SetStyleFillColor(plat::TColor color)
{
    // White counts as no fill, so the box becomes transparent; the brush still takes the color,
    // which shows if the box is later made opaque.
    SetTransparent(color == plat::clWhite);
    FBrush.SetColor(color);
}

void RegisterTextEditClass()
{
    plat::ClassRegistry::global().registerClass<TQV_TextEdit>(QStringLiteral("TQV_TextEdit"));
}

QuarterTurnResult TQV_TextEdit::TurnQuarter(bool toLeft, const QuarterTurnRules &rules)
{
    // Turns the bounds, then advances the angle, which SetAngle normalizes. AutoSize is turned off
    // so that Paint does not refit the turned bounds back to the text. The result is Turned on
    // every path.
    TurnBoundsQuarter(*this);
    SetAngle(FAngle + QuarterTurnDegrees(toLeft));
    SetAutoSize(false);
    if (rules.renderTextBox) {
        RenderToMetafile();
        Invalidate();
    }
    return QuarterTurnResult::Turned;
}

StyleBarLook TQV_TextEdit::StyleBarShows() const
{
    StyleBarLook look;
    look.kind = StyleBarLook::Text;
    // The font is a pointer into this control, so the look is valid only while the control lives;
    // the size reported is the 100 % base, not the zoomed size.
    look.font = &Font();
    look.sizeAt100 = FImsiFontSize;
    look.alignment = int(FAlignment);
    look.hasLineGap = true;
    look.lineGap = FLineGap;
    return look;
}
