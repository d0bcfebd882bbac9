// The tracks shipped in data/TAVO.GB1: every one reads, lays out, closes and
// fits the plan in all modes, and the set as a whole offers what it promises.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>

#include "plan/plan_fit.h"
#include "program_end.h"
#include "support/section_lookup.h"
#include "support/text_database.h"
#include "track/section_reader.h"
#include "track/track.h"
#include "track/track_check.h"
#include "track/track_geometry.h"
#include "track/track_section.h"

namespace {

TextDatabase shippedDatabase() {
  // The static local loads the file on the first call, so the nine tracks do not each read it
  // again.
  static TextDatabase database = loadTextDatabase(TAVO_SOURCE_DIR "/data/TAVO.GB1", DATABASE_SECTION_LIMIT);
  return database;
}

// Reads and lays out track digit (1 to 9) as the game does; false on a failure.
bool loadTrack(int digit, std::string* messages) {
  const char* section = findTrackSection(shippedDatabase(), static_cast<char>('0' + digit));
  if (section == nullptr) return false;
  // Parts of the track loaded before would otherwise remain behind a shorter one.
  resetTrack();
  // The lambda holds just a raw pointer, as run() requires: nothing in it needs a destructor if
  // the program's end jumps out. Reading comes first because the layout works on the part table it
  // fills.
  program_end::Outcome outcome = program_end::run([section] {
    readTrackSection(section);
    layOutTrack();
  });
  *messages = outcome.output;
  // -1 means that both steps returned; a failed read or layout gives its exit status instead. The
  // messages are stored in either case, so the caller can show them.
  return outcome.status == -1;
}

TEST(ShippedTracks, EveryTrackReadsClosesAndFits) {
  for (int digit = 1; digit <= 9; ++digit) {
    std::string messages;
    ASSERT_TRUE(loadTrack(digit, &messages)) << "Tr" << digit << messages;
    // One dot per part and one for the end record. The exact comparison also fails on any further
    // text.
    EXPECT_EQ(messages, std::string(partCount() + 1, '.')) << "Tr" << digit;
    ClosingGap gap = closingGap();
    EXPECT_LE(gap.distanceMm, CLOSING_TOLERANCE_MM) << "Tr" << digit;
    EXPECT_EQ(gap.headingDeg, 0) << "Tr" << digit;
    for (const PlanMode& mode : PLAN_MODES) EXPECT_EQ(planCutSides(mode), 0u) << "Tr" << digit << " " << mode.name;
    TrackProblem problems[8];
    // Entry 0 is printed only when the check fails, that is, when a count other than 0 came back.
    EXPECT_EQ(findTrackProblems(problems, 8), 0) << "Tr" << digit << " first problem kind " << problems[0].kind;
    // Lane radii of at least 100 mm on every part the cars drive.
    for (int i = 1; i <= partCount(); ++i) {
      // Class 1 has a centre radius of 139 mm, and the inner lane lies 39 mm further in, which
      // gives the 100 mm.
      EXPECT_GE(track.parts[i].radiusClass, 1) << "Tr" << digit << " part " << i;
      EXPECT_LE(track.parts[i].radiusClass, 4) << "Tr" << digit << " part " << i;
    }
    // After loading, the cursor stands behind the cover entries, so a NUL here means that the
    // section ends with the settings.
    EXPECT_NE(*sectionCursor, '\0') << "Tr" << digit << " has no closing text";
    TrackOverlap overlaps[4];
    EXPECT_EQ(findTrackOverlaps(overlaps, 4), 0)
        << "Tr" << digit << " parts " << overlaps[0].firstPart << " and " << overlaps[0].secondPart;
  }
}

TEST(ShippedTracks, TrackOneIsTheOval) {
  std::string messages;
  ASSERT_TRUE(loadTrack(1, &messages));
  EXPECT_EQ(partCount(), 2);
  // Two straights of 2000 mm and two half circles of radius 610 mm: 4000 + 3832.
  EXPECT_EQ(track.totalLength, 7832);
  EXPECT_EQ(track.parts[3].startX, 998);
  EXPECT_EQ(track.parts[3].startY, 1000);
  // Two left turns of 180 degrees add up to 360, which is kept as it is although the track began
  // at 0.
  EXPECT_EQ(track.parts[3].startHeading, 360);
  EXPECT_STREQ(sectionCursor, "Rundkurs\n");
}

TEST(ShippedTracks, TheSetOffersVariety) {
  // Indexed by radius class, 0 to 4; entry 0 is not checked below.
  bool classUsed[5] = {};
  bool leftTurns = false, rightTurns = false, approach = false, shiftedApproach = false;
  int crossings = 0;
  int32_t shortest = INT32_MAX, longest = 0;
  int32_t largestLaneDifference = 0;
  for (int digit = 1; digit <= 9; ++digit) {
    std::string messages;
    ASSERT_TRUE(loadTrack(digit, &messages)) << "Tr" << digit;
    bool covered = false;
    double laneArc[2] = {0, 0};
    for (int i = 1; i <= partCount(); ++i) {
      const TrackPart& part = track.parts[i];
      // A part without an arc still carries a class and a turn letter, but it is no curve and must
      // not count as variety.
      if (part.arcAngle != 0) classUsed[part.radiusClass] = true;
      if (part.arcAngle != 0 && part.turn == 'R') rightTurns = true;
      if (part.arcAngle != 0 && part.turn != 'R') leftTurns = true;
      approach |= part.kind == 'A';
      shiftedApproach |= part.kind == '<' || part.kind == '>';
      covered |= part.coverFlag == 'J';
      // Sums radius times degrees for the left lane, radius[2], and the right lane, radius[0]; the
      // factor pi / 180 follows once after the loop. For the oval, (649 - 571) * 360 = 28080, or
      // about 490 mm.
      laneArc[0] += part.radius[2] * part.arcAngle;
      laneArc[1] += part.radius[0] * part.arcAngle;
    }
    // A crossing needs a part flagged 'J' as well as two named cover parts; part number 0 means
    // that no part is named.
    if (covered && track.coverPartNumber[0] != 0 && track.coverPartNumber[1] != 0) ++crossings;
    shortest = std::min(shortest, track.totalLength);
    longest = std::max(longest, track.totalLength);
    int32_t difference = static_cast<int32_t>(std::abs(laneArc[0] - laneArc[1]) * std::numbers::pi / 180.0);
    largestLaneDifference = std::max(largestLaneDifference, difference);
  }
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(classUsed[k]) << "class " << k;
  EXPECT_TRUE(leftTurns);
  EXPECT_TRUE(rightTurns);
  EXPECT_TRUE(approach);
  EXPECT_TRUE(shiftedApproach);
  EXPECT_GE(crossings, 2);
  // The oval with its 7832 mm already meets this limit; the next one needs a track of more than 20
  // m.
  EXPECT_LT(shortest, 9000);
  EXPECT_GT(longest, 20000);
  EXPECT_GT(largestLaneDifference, 900);  // one lane's arcs nearly a metre longer
}

}  // namespace
