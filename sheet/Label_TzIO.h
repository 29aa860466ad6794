#pragma once
// Label that reports the mouse entering and leaving it.
#include "platform/Events.h"

#include <QLabel>

class TLabel_TzIO : public QLabel {
    Q_OBJECT
public:
    explicit TLabel_TzIO(QWidget *parent = nullptr);

    // Fired with the control as sender after the base class has handled the
    // mouse entering or leaving it.
    plat::TNotifyEvent OnMouseEnter;
    plat::TNotifyEvent OnMouseLeave;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};
