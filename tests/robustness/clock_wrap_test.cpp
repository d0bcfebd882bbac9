// The race's clock is a count of whole seconds of which only differences
// matter. A count that wraps at the end of its 32 bits (the time of day in
// 2038, a scripted clock) must not freeze the cars, and the real clock must
// not follow the time of day when it is set back.
#include <gtest/gtest.h>
#include <time.h>

#include <cstdio>
#include <string>
#include <vector>

#include "race/race_data.h"
#include "race/race_loop.h"
#include "race_fixture.h"
#include "session/race_session.h"
#include "session/run_script.h"
#include "support/console.h"
#include "support/console_driver.h"
#include "support/key_input.h"

namespace {

struct Shown {
  int64_t frame;
  int16_t lane;
  std::string text;
};
std::vector<Shown> shown;

void keep(const LaneMessageRecord& m) { shown.push_back({m.frame, m.lane, m.text}); }

// The laps of a lap message "S / L", or -1.
int lapsOf(const std::string& text, int* seconds = nullptr) {
  int s = 0, laps = 0;
  char rest = 0;
  if (std::sscanf(text.c_str(), "%d / %d%c", &s, &laps, &rest) != 2) return -1;
  if (seconds != nullptr) *seconds = s;
  return laps;
}

class WrappingClock : public RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    shown.clear();
    setLaneMessageListener(keep);
  }
  void TearDown() override {
    setLaneMessageListener(nullptr);
    RaceFixture::TearDown();
  }
  void run(const std::string& text) {
    std::string error;
    ASSERT_TRUE(parseRunScript(reinterpret_cast<const unsigned char*>(text.data()), text.size(), script, error))
        << error;
    beginScriptedSession(script, false, 60);
    runRace();
  }
  // The highest lap count shown for a lane, with the seconds shown with it.
  int bestLap(int16_t lane, int* seconds) const {
    int best = -1;
    for (const Shown& m : shown) {
      int s = 0;
      const int laps = lapsOf(m.text, &s);
      if (m.lane == lane && laps > best) {
        best = laps;
        *seconds = s;
      }
    }
    return best;
  }
  int64_t firstFrame(int16_t lane, const std::string& text) const {
    for (const Shown& m : shown)
      if (m.lane == lane && m.text == text) return m.frame;
    return -1;
  }
  int count(int16_t lane, const std::string& text) const {
    int n = 0;
    for (const Shown& m : shown) n += m.lane == lane && m.text == text ? 1 : 0;
    return n;
  }
  RunScript script;
};

struct WrapCase {
  const char* name;
  int32_t firstSecond;  // the clock's reading at frame 0
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class WrapDuringTheRace : public WrappingClock, public testing::WithParamInterface<WrapCase> {};

// Two players at the slow level for ten laps (about 65 s): the wrap comes
// during the start wait, just after the start signal, or in the middle of
// the race. The race is run the same way every time: ten laps, lap seconds
// counted across the wrap.
TEST_P(WrapDuringTheRace, TheCarsDriveOnAndFinish) {
  const WrapCase& c = GetParam();
  run("clock 60\nsecond 0 " + std::to_string(c.firstSecond) +
      "\nat 2 B\nat 60 E\nat 60.1 P\nat 180 W\nat 180.1 O\nend 4500\n");
  EXPECT_EQ(count(0, "FAHREN"), 1) << "the start signal of the left lane";
  EXPECT_EQ(count(1, "FAHREN"), 1) << "the start signal of the right lane";
  // The keys of frame 60 come during the start wait: they do nothing, the
  // cars stand until their start signal.
  EXPECT_GT(firstFrame(0, "0 / 0"), firstFrame(0, "FAHREN")) << "the left car drove before its start";
  EXPECT_GT(firstFrame(1, "0 / 0"), firstFrame(1, "FAHREN")) << "the right car drove before its start";
  int seconds = -1;
  EXPECT_EQ(bestLap(0, &seconds), 10) << "the left car stood still after the wrap";
  EXPECT_GT(seconds, 50);
  EXPECT_LT(seconds, 120) << "the lap seconds are a difference, across the wrap too";
  EXPECT_EQ(race.state, Quit);
}

INSTANTIATE_TEST_SUITE_P(Wraps, WrapDuringTheRace,
                         testing::Values(WrapCase{"in_the_start_wait", INT32_MAX - 1},
                                         WrapCase{"at_the_start_signal", INT32_MAX - 2},
                                         WrapCase{"in_the_race", INT32_MAX - 30}, WrapCase{"none", 1000000}),
                         [](const testing::TestParamInfo<WrapCase>& p) { return std::string(p.param.name); });

TEST_F(WrappingClock, TheIdleMenuStartsTheDemonstrationAfterThirtySecondsAcrossTheWrap) {
  // Nobody presses a key: 30 idle seconds after the start the demonstration
  // begins, also when the count wraps in between (it began at once).
  run("clock 60\nsecond 0 " + std::to_string(INT32_MAX - 10) + "\nend 2400\n");
  const Shown* demo = nullptr;
  for (const Shown& m : shown)
    if (demo == nullptr && m.text == "Demo") demo = &m;
  ASSERT_NE(demo, nullptr) << "no demonstration after 40 idle seconds";
  EXPECT_GE(demo->frame, 30 * 60);
  EXPECT_LE(demo->frame, 33 * 60);
}

TEST(RealClock, IsTheMonotonicClockNotTheTimeOfDay) {
  // Setting the time of day back an hour must not hold the race for an
  // hour: the race's seconds come from the clock that never goes back.
  setClockSource(nullptr);
  struct timespec mono = {};
  clock_gettime(CLOCK_MONOTONIC, &mono);
  const int32_t before = static_cast<int32_t>(mono.tv_sec);
  const int32_t seconds = wallClockSeconds();
  clock_gettime(CLOCK_MONOTONIC, &mono);
  EXPECT_GE(seconds, before);
  EXPECT_LE(seconds, static_cast<int32_t>(mono.tv_sec));
}

}  // namespace
