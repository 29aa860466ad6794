// A SANE backend for the tests ("vlfake", loaded by SANE's dll backend from
// LD_LIBRARY_PATH): it lists a source whose names are longer than a record
// of the scan helper takes, and a short one. Nothing can be opened.
#include <sane/sane.h>

#include <string>

namespace {

std::string repeated(const char *text, int times)
{
    std::string s;
    for (int i = 0; i < times; ++i)
        s += text;
    return s;
}

// "가" is three bytes in UTF-8: 2400 bytes of name.
const std::string longName = repeated("\xea\xb0\x80", 800);
const std::string longModel = repeated("\xea\xb0\x80", 700);
const SANE_Device longSource{longName.c_str(), "Vendor", longModel.c_str(), "flatbed scanner"};
const SANE_Device shortSource{"short", "Vendor", "Short", "flatbed scanner"};
const SANE_Device *sources[] = {&longSource, &shortSource, nullptr};

} // namespace

extern "C" {

SANE_Status sane_vlfake_init(SANE_Int *version, SANE_Auth_Callback)
{
    if (version)
        *version = SANE_VERSION_CODE(SANE_CURRENT_MAJOR, 0, 0);
    return SANE_STATUS_GOOD;
}

void sane_vlfake_exit() {}

SANE_Status sane_vlfake_get_devices(const SANE_Device ***list, SANE_Bool)
{
    *list = sources;
    return SANE_STATUS_GOOD;
}

SANE_Status sane_vlfake_open(SANE_String_Const, SANE_Handle *)
{
    return SANE_STATUS_INVAL;
}

} // extern "C"
