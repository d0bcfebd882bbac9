// Tracks the plan fuzzer found faults with: absurd coordinates must give a
// drawing that ends soon and stays defined (the sanitizer build of the
// suite reports undefined arithmetic and writes off the framebuffer).
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>

#include "fatal_guard.h"
#include "plan/display_setup.h"
#include "plan/plan_coords.h"
#include "plan/text_strip.h"
#include "plan/track_drawing.h"
#include "raster/screen.h"
#include "track/section_reader.h"
#include "track/track.h"
#include "track/track_geometry.h"

namespace {

using Stroke = std::pair<int16_t, int16_t>;

// Every stroke of one plate side, walked naively over the whole side. The
// millions of strokes of the widest side are gathered in a hash set first
// (inserting each into the ordered set took seconds).
std::set<Stroke> allStrokes(int32_t low, int32_t high) {
  std::unordered_set<uint32_t> keys;
  for (int64_t v = low; v < high; v += 2000) {
    int16_t end = static_cast<int16_t>(v + 1000);
    if (high < end) end = static_cast<int16_t>(high);
    keys.insert(uint32_t{static_cast<uint16_t>(v)} << 16 | static_cast<uint16_t>(end));
  }
  std::set<Stroke> strokes;
  for (uint32_t key : keys) strokes.insert({static_cast<int16_t>(key >> 16), static_cast<int16_t>(key & 0xFFFF)});
  return strokes;
}

struct Side {
  int32_t low;
  int32_t high;
};

void PrintTo(const Side& side, std::ostream* os) { *os << side.low << ".." << side.high; }

class BorderMarks : public testing::TestWithParam<Side> {};

// A side as long as the 32-bit range took millions of strokes (and wrapped
// its counter past the end); the same strokes must be drawn in far fewer.
TEST_P(BorderMarks, DrawEveryStrokeOfTheSideInFewSteps) {
  Side side = GetParam();
  std::set<Stroke> drawn;
  long visits = 0;
  walkBorderMarks(side.low, side.high, [&](int16_t from, int16_t to) {
    drawn.insert({from, to});
    ++visits;
  });
  EXPECT_LE(visits, 4096);
  EXPECT_EQ(drawn, allStrokes(side.low, side.high));
}

INSTANTIATE_TEST_SUITE_P(Sides, BorderMarks,
                         testing::Values(Side{INT32_MIN, INT32_MAX}, Side{INT32_MAX - 2500, INT32_MAX},
                                         Side{-1000000, 9000000}, Side{INT32_MIN, -2100000000}, Side{500, 4700}));

void drawSection(void* context) {
  resetTrack();
  sectionCursor = static_cast<const std::string*>(context)->c_str();
  readTrack();
  layOutTrack();
  screenUseHeadless(true);
  initAngleTable();
  setupGraphics('v');
  drawStatusLine("Rennbahn");
  drawPlan();
}

// Kind 'A' straights with angles whose sine is next to 0 put the plate at
// the 32-bit limit: corners out of the integer range were converted, the
// cover edges and the marks overflowed.
TEST(FuzzedPlan, PlateAtThe32BitLimitIsDrawn) {
  std::string text =
      "+\n-\n%0000009894818437321924\n-\nA%\n533639\n-\nA%\n6373\n-\nA%\n24-1\n9\nA%\n"
      "24-1\n2\nA%\n5324\n-\nA%\n24-1\n9\nA%\n24-1\n2\nm%\n5133\n*\ne'\n2\nA%\n53\n";
  GuardedRun run = runGuarded(drawSection, &text);
  EXPECT_FALSE(run.exited) << run.out;
  EXPECT_LT(track.plateMinX, -2000000000);
}

}  // namespace
