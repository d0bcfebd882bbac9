// Decoding UTF-8 one byte at a time, for keys that arrive as UTF-8 (from a
// terminal or as a window's text input). Only characters that may be typed
// come out: a sequence broken by another byte is dropped and that byte
// starts afresh; a stray continuation byte, a byte that can start no
// character, and an overlong form of an ASCII code (E0 80 80 for NUL, which
// would smuggle a control code in) give nothing.
#pragma once

#include <cstdint>

struct Utf8Decoder {
  uint32_t value = 0;
  int pending = 0;  // continuation bytes still expected
};

// Feeds one byte. Returns the code point the byte completes (an ASCII byte
// is one by itself), or -1 when it completes none.
inline int32_t utf8Feed(Utf8Decoder* d, unsigned char byte) {
  if (d->pending > 0) {
    if ((byte & 0xC0) == 0x80) {
      d->value = (d->value << 6) | (byte & 0x3F);
      if (--d->pending > 0) return -1;
      return d->value >= 0x80 ? static_cast<int32_t>(d->value) : -1;
    }
    d->pending = 0;
  }
  if (byte < 0x80) return byte;
  if (byte >= 0xC2 && byte <= 0xDF) {
    d->value = byte & 0x1F;
    d->pending = 1;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    d->value = byte & 0x0F;
    d->pending = 2;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    d->value = byte & 0x07;
    d->pending = 3;
  }
  return -1;
}
