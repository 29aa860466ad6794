#include "desktop/EnterKeyFilter.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// Return and Enter run onEnter and go no further.
class EnterKeyFilter : public QObject {
public:
    EnterKeyFilter(QComboBox *box, std::function<void()> onEnter) : QObject(box), m_box(box), m_onEnter(std::move(onEnter)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                event->accept();
                // The item of the text typed becomes the current one, so that
                // the box, when its edit loses the focus, does not report it
                // as a choice and run the command again.
                const int at = m_box->findText(m_box->currentText());
                if (at >= 0 && at != m_box->currentIndex()) {
                    const QSignalBlocker block(m_box);
                    m_box->setCurrentIndex(at);
                }
                m_onEnter();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox *m_box;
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

void RunOnChoiceOrEnter(QComboBox *box, std::function<void()> command)
{
    QObject::connect(box, qOverload<int>(&QComboBox::activated), box, [command](int) { command(); });
    RunOnEnter(box, std::move(command));
}
