// The pixels of an elliptical arc, relative to its centre, in drawing order.
#pragma once

#include <vector>

struct ArcPixel {
  int x, y;
};

// Counter-clockwise from startAngle to endAngle (whole degrees, 0 = right,
// 90 = up), horizontal radius radiusX, vertical radiusY. Consecutive pixels
// are 8-neighbours, no pixel appears twice; the first and last entries are
// where the arc begins and ends.
std::vector<ArcPixel> arcPath(int startAngle, int endAngle, int radiusX, int radiusY);
