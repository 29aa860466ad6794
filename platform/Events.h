#pragma once
// Event handlers of controls: a callable that receives the control that fired.
#include <functional>

class QObject;

namespace plat {

using TNotifyEvent = std::function<void(QObject *Sender)>;

// Calls the handler when one is set.
inline void fire(const TNotifyEvent &event, QObject *sender)
{
    if (event)
        event(sender);
}

} // namespace plat
