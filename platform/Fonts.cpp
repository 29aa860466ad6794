/*
 * Points fontconfig at the shipped fonts.conf unless FONTCONFIG_FILE is already set, and turns
 * Qt's family names into bare family names. Each name is kept once, in the order Qt lists them.
 */
#include "platform/Fonts.h"

#include "platform/Paths.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QSet>

namespace plat {

QString setupFonts(const QString &folder)
{
    // A FONTCONFIG_FILE already in the environment wins and is returned as it is, so it is never
    // overwritten.
    if (!qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"))
        return qEnvironmentVariable("FONTCONFIG_FILE");
    const QString dir = folder.isEmpty() ? programFolder() : folder;
    const QString conf = findNoCase(dir, QString::fromLatin1(kFontsConfName));
    if (conf.isEmpty() || !QFileInfo(conf).isFile())
        return {};
    // The absolute path stays valid even if the working directory changes later.
    const QString abs = QFileInfo(conf).absoluteFilePath();
    qputenv("FONTCONFIG_FILE", abs.toLocal8Bit());
    return abs;
}

FamilyAndFoundry splitFoundry(const QString &name)
{
    // "Arial [Maker]" gives open 6 and close 12, so the foundry is "Maker"; the space before '['
    // moves open to 5, which gives the family "Arial". With no '[' or a ']' before it, the whole
    // name is the family.
    qsizetype open = name.indexOf(QLatin1Char('['));
    const qsizetype close = name.lastIndexOf(QLatin1Char(']'));
    if (open < 0 || close < open)
        return {name, {}};
    const QString foundry = name.mid(open + 1, close - open - 1);
    if (open > 0 && name[open - 1] == QLatin1Char(' '))
        --open;
    return {name.left(open), foundry};
}

QStringList familiesWithoutFoundry()
{
    QStringList names;
    QSet<QString> seen;
    for (const QString &name : QFontDatabase::families()) {
        const QString family = splitFoundry(name).family;
        // A name that is only "[foundry]" leaves an empty family, which is skipped.
        if (!family.isEmpty() && !seen.contains(family)) {
            seen.insert(family);
            names << family;
        }
    }
    return names;
}

} // namespace plat
