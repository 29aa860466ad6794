#pragma once
// The free shape: lines, rectangles, rounded rectangles, ellipses,
// triangles, slanted figures, regular polygons, a cross, a star and a block
// arrow, drawn with the object's own pen and brush inside its bounds.
#include "objects/QV_TextEdit.h" // TDragMode and its names
#include "platform/Align.h"
#include "platform/GraphicControl.h"
#include "platform/Metafile.h"
#include "sheet/ObjectStyle.h"
#include "sheet/SheetObject.h"

#include <QPolygon>

enum TQVMultiShapeType : uint8_t {
    mstLine, mstDLine, mstVLine, mstSquare, mstRoundRect, mstRoundSquare, mstRectangle, mstEllipse,
    mstCircle, mstTriAngle, mstTriAngleLean, mstRectLean, mstRectLeanMid, mstRectLeanCenter, mstFive,
    mstSix, mstOctopus, mstCross, mstLove, mstPolygon, mstStar, mstArrow
};
const QStringList &multiShapeTypeNames();

enum TStartType : uint8_t { spTop, spRight, spBottom, spLeft };
const QStringList &startTypeNames();
// The side a line or triangle starts from after a quarter turn.
TStartType TurnedStartSide(TStartType side, bool toLeft);

// What a free shape draws in its own pixels, given its kind, start side, size,
// pen width and figure values.
struct OstrelShapeSpec {
    TQVMultiShapeType shape = mstLine;
    TStartType startType = spTop;
    int width = 0, height = 0;
    int penWidth = 0;
    int angle = 0;
    int start = 0;
    int polygonNo = 5;
    int arrowHeadWidth = 3, arrowBodyWidth = 5;
    bool linePosTop = false;
};

struct OstrelOutline {
    enum Kind : uint8_t { Line, Rectangle, RoundRect, Ellipse, Polygon };
    Kind kind = Line;
    // Line: from and to; Rectangle, RoundRect, Ellipse: the corners (left,
    // top) and (right, bottom) as the canvas takes them; Polygon: the corners
    // in order.
    QPolygon points;
    int corner = 0;             // RoundRect: width and height of the corner ellipse
    bool penColourFill = false; // the brush turns solid in the pen's colour
    bool buffered = false;      // drawn through the point buffer
};

// The outline of a free shape. Sizes, pen widths and depths beyond any label
// (a damaged document) are cut first, so that no coordinate overflows.
OstrelOutline ostrelOutline(const OstrelShapeSpec &spec);

class TQV_OstrelShape : public plat::GraphicControl, public ISheetObject, public IStyledObject, public AlignProperty,
                        public DragProperties, public MpPlaceProperties {
public:
    explicit TQV_OstrelShape(plat::Component *owner = nullptr);
    ~TQV_OstrelShape() override;

    QString className() const override { return QStringLiteral("TQV_OstrelShape"); }
    // The control's properties, then StartType (spTop), Angle (0), Start,
    // Align, Brush.*, DragCursor, DragMode, Enabled, ParentShowHint, Pen.*,
    // Shape (mstLine), ShowHint, Visible, LockFlag (False), mpLeft, mpTop,
    // mpHeight, mpWidth, LinePosTop (True), PolygonNo (5), ArrowHeadWidth (3),
    // ArrowBodyWidth (5).
    const plat::PropertyList &publishedProperties() const override;

    // ---- published
    TStartType StartType() const { return FStartType; }
    void SetStartType(TStartType value);
    // Degrees 0..360 (16 bits).
    int Angle() const { return FAngle; }
    void SetAngle(int value);
    int Start() const { return FStart; }
    void SetStart(int value);
    plat::TBrush &Brush() { return FBrush; }
    const plat::TBrush &Brush() const { return FBrush; }
    void SetBrush(const plat::TBrush &brush) { FBrush.Assign(brush); }
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool v) { FParentShowHint = v; }
    plat::TPen &Pen() { return FPen; }
    const plat::TPen &Pen() const { return FPen; }
    void SetPen(const plat::TPen &pen) { FPen.Assign(pen); }
    TQVMultiShapeType Shape() const { return FShape; }
    void SetShape(TQVMultiShapeType value);
    bool LockFlag() const { return FLockFlag; }
    void SetLockFlag(bool v) { FLockFlag = v; }
    bool LinePosTop() const { return FLinePosTop; }
    void SetLinePosTop(bool v) { FLinePosTop = v; }
    int PolygonNo() const { return FPolygonNo; }
    // When different: stored, clamped to 5..10, repainted.
    void SetPolygonNo(int value);
    int ArrowHeadWidth() const { return FArrowHeadWidth; }
    // When different: below 3 stored as 3, repainted.
    void SetArrowHeadWidth(int value);
    int ArrowBodyWidth() const { return FArrowBodyWidth; }
    void SetArrowBodyWidth(int value);

    // The change handler of Pen and Brush: repaints.
    void StyleChanged();

    // ---- drawing
    void Paint(plat::Canvas &canvas) override;
    // Draws the shape at the canvas origin in the object's size.
    void DrawToCanvas(plat::Canvas &canvas);
    // What ostrelOutline is given for this object.
    OstrelShapeSpec OutlineSpec() const;
    // The object's own metafile at its own size (owned by the object).
    const plat::Metafile &RenderToMetafile();
    // The 21 points the last polygon kind drawn filled.
    const QPolygon &PointBuffer() const { return FPoints; }

    // ---- work label
    void ZoomRelaidOut() override { setTag(0); }
    void DrawOnSheet(plat::Canvas &canvas, const QRect &target, const SheetDrawContext &context) override;
    void DrawComposed(plat::Canvas &canvas, const QRect &target, const SheetComposeContext &context) override;

    // ---- style bar: the brush becomes solid in the fill colour; pen.
    void SetStyleFillColor(plat::TColor color) override;
    plat::TPen &StylePen() override { return FPen; }
    const plat::TPen &StylePen() const override { return FPen; }

    // ---- quarter turn and style bar: lines and triangles move their start
    // side; the bar shows the colours and the kind.
    QuarterTurnResult TurnQuarter(bool toLeft, const QuarterTurnRules &rules) override;
    StyleBarLook StyleBarShows() const override;

private:
    TStartType FStartType = spTop;
    int FAngle = 0;
    int FStart = 16;
    plat::TBrush FBrush;
    bool FParentShowHint = true;
    plat::TPen FPen;
    TQVMultiShapeType FShape = mstLine;
    bool FLockFlag = false;
    bool FLinePosTop = false;
    int FPolygonNo = 5;
    int FArrowHeadWidth = 3;
    int FArrowBodyWidth = 5;
    QPolygon FPoints = QPolygon(21);
    plat::Metafile FMetafile;
};

// Registers TQV_OstrelShape as a stream class.
void RegisterOstrelShapeClass();
