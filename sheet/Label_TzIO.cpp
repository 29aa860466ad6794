/*
 * A QLabel that records its class name as a property and fires OnMouseEnter and OnMouseLeave after
 * the base handling.
 */
#include "sheet/Label_TzIO.h"

TLabel_TzIO::TLabel_TzIO(QWidget *parent)
    : QLabel(parent)
{
    setProperty("vlClassName", QStringLiteral("TLabel_TzIO"));
}

void TLabel_TzIO::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    plat::fire(OnMouseEnter, this);
}

void TLabel_TzIO::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    plat::fire(OnMouseLeave, this);
}
