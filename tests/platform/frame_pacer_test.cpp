// The arithmetic of sleeping through still frames: where the sleep ends
// (the last still frame, never within the margin before the clock's next
// second) and how many frames were due when it woke (a key may end it).
#include <gtest/gtest.h>

#include <chrono>

#include "platform/frame_pacer.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const Clock::time_point T0 = Clock::time_point(std::chrono::seconds(1000));
const Clock::duration FRAME = milliseconds(40);  // 25 frames a second
const Clock::duration MARGIN = milliseconds(5);

struct SleepEnd {
  const char* what;
  int64_t count;
  int64_t secondEndsMs;  // after T0; -1: no second to keep to
  int64_t lastMs;        // the last frame slept to, after T0
};

const SleepEnd SLEEP_ENDS[] = {
    {"the last of the still frames", 6, -1, 200},
    {"one frame: itself", 1, -1, 0},
    {"none: the first", 0, -1, 0},
    {"the second ends later", 6, 500, 200},
    {"the last frame before the second's margin", 6, 130, 120},
    {"a frame within the margin is left to its turn", 6, 123, 80},
    {"a frame just before the margin", 6, 125, 120},
    {"the second ends before the first frame's margin", 6, 3, 0},
    {"the second ends at the first frame", 6, 0, 0},
};

TEST(FramePacer, TheSleepThroughStillFramesEndsAtTheLastOneBeforeTheSecond) {
  for (const SleepEnd& c : SLEEP_ENDS) {
    SCOPED_TRACE(c.what);
    const Clock::time_point secondEnds =
        c.secondEndsMs < 0 ? Clock::time_point::max() : T0 + milliseconds(c.secondEndsMs);
    EXPECT_EQ(lastStillFrameDue(T0, FRAME, c.count, secondEnds, MARGIN) - T0, milliseconds(c.lastMs));
  }
}

struct Woken {
  const char* what;
  int64_t count;
  int64_t wokeMs;  // after T0, the first frame's due time
  int64_t due;
};

const Woken WOKEN[] = {
    {"before the first frame: none due", 6, -1, 0},
    {"at the first frame", 6, 0, 1},
    {"between the first and the second", 6, 39, 1},
    {"at the second", 6, 40, 2},
    {"by a key in the middle", 6, 130, 4},
    {"at the end of the sleep", 6, 200, 6},
    {"late: never more than the still frames", 6, 900, 6},
};

TEST(FramePacer, FramesDueWhenTheSleepEnds) {
  for (const Woken& c : WOKEN) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(framesDueBy(T0, FRAME, c.count, T0 + milliseconds(c.wokeMs)), c.due);
  }
}

}  // namespace
