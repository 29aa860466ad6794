#pragma once
// A colour swatch of the property dialogs: a lowered frame showing a colour
// that reports clicks; the pointer is a hand over it while it is enabled.
#include "platform/Color.h"

#include <QFrame>
#include <functional>

class QColorDialog;

class ColorSwatch : public QFrame {
public:
    ColorSwatch(QWidget *parent, const QString &name, const QRect &geometry);
    plat::TColor color() const { return m_color; }
    void setColor(plat::TColor color);
    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    plat::TColor m_color = plat::clWhite;
};

// Runs the colour dialog on color (through plat::runModal, so tests can
// answer it); true and the colour chosen on OK.
bool PickColor(QColorDialog &dialog, plat::TColor &color);
// The same from the swatch's colour; on OK the swatch shows the one chosen.
bool PickSwatchColor(QColorDialog &dialog, ColorSwatch &swatch);
