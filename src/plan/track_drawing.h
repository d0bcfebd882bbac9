// The plan of the track, drawn once before the race: base plate, the parts
// under the cover band, the band, the other parts, the start/finish line and
// the 1 m marks beside the plate.
#pragma once

#include <cstdint>

#include "track/track.h"

// Half widths of the drawn roadway, mm.
constexpr int32_t STRAIGHT_HALF_WIDTH = 79;
constexpr int32_t CURVE_HALF_WIDTH = 78;
// The 1 m marks lie this far outside the plate, mm.
constexpr int32_t MARK_DISTANCE = 100;

// Colours of the plan.
constexpr int16_t TRACK_COLOUR = 0;
constexpr int16_t PLATE_COLOUR = 2;
constexpr int16_t MARK_COLOUR = 6;
constexpr int16_t START_LINE_COLOUR = 7;

// Needs the geometry complete, graphics open and the plan viewport set.
// Lengthens both cover edges in place (the car drawing uses them after).
void drawPlan();

// The straight band and then the curve band of part i (1..40).
void drawTrackPart(int16_t i);

// A band of half width w along a straight from (x, y) with heading h.
void drawStraightBand(int32_t x, int32_t y, int16_t heading, int32_t length, int32_t halfWidth, int16_t colour);

// A curve band around (cx, cy) from polar angle a0 over arc degrees, in
// pieces of at most 15 degrees.
void drawCurveBand(int32_t cx, int32_t cy, int16_t a0, int16_t arc, int32_t radius, int32_t halfWidth, char turn,
                   int16_t colour);

// One piece of a curve band: closed outline and, when it is wide enough on
// the screen and longer than 3 degrees, its fill.
void drawCurvePiece(int32_t cx, int32_t cy, int16_t a, int16_t pieceAngle, int32_t radius, int32_t halfWidth, char turn,
                    int16_t colour);

// Lengthens a cover edge in both directions up to the plate bounds.
void extendCoverEdge(PlanSegment* edge);

// Calls visit(from, to) for each 1 m mark along one side of the plate, from
// low to high: strokes of 1000 mm every 2000 mm, the last cut at high.
template <typename Visit>
void walkBorderMarks(int32_t low, int32_t high, Visit visit) {
  // The strokes lie at 16-bit positions, so after 4096 strokes (4096 x 2000
  // = 125 x 65536 mm) they repeat exactly: a longer side would only draw the
  // same strokes again in the same colour, for millions of strokes on a
  // plate as wide as the 32-bit range. 64 bits, so that such a walk ends.
  constexpr int64_t STROKES_BEFORE_REPEAT = 4096;
  const int64_t repeatFrom = int64_t{low} + STROKES_BEFORE_REPEAT * 2000;
  for (int64_t v = low; v < high && v < repeatFrom; v += 2000) {
    // The stroke's end is a 16-bit value like every coordinate that is drawn.
    int16_t end = static_cast<int16_t>(v + 1000);
    if (high < end) end = static_cast<int16_t>(high);
    visit(static_cast<int16_t>(v), end);
  }
}
