#include "track/track_geometry.h"

#include <cmath>
#include <numbers>

#include "support/angles.h"
#include "support/console.h"
#include "support/int_math.h"
#include "support/program_exit.h"
#include "track/read_place.h"
#include "track/track.h"

namespace {

constexpr int16_t PLATE_MARGIN = 148;
constexpr int16_t START_LINE_DISTANCE = 52;
constexpr int16_t HIGHEST_CLASS = 4;

double cosDegrees(int32_t degrees) { return std::cos(radiansOf(degrees)); }
double sinDegrees(int32_t degrees) { return std::sin(radiansOf(degrees)); }

bool isLayableKind(char kind) { return kind == 'M' || kind == 'A' || kind == '<' || kind == '>'; }

// A class outside 0 to 4 would index past the per-class sums, and an arc of
// class 0 has a negative radius that the car motion divides by.
void checkRadiusClass(const TrackPart& part) {
  bool outside = part.radiusClass < 0 || part.radiusClass > HIGHEST_CLASS;
  bool arcWithoutClass = part.arcAngle != 0 && part.radiusClass < 1;
  if (outside || arcWithoutClass) {
    conPrintf("\nFehler Kurvenklasse %d bei Teil %d", part.radiusClass, part.number);
    programExit(EXIT_STATUS_FAILURE);
  }
}

// The straight that brings the centre line onto the reference part's line
// (kind 'A'), or the parallel one track width nearer ('<') or beyond ('>').
int32_t approachLength(int16_t index, const TrackPart& part, int16_t radius) {
  int16_t refIndex = findPartIndex(part.lengthOrRef);
  // Only a part already laid out (or the part itself) has its start pose.
  if (refIndex > index) {
    conPrintf("\nTeil %d noch nicht gelegt, Bezug von Teil %d", part.lengthOrRef, part.number);
    programExit(EXIT_STATUS_FAILURE);
  }
  // The length divides by the sine of the arc angle.
  if (part.arcAngle % 180 == 0) {
    conPrintf("\nFehler Bogen %d bei Teil %d", part.arcAngle, part.number);
    programExit(EXIT_STATUS_FAILURE);
  }
  const TrackPart& ref = track.parts[refIndex];
  int32_t offset =
      truncToInt32(perpendicularOffset(ref.startX, ref.startY, ref.startHeading, part.startX, part.startY));
  offset = wrapAbs32(offset);
  if (part.kind == '<') offset = wrapSub32(offset, TRACK_WIDTH);
  if (part.kind == '>') offset = wrapAdd32(offset, TRACK_WIDTH);
  int16_t angle = part.arcAngle;
  int32_t reach = truncToInt32(offset - radius * (1.0 - cosDegrees(angle)));
  // 90 - a is a 16-bit difference; its cosine is sin a.
  int16_t complement = static_cast<int16_t>(90 - angle);
  int32_t length = truncToInt32(reach / cosDegrees(complement));
  return wrapAbs32(length);
}

PlanPoint movedAlong(PlanPoint from, double dirX, double dirY) {
  return PlanPoint{truncToInt32(TRACK_WIDTH * dirX + from.x), truncToInt32(TRACK_WIDTH * dirY + from.y)};
}

void setCoverEdges(const TrackPart& part, int32_t heading, PlanPoint start, PlanPoint end) {
  for (int edge = 0; edge < 2; ++edge) {
    if (track.coverPartNumber[edge] == 0 || track.coverPartNumber[edge] != part.number) continue;
    int32_t side = track.coverSide[edge] == 'R' ? 180 : 0;
    double dirX = cosDegrees(heading + 90 - side);
    double dirY = sinDegrees(heading + 90 - side);
    PlanPoint from = start;
    PlanPoint to = end;
    // Two edges on the same side would make a band of no width one way round.
    if (edge == 1 && track.coverSide[0] == track.coverSide[1]) {
      from = end;
      to = start;
    }
    track.coverEdge[edge].from = movedAlong(from, dirX, dirY);
    track.coverEdge[edge].to = movedAlong(to, dirX, dirY);
  }
}

void setStartLine(int16_t index, int32_t heading, PlanPoint start, double towardsCentreX, double towardsCentreY) {
  track.startPartIndex = index;
  int16_t distance = static_cast<int16_t>(track.startLineOffset + START_LINE_DISTANCE);
  int32_t sx = truncToInt32(cosDegrees(heading) * distance + start.x);
  int32_t sy = truncToInt32(sinDegrees(heading) * distance + start.y);
  track.startLineA = {truncToInt32(sx + TRACK_WIDTH * towardsCentreX), truncToInt32(sy + TRACK_WIDTH * towardsCentreY)};
  track.startLineB = {truncToInt32(sx - TRACK_WIDTH * towardsCentreX), truncToInt32(sy - TRACK_WIDTH * towardsCentreY)};
}

void widenPlate(int32_t cx, int32_t cy, int16_t radius) {
  int16_t margin = static_cast<int16_t>(radius + PLATE_MARGIN);
  if (wrapSub32(cx, margin) < track.plateMinX) track.plateMinX = wrapSub32(cx, margin);
  if (wrapSub32(cy, margin) < track.plateMinY) track.plateMinY = wrapSub32(cy, margin);
  if (wrapAdd32(cx, margin) > track.plateMaxX) track.plateMaxX = wrapAdd32(cx, margin);
  if (wrapAdd32(cy, margin) > track.plateMaxY) track.plateMaxY = wrapAdd32(cy, margin);
}

}  // namespace

int16_t classRadius(int16_t radiusClass) { return static_cast<int16_t>(radiusClass * TRACK_WIDTH - 18); }

int16_t findPartIndex(int16_t number) {
  // All 40 entries take part, also those behind the 'E' record.
  for (int16_t index = 1; index <= MAX_PARTS; ++index) {
    if (track.parts[index].number == number) return index;
  }
  conPrintf("\nTeil %d nicht gefunden", number);
  programExit(EXIT_STATUS_FAILURE);
}

double perpendicularOffset(double refX, double refY, int16_t refHeading, double x, double y) {
  double dx = x - refX;
  double dy = y - refY;
  return std::sqrt(dx * dx + dy * dy) * std::sin(radiansOf(refHeading) - std::atan2(dy, dx));
}

void layOutPart(int16_t index) {
  TrackPart& part = track.parts[index];
  PlanPoint start{part.startX, part.startY};
  int32_t heading = part.startHeading;
  if (!isLayableKind(part.kind)) {
    conPrintf("\nFehler glen %d", part.number);
    programExit(EXIT_STATUS_FAILURE);
  }
  checkRadiusClass(part);
  int16_t radius = classRadius(part.radiusClass);
  int16_t angle = part.arcAngle;
  bool rightTurn = part.turn == 'R';

  int32_t length = part.kind == 'M' ? part.lengthOrRef : approachLength(index, part, radius);

  // Every point is stored as integers before the next step uses it: the
  // truncations feed each other on purpose (the oval ends 2 mm short).
  PlanPoint end{truncToInt32(start.x + length * cosDegrees(heading)),
                truncToInt32(start.y + length * sinDegrees(heading))};
  part.straightLength = length;
  part.arcLimit[0] = part.arcLimit[1] = 0;
  part.exitLimit[0] = part.exitLimit[1] = 0;
  track.totalLength = wrapAdd32(track.totalLength, length);

  int32_t side = rightTurn ? -90 : 90;
  double towardsCentreX = cosDegrees(heading + side);
  double towardsCentreY = sinDegrees(heading + side);

  setCoverEdges(part, heading, start, end);
  if (part.number == track.startPartNumber) setStartLine(index, heading, start, towardsCentreX, towardsCentreY);

  // Headings are 16-bit and never reduced to 0..359.
  int16_t endHeading = static_cast<int16_t>(rightTurn ? heading - angle : heading + angle);

  int32_t cx = truncToInt32(end.x + radius * towardsCentreX);
  int32_t cy = truncToInt32(end.y + radius * towardsCentreY);
  part.arcCentreX = cx;
  part.arcCentreY = cy;
  // The lane on the outside of the curve has the larger radius.
  part.radius[1] = radius;
  part.radius[2] = rightTurn ? radius + LANE_OFFSET : radius - LANE_OFFSET;
  part.radius[0] = rightTurn ? radius - LANE_OFFSET : radius + LANE_OFFSET;

  int16_t* classDegrees = rightTurn ? track.rightArcDegrees : track.leftArcDegrees;
  classDegrees[part.radiusClass] = static_cast<int16_t>(classDegrees[part.radiusClass] + angle);

  // Also a part without an arc widens the plate around its arc centre.
  widenPlate(cx, cy, radius);

  double circumference = radius * 2.0 * std::numbers::pi;
  track.totalLength = wrapAdd32(track.totalLength, truncToInt32(angle * circumference / 360.0));

  int16_t endAngle = static_cast<int16_t>(endHeading - side);
  TrackPart& next = track.parts[index + 1];
  next.startX = truncToInt32(cx + radius * cosDegrees(endAngle));
  next.startY = truncToInt32(cy + radius * sinDegrees(endAngle));
  next.startHeading = endHeading;
}

void layOutTrack() {
  const TrackPart& first = track.parts[1];
  track.totalLength = 0;
  track.plateMinX = track.plateMaxX = first.startX;
  track.plateMinY = track.plateMaxY = first.startY;
  readPlace.phase = LAYING_OUT;
  for (int16_t index = 1; index <= MAX_PARTS; ++index) {
    if (track.parts[index].kind == 'E') break;
    readPlace.record = index;
    layOutPart(index);
  }
  readPlace.phase = LAID_OUT;
}
