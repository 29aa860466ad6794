/*
 * Describes the published properties of component classes and writes component trees to streams
 * and reads them back. A PropertyList places its class's own PropertyInfo entries after its base
 * list's and keeps a case-insensitive hash index for find. The writer walks each component's list,
 * skips unstored or default values, flattens sub-objects into dotted names and recurses into
 * children. The reader parses the same layout and creates children through a ClassRegistry. It
 * records component references as fixups and resolves them only after the whole tree is read.
 * readComponentData and writeComponentData copy the same layout as raw data, with no class lookup.
 */
#include "platform/PublishedProperties.h"

#include <QBuffer>

namespace plat {

// ------------------------------------------------------------ descriptors

namespace {

// A hash of an ASCII name without regard to case; false when the name is not
// plain ASCII.
bool foldedHash(QStringView name, uint32_t &hash)
{
    // Each code unit, with A-Z lowered, is mixed in by xor and then multiply, so "Caption" and
    // "CAPTION" hash alike. Any code unit at or above 0x80 returns false and leaves hash
    // untouched.
    uint32_t h = 2166136261u;
    for (QChar c : name) {
        char16_t u = c.unicode();
        if (u >= 0x80)
            return false;
        if (u >= 'A' && u <= 'Z')
            u += 'a' - 'A';
        h = (h ^ u) * 16777619u;
    }
    hash = h;
    return true;
}

// Compares the lengths first, then the code units with only A-Z folded. This is enough wherever
// the index is used, because both names are ASCII there.
bool sameAscii(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= 'A' && x <= 'Z')
            x += 'a' - 'A';
        if (y >= 'A' && y <= 'Z')
            y += 'a' - 'A';
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

// The base list is held by pointer and its entries are copied into m_all as pointers, so the base
// must outlive this list.
PropertyList::PropertyList(QString className, const PropertyList *base, std::vector<PropertyInfo> own)
    : m_className(std::move(className)), m_base(base), m_own(std::move(own))
{
    buildIndex();
}

// other's m_all and index point into other's m_own, so a copy rebuilds its own index over the
// copied entries.
PropertyList::PropertyList(const PropertyList &other)
    : m_className(other.m_className), m_base(other.m_base), m_own(other.m_own)
{
    buildIndex();
}

PropertyList::PropertyList(PropertyList &&other) noexcept
    : m_className(std::move(other.m_className)), m_base(other.m_base), m_own(std::move(other.m_own))
{
    buildIndex();
    // The moved-from list is reindexed over whatever is left in its m_own, so its index no longer
    // points at entries this list now holds.
    other.buildIndex();
}

PropertyList &PropertyList::operator=(const PropertyList &other)
{
    if (this != &other) {
        m_className = other.m_className;
        m_base = other.m_base;
        m_own = other.m_own;
        buildIndex();
    }
    return *this;
}

PropertyList &PropertyList::operator=(PropertyList &&other) noexcept
{
    if (this != &other) {
        m_className = std::move(other.m_className);
        m_base = other.m_base;
        m_own = std::move(other.m_own);
        buildIndex();
        other.buildIndex();
    }
    return *this;
}

// m_all lists the base chain's entries first and this class's own entries last; the writer follows
// this order.
void PropertyList::buildIndex()
{
    m_all.clear();
    if (m_base)
        m_all = m_base->all();
    for (const PropertyInfo &p : m_own)
        m_all.push_back(&p);

    m_index.clear();
    m_indexHash.clear();
    m_asciiNames = true;
    // The table size is the least power of two that is at least 8 and at least twice the entry
    // count, e.g. 5 entries need 10 and get 16. The table is therefore at most half full, and
    // every probe reaches an empty slot.
    size_t size = 8;
    while (size < m_all.size() * 2)
        size *= 2;
    m_index.assign(size, nullptr);
    m_indexHash.assign(size, 0);
    // Most derived first, so it takes the name.
    for (auto it = m_all.rbegin(); it != m_all.rend(); ++it) {
        const PropertyInfo *p = *it;
        uint32_t h = 0;
        // A single non-ASCII name disables the whole index, and find then always walks the lists
        // linearly.
        if (!foldedHash(p->name, h)) {
            m_asciiNames = false;
            m_index.clear();
            m_indexHash.clear();
            return;
        }
        size_t slot = h & (size - 1);
        // If a more derived class already placed this name, the base entry is left out, so find
        // returns the override.
        bool taken = false;
        while (m_index[slot]) {
            if (m_indexHash[slot] == h && sameAscii(m_index[slot]->name, p->name)) {
                taken = true;
                break;
            }
            slot = (slot + 1) & (size - 1);
        }
        if (!taken) {
            m_index[slot] = p;
            m_indexHash[slot] = h;
        }
    }
}

const PropertyInfo *PropertyList::findLinear(QStringView name) const
{
    // Walks this class's own entries, then each base's in turn, so the most derived entry with a
    // name is found first, as with the index.
    for (const PropertyList *l = this; l; l = l->m_base)
        for (const PropertyInfo &p : l->m_own)
            if (QStringView(p.name).compare(name, Qt::CaseInsensitive) == 0)
                return &p;
    return nullptr;
}

const PropertyInfo *PropertyList::find(QStringView name) const
{
    uint32_t h = 0;
    // Names beyond ASCII fold by other rules: they take the slow way.
    if (!m_asciiNames || m_index.empty() || !foldedHash(name, h))
        return findLinear(name);
    const size_t mask = m_index.size() - 1;
    // Probing stops at the first empty slot, and the stored hash is compared before the text to
    // skip most collisions.
    for (size_t slot = h & mask; m_index[slot]; slot = (slot + 1) & mask)
        if (m_indexHash[slot] == h && sameAscii(m_index[slot]->name, name))
            return m_index[slot];
    return nullptr;
}

const PropertyList &componentProperties()
{
    // Built once, on the first call. Tag has default 0, so a component whose tag is 0 writes no
    // Tag.
    static const PropertyList list = describe<Component>(QStringLiteral("TComponent"))
                                         .integer("Tag", &Component::tag, &Component::setTag)
                                         .def(0)
                                         .build();
    return list;
}

const PropertyList &Component::publishedProperties() const
{
    return componentProperties();
}

namespace {
struct CursorName {
    int32_t value;
    const char *name;
};
// Linear tables used in both directions: the first entry with a matching value, or with a name
// equal apart from case, wins.
constexpr CursorName kCursors[] = {
    {0, "crDefault"},     {-2, "crArrow"},      {-3, "crCross"},     {-4, "crIBeam"},
    {-6, "crSizeNESW"},   {-7, "crSizeNS"},     {-8, "crSizeNWSE"},  {-9, "crSizeWE"},
    {-10, "crUpArrow"},   {-11, "crHourGlass"}, {-12, "crDrag"},     {-13, "crNoDrop"},
    {-14, "crHSplit"},    {-15, "crVSplit"},    {-16, "crMultiDrag"}, {-17, "crSQLWait"},
    {-18, "crNo"},        {-19, "crAppStart"},  {-20, "crHelp"},     {-21, "crHandPoint"},
    {-22, "crSizeAll"},   {-1, "crNone"},
};
} // namespace

namespace {
struct CharsetName {
    int value;
    const char *name;
};
constexpr CharsetName kCharsets[] = {
    {0, "ANSI_CHARSET"},        {1, "DEFAULT_CHARSET"},    {2, "SYMBOL_CHARSET"},    {77, "MAC_CHARSET"},
    {128, "SHIFTJIS_CHARSET"},  {129, "HANGEUL_CHARSET"},  {130, "JOHAB_CHARSET"},   {134, "GB2312_CHARSET"},
    {136, "CHINESEBIG5_CHARSET"}, {161, "GREEK_CHARSET"},  {162, "TURKISH_CHARSET"}, {163, "VIETNAMESE_CHARSET"},
    {177, "HEBREW_CHARSET"},    {178, "ARABIC_CHARSET"},   {186, "BALTIC_CHARSET"},  {204, "RUSSIAN_CHARSET"},
    {222, "THAI_CHARSET"},      {238, "EASTEUROPE_CHARSET"}, {255, "OEM_CHARSET"},
};
} // namespace

std::optional<QString> CharsetToIdent(int charset)
{
    for (const CharsetName &c : kCharsets)
        if (c.value == charset)
            return QString::fromLatin1(c.name);
    return std::nullopt;
}

std::optional<int> IdentToCharset(const QString &ident)
{
    for (const CharsetName &c : kCharsets)
        if (ident.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.value;
    return std::nullopt;
}

// An unlisted cursor value gives nullopt, which writeNamedInteger writes as a plain integer, e.g.
// -30 is written as the number.
std::optional<QString> CursorToIdent(int32_t cursor)
{
    for (const CursorName &c : kCursors)
        if (c.value == cursor)
            return QString::fromLatin1(c.name);
    return std::nullopt;
}

// Used by the reader through ordinalOrIdent, where an unknown identifier becomes an invalid-value
// error.
std::optional<int32_t> IdentToCursor(const QString &ident)
{
    for (const CursorName &c : kCursors)
        if (ident.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.value;
    return std::nullopt;
}

// --------------------------------------------------------------- registry

ClassRegistry &ClassRegistry::global()
{
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::registerClass(const QString &className, ComponentFactory factory)
{
    // Class names are keyed in lower case, so registering, finding and removing ignore case, and
    // re-registering under any casing uses the same key.
    m_classes.insert(className.toLower(), std::move(factory));
}

void ClassRegistry::unregisterClass(const QString &className)
{
    m_classes.remove(className.toLower());
}

bool ClassRegistry::contains(const QString &className) const
{
    return m_classes.contains(className.toLower());
}

ComponentFactory ClassRegistry::find(const QString &className) const
{
    return m_classes.value(className.toLower());
}

// Throws both when no factory is registered and when the factory returns null, so callers never
// receive a null component.
Component *ClassRegistry::create(const QString &className, Component *owner) const
{
    const ComponentFactory f = find(className);
    Component *c = f ? f(owner) : nullptr;
    if (!c)
        throw StreamReadError(QStringLiteral("Class %1 not found").arg(className));
    return c;
}

// ----------------------------------------------------------------- writing

namespace {

// A property's value: the object's own.
struct OwnSource {
    const PropertyInfo &p;
    const void *o;

    // Only a view can force a property to be stored, so the object's own values are always
    // filtered by the stored predicate.
    bool alwaysStored() const { return false; }
    int64_t integer() const { return p.getInt(o); }
    double real() const { return p.getFloat(o); }
    QString text() const { return p.getText(o); }
    void *object() const { return p.object(const_cast<void *>(o)); }
};

// A property's value: the view's in its place when it has one.
struct ViewedSource {
    const PropertyInfo &p;
    const void *o;
    const WriteView::Value *v;

    // v is the view's entry for this property, or null when the view leaves it to the object.
    // alwaysStored bypasses the stored predicate, but a value equal to its default is still
    // skipped.
    bool alwaysStored() const { return v && v->alwaysStored; }
    int64_t integer() const { return v ? v->integer : p.getInt(o); }
    double real() const { return v ? v->real : p.getFloat(o); }
    QString text() const { return v ? v->text : p.getText(o); }
    void *object() const { return v ? const_cast<void *>(v->object) : p.object(const_cast<void *>(o)); }
};

// Decides whether a value equals its declared default and can be left out. Numeric and text kinds
// compare through the source, so view values count, while Strings and ComponentRef look at the
// object itself. Binary and Custom count as default only when hasData exists and reports no data;
// Object and Collection never do.
template <class Source>
bool isDefault(const Source &s)
{
    const PropertyInfo &p = s.p;
    const void *o = s.o;
    switch (p.kind) {
    case PropKind::Integer:
    case PropKind::Int64:
    case PropKind::Enum:
    case PropKind::Set:
    case PropKind::Bool:
    case PropKind::Color:
    case PropKind::Cursor:
    case PropKind::MappedInteger:
    case PropKind::Currency: return p.hasDefault && s.integer() == p.defaultInt;
    case PropKind::Float:
    case PropKind::Single:
    case PropKind::Date: return p.hasDefault && s.real() == p.defaultFloat;
    case PropKind::String:
    case PropKind::WideString: return p.hasDefault && s.text() == p.defaultText;
    case PropKind::Strings: return p.hasDefault && p.getList(o).isEmpty();
    case PropKind::ComponentRef: return p.hasDefault && p.getRef(o) == nullptr;
    case PropKind::Binary:
    case PropKind::Custom: return p.hasData && !p.hasData(o);
    case PropKind::Object:
    case PropKind::Collection: return false;
    }
    return false;
}

// The value's name when it has one, else the value as a number.
void writeNamedInteger(ValueWriter &w, const std::optional<QString> &name, int64_t v)
{
    if (name)
        w.writeIdent(*name);
    else
        w.writeInteger(v);
}

struct Writer {
    ValueWriter &w;
    const Component *root;
    // Values in place of root's own.
    const WriteView *view = nullptr;

    // The view replaces values only on the root object itself, not on its sub-objects, collection
    // items or children.
    void properties(const void *o, const PropertyList &props, const QString &prefix)
    {
        if (view && o == static_cast<const void *>(root))
            propertiesFrom(o, props, prefix, [this, o](const PropertyInfo *pp) {
                return ViewedSource{*pp, o, view->find(pp)};
            });
        else
            propertiesFrom(o, props, prefix, [o](const PropertyInfo *pp) { return OwnSource{*pp, o}; });
    }

    template <class Make>
    void propertiesFrom(const void *o, const PropertyList &props, const QString &prefix, const Make &make)
    {
        for (const PropertyInfo *pp : props.all()) {
            const PropertyInfo &p = *pp;
            const auto source = make(pp);
            // A stored predicate that returns false drops the property, unless the view forces it.
            if (!source.alwaysStored() && p.stored && !p.stored(o))
                continue;
            if (isDefault(source))
                continue;
            const QString name = prefix + p.name;
            switch (p.kind) {
            case PropKind::Object: {
                // Sub-object properties are flattened under a prefix, e.g. Font's Size is written
                // as "Font.Size", and a null sub-object writes nothing.
                if (void *sub = source.object())
                    properties(sub, p.objectProps(), name + QLatin1Char('.'));
                continue;
            }
            case PropKind::Strings: {
                // A string list is written as a single "Name.Strings" entry holding a list, a form
                // the reader's dotted-name walk recognises.
                w.writePropertyName(name + QStringLiteral(".Strings"));
                w.writeListBegin();
                for (const QString &s : p.getList(o))
                    w.writeString(s);
                w.writeListEnd();
                continue;
            }
            default: break;
            }
            w.writePropertyName(name);
            value(source);
        }
    }

    template <class Source>
    void value(const Source &s)
    {
        const PropertyInfo &p = s.p;
        const void *o = s.o;
        switch (p.kind) {
        case PropKind::Integer:
        case PropKind::Int64: w.writeInteger(s.integer()); break;
        case PropKind::Enum: {
            const int64_t v = s.integer();
            // A value inside the range of names is written as its identifier and any other as a
            // bare integer, e.g. 7 with three names is written as 7.
            const bool named = v >= 0 && v < p.names.size();
            writeNamedInteger(w, named ? std::optional(p.names[int(v)]) : std::nullopt, v);
            break;
        }
        case PropKind::Set: {
            const uint64_t bits = static_cast<uint64_t>(s.integer());
            QStringList elements;
            // Bit i adds names[i], and bits beyond the name count or beyond bit 63 are dropped,
            // e.g. 5 with names a, b, c writes [a, c].
            for (int i = 0; i < p.names.size() && i < 64; ++i)
                if (bits & (uint64_t(1) << i))
                    elements << p.names[i];
            w.writeSet(elements);
            break;
        }
        case PropKind::Bool: w.writeBoolean(s.integer() != 0); break;
        case PropKind::Color: {
            const TColor c = static_cast<TColor>(s.integer());
            writeNamedInteger(w, ColorToIdent(c), c);
            break;
        }
        case PropKind::Cursor: {
            const int32_t c = static_cast<int32_t>(s.integer());
            writeNamedInteger(w, CursorToIdent(c), c);
            break;
        }
        case PropKind::MappedInteger: {
            const int64_t v = s.integer();
            writeNamedInteger(w, p.toIdent(v), v);
            break;
        }
        case PropKind::Float:
        case PropKind::Single:
        case PropKind::Date: w.writeFloat(s.real()); break;
        case PropKind::Currency: w.writeExtended(currencyToExtended(s.integer())); break;
        case PropKind::String: w.writeString(s.text()); break;
        case PropKind::WideString: w.writeWideString(s.text()); break;
        case PropKind::Binary: w.writeBinary(p.getBytes(o)); break;
        case PropKind::Custom: p.write(w, o); break;
        case PropKind::Collection: {
            void *col = const_cast<void *>(o);
            w.writeCollectionBegin();
            // Each item is written as a list of its properties with no index before it; on input
            // the reader skips an optional index.
            const int n = p.count(o);
            for (int i = 0; i < n; ++i) {
                w.writeListBegin();
                if (const void *it = p.item(col, i))
                    properties(it, p.objectProps(), QString());
                w.writeListEnd();
            }
            w.writeListEnd();
            break;
        }
        case PropKind::ComponentRef: {
            // A reference with no name that the reader could resolve is written as nil.
            const QString name = referenceName(p.getRef(o));
            if (name.isEmpty())
                w.writeNil();
            else
                w.writeIdent(name);
            break;
        }
        case PropKind::Object:
        case PropKind::Strings: break; // handled by the caller
        }
    }

    // The class library's name of a referenced component, seen from root.
    QString referenceName(const Component *c) const
    {
        // Checks run in this order: a component owned by root gives its bare name, and root itself
        // gives "Owner". A component whose owner is named gives "OwnerName.Name", and any other
        // named one gives "Name.Owner"; an unnamed component gives an empty string.
        if (!c)
            return QString();
        if (root && c->owner() == root)
            return c->name();
        if (c == root)
            return QStringLiteral("Owner");
        if (c->owner() && !c->owner()->name().isEmpty() && !c->name().isEmpty())
            return c->owner()->name() + QLatin1Char('.') + c->name();
        if (!c->name().isEmpty())
            return c->name() + QStringLiteral(".Owner");
        return QString();
    }

    // Writes the class name, the name and the property list closed by a list end, then each child
    // in the same layout, then a second list end.
    void component(const Component &c)
    {
        w.writeClassName(c.className());
        w.writeShortString(c.name());
        properties(&c, c.publishedProperties(), QString());
        w.writeListEnd();
        c.getChildren([this](Component *child) { component(*child); }, const_cast<Component *>(root));
        w.writeListEnd();
    }
};

} // namespace

void writeComponent(QIODevice &device, const Component &component)
{
    ValueWriter w(device, ValueWriter::Mode::Buffered);
    w.writeSignature();
    Writer{w, &component}.component(component);
    w.flush();
}

void writeComponent(QIODevice &device, const Component &component, const WriteView &view)
{
    ValueWriter w(device, ValueWriter::Mode::Buffered);
    w.writeSignature();
    // An empty view is passed as null, so every object is written from its own values.
    Writer{w, &component, view.empty() ? nullptr : &view}.component(component);
    w.flush();
}

QByteArray componentToBytes(const Component &component)
{
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    writeComponent(buf, component);
    return out;
}

// ----------------------------------------------------------------- reading

namespace {

struct Fixup {
    Component *component; // for error messages and resolution
    void *object;
    const PropertyInfo *prop;
    QString target;
};

// Looks the name up in names without regard to case. An unknown name throws, so one bad enum or
// set element fails the whole read.
int64_t ordinalOf(const PropertyInfo &p, const QString &ident)
{
    for (int i = 0; i < p.names.size(); ++i)
        if (p.names[i].compare(ident, Qt::CaseInsensitive) == 0)
            return i;
    throw StreamReadError(streamerr::invalidValue());
}

struct Reader {
    Reader(ValueReader &reader, const ClassRegistry &reg) : r(reader), registry(reg) {}
    ValueReader &r;
    const ClassRegistry &registry;
    Component *root = nullptr;
    std::vector<Component *> loaded;
    std::vector<Fixup> fixups;

    // Reads name/value pairs up to the list end. An error is rethrown as "Error reading
    // Component.Property: message", and a message that already has that prefix passes through
    // unchanged, so nested failures are not wrapped twice.
    void properties(Component *comp, void *o, const PropertyList &props)
    {
        while (!r.endOfList()) {
            const QString name = r.readShortString();
            try {
                property(comp, o, props, name);
            } catch (const StreamReadError &e) {
                if (e.message().startsWith(QLatin1String("Error reading ")))
                    throw;
                throw StreamReadError(QStringLiteral("Error reading %1.%2: %3").arg(comp->name(), name, e.message()));
            }
        }
        r.readListEnd();
    }

    // Walks a dotted name one part at a time, descending through Object properties. e.g. for
    // "Font.Size", o moves to the font object and the walk continues in its list to read Size, and
    // "Lines.Strings" reads a list when Lines is a Strings property.
    void property(Component *comp, void *o, const PropertyList &start, const QString &path)
    {
        const QStringView all(path);
        const PropertyList *props = &start;
        qsizetype from = 0;
        for (;;) {
            const qsizetype dot = path.indexOf(QLatin1Char('.'), from);
            const bool last = dot < 0;
            const QStringView part = last ? all.mid(from) : all.mid(from, dot - from);
            const PropertyInfo *p = props->find(part);
            if (p && p->kind == PropKind::Strings && !last) {
                const QStringView rest = all.mid(dot + 1);
                if (!rest.contains(QLatin1Char('.')) && rest.compare(QLatin1String("Strings"), Qt::CaseInsensitive) == 0) {
                    readStrings(*p, o);
                    return;
                }
            }
            // A Strings property named alone, or followed by anything but "Strings", is not read
            // as a value and falls through to unknown.
            if (p && last && p->kind != PropKind::Strings) {
                value(comp, *p, o);
                return;
            }
            if (!p || last || p->kind != PropKind::Object) {
                unknown(comp, path, part.toString());
                return;
            }
            o = p->object(o);
            props = &p->objectProps();
            // A null sub-object cannot take values, so properties below it are handled as unknown.
            if (!o) {
                unknown(comp, path, part.toString());
                return;
            }
            from = dot + 1;
        }
    }

    void unknown(Component *comp, const QString &path, const QString &part)
    {
        // The value is consumed before the component is asked, so the stream stays aligned whether
        // or not the property is accepted.
        const StreamValue v = r.readValue();
        if (comp->acceptUnknownProperty(path, v))
            return;
        throw StreamReadError(QStringLiteral("Property %1 does not exist").arg(part));
    }

    void readStrings(const PropertyInfo &p, void *o)
    {
        r.readListBegin();
        QStringList list;
        while (!r.endOfList())
            list << r.readString();
        r.readListEnd();
        p.setList(o, list);
    }

    // An identifier (byName gives its value, or nothing) or an integer.
    template <class F>
    int64_t ordinalOrIdent(const F &byName)
    {
        // True and False value types are also read as identifiers, so byName can map them; any
        // other value is read as an integer.
        if (r.nextValue() == ValueType::Ident || r.nextValue() == ValueType::False
            || r.nextValue() == ValueType::True) {
            const QString id = r.readIdent();
            if (const auto v = byName(id))
                return *v;
            throw StreamReadError(streamerr::invalidValue());
        }
        return r.readInteger();
    }

    void value(Component *comp, const PropertyInfo &p, void *o)
    {
        switch (p.kind) {
        case PropKind::Integer:
        case PropKind::Int64: p.setInt(o, r.readInteger()); break;
        case PropKind::Enum:
            p.setInt(o, ordinalOrIdent([&p](const QString &id) { return std::optional(ordinalOf(p, id)); }));
            break;
        case PropKind::Set: {
            uint64_t bits = 0;
            for (const QString &e : r.readSet()) {
                const int64_t i = ordinalOf(p, e);
                // Elements at bit 64 or above are read but dropped, and unknown names throw
                // through ordinalOf.
                if (i < 64)
                    bits |= uint64_t(1) << i;
            }
            p.setInt(o, static_cast<int64_t>(bits));
            break;
        }
        case PropKind::Bool: {
            const QString id = r.readIdent();
            // A boolean must be the identifier True or False, in any case; a number is rejected.
            if (id.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                p.setInt(o, 1);
            else if (id.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                p.setInt(o, 0);
            else
                throw StreamReadError(streamerr::invalidValue());
            break;
        }
        case PropKind::Color: p.setInt(o, ordinalOrIdent(IdentToColor)); break;
        case PropKind::Cursor: p.setInt(o, ordinalOrIdent(IdentToCursor)); break;
        case PropKind::MappedInteger: p.setInt(o, ordinalOrIdent(p.fromIdent)); break;
        case PropKind::Float:
        case PropKind::Single:
        case PropKind::Date: p.setFloat(o, r.readFloat()); break;
        case PropKind::Currency: p.setInt(o, r.readCurrency()); break;
        case PropKind::String:
        case PropKind::WideString: p.setText(o, r.readString()); break;
        case PropKind::Binary: p.setBytes(o, r.readBinary()); break;
        case PropKind::Custom: p.read(r, o); break;
        case PropKind::Collection: collection(comp, p, o); break;
        case PropKind::ComponentRef: {
            const ValueType t = r.nextValue();
            // nil clears the reference at once. A name is recorded as a fixup, because its target
            // may only appear later in the stream.
            if (t == ValueType::Nil) {
                r.readValueType();
                p.setRef(o, nullptr);
            } else if (t == ValueType::Ident) {
                fixups.push_back({comp, o, &p, r.readIdent()});
            } else {
                throw StreamReadError(streamerr::invalidValue());
            }
            break;
        }
        case PropKind::Object:
            // Only "nil" can stand for a whole object.
            if (r.readValueType() != ValueType::Nil)
                throw StreamReadError(streamerr::invalidValue());
            break;
        case PropKind::Strings: break;
        }
    }

    void collection(Component *comp, const PropertyInfo &p, void *o)
    {
        r.readCollectionBegin();
        ValueReader::DepthGuard guard(r);
        // As in the class library, an empty collection in the stream leaves
        // the items the object already has.
        if (!r.endOfList())
            p.clear(o);
        while (!r.endOfList()) {
            switch (r.nextValue()) {
            // An integer index may come before an item; it is read and discarded.
            case ValueType::Int8:
            case ValueType::Int16:
            case ValueType::Int32: r.readInteger(); break; // item index: not used
            default: break;
            }
            r.readListBegin();
            void *item = p.add(o);
            // add must return the new item; a null item fails the read.
            if (!item)
                throw StreamReadError(streamerr::invalidValue());
            while (!r.endOfList())
                property(comp, item, p.objectProps(), r.readShortString());
            r.readListEnd();
        }
        r.readListEnd();
    }

    // Properties and children of c; the header is already read.
    void body(Component *c)
    {
        // Each component is marked loading and recorded before its properties are read, so
        // readComponent can later end loading and call loaded on it, or reset it on failure.
        ValueReader::DepthGuard guard(r);
        c->setLoading(true);
        loaded.push_back(c);
        properties(c, c, c->publishedProperties());
        while (!r.endOfList())
            child(c);
        r.readListEnd();
    }

    void child(Component *parent)
    {
        const uint8_t flags = r.readPrefix(nullptr);
        const QString className = r.readShortString();
        const QString name = r.readShortString();
        Component *c = nullptr;
        bool created = false;
        // With flag bit 1 set, the component must already exist under root and is only filled in.
        // Otherwise its name must be new under root, and its class is created with root as owner.
        if (flags & 1) {
            c = root->findComponent(name);
            if (!c)
                throw StreamReadError(QStringLiteral("Ancestor for '%1' not found").arg(name));
        } else {
            if (root->findComponent(name))
                throw StreamReadError(QStringLiteral("A component named %1 already exists").arg(name));
            c = registry.create(className, root);
            created = true;
            c->setName(name);
        }
        try {
            c->setParentComponent(parent);
            body(c);
        } catch (...) {
            if (created) {
                std::erase(loaded, c);
                delete c;
            }
            throw;
        }
    }

    // Names as the writer makes them: "Name" (owned by the root), "Owner"
    // (the root), "OwnerName.Name" and "Name.Owner" (a top-level component
    // beside the root, found through the root's owner).
    Component *resolve(const QString &target) const
    {
        auto same = [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
        auto topLevel = [&](const QString &name) -> Component * {
            if (same(name, root->name()))
                return root;
            return root->owner() ? root->owner()->findComponent(name) : nullptr;
        };
        // e.g. "Form2.Button1" takes Form2 as the root, or else from among the root owner's
        // components, then finds Button1 inside it. "Button1" alone is searched among root's
        // components first, then compared with root's own name.
        const int dot = target.indexOf(QLatin1Char('.'));
        if (dot < 0) {
            if (same(target, QStringLiteral("Owner")))
                return root;
            if (Component *c = root->findComponent(target))
                return c;
            return same(target, root->name()) ? root : nullptr;
        }
        const QString first = target.left(dot);
        const QString rest = target.mid(dot + 1);
        Component *top = topLevel(first);
        if (!top)
            return nullptr;
        // A target that is not found gives null, and its fixup is skipped, leaving the property as
        // it was.
        return same(rest, QStringLiteral("Owner")) ? top : top->findComponent(rest);
    }
};

} // namespace

Component *readComponent(QIODevice &device, Component *instance, const ReadOptions &options)
{
    ValueReader r(device, ValueReader::Access::Direct);
    Reader rd(r, options.registry ? *options.registry : ClassRegistry::global());
    r.readSignature();
    r.readPrefix(nullptr);
    const QString className = r.readShortString();
    const QString name = r.readShortString();

    Component *c = instance;
    const bool created = !instance;
    if (instance) {
        // A supplied instance must match the stream's class name, ignoring case, unless
        // acceptClass makes the decision.
        const bool ok = options.acceptClass
                            ? options.acceptClass(className, *instance)
                            : className.compare(instance->className(), Qt::CaseInsensitive) == 0;
        if (!ok)
            throw StreamReadError(streamerr::invalidImage());
    } else {
        c = rd.registry.create(className, options.owner);
    }
    try {
        // The name may not clash with a different component of the same owner, but reading into
        // the same instance again is allowed.
        if (c->owner()) {
            Component *same = c->owner()->findComponent(name);
            if (same && same != c)
                throw StreamReadError(QStringLiteral("A component named %1 already exists").arg(name));
        }
        c->setName(name);
        rd.root = c;
        rd.body(c);
    } catch (...) {
        // On failure, every recorded component leaves loading, except a root created here, which
        // is deleted instead. A supplied instance is kept and only leaves loading, and no fixup is
        // applied.
        for (Component *x : rd.loaded)
            if (!created || x != c)
                x->setLoading(false);
        if (created)
            delete c;
        else
            c->setLoading(false);
        throw;
    }
    r.sync();
    // References are resolved only after the whole tree is read, so forward references find their
    // targets. Every component leaves loading before any loaded call, so each callback sees the
    // tree fully set up.
    for (const Fixup &f : rd.fixups)
        if (Component *target = rd.resolve(f.target))
            f.prop->setRef(f.object, target);
    for (Component *x : rd.loaded)
        x->setLoading(false);
    for (Component *x : rd.loaded)
        x->loaded();
    return c;
}

Component *componentFromBytes(const QByteArray &bytes, Component *instance, const ReadOptions &options)
{
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    return readComponent(buf, instance, options);
}

// ------------------------------------------------------------- plain data

namespace {

// Reads a component as plain data: the prefix flags and child position, the names, each property
// value untyped, then the children recursively. No component is created.
void readData(ValueReader &r, StreamComponentData &d)
{
    ValueReader::DepthGuard guard(r);
    d.flags = r.readPrefix(&d.childPos);
    d.className = r.readShortString();
    d.name = r.readShortString();
    while (!r.endOfList()) {
        StreamProperty p;
        p.name = r.readShortString();
        p.value = r.readValue();
        d.properties.push_back(std::move(p));
    }
    r.readListEnd();
    while (!r.endOfList()) {
        StreamComponentData child;
        readData(r, child);
        d.children.push_back(std::move(child));
    }
    r.readListEnd();
}

// Writes exactly the layout readData reads, so flags, child position and property order survive a
// round trip.
void writeData(ValueWriter &w, const StreamComponentData &d)
{
    w.writePrefix(d.flags, d.childPos);
    w.writeClassName(d.className);
    w.writeShortString(d.name);
    for (const StreamProperty &p : d.properties) {
        w.writePropertyName(p.name);
        w.writeValue(p.value);
    }
    w.writeListEnd();
    for (const StreamComponentData &c : d.children)
        writeData(w, c);
    w.writeListEnd();
}

} // namespace

// No class registry is consulted, so a stream naming unregistered classes still reads.
StreamComponentData readComponentData(QIODevice &device)
{
    ValueReader r(device, ValueReader::Access::Direct);
    r.readSignature();
    StreamComponentData d;
    readData(r, d);
    return d;
}

void writeComponentData(QIODevice &device, const StreamComponentData &data)
{
    ValueWriter w(device, ValueWriter::Mode::Buffered);
    w.writeSignature();
    writeData(w, data);
    w.flush();
}

} // namespace plat
