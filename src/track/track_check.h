// Checks of a laid-out track that the program itself never makes: whether
// the circuit closes, whether the start line and the cover band name parts
// that exist (whether the plan shows it whole is plan/plan_fit.h). Used by
// tavo-check and by the tests of the shipped tracks; reads only the global
// track.
#pragma once

#include <cstdint>

#include "track/track.h"

constexpr double CLOSING_TOLERANCE_MM = 3.0;

// Records before the 'E' record; 40 when there is none.
int16_t partCount();
bool hasEndRecord();

// Where the last part ends against where part 1 starts.
struct ClosingGap {
  int32_t dxMm;  // end point minus part 1's start point
  int32_t dyMm;
  double distanceMm;
  int16_t headingDeg;  // end heading minus start heading, reduced to -179..180
};
ClosingGap closingGap();
bool closes(const ClosingGap& gap);

// A straight of kind 'M' whose new length closes a track that does not
// close: the gap lies along that straight, within the tolerance across it.
struct ClosingStraight {
  int16_t partNumber;  // 0 when no single straight closes the track
  int16_t lengthMm;    // the straight's new length
  int16_t oldLengthMm;
  double gapMm;  // the closing gap with the new length
};
// Tries the straights in driving order, each laid out again with the length
// that the gap asks for; the track is left as it was.
ClosingStraight findClosingStraight();

enum TrackProblemKind {
  PROBLEM_NO_END_RECORD,       // no 'E' among the 40 records
  PROBLEM_START_PART_MISSING,  // no laid-out part carries the start part number
  // The counting point is not inside the start part's straight: below 0 or
  // at its length or beyond, a car on the straight never passes it.
  PROBLEM_START_LINE_OFF_STRAIGHT,
  // Class 0 gives lane radii of 21 and -57 mm; the car motion divides by
  // lane radius plus drift, which can then reach 0.
  PROBLEM_CLASS_ZERO,
  PROBLEM_COVER_PART_MISSING,  // a cover edge names a part that no laid-out part carries
  PROBLEM_DOES_NOT_FIT,        // plate or marks cut off in one of the modes (plan/plan_fit.h)
  PROBLEM_DOES_NOT_CLOSE,      // the last part does not end on part 1's start pose
};

struct TrackProblem {
  TrackProblemKind kind;
  int16_t partNumber;  // the part concerned, 0 when none
  int16_t detail;      // the cover edge (0 or 1), or the index into PLAN_MODES (plan/plan_fit.h)
  unsigned cutSides;   // CUT_* bits for PROBLEM_DOES_NOT_FIT
};

// Fills up to capacity problems of the laid-out track, in the order of their
// kinds, the plan's fit left out; returns how many were found (also beyond
// capacity).
int findTrackProblems(TrackProblem* problems, int capacity);

// Two stretches of roadway that touch although they lie far apart along the
// track, outside a crossing (a covered part inside the cover band). One entry
// per pair of parts, with the point where they come closest.
struct TrackOverlap {
  int16_t firstPart;  // part numbers
  int16_t secondPart;
  PlanPoint near;
  int32_t distanceMm;  // between the centre lines
};
constexpr int32_t OVERLAP_DISTANCE_MM = 158;  // two roadways of 157 mm touch closer than this
// Samples the centre line (a few thousand points, so it is kept out of
// findTrackProblems); returns the number of overlapping pairs of parts.
int findTrackOverlaps(TrackOverlap* overlaps, int capacity);
