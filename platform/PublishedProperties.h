#pragma once
// Published properties, a class registry, and whole components in the binary
// component format ("TPF0").
//
// A class is described by a PropertyList: its published properties in
// declaration order, base class first (the list names its base list). The
// descriptors reach the object only through accessors, so any class can be
// described, also plain value classes that do not derive from Component:
//
//   const plat::PropertyList &fontProperties()
//   {
//       static const plat::PropertyList list = plat::describe<Font>(QStringLiteral("TFont"))
//           .charset("Charset", &Font::charset, &Font::setCharset).def(1)
//           .color("Color", &Font::color, &Font::setColor)
//           .integer("Height", &Font::height, &Font::setHeight)
//           .string("Name", &Font::name, &Font::setName)
//           .set("Style", styleNames, &Font::style, &Font::setStyle)
//           .build();
//       return list;
//   }
//
// A component class overrides publishedProperties() and names its base list:
//
//   const plat::PropertyList &TextEdit::publishedProperties() const
//   {
//       static const plat::PropertyList list =
//           plat::describe<TextEdit>(QStringLiteral("TQV_TextEdit"), &graphicControlProperties())
//               .object("Pen", &penProperties, [](TextEdit &t) { return &t.pen(); })
//               .boolean("WordWrap", &TextEdit::wordWrap, &TextEdit::setWordWrap).def(true)
//               .strings("WWTMemo", &TextEdit::wwtMemo, &TextEdit::setWwtMemo)
//               .build();
//       return list;
//   }
//
// Getters are callables on const T& (member functions too), setters callables
// on (T&, value); a data member pointer alone serves as both. Enumerations and
// sets take their element names; a set is a bit mask (bit i = names[i]).
//
// Streaming defaults follow the class library: ordinal kinds (integer, enum,
// set, Boolean, colour, cursor) are always written unless .def() declares a
// default; Int64, float, single, currency and date are not written when 0,
// strings not when empty, string lists not when empty, component references
// not when unset; nested objects write their own properties as dotted names;
// collections are always written. .noDefault() makes any of these always
// written; .storedIf() adds a "stored" predicate.
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/ComponentStream.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace plat {

enum class PropKind {
    Integer,
    Int64,
    Enum,       // written as an identifier from the name table
    Set,        // bit i = element i of the name table
    Bool,
    // Float properties of every width are written as Extended, as the class
    // library does; the reader takes any number.
    Float,
    Single,
    Currency,   // value x 10000
    Date,
    String,
    WideString,
    Color,      // identifier when the colour has a name, else an integer
    Cursor,     // identifier when the cursor has a name, else an integer
    MappedInteger, // identifier from its own table when there is one, else an integer
    Object,     // nested persistent object: dotted names
    Strings,    // string list: "<Name>.Strings" = ( ... )
    Collection,
    Binary,     // defined binary data ("Picture.Data")
    Custom,     // defined property with its own writer and reader
    ComponentRef,
};

class PropertyList;
using PropertyListFn = const PropertyList &(*)();

// Character set names of the class library ("ANSI_CHARSET" 0,
// "DEFAULT_CHARSET" 1, "HANGEUL_CHARSET" 129, ...).
std::optional<QString> CharsetToIdent(int charset);
std::optional<int> IdentToCharset(const QString &ident);

struct PropertyInfo {
    QString name;
    PropKind kind = PropKind::Integer;
    QStringList names; // Enum and Set element names, by ordinal

    bool hasDefault = false;
    int64_t defaultInt = 0;
    double defaultFloat = 0;
    QString defaultText;
    std::function<bool(const void *)> stored;

    std::function<std::optional<QString>(int64_t)> toIdent;          // MappedInteger
    std::function<std::optional<int64_t>(const QString &)> fromIdent; // MappedInteger
    std::function<int64_t(const void *)> getInt; // ordinal kinds, Int64, Currency
    std::function<void(void *, int64_t)> setInt;
    std::function<double(const void *)> getFloat; // Float, Single, Date
    std::function<void(void *, double)> setFloat;
    std::function<QString(const void *)> getText; // String, WideString
    std::function<void(void *, const QString &)> setText;
    std::function<QStringList(const void *)> getList; // Strings
    std::function<void(void *, const QStringList &)> setList;
    std::function<QByteArray(const void *)> getBytes; // Binary
    std::function<void(void *, const QByteArray &)> setBytes;
    std::function<bool(const void *)> hasData;        // Binary, Custom
    std::function<void(ValueWriter &, const void *)> write; // Custom
    std::function<void(ValueReader &, void *)> read;        // Custom

    std::function<void *(void *)> object; // Object: the sub-object (may be null)
    PropertyListFn objectProps = nullptr; // Object, Collection (item properties)

    std::function<int(const void *)> count;      // Collection
    std::function<void *(void *, int)> item;
    std::function<void(void *)> clear;
    std::function<void *(void *)> add;

    std::function<Component *(const void *)> getRef; // ComponentRef
    std::function<void(void *, Component *)> setRef;
};

class PropertyList {
public:
    PropertyList() = default;
    // The base list must outlive this one.
    PropertyList(QString className, const PropertyList *base, std::vector<PropertyInfo> own);
    PropertyList(const PropertyList &other);
    PropertyList(PropertyList &&other) noexcept;
    PropertyList &operator=(const PropertyList &other);
    PropertyList &operator=(PropertyList &&other) noexcept;

    const QString &className() const { return m_className; }
    const PropertyList *base() const { return m_base; }
    const std::vector<PropertyInfo> &own() const { return m_own; }
    // Every property, base class first.
    const std::vector<const PropertyInfo *> &all() const { return m_all; }
    // By name, without regard to case; the most derived declaration wins.
    const PropertyInfo *find(QStringView name) const;
    const PropertyInfo *find(const QString &name) const { return find(QStringView(name)); }

private:
    void buildIndex();
    const PropertyInfo *findLinear(QStringView name) const;

    QString m_className;
    const PropertyList *m_base = nullptr;
    std::vector<PropertyInfo> m_own;
    // Every property the list finds (most derived wins), by its ASCII name
    // folded to lower case: an open-addressed table of size a power of two.
    // Empty when a name is not plain ASCII (then find() searches in order).
    std::vector<const PropertyInfo *> m_index;
    std::vector<uint32_t> m_indexHash;
    bool m_asciiNames = true;
    // Every property, base class first (what all() gives).
    std::vector<const PropertyInfo *> m_all;
};

// Properties of the base Component: Tag (default 0).
const PropertyList &componentProperties();

// Builder of a PropertyList for class T. Getters are callables on const T&
// (member functions too), setters callables on (T&, value).
template <class T>
class PropertyBuilder {
public:
    PropertyBuilder(QString className, const PropertyList *base)
        : m_className(std::move(className)), m_base(base) {}

    template <class G, class S>
    PropertyBuilder &integer(const char *name, G get, S set) { return ordinal(name, PropKind::Integer, get, set); }
    template <class G, class S>
    PropertyBuilder &int64(const char *name, G get, S set)
    {
        ordinal(name, PropKind::Int64, get, set);
        return def(0);
    }
    template <class G, class S>
    PropertyBuilder &boolean(const char *name, G get, S set) { return ordinal(name, PropKind::Bool, get, set); }
    template <class G, class S>
    PropertyBuilder &color(const char *name, G get, S set) { return ordinal(name, PropKind::Color, get, set); }
    template <class G, class S>
    PropertyBuilder &cursor(const char *name, G get, S set) { return ordinal(name, PropKind::Cursor, get, set); }
    // An integer with names for some values (like Font.Charset).
    template <class G, class S>
    PropertyBuilder &mappedInteger(const char *name, std::function<std::optional<QString>(int64_t)> toIdent,
                                   std::function<std::optional<int64_t>(const QString &)> fromIdent, G get, S set)
    {
        ordinal(name, PropKind::MappedInteger, get, set);
        m_props.back().toIdent = std::move(toIdent);
        m_props.back().fromIdent = std::move(fromIdent);
        return *this;
    }
    // A font character set: "DEFAULT_CHARSET", "HANGEUL_CHARSET", ...
    template <class G, class S>
    PropertyBuilder &charset(const char *name, G get, S set)
    {
        return mappedInteger(
            name,
            [](int64_t v) -> std::optional<QString> {
                return v >= 0 && v <= 255 ? CharsetToIdent(static_cast<int>(v)) : std::nullopt;
            },
            IdentToCharset, get, set);
    }
    template <class G, class S>
    PropertyBuilder &enumeration(const char *name, QStringList names, G get, S set)
    {
        ordinal(name, PropKind::Enum, get, set);
        m_props.back().names = std::move(names);
        return *this;
    }
    // The value is a bit mask: bit i is element names[i].
    template <class G, class S>
    PropertyBuilder &set(const char *name, QStringList names, G get, S set)
    {
        ordinal(name, PropKind::Set, get, set);
        m_props.back().names = std::move(names);
        return *this;
    }
    // Currency as its raw value x 10000 (int64).
    template <class G, class S>
    PropertyBuilder &currency(const char *name, G get, S set)
    {
        ordinal(name, PropKind::Currency, get, set);
        return def(0);
    }
    template <class G, class S>
    PropertyBuilder &floating(const char *name, G get, S set) { return real(name, PropKind::Float, get, set); }
    template <class G, class S>
    PropertyBuilder &single(const char *name, G get, S set) { return real(name, PropKind::Single, get, set); }
    template <class G, class S>
    PropertyBuilder &date(const char *name, G get, S set) { return real(name, PropKind::Date, get, set); }
    template <class G, class S>
    PropertyBuilder &string(const char *name, G get, S set) { return text(name, PropKind::String, get, set); }
    template <class G, class S>
    PropertyBuilder &wideString(const char *name, G get, S set) { return text(name, PropKind::WideString, get, set); }

    template <class G, class S>
    PropertyBuilder &strings(const char *name, G get, S set)
    {
        PropertyInfo &p = add(name, PropKind::Strings);
        p.getList = [get](const void *o) { return QStringList(std::invoke(get, cref(o))); };
        p.setList = [set](void *o, const QStringList &v) { std::invoke(set, ref(o), v); };
        p.hasDefault = true; // empty
        return *this;
    }

    // A nested persistent object; get returns a pointer to it (or null).
    template <class G>
    PropertyBuilder &object(const char *name, PropertyListFn props, G get)
    {
        PropertyInfo &p = add(name, PropKind::Object);
        p.objectProps = props;
        p.object = [get](void *o) -> void * { return toVoid(std::invoke(get, ref(o))); };
        return *this;
    }

    // A collection of items of type I described by itemProps: count(const T&),
    // item(T&, int) -> I*, clear(T&), add(T&) -> I* (a new item at the end).
    template <class C, class It, class Cl, class A>
    PropertyBuilder &collection(const char *name, PropertyListFn itemProps, C count, It item, Cl clear, A addItem)
    {
        PropertyInfo &p = add(name, PropKind::Collection);
        p.objectProps = itemProps;
        p.count = [count](const void *o) { return static_cast<int>(std::invoke(count, cref(o))); };
        p.item = [item](void *o, int i) -> void * { return toVoid(std::invoke(item, ref(o), i)); };
        p.clear = [clear](void *o) { std::invoke(clear, ref(o)); };
        p.add = [addItem](void *o) -> void * { return toVoid(std::invoke(addItem, ref(o))); };
        return *this;
    }

    // Binary data defined by the class (written when hasData, by default
    // when not empty).
    template <class G, class S>
    PropertyBuilder &binary(const char *name, G get, S set)
    {
        PropertyInfo &p = add(name, PropKind::Binary);
        p.getBytes = [get](const void *o) { return QByteArray(std::invoke(get, cref(o))); };
        p.setBytes = [set](void *o, const QByteArray &v) { std::invoke(set, ref(o), v); };
        p.hasData = [g = p.getBytes](const void *o) { return !g(o).isEmpty(); };
        return *this;
    }

    // A defined property with its own value writer and reader.
    template <class W, class R, class H>
    PropertyBuilder &custom(const char *name, W write, R read, H hasData)
    {
        PropertyInfo &p = add(name, PropKind::Custom);
        p.write = [write](ValueWriter &w, const void *o) { std::invoke(write, w, cref(o)); };
        p.read = [read](ValueReader &r, void *o) { std::invoke(read, r, ref(o)); };
        p.hasData = [hasData](const void *o) { return static_cast<bool>(std::invoke(hasData, cref(o))); };
        return *this;
    }

    // A reference to another component, written by name and resolved after
    // the whole stream is read. set receives the component or null.
    template <class G, class S>
    PropertyBuilder &reference(const char *name, G get, S set)
    {
        PropertyInfo &p = add(name, PropKind::ComponentRef);
        p.getRef = [get](const void *o) -> Component * {
            return const_cast<Component *>(static_cast<const Component *>(std::invoke(get, cref(o))));
        };
        p.setRef = [set](void *o, Component *c) { std::invoke(set, ref(o), c); };
        p.hasDefault = true; // unset
        return *this;
    }

    // Shorthands for a data member read and written directly.
    template <class M>
    PropertyBuilder &charset(const char *name, M T::*m) { return charset(name, getter(m), setter(m)); }
    template <class M>
    PropertyBuilder &integer(const char *name, M T::*m) { return integer(name, getter(m), setter(m)); }
    template <class M>
    PropertyBuilder &int64(const char *name, M T::*m) { return int64(name, getter(m), setter(m)); }
    template <class M>
    PropertyBuilder &boolean(const char *name, M T::*m) { return boolean(name, getter(m), setter(m)); }
    template <class M>
    PropertyBuilder &color(const char *name, M T::*m) { return color(name, getter(m), setter(m)); }
    template <class M>
    PropertyBuilder &cursor(const char *name, M T::*m) { return cursor(name, getter(m), setter(m)); }
    template <class M>
    PropertyBuilder &currency(const char *name, M T::*m) { return currency(name, getter(m), setter(m)); }
    template <class M>
    PropertyBuilder &floating(const char *name, M T::*m) { return floating(name, getter(m), setter(m)); }
    template <class M>
    PropertyBuilder &single(const char *name, M T::*m) { return single(name, getter(m), setter(m)); }
    template <class M>
    PropertyBuilder &date(const char *name, M T::*m) { return date(name, getter(m), setter(m)); }
    template <class M>
    PropertyBuilder &string(const char *name, M T::*m) { return string(name, getter(m), setter(m)); }
    template <class M>
    PropertyBuilder &wideString(const char *name, M T::*m) { return wideString(name, getter(m), setter(m)); }
    template <class M>
    PropertyBuilder &strings(const char *name, M T::*m) { return strings(name, getter(m), setter(m)); }
    template <class M>
    PropertyBuilder &binary(const char *name, M T::*m) { return binary(name, getter(m), setter(m)); }
    template <class M>
    PropertyBuilder &enumeration(const char *name, QStringList names, M T::*m) { return enumeration(name, std::move(names), getter(m), setter(m)); }
    template <class M>
    PropertyBuilder &set(const char *name, QStringList names, M T::*m) { return set(name, std::move(names), getter(m), setter(m)); }

    // Stream default of the last property.
    template <class V>
    PropertyBuilder &def(V value)
    {
        PropertyInfo &p = m_props.back();
        p.hasDefault = true;
        if constexpr (std::is_convertible_v<V, QString> && !std::is_arithmetic_v<V>)
            p.defaultText = QString(value);
        else if constexpr (std::is_floating_point_v<V>) {
            p.defaultFloat = value;
            p.defaultInt = static_cast<int64_t>(value);
        } else {
            p.defaultInt = static_cast<int64_t>(value);
            p.defaultFloat = static_cast<double>(p.defaultInt);
        }
        return *this;
    }
    PropertyBuilder &noDefault()
    {
        m_props.back().hasDefault = false;
        m_props.back().hasData = nullptr;
        return *this;
    }
    template <class P>
    PropertyBuilder &storedIf(P pred)
    {
        m_props.back().stored = [pred](const void *o) { return static_cast<bool>(std::invoke(pred, cref(o))); };
        return *this;
    }

    PropertyList build() { return PropertyList(m_className, m_base, std::move(m_props)); }

private:
    // Objects travel as void*; components always as their Component part, so
    // lists of base and derived classes agree on the address.
    static T &ref(void *o)
    {
        if constexpr (std::is_base_of_v<Component, T>)
            return *static_cast<T *>(static_cast<Component *>(o));
        else
            return *static_cast<T *>(o);
    }
    static const T &cref(const void *o)
    {
        if constexpr (std::is_base_of_v<Component, T>)
            return *static_cast<const T *>(static_cast<const Component *>(o));
        else
            return *static_cast<const T *>(o);
    }
    template <class P>
    static void *toVoid(P *p)
    {
        if constexpr (std::is_base_of_v<Component, P>)
            return static_cast<Component *>(p);
        else
            return p;
    }

    template <class M>
    static auto getter(M T::*m)
    {
        return [m](const T &o) -> const M & { return o.*m; };
    }
    template <class M>
    static auto setter(M T::*m)
    {
        return [m](T &o, const M &v) { o.*m = v; };
    }
    PropertyInfo &add(const char *name, PropKind kind)
    {
        PropertyInfo p;
        p.name = QString::fromLatin1(name);
        p.kind = kind;
        m_props.push_back(std::move(p));
        return m_props.back();
    }
    template <class G, class S>
    PropertyBuilder &ordinal(const char *name, PropKind kind, G get, S set)
    {
        using V = std::decay_t<std::invoke_result_t<G, const T &>>;
        PropertyInfo &p = add(name, kind);
        p.getInt = [get](const void *o) { return static_cast<int64_t>(std::invoke(get, cref(o))); };
        p.setInt = [set](void *o, int64_t v) { std::invoke(set, ref(o), static_cast<V>(v)); };
        return *this;
    }
    template <class G, class S>
    PropertyBuilder &real(const char *name, PropKind kind, G get, S set)
    {
        using V = std::decay_t<std::invoke_result_t<G, const T &>>;
        PropertyInfo &p = add(name, kind);
        p.getFloat = [get](const void *o) { return static_cast<double>(std::invoke(get, cref(o))); };
        p.setFloat = [set](void *o, double v) { std::invoke(set, ref(o), static_cast<V>(v)); };
        p.hasDefault = true; // 0
        return *this;
    }
    template <class G, class S>
    PropertyBuilder &text(const char *name, PropKind kind, G get, S set)
    {
        PropertyInfo &p = add(name, kind);
        p.getText = [get](const void *o) { return QString(std::invoke(get, cref(o))); };
        p.setText = [set](void *o, const QString &v) { std::invoke(set, ref(o), v); };
        p.hasDefault = true; // empty
        return *this;
    }

    QString m_className;
    const PropertyList *m_base;
    std::vector<PropertyInfo> m_props;
};

template <class T>
PropertyBuilder<T> describe(QString className, const PropertyList *base = nullptr)
{
    return PropertyBuilder<T>(std::move(className), base);
}

// Cursor names of the class library ("crDefault" 0, "crArrow" -2, ...).
std::optional<QString> CursorToIdent(int32_t cursor);
std::optional<int32_t> IdentToCursor(const QString &ident);

// ---------------------------------------------------------------- registry

using ComponentFactory = std::function<Component *(Component *owner)>;

// Classes that streams may name; names compare without regard to case.
class ClassRegistry {
public:
    // The registry that readComponent uses unless told otherwise.
    static ClassRegistry &global();

    void registerClass(const QString &className, ComponentFactory factory);
    template <class C>
    void registerClass(const QString &className)
    {
        registerClass(className, [](Component *owner) -> Component * { return new C(owner); });
    }
    void unregisterClass(const QString &className);
    bool contains(const QString &className) const;
    // Null when the class is unknown.
    ComponentFactory find(const QString &className) const;
    // A new instance; an unknown class is a StreamReadError "Class X not found".
    Component *create(const QString &className, Component *owner) const;
    // The names registered, in lower case, in no order.
    QStringList classNames() const { return m_classes.keys(); }

private:
    QHash<QString, ComponentFactory> m_classes; // key: lower-case name
};

// ------------------------------------------------------------- components

struct ReadOptions {
    const ClassRegistry *registry = nullptr; // null: ClassRegistry::global()
    // Owner of a root component created from the stream's class name.
    Component *owner = nullptr;
    // Reading into a given instance: decides whether the class named in the
    // stream is acceptable. Unset: the names must be equal (case ignored).
    std::function<bool(const QString &streamClass, const Component &instance)> acceptClass;
};

// Values a writer takes in place of a component's own, property by property
// (the component's own properties, not its children's): what it would write
// in another state (its fonts at 100 %, say) without changing it. A property
// without a value here is written as the component holds it.
class WriteView {
public:
    // An ordinal (integer, Boolean, enumeration, colour, ...) or a number.
    void setInteger(const PropertyInfo *p, int64_t value) { add(p).integer = value; }
    void setFloat(const PropertyInfo *p, double value) { add(p).real = value; }
    void setText(const PropertyInfo *p, const QString &value) { add(p).text = value; }
    // A nested object (a font) in place of the component's; the view keeps
    // it. alwaysStored: written even where the component's "stored" test
    // says not (the new value ends what kept it out).
    template <class O>
    void setObject(const PropertyInfo *p, O object, bool alwaysStored = false)
    {
        auto kept = std::make_shared<O>(std::move(object));
        Value &v = add(p);
        v.object = kept.get();
        v.alwaysStored = alwaysStored;
        m_kept.push_back(std::move(kept));
    }
    bool empty() const { return m_values.empty(); }

    struct Value {
        const PropertyInfo *property = nullptr;
        int64_t integer = 0;
        double real = 0;
        QString text;
        const void *object = nullptr;
        bool alwaysStored = false;
    };
    const Value *find(const PropertyInfo *p) const
    {
        for (const Value &v : m_values)
            if (v.property == p)
                return &v;
        return nullptr;
    }

private:
    Value &add(const PropertyInfo *p)
    {
        for (Value &v : m_values)
            if (v.property == p)
                return v;
        m_values.push_back(Value{p, 0, 0, {}, nullptr, false});
        return m_values.back();
    }
    std::vector<Value> m_values;
    std::vector<std::shared_ptr<const void>> m_kept;
};

// Writes "TPF0" and the component: header, properties, children. With a
// view, the view's values stand in for the component's own.
void writeComponent(QIODevice &device, const Component &component);
void writeComponent(QIODevice &device, const Component &component, const WriteView &view);
QByteArray componentToBytes(const Component &component);

// Reads one component stream. Into instance when given, else into a new
// instance of the stream's class made through the registry (the caller owns
// it, unless options.owner does). Throws StreamReadError; a component this
// call created is freed again on error. After a complete read, references are
// resolved and loaded() runs on every component read, root first.
Component *readComponent(QIODevice &device, Component *instance, const ReadOptions &options = {});
Component *componentFromBytes(const QByteArray &bytes, Component *instance, const ReadOptions &options = {});

// A whole component stream as plain data, without classes: for examining,
// copying or skipping a stream. Writing it back gives the same bytes.
struct StreamComponentData {
    uint8_t flags = 0;
    int32_t childPos = 0;
    QString className;
    QString name;
    std::vector<StreamProperty> properties;
    std::vector<StreamComponentData> children;
};
StreamComponentData readComponentData(QIODevice &device);
void writeComponentData(QIODevice &device, const StreamComponentData &data);

} // namespace plat
