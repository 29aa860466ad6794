/*
 * Draws a text label that can fill and outline its box (GuideLine), turn its text by quarter
 * angles (Escapement), and show a data field's value plus the ADDHono suffix. While AutoSize is
 * on, AdjustBounds sizes the box from the font and text. DrawToCanvas places the text from an
 * origin chosen by Escapement plus an offset chosen by Alignment, then draws the outline. On a
 * sheet, DrawOnSheet, DrawComposed and DrawTestCell first turn AutoSize off, then take the field's
 * value from the grid's data set or the compose data list. ImsiFontSize holds the size at 100%
 * zoom, from which ApplyZoomFont scales the font.
 */
#include "objects/QV_GuideLabel.h"

#include "platform/MetafileRecord.h"
#include "objects/MergedGuideLabel.h"
#include "sheet/MergeCursor.h"
#include "sheet/ObjectSetter.h"

#include "platform/Numbers.h"
#include "platform/db/DataSet.h"
#include "sheet/CountryFont.h"
#include "sheet/QV_DBGrid.h"
#include "sheet/WorkLabel.h"

const QStringList &textLayoutNames()
{
    static const QStringList names{QStringLiteral("tlTop"), QStringLiteral("tlCenter"), QStringLiteral("tlBottom")};
    return names;
}

TQV_CustomGuideLabel::TQV_CustomGuideLabel(plat::Component *owner)
    : plat::GraphicControl(owner), ParentColorProperty(false)
{
    SetBounds(0, 0, 65, 17);
    SetColor(plat::clWhite);
    // Font and pen edits return through these callbacks, which capture this; the destructor clears
    // them.
    Font().onChange = [this] { fontChanged(); };
    Font().SetCharset(plat::DEFAULT_CHARSET);
    Font().SetCharset(GetCountryCharset());
    FPen.onChange = [this] { StyleChanged(); };
}

TQV_CustomGuideLabel::~TQV_CustomGuideLabel()
{
    Font().onChange = nullptr;
    FPen.onChange = nullptr;
}

const plat::PropertyList &TQV_CustomGuideLabel::publishedProperties() const
{
    return customGuideLabelProperties();
}

const plat::PropertyList &customGuideLabelProperties()
{
    using T = TQV_CustomGuideLabel;
    static const plat::PropertyList list =
        plat::describe<T>(QStringLiteral("TQV_CustomGuideLabel"), &plat::controlProperties())
            .boolean("GuideLine", &T::GuideLine, &T::SetGuideLine).def(false)
            .object("Pen", &plat::penProperties, [](T &t) { return &t.FPen; })
            .integer("Escapement", &T::Escapement, &T::SetEscapement)
            .floating("ImsiFontSize", &T::ImsiFontSize, &T::SetImsiFontSize)
            .noDefault() // 0 (take the font's size) must not read back as the 10 a new label starts with
            .boolean("IndexGuide", &T::IndexGuide, &T::SetIndexGuide)
            .string("OnlyName", &T::OnlyName, &T::SetOnlyName)
            .integer("IndexTop", &T::IndexTop, &T::SetIndexTop)
            .integer("IndexLeft", &T::IndexLeft, &T::SetIndexLeft)
            .string("FieldName", &T::FieldName, &T::SetFieldName)
            .boolean("FieldFlag", &T::FieldFlag, &T::SetFieldFlag).def(false)
            .boolean("LockFlag", &T::LockFlag, &T::SetLockFlag).def(false)
            .string("ADDHono", &T::ADDHono, &T::SetADDHono)
            .string("DataField", &T::DataField, &T::SetDataField)
            .reference("DataSource", &T::DataSource, &T::SetDataSource)
            .build();
    return list;
}

const plat::PropertyList &TQV_GuideLabel::publishedProperties() const
{
    using T = TQV_GuideLabel;
    static const plat::PropertyList list = [] {
        auto b = plat::describe<T>(QStringLiteral("TQV_GuideLabel"), &customGuideLabelProperties());
        return addGuideLabelProperties(b, true).build();
    }();
    return list;
}

// AutoSize is on only while change runs and the bounds refit, then off, so the label fits its new
// text once and keeps that size afterwards.
void TQV_GuideLabel::FitTextOnce(const std::function<void()> &change)
{
    SetAutoSize(true);
    change();
    AdjustBounds();
    SetAutoSize(false);
}

bool TQV_GuideLabel::SetFontName(const QString &name, const FontCommandRules &rules)
{
    // Either branch leaves AutoSize off.
    if (rules.fitOnce) {
        FitTextOnce([this, &name] { Font().SetName(name); });
    } else {
        Font().SetName(name);
        SetAutoSize(false);
    }
    return true;
}

bool TQV_GuideLabel::SetFontSize(int size, int shown, const FontCommandRules &rules)
{
    // ImsiFontSize keeps size, the size at 100% zoom, while the font gets shown, the size drawn
    // now.
    const auto change = [this, size, shown] {
        SetImsiFontSize(size);
        Font().SetSize(shown);
    };
    if (rules.fitOnce) {
        FitTextOnce(change);
    } else {
        change();
        SetAutoSize(false);
    }
    return true;
}

void TQV_CustomGuideLabel::loaded()
{
    // The label refits after loading when AutoSize was stored on.
    AdjustBounds();
}

// ---------------------------------------------------------------- accessors

void TQV_CustomGuideLabel::SetGuideLine(bool value)
{
    if (!assignChanged(FGuideLine, value))
        return;
    Invalidate();
}

void TQV_CustomGuideLabel::SetPen(const plat::TPen &pen)
{
    FPen.Assign(pen);
    Invalidate();
}

void TQV_CustomGuideLabel::SetEscapement(int value)
{
    // The raw value is compared before wrapping: -90 is stored as 270 and 450 as 90. Only 0, 90,
    // 180 and 270 steer layout; other angles leave origin, offset and bounds as they were.
    if (value == FEscapement)
        return;
    while (value < 0)
        value += 360;
    while (value > 359)
        value -= 360;
    FEscapement = value;
    Invalidate();
}

void TQV_CustomGuideLabel::SetIndexGuide(bool value)
{
    if (!assignChanged(FIndexGuide, value))
        return;
    Invalidate();
}

void TQV_CustomGuideLabel::SetIndexTop(int value)
{
    FIndexTop = value;
    Invalidate();
}

void TQV_CustomGuideLabel::SetIndexLeft(int value)
{
    FIndexLeft = value;
    Invalidate();
}

void TQV_CustomGuideLabel::notification(plat::Component *c, plat::Operation op)
{
    plat::GraphicControl::notification(c, op);
    FFocusControl.forget(c, op);
    FDataSource.forget(c, op);
    FPopupMenu.forget(c, op);
}

void TQV_CustomGuideLabel::SetAlignment(TAlignment value)
{
    if (!assignChanged(FAlignment, value))
        return;
    Invalidate();
}

void TQV_CustomGuideLabel::SetAutoSize(bool value)
{
    // Turning AutoSize on refits at once; turning it off keeps the current bounds.
    if (!assignChanged(FAutoSize, value))
        return;
    AdjustBounds();
}

void TQV_CustomGuideLabel::SetCaption(const QString &text)
{
    if (!assignChanged(FCaption, text))
        return;
    Invalidate();
    AdjustBounds();
}

void TQV_CustomGuideLabel::SetShowAccelChar(bool value)
{
    if (!assignChanged(FShowAccelChar, value))
        return;
    Invalidate();
}

void TQV_CustomGuideLabel::SetTransparent(bool value)
{
    if (!assignChanged(FTransparent, value))
        return;
    Invalidate();
}

void TQV_CustomGuideLabel::SetLayout(TTextLayout value)
{
    if (!assignChanged(FLayout, value))
        return;
    Invalidate();
}

void TQV_CustomGuideLabel::SetWordWrap(bool value)
{
    if (!assignChanged(FWordWrap, value))
        return;
    AdjustBounds();
    Invalidate();
}

void TQV_CustomGuideLabel::StyleChanged()
{
    Invalidate();
}

void TQV_CustomGuideLabel::fontChanged()
{
    FParentFont = false;
    Invalidate();
    AdjustBounds();
}

// ------------------------------------------------------------------ layout

void TQV_CustomGuideLabel::computeOrigin(int W, int H)
{
    // The origin sits hp in from the corner where turned text starts: top-left at 0, bottom-left
    // at 90, bottom-right at 180, top-right at 270. A pen 3 wide gives hp 2, so a 65 x 17 label at
    // 90 starts at (2,15).
    const int hp = FPen.Width() / 2 + 1;
    switch (FEscapement) {
    case 0: FOrigin = {hp, hp}; break;
    case 90: FOrigin = {hp, H - hp}; break;
    case 180: FOrigin = {W - hp, H - hp}; break;
    case 270: FOrigin = {W - hp, hp}; break;
    default: break;
    }
}

void TQV_CustomGuideLabel::computeOffset(int W, int H)
{
    const int PW = FPen.Width();
    // Centre alignment moves half the length less the pen width along the text's run; right
    // alignment moves the length less the pen and 3 at 0, or 6 at other angles. The run goes up at
    // 90, left at 180 and down at 270. With W = 65 and a pen of 1 at 0, centre gives (32,0) and
    // right gives (61,0).
    if (FAlignment == taLeftJustify) {
        FOffset = {};
        return;
    }
    const bool right = FAlignment == taRightJustify;
    switch (FEscapement) {
    case 0: FOffset = right ? QPoint(W - PW - 3, 0) : QPoint((W - PW) / 2, 0); break;
    case 90: FOffset = right ? QPoint(0, -(H - PW - 6)) : QPoint(0, -((H - PW) / 2)); break;
    case 180: FOffset = right ? QPoint(-(W - PW - 6), 0) : QPoint(-((W - PW) / 2), 0); break;
    case 270: FOffset = right ? QPoint(0, H - PW - 6) : QPoint(0, (H - PW) / 2); break;
    default: break;
    }
}

void TQV_CustomGuideLabel::AdjustBounds()
{
    if (!FAutoSize)
        return;
    plat::MeasureCanvas mc;
    mc.Font() = Font();
    // The pen counts only with GuideLine on. With Q 16 tall and 10 wide, 40 pixels of text and no
    // guide line, the box is 53 x 19, or 19 x 53 at 90 and 270; Left and Top stay where they are.
    const int p = FGuideLine ? FPen.Width() : 0;
    const int hq = mc.TextHeight(QStringLiteral("Q"));
    const int tw = mc.TextWidth(GetLabelText());
    const int height = hq + 2 * p + 3;
    const int width = (tw > 0 ? tw + mc.TextWidth(QStringLiteral("Q")) : 0) + 2 * p + 3;
    switch (FEscapement) {
    case 0:
    case 180: SetBounds(Left(), Top(), width, height); break;
    case 90:
    case 270: SetBounds(Left(), Top(), height, width); break;
    default: break;
    }
}

// ----------------------------------------------------------------- drawing

void TQV_CustomGuideLabel::Paint(plat::Canvas &canvas)
{
    DrawToCanvas(canvas);
}

void TQV_CustomGuideLabel::DrawToCanvas(plat::Canvas &canvas)
{
    const int W = Width(), H = Height();
    computeOrigin(W, H);
    // The caller's font and text alignment are put back after the text.
    const plat::TFont previous = canvas.Font();
    const unsigned previousAlign = canvas.GetTextAlign();
    canvas.Font() = Font();
    // The angle is given in tenths of a degree, so 90 becomes 900.
    canvas.Font().SetEscapement(FEscapement * 10);

    if (FGuideLine) {
        canvas.Brush().SetColor(Color());
        canvas.Brush().SetStyle(plat::bsSolid);
        canvas.FillRect(QRect(0, 0, W, H));
    } else {
        canvas.Brush().SetStyle(plat::bsClear);
    }
    canvas.SetTextAlign(TextAlignFlags(FAlignment, FWordWrap));
    computeOffset(W, H);
    QPoint at = FOrigin + FOffset;
    // IndexGuide centres the text across its run by the Q height: for H = 17 and Q 13 tall, y is 2
    // at 0 and 15 at 180, where the turned text lies the other way up.
    if (FIndexGuide) {
        const int hq = canvas.TextHeight(QStringLiteral("Q"));
        switch (FEscapement) {
        case 0: at.setY((H - hq) / 2); break;
        case 90: at.setX((W - hq) / 2); break;
        case 180: at.setY((hq + H) / 2); break;
        case 270: at.setX((hq + W) / 2); break;
        default: break;
        }
    }
    canvas.TextOut(at.x(), at.y(), GetLabelText());
    canvas.Font() = previous;
    canvas.SetTextAlign(previousAlign);

    // The outline is drawn last, over the fill, one pixel in from each edge.
    if (FGuideLine) {
        canvas.Pen() = FPen;
        canvas.MoveTo(1, 1);
        canvas.LineTo(W - 1, 1);
        canvas.LineTo(W - 1, H - 1);
        canvas.LineTo(1, H - 1);
        canvas.LineTo(1, 1);
    }
}

const plat::Metafile &TQV_CustomGuideLabel::RenderToMetafile()
{
    return plat::RecordMetafile(FMetafile, Width(), Height(), [this](plat::Canvas &c) {
        c.Font() = Font();
        DrawToCanvas(c);
    });
}

void TQV_CustomGuideLabel::DrawStretched(plat::Canvas &canvas, const QRect &target)
{
    // An empty size falls back to the metafile; otherwise the label is drawn at its own size and
    // scaled into target.
    if (Width() <= 0 || Height() <= 0) {
        canvas.StretchDraw(target, RenderToMetafile());
        return;
    }
    canvas.StretchDrawWith(target, Width(), Height(), [this](plat::Canvas &c) {
        c.Font() = Font();
        DrawToCanvas(c);
    });
}

// -------------------------------------------------------------- work label

void TQV_CustomGuideLabel::ApplyZoomFont(int zoomPercent)
{
    // AutoSize goes off first so the font change below, through fontChanged, does not resize the
    // label. An ImsiFontSize of 0 is taken from the font; zoom 150 on a size of 10 gives 15.
    SetAutoSize(false);
    if (FImsiFontSize == 0)
        FImsiFontSize = Font().Size();
    Font().SetSize(plat::Round(zoomPercent / 100.0 * FImsiFontSize * 100) / 100);
    SetAutoSize(false);
}

void TQV_CustomGuideLabel::ViewAt100(plat::WriteView &view) const
{
    const plat::PropertyList &props = publishedProperties();
    // The view is written as at 100% zoom, whatever the current zoom: AutoSize off, ImsiFontSize
    // as stored (or the font's size when 0), and the font at that size.
    view.setInteger(props.find(u"AutoSize"), false);
    const plat::TFont font = FontAsRead(*this);
    const double size = FImsiFontSize == 0 ? font.Size() : FImsiFontSize;
    view.setFloat(props.find(u"ImsiFontSize"), size);
    ViewFontAtSize(view, *this, "Font", font, plat::Round(size * 100) / 100, true);
}

void TQV_CustomGuideLabel::DrawOnSheet(plat::Canvas &canvas, const QRect &target, const SheetDrawContext &context)
{
    // AutoSize goes off so the caption changes below do not resize the label. A found field sets
    // the caption to its text plus ADDHono; a caption equal to dbNull becomes empty.
    SetAutoSize(false);
    if (!FFieldName.isEmpty() && context.workLabel.DataGrid) {
        if (const plat::db::DataSet *ds = context.workLabel.DataGrid->DataSet(); ds && ds->isOpen())
            if (const plat::db::Field *f = ds->findField(FFieldName))
                SetCaption(f->asString() + FADDHono);
    }
    if (FCaption == context.dbNull)
        SetCaption(QString());
    canvas.StretchDraw(target, RenderToMetafile());
}

void TQV_CustomGuideLabel::DrawComposed(plat::Canvas &canvas, const QRect &target, const SheetComposeContext &context)
{
    SetAutoSize(false);
    QString value;
    // The label is bound only when the field is named, the list is open and it gives a value for
    // that field.
    const bool bound = !FFieldName.isEmpty() && context.dataList && context.dataList->IsOpen()
                       && context.dataList->FieldValue(FFieldName, value);
    if (context.merge) {
        QString text = bound ? value + FADDHono : GetLabelText();
        if (text == context.dbNull)
            text.clear();
        MergedGuideLabelText merged = MergedTextOf(*this, text);
        // Its box is filled white: on bare paper that shows nothing.
        merged.transparent = merged.transparent || context.paperBeneath;
        DrawMergedGuideLabel(const_cast<TQV_WorkLabel &>(context.workLabel), canvas, target, merged);
        return;
    }
    // The caption is swapped in only for drawing and then put back, so composing leaves it as
    // stored.
    const QString caption = FCaption;
    if (bound)
        SetCaption(value + FADDHono);
    if (FCaption == context.dbNull)
        SetCaption(QString());
    DrawStretched(canvas, target);
    SetCaption(caption);
}

void TQV_CustomGuideLabel::DrawTestCell(plat::Canvas &canvas, const QRect &target,
                                        const SheetTestCellContext &context)
{
    SetAutoSize(false);
    const SheetComposeContext &compose = context.compose;
    QString value;
    if (!FFieldName.isEmpty() && compose.dataList && compose.dataList->FieldValue(FFieldName, value))
        SetCaption(value + FADDHono);
    if (FCaption == compose.dbNull)
        SetCaption(QString());
    // The wrapping callback, when set, gets the caption and the label's size.
    if (context.wrapping)
        context.wrapping(FCaption, QSize(Width(), Height()));
    MergedGuideLabelText text = MergedTextOf(*this, FCaption);
    // A white label counts as transparent, the text is drawn unturned, and pixel lengths are
    // multiplied by context.scale.
    text.transparent = Color() == plat::clWhite;
    text.escapement = 0;
    DrawMergedGuideLabel(canvas, target, text, [scale = context.scale](double pixels) { return pixels * scale; });
}

// --------------------------------------------------------------- style bar

void TQV_CustomGuideLabel::SetStyleFillColor(plat::TColor color)
{
    // White turns GuideLine off, so neither fill nor outline is drawn; any other colour turns it
    // on.
    SetGuideLine(color != plat::clWhite);
    SetColor(color);
    SetParentColor(false);
}

void RegisterGuideLabelClass()
{
    plat::ClassRegistry::global().registerClass<TQV_GuideLabel>(QStringLiteral("TQV_GuideLabel"));
}

QuarterTurnResult TQV_GuideLabel::TurnQuarter(bool toLeft, const QuarterTurnRules &rules)
{
    // The label turns only when the rules include labels and tables. Escapement wraps, so 270 plus
    // 90 becomes 0, and AutoSize goes off so the turned bounds are not refitted.
    if (!rules.labelsAndTables)
        return QuarterTurnResult::NotTurned;
    TurnBoundsQuarter(*this);
    SetEscapement(Escapement() + QuarterTurnDegrees(toLeft));
    SetAutoSize(false);
    return QuarterTurnResult::Turned;
}

StyleBarLook TQV_GuideLabel::StyleBarShows() const
{
    StyleBarLook look;
    look.kind = StyleBarLook::Text;
    look.font = &Font();
    // The style bar gets the 100% size, not the zoomed font size.
    look.sizeAt100 = ImsiFontSize();
    look.alignment = int(Alignment());
    return look;
}
