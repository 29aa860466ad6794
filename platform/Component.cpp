/*
 * Keeps owner lists and two-way free-notification links consistent. Inserting or removing a
 * component notifies the owner, whose base notification passes the event on to its other owned
 * components. A destructor first notifies and unlinks every linked component, then frees its owned
 * ones, then leaves its owner.
 */
#include "platform/Component.h"

namespace plat {

Component::Component(Component *owner)
{
    if (owner)
        owner->insertComponent(this);
}

Component::~Component()
{
    m_destroying = true;
    // Tell every component that asked; each removes its link to us.
    while (!m_freeNotifies.isEmpty()) {
        // Each link is held on both sides; dropping the far side first lets the handler find the
        // link already gone.
        Component *c = m_freeNotifies.takeLast();
        c->m_freeNotifies.removeAll(this);
        c->notification(this, Operation::Remove);
    }
    destroyComponents();
    if (m_owner)
        m_owner->removeComponent(this);
}

void Component::insertComponent(Component *c)
{
    if (!c || c->m_owner == this)
        return;
    if (c->m_owner)
        c->m_owner->removeComponent(c);
    m_components.append(c);
    c->m_owner = this;
    notification(c, Operation::Insert);
}

void Component::removeComponent(Component *c)
{
    if (!c || c->m_owner != this)
        return;
    notification(c, Operation::Remove);
    m_components.removeOne(c);
    c->m_owner = nullptr;
}

void Component::destroyComponents()
{
    while (!m_components.isEmpty()) {
        Component *c = m_components.last();
        // Detaching first leaves the child without an owner, so its destructor does not remove it
        // a second time.
        removeComponent(c);
        delete c;
    }
}

void Component::notification(Component *c, Operation op)
{
    // A removed component loses its free-notification link with this one in both directions.
    if (op == Operation::Remove && c)
        removeFreeNotification(c);
    // Copy: a handler may free components.
    const QList<Component *> owned = m_components;
    for (Component *child : owned)
        if (child != c && m_components.contains(child))
            child->notification(c, op);
}

Component *Component::findComponent(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    for (Component *c : m_components)
        if (c->name().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void Component::freeNotification(Component *c)
{
    if (!c || c == this || m_freeNotifies.contains(c))
        return;
    m_freeNotifies.append(c);
    c->m_freeNotifies.append(this);
}

void Component::removeFreeNotification(Component *c)
{
    if (!c)
        return;
    m_freeNotifies.removeAll(c);
    c->m_freeNotifies.removeAll(this);
}

} // namespace plat
