/*
 * Holds the shared graphics state and carries out the pixel writes of the drawing operations.
 * putPixel and putSpan take viewport coordinates, shift them by the viewport's origin, cut them to
 * currentClip and to the screen, mask the colour and then copy or XOR it into the framebuffer.
 * Each write that lands also widens the dirty box, which takeDirtyBox hands over and empties, so
 * what is drawn between two calls is reported once.
 */
#include <algorithm>

#include "raster/graphics_state.h"

GraphicsState gfx;

ClipRect currentClip() {
  const Viewport& v = gfx.viewport;
  // The viewport's corners are passed on as they are, not cut to the screen, so the drawing
  // functions test the screen bounds as well.
  if (v.clip) return {v.left, v.top, v.right, v.bottom};
  return {0, 0, gfx.screen.width - 1, gfx.screen.height - 1};
}

// The mask keeps the index within the mode: with maxColour 1, fill colour 14 becomes 0 and 15
// becomes 1.
int currentFillColour() { return gfx.fillPattern == FILL_EMPTY ? 0 : gfx.fillColour & gfx.screen.maxColour; }

namespace {

void widenDirtyBox(int left, int right, int y) {
  DirtyBox& d = gfx.screen.dirty;
  d.left = std::min(d.left, left);
  d.right = std::max(d.right, right);
  d.top = std::min(d.top, y);
  d.bottom = std::max(d.bottom, y);
}

}  // namespace

void markAllDirty() { gfx.screen.dirty = {0, 0, gfx.screen.width - 1, gfx.screen.height - 1}; }

DirtyBox takeDirtyBox() {
  const DirtyBox box = gfx.screen.dirty;
  gfx.screen.dirty = DirtyBox{};
  return box;
}

void putPixel(int x, int y, int colour, int writeMode) {
  if (!gfx.open) return;
  // 64-bit sums: callers may pass any int, and an overflow must not wrap
  // a far-away pixel back onto the screen.
  const long long sx = static_cast<long long>(gfx.viewport.left) + x;
  const long long sy = static_cast<long long>(gfx.viewport.top) + y;
  const ClipRect c = currentClip();
  if (sx < c.left || sx > c.right || sy < c.top || sy > c.bottom) return;
  // Keeps the index below inside pixels even when the viewport reaches past the screen.
  if (sx < 0 || sy < 0 || sx >= gfx.screen.width || sy >= gfx.screen.height) return;
  uint8_t& p = gfx.screen.pixels[static_cast<size_t>(sy) * gfx.screen.width + sx];
  const auto index = static_cast<uint8_t>(colour & gfx.screen.maxColour);
  if (writeMode == WRITE_XOR)
    p ^= index;
  else
    p = index;
  widenDirtyBox(static_cast<int>(sx), static_cast<int>(sx), static_cast<int>(sy));
}

void putSpan(int x1, int x2, int y, int colour, int writeMode) {
  if (!gfx.open) return;
  // The same sums, clip and screen bounds as putPixel, applied to the run's
  // ends instead of to each pixel.
  const long long sy = static_cast<long long>(gfx.viewport.top) + y;
  const ClipRect c = currentClip();
  if (sy < c.top || sy > c.bottom || sy < 0 || sy >= gfx.screen.height) return;
  // With the viewport and clip both starting at 10, x1 = 5 and x2 = -20 give from = max(-10, 10,
  // 0) = 10 and, on a wide enough clip, to = 15.
  const long long from =
      std::max({static_cast<long long>(gfx.viewport.left) + std::min(x1, x2), static_cast<long long>(c.left), 0LL});
  const long long to = std::min({static_cast<long long>(gfx.viewport.left) + std::max(x1, x2),
                                 static_cast<long long>(c.right), static_cast<long long>(gfx.screen.width) - 1});
  if (from > to) return;
  uint8_t* row = &gfx.screen.pixels[static_cast<size_t>(sy) * gfx.screen.width];
  const auto index = static_cast<uint8_t>(colour & gfx.screen.maxColour);
  if (writeMode == WRITE_XOR) {
    for (long long x = from; x <= to; ++x) row[x] ^= index;
  } else {
    std::fill(row + from, row + to + 1, index);
  }
  widenDirtyBox(static_cast<int>(from), static_cast<int>(to), static_cast<int>(sy));
}
