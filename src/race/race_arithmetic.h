// The number rules of the race beside the common integer rules
// (support/int_math.h): clock seconds compared by their difference, and
// per-second quantities turned into per-frame steps by the measured frame
// rate, truncated toward zero.
#pragma once

#include <cstdint>

#include "support/int_math.h"

// Whether second a comes after second b. Counts of the clock are compared
// only by their difference, so a count that wraps (the 32-bit seconds of
// the year 2038, a scripted clock) changes nothing as long as the two are
// less than 68 years apart.
inline bool secondIsLater(int32_t a, int32_t b) { return wrapSub32(a, b) > 0; }

// trunc(x / rate) with x from integers and the rate a 32-bit float.
inline int32_t perFrame(double x, float rate) { return truncToInt32(x / static_cast<double>(rate)); }
