#pragma once
// Tables of CP949, made at build time from the system's converter
// (tools/cp949table): the pair of each character whose pair reads back as
// it, those pairs, and the characters CP949 lacks.
#include <cstdint>

namespace plat::cp949 {

extern const uint8_t kPairPageIndex[256]; // by a character's high byte; 0: no pairs
extern const uint16_t kPairPages[][256];  // by its low byte
extern const uint8_t kSamePairs[0x10000];       // 1 by lead << 8 | trail
extern const uint32_t kNoForm[0x10000 / 32];    // bits by character

// The pair (lead << 8 | trail) that reads back as the character; 0 when none.
inline uint16_t pairOf(char16_t c) { return kPairPages[kPairPageIndex[c >> 8]][c & 0xFF]; }
// Whether the pair reads as one character whose pair it is.
inline bool isSamePair(unsigned pair) { return kSamePairs[pair & 0xFFFF] != 0; }
// Whether CP949 has no form for the character (one of U+0080-U+FFFF without a pair).
inline bool hasNoForm(char16_t c) { return (kNoForm[c >> 5] >> (c & 31)) & 1; }

} // namespace plat::cp949
