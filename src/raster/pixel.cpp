/*
 * Holds the graphics state and turns viewport coordinates into framebuffer writes. beginPixels
 * copies origin, clip, colour and write mode into a writer, the writer's box records what was
 * stored, and finishPixels merges that box into the dirty box, which takeDirtyBox hands over and
 * empties.
 */
#include <algorithm>

#include "raster/graphics_state.h"

GraphicsState gfx;

ClipRect currentClip() {
  const Viewport& v = gfx.viewport;
  if (v.clip) return {v.left, v.top, v.right, v.bottom};
  return {0, 0, gfx.screen.width - 1, gfx.screen.height - 1};
}

int currentFillColour() { return gfx.fillPattern == FILL_EMPTY ? 0 : gfx.fillColour & gfx.screen.maxColour; }

void markAllDirty() { gfx.screen.dirty = {0, 0, gfx.screen.width - 1, gfx.screen.height - 1}; }

DirtyBox takeDirtyBox() {
  const DirtyBox box = gfx.screen.dirty;
  gfx.screen.dirty = DirtyBox{};
  return box;
}

PixelWriter beginPixels(int colour, int writeMode) {
  PixelWriter w{};
  w.written = DirtyBox{};
  // Bounds of 0 to -1 admit no pixel, so with no mode open the null pixel pointer is never used.
  w.left = w.top = 0;
  w.right = w.bottom = -1;
  if (!gfx.open) return w;
  const ClipRect c = currentClip();
  w.pixels = gfx.screen.pixels.data();
  w.width = gfx.screen.width;
  w.originX = gfx.viewport.left;
  w.originY = gfx.viewport.top;
  // With clipping off the origin is still the viewport's corner, but the bounds are the whole
  // screen's.
  w.left = std::max(c.left, 0);
  w.top = std::max(c.top, 0);
  w.right = std::min(c.right, gfx.screen.width - 1);
  w.bottom = std::min(c.bottom, gfx.screen.height - 1);
  // The mask wraps a colour too large for the mode: with maxColour 15, 17 becomes 1.
  w.index = static_cast<uint8_t>(colour & gfx.screen.maxColour);
  w.exclusiveOr = writeMode == WRITE_XOR;
  return w;
}

void finishPixels(const PixelWriter& writer) {
  const DirtyBox& w = writer.written;
  if (dirtyBoxEmpty(w)) return;
  DirtyBox& d = gfx.screen.dirty;
  d.left = std::min(d.left, w.left);
  d.right = std::max(d.right, w.right);
  d.top = std::min(d.top, w.top);
  d.bottom = std::max(d.bottom, w.bottom);
}

void putPixel(int x, int y, int colour, int writeMode) {
  PixelWriter w = beginPixels(colour, writeMode);
  w.put(x, y);
  finishPixels(w);
}

void putSpan(int x1, int x2, int y, int colour, int writeMode) {
  // The writer's rule applied to the run's ends instead of to each pixel.
  PixelWriter w = beginPixels(colour, writeMode);
  const long long sy = w.originY + y;
  if (sy < w.top || sy > w.bottom) return;
  // With the origin at 100, a left bound of 100 and x from 30 to -20, the run 80 to 130 is cut to
  // 100 to 130.
  const long long from = std::max(w.originX + std::min(x1, x2), w.left);
  const long long to = std::min(w.originX + std::max(x1, x2), w.right);
  if (from > to) return;
  uint8_t* row = w.pixels + sy * w.width;
  if (w.exclusiveOr) {
    for (long long x = from; x <= to; ++x) row[x] ^= w.index;
  } else {
    // The end given to std::fill is exclusive, hence the 1 added to include pixel to.
    std::fill(row + from, row + to + 1, w.index);
  }
  w.widen(from, sy, to, sy);
  finishPixels(w);
}
