#pragma once
// Panel with a tiled, gradient or self-lightening background and shaded
// bevel lines; optionally shows the hand cursor while the mouse is over it.
#include "platform/Color.h"
#include "platform/Events.h"

#include <QImage>
#include <QWidget>

class TQV_Panel : public QWidget {
    Q_OBJECT
public:
    // Kept inside the class: the gradient box has enumerations of the same
    // names with other values.
    enum TLayOutStyle { lsNone, lsTile, lsGradient, lsAutoGradient };
    enum TGradientStyle { gsTopToBottom, gsLeftToRight };
    enum TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };

    explicit TQV_Panel(QWidget *parent = nullptr);

    // Base panel -------------------------------------------------------------
    plat::TColor Color() const { return FColor; }
    void SetColor(plat::TColor color);
    TPanelBevel BevelInner() const { return FBevelInner; }
    void SetBevelInner(TPanelBevel bevel);
    TPanelBevel BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TPanelBevel bevel);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int width);
    const QString &Caption() const { return FCaption; }
    void SetCaption(const QString &caption);

    // Background -------------------------------------------------------------
    TLayOutStyle LayOutStyle() const { return FLayOutStyle; }
    void SetLayOutStyle(TLayOutStyle style);
    TGradientStyle GradientStyle() const { return FGradientStyle; }
    void SetGradientStyle(TGradientStyle style);
    const QImage &TileBitmap() const { return FTileBitmap; }
    void SetTileBitmap(const QImage &bitmap);
    plat::TColor GradientStartColor() const { return FGradientStartColor; }
    void SetGradientStartColor(plat::TColor color);
    plat::TColor GradientEndColor() const { return FGradientEndColor; }
    void SetGradientEndColor(plat::TColor color);
    plat::TColor GradBevelUpColor() const { return FGradBevelUpColor; }
    void SetGradBevelUpColor(plat::TColor color);
    plat::TColor GradBevelDownColor() const { return FGradBevelDownColor; }
    void SetGradBevelDownColor(plat::TColor color);
    bool MouseFlag() const { return FMouseFlag; }
    void SetMouseFlag(bool flag) { FMouseFlag = flag; }

    // Fired after a repaint; the cursor returns to the default on leave.
    plat::TNotifyEvent OnMouseEnter;
    plat::TNotifyEvent OnMouseLeave;

    // Each channel ch becomes ch + Round((255 - ch) * min(percent, 100) / 100).
    static plat::TColor Lighten(plat::TColor color, int percent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void paintBasePanel(QPainter &p);

    plat::TColor FColor = plat::clBtnFace;
    TPanelBevel FBevelInner = bvNone;
    TPanelBevel FBevelOuter = bvRaised;
    int FBevelWidth = 1;
    QString FCaption;
    TLayOutStyle FLayOutStyle = lsNone;
    TGradientStyle FGradientStyle = gsTopToBottom;
    QImage FTileBitmap;
    plat::TColor FGradientStartColor = plat::clBlack;
    plat::TColor FGradientEndColor = plat::clBlack;
    plat::TColor FGradBevelUpColor = plat::clBlack;
    plat::TColor FGradBevelDownColor = plat::clBlack;
    bool FMouseFlag = false;
};
