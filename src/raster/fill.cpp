#include <algorithm>
#include <cmath>
#include <vector>

#include "raster/graphics_state.h"

void bar(int left, int top, int right, int bottom) {
  if (!gfx.open) return;
  // Corners may come in any order; both bounds are inclusive. Only the part
  // inside the drawable rectangle is walked.
  const ClipRect c = currentClip();
  const long long ox = gfx.viewport.left;
  const long long oy = gfx.viewport.top;
  const long long x0 = std::max<long long>(std::min(left, right), c.left - ox);
  const long long x1 = std::min<long long>(std::max(left, right), c.right - ox);
  const long long y0 = std::max<long long>(std::min(top, bottom), c.top - oy);
  const long long y1 = std::min<long long>(std::max(top, bottom), c.bottom - oy);
  if (x0 > x1) return;
  const int colour = currentFillColour();
  for (long long y = y0; y <= y1; ++y)
    putSpan(static_cast<int>(x0), static_cast<int>(x1), static_cast<int>(y), colour, WRITE_COPY);
}

void fillpoly(int count, const int* points) {
  if (!gfx.open || count < 1 || points == nullptr) return;
  // A list closed by repeating its first point is the same polygon; the
  // repeated point would only add a zero-length outline stroke.
  if (count > 1 && points[0] == points[2 * (count - 1)] && points[1] == points[2 * (count - 1) + 1]) --count;

  // Scanline fill: a pixel whose centre lies inside the polygon (even-odd,
  // edges half-open in y) is filled. The outline drawn afterwards covers
  // the boundary pixels.
  const ClipRect c = currentClip();
  const long long oy = gfx.viewport.top;
  const long long ox = gfx.viewport.left;
  int minY = points[1];
  int maxY = points[1];
  for (int i = 1; i < count; ++i) {
    minY = std::min(minY, points[2 * i + 1]);
    maxY = std::max(maxY, points[2 * i + 1]);
  }
  const long long yFrom = std::max<long long>(minY, c.top - oy);
  const long long yTo = std::min<long long>(maxY, c.bottom - oy);
  const int fillColour = currentFillColour();
  std::vector<double> crossings;
  for (long long y = yFrom; y <= yTo; ++y) {
    crossings.clear();
    for (int i = 0; i < count; ++i) {
      const int j = (i + 1) % count;
      const double xa = points[2 * i];
      const double ya = points[2 * i + 1];
      const double xb = points[2 * j];
      const double yb = points[2 * j + 1];
      if (ya == yb) continue;
      const double lo = std::min(ya, yb);
      const double hi = std::max(ya, yb);
      const auto fy = static_cast<double>(y);
      if (fy < lo || fy >= hi) continue;
      crossings.push_back(xa + (fy - ya) * (xb - xa) / (yb - ya));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
      const long long from = std::max<long long>(static_cast<long long>(std::ceil(crossings[k])), c.left - ox);
      const long long to = std::min<long long>(static_cast<long long>(std::floor(crossings[k + 1])), c.right - ox);
      if (from <= to)
        putSpan(static_cast<int>(from), static_cast<int>(to), static_cast<int>(y), fillColour, WRITE_COPY);
    }
  }

  // The outline is drawn like any other line: current colour, line style and
  // write mode.
  if (count == 1) {
    drawLinePixels(points[0], points[1], points[0], points[1], gfx.colour, gfx.writeMode);
    return;
  }
  const int edges = count == 2 ? 1 : count;
  for (int i = 0; i < edges; ++i) {
    const int j = (i + 1) % count;
    drawLinePixels(points[2 * i], points[2 * i + 1], points[2 * j], points[2 * j + 1], gfx.colour, gfx.writeMode);
  }
}

namespace {

// Boundary fill of the 4-connected region of non-border pixels inside the
// clip that holds the seed (screen pixels): a diagonal step of a one-pixel
// outline holds. The region is found first and painted afterwards, so the
// fill colour (even the border colour) cannot change what counts as region.
// When a region pixel lies outside limit, nothing is painted: the search
// stops there, so the memory it takes is bounded by limit (within the clip).
//
// The region is walked a row run at a time: a run reaches left and right to
// the border, and the runs of the rows above and below that touch it are
// walked next. Each run is taken once, when its first pixel is not yet
// marked (a run is marked whole, so one mark tells).
int fillRegion(long long seedX, long long seedY, int borderColour, const ClipRect& limit) {
  if (!gfx.open) return FLOOD_NOTHING;
  const ClipRect c = currentClip();
  if (seedX < c.left || seedX > c.right || seedY < c.top || seedY > c.bottom) return FLOOD_NOTHING;
  const Framebuffer& fb = gfx.screen;
  const auto border = static_cast<uint8_t>(borderColour & fb.maxColour);
  const auto row = [&](long long sy) { return &fb.pixels[static_cast<size_t>(sy) * fb.width]; };
  if (row(seedY)[seedX] == border) return FLOOD_NOTHING;

  // The part of the clip the region may cover.
  const int left = std::max(c.left, limit.left);
  const int top = std::max(c.top, limit.top);
  const int right = std::min(c.right, limit.right);
  const int bottom = std::min(c.bottom, limit.bottom);
  if (seedX < left || seedX > right || seedY < top || seedY > bottom) return FLOOD_ESCAPES;
  const int w = right - left + 1;
  const int h = bottom - top + 1;

  struct Run {
    int y, from, to;  // screen pixels, inclusive
  };
  struct Seed {
    int x, y;  // a pixel of a run still to walk
  };
  std::vector<uint8_t> inRegion(static_cast<size_t>(w) * h, 0);
  std::vector<Run> runs;
  std::vector<Seed> seeds;
  const auto mark = [&](int x, int y) -> uint8_t& { return inRegion[static_cast<size_t>(y - top) * w + (x - left)]; };
  seeds.push_back({static_cast<int>(seedX), static_cast<int>(seedY)});
  while (!seeds.empty()) {
    const Seed seed = seeds.back();
    seeds.pop_back();
    if (mark(seed.x, seed.y) != 0) continue;
    const uint8_t* pixels = row(seed.y);
    int from = seed.x;
    int to = seed.x;
    while (from > c.left && pixels[from - 1] != border) --from;
    while (to < c.right && pixels[to + 1] != border) ++to;
    if (from < left || to > right) return FLOOD_ESCAPES;
    std::fill_n(&mark(from, seed.y), to - from + 1, uint8_t{1});
    runs.push_back({seed.y, from, to});
    for (const int y : {seed.y - 1, seed.y + 1}) {
      if (y < c.top || y > c.bottom) continue;
      const uint8_t* next = row(y);
      for (int x = from; x <= to; ++x) {
        if (next[x] == border) continue;
        if (y < top || y > bottom) return FLOOD_ESCAPES;
        if (mark(x, y) == 0) seeds.push_back({x, y});
        while (x < to && next[x + 1] != border) ++x;  // the rest of this run
      }
    }
  }

  const int fillColour = currentFillColour();
  for (const Run& r : runs)
    putSpan(r.from - gfx.viewport.left, r.to - gfx.viewport.left, r.y - gfx.viewport.top, fillColour, WRITE_COPY);
  return FLOOD_FILLED;
}

}  // namespace

void floodfill(int x, int y, int borderColour) {
  if (!gfx.open) return;
  // The whole clip is the limit: the region cannot escape it.
  fillRegion(static_cast<long long>(gfx.viewport.left) + x, static_cast<long long>(gfx.viewport.top) + y, borderColour,
             currentClip());
}

int floodfillWithin(int x, int y, int borderColour, int left, int top, int right, int bottom) {
  if (!gfx.open) return FLOOD_NOTHING;
  // The limit in screen pixels, held within the screen so that it fits an
  // int; an empty limit lets no region stay inside.
  const long long ox = gfx.viewport.left;
  const long long oy = gfx.viewport.top;
  auto onScreen = [](long long v, int size) { return static_cast<int>(std::clamp<long long>(v, -1, size)); };
  const ClipRect limit{
      onScreen(ox + std::min(left, right), gfx.screen.width), onScreen(oy + std::min(top, bottom), gfx.screen.height),
      onScreen(ox + std::max(left, right), gfx.screen.width), onScreen(oy + std::max(top, bottom), gfx.screen.height)};
  return fillRegion(ox + x, oy + y, borderColour, limit);
}
