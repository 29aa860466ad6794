#pragma once
// Panel that paints a scaled thumbnail of a label sheet from its stock
// record: the page, every label cell in the stock's shape, an optional
// background picture, the labels per sheet in large type and the stock code
// near the bottom.
#include "platform/Events.h"
#include "platform/Graphics.h"
#include "sheet/LabelSize.h"
#include "sheet/SheetPicture.h"

#include <QWidget>

namespace plat {
class Canvas;
}

class TQV_LabelCode : public QWidget {
    Q_OBJECT
public:
    enum TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };

    explicit TQV_LabelCode(QWidget *parent = nullptr);

    // Panel ----------------------------------------------------------------
    plat::TColor Color() const { return FColor; }
    void SetColor(plat::TColor color);
    // On: the panel leaves its background to the parent (no colour fill).
    bool ParentBackground() const { return FParentBackground; }
    void SetParentBackground(bool on);
    TPanelBevel BevelInner() const { return FBevelInner; }
    void SetBevelInner(TPanelBevel bevel);
    TPanelBevel BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TPanelBevel bevel);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int width);

    // Thumbnail ------------------------------------------------------------
    plat::TFont &Font() { return FFont; }
    const plat::TFont &Font() const { return FFont; }

    plat::TColor LineColor() const { return FLineColor; } // stored only
    bool DrawFlag() const { return FDrawFlag; }
    void SetDrawFlag(bool flag);
    // The sheet shown; callers fill it field by field and repaint.
    TLabelSize LabelSize;
    plat::TPen &Pen() { return FPen; }
    void SetPen(const plat::TPen &pen) { FPen.Assign(pen); }
    // Its colour is replaced by LabelSize.Color when drawing.
    plat::TBrush &Brush() { return FBrush; }
    void SetBrush(const plat::TBrush &brush) { FBrush.Assign(brush); }
    plat::TBrush &BrushLabelCnt() { return FBrushLabelCnt; }
    void SetBrushLabelCnt(const plat::TBrush &brush) { FBrushLabelCnt.Assign(brush); }
    // A change repaints the thumbnail.
    plat::TBrush &BrushLabelCode() { return FBrushLabelCode; }
    void SetBrushLabelCode(const plat::TBrush &brush) { FBrushLabelCode.Assign(brush); }
    uint16_t LabelMargin() const { return FLabelMargin; }
    void SetLabelMargin(uint16_t margin);
    uint16_t FontLabelCntRatio() const { return FFontLabelCntRatio; }
    void SetFontLabelCntRatio(uint16_t ratio);
    bool OutLabelCntFlag() const { return FOutLabelCntFlag; }
    void SetOutLabelCntFlag(bool flag);
    uint16_t FontLabelCodeRatio() const { return FFontLabelCodeRatio; }
    bool OutLabelCodeFlag() const { return FOutLabelCodeFlag; }
    void SetOutLabelCodeFlag(bool flag);
    plat::TColor LabelCodeColor() const { return FLabelCodeColor; }
    void SetLabelCodeColor(plat::TColor color);
    const SheetImage &BackImage() const { return FBackImage; }
    void SetBackImage(const SheetPicture &picture);

    // Repaints.
    void StyleChanged() { update(); }

    // The thumbnail on a canvas of the panel's size (nothing when DrawFlag
    // is off).
    void DrawLabelSheet(plat::Canvas &canvas);

    plat::TNotifyEvent OnMouseDown;
    plat::TNotifyEvent OnMouseUp;
    plat::TNotifyEvent OnClick;
    plat::TNotifyEvent OnDblClick;
    // Fired after the repaint; the cursor is the hand while inside.
    plat::TNotifyEvent OnMouseEnter;
    plat::TNotifyEvent OnMouseLeave;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    plat::TColor FColor = plat::clBtnFace;
    bool FParentBackground = false;
    TPanelBevel FBevelInner = bvNone;
    TPanelBevel FBevelOuter = bvRaised;
    int FBevelWidth = 1;

    plat::TFont FFont;
    plat::TColor FLineColor = 0;
    bool FDrawFlag = true;
    plat::TPen FPen;
    plat::TBrush FBrush;
    plat::TBrush FBrushLabelCnt;
    plat::TBrush FBrushLabelCode;
    uint16_t FLabelMargin = 1;
    uint16_t FFontLabelCntRatio = 40;
    bool FOutLabelCntFlag = true;
    uint16_t FFontLabelCodeRatio = 10;
    bool FOutLabelCodeFlag = true;
    plat::TColor FLabelCodeColor = 0;
    SheetImage FBackImage;
    bool FPressed = false;
};
