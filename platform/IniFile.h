#pragma once
// Private-profile (INI) files with the Windows rules: section and key names
// match without regard to case, values read are cut to the caller's buffer,
// a missing file, section or key gives the caller's default, and a write
// creates what is missing while keeping every other line exactly as it was.
//
// Files are UTF-8; a file that is not valid UTF-8 is read as CP949. A write to
// a CP949 file keeps it CP949 when the new text can be represented, else the
// whole file is written again as UTF-8.
#include <QString>
#include <QStringList>

#include <functional>

namespace plat {

class IniFile {
public:
    // Buffer of the system's private-profile calls (values up to 254 characters).
    static constexpr int ProfileBufferSize = 255;
    // Buffer of the class library's INI file object (values up to 2,047 characters).
    static constexpr int ObjectBufferSize = 2048;

    // The file at this path, read and written there.
    explicit IniFile(const QString &path);
    // Reads from readPath (may be empty: no file) and writes to writePath. A
    // first write copies the lines of readPath into writePath.
    IniFile(const QString &readPath, const QString &writePath);
    // A file named as the programs name it (see plat::resolveFile). For a file
    // in the program folder the user's copy holds only the keys written there:
    // a key is read from it when it has the key, else from the program's file,
    // so later changes of the shipped file show through. Writes go to the
    // user's copy (created with just the key written).
    static IniFile forProgramFile(const QString &name);

    const QString &readPath() const { return m_readPath; }
    // The shipped file under the user's copy (empty when none).
    const QString &basePath() const { return m_basePath; }
    const QString &writePath() const { return m_writePath; }
    bool exists() const;

    // The value, trimmed and without surrounding quotes, cut to bufferSize - 1
    // characters; def when the file, section or key is missing.
    QString readString(const QString &section, const QString &key, const QString &def,
                       int bufferSize = ProfileBufferSize) const;
    // Writes key=value, creating the file, section or key when missing. Line
    // breaks in the value become blanks. False when the file cannot be written.
    bool writeString(const QString &section, const QString &key, const QString &value);

    // Names of the sections and of a section's keys, in file order, each once
    // (the user's copy first, then the shipped file).
    QStringList sections() const;
    QStringList sectionKeys(const QString &section) const;
    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;

    // Remove one key or a whole section (its header and every line up to the
    // next section) from the file written. True when that file is as asked
    // afterwards; a shipped key under the user's copy shows through again.
    bool deleteKey(const QString &section, const QString &key);
    bool eraseSection(const QString &section);

private:
    IniFile(const QString &readPath, const QString &writePath, const QString &basePath);

    QString m_readPath;
    QString m_writePath;
    QString m_basePath;
};

// Told of every readString: the file read, section, key and whether the key
// was there (false: the caller's default was given). For tests; nullptr stops.
using IniReadObserver =
    std::function<void(const QString &path, const QString &section, const QString &key, bool found)>;
void setIniReadObserver(IniReadObserver observer);

} // namespace plat
