#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "raster/arc_path.h"
#include "raster/graphics_state.h"
#include "support/angles.h"

namespace {

constexpr int MAX_RADIUS = 1 << 16;

struct Pixel {
  int x, y;
  bool operator==(const Pixel&) const = default;
  bool operator<(const Pixel& o) const { return y != o.y ? y < o.y : x < o.x; }
};

bool adjacent(Pixel a, Pixel b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }

}  // namespace

std::vector<ArcPixel> arcPath(int startAngle, int endAngle, int radiusX, int radiusY) {
  // Angles in whole degrees, counter-clockwise; any sign. An end below the
  // start wraps once around, equal angles give a single point, and a span
  // of a whole number of turns (other than none) gives the full ellipse.
  long long span = (static_cast<long long>(endAngle) - startAngle) % 360;
  if (span < 0) span += 360;
  if (span == 0 && endAngle != startAngle) span = 360;
  const double start = static_cast<double>(startAngle % 360);

  // Sample the ellipse finely enough that consecutive samples are less than
  // a pixel apart in each axis; rounding each sample to the nearest pixel
  // then gives an 8-connected chain. Each end is one sample, rounded by the
  // same rule, so the end pixels are exactly what is drawn.
  // Radii beyond any screen are held at a bound so that the sampling stays finite.
  const double rx = std::clamp(radiusX, 0, MAX_RADIUS);
  const double ry = std::clamp(radiusY, 0, MAX_RADIUS);
  const double maxRadius = std::max({rx, ry, 1.0});
  const long long steps = std::max<long long>(1, static_cast<long long>(std::ceil(radiansOf(span) * maxRadius * 2.0)));
  auto sample = [&](long long i) {
    const double deg = start + static_cast<double>(span) * static_cast<double>(i) / static_cast<double>(steps);
    const double rad = radiansOf(deg);
    // Screen rows grow downward: 90 degrees is up.
    return Pixel{static_cast<int>(std::lround(rx * std::cos(rad))), static_cast<int>(std::lround(-ry * std::sin(rad)))};
  };

  std::vector<Pixel> chain;
  chain.push_back(sample(0));
  for (long long i = 1; i <= (span == 0 ? 0 : steps); ++i) {
    const Pixel p = sample(i);
    if (p == chain.back()) continue;
    // Drop a corner pixel that the chain does not need: the one before p
    // when p touches its predecessor directly. The first pixel stays.
    if (chain.size() >= 2 && adjacent(chain[chain.size() - 2], p)) chain.pop_back();
    chain.push_back(p);
  }
  // A full turn comes back to its first pixel, which must not be drawn twice.
  if (chain.size() > 1 && chain.back() == chain.front()) chain.pop_back();

  // On a tiny ellipse a long arc can come back to a pixel it already passed;
  // each pixel is drawn once (XOR must not cancel it).
  std::vector<Pixel> sorted = chain;
  std::sort(sorted.begin(), sorted.end());
  const bool repeats = std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
  std::set<Pixel> seen;
  std::vector<ArcPixel> path;
  path.reserve(chain.size());
  for (const Pixel& p : chain) {
    if (repeats && !seen.insert(p).second) continue;
    path.push_back({p.x, p.y});
  }
  return path;
}

void arc(int x, int y, int startAngle, int endAngle, int radius) {
  if (!gfx.open) return;
  gfx.arc = {x, y, x, y, x, y};
  if (radius < 0) return;
  // The vertical radius follows the aspect ratio, in integers as the
  // interface defines it.
  const long long ry = gfx.yAspect != 0 ? static_cast<long long>(radius) * gfx.xAspect / gfx.yAspect : radius;
  const std::vector<ArcPixel> path =
      arcPath(startAngle, endAngle, radius, static_cast<int>(std::clamp<long long>(ry, 0, 1 << 30)));
  if (path.empty()) return;

  if (gfx.thickness == THICKNESS_THICK) {
    // A thick arc is the set of all pixels next to the thin one, each drawn once.
    std::vector<Pixel> wide;
    for (const ArcPixel& p : path)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) wide.push_back({p.x + dx, p.y + dy});
    std::sort(wide.begin(), wide.end());
    wide.erase(std::unique(wide.begin(), wide.end()), wide.end());
    for (const Pixel& p : wide) putPixel(x + p.x, y + p.y, gfx.colour, gfx.writeMode);
  } else {
    for (const ArcPixel& p : path) putPixel(x + p.x, y + p.y, gfx.colour, gfx.writeMode);
  }
  gfx.arc.xstart = x + path.front().x;
  gfx.arc.ystart = y + path.front().y;
  gfx.arc.xend = x + path.back().x;
  gfx.arc.yend = y + path.back().y;
}

void getarccoords(ArcCoords* coords) {
  if (coords != nullptr) *coords = gfx.arc;
}
