/*
 * Checks the layout that turns part records into poses, arc centres, lengths, lane radii, plate
 * limits, cover edges and the start line. Records go in through buildTrack; layOutTrack works
 * through them in order, each part's end becoming the next part's start, and results are read back
 * from the global track. Tests that need a part in a special place call layOutPart singly and
 * overwrite the start in between. Faulty records end the program, which program_end::run turns
 * into a status and a message. Expected coordinates include the millimetres lost to truncation.
 */
#include "track/track_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "program_end.h"
#include "support/int_math.h"
#include "track/track.h"
#include "track_builder.h"

namespace {

void expectPoint(const PlanPoint& p, int32_t x, int32_t y) {
  EXPECT_EQ(p.x, x);
  EXPECT_EQ(p.y, y);
}

TEST(TrackGeometry, LaysOutTheOval) {
  buildOval();
  layOutTrack();
  const TrackPart& first = track.parts[1];
  const TrackPart& second = track.parts[2];
  EXPECT_EQ(first.straightLength, 2000);
  EXPECT_EQ(first.arcCentreX, 3000);
  // The centre lies one radius to the left of the straight's end: 1000 + 610. The half turn ends
  // two radii up, at 2220.
  EXPECT_EQ(first.arcCentreY, 1610);
  EXPECT_EQ(second.startX, 3000);
  EXPECT_EQ(second.startY, 2220);
  EXPECT_EQ(second.startHeading, 180);
  // cos 270 degrees is not exactly 0 in double precision: the truncations
  // move the second arc's centre and end by 1 mm each.
  EXPECT_EQ(second.arcCentreX, 999);
  EXPECT_EQ(second.arcCentreY, 1610);
  EXPECT_EQ(track.parts[3].startX, 998);
  EXPECT_EQ(track.parts[3].startY, 1000);
  EXPECT_EQ(track.parts[3].startHeading, 360);  // never reduced
  EXPECT_EQ(track.totalLength, 7832);
  // Indexed by radius class: both half turns are of class 4, so their degrees add up in one entry.
  EXPECT_EQ(track.leftArcDegrees[4], 360);
  EXPECT_EQ(track.rightArcDegrees[4], 0);
  EXPECT_EQ(first.radius[1], 610);
  // The lanes run 39 mm to either side of the centre line: 610 - 39 and 610 + 39.
  EXPECT_EQ(first.radius[2], 571);  // the left lane is inside a left turn
  EXPECT_EQ(first.radius[0], 649);
  // The plate reaches 148 mm beyond the centre radius around each arc centre: 610 + 148 = 758.
  EXPECT_EQ(track.plateMinX, 999 - 758);
  EXPECT_EQ(track.plateMaxX, 3000 + 758);
  EXPECT_EQ(track.plateMinY, 1610 - 758);
  EXPECT_EQ(track.plateMaxY, 1610 + 758);
  EXPECT_EQ(track.startPartIndex, 1);
  // The two ends lie 157 mm to the left and right of the centre line at y 1000.
  expectPoint(track.startLineA, 1152, 1157);
  expectPoint(track.startLineB, 1152, 843);
}

TEST(TrackGeometry, LayingOutClearsTheLearnedLimits) {
  buildOval();
  // Limits are planted in different parts and lanes, so that clearing just the first entry would
  // not pass.
  track.parts[1].arcLimit[0] = 5;
  track.parts[2].exitLimit[1] = 7;
  layOutTrack();
  EXPECT_EQ(track.parts[1].arcLimit[0], 0);
  EXPECT_EQ(track.parts[2].exitLimit[1], 0);
}

struct ApproachCase {
  char kind;
  int32_t startY;
  int32_t length;
  int32_t targetY;  // the line the part's end should lie on
  PlanPoint end;
};

// Part 2 starts 2 m right of part 1's line heading down, then turns left 90
// degrees of class 2 onto a heading parallel to part 1's line.
TEST(TrackGeometry, ApproachKindsMeetTheReferenceLine) {
  // Part 1's line is y = 0 and a class 2 arc takes 296 mm, so the end lies at startY - length -
  // 296. For 'A' that is 1000 - 704 - 296 = 0. '<' aims 157 mm to the left of the line and '>' 157
  // mm to the right. In the last case the length would have to be about -196; it becomes 195, and
  // the end falls to 100 - 195 - 296 = -391.
  const ApproachCase cases[] = {
      {'A', 1000, 704, 0, {2295, -1}},
      {'<', 1000, 547, 157, {2296, 156}},
      {'>', 1000, 861, -157, {2295, -158}},
      // the arc alone overshoots: the negative length turns positive
      {'A', 100, 195, -391, {2296, -391}},
  };
  for (const ApproachCase& c : cases) {
    buildTrack(0, 0, 0, {{1, 'M', 1000, 'N', 1, 'L', 0}, {2, c.kind, 1, 'N', 2, 'L', 90}});
    layOutPart(1);
    // This must follow layOutPart(1), which writes part 2's start pose itself.
    track.parts[2].startX = 2000;
    track.parts[2].startY = c.startY;
    track.parts[2].startHeading = 270;
    layOutPart(2);
    EXPECT_EQ(track.parts[2].straightLength, c.length) << c.kind;
    // Truncation of the length and of the coordinates may cost a millimetre, hence the tolerance;
    // the exact end is checked next.
    EXPECT_NEAR(track.parts[3].startY, c.targetY, 1) << c.kind;
    expectPoint(PlanPoint{track.parts[3].startX, track.parts[3].startY}, c.end.x, c.end.y);
    EXPECT_EQ(track.parts[3].startHeading, 360);
  }
}

TEST(TrackGeometry, APartMayReferToItsOwnStart) {
  buildTrack(0, 0, 0, {{1, 'A', 1, 'N', 2, 'L', 90}});
  program_end::Outcome outcome = program_end::run([] { layOutTrack(); });
  EXPECT_EQ(outcome.status, -1);
  // Distance 0 from its own line: the length only undoes the arc's sideways
  // step of 296 mm, less the truncation of 295.99...
  EXPECT_EQ(track.parts[1].straightLength, 295);
}

TEST(TrackGeometry, PerpendicularOffsetIsPositiveToTheRight) {
  EXPECT_DOUBLE_EQ(perpendicularOffset(0, 0, 0, 500, 0), 0.0 * 500);
  // The arguments are a point on the line, its heading and the point to measure. At heading 0 the
  // right side is the lower one, so y -200 gives +200.
  EXPECT_NEAR(perpendicularOffset(0, 0, 0, 300, -200), 200.0, 1e-9);
  EXPECT_NEAR(perpendicularOffset(0, 0, 0, 300, 200), -200.0, 1e-9);
  // At heading 90 the right side is larger x: 250 - 100 = 150. The distance along the line, 800,
  // has no influence.
  EXPECT_NEAR(perpendicularOffset(100, 100, 90, 250, 900), 150.0, 1e-9);
  EXPECT_EQ(perpendicularOffset(7, 7, 45, 7, 7), 0.0);
}

TEST(TrackGeometry, HeadingsAreNeverReduced) {
  buildTrack(0, 0, 0, {{1, 'M', 100, 'N', 2, 'R', 90}});
  layOutTrack();
  // A right turn subtracts its angle and a left turn adds it, so headings may be negative or
  // exceed 360. The degree sums per class stay positive.
  EXPECT_EQ(track.parts[2].startHeading, -90);
  EXPECT_EQ(track.rightArcDegrees[2], 90);
  buildTrack(0, 0, 350, {{1, 'M', 100, 'N', 2, 'L', 90}});
  layOutTrack();
  EXPECT_EQ(track.parts[2].startHeading, 440);
}

TEST(TrackGeometry, APartWithoutArcStillWidensThePlate) {
  buildTrack(1000, 1000, 0, {{1, 'M', 500, 'N', 3, 'L', 0}});
  layOutTrack();
  EXPECT_EQ(track.parts[1].arcCentreX, 1500);
  // The arc centre is worked out even for an angle of 0: one class 3 radius, 453 mm, to the left
  // of the straight's end. The plate then covers 453 + 148 = 601 mm around it.
  EXPECT_EQ(track.parts[1].arcCentreY, 1453);
  EXPECT_EQ(track.plateMinY, 1453 - 601);
  EXPECT_EQ(track.plateMaxY, 1453 + 601);
  EXPECT_EQ(track.plateMinX, 1500 - 601);
  EXPECT_EQ(track.plateMaxX, 1500 + 601);
  EXPECT_EQ(track.parts[2].startX, 1500);
  EXPECT_EQ(track.parts[2].startY, 1000);
  EXPECT_EQ(track.parts[2].startHeading, 0);
  EXPECT_EQ(track.totalLength, 500);
}

TEST(TrackGeometry, CoverEdgesRunBesideTheNamedPartsStraight) {
  buildTrack(1000, 1000, 0, {{1, 'M', 1000, 'N', 1, 'L', 90}, {2, 'M', 500, 'J', 1, 'L', 90}});
  // Untouched edges keep their placeholder.
  layOutTrack();
  // The 'J' on part 2 alone draws no band; an edge is placed only when its cover entry names a
  // part.
  expectPoint(track.coverEdge[0].from, 0, 1);
  expectPoint(track.coverEdge[1].to, 9, 0);

  buildTrack(1000, 1000, 0, {{1, 'M', 1000, 'N', 1, 'L', 90}});
  track.coverSide[0] = 'L';
  track.coverPartNumber[0] = 1;
  track.coverSide[1] = 'R';
  track.coverPartNumber[1] = 1;
  layOutTrack();
  // An edge runs 157 mm beside the straight from its start to its end: 1000 + 157 on the left,
  // 1000 - 157 on the right.
  expectPoint(track.coverEdge[0].from, 1000, 1157);
  expectPoint(track.coverEdge[0].to, 2000, 1157);
  expectPoint(track.coverEdge[1].from, 1000, 843);
  expectPoint(track.coverEdge[1].to, 2000, 843);

  // Both edges on one side: edge 1 runs the other way round.
  track.coverSide[0] = track.coverSide[1] = 'L';
  resetTrack();
  buildTrack(1000, 1000, 0, {{1, 'M', 1000, 'N', 1, 'L', 90}});
  // The sides have to be set after buildTrack, which puts 'R' into both.
  track.coverSide[0] = track.coverSide[1] = 'L';
  track.coverPartNumber[0] = track.coverPartNumber[1] = 1;
  layOutTrack();
  expectPoint(track.coverEdge[1].from, 2000, 1157);
  expectPoint(track.coverEdge[1].to, 1000, 1157);
}

TEST(TrackGeometry, AMissingStartPartLeavesTheStartLineUnset) {
  buildOval();
  track.startPartNumber = 9;
  layOutTrack();
  // The index is 1 here as well, so it does not tell whether the part was found; the start line
  // left at (0, 0) does.
  EXPECT_EQ(track.startPartIndex, 1);
  expectPoint(track.startLineA, 0, 0);
  expectPoint(track.startLineB, 0, 0);
}

TEST(TrackGeometry, DuplicateNumbersFindTheFirstAndTheLastCarriesTheStart) {
  buildTrack(0, 0, 0, {{5, 'M', 100, 'N', 1, 'L', 0}, {5, 'M', 100, 'N', 1, 'L', 0}});
  track.startPartNumber = 5;
  layOutTrack();
  // A search by number stops at the first match, while the start line goes to the last part that
  // carries the number.
  EXPECT_EQ(findPartIndex(5), 1);
  EXPECT_EQ(track.startPartIndex, 2);
}

TEST(TrackGeometry, FindPartIndexSearchesAllFortyEntries) {
  buildTrack(0, 0, 0, {{1, 'M', 100, 'N', 1, 'L', 0}});
  track.parts[MAX_PARTS].number = 33;
  EXPECT_EQ(findPartIndex(33), MAX_PARTS);
  // Entry 1 is the part and entry 2 the end record, so entry 3 is the first that still has the
  // number 0. The search does not stop at 'E'.
  EXPECT_EQ(findPartIndex(0), 3);  // the first entry no record reached
}

// The faulty record always takes the place of part 2, between two sound parts.
struct FailureCase {
  const char* name;
  PartRecord second;
  const char* message;
};

// The part's own failures and the data faults that are rejected instead of
// indexing past the class sums, dividing by sin 0 or reading a start pose
// that is not set yet.
TEST(TrackGeometry, FaultyPartsEndTheProgramWithTheirNumber) {
  const FailureCase cases[] = {
      {"unknown kind", {2, 'X', 100, 'N', 1, 'L', 90}, "\nFehler glen 2"},
      {"missing reference", {2, 'A', 9, 'N', 1, 'L', 90}, "\nTeil 9 nicht gefunden"},
      {"class above 4", {2, 'M', 100, 'N', 5, 'L', 0}, "\nFehler Kurvenklasse 5 bei Teil 2"},
      {"class below 0", {2, 'M', 100, 'N', -16, 'L', 0}, "\nFehler Kurvenklasse -16 bei Teil 2"},
      {"arc of class 0", {2, 'M', 100, 'N', 0, 'L', 45}, "\nFehler Kurvenklasse 0 bei Teil 2"},
      {"approach without arc", {2, 'A', 1, 'N', 2, 'L', 0}, "\nFehler Bogen 0 bei Teil 2"},
      {"approach with half turn", {2, '<', 1, 'N', 2, 'R', 180}, "\nFehler Bogen 180 bei Teil 2"},
      {"reference not laid out", {2, '>', 3, 'N', 2, 'L', 90}, "\nTeil 3 noch nicht gelegt, Bezug von Teil 2"},
  };
  // With part 3 present, the reference to it finds a part whose start pose is not set yet, which
  // gives a different message from a number that does not exist.
  for (const FailureCase& c : cases) {
    buildTrack(0, 0, 0, {{1, 'M', 100, 'N', 1, 'L', 90}, c.second, {3, 'M', 100, 'N', 1, 'L', 90}});
    program_end::Outcome outcome = program_end::run([] { layOutTrack(); });
    EXPECT_EQ(outcome.status, 1) << c.name;
    EXPECT_EQ(outcome.output, c.message) << c.name;
    EXPECT_EQ(track.parts[1].straightLength, 100) << c.name;  // part 1 was laid out before
  }
}

TEST(TrackGeometry, AStraightOfClassZeroIsLaidOut) {
  buildTrack(0, 0, 0, {{1, 'M', 100, 'N', 0, 'L', 0}});
  program_end::Outcome outcome = program_end::run([] { layOutTrack(); });
  EXPECT_EQ(outcome.status, -1);
  // Class 0 works out to a radius of -18 mm, which puts the centre at y -18. The plate adds -18 +
  // 148 = 130 to that and ends at 112. Without an arc such a part is accepted.
  EXPECT_EQ(track.parts[1].radius[1], -18);
  EXPECT_EQ(track.plateMaxY, 130 - 18);
}

TEST(TrackGeometry, RealsOutsideThirtyTwoBitsGiveADefinedValue) {
  EXPECT_EQ(truncToInt32(-2.9), -2);
  // The fraction is dropped before the range matters, so 2147483647.9 still fits. From
  // 2147483648.0 on, and for NaN, the result is INT32_MIN.
  EXPECT_EQ(truncToInt32(2147483647.9), INT32_MAX);
  EXPECT_EQ(truncToInt32(-2147483648.9), INT32_MIN);
  EXPECT_EQ(truncToInt32(2147483648.0), INT32_MIN);
  EXPECT_EQ(truncToInt32(-1e300), INT32_MIN);
  EXPECT_EQ(truncToInt32(std::nan("")), INT32_MIN);
  EXPECT_EQ(wrapAdd32(INT32_MAX, 1), INT32_MIN);
  // INT32_MIN has no positive counterpart in 32 bits, so its absolute value wraps back to itself;
  // callers cannot count on a result of 0 or more.
  EXPECT_EQ(wrapAbs32(INT32_MIN), INT32_MIN);
}

}  // namespace
