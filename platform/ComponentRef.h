#pragma once
// A reference property to another component (FocusControl, PopupMenu,
// DataSource): its holder asks to be told when the component is freed and
// forgets it in its notification.
#include "platform/Component.h"

namespace plat {

class ComponentRef {
public:
    Component *get() const { return m_target; }
    void set(Component *holder, Component *target)
    {
        m_target = target;
        if (target)
            target->freeNotification(holder);
    }
    // For the holder's notification: drops the reference to a freed component.
    void forget(Component *freed, Operation op)
    {
        if (op == Operation::Remove && freed == m_target)
            m_target = nullptr;
    }

private:
    Component *m_target = nullptr;
};

} // namespace plat
