#pragma once
// The track list: lines of text (typically the music files of the disc), one
// under the other, optionally on a filled background inset by the pen's
// width. It draws through one routine on the screen, into its metafile and
// stretched into preview and print.
#include "objects/QV_TextEdit.h" // TAlignment, TDragMode and their names
#include "platform/Align.h"
#include "platform/ComponentRef.h"
#include "platform/GraphicControl.h"
#include "platform/Metafile.h"
#include "sheet/SheetObject.h"

#include <QStringList>

class TQV_MPListBox : public plat::GraphicControl, public ISheetObject, public AlignProperty, public DragProperties,
                      public PopupMenuProperty<TQV_MPListBox>, public ParentColorProperty, public MpPlaceProperties {
public:
    explicit TQV_MPListBox(plat::Component *owner = nullptr);
    ~TQV_MPListBox() override;

    QString className() const override { return QStringLiteral("TQV_MPListBox"); }
    // The control's properties, then AlignMent, Align, Color, DragCursor,
    // DragMode, Enabled, FocusControl, Font.*, ParentColor, ParentFont,
    // ParentShowHint, PopupMenu, ShowHint, Transparent, Visible, Caption,
    // Text, WWTMemo, mpLeft, mpTop, mpHeight, mpWidth, AutoSize, Pen.*,
    // Brush.*, RowGap, BevelWidth (declared 0, so 1 is stored), BevelColor,
    // ImsiFontSize.
    const plat::PropertyList &publishedProperties() const override;
    // The event properties (Onclick ... OnmouseMove) name handlers of the
    // form that wrote the stream; they are read and left unset.
    bool acceptUnknownProperty(const QString &path, const plat::StreamValue &value) override;

    // ---- published
    TAlignment AlignMent() const { return FAlignment; }
    void SetAlignMent(TAlignment value);
    plat::Component *FocusControl() const { return FFocusControl.get(); }
    void SetFocusControl(plat::Component *c) { FFocusControl.set(this, c); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool v) { FParentFont = v; }
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool v) { FParentShowHint = v; }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    // Kept and stored; the lines are WWTMemo.
    const QString &Caption() const { return FCaption; }
    void SetCaption(const QString &v) { FCaption = v; }
    const QStringList &WWTMemo() const { return FWWTMemo; }
    void SetWWTMemo(const QStringList &lines);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    plat::TPen &Pen() { return FPen; }
    const plat::TPen &Pen() const { return FPen; }
    void SetPen(const plat::TPen &pen);
    plat::TBrush &Brush() { return FBrush; }
    const plat::TBrush &Brush() const { return FBrush; }
    void SetBrush(const plat::TBrush &brush);
    int RowGap() const { return FRowGap; }
    // Kept within kRowGapLimit either way (a stored value too).
    void SetRowGap(int value);
    static constexpr int kRowGapLimit = 1000;
    // The pen's width and colour under their stored names.
    uint8_t BevelWidth() const { return uint8_t(FPen.Width()); }
    void SetBevelWidth(uint8_t value);
    plat::TColor BevelColor() const { return FPen.Color(); }
    void SetBevelColor(plat::TColor value);
    // Font size at 100 %; the zoom commands set Font.Size from it.
    double ImsiFontSize() const { return FImsiFontSize; }
    void SetImsiFontSize(double value);

    // ---- layout and drawing
    // Lines counted at the last paint or rendering.
    uint16_t LineCount() const { return FLineCount; }
    // The text's own size: the widest line (measured as the list always
    // did) plus Font.Size div 3, and the lines with the row gaps between
    // them plus Font.Size div 3. Empty for no lines.
    QSize TextSize() const;
    // With AutoSize, the bounds take TextSize (no lines: nothing changes).
    void AdjustBounds();
    // The one drawing routine: background when opaque, then the lines,
    // left at the inset, right-aligned at Width - inset, centred at Width / 2.
    void DrawToCanvas(plat::Canvas &canvas);
    void Paint(plat::Canvas &canvas) override;
    // The box and the lines as drawn, past the box where they run on: the
    // screen shows what the print draws whole.
    QRect PaintRect() const override;
    // The object's own metafile at its size (owned by the object).
    const plat::Metafile &RenderToMetafile();
    // The list at its own size stretched onto target.
    void DrawStretched(plat::Canvas &canvas, const QRect &target);
    void DrawOnSheet(plat::Canvas &canvas, const QRect &target, const SheetDrawContext &context) override;
    // Font at the zoom from ImsiFontSize (taken from the font first when it
    // is 0).
    void ApplyZoomFont(int zoomPercent) override;
    void ViewAt100(plat::WriteView &view) const override;
    bool FontFollowsZoom() const override { return true; }
    // A missing ImsiFontSize from the font as shown at shownZoom.
    void KeepSizesAt100(int shownZoom) override;

    // ---- print and preview steps
    // The size at 100 %.
    SheetRestore HoldFontsAt100() override;
    bool KeepsPlaceWhenFontsZoom() const override { return true; }

    // ---- style bar
    bool SetTextAlignment(int alignment) override { SetAlignMent(TAlignment(alignment)); return true; }
    bool SetTextColor(plat::TColor color) override { Font().SetColor(color); return true; }
    plat::TFont *StyleFont() override { return &Font(); }
    // AutoSize on, the change, a repaint, AutoSize off.
    void FitTextOnce(const std::function<void()> &change) override;
    bool SetFontName(const QString &name, const FontCommandRules &rules) override;
    bool SetFontSize(int size, int shown, const FontCommandRules &rules) override;
    bool AssignFont(const plat::TFont &font, int size, const FontCommandRules &rules) override;

protected:
    void notification(plat::Component *c, plat::Operation op) override;

private:
    void countLines() { FLineCount = uint16_t(std::min<qsizetype>(FWWTMemo.size(), 0xFFFF)); }

    TAlignment FAlignment = taLeftJustify;
    plat::ComponentRef FFocusControl;
    bool FParentFont = true;
    bool FParentShowHint = true;
    bool FTransparent = true;
    QString FCaption;
    QStringList FWWTMemo;
    bool FAutoSize = false;
    plat::TPen FPen;
    plat::TBrush FBrush;
    int FRowGap = 0;
    double FImsiFontSize = 0;

    uint16_t FLineCount = 0;
    plat::Metafile FMetafile;
};

// Registers TQV_MPListBox as a stream class.
void RegisterMPListBoxClass();
