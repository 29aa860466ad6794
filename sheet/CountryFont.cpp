#include "sheet/CountryFont.h"

#include "platform/Registry.h"
#include "sheet/QV_Commlib.h"

plat::FontCharset GetCountryCharset()
{
    QString country = QStringLiteral("Kor");
    if (auto key = plat::RegistryKey::open(plat::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Tessamont"), true))
        country = key->readString(QStringLiteral("CountryName")).value_or(QString());

    plat::FontCharset charset = plat::HANGEUL_CHARSET;
    const QString lower = country.toLower();
    if (lower == QLatin1String("kor") || lower == QLatin1String("eng"))
        charset = plat::DEFAULT_CHARSET;
    else if (lower == QLatin1String("cha"))
        charset = plat::CHINESEBIG5_CHARSET;
    else if (lower == QLatin1String("jap"))
        charset = plat::SHIFTJIS_CHARSET;

    const QString iniCharset = ReadIniText(ProgramFolder + QStringLiteral("formlang.dat"),
                                           QStringLiteral("FontName"), QStringLiteral("CharSet"));
    if (iniCharset.isEmpty() || iniCharset == QLatin1String("0"))
        return charset;
    return CharsetFromName(iniCharset);
}
