#pragma once
// String values under the two registry roots the programs use. Each root is a
// settings file (QSettings, INI format) in registryFolder(); key paths are
// written with "\" ("Software\VARNEX\Vellora") and key and value names match
// without regard to case. Only string values are stored.
#include <QString>
#include <QStringList>
#include <optional>

namespace plat {

enum RootKey { HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER };

// $VELLORA_REGISTRY_DIR when set, else "VARNEX" in the user's config location.
QString registryFolder();
// The settings file of a root.
QString registryFile(RootKey root);

bool registryKeyExists(RootKey root, const QString &keyPath);

class RegistryKey {
public:
    // The key, created with its parents when create is true; nothing when it
    // does not exist (or cannot be created).
    static std::optional<RegistryKey> open(RootKey root, const QString &keyPath, bool create);

    RootKey root() const { return m_root; }
    // The key's path with the spelling stored ("Software\VARNEX\Vellora").
    QString path() const;

    // The value; nothing when it is missing.
    std::optional<QString> readString(const QString &name) const;
    bool valueExists(const QString &name) const;
    // False when the store cannot be written.
    bool writeString(const QString &name, const QString &value);
    // True when the value is gone afterwards.
    bool deleteValue(const QString &name);
    QStringList valueNames() const;
    QStringList subKeyNames() const;

private:
    RegistryKey(RootKey root, QStringList segments) : m_root(root), m_segments(std::move(segments)) {}
    RootKey m_root;
    QStringList m_segments; // stored spelling of each key name
};

} // namespace plat
