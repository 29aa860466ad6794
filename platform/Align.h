#pragma once
// Alignment of a control within its parent, in the class library's ordinal
// order, with the identifiers streams use ("alTop").
#include <QStringList>
#include <cstdint>

namespace plat {

enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

inline const QStringList &alignNames()
{
    static const QStringList names = {QStringLiteral("alNone"),  QStringLiteral("alTop"),
                                      QStringLiteral("alBottom"), QStringLiteral("alLeft"),
                                      QStringLiteral("alRight"), QStringLiteral("alClient"),
                                      QStringLiteral("alCustom")};
    return names;
}

} // namespace plat
