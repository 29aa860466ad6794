#include "desktop/EnterKeyFilter.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

EnterKeyFilter::EnterKeyFilter(QObject *parent, std::function<void()> onEnter)
    : QObject(parent), m_onEnter(std::move(onEnter))
{
}

bool EnterKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            event->accept();
            m_onEnter();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void RunOnEnter(QComboBox *box, std::function<void()> onEnter)
{
    auto *filter = new EnterKeyFilter(box, std::move(onEnter));
    box->installEventFilter(filter);
    if (QLineEdit *edit = box->lineEdit())
        edit->installEventFilter(filter);
}
