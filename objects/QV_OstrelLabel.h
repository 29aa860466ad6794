#pragma once
// The curved label: two lines of text laid along a circle or ellipse (the
// first over the top, the second under the bottom), or set straight and then
// bent (slanted, arched or waved) as a picture.
#include "objects/ControlProperties.h"
#include "platform/GraphicControl.h"
#include "platform/Metafile.h"
#include "sheet/SheetObject.h"

#include <QByteArray>
#include <QImage>
#include <QStringList>

// Path styles: 1 to 3 lay the lines on arcs, 0 and 4 to 9 bend a picture.
enum TStyle : uint8_t { alNone, alUpRight, alDownRight, alAllRight, alUpDown, alDownUp, alMidUp, alMidDown, alWaveDown, alWaveUp };
const QStringList &ostrelStyleNames(); // "alNone" ... "alWaveUp"

// The picture a curved label keeps only to store it (its Bitmap).
struct TStoredBitmap {
    QByteArray Data;
};

class TQV_OstrelLabel : public plat::GraphicControl, public ISheetObject, public AlignProperty, public ParentColorProperty {
public:
    explicit TQV_OstrelLabel(plat::Component *owner = nullptr);
    ~TQV_OstrelLabel() override;

    QString className() const override { return QStringLiteral("TQV_OstrelLabel"); }
    // The control's properties, then Line1, Line2, Style (alAllRight), HalfR,
    // HalfX, HalfY (170), Gap, Bitmap.Data, GuideLine (True), Scale, ScaleX,
    // ScaleY, FontImsiSize, Line1Font.*, Line2Font.*, Line1FontImsiSize,
    // Line2FontImsiSize, Align, Color, Enabled, Font.*, ParentColor,
    // ParentFont, ParentShowHint, Visible, Autoo, Autooo.
    const plat::PropertyList &publishedProperties() const override;

    // ---- published
    const QString &Line1() const { return FLine1; }
    void SetLine1(const QString &value);
    const QString &Line2() const { return FLine2; }
    void SetLine2(const QString &value);
    TStyle Style() const { return FStyle; }
    void SetStyle(TStyle value);
    int HalfR() const { return FHalfR; }
    // Stores into HalfR, HalfX and HalfY; repaints when it differs.
    void SetHalfR(int value);
    int HalfX() const { return FHalfX; }
    void SetHalfX(int value);
    int HalfY() const { return FHalfY; }
    void SetHalfY(int value);
    int Gap() const { return FGap; }
    void SetGap(int value) { FGap = value; }
    // Stored only: the bytes of a picture that came with a document.
    const QByteArray &BitmapData() const { return FBitmap.Data; }
    void SetBitmapData(const QByteArray &bytes) { FBitmap.Data = bytes; }
    bool GuideLine() const { return FGuideLine; }
    void SetGuideLine(bool value);
    double Scale() const { return FScale; }
    // Stores into all three scales.
    void SetScale(double value);
    double ScaleX() const { return FScaleX; }
    void SetScaleX(double value) { FScaleX = value; }
    double ScaleY() const { return FScaleY; }
    void SetScaleY(double value) { FScaleY = value; }
    const QString &FontImsiSize() const { return FFontImsiSize; }
    void SetFontImsiSize(const QString &value) { FFontImsiSize = value; }
    plat::TFont &Line1Font() { return FLine1Font; }
    const plat::TFont &Line1Font() const { return FLine1Font; }
    void SetLine1Font(const plat::TFont &font);
    plat::TFont &Line2Font() { return FLine2Font; }
    const plat::TFont &Line2Font() const { return FLine2Font; }
    void SetLine2Font(const plat::TFont &font);
    const QString &Line1FontImsiSize() const { return FLine1FontImsiSize; }
    void SetLine1FontImsiSize(const QString &value);
    const QString &Line2FontImsiSize() const { return FLine2FontImsiSize; }
    void SetLine2FontImsiSize(const QString &value);
    // A size at 100 % kept as text (FontImsiSize, the lines'); 0 when it is
    // not a number above 0.
    static double SizeOfText(const QString &text);
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool v) { FParentFont = v; }
    bool ParentShowHint() const { return FParentShowHint && !ShowHint(); }
    void SetParentShowHint(bool v) { FParentShowHint = v; }
    bool Autoo() const { return FAutoo; }
    void SetAutoo(bool v) { FAutoo = v; }
    bool Autooo() const { return FAutooo; }
    void SetAutooo(bool v) { FAutooo = v; }

    // ---- drawing
    // The characters of a line (a two-byte character of code page 949 is one).
    static QStringList SplitCharacters(const QString &text);
    // Lays the lines out on a canvas of Round(Width x fx) x Round(Height x fy)
    // logical units: the one drawing routine of the object. Arc styles set
    // LaidRadius.
    void DrawCurved(plat::Canvas &canvas, double fx, double fy);
    // The dotted guide ellipses and axes of the last arc layout.
    void DrawGuide(plat::Canvas &canvas);
    // The radius of the last arc layout.
    int LaidRadius() const { return FLaidRadius; }
    // On screen: the layout at scale 1 and, for the arc styles with
    // GuideLine, the guide.
    void Paint(plat::Canvas &canvas) override;
    // The object's own metafile at its size: the layout at ScaleX and
    // ScaleY stretched over it (owned by the object).
    const plat::Metafile &RenderToMetafile();
    bool ArcStyle() const { return FStyle >= alUpRight && FStyle <= alAllRight; }

    // ---- work label
    // Fonts at the zoom from the sizes at 100 % (taken from the fonts first
    // when they are empty).
    void ApplyZoomFont(int zoomPercent) override;
    void ViewAt100(plat::WriteView &view) const override;
    bool FontFollowsZoom() const override { return true; }
    // Under artAndCurvedText: the size box's size shown at the zoom, the size
    // at 100 % kept as the hint; the font dialog's font.
    bool SetFontSize(int size, int shown, const FontCommandRules &rules) override;
    bool AssignFont(const plat::TFont &font, int size, const FontCommandRules &rules) override;
    // The lines' missing sizes at 100 % from their fonts as shown at
    // shownZoom; Font's from the hint (a CD surface keeps it there), or else
    // from Font as shown.
    void KeepSizesAt100(int shownZoom) override;
    // The size at 100 % of a line's font (1 or 2): its Line<n>FontImsiSize,
    // or else the line's font as shown at shownZoom.
    int LineSizeAt100(int line, int shownZoom) const;
    // The lines' font sizes and the three sizes at 100 %.
    SheetRestore HoldFontsAt100() override;
    void DrawOnSheet(plat::Canvas &canvas, const QRect &target, const SheetDrawContext &context) override;

private:
    void drawArcLine(plat::Canvas &canvas, int line, const QString &text, int rx, int ry, int L, int start);
    void drawPicture(plat::Canvas &canvas, int resultW, int resultH, double fx);

    QString FLine1, FLine2;
    TStyle FStyle = alAllRight;
    int FHalfR = 120, FHalfX = 120, FHalfY = 120;
    int FGap = 10;
    TStoredBitmap FBitmap;
    bool FGuideLine = true;
    double FScale = 1.0, FScaleX = 1.0, FScaleY = 1.0;
    QString FFontImsiSize;
    plat::TFont FLine1Font, FLine2Font;
    QString FLine1FontImsiSize, FLine2FontImsiSize;
    bool FParentFont = true;
    bool FParentShowHint = true;
    bool FAutoo = false, FAutooo = false;

    int FCx = 0, FCy = 0;
    // The radius of the last arc layout; HalfR, HalfX and HalfY keep what was
    // read or set, so that a file never depends on where it was drawn.
    int FLaidRadius = 120;
    int FLastTextHeight = 0;
    bool FLineDrawn = false;
    plat::Metafile FMetafile;
};

// Registers TQV_OstrelLabel as a stream class.
void RegisterOstrelLabelClass();
