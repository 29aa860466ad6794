#pragma once
// Integer spin edit that reports the mouse entering and leaving it.
#include "platform/Events.h"

#include <QSpinBox>

class TZelSpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit TZelSpinEdit(QWidget *parent = nullptr);

    // The integer spin edit's own bounds: equal bounds (0 and 0 at creation)
    // leave the value unlimited.
    int Value() const { return value(); }
    void SetValue(int v) { setValue(v); }
    int MinValue() const { return FMinValue; }
    void SetMinValue(int v);
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int v);
    int Increment() const { return singleStep(); }
    void SetIncrement(int v) { setSingleStep(v); }

    // Fired with the control as sender after the base class has handled the
    // mouse entering or leaving it.
    plat::TNotifyEvent OnMouseEnter;
    plat::TNotifyEvent OnMouseLeave;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void applyBounds();

    int FMinValue = 0;
    int FMaxValue = 0;
};
