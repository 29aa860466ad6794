#pragma once
// Push button with a picture that reports the mouse entering and leaving it.
#include "platform/Events.h"

#include <QPushButton>

class TTz_BitBtn : public QPushButton {
    Q_OBJECT
public:
    explicit TTz_BitBtn(QWidget *parent = nullptr);

    // Fired with the control as sender after the base class has handled the
    // mouse entering or leaving it.
    plat::TNotifyEvent OnMouseEnter;
    plat::TNotifyEvent OnMouseLeave;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};
