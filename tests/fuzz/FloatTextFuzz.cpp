// Float text: any text read as a number, and every double written as text
// and read back.
#include "FuzzCommon.h"

#include "platform/FloatText.h"

#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray b = vlfuzz::bytes(data, size);
    for (const QString &text : {QString::fromUtf8(b), QString::fromLatin1(b)}) {
        const auto v = plat::StrToFloat(text);
        if (!v || std::isnan(*v))
            continue;
        // What is read is written and read back to the same text.
        const QString written = plat::FloatToStr(*v);
        const auto again = plat::StrToFloat(written);
        vlfuzz::check(again.has_value(), "written value not readable", written);
        vlfuzz::check(plat::FloatToStr(*again) == written, "text not stable", written);
    }
    if (size >= 8) {
        double d;
        std::memcpy(&d, data, 8);
        const QString written = plat::FloatToStr(d);
        const auto back = plat::StrToFloat(written);
        vlfuzz::check(back.has_value(), "written double not readable", written);
        if (std::isnan(d)) {
            vlfuzz::check(std::isnan(*back), "NAN not read back", written);
        } else {
            vlfuzz::check(plat::FloatToStr(*back) == written, "double text not stable", written);
            if (std::isnormal(d))
                vlfuzz::check(std::fabs(*back - d) <= std::fabs(d) * 1e-14, "value moved", written);
        }
    }
    return 0;
}
