/*
 * Forwards the button's mouse entering and leaving to its OnMouseEnter and OnMouseLeave handlers,
 * after the base handling.
 */
#include "sheet/Tz_BitBtn.h"

TTz_BitBtn::TTz_BitBtn(QWidget *parent)
    : QPushButton(parent)
{
    setProperty("vlClassName", QStringLiteral("TTz_BitBtn"));
}

void TTz_BitBtn::enterEvent(QEnterEvent *event)
{
    QPushButton::enterEvent(event);
    plat::fire(OnMouseEnter, this);
}

void TTz_BitBtn::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    plat::fire(OnMouseLeave, this);
}
