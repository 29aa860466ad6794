#pragma once
// Published properties of an object reached by path (nested objects
// included), and values for each that differ from what the object holds: for
// tests that set every property away from its default.
#include "platform/PublishedProperties.h"

#include <functional>
#include <vector>

namespace proptest {

// Properties that name other things or are told apart by the writer.
inline bool plainValue(const plat::PropertyInfo &p)
{
    switch (p.kind) {
    case plat::PropKind::Integer:
    case plat::PropKind::Int64:
    case plat::PropKind::Enum:
    case plat::PropKind::Bool:
    case plat::PropKind::Float:
    case plat::PropKind::Single:
    case plat::PropKind::Currency:
    case plat::PropKind::Date:
    case plat::PropKind::String:
    case plat::PropKind::WideString:
    case plat::PropKind::Color:
    case plat::PropKind::MappedInteger:
        return true;
    default:
        return false;
    }
}

// A property reached through a path of nested objects.
struct Reached {
    const plat::PropertyInfo *info = nullptr;
    QString path;
    std::function<void *(plat::Component &)> object;
    // False when the object holding it is not written (a parent's font).
    std::function<bool(plat::Component &)> stored;
};

inline void collect(const plat::PropertyList &list, const QString &prefix,
                    std::function<void *(plat::Component &)> object, std::function<bool(plat::Component &)> stored,
                    std::vector<Reached> &out)
{
    for (const plat::PropertyInfo *p : list.all()) {
        if (p->kind == plat::PropKind::Object && p->objectProps) {
            const plat::PropertyInfo *info = p;
            collect(
                p->objectProps(), prefix + p->name + QLatin1Char('.'),
                [object, info](plat::Component &c) -> void * {
                    void *o = object(c);
                    return o ? info->object(o) : nullptr;
                },
                [object, stored, info](plat::Component &c) {
                    const void *o = object(c);
                    return stored(c) && o && (!info->stored || info->stored(o));
                },
                out);
        } else if (plainValue(*p)) {
            out.push_back({p, prefix + p->name, object, stored});
        }
    }
}

// The value of a property as text, to compare and to show.
inline QString valueOf(const plat::PropertyInfo &p, const void *o)
{
    switch (p.kind) {
    case plat::PropKind::Float:
    case plat::PropKind::Single:
    case plat::PropKind::Date:
        return QString::number(p.getFloat(o), 'g', 17);
    case plat::PropKind::String:
    case plat::PropKind::WideString:
        return p.getText(o);
    default:
        return QString::number(p.getInt(o));
    }
}

// Values to try: each differs from the constructed one; the declared
// default comes first.
inline std::vector<std::function<void(void *)>> candidates(const plat::PropertyInfo &p, const void *o)
{
    std::vector<std::function<void(void *)>> out;
    switch (p.kind) {
    case plat::PropKind::Float:
    case plat::PropKind::Single:
    case plat::PropKind::Date: {
        const double v = p.getFloat(o);
        for (double c : {p.hasDefault ? p.defaultFloat : 0.0, 0.0, v + 1.5, 3.25})
            if (c != v)
                out.push_back([&p, c](void *x) { p.setFloat(x, c); });
        break;
    }
    case plat::PropKind::String:
    case plat::PropKind::WideString: {
        const QString v = p.getText(o);
        for (const QString &c : {QString(), QStringLiteral("12"), v + QStringLiteral("가9")})
            if (c != v)
                out.push_back([&p, c](void *x) { p.setText(x, c); });
        break;
    }
    case plat::PropKind::Enum: {
        const int64_t v = p.getInt(o);
        if (p.hasDefault && p.defaultInt != v)
            out.push_back([&p](void *x) { p.setInt(x, p.defaultInt); });
        for (int64_t i = 0; i < p.names.size(); ++i)
            if (i != v)
                out.push_back([&p, i](void *x) { p.setInt(x, i); });
        break;
    }
    case plat::PropKind::Bool: {
        const int64_t v = p.getInt(o);
        out.push_back([&p, v](void *x) { p.setInt(x, v ? 0 : 1); });
        break;
    }
    default: {
        const int64_t v = p.getInt(o);
        for (int64_t c : {p.hasDefault ? p.defaultInt : v + 1, v + 1, int64_t(0), int64_t(7)})
            if (c != v)
                out.push_back([&p, c](void *x) { p.setInt(x, c); });
        break;
    }
    }
    return out;
}


// Every plain published property of o.
inline std::vector<Reached> publishedValues(plat::Component &o)
{
    std::vector<Reached> out;
    collect(
        o.publishedProperties(), QString(), [](plat::Component &c) -> void * { return &c; },
        [](plat::Component &) { return true; }, out);
    return out;
}

// Sets each plain published property of o, except those named in keep, to
// the first value that differs from what it holds and that the setter keeps.
inline void setAwayFromDefaults(plat::Component &o, const QStringList &keep = {})
{
    for (const Reached &r : publishedValues(o)) {
        if (keep.contains(r.path))
            continue;
        void *target = r.object(o);
        if (!target)
            continue;
        const QString before = valueOf(*r.info, target);
        for (const auto &set : candidates(*r.info, target)) {
            set(target);
            if (valueOf(*r.info, target) != before)
                break;
        }
    }
}

} // namespace proptest
