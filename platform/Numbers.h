#pragma once
// Integer arithmetic as the original programs did it.
#include <cstdint>

namespace plat {

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// Never qRound or std::round: they round halves away from zero.
int Round(double x);
int64_t Round64(double x);

// v brought into the int range (the nearest end where it lies beyond).
int ClampToInt(int64_t v);

// a * b / c computed in 64 bits, rounded with halves away from zero.
// -1 when c is 0 or the result does not fit in 32 bits.
int MulDiv(int a, int b, int c);

// Integer division that truncates towards zero; 0 when b is 0 is never hidden:
// callers must not pass 0 (asserted in debug builds).
int Div(int a, int b);

} // namespace plat
