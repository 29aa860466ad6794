#include "desktop/EnterKeyFilter.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Return and Enter run onEnter and go no further.
class EnterKeyFilter : public QObject {
public:
    EnterKeyFilter(QObject *parent, std::function<void()> onEnter) : QObject(parent), m_onEnter(std::move(onEnter)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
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

private:
    std::function<void()> m_onEnter;
};

} // namespace

void RunOnEnter(QComboBox *box, std::function<void()> onEnter)
{
    auto *filter = new EnterKeyFilter(box, std::move(onEnter));
    box->installEventFilter(filter);
    if (QLineEdit *edit = box->lineEdit())
        edit->installEventFilter(filter);
}
