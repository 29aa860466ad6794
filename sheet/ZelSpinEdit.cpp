/*
 * Integer spin box that turns its own min and max fields into the widget's range after each
 * change, and fires mouse enter and leave notifications after the base handling.
 */
#include "sheet/ZelSpinEdit.h"

#include <limits>

TZelSpinEdit::TZelSpinEdit(QWidget *parent)
    : QSpinBox(parent)
{
    setProperty("vlClassName", QStringLiteral("TZelSpinEdit"));
    applyBounds();
}

void TZelSpinEdit::SetMinValue(int v)
{
    FMinValue = v;
    applyBounds();
}

void TZelSpinEdit::SetMaxValue(int v)
{
    FMaxValue = v;
    applyBounds();
}

void TZelSpinEdit::applyBounds()
{
    // Equal bounds open the whole int range; otherwise a max below the min is raised to it, so min
    // 5 and max 2 give the range 5 to 5.
    if (FMinValue == FMaxValue)
        setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    else
        setRange(FMinValue, std::max(FMinValue, FMaxValue));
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
