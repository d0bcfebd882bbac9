// The integer rules of the track geometry: reals truncated toward zero to
// 32 bits, 32-bit sums that wrap instead of overflowing.
#pragma once

#include <cstdint>

// Truncates toward zero. A value outside the 32-bit range (or NaN) gives
// INT32_MIN, the "integer indefinite" the x87 FPU stores there, instead of
// undefined behaviour.
inline int32_t truncToInt32(double value) {
  if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// Two's complement sums and absolute values: absurd data gives absurd but
// defined numbers, never undefined behaviour.
inline int32_t wrapAdd32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t wrapSub32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t wrapAbs32(int32_t a) { return a < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(a)) : a; }
