#pragma once
// Font character set for the configured country.
#include "platform/Fonts.h"

// From HKEY_LOCAL_MACHINE "Software\Tessamont" CountryName, unless
// formlang.dat [FontName] CharSet beside the program names one.
plat::FontCharset GetCountryCharset();
