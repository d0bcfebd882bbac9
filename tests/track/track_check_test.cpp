/*
 * Checks the judgement passed on a finished track: whether it fits the plan in a screen mode,
 * closes, has usable settings and keeps its parts apart. Most tests build a part table, lay it out
 * and then query it, because the checks read the poses and lengths that the layout leaves in the
 * global track. The plan tests skip the layout and set the plate limits or the coordinates
 * directly. Each new case rebuilds or resets the track, so faults do not carry over.
 */
#include "track/track_check.h"

#include <gtest/gtest.h>

#include <vector>

#include "plan/plan_fit.h"
#include "track/track.h"
#include "track/track_geometry.h"
#include "track_builder.h"

namespace {

std::vector<TrackProblem> problemsOf() {
  TrackProblem problems[16];
  int count = findTrackProblems(problems, 16);
  // The count is limited to the array size, so the copy stays inside the array even if more
  // problems are counted than fit.
  return std::vector<TrackProblem>(problems, problems + (count < 16 ? count : 16));
}

bool hasProblem(TrackProblemKind kind) {
  // Runs the whole check again on the current track, so a change made after an earlier call is
  // seen.
  for (const TrackProblem& p : problemsOf()) {
    if (p.kind == kind) return true;
  }
  return false;
}

const PlanMode& mode(const char* prefix) {
  for (const PlanMode& m : PLAN_MODES) {
    // rfind with position 0 can match only at the start, which makes this a prefix test. A prefix
    // that fits no mode yields the first mode, so a mistyped one would quietly test that.
    if (std::string(m.name).rfind(prefix, 0) == 0) return m;
  }
  return PLAN_MODES[0];
}

TEST(TrackCheck, PlanViewportLimitsPerMode) {
  // The viewport runs from row 5 to just above the text strip; the map is
  // relative to its corner.
  EXPECT_EQ(lastPlanRow(mode("640x480")), 444);
  EXPECT_EQ(lastPlanRow(mode("640x200")), 181);
  EXPECT_EQ(lastPlanRow(mode("720x348")), 320);
  EXPECT_EQ(lastPlanColumn(mode("640x480")), 637);
  // Row 0 is at the top and y grows upwards: 4799 is the highest y still on the plan, and one more
  // millimetre gives row -1.
  EXPECT_EQ(planRow(mode("640x480"), 4799), 0);
  EXPECT_EQ(planRow(mode("640x200"), 432), 181);
  EXPECT_EQ(planRow(mode("640x200"), 431), 182);
  EXPECT_EQ(planRow(mode("640x480"), 4800), -1);
  EXPECT_EQ(planColumn(mode("640x480"), -15), -1);
  // A column is 10 mm wide in this mode and the division truncates towards 0, so -5 still lands in
  // column 0 while -15 lands in column -1.
  EXPECT_EQ(planColumn(mode("640x480"), -5), 0);
  EXPECT_EQ(planColumn(mode("720x348"), 6400), 720);
}

// The limits are in millimetres, and the cut members hold the CUT_ bits expected for each mode, 0
// when the plate fits.
struct PlateCase {
  int32_t minX, minY, maxX, maxY;
  unsigned vgaCut, cgaCut, herculesCut;
};

TEST(TrackCheck, ThePlateAndItsMarksMustStayInsideThePlan) {
  // The check reaches 100 mm beyond the plate. At 640x480 a minX of 92 gives -8 and column 0,
  // while 90 gives -10 and column -1. At the bottom of 640x200, a minY of 532 gives y 432 and row
  // 181, the last one; 531 gives row 182 and is cut.
  const PlateCase cases[] = {
      {92, 532, 6279, 4699, 0, 0, 0},
      {91, 532, 6279, 4699, 0, 0, CUT_LEFT},  // -9 mm is column -1 only on the wider mode
      {90, 532, 6279, 4699, CUT_LEFT, CUT_LEFT, CUT_LEFT},
      {92, 531, 6279, 4699, 0, CUT_BOTTOM, 0},
      {92, 473, 6279, 4699, 0, CUT_BOTTOM, 0},
      {92, 472, 6279, 4699, 0, CUT_BOTTOM, CUT_BOTTOM},
      {92, 449, 6279, 4699, CUT_BOTTOM, CUT_BOTTOM, CUT_BOTTOM},
      {92, 532, 6280, 4699, CUT_RIGHT, CUT_RIGHT, 0},
      {92, 532, 6283, 4699, CUT_RIGHT, CUT_RIGHT, CUT_RIGHT},
      {92, 532, 6279, 4700, CUT_TOP, CUT_TOP, CUT_TOP},
      {92, 532, 6279 + 65536, 4699, CUT_RIGHT, CUT_RIGHT, CUT_RIGHT},  // no 16-bit wrap into view
  };
  for (const PlateCase& c : cases) {
    // The plate limits are set by hand, so nothing needs to be laid out; planCutSides works from
    // them alone.
    resetTrack();
    track.plateMinX = c.minX;
    track.plateMinY = c.minY;
    track.plateMaxX = c.maxX;
    track.plateMaxY = c.maxY;
    EXPECT_EQ(planCutSides(mode("640x480")), c.vgaCut) << c.minX << " " << c.minY << " " << c.maxX << " " << c.maxY;
    EXPECT_EQ(planCutSides(mode("640x200")), c.cgaCut) << c.minX << " " << c.minY << " " << c.maxX << " " << c.maxY;
    EXPECT_EQ(planCutSides(mode("720x348")), c.herculesCut)
        << c.minX << " " << c.minY << " " << c.maxX << " " << c.maxY;
  }
}

TEST(TrackCheck, TheOvalIsSound) {
  buildOval();
  layOutTrack();
  EXPECT_EQ(partCount(), 2);
  ClosingGap gap = closingGap();
  // The second arc ends at x 998 instead of 1000, and the gap is end minus start, so dx is -2.
  // This rounding loss is within the tolerance. The heading of 360 counts as closed against 0.
  EXPECT_DOUBLE_EQ(gap.distanceMm, 2.0);
  EXPECT_EQ(gap.dxMm, -2);
  EXPECT_EQ(gap.dyMm, 0);
  EXPECT_EQ(gap.headingDeg, 0);
  EXPECT_TRUE(problemsOf().empty());
}

TEST(TrackCheck, AnOpenTrackDoesNotClose) {
  // A straight shorter by 10 mm moves the end from x 998 to about 1008, some 8 mm from the start,
  // which is more than the tolerance.
  buildTrack(1000, 1000, 0, {{1, 'M', 2000, 'N', 4, 'L', 180}, {2, 'M', 1990, 'N', 4, 'L', 180}});
  layOutTrack();
  EXPECT_GT(closingGap().distanceMm, CLOSING_TOLERANCE_MM);
  EXPECT_TRUE(hasProblem(PROBLEM_DOES_NOT_CLOSE));

  buildTrack(1000, 1000, 0, {{1, 'M', 2000, 'N', 4, 'L', 180}, {2, 'M', 2000, 'N', 4, 'L', 179}});
  layOutTrack();
  // The turns add up to 359 degrees; the gap is given as the signed distance to a full turn, -1
  // rather than 359.
  EXPECT_EQ(closingGap().headingDeg, -1);
  EXPECT_TRUE(hasProblem(PROBLEM_DOES_NOT_CLOSE));
}

TEST(TrackCheck, StartLineProblems) {
  buildOval();
  track.startPartNumber = 7;
  layOutTrack();
  EXPECT_TRUE(hasProblem(PROBLEM_START_PART_MISSING));

  // On a straight of 2000 mm the valid offsets run from 0 to 1999, so 2000 is the first one beyond
  // the end.
  const int16_t offOffsets[] = {-1, -5, 2000, 3000};
  for (int16_t offset : offOffsets) {
    buildOval();
    track.startLineOffset = offset;
    layOutTrack();
    EXPECT_TRUE(hasProblem(PROBLEM_START_LINE_OFF_STRAIGHT)) << offset;
  }
  // Both ends of the straight count: a car entering it at 0 passes the point
  // from just before the straight's start.
  for (int16_t offset : {0, 1999}) {
    buildOval();
    track.startLineOffset = offset;
    layOutTrack();
    EXPECT_FALSE(hasProblem(PROBLEM_START_LINE_OFF_STRAIGHT)) << offset;
  }
}

TEST(TrackCheck, CoverPartsAndClassZero) {
  buildOval();
  // The oval has parts 1 and 2 and the end record 3, so no part carries the number 4. The
  // problem's detail is the index of the cover entry, here 1.
  track.coverPartNumber[1] = 4;
  track.parts[2].radiusClass = 0;
  // The angle must become 0 as well, because the layout ends the program on an arc of class 0.
  track.parts[2].arcAngle = 0;
  layOutTrack();
  std::vector<TrackProblem> problems = problemsOf();
  bool coverMissing = false;
  bool classZero = false;
  // Without its arc the track no longer closes, so other problems are reported too; the loop looks
  // for these two among them.
  for (const TrackProblem& p : problems) {
    coverMissing |= p.kind == PROBLEM_COVER_PART_MISSING && p.partNumber == 4 && p.detail == 1;
    classZero |= p.kind == PROBLEM_CLASS_ZERO && p.partNumber == 2;
  }
  EXPECT_TRUE(coverMissing);
  EXPECT_TRUE(classZero);
}

TEST(TrackCheck, NoEndRecordAmongForty) {
  resetTrack();
  // Filled by hand because buildTrack would add an 'E' record after the last part.
  for (int i = 1; i <= MAX_PARTS; ++i) {
    track.parts[i].number = static_cast<int16_t>(i);
    track.parts[i].kind = 'M';
    track.parts[i].lengthOrRef = 10;
    track.parts[i].radiusClass = 4;
  }
  track.startPartNumber = 1;
  track.startLineOffset = 5;
  layOutTrack();
  EXPECT_EQ(partCount(), MAX_PARTS);
  EXPECT_FALSE(hasEndRecord());
  EXPECT_TRUE(hasProblem(PROBLEM_NO_END_RECORD));
}

}  // namespace

namespace {

// A figure eight: the two diagonals cross in the middle.
void buildFigureEight() {
  // 270 degrees to the left and 180 + 90 to the right cancel out, so the track closes with a net
  // turn of 0. Part 1 starts at (2769, 3031) and runs down to the right; half of its 1220 mm leads
  // to about (3200, 2600), where part 2 crosses it.
  buildTrack(2769, 3031, 315,
             {{1, 'M', 1220, 'N', 4, 'L', 270}, {2, 'M', 1216, 'J', 4, 'R', 180}, {3, 'M', 0, 'N', 4, 'R', 90}});
}

TEST(TrackOverlaps, ACrossingWithoutCoverBandIsAnOverlap) {
  buildFigureEight();
  layOutTrack();
  TrackOverlap overlaps[4];
  ASSERT_EQ(findTrackOverlaps(overlaps, 4), 1);
  EXPECT_EQ(overlaps[0].firstPart, 1);
  EXPECT_EQ(overlaps[0].secondPart, 2);
  EXPECT_NEAR(overlaps[0].near.x, 3200, 30);  // the middle of the eight
  EXPECT_NEAR(overlaps[0].near.y, 2600, 30);
  EXPECT_LT(overlaps[0].distanceMm, 25);
}

TEST(TrackOverlaps, ACoveredPartMayCrossUnderTheBand) {
  buildFigureEight();
  track.coverSide[0] = 'L';
  // Both band edges name part 1, one on each side of its straight. Part 2 carries the 'J' that
  // lets it pass beneath.
  track.coverPartNumber[0] = 1;
  track.coverSide[1] = 'R';
  track.coverPartNumber[1] = 1;
  layOutTrack();
  TrackOverlap overlaps[4];
  EXPECT_EQ(findTrackOverlaps(overlaps, 4), 0);
  // Without the J flag the band does not excuse the crossing.
  track.parts[2].coverFlag = 'N';
  EXPECT_EQ(findTrackOverlaps(overlaps, 4), 1);
}

TEST(TrackOverlaps, TightCurvesAndTheOvalDoNotCount) {
  buildOval();
  layOutTrack();
  TrackOverlap overlaps[4];
  EXPECT_EQ(findTrackOverlaps(overlaps, 4), 0);
  // A class 1 hairpin: its straights lie 278 mm apart.
  buildTrack(1000, 1000, 0, {{1, 'M', 2000, 'N', 1, 'L', 180}, {2, 'M', 2000, 'N', 1, 'L', 180}});
  layOutTrack();
  EXPECT_EQ(findTrackOverlaps(overlaps, 4), 0);
  // Two parallel straights 150 mm apart touch.
  buildTrack(1000, 1000, 0, {{1, 'M', 2000, 'N', 1, 'L', 0}, {2, 'M', 2000, 'N', 1, 'L', 0}});
  layOutPart(1);
  // layOutPart(1) has just placed this start at the end of part 1. Setting it earlier would be
  // lost, and setting it after layOutPart(2) would come too late.
  track.parts[2].startX = 1000;
  track.parts[2].startY = 1150;
  layOutPart(2);
  ASSERT_EQ(findTrackOverlaps(overlaps, 4), 1);
  EXPECT_EQ(overlaps[0].distanceMm, 150);
}

}  // namespace
