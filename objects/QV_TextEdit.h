#pragma once
// The multi-line text box of a label: lines in one font, written across or
// down (columns from right to left), turned by 0, 90, 180 or 270 degrees,
// with a line gap in millimetres, an optional filled background and frame,
// and an optional binding to a field of the merged data list.
#include "objects/ControlProperties.h"
#include "platform/ComponentRef.h"
#include "platform/GraphicControl.h"
#include "platform/Metafile.h"
#include "sheet/ObjectStyle.h"
#include "sheet/SheetObject.h"

#include <QPoint>
#include <QStringList>

enum TWordWrapStyle : uint8_t { wwsNone, wwsChar, wwsWord };
const QStringList &wordWrapStyleNames(); // "wwsNone", "wwsChar", "wwsWord"

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
const QStringList &alignmentNames(); // "taLeftJustify", "taRightJustify", "taCenter"
// The canvas text alignment of an alignment; word wrap adds 16.
unsigned TextAlignFlags(TAlignment alignment, bool wordWrap);

// The font dialog's font taken with its size at 100 % (text boxes, one-line
// labels, track lists).
template <class T>
bool AssignFontAt100(T &object, const plat::TFont &font, int size)
{
    object.Font().Assign(font);
    object.SetImsiFontSize(size);
    return true;
}

// The characters of a line as the object counts them: one entry per
// character (a two-byte character of code page 949 is one).
QStringList SplitTextCharacters(const QString &line);

class TQV_TextEdit : public plat::GraphicControl, public ISheetObject, public IStyledObject, public AlignProperty,
                     public DragProperties, public PopupMenuProperty<TQV_TextEdit>, public ParentColorProperty,
                     public MpPlaceProperties {
public:
    explicit TQV_TextEdit(plat::Component *owner = nullptr);
    // A box in font from the start. The other constructor takes Arial in the
    // country's charset, which reads the settings (too slow per printed label).
    TQV_TextEdit(plat::Component *owner, const plat::TFont &font);
    ~TQV_TextEdit() override;

    QString className() const override { return QStringLiteral("TQV_TextEdit"); }
    // The control's properties, then Pen.*, Brush.*, Angle, ImsiMemoRowCount
    // (0), Transparent (True), BevelWidth (0), BevelColor, BevelFlag,
    // AlignMent (taLeftJustify), WordWrap (True), TextCopy, Align, Color,
    // DragCursor, DragMode, Enabled, FocusControl, AutoSize (False), Font.*,
    // ParentColor, ParentFont, ParentShowHint, PopupMenu, ShowHint, Visible,
    // Caption, Text, LeftPosition, TopPosition, ImsiFontSize, ImsiZoom,
    // RowGap, LockFlag (False), FieldValue, FieldName, FieldFlag (False),
    // mpLeft, mpTop, mpHeight, mpWidth, WordWrapTF (False), WWTMemo.Strings,
    // WWFMemo.Strings, WordWrapStyle, LineGap, VertFlag.
    const plat::PropertyList &publishedProperties() const override;
    void loaded() override;

    // ---- published
    plat::TPen &Pen() { return FPen; }
    const plat::TPen &Pen() const { return FPen; }
    // Copies the pen; BevelWidth and BevelColor follow it.
    void SetPen(const plat::TPen &pen);
    plat::TBrush &Brush() { return FBrush; }
    const plat::TBrush &Brush() const { return FBrush; }
    // Copies the brush and repaints.
    void SetBrush(const plat::TBrush &brush);
    int Angle() const { return FAngle; }
    // Brings the angle into 0..359 when it differs; always recomputes the
    // text origin and repaints.
    void SetAngle(int value);
    int ImsiMemoRowCount() const { return FImsiMemoRowCount; }
    void SetImsiMemoRowCount(int v) { FImsiMemoRowCount = v; }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    uint8_t BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(uint8_t value);
    plat::TColor BevelColor() const { return FBevelColor; }
    void SetBevelColor(plat::TColor value);
    bool BevelFlag() const { return FBevelFlag; }
    void SetBevelFlag(bool value);
    TAlignment AlignMent() const { return FAlignment; }
    void SetAlignMent(TAlignment value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    bool TextCopy() const { return FTextCopy; }
    void SetTextCopy(bool v) { FTextCopy = v; }
    plat::Component *FocusControl() const { return FFocusControl.get(); }
    // The two references are forgotten when their component is freed.
    void SetFocusControl(plat::Component *c) { FFocusControl.set(this, c); }
    bool AutoSize() const { return FAutoSize; }
    // Stores the flag only.
    void SetAutoSize(bool value) { FAutoSize = value; }
    // A colour other than the constructed one counts as set, however it was
    // set, so that it is saved.
    bool ParentColor() const { return ParentColorProperty::ParentColor() && Color() == plat::clWindow; }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool v) { FParentFont = v; }
    bool ParentShowHint() const { return FParentShowHint && !ShowHint(); }
    void SetParentShowHint(bool v) { FParentShowHint = v; }
    // The control's text; it is not drawn.
    const QString &Caption() const { return FCaption; }
    void SetCaption(const QString &text);
    int LeftPosition() const { return FLeftPosition; }
    void SetLeftPosition(int v) { FLeftPosition = v; }
    int TopPosition() const { return FTopPosition; }
    void SetTopPosition(int v) { FTopPosition = v; }
    double ImsiFontSize() const { return FImsiFontSize; }
    void SetImsiFontSize(double value) { FImsiFontSize = value; }
    int ImsiZoom() const { return FImsiZoom; }
    void SetImsiZoom(int v) { FImsiZoom = v; }
    bool RowGap() const { return FRowGap; }
    // Stores the flag only.
    void SetRowGap(bool value) { FRowGap = value; }
    bool LockFlag() const { return FLockFlag; }
    void SetLockFlag(bool v) { FLockFlag = v; }
    const QString &FieldValue() const { return FFieldValue; }
    // Merge printing pushes the record's value in here.
    void SetFieldValue(const QString &value);
    const QString &FieldName() const { return FFieldName; }
    void SetFieldName(const QString &value) { FFieldName = value; }
    bool FieldFlag() const { return FFieldFlag; }
    void SetFieldFlag(bool value);
    bool WordWrapTF() const { return FWordWrapTF; }
    void SetWordWrapTF(bool value);
    // Lines as wrapped by the editor, and the hard lines.
    const QStringList &WWTMemo() const { return FWWTMemo; }
    void SetWWTMemo(const QStringList &lines) { FWWTMemo = lines; }
    const QStringList &WWFMemo() const { return FWWFMemo; }
    void SetWWFMemo(const QStringList &lines) { FWWFMemo = lines; }
    TWordWrapStyle WordWrapStyle() const { return FWordWrapStyle; }
    void SetWordWrapStyle(TWordWrapStyle value);
    double LineGap() const { return FLineGap; }
    // When different: store, fit the box to the text once, repaint.
    void SetLineGap(double value);
    bool VertFlag() const { return FVertFlag; }
    void SetVertFlag(bool value);

    // Repaints, then BevelWidth := Pen.Width and BevelColor := Pen.Color.
    void StyleChanged();

    // ---- drawing
    // WWTMemo when WordWrapTF, else WWFMemo.
    const QStringList &ActiveLines() const { return FWordWrapTF ? FWWTMemo : FWWFMemo; }
    // The cached row count (refreshed by Paint and RenderToMetafile).
    int RowCount() const { return FRowCount; }
    void ComputeTextOrigin();
    QPoint TextOrigin() const { return FOrigin; }
    QPoint TextStep() const { return FStep; }
    // Fits the box to its text when AutoSize is set (nothing while the row
    // count is 0).
    void AdjustBounds();
    // The size the text needs (not turned).
    QSize NaturalSize() const;
    // Fits the box to the text once, whatever AutoSize says.
    void FitToText();
    // On screen at a zoom other than 100 % (its font the zoom's), the box is
    // laid out at its size at 100 % and stretched, as the print draws it.
    void Paint(plat::Canvas &canvas) override;
    // That size at 100 % (empty when the box draws as it is).
    QSize ShownSizeAt100() const;
    // Draws the box at the canvas origin in Width x Height.
    void DrawToCanvas(plat::Canvas &canvas);
    // The object's own metafile at its own size (owned by the object).
    const plat::Metafile &RenderToMetafile();

    // ---- work label
    // Font size := round(z / 100 x ImsiFontSize); ImsiFontSize taken from the
    // font first when 0; ImsiZoom := z.
    void ApplyZoomFont(int zoomPercent) override;
    void ViewAt100(plat::WriteView &view) const override;
    bool FontFollowsZoom() const override { return true; }
    // ---- style bar
    bool SetTextAlignment(int alignment) override { SetAlignMent(TAlignment(alignment)); return true; }
    bool SetTextColor(plat::TColor color) override { Font().SetColor(color); return true; }
    bool SetTextLineGap(double gap) override;
    plat::TFont *StyleFont() override { return &Font(); }
    bool SetFontName(const QString &name, const FontCommandRules &rules) override;
    bool SetFontSize(int size, int shown, const FontCommandRules &rules) override;
    bool AssignFont(const plat::TFont &font, int size, const FontCommandRules &) override
    {
        return AssignFontAt100(*this, font, size);
    }
    void DrawOnSheet(plat::Canvas &canvas, const QRect &target, const SheetDrawContext &context) override;
    // Only when Height > 3: a metafile of the box's size drawn by
    // DrawToCanvas (clipped to the box in page composition), stretched into
    // target. In merge composition a bound box first takes its field's value
    // from the data list and prints that value as its lines.
    void DrawComposed(plat::Canvas &canvas, const QRect &target, const SheetComposeContext &context) override;

    // ---- print and preview steps
    // The size at 100 % and the zoom it was last shown at.
    SheetRestore HoldFontsAt100() override;
    bool SizeFollowsText() const override { return FAutoSize; }
    void BoundsSetForPrint(bool at100) override;
    bool KeepsPlaceWhenFontsZoom() const override { return true; }
    // Its lines, as on the sheet.
    void DrawTestCell(plat::Canvas &canvas, const QRect &target, const SheetTestCellContext &context) override;

    // ---- style bar
    void SetStyleFillColor(plat::TColor color) override;
    plat::TPen &StylePen() override { return FPen; }
    const plat::TPen &StylePen() const override { return FPen; }

    // ---- quarter turn and style bar: the angle turns and AutoSize goes off;
    // the bar shows the text look and the line gap.
    QuarterTurnResult TurnQuarter(bool toLeft, const QuarterTurnRules &rules) override;
    StyleBarLook StyleBarShows() const override;

protected:
    void notification(plat::Component *c, plat::Operation op) override;

private:
    void fontChanged();
    // Line gap in pixels (0 without RowGap).
    int gapPixels() const;
    int bevel() const { return FBevelFlag ? FBevelWidth : 0; }
    // The text origin and line step of a box of W x H.
    void textOriginIn(int W, int H, QPoint &origin, QPoint &step) const;
    // The box drawn as W x H in font, its text from origin.
    void drawBox(plat::Canvas &canvas, int W, int H, const plat::TFont &font, QPoint origin);
    void drawVertical(plat::Canvas &canvas, const QStringList &lines, int W, int H, int B, int G, QPoint origin);
    void drawHorizontal(plat::Canvas &canvas, const QStringList &lines, int W, int H, int B, int G, QPoint origin);
    void drawFrame(plat::Canvas &canvas, int W, int H);
    // Records the box into mf at its own size, clipped to the box when asked.
    void recordInto(plat::Metafile &mf, bool clipped);
    // Draws the box at its own size stretched onto target, straight onto the
    // canvas, clipped to the box when asked.
    void drawStretched(plat::Canvas &canvas, const QRect &target, bool clipped);
    void fitOnce();

    plat::TPen FPen;
    plat::TBrush FBrush;
    int FAngle = 0;
    int FImsiMemoRowCount = 0;
    bool FTransparent = true;
    bool FTransparentSet = false;
    uint8_t FBevelWidth = 1;
    plat::TColor FBevelColor = plat::clBlack;
    bool FBevelFlag = false;
    TAlignment FAlignment = taLeftJustify;
    bool FWordWrap = false;
    bool FTextCopy = false;
    plat::ComponentRef FFocusControl;
    bool FAutoSize = false;
    bool FParentFont = true;
    bool FParentShowHint = true;
    QString FCaption;
    int FLeftPosition = 0;
    int FTopPosition = 0;
    double FImsiFontSize = 0.0;
    int FImsiZoom = 50;
    bool FRowGap = false;
    bool FLockFlag = false;
    QString FFieldValue;
    QString FFieldName;
    bool FFieldFlag = false;
    bool FWordWrapTF = false;
    QStringList FWWTMemo;
    QStringList FWWFMemo;
    TWordWrapStyle FWordWrapStyle = wwsNone;
    double FLineGap = 0.0;
    bool FVertFlag = false;

    int FRowCount = 0;
    QPoint FOrigin;
    QPoint FStep{0, 1};
    plat::Metafile FMetafile;
};

// Registers TQV_TextEdit as a stream class.
void RegisterTextEditClass();
