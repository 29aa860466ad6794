#pragma once
// Fonts: the shipped fontconfig file that maps the Windows and Korean face
// names to installed fonts, and the character-set byte of a GDI font, which
// QFont has no field for (callers keep it beside the QFont).
#include <QString>
#include <QStringList>
#include <cstdint>

namespace plat {

using FontCharset = uint8_t;
constexpr FontCharset ANSI_CHARSET = 0;
constexpr FontCharset DEFAULT_CHARSET = 1;
constexpr FontCharset SHIFTJIS_CHARSET = 128;
constexpr FontCharset HANGEUL_CHARSET = 129;
constexpr FontCharset CHINESEBIG5_CHARSET = 136;

// Name of the fontconfig file shipped beside the programs.
inline constexpr const char *kFontsConfName = "fonts.conf";

// Points fontconfig at the fonts.conf in folder (default: beside the program)
// when the file is there and FONTCONFIG_FILE is not set yet. Call before the
// QApplication is built. Returns the file used, or an empty text.
QString setupFonts(const QString &folder = QString());

// A family as Qt's font list names it: "Family [foundry]" when more than one
// foundry makes the family, split as Qt reads it back (foundry empty when
// the name carries none).
struct FamilyAndFoundry {
    QString family, foundry;
};
FamilyAndFoundry splitFoundry(const QString &name);
// Qt's families, each once and without its foundry: the names a design
// stores and another machine finds.
QStringList familiesWithoutFoundry();

} // namespace plat
