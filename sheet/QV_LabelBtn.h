#pragma once
// Push button that carries the geometry of a label stock and shows the hand
// cursor while the mouse is over it.
#include "platform/Events.h"
#include "sheet/LabelSize.h"

#include <QPushButton>

class TQV_LabelBtn : public QPushButton {
    Q_OBJECT
public:
    explicit TQV_LabelBtn(QWidget *parent = nullptr);

    // The stock the button stands for; callers fill it field by field.
    TLabelSize LabelSize;

    plat::TNotifyEvent OnMouseDown;
    plat::TNotifyEvent OnMouseUp;
    plat::TNotifyEvent OnClick;
    // Fired after the repaint; the cursor is the hand while inside.
    plat::TNotifyEvent OnMouseEnter;
    plat::TNotifyEvent OnMouseLeave;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
