#pragma once
// Objects that copy themselves into others (TPersistent): Dest.Assign(Source)
// asks Source to assign itself to Dest; a class that does not know the
// destination refuses with an AssignError.
#include <QString>
#include <stdexcept>

namespace plat {

class AssignError : public std::runtime_error {
public:
    // "Cannot assign a <source> to a <dest>", the class library's message.
    AssignError(const QString &sourceClass, const QString &destClass)
        : std::runtime_error(QStringLiteral("Cannot assign a %1 to a %2")
                                 .arg(sourceClass.isEmpty() ? QStringLiteral("nil") : sourceClass, destClass)
                                 .toStdString())
    {
    }
};

class Persistent {
public:
    virtual ~Persistent() = default;
    virtual QString className() const { return QStringLiteral("TPersistent"); }
    // Copies source into this object through source.AssignTo; a null source
    // is refused.
    virtual void Assign(const Persistent *source)
    {
        if (!source)
            throw AssignError(QString(), className());
        source->AssignTo(*this);
    }

protected:
    // The base refuses every destination.
    virtual void AssignTo(Persistent &dest) const { throw AssignError(className(), dest.className()); }
};

} // namespace plat
