#pragma once
// Components with owner-based lifetime: an owner frees what it owns, and a
// component being freed tells those that asked to be notified, so nobody keeps
// a dangling pointer to it.
#include <QList>
#include <QString>
#include <cstdint>

namespace plat {

enum class Operation { Insert, Remove };

class Component {
public:
    explicit Component(Component *owner = nullptr);
    virtual ~Component();

    Component(const Component &) = delete;
    Component &operator=(const Component &) = delete;

    // The class name as streams and lookups know it ("TComponent", "TQV_TextEdit").
    virtual QString className() const { return QStringLiteral("TComponent"); }

    Component *owner() const { return m_owner; }
    const QString &name() const { return m_name; }
    virtual void setName(const QString &name) { m_name = name; }
    int32_t tag() const { return m_tag; }
    void setTag(int32_t tag) { m_tag = tag; }

    // Owned components, in the order they were inserted.
    int componentCount() const { return static_cast<int>(m_components.size()); }
    Component *component(int index) const { return m_components.value(index); }
    const QList<Component *> &components() const { return m_components; }

    void insertComponent(Component *c);
    void removeComponent(Component *c);
    // Frees every owned component, last first.
    void destroyComponents();

    // Ask to be told (notification with Operation::Remove) when c is freed.
    void freeNotification(Component *c);
    void removeFreeNotification(Component *c);

    // True while the destructor of this component runs.
    bool isDestroying() const { return m_destroying; }

protected:
    // Called on the owner when a component is inserted or removed, and on every
    // linked component when one is freed. The base passes it on to the owned
    // components, so siblings learn of each other; overrides call the base.
    virtual void notification(Component *c, Operation op);

private:
    Component *m_owner = nullptr;
    QString m_name;
    int32_t m_tag = 0;
    QList<Component *> m_components;
    QList<Component *> m_freeNotifies;
    bool m_destroying = false;
};

} // namespace plat
