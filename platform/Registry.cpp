/*
 * Keeps string values in one INI settings file per root, treating INI groups as keys reached by
 * backslash paths whose names match without regard to case. Each call opens its own QSettings on
 * the file, so nothing is cached between calls. A key is found by walking its segments through the
 * stored group names, and RegistryKey keeps that stored spelling for later reads and writes. Keys
 * hold a marker value so that their groups stay in the file, and the marker is hidden from value
 * listings.
 */
#include "platform/Registry.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace plat {
namespace {

// A value that marks a key as existing (QSettings keeps no empty groups).
const QString kKeyMarker = QStringLiteral("(key)");

// Accepts both separators and drops empty or blank segments: "\Software//VARNEX \" becomes
// Software, VARNEX. An empty path gives no segments, which open treats as the root itself.
QStringList splitPath(const QString &keyPath)
{
    QString p = keyPath;
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    QStringList parts = p.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (QString &s : parts)
        s = s.trimmed();
    parts.removeAll(QString());
    return parts;
}

QString groupOf(const QStringList &segments)
{
    return segments.join(QLatin1Char('/'));
}

QString findNoCase(const QStringList &names, const QString &name)
{
    for (const QString &n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return n;
    return {};
}

// Stored spelling of the segments that exist; stops at the first missing one.
QStringList existingPrefix(QSettings &s, const QStringList &segments)
{
    // With Software/VARNEX stored and segments software, varnex, Vellora, the result is Software,
    // VARNEX, so open sees 2 of 3 segments found.
    QStringList found;
    for (const QString &seg : segments) {
        s.beginGroup(groupOf(found));
        const QString hit = findNoCase(s.childGroups(), seg);
        s.endGroup();
        if (hit.isEmpty())
            break;
        found.append(hit);
    }
    return found;
}

QString storedValueName(QSettings &s, const QStringList &segments, const QString &name)
{
    s.beginGroup(groupOf(segments));
    const QStringList keys = s.childKeys();
    s.endGroup();
    // When several stored names differ only in case, the last one listed wins; an empty result
    // means there is no such value.
    QString hit;
    for (const QString &k : keys)
        if (k != kKeyMarker && k.compare(name, Qt::CaseInsensitive) == 0)
            hit = k;
    return hit;
}

} // namespace

QString registryFolder()
{
    QString folder = qEnvironmentVariable("VELLORA_REGISTRY_DIR");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/VARNEX");
    return folder;
}

QString registryFile(RootKey root)
{
    return registryFolder()
        + (root == HKEY_LOCAL_MACHINE ? QStringLiteral("/HKEY_LOCAL_MACHINE.ini")
                                      : QStringLiteral("/HKEY_CURRENT_USER.ini"));
}

bool registryKeyExists(RootKey root, const QString &keyPath)
{
    return RegistryKey::open(root, keyPath, false).has_value();
}

std::optional<RegistryKey> RegistryKey::open(RootKey root, const QString &keyPath, bool create)
{
    const QStringList segments = splitPath(keyPath);
    QSettings s(registryFile(root), QSettings::IniFormat);
    QStringList found = existingPrefix(s, segments);
    if (found.size() == segments.size())
        return RegistryKey(root, found);
    if (!create)
        return std::nullopt;
    // Only the missing tail is created, each new group getting the marker so it stays in the file;
    // the segments already found keep their stored spelling.
    QDir().mkpath(registryFolder());
    for (int i = found.size(); i < segments.size(); ++i) {
        found.append(segments.at(i));
        s.setValue(groupOf(found) + QLatin1Char('/') + kKeyMarker, QString());
    }
    s.sync();
    // A failed write reports the key as not opened.
    if (s.status() != QSettings::NoError)
        return std::nullopt;
    return RegistryKey(root, found);
}

QString RegistryKey::path() const
{
    return m_segments.join(QLatin1Char('\\'));
}

std::optional<QString> RegistryKey::readString(const QString &name) const
{
    QSettings s(registryFile(m_root), QSettings::IniFormat);
    const QString stored = storedValueName(s, m_segments, name);
    if (stored.isEmpty())
        return std::nullopt;
    const QVariant v = s.value(groupOf(m_segments) + QLatin1Char('/') + stored);
    return v.toString();
}

bool RegistryKey::valueExists(const QString &name) const
{
    QSettings s(registryFile(m_root), QSettings::IniFormat);
    return !storedValueName(s, m_segments, name).isEmpty();
}

bool RegistryKey::writeString(const QString &name, const QString &value)
{
    // The marker name is refused because a value under it would collide with the key marker and be
    // hidden by valueNames.
    if (name.isEmpty() || name == kKeyMarker)
        return false;
    QDir().mkpath(registryFolder());
    QSettings s(registryFile(m_root), QSettings::IniFormat);
    // A value stored under another case is overwritten in place instead of a second entry being
    // added.
    QString stored = storedValueName(s, m_segments, name);
    if (stored.isEmpty())
        stored = name;
    // Rewriting the marker keeps the key present even if this value is its only one and is later
    // deleted.
    s.setValue(groupOf(m_segments) + QLatin1Char('/') + kKeyMarker, QString());
    s.setValue(groupOf(m_segments) + QLatin1Char('/') + stored, value);
    s.sync();
    return s.status() == QSettings::NoError;
}

bool RegistryKey::deleteValue(const QString &name)
{
    QSettings s(registryFile(m_root), QSettings::IniFormat);
    const QString stored = storedValueName(s, m_segments, name);
    // A missing value counts as success, since it is gone afterwards.
    if (stored.isEmpty())
        return true;
    s.remove(groupOf(m_segments) + QLatin1Char('/') + stored);
    s.sync();
    return s.status() == QSettings::NoError;
}

QStringList RegistryKey::valueNames() const
{
    QSettings s(registryFile(m_root), QSettings::IniFormat);
    s.beginGroup(groupOf(m_segments));
    QStringList keys = s.childKeys();
    s.endGroup();
    keys.removeAll(kKeyMarker);
    return keys;
}

QStringList RegistryKey::subKeyNames() const
{
    QSettings s(registryFile(m_root), QSettings::IniFormat);
    s.beginGroup(groupOf(m_segments));
    const QStringList groups = s.childGroups();
    s.endGroup();
    return groups;
}

} // namespace plat
