#include "plan/track_drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "plan/curve_pieces.h"
#include "plan/display_setup.h"
#include "plan/graphics.h"
#include "plan/plan_coords.h"
#include "support/angles.h"
#include "support/int_math.h"
#include "track/track_geometry.h"

namespace {

constexpr int16_t SMALLEST_FILLED_PIECE = 3;       // degrees; smaller pieces stay unfilled
constexpr int16_t SMALLEST_FILLED_HALF_WIDTH = 5;  // pixels
constexpr double EDGE_STEP = 0.05;
constexpr double EDGE_LIMIT = 100.0;

// Plan point to screen pixel; only the low 16 bits of each coordinate count.
int screenX(int32_t x) { return planToScreenX(static_cast<int16_t>(x)); }
int screenY(int32_t y) { return planToScreenY(static_cast<int16_t>(y)); }

bool onPlate(double x, double y) {
  return !(x < track.plateMinX || x > track.plateMaxX || y < track.plateMinY || y > track.plateMaxY);
}

// The largest factor, in steps of 0.05 from 1 and below 100, by which the
// segment from base along d stays on the plate, less one step.
double plateFactor(PlanPoint base, double dx, double dy) {
  double t = 1.0;
  while (t < EDGE_LIMIT) {
    if (!onPlate(base.x + t * dx, base.y + t * dy)) break;
    t += EDGE_STEP;
  }
  return t - EDGE_STEP;
}

void drawPlanLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  line(screenX(x1), screenY(y1), screenX(x2), screenY(y2));
}

// A rectangle of viewport pixels, inclusive.
struct PixelBox {
  int left, top, right, bottom;
};

void takeIn(PixelBox& box, int x, int y) {
  box.left = std::min(box.left, x);
  box.top = std::min(box.top, y);
  box.right = std::max(box.right, x);
  box.bottom = std::max(box.bottom, y);
}

// The pixels a curve piece's outline can cover, with one to spare: its arcs'
// end pixels, and where the span passes 0, 90, 180 or 270 degrees the outer
// arc's point there (the vertical radius follows the aspect ratio, as the
// arc's does). Between those points each arc runs monotonously.
PixelBox pieceBox(int centreX, int centreY, CurvePieceSpan span, int outerRadius, const ArcCoords& inner,
                  const ArcCoords& outer) {
  PixelBox box{inner.xstart, inner.ystart, inner.xstart, inner.ystart};
  takeIn(box, inner.xend, inner.yend);
  takeIn(box, outer.xstart, outer.ystart);
  takeIn(box, outer.xend, outer.yend);
  int xAspect = 1;
  int yAspect = 1;
  getaspectratio(&xAspect, &yAspect);
  const int64_t radiusY = yAspect != 0 ? int64_t{outerRadius} * xAspect / yAspect : outerRadius;
  const auto ry = static_cast<int>(std::clamp<int64_t>(radiusY, -(1 << 20), 1 << 20));
  // Counter-clockwise from the start, as the arc runs even when the 16-bit
  // end has wrapped below the start.
  const int32_t from = span.start;
  const int32_t to = from + ((int32_t{span.end} - from) % 360 + 360) % 360;
  int32_t axis = from / 90 * 90;
  if (axis < from) axis += 90;
  for (; axis <= to; axis += 90) {
    switch (((axis / 90) % 4 + 4) % 4) {
      case 0: takeIn(box, centreX + outerRadius, centreY); break;
      case 1: takeIn(box, centreX, centreY - ry); break;
      case 2: takeIn(box, centreX - outerRadius, centreY); break;
      default: takeIn(box, centreX, centreY + ry); break;
    }
  }
  return {box.left - 1, box.top - 1, box.right + 1, box.bottom + 1};
}

struct PixelPoint {
  int x, y;
};

// Points inside a curve piece, in viewport pixels, to fill it from when the
// point on its centre line lies outside it: a quarter, half and three
// quarters of the way from the inner to the outer arc, at the middle and at
// the quarters of the span, worked out as the arcs are drawn (the vertical
// radius through the aspect ratio). The middle comes first.
std::vector<PixelPoint> fillCandidates(int centreX, int centreY, CurvePieceSpan span, int innerRadius,
                                       int outerRadius) {
  int xAspect = 1;
  int yAspect = 1;
  getaspectratio(&xAspect, &yAspect);
  const double aspect = yAspect != 0 ? static_cast<double>(xAspect) / yAspect : 1.0;
  std::vector<PixelPoint> points;
  for (double along : {0.5, 0.25, 0.75}) {
    const double angle = radiansOf(span.start + along * (span.end - span.start));
    for (double across : {0.5, 0.25, 0.75}) {
      const double r = innerRadius + across * (outerRadius - innerRadius);
      points.push_back({static_cast<int>(std::lround(centreX + r * std::cos(angle))),
                        static_cast<int>(std::lround(centreY - r * aspect * std::sin(angle)))});
    }
  }
  return points;
}

template <typename Select>
void drawPartsWhere(Select select) {
  for (int16_t i = 1; i <= MAX_PARTS; ++i) {
    if (track.parts[i].kind == 'E') break;
    if (select(track.parts[i])) drawTrackPart(i);
  }
}

}  // namespace

void drawStraightBand(int32_t x, int32_t y, int16_t heading, int32_t length, int32_t halfWidth, int16_t colour) {
  const int16_t c = useColour(colour);
  setfillstyle(FILL_SOLID, c);
  const double nx = std::cos(radiansOf(static_cast<int16_t>(heading + 90)));
  const double ny = std::sin(radiansOf(static_cast<int16_t>(heading + 90)));
  const double ex = x + length * std::cos(radiansOf(heading));
  const double ey = y + length * std::sin(radiansOf(heading));
  const double w = halfWidth;
  const double corners[4][2] = {
      {x + w * nx, y + w * ny}, {ex + w * nx, ey + w * ny}, {ex - w * nx, ey - w * ny}, {x - w * nx, y - w * ny}};
  int points[8];
  for (int k = 0; k < 4; ++k) {
    points[2 * k] = screenX(truncToInt32(corners[k][0]));
    points[2 * k + 1] = screenY(truncToInt32(corners[k][1]));
  }
  fillpoly(4, points);
}

void drawCurvePiece(int32_t cx, int32_t cy, int16_t a, int16_t pieceAngle, int32_t radius, int32_t halfWidth, char turn,
                    int16_t colour) {
  const int16_t c = useColour(colour);
  const CurvePieceSpan span = curvePieceSpan(a, pieceAngle, turn);
  const int centreX = screenX(cx);
  const int centreY = screenY(cy);
  // The radii are 16-bit sums, like the plan coordinates they stand for.
  const int innerRadius = screenX(static_cast<int16_t>(radius - halfWidth));
  const int outerRadius = screenX(static_cast<int16_t>(radius + halfWidth));
  ArcCoords inner{};
  ArcCoords outer{};
  arc(centreX, centreY, span.start, span.end, innerRadius);
  getarccoords(&inner);
  arc(centreX, centreY, span.start, span.end, outerRadius);
  getarccoords(&outer);
  // The radial strokes join the arcs' own end pixels, so the outline is closed for the fill.
  line(inner.xstart, inner.ystart, outer.xstart, outer.ystart);
  line(inner.xend, inner.yend, outer.xend, outer.yend);

  setfillstyle(FILL_SOLID, c);
  if (pieceAngle <= SMALLEST_FILLED_PIECE || screenX(halfWidth) <= SMALLEST_FILLED_HALF_WIDTH) return;

  // The fill point on the centre line is mapped through the plan's scale,
  // the arcs through the aspect ratio; in a thin piece the two can part so
  // far that the point lies outside the outline, and its fill would run over
  // the whole plate. So a fill is held back when it leaves the piece's box,
  // and then other points inside the piece are tried. A fill point on a
  // border pixel fills nothing, as ever.
  const PixelBox box = pieceBox(centreX, centreY, span, outerRadius, inner, outer);
  auto fillFrom = [&](int x, int y) { return floodfillWithin(x, y, c, box.left, box.top, box.right, box.bottom); };
  // The usual fill point: on the centre line in the middle of the piece.
  const int16_t middle = static_cast<int16_t>(static_cast<int16_t>(span.start + span.end) / 2);
  const int32_t seedX = truncToInt32(cosDeg(middle) * radius + cx);
  const int32_t seedY = truncToInt32(sinDeg(middle) * radius + cy);
  if (fillFrom(screenX(seedX), screenY(seedY)) != FLOOD_ESCAPES) return;
  for (const PixelPoint& p : fillCandidates(centreX, centreY, span, innerRadius, outerRadius)) {
    if (fillFrom(p.x, p.y) == FLOOD_FILLED) return;
  }
  // No point inside: the piece stays outlined, like the shortest pieces.
}

void drawCurveBand(int32_t cx, int32_t cy, int16_t a0, int16_t arc, int32_t radius, int32_t halfWidth, char turn,
                   int16_t colour) {
  walkCurvePieces(a0, arc, turn,
                  [&](int16_t a, int16_t p) { drawCurvePiece(cx, cy, a, p, radius, halfWidth, turn, colour); });
}

void drawTrackPart(int16_t i) {
  const TrackPart& part = track.parts[i];
  drawStraightBand(part.startX, part.startY, part.startHeading, part.straightLength, STRAIGHT_HALF_WIDTH, TRACK_COLOUR);
  // The polar angle of the arc's start, seen from its centre: the heading
  // turned towards the outside of the curve (16-bit sums).
  int16_t a0 = static_cast<int16_t>(part.startHeading - 90);
  if (part.turn == 'R') a0 = static_cast<int16_t>(a0 + 180);
  const int32_t radius = classRadius(part.radiusClass);
  drawCurveBand(part.arcCentreX, part.arcCentreY, a0, part.arcAngle, radius, CURVE_HALF_WIDTH, part.turn, TRACK_COLOUR);
}

void extendCoverEdge(PlanSegment* edge) {
  // 32-bit differences that wrap and reals out of range made INT32_MIN, as
  // everywhere in the geometry: absurd edges stay defined.
  double dx = static_cast<double>(wrapSub32(edge->to.x, edge->from.x));
  double dy = static_cast<double>(wrapSub32(edge->to.y, edge->from.y));
  double t = plateFactor(edge->from, dx, dy);
  edge->to = {truncToInt32(edge->from.x + t * dx), truncToInt32(edge->from.y + t * dy)};

  dx = static_cast<double>(wrapSub32(edge->from.x, edge->to.x));
  dy = static_cast<double>(wrapSub32(edge->from.y, edge->to.y));
  t = plateFactor(edge->to, dx, dy);
  edge->from = {truncToInt32(edge->to.x + t * dx), truncToInt32(edge->to.y + t * dy)};
}

void drawPlan() {
  int16_t c = useColour(PLATE_COLOUR);
  setfillstyle(FILL_SOLID, c);
  // The first corner is the lower left one, so it has the larger row.
  bar(screenX(track.plateMinX), screenY(track.plateMinY), screenX(track.plateMaxX), screenY(track.plateMaxY));

  drawPartsWhere([](const TrackPart& part) { return part.coverFlag == 'J'; });

  extendCoverEdge(&track.coverEdge[0]);
  extendCoverEdge(&track.coverEdge[1]);
  c = useColour(PLATE_COLOUR);
  setfillstyle(FILL_SOLID, c);
  const PlanPoint band[4] = {track.coverEdge[0].from, track.coverEdge[1].from, track.coverEdge[1].to,
                             track.coverEdge[0].to};
  int points[8];
  for (int k = 0; k < 4; ++k) {
    points[2 * k] = screenX(band[k].x);
    points[2 * k + 1] = screenY(band[k].y);
  }
  fillpoly(4, points);

  drawPartsWhere([](const TrackPart& part) { return part.coverFlag != 'J'; });

  setlinestyle(LINE_SOLID, 0, THICKNESS_THICK);
  useColour(START_LINE_COLOUR);
  drawPlanLine(track.startLineA.x, track.startLineA.y, track.startLineB.x, track.startLineB.y);

  useColour(MARK_COLOUR);
  setlinestyle(LINE_SOLID, 0, THICKNESS_NORMAL);
  // The marks' rows and columns beside the plate are 16-bit values.
  const int16_t below = static_cast<int16_t>(wrapSub32(track.plateMinY, MARK_DISTANCE));
  const int16_t above = static_cast<int16_t>(wrapAdd32(track.plateMaxY, MARK_DISTANCE));
  const int16_t left = static_cast<int16_t>(wrapSub32(track.plateMinX, MARK_DISTANCE));
  const int16_t right = static_cast<int16_t>(wrapAdd32(track.plateMaxX, MARK_DISTANCE));
  walkBorderMarks(track.plateMinX, track.plateMaxX, [&](int16_t from, int16_t to) {
    drawPlanLine(from, below, to, below);
    drawPlanLine(from, above, to, above);
  });
  walkBorderMarks(track.plateMinY, track.plateMaxY, [&](int16_t from, int16_t to) {
    drawPlanLine(left, from, left, to);
    drawPlanLine(right, from, right, to);
  });
}
