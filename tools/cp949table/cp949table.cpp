// Writes the CP949 tables of platform/Cp949Table.h as C++ source, found from
// the system's converter (iconv): cp949table <output .cpp>.
//
// A pair (lead 0x81-0xFE, any trail) belongs to the tables when it converts
// to one character of U+0080-U+FFFF and that character converts back to the
// pair; a character CP949 lacks is one of U+0080-U+FFFF (surrogates aside)
// with no such pair that does not convert at all.
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Converts all of in; false when some of it does not convert.
bool convert(iconv_t cd, const std::string &in, std::string &out)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    out.assign(in.size() * 4 + 16, '\0');
    char *src = const_cast<char *>(in.data());
    size_t srcLeft = in.size();
    char *dst = out.data();
    size_t dstLeft = out.size();
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1))
        return false;
    out.resize(out.size() - dstLeft);
    return true;
}

std::string utf8Of(uint32_t c)
{
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | c >> 6);
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xE0 | c >> 12);
        s += char(0x80 | (c >> 6 & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

// The one character of U+0080-U+FFFF the UTF-8 bytes hold; 0 for any other text.
uint32_t oneCharacter(const std::string &s)
{
    const auto b = [&](size_t i) { return uint32_t(uint8_t(s[i])); };
    if (s.size() == 2 && (b(0) & 0xE0) == 0xC0)
        return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
    if (s.size() == 3 && (b(0) & 0xF0) == 0xE0)
        return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    return 0;
}

void writeWords(FILE *f, const char *decl, const std::vector<uint32_t> &words, int width)
{
    std::fprintf(f, "%s = {", decl);
    for (size_t i = 0; i < words.size(); ++i)
        std::fprintf(f, "%s0x%0*X,", i % 12 == 0 ? "\n    " : " ", width, words[i]);
    std::fprintf(f, "\n};\n\n");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: cp949table <output .cpp>\n");
        return 2;
    }
    iconv_t toUtf8 = iconv_open("UTF-8", "CP949"), toCp949 = iconv_open("CP949", "UTF-8");
    if (toUtf8 == reinterpret_cast<iconv_t>(-1) || toCp949 == reinterpret_cast<iconv_t>(-1)) {
        std::fprintf(stderr, "cp949table: no CP949 converter\n");
        return 1;
    }
    std::vector<uint16_t> pairOf(0x10000, 0);
    std::vector<uint32_t> same(0x10000, 0), noForm(0x10000 / 32, 0);
    std::string pair(2, '\0'), text, back;
    for (uint32_t lead = 0x81; lead <= 0xFE; ++lead)
        for (uint32_t trail = 0x01; trail <= 0xFF; ++trail) {
            pair[0] = char(lead);
            pair[1] = char(trail);
            if (!convert(toUtf8, pair, text))
                continue;
            const uint32_t c = oneCharacter(text);
            if (c < 0x80 || (c >= 0xD800 && c <= 0xDFFF))
                continue;
            if (!convert(toCp949, text, back) || back != pair)
                continue;
            const uint32_t p = lead << 8 | trail;
            same[p] = 1;
            pairOf[c] = uint16_t(p);
        }
    for (uint32_t c = 0x80; c < 0x10000; ++c)
        if (pairOf[c] == 0 && (c < 0xD800 || c > 0xDFFF) && !convert(toCp949, utf8Of(c), back))
            noForm[c >> 5] |= 1u << (c & 31);
    iconv_close(toUtf8);
    iconv_close(toCp949);

    // Characters by high byte: pages with a pair, page 0 empty.
    std::vector<uint32_t> pageIndex(256, 0), pages(256, 0);
    for (uint32_t hi = 0; hi < 256; ++hi) {
        bool any = false;
        for (uint32_t lo = 0; lo < 256; ++lo)
            any = any || pairOf[hi << 8 | lo] != 0;
        if (!any)
            continue;
        pageIndex[hi] = uint32_t(pages.size() / 256);
        pages.insert(pages.end(), pairOf.begin() + (hi << 8), pairOf.begin() + (hi << 8) + 256);
    }

    FILE *f = std::fopen(argv[1], "w");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(f, "// Made by tools/cp949table from the system's converter; not to be edited.\n"
                    "#include \"platform/Cp949Table.h\"\n\nnamespace plat::cp949 {\n\n");
    writeWords(f, "const uint8_t kPairPageIndex[256]", pageIndex, 2);
    std::fprintf(f, "const uint16_t kPairPages[%zu][256] = {\n", pages.size() / 256);
    for (size_t i = 0; i < pages.size(); ++i)
        std::fprintf(f, "%s0x%04X,%s", i % 256 == 0 ? "  {" : i % 12 == 0 ? "\n    " : " ", pages[i],
                     i % 256 == 255 ? "},\n" : "");
    std::fprintf(f, "};\n\n");
    // One byte a pair: the check of a CP949 text is one load a pair.
    std::fprintf(f, "const uint8_t kSamePairs[0x10000] = {");
    for (size_t i = 0; i < same.size(); ++i)
        std::fprintf(f, "%s%u,", i % 64 == 0 ? "\n    " : "", same[i]);
    std::fprintf(f, "\n};\n\n");
    writeWords(f, "const uint32_t kNoForm[0x10000 / 32]", noForm, 8);
    std::fprintf(f, "} // namespace plat::cp949\n");
    return std::fclose(f) == 0 ? 0 : 1;
}
