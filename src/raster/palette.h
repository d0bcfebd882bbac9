// The colours the indices of the framebuffer stand for, per adapter. Only
// the window and the pictures turn indices into colours.
#pragma once

#include <cstdint>

struct Rgb {
  uint8_t r, g, b;
};

// Colour of index (0..15) on the given driver: the standard 16-colour
// EGA/VGA palette; on CGA white on black, on Hercules amber on black.
Rgb paletteColour(int driver, int index);
