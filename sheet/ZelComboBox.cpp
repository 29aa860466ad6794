/*
 * Combo box that tags itself with a class-name property and, after the base handling, fires its
 * mouse enter and leave notifications.
 */
#include "sheet/ZelComboBox.h"

TZelComboBox::TZelComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setProperty("vlClassName", QStringLiteral("TZelComboBox"));
}

void TZelComboBox::enterEvent(QEnterEvent *event)
{
    QComboBox::enterEvent(event);
    plat::fire(OnMouseEnter, this);
}

void TZelComboBox::leaveEvent(QEvent *event)
{
    QComboBox::leaveEvent(event);
    plat::fire(OnMouseLeave, this);
}
