#pragma once
// Components with owner-based lifetime: an owner frees what it owns, and a
// component being freed tells those that asked to be notified, so nobody keeps
// a dangling pointer to it.
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

namespace plat {

enum class Operation { Insert, Remove };

class PropertyList;
struct StreamValue;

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

    // Owned component of that name (case ignored); null when none.
    Component *findComponent(const QString &name) const;

    // --- Streaming (PublishedProperties.h) ---
    // Published properties of the class, base class first. The base
    // publishes Tag (default 0).
    virtual const PropertyList &publishedProperties() const;
    // True while a stream is being read into this component.
    bool isLoading() const { return m_loading; }
    void setLoading(bool loading) { m_loading = loading; }
    // Called once the whole stream is read and references are resolved.
    virtual void loaded() {}
    // Components written after this one's properties, as its children;
    // root is the component being written at the top.
    virtual void getChildren(const std::function<void(Component *)> &proc, Component *root) const
    {
        Q_UNUSED(proc);
        Q_UNUSED(root);
    }
    // A child read from a stream is given its parent here.
    virtual void setParentComponent(Component *parent) { Q_UNUSED(parent); }
    // A property name the class does not publish; return true to accept
    // (skip) it, false makes it a read error.
    virtual bool acceptUnknownProperty(const QString &path, const StreamValue &value)
    {
        Q_UNUSED(path);
        Q_UNUSED(value);
        return false;
    }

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
    bool m_loading = false;
};

} // namespace plat
