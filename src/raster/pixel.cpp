#include <algorithm>

#include "raster/graphics_state.h"

GraphicsState gfx;

ClipRect currentClip() {
  const Viewport& v = gfx.viewport;
  if (v.clip) return {v.left, v.top, v.right, v.bottom};
  return {0, 0, gfx.screen.width - 1, gfx.screen.height - 1};
}

int currentFillColour() { return gfx.fillPattern == FILL_EMPTY ? 0 : gfx.fillColour & gfx.screen.maxColour; }

void putPixel(int x, int y, int colour, int writeMode) {
  if (!gfx.open) return;
  // 64-bit sums: callers may pass any int, and an overflow must not wrap
  // a far-away pixel back onto the screen.
  const long long sx = static_cast<long long>(gfx.viewport.left) + x;
  const long long sy = static_cast<long long>(gfx.viewport.top) + y;
  const ClipRect c = currentClip();
  if (sx < c.left || sx > c.right || sy < c.top || sy > c.bottom) return;
  if (sx < 0 || sy < 0 || sx >= gfx.screen.width || sy >= gfx.screen.height) return;
  uint8_t& p = gfx.screen.pixels[static_cast<size_t>(sy) * gfx.screen.width + sx];
  const auto index = static_cast<uint8_t>(colour & gfx.screen.maxColour);
  if (writeMode == WRITE_XOR)
    p ^= index;
  else
    p = index;
}
