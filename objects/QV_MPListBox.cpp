/*
 * Draws a list of text lines (WWTMemo) as a sheet object, with an optional pen and brush frame,
 * and streams its settings as published properties. Setters store a value and repaint; those that
 * change the text's extent (lines, row gap, AutoSize) also refit the bounds. Before any measuring
 * or drawing, countLines refreshes FLineCount, which TextSize, AdjustBounds and DrawToCanvas read.
 * ImsiFontSize holds the font size at 100% zoom; the visible font is derived from it for the
 * current zoom.
 */
#include "objects/QV_MPListBox.h"

#include "objects/QV_GuideLabel.h"
#include "platform/GraphicsProperties.h"
#include "platform/MetafileRecord.h"
#include "platform/Numbers.h"
#include "platform/PublishedProperties.h"
#include "sheet/CountryFont.h"
#include "sheet/ObjectSetter.h"

#include <algorithm>

namespace {

// The event properties as the stream spells them.
const QStringList &eventPropertyNames()
{
    // acceptUnknownProperty matches these names case-insensitively, so their odd capitals need not
    // match the stream.
    static const QStringList names{QStringLiteral("Onclick"),   QStringLiteral("OnDblClick"),
                                   QStringLiteral("OnDragDrop"), QStringLiteral("OnDragOver"),
                                   QStringLiteral("OnEndDrag"), QStringLiteral("OnMouseDown"),
                                   QStringLiteral("OnMouseUp"), QStringLiteral("OnmouseMove")};
    return names;
}

} // namespace

// The font's change handler marks the font as the list's own, so any later font change is
// streamed; the Font property is stored only when ParentFont is False.
TQV_MPListBox::TQV_MPListBox(plat::Component *owner) : plat::GraphicControl(owner)
{
    SetBounds(0, 0, 100, 100);
    SetColor(plat::clWindow);
    Font().SetName(QStringLiteral("Arial"));
    Font().SetCharset(GetCountryCharset());
    Font().SetStyle(0);
    FParentFont = false;
    Font().onChange = [this] {
        FParentFont = false;
        Invalidate();
    };
    FPen.onChange = [this] { Invalidate(); };
    FBrush.onChange = [this] { Invalidate(); };
}

// The handlers are cleared first, so a change raised while members are torn down does not call
// into a half-destroyed list.
TQV_MPListBox::~TQV_MPListBox()
{
    Font().onChange = nullptr;
    FPen.onChange = nullptr;
    FBrush.onChange = nullptr;
}

const plat::PropertyList &TQV_MPListBox::publishedProperties() const
{
    using T = TQV_MPListBox;
    // Built once, on the first call, and shared by every list.
    static const plat::PropertyList list = [] {
        auto b = plat::describe<T>(QStringLiteral("TQV_MPListBox"), &plat::controlProperties());
        b.enumeration("AlignMent", alignmentNames(), &T::AlignMent, &T::SetAlignMent).def(taLeftJustify)
            .enumeration("Align", plat::alignNames(), &T::Align, &T::SetAlign).def(plat::alNone);
        // madeOwnColor stays false: the constructor's clWindow colour is the default and is not
        // written.
        addLabelControlProperties(b)
            .boolean("ShowHint", [](const T &t) { return t.ShowHint(); },
                     [](T &t, bool v) {
                         t.SetShowHint(v);
                         t.SetParentShowHint(false);
                     })
            .storedIf([](const T &t) { return !t.ParentShowHint(); })
            // A new list is transparent: an opaque one must say so.
            .boolean("Transparent", &T::Transparent, &T::SetTransparent).noDefault()
            .boolean("Visible", [](const T &t) { return t.Visible(); }, [](T &t, bool v) { t.SetVisible(v); })
            .def(true)
            .string("Caption", &T::Caption, &T::SetCaption)
            .string("Text", &T::Caption, &T::SetCaption)
            .strings("WWTMemo", &T::WWTMemo, &T::SetWWTMemo)
            .floating("mpLeft", &T::mpLeft, &T::SetmpLeft)
            .floating("mpTop", &T::mpTop, &T::SetmpTop)
            .floating("mpHeight", &T::mpHeight, &T::SetmpHeight)
            .floating("mpWidth", &T::mpWidth, &T::SetmpWidth)
            .boolean("AutoSize", &T::AutoSize, &T::SetAutoSize).def(false)
            .object("Pen", &plat::penProperties, [](T &t) { return &t.FPen; })
            .object("Brush", &plat::brushProperties, [](T &t) { return &t.FBrush; })
            .integer("RowGap", &T::RowGap, &T::SetRowGap)
            .integer("BevelWidth", [](const T &t) { return int(t.BevelWidth()); },
                     [](T &t, int v) { t.SetBevelWidth(uint8_t(v)); })
            .def(0)
            .color("BevelColor", &T::BevelColor, &T::SetBevelColor)
            .floating("ImsiFontSize", &T::ImsiFontSize, &T::SetImsiFontSize);
        return b.build();
    }();
    return list;
}

bool TQV_MPListBox::acceptUnknownProperty(const QString &path, const plat::StreamValue &value)
{
    // Only event properties whose value is an identifier are accepted, e.g. "onclick = Handler";
    // any other unknown property is refused.
    return value.type == plat::ValueType::Ident && eventPropertyNames().contains(path, Qt::CaseInsensitive);
}

// ---------------------------------------------------------------- accessors

void TQV_MPListBox::SetAlignMent(TAlignment value)
{
    if (!assignChanged(FAlignment, value))
        return;
    Invalidate();
}

void TQV_MPListBox::FitTextOnce(const std::function<void()> &change)
{
    // Switching AutoSize on fits the old text. Repaint then runs Paint, which counts lines and
    // refits after the change. Switching it off afterwards keeps that size through later edits.
    SetAutoSize(true);
    change();
    Repaint();
    SetAutoSize(false);
}

namespace {
void fitOnceIf(TQV_MPListBox &list, bool fit, const std::function<void()> &change)
{
    if (fit)
        list.FitTextOnce(change);
    else
        change();
}
} // namespace

bool TQV_MPListBox::SetFontName(const QString &name, const FontCommandRules &rules)
{
    fitOnceIf(*this, rules.fitOnce, [this, &name] { Font().SetName(name); });
    return true;
}

bool TQV_MPListBox::SetFontSize(int size, int shown, const FontCommandRules &rules)
{
    fitOnceIf(*this, rules.fitOnce, [this, size, shown] {
        // The 100% size is stored apart from the shown size, so zoom can later rebuild the font
        // from it.
        SetImsiFontSize(size);
        Font().SetSize(shown);
    });
    return true;
}

bool TQV_MPListBox::AssignFont(const plat::TFont &font, int size, const FontCommandRules &rules)
{
    fitOnceIf(*this, rules.fitOnce, [this, &font, size] { AssignFontAt100(*this, font, size); });
    return true;
}

void TQV_MPListBox::notification(plat::Component *c, plat::Operation op)
{
    plat::GraphicControl::notification(c, op);
    // References to a component that is going away are dropped here.
    FFocusControl.forget(c, op);
    FPopupMenu.forget(c, op);
}

void TQV_MPListBox::SetTransparent(bool value)
{
    if (!assignChanged(FTransparent, value))
        return;
    Invalidate();
}

void TQV_MPListBox::SetWWTMemo(const QStringList &lines)
{
    FWWTMemo = lines;
    // Lines are counted before AdjustBounds, since TextSize reads FLineCount.
    countLines();
    AdjustBounds();
    Invalidate();
}

void TQV_MPListBox::SetAutoSize(bool value)
{
    if (!assignChanged(FAutoSize, value))
        return;
    AdjustBounds();
    Invalidate();
}

void TQV_MPListBox::SetPen(const plat::TPen &pen)
{
    FPen.Assign(pen);
    Invalidate();
}

void TQV_MPListBox::SetBrush(const plat::TBrush &brush)
{
    FBrush.Assign(brush);
    Invalidate();
}

void TQV_MPListBox::SetRowGap(int value)
{
    // The value is clamped before it is compared, so a request beyond the limit that clamps to the
    // current gap changes nothing.
    value = std::clamp(value, -kRowGapLimit, kRowGapLimit);
    if (!assignChanged(FRowGap, value))
        return;
    AdjustBounds();
    Invalidate();
}

void TQV_MPListBox::SetBevelWidth(uint8_t value)
{
    if (value == BevelWidth())
        return;
    // The bevel width is kept as the pen's width; DrawToCanvas also uses it as the text inset.
    FPen.SetWidth(value);
    Invalidate();
}

void TQV_MPListBox::SetBevelColor(plat::TColor value)
{
    if (value == BevelColor())
        return;
    FPen.SetColor(value);
    Invalidate();
}

void TQV_MPListBox::SetImsiFontSize(double value)
{
    if (!assignChanged(FImsiFontSize, value))
        return;
    Invalidate();
}

// ------------------------------------------------------------------ layout

QSize TQV_MPListBox::TextSize() const
{
    const int n = FLineCount;
    if (n == 0)
        return {};
    plat::MeasureCanvas mc;
    mc.Font() = Font();
    const int h = mc.TextHeight(FWWTMemo.first());
    // The row gaps stand between the lines as drawn, so the height holds them.
    const int total = plat::ClampToInt(qint64(h) * n + qint64(FRowGap) * (n - 1));
    int widest = 0;
    for (int i = 0; i < n; ++i) {
        const int w = mc.TextWidth(FWWTMemo.at(i));
        if (w > widest)
            widest = w + mc.TextWidth(QStringLiteral("Q"));
    }
    // E.g. a 12-point font adds 4 to both width and height.
    const int extra = Font().Size() / 3;
    return QSize(plat::ClampToInt(qint64(widest) + extra), plat::ClampToInt(qint64(total) + extra));
}

void TQV_MPListBox::AdjustBounds()
{
    // Does nothing with no lines or with AutoSize off. When it does fit, Left and Top stay and
    // only a changed size is applied.
    if (FLineCount == 0 || !FAutoSize)
        return;
    const QSize size = TextSize();
    if (size != QSize(Width(), Height()))
        SetBounds(Left(), Top(), size.width(), size.height());
}

// ----------------------------------------------------------------- drawing

void TQV_MPListBox::DrawToCanvas(plat::Canvas &canvas)
{
    const int W = Width(), H = Height();
    canvas.Font() = Font();
    int inset = 0;
    // A transparent list fills nothing and starts its text at the edge. An opaque one fills the
    // rectangle from (1,1) to (W-2,H-2) and insets the text by the pen width.
    if (FTransparent) {
        canvas.Brush().SetStyle(plat::bsClear);
    } else {
        inset = FPen.Width();
        canvas.Pen() = FPen;
        canvas.Brush() = FBrush;
        canvas.FillRect(QRect(QPoint(1, 1), QPoint(W - 2, H - 2)));
    }
    if (FLineCount == 0)
        return;
    // The caller's text alignment is restored at the end. The early return above comes before it
    // is changed.
    const unsigned previousAlign = canvas.GetTextAlign();
    int x = inset;
    switch (FAlignment) {
    case taRightJustify:
        canvas.SetTextAlign(plat::TA_RIGHT | plat::TA_TOP);
        // With right or centre alignment, x is the anchor point that TA_RIGHT or TA_CENTER places
        // the text against.
        x = W - inset;
        break;
    case taCenter:
        canvas.SetTextAlign(plat::TA_CENTER | plat::TA_TOP);
        x = W / 2;
        break;
    default: canvas.SetTextAlign(plat::TA_LEFT | plat::TA_TOP); break;
    }
    // The row pitch comes from "Qqy", which spans capitals and descenders, so it does not depend
    // on the lines' own text.
    const int pitch = canvas.TextHeight(QStringLiteral("Qqy"));
    // Taking the smaller count keeps a stale FLineCount from reading past the memo.
    const int n = std::min<int>(FLineCount, int(FWWTMemo.size()));
    for (int i = 0; i < n; ++i) {
        const qint64 y = qint64(inset) + qint64(i) * (qint64(pitch) + FRowGap);
        canvas.TextOut(x, plat::ClampToInt(y), FWWTMemo.at(i));
    }
    canvas.SetTextAlign(previousAlign);
}

QRect TQV_MPListBox::PaintRect() const
{
    QRect area = ClientRect();
    // This counts the memo's entries rather than FLineCount, capped at 0xFFFF.
    const int n = int(std::min<qsizetype>(FWWTMemo.size(), 0xFFFF));
    if (n == 0)
        return area;
    plat::MeasureCanvas mc;
    mc.Font() = Font();
    const int inset = FTransparent ? 0 : FPen.Width();
    const int pitch = mc.TextHeight(QStringLiteral("Qqy"));
    // Room for glyphs that reach past their advance or below the line.
    const int spare = std::max(2, pitch / 3);
    for (int i = 0; i < n; ++i) {
        const int w = mc.TextWidth(FWWTMemo.at(i));
        // The left edge mirrors the anchor DrawToCanvas uses for the same alignment.
        const int left = FAlignment == taRightJustify ? Width() - inset - w
                         : FAlignment == taCenter     ? Width() / 2 - w / 2
                                                      : inset;
        const qint64 y = qint64(inset) + qint64(i) * (qint64(pitch) + FRowGap);
        // The result is the client rect grown to hold every line's box, even where text runs
        // outside the bounds.
        area |= QRect(left, plat::ClampToInt(y), w, pitch).adjusted(-spare, -spare, spare, spare);
    }
    return area;
}

void TQV_MPListBox::Paint(plat::Canvas &canvas)
{
    // Counting comes first, so fitting and drawing see the current lines.
    countLines();
    AdjustBounds();
    DrawToCanvas(canvas);
}

const plat::Metafile &TQV_MPListBox::RenderToMetafile()
{
    countLines();
    // The drawing is recorded into the list's own FMetafile at its own size, which the caller then
    // reads.
    return plat::RecordMetafile(FMetafile, Width(), Height(), [this](plat::Canvas &c) { DrawToCanvas(c); });
}

void TQV_MPListBox::DrawStretched(plat::Canvas &canvas, const QRect &target)
{
    countLines();
    // Nothing is drawn at a zero or negative size, so the stretch never scales from an empty
    // source.
    if (Width() <= 0 || Height() <= 0)
        return;
    canvas.StretchDrawWith(target, Width(), Height(), [this](plat::Canvas &c) { DrawToCanvas(c); });
}

void TQV_MPListBox::DrawOnSheet(plat::Canvas &canvas, const QRect &target, const SheetDrawContext &)
{
    DrawStretched(canvas, target);
}

void TQV_MPListBox::ApplyZoomFont(int zoomPercent)
{
    // A size of 0 is seeded from the current font. E.g. zoom 150 and ImsiFontSize 10 give a
    // 15-point font.
    if (FImsiFontSize == 0)
        FImsiFontSize = Font().Size();
    Font().SetSize(plat::Round(zoomPercent / 100.0 * FImsiFontSize));
}

void TQV_MPListBox::ViewAt100(plat::WriteView &view) const
{
    const plat::PropertyList &props = publishedProperties();
    const plat::TFont font = FontAsRead(*this);
    // The view is written at 100%: ImsiFontSize, or the streamed font's size when that is 0, with
    // the font given that size rounded.
    const double size = FImsiFontSize == 0 ? font.Size() : FImsiFontSize;
    view.setFloat(props.find(u"ImsiFontSize"), size);
    ViewFontAtSize(view, *this, "Font", font, plat::Round(size), true);
}

void TQV_MPListBox::KeepSizesAt100(int shownZoom)
{
    // The size is derived from the shown size and zoom only when none is held yet; an existing
    // value is kept.
    if (FImsiFontSize <= 0)
        FImsiFontSize = FontSizeAt100(Font().Size(), shownZoom);
}

SheetRestore TQV_MPListBox::HoldFontsAt100()
{
    // The returned restore captures the current 100% size and puts it back through the setter when
    // run.
    return SheetRestore([this, size = FImsiFontSize] { SetImsiFontSize(size); });
}

void RegisterMPListBoxClass()
{
    // The list is registered under its class name so streams can create it by that name.
    plat::ClassRegistry::global().registerClass<TQV_MPListBox>(QStringLiteral("TQV_MPListBox"));
}
