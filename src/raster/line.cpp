// The line walk: every pixel of a line of the current thickness, through
// one pixel writer (raster/graphics_state.h).
#include <algorithm>
#include <cstdlib>

#include "raster/graphics_state.h"

namespace {

// The common case of a line whose every pixel the writer admits (a car on
// the plan): the same steps as the general walk, from the first pixel to
// the last, with the rule's bounds tested once for the line's box instead
// of once a pixel, and the step along the framebuffer's bytes carried too.
bool walkInside(PixelWriter& w, int x1, int y1, int x2, int y2, bool xMajor, int across, long long twiceMajor,
                long long twiceMinor) {
  const long long left = w.originX + std::min(x1, x2) - (xMajor ? 0 : across);
  const long long right = w.originX + std::max(x1, x2) + (xMajor ? 0 : across);
  const long long top = w.originY + std::min(y1, y2) - (xMajor ? across : 0);
  const long long bottom = w.originY + std::max(y1, y2) + (xMajor ? across : 0);
  if (!w.admits(left, top) || !w.admits(right, bottom)) return false;
  const long long stepX = x2 < x1 ? -1 : 1;
  const long long stepY = y2 < y1 ? -w.width : w.width;
  const long long majorStride = xMajor ? stepX : stepY;
  const long long minorStride = xMajor ? stepY : stepX;
  const long long acrossStride = xMajor ? w.width : 1;
  const long long steps =
      xMajor ? std::llabs(static_cast<long long>(x2) - x1) : std::llabs(static_cast<long long>(y2) - y1);
  uint8_t* p = w.pixels + (w.originY + y1) * w.width + w.originX + x1;
  long long remainder = twiceMajor / 2;  // step 0: floor(major / (2 major)) = 0, remainder major
  for (long long i = 0; i <= steps; ++i) {
    for (int offset = -across; offset <= across; ++offset) w.store(p + offset * acrossStride);
    p += majorStride;
    remainder += twiceMinor;
    if (remainder >= twiceMajor) {
      remainder -= twiceMajor;
      p += minorStride;
    }
  }
  w.widen(left, top, right, bottom);
  finishPixels(w);
  return true;
}

}  // namespace

void drawLinePixels(int x1, int y1, int x2, int y2, int colour, int writeMode) {
  if (!gfx.open) return;
  const long long dx = static_cast<long long>(x2) - x1;
  const long long dy = static_cast<long long>(y2) - y1;
  const long long adx = std::llabs(dx);
  const long long ady = std::llabs(dy);
  const bool xMajor = adx >= ady;
  const long long majorLength = xMajor ? adx : ady;
  const long long minorLength = xMajor ? ady : adx;
  const long long major0 = xMajor ? x1 : y1;
  const long long minor0 = xMajor ? y1 : x1;
  const int majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const int across = gfx.thickness == THICKNESS_THICK ? 1 : 0;
  PixelWriter w = beginPixels(colour, writeMode);

  // Walk only the steps whose major coordinate lies inside the drawable
  // rectangle; the others would all be clipped anyway.
  const long long lo = (xMajor ? w.left : w.top) - (xMajor ? w.originX : w.originY);
  const long long hi = (xMajor ? w.right : w.bottom) - (xMajor ? w.originX : w.originY);
  const long long first = std::max(majorStep > 0 ? lo - major0 : major0 - hi, 0LL);
  const long long last = std::min(majorStep > 0 ? hi - major0 : major0 - lo, majorLength);
  if (first > last) return;

  // Pixel i along the major axis has the minor coordinate
  // floor((2 i minor + major) / (2 major)) (a Bresenham line rounds to
  // nearest, halves away from the start). Its quotient and remainder are
  // found once for the first step walked and then carried: each step adds
  // 2 minor to the remainder, which passes 2 major at most once.
  const long long twiceMajor = 2 * std::max(majorLength, 1LL);
  const long long twiceMinor = majorLength == 0 ? 0 : 2 * minorLength;
  if (walkInside(w, x1, y1, x2, y2, xMajor, across, twiceMajor, twiceMinor)) return;
  const long long start = first * twiceMinor + majorLength;
  long long quotient = start / twiceMajor;  // start is never negative
  long long remainder = start % twiceMajor;
  for (long long i = first; i <= last; ++i) {
    const long long major = major0 + majorStep * i;
    const long long minor = minor0 + minorStep * quotient;
    // A thick line is three parallel lines side by side across the major
    // axis: every pixel belongs to exactly one of them, so XOR twice restores.
    for (int offset = -across; offset <= across; ++offset) {
      if (xMajor)
        w.put(major, minor + offset);
      else
        w.put(minor + offset, major);
    }
    remainder += twiceMinor;
    if (remainder >= twiceMajor) {
      remainder -= twiceMajor;
      ++quotient;
    }
  }
  finishPixels(w);
}
