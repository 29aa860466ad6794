#include "sheet/ZelSpinEdit.h"

TZelSpinEdit::TZelSpinEdit(QWidget *parent)
    : QSpinBox(parent)
{
    setProperty("vlClassName", QStringLiteral("TZelSpinEdit"));
}

void TZelSpinEdit::enterEvent(QEnterEvent *event)
{
    QSpinBox::enterEvent(event);
    plat::fire(OnMouseEnter, this);
}

void TZelSpinEdit::leaveEvent(QEvent *event)
{
    QSpinBox::leaveEvent(event);
    plat::fire(OnMouseLeave, this);
}
