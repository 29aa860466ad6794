#pragma once
// The one-line label: one line of text at any rotation, optionally filled
// with its colour and framed with its pen (the guide), optionally centred
// across the box (the index guide), and bound to a data-list field.
#include "objects/QV_TextEdit.h" // TAlignment, TDragMode and their names
#include "platform/Align.h"
#include "platform/ComponentRef.h"
#include "platform/GraphicControl.h"
#include "platform/Metafile.h"
#include "sheet/ObjectStyle.h"
#include "sheet/SheetObject.h"

#include <QPoint>

enum TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };
const QStringList &textLayoutNames(); // "tlTop", "tlCenter", "tlBottom"

class TQV_CustomGuideLabel : public plat::GraphicControl, public ISheetObject, public IStyledObject, public AlignProperty,
                             public DragProperties, public PopupMenuProperty<TQV_CustomGuideLabel>,
                             public ParentColorProperty {
public:
    explicit TQV_CustomGuideLabel(plat::Component *owner = nullptr);
    ~TQV_CustomGuideLabel() override;

    QString className() const override { return QStringLiteral("TQV_CustomGuideLabel"); }
    // The control's properties, then GuideLine (False), Pen.*, Escapement,
    // ImsiFontSize, IndexGuide, OnlyName, IndexTop, IndexLeft, FieldName,
    // FieldFlag (False), LockFlag (False), ADDHono, DataField, DataSource.
    const plat::PropertyList &publishedProperties() const override;
    void loaded() override;

    // ---- published
    bool GuideLine() const { return FGuideLine; }
    void SetGuideLine(bool value);
    plat::TPen &Pen() { return FPen; }
    const plat::TPen &Pen() const { return FPen; }
    // Copies the pen and repaints.
    void SetPen(const plat::TPen &pen);
    int Escapement() const { return FEscapement; }
    // When different: brought into 0..359, stored, repainted. The size stays.
    void SetEscapement(int value);
    double ImsiFontSize() const { return FImsiFontSize; }
    void SetImsiFontSize(double value) { FImsiFontSize = value; }
    bool IndexGuide() const { return FIndexGuide; }
    void SetIndexGuide(bool value);
    const QString &OnlyName() const { return FOnlyName; }
    void SetOnlyName(const QString &v) { FOnlyName = v; }
    int IndexTop() const { return FIndexTop; }
    void SetIndexTop(int value);
    int IndexLeft() const { return FIndexLeft; }
    void SetIndexLeft(int value);
    const QString &FieldName() const { return FFieldName; }
    void SetFieldName(const QString &value) { FFieldName = value; }
    bool FieldFlag() const { return FFieldFlag; }
    void SetFieldFlag(bool value) { FFieldFlag = value; }
    bool LockFlag() const { return FLockFlag; }
    void SetLockFlag(bool v) { FLockFlag = v; }
    // Suffix appended by merge printing after a bound field's value; stored only.
    const QString &ADDHono() const { return FADDHono; }
    void SetADDHono(const QString &v) { FADDHono = v; }
    // The data link: stored only (records reach labels through FieldName).
    const QString &DataField() const { return FDataField; }
    void SetDataField(const QString &v) { FDataField = v; }
    plat::Component *DataSource() const { return FDataSource.get(); }
    void SetDataSource(plat::Component *c) { FDataSource.set(this, c); }

    // ---- published by TQV_GuideLabel (stored here)
    TAlignment Alignment() const { return FAlignment; }
    // Stores and repaints when different.
    void SetAlignment(TAlignment value);
    bool AutoSize() const { return FAutoSize; }
    // When different: stores and fits the bounds (switching off keeps the size).
    virtual void SetAutoSize(bool value);
    const QString &Caption() const { return FCaption; }
    // Repaints, then fits the bounds.
    void SetCaption(const QString &text);
    plat::Component *FocusControl() const { return FFocusControl.get(); }
    void SetFocusControl(plat::Component *c) { FFocusControl.set(this, c); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool v) { FParentFont = v; }
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool v) { FParentShowHint = v; }
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool value);
    // Stored only: the label paints the same either way.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);

    // Repaints (the pen's change notification).
    void StyleChanged();

    // ---- drawing
    // The text drawn: here Caption.
    virtual QString GetLabelText() const { return FCaption; }
    // Origin and alignment offset as last computed (kept for other angles).
    QPoint TextOrigin() const { return FOrigin; }
    QPoint AlignOffset() const { return FOffset; }
    // Fits the bounds to the text when AutoSize is set.
    void AdjustBounds();
    void Paint(plat::Canvas &canvas) override;
    // Draws the label at the canvas origin.
    void DrawToCanvas(plat::Canvas &canvas);
    // The object's own metafile at its own size (owned by the object).
    const plat::Metafile &RenderToMetafile();
    // The label at its own size stretched onto target, drawn straight onto
    // the canvas (what playing RenderToMetafile there gives).
    void DrawStretched(plat::Canvas &canvas, const QRect &target);

    // ---- work label
    // AutoSize off; ImsiFontSize taken from the font when 0; font size :=
    // round(z / 100 x ImsiFontSize x 100) div 100.
    void ApplyZoomFont(int zoomPercent) override;
    void ViewAt100(plat::WriteView &view) const override;
    // AutoSize off; a bound label takes its field of the current record when
    // the data list has it; a text equal to the "dbnull" value is emptied.
    void DrawOnSheet(plat::Canvas &canvas, const QRect &target, const SheetDrawContext &context) override;
    // AutoSize off. Page composition: a bound label takes its field of the
    // data list's current record when the list has it, the "dbnull" text is
    // emptied, and the metafile is stretched into target. Merge composition:
    // the field's value followed by ADDHono, the same "dbnull" rule, drawn
    // word-wrapped by DrawMergedGuideLabel. The caption is left as it was.
    void DrawComposed(plat::Canvas &canvas, const QRect &target, const SheetComposeContext &context) override;
    // AutoSize off; a bound label keeps its field of the data list's current
    // record as its caption, the "dbnull" text emptied; the caption goes to
    // the context's wrapping and is drawn wrapped as in merge composition,
    // transparent when white, not turned.
    void DrawTestCell(plat::Canvas &canvas, const QRect &target, const SheetTestCellContext &context) override;

    // ---- style bar: GuideLine := colour is not white, Color := colour; pen.
    void SetStyleFillColor(plat::TColor color) override;
    plat::TPen &StylePen() override { return FPen; }
    const plat::TPen &StylePen() const override { return FPen; }

protected:
    void notification(plat::Component *c, plat::Operation op) override;
    void fontChanged();
    void computeOrigin(int W, int H);
    void computeOffset(int W, int H);

    bool FAutoSize = false;

private:
    friend const plat::PropertyList &customGuideLabelProperties();
    bool FGuideLine = false;
    plat::TPen FPen;
    int FEscapement = 0;
    double FImsiFontSize = 10.0;
    bool FIndexGuide = false;
    QString FOnlyName;
    int FIndexTop = 0;
    int FIndexLeft = 0;
    QString FFieldName;
    bool FFieldFlag = false;
    bool FLockFlag = false;
    QString FADDHono;
    QString FDataField;
    plat::ComponentRef FDataSource;

    TAlignment FAlignment = taLeftJustify;
    QString FCaption;
    plat::ComponentRef FFocusControl;
    bool FParentFont = true;
    bool FParentShowHint = true;
    bool FShowAccelChar = true;
    bool FTransparent = false;
    TTextLayout FLayout = tlTop;
    bool FWordWrap = false;

    QPoint FOrigin;
    QPoint FOffset;
    plat::Metafile FMetafile;
};

class TQV_GuideLabel : public TQV_CustomGuideLabel {
public:
    explicit TQV_GuideLabel(plat::Component *owner = nullptr) : TQV_CustomGuideLabel(owner) {}
    QString className() const override { return QStringLiteral("TQV_GuideLabel"); }
    // TQV_CustomGuideLabel's, then Align, Alignment, AutoSize (declared True,
    // constructed False: only False is written, True reads back False),
    // Caption, Color (clWindow), DragCursor, DragMode, Enabled, FocusControl,
    // Font.*, ParentColor (True), ParentFont (True), ParentShowHint (True),
    // PopupMenu, ShowAccelChar (True), ShowHint, Transparent (False),
    // Layout (tlTop), Visible, WordWrap (False).
    const plat::PropertyList &publishedProperties() const override;

    // ---- merging
    QString BoundField() const override { return FieldName(); }
    void TakeBoundValue(const QString &value, const QString &whenEmpty) override
    {
        const QString caption = value + ADDHono();
        SetCaption(caption.isEmpty() ? whenEmpty : caption);
    }
    bool KeepsListOpen() const override { return true; }
    // FieldName and ADDHono.
    bool BindField(const QString &field, const QString &suffix) override
    {
        SetFieldName(field);
        SetADDHono(suffix);
        return true;
    }

    // ---- style bar
    bool SetTextAlignment(int alignment) override { SetAlignment(TAlignment(alignment)); return true; }
    bool SetTextColor(plat::TColor color) override { Font().SetColor(color); return true; }
    plat::TFont *StyleFont() override { return &Font(); }
    // AutoSize on, the change, the bounds fitted, AutoSize off.
    void FitTextOnce(const std::function<void()> &change) override;
    void HoldTextBounds() override { SetAutoSize(false); }
    bool SetFontName(const QString &name, const FontCommandRules &rules) override;
    bool SetFontSize(int size, int shown, const FontCommandRules &rules) override;
    bool AssignFont(const plat::TFont &font, int size, const FontCommandRules &) override
    {
        return AssignFontAt100(*this, font, size);
    }

    // ---- quarter turn and style bar: the escapement turns and AutoSize
    // goes off (under the window's rules); the bar shows the text look.
    QuarterTurnResult TurnQuarter(bool toLeft, const QuarterTurnRules &rules) override;
    StyleBarLook StyleBarShows() const override;
};

// TQV_CustomGuideLabel's published properties.
const plat::PropertyList &customGuideLabelProperties();

// Registers TQV_GuideLabel as a stream class.
void RegisterGuideLabelClass();

#include "platform/GraphicsProperties.h"
#include "platform/PublishedProperties.h"

// The run of a label control's published properties from Color to
// PopupMenu, as the one-line label and the track list stream them.
// madeOwnColor: the constructor gives a colour of its own (not clWindow) and
// ParentColor False, so both are written whatever their value.
template <class T>
plat::PropertyBuilder<T> &addLabelControlProperties(plat::PropertyBuilder<T> &b, bool madeOwnColor = false)
{
    b.color("Color", [](const T &t) { return t.Color(); },
            [](T &t, plat::TColor c) {
                t.SetColor(c);
                t.SetParentColor(false);
            })
        .def(plat::clWindow);
    if (madeOwnColor)
        b.noDefault();
    b.storedIf([](const T &t) { return !t.ParentColor(); })
        .cursor("DragCursor", &T::DragCursor, &T::SetDragCursor).def(plat::crDrag)
        .enumeration("DragMode", dragModeNames(), &T::DragMode, &T::SetDragMode).def(dmManual)
        .boolean("Enabled", [](const T &t) { return t.Enabled(); }, [](T &t, bool v) { t.SetEnabled(v); })
        .def(true)
        .reference("FocusControl", &T::FocusControl, &T::SetFocusControl)
        .object("Font", &plat::fontProperties, [](T &t) { return &t.Font(); })
        .storedIf([](const T &t) { return !t.ParentFont(); })
        .boolean("ParentColor", &T::ParentColor, &T::SetParentColor).def(true);
    if (madeOwnColor)
        b.noDefault();
    // Made False: True is written too.
    b.boolean("ParentFont", &T::ParentFont, &T::SetParentFont).noDefault()
        .boolean("ParentShowHint", &T::ParentShowHint, &T::SetParentShowHint).def(true)
        .reference("PopupMenu", &T::PopupMenu, &T::SetPopupMenu);
    return b;
}

// The properties TQV_GuideLabel publishes, for it and for classes that
// publish them again with another AutoSize default (the serial number).
template <class T>
plat::PropertyBuilder<T> &addGuideLabelProperties(plat::PropertyBuilder<T> &b, bool autoSizeDefault)
{
    b.enumeration("Align", plat::alignNames(), &T::Align, &T::SetAlign).def(plat::alNone)
        .enumeration("Alignment", alignmentNames(), &T::Alignment, &T::SetAlignment).def(taLeftJustify)
        .boolean("AutoSize", &T::AutoSize, [](T &t, bool v) { t.SetAutoSize(v); }).def(autoSizeDefault);
    // Made False: a True default is no reason to leave True out.
    if (autoSizeDefault)
        b.noDefault();
    b.string("Caption", &T::Caption, &T::SetCaption);
    addLabelControlProperties(b, true)
        .boolean("ShowAccelChar", &T::ShowAccelChar, &T::SetShowAccelChar).def(true)
        .boolean("ShowHint", [](const T &t) { return t.ShowHint(); },
                 [](T &t, bool v) {
                     t.SetShowHint(v);
                     t.SetParentShowHint(false);
                 })
        .storedIf([](const T &t) { return !t.ParentShowHint(); })
        .boolean("Transparent", &T::Transparent, &T::SetTransparent).def(false)
        .enumeration("Layout", textLayoutNames(), &T::Layout, &T::SetLayout).def(tlTop)
        .boolean("Visible", [](const T &t) { return t.Visible(); }, [](T &t, bool v) { t.SetVisible(v); })
        .def(true)
        .boolean("WordWrap", &T::WordWrap, &T::SetWordWrap).def(false);
    return b;
}
