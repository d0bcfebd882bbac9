// The graphics screen's own 8 x 8 bitmap font.
#pragma once

#include <cstdint>

constexpr int FONT_WIDTH = 8;
constexpr int FONT_HEIGHT = 8;

// One character: row 0 on top; bit 7 of a row is its leftmost pixel.
struct Glyph {
  uint8_t rows[8];
};

// The glyph of a code page 437 byte: all 256 are drawn (0, 32 and 255 blank).
const Glyph& glyphFor(unsigned char code);
