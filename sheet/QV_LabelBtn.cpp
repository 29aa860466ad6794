/*
 * Push button that hands Qt's mouse handling on to plat notify events. Entering repaints at once,
 * fires OnMouseEnter and shows the hand cursor. Leaving repaints, fires OnMouseLeave and unsets
 * the cursor. Press and release fire their events after QPushButton's own handling.
 */
#include "sheet/QV_LabelBtn.h"

#include <QMouseEvent>

TQV_LabelBtn::TQV_LabelBtn(QWidget *parent)
    : QPushButton(parent)
{
    setProperty("vlClassName", QStringLiteral("TQV_LabelBtn"));
    // A plain button: Enter in a dialog's edit must not press it.
    setAutoDefault(false);
    QFont f = font();
    f.setFamily(QStringLiteral("Arial"));
    setFont(f);
    resize(75, 25);
    // OnClick follows clicked, so it fires only for a completed click or a keyboard press, not for
    // a press dragged off the button.
    connect(this, &QPushButton::clicked, this, [this] { plat::fire(OnClick, this); });
}

void TQV_LabelBtn::enterEvent(QEnterEvent *event)
{
    QPushButton::enterEvent(event);
    repaint();
    plat::fire(OnMouseEnter, this);
    setCursor(Qt::PointingHandCursor);
}

void TQV_LabelBtn::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    repaint();
    plat::fire(OnMouseLeave, this);
    unsetCursor();
}

void TQV_LabelBtn::mousePressEvent(QMouseEvent *event)
{
    QPushButton::mousePressEvent(event);
    plat::fire(OnMouseDown, this);
}

void TQV_LabelBtn::mouseReleaseEvent(QMouseEvent *event)
{
    QPushButton::mouseReleaseEvent(event);
    plat::fire(OnMouseUp, this);
}
