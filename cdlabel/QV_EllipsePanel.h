#pragma once
// A round thumbnail cell: a panel that stretches its picture inside its bevel,
// draws a ring round it and is clipped to an ellipse.
#include "platform/Color.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace sorvane {

class TQV_EllipsePanel : public QWidget {
public:
    explicit TQV_EllipsePanel(QWidget *parent = nullptr);

    // The thumbnail; assigning copies it.
    const QImage &SampleImage() const { return FSampleImage; }
    void SetSampleImage(const QImage &image);
    bool BevelFlag() const { return FBevelFlag; }
    void SetBevelFlag(bool value);
    plat::TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(plat::TColor value);
    bool SelectFlag() const { return FSelectFlag; }
    void SetSelectFlag(bool value);
    const QString &SampleFileName() const { return FSampleFileName; }
    void SetSampleFileName(const QString &value);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int value);

    std::function<void(TQV_EllipsePanel *)> OnClick;
    std::function<void(TQV_EllipsePanel *)> OnMouseEnter;
    std::function<void(TQV_EllipsePanel *)> OnMouseLeave;

    // Draws the cell as Paint does.
    void Paint(QPainter &p);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void updateRegion();

    QImage FSampleImage;
    bool FBevelFlag = false;
    plat::TColor FShadowColor = plat::clGray;
    bool FSelectFlag = false;
    QString FSampleFileName;
    int FBevelWidth = 1;
};

} // namespace sorvane
