#pragma once
// A panel that paints a picture inside a coloured inner rectangle: the
// sample wizard's thumbnails and the colour swatches of the text box dialog.
#include "platform/Color.h"
#include "platform/Events.h"
#include "sheet/PanelBevels.h"

#include <QImage>
#include <QString>
#include <QWidget>

namespace plat {
class Canvas;
}

class TQV_SampleLabel : public QWidget {
    Q_OBJECT
public:
    explicit TQV_SampleLabel(QWidget *parent = nullptr);

    // Panel ------------------------------------------------------------------
    PanelBevel BevelInner() const { return FBevelInner; }
    void SetBevelInner(PanelBevel bevel);
    PanelBevel BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(PanelBevel bevel);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int width);
    // A one-pixel black frame inside the bevels' area (single border).
    bool SingleBorder() const { return FSingleBorder; }
    void SetSingleBorder(bool on);
    plat::TColor Color() const { return FColor; }
    void SetColor(plat::TColor color);

    // Cell -------------------------------------------------------------------
    plat::TColor BGColorLabel() const { return FBGColorLabel; }
    void SetBGColorLabel(plat::TColor color);
    plat::TColor BevelLTColor() const { return FBevelLTColor; }
    plat::TColor BevelRBColor() const { return FBevelRBColor; }
    uint16_t LabelMargin() const { return FLabelMargin; }
    void SetLabelMargin(uint16_t margin);
    const QImage &SampleImage() const { return FSampleImage; }
    // Copies the picture; no repaint.
    void SetSampleImage(const QImage &image) { FSampleImage = image; }
    uint16_t SampleDrawRatio() const { return FSampleDrawRatio; }
    void SetSampleDrawRatio(uint16_t ratio);
    const QString &SampleFileName() const { return FSampleFileName; }
    void SetSampleFileName(const QString &name) { FSampleFileName = name; }

    // Repaints the cell.
    void StyleChanged() { update(); }
    // The inner rectangle in BGColorLabel and the picture fitted into it.
    void DrawSample(plat::Canvas &canvas);
    // Repaints done so far (a value set to what it was causes none).
    int repaintRequests() const { return m_repaints; }

    plat::TNotifyEvent OnClick;
    plat::TNotifyEvent OnMouseEnter;
    plat::TNotifyEvent OnMouseLeave;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void changed();

    PanelBevel FBevelInner = PanelBevel::None;
    PanelBevel FBevelOuter = PanelBevel::Raised;
    int FBevelWidth = 1;
    bool FSingleBorder = false;
    plat::TColor FColor = plat::clBtnFace;
    plat::TColor FBGColorLabel = plat::clWhite;
    plat::TColor FBevelLTColor = plat::clBtnHighlight;
    plat::TColor FBevelRBColor = plat::clBtnShadow;
    uint16_t FLabelMargin = 1;
    QImage FSampleImage;
    uint16_t FSampleDrawRatio = 98;
    QString FSampleFileName;
    int m_repaints = 0;
};
