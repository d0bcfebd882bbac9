// The integer rules every floor follows: reals truncated toward zero to 32
// bits, and 32-bit sums, differences, products and quotients that wrap in
// two's complement as the original's did instead of overflowing. Absurd
// data gives absurd but defined numbers, never undefined behaviour.
#pragma once

#include <cstdint>

// Truncates toward zero. A value outside the 32-bit range (or NaN) gives
// INT32_MIN, the "integer indefinite" the x87 FPU stores there, instead of
// undefined behaviour.
inline int32_t truncToInt32(double value) {
  if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(value);
}

inline int32_t wrapAdd32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t wrapSub32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t wrapAbs32(int32_t a) { return a < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(a)) : a; }

// a * b to 32 bits; the wrap never occurs at the speeds, radii and plan
// sizes of a real track.
inline int32_t mul32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(a) * b));
}

// a / b truncating toward zero; the quotient of the one overflowing pair
// (INT32_MIN / -1) wraps too.
inline int32_t div32(int32_t a, int32_t b) {
  if (b == -1) return static_cast<int32_t>(0u - static_cast<uint32_t>(a));
  return a / b;
}
