// The state behind the graphics operations: the indexed framebuffer of the
// open mode and the drawing settings. Internal to the platform layer; the
// game sees only plan/graphics.h.
#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "plan/graphics.h"

// The part of the framebuffer written since the presenter last took it, in
// screen pixels, bounds inclusive. Empty is the inverted box, so that a
// write widens it with plain min and max.
struct DirtyBox {
  int left = INT_MAX;
  int top = INT_MAX;
  int right = INT_MIN;
  int bottom = INT_MIN;
};

struct Framebuffer {
  int width = 0;
  int height = 0;
  int maxColour = 0;            // 15 or 1; also the mask applied to every colour index
  std::vector<uint8_t> pixels;  // one palette index per pixel, row by row
  DirtyBox dirty;
};

struct Viewport {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;
  bool clip = true;
};

// The rectangle, in screen pixels, that drawing may touch: the viewport when
// clipping is on, otherwise the whole screen.
struct ClipRect {
  int left, top, right, bottom;
};

struct GraphicsState {
  bool open = false;
  int driver = 0;
  int mode = 0;
  int result = GRAPH_OK;
  Framebuffer screen;
  Viewport viewport;
  int colour = 0;
  int writeMode = WRITE_COPY;
  int thickness = THICKNESS_NORMAL;
  int fillPattern = FILL_SOLID;
  int fillColour = 0;
  int justifyHorizontal = JUSTIFY_LEFT;
  int justifyVertical = JUSTIFY_TOP;
  int xAspect = 10000;
  int yAspect = 10000;
  ArcCoords arc = {};
};

extern GraphicsState gfx;

// The put-pixel rule, read from the graphics state once for a primitive:
// where the viewport's origin lies, the pixels drawing may touch (the clip
// inside the screen), the colour index and the write mode (copy or XOR on
// colour indices). It keeps the box of what it wrote in itself, so a line
// of many pixels reads and writes the state once, not once a pixel (every
// byte stored into the framebuffer could otherwise alias the state).
// Begin one, put its pixels, finish it; nothing else may draw in between.
struct PixelWriter {
  uint8_t* pixels;
  long long width;
  long long originX, originY;          // the viewport's top left on the screen
  long long left, top, right, bottom;  // screen pixels that may be written, inclusive
  uint8_t index;
  bool exclusiveOr;
  DirtyBox written;

  // Is screen pixel (sx, sy) one the rule lets through?
  bool admits(long long sx, long long sy) const { return sx >= left && sx <= right && sy >= top && sy <= bottom; }
  // The write mode applied to one byte of the framebuffer.
  void store(uint8_t* p) const { *p = exclusiveOr ? static_cast<uint8_t>(*p ^ index) : index; }
  // The written box grown by a box of screen pixels.
  void widen(long long l, long long t, long long r, long long b) {
    if (l < written.left) written.left = static_cast<int>(l);
    if (t < written.top) written.top = static_cast<int>(t);
    if (r > written.right) written.right = static_cast<int>(r);
    if (b > written.bottom) written.bottom = static_cast<int>(b);
  }
  // (x, y) relative to the viewport; 64-bit, so that no sum of a caller's
  // coordinates wraps a far-away pixel back onto the screen.
  void put(long long x, long long y) {
    const long long sx = originX + x;
    const long long sy = originY + y;
    if (!admits(sx, sy)) return;
    store(pixels + sy * width + sx);
    widen(sx, sy, sx, sy);
  }
};

// Admits no pixel while no mode is open.
PixelWriter beginPixels(int colour, int writeMode);
// What the writer wrote joins the framebuffer's dirty box.
void finishPixels(const PixelWriter& writer);

// The one way a single pixel reaches the framebuffer, through a writer of
// its own. (x, y) are relative to the viewport.
void putPixel(int x, int y, int colour, int writeMode);

// The pixels from x1 to x2 (either order, inclusive) on row y, each exactly
// as putPixel would write it, in one pass: bars, fills and clears use it.
void putSpan(int x1, int x2, int y, int colour, int writeMode);

// Every pixel counts as written (a clear, a new mode).
void markAllDirty();
// The box written since the last call, which starts a new, empty one.
DirtyBox takeDirtyBox();
inline bool dirtyBoxEmpty(const DirtyBox& box) { return box.right < box.left || box.bottom < box.top; }

ClipRect currentClip();

// The colour index a fill of the current fill style writes.
int currentFillColour();

// A line of the current thickness through putPixel with the given colour
// and write mode (lines, rectangle sides and polygon outlines use it).
void drawLinePixels(int x1, int y1, int x2, int y2, int colour, int writeMode);
