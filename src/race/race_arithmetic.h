// The number rules of the race: 32-bit integers whose products wrap, and
// per-second quantities turned into per-frame steps by the measured frame
// rate, truncated toward zero.
#pragma once

#include <cstdint>

#include "track/real_to_int.h"

// a * b to 32 bits; the wrap is the original's (it never occurs at the
// speeds and radii of a real track).
inline int32_t mul32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(a) * b));
}

// a / b truncating toward zero; the quotient of the one overflowing pair wraps too.
inline int32_t div32(int32_t a, int32_t b) {
  if (b == -1) return static_cast<int32_t>(0u - static_cast<uint32_t>(a));
  return a / b;
}

// Whether second a comes after second b. Counts of the clock are compared
// only by their difference, so a count that wraps (the 32-bit seconds of
// the year 2038, a scripted clock) changes nothing as long as the two are
// less than 68 years apart.
inline bool secondIsLater(int32_t a, int32_t b) { return wrapSub32(a, b) > 0; }

// trunc(x / rate) with x from integers and the rate a 32-bit float.
inline int32_t perFrame(double x, float rate) { return truncToInt32(x / static_cast<double>(rate)); }
