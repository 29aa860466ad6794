#pragma once
// Font character set for the configured country.
#include "platform/Fonts.h"

// From HKEY_LOCAL_MACHINE "Software\Tessamont" CountryName, unless
// formlang.dat [FontName] CharSet beside the program names one.
plat::FontCharset GetCountryCharset();

// While one lives (on the thread that reads), the character set is looked up
// once and then kept: for building many objects at a time, as reading a
// document does, without asking the files each time.
class CountryCharsetBatch {
public:
    CountryCharsetBatch();
    ~CountryCharsetBatch();
    CountryCharsetBatch(const CountryCharsetBatch &) = delete;
    CountryCharsetBatch &operator=(const CountryCharsetBatch &) = delete;
};
