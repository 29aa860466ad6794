/*
 * Turns barcode data into drawable strips. Interleaved 2 of 5, Code 39, Code 128 and Codabar
 * become bar and space elements with pixel widths. Postnet becomes full or short bars. EAN-13,
 * EAN-8, UPC-A and UPC-E become module bits, with a parallel flag marking the long modules. Sizes
 * are given in mils and converted at 96 pixels per inch. Widths are fitted first, with FitStrip
 * and the matching Length function or with FitModules, and then passed to the encoder. Code 128
 * takes two steps: Code128Values picks the values and the check, and Code128 draws them.
 */
#include "legacy/BarCodeSymbols.h"

#include "platform/Numbers.h"

#include <cstring>

namespace oldbar {

// At 96 pixels per inch, 10 mils gives 0.96, which rounds to 1 pixel, and the 400-mil quiet zone
// gives 38.
int MilsToPixels(double mils)
{
    return plat::Round(mils / 1000.0 * 96.0);
}

// Inverse of MilsToPixels, without rounding: 3 pixels give 31.25 mils.
double PixelsToMils(int pixels)
{
    return pixels / 96.0 * 1000.0;
}

// Starts from the narrow width that xDimension gives and a wide width of narrow times ratio. With
// autoSizing, it tries narrow widths 1, 2, 3 and so on, and keeps the last width whose length plus
// the 38-pixel quiet zone fits in ls. The loop stops at the first width that does not fit; if
// width 1 already does not fit, the starting widths stay. Example: ratio 3, length of 100 x
// narrow, ls 350, quiet zone on: width 3 gives 338 and fits, width 4 gives 438, so n is 3 and w is
// 9.
Fit FitStrip(const std::function<int(int, int)> &length, double xDimension, double ratio, bool autoSizing,
             bool quietZone, int ls)
{
    Fit f;
    f.n = MilsToPixels(xDimension);
    f.w = plat::Round(f.n * ratio);
    f.xDimension = xDimension;
    const int q = quietZone ? MilsToPixels(400) : 0;
    if (autoSizing) {
        for (int i = 1; length(i, plat::Round(i * ratio)) + q <= ls; ++i) {
            f.n = i;
            f.w = plat::Round(i * ratio);
            f.xDimension = PixelsToMils(i);
        }
    }
    // Centres the symbol using the final widths, whether or not autoSizing ran: with ls 350 and a
    // length of 300, the offset is 25.
    f.q = quietZone ? (ls - length(f.n, f.w)) / 2 : 0;
    return f;
}

namespace {

// Elements built here are always marked tall.
void put(Elements &e, bool bar, int width)
{
    e.push_back(Element{bar, width, true});
}

// Narrow/wide patterns: '1' wide.
const char *i25Pattern(char c)
{
    // Indexed by digit, each pattern has five elements, two of them wide; a non-digit gives five
    // narrow elements.
    static const char *const digits[] = {"00110", "10001", "01001", "11000", "00101",
                                         "10100", "01100", "00011", "10010", "01010"};
    return c >= '0' && c <= '9' ? digits[c - '0'] : "00000";
}

const char *code39Pattern(char c)
{
    static const char chars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";
    static const char *const patterns[] = {
        "000110100", "100100001", "001100001", "101100000", "000110001", "100110000", "001110000", "000100101",
        "100100100", "001100100", "100001001", "001001001", "101001000", "000011001", "100011000", "001011000",
        "000001101", "100001100", "001001100", "000011100", "100000011", "001000011", "101000010", "000010011",
        "100010010", "001010010", "000000111", "100000110", "001000110", "000010110", "110000001", "011000001",
        "111000000", "010010001", "110010000", "011010000", "010000101", "110000100", "011000100", "010101000",
        "010100010", "010001010", "000101010", "010010100"};
    // The zero test is needed because strchr finds the terminating null for a zero byte, which
    // would index one past the 44 patterns. Characters not in the table draw as nine narrow
    // elements.
    const char *at = c ? std::strchr(chars, c) : nullptr;
    return at ? patterns[at - chars] : "000000000";
}

const char *codaBarPattern(char c)
{
    static const char chars[] = "0123456789-$:/.+ABCD";
    static const char *const patterns[] = {"0000011", "0000110", "0001001", "1100000", "0010010", "1000010",
                                           "0100001", "0100100", "0110000", "1001000", "0001100", "0011000",
                                           "1000101", "1010001", "1010100", "0010101", "0011010", "0101001",
                                           "0001011", "0001110"};
    // Uses the same zero guard as Code 39; unknown characters draw as seven narrow elements.
    const char *at = c ? std::strchr(chars, c) : nullptr;
    return at ? patterns[at - chars] : "0000000";
}

// Elements alternate starting with a bar at index 0; '1' takes the wide width.
void pattern(Elements &e, const char *p, int n, int w)
{
    for (int i = 0; p[i]; ++i)
        put(e, i % 2 == 0, p[i] == '1' ? w : n);
}

} // namespace

// Each digit adds two wide and three narrow elements, and 8 narrow widths are counted for the
// start and stop: 6 digits with n 2 and w 5 give 96 + 16 = 112.
int Interleaved2Of5Length(int count, int n, int w)
{
    return count * (2 * w + 3 * n) + 8 * n;
}

Elements Interleaved2Of5(const QByteArray &data, int n, int w)
{
    Elements e;
    if (data.isEmpty())
        return e;
    // Start: four narrow elements, bar first.
    for (int i = 0; i < 4; ++i)
        put(e, i % 2 == 0, n);
    // In each pair, the first digit sets the five bar widths and the second sets the five spaces
    // interleaved with them. With an odd count, the last digit's bars get five narrow spaces.
    for (int i = 0; i < data.size(); i += 2) {
        const char *bars = i25Pattern(data[i]);
        const char *spaces = i + 1 < data.size() ? i25Pattern(data[i + 1]) : "00000";
        for (int k = 0; k < 5; ++k) {
            put(e, true, bars[k] == '1' ? w : n);
            put(e, false, spaces[k] == '1' ? w : n);
        }
    }
    // Stop: wide bar, narrow space, narrow bar.
    put(e, true, w);
    put(e, false, n);
    put(e, true, n);
    return e;
}

// Each character is three wide and seven narrow widths, including its gap, and the two '*'
// delimiters count as characters: 3 characters with n 1 and w 3 give 5 x 16 = 80.
int Code39Length(int count, int n, int w)
{
    return (count + 2) * (3 * w + 7 * n);
}

Elements Code39(const QByteArray &data, int n, int w)
{
    Elements e;
    if (data.isEmpty())
        return e;
    // Wraps the data in '*'; a to z are shifted down by 32 to upper case.
    QByteArray all = "*";
    for (char c : data)
        all += (c >= 'a' && c <= 'z') ? char(c - 32) : c;
    all += '*';
    for (char c : all) {
        pattern(e, code39Pattern(c), n, w);
        // A narrow gap follows every character, including the closing '*'.
        put(e, false, n);
    }
    return e;
}

// Set C packs two digits per value, set A stops at bytes of 96 or more, and set B stops at control
// bytes below 32. The ean128 flag adds 102 (FNC1) after the start value.
std::vector<int> Code128Values(const QByteArray &data, bool ean128)
{
    const int L = int(data.size());
    // Positions from 1, as the rules are written.
    const auto at = [&](int i) { return uint8_t(data[i - 1]); };
    const auto digit = [&](int i) { return at(i) >= '0' && at(i) <= '9'; };
    // The i <= L - 3 test keeps i + 3 inside the data.
    const auto fourDigits = [&](int i) {
        return i <= L - 3 && digit(i) && digit(i + 1) && digit(i + 2) && digit(i + 3);
    };
    // Returns L + 1 when no run follows, so p < nextRun(p) means text comes before the next run.
    const auto nextRun = [&](int i) {
        for (int j = i; j <= L - 1; ++j)
            if (fourDigits(j))
                return j;
        return L + 1;
    };
    // The first byte only one set can hold decides: below 32 chooses A, 96 or more chooses B. If
    // neither occurs, including past the end, it chooses B.
    const auto preferB = [&](int i) {
        for (int j = i; j <= L; ++j) {
            if (at(j) < 32)
                return false;
            if (at(j) >= 96)
                return true;
        }
        return true;
    };
    const auto limitA = [&](int i) {
        for (int j = i; j <= L; ++j)
            if (at(j) >= 96)
                return j;
        return L + 1;
    };
    const auto limitB = [&](int i) {
        for (int j = i; j <= L; ++j)
            if (at(j) < 32)
                return j;
        return L + 1;
    };
    // Control bytes map to 64 to 95 and others to byte minus 32: 'A' (65) gives 33.
    const auto value = [&](int i) { return at(i) < 32 ? at(i) + 64 : at(i) - 32; };

    enum Set { A, B, C } set;
    std::vector<int> v;
    // Start value: 105 opens set C when the data starts with four digits, 103 opens set A when a
    // control byte precedes any byte of 96 or more, and 104 opens set B otherwise.
    if (nextRun(1) == 1) {
        v.push_back(105);
        set = C;
    } else if (!preferB(1)) {
        v.push_back(103);
        set = A;
    } else {
        v.push_back(104);
        set = B;
    }
    if (ean128)
        v.push_back(102);
    int p = 1;
    while (p <= L) {
        // Takes pairs while two digits remain, switching with 99 if needed: "123456A" yields 12,
        // 34, 56, while the odd last digit of "12345" is left for A or B.
        if (fourDigits(p)) {
            if (set != C)
                v.push_back(99);
            set = C;
            while (p <= L - 1 && digit(p) && digit(p + 1)) {
                v.push_back((at(p) - '0') * 10 + (at(p + 1) - '0'));
                p += 2;
            }
        }
        // Text before the next digit run goes into A or B; a switch value (100 to B, 101 to A) is
        // added only when the set changes, and characters are added up to the first one the set
        // cannot hold.
        const int r = nextRun(p);
        if (p < r && p <= L) {
            const bool runB = preferB(p);
            const Set own = runB ? B : A;
            if (set != own)
                v.push_back(runB ? 100 : 101);
            set = own;
            int limit = runB ? limitB(p) : limitA(p);
            for (;;) {
                while (p < limit && p < r && p <= L) {
                    v.push_back(value(p));
                    ++p;
                }
                // A character the set cannot hold is sent after shift value 98 when the text after
                // it prefers the same set. Otherwise the outer loop runs again, preferB picks the
                // other set and a switch value is added.
                if (p < r && p <= L && preferB(p + 1) == runB) {
                    v.push_back(98);
                    v.push_back(value(p));
                    ++p;
                    limit = runB ? limitB(p) : limitA(p);
                    continue;
                }
                break;
            }
        }
    }
    // The check is the start value plus each later value times its position, modulo 103: start 104
    // plus 'A' (33) gives 137, so the check is 34.
    int sum = v[0];
    for (size_t i = 1; i < v.size(); ++i)
        sum += int(i) * v[i];
    v.push_back(sum % 103);
    return v;
}

// Counts 11 modules per value and 13 for the stop: 3 values at x 2 give 66 + 26 = 92.
int Code128Length(int values, int x)
{
    return 11 * x * values + 13 * x;
}

Elements Code128(const std::vector<int> &values, int x)
{
    static const char *const patterns[] = {
        "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
        "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
        "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
        "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
        "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
        "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
        "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
        "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
        "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
        "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
        "114131", "311141", "411131", "211412", "211214", "211232"};
    Elements e;
    for (int v : values) {
        if (v < 0 || v > 105)
            continue; // no pattern
        for (int i = 0; i < 6; ++i)
            put(e, i % 2 == 0, (patterns[v][i] - '0') * x);
    }
    // The stop is added even for an empty value list.
    const char *stop = "2331112";
    for (int i = 0; i < 7; ++i)
        put(e, i % 2 == 0, (stop[i] - '0') * x);
    return e;
}

// Counts every character, both guards included, as three wide and four narrow elements.
int CodaBarLength(int count, int n, int w)
{
    return (count + 2) * (3 * w + 4 * n);
}

Elements CodaBar(const QByteArray &data, TCodaBarType type, int n, int w)
{
    Elements e;
    if (data.isEmpty())
        return e;
    // The guard is 'A' plus the type's number: type 1 gives 'B'. The closing guard has no gap
    // after it.
    const char guard = char('A' + int(type));
    pattern(e, codaBarPattern(guard), n, w);
    put(e, false, n);
    for (char c : data) {
        pattern(e, codaBarPattern(c), n, w);
        put(e, false, n);
    }
    pattern(e, codaBarPattern(guard), n, w);
    return e;
}

// Data that is empty or longer than digits comes back unchanged. Otherwise the appended check
// digit brings the digit sum to a multiple of 10: "12345" sums to 15, so 5 is appended.
QByteArray PostnetData(const QByteArray &data, int digits)
{
    QByteArray d = data;
    if (d.isEmpty() || d.size() > digits)
        return d;
    int sum = 0;
    for (char c : d)
        sum += uint8_t(c) - 48;
    int c = 10 - sum % 10;
    if (c == 10)
        c = 0;
    d += char(48 + c);
    return d;
}

std::vector<bool> PostnetBars(const QByteArray &withCheck)
{
    static const char *const digits[] = {"11000", "00011", "00101", "00110", "01001",
                                         "01010", "01100", "10001", "10010", "10100"};
    std::vector<bool> bars;
    for (char c : withCheck) {
        // A non-digit gives five short bars.
        const char *p = c >= '0' && c <= '9' ? digits[c - '0'] : "00000";
        for (int i = 0; i < 5; ++i)
            bars.push_back(p[i] == '1');
    }
    return bars;
}

namespace {

enum NumberSet { L, G, R };

const char *lPattern(char c)
{
    static const char *const l[] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                    "0110001", "0101111", "0111011", "0110111", "0001011"};
    return c >= '0' && c <= '9' ? l[c - '0'] : nullptr;
}

// Set L uses the pattern as is, R inverts it, and G reverses and inverts it; a non-digit gives
// seven spaces. The tall vector grows in step with modules.
void digitModules(EanSymbol &s, char c, NumberSet set, bool tall)
{
    const char *p = lPattern(c);
    for (int i = 0; i < 7; ++i) {
        bool bar = false;
        if (p) {
            const bool lBar = p[set == G ? 6 - i : i] == '1';
            bar = set == L ? lBar : !lBar;
        }
        s.modules.push_back(bar);
        s.tall.push_back(tall);
    }
}

void guard(EanSymbol &s, const char *bars)
{
    for (int i = 0; bars[i]; ++i) {
        s.modules.push_back(bars[i] == '1');
        s.tall.push_back(true);
    }
}

// Applies weight first on even indexes and weight second on odd ones: with weights 1 and 3,
// "1234500005" sums to 42, so the check is 8.
int checkFromCodes(const QByteArray &d, int first, int second)
{
    int sum = 0;
    for (int i = 0; i < d.size(); ++i)
        sum += (int(uint8_t(d[i])) - 48) * (i % 2 == 0 ? first : second);
    int c = 10 - sum % 10;
    return c == 10 ? 0 : c;
}

bool allDigits(const QByteArray &d)
{
    for (char c : d)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

// Lengths 12 and 7 get a computed check digit; 13 and 8 are used as given. Any other length gives
// an empty symbol.
EanSymbol Ean(const QByteArray &data)
{
    EanSymbol s;
    const int count = int(data.size());
    if (count != 12 && count != 13 && count != 7 && count != 8)
        return s;
    const bool ean13 = count >= 12;
    s.data = data;
    if (count == 12)
        s.data += char(48 + checkFromCodes(data, 1, 3));
    else if (count == 7)
        s.data += char(48 + checkFromCodes(data, 3, 1));
    // The first EAN-13 digit is not drawn; it only picks which left-hand digits use set G.
    static const char *const leading[] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                          "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};
    const char first = s.data[0];
    // A leading character that is not a digit: all left-hand digits in L.
    const char *sets = first >= '0' && first <= '9' ? leading[first - '0'] : "LLLLLL";
    guard(s, "101");
    // EAN-13 comes to 3 + 42 + 5 + 42 + 3 = 95 modules, and EAN-8 to 67.
    const int half = ean13 ? 6 : 4;
    const int from = ean13 ? 1 : 0;
    for (int k = 0; k < half; ++k)
        digitModules(s, s.data[from + k], ean13 && sets[k] == 'G' ? G : L, false);
    guard(s, "01010");
    for (int k = 0; k < half; ++k)
        digitModules(s, s.data[from + half + k], R, false);
    guard(s, "101");
    return s;
}

// Eleven characters must all be digits and get a check with weights 3 and 1. The first and last
// digits are drawn long.
EanSymbol UpcA(const QByteArray &data)
{
    EanSymbol s;
    if (data.size() != 11 && data.size() != 12)
        return s;
    s.data = data;
    if (data.size() == 11) {
        if (!allDigits(data))
            return {}; // the integer conversion fails: nothing further is drawn
        s.data += char(48 + checkFromCodes(data, 3, 1));
    }
    guard(s, "101");
    for (int k = 0; k < 6; ++k)
        digitModules(s, s.data[k], L, k == 0);
    guard(s, "01010");
    for (int k = 6; k < 12; ++k)
        digitModules(s, s.data[k], R, k == 11);
    guard(s, "101");
    return s;
}

EanSymbol UpcE(const QByteArray &data)
{
    EanSymbol s;
    if (data.size() != 6 && data.size() != 7)
        return s;
    if (!allDigits(data.left(6)))
        return {};
    const QByteArray x = data.left(6);
    QByteArray ten;
    // The sixth digit selects how the six digits expand to ten: "123455" becomes "1234500005",
    // whose check is 8.
    switch (x[5]) {
    case '0':
    case '1':
    case '2': ten = x.left(2) + x[5] + "0000" + x.mid(2, 3); break;
    case '3': ten = x.left(3) + "00000" + x.mid(3, 2); break;
    case '4': ten = x.left(4) + "00000" + x[4]; break;
    default: ten = x.left(5) + "0000" + x[5]; break;
    }
    // The check follows all of data, so only six-character data has it at position seven, where it
    // selects the parity.
    s.data = data + char(48 + checkFromCodes(ten, 1, 3));
    static const char *const parity[] = {"EEEOOO", "EEOEOO", "EEOOEO", "EEOOOE", "EOEEOO",
                                         "EOOEEO", "EOOOEE", "EOEOEO", "EOEOOE", "EOOEOE"};
    const char seventh = s.data[6];
    // An E draws that digit in set G and an O in set L, for 3 + 42 + 6 = 51 modules.
    const char *p = seventh >= '0' && seventh <= '9' ? parity[seventh - '0'] : "EEEEEE";
    guard(s, "101");
    for (int k = 0; k < 6; ++k)
        digitModules(s, x[k], p[k] == 'E' ? G : L, false);
    guard(s, "010101");
    return s;
}

// Keeps the largest width i with i x modules plus the quiet zone inside ls. Example: 95 modules,
// quiet zone on, ls 400 gives 3 (323 fits, 418 does not) and 31.25 mils. q stays 0.
Fit FitModules(int modules, bool quietZone, int ls, double xDimension)
{
    Fit f;
    f.n = f.w = MilsToPixels(xDimension);
    f.xDimension = xDimension;
    const int q = quietZone ? MilsToPixels(400) : 0;
    for (int i = 1; i * modules + q <= ls; ++i) {
        f.n = f.w = i;
        f.xDimension = PixelsToMils(i);
    }
    return f;
}

} // namespace oldbar
