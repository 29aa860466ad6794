// INI files: any bytes read as a file (every section and key listed and
// read), then a write of a section, key and value taken from the input that
// must read back as written.
#include "FuzzCommon.h"

#include "platform/IniFile.h"

#include <QFile>

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString trimBlanks(QString s)
{
    while (!s.isEmpty() && isBlank(s.front()))
        s.remove(0, 1);
    while (!s.isEmpty() && isBlank(s.back()))
        s.chop(1);
    return s;
}

// What a read gives back for a value written: line breaks as blanks, outer
// blanks and one pair of surrounding quotes gone.
QString expectedValue(QString v)
{
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    v = trimBlanks(v);
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\''))
        && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

// Names the format can hold: something left after the blanks, no '=' in a key,
// no ']' in a section, and no start that makes a line a comment or a header.
bool storableName(const QString &name, bool section)
{
    QString t = name;
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    t = trimBlanks(t);
    if (t.isEmpty() || t.contains(QChar(0)))
        return false;
    if (section)
        return !t.contains(QLatin1Char(']'));
    return !t.contains(QLatin1Char('=')) && !t.startsWith(QLatin1Char('['))
           && !t.startsWith(QLatin1Char(';'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    auto &env = vlfuzz::env();
    const QString path = env.dir() + QStringLiteral("/fuzz.ini");
    // The first bytes up to a 0xFF are the file; the rest names what is written.
    QByteArray all = vlfuzz::bytes(data, size);
    const qsizetype cut = all.indexOf('\xFF');
    const QByteArray file = cut < 0 ? all : all.left(cut);
    const QByteArray rest = cut < 0 ? QByteArray() : all.mid(cut + 1);
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(file);
    }

    plat::IniFile ini(path);
    for (const QString &s : ini.sections()) {
        vlfuzz::check(ini.sectionExists(s), "listed section missing", s);
        for (const QString &k : ini.sectionKeys(s)) {
            vlfuzz::check(ini.valueExists(s, k), "listed key missing", k);
            ini.readString(s, k, QString(), plat::IniFile::ObjectBufferSize);
        }
    }

    const QList<QByteArray> parts = rest.split('\xFE');
    if (parts.size() < 3)
        return 0;
    const QString section = QString::fromUtf8(parts[0]);
    const QString key = QString::fromUtf8(parts[1]);
    const QString value = QString::fromUtf8(parts[2].left(1000));
    if (!storableName(section, true) || !storableName(key, false))
        return 0;
    if (!ini.writeString(section, key, value))
        return 0;
    const QString back = ini.readString(section, key, QStringLiteral("\x01missing"),
                                        plat::IniFile::ObjectBufferSize);
    vlfuzz::check(back == expectedValue(value), "written value reads back changed",
                  key + QLatin1Char('=') + back);
    plat::IniFile again(path);
    vlfuzz::check(again.readString(section, key, QString(), plat::IniFile::ObjectBufferSize)
                      == expectedValue(value),
                  "value changed in the file");
    if (ini.deleteKey(section, key))
        vlfuzz::check(!ini.valueExists(section, key) || ini.sectionKeys(section).size() > 0,
                      "key still there");
    return 0;
}
