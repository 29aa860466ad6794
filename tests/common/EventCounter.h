#pragma once
// Counts the events of one type that reach the objects it is installed on.
#include <QEvent>
#include <QObject>

namespace testenv {

class EventCounter : public QObject {
public:
    explicit EventCounter(QEvent::Type type) : m_type(type) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        count += e->type() == m_type;
        return false;
    }
    int count = 0;

private:
    QEvent::Type m_type;
};

} // namespace testenv
