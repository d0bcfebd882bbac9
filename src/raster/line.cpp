#include <algorithm>
#include <cstdlib>

#include "raster/graphics_state.h"

namespace {

long long floorDiv(long long a, long long b) {
  long long q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Pixel i of a line along its major axis, given in closed form (a Bresenham
// line rounds the minor coordinate to nearest, halves away from the start):
// any stretch of the line can be walked without the steps before it.
long long minorAt(long long i, long long majorLength, long long minorLength) {
  return floorDiv(2 * i * minorLength + majorLength, 2 * majorLength);
}

}  // namespace

void drawLinePixels(int x1, int y1, int x2, int y2, int colour, int writeMode) {
  if (!gfx.open) return;
  const long long dx = static_cast<long long>(x2) - x1;
  const long long dy = static_cast<long long>(y2) - y1;
  const long long adx = std::llabs(dx);
  const long long ady = std::llabs(dy);
  const int sx = dx < 0 ? -1 : 1;
  const int sy = dy < 0 ? -1 : 1;
  const bool xMajor = adx >= ady;
  const long long majorLength = xMajor ? adx : ady;
  const long long minorLength = xMajor ? ady : adx;
  const long long major0 = xMajor ? x1 : y1;
  const long long minor0 = xMajor ? y1 : x1;
  const int majorStep = xMajor ? sx : sy;
  const int minorStep = xMajor ? sy : sx;
  const bool thick = gfx.thickness == THICKNESS_THICK;

  // Walk only the steps whose major coordinate lies inside the drawable
  // rectangle; the others would all be clipped anyway.
  const ClipRect c = currentClip();
  const long long lo =
      (xMajor ? c.left : c.top) - static_cast<long long>(xMajor ? gfx.viewport.left : gfx.viewport.top);
  const long long hi =
      (xMajor ? c.right : c.bottom) - static_cast<long long>(xMajor ? gfx.viewport.left : gfx.viewport.top);
  long long first = majorStep > 0 ? lo - major0 : major0 - hi;
  long long last = majorStep > 0 ? hi - major0 : major0 - lo;
  first = std::max(first, 0LL);
  last = std::min(last, majorLength);

  for (long long i = first; i <= last; ++i) {
    const long long major = major0 + majorStep * i;
    const long long minor = majorLength == 0 ? minor0 : minor0 + minorStep * minorAt(i, majorLength, minorLength);
    // A thick line is three parallel lines side by side across the major
    // axis: every pixel belongs to exactly one of them, so XOR twice restores.
    for (int offset = thick ? -1 : 0; offset <= (thick ? 1 : 0); ++offset) {
      const long long m = minor + offset;
      if (m < -(1LL << 31) || m >= (1LL << 31)) continue;
      if (xMajor)
        putPixel(static_cast<int>(major), static_cast<int>(m), colour, writeMode);
      else
        putPixel(static_cast<int>(m), static_cast<int>(major), colour, writeMode);
    }
  }
}

void line(int x1, int y1, int x2, int y2) { drawLinePixels(x1, y1, x2, y2, gfx.colour, gfx.writeMode); }

void rectangle(int left, int top, int right, int bottom) {
  // Four separate lines, as the interface defines it: in XOR mode each corner
  // is drawn twice and returns to the background.
  line(left, top, right, top);
  line(right, top, right, bottom);
  line(right, bottom, left, bottom);
  line(left, bottom, left, top);
}
