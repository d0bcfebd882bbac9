// The race loop says when a frame stood still, so that the pacing may sleep
// through the frames after it: every such frame must be followed by frames
// that change nothing, neither the race nor the screen, until a key comes
// or the clock's second changes. A run through the loop itself: the menu,
// a race's wait for the start signal, the cars driving, stopping at the
// menu, a demonstration.
#include <cstring>
#include <string>
#include <vector>

#include "race/race_data.h"
#include "race/race_hooks.h"
#include "race/race_loop.h"
#include "race/race_state.h"
#include "race_fixture.h"
#include "raster/graphics_state.h"
#include "support/key_codes.h"
#include "support/key_input.h"

namespace {

constexpr int FRAMES_PER_SECOND = 25;

// The keys of the run, each at a frame (read by lane 0's step).
struct TimedKey {
  int frame;
  int code;
  const char* why;
};
constexpr TimedKey KEYS[] = {
    {100, 'B', "a race for two after 4 s at the menu"},
    {220, 'W', "the left car drives, slowly, after the start signal"},
    {221, 'O', "the right car drives too"},
    {400, KEY_ESC, "back to the menu: the cars stand at the start again"},
    {450, 'W', "the left car drives at the menu, after a start signal"},
    {520, 'Q', "it rolls to a stop (the first Q switches off)"},
    {600, 'X', "a key that changes nothing but the time of the last key"},
    {1500, KEY_ESC, "the demonstration, begun 30 s later, ends"},
    {1600, KEY_ESC, "the menu is left"},
};

struct Still {
  int frame = 0;
  std::vector<int> stillFrames;  // frames after which the loop stood still
  // The race and the screen as a still frame left them, to be seen again
  // after the next frame when that one has no key and the same second.
  bool checkNext = false;
  RaceData race{};
  std::vector<uint8_t> pixels;
  std::vector<std::string> failures;
};

Still still;

int32_t clockOf(int frame) { return 5000 + frame / FRAMES_PER_SECOND; }

bool keyAt(int frame) {
  for (const TimedKey& key : KEYS)
    if (key.frame == frame) return true;
  return false;
}

void copyRace(RaceData& copy) {
  std::memcpy(&copy, &race, sizeof copy);
  copy.frameCount = 0;
}

void frameBegins() {
  // The frame that has just run, as the loop saw it.
  if (still.checkNext) {
    RaceData now;
    copyRace(now);
    if (std::memcmp(&now, &still.race, sizeof now) != 0)
      still.failures.push_back("the race changed in frame " + std::to_string(still.frame));
    if (gfx.screen.pixels != still.pixels)
      still.failures.push_back("the screen changed in frame " + std::to_string(still.frame));
  }
  const bool stood = still.frame > 0 && lastFrameStoodStill();
  if (stood) still.stillFrames.push_back(still.frame);
  ++still.frame;
  testSecond = clockOf(still.frame);
  still.checkNext = stood && !keyAt(still.frame) && clockOf(still.frame) == clockOf(still.frame - 1);
  if (still.checkNext) {
    copyRace(still.race);
    still.pixels = gfx.screen.pixels;
  }
  for (const TimedKey& key : KEYS)
    if (key.frame == still.frame) keyQueuePush(key.code);
}

int countBetween(int first, int last) {
  int n = 0;
  for (int frame : still.stillFrames) n += frame >= first && frame <= last ? 1 : 0;
  return n;
}

// Only the keys above: nothing comes between them, and the input never ends.
void noKeys(int) {}

class StillFrames : public RaceFixture {};

TEST_F(StillFrames, AFrameThatStoodStillIsFollowedByFramesThatChangeNothing) {
  still = Still{};
  RaceHooks hooks{};
  hooks.frameBegins = frameBegins;
  setRaceHooks(hooks);
  setKeySource(noKeys);
  runRace();
  setRaceHooks(RaceHooks{});
  for (const std::string& failure : still.failures) ADD_FAILURE() << failure;
  EXPECT_EQ(still.frame, 1600) << "the run went as its keys say";

  // Each spell, and how many of its frames at least stood still: all but
  // the first of each second (and the frames of a key), or none.
  struct Spell {
    const char* what;
    int first, last;
    int atLeast, atMost;
  };
  const Spell spells[] = {
      {"the menu before the race", 2, 99, 98 - 4, 98},
      {"the wait for the start signal", 103, 170, 68 - 3, 68},
      {"the cars driving", 230, 399, 0, 0},
      {"the menu, the cars back at the start", 402, 449, 48 - 2, 48},
      {"a car driving at the menu", 476, 519, 0, 0},
      {"rolling to a stop", 521, 600, 0, 0},
      {"the menu after the key, the car at rest", 610, 1370, 761 - 31, 761},
      {"the demonstration's wait for its start", 1377, 1449, 73 - 3, 73},
      {"the demonstration", 1451, 1499, 0, 0},
  };
  for (const Spell& s : spells) {
    SCOPED_TRACE(s.what);
    const int n = countBetween(s.first, s.last);
    EXPECT_GE(n, s.atLeast);
    EXPECT_LE(n, s.atMost);
  }
}

}  // namespace
