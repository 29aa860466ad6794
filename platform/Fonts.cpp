#include "platform/Fonts.h"

#include "platform/Paths.h"

#include <QFileInfo>

namespace plat {

QString setupFonts(const QString &folder)
{
    if (!qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"))
        return qEnvironmentVariable("FONTCONFIG_FILE");
    const QString dir = folder.isEmpty() ? programFolder() : folder;
    const QString conf = findNoCase(dir, QString::fromLatin1(kFontsConfName));
    if (conf.isEmpty() || !QFileInfo(conf).isFile())
        return {};
    const QString abs = QFileInfo(conf).absoluteFilePath();
    qputenv("FONTCONFIG_FILE", abs.toLocal8Bit());
    return abs;
}

} // namespace plat
