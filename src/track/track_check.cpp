/*
 * Checks a track that layOutTrack has already laid out, since the tests rely on the start poses,
 * straight lengths and arc centres stored there. The closing gap serves both the closing check and
 * the search for a straight whose new length closes the circuit; that search lays the global track
 * out again for each trial and restores it. Overlaps are found by sampling the centre line into
 * one shared table and comparing its points pair by pair.
 */
#include "track/track_check.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <numbers>

#include "support/angles.h"
#include "support/int_math.h"
#include "track/read_place.h"
#include "track/track.h"
#include "track/track_geometry.h"

namespace {

// Looks only at parts before the end record, whereas findPartIndex takes in all 40 entries, and
// gives the first match.
int16_t indexOfLaidOutPart(int16_t number) {
  int16_t count = partCount();
  for (int16_t index = 1; index <= count; ++index) {
    if (track.parts[index].number == number) return index;
  }
  return 0;
}

// Counts a problem even when the array is full: with room for 3 and 5 problems, 3 are stored and
// the count is 5.
void addProblem(TrackProblem* problems, int capacity, int* count, TrackProblemKind kind, int16_t partNumber,
                int16_t detail, unsigned cutSides = 0) {
  if (*count < capacity) problems[*count] = TrackProblem{kind, partNumber, detail, cutSides};
  ++*count;
}

}  // namespace

int16_t partCount() {
  for (int16_t index = 1; index <= MAX_PARTS; ++index) {
    if (track.parts[index].kind == 'E') return static_cast<int16_t>(index - 1);
  }
  return MAX_PARTS;
}

// An end record in entry 40 still gives 39 parts, so a count of 40 means there is none.
bool hasEndRecord() { return partCount() < MAX_PARTS; }

ClosingGap closingGap() {
  const TrackPart& first = track.parts[1];
  // The layout stores each part's end as the start pose of the next entry, so the end record's
  // entry (or entry 41) holds the track's end.
  const TrackPart& end = track.parts[partCount() + 1];
  int32_t dx = wrapSub32(end.startX, first.startX);
  int32_t dy = wrapSub32(end.startY, first.startY);
  // Taken in doubles, because dx and dy may wrap at 32 bits and would falsify the distance.
  double dxReal = static_cast<double>(end.startX) - first.startX;
  double dyReal = static_cast<double>(end.startY) - first.startY;
  // Headings are not reduced by the layout: from 0 to 360 gives 0, from 0 to -270 gives 90.
  int32_t turn = (static_cast<int32_t>(end.startHeading) - first.startHeading) % 360;
  if (turn > 180) turn -= 360;
  if (turn <= -180) turn += 360;
  return ClosingGap{dx, dy, std::sqrt(dxReal * dxReal + dyReal * dyReal), static_cast<int16_t>(turn)};
}

bool closes(const ClosingGap& gap) { return gap.distanceMm <= CLOSING_TOLERANCE_MM && gap.headingDeg == 0; }

ClosingStraight findClosingStraight() {
  ClosingStraight best{0, 0, 0, 0.0};
  const ClosingGap gap = closingGap();
  // A new length changes no heading, so a wrong end heading cannot be cured here.
  if (closes(gap) || gap.headingDeg != 0) return best;
  // layOutTrack writes to both globals, so both are copied here and put back before returning.
  const Track laidOut = track;
  const ReadPlace place = readPlace;
  const int16_t count = partCount();
  // Stops at the first straight that closes the track; the smallest gap is chosen only among that
  // straight's own lengths.
  for (int16_t index = 1; index <= count && best.partNumber == 0; ++index) {
    const TrackPart& part = laidOut.parts[index];
    if (part.kind != 'M') continue;
    const double heading = radiansOf(part.startHeading);
    // Splits the gap along and across the straight, whose length moves the end only along its
    // heading: 500 mm with the end 30 mm too far asks for 470.
    const double along = gap.dxMm * std::cos(heading) + gap.dyMm * std::sin(heading);
    const double across = -gap.dxMm * std::sin(heading) + gap.dyMm * std::cos(heading);
    if (std::fabs(across) > CLOSING_TOLERANCE_MM) continue;
    // The cut to whole millimetres moves the end by a millimetre or two
    // either way: the lengths around the exact one are laid out in turn.
    const long exact = std::lround(part.lengthOrRef - along);
    for (long tried : {exact, exact - 1, exact + 1, exact - 2, exact + 2}) {
      // The range keeps the cast to 16 bits exact, and the old length is known not to close.
      if (tried < 0 || tried > INT16_MAX || tried == part.lengthOrRef) continue;
      // Each trial starts from the copy, because the layout adds to the arc degree sums without
      // clearing them.
      track = laidOut;
      track.parts[index].lengthOrRef = static_cast<int16_t>(tried);
      layOutTrack();
      const ClosingGap after = closingGap();
      if (closes(after) && (best.partNumber == 0 || after.distanceMm < best.gapMm)) {
        best = ClosingStraight{part.number, static_cast<int16_t>(tried), part.lengthOrRef, after.distanceMm};
      }
    }
  }
  track = laidOut;
  readPlace = place;
  return best;
}

int findTrackProblems(TrackProblem* problems, int capacity) {
  int count = 0;
  if (!hasEndRecord()) addProblem(problems, capacity, &count, PROBLEM_NO_END_RECORD, 0, 0);

  int16_t startIndex = indexOfLaidOutPart(track.startPartNumber);
  if (startIndex == 0) {
    addProblem(problems, capacity, &count, PROBLEM_START_PART_MISSING, track.startPartNumber, 0);
  } else {
    // The last part carrying the number holds the start line, as in the layout.
    const TrackPart& startPart = track.parts[track.startPartIndex];
    // On a straight of 400 mm the offsets 0 to 399 pass.
    if (track.startLineOffset < 0 || track.startLineOffset >= startPart.straightLength) {
      addProblem(problems, capacity, &count, PROBLEM_START_LINE_OFF_STRAIGHT, startPart.number, 0);
    }
  }

  for (int16_t index = 1; index <= partCount(); ++index) {
    // With an arc, class 0 already ends the program during the layout, so the parts found here
    // have arc angle 0.
    if (track.parts[index].radiusClass == 0) {
      addProblem(problems, capacity, &count, PROBLEM_CLASS_ZERO, track.parts[index].number, 0);
    }
  }

  for (int16_t edge = 0; edge < 2; ++edge) {
    int16_t number = track.coverPartNumber[edge];
    // Number 0 means the edge names no part; the layout skips it too.
    if (number != 0 && indexOfLaidOutPart(number) == 0) {
      addProblem(problems, capacity, &count, PROBLEM_COVER_PART_MISSING, number, edge);
    }
  }

  if (!closes(closingGap())) {
    addProblem(problems, capacity, &count, PROBLEM_DOES_NOT_CLOSE, track.parts[partCount()].number, 0);
  }
  return count;
}

namespace {

// Bounds the pairwise search to about 8.4 million comparisons.
constexpr int MAX_SAMPLES = 4096;
constexpr double SAMPLE_STEP_MM = 25.0;
// Points of the same stretch of roadway lie closer than a roadway width only
// when they are near each other along the track (a class 1 curve: 167 mm).
constexpr double SAME_STRETCH_MM = 500.0;

struct CentreSample {
  double x, y;
  double along;   // mm from the start of part 1
  int16_t index;  // table index of the part
};

struct SampleTable {
  CentreSample samples[MAX_SAMPLES];
  int count;
  double length;
};

struct OverlapSearch {
  SampleTable samples;
  // The closest approach per pair of parts, so that each pair is told once.
  int32_t closest[MAX_PARTS + 1][MAX_PARTS + 1];
  PlanPoint where[MAX_PARTS + 1][MAX_PARTS + 1];
};

// Refilled by each findTrackOverlaps call, so two calls must not run at once.
OverlapSearch search;

void addSample(double x, double y, double along, int16_t index) {
  if (search.samples.count >= MAX_SAMPLES) return;
  search.samples.samples[search.samples.count++] = CentreSample{x, y, along, index};
}

// The centre line as the geometry laid it out: each part's straight, then
// its arc around the stored centre.
void sampleCentreLine() {
  search.samples.count = 0;
  int16_t count = partCount();
  double total = 0;
  for (int16_t index = 1; index <= count; ++index) {
    const TrackPart& part = track.parts[index];
    double arc = std::fabs(radiansOf(part.arcAngle) * part.radius[1]);
    total += std::fabs(static_cast<double>(part.straightLength)) + arc;
  }
  // Each straight and each arc may take one sample more than its length divided by the step, hence
  // the 80 held back. Up to 100400 mm the step stays 25 mm; 200800 mm makes it 50.
  double step = std::fmax(SAMPLE_STEP_MM, total / (MAX_SAMPLES - 2 * MAX_PARTS));
  double along = 0;
  for (int16_t index = 1; index <= count; ++index) {
    const TrackPart& part = track.parts[index];
    double heading = radiansOf(part.startHeading);
    double length = part.straightLength;
    int steps = static_cast<int>(std::fabs(length) / step) + 1;
    for (int k = 0; k < steps; ++k) {
      // The straight's end is left to the arc's first sample: 60 mm at step 25 gives points at 0,
      // 20 and 40.
      double t = length * k / steps;
      addSample(part.startX + t * std::cos(heading), part.startY + t * std::sin(heading), along + std::fabs(t), index);
    }
    along += std::fabs(length);
    double radius = part.radius[1];
    double turned = std::fabs(radiansOf(part.arcAngle) * radius);
    int arcSteps = static_cast<int>(turned / step) + 1;
    // The polar angle of the arc's start as seen from its centre.
    double sign = part.turn == 'R' ? -1.0 : 1.0;
    // With heading 0, a left turn has its centre at 90 degrees, so the arc starts at -90 and the
    // angle grows; a right turn starts at 90 and it falls.
    double startAngle = heading - sign * std::numbers::pi / 2;
    for (int k = 0; k < arcSteps; ++k) {
      double angle = startAngle + sign * radiansOf(part.arcAngle) * k / arcSteps;
      addSample(part.arcCentreX + radius * std::cos(angle), part.arcCentreY + radius * std::sin(angle),
                along + turned * k / arcSteps, index);
    }
    along += turned;
  }
  search.samples.length = along;
}

// The side of the directed line a to b that (x, y) lies on, as the car drawing tells it.
bool rightOf(const PlanSegment& edge, double x, double y) {
  // Compares the two products of a cross product; a point on the line itself does not count as
  // right.
  return (x - edge.from.x) * (edge.to.y - edge.from.y) > (edge.to.x - edge.from.x) * (y - edge.from.y);
}

bool insideCoverBand(double x, double y) {
  // Inside means right of exactly one edge: between upward edges at x = 0 and x = 100, 50 is
  // inside and 150 is not. The edges act as endless lines.
  return rightOf(track.coverEdge[0], x, y) != rightOf(track.coverEdge[1], x, y);
}

}  // namespace

int findTrackOverlaps(TrackOverlap* overlaps, int capacity) {
  sampleCentreLine();
  int found = 0;
  int16_t count = partCount();
  auto& closest = search.closest;
  auto& where = search.where;
  for (int a = 0; a <= MAX_PARTS; ++a) {
    // INT32_MAX marks a pair with no approach; where keeps old values, so it may be read only
    // after this test.
    for (int b = 0; b <= MAX_PARTS; ++b) closest[a][b] = INT32_MAX;
  }
  const double limit = OVERLAP_DISTANCE_MM;
  for (int i = 0; i < search.samples.count; ++i) {
    const CentreSample& p = search.samples.samples[i];
    for (int j = i + 1; j < search.samples.count; ++j) {
      const CentreSample& q = search.samples.samples[j];
      double dx = p.x - q.x;
      double dy = p.y - q.y;
      if (std::fabs(dx) >= limit || std::fabs(dy) >= limit) continue;
      double apart = q.along - p.along;
      // Measured the shorter way round the circuit: at 100 and 9900 mm of 10000, two points are
      // 200 apart, not 9800.
      if (std::fmin(apart, search.samples.length - apart) < SAME_STRETCH_MM) continue;
      double distance = std::sqrt(dx * dx + dy * dy);
      if (distance >= limit) continue;
      double mx = (p.x + q.x) / 2;
      double my = (p.y + q.y) / 2;
      bool covered = track.parts[p.index].coverFlag == 'J' || track.parts[q.index].coverFlag == 'J';
      if (covered && insideCoverBand(mx, my)) continue;  // a crossing under the band
      int a = p.index < q.index ? p.index : q.index;
      int b = p.index < q.index ? q.index : p.index;
      // Whole millimetres are compared, and a tie keeps the place found first.
      if (static_cast<int32_t>(distance) < closest[a][b]) {
        closest[a][b] = static_cast<int32_t>(distance);
        where[a][b] = PlanPoint{truncToInt32(mx), truncToInt32(my)};
      }
    }
  }
  for (int a = 1; a <= count; ++a) {
    // Starts at a itself, since one part can come back near itself, as an arc beyond 360 degrees
    // does.
    for (int b = a; b <= count; ++b) {
      if (closest[a][b] == INT32_MAX) continue;
      if (found < capacity) {
        overlaps[found] = TrackOverlap{track.parts[a].number, track.parts[b].number, where[a][b], closest[a][b]};
      }
      ++found;
    }
  }
  return found;
}
